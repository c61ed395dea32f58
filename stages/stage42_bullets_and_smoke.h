// Stage 42: the final boss's bullets and the smoke of its flight. The
// cluster fist's shell bursts into seven bomblets, and a bomblet that bursts
// on the arena's floor sends three pairs of ground blasts running both ways
// along it; the armour hatches' missiles burst into growing energy balls,
// the core drone fires homing missiles, and the smoking missile is kept for
// the stage's set though nothing here fires it. Before the flight the
// flying form's main jet blows smoke down the shaft; each puff that lands
// on the floor spreads into two that drift left and right.
#pragma once

#include <cstdint>

#include "stages/stage42_set.h"
#include "world/enemy_pools.h"

// ---- the figures ---------------------------------------------------------------------

// A bomblet that bursts this low has burst on the floor (y 3104) and sends
// out its ground blasts: pairs at these raw speeds, right and left.
inline constexpr double kStage42BombletFloorBurstY = 3088;
inline constexpr double kStage42GroundBlastSpeeds[3] = {1.6, 3.2, 4.8};
inline constexpr double kStage42GroundBlastMargin = 640;
// A cluster shell bursts into bomblets 8 px ahead of it, at raw speed 6.4,
// along these angles.
inline constexpr int16_t kStage42BombletAngles[7] = {528, 768, 816, 864, 912, 960, 1008};
inline constexpr double kStage42BombletSpeed = 6.4;
inline constexpr double kStage42BombletAhead = 8;
inline constexpr double kStage42BombletMargin = 192;
inline constexpr double kStage42BombletGravity = 0.12;
// The energy ball grows from a quarter of its size by 10 per frame (its
// circle of 28 px at full size follows), reaching its spawn speed in 100
// frames, and shrinks by 5 a frame as it vanishes.
inline constexpr int16_t kStage42EnergyBallRadius = 28;
inline constexpr double kStage42EnergyBallStartScale = 25;
// The homing missile: its turn rate, which fades to nothing over 16 frames
// from its 120th.
inline constexpr double kStage42HomingTurn = 3.2;
inline constexpr int32_t kStage42HomingTurnFor = 120;
// The smoke falls 9 px a frame and spreads at 6.
inline constexpr double kStage42SmokeFallSpeed = 9;
inline constexpr double kStage42SmokeDriftSpeed = 6;

// ---- what the bullets keep in their scratch fields ----------------------------------------

// 1 once a bursting bullet has made its burst (kinds 17, 18, 19).
inline int32_t& Stage42BurstMade(EnemyBullet& b) { return b.workA; }
// The energy ball: its gain of speed per frame, and its full speed.
inline double& Stage42BallSpeedGain(EnemyBullet& b) { return b.value0; }
inline double& Stage42BallFullSpeed(EnemyBullet& b) { return b.value1; }
// The homing missile: turn rate, its fade per frame, its gain of speed per
// frame, and its top speed.
inline double& Stage42MissileTurn(EnemyBullet& b) { return b.value0; }
inline double& Stage42MissileTurnFade(EnemyBullet& b) { return b.value1; }
inline double& Stage42MissileSpeedGain(EnemyBullet& b) { return b.value2; }
inline double& Stage42MissileTopSpeed(EnemyBullet& b) { return b.value3; }

void UpdateStage42BlastBullet(EnemyBullet& bullet);          // bullet kind 16
void UpdateStage42MissileBullet(EnemyBullet& bullet);        // bullet kind 17
void UpdateStage42ClusterShellBullet(EnemyBullet& bullet);   // bullet kind 18
void UpdateStage42BombletBullet(EnemyBullet& bullet);        // bullet kind 19
void UpdateStage42EnergyBallBullet(EnemyBullet& bullet);     // bullet kind 21
void UpdateStage42HomingMissileBullet(EnemyBullet& bullet);  // bullet kind 22
void UpdateStage42FallingSmokeEffect(int16_t slot);          // effect kind 30
void UpdateStage42LeftSmokeEffect(int16_t slot);             // effect kind 31
void UpdateStage42RightSmokeEffect(int16_t slot);            // effect kind 32

void RegisterStage42BulletsAndSmoke();
