// The rising fire's shared steps: the fireball thrown up from its edge (its
// five random draws in order), the quakes and fireballs by how near the edge
// is to the view, and the crackle.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/game_random.h"
#include "core/sound.h"
#include "stages/stage_harness.h"
#include "stages/kit/rising_fire.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

class RisingFireTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    ShakeOn = 0;
    ShakeDuration = 0;
    ShakeX = 0;
    ShakeY = 0;
    HazardWallState = 96;
  }

  static int CountFireballs() {
    int n = 0;
    for (int16_t s = kEffectLayerFirst[2]; s < kEffectLayerEnd[2]; ++s) {
      n += EffectTable[s].state > 0 ? 1 : 0;
    }
    return n;
  }
};

TEST_F(RisingFireTest, AFireballTakesSpeedMoveAngleDrawAngleXAndKindInThatOrder) {
  Enemy fire{};
  fire.x = 1000;
  fire.y = 900;
  SeedGameRandom(77);
  int32_t draws[5];
  for (int32_t& d : draws) d = GameRandom();
  SeedGameRandom(77);
  ThrowFireballFromFire(fire);

  const Effect* ball = nullptr;
  for (int16_t s = kEffectLayerFirst[2]; s < kEffectLayerEnd[2]; ++s) {
    if (EffectTable[s].state > 0) ball = &EffectTable[s];
  }
  ASSERT_NE(ball, nullptr) << "the fireball goes to layer 2";
  EXPECT_DOUBLE_EQ(ball->speed, ((draws[0] % 40) + 80) / 20.0);
  EXPECT_EQ(ball->moveAngle, 760 + draws[1] % 17);
  EXPECT_EQ(ball->drawAngle, draws[2] % 1024);
  EXPECT_DOUBLE_EQ(ball->x, 1000 - 320 + draws[3] % 641);
  EXPECT_DOUBLE_EQ(ball->y, 900 + 80);
  EXPECT_EQ(ball->kind, 1 + draws[4] % 3);
  EXPECT_GE(ball->kind, EFFECT_FIREBALL_MEDIUM);
  EXPECT_LE(ball->kind, EFFECT_FIREBALL_TINY);
}

struct NearCase {
  double edgeScreenY;  // the edge's row on screen (camera at the origin)
  int32_t frame;       // the fire's frame count
  int16_t shake;       // the quake started (0: none)
  int fireballs;
  bool felt;
};

// Margin 96: near within -96..496 (open), felt within -192..592.
const NearCase kNearCases[] = {
    {0, 96, 24, 1, true},     // near, a multiple of 32 and of 12
    {-95, 32, 24, 0, true},   // the near band's top edge, quake only
    {495, 12, 0, 1, true},    // its bottom edge, a fireball only
    {-96, 128, 5, 0, true},   // just outside the near band, a multiple of 64
    {496, 96, 0, 0, true},    // outside near: 96 is no multiple of 64, no fireball
    {591, 64, 5, 0, true},    // the outer band's bottom edge
    {-191, 64, 5, 0, true},
    {-192, 64, 0, 0, false},  // far: nothing
    {592, 0, 0, 0, false},
};

class RisingFireNearTest : public RisingFireTest,
                           public ::testing::WithParamInterface<NearCase> {};

TEST_P(RisingFireNearTest, QuakesAndFireballsFollowHowNearTheEdgeIs) {
  const NearCase& c = GetParam();
  Enemy fire{};
  fire.x = 320;
  fire.y = c.edgeScreenY;
  fire.frameCount = c.frame;
  HazardWallEdgeY = c.edgeScreenY;
  ASSERT_EQ(ConvertWorldToScreenY(HazardWallEdgeY, 1), static_cast<int>(c.edgeScreenY));
  EXPECT_EQ(StirFireNearTheView(fire), c.felt);
  EXPECT_EQ(ShakeOn != 0 ? ShakeDuration : 0, c.shake);
  EXPECT_EQ(CountFireballs(), c.fireballs);
}

INSTANTIATE_TEST_SUITE_P(Bands, RisingFireNearTest, ::testing::ValuesIn(kNearCases),
                         [](const ::testing::TestParamInfo<NearCase>& info) {
                           const int row = static_cast<int>(info.param.edgeScreenY);
                           return (row < 0 ? "Above" + std::to_string(-row) : "Row" + std::to_string(row)) +
                                  "Frame" + std::to_string(info.param.frame);
                         });

TEST_F(RisingFireTest, CrackleSoundsOnTwelfthFramesTwoTimesInThree) {
  test_support::SoundSpy spy;
  Enemy fire{};
  int heard = 0;
  int offFrames = 0;
  for (int32_t frame = 0; frame < 12 * 300; ++frame) {
    fire.frameCount = frame;
    const uint32_t before = GameRandomState;
    PlayFireCrackle(fire);
    const bool took24 = spy.Took(SE_ENEMY_DEATH1);
    const bool took25 = spy.Took(SE_ENEMY_DEATH2);
    if (frame % 12 != 0) {
      offFrames += took24 || took25 || GameRandomState != before ? 1 : 0;
      continue;
    }
    heard += took24 || took25 ? 1 : 0;
  }
  EXPECT_EQ(offFrames, 0) << "no draw and no sound between the twelfth frames";
  EXPECT_GT(heard, 300 / 2);
  EXPECT_LT(heard, 300 * 5 / 6);
}

}  // namespace
