// The renderer against its rules worked out the slow way: every target pixel
// of a picture draw mapped back into the picture on its own, then mixed by
// the blend formulas one channel at a time. The renderer gets there by spans,
// repeated rows, bounding boxes and four- or eight-pixel kernels; whatever it
// does, every pixel must come out as the rules say, with every kernel width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/draw_random.h"

namespace platform {
namespace {

using test_support::g_seed;
using test_support::Random;
using test_support::RandomIn;
using test_support::RandomUnit;

// round(x / 255); 255 is odd, so no x lies halfway.
uint32_t Round255(uint32_t x) { return (x + 127) / 255; }

// ---- the rules ------------------------------------------------------------------

struct DrawState {
  Blend blend = Blend::None;
  int param = 255;
  int brightR = 255, brightG = 255, brightB = 255;
  bool transparent = true;
};

// One picture pixel onto one target pixel: brightness first, then the blend,
// channel by channel; the target's alpha gathers coverage as if the picture
// pixel were opaque.
Color Mix(Color dst, Color src, const DrawState& st) {
  const uint32_t a = st.transparent ? src >> 24 : 255;
  if (st.transparent && a == 0) return dst;
  const uint32_t p = static_cast<uint32_t>(std::clamp(st.param, 0, 255));
  if (st.blend != Blend::None && p == 0) return dst;
  const uint32_t w = st.blend == Blend::None ? a : Round255(a * p);
  const uint32_t factors[4] = {static_cast<uint32_t>(st.brightB), static_cast<uint32_t>(st.brightG),
                               static_cast<uint32_t>(st.brightR), 255};
  Color out = 0;
  for (int ch = 0; ch < 4; ++ch) {
    const int shift = 8 * ch;
    const uint32_t d = (dst >> shift) & 255;
    const uint32_t s = ch == 3 ? 255 : Round255(((src >> shift) & 255) * factors[ch]);
    const uint32_t mixed =
        st.blend == Blend::Add ? std::min<uint32_t>(255, d + Round255(s * w)) : Round255(d * (255 - w) + s * w);
    out |= mixed << shift;
  }
  return out;
}

// Picture points are 32.32 fixed point holding 16 bits of fraction.
constexpr int64_t kGrain = int64_t{1} << 16;
int64_t Fixed(double v) { return static_cast<int64_t>(std::llround(v * 65536.0)) * kGrain; }

struct Pic {
  int w = 0, h = 0;
  std::vector<Color> px;
  Color At(int64_t u, int64_t v) const { return px[static_cast<size_t>(v >> 32) * w + static_cast<size_t>(u >> 32)]; }
};

struct Target {
  int w = 0, h = 0;
  std::vector<Color> px;
  int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
};

// Every pixel of [x1, x2) x [y1, y2) (cut to the clip) whose point
// (u0 + i * dux + r * duy, v0 + i * dvx + r * dvy), i and r counted from
// (ox, oy), lies inside the picture takes that picture pixel.
void MapPixels(Target& t, const Pic& pic, const DrawState& st, int x1, int y1, int x2, int y2, int ox, int oy,
               int64_t u0, int64_t v0, int64_t dux, int64_t duy, int64_t dvx, int64_t dvy) {
  x1 = std::max({x1, t.clipX1, 0});
  y1 = std::max({y1, t.clipY1, 0});
  x2 = std::min({x2, t.clipX2, t.w});
  y2 = std::min({y2, t.clipY2, t.h});
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      const int64_t u = u0 + (x - ox) * dux + (y - oy) * duy;
      const int64_t v = v0 + (x - ox) * dvx + (y - oy) * dvy;
      if (u < 0 || v < 0 || u >= (int64_t{pic.w} << 32) || v >= (int64_t{pic.h} << 32)) continue;
      Color& d = t.px[static_cast<size_t>(y) * t.w + x];
      d = Mix(d, pic.At(u, v), st);
    }
  }
}

