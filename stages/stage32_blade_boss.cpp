// Stage 32: the falling platforms, the flying blade boss with its legs,
// arms, blades, flames, guns and vent, its spiral bullets and the flashes of
// its cuts.
#include "stages/stage32_blade_boss.h"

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
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flyer_motion.h"
#include "stages/kit/flying_wreck.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

// The legs first (the blades, flames and arms hang on them), then the gun
// under the body; in front the two aimed guns and the vent.
const PartTreeRow kBladeBossParts[kBladeBossPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, start frame
    {PartList::kBack, kBladeBossLeftLegSlot, kStage32LegType, -26, 49, 0, -1, 0},
    {PartList::kBack, kBladeBossRightLegSlot, kStage32LegType, 26, 49, 0, -1, 1},
    {PartList::kBack, kBladeBossLeftBladeSlot, kStage32BladeType, -21, -40, 480,
     kBladeBossLeftLegSlot, 1},
    {PartList::kBack, kBladeBossRightBladeSlot, kStage32BladeType, 21, -40, 32,
     kBladeBossRightLegSlot, 0},
    {PartList::kBack, 2, kStage32FlameType, -28, 12, 128, kBladeBossLeftLegSlot, 0},
    {PartList::kBack, 3, kStage32FlameType, 28, 12, 896, kBladeBossRightLegSlot, 0},
    {PartList::kBack, 4, kStage32ArmType, -4, 23, 64, kBladeBossLeftLegSlot, 0},
    {PartList::kBack, 5, kStage32ArmType, 4, 23, 960, kBladeBossRightLegSlot, 1},
    {PartList::kBack, kBladeBossGunSlot, kStage32GunType, 0, 83, 256, -1, 0},
    {PartList::kFront, 0, kStage32AimedGunType, -30, 26, 0, -1, 0},
    {PartList::kFront, 1, kStage32AimedGunType, 30, 26, 0, -1, 0},
    {PartList::kFront, kBladeBossVentSlot, kStage32VentType, 0, 16, 0, -1, 0},
};

