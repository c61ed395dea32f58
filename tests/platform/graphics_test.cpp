// The renderer, pixel by pixel: blends, transparency, brightness, sampling,
// mirroring and turning, primitives, clipping, handles and text.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/draw_random.h"

namespace platform {
namespace {

// π/2, a quarter turn in the radians DrawPictureRotated takes; the turn cases below multiply it by
// 1, 2 and 3.
constexpr double kQuarterTurn = 1.5707963267948966;

// Each test runs on a freshly started headless platform with a 640 x 480 screen. Tests that lower
// the kernel level or change blend, brightness or clip state rely on SetUp and TearDown to leave
// the next test with defaults.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(HeadlessConfig{}); }
  void TearDown() override {
    // Some tests step through lower kernel levels. This puts the best level back before the
    // platform stops, so a later test does not run on a narrower kernel.
    gfx::SetKernelLevel(gfx::BestKernelLevel());
    StopPlatform();
  }

  // Also called a second time by the draw-record test with its own config, on top of the start
  // made by SetUp.
  static void Start(const HeadlessConfig& config) {
    UseHeadless(config);
    // An ASSERT inside a void helper only returns from the helper. The failure is recorded, but
    // the calling test goes on.
    ASSERT_TRUE(StartPlatform());
    ASSERT_TRUE(SetScreenMode(640, 480));
  }

  // CreatePictureFromPixels gets only the data pointer, so the vector must hold exactly w * h
  // colours in row-major order. A failed creation is reported, but its handle is still returned.
  static int Picture(int w, int h, const std::vector<Color>& pixels) {
    EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h);
    const int handle = CreatePictureFromPixels(w, h, pixels.data());
    EXPECT_GT(handle, 0);
    return handle;
  }

  // A drawable w x h picture filled with `fill` (drawn plainly, so opaque)
  // and made the draw target.
  static int Target(int w, int h, Color fill) {
    // Target leaves blend None and full brightness in force for the caller. The one-pixel tests
    // rely on this for their backdrop.
    SetBlend(Blend::None, 255);
    SetBrightness(255, 255, 255);
    const int target = CreateDrawablePicture(w, h);
    EXPECT_GT(target, 0);
    // Each colour is packed as 0xAARRGGBB; PackColor(1, 2, 3) reads back as 0xFF010203.
    const std::vector<Color> pixels(static_cast<size_t>(w) * h, fill);
    const int filler = Picture(w, h, pixels);
    // Choosing the target also makes its whole area drawable, so a clip set before Target does not
    // apply to it.
    SetDrawTarget(target);
    DrawPicture(0, 0, filler, false);
    // Only the filler goes; the target keeps the pixels copied into it.
    DeletePicture(filler);
    return target;
  }

  // Row-major, index y * w + x, the same order as the literal want vectors the tests compare
  // against.
  static std::vector<Color> Pixels(int handle) {
    int w = 0, h = 0;
    GetPictureSize(handle, &w, &h);
    std::vector<Color> out;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) out.push_back(GetPicturePixel(handle, x, y));
    }
    return out;
  }

  // Row-major index into the screen; callers keep x and y inside 640 x 480, since nothing here
  // checks them.
  static Color Screen(int x, int y) { return ScreenPixels()[y * ScreenWidth() + x]; }
};

// ---- blends -----------------------------------------------------------------

