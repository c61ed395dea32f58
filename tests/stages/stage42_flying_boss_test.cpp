// Stage 42's flying form, core drone, bits and final flash: the flying
// form's part tree, its script from the sink out of the wreck through the
// walk of the mech, the climb that opens the gate, the four crashes, the
// fights and the docking, its fall and what it leaves on each difficulty;
// the drone's parts, chase and death that clears the stage; the bits' dash
// and fire by difficulty (the stage counting one step harder) and their end
// with the drone; the final flash's count; and the fixed slot the flying
// form takes, freed properly of its occupant.
//
// The frame parts (legs, arms, body, launchers, core, lasers, shoulder) are
// left without behaviour here: the tests stand in for what the flying form
// reads of them (the core's hit points, the lasers' triggers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/difficulty.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_parts.h"
#include "stage_harness.h"
#include "stages/stage42_flying_boss.h"
#include "stages/stage42_weapon_parts.h"
#include "support/sound_spy.h"
#include "world/enemy_hits.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

constexpr int32_t kFlyingBossCode = 89;  // band 1, type 25
constexpr int16_t kFlyingFixedSlot = -45;
constexpr int kFlyingSlot = 188 + 45;
constexpr int32_t kCoreHp = 31000;

class Stage42FlyingBossTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    // The frame parts stay as they are built: the tests play their part.
    for (int32_t type = kStage42LegPartType; type <= kStage42ShoulderPartType; ++type) {
      RouteStagePart(kStage42, type, nullptr);
    }
    CameraBoundLeft = 0;
    CameraBoundRight = 1280;
    CameraBoundTop = 0;
    CameraBoundBottom = 400;
    MusicSlotVolume[1] = kMusicSlotFullVolume;
    RequestedSlot = -1;
    BossGaugeValue = 0;
    BossGaugeVisible = 0;
    PutMechCircleAt(400, 200);
  }

 public:
  // The flying form as the walker's wreck releases it, after its set-up; the
  // core stands in with its hit points.
  static Enemy& ReleaseFlyingForm(double x = 640, double y = 300) {
    Enemy* boss = SpawnEnemyBasic(kFlyingBossCode, x, y, 0, 0, 0, 0, kFlyingFixedSlot, 0, 0, 0, 0);
    EXPECT_NE(boss, nullptr);
    Step();
    if (EnemyPart* core = Core(*boss)) core->hp = core->maxHp = kCoreHp;
    return *boss;
  }
  static EnemyPart* Core(const Enemy& boss) { return ListedPart(boss, false, 7); }

  // Steps until the flying form's script reaches `step` (at most `limit`
  // frames); the frames it took.
  static int StepUntil(const Enemy& boss, int16_t step, int limit = 2000) {
    for (int k = 1; k <= limit; ++k) {
      Step();
      if (boss.subState == step) return k;
    }
    ADD_FAILURE() << "never reached " << step;
    return -1;
  }

  // Through the sink and the walk of the mech to the climb.
  static Enemy& ToTheClimb() {
    Enemy& boss = ReleaseFlyingForm();
    StepUntil(boss, FLYING42_RISE_LEFT);
    PutMechCircleAt(200, 200);
    StepUntil(boss, FLYING42_RISE_RIGHT);
    PutMechCircleAt(256, 200);
    StepUntil(boss, FLYING42_CLIMB);
    return boss;
  }

  // The flying form put straight into a step of its script (the climb's
  // crashes or a fight) at (x, y), at rest.
  static Enemy& InStep(int16_t step, double x = 900, double y = 250) {
    Enemy& boss = ReleaseFlyingForm(x, y + 16);
    boss.subState = step;
    boss.speed = 0;
    boss.x = x;
    boss.y = y;
    return boss;
  }

  // Ends the flying form's fight as its core does, and lets it fall to its
  // burst; true once it has burst.
  static bool DestroyAndFall(Enemy& boss, int limit = 2000) {
    boss.forceDestroy = 1;
    for (int k = 0; k < limit; ++k) {
      Step();
      if (boss.state == ENEMY_FREE || boss.type != kStage42FlyingBossType) return true;
    }
    return false;
  }
};

// ---- the part tree ---------------------------------------------------------------------

