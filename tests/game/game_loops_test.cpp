// The real loops, run headless through WinMain with scripted input: start-up,
// title, story, stage load, the frame loop with its pause menu and end
// states, game over, the ending and shutdown.
//
// Each test runs in a fresh game folder holding only what it needs: small
// maps for the stages it plays (pictures and sounds that are missing simply
// draw and play nothing), story texts and a staff roll where it looks for
// them.
#include "game/game_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "game/screen_fixture.h"
#include "support/core_files_fixture.h"
#include "support/key_codes.h"
#include "tools/bmp_writer.h"
#include "tools/fmf_writer.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/stage_fixture.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/weapons.h"

namespace {

// The title menu takes input once the logo (160 frames without a key) and
// the title intro (about 85 frames) are over.
constexpr int kTitleReadyFrame = 320;
// Gap between scripted key taps in menus: a page ignores input for two
// frames after it changes.
constexpr int kTapGap = 6;

// What a test sees of one stage start (the first frame of a frame loop).
struct StageStart {
  int stage;
  int32_t score;
  int32_t hp;
  uint8_t continueUsed;
  int16_t difficulty;
  bool storyShownBefore;  // a story text line was drawn since the last stage
};

class GameLoopsTest : public CoreFilesTest {
 public:
  void TearDown() override {
    platform::UseWindowed();
    CoreFilesTest::TearDown();
  }

  // A small stage: floor, start, camera bounds and a goal at the right end.
  static void WriteStageMaps(int stage) {
    FmfImage map = stage_test::FloorStageMap(24, 16);
    stage_test::Mark(map, 20, 10, 144);  // the goal's corners
    stage_test::Mark(map, 23, 13, 159);
    const FmfImage scenery = MakeFmfImage(10, 8, kSceneryMapLayers);
    ASSERT_NO_FATAL_FAILURE(stage_test::WriteStage(stage, map, scenery));
    ASSERT_NO_FATAL_FAILURE(stage_test::WriteStage(stage, map, scenery, "map_e.fmf"));
  }

  static void WriteStory(int stage, const std::string& line) {
    WriteFile("data/demo/demo" + std::to_string(stage) + ".txt", line + "\n");
  }

  // Runs the program until the script closes the window or the frame limit.
  int Run(int frameLimit) {
    platform::HeadlessConfig config;
    config.frameLimit = frameLimit;
    config.recordDraws = true;
    config.onFrame = [this](int frame) { OnFrame(frame); };
    platform::UseHeadless(config);
    return WinMain();
  }

  // ---- scripting ---------------------------------------------------------

  // Holds a key for exactly one frame: it reads as pressed once. A key
  // released at this very flip is pressed again one frame later, so two taps
  // never merge into one hold.
  void Tap(int code) {
    if (std::find(justReleased_.begin(), justReleased_.end(), code) != justReleased_.end()) {
      deferred_.push_back(code);
      return;
    }
    platform::SetScriptedKey(code, true);
    releases_.push_back(code);
  }
  void Hold(int code, bool down) { platform::SetScriptedKey(code, down); }

  // Taps the keys one after another, kTapGap frames apart, from `from` on.
  void TapSequence(int frame, int from, const std::vector<int>& keys) {
    if (frame < from || (frame - from) % kTapGap != 0) return;
    const size_t index = static_cast<size_t>((frame - from) / kTapGap);
    if (index < keys.size()) Tap(keys[index]);
  }

  // NEW GAME, the difficulty row, confirm.
  static std::vector<int> NewGameKeys(int difficulty) {
    std::vector<int> keys = {kKeyReturn};
    for (int i = 0; i < difficulty; ++i) keys.push_back(kKeyArrowDown);
    keys.push_back(kKeyReturn);
    return keys;
  }

  // The frame loop of a stage is running (not its game-over screen or the
  // screens after a clear).
  static bool InStage() {
    return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber > 0 &&
           StageEndState == EndState::NONE && FrameCounter > 0 && StageClearCounter <= 9999;
  }

  static bool StoryLineDrawn(const std::string& prefix) {
    for (const platform::DrawRecord& draw : platform::LastFrameDraws()) {
      if (draw.op == "text" && draw.text.rfind(prefix, 0) == 0 && !draw.text.empty()) return true;
    }
    return false;
  }

  void OnFrame(int frame) {
    for (int code : releases_) platform::SetScriptedKey(code, false);
    justReleased_.swap(releases_);
    releases_.clear();
    std::vector<int> deferred;
    deferred.swap(deferred_);
    for (int code : deferred) Tap(code);
    if (StoryLineDrawn(storyPrefix_)) storySeen_ = true;
    // The first frame of a frame loop.
    if (InStage() && FrameCounter == 1 && Paused == 0) {
      starts_.push_back({StageNumber, Score, PlayerHp, ContinueUsed, CurrentDifficulty, storySeen_});
      storySeen_ = false;
    }
    if (script_) script_(frame);
  }

  // While the story of stage 1 is being typed, switches the game to another
  // stage and ends the story: that stage is loaded next. Returns true once done.
  bool JumpFromStoryTo(int stage) {
    if (jumped_) return true;
    if (StageNumber == 1 && StageResourcesLoaded == 0 && storySeen_) {
      StageNumber = static_cast<int16_t>(stage);
      Tap(kKeySpace);
      jumped_ = true;
    }
    return jumped_;
  }

  // Frames of the current frame loop, 0 outside a running stage.
  static int StageFrame() { return InStage() ? FrameCounter : 0; }

  // Starts a new game on NORMAL from the title and jumps to `stage`.
  void NewGameAt(int frame, int stage) {
    TapSequence(frame, kTitleReadyFrame, NewGameKeys(1));
    if (stage != 1) JumpFromStoryTo(stage);
  }

  // The program is back at the title loop after a stage loop ended.
  static bool AtTitle() {
    return StageNumber == 0 && StageResourcesLoaded == 0 && StageEndState == EndState::NONE;
  }

  // Kills the mech at once: the wreck has exploded and the death count runs.
  static void KillPlayer() {
    PlayerHp = 0;
    PlayerDeathCounter = 1;
    PlayerPose = 100;
  }

  std::function<void(int)> script_;
  std::vector<StageStart> starts_;
  std::string storyPrefix_ = "STORY";
  bool storySeen_ = false;
  bool jumped_ = false;
  int caseStep_ = 0;

 private:
  std::vector<int> releases_;
  std::vector<int> justReleased_;
  std::vector<int> deferred_;
};

TEST_F(GameLoopsTest, StartingAGameOnEachDifficultyReachesTheStoryAndTheStageLoad) {
  WriteStageMaps(1);
  WriteStory(1, "STORY OF STAGE ONE");
  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    starts_.clear();
    storySeen_ = false;
    script_ = [&](int frame) {
      TapSequence(frame, kTitleReadyFrame, NewGameKeys(difficulty));
      if (!starts_.empty()) platform::RequestClose();
    };
    EXPECT_EQ(Run(3000), 0);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].stage, 1);
    EXPECT_EQ(starts_[0].difficulty, difficulty);
    EXPECT_EQ(starts_[0].hp, 200);
    EXPECT_EQ(starts_[0].score, 0);
    EXPECT_TRUE(starts_[0].storyShownBefore);
    // Shutdown wrote the settings.
    EXPECT_TRUE(Exists("Option/screen.dat"));
    EXPECT_FALSE(platform::PlatformStarted());
  }
}

