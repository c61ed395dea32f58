// The menus drawn with the generated pictures and fonts: every text the
// difficulty page, the LOAD screen and the KEY CONFIG page place at their
// fixed points lies either well inside a row bar or clear of it, and the
// difficulty page and the LOAD screen with saved slots are compared pixel
// for pixel with their golden frames (golden_frames.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/pictures.h"
#include "core/settings.h"
#include "game/save_screens.h"
#include "golden_frames.h"
#include "screen_fixture.h"
#include "support/key_codes.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/weapons.h"

namespace {

using namespace screen_test;
using golden_frames::ExpectMatchesGolden;
using golden_frames::Frame;

// A rectangle on the screen, x2 and y2 one past its last pixel.
struct Box {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Where a text's pixels touch a bar: neither at least a pixel inside it nor
// wholly outside.
bool Touches(const Box& ink, const Box& bar) {
  const bool outside = ink.x2 <= bar.x1 || ink.x1 >= bar.x2 || ink.y2 <= bar.y1 || ink.y1 >= bar.y2;
  const bool inside = ink.x1 >= bar.x1 + 1 && ink.x2 <= bar.x2 - 1 && ink.y1 >= bar.y1 + 1 &&
                      ink.y2 <= bar.y2 - 1;
  return !outside && !inside;
}

bool IsGlyph(int handle) {
  for (const int32_t* font : {BigFontPictures, BigFont2Pictures, SmallFontPictures, SmallFont2Pictures}) {
    if (std::find(font, font + 96, handle) != font + 96) return true;
  }
  return false;
}

// The pixels of a picture that are not the transparent key colour, relative
// to its top-left corner; empty for a blank glyph.
Box InkOfPicture(int handle) {
  static std::map<int, Box> known;
  const auto it = known.find(handle);
  if (it != known.end()) return it->second;
  int w = 0, h = 0;
  platform::GetPictureSize(handle, &w, &h);
  Box ink{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((platform::GetPicturePixel(handle, x, y) & 0xFFFFFFu) == 0xFF00FFu) continue;
      ink = {std::min(ink.x1, x), std::min(ink.y1, y), std::max(ink.x2, x + 1), std::max(ink.y2, y + 1)};
    }
  }
  return known[handle] = ink;
}

// The texts' glyphs of a frame's draws: glyph pictures are drawn centred.
std::vector<Box> GlyphInks(const std::vector<platform::DrawRecord>& draws) {
  std::vector<Box> inks;
  for (const platform::DrawRecord& d : draws) {
    if (d.op != "rotated" || !IsGlyph(d.handle)) continue;
    const Box ink = InkOfPicture(d.handle);
    if (ink.x2 <= ink.x1) continue;  // a space
    int w = 0, h = 0;
    platform::GetPictureSize(d.handle, &w, &h);
    const int left = static_cast<int>(d.x - w / 2.0), top = static_cast<int>(d.y - h / 2.0);
    inks.push_back({left + ink.x1, top + ink.y1, left + ink.x2, top + ink.y2});
  }
  return inks;
}

// The bars of a frame: the plain pictures `isBar` picks, with their sizes.
std::vector<Box> Bars(const std::vector<platform::DrawRecord>& draws,
                      const std::function<bool(const platform::DrawRecord&)>& isBar) {
  std::vector<Box> bars;
  for (const platform::DrawRecord& d : draws) {
    if (d.op != "picture" || !isBar(d)) continue;
    int w = 0, h = 0;
    platform::GetPictureSize(d.handle, &w, &h);
    const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
    bars.push_back({x, y, x + w, y + h});
  }
  return bars;
}

// What a frame showed and drew, with the texts that touch one of its bars.
struct MenuFrameSeen {
  Frame frame;
  int glyphs = 0, bars = 0;
  std::vector<std::string> touching;
};

MenuFrameSeen Look(const std::vector<platform::DrawRecord>& draws,
                   const std::function<bool(const platform::DrawRecord&)>& isBar) {
  MenuFrameSeen seen;
  seen.frame = golden_frames::TakeFrame();
  const std::vector<Box> inks = GlyphInks(draws);
  const std::vector<Box> bars = Bars(draws, isBar);
  seen.glyphs = static_cast<int>(inks.size());
  seen.bars = static_cast<int>(bars.size());
  for (const Box& ink : inks) {
    if (ink.x1 < 0 || ink.y1 < 0 || ink.x2 > 640 || ink.y2 > 480) {
      seen.touching.push_back("a glyph at (" + std::to_string(ink.x1) + ", " + std::to_string(ink.y1) +
                              ") beyond the screen");
    }
    for (const Box& bar : bars) {
      if (!Touches(ink, bar)) continue;
      seen.touching.push_back("a glyph at (" + std::to_string(ink.x1) + ", " + std::to_string(ink.y1) +
                              ")-(" + std::to_string(ink.x2) + ", " + std::to_string(ink.y2) +
                              ") on the bar at (" + std::to_string(bar.x1) + ", " +
                              std::to_string(bar.y1) + ")-(" + std::to_string(bar.x2) + ", " +
                              std::to_string(bar.y2) + ")");
    }
  }
  return seen;
}

void ExpectClear(const MenuFrameSeen& seen) {
  for (const std::string& text : seen.touching) ADD_FAILURE() << text;
}

// The generated game folder's pictures in the test's scratch folder, and
// the common pictures (fonts, the LOAD screen's row bar) loaded from it.
class MenuFramesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenTest::SetUp());
    ASSERT_TRUE(std::filesystem::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    std::filesystem::copy(std::filesystem::path(KELVARIN_GAME_DIR) / "data", "data",
                          std::filesystem::copy_options::recursive);
  }
  void TearDown() override {
    FreeCommonGraphics();
    ScreenTest::TearDown();
  }
  void StartWithTheGeneratedPictures(int frameLimit) {
    Start(frameLimit);
    LoadCommonGraphics();
  }
  // A glimpse of frame `frame` once it has been shown.
  void LookAt(int frame, MenuFrameSeen* into, const std::function<bool(const platform::DrawRecord&)>& isBar) {
    script_.At(frame + 1, [into, isBar] { *into = Look(platform::LastFrameDraws(), isBar); });
  }
};

