// Fixtures of the tools tests: a fresh temporary folder made the current
// folder for one test (the old one restored afterwards), with the platform
// headless and started so that written pictures and sounds can be loaded
// back through it.
#pragma once

#include "platform/headless.h"
#include "platform/system.h"
#include "support/scratch_folder.h"

namespace tools_test {

using test_support::ScratchFolderTest;

class HeadlessScratchTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ScratchFolderTest::SetUp());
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
