// The standard enemies of AREA 1 and the heavy trooper.
#include "enemies/standard/area1_enemies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area1_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/shared_parts.h"
#include "enemies/standard/turret_wrecks.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

// Shake amount that DieInBlast passes to StartScreenShake, the missile kind the carrier drops, and
// the effect layer of the walker wreck's fireballs.
constexpr int16_t kBlastShake = 4;
constexpr int32_t kBombMissile = 1;
constexpr int16_t kWreckEffectLayer = 1;

// Part types built by the set-ups.
constexpr int16_t kTrooperLeg = 0;
constexpr int16_t kGunArm = 1;
constexpr int16_t kLegSegment = 2;
constexpr int16_t kBeamCannon = 3;
constexpr int16_t kWalkerLeg = 4;
constexpr int16_t kWalkerGun = 5;
constexpr int16_t kGunnerLimb = 6;
constexpr int16_t kGunnerCentreLimb = 7;
constexpr int16_t kGunnerCannon = 8;
constexpr int16_t kMeleeArm = 9;
constexpr int16_t kTurretGun = 10;
constexpr int16_t kDroneGun = 11;
constexpr int16_t kCrawlerFoot = 12;
constexpr int16_t kMortar = 13;
// The back part whose ExhaustLit flag TurnBomberIntoDive sets when the dive begins.
constexpr int16_t kBomberExhaust = 15;
constexpr int16_t kLegSegmentB = 17;
constexpr int16_t kTrooperLegB = 18;
constexpr int16_t kTwinGun = 20;

// One hit circle: its radius and its offset from the enemy's position, as SetEnemyHitCircle takes
// them.
struct Circle {
  int16_t radius, dx, dy;
};

// Circles get slot numbers from 0 in list order. The trooper's three circles therefore fill slots
// 0, 1 and 2, and a later list entry never overwrites an earlier one.
void SetCircles(Enemy& enemy, std::initializer_list<Circle> circles) {
  int16_t index = 0;
  for (const Circle& c : circles) SetEnemyHitCircle(enemy, index++, c.radius, c.dx, c.dy);
}

// The first lines of every set-up: the record is alive from here on, so a
// part pool that turns out full later frees it for good.
void BeginSetUp(Enemy& enemy, double viewMargin, double despawnMargin, int32_t hp) {
  enemy.state = ENEMY_ACTIVE;
  enemy.viewMargin = viewMargin;
  enemy.despawnMargin = despawnMargin;
  // The hit points set here are 64 for troopers, 480 for the walker, 2400 for the heavy walker and
  // so on, each passed in by the caller.
  SetEnemyHitPoints(enemy, hp, 1);
}

// Walkers and turrets stand on the floor of the map cell they were placed in.
void StandOnCell(Enemy& enemy) { enemy.y = enemy.y + 16 - enemy.boxDown; }

// Uses the enemy's own viewMargin, so every set-up's first argument to BeginSetUp decides how far
// off screen a death explosion is still spawned.
bool IsOnScreen(const Enemy& enemy) { return IsOnScreenAt(enemy.x, enemy.y, enemy.viewMargin); }

// A small walker's end: an explosion where it can be seen, a sound, gone.
void DieInSmallExplosion(Enemy& enemy) {
  // The explosion appears only when visible, but the sound always plays. The record is freed in
  // the same frame, so no later state runs.
  if (IsOnScreen(enemy)) SpawnSmallExplosion(enemy.x, enemy.y, true);
  PlaySoundEffect(SE_ENEMY_DEATH1);
  enemy.state = ENEMY_FREE;
}


// True in the frame a falling wreck lands.
bool FallAsWreck(Enemy& enemy, uint8_t useSlope) {
  // Read before FallEnemyWreck, which can clear airborne. Only the change from 1 to 0 across this
  // call counts as landing, so the result is true in one frame only.
  const bool wasAirborne = enemy.airborne == 1;
  FallEnemyWreck(enemy, 1, useSlope, -1);
  return wasAirborne && enemy.airborne == 0;
}

// ---- troopers (types 0 and 1) -------------------------------------------------

void SetUpTrooper(Enemy& enemy, bool melee) {
  // Trooper: view margin 40, despawn margin 80, 64 hit points, three circles.
  BeginSetUp(enemy, 40, 80, 64);
  SetCircles(enemy, {{18, -4, -8}, {11, 0, 21}, {12, 21, -12}});
  SetEnemyBodyBox(enemy, 2, 16, 40, -1);
  enemy.contactHalfWidth = 8;
  enemy.frame = 0;
  enemy.speed = 0.0;
  StandOnCell(enemy);
  InitEnemyFacing(enemy);
  // The melee trooper uses leg type 0 and the gun trooper type 18. Both lists get the same leg
  // type, with the back leg at kAngleDown and the front leg at kAngleUp.
  const int16_t leg = melee ? kTrooperLeg : kTrooperLegB;
  SpawnEnemyPartInBackList(0, leg, 0, 8, kAngleDown, enemy, nullptr, 0);
  // The jet flame sits at (12, -10) for the melee trooper and at (16, -11) for the gun trooper,
  // with parameter 90 in both cases.
  SpawnEnemyPartInBackList(1, kJetFlamePartType, melee ? 12 : 16, melee ? -10 : -11, 160, enemy, nullptr,
                           90);
  SpawnEnemyPartInFrontList(0, leg, 0, 8, kAngleUp, enemy, nullptr, 0);
  // Front slot 1 must hold the arm, because WalkTrooper reads its trigger to decide whether the
  // trooper is busy.
  SpawnEnemyPartInFrontList(1, melee ? kMeleeArm : kGunArm, 3, -19, 0, enemy, nullptr, 0);
}

// While its arm strikes or fires the trooper does not turn (and the melee
// trooper does not jump).
void WalkTrooper(Enemy& enemy, bool melee) {
  // A null part is passed to GetPartTrigger unchanged when front slot 1 could not be filled.
  const bool busy = GetPartTrigger(GetFrontPart(enemy, 1)) != 0;
  GroundWalkerStep step;
  if (melee) {
    step.nearDistance = 48;
    step.laggedTarget = 1;
    // A busy melee trooper gets a jump speed of 0.1 instead of 8.0, which keeps it on the ground
    // while the arm strikes.
    step.jumpSpeed = busy ? 0.1 : 8.0;
    step.playerAbove = 1;
  } else {
    // The gun trooper stays 220 px away with a spread of 48, where the melee trooper closes to 48
    // px.
    step.nearDistance = 220;
    step.spread = 48;
  }
  step.visionHalfAngle = 128;
  step.fastSpeed = 2.0;
  step.slowSpeed = 1.6;
  // Turning needs both an idle arm and airborne == 0, so a trooper in mid-jump keeps its facing.
  step.turnAllowed = !busy && enemy.airborne == 0 ? 1 : 0;
  RunGroundWalkerStep(enemy, step);
}

