// Stage 11: the pile-bunker boss mech: its part tree, its attack clock and
// dash, the gun arm's bursts and the pile bunker's shield and strike by
// difficulty, the circles that take its damage, and its death up to the
// opened way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/settings.h"
#include "core/sound.h"
#include "stage_harness.h"
#include "stages/stage11_pile_bunker_boss.h"
#include "stages/kit/walker_mech.h"
#include "support/sound_spy.h"
#include "world/player.h"
#include "world/shots.h"

namespace {

using stage_harness::Code;

constexpr int32_t kPileBunkerBoss = 24;
constexpr int kArmBullet = 3;

class Stage11Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(11);
    PlayerX = 100;
    PlayerY = 416;
    PlayerLagX8 = PlayerLagX32 = PlayerX;
    PlayerFacingLean = -48;  // turned away from the boss
    CameraY = -100;          // the view shows y 100-500, the floor at 448 in it
  }

 public:
  // A boss placed on the floor cell at x (its feet on the floor at y 448),
  // its set-up run.
  static Enemy& SetUpBoss(double x) { return SetUpObject(Code(1, kPileBunkerBoss), x, 432); }
  static EnemyPart* Back(const Enemy& boss, int slot) {
    return stage_harness::ListedPart(boss, false, slot);
  }
  static EnemyPart* Front(const Enemy& boss, int slot) {
    return stage_harness::ListedPart(boss, true, slot);
  }
  static EnemyPart& Pile(const Enemy& boss) { return *Back(boss, 2); }
  static EnemyPart& Arm(const Enemy& boss) { return *Front(boss, 1); }
  static EnemyPart& Pod(const Enemy& boss) { return *Front(boss, 2); }
  static int CountMissiles() {
    int n = 0;
    for (const EnemyMissile& m : EnemyMissilePool.records) n += m.state != MISSILE_FREE ? 1 : 0;
    return n;
  }
  // The next gameplay draw, left undrawn.
  static int32_t PeekDraw() { return PeekDraws(1)[0]; }
};

// ---- set-up ---------------------------------------------------------------------------

TEST_F(Stage11Test, SetUpBuildsTheBodyAndItsPartTree) {
  Enemy& boss = SetUpBoss(480);
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(boss.hp, 11600);
  EXPECT_DOUBLE_EQ(boss.y, 432 - 63);
  EXPECT_EQ(boss.boxHalfWidth, 2);
  EXPECT_EQ(boss.boxUp, 16);
  EXPECT_EQ(boss.boxDown, 79);
  EXPECT_EQ(boss.contactHalfWidth, 8);
  stage_harness::ExpectHitCircles(boss, {{41, 0, -8}, {23, 0, 31}, {12, 0, 51}, {25, 0, 54}});
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
  EXPECT_EQ(RequestedSlot, 0);

  stage_harness::ExpectPartTree(boss, {
      {false, 0, 24, 0, 16, -1}, {false, 1, 29, 8, -32, -1}, {false, 2, 26, 8, 0, -1},
      {false, 3, 22, 28, -4, -1}, {true, 0, 24, 0, 16, -1},  {true, 1, 25, 8, -16, -1},
      {true, 2, 27, 0, 16, 1},    {true, 3, 23, 24, 78, 0},
  });
  EXPECT_EQ(Back(boss, 0)->phase, 256);
  EXPECT_EQ(Front(boss, 0)->phase, 768);
  const EnemyPart& pile = Pile(boss);
  EXPECT_EQ(pile.hp, 20000);
  EXPECT_EQ(pile.damageMode, 2);
  EXPECT_EQ(pile.frame, 1);
  EXPECT_EQ(Pod(boss).hp, -1);
}

TEST_F(Stage11Test, AFullPartPoolFreesTheBossAtItsSetUp) {
  Enemy* boss = SetUpWithPartPoolRoom(3, Code(1, kPileBunkerBoss), 480, 432);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->state, ENEMY_FREE);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 0);
}

// ---- the attack clock ------------------------------------------------------------------

