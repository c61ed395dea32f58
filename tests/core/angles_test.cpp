/*
 * Checks the angle and geometry helpers, where one turn is 1024 units and 256 is a quarter turn
 * toward +y. Each test walks a table of cases under SCOPED_TRACE, so a failing check names its
 * input. SetUp fills the sine and cosine tables before every test, because most helpers read them.
 * The fixture also saves and restores CurrentDifficulty, which the ballistic aim reads and one
 * test overwrites. The cases fix truncation, wrapping, saturation and NaN handling as well as the
 * ordinary results.
 */
#include "core/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/game_state.h"

namespace {

class AnglesTest : public ::testing::Test {
 protected:
  // The tables are built again before each test, since the rotation, angle and lookup checks below
  // all read SinTable and CosTable.
  void SetUp() override {
    BuildSinCosTables();
    savedDifficulty_ = CurrentDifficulty;
  }
  // Puts the difficulty back, so a test that left it at 3 cannot change the ballistic results of
  // later tests.
  void TearDown() override { CurrentDifficulty = savedDifficulty_; }

 private:
  int16_t savedDifficulty_ = 1;
};

// Truncation goes toward zero (-1.9 gives -1, -0.5 gives 0) and NaN gives 0. Values beyond 32
// bits, infinities included, saturate at the int32 limits instead of wrapping.
TEST_F(AnglesTest, TruncateToIntCutsTowardZeroAndSaturates) {
  struct Case {
    double value;
    int32_t want;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {0.0, 0},
      {-0.5, 0},
      {std::nan(""), 0},
      {1e20, std::numeric_limits<int32_t>::max()},
      {-1e20, std::numeric_limits<int32_t>::min()},
      {inf, std::numeric_limits<int32_t>::max()},
      {-inf, std::numeric_limits<int32_t>::min()},
      {2147483646.7, 2147483646},
      {-2147483648.0, std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TruncateToInt(c.value), c.want);
  }
}

// The entries on the axes must be exactly zero, not merely near it, so products with them vanish
// exactly, as the rotation test relies on. Index 1023 is one step short of a turn, so its cosine
// is only within 1e-4 of 1.
TEST_F(AnglesTest, TablesHoldExactZerosOnTheAxes) {
  EXPECT_EQ(SinTable[0], 0.0);
  EXPECT_EQ(SinTable[512], 0.0);
  EXPECT_EQ(CosTable[256], 0.0);
  EXPECT_EQ(CosTable[768], 0.0);
  EXPECT_EQ(CosTable[0], 1.0);
  EXPECT_NEAR(SinTable[256], 1.0, 1e-12);
  EXPECT_NEAR(CosTable[512], -1.0, 1e-12);
  EXPECT_NEAR(SinTable[768], -1.0, 1e-12);
  EXPECT_NEAR(SinTable[128], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(CosTable[1023], 1.0, 1e-4);
}

// The fraction is kept and the result falls in [0, 1024): -2048.25 gives 1023.75, and a tiny
// negative like -1e-20 must give exactly 0, not 1024.
TEST_F(AnglesTest, WrapAngleBringsAnglesIntoOneTurn) {
  struct Case {
    double angle, want;
  };
  const Case cases[] = {
      {0.0, 0.0},      {1023.5, 1023.5}, {1024.0, 0.0},  {-1.0, 1023.0},
      {2048.5, 0.5},   {-2048.25, 1023.75}, {-1e-20, 0.0}, {1e300, std::fmod(1e300, 1024.0)},
      {std::nan(""), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(WrapAngle(c.angle), c.want);
  }
  struct IntCase {
    int16_t angle, want;
  };
  // With 16-bit angles, 3000 minus two turns is 952. 32767 is one short of 32 turns, so it gives
  // 1023, and -32768 is exactly -32 turns, so it gives 0.
  const IntCase intCases[] = {{0, 0}, {1023, 1023}, {1024, 0}, {-1, 1023}, {-1024, 0},
                              {32767, 1023}, {-32768, 0}, {3000, 952}};
  for (const IntCase& c : intCases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(WrapAngleInt(c.angle), c.want);
  }
}

// Stored angles keep their sign and whole turns; table indexes are wrapped.
// 40000.9 truncates to 40000, which 16 bits hold as 40000 - 65536 = -25536,
// and -25536 + 25 turns = 64.
TEST_F(AnglesTest, ContinuousAnglesTruncateTowardZeroAndOnlyTableIndexesWrap) {
  struct Case {
    double angle;
    int16_t truncated, wrapped;
  };
  // -3.7 truncates to -3 and wraps to 1021. -0.9 truncates to 0, so its index is 0, not 1023.
  const Case cases[] = {
      {0.0, 0, 0},          {5.99, 5, 5},         {-3.7, -3, 1021},    {-0.9, 0, 0},
      {1023.9, 1023, 1023}, {1024.0, 1024, 0},    {1030.2, 1030, 6},   {-1024.5, -1024, 0},
      {-1025.0, -1025, 1023}, {40000.9, -25536, 64}, {std::nan(""), 0, 0}, {1e20, -1, 1023},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(TruncateAngle(c.angle), c.truncated);
    EXPECT_EQ(TruncateAndWrapAngle(c.angle), c.wrapped);
    // The sine and cosine lookups must read the table entry at the truncated and wrapped index, so
    // they share that rounding rule.
    EXPECT_EQ(CosOfAngle(c.angle), CosTable[c.wrapped]);
    EXPECT_EQ(SinOfAngle(c.angle), SinTable[c.wrapped]);
  }
}

// Angle 0 points to +x, 256 to +y, 512 to -x and 768 to -y. With no horizontal step the result
// lands just off the axis, 255 and 769, and the same point gives 0.
TEST_F(AnglesTest, GetAngleToTakesAVerticalLineAsATinyStepRight) {
  struct Case {
    double x1, y1, x2, y2;
    int16_t want;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 0},     {0, 0, -10, 0, 512},  {0, 0, 10, -1, 1008},
      {0, 0, 10, -0.01, 0},  // 1024 wraps to 0
      {0, 0, 0, 10, 255},   {0, 0, 0, -10, 769},
      // The diagonals come out a hair short of 128 before truncation.
      {0, 0, 10, 10, 127},  {0, 0, -10, 10, 385}, {0, 0, -10, -10, 639}, {5, 5, 5, 5, 0},
      {100, 100, 90, 100, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 - c.x1 << "," << c.y2 - c.y1);
    EXPECT_EQ(GetAngleTo(c.x1, c.y1, c.x2, c.y2), c.want);
  }
  // Nonsense coordinates still give an angle of the turn.
  const int16_t a = GetAngleTo(0, 0, std::nan(""), 1);
  EXPECT_GE(a, 0);
  EXPECT_LT(a, 1024);
}

// a - b is taken the short way round: 0 from 1000 is +24, and whole turns drop out (2051 from 1
// gives 2). A half turn keeps the sign of the plain difference, and fractions stay.
TEST_F(AnglesTest, GetAngleDifferenceTakesTheShorterWay) {
  struct Case {
    double a, b, want;
  };
  const Case cases[] = {
      {0, 1000, 24}, {1000, 0, -24}, {10, -10, 20}, {512, 0, 512},
      {0, 512, -512}, {100.5, 100, 0.5}, {2048 + 3, 1, 2}, {700, 100, -424},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " from " << c.b);
    EXPECT_DOUBLE_EQ(GetAngleDifference(c.a, c.b), c.want);
  }
  struct IntCase {
    int16_t a, b, want;
  };
  // In 16 bits, 3000 from 0 is 952, which the shorter way is 952 - 1024 = -72.
  const IntCase intCases[] = {{0, 1000, 24}, {1000, 0, -24}, {-10, 10, -20}, {512, 0, 512},
                              {0, 512, -512}, {700, 100, -424}, {3000, 0, -72}};
  for (const IntCase& c : intCases) {
    SCOPED_TRACE(testing::Message() << c.a << " from " << c.b);
    EXPECT_EQ(GetAngleDifferenceInt(c.a, c.b), c.want);
  }
}

// The angle steps by at most maxStep the shorter way, possibly across zero: from 10 toward 1000 by
// 8 gives 2, and from 1000 toward 10 gives 1008. When the target lies within the step, here 34
// units against 50, the target itself comes back.
TEST_F(AnglesTest, TurnAngleTowardsStepsAtMostMaxStepAcrossZero) {
  struct Case {
    double target, current, maxStep, want;
  };
  const Case cases[] = {
      {10, 1000, 8, 1008}, {10, 1000, 50, 10}, {512, 0, 600, 512},
      {1000, 10, 8, 2},    {100, 90, 10, 100},  // exactly maxStep away: arrives
      {300, 100, 16.5, 116.5}, {100, 100, 4, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " to " << c.target);
    EXPECT_DOUBLE_EQ(TurnAngleTowards(c.target, c.current, c.maxStep), c.want);
  }
}

// Every case equals 2 * surface - direction wrapped into one turn: 100 off 0 gives -100, so 924,
// and 356 off 768 gives 1180, so 156.
TEST_F(AnglesTest, ReflectAngleMirrorsAboutTheNearerSurfaceDirection) {
  struct Case {
    int16_t direction, surface, want;
  };
  const Case cases[] = {
      {100, 0, 924},   {300, 256, 212}, {600, 0, 424},  // about the floor's far direction
      {256, 0, 768},                                    // tie between the two keeps the surface
      {0, 0, 0},       {-100, 0, 100},  {356, 768, 156}, {1124, 1024, 924},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction << " off " << c.surface);
    EXPECT_EQ(ReflectAngle(c.direction, c.surface), c.want);
  }
}

