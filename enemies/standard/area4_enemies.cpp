// The standard enemies of AREA 4.
#include "enemies/standard/area4_enemies.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/area4_trooper_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/flyer_motion.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/shared_parts.h"
#include "enemies/standard/turret_wrecks.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Missile kind passed to SpawnEnemyMissile for the heavy walker's pop-up missiles.
constexpr int32_t kPopUpMissile = 4;


// ---- set-up -------------------------------------------------------------------------

struct Circle {
  // Radius and offset from the body centre. In SetUpBody a radius of 0 or less ends the list.
  // SetUpFlyer sets every circle it is given, including ones of radius 0.
  int16_t radius, x, y;
};

// One row of set-up values for SetUpBody. The trooper, tall walker, heavy walker and turret bodies
// are all written as these rows.
struct Body {
  int32_t hp;
  // Up to four hit circles, packed from index 0. Entries left out of an initializer are zero, and
  // a zero radius stops the scan. kTrooperBody, for example, gives three circles and the fourth is
  // skipped.
  Circle circles[4];
  // Passed to SetEnemyBodyBox in this order. The down value also places the body on its cell in
  // StandAndFace.
  int16_t halfWidth, up, down, probe;
  int16_t contactHalfWidth;  // negative: the reset value stays
  double pushFactor;         // negative: the reset value stays
  // Despawn margin is set to twice this value. For example, the trooper's 40 gives 80.
  double viewMargin;
};

// The common set-up, in the game's order: state, margins, hit points (the
// kill scores), circles, body box, contact width, push factor, picture and
// speed. The walkers then stand on their cell, face the mech and build parts.
void SetUpBody(Enemy& e, const Body& b) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = b.viewMargin;
  // Turrets overwrite this with -1 right after SetUpBody, so this is only a default.
  e.despawnMargin = 2 * b.viewMargin;
  SetEnemyHitPoints(e, b.hp, 1);
  // Stops at the first radius of 0 or less, so a gap in the middle of the array hides every circle
  // after it.
  for (int16_t i = 0; i < 4 && b.circles[i].radius > 0; ++i) {
    SetEnemyHitCircle(e, i, b.circles[i].radius, b.circles[i].x, b.circles[i].y);
  }
  SetEnemyBodyBox(e, b.halfWidth, b.up, b.down, b.probe);
  if (b.contactHalfWidth >= 0) e.contactHalfWidth = b.contactHalfWidth;
  if (b.pushFactor >= 0) e.pushFactor = b.pushFactor;
  // Resets frame. A set-up that reads its spawn parameter from frame, as SetUpHeavyWalker does,
  // must read it before this call.
  e.frame = 0;
  e.speed = 0;
}

// Must run after SetUpBody because it reads boxDown. With the trooper's down of 40, y moves by 16
// - 40 = -24, so the body rises 24 px.
void StandAndFace(Enemy& e) {
  e.y += 16 - e.boxDown;  // on the floor of its map cell
  InitEnemyFacing(e);
}

// Parents are fetched from the lists at call time, so a chained part must be added after its
// parent. This is why every set-up adds segment 0 before segment 1.
void AddBack(Enemy& e, int slot, int16_t type, double x, double y, int32_t angle,
             EnemyPart* parent, int16_t param) {
  SpawnEnemyPartInBackList(static_cast<int16_t>(slot), type, x, y, angle, e, parent, param);
}
void AddFront(Enemy& e, int slot, int16_t type, double x, double y, int32_t angle,
              EnemyPart* parent, int16_t param) {
  SpawnEnemyPartInFrontList(static_cast<int16_t>(slot), type, x, y, angle, e, parent, param);
}

bool IsOnScreen(const Enemy& e, double margin) { return !IsOffScreen(e.x, e.y, margin, 1); }

// The blast is shown only when the body is within the view margin. The sound always plays, and the
// slot is freed in the same frame.
void DieInSmallBlast(Enemy& e) {
  if (IsOnScreen(e, e.viewMargin)) SpawnSmallExplosion(e.x, e.y, true);
  e.state = ENEMY_FREE;
  PlaySoundEffect(SE_ENEMY_DEATH1);
}

// On stage 41 the tall walkers of scene 4 never jump.
bool IsNoJumpScene() { return StageNumber == 41 && CurrentScene == 4; }

// ---- types 0 and 1: sliding troopers ----------------------------------------------------

constexpr Body kTrooperBody = {96, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}}, 2, 16, 40, -1, 8, -1, 40};
// Front-list slot of the arm (part type 9, melee trooper) or rifle (type 1, gunner). Its trigger
// decides whether the trooper may turn.
constexpr int kArmOrGunSlot = 1;
// Within this horizontal gap to the aim point, a melee trooper walks to its target instead of
// sliding.
constexpr double kMeleeCloseRange = 96;
// A melee trooper may start a slide only from farther than this gap.
constexpr double kSlideFrom = 128;
// A melee trooper's slide is marked ended once it is nearer than this.
constexpr double kSlideStopNear = 48;
// Frames of walking forced after a slide ends, counted down in WalkAfterSlideFrames. No new slide
// starts while the count is above 0.
constexpr int32_t kWalkAfterSlide = 80;

// Gunners get leg type 14 and melee troopers type 12. The back leg is at angle 256 and the front
// leg at 768.
void SetUpSlidingTrooper(Enemy& e, bool gunner) {
  SetUpBody(e, kTrooperBody);
  StandAndFace(e);
  const int16_t leg = gunner ? 14 : 12;
  AddBack(e, 0, leg, 0, 8, 256, nullptr, 0);
  AddBack(e, 1, 22, 16, -14, 160, nullptr, 100);  // jet flame
  AddFront(e, 0, leg, 0, 8, 768, nullptr, 0);
  if (gunner) {
    AddFront(e, kArmOrGunSlot, 1, 0, -20, 0, nullptr, 0);
  } else {
    AddFront(e, kArmOrGunSlot, 9, 3, -20, 0, nullptr, 0);
  }
  // The thruster flame is parented to front leg 0, so that leg must already be in the list.
  AddFront(e, 2, 23, 8, 40, 0, GetFrontPart(e, 0), 75);  // thruster flame on the front leg
}