// Drives the pause menu to `row` and confirms it, then reports the screen it
// opened as reached 10 frames on.
std::function<bool(GameLoopsTest&, int)> OpenPauseRowThenClose(int row) {
  return [row](GameLoopsTest& t, int) {
    int& step = t.caseStep_;
    if (GameLoopsTest::StageFrame() == 10 && Paused == 0 && step == 0) {
      t.Tap(kKeyLeftControl);
      step = 1;
    } else if (step >= 1 && step <= row && GameLoopsTest::InStage() && Paused == 1 && PauseCursor == step - 1) {
      t.Tap(kKeyArrowDown);
      ++step;
    } else if (step == row + 1 && GameLoopsTest::InStage() && Paused == 1 && PauseCursor == row) {
      t.Tap(kKeyReturn);
      step = row + 2;
    } else if (step >= row + 2) {
      ++step;
    }
    return step == row + 12;
  };
}

// Every screen ends at its next present once the window is closed, and every
// loop above it unwinds to the orderly shutdown.
TEST_F(GameLoopsTest, ClosedWindowInAnyScreenUnwindsToShutdown) {
  WriteStory(1, "STORY ONE");
  for (int stage : {1, 2, 12, 43}) WriteStageMaps(stage);
  struct Case {
    const char* screen;
    int stage;  // stage to play, 0 for the title screens
    // Drives toward the screen; returns true while the program is in it.
    std::function<bool(GameLoopsTest&, int frame)> inScreen;
  };
  const Case cases[] = {
      {"logo", 0, [](GameLoopsTest&, int frame) { return frame == 5; }},
      {"title menu", 0, [](GameLoopsTest&, int frame) { return frame == kTitleReadyFrame; }},
      {"story", 1,
       [](GameLoopsTest& t, int) { return StageNumber == 1 && StageResourcesLoaded == 0 && t.storySeen_; }},
      {"stage", 1, [](GameLoopsTest&, int) { return StageFrame() == 40; }},
      {"pause menu", 1,
       [](GameLoopsTest& t, int) {
         if (StageFrame() == 10) t.Tap(kKeyLeftControl);
         return InStage() && Paused == 1;
       }},
      {"save screen", 2, OpenPauseRowThenClose(3)},
      {"load screen", 2, OpenPauseRowThenClose(4)},
      {"game over", 1,
       [](GameLoopsTest& t, int) {
         if (StageFrame() == 5) KillPlayer();
         if (StageEndState == EndState::GAME_OVER) ++t.caseStep_;
         return t.caseStep_ == 30;
       }},
      {"AREA result", 12,
       [](GameLoopsTest&, int) {
         if (StageFrame() == 5) StageClearFlag = 1;
         return StageNumber == 12 && StageClearCounter > 9999 && LeaveStageLoop == 0;
       }},
      {"ending", 43,
       [](GameLoopsTest&, int) {
         if (StageFrame() == 5) StageClearFlag = 1;
         return StageEndState == EndState::ENDING && StageResourcesLoaded == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    starts_.clear();
    storySeen_ = false;
    jumped_ = false;
    caseStep_ = 0;
    bool closedInScreen = false;
    int framesAfterClose = 0;
    script_ = [&](int frame) {
      if (closedInScreen) {
        ++framesAfterClose;
        return;
      }
      if (c.stage > 0) NewGameAt(frame, c.stage);
      if (c.inScreen(*this, frame)) {
        closedInScreen = true;
        platform::RequestClose();
      }
    };
    std::filesystem::remove("Option/screen.dat");
    EXPECT_EQ(Run(4000), 0);
    EXPECT_TRUE(closedInScreen);
    // The screen ended at its next present (whose frame is still shown);
    // nothing was drawn after that.
    EXPECT_EQ(framesAfterClose, 1);
    EXPECT_EQ(RunningFlag, 0);
    EXPECT_TRUE(Exists("Option/screen.dat"));
    EXPECT_FALSE(platform::PlatformStarted());
    if (c.stage > 0) {
      EXPECT_EQ(starts_.size(), std::string(c.screen) == "story" ? 0u : 1u);
    }
  }
}

TEST_F(GameLoopsTest, PauseMenuHasSixRowsWhereSavingIsAllowedAndTwoElsewhere) {
  struct Case {
    int stage;
    int downs;
    int16_t wantCursor;
  };
  const Case cases[] = {
      {1, 1, 1}, {1, 2, 0},   // RESUME, RETURN
      {2, 5, 5}, {2, 6, 0},   // RESUME ... RETURN
      {43, 2, 0}, {24, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SCOPED_TRACE(c.downs);
    WriteStory(1, "STORY ONE");
    WriteStageMaps(c.stage);
    WriteStageMaps(1);
    starts_.clear();
    storySeen_ = false;
    jumped_ = false;
    int16_t cursor = -2;
    int paused = 0;
    script_ = [&](int frame) {
      NewGameAt(frame, c.stage);
      if (StageFrame() == 5 && Paused == 0 && paused == 0) Tap(kKeyLeftControl);
      if (InStage() && Paused == 1) {
        ++paused;
        // One DOWN every other paused frame, then read the cursor.
        if (paused % 2 == 0 && paused / 2 <= c.downs) Tap(kKeyArrowDown);
        if (paused == 2 * c.downs + 3) {
          cursor = PauseCursor;
          platform::RequestClose();
        }
      }
    };
    EXPECT_EQ(Run(3000), 0);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].stage, c.stage);
    EXPECT_EQ(cursor, c.wantCursor);
  }
}

// The short menu's second row is RETURN: back to the title, the program goes on.
TEST_F(GameLoopsTest, ReturnOnTheShortPauseMenuGoesBackToTheTitle) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(1);
  int step = 0;
  bool titleAgain = false;
  script_ = [&](int frame) {
    NewGameAt(frame, 1);
    if (StageFrame() == 5 && step == 0) {
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step == 1 && Paused == 1) {
      Tap(kKeyArrowDown);
      step = 2;
    } else if (step == 2 && PauseCursor == 1) {
      Tap(kKeyReturn);
      step = 3;
    } else if (step == 3 && AtTitle()) {
      titleAgain = true;
      step = 4;
    } else if (step == 4) {
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(3000), 0);
  EXPECT_TRUE(titleAgain);
  EXPECT_EQ(starts_.size(), 1u);
  EXPECT_EQ(Paused, 0);
}

// The frame in which RESUME closes the pause is still a paused frame: the
// music a stage object requested starts only with the next unpaused frame.
// (A frame's music request is played after its present, so what a frame
// did shows at the following flip.) RESUME confines the pointer to the
// window again, as closing the pause with its key does.
TEST_F(GameLoopsTest, ResumeFrameIsStillAPausedFrame) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(2);
  int step = 0;
  std::vector<int16_t> slotsAfterResume;
  std::vector<bool> confined;  // before the pause, in it, after RESUME
  script_ = [&](int frame) {
    NewGameAt(frame, 2);
    if (starts_.size() == 1 && StageFrame() == 5 && step == 0) {
      confined.push_back(platform::IsCursorConfined());
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step == 1 && Paused == 1) {
      confined.push_back(platform::IsCursorConfined());
      // A boss track requested while the pause menu is open.
      MusicVolume = 50;
      StageTrack = 0;
      PlayingSlot = -1;
      RequestedSlot = 1;
      Tap(kKeyReturn);  // RESUME
      step = 2;
    } else if (step == 2 && Paused == 0) {
      confined.push_back(platform::IsCursorConfined());
      step = 3;  // the RESUME frame has been shown
    } else if (step == 3 && slotsAfterResume.size() < 2) {
      slotsAfterResume.push_back(PlayingSlot);
      if (slotsAfterResume.size() == 2) platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(3000), 0);
  // After the RESUME frame nothing plays yet; after the first unpaused frame
  // the requested slot does.
  EXPECT_EQ(slotsAfterResume, (std::vector<int16_t>{-1, 1}));
  EXPECT_EQ(confined, (std::vector<bool>{true, false, true}));
}

// RESTART reloads the stage from its start snapshot, without the story.
TEST_F(GameLoopsTest, PauseRestartReloadsTheStageFromItsSnapshotWithoutTheStory) {
  WriteStory(1, "STORY ONE");
  WriteStory(6, "STORY SIX");
  WriteStageMaps(6);
  int step = 0;
  script_ = [&](int frame) {
    NewGameAt(frame, 6);
    if (starts_.size() == 1 && StageFrame() == 5 && step == 0) {
      Score = 4321;
      PlayerHp = 77;
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step == 1 && Paused == 1) {
      Tap(kKeyArrowDown);
      step = 2;
    } else if (step == 2 && PauseCursor == 1) {
      Tap(kKeyReturn);
      step = 3;
    } else if (starts_.size() == 2) {
      platform::RequestClose();
    }
  };
  storyPrefix_ = "STORY";
  EXPECT_EQ(Run(3000), 0);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(starts_[1].stage, 6);
  EXPECT_EQ(starts_[1].score, 0);
  EXPECT_EQ(starts_[1].hp, 200);
  EXPECT_EQ(starts_[1].continueUsed, 1);
  EXPECT_FALSE(starts_[1].storyShownBefore);
}

// AREA RESTART on stage 40 goes back to stage 37 from the AREA snapshot, with
// the AREA totals at 0 and no story.
TEST_F(GameLoopsTest, PauseAreaRestartGoesBackToTheAreasFirstStage) {
  WriteStory(1, "STORY ONE");
  WriteStory(37, "STORY AREA FOUR");
  WriteStageMaps(40);
  WriteStageMaps(37);
  int step = 0;
  int32_t areaScoreAtRestart = -1;
  script_ = [&](int frame) {
    NewGameAt(frame, 40);
    if (starts_.size() == 1 && StageFrame() == 5 && step == 0) {
      AreaStartScore = 5555;
      AreaStartHp = 120;
      Score = 999;
      AreaScore = 444;
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step == 1 && Paused == 1) {
      Tap(kKeyArrowDown);
      step = 2;
    } else if (step == 2 && PauseCursor == 1) {
      Tap(kKeyArrowDown);
      step = 3;
    } else if (step == 3 && PauseCursor == 2) {
      Tap(kKeyReturn);
      step = 4;
    } else if (starts_.size() == 2) {
      areaScoreAtRestart = AreaScore;
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(3000), 0);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(starts_[0].stage, 40);
  EXPECT_EQ(starts_[1].stage, 37);
  EXPECT_EQ(starts_[1].score, 5555);
  EXPECT_EQ(starts_[1].hp, 120);
  EXPECT_EQ(areaScoreAtRestart, 0);
  EXPECT_FALSE(starts_[1].storyShownBefore);
}

// After AREA RESTART the AREA's first stage begins from the AREA's start: a
// save made on it and a RESTART of it bring that state back, not the start of
// the stage the player left.
TEST_F(GameLoopsTest, SaveAndRestartAfterAreaRestartKeepTheAreasStart) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(40);
  WriteStageMaps(37);
  std::filesystem::create_directories("Option/sav");
  int step = 0;
  bool saved = false;
  int32_t fields[kSaveSlotFieldCount] = {};
  script_ = [&](int frame) {
    NewGameAt(frame, 40);
    if (starts_.size() == 1 && StageFrame() == 5 && step == 0) {
      // Stage 40 began with the new game's values (score 0, HP 200, the
      // handgun); the AREA began elsewhere.
      AreaStartScore = 5555;
      AreaStartTotalTime = 7777;
      AreaStartHp = 120;
      AreaStartWeapon = 1;
      AreaStartAmmo[1] = 300;
      AreaStartLevel[1] = 2;
      Score = 999;
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step >= 1 && step <= 2 && Paused == 1 && PauseCursor == step - 1) {
      Tap(kKeyArrowDown);
      ++step;
    } else if (step == 3 && PauseCursor == 2) {
      Tap(kKeyReturn);  // AREA RESTART
      step = 4;
    } else if (starts_.size() == 2 && StageFrame() == 5 && step == 4) {
      saved = WriteSaveSlot(1) && ReadSaveSlotFields(1, fields);
      Score = 4242;
      PlayerHp = 33;
      WeaponAmmo[1] = 7;
      Tap(kKeyLeftControl);
      step = 5;
    } else if (step == 5 && Paused == 1 && PauseCursor == 0) {
      Tap(kKeyArrowDown);
      step = 6;
    } else if (step == 6 && PauseCursor == 1) {
      Tap(kKeyReturn);  // RESTART
      step = 7;
    } else if (starts_.size() == 3) {
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(4000), 0);
  ASSERT_EQ(starts_.size(), 3u);
  EXPECT_EQ(starts_[1].stage, 37);
  EXPECT_EQ(starts_[1].score, 5555);
  // The save holds stage 37's start: the AREA's.
  ASSERT_TRUE(saved);
  EXPECT_EQ(fields[6], 37);     // stage
  EXPECT_EQ(fields[7], 5555);   // score
  EXPECT_EQ(fields[8], 7777);   // total time
  EXPECT_EQ(fields[9], 120);    // HP
  EXPECT_EQ(fields[10], 1);     // weapon in hand
  EXPECT_EQ(fields[12], 300);   // rifle ammunition
  EXPECT_EQ(fields[20], 2);     // rifle level
  EXPECT_EQ(fields[47], 0);     // AREA score
  EXPECT_EQ(fields[48], 0);     // AREA time
  // RESTART brings the same state back.
  EXPECT_EQ(starts_[2].stage, 37);
  EXPECT_EQ(starts_[2].score, 5555);
  EXPECT_EQ(starts_[2].hp, 120);
  EXPECT_EQ(CurrentWeapon, 1);
  EXPECT_EQ(WeaponAmmo[1], 300);
  EXPECT_EQ(WeaponLevel[1], 2);
}

// Game over: RETRY restarts the stage (a continue, no story, no automatic
// save); QUIT goes back to the title.
TEST_F(GameLoopsTest, GameOverRetryRestartsTheStageAndQuitReturnsToTheTitle) {
  WriteStory(1, "STORY ONE");
  WriteStory(6, "STORY SIX");
  WriteStageMaps(5);
  WriteStageMaps(6);
  std::filesystem::create_directories("Option/sav");
  int overFrames = 0;
  int deaths = 0;
  bool autoSaveAtFirstStart = false;
  bool titleAfterQuit = false;
  script_ = [&](int frame) {
    NewGameAt(frame, 5);
    // Clear stage 5, so stage 6 starts after a cleared stage.
    if (starts_.size() == 1 && StageFrame() == 3) StageClearFlag = 1;
    if (starts_.size() >= 2 && StageFrame() == 3 && deaths < static_cast<int>(starts_.size()) - 1) {
      if (starts_.size() == 2) {
        autoSaveAtFirstStart = Exists("Option/sav/save00.dat");
        std::filesystem::remove("Option/sav/save00.dat");
      }
      Score = 3000;
      KillPlayer();
      ++deaths;
      overFrames = 0;
    }
    if (StageEndState == EndState::GAME_OVER) {
      ++overFrames;
      if (deaths == 1 && overFrames == 30) Tap(kKeyReturn);  // RETRY
      if (deaths == 2 && overFrames == 30) Tap(kKeyArrowDown);
      if (deaths == 2 && overFrames == 36) Tap(kKeyReturn);  // QUIT
    }
    if (deaths == 2 && AtTitle()) {
      titleAfterQuit = true;
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(5000), 0);
  ASSERT_EQ(starts_.size(), 3u);
  EXPECT_TRUE(autoSaveAtFirstStart);
  EXPECT_EQ(starts_[1].stage, 6);
  EXPECT_TRUE(starts_[1].storyShownBefore);
  EXPECT_EQ(starts_[2].stage, 6);
  EXPECT_EQ(starts_[2].score, starts_[1].score);
  EXPECT_EQ(starts_[2].continueUsed, 1);
  EXPECT_FALSE(starts_[2].storyShownBefore);
  EXPECT_FALSE(Exists("Option/sav/save00.dat"));
  EXPECT_TRUE(titleAfterQuit);
  // The game-over screen kept the run's score as the best of NORMAL.
  EXPECT_EQ(ScoreTable[1][4], 3000);
}

// The RESET key leaves the stage while it is held, not only on the frame it
// is pressed: held through a RESTART, it ends the reloaded stage at its first
// frame, with a hold count above 1.
TEST_F(GameLoopsTest, HeldResetKeyLeavesTheStageForTheTitle) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(2);
  int step = 0;
  int32_t resetCountWhenLeft = 0;
  int32_t lastFrameOfReload = -1;
  bool titleAgain = false;
  script_ = [&](int frame) {
    NewGameAt(frame, 2);
    if (starts_.size() == 1 && StageFrame() == 5 && step == 0) {
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step == 1 && Paused == 1) {
      Tap(kKeyArrowDown);
      step = 2;
    } else if (step == 2 && PauseCursor == 1) {
      Tap(kKeyReturn);  // RESTART
      Hold(kKeyM, true);
      step = 3;
    } else if (step == 3 && StageNumber == 0) {
      resetCountWhenLeft = GetKeyHoldCount(kKeyM);
      step = 4;
    } else if (step == 3 && starts_.size() == 2) {
      lastFrameOfReload = FrameCounter;
    } else if (step == 4 && AtTitle()) {
      Hold(kKeyM, false);
      titleAgain = true;
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(3000), 0);
  // The reloaded stage ran one frame only.
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(lastFrameOfReload, 1);
  EXPECT_GT(resetCountWhenLeft, 1);
  EXPECT_TRUE(titleAgain);
}

// While paused the clear count stands still; the pause opens while the count
// is below 160 and never from 160 on; at 160 the stage time is booked; after
// the blackout the stage is left as cleared.
TEST_F(GameLoopsTest, StageClearCountStandsStillInThePauseAndLeavesTheStageAfterTheBlackout) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(1);
  WriteStageMaps(2);
  std::set<int32_t> countsWhilePaused;
  int pausedFrames = 0;
  bool pausedFrom160 = false;
  int32_t frameWhenBooked = -1;
  int32_t totalWhenBooked = -1;
  script_ = [&](int frame) {
    NewGameAt(frame, 1);
    if (starts_.size() != 1) {
      if (starts_.size() == 2) platform::RequestClose();
      return;
    }
    if (StageFrame() == 2) StageClearFlag = 1;
    // The count seen here is the one the next frame starts with.
    if (StageClearCounter == 100 && Paused == 0 && pausedFrames == 0) Tap(kKeyLeftControl);
    if (Paused == 1) {
      countsWhilePaused.insert(StageClearCounter);
      if (++pausedFrames == 20) Tap(kKeyLeftControl);
    }
    if (StageClearCounter == 160) Tap(kKeyLeftControl);
    if (StageClearCounter >= 160 && Paused == 1) pausedFrom160 = true;
    // The count reached 160 at the end of the previous frame, which booked
    // its own frame counter.
    if (StageClearCounter == 160 && frameWhenBooked < 0) {
      frameWhenBooked = FrameCounter - 1;
      totalWhenBooked = TotalPlayTime;
    }
  };
  EXPECT_EQ(Run(3000), 0);
  EXPECT_EQ(pausedFrames, 20);
  EXPECT_EQ(countsWhilePaused.size(), 1u);
  EXPECT_FALSE(pausedFrom160);
  EXPECT_GT(frameWhenBooked, 100);
  EXPECT_EQ(totalWhenBooked, frameWhenBooked);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(starts_[1].stage, 2);
}

// A stage object may set the clear count back to 159 on several frames in a
// row (stage 26's end wall does, 159 on two frames and then 160): the
// stage time is booked once only, on the first frame the count reaches 160.
TEST_F(GameLoopsTest, StageTimeIsBookedOnceWhenTheCountIsSetBackBelow160) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(1);
  WriteStageMaps(2);
  int32_t frameWhenBooked = -1;
  int32_t totalAfterStage = -1;
  int setBacks = 0;
  script_ = [&](int frame) {
    NewGameAt(frame, 1);
    if (starts_.size() != 1) {
      if (starts_.size() == 2) {
        if (totalAfterStage < 0) totalAfterStage = TotalPlayTime;
        platform::RequestClose();
      }
      return;
    }
    if (StageFrame() == 2) StageClearFlag = 1;
    if (StageClearCounter == 160 && frameWhenBooked < 0) frameWhenBooked = FrameCounter - 1;
    // Three frames of 159 once the count has passed 120, as the wall does.
    if (StageClearCounter > 120 && setBacks < 3) {
      StageClearCounter = 159;
      ++setBacks;
    }
  };
  EXPECT_EQ(Run(3000), 0);
  EXPECT_EQ(setBacks, 3);
  ASSERT_GT(frameWhenBooked, 0);
  EXPECT_EQ(totalAfterStage, frameWhenBooked);
}

// The last chance to pause is a count of 159.
TEST_F(GameLoopsTest, PauseOpensBelowClearCount160Only) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(1);
  struct Case {
    int32_t countAtPress;  // count the frame that reads the key starts with
    bool wantPaused;
  };
  for (const Case c : {Case{159, true}, Case{160, false}}) {
    SCOPED_TRACE(c.countAtPress);
    starts_.clear();
    storySeen_ = false;
    jumped_ = false;
    bool paused = false;
    script_ = [&](int frame) {
      NewGameAt(frame, 1);
      if (starts_.size() == 1 && StageFrame() == 2) StageClearFlag = 1;
      // The count seen at a flip is raised once more before the next frame
      // reads the key.
      if (StageClearCounter == c.countAtPress - 1 && Paused == 0) Tap(kKeyLeftControl);
      if (Paused == 1) paused = true;
      if (StageClearCounter > 170 || paused) platform::RequestClose();
    };
    EXPECT_EQ(Run(3000), 0);
    EXPECT_EQ(paused, c.wantPaused);
  }
}

