// The shot pool.
#include "world/shots.h"

// Stand-in until the shot pool is built: there are no shots yet.
void ResetAllShots() {}
void UpdateShotRange(int16_t, int16_t) {}
