// Keyboard, joypad and mouse.
//
// Keys arrive as SDL scancodes (the key's place on the keyboard, whatever its
// layout) and are kept in the game's own 0-255 key codes. Joypad 1 is the
// first pad plugged in, read through SDL's game controller mapping when SDL
// knows the pad, else as a raw joystick. The pointer is reported in the
// game's 640x480 picture, whatever the window's size and shape. In headless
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
  int wheel = 0;
  // The pointer in window coordinates (windowed) or picture coordinates (headless).
  int pointerX = 0, pointerY = 0;
  // Where the game last put the pointer, in both coordinate systems. While the
  // player has not moved the mouse since, reading it gives back exactly that
  // picture point: the window-to-picture mapping of a squeezed picture is not
  // one-to-one, and a one-pixel round-trip error would count as a mouse move.
  bool placed = false;
  int placedPictureX = 0, placedPictureY = 0;
  int placedWindowX = 0, placedWindowY = 0;
  int scriptedButtons = 0;
  uint32_t scriptedPad = 0;
  bool cursorVisible = true;
  bool cursorConfined = false;
  bool started = false;
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;  // the raw fallback when SDL has no mapping
};

InputState g_in;

// The game's picture, in which the pointer is reported.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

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

// Where the game squeezes its 640x480 picture into the back buffer: the whole
// width at 4:3, narrower at 16:10 (5/6) and 16:9 (3/4) so that the screen's
// stretch to its full width gives the picture back its shape. The same
// integer steps as the game's own squeeze of x about the buffer's centre.
void PictureSpan(const internal::DisplayGeometry& g, int* left, int* right) {
  const int w = g.bufferW;
  const int c = w / 2;
  int divisor = 0;
  if (g.aspectMode == 1) divisor = 6;
  if (g.aspectMode == 2) divisor = 4;
  *left = 0;
  *right = w;
  if (divisor > 0) {
    *left = c / divisor;
    *right = w + (c - w) / divisor;
  }
}

}  // namespace

// ---- pointer mapping --------------------------------------------------------

namespace internal {

void WindowToPicture(const DisplayGeometry& g, int wx, int wy, int* px, int* py) {
  const ViewRect view = ComputeViewRect(g);
  int x = 0, y = 0;
  if (view.w > 0 && view.h > 0) {
    int left = 0, right = 0;
    PictureSpan(g, &left, &right);
    // Window pixel centre -> back buffer -> picture.
    const double bx = (wx + 0.5 - view.x) * g.bufferW / view.w;
    const double by = (wy + 0.5 - view.y) * g.bufferH / view.h;
    const double pxf = (bx - left) * kPictureWidth / (right - left);
    const double pyf = by * kPictureHeight / g.bufferH;
    x = static_cast<int>(std::clamp(std::floor(pxf), 0.0, kPictureWidth - 1.0));
    y = static_cast<int>(std::clamp(std::floor(pyf), 0.0, kPictureHeight - 1.0));
  }
  if (px) *px = x;
  if (py) *py = y;
}

void PictureToWindow(const DisplayGeometry& g, int px, int py, int* wx, int* wy) {
  const ViewRect view = ComputeViewRect(g);
  int x = 0, y = 0;
  if (view.w > 0 && view.h > 0 && g.bufferW > 0 && g.bufferH > 0) {
    int left = 0, right = 0;
    PictureSpan(g, &left, &right);
    const double bx = left + (px + 0.5) * (right - left) / kPictureWidth;
    const double by = (py + 0.5) * g.bufferH / kPictureHeight;
    x = static_cast<int>(std::floor(view.x + bx * view.w / g.bufferW));
    y = static_cast<int>(std::floor(view.y + by * view.h / g.bufferH));
    x = std::clamp(x, 0, std::max(g.windowW - 1, 0));
    y = std::clamp(y, 0, std::max(g.windowH - 1, 0));
  }
  if (wx) *wx = x;
  if (wy) *wy = y;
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
  g_in.wheel = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_GetMouseState(&g_in.pointerX, &g_in.pointerY);
  RefreshPad();
}

void StopInput() {
  ClosePad();
  g_in.started = false;
}

void HandleInputEvent(const void* sdlEvent) {
  if (!sdlEvent || IsHeadless()) return;
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = KeyCodeFromScancode(e.key.keysym.scancode);
      if (code > 0) g_in.keys[code] = e.type == SDL_KEYDOWN ? 1 : 0;
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys released while another window has the focus never reach us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        for (uint8_t& key : g_in.keys) key = 0;
      break;
    case SDL_MOUSEMOTION:
      g_in.pointerX = e.motion.x;
      g_in.pointerY = e.motion.y;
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
  for (int i = 0; i < kKeyCount; ++i) state[i] = g_in.keys[i];
}

bool IsKeyDown(int code) { return code >= 0 && code < kKeyCount && g_in.keys[code] != 0; }

uint32_t GetPadState() {
  if (IsHeadless()) return g_in.scriptedPad;
  if (g_in.controller) return ReadController(g_in.controller);
  if (g_in.joystick) return ReadJoystick(g_in.joystick);
  return 0;
}

int GetMouseButtons() {
  if (IsHeadless()) return g_in.scriptedButtons;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
  const Uint32 sdl = SDL_GetMouseState(nullptr, nullptr);
  int buttons = 0;
  if (sdl & SDL_BUTTON_LMASK) buttons |= kMouseLeft;
  if (sdl & SDL_BUTTON_RMASK) buttons |= kMouseRight;
  if (sdl & SDL_BUTTON_MMASK) buttons |= kMouseMiddle;
  return buttons;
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
  if (g_in.placed && g_in.pointerX == g_in.placedWindowX && g_in.pointerY == g_in.placedWindowY) {
    if (x) *x = g_in.placedPictureX;
    if (y) *y = g_in.placedPictureY;
    return;
  }
  internal::WindowToPicture(internal::CurrentDisplayGeometry(), g_in.pointerX, g_in.pointerY, x,
                            y);
}

void SetMousePosition(int x, int y) {
  if (IsHeadless()) {
    g_in.pointerX = x;
    g_in.pointerY = y;
    return;
  }
  int wx = 0, wy = 0;
  internal::PictureToWindow(internal::CurrentDisplayGeometry(), x, y, &wx, &wy);
  g_in.pointerX = wx;
  g_in.pointerY = wy;
  g_in.placed = true;
  g_in.placedPictureX = x;
  g_in.placedPictureY = y;
  g_in.placedWindowX = wx;
  g_in.placedWindowY = wy;
  if (SDL_Window* window = internal::GameWindow()) SDL_WarpMouseInWindow(window, wx, wy);
}

void SetCursorVisible(bool visible) {
  g_in.cursorVisible = visible;
  if (!IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SetCursorConfined(bool confined) {
  g_in.cursorConfined = confined;
  if (IsHeadless()) return;
  if (SDL_Window* window = internal::GameWindow()) SDL_SetWindowGrab(window, confined ? SDL_TRUE : SDL_FALSE);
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
