// Start and stop, the window, the frame flip, time and random numbers.
//
// The game calls these exactly as it called its old kit: set the window mode,
// start, set the title and screen mode, then draw, flip and process window
// messages once per frame. Tests choose headless mode (headless.h) before the
// game starts; the game itself never knows the difference.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Before StartPlatform (and again before a display restart): windowed or full screen.
void SetWindowed(bool windowed);

// Starts video, input and audio (or their headless stand-ins). false on failure.
bool StartPlatform();
// Stops everything started; frees all pictures and sounds. Safe to call twice.
void StopPlatform();
bool PlatformStarted();

void SetWindowTitle(const std::string& title);

// 640x480 or 1024x768 back buffer; the window keeps the picture's aspect or
// squeezes it to fill a 16:10 / 16:9 screen. Returns false for other sizes.
bool SetScreenMode(int width, int height);
// Aspect the finished frame is shown at: 0 4:3, 1 16:10, 2 16:9 (full screen
// squeezes the 4:3 picture to fill such a screen).
void SetDisplayAspect(int aspectMode);

// Where the game's own picture lies in the back buffer: `width` x `height`
// picture pixels shown over the buffer's columns left..right (right not
// included) and its whole height. The pointer is reported in these picture
// pixels. Until the game places its picture, the picture is the back buffer.
struct PicturePlacement {
  int width = 0, height = 0;
  int left = 0, right = 0;
};
void SetPicturePlacement(const PicturePlacement& placement);

// Shows the back buffer in the window (headless: keeps it as the last
// presented frame and runs the per-frame input script).
void FlipScreen();

// Handles window messages. false once the window has been closed (headless:
// once the frame limit has been reached). Keeps returning false after that.
bool ProcessWindowMessages();

// Milliseconds since start (headless: the virtual clock).
int64_t GetTimeMs();
// Waits until GetTimeMs() >= deadlineMs: sleeps until about 2 ms before, then
// polls (headless: moves the virtual clock to the deadline, never sleeps).
void WaitUntilMs(int64_t deadlineMs);

struct LocalDateTime {
  int year, month, day, hour, minute, second;
};
LocalDateTime GetLocalDateTime();

// The kit's own random numbers (only the screen shake uses them): 0..maxInclusive.
int GetPlatformRandom(int maxInclusive);

}  // namespace platform