// The choice at 300 aware frames: a dash one draw in three with the mech's
// first hit circle at y 480 or above, three in four below it; else a salvo.
TEST_F(Stage11Test, AttackClockChoosesADashByTheMechsHeightElseASalvo) {
  for (const double circleY : {400.0, 480.0, 481.0, 600.0}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << circleY << " seed " << seed);
      SetUp();
      Enemy& boss = SetUpBoss(480);
      PlayerY += circleY - GetPlayerHitCircleY(0);
      ASSERT_DOUBLE_EQ(GetPlayerHitCircleY(0), circleY);
      SeedGameRandom(seed);
      boss.awareFrames = 300;
      const int32_t draw = PeekDraw();
      const bool dash = circleY <= 480 ? draw % 3 == 0 : draw % 4 >= 1;
      Step();
      EXPECT_EQ(boss.subState == 1, dash);
      EXPECT_EQ(Pod(boss).trigger != 0, !dash);
    }
  }
}

TEST_F(Stage11Test, AttackClockRetriesEveryFrameWhileNoAttackCanStartAndOnlyAt300) {
  Enemy& boss = SetUpBoss(480);
  Step(3);
  ASSERT_EQ(boss.awareness, kAwarenessAlerted);
  PlayerY += 600 - GetPlayerHitCircleY(0);  // low: a dash is three in four
  Pod(boss).trigger = 2;                    // a salvo runs
  PodSalvoFrames(Pod(boss)) = -1000;        // and keeps running
  // Find a seed whose next draw refuses the dash.
  uint32_t seed = 1;
  for (; seed < 100; ++seed) {
    SeedGameRandom(seed);
    if (PeekDraw() % 4 == 0) break;
  }
  SeedGameRandom(seed);
  boss.awareFrames = 300;
  Step();
  EXPECT_EQ(boss.subState, 0);
  EXPECT_EQ(boss.awareFrames, 300);  // lowered by one, raised again by the frame
  // Next frame the choice comes again with a new draw.
  const int32_t next = PeekDraw();
  Step();
  EXPECT_EQ(boss.subState == 1, next % 4 >= 1);

  // Off 300 nothing is drawn; above it the clock starts over.
  for (const int32_t clock : {299, 301, 500}) {
    SCOPED_TRACE(clock);
    SetUp();
    Enemy& b = SetUpBoss(480);
    b.awareFrames = clock;
    Step();
    EXPECT_EQ(b.subState, 0);
    EXPECT_EQ(Pod(b).trigger, 0);
    EXPECT_EQ(b.awareFrames, clock > 300 ? 1 : 300);
  }
}

// The dash speed grows with the difficulty: 4.8 + 0.6 per step.
TEST_F(Stage11Test, DashRunsAtItsDifficultySpeedAndIsNotRepeatedFor80Frames) {
  const double topSpeed[] = {4.8, 5.4, 6.0, 6.6};
  for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUp();
    CurrentDifficulty = difficulty;
    // The mech high above the floor: the dash never runs into it.
    PlayerX = PlayerLagX8 = PlayerLagX32 = 60;
    PlayerY = 200;
    Enemy& boss = SetUpBoss(600);
    Step(3);
    ASSERT_EQ(boss.awareness, kAwarenessAlerted);
    boss.subState = 1;  // the wind-up
    Step();
    EXPECT_EQ(boss.subState, 2);
    Step();
    ASSERT_EQ(boss.sliding, 1);
    EXPECT_EQ(boss.subState, 0);
    double fastest = 0;
    int frames = 0;
    while (boss.sliding == 1 && frames < 300) {
      boss.awareFrames = 0;
      Step();
      fastest = std::max(fastest, std::fabs(boss.vx));
      ++frames;
    }
    EXPECT_NEAR(fastest, topSpeed[difficulty], 1e-9);
    ASSERT_EQ(boss.sliding, 0);
    EXPECT_EQ(DashCoolDown(boss), 80);  // set on the frame the dash ended
    // A release asked for at once waits out the cool-down.
    boss.subState = 2;
    int waited = 0;
    while (boss.subState == 2 && waited < 200) {
      boss.awareFrames = 0;
      Step();
      ++waited;
    }
    EXPECT_EQ(waited, 80);
  }
}

