/*
 * Checks the difficulty scaling against the built-in balance table: which stages read the derived
 * alternative table, and how intervals, inverse values, speeds and the low-difficulty stretch
 * change with difficulty. The fixture saves both balance tables and the difficulty, control, stage
 * and area globals, then restores them, so each case can set globals freely through Place.
 */
#include "core/difficulty.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/balance.h"
#include "core/game_state.h"

namespace {

enum { EASY = 0, NORMAL = 1, HARD = 2, INSANE = 3 };

class DifficultyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The brace order follows saved_, whose fields run difficulty, controlMode, stage, area, not
    // Where's order.
    saved_ = {CurrentDifficulty, ControlMode, StageNumber, AreaIndex};
    for (int t = 0; t < 2; ++t)
      for (int d = 0; d < 4; ++d)
        for (int c = 0; c < 6; ++c) savedTable_[t][d][c] = BalanceTable[t][d][c];
    // The built-in balance, P = 55.
    for (int d = 0; d < 4; ++d)
      for (int c = 0; c < 6; ++c) BalanceTable[0][d][c] = kBuiltInBalance[d][c];
    BalanceAltPercent = 55;
    // Builds table 1 from table 0 and BalanceAltPercent, so it must run after table 0 holds the
    // built-in rows; the alt figures below (4222, 2435, 1495) come from here.
    DeriveAltBalanceTable();
    ControlMode = 0;
    StageNumber = 1;
    AreaIndex = 0;
  }
  void TearDown() override {
    CurrentDifficulty = saved_.difficulty;
    ControlMode = saved_.controlMode;
    StageNumber = saved_.stage;
    AreaIndex = saved_.area;
    for (int t = 0; t < 2; ++t)
      for (int d = 0; d < 4; ++d)
        for (int c = 0; c < 6; ++c) BalanceTable[t][d][c] = savedTable_[t][d][c];
  }

  // Where the scaling runs: difficulty, stage, AREA, scripted scene.
  struct Where {
    // Cases rely on this order: {difficulty, stage, area, controlMode}.
    int16_t difficulty, stage, area, controlMode;
  };
  static void Place(const Where& w) {
    CurrentDifficulty = w.difficulty;
    StageNumber = w.stage;
    AreaIndex = w.area;
    ControlMode = w.controlMode;
  }

 private:
  struct {
    int16_t difficulty, controlMode, stage, area;
  } saved_{};
  int32_t savedTable_[2][4][6] = {};
};

// Area 3 picks the alt table for every stage shown, and stages 11, 15 and 21 pick it in areas 0
// and 1; stages 12 and 16, area 2 and area -1 do not.
TEST_F(DifficultyTest, TheAltTableServesTheFourthAreaAndThreeNamedStages) {
  struct Case {
    int16_t stage, area;
    bool want;
  };
  const Case cases[] = {{11, 0, true},  {15, 1, true},  {21, 1, true},  {37, 3, true},
                        {43, 3, true},  {1, 0, false},  {12, 0, false}, {16, 1, false},
                        {36, 2, false}, {42, -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " area " << c.area);
    StageNumber = c.stage;
    AreaIndex = c.area;
    EXPECT_EQ(UsesAltBalanceTable(), c.want);
  }
}

TEST_F(DifficultyTest, ScaleByDifficultyStretchesIntervalsOnEasierDifficulties) {
  struct Case {
    Where where;
    int32_t value;
    int16_t column;
    bool column1;
    int32_t want;
  };
  // Expected values match value × entry / 1000 truncated: EASY column 0 holds 6859, so 60 × 6859 /
  // 1000 = 411.54 gives 411, and alt entry 4222 gives 253. A non-zero input whose result is below
  // 4 becomes 4, while 0 stays 0.
  const Case cases[] = {
      {{EASY, 1, 0, 0}, 60, 0, false, 411},
      {{NORMAL, 1, 0, 0}, 60, 0, false, 216},
      {{HARD, 1, 0, 0}, 60, 0, false, 114},
      {{INSANE, 1, 0, 0}, 60, 0, false, 60},
      {{EASY, 1, 0, 0}, 60, 0, true, 330},    // column 1 in place of 0
      {{EASY, 1, 0, 0}, 60, 2, true, 270},    // the flag only moves column 0
      {{NORMAL, 1, 0, 0}, 60, 1, false, 153},
      {{INSANE, 1, 0, 0}, 2, 2, false, 4},     // never below 4
      {{EASY, 1, 0, 0}, 0, 0, false, 0},       // 0 stays 0
      {{EASY, 1, 0, 0}, -10, 0, false, 4},
      {{EASY, 11, 0, 0}, 60, 0, false, 253},   // the alternative table: 4222
      {{EASY, 38, 3, 0}, 60, 0, false, 253},
      {{NORMAL, 15, 1, 0}, 60, 2, false, 89},  // 1495
      {{EASY, 5, 0, 1}, 60, 0, false, 60},     // a scripted scene counts as INSANE
      {{HARD, 5, 0, 2}, 60, 0, false, 60},
      {{EASY, 42, 3, 0}, 60, 0, false, 146},   // stage 42: EASY as NORMAL, alt 2435
      {{NORMAL, 42, 3, 0}, 60, 0, false, 89},  // NORMAL as HARD, alt 1495
      {{HARD, 42, 3, 0}, 60, 0, false, 89},
      {{INSANE, 42, 3, 0}, 60, 0, false, 60},
      {{EASY, 1, 0, 0}, std::numeric_limits<int32_t>::max(), 0, false,
       std::numeric_limits<int32_t>::max()},  // no overflow on the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.where.difficulty << " stage "
                                    << c.where.stage << " value " << c.value << " column "
                                    << c.column);
    // Stage 42 reads one row harder (EASY as NORMAL, NORMAL as HARD), and its area 3 selects the
    // alt table; a non-zero control mode reads the INSANE row, leaving 60 unchanged.
    Place(c.where);
    EXPECT_EQ(ScaleByDifficulty(c.value, c.column, c.column1), c.want);
  }
}