// The arc runs from start + base up to end + base and may cross 0. An angle inside comes back
// untouched, even -30. An angle outside goes to the nearer end round the circle, and to the end on
// a tie: 0 lies 384 from both 384 and 640, so it gives 640.
TEST_F(AnglesTest, ClampAngleToArcGoesToTheNearerEndAndTheEndWinsATie) {
  struct Case {
    double angle;
    int16_t start, end, base;
    double want;
  };
  const Case cases[] = {
      {100, 384, 640, 0, 384},   // the start is nearer
      {800, 384, 640, 0, 640},   // the end is nearer
      {0, 384, 640, 0, 640},     // equal distances give the end
      {500, 384, 640, 0, 500},   // inside: unchanged
      {1000, 960, 64, 0, 1000},  // an arc across 0
      {30, 960, 64, 0, 30},
      {-30, 960, 64, 0, -30},    // inside by a turn: returned as it came, not wrapped
      {500, 960, 64, 0, 64},
      {700, 960, 64, 0, 960},
      {100, 0, 128, 256, 256},   // the arc turned by its base
      {1100, 384, 640, 0, 384},  // outside, answered wrapped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << " in " << c.start << ".." << c.end << "+"
                                    << c.base);
    EXPECT_DOUBLE_EQ(ClampAngleToArc(c.angle, c.start, c.end, c.base), c.want);
  }
}

