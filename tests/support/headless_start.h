// The platform started headless for a test, with the game's 640 x 480
// screen. Call under ASSERT_NO_FATAL_FAILURE: a start that fails ends the
// test's set-up.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/system.h"

namespace test_support {

inline void StartHeadless(const platform::HeadlessConfig& config) {
  platform::UseHeadless(config);
  ASSERT_TRUE(platform::StartPlatform());
  ASSERT_TRUE(platform::SetScreenMode(640, 480));
}

// Headless with every draw recorded, no frame limit.
inline void StartRecordingHeadless() {
  platform::HeadlessConfig config;
  config.recordDraws = true;
  StartHeadless(config);
}

}  // namespace test_support
