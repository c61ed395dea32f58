// The title screen: the zooming logo with its noise and glitch, then the
// menu pages (TOP, DIFFICULTY and the option pages of option_menus.h). One
// call runs the menu until a game is started or loaded, the player quits, or
// the display settings ask for a restart.
#pragma once

#include <cstdint>

// Menu pages. No page has the number 2.
enum TitleMenuPage : int16_t {
  PAGE_TOP = 0,
  PAGE_DIFFICULTY = 1,
  PAGE_CONFIG = 3,
  PAGE_KEY_CONFIG = 4,
  PAGE_SOUND = 5,
  PAGE_DISPLAY = 6,
  PAGE_MOUSE_CONFIG = 7,
  PAGE_PAD_CONFIG = 8,
};

// What one call of RunTitleMenu keeps between its frames; the pages of
// option_menus.h read and write it too.
struct TitleMenuState {
  int16_t page = PAGE_TOP;
  int16_t cursor = 0;      // -1 = the pointer is on no row
  int16_t framesInPage = 0;  // 0-8; a page reacts from its third frame
  int32_t logoTimer = 0;
  int32_t noise = 0;    // 0-255
  int32_t dim = 192;    // 0-192; pages run only once it is 192
  int32_t overlay = 0;  // 0-255
  uint8_t entryWindowed = 0;  // Windowed and HiRes when DISPLAY was entered
  uint8_t entryHiRes = 0;
  bool result = true;
  bool done = false;       // a game was started or loaded
  bool leaveNow = false;   // QUIT, or the window closed inside LOAD
  // ESC leaves the menu only once it has been up during the menu: an ESC
  // still held from the logo, or the one that backed out of the LOAD screen,
  // does not also end the program.
  bool escapeReleased = false;
  int32_t textX = 96;      // the column of the rows
  int32_t heldKey = 0;        // first key held this frame (key capture)
  int32_t heldPadButton = 0;  // lowest pad button held, as a VirtualPad index 4-11
  // Arrow pointer test of SOUND, DISPLAY and MOUSE CONFIG: the row whose
  // arrows the pointer was tested against (-1 none) and which arrow it is on.
  int16_t pointedRow = -1;
  bool leftArrowPointed = false;
  bool rightArrowPointed = false;
  // Pictures, loaded on entry and deleted on exit.
  int32_t rowBackPicture = 0;
  int32_t rowBackLitPicture = 0;
  int32_t optionBackPicture = 0;
  int32_t logoPicture = 0;
  int32_t logoGlitchPicture = 0;
  int32_t noisePictures[4] = {};
  int32_t titleBackPicture = 0;
  int32_t overlayPicture = 0;
  int32_t leftArrowPictures[2] = {};
  int32_t rightArrowPictures[2] = {};
};

// Runs the title menu. True when a new game was chosen (StageNumber 1,
// CurrentDifficulty set) or a saved game was loaded; false when the player
// quit, pressed ESC, closed the window or changed the window mode or
// resolution (then LeaveStageLoop 1, StageNumber 0, and RestartRequest 1
// for the display change, which reopens the menu on DISPLAY).
bool RunTitleMenu();

// The first key, in the capture order of KEY CONFIG, that the keyboard holds
// now; 0 when none. ESC, the arrows, ALT, CAPSLOCK and the function keys are
// never returned, so they can never be bound.
int32_t GetFirstPressedKey();


