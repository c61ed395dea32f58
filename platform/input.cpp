// Keyboard, joypad and mouse.
//
// Keys arrive as SDL scancodes (the key's place on the keyboard, whatever its
// layout) and are kept in the game's own 0-255 key codes. Joypad 1 is the
// first pad plugged in, read through SDL's game controller mapping when SDL
// knows the pad, else as a raw joystick. The pointer is reported in the
// pixels of the game's picture, wherever the game placed it in the back
// buffer and whatever the window's size and shape. In headless
// mode everything comes from the script of headless.h instead.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/internal.h"

namespace platform {

namespace {

// The game's key codes.
enum : uint8_t {
  kKeyEscape = 1, kKey1 = 2, kKey0 = 11, kKeyMinus = 12, kKeyEquals = 13, kKeyBack = 14,
  kKeyTab = 15, kKeyQ = 16, kKeyW = 17, kKeyE = 18, kKeyR = 19, kKeyT = 20, kKeyY = 21,
  kKeyU = 22, kKeyI = 23, kKeyO = 24, kKeyP = 25, kKeyLBracket = 26, kKeyRBracket = 27,
  kKeyReturn = 28, kKeyLControl = 29, kKeyA = 30, kKeyS = 31, kKeyD = 32, kKeyF = 33,
  kKeyG = 34, kKeyH = 35, kKeyJ = 36, kKeyK = 37, kKeyL = 38, kKeySemicolon = 39,
  kKeyApostrophe = 40, kKeyGrave = 41, kKeyLShift = 42, kKeyBackslash = 43, kKeyZ = 44,
  kKeyX = 45, kKeyC = 46, kKeyV = 47, kKeyB = 48, kKeyN = 49, kKeyM = 50, kKeyComma = 51,
  kKeyPeriod = 52, kKeySlash = 53, kKeyRShift = 54, kKeyMultiply = 55, kKeyLAlt = 56,
  kKeySpace = 57, kKeyCapital = 58, kKeyF1 = 59, kKeyF10 = 68, kKeyNumLock = 69,
  kKeyScroll = 70, kKeyPad7 = 71, kKeyPad8 = 72, kKeyPad9 = 73, kKeySubtract = 74,
  kKeyPad4 = 75, kKeyPad5 = 76, kKeyPad6 = 77, kKeyAdd = 78, kKeyPad1 = 79, kKeyPad2 = 80,
  kKeyPad3 = 81, kKeyPad0 = 82, kKeyDecimal = 83, kKeyOem102 = 86, kKeyF11 = 87,
  kKeyF12 = 88, kKeyF13 = 100, kKeyF14 = 101, kKeyF15 = 102, kKeyKana = 112,
  kKeyAbntC1 = 115, kKeyConvert = 121, kKeyNoConvert = 123, kKeyYen = 125,
  kKeyPadEquals = 141, kKeyPadEnter = 156, kKeyRControl = 157, kKeyPadComma = 179,
  kKeyDivide = 181, kKeySysRq = 183, kKeyRAlt = 184, kKeyPause = 197, kKeyHome = 199,
  kKeyUp = 200, kKeyPrior = 201, kKeyLeft = 203, kKeyRight = 205, kKeyEnd = 207,
  kKeyDown = 208, kKeyNext = 209, kKeyInsert = 210, kKeyDelete = 211, kKeyLWin = 219,
  kKeyRWin = 220, kKeyApps = 221,
};

struct KeyPair {
  SDL_Scancode scancode;
  uint8_t code;
};

constexpr KeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, kKeyEscape},
    {SDL_SCANCODE_1, kKey1}, {SDL_SCANCODE_2, kKey1 + 1}, {SDL_SCANCODE_3, kKey1 + 2},
    {SDL_SCANCODE_4, kKey1 + 3}, {SDL_SCANCODE_5, kKey1 + 4}, {SDL_SCANCODE_6, kKey1 + 5},
    {SDL_SCANCODE_7, kKey1 + 6}, {SDL_SCANCODE_8, kKey1 + 7}, {SDL_SCANCODE_9, kKey1 + 8},
    {SDL_SCANCODE_0, kKey0},
    {SDL_SCANCODE_MINUS, kKeyMinus}, {SDL_SCANCODE_EQUALS, kKeyEquals},
    {SDL_SCANCODE_BACKSPACE, kKeyBack}, {SDL_SCANCODE_TAB, kKeyTab},
    {SDL_SCANCODE_Q, kKeyQ}, {SDL_SCANCODE_W, kKeyW}, {SDL_SCANCODE_E, kKeyE},
    {SDL_SCANCODE_R, kKeyR}, {SDL_SCANCODE_T, kKeyT}, {SDL_SCANCODE_Y, kKeyY},
    {SDL_SCANCODE_U, kKeyU}, {SDL_SCANCODE_I, kKeyI}, {SDL_SCANCODE_O, kKeyO},
    {SDL_SCANCODE_P, kKeyP},
    {SDL_SCANCODE_LEFTBRACKET, kKeyLBracket}, {SDL_SCANCODE_RIGHTBRACKET, kKeyRBracket},
    {SDL_SCANCODE_RETURN, kKeyReturn}, {SDL_SCANCODE_RETURN2, kKeyReturn},
    {SDL_SCANCODE_LCTRL, kKeyLControl},
    {SDL_SCANCODE_A, kKeyA}, {SDL_SCANCODE_S, kKeyS}, {SDL_SCANCODE_D, kKeyD},
    {SDL_SCANCODE_F, kKeyF}, {SDL_SCANCODE_G, kKeyG}, {SDL_SCANCODE_H, kKeyH},
    {SDL_SCANCODE_J, kKeyJ}, {SDL_SCANCODE_K, kKeyK}, {SDL_SCANCODE_L, kKeyL},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, kKeyApostrophe},
    {SDL_SCANCODE_GRAVE, kKeyGrave}, {SDL_SCANCODE_LSHIFT, kKeyLShift},
    // The key beside RETURN: a backslash on US boards, '#' on ISO boards.
    {SDL_SCANCODE_BACKSLASH, kKeyBackslash}, {SDL_SCANCODE_NONUSHASH, kKeyBackslash},
    {SDL_SCANCODE_Z, kKeyZ}, {SDL_SCANCODE_X, kKeyX}, {SDL_SCANCODE_C, kKeyC},
    {SDL_SCANCODE_V, kKeyV}, {SDL_SCANCODE_B, kKeyB}, {SDL_SCANCODE_N, kKeyN},
    {SDL_SCANCODE_M, kKeyM},
    {SDL_SCANCODE_COMMA, kKeyComma}, {SDL_SCANCODE_PERIOD, kKeyPeriod},
    {SDL_SCANCODE_SLASH, kKeySlash}, {SDL_SCANCODE_RSHIFT, kKeyRShift},
    {SDL_SCANCODE_KP_MULTIPLY, kKeyMultiply}, {SDL_SCANCODE_LALT, kKeyLAlt},
    {SDL_SCANCODE_SPACE, kKeySpace}, {SDL_SCANCODE_CAPSLOCK, kKeyCapital},
    {SDL_SCANCODE_F1, kKeyF1}, {SDL_SCANCODE_F2, kKeyF1 + 1}, {SDL_SCANCODE_F3, kKeyF1 + 2},
    {SDL_SCANCODE_F4, kKeyF1 + 3}, {SDL_SCANCODE_F5, kKeyF1 + 4}, {SDL_SCANCODE_F6, kKeyF1 + 5},
    {SDL_SCANCODE_F7, kKeyF1 + 6}, {SDL_SCANCODE_F8, kKeyF1 + 7}, {SDL_SCANCODE_F9, kKeyF1 + 8},
    {SDL_SCANCODE_F10, kKeyF10},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock}, {SDL_SCANCODE_SCROLLLOCK, kKeyScroll},
    {SDL_SCANCODE_KP_7, kKeyPad7}, {SDL_SCANCODE_KP_8, kKeyPad8}, {SDL_SCANCODE_KP_9, kKeyPad9},
    {SDL_SCANCODE_KP_MINUS, kKeySubtract},
    {SDL_SCANCODE_KP_4, kKeyPad4}, {SDL_SCANCODE_KP_5, kKeyPad5}, {SDL_SCANCODE_KP_6, kKeyPad6},
    {SDL_SCANCODE_KP_PLUS, kKeyAdd},
    {SDL_SCANCODE_KP_1, kKeyPad1}, {SDL_SCANCODE_KP_2, kKeyPad2}, {SDL_SCANCODE_KP_3, kKeyPad3},
    {SDL_SCANCODE_KP_0, kKeyPad0}, {SDL_SCANCODE_KP_PERIOD, kKeyDecimal},
    {SDL_SCANCODE_NONUSBACKSLASH, kKeyOem102},
    {SDL_SCANCODE_F11, kKeyF11}, {SDL_SCANCODE_F12, kKeyF12},
    {SDL_SCANCODE_F13, kKeyF13}, {SDL_SCANCODE_F14, kKeyF14}, {SDL_SCANCODE_F15, kKeyF15},
    // Keys of Japanese and Brazilian boards.
    {SDL_SCANCODE_INTERNATIONAL2, kKeyKana}, {SDL_SCANCODE_INTERNATIONAL1, kKeyAbntC1},
    {SDL_SCANCODE_INTERNATIONAL4, kKeyConvert}, {SDL_SCANCODE_INTERNATIONAL5, kKeyNoConvert},
    {SDL_SCANCODE_INTERNATIONAL3, kKeyYen},
    {SDL_SCANCODE_KP_EQUALS, kKeyPadEquals}, {SDL_SCANCODE_KP_ENTER, kKeyPadEnter},
    {SDL_SCANCODE_RCTRL, kKeyRControl}, {SDL_SCANCODE_KP_COMMA, kKeyPadComma},
    {SDL_SCANCODE_KP_DIVIDE, kKeyDivide}, {SDL_SCANCODE_PRINTSCREEN, kKeySysRq},
    {SDL_SCANCODE_RALT, kKeyRAlt}, {SDL_SCANCODE_PAUSE, kKeyPause},
    {SDL_SCANCODE_HOME, kKeyHome}, {SDL_SCANCODE_UP, kKeyUp}, {SDL_SCANCODE_PAGEUP, kKeyPrior},
    {SDL_SCANCODE_LEFT, kKeyLeft}, {SDL_SCANCODE_RIGHT, kKeyRight}, {SDL_SCANCODE_END, kKeyEnd},
    {SDL_SCANCODE_DOWN, kKeyDown}, {SDL_SCANCODE_PAGEDOWN, kKeyNext},
    {SDL_SCANCODE_INSERT, kKeyInsert}, {SDL_SCANCODE_DELETE, kKeyDelete},
    {SDL_SCANCODE_LGUI, kKeyLWin}, {SDL_SCANCODE_RGUI, kKeyRWin},
    {SDL_SCANCODE_APPLICATION, kKeyApps},
};

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildScancodeTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> table{};
  for (const KeyPair& pair : kKeyTable) table[pair.scancode] = pair.code;
  return table;
}
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kScancodeToKey = BuildScancodeTable();

