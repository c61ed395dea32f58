// The screen drawn in bands by several threads: whatever the number of
// threads and bands, and whatever reads the screen, draws into a picture or
// frees one in the middle of a frame, every pixel must come out as the
// screen drawn in one go, draw by draw.
#include <gtest/gtest.h>

#include <sched.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_render.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/draw_random.h"

namespace platform {
namespace {

using test_support::g_seed;
using test_support::Random;
using test_support::RandomIn;
using test_support::RandomUnit;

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

// A frame whose first draws are 64-pixel chips laid over the view after the
// clear: whether the chips hide every pixel or leave a few open, the frame
// must come out as it does on a picture, where the clear is always drawn.
// The screen starts with an older frame in it, so any pixel the clear should
// have reached and did not shows.
struct ChipFrame {
  const char* name;
  int originX, originY;  // the grid's top-left chip
  int missing = -1;      // this chip (in drawing order) is left out
  int translucent = -1;  // this chip is drawn with alpha 128
  int additive = -1;     // this chip is drawn added
  int holed = -1;        // this chip has one clear pixel
  int scaled = -1;       // this chip is squeezed one pixel narrower
  bool plainHoled = false;  // the holed chip is drawn with transparency off
  int clipBottom = 480;  // the chips are clipped to rows above this
};

// Draws the chips and then a sprite over them onto the draw target.
void DrawChipFrame(const ChipFrame& f, int solidChip, int holedChip, int sprite) {
  ClearDrawTarget();
  SetClipRect(0, 0, 640, f.clipBottom);
  int k = 0;
  for (int y = f.originY; y < 480; y += 64) {
    for (int x = f.originX; x < 640; x += 64, ++k) {
      if (k == f.missing) continue;
      SetBlend(k == f.translucent ? Blend::Alpha : k == f.additive ? Blend::Add : Blend::None, 128);
      SetBrightness(255, 200 + k % 50, 255);
      if (k == f.scaled) {
        DrawPictureStretched(x, y, x + 63, y + 64, solidChip, true);
      } else {
        DrawPicture(x, y, k == f.holed ? holedChip : solidChip, !(k == f.holed && f.plainHoled));
      }
    }
  }
  SetBlend(Blend::None, 255);
  SetBrightness(255, 255, 255);
  ResetClipRect();
  DrawPictureRotated(300.5, 200.5, 1.5, 0.7, sprite, true);
  DrawBox(0, 470, 640, 480, PackColor(9, 9, 9), false);
}

TEST_F(GraphicsBandsTest, ChipsThatHideTheViewLeaveTheFrameAsTheClearedOne) {
  std::vector<Color> solid(64 * 64), holed;
  for (int i = 0; i < 64 * 64; ++i) solid[static_cast<size_t>(i)] = PackColor(i % 64 * 4, i / 64 * 4, 90);
  holed = solid;
  holed[64 * 30 + 17] = kTransparentKey;
  const ChipFrame frames[] = {
      {.name = "every pixel hidden", .originX = -13, .originY = -7},
      {.name = "every pixel hidden, the grid on the screen's corner", .originX = 0, .originY = 0},
      {.name = "one chip missing", .originX = -13, .originY = -7, .missing = 23},
      {.name = "one chip alpha-blended", .originX = -13, .originY = -7, .translucent = 40},
      {.name = "one chip added", .originX = -13, .originY = -7, .additive = 5},
      {.name = "one chip with a clear pixel", .originX = -13, .originY = -7, .holed = 60},
      {.name = "the chip with a clear pixel drawn without transparency", .originX = -13, .originY = -7,
       .holed = 60, .plainHoled = true},
      {.name = "one chip squeezed a pixel narrower", .originX = -13, .originY = -7, .scaled = 17},
      {.name = "the grid a pixel right of the left edge", .originX = 1, .originY = 0},
      {.name = "the grid a pixel below the top edge", .originX = 0, .originY = 1},
      {.name = "chips clipped to the play view", .originX = -13, .originY = -7, .clipBottom = 400},
  };
  for (const ChipFrame& f : frames) {
    // The frame as a picture draws it: the clear first, then every draw.
    const int solidChip = CreatePictureFromPixels(64, 64, solid.data());
    const int holedChip = CreatePictureFromPixels(64, 64, holed.data());
    g_seed = 5;
    const int sprite = RandomSprite(40, 30);
    const int picture = CreateDrawablePicture(640, 480);
    SetDrawTarget(picture);
    DrawChipFrame(f, solidChip, holedChip, sprite);
    SetDrawTarget(kScreen);
    std::vector<Color> want;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) want.push_back(GetPicturePixel(picture, x, y));
    }
    for (int threads : {1, 4}) {
      SCOPED_TRACE(testing::Message() << f.name << ", " << threads << " threads");
      gfx::SetDrawThreads(threads, true);
      // Two busy frames shown, so the screen holds the older of them.
      for (uint32_t seed : {21u, 22u}) {
        g_seed = seed;
        for (int n = 0; n < 40; ++n) {
          DrawBox(RandomIn(0, 600), RandomIn(0, 440), RandomIn(0, 640), RandomIn(0, 480), Random() | 0xFF000000u,
                  true);
        }
        FlipScreen();
      }
      // Drawn and then cleared before any of it is shown.
      DrawBox(100, 100, 300, 200, PackColor(255, 0, 0), true);
      DrawPictureRotated(200.5, 150.5, 2.0, 0.3, sprite, true);
      DrawChipFrame(f, solidChip, holedChip, sprite);
      const std::vector<Color> got = Screen();
      size_t differ = 0;
      for (size_t i = 0; i < want.size(); ++i) differ += got[i] != want[i];
      EXPECT_EQ(differ, 0u);
    }
    gfx::SetDrawThreads(1);
    DeleteAllPictures();
  }
}