// A trooper far from the mech closes in with a slide; near it, or for 80
// frames after a slide, it walks.
void SlidingTrooperStep(Enemy& e, bool gunner) {
  // The slide state and direction at the start of the frame. Later steps compare against them to
  // detect a changed direction or a slide that just ended.
  const bool wasSliding = e.sliding != 0;
  const int16_t held = e.moveDir;
  if (WalkAfterSlideFrames(e) > 0) --WalkAfterSlideFrames(e);

  const bool firstAlert = GetEnemyAlertLevel(e) == 0;
  double distance = 0;
  if (gunner) {
    // At alert level 0, the gunner's range is 170 plus a per-slot spread, kept in point0X for the
    // rest of the step. If the spread gave 10, point0X is 180: it slides while the gap lies
    // between 212 and 308, and its slide ends under 180.
    distance = (firstAlert ? 170 : 0) + GetSlotSpread2D(e, 48);
    e.point0X = distance;
  } else {
    distance = firstAlert ? 48 : 0;
  }
  // The width handed over is the full body width (twice the half-width). The last argument is 0
  // for gunners and 1 for melee troopers.
  const double targetX = GetApproachTargetX(e.x, distance, static_cast<int16_t>(2 * e.boxHalfWidth),
                                            gunner ? 0 : 1);
  // Searches a cone of half-angle 192 around the facing direction.
  LookForPlayer(e, 192, GetFacingViewAngle(e));

  const double gap = std::fabs(PlayerAimX() - e.x);
  switch (GetEnemyAlertLevel(e)) {
    case 0: {
      // Gunners count as close below their own range in point0X. Melee troopers count as close at
      // 96 px or less.
      const bool close = gunner ? gap < e.point0X : gap <= kMeleeCloseRange;
      // While close, or during the forced walk, the trooper keeps the mech's position fresh and
      // walks to the target x. It stops within 16 px of it.
      if (close || WalkAfterSlideFrames(e) > 0) {
        e.lastSeenX = PlayerX;
        e.lastSeenY = PlayerY;
        SetEnemyMoveDirTowardX(e, targetX);
        if (std::fabs(e.x - targetX) <= 16) e.moveDir = 0;
        break;
      }
      // A trooper standing still picks the side of the last sighting before the slide test.
      if (e.sliding == 0 && e.moveDir == 0) e.moveDir = e.lastSeenX < e.x ? -1 : 1;
      const bool towardSeen =
          (e.moveDir < 0 && e.lastSeenX < e.x) || (e.moveDir > 0 && e.lastSeenX > e.x);
      const bool slideRange = gunner ? gap > e.point0X + 32 && gap < e.point0X + 128
                                     : gap > kSlideFrom;
      // A slide starts only when the gap is in range and the trooper moves toward where it last
      // saw the mech. slideEnded is cleared only when a new slide begins.
      if (slideRange && towardSeen) {
        if (e.sliding == 0) e.slideEnded = 0;
        e.sliding = 1;
        // Velocity pointing against the new direction is dropped, so the slide never starts
        // backwards.
        if (e.vx * e.moveDir < 0) e.vx = 0;
      }
      break;
    }
    // Alert level 1: walk to the last sighting and stop within 16 px of it.
    case 1:
      e.moveDir = e.lastSeenX < e.x ? -1 : 1;
      if (std::fabs(e.x - e.lastSeenX) <= 16) e.moveDir = 0;
      break;
    default:
      break;
  }

  // Turning is allowed while the weapon trigger is 0 and the trooper is on the ground, or at any
  // time while it slides.
  const bool weaponIdle = GetPartTrigger(GetFrontPart(e, kArmOrGunSlot)) == 0;
  UpdateEnemyTurn4(e, (weaponIdle && e.airborne == 0) || e.sliding != 0 ? 1 : 0, 0, 3);
  // While grounded is 1, the direction chosen above is dropped in favour of the one held at the
  // start of the frame.
  if (e.grounded == 1) e.moveDir = held;
  const double stopNear = gunner ? e.point0X : kSlideStopNear;
  // Any change of direction, time in the air, nearness to the mech or standstill marks the slide
  // ended.
  if (e.moveDir != held || e.airborne != 0 || gap < stopNear || e.moveDir == 0) e.slideEnded = 1;

  // Sliding speed is 4 + 0.5 × difficulty, walking speed 1.6, each plus a per-slot spread. At
  // difficulty 2 a slide runs at 5 plus the spread.
  const double speed =
      GetSlotSpread(e, 0.4) + (e.sliding != 0 ? 4 + 0.5 * GetDifficulty() : 1.6);
  // While sliding, jumping is switched off and the jump speed drops to 0.1. Only melee troopers
  // restrict jumps to a mech standing higher.
  MoveGroundEnemy(e, {.hintMode = 1,
                      .heldDir = held,
                      .speed = speed,
                      .jumpSpeed = e.sliding != 0 ? 0.1 : 8,
                      .noJump = e.sliding,
                      .jumpOnlyAtHigherPlayer = !gunner});
  // Checked again after the move because MoveGroundEnemy may change moveDir.
  if (e.moveDir != held) e.slideEnded = 1;
  // A slide that stopped during this frame starts the 80-frame walk.
  if (wasSliding && e.sliding == 0) WalkAfterSlideFrames(e) = kWalkAfterSlide;
}

// States other than spawned, active and destroyed are left untouched.
void RunSlidingTrooper(Enemy& e, bool gunner) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpSlidingTrooper(e, gunner);
      break;
    case ENEMY_ACTIVE:
      SlidingTrooperStep(e, gunner);
      break;
    case ENEMY_DESTROYED:
      DieInSmallBlast(e);
      break;
    default:
      break;
  }
}

// ---- type 8: grenade trooper --------------------------------------------------------------

constexpr int kLauncherSlot = 1;

void GrenadierStep(Enemy& e) {
  GroundWalkerStep step;
  // It keeps to where a grenade at 7.6 px per frame and angle 640 falls to
  // the mech's height.
  step.nearDistance = ComputeBallisticRange(7.6, 640, PlayerY - e.y);
  // Vision half-angle 192 around the facing direction. It must be within 4 px of its spot to count
  // as arrived, and 48 px while searching.
  step.visionHalfAngle = 192;
  step.arriveNear = 4;
  step.arriveSearch = 48;
  step.lastSeenAtTarget = 1;
  step.turn = WalkerTurn::kFour;
  step.turnPeriod = 3;
  // The grenadier turns only while its launcher's trigger is 0.
  step.turnAllowed = GetPartTrigger(GetFrontPart(e, kLauncherSlot)) == 0 ? 1 : 0;
  // Fast and slow speeds are both 1.6, so the walk never changes pace. A jump speed of 0 keeps it
  // on the ground.
  step.fastSpeed = 1.6;
  step.slowSpeed = 1.6;
  step.hintMode = 1;
  step.jumpSpeed = 0;
  RunGroundWalkerStep(e, step);
}

// ---- type 2: heavy walker --------------------------------------------------------------------

constexpr int kHatchSlot = 3;
// Front-list slot of the heavy walker's turret. Its trigger, together with the hatch's, gates
// aiming and turning.
constexpr int kWalkerTurretSlot = 4;
// Pop-up missiles leave this far above the second visual height, rotated by the body angle.
constexpr double kPopUpHeight = 84;

void SetUpHeavyWalker(Enemy& e) {
  // The spawn parameter arrives in frame and must be read before SetUpBody zeroes it.
  const int16_t param = e.frame;
  // 5000 hit points. A pushFactor of 0 is not negative, so the push factor is set to 0.
  SetUpBody(e, {5000, {{32, -31, -51}, {26, 28, -59}, {27, 0, 3}}, 8, 16, 32, -1, 24, 0, 96});
  // The second parameter shows the second set of six facing pictures.
  HeavyWalkerPictureSet(e) = 6 * param;
  StandAndFace(e);
  // Three leg segments per side, each parented to the one before. Back offsets are 45 and 60,
  // front offsets 46 and 60.
  AddBack(e, 0, 2, 0, 0, 256, nullptr, 0);
  AddBack(e, 1, 2, 45, 0, 256, GetBackPart(e, 0), 1);
  AddBack(e, 2, 2, 60, 0, 256, GetBackPart(e, 1), 2);
  AddFront(e, 0, 2, 0, 0, 768, nullptr, 0);
  AddFront(e, 1, 2, 46, 0, 768, GetFrontPart(e, 0), 1);
  AddFront(e, 2, 2, 60, 0, 768, GetFrontPart(e, 1), 2);
  AddFront(e, kHatchSlot, 3, 30, -91, 0, nullptr, 1);
  // The turret gets parameter 3 when the second picture set is in use, otherwise 0.
  AddFront(e, kWalkerTurretSlot, 3, 0, -56, 0, nullptr,
           static_cast<int16_t>(HeavyWalkerPictureSet(e) != 0 ? 3 : 0));
}

