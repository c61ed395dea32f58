// Stage 14: buildings of the scenery burst open when the mech comes within
// a set distance, throwing rubble and releasing an AREA-2 enemy that leaps
// out of the ruin.
#pragma once

#include "world/enemy_pools.h"

void UpdateStage14BurstingBuilding(Enemy& enemy);  // enemy type 24

void RegisterStage14BurstingBuildings();
