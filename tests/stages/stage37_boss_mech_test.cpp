// Stage 37: the boss mech's build and entrance, its flight (target point,
// hover and bit launch, 640-frame phases), the swoop onto the deck, the
// ground attack (approach, lock, dash by difficulty, blade raised and swung
// by the arm and blade parts), its squeeze death and its falling wreck; the
// bit's glide, dash pattern, volleys, return, dock and relaunch, and its end
// with the boss; the legs' poses and the gun's fire.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/picture_loads.h"
#include "enemies/standard/behaviour_kit.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/part_tree.h"
#include "stage_harness.h"
#include "stages/stage37_boss_mech.h"
#include "world/effects.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

namespace {

using stage_harness::Code;

constexpr int32_t kBossMechCode = SpawnCode(2, kStage37BossType);

class Stage37Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(37);
    // A deck 2048 px wide (the boss lands between x 960 and 1408).
    map_test::UseEmptyMap(64, 20);
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 1);
    CameraBoundRight = CameraTargetRight = StageBoundRight = 2048;
    PutMechCircleAt(300, 420);
    MustKillCount = 1;
  }

 public:
  static EnemyPart* Back(const Enemy& boss, int slot) {
    return GetOwnedPart(boss, PartList::kBack, slot);
  }
  static EnemyPart* Front(const Enemy& boss, int slot) {
    return GetOwnedPart(boss, PartList::kFront, slot);
  }
  static Enemy& SetUpBoss(double x, double y) { return SetUpObject(kBossMechCode, x, y); }
  static void StepWithBullets(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  // A boss standing on the deck at x in its ground phase (approach step).
  static Enemy& GroundBoss(double x) {
    Enemy& boss = SetUpBoss(x, 200);
    boss.x = x;
    boss.subState = BOSS37_GROUND;
    boss.speed = 0;
    boss.vx = boss.vy = 0;
    Stage37BossApproachTimer(boss) = 120;
    int frames = 0;
    while ((boss.airborne != 0 || boss.slideCrouch > 0) && frames++ < 200) Step();
    return boss;
  }
};

// ---- the build and the entrance --------------------------------------------------------------

TEST_F(Stage37Test, BossBuildsItsFourteenPartsAndItsBody) {
  CameraX = -640;  // the view spans x 640-1280
  Enemy& boss = SetUpBoss(1600, 200);
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(boss.hp, 12000);
  stage_harness::ExpectHitCircles(boss, {{20, -22, -48}, {27, 5, -52}, {13, -12, -76}, {20, -1, -7}});
  EXPECT_EQ(boss.boxHalfWidth, 16);
  EXPECT_EQ(boss.boxUp, 16);
  EXPECT_EQ(boss.contactDown, 96);
  EXPECT_DOUBLE_EQ(boss.viewMargin, 128);
  EXPECT_DOUBLE_EQ(boss.despawnMargin, -1);
  EXPECT_EQ(boss.subState, BOSS37_FLIGHT_BRAKE);
  EXPECT_EQ(boss.frontPartsMayGoBehind, 1);
  // The mech (x 300) is left of the boss: the flight point lies to its right.
  EXPECT_DOUBLE_EQ(Stage37BossTargetSide(boss), 320);

  EXPECT_EQ(enemy_test::PartsInUse(), 14);
  // List, slot, type, attach point, parent slot (-1: the body) and whether
  // that is in the back list.
  stage_harness::ExpectPartTree(boss, {
      {false, 0, 27, 7, -52, -1},       {false, 1, 27, 47, 0, 0, true},
      {false, 2, 28, 88, 3, 1, true},   {false, 3, 26, 0, 0, -1},
      {false, 4, 26, 52, 0, 3, true},   {false, 5, 26, 52, 0, 4, true},
      {false, 6, 26, 12, -48, -1},      {false, 7, 29, 0, -78, -1},
      {true, 0, 26, 0, 0, -1},          {true, 1, 26, 52, 0, 0},
      {true, 2, 26, 52, 0, 1},          {true, 3, 30, 7, -56, -1},
      {true, 4, 27, 7, -52, -1},        {true, 5, 27, 47, 0, 4},
  });
  // Each leg and arm gun keeps the role it was built with.
  struct Role {
    bool front;
    int slot;
    int32_t role;
  };
  const Role roles[] = {{false, 0, 2}, {false, 1, 3}, {false, 3, 0}, {false, 4, 1},
                        {false, 5, 2}, {false, 6, 3}, {true, 0, 0},  {true, 1, 1},
                        {true, 2, 2},  {true, 4, 0},  {true, 5, 1}};
  for (const Role& r : roles) {
    SCOPED_TRACE(testing::Message() << (r.front ? "front " : "back ") << r.slot);
    const EnemyPart* part = r.front ? Front(boss, r.slot) : Back(boss, r.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Stage37LimbRole(*part), r.role);
  }
  // The legs stop shots and pass them to the body; the blade takes none.
  const EnemyPart& thigh = *Front(boss, 0);
  EXPECT_EQ(thigh.shotTestMode, 2);
  EXPECT_EQ(thigh.damageMode, 0);
  EXPECT_EQ(thigh.hitRadius[2], 15);
  EXPECT_EQ(thigh.hitOffsetX[2], 40);
  EXPECT_EQ(Front(boss, 1)->hitOffsetX[3], 54);
  EXPECT_EQ(Front(boss, 2)->hitRadius[0], 16);
  const EnemyPart& blade = *Back(boss, kStage37BladeSlot);
  EXPECT_EQ(blade.shotTestMode, 0);
  EXPECT_EQ(blade.contactDamage, 64);
  EXPECT_EQ(blade.hitRadius[3], 42);
  EXPECT_EQ(blade.hitOffsetY[0], -107);
}

