// The enemy update.
#include "enemies/enemy_update.h"

// Stand-ins until the enemy update is built: enemies stand still, unseen.
void UpdateEnemy(Enemy&, int16_t) {}
void UpdateEnemyRange(double, double, int16_t, int16_t) {}