// The overlap test is strict, so centres exactly r1 + r2 apart do not overlap. With radii of 30000
// the squared sum is 3.6e9, above the int32 maximum, so the comparison must not be done in 32
// bits.
TEST_F(AnglesTest, DistancesAndTouchingCirclesDoNotOverlap) {
  EXPECT_DOUBLE_EQ(GetDistanceSquared(1, 1, 4, 5), 25.0);
  EXPECT_DOUBLE_EQ(GetDistance(1, 1, 4, 5), 5.0);
  struct Case {
    double x1, y1;
    int16_t r1;
    double x2, y2;
    int16_t r2;
    bool want;
  };
  const Case cases[] = {
      {0, 0, 5, 10, 0, 5, false},  // touching
      {0, 0, 5, 9.99, 0, 5, true},
      {0, 0, 5, 6, 8, 5, false},   // distance 10 again, on a slant
      {0, 0, 0, 0, 0, 0, false},   // two points never overlap
      {0, 0, 30000, 59999, 0, 30000, true},  // the radius sum squared needs more than 32 bits
      {0, 0, 30000, 60000, 0, 30000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2);
    EXPECT_EQ(IsCircleOverlapping(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2), c.want);
  }
}

// Every case equals base + dx * cos - dy * sin for x and base + dx * sin + dy * cos for y. At 128
// both are about 0.7071, so (3, 4) gives x = -0.7071 and y = 4.9497. The angle is first truncated
// and wrapped: 256.9 and -768.5 both read entry 256.
TEST_F(AnglesTest, RotatedOffsetsFollowTheAngleFromTheTables) {
  struct Case {
    double base, dx, dy, angle;
    bool isX;
    double want;
  };
  const Case cases[] = {
      {5, 10, 0, 0, true, 15},      {5, 10, 0, 0, false, 5},
      {0, 10, 0, 256, true, 0},     {0, 10, 0, 256, false, 10},
      {0, 0, 10, 256, true, -10},   {0, 0, -10, 256, true, 10},
      {0, 0, 10, 0, false, 10},     {0, 0, -10, 0, false, -10},
      {0, 0, 10, 512, false, -10},  {0, 10, 0, 512, true, -10},
      {0, 10, 0, 256.9, false, 10},  // the angle is truncated
      {0, 10, 0, -768.5, false, 10}, // and wrapped
      {0, 3, 4, 128, true, -0.70710678118654757}, {0, 3, 4, 128, false, 4.9497474683058327},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.isX ? "x " : "y ") << c.dx << "," << c.dy << " at "
                                    << c.angle);
    const double got = c.isX ? GetRotatedX(c.base, c.dx, c.dy, c.angle)
                             : GetRotatedY(c.base, c.dx, c.dy, c.angle);
    EXPECT_NEAR(got, c.want, 1e-9);
  }
  // A zero offset adds nothing at all, not even a rounding error.
  EXPECT_EQ(GetRotatedX(5.25, 0, 0, 77.7), 5.25);
  EXPECT_EQ(GetRotatedY(-3.5, 0, 0, 301), -3.5);
  // Exact zeros of the table give exact results.
  EXPECT_EQ(GetRotatedX(0, 10, 0, 256), 0.0);
  EXPECT_EQ(GetRotatedY(0, 0, -10, 256), 0.0);
}

