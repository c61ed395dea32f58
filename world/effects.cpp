// The effect table.
#include "world/effects.h"

// Stand-in until the effects are built: there are no effects yet.
void UpdateEffects(int16_t) {}
