// Stage 5: a facility of shafts and low ceilings. Ceiling blocks drop on the
// mech once it stands in the marked place and then become terrain, leaving a
// steaming wreck in the ceiling; small lifts carry the mech up a shaft and
// come back down when it drops below them; twin cannons hang from the
// ceiling; floor launchers send rising missiles at a mech above them; and
// two hidden generators feed troopers, walkers and crawler bombs into the
// fight while they hold the must-kill count.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

void UpdateStage05Lift(Enemy& enemy);                  // enemy type 24
void UpdateStage05TwinCannon(Enemy& enemy);            // enemy type 25
void UpdateStage05MissileLauncher(Enemy& enemy);       // enemy type 26
void UpdateStage05CeilingCrusher(Enemy& enemy);        // enemy type 27
void UpdateStage05EnemyGeneratorA(Enemy& enemy);       // enemy type 28
void UpdateStage05EnemyGeneratorB(Enemy& enemy);       // enemy type 29
void UpdateStage05SteamVent(Enemy& enemy);             // enemy type 30
void UpdateStage05TurretBarrelPart(EnemyPart& part);   // part type 24
void UpdateStage05SteamEffect(int16_t slot);           // effect kind 30

void RegisterStage05CrushersAndCannons();
