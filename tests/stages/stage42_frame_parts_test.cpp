// Stage 42: the final boss's frame parts, hung on stand-in owners (a bare
// walker, flying form, gate and final flash that only stay active, so the
// parts are seen on their own): the legs' stride, step pause and raised
// legs on the lift, the wreck's legs; the front arm's attack cycle by
// difficulty and boss gauge; the back arm's rocket fist to the wall and the
// floor and home again; the lasers' charge cycle by difficulty; the core's
// hit points, target and end; the ceiling line; the jets; the gate's release
// shot; the closing explosion and the white-out; and the parts that go
// with the walker's wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "core/balance.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "stage_harness.h"
#include "stages/stage42_frame_parts.h"
#include "stages/stage42_set.h"
#include "stages/kit/walker_mech.h"
#include "world/map_fixture.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

namespace {

using stage_harness::Code;

// The arena: 100 rows, the floor's top on row 97 (y 3104), the view on its
// lower part.
constexpr int16_t kFrameArenaRows = 100;
constexpr int16_t kFrameArenaFloorRow = 97;
constexpr double kWalkerX = 500, kWalkerY = 2850;
// A strike held one frame past the 15 the launch waits for.
constexpr int32_t kSwingFramesForTest = 16;

// The walker's parts as its lists hold them (back list first, parents
// before children).
const PartTreeRow kWalkerTree[] = {
    {PartList::kBack, 0, 25, 37, -107, 0, -1, 0},   {PartList::kBack, 1, 25, 57, 0, 0, 0, 1},
    {PartList::kBack, 4, 27, 70, 0, 0, 1, 0},       {PartList::kBack, 2, 33, 70, 0, 0, 4, 0},
    {PartList::kBack, 3, 26, -50, 0, 0, 4, 8},      {PartList::kBack, 5, 24, 0, 0, 256, -1, 0},
    {PartList::kBack, 6, 24, 108, 0, 256, 5, 1},    {PartList::kBack, 7, 24, 146, 0, 256, 6, 2},
    {PartList::kBack, 11, 26, 0, -93, 0, -1, 0},    {PartList::kBack, 8, 28, -52, -5, 0, 11, 4},
    {PartList::kBack, 9, 28, -52, -5, 0, 11, 0},    {PartList::kBack, 10, 28, -37, -14, 0, 11, 5},
    {PartList::kBack, 12, 26, 0, 73, 0, 11, 1},     {PartList::kBack, 13, 29, 27, -34, 512, 11, 0},
    {PartList::kBack, 14, 29, 27, -34, 512, 11, 0}, {PartList::kFront, 0, 24, 0, 0, 768, -1, 0},
    {PartList::kFront, 1, 24, 108, 0, 768, 0, 1},   {PartList::kFront, 2, 24, 146, 0, 768, 1, 2},
    {PartList::kFront, 3, 25, 37, -107, 0, -1, 0},  {PartList::kFront, 4, 25, 57, 0, 0, 3, 1},
    {PartList::kFront, 7, 27, 70, 0, 0, 4, 0},      {PartList::kFront, 5, 33, 70, 0, 0, 7, 0},
    {PartList::kFront, 6, 26, -50, 0, 0, 7, 8},     {PartList::kFront, 8, 30, 52, -152, 0, -1, 0},
};

// The back arm with its launcher and the core on a body: what the flying
// form's tests need.
const PartTreeRow kFlyingTree[] = {
    {PartList::kBack, 0, 25, 37, -107, 128, -1, 0}, {PartList::kBack, 1, 25, 57, 0, 256, 0, 1},
    {PartList::kBack, 4, 27, 70, 0, 256, 1, 0},     {PartList::kBack, 9, 26, 0, -93, 0, -1, 0},
    {PartList::kBack, 7, 28, -52, -5, 0, 9, 0},     {PartList::kBack, 5, 26, 6, 196, 0, 9, 2},
};

// Stand-ins: an owner that only stays active, a part that only stays put.
void StandInOwner(Enemy& e) {
  if (e.state != ENEMY_SPAWNED) return;
  e.state = ENEMY_ACTIVE;
  e.despawnMargin = -1;
  e.frame = -1;
  e.facing = 0;
}
void StandInPart(EnemyPart& part) {
  if (part.state == PART_CREATED) part.state = PART_ACTIVE;
}

// The two balance tables as the game ships them.
constexpr int32_t kShippedBalance[2][4][6] = {
    {{6859, 5500, 4500, 550, 700, 850},
     {3610, 2560, 1900, 700, 800, 900},
     {1900, 1600, 1300, 850, 900, 950},
     {1000, 1000, 1000, 1000, 1000, 1000}},
    {{4222, 3475, 2925, 752, 835, 917},
     {2435, 1858, 1495, 835, 890, 945},
     {1495, 1330, 1165, 917, 945, 972},
     {1000, 1000, 1000, 1000, 1000, 1000}},
};

class Stage42FramePartsTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    for (int t = 0; t < 2; ++t) {
      for (int d = 0; d < 4; ++d) {
        for (int c = 0; c < 6; ++c) BalanceTable[t][d][c] = kShippedBalance[t][d][c];
      }
    }
    map_test::UseEmptyMap(40, kFrameArenaRows);
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, kFrameArenaFloorRow, 1);
    CameraX = 0;
    CameraY = -2800;
    CameraBoundTop = 2800;
    CameraBoundBottom = 3200;
    PutMechCircleAt(300, 3000);
    for (int16_t type : {kStage42WalkerBossType, kStage42FlyingBossType, kStage42GateType,
                         kStage42FinalFlashType}) {
      RouteStageEnemy(kStage42, type, StandInOwner);
    }
    RouteStagePart(kStage42, kStage42FistPartType, StandInPart);
    StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftArrived;
    BossGaugeValue = 150;
  }

 public:
  // An owner of `type` standing in for the boss, with its parts built and
  // set up (one frame).
  static Enemy& Owner(int16_t type, std::span<const PartTreeRow> tree, double x = kWalkerX,
                      double y = kWalkerY) {
    Enemy& e = SetUpObject(Code(1, type), x, y);
    EXPECT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_TRUE(BuildPartTree(e, tree));
    Step();
    return e;
  }
  static Enemy& Walker() { return Owner(kStage42WalkerBossType, kWalkerTree); }
  static EnemyPart& Back(const Enemy& e, int slot) {
    EnemyPart* p = GetOwnedPart(e, PartList::kBack, slot);
    EXPECT_NE(p, nullptr) << "back slot " << slot;
    static EnemyPart none{};
    return p != nullptr ? *p : none;
  }
  static EnemyPart& Front(const Enemy& e, int slot) {
    EnemyPart* p = GetOwnedPart(e, PartList::kFront, slot);
    EXPECT_NE(p, nullptr) << "front slot " << slot;
    static EnemyPart none{};
    return p != nullptr ? *p : none;
  }
  // Beams (kind 9) hung on a part with this width (0: the charge glow).
  static int CountBeams(const EnemyPart& part, int32_t width) {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      n += b.state != BULLET_FREE && b.kind == 9 && b.anchorPart == &part && b.workA == width;
    }
    return n;
  }
};

