// Stage 20: a wide pit crossed on platforms that invisible generators send
// sliding left or right across a fixed stretch of the map, alarm sensors
// whose sweeping lasers watch the way (destroying one raises the alarm, and
// the alarm pulls every sensor back into its mount), and a long train car
// parked on its eight wheels as scenery.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The platforms live between these x (their centres): one that slides past
// either end is gone, and one spawned outside goes on its first step.
inline constexpr double kStage20PlatformLeftX = 3088;
inline constexpr double kStage20PlatformRightX = 5008;

// What the stage-20 objects keep in their scratch fields.
// A platform's way: 0 it slides left, any other value right (its spawn
// parameter).
inline int32_t& Stage20PlatformHeading(Enemy& platform) { return platform.work0; }
// A generator's own spawn parameter, handed on to every platform it sends.
inline int32_t& Stage20GeneratorHeading(Enemy& generator) { return generator.work0; }

void UpdateStage20MovingPlatform(Enemy& platform);    // enemy type 24
void UpdateStage20EnemyGenerator(Enemy& generator);   // enemy type 25
void UpdateStage20Sensor(Enemy& sensor);              // enemy type 26
void UpdateStage20TrainCar(Enemy& car);               // enemy type 27

void RegisterStage20SlidingPlatforms();