TEST_F(Stage37Test, BossEntersFromBeyondTheRightEdgeOfTheView) {
  struct Case {
    double cameraLeft, spawnX, wantX;
  };
  // The right edge plus the 128-px margin: x 768 with the view at 0.
  const Case cases[] = {{0, 400, 768}, {0, 767, 768}, {0, 900, 900}, {640, 1000, 1408}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cameraLeft << " " << c.spawnX);
    SetUp();
    CameraX = -c.cameraLeft;
    Enemy& boss = SetUpBoss(c.spawnX, 200);
    EXPECT_DOUBLE_EQ(boss.x, c.wantX);
  }
}

TEST_F(Stage37Test, AFullPartPoolFreesTheBoss) {
  Enemy* boss = SetUpWithPartPoolRoom(13, kBossMechCode, 900, 200);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->state, ENEMY_FREE);
}

// ---- the flight ----------------------------------------------------------------------------

TEST_F(Stage37Test, FlightHeadsForAPoint320PxBesideAnd96PxAboveTheMech) {
  PutMechCircleAt(40, 300);  // the mech at the far left
  Enemy& boss = SetUpBoss(900, 200);
  struct Case {
    double x, y;
    int16_t off;   // the heading's offset from the angle to the point
    int16_t turn;  // what is left of it after the frame's turn
  };
  // The point: (40 + 320, 300 - 96) = (360, 204).
  const Case cases[] = {{900, 200, 100, 96}, {420, 264, 3, 0}, {300, 150, -2, 0}, {420, 150, -40, -36}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    boss.subState = BOSS37_FLIGHT;
    boss.speed = 0;
    boss.vx = boss.vy = 0;
    boss.x = c.x;
    boss.y = c.y;
    Stage37BossPhaseFrames(boss) = 10;
    const int16_t aim = GetAngleTo(c.x, c.y, 360, 204);
    boss.spawnAngle = WrapAngle(aim + c.off);
    Step();
    // Turned by up to 4 toward the point, and sped up by 0.1 toward the cruise.
    EXPECT_DOUBLE_EQ(boss.spawnAngle, WrapAngle(aim + c.turn));
    EXPECT_DOUBLE_EQ(boss.speed, 0.1);
  }
  // The point stays beside the mech on the boss's side.
  EXPECT_DOUBLE_EQ(Stage37BossTargetSide(boss), 320);
  // The bit's dock point.
  EXPECT_DOUBLE_EQ(StageScratch[0], boss.x);
  EXPECT_DOUBLE_EQ(StageScratch[1], boss.y - 50);
}

TEST_F(Stage37Test, TheBossHoversWhileItLaunchesItsBitOnFrame350OfItsFirstFlightOnly) {
  Enemy& boss = SetUpBoss(900, 150);
  boss.subState = BOSS37_FLIGHT;
  boss.speed = 2;
  Stage37BossPhaseFrames(boss) = 300;
  std::vector<double> speeds;
  for (int frame = 301; frame <= 362; ++frame) {
    Step();
    speeds.push_back(boss.speed);
    ASSERT_EQ(Stage37BossPhaseFrames(boss), frame);
    SCOPED_TRACE(frame);
    EXPECT_EQ(CountEnemies(kStage37BitType), frame >= 350 ? 1 : 0);
  }
  // Up to frame 310 it speeds up toward its cruise (2.4 or more) by 0.1 a
  // frame, reaching 3; frames 311-359 brake toward 0 by 0.1 a frame.
  EXPECT_NEAR(speeds[310 - 301], 3.0, 1e-9);
  EXPECT_NEAR(speeds[311 - 301], 2.9, 1e-9);
  EXPECT_DOUBLE_EQ(speeds[340 - 301], 0);
  EXPECT_DOUBLE_EQ(speeds[359 - 301], 0);
  EXPECT_GT(speeds[360 - 301], 0);
  const Enemy* bit = FindEnemy(kStage37BitType);
  ASSERT_NE(bit, nullptr);
  EXPECT_EQ(bit->mustKill, 0);
  EXPECT_EQ(Stage37BossBitsLaunched(boss), 1);

  // The next flight phase calls the docked bit out instead of a new one.
  Stage37BossPhaseFrames(boss) = 349;
  StageEventFlags[3] = -1;
  Step();
  EXPECT_EQ(StageEventFlags[3], 1);
  EXPECT_EQ(CountEnemies(kStage37BitType), 1);
}

