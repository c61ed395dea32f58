// The LOAD and SAVE screens with their shared slot list, the automatic save,
// and the cursor routine that every menu of the game uses.
#pragma once

#include <cstdint>

// The scroll arrows the pointer clicks on the menus are 32 px squares.
inline constexpr int kArrowSize = 32;

// ---- the slot list ---------------------------------------------------------
// Entry e is file e on the LOAD screen (0 the automatic save) and file e + 1
// on the SAVE screen. Filled by RefreshSaveSlotList.

inline constexpr int kSaveSlotListSize = 61;
inline uint8_t SaveSlotExists[kSaveSlotListSize] = {};
// "yyyy/mm/dd hh:mm" of the save; empty when the slot is empty.
inline char SaveSlotDateText[kSaveSlotListSize][20] = {};
// Difficulty name, AREA and stage in the AREA ("NORMAL 2-05"); empty when empty.
inline char SaveSlotStageText[kSaveSlotListSize][20] = {};
// Stored difficulty 0-3; 4 when the slot is empty.
inline int16_t SaveSlotDifficulty[kSaveSlotListSize] = {};
inline int16_t SaveSlotHp[kSaveSlotListSize] = {};
// Stored score; -1 when the slot is empty.
inline int32_t SaveSlotScore[kSaveSlotListSize] = {};

// The CANCEL button: x, y, width, height. The pointer is on it when strictly
// inside on all four sides.
inline int16_t CancelButtonRect[4] = {535, 435, 110, 30};

// ---- menus -----------------------------------------------------------------

// Moves a menu cursor over `rows` rows: with the cursor keys (UP and DOWN of
// the virtual pad on repeat, wrapping at both ends, cursor sound always), or,
// in mouse-menu mode, to the row under the pointer (rows from firstY, `pitch`
// apart, each rowHeight tall; a negative rowHeight means pitch), -1 when the
// pointer is on no row. playSound plays the cursor sound when the pointer
// moves onto another row.
int16_t UpdateMenuCursor(int16_t cursor, int16_t rows, int32_t firstY, int32_t pitch,
                         bool playSound, int32_t rowHeight);

// Confirm in the menus: the pad input bound to SHOT (which carries the left
// mouse button) or RETURN pressed in this frame.
bool IsMenuConfirmPressed();
// A hold count that repeats in menus: 1, or held longer than 16 frames.
bool IsMenuRepeat(int32_t holdCount);

// ---- the screens -----------------------------------------------------------

// Fills the slot list from the slot files: files 1-60 when forSave, else
// files 0-60.
void RefreshSaveSlotList(bool forSave);
// Draws the dimmed list page: title, column heads, 8 rows from `top`, the
// cursor row highlighted, and the CANCEL button.
void DrawSaveSlotList(int16_t top, int16_t cursor, bool forSave, bool cancelPointed);

// The LOAD screen. False when the window was closed (then LeaveStageLoop 1
// and StageNumber 0). Otherwise true, with `cancelled` false when a slot was
// loaded into the game state and true when the player backed out or the
// chosen file failed to load. Always sets ContinueUsed on leaving.
bool RunLoadGameScreen(bool& cancelled);

// The SAVE screen. False when the window was closed (then LeaveStageLoop 1
// and StageNumber 0), else true whether or not a slot was written. A slot
// that cannot be written plays the cancel sound instead of the confirm one,
// leaves the list as it was (the old save kept) and returns to it; the file
// and the system's reason are printed on standard error.
bool RunSaveGameScreen();

// Writes the automatic save, slot 0. The stage loop calls it at the start of
// a stage after a cleared one, before the stage load takes that stage's
// snapshots. At the first stage of an AREA the slot therefore stores, as the
// AREA's start, the values the stage load is about to take (the current
// score, time, HP and weapons), never the previous AREA's start; the AREA
// snapshot in memory is left as it was for the stage load to take. False
// when the slot could not be written (named on standard error, the old slot
// kept).
bool SaveAutoSlot();
