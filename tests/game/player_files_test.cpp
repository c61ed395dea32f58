// What a player keeps when the game folder is hostile: names in other letter
// case, a score file missing among present ones, a lost screenshot counter,
// a save folder that cannot be written to, slots and settings files that are
// folders, and temporaries left by writes cut short. Each case runs one real
// step of the game (the SAVE screen, the automatic save, a run of the program
// to its exit, new records, a screenshot) and then checks every file of the
// folder byte for byte, the slot list, the menu sounds and standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/game_loops.h"
#include "game/save_screens.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "screen_fixture.h"
#include "support/key_codes.h"
#include "tools/wav_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace screen_test;

constexpr int kSeConfirm = 1;
constexpr int kSeCancel = 2;

// The bytes of an entry that is a folder, not a file.
const std::string kFolder = "<folder>";
// The bytes of a file the step writes anew, whatever they are (a save holds
// the date, a screenshot the screen).
const std::string kAnyBytes = "<any>";

// A slot the game could have written: NORMAL, stage 15, with this score.
std::string SlotLine(int score) {
  return "2024 5 6 7 8 1 15 " + std::to_string(score) +
         " 5000 150 1 10 300 -1 -1 -1 -1 -1 12 0 2 0 0 0 0 0 1 55 2500 200 1 10 300 -1 -1 -1 -1 -1"
         " 12 0 2 0 0 0 0 0 1 700 900\r\n";
}

struct Entry {
  std::string path;
  std::string bytes;  // kFolder: a folder stands there
};

// Every file the program writes at its exit, in `folder`, as the game writes
// them and with values other than the defaults: a file the game failed to
// read would be written back different.
std::vector<Entry> ExitFiles(const std::string& folder) {
  std::vector<Entry> files = {{folder + "/volumese.dat", "35\r\n"},
                              {folder + "/volumemusic.dat", "60\r\n"},
                              {folder + "/screen.dat", "211\r\n"},
                              {folder + "/mouse.dat", "8\r\n"}};
  for (int i = 0; i < kKeyBindingCount; ++i)
    files.push_back({folder + "/confKey" + std::to_string(i) + ".dat", std::to_string(100 + i) + "\r\n"});
  for (int i = 0; i < kPadBindingCount; ++i)
    files.push_back({folder + "/confPad" + std::to_string(i) + ".dat", std::to_string(4 + i) + "\r\n"});
  files.push_back({folder + "/savess.dat", "12\r\n"});
  return files;
}

std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The same files with one of them replaced by a folder holding a file.
std::vector<Entry> WithFolderAt(std::vector<Entry> files, const std::string& path) {
  for (Entry& e : files) {
    if (e.path == path) e.bytes = kFolder;
  }
  files.push_back({path + "/keep.txt", "mine"});
  return files;
}

enum class Step { SAVE_SCREEN, AUTOMATIC_SAVE, PROGRAM_RUN, NEW_RECORDS, SCREENSHOT };

struct PlayerFilesCase {
  const char* name;
  std::vector<Entry> folder;  // the game folder before the step
  bool savesReadOnly;         // nothing can be written into Option/sav
  Step step;
  std::vector<int> keys;      // SAVE screen: keys pressed one after another
  std::map<std::string, std::string> written;  // files the step writes, with their bytes
  std::vector<std::string> removed;            // files the step removes
  std::vector<int> wantListed;  // SAVE screen: the save files its list shows as used
  std::vector<int> wantSounds;  // SAVE screen: the confirm and cancel sounds, in order
  std::string wantError;        // all of standard error
};

// Every regular file under the current folder (the game's data excepted),
// with its bytes.
std::map<std::string, std::string> FilesOfTheFolder() {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    const std::string path = entry.path().lexically_relative(".").generic_string();
    if (path.rfind("data/", 0) == 0 || !entry.is_regular_file()) continue;
    files[path] = test_support::ReadFile(entry.path());
  }
  return files;
}

