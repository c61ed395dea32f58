// Enemy missiles, rockets and bombs.
#pragma once

#include <cstdint>

// Updates (and first draws) the missiles of slots [first, end).
void UpdateEnemyMissileRange(int16_t first, int16_t end);
