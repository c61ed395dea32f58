// Golden frames: the game run headless on the generated game folder, from the
// title through NEW GAME (on EASY) into stage 3 (swapped in for stage 1,
// which opens with a scene of its own), where the mech walks right under a
// platform with the first enemies in view. One frame of that
// walk and one frame of the pause menu opened right after it are compared
// pixel for pixel with the pictures kept in tests/golden/. Both frames come
// from the real loops, so any change to the drawing, the generated art, the
// enemies or the stage's first seconds shows here.
//
// How the frames are compared and refreshed: golden_frames.h. The help lines
// of the pause menu are drawn with the system's TrueType font, so another
// FreeType or font release may move a few of their pixels too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "game/startup.h"
#include "golden_frames.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/key_codes.h"
#include "support/scratch_folder.h"
#include "world/stage_load.h"

namespace {

namespace fs = std::filesystem;
using golden_frames::ExpectMatchesGolden;
using golden_frames::Frame;
using golden_frames::TakeFrame;

constexpr int kEscape = 1;

// The stage frame is taken when stage 3's frame counter reaches this, the
// mech having walked right since it could; the pause menu opens on the next
// frame and is taken once it has shown for a few frames, with the pointer
// moved onto its second row (RESTART: stage 3 offers the whole menu).
constexpr int32_t kStageFrame = 90;
constexpr int kPausedFramesShown = 6;
constexpr int kPointerX = 150, kPointerY = 152;

// What the run saw.
struct GoldenRun {
  bool tapped = false;
  bool swapped = false;  // stage 3 put in place of stage 1
  int pauseTap = 0;  // 1 while ESC is down, 2 once released
  int pausedFrames = 0;
  int pauseCursor = -1;  // the pause menu's row when its frame was taken
  Frame stage, paused;
};
GoldenRun GoldenSeen;

constexpr int16_t kStage = 3;

bool InTheStage() {
  return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber == kStage &&
         StageEndState == EndState::NONE && FrameCounter > 0;
}

// Called at every flip, with the frame just shown, before the next frame
// reads its input.
void PlayUntilPaused(int frame) {
  if (GoldenSeen.tapped) {
    platform::SetScriptedKey(kKeyReturn, false);
    GoldenSeen.tapped = false;
  }
  // NEW GAME has set stage 1 and its story is on: the stage loaded next is
  // the one kept here.
  if (!GoldenSeen.swapped && StageNumber == 1 && StageResourcesLoaded == 0) {
    StageNumber = kStage;
    GoldenSeen.swapped = true;
  }
  if (!InTheStage()) {
    // Through the title menu (NEW GAME, then the first difficulty, EASY)
    // and the story.
    if (frame >= 250 && frame % 40 == 0) {
      platform::SetScriptedKey(kKeyReturn, true);
      GoldenSeen.tapped = true;
    }
    return;
  }
  if (Paused == 0) {
    platform::SetScriptedKey(kKeyArrowRight, true);
    if (FrameCounter == kStageFrame && GoldenSeen.pauseTap == 0) {
      GoldenSeen.stage = TakeFrame();
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kEscape, true);
      GoldenSeen.pauseTap = 1;
    }
    return;
  }
  if (GoldenSeen.pauseTap == 1) {
    platform::SetScriptedKey(kEscape, false);
    platform::SetScriptedMouse(kPointerX, kPointerY, 0);
    GoldenSeen.pauseTap = 2;
  }
  if (++GoldenSeen.pausedFrames == kPausedFramesShown) {
    GoldenSeen.paused = TakeFrame();
    GoldenSeen.pauseCursor = PauseCursor;
    platform::RequestClose();
  }
}

class GoldenFrameTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(fs::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    for (const char* folder : {"data", "data_noenc"}) {
      fs::copy(fs::path(KELVARIN_GAME_DIR) / folder, folder, fs::copy_options::recursive);
    }
  }
  void TearDown() override {
    platform::StopPlatform();
    platform::UseWindowed();
    ScratchFolderTest::TearDown();
  }
};

TEST_F(GoldenFrameTest, AStageAndItsPauseMenuLookAsKept) {
  GoldenSeen = GoldenRun{};
  platform::HeadlessConfig config;
  config.frameLimit = 3000;
  config.onFrame = PlayUntilPaused;
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0) << GetDataFileFailure();
  ASSERT_FALSE(GoldenSeen.stage.pixels.empty()) << "stage " << kStage << " never reached frame " << kStageFrame;
  ASSERT_FALSE(GoldenSeen.paused.pixels.empty()) << "the pause menu never showed";
  EXPECT_EQ(GoldenSeen.pauseCursor, 1) << "the pointer should rest on RESTART";

  // The run has shut the platform down; start it again to read the pictures.
  platform::UseHeadless(platform::HeadlessConfig{});
  ASSERT_TRUE(platform::StartPlatform());
  ExpectMatchesGolden("stage3_walk", GoldenSeen.stage);
  ExpectMatchesGolden("stage3_paused", GoldenSeen.paused);
}

}  // namespace