TEST_F(AnglesTest, BallisticRangeCountsFramesUntilTheDropIsReached) {
  // Level launch at 5 px/frame: the fall reaches 0.24, 0.72, 1.44 px, so a
  // drop of 1 px takes 3 frames and covers 15 px.
  EXPECT_NEAR(ComputeBallisticRange(5.0, 0, 1.0), 15.0, 1e-9);
  // A leftward launch still gives its range as a positive distance.
  EXPECT_NEAR(ComputeBallisticRange(5.0, 512, 1.0), 15.0, 1e-9);  // left counts as far
  EXPECT_NEAR(ComputeBallisticRange(5.0, 0, 0.0), 0.0, 1e-9);
  // Straight up has no horizontal speed, so the range is 0 whatever the drop.
  EXPECT_NEAR(ComputeBallisticRange(5.0, 768, 100.0), 0.0, 1e-9);  // straight up goes nowhere
  // An endless drop does not hang the game.
  const double far = ComputeBallisticRange(1.0, 0, std::numeric_limits<double>::infinity());
  // An infinite drop must still end, here with a finite range beyond 1000 px.
  EXPECT_GT(far, 1000.0);
}

// Worked for NORMAL: 80 frames across 600 px is 7.5 px/frame sideways. Under gravity 0.16 the rise
// must be 0.16 * 80 / 2 = 6.4 px/frame. Speed 9.8595 at angle 909 splits about that way. Angles
// above 768 point up and right.
TEST_F(AnglesTest, BallisticAimTakesLongerUnderWeakerGravityOnEasierDifficulties) {
  struct Case {
    int16_t difficulty;
    double speed;
    int16_t angle;
  };
  // Target 600 px to the right at the launch height, baseFrames 60:
  // EASY 90 frames at 0.12, NORMAL 80 at 0.16, HARD 70 at 0.2, INSANE 60 at 0.24.
  const Case cases[] = {
      {0, 8.579303261013942, 914},
      {1, 9.859513172565876, 909},
      {2, 11.066588803922464, 913},
      {3, 12.32233744059949, 923},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    // Sets the global the aim reads; TearDown restores the saved value.
    CurrentDifficulty = c.difficulty;
    double speed = 0;
    EXPECT_EQ(ComputeBallisticAim(600, 0, 0, 0, 60, speed), c.angle);
    EXPECT_NEAR(speed, c.speed, 1e-9);
  }
  // A flight of no frames still gives a finite launch.
  CurrentDifficulty = 1;
  double speed = 0;
  // With baseFrames 0 the returned speed must still be finite; the angle is not checked.
  ComputeBallisticAim(600, 0, 0, 0, 0, speed);
  EXPECT_TRUE(std::isfinite(speed));
}

