// The wreck of a flying boss (the stage-29 aircraft, the stage-32 blade
// boss, the stage-42 flying form and its core drone): with no ground under
// it, it drops straight down out of the sky, throwing flames as it goes, and
// bursts once it reaches its line below the camera's bottom bound.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// A flame the burning wreck throws: a fireball of `kind` (none below 0),
// drawn at a random angle, on the wreck's point `above` px up or scattered
// over a box about it.
struct WreckFlame {
  int16_t kind = -1;
  double above = 0;
  // The box, `spreadX` by `spreadY` px (0: no box, the flame on the point
  // with no draws for it). The draw, 0 to spread - 1, is counted from the
  // box's corner (half the spread taken off the point first) or, by
  // default, added to the point with half the spread taken off after; the
  // two orders round apart, so each boss keeps the one it was built with.
  int32_t spreadX = 0;
  int32_t spreadY = 0;
  bool drawFromCorner = false;
  // A flame blown off the wreck moves at `speed` along `moveFrom` plus a
  // draw below `moveSpread`; else it stays where it was thrown.
  int16_t moveFrom = 0;
  int16_t moveSpread = 0;
  double speed = 0.0;
};

// When the wreck throws its flames: the frames between them, the flame on
// the beat (frameCount a multiple of `every`) and the one halfway between.
struct WreckFire {
  int32_t every = 0;  // 0: no flames
  WreckFlame onBeat = {};
  WreckFlame offBeat = {};
};

// The flames burn on effect layer 1.
inline constexpr int16_t kWreckFlameLayer = 1;

// This frame's flames of a burning wreck, falling or braking before it
// falls. A flame draws its move angle (if it moves), its angle, then y and
// x in its box.
void BurnFlyingWreck(const Enemy& wreck, const WreckFire& fire);

// How one flying boss's wreck falls and bursts.
struct FlyingWreckStyle {
  double gravity;         // added to its fall speed each frame
  double burstBelowView;  // its line, this far below the camera's bottom bound
  WreckFire fire = {};
  // Bursting: the blast `above` px over the wreck's point (or 32 px below the
  // camera's bottom bound), a shock ring on that point on `ringLayer` with
  // the boss-death sound and every enemy bullet cleared for 16 frames (or
  // none of the three), and a quake of `shake` frames.
  void (*blast)(double x, double y);
  double above = 0;
  bool blastBelowView = false;
  bool ringed = true;
  int16_t ringLayer = 0;
  int16_t shake = 60;
  // It bursts only once past its line (not on reaching it); its flames
  // burn on the frame it bursts as well; it lies hidden as a wreck
  // (ENEMY_WRECK, no picture) for a frame instead of being freed.
  bool mustPassLine = false;
  bool burnsAsItBursts = false;
  bool liesAsWreck = false;
};

// One frame of the falling wreck: it falls, burns and, at its line, bursts.
// True on the frame it bursts (the stage then ends the fight its own way).
bool FallFlyingWreck(Enemy& wreck, const FlyingWreckStyle& style);
