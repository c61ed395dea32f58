#include "core/input.h"

#include <algorithm>

#include "core/angles.h"
#include "core/settings.h"
#include "platform/input.h"

namespace {

// The arrow key that pairs with each bound direction key, in KeyBindings
// order: LEFT, UP, RIGHT, DOWN.
constexpr int kArrowKeys[4] = {kKeyArrowLeft, kKeyArrowUp, kKeyArrowRight, kKeyArrowDown};

// The screen the cursor lives on.
constexpr int32_t kCursorMaxX = 639;
constexpr int32_t kCursorMaxY = 479;

int32_t CountOneFrame(int32_t counter, bool held) {
  if (!held) return 0;
  return counter < kMaxHoldCount ? counter + 1 : kMaxHoldCount;
}

// Folds a count into the pad entry of a binding; a binding outside the pad
// folds nothing.
void FoldIntoPad(int32_t padIndex, int32_t value) {
  if (padIndex < 0 || padIndex >= kVirtualPadCount) return;
  MergeHoldCount(VirtualPad[padIndex], value);
}

int32_t BoundKeyCount(int action) { return GetMaxKeyHoldCount(KeyBindings[action], KeyBindings[action]); }

// One axis of the cursor. At sensitivity 5 it lands on the pointer; below, it
// covers that share of the way each frame but always at least a pixel, so it
// comes to rest on the pointer; above, it goes farther than the pointer went
// (the caller then moves the pointer onto it).
int32_t MoveCursorAxis(int32_t cursor, int32_t pointer, int32_t sensitivity, int32_t maxValue) {
  const int32_t diff = pointer - cursor;
  if (diff == 0) return cursor;
  int32_t step = TruncateToInt(static_cast<double>(diff) * sensitivity / 5.0);
  if (sensitivity <= 5) {
    if (step == 0) step = diff > 0 ? 1 : -1;
    return cursor + step;
  }
  return std::clamp(cursor + step, 0, maxValue);
}

}  // namespace

void ClearKeyCounters() {
  for (int32_t& counter : KeyHoldCounters) counter = 0;
}

void CountInputFrame(const uint8_t keyState[256], int mouseButtons, uint32_t padBits, bool inGame) {
  // Keyboard.
  for (int code = 0; code < 256; ++code) {
    KeyHoldCounters[code] = CountOneFrame(KeyHoldCounters[code], keyState[code] != 0);
  }
  // Mouse buttons.
  KeyHoldCounters[kMouseLeftCode] =
      CountOneFrame(KeyHoldCounters[kMouseLeftCode], (mouseButtons & platform::kMouseLeft) != 0);
  KeyHoldCounters[kMouseRightCode] =
      CountOneFrame(KeyHoldCounters[kMouseRightCode], (mouseButtons & platform::kMouseRight) != 0);
  KeyHoldCounters[kMouseMiddleCode] = CountOneFrame(
      KeyHoldCounters[kMouseMiddleCode], (mouseButtons & platform::kMouseMiddle) != 0);
  // Joypad 1: bit n is pad input n.
  for (int bit = 0; bit < kVirtualPadCount; ++bit) {
    VirtualPad[bit] = CountOneFrame(VirtualPad[bit], (padBits >> bit) & 1u);
  }

  // Fold the keys and mouse buttons in; a key held longer than the joypad
  // button wins.
  for (int dir = 0; dir < 4; ++dir) {
    const int32_t arrow = KeyHoldCounters[kArrowKeys[dir]];
    const int32_t count = inGame ? GetMaxKeyHoldCount(KeyBindings[dir], kArrowKeys[dir]) : arrow;
    FoldIntoPad(DirectionIndices[dir], count);
  }
  FoldIntoPad(PadBindings[PAD_SHOT], KeyHoldCounters[kMouseLeftCode]);
  FoldIntoPad(PadBindings[PAD_BLADE], KeyHoldCounters[kMouseRightCode]);
  const int32_t middle = KeyHoldCounters[kMouseMiddleCode];
  FoldIntoPad(PadBindings[PAD_NEXT_WEAPON], middle != 0 ? middle : BoundKeyCount(KEY_NEXT_WEAPON));
  FoldIntoPad(PadBindings[PAD_PREVIOUS_WEAPON], BoundKeyCount(KEY_PREVIOUS_WEAPON));
  FoldIntoPad(PadBindings[PAD_JUMP], BoundKeyCount(KEY_JUMP));
  FoldIntoPad(PadBindings[PAD_SCREEN_SHOT], BoundKeyCount(KEY_SCREEN_SHOT));
  // The selection keys, RESET and PAUSE are read from KeyHoldCounters directly.
}