TEST_F(Stage37Test, AFlightPhaseEndsAfter640FramesAndTheBossRisesAndSwoopsOntoTheDeck) {
  Enemy& boss = SetUpBoss(1300, 250);
  boss.subState = BOSS37_FLIGHT;
  Stage37BossBitsLaunched(boss) = 1;
  Stage37BossPhaseFrames(boss) = 638;
  Step();
  EXPECT_EQ(boss.subState, BOSS37_FLIGHT);
  Step();  // frame 640
  EXPECT_EQ(boss.subState, BOSS37_FLIGHT_END);
  EXPECT_EQ(Stage37BossApproachTimer(boss), 120);
  EXPECT_EQ(Stage37BossPhaseFrames(boss), 0);
  int frames = 0;
  while (boss.subState == BOSS37_FLIGHT_END && frames++ < 200) Step();
  // From right of x 1184 it rises up-right (832) and swoops leftward.
  ASSERT_EQ(boss.subState, BOSS37_RISE);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 832);
  EXPECT_DOUBLE_EQ(Stage37BossSwoopHeading(boss), 512);
  frames = 0;
  while (boss.subState != BOSS37_GROUND && frames++ < 2000) Step();
  ASSERT_EQ(boss.subState, BOSS37_GROUND);
  EXPECT_GT(boss.x, 960);
  EXPECT_LT(boss.x, 1408);
  // It lands under the walker's gravity and crouches.
  frames = 0;
  while (boss.airborne != 0 && frames++ < 300) Step();
  EXPECT_EQ(boss.airborne, 0);
  EXPECT_DOUBLE_EQ(boss.y + boss.boxDown, stage_harness::kFloorY);
  EXPECT_GT(boss.slideCrouch, 16);
}

TEST_F(Stage37Test, AWallBouncesTheFlyingBossBackWithHalfItsSpeed) {
  // Terrain in the flight path: a wall from row 0 to the floor at column 30.
  for (int16_t row = 0; row < stage_harness::kFloorRow; ++row) SetTile(30, row, 1);
  Enemy& boss = SetUpBoss(900, 200);
  boss.subState = BOSS37_FLIGHT;
  boss.x = 942;  // its box reaches x 962 this frame: into the wall at 960
  boss.spawnAngle = 0;
  boss.speed = 4;
  boss.vx = 4;
  boss.vy = 0;
  Stage37BossPhaseFrames(boss) = 10;
  Step();
  // A wall alone bounces it back by its move with half its speed (after the
  // frame's 0.1 toward its cruise), the heading (turned 4 toward its point)
  // mirrored about the wall.
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(boss.x, 942 - 4);
  EXPECT_NEAR(boss.speed, 2, 0.05 + 1e-9);
  EXPECT_NEAR(boss.spawnAngle, 512, 4);
}

TEST_F(Stage37Test, DuringTheFlightTheGunFiresAndOnTheGroundItDoesNot) {
  struct Case {
    int16_t subState;
    bool fires;
  };
  const Case cases[] = {{BOSS37_FLIGHT_BRAKE, true}, {BOSS37_FLIGHT, true}, {BOSS37_FLIGHT_END, false},
                        {BOSS37_GROUND, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subState);
    SetUp();
    ClearBehaviourRoutes();  // the boss alone: no bullets of other stages
    RegisterStandardBehaviours();
    RegisterStage37BossMech();
    CameraX = -400;  // the view spans x 400-1040: the gun's bullets are on screen
    PutMechCircleAt(500, 300);
    Enemy& boss = SetUpBoss(900, 250);
    bool fired = false;
    for (int i = 0; i < 400 && !fired; ++i) {
      boss.subState = c.subState;
      boss.speed = 0;
      boss.vx = boss.vy = 0;
      boss.x = 900;
      boss.y = 250;
      boss.airborne = 1;
      Stage37BossPhaseFrames(boss) = 10;
      Stage37BossApproachTimer(boss) = 500;
      StepWithBullets();
      fired = CountBullets(BULLET_LARGE) > 0;
    }
    EXPECT_EQ(fired, c.fires);
  }
}

// ---- the ground attack ------------------------------------------------------------------------

