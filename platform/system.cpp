// Start and stop, the window, the frame flip, time, random numbers, and the
// headless stand-ins tests run the game on.
//
// The window only shows finished frames: the renderer draws the back buffer on
// the CPU (graphics.cpp) and FlipScreen uploads it to one streaming texture
// that SDL scales into the window. Headless mode opens nothing of SDL's video
// or audio: the clock is virtual, input is scripted, and a frame limit stands
// for the player closing the window.
#include "platform/system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/internal.h"
#include "platform/sound.h"

namespace platform {

namespace {

// The frame wait sleeps until this close to its deadline, then polls: sleeps
// overshoot by a millisecond or so, polling the last stretch keeps the pace.
constexpr int64_t kWaitPollMs = 2;

// Headless GetPlatformRandom starts from the same seed on every run.
constexpr uint32_t kHeadlessRandomSeed = 12345u;

struct SystemState {
  // Chosen before start.
  bool windowed = true;
  bool headless = false;
  HeadlessConfig config;
  // A test program's look at each frame of a real window.
  std::function<void(int frame)> windowFrameObserver;

  bool started = false;
  bool closed = false;          // sticky once ProcessWindowMessages said false
  bool closeRequested = false;  // RequestClose (or a window close) seen
  int displayAspect = 0;
  PicturePlacement picture;
  std::string title;
  // The back buffer's size: the kit's 640x480 until the game sets its mode.
  int screenW = 640, screenH = 480;

  // Flips, frames and draw records (kept through StopPlatform so a test can
  // look at the end of a run).
  int flips = 0;
  std::vector<Color> lastFrame;
  int lastFrameW = 0, lastFrameH = 0;
  std::vector<DrawRecord> currentDraws, lastDraws;
  std::vector<std::string> failedLoads;
  // Failed loads already named on standard error (real runs only), for the
  // life of the program.
  std::set<std::string> reportedLoads;

  // Headless virtual clock, and how far the null audio device has followed it.
  int64_t virtualMs = 0;
  int64_t audioSyncedMs = 0;

  // The window (windowed mode only).
  bool sdlVideoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;

  std::mt19937 random{std::random_device{}()};
};

SystemState g_sys;

// The real clock counts from the first time anyone asks.
const std::chrono::steady_clock::time_point g_clockBase = std::chrono::steady_clock::now();

int64_t RealTimeMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               g_clockBase)
      .count();
}

// The null audio device follows the virtual clock.
void SyncHeadlessAudio() {
  if (!g_sys.headless) return;
  const int64_t elapsed = g_sys.virtualMs - g_sys.audioSyncedMs;
  g_sys.audioSyncedMs = g_sys.virtualMs;
  if (elapsed > 0) internal::AdvanceAudioMs(elapsed);
}

void DestroyTexture() {
  if (g_sys.texture) SDL_DestroyTexture(g_sys.texture);
  g_sys.texture = nullptr;
  g_sys.textureW = g_sys.textureH = 0;
}

