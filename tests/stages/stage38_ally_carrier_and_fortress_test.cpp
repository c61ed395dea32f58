// Stage 38: the battle director's waves (their units, lifetimes and front
// lines, the lifetime of 10000 reaching its unit whole), the units' count
// down and fall, the batteries' bursts; the allied carrier waiting left of
// the view until the wall calls it, its flight, main gun and bomb, and the
// big explosion that breaks the wall; the wall's arena, its trooper robots
// by the clock, its breaking (its cannons freed with its emptied lists),
// the passage and the sliding bound; the cannons' slide, weapons and
// rebuilding, and their end with the wall; the trooper robots' set-up and
// their end at the main gun's reach.
#include "stages/stage38_ally_carrier_and_fortress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/map_fixture.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;

constexpr int32_t kDirectorType = 24, kEnemyUnitType = 25, kAllyType = 26;
constexpr int32_t kShellType = 30, kBigExplosionType = 29, kWallType = 32, kTrooperType = 33;

class Stage38Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(38);
    ConfigureStageScenery(38);
    // A map as wide as the stage's, to the arena and past it, with the
    // harness's floor.
    map_test::UseEmptyMap(260, 24);
    map_test::FillTileRow(stage_harness::kFloorRow);
    CurrentScene = 1;
    ControlMode = 0;
    StageClearFlag = 0;
  }

 public:
  // A battery, vent or director from the map with its variant.
  static Enemy& PlaceBattleObject(double x, double y, int16_t variant) {
    return SetUpObject(Code(0, kDirectorType), x, y, variant);
  }
  // The wall from map cell (col, row), set up.
  static Enemy& PlaceWall(int col, int row) {
    Enemy* wall = SpawnEnemy(Code(1, kWallType), col * 32 + 16, row * 32 + 16, 0, col, row, 0, 0, 0,
                             0, 0, 0, 0, 0);
    EXPECT_NE(wall, nullptr);
    Step();
    return *wall;
  }
  static int LiveEffects() {
    int n = 0;
    for (const Effect& effect : EffectTable) n += effect.state != EFFECT_FREE ? 1 : 0;
    return n;
  }
  // The main gun's flashes and shots in flight.
  static int MainGunRecords() {
    int n = 0;
    for (Enemy* e : LiveEnemies(kAllyType)) n += UnitVariant(*e) > 6 ? 1 : 0;
    return n;
  }
  static Enemy* Carrier() {
    for (Enemy* e : LiveEnemies(kAllyType)) {
      if (UnitVariant(*e) == 6) return e;
    }
    return nullptr;
  }
};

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

