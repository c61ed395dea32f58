// The wall of fire that rises from below on stages 22, 23 and 24. Each stage
// has its own fire object (it writes the fire's edge to HazardWallEdgeY and
// the world draws the flames and kills the mech below it); these are the
// steps they share: the fireballs thrown up from the edge, the quakes as the
// edge nears the view, and the crackle.
#pragma once

#include "world/enemy_pools.h"

// The fire object's x follows the view's centre.
inline constexpr double kFireCentreOffset = 320;
// Fireballs start 80 px below the edge, anywhere across the view.
inline constexpr double kFireballDrop = 80;

// One fireball thrown nearly straight up from the fire's edge: random speed
// 4.0-5.95, move angle 760-776, draw angle, x across the view and kind
// (fireballs 1-3), drawn in that order; effect layer 2.
void ThrowFireballFromFire(const Enemy& fire);

// A quake of `shakeFrames` every `shakeEvery` of the fire's frames and a
// fireball every `fireballEvery` (0: none).
void StirFire(const Enemy& fire, int32_t shakeEvery, int16_t shakeFrames,
              int32_t fireballEvery);

// Stages 22 and 23: with the edge's screen y within the wall's margin of the
// view (HazardWallState), a 24-frame quake every 32 frames and a fireball
// every 12; within twice the margin a 5-frame quake every 64 frames; farther
// off nothing. False when the fire is that far off.
bool StirFireNearTheView(const Enemy& fire);

// On every 12th frame, two times in three, explosion sound 24 or 25.
void PlayFireCrackle(const Enemy& fire);
