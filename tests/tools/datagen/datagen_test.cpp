// The generator program itself (the one the build runs): the same tree byte
// for byte on every run, the player's files left alone, and files that are
// already right left untouched.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "core/settings.h"
#include "core/sound.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/mixed_sound.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// The program sits beside the game folder it writes for the build.
std::string GeneratorPath() {
  return (fs::path(KELVARIN_GAME_DIR).parent_path() / "kelvarin-datagen").string();
}

int RunGenerator(const fs::path& folder) {
  const std::string command = "'" + GeneratorPath() + "' '" + folder.string() + "' > /dev/null";
  return std::system(command.c_str());
}

using test_support::ReadFile;
using test_support::WriteFile;

// FNV-1a over the names and bytes of every file (of those `keep` takes,
// when given), in name order.
uint64_t HashTree(const fs::path& root, size_t* files,
                  const std::function<bool(const std::string&)>& keep = nullptr) {
  std::map<std::string, fs::path> sorted;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    if (!keep || keep(name)) sorted[name] = entry.path();
  }
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const std::string& bytes) {
    for (unsigned char ch : bytes) {
      h ^= ch;
      h *= 1099511628211ull;
    }
    h ^= 0xFF;
    h *= 1099511628211ull;
  };
  for (const auto& [name, path] : sorted) {
    mix(name);
    mix(ReadFile(path));
  }
  *files = sorted.size();
  return h;
}

class DatagenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(GeneratorPath())) << GeneratorPath();
    scratch_ = test_support::MakeTempFolder();
    ASSERT_FALSE(scratch_.empty());
  }
  void TearDown() override {
    if (scratch_.empty()) return;
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }
  fs::path scratch_;
};

bool EndsWithNoCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    const char c = name[name.size() - suffix.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
  }
  return true;
}

// The recorded contents of a fresh tree, kind by kind, so that a change to
// any generated file shows here. After an intended change (a new set piece
// in the course table, other placeholder art, another text), run this test
// and record the value it prints for the kind that moved. The PNG and Ogg
// bytes also follow the libpng, zlib and libvorbis versions of the machine.
// Two runs write the same tree byte for byte, and the second is checked
// against the record (one run fewer of the generator, slow under the
// sanitizers).
TEST_F(DatagenTest, TwoRunsWriteTheSameTreeByteForByteAndTheRecordedOne) {
  ASSERT_EQ(RunGenerator(scratch_ / "first"), 0);
  ASSERT_EQ(RunGenerator(scratch_ / "game"), 0);
  size_t firstFiles = 0, secondFiles = 0;
  EXPECT_EQ(HashTree(scratch_ / "first", &firstFiles), HashTree(scratch_ / "game", &secondFiles));
  EXPECT_GT(firstFiles, 900u);
  EXPECT_EQ(firstFiles, secondFiles);
  struct Kind {
    const char* name;
    std::function<bool(const std::string&)> holds;
    size_t files;
    uint64_t hash;
  };
  const Kind kinds[] = {
      {"maps", [](const std::string& n) { return n.rfind("data_noenc/", 0) == 0; }, 110,
       0x3c7b0b6b1be6d13aull},
      {"texts", [](const std::string& n) { return EndsWithNoCase(n, ".txt"); }, 21,
       0xeeafe463519789fcull},
      {"pictures",
       [](const std::string& n) { return EndsWithNoCase(n, ".bmp") || EndsWithNoCase(n, ".png"); },
       714, 0xe0ffd3bc0e2c4b61ull},
      {"sound effects", [](const std::string& n) { return EndsWithNoCase(n, ".wav"); }, 81,
       0xb0f31e0136983057ull},
      {"music", [](const std::string& n) { return EndsWithNoCase(n, ".ogg"); }, 18,
       0x7ece3bd320789bb9ull},
      {"player defaults", [](const std::string& n) { return n.rfind("Option/", 0) == 0; }, 3,
       0xb5e5e77d9ec20f6full},
  };
  size_t total = 0;
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    size_t files = 0;
    const uint64_t hash = HashTree(scratch_ / "game", &files, kind.holds);
    EXPECT_EQ(files, kind.files);
    EXPECT_EQ(hash, kind.hash) << "now 0x" << std::hex << hash << "ull";
    total += files;
  }
  size_t all = 0;
  HashTree(scratch_ / "game", &all);
  EXPECT_EQ(total, all) << "a generated file of a kind not recorded here";
}

