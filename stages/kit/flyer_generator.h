// The flyer generators of the sky and factory stages (30, 31 and 33): a
// hidden spot in a ceiling or a floor that shows a DANGER sign, sends out a
// flyer (band 1, type 7, must-kill) 60 frames later, and does it once more
// 120 frames on. It holds the must-kill count while it works, so gates and
// scroll locks stay shut until its second flyer is out; its clock stands
// while a typed message is open.
#pragma once

#include <cstdint>

#include "stages/kit/enemy_generator.h"
#include "world/enemy_pools.h"

// Map parameter 1 releases downward (a generator in a ceiling), 3 upward
// (one in a floor); any other leaves the generator idle, holding nothing.
// Warnings at 0 and 120, flyers at 60 and 180; done after frame 180. The
// push handed to the flyers (HandedPushDir) and the warnings
// (WarnOfRelease) are every generator's.
inline constexpr int16_t kGeneratorReleasesDown = 1;
inline constexpr int16_t kGeneratorReleasesUp = 3;
inline constexpr int32_t kGeneratorLastFrame = 180;
// The frames it has run, and its map parameter.
inline int32_t& FlyerGeneratorClock(Enemy& g) { return g.work0; }
inline int32_t& FlyerGeneratorParam(Enemy& g) { return g.work3; }

// One frame of a flyer generator, its set-up on the first.
void UpdateFlyerGenerator(Enemy& generator);