// The title menu's row backgrounds: drawn 54 px left of the rows' x of 96.
bool IsTitleRowBar(const platform::DrawRecord& d) { return static_cast<int>(d.x) == 96 - 54; }

TEST_F(MenuFramesTest, DifficultyPageKeepsTheBestTimeAndHighScoreClearOfTheRowBars) {
  // The cursor on each difficulty, with a best time recorded (two lines
  // beside the row, the second level with the next row's bar) and without.
  struct Case {
    int16_t difficulty;
    int32_t bestTime;  // frames
    const char* golden;  // "" none
  };
  const Case cases[] = {
      {0, 0, ""},
      {1, 216000 + 23 * 3600 + 45 * 60, "difficulty_page"},
      {2, 59 * 60, ""},
      {3, 99 * 216000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    script_ = InputScript{};
    script_.Tap(kKeyReturn);
    script_.Taps(kKeyArrowDown, c.difficulty);
    script_.Wait(4);
    MenuFrameSeen seen;
    LookAt(script_.NextFrame(), &seen, IsTitleRowBar);
    script_.Wait(2);
    script_.Tap(kKeyEscape);
    StartWithTheGeneratedPictures(200);
    BestTimes[c.difficulty] = c.bestTime;
    ScoreTable[c.difficulty][4] = 98765432;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(seen.bars, 5);  // EASY to RETURN
    EXPECT_GT(seen.glyphs, 40);
    ExpectClear(seen);
    if (*c.golden != '\0') ExpectMatchesGolden(c.golden, seen.frame);
    FreeCommonGraphics();
    platform::StopPlatform();
  }
}

// A slot as the game writes it, with a fixed date in place of the clock's.
void WriteSlotDated(int slot) {
  int32_t fields[kSaveSlotFieldCount];
  BuildSaveSlotFields(slot, fields);
  const int32_t date[5] = {2026, 12, 14, 21, 5};
  std::copy(date, date + 5, fields);
  std::string line;
  for (int i = 0; i < kSaveSlotFieldCount; ++i) line += (i > 0 ? " " : "") + std::to_string(fields[i]);
  std::ofstream(SaveSlotFileName(slot), std::ios::binary) << line << "\r\n";
}

TEST_F(MenuFramesTest, LoadScreenRowBarHoldsTheAutomaticSaveAndTheScoreColumn) {
  // The automatic save and slot 3 hold games; the cursor rests on each.
  StageNumber = 17;
  CurrentDifficulty = 3;
  Score = 12345678;
  StageStartScore = 99999999;
  PlayerHp = 200;
  StageStartHp = 37;
  WriteSlotDated(0);
  WriteSlotDated(3);
  struct Case {
    int row;
    const char* golden;
  };
  const Case cases[] = {{0, "load_screen"}, {3, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row);
    script_ = InputScript{};
    script_.SetNextFrame(4);
    script_.Taps(kKeyArrowDown, c.row);
    script_.Wait(4);
    MenuFrameSeen seen;
    LookAt(script_.NextFrame(), &seen,
           [](const platform::DrawRecord& d) { return d.handle == MenuHighlightPicture; });
    script_.Wait(2);
    script_.Tap(kKeyEscape);
    StartWithTheGeneratedPictures(200);
    bool cancelled = false;
    EXPECT_TRUE(RunLoadGameScreen(cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(seen.bars, 1);
    EXPECT_GT(seen.glyphs, 60);
    ExpectClear(seen);
    if (*c.golden != '\0') ExpectMatchesGolden(c.golden, seen.frame);
    FreeCommonGraphics();
    platform::StopPlatform();
  }
}

TEST_F(MenuFramesTest, KeyConfigListStaysOnTheScreen) {
  script_.Taps(kKeyArrowDown, 2);
  script_.Tap(kKeyReturn);
  script_.Taps(kKeyArrowDown, kKeyConfigRow);
  script_.Tap(kKeyReturn);
  script_.Taps(kKeyArrowUp, 1);  // the cursor on RETURN, the last row
  script_.Wait(4);
  MenuFrameSeen seen;
  LookAt(script_.NextFrame(), &seen, [](const platform::DrawRecord&) { return false; });
  script_.Wait(2);
  script_.Tap(kKeyEscape);
  StartWithTheGeneratedPictures(300);
  EXPECT_FALSE(RunTitleMenu());
  EXPECT_GT(seen.glyphs, 200);
  ExpectClear(seen);
}

}  // namespace
