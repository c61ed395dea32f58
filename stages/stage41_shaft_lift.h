// Stage 41: a lift waits at the top of a shaft on a floor of its own and
// carries the mech 416 px down once it stands on it, then stays at the
// bottom as solid ground; and three kinds of invisible spawners release the
// AREA's flyers, troopers and heavy walkers on fixed clocks, each release
// announced by a DANGER sign. The spawners hold the must-kill count while
// they run and everything they release is must-kill, so the gates and
// scroll locks stay shut until the waves are beaten.
//
// The spawners keep the scratch fields every generator keeps
// (stages/kit/enemy_generator.h): GeneratorTicks (the waves so far),
// HandedWalkDir, HandedPushDir.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

inline constexpr int16_t kStage41LiftType = 24;
inline constexpr int16_t kStage41GeneratorAType = 25;
inline constexpr int16_t kStage41GeneratorBType = 26;
inline constexpr int16_t kStage41GeneratorCType = 27;

// The lift starts 13 cells (416 px) above its map cell, at the shaft's top,
// and rides down at 1.6 px a frame: 260 frames. Its deck is 128 px wide (the
// four cells from one left of its map cell to two right of it), 16 px above
// its centre and 12 below; it stands 16 px right of its map cell's centre.
inline constexpr int32_t kStage41ShaftRows = 13;
inline constexpr double kStage41ShaftDepth = 416;
inline constexpr double kStage41LiftSpeed = 1.6;
inline constexpr int16_t kStage41LiftHalfWidth = 64;
inline constexpr int16_t kStage41LiftUp = 16;
inline constexpr int16_t kStage41LiftDown = 12;
inline constexpr double kStage41LiftShiftX = 16;
// The mech sets it off standing on the ground within these distances of its
// centre: 128 px up or down, 48 px (the half width less 16) to either side.
inline constexpr double kStage41BoardingReachY = 128;
inline constexpr double kStage41BoardingReachX = kStage41LiftHalfWidth - 16;
// The walker hints written into the top floor's row as the shaft opens: the
// forced turns and one-way codes that keep walkers out of the open shaft,
// at these columns from the lift's map cell.
struct Stage41ShaftHint {
  int16_t colOffset;
  int16_t hint;
};
inline constexpr Stage41ShaftHint kStage41ShaftHints[] = {{-3, 39}, {-2, 41}, {3, 40}, {4, 38}};

// The lift's ride, in work0.
enum Stage41LiftRide : int32_t {
  STAGE41_LIFT_WAITING = 0,  // at the top, on its floor
  STAGE41_LIFT_DESCENDING = 1,
  STAGE41_LIFT_ARRIVED = 2,  // at the bottom, this frame only
  STAGE41_LIFT_GROUNDED = 3, // its place at the bottom is solid ground
};
inline int32_t& Stage41LiftRideStep(Enemy& lift) { return lift.work0; }
inline int32_t Stage41LiftRideStep(const Enemy& lift) { return lift.work0; }
// Where it comes to rest: its spawn y.
inline double& Stage41LiftRestY(Enemy& lift) { return lift.point0X; }
inline double Stage41LiftRestY(const Enemy& lift) { return lift.point0X; }

// Spawner A: two flyers, at 160 and 360 of its clock (DANGER below it at
// 100 and 300); done at 360.
inline constexpr int32_t kStage41GeneratorACycle = 200;
inline constexpr int32_t kStage41GeneratorAWarnTime = 100;
inline constexpr int32_t kStage41GeneratorATick = 160;
// Spawner B: three troopers, every 300 frames at 70 once past 480 (670,
// 970, 1270), each warned of 60 frames before; done at 1270.
inline constexpr int32_t kStage41GeneratorBCycle = 300;
inline constexpr int32_t kStage41GeneratorBStart = 480;
inline constexpr int32_t kStage41GeneratorBWarnTime = 10;
inline constexpr int32_t kStage41GeneratorBTick = 70;
// Spawner C: every 400 frames; its first wave warned of at 50 and released
// at 110, its second warned of at 120 and released at 180. Between the two
// it looks every 110 frames for this many must-kill enemies or fewer.
inline constexpr int32_t kStage41GeneratorCCycle = 400;
inline constexpr int32_t kStage41FirstWaveWarnTime = 50;
inline constexpr int32_t kStage41FirstWaveTick = 110;
inline constexpr int32_t kStage41SecondWaveWarnTime = 120;
inline constexpr int32_t kStage41SecondWaveTick = 180;
inline constexpr int16_t kStage41SecondWaveThreshold = 4;
// A sign pointing up 80 px below a spawner (spawner A, and spawner B in its
// vertical variant).
inline constexpr double kStage41SignBelow = 80;

// Spawner C's wave: 0 the first, 1 the second.
inline int32_t& Stage41GeneratorWave(Enemy& g) { return g.work3; }
inline int32_t Stage41GeneratorWave(const Enemy& g) { return g.work3; }

void UpdateStage41Lift(Enemy& lift);                 // enemy type 24
void UpdateStage41EnemyGeneratorA(Enemy& generator);  // enemy type 25
void UpdateStage41EnemyGeneratorB(Enemy& generator);  // enemy type 26
void UpdateStage41EnemyGeneratorC(Enemy& generator);  // enemy type 27

void RegisterStage41ShaftLift();
