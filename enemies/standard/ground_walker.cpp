// The ground walkers' pursuit step and the heavy walker's stride.
#include "enemies/standard/ground_walker.h"

#include <cmath>

#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/part_motion.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/player.h"

namespace {

// Stop this close to the point walked to.
constexpr double kHeavyArrive = 16.0;
// While the heavy walker turns its body sinks by this much below its box.
constexpr int16_t kTurnSink = 96;

double GetTopSpeed(const Enemy& enemy, double fast, double slow) {
  return GetSlotSpread(enemy, 0.4) + (enemy.awareness <= kAwarenessNoticed ? fast : slow);
}

}  // namespace

// Level 0 first turns toward the target and then stands if already close: with arriveNear 16, x
// 100 and target 110, |100 - 110| = 10 <= 16, so moveDir ends at 0.
void ChooseWalkerDirection(Enemy& enemy, double targetX, double arriveNear, double arriveSearch,
                           uint8_t lastSeenAtTarget) {
  switch (GetEnemyAlertLevel(enemy)) {
    case 0:
      // With lastSeenAtTarget set, a later level-1 search heads back to the approach point rather
      // than to where the mech stood.
      enemy.lastSeenX = lastSeenAtTarget != 0 ? targetX : PlayerX;
      enemy.lastSeenY = PlayerY;
      SetEnemyMoveDirTowardX(enemy, targetX);
      if (std::fabs(enemy.x - targetX) <= arriveNear) enemy.moveDir = 0;
      break;
    case 1:
      // A lastSeenX equal to x picks 1 here, but the distance check below then zeroes it.
      enemy.moveDir = enemy.lastSeenX < enemy.x ? -1 : 1;
      if (std::fabs(enemy.x - enemy.lastSeenX) <= arriveSearch) enemy.moveDir = 0;
      break;
    default:
      break;  // idle: keeps its way
  }
}

void RunGroundWalkerStep(Enemy& enemy, const GroundWalkerStep& step) {
  // The frame-start direction: it is handed to MoveGroundEnemy as heldDir and put back into
  // moveDir after the turn while grounded.
  const int16_t held = enemy.moveDir;
  // Past level 0 the approach point is only the slot spread away from the mech, so the walker
  // closes right in.
  const double near = GetEnemyAlertLevel(enemy) == 0 ? step.nearDistance : 0.0;
  const double distance = near + GetSlotSpread2D(enemy, step.spread);
  const double targetX = GetApproachTargetX(enemy.x, distance,
                                            static_cast<int16_t>(2 * enemy.boxHalfWidth),
                                            step.laggedTarget);
  // A walker that alerts itself never looks, so visionHalfAngle and visionCentre are ignored for
  // it.
  if (step.alertsItself != 0) {
    AlertEnemy(enemy);
  } else if (step.visionHalfAngle >= 0) {
    const int16_t view = step.visionCentre >= 0 ? step.visionCentre : GetFacingViewAngle(enemy);
    LookForPlayer(enemy, step.visionHalfAngle, view);
  }
  ChooseWalkerDirection(enemy, targetX, step.arriveNear, step.arriveSearch, step.lastSeenAtTarget);
  // The hook sees the freshly chosen moveDir before the turn routine acts on it.
  if (step.beforeTurn != nullptr) step.beforeTurn(enemy);
  switch (step.turn) {
    case WalkerTurn::kFour:
      UpdateEnemyTurn4(enemy, step.turnAllowed, 0, step.turnPeriod);
      break;
    case WalkerTurn::kSix:
      UpdateEnemyTurn6(enemy, step.turnAllowed, 0, step.turnPeriod);
      break;
    case WalkerTurn::kNone:
      break;
  }
  // While grounded, the direction chosen this frame does not stay in moveDir; the frame-start
  // value goes back in.
  if (enemy.grounded == 1) enemy.moveDir = held;
  // A fixedTopSpeed of exactly 0.0 still replaces the computed speed, which makes the walker
  // stand.
  const double speed = step.fixedTopSpeed >= 0.0
                           ? step.fixedTopSpeed
                           : GetTopSpeed(enemy, step.fastSpeed, step.slowSpeed);
  MoveGroundEnemy(enemy, {.hintMode = step.hintMode,
                          .heldDir = held,
                          .speed = speed,
                          .jumpSpeed = step.jumpSpeed,
                          .turnStep = step.turnStep,
                          .noJump = step.noJump,
                          .solidOnly = step.solidOnly,
                          .ceiling = step.ceiling,
                          .jumpOnlyAtHigherPlayer = step.playerAbove});
}

