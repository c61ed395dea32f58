// Stage 37: the boss mech with its bit drone, its legs and thruster, its
// arms, forearm gun and blade, and its top and chest pieces.
#include "stages/stage37_boss_mech.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flyer_motion.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

// The back arm with the blade, the back leg, the thruster and the top piece
// behind the body; the front leg, the chest piece and the gun arm before it.
const PartTreeRow kStage37BossParts[kStage37BossPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, parameter
    {PartList::kBack, 0, kStage37BossArmGunType, 7, -52, 256, -1, ARM37_BACK_UPPER},
    {PartList::kBack, kStage37ForearmSlot, kStage37BossArmGunType, 47, 0, 512, 0,
     ARM37_BACK_FOREARM},
    {PartList::kBack, kStage37BladeSlot, kStage37BossBladeType, 88, 3, 512, kStage37ForearmSlot, 0},
    {PartList::kBack, 3, kStage37BossLegType, 0, 0, 256, -1, LEG37_THIGH},
    {PartList::kBack, 4, kStage37BossLegType, 52, 0, 256, 3, LEG37_SHIN},
    {PartList::kBack, 5, kStage37BossLegType, 52, 0, 256, 4, LEG37_FOOT},
    {PartList::kBack, 6, kStage37BossLegType, 12, -48, 256, -1, LEG37_THRUSTER},
    {PartList::kBack, 7, kStage37BossDropType, 0, -78, 256, -1, 0},
    {PartList::kFront, 0, kStage37BossLegType, 0, 0, 256, -1, LEG37_THIGH},
    {PartList::kFront, 1, kStage37BossLegType, 52, 0, 256, 0, LEG37_SHIN},
    {PartList::kFront, 2, kStage37BossLegType, 52, 0, 256, 1, LEG37_FOOT},
    {PartList::kFront, 3, kStage37BossTiltType, 7, -56, 960, -1, 0},
    {PartList::kFront, 4, kStage37BossArmGunType, 7, -52, 256, -1, ARM37_FRONT_UPPER},
    {PartList::kFront, kStage37GunSlot, kStage37BossArmGunType, 47, 0, 512, 4, ARM37_GUN},
};

