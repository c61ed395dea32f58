// The option pages of the title menu. Rows are drawn in the big font at the
// menu's text column, the cursor row highlighted; volumes, sensitivity and
// display values have a left and a right arrow that the mouse can click.
#include "game/option_menus.h"

#include "core/fonts.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/save_screens.h"
#include "platform/graphics.h"

namespace {


// Rows of CONFIG, SOUND, DISPLAY and MOUSE CONFIG: from y 190, 36 apart,
// under a title at y 136.
constexpr int kOptionRowsY = 190;
constexpr int kOptionRowPitch = 36;
constexpr int kOptionTitleY = 136;
// The arrows sit 8 pixels above their row's text.
constexpr int kArrowRaise = 8;

// KEY CONFIG: 20 rows from y 68, 20 apart, title at y 14.
constexpr int kKeyRowsY = 68;
constexpr int kKeyRowPitch = 20;
constexpr int kKeyRows = 20;
constexpr int kKeyDefaultRow = 18;
constexpr int kKeyReturnRow = 19;
// Key names and pad buttons stand 264 pixels right of the labels.
constexpr int kBindingColumn = 264;

// PAD CONFIG: 9 rows from y 190, 28 apart.
constexpr int kPadRowPitch = 28;
constexpr int kPadRows = 9;
constexpr int kPadDefaultRow = 7;
constexpr int kPadReturnRow = 8;

// SOUND: arrows of the two volume rows.
constexpr int kSoundLeftArrowX = 283;
constexpr int kSoundRightArrowX = 355;
constexpr int kVolumeMax = 100;
// DISPLAY: arrows of its three setting rows; values 291 right of the labels.
constexpr int kDisplayLeftArrowX = 293;
constexpr int kDisplayRightArrowX = 446;
constexpr int kDisplayValueColumn = 291;
// MOUSE CONFIG: arrows of the sensitivity row.
constexpr int kMouseLeftArrowX = 363;
constexpr int kMouseRightArrowX = 423;
constexpr int kSensitivityMin = 1;
constexpr int kSensitivityMax = 10;

constexpr const char* kConfigRows[6] = {"KEY CONFIG", "MOUSE CONFIG", "PAD CONFIG",
                                        "SOUND",      "DISPLAY",      "RETURN"};
constexpr int16_t kConfigTargets[6] = {PAGE_KEY_CONFIG, PAGE_MOUSE_CONFIG, PAGE_PAD_CONFIG,
                                       PAGE_SOUND,      PAGE_DISPLAY,      PAGE_TOP};

constexpr const char* kKeyRowLabels[kKeyRows] = {
    "LEFT",           "RIGHT",          "UP",           "DOWN",           "JUMP",
    "NEXT WEAPON",    "PREVIOUS WEAPON", "SELECT HANDGUN", "SELECT RIFLE",  "SELECT SHOTGUN",
    "SELECT GRANADE", "SELECT ROCKET",  "SELECT MISSILE", "SELECT L-GUN",  "SELECT RAILGUN",
    "SCREEN SHOT",    "RESET",          "PAUSE",        "DEFAULT",        "RETURN"};
// The arrow keys always work beside the bound direction keys.
constexpr const char* kArrowKeyNotes[4] = {"            AND LEFT", "            AND RIGHT",
                                           "            AND UP", "            AND DOWN"};

constexpr const char* kPadRowLabels[kPadRows] = {"SHOT",  "JUMP",        "NEXT WEAPON",
                                                 "PREVIOUS WEAPON", "BLADE", "SCREEN SHOT",
                                                 "PAUSE", "DEFAULT",     "RETURN"};

constexpr const char* kDisplayRows[4] = {"WINDOW MODE", "RESOLUTION", "ASPECT RATIO", "RETURN"};
constexpr const char* kAspectNames[3] = {"4:3", "16:10", "16:9"};

void GoToPage(TitleMenuState& menu, int16_t page) {
  menu.page = page;
  menu.cursor = 0;
  PlaySoundEffect(SE_MENU_OK);
}

// The cursor row's binding blinks: drawn only on even eighths of the clock.
bool IsBlinkOn() { return (FrameCounter / 8) % 2 == 0; }

int32_t LeftHold() { return GetPadHoldCount(DirectionIndices[kDirectionLeft]); }
int32_t RightHold() { return GetPadHoldCount(DirectionIndices[kDirectionRight]); }

// Which arrow of the cursor row the pointer is on, taken with the cursor of
// the previous frame and only in mouse-menu mode; only x is tested.
void TestArrowPointer(TitleMenuState& menu, int leftX, int rightX, int arrowRows) {
  menu.pointedRow = -1;
  menu.leftArrowPointed = false;
  menu.rightArrowPointed = false;
  if (MouseMenuMode != 1 || menu.cursor < 0 || menu.cursor >= arrowRows) return;
  menu.pointedRow = menu.cursor;
  if (leftX <= CursorX && CursorX <= leftX + kArrowSize) {
    menu.leftArrowPointed = true;
  } else if (rightX <= CursorX && CursorX <= rightX + kArrowSize) {
    menu.rightArrowPointed = true;
  }
}

// -1, 0 or +1: a value row's step in this frame. With the mouse, SHOT (the
// left button) over an arrow of the cursor row; else LEFT and RIGHT.
// `repeat` chooses repeat (volumes, sensitivity) or single presses (display).
int GetValueStep(const TitleMenuState& menu, bool repeat) {
  if (MouseMenuMode == 1) {
    const int32_t shot = GetPadHoldCount(PadBindings[PAD_SHOT]);
    const bool fired = repeat ? IsMenuRepeat(shot) : shot == 1;
    if (!fired || menu.pointedRow != menu.cursor) return 0;
    if (menu.leftArrowPointed) return -1;
    if (menu.rightArrowPointed) return 1;
    return 0;
  }
  const int32_t left = LeftHold();
  const int32_t right = RightHold();
  if (repeat ? IsMenuRepeat(left) : left == 1) return -1;
  if (repeat ? IsMenuRepeat(right) : right == 1) return 1;
  return 0;
}

void DrawArrowPair(const TitleMenuState& menu, int leftX, int rightX, int row, int rowY) {
  const bool here = menu.pointedRow == row;
  const int y = rowY - kArrowRaise;
  platform::DrawPicture(leftX, y, menu.leftArrowPictures[here && menu.leftArrowPointed ? 1 : 0], true);
  platform::DrawPicture(rightX, y, menu.rightArrowPictures[here && menu.rightArrowPointed ? 1 : 0], true);
}

void DrawOptionRows(const TitleMenuState& menu, const char* const* rows, int count) {
  for (int i = 0; i < count; ++i) {
    DrawBigText(menu.textX, kOptionRowsY + kOptionRowPitch * i, rows[i], menu.cursor == i);
  }
}

int16_t ClampSetting(int value, int low, int high) {
  if (value < low) return static_cast<int16_t>(low);
  if (value > high) return static_cast<int16_t>(high);
  return static_cast<int16_t>(value);
}

}  // namespace

