// Fixture of the drawing tests: the platform headless with the draw record
// on, a 640 x 480 screen, the angle tables, a quiet world (camera at the
// origin, no shake, empty pools and maps, every picture table empty), and
// helpers that make small pictures and read back the draws of one step.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/sound.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/headless_start.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/shots.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace draw_test {

template <typename T, size_t N>
void Zero(T (&table)[N]) {
  std::fill(std::begin(table), std::end(table), T{});
}
template <typename T, size_t R, size_t C>
void Zero(T (&table)[R][C]) {
  for (auto& row : table) std::fill(std::begin(row), std::end(row), T{});
}
template <typename T, size_t R, size_t C>
void Fill(T (&table)[R][C], T value) {
  for (auto& row : table) std::fill(std::begin(row), std::end(row), value);
}

// A world with nothing in it, seen from the origin.
inline void ResetQuietWorld() {
  // Every picture table the world and the panel draw from, emptied.
  ForgetPictureHandles();
  CameraX = CameraY = 0.0;
  ShakeX = ShakeY = 0;
  StageClearCounter = 0;
  StageClearFlag = 0;
  FrameCounter = 100;
  StageNumber = 2;
  AreaIndex = 0;
  ControlMode = 0;
  PlayerDeathCounter = 0;
  Paused = 0;
  PauseCursor = 0;
  ScenerySet = 1;
  SceneryLayerMode = 0;
  ResetSceneryLayersForStage();
  ResetStageFlowForStage();
  FarLayerOffsetX = NearLayerOffsetX = 0;
  TerrainDrawParam = 512;
  SceneryWidth = SceneryHeight = 0;
  Zero(FarSceneryGrid);
  Zero(NearSceneryGrid);
  map_test::UseEmptyMap(24, 16);
  Fill(MapBackLayer, -1);
  Fill(MapTerrainLayer, -1);
  ResetAllEnemies();
  ResetAllEnemyParts();
  ResetAllEnemyMissiles();
  ResetAllEnemyBullets();
  ResetAllShots();
  for (Effect& effect : EffectTable) effect = Effect{};
  for (InfoMarker& marker : InfoMarkerPool) marker = InfoMarker{};
  for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(test_support::StartRecordingHeadless());
    BuildSinCosTables();
    ResetQuietWorld();
    platform::SetBlend(platform::Blend::None, 0);
    platform::SetBrightness(255, 255, 255);
  }
  void TearDown() override {
    ResetQuietWorld();
    platform::StopPlatform();
  }

  // A w x h picture of one colour.
  static int MakePicture(int w, int h, platform::Color color) {
    std::vector<platform::Color> pixels(static_cast<size_t>(w) * h, color | 0xFF000000u);
    return platform::CreatePictureFromPixels(w, h, pixels.data());
  }

  // The draws recorded from now on: take a mark, act, read them.
  static size_t Mark() { return platform::CurrentDraws().size(); }
  static std::vector<platform::DrawRecord> DrawsSince(size_t mark) {
    const auto& all = platform::CurrentDraws();
    return {all.begin() + static_cast<std::ptrdiff_t>(mark), all.end()};
  }
  // Only the draws of pictures (plain or turned) with a picture in them.
  static std::vector<platform::DrawRecord> PictureDrawsSince(size_t mark) {
    std::vector<platform::DrawRecord> out;
    for (const auto& r : DrawsSince(mark)) {
      if ((r.op == "picture" || r.op == "rotated" || r.op == "corners") && r.handle > 0) {
        out.push_back(r);
      }
    }
    return out;
  }

  static platform::Color ScreenPixel(int x, int y) {
    return platform::ScreenPixels()[static_cast<size_t>(y) * platform::ScreenWidth() + x] &
           0x00FFFFFFu;
  }
};

// Glyph handles that name their font and character, so drawn text can be
// read back from the draw record.
inline constexpr int kBigFontBase = 100000;
inline constexpr int kBigFont2Base = 110000;
inline constexpr int kSmallFontBase = 120000;
inline constexpr int kSmallFont2Base = 130000;
inline constexpr int kMiniFontBase = 140000;

inline void InstallReadableFonts() {
  for (int c = 0; c < 96; ++c) {
    BigFontPictures[c] = kBigFontBase + c;
    BigFont2Pictures[c] = kBigFont2Base + c;
    SmallFontPictures[c] = kSmallFontBase + c;
    SmallFont2Pictures[c] = kSmallFont2Base + c;
    MiniFontPictures[c] = kMiniFontBase + c;
  }
}

// One line of glyphs read back: the font's base, the glyph centre row and the
// characters from left to right (spaces leave no glyph and do not show).
struct TextLine {
  int font = 0;
  int y = 0;
  int firstX = 0;
  std::string text;
};

inline std::vector<TextLine> ReadTextLines(const std::vector<platform::DrawRecord>& draws) {
  std::map<std::pair<int, int>, std::vector<std::pair<int, char>>> rows;
  for (const auto& r : draws) {
    if (r.op != "rotated" || r.handle < kBigFontBase || r.handle >= kMiniFontBase + 96) continue;
    const int font = r.handle / 10000 * 10000;
    rows[{font, static_cast<int>(r.y)}].push_back(
        {static_cast<int>(r.x), static_cast<char>(r.handle - font)});
  }
  std::vector<TextLine> lines;
  for (auto& [key, glyphs] : rows) {
    std::sort(glyphs.begin(), glyphs.end());
    TextLine line;
    line.font = key.first;
    line.y = key.second;
    line.firstX = glyphs.front().first;
    for (const auto& g : glyphs) line.text += g.second;
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end(), [](const TextLine& a, const TextLine& b) {
    return a.y != b.y ? a.y < b.y : a.firstX < b.firstX;
  });
  return lines;
}

}  // namespace draw_test
