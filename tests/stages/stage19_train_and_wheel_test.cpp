// Stage 19 on the spawn harness (seed 1): the cars' staggered bob, the roofs
// they write and what a crush takes away, the flung wreck, writes at the
// map's edges, the giant wheel's drop, fall and burst into the boss and the
// heavy debris (and a full pool losing them), and the debris flights.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/stage19_train_and_wheel.h"
#include "stages/kit/wheel_parts.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

constexpr int32_t kCar = 24;
constexpr int32_t kWheel = 25;
constexpr int32_t kWheelBoss = 26;
constexpr int32_t kLargeDebris = 27;
constexpr int32_t kSmallDebris = 28;
constexpr int16_t kRoof = kPlacedTile + 1;
constexpr int16_t kCarRow = 10;

class Stage19Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(19);
    AutoScrollSpeed = -8;
    MustKillCount = 0;
  }

 public:
  // A car as the map places it: its cell, the cell's centre.
  static Enemy* Car(int32_t col, int32_t row, int16_t layout) {
    return SpawnEnemy(Code(3, kCar), col * 32 + 16, row * 32 + 16, 0, col, row, 0, 0, 0, layout,
                      0, 0, 0, 0);
  }
  static int Bob(const Enemy& car) { return static_cast<int>(car.y - TrainCarRestY(car)); }
};

// ---- the bob ----------------------------------------------------------------------------

TEST_F(Stage19Test, CarsBobInStepBySlotModulo4AndTenFramesApartPerStep) {
  // Six flat cars in slots 388-393: slot mod 4 = 0, 1, 2, 3, 0, 1.
  std::vector<Enemy*> cars;
  for (int i = 0; i < 6; ++i) cars.push_back(Car(3 + 6 * i, kCarRow, CAR_FLAT));
  for (int i = 0; i < 6; ++i) ASSERT_EQ(cars[i]->slot, 388 + i);
  std::vector<std::vector<int>> bob(6);
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    for (int i = 0; i < 6; ++i) {
      bob[i].push_back(Bob(*cars[i]));
      for (int w = 0; w < 4; ++w) {
        EXPECT_DOUBLE_EQ(GetBackPart(*cars[i], w)->y, TrainCarRestY(*cars[i]) + 22);
      }
    }
  }
  // The bump of slot mod 4 = 0: once a second, from the frame its count
  // is a multiple of 60, 1, 2, 1, 0, -1, 0 px every second frame.
  const int bump[] = {1, 1, 2, 2, 1, 1, 0, 0, -1, -1, 0};
  for (int second = 1; second < 3; ++second) {
    for (int t = 0; t < 11; ++t) {
      // bob[i][n] is seen after the frame whose count was n + 1 ... the
      // handler sees frameCount n (0 at its set-up frame).
      EXPECT_EQ(bob[0][60 * second + t], bump[t]) << "second " << second << " t " << t;
    }
  }
  for (int n = 11; n < 60; ++n) EXPECT_EQ(bob[0][60 + n], 0) << n;
  for (int n = 70; n < 180; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(bob[4][n], bob[0][n]) << "same slot mod 4, same bob";
    EXPECT_EQ(bob[5][n], bob[1][n]);
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(bob[d][n], bob[0][n - 10 * d]) << "steps " << d;
  }
}

TEST_F(Stage19Test, AFlatCarWithSomethingOverItsRoofKeepsStill) {
  Enemy* car = Car(10, kCarRow, CAR_FLAT);
  SetTile(13, kCarRow - 1, 1);  // over its last roof cell
  int moved = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    moved += Bob(*car) != 0;
  }
  EXPECT_EQ(moved, 0);
  SetTile(13, kCarRow - 1, 0);
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    moved += Bob(*car) != 0;
  }
  EXPECT_GT(moved, 0);
}

// ---- roofs and crushes ------------------------------------------------------------------

struct Cell {
  int dc, dr;
  int16_t value;
};