// Runs as another user than root for a while: root writes into a read-only
// folder all the same, a player's account does not.
class AsPlayerAccount {
 public:
  explicit AsPlayerAccount(bool active) : active_(active && ::geteuid() == 0) {
    if (active_) dropped_ = ::seteuid(kNobody) == 0;
  }
  ~AsPlayerAccount() {
    if (dropped_ && ::seteuid(0) != 0) std::abort();
  }
  bool ok() const { return !active_ || dropped_; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool active_ = false;
  bool dropped_ = false;
};

class PlayerFilesTest : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScreenTest::SetUp());
    fs::remove_all("Option");  // each case lays out its own
    // The menu sounds, so that which of them played can be read back.
    WriteFile("data/se/menu.wav", tools::EncodeWav16Mono(22050, std::vector<int16_t>(441, 1000)));
  }
  void TearDown() override {
    ::chmod("Option/sav", 0755);  // for the clean-up, when a case stopped half-way
    ScreenTest::TearDown();
  }

  void LoadMenuSounds() {
    SeVolume = 50;
    for (int id = 0; id <= kSeCancel; ++id) {
      SeHandles[id] = platform::LoadSound("data/se/menu.wav");
      ASSERT_GT(SeHandles[id], 0);
    }
  }

  // The confirm and cancel sounds started so far, by effect id.
  static std::vector<int> MenuSounds() {
    std::vector<int> ids;
    for (const platform::SoundStart& start : platform::SoundStarts()) {
      if (start.handle == SeHandles[kSeConfirm]) ids.push_back(kSeConfirm);
      if (start.handle == SeHandles[kSeCancel]) ids.push_back(kSeCancel);
    }
    return ids;
  }

  void RunStep(const PlayerFilesCase& c) {
    switch (c.step) {
      case Step::SAVE_SCREEN:
        for (int key : c.keys) {
          script_.Tap(key);
          script_.Wait(8);  // past the 8-frame cooldown of each menu sound
        }
        Start(400);
        LoadMenuSounds();
        StageNumber = 15;
        EXPECT_TRUE(RunSaveGameScreen());
        break;
      case Step::AUTOMATIC_SAVE:
        Start(10);
        StageNumber = 14;
        CurrentDifficulty = 1;
        EXPECT_EQ(SaveAutoSlot(), c.wantError.empty());
        break;
      case Step::PROGRAM_RUN: {
        // The title until the window closes, then the exit writes.
        platform::HeadlessConfig config;
        config.frameLimit = 30;
        platform::UseHeadless(config);
        EXPECT_EQ(WinMain(), 0);
        break;
      }
      case Step::NEW_RECORDS:
        // The scores as a new pass of the outer loop reads them, then a game
        // over with 500 points on EASY and on NORMAL.
        Start(10);
        InitGameState();
        LoadScoreFiles();
        Score = 500;
        for (int16_t d : {0, 1}) {
          CurrentDifficulty = d;
          RecordGameBestScore();
        }
        break;
      case Step::SCREENSHOT:
        // The counter as the start-up reads it, one press, the exit write.
        Start(10);
        ScreenshotCounter = 0;  // as the program starts
        LoadScreenshotCounter();
        platform::SetScriptedKey(KeyBindings[KEY_SCREEN_SHOT], true);
        PollInput(true);
        TakeScreenshotIfRequested();
        platform::SetScriptedKey(KeyBindings[KEY_SCREEN_SHOT], false);
        SaveScreenshotCounter();
        break;
    }
  }
};