TEST_F(Stage42FlyingBossTest, FlyingFormIsBuiltFromItsPartTable) {
  const Enemy& boss = ReleaseFlyingForm();
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  // Back list: the arm with its launcher, fist and fist jet; the body with
  // its jet, core frame, core, cover, waist and lasers; the backpack frame
  // 1216 px off to the right with the beam unit, plates, hatches, second
  // layers and beam cannon. Front: the other arm and the shoulder.
  ExpectPartTree(boss, {
                           {false, 0, 25, 37, -107, -1},
                           {false, 1, 25, 57, 0, 0, true},
                           {false, 4, 27, 70, 0, 1, true},
                           {false, 2, 33, 70, 0, 4, true},
                           {false, 3, 26, 70, 0, 4, true},
                           {false, 9, 26, 0, -93, -1},
                           {false, 5, 26, 6, 196, 9, true},
                           {false, 6, 28, -52, -5, 9, true},
                           {false, 7, 28, -52, -5, 9, true},
                           {false, 8, 28, -37, -14, 9, true},
                           {false, 10, 26, 0, 73, 9, true},
                           {false, 11, 29, 27, -34, 9, true},
                           {false, 12, 29, 27, -34, 9, true},
                           {false, 17, 31, 1216, 0, 9, true},
                           {false, 13, 31, 0, -90, 17, true},
                           {false, 14, 34, -184, -184, 17, true},
                           {false, 15, 34, -80, 204, 17, true},
                           {false, 16, 34, -112, 175, 17, true},
                           {false, 18, 34, -20, -205, 17, true},
                           {false, 19, 34, 23, -205, 17, true},
                           {false, 20, 34, 66, -205, 17, true},
                           {false, 21, 34, 109, -205, 17, true},
                           {false, 22, 34, 1, -179, 17, true},
                           {false, 23, 34, 44, -179, 17, true},
                           {false, 24, 34, 87, -179, 17, true},
                           {false, 25, 34, -184, -184, 17, true},
                           {false, 26, 34, -80, 204, 17, true},
                           {false, 27, 34, -112, 174, 17, true},
                           {false, 28, 31, -32, -145, 17, true},
                           {true, 0, 25, 37, -107, -1},
                           {true, 1, 25, 57, 0, 0},
                           {true, 4, 27, 70, 0, 1},
                           {true, 2, 33, 70, 0, 4},
                           {true, 3, 26, 70, 0, 4},
                           {true, 5, 30, 52, -152, -1},
                       });
  // Angles and variants, in the same order.
  struct Row {
    bool front;
    int slot;
    double angle;
    int32_t variant;
  };
  const Row rows[] = {
      {false, 0, 128, 0}, {false, 1, 256, 1},  {false, 4, 256, 0},  {false, 2, 256, 0},
      {false, 3, 256, 8}, {false, 9, 0, 0},    {false, 5, 0, 2},    {false, 6, 0, 4},
      {false, 7, 0, 0},   {false, 8, 0, 5},    {false, 10, 0, 1},   {false, 11, 512, 0},
      {false, 12, 512, 0}, {false, 17, 0, 0},  {false, 13, 32, 1},  {false, 14, 512, 0},
      {false, 15, 512, 1}, {false, 16, 0, 2},  {false, 18, 0, 3},   {false, 21, 0, 3},
      {false, 22, 0, 3},  {false, 24, 0, 3},   {false, 25, 0, 7},   {false, 26, 0, 8},
      {false, 27, 0, 9},  {false, 28, 0, 3},   {true, 0, 128, 0},   {true, 1, 256, 1},
      {true, 4, 256, 0},  {true, 2, 256, 0},   {true, 3, 256, 8},   {true, 5, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.front ? "front " : "back ") << r.slot);
    const EnemyPart* part = ListedPart(boss, r.front, r.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_DOUBLE_EQ(part->drawAngle, r.angle);
    EXPECT_EQ(part->frame, r.variant);
  }
}

TEST_F(Stage42FlyingBossTest, FullPartPoolLeavesNoFlyingForm) {
  LeavePartPoolRoom(20);
  Enemy* boss = SpawnEnemyBasic(kFlyingBossCode, 640, 300, 0, 0, 0, 0, kFlyingFixedSlot, 0, 0, 0, 0);
  ASSERT_NE(boss, nullptr);
  Step();
  EXPECT_EQ(boss->state, ENEMY_FREE);
}

// ---- set-up ----------------------------------------------------------------------------

TEST_F(Stage42FlyingBossTest, SetUpFiguresAndTheFlightCounter) {
  StageEventFlags[kStage42GateReleaseFlag] = 5;
  const Enemy& boss = ReleaseFlyingForm(640, 300);
  EXPECT_EQ(boss.slot, kFlyingSlot);
  EXPECT_EQ(boss.hp, -1) << "only the core can be damaged";
  EXPECT_EQ(boss.boxHalfWidth, 8);
  EXPECT_EQ(boss.boxUp, 16);
  EXPECT_EQ(boss.boxDown, 32);
  EXPECT_EQ(boss.contactHalfWidth, 24);
  EXPECT_EQ(boss.frame, -1);
  EXPECT_EQ(boss.facing, 0);
  EXPECT_EQ(boss.airborne, 1);
  EXPECT_EQ(boss.pushDir, 512);
  EXPECT_EQ(boss.pushFactor, 0);
  EXPECT_EQ(boss.subState, FLYING42_SINK);
  EXPECT_DOUBLE_EQ(boss.speed, 3.2);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 256);
  EXPECT_DOUBLE_EQ(boss.y, 300 + 16 - 32);
  EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], -1);
  EXPECT_DOUBLE_EQ(StageScratch[kStage42FlightCounter], -240);
}

TEST_F(Stage42FlyingBossTest, BossTrackSecondLoopStartsOnceSlotOneHasFadedFromFrame360) {
  struct Case {
    int16_t slotOneVolume;
    int16_t requested;
    int32_t frame;
    int16_t want;
  };
  const Case cases[] = {
      {0, 0, 360, 2}, {0, 1, 400, 2}, {0, 0, 359, 0}, {5, 0, 400, 0}, {0, 2, 400, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slotOneVolume << " " << c.frame);
    SetUp();
    Enemy& boss = ReleaseFlyingForm();
    MusicSlotVolume[1] = c.slotOneVolume;
    RequestedSlot = c.requested;
    boss.frameCount = c.frame;
    Step();
    EXPECT_EQ(RequestedSlot, c.want);
  }
}

// ---- the script ------------------------------------------------------------------------