TEST_F(GraphicsTest, EachBlendModeMixesOnePixelByItsFormula) {
  // param is the blend amount 0..255, and bright* is the per-channel brightness. transparent
  // decides whether the source pixel's own alpha takes part.
  struct Case {
    const char* name;
    Blend blend;
    int param;
    bool transparent;
    int brightR, brightG, brightB;
    Color src, dst, want;
  };
  // More traces: "add by pixel alpha" gives 255 * 128 / 255 = 128, so 0x80 in each channel.
  // "Brightness per channel" gives red 255 * 128 / 255 = 128, green 0x80 unchanged, blue 0x40 * 0
  // = 0, so 0xFF808000. "Add 255 sums channels" ignores the source's zero alpha because
  // transparent is false, so 0x10 + 0x20 = 0x30.
  const Case cases[] = {
      {"plain draw ignores alpha", Blend::None, 255, false, 255, 255, 255, 0x10203040, 0xFF0000FF, 0xFF203040},
      {"transparent pixel skipped", Blend::None, 255, true, 255, 255, 255, 0x00FFFFFF, 0xFF0000FF, 0xFF0000FF},
      {"opaque pixel replaces", Blend::None, 255, true, 255, 255, 255, 0xFF123456, 0xFF0000FF, 0xFF123456},
      // w = 128: red 255*128/255 = 128, blue 255*127/255 = 127
      {"half alpha pixel mixes", Blend::None, 255, true, 255, 255, 255, 0x80FF0000, 0xFF0000FF, 0xFF80007F},
      {"alpha 128 of opaque white", Blend::Alpha, 128, false, 255, 255, 255, 0xFFFFFFFF, 0xFF000000, 0xFF808080},
      // w = 128 * 128 / 255 = 64
      {"alpha 128 of half-alpha white", Blend::Alpha, 128, true, 255, 255, 255, 0x80FFFFFF, 0xFF000000, 0xFF404040},
      {"alpha 0 changes nothing", Blend::Alpha, 0, false, 255, 255, 255, 0xFFFFFFFF, 0xFF102030, 0xFF102030},
      {"alpha 255 replaces", Blend::Alpha, 255, false, 255, 255, 255, 0xFF445566, 0xFF102030, 0xFF445566},
      {"add 255 sums channels", Blend::Add, 255, false, 255, 255, 255, 0x00204060, 0xFF102030, 0xFF306090},
      {"add saturates at 255", Blend::Add, 255, false, 255, 255, 255, 0xFF80F0FF, 0xFF909010, 0xFFFFFFFF},
      // red 255*128/255 = 128, green 128*128/255 = 64
      {"add 128 scales the source", Blend::Add, 128, false, 255, 255, 255, 0xFFFF8000, 0xFF000000, 0xFF804000},
      {"add of a transparent pixel", Blend::Add, 255, true, 255, 255, 255, 0x00FFFFFF, 0xFF102030, 0xFF102030},
      {"add by pixel alpha", Blend::Add, 255, true, 255, 255, 255, 0x80FFFFFF, 0xFF000000, 0xFF808080},
      {"brightness per channel", Blend::None, 255, false, 128, 255, 0, 0xFFFF8040, 0xFF000000, 0xFF808000},
      // 128 * 128 / 255 = 64, plus 16
      {"brightness before adding", Blend::Add, 255, false, 128, 128, 128, 0xFF808080, 0xFF101010, 0xFF505050},
      // brightened to 0x80 red, then half over blue
      {"brightness before alpha", Blend::Alpha, 128, false, 128, 128, 128, 0xFFFF0000, 0xFF0000FF, 0xFF40007F},
  };
  // One 1 x 1 target serves every case. Each pass repaints its backdrop first, so no case sees
  // another's result.
  const int target = Target(1, 1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every formula is checked at each kernel width from level 0 up to the best one the machine
    // has.
    for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
      SCOPED_TRACE(level);
      gfx::SetKernelLevel(level);
      // The backdrop must land exactly, so it is drawn plainly at full brightness before the
      // case's own settings apply.
      SetBlend(Blend::None, 255);
      SetBrightness(255, 255, 255);
      const int dst = Picture(1, 1, {c.dst});
      DrawPicture(0, 0, dst, false);
      DeletePicture(dst);
      const int src = Picture(1, 1, {c.src});
      SetBlend(c.blend, c.param);
      SetBrightness(c.brightR, c.brightG, c.brightB);
      DrawPicture(0, 0, src, c.transparent);
      DeletePicture(src);
      EXPECT_EQ(GetPicturePixel(target, 0, 0), c.want);
    }
  }
}

TEST_F(GraphicsTest, BoxesBlendTheirColourLikePictures) {
  struct Case {
    const char* name;
    Blend blend;
    int param;
    Color color, want;
  };
  // Alpha 128 red over blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127. Add
  // 128 of yellow onto blue gives 128 red, 128 green, and blue kept at 255.
  const Case cases[] = {
      {"plain", Blend::None, 255, PackColor(1, 2, 3), 0xFF010203},
      {"alpha 128 over blue", Blend::Alpha, 128, PackColor(255, 0, 0), 0xFF80007F},
      {"add 128 onto blue", Blend::Add, 128, PackColor(255, 255, 0), 0xFF8080FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
      SCOPED_TRACE(level);
      gfx::SetKernelLevel(level);
      // A fresh blue 11 x 3 target each pass. The box covers it exactly, so every pixel must equal
      // want.
      const int target = Target(11, 3, 0xFF0000FF);
      SetBlend(c.blend, c.param);
      DrawBox(0, 0, 11, 3, c.color, true);
      SetBlend(Blend::None, 255);
      for (Color p : Pixels(target)) ASSERT_EQ(p, c.want);
      DeletePicture(target);
    }
  }
}

