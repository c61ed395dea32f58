// The stage-5 set on the spawn harness (seed 1): when the ceiling crushers
// drop, how they fall and which cells they turn into terrain, the lifts and
// the cells of their top stop, the twin cannons' barrels and their fire by
// difficulty, the missile launchers, the two generators with the must-kill
// count they hold, the steam vents and their steam; and that no object
// writes outside the tile grid from the first or the last column.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/difficulty.h"
#include "core/game_random.h"
#include "stage_harness.h"
#include "stages/stage05_crushers_and_cannons.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

constexpr int32_t kStage05Lift = 24;
constexpr int32_t kTwinCannon = 25;
constexpr int32_t kLauncher = 26;
constexpr int32_t kCrusher = 27;
constexpr int32_t kGeneratorA = 28;
constexpr int32_t kGeneratorB = 29;
constexpr int32_t kSteamVent = 30;
constexpr int32_t kBarrelPart = 24;
constexpr int32_t kSteamKind = 30;
constexpr int32_t kStage05BombType = 5;
constexpr int16_t kDanger = 2;

class Stage05Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(5);
    // The stage load of stage 5 keeps the foreground band's last 32 slots
    // (568-599) as its upper sub-range, where the steam vents go.
    ConfigureStageScenery(5);
  }

 public:
  static int CountLiveParts(int32_t type) {
    int n = 0;
    for (const EnemyPart& p : EnemyPartPool.records) n += p.state != PART_FREE && p.type == type;
    return n;
  }

  // The cannons' plain bullets (explosions throw debris bullets of their own).
  static std::vector<const EnemyBullet*> LiveBullets() {
    std::vector<const EnemyBullet*> seen;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == 1) seen.push_back(&b);
    }
    return seen;
  }

  static int CountMissiles(int32_t type) {
    int n = 0;
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      n += m.state != MISSILE_FREE && m.type == type;
    }
    return n;
  }
};

// ---- ceiling crushers ----------------------------------------------------------

// A crusher from cell (10, 13), just above the harness floor (row 14): it
// lands with its middle on x 352, y 432, and hangs 224 px higher.
constexpr int kCrusherCol = 10;
constexpr int kCrusherRow = 13;
constexpr double kCrusherX = kCrusherCol * 32 + 32;
constexpr double kLandingY = kCrusherRow * 32 + 16;
constexpr double kHangingY = kLandingY - 224;

TEST_F(Stage05Test, CrusherHangs224PxAboveItsCellAsASolidBlock) {
  const Enemy& c = Place(Code(3, kCrusher), kCrusherCol, kCrusherRow);
  EXPECT_DOUBLE_EQ(c.x, kCrusherX);
  EXPECT_DOUBLE_EQ(c.y, kHangingY);
  EXPECT_EQ(c.solidKind, kSolidKindBlock);
  EXPECT_EQ(c.boxHalfWidth, 64);
  EXPECT_EQ(c.boxUp, 16);
  EXPECT_EQ(c.boxDown, 16);
  ASSERT_GE(c.solidSlot, 0);
  EXPECT_EQ(SolidEnemyList[c.solidSlot], c.slot);
  // Nothing triggers it with the mech far away.
  Step(200);
  EXPECT_DOUBLE_EQ(c.y, kHangingY);
  EXPECT_EQ(CountMarkers(kDanger), 0);
}

TEST_F(Stage05Test, CrusherTriggerBoundsAreExclusive) {
  // The mech's upper circle relative to the hanging crusher; on NORMAL a
  // trigger shows its DANGER marker on the next frame.
  struct Case {
    int16_t variant;
    double dx, dy;
    bool triggers;
  };
  const Case cases[] = {
      {0, 144, 192, false},  {0, 145, 192, true},   {0, 175, 192, true},
      {0, 176, 192, false},  {0, -160, 192, false}, {1, -144, 192, false},
      {1, -145, 192, true},  {1, -175, 192, true},  {1, -176, 192, false},
      {1, 160, 192, false},  {2, 63, 192, true},    {2, -63, 192, true},
      {2, 64, 192, false},   {2, 0, 255, true},     {2, 0, 256, false},
      {0, 160, 256, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " at " << c.dx << ", " << c.dy);
    SetUp();
    const Enemy& crusher = Place(Code(3, kCrusher), kCrusherCol, kCrusherRow, c.variant);
    PutMechCircleAt(crusher.x + c.dx, crusher.y + c.dy);
    Step(2);
    ASSERT_EQ(CountMarkers(kDanger), c.triggers ? 1 : 0);
    if (c.triggers) {
      EXPECT_DOUBLE_EQ(InfoMarkerPool[0].x, crusher.x);
      EXPECT_DOUBLE_EQ(InfoMarkerPool[0].y, crusher.y + 64);
      EXPECT_EQ(InfoMarkerPool[0].angle, 768);
    }
  }
}

