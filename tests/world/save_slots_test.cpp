/*
 * Checks the save slots, where each slot is a file Option/sav/saveNN.dat, NN from 00 to 60,
 * holding one line of 49 integers with the date and time first. SlotGlobals snapshots every global
 * a slot can write or load, so a test can put a known state, compare a whole state after a load,
 * and let the fixture restore the originals. Slot 0 writes the state in play and slot 7 the state
 * from when the stage began, while a load fills the current and AREA-start globals and leaves the
 * stage-start ones alone. A bad file fails without changing any global, and a write replaces the
 * whole file in its existing letter case.
 */
#include "world/save_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "support/core_files_fixture.h"
#include "world/player.h"
#include "world/weapons.h"

namespace {

// Every global a slot can write or load.
struct SlotGlobals {
  int16_t difficulty, stage;
  int32_t score, totalTime, hp;
  int16_t weapon, ammo[8], level[8];
  int32_t areaStartScore, areaStartTime, areaStartHp;
  int16_t areaStartWeapon, areaStartAmmo[8], areaStartLevel[8];
  int32_t areaScore, areaTime;
  int32_t stageStartScore, stageStartTime, stageStartHp, stageStartAreaScore, stageStartAreaTime;
  int16_t stageStartWeapon, stageStartAmmo[8], stageStartLevel[8];

  // Copies each covered global into a value-initialised snapshot; the fixture uses it to keep the
  // originals, and tests use it to read a whole state after a load.
  static SlotGlobals Take() {
    SlotGlobals g{};
    g.difficulty = CurrentDifficulty;
    g.stage = StageNumber;
    g.score = Score;
    g.totalTime = TotalPlayTime;
    g.hp = PlayerHp;
    g.weapon = CurrentWeapon;
    g.areaStartScore = AreaStartScore;
    g.areaStartTime = AreaStartTotalTime;
    g.areaStartHp = AreaStartHp;
    g.areaStartWeapon = AreaStartWeapon;
    g.areaScore = AreaScore;
    g.areaTime = AreaPlayTime;
    g.stageStartScore = StageStartScore;
    g.stageStartTime = StageStartTotalTime;
    g.stageStartHp = StageStartHp;
    g.stageStartAreaScore = StageStartAreaScore;
    g.stageStartAreaTime = StageStartAreaTime;
    g.stageStartWeapon = StageStartWeapon;
    for (int w = 0; w < 8; ++w) {
      g.ammo[w] = WeaponAmmo[w];
      g.level[w] = WeaponLevel[w];
      g.areaStartAmmo[w] = AreaStartAmmo[w];
      g.areaStartLevel[w] = AreaStartLevel[w];
      g.stageStartAmmo[w] = StageStartAmmo[w];
      g.stageStartLevel[w] = StageStartLevel[w];
    }
    return g;
  }

  // The inverse of Take; putting a default snapshot zeroes everything it covers.
  void Put() const {
    CurrentDifficulty = difficulty;
    StageNumber = stage;
    Score = score;
    TotalPlayTime = totalTime;
    PlayerHp = hp;
    CurrentWeapon = weapon;
    AreaStartScore = areaStartScore;
    AreaStartTotalTime = areaStartTime;
    AreaStartHp = areaStartHp;
    AreaStartWeapon = areaStartWeapon;
    AreaScore = areaScore;
    AreaPlayTime = areaTime;
    StageStartScore = stageStartScore;
    StageStartTotalTime = stageStartTime;
    StageStartHp = stageStartHp;
    StageStartAreaScore = stageStartAreaScore;
    StageStartAreaTime = stageStartAreaTime;
    StageStartWeapon = stageStartWeapon;
    for (int w = 0; w < 8; ++w) {
      WeaponAmmo[w] = ammo[w];
      WeaponLevel[w] = level[w];
      AreaStartAmmo[w] = areaStartAmmo[w];
      AreaStartLevel[w] = areaStartLevel[w];
      StageStartAmmo[w] = stageStartAmmo[w];
      StageStartLevel[w] = stageStartLevel[w];
    }
  }

