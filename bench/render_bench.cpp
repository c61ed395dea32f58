// Renderer speed: one busy frame is four full-width 640x400 scenery layers
// with transparent areas, then 1,000 turned and scaled 64x64 sprites, half
// alpha-blended and half additive. Prints the median milliseconds per frame
// (the whole frame budget is 17 ms; the renderer should stay under 4) with 4
// drawing threads and with 1, each against the bulk memory floor of the
// same frame measured in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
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

// The pixels the frame's draws write, as far as they show: each layer's
// pixels with alpha in view, and each sprite's with alpha times its scale
// squared (a turn keeps the area).
int64_t CountShownPixels(int handle) {
  int w = 0, h = 0;
  platform::GetPictureSize(handle, &w, &h);
  int64_t shown = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) shown += (platform::GetPicturePixel(handle, x, y) >> 24) != 0;
  }
  return shown;
}

// One frame of the scene, finished (reading the screen waits for its bands);
// adds the pixels its draws write to *written.
void DrawScene(int frame, const int* layers, const int* sprites, const int64_t* layerPixels,
               const int64_t* spritePixels, double* written) {
  constexpr int kSprites = 1000;
  constexpr double kMinScale = 0.5, kMaxScale = 1.5;
  platform::ClearDrawTarget();
  *written += 640.0 * 480;
  platform::SetBlend(platform::Blend::None, 255);
  for (int i = 0; i < 4; ++i) {
    platform::DrawPicture(-(frame * (i + 1)) % 8, 40, layers[i], true);
    *written += static_cast<double>(layerPixels[i]);
  }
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
    *written += static_cast<double>(spritePixels[i % 8]) * scale * scale;
  }
  platform::SetBlend(platform::Blend::None, 255);
  platform::ScreenPixels();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The bulk memory floor of a frame that writes `pixels` pixels: one memset
// of the screen and one memcpy of the rest, between buffers far larger than
// the caches hold.
double FloorMs(double pixels, std::vector<platform::Color>* from, std::vector<platform::Color>* to,
               std::vector<platform::Color>* screen) {
  const size_t count = static_cast<size_t>(pixels) - screen->size();
  if (from->size() < count) {
    from->assign(count, 0x01020304u);
    to->assign(count, 0);
  }
  const auto start = std::chrono::steady_clock::now();
  std::memset(screen->data(), 0, screen->size() * sizeof(platform::Color));
  std::memcpy(to->data(), from->data(), count * sizeof(platform::Color));
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // Keep the copies from being left out.
  if ((*to)[count / 2] != (*from)[count / 2] || (*screen)[7] != 0) std::printf("floor copy failed\n");
  return ms;
}

}  // namespace

// Usage: bench_render_bench [frames] [drawing threads ...]
// (default 200 frames, with 4 drawing threads and then 1)
int main(int argc, char** argv) {
  platform::HeadlessConfig config;
  platform::UseHeadless(config);
  if (!platform::StartPlatform() || !platform::SetScreenMode(640, 480)) {
    std::fprintf(stderr, "render_bench: the platform did not start\n");
    return 1;
  }
  int sprites[8];
  int64_t spritePixels[8];
  for (int i = 0; i < 8; ++i) {
    sprites[i] = MakeSprite(i);
    spritePixels[i] = CountShownPixels(sprites[i]);
  }
  int layers[4];
  int64_t layerPixels[4];
  for (int i = 0; i < 4; ++i) {
    layers[i] = MakeLayer(i);
    layerPixels[i] = CountShownPixels(layers[i]);
  }

  const int kFrames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::vector<int> threadCounts;
  for (int i = 2; i < argc; ++i) threadCounts.push_back(std::max(1, std::atoi(argv[i])));
  if (threadCounts.empty()) threadCounts = {4, 1};
  std::printf("render_bench: %d frames of 4 layers 640x400 + 1000 sprites 64x64 (scale 0.50-1.50, turned,\n"
              "  half alpha 160, half additive 255)\n",
              kFrames);
  std::vector<platform::Color> from, to, screen(640 * 480);
  for (int threads : threadCounts) {
    platform::gfx::SetDrawThreads(threads);
    g_seed = 12345;
    std::vector<double> ms, floorMs;
    double written = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      double frameWritten = 0;
      const auto start = std::chrono::steady_clock::now();
      DrawScene(frame, layers, sprites, layerPixels, spritePixels, &frameWritten);
      const auto end = std::chrono::steady_clock::now();
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      floorMs.push_back(FloorMs(frameWritten, &from, &to, &screen));
      written += frameWritten;
    }
    // A hash of the last frame: a change meant to move no pixel must leave
    // it as it was (for the same frame count), whatever the threads.
    uint64_t hash = 1469598103934665603ull;
    const platform::Color* px = platform::ScreenPixels();
    for (int i = 0; i < platform::ScreenWidth() * platform::ScreenHeight(); ++i) {
      hash = (hash ^ px[i]) * 1099511628211ull;
    }
    const double median = Median(ms), floor = Median(floorMs);
    std::sort(ms.begin(), ms.end());
    std::printf("  %d drawing threads: median %.3f ms per frame (fastest %.3f, slowest %.3f); goal under 4 ms\n",
                platform::gfx::DrawThreads(), median, ms.front(), ms.back());
    std::printf("    bulk memory floor (memset of the screen, memcpy of the other %.2f M pixels written):\n"
                "    median %.3f ms; the frame takes %.2fx the floor (goal within 2.5x with 4 threads)\n",
                written / kFrames / 1e6 - 640 * 480 / 1e6, floor, median / floor);
    std::printf("    hash of the last frame: %016llx\n", static_cast<unsigned long long>(hash));
  }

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
    platform::ScreenPixels();
    const auto end = std::chrono::steady_clock::now();
    stretchMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(stretchMs.begin(), stretchMs.end());
  std::printf("render_bench: bilinear stretch of the 640x480 frame to 1024x768: median %.3f ms\n",
              stretchMs[stretchMs.size() / 2]);
  platform::StopPlatform();
  return 0;
}