int64_t MirroredPoint(int64_t u, int size) { return (int64_t{size} << 32) - kGrain - u; }

// A plain draw: target pixel (x + i, y + r) takes picture pixel (i, r).
void RulePlain(Target& t, const Pic& pic, const DrawState& st, int x, int y) {
  MapPixels(t, pic, st, x, y, x + pic.w, y + pic.h, x, y, 0, 0, int64_t{1} << 32, 0, 0, int64_t{1} << 32);
}

// A stretched draw: column i of the rectangle samples (i + 1/2) * w / width
// (a whole number of grains, halved down); reversed corners mirror.
void RuleStretched(Target& t, const Pic& pic, const DrawState& st, int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
  int64_t dux = ((int64_t{pic.w} << 16) / (right - left)) * kGrain;
  int64_t dvy = ((int64_t{pic.h} << 16) / (bottom - top)) * kGrain;
  int64_t u0 = dux / 2 / kGrain * kGrain, v0 = dvy / 2 / kGrain * kGrain;
  if (x2 < x1) {
    u0 = MirroredPoint(u0, pic.w);
    dux = -dux;
  }
  if (y2 < y1) {
    v0 = MirroredPoint(v0, pic.h);
    dvy = -dvy;
  }
  MapPixels(t, pic, st, left, top, right, bottom, left, top, u0, v0, dux, 0, 0, dvy);
}

// A turned draw: the centre of the first pixel of the bounding rectangle
// (its own corner, wherever the clip cuts it) mapped back through the turn
// and the scale, then one step per pixel.
void RuleRotated(Target& t, const Pic& pic, const DrawState& st, double cx, double cy, double scale,
                 double radians, bool mirror) {
  const double cosA = std::cos(radians), sinA = std::sin(radians), s = std::fabs(scale);
  const double halfW = pic.w * s / 2, halfH = pic.h * s / 2;
  const double ex = std::fabs(cosA) * halfW + std::fabs(sinA) * halfH + 1;
  const double ey = std::fabs(sinA) * halfW + std::fabs(cosA) * halfH + 1;
  const int x1 = static_cast<int>(std::floor(cx - ex)), y1 = static_cast<int>(std::floor(cy - ey));
  const int x2 = static_cast<int>(std::ceil(cx + ex)), y2 = static_cast<int>(std::ceil(cy + ey));
  const double fux = cosA / scale, fuy = sinA / scale, fvx = -sinA / scale, fvy = cosA / scale;
  const double X = x1 + 0.5 - cx, Y = y1 + 0.5 - cy;
  int64_t u0 = Fixed(X * fux + Y * fuy + pic.w / 2.0);
  const int64_t v0 = Fixed(X * fvx + Y * fvy + pic.h / 2.0);
  int64_t dux = Fixed(fux), duy = Fixed(fuy);
  if (mirror) {
    u0 = MirroredPoint(u0, pic.w);
    dux = -dux;
    duy = -duy;
  }
  MapPixels(t, pic, st, x1, y1, x2, y2, x1, y1, u0, v0, dux, duy, Fixed(fvx), Fixed(fvy));
}

// ---- the scenes -------------------------------------------------------------------

class GraphicsRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseHeadless(HeadlessConfig{});
    ASSERT_TRUE(StartPlatform());
    ASSERT_TRUE(SetScreenMode(640, 480));
  }
  void TearDown() override {
    gfx::SetKernelLevel(gfx::BestKernelLevel());
    StopPlatform();
  }
};

