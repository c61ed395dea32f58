// Frame present and pacing, in the headless platform's virtual time.
#include "core/present.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/system.h"
#include "support/core_files_fixture.h"

namespace {

// Runs in a fresh game folder (for the screenshot) with the headless platform.
class PresentTest : public CoreFilesTest {
 protected:
  void SetUp() override {
    CoreFilesTest::SetUp();
    platform::HeadlessConfig config;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    ASSERT_TRUE(platform::SetScreenMode(640, 480));
    ResetGameStateForProgram();
    ResetGameStateForPass();
    SetDefaultOptions();
    ScreenshotCounter = -1;
  }
  void TearDown() override {
    platform::StopPlatform();
    SetDefaultOptions();
    ResetGameStateForPass();
    ScreenshotCounter = 0;
    for (int32_t& count : VirtualPad) count = 0;
    CoreFilesTest::TearDown();
  }
};

// The period runs from the end of one wait to the end of the next: a frame
// that took longer than 17 ms is not made up by a shorter one after it.
TEST_F(PresentTest, PacingRunsFromTheEndOfOneWaitToTheEndOfTheNext) {
  struct Case {
    int workMs;      // time the frame's own work takes before its present
    int64_t wantMs;  // clock when the present returns
  };
  const Case cases[] = {
      {0, 17}, {5, 34}, {16, 51},
      {40, 91},   // a slow frame: 17 + 40 past the last wait, no wait at all
      {0, 108},   // the next one is a full period after it, not shortened
      {17, 125},  // exactly one period of work: no wait
      {18, 143},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wantMs);
    platform::WaitUntilMs(platform::GetTimeMs() + c.workMs);
    EXPECT_TRUE(PresentFrame(false));
    EXPECT_EQ(platform::GetTimeMs(), c.wantMs);
    EXPECT_EQ(LastFrameTime, c.wantMs);
  }
}

TEST_F(PresentTest, FramesPerSecondAreCountedOverMoreThanOneSecond) {
  // Present i reads the clock at 17 (i - 1): the 60th is the first past 1000 ms.
  for (int i = 1; i <= 59; ++i) PresentFrame(false);
  EXPECT_EQ(FpsValue, 0);
  PresentFrame(false);
  EXPECT_EQ(FpsValue, 60);
  EXPECT_EQ(FpsFrameCount, 0);
  EXPECT_EQ(FpsLastTime, 17 * 59);
}

TEST_F(PresentTest, ClosedWindowReportsFalseButTheFrameIsStillShown) {
  EXPECT_TRUE(PresentFrame(true));
  const int flips = platform::FlipCount();
  platform::RequestClose();
  EXPECT_FALSE(PresentFrame(true));
  EXPECT_EQ(platform::FlipCount(), flips + 1);
  // The stage-clear count must not go on once the window is gone.
  EXPECT_EQ(PlayerDeathCounter, 1);
  EXPECT_FALSE(PresentFrame(true));
}

TEST_F(PresentTest, PendingDisplayRestartEndsTheScreenWithoutFlipping) {
  const int flips = platform::FlipCount();
  RestartRequest = 1;
  EXPECT_FALSE(PresentFrame(true));
  EXPECT_EQ(platform::FlipCount(), flips);
  RestartRequest = 0;
}

