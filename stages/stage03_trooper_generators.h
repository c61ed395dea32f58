// Stage 3: two invisible generators feed troopers into the fights, one
// warning sideways and one up or down, four troopers each. Each holds the
// must-kill count while it works, so gates and scroll locks stay shut until
// its last trooper is out.
#pragma once

#include "stages/kit/enemy_generator.h"
#include "world/enemy_pools.h"

// The generators' record and shared steps are the kit's
// (stages/kit/enemy_generator.h).
void UpdateStage03EnemyGeneratorH(Enemy& enemy);  // enemy type 24
void UpdateStage03EnemyGeneratorV(Enemy& enemy);  // enemy type 25

void RegisterStage03TrooperGenerators();