TEST_F(Stage05Test, CrusherDropsAfterItsCountdownWithWarningAndRiderByDifficulty) {
  struct Case {
    int16_t difficulty;
    int16_t variant;
    int framesAfterTrigger;  // the frame of the drop, counted from the trigger
    bool warned;
    bool crawlerBomb;
  };
  const Case cases[] = {
      {0, 1, 96, true, false}, {1, 1, 64, true, true},  {2, 1, 1, false, true},
      {3, 0, 1, false, true},  {1, 0, 64, true, true},  {0, 2, 63, true, false},
      {2, 2, 63, false, true}, {3, 2, 63, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " variant " << c.variant);
    SetUp();
    CurrentDifficulty = c.difficulty;
    const Enemy& crusher = Place(Code(3, kCrusher), kCrusherCol, kCrusherRow, c.variant);
    const double dx = c.variant == 0 ? 160 : c.variant == 1 ? -160 : 0;
    PutMechCircleAt(crusher.x + dx, crusher.y + 192);
    Step();  // the trigger
    int dropped = 0;
    for (int k = 1; k <= 200 && dropped == 0; ++k) {
      Step();
      if (crusher.frame == 1) dropped = k;
    }
    EXPECT_EQ(dropped, c.framesAfterTrigger);
    EXPECT_EQ(CountMarkers(kDanger), c.warned ? 1 : 0);
    // From NORMAL on a crawler bomb rides the block down, not must-kill.
    const Enemy* bomb = FindEnemy(kStage05BombType);
    ASSERT_EQ(bomb != nullptr, c.crawlerBomb);
    if (bomb != nullptr) {
      EXPECT_DOUBLE_EQ(bomb->x, crusher.x);
      EXPECT_DOUBLE_EQ(bomb->y, kHangingY - 40);
      EXPECT_EQ(bomb->pushOutDir, 2);
      EXPECT_EQ(bomb->verticalVariant, 1);
      EXPECT_EQ(bomb->mustKill, 0);
    }
    // The steam vent stays where the block hung, in the foreground band's
    // upper sub-range.
    const Enemy* vent = FindEnemy(kSteamVent);
    ASSERT_NE(vent, nullptr);
    EXPECT_GE(vent->slot, 568);
    EXPECT_DOUBLE_EQ(vent->x, crusher.x);
    EXPECT_DOUBLE_EQ(vent->y, kHangingY);
  }
}

TEST_F(Stage05Test, CrusherFallsUnderGravityAndBecomesFourCellsOfTerrain) {
  CurrentDifficulty = 0;  // no crawler bomb rides it down
  Enemy& c = Place(Code(3, kCrusher), kCrusherCol, kCrusherRow, 1);
  PutMechCircleAt(c.x - 160, c.y + 192);
  Step(1 + 96);  // the trigger, then the count to the drop
  ASSERT_EQ(c.frame, 1);
  // 224 px from a standstill at 0.24 px per frame per frame: 43 frames
  // cover 216.7 px, the 44th lands.
  int landed = 0;
  for (int k = 1; k <= 60 && landed == 0; ++k) {
    EXPECT_EQ(CountEffects(12), 0);
    Step();
    if (GetTile(kCrusherCol, kCrusherRow) == 1) landed = k;
  }
  EXPECT_EQ(landed, 44);
  EXPECT_DOUBLE_EQ(c.y, kLandingY);
  for (int col = kCrusherCol - 2; col <= kCrusherCol + 3; ++col) {
    SCOPED_TRACE(col);
    const bool under = col >= kCrusherCol - 1 && col <= kCrusherCol + 2;
    EXPECT_EQ(GetTile(static_cast<int16_t>(col), kCrusherRow), under ? 1 : 0);
    EXPECT_EQ(GetTile(static_cast<int16_t>(col), kCrusherRow - 1), 0);
  }
  // The terrain takes over from the block's own box.
  EXPECT_EQ(c.boxHalfWidth, 0);
  EXPECT_EQ(c.boxUp, 0);
  EXPECT_EQ(c.boxDown, 0);
  EXPECT_EQ(ShakeOn, 1);
  EXPECT_EQ(ShakeDuration, 8);
  EXPECT_EQ(CountEffects(12), 3);
  Step(30);
  EXPECT_DOUBLE_EQ(c.y, kLandingY);
  EXPECT_EQ(c.state, ENEMY_ACTIVE);
}

