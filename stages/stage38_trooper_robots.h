// Stage 38's trooper robots, which the fortress wall sends out at fixed
// times: they walk on two legs and lob grenades at the mech, and destroy
// themselves once the carrier's main gun has passed them or the wall
// breaks.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The trooper robot's hit points and score.
inline constexpr int32_t kStage38TrooperHp = 96;
inline constexpr int32_t kStage38TrooperScore = 900;

void UpdateStage38Trooper(Enemy& enemy);            // enemy type 33

void RegisterStage38TrooperRobots();
