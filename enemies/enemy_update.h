// The enemy update: the whole life of an enemy record apart from its
// behaviour. Once per frame the world step runs every slot in use, band by
// band in the drawing order; each enemy is drawn, keeps its timers, wakes,
// runs the behaviour of its type (by AREA or stage, through the routing
// tables), updates its parts, takes the mech's shots, dies when thrown into
// another enemy, is removed by the despawn rules and keeps the must-kill
// count. A record a behaviour sets to state 0 is released at its next update.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// One enemy's update (it draws itself first).
void UpdateEnemy(Enemy& enemy, int16_t slot);
// The slots [first, end) one after another, without touching the mech (band
// 0, behind the scenery), all in one shot pass.
void UpdateEnemySlotRange(int16_t first, int16_t end);
// The slots [first, end), each first touching the mech at its position of the
// frame start (playerX, playerY). The empty gaps between the lower marks and
// the splits of bands 1 and 2 are skipped.
void UpdateEnemyRange(double playerX, double playerY, int16_t first, int16_t end);

// ---- set-up routines of the behaviours ----------------------------------------

// Unless a full push direction is already given (|pushOutDir| 2, by the
// spawner or a measurement inside walls): pushed out toward the mech's side
// (the vertical variant: up or down). The push-out measures the walls on the
// enemy's next step; until then the hit tests touch it as any other.
void SetEnemyPushDirTowardPlayer(Enemy& enemy);
// A walking direction toward the mech unless one is set, the push direction,
// and the facing of that direction.
void InitEnemyFacing(Enemy& enemy);
// The enemy's fire gate: true (and the cooldown started) once it has been
// aware for the difficulty-scaled interval and the last cooldown ran out.
bool TryStartEnemyFireCooldown(Enemy& enemy, int16_t interval, int16_t column);