TEST_F(Stage05Test, ObjectsAtTheFirstAndLastColumnWriteNoCellOutsideTheGrid) {
  // Beyond the grid's edge a write would land on the neighbouring row's
  // other end: those cells carry a mark that must survive.
  constexpr int16_t kMark = 5;
  struct Case {
    int32_t type;
    int16_t col, row;
    std::vector<int16_t> solidCols;
  };
  const Case cases[] = {
      {kCrusher, 0, 13, {0, 1, 2}},
      {kCrusher, kMapMaxCols - 1, 13, {kMapMaxCols - 2, kMapMaxCols - 1}},
      {kStage05Lift, 0, 5, {0, 1}},
      {kStage05Lift, kMapMaxCols - 1, 5, {kMapMaxCols - 2, kMapMaxCols - 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " at column " << c.col);
    SetUp();
    map_test::UseEmptyMap(kMapMaxCols, 20);
    TileMap[c.row - 1][kMapMaxCols - 1] = kMark;
    TileMap[c.row + 1][0] = kMark;
    TileMap[c.row + 1][1] = kMark;
    CurrentDifficulty = 2;
    Enemy& e = Place(Code(3, c.type), c.col, c.row, 2);
    // The mech under the crusher, or beside the lift's middle and above its
    // top stop (so that it stays there).
    if (c.type == kCrusher) {
      PutMechCircleAt(e.x, e.y + 192);
    } else {
      PlayerX = e.x;
      PlayerY = c.row * 32 - 100;
    }
    Step(120);  // the lift is on its way, the crusher has landed
    if (c.type == kStage05Lift) {
      EXPECT_EQ(GetTile(c.col, c.row), 0);
      Step(120);
      ASSERT_EQ(ShaftLiftStep(e), SHAFT_LIFT_AT_TOP);
    }
    for (int16_t col : c.solidCols) EXPECT_EQ(GetTile(col, c.row), 1) << "column " << col;
    EXPECT_EQ(TileMap[c.row - 1][kMapMaxCols - 1], kMark);
    EXPECT_EQ(TileMap[c.row + 1][0], kMark);
    EXPECT_EQ(TileMap[c.row + 1][1], kMark);
  }
}

TEST_F(Stage05Test, FullSolidListFreesCrusherAndLiftBeforeTheyTouchTheMap) {
  for (int i = 0; i < kSolidEnemyListSize; ++i) SolidEnemyList[i] = 0;
  SolidEnemyCount = kSolidEnemyListSize;
  for (int32_t type : {kCrusher, kStage05Lift}) {
    SCOPED_TRACE(type);
    TileMap[13][10] = 1;
    Enemy& e = Place(Code(3, type), 10, 13);
    EXPECT_EQ(e.state, ENEMY_FREE);
    Step(5);
    EXPECT_EQ(GetTile(10, 13), 1);
    EXPECT_EQ(CountEnemies(type), 0);
  }
}

// ---- lifts -----------------------------------------------------------------------

// A lift whose top stop is cell (10, 5): x 336, top y 176, bottom y 528.
constexpr int kStage05LiftCol = 10;
constexpr int kStage05LiftRow = 5;
constexpr double kLiftX = kStage05LiftCol * 32 + 16;
constexpr double kStage05LiftTop = kStage05LiftRow * 32 + 16;
constexpr double kLiftBottom = kStage05LiftTop + 352;

bool TopCellsAre(int16_t value) {
  for (int16_t col = kStage05LiftCol - 1; col <= kStage05LiftCol + 1; ++col) {
    if (GetTile(col, kStage05LiftRow) != value) return false;
  }
  return true;
}

TEST_F(Stage05Test, LiftRisesOnlyForAMechWithin32PxOfItsMiddle) {
  struct Case {
    double dx;
    bool rises;
  };
  for (const Case c : {Case{31, true}, Case{-31, true}, Case{32, false}, Case{-32, false}}) {
    SCOPED_TRACE(c.dx);
    SetUp();
    const Enemy& lift = Place(Code(3, kStage05Lift), kStage05LiftCol, kStage05LiftRow);
    EXPECT_DOUBLE_EQ(lift.y, kLiftBottom);
    EXPECT_EQ(lift.solidKind, kSolidKindBlock);
    PlayerX = lift.x + c.dx;
    PlayerY = lift.y - 48;
    Step(3);
    EXPECT_EQ(lift.y < kLiftBottom, c.rises);
  }
}

TEST_F(Stage05Test, LiftClimbsTheShaftHoldsItsTopCellsSolidAndComesBackWhenTheMechDrops) {
  Enemy& lift = Place(Code(3, kStage05Lift), kStage05LiftCol, kStage05LiftRow);
  EXPECT_TRUE(TopCellsAre(0));
  PlayerX = kLiftX;
  PlayerY = kLiftBottom - 48;
  Step();  // it sets off
  // 352 px at 1.6 px per frame: 220 frames, the shaft open all the way; the
  // lift notes where it stood before each step (riders go with the change).
  int moving = 0;
  while (lift.y > kStage05LiftTop && moving < 400) {
    const double before = lift.y;
    PlayerY = lift.y - 48;
    Step();
    ++moving;
    EXPECT_DOUBLE_EQ(lift.lastSeenY, before);
    if (lift.y > kStage05LiftTop) {
      ASSERT_TRUE(TopCellsAre(0)) << "frame " << moving;
    }
  }
  EXPECT_EQ(moving, 220);
  EXPECT_DOUBLE_EQ(lift.y, kStage05LiftTop);
  EXPECT_TRUE(TopCellsAre(1));
  // At the top it keeps its cells solid every frame, with the mech above it.
  SetTile(kStage05LiftCol, kStage05LiftRow, 0);
  Step();
  EXPECT_TRUE(TopCellsAre(1));
  Step(100);
  EXPECT_DOUBLE_EQ(lift.y, kStage05LiftTop);
  // The mech drops below the deck: the lift leaves, the cells open at once.
  PlayerY = kStage05LiftTop + 1;
  Step();
  EXPECT_TRUE(TopCellsAre(0));
  moving = 0;
  while (lift.y < kLiftBottom && moving < 400) {
    Step();
    ++moving;
    ASSERT_TRUE(TopCellsAre(0));
  }
  EXPECT_EQ(moving, 220);
  EXPECT_DOUBLE_EQ(lift.y, kLiftBottom);
  // Back at the bottom it waits for the mech again.
  PlayerX = kLiftX + 200;
  Step(10);
  EXPECT_DOUBLE_EQ(lift.y, kLiftBottom);
  PlayerX = kLiftX;
  Step(2);
  EXPECT_LT(lift.y, kLiftBottom);
}

// ---- twin cannons ----------------------------------------------------------------

// A cannon from cell (10, 3), hanging from the row above it: x 336, y 96.
constexpr int kCannonCol = 10;
constexpr int kCannonRow = 3;

TEST_F(Stage05Test, TwinCannonHangsWithTwoBarrelsAndLeavesAWreckWorth1200) {
  Enemy& cannon = Place(Code(1, kTwinCannon), kCannonCol, kCannonRow);
  EXPECT_DOUBLE_EQ(cannon.y, kCannonRow * 32);
  EXPECT_EQ(cannon.hp, 160);
  EXPECT_EQ(cannon.hitRadius[0], 28);
  ASSERT_EQ(cannon.partCountA, 2);
  struct Barrel {
    double attachX, attachY;
    double angle;
  };
  const Barrel want[2] = {{9, 14, 128}, {-9, 14, 384}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const EnemyPart* barrel = GetListedPart(cannon, cannon.partListA[i]);
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->type, kBarrelPart);
    EXPECT_DOUBLE_EQ(barrel->attachX, want[i].attachX);
    EXPECT_DOUBLE_EQ(barrel->attachY, want[i].attachY);
    // Its first frame already turns it toward the mech, by 4 at most.
    EXPECT_NEAR(barrel->aimAngle, want[i].angle, 4.0);
  }
  const int32_t scoreBefore = Score;
  DamageEnemy(cannon, 160);
  EXPECT_EQ(Score - scoreBefore, 1200);
  Step();
  EXPECT_EQ(cannon.state, ENEMY_WRECK);
  EXPECT_EQ(cannon.frame, 4);
  EXPECT_EQ(cannon.partCountA, 0);
  EXPECT_EQ(cannon.partCountB, 0);
  // Its barrels go with it and nothing fires from the wreck.
  PutMechCircleAt(cannon.x + 150, cannon.y + 150);
  Step(400);
  EXPECT_EQ(CountLiveParts(kBarrelPart), 0);
  EXPECT_EQ(cannon.state, ENEMY_WRECK);
  EXPECT_TRUE(LiveBullets().empty());
}