void UpdateTrooper(Enemy& enemy, bool melee) {
  // The set-up runs only in the SPAWNED state. BeginSetUp switches the record to ACTIVE, so
  // walking starts on the next frame and the set-up never repeats.
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpTrooper(enemy, melee);
      break;
    case ENEMY_ACTIVE:
      WalkTrooper(enemy, melee);
      break;
    case ENEMY_DESTROYED:
      DieInSmallExplosion(enemy);
      break;
    default:
      break;
  }
}

// ---- heavy walker (type 2) ------------------------------------------------------

void SetUpHeavyWalker(Enemy& enemy) {
  // Must be read before enemy.frame is reset a few lines below. Reading it afterwards would always
  // give variant 0.
  const int16_t variant = enemy.frame;  // the map parameter
  BeginSetUp(enemy, 96, 192, 2400);
  SetCircles(enemy, {{40, -16, -16}, {8, -8, -8}, {8, 8, 8}, {40, 8, 16}, {24, 41, -60}});
  SetEnemyBodyBox(enemy, 8, 16, 32, -1);
  enemy.contactHalfWidth = 24;
  enemy.pushFactor = 0.0;
  // Variant 0 uses picture set 0 and variant 1 uses picture set 6. WalkHeavyWalker passes this
  // value on as the stride's frameOffset.
  HeavyWalkerPictureSet(enemy) = variant * 6;  // the second picture sets lie 6 further on
  StrideDecisionDue(enemy) = 1;
  enemy.frame = 0;
  enemy.speed = 0.0;
  StandOnCell(enemy);
  InitEnemyFacing(enemy);
  // A nonzero variant uses segment type 17, and variant 0 uses type 2.
  const int16_t segment = variant != 0 ? kLegSegmentB : kLegSegment;
  SpawnEnemyPartInBackList(0, segment, 0, 0, kAngleDown, enemy, nullptr, 0);
  // Each segment after the first hangs from the previous slot's segment, so slots must be spawned
  // in order 0, 1, 2 for GetBackPart and GetFrontPart to find the parent. Their parameters are 0,
  // 1 and 2.
  SpawnEnemyPartInBackList(1, segment, 74, 0, kAngleDown, enemy, GetBackPart(enemy, 0), 1);
  SpawnEnemyPartInBackList(2, segment, 86, 0, kAngleDown, enemy, GetBackPart(enemy, 1), 2);
  SpawnEnemyPartInFrontList(0, segment, 0, 0, kAngleUp, enemy, nullptr, 0);
  SpawnEnemyPartInFrontList(1, segment, 74, 0, kAngleUp, enemy, GetFrontPart(enemy, 0), 1);
  SpawnEnemyPartInFrontList(2, segment, 86, 0, kAngleUp, enemy, GetFrontPart(enemy, 1), 2);
  // Both weapons go into front slot 3, which WalkHeavyWalker reads. The twin gun gets parameter 1
  // and the beam cannon parameter 0.
  if (variant != 0) {
    SpawnEnemyPartInFrontList(3, kTwinGun, 47, -73, 0, enemy, nullptr, 1);
  } else {
    SpawnEnemyPartInFrontList(3, kBeamCannon, 47, -73, 0, enemy, nullptr, 0);
  }
}

void WalkHeavyWalker(Enemy& enemy) {
  // A trigger of 0 marks the weapon idle and any value of 1 or more marks it firing. A negative
  // trigger sets neither flag.
  const int16_t weapon = GetPartTrigger(GetFrontPart(enemy, 3));
  HeavyWalkerStride stride;
  stride.nearDistance = 360;
  stride.spread = 32;
  stride.visionHalfAngle = 192;
  stride.fastSpeed = 3.8;
  stride.slowSpeed = 1.9;
  stride.weaponIdle = weapon == 0 ? 1 : 0;
  stride.weaponFiring = weapon >= 1 ? 1 : 0;
  // Makes the stride animation use the variant's picture set chosen at set-up.
  stride.frameOffset = static_cast<int16_t>(HeavyWalkerPictureSet(enemy));
  RunHeavyWalkerStride(enemy, stride);
}

// ---- walker (type 3) -------------------------------------------------------------

void SetUpWalker(Enemy& enemy) {
  // Walker: view margin 48, despawn margin 96, 480 hit points, a push factor of 0.25, and a jet
  // flame with parameter 110 in back slot 1.
  BeginSetUp(enemy, 48, 96, 480);
  SetCircles(enemy, {{30, 0, -16}, {20, 0, 15}, {14, 0, 35}});
  SetEnemyBodyBox(enemy, 2, 16, 48, -1);
  enemy.contactHalfWidth = 8;
  enemy.pushFactor = 0.25;
  enemy.frame = 0;
  enemy.speed = 0.0;
  StandOnCell(enemy);
  InitEnemyFacing(enemy);
  SpawnEnemyPartInBackList(0, kWalkerLeg, 0, 16, kAngleDown, enemy, nullptr, 0);
  SpawnEnemyPartInBackList(1, kJetFlamePartType, 22, -19, 160, enemy, nullptr, 110);
  SpawnEnemyPartInFrontList(0, kWalkerLeg, 0, 16, kAngleUp, enemy, nullptr, 0);
  SpawnEnemyPartInFrontList(1, kWalkerGun, 4, -22, 0, enemy, nullptr, 0);
}

// The walker stands still (and cannot jump) while its machine gun fires.
void WalkWalker(Enemy& enemy) {
  // Front slot 1 holds the machine gun spawned in SetUpWalker.
  const bool busy = GetPartTrigger(GetFrontPart(enemy, 1)) != 0;
  GroundWalkerStep step;
  step.nearDistance = 270;
  step.spread = 48;
  step.visionHalfAngle = 128;
  step.fastSpeed = 2.4;
  step.slowSpeed = 1.6;
  // While the gun fires, the top speed is fixed at 0 and the jump speed drops to 0.1. Both return
  // to the step's defaults on the first idle frame.
  if (busy) {
    step.fixedTopSpeed = 0.0;
    step.jumpSpeed = 0.1;
  }
  step.turnAllowed = !busy && enemy.airborne == 0 ? 1 : 0;
  RunGroundWalkerStep(enemy, step);
}

// Unlike DieInSmallExplosion, the explosion here is spawned whether or not the walker is on
// screen, and the record is not freed here.
void KillWalker(Enemy& enemy) {
  SpawnSmallExplosion(enemy.x, enemy.y, true);
  PlaySoundEffect(SE_ENEMY_DEATH1);
  StartWalkerWreckFall(enemy);
}