// A picture of opaque, transparent and partly transparent runs inside a
// margin of transparent pixels (so the bounding box of what shows is smaller
// than the picture), cut out of a wider parent so its rows are not packed.
// A keyed picture has only opaque and transparent pixels, in runs.
Pic RandomPicture(int w, int h, int* handle, bool keyed = false) {
  Pic pic;
  pic.w = w;
  pic.h = h;
  const int marginX = RandomIn(0, w / 4), marginY = RandomIn(0, h / 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t kind = keyed ? ((x / 5 + y) % 3 == 0 ? 0 : 1) : Random() % 4;
      uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : Random() % 256;
      if (x < marginX || y < marginY) alpha = 0;
      pic.px.push_back((alpha << 24) | (Random() & 0xFFFFFF));
    }
  }
  const int parentW = w + 5;
  std::vector<Color> parent(static_cast<size_t>(parentW) * (h + 2), 0xFF123456u);
  for (int y = 0; y < h; ++y) {
    std::copy_n(pic.px.begin() + static_cast<ptrdiff_t>(y) * w, w,
                parent.begin() + static_cast<ptrdiff_t>(y + 1) * parentW + 3);
  }
  const int whole = CreatePictureFromPixels(parentW, h + 2, parent.data());
  *handle = CutPicture(whole, 3, 1, w, h);
  DeletePicture(whole);
  return pic;
}

std::string Describe(const std::string& draw, const DrawState& st, int level) {
  std::ostringstream out;
  out << draw << " blend " << static_cast<int>(st.blend) << " param " << st.param << " brightness " << st.brightR
      << "," << st.brightG << "," << st.brightB << " transparent " << st.transparent << " kernel level " << level;
  return out.str();
}

// A drawable picture of w x h random pixels of every alpha, as a layer
// would hold them, made the draw target; `t` gets the same pixels (as the
// target keeps them) for the rules to work on.
int StartRandomTarget(int w, int h, Target* t) {
  t->w = w;
  t->h = h;
  for (int i = 0; i < w * h; ++i) t->px.push_back(Random());
  const int start = CreatePictureFromPixels(w, h, t->px.data());
  const int target = CreateDrawablePicture(w, h);
  SetDrawTarget(target);
  SetBlend(Blend::None, 255);
  SetBrightness(255, 255, 255);
  DrawPicture(0, 0, start, true);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) t->px[static_cast<size_t>(y) * w + x] = GetPicturePixel(target, x, y);
  }
  return target;
}

// Every pixel of the target as the rules left `t`, after draw n.
void ExpectTargetAsRules(int target, const Target& t, int n, const std::string& what) {
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) {
      const Color got = GetPicturePixel(target, x, y), want = t.px[static_cast<size_t>(y) * t.w + x];
      ASSERT_EQ(got, want) << "pixel " << x << "," << y << " after draw " << n << ": " << what;
    }
  }
}

// Every third draw clips to a random rectangle (its left and top edge up to
// maxX1, maxY1, perhaps off the target), the others to the whole target.
void RandomClip(Target* t, int maxX1, int maxY1) {
  t->clipX1 = t->clipY1 = 0;
  t->clipX2 = t->w;
  t->clipY2 = t->h;
  ResetClipRect();
  if (Random() % 3 == 0) {
    t->clipX1 = RandomIn(-5, maxX1);
    t->clipY1 = RandomIn(-5, maxY1);
    t->clipX2 = RandomIn(t->clipX1, t->w + 5);
    t->clipY2 = RandomIn(t->clipY1, t->h + 5);
    SetClipRect(t->clipX1, t->clipY1, t->clipX2, t->clipY2);
  }
}