TEST_F(Stage42FlyingBossTest, SinksOutOfTheWreckThenRisesWhileTheMechIsWalkedIntoPlace) {
  test_support::SoundSpy sound;
  Enemy& boss = ReleaseFlyingForm();
  const double startY = boss.y;
  // It sinks, braking from 3.2 by 0.1 a frame.
  Step();
  EXPECT_DOUBLE_EQ(boss.y, startY + 3.2);
  EXPECT_NEAR(boss.speed, 3.1, 1e-9);
  EXPECT_EQ(ControlMode, 0);
  const int sinkFrames = StepUntil(boss, FLYING42_RISE_LEFT) + 1;
  EXPECT_GE(sinkFrames, 32);
  EXPECT_LE(sinkFrames, 33);
  EXPECT_EQ(ControlMode, 1) << "the mech is walked";
  EXPECT_TRUE(test_support::SoundSpy::Took(kStage42TakeOffSound));
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 768) << "up";
  EXPECT_DOUBLE_EQ(boss.point0X, boss.y - 128);
  const double riseTo = boss.point0X;

  // The mech is walked left at 3 until its upper circle is at x 208.
  Step();
  EXPECT_DOUBLE_EQ(PlayerVX, -3);
  EXPECT_NEAR(boss.speed, 0.04, 1e-9);
  PutMechCircleAt(209, 200);
  Step();
  EXPECT_EQ(boss.subState, FLYING42_RISE_LEFT);
  PutMechCircleAt(208, 200);
  PlayerVX = 0;
  Step();
  EXPECT_EQ(boss.subState, FLYING42_RISE_RIGHT);
  // Then right at 3 until 256, where the climb begins with its count at 0.
  Step();
  EXPECT_DOUBLE_EQ(PlayerVX, 3);
  PutMechCircleAt(255, 200);
  Step();
  EXPECT_EQ(boss.subState, FLYING42_RISE_RIGHT);
  // Meanwhile it rises at up to 1.6 to 128 px above where it stopped, where
  // it comes to rest.
  boss.y = riseTo - 1;
  boss.speed = 0.02;
  Step();
  EXPECT_DOUBLE_EQ(boss.speed, 0);
  PutMechCircleAt(256, 200);
  Step();
  EXPECT_EQ(boss.subState, FLYING42_CLIMB);
  EXPECT_DOUBLE_EQ(PlayerVX, 0);
  EXPECT_EQ(boss.frameCount, 1) << "counted from 0 at the climb's start";
}

TEST_F(Stage42FlyingBossTest, ClimbOpensTheGateAtFrame120) {
  Enemy& boss = ToTheClimb();
  // Frames of the climb so far: the one that began it (count 0).
  for (int32_t seen = 1; seen < 120; ++seen) Step();
  EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], -1);
  Step();
  EXPECT_EQ(boss.frameCount, 121);
  EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], 0);
}