// ---- the gun arm ---------------------------------------------------------------------------

// A burst is eight kind-3 shots four frames apart, the first once the arm's
// fire timer reaches its difficulty-scaled interval: 96 frames, or 144 while
// the pile is raised as a shield.
TEST_F(Stage11Test, GunArmFiresBurstsOfEightAtItsDifficultyInterval) {
  struct Case {
    int16_t difficulty;
    bool mechFacesBoss;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {1, true}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << (c.mechFacesBoss ? " shield" : ""));
    SetUp();
    CurrentDifficulty = c.difficulty;
    PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
    PlayerFacingLean = c.mechFacesBoss ? 48 : -48;
    Enemy& boss = SetUpBoss(560);
    const int32_t every = ScaleByDifficulty(c.mechFacesBoss ? 144 : 96, 2, false);
    const int32_t wait = std::max(every, ScaleByDifficulty(96, 2, false));
    std::vector<int> shotFrames;
    int burstStart = -1, burstEnd = -1;
    int32_t timerAtStart = -1;
    bool pileRaised = false;
    for (int frame = 1; frame < 600 && burstEnd < 0; ++frame) {
      boss.awareFrames = 0;  // no dash or salvo here
      const int before = CountBullets(kArmBullet);
      Step();
      if (burstStart < 0 && Pile(boss).trigger > 0) pileRaised = true;
      if (burstStart < 0 && Arm(boss).trigger > 0) {
        burstStart = frame;
        timerAtStart = Arm(boss).fireTimer - 1;  // as the arm saw it this frame
      }
      if (CountBullets(kArmBullet) > before) shotFrames.push_back(frame);
      if (burstStart >= 0 && Arm(boss).trigger == 0) burstEnd = frame;
    }
    ASSERT_EQ(shotFrames.size(), 8u);
    for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 4);
    EXPECT_EQ(burstEnd - shotFrames.back(), 28);
    EXPECT_EQ(pileRaised, c.mechFacesBoss);
    // The first multiple of the interval at which the fire gate is open.
    EXPECT_EQ(timerAtStart, ((wait + every - 1) / every) * every);
  }
}

// A long fight left to itself: every burst the arm starts begins on a frame
// when the boss stands on the ground, neither dashing nor winding up, with
// no salvo running; and the fight holds dashes, salvos and bursts.
TEST_F(Stage11Test, GunArmStartsNoBurstWhileTheBossDashesWindsUpOrRunsASalvo) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    SetUp();
    SeedGameRandom(seed);
    PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
    PlayerY = 250;  // above the floor: no contact, no strike
    Enemy& boss = SetUpBoss(560);
    int bursts = 0, dashes = 0, salvos = 0;
    for (int frame = 0; frame < 2400; ++frame) {
      // The mech moves back and forth, so the boss walks and dashes.
      PlayerX = PlayerLagX8 = PlayerLagX32 = (frame / 300) % 2 == 0 ? 150 : 450;
      const int16_t armBefore = Arm(boss).trigger;
      const int16_t podBefore = Pod(boss).trigger;
      const uint8_t slidingBefore = boss.sliding;
      Step();
      dashes += boss.sliding == 1 && slidingBefore == 0 ? 1 : 0;
      salvos += Pod(boss).trigger == 2 && podBefore != 2 ? 1 : 0;
      if (armBefore == 0 && Arm(boss).trigger > 0) {
        ++bursts;
        EXPECT_EQ(boss.sliding, 0) << "frame " << frame;
        EXPECT_EQ(boss.subState, 0) << "frame " << frame;
        EXPECT_EQ(boss.airborne, 0) << "frame " << frame;
        EXPECT_EQ(podBefore, 0) << "frame " << frame;
      }
    }
    EXPECT_GT(bursts, 0);
    EXPECT_GT(dashes, 0);
    EXPECT_GT(salvos, 0);
  }
}

