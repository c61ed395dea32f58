// Headless mode, for tests: no window and no audio device, a virtual clock,
// scripted input and a frame limit. The renderer and the mixer run as always.
//
// Choose it before the game starts:
//   platform::HeadlessConfig cfg;
//   cfg.frameLimit = 600;
//   cfg.onFrame = [](int frame) { platform::SetScriptedKey(28, frame == 10); };
//   platform::UseHeadless(cfg);
//   WinMain();  // runs until the frame limit "closes the window"
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform {

struct HeadlessConfig {
  // After this many flips ProcessWindowMessages reports the window closed
  // (0 = never).
  int frameLimit = 0;
  // Called once at each flip with the number of flips so far (the first flip
  // is frame 1), before the next frame's input is read: script input here.
  std::function<void(int frame)> onFrame;
  // Keep a record of draw calls (see DrawRecord).
  bool recordDraws = false;
};

// Switches the platform to headless mode (and resets all its state: clock 0,
// no input, no pictures or sounds). Call before StartPlatform.
void UseHeadless(const HeadlessConfig& config);
// Back to the real window and devices (the default).
void UseWindowed();
bool IsHeadless();

// Scripted input, held until changed.
void SetScriptedKey(int code, bool down);
void ReleaseAllScriptedKeys();
void SetScriptedPad(uint32_t bits);
void SetScriptedMouse(int x, int y, int buttons);
void AddScriptedWheel(int steps);
// For test programs that run the game in a real window and watch it from
// outside: called at each flip with the number of flips so far, as
// HeadlessConfig::onFrame is in headless mode. UseHeadless drops it.
void SetWindowFrameObserver(std::function<void(int frame)> observer);

// Asks the window to close, as a player clicking its close box would.
void RequestClose();

// Flips so far.
int FlipCount();

// The last flipped frame (empty before the first flip).
const std::vector<Color>& LastPresentedFrame();
int LastPresentedWidth();
int LastPresentedHeight();

// One recorded draw call. `op` names the call ("picture", "stretched",
// "rotated", "corners", "box", "circle", "line", "text", "clear").
struct DrawRecord {
  std::string op;
  int handle = 0;
  double x = 0, y = 0;     // first point (centre for rotated and circles)
  double x2 = 0, y2 = 0;   // second point where the call has one
  double scale = 1, angle = 0;
  bool mirror = false;
  Color color = 0;
  std::string text;
};
// Draw calls since the last flip, and those of the frame the last flip showed.
const std::vector<DrawRecord>& CurrentDraws();
const std::vector<DrawRecord>& LastFrameDraws();

// Sound starts seen by the null audio device, oldest first: (handle, loop).
struct SoundStart {
  int handle;
  bool loop;
  int64_t timeMs;
};
const std::vector<SoundStart>& SoundStarts();
void ClearSoundStarts();

// Picture and sound files that failed to load since UseHeadless (or the last
// clear), as the game asked for them, oldest first. (A real run names each
// such file once on standard error instead.)
const std::vector<std::string>& FailedLoads();
void ClearFailedLoads();

}  // namespace platform
