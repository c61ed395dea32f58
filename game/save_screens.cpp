// The LOAD and SAVE screens, their slot list, the automatic save and the
// menu cursor routine.
#include "game/save_screens.h"

#include <cstdio>

#include "core/fonts.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/present.h"
#include "core/settings.h"
#include "core/sound.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/stage_flow.h"

namespace {

// Sound effects of the menus.


// The list shows 8 rows of 38 pixels from y 112.
constexpr int kListRows = 8;
constexpr int kListFirstY = 112;
constexpr int kListPitch = 38;
constexpr int kLoadEntries = 61;  // the automatic save and files 1-60
constexpr int kSaveEntries = 60;  // files 1-60
// Scroll arrows: x 304-336, the up one from y 54, the down one from y 407.
constexpr int kArrowX = 304;
constexpr int kUpArrowY = 54;
constexpr int kDownArrowY = 407;
// The SAVE screen closes this many frames after the write.
constexpr int kSaveDoneFrames = 64;

enum class SaveMode { LIST, DIALOG, DONE };

// What one run of either screen keeps between its frames.
struct SlotScreen {
  int16_t cursor = 0;
  int16_t top = 0;
  int16_t framesOnScreen = 0;
  int32_t counter = 0;
  bool upPointed = false;
  bool downPointed = false;
  bool cancelPointed = false;
  int32_t upArrowPictures[2] = {};
  int32_t downArrowPictures[2] = {};
  int32_t backgroundPicture = 0;
  int32_t dialogPicture = 0;
};

bool IsPadPressed(int action) { return GetPadHoldCount(PadBindings[action]) == 1; }

bool IsPointerOnCancelButton() {
  const int x = CancelButtonRect[0], y = CancelButtonRect[1];
  const int w = CancelButtonRect[2], h = CancelButtonRect[3];
  return x < CursorX && CursorX < x + w && y < CursorY && CursorY < y + h;
}

void OpenSlotScreen(SlotScreen& screen, bool forSave) {
  platform::SetMousePosition(320, 240);
  CursorX = 320;
  CursorY = 240;
  screen = SlotScreen{};
  RefreshSaveSlotList(forSave);
  platform::LoadPictureCells("data/selectU.bmp", 2, 2, 1, 32, 32, screen.upArrowPictures);
  platform::LoadPictureCells("data/selectD.bmp", 2, 2, 1, 32, 32, screen.downArrowPictures);
  screen.backgroundPicture = platform::LoadPicture("data/demo/demoback1.bmp");
  if (forSave) screen.dialogPicture = platform::LoadPicture("data/dialog_sav.png");
}

void CloseSlotScreen(SlotScreen& screen) {
  for (int i = 0; i < 2; ++i) {
    platform::DeletePicture(screen.upArrowPictures[i]);
    platform::DeletePicture(screen.downArrowPictures[i]);
    screen.upArrowPictures[i] = 0;
    screen.downArrowPictures[i] = 0;
  }
  platform::DeletePicture(screen.backgroundPicture);
  platform::DeletePicture(screen.dialogPicture);
  screen.backgroundPicture = 0;
  screen.dialogPicture = 0;
}

// The list cursor follows the pointer in mouse-menu mode (the row under it,
// counted from `top`, or the scroll arrows), and `top` follows the cursor
// keys otherwise.
void TrackListPointer(SlotScreen& screen, int16_t previousCursor) {
  if (MouseMenuMode == 1) {
    int cursor = screen.cursor + screen.top;
    if (cursor < screen.top || cursor > screen.top + kListRows - 1) cursor = -1;
    screen.upPointed = false;
    screen.downPointed = false;
    if (kArrowX <= CursorX && CursorX <= kArrowX + kArrowSize) {
      if (kUpArrowY <= CursorY && CursorY <= kUpArrowY + kArrowSize) {
        screen.upPointed = true;
        cursor = -1;
      } else if (kDownArrowY <= CursorY && CursorY <= kDownArrowY + kArrowSize) {
        screen.downPointed = true;
        cursor = -1;
      }
    }
    screen.cursor = static_cast<int16_t>(cursor);
    if (screen.cursor >= 0 && screen.cursor != previousCursor) PlaySoundEffect(SE_MENU_OK);
  } else {
    screen.upPointed = false;
    screen.downPointed = false;
    if (screen.cursor >= screen.top + kListRows) screen.top = static_cast<int16_t>(screen.cursor - (kListRows - 1));
    if (screen.cursor < screen.top) screen.top = screen.cursor;
  }
}

// Scrolls the list by one row, wrapping between 0 and lastTop.
void ScrollList(SlotScreen& screen, int step, int lastTop) {
  int top = screen.top + step;
  if (top < 0) top = lastTop;
  if (top > lastTop) top = 0;
  screen.top = static_cast<int16_t>(top);
}

// The scroll arrows held with SHOT (on repeat) while no row is pointed at,
// and the mouse wheel in mouse-menu mode.
void ScrollListByPointer(SlotScreen& screen, int lastTop) {
  if (screen.cursor < 0 && IsMenuRepeat(GetPadHoldCount(PadBindings[PAD_SHOT]))) {
    if (screen.upPointed) ScrollList(screen, -1, lastTop);
    if (screen.downPointed) ScrollList(screen, 1, lastTop);
  }
  if (MouseMenuMode == 1) {
    const int wheel = platform::TakeMouseWheel();
    if (wheel > 0) ScrollList(screen, -1, lastTop);
    if (wheel < 0) ScrollList(screen, 1, lastTop);
  }
}

void DrawPointerPicture(const SlotScreen& screen) {
  if (MouseMenuMode != 1) return;
  platform::DrawPictureRotated(CursorX, CursorY, 1.0, 0.0, CursorPictures[(screen.counter / 4) % 4], true);
}

void DrawScrollArrows(const SlotScreen& screen, bool showPointed) {
  platform::DrawPicture(kArrowX, kUpArrowY, screen.upArrowPictures[showPointed && screen.upPointed ? 1 : 0], true);
  platform::DrawPicture(kArrowX, kDownArrowY, screen.downArrowPictures[showPointed && screen.downPointed ? 1 : 0], true);
}

// Copies a text into a fixed field, cutting it to the field.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  size_t i = 0;
  for (; i + 1 < N && text[i] != '\0'; ++i) field[i] = text[i];
  field[i] = '\0';
}