// Hatch trigger values at which one missile leaves: five values, 5 apart.
bool IsPopUpCount(int16_t count) {
  return count == 10 || count == 15 || count == 20 || count == 25 || count == 30;
}

// The body aims from its second visual height, held to a narrow arc ahead,
// straight ahead while the mech is behind it.
void AimHeavyWalker(Enemy& e) {
  const bool left = IsFacingLeft(e);
  const double fromY = GetEnemySecondVisualY(e);
  const double angle = GetAngleTo(e.x, fromY, PlayerAimX(), PlayerAimY());
  // Facing left, the aim is held to 448–576. Facing right, it is held to 960–64 across the wrap.
  double aim = left ? ClampAngleToArc(angle, 448, 576, 0) : ClampAngleToArc(angle, 960, 64, 0);
  const double px = PlayerAimX();
  // When the mech is behind the walker, the aim goes to the facing direction itself (512 or 0).
  if ((left && px > e.x) || (!left && px < e.x)) aim = left ? 512 : 0;
  // A left-facing aim gets 512 added, so spawnAngle holds a tilt relative to facing that turns by
  // at most 1.6 per frame. An aim of 500 facing left stores 1012, a tilt of 12 below 1024.
  e.spawnAngle = TurnAngleTowards(WrapAngle(aim + (left ? 512 : 0)), e.spawnAngle, 1.6);
  e.bodyAngle = TruncateAngle(e.spawnAngle);
}

void HeavyWalkerStep(Enemy& e) {
  // Both triggers are read before the stride, so weaponIdle and weaponFiring describe this frame's
  // weapons.
  const int16_t hatch = GetPartTrigger(GetFrontPart(e, kHatchSlot));
  const int16_t turret = GetPartTrigger(GetFrontPart(e, kWalkerTurretSlot));
  HeavyWalkerStride stride;
  stride.nearDistance = 360;
  stride.spread = 32;
  stride.visionHalfAngle = 192;
  stride.fastSpeed = 4.2;
  stride.slowSpeed = 2.1;
  stride.weaponIdle = hatch == 0 && turret == 0 ? 1 : 0;
  stride.weaponFiring = hatch > 0 || turret > 0 ? 1 : 0;
  stride.frameOffset = static_cast<int16_t>(HeavyWalkerPictureSet(e));
  stride.levelBody = 0;
  RunHeavyWalkerStride(e, stride);

  // Five pop-up missiles per hatch cycle, none while the walker turns.
  const int16_t pose = static_cast<int16_t>(e.frame % 6);
  if (IsPopUpCount(hatch) && (pose == 0 || pose == 5)) {
    // The missile leaves at angle 768 with the walker's slot as owner.
    SpawnEnemyMissile(kPopUpMissile, GetRotatedX(e.x, 0, -kPopUpHeight, e.bodyAngle),
                      GetRotatedY(GetEnemySecondVisualY(e), 0, -kPopUpHeight, e.bodyAngle), 768,
                      e.slot);
  }
  // The body aims only while both the hatch and the turret are idle.
  if (hatch == 0 && turret == 0) AimHeavyWalker(e);
  // While turning, the tilt is reset to level.
  if (IsTurning(e)) {
    e.spawnAngle = 0;
    e.bodyAngle = 0;
  }
}

// The destroyed state starts the fall with one medium blast. Later frames run only in
// ENEMY_WRECK_FALLING.
void HeavyWalkerDeath(Enemy& e) {
  if (e.state == ENEMY_DESTROYED) {
    StartBodyWreckFall(e);
    SyncEnemyTurnFrame6(e);
    SpawnMediumExplosion(e.x, e.y, true);
    return;
  }
  if (e.state != ENEMY_WRECK_FALLING) return;
  e.point0X += e.vy;
  const bool wasAirborne = e.airborne != 0;
  FallEnemyWreck(e, 1, 0, -1);
  // Landing is detected as the frame when airborne drops from nonzero to 0.
  if (wasAirborne && e.airborne == 0) {
    // It bursts where it lands.
    SpawnMediumExplosion(e.x, e.y, true);
    e.state = ENEMY_FREE;
  } else if (e.airborne != 0 && e.frameCount % 16 == 0) {
    SpawnSmallExplosion(e.x, e.y, false);
  }
}

// ---- types 3, 4 and 11: tall walkers -------------------------------------------------------------

constexpr Body kTallWalkerBody = {
    2000, {{21, 0, -33}, {16, 0, 1}, {16, 0, 26}, {16, 0, 51}}, 2, 16, 63, 28, 8, 0.25, 64};

// beams selects leg and gun part types 17 and 18 instead of 4 and 5.
void SetUpTallWalker(Enemy& e, bool beams) {
  SetUpBody(e, kTallWalkerBody);
  e.frontPartsMayGoBehind = 1;
  StandAndFace(e);
  const int16_t leg = beams ? 17 : 4;
  const int16_t gun = beams ? 18 : 5;
  AddBack(e, 0, leg, 0, 15, 256, nullptr, 0);
  AddBack(e, 1, gun, 0, -32, 0, nullptr, 0);
  AddBack(e, 2, 22, 16, -19, 160, nullptr, 110);  // jet flame
  AddFront(e, 0, leg, 0, 15, 768, nullptr, 0);
  // The back gun gets parameter 0 and the front gun parameter 1.
  AddFront(e, 1, gun, 0, -32, 0, nullptr, 1);
}

void TallWalkerStep(Enemy& e) {
  const int16_t back = GetPartTrigger(GetBackPart(e, 1));
  const int16_t front = GetPartTrigger(GetFrontPart(e, 1));
  GroundWalkerStep step;
  step.nearDistance = 220;
  step.spread = 16;
  step.visionHalfAngle = 128;
  step.turn = WalkerTurn::kSix;
  step.turnPeriod = 3;
  // Turning needs both guns idle and the walker on the ground.
  step.turnAllowed = back == 0 && front == 0 && e.airborne == 0 ? 1 : 0;
  step.fastSpeed = 2.4;
  step.slowSpeed = 1.6;
  // While either gun fires, the top speed is fixed at 0. Otherwise -1 is passed.
  step.fixedTopSpeed = back > 0 || front > 0 ? 0.0 : -1.0;
  step.hintMode = 1;
  // A gun that is not idle cuts the jump speed to 0.1. Scene 4 of stage 41 then cuts it to 0.
  step.jumpSpeed = back != 0 || front != 0 ? 0.1 : 8;
  if (IsNoJumpScene()) step.jumpSpeed = 0;
  RunGroundWalkerStep(e, step);
}

// The gun cluster's base (list A slot 4), the shield (A slot 5) and the
// bomb mortar (B slot 1) of the armoured walker.
constexpr int kClusterBaseSlot = 4;
// Back-list slot of the shield. Its trigger is the raised flag read each step.
constexpr int kArmouredShieldSlot = 5;
constexpr int kMortarSlot = 1;

