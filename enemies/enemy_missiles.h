// Enemy missiles, rockets and bombs: shootable projectiles with hit points.
// The world step runs the pool in two halves (slots 0-31 after enemy band 1,
// 32-63 after band 2), so a missile is drawn among the enemies that fired it.
// Each missile touches the mech, is drawn, flies by the behaviour of its type
// in the current AREA, ages, is culled, takes the mech's shots, hits the
// foreground objects and terrain, and explodes at the stage clear or while
// the projectile clear after a boss's death runs.
//
// Types: 0-3 have one behaviour per AREA (none for AREA 2 types 2 and 3 or
// AREA 3 type 3), type 4 is the pop-up missile of every AREA. A missile of a
// type without a behaviour stays WAITING and is never moved or tested.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// Updates (and first draws) the missiles of slots [first, end).
void UpdateEnemyMissileRange(int16_t first, int16_t end);
// One missile's update; a FREE slot is reset.
void UpdateEnemyMissile(EnemyMissile& missile);
// Nothing for a missile that cannot be destroyed (negative hit points);
// otherwise the hit points drop with sound 25, the missile flashes while it
// lives on and is destroyed (state 3) at 0. Shooting a missile scores nothing.
void DamageEnemyMissile(EnemyMissile& missile, int32_t damage);
// Circle index 0-3 (others ignored); the offsets turn with `drawAngle`.
void SetEnemyMissileHitCircle(EnemyMissile& missile, int16_t index, int16_t radius,
                              int16_t offsetX, int16_t offsetY);

using EnemyMissileBehaviour = void (*)(EnemyMissile&);
// The behaviour of a type in an AREA (AreaIndex 0-3), or null.
EnemyMissileBehaviour FindEnemyMissileBehaviour(int32_t type, int16_t area);

// The standard behaviours, each switching on the missile's state.
void UpdateArea1Type00HomingMissile(EnemyMissile& missile);
void UpdateArea1Type01BombMissile(EnemyMissile& missile);
void UpdateArea1Type02RiserMissile(EnemyMissile& missile);
void UpdateArea1Type03SwervingMissile(EnemyMissile& missile);
void UpdateArea2Type00LobbedMissile(EnemyMissile& missile);
void UpdateArea2Type01HeavyMissile(EnemyMissile& missile);
void UpdateArea3Type00SwervingMissile(EnemyMissile& missile);
void UpdateArea3Type01ArmouredMissile(EnemyMissile& missile);
void UpdateArea3Type02HomingMissile(EnemyMissile& missile);
void UpdateArea4Type00HomingMissile(EnemyMissile& missile);
void UpdateArea4Type01FastMissile(EnemyMissile& missile);
void UpdateArea4Type02WaypointMissile(EnemyMissile& missile);
void UpdateArea4Type03WaypointMissile(EnemyMissile& missile);
void UpdateType04PopUpMissile(EnemyMissile& missile);