// The step moves toward the target whatever its sign (20 by 3 toward 10 gives 17) and never passes
// it. A zero step stays put.
TEST_F(AnglesTest, ApproachMovesByTheStepWithoutPassingTheTarget) {
  struct ShortCase {
    int16_t current, step, target, want;
  };
  // 32000 + 32767 would overflow 16 bits, yet the result stops at the target. A step of -32768,
  // whose size does not fit in 16 bits, still moves -32768 by 32768 to 0.
  const ShortCase shortCases[] = {
      {10, -3, 20, 13}, {19, 5, 20, 20}, {20, 5, 20, 20}, {20, 3, 10, 17},
      {12, -5, 10, 10}, {5, 0, 9, 5},    {32000, 32767, 32767, 32767},
      {-32768, -32768, 32767, 0},
  };
  for (const ShortCase& c : shortCases) {
    SCOPED_TRACE(testing::Message() << c.current << " by " << c.step << " to " << c.target);
    EXPECT_EQ(ApproachShort(c.current, c.step, c.target), c.want);
  }
  struct IntCase {
    int32_t current, step, target, want;
  };
  // The 32-bit steps have the type's extreme sizes, and the result clamps to the target instead of
  // wrapping.
  const IntCase intCases[] = {
      {0, 7, 100, 7},
      {95, 7, 100, 100},
      {100, -7, 0, 93},
      {2147483600, std::numeric_limits<int32_t>::min(), 2147483647, 2147483647},
      {-2147483600, 2147483647, std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::min()},
  };
  for (const IntCase& c : intCases) {
    SCOPED_TRACE(testing::Message() << c.current << " by " << c.step << " to " << c.target);
    EXPECT_EQ(ApproachInt(c.current, c.step, c.target), c.want);
  }
  struct DoubleCase {
    double current, step, target, want;
  };
  // 0.25 toward -1 goes to -0.25, and from -1 by 2 toward 0 stops at 0.
  const DoubleCase doubleCases[] = {
      {1.0, 0.0, 5.0, 1.0}, {1.0, 0.5, 1.2, 1.2}, {5.0, -0.5, 0.0, 4.5},
      {0.0, 0.25, -1.0, -0.25}, {3.0, 0.0, 3.0, 3.0}, {-1.0, 2.0, 0.0, 0.0},
  };
  for (const DoubleCase& c : doubleCases) {
    SCOPED_TRACE(testing::Message() << c.current << " by " << c.step << " to " << c.target);
    EXPECT_DOUBLE_EQ(ApproachDouble(c.current, c.step, c.target), c.want);
  }
}

}  // namespace