// The walker's wreck turns to the ground slope and smokes while it falls.
void FallWalkerWreck(Enemy& enemy) {
  // Passes useSlope 1 so the wreck follows the ground slope. When it lands, it explodes and is
  // freed at once.
  if (FallAsWreck(enemy, 1)) {
    SpawnSmallExplosion(enemy.x, enemy.y, true);
    enemy.state = ENEMY_FREE;
    return;
  }
  // Cleared on every falling frame, not only once.
  StrideDecisionDue(enemy) = 0;
  // Every 8th frame a fireball appears within 8 px of the wreck on each axis. The remainder of 17
  // minus 8 spans -8..8 for a non-negative random value. The angle, then Y, then X draw in that
  // order from the shared generator.
  if (enemy.frameCount % 8 == 0) {
    const int16_t drawAngle = RandomAngle();
    const int32_t jitterY = GameRandom() % 17 - 8;
    const int32_t jitterX = GameRandom() % 17 - 8;
    SpawnEffectWithWindFlag(EFFECT_FIREBALL_MEDIUM, enemy.x + jitterX, enemy.y + jitterY, drawAngle, 0, 0.0,
                            kWreckEffectLayer, 1);
  }
}

// ---- heavy gunner (type 4) -------------------------------------------------------

void SetUpHeavyGunner(Enemy& enemy) {
  // Heavy gunner: 1280 hit points, push factor 0, and no contactHalfWidth set here.
  BeginSetUp(enemy, 64, 128, 1280);
  SetCircles(enemy, {{30, 30, -3}, {25, -27, 9}, {33, 7, 3}});
  SetEnemyBodyBox(enemy, 8, 16, 116, -1);
  enemy.pushFactor = 0.0;
  enemy.frame = 0;
  enemy.speed = 0.0;
  StandOnCell(enemy);
  InitEnemyFacing(enemy);
  // Three legs a side: two of three limbs each (parameters 0-5: thigh, knee
  // and foot of the two outer legs) and the centre leg (parameters 0-2).
  struct Limb {
    int16_t type;
    double x, y;
    // The parent index refers to an earlier entry in kLimbs, never a later one, so the spawning
    // loops create each parent before its child.
    int parent;  // list slot of the parent, -1 for the body
    int16_t param;
  };
  // Entries 0-2 and 3-5 are the two outer legs, each a chain of body, then 0, then 1 (and body,
  // then 3, then 4). Their parameters alternate 0, 2, 4 and 1, 3, 5. Entries 6-8 form the centre
  // chain with parameters 0-2.
  static constexpr Limb kLimbs[9] = {
      {kGunnerLimb, -16, 63, -1, 0},       {kGunnerLimb, 30, 0, 0, 2},
      {kGunnerLimb, 30, 0, 1, 4},          {kGunnerLimb, 16, 63, -1, 1},
      {kGunnerLimb, 30, 0, 3, 3},          {kGunnerLimb, 30, 0, 4, 5},
      {kGunnerCentreLimb, 0, 63, -1, 0},   {kGunnerCentreLimb, 30, 0, 6, 1},
      {kGunnerCentreLimb, 30, 0, 7, 2},
  };
  // The same table builds the back list with kAngleDown and back-list parents.
  for (int16_t i = 0; i < 9; ++i) {
    const Limb& limb = kLimbs[i];
    SpawnEnemyPartInBackList(i, limb.type, limb.x, limb.y, kAngleDown, enemy,
                             limb.parent >= 0 ? GetBackPart(enemy, limb.parent) : nullptr,
                             limb.param);
  }
  // The back cannon sits at (0, 53) with angle 0 and parameter 0. Only the front cannon in slot 9
  // is read and triggered by WalkHeavyGunner.
  SpawnEnemyPartInBackList(9, kGunnerCannon, 0, 53, 0, enemy, nullptr, 0);
  // The front list mirrors the back list with kAngleUp and front-list parents, so the slot numbers
  // of the two lists match.
  for (int16_t i = 0; i < 9; ++i) {
    const Limb& limb = kLimbs[i];
    SpawnEnemyPartInFrontList(i, limb.type, limb.x, limb.y, kAngleUp, enemy,
                              limb.parent >= 0 ? GetFrontPart(enemy, limb.parent) : nullptr,
                              limb.param);
  }
  // The front cannon is placed at (21, 0) with angle 576 and parameter 1.
  SpawnEnemyPartInFrontList(9, kGunnerCannon, 21, 0, 576, enemy, nullptr, 1);
}

// Handed to the walker step as beforeTurn, so each frame it crushes overlapping enemies of kind
// kSolidKindCrushable before the turn is decided.
void CrushBreakableWalls(Enemy& enemy) { CrushOverlappingEnemies(enemy, kSolidKindCrushable, -1); }

void WalkHeavyGunner(Enemy& enemy) {
  // This can be null. It is checked before the trigger is written, below.
  EnemyPart* cannon = GetFrontPart(enemy, 9);
  const bool busy = GetPartTrigger(cannon) != 0;
  GroundWalkerStep step;
  step.nearDistance = 280;
  step.spread = 4;
  step.visionHalfAngle = 192;
  step.fastSpeed = 2.6;
  step.slowSpeed = 1.8;
  if (busy) step.fixedTopSpeed = 0.0;
  step.hintMode = 2;
  step.jumpSpeed = 0.0;
  step.solidOnly = 1;
  step.beforeTurn = CrushBreakableWalls;
  step.turnAllowed = busy ? 0 : 1;
  RunGroundWalkerStep(enemy, step);

  // The body bobs with the stride of its front leg.
  const EnemyPart* limb = GetFrontPart(enemy, 0);
  // Uses the front leg's phase, or 0 if that leg is missing, wrapped into CosTable's range.
  const int16_t phase = WrapAngleInt(limb != nullptr ? limb->phase : 0);
  // The offset is landingStun plus |8·cos| truncated, so the bob adds 0 to 8 px. For example, a
  // cosine of 0.5 adds 4.
  enemy.visualOffsetY =
      static_cast<int16_t>(enemy.landingStun + TruncateToInt(std::fabs(8.0 * CosTable[phase])));
  // A dormant gunner still walks and bobs but never fires.
  if (enemy.dormant != 0) return;

  const double aimX = PlayerAimX();
  IsEnemyLineOfSightBlocked(enemy, GetAngleTo(enemy.x, enemy.y, aimX, PlayerAimY()));
  // The gunner only fires when the aim point is within 400 px horizontally and its facing is a
  // multiple of 3.
  if (std::fabs(aimX - enemy.x) < 400 && enemy.facing % 3 == 0) {
    // The interval is 120 frames scaled by difficulty.
    const int32_t interval = ScaleByDifficulty(120, 1, false);
    // The conditions are checked left to right. The fire cooldown is only tried on frames that are
    // a multiple of the interval, and the trigger is set only if the cannon is idle and present.
    if (enemy.awareFrames % interval == 0 && TryStartEnemyFireCooldown(enemy, 120, 1) &&
        GetPartTrigger(cannon) == 0 && cannon != nullptr) {
      cannon->trigger = 1;  // the mortar fires its salvo of four
    }
  }
}

