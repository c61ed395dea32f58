// The shot pool: the player's shots (slots 0-96) and the shots and blasts
// made by enemies (97-192).
#pragma once

#include <cstdint>

void ResetAllShots();
// Updates (and first draws) the shots of slots [first, end).
void UpdateShotRange(int16_t first, int16_t end);
