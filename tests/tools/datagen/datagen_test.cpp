// The generator program itself (the one the build runs): the same tree byte
// for byte on every run, the player's files left alone, and files that are
// already right left untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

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

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// FNV-1a over the names and bytes of every file, in name order.
uint64_t HashTree(const fs::path& root, size_t* files) {
  std::map<std::string, fs::path> sorted;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) sorted[fs::relative(entry.path(), root).string()] = entry.path();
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
    mix(ReadBytes(path));
  }
  *files = sorted.size();
  return h;
}

class DatagenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(GeneratorPath())) << GeneratorPath();
    std::string pattern = (fs::temp_directory_path() / "kelvarin-datagen-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }
  fs::path scratch_;
};

TEST_F(DatagenTest, TwoRunsWriteTheSameTreeByteForByte) {
  ASSERT_EQ(RunGenerator(scratch_ / "a"), 0);
  ASSERT_EQ(RunGenerator(scratch_ / "b"), 0);
  size_t filesA = 0, filesB = 0;
  const uint64_t a = HashTree(scratch_ / "a", &filesA);
  const uint64_t b = HashTree(scratch_ / "b", &filesB);
  EXPECT_GT(filesA, 900u);
  EXPECT_EQ(filesA, filesB);
  EXPECT_EQ(a, b);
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
  for (const auto& [name, bytes] : players) WriteBytes(game / name, bytes);
  ASSERT_EQ(RunGenerator(game), 0);
  for (const auto& [name, bytes] : players) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadBytes(game / name), bytes);
  }
  // The one default the player did not have is written, quiet but audible.
  const std::string music = ReadBytes(game / "Option/volumemusic.dat");
  EXPECT_GT(std::atoi(music.c_str()), 0);
  EXPECT_LT(std::atoi(music.c_str()), 60);
  EXPECT_TRUE(fs::is_directory(game / "Option/sav"));
  EXPECT_TRUE(fs::is_regular_file(game / "data/font.png"));
}

TEST_F(DatagenTest, AFreshFolderStartsQuietButAudibleInAWindow) {
  const fs::path game = scratch_ / "game";
  ASSERT_EQ(RunGenerator(game), 0);
  // Without these files the first run would be silent and full screen.
  EXPECT_EQ(ReadBytes(game / "Option/volumese.dat"), "40\r\n");
  EXPECT_EQ(ReadBytes(game / "Option/volumemusic.dat"), "30\r\n");
  EXPECT_EQ(ReadBytes(game / "Option/screen.dat"), "1\r\n");
  // The rest is the game's to write; saves and screenshots start empty.
  EXPECT_FALSE(fs::exists(game / "Option/mouse.dat"));
  EXPECT_TRUE(fs::is_empty(game / "Option/sav"));
  EXPECT_TRUE(fs::is_empty(game / "ScreenShots"));
}

TEST_F(DatagenTest, ARerunLeavesRightFilesUntouchedAndMendsDamagedOnes) {
  const fs::path game = scratch_ / "game";
  ASSERT_EQ(RunGenerator(game), 0);
  const fs::path kept = game / "data/music/titl.ogg";
  const fs::path damaged = game / "data_noenc/map/stage07/map.fmf";
  const std::string good = ReadBytes(damaged);
  // An old time stamp shows whether a file was written again.
  const fs::file_time_type old = fs::last_write_time(kept) - std::chrono::hours(24);
  fs::last_write_time(kept, old);
  WriteBytes(damaged, good.substr(0, good.size() / 2));
  ASSERT_EQ(RunGenerator(game), 0);
  EXPECT_EQ(fs::last_write_time(kept), old);
  EXPECT_EQ(ReadBytes(damaged), good);
}

TEST_F(DatagenTest, RefusesToRunWithoutAFolder) {
  const std::string command = "'" + GeneratorPath() + "' > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
