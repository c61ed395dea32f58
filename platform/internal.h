// Seams between the platform's own rooms (graphics, system, sound). Not for
// game code.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"

struct SDL_Window;

namespace platform::internal {

// graphics: (re)allocates the back buffer (cleared to black) and resets the
// draw target to it, the clip rectangle to the whole buffer, blend, brightness
// and sampling to their defaults.
void ResizeBackBuffer(int width, int height);
// graphics: frees every picture and the text font, resets all draw state.
void ResetGraphics();
// graphics: hands the finished back buffer over in place of *shown (whose
// old pixels become the back buffer's store); the back buffer still reads as
// the frame shown until it is next cleared, which then costs no copy.
// *shown must stay alive until the next present.
void PresentBackBuffer(std::vector<Color>* shown);

// system: whether draw calls are being recorded, and the record itself.
bool RecordingDraws();
void RecordDraw(const DrawRecord& record);
// system: notes a picture or sound file that could not be loaded.
void RecordFailedLoad(const std::string& path);

// sound: stops and frees everything; with `headless` the mixer runs without a
// device and is advanced by AdvanceAudioMs from the virtual clock.
void ResetSound(bool headless);
bool StartAudioDevice();  // false when no device could be opened (sound then stays silent)
void StopAudioDevice();
void AdvanceAudioMs(int64_t ms);

// ---- window, pointer and mixer seams (system, input, sound) -----------------

// Where the finished frame goes: the window's size, the back buffer's size,
// the display aspect (0 4:3, 1 16:10, 2 16:9), whether it fills the screen,
// and where the game placed its picture in the back buffer (none placed: the
// picture is the whole buffer).
struct DisplayGeometry {
  int windowW = 640, windowH = 480;
  int bufferW = 640, bufferH = 480;
  int aspectMode = 0;
  bool fullScreen = false;
  PicturePlacement picture;
};
// The rectangle of the window the back buffer is shown in.
struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
};
// system: a window shows the back buffer 1:1 scaled to its size at the buffer's
// own 4:3 shape; full screen shows it at the display aspect (4:3 with black
// bars at the sides, or stretched to a 16:10 / 16:9 screen's full width).
ViewRect ComputeViewRect(const DisplayGeometry& geometry);
// system: the geometry of the open window (defaults when there is none).
DisplayGeometry CurrentDisplayGeometry();
// system: the open window (nullptr in headless mode or before start).
SDL_Window* GameWindow();

// input: a window point to the game's picture coordinates (through the view
// rectangle and the picture's placement in the back buffer, which the game
// squeezes for 16:10 and 16:9), clamped to the picture; and a picture point
// back to the window point at the centre of that picture pixel.
void WindowToPicture(const DisplayGeometry& geometry, int wx, int wy, int* px, int* py);
void PictureToWindow(const DisplayGeometry& geometry, int px, int py, int* wx, int* wy);

// input: the pointer of a real window as the game reads it. Menus read where
// the pointer is. While a stage runs (the pointer confined) the game puts the
// pointer back on its cursor every frame, and the pointer reads as the point
// last put plus the player's own movement since, in picture pixels, while
// the hidden system pointer is put back in the window's middle. The movement
// is measured between the window points of the motion events, leaving out
// the event that only reports the system pointer's placement. That event
// comes after the moves the player made before the placement (the frame
// reads its messages, then places the pointer), so neither the last event's
// point nor the placed point alone tells where the player went.
inline constexpr int kMaxPendingPlacements = 8;
struct PointerTracker {
  // Measuring the player's movement (true) or reading the pointer's place.
  bool measuring = false;
  // The window point of the last motion event; unknown at the start and
  // after the pointer left the window, when the next event only sets it.
  bool eventKnown = false;
  int eventX = 0, eventY = 0;
  // Reading: the pointer's window point, from events and placements.
  int windowX = 0, windowY = 0;
  // The picture point last placed and its window point. While the pointer
  // stays on that window point it reads back as exactly that picture point:
  // the window-to-picture mapping of a squeezed picture is not one-to-one,
  // and a one-pixel round-trip error would count as a mouse move.
  bool placed = false;
  int placedPictureX = 0, placedPictureY = 0;
  int placedWindowX = 0, placedWindowY = 0;
  // Measuring: the pointer in picture pixels, fractions kept so that slow
  // movement on a large screen adds up.
  double pictureX = 0, pictureY = 0;
  // Window points the pointer was moved to whose own motion event has not
  // come yet, oldest first, with the passes over the window messages each
  // has waited.
  struct Placement {
    int x = 0, y = 0, passes = 0;
  };
  Placement pending[kMaxPendingPlacements];
  int pendingCount = 0;
};
// A motion event to window point (wx, wy).
void TrackPointerMotion(PointerTracker& tracker, const DisplayGeometry& geometry, int wx, int wy);
// The pointer left the window (or the window lost the focus): where it comes
// back in is no movement.
void TrackPointerLeft(PointerTracker& tracker);
// A new pass over the window messages begins: a placement's own event comes
// within the next two passes or never (a desktop that does not let programs
// move the pointer).
void TrackPointerPass(PointerTracker& tracker);
// The game puts the pointer on picture point (px, py); gives the window point.
// `moved`: the system pointer was moved there, so its own event is to come.
void TrackPointerPlacement(PointerTracker& tracker, const DisplayGeometry& geometry, int px, int py,
                           bool moved, int* wx, int* wy);
// From reading to measuring and back; measuring starts at the point read.
void TrackPointerMeasuring(PointerTracker& tracker, const DisplayGeometry& geometry, bool measuring);
// The pointer in picture coordinates, clamped to the picture.
void ReadTrackedPointer(const PointerTracker& tracker, const DisplayGeometry& geometry, int* px,
                        int* py);

// input: called by system at start and stop, at the start of each pass over
// the window messages, for each window message, and by UseHeadless/UseWindowed
// (forgets every key, button, wheel step and pad).
void StartInput();
void StopInput();
void StartInputPass();
void HandleInputEvent(const void* sdlEvent);
// input: a key (the game's code) or a mouse button (kMouseLeft, ...) went down
// or up; HandleInputEvent passes the window's messages on through these. A
// key or button that went down during this pass reads as held until the
// next pass begins, even when it went up again.
void KeyChanged(int code, bool down);
void ButtonChanged(int bit, bool down);
void ResetInput();

// sound: the mixer's output format, and the mixing step the audio device runs
// (tests call it directly): adds every playing and fading voice into `frames`
// stereo frames of `out` through the limiter, and moves the voices on.
inline constexpr int kMixRate = 44100;
void MixAudio(int16_t* out, int frames);
// sound: a stopped voice fades out over this many frames (5 ms) instead of
// being cut, so a stop never clicks.
inline constexpr int kStopRampFrames = kMixRate * 5 / 1000;
// sound: the soft limiter on the mixed sum. A sum within the knee (3 dB under
// full scale) passes bit-exact; louder sums bend toward full scale and never
// reach it.
inline constexpr int32_t kFullScale = 32767;
inline constexpr int32_t kLimiterKnee = 23197;
int16_t LimitSample(int32_t sum);
// sound: the gain a 0-255 volume gives (0 silent, 255 unity).
double VolumeGain(int volume);

}  // namespace platform::internal