TEST_F(Stage05Test, EachBarrelFiresOnlyIntoItsOwnSideOfTheConeBelow) {
  struct Case {
    double dx, dy;
    int rightShots, leftShots;
  };
  const Case cases[] = {
      {150, 150, 1, 0},  // down and to the right
      {-150, 150, 0, 1},
      {0, 250, 0, 0},  // straight down: both barrels stop 64 short of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    SetUp();
    CurrentDifficulty = 3;
    const Enemy& cannon = Place(Code(1, kTwinCannon), kCannonCol, kCannonRow);
    PutMechCircleAt(cannon.x + c.dx, cannon.y + c.dy);
    Step(40);  // one interval of 32 on INSANE, and some
    int right = 0, left = 0;
    for (const EnemyBullet* b : LiveBullets()) {
      EXPECT_EQ(b->kind, 1);
      EXPECT_DOUBLE_EQ(b->baseSpeed, 1.9);
      (b->moveAngle < 256 ? right : left) += 1;
    }
    EXPECT_EQ(right, c.rightShots);
    EXPECT_EQ(left, c.leftShots);
  }
}

TEST_F(Stage05Test, BarrelShotLeaves31PxAlongItsAimAndKicksTheBarrelBack) {
  CurrentDifficulty = 3;
  const Enemy& cannon = Place(Code(1, kTwinCannon), kCannonCol, kCannonRow);
  PutMechCircleAt(cannon.x + 150, cannon.y + 150);
  const EnemyPart* barrel = GetListedPart(cannon, cannon.partListA[0]);
  ASSERT_NE(barrel, nullptr);
  double x = 0, y = 0, aim = 0;
  for (int k = 0; k < 40 && LiveBullets().empty(); ++k) {
    x = barrel->x;
    y = barrel->y + barrel->visualOffsetY;
    aim = barrel->aimAngle;
    Step();
  }
  const std::vector<const EnemyBullet*> shots = LiveBullets();
  ASSERT_EQ(shots.size(), 1u);
  // The barrel's place and aim do not change between frames here (the
  // mech stands still), so the last frame's values are those of the shot.
  EXPECT_DOUBLE_EQ(barrel->aimAngle, aim);
  const double radians = aim * 2 * std::numbers::pi / 1024;
  EXPECT_NEAR(shots[0]->x, x + 31 * std::cos(radians), 0.01);
  EXPECT_NEAR(shots[0]->y, y + 31 * std::sin(radians), 0.01);
  EXPECT_EQ(shots[0]->moveAngle, static_cast<int16_t>(aim));
  EXPECT_EQ(shots[0]->ownerSlot, cannon.slot);
  EXPECT_GT(barrel->recoil, 0.0);
  EXPECT_LE(barrel->recoil, 6.0);
}

