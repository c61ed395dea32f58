// The standard enemies of AREA 4 (stages 37-43): the sliding troopers (a
// melee arm and a gun), the grenade trooper, the heavy walker with its two
// turrets and pop-up missiles, the three tall walkers (missile launcher,
// gun cluster with shield and bomb mortar, beam cannons), the two ceiling
// turrets, the three flyers (gun arms, a dodger, a bladed gunship) and the
// drifting explosions that stage objects throw.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the enemies of AREA 4 keep in their records' scratch fields (the
// heavy walker's are in ground_walker.h, the flyers' shared ones in
// flier_frame.h).
// The sliding troopers (0 and 1): frames left in which they walk after a
// slide instead of sliding again.
inline int32_t& WalkAfterSlideFrames(Enemy& trooper) { return trooper.work0; }
// The armoured walker (4): whose turn it is among its weapons (the mortar
// fires at 0 and 1, the gun base at 2 and hands it back to 0; the parts
// count it), and a copy of the gun base's trigger taken every frame.
inline int32_t& WeaponTurn(Enemy& walker) { return walker.work0; }
inline int32_t& ClusterTriggerCopy(Enemy& walker) { return walker.work3; }
// The dodging flyer (9): 1 while it dodges a shot, 2 while it slows out of
// the dodge, else 0; and the angle it dodges along, square to the shot.
inline int32_t& DodgePhase(Enemy& flyer) { return flyer.work2; }
inline int32_t& DodgeAngle(Enemy& flyer) { return flyer.work1; }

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
