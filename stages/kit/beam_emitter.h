// A hidden beam emitter: a part with no picture of its own that, when its
// owner sets its trigger to 1, fires the anchored laser beam along its draw
// angle from its own position. The beam lives as long as the emitter's
// trigger (its brightness) and the emitter's work3 keep it: stage 26's end
// wall holds it at full, stage 28's ship turrets count it down.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// On a trigger of 1: work3 = 1 (the beam may go once the trigger has run
// down), the beam sound, the trigger set to `hold`, and a beam (kind 9,
// raw speed 15, never refused off screen nor after the stage clear) hung on
// the emitter with no muzzle offset and the width `width`. True when it
// fired; a refused spawn still counts as fired (nothing is linked).
bool FireEmitterBeamOnTrigger(EnemyPart& emitter, int16_t hold, int32_t width);