  // The defaulted comparison checks every member, the arrays element by element, so one check
  // covers the whole state.
  bool operator==(const SlotGlobals&) const = default;
};

// A valid slot line of 49 distinct values, as fields 1-49.
std::vector<int32_t> DistinctFields() {
  // The values pass every check a load makes, and the bad-slot table changes one field at a time;
  // field 13, the ammo of weapon 2, is -1, and the weapon-in-hand case relies on that.
  return {
      2031, 11, 27, 23, 58,                  // date and time
      2, 15,                                 // HARD, stage 15
      1234567, 98765, 150, 3,                // score, time, HP, grenade in hand
      10, 321, -1, 17, -1, 59, 0, 29,        // ammo
      0, 2, 0, 1, 0, 2, 1, 2,                // levels
      765432, 54321, 120, 1,                 // AREA start: score, time, HP, rifle
      10, 500, 79, -1, 40, -1, 30, -1,       // AREA start ammo
      1, 0, 2, 0, 1, 0, 2, 0,                // AREA start levels
      44444, 3333,                           // AREA score and time
  };
}

std::string Line(const std::vector<int32_t>& fields, const std::string& sep = " ",
                 const std::string& end = "\r\n") {
  // Joins the fields with sep and appends end; the defaults, single blanks and CR LF, give the
  // form a write produces.
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += sep;
    text += std::to_string(fields[i]);
  }
  return text + end;
}

class SaveSlotsTest : public CoreFilesTest {
 protected:
  // The globals are snapshotted after the base SetUp and put back before the base TearDown, so any
  // test may Put a state without leaking it into the next.
  void SetUp() override {
    CoreFilesTest::SetUp();
    saved_ = SlotGlobals::Take();
  }
  void TearDown() override {
    saved_.Put();
    CoreFilesTest::TearDown();
  }

  // A game state with every value distinct.
  static SlotGlobals Sample() {
    SlotGlobals g{};
    g.difficulty = 3;
    g.stage = 27;
    g.score = 5550001;
    g.totalTime = 400001;
    g.hp = 77;
    g.weapon = 6;
    g.areaStartScore = 4440002;
    g.areaStartTime = 300002;
    g.areaStartHp = 188;
    g.areaStartWeapon = 0;
    g.areaScore = 123003;
    g.areaTime = 20003;
    g.stageStartScore = 5000004;
    g.stageStartTime = 390004;
    g.stageStartHp = 99;
    g.stageStartAreaScore = 100004;
    g.stageStartAreaTime = 15004;
    g.stageStartWeapon = 5;
    const int16_t ammo[8] = {10, 550, 70, -1, 33, 58, 22, -1};
    const int16_t level[8] = {2, 1, 0, 0, 1, 2, 2, 0};
    const int16_t areaAmmo[8] = {10, 600, -1, 40, -1, -1, 30, 1};
    const int16_t areaLevel[8] = {1, 2, 0, 1, 0, 0, 1, 2};
    const int16_t stageAmmo[8] = {10, 599, 79, 2, -1, 60, 29, -1};
    const int16_t stageLevel[8] = {0, 0, 1, 2, 0, 1, 2, 0};
    for (int w = 0; w < 8; ++w) {
      g.ammo[w] = ammo[w];
      g.level[w] = level[w];
      g.areaStartAmmo[w] = areaAmmo[w];
      g.areaStartLevel[w] = areaLevel[w];
      g.stageStartAmmo[w] = stageAmmo[w];
      g.stageStartLevel[w] = stageLevel[w];
    }
    return g;
  }

 private:
  SlotGlobals saved_{};
};