TEST_F(Stage05Test, CannonFireIntervalFollowsTheDifficulty) {
  // 32 frames through the built-in balance factors of column 0 (6859, 3610,
  // 1900, 1000 per mille); a cannon in every fifth slot (slot mod 5 = 2)
  // counts its rhythm on column 1 (2560 on NORMAL: 81) while its cooldown
  // stays on column 0 (115), so it fires on every second multiple of 81.
  struct Case {
    int16_t difficulty;
    int16_t fixedSlot;  // 0: the band's first free slot (188)
    int interval;
  };
  const Case cases[] = {{0, 0, 219}, {1, 0, 115}, {2, 0, 60}, {3, 0, 32}, {1, 4, 162}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " slot +" << c.fixedSlot);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy* cannon = SpawnEnemy(Code(1, kTwinCannon), kCannonCol * 32 + 16, kCannonRow * 32 + 16, 0,
                               kCannonCol, kCannonRow, 0, 0, 0,
                               static_cast<int16_t>(-c.fixedSlot), 0, 0, 0, 0);
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->slot % 5 == 2, c.fixedSlot != 0);
    Step();
    PutMechCircleAt(cannon->x + 150, cannon->y + 150);
    std::vector<int> shotFrames;
    size_t count = 0;
    for (int k = 1; k <= 4 * c.interval && shotFrames.size() < 3; ++k) {
      Step();
      if (LiveBullets().size() != count) {
        count = LiveBullets().size();
        shotFrames.push_back(k);
      }
    }
    ASSERT_EQ(shotFrames.size(), 3u);
    EXPECT_EQ(shotFrames[1] - shotFrames[0], c.interval);
    EXPECT_EQ(shotFrames[2] - shotFrames[1], c.interval);
  }
}