namespace {

// The stage number that every route in RegisterStage32BladeBoss is keyed on.
constexpr int16_t kStage32 = 32;

// ---- the platforms ---------------------------------------------------------------
// A deck 160 px wide, 16 px above its centre and 12 below.
constexpr int16_t kStage32PlatformHalfWidth = 80;
// The deck reaches 16 px above its centre and 12 below, so it is 28 px thick in all.
constexpr int16_t kStage32PlatformUp = 16;
constexpr int16_t kStage32PlatformDown = 12;
// Serves as both the view margin and the despawn margin in SetUpPlatform.
constexpr double kStage32PlatformMargin = 80;

// ---- the boss ----------------------------------------------------------------------
constexpr HitCircleRow kBossCircles[] = {{42, 0, 30}, {26, 0, -30}};
// The body box is 232 px wide and 96 px tall, centred on the boss.
constexpr int16_t kBossHalfWidth = 116;
constexpr int16_t kBossUp = 48;
constexpr int16_t kBossDown = 48;
constexpr double kBossMargin = 96;
// Twice the 96 px view margin, so the boss is only dropped well outside the view.
constexpr double kBossDespawnMargin = 192;
constexpr double kStage32BossCruise = 3.2;
// SetUpBoss shifts the boss 16 px right before it takes its home x, so home is the spawn x plus
// 16.
constexpr double kBossSetUpShift = 16;
constexpr int16_t kTargetSignBelow = 20;

// The chase: a point 224 px above the mech's first hit circle, moved 64 px
// toward home; the boss never sinks closer than 192 px above that circle.
constexpr double kStage32ChaseAbove = 224;
// The aim point moves toward home: with the mech left of home the boss aims 64 px right of it, and
// otherwise 64 px left.
constexpr double kChaseTowardHome = 64;
constexpr double kStage32ChaseTurn = 4;
// Once the boss is lower than 192 px above the mech's aim point and still moving down, Chase
// brakes it.
constexpr double kLowestAbove = 192;
// Each braking frame takes 0.1 off the speed, so the 3.2 start speed falls to rest in 32 frames.
constexpr double kStage32BrakeStep = 0.1;
// The chase speed: 1.8 flying away from the point, 3.336 flying straight at it.
constexpr double kChaseSpeedPerUnit = 0.003;
// The cruise speed is |512 - off| x 0.003 + 1.8, where off is the angle gap between aim and
// heading: 3.336 at off 0, 2.568 at off 256 and 1.8 at off 512.
constexpr double kChaseSpeedBase = 1.8;
// Speed climbs by a sixteenth of the cruise speed per frame, so from rest it reaches cruise in
// about 16 frames.
constexpr double kChaseSpeedSteps = 16;

// The slash: wind-up and follow-through angles for a mech on the left and
// on the right; the rush point 128 px beside and 200 px above the mech.
constexpr int16_t kWindUpLeft = 448, kWindUpRight = 576;
// The two sides mirror each other: the wind-up angles sit 64 either side of 512, and 832 is 1024
// minus 192.
constexpr int16_t kFollowThroughLeft = 832, kFollowThroughRight = 192;
constexpr double kRushBeside = 128;
constexpr double kRushAbove = 200;
// Turn steps per frame for the body: 8 into the wind-up, 24 through the cuts and 8 on the way back
// to level.
constexpr int32_t kWindUpTurn = 8;
constexpr int32_t kCutTurn = 24;
constexpr int32_t kRecoveryTurn = 8;
// HoldPose counts these frames only while the body sits on its pose.
constexpr int32_t kWindUpHold = 16;
constexpr int32_t kFollowThroughHold = 24;
// Once the boss is this close to its rush point (scaled by difficulty), it stops speeding up and
// brakes.
constexpr double kRushArrival = 8;
constexpr double kRushSpeed = 6.4;
constexpr double kRushSpeedUp = 0.4;
constexpr double kRushBrake = 0.2;

// The vent's rings: a fire interval of 160 frames (balance column 2).
constexpr int16_t kVentInterval = 160;
// The balance column that the vent's and both guns' ScaleByDifficulty and cooldown calls read.
constexpr int16_t kFireColumn = 2;

// The wreck falls with gravity 0.24 (single precision) in flames: every 4th
// frame a medium fireball on it, and two frames later a small one within
// 40 px of it (a box 80 by 80). It bursts on the camera's bottom bound with
// a 16-frame quake, and lies hidden for a frame.
constexpr double kStage32WreckGravity = 0.24f;
// The gravity is the float 0.24 widened to double. burstBelowView 0 makes the wreck burst right on
// the camera's bottom bound.
constexpr FlyingWreckStyle kWreckFall = {
    .gravity = kStage32WreckGravity,
    .burstBelowView = 0,
    .fire = {.every = 4,
             .onBeat = {.kind = EFFECT_FIREBALL_MEDIUM},
             .offBeat = {.kind = EFFECT_FIREBALL_SMALL, .spreadX = 81, .spreadY = 81}},
    .blast = [](double x, double y) { SpawnMediumExplosionB(x, y, true); },
    .ringed = false,
    .shake = 16,
    .burnsAsItBursts = true,
    .liesAsWreck = true,
};
// Layers passed to SpawnEffect: the blade flash goes on layer 1, and the blade and wing-tip bursts
// go on layer 0.
constexpr int16_t kFlameLayer = 1;
constexpr int16_t kBurstLayer = 0;

// ---- the parts ---------------------------------------------------------------------
constexpr double kLegLag = 4;
constexpr int16_t kLegMargin = 112;
// These match the legs' attach points in kBladeBossParts, so a leg returning to flight slides back
// to where it was built.
constexpr double kLegAttachX = 26, kLegAttachY = 49;
constexpr double kLegRaisedX = 28;
// The leg's attach point moves 4 px a frame on each axis, both in flight and on the swing up.
constexpr double kLegStep = 4;
constexpr double kLegFlightTurn = 12;
constexpr double kLegSwingTurn = 8;
// Phases the legs swing to once transformed. 704 is 1024 minus 320, so the two legs mirror each
// other.
constexpr int16_t kRightLegRaised = 320, kLeftLegRaised = 704;
// The wing tips burst 104 px either side and 14 px above the leg.
constexpr double kLegBurstSide = 104;
// Where the wing-tip fireballs spawn when the wreck bursts.
constexpr double kLegBurstAbove = 14;

constexpr double kArmFoldTurn = 16;
// An arm slides from 23 down to -28 when it folds. That is 51 px at 4 a frame, 13 frames, and back
// out at 2 a frame, 26 frames.
constexpr double kArmRetracted = -28;
constexpr double kStage32ArmExtended = 23;
constexpr double kArmRetractStep = 4;
constexpr double kArmExtendStep = 2;
// The same angles as the arm rows in kBladeBossParts: 64 for the left arm (picture 0) and 960 for
// the right (picture 1).
constexpr int16_t kRightArmRest = 960, kLeftArmRest = 64;

// The blades' attach point in kBladeBossParts. Transformed, a blade slides out to x 43 and y -13;
// the 22 px in x take 6 frames at 4 a frame.
constexpr double kBladeFlightX = 21, kBladeFlightY = -40;
constexpr double kBladeOutX = 43;
constexpr double kBladeTransformedY = -13;
constexpr double kBladeStep = 4;
constexpr double kBladeTurn = 8;
// The phase at which a blade counts as down. Only on that exact value does it slide out, glow and
// let the slash begin.
constexpr int16_t kBladeDown = 256;
constexpr int16_t kLeftBladeRest = 480, kRightBladeRest = 32;
// The glow moves 8 a frame between 128 and 255, so brightening or dimming takes 16 frames.
constexpr int32_t kBladeBrightOut = 255, kBladeDimIn = 128;
constexpr int32_t kBladeBrightnessStep = 8;
// The cut flash spawns 120 px along the blade and 20 px across it.
constexpr double kFlashAlong = 120, kFlashAcross = 20;

// The under-body gun rests 83 px below the body's centre (its table row) in flight and slides to
// 50 once transformed. The 33 px at 2 a frame take 17 frames.
constexpr double kStage32GunRest = 83;
constexpr double kGunTransformed = 50;
constexpr double kGunSlide = 2;
constexpr double kStage32GunTurn = 4.8;
constexpr double kGunStowTurn = 16;
// A gun only starts a burst while its aim lies within 64 angle units of the angle it wants.
constexpr double kStage32GunOnTarget = 64;
constexpr int16_t kStage32GunInterval = 128;
// The aimed guns fire when the fire timer's remainder by the scaled 128 equals the scaled 64. The
// under-body gun fires on remainder 0.
constexpr int16_t kAimedGunOffset = 64;  // half a gun period later
// The 16 px margin serves both MayStartBurst's on-screen test and the bullets' on-screen margin.
constexpr double kFireOnScreenMargin = 16;
constexpr int16_t kFireOnScreenDivisor = 2;
constexpr int32_t kStage32BurstShotEvery = 8;
constexpr int32_t kStage32BurstEnd = 32;
// Muzzle distances along the aim angle, from the part's x and visual y.
constexpr double kStage32GunMuzzle = 33, kAimedGunMuzzle = 10;
constexpr double kStage32GunBulletSpeed = 2.5, kAimedGunBulletSpeed = 2.1;

// Eight bullets 128 apart fill the full 1024-unit circle. Each ring is then turned 64, half a
// spacing, so each ring fires between the last one's lines.
constexpr int kRingBullets = 8;
constexpr int16_t kRingSpacing = 128;
constexpr int16_t kRingTurn = 64;
// The vent charges 32 frames from its trigger to the ring.
constexpr int16_t kVentCharge = 32;
constexpr double kRingSpeed = 2.4;
// Idle, the vent's glow fades 4 a frame. Charging, it rises 8 a frame and reaches 255 in 32
// frames, as the ring fires.
constexpr int16_t kVentFade = 4, kVentGlow = 8;

// ---- the spiral bullets and the flash -------------------------------------------
constexpr int16_t kSpiralDamage = 38;
// The orbit angle moves 2 units a frame, a full turn every 512 frames. The sprite spins 64 a
// frame, a full turn every 16.
constexpr int32_t kSpiralOrbitTurn = 2;
constexpr int16_t kSpiralSpin = 64;
constexpr int16_t kFlashStartBlend = 128;
// The flash starts at blend 128 and loses 8 a frame, so it is freed on its 16th frame.
constexpr int16_t kFlashFade = 8;
constexpr int16_t kFlashMargin = 120;

// Every phase ordered below kBladeBossTransformed counts as flight. Every part switches between
// its flight and transformed poses on this test.
bool InFlight(const Enemy& boss) { return boss.subState < kBladeBossTransformed; }

// +1 for the right-hand part of a pair (start frame 1), -1 for the left.
double LegSide(const EnemyPart& leg) { return leg.frame == 1 ? 1.0 : -1.0; }

// This may be null. StartAttacks checks for that before touching the vent.
EnemyPart* Vent(const Enemy& boss) { return GetFrontPart(boss, kBladeBossVentSlot); }

// Stores the slash side (1 with the mech to the left) in both blades' trigger. CutWithBlade passes
// it into the flash effect.
void SetBladeSides(const Enemy& boss, int16_t side) {
  for (const int16_t slot : {kBladeBossLeftBladeSlot, kBladeBossRightBladeSlot}) {
    if (EnemyPart* blade = GetBackPart(boss, slot)) blade->trigger = side;
  }
}

// ---- the boss's phases ---------------------------------------------------------------

void Chase(Enemy& e) {
  // Chase steers the heading toward a point above the mech and sets the speed from how well the
  // heading lines up with that point. It brakes at its patrol edge, when too low, or while the
  // vent charges.
  const double playerX = PlayerAimX();
  const double aimY = PlayerAimY() - kStage32ChaseAbove;
  double aim = GetAngleTo(e.x, e.y, playerX, aimY);
  const double heading = e.spawnAngle;
  const double home = BladeBossHomeX(e);
  bool braking = false;
  // Past the left edge with a heading between kAngleDown and kAngleUp, or past the right edge with
  // a heading outside that range, the boss stops turning and only brakes. Its aim stays on the
  // point straight above the mech.
  if ((e.x < home - kBladeBossPatrolReach && heading > kAngleDown && heading < kAngleUp) ||
      (e.x > home + kBladeBossPatrolReach && (heading < kAngleDown || heading > kAngleUp))) {
    braking = true;  // the edge of its patrol
  } else {
    const double aimX = playerX < home ? playerX + kChaseTowardHome : playerX - kChaseTowardHome;
    aim = GetAngleTo(e.x, e.y, aimX, aimY);
    e.spawnAngle = TurnAngleTowards(aim, e.spawnAngle, kStage32ChaseTurn);
  }
  // On this frame the speed also gets the general brake further down, so it sheds up to 0.2 in
  // all.
  if (e.y > PlayerAimY() - kLowestAbove && e.vy > 0) {
    braking = true;
    e.speed = ApproachDouble(e.speed, kStage32BrakeStep, 0.0);
  }
  const double off = std::fabs(GetAngleDifference(aim, e.spawnAngle));
  const double cruise = std::fabs(512 - off) * kChaseSpeedPerUnit + kChaseSpeedBase;
  const EnemyPart* vent = Vent(e);
  // A nonzero vent trigger means a ring is charging, so the boss slows to a halt while it charges.
  if (braking || GetPartTrigger(vent) != 0) {
    e.speed = ApproachDouble(e.speed, kStage32BrakeStep, 0.0);
  } else {
    e.speed = ApproachDouble(e.speed, cruise / kChaseSpeedSteps, cruise);
  }
  // Once stopped, the heading snaps straight onto the aim, so a boss braked at its edge or by the
  // vent sets off again toward the mech.
  if (e.speed == 0) e.spawnAngle = aim;
}

void SetUpSlash(Enemy& e) {
  // With the mech to the left, the rush point is 128 px right of the mech, and the wind-up and
  // follow-through use the left-hand angles. The rush point is taken from PlayerX and PlayerY, not
  // the aim point, and truncated to whole pixels.
  const bool mechLeft = PlayerAimX() < e.x;
  const int16_t side = mechLeft ? 1 : 0;
  BladeBossWindUpAngle(e) = mechLeft ? kWindUpLeft : kWindUpRight;
  BladeBossFollowThroughAngle(e) = mechLeft ? kFollowThroughLeft : kFollowThroughRight;
  SetBladeSides(e, side);
  e.subState = BLADE_BOSS_WIND_UP;
  BladeBossHoldFrames(e) = 0;
  BladeBossSlashTurn(e) = kWindUpTurn;
  BladeBossRushX(e) = TruncateToInt(PlayerX + (mechLeft ? kRushBeside : -kRushBeside));
  BladeBossRushY(e) = TruncateToInt(PlayerY - kRushAbove);
  // The heading is set once, toward the rush point. RushToSlashPoint then only changes the speed,
  // not the course.
  e.spawnAngle = GetAngleTo(e.x, e.y, BladeBossRushX(e), BladeBossRushY(e));
}

// The body turns toward `target` by at most the slash's turn, landing on
// it; true while it is there.
bool TurnBodyInSlash(Enemy& e, double target, bool slowNearTarget) {
  // With slowing on, the step is the smaller of the slash turn and off + 1. For example, 5 units
  // off with a turn of 24 gives a step of 6.
  const int32_t off = std::abs(GetAngleDifferenceInt(e.bodyAngle, TruncateAngle(target)));
  const double step = slowNearTarget ? std::min(off + 1, BladeBossSlashTurn(e))
                                     : BladeBossSlashTurn(e);
  e.bodyAngle = TruncateAndWrapAngle(TurnAngleTowards(target, e.bodyAngle, step));
  return e.bodyAngle == TruncateAngle(target);
}

// Holds the body at a pose; on the `hold`th frame there, the next phase.
void HoldPose(Enemy& e, double pose, int32_t hold, int16_t next, int32_t nextTurn) {
  // Pre-incremented, the count reaches `hold` on the hold-th frame the body sits on the pose,
  // counting the frame it arrives. With 16, the phase changes on that 16th frame.
  if (!TurnBodyInSlash(e, pose, true)) return;
  if (++BladeBossHoldFrames(e) < hold) return;
  e.subState = next;
  BladeBossHoldFrames(e) = 0;
  BladeBossSlashTurn(e) = nextTurn;
}

void RunPhase(Enemy& e) {
  // The slash cycle runs SLASH_BRAKE to a stop, then TRANSFORM until a blade is out, then SET_UP
  // for one frame, WIND_UP, FIRST_CUT back to level, SECOND_CUT, RECOVERY to level, then BRAKE and
  // CHASE.
  switch (e.subState) {
    case BLADE_BOSS_BRAKE:
      e.speed = ApproachDouble(e.speed, kStage32BrakeStep, 0.0);
      if (e.speed == 0) e.subState = BLADE_BOSS_CHASE;
      break;
    case BLADE_BOSS_CHASE:
      Chase(e);
      break;
    case BLADE_BOSS_SLASH_BRAKE:
      e.speed = ApproachDouble(e.speed, kStage32BrakeStep, 0.0);
      if (e.speed == 0) {
        e.subState = BLADE_BOSS_TRANSFORM;
        // The transform sound plays once, on the frame the boss comes to rest.
        PlaySoundEffect(SE_STAGE_0);  // the transform
      }
      break;
    case BLADE_BOSS_SLASH_SET_UP:
      SetUpSlash(e);
      break;
    case BLADE_BOSS_WIND_UP:
      HoldPose(e, BladeBossWindUpAngle(e), kWindUpHold, BLADE_BOSS_FIRST_CUT, kCutTurn);
      break;
    case BLADE_BOSS_FIRST_CUT:
      if (TurnBodyInSlash(e, 0, false)) e.subState = BLADE_BOSS_SECOND_CUT;
      break;
    case BLADE_BOSS_SECOND_CUT:
      HoldPose(e, BladeBossFollowThroughAngle(e), kFollowThroughHold, BLADE_BOSS_RECOVERY,
               kRecoveryTurn);
      break;
    case BLADE_BOSS_RECOVERY:
      if (TurnBodyInSlash(e, 0, false)) e.subState = BLADE_BOSS_BRAKE;
      break;
    default:  // transforming: the blades end it
      break;
  }
}

// Through the slash the boss rushes to its point and stops there.
void RushToSlashPoint(Enemy& e) {
  // This runs on every frame from the wind-up on. Far from the point it speeds up by 0.4 toward
  // 6.4; near it, it brakes by 0.2 (all scaled by difficulty).
  const double arrival = ScaleSpeedByDifficulty(kRushArrival, 0);
  if (GetDistance(e.x, e.y, BladeBossRushX(e), BladeBossRushY(e)) >= arrival) {
    e.speed = ApproachDouble(e.speed, ScaleSpeedByDifficulty(kRushSpeedUp, 0),
                             ScaleSpeedByDifficulty(kRushSpeed, 0));
  } else {
    e.speed = ApproachDouble(e.speed, ScaleSpeedByDifficulty(kRushBrake, 0), 0.0);
    // The point is moved to where the boss stands, so the next frame's gap is only that frame's
    // movement and braking goes on.
    BladeBossRushX(e) = TruncateToInt(e.x);
    BladeBossRushY(e) = TruncateToInt(e.y);
  }
}

// In flight: the slash every 640 frames, the vent's rings between.
void StartAttacks(Enemy& e) {
  // Attacks start only in the flight phases before the slash. A frame that starts the slash starts
  // no ring.
  if (e.subState >= BLADE_BOSS_SLASH_BRAKE) return;
  if (e.frameCount % kBladeSlashPeriod == kBladeSlashAt && StageClearFlag == 0) {
    e.subState = BLADE_BOSS_SLASH_BRAKE;
    return;
  }
  EnemyPart* vent = Vent(e);
  // A missing vent, or one already charging, starts nothing.
  if (vent == nullptr || vent->trigger != 0) return;
  // A ring needs awareFrames on a multiple of the scaled 160 and the fire cooldown to grant a
  // start. Setting the trigger to 1 begins the vent's 32-frame charge.
  if (e.awareFrames % ScaleByDifficulty(kVentInterval, kFireColumn, false) == 0 &&
      TryStartEnemyFireCooldown(e, kVentInterval, kFireColumn)) {
    vent->trigger = 1;
  }
}

void SetUpBoss(Enemy& e) {
  // The state turns active before the part tree is built. So even when the build fails, the boss
  // flies from the next frame, with its heading, shift, home x and marker never set.
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, kStage32BossHp, 1);
  SetHitCircles(e, kBossCircles);
  SetEnemyBodyBox(e, kBossHalfWidth, kBossUp, kBossDown, -1);
  e.frame = 0;
  e.viewMargin = kBossMargin;
  e.despawnMargin = kBossDespawnMargin;
  e.speed = kStage32BossCruise;
  e.airborne = 1;
  if (!BuildPartTree(e, kBladeBossParts)) return;  // the part pool is full
  e.spawnAngle = kAngleDown;
  e.x += kBossSetUpShift;
  // The patrol in Chase is measured from this x.
  BladeBossHomeX(e) = e.x;
  SpawnInfoMarker(MARKER_TARGET, 0, kTargetSignBelow, 0, &e, nullptr, 0, 0);
  RequestedSlot = 0;  // the boss track
}