// ---- the heavy walkers' wrecks (types 2 and 4) -----------------------------------

void FallHeavyWreck(Enemy& enemy, bool gunner) {
  // A landing wreck gets a medium explosion and is freed in the same frame.
  if (FallAsWreck(enemy, 0)) {
    SpawnMediumExplosion(enemy.x, enemy.y, true);
    enemy.state = ENEMY_FREE;
    return;
  }
  // Every 16th falling frame the heavy gunner spawns a tiny explosion and the heavy walker a small
  // one, the latter with its flag set to false.
  if (enemy.frameCount % 16 == 0) {
    if (gunner) {
      SpawnTinyExplosion(enemy.x, enemy.y);
    } else {
      SpawnSmallExplosion(enemy.x, enemy.y, false);
    }
  }
}

// ---- crawler bomb (type 5) -------------------------------------------------------

void SetUpCrawler(Enemy& enemy) {
  // Crawler: view margin 16, despawn margin 32, 32 hit points, a single circle of radius 15.
  BeginSetUp(enemy, 16, 32, 32);
  SetCircles(enemy, {{15, 1, 1}});
  SetEnemyBodyBox(enemy, 2, 8, 16, -1);
  enemy.contactHalfWidth = 8;
  enemy.contactDamage = 1;  // it blows up on the mech
  enemy.frame = 0;
  enemy.speed = 0.0;
  StandOnCell(enemy);
  InitEnemyFacing(enemy);
  SpawnEnemyPartInBackList(0, kCrawlerFoot, 0, 0, kAngleDown, enemy, nullptr, 0);
  SpawnEnemyPartInFrontList(0, kCrawlerFoot, 0, 0, kAngleUp, enemy, nullptr, 0);
}

// Within this distance of the mech the crawler charges on without turning.
constexpr double kCrawlerChargeDistance = 80.0;
// In alert level 1, the crawler stops once it is within this many px of the last-seen x.
constexpr double kCrawlerArrive = 4.0;

void CrawlTowardPlayer(Enemy& enemy) {
  // The direction from before this frame's look and turn. A crawler with grounded == 1 gets it
  // back after the turn, and MoveGroundEnemy always receives it as heldDir.
  const int16_t held = enemy.moveDir;
  LookForPlayer(enemy, 192, GetFacingViewAngle(enemy));
  bool charging = false;
  // Level 0, far from the mech: the crawler records the mech's position and heads toward it. Level
  // 0, within 80 px: it keeps its direction, or picks one from the last-seen x if it had none, and
  // counts as charging. Level 1: it walks to the last-seen x. Other levels leave moveDir as it is.
  switch (GetEnemyAlertLevel(enemy)) {
    case 0:
      if (std::fabs(enemy.x - PlayerX) >= kCrawlerChargeDistance) {
        enemy.lastSeenX = PlayerX;
        enemy.lastSeenY = PlayerY;
        enemy.moveDir = PlayerX < enemy.x ? -1 : 1;
      } else {
        if (enemy.moveDir == 0) enemy.moveDir = enemy.lastSeenX < enemy.x ? -1 : 1;
        charging = enemy.moveDir != 0;
      }
      break;
    case 1:
      enemy.moveDir = enemy.lastSeenX < enemy.x ? -1 : 1;
      // Example: at x = 100 with lastSeenX = 103 the gap is 3 ≤ 4, so the crawler stops.
      if (std::fabs(enemy.x - enemy.lastSeenX) <= kCrawlerArrive) enemy.moveDir = 0;
      break;
    default:
      break;
  }
  // While charging, the turn is suppressed and jumping is barred through noJump.
  const uint8_t charge = charging ? 1 : 0;
  UpdateEnemyTurn4(enemy, enemy.airborne == 0 ? 1 : 0, charge, 3);
  if (enemy.grounded == 1) enemy.moveDir = held;
  // An idle crawler moves at 1.6. Otherwise the speed is 2.4 + 0.3 per difficulty step, so
  // difficulty 2 gives 3.0. Any positive PlayerDeathCounter stops it.
  double speed = enemy.awareness == kAwarenessIdle ? 1.6 : 2.4 + 0.3 * GetDifficulty();
  if (PlayerDeathCounter > 0) speed = 0.0;
  MoveGroundEnemy(enemy, {.hintMode = 1,
                          .heldDir = held,
                          .speed = speed,
                          .jumpSpeed = 8.0,
                          .noJump = charge,
                          .jumpOnlyAtHigherPlayer = 1});
}

// ---- turrets (types 6 and 16) ------------------------------------------------------

void FaceThePlayer(Enemy& enemy) {
  // Facing 0 when the mech is to the left, 3 otherwise.
  enemy.facing = PlayerX < enemy.x ? 0 : 3;
  enemy.frame = 0;
}

void SetUpTurret(Enemy& enemy) {
  // Turret: view margin 48, despawn margin 96, 204 hit points, its gun in back slot 0, facing the
  // mech from the start.
  BeginSetUp(enemy, 48, 96, 204);
  SetCircles(enemy, {{34, 8, -1}, {12, -19, 38}, {12, 19, 38}});
  SetEnemyBodyBox(enemy, 8, 16, 48, -1);
  enemy.speed = 0.0;
  StandOnCell(enemy);
  FaceThePlayer(enemy);
  SpawnEnemyPartInBackList(0, kTurretGun, -8, -8, kAngleLeft, enemy, nullptr, 0);
}

// Sets state, view margin and hit points itself instead of calling BeginSetUp, so despawnMargin
// keeps whatever the record held. It moves down a fixed 16 px instead of using StandOnCell.
void SetUpTwinTurret(Enemy& enemy) {
  enemy.state = ENEMY_ACTIVE;
  enemy.viewMargin = 32;
  SetEnemyHitPoints(enemy, 320, 1);
  SetCircles(enemy, {{24, 5, -8}, {8, -16, -25}});
  SetEnemyBodyBox(enemy, 8, 16, 32, -1);
  enemy.speed = 0.0;
  enemy.y += 16;
  FaceThePlayer(enemy);
  SpawnEnemyPartInBackList(0, kTwinGun, -4, 0, 0, enemy, nullptr, 0);
}

// The stage where the turrets of type 6 are fixed in place.
constexpr int16_t kFixedTurretStage = 6;

// The turret looks for the mech every frame, even when it may not turn. When it may turn, it turns
// only while the gun in back slot 0 is idle.
void WatchFromTurret(Enemy& enemy, bool mayTurn) {
  LookForPlayer(enemy, 192, GetFacingViewAngle(enemy));
  if (!mayTurn) return;
  UpdateEnemyTurn4(enemy, GetPartTrigger(GetBackPart(enemy, 0)) == 0 ? 1 : 0, 0, 3);
}

