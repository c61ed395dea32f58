// The screen drawn in bands by several threads: whatever the number of
// threads and bands, and whatever reads the screen, draws into a picture or
// frees one in the middle of a frame, every pixel must come out as the
// screen drawn in one go, draw by draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/system.h"

namespace platform {
namespace {

uint32_t g_seed = 1;
uint32_t Random() {
  g_seed = g_seed * 1103515245u + 12345u;
  return g_seed >> 8;
}
int RandomIn(int lo, int hi) { return lo + static_cast<int>(Random() % static_cast<uint32_t>(hi - lo + 1)); }
double RandomUnit() { return (Random() % 100000) / 100000.0; }

class GraphicsBandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless(HeadlessConfig{});
    ASSERT_TRUE(StartPlatform());
    ASSERT_TRUE(SetScreenMode(640, 480));
  }
  void TearDown() override {
    gfx::SetDrawThreads(1);
    StopPlatform();
  }
};

// A sprite of every kind of pixel: clear, solid and partly covered.
int RandomSprite(int w, int h) {
  std::vector<Color> px;
  for (int i = 0; i < w * h; ++i) {
    const uint32_t kind = Random() % 4;
    const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : Random() % 256;
    px.push_back((alpha << 24) | (Random() & 0xFFFFFF));
  }
  return CreatePictureFromPixels(w, h, px.data());
}

std::vector<Color> Screen() {
  const Color* px = ScreenPixels();
  return std::vector<Color>(px, px + static_cast<size_t>(ScreenWidth()) * ScreenHeight());
}

// A busy frame of every kind of draw with random blends, clips and
// brightness; in the middle of it the screen is read (and kept in *middle),
// a picture is drawn into and then drawn, and a drawn sprite is freed.
std::vector<Color> DrawBusyFrame(uint32_t seed, std::vector<Color>* middle) {
  g_seed = seed;
  ClearDrawTarget();
  int sprites[4];
  for (int& s : sprites) s = RandomSprite(RandomIn(8, 70), RandomIn(8, 70));
  const int layer = CreateDrawablePicture(200, 120);
  for (int n = 0; n < 1500; ++n) {
    const Blend blends[3] = {Blend::None, Blend::Alpha, Blend::Add};
    SetBlend(blends[Random() % 3], Random() % 2 ? 255 : RandomIn(1, 254));
    SetBrightness(255, 255, 255);
    if (Random() % 4 == 0) SetBrightness(RandomIn(0, 255), RandomIn(0, 255), RandomIn(0, 255));
    ResetClipRect();
    if (Random() % 5 == 0) {
      const int x1 = RandomIn(-20, 600), y1 = RandomIn(-20, 460);
      SetClipRect(x1, y1, RandomIn(x1, 660), RandomIn(y1, 500));
    }
    const int sprite = sprites[Random() % 4];
    const bool transparent = Random() % 5 != 0;
    const int x = RandomIn(-80, 700), y = RandomIn(-80, 540);
    switch (Random() % 10) {
      case 0: DrawPicture(x, y, sprite, transparent); break;
      case 1: DrawPictureStretched(x, y, x + RandomIn(-200, 200), y + RandomIn(-200, 200), sprite, transparent); break;
      case 2:
        DrawPictureRotated(x + RandomUnit(), y + RandomUnit(), 0.3 + RandomUnit() * 3, RandomUnit() * 7, sprite,
                           transparent, Random() % 2 == 0);
        break;
      case 3:
        DrawPictureRotatedFlashed(x + RandomUnit(), y + RandomUnit(), 0.5 + RandomUnit() * 2, RandomUnit() * 7,
                                  sprite, transparent, Random() % 2 == 0, RandomIn(1, 255));
        break;
      case 4:
        DrawPictureCorners(x, y, x + RandomIn(10, 150), y + RandomIn(-20, 20), x + RandomIn(10, 150),
                           y + RandomIn(20, 150), x + RandomIn(-20, 20), y + RandomIn(20, 150), sprite, transparent);
        break;
      case 5: DrawBox(x, y, x + RandomIn(-300, 300), y + RandomIn(-100, 100), Random(), Random() % 2 == 0); break;
      case 6: DrawCircle(x, y, RandomIn(0, 120), Random(), Random() % 2 == 0); break;
      case 7: DrawLine(x, y, RandomIn(-80, 700), RandomIn(-80, 540), Random()); break;
      case 8: DrawText(x, y, "BANDS " + std::to_string(n % 7), Random(), Random()); break;
      default:
        if (n % 3 == 0) {
          SetBilinear(true);
          DrawPictureStretched(x, y, x + RandomIn(50, 400), y + RandomIn(50, 300), sprite, false);
          SetBilinear(false);
        }
        break;
    }
    if (n == 500) *middle = Screen();
    if (n == 700) {  // drawn, drawn into, drawn again: each draw shows it as it was then
      SetBlend(Blend::None, 255);
      DrawPicture(RandomIn(0, 400), RandomIn(0, 300), layer, false);
      SetDrawTarget(layer);
      SetBlend(Blend::None, 255);
      DrawPicture(RandomIn(-30, 150), RandomIn(-30, 80), sprites[0], true);
      SetDrawTarget(kScreen);
      DrawPicture(RandomIn(0, 400), RandomIn(0, 300), layer, true);
    }
    if (n == 900) {  // drawn, then freed before the frame is shown
      DeletePicture(sprites[1]);
      sprites[1] = sprites[2];
    }
  }
  SetBlend(Blend::None, 255);
  SetBrightness(255, 255, 255);
  ResetClipRect();
  std::vector<Color> out = Screen();
  DeleteAllPictures();
  return out;
}

