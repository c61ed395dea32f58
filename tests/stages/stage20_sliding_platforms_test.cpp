// Stage 20: the platforms sliding their way at the difficulty's speed and
// going past either end of their stretch, the mech carried on them, the
// generator's clock and the way it hands on, the sensors turned and swept by
// their map parameter, destroying one raising the alarm (which pulls every
// sensor back out of reach and puts out the lasers until the mech has gone
// far enough), and the parked train car on its eight wheels.
#include "stages/stage20_sliding_platforms.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "enemies/enemy_bullets.h"
#include "enemies/standard/area2_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "world/map_fixture.h"

namespace {

using stage_harness::Code;

// Figures of the stage as the game gives them.
constexpr double kLeftEnd = 3088;
constexpr double kRightEnd = 5008;
constexpr double kSlow = 1.6;  // EASY and NORMAL
constexpr double kFast = 2.4;  // HARD and INSANE

// The map: 180 columns (5760 px) by 22 rows, a floor in row 16 (top y 512).
constexpr int kSlidingMapCols = 180;
constexpr int kSlidingMapRows = 22;
using map_test::kFloorTop;

class Stage20Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(20);
    map_test::UseEmptyMap(kSlidingMapCols, kSlidingMapRows);
    for (int col = 0; col < kSlidingMapCols; ++col) SetTile(static_cast<int16_t>(col), map_test::kFloorRow, 1);
    CameraBoundRight = CameraTargetRight = StageBoundRight = kSlidingMapCols * 32;
    CameraBoundBottom = StageBoundBottom = kSlidingMapRows * 32;
    CameraBoundTop = 0;
    AlarmFlag = 0;
    AlarmTick = 0;
    StageClearFlag = 0;
  }

  static Enemy& SpawnPlatform(int16_t heading, double x, double y = 300) {
    return SetUpObject(Code(3, 24), x, y, heading);
  }

  // Whole frames with the enemy bullets too: the sensors' beams, and the
  // alarm's books kept at the start of the bullet pass.
  static void StepWithBullets(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  static int LiveBeams() {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      n += b.state == BULLET_FLYING && b.kind == 13 ? 1 : 0;
    }
    return n;
  }
};

// ---- platforms ----------------------------------------------------------------------

TEST_F(Stage20Test, PlatformsSlideTheirWayAtTheDifficultysSpeedUntilPastTheStretch) {
  struct Case {
    int16_t difficulty;
    int16_t heading;  // spawn parameter: 0 left, else right
    double startX;
    double step;      // signed, per frame
    int freedOnStep;  // the step that takes it past its end
  };
  const Case cases[] = {
      {0, 1, 4900, kSlow, 68},   // (5008 - 4900) / 1.6 = 67.5
      {1, 7, 4900, kSlow, 68},   // any parameter but 0 slides right
      {2, 1, 4901, kFast, 45},   // 107 / 2.4 = 44.6
      {3, 3, 4901, kFast, 45},
      {0, 0, 3201, -kSlow, 71},  // (3201 - 3088) / 1.6 = 70.6
      {1, 0, 3201, -kSlow, 71},
      {2, 0, 3201, -kFast, 48},  // 113 / 2.4 = 47.1
      {3, 0, 3201, -kFast, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", heading " << c.heading
                                    << " from " << c.startX);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& platform = SpawnPlatform(c.heading, c.startX);
    EXPECT_EQ(platform.solidKind, kSolidKindBlock);
    EXPECT_EQ(platform.boxHalfWidth, 48);
    EXPECT_EQ(platform.boxUp, 16);
    EXPECT_EQ(platform.boxDown, 12);
    EXPECT_EQ(platform.frame, 0);
    EXPECT_DOUBLE_EQ(platform.x, c.startX) << "the set-up frame does not move it";
    double x = c.startX;
    for (int step = 1; step < c.freedOnStep; ++step) {
      Step();
      ASSERT_EQ(platform.state, ENEMY_ACTIVE) << "step " << step;
      EXPECT_DOUBLE_EQ(platform.lastSeenX, x);
      x += c.step;
      EXPECT_DOUBLE_EQ(platform.x, x);
      EXPECT_DOUBLE_EQ(platform.vx, c.step);
      EXPECT_DOUBLE_EQ(platform.y, 300);
    }
    EXPECT_GE(platform.x, kLeftEnd);
    EXPECT_LE(platform.x, kRightEnd);
    Step();
    EXPECT_EQ(platform.state, ENEMY_FREE);
  }
}