namespace {

// Stage number under which RegisterStage37BossMech routes every type in this file.
constexpr int16_t kBossMechStage = 37;

// ---- the boss ----------------------------------------------------------------------

constexpr HitCircleRow kStage37BossCircles[] = {{20, -22, -48}, {27, 5, -52}, {13, -12, -76}, {20, -1, -7}};
constexpr int16_t kStage37BossHalfWidth = 16;
constexpr int16_t kStage37BossUp = 16;
constexpr int16_t kFlightBoxDown = 96;
constexpr int16_t kGroundBoxDown = 156;
constexpr int16_t kStage37BossContactDown = 96;
// View margin for the boss, also used by SetUpBoss to place it just beyond the right edge of the
// view.
constexpr double kStage37BossMargin = 128;
constexpr double kStage37BossStartSpeed = 3.2;
// Period passed to UpdateEnemyTurn6 in both the air and on the ground.
constexpr int16_t kStage37BossTurnPeriod = 3;

// The flight: a point 320 px beside the mech and 96 px above its circle.
constexpr double kFlightSide = 320;
constexpr double kFlightAbove = 96;
// Also reused in WalkAndDash, which sets the phase count to this value so the next ground count
// ends the phase at once.
constexpr int32_t kFlightFrames = 640;  // a phase ends past frame 639
constexpr int32_t kBitLaunchFrame = 350;
// The boss holds its turn from frame 320 to 350 and hovers from 311 to 359.
constexpr int32_t kTurnHoldFrom = 320;
// The tests are strict, so a cruise speed of 0 holds from frame 311 through 359, around the bit's
// launch at 350.
constexpr int32_t kHoverFrom = 310;
constexpr int32_t kHoverUntil = 360;
// Height above the boss where the bit is spawned and docks again; RunBoss publishes this point in
// StageScratch every frame.
constexpr double kBitDockAbove = 50;
// Headings used for launching the bit and for the boss's rise; which one is used depends on the
// side.
constexpr int16_t kBitLaunchLeft = 704;
constexpr int16_t kBitLaunchRight = 832;

constexpr double kTakeOffSpeed = 4.8;
constexpr double kTakeOffBrake = 0.12;
constexpr double kFlightBrakeStep = 0.05;
constexpr double kFlightTurn = 4;
// The cruise speed rises by this much per angle unit the heading points toward the target.
constexpr double kCruisePerUnit = 0.004;
constexpr double kCruiseBase = 2.4;
constexpr double kCruiseStep = 0.1;
// The boss stops cruising once its y reaches this value minus its flight box depth, that is 480
// with the 96 px box.
constexpr double kFlightFloorY = 576;
constexpr double kEndBrake = 0.1;
// Boss x at or left of this rises on the left heading and swoops toward angle 0; further right it
// uses the right heading and swoops toward kAngleLeft.
constexpr double kSwoopTurnX = 1184;
constexpr double kStage37BossRiseSpeed = 4.8;
constexpr double kRiseStep = 0.05;
constexpr double kRiseAboveTop = 128;
constexpr double kSwoopSpeed = 5.6;
constexpr double kSwoopStep = 0.05;
constexpr double kSwoopTurn = 8;
// The deck the boss lands on and fights over.
constexpr double kLandFromX = 960, kLandToX = 1408;
// Inside this x range a ground boss has its blockedDir cleared each frame.
constexpr double kArenaFromX = 864, kArenaToX = 1504;

// The ground: 120 frames of approach, then lock, dash, blade.
constexpr int32_t kApproachFrames = 120;
// After a swing, the approach timer is set to this value; CountGroundFrames ends the phase the
// next frame because the phase count is set to 640 at the same moment.
constexpr int32_t kTakeOffHold = 1200;
constexpr double kApproachReach = 320;
// Lag argument passed to GetApproachTargetX.
constexpr uint8_t kLag32 = 0;
constexpr double kNearLock = 96;
constexpr double kArrived = 16;
constexpr double kBrakeNear = 48;
// The dash ends when the boss comes within this distance of its locked x.
constexpr double kDashEndNear = 160;
constexpr double kStage37BossWalkSpeed = 1.6;
constexpr double kDashBase = 4.8;
constexpr double kDashPerDifficulty = 0.6;
constexpr int16_t kLandingCrouch = 32;
constexpr int16_t kCrouchDeep = 15;
constexpr int16_t kCrouchRise = 4;
// Depth in pixels that the landing crouch sinks the picture.
constexpr int16_t kStage37BossCrouchDepth = 64;

// The body leans by 1 a frame into a fast run, back by 4.
constexpr double kLeanSpeed = 0.8;
// A crouch count of at least this value tilts the body forward.
constexpr int16_t kCrouchLean = 16;

// The wreck.
constexpr double kStage37WreckGravity = 0.24f;
// Interval, in frames, between the wreck's fireballs while it falls.
constexpr int32_t kStage37BossWreckFireEvery = 8;
constexpr int32_t kWreckSparkEvery = 4;
constexpr int32_t kWreckSparkAt = 2;
// Random range 0 to 80, centred by 40, so sparks land within 40 px of the wreck.
constexpr int32_t kStage37BossWreckScatter = 81;
constexpr double kStage37BossWreckScatterCentre = 40;
constexpr int16_t kStage37WreckShake = 16;
constexpr int16_t kProjectileClear = 16;

// ---- the bit -------------------------------------------------------------------------

constexpr double kBitTopSpeed = 6.4;
// From 6.4, this brake stops a gliding bit in 32 frames.
constexpr double kBitGlideBrake = 0.2;
constexpr double kBitDashStep = 1.5;
constexpr double kBitReturnStep = 0.4;
constexpr double kBitArrived = 8;
constexpr double kBitTurn = 8;
// A bit whose frameCount has passed this goes home at the end of its next brake instead of firing.
constexpr int32_t kBitTripFrames = 600;
constexpr double kBitDashScaleX = 1.2;
constexpr double kBitDashScaleY = 0.5;
constexpr double kBitMuzzle = 15;
constexpr double kBitBulletSpeed = 2.9;
constexpr double kBitBulletMargin = 16;
// Difficulty column for the volley's three shot frames; kBitVolleyColumn scales the volley's
// length.
constexpr int16_t kBitFireColumn = 2;
constexpr int16_t kBitVolleyColumn = 1;
constexpr int16_t kBitFirstFrame = 2;
// The bit's picture climbs from 2 and then loops 4 to 7, one step every kBitFrameEvery frames.
constexpr int16_t kBitLoopFrom = 4;
constexpr int16_t kBitLastFrame = 7;
constexpr int32_t kBitFrameEvery = 3;

// ---- the parts -----------------------------------------------------------------------

constexpr int16_t kBossColumn = 2;
// Horizontal speed above which the boss counts as moving fast, for the lean, leg, thruster and
// chest poses.
constexpr double kFastMove = 0.8;

constexpr double kStage37BossGunMuzzle = 105;
constexpr double kGunSide = 15;
constexpr double kStage37GunBulletSpeed = 3.5;
constexpr double kStage37GunMargin = 16;
// Base gun interval, scaled by difficulty through column kBossColumn.
constexpr int16_t kStage37BossGunInterval = 90;
constexpr double kStage37BossGunOnTarget = 64;
// With the trigger counting up from 1, the shot leaves at count 12 and the trigger is cleared at
// count 24.
constexpr int16_t kGunFiresAt = 12;
constexpr int16_t kGunDoneAt = 24;
constexpr double kGunRecoil37 = 18;
constexpr double kGunTurn37 = 4.8;
// Turn rate of the front upper arm; the back arm turns at 32 per step so it reaches the blade
// poses quickly.
constexpr double kUpperArmTurn = 2;
constexpr double kBackArmTurn = 32;

// The blade's hit circles, set when it is created; they cut the mech only while the blade is out.
constexpr HitCircleRow kBladeCircles[] = {{8, 43, -107}, {12, 26, -90}, {13, 11, -79},
                                          {42, 9, -41},  {27, -22, -27}, {18, -40, -10}};
constexpr int16_t kBladeTouch = 64;
constexpr int16_t kBladeWaitFrames = 8;
// The blade's picture at which it is fully out and able to cut; it stays out for kBladeOutFor
// frames.
constexpr int32_t kBladeOutFrame = 5;
constexpr int32_t kBladeOutFor = 16;
constexpr int32_t kBladeRetractEvery = 4;

// Falling limbs use the same 0.24 gravity as the wreck and are freed at the same floor y.
constexpr double kLimbGravity = 0.24f;
constexpr int32_t kLimbFireEvery = 6;
// A random number modulo 33 gives 0 to 32 px; subtracting 16 spreads the fire within 16 px of the
// limb.
constexpr int32_t kLimbFireSpread = 33;  // 0-32 px, centred by 16
constexpr double kLimbFireCentre = 16;
constexpr double kThrusterTurn = 6;
constexpr double kChestTurn = 6;
constexpr int32_t kThrusterFrameEvery = 3;
// Range of the thruster flame's picture: it climbs toward 10 and is wound back toward 3 during the
// swoop.
constexpr int32_t kThrusterFirst = 3, kThrusterLast = 10;

// Flight covers the substates from take-off through the swoop; every other substate counts as
// ground, so the two predicates are exact opposites.
bool InFlightPhase(const Enemy& e) { return e.subState >= BOSS37_TAKE_OFF && e.subState <= BOSS37_SWOOP; }
bool InGroundPhase(const Enemy& e) { return e.subState < BOSS37_TAKE_OFF || e.subState > BOSS37_SWOOP; }
// The gun may only fire in substates from BOSS37_FLIGHT_BRAKE through 2.
bool GunMayFire(const Enemy& e) { return e.subState >= BOSS37_FLIGHT_BRAKE && e.subState <= 2; }
// Only facing 3 counts as right here, while FollowFacing and SetUpLeg treat any facing of 2 or
// more as the right side.
bool FacesRight(const Enemy& e) { return e.facing == 3; }
bool MovingLeftFast(const Enemy& e) { return e.vx < -kFastMove && IsFacingLeft(e); }
bool MovingRightFast(const Enemy& e) { return e.vx > kFastMove && !IsFacingLeft(e); }

// The blade or the gun at work holds the boss's turn.
bool WeaponsBusy(const Enemy& e) {
  // A nonzero trigger on the blade or the gun means that weapon is mid-action, and the turn is
  // held until both are idle.
  return GetPartTrigger(GetBackPart(e, kStage37BladeSlot)) != 0 ||
         GetPartTrigger(GetFrontPart(e, kStage37GunSlot)) != 0;
}

// Wrapper that puts the current angle first; TurnAngleTowards takes the target first.
double TurnToward(double current, double target, double step) {
  return TurnAngleTowards(target, current, step);
}

// Like TurnToward, but the result is truncated and wrapped into an int16 angle.
int16_t TurnShortToward(int16_t current, int16_t target, double step) {
  return TruncateAndWrapAngle(TurnAngleTowards(target, current, step));
}

// ---- the boss's set-up -----------------------------------------------------------------

void SetUpBoss(Enemy& e) {
  // Hit points, hit circles and the ground-sized box are set first. The box is switched to the 96
  // px flight depth each flying frame.
  SetEnemyHitPoints(e, kStage37BossHp, 1);
  SetHitCircles(e, kStage37BossCircles);
  SetEnemyBodyBox(e, kStage37BossHalfWidth, kStage37BossUp, kGroundBoxDown, kStage37BossHalfWidth);
  e.contactDown = kStage37BossContactDown;
  e.frame = 0;
  e.viewMargin = kStage37BossMargin;
  e.despawnMargin = -1;  // never despawned
  e.speed = kStage37BossStartSpeed;
  e.airborne = 1;
  e.state = ENEMY_ACTIVE;
  // If the part tree cannot be built, the boss stays active without its parts, and the flight
  // set-up below is skipped.
  if (!BuildPartTree(e, kStage37BossParts)) return;  // the part pool is full
  e.spawnAngle = GetAngleTo(e.x, e.y, PlayerAimX(), PlayerAimY());
  // The flight point is on the boss's side of the player: 320 px right of the player when the
  // player is to the left of the boss.
  Stage37BossTargetSide(e) = PlayerX < e.x ? kFlightSide : -kFlightSide;
  Stage37BossWalkToX(e) = 0;
  // The boss starts braking at 3.2 while it turns toward its point; at 0.05 a frame that takes 64
  // frames.
  e.subState = BOSS37_FLIGHT_BRAKE;
  e.pushOutDir = 0;
  e.frontPartsMayGoBehind = 1;
  e.pushFactor = 0;
  // It always comes in from beyond the view's right edge.
  const double enterX = ViewRightEdgeX() + e.viewMargin;
  if (e.x < enterX) e.x = enterX;
}

// ---- the flight ------------------------------------------------------------------------

void LaunchBit(Enemy& e) {
  // Only the first launch spawns a bit. Every later flight phase raises StageEventFlags[3], which
  // RunBit in BIT37_DOCKED clears as it leaves the dock.
  if (Stage37BossBitsLaunched(e) == 0) {
    // A refused spawn counts all the same: the boss never tries again.
    const int32_t angle = IsFacingLeft(e) ? kBitLaunchLeft : kBitLaunchRight;
    SpawnEnemyBasic(kStage37BitCode, e.x, e.y - kBitDockAbove, angle, -1, -1, 0, 0, 0, 0, 0, 0);
    Stage37BossBitsLaunched(e) = 1;
  } else {
    StageEventFlags[3] = 1;  // the docked bit goes out again
  }
}

// Counts flight frames. The bit goes out at frame 350, and the flight ends once 640 frames have
// passed and no attack is under way; the ground phase then starts with a 120-frame approach.
void CountFlightFrames(Enemy& e) {
  if (++Stage37BossPhaseFrames(e) == kBitLaunchFrame) LaunchBit(e);
  if (Stage37BossPhaseFrames(e) >= kFlightFrames && Stage37BossAttackStep(e) == ATTACK37_APPROACH) {
    e.subState = BOSS37_FLIGHT_END;
    Stage37BossApproachTimer(e) = kApproachFrames;
    Stage37BossPhaseFrames(e) = 0;
    Stage37BossAttackStep(e) = ATTACK37_APPROACH;
    Stage37BossWalkToX(e) = 0;
    Stage37BossLockedX(e) = 0;
  }
}

// Counts ground frames. The boss takes off after 640 frames, but only while it is approaching and
// not sliding, so a dash or swing always finishes first.
void CountGroundFrames(Enemy& e) {
  if (++Stage37BossPhaseFrames(e) >= kFlightFrames &&
      Stage37BossAttackStep(e) == ATTACK37_APPROACH && e.sliding == 0) {
    e.subState = BOSS37_TAKE_OFF;
    Stage37BossApproachTimer(e) = 0;
    Stage37BossPhaseFrames(e) = 0;
    Stage37BossAttackStep(e) = ATTACK37_APPROACH;
    Stage37BossWalkToX(e) = 0;
    Stage37BossLockedX(e) = 0;
    // As in SetUpBoss, the new flight point is on the boss's side of the player.
    Stage37BossTargetSide(e) = PlayerX > e.x ? -kFlightSide : kFlightSide;
  }
}

// Advances the flight substates. Take-off goes straight up at 4.8, braking 0.12 a frame (40
// frames). The boss then turns toward its point and cruises, and at the phase's end it brakes,
// rises, and swoops until it is over the deck.
void SteerFlight(Enemy& e, double target) {
  switch (e.subState) {
    case BOSS37_TAKE_OFF:
      e.speed = kTakeOffSpeed;
      e.spawnAngle = kAngleUp;
      e.subState = BOSS37_TAKE_OFF_BRAKE;
      break;
    case BOSS37_TAKE_OFF_BRAKE:
      e.speed = ApproachDouble(e.speed, kTakeOffBrake, 0.0);
      // The speed is already 0 when BOSS37_FLIGHT_BRAKE begins, so after a take-off that state
      // passes straight to cruising with the heading snapped onto the target.
      if (e.speed == 0) e.subState = BOSS37_FLIGHT_BRAKE;
      break;
    case BOSS37_FLIGHT_BRAKE:
      e.spawnAngle = TurnToward(e.spawnAngle, target, kFlightTurn);
      e.speed = ApproachDouble(e.speed, kFlightBrakeStep, 0.0);
      if (e.speed == 0) {
        e.subState = BOSS37_FLIGHT;
        e.spawnAngle = target;
      }
      break;
    case BOSS37_FLIGHT: {
      e.spawnAngle = TurnToward(e.spawnAngle, target, kFlightTurn);
      // The side is re-chosen every cruising frame, so the point switches sides as the player
      // crosses the boss.
      Stage37BossTargetSide(e) = PlayerX > e.x ? -kFlightSide : kFlightSide;
      // 4.448 flying straight at the point, 2.4 flying away from it.
      double wanted = std::fabs(512 - std::fabs(GetAngleDifference(target, e.spawnAngle))) *
                          kCruisePerUnit + kCruiseBase;
      // Low over the floor with a heading at or below kAngleLeft, the boss stops; once still, it
      // points up to climb away.
      if (e.y >= kFlightFloorY - e.boxDown && e.spawnAngle <= kAngleLeft) {
        wanted = 0;
        if (e.speed == 0) e.spawnAngle = kAngleUp;
      }
      const int32_t frames = Stage37BossPhaseFrames(e);
      if (frames > kHoverFrom && frames < kHoverUntil) wanted = 0;  // the bit goes out
      e.speed = ApproachDouble(e.speed, kCruiseStep, wanted);
      break;
    }
    case BOSS37_FLIGHT_END:
      e.speed = ApproachDouble(e.speed, kEndBrake, 0.0);
      // Braking at 0.1 from the 4.448 maximum takes 45 frames before the rise begins.
      if (e.speed == 0) {
        e.subState = BOSS37_RISE;
        const bool fromLeft = e.x <= kSwoopTurnX;
        e.spawnAngle = fromLeft ? kBitLaunchLeft : kBitLaunchRight;
        Stage37BossSwoopHeading(e) = fromLeft ? 0 : kAngleLeft;
      }
      break;
    case BOSS37_RISE:
      e.speed = ApproachDouble(e.speed, kRiseStep, kStage37BossRiseSpeed);
      // The boss rises until it is 128 px below CameraBoundTop, then swoops.
      if (e.y < CameraBoundTop + kRiseAboveTop) e.subState = BOSS37_SWOOP;
      break;
    case BOSS37_SWOOP:
      e.speed = ApproachDouble(e.speed, kSwoopStep, kSwoopSpeed);
      e.spawnAngle = TurnToward(e.spawnAngle, Stage37BossSwoopHeading(e), kSwoopTurn);
      // Over the deck it drops onto it under the walker's gravity.
      if (e.x > kLandFromX && e.x < kLandToX) e.subState = BOSS37_GROUND;
      break;
    default:
      break;
  }
}

// ---- the ground ------------------------------------------------------------------------

void WalkAndDash(Enemy& e) {
  // Ground movement and the attack steps. The boss approaches for the timer's length, then locks
  // the player's x, dashes, raises the blade, and after the swing returns to approaching.
  e.boxDown = kGroundBoxDown;
  if (Stage37BossApproachTimer(e) > 0) --Stage37BossApproachTimer(e);
  // Computed every frame but only used as the walk target while the boss is approaching.
  const double approachX =
      GetApproachTargetX(e.x, kApproachReach, static_cast<int16_t>(2 * e.boxHalfWidth), kLag32);
  int32_t& step = Stage37BossAttackStep(e);
  if (step == ATTACK37_APPROACH && Stage37BossApproachTimer(e) == 0) step = ATTACK37_LOCK;
  if (step == ATTACK37_LOCK) {
    // The dash target is fixed here, so a player who moves after the lock is not followed until
    // the next approach.
    Stage37BossWalkToX(e) = Stage37BossLockedX(e) = PlayerAimX();
    e.lastSeenX = PlayerX;
    e.lastSeenY = PlayerY;
    step = ATTACK37_DASH;
  }
  if (step == ATTACK37_APPROACH) {
    Stage37BossWalkToX(e) = approachX;
    Stage37BossLockedX(e) = PlayerAimX();
  }
  if (e.x > kArenaFromX && e.x < kArenaToX) e.blockedDir = 0;
  // Once the swing is done and the boss is within 96 px of its target, the attack ends and a
  // take-off is set up.
  if (step == ATTACK37_SWING_DONE && std::fabs(Stage37BossWalkToX(e) - e.x) < kNearLock) {
    step = ATTACK37_APPROACH;
    Stage37BossPhaseFrames(e) = kFlightFrames;  // it takes off once the dash is over
    Stage37BossApproachTimer(e) = kTakeOffHold;
  }

  // Steering.
  const int16_t heldDir = e.moveDir;
  // The boss walks toward its target while approaching, near its locked x, or while the timer
  // runs, and stops within 16 px. Otherwise a dash starts once toward the last seen x, dropping
  // any speed that points the other way.
  if (step == ATTACK37_APPROACH || std::fabs(Stage37BossLockedX(e) - e.x) < kNearLock ||
      Stage37BossApproachTimer(e) > 0) {
    e.lastSeenX = PlayerX;
    e.lastSeenY = PlayerY;
    SetEnemyMoveDirTowardX(e, Stage37BossWalkToX(e));
    if (step != ATTACK37_APPROACH || std::fabs(e.x - Stage37BossWalkToX(e)) < kArrived) e.moveDir = 0;
  } else if (e.sliding == 0) {
    e.moveDir = e.lastSeenX < e.x ? -1 : 1;
    e.sliding = 1;
    e.slideEnded = 0;
    if (e.vx * e.moveDir < 0) e.vx = 0;
  }

  // Turning.
  const uint8_t mayTurn =
      e.airborne == 0 && step == ATTACK37_APPROACH && !WeaponsBusy(e) ? 1 : 0;
  UpdateEnemyTurn6(e, mayTurn, 0, kStage37BossTurnPeriod);
  if (e.grounded == 1) e.moveDir = heldDir;  // the walker has locked the direction
  // Any change of direction, leaving the ground, nearing the locked x, or standing still ends the
  // slide.
  if (e.moveDir != heldDir || e.airborne != 0 ||
      std::fabs(Stage37BossLockedX(e) - e.x) < kBrakeNear || e.moveDir == 0) {
    e.slideEnded = 1;
  }

  // Speed and the step.
  double speed = e.sliding != 0 ? Stage37BossDashSpeed(GetDifficulty()) : kStage37BossWalkSpeed;
  // During the landing crouch the boss moves at a quarter speed; the walk of 1.6 becomes 0.4.
  if (e.slideCrouch > 0) speed /= 4;
  // Saved so that the landing frame can be detected after the move.
  const uint8_t wasAirborne = e.airborne;
  MoveGroundEnemy(e, {.hintMode = 1, .heldDir = heldDir, .speed = speed, .jumpSpeed = 0,
                      .noJump = e.sliding});

  // The dash ends within 160 px of the target, within 96 px of the player, or when the boss is
  // heading into its blocked side.
  if (step == ATTACK37_DASH &&
      (std::fabs(Stage37BossWalkToX(e) - e.x) < kDashEndNear ||
       std::fabs(PlayerX - e.x) < kNearLock || e.moveDir == e.blockedDir)) {
    step = ATTACK37_RAISE_BLADE;
  }

  // The landing crouch.
  if (wasAirborne != 0 && e.airborne == 0) e.slideCrouch = kLandingCrouch;
  // The crouch counts down from 32. From 32 to 16 the picture sinks 4 px a frame and reaches 64 in
  // 16 frames. It holds from 15 to 5, then rises 1 px a frame from 4 on, so the full climb back
  // takes 64 frames and runs past the crouch's end.
  if (e.slideCrouch > kCrouchDeep) {
    e.visualOffsetY = static_cast<int16_t>(ApproachInt(e.visualOffsetY, 4, kStage37BossCrouchDepth));
  } else if (e.slideCrouch <= kCrouchRise) {
    e.visualOffsetY = static_cast<int16_t>(ApproachInt(e.visualOffsetY, 1, 0));
  }
  if (e.slideCrouch > 0) --e.slideCrouch;
}

// Leans the body toward a target angle, 1 unit a frame into a crouch or a fast run and 4 units a
// frame back to upright. Each turn snaps it upright.
void LeanBody(Enemy& e) {
  if (IsTurning(e)) {
    e.bodyAngle = 0;
    return;
  }
  int16_t target = 0;
  double step = 4;
  if (e.slideCrouch >= kCrouchLean) {
    // The crouch leans forward on the facing side: 64 to the right, 960 (that is, 64 to the other
    // side) to the left.
    target = FacesRight(e) ? 64 : 960;
    step = 1;
  } else if (MovingLeftFast(e)) {
    target = e.sliding != 0 ? 960 : 992;
    step = 1;
  } else if (MovingRightFast(e)) {
    target = e.sliding != 0 ? 64 : 32;
    step = 1;
  }
  e.bodyAngle = TurnShortToward(e.bodyAngle, target, step);
}

// Each frame the boss publishes the bit's dock point, counts its phase, walks or flies, collides
// when airborne, and then leans and updates the boss gauge. A dormant boss only updates the gauge.
void RunBoss(Enemy& e) {
  FlyerFrame frame;
  frame.startX = e.x;
  frame.startY = e.y;
  // The knock-back vector is found before the flight velocity is recomputed, so the move uses the
  // previous frame's velocity plus knock-back.
  const int16_t knockAngle = WrapAngleInt(e.knockbackAngle);
  const double knockX = CosTable[knockAngle] * e.knockbackSpeed;
  const double knockY = SinTable[knockAngle] * e.knockbackSpeed;
  frame.moveX = e.vx + knockX;
  frame.moveY = e.vy + knockY;
  if (e.dormant == 1) {
    UpdateBossGaugeFromEnemy(e);
    return;
  }
  const bool flew = InFlightPhase(e);
  if (flew) {
    e.boxDown = kFlightBoxDown;
    const int32_t frames = Stage37BossPhaseFrames(e);
    // During flight the turn is held from frame 320 to 350, while the bit launches, and also
    // whenever a weapon is busy.
    const uint8_t mayTurn = (frames < kTurnHoldFrom || frames > kBitLaunchFrame) &&
                                    e.subState >= 0 && !WeaponsBusy(e)
                                ? 1
                                : 0;
    UpdateEnemyTurn6(e, mayTurn, 0, kStage37BossTurnPeriod);
    e.vx = CosOfAngle(e.spawnAngle) * e.speed;
    e.vy = SinOfAngle(e.spawnAngle) * e.speed;
    // A knock-back against the flight stops it.
    if (e.vx * knockX < 0 || e.vy * knockY < 0) e.speed = 0;
    e.x += frame.moveX;
    e.y += frame.moveY;
  }
  AlertEnemy(e);

  // Steering point: 320 px to the chosen side of the player's aim point and 96 px above it.
  const double target = GetAngleTo(e.x, e.y, PlayerAimX() + Stage37BossTargetSide(e),
                                   PlayerAimY() - kFlightAbove);
  // StageScratch carries the dock point to RunBit, which reads it every frame.
  StageScratch[0] = e.x;
  StageScratch[1] = e.y - kBitDockAbove;
  // Counting comes before movement, so a phase switch made here takes effect this same frame.
  if (e.subState <= 2) CountFlightFrames(e);
  if (e.subState > 9) CountGroundFrames(e);
  if (InGroundPhase(e)) WalkAndDash(e);
  if (InFlightPhase(e)) SteerFlight(e, target);
  // Only a flight meets walls and blocks: the frame it takes off it still
  // stands on the deck, moved by the walker.
  if (flew && e.subState < BOSS37_FLIGHT_END) CollideFlyer(e, frame);
  LeanBody(e);
  UpdateBossGaugeFromEnemy(e);
}

// The wreck falls in flames and bursts at y 560.
void FallWreck(Enemy& e) {
  // Falls under gravity, trailing fireballs every 8 frames and sparks on the alternate 4-frame
  // beat. At the floor y the wreck bursts, clears projectiles, shakes the screen and becomes
  // ENEMY_WRECK, which is freed on its next update.
  e.y += e.vy;
  e.vy += kStage37WreckGravity;
  if (e.y < kStage37WreckFloorY) {
    if (e.frameCount % kStage37BossWreckFireEvery == 0) {
      const int16_t angle = RandomAngle();
      SpawnEffect(EFFECT_FIREBALL_MEDIUM, e.x, e.y, angle, 0, 0.0, 1, 1.0);
    }
    if (e.frameCount % kWreckSparkEvery == kWreckSparkAt) {
      const int32_t rx = GameRandom() % kStage37BossWreckScatter;
      const int32_t ry = GameRandom() % kStage37BossWreckScatter;
      SpawnEffect(EFFECT_FIREBALL_SMALL, e.x + rx - kStage37BossWreckScatterCentre,
                  e.y + ry - kStage37BossWreckScatterCentre, 0, 0, 0.0, 1, 1.0);
    }
    return;
  }
  SpawnMediumExplosion(e.x, e.y, true);
  SpawnEffect(EFFECT_SHOCK_RING, e.x, e.y, 0, 0, 0.0, 0, 1.0);
  PlaySoundEffect(SE_BOSS_DEATH);
  ProjectileClearTimer = kProjectileClear;
  e.state = ENEMY_WRECK;
  e.frame = -1;
  StartScreenShake(kStage37WreckShake);
}

// ---- the bit -----------------------------------------------------------------------------

void SetUpBit(Enemy& bit) {
  // The bit spawns at the dock point moving at 6.4 along its launch angle, then glides until it
  // stops.
  SetEnemyHitPoints(bit, kStage37BitHp, 1);
  SetEnemyHitCircle(bit, 0, 8, 0, 0);
  SetEnemyBodyBox(bit, 16, 16, 16, 16);
  bit.airborne = 1;
  bit.viewMargin = 24;
  bit.despawnMargin = -1;
  bit.contactDamage = 0;
  bit.speed = kBitTopSpeed;
  bit.vx = CosOfAngle(bit.spawnAngle) * bit.speed;
  bit.vy = SinOfAngle(bit.spawnAngle) * bit.speed;
  bit.frame = kBitFirstFrame;
  bit.subState = BIT37_GLIDE;
  bit.state = ENEMY_ACTIVE;
}

// The growing dash step is handed to both pick functions, so each dash can pick a different
// target; the bit heads straight at the point.
void PickBitTarget(Enemy& bit) {
  const int16_t step = static_cast<int16_t>(Stage37BitDashStep(bit));
  const double x = PickDashTargetX(bit.x, PlayerX, kBitDashScaleX, step);
  const double y = PickDashTargetY(bit.x, kBitDashScaleY, PlayerY, step);
  Stage37BitTargetX(bit) = x;
  Stage37BitTargetY(bit) = y;
  bit.spawnAngle = GetAngleTo(bit.x, bit.y, x, y);
  ++Stage37BitDashStep(bit);
  bit.subState = BIT37_DASH;
}

// A square test: within 8 px on both axes.
bool IsNear(const Enemy& bit, double x, double y) {
  return std::fabs(x - bit.x) < kBitArrived && std::fabs(y - bit.y) < kBitArrived;
}

// Every other frame the bit leaves a flash along its heading.
void TrailBit(const Enemy& bit) {
  if (bit.frameCount % 2 != 0) return;
  const int16_t heading = TruncateAndWrapAngle(bit.spawnAngle);
  SpawnEffect(EFFECT_FLASH, bit.x, bit.y, heading, heading, 0.0, 0, 1.0);
}

// Fires from 15 px ahead along the body angle, the angle the bit has turned toward the player.
void FireBitShot(const Enemy& bit) {
  SpawnEnemyBullet(GetRotatedX(bit.x, kBitMuzzle, 0, bit.bodyAngle),
                   GetRotatedY(bit.y, kBitMuzzle, 0, bit.bodyAngle), kBitBulletSpeed,
                   bit.bodyAngle, BULLET_HEAVY, bit.slot, kBitBulletMargin, 0, 0, 0, 0);
}

// The bit glides to a stop, dashes to a picked point, brakes, fires a volley and dashes again.
// After 600 frames it instead returns to the dock and waits there for the next launch flag.
void RunBit(Enemy& bit) {
  // With no kill target left, or the gauge empty or hidden, the bit removes itself.
  if (MustKillCount == 0 || BossGaugeValue < 1 || BossGaugeVisible == 0) {
    bit.state = ENEMY_DESTROYED;  // the boss is gone
    return;
  }
  const double prevX = bit.x, prevY = bit.y;
  bit.vx = CosOfAngle(bit.spawnAngle) * bit.speed;
  bit.vy = SinOfAngle(bit.spawnAngle) * bit.speed;
  bit.x += bit.vx;
  bit.y += bit.vy;
  // The body keeps turning 8 units a frame toward the player until the bit heads home.
  if (bit.subState < BIT37_RETURN) {
    const int16_t toMech = GetAngleTo(bit.x, bit.y, PlayerAimX(), PlayerAimY());
    bit.bodyAngle = TurnShortToward(bit.bodyAngle, toMech, kBitTurn);
  }
  const double dockX = StageScratch[0], dockY = StageScratch[1];
  switch (bit.subState) {
    case BIT37_GLIDE:
      bit.speed = ApproachDouble(bit.speed, kBitGlideBrake, 0.0);
      if (bit.speed == 0) PickBitTarget(bit);
      break;
    case BIT37_DASH:
      // Accelerates 1.5 a frame up to 6.4, the top speed.
      bit.speed = std::min(bit.speed + kBitDashStep, kBitTopSpeed);
      TrailBit(bit);
      // Reset during the dash so the next volley counts from 0.
      Stage37BitVolleyFrames(bit) = 0;
      if (IsNear(bit, Stage37BitTargetX(bit), Stage37BitTargetY(bit))) bit.subState = BIT37_BRAKE;
      break;
    case BIT37_BRAKE:
      bit.speed = ApproachDouble(bit.speed, kBitDashStep, 0.0);
      if (bit.speed == 0) {
        // frameCount here counts from the last launch, because leaving the dock resets it.
        if (bit.frameCount > kBitTripFrames) {
          bit.subState = BIT37_RETURN;
          bit.spawnAngle = GetAngleTo(bit.x, bit.y, dockX, dockY);
        } else {
          bit.subState = BIT37_VOLLEY;
        }
      }
      break;
    case BIT37_VOLLEY: {
      // Shots come on three counts scaled from 8, 12 and 16, and a new dash starts after the count
      // scaled from 32.
      const int32_t frames = ++Stage37BitVolleyFrames(bit);
      if (frames == ScaleByDifficulty(8, kBitFireColumn, false) ||
          frames == ScaleByDifficulty(12, kBitFireColumn, false) ||
          frames == ScaleByDifficulty(16, kBitFireColumn, false)) {
        FireBitShot(bit);
      }
      if (frames > ScaleByDifficulty(32, kBitVolleyColumn, false)) PickBitTarget(bit);
      break;
    }
    case BIT37_RETURN: {
      const int16_t toDock = GetAngleTo(bit.x, bit.y, dockX, dockY);
      bit.spawnAngle = toDock;
      bit.bodyAngle = TurnShortToward(bit.bodyAngle, toDock, kBitTurn);
      bit.speed = std::min(bit.speed + kBitReturnStep, kBitTopSpeed);
      TrailBit(bit);
      if (IsNear(bit, dockX, dockY)) {
        bit.subState = BIT37_DOCKED;
        // Docking sets contactMode 0 and leaving the dock sets it to 2.
        bit.contactMode = 0;  // docked it neither touches nor takes shots
      }
      break;
    }
    case BIT37_DOCKED:
      // The bit follows the boss through StageScratch while docked.
      bit.x = dockX;
      bit.y = dockY;
      if (StageEventFlags[3] == 1) {
        bit.subState = BIT37_GLIDE;
        bit.contactMode = 2;
        bit.speed = kBitTopSpeed;
        Stage37BitDashStep(bit) = 0;
        Stage37BitVolleyFrames(bit) = 0;
        // The bit leaves toward the player's side, using the same angles as the first launch.
        const int16_t out = PlayerX < bit.x ? kBitLaunchLeft : kBitLaunchRight;
        bit.spawnAngle = out;
        bit.bodyAngle = out;
        StageEventFlags[3] = 0;
        bit.frameCount = 0;
      }
      break;
    default:
      break;
  }
  // The frame advances every 3 frames and loops from 7 back to 4.
  if (bit.frameCount % kBitFrameEvery == 0 && ++bit.frame > kBitLastFrame) bit.frame = kBitLoopFrom;
  int16_t side = 0;
  // A non-negative result is read as a terrain hit between the old and new positions, and the bit
  // is destroyed.
  if (TestTerrainBox(bit.x, bit.y, prevX, prevY, false, bit.boxHalfWidth, bit.boxUp, bit.boxDown,
                     side) >= 0) {
    bit.state = ENEMY_DESTROYED;
  }
}

// ---- part helpers -------------------------------------------------------------------------

bool IsFrontLimb(const EnemyPart& part) { return part.brightness == kFrontBrightness; }

// A limb hung on its part's side keeps its picture's angle when the boss
// turns side: the angle is negated.
void FollowFacing(EnemyPart& part) {
  // A part that changes between facings below 2 and 2 or more has its angle mirrored around 1024;
  // for example, 64 becomes 960.
  const Enemy& boss = *part.owner;
  const bool wasRight = part.facing >= 2;
  part.facing = boss.facing;
  if (wasRight != (part.facing >= 2)) part.drawAngle = WrapAngle(1024 - part.drawAngle);
}

// A destroyed limb drops with gravity 0.24 and goes at y 560. True on the
// frame it goes.
bool DropLimb(EnemyPart& part) {
  // Fall speed is kept in the part's own work slot, which the caller resets to 0 on destruction.
  part.y += Stage37LimbFallSpeed(part);
  Stage37LimbFallSpeed(part) += kLimbGravity;
  if (part.y < kStage37WreckFloorY) return false;
  part.state = PART_FREE;
  return true;
}

// ---- the legs ------------------------------------------------------------------------------

struct LegPose {
  // Angles for thigh, shin and foot, in that order, so a role indexes them directly.
  int16_t front[3];
  int16_t back[3];
};
// Written for the left-facing side; the leg update mirrors them when the boss faces right.
constexpr LegPose kAttackPose = {{160, 128, 0}, {448, 64, 960}};
constexpr LegPose kRisingPose = {{160, 128, 0}, {448, 64, 960}};
constexpr LegPose kFallingPose = {{320, 288, 128}, {384, 192, 64}};
constexpr LegPose kCrouchLowPose = {{240, 208, 64}, {416, 128, 0}};
constexpr LegPose kCrouchDeepPose = {{320, 64, 192}, {440, 256, 256}};
constexpr LegPose kBackwardPose = {{320, 288, 128}, {384, 192, 64}};
constexpr LegPose kDashPose = {{160, 128, 0}, {448, 64, 960}};
constexpr LegPose kWalkPose = {{200, 168, 32}, {432, 96, 992}};
constexpr LegPose kStandPose = {{240, 208, 64}, {416, 128, 0}};
// Crouch counts below 8 use the low pose and counts of 8 or more use the deep pose.
constexpr int16_t kCrouchSplit = 8;
constexpr double kCrouchLegTurn = 16;
constexpr double kFarOff = 16;
// Per-role turn rate when a leg is more than 16 units off its pose: thigh 3, shin 4.5, foot 6.
constexpr double kLegFarTurn[3] = {3, 4.5, 6};

}  // namespace