void SetUpArmouredWalker(Enemy& e) {
  SetUpBody(e, kTallWalkerBody);
  e.frontPartsMayGoBehind = 1;
  StandAndFace(e);
  // Legs are part type 16 with parameter 8.
  AddBack(e, 0, 16, 0, 15, 256, nullptr, 8);
  // The base first, then its three guns.
  AddBack(e, kClusterBaseSlot, 1, 16, -40, 0, nullptr, 2);
  EnemyPart* base = GetBackPart(e, kClusterBaseSlot);
  AddBack(e, 1, 1, 14, -6, 160, base, 3);
  AddBack(e, 2, 1, 16, 0, 160, base, 3);
  AddBack(e, 3, 1, 14, 6, 160, base, 3);
  AddBack(e, kArmouredShieldSlot, 16, 0, -32, 0, nullptr, 0);
  AddBack(e, 6, 22, 16, -19, 160, nullptr, 110);  // jet flame
  AddFront(e, 0, 16, 0, 15, 768, nullptr, 8);
  AddFront(e, kMortarSlot, 1, 0, -32, 0, nullptr, 1);
  // Whether the mortar or the gun cluster has the first turn.
  WeaponTurn(e) = GameRandom() % 2;
}

void ArmouredWalkerStep(Enemy& e) {
  const int16_t cluster = GetPartTrigger(GetBackPart(e, kClusterBaseSlot));
  const int16_t mortar = GetPartTrigger(GetFrontPart(e, kMortarSlot));
  EnemyPart* shield = GetBackPart(e, kArmouredShieldSlot);
  const int16_t raised = GetPartTrigger(shield);
  const bool firing = cluster > 0 || mortar > 0;
  GroundWalkerStep step;
  step.nearDistance = 290;
  step.spread = 16;
  step.visionHalfAngle = 192;
  step.turn = WalkerTurn::kSix;
  step.turnPeriod = 3;
  // Turning needs mortar, shield and cluster all idle and the walker on the ground.
  step.turnAllowed = mortar == 0 && raised == 0 && cluster == 0 && e.airborne == 0 ? 1 : 0;
  // With the shield up, the fast speed drops to the slow 1.6.
  step.fastSpeed = raised != 0 ? 1.6 : 2.4;
  step.slowSpeed = 1.6;
  step.fixedTopSpeed = firing ? 0.0 : -1.0;
  step.hintMode = 1;
  step.jumpSpeed = firing ? 0.1 : 8;
  if (IsNoJumpScene()) step.jumpSpeed = 0;
  RunGroundWalkerStep(e, step);

  // A dormant walker leaves the shield trigger and subState as they were.
  if (e.dormant == 0) {
    // The shield goes up while the mech stands in front, facing the walker,
    // and no weapon of the walker is at work.
    const int16_t up = firing ? 0 : (IsPlayerInFront(e, 1) ? 1 : 0);
    // subState mirrors the shield flag even when the shield part is missing.
    if (shield != nullptr) shield->trigger = up;
    e.subState = up;
  }
  ClusterTriggerCopy(e) = cluster;
  // Under the walker's feet the mech gets the mortar first.
  if (PlayerAimY() > e.y + e.boxDown) WeaponTurn(e) = 0;
}

// The tall walkers topple: they fall burning and burst on landing.
void TallWalkerDeath(Enemy& e) {
  // The blast and sound happen once, on destruction. Later frames run only in ENEMY_WRECK_FALLING.
  if (e.state == ENEMY_DESTROYED) {
    SpawnSmallExplosion(e.x, e.y, true);
    PlaySoundEffect(SE_ENEMY_DEATH1);
    StartWalkerWreckFall(e);
    return;
  }
  if (e.state != ENEMY_WRECK_FALLING) return;
  FallEnemyWreck(e, 1, 1, -1);
  // The wreck is freed on the first frame it is not airborne.
  if (e.airborne == 0) {
    SpawnSmallExplosion(e.x, e.y, true);
    e.state = ENEMY_FREE;
    return;
  }
  // StrideDecisionDue is held at 0 throughout the fall.
  StrideDecisionDue(e) = 0;
  if (e.frameCount % 8 == 0) {
    const int16_t angle = RandomAngle();
    // GameRandom() % 17 - 8 spreads the fireballs over -8..8 px, assuming a non-negative draw. A
    // draw of 3 gives -5.
    const int32_t jitterY = GameRandom() % 17 - 8;
    const int32_t jitterX = GameRandom() % 17 - 8;
    SpawnEffectWithWindFlag(EFFECT_FIREBALL_MEDIUM, e.x + jitterX, e.y + jitterY, angle, 0, 0.0, 1, 1);
  }
}

// The default branch covers the destroyed and falling states. TallWalkerDeath ignores any other
// state.
void RunTallWalker(Enemy& e, bool beams) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTallWalker(e, beams);
      break;
    case ENEMY_ACTIVE:
      TallWalkerStep(e);
      break;
    default:
      TallWalkerDeath(e);
      break;
  }
}

// ---- types 5 and 6: ceiling turrets -------------------------------------------------------------

constexpr int16_t kTurretStage = 40;

void SetUpTurret(Enemy& e, bool large) {
  if (large) {
    // Large turret: 640 hit points and two circles. Small turret: 128 and one circle. Both use -1
    // for contact width and push factor, so the reset values stay.
    SetUpBody(e, {640, {{34, 0, 0}, {13, 35, 0}}, 8, 16, 16, -1, -1, -1, 48});
  } else {
    SetUpBody(e, {128, {{26, 0, 0}}, 8, 16, 16, -1, -1, -1, 32});
  }
  // Kept until first seen.
  e.despawnMargin = -1;
  e.bodyAngle = 256;  // the gun points down
  // On stage 40, turrets shift 16 px right and 16 px up, and the gun starts at angle 384 instead
  // of 256.
  if (StageNumber == kTurretStage) {
    e.x += 16;
    e.y -= 16;
    e.bodyAngle = 384;
  } else {
    // Elsewhere, the body rises 13 px (large) or 15 px (small).
    e.y -= large ? 13 : 15;
  }
  if (large) {
    // The large gun is part type 7 at 26 px. The small gun is type 6 at 16 px. Both start at the
    // body angle.
    AddBack(e, 0, 7, 26, 0, e.bodyAngle, nullptr, 0);
  } else {
    AddBack(e, 0, 6, 16, 0, e.bodyAngle, nullptr, 0);
  }
}

void TurretStep(Enemy& e) {
  // The vision cone has half-angle 256 around the gun's angle.
  LookForPlayer(e, 256, e.bodyAngle);
  // The first time the turret is on screen, the despawn margin becomes 8 × viewMargin. That is 256
  // for the small turret and 384 for the large one.
  if (e.despawnMargin < 0 && IsOnScreen(e, e.viewMargin)) e.despawnMargin = 8 * e.viewMargin;
}

void RunTurret(Enemy& e, bool large) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTurret(e, large);
      break;
    case ENEMY_ACTIVE:
      TurretStep(e);
      break;
    case ENEMY_DESTROYED:
      WreckTurret(e, TurretWreck{large, 1});
      break;
    default:
      break;
  }
}

// ---- types 7, 9 and 10: flyers ----------------------------------------------------------------------

constexpr double kArea4FlyerCruise = 3.2;
// Hover goal is this far above the aim point.
constexpr double kArea4FlyerHoverHeight = 160;
// Hover frames before a flyer breaks away on its own.
constexpr int32_t kArea4FlyerPatience = 480;
// A flyer that stops with frameCount at or past this leaves instead of hovering.
constexpr int32_t kLifetime = 1600;
constexpr double kFleeSpeed = 5.6;
// The lowest line a flyer hovers down to.
constexpr double kFlightFloor = 576;
// Sub-states 99 and 100 fall to the default branch of the phase switches, where LeaveAndFlee runs.
constexpr int16_t kLeaving = 99;
constexpr int16_t kFleeing = 100;
// Front-list slot of the armed flyers' gun or blade. Its trigger gates turning.
constexpr int kFlyerGunSlot = 3;

