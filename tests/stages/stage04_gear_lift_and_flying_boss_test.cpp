// Stage 4: the gear lift's stops, its break and plunge and the camera it
// pulls; the riders (generator troopers, drones and bombers held above the
// deck, troopers ended by the fall); the flying boss's entry, chase,
// turn-backs and missile phases, its guns, the circles that take its damage,
// its squeeze and its crash onto the deck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/sound.h"
#include "stage_harness.h"
#include "stages/stage04_gear_lift_and_flying_boss.h"
#include "world/player.h"

namespace {

using stage_harness::Code;

constexpr int32_t kGearLift = 24, kFlyingBoss = 25, kGenerator = 26, kDrone = 27, kLiftBomber = 28,
                  kTrooper = 29;

class Stage04Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(4);
    StageBoundBottom = 640;
  }

 public:
  // A lift whose set-up has run, standing at (x, y).
  static Enemy& SetUpLift(double x, double y) {
    return SetUpObject(Code(3, kGearLift), x - 16, y + 16);
  }
  // A boss whose set-up has run, at (x, y), home at x.
  static Enemy& SetUpBoss(double x, double y) {
    return SetUpObject(Code(1, kFlyingBoss), x - 16, y);
  }
  // The boss held where it is for the next frame.
  static void Pin(Enemy& boss) {
    boss.speed = 0;
    boss.vx = boss.vy = 0;
  }
  static int CountMissiles() {
    int n = 0;
    for (const EnemyMissile& m : EnemyMissilePool.records) n += m.state != MISSILE_FREE ? 1 : 0;
    return n;
  }
  static void ClearFloor() {
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 0);
  }
};

// ---- the lift --------------------------------------------------------------------

