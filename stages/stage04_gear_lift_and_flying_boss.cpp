// Stage 4: gear lift, lift riders and the flying boss.
#include "stages/stage04_gear_lift_and_flying_boss.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flyer_motion.h"
#include "stages/kit/enemy_generator.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

// ---- the lift ----------------------------------------------------------------

constexpr double kLiftRiseSpeed = 0.8;
// Half sizes of the solid deck: 384 px wide and 64 px high in all.
constexpr int16_t kLiftHalfWidth = 192;
constexpr int16_t kLiftHalfHeight = 32;
// A broken lift drops this far before it brakes.
constexpr double kPlungeDepth = 128.0;
// Braking takes the plunge speed down by this each frame; from 4.8 (or 6.4) the lift stands still
// after two frames.
constexpr double kBrakeStep = 3.2;
// Pixels per frame that the camera's lower bound moves towards its target.
constexpr int32_t kCameraEase = 15;

// ---- the boss ----------------------------------------------------------------

constexpr int32_t kFlyingBossHp = 4100;
// The boss's speed at set-up and the speed it returns to in the chase while not braking.
constexpr double kBossCruise = 3.2;
// The turn-backs of the patrol while the lift still climbs: up and away.
constexpr int16_t kUpRight = 896;
// The chase counts headings strictly between 256 and 768 as leftward, so kUpLeft (640) lies in
// that half and kUpRight (896) outside it.
constexpr int16_t kUpLeft = 640;
constexpr double kPatrolSlack = 24.0;
constexpr double kGoalAbove = 200.0;
constexpr double kGoalBeside = 64.0;
constexpr double kChaseTurn = 4.0;
// Once the chase has run longer than this, the boss brakes to a stop and starts a missile phase.
constexpr int32_t kChaseFrames = 480;
// On this frame of a missile phase the boss goes back to the chase.
constexpr int32_t kMissilePhaseEnd = 80;
// During a missile phase the speed eases by 0.02 a frame towards this climb speed.
constexpr double kClimbSpeed = 0.8;
constexpr int16_t kHomingMissile = 0;
constexpr double kBossWreckGravity = 0.24f;
constexpr int16_t kFlyingBossWreckShake = 16;
// Part types and list slots of the boss.
constexpr int16_t kJetType = 24;
constexpr int16_t kWingType = 25;
constexpr int16_t kBossHatchType = 26;
constexpr int16_t kBossGunType = 27;
constexpr int16_t kWingSlot = 2;
// Slot 2 of the back list is the wing and slot 2 of the front list is the left gun, so the two
// constants share a value without clashing.
constexpr int16_t kLeftGunSlot = 2;

// The three missile pairs of a missile phase: the frame of the phase, then
// the left and right hatch's offset on the body and launch angle.
struct MissileLaunch {
  int32_t frame;
  int16_t dx, dy, angle;
};
// Only the first entry's frame is checked, so each pair fires together on frames 32, 48 and 64:
// six missiles per phase.
constexpr MissileLaunch kMissileLaunches[3][2] = {
    {{32, -41, -11, 576}, {32, 41, -11, 960}},
    {{48, -37, -24, 640}, {48, 37, -24, 896}},
    {{64, -25, -34, 704}, {64, 25, -34, 832}},
};

// ---- the gun ------------------------------------------------------------------

constexpr int16_t kGunInterval = 34;
// A gun may start a burst only once its warm-up count is past this.
constexpr int32_t kGunReadyAfter = 120;
// The aim must be within this many angle units of the wanted angle to start a burst.
constexpr double kGunOnTarget = 64.0;
constexpr double kGunTurn = 4.8;
// Frames 1-16 of a shot: the bullet leaves on frame 8 and the gun is idle again after frame 16.
constexpr int32_t kShotFrame = 8;
constexpr int32_t kBurstFrameEnd = 16;
// Three shots, then one start skipped.
constexpr int32_t kGunBurstShots = 3;
// Bullets start this far out along the gun's aim.
constexpr double kMuzzle = 35.0;