TEST_F(PlayerFilesTest, AHostileGameFolderKeepsWhatThePlayerHas) {
  const PlayerFilesCase cases[] = {
      {"a slot saved as SAVE01.DAT is listed and asked about; NO keeps it",
       {{"Option/sav/SAVE01.DAT", SlotLine(111)}},
       false,
       Step::SAVE_SCREEN,
       {kKeyReturn, kKeyArrowDown, kKeyReturn, kKeyEscape},  // file 1, the dialog's NO, leave
       {},
       {},
       {1},
       {kSeConfirm, kSeCancel, kSeCancel},
       ""},
      {"an OPTION folder in capitals is read and written back in place",
       ExitFiles("OPTION") + std::vector<Entry>{{"OPTION/SAV/SAVE01.DAT", SlotLine(111)}},
       false,
       Step::PROGRAM_RUN,
       {},
       {},
       {},
       {},
       {},
       ""},
      {"a score file missing among present ones costs no other difficulty its records",
       {{"Option/score1.dat", "1001 20 30 40 100007\r\n"},
        {"Option/score2.dat", "5 6 7 8 300\r\n"},
        {"Option/score3.dat", "9 9 9 9 900\r\n"}},
       false,
       Step::NEW_RECORDS,
       {},
       {{"Option/score0.dat", "0 0 0 0 500\r\n"}},  // EASY had none: 500 is its record
       {},
       {},
       {},
       ""},
      {"a lost screenshot counter takes the next free number",
       {{"ScreenShots/SS0000.bmp", "first picture"}, {"ScreenShots/ss0001.BMP", "second picture"}},
       false,
       Step::SCREENSHOT,
       {},
       {{"ScreenShots/SS0002.bmp", kAnyBytes}, {"Option/savess.dat", "3\r\n"}},
       {},
       {},
       {},
       ""},
      {"a read-only Option/sav: no save, the old ones kept, the reason shown",
       {{"Option/sav/save01.dat", SlotLine(111)}, {"Option/sav/save02.dat", SlotLine(222)}},
       true,
       Step::SAVE_SCREEN,
       {kKeyArrowDown, kKeyArrowDown, kKeyReturn, kKeyEscape},  // file 3, empty
       {},
       {},
       {1, 2},
       {kSeCancel, kSeCancel},
       "KELVARIN: cannot write Option/sav/save03.dat: Permission denied\n"},
      {"a slot that is a folder is listed empty and cannot be saved into",
       WithFolderAt({{"Option/sav/save01.dat", SlotLine(111)}, {"Option/sav/save02.dat", kFolder}},
                    "Option/sav/save02.dat"),
       false,
       Step::SAVE_SCREEN,
       {kKeyArrowDown, kKeyReturn, kKeyEscape},  // file 2
       {},
       {},
       {1},
       {kSeCancel, kSeCancel},
       "KELVARIN: cannot write Option/sav/save02.dat: Is a directory\n"},
      {"a folder where the temporary must go: YES keeps the old save",
       WithFolderAt({{"Option/sav/save01.dat", SlotLine(111)}, {"Option/sav/.save01.dat.tmp", kFolder}},
                    "Option/sav/.save01.dat.tmp"),
       false,
       Step::SAVE_SCREEN,
       {kKeyReturn, kKeyReturn, kKeyEscape},  // file 1, the dialog's YES, leave
       {},
       {},
       {1},
       {kSeConfirm, kSeCancel, kSeCancel},
       "KELVARIN: cannot write Option/sav/save01.dat: Is a directory\n"},
      {"an automatic save into a folder is reported and the game goes on",
       WithFolderAt({{"Option/sav/save00.dat", kFolder}, {"Option/sav/save01.dat", SlotLine(111)}},
                    "Option/sav/save00.dat"),
       false,
       Step::AUTOMATIC_SAVE,
       {},
       {},
       {},
       {},
       {},
       "KELVARIN: cannot write Option/sav/save00.dat: Is a directory\n"},
      {"a settings file that is a folder is reported at exit, the others written",
       WithFolderAt(ExitFiles("Option"), "Option/confKey3.dat"),
       false,
       Step::PROGRAM_RUN,
       {},
       {},
       {},
       {},
       {},
       "KELVARIN: cannot write Option/confKey3.dat: Is a directory\n"},
      {"temporaries of writes cut short go at the next write into their folder",
       {{"Option/sav/save01.dat", SlotLine(111)},
        {"Option/sav/.save05.dat.tmp", "half a save"},
        {"Option/sav/.save01.dat.k3Jx9Q", "half a save of an older build"},
        {"Option/sav/.notes.backup", "the player's own"},
        {"Option/sav/mine.tmp", "the player's own"}},
       false,
       Step::AUTOMATIC_SAVE,
       {},
       {{"Option/sav/save00.dat", kAnyBytes}},
       {"Option/sav/.save05.dat.tmp", "Option/sav/.save01.dat.k3Jx9Q"},
       {},
       {},
       ""},
  };
  for (const PlayerFilesCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Option");
    fs::remove_all("OPTION");
    fs::remove_all("ScreenShots");
    script_ = InputScript{};
    std::map<std::string, std::string> want;
    for (const Entry& e : c.folder) {
      if (e.bytes == kFolder) {
        fs::create_directories(e.path);
      } else {
        WriteFile(e.path, e.bytes);
      }
      want[e.path] = e.bytes;
    }
    for (const std::string& path : c.removed) want.erase(path);
    for (const auto& [path, bytes] : c.written) want[path] = bytes;
    if (c.savesReadOnly) {
      ASSERT_EQ(::chmod("Option/sav", 0555), 0);
      // The player's account must reach the game folder at all.
      ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
    }

    testing::internal::CaptureStderr();
    {
      AsPlayerAccount player(c.savesReadOnly);
      ASSERT_TRUE(player.ok()) << "cannot leave the root account";
      RunStep(c);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.wantError);

    // Every file byte for byte: kept, or written as wanted; nothing else
    // (no temporary, no second copy in another letter case).
    const std::map<std::string, std::string> have = FilesOfTheFolder();
    for (const auto& [path, bytes] : want) {
      SCOPED_TRACE(path);
      if (bytes == kFolder) {
        EXPECT_TRUE(fs::is_directory(path));
      } else if (have.count(path) == 0) {
        ADD_FAILURE() << "missing";
      } else if (bytes == kAnyBytes) {
        EXPECT_FALSE(have.at(path).empty());
      } else {
        EXPECT_EQ(have.at(path), bytes);
      }
    }
    for (const auto& [path, bytes] : have) {
      EXPECT_EQ(want.count(path), 1u) << "unexpected file " << path;
    }

    if (c.step == Step::SAVE_SCREEN) {
      for (int file = 1; file <= 60; ++file) {
        const bool used =
            std::find(c.wantListed.begin(), c.wantListed.end(), file) != c.wantListed.end();
        EXPECT_EQ(SaveSlotExists[file - 1], used ? 1 : 0) << "file " << file;
      }
      EXPECT_EQ(MenuSounds(), c.wantSounds);
    }
    if (c.step == Step::SCREENSHOT) {
      EXPECT_EQ(have.count("ScreenShots/SS0002.bmp") ? have.at("ScreenShots/SS0002.bmp").substr(0, 2) : "",
                "BM");
    }
    if (c.savesReadOnly) ::chmod("Option/sav", 0755);
    platform::StopPlatform();
  }
}

}  // namespace