// Sample is put first, so each matching global shows the load wrote it. The layout is date 0-4,
// difficulty 5, stage 6, score 7, play time 8, HP 9, weapon 10, ammo 11-18, levels 19-26, AREA
// start 27-46, and AREA score and time 47-48.
TEST_F(SaveSlotsTest, EveryFieldOfAFileLandsInItsGlobal) {
  const std::vector<int32_t> f = DistinctFields();
  WriteFile("Option/sav/save12.dat", Line(f));
  Sample().Put();
  ASSERT_TRUE(LoadSaveSlot(12));
  EXPECT_EQ(CurrentDifficulty, f[5]);
  EXPECT_EQ(StageNumber, f[6]);
  EXPECT_EQ(Score, f[7]);
  EXPECT_EQ(TotalPlayTime, f[8]);
  EXPECT_EQ(PlayerHp, f[9]);
  EXPECT_EQ(CurrentWeapon, f[10]);
  for (int w = 0; w < 8; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(WeaponAmmo[w], f[11 + w]);
    EXPECT_EQ(WeaponLevel[w], f[19 + w]);
    EXPECT_EQ(AreaStartAmmo[w], f[31 + w]);
    EXPECT_EQ(AreaStartLevel[w], f[39 + w]);
  }
  EXPECT_EQ(AreaStartScore, f[27]);
  EXPECT_EQ(AreaStartTotalTime, f[28]);
  EXPECT_EQ(AreaStartHp, f[29]);
  EXPECT_EQ(AreaStartWeapon, f[30]);
  EXPECT_EQ(AreaScore, f[47]);
  EXPECT_EQ(AreaPlayTime, f[48]);
  // The stage-start snapshot is not part of a load.
  EXPECT_EQ(StageStartScore, Sample().stageStartScore);

  // The summary returns only the date and fields 5-9: difficulty, stage, score and HP.
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, difficulty = 0, stage = 0,
          score = 0, hp = 0;
  ASSERT_TRUE(ReadSaveSlotSummary(12, year, month, day, hour, minute, difficulty, stage, score, hp));
  EXPECT_EQ(year, 2031);
  EXPECT_EQ(month, 11);
  EXPECT_EQ(day, 27);
  EXPECT_EQ(hour, 23);
  EXPECT_EQ(minute, 58);
  EXPECT_EQ(difficulty, 2);
  EXPECT_EQ(stage, 15);
  EXPECT_EQ(score, 1234567);
  EXPECT_EQ(hp, 150);
}

TEST_F(SaveSlotsTest, AutomaticSaveRoundTripsTheCurrentState) {
  const SlotGlobals sample = Sample();
  sample.Put();
  ASSERT_FALSE(Exists("Option/sav"));
  ASSERT_TRUE(WriteSaveSlot(0));  // makes Option/sav
  ASSERT_TRUE(Exists("Option/sav/save00.dat"));

  // The scrambled state is all zero except HP 1, so each restored global shows the load, and the
  // stage-start fields, which a load skips, must stay zero.
  SlotGlobals scrambled{};
  scrambled.hp = 1;
  scrambled.Put();
  ASSERT_TRUE(LoadSaveSlot(0));
  SlotGlobals got = SlotGlobals::Take();
  // A load restores everything but the stage-start snapshot.
  SlotGlobals want = sample;
  want.stageStartScore = scrambled.stageStartScore;
  want.stageStartTime = scrambled.stageStartTime;
  want.stageStartHp = scrambled.stageStartHp;
  want.stageStartAreaScore = scrambled.stageStartAreaScore;
  want.stageStartAreaTime = scrambled.stageStartAreaTime;
  want.stageStartWeapon = scrambled.stageStartWeapon;
  for (int w = 0; w < 8; ++w) {
    want.stageStartAmmo[w] = scrambled.stageStartAmmo[w];
    want.stageStartLevel[w] = scrambled.stageStartLevel[w];
  }
  EXPECT_TRUE(got == want);

  // One line of 49 numbers separated by single blanks.
  const std::string text = ReadFile("Option/sav/save00.dat");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // 49 fields on one line mean exactly 48 blanks; a tab or a doubled blank would change the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 48);
}

