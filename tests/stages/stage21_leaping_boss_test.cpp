// Stage 21: the leaping boss mech, its parts, rockets and bombs, in the spawn
// harness on the figures of the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "stage_harness.h"
#include "stages/stage21_leaping_boss.h"
#include "stages/kit/walker_mech.h"
#include "world/player.h"
#include "world/shots.h"

namespace {

using stage_harness::Code;

constexpr int32_t kLeapingBoss = 24;

class Stage21Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(21);
    PlayerX = PlayerLagX8 = PlayerLagX32 = 100;
    PlayerY = 416;
    CameraY = -100;  // the view shows y 100-500, the floor at 448 in it
  }

 public:
  // A boss placed on the floor cell at x (its feet on the floor at y 448),
  // its set-up run.
  static Enemy& SetUpBoss(double x) { return SetUpObject(Code(1, kLeapingBoss), x, 432); }
  static EnemyPart* Part(const Enemy& boss, bool front, int slot) {
    return stage_harness::ListedPart(boss, front, slot);
  }
  static EnemyPart& GunArm(const Enemy& boss) { return *Part(boss, true, 1); }
  static EnemyPart& HeavyArm(const Enemy& boss) { return *Part(boss, true, 2); }
  static EnemyPart& Turret(const Enemy& boss) { return *Part(boss, true, 3); }
  static EnemyPart& Barrel(const Enemy& boss) { return *Part(boss, true, 5); }
  // The mech's first hit circle put at (x, y).
  static void PutMechAim(double x, double y) {
    PlayerX += x - GetPlayerHitCircleX(0);
    PlayerY += y - GetPlayerHitCircleY(0);
    PlayerLagX8 = PlayerLagX32 = PlayerX;
  }
  static int HostileShots(int32_t kind) {
    int n = 0;
    for (int i = kHostileShotSlotsFirst; i < kHostileShotSlotsEnd; ++i) {
      n += Shots.state[i] != 0 && Shots.kind[i] == kind ? 1 : 0;
    }
    return n;
  }
};

// ---- set-up ---------------------------------------------------------------------------

TEST_F(Stage21Test, SetUpBuildsTheBodyAndItsPartTree) {
  Enemy& boss = SetUpBoss(480);
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(boss.hp, 14800);
  EXPECT_DOUBLE_EQ(boss.y, 432 + 16 - 110);  // 94 px up
  EXPECT_EQ(boss.boxHalfWidth, 2);
  EXPECT_EQ(boss.boxDown, 110);
  EXPECT_EQ(boss.contactHalfWidth, 8);
  EXPECT_EQ(boss.viewMargin, 112);
  EXPECT_EQ(boss.despawnMargin, 224);
  stage_harness::ExpectHitCircles(boss, {{38, 2, -44}, {35, -30, -20}, {32, -9, 28}, {34, -9, 81}});
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
  EXPECT_EQ(RequestedSlot, 0);

  stage_harness::ExpectPartTree(boss, {
      {false, 0, 24, 0, 16, -1},  {false, 1, 22, 22, -40, -1}, {true, 0, 24, 0, 16, -1},
      {true, 1, 25, -68, 18, -1}, {true, 2, 26, -41, 5, -1},   {true, 4, 27, 36, -47, -1},
      {true, 5, 27, 37, 0, 4},    {true, 3, 28, 0, 0, 4},
  });
  EXPECT_EQ(Part(boss, false, 0)->phase, 256);
  EXPECT_EQ(Part(boss, true, 0)->phase, 768);
  // The launcher's base and barrel show their own pictures; the heavy arm's
  // five reach circles are there from the start, the turret's five too.
  EXPECT_EQ(Part(boss, true, 4)->frame, 0);
  EXPECT_EQ(Part(boss, true, 5)->frame, 1);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(HeavyArm(boss).hitRadius[i], 15);
    EXPECT_EQ(HeavyArm(boss).hitOffsetX[i], -144 + 32 * i);
    EXPECT_EQ(HeavyArm(boss).hitOffsetY[i], 16);
    EXPECT_EQ(Turret(boss).hitRadius[i], 10);
    EXPECT_EQ(Turret(boss).hitOffsetX[i], -12 + 10 * i);
    EXPECT_EQ(Turret(boss).hitOffsetY[i], 27);
  }
}