void UpdateTurret(Enemy& enemy, bool twin) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      if (twin) {
        SetUpTwinTurret(enemy);
      } else {
        SetUpTurret(enemy);
      }
      break;
    case ENEMY_ACTIVE:
      // Twin turrets may always turn. Type-6 turrets may turn on every stage except
      // kFixedTurretStage.
      WatchFromTurret(enemy, twin || StageNumber != kFixedTurretStage);
      break;
    case ENEMY_DESTROYED:
      // Both turret kinds wreck with a default TurretWreck.
      WreckTurret(enemy, TurretWreck{});
      break;
    default:
      break;
  }
}

// ---- fliers (types 7, 10, 11) --------------------------------------------------------

constexpr double kDroneCruise = 3.2;
constexpr double kBomberCruise = 4.0;
// Hover height above the aim point used by the drone and carrier, and the number of hover frames
// before the drone's dash.
constexpr double kHoverHeight = 160.0;
// The drone dashes once its phase counter exceeds this, either after about 480 hover frames or at
// once when the mech aims at it.
constexpr int32_t kHoverFrames = 480;

// The flier's speed in the first phase: 5, 6 or 7.
double RollCruiseSpeed() { return 5 + GameRandom() % 3; }

// The hover speed of a flier that has settled over the mech.
double RollSettleSpeed() { return (4 + GameRandom() % 13) / 10.0; }
// For a non-negative random value this gives 1.2..3.5 in steps of 0.1. It is rolled every 60 hover
// frames as the next target speed.
double RollHoverSpeed() { return (12 + GameRandom() % 24) / 10.0; }

// Every flier gets a 16-px body box, starts airborne, and starts at the caller's cruise speed.
void SetUpFlier(Enemy& enemy, double viewMargin, double despawnMargin, int32_t hp, double speed) {
  BeginSetUp(enemy, viewMargin, despawnMargin, hp);
  SetEnemyBodyBox(enemy, 16, 16, 16, -1);
  enemy.speed = speed;
  enemy.airborne = 1;
  enemy.frame = 0;
}

// The height a flier that has not been on screen yet aims at, above the mech.
double ApproachHeight(const Enemy& enemy) { return GetFlierApproachHeight(enemy, -120, -200, -160); }

// Uses a margin of 0, so this counts only when the enemy is actually on screen.
bool IsOnScreenExactly(const Enemy& enemy) { return IsOnScreenAt(enemy.x, enemy.y, 0); }

// The first phase of the drone and the missile carrier: in from off screen
// toward a point above the mech, then brake at the hover point and settle.
void ApproachAndSettle(Enemy& enemy, double sideX, double approachFactor, double brake) {
  // FlierSeenOnScreen latches at 1 and is not cleared here, so the approach branch runs only until
  // the flier first appears.
  if (IsOnScreenExactly(enemy)) FlierSeenOnScreen(enemy) = 1;
  const double aimX = PlayerAimX();
  const double aimY = PlayerAimY();
  // Before it is seen, the flier steers toward the side point at the approach height and eases its
  // speed by 0.05 toward point0Y times the factor. For example, a cruise roll of 6 with factor 2/3
  // targets 4.0.
  if (FlierSeenOnScreen(enemy) == 0) {
    TurnFlierToward(enemy, aimX + sideX, aimY + ApproachHeight(enemy));
    enemy.speed = ApproachDouble(enemy.speed, 0.05, enemy.point0Y * approachFactor);
    return;
  }
  const double hoverX = aimX + sideX;
  const double hoverY = aimY - kHoverHeight;
  TurnFlierToward(enemy, hoverX, hoverY);
  enemy.speed = ApproachDouble(enemy.speed, brake, 0.0);
  // Once braking brings the speed to 0, the flier enters hover sub-state 1 with a fresh slow
  // speed, heading toward the hover point.
  if (enemy.speed == 0.0) {
    enemy.subState = 1;
    enemy.point0Y = RollSettleSpeed();
    enemy.spawnAngle = GetAngleTo(enemy.x, enemy.y, hoverX, hoverY);
  }
}

void DronePhases(Enemy& enemy) {
  switch (enemy.subState) {
    case 0:
      // The drone approaches to point0X beside the mech, at 2/3 of its cruise roll, braking by 0.1
      // per frame.
      ApproachAndSettle(enemy, enemy.point0X, 2.0 / 3.0, 0.1);
      break;
    case 1: {
      if (enemy.awareness == kAwarenessAlerted) {
        TurnFlierToward(enemy, PlayerAimX() + enemy.point0X, PlayerAimY() - kHoverHeight);
        // Aimed at, it dashes aside at once.
        if (IsMechAimingAt(enemy)) FlierPhaseFrames(enemy) = kHoverFrames;
      }
      FlierPhaseFrames(enemy) += 1;
      // Every 60 frames the drone picks a new hover speed and eases toward it by 0.1 per frame.
      if (FlierPhaseFrames(enemy) % 60 == 0) enemy.point0Y = RollHoverSpeed();
      enemy.speed = ApproachDouble(enemy.speed, 0.1, enemy.point0Y);
      if (FlierPhaseFrames(enemy) > kHoverFrames) {
        enemy.subState = 2;
        FlierPhaseFrames(enemy) = 0;
        // The dash heading is 512 when the current heading lies in 256..767, and 0 otherwise.
        enemy.secondaryAngle = enemy.spawnAngle >= 256 && enemy.spawnAngle < 768 ? 512 : 0;
      }
      break;
    }
    case 2:
      // The heading turns toward the dash angle by up to 4 per frame. The speed eases toward 6.4
      // when alerted and toward 3.2 otherwise.
      enemy.spawnAngle = TurnAngleTowards(enemy.secondaryAngle, enemy.spawnAngle, 4.0);
      enemy.speed = ApproachDouble(enemy.speed, 0.1,
                                   enemy.awareness == kAwarenessAlerted ? 6.4 : kDroneCruise);
      FlierPhaseFrames(enemy) += 1;
      // After 33 dash frames the drone returns to the approach, and the negated side offset sends
      // it to the mech's other side.
      if (FlierPhaseFrames(enemy) > 32) {
        enemy.subState = 0;
        enemy.point0X = -enemy.point0X;  // back on the other side of the mech
      }
      break;
    default:
      break;
  }
}

void SetUpDrone(Enemy& enemy) {
  SetUpFlier(enemy, 24, 48, 48, kDroneCruise);
  SetCircles(enemy, {{18, 0, 0}});
  const double aimX = PlayerAimX();
  const double aimY = PlayerAimY();
  enemy.spawnAngle = GetAngleTo(enemy.x, enemy.y, aimX, aimY);
  // point0X is the side offset the phases steer to, point0Y the rolled cruise speed, and point1
  // the aim point at spawn.
  enemy.point0X = GetFlierSide(enemy, 60);
  enemy.point0Y = RollCruiseSpeed();
  enemy.point1X = aimX;
  enemy.point1Y = aimY;
  SetEnemyPushDirTowardPlayer(enemy);
  SpawnEnemyPartInBackList(0, kDroneGun, 0, 0, kAngleDown, enemy, nullptr, 0);
}