// Slot 7 stores the stage-start score, time, HP, weapon, ammo and levels in fields 7-26 and the
// stage-start AREA score and time in 47-48, while fields 27-46 hold the AREA-start values
// unchanged.
TEST_F(SaveSlotsTest, PlayerSlotsHoldTheStateWhenTheStageBegan) {
  const SlotGlobals sample = Sample();
  sample.Put();
  ASSERT_TRUE(WriteSaveSlot(7));
  int32_t fields[kSaveSlotFieldCount];
  ASSERT_TRUE(ReadSaveSlotFields(7, fields));
  EXPECT_EQ(fields[5], sample.difficulty);
  EXPECT_EQ(fields[6], sample.stage);
  EXPECT_EQ(fields[7], sample.stageStartScore);
  EXPECT_EQ(fields[8], sample.stageStartTime);
  EXPECT_EQ(fields[9], sample.stageStartHp);
  EXPECT_EQ(fields[10], sample.stageStartWeapon);
  for (int w = 0; w < 8; ++w) {
    EXPECT_EQ(fields[11 + w], sample.stageStartAmmo[w]) << w;
    EXPECT_EQ(fields[19 + w], sample.stageStartLevel[w]) << w;
    EXPECT_EQ(fields[31 + w], sample.areaStartAmmo[w]) << w;
    EXPECT_EQ(fields[39 + w], sample.areaStartLevel[w]) << w;
  }
  EXPECT_EQ(fields[27], sample.areaStartScore);
  EXPECT_EQ(fields[28], sample.areaStartTime);
  EXPECT_EQ(fields[29], sample.areaStartHp);
  EXPECT_EQ(fields[30], sample.areaStartWeapon);
  EXPECT_EQ(fields[47], sample.stageStartAreaScore);
  EXPECT_EQ(fields[48], sample.stageStartAreaTime);
  // The date of the save is a real one.
  EXPECT_GE(fields[0], 2000);
  EXPECT_GE(fields[1], 1);
  EXPECT_LE(fields[1], 12);

  // Loading it restarts the stage with the state it began with.
  SlotGlobals{}.Put();
  PlayerHp = 1;
  ASSERT_TRUE(LoadSaveSlot(7));
  EXPECT_EQ(Score, sample.stageStartScore);
  EXPECT_EQ(PlayerHp, sample.stageStartHp);
  EXPECT_EQ(CurrentWeapon, sample.stageStartWeapon);
  EXPECT_EQ(AreaScore, sample.stageStartAreaScore);
}

// Fields may be split by blanks mixed with tabs, and the line may end in LF, CR LF, nothing, or a
// doubled CR LF.
TEST_F(SaveSlotsTest, EitherLineEndAndLooseWhiteSpaceAreRead) {
  const std::vector<int32_t> f = DistinctFields();
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"LF", Line(f, " ", "\n")},
      {"CR LF", Line(f, " ", "\r\n")},
      {"no line end", Line(f, " ", "")},
      {"tabs and doubled blanks", Line(f, " \t ", "\r\n\r\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("Option/sav/save03.dat", c.text);
    int32_t fields[kSaveSlotFieldCount] = {};
    ASSERT_TRUE(ReadSaveSlotFields(3, fields));
    for (int i = 0; i < kSaveSlotFieldCount; ++i) EXPECT_EQ(fields[i], f[i]) << i;
  }
}

