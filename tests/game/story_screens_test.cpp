// The logo, story and AREA result screens run headless.
#include "game/story_screens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "screen_fixture.h"
#include "support/key_codes.h"
#include "world/player.h"
#include "world/status_panel.h"
#include "world/weapons.h"

namespace {

using namespace screen_test;

// Fixture for the story-screen tests; it adds two helpers on top of ScreenTest: one writes a story
// file, and one pulls the drawn text lines out of a captured frame.
class StoryScreensTest : public ScreenTest {
 protected:
  // A story of `lines` lines "LINE 00", "LINE 01", ... for the stage.
  static void WriteStory(int stage, int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, "LINE %02d\r\n", i);
      text += line;
    }
    // The story for a stage is read from its own file, so stage 25 writes data/demo/demo25.txt; a
    // stage with no call here has no story file.
    WriteFile("data/demo/demo" + std::to_string(stage) + ".txt", text);
  }

  // Keeps only non-empty "text" draw records, in draw order, paired with their y truncated to int,
  // so the scroll test can check the first and last visible line and where each sits.
  static std::vector<std::pair<std::string, int>> TextsDrawn(const std::vector<platform::DrawRecord>& draws) {
    std::vector<std::pair<std::string, int>> texts;
    for (const auto& d : draws) {
      if (d.op == "text" && !d.text.empty()) texts.emplace_back(d.text, static_cast<int>(d.y));
    }
    return texts;
  }
};

// ---- AREA result -----------------------------------------------------------

TEST_F(StoryScreensTest, AreaResultBonusesFollowTimeHpContinuesAndDifficulty) {
  struct Case {
    const char* name;
    int32_t score, time, estimated, hp;
    bool continued;
    int16_t difficulty;
    int32_t wantTime, wantHp, wantNoContinue, wantTotal;
  };
  // The rows fit total = (area score + time bonus + HP bonus + no-continue bonus) times the level
  // factor; the worked example gives 100000 + 416666 + 375000 + 500000 = 1391666, times 3/2 =
  // 2087499. HP bonus is 2500 per HP across the rows (1 → 2500, 150 → 375000, 200 → 500000).
  const Case cases[] = {
      // AREA 1 in 7:30 with 150 HP, no retry, NORMAL: (100,000 + 1,291,666) * 3 / 2.
      {"worked example", 100000, 27000, 32400, 150, false, 1, 416666, 375000, 500000, 2087499},
      {"slower than the par time gives no time bonus", 100000, 40000, 32400, 150, false, 1, 0, 375000,
       500000, 1462500},
      {"no par time (AREAs 2 and 3)", 100000, 27000, 0, 150, false, 1, 0, 375000, 500000, 1462500},
      {"a retry loses the no-continue bonus", 100000, 27000, 32400, 150, true, 1, 416666, 375000, 0,
       1337499},
      {"EASY keeps the sum", 100000, 27000, 32400, 150, false, 0, 416666, 375000, 500000, 1391666},
      {"HARD doubles", 100000, 27000, 32400, 150, false, 2, 416666, 375000, 500000, 2783332},
      {"INSANE times 5/2", 100000, 27000, 32400, 150, false, 3, 416666, 375000, 500000, 3479165},
      {"full HP", 0, 32400, 32400, 200, false, 0, 0, 500000, 500000, 1000000},
      {"1 HP", 0, 0, 32400, 1, false, 0, 2500000, 2500, 500000, 3002500},
  };
  // SCOPED_TRACE tags any failure with the row's name, so one loop reports which case broke.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AreaResultBonus b =
        ComputeAreaResultBonus(c.score, c.time, c.estimated, c.hp, c.continued, c.difficulty);
    EXPECT_EQ(b.timeBonus, c.wantTime);
    EXPECT_EQ(b.hpBonus, c.wantHp);
    EXPECT_EQ(b.noContinueBonus, c.wantNoContinue);
    EXPECT_EQ(b.total, c.wantTotal);
  }
}