// Bomber: hovers beside and above the mech, then lights up, turns on it and
// dives.
constexpr double kBomberHoverSide = 90.0;
constexpr double kBomberHoverHeight = 200.0;
constexpr double kBobSpeed = 0.8;
constexpr double kBobStep = 0.02;
constexpr double kDiveSpeed = 8.0;
constexpr double kDiveTurn = 24.0;
// The dive's speed grows by 1.6, then by half as much each frame, down to 0.1.
constexpr double kDiveFirstPush = 1.6;
// The push halves each frame but never drops below this floor (see SpeedBomberDive).
constexpr double kDiveLastPush = 0.1;

// Does nothing when front slot 0 is empty.
void SetGlow(Enemy& enemy, int16_t value) {
  if (EnemyPart* glow = GetFrontPart(enemy, 0)) glow->blendValue = value;
}

// The body turns by up to kDiveTurn per frame toward the stored dive angle. Copying it into
// spawnAngle makes the flight follow the body.
void TurnBomberOnTarget(Enemy& enemy) {
  enemy.bodyAngle = static_cast<int16_t>(
      TruncateToInt(TurnAngleTowards(BomberDiveAngle(enemy), enemy.bodyAngle, kDiveTurn)));
  enemy.spawnAngle = enemy.bodyAngle;
}

// The hover point is recomputed from PlayerX and PlayerY every frame: point0X to the side and 200
// px above.
void BomberHover(Enemy& enemy) {
  if (IsOnScreenExactly(enemy)) FlierSeenOnScreen(enemy) = 1;
  SetGlow(enemy, 0);
  FlierPhaseFrames(enemy) += 1;
  enemy.point1X = PlayerX + enemy.point0X;
  enemy.point1Y = PlayerY - kBomberHoverHeight;
  // There are three stages: approach until first seen on screen, then brake at the hover point,
  // then hover once stopped. Reaching 0 sets the hovering flag, points the bomber up and clears
  // lowGravity, which BobBomberOnTheSpot uses as its bob direction.
  if (FlierSeenOnScreen(enemy) == 0) {
    TurnFlierToward(enemy, enemy.point1X, PlayerAimY() + ApproachHeight(enemy));
    enemy.speed = ApproachDouble(enemy.speed, 0.05, enemy.point0Y * 2.0 / 3.0);
  } else if (BomberHovering(enemy) == 0) {
    TurnFlierToward(enemy, enemy.point1X, enemy.point1Y);
    enemy.speed = ApproachDouble(enemy.speed, 0.1, 0.0);
    if (enemy.speed == 0.0) {
      BomberHovering(enemy) = 1;
      enemy.spawnAngle = kAngleUp;
      enemy.lowGravity = 0;
    }
  }
  if (BomberHovering(enemy) != 1) return;
  BobBomberOnTheSpot(enemy);
  enemy.point0Y = 4;
  const double aimX = PlayerAimX();
  const double aimY = PlayerAimY();
  // The bomber commits to a dive when it is on screen and either within 120 px of the aim point or
  // hovering for over 320 frames. The line to the mech must also be clear and the stage not
  // cleared.
  if (IsOnScreenExactly(enemy) &&
      (GetDistance(enemy.x, enemy.y, aimX, aimY) < 120 || FlierPhaseFrames(enemy) > 320)) {
    BomberDiveAngle(enemy) = GetAngleTo(enemy.x, enemy.y, aimX, aimY);
    if (!IsLineToPlayerBlocked(BomberDiveAngle(enemy), enemy.x, enemy.y) && StageClearFlag == 0) {
      // The glow lights, contact turns damaging and the frame count restarts as the bomber leaves
      // hover for the turn into the dive.
      SetGlow(enemy, 1);
      enemy.contactDamage = 1;
      FlierPhaseFrames(enemy) = 0;
      enemy.subState = 1;
    }
  }
}