// ---- missile launchers ------------------------------------------------------------

TEST_F(Stage05Test, LauncherWarnsAndFiresARiserOnItsPeriodByDifficulty) {
  struct Case {
    int16_t difficulty;
    int period;
  };
  for (const Case c : {Case{0, 224}, Case{1, 192}, Case{2, 192}, Case{3, 160}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    const Enemy& launcher = Place(Code(1, kLauncher), 10, 13);
    PutMechCircleAt(launcher.x + 100, launcher.y - 100);
    std::vector<int> warned, fired;
    for (int k = 1; k <= 2 * c.period + 100; ++k) {
      const int markers = CountMarkers(kDanger);
      const int missiles = CountMissiles(2);
      Step();
      if (CountMarkers(kDanger) > markers) warned.push_back(k);
      if (CountMissiles(2) > missiles) fired.push_back(k);
    }
    EXPECT_EQ(warned, (std::vector<int>{36, c.period + 36, 2 * c.period + 36}));
    EXPECT_EQ(fired, (std::vector<int>{96, c.period + 96, 2 * c.period + 96}));
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].x, launcher.x);
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].y, launcher.y - 64);
    EXPECT_EQ(InfoMarkerPool[0].angle, 256);
    const EnemyMissile& riser = EnemyMissilePool[0];
    EXPECT_DOUBLE_EQ(riser.x, launcher.x);
    EXPECT_DOUBLE_EQ(riser.y, launcher.y);
    EXPECT_DOUBLE_EQ(riser.heading, 0);
  }
}