bool RunHeavyWalkerStride(Enemy& enemy, const HeavyWalkerStride& stride) {
  const int16_t held = enemy.moveDir;
  const double startX = enemy.x;

  // Same approach point as the ground walker, but never aimed at the lagged x.
  const double near = GetEnemyAlertLevel(enemy) == 0 ? stride.nearDistance : 0.0;
  const double targetX =
      GetApproachTargetX(enemy.x, near + GetSlotSpread2D(enemy, stride.spread),
                         static_cast<int16_t>(2 * enemy.boxHalfWidth), 0);
  LookForPlayer(enemy, stride.visionHalfAngle, GetFacingViewAngle(enemy));

  // The direction is settled only when a footfall allows it; it then keeps
  // walking the way it faces while the mech is behind it.
  const bool decided = StrideDecisionDue(enemy) == 1;
  if (decided) {
    ChooseWalkerDirection(enemy, targetX, kHeavyArrive, kHeavyArrive, 0);
    // Facing 0 or 1 with the mech to the right, or facing 2 or more with it to the left, overrides
    // the choice and keeps the walker going the way it faces.
    if (enemy.facing <= 1 && enemy.x < PlayerX) enemy.moveDir = -1;
    if (enemy.facing > 1 && enemy.x > PlayerX) enemy.moveDir = 1;
    // When it arrives (moveDir 0) the decision stays due, so it is tried again on the next frame.
    if (enemy.moveDir != 0) StrideDecisionDue(enemy) = 0;
  } else {
    // Between footfalls it keeps the direction it last moved in.
    enemy.moveDir = enemy.lastMoveDir;
  }

  CrushOverlappingEnemies(enemy, kSolidKindCrushable, -1);

  // Strides: the front hip holds its trigger for a few frames after each
  // footfall, and the walker stands meanwhile; both feet down also allow a
  // new decision.
  const int16_t hipTrigger = GetPartTrigger(GetFrontPart(enemy, 0));
  double speed = 0.0;
  // Hip trigger below 1 walks at full speed; exactly 1 is the footfall that makes a decision due;
  // from 2 up it stands with speed 0.
  if (hipTrigger < 1) {
    speed = GetTopSpeed(enemy, stride.fastSpeed, stride.slowSpeed);
  } else if (hipTrigger == 1) {
    StrideDecisionDue(enemy) = 1;
  }
  const EnemyPart* frontThigh = GetFrontPart(enemy, 1);
  const EnemyPart* backThigh = GetBackPart(enemy, 1);
  const int32_t frontBend = frontThigh != nullptr ? LegBend(*frontThigh) : 0;
  const int32_t backBend = backThigh != nullptr ? LegBend(*backThigh) : 0;
  // Bends that mirror each other, such as 20 and -20 or both 0, count as both feet down.
  if (frontBend == -backBend) StrideDecisionDue(enemy) = 1;

  const bool idle = stride.weaponIdle != 0 && stride.weaponBusy == 0;
  const bool firing = stride.weaponFiring != 0 || stride.weaponBusy != 0;
  // It turns only while its weapons are idle and targetAngle is 0.
  UpdateEnemyTurn6(enemy, idle && enemy.targetAngle == 0 ? 1 : 0, 0, 5);
  enemy.frame = static_cast<int16_t>(enemy.frame + stride.frameOffset);

  if (IsTurning(enemy)) speed = 0.0;
  // Only a deciding frame stops for a firing weapon; between footfalls the stride carries on.
  if (decided && firing) speed = 0.0;

  if (enemy.grounded == 1) enemy.moveDir = held;
  MoveGroundEnemy(enemy,
                  {.hintMode = 2, .heldDir = held, .speed = speed, .turnStep = 8, .solidOnly = 1});

  if (IsTurning(enemy)) {
    // With boxDown 120 the body is drawn 24 px lower while it turns.
    enemy.visualOffsetY = static_cast<int16_t>(enemy.boxDown - kTurnSink);
  } else {
    // The last offset is kept in visualOffsetY2 before the offset is cleared.
    enemy.visualOffsetY2 = enemy.visualOffsetY;
    enemy.visualOffsetY = 0;
  }
  if (stride.levelBody != 0) enemy.bodyAngle = 0;
  // carryDX covers everything MoveGroundEnemy moved this frame.
  enemy.carryDX = enemy.x - startX;
  return decided;
}

void DropHeavyWreck(Enemy& enemy) {
  enemy.vy = 0.0;
  enemy.airborne = 1;
  enemy.boxDown = 0;
  enemy.frameCount = 0;
  // The offset moves into y, so the wreck starts from where it was drawn: y 300 with offset 24
  // becomes y 324 with offset 0.
  enemy.y += enemy.visualOffsetY;
  enemy.visualOffsetY = 0;
  enemy.visualOffsetY2 = 0;
}
