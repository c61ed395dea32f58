/*
 * Saves the game into, and restores it from, one of 61 slot files, each a single text line of 49
 * integers in SlotField order. WriteSaveSlot has BuildSaveSlotFields gather the local time and the
 * game-state globals (live values for slot 0, the stage-start snapshot for the others) and writes
 * them space-separated. ReadSaveSlotFields parses a file into a local array and gives the caller
 * nothing unless exactly 49 numbers, followed only by white space, pass AreSaveSlotFieldsValid.
 * ReadSaveSlotSummary and LoadSaveSlot both go through that reader, so a slot failing any check
 * yields false and no global is touched.
 */
#include "world/save_slots.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/settings.h"
#include "platform/system.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

// Field positions (0-based) of the slot line.
enum SlotField : int {
  F_YEAR = 0,
  F_MONTH = 1,
  F_DAY = 2,
  F_HOUR = 3,
  F_MINUTE = 4,
  F_DIFFICULTY = 5,
  F_STAGE = 6,
  F_SCORE = 7,
  F_TOTAL_TIME = 8,
  F_HP = 9,
  F_WEAPON = 10,
  F_AMMO = 11,  // one field per gun
  // The static_assert below fixes kWeaponIdCount: the last field is 16 + 4 * kWeaponIdCount, so 49
  // fields mean 8 guns, giving F_LEVEL 19, F_AREA_START_SCORE 27, F_AREA_START_AMMO 31,
  // F_AREA_START_LEVEL 39, F_AREA_SCORE 47 and F_AREA_TIME 48.
  F_LEVEL = F_AMMO + kWeaponIdCount,
  F_AREA_START_SCORE = F_LEVEL + kWeaponIdCount,
  F_AREA_START_TIME,
  F_AREA_START_HP,
  F_AREA_START_WEAPON,
  F_AREA_START_AMMO,
  F_AREA_START_LEVEL = F_AREA_START_AMMO + kWeaponIdCount,
  F_AREA_SCORE = F_AREA_START_LEVEL + kWeaponIdCount,
  F_AREA_TIME,
};
// The slot files of eight guns are one line of 49 numbers.
static_assert(F_AREA_TIME + 1 == kSaveSlotFieldCount);

constexpr int32_t kMaxScore = 99999999;

bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// HP, weapon in hand, ammunition and levels of one set (the state saved for
// the stage start, or the AREA start).
bool IsWeaponSetValid(const int32_t* fields, int hp, int weapon, int ammo, int level) {
  // The four arguments after fields are indices, not values, so one check serves both the stage
  // set starting at F_HP and the AREA-start set; ammo and level are each a run of kWeaponIdCount
  // fields from the given index.
  if (!InRange(fields[hp], 1, kFullHp)) return false;
  // Checked before the final line uses the weapon as an index into the ammo run; a weapon outside
  // 0 to kWeaponIdCount - 1 would otherwise read a field of another group.
  if (!InRange(fields[weapon], 0, kWeaponIdCount - 1)) return false;
  for (int w = 0; w < kWeaponIdCount; ++w) {
    // -1 is a weapon not owned.
    if (!InRange(fields[ammo + w], -1, WeaponMaxAmmo[w])) return false;
    if (!InRange(fields[level + w], 0, kMaxWeaponLevel)) return false;
  }
  // The weapon in hand is always one the mech owns.
  return fields[ammo + fields[weapon]] >= 0;
}

}  // namespace

std::string SaveSlotFileName(int slot) {
  char name[32];
  std::snprintf(name, sizeof name, "Option/sav/save%02d.dat", slot);
  return name;
}

// Each field is checked on its own against a fixed range or, for the three time totals, only
// against being negative; the chain stops at the first failure.
bool AreSaveSlotFieldsValid(const int32_t f[kSaveSlotFieldCount]) {
  return InRange(f[F_YEAR], 0, 9999) && InRange(f[F_MONTH], 1, 12) && InRange(f[F_DAY], 1, 31) &&
         InRange(f[F_HOUR], 0, 23) && InRange(f[F_MINUTE], 0, 59) &&
         InRange(f[F_DIFFICULTY], 0, 3) && InRange(f[F_STAGE], 1, kLastStage) &&
         InRange(f[F_SCORE], 0, kMaxScore) && f[F_TOTAL_TIME] >= 0 &&
         IsWeaponSetValid(f, F_HP, F_WEAPON, F_AMMO, F_LEVEL) &&
         InRange(f[F_AREA_START_SCORE], 0, kMaxScore) && f[F_AREA_START_TIME] >= 0 &&
         IsWeaponSetValid(f, F_AREA_START_HP, F_AREA_START_WEAPON, F_AREA_START_AMMO,
                          F_AREA_START_LEVEL) &&
         InRange(f[F_AREA_SCORE], 0, kMaxScore) && f[F_AREA_TIME] >= 0;
}