// The heading turns at most 4 per call.
void HeadFor(Enemy& e, double angle) { e.spawnAngle = TurnAngleTowards(angle, e.spawnAngle, 4); }

double AngleFrom(const Enemy& e, double x, double y) { return GetAngleTo(e.x, e.y, x, y); }

// Faster the more the heading must still turn toward its goal.
double TurnSpeed(double goal, double heading, double factor, double base) {
  // With factor 0.004 and base 2.4, a difference of 0 gives 512 × 0.004 + 2.4 = 4.448, and a
  // difference of 512 gives 2.4.
  return std::fabs(512 - std::fabs(GetAngleDifference(goal, heading))) * factor + base;
}

// Hovering or breaking away, a flyer at the lowest line that heads down
// stops, then turns straight up.
void ApproachFlightSpeed(Enemy& e, double target, double step, bool flightLine) {
  // The floor check applies only to rules with flightLine. It fires when the box bottom is at or
  // below 576 and the heading lies in 0..512, the half that holds 256, the downward angle.
  const bool atFloor = flightLine && e.y >= kFlightFloor - e.boxDown && e.spawnAngle <= 512;
  e.speed = ApproachDouble(e.speed, step, atFloor ? 0.0 : target);
  // Once stopped at the floor line, the heading is set to 768, the reverse of the downward 256.
  if (atFloor && e.speed == 0) e.spawnAngle = 768;
}

// The hover (sub-state 1) shared by the three flyers: toward the goal while
// alerted, breaking away at once when the mech aims at it, on its own after
// 480 frames.
struct HoverRule {
  // Multiplier and base for TurnSpeed. flightLine turns the floor stop on.
  double factor, base;
  bool flightLine;
};

void Hover(Enemy& e, double goal, const HoverRule& rule) {
  if (e.awareness == kAwarenessAlerted) {
    HeadFor(e, goal);
    // Setting the counter to 480 makes the increment below pass 480, so the flyer breaks away in
    // the same frame.
    if (IsMechAimingAt(e)) FlierPhaseFrames(e) = kArea4FlyerPatience;
  }
  ++FlierPhaseFrames(e);
  // Every 60 frames the speed multiplier in point0Y is set back to 1.
  if (FlierPhaseFrames(e) % 60 == 0) {
    GameRandom();  // drawn and not used: the speed factor stays 1
    e.point0Y = 1;
  }
  ApproachFlightSpeed(e, TurnSpeed(goal, e.spawnAngle, rule.factor, rule.base) * e.point0Y, 0.1,
                      rule.flightLine);
  if (FlierPhaseFrames(e) > kArea4FlyerPatience) {
    e.subState = 2;
    FlierPhaseFrames(e) = 0;
    // A heading in 256..767 gives 512, any other gives 0. The flyer breaks away level, toward the
    // side it already heads.
    e.secondaryAngle = e.spawnAngle >= 256 && e.spawnAngle < 768 ? 512 : 0;
  }
}

// Sub-state 2: away along secondaryAngle; true once it has flown 32 frames.
bool BreakAway(Enemy& e, const HoverRule& rule) {
  // Hover zeroed the counter, so this returns true first on the 33rd call.
  HeadFor(e, e.secondaryAngle);
  ApproachFlightSpeed(e, TurnSpeed(e.secondaryAngle, e.spawnAngle, rule.factor, rule.base), 0.1,
                      rule.flightLine);
  ++FlierPhaseFrames(e);
  return FlierPhaseFrames(e) > 32;
}

// Sub-state 0 of the armed flyers: it stops near its goal, then hovers, or
// after 1600 frames leaves.
void SettleToHover(Enemy& e, double goal) {
  // Nothing happens until the speed has fallen to exactly 0.
  if (e.speed == 0) {
    e.subState = e.frameCount < kLifetime ? 1 : kLeaving;
    e.point0Y = 1;
    // The hover starts already facing its goal, with multiplier 1.
    e.spawnAngle = goal;
  }
}

void LeaveAndFlee(Enemy& e) {
  if (e.subState == kLeaving) {
    // The despawn margin shrinks from twice the view margin to the view margin itself.
    e.despawnMargin = e.viewMargin;
    // Adding 512 points straight away from the aim point.
    e.spawnAngle = WrapAngle(AngleFrom(e, PlayerAimX(), PlayerAimY()) + 512);
    e.subState = kFleeing;
  } else if (e.subState == kFleeing) {
    // Accelerates by 0.05 per frame up to 5.6. The alert timer is held at 0 throughout.
    e.speed = ApproachDouble(e.speed, 0.05, kFleeSpeed);
    e.alertTimer = 0;
  }
}

constexpr HoverRule kArmFlyerHover = {0.004, 2.4, true};
constexpr HoverRule kGunshipHover = {0.005, 2.5, true};
// The dodger's rule has no flightLine, so it never stops at the floor line.
constexpr HoverRule kDodgerHover = {0.004, 2.4, false};

void ArmFlyerPhases(Enemy& e, const FlyerFrame&) {
  // The goal sits point0X (±60) beside the aim point and 160 above it.
  const double hoverX = PlayerAimX() + e.point0X;
  const double hoverY = PlayerAimY() - kArea4FlyerHoverHeight;
  const double f = AngleFrom(e, hoverX, hoverY);
  switch (e.subState) {
    case 0:
      // Unalerted, it makes for where it first saw the mech.
      HeadFor(e, e.awareness == kAwarenessAlerted ? f : AngleFrom(e, e.point1X, e.point1Y));
      // Slows by 0.05 per frame. From the cruise speed of 3.2 that takes 64 frames, after which
      // SettleToHover picks the next phase.
      e.speed = ApproachDouble(e.speed, 0.05, 0);
      SettleToHover(e, f);
      break;
    case 1:
      Hover(e, f, kArmFlyerHover);
      break;
    case 2:
      if (BreakAway(e, kArmFlyerHover)) {
        e.subState = 0;
        // After each break-away, the goal swaps to the mech's other side.
        e.point0X = -e.point0X;
      }
      break;
    default:
      LeaveAndFlee(e);
      break;
  }
}

// Sets a flyer up: state, margins, hit points, circles, box, speed, and the
// heading toward the mech. Types 7 and 10 enter from outside the view.
void SetUpFlyer(Enemy& e, int32_t hp, const Circle* circles, int count, double viewMargin,
                bool fromOutside) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = viewMargin;
  e.despawnMargin = 2 * viewMargin;
  if (fromOutside) {
    const double viewLeft = -CameraX;
    // When StageScratch[0] is below x, the flyer is put at least viewMargin left of the view's
    // left edge, -CameraX. Otherwise it is put at least viewMargin past the right edge. With a
    // left edge of 1000 and margin 48, an x of 1100 becomes 952.
    if (StageScratch[0] < e.x) {
      e.x = std::fmin(e.x, viewLeft - viewMargin);
    } else {
      e.x = std::fmax(e.x, viewLeft + kViewWidth + viewMargin);
    }
  }
  SetEnemyHitPoints(e, hp, 1);
  for (int16_t i = 0; i < count; ++i) {
    SetEnemyHitCircle(e, i, circles[i].radius, circles[i].x, circles[i].y);
  }
  // A fixed 16-px box with probe -1 for every flyer. It starts at cruise speed, airborne, heading
  // at the aim point.
  SetEnemyBodyBox(e, 16, 16, 16, -1);
  e.frame = 0;
  e.speed = kArea4FlyerCruise;
  e.airborne = 1;
  SetEnemyPushDirTowardPlayer(e);
  e.spawnAngle = AngleFrom(e, PlayerAimX(), PlayerAimY());
}