void PollInput(bool inGame) {
  uint8_t keyState[platform::kKeyCount] = {};
  platform::GetKeyboardState(keyState);
  const int mouseButtons = platform::GetMouseButtons();
  const uint32_t padBits = platform::GetPadState();
  CountInputFrame(keyState, mouseButtons, padBits, inGame);
}

int32_t GetKeyHoldCount(int16_t code) {
  if (code < 0 || code >= kKeyCounterCount) return 0;
  return KeyHoldCounters[code];
}

int32_t GetMaxKeyHoldCount(int32_t codeA, int32_t codeB) {
  // Modulo 256 into 0-255 whatever the sign.
  const int a = ((codeA % 256) + 256) % 256;
  const int b = ((codeB % 256) + 256) % 256;
  return std::max(KeyHoldCounters[a], KeyHoldCounters[b]);
}

int32_t GetPadHoldCount(int32_t index) {
  if (index < 0 || index >= kVirtualPadCount) return -1;
  return VirtualPad[index];
}

void MergeHoldCount(int32_t& counter, int32_t value) {
  if (value > counter) counter = value;
}

bool ApplyPointerPosition(int32_t pointerX, int32_t pointerY, bool menuMode) {
  const int32_t oldX = CursorX;
  const int32_t oldY = CursorY;

  // The mouse moved when the pointer is not where it was left, unless
  // something put it on the cursor itself (a menu opening, a scripted scene).
  const bool pointerMoved = pointerX != LastPointerX || pointerY != LastPointerY;
  const bool onCursor = pointerX == oldX && pointerY == oldY;
  if (pointerMoved && !onCursor) {
    MouseMenuMode = 1;
    PadAimMode = 0;
  } else {
    int32_t directions = 0;
    for (int dir = 0; dir < 4; ++dir) {
      const int32_t count = GetPadHoldCount(DirectionIndices[dir]);
      if (count > 0) directions += count;
    }
    if (directions > 0) {
      // Walking with the bound keys while aiming with the mouse keeps mouse
      // aiming; the pad or the arrow keys switch to pad aiming.
      int32_t boundKeys = 0;
      for (int dir = 0; dir < 4; ++dir) boundKeys += BoundKeyCount(dir);
      if (menuMode || boundKeys == 0) {
        MouseMenuMode = 0;
        PadAimMode = 1;
      }
    }
  }

  const int32_t sensitivity = std::clamp(MouseSensitivity, 1, 10);
  CursorX = MoveCursorAxis(oldX, pointerX, sensitivity, kCursorMaxX);
  CursorY = MoveCursorAxis(oldY, pointerY, sensitivity, kCursorMaxY);

  const bool movePointer = CursorX != pointerX || CursorY != pointerY;
  if (sensitivity > 5 && movePointer) {
    LastPointerX = CursorX;
    LastPointerY = CursorY;
    return true;
  }
  LastPointerX = pointerX;
  LastPointerY = pointerY;
  return false;
}

void UpdateInputMode(bool menuMode) {
  int pointerX = 0;
  int pointerY = 0;
  platform::GetMousePosition(&pointerX, &pointerY);
  if (ApplyPointerPosition(pointerX, pointerY, menuMode)) {
    platform::SetMousePosition(CursorX, CursorY);
  }
}