// Each case builds the good line with one fault: field replaces one 0-based field with value, keep
// cuts the line to that many fields, and tail is appended. Each file must fail both the summary
// and the load, leave the summary's outputs at -7, and leave every global equal to the Sample
// state put before it.
TEST_F(SaveSlotsTest, ABadSlotIsUnreadableAndNothingIsLoadedHalfWay) {
  struct Case {
    const char* name;
    int field;  // 0-based field to replace, -1 none
    std::string value;
    int keep;  // fields kept from the start, -1 all
    std::string tail;
  };
  // A weapon in hand is rejected when its own ammo field is -1, as field 13 is for weapon 2 here.
  const Case cases[] = {
      {"empty file", -1, "", 0, ""},
      {"truncated to 48 fields", -1, "", 48, ""},
      {"truncated inside the first field", -1, "", 0, "20"},
      {"fifty fields", -1, "", -1, " 7"},
      {"text after the line", -1, "", -1, "x"},
      {"a word for a number", 12, "many", -1, ""},
      {"a number too large for 32 bits", 7, "4294967296", -1, ""},
      {"difficulty 4", 5, "4", -1, ""},
      {"difficulty -1", 5, "-1", -1, ""},
      {"stage 0", 6, "0", -1, ""},
      {"stage 44", 6, "44", -1, ""},
      {"negative score", 7, "-1", -1, ""},
      {"score past the cap", 7, "100000000", -1, ""},
      {"negative play time", 8, "-60", -1, ""},
      {"HP 0", 9, "0", -1, ""},
      {"HP 201", 9, "201", -1, ""},
      {"weapon 8", 10, "8", -1, ""},
      {"weapon in hand not owned", 10, "2", -1, ""},  // the shotgun has -1
      {"rifle ammo past 600", 12, "601", -1, ""},
      {"handgun ammo past 10", 11, "11", -1, ""},
      {"ammo -2", 13, "-2", -1, ""},
      {"level 3", 20, "3", -1, ""},
      {"level -1", 26, "-1", -1, ""},
      {"AREA-start HP 0", 29, "0", -1, ""},
      {"AREA-start weapon -1", 30, "-1", -1, ""},
      {"AREA-start ammo past the maximum", 38, "31", -1, ""},
      {"AREA-start level 5", 46, "5", -1, ""},
      {"negative AREA score", 47, "-3", -1, ""},
      {"negative AREA time", 48, "-1", -1, ""},
      {"month 13", 1, "13", -1, ""},
      {"minute 60", 4, "60", -1, ""},
  };
  const SlotGlobals before = Sample();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int32_t> f = DistinctFields();
    std::string text;
    // A keep of -1 means all 49 fields, so the fifty-fields case is the full line plus one more.
    const int count = c.keep < 0 ? kSaveSlotFieldCount : c.keep;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += ' ';
      text += i == c.field ? c.value : std::to_string(f[i]);
    }
    text += c.tail;
    WriteFile("Option/sav/save09.dat", text);
    // Sample is put again before each case, so a partial load from an earlier case cannot hide one
    // from this case.
    before.Put();
    // The -7 sentinels show whether a failing read wrote any output before giving up; year and HP
    // are the two checked.
    int32_t year = -7, month = -7, day = -7, hour = -7, minute = -7, difficulty = -7, stage = -7,
            score = -7, hp = -7;
    EXPECT_FALSE(
        ReadSaveSlotSummary(9, year, month, day, hour, minute, difficulty, stage, score, hp));
    EXPECT_EQ(year, -7);
    EXPECT_EQ(hp, -7);
    EXPECT_FALSE(LoadSaveSlot(9));
    EXPECT_TRUE(SlotGlobals::Take() == before);
  }
  // The unchanged line itself is a good slot (so each case above fails for its own fault).
  WriteFile("Option/sav/save09.dat", Line(DistinctFields()));
  EXPECT_TRUE(LoadSaveSlot(9));
}

// A missing file fails both reads. Slot 60 is accepted, while -1, 61 and 100 fail reading, loading
// and writing, and file names pad the number to two digits.
TEST_F(SaveSlotsTest, MissingSlotsAndSlotNumbersOutsideZeroToSixtyFail) {
  int32_t v[9];
  EXPECT_FALSE(ReadSaveSlotSummary(5, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]));
  EXPECT_FALSE(LoadSaveSlot(5));
  WriteFile("Option/sav/save60.dat", Line(DistinctFields()));
  EXPECT_TRUE(ReadSaveSlotSummary(60, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]));
  for (int slot : {-1, 61, 100}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(ReadSaveSlotSummary(slot, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]));
    EXPECT_FALSE(LoadSaveSlot(slot));
    EXPECT_FALSE(WriteSaveSlot(slot));
  }
  EXPECT_EQ(SaveSlotFileName(0), "Option/sav/save00.dat");
  EXPECT_EQ(SaveSlotFileName(60), "Option/sav/save60.dat");
}

TEST_F(SaveSlotsTest, OverwritingASlotReplacesItWhole) {
  // A longer old file must not leave its tail behind a shorter new one.
  WriteFile("Option/sav/save04.dat", Line(DistinctFields()) + std::string(200, '9'));
  Sample().Put();
  ASSERT_TRUE(WriteSaveSlot(4));
  int32_t fields[kSaveSlotFieldCount];
  EXPECT_TRUE(ReadSaveSlotFields(4, fields));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("Option/sav")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

}  // namespace

