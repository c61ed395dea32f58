// Stage 23: the fire climbing at the difficulty's speed and writing its edge
// only while the hazard switch holds its type, felt and heard only near the
// view; the nozzles' orientation by map parameter and the wall they build
// around themselves (bounds-checked at the map's edges), their sleep until
// the wake trigger, the bursts that start only on the matching frame of the
// period (with and without the start delay, in and out of the view) and the
// burst's length and shots by difficulty.
#include "stages/stage23_fire_climb.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/balance.h"
#include "core/game_random.h"
#include "stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

constexpr int32_t kClimbFireCode = Code(1, 24);
constexpr int32_t kNozzleCode = Code(1, 25);
constexpr int16_t kFlameSound = 49;

class Stage23Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(23);
    for (int d = 0; d < 4; ++d) {
      for (int c = 0; c < 6; ++c) BalanceTable[0][d][c] = kBuiltInBalance[d][c];
    }
    HazardSwitch = 24;
    HazardWallDirection = 256;
    HazardWallState = 96;
    ShakeOn = 0;
    ShakeDuration = 0;
    WakeDormantFlag = 0;
  }

  // A map object standing in its own map cell.
  static Enemy& SpawnInCell(int32_t code, int32_t col, int32_t row, int16_t param,
                            int32_t angle = 0) {
    Enemy* e = SpawnEnemy(code, col * 32 + 16, row * 32 + 16, angle, col, row, 0, 0, 0, param, 0,
                          0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  // Wakes the nozzles for one frame, as the stage's trigger does.
  static void WakeFrame() {
    WakeDormantFlag = 1;
    Step();
    WakeDormantFlag = 0;
  }

  static int LiveFlameShots() {
    int n = 0;
    for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) {
      n += Shots.state[slot] != SHOT_FREE && Shots.kind[slot] == HOSTILE_SHOT ? 1 : 0;
    }
    return n;
  }
  static int FireballsOnLayer2() {
    int n = 0;
    for (int16_t s = kEffectLayerFirst[2]; s < kEffectLayerEnd[2]; ++s) {
      n += EffectTable[s].state != EFFECT_FREE ? 1 : 0;
    }
    return n;
  }
};

// ---- the fire -------------------------------------------------------------------------