// Clearing stage 12 shows the AREA result (with its bonuses) before stage 13.
TEST_F(GameLoopsTest, ClearingStage12ShowsTheAreaResultBeforeStage13) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(12);
  WriteStageMaps(13);
  int resultFrames = 0;
  script_ = [&](int frame) {
    NewGameAt(frame, 12);
    if (starts_.size() == 1 && StageFrame() == 3) StageClearFlag = 1;
    if (StageNumber == 12 && StageClearCounter > 9999 && LeaveStageLoop == 0) {
      if (++resultFrames == 40) Tap(kKeyReturn);
    }
    if (StageNumber == 13 && StageResourcesLoaded == 0 && frame % 8 == 0) Tap(kKeySpace);
    if (starts_.size() == 2) platform::RequestClose();
  };
  EXPECT_EQ(Run(4000), 0);
  EXPECT_GT(resultFrames, 40);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(starts_[1].stage, 13);
  // At least the no-continue and HP bonuses were added.
  EXPECT_GT(starts_[1].score, 0);
}

// Clearing the last stage leads to the ending, which records the run's score
// as the difficulty's best game score, and then to the title.
TEST_F(GameLoopsTest, ClearingTheLastStageShowsTheEndingRecordsTheScoreAndReturnsToTheTitle) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(43);
  WriteFile("data/end/staff.txt", "STAFF ONE\nSTAFF TWO\n+++\nPART TWO\n");
  std::filesystem::create_directories("Option");
  bool staffSeen = false;
  int endingFrames = 0;
  bool titleAfterEnding = false;
  script_ = [&](int frame) {
    NewGameAt(frame, 43);
    if (starts_.size() == 1 && StageFrame() == 3) {
      Score = 777777;
      StageClearFlag = 1;
    }
    if (StageEndState == EndState::ENDING && StageResourcesLoaded == 0) {
      for (const platform::DrawRecord& draw : platform::LastFrameDraws()) {
        if (draw.op == "text" && draw.text == "STAFF ONE") staffSeen = true;
      }
      if (++endingFrames == 30) Tap(kKeyReturn);
    }
    if (endingFrames > 0 && AtTitle()) {
      titleAfterEnding = true;
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(4000), 0);
  EXPECT_TRUE(staffSeen);
  EXPECT_TRUE(titleAfterEnding);
  EXPECT_GT(endingFrames, 30);
  EXPECT_LT(endingFrames, 100);
  EXPECT_EQ(ScoreTable[1][4], 777777);
  EXPECT_NE(ReadFile("Option/score1.dat").find("777777"), std::string::npos);
}