// ---- the difficulty --------------------------------------------------------------------

// Stage 42 counts EASY as NORMAL and NORMAL as HARD for every scaling
// routine; HARD and INSANE stay. Stage 41 (the same AREA's table) shows the
// plain rows.
TEST_F(Stage42FramePartsTest, StageFortyTwoScalesOneDifficultyHarderBelowHard) {
  struct Case {
    int16_t difficulty;
    int32_t period, phase;  // the front arm's 260 and 40, column 2
    int32_t charge;         // the lasers' 110-frame charge
  };
  // Table 1, column 2: 2925, 1495, 1165, 1000 per mille.
  struct StageCases {
    int16_t stage;
    std::vector<Case> cases;
  };
  const StageCases stages[] = {
      {41, {{0, 760, 117, 149}, {1, 388, 59, 149}, {2, 302, 46, 110}, {3, 260, 40, 110}}},
      {42, {{0, 388, 59, 149}, {1, 302, 46, 110}, {2, 302, 46, 110}, {3, 260, 40, 110}}},
  };
  for (const StageCases& s : stages) {
    OnStage(s.stage);
    for (const Case& c : s.cases) {
      SCOPED_TRACE(testing::Message() << "stage " << s.stage << " difficulty " << c.difficulty);
      CurrentDifficulty = c.difficulty;
      EXPECT_EQ(ScaleByDifficulty(kStage42ArmAttackPeriod, 2, false), c.period);
      EXPECT_EQ(ScaleByDifficulty(kStage42ArmAttackPhase, 2, false), c.phase);
      EXPECT_EQ(ScaleIntervalLowDifficulty(kStage42LaserCharge), c.charge);
    }
  }
}

// ---- the legs ----------------------------------------------------------------------------