// The enemies of the set, by spawn code: band 1, stage type 29.
constexpr int32_t kTrooperCode = SpawnCode(1, 29);

// ---- lift phases -------------------------------------------------------------------

void StartLift(Enemy& lift) {
  // The mech must stand less than 176 px (192 less 16) from the deck's centre horizontally for the
  // lift to start.
  if (std::fabs(PlayerX - lift.x) >= lift.boxHalfWidth - kBoardingInset) return;
  LiftPhase(lift) = GEAR_LIFT_MOVING;
  StartScreenShake(kLiftShake);
  PlaySoundEffect(SE_STAGE_0);
}

void MoveLiftToTop(Enemy& lift) {
  // The start sound plays first; only after it ends is the looping gear sound switched on, and
  // this is checked on every frame of the climb.
  if (!IsSoundEffectPlaying(SE_STAGE_0)) SetSoundEffectLoop(SE_STAGE_1, true);
  lift.y += lift.vy;
  // The rise speed is negative, so the lift climbs until its y reaches or passes the stop kept in
  // `point0X`.
  if (lift.point0X < lift.y) return;
  lift.vy = 0;
  lift.y = kStage04LiftTopY;
  StartScreenShake(kLiftShake);
  LiftPhase(lift) = GEAR_LIFT_AT_STOP;
  // Tells the boss that the lift no longer climbs.
  StageEventFlags[0] = 0;
  // `point0X` is free from here and counts the fall distance if the lift later breaks.
  lift.point0X = 0;
  SetSoundEffectLoop(SE_STAGE_1, false);
  PlaySoundEffect(SE_STAGE_2);
}

void PlungeLift(Enemy& lift) {
  lift.y += lift.vy;
  const double top = GetDifficulty() >= 2 ? kPlungeSpeedHard : kPlungeSpeed;
  lift.vy = ApproachDouble(lift.vy, kPlungeStep, top);
  // Counts the distance fallen; from rest on normal difficulty vy reaches 4.8 after 20 frames with
  // about 50 px counted, so the 128 px are passed some 17 frames later.
  lift.point0X += lift.vy;
  ThrowGearLiftSparks(lift);
  if (lift.point0X > kPlungeDepth) LiftPhase(lift) = GEAR_LIFT_BRAKING;
}

void BrakeLift(Enemy& lift) {
  lift.y += lift.vy;
  lift.vy = ApproachDouble(lift.vy, kBrakeStep, 0.0);
  ThrowGearLiftSparks(lift);
  if (lift.vy == 0) {
    PlaySoundEffect(SE_WALL_COLLAPSE1);
    LiftPhase(lift) = GEAR_LIFT_AT_REST;
  }
}

// A wreck has crashed onto the deck. A lift still waiting or climbing holds
// its stop in `point0X` and may have its gears running: the fall is counted
// from here and the gears fall silent, so it plunges as one broken at the top.
void BreakLift(Enemy& lift) {
  if (LiftPhase(lift) == GEAR_LIFT_WAITING || LiftPhase(lift) == GEAR_LIFT_MOVING) {
    lift.point0X = 0;
    SetSoundEffectLoop(SE_STAGE_1, false);
  }
  LiftPhase(lift) = GEAR_LIFT_FALLING;
}

// ---- boss helpers ----------------------------------------------------------------

void SetHatchTriggers(Enemy& boss, int16_t value) {
  // Front slots 0 and 1 are the two hatches.
  for (int16_t slot = 0; slot < 2; ++slot) {
    if (EnemyPart* hatch = GetFrontPart(boss, slot)) hatch->trigger = value;
  }
}

// The wing with its two jets behind the body; in front the two hatches and
// the two guns, pointing down.
constexpr PartTreeRow kBossParts[] = {
    {PartList::kBack, kWingSlot, kWingType, 0, 0, 0, -1, 0},
    {PartList::kBack, 0, kJetType, -107, 5, 0, kWingSlot, 0},
    {PartList::kBack, 1, kJetType, 107, 5, 0, kWingSlot, 0},
    {PartList::kFront, 0, kBossHatchType, -11, -40, 0, -1, 0},
    {PartList::kFront, 1, kBossHatchType, 11, -40, 0, -1, 1},
    {PartList::kFront, 2, kBossGunType, -35, 19, kAngleDown, -1, 0},
    {PartList::kFront, 3, kBossGunType, 35, 19, kAngleDown, -1, 0},
};