// ---- CONFIG ----------------------------------------------------------------

void UpdateConfigPage(TitleMenuState& menu) {
  menu.cursor = UpdateMenuCursor(menu.cursor, 6, kOptionRowsY, kOptionRowPitch, true, kOptionRowPitch);
  if (!IsMenuConfirmPressed() || menu.cursor < 0 || menu.cursor > 5) return;
  const int16_t target = kConfigTargets[menu.cursor];
  GoToPage(menu, target);
  if (target == PAGE_DISPLAY) {
    menu.entryWindowed = Windowed;
    menu.entryHiRes = HiRes;
  }
}

void DrawConfigPage(const TitleMenuState& menu) {
  DrawBigText(menu.textX, kOptionTitleY, "CONFIG", true);
  DrawOptionRows(menu, kConfigRows, 6);
}

// ---- KEY CONFIG ------------------------------------------------------------

void UpdateKeyConfigPage(TitleMenuState& menu) {
  ControlConfigOpen = 1;
  menu.cursor = UpdateMenuCursor(menu.cursor, kKeyRows, kKeyRowsY, kKeyRowPitch, true, kKeyRowPitch);
  if (IsMenuConfirmPressed()) {
    if (menu.cursor == kKeyReturnRow) {
      // Leaving ends this frame's work here: the cursor is back on row 0, and
      // the RETURN that chose RETURN must not be captured as LEFT's key.
      GoToPage(menu, PAGE_CONFIG);
      return;
    }
    if (menu.cursor == kKeyDefaultRow) {
      for (int i = 0; i < kKeyBindingCount; ++i) KeyBindings[i] = kDefaultKeyBindings[i];
      PlaySoundEffect(SE_MENU_OK);
    }
  }
  // Key capture: the key pressed now is bound to the cursor row's action, and
  // the row that held that key takes the old one, so that two actions never
  // share a key through this page. RETURN too is captured on these rows.
  const int32_t key = menu.heldKey;
  if (key > 0 && menu.cursor >= 0 && menu.cursor < kKeyConfigActionRows &&
      GetKeyHoldCount(static_cast<int16_t>(key)) == 1) {
    const int binding = KeyConfigRowBinding[menu.cursor];
    const int32_t old = KeyBindings[binding];
    KeyBindings[binding] = key;
    for (int row = 0; row < kKeyConfigActionRows; ++row) {
      if (row == menu.cursor) continue;
      const int other = KeyConfigRowBinding[row];
      if (KeyBindings[other] == key) {
        KeyBindings[other] = old;
        break;
      }
    }
  }
}