void AdvanceSlotScreenCounters(SlotScreen& screen) {
  screen.counter = (screen.counter + 1) % kFrameCountWrap;
  if (screen.framesOnScreen < 8) ++screen.framesOnScreen;
}

// Backing out of either screen: ESC or the pad BLADE or JUMP input.
bool IsSlotScreenBackPressed() {
  return GetKeyHoldCount(kKeyEscape) == 1 || IsPadPressed(PAD_BLADE) || IsPadPressed(PAD_JUMP);
}

}  // namespace

// ---- menus -----------------------------------------------------------------

bool IsMenuRepeat(int32_t holdCount) { return holdCount == 1 || holdCount > 16; }

bool IsMenuConfirmPressed() {
  return GetPadHoldCount(PadBindings[PAD_SHOT]) == 1 || GetKeyHoldCount(kKeyReturn) == 1;
}

int16_t UpdateMenuCursor(int16_t cursor, int16_t rows, int32_t firstY, int32_t pitch,
                         bool playSound, int32_t rowHeight) {
  if (rowHeight < 0) rowHeight = pitch;
  if (MouseMenuMode == 0) {
    // DirectionIndices holds the pad entries of LEFT, UP, RIGHT, DOWN.
    if (IsMenuRepeat(GetPadHoldCount(DirectionIndices[kDirectionUp]))) {
      --cursor;
      PlaySoundEffect(SE_MENU_CURSOR);
    } else if (IsMenuRepeat(GetPadHoldCount(DirectionIndices[kDirectionDown]))) {
      ++cursor;
      PlaySoundEffect(SE_MENU_CURSOR);
    }
    if (cursor < 0) cursor = static_cast<int16_t>(rows - 1);
    if (cursor >= rows) cursor = 0;
    return cursor;
  }
  for (int i = 0; i < rows; ++i) {
    const int32_t rowTop = firstY + i * pitch;
    if (rowTop <= CursorY && CursorY < rowTop + rowHeight) {
      if (i != cursor && playSound) PlaySoundEffect(SE_MENU_CURSOR);
      return static_cast<int16_t>(i);
    }
  }
  return -1;
}