// The default number of band threads follows the cores the process may run
// on (its CPU affinity, as taskset or a CI runner narrows it), not every core
// of the machine: narrowed to one core it draws on the calling thread alone,
// to two it draws with two.
TEST_F(GraphicsBandsTest, TheDefaultThreadCountIsTheCoresTheProcessMayRunOn) {
  cpu_set_t whole;
  CPU_ZERO(&whole);
  ASSERT_EQ(sched_getaffinity(0, sizeof(whole), &whole), 0);
  std::vector<int> cores;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &whole)) cores.push_back(c);
  }
  for (size_t allowed : {size_t{1}, size_t{2}}) {
    if (cores.size() < allowed) continue;
    SCOPED_TRACE(testing::Message() << allowed << " cores allowed");
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    for (size_t i = 0; i < allowed; ++i) CPU_SET(cores[i], &narrowed);
    ASSERT_EQ(sched_setaffinity(0, sizeof(narrowed), &narrowed), 0);
    gfx::SetDrawThreads(0);
    const int chosen = gfx::DrawThreads();
    // Back to every core before the pool starts again, so no worker is left
    // narrowed.
    ASSERT_EQ(sched_setaffinity(0, sizeof(whole), &whole), 0);
    gfx::SetDrawThreads(1);
    EXPECT_EQ(chosen, static_cast<int>(allowed));
  }
}


// The band replay's bit count, which decides when the scenery chips have
// hidden every pixel, counts as the standard library does: edge words, single
// bits at either end, and a spread of mixed words.
TEST(CoverCountTest, CountBitsCountsEverySetBit) {
  std::vector<uint64_t> words = {0, 1, uint64_t{1} << 63, ~uint64_t{0}, 0x5555555555555555ull,
                                 0xAAAAAAAAAAAAAAAAull, 0x00000000FFFFFFFFull, 0xF0F0F0F00F0F0F0Full,
                                 0x8000000000000001ull, 0x7FFFFFFFFFFFFFFEull};
  uint64_t w = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 1000; ++i) {
    w ^= w << 13;
    w ^= w >> 7;
    w ^= w << 17;
    words.push_back(w);
    words.push_back(w & (w >> 1) & (w >> 2));  // sparse
    words.push_back(w | (w << 1) | (w << 2));  // dense
  }
  for (uint64_t word : words) {
    SCOPED_TRACE(testing::Message() << std::hex << word);
    EXPECT_EQ(render::CountBits(word), std::popcount(word));
  }
}

}  // namespace
}  // namespace platform