void FlyBoss(Enemy& e) {
  FlyerFrame frame;
  // FlyBossAlongHeading moves the boss; when it returns false, nothing else runs this frame.
  // RunPhase goes before the rush, so the frame SetUpSlash enters the wind-up already rushes.
  if (!FlyBossAlongHeading(e, frame)) return;
  RunPhase(e);
  if (e.subState >= BLADE_BOSS_WIND_UP) RushToSlashPoint(e);
  StartAttacks(e);
  CollideFlyer(e, frame);
  LeanWithFlight(e);
  UpdateBossGaugeFromEnemy(e);
}

// The wreck falls straight down in flames and bursts at the camera's bottom
// bound, wherever that lies: over a gap there is no ground to land on, so
// the bound, reached or passed, is where it ends.
void FallWreck(Enemy& e) {
  // The music stops on the frame the fall helper reports true.
  if (FallFlyingWreck(e, kWreckFall)) StopMusic();
}

// ---- part helpers ------------------------------------------------------------------

void DrawOnBody(EnemyPart& part) {
  // A part's phase is relative to the body. The angle in its table row becomes its starting phase
  // when it is created.
  part.drawAngle = WrapAngle(part.owner->bodyAngle + part.phase);
}

void TurnPhase(EnemyPart& part, int16_t target, double step) {
  // The phase is kept truncated and wrapped, so tests like phase == raised can land exactly.
  part.phase = TruncateAndWrapAngle(TurnAngleTowards(target, part.phase, step));
}