void BomberPhases(Enemy& enemy) {
  switch (enemy.subState) {
    case 0:
      BomberHover(enemy);
      break;
    case 1:
      TurnBomberIntoDive(enemy);
      break;
    case 2:
      SpeedBomberDive(enemy);
      // Only in the dive is the bomber freed, once it is off screen by its despawn margin.
      if (IsOffScreen(enemy.x, enemy.y, enemy.despawnMargin, 1)) enemy.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

// Bomber: view margin 32, despawn margin 64, 64 hit points, the exhaust in back slot 0 and the
// glow in front slot 0 with parameter 12.
void SetUpBomber(Enemy& enemy) {
  SetUpFlier(enemy, 32, 64, 64, kBomberCruise);
  SetCircles(enemy, {{18, 0, 0}});
  enemy.bodyAngle = kAngleUp;
  enemy.spawnAngle = GetAngleTo(enemy.x, enemy.y, PlayerAimX(), PlayerAimY());
  enemy.point0X = GetFlierSide(enemy, kBomberHoverSide);
  enemy.point0Y = RollCruiseSpeed();
  enemy.point1X = PlayerX;
  enemy.point1Y = PlayerY - kBomberHoverHeight;
  SetEnemyPushDirTowardPlayer(enemy);
  SpawnEnemyPartInBackList(0, kBomberExhaust, -24, 0, kAngleLeft, enemy, nullptr, 0);
  SpawnEnemyPartInFrontList(0, kGlowPartType, 0, 0, 0, enemy, nullptr, 12);
}

// Missile carrier: settles above the mech, drops its bomb when over it and
// leaves.
constexpr int32_t kBombDropped = 4;  // also the empty carrier's pictures 4-7
constexpr double kLeaveSpeed = 6.4;
constexpr double kOverPlayer = 4.0;

// Difficulty 0 waits 128 frames and difficulty 1 waits 64. Any other value drops the bomb at once.
int32_t BombDropDelay() {
  switch (GetDifficulty()) {
    case 0:
      return 128;
    case 1:
      return 64;
    default:
      return 0;
  }
}

void CarrierPhases(Enemy& enemy) {
  switch (enemy.subState) {
    case 0:
      // The carrier settles right above the mech (side 0) at its full cruise roll and brakes by
      // 0.05.
      ApproachAndSettle(enemy, 0.0, 1.0, 0.05);
      break;
    // The carrier stays in this hover until WatchForDrop drops the bomb and sets sub-state 2.
    case 1:
      if (enemy.awareness == kAwarenessAlerted) {
        TurnFlierToward(enemy, PlayerAimX(), PlayerAimY() - kHoverHeight);
      }
      FlierPhaseFrames(enemy) += 1;
      if (FlierPhaseFrames(enemy) % 60 == 0) enemy.point0Y = RollHoverSpeed();
      enemy.speed = ApproachDouble(enemy.speed, 0.1, enemy.point0Y);
      break;
    case 2:
      enemy.speed = ApproachDouble(enemy.speed, 0.1, 0.0);
      if (enemy.speed == 0.0) {
        enemy.subState = 3;
        // Adding 512 and wrapping points the carrier's exit directly away from the mech.
        const int16_t toPlayer = GetAngleTo(enemy.x, enemy.y, PlayerAimX(), PlayerAimY());
        enemy.spawnAngle = WrapAngleInt(static_cast<int16_t>(toPlayer + 512));
      }
      break;
    case 3:
      enemy.speed = ApproachDouble(enemy.speed, 0.1, kLeaveSpeed);
      if (IsOffScreen(enemy.x, enemy.y, enemy.despawnMargin, 1)) enemy.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void DropCarrierBomb(Enemy& enemy) {
  // The value 4 marks the bomb as gone and also shifts the carrier's picture by 4 in
  // UpdateArea1Type11MissileCarrier.
  CarrierBombDropped(enemy) = kBombDropped;
  SpawnEnemyMissile(kBombMissile, enemy.x, GetEnemyVisualY(enemy), 0, enemy.slot);
}

// Every frame the carrier is within 4 px of being above the mech the count
// starts again from 1; once past, it counts on: the bomb falls at once on
// HARD and INSANE, 64 frames after the carrier last passed over the mech on
// NORMAL and 128 on EASY.
void WatchForDrop(Enemy& enemy) {
  // Example on NORMAL, with a delay of 64: the count is reset to 1 each frame over the mech and
  // climbs 2, 3 and so on once past, dropping at 65. On HARD the delay is 0, so a count of 1
  // already drops. A count of 0 or less means the carrier has not yet passed over the mech.
  if (CarrierBombDropped(enemy) != 0 || !IsOnScreenExactly(enemy)) return;
  if (std::fabs(enemy.x - PlayerAimX()) <= kOverPlayer) CarrierDropCount(enemy) = 1;
  if (CarrierDropCount(enemy) <= 0) return;
  if (CarrierDropCount(enemy) > BombDropDelay()) {
    DropCarrierBomb(enemy);
    enemy.subState = 2;
  } else {
    CarrierDropCount(enemy) += 1;
  }
}

void SetUpCarrier(Enemy& enemy) {
  // Carrier: 80 hit points at drone cruise speed, three circles, no parts, and no bomb part. The
  // bomb is spawned as a missile.
  SetUpFlier(enemy, 32, 64, 80, kDroneCruise);
  SetCircles(enemy, {{18, 0, 0}, {8, -20, -9}, {8, 20, -9}});
  enemy.spawnAngle = kAngleDown;
  enemy.bodyAngle = 0;
  enemy.point0X = GetFlierSide(enemy, 60);
  enemy.point0Y = RollCruiseSpeed();
  enemy.point1X = PlayerAimX();
  enemy.point1Y = PlayerAimY();
  SetEnemyPushDirTowardPlayer(enemy);
}

// ---- heavy trooper (type 8) ----------------------------------------------------------

void SetUpHeavyTrooper(Enemy& enemy) {
  // Heavy trooper: 640 hit points, a push factor of 0.5, legs with parameter 8, and the mortar in
  // front slot 1.
  BeginSetUp(enemy, 48, 96, 640);
  SetCircles(enemy, {{24, -2, -12}, {16, 0, 28}, {15, 28, -18}});
  SetEnemyBodyBox(enemy, 2, 24, 48, -1);
  enemy.contactHalfWidth = 8;
  enemy.pushFactor = 0.5;
  enemy.frame = 0;
  enemy.speed = 0.0;
  StandOnCell(enemy);
  InitEnemyFacing(enemy);
  SpawnEnemyPartInBackList(0, kTrooperLeg, 0, 0, kAngleDown, enemy, nullptr, 8);
  SpawnEnemyPartInFrontList(0, kTrooperLeg, 0, 0, kAngleUp, enemy, nullptr, 8);
  SpawnEnemyPartInFrontList(1, kMortar, -9, -18, 0, enemy, nullptr, 0);
}

// The trooper keeps to where its mortar reaches the mech: the distance a
// shell at 7.6 px per frame and angle 640 needs to drop to the mech's height.
void WalkHeavyTrooper(Enemy& enemy) {
  const bool busy = GetPartTrigger(GetFrontPart(enemy, 1)) != 0;
  GroundWalkerStep step;
  // Recomputed every frame from the height difference, so the keep-away distance changes as the
  // mech climbs or drops.
  step.nearDistance = ComputeBallisticRange(7.6, 640, PlayerY - enemy.y);
  step.visionHalfAngle = 192;
  step.arriveNear = 4;
  step.arriveSearch = 48;
  step.lastSeenAtTarget = 1;
  step.fastSpeed = 3.0;
  step.slowSpeed = 1.5;
  step.jumpSpeed = 0.0;
  step.turnAllowed = busy ? 0 : 1;
  RunGroundWalkerStep(enemy, step);
}

}  // namespace

// Also used by the crawler and the bomber. It shakes the screen, spawns a hostile BLAST at the
// visual height, shows an explosion when visible, and frees the record.
void DieInBlast(Enemy& enemy) {
  StartScreenShake(kBlastShake);
  SpawnHostileShot(BLAST, enemy.x, GetEnemyVisualY(enemy), 0, 1.0);
  if (IsOnScreen(enemy)) SpawnSmallExplosion(enemy.x, enemy.y, true);
  PlaySoundEffect(SE_ENEMY_DEATH2);
  enemy.state = ENEMY_FREE;
}

// lowGravity doubles as the bob direction. With 0 the speed eases by 0.02 toward +0.8 and flips
// the flag on reaching it, then eases back to -0.8. Starting at 0 that takes 40 frames up, then 80
// frames per swing.
void BobBomberOnTheSpot(Enemy& bomber) {
  if (bomber.lowGravity == 0) {
    bomber.speed = ApproachDouble(bomber.speed, kBobStep, kBobSpeed);
    if (bomber.speed == kBobSpeed) bomber.lowGravity = 1;
  } else {
    bomber.speed = ApproachDouble(bomber.speed, kBobStep, -kBobSpeed);
    if (bomber.speed == -kBobSpeed) bomber.lowGravity = 0;
  }
}

// The bomber must first brake to a stop and only then turn. It starts the dive in the frame the
// body angle equals the dive angle exactly.
void TurnBomberIntoDive(Enemy& bomber) {
  bomber.speed = ApproachDouble(bomber.speed, 0.1, 0.0);
  if (bomber.speed != 0.0) return;
  TurnBomberOnTarget(bomber);
  if (bomber.bodyAngle == BomberDiveAngle(bomber)) {
    bomber.subState = 2;
    if (EnemyPart* exhaust = GetBackPart(bomber, 0)) ExhaustLit(*exhaust) = 1;
    bomber.point0Y = kDiveFirstPush;
  }
}

// The push used is the one from before halving. From rest the speed goes 1.6, 2.4, 2.8, 3.0, then
// climbs by 0.1 per frame and reaches 8 after 50 more frames.
void SpeedBomberDive(Enemy& bomber) {
  TurnBomberOnTarget(bomber);
  bomber.speed = ApproachDouble(bomber.speed, bomber.point0Y, kDiveSpeed);
  bomber.point0Y = std::max(bomber.point0Y / 2.0, kDiveLastPush);
}

void UpdateArea1Type00Trooper(Enemy& enemy) { UpdateTrooper(enemy, true); }

void UpdateArea1Type01Trooper(Enemy& enemy) { UpdateTrooper(enemy, false); }

// On destruction the heavy walker drops its wreck, syncs its turn frame and explodes, then moves
// to WRECK_FALLING, where FallHeavyWreck runs each frame until it lands.
void UpdateArea1Type02HeavyWalker(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpHeavyWalker(enemy);
      break;
    case ENEMY_ACTIVE:
      WalkHeavyWalker(enemy);
      break;
    case ENEMY_DESTROYED:
      DropHeavyWreck(enemy);
      SyncEnemyTurnFrame6(enemy);
      SpawnMediumExplosion(enemy.x, enemy.y, true);
      enemy.state = ENEMY_WRECK_FALLING;
      break;
    case ENEMY_WRECK_FALLING:
      FallHeavyWreck(enemy, false);
      break;
    default:
      break;
  }
}

void UpdateArea1Type03Walker(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpWalker(enemy);
      break;
    case ENEMY_ACTIVE:
      WalkWalker(enemy);
      break;
    case ENEMY_DESTROYED:
      KillWalker(enemy);
      break;
    case ENEMY_WRECK_FALLING:
      FallWalkerWreck(enemy);
      break;
    default:
      break;
  }
}

// Unlike the heavy walker, the gunner skips SyncEnemyTurnFrame6 and uses the B explosion.
void UpdateArea1Type04HeavyGunner(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpHeavyGunner(enemy);
      break;
    case ENEMY_ACTIVE:
      WalkHeavyGunner(enemy);
      break;
    case ENEMY_DESTROYED:
      DropHeavyWreck(enemy);
      SpawnMediumExplosionB(enemy.x, enemy.y, true);
      enemy.state = ENEMY_WRECK_FALLING;
      break;
    case ENEMY_WRECK_FALLING:
      FallHeavyWreck(enemy, true);
      break;
    default:
      break;
  }
}