void SetUpBoss(Enemy& e, const FlyingBossCourse& course) {
  e.state = ENEMY_ACTIVE;
  // 4100 hit points.
  SetEnemyHitPoints(e, kFlyingBossHp, 1);
  SetEnemyHitCircle(e, 0, 48, 0, 0);
  SetEnemyBodyBox(e, 116, 48, 48, -1);
  e.frame = 0;
  e.viewMargin = 160;
  e.despawnMargin = 320;
  e.speed = kBossCruise;
  e.airborne = 1;
  if (!BuildPartTree(e, kBossParts)) return;  // the part pool is full
  // The boss starts heading down for its entry descent.
  e.spawnAngle = kAngleDown;
  if (course.shiftRightOnSetUp) e.x += 16;
  // `point0X` keeps the home x that the patrol and the choice of the mech's side use.
  e.point0X = e.x;
  SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, &e, nullptr, 0, 0);
}

// The chase: the boss keeps near its patrol stretch, brakes and turns back
// at its ends, and in between heads for a point above and beside the mech.
void ChaseOverPlayer(Enemy& e, const FlyingBossCourse& course) {
  BossPhaseFrames(e) += 1;
  bool braking = false;
  // With the default course the patrol stretch is the home x plus or minus 24 px.
  const double left = course.patrolAroundHome ? e.point0X - kPatrolSlack : course.patrolLeftX;
  const double right = course.patrolAroundHome ? e.point0X + kPatrolSlack : course.patrolRightX;
  const double heading = e.spawnAngle;
  const bool liftClimbing = StageEventFlags[0] != 0;
  const double playerX = GetPlayerHitCircleX(0);
  const double playerY = GetPlayerHitCircleY(0);
  // Past the left end while heading left: brake by 0.1 a frame (32 frames from 3.2) and only at a
  // standstill turn right, or up and right while the lift still climbs.
  if (e.x < left && heading > 256 && heading < 768) {
    braking = true;
    e.speed = ApproachDouble(e.speed, 0.1, 0.0);
    if (e.speed == 0) e.spawnAngle = liftClimbing ? kUpRight : kAngleRight;
  } else if (e.x > right && (heading < 256 || heading > 768)) {
    braking = true;
    e.speed = ApproachDouble(e.speed, 0.1, 0.0);
    if (e.speed == 0) e.spawnAngle = liftClimbing ? kUpLeft : kAngleLeft;
  } else {
    // On the home side of the mech.
    const double goalX = playerX < e.point0X ? playerX + kGoalBeside : playerX - kGoalBeside;
    // 200 px above the mech, but never lower on screen than `lowestGoalY`; the default 1e9 sets no
    // limit.
    const double goalY = std::min(playerY - kGoalAbove, course.lowestGoalY);
    // The heading turns at most 4 angle units a frame towards the goal.
    e.spawnAngle = TurnAngleTowards(GetAngleTo(e.x, e.y, goalX, goalY), e.spawnAngle, kChaseTurn);
  }
  // Never down onto the mech.
  if (playerY - course.descentBrakeHeight < e.y && e.vy > 0) {
    e.speed = ApproachDouble(e.speed, 0.2, 0.0);
    braking = true;
  }
  // After 480 frames the boss brakes by 0.05 a frame (64 frames from 3.2), then faces up and
  // starts a missile phase with the counter reset.
  if (BossPhaseFrames(e) > kChaseFrames) {
    e.speed = ApproachDouble(e.speed, 0.05, 0.0);
    if (e.speed == 0) {
      e.spawnAngle = kAngleUp;
      e.subState = 2;
      BossPhaseFrames(e) = 0;
    }
  } else if (!braking) {
    e.speed = ApproachDouble(e.speed, 0.1, kBossCruise);
  }
  // The hatches stay shut during the chase.
  SetHatchTriggers(e, 0);
}