TEST_F(Stage21Test, AFullPartPoolFreesTheBossAtItsSetUp) {
  Enemy* boss = SetUpWithPartPoolRoom(3, Code(1, kLeapingBoss), 480, 432);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->state, ENEMY_FREE);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 0);
}

// ---- the attack clock ------------------------------------------------------------------

// The mech nearer than 310 px: every 160 frames (at 120 of each); farther
// than 420: every 240 (at 160); in between every 320 (at 240).
TEST_F(Stage21Test, AttackClockRunsFasterTheCloserTheMechStands) {
  struct Case {
    double distance;
    int32_t period, phase;
  };
  const Case cases[] = {{0, 160, 120},   {309.5, 160, 120}, {310, 320, 240},
                        {420, 320, 240}, {420.5, 240, 160}, {900, 240, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    const LeapingBossClock clock = LeapingBossAttackClock(c.distance);
    EXPECT_EQ(clock.period, c.period);
    EXPECT_EQ(clock.phase, c.phase);
  }
}

// On the boss's own frame count: one draw on the phase frame, even a leap
// wind-up, odd a bomb from the turret; nothing drawn on the other bands'
// phase frames.
TEST_F(Stage21Test, AttackClockDrawsOnceOnItsPhaseFrameForALeapOrABomb) {
  struct Case {
    double distance;
    int32_t phase;
  };
  const Case cases[] = {{200, 120}, {360, 240}, {560, 160}};
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << c.distance << " seed " << seed);
      SetUp();
      Enemy& boss = SetUpBoss(700);
      PutMechAim(700 - c.distance, 400);
      for (const int32_t other : {120, 160, 240}) {
        if (other == c.phase) continue;
        boss.frameCount = other;
        const uint32_t before = GameRandomState;
        boss.dormant = 0;
        Step();
        EXPECT_EQ(boss.subState, 0) << other;
        EXPECT_EQ(Turret(boss).trigger, 0) << other;
        EXPECT_EQ(GameRandomState, before) << other;
      }
      SeedGameRandom(seed);
      const int32_t draw = PeekDraws(1)[0];
      boss.frameCount = c.phase;
      Step();
      EXPECT_EQ(boss.subState, draw % 2 == 0 ? 1 : 0);
      // The turret takes the request in the same frame (1, then 2 as the
      // gun arm is idle).
      EXPECT_EQ(Turret(boss).trigger != 0, draw % 2 != 0);
    }
  }
}

// ---- the leap -------------------------------------------------------------------------------

// A wound-up leap is ready once the gun arm and turret are idle, and starts
// with the mech in front of the boss and the launcher idle: it lifts off at
// -1.6 with low gravity and flies at (4.8 + 0.1 x difficulty) x 1.5.
TEST_F(Stage21Test, LeapFliesAtItsDifficultySpeed) {
  const double speed[] = {7.2, 7.35, 7.5, 7.65};
  for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUp();
    CurrentDifficulty = difficulty;
    EXPECT_NEAR(LeapingBossLeapSpeed(difficulty), speed[difficulty], 1e-12);
    // The mech high above the floor, far in front: the leap never reaches it.
    PlayerX = PlayerLagX8 = PlayerLagX32 = 60;
    PlayerY = 200;
    Enemy& boss = SetUpBoss(700);
    Step(3);
    ASSERT_EQ(boss.awareness, kAwarenessAlerted);
    boss.subState = 1;
    Step();
    ASSERT_EQ(boss.subState, 2);
    const double fromY = boss.y;
    Step();
    ASSERT_EQ(boss.lowGravity, 1);
    EXPECT_EQ(boss.subState, 0);
    EXPECT_DOUBLE_EQ(LeapingBossLeapFromY(boss), fromY);
    double fastest = 0;
    int frames = 0;
    while (boss.lowGravity == 1 && frames < 300) {
      fastest = std::max(fastest, std::fabs(boss.vx));
      EXPECT_LE(boss.vx, 0) << "toward the mech, on the left";
      Step();
      ++frames;
    }
    EXPECT_NEAR(fastest, speed[difficulty], 1e-9);
    EXPECT_EQ(boss.lowGravity, 0) << "the leap ends where it began or on the ground";
  }
}