TEST_F(Stage11Test, GunArmStartsNoBurstWithItsMuzzleOffScreen) {
  for (const double cameraX : {0.0, -2000.0}) {
    SCOPED_TRACE(cameraX);
    SetUp();
    PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
    Enemy& boss = SetUpBoss(560);
    bool started = false;
    for (int frame = 0; frame < 400 && !started; ++frame) {
      CameraX = frame < 30 ? 0 : cameraX;  // seen first, then out of view
      boss.awareFrames = 0;
      boss.alertTimer = std::max<int16_t>(boss.alertTimer, 200);  // it stays alerted
      boss.awareness = kAwarenessAlerted;
      Step();
      started = Arm(boss).trigger > 0;
    }
    EXPECT_EQ(started, cameraX == 0.0);
  }
}

// ---- the missile pod -----------------------------------------------------------------------

TEST_F(Stage11Test, SalvoLaunchesEightMissilesFiveFramesApartWithTheHatchOpen) {
  PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
  Enemy& boss = SetUpBoss(560);
  SeedGameRandom(1);
  Pod(boss).trigger = 1;
  std::vector<int> launches;
  for (int frame = 1; frame < 200; ++frame) {
    boss.awareFrames = 0;
    const int before = CountMissiles();
    Step();
    if (CountMissiles() > before) {
      launches.push_back(frame);
      EXPECT_EQ(Pod(boss).frame, 3);
    }
    if (!launches.empty() && Pod(boss).trigger == 0) break;
  }
  ASSERT_EQ(launches.size(), 8u);
  for (size_t i = 1; i < launches.size(); ++i) EXPECT_EQ(launches[i] - launches[i - 1], 5);
  EXPECT_EQ(Pod(boss).trigger, 0);
  // The hatch closes again, one picture every third frame, and the
  // shoulder armour shows the pod's picture.
  Step(12);
  EXPECT_EQ(Pod(boss).frame, 0);
  EXPECT_EQ(Back(boss, 1)->frame, Pod(boss).frame);
}

// ---- the pile bunker -------------------------------------------------------------------------

// The mech within the reach in front: the pile strikes after a wind-up
// scaled by the difficulty and hurts (64) on exactly one frame, the frame it
// reaches its sixth step; another strike waits 128 frames and the rest step.
TEST_F(Stage11Test, PileStrikesOnceInReachHurtingOnOneFrameThenCoolsDown) {
  for (int16_t difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    SetUp();
    test_support::SoundSpy sounds;
    CurrentDifficulty = difficulty;
    PlayerX = PlayerLagX8 = PlayerLagX32 = 400;
    Enemy& boss = SetUpBoss(520);
    EnemyPart& pile = Pile(boss);
    int start = -1, armed = -1;
    std::vector<int> hurtFrames;
    int frame = 0;
    for (; frame < 400; ++frame) {
      boss.awareFrames = 0;
      boss.x = 520;  // held where it stands
      Step();
      if (start < 0 && pile.trigger < 0) {
        start = frame;
        EXPECT_TRUE(sounds.Took(52));
      }
      if (armed < 0 && pile.trigger < 0 && HeavyArmStrikeOut(pile) >= 1) armed = frame;
      if (pile.contactDamage == 64) {
        hurtFrames.push_back(frame);
        EXPECT_EQ(pile.shotTestMode, 1);
        EXPECT_EQ(BunkerExtension(pile), 6);
        EXPECT_EQ(pile.frame, 6);
      }
      if (start >= 0 && pile.trigger == 0) break;
    }
    ASSERT_GE(start, 0);
    EXPECT_EQ(armed - start, ScaleByDifficulty(8, 2, false) - 1);
    ASSERT_EQ(hurtFrames.size(), 1u);
    EXPECT_EQ(HeavyArmCoolDown(pile), 128);
    // No new strike until the cool-down has run out.
    int next = -1;
    for (int f = 1; f < 300 && next < 0; ++f) {
      boss.awareFrames = 0;
      boss.x = 520;
      Step();
      if (pile.trigger < 0) next = f;
    }
    EXPECT_GE(next, 128);
  }
}