// Its first step decides: one spawned beyond the end it slides toward, or
// off the end it slides away from, is gone at once; one at an end stays
// while it slides inward, and one that slides onto an end stays too.
TEST_F(Stage20Test, APlatformOutsideTheStretchGoesOnItsFirstStep) {
  struct Case {
    int16_t heading;
    double x;
    bool stays;
  };
  const Case cases[] = {
      {1, 3000, false},     {0, 5100, false},     {1, kRightEnd, false},
      {0, kLeftEnd, false}, {1, kLeftEnd, true},  {0, kRightEnd, true},
      {1, 1000, false},     {0, 5500, false},
      // Onto an end exactly (1.6 a frame on NORMAL): still within.
      {1, kRightEnd - 1.6, true}, {0, kLeftEnd + 1.6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << " at " << c.x);
    SetUp();
    Enemy& platform = SpawnPlatform(c.heading, c.x);
    ASSERT_EQ(platform.state, ENEMY_ACTIVE) << "the set-up frees nothing";
    Step();
    EXPECT_EQ(platform.state, c.stays ? ENEMY_ACTIVE : ENEMY_FREE);
  }
}

TEST_F(Stage20Test, APlatformCarriesTheMechItsWay) {
  struct Case {
    int16_t difficulty;
    int16_t heading;
    double perFrame;
  };
  for (const Case c : {Case{1, 1, kSlow}, Case{1, 0, -kSlow}, Case{2, 0, -kFast}}) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", heading " << c.heading);
    SetUp();
    CurrentDifficulty = c.difficulty;
    // High over the floor, its deck's top at y 400.
    Enemy& platform = SpawnPlatform(c.heading, 4000, 416);
    mech_on_stage::PlaceMech(4000, 400 - 32);
    for (int i = 0; i < 5; ++i) mech_on_stage::WorldFrame();
    ASSERT_EQ(PlayerAirState, 0);
    ASSERT_EQ(RiddenEnemy, platform.slot);
    const double fromMech = PlayerX;
    const double fromPlatform = platform.x;
    for (int i = 0; i < 40; ++i) mech_on_stage::WorldFrame();
    EXPECT_NEAR(platform.x - fromPlatform, 40 * c.perFrame, 1e-9);
    EXPECT_NEAR(PlayerX - fromMech, 40 * c.perFrame, 1e-9);
    EXPECT_DOUBLE_EQ(PlayerY, 400 - 32);
    EXPECT_EQ(RiddenEnemy, platform.slot);
  }
}

// ---- the generator ---------------------------------------------------------------

TEST_F(Stage20Test, TheGeneratorSendsAPlatformItsWayEveryIntervalAndNeverEnds) {
  struct Case {
    int16_t difficulty;
    int16_t param;
    int32_t interval;
    double perFrame;
  };
  const Case cases[] = {
      {0, 1, 120, kSlow}, {1, 0, 120, -kSlow}, {2, 2, 80, kFast}, {3, 0, 80, -kFast}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", parameter " << c.param);
    SetUp();
    CurrentDifficulty = c.difficulty;
    const int16_t mustKillBefore = MustKillCount;
    Enemy* generator = Spawn(Code(1, 25), 4000, 528, c.param);
    ASSERT_NE(generator, nullptr);
    Step();
    EXPECT_EQ(generator->frame, -1) << "nothing to see";
    // The generator's frame counts at which a new platform appeared.
    std::vector<int32_t> releases;
    for (int frame = 0; frame < 3 * c.interval + 10; ++frame) {
      const int32_t count = generator->frameCount;
      Step();
      for (Enemy& e : EnemyPool.records) {
        if (e.state != ENEMY_ACTIVE || e.type != 24 || e.frameCount != 1) continue;
        releases.push_back(count);
        EXPECT_GE(e.slot, 388) << "a platform of the foreground band";
        EXPECT_EQ(e.mustKill, 0);
        EXPECT_EQ(Stage20PlatformHeading(e), c.param);
        EXPECT_DOUBLE_EQ(e.y, 528);
        // Released at the generator; its first frame is its set-up.
        EXPECT_DOUBLE_EQ(e.x, 4000);
      }
    }
    EXPECT_EQ(releases, (std::vector<int32_t>{c.interval, 2 * c.interval, 3 * c.interval}));
    EXPECT_EQ(MustKillCount, mustKillBefore) << "the generator holds no gate";
    Step(10 * c.interval);
    EXPECT_EQ(generator->state, ENEMY_ACTIVE);
    EXPECT_GT(CountEnemies(24), 0);
  }
}

