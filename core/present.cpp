// Frame present and pacing.
#include "core/present.h"

#include <cstdint>

#include "core/game_state.h"
#include "core/settings.h"
#include "core/sound.h"
#include "platform/graphics.h"
#include "platform/system.h"

namespace {

// FPS is counted over a little more than a second.
constexpr int64_t kFpsIntervalMs = 1000;

bool IsDrawingOffscreen() { return HiRes == 1 || AspectSetting != 0; }

int ScreenWidthOfMode() { return HiRes == 1 ? kHiResWidth : kPictureWidth; }
int ScreenHeightOfMode() { return HiRes == 1 ? kHiResHeight : kPictureHeight; }

}  // namespace

int ScaleXForAspectMode(int x) {
  const int centre = ScreenWidthOfMode() / 2;
  switch (AspectSetting) {
    case 1:  // 16:10
      return x + (centre - x) / 6;
    case 2:  // 16:9
      return x + (centre - x) / 4;
    default:
      return x;
  }
}

void DrawExtendGraphAspect(int x1, int y1, int x2, int y2, int picture, bool transparent) {
  platform::DrawPictureStretched(ScaleXForAspectMode(x1), y1, ScaleXForAspectMode(x2), y2,
                                 picture, transparent);
}

void ShowPictureAtAspect() {
  platform::SetDisplayAspect(AspectSetting);
  platform::SetPicturePlacement({kPictureWidth, kPictureHeight, ScaleXForAspectMode(0),
                                 ScaleXForAspectMode(ScreenWidthOfMode())});
}

void SelectFrameRenderTarget() {
  if (IsDrawingOffscreen() && OffscreenHandle > 0) {
    platform::SetDrawTarget(OffscreenHandle);
    platform::DrawBox(0, 0, kPictureWidth, kPictureHeight, platform::PackColor(0, 0, 0), true);
    FrameDrawnOffscreen = 1;
  } else if (FrameDrawnOffscreen == 1) {
    platform::SetDrawTarget(platform::kScreen);
    FrameDrawnOffscreen = 0;
  }
}

bool FlipAndPaceFrame() {
  // The title menu is closing for a display restart: nothing more is shown
  // on this screen mode.
  if (RestartRequest == 1) return false;

  if (FrameDrawnOffscreen == 1) {
    platform::SetDrawTarget(platform::kScreen);
    FrameDrawnOffscreen = 0;
    platform::SetBilinear(true);
    // Every pixel of the finished picture is shown, whatever its alpha.
    DrawExtendGraphAspect(0, 0, ScreenWidthOfMode(), ScreenHeightOfMode(), OffscreenHandle, false);
    platform::SetBilinear(false);
  }

  TakeScreenshotIfRequested();

  ++FpsFrameCount;
  const int64_t now = platform::GetTimeMs();
  const int64_t sinceCount = now - FpsLastTime;
  if (sinceCount > kFpsIntervalMs || sinceCount < -kFpsIntervalMs) {
    FpsLastTime = static_cast<int32_t>(now);
    FpsValue = FpsFrameCount;
    FpsFrameCount = 0;
  }

  bool open = true;
  if (!platform::ProcessWindowMessages()) {
    // A closed window stops the stage-clear count: the stage is being left.
    PlayerDeathCounter = 1;
    open = false;
  }

  // The shape the picture is shown at follows the ASPECT RATIO setting at once.
  ShowPictureAtAspect();
  platform::FlipScreen();
  platform::SetDrawTarget(platform::kScreen);
  FrameDrawnOffscreen = 0;
  platform::ClearDrawTarget();

  platform::WaitUntilMs(static_cast<int64_t>(LastFrameTime) + FramePeriodMs);
  LastFrameTime = static_cast<int32_t>(platform::GetTimeMs());

  SelectFrameRenderTarget();
  return open;
}

bool PresentFrame(bool flushSounds) {
  if (flushSounds) FlushSoundEffectRequests();
  return FlipAndPaceFrame();
}