// Random draws of every kind of mapped picture draw, each checked pixel for
// pixel against the rules on the spot. Half the turned draws are unturned
// and enlarged, so many rows repeat the same picture row.
TEST_F(GraphicsRulesTest, EveryPictureDrawPutsThePixelsItsRulesGive) {
  constexpr int kW = 90, kH = 70;
  for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
    gfx::SetKernelLevel(level);
    g_seed = 20240 + static_cast<uint32_t>(level);
    // The target starts with pixels of every alpha, as a layer would: a
    // transparent draw onto an empty drawable picture leaves each pixel's
    // alpha as its coverage.
    Target t;
    const int target = StartRandomTarget(kW, kH, &t);
    std::vector<Pic> pics(4);
    int handles[4];
    pics[0] = RandomPicture(11, 7, &handles[0]);
    pics[1] = RandomPicture(32, 32, &handles[1]);
    pics[2] = RandomPicture(1, 5, &handles[2]);
    pics[3] = RandomPicture(29, 24, &handles[3], true);
    for (int n = 0; n < 900; ++n) {
      DrawState st;
      const Blend blends[3] = {Blend::None, Blend::Alpha, Blend::Add};
      st.blend = blends[Random() % 3];
      const uint32_t paramKind = Random() % 4;
      st.param = paramKind == 0 ? 255 : paramKind == 1 ? RandomIn(-10, 0) : RandomIn(1, 254);
      if (Random() % 3 == 0) {
        st.brightR = RandomIn(0, 255);
        st.brightG = RandomIn(0, 255);
        st.brightB = RandomIn(0, 255);
      }
      st.transparent = Random() % 4 != 0;
      RandomClip(&t, 40, 30);
      SetBlend(st.blend, st.param);
      SetBrightness(st.brightR, st.brightG, st.brightB);
      const int which = static_cast<int>(Random() % 4);
      const Pic& pic = pics[which];
      const int handle = handles[which];
      std::ostringstream draw;
      switch (Random() % 4) {
        case 0: {
          const int x = RandomIn(-40, kW), y = RandomIn(-40, kH);
          draw << "plain at " << x << "," << y;
          DrawPicture(x, y, handle, st.transparent);
          RulePlain(t, pic, st, x, y);
          break;
        }
        case 1: {
          const int x1 = RandomIn(-30, kW + 10), y1 = RandomIn(-30, kH + 10);
          int x2 = RandomIn(-30, kW + 10), y2 = RandomIn(-30, kH + 10);
          if (x2 == x1) ++x2;
          if (y2 == y1) ++y2;
          draw << "stretched " << x1 << "," << y1 << " to " << x2 << "," << y2;
          DrawPictureStretched(x1, y1, x2, y2, handle, st.transparent);
          RuleStretched(t, pic, st, x1, y1, x2, y2);
          break;
        }
        default: {
          const uint32_t kind = Random() % 5;
          // Unturned (enlarged up to 40 times or shrunk), a quarter turn, or any turn.
          double scale = kind == 0   ? (Random() % 2 ? RandomIn(1, 40) : 1.0 + RandomUnit() * 39)
                         : kind == 1 ? 0.2 + RandomUnit() * 3
                                     : (Random() % 2 ? 1 : -1) * (0.3 + RandomUnit() * 4);
          const double radians = kind <= 1 || kind == 4 ? 0.0
                                 : kind == 2            ? 1.5707963267948966 * RandomIn(1, 3)
                                                        : RandomUnit() * 7;
          double cx = RandomIn(-20, kW + 20) + RandomUnit(), cy = RandomIn(-20, kH + 20) + RandomUnit();
          if (kind == 4) {
            // Sixteen bits of fraction: centres half a step off a pixel
            // corner, at a power-of-two scale, map pixel centres exactly
            // halfway between two steps right beside a picture column or
            // row edge, where the rounding decides which pixel is taken.
            scale = 1 << RandomIn(0, 5);
            const double offset = scale / 131072.0;
            cx = RandomIn(-20, kW + 20) + 0.5 + (Random() % 2 ? offset : -offset);
            cy = RandomIn(-20, kH + 20) + 0.5 + (Random() % 2 ? offset : -offset);
          }
          const bool mirror = Random() % 2 == 0;
          draw << "turned at " << cx << "," << cy << " scale " << scale << " angle " << radians << " mirror "
               << mirror;
          DrawPictureRotated(cx, cy, scale, radians, handle, st.transparent, mirror);
          RuleRotated(t, pic, st, cx, cy, scale, radians, mirror);
          break;
        }
      }
      draw << " of picture " << which << " clip " << t.clipX1 << "," << t.clipY1 << "-" << t.clipX2 << ","
           << t.clipY2;
      ASSERT_NO_FATAL_FAILURE(ExpectTargetAsRules(target, t, n, Describe(draw.str(), st, level)));
    }
    SetDrawTarget(kScreen);
    DeleteAllPictures();
  }
}

