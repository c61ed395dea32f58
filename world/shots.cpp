// The shot pool.
#include "world/shots.h"

// Stand-in until the shot pool is built: there are no shots to reset yet.
void ResetAllShots() {}