// ---- the sensors ----------------------------------------------------------------------

// Parameters 0-15 turn the sensor a quarter turn a step; the laser sweeps a
// quarter turn from the sensor's angle, clockwise for parameters 0-3 and
// 8-11 and back the other way for 4-7 and 12-15, on the near side of the
// angle up to 7 and on the far side from 8 on. A larger parameter keeps the
// angle the sensor was spawned with.
TEST_F(Stage20Test, ASensorsParameterTurnsItAndSetsItsLasersSweep) {
  struct Case {
    int16_t param;
    int32_t spawnAngle;
    int16_t angle;
    double arcStart, arcEnd;  // the laser sweeps from start to end clockwise
    double laserAngle;        // where the laser starts
    double sweepStep;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 256, 0, 4},           {1, 0, 256, 256, 512, 256, 4},
      {3, 0, 768, 768, 0, 768, 4},       {6, 0, 512, 512, 768, 768, -4},
      {7, 0, 768, 768, 0, 0, -4},        {9, 0, 256, 0, 256, 256, 4},
      {11, 0, 768, 512, 768, 768, 4},    {14, 0, 512, 256, 512, 256, -4},
      {15, 0, 768, 512, 768, 512, -4},   {17, 128, 128, 896, 128, 896, -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param);
    SetUp();
    Enemy* sensor = SpawnEnemy(Code(1, 26), 800, 300, c.spawnAngle, 0, 0, 0, 0, 0, c.param, 0, 0,
                               0, 0);
    ASSERT_NE(sensor, nullptr);
    Step();
    ASSERT_EQ(sensor->state, ENEMY_ACTIVE);
    EXPECT_EQ(sensor->bodyAngle, c.angle);
    EXPECT_EQ(sensor->subState, c.param);
    EXPECT_EQ(sensor->hp, 4);
    EXPECT_EQ(sensor->scoreValue, 0);
    EXPECT_EQ(sensor->hitRadius[0], 8);
    EXPECT_EQ(sensor->hitOffsetX[0], 0);
    EXPECT_EQ(sensor->hitOffsetY[0], 0);
    EXPECT_EQ(sensor->viewMargin, 16);
    EXPECT_EQ(sensor->contactMode, 3);
    EXPECT_EQ(sensor->frame, 0);
    // Out 8 px back from where the map put it, hidden 40 px back.
    const double cx = CosTable[c.angle], sy = SinTable[c.angle];
    EXPECT_NEAR(sensor->point0X, 800 - 8 * cx, 1e-9);
    EXPECT_NEAR(sensor->point0Y, 300 - 8 * sy, 1e-9);
    EXPECT_NEAR(sensor->point1X, 800 - 40 * cx, 1e-9);
    EXPECT_NEAR(sensor->point1Y, 300 - 40 * sy, 1e-9);
    EnemyPart* laser = GetFrontPart(*sensor, 0);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->type, 17);
    EXPECT_EQ(laser->state, PART_ACTIVE);
    EXPECT_EQ(SweepLaserParam(*laser), c.param);
    EXPECT_NEAR(SweepArcStart(*laser), c.arcStart, 1e-9);
    EXPECT_NEAR(SweepArcEnd(*laser), c.arcEnd, 1e-9);
    EXPECT_NEAR(laser->drawAngle, c.laserAngle, 1e-9);
    EXPECT_DOUBLE_EQ(SweepStep(*laser), c.sweepStep);
    // It comes out at 1 px a frame on each axis and rests there.
    Step(40);
    EXPECT_NEAR(sensor->x, sensor->point0X, 1e-9);
    EXPECT_NEAR(sensor->y, sensor->point0Y, 1e-9);
  }
}