TEST_F(Stage42FramePartsTest, LegsBlockShotsWithTheirCircles) {
  Enemy& e = Walker();
  struct Case {
    bool front;
    int slot;
    double margin;
    std::array<std::array<int16_t, 3>, 3> circles;
  };
  const Case cases[] = {
      {false, 5, 160, {{{32, 0, 0}, {28, 47, -4}, {22, 92, 0}}}},
      {true, 1, 160, {{{44, 18, 9}, {31, 78, -3}, {25, 130, -2}}}},
      {true, 2, 128, {{{16, 31, -20}, {20, 26, 22}, {25, 20, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const EnemyPart& leg = c.front ? Front(e, c.slot) : Back(e, c.slot);
    EXPECT_EQ(leg.hp, -1);
    EXPECT_EQ(leg.shotTestMode, 2);
    EXPECT_EQ(leg.damageMode, 1);
    EXPECT_DOUBLE_EQ(leg.viewMargin, c.margin);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(leg.hitRadius[i], c.circles[i][0]);
      EXPECT_EQ(leg.hitOffsetX[i], c.circles[i][1]);
      EXPECT_EQ(leg.hitOffsetY[i], c.circles[i][2]);
    }
  }
  // The foot puts its upper and lower circles back every frame.
  EnemyPart& foot = Front(e, 2);
  foot.hitOffsetY[0] = 99;
  foot.hitOffsetY[2] = 99;
  Step();
  EXPECT_EQ(foot.hitOffsetY[0], -20);
  EXPECT_EQ(foot.hitOffsetY[2], 20);
  EXPECT_DOUBLE_EQ(foot.drawAngle, 256);
}

TEST_F(Stage42FramePartsTest, WalkingLiftsTheFootHigherLeftwardAndPausesTwentyFourFramesAStep) {
  struct Case {
    double vx;
    int32_t lift;
  };
  for (const Case c : {Case{-3.2, 128}, Case{3.2, 96}}) {
    SCOPED_TRACE(c.vx);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = Walker();
    e.vx = c.vx;
    EnemyPart& hip = Front(e, 0);
    const EnemyPart& thigh = Front(e, 1);
    int32_t highest = 0;
    int pauseStart = -1, pauseFrames = 0;
    for (int frame = 0; frame < 400; ++frame) {
      Step();
      highest = std::max(highest, LegBend(thigh));
      if (pauseStart < 0 && hip.trigger == kStage42LegStepPause) pauseStart = frame;
      if (pauseStart >= 0 && frame >= pauseStart && frame < pauseStart + 40 && hip.trigger > 0) {
        ++pauseFrames;
      }
    }
    EXPECT_EQ(highest, c.lift);
    ASSERT_GE(pauseStart, 0) << "no step";
    EXPECT_EQ(pauseFrames, 24);
  }
}

TEST_F(Stage42FramePartsTest, TheWholeLegHangsRaisedUntilTheLiftHasArrived) {
  struct Case {
    int16_t liftProgress;
    bool raised;
  };
  for (const Case c : {Case{kStage42ShuttersOpening, true}, Case{kStage42LiftRising, true},
                       Case{kStage42LiftArrived, false}}) {
    SCOPED_TRACE(c.liftProgress);
    ResetAllEnemies();
    ResetAllEnemyParts();
    StageEventFlags[kStage42LiftProgressFlag] = c.liftProgress;
    Enemy& e = Walker();
    Step();
    for (const bool front : {false, true}) {
      for (int segment = 0; segment < 3; ++segment) {
        const EnemyPart& leg = front ? Front(e, segment) : Back(e, 5 + segment);
        EXPECT_EQ(leg.visualOffsetY == kStage42LegRaisedOnLift, c.raised)
            << (front ? "front " : "back ") << segment;
      }
    }
  }
}

// The core gone, the walker staggers (state 3); once it collapses (state 4)
// the legs fold: the hips turn flat by 2 a frame, the thighs swing loose,
// the feet stay where they fell. When the flying form leaves the wreck,
// every part but the legs goes with it.
TEST_F(Stage42FramePartsTest, TheCollapsedWalkersLegsFoldAndItsOtherPartsGoWithIt) {
  Enemy& e = Walker();
  e.state = ENEMY_DESTROYED;
  Step(2);
  EXPECT_EQ(Front(e, 0).state, PART_DESTROYED) << "legs keep striding while it staggers";
  e.state = ENEMY_WRECK_FALLING;
  e.subState = 0;
  Step();
  EnemyPart& hip = Front(e, 0);
  EnemyPart& foot = Front(e, 2);
  ASSERT_EQ(hip.state, PART_AFTER_DEATH);
  EXPECT_EQ(Front(e, 1).state, PART_AFTER_DEATH);
  const double hipAngle = hip.drawAngle;
  const double footX = foot.x, footY = foot.y;
  Step();
  EXPECT_DOUBLE_EQ(std::fabs(GetAngleDifference(hip.drawAngle, hipAngle)), 2);
  EXPECT_DOUBLE_EQ(foot.x, footX);
  EXPECT_DOUBLE_EQ(foot.y, footY);

  e.subState = 1;  // the flying form is out
  Step();
  struct Slot {
    bool front;
    int slot;
    bool stays;
  };
  for (const Slot s : {Slot{false, 0, false}, {false, 1, false}, {false, 4, false},
                       {false, 3, false}, {false, 11, false}, {false, 9, false},
                       {false, 10, false}, {false, 8, false}, {false, 12, false},
                       {false, 13, false}, {true, 3, false}, {true, 8, false}, {true, 6, false},
                       {false, 5, true}, {false, 6, true}, {false, 7, true}, {true, 0, true},
                       {true, 2, true}}) {
    SCOPED_TRACE(testing::Message() << (s.front ? "front " : "back ") << s.slot);
    const EnemyPart* p = stage_harness::ListedPart(e, s.front, s.slot);
    EXPECT_EQ(p != nullptr, s.stays);
  }
}

// ---- the front arm ------------------------------------------------------------------------

// The turns the front arm takes at its opportunities: 0 none, 1 gatling,
// 2 cluster shell, 3 shotgun; `fist` when the back arm is told to throw the
// rocket fist instead.
struct Turn {
  int16_t attack;
  bool fist;
  bool operator==(const Turn&) const = default;
};

std::vector<Turn> RecordTurns(Enemy& e, EnemyPart& forearm, int opportunities) {
  std::vector<Turn> turns;
  EnemyPart& back = Stage42FramePartsTest::Back(e, 1);
  EnemyPart& backLauncher = Stage42FramePartsTest::Back(e, 4);
  const int32_t period = ScaleByDifficulty(kStage42ArmAttackPeriod, 2, false);
  const int32_t phase = ScaleByDifficulty(kStage42ArmAttackPhase, 2, false);
  for (int i = 0; i < opportunities; ++i) {
    // Up to the frame of the opportunity.
    while (forearm.frameCount % period != phase) stage_harness::StageSetTest::Step();
    stage_harness::StageSetTest::Step();
    turns.push_back({forearm.trigger, back.trigger == STAGE42_SWING_RAISE});
    // Each attack is over at once: the fist reports it done, the rocket fist
    // is home.
    forearm.trigger = 0;
    back.trigger = 0;
    backLauncher.trigger = 0;
  }
  return turns;
}

TEST_F(Stage42FramePartsTest, FrontArmCyclesGatlingRocketFistClusterShotgunFromItsSecondChance) {
  struct Case {
    const char* name;
    int16_t type;
    int16_t subState;
    int16_t gauge;
    std::vector<Turn> turns;
  };
  const Turn none{0, false}, gatling{1, false}, fist{0, true}, cluster{2, false},
      shotgun{3, false};
  const Case cases[] = {
      {"walker", kStage42WalkerBossType, 0, 150,
       {none, gatling, fist, cluster, shotgun, gatling, fist}},
      {"walker, gauge below 50", kStage42WalkerBossType, 0, 49,
       {none, gatling, shotgun, cluster, shotgun, gatling, shotgun}},
      {"walker, gauge at 50", kStage42WalkerBossType, 0, 50,
       {none, gatling, fist, cluster, shotgun}},
      {"flying form, first fight", kStage42FlyingBossType, 0, 150,
       {none, gatling, fist, shotgun, fist, gatling}},
      {"flying form, armoured", kStage42FlyingBossType, 100, 150,
       {none, gatling, none, shotgun, none, gatling}},
      {"flying form, docking", kStage42FlyingBossType, 40, 150, {none, none, none}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = Owner(c.type, kWalkerTree);
    e.subState = c.subState;
    BossGaugeValue = c.gauge;
    EnemyPart& forearm = Front(e, 4);
    EXPECT_EQ(RecordTurns(e, forearm, static_cast<int>(c.turns.size())), c.turns);
  }
}

TEST_F(Stage42FramePartsTest, FrontArmWaitsOnTheLiftAndOnTheLasersButCountsItsChances) {
  Enemy& e = Walker();
  EnemyPart& forearm = Front(e, 4);
  StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftRising;
  Step(1200);
  EXPECT_EQ(Stage42ArmOpportunities(forearm), 0) << "no chance before the lift arrives";
  StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftArrived;
  e.work1 = 1;  // a laser charges
  const std::vector<Turn> blocked = RecordTurns(e, forearm, 3);
  EXPECT_EQ(blocked, (std::vector<Turn>{{0, false}, {0, false}, {0, false}}));
  EXPECT_EQ(Stage42ArmOpportunities(forearm), 3);
  e.work1 = 0;
  EXPECT_EQ(RecordTurns(e, forearm, 1), (std::vector<Turn>{{1, false}}))
      << "the cycle starts where it stood";
}

// The first attack comes at the second opportunity: frame 40 + 260 of the
// forearm's clock, both scaled, one difficulty harder on this stage.
TEST_F(Stage42FramePartsTest, FirstFrontArmAttackComesAtTheSecondScaledOpportunity) {
  struct Case {
    int16_t difficulty;
    int32_t frame;
  };
  const Case cases[] = {{0, 59 + 388}, {1, 46 + 302}, {2, 46 + 302}, {3, 40 + 260}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.difficulty);
    ResetAllEnemies();
    ResetAllEnemyParts();
    CurrentDifficulty = c.difficulty;
    Enemy& e = Walker();
    EnemyPart& forearm = Front(e, 4);
    int32_t started = -1;
    for (int i = 0; i < 1000 && started < 0; ++i) {
      Step();
      if (forearm.trigger != 0) started = forearm.frameCount - 1;
    }
    EXPECT_EQ(started, c.frame);
    EXPECT_EQ(forearm.trigger, STAGE42_ATTACK_GATLING);
    EXPECT_EQ(Front(e, 3).trigger, STAGE42_ATTACK_GATLING) << "the upper arm hears of it";
  }
}

TEST_F(Stage42FramePartsTest, TheLauncherPassesTheAttackToItsFistAndEndsItOnTheFistsWord) {
  Enemy& e = Walker();
  EnemyPart& forearm = Front(e, 4);
  EnemyPart& launcher = Front(e, 7);
  forearm.trigger = STAGE42_ATTACK_CLUSTER;
  Step();
  EXPECT_EQ(launcher.trigger, STAGE42_ATTACK_CLUSTER);
  Stage42FistFiring(launcher) = 1;
  Step();
  EXPECT_EQ(Stage42FistFiring(forearm), 1);
  const double held = forearm.drawAngle;
  Step(3);
  EXPECT_DOUBLE_EQ(forearm.drawAngle, held) << "the arm holds still while the fist fires";
  Stage42FistDone(launcher) = 1;
  Step();
  EXPECT_EQ(forearm.trigger, 0);
  Step();
  EXPECT_EQ(launcher.trigger, 0);
  EXPECT_EQ(Stage42FistDone(launcher), 0);
}

// ---- the rocket fist ---------------------------------------------------------------------

TEST_F(Stage42FramePartsTest, RocketFistFliesAtItsDifficultysSpeedToTheWallOrFloorAndComesHome) {
  struct Case {
    const char* name;
    int16_t difficulty;
    double angle;
    double speed;
    bool wall;  // else the floor
  };
  const Case cases[] = {
      {"EASY, to the wall", 0, 512, 6.6, true},
      {"NORMAL, to the wall", 1, 512, 6.8, true},
      {"HARD, to the floor", 2, 320, 7.0, false},
      {"INSANE, to the floor", 3, 320, 7.2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemies();
    ResetAllEnemyParts();
    for (Effect& effect : EffectTable) effect = Effect{};
    CurrentDifficulty = c.difficulty;
    Enemy& e = Walker();
    e.work3 = 1;  // keeps the lasers out of the way
    EnemyPart& forearm = Back(e, 1);
    EnemyPart& launcher = Back(e, 4);
    EXPECT_EQ(launcher.shotTestMode, 0) << "the back launcher takes no shots at rest";
    // The strike has been held 16 frames.
    forearm.trigger = STAGE42_SWING_STRIKE;
    Stage42SwingAngle(forearm) = c.angle;
    forearm.drawAngle = c.angle;
    Stage42SwingFrames(forearm) = kSwingFramesForTest;
    Step();
    ASSERT_EQ(launcher.trigger, kStage42FistOut);
    EXPECT_DOUBLE_EQ(Stage42FistSpeed(launcher), c.speed);
    EXPECT_EQ(launcher.contactDamage, 64);
    EXPECT_EQ(launcher.shotTestMode, 2);
    const double reach = launcher.attachX;
    Step();
    EXPECT_NEAR(launcher.attachX - reach, c.speed, 1e-9);

    // Out until its tip (90 px along the arm) passes the line.
    auto tipPassed = [&] {
      const double tipX = launcher.x + 90 * CosOfAngle(launcher.drawAngle);
      const double tipY = GetPartVisualY(launcher) + 90 * SinOfAngle(launcher.drawAngle);
      return c.wall ? tipX <= kStage42ArenaWallX : tipY >= kStage42ArenaFloorY;
    };
    bool passedBefore = false;
    int frames = 0;
    while (Stage42FistSpeed(launcher) > 0 && frames < 400) {
      passedBefore = tipPassed();
      Step();
      ++frames;
    }
    ASSERT_EQ(Stage42FistSpeed(launcher), 0);
    EXPECT_FALSE(passedBefore) << "it stops on the first frame past the line";
    EXPECT_TRUE(tipPassed());
    EXPECT_EQ(CountEffects(EFFECT_ALT_FIREBALL_MEDIUM), 1);
    EXPECT_EQ(ShakeDuration, 64);
    // It stands 9 frames (the first one included), then comes home.
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(launcher.trigger, kStage42FistOut) << i;
      Step();
    }
    EXPECT_EQ(launcher.trigger, kStage42FistReturning);
    EXPECT_EQ(CountEffects(EFFECT_ALT_FIREBALL_MEDIUM), 1) << "one blast where it struck";
    double speed = 0;
    int home = 0;
    while (launcher.trigger == kStage42FistReturning && home < 600) {
      Step();
      ++home;
      EXPECT_LE(Stage42FistSpeed(launcher), 9.0 + 1e-9);
      EXPECT_GE(Stage42FistSpeed(launcher), speed - 1e-9);
      speed = Stage42FistSpeed(launcher);
    }
    EXPECT_EQ(launcher.trigger, 0);
    EXPECT_DOUBLE_EQ(launcher.attachX, kStage42FistHomeReach);
    EXPECT_EQ(forearm.trigger, STAGE42_SWING_IDLE);
    EXPECT_EQ(e.state, ENEMY_ACTIVE);
  }
}

TEST_F(Stage42FramePartsTest, FlyingFormsFistFliesOut390PxThenSlowsToAStop) {
  Enemy& e = Owner(kStage42FlyingBossType, kFlyingTree, 1200, 2900);
  EnemyPart& forearm = Back(e, 1);
  EnemyPart& launcher = Back(e, 4);
  forearm.trigger = STAGE42_SWING_STRIKE;
  Stage42SwingAngle(forearm) = 512;
  forearm.drawAngle = 512;
  Stage42SwingFrames(forearm) = kSwingFramesForTest;
  Step();
  ASSERT_EQ(launcher.trigger, kStage42FistOut);
  const double full = Stage42FistSpeed(launcher);
  while (launcher.attachX <= 390) {
    EXPECT_DOUBLE_EQ(Stage42FistSpeed(launcher), full);
    Step();
  }
  int frames = 0;
  while (Stage42FistSpeed(launcher) > 0 && frames < 200) {
    const double before = Stage42FistSpeed(launcher);
    Step();
    ++frames;
    EXPECT_NEAR(before - Stage42FistSpeed(launcher), std::min(0.1, before), 1e-9);
  }
  EXPECT_EQ(Stage42FistSpeed(launcher), 0);
  EXPECT_GT(launcher.attachX, 390);
  EXPECT_LE(launcher.attachX, 640);
  EXPECT_EQ(CountEffects(EFFECT_ALT_FIREBALL_MEDIUM), 0) << "nothing struck in the air";
}

TEST_F(Stage42FramePartsTest, BackArmRaisesHoldsThenStrikesAtTheMechAndLaunches) {
  Enemy& e = Walker();
  e.work3 = 1;
  EnemyPart& forearm = Back(e, 1);
  EnemyPart& upper = Back(e, 0);
  EnemyPart& launcher = Back(e, 4);
  Step(80);  // the arm comes to rest at 384
  ASSERT_DOUBLE_EQ(forearm.drawAngle, 384);
  PutMechCircleAt(200, GetPartVisualY(forearm));
  forearm.trigger = STAGE42_SWING_RAISE;
  int raised = 0;
  while (forearm.trigger == STAGE42_SWING_RAISE && raised < 300) {
    Step();
    ++raised;
    // The walker raises its fist to 352 + 64; the upper arm hears the angle.
    EXPECT_DOUBLE_EQ(Stage42SwingAngle(upper), Stage42SwingAngle(forearm));
  }
  // 384 to 416 by 2 a frame: there on the 16th frame, which counts as the
  // first of the 65 it holds before it strikes.
  EXPECT_EQ(raised, 15 + 65);
  EXPECT_EQ(forearm.trigger, STAGE42_SWING_STRIKE);
  EXPECT_EQ(upper.trigger, STAGE42_SWING_STRIKE);
  int strike = 0;
  while (launcher.trigger == 0 && strike < 200) {
    Step();
    ++strike;
  }
  EXPECT_EQ(launcher.trigger, kStage42FistOut);
  EXPECT_NEAR(forearm.drawAngle, Stage42SwingAngle(forearm), 1e-9);
}

// ---- the lasers -----------------------------------------------------------------------------

TEST_F(Stage42FramePartsTest, LasersChargeOnTheirScaledTurnsAndFireSeventyFramesBeforeTheEnd) {
  struct Case {
    int16_t difficulty;
    int32_t oddStart, evenStart;  // the first turn past frame 280
    int32_t charge;
  };
  // Periods 280 (scaled 418, 326, 326, 280) at phases 100 (odd slot) and
  // 60 (even slot), scaled as well.
  const Case cases[] = {{0, 418 + 149, 418 + 89, 149},
                        {1, 326 + 116, 326 + 69, 110},
                        {2, 326 + 116, 326 + 69, 110},
                        {3, 280 + 100, 280 + 60, 110}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllEnemyBullets();
    CurrentDifficulty = c.difficulty;
    Enemy& e = Walker();
    Stage42ArmOpportunities(Front(e, 4)) = -5000;  // the front arm stays idle
    struct Seen {
      int slot;
      int32_t chargeAt = -1, beamAt = -1, triggerAtCharge = 0, endTrigger = -1, endFiring = -1;
      double angleAtCharge = 0, angleAtBeam = 0;
    };
    Seen seen[] = {{13}, {14}};
    for (int frame = 0; frame < 800; ++frame) {
      Step();
      for (Seen& s : seen) {
        EnemyPart& laser = Back(e, s.slot);
        if (s.chargeAt < 0 && CountBeams(laser, 0) > 0) {
          s.chargeAt = laser.frameCount - 1;
          s.triggerAtCharge = laser.trigger;
          s.angleAtCharge = laser.drawAngle;
          EXPECT_EQ(Stage42BeamFiring(laser), 0);
        }
        if (s.beamAt < 0 && CountBeams(laser, 28) > 0) {
          s.beamAt = laser.frameCount - 1;
          s.angleAtBeam = laser.drawAngle;
          EXPECT_EQ(Stage42BeamFiring(laser), 1);
          EXPECT_EQ(laser.trigger, 69);
        }
        if (s.chargeAt >= 0 && laser.frameCount - 1 == s.chargeAt + c.charge - 1) {
          s.endTrigger = laser.trigger;
          s.endFiring = Stage42BeamFiring(laser);
        }
      }
    }
    for (const Seen& s : seen) {
      SCOPED_TRACE(s.slot);
      EXPECT_EQ(s.chargeAt, s.slot == 13 ? c.oddStart : c.evenStart);
      EXPECT_EQ(s.triggerAtCharge, c.charge - 1);
      EXPECT_EQ(s.beamAt, s.chargeAt + c.charge - 70);
      EXPECT_DOUBLE_EQ(s.angleAtBeam, s.angleAtCharge) << "it holds still while it charges";
      EXPECT_EQ(s.endTrigger, 0) << "the charge is over after its length";
      EXPECT_EQ(s.endFiring, 0);
    }
  }
}

TEST_F(Stage42FramePartsTest, LaserFiresFiveTurnsInSevenAndNoneWhileTheFrontArmAttacks) {
  CurrentDifficulty = 3;  // turns every 280 frames from 380 (odd slot)
  Enemy& e = Walker();
  EnemyPart& laser = Back(e, 13);
  Stage42ArmOpportunities(Front(e, 4)) = -5000;
  int nextTurn = 0;
  auto chargesOver = [&](int turns) {
    int charges = 0;
    for (int t = 0; t < turns; ++t, ++nextTurn) {
      while (laser.frameCount < 380 + 280 * nextTurn) Step();
      Step();
      charges += laser.trigger > 0 ? 1 : 0;
    }
    return charges;
  };
  EXPECT_EQ(chargesOver(7), 5);
  EXPECT_EQ(chargesOver(7), 5) << "the next seven as well";
  e.work3 = STAGE42_ATTACK_GATLING;  // the front arm attacks
  EXPECT_EQ(chargesOver(5), 0);
  EXPECT_EQ(Stage42LaserTurns(laser), 5) << "the skipped turns still count";
}

TEST_F(Stage42FramePartsTest, LasersRestAtFiveTwelveBeforeTheLiftArrivesAndHangWhenTheWalkerDies) {
  StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftRising;
  Enemy& e = Walker();
  EnemyPart& laser = Back(e, 13);
  laser.drawAngle = 600;
  Step(600);
  EXPECT_EQ(laser.trigger, 0);
  EXPECT_DOUBLE_EQ(laser.drawAngle, 512);
  laser.drawAngle = 600;
  e.state = ENEMY_DESTROYED;
  Step(2);
  EXPECT_EQ(laser.state, PART_DESTROYED);
  // One more frame toward the mech (2.4), then it hangs toward 512 by 4.8.
  EXPECT_NEAR(laser.drawAngle, 600 - 2.4 - 4.8, 1e-9);
}

// ---- the core ------------------------------------------------------------------------------

TEST_F(Stage42FramePartsTest, CoreIsHiddenUntilOpenedThenATargetWhoseEndEndsItsOwner) {
  struct Case {
    int16_t type;
    int slot;
    int32_t hp;
  };
  const Case cases[] = {{kStage42WalkerBossType, 9, 26000}, {kStage42FlyingBossType, 7, 31000}};
  for (const Case c : cases) {
    SCOPED_TRACE(c.type);
    ResetAllEnemies();
    ResetAllEnemyParts();
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    Enemy& e = c.type == kStage42WalkerBossType ? Walker() : Owner(c.type, kFlyingTree);
    EnemyPart& core = Back(e, c.slot);
    EXPECT_EQ(core.hp, c.hp);
    EXPECT_EQ(core.maxHp, c.hp);
    BossGaugeValue = 0;
    Step(10);
    EXPECT_EQ(core.shotTestMode, 0);
    EXPECT_EQ(core.frame, -1);
    EXPECT_EQ(BossGaugeValue, 0);
    EXPECT_EQ(CountMarkers(MARKER_TARGET), 0);

    core.trigger = kStage42CoreOpened;
    Step();
    EXPECT_EQ(core.trigger, kStage42CoreTargeted);
    EXPECT_EQ(core.shotTestMode, 2);
    EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
    EXPECT_EQ(BossGaugeValue, 150);
    std::vector<int32_t> frames;
    for (int i = 0; i < 12; ++i) {
      Step();
      frames.push_back(core.frame);
    }
    for (int32_t f : frames) EXPECT_TRUE(f >= 0 && f <= 3) << f;
    EXPECT_NE(frames.front(), frames.back());
    EXPECT_EQ(CountMarkers(MARKER_TARGET), 1) << "one marker only";

    DamageEnemyPart(core, c.hp / 2);
    Step();
    EXPECT_EQ(BossGaugeValue, 75);
    DamageEnemyPart(core, c.hp / 2);
    ASSERT_EQ(core.state, PART_DESTROYED);
    Step();
    EXPECT_EQ(e.forceDestroy, 1);
    EXPECT_EQ(e.state, ENEMY_DESTROYED);
    EXPECT_EQ(stage_harness::ListedPart(e, false, c.slot), nullptr) << "the core is gone";
  }
}

TEST_F(Stage42FramePartsTest, CoverSwingsOpenAndShutByEightAFrame) {
  Enemy& e = Walker();
  EnemyPart& cover = Back(e, 10);
  cover.trigger = kStage42CoverOpen;
  Step();
  EXPECT_DOUBLE_EQ(cover.drawAngle, 1016);
  Step(20);
  EXPECT_DOUBLE_EQ(cover.drawAngle, 896);
  cover.trigger = kStage42CoverClose;
  Step(3);
  EXPECT_DOUBLE_EQ(cover.drawAngle, 920);
  Step(20);
  EXPECT_DOUBLE_EQ(cover.drawAngle, 0);
}

// ---- the body -------------------------------------------------------------------------------

TEST_F(Stage42FramePartsTest, BodySetsTheCeilingLine103PxAboveItself) {
  Enemy& e = Walker();
  const EnemyPart& body = Back(e, 11);
  EXPECT_EQ(body.hp, -1);
  EXPECT_EQ(body.shotTestMode, 2);
  EXPECT_EQ(body.hitRadius[1], 48);
  e.visualOffsetY2 = -30;
  Step();
  EXPECT_DOUBLE_EQ(StageScratch[kStage42CeilingLine], GetPartVisualY(body) - 103);
  EXPECT_NEAR(StageScratch[kStage42CeilingLine], kWalkerY - 93 - 30 - 103, 1e-9);
}

TEST_F(Stage42FramePartsTest, MainJetBlowsFadingSmokeDownBeforeTheFlight) {
  Enemy& e = Owner(kStage42FlyingBossType, kFlyingTree, 800, 2900);
  e.subState = -5;
  EnemyPart& jet = Back(e, 5);
  // The set-up frame blew the first puff, at full strength 255.
  std::vector<int16_t> strengths;
  for (const Effect& fx : EffectTable) {
    if (fx.state != EFFECT_FREE && fx.kind == kStage42FallingSmokeEffectKind) {
      strengths.push_back(fx.moveAngle);
    }
  }
  ASSERT_EQ(strengths.size(), 1u);
  EXPECT_EQ(strengths[0], 255);
  std::vector<int32_t> pictures;
  for (int i = 0; i < 12; ++i) {
    Step();
    pictures.push_back(jet.frame);
  }
  for (int32_t f : pictures) EXPECT_TRUE(f == 2 || f == 3) << f;
  EXPECT_EQ(CountEffects(kStage42FallingSmokeEffectKind), 4) << "a puff every 4th frame";
  EXPECT_EQ(Stage42JetSmoke(jet), 255 - 13);
  e.subState = 0;
  Step(8);
  EXPECT_TRUE(jet.frame == 6 || jet.frame == 7) << jet.frame;
  FlightMode = 1;
  const int puffs = CountEffects(kStage42FallingSmokeEffectKind);
  Step(8);
  EXPECT_LE(CountEffects(kStage42FallingSmokeEffectKind), puffs) << "none in flight";
}

TEST_F(Stage42FramePartsTest, FistJetBurnsBehindTheFlyingFistAndBackOnItsReturn) {
  Enemy& e = Walker();
  EnemyPart& launcher = Back(e, 4);
  EnemyPart& jet = Back(e, 3);
  Step(80);
  EXPECT_EQ(jet.frame, STAGE42_FIST_JET);
  launcher.trigger = kStage42FistOut;
  Stage42FistSpeed(launcher) = 0.0001;  // flying, but not yet anywhere
  Step(2);
  EXPECT_TRUE(jet.frame == 11 || jet.frame == 12);
  EXPECT_DOUBLE_EQ(jet.attachX, -50);
  launcher.trigger = kStage42FistReturning;
  Stage42FistSpeed(launcher) = 1;
  Step(2);
  EXPECT_DOUBLE_EQ(jet.attachX, 50);
  EXPECT_DOUBLE_EQ(jet.drawAngle, launcher.drawAngle);
  launcher.trigger = 0;
  const int32_t lit = jet.frame;
  Step();
  EXPECT_EQ(jet.frame, lit - 1);
  Step(10);
  EXPECT_EQ(jet.frame, STAGE42_FIST_JET) << "it burns out to nothing";
}

// ---- the gate's release shot -------------------------------------------------------------

TEST_F(Stage42FramePartsTest, ReleaseShotSlidesIn240PxAt11Point2AndShakesTheView) {
  Enemy& gate = SetUpObject(Code(1, kStage42GateType), 600, 3000);
  SpawnEnemyPartInFrontList(0, kStage42LauncherPartType, 0, 0, 0, gate, nullptr, 5);
  Step();
  EnemyPart& shot = Front(gate, 0);
  EXPECT_DOUBLE_EQ(shot.attachX, -256);
  EXPECT_EQ(shot.frame, 5);
  Step(5);
  EXPECT_DOUBLE_EQ(shot.attachX, -256) << "it waits for the gate";
  shot.trigger = 1;
  int frames = 0;
  while (shot.state == PART_ACTIVE && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 22);  // 240 px at 11.2: 21 steps and the last short one
  EXPECT_EQ(shot.state, PART_DESTROYED);
  EXPECT_EQ(ShakeDuration, 4);
  Step();
  EXPECT_NE(stage_harness::ListedPart(gate, true, 0), nullptr);
  Step();
  EXPECT_EQ(stage_harness::ListedPart(gate, true, 0), nullptr);
}

// ---- the final flash ----------------------------------------------------------------------

// The closing explosion grows by 1.6 a frame from below the view: past 50
// on frame 32 the white-out starts, past 80 on frame 51 its own glow fades
// by 1 every other frame (frames 51, 53, ...) from 128, and at 96 (frame
// 113) the white-out, risen by 1 a frame since frame 32 to 81, fades by 1 a
// frame to 0 on frame 193, which ends the flash.
TEST_F(Stage42FramePartsTest, ClosingExplosionAndWhiteOutRunTheFinalFlashToItsEnd) {
  CameraX = -300;
  CameraY = -2000;
  Enemy& flash = SetUpObject(Code(1, kStage42FinalFlashType), 600, 2200);
  SpawnEnemyPartInFrontList(0, kStage42ShoulderPartType, 0, 0, 0, flash, nullptr, 1);
  SpawnEnemyPartInFrontList(1, kStage42ShoulderPartType, 0, 0, 0, flash, nullptr, 2);
  EnemyPart& blast = *stage_harness::ListedPart(flash, true, 0);
  EnemyPart& white = *stage_harness::ListedPart(flash, true, 1);
  int whiteInFrom = -1, whiteOutFrom = -1, endedAt = -1;
  for (int frame = 1; frame <= 250 && endedAt < 0; ++frame) {
    Step();
    if (frame == 1) {
      EXPECT_EQ(blast.blendValue, 128);
      EXPECT_DOUBLE_EQ(blast.viewMargin, -1);
      EXPECT_DOUBLE_EQ(white.drawScale, 1200);
      EXPECT_DOUBLE_EQ(blast.x, 300 + 320);
      EXPECT_DOUBLE_EQ(blast.y, 2000 + 400 + 32) << "below the view's bottom";
      EXPECT_DOUBLE_EQ(white.y, 2000 + 200);
    }
    if (frame == 51) {
      EXPECT_EQ(blast.blendValue, 127);
    }
    if (whiteInFrom < 0 && flash.subState == 1) {
      whiteInFrom = frame;
      EXPECT_EQ(white.blendValue, 1);
      EXPECT_EQ(ShakeDuration, 16);
    }
    if (whiteOutFrom < 0 && flash.subState == 2) {
      whiteOutFrom = frame;
      EXPECT_EQ(blast.blendValue, 96);
      EXPECT_EQ(white.blendValue, 80);
    }
    if (flash.state == ENEMY_DESTROYED) endedAt = frame;
  }
  EXPECT_EQ(whiteInFrom, 32);
  EXPECT_EQ(whiteOutFrom, 113);
  EXPECT_EQ(endedAt, 193);
}

}  // namespace