// A burst of three shots on its 8th, 16th and 24th frames, over on its 32nd;
// none while the stage is cleared. True on a frame that fires.
bool StepBurst(EnemyPart& gun) {
  // A count of 0 means no burst. A start sets it to 1, and pre-incrementing gives frames 2 to 31,
  // firing on 8, 16 and 24 and clearing on 32. While the stage is cleared the count is left as it
  // stands, so a running burst pauses rather than ends.
  if (BladeBossBurstFrame(gun) == 0 || StageClearFlag != 0) return false;
  const int32_t frame = ++BladeBossBurstFrame(gun);
  if (frame >= kStage32BurstEnd) {
    BladeBossBurstFrame(gun) = 0;
    return false;
  }
  return frame % kStage32BurstShotEvery == 0;
}

void FireBurstShot(const EnemyPart& gun, double muzzle, double speed, int32_t kind) {
  // The muzzle point is rotated from the gun's x and visual y along its aim angle. The bullet is
  // credited to the owner's slot.
  const double y = GetPartVisualY(gun);
  SpawnEnemyBullet(GetRotatedX(gun.x, muzzle, 0, gun.aimAngle),
                   GetRotatedY(y, muzzle, 0, gun.aimAngle), speed, gun.aimAngle, kind,
                   gun.owner->slot, kFireOnScreenMargin, 0, 0, 0, 0);
}