// Makes the streaming texture match the back buffer. Nearest sampling when
// the window shows it at a whole-number scale, bilinear otherwise.
bool EnsureTexture(int w, int h, const internal::ViewRect& view) {
  if (!g_sys.renderer || w <= 0 || h <= 0) return false;
  if (!g_sys.texture || g_sys.textureW != w || g_sys.textureH != h) {
    DestroyTexture();
    g_sys.texture = SDL_CreateTexture(g_sys.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!g_sys.texture) return false;
    g_sys.textureW = w;
    g_sys.textureH = h;
    SDL_SetTextureBlendMode(g_sys.texture, SDL_BLENDMODE_NONE);
  }
  const bool wholeScale = view.w % w == 0 && view.h % h == 0 && view.w / w == view.h / h;
  SDL_SetTextureScaleMode(g_sys.texture, wholeScale ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return true;
}

// Puts the window into the chosen mode: a window of the back buffer's size,
// or the whole desktop.
void ApplyWindowMode() {
  if (!g_sys.window) return;
  const int w = std::max(ScreenWidth(), 1);
  const int h = std::max(ScreenHeight(), 1);
  if (g_sys.windowed) {
    SDL_SetWindowFullscreen(g_sys.window, 0);
    SDL_SetWindowSize(g_sys.window, w, h);
    SDL_SetWindowPosition(g_sys.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    SDL_SetWindowFullscreen(g_sys.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void CloseWindowAndVideo() {
  DestroyTexture();
  if (g_sys.renderer) SDL_DestroyRenderer(g_sys.renderer);
  g_sys.renderer = nullptr;
  if (g_sys.window) SDL_DestroyWindow(g_sys.window);
  g_sys.window = nullptr;
  if (g_sys.sdlVideoStarted) SDL_Quit();
  g_sys.sdlVideoStarted = false;
}

bool StartWindowed() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    SDL_Log("SDL could not start: %s", SDL_GetError());
    return false;
  }
  g_sys.sdlVideoStarted = true;
  // Pads are welcome but not required.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0)
    SDL_Log("No joypads: %s", SDL_GetError());

  const int w = std::max(ScreenWidth(), 640);
  const int h = std::max(ScreenHeight(), 480);
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (!g_sys.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  g_sys.window = SDL_CreateWindow(g_sys.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!g_sys.window) {
    SDL_Log("No window: %s", SDL_GetError());
    CloseWindowAndVideo();
    return false;
  }
  // The pace is held by the frame wait, not by the display's refresh.
  g_sys.renderer = SDL_CreateRenderer(g_sys.window, -1, 0);
  if (!g_sys.renderer) g_sys.renderer = SDL_CreateRenderer(g_sys.window, -1, SDL_RENDERER_SOFTWARE);
  if (!g_sys.renderer) {
    SDL_Log("No renderer: %s", SDL_GetError());
    CloseWindowAndVideo();
    return false;
  }
  SDL_SetRenderDrawColor(g_sys.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_sys.renderer);
  SDL_RenderPresent(g_sys.renderer);
  // The game reads keys, not typed text: no input-method windows.
  SDL_StopTextInput();
  return true;
}

}  // namespace

// ---- start and stop ---------------------------------------------------------

void SetWindowed(bool windowed) {
  g_sys.windowed = windowed;
  ApplyWindowMode();
}

bool StartPlatform() {
  if (g_sys.started) return true;
  g_sys.closed = false;
  g_sys.closeRequested = false;
  internal::ResizeBackBuffer(g_sys.screenW, g_sys.screenH);
  if (!g_sys.headless) {
    if (!StartWindowed()) return false;
    if (!internal::StartAudioDevice()) SDL_Log("No audio device: sound stays silent");
  }
  internal::StartInput();
  g_sys.started = true;
  return true;
}

void StopPlatform() {
  if (!g_sys.started) return;
  internal::StopInput();
  internal::ResetGraphics();
  DeleteAllSounds();
  if (!g_sys.headless) {
    internal::StopAudioDevice();
    CloseWindowAndVideo();
  }
  g_sys.started = false;
}

bool PlatformStarted() { return g_sys.started; }

void SetWindowTitle(const std::string& title) {
  g_sys.title = title;
  if (g_sys.window) SDL_SetWindowTitle(g_sys.window, title.c_str());
}

bool SetScreenMode(int width, int height) {
  const bool known = (width == 640 && height == 480) || (width == 1024 && height == 768);
  if (!known) return false;
  g_sys.screenW = width;
  g_sys.screenH = height;
  internal::ResizeBackBuffer(width, height);
  DestroyTexture();
  ApplyWindowMode();
  return true;
}

void SetDisplayAspect(int aspectMode) { g_sys.displayAspect = std::clamp(aspectMode, 0, 2); }

void SetPicturePlacement(const PicturePlacement& placement) { g_sys.picture = placement; }

// ---- the shown picture ------------------------------------------------------

namespace internal {

ViewRect ComputeViewRect(const DisplayGeometry& g) {
  ViewRect view;
  if (g.windowW <= 0 || g.windowH <= 0 || g.bufferW <= 0 || g.bufferH <= 0) return view;
  // The shape the back buffer is shown at, as num:den.
  int64_t num = g.bufferW, den = g.bufferH;
  if (g.fullScreen) {
    static constexpr int kAspectNum[3] = {4, 16, 16};
    static constexpr int kAspectDen[3] = {3, 10, 9};
    const int a = std::clamp(g.aspectMode, 0, 2);
    num = kAspectNum[a];
    den = kAspectDen[a];
  }
  const int64_t ww = g.windowW, wh = g.windowH;
  if (ww * den >= wh * num) {
    // Wider than the shape: full height, bars left and right.
    view.h = g.windowH;
    view.w = static_cast<int>((wh * num * 2 + den) / (den * 2));
  } else {
    view.w = g.windowW;
    view.h = static_cast<int>((ww * den * 2 + num) / (num * 2));
  }
  view.w = std::min(view.w, g.windowW);
  view.h = std::min(view.h, g.windowH);
  view.x = (g.windowW - view.w) / 2;
  view.y = (g.windowH - view.h) / 2;
  return view;
}

DisplayGeometry CurrentDisplayGeometry() {
  DisplayGeometry g;
  g.bufferW = ScreenWidth() > 0 ? ScreenWidth() : 640;
  g.bufferH = ScreenHeight() > 0 ? ScreenHeight() : 480;
  g.windowW = g.bufferW;
  g.windowH = g.bufferH;
  g.aspectMode = g_sys.displayAspect;
  g.fullScreen = !g_sys.windowed;
  g.picture = g_sys.picture;
  if (g_sys.window) SDL_GetWindowSize(g_sys.window, &g.windowW, &g.windowH);
  return g;
}

SDL_Window* GameWindow() { return g_sys.window; }

}  // namespace internal

void FlipScreen() {
  const int w = ScreenWidth();
  const int h = ScreenHeight();
  const Color* pixels = ScreenPixels();
  ++g_sys.flips;

  if (g_sys.headless) {
    if (pixels && w > 0 && h > 0) {
      internal::PresentBackBuffer(&g_sys.lastFrame);  // a swap, not a copy
      g_sys.lastFrameW = w;
      g_sys.lastFrameH = h;
    }
    std::swap(g_sys.lastDraws, g_sys.currentDraws);
    g_sys.currentDraws.clear();
    SyncHeadlessAudio();
    if (g_sys.config.onFrame) g_sys.config.onFrame(g_sys.flips);
    return;
  }

  if (g_sys.windowFrameObserver) g_sys.windowFrameObserver(g_sys.flips);
  if (!g_sys.renderer || !pixels || w <= 0 || h <= 0) return;
  internal::DisplayGeometry g = internal::CurrentDisplayGeometry();
  if (SDL_GetRendererOutputSize(g_sys.renderer, &g.windowW, &g.windowH) != 0) return;
  const internal::ViewRect view = internal::ComputeViewRect(g);
  if (!EnsureTexture(w, h, view)) return;
  SDL_UpdateTexture(g_sys.texture, nullptr, pixels, w * static_cast<int>(sizeof(Color)));
  SDL_SetRenderDrawColor(g_sys.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_sys.renderer);
  const SDL_Rect dst{view.x, view.y, view.w, view.h};
  SDL_RenderCopy(g_sys.renderer, g_sys.texture, nullptr, &dst);
  SDL_RenderPresent(g_sys.renderer);
}

bool ProcessWindowMessages() {
  if (g_sys.closed) return false;
  if (g_sys.headless) {
    const int limit = g_sys.config.frameLimit;
    if (g_sys.closeRequested || (limit > 0 && g_sys.flips >= limit)) g_sys.closed = true;
    return !g_sys.closed;
  }
  if (g_sys.sdlVideoStarted) {
    internal::StartInputPass();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        g_sys.closeRequested = true;
      } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        g_sys.closeRequested = true;
      } else if (event.type == SDL_RENDER_DEVICE_RESET) {
        // The texture's contents went with the device; the next flip makes a new one.
        DestroyTexture();
      }
      internal::HandleInputEvent(&event);
    }
  }
  if (g_sys.closeRequested) g_sys.closed = true;
  return !g_sys.closed;
}

