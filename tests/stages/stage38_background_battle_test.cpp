// Stage 38's background battle: the battle director's waves (their units,
// lifetimes and front lines, the lifetime of 10000 reaching its unit
// whole), the units' count down and fall, the batteries' bursts.
#include "stages/stage38_background_battle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/standard/behaviour_kit.h"
#include "stage38_fixture.h"
#include "world/stage_config.h"

namespace {

using stage_harness::Code;
using stage38_test::kAllyType;
using stage38_test::kDirectorType;
using stage38_test::kEnemyUnitType;
using stage38_test::kShellType;

class Stage38BattleTest : public stage38_test::Stage38Test {};

// ---- the battle director ---------------------------------------------------------------------

// The wave as the battle's plan gives it: side, offset from the director,
// lifetime (10000: none) and variant.
struct WaveRow {
  int32_t type;
  double dx, dy;
  int32_t lifetime;
  int16_t variant;
};
constexpr WaveRow kPlannedWave[] = {
    {kAllyType, -440, -144, 320, 0},      {kAllyType, -350, -3, 100, 0},
    {kAllyType, -740, -88, 360, 4},       {kAllyType, -650, -104, 300, 0},
    {kAllyType, -580, -4, 180, 0},        {kAllyType, -370, -48, 120, 2},
    {kAllyType, -540, -14, 160, 2},       {kAllyType, -580, -64, 240, 2},
    {kEnemyUnitType, 440, -36, 400, 0},   {kEnemyUnitType, 650, -121, 10000, 0},
    {kEnemyUnitType, 520, -44, 260, 0},   {kEnemyUnitType, 550, -20, 180, 0},
    {kEnemyUnitType, 780, -78, 10000, 0}, {kEnemyUnitType, 370, -76, 128, 0},
    {kEnemyUnitType, 790, -118, 10000, 2}, {kEnemyUnitType, 680, -60, 380, 0},
};

TEST_F(Stage38BattleTest, DirectorSendsItsSixteenUnitsAtFrame65WithTheirWholeLifetimes) {
  CameraX = -600;  // the view's left edge at x 600
  Enemy& director = PlaceBattleObject(1200, 600, 4);
  const int16_t d = NearLayerDivisor;
  EXPECT_EQ(d, 6);
  EXPECT_EQ(director.frame, -1) << "it never shows";
  EXPECT_DOUBLE_EQ(director.y, 600.0 / d + 173);
  // Its screen place: its layer x (x / d + 232) seen from the camera.
  EXPECT_DOUBLE_EQ(DirectorScreenX(director), std::trunc(-600.0 / d + 1200.0 / d + 232));
  ASSERT_NE(Carrier(), nullptr) << "the carrier waits from the start";
  EXPECT_GE(Carrier()->slot, 150) << "in the background band's upper sub-range";

  // The view scrolls on; the director keeps its screen place.
  CameraX = -900;
  Step(63);
  EXPECT_EQ(CountEnemies(kEnemyUnitType), 0);
  EXPECT_DOUBLE_EQ(director.x, DirectorScreenX(director) + 900.0 / d);
  Step();  // counter 64
  EXPECT_EQ(CountEnemies(kEnemyUnitType), 0);
  Step();  // counter 65
  ASSERT_EQ(CountEnemies(kEnemyUnitType), 8);
  ASSERT_EQ(CountEnemies(kAllyType), 9);  // the carrier too
  EXPECT_EQ(StageScratch[kStage38LeftFrontLine],
            std::trunc(-900.0 / d + director.x - 340));
  EXPECT_EQ(StageScratch[kStage38RightFrontLine],
            std::trunc(-900.0 / d + director.x + 340));

  // Every unit of the plan, its lifetime whole: the three that live on keep
  // 10000, not what an angle would make of it (784).
  std::vector<Enemy*> units = LiveEnemies(kEnemyUnitType);
  for (Enemy* e : LiveEnemies(kAllyType)) {
    if (e != Carrier()) units.push_back(e);
  }
  for (const WaveRow& row : kPlannedWave) {
    SCOPED_TRACE(testing::Message() << row.dx << ", " << row.dy);
    const auto it = std::find_if(units.begin(), units.end(), [&](const Enemy* e) {
      return e->type == row.type && e->x == director.x + row.dx && e->y == director.y + row.dy;
    });
    ASSERT_NE(it, units.end());
    const Enemy& unit = **it;
    EXPECT_EQ(unit.frame, row.variant);
    // Just spawned this frame (set up, or still to be): the full lifetime.
    EXPECT_EQ(unit.work3, row.lifetime);
    EXPECT_LT(unit.slot, 150) << "units fly in the lower sub-range";
  }
}

TEST_F(Stage38BattleTest, DirectorRestartsItsRoundEveryThousandFrames) {
  Enemy& director = PlaceBattleObject(0, 0, 5);
  std::vector<int> waveFrames;
  int before = 0;
  for (int frame = 1; frame <= 2100; ++frame) {
    Step();
    // Units leave or fall: count the new ones by the latch going up.
    const int sent = DirectorWaveSent(director);
    if (sent == 1 && before == 0) waveFrames.push_back(director.frameCount - 1);
    before = sent;
  }
  EXPECT_EQ(waveFrames, (std::vector<int>{65, 1064, 2064}));
}

// ---- the units ------------------------------------------------------------------------------

TEST_F(Stage38BattleTest, UnitsAreShotDownWhenTheirTimeIsUpAndAUnitWithoutOneLivesOn) {
  CameraX = 0;
  // One in the view, one well off it to the right, never seen: nothing
  // but its lifetime could free either.
  Enemy* timed = SpawnEnemyBasic(Code(0, kEnemyUnitType), 400, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // An allied unit (its march never speeds up) going right, away from the view.
  Enemy* endless = SpawnEnemyBasic(Code(0, kAllyType), 3000, 150, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(timed, nullptr);
  ASSERT_NE(endless, nullptr);
  UnitLifetime(*timed) = 128;
  UnitLifetime(*endless) = kStage38NoLifetime;
  Step();  // the set-up
  EXPECT_DOUBLE_EQ(timed->speed, 0.8);
  EXPECT_EQ(timed->viewMargin, 24);
  ASSERT_NE(GetFrontPart(*timed, 0), nullptr) << "its engine flame";
  EXPECT_EQ(GetFrontPart(*timed, 0)->drawScale, 30);
  Step(127);
  EXPECT_EQ(timed->state, ENEMY_ACTIVE);
  Step();  // its 128th step
  EXPECT_EQ(timed->state, ENEMY_DESTROYED);
  // Going down: a drifting explosion, then it falls ever faster.
  const int sparksBefore = CountEnemies(16);
  const double y0 = timed->y;
  Step();
  EXPECT_EQ(CountEnemies(16), sparksBefore + 1);
  EXPECT_EQ(UnitFireCount(*timed), -1);
  Step(10);
  EXPECT_NEAR(timed->y - y0, 0.015 * (10 * 11 / 2), 1e-9);

  Step(1500);
  EXPECT_EQ(endless->state, ENEMY_ACTIVE);
  EXPECT_EQ(UnitLifetime(*endless), kStage38NoLifetime);
}

TEST_F(Stage38BattleTest, EnemyUnitsFireOnlyBefore364AndSpeedUpToward4Point8) {
  CameraX = 0;
  Enemy* unit = SpawnEnemyBasic(Code(0, kEnemyUnitType), 2000, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(unit, nullptr);
  UnitLifetime(*unit) = kStage38NoLifetime;
  Step();
  int shotsBefore364 = 0;
  int shotsAfter = 0;
  for (int i = 1; i < 460; ++i) {
    const int shots = CountEnemies(27);
    Step();
    if (CountEnemies(27) > shots) (unit->frameCount - 1 < 364 ? shotsBefore364 : shotsAfter) += 1;
  }
  EXPECT_GE(shotsBefore364, 364 / 16 - 1);
  EXPECT_EQ(shotsAfter, 0);
  // From frame 401 the speed rises by 0.02 a frame.
  EXPECT_NEAR(unit->speed, 0.8 + 0.02 * (459 - 400), 1e-9);
}

// ---- the batteries ---------------------------------------------------------------------------

TEST_F(Stage38BattleTest, LeadBatterySetsSixMoreAndEachFiresItsWindowEvery160Frames) {
  CameraX = 0;
  PlaceBattleObject(0, 0, 0);
  ASSERT_EQ(CountEnemies(kDirectorType), 7);
  struct Expect {
    int k;
    int16_t angle;
    int32_t open, close;
  };
  // Offsets 200 x k layer px; fire windows by the battery's angle.
  static constexpr Expect kBatteries[] = {{0, 672, 9, 16},  {1, 666, 15, 23}, {2, 640, 0, 8},
                                          {3, 688, 6, 12},  {4, 666, 15, 23}, {5, 656, 32, 40},
                                          {6, 704, 20, 28}};
  Step();  // the followers' set-up
  for (const Expect& b : kBatteries) {
    SCOPED_TRACE(b.k);
    Enemy* found = nullptr;
    for (Enemy* e : LiveEnemies(kDirectorType)) {
      if (e->x == 211 + 200.0 * b.k) found = e;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->bodyAngle, b.angle);
    EXPECT_EQ(BatteryWindowOpen(*found), b.open);
    EXPECT_EQ(BatteryWindowClose(*found), b.close);
    EXPECT_DOUBLE_EQ(found->y, 333);
  }
  // Over 320 frames the lead battery (window 9-16: six shells) fires two
  // bursts; the batteries past the view's right edge plus 96 stay silent.
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && e.type == kDirectorType && e.x != 211) e.state = ENEMY_FREE;
  }
  int shells = 0;
  for (int i = 0; i < 320; ++i) {
    const int before = CountEnemies(kShellType);
    Step();
    shells += std::max(0, CountEnemies(kShellType) - before);
  }
  EXPECT_EQ(shells, 2 * 6);
}

}  // namespace
