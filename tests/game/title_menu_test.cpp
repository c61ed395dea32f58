// The title menu run headless: starting a game, leaving without one, when
// the pages begin to react, the difficulty page's records, the key capture
// order.
#include "game/title_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "screen_fixture.h"
#include "support/key_codes.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/status_panel.h"

namespace {

using namespace screen_test;

class TitleMenuTest : public ScreenTest {};

TEST_F(TitleMenuTest, NewGameStartsStageOneOnTheChosenDifficulty) {
  for (int16_t d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    script_ = InputScript{};
    script_.Tap(kKeyReturn);  // NEW GAME
    script_.Taps(kKeyArrowDown, d);
    script_.Tap(kKeyReturn);
    Start(200);
    EXPECT_TRUE(RunTitleMenu());
    EXPECT_EQ(StageNumber, 1);
    EXPECT_EQ(CurrentDifficulty, d);
    EXPECT_EQ(GetDifficulty(), d);
    EXPECT_EQ(LeaveStageLoop, 0);
    EXPECT_EQ(RestartRequest, 0);
    platform::StopPlatform();
  }
}

TEST_F(TitleMenuTest, ReturnOnTheDifficultyPageGoesBackToTop) {
  script_.Tap(kKeyReturn);     // NEW GAME
  script_.Taps(kKeyArrowDown, 4);  // RETURN
  script_.Tap(kKeyReturn);
  script_.Tap(kKeyReturn);     // TOP again: NEW GAME (cursor back on row 0)
  script_.Tap(kKeyArrowDown);      // NORMAL
  script_.Tap(kKeyReturn);
  Start(200);
  EXPECT_TRUE(RunTitleMenu());
  EXPECT_EQ(StageNumber, 1);
  EXPECT_EQ(CurrentDifficulty, 1);
}

TEST_F(TitleMenuTest, LoadFromTheTitleResumesTheSavedGame) {
  script_.Tap(kKeyArrowDown);   // LOAD
  script_.Tap(kKeyReturn);  // the LOAD screen opens at frame 6 and reacts from its frame 2
  script_.Tap(kKeyArrowDown);   // file 1
  script_.Tap(kKeyReturn);
  Start(200);
  // A save of stage 20 on INSANE in file 1.
  StageNumber = 20;
  CurrentDifficulty = 3;
  StageStartScore = 31337;
  StageStartTotalTime = 100;
  StageStartHp = 120;
  StageStartWeapon = 0;
  AreaStartScore = 300;
  AreaStartTotalTime = 50;
  AreaStartHp = 200;
  AreaStartWeapon = 0;
  for (int w = 0; w < 8; ++w) {
    StageStartAmmo[w] = w == 0 ? 10 : -1;
    AreaStartAmmo[w] = w == 0 ? 10 : -1;
    StageStartLevel[w] = 0;
    AreaStartLevel[w] = 0;
  }
  ASSERT_TRUE(WriteSaveSlot(1));
  StageNumber = 0;
  CurrentDifficulty = 1;
  ContinueUsed = 0;

  EXPECT_TRUE(RunTitleMenu());
  EXPECT_EQ(StageNumber, 20);
  EXPECT_EQ(CurrentDifficulty, 3);
  EXPECT_EQ(Score, 31337);
  EXPECT_EQ(ContinueUsed, 1);
  EXPECT_EQ(LeaveStageLoop, 0);
}

// ESC ends the menu, but not an ESC that was meant for something else: the
// one that backed out of the LOAD screen, or one still held from the logo.
TEST_F(TitleMenuTest, EscMeantForAnotherScreenDoesNotEndTheMenu) {
  struct Case {
    const char* name;
    bool heldAtEntry;
    std::vector<int> taps;
  };
  const Case cases[] = {
      {"ESC backing out of LOAD", false,
       {kKeyArrowDown, kKeyReturn, kKeyEscape, kKeyArrowUp, kKeyReturn, kKeyReturn}},
      {"ESC held from the logo", true, {kKeyReturn, kKeyReturn}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    if (c.heldAtEntry) {
      script_.SetNextFrame(0);
      script_.Hold(kKeyEscape, 10);
    }
    for (int key : c.taps) script_.Tap(key);
    Start(200);
    EXPECT_TRUE(RunTitleMenu());
    EXPECT_EQ(StageNumber, 1);
    EXPECT_EQ(CurrentDifficulty, 0);
    platform::StopPlatform();
  }
}

TEST_F(TitleMenuTest, QuitEscAndAClosedWindowLeaveWithoutAGame) {
  struct Case {
    const char* name;
    std::vector<int> taps;
  };
  const Case cases[] = {
      {"QUIT row", {kKeyArrowDown, kKeyArrowDown, kKeyArrowDown, kKeyReturn}},
      {"QUIT reached by wrapping up from NEW GAME", {kKeyArrowUp, kKeyReturn}},
      {"ESC", {kKeyEscape}},
      {"ESC on an option page", {kKeyArrowDown, kKeyArrowDown, kKeyReturn, kKeyEscape}},
      {"window closed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    for (int key : c.taps) script_.Tap(key);
    Start(60);
    StageNumber = 5;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(StageNumber, 0);
    EXPECT_EQ(LeaveStageLoop, 1);
    EXPECT_EQ(RestartRequest, 0);
    EXPECT_EQ(ScreenFade, 0);
    platform::StopPlatform();
  }
}

// A menu opened without the logo screen reacts from its third frame; after
// the logo screen (fade 255) the zoom runs 32 frames while the fade falls and
// 20 more, the noise falls 2 a frame from frame 52 and is below 244 at frame
// 57, and the dim level then rises 8 a frame to 192 at frame 80.
TEST_F(TitleMenuTest, PagesReactOnlyOnceTheIntroHasCleared) {
  struct Case {
    int16_t fade;
    int firstPress;
    bool reacts;
  };
  const Case cases[] = {{0, 1, false}, {0, 2, true}, {255, 79, false}, {255, 80, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade << ", press at frame " << c.firstPress);
    // RETURN at the frame, then RETURN on EASY: a game starts only when the
    // first press opened the difficulty page.
    script_ = InputScript{};
    script_.SetNextFrame(c.firstPress);
    script_.Tap(kKeyReturn);
    script_.Tap(kKeyReturn);
    Start(c.firstPress + 40);
    ScreenFade = c.fade;
    EXPECT_EQ(RunTitleMenu(), c.reacts);
    EXPECT_EQ(StageNumber, c.reacts ? 1 : 0);
    platform::StopPlatform();
  }
}

TEST_F(TitleMenuTest, DifficultyPageShowsBestTimeOnlyWhenOneIsRecorded) {
  struct Case {
    int16_t difficulty;
    int32_t bestTime;
    int32_t best;
    const char* firstLine;   // at y 300 + 32 d
    const char* secondLine;  // at y 316 + 32 d, "" for none
  };
  const Case cases[] = {
      {1, 216000 + 2 * 3600 + 3 * 60 + 59, 123456, "FASTEST TIME  1:02:03", "  HIGH SCORE   123456"},
      {2, 0, 42, "  HIGH SCORE       42", ""},
      {3, 12 * 216000, 99999999, "FASTEST TIME 12:00:00", "  HIGH SCORE 99999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    script_ = InputScript{};
    script_.Tap(kKeyReturn);
    script_.Taps(kKeyArrowDown, c.difficulty);
    const int shown = script_.NextFrame();
    script_.CaptureDraws(shown);
    script_.Tap(kKeyEscape);
    Start(200);
    InstallGlyphs();
    BestTimes[c.difficulty] = c.bestTime;
    ScoreTable[c.difficulty][4] = c.best;
    EXPECT_FALSE(RunTitleMenu());
    const auto& draws = script_.Draws(shown);
    const int x = 96 + 160;
    const int y = 300 + 32 * c.difficulty;
    EXPECT_EQ(BigTextAt(draws, x, y, true), c.firstLine);
    EXPECT_EQ(BigTextAt(draws, x, y + 16, true), c.secondLine);
    // The rows themselves, the cursor row highlighted.
    EXPECT_EQ(BigTextAt(draws, 96, 300, c.difficulty == 0), "EASY");
    EXPECT_EQ(BigTextAt(draws, 96, 428, false), "RETURN");
    platform::StopPlatform();
  }
}

TEST_F(TitleMenuTest, FirstPressedKeyFollowsTheCaptureOrderAndSkipsUnbindableKeys) {
  struct Case {
    const char* name;
    std::vector<int> held;
    int32_t want;
  };
  const Case cases[] = {
      {"nothing held", {}, 0},
      {"BACK comes before the letters", {30, 14}, 14},
      {"RCONTROL comes before SPACE", {57, 157}, 157},
      {"letters come before digits", {2, 44}, 44},
      {"digit 0 comes before digit 9", {10, 11}, 11},
      {"RETURN can be captured", {28}, 28},
      {"ESC, arrows, ALT, CAPSLOCK and F-keys never", {1, 200, 203, 205, 208, 56, 184, 58, 59, 88}, 0},
      {"an unbindable key does not hide a bindable one", {1, 203, 16}, 16},
  };
  Start(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ReleaseAllScriptedKeys();
    for (int key : c.held) platform::SetScriptedKey(key, true);
    EXPECT_EQ(GetFirstPressedKey(), c.want);
  }
}

}  // namespace