TEST_F(Stage19Test, EachCarWritesItsRoofAndACrushTakesAwayItsRowsOnly) {
  struct Case {
    int16_t layout;
    std::vector<Cell> before, after;
  };
  std::vector<Cell> flat, flatGone, tall, tallGone, longBlock, longAfter;
  for (int dc = -2; dc <= 3; ++dc) {
    flat.push_back({dc, 0, kRoof});
    flatGone.push_back({dc, 0, 0});
    tall.push_back({dc, 0, static_cast<int16_t>(dc == 0 || dc == 1 ? 1 : kRoof)});
    for (int dr = -2; dr <= 0; ++dr) tallGone.push_back({dc, dr, 0});
  }
  for (int dc = -2; dc <= 3; ++dc) {
    tall.push_back({dc, -1, kRoof});
    tall.push_back({dc, -2, kRoof});
  }
  for (int dc = -2; dc <= 8; ++dc) {
    for (int dr = -3; dr <= -1; ++dr) longBlock.push_back({dc, dr, 1});
  }
  longAfter = longBlock;  // the high block stays standing
  for (int dc = -2; dc <= 3; ++dc) longAfter.push_back({dc, 0, 0});
  longBlock.push_back({4, 0, 1});
  longAfter.push_back({4, 0, 1});  // the floor beyond its six cells stays
  const Case cases[] = {
      {CAR_FLAT, flat, flatGone},
      {CAR_TALL, tall, tallGone},
      {CAR_LONG, longBlock, longAfter},
      {CAR_BLOCK, {{0, 0, kRoof}}, {{0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout);
    ResetAllEnemies();
    ResetAllEnemyParts();
    map_test::UseEmptyMap(40, 20);
    constexpr int32_t col = 12;
    // The row the cars stand in is floor under the train's door and the
    // long car (it writes no roof of its own), and fenced by plain blocks.
    for (int dc = -3; dc <= 9; ++dc) SetTile(static_cast<int16_t>(col + dc), kCarRow, 1);
    Enemy* car = Car(col, kCarRow, c.layout);
    ASSERT_NE(car, nullptr);
    Step();
    for (const Cell& cell : c.before) {
      EXPECT_EQ(GetTile(static_cast<int16_t>(col + cell.dc), static_cast<int16_t>(kCarRow + cell.dr)),
                cell.value)
          << "before, cell " << cell.dc << ", " << cell.dr;
    }
    EXPECT_EQ(GetTile(col - 3, kCarRow), 1) << "the fence";
    car->state = ENEMY_DESTROYED;
    Step();
    for (const Cell& cell : c.after) {
      EXPECT_EQ(GetTile(static_cast<int16_t>(col + cell.dc), static_cast<int16_t>(kCarRow + cell.dr)),
                cell.value)
          << "after, cell " << cell.dc << ", " << cell.dr;
    }
    EXPECT_EQ(GetTile(col - 3, kCarRow), 1) << "the fence";
  }
}

TEST_F(Stage19Test, TheTallCarTellsWalkersBesideItToJump) {
  Car(12, kCarRow, CAR_TALL);
  Step();
  EXPECT_EQ(MapHintGrid[kCarRow][9], kHintTallWall);
  EXPECT_EQ(MapHintGrid[kCarRow][16], kHintTallWall);
  EXPECT_EQ(MapHintGrid[kCarRow][10], 0);
  EXPECT_EQ(MapHintGrid[kCarRow][15], 0);
}

TEST_F(Stage19Test, ACrushedCarIsFlungUpAndBackAndBurstsTwentyTwoFramesLater) {
  Enemy* car = Car(10, kCarRow, CAR_FLAT);
  Step();
  const double x = car->x, y = car->y;
  car->state = ENEMY_DESTROYED;
  Step();
  ASSERT_EQ(car->state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(car->frame, 1) << "the broken picture";
  EXPECT_EQ(car->bodyAngle, 960);
  EXPECT_DOUBLE_EQ(car->y, y + 19);
  EXPECT_EQ(ShakeDuration, 16);
  // It flies from the next frame: back by 1.2, up by 6.4 less 0.12 a frame.
  double wx = x, wy = y + 19, vy = -6.4;
  for (int frame = 1; frame < 22; ++frame) {
    Step();
    wx += -1.2;
    wy += vy;
    vy += 0.12f;
    ASSERT_EQ(car->state, ENEMY_WRECK_FALLING) << frame;
    EXPECT_NEAR(car->x, wx, 1e-9);
    EXPECT_NEAR(car->y, wy, 1e-9);
  }
  const int blastsBefore = CountEffects(EFFECT_ALT_FIREBALL_MEDIUM);
  Step();
  EXPECT_EQ(car->state, ENEMY_FREE);
  EXPECT_GE(CountEffects(EFFECT_ALT_FIREBALL_MEDIUM), blastsBefore + 2);
  EXPECT_GE(CountEffects(EFFECT_DEBRIS_LARGE) + CountEffects(EFFECT_DEBRIS_SMALL) +
                CountEffects(EFFECT_DEBRIS_SMALL_B),
            20);
}

TEST_F(Stage19Test, ACrushedCrateLeavesNoWreck) {
  Enemy* crate = Car(10, kCarRow, CAR_BLOCK);
  Step();
  EXPECT_EQ(crate->frame, 6) << "nothing left of it: its end picture";
  crate->state = ENEMY_DESTROYED;
  Step();
  EXPECT_EQ(crate->state, ENEMY_FREE);
  EXPECT_EQ(GetTile(10, kCarRow), 0);
  EXPECT_EQ(CountEffects(EFFECT_ALT_FIREBALL_SMALL), 1);
}

TEST_F(Stage19Test, CarsAtTheMapsEdgesWriteNothingPastIt) {
  // A tall car at the first column reaches three columns left of the map, a
  // flat car at the last column three right of it, a crate in the last row:
  // nothing of theirs may land on the far side of a neighbouring row.
  map_test::UseEmptyMap(kMapMaxCols, kMapMaxRows);
  Enemy* left = Car(0, 5, CAR_TALL);
  Enemy* right = Car(kMapMaxCols - 1, 5, CAR_FLAT);
  Enemy* bottom = Car(20, kMapMaxRows - 1, CAR_BLOCK);
  Enemy* corner = Car(kMapMaxCols - 1, 0, CAR_TALL);
  Step();
  for (Enemy* car : {left, right, bottom, corner}) ASSERT_EQ(car->state, ENEMY_ACTIVE);
  EXPECT_EQ(GetTile(2, 5), kRoof);
  EXPECT_EQ(GetTile(kMapMaxCols - 1, 5), kRoof);
  EXPECT_EQ(GetTile(20, kMapMaxRows - 1), kRoof);
  // Their own cells inside the map: the tall car's two upper rows (8) and
  // the roof right of its door (2), the flat car's three, the crate, the
  // corner car's two left of its door; and one hint beside each tall car.
  int cells = 0, hints = 0;
  for (int row = 0; row < kMapMaxRows; ++row) {
    for (int col = 0; col < kMapMaxCols; ++col) {
      cells += TileMap[row][col] != 0;
      hints += MapHintGrid[row][col] != 0;
    }
  }
  EXPECT_EQ(cells, 16);
  EXPECT_EQ(hints, 2);
  EXPECT_EQ(MapHintGrid[5][4], kHintTallWall);
  EXPECT_EQ(MapHintGrid[0][kMapMaxCols - 4], kHintTallWall);
  // Where writes past the edges would wrap to.
  EXPECT_EQ(TileMap[4][kMapMaxCols - 1], 0);
  EXPECT_EQ(MapHintGrid[4][kMapMaxCols - 3], 0);
  EXPECT_EQ(TileMap[6][0], 0);
  for (Enemy* car : {left, right, bottom, corner}) car->state = ENEMY_DESTROYED;
  Step();
  for (int row = 0; row < kMapMaxRows; ++row) {
    for (int col = 0; col < kMapMaxCols; ++col) ASSERT_EQ(TileMap[row][col], 0) << col << ", " << row;
  }
}

// ---- the giant wheel ----------------------------------------------------------------------

class Stage19WheelTest : public Stage19Test {
 protected:
  void SetUp() override {
    Stage19Test::SetUp();
    MapWidth = 300;
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 1);
    CameraBoundRight = CameraTargetRight = StageBoundRight = MapWidth * 32;
  }

 public:
  // The wheel placed in the cell over the floor at column col.
  static Enemy* Wheel(int32_t col) {
    return SpawnEnemy(Code(3, kWheel), col * 32 + 16, (stage_harness::kFloorRow - 1) * 32 + 16, 0,
                      col, stage_harness::kFloorRow - 1, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  static void Follow(const Enemy& e) { CameraX = static_cast<int32_t>(320 - e.x); }
};

TEST_F(Stage19WheelTest, TheWheelRollsOnItsRimAndCrushesTheCarsItMeets) {
  Enemy* wheel = Wheel(20);
  Enemy* crate = Car(32, stage_harness::kFloorRow - 1, CAR_BLOCK);
  Step();
  EXPECT_DOUBLE_EQ(wheel->y, stage_harness::kFloorY - 230) << "its rim on the floor";
  EXPECT_EQ(wheel->facing, 3);
  const double startX = wheel->x;
  int frames = 0;
  while (crate->state == ENEMY_ACTIVE && frames < 400) {
    Follow(*wheel);
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 400) << "the crate was never crushed";
  // 2.4 px a frame, once it has sped up by 0.5 a frame.
  EXPECT_NEAR(wheel->x - startX, 2.4 * frames - (1.9 + 1.4 + 0.9 + 0.4), 1e-6);
  EXPECT_NEAR(wheel->carryDX, 2.4, 1e-9);
  // Its body turns with the hub as the hub stood when the wheel moved, 12
  // units behind the hub's spin of this frame.
  EXPECT_EQ(WrapAngleUnits(wheel->bodyAngle + 12),
            TruncateAngle(GetBackPart(*wheel, kWheelHubSlot)->drawAngle));
}

TEST_F(Stage19WheelTest, PastX7620TheWheelDropsFallsAndBurstsIntoTheBossAndEightPieces) {
  // The pieces stay where they are made for this look (their flight is
  // tested on its own).
  RouteStageEnemy(19, kLargeDebris, nullptr);
  Enemy* wheel = Wheel(236);
  Step();
  while (wheel->state == ENEMY_ACTIVE) {
    Follow(*wheel);
    Step();
  }
  ASSERT_EQ(wheel->state, ENEMY_DESTROYED);
  EXPECT_GT(wheel->x, kStage19WheelDropX);
  EXPECT_LE(wheel->x, kStage19WheelDropX + 2.4);
  Step();
  ASSERT_EQ(wheel->state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(wheel->despawnMargin, -1);
  EXPECT_EQ(ShakeDuration, 64);
  EXPECT_EQ(CountEnemies(kSmallDebris), kWheelSpokeCount) << "each spoke threw its piece";
  // The fall: 0.24 more each frame (single precision), 12 units of spin.
  double y = wheel->y, vy = 0;
  int16_t angle = wheel->bodyAngle;
  int fell = 0;
  while (wheel->state == ENEMY_WRECK_FALLING && fell < 200) {
    const double lastX = wheel->x;
    Step();
    ++fell;
    y += vy;
    vy += 0.24f;
    angle = WrapAngleInt(static_cast<int16_t>(angle + 12));
    if (wheel->state == ENEMY_WRECK_FALLING) {
      EXPECT_DOUBLE_EQ(wheel->y, y);
      EXPECT_EQ(wheel->bodyAngle, angle);
      EXPECT_EQ(CountEnemies(kWheelBoss), 0);
    } else {
      EXPECT_GE(y, kStage19WheelBurstY);
      EXPECT_LT(y - (vy - 0.24f), kStage19WheelBurstY) << "it bursts the frame it reaches 544";
      EXPECT_DOUBLE_EQ(lastX, wheel->x);
    }
  }
  ASSERT_EQ(wheel->state, ENEMY_FREE);
  // In the frame it is freed: the boss, 34 px behind and 14 px under its
  // centre, and eight pieces 64 px out around it, every one must-kill.
  const Enemy* boss = FindEnemy(kWheelBoss);
  ASSERT_NE(boss, nullptr);
  EXPECT_DOUBLE_EQ(boss->x, wheel->x - 34);
  EXPECT_DOUBLE_EQ(boss->y, y + 14);
  EXPECT_EQ(boss->mustKill, 1);
  EXPECT_GE(boss->slot, 188);
  EXPECT_LT(boss->slot, 288);
  EXPECT_EQ(CountEnemies(kLargeDebris), 8);
  std::vector<bool> angleSeen(8, false);
  for (const Enemy& piece : EnemyPool.records) {
    if (piece.state == ENEMY_FREE || piece.type != kLargeDebris) continue;
    EXPECT_EQ(piece.mustKill, 1);
    EXPECT_NEAR(std::hypot(piece.x - wheel->x, piece.y - y), 64, 1e-9);
    const int k = (WrapAngleUnits(static_cast<int>(piece.spawnAngle) - angle - 64)) / 128;
    EXPECT_EQ(WrapAngleUnits(angle + 128 * k + 64), static_cast<int>(piece.spawnAngle));
    angleSeen[static_cast<size_t>(k)] = true;
  }
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(angleSeen[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(MustKillCount, 9);
  EXPECT_EQ(ShakeDuration, 64);
}

TEST_F(Stage19WheelTest, AFullEnemyPoolLosesTheBossAndThePieces) {
  Enemy* wheel = Wheel(238);
  Step();
  Follow(*wheel);
  while (wheel->state != ENEMY_WRECK_FALLING) Step();
  // Every free slot of the boss's band and of the foreground band taken.
  for (Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE && e.slot >= 188) {
      e.state = ENEMY_ACTIVE;
      e.type = 33;
    }
  }
  int frames = 0;
  while (wheel->state != ENEMY_FREE && frames++ < 200) Step();
  EXPECT_EQ(wheel->state, ENEMY_FREE);
  EXPECT_EQ(CountEnemies(kWheelBoss), 0);
  EXPECT_EQ(CountEnemies(kLargeDebris), 0);
  EXPECT_EQ(MustKillCount, 0);
}

// ---- the debris -----------------------------------------------------------------------------

TEST_F(Stage19Test, DebrisDrawsItsPushAlongXFirstThenItsFallAndSpinsByItsStart) {
  struct Case {
    int32_t type;
    int16_t angle;
    double speedX, speedY;
    int spin;
  };
  const Case cases[] = {
      {kLargeDebris, 896, 4.8, 3.2, -7},  // up and right: it starts upward
      {kLargeDebris, 160, 4.8, 3.2, 7},   // down and right
      {kSmallDebris, 896, 2.4, 1.6, 16},
      {kSmallDebris, 600, 2.4, 1.6, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " angle " << c.angle);
    ResetAllEnemies();
    SeedGameRandom(5);
    Enemy* piece = SpawnEnemyBasic(Code(3, c.type), 400, 300, c.angle, -1, -1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(piece, nullptr);
    const uint32_t seedState = GameRandomState;
    Step();
    GameRandomState = seedState;
    const int pushX = 100 + GameRandom() % 50;
    const int pushY = 100 + GameRandom() % 50;
    ASSERT_NE(pushX, pushY) << "a case that tells the two orders apart";
    const double vx = pushX * c.speedX * CosTable[c.angle] / 100;
    const double vy = 2 * pushY * c.speedY * SinTable[c.angle] / 100;
    EXPECT_DOUBLE_EQ(piece->x, 400 + vx);
    EXPECT_DOUBLE_EQ(piece->y, 300 + vy);
    EXPECT_DOUBLE_EQ(piece->vx, vx - 0.24f);
    EXPECT_DOUBLE_EQ(piece->vy, vy + 0.08f);
    EXPECT_EQ(Stage19DebrisSpin(*piece), c.spin);
    EXPECT_EQ(piece->bodyAngle, WrapAngleUnits(c.angle + c.spin));
    EXPECT_EQ(piece->contactMode, 0);
  }
}

TEST_F(Stage19Test, SmallDebrisTrailsAFireballEveryEighthFrameAndFallsOutOfTheStage) {
  Enemy* piece = SpawnEnemyBasic(Code(3, kSmallDebris), 400, 300, 896, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(piece, nullptr);
  int trail = 0;
  for (int frame = 0; frame < 32; ++frame) {
    const int before = CountEffects(EFFECT_FIREBALL_TINY);
    const int32_t count = piece->frameCount;
    Step();
    const bool fired = CountEffects(EFFECT_FIREBALL_TINY) > before;
    EXPECT_EQ(fired, count % 8 == 0) << count;
    trail += fired;
  }
  EXPECT_EQ(trail, 4);
  int frames = 0;
  while (piece->state != ENEMY_FREE && frames++ < 600) Step();
  EXPECT_EQ(piece->state, ENEMY_FREE) << "the framework takes it once it has left the map";
}

}  // namespace
