// Stage 32: the platforms that drop once stood on; the blade boss's part
// tree, its chase and patrol edge, its slash every 640 frames (transform,
// wind-up, two cuts turning one way, recovery) and the blades that touch
// only while cutting; the vent's rings of spiral bullets, the guns' bursts,
// the flash of a cut, and the wreck that bursts at the camera's bottom bound
// even over a gap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/part_tree.h"
#include "stage_harness.h"
#include "stages/stage32_blade_boss.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;

class Stage32Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(32);
    PutMechCircleAt(300, 420);
  }

 public:
  // A boss whose set-up has run at (x, y) (spawned 16 px to the left).
  static Enemy& SetUpBoss(double x, double y) {
    return SetUpObject(Code(1, kStage32BossType), x - 16, y);
  }
  static EnemyPart* Back(const Enemy& boss, int slot) {
    return GetOwnedPart(boss, PartList::kBack, slot);
  }
  static EnemyPart* Front(const Enemy& boss, int slot) {
    return GetOwnedPart(boss, PartList::kFront, slot);
  }
  // The boss held still for its next frame.
  static void Pin(Enemy& boss) {
    boss.speed = 0;
    boss.vx = boss.vy = 0;
  }
  // Whole frames with the bullets' pass too.
  static void StepWithBullets(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  static void ClearFloor() {
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 0);
  }
  // Frames stepped until the boss's frame count is `count` (its next
  // update then sees that count).
  static void StepToFrameCount(Enemy& boss, int32_t count) {
    while (boss.frameCount < count) Step();
  }
};

// ---- the platforms ----------------------------------------------------------------------