TEST_F(Stage05Test, LauncherFiresOnlyAtAMech16To288PxAboveIt) {
  struct Case {
    double above;
    bool fires;
  };
  const Case cases[] = {{16, false}, {17, true}, {288, true}, {289, false}, {-40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    SetUp();
    const Enemy& launcher = Place(Code(1, kLauncher), 10, 13);
    PutMechCircleAt(launcher.x, launcher.y - c.above);
    Step(200);  // one warning at 36 and one riser at 96
    EXPECT_EQ(CountMarkers(kDanger), c.fires ? 1 : 0);
    EXPECT_EQ(CountMissiles(2), c.fires ? 1 : 0);
  }
}

// ---- generators -------------------------------------------------------------------

class Stage05GeneratorTest : public Stage05Test {
 protected:
  void SetUp() override {
    Stage05Test::SetUp();
    // What the generators release stands still, so only they change the
    // count of must-kill enemies.
    for (int16_t area = 0; area < kAreaCount; ++area) {
      for (int32_t type = 0; type < kStandardTypeCount; ++type) {
        RouteStandardEnemy(area, type, nullptr);
      }
    }
  }
};

struct Stage05Release {
  int atFrame;
  int32_t type;
  bool operator==(const Stage05Release&) const = default;
};

// Steps frame by frame and records the standard enemies that appear.
std::vector<Stage05Release> RecordStage05Releases(int frames, std::vector<int>* warnedAt = nullptr) {
  std::vector<Stage05Release> seen;
  std::vector<bool> known(kEnemyPoolSize, false);
  for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
  for (int k = 1; k <= frames; ++k) {
    const int markers = stage_harness::StageSetTest::CountMarkers(kDanger);
    stage_harness::StageSetTest::Step();
    if (warnedAt != nullptr && stage_harness::StageSetTest::CountMarkers(kDanger) > markers) {
      warnedAt->push_back(k);
    }
    for (int s = 0; s < kEnemyPoolSize; ++s) {
      const Enemy& e = EnemyPool[s];
      if (e.state != ENEMY_FREE && e.type < kStandardTypeCount && !known[s]) {
        known[s] = true;
        seen.push_back({k, e.type});
      }
    }
  }
  return seen;
}

TEST_F(Stage05GeneratorTest, GeneratorsReleaseTheirScheduleAndWarnAheadOfTheirTicks) {
  struct Case {
    int32_t type;
    int16_t param;
    int16_t difficulty;
    std::vector<Stage05Release> releases;
    std::vector<int> warnings;
    double markerDX, markerDY;
    int16_t markerAngle;
    int16_t moveDir, pushDir;
    int lastTick;
  };
  const Case cases[] = {
      // A: 220 frames apart from 160; no warning before its empty tick 1.
      {kGeneratorA, 0, 1, {{160, 5}, {600, 1}, {820, 5}}, {100, 540, 760}, 112, 0, 512, 1, 2, 820},
      {kGeneratorA, 2, 3, {{160, 5}, {600, 1}, {820, 5}}, {100, 540, 760}, -112, 0, 0, -1, -2, 820},
      // B: 274 frames apart, a warning before every tick.
      {kGeneratorB, 0, 1, {{160, 1}, {434, 5}, {708, 3}}, {100, 374, 648}, 0, 112, 768, 1, 2, 708},
      // From HARD on a walker comes out beside the first trooper.
      {kGeneratorB, 2, 2, {{160, 1}, {160, 3}, {434, 5}, {708, 3}}, {100, 374, 648}, 0, -112, 256,
       -1, -2, 708},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " parameter " << c.param
                                    << " difficulty " << c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    const Enemy& g = Place(Code(1, c.type), 10, 6, c.param);
    EXPECT_EQ(g.frame, -1);  // hidden
    EXPECT_EQ(MustKillCount, 1);
    std::vector<int> warned;
    const std::vector<Stage05Release> seen = RecordStage05Releases(c.lastTick - 1, &warned);
    EXPECT_EQ(g.state, ENEMY_ACTIVE);
    EXPECT_EQ(MustKillCount, static_cast<int16_t>(1 + seen.size()));
    const std::vector<Stage05Release> last = RecordStage05Releases(1, &warned);
    EXPECT_EQ(g.state, ENEMY_FREE);
    std::vector<Stage05Release> all = seen;
    for (const Stage05Release& r : last) all.push_back({r.atFrame + c.lastTick - 1, r.type});
    EXPECT_EQ(all, c.releases);
    EXPECT_EQ(warned, c.warnings);
    // Only what it released holds the count now.
    EXPECT_EQ(MustKillCount, static_cast<int16_t>(c.releases.size()));
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].x, 10 * 32 + 16 + c.markerDX);
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].y, 6 * 32 + 16 + c.markerDY);
    EXPECT_EQ(InfoMarkerPool[0].angle, c.markerAngle);
    for (const Enemy& e : EnemyPool.records) {
      if (e.state == ENEMY_FREE || e.type >= kStandardTypeCount) continue;
      EXPECT_EQ(e.mustKill, 1);
      EXPECT_EQ(e.moveDir, c.moveDir);
      EXPECT_EQ(e.pushOutDir, c.pushDir);
      EXPECT_DOUBLE_EQ(e.x, 10 * 32 + 16);
    }
  }
}

