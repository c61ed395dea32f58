// What an enemy knows of the mech and how it settles: awareness (ALERTED,
// NOTICED, IDLE) with the alert that lasts 1600 frames from the last
// sighting, and the decay of the recoil a contact gave it.
#pragma once

#include "world/enemy_pools.h"

// Frames an alert lasts after the last sighting.
inline constexpr int16_t kAlertFrames = 1600;

// Back to IDLE (nothing when already idle), facing the way of the mech.
void CalmEnemy(Enemy& enemy);
// ALERTED for the next 1600 frames, the mech's position noted, awake. An idle
// enemy forgets the way it found blocked.
void AlertEnemy(Enemy& enemy);
// The enemy's own recoil fades by 0.05 per update.
void DecayKnockback(Enemy& enemy);