TEST_F(Stage32Test, PlatformFallsFromTheFrameAfterTheMechOrABodyOfBandsOneOrTwoStandsOnIt) {
  struct Case {
    const char* who;
    int band;  // -1: the mech, 0: nobody
    bool falls;
  };
  const Case cases[] = {{"nobody", 0, false}, {"the mech", -1, true}, {"a band-1 body", 1, true},
                        {"a band-2 body", 2, true}, {"a band-3 body", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    SetUp();
    Enemy& platform = SetUpObject(Code(3, kStage32PlatformType), 400, 300);
    EXPECT_EQ(platform.solidKind, kSolidKindBlock);
    EXPECT_EQ(platform.boxHalfWidth, 80);
    EXPECT_EQ(platform.boxUp, 16);
    EXPECT_EQ(platform.boxDown, 12);
    if (c.band == -1) RiddenEnemy = platform.slot;
    if (c.band > 0) {
      // A body standing on it, with no behaviour of its own on this stage.
      Enemy* body = Spawn(Code(c.band, 33), 400, 260);
      ASSERT_NE(body, nullptr);
      body->standingOnSlot = platform.slot;
    }
    Step();  // it notices
    EXPECT_EQ(Stage32PlatformFalling(platform), c.falls ? 1 : 0);
    EXPECT_DOUBLE_EQ(platform.y, 300);
    RiddenEnemy = -1;  // nothing can stop it once it goes
    Step();
    EXPECT_DOUBLE_EQ(platform.y, c.falls ? 300.1 : 300);
  }
}

TEST_F(Stage32Test, AFallingPlatformSpeedsUpByATenthTo4Point8AndGoesOnceOutOfTheView) {
  Enemy& platform = SetUpObject(Code(3, kStage32PlatformType), 400, 300);
  RiddenEnemy = platform.slot;
  Step();
  RiddenEnemy = -1;
  double y = 300, vy = 0;
  int frames = 0;
  // Gone once its centre is more than 80 px below the view's bottom (400).
  while (platform.state != ENEMY_FREE && frames < 400) {
    vy = std::min(vy + 0.1, 4.8);
    y += vy;
    Step();
    ++frames;
    if (platform.state != ENEMY_FREE) {
      ASSERT_NEAR(platform.y, y, 1e-9) << "frame " << frames;
      ASSERT_LE(y, 480.999);
    }
  }
  EXPECT_EQ(platform.state, ENEMY_FREE);
  EXPECT_GT(y, 480);
  EXPECT_GT(frames, 48);  // past its top speed
}

// ---- the boss's build ----------------------------------------------------------------------

TEST_F(Stage32Test, BossBuildsItsTwelvePartsOnTheLegsAndBody) {
  RequestedSlot = -1;
  Enemy& boss = SetUpBoss(640, 200);
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(boss.x, 640);
  EXPECT_DOUBLE_EQ(BladeBossHomeX(boss), 640);
  EXPECT_EQ(boss.hp, 18800);
  EXPECT_EQ(boss.maxHp, 18800);
  stage_harness::ExpectHitCircles(boss, {{42, 0, 30}, {26, 0, -30}});
  EXPECT_EQ(boss.boxHalfWidth, 116);
  EXPECT_EQ(boss.boxUp, 48);
  EXPECT_EQ(boss.boxDown, 48);
  EXPECT_EQ(boss.airborne, 1);
  EXPECT_DOUBLE_EQ(boss.spawnAngle, 256);
  EXPECT_EQ(RequestedSlot, 0) << "the boss starts its track";
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);

  EXPECT_EQ(enemy_test::PartsInUse(), 12);
  // List, slot, type, attach point, back slot of its parent (-1: the body);
  // the picture of its side for the legs and blades, and the phase of all
  // but the guns and the vent.
  stage_harness::ExpectPartTree(boss, {
      {false, 6, 25, -26, 49, -1, false, {}, 0, 0},
      {false, 7, 25, 26, 49, -1, false, {}, 1, 0},
      {false, 0, 29, -21, -40, 6, true, {}, 1, 480},
      {false, 1, 29, 21, -40, 7, true, {}, 0, 32},
      {false, 2, 24, -28, 12, 6, true, {}, {}, 128},
      {false, 3, 24, 28, 12, 7, true, {}, {}, 896},
      {false, 4, 26, -4, 23, 6, true, {}, {}, 64},
      {false, 5, 26, 4, 23, 7, true, {}, {}, 960},
      {false, 8, 27, 0, 83, -1},
      {true, 0, 28, -30, 26, -1},
      {true, 1, 28, 30, 26, -1},
      {true, 2, 30, 0, 16, -1},
  });
  // The gun has hit points of its own; the legs and blades stop shots.
  EXPECT_EQ(Back(boss, kBladeBossGunSlot)->hp, 6400);
  EXPECT_EQ(Back(boss, kBladeBossLeftLegSlot)->damageMode, 0);
  EXPECT_EQ(Back(boss, kBladeBossRightBladeSlot)->shotTestMode, 3);
  EXPECT_EQ(Back(boss, kBladeBossRightBladeSlot)->hitRadius[5], 9);
  EXPECT_EQ(Back(boss, kBladeBossRightBladeSlot)->hitOffsetY[5], 15);
  EXPECT_EQ(Back(boss, kBladeBossLeftBladeSlot)->hitOffsetY[5], -15);
  EXPECT_EQ(Back(boss, kBladeBossRightLegSlot)->hitOffsetX[0], 22);
  EXPECT_EQ(Back(boss, kBladeBossLeftLegSlot)->hitOffsetX[0], -22);
}

TEST_F(Stage32Test, AFullPartPoolFreesTheBoss) {
  Enemy* boss = SetUpWithPartPoolRoom(11, Code(1, kStage32BossType), 640, 200);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->state, ENEMY_FREE);
}

TEST_F(Stage32Test, ADormantBossNeitherMovesNorShowsItsGauge) {
  Enemy* boss = SpawnEnemy(Code(1, kStage32BossType), 1000, 200, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0);
  ASSERT_NE(boss, nullptr);
  BossGaugeVisible = 0;
  Step(5);
  EXPECT_EQ(boss->dormant, 1);
  EXPECT_DOUBLE_EQ(boss->y, 200);
  EXPECT_EQ(BossGaugeVisible, 0);
}

// ---- the chase -------------------------------------------------------------------------------