// ---- time and chance --------------------------------------------------------

int64_t GetTimeMs() { return g_sys.headless ? g_sys.virtualMs : RealTimeMs(); }

void WaitUntilMs(int64_t deadlineMs) {
  if (g_sys.headless) {
    if (deadlineMs > g_sys.virtualMs) g_sys.virtualMs = deadlineMs;
    SyncHeadlessAudio();
    return;
  }
  for (;;) {
    const int64_t left = deadlineMs - RealTimeMs();
    if (left <= 0) return;
    if (left > kWaitPollMs)
      std::this_thread::sleep_for(std::chrono::milliseconds(left - kWaitPollMs));
    else
      std::this_thread::yield();
  }
}

LocalDateTime GetLocalDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return LocalDateTime{1970, 1, 1, 0, 0, 0};
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

int GetPlatformRandom(int maxInclusive) {
  if (maxInclusive <= 0) return 0;
  std::uniform_int_distribution<int> pick(0, maxInclusive);
  return pick(g_sys.random);
}

// ---- headless mode ----------------------------------------------------------

namespace {

// What one run of the platform leaves behind, back to the start: the window
// open, the 640 x 480 screen, no frames shown and no draws kept.
void ResetRunState() {
  g_sys.closed = false;
  g_sys.closeRequested = false;
  g_sys.displayAspect = 0;
  g_sys.picture = PicturePlacement{};
  g_sys.screenW = 640;
  g_sys.screenH = 480;
  g_sys.flips = 0;
  g_sys.lastFrame.clear();
  g_sys.lastFrameW = g_sys.lastFrameH = 0;
  g_sys.currentDraws.clear();
  g_sys.lastDraws.clear();
  g_sys.failedLoads.clear();
}

}  // namespace

