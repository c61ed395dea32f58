// The standard parts of AREA 1: the troopers' gun and melee arms, the heavy
// walker's leg segments and beam cannon, the walker's machine gun, the heavy
// gunner's limbs and mortar, the turret, drone and twin guns and the crawler
// foot. The parts AREA 1 shares with other AREAs are in shared_parts.h.
//
// Each takes its part record once per frame, after its owner's behaviour;
// the spawn parameter arrives in `frame`.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the parts here keep in their scratch fields, besides the meanings
// shared_parts.h names for the parts of every AREA.
// The drone's gun: the count of its shot sequence (0 at rest, then 1-16),
// run in place of its trigger.
inline int32_t& DroneGunCount(EnemyPart& gun) { return gun.work0; }
// The twin gun: its mode, the spawn parameter (1: the sweeping gun).
inline int32_t& TwinGunMode(EnemyPart& gun) { return gun.work3; }

void UpdateArea1Type01GunArmPart(EnemyPart& part);
void UpdateArea1Type02LegSegmentPart(EnemyPart& part);
void UpdateArea1Type03BeamCannonPart(EnemyPart& part);
void UpdateArea1Type05GunPart(EnemyPart& part);
void UpdateArea1Type06LimbPart(EnemyPart& part);
void UpdateArea1Type07LimbPart(EnemyPart& part);
void UpdateArea1Type08CannonPart(EnemyPart& part);
void UpdateArea1Type09MeleeArmPart(EnemyPart& part);
void UpdateArea1Type10GunPart(EnemyPart& part);
void UpdateArea1Type11GunPart(EnemyPart& part);
void UpdateArea1Type12FootPart(EnemyPart& part);
void UpdateArea1Type17LegSegmentPart(EnemyPart& part);
void UpdateArea1Type20TwinGunPart(EnemyPart& part);

// Routes the parts above for AREA 1.
void RegisterArea1PartBehaviours();
