// A fresh temporary folder made the current folder for one test, the old
// current folder restored and the temporary one removed afterwards, and the
// small file helpers the tests write their fixtures and read results with.
// The fixtures of each test folder build on this one.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace test_support {

// A new empty folder under the system's temporary folder; an empty path when
// none could be made.
inline std::filesystem::path MakeTempFolder() {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (temp / "kelvarin-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Writes a file (making its folders), the bytes exactly as given.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = std::filesystem::current_path();
    folder_ = MakeTempFolder();
    ASSERT_FALSE(folder_.empty());
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(oldFolder_);
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Paths relative to the scratch folder (the current folder).
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    test_support::WriteFile(path, bytes);
  }
  static std::string ReadFile(const std::filesystem::path& path) { return test_support::ReadFile(path); }
  static bool Exists(const std::filesystem::path& path) { return test_support::Exists(path); }

  std::filesystem::path oldFolder_;
  std::filesystem::path folder_;
};

}  // namespace test_support
