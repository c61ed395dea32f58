// Stage 19: the fight on top of a running train. The cars stand still while
// the ground runs left under them; each writes its roof into the terrain
// and bobs a little, staggered by its pool slot. A giant wheel rolls along
// the train from the left at 2.4 px a frame, crushing the cars it touches
// (their roofs vanish and their wrecks are flung up and burst) and killing
// the mech on touch; at x 7620 it drops off the train, bursts, and lets
// loose the stage's boss and eight heavy pieces of debris, all must-kill.
// The wheel is built of the hub and spokes of kit/wheel_parts.h, the cars roll
// on its train wheels.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// A car's layout, its spawn parameter.
enum Stage19CarLayout : int32_t {
  CAR_FLAT = 0,   // a flat car, its roof one row of six cells
  CAR_TALL = 1,   // a box car two rows taller, open in the middle of its floor row
  CAR_LONG = 2,   // a car twice as long with a high block of three rows
  CAR_BLOCK = 3,  // a single crate of one cell
};

// What the cars, the wheel and the debris keep in their scratch fields (a
// car's bob is RideBob of kit/wheel_parts.h).
inline int32_t& TrainCarLayout(Enemy& car) { return car.work0; }
inline int32_t TrainCarLayout(const Enemy& car) { return car.work0; }
// The y it stands at when it does not bob.
inline double& TrainCarRestY(Enemy& car) { return car.point0X; }
inline double TrainCarRestY(const Enemy& car) { return car.point0X; }
// 1 from the wheel's set-up on: it rolls.
inline int32_t& GiantWheelRolling(Enemy& wheel) { return wheel.work0; }
// The units a piece of debris spins by each frame.
inline int32_t& Stage19DebrisSpin(Enemy& debris) { return debris.work0; }
inline int32_t Stage19DebrisSpin(const Enemy& debris) { return debris.work0; }

// Past this x the wheel drops off the train; at this y it bursts.
inline constexpr double kStage19WheelDropX = 7620;
inline constexpr double kStage19WheelBurstY = 544;
// The spawn codes of the wheel's burst: the boss (band 1, type 26) and the
// large debris (foreground band, type 27).
inline constexpr int32_t kStage19BossCode = SpawnCode(1, 26);
inline constexpr int32_t kStage19LargeDebrisCode = SpawnCode(3, 27);

void UpdateStage19TrainCar(Enemy& car);         // enemy type 24
void UpdateStage19GiantWheel(Enemy& wheel);     // enemy type 25
void UpdateStage19LargeDebris(Enemy& debris);   // enemy type 27
void UpdateStage19SmallDebris(Enemy& debris);   // enemy type 28

// Routes the set and the three wheel parts on stage 19 (the boss, type 26,
// and its parts, 27-30, route themselves).
void RegisterStage19TrainAndWheel();