// The last gate of a burst's start: the cooldown, on screen at the guns'
// depth, no burst running.
bool MayStartBurst(EnemyPart& gun) {
  // The cooldown is tried first. The on-screen test and the idle-burst test only run if it grants
  // a start.
  return TryStartPartFireCooldown(gun, kStage32GunInterval, kFireColumn) &&
         !IsOffScreen(gun.x, gun.y, kFireOnScreenMargin, kFireOnScreenDivisor) &&
         BladeBossBurstFrame(gun) == 0;
}

double AngleToMechFrom(const EnemyPart& part) {
  // Measured from the part's visual y, so part offsets and recoil shift the aim.
  return GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
}

// Along and across the blade from its root.
double AlongBladeX(const EnemyPart& blade, double along, double across) {
  return GetRotatedX(blade.x, along, across, blade.drawAngle);
}
double AlongBladeY(const EnemyPart& blade, double along, double across) {
  return GetRotatedY(blade.y, along, across, blade.drawAngle);
}

// The blade's picture: frame 1 for the left blade, 0 for the right; its
// circles and points lie to that side of its line.
double BladeSide(const EnemyPart& blade) { return blade.frame == 1 ? -1.0 : 1.0; }

void BurstBlade(const EnemyPart& blade) {
  // The burst runs along the blade: a medium explosion at 53 px, medium fireballs at 93 and 133,
  // and a small one at 173. Each sits 12 px (15 for the last) to the blade's side, at random
  // angles.
  const double t = BladeSide(blade);
  SpawnMediumExplosionB(AlongBladeX(blade, 53, 12 * t), AlongBladeY(blade, 53, 12 * t), true);
  for (const double along : {93.0, 133.0}) {
    const int16_t angle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, AlongBladeX(blade, along, 12 * t),
                AlongBladeY(blade, along, 12 * t), angle, 0, 0.0, kBurstLayer, 1.0);
  }
  const int16_t angle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_SMALL, AlongBladeX(blade, 173, 15 * t),
              AlongBladeY(blade, 173, 15 * t), angle, 0, 0.0, kBurstLayer, 1.0);
}

void CutWithBlade(EnemyPart& blade, Enemy& boss) {
  // shotTestMode 2 marks a cut in progress. In flight the blade puts it back to 3 and its contact
  // damage to 0, so each slash plays the sound again and deals damage only while cutting.
  if (blade.shotTestMode != 2) {  // the first frame of the cut
    PlaySoundEffect(SE_STAGE_1);
    blade.shotTestMode = 2;
    blade.contactDamage = kBladeCutDamage;
  }
  // Only the frame-0 blade spawns the flash, and only while the hold count is 0: through the first
  // cut and the second cut until the body reaches the follow-through pose.
  if (blade.frame != 0 || BladeBossHoldFrames(boss) != 0) return;
  SpawnEffect(EFFECT_STAGE_A, AlongBladeX(blade, kFlashAlong, kFlashAcross),
              AlongBladeY(blade, kFlashAlong, kFlashAcross), TruncateAngle(blade.drawAngle),
              blade.trigger, 0.0, kFlameLayer, 1.0);
}

void SetUpPlatform(Enemy& platform) {
  platform.frame = 0;
  platform.state = ENEMY_ACTIVE;
  platform.viewMargin = kStage32PlatformMargin;
  platform.despawnMargin = kStage32PlatformMargin;
  // If the solid block can't be set up, the position is not kept and the platform stays as it is.
  if (!SetUpSolidBlock(platform, kStage32PlatformHalfWidth, kStage32PlatformUp, kStage32PlatformDown)) return;
  KeepBlockPosition(platform);
}

void FlySpiral(EnemyBullet& b, int32_t turn) {
  // On spawn the bullet's centre is fixed at the spawn point, the orbit starts on its move angle
  // at radius 0, and its speed is halved. It then falls through into the flying step on the same
  // frame, so it first appears at the centre.
  if (b.state == BULLET_SPAWNED) {
    PlaySoundEffect(SE_ENEMY_SHOT2);
    SetEnemyBulletHitCircle(b, 0, 5, 0, 0);
    b.cullMargin = 512;
    b.onScreenMargin = 32;
    b.frame = turn < 0 ? 4 : 5;
    SpiralCentreX(b) = b.x;
    SpiralCentreY(b) = b.y;
    SpiralOrbitAngle(b) = b.moveAngle;
    SpiralRadius(b) = 0;
    b.speed /= 2;
    b.damage = kSpiralDamage;
    b.state = BULLET_FLYING;
  }
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  const int16_t orbit = WrapAngleInt(static_cast<int16_t>(SpiralOrbitAngle(b)));
  // Position is set from the fixed centre, never stepped by speed. The bullet spirals outward
  // around where it spawned.
  b.x = SpiralCentreX(b) + SpiralRadius(b) * CosTable[orbit];
  b.y = SpiralCentreY(b) + SpiralRadius(b) * SinTable[orbit];
  SpiralOrbitAngle(b) = WrapAngleInt(static_cast<int16_t>(orbit + turn * kSpiralOrbitTurn));
  // The radius grows by two thirds of the halved speed each frame. A spawn speed of 2.4 halves to
  // 1.2 and widens the radius 0.8 px a frame.
  SpiralRadius(b) += b.speed * 2 / 3;
  // `turn` is -1 or +1, setting the direction of both the orbit and the sprite's spin, and the
  // frame (4 or 5).
  b.moveAngle = WrapAngleInt(static_cast<int16_t>(b.moveAngle + turn * kSpiralSpin));
  b.drawAngle = b.moveAngle;
}

}  // namespace

// ---- the platforms -------------------------------------------------------------------

void UpdateStage32FallingPlatform(Enemy& platform) {
  // Standing on the platform only sets the flag, so the drop starts on the following frame.
  if (!BeginBlockFrame(platform, SetUpPlatform)) return;
  if (Stage32PlatformFalling(platform) == 0) {
    if (IsBlockStoodOn(platform)) Stage32PlatformFalling(platform) = 1;
    return;  // it falls from the next frame on
  }
  DropBlockOutOfView(platform);
}

