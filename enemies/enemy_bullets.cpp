// Enemy bullets.
#include "enemies/enemy_bullets.h"

// Stand-in until the enemy bullets are built: there are none yet.
void UpdateEnemyBulletRange(int16_t, int16_t) {}
