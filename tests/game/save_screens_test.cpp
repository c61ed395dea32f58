// The save and load screens run headless, the slot list, the automatic save
// and the menu cursor routine.
#include "game/save_screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "screen_fixture.h"
#include "support/key_codes.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/weapons.h"

namespace {

using namespace screen_test;


// The run as it stands: the stage, difficulty and score, and the same values
// as the stage's and the AREA's start snapshots.
void SetRunState(int16_t stage, int16_t difficulty, int32_t score) {
  StageNumber = stage;
  CurrentDifficulty = difficulty;
  Score = score;
  TotalPlayTime = 5000;
  AreaScore = 700;
  AreaPlayTime = 900;
  PlayerHp = 150;
  CurrentWeapon = 1;
  const int16_t ammo[8] = {10, 300, -1, -1, -1, -1, -1, 12};
  const int16_t level[8] = {0, 2, 0, 0, 0, 0, 0, 1};
  for (int w = 0; w < 8; ++w) {
    WeaponAmmo[w] = ammo[w];
    WeaponLevel[w] = level[w];
    StageStartAmmo[w] = ammo[w];
    StageStartLevel[w] = level[w];
    AreaStartAmmo[w] = ammo[w];
    AreaStartLevel[w] = level[w];
  }
  StageStartScore = score;
  StageStartTotalTime = 5000;
  StageStartAreaScore = 700;
  StageStartAreaTime = 900;
  StageStartHp = 150;
  StageStartWeapon = 1;
  AreaStartScore = score / 2;
  AreaStartTotalTime = 2500;
  AreaStartHp = 200;
  AreaStartWeapon = 1;
}

int32_t StoredScore(int slot) {
  int32_t f[kSaveSlotFieldCount];
  if (!ReadSaveSlotFields(slot, f)) return -1;
  return f[7];
}

class SaveScreensTest : public ScreenTest {};

TEST_F(SaveScreensTest, MenuCursorFollowsKeysWithRepeatAndWrapOrThePointerRow) {
  struct Case {
    const char* name;
    uint8_t mouse;
    int16_t cursor;
    int32_t rowHeight;
    bool playSound;
    int32_t up, down;  // hold counts of the pad directions
    int32_t pointerY;
    int16_t want;
    bool wantSound;
  };
  // Five rows from y 300, 32 apart.
  const Case cases[] = {
      {"DOWN moves one row", 0, 2, 32, true, 0, 1, 0, 3, true},
      {"UP from the first row wraps to the last", 0, 0, 32, true, 1, 0, 0, 4, true},
      {"DOWN from the last row wraps to the first", 0, 4, 32, true, 0, 1, 0, 0, true},
      {"held 16 frames does not repeat", 0, 2, 32, true, 16, 0, 0, 2, false},
      {"held 17 frames repeats", 0, 2, 32, true, 17, 0, 0, 1, true},
      {"UP wins over DOWN", 0, 2, 32, true, 1, 1, 0, 1, true},
      {"keys sound even without playSound", 0, 2, 32, false, 0, 1, 0, 3, true},
      {"no row becomes the last row", 0, -1, 32, true, 0, 0, 0, 4, false},
      {"pointer on the first row's top edge", 1, 2, 32, true, 0, 0, 300, 0, true},
      {"pointer on the last pixel of row 1", 1, 2, 32, true, 0, 0, 363, 1, true},
      {"pointer above the rows", 1, 2, 32, true, 0, 0, 299, -1, false},
      {"pointer below the rows", 1, 2, 32, true, 0, 0, 460, -1, false},
      {"pointer on the cursor's own row is silent", 1, 2, 32, true, 0, 0, 380, 2, false},
      {"playSound off is silent", 1, 0, 32, false, 0, 0, 400, 3, false},
      {"short rows leave gaps", 1, 0, 24, true, 0, 0, 324, -1, false},
      {"short rows still start on the pitch", 1, 0, 24, true, 0, 0, 332, 1, true},
      {"a negative row height is the pitch", 1, 0, -1, true, 0, 0, 331, 0, false},
      {"keys are ignored in mouse mode", 1, 0, 32, true, 0, 1, 300, 0, false},
  };
  Start(10);
  SeVolume = 50;
  SeHandles[0] = 1;  // a loaded cursor sound, so its request can be seen
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseMenuMode = c.mouse;
    for (int32_t& count : VirtualPad) count = 0;
    VirtualPad[DirectionIndices[1]] = c.up;
    VirtualPad[DirectionIndices[3]] = c.down;
    CursorY = c.pointerY;
    ClearSoundEffectRequests();
    ClearSoundEffectCooldowns();
    EXPECT_EQ(UpdateMenuCursor(c.cursor, 5, 300, 32, c.playSound, c.rowHeight), c.want);
    EXPECT_EQ(SeRequested[0] != 0, c.wantSound);
  }
}