// ---- the slot list ---------------------------------------------------------

void RefreshSaveSlotList(bool forSave) {
  const int entries = forSave ? kSaveEntries : kLoadEntries;
  for (int i = 0; i < entries; ++i) {
    const int file = forSave ? i + 1 : i;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int32_t difficulty = 0, stage = 0, score = 0, hp = 0;
    if (ReadSaveSlotSummary(file, year, month, day, hour, minute, difficulty, stage, score, hp)) {
      SaveSlotDifficulty[i] = static_cast<int16_t>(difficulty);
      SaveSlotHp[i] = static_cast<int16_t>(hp);
      // The values come from a file: formatted with bounds and cut to the
      // list's fields; a difficulty outside 0-3 takes the empty fifth name.
      char text[64];
      std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", static_cast<int>(year),
                    static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                    static_cast<int>(minute));
      CopyText(SaveSlotDateText[i], text);
      const int nameIndex = (difficulty >= 0 && difficulty <= 3) ? difficulty : 4;
      const auto stageNumber = static_cast<int16_t>(stage);
      std::snprintf(text, sizeof text, "%6.7s %d-%02d", DifficultyNames[nameIndex],
                    GetAreaIndexOfStage(stageNumber) + 1,
                    static_cast<int>(GetStageNumberInArea(stageNumber)));
      CopyText(SaveSlotStageText[i], text);
      SaveSlotScore[i] = score;
      SaveSlotExists[i] = 1;
    } else {
      SaveSlotDifficulty[i] = 4;
      SaveSlotHp[i] = 0;
      SaveSlotDateText[i][0] = '\0';
      SaveSlotStageText[i][0] = '\0';
      SaveSlotScore[i] = -1;
      SaveSlotExists[i] = 0;
    }
  }
}

void DrawSaveSlotList(int16_t top, int16_t cursor, bool forSave, bool cancelPointed) {
  platform::SetBlend(platform::Blend::Alpha, 128);
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(0, 0, 0), true);
  platform::SetBlend(platform::Blend::None, 0);

  DrawBigText(287, 20, forSave ? "SAVE" : "LOAD", true);
  DrawBigText(540, 440, "CANCEL", cancelPointed);
  DrawSmallText(20, 86, "FILE", true);
  DrawSmallText(82, 86, "DATE", true);
  DrawSmallText(283, 86, "STAGE", true);
  DrawSmallText(417, 86, "HP", true);
  DrawSmallText(521, 86, "SCORE", true);

  const int entries = forSave ? kSaveEntries : kLoadEntries;
  for (int r = 0; r < kListRows; ++r) {
    const int e = top + r;
    if (e < 0 || e >= entries) continue;
    const int y = kListPitch * r;
    const bool lit = (e == cursor);
    if (lit) {
      platform::SetBlend(platform::Blend::Alpha, 192);
      platform::DrawPicture(14, y + 104, MenuHighlightPicture, true);
      platform::SetBlend(platform::Blend::None, 0);
    }
    if (forSave) {
      DrawSmallNumber(23, y + 112, e + 1, 2, lit);
    } else if (e == 0) {
      DrawSmallText(20, y + 105, "AUTO", lit);
      DrawSmallText(20, y + 119, "SAVE", lit);
    } else {
      DrawSmallNumber(23, y + 112, e, 2, lit);
    }
    DrawSmallText(82, y + 112, SaveSlotDateText[e], lit);
    DrawSmallText(283, y + 112, SaveSlotStageText[e], lit);

    // HP bar, red for low HP shading to green; 1 HP still shows a sliver.
    int hp = SaveSlotHp[e];
    if (hp > kFullHp) hp = kFullHp;
    int w = hp > 0 ? hp * 96 / kFullHp : 0;
    if (hp > 0 && w < 1) w = 1;
    if (w > 0) {
      platform::DrawBox(417, y + 115, 515, y + 125, platform::PackColor(64, 64, 64), true);
      platform::DrawBox(418, y + 116, 418 + w, y + 124, platform::PackColor(255 - w, 159 + w, 155), true);
    }
    if (SaveSlotScore[e] >= 0) DrawSmallNumber(521, y + 112, SaveSlotScore[e], 8, lit);
  }
}