// The dash grows 0.6 per difficulty level from 4.8; level 2 gives 6.0.
double Stage37BossDashSpeed(int16_t difficulty) { return kDashBase + kDashPerDifficulty * difficulty; }

namespace {

// The pose for the boss's state and whether it is a crouch (quick) pose.
const LegPose& ChooseLegPose(const Enemy& boss, bool& crouch) {
  // Checked in priority order: the blade attack, then airborne rise or fall, then the landing
  // crouch, then backing up, then a fast walk or dash, and finally standing.
  crouch = false;
  if (Stage37BossAttackStep(boss) >= ATTACK37_RAISE_BLADE) return kAttackPose;
  if (boss.airborne != 0 && std::abs(boss.subState) > 8) {
    return boss.vy < 0 ? kRisingPose : kFallingPose;
  }
  if (boss.slideCrouch > 0) {
    crouch = true;
    return boss.slideCrouch < kCrouchSplit ? kCrouchLowPose : kCrouchDeepPose;
  }
  const bool left = IsFacingLeft(boss);
  if ((left && boss.vx > kFastMove) || (!left && boss.vx < -kFastMove)) return kBackwardPose;
  if (MovingLeftFast(boss) || MovingRightFast(boss)) {
    return boss.sliding != 0 ? kDashPose : kWalkPose;
  }
  return kStandPose;
}

// The thruster is a leg-typed part with its own role. Its flame climbs to picture 10, then
// alternates between 9 and 10. During the swoop it winds back toward 3. It tilts toward the
// direction of fast movement.
void RunThruster(EnemyPart& jet) {
  if (jet.state == PART_CREATED) {
    jet.blendMode = kEffectBlendAdditive;
    jet.blendValue = 255;
    jet.drawScale = 100;
    jet.viewMargin = 96;
    jet.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(jet)) return;
  const Enemy& boss = *jet.owner;
  jet.facing = boss.facing;
  PlacePartOnOwner(jet);
  if (jet.frameCount % kThrusterFrameEvery == 0) {
    if (boss.subState == BOSS37_SWOOP) {
      if (jet.frame > kThrusterFirst) --jet.frame;
    } else if (jet.frame < kThrusterLast) {
      ++jet.frame;
    } else {
      jet.frame = kThrusterLast - 1;
    }
  }
  const bool right = !IsFacingLeft(boss);
  if (IsTurning(boss)) {
    // During a turn the tilt snaps to the neutral angle instead of easing toward it.
    jet.phase = right ? 320 : 192;
  } else {
    int16_t target = right ? 320 : 192;
    if (MovingLeftFast(boss)) target = boss.sliding != 0 ? 64 : 128;
    if (MovingRightFast(boss)) target = boss.sliding != 0 ? 448 : 384;
    jet.phase = TurnShortToward(jet.phase, target, kThrusterTurn);
  }
  // On the right side the drawn angle is 32 past the phase.
  jet.drawAngle = WrapAngle(jet.phase + (right ? 32 : 0));
}

void SetUpLeg(EnemyPart& leg, int16_t role) {
  // The foot has a 48 px view margin and the thigh and shin 64.
  leg.viewMargin = role == LEG37_FOOT ? 48 : 64;
  // Set up on the side the boss faces: later turns of side negate the angle.
  leg.facing = leg.owner->facing;
  // The angles are stored for facings below 2; a leg created on the right side starts half a turn
  // (512) round.
  if (leg.facing >= 2) leg.drawAngle = WrapAngle(leg.drawAngle + 512);
  leg.shotTestMode = 2;  // stops the mech's shots; the body pays for them
  leg.damageMode = 0;
  static constexpr HitCircleRow kThigh[] = {{15, 2, 0}, {15, 21, 0}, {15, 40, 0}};
  static constexpr HitCircleRow kShin[] = {{11, 3, 0}, {11, 20, 0}, {11, 39, 0}, {11, 54, 0}};
  static constexpr HitCircleRow kFoot[] = {{16, 8, 0}};
  // Each role gets its own hit circles, spaced along the limb's length.
  if (role == LEG37_THIGH) SetPartHitCircles(leg, kThigh);
  if (role == LEG37_SHIN) SetPartHitCircles(leg, kShin);
  if (role == LEG37_FOOT) SetPartHitCircles(leg, kFoot);
  leg.state = PART_ACTIVE;
}

// On destruction, front thighs and feet burst into a small fireball, and the leg begins to fall.
// Falling front legs burn every 6 frames, with offsets 0, 4 and 2 so the three segments don't
// flare together. A front shin explodes where it reaches the floor.
void DropLeg(EnemyPart& leg, int16_t role) {
  const bool front = IsFrontLimb(leg);
  if (leg.state == PART_DESTROYED) {
    if (front && role != LEG37_SHIN) SpawnEffect(EFFECT_FIREBALL_SMALL, leg.x, leg.y, 0, 0, 0.0, 1, 1.0);
    Stage37LimbFallSpeed(leg) = 0;
    leg.state = PART_AFTER_DEATH;
    return;
  }
  static constexpr int32_t kFireAt[3] = {0, 4, 2};  // thigh, shin, foot
  if (front && leg.frameCount % kLimbFireEvery == kFireAt[role]) {
    const int32_t rx = GameRandom() % kLimbFireSpread;
    const int32_t ry = GameRandom() % kLimbFireSpread;
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, leg.x + rx - kLimbFireCentre, leg.y + ry - kLimbFireCentre,
                0, 0, 0.0, 1, 1.0);
  }
  // The position is saved before the fall moves it, so the explosion appears where the shin was.
  const double x = leg.x, y = leg.y;
  if (DropLimb(leg) && front && role == LEG37_SHIN) SpawnSmallExplosion(x, y, true);
}

}  // namespace