// A round glow as the shock rings and blasts use: transparent corners
// outside a circle, and for a ring a transparent hole inside it too, with
// some black pixels (opaque, yet adding nothing) and partly transparent
// ones; a few whole rows (top and bottom) hold nothing at all.
Pic RoundPicture(int w, int h, double hole, int* handle) {
  Pic pic;
  pic.w = w;
  pic.h = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / (h - 2) - 0.5 - 1.0 / (h - 2);
      const double d2 = dx * dx + dy * dy;
      uint32_t alpha = Random() % 3 == 0 ? Random() % 256 : 255;
      if (d2 > 0.25 || d2 < hole * hole || y == 0 || y == h - 1) alpha = 0;
      const Color rgb = Random() % 7 == 0 ? 0 : (Random() & 0xFFFFFF);
      pic.px.push_back((alpha << 24) | rgb);
    }
  }
  *handle = CreatePictureFromPixels(w, h, pic.px.data());
  return pic;
}

// Additive draws of round pictures enlarged (so their rows repeat and each
// row's additions are worked out once): whole rows, the corners and a ring's
// hole add nothing, and every pixel must come out as the rules give,
// whatever the scale, mirroring, clip, strength and brightness, including
// strengths and brightness at which nothing adds.
TEST_F(GraphicsRulesTest, AnEnlargedAdditiveRoundPicturePutsThePixelsItsRulesGive) {
  constexpr int kW = 120, kH = 90;
  for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
    gfx::SetKernelLevel(level);
    g_seed = 4242 + static_cast<uint32_t>(level);
    Target t;
    const int target = StartRandomTarget(kW, kH, &t);
    std::vector<Pic> pics(3);
    int handles[3];
    pics[0] = RoundPicture(32, 32, 0.0, &handles[0]);
    pics[1] = RoundPicture(32, 32, 0.35, &handles[1]);
    pics[2] = RoundPicture(17, 12, 0.2, &handles[2]);
    for (int n = 0; n < 400; ++n) {
      DrawState st;
      st.blend = Blend::Add;
      const uint32_t paramKind = Random() % 5;
      st.param = paramKind == 0 ? 255 : paramKind == 1 ? RandomIn(-3, 0) : RandomIn(1, 254);
      const uint32_t brightKind = Random() % 4;
      if (brightKind != 0) {
        st.brightR = brightKind == 1 ? 0 : RandomIn(0, 255);
        st.brightG = brightKind == 1 ? 0 : RandomIn(0, 255);
        st.brightB = brightKind == 1 ? 0 : RandomIn(0, 255);
      }
      st.transparent = Random() % 6 != 0;
      RandomClip(&t, 60, 40);
      SetBlend(st.blend, st.param);
      SetBrightness(st.brightR, st.brightG, st.brightB);
      const int which = static_cast<int>(Random() % 3);
      std::ostringstream draw;
      if (Random() % 3 == 0) {
        const int x1 = RandomIn(-40, kW), y1 = RandomIn(-40, kH);
        const int x2 = x1 + (Random() % 2 ? 1 : -1) * RandomIn(20, 140);
        const int y2 = y1 + (Random() % 2 ? 1 : -1) * RandomIn(20, 120);
        draw << "stretched " << x1 << "," << y1 << " to " << x2 << "," << y2;
        DrawPictureStretched(x1, y1, x2, y2, handles[which], st.transparent);
        RuleStretched(t, pics[which], st, x1, y1, x2, y2);
      } else {
        const double scale = 1.0 + RandomUnit() * 5;
        const double cx = RandomIn(-30, kW + 30) + RandomUnit(), cy = RandomIn(-30, kH + 30) + RandomUnit();
        const bool mirror = Random() % 2 == 0;
        draw << "enlarged at " << cx << "," << cy << " scale " << scale << " mirror " << mirror;
        DrawPictureRotated(cx, cy, scale, 0.0, handles[which], st.transparent, mirror);
        RuleRotated(t, pics[which], st, cx, cy, scale, 0.0, mirror);
      }
      draw << " of picture " << which << " clip " << t.clipX1 << "," << t.clipY1 << "-" << t.clipX2 << ","
           << t.clipY2;
      ASSERT_NO_FATAL_FAILURE(ExpectTargetAsRules(target, t, n, Describe(draw.str(), st, level)));
    }
    SetDrawTarget(kScreen);
    DeleteAllPictures();
  }
}