TEST_F(StoryScreensTest, AreaResultWorkedExampleAddsItsTotalAndRefillsForTheNextArea) {
  const int skipped = 40;
  // Frames before 40 run with no input; the RETURN tap at frame 40 sends the screen to its closing
  // 8 frames, and frame 42 (shown) is captured while the full table is on screen.
  script_.SetNextFrame(skipped);
  script_.Tap(kKeyReturn);  // skips to the last 8 frames
  const int shown = skipped + 2;
  script_.CaptureDraws(shown);
  // The 200-frame run leaves room for the screen to finish before the window closes, as the logo
  // test with 10 frames shows.
  Start(200);
  InstallGlyphs();
  CurrentDifficulty = 1;
  Score = 250000;
  AreaScore = 100000;
  AreaPlayTime = 27000;
  EstimatedAreaTime[0] = 32400;
  PlayerHp = 150;
  ContinueUsed = 0;
  StageNumber = 12;
  // Entries of -1 are guns not owned; the refill check below expects them unchanged.
  const int16_t ammo[8] = {10, -1, 40, -1, -1, -1, -1, 10};
  for (int w = 0; w < 8; ++w) WeaponAmmo[w] = ammo[w];

  EXPECT_TRUE(RunAreaResultScreen(0));
  // Score already includes the AreaScore of 100000, so it grows only by the difference 2087499 −
  // 100000 = 1987499.
  EXPECT_EQ(Score, 250000 + 1987499);
  EXPECT_EQ(AreaScore, 2087499);
  EXPECT_EQ(ScoreTable[1][0], 2087499);
  // rfind with position 0 returns 0 only when the file starts with the new best followed by the
  // other four zero entries.
  EXPECT_EQ(ReadFile("Option/score1.dat").rfind("2087499 0 0 0 0", 0), 0u) << ReadFile("Option/score1.dat");
  EXPECT_EQ(LeaveStageLoop, 0);
  EXPECT_EQ(StageNumber, 12);
  EXPECT_EQ(ScreenFade, 255);
  // SHOT or RETURN leaves 8 frames later.
  EXPECT_EQ(platform::FlipCount(), skipped + 9);

  // 100 more HP up to 200, and half a load for every owned gun.
  EXPECT_EQ(PlayerHp, 200);
  // Weapon 0 keeps 10, weapon 2 goes from 40 to 80, weapon 7 from 10 to 25, and every -1 stays -1.
  const int16_t wantAmmo[8] = {10, -1, 80, -1, -1, -1, -1, 25};
  for (int w = 0; w < 8; ++w) EXPECT_EQ(WeaponAmmo[w], wantAmmo[w]) << "weapon " << w;

  const auto& draws = script_.Draws(shown);
  // Rows sit 28 pixels apart from y 90; play time 27000 and par 32400 read as 7:30 and 9:00 at 60
  // frames a second, and 150 HP reads as 75/100.
  const std::pair<int, const char*> lines[] = {
      {36, "AREA1 RESULT"},
      {90, "DESTRUCTION SCORE : 100000"},
      {118, "     PLAYING TIME : 0:07:30"},
      {146, "   ESTIMATED TIME : 0:09:00"},
      {174, "       TIME BONUS : 416666"},
      {202, "               HP : 75/100"},
      {230, "         HP BONUS : 375000"},
      {258, " RETRY OR RESTART : NOT DOING"},
      {286, "NO CONTINUE BONUS : 500000"},
      {314, "            LEVEL : NORMAL (*1.5)"},
      {370, "      TOTAL SCORE : 2087499"},
      {426, " AREA1 HIGH SCORE : 2087499"},
  };
  for (const auto& [y, text] : lines) EXPECT_EQ(BigTextAt(draws, 45, y, true), text) << "y " << y;
}