// One sensor shot: the alarm rises; the other sensor's beam goes out and it
// draws back into its mount, 32 px more at 1 px a frame, where shots no
// longer touch it. Once the mech is more than 960 px from where the alarm
// rose, the alarm is over: the sensor comes out and its beam is back 16
// frames later.
TEST_F(Stage20Test, ASensorDestroyedRaisesTheAlarmThatPullsTheOthersBack) {
  PlayerX = 400;
  PlayerY = 100;
  // Two sensors on the floor looking up.
  Enemy* shot = Spawn(Code(1, 26), 300, kFloorTop - 16, 3);
  Enemy* other = Spawn(Code(1, 26), 600, kFloorTop - 16, 3);
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(other, nullptr);
  StepWithBullets(20);
  EXPECT_EQ(LiveBeams(), 2) << "each laser has its beam from its 16th frame";
  const double outY = other->y;
  EXPECT_DOUBLE_EQ(outY, kFloorTop - 8);

  PlaceShot(0, shot->x, shot->y, 4);
  StepWithBullets();
  ASSERT_EQ(shot->state, ENEMY_DESTROYED);
  EXPECT_EQ(AlarmFlag, 0);
  // The next frame it goes and raises the alarm; the other sensor, later in
  // the pool, already draws back 1 px, and the beams go out.
  ASSERT_GT(other->slot, shot->slot);
  StepWithBullets();
  EXPECT_EQ(shot->state, ENEMY_FREE);
  EXPECT_EQ(AlarmFlag, 1);
  EXPECT_EQ(Score, 0) << "sensors score nothing";
  EXPECT_EQ(LiveBeams(), 0) << "the alarm puts every beam out";
  EXPECT_DOUBLE_EQ(other->y, outY + 1);
  for (int frame = 2; frame <= 32; ++frame) {
    StepWithBullets();
    ASSERT_DOUBLE_EQ(other->y, outY + frame) << "frame " << frame;
    ASSERT_EQ(other->contactMode, frame < 32 ? 3 : 0) << "frame " << frame;
  }
  EXPECT_DOUBLE_EQ(other->y, other->point1Y);
  PlaceShot(0, other->x, other->y, 4);
  StepWithBullets();
  EXPECT_EQ(other->hp, 4) << "drawn back, it takes no shots";
  ResetShot(0);
  StepWithBullets(100);
  EXPECT_EQ(AlarmFlag, 1) << "the alarm holds while the mech stays near";
  EXPECT_EQ(LiveBeams(), 0);

  // The alarm ends at the books of the frame the mech is too far; from the
  // next frame the sensor comes out, and its laser makes the beam again on
  // the 16th.
  PlayerX += 961;
  StepWithBullets();
  EXPECT_EQ(AlarmFlag, 0);
  EXPECT_EQ(other->contactMode, 0);
  StepWithBullets(15);
  EXPECT_EQ(other->contactMode, 3);
  EXPECT_DOUBLE_EQ(other->y, other->point1Y - 15);
  EXPECT_EQ(LiveBeams(), 0);
  StepWithBullets();
  EXPECT_EQ(LiveBeams(), 1);
  StepWithBullets(16);
  EXPECT_DOUBLE_EQ(other->y, outY);
}