TEST_F(Stage04Test, LiftWaitsUntilTheMechIsWithin176PxOfItsCentre) {
  struct Case {
    double dx;
    bool starts;
  };
  const Case cases[] = {{176, false}, {175.5, true}, {-175.5, true}, {-176, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    SetUp();
    PlayerX = 640 + c.dx;
    Enemy& lift = SetUpLift(640, 600);
    EXPECT_DOUBLE_EQ(lift.x, 640);
    EXPECT_DOUBLE_EQ(lift.y, 600);
    EXPECT_EQ(lift.solidKind, kSolidKindBlock);
    Step();
    EXPECT_EQ(LiftPhase(lift), c.starts ? GEAR_LIFT_MOVING : GEAR_LIFT_WAITING);
    EXPECT_EQ(StageEventFlags[1], LiftPhase(lift));
    Step(10);
    if (c.starts) {
      EXPECT_NEAR(lift.y, 600 - 10 * 0.8, 1e-9);
    } else {
      EXPECT_DOUBLE_EQ(lift.y, 600);
    }
  }
}

TEST_F(Stage04Test, LiftRisesToItsTopStopAt448AndOnlyThenRaisesTheBossFlag) {
  PlayerX = 640;
  Enemy& lift = SetUpLift(640, 640);
  Step();  // the start; it moves from the next frame
  ASSERT_EQ(LiftPhase(lift), GEAR_LIFT_MOVING);
  // 0.8 px a frame until its y is at or above the stop.
  double y = 640;
  int frames = 0;
  while (!(448 >= y)) {
    y -= 0.8;
    ++frames;
  }
  Step(frames - 1);
  EXPECT_EQ(LiftPhase(lift), GEAR_LIFT_MOVING);
  EXPECT_EQ(StageEventFlags[0], -1);
  const double before = lift.y;
  Step();
  EXPECT_EQ(LiftPhase(lift), GEAR_LIFT_AT_STOP);
  EXPECT_EQ(StageEventFlags[0], 0);
  EXPECT_EQ(StageEventFlags[1], GEAR_LIFT_AT_STOP);
  EXPECT_DOUBLE_EQ(lift.y, 448);
  EXPECT_DOUBLE_EQ(lift.vy, 0);
  // The deck is published from where the lift stood when the frame began.
  EXPECT_DOUBLE_EQ(LiftLevel, before - 32);
  Step(30);
  EXPECT_DOUBLE_EQ(lift.y, 448);
  EXPECT_DOUBLE_EQ(LiftLevel, 416);
}

TEST_F(Stage04Test, CameraBottomFollowsTheLiftWhileTheMechIsOverItsDeck) {
  struct Case {
    double dx;
    bool broken;
    int32_t bottom, top, want;
  };
  // The lift stands at y 600, so following it means easing toward 632; the
  // stage's own bottom is 640, where a broken lift lets the camera go even
  // with the mech still over its deck.
  const Case cases[] = {
      {0, false, 700, 0, 685},      {192, false, 700, 0, 685},   {-192, false, 700, 0, 685},
      {192.5, false, 600, 0, 615},  {-193, false, 630, 0, 640},  {0, true, 600, 0, 615},
      {0, false, 700, 300, 700},    {0, false, 640, 0, 632},     {0, true, 630, 0, 640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << (c.broken ? " broken" : ""));
    SetUp();
    PlayerX = 640 + c.dx;
    SetUpLift(640, 600);
    CameraBoundBottom = c.bottom;
    CameraBoundTop = c.top;
    if (c.broken) LiftLevel = kLiftCrashLevel;
    Step();
    EXPECT_EQ(CameraBoundBottom, c.want);
  }
}

TEST_F(Stage04Test, BrokenLiftPlungesMoreThan128PxWithSparksThenComesToRest) {
  struct Case {
    int16_t difficulty;
    double topSpeed;
  };
  for (const Case c : {Case{0, 4.8}, Case{1, 4.8}, Case{2, 6.4}, Case{3, 6.4}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    PlayerX = 640;
    Enemy& lift = SetUpLift(640, 480);
    for (int i = 0; i < 100 && LiftPhase(lift) != GEAR_LIFT_AT_STOP; ++i) Step();
    ASSERT_EQ(LiftPhase(lift), GEAR_LIFT_AT_STOP);
    LiftLevel = kLiftCrashLevel;
    // The fall: speed up by 0.24 a frame to the top speed; past 128 px the
    // brake takes 3.2 a frame off until it stands.
    double y = 448, vy = 0, fallen = 0;
    bool braking = false;
    double fastest = 0;
    int sparkFrames = 0;
    for (int frame = 0; frame < 200; ++frame) {
      y += vy;
      if (!braking) {
        vy = std::min(vy + static_cast<double>(0.24f), c.topSpeed);
        fallen += vy;
      } else {
        vy = std::max(vy - 3.2, 0.0);
      }
      Step();
      ASSERT_DOUBLE_EQ(lift.y, y) << "frame " << frame;
      fastest = std::max(fastest, lift.vy);
      const int sparks = CountNewEffects(9);
      EXPECT_TRUE(sparks == 0 || sparks == 2) << sparks;
      sparkFrames += sparks == 2 ? 1 : 0;
      if (braking && vy == 0) break;
      if (fallen > 128) braking = true;
    }
    EXPECT_EQ(LiftPhase(lift), GEAR_LIFT_AT_REST);
    EXPECT_DOUBLE_EQ(fastest, c.topSpeed);
    EXPECT_GT(lift.y - 448, 128);
    EXPECT_GT(sparkFrames, 5);
    const double rest = lift.y;
    Step(20);
    EXPECT_DOUBLE_EQ(lift.y, rest);
    EXPECT_EQ(CountNewEffects(9), 0);
  }
}

TEST_F(Stage04Test, ALiftBrokenOnItsWayUpStillPlungesItsFullDepth) {
  PlayerX = 640;
  Enemy& lift = SetUpLift(640, 500);
  Step(20);
  ASSERT_EQ(LiftPhase(lift), GEAR_LIFT_MOVING);
  const double brokeAt = lift.y;
  LiftLevel = kLiftCrashLevel;
  for (int i = 0; i < 200 && LiftPhase(lift) != GEAR_LIFT_AT_REST; ++i) Step();
  EXPECT_EQ(LiftPhase(lift), GEAR_LIFT_AT_REST);
  EXPECT_GT(lift.y - brokeAt, 128);
}

TEST_F(Stage04Test, ATrooperOnTheDeckRidesTheLiftUp) {
  ClearFloor();
  PlayerX = 640;
  PlayerY = 100;
  Enemy& lift = SetUpLift(640, 600);
  Enemy* trooper = Spawn(Code(1, kTrooper), 700, 500);
  ASSERT_NE(trooper, nullptr);
  Step(100);
  ASSERT_EQ(trooper->state, ENEMY_ACTIVE);
  EXPECT_LT(lift.y, 600 - 60);
  // It stands on the deck: its feet (40 px below its centre) on the lift's top.
  EXPECT_NEAR(trooper->y + 40, lift.y - 32, 1.0);
}

// ---- the riders ------------------------------------------------------------------

TEST_F(Stage04Test, StageFourTroopersDieOnlyWhileTheLiftFalls) {
  for (int16_t phase = 0; phase <= 5; ++phase) {
    SCOPED_TRACE(phase);
    SetUp();
    PlayerX = 100;
    ASSERT_NE(Spawn(Code(1, kTrooper), 640, 432), nullptr);
    Step();
    StageEventFlags[1] = phase;
    Step(2);
    EXPECT_EQ(CountEnemies(kTrooper), phase == GEAR_LIFT_FALLING ? 0 : 1);
  }
}

TEST_F(Stage04Test, GeneratorReleasesOneTrooperOnceTheDeckIsWithin96PxBelowIt) {
  struct Case {
    double liftLevel;
    bool fires;
  };
  // The generator stands at y 304.
  const Case cases[] = {{0, false}, {-999, false}, {400, false}, {399.5, true}, {200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.liftLevel);
    SetUp();
    PlayerX = 100;
    Enemy* g = Spawn(Code(1, kGenerator), 640, 304);
    ASSERT_NE(g, nullptr);
    Step();
    LiftLevel = c.liftLevel;
    Step(3);
    EXPECT_EQ(CountEnemies(kTrooper), c.fires ? 1 : 0);
    EXPECT_EQ(g->state == ENEMY_FREE, c.fires);
  }
}

TEST_F(Stage04Test, GeneratorHandsItsTrooperTheWayItsParameterGives) {
  struct Case {
    int16_t param;
    uint8_t vertical;
    int16_t moveDir, pushDir;
  };
  // The mech stands to the left: a trooper given no way of its own turns
  // toward it (-1) and is pushed out toward it (-2).
  const Case cases[] = {
      {0, 0, 1, 2},  {1, 0, 1, 2},   {2, 0, -1, -2}, {3, 0, -1, -2},
      {4, 0, -1, -2}, {0, 1, -1, 2}, {2, 1, -1, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.param << " vertical " << +c.vertical);
    SetUp();
    PlayerX = 100;
    PlayerY = 300;
    Spawn(Code(1, kGenerator), 640, 304, c.param, c.vertical);
    Step();
    LiftLevel = 350;
    Step();  // the release and the trooper's set-up
    const Enemy* t = FindEnemy(kTrooper);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->moveDir, c.moveDir);
    EXPECT_EQ(t->pushOutDir, c.pushDir);
    EXPECT_EQ(t->verticalVariant, c.vertical);
    EXPECT_FALSE(t->mustKill);
  }
}

TEST_F(Stage04Test, DronesAndBombersThatSinkToTheDeckAreSentClimbing) {
  struct Case {
    int32_t type;
    int16_t subState;
    double liftLevel;
    double bottomAbove;  // how far the flier's body bottom is above the deck
    bool held;
  };
  const Case cases[] = {
      {kDrone, 0, 400, 2, true},     {kDrone, 1, 400, -30, true}, {kDrone, 2, 400, 2.5, false},
      {kDrone, 0, 0, -30, false},    {kLiftBomber, 0, 400, 2, true},  {kLiftBomber, 1, 400, -10, true},
      {kLiftBomber, 2, 400, -10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " sub-state " << c.subState
                                    << " level " << c.liftLevel << " " << c.bottomAbove);
    SetUp();
    ClearFloor();
    PlayerX = 900;
    PlayerY = 100;
    Enemy* f = Spawn(Code(2, c.type), 640, 300);
    ASSERT_NE(f, nullptr);
    Step();
    ASSERT_EQ(f->boxDown, 16);
    LiftLevel = c.liftLevel;
    // Still for this frame, its body bottom where the case puts it.
    f->subState = c.subState;
    f->vx = f->vy = 0;
    f->knockbackSpeed = 0;
    f->y = 400 - c.bottomAbove - 16;
    const double y = f->y;
    Step();
    ASSERT_EQ(f->state, ENEMY_ACTIVE);
    if (c.held) {
      EXPECT_DOUBLE_EQ(f->y, c.liftLevel - 16 - 3);
      EXPECT_DOUBLE_EQ(f->speed, 1.6);
      EXPECT_DOUBLE_EQ(f->spawnAngle, 768);
    } else {
      EXPECT_DOUBLE_EQ(f->y, y);
    }
  }
}

// ---- the boss ---------------------------------------------------------------------

TEST_F(Stage04Test, BossSetsUpAsATargetWithWingJetsHatchesAndGuns) {
  PlayerX = 100;
  PlayerY = 500;
  Enemy& boss = SetUpBoss(640, 150);
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(boss.hp, 4100);
  EXPECT_EQ(boss.scoreValue, 6400);
  EXPECT_EQ(boss.hitRadius[0], 48);
  EXPECT_EQ(boss.boxHalfWidth, 116);
  EXPECT_DOUBLE_EQ(boss.point0X, 640);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
  EXPECT_EQ(InfoMarkerPool[0].ownerEnemy, &boss);
  struct Case {
    bool front;
    int slot;
    int32_t type;
    double attachX, attachY;
    int32_t frame;
  };
  const Case cases[] = {
      {false, 0, 24, -107, 5, 0}, {false, 1, 24, 107, 5, 0}, {false, 2, 25, 0, 0, 0},
      {true, 0, 26, -11, -40, 0}, {true, 1, 26, 11, -40, 1}, {true, 2, 27, -35, 19, 0},
      {true, 3, 27, 35, 19, 0},
  };
  const EnemyPart* wing = GetListedPart(boss, boss.partListA[2]);
  ASSERT_NE(wing, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.front ? "front " : "back ") << c.slot);
    const EnemyPart* p =
        GetListedPart(boss, c.front ? boss.partListB[c.slot] : boss.partListA[c.slot]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, c.type);
    EXPECT_DOUBLE_EQ(p->attachX, c.attachX);
    EXPECT_DOUBLE_EQ(p->attachY, c.attachY);
    EXPECT_EQ(p->parent, c.type == 24 ? wing : nullptr);
    if (c.type != 24) {
      EXPECT_EQ(p->frame, c.frame);  // the jets flicker
    }
  }
}