// The automatic save at the first stage of an AREA stores that AREA's start:
// loading it later in the AREA must not bring back the previous AREA's score,
// HP and weapons.
TEST_F(GameLoopsTest, AutomaticSaveAtTheFirstStageOfAnAreaStoresThatAreasStart) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(24);
  WriteStageMaps(25);
  std::filesystem::create_directories("Option/sav");
  int resultFrames = 0;
  int32_t fields[kSaveSlotFieldCount] = {};
  bool slotRead = false;
  script_ = [&](int frame) {
    NewGameAt(frame, 24);
    if (starts_.size() == 1 && StageFrame() == 3) {
      Score = 1000;
      PlayerHp = 50;
      WeaponAmmo[1] = 100;
      StageClearFlag = 1;
    }
    if (StageNumber == 24 && StageClearCounter > 9999 && LeaveStageLoop == 0 &&
        ++resultFrames == 40) {
      Tap(kKeyReturn);
    }
    if (StageNumber == 25 && StageResourcesLoaded == 0 && frame % 8 == 0) Tap(kKeySpace);
    if (starts_.size() == 2) {
      slotRead = ReadSaveSlotFields(0, fields);
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(4000), 0);
  ASSERT_EQ(starts_.size(), 2u);
  ASSERT_EQ(starts_[1].stage, 25);
  ASSERT_TRUE(slotRead);
  // The AREA snapshot taken by stage 25's load...
  EXPECT_EQ(AreaStartScore, starts_[1].score);
  EXPECT_EQ(AreaStartHp, 150);
  EXPECT_EQ(AreaStartAmmo[1], 400);
  // ...is what the automatic save holds as the AREA's start.
  EXPECT_EQ(fields[6], 25);              // stage
  EXPECT_EQ(fields[7], starts_[1].score);  // score
  EXPECT_EQ(fields[27], AreaStartScore);
  EXPECT_EQ(fields[28], AreaStartTotalTime);
  EXPECT_EQ(fields[29], AreaStartHp);
  EXPECT_EQ(fields[30], AreaStartWeapon);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fields[31 + i], AreaStartAmmo[i]);
    EXPECT_EQ(fields[39 + i], AreaStartLevel[i]);
  }
}

