// Fixtures of the stage-load and terrain tests: a fresh temporary game
// folder made the current folder for one test (the old one restored
// afterwards), the platform headless, and helpers that write small FMF maps
// with the map writer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "core/angles.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "tools/fmf_writer.h"

namespace stage_test {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvarin-stage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(oldFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  static void WriteBytes(const std::string& path, const std::string& bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path oldFolder_;
  std::filesystem::path folder_;
};

// The platform headless and started (the stage load draws and presents its
// loading frame), with the angle tables built.
class HeadlessStageTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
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