void LaunchMissiles(Enemy& e) {
  BossPhaseFrames(e) += 1;
  e.speed = ApproachDouble(e.speed, 0.02, kClimbSpeed);
  SetHatchTriggers(e, 1);
  // Launch points are offsets from the drawn body position, rotated by the body angle.
  const double visualY = GetEnemyVisualY(e);
  for (const auto& pair : kMissileLaunches) {
    // The counter is raised first, so the first frame of the phase is 1.
    if (pair[0].frame != BossPhaseFrames(e)) continue;
    for (const MissileLaunch& launch : pair) {
      SpawnEnemyMissile(kHomingMissile, GetRotatedX(e.x, launch.dx, launch.dy, e.bodyAngle),
                        GetRotatedY(visualY, launch.dx, launch.dy, e.bodyAngle), launch.angle,
                        e.slot);
    }
  }
  // Resetting the counter here gives the next chase its full 480 frames.
  if (BossPhaseFrames(e) == kMissilePhaseEnd) {
    BossPhaseFrames(e) = 0;
    e.subState = 1;
  }
}

// False while the boss sleeps (dormant): it neither moves nor shows a gauge.
bool FlyBoss(Enemy& e, const FlyingBossCourse& course) {
  FlyerFrame frame;
  if (!FlyBossAlongHeading(e, frame)) return false;

  switch (e.subState) {
    case 0:  // the entry descent
      // The entry descent brakes from 3.2 by 0.1 a frame, 32 frames, then the boss faces up and
      // starts chasing.
      e.speed = ApproachDouble(e.speed, 0.1, 0.0);
      if (e.speed == 0) {
        e.subState = 1;
        e.spawnAngle = kAngleUp;
      }
      break;
    case 1:
      ChaseOverPlayer(e, course);
      break;
    case 2:
      LaunchMissiles(e);
      break;
    default:
      break;
  }

  CollideFlyer(e, frame);
  LeanWithFlight(e);  // the craft leans into its flight
  return true;
}

void FallBossWreck(Enemy& e, const FlyingBossCourse& course) {
  e.y += e.vy;
  e.vy += kBossWreckGravity;
  // The default course (-1) makes the wreck burst on the lift's deck.
  const bool onDeck = course.wreckBurstY < 0;
  const double burstY = onDeck ? LiftLevel : course.wreckBurstY;
  if (burstY <= e.y) {
    SpawnMediumExplosionB(e.x, e.y, true);
    e.state = ENEMY_WRECK;
    e.frame = -1;
    // The lift sees this crash level on its next update and breaks.
    if (onDeck) LiftLevel = kLiftCrashLevel;
    StartScreenShake(kFlyingBossWreckShake);
  } else if (e.frameCount % 4 == 0) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, e.x, e.y, drawAngle, 0, 0.0, 0, 1.0);
  }
}

// ---- gun helpers --------------------------------------------------------------------

// The angle from the gun to the mech, kept within the gun's arc under the body.
double WantedGunAngle(const EnemyPart& part) {
  const double from = GetAngleTo(part.x, GetPartVisualY(part), GetPlayerHitCircleX(0),
                                 GetPlayerHitCircleY(0));
  // Front slot 2 is the left gun: it is kept to the arc 256-448, the right gun to 64-256, both
  // taken with the body's angle.
  const bool leftGun = part.listSlot == kLeftGunSlot;
  return ClampAngleToArc(from, leftGun ? 256 : 64, leftGun ? 448 : 256, part.owner->bodyAngle);
}

