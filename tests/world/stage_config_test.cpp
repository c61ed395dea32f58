// Per-stage tables: scenery sets and parameters, the easy-map stages and the
// music of each stage.
#include "world/stage_config.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/sound.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

namespace {

// Restores the load-time defaults that ConfigureStageScenery may overwrite, so each case starts
// from the same values. The bands are 188 and 600 unless a stage changes them.
void ResetLoadDefaults() {
  FarLayerOn = NearLayerOn = SceneryBackdropOn = 1;
  Band0Split = Band0UpperEnd = 188;
  Band3Split = Band3UpperEnd = 600;
}

// Stages come in areas of 12 whose set is the area's first stage: 1, 13, 25 or 37. For example,
// stage 30 uses 25. Stages 19, 25, 29, 37 and 42 return -1.
TEST(StageConfig, ScenerySetFollowsTheAreaExceptStagesWithTheirOwn) {
  for (int16_t stage = 1; stage <= 43; ++stage) {
    SCOPED_TRACE(stage);
    int16_t want = stage < 13 ? 1 : stage < 25 ? 13 : stage < 37 ? 25 : 37;
    if (stage == 19 || stage == 25 || stage == 29 || stage == 37 || stage == 42) want = -1;
    EXPECT_EQ(ConfigureStageScenery(stage), want);
  }
}

TEST(StageConfig, ParametersBySetAndByStage) {
  struct Case {
    int16_t stage;
    int16_t far, nearDivisor, smoke;
    double speed;
    int16_t angle;
    int16_t terrainParam, drawParam, layerMode;
    uint8_t farOn, nearOn, backdropOn;
    int16_t farOffset, nearOffset;
  };
  const Case cases[] = {
      {1, 8, 6, 4, 4.8, 512, 384, 0, 0, 1, 1, 1, 0, 0},
      {3, 2, 6, 4, 4.8, 512, 384, 0, 0, 1, 0, 0, 0, 0},
      {4, 3, 2, 2, 0.0, 768, 384, 0, 0, 1, 1, 1, 40, 30},
      {10, 8, 6, 4, 1.6, 768, 384, 0, 0, 1, 1, 1, 0, 0},
      {13, 8, 4, 3, 2.0, 768, 384, 0, 0, 1, 1, 1, 0, 0},
      {14, 8, 4, 3, 2.0, 768, 384, 14, 0, 1, 1, 1, 0, 0},
      {19, 8, 6, 4, 24.0, 512, 512, 0, 0, 1, 1, 1, 0, 0},
      {21, 8, 2, 3, 2.0, 768, 384, 1, 0, 0, 1, 0, 0, 0},
      {26, 8, 2, 3, 2.6, 512, 384, 0, 0, 0, 1, 0, 0, 0},
      {28, 8, 4, 3, 2.6, 512, 384, 0, 1, 1, 1, 1, 0, 0},
      {32, 2, 4, 2, 0.8, 768, 384, 0, 0, 1, 0, 1, 0, 0},
      {37, 8, 6, 4, 24.0, 512, 512, 0, 0, 1, 1, 1, 0, 0},
      {40, 8, 2, 4, 1.6, 512, 384, 0, 0, 0, 1, 0, 0, 0},
      {41, 2, 6, 4, 1.6, 512, 384, 0, 0, 1, 0, 0, 0, 0},
      {42, 4, 2, 3, 0.0, 256, 384, 0, -1, 1, 1, 0, 0, 0},
      {43, 8, 6, 4, 1.6, 512, 384, 0, 2, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ResetLoadDefaults();
    // Leftovers of the previous stage must not survive.
    FarLayerOffsetX = 99;
    SceneryLayerMode = 99;
    SceneryDrawParam = 99;
    SceneryDrawSwitch = 1;
    ConfigureStageScenery(c.stage);
    EXPECT_EQ(FarLayerDivisor, c.far);
    EXPECT_EQ(NearLayerDivisor, c.nearDivisor);
    EXPECT_EQ(SmokeLayerDivisor, c.smoke);
    EXPECT_DOUBLE_EQ(SceneryScrollSpeed, c.speed);
    EXPECT_EQ(SceneryScrollAngle, c.angle);
    EXPECT_EQ(TerrainDrawParam, c.terrainParam);
    EXPECT_EQ(SceneryDrawParam, c.drawParam);
    EXPECT_EQ(SceneryLayerMode, c.layerMode);
    EXPECT_EQ(SceneryDrawSwitch, 0);
    EXPECT_EQ(FarLayerOn, c.farOn);
    EXPECT_EQ(NearLayerOn, c.nearOn);
    EXPECT_EQ(SceneryBackdropOn, c.backdropOn);
    EXPECT_EQ(FarLayerOffsetX, c.farOffset);
    EXPECT_EQ(NearLayerOffsetX, c.nearOffset);
  }
}

TEST(StageConfig, SomeStagesSplitTheirEnemyBands) {
  struct Case {
    int16_t stage;
    int16_t band0Split, band3Split;
  };
  // Stages 5, 8, 23, 26, 27 and 34 lower band 3 to 568. Stages 8, 38 and 39 lower band 0 to 150.
  // Stages 1, 22 and 42 keep both defaults, and each upper end follows its split.
  const Case cases[] = {{5, 188, 568},  {8, 150, 568},  {23, 188, 568}, {26, 188, 568},
                        {27, 188, 568}, {34, 188, 568}, {38, 150, 600}, {39, 150, 600},
                        {1, 188, 600},  {22, 188, 600}, {42, 188, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    ResetLoadDefaults();
    ConfigureStageScenery(c.stage);
    EXPECT_EQ(Band0Split, c.band0Split);
    EXPECT_EQ(Band0UpperEnd, c.band0Split);
    EXPECT_EQ(Band3Split, c.band3Split);
    EXPECT_EQ(Band3UpperEnd, c.band3Split);
  }
}

TEST(StageConfig, EasyMapOnlyBelowHardAndOnlyForItsStages) {
  const int16_t easyStages[] = {2,  3,  4,  5,  6,  8,  10, 14, 16, 18, 19, 20,
                                23, 25, 26, 27, 30, 31, 32, 33, 34, 38, 40, 41};
  // A listed stage uses the easy map only at difficulties 0 and 1. Unlisted stages never use it at
  // any difficulty.
  for (int16_t difficulty = 0; difficulty <= 3; ++difficulty) {
    CurrentDifficulty = difficulty;
    for (int16_t stage = 1; stage <= 43; ++stage) {
      SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " stage " << stage);
      bool listed = false;
      for (const int16_t s : easyStages) listed = listed || s == stage;
      EXPECT_EQ(UsesEasyMapVariant(stage), listed && difficulty < 2);
    }
  }
  // CurrentDifficulty is global, so it is put back to 1 for later tests.
  CurrentDifficulty = 1;
}

TEST(StageConfig, MusicTrackAndWhetherItStartsAtOnce) {
  struct Case {
    int16_t stage, track, slot;
  };
  const Case cases[] = {
      {2, 1, 0},   {6, 1, 0},   {8, 1, 0},   {3, 2, 0},   {10, 2, 0},  {14, 3, 0},
      {16, 3, 0},  {18, 4, 0},  {20, 4, 0},  {26, 5, 0},  {27, 5, 0},  {30, 6, 0},
      {34, 6, 0},  {31, 7, 0},  {33, 7, 0},  {38, 8, 0},  {40, 9, 0},  {41, 9, 0},
      {19, 10, 0}, {23, 10, 0}, {25, 10, 0}, {29, 10, 0}, {37, 10, 0}, {7, 11, -1},
      {9, 11, -1}, {15, 11, -1}, {17, 11, -1}, {21, 11, -1}, {32, 11, -1}, {39, 11, -1},
      {11, 12, -1}, {22, 12, -1}, {35, 12, -1}, {42, 13, -1}, {1, -1, -1}, {12, -1, -1},
      {13, -1, -1}, {24, -1, -1}, {28, -1, -1}, {36, -1, -1}, {43, -1, -1}, {0, -1, -1},
  };
  // RequestedSlot starts at 7 to show the call always writes it. Tracks 1-10 set slot 0, while
  // tracks 11-13 and stages without music (track -1, including stage 0) set -1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    RequestedSlot = 7;
    EXPECT_EQ(GetStageMusicTrack(c.stage), c.track);
    EXPECT_EQ(RequestedSlot, c.slot);
  }
}

}  // namespace
