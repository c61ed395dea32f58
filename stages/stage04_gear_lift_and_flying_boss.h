// Stage 4: the lift ride under the first boss. A gear-driven lift, a solid
// deck 384 px wide, waits at its lower stop and carries the mech up to its
// top stop (y 448) while the camera's lower bound follows it. Generators
// drop troopers onto the deck as it passes them, drones and bombers that sink
// to the deck are sent climbing again, and the flying boss (a craft with a
// wing carrying two jet flames, two missile hatches and two guns) hovers
// over the lift. Its wreck crashes onto the deck and breaks the lift, which
// plunges more than 128 px throwing sparks at both ends; the troopers still
// on it die with the break.
//
// Stage-script values on stage 4:
//   StageEventFlags[0]  -1 until the lift reaches its top stop, then 0; the
//                       boss turns back diagonally upward while it is not 0
//   StageEventFlags[1]  the lift's phase 0-5 (3: falling, which ends the
//                       troopers)
//   LiftLevel           the deck's height (the lift's y at the frame start
//                       less 32); the boss wreck writes -999 when it hits it
//
// The boss's four parts, and the boss itself with its own figures, also serve
// the boss's return on a later stage; the gear lift's sparks and camera pull
// serve the later gear lifts.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the set's records keep in their scratch fields.
// The lift: its phase (a GearLiftPhase below). The later gear lifts keep
// theirs here too, for the camera pull.
inline int32_t& LiftPhase(Enemy& lift) { return lift.work0; }
inline int32_t LiftPhase(const Enemy& lift) { return lift.work0; }
// The flying boss: frames into its chase or its missile phase.
inline int32_t& BossPhaseFrames(Enemy& boss) { return boss.work0; }
// A gun: the frame of its shot (0 idle, 1-16), the bursts it started in
// the cycle of three shots and a skip (0-3), and the frames since the boss
// ended its entry descent.
inline int32_t& GunShotFrame(EnemyPart& gun) { return gun.work0; }
inline int32_t& GunBurstStarts(EnemyPart& gun) { return gun.work1; }
inline int32_t& GunWarmUpFrames(EnemyPart& gun) { return gun.work2; }
// The generators hand their troopers the directions of the stage-3
// generators (HandedWalkDir, HandedPushDir).

void UpdateStage04GearLift(Enemy& lift);          // enemy type 24
void UpdateStage04Boss(Enemy& boss);              // enemy type 25
void UpdateStage04EnemyGenerator(Enemy& enemy);   // enemy type 26
void UpdateStage04LiftDrone(Enemy& enemy);        // enemy type 27
void UpdateStage04LiftBomber(Enemy& enemy);       // enemy type 28
void UpdateStage04Trooper(Enemy& enemy);          // enemy type 29
void UpdateStage04BossJetPart(EnemyPart& part);    // part type 24
void UpdateStage04BossWingPart(EnemyPart& part);   // part type 25
void UpdateStage04BossHatchPart(EnemyPart& part);  // part type 26
void UpdateStage04BossGunPart(EnemyPart& part);    // part type 27

// ---- the lift ----------------------------------------------------------------

// Lift phases (LiftPhase, copied into StageEventFlags[1]).
enum GearLiftPhase : int32_t {
  GEAR_LIFT_WAITING = 0,
  GEAR_LIFT_MOVING = 1,
  GEAR_LIFT_AT_STOP = 2,
  GEAR_LIFT_FALLING = 3,
  GEAR_LIFT_BRAKING = 4,
  GEAR_LIFT_AT_REST = 5,
};

// LiftLevel at or below this: a wreck has crashed onto the deck.
inline constexpr double kLiftCrashLevel = -999.0;
// The stage-4 lift's top stop.
inline constexpr double kStage04LiftTopY = 448.0;

// What every gear lift shares: it starts once the mech stands this much
// inside either end of its deck, and it shakes the screen this long as it
// starts and as it stops.
inline constexpr double kBoardingInset = 16.0;
inline constexpr int16_t kLiftShake = 4;
// A broken lift plunges faster by this each frame (single precision), up to
// its top speed, the higher one from HARD on.
inline constexpr double kPlungeStep = 0.24f;
inline constexpr double kPlungeSpeedHard = 6.4;
inline constexpr double kPlungeSpeed = 4.8;

// The set-up every gear lift shares: a solid, undamageable deck 384 px wide
// and 64 px high moved half a cell right and up from its map cell, with its
// speed and the stop it travels to (kept in `point0X`).
void SetUpGearLift(Enemy& lift, double speed, double stopY);
// Sparks at both ends of a breaking lift's deck, on every second frame.
void ThrowGearLiftSparks(const Enemy& lift);
// While the lift runs (phase below 3) and the mech stands over its deck, the
// camera's lower bound eases to 32 px below the lift's centre, else back to
// the stage's own; never less than a whole view below the top bound.
void PullCameraBottomToLift(const Enemy& lift);

// ---- the flying boss ---------------------------------------------------------

// What may differ where the boss flies again: where it patrols, how low it
// hunts and where its wreck bursts.
struct FlyingBossCourse {
  // Set-up moves the boss half a cell right before taking its home x.
  bool shiftRightOnSetUp = true;
  // The patrol turns back past these x; with `patrolAroundHome` they are the
  // home x less and plus 24 instead.
  bool patrolAroundHome = true;
  double patrolLeftX = 0.0;
  double patrolRightX = 0.0;
  // The goal 200 px above the mech's first hit circle is never lower than this.
  double lowestGoalY = 1.0e9;
  // The descent brakes once the boss is less than this above that circle.
  double descentBrakeHeight = 120.0;
  // The wreck bursts on reaching this y; negative: on the lift's deck
  // (LiftLevel), which it then breaks (LiftLevel -999).
  double wreckBurstY = -1.0;
};

// One frame of the boss in any state, flown by `course`.
void RunFlyingBoss(Enemy& boss, const FlyingBossCourse& course);

void RegisterStage04GearLiftAndFlyingBoss();