TEST_F(Stage23Test, TheFireClimbsAtTheDifficultysSpeedAndWritesItsEdgeEveryFrame) {
  struct Case {
    int16_t difficulty;
    double climb;
  };
  const Case cases[] = {{0, 0.32}, {1, 0.41}, {2, 0.5}, {3, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    CameraX = -100;  // the view's centre is at x 420
    Enemy& fire = SpawnInCell(kClimbFireCode, 5, 12, 0);
    Step();  // the set-up
    EXPECT_EQ(fire.state, ENEMY_ACTIVE);
    EXPECT_EQ(fire.frame, -1) << "the world draws the flames, not the object";
    EXPECT_DOUBLE_EQ(fire.despawnMargin, -1);
    EXPECT_DOUBLE_EQ(fire.y, 12 * 32 + 16 + 64);
    EXPECT_DOUBLE_EQ(HazardWallEdgeY, -1) << "no edge before its first active frame";
    double y = fire.y;
    for (int frame = 1; frame <= 200; ++frame) {
      Step();
      ASSERT_DOUBLE_EQ(HazardWallEdgeY, y) << "frame " << frame << ": the edge is last frame's y";
      y -= c.climb;
      ASSERT_DOUBLE_EQ(fire.y, y) << "frame " << frame;
      ASSERT_DOUBLE_EQ(fire.x, 420);
    }
    EXPECT_EQ(fire.state, ENEMY_ACTIVE) << "never freed";
  }
}

TEST_F(Stage23Test, TheFireStandsStillWhileTheHazardSwitchHoldsAnotherType) {
  for (int16_t other : {int16_t{-1}, int16_t{27}}) {
    SCOPED_TRACE(testing::Message() << "hazard switch " << other);
    SetUp();
    Enemy& fire = SpawnInCell(kClimbFireCode, 5, 12, 0);
    Step();
    HazardSwitch = other;
    const double y = fire.y;
    Step(100);
    EXPECT_DOUBLE_EQ(fire.y, y);
    EXPECT_DOUBLE_EQ(HazardWallEdgeY, -1);
    HazardSwitch = 24;
    Step();
    EXPECT_DOUBLE_EQ(HazardWallEdgeY, y) << "it takes up its climb where it stood";
  }
}

// Far below the view the fire draws no random number, shakes nothing and
// throws nothing; within twice the margin it quakes, nearer it throws
// fireballs; and it crackles only while it is felt.
TEST_F(Stage23Test, TheFireIsFeltAndHeardOnlyNearTheView) {
  struct Case {
    double edgeScreenY;  // where the edge starts (camera at the origin)
    bool felt;
    bool fireballs;
  };
  const Case cases[] = {
      {1200, false, false},  // far below
      {580, true, false},    // within twice the margin: quakes only
      {300, true, true},     // in the view
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "edge at screen y " << c.edgeScreenY);
    SetUp();
    CurrentDifficulty = 0;  // 0.32 a frame: 192 frames move it 61 px
    test_support::SoundSpy spy;
    Enemy* fire = SpawnEnemy(kClimbFireCode, 320, c.edgeScreenY - 64, 0, 10, 10, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(fire, nullptr);
    Step();
    const uint32_t seedBefore = GameRandomState;
    int crackles = 0, shakes = 0;
    for (int frame = 0; frame < 192; ++frame) {
      ShakeOn = 0;
      Step();
      shakes += ShakeOn != 0 ? 1 : 0;
      crackles += spy.Took(SE_ENEMY_DEATH1) || spy.Took(SE_ENEMY_DEATH2) ? 1 : 0;
    }
    EXPECT_EQ(fire->state, ENEMY_ACTIVE);
    EXPECT_EQ(shakes > 0, c.felt);
    EXPECT_EQ(crackles > 0, c.felt);
    EXPECT_EQ(FireballsOnLayer2() > 0, c.fireballs);
    if (!c.felt) {
      EXPECT_EQ(GameRandomState, seedBefore) << "nothing drawn while far off";
    }
  }
}

// ---- the nozzles ----------------------------------------------------------------------

// The cells around (10, 8) that a nozzle there made solid.
std::set<std::pair<int, int>> SolidCellsAround() {
  std::set<std::pair<int, int>> cells;
  for (int col = 7; col <= 13; ++col) {
    for (int row = 5; row <= 11; ++row) {
      if (GetTile(static_cast<int16_t>(col), static_cast<int16_t>(row)) != 0) cells.insert({col, row});
    }
  }
  return cells;
}

std::set<std::pair<int, int>> Cells(std::initializer_list<int> cols, std::initializer_list<int> rows) {
  std::set<std::pair<int, int>> cells;
  for (int col : cols) {
    for (int row : rows) cells.insert({col, row});
  }
  return cells;
}

TEST_F(Stage23Test, TheMapParameterGivesTheOrientationAndTheWallAroundTheNozzle) {
  // Firing right: its column and the one behind it (left), three rows; left:
  // its column and the one right of it; down: three columns of its row and
  // the row above. Parameters 3 and 5 fire down without the start delay;
  // 4 and 6 are orientations already; above 6 the frame stays, no wall is
  // built and the nozzle keeps the angle it was spawned with (100 here).
  const auto right = Cells({9, 10}, {7, 8, 9});
  const auto left = Cells({10, 11}, {7, 8, 9});
  const auto down = Cells({9, 10, 11}, {7, 8});
  const std::set<std::pair<int, int>> none;
  struct Case {
    int16_t param;
    int16_t frame;
    double angle;
    int32_t withoutDelay;
    std::set<std::pair<int, int>> wall;
  };
  const Case cases[] = {
      {0, 4, 0, 0, right},    {1, 0, 256, 0, down},   {2, 6, 512, 0, left},
      {3, 0, 256, 1, down},   {4, 4, 0, 0, right},    {5, 0, 256, 1, down},
      {6, 6, 512, 0, left},   {7, 7, 100, 0, none},   {8, 8, 100, 0, none},
      {15, 15, 100, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param);
    SetUp();
    Enemy& nozzle = SpawnInCell(kNozzleCode, 10, 8, c.param, 100);
    Step();
    EXPECT_EQ(nozzle.state, ENEMY_ACTIVE);
    EXPECT_EQ(nozzle.frame, c.frame);
    EXPECT_DOUBLE_EQ(nozzle.spawnAngle, c.angle);
    EXPECT_EQ(Stage23NozzleWithoutDelay(nozzle), c.withoutDelay);
    EXPECT_EQ(SolidCellsAround(), c.wall);
    EXPECT_EQ(GetTile(10, 8), c.wall.empty() ? 0 : kFullBlock);
    EXPECT_EQ(nozzle.hp, -1);
    EXPECT_EQ(nozzle.contactMode, 0);
    EXPECT_DOUBLE_EQ(nozzle.viewMargin, 48);
    EXPECT_DOUBLE_EQ(nozzle.despawnMargin, -1);
    EXPECT_EQ(nozzle.subState, 0) << "asleep";
  }
}

// At the grid's edges the wall is written only inside it: nothing wraps
// into the next row's first cell or the row before's last, and a nozzle
// spawned by code (no map cell) writes nothing at all.
TEST_F(Stage23Test, ANozzleAtTheMapsEdgeWritesOnlyTheCellsInsideIt) {
  struct Case {
    int32_t col, row;
    int16_t param;
    std::vector<std::pair<int, int>> solid;
    std::vector<std::pair<int, int>> untouched;
  };
  const Case cases[] = {
      // The last column, firing left: the column right of it lies outside.
      {399, 50, 2, {{399, 49}, {399, 50}, {399, 51}}, {{0, 50}, {0, 51}, {0, 52}}},
      // The first column and row, firing right: the column behind and the
      // row above lie outside.
      {0, 0, 0, {{0, 0}, {0, 1}}, {{399, 0}, {399, 1}}},
      // The bottom row, firing down: its row and the one above.
      {200, 99, 1, {{199, 98}, {200, 99}, {201, 99}}, {{199, 0}, {200, 0}}},
      // No map cell.
      {-1, -1, 2, {}, {{0, 0}, {0, 1}, {399, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nozzle in cell " << c.col << ", " << c.row);
    SetUp();
    for (int col = 0; col < kMapMaxCols; ++col) SetTile(static_cast<int16_t>(col), stage_harness::kFloorRow, 0);
    Enemy& nozzle = SpawnInCell(kNozzleCode, c.col, c.row, c.param);
    Step();
    EXPECT_EQ(nozzle.state, ENEMY_ACTIVE);
    for (const auto& [col, row] : c.solid) {
      EXPECT_EQ(GetTile(static_cast<int16_t>(col), static_cast<int16_t>(row)), kFullBlock)
          << col << ", " << row;
    }
    for (const auto& [col, row] : c.untouched) {
      EXPECT_EQ(GetTile(static_cast<int16_t>(col), static_cast<int16_t>(row)), 0)
          << col << ", " << row;
    }
  }
}

TEST_F(Stage23Test, ANozzleSleepsUntilTheWakeTriggerAndWakesWithAPuffOfFire) {
  test_support::SoundSpy spy;
  Enemy& nozzle = SpawnInCell(kNozzleCode, 10, 8, 3);
  Step(400);
  EXPECT_EQ(nozzle.subState, 0);
  EXPECT_EQ(Stage23NozzleAwakeFrames(nozzle), 0);
  EXPECT_EQ(LiveFlameShots(), 0);
  EXPECT_FALSE(spy.Took(kFlameSound));
  EXPECT_EQ(FireballsOnLayer2(), 0);

  WakeFrame();
  EXPECT_EQ(nozzle.subState, 1);
  EXPECT_EQ(nozzle.frame, 1) << "the awake picture of a nozzle firing down";
  EXPECT_EQ(Stage23NozzleAwakeFrames(nozzle), 0) << "it counts from the next frame";
  EXPECT_EQ(LiveFlameShots(), 0);
  int puffs = 0;
  for (int16_t s = kEffectLayerFirst[2]; s < kEffectLayerEnd[2]; ++s) {
    const Effect& e = EffectTable[s];
    puffs += e.state != EFFECT_FREE && e.kind == EFFECT_FIREBALL_SMALL && e.speed == 0 &&
                     e.x == nozzle.x && e.y == nozzle.y
                 ? 1
                 : 0;
  }
  EXPECT_EQ(puffs, 1) << "a standing fireball on the nozzle";

  Step();
  EXPECT_EQ(Stage23NozzleAwakeFrames(nozzle), 1);
  EXPECT_TRUE(spy.Took(kFlameSound)) << "a nozzle without the delay fires on its first awake frame";
  ASSERT_EQ(LiveFlameShots(), 1);
  for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) {
    if (Shots.state[slot] == SHOT_FREE) continue;
    EXPECT_DOUBLE_EQ(Shots.x[slot], nozzle.x);
    EXPECT_DOUBLE_EQ(Shots.y[slot], nozzle.y + 18) << "18 px out along its firing line";
    EXPECT_EQ(Shots.moveAngle[slot], 256);
  }
}

// Bursts start only on the frames whose awake count is the start offset + 1
// modulo the period: the period is 120 frames and the offset 60 (none for
// parameters 3 and 5), both through balance column 1 (on NORMAL, factor
// 2560: 307 and 153). In or out of the view alike.
TEST_F(Stage23Test, BurstsStartOnlyOnTheFrameTheCountMatchesInOrOutOfTheView) {
  struct Case {
    int16_t param;
    double x, y;
    std::vector<int> starts;  // awake counts, within 700 frames
  };
  const Case cases[] = {
      {1, 336, 272, {154, 461}},           // with the delay, in view
      {3, 336, 272, {1, 308, 615}},        // without
      {0, 9000, 2800, {154, 461}},         // far out of the view
      {5, 9000, 2800, {1, 308, 615}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param << " at " << c.x);
    SetUp();
    test_support::SoundSpy spy;
    Enemy& nozzle = SpawnInCell(kNozzleCode, static_cast<int32_t>(c.x / 32),
                                static_cast<int32_t>(c.y / 32), c.param);
    Step();
    WakeFrame();
    std::vector<int> starts;
    for (int awake = 1; awake <= 700; ++awake) {
      Step();
      ASSERT_EQ(nozzle.state, ENEMY_ACTIVE);
      ASSERT_EQ(Stage23NozzleAwakeFrames(nozzle), awake);
      const bool started = Stage23NozzleBurstFrame(nozzle) == 2;
      EXPECT_EQ(started, spy.Took(kFlameSound)) << "awake " << awake;
      if (started) starts.push_back(awake);
    }
    EXPECT_EQ(starts, c.starts);
  }
}

// A count set past the matching frame waits a whole period: the match is
// exact, never "at or past".
TEST_F(Stage23Test, ACountPastTheMatchWaitsForTheNextPeriod) {
  Enemy& nozzle = SpawnInCell(kNozzleCode, 10, 8, 1);
  Step();
  WakeFrame();
  Stage23NozzleAwakeFrames(nozzle) = 160;  // past 154
  int firstStart = 0;
  for (int frame = 1; frame <= 400 && firstStart == 0; ++frame) {
    Step();
    if (Stage23NozzleBurstFrame(nozzle) == 2) firstStart = Stage23NozzleAwakeFrames(nozzle);
  }
  EXPECT_EQ(firstStart, 461);
}

// A burst runs its counter to 29 + 9 x difficulty and fires every 4th frame
// from its first: 7, 10, 12 or 14 flame shots.
TEST_F(Stage23Test, ABurstsLengthAndShotsFollowTheDifficulty) {
  struct Case {
    int16_t difficulty;
    int frames;  // updates with the burst under way
    int shots;
  };
  const Case cases[] = {{0, 28, 7}, {1, 37, 10}, {2, 46, 12}, {3, 55, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& nozzle = SpawnInCell(kNozzleCode, 10, 8, 3);
    Step();
    WakeFrame();
    int frames = 0;
    std::vector<int> shotFrames;
    for (int i = 0; i < 100; ++i) {
      const int shotsBefore = LiveFlameShots();
      const bool underWay = Stage23NozzleBurstFrame(nozzle) > 0;
      Step();
      if (underWay || Stage23NozzleBurstFrame(nozzle) > 0) ++frames;
      if (LiveFlameShots() > shotsBefore) shotFrames.push_back(frames);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(LiveFlameShots(), c.shots);
    ASSERT_FALSE(shotFrames.empty());
    for (size_t k = 0; k < shotFrames.size(); ++k) EXPECT_EQ(shotFrames[k], 1 + 4 * static_cast<int>(k));
  }
}

}  // namespace