// In the 1024x768 and squeezed modes the game draws into the 640x480
// off-screen picture, which the present stretches to the screen.
TEST_F(PresentTest, OffscreenPictureIsStretchedToTheScreenAndSqueezedForWideScreens) {
  ASSERT_TRUE(platform::SetScreenMode(1024, 768));
  HiRes = 1;
  AspectSetting = 1;  // 16:10: the picture covers x 85 to 939
  OffscreenHandle = platform::CreateDrawablePicture(640, 480);
  ASSERT_GT(OffscreenHandle, 0);
  SelectFrameRenderTarget();
  EXPECT_EQ(FrameDrawnOffscreen, 1);
  EXPECT_EQ(platform::GetDrawTarget(), OffscreenHandle);

  const platform::Color red = platform::PackColor(255, 0, 0);
  platform::DrawBox(0, 0, 640, 480, red, true);
  EXPECT_TRUE(PresentFrame(false));

  ASSERT_EQ(platform::LastPresentedWidth(), 1024);
  ASSERT_EQ(platform::LastPresentedHeight(), 768);
  const auto& frame = platform::LastPresentedFrame();
  auto pixel = [&](int x, int y) { return frame[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu; };
  EXPECT_EQ(pixel(80, 384), 0u);
  EXPECT_EQ(pixel(90, 384), red & 0xFFFFFFu);
  EXPECT_EQ(pixel(512, 10), red & 0xFFFFFFu);
  EXPECT_EQ(pixel(930, 760), red & 0xFFFFFFu);
  EXPECT_EQ(pixel(945, 384), 0u);
  // The next frame is drawn off screen again, on a black picture.
  EXPECT_EQ(FrameDrawnOffscreen, 1);
  EXPECT_EQ(platform::GetDrawTarget(), OffscreenHandle);
  EXPECT_EQ(platform::GetPicturePixel(OffscreenHandle, 100, 100) & 0xFFFFFFu, 0u);
}

// The pointer reads the picture pixel the present draws under it, in both
// screen sizes, squeezed or not, and in a window larger than the screen. The
// picture is a grid of 16 x 16 squares, each of its own colour; window points
// well inside a square (clear of the smoothing at its edges) must read a
// picture point of the square shown there.
TEST_F(PresentTest, ThePointerReadsThePicturePixelThePresentDrawsUnderIt) {
  struct Case {
    const char* name;
    int hiRes, aspect, windowScale;
  };
  const Case cases[] = {
      {"640x480 at 4:3", 0, 0, 1},
      {"640x480 squeezed to 16:9", 0, 2, 1},
      {"640x480 squeezed to 16:10 in a window twice as large", 0, 1, 2},
      {"1024x768 at 4:3", 1, 0, 1},
      {"1024x768 squeezed to 16:10", 1, 1, 1},
      {"1024x768 squeezed to 16:9 in a window twice as large", 1, 2, 2},
  };
  constexpr int kSquare = 16;
  auto squareColour = [](int px, int py) {
    return platform::PackColor(px / kSquare * 6, py / kSquare * 8, 128) & 0xFFFFFFu;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HiRes = static_cast<uint8_t>(c.hiRes);
    AspectSetting = static_cast<uint8_t>(c.aspect);
    const int screenW = c.hiRes ? 1024 : 640;
    const int screenH = c.hiRes ? 768 : 480;
    ASSERT_TRUE(platform::SetScreenMode(screenW, screenH));
    OffscreenHandle = platform::CreateDrawablePicture(640, 480);
    ASSERT_GT(OffscreenHandle, 0);
    SelectFrameRenderTarget();
    for (int y = 0; y < 480; y += kSquare) {
      for (int x = 0; x < 640; x += kSquare) {
        platform::DrawBox(x, y, x + kSquare, y + kSquare, squareColour(x, y), true);
      }
    }
    ASSERT_TRUE(PresentFrame(false));
    ASSERT_EQ(platform::LastPresentedWidth(), screenW);
    const auto& frame = platform::LastPresentedFrame();

    platform::internal::DisplayGeometry geometry = platform::internal::CurrentDisplayGeometry();
    geometry.windowW = screenW * c.windowScale;
    geometry.windowH = screenH * c.windowScale;
    int checked = 0;
    for (int by = 1; by < screenH; by += 5) {
      for (int bx = 1; bx < screenW; bx += 3) {
        int px = -1, py = -1;
        platform::internal::WindowToPicture(geometry, bx * c.windowScale, by * c.windowScale, &px,
                                            &py);
        const uint32_t shown = frame[static_cast<size_t>(by) * screenW + bx] & 0xFFFFFFu;
        if (shown == 0) {
          // The black bars beside a squeezed picture read as its edge column.
          EXPECT_TRUE(px == 0 || px == 639) << bx << "," << by << " read " << px;
          continue;
        }
        if (px % kSquare < 3 || px % kSquare > 12 || py % kSquare < 3 || py % kSquare > 12) continue;
        ++checked;
        ASSERT_EQ(shown, squareColour(px, py)) << "buffer " << bx << "," << by << " read picture "
                                               << px << "," << py;
      }
    }
    EXPECT_GT(checked, screenW * screenH / 100) << "much of the screen was compared";
    platform::DeletePicture(OffscreenHandle);
  }
}

TEST_F(PresentTest, BackToTheScreenWhenTheModeNoLongerNeedsTheOffscreenPicture) {
  OffscreenHandle = platform::CreateDrawablePicture(640, 480);
  AspectSetting = 2;
  SelectFrameRenderTarget();
  EXPECT_EQ(platform::GetDrawTarget(), OffscreenHandle);
  AspectSetting = 0;
  SelectFrameRenderTarget();
  EXPECT_EQ(FrameDrawnOffscreen, 0);
  EXPECT_EQ(platform::GetDrawTarget(), platform::kScreen);
}

// The screenshot takes the finished frame, before the flip clears it.
TEST_F(PresentTest, ScreenshotKeySavesTheFrameBeingPresented) {
  std::filesystem::create_directories("ScreenShots");
  ScreenshotCounter = 41;
  ControlConfigOpen = 0;
  const platform::Color green = platform::PackColor(0, 255, 0);
  platform::DrawBox(0, 0, 640, 480, green, true);
  VirtualPad[PadBindings[5]] = 1;  // SCREEN SHOT pressed this frame
  PresentFrame(true);
  VirtualPad[PadBindings[5]] = 0;

  EXPECT_EQ(ScreenshotCounter, 42);
  const int shot = platform::LoadPicture("ScreenShots/SS0041.bmp");
  EXPECT_GT(shot, 0);
  EXPECT_EQ(platform::GetPicturePixel(shot, 320, 240) & 0xFFFFFFu, green & 0xFFFFFFu);
}

}  // namespace
