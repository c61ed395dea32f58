// Fixtures of the stage-load and terrain tests: a fresh temporary game
// folder made the current folder for one test (the old one restored
// afterwards), the platform headless, and helpers that write small FMF maps
// with the map writer.
#pragma once

#include <cstdio>
#include <string>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "platform/system.h"
#include "support/headless_start.h"
#include "support/scratch_folder.h"
#include "tools/fmf_writer.h"
#include "world/stage_load.h"
#include "world/weapons.h"

namespace stage_test {

using test_support::ScratchFolderTest;

// The platform headless and started (the stage load draws and presents its
// loading frame), with the angle tables built.
class HeadlessStageTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchFolderTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(test_support::StartRecordingHeadless());
    BuildSinCosTables();
  }
  void TearDown() override {
    platform::StopPlatform();
    ScratchFolderTest::TearDown();
  }
};

inline std::string StageFolder(int stage) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "data_noenc/map/stage%02d/", stage);
  return buf;
}

// A small scenery map: every chip empty.
inline FmfImage SmallScenery() { return MakeFmfImage(4, 3, kSceneryMapLayers); }

// A stage map with every cell empty.
inline FmfImage EmptyStageMap(uint32_t width = 24, uint32_t height = 16) {
  return MakeFmfImage(width, height, kStageMapLayers);
}

inline void WriteStage(int stage, const FmfImage& map, const FmfImage& scenery = SmallScenery(),
                       const char* mapName = "map.fmf") {
  ASSERT_TRUE(WriteFmfFile(StageFolder(stage) + "mapbg.fmf", scenery));
  ASSERT_TRUE(WriteFmfFile(StageFolder(stage) + mapName, map));
}

// Marker codes of the stage map: the start (checkpoint entry 0) and the
// corners of the camera bounds.
inline constexpr int kStartMark = 128;
inline constexpr int kBoundTopLeft = 130;
inline constexpr int kBoundBottomRight = 131;

inline void Mark(FmfImage& map, int col, int row, int code) {
  SetFmfImageCell(map, kStageLayerMarker, col, row, EncodeFmfChip(code));
}

// A width x height stage map with a floor in rows 14-15 (its top at y 448)
// under columns 0 to floorCols - 1 (0: the whole width), the camera bounds
// around the whole map and the start at cell (startCol, startRow).
inline FmfImage FloorStageMap(int width, int height, int startCol = 2, int startRow = 12,
                              int floorCols = 0) {
  FmfImage map = EmptyStageMap(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  FillFmfImageRect(map, kStageLayerMarker, 0, 14, floorCols > 0 ? floorCols : width, 2,
                   EncodeFmfChip(1));
  Mark(map, 0, 0, kBoundTopLeft);
  Mark(map, width - 1, height - 1, kBoundBottomRight);
  Mark(map, startCol, startRow, kStartMark);
  return map;
}

// The state a stage load starts from in these tests: HARD (the stage reads
// its full map.fmf), sound and music silent, no reload, RESTART or AREA
// RESTART pending, no stage resources held, the stage not cleared and the
// guns of a new game.
inline void PrepareFreshStageLoad() {
  CurrentDifficulty = 2;
  SeVolume = 0;
  MusicVolume = 0;
  ReloadSameStage = 0;
  RestartFromStageSnapshot = 0;
  AreaRestartFlag = 0;
  StageResourcesLoaded = 0;
  StageClearFlag = 0;
  ResetWeaponsForNewGame();
}

}  // namespace stage_test