TEST_F(Stage04Test, BossDescendsUntilItStopsThenTurnsUpIntoTheChase) {
  PlayerX = 640;
  PlayerY = 560;
  Enemy& boss = SetUpBoss(640, 100);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 256);
  // 3.2 px a frame, 0.1 less each frame, down to a stop.
  double speed = 3.2;
  int frames = 0;
  while (speed > 0) {
    speed = speed - 0.1 <= 0 ? 0 : speed - 0.1;
    ++frames;
  }
  Step(frames - 1);
  EXPECT_EQ(boss.subState, 0);
  EXPECT_DOUBLE_EQ(boss.x, 640);
  EXPECT_GT(boss.y, 140);
  Step();
  EXPECT_EQ(boss.subState, 1);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 768);
}

TEST_F(Stage04Test, BossTurnsBackUpAndAwayWhileTheLiftClimbsAndLevelOnceItHasArrived) {
  struct Case {
    double dx;  // from home
    double heading;
    int16_t liftFlag;
    double want;  // -1: turns toward its goal instead, by at most 4
  };
  const Case cases[] = {
      {-25, 512, -1, 896}, {-25, 512, 0, 0},  {25, 0, -1, 640},     {25, 0, 0, 512},
      {-24, 512, -1, -1},  {24, 0, -1, -1},   {-25, 768, -1, -1},   {-25, 0, -1, -1},
      {25, 1000, 0, 512},  {-25, 300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " heading " << c.heading << " flag "
                                    << c.liftFlag);
    SetUp();
    PlayerX = 640;
    PlayerY = 560;
    Enemy& boss = SetUpBoss(640, 200);
    boss.subState = 1;
    BossPhaseFrames(boss) = 0;
    Pin(boss);
    boss.speed = 0.05;  // brakes to a stop within the frame
    boss.x = 640 + c.dx;
    boss.spawnAngle = c.heading;
    StageEventFlags[0] = c.liftFlag;
    Step();
    if (c.want >= 0) {
      EXPECT_DOUBLE_EQ(boss.spawnAngle, c.want);
    } else {
      EXPECT_LE(std::fabs(GetAngleDifference(boss.spawnAngle, c.heading)), 4.0);
    }
  }
}