bool MayStartBurst(EnemyPart& part, double wanted) {
  const Enemy& owner = *part.owner;
  // Bursts start only during the chase and after more than 120 frames of warm-up.
  if (owner.subState != 1 || GunWarmUpFrames(part) <= kGunReadyAfter) return false;
  const int32_t period = ScaleByDifficulty(kGunInterval, 0, IsOwnerEveryFifthSlot(part));
  if (part.fireTimer % period != 0) return false;
  if (std::fabs(GetAngleDifference(part.aimAngle, wanted)) >= kGunOnTarget) return false;
  // The cooldown is tried first, so it is started even when a shot is still running and the burst
  // is refused.
  return TryStartPartFireCooldown(part, kGunInterval, 0) && GunShotFrame(part) == 0;
}

void FireGun(EnemyPart& part) {
  const double visualY = GetPartVisualY(part);
  SpawnEnemyBullet(GetRotatedX(part.x, kMuzzle, 0, part.aimAngle),
                   GetRotatedY(visualY, kMuzzle, 0, part.aimAngle), 1.4, part.aimAngle,
                   BULLET_PLAIN, part.owner->slot, 16, 0, 0, 1, 0);
  // Each bullet sets the gun's recoil.
  part.recoil = kGunRecoil;
}

}  // namespace

// ---- shared lift routines -------------------------------------------------------------

void SetUpGearLift(Enemy& e, double speed, double stopY) {
  e.frame = 0;
  // A negative speed makes the lift climb.
  e.vy = speed;
  e.viewMargin = 192;
  // A full solid list frees the lift.
  if (!SetUpSolidBlock(e, kLiftHalfWidth, kLiftHalfHeight, kLiftHalfHeight)) return;
  // The stop y is kept in `point0X` until the lift arrives.
  e.point0X = stopY;
  // The shift of 16 px right and up is done before KeepBlockPosition is called.
  e.x += 16;
  e.y -= 16;
  KeepBlockPosition(e);
  e.state = ENEMY_ACTIVE;
}

void ThrowGearLiftSparks(const Enemy& e) {
  if (e.frameCount % 2 != 0) return;
  // Both ends of the deck, 192 px either side of its centre.
  for (const double dx : {-192.0, 192.0}) {
    // Speeds 4 to 6 and angles 704 to 832, drawn at random for each spark.
    const double speed = 4 + GameRandom() % 3;
    const int16_t angle = static_cast<int16_t>(704 + GameRandom() % 129);
    // 32 px above the centre: the top of the deck.
    SpawnEffect(EFFECT_SPARK, e.x + dx, e.y - 32, 0, angle, speed, 1, 1.0);
  }
}

void PullCameraBottomToLift(const Enemy& e) {
  const double aimX = GetPlayerHitCircleX(0);
  // Riding: the lift is waiting, climbing or at its stop, and the mech's first hit circle is
  // within the deck's contact width.
  const bool riding = LiftPhase(e) < GEAR_LIFT_FALLING && aimX >= e.x - e.contactHalfWidth &&
                      aimX <= e.x + e.contactHalfWidth;
  // 32 px below the centre is the bottom of the deck.
  const int32_t target = riding ? TruncateToInt(e.y + 32) : StageBoundBottom;
  CameraBoundBottom = ApproachInt(CameraBoundBottom, kCameraEase, target);
  // Keeps at least 400 px between the camera's top and bottom bounds.
  CameraBoundBottom = std::max(CameraBoundBottom, CameraBoundTop + 400);
}

// ---- handlers ---------------------------------------------------------------------------

void UpdateStage04GearLift(Enemy& e) {
  // The stage-4 lift climbs at 0.8 px a frame to its top stop.
  const auto setUp = [](Enemy& lift) { SetUpGearLift(lift, -kLiftRiseSpeed, kStage04LiftTopY); };
  if (!BeginBlockFrame(e, setUp)) return;
  // The crash level is read before the line below overwrites it, so one crash breaks the lift only
  // once.
  if (LiftLevel <= kLiftCrashLevel) BreakLift(e);
  // The deck's top at the frame start, read by the boss wreck, the generators and the fliers.
  LiftLevel = e.lastSeenY - e.boxUp;
  switch (LiftPhase(e)) {
    case GEAR_LIFT_WAITING:
      StartLift(e);
      break;
    case GEAR_LIFT_MOVING:
      MoveLiftToTop(e);
      break;
    case GEAR_LIFT_FALLING:
      PlungeLift(e);
      break;
    case GEAR_LIFT_BRAKING:
      BrakeLift(e);
      break;
    default:  // at the top or at rest
      break;
  }
  // Publishes the phase; the stage-4 troopers die when it reads falling.
  StageEventFlags[1] = static_cast<int16_t>(LiftPhase(e));
  PullCameraBottomToLift(e);
}