TEST_F(Stage37Test, TheDashRunsAt4Point8OnEasyUpTo6Point6OnInsane) {
  struct Case {
    int16_t difficulty;
    double speed;
  };
  const Case cases[] = {{0, 4.8}, {1, 5.4}, {2, 6.0}, {3, 6.6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    EXPECT_DOUBLE_EQ(Stage37BossDashSpeed(c.difficulty), c.speed);
    SetUp();
    CurrentDifficulty = c.difficulty;
    CameraX = -700;
    PutMechCircleAt(800, 420);
    Enemy& boss = GroundBoss(1300);
    Stage37BossApproachTimer(boss) = 1;
    double fastest = 0;
    for (int i = 0; i < 120 && Stage37BossAttackStep(boss) <= ATTACK37_DASH; ++i) {
      Step();
      if (boss.sliding) fastest = std::max(fastest, std::fabs(boss.vx));
    }
    EXPECT_NEAR(fastest, c.speed, 1e-9);
    EXPECT_GE(Stage37BossAttackStep(boss), ATTACK37_RAISE_BLADE);
  }
}

TEST_F(Stage37Test, TheBackArmRaisesTheBladeAndTheBladeSwingsHurtingOnlyWhileFullyOut) {
  CameraX = -700;
  PutMechCircleAt(800, 420);
  Enemy& boss = GroundBoss(1100);
  boss.facing = 0;
  boss.facing6 = 0;
  Stage37BossApproachTimer(boss) = 500;  // no new lock meanwhile
  Stage37BossAttackStep(boss) = ATTACK37_RAISE_BLADE;
  EnemyPart& forearm = *Back(boss, kStage37ForearmSlot);
  EnemyPart& blade = *Back(boss, kStage37BladeSlot);
  int frames = 0;
  while (Stage37BossAttackStep(boss) == ATTACK37_RAISE_BLADE && frames++ < 60) Step();
  ASSERT_EQ(Stage37BossAttackStep(boss), ATTACK37_SWING);
  EXPECT_DOUBLE_EQ(forearm.aimAngle, 831);  // facing left
  EXPECT_EQ(blade.trigger, 2);
  // Extends after ScaleByDifficulty(8, 2) counts, 5 frames out, 16 frames
  // dangerous, then a frame back every fourth frame.
  std::vector<int> frameLog, dangerLog;
  for (int i = 0; i < 80 && Stage37BossAttackStep(boss) == ATTACK37_SWING; ++i) {
    Step();
    frameLog.push_back(blade.frame);
    dangerLog.push_back(blade.shotTestMode);
  }
  EXPECT_EQ(Stage37BossAttackStep(boss), ATTACK37_SWING_DONE);
  int dangerous = 0;
  for (size_t i = 0; i < dangerLog.size(); ++i) {
    if (dangerLog[i] == 1) {
      ++dangerous;
      EXPECT_EQ(frameLog[i], 5);
    }
  }
  EXPECT_EQ(dangerous, 16);
  EXPECT_EQ(blade.frame, 0);
  EXPECT_EQ(blade.trigger, 0);
  // At step 5 the back arm holds its pose.
  const double held = forearm.aimAngle;
  Step(3);
  EXPECT_DOUBLE_EQ(forearm.aimAngle, held);
}

// ---- the death --------------------------------------------------------------------------------

TEST_F(Stage37Test, ShotDownTheBossFallsInFlamesBurstsAt560AndTakesItsBitAlong) {
  Enemy& boss = SetUpBoss(900, 200);
  boss.subState = BOSS37_FLIGHT;
  Stage37BossPhaseFrames(boss) = 349;
  Step();
  Enemy* bit = FindEnemy(kStage37BitType);
  ASSERT_NE(bit, nullptr);
  Step();
  EXPECT_EQ(BossGaugeVisible, 1);
  boss.hp = 0;
  boss.state = ENEMY_DESTROYED;
  Step();
  EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(BossGaugeVisible, 0);
  // Falls from rest by 0.24 a frame more each frame.
  double y = boss.y, vy = 0;
  int frames = 0;
  while (boss.state == ENEMY_WRECK_FALLING && frames++ < 400) {
    y += vy;
    vy += static_cast<double>(0.24f);
    Step();
    // The bit sees the gauge gone on the next frame and bursts the one after.
    if (frames == 1) {
      EXPECT_EQ(bit->state, ENEMY_DESTROYED);
    }
    if (frames == 2) {
      EXPECT_EQ(bit->state, ENEMY_FREE);
    }
    if (boss.state == ENEMY_WRECK_FALLING) {
      ASSERT_NEAR(boss.y, y, 1e-9);
    }
  }
  EXPECT_GE(y, 560);
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(boss.frame, -1);
  EXPECT_GT(CountEffects(EFFECT_SHOCK_RING), 0);
  Step();
  EXPECT_EQ(boss.state, ENEMY_FREE);
}

// ---- the bit ----------------------------------------------------------------------------------

TEST_F(Stage37Test, BitGlidesOutBrakesAndDashesToTargetsAboveTheMech) {
  Enemy& boss = SetUpBoss(900, 200);
  Step();
  Enemy* bit = SpawnEnemyBasic(kStage37BitCode, 900, 150, 704, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(bit, nullptr);
  Step();
  EXPECT_EQ(bit->hp, 6000);
  EXPECT_EQ(bit->hitRadius[0], 8);
  EXPECT_EQ(bit->contactDamage, 0);
  EXPECT_DOUBLE_EQ(bit->speed, 6.4);
  EXPECT_EQ(bit->frame, 2);
  // 6.4 braked by 0.2: 32 frames of glide, then the first target.
  int frames = 0;
  while (bit->subState == BIT37_GLIDE && frames++ < 40) {
    if (bit->speed <= 0.2 + 1e-9) break;
    Step();
  }
  const std::vector<int32_t> draws = PeekDraws(2);
  const double mechX = PlayerX, mechY = PlayerY;
  Step();
  ASSERT_EQ(bit->subState, BIT37_DASH);
  // Step 0 of the pattern: k = 280, the y draw is 0-60.
  const double wantY = mechY + 0.5 * (draws[1] % 61 - 280);
  EXPECT_NEAR(Stage37BitTargetY(*bit), wantY, 1e-9);
  EXPECT_LT(std::fabs(Stage37BitTargetX(*bit) - mechX), 1.2 * 160 + 1);
  EXPECT_EQ(Stage37BitDashStep(*bit), 1);
  (void)boss;
}

TEST_F(Stage37Test, BitFiresItsVolleyOnTheDifficultysFramesThenDashesAgain) {
  struct Case {
    int16_t difficulty;
  };
  for (const Case c : {Case{0}, Case{1}, Case{3}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    RegisterStage37BossMech();
    CurrentDifficulty = c.difficulty;
    Enemy& boss = SetUpBoss(900, 100);
    Step();
    Enemy* bit = SpawnEnemyBasic(kStage37BitCode, 600, 200, 704, -1, -1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(bit, nullptr);
    Step();
    bit->subState = BIT37_VOLLEY;
    bit->speed = 0;
    Stage37BitVolleyFrames(*bit) = 0;
    std::vector<int32_t> shotFrames;
    const int32_t end = ScaleByDifficulty(32, 1, false);
    for (int32_t f = 1; f <= end + 1; ++f) {
      boss.x = 900;
      boss.y = 100;
      const int before = CountBullets(BULLET_HEAVY);
      StepWithBullets();
      if (CountBullets(BULLET_HEAVY) > before) shotFrames.push_back(f);
    }
    const std::vector<int32_t> want = {ScaleByDifficulty(8, 2, false), ScaleByDifficulty(12, 2, false),
                                       ScaleByDifficulty(16, 2, false)};
    EXPECT_EQ(shotFrames, want);
    EXPECT_EQ(bit->subState, BIT37_DASH);
  }
}

TEST_F(Stage37Test, AfterSixHundredFramesTheBitDocksUntilTheBossCallsItOut) {
  Enemy& boss = SetUpBoss(900, 100);
  Step();
  Enemy* bit = SpawnEnemyBasic(kStage37BitCode, 850, 120, 704, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(bit, nullptr);
  Step();
  bit->frameCount = 601;
  bit->subState = BIT37_BRAKE;
  bit->speed = 1;
  int frames = 0;
  while (bit->subState != BIT37_DOCKED && frames++ < 300) {
    boss.speed = 0;
    boss.vx = boss.vy = 0;
    Step();
  }
  ASSERT_EQ(bit->subState, BIT37_DOCKED);
  EXPECT_EQ(bit->contactMode, 0);
  boss.speed = 0;
  boss.vx = boss.vy = 0;
  Step();
  EXPECT_DOUBLE_EQ(bit->x, StageScratch[0]);
  EXPECT_DOUBLE_EQ(bit->y, StageScratch[1]);
  StageEventFlags[3] = 1;
  Step();
  EXPECT_EQ(bit->subState, BIT37_GLIDE);
  EXPECT_EQ(bit->contactMode, 2);
  EXPECT_EQ(StageEventFlags[3], 0);
  // The mech (x 300 or so) is left of the bit: out up-left.
  EXPECT_DOUBLE_EQ(bit->spawnAngle, 704);
}

TEST_F(Stage37Test, ABitThatTouchesTerrainExplodesAndOneWithoutItsBossToo) {
  struct Case {
    const char* what;
    bool wall, noBoss;
  };
  const Case cases[] = {{"free sky", false, false}, {"a wall", true, false}, {"no boss", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.wall) {
      for (int16_t row = 0; row < stage_harness::kFloorRow; ++row) SetTile(17, row, 1);
    }
    Enemy& boss = SetUpBoss(1200, 100);
    Step();
    if (c.noBoss) MustKillCount = 0;
    Enemy* bit = SpawnEnemyBasic(kStage37BitCode, 600, 200, 512, -1, -1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(bit, nullptr);
    Step(4);
    EXPECT_EQ(bit->state == ENEMY_ACTIVE && bit->type == kStage37BitType, !c.wall && !c.noBoss);
    (void)boss;
  }
}

// ---- the legs -----------------------------------------------------------------------------------

TEST_F(Stage37Test, LegsTakeTheirPoseFromTheBossesState) {
  struct Case {
    const char* what;
    int32_t attackStep;
    int16_t slideCrouch;
    double vx;
    int16_t frontThigh, backFoot;
  };
  // Facing left; a boss on the ground.
  const Case cases[] = {
      {"attacking", ATTACK37_RAISE_BLADE, 0, 0, 160, 960},
      {"crouch, deep", 0, 12, 0, 320, 256},
      {"walking forward", 0, 0, -1.6, 200, 992},
      {"moving backward", 0, 0, 1.6, 320, 64},
      {"standing", 0, 0, 0, 240, 0},
      // Facing right the pose is mirrored: 1024 - the angle.
      {"facing right, attacking", ATTACK37_RAISE_BLADE, 0, 0, 1024 - 160, 64},
      {"facing right, walking forward", 0, 0, 1.6, 1024 - 200, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    CameraX = -700;
    const bool right = std::string(c.what).find("right") != std::string::npos;
    PutMechCircleAt(right ? 1300 : 800, 420);  // the boss faces the mech
    Enemy& boss = GroundBoss(1100);
    EnemyPart& thigh = *Front(boss, 0);
    EnemyPart& foot = *Back(boss, 5);
    // The approach point lies on the side the boss faces: it walks forward.
    PlayerLagX32 = right ? 1800 : 400;
    for (int i = 0; i < 400; ++i) {
      boss.facing = right ? 3 : 0;
      boss.facing6 = right ? 5 : 0;
      Stage37BossAttackStep(boss) = c.attackStep;
      Stage37BossApproachTimer(boss) = 500;
      boss.slideCrouch = static_cast<int16_t>(c.slideCrouch + 1);  // counts down once
      boss.sliding = 0;
      boss.x = 1100;
      boss.vx = c.vx;
      Step();
      boss.vx = c.vx;
    }
    // Pose through the leg update runs after the boss's: vx is its own.
    EXPECT_NEAR(thigh.drawAngle, c.frontThigh, 1.0);
    EXPECT_NEAR(foot.drawAngle, c.backFoot == 0 ? 0 : c.backFoot, 1.0);
  }
}

// ---- the ground cycle ---------------------------------------------------------------------------

TEST_F(Stage37Test, OnTheGroundTheBossApproachesLocksDashesSwingsAndTakesOffAgain) {
  CameraX = -700;
  PutMechCircleAt(800, 420);
  Enemy& boss = GroundBoss(1300);
  // Landed: the crouch is over; the approach timer runs on from 120.
  std::vector<int32_t> steps = {Stage37BossAttackStep(boss)};
  std::vector<int16_t> phases = {boss.subState};
  int frames = 0;
  while (boss.subState != BOSS37_FLIGHT_BRAKE && frames++ < 1500) {
    Step();
    if (Stage37BossAttackStep(boss) != steps.back()) steps.push_back(Stage37BossAttackStep(boss));
    if (boss.subState != phases.back()) phases.push_back(boss.subState);
  }
  // The lock (1) turns into the dash (2) in the same frame.
  const std::vector<int32_t> wantSteps = {ATTACK37_APPROACH, ATTACK37_DASH, ATTACK37_RAISE_BLADE,
                                          ATTACK37_SWING, ATTACK37_SWING_DONE, ATTACK37_APPROACH};
  EXPECT_EQ(steps, wantSteps);
  // Take-off (-10) goes straight on to its brake (-9) in its frame.
  const std::vector<int16_t> wantPhases = {BOSS37_GROUND, BOSS37_TAKE_OFF_BRAKE, BOSS37_FLIGHT_BRAKE};
  EXPECT_EQ(phases, wantPhases);
  EXPECT_EQ(boss.sliding, 0);
}

TEST_F(Stage37Test, TakeOffStartsStraightUpAt4Point8AndBrakesBy0Point12) {
  CameraX = -700;
  PutMechCircleAt(800, 420);
  Enemy& boss = GroundBoss(1100);
  Stage37BossAttackStep(boss) = ATTACK37_APPROACH;
  Stage37BossPhaseFrames(boss) = 639;
  boss.sliding = 0;
  Step();
  ASSERT_EQ(boss.subState, BOSS37_TAKE_OFF_BRAKE);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 768);
  // The frame it leaves the deck it does not bounce off it.
  EXPECT_DOUBLE_EQ(boss.speed, 4.8);
  // The mech is left of the boss: the flight point lies to its right.
  EXPECT_DOUBLE_EQ(Stage37BossTargetSide(boss), 320);
  EXPECT_EQ(Stage37BossPhaseFrames(boss), 0);
  Step();
  EXPECT_NEAR(boss.speed, 4.8 - 0.12, 1e-9);
  EXPECT_LT(boss.y + boss.boxDown, stage_harness::kFloorY - 96 + 156);
}

TEST_F(Stage37Test, TheLandingCrouchSinksTheBodyBy4To64AndRaisesItBy1) {
  Enemy& boss = SetUpBoss(1100, 200);
  boss.x = 1100;
  boss.subState = BOSS37_GROUND;
  boss.speed = 0;
  boss.vx = boss.vy = 0;
  Stage37BossApproachTimer(boss) = 500;
  int frames = 0;
  while (boss.airborne != 0 && frames++ < 200) Step();
  ASSERT_EQ(boss.slideCrouch, 31);  // 32, counted down once
  EXPECT_EQ(boss.visualOffsetY, 4);
  std::vector<int16_t> offsets;
  while (boss.slideCrouch > 0) {
    Step();
    offsets.push_back(boss.visualOffsetY);
  }
  // 16 frames above 15 sink it by 4 a frame (64), 11 hold, then 4 frames
  // rise by 1.
  EXPECT_EQ(offsets[14], 64);
  EXPECT_EQ(offsets[25], 64);
  EXPECT_EQ(offsets.back(), 64 - 4);
}

// ---- the gun and the body's lean -------------------------------------------------------------

TEST_F(Stage37Test, TheGunHoldsItsFireWhileTheLineToTheMechIsBlocked) {
  CameraX = -400;
  PutMechCircleAt(500, 300);
  // A wall between the boss and the mech.
  for (int16_t row = 0; row < stage_harness::kFloorRow; ++row) SetTile(22, row, 1);
  Enemy& boss = SetUpBoss(900, 250);
  bool fired = false;
  for (int i = 0; i < 400 && !fired; ++i) {
    boss.subState = BOSS37_FLIGHT;
    boss.speed = 0;
    boss.vx = boss.vy = 0;
    boss.x = 900;
    boss.y = 250;
    Stage37BossPhaseFrames(boss) = 10;
    StepWithBullets();
    fired = CountBullets(BULLET_LARGE) > 0;
  }
  EXPECT_FALSE(fired);
}

TEST_F(Stage37Test, BodyAndChestLeanIntoAFastRunAndTheThrusterTurnsWithIt) {
  struct Case {
    const char* what;
    int16_t facing;
    double vx;
    uint8_t sliding;
    int16_t body, chest, thruster;
  };
  const Case cases[] = {
      {"walking left", 0, -1.6, 0, 992, 992, 128},  {"dashing left", 0, -5, 1, 960, 928, 64},
      {"walking right", 3, 1.6, 0, 32, 32, 384 + 32}, {"dashing right", 3, 5, 1, 64, 96, 448 + 32},
      {"standing left", 0, 0, 0, 0, 0, 192},        {"backing off right", 0, 1.6, 0, 0, 0, 192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PutMechCircleAt(c.facing == 0 ? 300 : 1500, 420);  // where the boss faces
    Enemy& boss = SetUpBoss(900, 200);
    EnemyPart& chest = *Front(boss, 3);
    EnemyPart& thruster = *Back(boss, 6);
    for (int i = 0; i < 200; ++i) {
      // A boss in flight, held still, its speed what the case gives.
      boss.subState = BOSS37_FLIGHT_END;
      boss.speed = 0;
      boss.x = 900;
      boss.y = 200;
      boss.facing = c.facing;
      boss.facing6 = c.facing == 0 ? 0 : 5;
      boss.sliding = c.sliding;
      boss.vx = c.vx;
      boss.vy = 0;
      boss.spawnAngle = c.vx < 0 ? 512 : 0;
      boss.speed = std::fabs(c.vx);
      Step();
    }
    EXPECT_EQ(boss.bodyAngle, c.body);
    EXPECT_NEAR(chest.drawAngle, c.chest, 1e-9);
    EXPECT_NEAR(thruster.drawAngle, c.thruster, 1e-9);
  }
}

TEST_F(Stage37Test, TheThrusterBurnsUpToItsLastPicturesAndFoldsInTheSwoop) {
  Enemy& boss = SetUpBoss(900, 100);
  EnemyPart& thruster = *Back(boss, 6);
  EXPECT_EQ(thruster.blendMode, kEffectBlendAdditive);
  std::vector<int32_t> pictures;
  for (int i = 0; i < 36; ++i) {
    boss.subState = BOSS37_FLIGHT_END;
    Step();
    if (pictures.empty() || pictures.back() != thruster.frame) pictures.push_back(thruster.frame);
  }
  const std::vector<int32_t> rising = {4, 5, 6, 7, 8, 9, 10, 9, 10, 9, 10};
  ASSERT_GE(pictures.size(), rising.size());
  EXPECT_EQ(std::vector<int32_t>(pictures.begin(), pictures.begin() + 11), rising);
  for (int i = 0; i < 60; ++i) {
    boss.subState = BOSS37_SWOOP;
    boss.x = 500;  // away from the deck: it stays in the swoop
    Step();
  }
  EXPECT_EQ(thruster.frame, 3);
}

// ---- the boss's pictures -------------------------------------------------------------------------

TEST(Stage37Pictures, TheBossesPicturesLoadWithTheirCuts) {
  struct Want {
    PictureTarget target;
    int row, first;
    const char* path;
    int across, down, w, h;  // 0: a single picture or a hand cut
  };
  const Want wants[] = {
      {PictureTarget::EnemySpriteTable, 25, 0, "data/enemy/stage37/boss.bmp", 3, 2, 160, 256},
      {PictureTarget::EnemySpriteTable, 26, 0, "data/enemy/stage37/bit.bmp", 4, 2, 48, 48},
      {PictureTarget::PartSpriteTable, 26, 3, "data/enemy/stage37/boss_parts3.bmp", 2, 4, 192, 96},
      {PictureTarget::PartSpriteTable, 27, 0, "data/enemy/stage37/boss_parts2.bmp", 1, 4, 224, 64},
      {PictureTarget::PartSpriteTable, 28, 0, "data/enemy/stage37/boss_parts1.bmp", 2, 3, 160, 256},
      {PictureTarget::PartSpriteTable, 29, 0, "data/enemy/stage37/boss_parts4.bmp", 0, 0, 0, 0},
      {PictureTarget::PartSpriteTable, 30, 0, "data/enemy/stage37/boss_parts5.bmp", 0, 0, 0, 0},
  };
  const auto loads = StagePictureLoads(37);
  for (const Want& w : wants) {
    SCOPED_TRACE(w.path);
    const PictureLoad* found = nullptr;
    for (const PictureLoad& load : loads) {
      if (load.target == w.target && load.row == w.row && load.first == w.first) found = &load;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->path), w.path);
    EXPECT_EQ(found->across, w.across);
    EXPECT_EQ(found->down, w.down);
    EXPECT_EQ(found->cellW, w.w);
    EXPECT_EQ(found->cellH, w.h);
  }
  // The leg pictures: boss_parts0 whole in frame 15, cut in three.
  const PictureLoad* cut = nullptr;
  for (const PictureLoad& load : loads) {
    if (load.cut == PictureCut::HandCut && load.row == 26) cut = &load;
  }
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::string(cut->path), "data/enemy/stage37/boss_parts0.bmp");
  EXPECT_EQ(cut->first, 15);
  struct Rect {
    int16_t entry, x, y, w, h;
  };
  const Rect rects[] = {{0, 0, 0, 128, 48}, {1, 0, 48, 128, 48}, {2, 128, 0, 48, 96}};
  ASSERT_EQ(cut->rects.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cut->rects[i].entry, rects[i].entry);
    EXPECT_EQ(cut->rects[i].x, rects[i].x);
    EXPECT_EQ(cut->rects[i].y, rects[i].y);
    EXPECT_EQ(cut->rects[i].w, rects[i].w);
    EXPECT_EQ(cut->rects[i].h, rects[i].h);
  }
}

TEST_F(Stage37Test, AFlyingBossStuckInASolidBlockDiesAtOnce) {
  Enemy& boss = SetUpBoss(900, 200);
  boss.subState = BOSS37_FLIGHT;
  boss.x = 900;
  boss.y = 200;
  boss.speed = 1;
  boss.vx = 1;
  boss.vy = 0;
  // A block that has no behaviour on this stage, wrapped round the boss.
  Enemy* block = Spawn(Code(3, 33), 900, 200);
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(SetUpSolidBlock(*block, 200, 200, 200));
  block->state = ENEMY_ACTIVE;
  KeepBlockPosition(*block);
  Step();
  EXPECT_GE(boss.state, ENEMY_DESTROYED);
}

TEST_F(Stage37Test, WhenTheBossDiesItsLimbsFallToY560AndTheRestGoesAtOnce) {
  Enemy& boss = SetUpBoss(900, 200);
  boss.subState = BOSS37_FLIGHT_END;
  boss.speed = 0;
  Step();
  boss.hp = 0;
  boss.state = ENEMY_DESTROYED;
  Step();  // the boss starts to fall; its parts are told to die
  EnemyPart& top = *Back(boss, 7);
  EnemyPart& frontShin = *Front(boss, 1);
  EnemyPart* blade = Back(boss, kStage37BladeSlot);
  EnemyPart* chest = Front(boss, 3);
  ASSERT_NE(blade, nullptr);
  ASSERT_NE(chest, nullptr);
  const int fireballs = CountEffects(EFFECT_FIREBALL_MEDIUM);
  const double topY = top.y;
  Step();
  // The thruster, the arms, the blade and the chest piece (with a fireball)
  // go at once; the legs and the top piece fall from rest by 0.24 more a frame.
  EXPECT_EQ(blade->state, PART_FREE);
  EXPECT_EQ(chest->state, PART_FREE);
  EXPECT_GT(CountEffects(EFFECT_FIREBALL_MEDIUM), fireballs);
  EXPECT_EQ(top.state, PART_AFTER_DEATH);
  EXPECT_DOUBLE_EQ(top.y, topY);
  Step(3);
  const double g = static_cast<double>(0.24f);
  EXPECT_NEAR(top.y, topY + g + 2 * g + 3 * g, 1e-9);
  // The front shin bursts where it goes.
  int frames = 0;
  while (frontShin.state == PART_AFTER_DEATH && frontShin.owner == &boss && frames++ < 200) {
    const double y = frontShin.y;
    Step();
    if (frontShin.state == PART_FREE) {
      EXPECT_LT(y, 560);
    }
  }
  EXPECT_NE(frontShin.state, PART_AFTER_DEATH);
}

TEST_F(Stage37Test, LegsOfABossSetUpFacingRightStartTurnedByHalfATurn) {
  PutMechCircleAt(1500, 300);  // the boss faces the mech: no turn
  Enemy* boss = Spawn(kBossMechCode, 1000, 200);
  ASSERT_NE(boss, nullptr);
  boss->facing = 3;
  boss->facing6 = 5;
  Step();
  ASSERT_EQ(boss->facing, 3);
  // 256 + 512, then at most 6 (a thigh far off its pose) toward the pose.
  const EnemyPart& thigh = *Front(*boss, 0);
  EXPECT_NEAR(thigh.drawAngle, 768, 6);
  EXPECT_NEAR(Back(*boss, 4)->drawAngle, 768, 6);
}

TEST_F(Stage37Test, TheSwingingBladeHurtsTheMechBy64OnlyWhileFullyOut) {
  CameraX = -700;
  PutMechCircleAt(800, 420);
  Enemy& boss = GroundBoss(1100);
  Stage37BossApproachTimer(boss) = 500;
  Stage37BossAttackStep(boss) = ATTACK37_RAISE_BLADE;
  EnemyPart& blade = *Back(boss, kStage37BladeSlot);
  int hurtFrames = 0, hurtWhileIn = 0;
  for (int i = 0; i < 150 && Stage37BossAttackStep(boss) != ATTACK37_SWING_DONE; ++i) {
    // The mech stands in the blade's root circles, unhurt so far.
    PutMechCircleAt(blade.x, blade.y);
    PlayerHp = 1000;
    PlayerInvulnerable = 0;
    const int32_t frameBefore = blade.frame;
    const int16_t modeBefore = blade.shotTestMode;
    Step();
    if (PlayerHp < 1000) {
      EXPECT_EQ(PlayerHp, 1000 - 64);
      ++hurtFrames;
      if (modeBefore != 1) ++hurtWhileIn;
      EXPECT_EQ(frameBefore, 5);
    }
  }
  EXPECT_EQ(Stage37BossAttackStep(boss), ATTACK37_SWING_DONE);
  EXPECT_EQ(hurtFrames, 16);
  EXPECT_EQ(hurtWhileIn, 0);
}

TEST_F(Stage37Test, TheBitsPictureMovesOnEveryThirdFrameLoopingFrom7BackTo4) {
  SetUpBoss(900, 100);
  Step();
  Enemy* bit = SpawnEnemyBasic(kStage37BitCode, 800, 200, 704, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(bit, nullptr);
  Step();
  ASSERT_EQ(bit->frame, 2);
  std::vector<int16_t> pictures;
  for (int i = 0; i < 27; ++i) {
    Step();
    if (pictures.empty() || pictures.back() != bit->frame) pictures.push_back(bit->frame);
  }
  const std::vector<int16_t> want = {2, 3, 4, 5, 6, 7, 4, 5, 6, 7};
  EXPECT_EQ(pictures, want);
}

}  // namespace