// A hit sprite's flash: the sprite drawn, then drawn once more added at the
// flash strength. However the renderer does it (in one pass where it can),
// every pixel must come out as the two draws' rules give one after the
// other, for every first blend, flash strength, brightness, size and turn.
TEST_F(GraphicsRulesTest, AFlashedDrawPutsThePixelsOfItsTwoDraws) {
  constexpr int kW = 80, kH = 64;
  for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
    gfx::SetKernelLevel(level);
    g_seed = 777 + static_cast<uint32_t>(level);
    Target t;
    const int target = StartRandomTarget(kW, kH, &t);
    t.clipX1 = t.clipY1 = 0;
    t.clipX2 = kW;
    t.clipY2 = kH;
    std::vector<Pic> pics(3);
    int handles[3];
    pics[0] = RandomPicture(24, 24, &handles[0], true);
    pics[1] = RandomPicture(19, 13, &handles[1]);
    pics[2] = RandomPicture(48, 40, &handles[2], true);
    for (int n = 0; n < 600; ++n) {
      DrawState st;
      // Mostly the sprites' own blend none, sometimes another first blend.
      const uint32_t blendKind = Random() % 6;
      st.blend = blendKind < 4 ? Blend::None : blendKind == 4 ? Blend::Alpha : Blend::Add;
      st.param = Random() % 2 ? 255 : RandomIn(0, 254);
      if (Random() % 2 == 0) {
        const int b = RandomIn(0, 255);
        st.brightR = st.brightG = st.brightB = b;
      }
      st.transparent = Random() % 5 != 0;
      const uint32_t flashKind = Random() % 6;
      const int flash = flashKind == 0 ? 255 : flashKind == 1 ? RandomIn(256, 400) : flashKind == 2 ? RandomIn(-5, 0)
                                                                                                    : RandomIn(1, 254);
      DrawState second = st;
      second.blend = Blend::Add;
      second.param = flash;
      const uint32_t kind = Random() % 4;
      // Unturned at full size (the common sprite), shrunk, enlarged (rows
      // repeat), or turned and scaled.
      const double scale = kind == 0   ? 1.0
                           : kind == 1 ? 0.4 + RandomUnit() * 0.6
                           : kind == 2 ? 1.0 + RandomUnit() * 6
                                       : 0.5 + RandomUnit() * 2;
      const double radians = kind == 3 ? RandomUnit() * 7 : 0.0;
      const bool mirror = Random() % 2 == 0;
      const double cx = RandomIn(-20, kW + 20) + (kind == 0 ? 0.0 : RandomUnit());
      const double cy = RandomIn(-20, kH + 20) + (kind == 0 ? 0.0 : RandomUnit());
      const int which = static_cast<int>(Random() % 3);
      SetBlend(st.blend, st.param);
      SetBrightness(st.brightR, st.brightG, st.brightB);
      DrawPictureRotatedFlashed(cx, cy, scale, radians, handles[which], st.transparent, mirror, flash);
      RuleRotated(t, pics[which], st, cx, cy, scale, radians, mirror);
      RuleRotated(t, pics[which], second, cx, cy, scale, radians, mirror);
      std::ostringstream draw;
      draw << "flashed " << flash << " at " << cx << "," << cy << " scale " << scale << " angle " << radians
           << " mirror " << mirror << " of picture " << which;
      ASSERT_NO_FATAL_FAILURE(ExpectTargetAsRules(target, t, n, Describe(draw.str(), st, level)));
    }
    SetDrawTarget(kScreen);
    DeleteAllPictures();
  }
}

