// Stage 2: the truck ride. The mech rides a truck (hidden) that drives right
// through the enemies of the stretch, destroying every one it touches, until
// it smashes a wall; it brakes, the mech is thrown off forward, and once it
// lands play goes on with the stopped truck left as a solid block.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the truck keeps in its record's scratch fields.
// Frames since it hit the wall (0 until then: still driving).
inline int32_t& TruckBrakingFrames(Enemy& truck) { return truck.work0; }
inline int32_t TruckBrakingFrames(const Enemy& truck) { return truck.work0; }

void UpdateStage02Truck(Enemy& enemy);  // enemy type 26
void UpdateStage02Wall(Enemy& enemy);   // enemy type 27

void RegisterStage02TruckRide();