// The ready leap waits for the mech in front and the launcher idle.
TEST_F(Stage21Test, AReadyLeapWaitsForTheMechInFrontAndTheLauncherIdle) {
  struct Case {
    bool mechBehind, launcherBusy, leaps;
  };
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mechBehind << c.launcherBusy);
    SetUp();
    PlayerX = PlayerLagX8 = PlayerLagX32 = 60;
    PlayerY = 200;
    Enemy& boss = SetUpBoss(700);
    Step(3);
    ASSERT_EQ(boss.awareness, kAwarenessAlerted);
    if (c.mechBehind) boss.facing = 3;  // turned away, the mech on its left
    for (int frame = 0; frame < 40; ++frame) {
      boss.subState = 2;
      if (c.mechBehind) boss.facing = 3;
      if (c.launcherBusy) Barrel(boss).trigger = 2;
      boss.frameCount = 1;  // no new choice
      Step();
      if (boss.lowGravity != 0) break;
    }
    EXPECT_EQ(boss.lowGravity != 0, c.leaps);
  }
}

// ---- the heavy arm ----------------------------------------------------------------------------

// The mech within the arm's reach starts a punch: after the wind-up (8 frames
// scaled by the difficulty) the arm drives out to step 6; it hurts (64) on
// one frame only, at step 6; its reach circles stay all along; a cool-down
// of 128 frames follows.
TEST_F(Stage21Test, PunchHurtsOnlyOnTheFrameItReachesStepSix) {
  for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUp();
    CurrentDifficulty = difficulty;
    PlayerX = PlayerLagX8 = PlayerLagX32 = 380;
    Enemy& boss = SetUpBoss(520);
    EnemyPart& arm = HeavyArm(boss);
    int start = -1, armed = -1;
    std::vector<int> hurtFrames;
    for (int frame = 0; frame < 200; ++frame) {
      boss.x = 520;  // held where it stands
      Step();
      if (start < 0 && arm.trigger > 0) start = frame;
      if (armed < 0 && arm.trigger > 0 && HeavyArmStrikeOut(arm) >= 1) armed = frame;
      EXPECT_EQ(arm.hitRadius[4], 15) << frame;
      if (arm.contactDamage != 0) {
        hurtFrames.push_back(frame);
        EXPECT_EQ(arm.contactDamage, 64);
        EXPECT_EQ(arm.shotTestMode, 1);
        EXPECT_EQ(arm.frame, 6);
      } else {
        EXPECT_EQ(arm.shotTestMode, 0) << frame;
      }
      if (start >= 0 && arm.trigger == 0) break;
    }
    ASSERT_GE(start, 0) << "the mech within reach never started a punch";
    EXPECT_EQ(armed - start, ScaleByDifficulty(8, 2, false) - 1);
    ASSERT_EQ(hurtFrames.size(), 1u);
    EXPECT_EQ(HeavyArmCoolDown(arm), 128);
    EXPECT_NE(LeapingBossPunchBusy(boss), 0) << "the arm is still out";
  }
}

// ---- the gun arm --------------------------------------------------------------------------------