// ---- the boss --------------------------------------------------------------------------

void UpdateStage32BladeBoss(Enemy& e) {
  // The boss goes from spawned to active, and from destroyed to a falling wreck and then a wreck.
  // It is freed the frame after it becomes a wreck.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e);
      break;
    case ENEMY_ACTIVE:
      FlyBoss(e);
      break;
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_WRECK_FALLING;
      // The destroyed step runs for one frame: it doubles the despawn margin and zeroes vy so the
      // wreck falls from rest.
      e.despawnMargin = 2 * e.viewMargin;
      e.vy = 0;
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

// ---- the legs ---------------------------------------------------------------------------

void UpdateStage32BossLegPart(EnemyPart& leg) {
  // The side mirrors the leg's hit circles and its attach x.
  const double s = LegSide(leg);
  if (leg.state == PART_CREATED) {
    leg.viewMargin = kLegMargin;
    leg.shotTestMode = 2;
    leg.damageMode = 0;
    const int16_t side = static_cast<int16_t>(s);
    SetEnemyPartHitCircle(leg, 0, 17, static_cast<int16_t>(22 * side), -73);
    SetEnemyPartHitCircle(leg, 1, 24, static_cast<int16_t>(19 * side), -32);
    SetEnemyPartHitCircle(leg, 2, 21, static_cast<int16_t>(5 * side), 8);
    leg.phase = TruncateAngle(leg.drawAngle);
    leg.state = PART_ACTIVE;
  }
  if (leg.owner == nullptr) return;
  Enemy& boss = *leg.owner;
  if (leg.state == PART_DESTROYED) {
    // It trails the falling wreck; where the wreck bursts, its wing tips go.
    PlacePartOnOwnerLagged(leg, kLegLag);
    leg.drawAngle = boss.bodyAngle;
    // ENEMY_WRECK lasts one frame before the boss is freed, so the wing tips burst once and the
    // leg is freed with them.
    if (boss.state != ENEMY_WRECK) return;
    const int16_t leftAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, leg.x - kLegBurstSide, leg.y - kLegBurstAbove, leftAngle,
                0, 0.0, kBurstLayer, 1.0);
    const int16_t rightAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, leg.x + kLegBurstSide, leg.y - kLegBurstAbove, rightAngle,
                0, 0.0, kBurstLayer, 1.0);
    leg.state = PART_FREE;
    return;
  }
  if (leg.state != PART_ACTIVE) return;
  // In flight the leg trails the body by the lag, moves back to its table position and level
  // phase, and sets its trigger to LEG_IN_FLIGHT every frame. That trigger is what the arm waits
  // for before extending again.
  if (InFlight(boss)) {
    PlacePartOnOwnerLagged(leg, kLegLag);
    leg.attachX = ApproachDouble(leg.attachX, kLegStep, kLegAttachX * s);
    leg.attachY = ApproachDouble(leg.attachY, kLegStep, kLegAttachY);
    TurnPhase(leg, 0, kLegFlightTurn);
    leg.trigger = LEG_IN_FLIGHT;
  } else {
    PlacePartOnOwner(leg);
    // Once transformed, the leg waits until its arm has folded and set LEG_SWINGING_UP. Reaching
    // the raised phase sets LEG_SWUNG_UP, which lets its blade turn down.
    if (leg.trigger == LEG_SWINGING_UP) {
      const int16_t raised = s > 0 ? kRightLegRaised : kLeftLegRaised;
      TurnPhase(leg, raised, kLegSwingTurn);
      leg.attachX = ApproachDouble(leg.attachX, kLegStep, kLegRaisedX * s);
      leg.attachY = ApproachDouble(leg.attachY, kLegStep, 0.0);
      if (leg.phase == raised) leg.trigger = LEG_SWUNG_UP;
    }
  }
  DrawOnBody(leg);
}

// ---- the arms ---------------------------------------------------------------------------

void UpdateStage32BossArmPart(EnemyPart& arm) {
  if (arm.state == PART_CREATED) {
    arm.viewMargin = 64;
    arm.phase = TruncateAngle(arm.drawAngle);
    // The start frame (0 left, 1 right) is saved because the frame is set to -1 to hide the arm
    // when folded.
    BladeBossArmPicture(arm) = arm.frame;
    arm.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(arm, arm.parent) || arm.owner == nullptr) return;
  EnemyPart& leg = *arm.parent;
  PlacePartOnParent(arm);
  // Transformed, the arm first turns its phase to 0 (from 64 that takes 4 frames at 16). It then
  // retracts, and only a fully retracted arm starts its leg's swing.
  if (!InFlight(*arm.owner)) {
    if (arm.trigger == 0) {
      TurnPhase(arm, 0, kArmFoldTurn);
      if (arm.phase == 0) arm.trigger = 1;
    } else {
      arm.attachY = ApproachDouble(arm.attachY, kArmRetractStep, kArmRetracted);
      if (arm.attachY == kArmRetracted) {
        // Folded into the leg: the leg may swing up.
        if (leg.trigger == LEG_IN_FLIGHT) leg.trigger = LEG_SWINGING_UP;
        arm.frame = -1;
      }
    }
  } else if (leg.trigger == LEG_IN_FLIGHT) {
    // Back in flight, a folded arm reappears and slides out to 23. Only then does it turn back to
    // its rest angle.
    if (arm.trigger == 1) {
      arm.frame = BladeBossArmPicture(arm);
      arm.attachY = ApproachDouble(arm.attachY, kArmExtendStep, kStage32ArmExtended);
      if (arm.attachY == kStage32ArmExtended) arm.trigger = 0;
    } else {
      TurnPhase(arm, BladeBossArmPicture(arm) == 1 ? kRightArmRest : kLeftArmRest, kArmFoldTurn);
    }
  }
  DrawOnBody(arm);
}

// ---- the blades -------------------------------------------------------------------------