bool ReadSaveSlotFields(int slot, int32_t fields[kSaveSlotFieldCount]) {
  if (slot < 0 || slot >= kSaveSlotCount) return false;
  std::string text;
  if (!ReadSmallFile(SaveSlotFileName(slot), text)) return false;
  // Parsed into a local array so the caller's fields stay untouched when any later step rejects
  // the file.
  int32_t read[kSaveSlotFieldCount] = {};
  const char* p = text.c_str();
  for (int i = 0; i < kSaveSlotFieldCount; ++i) {
    if (!ReadLeadingInt(p, read[i])) return false;  // truncated or not a number
  }
  // Nothing but white space may follow the 49th field.
  for (; *p != '\0'; ++p) {
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  }
  // The white-space loop stops at the first zero byte even when it lies inside the string: for an
  // 8-character text with a zero byte at index 3, p stops at offset 3 rather than 8, and the file
  // is rejected.
  if (p != text.c_str() + text.size()) return false;  // a zero byte inside
  if (!AreSaveSlotFieldsValid(read)) return false;
  for (int i = 0; i < kSaveSlotFieldCount; ++i) fields[i] = read[i];
  return true;
}

bool ReadSaveSlotSummary(int slot, int32_t& year, int32_t& month, int32_t& day, int32_t& hour,
                         int32_t& minute, int32_t& difficulty, int32_t& stage, int32_t& score,
                         int32_t& hp) {
  int32_t f[kSaveSlotFieldCount];
  if (!ReadSaveSlotFields(slot, f)) return false;
  year = f[F_YEAR];
  month = f[F_MONTH];
  day = f[F_DAY];
  hour = f[F_HOUR];
  minute = f[F_MINUTE];
  difficulty = f[F_DIFFICULTY];
  stage = f[F_STAGE];
  score = f[F_SCORE];
  hp = f[F_HP];
  return true;
}

// No global is assigned until ReadSaveSlotFields has accepted the whole file; the values narrowed
// to int16_t here are among those range-checked by AreSaveSlotFieldsValid.
bool LoadSaveSlot(int slot) {
  int32_t f[kSaveSlotFieldCount];
  if (!ReadSaveSlotFields(slot, f)) return false;
  CurrentDifficulty = static_cast<int16_t>(f[F_DIFFICULTY]);
  StageNumber = static_cast<int16_t>(f[F_STAGE]);
  Score = f[F_SCORE];
  TotalPlayTime = f[F_TOTAL_TIME];
  PlayerHp = f[F_HP];
  CurrentWeapon = static_cast<int16_t>(f[F_WEAPON]);
  for (int w = 0; w < kWeaponIdCount; ++w) {
    WeaponAmmo[w] = static_cast<int16_t>(f[F_AMMO + w]);
    WeaponLevel[w] = static_cast<int16_t>(f[F_LEVEL + w]);
  }
  AreaStartScore = f[F_AREA_START_SCORE];
  AreaStartTotalTime = f[F_AREA_START_TIME];
  AreaStartHp = f[F_AREA_START_HP];
  AreaStartWeapon = static_cast<int16_t>(f[F_AREA_START_WEAPON]);
  for (int w = 0; w < kWeaponIdCount; ++w) {
    AreaStartAmmo[w] = static_cast<int16_t>(f[F_AREA_START_AMMO + w]);
    AreaStartLevel[w] = static_cast<int16_t>(f[F_AREA_START_LEVEL + w]);
  }
  AreaScore = f[F_AREA_SCORE];
  AreaPlayTime = f[F_AREA_TIME];
  return true;
}

void BuildSaveSlotFields(int slot, int32_t f[kSaveSlotFieldCount]) {
  const platform::LocalDateTime now = platform::GetLocalDateTime();
  f[F_YEAR] = now.year;
  f[F_MONTH] = now.month;
  f[F_DAY] = now.day;
  f[F_HOUR] = now.hour;
  f[F_MINUTE] = now.minute;
  f[F_DIFFICULTY] = CurrentDifficulty;
  f[F_STAGE] = StageNumber;
  // The automatic save holds the state as it is (at a stage start); the
  // player's slots the state when the current stage began.
  const bool automatic = slot == 0;
  f[F_SCORE] = automatic ? Score : StageStartScore;
  f[F_TOTAL_TIME] = automatic ? TotalPlayTime : StageStartTotalTime;
  f[F_HP] = automatic ? PlayerHp : StageStartHp;
  f[F_WEAPON] = automatic ? CurrentWeapon : StageStartWeapon;
  for (int w = 0; w < kWeaponIdCount; ++w) {
    f[F_AMMO + w] = automatic ? WeaponAmmo[w] : StageStartAmmo[w];
    f[F_LEVEL + w] = automatic ? WeaponLevel[w] : StageStartLevel[w];
  }
  f[F_AREA_START_SCORE] = AreaStartScore;
  f[F_AREA_START_TIME] = AreaStartTotalTime;
  f[F_AREA_START_HP] = AreaStartHp;
  f[F_AREA_START_WEAPON] = AreaStartWeapon;
  for (int w = 0; w < kWeaponIdCount; ++w) {
    f[F_AREA_START_AMMO + w] = AreaStartAmmo[w];
    f[F_AREA_START_LEVEL + w] = AreaStartLevel[w];
  }
  f[F_AREA_SCORE] = automatic ? AreaScore : StageStartAreaScore;
  f[F_AREA_TIME] = automatic ? AreaPlayTime : StageStartAreaTime;
}

bool WriteSaveSlot(int slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return false;
  int32_t f[kSaveSlotFieldCount];
  BuildSaveSlotFields(slot, f);
  std::string line;
  for (int i = 0; i < kSaveSlotFieldCount; ++i) {
    if (i > 0) line += ' ';
    line += std::to_string(f[i]);
  }
  // The CRLF ending counts as white space in the reader's trailing check, so a written line passes
  // it.
  line += "\r\n";
  return WriteFileWhole(SaveSlotFileName(slot), line);
}
