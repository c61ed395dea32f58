// The standard enemy parts of AREA 2 (stages 13-24): the guns, legs, limbs,
// shield, hatch, blade and alarm emitters of the AREA-2 enemies. The legs of
// types 0 and 18, the glow (21) and the flames (22, 23) are the shared parts
// of every AREA that uses them.
//
// Each handler takes its part record and runs its set-up on state 1; the
// spawn parameter arrives in `frame`. Owners steer their parts only through
// `trigger`, and a few parts read or write their owner's scratch fields
// (named below): the shielded heavy walker's guns pass the turn to fire
// through the owner's ShieldWalkerGunTurn, the pod's gun follows the pod's
// `state`.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// ---- what the parts keep in their scratch fields ----------------------------------
// Besides the meanings shared_parts.h names for the parts of every AREA.

// The machine gun: the angle its burst is aimed at, taken when it starts.
inline double& BurstAngle(EnemyPart& gun) { return gun.value0; }
// The heavy walker's type-3 part: its spawn parameter (0 the beam cannon,
// any other the missile hatch).
inline int32_t& CannonKind(EnemyPart& part) { return part.work1; }
// The type-20 gun: its spawn parameter and picture (1 the turret's spread
// gun, any other the pod's gun).
inline int32_t& SpreadGunKind(EnemyPart& gun) { return gun.work3; }
// The drone's gun: the count of its shot sequence (0 at rest, then 1-16).
inline int32_t& FlierGunCount(EnemyPart& gun) { return gun.work0; }
// The gunship's gun: the shots of the burst so far.
inline int32_t& GunshipBurstShots(EnemyPart& gun) { return gun.work0; }

// The sensor beams (the sweeping laser and the emitter): 1 once the beam
// hangs on the part. Their SensorBeamTimer (enemy_bullets.h) counts the
// frames since the part was set up or an alarm withdrew the beam (the beam
// appears at 16 and is armed from 128).
inline int32_t& SensorBeamMade(EnemyPart& part) { return part.work0; }
// The sweeping laser: its spawn parameter (above 7 the arc on the other
// side), the frames it still rests at an end, the ends of its arc and its
// step per frame (+-4, reversed at each end).
inline int32_t& SweepLaserParam(EnemyPart& laser) { return laser.work3; }
inline int32_t& SweepRestFrames(EnemyPart& laser) { return laser.work1; }
inline double& SweepArcStart(EnemyPart& laser) { return laser.value0; }
inline double& SweepArcEnd(EnemyPart& laser) { return laser.value1; }
inline double& SweepStep(EnemyPart& laser) { return laser.value2; }
// The sensor car's emitter: how far it has turned (3 facing left to 12
// facing right) and its pose from that (0 left, 3 right, 1-2 turning).
inline int32_t& EmitterTurn(EnemyPart& emitter) { return emitter.work1; }
inline int32_t& EmitterPose(EnemyPart& emitter) { return emitter.work3; }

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
