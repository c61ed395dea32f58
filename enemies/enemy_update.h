// The enemy update: the whole life of an enemy record apart from its
// behaviour, and the dispatch to the behaviour of its type.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// One enemy's update (it draws itself first).
void UpdateEnemy(Enemy& enemy, int16_t slot);
// The slots [first, end), each first touching the mech at its position of the
// frame start (playerX, playerY).
void UpdateEnemyRange(double playerX, double playerY, int16_t first, int16_t end);
