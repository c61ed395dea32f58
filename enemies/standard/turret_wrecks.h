// The wreck a destroyed standard turret leaves (AREA 1 types 6 and 16, AREA 2
// types 6 and 16, AREA 4 types 5 and 6): it stays where it stood for the
// rest of the stage, showing its broken picture, with no behaviour left.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// How a turret's end shows.
struct TurretWreck {
  bool mediumExplosion = false;  // the large ceiling turret of AREA 4
  int16_t brokenFrame = 4;       // the picture of the wreck
};

// The turret's death frame: the explosion where it can be seen (within its
// view margin), its gun dropped from the lists and its part record given
// back to the pool at once (a stage full of wrecks must not hold on to parts
// that nothing draws or updates any more), the broken picture, the sound,
// and the lying wreck's state.
void WreckTurret(Enemy& enemy, const TurretWreck& wreck);