// Every pixel of a w x h drawable picture, row by row.
std::vector<Color> ReadPicture(int handle, int w, int h) {
  std::vector<Color> px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) px.push_back(GetPicturePixel(handle, x, y));
  }
  return px;
}

// Any draw cut by a clip rectangle puts exactly the pixels of the whole draw
// that lie inside the rectangle and leaves every other pixel alone; drawn
// band after band, each band clipped to its rows, it puts exactly the whole
// draw. Turned sprites cut by the top or left edge are where this can go
// wrong (their samples must step from the sprite's own corner, not the
// clip's); every kind of draw is checked.
TEST_F(GraphicsRulesTest, ADrawCutByAnyClipPutsThePixelsOfTheWholeDrawInsideIt) {
  constexpr int kW = 96, kH = 72;
  for (int level = 0; level <= gfx::BestKernelLevel(); ++level) {
    gfx::SetKernelLevel(level);
    g_seed = 9100 + static_cast<uint32_t>(level);
    Target t;
    const int target = StartRandomTarget(kW, kH, &t);
    const int start = CreatePictureFromPixels(kW, kH, t.px.data());
    int handles[3];
    RandomPicture(24, 20, &handles[0], true);
    RandomPicture(31, 17, &handles[1]);
    RandomPicture(7, 40, &handles[2]);
    for (int n = 0; n < 240; ++n) {
      DrawState st;
      const Blend blends[3] = {Blend::None, Blend::Alpha, Blend::Add};
      st.blend = blends[Random() % 3];
      st.param = Random() % 2 ? 255 : RandomIn(1, 254);
      if (Random() % 3 == 0) st.brightR = st.brightG = st.brightB = RandomIn(0, 255);
      st.transparent = Random() % 4 != 0;
      const bool bilinear = Random() % 6 == 0;
      const int handle = handles[Random() % 3];
      const int kind = static_cast<int>(Random() % 9);
      const double cx = RandomIn(-30, kW + 30) + RandomUnit(), cy = RandomIn(-30, kH + 30) + RandomUnit();
      const double scale = (Random() % 2 ? 1 : -1) * (0.3 + RandomUnit() * 4);
      const double radians = Random() % 3 == 0 ? 0.0 : RandomUnit() * 7;
      const bool mirror = Random() % 2 == 0;
      int p[8];
      for (int k = 0; k < 8; ++k) p[k] = k % 2 ? RandomIn(-40, kH + 40) : RandomIn(-40, kW + 40);
      const int flash = RandomIn(1, 255);
      const Color color = Random();
      std::ostringstream what;
      what << "kind " << kind << " at " << cx << "," << cy << " scale " << scale << " angle " << radians
           << " corners " << p[0] << "," << p[1] << " " << p[2] << "," << p[3] << " bilinear " << bilinear;
      auto draw = [&] {
        SetBlend(st.blend, st.param);
        SetBrightness(st.brightR, st.brightG, st.brightB);
        SetBilinear(bilinear);
        switch (kind) {
          case 0: DrawPicture(p[0], p[1], handle, st.transparent); break;
          case 1: DrawPictureStretched(p[0], p[1], p[2], p[3], handle, st.transparent); break;
          case 2: DrawPictureRotated(cx, cy, scale, radians, handle, st.transparent, mirror); break;
          case 3:
            DrawPictureRotatedFlashed(cx, cy, scale, radians, handle, st.transparent, mirror, flash);
            break;
          case 4:
            DrawPictureCorners(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], handle, st.transparent);
            break;
          case 5: DrawBox(p[0], p[1], p[2], p[3], color, Random() % 2 == 0); break;
          case 6: DrawCircle(p[0], p[1], RandomIn(0, 50), color, Random() % 2 == 0); break;
          case 7: DrawLine(p[0], p[1], p[2], p[3], color); break;
          default: DrawText(p[0], p[1], "Clip 0123", color, ~color); break;
        }
        SetBilinear(false);
      };
      // Draws that take random figures of their own draw them the same way
      // each time.
      const uint32_t seed = g_seed;
      auto restart = [&] {
        SetBlend(Blend::None, 255);
        SetBrightness(255, 255, 255);
        ResetClipRect();
        DrawPicture(0, 0, start, false);
        g_seed = seed;
      };
      restart();
      const std::vector<Color> before = ReadPicture(target, kW, kH);
      draw();
      const std::vector<Color> whole = ReadPicture(target, kW, kH);

      restart();
      const int x1 = RandomIn(-5, kW), y1 = RandomIn(-5, kH);
      const int x2 = RandomIn(x1, kW + 5), y2 = RandomIn(y1, kH + 5);
      const uint32_t afterClip = g_seed;
      g_seed = seed;
      SetClipRect(x1, y1, x2, y2);
      draw();
      g_seed = afterClip;
      const std::vector<Color> cut = ReadPicture(target, kW, kH);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const size_t i = static_cast<size_t>(y) * kW + x;
          const bool inside = x >= x1 && x < x2 && y >= y1 && y < y2;
          ASSERT_EQ(cut[i], inside ? whole[i] : before[i])
              << "pixel " << x << "," << y << " clip " << x1 << "," << y1 << "-" << x2 << "," << y2 << " "
              << Describe(what.str(), st, level);
        }
      }

      restart();
      std::vector<int> cuts{0};
      while (cuts.back() < kH) cuts.push_back(std::min(kH, cuts.back() + RandomIn(1, 20)));
      const uint32_t afterBands = g_seed;
      for (size_t b = 0; b + 1 < cuts.size(); ++b) {
        g_seed = seed;
        SetClipRect(0, cuts[b], kW, cuts[b + 1]);
        draw();
      }
      g_seed = afterBands;
      ASSERT_EQ(ReadPicture(target, kW, kH), whole)
          << "drawn in " << cuts.size() - 1 << " bands: " << Describe(what.str(), st, level);
    }
    SetDrawTarget(kScreen);
    DeleteAllPictures();
  }
}