// Shared by types 7 and 10.
constexpr Circle kArmFlyerCircles[3] = {{22, 8, -12}, {10, 5, 19}, {10, 9, 37}};

// The three-segment arms of the flyers: list A and B slots 0-2.
void AddDanglingArms(Enemy& e, int16_t type) {
  AddBack(e, 0, type, 0, 4, 256, nullptr, 0);
  AddBack(e, 1, type, 15, 0, 256, GetBackPart(e, 0), 1);
  AddBack(e, 2, type, 18, 0, 256, GetBackPart(e, 1), 2);
  // The exhaust is part type 11 with parameter 4 in both flyers.
  AddBack(e, 3, 11, 16, -16, 256, nullptr, 4);  // exhaust
  AddFront(e, 0, type, 0, 4, 256, nullptr, 0);
  AddFront(e, 1, type, 15, 0, 256, GetFrontPart(e, 0), 1);
  AddFront(e, 2, type, 18, 0, 256, GetFrontPart(e, 1), 2);
}

void TurnArmedFlyer(Enemy& e) {
  // A dormant flyer keeps its facing.
  if (e.dormant != 0) return;
  // The flyer turns only while the part in kFlyerGunSlot has a trigger of 0.
  UpdateEnemyTurn4(e, GetPartTrigger(GetFrontPart(e, kFlyerGunSlot)) == 0 ? 1 : 0, 0, 3);
}

// ---- type 9: the dodger ------------------------------------------------------------------------------

constexpr double kDodgeTop = 9.6;
// Once the dodge speed reaches 8, phase 2 begins to slow it.
constexpr double kDodgeFull = 8;
// Radius used for circle 0 while searching for shots.
constexpr int16_t kThreatRadius = 240;

void SetDodgerCircles(Enemy& e, int16_t first, int16_t second) {
  SetEnemyHitCircle(e, 0, first, -7, -5);
  SetEnemyHitCircle(e, 1, second, 12, 0);
}

// A shot whose line or rings would pass within 240 px of the dodger.
bool IsThreat(Enemy& e, int16_t slot) {
  // A beam is swept from its end to its origin, tested with its first ring radius.
  if (Shots.beam[slot] == 1) {
    double endX = Shots.beamEndX[slot];
    double endY = Shots.beamEndY[slot];
    return SweepTestEnemyAndParts(endX, endY, Shots.x[slot], Shots.y[slot],
                                  Shots.ringRadius[slot][0], e) != kNoHit;
  }
  // Other shots count only when they can hit enemies. Their rings are tested one by one until a
  // zero radius or kShotRings.
  if (Shots.hitsEnemies[slot] == 0) return false;
  for (int ring = 0; ring < kShotRings && Shots.ringRadius[slot][ring] != 0; ++ring) {
    const double along = Shots.ringDistance[slot][ring];
    const double side = Shots.ringSide[slot][ring];
    // Each ring centre is its along and side offset, rotated by the shot's draw angle.
    const double cx = GetRotatedX(Shots.x[slot], along, side, Shots.drawAngle[slot]);
    const double cy = GetRotatedY(Shots.y[slot], along, side, Shots.drawAngle[slot]);
    double hitX = 0, hitY = 0;
    int16_t hitRadius = 0, partIndex = -1;
    if (HitTestEnemyAndParts(0, cx, cy, Shots.ringRadius[slot][ring], e, partIndex, 0, hitX, hitY,
                             hitRadius, 0) != kNoHit) {
      return true;
    }
  }
  return false;
}

// Looks for the first shot coming at it; dodges square to its flight.
void LookForThreat(Enemy& e) {
  // Circle 0 grows to 240 and circle 1 is switched off, so the tests measure nearness. Dodge
  // restores 9 and 10 after every call.
  SetEnemyHitCircle(e, 0, kThreatRadius, 0, 0);
  SetEnemyHitCircle(e, 1, 0, 12, 0);
  for (int16_t slot = 0; slot < kShotPoolSize; ++slot) {
    if (Shots.state[slot] != SHOT_ACTIVE) continue;
    const int16_t toFlyer = GetAngleTo(Shots.x[slot], Shots.y[slot], e.x, e.y);
    const int16_t off = GetAngleDifferenceInt(toFlyer, Shots.moveAngle[slot]);
    // A shot counts when its motion points within 16 of the flyer, or when the mech's aim does.
    const bool headingHere =
        std::abs(off) <= 16 || std::abs(GetAngleDifferenceInt(toFlyer, PlayerAimAngle)) <= 16;
    if (!headingHere || !IsThreat(e, slot)) continue;
    DodgePhase(e) = 1;
    DodgeAngle(e) =
        WrapAngleInt(static_cast<int16_t>(Shots.moveAngle[slot] + (off < 0 ? -256 : 256)));
    // Only the first threat found is dodged.
    break;
  }
}

void Dodge(Enemy& e) {
  switch (DodgePhase(e)) {
    // Own flight stops while the dodge speed climbs by 1.6 per frame. It reaches 8 on the fifth
    // frame.
    case 1:
      e.speed = 0;
      e.spawnAngle = DodgeAngle(e);
      e.point1X = ApproachDouble(e.point1X, 1.6, kDodgeTop);
      if (e.point1X >= kDodgeFull) DodgePhase(e) = 2;
      break;
    case 2:
      // Slowing by 0.8 from 8 takes 10 frames, after which the search resumes.
      e.point1X = ApproachDouble(e.point1X, 0.8, 0);
      if (e.point1X == 0) DodgePhase(e) = 0;
      break;
    default:
      LookForThreat(e);
      break;
  }
  SetDodgerCircles(e, 9, 10);
}

void DodgerPhases(Enemy& e, const FlyerFrame&) {
  const double hoverX = PlayerAimX() + e.point0X;
  const double hoverY = PlayerAimY() - kArea4FlyerHoverHeight;
  // Dodge runs before the phases, so the circles are back to normal before movement.
  Dodge(e);
  const double f = AngleFrom(e, hoverX, hoverY);
  switch (e.subState) {
    case 0:
      // FlierSeenOnScreen latches once the flyer is inside the view with no margin.
      if (IsOnScreen(e, 0)) FlierSeenOnScreen(e) = 1;
      if (FlierSeenOnScreen(e) == 0) {
        // Before being seen, it heads for a point FlyerApproachHeight from the aim point. It
        // speeds toward point0Y, which is 5–7 from set-up.
        HeadFor(e, AngleFrom(e, PlayerAimX() + e.point0X, PlayerAimY() + FlyerApproachHeight(e)));
        e.speed = ApproachDouble(e.speed, 0.05, e.point0Y);
      } else {
        HeadFor(e, f);
        e.speed = ApproachDouble(e.speed, 0.05, 0);
      }
      if (e.speed == 0) {
        e.subState = 1;
        e.point0Y = 1;
        e.spawnAngle = f;
      }
      break;
    case 1:
      Hover(e, f, kDodgerHover);
      break;
    case 2:
      if (BreakAway(e, kDodgerHover)) {
        e.subState = 0;
        e.point0X = -e.point0X;
      }
      break;
    // The dodger has no leaving phase. Other sub-states do nothing.
    default:
      break;
  }
}

// ---- type 10: the bladed gunship ------------------------------------------------------------------------