TEST_F(Stage32Test, ChaseSpeedsTowardItsCruiseBySixteenthsAndBrakesLowOverTheMech) {
  struct Case {
    const char* what;
    double bossY;
    double headingOffset;  // from the angle to the chase point
    double speed, want;
  };
  // The cruise: |512 - off| x 0.003 + 1.8, so 3.336 flying at the point and
  // 1.8 flying away from it; 192 px or less above the mech and sinking it
  // brakes by 0.1, twice over.
  const Case cases[] = {
      {"at the point", 100, 0, 3.0, 3.0 + 3.336 / 16},
      {"at the point, near cruise", 100, 0, 3.3, 3.336},
      // Turned 4 toward the point before the speed is taken: off by 508.
      {"away from it", 100, 512, 1.0, 1.0 + (4 * 0.003 + 1.8) / 16},
      {"sinking low, heading down", 260, 512, 3.0, 2.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Enemy& boss = SetUpBoss(640, c.bossY);
    boss.subState = BLADE_BOSS_CHASE;
    // The chase point lies 224 px above the mech's circle, 64 px toward home.
    PutMechCircleAt(800, 420);
    const double aim = GetAngleTo(boss.x, boss.y, 800 - 64, 420 - 224);
    boss.spawnAngle = WrapAngle(aim + c.headingOffset);
    boss.speed = c.speed;
    boss.vx = boss.vy = 0;  // it stays where it is this frame
    Step();
    EXPECT_NEAR(boss.speed, c.want, 1e-9);
  }
}

TEST_F(Stage32Test, AtThePatrolEdgeTheBossStopsFacingThePointAboveTheMech) {
  struct Case {
    double x;
    double heading;
    bool brakes;
  };
  // 448 px either side of home (640) it brakes while heading on outward.
  const Case cases[] = {{640 - 449, 512, true},  {640 - 449, 0, false}, {640 - 447, 512, false},
                        {640 + 449, 0, true},    {640 + 449, 512, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " heading " << c.heading);
    SetUp();
    PutMechCircleAt(640, 420);
    Enemy& boss = SetUpBoss(640, 100);
    boss.subState = BLADE_BOSS_CHASE;
    boss.x = c.x;
    boss.spawnAngle = c.heading;
    boss.speed = 0.15;
    boss.vx = boss.vy = 0;
    Step();
    if (c.brakes) {
      EXPECT_NEAR(boss.speed, 0.05, 1e-9);
      EXPECT_DOUBLE_EQ(boss.spawnAngle, c.heading) << "no turn while braking";
      Step();
      EXPECT_DOUBLE_EQ(boss.speed, 0);
      EXPECT_DOUBLE_EQ(boss.spawnAngle, GetAngleTo(boss.x, boss.y, 640, 420 - 224));
    } else {
      EXPECT_GT(boss.speed, 0.15);
    }
  }
}

// ---- the slash -------------------------------------------------------------------------------

struct SlashLog {
  int32_t slashStartCount = -1;  // the frame count that started it
  int framesToTransform = -1;
  bool armsFoldedBeforeLegsSwung = false;
  bool legsUpBeforeBladesOut = false;
  int16_t windUp = -1, followThrough = -1;
  int windUpHeld = 0, followThroughHeld = 0;  // frames from arrival to the next phase
  std::vector<int16_t> cutAngles;     // body angles through both cuts
  int16_t bladeSide = -1;
  bool touchedBeforeCut = false;      // contact damage out of the cuts
  bool touchedInCut = false;
  bool touchedAfter = false;
  int flashes = 0;
  int32_t flashPicture = -1;
  bool backInFlight = false;
};

// Steps a boss through one slash from its chase, logging what it does. The
// mech stands 300 px to `side` of the boss (-1 left, +1 right) while it
// transforms, and moves to the other side once the slash has begun.
SlashLog RunOneSlash(Enemy& boss, int side) {
  SlashLog log;
  int16_t lastPhase = boss.subState;
  for (int frame = 0; frame < 2000; ++frame) {
    const int32_t count = boss.frameCount;
    if (boss.subState == BLADE_BOSS_TRANSFORM) {
      stage_harness::StageSetTest::PutMechCircleAt(boss.x + 300 * side, 420);
    } else if (boss.subState == BLADE_BOSS_WIND_UP) {
      stage_harness::StageSetTest::PutMechCircleAt(boss.x - 300 * side, 420);
    }
    stage_harness::StageSetTest::Step();
    const EnemyPart* leftLeg = GetOwnedPart(boss, PartList::kBack, kBladeBossLeftLegSlot);
    const EnemyPart* leftArm = GetOwnedPart(boss, PartList::kBack, 4);
    const EnemyPart* blade = GetOwnedPart(boss, PartList::kBack, kBladeBossRightBladeSlot);
    if (leftLeg == nullptr || leftArm == nullptr || blade == nullptr) break;
    const int16_t phase = boss.subState;
    if (phase == BLADE_BOSS_SLASH_BRAKE && lastPhase < phase) log.slashStartCount = count;
    if (phase == BLADE_BOSS_TRANSFORM && lastPhase != phase) log.framesToTransform = frame;
    if (leftLeg->trigger == LEG_SWINGING_UP && leftArm->attachY == -28 && leftArm->frame == -1) {
      log.armsFoldedBeforeLegsSwung = true;
    }
    if (phase == BLADE_BOSS_SLASH_SET_UP || (phase == BLADE_BOSS_WIND_UP && lastPhase < phase)) {
      log.legsUpBeforeBladesOut = leftLeg->trigger == LEG_SWUNG_UP &&
                                  std::fabs(blade->attachX) == 43 && blade->phase == 256;
    }
    if (phase == BLADE_BOSS_WIND_UP) {
      log.windUp = static_cast<int16_t>(BladeBossWindUpAngle(boss));
      log.followThrough = static_cast<int16_t>(BladeBossFollowThroughAngle(boss));
      log.bladeSide = blade->trigger;
    }
    // Held: the frames from its first at the pose (hold count 1) to the one
    // that moves on.
    const bool heldOrLeft = phase != lastPhase || BladeBossHoldFrames(boss) > 0;
    if (lastPhase == BLADE_BOSS_WIND_UP && heldOrLeft) ++log.windUpHeld;
    if (lastPhase == BLADE_BOSS_SECOND_CUT && heldOrLeft) ++log.followThroughHeld;
    if (phase == BLADE_BOSS_FIRST_CUT || phase == BLADE_BOSS_SECOND_CUT) {
      log.cutAngles.push_back(boss.bodyAngle);
      if (blade->contactDamage == kBladeCutDamage) log.touchedInCut = true;
    } else if (blade->contactDamage != 0) {
      if (phase < BLADE_BOSS_FIRST_CUT) log.touchedBeforeCut = true;
      if (phase < kBladeBossTransformed && lastPhase < kBladeBossTransformed) log.touchedAfter = true;
    }
    for (const Effect& e : EffectTable) {
      if (e.state != EFFECT_FREE && e.kind == EFFECT_STAGE_A && e.age == 1) {
        ++log.flashes;
        log.flashPicture = e.frame;
      }
    }
    if (phase == BLADE_BOSS_BRAKE && lastPhase == BLADE_BOSS_RECOVERY) {
      log.backInFlight = true;
      break;
    }
    lastPhase = phase;
  }
  return log;
}

TEST_F(Stage32Test, EveryFrameCount600Of640TheBossTransformsAndCutsTwiceTowardTheMechsSide) {
  struct Case {
    const char* what;
    int side;
    int16_t windUp, followThrough, bladeSide;
  };
  const Case cases[] = {{"mech on the left", -1, 448, 832, 1},
                        {"mech on the right", 1, 576, 192, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Enemy& boss = SetUpBoss(640, 120);
    const SlashLog log = RunOneSlash(boss, c.side);
    EXPECT_EQ(log.slashStartCount, 600);
    EXPECT_TRUE(log.armsFoldedBeforeLegsSwung);
    EXPECT_TRUE(log.legsUpBeforeBladesOut);
    EXPECT_EQ(log.windUp, c.windUp);
    EXPECT_EQ(log.followThrough, c.followThrough);
    EXPECT_EQ(log.bladeSide, c.bladeSide);
    EXPECT_EQ(log.windUpHeld, 16);
    EXPECT_EQ(log.followThroughHeld, 24);
    // Both cuts turn the same way: to 0, then on to the follow-through.
    ASSERT_GE(log.cutAngles.size(), 3u);
    int way = 0;
    for (size_t i = 1; i < log.cutAngles.size(); ++i) {
      const int16_t d = GetAngleDifferenceInt(log.cutAngles[i], log.cutAngles[i - 1]);
      if (std::abs(d) <= 1) continue;  // held, or leaning with its flight
      if (way == 0) way = d > 0 ? 1 : -1;
      EXPECT_EQ(d > 0 ? 1 : -1, way) << "step " << i;
      EXPECT_LE(std::abs(d), 24 + 1);  // its lean may add one
    }
    EXPECT_EQ(way, c.bladeSide == 1 ? -1 : 1);
    EXPECT_TRUE(log.touchedInCut);
    EXPECT_FALSE(log.touchedBeforeCut) << "the blades only stop shots in flight";
    EXPECT_FALSE(log.touchedAfter);
    EXPECT_GT(log.flashes, 0);
    EXPECT_EQ(log.flashPicture, c.bladeSide);
    EXPECT_TRUE(log.backInFlight);
  }
}

TEST_F(Stage32Test, TheBossTransformsOnceItHasBrakedToAStop) {
  Enemy& boss = SetUpBoss(640, 120);
  StepToFrameCount(boss, 600);
  Step();
  ASSERT_EQ(boss.subState, BLADE_BOSS_SLASH_BRAKE);
  boss.speed = 0.25;
  for (const double speed : {0.15, 0.05}) {
    Step();
    EXPECT_NEAR(boss.speed, speed, 1e-9);
    EXPECT_EQ(boss.subState, BLADE_BOSS_SLASH_BRAKE);
  }
  Step();
  EXPECT_EQ(boss.speed, 0);
  EXPECT_EQ(boss.subState, BLADE_BOSS_TRANSFORM);
}

TEST_F(Stage32Test, NoSlashStartsWhileTheStageIsCleared) {
  Enemy& boss = SetUpBoss(640, 120);
  StepToFrameCount(boss, 590);
  StageClearFlag = 1;
  Step(700);
  EXPECT_LT(boss.subState, BLADE_BOSS_SLASH_BRAKE);
  StageClearFlag = 0;
}

TEST_F(Stage32Test, TheSlashRushMakesForAPointBesideAndAboveTheMechAtItsDifficultysSpeed) {
  for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUp();
    CurrentDifficulty = difficulty;
    Enemy& boss = SetUpBoss(640, 120);
    for (int i = 0; i < 2000 && boss.subState != BLADE_BOSS_TRANSFORM; ++i) Step();
    ASSERT_EQ(boss.subState, BLADE_BOSS_TRANSFORM);
    PutMechCircleAt(boss.x - 300, 420);
    for (int i = 0; i < 200 && boss.subState != BLADE_BOSS_WIND_UP; ++i) Step();
    ASSERT_EQ(boss.subState, BLADE_BOSS_WIND_UP);
    // The mech is left of the boss: 128 px right of it, 200 px above it.
    const int32_t rushX = TruncateToInt(PlayerX + 128);
    const int32_t rushY = TruncateToInt(PlayerY - 200);
    EXPECT_EQ(BladeBossRushX(boss), rushX);
    EXPECT_EQ(BladeBossRushY(boss), rushY);
    const double startDistance = GetDistance(boss.x, boss.y, rushX, rushY);
    double fastest = 0, nearest = startDistance;
    for (int i = 0; i < 400 && boss.subState >= BLADE_BOSS_WIND_UP; ++i) {
      Step();
      fastest = std::max(fastest, boss.speed);
      nearest = std::min(nearest, GetDistance(boss.x, boss.y, rushX, rushY));
    }
    EXPECT_DOUBLE_EQ(fastest, ScaleSpeedByDifficulty(6.4, 0));
    EXPECT_LT(nearest, 12) << "from " << startDistance;
    // It brakes to a stop where it is, taking its own place as its point.
    EXPECT_EQ(boss.speed, 0);
    EXPECT_EQ(BladeBossRushX(boss), TruncateToInt(boss.x));
  }
}

// ---- the vent, the guns and their bullets ---------------------------------------------

TEST_F(Stage32Test, TheVentChargesFor32FramesThenThrowsARingOfEightAlternatingSpirals) {
  Enemy& boss = SetUpBoss(640, 120);
  EnemyPart* vent = Front(boss, kBladeBossVentSlot);
  ASSERT_NE(vent, nullptr);
  for (int ring = 0; ring < 2; ++ring) {
    SCOPED_TRACE(ring);
    for (EnemyBullet& b : EnemyBulletPool.records) b.state = BULLET_FREE;
    Step();
    vent->trigger = 1;
    const double firstAngle = vent->drawAngle;
    Step(31);
    EXPECT_EQ(CountBullets(kStage32SpiralKind) + CountBullets(kStage32ReverseSpiralKind), 0);
    EXPECT_GT(vent->blendValue, 0) << "it glows while it charges";
    Step();
    const int32_t kind = ring == 0 ? kStage32SpiralKind : kStage32ReverseSpiralKind;
    const std::vector<EnemyBullet*> ring8 = LiveBullets(kind);
    ASSERT_EQ(ring8.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(ring8[i]->moveAngle, WrapAngleUnits(TruncateToInt(firstAngle) + 128 * i));
    }
    EXPECT_EQ(vent->trigger, 0);
    EXPECT_DOUBLE_EQ(vent->drawAngle, WrapAngle(firstAngle + 64));
  }
}

TEST_F(Stage32Test, SpiralBulletsCircleOutFromWhereTheyWereThrownTurningByTheirKind) {
  struct Case {
    int32_t kind;
    int turn;  // orbit per frame; the picture spins 32 times that
    int32_t picture;
  };
  for (const Case& c : {Case{16, -2, 4}, Case{17, 2, 5}}) {
    SCOPED_TRACE(c.kind);
    SetUp();
    EnemyBullet* b = SpawnEnemyBullet(320, 200, 2.4, 100, c.kind, 200, 1, 0, 0, 1, 0);
    ASSERT_NE(b, nullptr);
    const double thrown = b->speed;  // the speed the spawn gave it
    StepWithBullets();
    EXPECT_EQ(b->frame, c.picture);
    EXPECT_EQ(b->damage, 38);
    EXPECT_EQ(b->hitRadius[0], 5);
    // Half the speed it was thrown at, two thirds of that outward a frame.
    const double out = thrown / 2 * 2 / 3;
    for (int n = 1; n <= 40; ++n) {
      const int orbit = WrapAngleUnits(100 + c.turn * n);
      const double r = out * n;
      StepWithBullets();
      ASSERT_NEAR(b->x, 320 + r * CosTable[orbit], 1e-6) << n;
      ASSERT_NEAR(b->y, 200 + r * SinTable[orbit], 1e-6) << n;
      ASSERT_EQ(b->drawAngle, WrapAngleUnits(100 + 32 * c.turn * (n + 1)));
    }
  }
}

TEST_F(Stage32Test, GunBurstsFireThreeHeavyShotsOnTheirEighthSixteenthAndTwentyFourthFrames) {
  struct Case {
    int slot;
    bool front;
    int32_t kind;
  };
  for (const Case& c : {Case{kBladeBossGunSlot, false, 3}, Case{0, true, 1}, Case{1, true, 1}}) {
    SCOPED_TRACE(testing::Message() << c.slot << (c.front ? " front" : " back"));
    SetUp();
    Enemy& boss = SetUpBoss(640, 120);
    EnemyPart* gun = c.front ? Front(boss, c.slot) : Back(boss, c.slot);
    ASSERT_NE(gun, nullptr);
    Step(30);  // the gun has slid home
    for (EnemyBullet& b : EnemyBulletPool.records) b.state = BULLET_FREE;
    BladeBossBurstFrame(*gun) = 1;
    std::vector<int> firedAt;
    for (int f = 2; f <= 34; ++f) {
      const int before = CountBullets(c.kind);
      Step();
      if (CountBullets(c.kind) > before) firedAt.push_back(f);
      if (c.kind == 3 && f == 8) {
        EXPECT_GT(gun->recoil, 0);
      }
    }
    EXPECT_EQ(firedAt, (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(BladeBossBurstFrame(*gun), 0);
    // Not while the stage is cleared.
    BladeBossBurstFrame(*gun) = 1;
    StageClearFlag = 1;
    Step(30);
    EXPECT_EQ(BladeBossBurstFrame(*gun), 1);
    StageClearFlag = 0;
  }
}

TEST_F(Stage32Test, TheCutsFlashFadesAdditivelyOver16Frames) {
  const int16_t slot = SpawnEffect(EFFECT_STAGE_A, 300, 200, 40, 1, 0, 1, 1.0);
  ASSERT_GE(slot, 0);
  const Effect& flash = EffectTable[slot];
  for (int n = 1; n <= 15; ++n) {
    Step();
    ASSERT_EQ(flash.state, EFFECT_RUNNING) << n;
    EXPECT_EQ(flash.blendMode, 1);
    EXPECT_EQ(flash.blendValue, 128 - 8 * n);
    EXPECT_EQ(flash.frame, 1);
  }
  Step();
  EXPECT_EQ(flash.state, EFFECT_FREE);
}

// ---- death -------------------------------------------------------------------------------

TEST_F(Stage32Test, TheWreckFallsInFlamesAndBurstsAtTheCamerasBottomBoundEvenOverAGap) {
  struct Case {
    const char* what;
    int32_t bottom;
  };
  // A bound the fall passes between two frames (it never stands on it), and
  // one far below the floor of a gap.
  for (const Case& c : {Case{"bound passed", 637}, Case{"deep gap", 760}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    ClearFloor();
    CameraBoundBottom = c.bottom;
    Enemy& boss = SetUpBoss(640, 200);
    boss.mustKill = 1;
    Step(3);
    ASSERT_EQ(BossGaugeVisible, 1);
    boss.state = ENEMY_DESTROYED;
    const double startY = boss.y;
    Step();
    ASSERT_EQ(boss.state, ENEMY_WRECK_FALLING);
    EXPECT_EQ(BossGaugeVisible, 0);
    double y = startY, vy = 0;
    int frames = 0;
    while (y < c.bottom) {
      y += vy;
      vy += static_cast<double>(0.24f);
      ++frames;
    }
    MusicVolume = 50;
    RequestedSlot = 0;
    Step(frames - 1);
    ASSERT_EQ(boss.state, ENEMY_WRECK_FALLING);
    EXPECT_GT(CountEffects(EFFECT_FIREBALL_MEDIUM), 0);
    Step();
    EXPECT_EQ(boss.state, ENEMY_WRECK) << "it bursts at y " << boss.y;
    EXPECT_NEAR(boss.y, y, 1e-9);
    EXPECT_EQ(boss.frame, -1);
    EXPECT_EQ(RequestedSlot, -1) << "the music stops";
    MusicVolume = 0;
    EXPECT_EQ(ShakeDuration, 16);
    Step();
    EXPECT_EQ(boss.state, ENEMY_FREE);
    EXPECT_EQ(CountEnemies(kStage32BossType), 0);
  }
}

TEST_F(Stage32Test, FlyingIntoTheFloorTheBossBouncesBackHalfAsFastAndHeadsUp) {
  Enemy& boss = SetUpBoss(640, 380);  // its box reaches 20 px above the floor
  boss.subState = BLADE_BOSS_BRAKE;
  boss.spawnAngle = kAngleDown;
  boss.speed = 8;
  boss.vx = 0;
  boss.vy = 30;  // this frame's move: 30 px down, into the floor
  Step();
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
  // Sent back by its move, half as fast, its heading mirrored upward.
  EXPECT_DOUBLE_EQ(boss.y, 350);
  EXPECT_NEAR(boss.speed, (8 - 0.1) / 2, 1e-9);  // braked first
  EXPECT_DOUBLE_EQ(boss.spawnAngle, kAngleUp);
  EXPECT_EQ(boss.secondaryAngle, kAngleUp);
}

}  // namespace
