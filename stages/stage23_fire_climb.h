// Stage 23: a climb ahead of a wall of fire that rises from below, faster on
// the harder difficulties, quaking the view and throwing up fireballs as it
// nears; and flamethrower nozzles built into the walls, asleep until the
// stage's wake trigger, then firing bursts of flame on a fixed period.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The fire acts while the hazard switch holds its type (the stage script
// sets it from the start); the world draws it from the enemy pictures of
// this row.
inline constexpr int16_t kStage23FireType = 24;
// It is placed 64 px below its map cell.
inline constexpr double kStage23FireDrop = 64;
// How far it climbs a frame: EASY, NORMAL, HARD and INSANE.
inline constexpr double kStage23FireClimb[4] = {0.32, 0.41, 0.5, 0.5};

// A nozzle's orientation is its picture frame: firing down (cells 0-1 of
// the first sheet), right (4-5) or left (6-7); one more once awake.
inline constexpr int16_t kStage23NozzleDown = 0;
inline constexpr int16_t kStage23NozzleRight = 4;
inline constexpr int16_t kStage23NozzleLeft = 6;
// A burst every 120 frames and the others' start half a period later, both
// scaled by balance column 1; a burst lasts 29 frames, 9 more per step of
// difficulty (its flames as every wall flame gun's, stages/kit/wall_flame_bursts.h).
inline constexpr int32_t kStage23BurstPeriod = 120;
inline constexpr int32_t kStage23BurstDelay = 60;
inline constexpr int32_t kStage23BurstFrames = 29;
inline constexpr int32_t kStage23BurstFramesPerStep = 9;

// What a nozzle keeps in its scratch fields.
// Frames since it woke.
inline int32_t& Stage23NozzleAwakeFrames(Enemy& nozzle) { return nozzle.work0; }
// 1 for a nozzle that fires without the start delay (map parameters 3, 5).
inline int32_t& Stage23NozzleWithoutDelay(Enemy& nozzle) { return nozzle.work1; }
// The frame of the burst under way, 1 on; 0 between bursts.
inline int32_t& Stage23NozzleBurstFrame(Enemy& nozzle) { return nozzle.work2; }

void UpdateStage23RisingFire(Enemy& fire);           // enemy type 24
void UpdateStage23WallFlamethrower(Enemy& nozzle);   // enemy type 25

void RegisterStage23FireClimb();
