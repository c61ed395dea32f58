// A whole stage played from the title menu with scripted keys only, on the
// generated game folder: NEW GAME, the story, then the mech walks right,
// hopping and burning its jet over gaps and blocks, to the goal of stage 1;
// the clear leads through the next story into stage 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_state.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "support/scratch_folder.h"
#include "world/player.h"
#include "world/stage_load.h"

namespace {

namespace fs = std::filesystem;

constexpr int kReturn = 28;
constexpr int kSpace = 57;  // JUMP
constexpr int kArrowRight = 205;

// What the run saw.
struct StageRun {
  int frame = 0;
  bool tapped = false;
  bool jumpDown = false;
  bool stage1Started = false;
  bool stage1Cleared = false;
  bool died = false;
  double diedAtX = 0;
  bool diedCleared = false;
  bool stage2Started = false;
  double furthestX = 0;
};
StageRun Seen;

bool InStage() {
  return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber > 0 &&
         StageEndState == EndState::NONE && FrameCounter > 0;
}

// Called at every flip, before the next frame reads its input.
void PlayTheStage(int frame) {
  Seen.frame = frame;
  // A tap lasts one frame.
  if (Seen.tapped) {
    platform::SetScriptedKey(kReturn, false);
    Seen.tapped = false;
  }
  const bool playing = InStage() && StageNumber == 1;
  if (!playing) {
    platform::SetScriptedKey(kArrowRight, false);
    platform::SetScriptedKey(kSpace, false);
    Seen.jumpDown = false;
    if (StageNumber == 2 && InStage()) {
      Seen.stage2Started = true;
      platform::RequestClose();
      return;
    }
    // Through the title menu (NEW GAME, NORMAL) and the stories.
    if (frame >= 250 && frame % 40 == 0) {
      platform::SetScriptedKey(kReturn, true);
      Seen.tapped = true;
    }
    return;
  }
  Seen.stage1Started = true;
  if (StageClearFlag == 1) Seen.stage1Cleared = true;
  if (PlayerHp <= 0 && !Seen.died) {
    Seen.died = true;
    Seen.diedAtX = PlayerX;
    Seen.diedCleared = Seen.stage1Cleared;
    platform::RequestClose();
    return;
  }
  if (PlayerX > Seen.furthestX) Seen.furthestX = PlayerX;
  // Walk right; on the ground let go of JUMP and press it again, so every
  // landing is followed by a new jump, and hold it in the air to burn the jet.
  platform::SetScriptedKey(kArrowRight, StageClearFlag == 0);
  if (PlayerAirState == 0) {
    Seen.jumpDown = !Seen.jumpDown;
  } else {
    Seen.jumpDown = true;
  }
  platform::SetScriptedKey(kSpace, Seen.jumpDown && StageClearFlag == 0);
}

class StageRunTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(fs::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    for (const char* folder : {"data", "data_noenc"}) {
      fs::copy(fs::path(KELVARIN_GAME_DIR) / folder, folder, fs::copy_options::recursive);
    }
  }
  void TearDown() override {
    platform::UseWindowed();
    ScratchFolderTest::TearDown();
  }
};

TEST_F(StageRunTest, TheMechWalksAndJumpsThroughStageOneToItsGoalAndOnToStageTwo) {
  Seen = StageRun{};
  platform::HeadlessConfig config;
  config.frameLimit = 6000;
  config.onFrame = PlayTheStage;
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_TRUE(Seen.stage1Started) << "NEW GAME should lead into stage 1";
  EXPECT_FALSE(Seen.died) << "the mech died at x " << Seen.diedAtX << ", furthest "
                          << Seen.furthestX
                          << (Seen.diedCleared
                                  ? ", after reaching the goal: the clear walks the mech on "
                                    "through the exit for 160 frames, off any floor that ends "
                                    "with the goal"
                                  : "");
  EXPECT_TRUE(Seen.stage1Cleared) << "the goal was not reached; furthest x " << Seen.furthestX;
  EXPECT_TRUE(Seen.stage2Started) << "the clear should lead into stage 2; at frame "
                                 << Seen.frame << " the game was on stage " << StageNumber;
}

}  // namespace