// The flashed draw leaves the blend and the draw record as its two draws do.
TEST(GraphicsFlashTest, AFlashedDrawLeavesTheBlendAndRecordOfItsTwoDraws) {
  HeadlessConfig config;
  config.recordDraws = true;
  UseHeadless(config);
  ASSERT_TRUE(StartPlatform());
  ASSERT_TRUE(SetScreenMode(640, 480));
  const std::vector<Color> px(16 * 16, 0xFF808080u);
  const int picture = CreatePictureFromPixels(16, 16, px.data());
  SetBlend(Blend::None, 0);
  const size_t before = CurrentDraws().size();
  DrawPictureRotatedFlashed(100, 50, 1.0, 0.0, picture, true, true, 96);
  ASSERT_EQ(CurrentDraws().size(), before + 2);
  for (size_t k = before; k < before + 2; ++k) {
    const DrawRecord& r = CurrentDraws()[k];
    EXPECT_EQ(r.op, "rotated");
    EXPECT_EQ(r.handle, picture);
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 50);
    EXPECT_TRUE(r.mirror);
  }
  // Additive at 96 afterwards: a grey pixel drawn now adds 0x80 * 96 / 255.
  ClearDrawTarget();
  DrawPicture(0, 0, picture, true);
  EXPECT_EQ(ScreenPixels()[0], 0xFF303030u);
  StopPlatform();
}

}  // namespace
}  // namespace platform