namespace {

// A slot file whose path is all capitals is found for reading and loading, and a write goes to
// that same path: no Option directory appears and SAVE04.DAT stays the only file.
TEST_F(SaveSlotsTest, ASlotOfAnyLetterCaseIsReadAndReplacedInPlace) {
  WriteFile("OPTION/SAV/SAVE04.DAT", Line(DistinctFields()));
  int32_t fields[kSaveSlotFieldCount];
  ASSERT_TRUE(ReadSaveSlotFields(4, fields));
  ASSERT_TRUE(LoadSaveSlot(4));
  EXPECT_EQ(Score, fields[7]);

  Sample().Put();
  ASSERT_TRUE(WriteSaveSlot(4));
  EXPECT_FALSE(std::filesystem::exists("Option"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("OPTION/SAV"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"SAVE04.DAT"});
  int32_t written[kSaveSlotFieldCount];
  ASSERT_TRUE(ReadSaveSlotFields(4, written));
  EXPECT_EQ(written[7], Sample().stageStartScore) << "the new save, not the old one";
}

// A non-empty directory at Option/sav/.save05.dat.tmp makes the write fail; the message names the
// slot's own path, not that one, and the old slot keeps its exact bytes.
TEST_F(SaveSlotsTest, ASlotThatCannotBeWrittenIsNamedAndTheOldOneKept) {
  const std::string old = Line(DistinctFields());
  WriteFile("Option/sav/save05.dat", old);
  std::filesystem::create_directories("Option/sav/.save05.dat.tmp/in-the-way");
  Sample().Put();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteSaveSlot(5));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KELVARIN: cannot write Option/sav/save05.dat: Is a directory\n");
  EXPECT_EQ(ReadFile("Option/sav/save05.dat"), old);
}

}  // namespace

namespace {

// A slot as the game has always written it: the per-gun fields sit where
// they always sat, and writing the loaded state back gives the same line.
TEST_F(SaveSlotsTest, ASlotWrittenByEarlierBuildsLoadsAndIsWrittenBackByteForByte) {
  // The minute is written as 5, not 05; the body, which starts at the fifth blank, is what must
  // come back unchanged.
  const std::string date = "2026 12 14 21 5";
  const std::string body =
      " 2 15 1234567 98765 150 5"
      " 10 550 70 -1 33 58 22 -1"
      " 2 1 0 0 1 2 2 0"
      " 4440002 300002 188 0"
      " 10 600 -1 40 -1 -1 30 1"
      " 1 2 0 1 0 0 1 2"
      " 123003 20003\r\n";
  WriteFile("Option/sav/save07.dat", date + body);
  ASSERT_TRUE(LoadSaveSlot(7));
  struct Case {
    const char* what;
    int got, want;
  };
  // The gun constants index the per-weapon arrays by file position: RIFLE picks the second ammo
  // field (550), and RAILGUN the eighth, the only AREA-start ammo equal to 1.
  const Case cases[] = {
      {"weapon in hand", CurrentWeapon, 5},        {"rifle ammo", WeaponAmmo[RIFLE], 550},
      {"railgun ammo", WeaponAmmo[RAILGUN], -1},   {"handgun level", WeaponLevel[HANDGUN], 2},
      {"lightning level", WeaponLevel[LIGHTNING_GUN], 2},
      {"AREA-start score", AreaStartScore, 4440002}, {"AREA-start weapon", AreaStartWeapon, 0},
      {"AREA-start rifle ammo", AreaStartAmmo[RIFLE], 600},
      {"AREA-start railgun ammo", AreaStartAmmo[RAILGUN], 1},
      {"AREA-start rifle level", AreaStartLevel[RIFLE], 2},
      {"AREA-start railgun level", AreaStartLevel[RAILGUN], 2}, {"AREA time", AreaPlayTime, 20003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want);
  }
  // The automatic save writes the state in play; only the date is new.
  ASSERT_TRUE(WriteSaveSlot(0));
  const std::string text = ReadFile("Option/sav/save00.dat");
  // The loop stops on the fifth blank, the one before the difficulty, so the substring starts with
  // the body's leading blank.
  size_t afterDate = 0;
  for (int blanks = 0; blanks < 5 && afterDate != std::string::npos; ++blanks)
    afterDate = text.find(' ', afterDate + 1);
  ASSERT_NE(afterDate, std::string::npos);
  EXPECT_EQ(text.substr(afterDate), body);
}

}  // namespace