// ---- the boss ------------------------------------------------------------------------------

void UpdateStage37Boss(Enemy& e) {
  // Death runs through three states: ENEMY_DESTROYED starts the fall, ENEMY_WRECK_FALLING runs it
  // until the burst, and ENEMY_WRECK frees the boss.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e);
      break;
    case ENEMY_ACTIVE:
      RunBoss(e);
      break;
    case ENEMY_DESTROYED:
      SpawnMediumExplosion(e.x, e.y, true);
      e.state = ENEMY_WRECK_FALLING;
      // A doubled despawn margin replaces -1, so the falling wreck may now be despawned off view.
      e.despawnMargin = 2 * e.viewMargin;
      e.vy = 0;
      SyncEnemyTurnFrame6(e);
      UpdateBossGaugeFromEnemy(e);
      break;
    case ENEMY_WRECK_FALLING:
      FallWreck(e);
      break;
    case ENEMY_WRECK:
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

// Spawn, flight and death of the boss's bit; a destroyed bit leaves only a tiny explosion.
void UpdateStage37BossBit(Enemy& bit) {
  switch (bit.state) {
    case ENEMY_SPAWNED:
      SetUpBit(bit);
      break;
    case ENEMY_ACTIVE:
      RunBit(bit);
      break;
    case ENEMY_DESTROYED:
      SpawnTinyExplosion(bit.x, bit.y);
      bit.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

// ---- the legs and the thruster -------------------------------------------------------------

void UpdateStage37BossLegPart(EnemyPart& leg) {
  if (leg.owner == nullptr) return;
  // The role is copied from the spawn parameter on the first update, since frame is later used for
  // pictures.
  if (leg.state == PART_CREATED) Stage37LimbRole(leg) = leg.frame;
  const int16_t role = static_cast<int16_t>(Stage37LimbRole(leg));
  // The thruster is routed before the leg set-up, so it never gets the leg's hit circles or damage
  // modes.
  if (role == LEG37_THRUSTER) {
    RunThruster(leg);
    return;
  }
  if (leg.state == PART_CREATED) SetUpLeg(leg, role);
  if (leg.state == PART_DESTROYED || leg.state == PART_AFTER_DEATH) {
    DropLeg(leg, role);
    return;
  }
  if (leg.state != PART_ACTIVE) return;
  const Enemy& boss = *leg.owner;
  FollowFacing(leg);
  // The thigh hangs on the body; the shin and foot each hang on the segment above.
  if (role == LEG37_THIGH) {
    PlacePartOnOwner(leg);
    ApplyPartRecoilAndOffsets(0, leg, 0);
  } else {
    PlacePartOnParent(leg);
    ApplyPartRecoil(leg);
  }
  bool crouch = false;
  const LegPose& pose = ChooseLegPose(boss, crouch);
  int16_t target = IsFrontLimb(leg) ? pose.front[role] : pose.back[role];
  // Mirrors a left-facing angle for the right side. For example, 160 becomes (512 - 160) + 512 =
  // 864.
  if (FacesRight(boss)) target = static_cast<int16_t>(WrapAngleInt(512 - target) + 512);
  // Crouch poses turn at 16 a frame; otherwise a far leg turns at its role's rate and a near one
  // at 1.
  double step = 1;
  if (crouch) {
    step = kCrouchLegTurn;
  } else if (std::fabs(GetAngleDifference(target, leg.drawAngle)) > kFarOff) {
    step = kLegFarTurn[role];
  }
  leg.drawAngle = TurnAngleTowards(WrapAngle(target), leg.drawAngle, step);
}

// ---- the arms and the gun ------------------------------------------------------------------

namespace {

// Before the boss is alerted the gun points straight ahead. While it may not fire it holds a set
// angle. Otherwise it aims at the player, clamped to an arc on the facing side around the body
// angle.
double GunTarget(const EnemyPart& arm) {
  const Enemy& boss = *arm.owner;
  const bool left = IsFacingLeft(boss);
  if (boss.awareness != kAwarenessAlerted) return left ? 512 : 0;
  if (!GunMayFire(boss)) return left ? 384 : 128;
  const double toMech = GetAngleTo(arm.x, arm.y, PlayerAimX(), PlayerAimY());
  return left ? ClampAngleToArc(toMech, 384, 640, boss.bodyAngle)
              : ClampAngleToArc(toMech, 896, 128, boss.bodyAngle);
}

void DrawArm(EnemyPart& arm) {
  // Aim angles are kept in left-facing terms; the right side draws them half a turn round.
  arm.drawAngle = IsFacingLeft(*arm.owner) ? arm.aimAngle : WrapAngle(arm.aimAngle + 512);
}

void RunGun(EnemyPart& gun) {
  const Enemy& boss = *gun.owner;
  PlacePartOnParent(gun);
  ApplyPartRecoil(gun);
  MirrorPartAngles(gun);
  const double target = GunTarget(gun);
  IsPartLineOfSightBlocked(gun, TruncateAngle(target));
  // Firing starts only when the gun may fire, the timer is on the scaled interval, the aim is
  // within 64 units of the target, the cooldown starts, and the trigger is idle. Because the tests
  // short-circuit, the cooldown is tried only after the earlier tests pass.
  if (GunMayFire(boss) &&
      gun.fireTimer % ScaleByDifficulty(kStage37BossGunInterval, kBossColumn, false) == 0 &&
      std::fabs(GetAngleDifference(target, gun.aimAngle)) < kStage37BossGunOnTarget &&
      TryStartPartFireCooldown(gun, kStage37BossGunInterval, kBossColumn) && gun.trigger == 0) {
    gun.trigger = 1;
  }
  // A stage clear freezes a shot in progress; the bullet leaves 105 px along the aim and 15 px to
  // the side.
  if (gun.trigger > 0 && StageClearFlag == 0) {
    if (++gun.trigger == kGunFiresAt) {
      const double side = IsFacingLeft(boss) ? kGunSide : -kGunSide;
      SpawnEnemyBullet(GetRotatedX(gun.x, kStage37BossGunMuzzle, side, gun.aimAngle),
                       GetRotatedY(gun.y, kStage37BossGunMuzzle, side, gun.aimAngle), kStage37GunBulletSpeed,
                       gun.aimAngle, BULLET_LARGE, boss.slot, kStage37GunMargin, 0, 0, 1, 0);
      gun.recoil = kGunRecoil37;
    }
    if (gun.trigger >= kGunDoneAt) gun.trigger = 0;
  }
  // The aim turns 4.8 a frame after the firing test, so a shot uses the angle from the previous
  // frame.
  gun.aimAngle = TurnAngleTowards(target, gun.aimAngle, kGunTurn37);
  DrawArm(gun);
}

// The back arm's angles for each attack step, facing left / right.
struct BackArmPose {
  int16_t left, right;
};
// In the raise step, the upper arm and forearm take different angles; in the swing step both take
// 320 or 192. Every other step returns the rest pose.
BackArmPose BackArmTarget(int32_t step, bool upper) {
  if (step == ATTACK37_RAISE_BLADE) return upper ? BackArmPose{640, 896} : BackArmPose{831, 705};
  if (step == ATTACK37_SWING) return {320, 192};
  return upper ? BackArmPose{192, 320} : BackArmPose{384, 128};
}

void RunBackArm(EnemyPart& arm, bool upper) {
  Enemy& boss = *arm.owner;
  if (upper) {
    PlacePartOnOwner(arm);
    ApplyPartRecoilAndOffsets(0, arm, 0);
  } else {
    PlacePartOnParent(arm);
    ApplyPartRecoil(arm);
  }
  const int32_t step = Stage37BossAttackStep(boss);
  // During a turn only the upper arm snaps to 256; the forearm keeps its own rules.
  if (upper && IsTurning(boss)) {
    arm.aimAngle = 256;
  } else if (step != ATTACK37_SWING_DONE) {
    const BackArmPose pose = BackArmTarget(step, upper);
    const int16_t target = IsFacingLeft(boss) ? pose.left : pose.right;
    arm.aimAngle = TurnAngleTowards(target, arm.aimAngle, kBackArmTurn);
    // The blade is up: the swing may begin.
    if (!upper && step == ATTACK37_RAISE_BLADE && arm.aimAngle == target) {
      Stage37BossAttackStep(boss) = ATTACK37_SWING;
    }
  }
  DrawArm(arm);
}

}  // namespace

// The role comes from the spawn parameter. The front arms draw behind the body when facing right
// and the back arm when facing left. The front upper arm follows the gun's target offset by a
// quarter turn, turning 2 units a frame.
void UpdateStage37BossArmGunPart(EnemyPart& arm) {
  if (arm.owner == nullptr) return;
  if (arm.state == PART_CREATED) Stage37LimbRole(arm) = arm.frame;
  const int16_t role = static_cast<int16_t>(Stage37LimbRole(arm));
  if (arm.state == PART_CREATED) {
    if (role == ARM37_FRONT_UPPER || role == ARM37_BACK_UPPER) arm.aimAngle = 256;
    arm.viewMargin = 112;
    const bool frontArm = role == ARM37_FRONT_UPPER || role == ARM37_GUN;
    arm.behindWhenRight = frontArm ? 1 : 0;
    arm.behindWhenLeft = frontArm ? 0 : 1;
    arm.state = PART_ACTIVE;
  }
  if (arm.state == PART_DESTROYED) {
    // Only the front upper arm explodes; the other arm parts are simply freed.
    if (role == ARM37_FRONT_UPPER) SpawnSmallExplosion(arm.x, arm.y, true);
    arm.state = PART_FREE;
    return;
  }
  if (arm.state != PART_ACTIVE) return;
  const Enemy& boss = *arm.owner;
  arm.facing = boss.facing;
  switch (role) {
    case ARM37_FRONT_UPPER: {
      PlacePartOnOwner(arm);
      ApplyPartRecoilAndOffsets(0, arm, 0);
      if (IsTurning(boss)) {
        arm.aimAngle = 256;
      } else {
        const double target = GunTarget(arm) + (IsFacingLeft(boss) ? -256 : 256);
        arm.aimAngle = TurnAngleTowards(WrapAngle(target), arm.aimAngle, kUpperArmTurn);
      }
      DrawArm(arm);
      break;
    }
    case ARM37_GUN:
      RunGun(arm);
      break;
    case ARM37_BACK_UPPER:
      RunBackArm(arm, true);
      break;
    default:
      RunBackArm(arm, false);
      break;
  }
}

// ---- the blade -----------------------------------------------------------------------------

void UpdateStage37BossBladePart(EnemyPart& blade) {
  // Trigger 0 is idle, 2 and up runs the wind-up and the time out, and 1 draws the blade back.
  // After a wait scaled from 8 frames, the picture climbs one step a frame to 5. There the blade
  // cuts for 16 frames, then retracts one step every 4 frames. Reaching 0 sets ATTACK37_SWING_DONE
  // for WalkAndDash.
  if (blade.state == PART_CREATED) {
    blade.frame = 0;
    blade.viewMargin = 128;
    blade.shotTestMode = 0;
    blade.contactDamage = kBladeTouch;
    blade.behindWhenLeft = 1;
    blade.blendMode = kEffectBlendAdditive;
    blade.blendValue = 255;
    SetPartHitCircles(blade, kBladeCircles);
    blade.state = PART_ACTIVE;
  }
  // The blade is tied to its forearm parent as well as the boss.
  if (!VanishOrGoOn(blade, blade.parent)) return;
  Enemy& boss = *blade.owner;
  const EnemyPart& forearm = *blade.parent;
  blade.facing = boss.facing;
  PlacePartOnParent(blade);
  ApplyPartRecoil(blade);
  blade.aimAngle = forearm.aimAngle;
  // The blade's picture is mirrored on the opposite side from the arms: half a turn is added when
  // facing left.
  blade.drawAngle = IsFacingLeft(boss) ? WrapAngle(blade.aimAngle + 512) : blade.aimAngle;

  // A new swing needs the boss grounded and the blade fully retracted, so one swing step starts
  // the blade only once.
  if (Stage37BossAttackStep(boss) == ATTACK37_SWING && boss.airborne == 0 && StageClearFlag == 0 &&
      blade.trigger == 0 && blade.frame == 0) {
    blade.trigger = 2;
    PlaySoundEffect(SE_STAGE_3);
  } else if (blade.trigger >= 2) {
    ++blade.trigger;
    if (blade.frame == kBladeOutFrame) {
      if (++Stage37BladeOutFrames(blade) >= kBladeOutFor) {
        blade.trigger = 1;  // it draws back in
        blade.shotTestMode = 0;
      }
    } else if (blade.trigger >= ScaleByDifficulty(kBladeWaitFrames, kBossColumn, false)) {
      if (++blade.frame == kBladeOutFrame) {
        blade.shotTestMode = 1;  // it cuts the mech but takes no shots
        Stage37BladeOutFrames(blade) = 0;
      }
    }
  } else if (blade.trigger == 1) {
    if (blade.frameCount % kBladeRetractEvery == 0) --blade.frame;
    if (blade.frame <= 0) {
      blade.frame = 0;
      blade.trigger = 0;
      Stage37BossAttackStep(boss) = ATTACK37_SWING_DONE;
    }
  }
}

// ---- the top and chest pieces --------------------------------------------------------------

void UpdateStage37BossDropPart(EnemyPart& top) {
  // When destroyed, the top piece falls to the wreck floor and is freed there; until then it sits
  // level on the body.
  if (top.owner == nullptr) return;
  if (top.state == PART_CREATED) {
    top.viewMargin = 32;
    top.state = PART_ACTIVE;
  }
  if (top.state == PART_DESTROYED) {
    Stage37LimbFallSpeed(top) = 0;
    top.state = PART_AFTER_DEATH;
  }
  if (top.state == PART_AFTER_DEATH) {
    DropLimb(top);
    return;
  }
  if (top.state != PART_ACTIVE) return;
  PlacePartOnOwner(top);
  ApplyPartRecoilAndOffsets(0, top, 0);
  top.facing = top.owner->facing;
  top.drawAngle = 0;
}

// The chest tilts 6 units a frame toward 928 or 96 when dashing and toward 992 or 32 when walking
// fast. It turns back to 0 otherwise, and snaps to 0 during a turn. When destroyed it leaves a
// medium fireball.
void UpdateStage37BossTiltPart(EnemyPart& chest) {
  if (chest.owner == nullptr) return;
  if (chest.state == PART_CREATED) {
    chest.viewMargin = 96;
    chest.state = PART_ACTIVE;
  }
  if (chest.state == PART_DESTROYED) {
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, chest.x, chest.y, 0, 0, 0.0, 1, 1.0);
    chest.state = PART_FREE;
    return;
  }
  if (chest.state != PART_ACTIVE) return;
  const Enemy& boss = *chest.owner;
  chest.facing = boss.facing;
  PlacePartOnOwner(chest);
  ApplyPartRecoilAndOffsets(0, chest, 0);
  if (IsTurning(boss)) {
    chest.drawAngle = 0;
    return;
  }
  int16_t target = 0;
  if (MovingLeftFast(boss)) target = boss.sliding != 0 ? 928 : 992;
  if (MovingRightFast(boss)) target = boss.sliding != 0 ? 96 : 32;
  chest.drawAngle = TurnAngleTowards(target, chest.drawAngle, kChestTurn);
}

// Routes both enemy types and the five part types of stage 37 to their update functions.
void RegisterStage37BossMech() {
  RouteStageEnemy(kBossMechStage, kStage37BossType, UpdateStage37Boss);
  RouteStageEnemy(kBossMechStage, kStage37BitType, UpdateStage37BossBit);
  RouteStagePart(kBossMechStage, kStage37BossLegType, UpdateStage37BossLegPart);
  RouteStagePart(kBossMechStage, kStage37BossArmGunType, UpdateStage37BossArmGunPart);
  RouteStagePart(kBossMechStage, kStage37BossBladeType, UpdateStage37BossBladePart);
  RouteStagePart(kBossMechStage, kStage37BossDropType, UpdateStage37BossDropPart);
  RouteStagePart(kBossMechStage, kStage37BossTiltType, UpdateStage37BossTiltPart);
}