TEST_F(Stage04Test, AfterItsChaseTheBossClimbsAndLaunchesThreeMissilePairs) {
  PlayerX = 640;
  PlayerY = 560;
  Enemy& boss = SetUpBoss(640, 200);
  boss.subState = 1;
  BossPhaseFrames(boss) = 480;
  Pin(boss);
  boss.speed = 0.05;
  boss.bodyAngle = 0;
  Step();
  ASSERT_EQ(boss.subState, 2);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 768);
  struct Launch {
    int frame;
    int16_t dx, dy;
    double heading;
  };
  const Launch launches[] = {{32, -41, -11, 576}, {32, 41, -11, 960}, {48, -37, -24, 640},
                             {48, 37, -24, 896},  {64, -25, -34, 704}, {64, 25, -34, 832}};
  size_t next = 0;
  const int bulletsBefore = CountBullets(1);
  for (int frame = 1; frame <= 80; ++frame) {
    const int before = CountMissiles();
    Step();
    const int added = CountMissiles() - before;
    int want = 0;
    for (const Launch& l : launches) want += l.frame == frame ? 1 : 0;
    ASSERT_EQ(added, want) << "frame " << frame;
    for (int k = 0; k < want; ++k, ++next) {
      const Launch& l = launches[next];
      const EnemyMissile& m = EnemyMissilePool[static_cast<int>(next)];
      SCOPED_TRACE(next);
      EXPECT_EQ(m.type, 0);
      EXPECT_DOUBLE_EQ(m.heading, l.heading);
      EXPECT_NEAR(m.x, boss.x + l.dx, 1e-9);
      EXPECT_NEAR(m.y, boss.y + l.dy, 1e-9);
    }
    if (frame == 20) {
      // The hatches stand open, the left one to one side, the right to the other.
      EXPECT_EQ(GetListedPart(boss, boss.partListB[0])->phase, 256);
      EXPECT_EQ(GetListedPart(boss, boss.partListB[1])->phase, 768);
    }
    if (frame < 80) {
      ASSERT_EQ(boss.subState, 2) << "frame " << frame;
    }
  }
  EXPECT_EQ(boss.subState, 1);
  EXPECT_EQ(BossPhaseFrames(boss), 0);
  // It climbed slowly, and its guns kept quiet.
  EXPECT_LT(boss.y, 200);
  EXPECT_EQ(CountBullets(1), bulletsBefore);
  Step(20);
  EXPECT_EQ(GetListedPart(boss, boss.partListB[0])->phase, 0);
}