// A burst: six kind-3 shots four frames apart, then 24 frames of pause
// before the arm's trigger is back at 0.
TEST_F(Stage21Test, GunArmFiresBurstsOfSixFourFramesApart) {
  PlayerX = PlayerLagX8 = PlayerLagX32 = 240;
  Enemy& boss = SetUpBoss(560);
  EnemyPart& arm = GunArm(boss);
  std::vector<int> shots;
  int end = -1;
  for (int frame = 0; frame < 800 && end < 0; ++frame) {
    boss.frameCount = 1;  // no leap or bomb on the clock
    const size_t before = LiveBullets(3).size();
    Step();
    if (LiveBullets(3).size() > before) shots.push_back(frame);
    if (!shots.empty() && arm.trigger == 0) end = frame;
  }
  ASSERT_EQ(shots.size(), 6u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(shots[i] - shots[i - 1], 4) << i;
  EXPECT_EQ(end - shots.back(), 24);
}

// ---- the launcher and the turret -------------------------------------------------------------

// A volley: three rockets from the barrel, 32 frames apart (scaled by the
// difficulty); the turret, asked for a bomb, opens its hatch and fires one
// split bomb 25 frames on, and is idle again at 30.
TEST_F(Stage21Test, LauncherFiresThreeRocketsAndTheTurretOneSplitBomb) {
  PlayerX = PlayerLagX8 = PlayerLagX32 = 240;
  Enemy& boss = SetUpBoss(560);
  std::vector<int> rockets;
  for (int frame = 0; frame < 600 && rockets.size() < 3; ++frame) {
    boss.frameCount = 1;
    GunArm(boss).trigger = 0;  // the arm kept quiet
    const size_t before = LiveBullets(kStage21RocketKind).size();
    Step();
    if (LiveBullets(kStage21RocketKind).size() > before) rockets.push_back(frame);
  }
  ASSERT_EQ(rockets.size(), 3u);
  const int32_t gap = ScaleByDifficulty(32, 2, false);
  EXPECT_EQ(rockets[1] - rockets[0], gap);
  EXPECT_EQ(rockets[2] - rockets[1], gap);
  EXPECT_EQ(Barrel(boss).trigger, 0);

  EnemyPart& turret = Turret(boss);
  turret.trigger = 1;
  int fired = -1, idle = -1;
  for (int frame = 1; frame <= 40 && idle < 0; ++frame) {
    boss.frameCount = 1;
    GunArm(boss).trigger = 0;
    Step();
    if (fired < 0 && !LiveBullets(kStage21SplitBombKind).empty()) {
      fired = frame;
      EXPECT_EQ(turret.frame, 3) << "the hatch open";
    }
    if (turret.trigger == 0) idle = frame;
  }
  // Frame 1 takes the request (trigger 2), counting starts on frame 2.
  EXPECT_EQ(fired, 1 + 25);
  EXPECT_EQ(idle, 1 + 30);
}

// ---- the rockets and bombs --------------------------------------------------------------------

// The split bomb bursts at the top of its arc into a fan of kind-18 bombs at
// raw speed 4: 11 from 528 to 1008 on HARD and INSANE, 9 below.
TEST_F(Stage21Test, SplitBombBurstsAtTheTopOfItsArcIntoAFanByDifficulty) {
  const int bombs[] = {9, 9, 11, 11};
  for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUp();
    CurrentDifficulty = difficulty;
    EnemyBullet* bomb =
        SpawnEnemyBullet(400, 400, 7.2, 640, kStage21SplitBombKind, 200, 192, 1, 0, 1, 0);
    ASSERT_NE(bomb, nullptr);
    double highest = bomb->y;
    for (int frame = 0; frame < 200 && LiveBullets(kStage21FanBombKind).empty(); ++frame) {
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      if (bomb->state == BULLET_FLYING) {
        EXPECT_LT(bomb->vy, 0);
        highest = std::min(highest, bomb->y);
      }
    }
    std::vector<EnemyBullet*> fan = LiveBullets(kStage21FanBombKind);
    ASSERT_EQ(static_cast<int>(fan.size()), bombs[difficulty]);
    EXPECT_DOUBLE_EQ(bomb->vy, 0);
    EXPECT_LE(bomb->y, highest + 1e-9) << "at the top of its arc";
    const double step = (1008.0 - 528.0) / (bombs[difficulty] - 1);
    for (size_t i = 0; i < fan.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(std::hypot(fan[i]->vx, fan[i]->vy), 4.0, 1e-9);
      EXPECT_NEAR(fan[i]->vx, 4.0 * std::cos((528 + step * i) * 2 * M_PI / 1024), 1e-3);
      EXPECT_NEAR(fan[i]->vy, 4.0 * std::sin((528 + step * i) * 2 * M_PI / 1024), 1e-3);
    }
  }
}

