// Whole-stage runs on the generated game folder: the game starts from the
// title with scripted keys (NEW GAME, NORMAL, through the stories), the first
// stage to load is swapped for the stage under test, and from its first
// frame a steering routine plays it. The run ends when the next stage has
// started, the mech has died, or the frame limit closes the window.
//
//   StageClearRun run;
//   run.stage = 3;
//   run.sign = [] { return /* the stage's own objects did their work */; };
//   const StageClearResult seen = PlayStageToItsClear(run);
//
// The default steering walks right, hopping on every landing and burning the
// jet in the air; a stage that needs more (a fight, a wait on a lift) gives
// its own, which may also end objects the way a test ends a fight.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/game_state.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/key_codes.h"
#include "support/scratch_folder.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"

namespace stage_clear_run {

struct StageClearResult {
  bool started = false;      // the stage under test ran at least one frame
  bool cleared = false;      // its clear flag went up
  bool died = false;         // the mech's hit points ran out
  bool nextStarted = false;  // the stage after it ran a frame
  bool signSeen = false;     // `sign` held on some frame of the stage
  double furthestX = 0;
  double diedAtX = 0;
  int frame = 0;          // the last flip seen
  int stageFrames = 0;    // frames played in the stage under test
  int16_t lastStage = 0;  // StageNumber at the end
  // On the frame the clear flag was first seen: the clear count (159 when a
  // stage object cleared the stage, 0 after the goal zone or a scroll
  // unlock), the mech's position and its control mode.
  int32_t clearCount = -1;
  double clearX = 0, clearY = 0;
  int16_t clearControlMode = -1;
  // The last stage: frames of the ending seen after its clear.
  int endingFrames = 0;
};

// What steering does each frame: `jumpDown` is the run's own JUMP state, for
// steering that hops.
struct StageClearSteer {
  int stageFrame = 0;  // frames since the stage under test began (0 = first)
  bool jumpDown = false;
};

struct StageClearRun {
  int stage = 1;
  int frameLimit = 6000;
  // Checked every frame of the stage under test; true once is enough.
  std::function<bool()> sign;
  // Keys for this frame of the stage under test; empty = walk right and hop.
  std::function<void(StageClearSteer&)> steer;
  // The stage that must follow the clear (0 = stage + 1).
  int next = 0;
  // The stage ends an AREA (12, 24, 36): its result screen, which shows
  // while the stage still counts as loaded, is tapped through too.
  bool areaResultFollows = false;
  // Keep the draw calls of each frame (platform::LastFrameDraws).
  bool recordDraws = false;
  // Looks at every frame of the stage under test, the frames of its clear
  // included (the sign and the steering stop at the clear).
  std::function<void()> watch;
  // The difficulty played (0-3); -1 keeps the title menu's first row, EASY.
  int16_t difficulty = -1;
  // The stage is the last: its clear leads into the ending, not a next
  // stage; the run ends once the ending has shown this many frames.
  int endingFramesToSee = 0;
};

// The first live object of an enemy type in the pool, null when none.
inline Enemy* FindLiveEnemy(int32_t type) {
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && e.type == type) return &e;
  }
  return nullptr;
}

inline bool InStage() {
  return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber > 0 &&
         StageEndState == EndState::NONE && FrameCounter > 0;
}

// Walk right; on the ground let go of JUMP and press it again, so every
// landing is followed by a new jump, and hold it in the air to burn the jet.
inline void WalkRightAndHop(StageClearSteer& steer) {
  platform::SetScriptedKey(kKeyArrowRight, StageClearFlag == 0);
  steer.jumpDown = PlayerAirState == 0 ? !steer.jumpDown : true;
  platform::SetScriptedKey(kKeySpace, steer.jumpDown && StageClearFlag == 0);
}

// Walks and hops right; once on the ground within 192 px of a lift's deck
// (centred on `lift`), stops hopping and walks to within `slack` px of its
// middle. Without a lift it just walks and hops.
inline void WalkOntoLift(StageClearSteer& steer, const Enemy* lift, double slack) {
  if (lift != nullptr && PlayerX > lift->x - 192 && PlayerAirState == 0) {
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < lift->x - slack);
    platform::SetScriptedKey(kKeyArrowLeft, PlayerX > lift->x + slack);
  } else {
    platform::SetScriptedKey(kKeyArrowLeft, false);
    WalkRightAndHop(steer);
  }
}