TEST_F(Stage42FlyingBossTest, ClimbSpeedFollowsTheFlight) {
  struct Case {
    const char* name;
    double y;          // on screen by 224 or not (the view is 0-400)
    int32_t frame;     // the count its step sees
    double climb;      // StageScratch[0]
    int16_t gateFlag;  // StageEventFlags[1]
    double speed;      // before the step
    double want;
    int16_t next;
  };
  const Case cases[] = {
      {"on screen speeds up to 5.6", 200, 200, 9.6, 0, 2.0, 2.05, FLYING42_CLIMB},
      {"on screen, near 5.6", 200, 200, 9.6, 0, 5.58, 5.6, FLYING42_CLIMB},
      {"off screen keeps 8 below the climb", -300, 200, 9.6, 0, 5.0, 9.6 - 8, FLYING42_CLIMB},
      {"off screen, gate not yet open", -300, 200, 9.6, -1, 5.0, 1.6, FLYING42_CLIMB},
      {"off screen, slow climb", -300, 200, 8.0, 0, 5.0, 1.6, FLYING42_CLIMB},
      {"from 390 toward the climb + 0.8", -300, 390, 4.0, 0, 2.0, 2.05, FLYING42_CLIMB},
      {"from 390, near", -300, 390, 4.0, 0, 4.78, 4.8, FLYING42_CLIMB},
      {"the climb has ended", -300, 390, 0.0, 0, 2.0, 0.8, FLYING42_CRASHES},
      {"before 390 an ended climb does not end it", 200, 389, 0.0, 0, 2.0, 2.05,
       FLYING42_CLIMB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& boss = InStep(FLYING42_CLIMB, 640, c.y);
    boss.spawnAngle = 768;  // up, as the climb has it
    boss.frameCount = c.frame;
    boss.speed = c.speed;
    StageScratch[kStage42ClimbSpeed] = c.climb;
    StageEventFlags[kStage42GateReleaseFlag] = c.gateFlag;
    const double y0 = boss.y;
    Step();
    EXPECT_NEAR(boss.speed, c.want, 1e-9);
    EXPECT_EQ(boss.subState, c.next);
    EXPECT_NEAR(boss.y, y0 - c.speed, 1e-9) << "it moves up by the speed it began with";
  }
}

TEST_F(Stage42FlyingBossTest, FourTerrainCrashesEndTheClimb) {
  Enemy& boss = InStep(FLYING42_CRASHES);
  boss.spawnAngle = 768;
  boss.speed = 0.8;
  // No crash yet: it brakes by 0.05.
  Step();
  EXPECT_NEAR(boss.speed, 0.75, 1e-9);
  for (int crash = 1; crash <= 4; ++crash) {
    SCOPED_TRACE(crash);
    StageEventFlags[kStage42CrashFlag] = 1;
    Step();
    const double y0 = boss.y;
    EXPECT_EQ(StageEventFlags[kStage42CrashFlag], 0) << "it takes the signal";
    EXPECT_EQ(boss.work0, crash);
    EXPECT_DOUBLE_EQ(boss.speed, -4.8) << "thrown down";
    Step();
    EXPECT_NEAR(boss.y, y0 + 4.8, 1e-9) << "down the shaft";
    if (crash < 4) {
      // It climbs back at up to 4.0, 0.18 a frame.
      EXPECT_NEAR(boss.speed, -4.8 + 0.18, 1e-9);
      Step(60);
      EXPECT_NEAR(boss.speed, 4.0, 1e-9);
      EXPECT_EQ(boss.subState, FLYING42_CRASHES);
    }
  }
  // After the fourth it brakes to rest and the fight begins.
  const int frames = StepUntil(boss, FLYING42_FIGHT, 100);
  EXPECT_GE(frames, 25);  // 4.8 / 0.18 = 26.7 frames of braking
  EXPECT_LE(frames, 27);
  EXPECT_EQ(boss.work0, 0);
  EXPECT_DOUBLE_EQ(boss.point0X, 0);
}

TEST_F(Stage42FlyingBossTest, CoreOpensOnceTheFlightCounterPassesMinus180) {
  Enemy& boss = InStep(FLYING42_FIGHT);
  EnemyPart* core = Core(boss);
  EnemyPart* cover = ListedPart(boss, false, 8);
  ASSERT_NE(core, nullptr);
  ASSERT_NE(cover, nullptr);
  StageScratch[kStage42FlightCounter] = -180;
  Step();
  EXPECT_EQ(core->trigger, 0);
  StageScratch[kStage42FlightCounter] = -179.4;
  Step();
  EXPECT_EQ(core->trigger, 1) << "it opens and becomes the target";
  EXPECT_EQ(cover->trigger, 2);
}

TEST_F(Stage42FlyingBossTest, FirstFightEndsAtSevenTenthsOfTheCoreOrFlightCounter1000) {
  struct Case {
    int32_t coreHp;
    double counter;
    int16_t want;
  };
  const Case cases[] = {
      {21700, 0, FLYING42_BRAKE_TO_DOCK},    // 7/10 of 31000
      {21701, 0, FLYING42_FIGHT},
      {kCoreHp, 1000, FLYING42_FIGHT},
      {kCoreHp, 1000.2, FLYING42_BRAKE_TO_DOCK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coreHp << " " << c.counter);
    SetUp();
    Enemy& boss = InStep(FLYING42_FIGHT);
    Core(boss)->hp = c.coreHp;
    StageScratch[kStage42FlightCounter] = c.counter;
    Step();
    EXPECT_EQ(boss.subState, c.want);
  }
}

TEST_F(Stage42FlyingBossTest, FightKeepsAheadOfTheMechTurningByFourAndCruisingByItsLine) {
  struct Case {
    const char* name;
    int16_t step;
    double mechX, mechY;
    double heading, speed;
    int16_t laserTrigger, fistTrigger;
    double tx, ty;  // the target as the fight gives it
    double c, e;
    bool halved, holds;
  };
  const Case cases[] = {
      {"first fight: 440 ahead, 93 below", FLYING42_FIGHT, 300, 100, 512, 1.0, 0, 0, 740, 193,
       0.006, 0.8, false, false},
      {"first fight: kept 48 inside the bounds", FLYING42_FIGHT, 900, 350, 0, 1.0, 0, 0, 1264,
       352, 0.006, 0.8, false, false},
      {"a laser at work halves the cruise", FLYING42_FIGHT, 300, 100, 512, 1.0, 5, 0, 740, 193,
       0.006, 0.8, true, false},
      {"the rocket fist out: it stands", FLYING42_FIGHT, 300, 100, 512, 0.05, 0, -1, 740, 193,
       0.006, 0.8, false, true},
      {"armed: 540 ahead", FLYING42_ARMED_FIGHT, 300, 200, 512, 1.0, 0, 0, 840, 293, 0.005,
       0.75, false, false},
      {"armed: within 128 of the middle line", FLYING42_ARMED_FIGHT, 300, 0, 512, 1.0, 0, 0,
       840, 293 - 128, 0.005, 0.75, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    StageScratch[kStage42FlightCounter] = -200;  // the core stays shut
    Enemy& boss = InStep(c.step, 900, 250);
    PutMechCircleAt(c.mechX, c.mechY);
    boss.spawnAngle = c.heading;
    boss.speed = c.speed;
    ListedPart(boss, false, 11)->trigger = c.laserTrigger;
    ListedPart(boss, false, 4)->trigger = c.fistTrigger;
    const double x0 = boss.x + std::cos(c.heading * M_PI / 512) * c.speed;
    Step();
    const int16_t a = GetAngleTo(boss.x, boss.y, c.tx, c.ty);
    EXPECT_NEAR(boss.x, x0, 1e-6);
    if (c.holds) {
      EXPECT_DOUBLE_EQ(boss.speed, 0);
      EXPECT_DOUBLE_EQ(boss.spawnAngle, a) << "at rest it turns straight to its target";
      continue;
    }
    const double turned = TurnAngleTowards(a, c.heading, 4);
    EXPECT_DOUBLE_EQ(boss.spawnAngle, turned);
    double k = (512 - std::fabs(GetAngleDifference(a, turned))) * c.c + c.e;
    if (c.halved) k /= 2;
    EXPECT_NEAR(boss.speed, c.speed + k / 16, 1e-9);
  }
}

TEST_F(Stage42FlyingBossTest, DockingWaitsForLasersFistAndArmThenTakesTheBackpack) {
  test_support::SoundSpy sound;
  Enemy& boss = InStep(FLYING42_BRAKE_TO_DOCK, 900, 100);
  StageScratch[kStage42FlightCounter] = -200;
  boss.speed = 0.3;
  EnemyPart* laser = ListedPart(boss, false, 12);
  EnemyPart* launcher = ListedPart(boss, false, 4);
  EnemyPart* forearm = ListedPart(boss, true, 1);
  // Braking by 0.2: at rest after two frames, but it waits for each of them.
  for (EnemyPart* busy : {laser, launcher, forearm}) {
    busy->trigger = 3;
    Step(3);
    EXPECT_EQ(boss.subState, FLYING42_BRAKE_TO_DOCK);
    EXPECT_DOUBLE_EQ(boss.speed, 0);
    busy->trigger = 0;
  }
  Step();
  ASSERT_EQ(boss.subState, FLYING42_FLY_TO_DOCK);
  // The dock: 560 right of the view's left bound, 93 below its middle line.
  EXPECT_DOUBLE_EQ(boss.point0X, 560);
  EXPECT_DOUBLE_EQ(boss.point0Y, 200 + 93);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, GetAngleTo(boss.x, boss.y, 560, 293));
  // It flies there at up to 4.8, settles on the line and holds still facing
  // left while the backpack frame slides in from 1216 px at 9.6 a frame.
  StepUntil(boss, FLYING42_SETTLE, 400);
  EXPECT_LT(GetDistance(boss.x, boss.y, 560, 293), 8);
  StepUntil(boss, FLYING42_BACKPACK_SLIDES_IN, 100);
  EnemyPart* frame = ListedPart(boss, false, 17);
  ASSERT_NE(frame, nullptr);
  EXPECT_DOUBLE_EQ(frame->attachX, 1216 - 9.6);
  const int slide = StepUntil(boss, FLYING42_DOCKED, 200);
  EXPECT_EQ(slide, 127) << "1216 / 9.6 frames, and one for the jolt";
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 512);
  EXPECT_DOUBLE_EQ(boss.speed, 6.4) << "the docking jolt";
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_QUAKE1));
  // The jolt dies away by 0.24 a frame (27 frames), then the beam unit docks.
  const int jolt = StepUntil(boss, FLYING42_BEAM_UNIT_DOCKS, 100);
  EXPECT_GE(jolt, 27);
  EXPECT_LE(jolt, 28);
  EXPECT_EQ(boss.work0 + boss.work1 + boss.work2 + boss.work3, 0);
  EXPECT_DOUBLE_EQ(boss.point0X, 0);
  EXPECT_DOUBLE_EQ(boss.point0Y, 0);
  // It drops 90 px by 4 (23 frames, the last of them the first of its 24
  // frames of waiting) and turns level by 1 from 32; the step that began
  // the drop is not counted here.
  const int dock = StepUntil(boss, FLYING42_ARMED_FIGHT, 200);
  EXPECT_EQ(dock, 23 + 24 - 1 + 32 - 1);
  EXPECT_NEAR(boss.y, 293, 1.6);
}

