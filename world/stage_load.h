// The stage load: a stage is built from two FMF tile maps of its map folder
// (data_noenc/map/stageNN/): mapbg.fmf for the two scenery layers, and
// map.fmf (or map_e.fmf, the easier variant) for the back and terrain tiles,
// the enemies, the markers (tile shapes, player start, camera bounds, goal,
// checkpoints, trigger rectangles) and the scene and walker-hint codes. Then
// every per-stage global is reset and the stage's pictures, music and sound
// effects are loaded.
#pragma once

#include <cstdint>

// Fixed grids: the stage map has at most 400 x 100 cells of 32 pixels, the
// scenery map at most 32 x 28 chips of 64 pixels; a scene lists at most 600
// enemy cells.
inline constexpr int kMapMaxCols = 400;
inline constexpr int kMapMaxRows = 100;
inline constexpr int kSceneryMaxCols = 32;
inline constexpr int kSceneryMaxRows = 28;
inline constexpr int kSceneCount = 6;
inline constexpr int kSceneSpawnMax = 600;

// ---- scenery grids ----------------------------------------------------------
// 64-pixel scenery chips 0-255 of the far and near layers, -1 empty.
inline int32_t FarSceneryGrid[kSceneryMaxRows][kSceneryMaxCols];
inline int32_t NearSceneryGrid[kSceneryMaxRows][kSceneryMaxCols];
inline int16_t SceneryWidth = 0;
inline int16_t SceneryHeight = 0;

// ---- stage map grids ----------------------------------------------------------
// Size of the stage map in cells (the TileMap of terrain.h uses as much).
inline int16_t MapWidth = 0;
inline int16_t MapHeight = 0;
// 32-pixel chips of the back-tile and terrain-tile pictures, -1 empty.
// Terrain chip 511 is a spotlight; 512-528 mark the cells its picture covers.
inline constexpr int32_t kSpotlightChip = 511;
inline int32_t MapBackLayer[kMapMaxRows][kMapMaxCols];
inline int32_t MapTerrainLayer[kMapMaxRows][kMapMaxCols];
// Spawn code (band x 64 + type) of the enemy placed in the cell, -1 none.
inline int32_t MapEnemyLayer[kMapMaxRows][kMapMaxCols];
// 0 when plain. An enemy cell holds its scene (1-6; 9-14 the vertical
// variant, 25-30 dormant), + 100 when it is a must-kill enemy, + 1000 x its
// spawn parameter (16-19 = parameters 0-3 in the band's upper sub-range).
// Otherwise a ground-walker hint code (33-45, 49-61, 65-78, 81-94).
inline int16_t MapHintGrid[kMapMaxRows][kMapMaxCols];
// The walker hint beside a wall two cells high (walkers jump it).
inline constexpr int16_t kHintTallWall = 65;

// ---- load state ---------------------------------------------------------------
// 1 while the stage's own pictures and sound effects are loaded.
inline uint8_t StageResourcesLoaded = 0;
// Why the last LoadStage failed (names the file), empty after a success.
inline char StageLoadMessage[256] = {};

// Builds the stage. False when a map file is missing, damaged or larger than
// the grids (StageLoadMessage says which); the program then ends.
bool LoadStage(int16_t stage);
// With freeScenery the scenery pictures too; then the stage's own pictures
// and sound effects when loaded.
void FreeStageResources(bool freeScenery);