constexpr int16_t kStrikeBrake = 3;
constexpr int16_t kStrikeWindUp = 4;
constexpr int16_t kStrikeHanging = 10;
// Top dash speed, reached by 0.3 per frame.
constexpr double kStrikeSpeed = 6.4;
// The dash stops this far short of the mech: the blade's reach.
constexpr double kBladeReachShort = 67.68;

void GunshipPhases(Enemy& e, const FlyerFrame&) {
  const double px = PlayerAimX();
  const double py = PlayerAimY();
  // In the wind-up, the goal is 48 px beside the mech on the gunship's side and 56 px above it.
  // Otherwise it is point0X beside the mech and 190 px above.
  const double d = e.subState == kStrikeWindUp
                       ? AngleFrom(e, px + (px < e.x ? 48 : -48), py - 56)
                       : AngleFrom(e, px + e.point0X, py - 190);
  switch (e.subState) {
    case 0:
      HeadFor(e, d);
      e.speed = ApproachDouble(e.speed, 0.05, 0);
      SettleToHover(e, d);
      break;
    case 1:
      Hover(e, d, kGunshipHover);
      break;
    case 2:
      // The break-away ends only above the floor line and while PlayerDeathCounter is 0. Otherwise
      // it stays in sub-state 2.
      if (BreakAway(e, kGunshipHover) && e.y <= kFlightFloor - e.boxDown &&
          PlayerDeathCounter == 0) {
        e.subState = 0;
        e.point0X = -e.point0X;
      }
      break;
    case kStrikeBrake:
      e.speed = ApproachDouble(e.speed, 0.1, 0);
      if (e.speed == 0) {
        e.subState = kStrikeWindUp;
        FlyerStrikeFrames(e) = 0;
      }
      break;
    case kStrikeWindUp:
      e.speed = 0;
      ++FlyerStrikeFrames(e);
      // The wind-up lasts 16 frames. On the 17th frame the dash is set up.
      if (FlyerStrikeFrames(e) > 16) {
        e.point1X = 0;
        // point1Y is the dash length: the distance to the mech less the blade's reach. At 300 px
        // the dash runs 232.32 px.
        e.point1Y = GetDistance(e.x, e.y, px, py) - kBladeReachShort;
        e.spawnAngle = d;
        e.subState = kStrikeDash;
      }
      break;
    case kStrikeDash:
      e.speed = ApproachDouble(e.speed, 0.3, kStrikeSpeed);
      // Ends once point1X, which starts at 0 here, passes the dash length.
      if (e.point1X > e.point1Y) e.subState = kStrikeStop;
      break;
    case kStrikeStop:
      e.speed = ApproachDouble(e.speed, 0.3, 0);
      if (e.speed == 0) e.subState = 0;
      break;
    // A hanging strike starts over from the wind-up.
    case kStrikeHanging:
      e.subState = kStrikeWindUp;
      FlyerStrikeFrames(e) = 0;
      break;
    default:
      LeaveAndFlee(e);
      break;
  }
  // A strike starts only from sub-states 0–2, on frames where awareFrames is a multiple of the
  // difficulty-scaled 50. The fire cooldown must start, the line to the goal must be clear and the
  // stage must not be cleared.
  if (e.subState <= 2 && e.awareFrames % ScaleByDifficulty(50, 0, IsEveryFifthSlot(&e)) == 0 &&
      TryStartEnemyFireCooldown(e, 50, 0) && !IsLineToPlayerBlocked(d, e.x, e.y) &&
      StageClearFlag == 0) {
    e.subState = kStrikeBrake;
  }
}

// ---- types 14, 16, 17, 18: drifting explosions ---------------------------------------------------------

int16_t ExplosionMargin(int32_t type) {
  // Type 18 takes the default margin of 16.
  switch (type) {
    case 14:
      return 64;
    case 16:
      return 48;
    case 17:
      return 24;
    default:
      return 16;
  }
}

// Depth values carried in frame at spawn.
constexpr int16_t kFarDepth = 1;
constexpr int16_t kNearDepth = 2;
// One picture every 4 frames, so an explosion lasts about 32 frames.
constexpr int16_t kExplosionPictures = 8;

}  // namespace

// ---- the handlers -------------------------------------------------------------------------------------

void UpdateArea4Type00Trooper(Enemy& e) { RunSlidingTrooper(e, false); }

void UpdateArea4Type01Trooper(Enemy& e) { RunSlidingTrooper(e, true); }

// The grenadier's push factor of 0.5 replaces the trooper body's -1, so it is applied. Its legs
// are type 0 and its launcher type 13.
void UpdateArea4Type08Trooper(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      Body body = kTrooperBody;
      body.pushFactor = 0.5;
      SetUpBody(e, body);
      StandAndFace(e);
      AddBack(e, 0, 0, 0, 8, 256, nullptr, 0);
      AddFront(e, 0, 0, 0, 8, 768, nullptr, 0);
      AddFront(e, kLauncherSlot, 13, 3, -20, 0, nullptr, 0);
      break;
    }
    case ENEMY_ACTIVE:
      GrenadierStep(e);
      break;
    case ENEMY_DESTROYED:
      DieInSmallBlast(e);
      break;
    default:
      break;
  }
}

// The default branch covers the destroyed and wreck-falling states.
void UpdateArea4Type02HeavyWalker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpHeavyWalker(e);
      break;
    case ENEMY_ACTIVE:
      HeavyWalkerStep(e);
      break;
    default:
      HeavyWalkerDeath(e);
      break;
  }
}

void UpdateArea4Type03HeavyWalker(Enemy& e) { RunTallWalker(e, false); }

// Type 11 is the tall walker with beam legs and guns.
void UpdateArea4Type11HeavyWalker(Enemy& e) { RunTallWalker(e, true); }

// The armoured walker shares the tall walkers' fall.
void UpdateArea4Type04HeavyWalker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpArmouredWalker(e);
      break;
    case ENEMY_ACTIVE:
      ArmouredWalkerStep(e);
      break;
    default:
      TallWalkerDeath(e);
      break;
  }
}

void UpdateArea4Type05Turret(Enemy& e) { RunTurret(e, false); }

void UpdateArea4Type06Turret(Enemy& e) { RunTurret(e, true); }

