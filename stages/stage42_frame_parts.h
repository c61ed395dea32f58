// Stage 42: the frame of the final boss, shared by its two forms. The legs
// the walker strides on, the arms that swing its fists (the front arm works
// through gatling, rocket fist, cluster shell and shotgun; the back arm
// throws the rocket fist), the body with its waist and jets, the launchers
// at the arm ends that hold the fists, the core with its frame and cover
// (the only place either form can be hurt), the twin lasers, and the
// shoulder type, whose other two variants draw the closing explosion and
// the white-out of the final flash.
//
// Each part keeps its variant as the walker's and the flying form's part
// lists build it (the spawn parameter). Front and back parts are told apart
// by their brightness: 255 in front of the body, 192 behind it.
#pragma once

#include <cstdint>

#include "stages/stage42_set.h"
#include "world/enemy_pools.h"

// ---- variants (the spawn parameter) --------------------------------------------------

enum Stage42LegVariant : int32_t {
  STAGE42_LEG_HIP = 0,
  STAGE42_LEG_THIGH = 1,
  STAGE42_LEG_FOOT = 2,
};
enum Stage42ArmVariant : int32_t {
  STAGE42_UPPER_ARM = 0,
  STAGE42_FOREARM = 1,
};
// Body pieces: the body and the waist; the flying form's main jet (2-7, its
// pictures), the fist jets (8-12; 8 shows nothing) and the booster jets
// (13-14).
enum Stage42BodyVariant : int32_t {
  STAGE42_BODY = 0,
  STAGE42_WAIST = 1,
  STAGE42_MAIN_JET = 2,
  STAGE42_MAIN_JET_LAST = 7,
  STAGE42_FIST_JET = 8,
  STAGE42_FIST_JET_LAST = 12,
  STAGE42_BOOSTER_JET = 13,
  STAGE42_BOOSTER_JET_LAST = 14,
};
enum Stage42LauncherVariant : int32_t {
  STAGE42_ARM_END = 0,
  STAGE42_RELEASE_SHOT = 5,  // the gate's release shot
};
enum Stage42CoreVariant : int32_t {
  STAGE42_WEAK_POINT = 0,
  STAGE42_CORE_FRAME = 4,
  STAGE42_CORE_COVER = 5,
};
enum Stage42ShoulderVariant : int32_t {
  STAGE42_SHOULDER = 0,
  STAGE42_CLOSING_EXPLOSION = 1,
  STAGE42_WHITE_OUT = 2,
};

// ---- the figures ---------------------------------------------------------------------

// The legs block shots without harm; a hip pauses the walk 24 frames at
// each step. The whole leg hangs 250 px high while the lift still rises.
inline constexpr int16_t kStage42LegStepPause = 24;
inline constexpr int16_t kStage42LegRaisedOnLift = -250;
// The front arm's attack opportunities: every 260 frames (scaled by the
// difficulty) at phase 40 of the forearm's clock. Its attacks, in the
// forearm's and the launcher's trigger.
inline constexpr int32_t kStage42ArmAttackPeriod = 260;
inline constexpr int32_t kStage42ArmAttackPhase = 40;
enum Stage42ArmAttack : int16_t {
  STAGE42_ATTACK_NONE = 0,
  STAGE42_ATTACK_GATLING = 1,
  STAGE42_ATTACK_CLUSTER = 2,
  STAGE42_ATTACK_SHOTGUN = 3,
};
// Below this much of the boss gauge the walker takes the shotgun in place
// of its rocket fist.
inline constexpr int16_t kStage42FistGaugeFloor = 50;
// The back arm's swing, in its trigger: idle, raising, striking.
enum Stage42SwingStep : int16_t {
  STAGE42_SWING_IDLE = 0,
  STAGE42_SWING_RAISE = 1,
  STAGE42_SWING_STRIKE = 2,
};
// The rocket fist, in the back launcher's trigger: out and back.
inline constexpr int16_t kStage42FistOut = -1;
inline constexpr int16_t kStage42FistReturning = -2;
// The fist comes home to this reach along its arm.
inline constexpr double kStage42FistHomeReach = 66;
// The core's hit points on each form.
inline constexpr int32_t kStage42WalkerCoreHp = 26000;
inline constexpr int32_t kStage42FlyingCoreHp = 31000;
// The core's trigger: shut, opened by its owner, a target.
inline constexpr int16_t kStage42CoreOpened = 1;
inline constexpr int16_t kStage42CoreTargeted = 2;
// The cover's trigger: closing and opening.
inline constexpr int16_t kStage42CoverClose = 1;
inline constexpr int16_t kStage42CoverOpen = 2;
// The lasers: a turn every 280 frames (scaled) from frame 280, at phase 100
// (odd list slot) or 60 (even); a charge of 110 frames (longer on EASY),
// the beam from 70 frames before its end.
inline constexpr int32_t kStage42LaserPeriod = 280;
inline constexpr int32_t kStage42LaserOddPhase = 100;
inline constexpr int32_t kStage42LaserEvenPhase = 60;
inline constexpr int32_t kStage42LaserCharge = 110;
inline constexpr int16_t kStage42LaserBeamAt = 70;
// The ceiling line: the body's top is this far above the body part.
inline constexpr double kStage42CeilingAboveBody = 103;

