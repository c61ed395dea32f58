// Golden frames: the game run headless on the generated game folder, from the
// title through NEW GAME (on EASY) into stage 3 (swapped in for stage 1,
// which opens with a scene of its own), where the mech walks right under a
// platform with the first enemies in view. One frame of that
// walk and one frame of the pause menu opened right after it are compared
// pixel for pixel with the pictures kept in tests/golden/. Both frames come
// from the real loops, so any change to the drawing, the generated art, the
// enemies or the stage's first seconds shows here.
//
// The comparison is of decoded pixels (red, green, blue), never of file
// bytes: the generated PNG files differ with the libpng and zlib versions,
// their pixels do not. The help lines of the pause menu are drawn with the
// system's TrueType font, so another FreeType or font release may move a few
// of their pixels too.
//
// Refreshing a golden frame: when a change alters a frame on purpose, the
// test fails and writes the frame it saw as a PNG into golden_frames/ in the
// build folder (the failure message gives the full path). Look at it; when
// it is right, copy it over tests/golden/<name>.png and commit it with the
// change. A missing golden file fails the same way, which is how a new one
// is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "game/startup.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/scratch_folder.h"
#include "tools/png_writer.h"
#include "world/stage_load.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEscape = 1;
constexpr int kReturn = 28;
constexpr int kArrowRight = 205;

// The stage frame is taken when stage 3's frame counter reaches this, the
// mech having walked right since it could; the pause menu opens on the next
// frame and is taken once it has shown for a few frames, with the pointer
// moved onto its second row (RESTART: stage 3 offers the whole menu).
constexpr int32_t kStageFrame = 90;
constexpr int kPausedFramesShown = 6;
constexpr int kPointerX = 150, kPointerY = 152;

struct Frame {
  int w = 0, h = 0;
  std::vector<platform::Color> pixels;
};

// What the run saw.
struct GoldenRun {
  bool tapped = false;
  bool swapped = false;  // stage 3 put in place of stage 1
  int pauseTap = 0;  // 1 while ESC is down, 2 once released
  int pausedFrames = 0;
  int pauseCursor = -1;  // the pause menu's row when its frame was taken
  Frame stage, paused;
};
GoldenRun Seen;

constexpr int16_t kStage = 3;

bool InTheStage() {
  return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber == kStage &&
         StageEndState == EndState::NONE && FrameCounter > 0;
}

Frame TakeFrame() {
  return {platform::LastPresentedWidth(), platform::LastPresentedHeight(),
          platform::LastPresentedFrame()};
}

// Called at every flip, with the frame just shown, before the next frame
// reads its input.
void PlayUntilPaused(int frame) {
  if (Seen.tapped) {
    platform::SetScriptedKey(kReturn, false);
    Seen.tapped = false;
  }
  // NEW GAME has set stage 1 and its story is on: the stage loaded next is
  // the one kept here.
  if (!Seen.swapped && StageNumber == 1 && StageResourcesLoaded == 0) {
    StageNumber = kStage;
    Seen.swapped = true;
  }
  if (!InTheStage()) {
    // Through the title menu (NEW GAME, then the first difficulty, EASY)
    // and the story.
    if (frame >= 250 && frame % 40 == 0) {
      platform::SetScriptedKey(kReturn, true);
      Seen.tapped = true;
    }
    return;
  }
  if (Paused == 0) {
    platform::SetScriptedKey(kArrowRight, true);
    if (FrameCounter == kStageFrame && Seen.pauseTap == 0) {
      Seen.stage = TakeFrame();
      platform::SetScriptedKey(kArrowRight, false);
      platform::SetScriptedKey(kEscape, true);
      Seen.pauseTap = 1;
    }
    return;
  }
  if (Seen.pauseTap == 1) {
    platform::SetScriptedKey(kEscape, false);
    platform::SetScriptedMouse(kPointerX, kPointerY, 0);
    Seen.pauseTap = 2;
  }
  if (++Seen.pausedFrames == kPausedFramesShown) {
    Seen.paused = TakeFrame();
    Seen.pauseCursor = PauseCursor;
    platform::RequestClose();
  }
}

// Where a frame that differs from its golden picture is written.
fs::path NewFramesFolder() { return fs::path(KELVARIN_GAME_DIR).parent_path() / "golden_frames"; }

std::string WriteNewFrame(const std::string& name, const Frame& frame) {
  const fs::path path = NewFramesFolder() / (name + ".png");
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const std::string png = tools::EncodePng(frame.w, frame.h, frame.pixels.data(), false);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return out.good() && !png.empty() ? path.string() : "(could not write " + path.string() + ")";
}

// The kept golden picture's pixels, read through the game's own picture
// loader (the platform must be started); empty when it cannot be read.
Frame LoadGolden(const std::string& name) {
  const std::string path = std::string(KELVARIN_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  Frame golden;
  const int handle = platform::LoadPicture(path);
  if (handle <= 0 || !platform::GetPictureSize(handle, &golden.w, &golden.h)) return {};
  golden.pixels.reserve(static_cast<size_t>(golden.w) * golden.h);
  for (int y = 0; y < golden.h; ++y) {
    for (int x = 0; x < golden.w; ++x) {
      golden.pixels.push_back(platform::GetPicturePixel(handle, x, y));
    }
  }
  platform::DeletePicture(handle);
  return golden;
}

// Compares the colours only: the loader keys (255, 0, 255) pixels out as
// transparent, the colour itself stays.
void ExpectMatchesGolden(const std::string& name, const Frame& frame) {
  SCOPED_TRACE(name);
  ASSERT_EQ(frame.w, 640);
  ASSERT_EQ(frame.h, 480);
  ASSERT_EQ(frame.pixels.size(), 640u * 480u);
  const Frame golden = LoadGolden(name);
  if (golden.pixels.empty()) {
    ADD_FAILURE() << "no golden picture tests/golden/" << name << ".png; the frame seen is "
                  << WriteNewFrame(name, frame);
    return;
  }
  ASSERT_EQ(golden.w, frame.w);
  ASSERT_EQ(golden.h, frame.h);
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    if ((frame.pixels[i] & 0xFFFFFFu) == (golden.pixels[i] & 0xFFFFFFu)) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return;
  ADD_FAILURE() << differing << " pixels differ from tests/golden/" << name
                << ".png, the first at ("
                << first % frame.w << ", " << first / frame.w << "): 0x" << std::hex
                << (frame.pixels[first] & 0xFFFFFFu) << " against 0x"
                << (golden.pixels[first] & 0xFFFFFFu) << std::dec
                << ". The frame seen is " << WriteNewFrame(name, frame)
                << "; look at it and, when the change is meant, copy it over the golden picture.";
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
  Seen = GoldenRun{};
  platform::HeadlessConfig config;
  config.frameLimit = 3000;
  config.onFrame = PlayUntilPaused;
  platform::UseHeadless(config);
  ASSERT_EQ(WinMain(), 0) << GetDataFileFailure();
  ASSERT_FALSE(Seen.stage.pixels.empty()) << "stage " << kStage << " never reached frame " << kStageFrame;
  ASSERT_FALSE(Seen.paused.pixels.empty()) << "the pause menu never showed";
  EXPECT_EQ(Seen.pauseCursor, 1) << "the pointer should rest on RESTART";

  // The run has shut the platform down; start it again to read the pictures.
  platform::UseHeadless(platform::HeadlessConfig{});
  ASSERT_TRUE(platform::StartPlatform());
  ExpectMatchesGolden("stage3_walk", Seen.stage);
  ExpectMatchesGolden("stage3_paused", Seen.paused);
}

}  // namespace