// A drawable picture starts transparent black and gathers coverage in its
// alpha, so what was drawn into it can later be drawn with its own
// transparency (its colours mixed with the black it started as, as a
// graphics card's blending would).
TEST_F(GraphicsTest, DrawablePictureGathersCoverageInItsAlpha) {
  // Unlike Target, this picture is not prefilled, so its starting value shows.
  const int layer = CreateDrawablePicture(3, 1);
  EXPECT_EQ(GetPicturePixel(layer, 0, 0), 0x00000000u);
  SetDrawTarget(layer);
  // The second source pixel has alpha 0x80, so the layer takes 255 * 128 / 255 = 0x80 of red and
  // keeps 0x80 as its alpha.
  const int src = Picture(2, 1, {0xFFFF0000, 0x80FF0000});
  DrawPicture(0, 0, src, true);
  EXPECT_EQ(GetPicturePixel(layer, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(GetPicturePixel(layer, 1, 0), 0x80800000u);  // half coverage of red mixed with nothing
  EXPECT_EQ(GetPicturePixel(layer, 2, 0), 0x00000000u);
  SetDrawTarget(kScreen);
  ClearDrawTarget();
  DrawBox(0, 0, 3, 1, PackColor(0, 0, 255), true);
  // The layer pixel 0x80800000 is drawn by its own alpha 128 over blue. Red is 0x80 * 128 / 255 =
  // 0x40 (mixed with black twice) and blue is 255 * 127 / 255 = 0x7F, giving 0xFF40007F.
  DrawPicture(0, 0, layer, true);
  EXPECT_EQ(Screen(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Screen(1, 0), 0xFF40007Fu);
  // A fully clear layer pixel leaves the blue box as it was.
  EXPECT_EQ(Screen(2, 0), 0xFF0000FFu);
}

// A layer every pixel of which is clear or solid draws by the keyed
// kernels; once something partly transparent is drawn into it, the next
// draws of it must blend its partly covered pixels again, whichever draw.
TEST_F(GraphicsTest, ALayerDrawnIntoIsNoLongerDrawnAsKeyed) {
  // A clear first row and a solid green second one.
  const int layer = CreateDrawablePicture(16, 2);
  SetDrawTarget(layer);
  // The 16 x 1 solid row goes in at y = 1, so the layer's top row stays clear.
  DrawPicture(0, 1, Picture(16, 1, std::vector<Color>(16, 0xFF00FF00)), true);
  SetDrawTarget(kScreen);
  DrawPicture(0, 0, layer, true);  // learnt as keyed
  // Centre (8, 1) with scale 1 and no turn puts the 16 x 2 layer at x 0..15 and y 0..1, the same
  // place as the plain draw.
  DrawPictureRotated(8, 1, 1.0, 0.0, layer, true, false);
  EXPECT_EQ(Screen(3, 1), 0xFF00FF00u);
  // Half-covered red into the clear row, after the layer was drawn.
  SetDrawTarget(layer);
  DrawPicture(0, 0, Picture(16, 1, std::vector<Color>(16, 0x80FF0000)), true);
  EXPECT_EQ(GetPicturePixel(layer, 3, 0), 0x80800000u);
  SetDrawTarget(kScreen);
  // Draws 0 and 1 are plain and 2 and 3 are turned. Odd draws also take the dimmed-brightness
  // path, so both kernels are checked with and without brightness.
  for (int draw = 0; draw < 4; ++draw) {
    const bool bright = draw % 2 == 1;
    SetBrightness(255, 255, 255);
    ClearDrawTarget();
    DrawBox(0, 0, 16, 2, PackColor(0, 0, 255), true);
    // The layer has no blue, so halving blue brightness changes no expected colour. It only
    // changes which drawing path runs.
    SetBrightness(255, 255, bright ? 128 : 255);  // red and green keep their colour
    if (draw < 2) {
      DrawPicture(0, 0, layer, true);
    } else {
      DrawPictureRotated(8, 1, 1.0, 0.0, layer, true, false);
    }
    // Half red over blue, and the solid green row untouched by it.
    for (int x = 0; x < 16; ++x) {
      // Same trace as the coverage test: 0x80 red at alpha 128 gives 0x40 red, and blue keeps 127
      // of 255.
      ASSERT_EQ(Screen(x, 0), 0xFF40007Fu) << "draw " << draw << " x " << x;
      ASSERT_EQ(Screen(x, 1), 0xFF00FF00u) << "draw " << draw << " x " << x;
    }
  }
}

// ---- the kernels agree ------------------------------------------------------

using test_support::g_seed;
using test_support::Random;

// A picture with opaque, transparent and partly transparent runs.
std::vector<Color> RandomPixels(int w, int h) {
  // Kind 0 is clear (alpha 0) and kind 1 is solid; kinds 2 and 3 draw a random alpha from 0..255.
  // Colours depend on g_seed, so callers seed first to get the same pixels each time.
  std::vector<Color> px(static_cast<size_t>(w) * h);
  for (Color& c : px) {
    const uint32_t kind = Random() % 4;
    const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : Random() % 256;
    c = (alpha << 24) | (Random() & 0xFFFFFF);
  }
  return px;
}

// Draws the same random scene with every kernel width and compares the
// results pixel for pixel (with all three, on an AVX2 machine).
TEST_F(GraphicsTest, EveryKernelWidthDrawsTheSamePixels) {
  // One entry per kernel level: the random scene's pixels followed by the stretch target's.
  std::vector<std::vector<Color>> results;
  for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
    gfx::SetKernelLevel(level);
    // Reseeding each level makes the pictures and the whole sequence of random draws identical,
    // which the pixel-for-pixel comparison needs. Any extra Random() call in one branch would
    // shift every later draw.
    g_seed = 7;
    const int sprite = Picture(23, 17, RandomPixels(23, 17));
    const int layer = Picture(61, 40, RandomPixels(61, 40));
    const int target = Target(97, 83, 0xFF203040);
    for (int i = 0; i < 300; ++i) {
      const Blend blends[3] = {Blend::None, Blend::Alpha, Blend::Add};
      const Blend blend = blends[Random() % 3];
      // Ranges from -20 to 279, past both ends of 0..255, so however the renderer treats such
      // amounts must also agree across levels.
      const int param = static_cast<int>(Random() % 300) - 20;
      SetBlend(blend, param);
      if (Random() % 4 == 0) {
        const int r = static_cast<int>(Random() % 256), g = static_cast<int>(Random() % 256);
        const int b = static_cast<int>(Random() % 256);
        SetBrightness(r, g, b);
      } else {
        SetBrightness(255, 255, 255);
      }
      SetBilinear(Random() % 8 == 0);
      const bool transparent = Random() % 5 != 0;
      // x from -20 to 109 and y from -15 to 94 against a 97 x 83 target, so draws cross every edge
      // and some fall wholly outside.
      const int x = static_cast<int>(Random() % 130) - 20, y = static_cast<int>(Random() % 110) - 15;
      const int pic = Random() % 2 ? sprite : layer;
      switch (Random() % 6) {
        case 0:
          DrawPicture(x, y, pic, transparent);
          break;
        case 1: {
          const int x2 = static_cast<int>(Random() % 130) - 20, y2 = static_cast<int>(Random() % 110) - 15;
          DrawPictureStretched(x, y, x2, y2, pic, transparent);
          break;
        }
        case 2: {
          // Scale runs from 0.3 to 0.3 + 99 / 40 = 2.775, and the angle from 0 to 9.99 radians,
          // more than a full turn.
          const double scale = 0.3 + (Random() % 100) / 40.0;
          const double angle = (Random() % 1000) / 100.0;
          // The quarter and half pixel offsets keep the centre off whole pixels.
          DrawPictureRotated(x + 0.25, y + 0.5, scale, angle, pic, transparent, Random() % 2 == 0);
          break;
        }
        case 3: {
          const int dx = static_cast<int>(Random() % 40), dy = static_cast<int>(Random() % 40);
          // A four-corner quad with sides of random length and a slanted top and left, so it is
          // not a rectangle.
          DrawPictureCorners(x, y, x + dx + 5, y + 3, x + dx, y + dy + 5, x - 4, y + dy, pic, transparent);
          break;
        }
        case 4:
          DrawBox(x, y, x + static_cast<int>(Random() % 40), y + static_cast<int>(Random() % 30),
                  Random() | 0xFF000000u, Random() % 2 == 0);
          break;
        default:
          DrawCircle(x, y, static_cast<int>(Random() % 30), Random(), Random() % 2 == 0);
          break;
      }
    }
    // The final stretch of the frame: bilinear, unturned, drawn plainly.
    SetBlend(Blend::None, 255);
    SetBrightness(255, 255, 255);
    SetBilinear(true);
    const int stretchTarget = Target(150, 90, 0xFF000000);
    SetBilinear(true);
    // The first stretch starts left of the target. The second has its corners reversed, so it is
    // mirrored in both directions.
    DrawPictureStretched(-3, 1, 149, 88, layer, false);
    DrawPictureStretched(140, 80, 10, 5, sprite, false);
    SetBilinear(false);
    std::vector<Color> both = Pixels(target);
    const std::vector<Color> stretched = Pixels(stretchTarget);
    both.insert(both.end(), stretched.begin(), stretched.end());
    results.push_back(both);
    // Clears every handle, so the next level starts from the same empty set of pictures.
    DeleteAllPictures();
  }
  // Each level is compared with level 0. Differences are counted rather than stopping at the
  // first, so the failure shows how many pixels disagree.
  for (size_t level = 1; level < results.size(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_EQ(results[level].size(), results[0].size());
    size_t differing = 0;
    for (size_t i = 0; i < results[0].size(); ++i) differing += results[level][i] != results[0][i];
    EXPECT_EQ(differing, 0u);
  }
}

// ---- sampling, mirroring, turning -----------------------------------------------

// 3 x 2 picture:  a b c
//                 d e f
const std::vector<Color> kSix = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006};

// cx and cy are the centre in target pixels, so an unturned 3 x 2 picture at (2.5, 1) covers x
// 1..3 and y 0..1. Every pixel in these cases falls wholly on one source pixel.
TEST_F(GraphicsTest, TurnsAndMirrorsLandOnExactPixels) {
  const Color a = kSix[0], b = kSix[1], c = kSix[2], d = kSix[3], e = kSix[4], f = kSix[5];
  constexpr Color o = 0xFF000000;
  struct Case {
    const char* name;
    double cx, cy, scale, angle;
    bool mirror;
    int w, h;  // of the target
    std::vector<Color> want;
  };
  const Case cases[] = {
      {"unturned", 2.5, 1, 1, 0, false, 5, 2, {o, a, b, c, o, o, d, e, f, o}},
      {"mirrored", 2.5, 1, 1, 0, true, 5, 2, {o, c, b, a, o, o, f, e, d, o}},
      {"quarter turn clockwise", 1, 1.5, 1, kQuarterTurn, false, 2, 3, {d, a, e, b, f, c}},
      {"quarter turn of the mirror", 1, 1.5, 1, kQuarterTurn, true, 2, 3, {f, c, e, b, d, a}},
      {"half turn", 1.5, 1, 1, 2 * kQuarterTurn, false, 3, 2, {f, e, d, c, b, a}},
      {"three quarters", 1, 1.5, 1, 3 * kQuarterTurn, false, 2, 3, {c, f, b, e, a, d}},
      {"doubled", 3, 2, 2, 0, false, 6, 4, {a, a, b, b, c, c, a, a, b, b, c, c, d, d, e, e, f, f, d, d, e, e, f, f}},
  };
  const int six = Picture(3, 2, kSix);
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const int target = Target(t.w, t.h, o);
    // transparent is true, but all six pixels are opaque, so it changes nothing here.
    DrawPictureRotated(t.cx, t.cy, t.scale, t.angle, six, true, t.mirror);
    EXPECT_EQ(Pixels(target), t.want);
    DeletePicture(target);
  }
}

TEST_F(GraphicsTest, StretchedDrawScalesAndMirrorsByCornerOrder) {
  const Color a = kSix[0], b = kSix[1], c = kSix[2], d = kSix[3], e = kSix[4], f = kSix[5];
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<Color> want;  // 6 x 2 target
  };
  // The first corner says where the picture's first column and row go. Swapping x1 and x2 mirrors
  // across; swapping y1 and y2 turns it upside down.
  const Case cases[] = {
      {"doubled across", 0, 0, 6, 2, {a, a, b, b, c, c, d, d, e, e, f, f}},
      {"mirrored across", 6, 0, 0, 2, {c, c, b, b, a, a, f, f, e, e, d, d}},
      {"upside down", 0, 2, 6, 0, {d, d, e, e, f, f, a, a, b, b, c, c}},
  };
  const int six = Picture(3, 2, kSix);
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    const int target = Target(6, 2, 0xFF000000);
    DrawPictureStretched(t.x1, t.y1, t.x2, t.y2, six, false);
    EXPECT_EQ(Pixels(target), t.want);
    DeletePicture(target);
  }
}