// Joypad bits.
constexpr uint32_t kPadDown = 1u << 0, kPadLeft = 1u << 1, kPadRight = 1u << 2, kPadUp = 1u << 3;
constexpr int kPadFirstButtonBit = 4;
constexpr int kPadButtonCount = 12;
// A stick counts as pushed past about a third of its travel, a trigger past
// half of it.
constexpr int kStickDeadZone = 11000;
constexpr int kTriggerThreshold = 16384;

// Buttons 1-12 of the game's pad on a mapped game controller.
constexpr SDL_GameControllerButton kControllerButtons[10] = {
    SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};

struct InputState {
  uint8_t keys[kKeyCount] = {};
  // Keys and mouse buttons that went down during this pass over the window
  // messages: a tap that goes down and up between two frames still reads as
  // held for one frame.
  uint8_t keysTapped[kKeyCount] = {};
  int buttons = 0, buttonsTapped = 0;
  int wheel = 0;
  // Headless: the scripted pointer in picture coordinates.
  int pointerX = 0, pointerY = 0;
  // A real window's pointer.
  internal::PointerTracker pointer;
  int scriptedButtons = 0;
  uint32_t scriptedPad = 0;
  bool cursorVisible = true;
  bool cursorConfined = false;
  bool started = false;
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;  // the raw fallback when SDL has no mapping
};

