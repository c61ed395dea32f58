/*
 * Sets each stage's scenery parameters, easy-map choice and music track from tables held in code.
 * ConfigureStageScenery restores defaults, applies its scenery set's values, then the stage's own
 * overrides, so a stage case always beats its set's case. It only ever clears FarLayerOn,
 * NearLayerOn and SceneryBackdropOn, so ResetSceneryLayersForStage must run before it at each
 * stage start. GetStageMusicTrack also writes RequestedSlot.
 */
#include "world/stage_config.h"

#include <initializer_list>

#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

namespace {

// Matches none of the set cases, so these stages take the default branch.
constexpr int16_t kOwnScenery = -1;

// Stages whose foreground band keeps its last 32 slots (568-599) for an
// upper sub-range, and stages whose background band splits at 150.
void SplitForegroundBandAt568() {
  Band3Split = 568;
  Band3UpperEnd = 568;
}

void SplitBackgroundBandAt150() {
  Band0Split = 150;
  Band0UpperEnd = 150;
}

// Linear scan; an empty list gives false.
bool IsOneOf(int16_t stage, std::initializer_list<int16_t> stages) {
  for (const int16_t s : stages) {
    if (s == stage) return true;
  }
  return false;
}

}  // namespace

// Turns on only the layers ConfigureStageScenery may later turn off; it does not touch the
// divisors or offsets.
void ResetSceneryLayersForStage() {
  FarLayerOn = NearLayerOn = SceneryBackdropOn = 1;
  SceneryWrapX = SceneryWrapY = 1;
}

int16_t ConfigureStageScenery(int16_t stage) {
  int16_t set = GetFirstStageOfArea(stage);
  // These stages leave their AREA's set: stage 29, for one, gets speed 24.0, angle 512 and keeps
  // TerrainDrawParam 512, with no stage case after.
  if (IsOneOf(stage, {19, 25, 29, 37, 42})) set = kOwnScenery;

  // The parameters are globals that outlive a stage, so every call restores them before the
  // switches.
  FarLayerOffsetX = 0;
  NearLayerOffsetX = 0;
  FarLayerDivisor = 8;
  NearLayerDivisor = 6;
  SmokeLayerDivisor = 4;
  SceneryLayerMode = 0;
  SceneryDrawSwitch = 0;
  SceneryDrawParam = 0;
  TerrainDrawParam = 512;

  switch (set) {
    case 1:
      SceneryScrollSpeed = 4.8;
      SceneryScrollAngle = 512;
      TerrainDrawParam = 384;
      break;
    case 13:
      NearLayerDivisor = 4;
      SmokeLayerDivisor = 3;
      SceneryScrollSpeed = 2.0;
      SceneryScrollAngle = 768;
      TerrainDrawParam = 384;
      break;
    case 25:
      NearLayerDivisor = 4;
      SmokeLayerDivisor = 3;
      SceneryScrollSpeed = 2.6;
      SceneryScrollAngle = 512;
      TerrainDrawParam = 384;
      break;
    case 37:
      SceneryScrollSpeed = 1.6;
      SceneryScrollAngle = 512;
      TerrainDrawParam = 384;
      break;
    default:  // the stage's own scenery
      SceneryScrollSpeed = 24.0;
      SceneryScrollAngle = 512;
      break;
  }

  // Runs after the set switch so these values replace the set's; any stage without a case keeps
  // the set's values.
  switch (stage) {
    case 3:
      FarLayerDivisor = 2;
      NearLayerOn = 0;
      SceneryBackdropOn = 0;
      break;
    case 4:
    case 9:
      FarLayerDivisor = 3;
      NearLayerDivisor = 2;
      SmokeLayerDivisor = 2;
      FarLayerOffsetX = 40;
      NearLayerOffsetX = 30;
      SceneryScrollSpeed = 0;
      SceneryScrollAngle = 768;
      break;
    case 5:
      FarLayerDivisor = 3;
      NearLayerDivisor = 2;
      SplitForegroundBandAt568();
      SceneryBackdropOn = 0;
      break;
    case 8:
      SceneryDrawParam = 1;
      SplitBackgroundBandAt150();
      SplitForegroundBandAt568();
      break;
    case 10:
      SceneryScrollSpeed = 1.6;
      SceneryScrollAngle = 768;
      break;
    case 14:
      SceneryDrawParam = 14;
      break;
    case 18:
    case 20:
    case 21:
    case 22:
    case 23:
      SceneryDrawParam = 1;
      NearLayerDivisor = 2;
      FarLayerOn = 0;
      SceneryBackdropOn = 0;
      // Of this group only stage 23 also splits the foreground band.
      if (stage == 23) SplitForegroundBandAt568();
      break;
    case 26:
    case 27:
      NearLayerDivisor = 2;
      FarLayerOn = 0;
      SceneryBackdropOn = 0;
      SplitForegroundBandAt568();
      break;
    case 28:
      SceneryLayerMode = 1;
      break;
    case 31:
    case 32:
    case 33:
      FarLayerDivisor = 2;
      SmokeLayerDivisor = 2;
      NearLayerOn = 0;
      SceneryScrollAngle = 768;
      SceneryScrollSpeed = 0.8;
      break;
    case 34:
      SplitForegroundBandAt568();
      break;
    case 38:
    case 39:
      SplitBackgroundBandAt150();
      break;
    case 40:
      NearLayerDivisor = 2;
      FarLayerOn = 0;
      SceneryBackdropOn = 0;
      break;
    case 41:
      FarLayerDivisor = 2;
      NearLayerOn = 0;
      SceneryBackdropOn = 0;
      break;
    case 42:
      FarLayerDivisor = 4;
      NearLayerDivisor = 2;
      SmokeLayerDivisor = 3;
      SceneryScrollSpeed = 0;
      SceneryScrollAngle = 256;
      TerrainDrawParam = 384;
      SceneryLayerMode = -1;
      SceneryBackdropOn = 0;
      break;
    case 43:
      SceneryLayerMode = 2;
      break;
    default:
      break;
  }
  return set;
}