void DrawKeyConfigPage(const TitleMenuState& menu) {
  const int x = menu.textX;
  DrawBigText(x, 14, "KEY CONFIG", true);
  for (int row = 0; row < kKeyRows; ++row) {
    const int y = kKeyRowsY + kKeyRowPitch * row;
    const bool lit = menu.cursor == row;
    DrawBigText(x, y, kKeyRowLabels[row], lit);
    if (row >= kKeyConfigActionRows) continue;
    if (!lit || IsBlinkOn()) DrawKeyName(x + kBindingColumn, y, KeyBindings[KeyConfigRowBinding[row]], lit);
    if (row < 4) DrawBigText(x + kBindingColumn, y, kArrowKeyNotes[row], lit);
  }
}

// ---- MOUSE CONFIG ----------------------------------------------------------

void UpdateMousePage(TitleMenuState& menu) {
  TestArrowPointer(menu, kMouseLeftArrowX, kMouseRightArrowX, 1);
  menu.cursor = UpdateMenuCursor(menu.cursor, 3, kOptionRowsY, kOptionRowPitch, true, kOptionRowPitch);
  if (menu.cursor == 0) {
    const int step = GetValueStep(menu, true);
    if (step != 0) MouseSensitivity = ClampSetting(MouseSensitivity + step, kSensitivityMin, kSensitivityMax);
  }
  if (!IsMenuConfirmPressed()) return;
  if (menu.cursor == 1) {
    MouseSensitivity = kDefaultMouseSensitivity;
    PlaySoundEffect(SE_MENU_OK);
  } else if (menu.cursor == 2) {
    GoToPage(menu, PAGE_CONFIG);
  }
}

void DrawMousePage(const TitleMenuState& menu) {
  const int x = menu.textX;
  DrawBigText(x, kOptionTitleY, "MOUSE CONFIG", true);
  DrawBigText(x, kOptionRowsY, "MOUSE SENSITIVITY", menu.cursor == 0);
  DrawBigNumber(x + 216, kOptionRowsY, MouseSensitivity, 10, menu.cursor == 0);
  DrawBigText(x, kOptionRowsY + kOptionRowPitch, "DEFAULT", menu.cursor == 1);
  DrawBigText(x, kOptionRowsY + 2 * kOptionRowPitch, "RETURN", menu.cursor == 2);
  DrawArrowPair(menu, kMouseLeftArrowX, kMouseRightArrowX, 0, kOptionRowsY);
}

// ---- PAD CONFIG ------------------------------------------------------------

void UpdatePadConfigPage(TitleMenuState& menu) {
  ControlConfigOpen = 1;
  menu.cursor = UpdateMenuCursor(menu.cursor, kPadRows, kOptionRowsY, kPadRowPitch, true, kPadRowPitch);
  bool buttonPressed = false;
  for (int i = 4; i <= 11; ++i) {
    if (GetPadHoldCount(i) == 1) buttonPressed = true;
  }
  const int32_t button = menu.heldPadButton;
  if (button >= 1 && menu.cursor >= 0 && menu.cursor < kPadConfigActionRows && buttonPressed) {
    // Button capture, with the same swap as KEY CONFIG.
    const int binding = PadConfigRowBinding[menu.cursor];
    const int32_t old = PadBindings[binding];
    PadBindings[binding] = button;
    for (int row = 0; row < kPadConfigActionRows; ++row) {
      if (row == menu.cursor) continue;
      const int other = PadConfigRowBinding[row];
      if (PadBindings[other] == button) {
        PadBindings[other] = old;
        break;
      }
    }
    return;
  }
  if (!IsMenuConfirmPressed()) return;
  if (menu.cursor == kPadDefaultRow) {
    for (int i = 0; i < kPadBindingCount; ++i) PadBindings[i] = kDefaultPadBindings[i];
    PlaySoundEffect(SE_MENU_OK);
  } else if (menu.cursor == kPadReturnRow) {
    GoToPage(menu, PAGE_CONFIG);
  }
}

void DrawPadConfigPage(const TitleMenuState& menu) {
  const int x = menu.textX;
  DrawBigText(x, kOptionTitleY, "PAD CONFIG", true);
  for (int row = 0; row < kPadRows; ++row) {
    const int y = kOptionRowsY + kPadRowPitch * row;
    const bool lit = menu.cursor == row;
    DrawBigText(x, y, kPadRowLabels[row], lit);
    if (row >= kPadConfigActionRows) continue;
    // A binding to a direction entry (0-3) has no button number to show.
    const int32_t shown = PadBindings[PadConfigRowBinding[row]] - 3;
    if (shown >= 0 && (!lit || IsBlinkOn())) DrawBigNumber(x + kBindingColumn, y, shown, 1, lit);
  }
}