InputState g_in;

void ClosePad() {
  if (g_in.controller) SDL_GameControllerClose(g_in.controller);
  if (g_in.joystick) SDL_JoystickClose(g_in.joystick);
  g_in.controller = nullptr;
  g_in.joystick = nullptr;
}

// Keeps joypad 1 open: the pad in use while it stays plugged in, else the
// first one SDL lists.
void RefreshPad() {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
  if (g_in.controller && SDL_GameControllerGetAttached(g_in.controller)) return;
  if (g_in.joystick && SDL_JoystickGetAttached(g_in.joystick)) return;
  ClosePad();
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_IsGameController(i)) {
      g_in.controller = SDL_GameControllerOpen(i);
      if (g_in.controller) return;
    }
    g_in.joystick = SDL_JoystickOpen(i);
    if (g_in.joystick) return;
  }
}

uint32_t StickBits(int x, int y) {
  uint32_t bits = 0;
  if (y > kStickDeadZone) bits |= kPadDown;
  if (x < -kStickDeadZone) bits |= kPadLeft;
  if (x > kStickDeadZone) bits |= kPadRight;
  if (y < -kStickDeadZone) bits |= kPadUp;
  return bits;
}

uint32_t ReadController(SDL_GameController* pad) {
  uint32_t bits = 0;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= kPadDown;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= kPadLeft;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= kPadRight;
  if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= kPadUp;
  bits |= StickBits(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
                    SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
  int bit = kPadFirstButtonBit;
  for (SDL_GameControllerButton button : kControllerButtons) {
    if (SDL_GameControllerGetButton(pad, button)) bits |= 1u << bit;
    ++bit;
  }
  // Buttons 11 and 12 are the triggers.
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerThreshold)
    bits |= 1u << bit;
  ++bit;
  if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerThreshold)
    bits |= 1u << bit;
  return bits;
}

