// Enemy missiles.
#include "enemies/enemy_missiles.h"

// Stand-in until the enemy missiles are built: there are none yet.
void UpdateEnemyMissileRange(int16_t, int16_t) {}