TEST_F(Stage05GeneratorTest, OpenMessageHoldsTheGeneratorClock) {
  Place(Code(1, kGeneratorB), 10, 6);
  Step(59);
  MessageProgress = -63;  // a message opens for 50 frames
  std::vector<int> warned;
  EXPECT_TRUE(RecordStage05Releases(50, &warned).empty());
  EXPECT_TRUE(warned.empty());
  MessageProgress = -64;
  const std::vector<Stage05Release> seen = RecordStage05Releases(200, &warned);
  EXPECT_EQ(warned, std::vector<int>{41});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].atFrame, 101);
}

TEST_F(Stage05GeneratorTest, GeneratorFreedEarlyGivesItsMustKillCountBack) {
  Enemy& g = Place(Code(1, kGeneratorA), 10, 6);
  Step(200);
  EXPECT_EQ(MustKillCount, 2);  // itself and its first crawler bomb
  // The scene's clean-up frees it once it is out of the view.
  g.x = 2000;
  CleanupScene = CurrentScene;
  Step();
  EXPECT_EQ(g.state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, 1);
}

// ---- steam ---------------------------------------------------------------------------

TEST_F(Stage05Test, VentSteamsEverySecondFrameWhileWithin320PxOfTheView) {
  // Steam that starts outside the view ends on its first frame, so the puffs
  // of a vent out there show only in the random draws of their angles.
  struct Case {
    double x;
    int puffs;
    int puffsLeft;
  };
  // The view spans x 640-1280 of a map 3200 px wide.
  const Case cases[] = {{960, 5, 5}, {1600, 5, 0}, {1601, 0, 0}, {320, 5, 0}, {319, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    map_test::UseEmptyMap(100, 20);
    CameraX = -640;
    Enemy* vent = SpawnEnemyBasic(Code(3, kSteamVent), c.x, 100, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    ASSERT_NE(vent, nullptr);
    Step();  // the set-up
    EXPECT_EQ(vent->contactMode, 0);
    SeedGameRandom(1);
    Step(10);  // frame counts 1-10
    const int32_t next = GameRandom();
    SeedGameRandom(1);
    for (int i = 0; i < c.puffs; ++i) GameRandom();
    EXPECT_EQ(GameRandom(), next);
    EXPECT_EQ(CountEffects(kSteamKind), c.puffsLeft);
    if (c.puffsLeft > 0) {
      const Effect& first = EffectTable[kEffectLayerFirst[1]];
      EXPECT_EQ(first.kind, kSteamKind);
      EXPECT_DOUBLE_EQ(first.x, c.x - 14);
    }
  }
}

TEST_F(Stage05Test, SteamSinksStepsItsPicturesEveryFiveFramesAndEndsAfterTheLast) {
  const int16_t slot = SpawnEffect(kSteamKind, 200, 100, 0, 0, 0.0, 1, 1.0);
  ASSERT_GE(slot, 0);
  const Effect& steam = EffectTable[slot];
  Step();
  EXPECT_EQ(steam.blendMode, kEffectBlendAlpha);
  EXPECT_EQ(steam.blendValue, 128);
  EXPECT_DOUBLE_EQ(steam.y, 102.4);
  int lived = 1;
  while (steam.state != EFFECT_FREE && lived < 100) {
    EXPECT_EQ(steam.frame, steam.age / 5) << "age " << steam.age;
    Step();
    ++lived;
  }
  // Pictures 0-5 and a blank sixth, five frames each; gone at age 35.
  EXPECT_EQ(lived, 35);
  EXPECT_NEAR(steam.y, 100 + 34 * 2.4, 1e-9);
}

TEST_F(Stage05Test, SteamLeavingTheViewBy14PxEnds) {
  const int16_t slot = SpawnEffect(kSteamKind, 200, 411, 0, 0, 0.0, 1, 1.0);
  ASSERT_GE(slot, 0);
  Step();  // 413.4: inside the margin
  EXPECT_NE(EffectTable[slot].state, EFFECT_FREE);
  Step();  // 415.8: out
  EXPECT_EQ(EffectTable[slot].state, EFFECT_FREE);
}

}  // namespace
