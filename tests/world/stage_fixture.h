// Fixtures of the stage-load and terrain tests: a fresh temporary game
// folder made the current folder for one test (the old one restored
// afterwards), the platform headless, and helpers that write small FMF maps
// with the map writer.
#pragma once

#include <cstdio>
#include <string>

#include "core/angles.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/scratch_folder.h"
#include "tools/fmf_writer.h"

namespace stage_test {

using test_support::ScratchFolderTest;

// The platform headless and started (the stage load draws and presents its
// loading frame), with the angle tables built.
class HeadlessStageTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchFolderTest::SetUp());
    platform::HeadlessConfig config;
    config.recordDraws = true;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    ASSERT_TRUE(platform::SetScreenMode(640, 480));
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

}  // namespace stage_test
