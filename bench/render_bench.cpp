// Renderer speed: one busy frame is four full-width 640x400 scenery layers
// with transparent areas, then 1,000 turned and scaled 64x64 sprites, half
// alpha-blended and half additive. Prints the median milliseconds per frame
// (the whole frame budget is 17 ms; the renderer should stay under 4).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"

namespace {

uint32_t g_seed = 12345;
uint32_t NextRandom() {
  g_seed = g_seed * 214013u + 2531011u;
  return (g_seed >> 16) & 0x7FFF;
}
double RandomUnit() { return NextRandom() / 32768.0; }

// A round glowing sprite: opaque core, soft rim, transparent corners.
int MakeSprite(int variant) {
  constexpr int kSize = 64;
  std::vector<platform::Color> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
      const int alpha = std::clamp(static_cast<int>((30 - d) * 64), 0, 255);
      const int r = (x * 4 + variant * 40) & 255, g = (y * 4) & 255, b = (variant * 90 + 60) & 255;
      px[y * kSize + x] = alpha == 0 ? platform::kTransparentKey
                                     : (static_cast<platform::Color>(alpha) << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return platform::CreatePictureFromPixels(kSize, kSize, px.data());
}

// A scenery layer: rolling ground from a varying height down, floating
// blocks above it, sky transparent.
int MakeLayer(int index) {
  constexpr int kW = 640, kH = 400;
  std::vector<platform::Color> px(kW * kH, platform::kTransparentKey);
  for (int x = 0; x < kW; ++x) {
    const int ground = 200 + index * 30 + static_cast<int>(40 * std::sin(x / (30.0 + index * 7)));
    for (int y = std::max(ground, 0); y < kH; ++y) {
      px[y * kW + x] = platform::PackColor(40 + index * 30, 80 + (y & 31), 60 + (x & 63));
    }
  }
  for (int block = 0; block < 12; ++block) {
    const int bx = (block * 97 + index * 41) % 600, by = (block * 53 + index * 29) % 150;
    for (int y = by; y < by + 32; ++y) {
      for (int x = bx; x < bx + 32; ++x) px[y * kW + x] = platform::PackColor(120, 100 + index * 20, 90);
    }
  }
  return platform::CreatePictureFromPixels(kW, kH, px.data());
}

}  // namespace

// Usage: bench_render_bench [frames]   (default 200)
int main(int argc, char** argv) {
  platform::HeadlessConfig config;
  platform::UseHeadless(config);
  if (!platform::StartPlatform() || !platform::SetScreenMode(640, 480)) {
    std::fprintf(stderr, "render_bench: the platform did not start\n");
    return 1;
  }
  int sprites[8];
  for (int i = 0; i < 8; ++i) sprites[i] = MakeSprite(i);
  int layers[4];
  for (int i = 0; i < 4; ++i) layers[i] = MakeLayer(i);

  const int kFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  constexpr int kSprites = 1000;
  constexpr double kMinScale = 0.5, kMaxScale = 1.5;
  std::vector<double> ms;
  ms.reserve(kFrames);
  for (int frame = 0; frame < kFrames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    platform::ClearDrawTarget();
    platform::SetBlend(platform::Blend::None, 255);
    for (int i = 0; i < 4; ++i) platform::DrawPicture(-(frame * (i + 1)) % 8, 40, layers[i], true);
    for (int i = 0; i < kSprites; ++i) {
      const double x = RandomUnit() * 700 - 30, y = RandomUnit() * 500 - 10;
      const double scale = kMinScale + RandomUnit() * (kMaxScale - kMinScale);
      const double angle = RandomUnit() * 6.283185307179586;
      if (i % 2 == 0) {
        platform::SetBlend(platform::Blend::Alpha, 160);
      } else {
        platform::SetBlend(platform::Blend::Add, 255);
      }
      platform::DrawPictureRotated(x, y, scale, angle, sprites[i % 8], true, i % 3 == 0);
    }
    platform::SetBlend(platform::Blend::None, 255);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  // A hash of the last frame: a change meant to move no pixel must leave it
  // as it was (for the same frame count).
  uint64_t hash = 1469598103934665603ull;
  const platform::Color* screen = platform::ScreenPixels();
  for (int i = 0; i < platform::ScreenWidth() * platform::ScreenHeight(); ++i) {
    hash = (hash ^ screen[i]) * 1099511628211ull;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("render_bench: %d frames of 4 layers 640x400 + %d sprites 64x64 (scale %.2f-%.2f, turned,\n"
              "  half alpha 160, half additive 255)\n",
              kFrames, kSprites, kMinScale, kMaxScale);
  std::printf("  median %.3f ms per frame (fastest %.3f, slowest %.3f); goal under 4 ms\n", ms[ms.size() / 2],
              ms.front(), ms.back());
  std::printf("  hash of the last frame: %016llx\n", static_cast<unsigned long long>(hash));

  // The present of the large screen mode: the 640x480 frame picture
  // stretched to 1024x768 with bilinear sampling, once per frame.
  if (!platform::SetScreenMode(1024, 768)) return 1;
  const int frame = platform::CreateDrawablePicture(640, 480);
  platform::SetDrawTarget(frame);
  for (int i = 0; i < 4; ++i) platform::DrawPicture(0, 40, layers[i], true);
  platform::SetDrawTarget(platform::kScreen);
  std::vector<double> stretchMs;
  for (int i = 0; i < 100; ++i) {
    const auto start = std::chrono::steady_clock::now();
    platform::SetBilinear(true);
    platform::DrawPictureStretched(0, 0, 1024, 768, frame, false);
    platform::SetBilinear(false);
    const auto end = std::chrono::steady_clock::now();
    stretchMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(stretchMs.begin(), stretchMs.end());
  std::printf("render_bench: bilinear stretch of the 640x480 frame to 1024x768: median %.3f ms\n",
              stretchMs[stretchMs.size() / 2]);
  platform::StopPlatform();
  return 0;
}
