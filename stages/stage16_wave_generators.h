// Stage 16: waves of AREA-2 enemies from three kinds of invisible generators.
// A and B release drones and gunships on fixed schedules; C releases a first
// wave of ground troops and, once at most four must-kill enemies are left,
// a second wave led (for a generator sending its troops left) by a heavy
// walker. All three hold the must-kill count while they run.
#pragma once

#include "world/enemy_pools.h"

void UpdateStage16EnemyGeneratorA(Enemy& enemy);  // enemy type 24
void UpdateStage16EnemyGeneratorB(Enemy& enemy);  // enemy type 25
void UpdateStage16EnemyGeneratorC(Enemy& enemy);  // enemy type 26

void RegisterStage16WaveGenerators();