TEST_F(DatagenTest, ThePlayersFilesSurviveARunAndMissingDefaultsAreWritten) {
  const fs::path game = scratch_ / "game";
  const std::map<std::string, std::string> players = {
      {"Option/volumese.dat", "77\r\n"},
      {"Option/screen.dat", "211\r\n"},
      {"Option/confKey4.dat", "28\r\n"},
      {"Option/sav/save03.dat", "2024 1 2 3 4 1 15 1000 0 200 0 10 -1 -1 -1 -1 -1 -1 -1 0\n"},
      {"ScreenShots/SS0000.bmp", "not really a picture"},
  };
  for (const auto& [name, bytes] : players) WriteFile(game / name, bytes);
  ASSERT_EQ(RunGenerator(game), 0);
  for (const auto& [name, bytes] : players) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(game / name), bytes);
  }
  // The one default the player did not have is written, and audible.
  const std::string music = ReadFile(game / "Option/volumemusic.dat");
  EXPECT_GT(std::atoi(music.c_str()), 0);
  EXPECT_LE(std::atoi(music.c_str()), 100);
  EXPECT_TRUE(fs::is_directory(game / "Option/sav"));
  EXPECT_TRUE(fs::is_regular_file(game / "data/font.png"));
}

// A fresh folder starts in a window. Without volume files the first run
// would be silent; with those written, a new player hears the title music and
// the effects as the mixer plays them at a normal listening level, around
// -20 dBFS RMS, with room to turn up.
TEST_F(DatagenTest, AFreshFolderStartsInAWindowAndPlaysAtANormalLevel) {
  const fs::path game = scratch_ / "game";
  ASSERT_EQ(RunGenerator(game), 0);
  // Without this file the first run would be full screen.
  EXPECT_EQ(ReadFile(game / "Option/screen.dat"), "1\r\n");
  // The rest is the game's to write; saves and screenshots start empty.
  EXPECT_FALSE(fs::exists(game / "Option/mouse.dat"));
  EXPECT_TRUE(fs::is_empty(game / "Option/sav"));
  EXPECT_TRUE(fs::is_empty(game / "ScreenShots"));
  const fs::path oldFolder = fs::current_path();
  fs::current_path(game);
  platform::UseHeadless({});
  ASSERT_TRUE(platform::StartPlatform());
  SeVolume = 0;
  MusicVolume = 0;
  LoadOptions();
  EXPECT_LT(SeVolume, 100) << "room to turn the effects up";
  EXPECT_LT(MusicVolume, 100) << "room to turn the music up";
  LoadMusicTrack(TRACK_TITLE);
  ASSERT_GT(MusicHandles[0], 0);
  const double title = test_support::RmsDbfs(test_support::MixWholeSound(MusicHandles[0]));
  EXPECT_GE(title, -24.0);
  EXPECT_LE(title, -18.0);
  LoadCommonSoundEffects();
  std::vector<int16_t> effects;
  for (int id = 0; id < kCommonSoundEffects; ++id) {
    ASSERT_GT(SeHandles[id], 0) << id;
    const std::vector<int16_t> one = test_support::MixWholeSound(SeHandles[id]);
    effects.insert(effects.end(), one.begin(), one.end());
  }
  const double effectLevel = test_support::RmsDbfs(effects);
  EXPECT_GE(effectLevel, -25.0);
  EXPECT_LE(effectLevel, -18.0);
  ReleaseAllSounds();
  SeVolume = 0;
  MusicVolume = 0;
  platform::StopPlatform();
  fs::current_path(oldFolder);
}

TEST_F(DatagenTest, ARerunLeavesRightFilesUntouchedAndMendsDamagedOnes) {
  const fs::path game = scratch_ / "game";
  ASSERT_EQ(RunGenerator(game), 0);
  const fs::path kept = game / "data/music/titl.ogg";
  const fs::path damaged = game / "data_noenc/map/stage07/map.fmf";
  const std::string good = ReadFile(damaged);
  // An old time stamp shows whether a file was written again.
  const fs::file_time_type old = fs::last_write_time(kept) - std::chrono::hours(24);
  fs::last_write_time(kept, old);
  WriteFile(damaged, good.substr(0, good.size() / 2));
  ASSERT_EQ(RunGenerator(game), 0);
  EXPECT_EQ(fs::last_write_time(kept), old);
  EXPECT_EQ(ReadFile(damaged), good);
}

TEST_F(DatagenTest, RefusesToRunWithoutAFolder) {
  const std::string command = "'" + GeneratorPath() + "' > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