// The guns on an owner with no behaviour of its own: it stands, alert, in the
// sub-state the test gives.
class Stage04GunTest : public Stage04Test {
 protected:
  Enemy* owner = nullptr;
  EnemyPart* gun = nullptr;

  void MakeGun(int16_t listSlot, int16_t subState) {
    SetUp();
    owner = &PlaceEnemy(200, 400, 200);
    owner->type = 30;  // nothing runs it on stage 4
    owner->awareness = 0;
    owner->alertTimer = 30000;
    owner->subState = subState;
    SpawnEnemyPartInFrontList(listSlot, 27, listSlot == 2 ? -35 : 35, 19, 256, *owner, nullptr, 0);
    gun = GetListedPart(*owner, owner->partListB[listSlot]);
    ASSERT_NE(gun, nullptr);
  }
  // Frames (counted from 1) on which a new bullet appeared.
  std::vector<int> ShotFrames(int frames) {
    std::vector<int> seen;
    for (int k = 1; k <= frames; ++k) {
      const int before = CountBullets(1);
      Step();
      if (CountBullets(1) > before) seen.push_back(k);
    }
    return seen;
  }
};

TEST_F(Stage04GunTest, GunsAimWithinTheirArcsUnderTheBody) {
  struct Case {
    int16_t listSlot;
    double playerX, playerY;
    double want;  // -1: straight at the mech
  };
  // The left gun hangs at (365, 219), the right one at (435, 219).
  const Case cases[] = {
      {2, 100, 235, 448},   {2, 1200, 235, 256}, {2, 365, 600, 256}, {2, 165, 435, -1},
      {3, 1200, 235, 64},   {3, 100, 235, 256},  {3, 635, 435, -1},  {3, 435, 120, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.listSlot << " mech at " << c.playerX << ","
                                    << c.playerY);
    MakeGun(c.listSlot, 0);
    PlayerX = c.playerX;
    PlayerY = c.playerY;
    Step(120);
    const double want = c.want >= 0 ? c.want
                                    : GetAngleTo(gun->x, gun->y, GetPlayerHitCircleX(0),
                                                 GetPlayerHitCircleY(0));
    EXPECT_NEAR(gun->aimAngle, want, 1e-9);
    EXPECT_NEAR(gun->drawAngle, want, 1e-9);
    EXPECT_EQ(CountBullets(1), 0);
  }
}