TEST_F(Stage21Test, ASplitBombVanishingAfterTheStageClearThrowsNoFan) {
  EnemyBullet* bomb =
      SpawnEnemyBullet(400, 400, 7.2, 640, kStage21SplitBombKind, 200, 192, 1, 0, 1, 0);
  ASSERT_NE(bomb, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  StageClearFlag = 1;
  bomb->state = BULLET_VANISHING;
  for (int frame = 0; frame < 20; ++frame) UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_TRUE(LiveBullets(kStage21FanBombKind).empty());
  StageClearFlag = 0;
}

// Rockets and bombs do no harm themselves; each leaves one blast as it
// vanishes: the rocket the standard blast at 1.6, the fan bomb the hostile
// blast at 1.1; the split bomb leaves its fan and no blast.
TEST_F(Stage21Test, RocketsAndBombsHarmOnlyThroughTheirBlasts) {
  struct Case {
    int32_t kind;
    int32_t blastKind;  // -1: none
    double scale;
  };
  const Case cases[] = {{kStage21RocketKind, BLAST, 1.6},
                        {kStage21FanBombKind, HOSTILE_BLAST, 1.1},
                        {kStage21SplitBombKind, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    EnemyBullet* b = SpawnEnemyBullet(400, 300, 2, 512, c.kind, 200, 192, 1, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_EQ(b->damage, 0);
    EXPECT_EQ(b->hitRadius[0], 4);
    b->state = BULLET_VANISHING;
    for (int frame = 0; frame < 20; ++frame) UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_EQ(HostileShots(BLAST) + HostileShots(HOSTILE_BLAST), c.blastKind < 0 ? 0 : 1);
    if (c.blastKind >= 0) {
      ASSERT_EQ(HostileShots(c.blastKind), 1);
      for (int i = kHostileShotSlotsFirst; i < kHostileShotSlotsEnd; ++i) {
        if (Shots.state[i] != 0 && Shots.kind[i] == c.blastKind) {
          EXPECT_DOUBLE_EQ(Shots.blastScale[i], c.scale);
        }
      }
    }
  }
}

// ---- the death --------------------------------------------------------------------------------

// The wreck falls, burns on the ground and is freed after 64 frames there:
// no scroll release, no bullet clear, the must-kill count left alone. Each
// ground fireball draws its turn, then its y, then its x (within 20 px).
TEST_F(Stage21Test, TheWreckBurnsOutOpeningNoWayOfItsOwn) {
  PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
  Enemy& boss = SetUpBoss(520);
  Step(2);
  MustKillCount = 1;
  ScrollUnlockArmed = 0;
  boss.hp = 50;
  PlaceShot(0, boss.x, boss.y + boss.visualOffsetY - 24, 20000, 2);
  Step(2);
  ASSERT_EQ(boss.state, ENEMY_WRECK_FALLING);
  for (EnemyPart& part : EnemyPartPool.records) part.state = PART_FREE;  // the legs' fireballs off
  int checkedDraws = 0;
  for (int frame = 0; frame < 400 && boss.state == ENEMY_WRECK_FALLING; ++frame) {
    const bool burning = boss.airborne == 0 && boss.frameCount % 12 == 0 &&
                         WreckGroundFrames(boss) < 64;
    const std::vector<int32_t> draws = PeekDraws(3);
    bool busy[kEffectSlots];
    for (int i = 0; i < kEffectSlots; ++i) busy[i] = EffectTable[i].state != EFFECT_FREE;
    const double x = boss.x, y = boss.y;
    Step();
    if (!burning || boss.airborne != 0 || boss.state != ENEMY_WRECK_FALLING) continue;
    for (int i = 0; i < kEffectSlots; ++i) {
      if (busy[i] || EffectTable[i].state == EFFECT_FREE) continue;
      EXPECT_EQ(EffectTable[i].kind, EFFECT_FIREBALL_MEDIUM);
      EXPECT_EQ(EffectTable[i].drawAngle, draws[0] % 1024);
      EXPECT_DOUBLE_EQ(EffectTable[i].y, y + (draws[1] % 41) - 20);
      EXPECT_DOUBLE_EQ(EffectTable[i].x, x + (draws[2] % 41) - 20);
      ++checkedDraws;
    }
  }
  EXPECT_GE(checkedDraws, 4);
  EXPECT_EQ(boss.state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, 1);
  EXPECT_EQ(ScrollUnlockArmed, 0);
  EXPECT_EQ(ProjectileClearTimer, 0);
}

}  // namespace