// The corners (5,6), (14,6), (14,13), (5,13) span 14 - 5 = 9 by 13 - 6 = 7, exactly where the
// plain draw puts the 9 x 7 picture. Add blending with random alpha checks coverage and colour
// together.
TEST_F(GraphicsTest, CornerDrawOfARectangleMatchesThePlainDraw) {
  g_seed = 3;
  const std::vector<Color> pixels = RandomPixels(9, 7);
  const int pic = Picture(9, 7, pixels);
  const int plain = Target(20, 20, 0xFF102030);
  SetBlend(Blend::Add, 200);
  DrawPicture(5, 6, pic, true);
  // Target resets the blend to None, so Add 200 has to be set again for the corner draw.
  const int corners = Target(20, 20, 0xFF102030);
  SetBlend(Blend::Add, 200);
  DrawPictureCorners(5, 6, 14, 6, 14, 13, 5, 13, pic, true);
  SetBlend(Blend::None, 255);
  EXPECT_EQ(Pixels(corners), Pixels(plain));
}

// The two triangles of a four-corner draw share their diagonal: additive
// strips must not brighten it twice or leave it out.
TEST_F(GraphicsTest, CornerDrawCoversAParallelogramOnce) {
  // Over black, each covered pixel gets 0x10 per channel once. A pixel covered twice would read
  // 0x202020 and fail the assert below.
  const int white = Picture(4, 4, std::vector<Color>(16, 0xFF101010));
  const int target = Target(40, 30, 0xFF000000);
  SetBlend(Blend::Add, 255);
  DrawPictureCorners(5, 3, 30, 8, 27, 25, 2, 20, white, true);
  SetBlend(Blend::None, 255);
  int covered = 0;
  for (Color p : Pixels(target)) {
    ASSERT_TRUE(p == 0xFF000000u || p == 0xFF101010u) << std::hex << p;
    covered += p == 0xFF101010u;
  }
  // The parallelogram's area: |(25, 5) x (-3, 17)| = 440.
  EXPECT_NEAR(covered, 440, 20);
}