TEST_F(Stage04GunTest, GunHoldsFireFor120ChaseFramesThenFiresThreeAndSkipsOne) {
  MakeGun(2, 1);
  CurrentDifficulty = 3;  // the shortest fire interval
  PlayerX = 320;
  PlayerY = 400;
  const std::vector<int> shots = ShotFrames(700);
  ASSERT_GE(shots.size(), 7u);
  // A start comes no earlier than the 121st chase frame, its shot 7 frames on.
  EXPECT_GE(shots[0], 128);
  std::vector<int> gaps;
  for (size_t i = 1; i < 7; ++i) gaps.push_back(shots[i] - shots[i - 1]);
  const int g = gaps[0];
  EXPECT_GT(g, 0);
  EXPECT_EQ(gaps, (std::vector<int>{g, g, 2 * g, g, g, 2 * g}));
  // The shot leaves 35 px out along the gun, toward the mech's side.
  for (const EnemyBullet& b : EnemyBulletPool.records) {
    if (b.state == BULLET_FREE) continue;
    EXPECT_EQ(b.ownerSlot, 200);
    EXPECT_NEAR(GetDistance(b.spawnX, b.spawnY, gun->x, gun->y), 35, 1e-6);
  }
}

TEST_F(Stage04GunTest, GunsStaySilentOutsideTheChase) {
  struct Case {
    int16_t subState;
    int32_t counted;  // chase frames counted toward the first burst
  };
  for (const Case c : {Case{0, 0}, Case{2, 400}}) {
    SCOPED_TRACE(c.subState);
    MakeGun(3, c.subState);
    PlayerX = 480;
    PlayerY = 400;
    EXPECT_TRUE(ShotFrames(400).empty());
    EXPECT_EQ(GunWarmUpFrames(*gun), c.counted);
    // Back in the chase it fires once the count passes 120.
    owner->subState = 1;
    const std::vector<int> shots = ShotFrames(400);
    ASSERT_FALSE(shots.empty());
    if (c.counted > 120) {
      EXPECT_LT(shots[0], 128);
    } else {
      EXPECT_GE(shots[0], 128);
    }
  }
}

TEST_F(Stage04Test, OnlyTheBodyAndTheWingTakeShotsAndTheBodyPaysForBoth) {
  struct Case {
    double dx, dy;
    bool hurts;
  };
  const Case cases[] = {
      {0, 0, true},   {0, 45, true},     {-109, -13, true}, {109, -13, true},
      {51, -20, true}, {0, 60, false},   {-80, 25, false},  {0, -70, false},
      {135, -13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    SetUp();
    PlayerX = 100;
    PlayerY = 560;
    Enemy& boss = SetUpBoss(640, 200);
    for (int i = 0; i < 3; ++i) {
      Pin(boss);
      Step();
    }
    Pin(boss);
    PlaceShot(0, boss.x + c.dx, boss.y + c.dy, 100, 2);
    Step();
    EXPECT_EQ(boss.hp, c.hurts ? 4000 : 4100);
    EXPECT_EQ(Shots.state[0] == SHOT_ACTIVE, !c.hurts);
  }
}

TEST_F(Stage04Test, BossSqueezedBetweenTheRisingLiftAndTheCeilingDiesWithoutScore) {
  // The floor row of the harness is the ceiling over the boss (its top at
  // 480); the lift's deck comes up under it.
  struct Case {
    bool lift;
    bool squeezed;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.lift);
    SetUp();
    PlayerX = 640;
    PlayerY = 100;
    Enemy& boss = SetUpBoss(640, 528);
    Enemy* lift = c.lift ? &SetUpLift(640, 608.4) : nullptr;
    boss.subState = 1;
    Pin(boss);
    boss.spawnAngle = 768;
    boss.y = 528;
    for (int i = 0; i < 6 && boss.state == ENEMY_ACTIVE; ++i) Step();
    EXPECT_EQ(boss.state != ENEMY_ACTIVE, c.squeezed);
    EXPECT_EQ(boss.hp, 4100);
    EXPECT_EQ(Score, 0);
    if (!c.squeezed) continue;
    // The wreck then falls onto the deck and breaks the lift.
    for (int i = 0; i < 100 && LiftPhase(*lift) < GEAR_LIFT_FALLING; ++i) Step();
    EXPECT_EQ(LiftPhase(*lift), GEAR_LIFT_FALLING);
    EXPECT_EQ(Score, 0);
  }
}

