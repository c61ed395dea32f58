// The save slots: Option/sav/save00.dat (the automatic save, written when a
// stage begins after a cleared one) and save01.dat to save60.dat (the
// player's), each one line of 49 integers.
//
// A player slot holds the state at the start of the current stage, so a
// loaded game restarts that stage; every slot also holds the AREA-start state.
// A slot is read whole and checked before anything is taken from it: a slot
// with a missing, malformed or out-of-range field is unreadable (listed as
// empty and never loaded half-way).
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kSaveSlotCount = 61;  // 0 automatic, 1-60 the player's
inline constexpr int kSaveSlotFieldCount = 49;

// "Option/sav/save%02d.dat".
std::string SaveSlotFileName(int slot);

// The date, difficulty, stage, score and HP of a readable slot for the slot
// list; false when the slot is missing or unreadable.
bool ReadSaveSlotSummary(int slot, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                         int32_t& minute, int32_t& difficulty, int32_t& stage, int32_t& score,
                         int32_t& hp);

// Loads a readable slot into the game state (difficulty, stage, score and
// times, HP, weapons, the AREA-start snapshot); false, with nothing changed,
// when the slot is missing or unreadable.
bool LoadSaveSlot(int slot);

// Writes the slot with the local date and time; false when it could not be
// written (the old file then stays as it was).
bool WriteSaveSlot(int slot);

// The 49 fields as the game would write them into the slot now.
void BuildSaveSlotFields(int slot, int32_t fields[kSaveSlotFieldCount]);
// Reads and checks a slot file; false when it is missing or unreadable.
bool ReadSaveSlotFields(int slot, int32_t fields[kSaveSlotFieldCount]);
// Whether 49 fields make a slot the game could have written.
bool AreSaveSlotFieldsValid(const int32_t fields[kSaveSlotFieldCount]);