void UpdateArea4Type07Flyer(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpFlyer(e, 120, kArmFlyerCircles, 3, 48, true);
      AddDanglingArms(e, 11);
      // Gun part type 11 with parameter 3 in front slot 3, the slot TurnArmedFlyer reads.
      AddFront(e, kFlyerGunSlot, 11, 0, -17, 256, nullptr, 3);
      // It hovers on the side of the mech it came from.
      e.point0X = PlayerAimX() < e.x ? 60 : -60;
      e.point0Y = 1;
      // The mech's position at spawn. Sub-state 0 steers there until the flyer is alerted.
      e.point1X = PlayerAimX();
      e.point1Y = PlayerAimY();
      break;
    case ENEMY_ACTIVE: {
      TurnArmedFlyer(e);
      FlyerMotion motion;
      RunFlyerMotion(e, motion, ArmFlyerPhases);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      // The spin rate is cleared at destruction.
      FlyerSpinRate(e) = 0;
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea4Type09Flyer(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      // The circles stay off for the first frame.
      static constexpr Circle kCircles[2] = {{0, -7, -5}, {0, 12, 0}};
      // 24 hit points and a view margin of 24. The dodger is not moved outside the view.
      SetUpFlyer(e, 24, kCircles, 2, 24, false);
      AddBack(e, 0, 8, 0, 0, 256, nullptr, 0);
      // Even slots hover 60 px right of the mech, odd slots 60 px left.
      e.point0X = e.slot % 2 == 0 ? 60 : -60;
      // Approach speed of 5, 6 or 7.
      e.point0Y = 5 + GameRandom() % 3;
      e.point1X = 0;
      FlierPhaseFrames(e) = 0;
      DodgeAngle(e) = 0;
      DodgePhase(e) = 0;
      break;
    }
    case ENEMY_ACTIVE: {
      // The dodge carries it sideways on top of its flight. Its distance
      // flown is not kept: point1X is its dodge speed.
      FlyerMotion motion;
      motion.countsDistance = 0;
      // The dodge speed in point1X is added to the flight along DodgeAngle.
      const int16_t dodge = WrapAngleInt(static_cast<int16_t>(DodgeAngle(e)));
      motion.extraMoveX = CosTable[dodge] * e.point1X;
      motion.extraMoveY = SinTable[dodge] * e.point1X;
      const double startX = e.x;
      const double startY = e.y;
      const int16_t knock = WrapAngleInt(e.knockbackAngle);
      // The expected move: velocity, knockback along its angle, and the dodge.
      const double moveX = e.vx + CosTable[knock] * e.knockbackSpeed + motion.extraMoveX;
      const double moveY = e.vy + SinTable[knock] * e.knockbackSpeed + motion.extraMoveY;
      RunFlyerMotion(e, motion, DodgerPhases);
      // A bounce sends it back by its move, and ends the dodge.
      if ((moveX != 0 || moveY != 0) && e.x == startX - moveX && e.y == startY - moveY) {
        e.point1X = 0;
        DodgePhase(e) = 0;
      }
      // Four pictures, each shown for 2 frames.
      e.frame = static_cast<int16_t>((e.frameCount / 2) % 4);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea4Type10Gunship(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      SetUpFlyer(e, 240, kArmFlyerCircles, 3, 48, true);
      AddDanglingArms(e, 15);
      AddFront(e, kFlyerGunSlot, 15, -3, 3, 0, nullptr, 4);  // the blade
      // Even slots hover 80 px right of the mech, odd slots 80 px left.
      e.point0X = e.slot % 2 == 0 ? 80 : -80;
      e.point0Y = 1;
      e.point1X = 0;
      e.point1Y = 0;
      FlyerSpinRate(e) = 8;
      e.frame = 0;
      break;
    }
    case ENEMY_ACTIVE: {
      TurnArmedFlyer(e);
      FlyerMotion motion;
      RunFlyerMotion(e, motion, GunshipPhases);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea4Type14MovingExplosion(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = 2;
    // Base speed from a draw of 10–15, halved.
    e.speed = (10 + GameRandom() % 6) / 2;
    e.viewMargin = ExplosionMargin(e.type);
    // Far explosions scroll with divisor 4 and move at half speed.
    if (e.frame == kFarDepth) {
      e.viewDivisor = 4;
      e.speed /= 2;
    } else if (e.frame == kNearDepth) {
      // Near explosions stand still on the near layer. They are freed at once if spawned off
      // screen horizontally.
      e.viewDivisor = NearLayerDivisor;
      e.speed = 0;
      if (IsOffScreenX(e.x, e.viewMargin, e.viewDivisor)) {
        e.state = ENEMY_FREE;
        return;
      }
    }
    e.despawnMargin = 2 * e.viewMargin;
    // frame held the depth and is zeroed only after it was read, so it can count pictures.
    e.frame = 0;
    e.bodyAngle = RandomAngle();
    // The travel direction comes from the truncated spawn angle, while bodyAngle is random.
    const int16_t heading = WrapAngleInt(TruncateAngle(e.spawnAngle));
    e.vx = CosTable[heading] * e.speed;
    e.vy = SinTable[heading] * e.speed;
  }
  // A near explosion freed during set-up stops here.
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  if (e.frameCount % 4 == 0) {
    ++e.frame;
    // The explosion is freed once all 8 pictures are shown.
    if (e.frame >= kExplosionPictures) e.state = ENEMY_FREE;
  }
}

// ---- routing ------------------------------------------------------------------------------------------------

void RegisterArea4Behaviours() {
  RouteStandardEnemy(kArea4, 0, UpdateArea4Type00Trooper);
  RouteStandardEnemy(kArea4, 1, UpdateArea4Type01Trooper);
  RouteStandardEnemy(kArea4, 2, UpdateArea4Type02HeavyWalker);
  RouteStandardEnemy(kArea4, 3, UpdateArea4Type03HeavyWalker);
  RouteStandardEnemy(kArea4, 4, UpdateArea4Type04HeavyWalker);
  RouteStandardEnemy(kArea4, 5, UpdateArea4Type05Turret);
  RouteStandardEnemy(kArea4, 6, UpdateArea4Type06Turret);
  RouteStandardEnemy(kArea4, 7, UpdateArea4Type07Flyer);
  RouteStandardEnemy(kArea4, 8, UpdateArea4Type08Trooper);
  RouteStandardEnemy(kArea4, 9, UpdateArea4Type09Flyer);
  RouteStandardEnemy(kArea4, 10, UpdateArea4Type10Gunship);
  RouteStandardEnemy(kArea4, 11, UpdateArea4Type11HeavyWalker);
  // The four explosion types share one handler, and ExplosionMargin tells them apart by type.
  for (int32_t type : {14, 16, 17, 18}) {
    RouteStandardEnemy(kArea4, type, UpdateArea4Type14MovingExplosion);
  }

  // Parts are routed by the part type numbers used in the set-ups above.
  RouteStandardPart(kArea4, 0, UpdateArea4Type00LegPart);
  RouteStandardPart(kArea4, 1, UpdateArea4Type01MultiGunPart);
  RouteStandardPart(kArea4, 2, UpdateArea4Type02LegSegmentPart);
  RouteStandardPart(kArea4, 3, UpdateArea4Type03TwinGunPart);
  RouteStandardPart(kArea4, 4, UpdateArea4Type04LegPart);
  RouteStandardPart(kArea4, 5, UpdateArea4Type05LauncherPart);
  RouteStandardPart(kArea4, 6, UpdateArea4Type06GunPart);
  RouteStandardPart(kArea4, 7, UpdateArea4Type07GunPart);
  RouteStandardPart(kArea4, 8, UpdateArea4Type08GunPart);
  RouteStandardPart(kArea4, 9, UpdateArea4Type09MeleeArmPart);
  RouteStandardPart(kArea4, 11, UpdateArea4Type11GunPart);
  RouteStandardPart(kArea4, 12, UpdateArea4Type12LegPart);
  RouteStandardPart(kArea4, 13, UpdateArea4Type13GunPart);
  RouteStandardPart(kArea4, 14, UpdateArea4Type14LegPart);
  RouteStandardPart(kArea4, 15, UpdateArea4Type15BladeArmPart);
  RouteStandardPart(kArea4, 16, UpdateArea4Type16ArmouredLegPart);
  RouteStandardPart(kArea4, 17, UpdateArea4Type17LegPart);
  RouteStandardPart(kArea4, 18, UpdateArea4Type18BeamCannonPart);
  // The glow and the flames are the ones every AREA shares.
  RouteStandardPart(kArea4, 21, UpdateArea1Type21GlowPart);
  RouteStandardPart(kArea4, 22, UpdateType22JetPart);
  RouteStandardPart(kArea4, 23, UpdateType23ThrusterPart);
}