TEST_F(GraphicsTest, BilinearStretchBlendsNeighboursWithoutTheKeyColour) {
  const int ramp = Picture(2, 1, {0xFF000000, 0xFFFFFFFF});
  const int target = Target(4, 1, 0xFF000000);
  SetBilinear(true);
  DrawPictureStretched(0, 0, 4, 1, ramp, false);
  // Target x = 1 samples the source at (1.5) / 2 - 0.5 = 0.25, giving 0.25 * 255 = 63.75, which is
  // 0x40. x = 2 samples at 0.75, giving 191.25, which is 0xBF. The outer pixels clamp to the two
  // ends.
  EXPECT_EQ(Pixels(target), (std::vector<Color>{0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}));

  // A keyed pixel next to white: the edge is a grey of white's coverage,
  // with no magenta in it.
  const int keyed = Picture(2, 1, {kTransparentKey, 0xFFFFFFFF});
  const int edge = Target(4, 1, 0xFF000000);
  DrawPictureStretched(0, 0, 4, 1, keyed, true);
  SetBilinear(false);
  const Color p = GetPicturePixel(edge, 1, 0);
  EXPECT_EQ(GetPicturePixel(edge, 0, 0), 0xFF000000u);
  EXPECT_NE(p, 0xFF000000u);
  EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
  EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
}

// The clip rectangle only hides pixels: what shows inside it is exactly what
// the unclipped draw put there, for every kind of mapped draw.
TEST_F(GraphicsTest, ClippingHidesPixelsWithoutShiftingTheSampling) {
  g_seed = 11;
  const int pic = Picture(13, 9, RandomPixels(13, 9));
  struct Case {
    const char* name;
    // A plain function pointer: the lambdas capture nothing, so they convert to it.
    void (*draw)(int pic);
  };
  const Case cases[] = {
      {"plain", [](int p) { DrawPicture(7, 5, p, true); }},
      {"stretched", [](int p) { DrawPictureStretched(31, 2, 3, 27, p, true); }},
      {"turned and scaled", [](int p) { DrawPictureRotated(17.3, 15.6, 1.7, 0.9, p, true, true); }},
      {"corners", [](int p) { DrawPictureCorners(4, 3, 30, 9, 26, 28, 1, 20, p, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int whole = Target(34, 30, 0xFF000000);
    c.draw(pic);
    const std::vector<Color> want = Pixels(whole);
    const int clipped = Target(34, 30, 0xFF000000);
    // Set after Target, because choosing a target opens all of it. Half-open: x 9..20 and y 8..18,
    // the same bounds as the inside test below.
    SetClipRect(9, 8, 21, 19);
    c.draw(pic);
    const std::vector<Color> got = Pixels(clipped);
    int drawnInside = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 34; ++x) {
        const bool inside = x >= 9 && x < 21 && y >= 8 && y < 19;
        const Color expected = inside ? want[y * 34 + x] : 0xFF000000u;
        ASSERT_EQ(got[y * 34 + x], expected) << x << ", " << y;
        drawnInside += inside && expected != 0xFF000000u;
      }
    }
    // Guards against an empty check: the draw must actually have put non-black pixels inside the
    // clip.
    EXPECT_GT(drawnInside, 20);
    DeletePicture(whole);
    DeletePicture(clipped);
  }
}

// ---- primitives, clipping --------------------------------------------------------

// Renders a target as rows of '#' (changed) and '.' (untouched).
std::vector<std::string> Shape(const std::vector<Color>& pixels, int w, Color background) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Starts a new row every w pixels, so pixels.size() should be a multiple of w.
    if (i % w == 0) rows.emplace_back();
    rows.back() += pixels[i] == background ? '.' : '#';
  }
  return rows;
}