TEST_F(StoryScreensTest, AreaResultLinesForLowHpLaterAreasAndAnUnbeatenBest) {
  struct Case {
    int16_t area;
    int32_t hp;
    bool continued;
    const char* hpLine;
    const char* estimatedLine;
    const char* retryLine;
  };
  // HP 1 still reads 1/100, 2 reads 1/100 and 199 reads 99/100; only area 0 has a par time set, so
  // areas 1 and 2 read 0:00:00, and 50000 frames is over area 0's par, so every row's time bonus
  // is 0.
  const Case cases[] = {
      {0, 1, false, "               HP : 1/100", "   ESTIMATED TIME : 0:09:00", " RETRY OR RESTART : NOT DOING"},
      {1, 2, true, "               HP : 1/100", "   ESTIMATED TIME : 0:00:00", " RETRY OR RESTART : DOING"},
      {2, 199, false, "               HP : 99/100", "   ESTIMATED TIME : 0:00:00", " RETRY OR RESTART : NOT DOING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    // Each row starts from an empty script and a fresh Start, so no input or frame count leaks
    // from the previous row.
    script_ = InputScript{};
    script_.CaptureDraws(0);
    script_.At(1, [] { platform::SetScriptedKey(kKeyEscape, true); });
    Start(100);
    InstallGlyphs();
    CurrentDifficulty = 0;
    EstimatedAreaTime[0] = 32400;
    AreaScore = 10;
    AreaPlayTime = 50000;
    PlayerHp = c.hp;
    ContinueUsed = c.continued ? 1 : 0;
    // A best far above AreaScore is never beaten, so the table must stay as set and no score file
    // may be written.
    ScoreTable[0][c.area] = 90000000;  // not beaten
    // The stage is set to 12, 24 or 36 so the check that ESC resets it to 0 is meaningful for
    // every area.
    StageNumber = static_cast<int16_t>(12 * (c.area + 1));
    EXPECT_TRUE(RunAreaResultScreen(c.area));
    // ESC held leaves for the title.
    EXPECT_EQ(LeaveStageLoop, 1);
    EXPECT_EQ(StageNumber, 0);
    EXPECT_EQ(ScoreTable[0][c.area], 90000000);
    EXPECT_FALSE(Exists("Option/score0.dat"));
    const auto& draws = script_.Draws(0);
    EXPECT_EQ(BigTextAt(draws, 45, 202, true), c.hpLine);
    EXPECT_EQ(BigTextAt(draws, 45, 146, true), c.estimatedLine);
    EXPECT_EQ(BigTextAt(draws, 45, 174, true), "       TIME BONUS : 0");
    EXPECT_EQ(BigTextAt(draws, 45, 258, true), c.retryLine);
    platform::StopPlatform();
  }
}

// ---- story -----------------------------------------------------------------

// Story frame f is shown by flip f + 2 (the loading frame comes first), and
// its input is what the script sets for frame f + 1.
TEST_F(StoryScreensTest, StoryTypesEachLineIn64FramesAndShotHurriesIt) {
  struct Case {
    const char* name;
    int16_t stage;
    int lines;
    int shotFromStoryFrame;  // -1: never
    int wantFlips;
  };
  // With no file written, stage 1 takes 66 frames; two lines take 194 = 66 + 2 × 64, which is 64
  // frames per line on top of the empty case.
  const Case cases[] = {
      {"no story stage: the loading frame only", 2, 0, -1, 1},
      {"stage 43: the loading frame only", 43, 0, -1, 1},
      {"missing text: 66 frames", 1, 0, -1, 1 + 66},
      {"two lines: until 64 bytes past the text", 6, 2, -1, 1 + 194},
      // Armed at frame 9; a line a frame from 10 to 29, then 2 bytes a frame.
      {"SHOT held from frame 10", 13, 20, 10, 1 + 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    if (c.shotFromStoryFrame >= 0) {
      // The script frame is one past the story frame, so SHOT from story frame 10 is set at script
      // frame 11, and the mouse button stays held from then on.
      script_.At(c.shotFromStoryFrame + 1, [] { platform::SetScriptedMouse(0, 0, platform::kMouseLeft); });
    }
    Start(3000);
    // Rows with no lines write nothing, which is how "missing text" gets a stage with no story
    // file.
    if (c.lines > 0) WriteStory(c.stage, c.lines);
    StageNumber = c.stage;
    EXPECT_TRUE(RunStoryScreen(c.stage));
    EXPECT_EQ(platform::FlipCount(), c.wantFlips);
    EXPECT_EQ(LeaveStageLoop, 0);
    EXPECT_EQ(StageNumber, c.stage);
    // Stopping the platform after each row lets the next row's Start begin a new run with the flip
    // count at zero.
    platform::StopPlatform();
  }
}

TEST_F(StoryScreensTest, LongStoryScrollsUpFromItsFifteenthLine) {
  // With SHOT held from story frame 10, frame 23 shows lines 0-13 and frame
  // 24 starts line 14, which moves the text up one line.
  script_.At(11, [] { platform::SetScriptedMouse(0, 0, platform::kMouseLeft); });
  // Both the frame before the scroll and the frame that starts the fifteenth line are captured,
  // with the same one-frame script offset.
  script_.CaptureDraws(23 + 1);
  script_.CaptureDraws(24 + 1);
  Start(200);
  WriteStory(25, 20);
  EXPECT_TRUE(RunStoryScreen(25));

  const auto before = TextsDrawn(script_.Draws(24));
  // Thirteen lines are visible, 20 pixels apart from y 60 to y 300 (60 + 12 × 20).
  ASSERT_EQ(before.size(), 13u);
  EXPECT_EQ(before.front(), std::make_pair(std::string("LINE 00"), 60));
  EXPECT_EQ(before.back(), std::make_pair(std::string("LINE 12"), 300));

  const auto after = TextsDrawn(script_.Draws(25));
  ASSERT_EQ(after.size(), 13u);
  EXPECT_EQ(after.front(), std::make_pair(std::string("LINE 01"), 60));
  EXPECT_EQ(after.back(), std::make_pair(std::string("LINE 13"), 300));

  // The last frame shows the end of the text: lines 7-19.
  const auto last = TextsDrawn(platform::LastFrameDraws());
  ASSERT_EQ(last.size(), 13u);
  EXPECT_EQ(last.front(), std::make_pair(std::string("LINE 07"), 60));
  EXPECT_EQ(last.back(), std::make_pair(std::string("LINE 19"), 300));
}

TEST_F(StoryScreensTest, LeavingTheStory) {
  struct Case {
    const char* name;
    // Scripted at frame 6, one past story frame 5, by the same offset as the SHOT test.
    int key;        // held from story frame 5
    uint32_t pad;   // pressed at story frame 5
    bool close;     // the window closes instead
    bool wantRunning, wantTitle;
  };
  const Case cases[] = {
      {"RESET held goes back to the title", 50, 0, false, true, true},
      {"ESC held goes back to the title", kKeyEscape, 0, false, true, true},
      {"BLADE ends the story", 0, PadButtonBit(6), false, true, false},
      {"JUMP ends the story", 0, PadButtonBit(5), false, true, false},
      {"a closed window ends everything", 0, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    // The key is never released, so it stays held from then on.
    if (c.key != 0) script_.At(6, [key = c.key] { platform::SetScriptedKey(key, true); });
    if (c.pad != 0) script_.At(6, [pad = c.pad] { platform::SetScriptedPad(pad); });
    // With close set, the run is cut to 6 frames, so the window shuts before frame 6, when any
    // input could be read.
    Start(c.close ? 6 : 500);
    WriteStory(1, 20);
    StageNumber = 1;
    EXPECT_EQ(RunStoryScreen(1), c.wantRunning);
    // Fewer than 10 flips shows each way out acts at once rather than after the story finishes.
    EXPECT_LT(platform::FlipCount(), 10);
    EXPECT_EQ(LeaveStageLoop, c.wantTitle ? 1 : 0);
    EXPECT_EQ(StageNumber, c.wantTitle ? 0 : 1);
    EXPECT_EQ(ScreenFade, 255);
    platform::StopPlatform();
  }
}

// ---- logo ------------------------------------------------------------------

TEST_F(StoryScreensTest, LogoFadesInStandsAndFadesOutOrSkipsToTheFade) {
  struct Case {
    const char* name;
    int key;
    uint32_t pad;
    int at;
    int wantFlips;
  };
  // An untouched logo is 32 + 96 + 32 = 160 frames. A press before frame 128 cuts to the 32-frame
  // fade, so RETURN at frame 5 gives 5 + 32 = 37 flips and ESC at frame 0 gives 32.
  const Case cases[] = {
      {"untouched: 32 in, stand to 128, 32 out", 0, 0, -1, 160},
      // Frames 0-4, then 128-159.
      {"RETURN at frame 5 skips to the fade", kKeyReturn, 0, 5, 5 + 32},
      {"ESC at frame 0", kKeyEscape, 0, 0, 32},
      {"pad SHOT", 0, PadButtonBit(4), 100, 100 + 32},
      {"pad BLADE", 0, PadButtonBit(6), 10, 10 + 32},
      {"a press during the fade changes nothing", kKeyReturn, 0, 130, 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    if (c.key != 0) {
      script_.At(c.at, [key = c.key] { platform::SetScriptedKey(key, true); });
      // Each press lasts a single frame: it is released on the next one.
      script_.At(c.at + 1, [key = c.key] { platform::SetScriptedKey(key, false); });
    }
    if (c.pad != 0) {
      script_.At(c.at, [pad = c.pad] { platform::SetScriptedPad(pad); });
      script_.At(c.at + 1, [] { platform::SetScriptedPad(0); });
    }
    Start(400);
    EXPECT_TRUE(RunLogoScreen());
    EXPECT_EQ(platform::FlipCount(), c.wantFlips);
    EXPECT_EQ(ScreenFade, 255);
    platform::StopPlatform();
  }
}

TEST_F(StoryScreensTest, LogoEndsWhenTheWindowCloses) {
  Start(10);
  // Ten frames is less than the 160 the logo needs, so the window closes first and the screen
  // reports that the game should stop; the fade is still left at 255.
  EXPECT_FALSE(RunLogoScreen());
  EXPECT_EQ(ScreenFade, 255);
}

}  // namespace