TEST_F(GraphicsBandsTest, AFrameDrawnInBandsByAnyNumberOfThreadsIsTheFrameDrawnInOneGo) {
  struct Case {
    int threads;
    bool always;
  };
  const Case cases[] = {{2, true}, {3, true}, {4, true}, {8, true}, {4, false}};
  for (uint32_t seed : {11u, 12u}) {
    gfx::SetDrawThreads(1);
    std::vector<Color> wantMiddle;
    const std::vector<Color> want = DrawBusyFrame(seed, &wantMiddle);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << c.threads << " threads, always " << c.always);
      gfx::SetDrawThreads(c.threads, c.always);
      ASSERT_EQ(gfx::DrawThreads(), c.threads);
      std::vector<Color> middle;
      const std::vector<Color> got = DrawBusyFrame(seed, &middle);
      size_t differ = 0;
      for (size_t i = 0; i < want.size(); ++i) differ += got[i] != want[i];
      EXPECT_EQ(differ, 0u) << "pixels of the finished frame differ";
      differ = 0;
      for (size_t i = 0; i < wantMiddle.size(); ++i) differ += middle[i] != wantMiddle[i];
      EXPECT_EQ(differ, 0u) << "pixels of the screen read in the middle of the frame differ";
    }
  }
}

// The frame a flip shows, and a screenshot, hold every draw made before them.
TEST_F(GraphicsBandsTest, TheShownFrameAndAScreenshotHoldEveryDrawBeforeThem) {
  gfx::SetDrawThreads(4, true);
  ClearDrawTarget();
  DrawBox(0, 0, 640, 480, PackColor(10, 20, 30), true);
  DrawBox(100, 200, 300, 260, PackColor(200, 0, 0), true);
  FlipScreen();
  ASSERT_EQ(LastPresentedFrame().size(), 640u * 480u);
  EXPECT_EQ(LastPresentedFrame()[0], PackColor(10, 20, 30));
  EXPECT_EQ(LastPresentedFrame()[230 * 640 + 150], PackColor(200, 0, 0));
  DrawBox(0, 0, 640, 480, PackColor(0, 90, 0), true);
  const std::string path = testing::TempDir() + "bands_shot.bmp";
  ASSERT_TRUE(SaveScreenBmp(0, 0, 4, 4, path));
  EXPECT_EQ(ScreenPixels()[5], PackColor(0, 90, 0));
}

}  // namespace
}  // namespace platform