// ---- the fall and what it leaves --------------------------------------------------------

TEST_F(Stage42FlyingBossTest, WreckBrakesFallsAndOnEasyAndNormalClearsTheStage) {
  struct Case {
    int16_t difficulty;
    bool clears;
  };
  for (const Case c : {Case{kEasy, true}, Case{kNormal, true}, Case{kHard, false},
                       Case{kInsane, false}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& boss = InStep(FLYING42_ARMED_FIGHT, 700, 250);
    boss.spawnAngle = 512;
    boss.speed = 1.0;
    boss.forceDestroy = 1;
    Step();
    ASSERT_EQ(boss.state, ENEMY_DESTROYED);
    // Braking by 0.24 in a storm of explosions, without moving.
    const double x0 = boss.x, speed0 = boss.speed;
    ASSERT_GT(speed0, 0.5);
    Step();
    EXPECT_NEAR(boss.speed, speed0 - 0.24, 1e-9);
    EXPECT_DOUBLE_EQ(boss.x, x0);
    Step(4);
    EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
    // It falls at 0.048 a frame more each frame until 240 px below the view.
    const double y0 = boss.y, vy0 = boss.vy;
    Step();
    EXPECT_NEAR(boss.y, y0 + vy0, 1e-9);
    EXPECT_NEAR(boss.vy, vy0 + 0.048, 1e-9);
    int frames = 0;
    while (boss.state == ENEMY_WRECK_FALLING && frames < 1000) {
      EXPECT_EQ(StageClearFlag, 0);
      const double before = boss.y;
      Step();
      ++frames;
      if (boss.state == ENEMY_WRECK_FALLING) {
        EXPECT_LT(before, 400 + 240);
      }
    }
    EXPECT_NE(boss.type == kStage42FlyingBossType && boss.state != ENEMY_FREE, true);
    EXPECT_EQ(ProjectileClearTimer, 16);
    EXPECT_EQ(StageClearFlag, c.clears ? 1 : 0);
    EXPECT_EQ(CountEnemies(kStage42BitType), c.clears ? 0 : 6);
    EXPECT_EQ(CountEnemies(kStage42CoreDroneType), c.clears ? 0 : 1);
    EXPECT_EQ(CountEnemies(kStage42FinalFlashType), c.clears ? 0 : 1);
    EXPECT_EQ(MustKillCount, c.clears ? 0 : 1) << "the drone is must-kill";
  }
}

TEST_F(Stage42FlyingBossTest, HardReleasesSixBitsTheDroneAndTheFlashWhereTheWreckBurst) {
  CurrentDifficulty = kHard;
  Enemy& boss = InStep(FLYING42_ARMED_FIGHT, 700, 250);
  boss.speed = 0;
  // What it releases takes free slots: a live enemy at band 2's start stays.
  Enemy& bystander = PlaceEnemy(288, 100, 100);
  bystander.type = 9;
  ASSERT_TRUE(DestroyAndFall(boss));
  EXPECT_EQ(bystander.state, ENEMY_ACTIVE);
  EXPECT_EQ(bystander.type, 9);
  const double burstX = 700, burstY = 400 + 240;
  const std::vector<Enemy*> bits = LiveEnemies(kStage42BitType);
  ASSERT_EQ(bits.size(), 6u);
  const int16_t angles[] = {64, 256, 448, 576, 768, 960};
  for (size_t i = 0; i < bits.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(bits[i]->slot, 288) << "band 2";
    EXPECT_LT(bits[i]->slot, 388);
    EXPECT_DOUBLE_EQ(bits[i]->spawnAngle, angles[i]);
    EXPECT_NEAR(bits[i]->x, burstX - 96, 1);
    EXPECT_NEAR(bits[i]->y, burstY - 128, 6);
  }
  const Enemy* drone = FindEnemy(kStage42CoreDroneType);
  ASSERT_NE(drone, nullptr);
  EXPECT_GE(drone->slot, 288);
  EXPECT_EQ(drone->mustKill, 1);
  EXPECT_NEAR(drone->y, burstY - 128, 6);
  const Enemy* flash = FindEnemy(kStage42FinalFlashType);
  ASSERT_NE(flash, nullptr);
  EXPECT_GE(flash->slot, 188) << "band 1";
  EXPECT_LT(flash->slot, 288);
}

// ---- the fixed slot -----------------------------------------------------------------------

TEST_F(Stage42FlyingBossTest, FixedSlotIsFreedOfItsOccupantFirst) {
  // A must-kill enemy with parts of its own holds the flying form's slot.
  Enemy* old = SpawnEnemyBasic(Code(1, kStage42CoreDroneType), 300, 200, 0, 0, 0, 1,
                               kFlyingFixedSlot, 0, 0, 0, 0);
  ASSERT_NE(old, nullptr);
  Step();
  ASSERT_EQ(old->slot, kFlyingSlot);
  ASSERT_EQ(MustKillCount, 1);
  std::vector<int16_t> oldParts;
  for (int i = 0; i < kEnemyBackParts; ++i) {
    if (ListedPart(*old, false, i) != nullptr) oldParts.push_back(old->partListA[i]);
  }
  ASSERT_EQ(oldParts.size(), 5u);
  ASSERT_EQ(enemy_test::PartsInUse(), 11);

  const Enemy& boss = ReleaseFlyingForm();
  EXPECT_EQ(&boss, old);
  EXPECT_EQ(boss.type, kStage42FlyingBossType);
  EXPECT_EQ(MustKillCount, 0) << "the occupant's count went back";
  for (const EnemyPart& p : EnemyPartPool.records) {
    if (p.state == PART_FREE) continue;
    EXPECT_EQ(p.owner, &boss) << "no part of the occupant is left";
  }
  EXPECT_EQ(enemy_test::PartsInUse(), kStage42FlyingPartCount);
}

// ---- the core drone -----------------------------------------------------------------------

class Stage42CoreDroneTest : public Stage42FlyingBossTest {
 public:
  static Enemy& StartDrone(double x = 700, double y = 200) {
    Enemy* drone = SpawnEnemyBasic(kStage42CoreDroneCode, x, y, 0, 0, 0, 1, 0, 0, 0, 0, 0);
    EXPECT_NE(drone, nullptr);
    Step();
    return *drone;
  }
};

TEST_F(Stage42CoreDroneTest, IsBuiltWithItsFiguresAndPartTable) {
  PutMechCircleAt(400, 200);
  const Enemy& drone = StartDrone(700, 200);
  EXPECT_EQ(drone.state, ENEMY_ACTIVE);
  EXPECT_EQ(drone.hp, 4000);
  stage_harness::ExpectHitCircles(drone, {{8, 0, -12}, {8, 2, 1}, {8, 4, 14}});
  EXPECT_EQ(drone.boxHalfWidth, 16);
  EXPECT_EQ(drone.boxUp, 16);
  EXPECT_EQ(drone.boxDown, 16);
  EXPECT_DOUBLE_EQ(drone.viewMargin, 24);
  EXPECT_DOUBLE_EQ(drone.speed, 3.2);
  EXPECT_DOUBLE_EQ(drone.point0X, 440);
  EXPECT_DOUBLE_EQ(drone.point0Y, 1);
  EXPECT_EQ(drone.pushOutDir, 0);
  EXPECT_DOUBLE_EQ(drone.spawnAngle, GetAngleTo(700, 200, 640, 200));
  ExpectPartTree(drone, {
                            {false, 1, 32, 1, 3, -1},
                            {false, 2, 32, 8, 0, 1, true},
                            {false, 3, 32, 9, 0, 2, true},
                            {false, 0, 32, 5, 0, 3, true},
                            {false, 4, 32, 0, 0, -1},
                            {true, 1, 32, 1, 3, -1},
                            {true, 2, 32, 8, 0, 1},
                            {true, 3, 32, 9, 0, 2},
                            {true, 0, 32, 5, 0, 3},
                            {true, 4, 32, 0, -7, -1},
                            {true, 5, 32, 10, 0, 4},
                        });
  struct Row {
    bool front;
    int slot;
    double angle;
    int32_t variant;
  };
  for (const Row r : {Row{false, 1, 256, 0}, Row{false, 2, 256, 1}, Row{false, 3, 256, 2},
                      Row{false, 0, 256, 5}, Row{false, 4, 512, 7}, Row{true, 2, 256, 1},
                      Row{true, 4, 256, 3}, Row{true, 5, 256, 4}}) {
    SCOPED_TRACE(testing::Message() << (r.front ? "front " : "back ") << r.slot);
    const EnemyPart* part = ListedPart(drone, r.front, r.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->type, kStage42DronePartType);
    if (r.variant != 5) {
      EXPECT_EQ(part->frame, r.variant) << "the jet animates its picture";
    }
  }
}

TEST_F(Stage42CoreDroneTest, PublishesItsPlaceTurnsInAndChases) {
  PutMechCircleAt(400, 200);
  Enemy& drone = StartDrone(900, 200);
  const double x0 = drone.x, y0 = drone.y;
  Step();
  EXPECT_DOUBLE_EQ(StageScratch[kStage42DroneX], x0) << "where it began the frame";
  EXPECT_DOUBLE_EQ(StageScratch[kStage42DroneY], y0);
  EXPECT_EQ(BossGaugeVisible, 1) << "its gauge shows while it lives";
  // It brakes by 0.05 from 3.2, then chases, speed factor 1.
  const int turnIn = [&] {
    for (int k = 1; k < 200; ++k) {
      Step();
      if (drone.subState == DRONE42_CHASING) return k;
    }
    return -1;
  }();
  EXPECT_GE(turnIn, 62);
  EXPECT_LE(turnIn, 64);
  // Mech to its left: its target is 440 right of the mech.
  EXPECT_DOUBLE_EQ(drone.spawnAngle, GetAngleTo(drone.x, drone.y, 840, 200));
  Step();
  EXPECT_NEAR(drone.speed, 0.1, 1e-9);
}

TEST_F(Stage42CoreDroneTest, ItsFallBelowTheViewClearsTheStage) {
  Enemy& drone = StartDrone(700, 200);
  // The bits and the flying form's release leave the count at the drone's.
  ASSERT_EQ(MustKillCount, 1);
  drone.state = ENEMY_DESTROYED;
  drone.speed = 0.5;
  int frames = 0;
  while (drone.state != ENEMY_FREE && frames < 1000) {
    EXPECT_EQ(StageClearFlag, 0);
    if (drone.state == ENEMY_WRECK_FALLING) {
      EXPECT_LT(drone.y, 400 + 96);
    }
    Step();
    ++frames;
  }
  EXPECT_EQ(StageClearFlag, 1);
  EXPECT_EQ(MustKillCount, 0) << "not taken below 0";
  EXPECT_EQ(ProjectileClearTimer, 16);
}

// ---- the bits -----------------------------------------------------------------------------

class Stage42BitTest : public Stage42FlyingBossTest {
 public:
  static Enemy& StartBit(int16_t angle, double x = 640, double y = 200) {
    Enemy* bit = SpawnEnemyBasic(kStage42BitCode, x, y, angle, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_NE(bit, nullptr);
    Step();
    return *bit;
  }
  // The drone still lives: its count and its gauge.
  static void DroneLives() {
    MustKillCount = 1;
    BossGaugeValue = 100;
    BossGaugeVisible = 1;
  }
};

TEST_F(Stage42BitTest, SetUpGlidesOutAlongItsAngle) {
  DroneLives();
  const Enemy& bit = StartBit(448);
  EXPECT_EQ(bit.hp, 2400);
  stage_harness::ExpectHitCircles(bit, {{6, 0, 0}});
  EXPECT_DOUBLE_EQ(bit.spawnAngle, 448);
  EXPECT_EQ(bit.contactDamage, 0);
  EXPECT_DOUBLE_EQ(bit.viewMargin, 16);
  // It glides out at 6.4, braking by 0.2.
  const double x0 = bit.x, y0 = bit.y;
  Step();
  EXPECT_NEAR(bit.x, x0 + std::cos(448 * M_PI / 512) * 6.4, 0.01);
  EXPECT_NEAR(bit.y, y0 + std::sin(448 * M_PI / 512) * 6.4, 0.01);
  EXPECT_NEAR(bit.speed, 6.2, 1e-9);
}

TEST_F(Stage42BitTest, SelfDestructsWhenTheDroneIsGoneButNotInItsFirst17Frames) {
  struct Case {
    const char* name;
    int16_t mustKill, gaugeValue;
    uint8_t gaugeVisible;
    bool ends;
  };
  const Case cases[] = {
      {"drone lives", 1, 100, 1, false},
      {"no must-kill left", 0, 100, 1, true},
      {"gauge empty", 1, 0, 1, true},
      {"gauge hidden", 1, 100, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& bit = StartBit(256);
    MustKillCount = c.mustKill;
    BossGaugeValue = c.gaugeValue;
    BossGaugeVisible = c.gaugeVisible;
    Step(16);  // it has seen counts 1-16
    EXPECT_EQ(bit.state, ENEMY_ACTIVE);
    Step();
    if (!c.ends) {
      EXPECT_EQ(bit.state, ENEMY_ACTIVE);
      continue;
    }
    EXPECT_EQ(bit.state, ENEMY_DESTROYED) << "at count 17";
    Step();
    EXPECT_EQ(bit.state, ENEMY_FREE);
  }
}

TEST_F(Stage42BitTest, DashesToThePatternAboutTheDroneAndStops) {
  DroneLives();
  StageScratch[kStage42DroneX] = 800;
  StageScratch[kStage42DroneY] = 150;
  Enemy& bit = StartBit(256, 640, 100);
  // 6.4 / 0.2 = 32 frames of glide, then the first dash.
  for (int k = 0; k < 40 && bit.subState == BIT42_GLIDE; ++k) Step();
  ASSERT_EQ(bit.subState, BIT42_DASH);
  EXPECT_EQ(bit.work0, 1);
  EXPECT_DOUBLE_EQ(bit.spawnAngle, GetAngleTo(bit.x, bit.y, bit.point0X, bit.point0Y));
  // It speeds up by 1.5 to 6.4 and brakes once within 8 px of the target.
  Step();
  EXPECT_NEAR(bit.speed, 1.5, 1e-9);
  for (int k = 0; k < 300 && bit.subState != BIT42_BRAKE; ++k) Step();
  ASSERT_EQ(bit.subState, BIT42_BRAKE);
  EXPECT_LT(std::fabs(bit.x - bit.point0X), 8);
  EXPECT_LT(std::fabs(bit.y - bit.point0Y), 8);
  // It brakes by 1.5 a frame and stands to aim.
  const double braking = bit.speed;
  Step();
  EXPECT_NEAR(bit.speed, std::max(braking - 1.5, 0.0), 1e-9);
  for (int k = 0; k < 6 && bit.subState != BIT42_AIM; ++k) Step();
  EXPECT_EQ(bit.subState, BIT42_AIM);
  EXPECT_DOUBLE_EQ(bit.speed, 0);
}

TEST_F(Stage42BitTest, FiresAfterItStopsByDifficultyOneStepHarderOnThisStage) {
  // The stage counts EASY as NORMAL and NORMAL as HARD: 12 frames scaled by
  // the fourth AREA's column 2 (2925, 1495, 1165, 1000 per mille).
  struct Case {
    int16_t difficulty;
    int fireAt, dashAt;
  };
  const Case cases[] = {
      {kEasy, 17, 47 + 1}, {kNormal, 13, 37 + 1}, {kHard, 13, 37 + 1}, {kInsane, 12, 32 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    DroneLives();
    PutMechCircleAt(300, 200);
    Enemy& bit = StartBit(0, 500, 200);
    bit.subState = BIT42_AIM;
    bit.speed = 0;
    bit.work1 = 0;
    int firedAt = 0, dashedAt = 0;
    for (int k = 1; k <= 60 && dashedAt == 0; ++k) {
      Step();
      if (firedAt == 0 && CountBullets(BULLET_HEAVY) > 0) firedAt = k;
      if (bit.subState == BIT42_DASH) dashedAt = k;
    }
    EXPECT_EQ(firedAt, c.fireAt);
    EXPECT_EQ(dashedAt, c.dashAt);
    EXPECT_EQ(CountBullets(BULLET_HEAVY), 1);
  }
  // The same bit on another stage of the AREA keeps NORMAL's figure.
  SetUp();
  OnStage(41);
  EXPECT_EQ(ScaleByDifficulty(12, 2, false), 17);
}

// ---- the final flash ----------------------------------------------------------------------

TEST_F(Stage42FlyingBossTest, FinalFlashRaisesItsExplosionAndWhiteOutAt240AndEndsWithThem) {
  // The flight is on by now; the view is somewhere up the shaft.
  FlightMode = 1;
  CameraX = -300;
  CameraY = -100;
  Enemy* flash = SpawnEnemyBasic(kStage42FinalFlashCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(flash, nullptr);
  Step();
  EXPECT_EQ(flash->contactMode, 0);
  Step(239);
  EXPECT_EQ(flash->work0, 239);
  EXPECT_EQ(ListedPart(*flash, false, 0), nullptr);
  EXPECT_DOUBLE_EQ(flash->x, 300 + 320) << "the view's centre";
  EXPECT_DOUBLE_EQ(flash->y, 100 + 200);
  Step();
  const EnemyPart* blast = ListedPart(*flash, false, 0);
  const EnemyPart* whiteOut = ListedPart(*flash, false, 1);
  ASSERT_NE(blast, nullptr);
  ASSERT_NE(whiteOut, nullptr);
  EXPECT_EQ(blast->type, kStage42ShoulderPartType);
  EXPECT_EQ(blast->frame, 1);
  EXPECT_EQ(whiteOut->frame, 2);
  EXPECT_EQ(blast->parent, nullptr);
  Step(5);
  EXPECT_EQ(flash->work0, 241) << "it counts no further";
  flash->state = ENEMY_DESTROYED;  // as the white-out does when it has faded
  Step();
  EXPECT_EQ(flash->state, ENEMY_FREE);
}

// ---- with its real parts ----------------------------------------------------------------

class Stage42FlyingBossWholeTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    CameraBoundLeft = 0;
    CameraBoundRight = 1280;
    CameraBoundTop = 0;
    CameraBoundBottom = 400;
    PutMechCircleAt(400, 200);
  }
};

// The whole second form on HARD with every part of its own at work: from
// the wreck through the climb (the stage's signals played by the test), the
// crashes, the first fight, the docking, the armed fight and the core shot
// to pieces, to the drone, whose fall clears the stage.
TEST_F(Stage42FlyingBossWholeTest, FightsThroughToTheDroneWhoseFallClearsTheStage) {
  CurrentDifficulty = kHard;
  Enemy* spawned = SpawnEnemyBasic(kFlyingBossCode, 640, 300, 0, 0, 0, 0, kFlyingFixedSlot, 0, 0, 0, 0);
  ASSERT_NE(spawned, nullptr);
  Enemy& boss = *spawned;
  Step();
  const auto stepUntil = [&](int16_t step, int limit) {
    for (int k = 0; k < limit && boss.subState != step; ++k) Step();
    return boss.subState == step;
  };
  ASSERT_TRUE(stepUntil(FLYING42_RISE_LEFT, 100));
  PutMechCircleAt(200, 200);
  ASSERT_TRUE(stepUntil(FLYING42_RISE_RIGHT, 10));
  PutMechCircleAt(256, 200);
  ASSERT_TRUE(stepUntil(FLYING42_CLIMB, 10));
  // The flight: the booster has docked, the climb runs and ends.
  FlightMode = 1;
  ControlMode = 0;
  StageScratch[kStage42ClimbSpeed] = 1.6;
  Step(400);
  EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], 0);
  StageScratch[kStage42ClimbSpeed] = 0;
  ASSERT_TRUE(stepUntil(FLYING42_CRASHES, 10));
  boss.y = 250;
  for (int crash = 0; crash < 4; ++crash) {
    StageEventFlags[kStage42CrashFlag] = 1;
    Step(60);
  }
  ASSERT_TRUE(stepUntil(FLYING42_FIGHT, 200));
  EnemyPart* core = ListedPart(boss, false, 7);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->maxHp, 31000);
  // The flight counter passes -180: the core opens and shows the gauge.
  StageScratch[kStage42FlightCounter] = -100;
  Step(300);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
  EXPECT_EQ(BossGaugeVisible, 1);
  StageScratch[kStage42FlightCounter] = 1001;
  ASSERT_TRUE(stepUntil(FLYING42_BRAKE_TO_DOCK, 10));
  ASSERT_TRUE(stepUntil(FLYING42_ARMED_FIGHT, 3000));
  const EnemyPart* frame = ListedPart(boss, false, kStage42FlyingBackpackSlot);
  EXPECT_DOUBLE_EQ(frame->attachX, 0) << "the backpack is on";
  Step(900);
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
  // Shot to pieces: the core ends the boss.
  DamageEnemyPart(*core, core->hp);
  for (int k = 0; k < 2000 && CountEnemies(kStage42CoreDroneType) == 0; ++k) Step();
  ASSERT_EQ(CountEnemies(kStage42CoreDroneType), 1);
  EXPECT_EQ(CountEnemies(kStage42BitType), 6);
  EXPECT_EQ(CountEnemies(kStage42FinalFlashType), 1);
  EXPECT_EQ(StageClearFlag, 0);
  Enemy* drone = FindEnemy(kStage42CoreDroneType);
  Step(200);
  EXPECT_EQ(BossGaugeVisible, 1) << "the drone's gauge";
  DamageEnemy(*drone, drone->hp);
  for (int k = 0; k < 2000 && StageClearFlag == 0; ++k) Step();
  EXPECT_EQ(StageClearFlag, 1);
  EXPECT_EQ(MustKillCount, 0);
  Step(20);
  EXPECT_EQ(CountEnemies(kStage42BitType), 0) << "the bits end with the drone";
}

}  // namespace