void RunFlyingBoss(Enemy& e, const FlyingBossCourse& course) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e, course);
      // A dormant boss returns before the gauge is updated.
      if (e.dormant == 1) return;
      break;
    case ENEMY_ACTIVE:
      if (!FlyBoss(e, course)) return;
      break;
    case ENEMY_DESTROYED:
      // The kill: a small explosion, a wider despawn margin, and the fall starts from vertical
      // rest.
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_WRECK_FALLING;
      e.despawnMargin = 2 * e.viewMargin;
      e.vy = 0;
      break;
    case ENEMY_WRECK_FALLING:
      FallBossWreck(e, course);
      break;
    case ENEMY_WRECK:
      // A burst wreck is freed on its next frame.
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
  UpdateBossGaugeFromEnemy(e);
}

// The default course: home shifted right, patrol around home, no low limit, descent brake 120 px,
// burst on the deck.
void UpdateStage04Boss(Enemy& e) { RunFlyingBoss(e, FlyingBossCourse{}); }

void UpdateStage04BossJetPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.blendMode = 1;
    part.blendValue = 255;
    part.viewMargin = 48;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part, part.parent)) return;
  PlacePartOnParent(part);
  // A jet turns with its parent, the wing.
  part.drawAngle = part.parent->drawAngle;
  // The jet flame flips between frames 0 and 1 every second frame.
  if (part.frameCount % 2 == 0) part.frame = part.frame == 0 ? 1 : 0;
}

void UpdateStage04BossWingPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 160;
    part.shotTestMode = 2;
    part.damageMode = 0;
    static constexpr HitCircleRow kCircles[] = {{20, -109, -13}, {20, 109, -13}, {13, -77, -19},
                                                {13, 77, -19},   {13, -51, -20}, {13, 51, -20}};
    SetPartHitCircles(part, kCircles);
    part.state = PART_ACTIVE;
  }
  // The wing still runs when destroyed, so it follows the wreck down.
  if ((part.state != PART_ACTIVE && part.state != PART_DESTROYED) || part.owner == nullptr) return;
  // It trails the body, and stays with the wreck to its crash.
  PlacePartOnOwnerLagged(part, 4);
  part.drawAngle = part.owner->bodyAngle;
  // Once the wreck has burst, the wing throws a fireball at each tip and is freed.
  if (part.state == PART_DESTROYED && part.owner->state == ENEMY_WRECK) {
    const int16_t leftAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, part.x - 104, part.y - 14, leftAngle, 0, 0.0, 0, 1.0);
    const int16_t rightAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, part.x + 104, part.y - 14, rightAngle, 0, 0.0, 0, 1.0);
    part.state = PART_FREE;
  }
}

void UpdateStage04BossHatchPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 48;
    part.phase = 0;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  // Open: the left hatch swings down to one side, the right one to the other.
  const int16_t open = part.listSlot == 0 ? kAngleDown : kAngleUp;
  // The hatch angle turns 16 units a frame towards open while triggered, else back to shut (0).
  const int16_t target = part.trigger == 0 ? 0 : open;
  part.phase = TruncateAndWrapAngle(TurnAngleTowards(target, part.phase, 16.0));
  part.drawAngle = WrapAngle(part.owner->bodyAngle + part.phase);
}