TEST_F(SaveScreensTest, GameSavedToASlotLoadsBackThroughTheScreens) {
  script_.Tap(kKeyReturn);  // file 1, empty: written at once
  Start(400);
  SetRunState(15, 2, 12345);
  Score = 99999;  // the slot stores the score at the stage's start
  EXPECT_TRUE(RunSaveGameScreen());
  EXPECT_TRUE(Exists("Option/sav/save01.dat"));
  EXPECT_EQ(LeaveStageLoop, 0);

  // The list the SAVE screen showed after the write.
  EXPECT_EQ(SaveSlotExists[0], 1);
  EXPECT_STREQ(SaveSlotStageText[0], "  HARD 2-02");
  EXPECT_EQ(SaveSlotScore[0], 12345);
  EXPECT_EQ(SaveSlotHp[0], 150);
  EXPECT_EQ(SaveSlotDifficulty[0], 2);
  EXPECT_TRUE(std::regex_match(SaveSlotDateText[0], std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d)")))
      << SaveSlotDateText[0];
  EXPECT_EQ(SaveSlotExists[1], 0);
  EXPECT_EQ(SaveSlotScore[1], -1);
  EXPECT_EQ(SaveSlotDifficulty[1], 4);

  // Somewhere else in another game, the slot is loaded from the LOAD screen,
  // whose entry 0 is the automatic save.
  SetRunState(3, 0, 5);
  script_.SetNextFrame(platform::FlipCount() + 2);
  script_.Tap(kKeyArrowDown);
  script_.Tap(kKeyReturn);
  bool cancelled = true;
  EXPECT_TRUE(RunLoadGameScreen(cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(StageNumber, 15);
  EXPECT_EQ(CurrentDifficulty, 2);
  EXPECT_EQ(Score, 12345);
  EXPECT_EQ(PlayerHp, 150);
  EXPECT_EQ(ContinueUsed, 1);
}

TEST_F(SaveScreensTest, SavingOverAUsedSlotAsksFirst) {
  struct Case {
    const char* name;
    std::vector<int> dialogTaps;
    int32_t wantStored;
  };
  const Case cases[] = {
      {"YES overwrites", {kKeyReturn}, 222},
      {"NO keeps the old save", {kKeyArrowDown, kKeyReturn, kKeyEscape}, 111},
      {"ESC keeps the old save", {kKeyEscape, kKeyEscape}, 111},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    script_.Tap(kKeyReturn);  // file 1, used: the dialog opens on YES
    for (int key : c.dialogTaps) script_.Tap(key);
    Start(400);
    SetRunState(20, 1, 111);
    ASSERT_TRUE(WriteSaveSlot(1));
    SetRunState(20, 1, 222);
    EXPECT_TRUE(RunSaveGameScreen());
    EXPECT_EQ(StoredScore(1), c.wantStored);
    platform::StopPlatform();
  }
}

TEST_F(SaveScreensTest, BackingOutOfTheScreens) {
  struct Case {
    const char* name;
    bool save;
    int key;         // 0: a pad input
    uint32_t pad;
    bool wantRunning;  // false: nothing closed the screen before the frame limit
  };
  const Case cases[] = {
      {"ESC cancels LOAD", false, kKeyEscape, 0, true},
      {"RESET cancels LOAD", false, kKeyM, 0, true},
      {"pad BLADE cancels LOAD", false, 0, PadButtonBit(6), true},
      {"pad JUMP cancels LOAD", false, 0, PadButtonBit(5), true},
      {"confirm on an empty entry does nothing", false, kKeyReturn, 0, false},
      {"ESC cancels SAVE", true, kKeyEscape, 0, true},
      {"pad BLADE cancels SAVE", true, 0, PadButtonBit(6), true},
      {"RESET does not cancel SAVE", true, kKeyM, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    if (c.key != 0) {
      script_.Tap(c.key);
    } else {
      script_.TapPad(c.pad);
    }
    Start(40);
    StageNumber = 7;
    ContinueUsed = 0;
    bool cancelled = false;
    const bool running = c.save ? RunSaveGameScreen() : RunLoadGameScreen(cancelled);
    EXPECT_EQ(running, c.wantRunning);
    if (running) {
      EXPECT_EQ(StageNumber, 7);
      EXPECT_EQ(LeaveStageLoop, 0);
      if (!c.save) {
        EXPECT_TRUE(cancelled);
      }
    } else {
      // The frame limit closed the window.
      EXPECT_EQ(StageNumber, 0);
      EXPECT_EQ(LeaveStageLoop, 1);
    }
    // Leaving the LOAD screen always counts as a continue.
    EXPECT_EQ(ContinueUsed, c.save ? 0 : 1);
    EXPECT_FALSE(Exists("Option/sav/save01.dat"));
    platform::StopPlatform();
  }
}

// With the cursor keys in use and the pointer left on CANCEL, confirm
// cancels instead of loading the cursor row (CANCEL is tested first).
TEST_F(SaveScreensTest, CancelButtonUnderThePointerWinsOverTheCursorRow) {
  struct Case {
    int pointerX;  // CANCEL spans x 536-644 at y 450
    bool wantCancelled;
  };
  for (const Case& c : {Case{580, true}, Case{520, false}}) {
    SCOPED_TRACE(c.pointerX);
    script_ = InputScript{};
    script_.MoveMouse(c.pointerX, 450);  // below the list's rows: no entry
    script_.Taps(kKeyArrowDown, 3);           // the keys take over: entry 1
    script_.Tap(kKeyReturn);
    Start(200);
    SetRunState(9, 1, 4242);
    ASSERT_TRUE(WriteSaveSlot(1));
    StageNumber = 4;
    bool cancelled = !c.wantCancelled;
    EXPECT_TRUE(RunLoadGameScreen(cancelled));
    EXPECT_EQ(cancelled, c.wantCancelled);
    EXPECT_EQ(StageNumber, c.wantCancelled ? 4 : 9);
    platform::StopPlatform();
  }
}

TEST_F(SaveScreensTest, WheelUpFromTheTopOfTheLoadListShowsTheLastEntries) {
  script_.MoveMouse(100, 117);  // the first row of the list
  const int wheel = script_.NextFrame();
  script_.At(wheel, [] { platform::AddScriptedWheel(1); });
  script_.Wait(4);
  script_.Click(100, 117);  // now entry 53
  Start(200);
  SetRunState(30, 3, 5353);
  ASSERT_TRUE(WriteSaveSlot(53));
  SetRunState(2, 0, 1);
  bool cancelled = true;
  EXPECT_TRUE(RunLoadGameScreen(cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(StageNumber, 30);
  EXPECT_EQ(Score, 5353);
}

TEST_F(SaveScreensTest, CursorKeysWrapFromTheFirstSaveFileToTheSixtieth) {
  script_.Tap(kKeyArrowUp);
  script_.Tap(kKeyReturn);
  Start(200);
  SetRunState(5, 0, 60);
  EXPECT_TRUE(RunSaveGameScreen());
  EXPECT_EQ(StoredScore(60), 60);
  EXPECT_FALSE(Exists("Option/sav/save01.dat"));
}

TEST_F(SaveScreensTest, SlotListShowsReadableSlotsAndEmptiesTheRest) {
  Start(10);
  SetRunState(43, 3, 77);
  ASSERT_TRUE(WriteSaveSlot(0));
  // Unreadable slots list as empty, never half-filled.
  WriteFile("Option/sav/save02.dat", "2024 1 2 3 4 1 5 100 0\n");
  std::string line = ReadFile("Option/sav/save00.dat");
  line.replace(0, line.find(' '), "99999");  // a year no save can carry
  WriteFile("Option/sav/save03.dat", line);
  RefreshSaveSlotList(false);
  EXPECT_EQ(SaveSlotExists[0], 1);
  EXPECT_STREQ(SaveSlotStageText[0], "INSANE 4-07");
  EXPECT_EQ(SaveSlotScore[0], 77);
  for (int e : {1, 2, 3, 60}) {
    SCOPED_TRACE(e);
    EXPECT_EQ(SaveSlotExists[e], 0);
    EXPECT_STREQ(SaveSlotDateText[e], "");
    EXPECT_STREQ(SaveSlotStageText[e], "");
    EXPECT_EQ(SaveSlotScore[e], -1);
    EXPECT_EQ(SaveSlotHp[e], 0);
    EXPECT_EQ(SaveSlotDifficulty[e], 4);
  }
}

TEST_F(SaveScreensTest, HpBarWidthFollowsTheSavedHp) {
  struct Case {
    int16_t hp;
    int width;  // 0: no bar
  };
  // A file may hold any HP: above 200 the bar stays the frame's 96 pixels,
  // at 0 or below there is none.
  const Case cases[] = {{0, 0},    {1, 1},    {2, 1},     {100, 48},
                        {199, 95}, {200, 96}, {250, 96}, {-5, 0}};
  constexpr int kRows = static_cast<int>(std::size(cases));
  Start(10);
  for (int r = 0; r < kRows; ++r) {
    SaveSlotHp[r] = cases[r].hp;
    SaveSlotScore[r] = -1;
    SaveSlotDateText[r][0] = '\0';
    SaveSlotStageText[r][0] = '\0';
  }
  DrawSaveSlotList(0, -1, true, false);
  const auto& draws = platform::CurrentDraws();
  for (int r = 0; r < kRows; ++r) {
    SCOPED_TRACE(cases[r].hp);
    const int y = 38 * r;
    int frames = 0;
    int bars = 0;
    for (const auto& d : draws) {
      if (d.op != "box") continue;
      if (d.x == 417 && d.y == y + 115 && d.x2 == 515 && d.y2 == y + 125) {
        ++frames;
        EXPECT_EQ(d.color, platform::PackColor(64, 64, 64));
      }
      if (d.x == 418 && d.y == y + 116 && d.y2 == y + 124) {
        ++bars;
        const int w = static_cast<int>(d.x2) - 418;
        EXPECT_EQ(w, cases[r].width);
        EXPECT_EQ(d.color, platform::PackColor(255 - w, 159 + w, 155));
      }
    }
    EXPECT_EQ(frames, cases[r].width > 0 ? 1 : 0);
    EXPECT_EQ(bars, cases[r].width > 0 ? 1 : 0);
  }
}

TEST_F(SaveScreensTest, LoadListNamesTheAutomaticSaveAndNumbersTheFiles) {
  const int shown = 4;
  script_.CaptureDraws(shown);
  script_.SetNextFrame(6);
  script_.Tap(kKeyEscape);
  Start(100);
  InstallGlyphs();
  bool cancelled = false;
  EXPECT_TRUE(RunLoadGameScreen(cancelled));
  const auto& draws = script_.Draws(shown);
  EXPECT_EQ(BigTextAt(draws, 287, 20, true), "LOAD");
  EXPECT_EQ(BigTextAt(draws, 540, 440, false), "CANCEL");
  EXPECT_EQ(SmallTextAt(draws, 20, 86, true), "FILE");
  // Entry 0 (the cursor row) is the automatic save, entries 1-7 files 1-7.
  EXPECT_EQ(SmallTextAt(draws, 20, 105, true), "AUTO");
  EXPECT_EQ(SmallTextAt(draws, 20, 119, true), "SAVE");
  EXPECT_EQ(SmallTextAt(draws, 23, 38 + 112, false), "  1");
  EXPECT_EQ(SmallTextAt(draws, 23, 38 * 7 + 112, false), "  7");
}

// The automatic save is written before the stage load takes the new stage's
// snapshots. At the first stage of an AREA it must hold that AREA's start,
// not the previous AREA's, or an AREA restart after loading it brings back
// an older score and equipment.
TEST_F(SaveScreensTest, AutomaticSaveAtAnAreaStartStoresThatAreasStart) {
  struct Case {
    int16_t stage;
    bool areaStart;
  };
  const Case cases[] = {{25, true}, {37, true}, {26, false}, {15, false}};
  Start(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SetRunState(c.stage, 1, 80000);
    // The snapshot in memory still holds an older AREA start.
    AreaStartScore = 1000;
    AreaStartTotalTime = 100;
    AreaStartHp = 60;
    AreaStartWeapon = 0;
    for (int w = 0; w < 8; ++w) {
      AreaStartAmmo[w] = w == 0 ? 10 : -1;
      AreaStartLevel[w] = 0;
    }
    AreaScore = 0;
    AreaPlayTime = 0;
    SaveAutoSlot();
    int32_t f[kSaveSlotFieldCount];
    ASSERT_TRUE(ReadSaveSlotFields(0, f));
    EXPECT_EQ(f[6], c.stage);
    EXPECT_EQ(f[7], 80000);  // the score as it is
    EXPECT_EQ(f[27], c.areaStart ? 80000 : 1000);
    EXPECT_EQ(f[28], c.areaStart ? 5000 : 100);
    EXPECT_EQ(f[29], c.areaStart ? 150 : 60);
    EXPECT_EQ(f[30], c.areaStart ? 1 : 0);
    EXPECT_EQ(f[32], c.areaStart ? 300 : -1);  // rifle ammunition
    EXPECT_EQ(f[40], c.areaStart ? 2 : 0);     // rifle level
    // Memory keeps its snapshot for the stage load to take.
    EXPECT_EQ(AreaStartScore, 1000);
    EXPECT_EQ(AreaStartHp, 60);
    EXPECT_EQ(AreaStartAmmo[1], -1);

    // Loading the slot later restores the AREA start that belongs to it.
    ASSERT_TRUE(LoadSaveSlot(0));
    EXPECT_EQ(AreaStartScore, c.areaStart ? 80000 : 1000);
  }
}

}  // namespace
