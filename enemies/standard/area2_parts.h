// The standard enemy parts of AREA 2 (stages 13-24): the guns, legs, limbs,
// shield, hatch, blade and alarm emitters of the AREA-2 enemies. The legs of
// types 0 and 18, the glow (21) and the flames (22, 23) are the shared parts
// of every AREA that uses them.
//
// Each handler takes its part record and runs its set-up on state 1; the
// spawn parameter arrives in `frame`. Owners steer their parts only through
// `trigger`, and a few parts read or write their owner's work fields: the
// shielded heavy walker's guns pass the turn to fire through the owner's
// `work0`, the pod's gun follows the pod's `state`.
#pragma once

#include "world/enemy_pools.h"

// Trooper gun (parameter 0), grenade gun (1) and machine gun (2).
void UpdateArea2Type01MultiGunPart(EnemyPart& part);
// Hip, thigh and shin of the heavy walker.
void UpdateArea2Type02LegSegmentPart(EnemyPart& part);
// Beam cannon (parameter 0) or missile hatch (any other) of the heavy walker.
void UpdateArea2Type03BeamCannonPart(EnemyPart& part);
// A limb of the six-legged walker's legs.
void UpdateArea2Type04LimbPart(EnemyPart& part);
// The six-legged walker's gun mount (parameter 0) and barrel (1).
void UpdateArea2Type05GunPart(EnemyPart& part);
// The type-6 turret's spread gun.
void UpdateArea2Type10GunPart(EnemyPart& part);
// Drone gun (parameter 0) and gunship gun (1).
void UpdateArea2Type11GunPart(EnemyPart& part);
// The leaping crawler's feet.
void UpdateArea2Type12FootPart(EnemyPart& part);
// The heavy trooper's grenade launcher.
void UpdateArea2Type13GunPart(EnemyPart& part);
// The leaping trooper's feet, or its spinning blade (parameter 12).
void UpdateArea2Type14FootPart(EnemyPart& part);
// The shielded heavy walker's shield (parameter below 8) or legs (8 on).
void UpdateArea2Type16ArmouredLegPart(EnemyPart& part);
// The sensor's sweeping laser: an attached sensor beam that sweeps 256 wide.
void UpdateArea2Type17SweepLaserPart(EnemyPart& part);
// The sensor car's emitter: a sensor beam turned with the car's way.
void UpdateArea2Type19EmitterPart(EnemyPart& part);
// Pod gun (parameter 0) and type-16 turret gun (1).
void UpdateArea2Type20SpreadGunPart(EnemyPart& part);
