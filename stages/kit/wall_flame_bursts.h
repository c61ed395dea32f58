// Flame guns built into walls (stage 23's nozzles, the factory's wall guns of
// stages 31 and 33): each counts its own frames and, once a period at its
// offset, starts a burst with the flame sound; a burst throws an enemy flame
// shot every fourth frame, 18 px out of the muzzle along the gun's firing
// angle, until it has run its frames.
#pragma once

#include <cstdint>

#include "core/sound.h"
#include "world/enemy_pools.h"

inline constexpr int32_t kWallFlameShotEvery = 4;
inline constexpr double kWallFlameReach = 18;
// The burst's flame sound: the first of the stage's own sounds.
inline constexpr int16_t kWallFlameSound = SE_STAGE_0;

// When a gun's bursts start and how long they run: a burst starts on the
// frame whose count leaves `offset` + 1 over a multiple of `period`, and
// ends once its own count reaches `burstEnd`.
struct WallFlameTiming {
  int32_t period;
  int32_t offset;
  int32_t burstEnd;
};

// One frame of a flame gun: `clock` counts up by one, `burst` is the frame
// of the burst under way (0 between bursts). A burst starts only while
// `mayStart` holds; one under way runs on regardless. The shots leave from
// the gun's drawn height along its `spawnAngle`.
void StepWallFlameBursts(const Enemy& gun, int32_t& clock, int32_t& burst,
                         const WallFlameTiming& timing, bool mayStart);
