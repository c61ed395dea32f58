// Stage 38, the fortress wall: the names its objects share. A battle
// between two armies runs by itself far behind the play; at the stage's
// end a fortress wall bars the way with its cannons and trooper robots
// until it calls the allied carrier, whose bomb breaks it.
//
// Who runs what:
//   enemy type 24  batteries, vents, battle director  stage38_background_battle
//   enemy type 25  enemy units                        stage38_background_battle
//   enemy type 26  allied units (variants 0-5)        stage38_background_battle
//                  the carrier (6), its main gun's
//                  flashes (7-10) and shots (11)      stage38_allied_carrier
//   enemy types 27, 28  background shots              stage38_background_battle
//   enemy type 29  the bomb's big explosion           stage38_allied_carrier
//   enemy types 30, 31  flak shells, smoke puffs      stage38_background_battle
//   enemy type 32  the fortress wall                  stage38_fortress_wall
//   enemy type 33  the trooper robots                 stage38_trooper_robots
//   part types 24, 25  the carrier's jet flames, bomb stage38_allied_carrier
//   part type 26   the wall's cannons                 stage38_wall_cannons
//   part type 27   the units' engine flames           stage38_background_battle
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/view.h"

inline constexpr int16_t kStage38 = 38;

// Part types.
inline constexpr int16_t kStage38JetFlamePartType = 24;
inline constexpr int16_t kStage38BombPartType = 25;
inline constexpr int16_t kStage38CannonPartType = 26;
inline constexpr int16_t kStage38UnitJetPartType = 27;

// The allied side's spawn code (type 26, background band): the director
// sends its units and the carrier with it, the carrier its main gun's
// flashes and the flashes their shots.
inline constexpr int32_t kStage38AllyUnitCode = 26;
// The ally type-26 variant past the units: the carrier.
inline constexpr int16_t kStage38CarrierVariant = 6;

// A type-26 record, unit or carrier, and a type-25 unit: its variant and
// its fire count (-1 once shot down).
inline int32_t& UnitVariant(Enemy& unit) { return unit.work0; }
inline int32_t& UnitFireCount(Enemy& unit) { return unit.work2; }

// Scene 3 is the arena; its right edge holds the view until the wall breaks
// and is as far as the main-gun shots fly.
inline constexpr int16_t kStage38ArenaScene = 3;
inline constexpr int32_t kStage38ArenaRight = 4864;

// StageEventFlags[0]: -1 from the load, 1 once the wall calls the carrier,
// 2 once the bomb's explosion breaks the wall.
inline constexpr int16_t kStage38CarrierCalled = 1;
inline constexpr int16_t kStage38WallBreaking = 2;
// StageScratch: the furthest x of the main-gun shots.
inline constexpr int kStage38MainGunReach = 5;

// Spawns into the background band (the upper sub-range when `upper`) with
// the map parameter `param`.
inline Enemy* Stage38SpawnInBand(int32_t code, double x, double y, int32_t angle, int16_t param,
                                 bool upper) {
  return SpawnEnemyBasic(code, x, y, angle, 0, 0, 0, param, 0, 0, upper ? 1 : 0, 0);
}

inline bool Stage38OnScreenInX(const Enemy& e, double margin) {
  return !IsOffScreenX(e.x, margin, e.viewDivisor);
}

// Once seen, an object may leave the view by its margin plus 64 and go.
inline void Stage38ArmDespawnWhenSeen(Enemy& e) {
  if (e.despawnMargin < 0 && Stage38OnScreenInX(e, 0)) e.despawnMargin = e.viewMargin + 64;
}