void UpdateStage04BossGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 32;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  const double wanted = WantedGunAngle(part);
  IsPartLineOfSightBlocked(part, static_cast<int16_t>(TruncateToInt(wanted)));
  // Warm-up counts during the chase and the missile phase.
  if (part.owner->subState >= 1) GunWarmUpFrames(part) += 1;
  if (MayStartBurst(part, wanted)) {
    // Burst starts 0-2 begin a shot; start 3 is skipped, and the count wraps back to 0.
    if (GunBurstStarts(part) < kGunBurstShots) GunShotFrame(part) = 1;
    GunBurstStarts(part) = (GunBurstStarts(part) + 1) % (kGunBurstShots + 1);
  }
  // Idle, or once the stage is cleared, the gun turns 4.8 units a frame towards the mech; during a
  // shot its aim holds still.
  if (GunShotFrame(part) == 0 || StageClearFlag != 0) {
    part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kGunTurn);
  } else {
    GunShotFrame(part) += 1;
    if (GunShotFrame(part) == kShotFrame) FireGun(part);
    if (GunShotFrame(part) == kBurstFrameEnd) GunShotFrame(part) = 0;
  }
  part.drawAngle = part.aimAngle;
}

void UpdateStage04EnemyGenerator(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    // The map parameter gives the directions; the variant is the spawn's own.
    HandedWalkDir(e) = 0;
    HandedPushDir(e) = 0;
    DecodeHandedDirections(e);
    e.frame = -1;  // never drawn
    e.state = ENEMY_ACTIVE;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // The deck has come within 96 px below the generator, or passed it.
  if (LiftLevel > 0 && LiftLevel - 96 < e.y) {
    SpawnEnemy(kTrooperCode, e.x, e.y, 0, 0, 0, static_cast<int16_t>(HandedWalkDir(e)),
               static_cast<int16_t>(HandedPushDir(e)), 0, 0, e.verticalVariant, 0, 0, 0);
    e.state = ENEMY_FREE;
  }
}

namespace {

// A flier that sinks to the deck is put back just above it and sent climbing.
void KeepAboveDeck(Enemy& e) {
  if (LiftLevel <= 0 || e.state != ENEMY_ACTIVE) return;
  // A bottom more than 2 px above the deck is left alone; otherwise the flier is put 3 px above it
  // and sent up at 1.6.
  if (e.y + e.boxDown < LiftLevel - 2) return;
  e.y = LiftLevel - e.boxDown - 3;
  e.speed = 1.6;
  e.spawnAngle = kAngleUp;
}

}  // namespace

void UpdateStage04LiftDrone(Enemy& e) {
  UpdateArea1Type07Drone(e);
  KeepAboveDeck(e);
}

void UpdateStage04LiftBomber(Enemy& e) {
  UpdateArea1Type10Bomber(e);
  // A diving bomber goes its way.
  if (e.subState < 2) KeepAboveDeck(e);
}

void UpdateStage04Trooper(Enemy& e) {
  UpdateArea1Type00Trooper(e);
  // Every active stage-4 trooper, wherever it stands, dies while the lift falls; braking or at
  // rest no longer kills.
  if (e.state == ENEMY_ACTIVE && StageEventFlags[1] == GEAR_LIFT_FALLING) {
    e.state = ENEMY_DESTROYED;
  }
}

// Enemy types 24-29 and part types 24-27 of stage 4.
void RegisterStage04GearLiftAndFlyingBoss() {
  RouteStageEnemy(4, 24, UpdateStage04GearLift);
  RouteStageEnemy(4, 25, UpdateStage04Boss);
  RouteStageEnemy(4, 26, UpdateStage04EnemyGenerator);
  RouteStageEnemy(4, 27, UpdateStage04LiftDrone);
  RouteStageEnemy(4, 28, UpdateStage04LiftBomber);
  RouteStageEnemy(4, 29, UpdateStage04Trooper);
  RouteStagePart(4, kJetType, UpdateStage04BossJetPart);
  RouteStagePart(4, kWingType, UpdateStage04BossWingPart);
  RouteStagePart(4, kBossHatchType, UpdateStage04BossHatchPart);
  RouteStagePart(4, kBossGunType, UpdateStage04BossGunPart);
}
