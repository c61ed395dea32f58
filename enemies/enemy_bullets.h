// Enemy bullets, beams and debris.
#pragma once

#include <cstdint>

// Updates (and first draws) the bullets of slots [first, end).
void UpdateEnemyBulletRange(int16_t first, int16_t end);
