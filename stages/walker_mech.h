// The two-legged boss mechs (the pile-bunker and wire-arm mechs, and those
// built after them): their legs, which bob the body as they stride, and the
// wreck that falls, burns on the ground and blows up.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// How one mech's legs carry its body.
struct WalkerLegStyle {
  double bob;             // px the body bobs with the back leg's phase
  bool stunWhileTurning;  // the landing crouch still shows while it turns
  bool slideCrouch;       // the body sinks while the mech slides
  int16_t fireballKind;   // what burns on the front leg of the wreck
};

// One frame of a leg: set up on its first, then the stride (AnimateLegPart); the
// back leg (brightness below 255) bobs the body and hands it its phase, both
// legs lean with the slope; on the wreck the front leg burns every 6th frame.
void RunWalkerLeg(EnemyPart& leg, const WalkerLegStyle& style);

// How one mech's wreck burns.
struct WreckBurnStyle {
  int16_t fallingKind;  // fireballs on the wreck while it falls, every 8th frame
  int16_t groundKind;   // and on the ground, every 12th frame
  bool groundByBurnClock;  // those 12 frames counted on the ground, not by frameCount
};

// A fireball at a random point within `reach` px (draws: angle, y, x).
void SpawnFireballNear(int16_t kind, double x, double y, int16_t reach);

// One frame of the falling, burning wreck (`work0` counts its frames on the
// ground). After 64 frames there it blows up, the boss track stops and the
// wreck is freed: true on that frame.
bool BurnWalkerWreck(Enemy& e, const WreckBurnStyle& style);
