// Stage 37's wave spawner: the four timed waves on the deck (the AREA's
// flyers, the gunship, the boss mech), each sent when the one before it is
// gone, holding the must-kill count until the boss is out.
#pragma once

#include <cstdint>

#include "stages/stage37_carrier_battle.h"
#include "world/enemy_pools.h"

// ---- the wave spawner ------------------------------------------------------------------------
// Its phase (0-6) is its subState; the spawn times are its frameCount,
// restarted whenever a wait ends.
struct Stage37WaveSpawn {
  int32_t frame;
  int32_t code;
  double x;        // world x; NaN: the spawner's own x (+ dx)
  double dy;       // below the spawner's y
};
inline constexpr int16_t kStage37LastPhase = 6;

void UpdateStage37WaveSpawner(Enemy& enemy);              // enemy type 30