// A raised pile takes the shots itself until 4400 damage; then it bursts
// once, shows its broken pictures and never rises again.
TEST_F(Stage11Test, RaisedPileAbsorbsShotsUntil4400DamageThenBreaksForGood) {
  for (const int32_t damage : {4399, 4400}) {
    SCOPED_TRACE(damage);
    SetUp();
    PlayerX = PlayerLagX8 = PlayerLagX32 = 200;
    PlayerFacingLean = 48;  // facing the boss
    Enemy& boss = SetUpBoss(520);
    EnemyPart& pile = Pile(boss);
    Step(10);
    ASSERT_GT(pile.trigger, 0);
    ASSERT_EQ(pile.shotTestMode, 2);
    // A shot on the pile's middle circle.
    const double m = pile.facing >= 2 ? -1 : 1;
    const double sx = GetRotatedX(pile.x, m * pile.hitOffsetX[2], pile.hitOffsetY[2], pile.drawAngle);
    const double sy = GetRotatedY(pile.y + pile.visualOffsetY, m * pile.hitOffsetX[2],
                                  pile.hitOffsetY[2], pile.drawAngle);
    PlaceShot(0, sx, sy, damage, 2);
    const int32_t bossHp = boss.hp;
    Step();
    EXPECT_EQ(pile.hp, 20000 - damage);
    EXPECT_EQ(boss.hp, bossHp);
    Step();
    const bool broken = damage >= 4400;
    EXPECT_EQ(pile.damageMode, broken ? 1 : 2);
    Step(30);
    EXPECT_EQ(pile.trigger > 0, !broken);
    EXPECT_EQ(pile.frame >= 8, broken);
    if (broken) {
      EXPECT_EQ(pile.shotTestMode, 0);
      EXPECT_EQ(pile.frame, 9);
    }
  }
}