// ---- what the parts keep in their scratch fields ---------------------------------------

// A leg segment's variant is WalkerLegRole (work1, kit/walker_mech.h).
// The front forearm: the attack opportunities seen so far (to 999) and the
// next turn of its cycle; 1 while its fist fires (the launcher hands it on).
inline int32_t& Stage42ArmOpportunities(EnemyPart& forearm) { return forearm.work0; }
inline int32_t& Stage42ArmCycle(EnemyPart& forearm) { return forearm.work1; }
inline int32_t& Stage42FistFiring(EnemyPart& part) { return part.work2; }
// The back forearm: frames counted in its swing, and the angle it swings to
// (handed to its upper arm).
inline int32_t& Stage42SwingFrames(EnemyPart& forearm) { return forearm.work0; }
inline double& Stage42SwingAngle(EnemyPart& arm) { return arm.value0; }
// A launcher: the front one's fist reports its attack done with 1; the back
// one counts the frames its fist has stood still, and flies it at this speed.
inline int32_t& Stage42FistDone(EnemyPart& launcher) { return launcher.work0; }
inline int32_t& Stage42FistStillFrames(EnemyPart& launcher) { return launcher.work0; }
inline double& Stage42FistSpeed(EnemyPart& launcher) { return launcher.value0; }
inline double Stage42FistSpeed(const EnemyPart& launcher) { return launcher.value0; }
// The body pieces' and the core pieces' variant (their pictures change).
inline int32_t& Stage42PieceVariant(EnemyPart& part) { return part.work1; }
inline int32_t Stage42PieceVariant(const EnemyPart& part) { return part.work1; }
// The main jet: the strength of the smoke it blows down before the flight.
inline int32_t& Stage42JetSmoke(EnemyPart& jet) { return jet.work0; }
// A laser: the turns seen so far (0-6; the last two of seven skip).
inline int32_t& Stage42LaserTurns(EnemyPart& laser) { return laser.work0; }
// A beam-firing part: 1 while its beam burns.
inline int32_t& Stage42BeamFiring(EnemyPart& part) { return part.work3; }
// The closing explosion: how far below the view's bottom it rises from.
inline double& Stage42ExplosionDrop(EnemyPart& part) { return part.value1; }

// ---- the routines ----------------------------------------------------------------------

// The charge cycle of every beam-firing part of the boss, once a frame: on
// the frame the trigger stands at `length` the charge sound and the charge
// glow; at `fireAt` the beam flag, the beam sound and the beam of `width`
// hung `distance` along the part's draw angle and `side` across it; the
// trigger counts down to 0, and the beam flag is clear once it is there.
void RunStage42BeamCharge(EnemyPart& part, int32_t length, int32_t fireAt, double distance,
                          double side, int32_t width);

// The leg routine: the leg pair's stride with the values given (swing
// radius, hip angles A and B, knee angle, lift, footfall shake, step
// pause), the owner's landing dip, and the raised leg while the lift rises.
void AnimateStage42BossLeg(Enemy& owner, EnemyPart& leg, int16_t radius, int16_t hipA, int16_t hipB,
                           int16_t kneeAngle, int16_t lift, int16_t shake, int16_t stepPause);

void UpdateStage42BossLegPart(EnemyPart& part);       // part type 24
void UpdateStage42BossFramePart(EnemyPart& part);     // part type 25 (arms)
void UpdateStage42BossBodyPart(EnemyPart& part);      // part type 26
void UpdateStage42BossLauncherPart(EnemyPart& part);  // part type 27
void UpdateStage42BossCorePart(EnemyPart& part);      // part type 28
void UpdateStage42BossLaserPart(EnemyPart& part);     // part type 29
void UpdateStage42BossShoulderPart(EnemyPart& part);  // part type 30

void RegisterStage42FrameParts();