// LOAD from the pause menu of a save of the stage being played reloads that
// stage with the saved values, without the story.
TEST_F(GameLoopsTest, PauseLoadOfTheStageBeingPlayedReloadsItWithTheSavedValues) {
  WriteStory(1, "STORY ONE");
  WriteStory(6, "STORY SIX");
  WriteStageMaps(6);
  std::filesystem::create_directories("Option/sav");
  int step = 0;
  script_ = [&](int frame) {
    NewGameAt(frame, 6);
    if (starts_.size() == 1 && StageFrame() == 3 && step == 0) {
      // A player slot holds the state at the start of the stage.
      StageStartScore = 2468;
      StageStartHp = 99;
      ASSERT_TRUE(WriteSaveSlot(1));
      Score = 50;
      Tap(kKeyLeftControl);
      step = 1;
    } else if (step >= 1 && step <= 4 && Paused == 1 && PauseCursor == step - 1) {
      Tap(kKeyArrowDown);
      ++step;
    } else if (step == 5 && PauseCursor == 4) {
      Tap(kKeyReturn);  // LOAD
      step = 6;
    } else if (step >= 6 && step < 40) {
      // On the LOAD screen: entry 1 is the slot written above.
      ++step;
      if (step == 20) Tap(kKeyArrowDown);
      if (step == 30) Tap(kKeyReturn);
    } else if (starts_.size() == 2) {
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(3000), 0);
  ASSERT_EQ(starts_.size(), 2u);
  EXPECT_EQ(starts_[1].stage, 6);
  EXPECT_EQ(starts_[1].score, 2468);
  EXPECT_EQ(starts_[1].hp, 99);
  EXPECT_EQ(starts_[1].continueUsed, 1);
  EXPECT_FALSE(starts_[1].storyShownBefore);
}

// A stage whose maps cannot be read ends the program in order, with one line
// on standard error naming the file, and a non-zero status.
TEST_F(GameLoopsTest, MissingStageMapEndsTheProgramInOrderNamingTheFile) {
  WriteStory(1, "STORY ONE");
  script_ = [&](int frame) { TapSequence(frame, kTitleReadyFrame, NewGameKeys(1)); };
  ::testing::internal::CaptureStderr();
  const int status = Run(3000);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(starts_.empty());
  EXPECT_NE(errors.find("stage01"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_TRUE(Exists("Option/screen.dat"));
  EXPECT_FALSE(platform::PlatformStarted());

  // The next run that works ends with status 0 again.
  script_ = [&](int frame) {
    if (frame == 5) platform::RequestClose();
  };
  EXPECT_EQ(Run(100), 0);
}

// Changing the window mode on the DISPLAY page ends the pass of the outer
// loop; the settings are written, read back and the game state is reset.
TEST_F(GameLoopsTest, DisplayChangeRunsTheOuterLoopAgain) {
  int framesAfterRestart = 0;
  uint8_t windowedAfter = 0;
  uint8_t sentinelAfter = 0xFF;
  script_ = [&](int frame) {
    if (frame == kTitleReadyFrame - 1) ContinueUsed = 7;  // InitGameState clears it
    // CONFIG, DISPLAY, then LEFT on WINDOW MODE.
    TapSequence(frame, kTitleReadyFrame,
                {kKeyArrowDown, kKeyArrowDown, kKeyReturn, kKeyArrowDown, kKeyArrowDown, kKeyArrowDown, kKeyArrowDown,
                 kKeyReturn, kKeyArrowLeft});
    if (Windowed == 1 && ++framesAfterRestart == 10) {
      windowedAfter = Windowed;
      sentinelAfter = ContinueUsed;
      platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(1500), 0);
  EXPECT_EQ(windowedAfter, 1);
  EXPECT_EQ(sentinelAfter, 0);
  EXPECT_EQ(ReadFile("Option/screen.dat").substr(0, 1), "1");
}

TEST_F(GameLoopsTest, QuitOnTheTitleMenuEndsTheProgram) {
  int lastFrame = 0;
  script_ = [&](int frame) {
    lastFrame = frame;
    TapSequence(frame, kTitleReadyFrame, {kKeyArrowDown, kKeyArrowDown, kKeyArrowDown, kKeyReturn});
  };
  EXPECT_EQ(Run(3000), 0);
  EXPECT_LT(lastFrame, kTitleReadyFrame + 60);
  EXPECT_TRUE(Exists("Option/screen.dat"));
}

// Leaving the AREA result with ESC (or RESET) goes back to the title; the
// cleared stage must not lead on to a "next stage" after stage 0.
TEST_F(GameLoopsTest, LeavingTheAreaResultGoesToTheTitleNotToANextStage) {
  WriteStory(1, "STORY ONE");
  WriteStageMaps(1);
  WriteStageMaps(12);
  WriteStageMaps(13);
  int resultFrames = 0;
  int titleFrames = 0;
  bool wrongStage = false;
  script_ = [&](int frame) {
    NewGameAt(frame, 12);
    if (starts_.size() == 1 && StageFrame() == 3) StageClearFlag = 1;
    if (StageNumber == 12 && StageClearCounter > 9999 && LeaveStageLoop == 0 &&
        ++resultFrames == 40) {
      Hold(kKeyEscape, true);
    }
    // From the result screen only the title may follow (stage 0).
    if (resultFrames >= 40 && StageNumber != 12 && StageNumber != 0) wrongStage = true;
    if (resultFrames >= 40 && LeaveStageLoop == 0 && StageNumber == 0) {
      if (titleFrames == 0) Hold(kKeyEscape, false);
      // Long enough for a wrongly started stage to show up.
      if (++titleFrames == 200) platform::RequestClose();
    }
  };
  EXPECT_EQ(Run(4000), 0);
  EXPECT_GE(resultFrames, 40);
  EXPECT_GE(titleFrames, 200);
  EXPECT_FALSE(wrongStage);
  EXPECT_EQ(starts_.size(), 1u);
  EXPECT_EQ(LastClearedStage, 0);
}

class StaffTextTest : public CoreFilesTest {};

TEST_F(StaffTextTest, ReadsUpToTheFirstEmptyLineAndSplitsAtThePlusLine) {
  WriteFile("no_plus.txt", "ONE\nTWO\n\nAFTER THE GAP\n");
  WriteFile("plus.txt", "ONE\n+++ PART TWO\nNAME\n");
  WriteFile("long.txt", std::string(100, 'X') + "\nNEXT\n");
  std::string many;
  for (int i = 0; i < 130; ++i) many += "LINE " + std::to_string(i) + "\n";
  WriteFile("many.txt", many);

  struct Case {
    const char* path;
    int lines;
    int partOneEnd;
    const char* last;  // the last line read
  };
  const Case cases[] = {
      {"no_plus.txt", 2, -1, "TWO"},
      {"plus.txt", 3, 1, "NAME"},
      {"long.txt", 2, -1, "NEXT"},
      {"many.txt", 115, -1, "LINE 114"},
      {"missing.txt", 0, -1, nullptr},
  };
  static StaffText staff;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ReadStaffText(c.path, staff);
    EXPECT_EQ(staff.lineCount, c.lines);
    EXPECT_EQ(staff.partOneEnd, c.partOneEnd);
    if (c.last != nullptr) {
      EXPECT_STREQ(staff.lines[staff.lineCount - 1], c.last);
    }
  }
  ReadStaffText("plus.txt", staff);
  EXPECT_STREQ(staff.lines[1], "");  // the plus line shows as an empty line
  ReadStaffText("long.txt", staff);
  EXPECT_EQ(std::string(staff.lines[0]), std::string(63, 'X'));
}

// ---- game over and the ending, run on their own -------------------------------
// Frame k is the k-th frame a screen runs (0 the first); the script sets the
// input that frame k reads, and a frame's draws are logged at its flip.

class EndScreensTest : public screen_test::ScreenTest {
 protected:
  // Keeps the draws of frames 0 to frames - 1, and what `extra` notes at each.
  void LogFrames(int frames, std::function<void(int)> extra = {}) {
    draws_.assign(static_cast<size_t>(frames), {});
    for (int k = 0; k < frames; ++k) {
      script_.At(k + 1, [this, k, extra] {
        draws_[static_cast<size_t>(k)] = platform::LastFrameDraws();
        if (extra) extra(k);
      });
    }
  }
  const std::vector<platform::DrawRecord>& DrawsOf(int frame) const {
    return draws_.at(static_cast<size_t>(frame));
  }

  // A key held down for `frames` frames before the screen opens: its hold
  // count is already above 1 when the screen first reads it.
  static void HoldBeforeTheScreen(int code, int frames) {
    platform::SetScriptedKey(code, true);
    for (int i = 0; i < frames; ++i) PollInput(true);
  }

  // A fresh platform and game state for the next case of a table.
  void Restart(int frameLimit) {
    platform::StopPlatform();
    script_ = screen_test::InputScript{};
    Start(frameLimit);
  }

  // The game-over screen as a death on stage 6 opens it, with glyphs for its
  // texts and four cursor pictures.
  void PrepareGameOverScreen() {
    InstallGlyphs();
    const platform::Color grey = platform::PackColor(128, 128, 128);
    for (int32_t& cursor : CursorPictures) cursor = platform::CreatePictureFromPixels(1, 1, &grey);
    StageNumber = 6;
    StageEndState = EndState::GAME_OVER;
  }

  std::vector<std::vector<platform::DrawRecord>> draws_;
};

class GameOverScreenTest : public EndScreensTest {
 protected:
  // The game-over screen opened for a test, or for the next case of a table.
  void Open(int frameLimit) {
    Start(frameLimit);
    PrepareGameOverScreen();
  }
  void ReopenForNextCase(int frameLimit) {
    Restart(frameLimit);
    PrepareGameOverScreen();
  }

  bool MenuShown(int frame) const {
    const auto& draws = DrawsOf(frame);
    return BigTextAt(draws, 45, 190, true) == "RETRY" || BigTextAt(draws, 45, 190, false) == "RETRY" ||
           BigTextAt(draws, 45, 226, true) == "QUIT" || BigTextAt(draws, 45, 226, false) == "QUIT";
  }
};

// "GAME OVER" stands alone for 16 frames; RETRY and QUIT then appear and stay
// until a choice, however long that takes; a confirm before they appear
// chooses nothing.
TEST_F(GameOverScreenTest, RetryAndQuitAppearAfter16FramesAndWaitForAChoice) {
  constexpr int kFrames = 1100;
  Open(kFrames);
  LogFrames(kFrames);
  script_.At(10, [] { platform::SetScriptedKey(kKeyReturn, true); });
  script_.At(11, [] { platform::SetScriptedKey(kKeyReturn, false); });
  // Only the frame limit, closing the window, ends the wait.
  EXPECT_FALSE(RunGameOverScreen());
  EXPECT_GE(platform::FlipCount(), kFrames);
  EXPECT_EQ(StageEndState, EndState::GAME_OVER);
  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(BigTextAt(DrawsOf(frame), 45, 136, true), "GAME OVER");
    EXPECT_EQ(MenuShown(frame), frame >= 16);
  }
  // The cursor starts on RETRY.
  EXPECT_EQ(BigTextAt(DrawsOf(16), 45, 190, true), "RETRY");
  EXPECT_EQ(BigTextAt(DrawsOf(16), 45, 226, false), "QUIT");
  EXPECT_EQ(BigTextAt(DrawsOf(kFrames - 1), 45, 190, true), "RETRY");
}

// A choice ends the screen eight frames later, with the menu gone: RETRY
// restarts the stage, QUIT returns to the title.
TEST_F(GameOverScreenTest, AChoiceEndsTheScreenEightFramesLater) {
  struct Case {
    const char* name;
    int downFrame;     // -1: the cursor stays on RETRY
    int choiceFrame;
    bool pad;          // confirm with the pad input bound to SHOT instead of RETURN
    EndState wantEnd;
    int16_t wantStage;
  };
  const Case cases[] = {
      {"RETRY as soon as it shows", -1, 16, false, EndState::RESTART_STAGE, 6},
      {"RETRY much later", -1, 700, false, EndState::RESTART_STAGE, 6},
      {"RETRY with the pad", -1, 40, true, EndState::RESTART_STAGE, 6},
      {"QUIT", 20, 30, false, EndState::GAME_OVER, 0},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (first) {
      Open(2000);
      first = false;
    } else {
      ReopenForNextCase(2000);
    }
    LogFrames(c.choiceFrame + 9);
    if (c.downFrame >= 0) {
      script_.At(c.downFrame, [] { platform::SetScriptedKey(kKeyArrowDown, true); });
      script_.At(c.downFrame + 1, [] { platform::SetScriptedKey(kKeyArrowDown, false); });
    }
    const uint32_t shot = screen_test::PadButtonBit(PadBindings[1]);
    script_.At(c.choiceFrame, [&c, shot] {
      if (c.pad) {
        platform::SetScriptedPad(shot);
      } else {
        platform::SetScriptedKey(kKeyReturn, true);
      }
    });
    script_.At(c.choiceFrame + 1, [] {
      platform::SetScriptedPad(0);
      platform::SetScriptedKey(kKeyReturn, false);
    });
    EXPECT_TRUE(RunGameOverScreen());
    EXPECT_EQ(platform::FlipCount(), c.choiceFrame + 1 + 8);
    EXPECT_EQ(StageEndState, c.wantEnd);
    EXPECT_EQ(StageNumber, c.wantStage);
    EXPECT_TRUE(MenuShown(c.choiceFrame));
    for (int frame = c.choiceFrame + 1; frame <= c.choiceFrame + 8; ++frame) {
      SCOPED_TRACE(frame);
      EXPECT_FALSE(MenuShown(frame));
      EXPECT_EQ(BigTextAt(DrawsOf(frame), 45, 136, true), "GAME OVER");
    }
  }
}

// In mouse-menu mode the cursor picture is centred on the pointer, as on the
// title and LOAD screens, so the row it points at is the row chosen.
TEST_F(GameOverScreenTest, TheMouseCursorIsCentredOnThePointer) {
  Open(2000);
  FrameCounter = 9;  // cursor picture (9 / 4) mod 4 = 2
  struct Seen {
    int32_t x, y;
    uint8_t mouseMode;
  };
  std::map<int, Seen> seen;
  LogFrames(200, [&seen](int frame) { seen[frame] = {CursorX, CursorY, MouseMenuMode}; });
  script_.At(20, [] { platform::SetScriptedMouse(130, 205, 0); });
  script_.At(80, [] { platform::SetScriptedMouse(130, 240, 0); });
  script_.At(140, [] { platform::SetScriptedMouse(130, 240, platform::kMouseLeft); });
  script_.At(141, [] { platform::SetScriptedMouse(130, 240, 0); });
  EXPECT_TRUE(RunGameOverScreen());
  EXPECT_EQ(StageNumber, 0);  // QUIT, under the pointer at y 240
  for (int frame : {70, 130}) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(seen[frame].mouseMode, 1);
    int cursorDraws = 0;
    for (const platform::DrawRecord& d : DrawsOf(frame)) {
      const bool cursorPicture = std::count(std::begin(CursorPictures), std::end(CursorPictures), d.handle) > 0;
      if (!cursorPicture) continue;
      ++cursorDraws;
      EXPECT_EQ(d.op, "rotated");
      EXPECT_EQ(d.handle, CursorPictures[2]);
      EXPECT_DOUBLE_EQ(d.x, seen[frame].x);
      EXPECT_DOUBLE_EQ(d.y, seen[frame].y);
      EXPECT_DOUBLE_EQ(d.scale, 1.0);
      EXPECT_DOUBLE_EQ(d.angle, 0.0);
    }
    EXPECT_EQ(cursorDraws, 1);
  }
  EXPECT_EQ(seen[70].y, 205);
  EXPECT_EQ(BigTextAt(DrawsOf(70), 45, 190, true), "RETRY");
  EXPECT_EQ(seen[130].y, 240);
  EXPECT_EQ(BigTextAt(DrawsOf(130), 45, 226, true), "QUIT");
}

class EndingTest : public EndScreensTest {
 protected:
  // The ending's pictures, each of its own size so a draw tells which it
  // is: the sky 8 x 4, the NORMAL back picture 6 x 6 in white (its brightness
  // over the black screen is its alpha), the blind 2 x 2.
  void WritePictures() {
    auto write = [](const char* path, int w, int h, uint32_t colour) {
      const std::vector<uint32_t> pixels(static_cast<size_t>(w * h), colour);
      test_support::WriteFile(path, tools::EncodeBmp24(w, h, pixels.data()));
    };
    write("data/end/sky.bmp", 8, 4, 0x204080);
    write("data/end/ED_back02_.bmp", 6, 6, 0xFFFFFF);
    write("data/demo/blind.bmp", 2, 2, 0x000000);
  }

  // What one frame of the ending drew.
  struct EndingFrame {
    std::optional<int> skyY;
    std::optional<int> backX;
    int backAlpha = -1;
    std::vector<std::string> texts;  // plainly drawn lines
    size_t draws = 0;
  };

  // Runs the ending on NORMAL with the staff text given, logging every frame.
  bool RunEnding(const std::string& staff, int frameLimit) {
    WritePictures();
    test_support::WriteFile("data/end/staff.txt", staff);
    CurrentDifficulty = 1;
    StageNumber = 7;  // only leaving the ending clears it
    frames_.assign(static_cast<size_t>(frameLimit), {});
    for (int k = 0; k < frameLimit; ++k) {
      script_.At(k + 1, [this, k] {
        frames_[static_cast<size_t>(k)] = Observe();
        if (keep_.count(k) > 0) keep_[k] = platform::LastFrameDraws();
      });
    }
    return RunEndingSequence();
  }

  static EndingFrame Observe() {
    EndingFrame frame;
    const std::vector<platform::DrawRecord>& draws = platform::LastFrameDraws();
    for (const platform::DrawRecord& d : draws) {
      if (d.op == "clear") continue;
      ++frame.draws;
      if (d.op == "text") frame.texts.push_back(d.text);
      if (d.op != "picture") continue;
      int w = 0, h = 0;
      if (!platform::GetPictureSize(d.handle, &w, &h)) continue;
      if (w == 8 && h == 4) frame.skyY = static_cast<int>(d.y);
      if (w == 6 && h == 6) {
        frame.backX = static_cast<int>(d.x);
        EXPECT_EQ(static_cast<int>(d.y), 96);
        const std::vector<platform::Color>& pixels = platform::LastPresentedFrame();
        const size_t at = static_cast<size_t>(98 * platform::LastPresentedWidth() + frame.backX.value() + 2);
        frame.backAlpha = static_cast<int>(pixels.at(at) & 255);
      }
    }
    return frame;
  }

  const EndingFrame& Frame(int k) const { return frames_.at(static_cast<size_t>(k)); }

  // Six plain lines, the "+++" line (index 6), then four big lines; the last
  // line has index 10.
  static std::string StaffWithPartTwo() {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "LINE " + std::to_string(i) + "\n";
    return text + "+++\nPART TWO A\nPART TWO B\nPART TWO C\nTHE END\n";
  }

  std::vector<EndingFrame> frames_;
  std::map<int, std::vector<platform::DrawRecord>> keep_;  // whole draws of these frames
};

// The roll, frame by frame. Line i stands at y = 490 + 30 i - trunc(s), s
// starting at 96 and growing 0.64 a frame, and shows while 0 < y < 460.
// - the sky starts at y -117 and moves 1 toward 96 every 4th frame;
// - line 7, the first big line, shows first in frame 227 (s 241.28): from the
//   next frame the back picture fades in by 4 a frame (4 in frame 228 ... 252
//   in frame 290, 255 in frame 291), starting at x 366 and moving 1 toward
//   22 after every frame whose number is a multiple of 5;
// - the sky is dropped once the back picture stands fully: drawn in frame 291
//   for the last time;
// - line 10, the last, shows first in frame 368 (s 331.52): the back picture
//   fades out by 1 a frame from frame 369 on (254, 253, ...);
// - line 10 reaches y 64 in frame 985 (s 726.4): the roll jumps to 15000 - 8
//   and ends 7 frames later, after frame 992;
// - the black close runs from t 15000 to 15017, jumps to 15992 and ends at
//   16000: 25 frames that draw nothing. 1018 frames in all.
TEST_F(EndingTest, TheRollShowsTheSkyThenFadesTheBackPictureInAndOut) {
  constexpr int kFrames = 1100;
  Start(kFrames);
  InstallGlyphs();
  keep_[226] = {};
  keep_[227] = {};
  EXPECT_TRUE(RunEnding(StaffWithPartTwo(), kFrames));
  EXPECT_EQ(platform::FlipCount(), 1018);
  EXPECT_EQ(StageNumber, 7);

  const struct {
    int frame, skyY;
  } sky[] = {{0, -117}, {1, -116}, {4, -116}, {5, -115}, {8, -115}, {9, -114}, {291, -44}};
  for (const auto& s : sky) {
    SCOPED_TRACE(s.frame);
    EXPECT_EQ(Frame(s.frame).skyY, s.skyY);
  }
  for (int k = 292; k < 993; ++k) EXPECT_FALSE(Frame(k).skyY.has_value()) << k;

  for (int k = 0; k <= 227; ++k) EXPECT_FALSE(Frame(k).backX.has_value()) << k;
  const struct {
    int frame, x, alpha;
  } back[] = {{228, 366, 4},   {229, 366, 8},   {230, 366, 12},  {231, 365, 16},
              {236, 364, 36},  {290, 354, 252}, {291, 353, 255}, {368, 338, 255},
              {369, 338, 254}, {370, 338, 253}, {500, 312, 123}, {622, 287, 1}};
  for (const auto& b : back) {
    SCOPED_TRACE(b.frame);
    EXPECT_EQ(Frame(b.frame).backX, b.x);
    EXPECT_EQ(Frame(b.frame).backAlpha, b.alpha);
  }
  for (int k = 623; k < 993; ++k) EXPECT_FALSE(Frame(k).backX.has_value()) << k;

  // The first big line shows in frame 227 at y 459, not yet in frame 226;
  // part one is drawn plainly, part two never.
  EXPECT_EQ(BigTextAt(keep_[227], 45, 459, true), "PART TWO A");
  EXPECT_EQ(BigTextAt(keep_[226], 45, 460, true), "");
  auto plain = [this](int k, const std::string& line) {
    const std::vector<std::string>& texts = Frame(k).texts;
    return std::find(texts.begin(), texts.end(), line) != texts.end();
  };
  EXPECT_TRUE(plain(0, "LINE 0"));
  EXPECT_TRUE(plain(227, "LINE 5"));
  EXPECT_FALSE(plain(400, "PART TWO A"));

  EXPECT_GT(Frame(992).draws, 0u);
  for (int k = 993; k < 1018; ++k) EXPECT_EQ(Frame(k).draws, 0u) << k;
}

// RETURN (or the pad's SHOT) skips the rest of the roll once t has passed 16,
// t counting the frames already run: the roll then ends 8 frames later and
// the close's 25 frames follow. Frame k leaves t at k + 1, so a press in
// frame 15 is too early and runs the whole roll (1018 frames, as above).
TEST_F(EndingTest, ConfirmSkipsToTheRollsLastEightFramesOnceTPasses16) {
  struct Case {
    int pressFrame;
    bool pad;
    int wantFrames;
  };
  const Case cases[] = {{15, false, 1018}, {16, false, 16 + 1 + 8 + 25}, {400, true, 400 + 1 + 8 + 25}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressFrame);
    if (first) {
      Start(1100);
      first = false;
    } else {
      Restart(1100);
    }
    const uint32_t shot = screen_test::PadButtonBit(PadBindings[1]);
    script_.At(c.pressFrame, [&c, shot] {
      if (c.pad) {
        platform::SetScriptedPad(shot);
      } else {
        platform::SetScriptedKey(kKeyReturn, true);
      }
    });
    script_.At(c.pressFrame + 1, [] {
      platform::SetScriptedPad(0);
      platform::SetScriptedKey(kKeyReturn, false);
    });
    EXPECT_TRUE(RunEnding(StaffWithPartTwo(), 1100));
    EXPECT_EQ(platform::FlipCount(), c.wantFrames);
    EXPECT_EQ(StageNumber, 7);
    // The roll's last frame still draws; the close draws nothing.
    EXPECT_GT(Frame(c.wantFrames - 26).draws, 0u);
    EXPECT_EQ(Frame(c.wantFrames - 25).draws, 0u);
  }
}