bool UsesEasyMapVariant(int16_t stage) {
  // Difficulty values of 2 and up always use the full map, whatever the stage.
  if (GetDifficulty() >= 2) return false;  // HARD and INSANE play the full map
  return IsOneOf(stage, {2, 3, 4, 5, 6, 8, 10, 14, 16, 18, 19, 20, 23, 25, 26, 27, 30, 31, 32,
                         33, 34, 38, 40, 41});
}

int16_t GetStageMusicTrack(int16_t stage) {
  struct TrackRow {
    int16_t track;
    int16_t slot;  // 0 plays at once, -1 the stage code starts it
    int16_t stages[8];  // ended by 0
  };
  // Rows are scanned in order and the first row holding the stage wins; unlisted stage slots stay
  // 0.
  static constexpr TrackRow kTracks[] = {
      {1, 0, {2, 6, 8}},          {2, 0, {3, 4, 5, 10}},
      {3, 0, {14, 16}},           {4, 0, {18, 20}},
      {5, 0, {26, 27}},           {6, 0, {30, 34}},
      {7, 0, {31, 33}},           {8, 0, {38}},
      {9, 0, {40, 41}},           {10, 0, {19, 23, 25, 29, 37}},
      {11, -1, {7, 9, 15, 17, 21, 32, 39}},
      {12, -1, {11, 22, 35}},     {13, -1, {42}},
  };
  for (const TrackRow& row : kTracks) {
    for (const int16_t s : row.stages) {
      // Zero padding is skipped, so stage 0 never matches a row.
      if (s != 0 && s == stage) {
        RequestedSlot = row.slot;
        return row.track;
      }
    }
  }
  // A stage in no row still resets RequestedSlot to -1, so a slot from the previous stage never
  // carries over.
  RequestedSlot = -1;
  return -1;
}
