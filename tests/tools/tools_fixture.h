// Fixtures of the tools tests: a fresh temporary folder made the current
// folder for one test (the old one restored afterwards), with the platform
// headless and started so that written pictures and sounds can be loaded
// back through it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/headless.h"
#include "platform/system.h"

namespace tools_test {

class ScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvarin-tools-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    std::filesystem::current_path(oldFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  static void WriteBytes(const std::string& path, const std::string& bytes) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::filesystem::path oldFolder_;
  std::filesystem::path folder_;
};

class HeadlessScratchTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    platform::UseHeadless(platform::HeadlessConfig{});
    ASSERT_TRUE(platform::StartPlatform());
    ASSERT_TRUE(platform::SetScreenMode(640, 480));
  }
  void TearDown() override {
    platform::StopPlatform();
    ScratchFolderTest::TearDown();
  }
};

}  // namespace tools_test