// Both end screens, game over and the ending, one after the other.
class EndScreenKeysTest : public EndingTest {};

// ESC and the RESET key leave either end screen while held, not only in the
// frame they go down, for the title: one already held when the screen opens
// ends it in its first frame; on the game-over screen during the wait or
// with the menu up, in the ending in the roll or in the close.
TEST_F(EndScreenKeysTest, AHeldEscOrResetKeyLeavesForTheTitle) {
  struct Case {
    const char* name;
    bool gameOver;  // the game-over screen, else the ending
    bool reset;     // the RESET key binding, else ESC
    int downFrame;  // -1: held since before the screen opened
  };
  const Case cases[] = {
      {"game over, ESC held before", true, false, -1},
      {"game over, RESET held before", true, true, -1},
      {"game over, ESC during the wait", true, false, 8},
      {"game over, RESET with the menu up", true, true, 300},
      {"ending, ESC held before", false, false, -1},
      {"ending, RESET in the roll", false, true, 100},
      {"ending, ESC in the close", false, false, 1000},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int frameLimit = c.gameOver ? 2000 : 1100;
    if (first) {
      Start(frameLimit);
      first = false;
    } else {
      Restart(frameLimit);
    }
    if (c.gameOver) PrepareGameOverScreen();
    const int key = c.reset ? KeyBindings[16] : kKeyEscape;
    if (c.downFrame < 0) {
      HoldBeforeTheScreen(key, 5);
      ASSERT_EQ(GetKeyHoldCount(static_cast<int16_t>(key)), 5);
    } else {
      script_.At(c.downFrame, [key] { platform::SetScriptedKey(key, true); });
    }
    EXPECT_TRUE(c.gameOver ? RunGameOverScreen() : RunEnding(StaffWithPartTwo(), 1100));
    EXPECT_EQ(platform::FlipCount(), c.downFrame < 0 ? 1 : c.downFrame + 1);
    EXPECT_EQ(StageNumber, 0);
    if (c.gameOver) {
      EXPECT_EQ(StageEndState, EndState::GAME_OVER);
    }
    platform::SetScriptedKey(key, false);
  }
}

// Without a "+++" line every line is plain text and the back picture never
// fades in: the sky stays for the whole roll, which ends as before when the
// last line (index 10) reaches y 64.
TEST_F(EndingTest, WithoutAPlusLineTheBackPictureNeverFadesIn) {
  Start(1100);
  std::string staff;
  for (int i = 0; i <= 10; ++i) staff += "LINE " + std::to_string(i) + "\n";
  EXPECT_TRUE(RunEnding(staff, 1100));
  EXPECT_EQ(platform::FlipCount(), 1018);
  for (int k = 0; k < 993; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(Frame(k).backX.has_value());
    EXPECT_TRUE(Frame(k).skyY.has_value());
  }
  // Line 10 is drawn plainly from frame 368 on (y 459), like the others.
  const std::vector<std::string>& texts = Frame(368).texts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "LINE 10"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "LINE 7"), texts.end());
}

}  // namespace