// Stands still; with `fire`, aims the pointer at a world point and holds
// the trigger, else rests the pointer ahead with the trigger released.
inline void StandAndFireAt(bool fire, double worldX, double worldY) {
  platform::SetScriptedKey(kKeyArrowLeft, false);
  platform::SetScriptedKey(kKeyArrowRight, false);
  platform::SetScriptedKey(kKeySpace, false);
  if (fire) {
    platform::SetScriptedMouse(static_cast<int>(worldX + CameraX),
                               static_cast<int>(worldY + CameraY), platform::kMouseLeft);
  } else {
    platform::SetScriptedMouse(400, 240, 0);
  }
}

inline StageClearResult PlayStageToItsClear(const StageClearRun& run) {
  StageClearResult seen;
  StageClearSteer steer;
  bool tapped = false;
  bool jumped = run.stage == 1;
  const int next = run.next > 0 ? run.next : run.stage + 1;
  platform::HeadlessConfig config;
  config.frameLimit = run.frameLimit;
  config.recordDraws = run.recordDraws;
  config.onFrame = [&](int frame) {
    seen.frame = frame;
    seen.lastStage = StageNumber;
    // A tap lasts one frame.
    if (tapped) {
      platform::SetScriptedKey(kKeyReturn, false);
      tapped = false;
    }
    // NEW GAME has set stage 1 and its story is on: the stage loaded next
    // is the one under test.
    if (!jumped && StageNumber == 1 && StageResourcesLoaded == 0) {
      StageNumber = static_cast<int16_t>(run.stage);
      if (run.difficulty >= 0) CurrentDifficulty = run.difficulty;
      jumped = true;
    }
    if (run.watch && jumped && InStage() && StageNumber == run.stage) run.watch();
    const bool playing = jumped && InStage() && StageNumber == run.stage && !seen.cleared;
    if (!playing) {
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kKeyArrowLeft, false);
      platform::SetScriptedKey(kKeySpace, false);
      steer.jumpDown = false;
      if (seen.started && InStage() && StageNumber == next) {
        seen.nextStarted = true;
        platform::RequestClose();
        return;
      }
      // The ending after the last stage runs untouched (a tap would skip it).
      if (run.endingFramesToSee > 0 && seen.cleared && StageNumber == 0 &&
          StageEndState == EndState::ENDING && StageResourcesLoaded == 0) {
        if (++seen.endingFrames >= run.endingFramesToSee) platform::RequestClose();
        return;
      }
      // Through the title menu and the stories (never inside a stage: a
      // cleared stage plays on by itself to its end), and through the AREA
      // result that follows a cleared stage's end.
      const bool inAreaResult =
          run.areaResultFollows && seen.cleared && StageClearCounter > 9999;
      if ((!InStage() || inAreaResult) && frame >= 250 && frame % 40 == 0) {
        platform::SetScriptedKey(kKeyReturn, true);
        tapped = true;
      }
      return;
    }
    seen.started = true;
    steer.stageFrame = seen.stageFrames++;
    if (run.sign && !seen.signSeen && run.sign()) seen.signSeen = true;
    if (PlayerHp <= 0) {
      seen.died = true;
      seen.diedAtX = PlayerX;
      platform::RequestClose();
      return;
    }
    seen.furthestX = std::max(seen.furthestX, PlayerX);
    if (StageClearFlag == 1) {
      seen.cleared = true;
      seen.clearCount = StageClearCounter;
      seen.clearX = PlayerX;
      seen.clearY = PlayerY;
      seen.clearControlMode = ControlMode;
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kKeyArrowLeft, false);
      platform::SetScriptedKey(kKeySpace, false);
      return;
    }
    if (run.steer) {
      run.steer(steer);
    } else {
      WalkRightAndHop(steer);
    }
  };
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  seen.lastStage = StageNumber;
  return seen;
}

// A scratch folder holding a copy of the generated game data.
class StageClearRunTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    for (const char* folder : {"data", "data_noenc"}) {
      std::filesystem::copy(std::filesystem::path(KELVARIN_GAME_DIR) / folder, folder,
                            std::filesystem::copy_options::recursive);
    }
  }
  void TearDown() override {
    platform::UseWindowed();
    ScratchFolderTest::TearDown();
  }
};

}  // namespace stage_clear_run