uint32_t ReadJoystick(SDL_Joystick* pad) {
  uint32_t bits = 0;
  if (SDL_JoystickNumHats(pad) > 0) {
    const Uint8 hat = SDL_JoystickGetHat(pad, 0);
    if (hat & SDL_HAT_DOWN) bits |= kPadDown;
    if (hat & SDL_HAT_LEFT) bits |= kPadLeft;
    if (hat & SDL_HAT_RIGHT) bits |= kPadRight;
    if (hat & SDL_HAT_UP) bits |= kPadUp;
  }
  if (SDL_JoystickNumAxes(pad) >= 2)
    bits |= StickBits(SDL_JoystickGetAxis(pad, 0), SDL_JoystickGetAxis(pad, 1));
  const int buttons = std::min(SDL_JoystickNumButtons(pad), kPadButtonCount);
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(pad, i)) bits |= 1u << (kPadFirstButtonBit + i);
  return bits;
}

// The game's bit of an SDL mouse button (0 for the side buttons).
int ButtonBit(int sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return kMouseLeft;
  if (sdlButton == SDL_BUTTON_RIGHT) return kMouseRight;
  if (sdlButton == SDL_BUTTON_MIDDLE) return kMouseMiddle;
  return 0;
}

// The game's picture as it lies in the back buffer: its size in picture
// pixels and the buffer columns it covers (the whole buffer until the game
// places it).
struct PictureSpan {
  int width = 0, height = 0;
  int left = 0, right = 0;
};

PictureSpan SpanOf(const internal::DisplayGeometry& g) {
  const PicturePlacement& p = g.picture;
  if (p.width > 0 && p.height > 0 && p.right > p.left) return {p.width, p.height, p.left, p.right};
  return {g.bufferW, g.bufferH, 0, g.bufferW};
}

}  // namespace

// ---- pointer mapping --------------------------------------------------------

