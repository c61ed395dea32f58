// Per-stage tables held in code: the scenery set and scenery parameters of
// each stage, which stages read their easier map on EASY and NORMAL, and the
// music track each stage plays.
#pragma once

#include <cstdint>

// ---- scenery parameters (set by the stage load and ConfigureStageScenery) --

// x offsets of the far and near scenery layers.
inline int16_t FarLayerOffsetX = 0;
inline int16_t NearLayerOffsetX = 0;
// Parallax divisors: the camera offset is divided by these for the far and
// near scenery layers and the smoke overlay.
inline int16_t FarLayerDivisor = 8;
inline int16_t NearLayerDivisor = 6;
inline int16_t SmokeLayerDivisor = 4;
// Stage-specific ways of drawing the scenery (0 the ordinary one).
inline int16_t SceneryLayerMode = 0;
// 1 moves enemy band 1 and effect layer 0 before the back tiles.
inline uint8_t SceneryDrawSwitch = 0;
inline int16_t SceneryDrawParam = 0;
// Terrain chips from this one to 510 are drawn behind the objects, the others
// in front; 512 draws nothing behind.
inline int16_t TerrainDrawParam = 512;
// The far layer, the near layer, and the far backdrop with the smoke overlay.
inline uint8_t FarLayerOn = 1;
inline uint8_t NearLayerOn = 1;
inline uint8_t SceneryBackdropOn = 1;
// 1 = the scenery grids repeat horizontally / vertically.
inline uint8_t SceneryWrapX = 1;
inline uint8_t SceneryWrapY = 1;

// Every scenery layer shown and wrapping, as a stage starts before its map
// and ConfigureStageScenery say otherwise.
void ResetSceneryLayersForStage();
// Sets the scenery parameters of the stage and returns its scenery set: 1,
// 13, 25 or 37 by AREA, -1 for the stages with scenery of their own (19, 25,
// 29, 37, 42).
int16_t ConfigureStageScenery(int16_t stage);
// True when the stage reads map_e.fmf: on EASY and NORMAL, for the stages
// that have an easier map.
bool UsesEasyMapVariant(int16_t stage);
// The stage's music track (-1 none); sets RequestedSlot to 0 for music that
// plays at once, -1 when the stage starts it later or has none.
int16_t GetStageMusicTrack(int16_t stage);