void UpdateArea1Type05CrawlerBomb(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpCrawler(enemy);
      break;
    case ENEMY_ACTIVE:
      CrawlTowardPlayer(enemy);
      break;
    case ENEMY_DESTROYED:
      DieInBlast(enemy);
      break;
    default:
      break;
  }
}

void UpdateArea1Type06Turret(Enemy& enemy) { UpdateTurret(enemy, false); }

void UpdateArea1Type16Turret(Enemy& enemy) { UpdateTurret(enemy, true); }

// A destroyed drone has its spin rate cleared and is freed in the same frame, with no wreck.
void UpdateArea1Type07Drone(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpDrone(enemy);
      break;
    case ENEMY_ACTIVE: {
      FlierFrame frame;
      frame.cruiseSpeed = kDroneCruise;
      frame.stageClearNoContact = 1;
      frame.phases = DronePhases;
      RunFlierFrame(enemy, frame);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(enemy.x, enemy.y, true);
      FlyerSpinRate(enemy) = 0;
      enemy.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea1Type10Bomber(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpBomber(enemy);
      break;
    case ENEMY_ACTIVE: {
      FlierFrame frame;
      frame.cruiseSpeed = kBomberCruise;
      frame.stageClearNoContact = 1;
      frame.glow = GetFrontPart(enemy, 0);
      frame.bounceStops = 1;
      frame.armedHitDestroys = 1;
      frame.phases = BomberPhases;
      RunFlierFrame(enemy, frame);
      break;
    }
    case ENEMY_DESTROYED:
      DieInBlast(enemy);
      break;
    default:
      break;
  }
}

void UpdateArea1Type11MissileCarrier(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpCarrier(enemy);
      break;
    case ENEMY_ACTIVE: {
      FlierFrame frame;
      frame.cruiseSpeed = kDroneCruise;
      frame.phases = CarrierPhases;
      frame.afterCollision = WatchForDrop;
      RunFlierFrame(enemy, frame);
      // Adds 0 before the drop and 4 after it, so the empty carrier shows pictures 4-7.
      enemy.frame = static_cast<int16_t>(enemy.frame + CarrierBombDropped(enemy));
      break;
    }
    case ENEMY_DESTROYED:
      // Shot down before its drop, it lets the bomb go where it dies.
      if (CarrierBombDropped(enemy) == 0) DropCarrierBomb(enemy);
      SpawnSmallExplosion(enemy.x, enemy.y, true);
      enemy.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea1Type08HeavyTrooper(Enemy& enemy) {
  switch (enemy.state) {
    case ENEMY_SPAWNED:
      SetUpHeavyTrooper(enemy);
      break;
    case ENEMY_ACTIVE:
      WalkHeavyTrooper(enemy);
      break;
    case ENEMY_DESTROYED:
      DieInSmallExplosion(enemy);
      break;
    default:
      break;
  }
}

// Each RouteStandardEnemy call overwrites its entry, so a later registration for the same area and
// type replaces these.
void RegisterArea1Behaviours() {
  RouteStandardEnemy(kArea1, 0, UpdateArea1Type00Trooper);
  RouteStandardEnemy(kArea1, 1, UpdateArea1Type01Trooper);
  RouteStandardEnemy(kArea1, 2, UpdateArea1Type02HeavyWalker);
  RouteStandardEnemy(kArea1, 3, UpdateArea1Type03Walker);
  RouteStandardEnemy(kArea1, 4, UpdateArea1Type04HeavyGunner);
  RouteStandardEnemy(kArea1, 5, UpdateArea1Type05CrawlerBomb);
  RouteStandardEnemy(kArea1, 6, UpdateArea1Type06Turret);
  RouteStandardEnemy(kArea1, 7, UpdateArea1Type07Drone);
  RouteStandardEnemy(kArea1, 10, UpdateArea1Type10Bomber);
  RouteStandardEnemy(kArea1, 11, UpdateArea1Type11MissileCarrier);
  RouteStandardEnemy(kArea1, 16, UpdateArea1Type16Turret);
  // The heavy trooper serves AREAs 1, 2 and 3.
  for (int16_t area = 0; area <= 2; ++area) RouteStandardEnemy(area, 8, UpdateArea1Type08HeavyTrooper);
  // Part behaviours are registered after the enemies, through the AREA 1 and shared part sets.
  RegisterArea1PartBehaviours();
  RegisterSharedPartBehaviours();
}
