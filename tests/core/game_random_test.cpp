/*
 * Pins the game's random generator: seed 1 gives a fixed ten-value run, reseeding repeats a run,
 * and draws span exactly 0 to 32767.
 */
#include "core/game_random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GameRandomTest, SeedOneGivesTheWellKnownSequence) {
  SeedGameRandom(1);
  const int32_t want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GameRandom(), want[i]);
  }
}

TEST(GameRandomTest, ReseedingRepeatsTheRun) {
  SeedGameRandom(1);
  int32_t first[50];
  for (int32_t& v : first) v = GameRandom();
  SeedGameRandom(1);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(GameRandom(), first[i]) << i;
}

TEST(GameRandomTest, DrawsStayWithinFifteenBitsAcrossTheWholeStateWrap) {
  SeedGameRandom(0xFFFFFFFFu);
  // Each bound starts at the opposite extreme, so the first draw replaces both.
  int32_t low = 32767, high = 0;
  for (int i = 0; i < 100000; ++i) {
    const int32_t v = GameRandom();
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 32767);
}

}  // namespace