// ---- SOUND -----------------------------------------------------------------

void UpdateSoundPage(TitleMenuState& menu) {
  TestArrowPointer(menu, kSoundLeftArrowX, kSoundRightArrowX, 2);
  menu.cursor = UpdateMenuCursor(menu.cursor, 3, kOptionRowsY, kOptionRowPitch, true, kOptionRowPitch);
  if (menu.cursor == 0 || menu.cursor == 1) {
    const int step = GetValueStep(menu, true);
    if (step != 0) {
      int16_t& volume = menu.cursor == 0 ? SeVolume : MusicVolume;
      const int16_t changed = ClampSetting(volume + step, 0, kVolumeMax);
      if (changed != volume) {
        volume = changed;
        if (menu.cursor == 0) {
          ApplySoundEffectVolumes(0, true);
        } else {
          ApplyMusicVolume();
        }
      }
    }
  }
  if (IsMenuConfirmPressed() && menu.cursor == 2) GoToPage(menu, PAGE_CONFIG);
}

void DrawSoundPage(const TitleMenuState& menu) {
  const int x = menu.textX;
  DrawBigText(x, kOptionTitleY, "SOUND", true);
  DrawBigText(x, kOptionRowsY, "SE VOLUME", menu.cursor == 0);
  DrawBigNumber(x + 150, kOptionRowsY, SeVolume, 10, menu.cursor == 0);
  DrawBigText(x, kOptionRowsY + kOptionRowPitch, "MUSIC VOLUME", menu.cursor == 1);
  DrawBigNumber(x + 150, kOptionRowsY + kOptionRowPitch, MusicVolume, 10, menu.cursor == 1);
  DrawBigText(x, kOptionRowsY + 2 * kOptionRowPitch, "RETURN", menu.cursor == 2);
  for (int row = 0; row < 2; ++row) {
    DrawArrowPair(menu, kSoundLeftArrowX, kSoundRightArrowX, row, kOptionRowsY + kOptionRowPitch * row);
  }
}

// ---- DISPLAY ---------------------------------------------------------------

void UpdateDisplayPage(TitleMenuState& menu) {
  TestArrowPointer(menu, kDisplayLeftArrowX, kDisplayRightArrowX, 3);
  menu.cursor = UpdateMenuCursor(menu.cursor, 4, kOptionRowsY, kOptionRowPitch, true, kOptionRowPitch);
  const int step = GetValueStep(menu, false);
  if (step != 0) {
    switch (menu.cursor) {
      case 0:
        Windowed = Windowed ? 0 : 1;
        break;
      case 1:
        // 640*480 has only the 4:3 shape.
        HiRes = HiRes ? 0 : 1;
        if (HiRes == 0) AspectSetting = 0;
        break;
      case 2: {
        int aspect = AspectSetting + step;
        if (aspect < 0) aspect = 2;
        if (aspect > 2) aspect = 0;
        AspectSetting = static_cast<int16_t>(aspect);
        // The wide shapes need 1024*768.
        if (aspect != 0) HiRes = 1;
        break;
      }
      default:
        break;
    }
  }
  if (IsMenuConfirmPressed() && menu.cursor == 3) GoToPage(menu, PAGE_CONFIG);
}

void DrawDisplayPage(const TitleMenuState& menu) {
  const int x = menu.textX;
  DrawBigText(x, kOptionTitleY, "DISPLAY", true);
  DrawOptionRows(menu, kDisplayRows, 4);
  const int valueX = x + kDisplayValueColumn;
  DrawBigText(valueX, kOptionRowsY, Windowed ? "ON" : "OFF", menu.cursor == 0);
  DrawBigText(valueX, kOptionRowsY + kOptionRowPitch, HiRes ? "1024*768" : "640*480", menu.cursor == 1);
  const int aspect = (AspectSetting >= 0 && AspectSetting <= 2) ? AspectSetting : 0;
  DrawBigText(valueX, kOptionRowsY + 2 * kOptionRowPitch, kAspectNames[aspect], menu.cursor == 2);
  for (int row = 0; row < 3; ++row) {
    DrawArrowPair(menu, kDisplayLeftArrowX, kDisplayRightArrowX, row, kOptionRowsY + kOptionRowPitch * row);
  }
}

void RequestDisplayRestartIfChanged(const TitleMenuState& menu) {
  if (Windowed != menu.entryWindowed || HiRes != menu.entryHiRes) RestartRequest = 1;
}
