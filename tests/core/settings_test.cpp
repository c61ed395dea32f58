/*
 * Tests the option, score, best-time and screenshot-counter files, plus screenshot capture, all
 * through globals that the functions under test read and write. SettingsTest builds on the file
 * fixture and resets those globals around each test, so a value left by one test cannot leak into
 * the next. Most tests write files by hand, call a Load function and check the globals. Others set
 * the globals, call a Save function and compare the exact bytes on disk. ScreenshotTest adds a
 * headless 640x480 screen and drives one frame of input polling and capture at a time.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/core_files_fixture.h"

namespace {

class SettingsTest : public CoreFilesTest {
 protected:
  // LoadOptions leaves the volumes alone when no volume file exists, so they are zeroed here to
  // keep a value from an earlier test from passing for a loaded one.
  void SetUp() override {
    CoreFilesTest::SetUp();
    SeVolume = 0;
    MusicVolume = 0;
    ResetGameStateForPass();
    ScreenshotCounter = 0;
  }
  // ControlConfigOpen is cleared as well because one screenshot test sets it, and while it is set
  // no picture is taken.
  void TearDown() override {
    // Leave the defaults behind for the other tests.
    SetDefaultOptions();
    SeVolume = 0;
    MusicVolume = 0;
    ResetGameStateForPass();
    ScreenshotCounter = 0;
    ControlConfigOpen = 0;
    CoreFilesTest::TearDown();
  }

  // Compares every key and pad slot with its default table; streaming the index names the slot
  // that failed.
  static void ExpectDefaultBindings() {
    for (int i = 0; i < kKeyBindingCount; ++i) EXPECT_EQ(KeyBindings[i], kDefaultKeyBindings[i]) << i;
    for (int i = 0; i < kPadBindingCount; ++i) EXPECT_EQ(PadBindings[i], kDefaultPadBindings[i]) << i;
  }
};

TEST_F(SettingsTest, NoOptionFolderGivesDefaultsAndLeavesVolumesAlone) {
  // Each of these is set away from its default, so the checks below can only pass if LoadOptions
  // really resets it.
  KeyBindings[3] = 77;
  PadBindings[1] = 12;
  MouseSensitivity = 9;
  AspectSetting = 2;
  HiRes = 1;
  Windowed = 1;
  SeVolume = 40;
  MusicVolume = 60;
  // Slot 0 is spoiled so the check below shows that LoadOptions rebuilds the whole direction
  // table, not just keeps it.
  DirectionIndices[0] = 0;
  LoadOptions();
  ExpectDefaultBindings();
  EXPECT_EQ(MouseSensitivity, 5);
  EXPECT_EQ(AspectSetting, 0);
  EXPECT_EQ(HiRes, 0);
  EXPECT_EQ(Windowed, 0);
  EXPECT_EQ(SeVolume, 40);
  EXPECT_EQ(MusicVolume, 60);
  const int32_t directions[4] = {1, 3, 2, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DirectionIndices[i], directions[i]);
}

TEST_F(SettingsTest, SaveMakesTheFolderAndLoadReadsEverySettingBack) {
  ASSERT_FALSE(Exists("Option"));
  SeVolume = 35;
  MusicVolume = 100;
  AspectSetting = 1;
  HiRes = 1;
  Windowed = 0;
  MouseSensitivity = 8;
  // Each slot gets a distinct value so every file can be traced back to the slot it came from.
  for (int i = 0; i < kKeyBindingCount; ++i) KeyBindings[i] = 100 + i;
  for (int i = 0; i < kPadBindingCount; ++i) PadBindings[i] = 4 + i;
  ASSERT_TRUE(SaveOptions());

  // The volumes are cleared only so the reload must bring back 35 and 100 from the files.
  SeVolume = MusicVolume = 0;
  LoadOptions();  // resets everything first, then reads
  EXPECT_EQ(SeVolume, 35);
  EXPECT_EQ(MusicVolume, 100);
  EXPECT_EQ(AspectSetting, 1);
  EXPECT_EQ(HiRes, 1);
  EXPECT_EQ(Windowed, 0);
  EXPECT_EQ(MouseSensitivity, 8);
  for (int i = 0; i < kKeyBindingCount; ++i) EXPECT_EQ(KeyBindings[i], 100 + i) << i;
  for (int i = 0; i < kPadBindingCount; ++i) EXPECT_EQ(PadBindings[i], 4 + i) << i;

  // The files keep the game's own numbering and one line each.
  EXPECT_EQ(ReadFile("Option/screen.dat"), "110\r\n");
  // File numbers and array slots differ for the first directions: confKey1 holds slot 2 (102) and
  // confKey2 slot 1 (101). confPad0 and confPad1 show the same swap with 5 and 4.
  EXPECT_EQ(ReadFile("Option/confKey0.dat"), "100\r\n");  // LEFT
  EXPECT_EQ(ReadFile("Option/confKey1.dat"), "102\r\n");  // RIGHT
  EXPECT_EQ(ReadFile("Option/confKey2.dat"), "101\r\n");  // UP
  EXPECT_EQ(ReadFile("Option/confKey3.dat"), "103\r\n");  // DOWN
  // From index 4 on, file number and slot agree: 100 + 17 = 117.
  EXPECT_EQ(ReadFile("Option/confKey17.dat"), "117\r\n");
  EXPECT_EQ(ReadFile("Option/confPad0.dat"), "5\r\n");  // SHOT
  EXPECT_EQ(ReadFile("Option/confPad1.dat"), "4\r\n");  // JUMP
  EXPECT_EQ(ReadFile("Option/confPad6.dat"), "10\r\n");
  // Nothing but the settings files is left in the folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator("Option")) {
    (void)entry;
    ++files;
  }
  // The four single files are the two volumes, screen and mouse, plus one file per binding; a
  // stray temporary file would raise the count.
  EXPECT_EQ(files, 4 + kKeyBindingCount + kPadBindingCount);
}

// A settings folder as the game has always written it (the eight gun keys
// in confKey7-14 among them) loads and is written back byte for byte.
TEST_F(SettingsTest, SettingsWrittenByEarlierBuildsAreWrittenBackByteForByte) {
  // Values 60 + 3i for keys and 15 - i for pads are distinct and stay inside the ranges the loader
  // accepts. After the load the folder is deleted, so the save must rebuild every file from the
  // globals alone.
  std::vector<std::pair<std::string, std::string>> files = {
      {"Option/volumese.dat", "35\r\n"},   {"Option/volumemusic.dat", "90\r\n"},
      {"Option/screen.dat", "210\r\n"},    {"Option/mouse.dat", "7\r\n"},
  };
  for (int i = 0; i < kKeyBindingCount; ++i)
    files.push_back({"Option/confKey" + std::to_string(i) + ".dat", std::to_string(60 + 3 * i) + "\r\n"});
  for (int i = 0; i < kPadBindingCount; ++i)
    files.push_back({"Option/confPad" + std::to_string(i) + ".dat", std::to_string(15 - i) + "\r\n"});
  for (const auto& [path, bytes] : files) WriteFile(path, bytes);
  LoadOptions();
  // Slot KEY_SELECT_HANDGUN comes from confKey7, so it holds 60 + 3 x 7 = 81; seven slots on,
  // confKey14 gives 102.
  EXPECT_EQ(KeyBindings[KEY_SELECT_HANDGUN], 60 + 3 * 7);
  EXPECT_EQ(KeyBindings[KEY_SELECT_HANDGUN + 7], 60 + 3 * 14);  // the railgun
  std::filesystem::remove_all("Option");
  ASSERT_TRUE(SaveOptions());
  for (const auto& [path, bytes] : files) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadFile(path), bytes);
  }
}

// Decoding takes the hundreds digit as aspect, the tens as hi-res and the ones as windowed. A
// value the decoder refuses resets all three to defaults: "300" names an aspect 3, "-1" is
// negative and "2147483648" overflows 32 bits.
TEST_F(SettingsTest, ScreenSettingDigitsDecode) {
  struct Case {
    const char* text;
    int16_t aspect;
    uint8_t hiRes, windowed;
  };
  const Case cases[] = {
      {"211\r\n", 2, 1, 1},  // 16:9, 1024 by 768, window
      {"10\n", 0, 1, 0},     // 4:3, 1024 by 768, full screen
      {"0", 0, 0, 0},
      {"101", 1, 0, 1},
      {"  \r\n  1\r\n", 0, 0, 1},  // white space and blank lines first
      {"1x", 0, 0, 1},             // the leading number counts
      {"300", 0, 0, 0},            // no aspect mode 3: defaults
      {"-1", 0, 0, 0},
      {"2147483648", 0, 0, 0},
      {"screen", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    WriteFile("Option/screen.dat", c.text);
    // All three are set to 1 first, so a reset to defaults shows up as zeros.
    AspectSetting = 1;
    HiRes = 1;
    Windowed = 1;
    LoadOptions();
    EXPECT_EQ(AspectSetting, c.aspect);
    EXPECT_EQ(HiRes, c.hiRes);
    EXPECT_EQ(Windowed, c.windowed);
  }
  struct EncodeCase {
    int16_t aspect;
    uint8_t hiRes, windowed;
    int32_t want;
  };
  // Any nonzero hi-res or windowed flag encodes as a single digit 1: hi-res 7 with aspect 1 gives
  // 110, not 170.
  for (const EncodeCase& c : {EncodeCase{2, 1, 1, 211}, EncodeCase{0, 1, 0, 10},
                              EncodeCase{1, 7, 0, 110}, EncodeCase{0, 0, 0, 0}}) {
    EXPECT_EQ(EncodeScreenSetting(c.aspect, c.hiRes, c.windowed), c.want);
  }
}

// Every file holds a value just outside its accepted bounds or text that is no number at all. Each
// one must be refused on its own, leaving bindings and mouse at their defaults and the volumes at
// their earlier 20 and 30.
TEST_F(SettingsTest, OutOfRangeOrBrokenValuesKeepTheirDefaults) {
  struct Case {
    const char* file;
    const char* text;
  };
  const Case cases[] = {
      {"Option/mouse.dat", "0"},        {"Option/mouse.dat", "11"},
      {"Option/confKey5.dat", "256"},   {"Option/confKey6.dat", "-1"},
      {"Option/confPad2.dat", "16"},    {"Option/confPad3.dat", "-2"},
      {"Option/confKey7.dat", "seven"}, {"Option/confPad4.dat", ""},
      {"Option/volumese.dat", "101"},   {"Option/volumemusic.dat", "-5"},
  };
  for (const Case& c : cases) WriteFile(c.file, c.text);
  SeVolume = 20;
  MusicVolume = 30;
  LoadOptions();
  ExpectDefaultBindings();
  EXPECT_EQ(MouseSensitivity, 5);
  EXPECT_EQ(SeVolume, 20);
  EXPECT_EQ(MusicVolume, 30);
}

// Even-numbered key files end in CRLF and odd ones in LF, so both line ends are read.
TEST_F(SettingsTest, EachFileStandsOnItsOwnWithEitherLineEnd) {
  // confKey3 (DOWN) is missing; the later files are still read.
  for (int file = 0; file < kKeyBindingCount; ++file) {
    // Skipping confKey3 leaves DOWN at its default while confKey4 and later are still read.
    if (file == 3) continue;
    WriteFile("Option/confKey" + std::to_string(file) + ".dat",
                 std::to_string(200 + file) + (file % 2 == 0 ? "\r\n" : "\n"));
  }
  WriteFile("Option/confPad5.dat", "11\n");
  // Text that is not a number leaves the mouse setting at its default of 5.
  WriteFile("Option/mouse.dat", "garbage");
  // Leading spaces, and below it leading blank lines, are skipped before the number.
  WriteFile("Option/volumese.dat", "  64\r\n");
  WriteFile("Option/volumemusic.dat", "\n\n7");
  LoadOptions();
  EXPECT_EQ(KeyBindings[KEY_LEFT], 200);
  EXPECT_EQ(KeyBindings[KEY_RIGHT], 201);
  EXPECT_EQ(KeyBindings[KEY_UP], 202);
  EXPECT_EQ(KeyBindings[KEY_DOWN], 31);  // default S
  for (int i = 4; i < kKeyBindingCount; ++i) EXPECT_EQ(KeyBindings[i], 200 + i) << i;
  EXPECT_EQ(PadBindings[PAD_SCREEN_SHOT], 11);
  EXPECT_EQ(PadBindings[PAD_SHOT], 4);
  EXPECT_EQ(MouseSensitivity, 5);
  EXPECT_EQ(SeVolume, 64);
  EXPECT_EQ(MusicVolume, 7);
}

// Saving writes only the current difficulty's row, as five space-separated numbers ending in CRLF.
// Loading fills each row from its own file, and row 3 stays 0 because no score3.dat exists.
TEST_F(SettingsTest, ScoreFileRoundTripPerDifficulty) {
  CurrentDifficulty = 2;
  const int32_t scores[5] = {1200, 0, 99999999, 45, 777777};
  for (int i = 0; i < 5; ++i) ScoreTable[2][i] = scores[i];
  ASSERT_TRUE(SaveScoreFile());
  EXPECT_EQ(ReadFile("Option/score2.dat"), "1200 0 99999999 45 777777\r\n");
  EXPECT_FALSE(Exists("Option/score1.dat"));

  WriteFile("Option/score0.dat", "1 2 3 4 5\n");
  WriteFile("Option/score1.dat", "6 7 8 9 10\r\n");
  for (auto& row : ScoreTable)
    for (int32_t& v : row) v = 0;
  LoadScoreFiles();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(ScoreTable[0][i], i + 1);
    EXPECT_EQ(ScoreTable[1][i], i + 6);
    EXPECT_EQ(ScoreTable[2][i], scores[i]);
    EXPECT_EQ(ScoreTable[3][i], 0);
  }
}

// Every row starts at 9, so an unread value shows as 9. A short line such as "100 200" fills only
// its first two entries. A line whose first value is not stored keeps the whole row, and a file
// longer than any score line is passed over even though it begins with valid sevens.
TEST_F(SettingsTest, EachScoreFileStandsOnItsOwnAndKeepsMissingValues) {
  struct Case {
    const char* name;
    bool present;
    std::string score1;
    int32_t wantRow1[5];
  };
  // The rows of the other difficulties are read whatever score1.dat holds.
  const Case cases[] = {
      {"missing", false, "", {9, 9, 9, 9, 9}},
      {"two values", true, "100 200", {100, 200, 9, 9, 9}},
      {"no 32-bit number stops the line", true, "-5 2147483648 x 4 4\n", {9, 9, 9, 9, 9}},
      {"random bytes", true, "\x8f\x01zz\xff", {9, 9, 9, 9, 9}},
      {"longer than any score line", true, "7 7 7 7 7" + std::string(5000, ' '), {9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("Option");
    WriteFile("Option/score0.dat", "1 2 3 4 5\r\n");
    WriteFile("Option/score2.dat", "11 12 13 14 15\n");
    WriteFile("Option/score3.dat", "21 22 23 24 25");
    if (c.present) WriteFile("Option/score1.dat", c.score1);
    for (auto& row : ScoreTable)
      for (int32_t& v : row) v = 9;
    LoadScoreFiles();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(ScoreTable[0][i], i + 1);
      EXPECT_EQ(ScoreTable[1][i], c.wantRow1[i]) << i;
      EXPECT_EQ(ScoreTable[2][i], i + 11);
      EXPECT_EQ(ScoreTable[3][i], i + 21);
    }
  }
}

// Settings files are found whatever their letter case. Saving rewrites them under the names
// already on disk, instead of making a second lower-case Option folder.
TEST_F(SettingsTest, FilesOfAnyLetterCaseAreReadAndReplacedInPlace) {
  WriteFile("OPTION/SCREEN.DAT", "211\r\n");
  WriteFile("OPTION/ConfKey3.Dat", "77\r\n");
  WriteFile("OPTION/score1.DAT", "1 2 3 4 5\r\n");
  LoadOptions();
  LoadScoreFiles();
  EXPECT_EQ(AspectSetting, 2);
  EXPECT_EQ(HiRes, 1);
  EXPECT_EQ(Windowed, 1);
  EXPECT_EQ(KeyBindings[KEY_DOWN], 77);
  EXPECT_EQ(ScoreTable[1][4], 5);

  ASSERT_TRUE(SaveOptions());
  CurrentDifficulty = 1;
  ScoreTable[1][4] = 600;
  ASSERT_TRUE(SaveScoreFile());
  EXPECT_FALSE(Exists("Option"));  // no second folder beside the player's
  EXPECT_EQ(ReadFile("OPTION/SCREEN.DAT"), "211\r\n");
  EXPECT_EQ(ReadFile("OPTION/ConfKey3.Dat"), "77\r\n");
  EXPECT_EQ(ReadFile("OPTION/score1.DAT"), "1 2 3 4 600\r\n");
  EXPECT_FALSE(Exists("OPTION/screen.dat"));
  EXPECT_FALSE(Exists("OPTION/score1.dat"));
}

// A folder in place of confKey3.dat leaves DOWN at its default on load. On save it makes
// SaveOptions return false with a one-line error naming the path, yet the files after it are still
// written.
TEST_F(SettingsTest, AFolderInPlaceOfASettingsFileKeepsItsDefaultAndIsNamedWhenWritten) {
  std::filesystem::create_directories("Option/confKey3.dat");
  WriteFile("Option/confKey4.dat", "90\r\n");
  LoadOptions();
  EXPECT_EQ(KeyBindings[KEY_DOWN], kDefaultKeyBindings[KEY_DOWN]);
  EXPECT_EQ(KeyBindings[4], 90);  // the next file is read all the same

  // Moving DOWN off its default gives the save a value to write into the blocked path.
  KeyBindings[KEY_DOWN] = 60;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveOptions());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KELVARIN: cannot write Option/confKey3.dat: Is a directory\n");
  EXPECT_TRUE(std::filesystem::is_directory("Option/confKey3.dat"));
  EXPECT_EQ(ReadFile("Option/confKey4.dat"), "90\r\n");
  EXPECT_EQ(ReadFile("Option/confPad6.dat"), "7\r\n");  // written after the failure
}

TEST_F(SettingsTest, AreaResultsAboveTheRunningScoreCapSurviveARoundTrip) {
  // An INSANE AREA result is (AREA score + bonuses) x 5 / 2, which can pass
  // the 99,999,999 that the running score stops at.
  CurrentDifficulty = 3;
  // The values include the largest int32 and numbers above 99,999,999, so the file format must not
  // clip scores to the running-score cap.
  const int32_t best[5] = {258749997, 100000000, 0, 2147483647, 99999999};
  for (int i = 0; i < 5; ++i) ScoreTable[3][i] = best[i];
  ASSERT_TRUE(SaveScoreFile());
  for (int d = 0; d < 3; ++d) WriteFile("Option/score" + std::to_string(d) + ".dat", "0 0 0 0 0\n");
  for (int32_t& v : ScoreTable[3]) v = 0;
  LoadScoreFiles();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ScoreTable[3][i], best[i]) << i;
}

// Each time file is checked alone. time1 is absent and time2 holds a negative value, so both keep
// their earlier 5 and 6, while 216000 and 54321 are taken.
TEST_F(SettingsTest, BestTimesAreReadAndCheckedEachOnItsOwn) {
  WriteFile("Option/time0.dat", "216000\r\n");
  WriteFile("Option/time2.dat", "-60\n");
  WriteFile("Option/time3.dat", "54321");
  BestTimes[1] = 5;
  BestTimes[2] = 6;
  LoadBestTimes();
  EXPECT_EQ(BestTimes[0], 216000);
  EXPECT_EQ(BestTimes[1], 5);
  EXPECT_EQ(BestTimes[2], 6);
  EXPECT_EQ(BestTimes[3], 54321);
}

// A counter of -1 is saved and read back as is. A file holding "junk" leaves the current value
// untouched.
TEST_F(SettingsTest, ScreenshotCounterRoundTrip) {
  ScreenshotCounter = -1;
  ASSERT_TRUE(SaveScreenshotCounter());
  ScreenshotCounter = 5;
  LoadScreenshotCounter();
  EXPECT_EQ(ScreenshotCounter, -1);
  WriteFile("Option/savess.dat", "junk");
  LoadScreenshotCounter();
  EXPECT_EQ(ScreenshotCounter, -1);
  WriteFile("Option/savess.dat", "41\r\n");
  LoadScreenshotCounter();
  EXPECT_EQ(ScreenshotCounter, 41);
}

// ReadLeadingInt skips white space, including CR, LF and tab, then reads an optional sign and
// digits up to the first non-digit. It fails on no digits or a value outside int32, and on failure
// p is left where it started.
TEST_F(SettingsTest, ReadLeadingIntTakesTheFirstNumberOnly) {
  struct Case {
    const char* text;
    bool ok;
    int32_t want;
  };
  // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int
  // before it is negated.
  const Case cases[] = {
      {"42", true, 42},           {"  -7 8", true, -7},     {"+5", true, 5},
      {"\r\n\t 9x", true, 9},     {"x9", false, 0},         {"-", false, 0},
      {"", false, 0},             {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1}, {"2147483648", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
    const char* p = c.text;
    int32_t v = 0;
    EXPECT_EQ(ReadLeadingInt(p, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.want);
    } else {
      EXPECT_EQ(p, c.text);
    }
  }
}

// ---- screenshots ---------------------------------------------------------------

class ScreenshotTest : public SettingsTest {
 protected:
  // A headless platform with a 640x480 screen serves as the screen to capture. Key counters and
  // the virtual pad are cleared so a press left from another test cannot count as held.
  void SetUp() override {
    SettingsTest::SetUp();
    platform::UseHeadless(platform::HeadlessConfig{});
    ASSERT_TRUE(platform::StartPlatform());
    ASSERT_TRUE(platform::SetScreenMode(640, 480));
    ClearKeyCounters();
    for (int32_t& v : VirtualPad) v = 0;
  }
  // Shuts the headless platform down and switches back to the windowed one before the base fixture
  // restores the settings globals.
  void TearDown() override {
    platform::StopPlatform();
    platform::UseWindowed();
    ClearKeyCounters();
    for (int32_t& v : VirtualPad) v = 0;
    SettingsTest::TearDown();
  }

  // One frame of the present step with the screenshot key held or not.
  static void Frame(bool keyHeld) {
    // Screenshots fire on a new press only, so callers alternate false and true to get a second
    // picture.
    platform::SetScriptedKey(KeyBindings[KEY_SCREEN_SHOT], keyHeld);
    PollInput(true);
    TakeScreenshotIfRequested();
  }
};

// Counter 41 gives the zero-padded name SS0041.bmp, and the counter moves to 42 after each
// picture.
TEST_F(ScreenshotTest, APressSavesTheNextNumberedPictureAndCountsOn) {
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(10, 200, 30), true);
  ScreenshotCounter = 41;
  Frame(true);
  EXPECT_TRUE(Exists("ScreenShots/SS0041.bmp"));  // the folder is made for it
  EXPECT_EQ(ScreenshotCounter, 42);
  // Holding the key takes no more pictures; a new press does.
  Frame(true);
  Frame(true);
  EXPECT_EQ(ScreenshotCounter, 42);
  Frame(false);
  Frame(true);
  EXPECT_TRUE(Exists("ScreenShots/SS0042.bmp"));
  EXPECT_EQ(ScreenshotCounter, 43);
  // The counter is stored for the next run.
  ASSERT_TRUE(SaveScreenshotCounter());
  EXPECT_EQ(ReadFile("Option/savess.dat"), "43\r\n");
  // A 640x480 picture of the screen.
  const std::string bmp = ReadFile("ScreenShots/SS0041.bmp");
  ASSERT_GE(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  // Reads a little-endian 32-bit value. In a BMP header, offset 18 holds the width and 22 the
  // height, which may be negative for top-down rows, hence the abs.
  const auto le32 = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                static_cast<uint8_t>(bmp[at + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
  };
  EXPECT_EQ(le32(18), 640);
  EXPECT_EQ(std::abs(le32(22)), 480);
}

// The save starts at the counter, steps past any name already taken in any letter case, including
// a folder, and sets the counter one past the number used. For example, counter 0 with SS0000 and
// SS0001 present saves SS0002 and leaves 3.
TEST_F(ScreenshotTest, AnExistingPictureIsNeverReplaced) {
  struct Case {
    const char* name;
    int32_t counter;
    std::vector<std::string> existing;
    std::string wantSaved;
    int32_t wantCounter;
  };
  const Case cases[] = {
      {"a lost counter skips the pictures there", 0, {"SS0000.bmp", "SS0001.bmp"}, "SS0002.bmp", 3},
      {"names of other letter case count", 0, {"ss0000.BMP"}, "SS0001.bmp", 2},
      {"a gap is filled", 3, {"SS0004.bmp"}, "SS0003.bmp", 4},
      {"a folder of the name is passed over", 5, {"SS0005.bmp/"}, "SS0006.bmp", 7},
      {"five digits once past 9999", 9999, {"SS9999.bmp"}, "SS10000.bmp", 10001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("ScreenShots");
    for (const std::string& name : c.existing) {
      if (name.back() == '/') {
        std::filesystem::create_directories("ScreenShots/" + name);
      } else {
        WriteFile("ScreenShots/" + name, "the player's " + name);
      }
    }
    ScreenshotCounter = c.counter;
    // Releasing the key first makes the next frame a fresh press, whatever the previous case left
    // held.
    Frame(false);
    Frame(true);
    EXPECT_EQ(ScreenshotCounter, c.wantCounter);
    EXPECT_EQ(ReadFile("ScreenShots/" + c.wantSaved).substr(0, 2), "BM");
    for (const std::string& name : c.existing) {
      if (name.back() != '/') {
        EXPECT_EQ(ReadFile("ScreenShots/" + name), "the player's " + name);
      }
    }
  }
  // The last number of all is taken once, and never again.
  std::filesystem::remove_all("ScreenShots");
  // At INT32_MAX the counter cannot step on, so it stays put; the file that name makes is kept and
  // a later press must not overwrite it.
  ScreenshotCounter = INT32_MAX;
  Frame(false);
  Frame(true);
  EXPECT_EQ(ScreenshotCounter, INT32_MAX);
  const std::string last = "ScreenShots/SS2147483647.bmp";
  ASSERT_TRUE(Exists(last));
  WriteFile(last, "kept");
  Frame(false);
  Frame(true);
  EXPECT_EQ(ReadFile(last), "kept");
}

TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenIsNamedOnStandardError) {
  // A plain file where the folder belongs makes the write fail. Exactly one error line must
  // appear, and the file must be left as it was.
  WriteFile("ScreenShots", "a file where the folder should be");
  ScreenshotCounter = 4;
  testing::internal::CaptureStderr();
  Frame(true);
  const std::string error = testing::internal::GetCapturedStderr();
  EXPECT_EQ(error.rfind("KELVARIN: cannot write ScreenShots/SS0004.bmp: ", 0), 0u) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1);
  EXPECT_EQ(ReadFile("ScreenShots"), "a file where the folder should be");
}

// A negative counter turns capture off: no frame saves anything and no folder is made.
TEST_F(ScreenshotTest, ANegativeCounterNeverSaves) {
  ScreenshotCounter = -1;
  Frame(true);
  Frame(false);
  Frame(true);
  EXPECT_EQ(ScreenshotCounter, -1);
  EXPECT_FALSE(Exists("ScreenShots"));
}

// While the control configuration is open the press is ignored. After it closes, a release and a
// new press are needed to take the picture.
TEST_F(ScreenshotTest, NoPicturesWhileTheControlConfigurationIsOpen) {
  ScreenshotCounter = 0;
  ControlConfigOpen = 1;
  Frame(true);
  EXPECT_EQ(ScreenshotCounter, 0);
  EXPECT_FALSE(Exists("ScreenShots/SS0000.bmp"));
  ControlConfigOpen = 0;
  Frame(false);
  Frame(true);
  EXPECT_EQ(ScreenshotCounter, 1);
  EXPECT_TRUE(Exists("ScreenShots/SS0000.bmp"));
}

TEST_F(ScreenshotTest, ThePadButtonBoundToScreenShotTakesPicturesToo) {
  ScreenshotCounter = 7;
  // The bit at the bound button's index marks it pressed. The pad is cleared afterwards so the
  // press does not carry into the next test.
  platform::SetScriptedPad(1u << PadBindings[PAD_SCREEN_SHOT]);
  PollInput(true);
  TakeScreenshotIfRequested();
  EXPECT_TRUE(Exists("ScreenShots/SS0007.bmp"));
  platform::SetScriptedPad(0);
}

}  // namespace