TEST_F(Stage04Test, KilledOverTheLiftTheBossCrashesOntoTheDeckAndLeavesTheStageFlowAlone) {
  PlayerX = 640;
  PlayerY = 380;
  Enemy& lift = SetUpLift(640, 480);
  Enemy& boss = SetUpBoss(640, 150);
  Enemy* trooper = Spawn(Code(1, kTrooper), 1100, 432);
  ASSERT_NE(trooper, nullptr);
  for (int i = 0; i < 100 && LiftPhase(lift) != GEAR_LIFT_AT_STOP; ++i) Step();
  ASSERT_EQ(LiftPhase(lift), GEAR_LIFT_AT_STOP);
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(BossGaugeVisible, 1);
  EXPECT_EQ(BossGaugeValue, 150);
  // A bullet and a missile in flight, the boss music on.
  EnemyBullet* bullet = SpawnEnemyBullet(1000, 100, 1, 0, 1, 200, -1, 1, 0, 0, 0);
  ASSERT_NE(bullet, nullptr);
  SpawnEnemyMissile(0, 1000, 150, 0, 200);
  ASSERT_EQ(CountMissiles(), 1);
  RequestedSlot = 0;
  PlayingSlot = 0;
  const int16_t mustKill = MustKillCount;

  PlaceShot(0, boss.x, boss.y, 5000, 2);
  Step();
  EXPECT_EQ(boss.state, ENEMY_DESTROYED);
  EXPECT_EQ(Score, 6400);
  Step();  // the small explosion; the wreck starts to fall
  EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(BossGaugeVisible, 0);
  Step();
  // Jets, hatches and guns are gone; the wing rides the wreck down.
  for (int slot : {0, 1}) EXPECT_EQ(EnemyPartPool[boss.partListA[slot]].state, PART_FREE);
  for (int slot : {0, 1, 2, 3}) EXPECT_EQ(EnemyPartPool[boss.partListB[slot]].state, PART_FREE);
  const EnemyPart& wing = EnemyPartPool[boss.partListA[2]];
  EXPECT_EQ(wing.state, PART_DESTROYED);

  // It falls at 0.24 a frame more each frame until it reaches the deck.
  double y = boss.y, vy = boss.vy;
  int frames = 0;
  while (true) {
    y += vy;
    vy += static_cast<double>(0.24f);
    ++frames;
    if (416 <= y) break;
  }
  Step(frames - 1);
  EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(LiftPhase(lift), GEAR_LIFT_AT_STOP);
  Step();  // the crash
  EXPECT_EQ(boss.state, ENEMY_WRECK);
  EXPECT_EQ(boss.frame, -1);
  EXPECT_DOUBLE_EQ(boss.y, y);
  EXPECT_EQ(ShakeDuration, 16);
  // Three fireballs of the burst and two where the wing's ends were.
  EXPECT_EQ(CountNewEffects(2), 5);
  EXPECT_EQ(LiftPhase(lift), GEAR_LIFT_FALLING);
  EXPECT_EQ(wing.state, PART_FREE);
  Step();
  EXPECT_EQ(boss.state, ENEMY_FREE);
  Step(2);
  EXPECT_EQ(trooper->state, ENEMY_FREE);
  EXPECT_GT(lift.y, 448);

  // Nothing of the stage's flow moved: no clear, no exit, no projectile
  // sweep, the music plays on.
  EXPECT_EQ(StageClearFlag, 0);
  EXPECT_EQ(ScrollUnlockArmed, 0);
  EXPECT_EQ(ProjectileClearTimer, 0);
  EXPECT_EQ(MustKillCount, mustKill);
  EXPECT_EQ(RequestedSlot, 0);
  EXPECT_EQ(PlayingSlot, 0);
  EXPECT_EQ(bullet->state, BULLET_SPAWNED);
  EXPECT_EQ(CountMissiles(), 1);
  EXPECT_EQ(Score, 6400);
}

}  // namespace