TEST_F(Stage20Test, ASensorDestroyedAfterTheStageClearRaisesNoAlarm) {
  for (const uint8_t cleared : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(testing::Message() << "cleared " << int{cleared});
    SetUp();
    Enemy* sensor = Spawn(Code(1, 26), 300, kFloorTop - 16, 3);
    ASSERT_NE(sensor, nullptr);
    Step();
    StageClearFlag = cleared;
    sensor->state = ENEMY_DESTROYED;
    Step();
    EXPECT_EQ(sensor->state, ENEMY_FREE);
    EXPECT_EQ(AlarmFlag, cleared ? 0 : 1);
    StageClearFlag = 0;
  }
}

// ---- the train car ---------------------------------------------------------------------

TEST_F(Stage20Test, TheTrainCarStandsOnEightWheelsAsScenery) {
  // In the cell above the floor, set 16 px higher.
  Enemy* car = Spawn(Code(1, 27), 1600, kFloorTop - 16);
  ASSERT_NE(car, nullptr);
  Step();
  ASSERT_EQ(car->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(car->y, kFloorTop - 32);
  EXPECT_EQ(car->boxHalfWidth, 192);
  EXPECT_EQ(car->boxUp, 81);
  EXPECT_EQ(car->boxDown, 40);
  EXPECT_EQ(car->solidKind, kSolidKindCrushable);
  EXPECT_EQ(car->contactMode, 3);
  EXPECT_EQ(car->viewMargin, 256);
  EXPECT_EQ(car->scoreValue, 0);
  // The wheels stand where they were put, turned to their start angles: the
  // car never moves, so they never roll.
  struct Wheel {
    double attachX;
    int16_t startAngle;
  };
  const Wheel wheels[8] = {{-176, 0}, {-123, 128}, {-69, 192}, {-16, 368},
                           {16, 0},   {69, 128},   {123, 192}, {176, 368}};
  Step(120);
  EXPECT_EQ(car->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(car->x, 1600);
  EXPECT_DOUBLE_EQ(car->y, kFloorTop - 32);
  EXPECT_DOUBLE_EQ(car->vx, 0);
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(testing::Message() << "wheel " << slot);
    const EnemyPart* wheel = GetBackPart(*car, slot);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->type, 24);
    EXPECT_EQ(wheel->state, PART_ACTIVE);
    EXPECT_DOUBLE_EQ(wheel->x, 1600 + wheels[slot].attachX);
    EXPECT_DOUBLE_EQ(wheel->y, kFloorTop - 32 + 22);
    EXPECT_EQ(wheel->phase, wheels[slot].startAngle);
    EXPECT_DOUBLE_EQ(wheel->drawAngle, wheels[slot].startAngle);
  }
  EXPECT_EQ(GetBackPart(*car, 8), nullptr);
}

// Scenery, not a block: the mech standing inside its body is neither pushed
// nor hurt, and stands on the floor, not on the car.
TEST_F(Stage20Test, TheMechWalksThroughTheParkedCar) {
  Enemy* car = Spawn(Code(1, 27), 1600, kFloorTop - 16);
  ASSERT_NE(car, nullptr);
  Step();
  mech_on_stage::PlaceMech(1600 - 100, kFloorTop - 32);
  for (int i = 0; i < 30; ++i) mech_on_stage::WorldFrame();
  EXPECT_DOUBLE_EQ(PlayerX, 1600 - 100);
  EXPECT_DOUBLE_EQ(PlayerY, kFloorTop - 32);
  EXPECT_EQ(RiddenEnemy, -1);
  EXPECT_EQ(PlayerHp, 200);
}

TEST_F(Stage20Test, AFullPartPoolFreesASensorOrTheCarAtItsSetUp) {
  struct Case {
    int type;
    int freeParts;  // left in the pool: fewer than it needs
  };
  for (const Case c : {Case{26, 0}, Case{27, 7}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    SetUp();
    for (int i = c.freeParts; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_ACTIVE;
    Enemy* e = Spawn(Code(1, c.type), 800, kFloorTop - 16);
    ASSERT_NE(e, nullptr);
    Step();
    EXPECT_EQ(e->state, ENEMY_FREE);
    EXPECT_EQ(AlarmFlag, 0);
    for (int i = c.freeParts; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_FREE;
  }
}

}  // namespace