void UpdateStage32BossBladePart(EnemyPart& blade) {
  const double t = BladeSide(blade);
  // The hit circles run from 31 to 200 px along the blade, shifted to its side. The blade starts
  // dim and deals no contact damage until a cut.
  if (blade.state == PART_CREATED) {
    blade.viewMargin = 240;
    blade.phase = TruncateAngle(blade.drawAngle);
    SetEnemyPartHitPoints(blade, -1, 0);
    blade.shotTestMode = 3;
    const int16_t side = static_cast<int16_t>(t);
    const HitCircleRow circles[] = {{23, 31, static_cast<int16_t>(2 * side)},
                                    {22, 74, static_cast<int16_t>(3 * side)},
                                    {19, 113, static_cast<int16_t>(5 * side)},
                                    {17, 146, static_cast<int16_t>(8 * side)},
                                    {16, 178, static_cast<int16_t>(9 * side)},
                                    {9, 200, static_cast<int16_t>(15 * side)}};
    SetPartHitCircles(blade, circles);
    blade.contactDamage = 0;
    blade.auxValue = kBladeDimIn;
    blade.state = PART_ACTIVE;
  }
  if (blade.state == PART_DESTROYED) {
    BurstBlade(blade);
    blade.state = PART_FREE;
    return;
  }
  if (!VanishOrGoOn(blade, blade.parent) || blade.owner == nullptr) return;
  Enemy& boss = *blade.owner;
  // The rest angle is picked by list slot, not by picture side.
  if (InFlight(boss)) {
    blade.shotTestMode = 3;
    blade.contactDamage = 0;
    PlacePartOnParentLagged(blade, kLegLag);
    blade.attachX = ApproachDouble(blade.attachX, kBladeStep, kBladeFlightX * t);
    blade.attachY = ApproachDouble(blade.attachY, kBladeStep, kBladeFlightY);
    const int16_t rest =
        blade.listSlot == kBladeBossLeftBladeSlot ? kLeftBladeRest : kRightBladeRest;
    TurnPhase(blade, rest, kBladeTurn);
  } else {
    PlacePartOnParent(blade);
    // The blade only turns down after its leg has swung up. The slide out, though, checks the
    // phase alone.
    if (blade.parent->trigger == LEG_SWUNG_UP) TurnPhase(blade, kBladeDown, kBladeTurn);
    if (blade.phase == kBladeDown) {
      blade.attachX = ApproachDouble(blade.attachX, kBladeStep, kBladeOutX * t);
      // Whichever blade first reaches 43 px out during the transform starts the slash set-up.
      if (boss.subState == BLADE_BOSS_TRANSFORM && std::fabs(blade.attachX) == kBladeOutX) {
        boss.subState = BLADE_BOSS_SLASH_SET_UP;  // the blade is out: the slash begins
      }
    }
    if (boss.subState == BLADE_BOSS_FIRST_CUT || boss.subState == BLADE_BOSS_SECOND_CUT) {
      CutWithBlade(blade, boss);
    }
    blade.attachY = ApproachDouble(blade.attachY, kBladeStep, kBladeTransformedY);
  }
  // The blade brightens toward 255 only while exactly at the down phase, and dims toward 128
  // otherwise.
  const int32_t brightness = blade.phase == kBladeDown ? kBladeBrightOut : kBladeDimIn;
  blade.auxValue = ApproachInt(blade.auxValue, kBladeBrightnessStep, brightness);
  DrawOnBody(blade);
}

// ---- the flames -------------------------------------------------------------------------

void UpdateStage32BossArmorPart(EnemyPart& flame) {
  if (flame.state == PART_CREATED) {
    flame.blendMode = kEffectBlendAdditive;
    flame.blendValue = 255;
    flame.viewMargin = 48;
    flame.phase = TruncateAngle(flame.drawAngle);
    flame.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(flame, flame.parent) || flame.owner == nullptr) return;
  PlacePartOnParent(flame);
  // Transformed, the flame is hidden with frame -1. Back in flight, the toggle turns -1 into 0 on
  // the next even frame count.
  if (!InFlight(*flame.owner)) {
    flame.frame = -1;
    return;
  }
  DrawOnBody(flame);
  if (flame.frameCount % 2 == 0) flame.frame = flame.frame == 0 ? 1 : 0;
}

// ---- the guns ---------------------------------------------------------------------------

void UpdateStage32BossGunPart(EnemyPart& gun) {
  if (gun.state == PART_CREATED) {
    gun.frame = 0;
    gun.viewMargin = 32;
    SetEnemyPartHitPoints(gun, kStage32GunHp, 1);
    static constexpr HitCircleRow kCircles[] = {{13, 0, 0}, {5, 18, 0}, {5, 26, 0}};
    SetPartHitCircles(gun, kCircles);
    gun.shotTestMode = 2;
    gun.damageMode = 1;
    gun.state = PART_ACTIVE;
  }
  if (gun.owner == nullptr) return;
  // For one frame the destroyed gun clears its burst and trigger, shows its wreck picture and
  // bursts. After that it only follows the owner.
  if (gun.state == PART_DESTROYED) {
    BladeBossBurstFrame(gun) = 0;
    gun.trigger = 0;
    PlacePartOnOwner(gun);
    gun.frame = 1;  // the wreck of the gun
    SpawnSmallExplosion(gun.x, gun.y, true);
    gun.state = PART_AFTER_DEATH;
    return;
  }
  if (gun.state == PART_AFTER_DEATH) {
    PlacePartOnOwner(gun);
    return;
  }
  if (gun.state != PART_ACTIVE) return;
  const Enemy& boss = *gun.owner;
  PlacePartOnOwner(gun);
  if (InFlight(boss)) {
    const double d = AngleToMechFrom(gun);
    // While the gun is still sliding back toward its rest it aims straight down. At rest it aims
    // at the mech, clamped to the arc 192 to 320 around the body angle.
    gun.attachY = ApproachDouble(gun.attachY, kGunSlide, kStage32GunRest);
    const double wanted = gun.attachY < kStage32GunRest
                              ? static_cast<double>(kAngleDown)
                              : ClampAngleToArc(d, 192, 320, boss.bodyAngle);
    IsPartLineOfSightBlocked(gun, TruncateAngle(wanted));
    // A burst starts with the gun at rest, the fire timer on a multiple of the scaled 128, the aim
    // within 64 of the wanted angle, and MayStartBurst passing.
    if (gun.attachY == kStage32GunRest &&
        gun.fireTimer % ScaleByDifficulty(kStage32GunInterval, kFireColumn, false) == 0 &&
        std::fabs(GetAngleDifference(wanted, gun.aimAngle)) < kStage32GunOnTarget && MayStartBurst(gun)) {
      BladeBossBurstFrame(gun) = 1;
    }
    // The aim is frozen while a burst runs, except when the stage is cleared, when the burst is
    // paused anyway.
    if (BladeBossBurstFrame(gun) == 0 || StageClearFlag != 0) {
      gun.aimAngle = TurnAngleTowards(wanted, gun.aimAngle, kStage32GunTurn);
    }
    gun.drawAngle = gun.aimAngle;
  } else {
    gun.aimAngle = TurnAngleTowards(kAngleDown, gun.aimAngle, kGunStowTurn);
    gun.attachY = ApproachDouble(gun.attachY, kGunSlide, kGunTransformed);
  }
  // The burst steps on in both poses, so a burst started in flight finishes after the boss
  // transforms.
  if (StepBurst(gun)) {
    FireBurstShot(gun, kStage32GunMuzzle, kStage32GunBulletSpeed, BULLET_HEAVY);
    gun.recoil = kGunRecoil;
  }
}

