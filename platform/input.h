// Keyboard, joypad and mouse as the game reads them.
//
// Key codes are the game's 0-255 keyboard codes (the numbering its Option
// files store): 1 ESC, 28 RETURN, 57 SPACE, 200 UP, 203 LEFT, 205 RIGHT,
// 208 DOWN, ... A table maps the machine's keys onto them.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kKeyCount = 256;

// Fills state[0..255] with 1 for each key held, else 0.
void GetKeyboardState(uint8_t state[kKeyCount]);
bool IsKeyDown(int code);

// Joypad 1 as a bit set: bit 0 down, 1 left, 2 right, 3 up, bits 4-15
// buttons 1-12. 0 when no pad is connected. Pads may come and go at any time.
uint32_t GetPadState();

// Mouse buttons held: bit 0 left, bit 1 right, bit 2 middle.
inline constexpr int kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4;
int GetMouseButtons();
// Wheel steps since the last call (positive away from the player); the call resets it.
int TakeMouseWheel();
// Pointer position in the game's picture coordinates (system.h's
// SetPicturePlacement), whatever the window size.
void GetMousePosition(int* x, int* y);
void SetMousePosition(int x, int y);

void SetCursorVisible(bool visible);
// Confines the pointer to the window (true) or frees it.
void SetCursorConfined(bool confined);
// What the last two calls asked for (the game's pause frees the pointer).
bool IsCursorVisible();
bool IsCursorConfined();

// Maps an SDL scancode to the game's key code (0 for keys the game has no code for).
int KeyCodeFromScancode(int sdlScancode);

}  // namespace platform
