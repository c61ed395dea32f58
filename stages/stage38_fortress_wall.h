// Stage 38's fortress wall, which bars the way at the stage's end: when the
// mech enters the third scene the camera shuts it into the arena before the
// wall, the wall's three cannons slide out and fire, and the wall sends
// trooper robots out at fixed times. After 1500 frames the wall calls the
// allied carrier; once the carrier's bomb breaks it, a passage opens and
// the right camera bound slides on.
#pragma once

#include <cstdint>

#include "stages/stage38_set.h"
#include "world/enemy_pools.h"

// The wall (type 32): 1 once the arena's bounds are set.
inline int32_t& WallArenaShut(Enemy& wall) { return wall.work0; }
// The wall's states after the breaking (state 3).
inline constexpr int16_t kWallBroken = 4;      // the passage is cut this frame
inline constexpr int16_t kWallOpening = 5;     // the right bound slides on

// The arena's left bound, and the right bound the view slides on to once
// the wall is broken, by this much a frame.
inline constexpr int32_t kStage38ArenaLeft = 4192;
inline constexpr int32_t kStage38WayOnRight = 7520;
inline constexpr int32_t kStage38BoundSlide = 24;
// The wall stands this far right of and below its map cell's centre.
inline constexpr double kStage38WallShiftX = 112;
inline constexpr double kStage38WallShiftY = 160;
// After this many frames in the arena the wall calls the carrier.
inline constexpr int32_t kStage38CallCarrierAfter = 1500;
// The wall's clock values at which a trooper robot comes, and where.
inline constexpr int32_t kStage38TrooperTimes[] = {320, 820, 1320, 1380, 1410, 1440, 1460, 1490};
inline constexpr double kStage38TrooperX = 4960;
inline constexpr double kStage38TrooperY = 608;
// The breaking: explosions every 16 frames, done at 96.
inline constexpr int32_t kStage38BreakFrames = 96;

void UpdateStage38FortressWall(Enemy& enemy);       // enemy type 32

void RegisterStage38FortressWall();