void UpdateStage32BossAimedGunPart(EnemyPart& gun) {
  if (gun.state == PART_CREATED) {
    gun.viewMargin = 16;
    gun.phase = TruncateAngle(gun.drawAngle);
    gun.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(gun)) return;
  const Enemy& boss = *gun.owner;
  PlacePartOnOwner(gun);
  if (InFlight(boss)) {
    const double d = AngleToMechFrom(gun);
    const bool left = gun.listSlot == 0;
    // The left gun (slot 0) is clamped to the arc 256 to 448 around the body angle, and the right
    // to 64 to 256. The on-target test compares the raw angle to the mech, not the clamped one.
    const double wanted = ClampAngleToArc(d, left ? 256 : 64, left ? 448 : 256, boss.bodyAngle);
    const int32_t period = ScaleByDifficulty(kStage32GunInterval, kFireColumn, false);
    if (gun.fireTimer % period == ScaleByDifficulty(kAimedGunOffset, kFireColumn, false) &&
        std::fabs(GetAngleDifference(d, gun.aimAngle)) < kStage32GunOnTarget && MayStartBurst(gun)) {
      BladeBossBurstFrame(gun) = 1;
    }
    if (BladeBossBurstFrame(gun) == 0) {
      gun.aimAngle = TurnAngleTowards(wanted, gun.aimAngle, kStage32GunTurn);
    }
  } else {
    // Transformed, the aimed guns turn to point straight down relative to the body.
    gun.aimAngle = TurnAngleTowards(WrapAngle(boss.bodyAngle + kAngleDown), gun.aimAngle,
                                    kGunStowTurn);
  }
  if (StepBurst(gun)) FireBurstShot(gun, kAimedGunMuzzle, kAimedGunBulletSpeed, BULLET_PLAIN);
  gun.drawAngle = gun.aimAngle;
}

// ---- the vent ---------------------------------------------------------------------------

void UpdateStage32BossVentPart(EnemyPart& vent) {
  if (vent.state == PART_CREATED) {
    vent.blendMode = kEffectBlendAdditive;
    vent.blendValue = 0;
    vent.viewMargin = 64;
    BladeBossVentReverse(vent) = 0;
    vent.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(vent)) return;
  PlacePartOnOwner(vent);
  ApplyPartRecoilAndOffsets(0, vent, 0);
  // An idle vent only fades. StartAttacks sets the trigger to 1, and each frame here counts it up.
  if (vent.trigger <= 0) {
    vent.blendValue = ApproachShort(vent.blendValue, kVentFade, 0);
    return;
  }
  // The trigger exceeds 32 on the 32nd charging frame. The ring fires then, and the bullet kind
  // alternates between the two spiral kinds from ring to ring.
  if (++vent.trigger > kVentCharge) {
    vent.trigger = 0;
    const int32_t kind =
        BladeBossVentReverse(vent) == 0 ? kStage32SpiralKind : kStage32ReverseSpiralKind;
    const double y = GetPartVisualY(vent);
    for (int i = 0; i < kRingBullets; ++i) {
      SpawnEnemyBullet(vent.x, y, kRingSpeed, vent.drawAngle + kRingSpacing * i, kind,
                       vent.owner->slot, 1, 0, 0, 1, 0);
    }
    vent.drawAngle = WrapAngle(vent.drawAngle + kRingTurn);
    BladeBossVentReverse(vent) ^= 1;
  }
  vent.blendValue = ApproachShort(vent.blendValue, kVentGlow, 255);
}

// ---- the spiral bullets and the flash ---------------------------------------------------

void UpdateStage32SpiralBullet(EnemyBullet& b) {
  // The reverse kind orbits and spins with +1, the plain kind with -1.
  FlySpiral(b, b.kind == kStage32ReverseSpiralKind ? 1 : -1);
}

// Registered under the reverse kind, it forwards to the shared update, which picks the turn from
// the bullet's kind.
void UpdateStage32Kind17SpiralBullet(EnemyBullet& b) { UpdateStage32SpiralBullet(b); }

void UpdateStage32BladeFlashEffect(int16_t slot) {
  Effect& flash = EffectTable[slot];
  // The first frame sets additive blending at 128, the margin, and a frame copied from the move
  // angle. That frame also fades, so 128 reaches 0 after 16 steps.
  if (flash.state == EFFECT_SPAWNED) {
    flash.state = EFFECT_RUNNING;
    flash.blendMode = kEffectBlendAdditive;
    flash.blendValue = kFlashStartBlend;
    flash.margin = kFlashMargin;
    flash.frame = flash.moveAngle;
  }
  flash.blendValue = static_cast<int16_t>(flash.blendValue - kFlashFade);
  if (flash.blendValue <= 0) flash.state = EFFECT_FREE;
}

void RegisterStage32BladeBoss() {
  // Every route is keyed on stage 32, so these updates only run there.
  RouteStageEnemy(kStage32, kStage32PlatformType, UpdateStage32FallingPlatform);
  RouteStageEnemy(kStage32, kStage32BossType, UpdateStage32BladeBoss);
  RouteStagePart(kStage32, kStage32FlameType, UpdateStage32BossArmorPart);
  RouteStagePart(kStage32, kStage32LegType, UpdateStage32BossLegPart);
  RouteStagePart(kStage32, kStage32ArmType, UpdateStage32BossArmPart);
  RouteStagePart(kStage32, kStage32GunType, UpdateStage32BossGunPart);
  RouteStagePart(kStage32, kStage32AimedGunType, UpdateStage32BossAimedGunPart);
  RouteStagePart(kStage32, kStage32BladeType, UpdateStage32BossBladePart);
  RouteStagePart(kStage32, kStage32VentType, UpdateStage32BossVentPart);
  RouteStageBullet(kStage32, kStage32SpiralKind, UpdateStage32SpiralBullet);
  RouteStageBullet(kStage32, kStage32ReverseSpiralKind, UpdateStage32Kind17SpiralBullet);
  RouteStageEffect(kStage32, EFFECT_STAGE_A, UpdateStage32BladeFlashEffect);
}