namespace internal {

void WindowToPicture(const DisplayGeometry& g, int wx, int wy, int* px, int* py) {
  const ViewRect view = ComputeViewRect(g);
  int x = 0, y = 0;
  const PictureSpan span = SpanOf(g);
  if (view.w > 0 && view.h > 0 && span.width > 0 && span.height > 0) {
    // Window pixel centre -> back buffer -> picture.
    const double bx = (wx + 0.5 - view.x) * g.bufferW / view.w;
    const double by = (wy + 0.5 - view.y) * g.bufferH / view.h;
    const double pxf = (bx - span.left) * span.width / (span.right - span.left);
    const double pyf = by * span.height / g.bufferH;
    x = static_cast<int>(std::clamp(std::floor(pxf), 0.0, span.width - 1.0));
    y = static_cast<int>(std::clamp(std::floor(pyf), 0.0, span.height - 1.0));
  }
  if (px) *px = x;
  if (py) *py = y;
}

void PictureToWindow(const DisplayGeometry& g, int px, int py, int* wx, int* wy) {
  const ViewRect view = ComputeViewRect(g);
  int x = 0, y = 0;
  const PictureSpan span = SpanOf(g);
  if (view.w > 0 && view.h > 0 && span.width > 0 && span.height > 0) {
    const double bx = span.left + (px + 0.5) * (span.right - span.left) / span.width;
    const double by = (py + 0.5) * g.bufferH / span.height;
    x = static_cast<int>(std::floor(view.x + bx * view.w / g.bufferW));
    y = static_cast<int>(std::floor(view.y + by * view.h / g.bufferH));
    x = std::clamp(x, 0, std::max(g.windowW - 1, 0));
    y = std::clamp(y, 0, std::max(g.windowH - 1, 0));
  }
  if (wx) *wx = x;
  if (wy) *wy = y;
}

// ---- the pointer of a real window -------------------------------------------

namespace {

// A placement's own motion event comes in the pass over the window messages
// that follows it; one pass more allows for a message that came late.
constexpr int kPlacementPasses = 2;

// The measured pointer stays on the picture, as the confined system pointer
// stays in the window: up to this short of its right and bottom edges.
constexpr double kPictureEdgeInset = 1.0 / 1024;
constexpr double kSliver = 1e-6;

// Picture pixels per window pixel, across and down.
void PictureScale(const DisplayGeometry& g, double* sx, double* sy) {
  *sx = 0;
  *sy = 0;
  const ViewRect view = ComputeViewRect(g);
  const PictureSpan span = SpanOf(g);
  if (view.w <= 0 || view.h <= 0 || span.right <= span.left) return;
  *sx = static_cast<double>(g.bufferW) / view.w * span.width / (span.right - span.left);
  *sy = static_cast<double>(span.height) / view.h;
}

void DropPlacements(PointerTracker& t, int count) {
  for (int i = count; i < t.pendingCount; ++i) t.pending[i - count] = t.pending[i];
  t.pendingCount -= count;
}

}  // namespace

void TrackPointerMotion(PointerTracker& t, const DisplayGeometry& g, int wx, int wy) {
  for (int i = 0; i < t.pendingCount; ++i) {
    if (t.pending[i].x != wx || t.pending[i].y != wy) continue;
    // The event of the game's own placement: the pointer stands there now
    // and nobody moved it. Older placements' events will not come any more.
    DropPlacements(t, i + 1);
    t.eventKnown = true;
    t.eventX = t.windowX = wx;
    t.eventY = t.windowY = wy;
    return;
  }
  if (t.measuring && t.eventKnown) {
    double sx = 0, sy = 0;
    PictureScale(g, &sx, &sy);
    const PictureSpan span = SpanOf(g);
    const double right = std::max(span.width - kPictureEdgeInset, 0.0);
    const double bottom = std::max(span.height - kPictureEdgeInset, 0.0);
    t.pictureX = std::clamp(t.pictureX + (wx - t.eventX) * sx, 0.0, right);
    t.pictureY = std::clamp(t.pictureY + (wy - t.eventY) * sy, 0.0, bottom);
  }
  t.eventKnown = true;
  t.eventX = t.windowX = wx;
  t.eventY = t.windowY = wy;
}

void TrackPointerLeft(PointerTracker& t) { t.eventKnown = false; }

void TrackPointerPass(PointerTracker& t) {
  int expired = 0;
  for (int i = 0; i < t.pendingCount; ++i) {
    if (++t.pending[i].passes > kPlacementPasses) expired = i + 1;
  }
  DropPlacements(t, expired);
}

void TrackPointerPlacement(PointerTracker& t, const DisplayGeometry& g, int px, int py, bool moved,
                           int* wx, int* wy) {
  int x = 0, y = 0;
  PictureToWindow(g, px, py, &x, &y);
  t.windowX = x;
  t.windowY = y;
  t.placed = true;
  t.placedPictureX = px;
  t.placedPictureY = py;
  t.placedWindowX = x;
  t.placedWindowY = y;
  if (t.measuring) {
    // The part of a picture pixel already moved stays: slow movement still
    // adds up.
    t.pictureX = px + (t.pictureX - std::floor(t.pictureX + kSliver));
    t.pictureY = py + (t.pictureY - std::floor(t.pictureY + kSliver));
    // The hidden system pointer goes back to the window's middle, as far
    // from the confining edges as it can be, and away from where the hand
    // takes it: a move of the hand that ended on the point the pointer is
    // put on would pass for that placement's own event.
    x = g.windowW / 2;
    y = g.windowH / 2;
  }
  if (moved) {
    if (t.pendingCount == kMaxPendingPlacements) DropPlacements(t, 1);
    t.pending[t.pendingCount++] = PointerTracker::Placement{x, y, 0};
  }
  if (wx) *wx = x;
  if (wy) *wy = y;
}

void TrackPointerMeasuring(PointerTracker& t, const DisplayGeometry& g, bool measuring) {
  if (measuring == t.measuring) return;
  if (measuring) {
    int px = 0, py = 0;
    ReadTrackedPointer(t, g, &px, &py);
    t.pictureX = px;
    t.pictureY = py;
  }
  t.measuring = measuring;
}

void ReadTrackedPointer(const PointerTracker& t, const DisplayGeometry& g, int* px, int* py) {
  int x = 0, y = 0;
  if (t.measuring) {
    // A placed point reads back as placed, even off the picture; movement
    // keeps the pointer on it. The sliver keeps sums of fractions that make
    // a whole pixel (nine steps of 4/9) from reading a hair short of it.
    x = static_cast<int>(std::floor(t.pictureX + kSliver));
    y = static_cast<int>(std::floor(t.pictureY + kSliver));
  } else if (t.placed && t.windowX == t.placedWindowX && t.windowY == t.placedWindowY) {
    x = t.placedPictureX;
    y = t.placedPictureY;
  } else {
    WindowToPicture(g, t.windowX, t.windowY, &x, &y);
  }
  if (px) *px = x;
  if (py) *py = y;
}

// ---- life cycle and window messages -----------------------------------------

void ResetInput() {
  ClosePad();
  g_in = InputState{};
}

void StartInput() {
  g_in.started = true;
  if (IsHeadless()) return;
  for (uint8_t& key : g_in.keys) key = 0;
  g_in.buttons = 0;
  g_in.wheel = 0;
  g_in.pointer = PointerTracker{};
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetMouseState(&g_in.pointer.windowX, &g_in.pointer.windowY);
  RefreshPad();
}

void StopInput() {
  ClosePad();
  g_in.started = false;
}

void StartInputPass() {
  for (uint8_t& key : g_in.keysTapped) key = 0;
  g_in.buttonsTapped = 0;
  TrackPointerPass(g_in.pointer);
}

void KeyChanged(int code, bool down) {
  if (code <= 0 || code >= kKeyCount) return;
  g_in.keys[code] = down ? 1 : 0;
  if (down) g_in.keysTapped[code] = 1;
}

void ButtonChanged(int bit, bool down) {
  if (down) {
    g_in.buttons |= bit;
    g_in.buttonsTapped |= bit;
  } else {
    g_in.buttons &= ~bit;
  }
}

void HandleInputEvent(const void* sdlEvent) {
  if (!sdlEvent || IsHeadless()) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A held key's repeats change nothing.
      if (!e.key.repeat)
        KeyChanged(KeyCodeFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      ButtonChanged(ButtonBit(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys and buttons released while another window has the focus
        // never reach us.
        for (uint8_t& key : g_in.keys) key = 0;
        g_in.buttons = 0;
        TrackPointerLeft(g_in.pointer);
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        TrackPointerLeft(g_in.pointer);
      }
      break;
    case SDL_MOUSEMOTION:
      TrackPointerMotion(g_in.pointer, CurrentDisplayGeometry(), e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEWHEEL: {
      const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      g_in.wheel += steps;
      break;
    }
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      RefreshPad();
      break;
    default:
      break;
  }
}

}  // namespace internal

// ---- the game's calls -------------------------------------------------------

int KeyCodeFromScancode(int sdlScancode) {
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return kScancodeToKey[sdlScancode];
}

void GetKeyboardState(uint8_t state[kKeyCount]) {
  if (!state) return;
  for (int i = 0; i < kKeyCount; ++i) state[i] = g_in.keys[i] | g_in.keysTapped[i];
}

bool IsKeyDown(int code) {
  return code >= 0 && code < kKeyCount && (g_in.keys[code] | g_in.keysTapped[code]) != 0;
}

uint32_t GetPadState() {
  if (IsHeadless()) return g_in.scriptedPad;
  if (g_in.controller) return ReadController(g_in.controller);
  if (g_in.joystick) return ReadJoystick(g_in.joystick);
  return 0;
}

int GetMouseButtons() {
  if (IsHeadless()) return g_in.scriptedButtons;
  return g_in.buttons | g_in.buttonsTapped;
}

int TakeMouseWheel() {
  const int steps = g_in.wheel;
  g_in.wheel = 0;
  return steps;
}

void GetMousePosition(int* x, int* y) {
  if (IsHeadless()) {
    if (x) *x = g_in.pointerX;
    if (y) *y = g_in.pointerY;
    return;
  }
  internal::ReadTrackedPointer(g_in.pointer, internal::CurrentDisplayGeometry(), x, y);
}

void SetMousePosition(int x, int y) {
  if (IsHeadless()) {
    g_in.pointerX = x;
    g_in.pointerY = y;
    return;
  }
  // The system pointer is moved only while the window has the focus: a player
  // who went to another window keeps the pointer there.
  SDL_Window* window = internal::GameWindow();
  const bool move = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  int wx = 0, wy = 0;
  internal::TrackPointerPlacement(g_in.pointer, internal::CurrentDisplayGeometry(), x, y, move, &wx,
                                  &wy);
  if (move) SDL_WarpMouseInWindow(window, wx, wy);
}

void SetCursorVisible(bool visible) {
  g_in.cursorVisible = visible;
  if (!IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// While a stage runs the pointer is confined to the window and the player's
// movement is measured; in menus it is free and read where it is.
void SetCursorConfined(bool confined) {
  g_in.cursorConfined = confined;
  if (IsHeadless()) return;
  const internal::DisplayGeometry geometry = internal::CurrentDisplayGeometry();
  const bool wasMeasuring = g_in.pointer.measuring;
  int x = 0, y = 0;
  internal::ReadTrackedPointer(g_in.pointer, geometry, &x, &y);
  internal::TrackPointerMeasuring(g_in.pointer, geometry, confined);
  if (SDL_Window* window = internal::GameWindow()) SDL_SetWindowGrab(window, confined ? SDL_TRUE : SDL_FALSE);
  // Freed, the system pointer comes out where the game's pointer was.
  if (wasMeasuring && !confined) SetMousePosition(x, y);
}

bool IsCursorVisible() { return g_in.cursorVisible; }
bool IsCursorConfined() { return g_in.cursorConfined; }

// ---- headless script --------------------------------------------------------

void SetScriptedKey(int code, bool down) {
  if (code >= 0 && code < kKeyCount) g_in.keys[code] = down ? 1 : 0;
}

void ReleaseAllScriptedKeys() {
  for (uint8_t& key : g_in.keys) key = 0;
}

void SetScriptedPad(uint32_t bits) { g_in.scriptedPad = bits; }

void SetScriptedMouse(int x, int y, int buttons) {
  g_in.pointerX = x;
  g_in.pointerY = y;
  g_in.scriptedButtons = buttons;
}

void AddScriptedWheel(int steps) { g_in.wheel += steps; }

}  // namespace platform
