// Stage 14: buildings of the scenery burst open when the mech comes within
// a set distance, throwing rubble and releasing an AREA-2 enemy that leaps
// out of the ruin.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What a building keeps in its record's scratch fields.
// Its map parameter: 0-1 the large buildings, 2 and up the small ones;
// odd ones wait for the mech on their left, even ones on their right.
inline int32_t& BuildingKind(Enemy& b) { return b.work0; }
inline int32_t BuildingKind(const Enemy& b) { return b.work0; }
// The enemy type that leaps out of its ruin.
inline int32_t& BuildingTenant(Enemy& b) { return b.work1; }

void UpdateStage14BurstingBuilding(Enemy& enemy);  // enemy type 24

void RegisterStage14BurstingBuildings();
