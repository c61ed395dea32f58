// What the game keeps between runs, as small text files in the Option folder:
// one file per setting (volumes, screen, mouse sensitivity, every key and pad
// binding), the best scores and times per difficulty and the screenshot
// counter. Screenshots go to ScreenShots/SS0000.bmp onward.
//
// Files are found ignoring letter case, for reading and writing alike, read
// leniently (white space and either line end) and checked: a missing file or
// a value out of its range keeps the default. Files are replaced whole
// (written beside and renamed over), and the folders are made when a write
// needs them. A file that cannot be written is named on standard error with
// the system's reason, and the old one stays as it was.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

// ---- display settings --------------------------------------------------------

// Volumes 0-100 (0 at program start; a missing file leaves them unchanged).
inline int16_t SeVolume = 0;
inline int16_t MusicVolume = 0;
// 0 4:3, 1 16:10, 2 16:9.
inline int16_t AspectSetting = 0;
// 1 = 1024 by 768 screen, 0 = 640 by 480.
inline uint8_t HiRes = 0;
// 1 = window, 0 = full screen.
inline uint8_t Windowed = 0;

// ---- control settings --------------------------------------------------------

inline constexpr int kKeyBindingCount = 18;
inline constexpr int kPadBindingCount = 7;

// Indices into KeyBindings.
enum KeyAction : int {
  KEY_LEFT = 0,
  KEY_UP = 1,
  KEY_RIGHT = 2,
  KEY_DOWN = 3,
  KEY_JUMP = 4,
  KEY_NEXT_WEAPON = 5,
  KEY_PREVIOUS_WEAPON = 6,
  // The keys that put each gun in hand.
  KEY_SELECT_HANDGUN = 7,
  KEY_SELECT_RIFLE = 8,
  KEY_SELECT_SHOTGUN = 9,
  KEY_SELECT_GRENADE = 10,
  KEY_SELECT_ROCKET = 11,
  KEY_SELECT_MISSILE = 12,
  KEY_SELECT_LIGHTNING = 13,
  KEY_SELECT_RAILGUN = 14,
  KEY_SCREEN_SHOT = 15,
  KEY_RESET = 16,
  KEY_PAUSE = 17,
};

// Indices into PadBindings.
enum PadAction : int {
  PAD_JUMP = 0,
  PAD_SHOT = 1,
  PAD_BLADE = 2,
  PAD_NEXT_WEAPON = 3,
  PAD_PREVIOUS_WEAPON = 4,
  PAD_SCREEN_SHOT = 5,
  PAD_PAUSE = 6,
};

// A, W, D, S, SPACE, E, Q, keys 1-8, P, M, left CTRL.
inline constexpr int32_t kDefaultKeyBindings[kKeyBindingCount] = {
    30, 17, 32, 31, 57, 18, 16, 2, 3, 4, 5, 6, 7, 8, 9, 25, 50, 29};
// VirtualPad indices; the option menu shows a button as index - 3.
inline constexpr int32_t kDefaultPadBindings[kPadBindingCount] = {5, 4, 6, 9, 8, 10, 7};

// Key code (0-255) of each key action.
inline int32_t KeyBindings[] = {
    kDefaultKeyBindings[0],  kDefaultKeyBindings[1],  kDefaultKeyBindings[2],
    kDefaultKeyBindings[3],  kDefaultKeyBindings[4],  kDefaultKeyBindings[5],
    kDefaultKeyBindings[6],  kDefaultKeyBindings[7],  kDefaultKeyBindings[8],
    kDefaultKeyBindings[9],  kDefaultKeyBindings[10], kDefaultKeyBindings[11],
    kDefaultKeyBindings[12], kDefaultKeyBindings[13], kDefaultKeyBindings[14],
    kDefaultKeyBindings[15], kDefaultKeyBindings[16], kDefaultKeyBindings[17]};
static_assert(std::size(KeyBindings) == kKeyBindingCount, "one key per key action");
// VirtualPad index (0-15) of each pad action.
inline int32_t PadBindings[] = {kDefaultPadBindings[0], kDefaultPadBindings[1], kDefaultPadBindings[2],
                                kDefaultPadBindings[3], kDefaultPadBindings[4], kDefaultPadBindings[5],
                                kDefaultPadBindings[6]};
static_assert(std::size(PadBindings) == kPadBindingCount, "one pad button per pad action");
// VirtualPad index of LEFT, UP, RIGHT, DOWN; never changes.
inline constexpr int32_t kDirectionIndices[4] = {1, 3, 2, 0};
inline int32_t DirectionIndices[4] = {kDirectionIndices[0], kDirectionIndices[1],
                                      kDirectionIndices[2], kDirectionIndices[3]};
// The directions' entries in DirectionIndices.
inline constexpr int kDirectionLeft = 0;
inline constexpr int kDirectionUp = 1;
inline constexpr int kDirectionRight = 2;
inline constexpr int kDirectionDown = 3;
// 1-10; 5 puts the cursor on the pointer, lower trails it, higher speeds it up.
inline constexpr int32_t kDefaultMouseSensitivity = 5;
inline int32_t MouseSensitivity = kDefaultMouseSensitivity;

// ---- files -------------------------------------------------------------------

// Every setting but the volumes to its default, as declared above.
void SetDefaultOptions();
// Every default first (volumes excepted), then each settings file on its own.
void LoadOptions();
// Writes every settings file; false when any could not be written (each such
// file is named on standard error, the others are written all the same).
bool SaveOptions();
bool SaveScreenOption();

// Score files of difficulties 0-3, each on its own: a missing or unreadable
// file leaves only its own difficulty's row as it was.
void LoadScoreFiles();
// The score file of CurrentDifficulty.
bool SaveScoreFile();
void LoadBestTimes();
void LoadScreenshotCounter();
bool SaveScreenshotCounter();

// 1 during every frame in which KEY CONFIG or PAD CONFIG is on screen, so the
// screenshot input can be rebound without taking pictures.
inline uint8_t ControlConfigOpen = 0;
bool IsControlConfigOpen();

// The present step's screenshot: when the pad SCREEN SHOT input was pressed
// this frame, the counter is not negative and no control configuration page
// is open, saves the top-left 640x480 of the back buffer as
// ScreenShots/SS%04d.bmp, with the first number from the counter on whose
// file does not exist yet (an existing picture is never replaced), and counts
// on past it.
void TakeScreenshotIfRequested();

// screen.dat's number and back: aspect * 100 + hi-res * 10 + windowed.
// Decoding fails (false) for a number that is no screen setting.
bool DecodeScreenSetting(int32_t value, int16_t& aspect, uint8_t& hiRes, uint8_t& windowed);
int32_t EncodeScreenSetting(int16_t aspect, uint8_t hiRes, uint8_t windowed);

// ---- helpers shared with the save slots ---------------------------------------

// Skips white space at p, then reads an optionally signed decimal integer and
// moves p past it. False (p unchanged) when no digits follow or the number
// does not fit 32 bits.
bool ReadLeadingInt(const char*& p, int32_t& out);
// A small file read whole (at most maxBytes), found ignoring letter case;
// false when it cannot be opened, is a folder or is longer.
bool ReadSmallFile(const std::string& path, std::string& out, size_t maxBytes = 4096);
// Makes the file's folder when needed, then replaces the file whole (found
// ignoring letter case, as the reads find it). On failure prints one line,
// "KELVARIN: cannot write <file>: <reason>", on standard error and returns
// false; the old file is then untouched.
bool WriteFileWhole(const std::string& path, const std::string& contents);
