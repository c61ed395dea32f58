// Stage furniture that behaves the same in every AREA: the gate that holds
// the camera and the way on until the must-kill enemies are dead (type 12),
// the breakable wall that writes blocks into the tile map (13), the floor
// mine (15), the trapped-message trigger (22) and the item placer (23). The
// map places them like any enemy, their map parameter arriving in `frame`.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

void UpdateType12Gate(Enemy& enemy);
void UpdateType13BreakableWall(Enemy& enemy);
void UpdateType15Mine(Enemy& enemy);
void UpdateType22TrappedMessage(Enemy& enemy);
void UpdateType23ItemPlacer(Enemy& enemy);

// The item an item placer lays: its map parameter, plus 16 for the vertical
// variant (a weapon item of level index 2); -1 when that is no item type.
int16_t GetPlacedItemType(const Enemy& placer);
