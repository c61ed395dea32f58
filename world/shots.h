// The shot pool: the player's shots (slots 0-96) and the shots and blasts
// made by enemies (97-192).
#pragma once

void ResetAllShots();