// ---- LOAD ------------------------------------------------------------------

bool RunLoadGameScreen(bool& cancelled) {
  SlotScreen screen;
  cancelled = false;
  OpenSlotScreen(screen, false);
  const int lastTop = kLoadEntries - kListRows;  // 53
  bool running = true;
  for (;;) {
    UpdateInputMode(true);
    screen.cancelPointed = IsPointerOnCancelButton();
    PollInput(true);

    const int16_t previousCursor = screen.cursor;
    screen.cursor = UpdateMenuCursor(screen.cursor, kLoadEntries, kListFirstY, kListPitch, false, kListPitch);

    if (screen.framesOnScreen > 1) {
      TrackListPointer(screen, previousCursor);

      platform::DrawPicture(0, 0, screen.backgroundPicture, true);
      DrawSaveSlotList(screen.top, screen.cursor, false, screen.cancelPointed);
      DrawScrollArrows(screen, true);
      DrawPointerPicture(screen);

      ScrollListByPointer(screen, lastTop);

      const bool confirm = IsMenuConfirmPressed();
      // CANCEL is tested first, so a pointer left on it wins over the cursor row.
      if (screen.cancelPointed && confirm) {
        cancelled = true;
        PlaySoundEffect(SE_MENU_CANCEL);
        break;
      }
      if (screen.cursor >= 0 && screen.cursor < kLoadEntries && confirm && SaveSlotExists[screen.cursor]) {
        if (LoadSaveSlot(screen.cursor)) {
          PlaySoundEffect(SE_MENU_OK);
        } else {
          cancelled = true;
          PlaySoundEffect(SE_MENU_CANCEL);
        }
        break;
      }
      if (IsSlotScreenBackPressed() || GetKeyHoldCount(static_cast<int16_t>(KeyBindings[KEY_RESET])) == 1) {
        cancelled = true;
        PlaySoundEffect(SE_MENU_CANCEL);
        break;
      }
    }

    running = PresentFrame(true);
    if (!running) {
      LeaveStageLoop = 1;
      StageNumber = 0;
      break;
    }
    AdvanceSlotScreenCounters(screen);
  }
  CloseSlotScreen(screen);
  ContinueUsed = 1;
  return running;
}

// ---- SAVE ------------------------------------------------------------------