void UseHeadless(const HeadlessConfig& config) {
  if (g_sys.started && !g_sys.headless) StopPlatform();
  const bool windowed = g_sys.windowed;
  const std::string title = g_sys.title;
  g_sys.config = HeadlessConfig{};  // drop the old script before the state goes
  g_sys.windowFrameObserver = nullptr;
  g_sys.started = false;
  ResetRunState();
  g_sys.virtualMs = 0;
  g_sys.audioSyncedMs = 0;
  g_sys.random.seed(kHeadlessRandomSeed);
  g_sys.windowed = windowed;
  g_sys.title = title;
  g_sys.headless = true;
  g_sys.config = config;
  internal::ResetGraphics();
  internal::ResetSound(true);
  internal::ResetInput();
}

void UseWindowed() {
  if (g_sys.started) StopPlatform();
  g_sys.headless = false;
  g_sys.config = HeadlessConfig{};
  ResetRunState();
  g_sys.random.seed(std::random_device{}());
  internal::ResetGraphics();
  internal::ResetSound(false);
  internal::ResetInput();
}

bool IsHeadless() { return g_sys.headless; }

void SetWindowFrameObserver(std::function<void(int frame)> observer) {
  g_sys.windowFrameObserver = std::move(observer);
}

void RequestClose() { g_sys.closeRequested = true; }

int FlipCount() { return g_sys.flips; }

const std::vector<Color>& LastPresentedFrame() { return g_sys.lastFrame; }
int LastPresentedWidth() { return g_sys.lastFrameW; }
int LastPresentedHeight() { return g_sys.lastFrameH; }

const std::vector<DrawRecord>& CurrentDraws() { return g_sys.currentDraws; }
const std::vector<DrawRecord>& LastFrameDraws() { return g_sys.lastDraws; }
const std::vector<std::string>& FailedLoads() { return g_sys.failedLoads; }
void ClearFailedLoads() { g_sys.failedLoads.clear(); }

namespace internal {

bool RecordingDraws() { return g_sys.headless && g_sys.config.recordDraws; }

void RecordDraw(const DrawRecord& record) {
  if (RecordingDraws()) g_sys.currentDraws.push_back(record);
}

void RecordFailedLoad(const std::string& path) {
  // Kept short: a game that fails every load in a loop must not grow it for ever.
  if (g_sys.failedLoads.size() < 1024) g_sys.failedLoads.push_back(path);
  // A player with an incomplete or damaged data folder learns which file it
  // is, once per file however often the game asks for it. Headless runs
  // (the tests) keep only the list above.
  if (g_sys.headless || !g_sys.reportedLoads.insert(path).second) return;
  const char* why = PathExists(path) ? "damaged or of a form the game cannot read" : "no such file";
  std::fprintf(stderr, "KELVARIN: cannot load %s: %s\n", path.c_str(), why);
}

}  // namespace internal

}  // namespace platform
