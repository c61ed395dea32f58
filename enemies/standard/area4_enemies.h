// The standard enemies of AREA 4 (stages 37-43): the sliding troopers (a
// melee arm and a gun), the grenade trooper, the heavy walker with its two
// turrets and pop-up missiles, the three tall walkers (missile launcher,
// gun cluster with shield and bomb mortar, beam cannons), the two ceiling
// turrets, the three flyers (gun arms, a dodger, a bladed gunship) and the
// drifting explosions that stage objects throw.
#pragma once

#include "world/enemy_pools.h"

void UpdateArea4Type00Trooper(Enemy& enemy);
void UpdateArea4Type01Trooper(Enemy& enemy);
void UpdateArea4Type02HeavyWalker(Enemy& enemy);
void UpdateArea4Type03HeavyWalker(Enemy& enemy);
void UpdateArea4Type04HeavyWalker(Enemy& enemy);
void UpdateArea4Type05Turret(Enemy& enemy);
void UpdateArea4Type06Turret(Enemy& enemy);
void UpdateArea4Type07Flyer(Enemy& enemy);
void UpdateArea4Type08Trooper(Enemy& enemy);
// Also run by a stage object of stage 40.
void UpdateArea4Type09Flyer(Enemy& enemy);
void UpdateArea4Type10Gunship(Enemy& enemy);
void UpdateArea4Type11HeavyWalker(Enemy& enemy);
// Types 14, 16, 17 and 18: one explosion picture in four sizes.
void UpdateArea4Type14MovingExplosion(Enemy& enemy);

// Routes every standard enemy and part behaviour of AREA 4 (AreaIndex 3).
void RegisterArea4Behaviours();