TEST_F(DifficultyTest, ScaleInverseAndSpeedShrinkOnEasierDifficulties) {
  struct Case {
    Where where;
    double value;
    int16_t column;
    double wantInverse, wantSpeed;
  };
  // Inverse expectations are value × 1000 / entry; speed expectations are value × factor / 850 ×
  // 1.25, capped at 16, so HARD 12 × 950 / 850 × 1.25 = 16.76 becomes 16.
  const Case cases[] = {
      {{EASY, 1, 0, 0}, 12, 0, 12000.0 / 6859, 12.0 * 550 / 850 * 1.25},
      {{NORMAL, 1, 0, 0}, 12, 1, 12000.0 / 2560, 12.0 * 800 / 850 * 1.25},
      {{HARD, 1, 0, 0}, 10, 2, 10000.0 / 1300, 10.0 * 950 / 850 * 1.25},
      {{HARD, 1, 0, 0}, 12, 2, 12000.0 / 1300, 16.0},  // 16.76 capped
      {{INSANE, 1, 0, 0}, 12, 2, 12.0, 16.0},  // 17.65 capped to 16
      {{INSANE, 1, 0, 0}, 4, 0, 4.0, 4.0 * 1000 / 850 * 1.25},
      {{EASY, 21, 1, 0}, 12, 0, 12000.0 / 4222, 12.0 * 752 / 850 * 1.25},
      {{EASY, 3, 0, 1}, 12, 0, 12.0, 16.0},
      {{EASY, 1, 0, 0}, 0, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.where.difficulty << " stage "
                                    << c.where.stage << " column " << c.column);
    Place(c.where);
    EXPECT_DOUBLE_EQ(ScaleInverseByDifficulty(c.value, c.column), c.wantInverse);
    EXPECT_DOUBLE_EQ(ScaleSpeedByDifficulty(c.value, c.column), c.wantSpeed);
  }
}

TEST_F(DifficultyTest, LowDifficultyStretchIgnoresScriptedScenesButNotStage42) {
  struct Case {
    Where where;
    int32_t want;
  };
  // 140 grows to 190 on EASY and NORMAL only; the stage-42 shift applies here but a scripted scene
  // does not.
  const Case cases[] = {
      {{EASY, 1, 0, 0}, 190},   {{NORMAL, 1, 0, 0}, 190}, {{HARD, 1, 0, 0}, 140},
      {{INSANE, 1, 0, 0}, 140}, {{EASY, 42, 3, 0}, 190},  // EASY counts as NORMAL: still stretched
      {{NORMAL, 42, 3, 0}, 140},                          // NORMAL counts as HARD
      {{HARD, 42, 3, 0}, 140},  {{EASY, 1, 0, 1}, 190},   // a scripted scene changes nothing here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.where.difficulty << " stage "
                                    << c.where.stage << " control " << c.where.controlMode);
    Place(c.where);
    EXPECT_EQ(ScaleIntervalLowDifficulty(140), c.want);
  }
}

// Out-of-range difficulties clamp: 9 reads the INSANE row (60 unchanged), -3 the EASY row (411).
TEST_F(DifficultyTest, AnUnknownDifficultyReadsTheNearestRow) {
  CurrentDifficulty = 9;
  EXPECT_EQ(ScaleByDifficulty(60, 0, false), 60);
  CurrentDifficulty = -3;
  EXPECT_EQ(ScaleByDifficulty(60, 0, false), 411);
}

}  // namespace