// Raised, the pile has its five shield circles and no more: the reach
// circles it carries at rest do not linger into the shield.
TEST_F(Stage11Test, RaisedPileTakesShotsOnlyOnItsFiveShieldCircles) {
  PlayerX = PlayerLagX8 = PlayerLagX32 = 200;
  PlayerFacingLean = 48;
  Enemy& boss = SetUpBoss(520);
  EnemyPart& pile = Pile(boss);
  Step(10);
  ASSERT_GT(pile.trigger, 0);
  const double m = pile.facing >= 2 ? -1 : 1;
  struct Case {
    double dx, dy;  // offsets on the pile, for the left-facing pose
    bool hits;
  };
  const Case cases[] = {{-16, 27, true}, {32, 27, true}, {-40, 0, false}, {-100, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    const int32_t hp = pile.hp;
    PlaceShot(0, GetRotatedX(pile.x, m * c.dx, c.dy, pile.drawAngle),
              GetRotatedY(pile.y + pile.visualOffsetY, m * c.dx, c.dy, pile.drawAngle), 10, 1);
    Step();
    EXPECT_EQ(pile.hp, c.hits ? hp - 10 : hp);
    ASSERT_GT(pile.trigger, 0);
  }
}

// Shots on the body's four circles always hurt the boss; the gun arm, the
// pod and a pile at rest take none.
TEST_F(Stage11Test, OnlyTheBodysFourCirclesAndARaisedPileTakeShots) {
  struct Case {
    const char* where;
    double dx, dy;  // from the body's centre (y with its visual offset)
    bool hurts;
  };
  const Case cases[] = {
      {"circle 0", 0, -8, true},  {"circle 0 edge", 40, -8, true}, {"circle 1", 0, 31, true},
      {"circle 2", 0, 51, true},  {"circle 3", 24, 54, true},      {"above", 0, -52, false},
      {"beside", 46, 31, false},  {"far ahead", -120, -20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetUp();
    PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
    Enemy& boss = SetUpBoss(520);
    Step(2);
    ASSERT_EQ(Pile(boss).trigger, 0);
    PlaceShot(0, boss.x + c.dx, boss.y + boss.visualOffsetY + c.dy, 100, 1);
    Step();
    EXPECT_EQ(boss.hp, c.hurts ? 11500 : 11600);
    EXPECT_EQ(Pile(boss).hp, 20000);
  }
}

// ---- death --------------------------------------------------------------------------------------

TEST_F(Stage11Test, DeathBurnsTheWreckThenOpensTheWayOnAndStopsTheMusic) {
  test_support::SoundSpy sounds;
  PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
  Enemy& boss = SetUpBoss(520);
  Step(2);
  EXPECT_EQ(BossGaugeVisible, 1);
  EnemyBullet* bullet = SpawnEnemyBullet(300, 100, 1, 0, 1, 200, -1, 1, 0, 0, 0);
  ASSERT_NE(bullet, nullptr);
  const int16_t mustKill = MustKillCount;
  RequestedSlot = 0;
  const int16_t musicVolume = MusicVolume;
  MusicVolume = 100;
  SetSoundEffectLoop(50, true);
  boss.hp = 50;
  PlaceShot(0, boss.x, boss.y + boss.visualOffsetY, 100, 2);
  Step();
  ASSERT_EQ(boss.state, ENEMY_DESTROYED);
  const double yBefore = boss.y;
  Step();
  EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_TRUE(sounds.Took(24));
  EXPECT_EQ(boss.boxDown, 0);
  EXPECT_GE(boss.y, yBefore + 4);
  Step();
  // The gun arm (with the pod it carries), the pile and the shoulder are
  // gone; the legs ride the wreck.
  EXPECT_EQ(Back(boss, 1), nullptr);
  EXPECT_EQ(Back(boss, 2), nullptr);
  EXPECT_EQ(Front(boss, 1), nullptr);
  EXPECT_EQ(Front(boss, 2), nullptr);
  for (int slot : {0}) {
    ASSERT_NE(Front(boss, slot), nullptr);
    EXPECT_EQ(Front(boss, slot)->state, PART_DESTROYED);
    ASSERT_NE(Back(boss, slot), nullptr);
    EXPECT_EQ(Back(boss, slot)->state, PART_DESTROYED);
  }

  // It lands, burns for more than 64 frames, and is gone.
  int frames = 0;
  int legFireballs = 0;
  while (boss.state != ENEMY_FREE && frames < 400) {
    const int before = CountEffects(2);
    Step();
    legFireballs += CountEffects(2) > before ? 1 : 0;
    ++frames;
    if (boss.state != ENEMY_FREE) {
      EXPECT_EQ(ScrollUnlockArmed, 0) << "frame " << frames;
    }
  }
  ASSERT_EQ(boss.state, ENEMY_FREE);
  EXPECT_GT(frames, 64);
  EXPECT_GT(legFireballs, 5);
  EXPECT_EQ(ScrollUnlockArmed, 1);
  EXPECT_EQ(ExitDirection, 0);
  EXPECT_EQ(RequestedSlot, -1);
  MusicVolume = musicVolume;
  EXPECT_EQ(StageClearFlag, 0);
  EXPECT_EQ(MustKillCount, mustKill);
  EXPECT_EQ(bullet->state != BULLET_FREE, true);
  EXPECT_EQ(BossGaugeVisible, 0);
  Step();
  for (const EnemyPart& p : EnemyPartPool.records) EXPECT_EQ(p.state, PART_FREE);
}

TEST_F(Stage11Test, TheBossRunsOnlyOnStageEleven) {
  OnStage(10);
  Enemy* boss = Spawn(Code(1, kPileBunkerBoss), 480, 432);
  ASSERT_NE(boss, nullptr);
  Step();
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 0);
  EXPECT_NE(boss->hp, 11600);
}

}  // namespace