TEST_F(Stage38Test, DirectorSendsItsSixteenUnitsAtFrame65WithTheirWholeLifetimes) {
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

TEST_F(Stage38Test, DirectorRestartsItsRoundEveryThousandFrames) {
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

TEST_F(Stage38Test, UnitsAreShotDownWhenTheirTimeIsUpAndAUnitWithoutOneLivesOn) {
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

TEST_F(Stage38Test, EnemyUnitsFireOnlyBefore364AndSpeedUpToward4Point8) {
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

TEST_F(Stage38Test, LeadBatterySetsSixMoreAndEachFiresItsWindowEvery160Frames) {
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

// ---- the carrier, its main gun and its bomb ---------------------------------------------------

TEST_F(Stage38Test, CarrierWaitsLeftOfTheViewUntilCalledThenFliesBombsAndClimbsAway) {
  test_support::SoundSpy spy;
  CameraX = -3968;  // the view's left edge at x 3968 (the arena)
  PlaceBattleObject(0, 0, 4);
  Step();
  Enemy* carrier = Carrier();
  ASSERT_NE(carrier, nullptr);
  ExpectPartTree(*carrier, {{false, 0, 24, -120, -13, -1},
                            {false, 2, 25, 0, 0, -1},
                            {false, 1, 24, 0, 0, 2, true}});
  Step(200);
  EXPECT_DOUBLE_EQ(carrier->x, 3968 - 224);
  EXPECT_DOUBLE_EQ(carrier->y, 600);
  EXPECT_LE(carrier->frameCount, 1);
  EXPECT_EQ(MainGunRecords(), 0) << "no flash while it waits";

  spy.Took(SE_STAGE_0);
  StageEventFlags[0] = kStage38CarrierCalled;
  Step();
  EXPECT_TRUE(spy.Took(SE_STAGE_0)) << "its engines as it sets off";
  EXPECT_DOUBLE_EQ(carrier->x, 3968 - 224 + 8);

  // Cruise at 8, its main gun firing, until past x 4100.
  int mostMainGun = 0;
  int frames = 0;
  while (carrier->subState == STAGE38_CARRIER_CRUISE && frames < 100) {
    Step();
    ++frames;
    mostMainGun = std::max(mostMainGun, MainGunRecords());
  }
  EXPECT_EQ(frames, 45) << "from x 3752 until it stands past 4100, at 8 a frame";
  EXPECT_GT(carrier->x, kStage38CarrierHaltX);
  EXPECT_GE(mostMainGun, 2) << "flashes and their shots";
  // The shots fly at 28 px a frame and mark how far they have reached.
  EXPECT_GT(StageScratch[kStage38MainGunReach], carrier->x);

  // 80 frames of braking, then the sink at up to 0.2 px a frame.
  frames = 0;
  while (carrier->subState == STAGE38_CARRIER_BRAKE && frames < 200) {
    Step();
    ++frames;
  }
  // 80 steps of 0.1; the steps' rounding may leave a hair for one more.
  EXPECT_NEAR(frames, 80, 1);
  EnemyPart* bomb = GetBackPart(*carrier, 2);
  ASSERT_NE(bomb, nullptr);
  Step(49);
  EXPECT_EQ(bomb->trigger, STAGE38_BOMB_CARRIED);
  Step();  // the sink's 50th frame
  EXPECT_EQ(bomb->trigger, STAGE38_BOMB_FALLING);
  const double releaseX = bomb->x;
  const double releaseY = bomb->y;
  // 40 frames of fall at 1.6 px a frame, then the bomb brakes and turns.
  Step(40);
  EXPECT_EQ(bomb->trigger, STAGE38_BOMB_BRAKING);
  EXPECT_NEAR(bomb->y - releaseY, 40 * 1.6, 1e-9);
  EXPECT_DOUBLE_EQ(bomb->x, releaseX);
  int braking = 0;
  while (bomb->trigger == STAGE38_BOMB_BRAKING && braking < 40) {
    Step();
    ++braking;
  }
  EXPECT_EQ(braking, 16);
  // The rocket takes it right, up to 9.6 px a frame, into the wall.
  int rocketFrames = 0;
  while (CountEnemies(kBigExplosionType) == 0 && rocketFrames < 200) {
    Step();
    ++rocketFrames;
  }
  EXPECT_GE(bomb->x, kStage38BombBurstX);
  EXPECT_DOUBLE_EQ(BombSpeed(*bomb), 9.6);
  for (int i = 2; i <= 4; ++i) {
    Step();
    EXPECT_EQ(CountEnemies(kBigExplosionType), i) << "an explosion on each of four frames";
  }
  Step(7);
  EXPECT_EQ(bomb->state, PART_ACTIVE);
  Step();  // the twelfth frame from the first explosion
  EXPECT_EQ(bomb->state, PART_FREE);
  EXPECT_EQ(CountEnemies(kBigExplosionType), 4);

  // 200 frames of sinking in all; then it climbs away along 900.
  while (carrier->subState == STAGE38_CARRIER_SINK && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(CarrierPhaseFrames(*carrier), 201);
  EXPECT_DOUBLE_EQ(carrier->spawnAngle, 900);
  EXPECT_TRUE(spy.Took(SE_STAGE_0));
}

TEST_F(Stage38Test, BigExplosionBreaksTheWallAtItsThirdPictureAndTouchesNothing) {
  StageEventFlags[0] = kStage38CarrierCalled;
  Enemy& blast = SetUpObject(Code(3, kBigExplosionType), 300, 200);
  EXPECT_EQ(blast.contactMode, 0);
  EXPECT_EQ(blast.frame, 1);
  int frames = 1;
  while (StageEventFlags[0] < kStage38WallBreaking && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 13) << "picture 3 on its counter 12";
  while (blast.state != ENEMY_FREE && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 67) << "gone after picture 11";
}

// ---- the wall ---------------------------------------------------------------------------------

TEST_F(Stage38Test, WallHoldsItsClockBeforeTheArenaThenSendsRobotsAndCallsTheCarrierAt1501) {
  CameraX = -4300;
  Enemy& wall = PlaceWall(10, 4);
  EXPECT_EQ(CameraBoundRight, kStage38ArenaRight);
  EXPECT_EQ(CameraTargetRight, kStage38ArenaRight);
  EXPECT_DOUBLE_EQ(wall.x, 10 * 32 + 16 + 112);
  EXPECT_DOUBLE_EQ(wall.y, 4 * 32 + 16 + 160);
  EXPECT_EQ(wall.contactMode, 0);
  ExpectPartTree(wall, {{false, 0, 26, 0, -96, -1}, {false, 1, 26, 0, -32, -1},
                        {false, 2, 26, 0, 32, -1}});
  const std::vector<int32_t> weapons = {GetBackPart(wall, 0)->frame, GetBackPart(wall, 1)->frame,
                                        GetBackPart(wall, 2)->frame};
  EXPECT_EQ(weapons, (std::vector<int32_t>{0, 1, 0}));
  Step(50);
  EXPECT_LE(wall.frameCount, 1);
  EXPECT_EQ(CountEnemies(kTrooperType), 0);

  CurrentScene = 3;
  std::vector<int> robots;
  int calledAt = -1;
  for (int i = 0; i < 1600 && calledAt < 0; ++i) {
    const int before = CountEnemies(kTrooperType);
    Step();
    if (CountEnemies(kTrooperType) > before) robots.push_back(wall.frameCount - 1);
    if (StageEventFlags[0] == kStage38CarrierCalled) calledAt = wall.frameCount - 1;
  }
  EXPECT_EQ(robots, (std::vector<int>{320, 820, 1320, 1380, 1410, 1440, 1460, 1490}));
  EXPECT_EQ(calledAt, 1501);
  EXPECT_EQ(wall.spawnScene, 3) << "it belongs to the arena's scene";
}

TEST_F(Stage38Test, ArenaShutsAt4192OrEasesInFromWhereTheViewStands) {
  struct Case {
    double viewLeft;
    int32_t wantBound;
  };
  for (const Case c : {Case{4200.5, 4192}, Case{4192, 4192}, Case{4010.7, 4010}}) {
    SCOPED_TRACE(c.viewLeft);
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    CameraBoundLeft = CameraTargetLeft = 0;
    CurrentScene = 1;
    CameraX = -c.viewLeft;
    PlaceWall(10, 4);
    CurrentScene = 3;
    Step();
    EXPECT_EQ(CameraTargetLeft, kStage38ArenaLeft);
    EXPECT_EQ(CameraBoundLeft, c.wantBound);
  }
}

TEST_F(Stage38Test, BrokenWallFreesItsCannonsCutsThePassageAndLetsTheViewOn) {
  CameraX = -4300;
  Enemy& wall = PlaceWall(10, 4);
  for (int c = 10; c < 13; ++c) {
    for (int r = 5; r < 8; ++r) SetTile(c, r, 1);
  }
  std::vector<EnemyPart*> cannons;
  for (int i = 0; i < 3; ++i) cannons.push_back(GetBackPart(wall, i));
  // Before the arena the cannons stay in the wall.
  StageEventFlags[0] = kStage38WallBreaking;
  CurrentScene = 3;
  Step();
  EXPECT_EQ(wall.state, ENEMY_DESTROYED);
  int frames = 0;
  while (wall.state == ENEMY_DESTROYED && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, kStage38BreakFrames);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
  EXPECT_EQ(wall.partCountA, 0);
  for (EnemyPart* cannon : cannons) {
    EXPECT_EQ(cannon->state, PART_FREE) << "no cannon left in the pool without its wall";
  }
  Step();  // the passage
  EXPECT_EQ(wall.frame, 1);
  for (int r = 5; r < 8; ++r) {
    for (int c = 10; c < 13; ++c) {
      SCOPED_TRACE(testing::Message() << c << ", " << r);
      EXPECT_EQ(GetTile(c, r), c == 12 && r == 7 ? 1 : 0);
    }
  }
  // The right bound slides on by 24 px a frame up to 7520.
  Step();
  EXPECT_EQ(CameraBoundRight, kStage38ArenaRight + 24);
  EXPECT_EQ(CameraTargetRight, CameraBoundRight);
  Step(200);
  EXPECT_EQ(CameraBoundRight, kStage38WayOnRight);
}

// ---- the cannons ------------------------------------------------------------------------------

TEST_F(Stage38Test, NewCannonsSlideOutAsTheArenaShutsAndAreShootableFrom96PxOut) {
  CameraX = -4300;
  Enemy& wall = PlaceWall(10, 4);
  EnemyPart* cannon = GetBackPart(wall, 0);
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->hp, kStage38CannonHp);
  EXPECT_EQ(cannon->brightness, 255);
  Step(30);
  EXPECT_DOUBLE_EQ(cannon->attachX, 0) << "nothing before the arena";
  CurrentScene = 3;
  int frames = 0;
  while (CannonDeployed(*cannon) == 0 && frames < 200) {
    Step();
    ++frames;
    if (cannon->attachX > -96) {
      EXPECT_EQ(cannon->shotTestMode, 0);
    } else {
      EXPECT_EQ(cannon->shotTestMode, 2);
    }
  }
  EXPECT_EQ(frames, 68);
  EXPECT_DOUBLE_EQ(cannon->attachX, kStage38CannonOutX);
}

// The twin gun's rounds on the cannon's own clock: a round starts where the
// clock modulo the difficulty's period meets its offset, and fires six
// volleys of two. Figures: INSANE 160/100, NORMAL (the fourth AREA's table,
// 1495 per mille) 239/149.
TEST_F(Stage38Test, TwinGunFiresSixVolleysOfTwoOnItsDifficultysClock) {
  struct Case {
    int16_t difficulty;
    int firstRound;
  };
  for (const Case c : {Case{3, 100}, Case{1, 149}}) {
    SCOPED_TRACE(c.difficulty);
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    for (EnemyPart& p : EnemyPartPool.records) p.state = PART_FREE;
    for (EnemyBullet& b : EnemyBulletPool.records) b.state = BULLET_FREE;
    CurrentDifficulty = c.difficulty;
    CameraX = -4300;
    CurrentScene = 3;
    PlayerX = 4400;
    PlayerY = 380;
    Enemy& wall = PlaceWall(145, 4);
    EnemyPart* cannon = GetBackPart(wall, 0);
    ASSERT_NE(cannon, nullptr);
    for (int i = 0; i < 100 && CannonDeployed(*cannon) == 0; ++i) Step();
    ASSERT_EQ(CannonDeployed(*cannon), 1);
    // Only the top cannon fires: the others are taken out of the wall.
    GetBackPart(wall, 1)->state = PART_FREE;
    GetBackPart(wall, 2)->state = PART_FREE;
    std::vector<int> volleys;
    for (int i = 0; i < c.firstRound + 100; ++i) {
      const int before = CountBullets(BULLET_PLAIN);
      const int clock = cannon->frameCount;
      Step();
      const int fired = CountBullets(BULLET_PLAIN) - before;
      if (fired > 0) {
        EXPECT_EQ(fired, 2);
        volleys.push_back(clock);
      }
    }
    // The round's trigger starts at 1 on its first frame and is 2 after
    // it: volleys at triggers 35, 40, ..., 60.
    std::vector<int> want;
    for (int t = 35; t <= 60; t += 5) want.push_back(c.firstRound + t - 2);
    EXPECT_EQ(volleys, want);
  }
}

struct CannonEndCase {
  const char* name;
  bool wallStands;
  bool deployed;
  int16_t wantState;
  bool wantBlast;
};

TEST_F(Stage38Test, ADestroyedCannonAsksAfterItsWallFirst) {
  const CannonEndCase kCases[] = {
      {"shot while the wall stands: rebuilt", true, true, PART_ACTIVE, true},
      {"wall gone, cannon out: blows up", false, true, PART_FREE, true},
      {"wall gone, cannon inside: stays", false, false, PART_DESTROYED, false},
  };
  for (const CannonEndCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    for (EnemyPart& p : EnemyPartPool.records) p.state = PART_FREE;
    for (Effect& effect : EffectTable) effect = Effect{};
    CameraX = -4300;
    CurrentScene = 1;
    Enemy& wall = PlaceWall(10, 4);
    EnemyPart* cannon = GetBackPart(wall, 1);
    ASSERT_NE(cannon, nullptr);
    CannonDeployed(*cannon) = c.deployed ? 1 : 0;
    cannon->attachX = c.deployed ? kStage38CannonOutX : 0;
    CannonRestFrames(*cannon) = 0;
    cannon->state = PART_DESTROYED;
    if (!c.wallStands) wall.state = kWallOpening;
    const int effectsBefore = LiveEffects();
    Step();
    EXPECT_EQ(cannon->state, c.wantState);
    EXPECT_EQ(LiveEffects() > effectsBefore, c.wantBlast);
    if (c.wallStands) {
      EXPECT_EQ(cannon->frame, STAGE38_BEAM_CANNON) << "the next weapon";
      EXPECT_EQ(cannon->hp, kStage38CannonHp);
      EXPECT_DOUBLE_EQ(cannon->attachX, 0);
      EXPECT_EQ(CannonDeployed(*cannon), 0);
    }
  }
}

TEST_F(Stage38Test, RebuiltCannonRests400FramesBeforeSlidingOut) {
  CameraX = -4300;
  CurrentScene = 3;
  Enemy& wall = PlaceWall(10, 4);
  EnemyPart* cannon = GetBackPart(wall, 2);
  cannon->state = PART_DESTROYED;
  Step();
  EXPECT_EQ(cannon->frame, STAGE38_SWEEP_GUN);
  Step(399);
  EXPECT_DOUBLE_EQ(cannon->attachX, 0);
  Step();
  EXPECT_DOUBLE_EQ(cannon->attachX, -2);
}

// ---- the trooper robots ------------------------------------------------------------------------

TEST_F(Stage38Test, TrooperRobotStandsOnItsLegsWithItsGrenadeGun) {
  Enemy& robot = SetUpObject(Code(1, kTrooperType), 300, 300);
  EXPECT_EQ(robot.hp, kStage38TrooperHp);
  EXPECT_EQ(robot.scoreValue, kStage38TrooperScore);
  stage_harness::ExpectHitCircles(robot, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}});
  EXPECT_EQ(robot.boxHalfWidth, 2);
  EXPECT_EQ(robot.boxUp, 16);
  EXPECT_EQ(robot.boxDown, 40);
  EXPECT_EQ(robot.contactHalfWidth, 8);
  ExpectPartTree(robot, {{false, 0, 0, 0, 8, -1}, {true, 0, 0, 0, 8, -1}, {true, 1, 13, 3, -24, -1}});
}

TEST_F(Stage38Test, TrooperRobotsDestroyThemselvesBehindTheMainGunOrAsTheWallBreaks) {
  struct Case {
    const char* name;
    double reach;
    int16_t flag;
    bool destroyed;
  };
  for (const Case c : {Case{"ahead of the shots", 250, -1, false},
                       Case{"passed by a shot", 350, -1, true},
                       Case{"the wall breaking", 0, 2, true}}) {
    SCOPED_TRACE(c.name);
    test_support::SoundSpy spy;
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    StageScratch[kStage38MainGunReach] = 0;
    StageEventFlags[0] = -1;
    Enemy& robot = SetUpObject(Code(1, kTrooperType), 300, 400);
    StageScratch[kStage38MainGunReach] = c.reach;
    StageEventFlags[0] = c.flag;
    Step(2);
    EXPECT_EQ(robot.state == ENEMY_FREE, c.destroyed);
    EXPECT_EQ(spy.Took(SE_ENEMY_DEATH1), c.destroyed);
  }
}

}  // namespace
