// All input, read once per frame into frames-held counters: one per keyboard
// key and mouse button, and one per input of a virtual pad into which the
// joypad, the bound keys, the arrow keys and the mouse buttons are folded.
// A count of exactly 1 means pressed in this frame; larger counts say how
// long the input has been held (at most 9999). Game code asks these
// counters, never the platform.
//
// UpdateInputMode decides each frame whether the player is using the mouse
// or the keys and pad (menus follow the pointer or the cursor keys, the aim
// follows the mouse or the pad) and moves the game's cursor by the mouse
// sensitivity.
#pragma once

#include <cstdint>

inline constexpr int32_t kMaxHoldCount = 9999;

// Key codes 256-258 are the mouse buttons.
inline constexpr int kMouseLeftCode = 256;
inline constexpr int kMouseRightCode = 257;
inline constexpr int kMouseMiddleCode = 258;
inline constexpr int kKeyCounterCount = 259;
inline constexpr int kVirtualPadCount = 16;

// Fixed keys.
inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyReturn = 28;
inline constexpr int kKeyArrowUp = 200;
inline constexpr int kKeyArrowLeft = 203;
inline constexpr int kKeyArrowRight = 205;
inline constexpr int kKeyArrowDown = 208;

// VirtualPad entries 0-3; 4-15 are pad buttons 1-12.
enum PadInput : int {
  PAD_INPUT_DOWN = 0,
  PAD_INPUT_LEFT = 1,
  PAD_INPUT_RIGHT = 2,
  PAD_INPUT_UP = 3,
};

// Frames held of each key code 0-255, then mouse left, right and middle.
inline int32_t KeyHoldCounters[kKeyCounterCount] = {};
// Frames held of each pad input, raised to any key or mouse button folded in.
inline int32_t VirtualPad[kVirtualPadCount] = {};
// The game's mouse cursor in 640x480 screen pixels (menus and the aim).
inline int32_t CursorX = 0;
inline int32_t CursorY = 0;
// The cursor kept across a pause.
inline int32_t SavedCursorX = 0;
inline int32_t SavedCursorY = 0;
// 1 = menus follow the mouse pointer and show the cursor picture; 0 = menus
// follow the cursor keys.
inline uint8_t MouseMenuMode = 0;
// 1 = the player aims with the pad or keys; 0 = with the mouse.
inline uint8_t PadAimMode = 1;
// Where the pointer was left by the previous UpdateInputMode: the pointer is
// compared with itself to tell whether the player moved the mouse.
inline int32_t LastPointerX = 0;
inline int32_t LastPointerY = 0;

// Every key and mouse counter to 0.
void ClearKeyCounters();

// Each pass of the outer loop: no key held, the cursor at the top left, the
// menus on the cursor keys and the aim on the pad or keys.
inline void ResetInputForPass() {
  ClearKeyCounters();
  CursorX = 0;
  CursorY = 0;
  MouseMenuMode = 0;
  PadAimMode = 1;
}

// Reads the keyboard, mouse buttons and joypad 1 and updates every counter.
// inGame false is the menu form: only the arrow keys move the pad directions
// (the KEY CONFIG page, where the bound keys are being changed).
void PollInput(bool inGame);

// One frame of counting from a sampled state: key state 0-255 (1 = held),
// mouse buttons (bit 0 left, 1 right, 2 middle) and joypad bits 0-15.
// PollInput samples the platform and calls this.
void CountInputFrame(const uint8_t keyState[256], int mouseButtons, uint32_t padBits, bool inGame);

// Frames held of key code 0-258; 0 for any other code.
int32_t GetKeyHoldCount(int16_t code);
// The larger counter of two key codes, each taken modulo 256.
int32_t GetMaxKeyHoldCount(int32_t codeA, int32_t codeB);
// The VirtualPad entry 0-15; -1 for any other index.
int32_t GetPadHoldCount(int32_t index);
// Raises the counter to the value when the value is larger.
void MergeHoldCount(int32_t& counter, int32_t value);

// Mode detection and cursor movement. menuMode true is the form of the
// pause menu and the screens: any direction input hands control to the keys.
void UpdateInputMode(bool menuMode);

// UpdateInputMode on a pointer position read already. Returns true when the
// pointer must be moved onto the cursor (a sensitivity above 5 carries the
// cursor farther than the pointer went; the pointer follows it, so the two
// come to rest together).
bool ApplyPointerPosition(int32_t pointerX, int32_t pointerY, bool menuMode);