TEST_F(GraphicsTest, PrimitivesCoverTheirPixels) {
  constexpr Color kBack = 0xFF000000;
  struct Case {
    const char* name;
    void (*draw)();
    std::vector<std::string> want;  // 7 x 7
  };
  // Boxes are half-open: (1, 2, 5, 4) fills x 1..4 and y 2..3. The outline of (1, 1, 6, 5) runs
  // along x 1..5 and y 1..4. The line from (0, 0) to (6, 3) ends at x 5, leaving out its last
  // pixel.
  const Case cases[] = {
      {"filled box is half-open", [] { DrawBox(1, 2, 5, 4, PackColor(255, 0, 0), true); },
       {".......", ".......", ".####..", ".####..", ".......", ".......", "......."}},
      {"outlined box", [] { DrawBox(1, 1, 6, 5, PackColor(255, 0, 0), false); },
       {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", ".......", "......."}},
      {"reversed box corners", [] { DrawBox(5, 4, 1, 2, PackColor(255, 0, 0), true); },
       {".......", ".......", ".####..", ".####..", ".......", ".......", "......."}},
      {"filled circle", [] { DrawCircle(3, 3, 2, PackColor(255, 0, 0), true); },
       {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}},
      {"outlined circle", [] { DrawCircle(3, 3, 2, PackColor(255, 0, 0), false); },
       {".......", "..###..", ".#...#.", ".#...#.", ".#...#.", "..###..", "......."}},
      {"circle of radius 0", [] { DrawCircle(3, 3, 0, PackColor(255, 0, 0), true); },
       {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
      {"line leaves out its end", [] { DrawLine(0, 0, 6, 3, PackColor(255, 0, 0)); },
       {"#......", ".##....", "...##..", ".....#.", ".......", ".......", "......."}},
      {"clipped box", [] {
         // Clip (2, 2, 4, 6) keeps x 2..3 and y 2..5 of the full box. The next case's Target opens
         // the whole target again.
         SetClipRect(2, 2, 4, 6);
         DrawBox(0, 0, 7, 7, PackColor(255, 0, 0), true);
       },
       {".......", ".......", "..##...", "..##...", "..##...", "..##...", "......."}},
      {"clipped picture", [] {
         // The 5 x 5 picture at (1, 1) covers x 1..5. The clip keeps x 3..6 and y 0..2, leaving x
         // 3..5 and y 1..2.
         SetClipRect(3, 0, 7, 3);
         const std::vector<Color> px(25, 0xFFFFFFFF);
         const int pic = CreatePictureFromPixels(5, 5, px.data());
         DrawPicture(1, 1, pic, false);
         DeletePicture(pic);
       },
       {".......", "...###.", "...###.", ".......", ".......", ".......", "......."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int target = Target(7, 7, kBack);
    c.draw();
    EXPECT_EQ(Shape(Pixels(target), 7, kBack), c.want);
    DeletePicture(target);
  }
}

TEST_F(GraphicsTest, ChoosingATargetOpensAllOfIt) {
  SetClipRect(0, 0, 1, 1);
  // The clip was set before the target change, so the fill and the box below reach all 16 pixels.
  const int target = Target(4, 4, 0xFF000000);  // drawn after the target change: not clipped
  DrawBox(0, 0, 4, 4, PackColor(9, 9, 9), true);
  for (Color p : Pixels(target)) EXPECT_EQ(p, 0xFF090909u);
  // Switching back to the screen opens it fully too, so the box reaches the bottom right corner.
  SetDrawTarget(kScreen);
  DrawBox(0, 0, 640, 480, PackColor(1, 1, 1), true);
  EXPECT_EQ(Screen(639, 479), 0xFF010101u);
}

TEST_F(GraphicsTest, HugeCircleIsClippedToTheScreen) {
  SetBlend(Blend::Add, 128);
  // Radius 960 reaches well past the corners, which lie 400 from the centre. Adding red 234 at 128
  // onto black gives 234 * 128 / 255 = 117.4, which truncates to 0x75.
  DrawCircle(320, 240, 960, PackColor(234, 0, 0), true);
  SetBlend(Blend::None, 255);
  EXPECT_EQ(Screen(0, 0), 0xFF750000u);
  EXPECT_EQ(Screen(639, 479), 0xFF750000u);
}

// ---- handles --------------------------------------------------------------------

TEST_F(GraphicsTest, NoPictureHandlesDrawAndDeleteNothing) {
  const int pic = Picture(2, 2, std::vector<Color>(4, 0xFFFFFFFF));
  ASSERT_GT(pic, 0);
  // Zero, a negative value and a handle never issued are all treated as no picture.
  for (int handle : {0, -1, pic + 100}) {
    SCOPED_TRACE(handle);
    DeletePicture(handle);
    DrawPicture(0, 0, handle, false);
    DrawPictureStretched(0, 0, 10, 10, handle, false);
    DrawPictureRotated(5, 5, 1, 0.3, handle, false);
    DrawPictureCorners(0, 0, 9, 0, 9, 9, 0, 9, handle, false);
    int w = 7, h = 7;
    // The failed query writes 0 into w even though it was 7 before the call.
    EXPECT_FALSE(GetPictureSize(handle, &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(GetPicturePixel(handle, 0, 0), 0u);
  }
  // Nothing was drawn, so the screen is still the black it started as.
  for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(ScreenPixels()[i], 0xFF000000u);
  EXPECT_EQ(GetPicturePixel(pic, 1, 1), 0xFFFFFFFFu);
  DeletePicture(pic);
  // Null size pointers are accepted for a deleted handle.
  EXPECT_FALSE(GetPictureSize(pic, nullptr, nullptr));
  DrawPicture(0, 0, pic, false);
  EXPECT_EQ(Screen(0, 0), 0xFF000000u);
}

TEST_F(GraphicsTest, CutPicturesSharePixelsAndOutliveTheirParent) {
  std::vector<Color> px(16);
  // Each pixel's low byte is its row-major index, so px[y * 4 + x] identifies parent pixel (x, y).
  for (int i = 0; i < 16; ++i) px[i] = 0xFF000000u | static_cast<Color>(i);
  const int parent = Picture(4, 4, px);
  // Arguments are x, y, width and height: a 3 x 2 cut from (1, 1). The cut of the cut at (1, 1) is
  // parent pixel (2, 2), which is px[10].
  const int cut = CutPicture(parent, 1, 1, 3, 2);
  const int cutOfCut = CutPicture(cut, 1, 1, 2, 1);
  ASSERT_GT(cut, 0);
  ASSERT_GT(cutOfCut, 0);
  // A cut at x 2 with width 3 would end at x 5, past the parent's width of 4.
  EXPECT_EQ(CutPicture(parent, 2, 2, 3, 1), -1);  // runs off the right side
  EXPECT_EQ(CutPicture(parent, -1, 0, 1, 1), -1);
  EXPECT_EQ(CutPicture(parent, 0, 0, 0, 1), -1);
  EXPECT_EQ(CutPicture(0, 0, 0, 1, 1), -1);
  DeletePicture(parent);
  int w = 0, h = 0;
  ASSERT_TRUE(GetPictureSize(cut, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Cut pixel (0, 0) is parent (1, 1), px[5]. Cut pixel (2, 1) is parent (3, 2), px[11].
  EXPECT_EQ(GetPicturePixel(cut, 0, 0), px[5]);
  EXPECT_EQ(GetPicturePixel(cut, 2, 1), px[11]);
  EXPECT_EQ(GetPicturePixel(cut, 3, 0), 0u);  // outside the cut, though inside the parent
  EXPECT_EQ(GetPicturePixel(cutOfCut, 0, 0), px[10]);
  DrawPicture(10, 10, cut, false);
  EXPECT_EQ(Screen(10, 10), px[5]);
  EXPECT_EQ(Screen(12, 11), px[11]);
  // The cut is 3 wide from x 10, so x 13 stays untouched.
  EXPECT_EQ(Screen(13, 10), 0xFF000000u);
}

TEST_F(GraphicsTest, DeletingTheTargetReturnsDrawingToTheScreen) {
  const int target = Target(4, 4, 0xFF000000);
  DeletePicture(target);
  EXPECT_EQ(GetDrawTarget(), kScreen);
  DrawBox(0, 0, 2, 2, PackColor(5, 5, 5), true);
  EXPECT_EQ(Screen(1, 1), 0xFF050505u);
  // A loaded picture is no draw target.
  const int plain = Picture(2, 2, std::vector<Color>(4, 0xFF000000));
  // A loaded picture is not drawable, so the target stays the screen.
  SetDrawTarget(plain);
  EXPECT_EQ(GetDrawTarget(), kScreen);
}

TEST_F(GraphicsTest, ClearMakesTheWholeTargetOpaqueBlack) {
  const int layer = CreateDrawablePicture(3, 2);
  SetDrawTarget(layer);
  // The clip does not limit the clear: all six pixels of the transparent layer become opaque
  // black.
  SetClipRect(0, 0, 1, 1);
  ClearDrawTarget();
  for (Color p : Pixels(layer)) EXPECT_EQ(p, 0xFF000000u);
}

// ---- text and the draw record -------------------------------------------------------

TEST_F(GraphicsTest, TextDrawsGlyphsInItsColourOverTheEdgeColour) {
  // The returned width must equal GetTextWidth. Every changed pixel must lie at or after (9, 9),
  // which leaves room for the edge colour one pixel outside the glyphs.
  const int width = DrawText(10, 10, "KELVARIN", PackColor(255, 255, 255), PackColor(255, 0, 0));
  EXPECT_GT(width, 40);
  EXPECT_EQ(width, GetTextWidth("KELVARIN"));
  int white = 0, red = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Color p = Screen(x, y);
      if (p == 0xFFFFFFFFu) ++white;
      if (p == 0xFFFF0000u) ++red;
      if (p != 0xFF000000u) {
        EXPECT_GE(x, 9);
        EXPECT_GE(y, 9);
      }
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(red, 20);
  // An empty string is drawn with width 0.
  EXPECT_EQ(DrawText(0, 0, "", PackColor(255, 255, 255), 0), 0);
}

TEST_F(GraphicsTest, DrawCallsAreRecordedWhenAsked) {
  HeadlessConfig config;
  config.recordDraws = true;
  // Restarts the platform over the one SetUp started, this time with draw recording on.
  Start(config);
  const int pic = Picture(2, 2, std::vector<Color>(4, 0xFFFFFFFF));
  DrawPictureRotated(30.5, 40.25, 1.5, 0.75, pic, true, true);
  DrawBox(1, 2, 3, 4, PackColor(1, 2, 3), false);
  DrawText(5, 6, "GO", PackColor(255, 255, 255), 0);
  // The call with no valid handle is still recorded, as the fourth entry.
  DrawPicture(0, 0, -1, true);
  const std::vector<DrawRecord>& draws = CurrentDraws();
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].op, "rotated");
  EXPECT_EQ(draws[0].handle, pic);
  EXPECT_EQ(draws[0].x, 30.5);
  EXPECT_EQ(draws[0].y, 40.25);
  EXPECT_EQ(draws[0].scale, 1.5);
  EXPECT_EQ(draws[0].angle, 0.75);
  EXPECT_TRUE(draws[0].mirror);
  EXPECT_EQ(draws[1].op, "box");
  EXPECT_EQ(draws[1].x2, 3);
  EXPECT_EQ(draws[1].color, PackColor(1, 2, 3));
  EXPECT_EQ(draws[2].op, "text");
  EXPECT_EQ(draws[2].text, "GO");
  EXPECT_EQ(draws[3].op, "picture");
  EXPECT_EQ(draws[3].handle, -1);
}

std::vector<Color> ScreenCopy() {
  const Color* px = ScreenPixels();
  // A full copy of the screen, so later drawing cannot change what was captured.
  return std::vector<Color>(px, px + static_cast<size_t>(ScreenWidth()) * ScreenHeight());
}

// Text drawn again comes from its composed pixels: a string drawn in other
// colours must still show those colours, and drawn again in the first ones
// the very pixels it showed first.
TEST_F(GraphicsTest, TextDrawnAgainInOtherColoursShowsThoseColours) {
  struct Case {
    Color color, edge;
  };
  const Case cases[] = {{PackColor(255, 255, 255), PackColor(255, 0, 0)},
                        {PackColor(0, 255, 0), PackColor(0, 0, 255)},
                        {PackColor(255, 255, 255), PackColor(0, 0, 255)}};
  // Round 0 stores each colour pair's result and checks it differs from every earlier one. Round 1
  // draws the same pairs again and must match the stored pixels exactly.
  std::vector<std::vector<Color>> first;
  for (int round = 0; round < 2; ++round) {
    for (size_t k = 0; k < std::size(cases); ++k) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", colours " << k);
      ClearDrawTarget();
      DrawText(10, 10, "KELVARIN", cases[k].color, cases[k].edge);
      const std::vector<Color> shown = ScreenCopy();
      if (round == 0) {
        for (const std::vector<Color>& other : first) EXPECT_NE(shown, other);
        first.push_back(shown);
      } else {
        EXPECT_EQ(shown, first[k]);
      }
    }
  }
}

// Unscaled pictures and text put each pixel on one target pixel, so the
// bilinear sampling of stretched draws leaves them as they are.
TEST_F(GraphicsTest, PlainPicturesAndTextIgnoreBilinearSampling) {
  std::vector<Color> px;
  // Every fourth pixel is fully clear; the rest are opaque, with distinct colours that fit in 24
  // bits.
  for (int i = 0; i < 9 * 7; ++i) px.push_back(i % 4 == 0 ? 0 : 0xFF000000u | (i * 0x030507u));
  const int picture = Picture(9, 7, px);
  for (bool transparent : {false, true}) {
    std::vector<Color> shown[2];
    for (int bilinear = 0; bilinear < 2; ++bilinear) {
      ClearDrawTarget();
      // Only the sampling setting changes between the two passes, so any pixel difference comes
      // from bilinear sampling.
      SetBilinear(bilinear == 1);
      DrawPicture(3, 4, picture, transparent);
      DrawText(20, 20, "Aa", PackColor(250, 200, 100), PackColor(0, 0, 90));
      SetBilinear(false);
      shown[bilinear] = ScreenCopy();
    }
    EXPECT_EQ(shown[0], shown[1]) << "transparent " << transparent;
  }
}

// The headless present hands the frame over without copying it, yet the
// screen still holds the frame shown until it is cleared: drawing on over
// it, or reading it, finds it there, and the frame shown stays as shown.
TEST_F(GraphicsTest, AfterAPresentTheScreenStillHoldsTheFrameShown) {
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    ClearDrawTarget();
    DrawBox(0, 0, 640, 480, PackColor(10 * frame, 20, 30), true);
    DrawBox(100, 100, 110, 110, PackColor(200, 0, 0), true);
    const std::vector<Color> drawn = ScreenCopy();
    // After the present, LastPresentedFrame must equal the frame drawn before the call.
    FlipScreen();
    EXPECT_EQ(LastPresentedFrame(), drawn);
    if (frame == 2) {  // read first, or drawn over first
      EXPECT_EQ(ScreenCopy(), drawn);
    }
    // Drawing after a present builds on the presented frame. The screen must show it plus the
    // green corner, while the presented frame keeps its old pixels.
    DrawBox(0, 0, 5, 5, PackColor(0, 255, 0), true);
    std::vector<Color> want = drawn;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) want[static_cast<size_t>(y) * 640 + x] = PackColor(0, 255, 0);
    }
    EXPECT_EQ(ScreenCopy(), want);
    EXPECT_EQ(LastPresentedFrame(), drawn);
    FlipScreen();
    // The next present shows the frame with the green corner.
    EXPECT_EQ(LastPresentedFrame(), want);
  }
  // A present and a clear: black, whatever came before.
  FlipScreen();
  ClearDrawTarget();
  DrawBox(0, 0, 1, 1, PackColor(1, 2, 3), true);
  // After the clear, pixel (1, 0) is black and only the 1 x 1 box at (0, 0) is coloured.
  EXPECT_EQ(ScreenPixels()[1], PackColor(0, 0, 0));
  EXPECT_EQ(ScreenPixels()[0], PackColor(1, 2, 3));
}

}  // namespace
}  // namespace platform
