// Fuzzes the save-slot reader: a slot is taken whole or not at all, and a
// slot taken holds only values the game could have written.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "tools/fuzz/fuzz_support.h"
#include "world/player.h"
#include "world/save_slots.h"
#include "world/weapons.h"

namespace {

using fuzz_support::Check;

constexpr int kSlot = 7;

std::vector<fuzz_support::Seed> Seeds() {
  // A slot the game writes: 2024-05-06 07:08, NORMAL, stage 12, the
  // handgun and rifle owned, and the same set for the AREA start.
  const std::string set = "150 0 10 30 -1 -1 -1 -1 -1 -1 0 1 0 0 0 0 0 0";
  const std::string valid = "2024 5 6 7 8 1 12 34500 98765 " + set + " 1200 5000 " + set + " 777 888\r\n";
  return {
      {"valid", valid},
      {"short", "2024 5 6 7 8 1 12\r\n"},
      {"junk", "2024 5 6 7 8 1 12 x\r\n"},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  fuzz_support::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput(SaveSlotFileName(kSlot), data, size);

  int32_t fields[kSaveSlotFieldCount];
  std::memset(fields, 0x5A, sizeof fields);
  const bool readable = ReadSaveSlotFields(kSlot, fields);
  if (readable) Check(AreSaveSlotFieldsValid(fields), "a slot taken with fields the game never writes");

  int32_t year = -1, month = -1, day = -1, hour = -1, minute = -1, difficulty = -1, stage = -1,
          score = -1, hp = -1;
  Check(ReadSaveSlotSummary(kSlot, year, month, day, hour, minute, difficulty, stage, score, hp) == readable,
        "the slot list and the slot read disagree");

  // A refused slot changes nothing; a taken one sets the state from its fields.
  StageNumber = -77;
  Score = -77;
  PlayerHp = -77;
  Check(LoadSaveSlot(kSlot) == readable, "the load and the slot read disagree");
  if (readable) {
    Check(StageNumber == stage && Score == score && PlayerHp == hp, "the load differs from the slot");
    Check(CurrentWeapon >= 0 && CurrentWeapon < 8 && WeaponAmmo[CurrentWeapon] >= 0,
          "the weapon in hand is not owned");
  } else {
    Check(StageNumber == -77 && Score == -77 && PlayerHp == -77, "a refused slot changed the game");
  }
  return 0;
}