bool RunSaveGameScreen() {
  SlotScreen screen;
  OpenSlotScreen(screen, true);
  const int lastTop = kSaveEntries - kListRows;  // 52
  SaveMode mode = SaveMode::LIST;
  int doneCounter = 0;
  int16_t chosen = 0;
  bool running = true;
  while (doneCounter < kSaveDoneFrames) {
    UpdateInputMode(true);
    screen.cancelPointed = IsPointerOnCancelButton();
    PollInput(true);

    if (mode == SaveMode::LIST) {
      const int16_t previousCursor = screen.cursor;
      screen.cursor = UpdateMenuCursor(screen.cursor, kSaveEntries, kListFirstY, kListPitch, false, kListPitch);
      TrackListPointer(screen, previousCursor);

      platform::DrawPicture(0, 0, screen.backgroundPicture, true);
      DrawSaveSlotList(screen.top, screen.cursor, true, screen.cancelPointed);
      DrawScrollArrows(screen, true);

      if (screen.framesOnScreen > 1) {
        DrawPointerPicture(screen);
        ScrollListByPointer(screen, lastTop);
        const bool confirm = IsMenuConfirmPressed();
        if (screen.cancelPointed && confirm) {
          doneCounter = kSaveDoneFrames;
          PlaySoundEffect(SE_MENU_CANCEL);
        } else if (screen.cursor >= 0 && screen.cursor < kSaveEntries && confirm) {
          chosen = screen.cursor;
          screen.framesOnScreen = 0;
          if (SaveSlotExists[chosen]) {
            mode = SaveMode::DIALOG;
            PlaySoundEffect(SE_MENU_OK);
          } else if (WriteSaveSlot(chosen + 1)) {
            RefreshSaveSlotList(true);
            mode = SaveMode::DONE;
            PlaySoundEffect(SE_MENU_OK);
          } else {
            // Not saved (the file was named on standard error): the list
            // stays as it was and the player may choose again.
            PlaySoundEffect(SE_MENU_CANCEL);
          }
        } else if (IsSlotScreenBackPressed()) {
          doneCounter = kSaveDoneFrames;
          PlaySoundEffect(SE_MENU_CANCEL);
        }
      }
    } else if (mode == SaveMode::DIALOG) {
      // The dialog's YES (0) and NO (1) share the list's cursor value.
      screen.cursor = UpdateMenuCursor(screen.cursor, 2, 255, 24, true, -1);
      platform::DrawPicture(0, 0, screen.backgroundPicture, true);
      DrawSaveSlotList(screen.top, -1, true, false);
      platform::DrawPicture(160, 200, screen.dialogPicture, true);
      DrawBigText(210, 219, "Overwrite", true);
      DrawBigText(240, 255, "YES", screen.cursor == 0);
      DrawBigText(240, 279, "NO", screen.cursor == 1);
      DrawScrollArrows(screen, false);
      DrawPointerPicture(screen);
      if (screen.framesOnScreen > 1) {
        const bool confirm = IsMenuConfirmPressed();
        if (confirm && screen.cursor == 0) {
          screen.framesOnScreen = 0;
          if (WriteSaveSlot(chosen + 1)) {
            RefreshSaveSlotList(true);
            mode = SaveMode::DONE;
            PlaySoundEffect(SE_MENU_OK);
          } else {
            // The old save is kept; back to the unchanged list.
            mode = SaveMode::LIST;
            PlaySoundEffect(SE_MENU_CANCEL);
          }
        } else if (confirm && screen.cursor == 1) {
          mode = SaveMode::LIST;
          screen.framesOnScreen = 0;
          PlaySoundEffect(SE_MENU_CANCEL);
        } else if (IsSlotScreenBackPressed()) {
          mode = SaveMode::LIST;
          screen.framesOnScreen = 0;
          PlaySoundEffect(SE_MENU_CANCEL);
        }
      }
    } else {
      // DONE: the list already shows the new slot; close after 64 frames.
      platform::DrawPicture(0, 0, screen.backgroundPicture, true);
      DrawSaveSlotList(screen.top, -1, true, false);
      DrawPointerPicture(screen);
      ++doneCounter;
    }

    running = PresentFrame(true);
    if (!running) {
      LeaveStageLoop = 1;
      StageNumber = 0;
      break;
    }
    AdvanceSlotScreenCounters(screen);
  }
  CloseSlotScreen(screen);
  return running;
}

// ---- the automatic save ----------------------------------------------------

bool SaveAutoSlot() {
  // Slot 0 is written before the stage load takes the stage's snapshots. At
  // the first stage of an AREA (1, 13, 25, 37) the AREA snapshot in memory
  // still holds the previous AREA's start, and a later AREA restart after
  // loading this slot would bring back that older score and equipment. So
  // the slot stores as the AREA start the values the stage load is about to
  // take, and memory is left as it was.
  const bool areaStart = IsFirstStageOfArea(StageNumber);
  const int32_t keptScore = AreaStartScore;
  const int32_t keptTime = AreaStartTotalTime;
  const int32_t keptHp = AreaStartHp;
  const int16_t keptWeapon = AreaStartWeapon;
  int16_t keptAmmo[kWeaponIdCount];
  int16_t keptLevel[kWeaponIdCount];
  for (int i = 0; i < kWeaponIdCount; ++i) {
    keptAmmo[i] = AreaStartAmmo[i];
    keptLevel[i] = AreaStartLevel[i];
  }
  if (areaStart) TakeAreaSnapshot();
  // A slot that cannot be written is named on standard error; the game goes on.
  const bool written = WriteSaveSlot(0);
  if (areaStart) {
    AreaStartScore = keptScore;
    AreaStartTotalTime = keptTime;
    AreaStartHp = keptHp;
    AreaStartWeapon = keptWeapon;
    for (int i = 0; i < kWeaponIdCount; ++i) {
      AreaStartAmmo[i] = keptAmmo[i];
      AreaStartLevel[i] = keptLevel[i];
    }
  }
  return written;
}
