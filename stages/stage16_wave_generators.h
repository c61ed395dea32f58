// Stage 16: waves of AREA-2 enemies from three kinds of invisible generators.
// A and B release drones and gunships on fixed schedules; C releases a first
// wave of ground troops and, once at most four must-kill enemies are left,
// a second wave led (for a generator sending its troops left) by a heavy
// walker. All three hold the must-kill count while they run.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// Generator C's wave: 0 the first, 1 the second (its other scratch fields
// are every generator's, stages/kit/enemy_generator.h).
inline int32_t& GroundGeneratorWave(Enemy& g) { return g.work3; }

void UpdateStage16EnemyGeneratorA(Enemy& enemy);  // enemy type 24
void UpdateStage16EnemyGeneratorB(Enemy& enemy);  // enemy type 25
void UpdateStage16EnemyGeneratorC(Enemy& enemy);  // enemy type 26

void RegisterStage16WaveGenerators();
