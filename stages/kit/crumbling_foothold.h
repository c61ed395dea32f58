// Footholds and scaffolds that hang over a gap as solid blocks and give way
// under the mech (stages 8 and 34): a block 96 px wide whose top is the top
// of the map cell it hangs in; giving way, it shakes the view and crumbles
// with the stage's first sound; it may burst in a shower of puffs leaving
// two pieces standing 48 px either side of its centre (a split foothold's
// halves, a scaffold's broken uprights); then it drops out of the view,
// puffing dust from its sides.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The remnants stand this far left and right of the block's centre, and the
// puffs fly from there.
inline constexpr double kFootholdRemnantOffset = 48.0;
// The view shakes this long as a foothold gives way.
inline constexpr int16_t kFootholdShake = 64;
// It drops 0.1 px a frame faster each frame, up to 4.8.
inline constexpr double kFootholdFallStep = 0.1;
inline constexpr double kFootholdFallSpeed = 4.8;

// The hanging block: undamageable, 48 px either side, 80 above and 96 below
// its centre, which hangs 64 px below its map cell's centre; drawn while
// within 112 px of the view and never despawned by distance.
void SetUpHangingFoothold(Enemy& foothold);
// A remnant: a picture that never moves and touches nothing.
void SetUpFootholdRemnant(Enemy& remnant);
// It gives way: the shake and the crumbling sound.
void CrumbleFoothold();
// It bursts: twelve puffs in six pairs up its sides (left before right, from
// 72 px above its centre down, 32 px apart, each at its own random angle),
// and the two remnants (band 3's foothold type in its upper sub-range, map
// parameters `leftParam` and `rightParam`).
void BurstFoothold(const Enemy& foothold, int16_t leftParam, int16_t rightParam);
// One frame of the drop. False once it has dropped out of the view (by more
// than its margin) and is freed.
bool DropFoothold(Enemy& foothold);
// Two puffs from its sides, 72 px above its centre.
void PuffFromFallingFoothold(const Enemy& foothold);
