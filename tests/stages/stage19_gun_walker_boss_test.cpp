// Stage 19: the gun walker on the train. Its part tree; its leap, landing
// and walk-and-hold cycle with the frames of each phase; the cannon's
// sweeping burst and where it ends on each difficulty; the missile guns'
// rhythm and the aimed gun's reach; its hit points and gauge from its first
// frames; and its death, whose blast clears the stage only once the
// must-kill enemies beside it are gone.
#include "stages/stage19_gun_walker_boss.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "stage_harness.h"
#include "stages/kit/walker_mech.h"
#include "support/sound_spy.h"
#include "world/shots.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/view.h"

namespace {

using stage_harness::Code;

// The walker stands on the harness floor (its box bottom at 448).
constexpr double kGunWalkerStandY = 416;

class Stage19BossTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(19);
    CameraX = 0;
    CameraY = -100;  // the view shows y 100-500, the floor at 448 in it
    AutoScrollSpeed = 0;
    PlayerX = PlayerLagX8 = PlayerLagX32 = 1100;
    PlayerY = 416;
  }
  void TearDown() override {
    AutoScrollSpeed = 0;
    StageSetTest::TearDown();
  }

 public:
  // The walker as the giant wheel releases it (spawn code 90, must-kill),
  // its set-up run.
  static Enemy& Release(double x, double y = kGunWalkerStandY) {
    Enemy* boss = SpawnEnemyBasic(Code(1, kStage19TrainBossType), x, y, 0, 0, 0, 1, 0, 0, 0, 0, 0);
    EXPECT_NE(boss, nullptr);
    Step();
    return *boss;
  }
  static EnemyPart& Back(const Enemy& e, int slot) { return EnemyPartPool[e.partListA[slot]]; }
  static EnemyPart& Front(const Enemy& e, int slot) { return EnemyPartPool[e.partListB[slot]]; }
  // Steps until the walker has landed and recovered (its cycle starts).
  static void UntilTheCycleStarts(Enemy& boss) {
    for (int f = 0; f < 200 && TrainBossPhase(boss) == TRAIN_BOSS_LEAPING; ++f) Step();
    ASSERT_EQ(TrainBossPhase(boss), TRAIN_BOSS_WALK_BACK);
  }
  static std::vector<EnemyMissile*> LiveMissiles() {
    std::vector<EnemyMissile*> live;
    for (EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state != MISSILE_FREE) live.push_back(&m);
    }
    return live;
  }
  static int CountBullets() {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool.records) n += b.state != BULLET_FREE ? 1 : 0;
    return n;
  }
};

// ---- the part tree -----------------------------------------------------------------

TEST_F(Stage19BossTest, TheWalkerLeapsOutWithItsTenPartsOnTheirParents) {
  Enemy* boss = SpawnEnemyBasic(Code(1, kStage19TrainBossType), 600, 500, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(boss, nullptr);
  AutoScrollSpeed = -4;
  UpdateStage19TrainBoss(*boss);  // the set-up alone, before any part runs

  EXPECT_EQ(boss->state, ENEMY_ACTIVE);
  EXPECT_EQ(boss->hp, 18400);
  EXPECT_EQ(boss->scoreValue, 13500);
  EXPECT_DOUBLE_EQ(boss->y, 500) << "it keeps the y the wheel released it at";
  EXPECT_DOUBLE_EQ(boss->vy, -6.4);
  EXPECT_DOUBLE_EQ(boss->vx, 4) << "its own speed, 0, less the scroll";
  EXPECT_EQ(boss->viewMargin, 128);
  EXPECT_EQ(boss->despawnMargin, -1);
  EXPECT_EQ(boss->boxHalfWidth, 8);
  EXPECT_EQ(boss->probeDistance, 8);
  EXPECT_EQ(boss->boxUp, 16);
  EXPECT_EQ(boss->boxDown, 32);
  EXPECT_EQ(boss->contactHalfWidth, 24);
  EXPECT_EQ(boss->facing, 3);
  EXPECT_EQ(TrainBossPhase(*boss), TRAIN_BOSS_LEAPING);
  EXPECT_EQ(boss->frontPartsMayGoBehind, 0);
  stage_harness::ExpectHitCircles(*boss, {{56, -27, -34}, {18, -92, -7}});

  // List, slot, type, attach point, parent slot (-1: the body) and whether
  // that is in the back list, aim angle, picture; built in this order.
  stage_harness::ExpectPartTree(*boss, {
      {false, 1, 27, 0, 0, -1, false, 256, 0}, {false, 0, 27, 56, 0, 1, true, 256, 1},
      {false, 2, 27, 92, 0, 0, true, 256, 2},  {true, 0, 30, -61, -12, -1, false, 0, 0},
      {true, 2, 27, 0, 0, -1, false, 768, 0},  {true, 1, 27, 56, 0, 2, false, 768, 1},
      {true, 3, 27, 92, 0, 1, false, 768, 2},  {true, 4, 28, 0, -61, -1, false, 256, 0},
      {true, 5, 28, 56, 0, 4, false, 0, 1},    {true, 6, 29, 0, -61, -1, false, 256, 0},
  }, stage_harness::PartOrder::kBuiltInOrder);
}

TEST_F(Stage19BossTest, TheLegsAreArmourAndTheFixedGunLetsShotsPass) {
  Enemy& boss = Release(600);
  struct Case {
    bool front;
    int slot;
    int frame;    // facing right: the segment + 3
    int circles;  // radius 24 at (10, -4), (48, -6), (86, -8)
  };
  const Case cases[] = {{false, 1, 3, 3}, {false, 0, 4, 3}, {false, 2, 5, 0},
                        {true, 2, 3, 3},  {true, 1, 4, 3},  {true, 3, 5, 0}};
  const int16_t xs[] = {10, 48, 86};
  const int16_t ys[] = {-4, -6, -8};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.front ? "front " : "back ") << c.slot);
    const EnemyPart& leg = c.front ? Front(boss, c.slot) : Back(boss, c.slot);
    EXPECT_EQ(leg.frame, c.frame);
    EXPECT_EQ(leg.hp, -1);
    EXPECT_EQ(leg.shotTestMode, 2);
    EXPECT_EQ(leg.damageMode, 1);
    EXPECT_EQ(leg.crushes, 1);
    EXPECT_EQ(leg.viewMargin, 128);
    for (int i = 0; i < c.circles; ++i) {
      EXPECT_EQ(leg.hitRadius[i], 24);
      EXPECT_EQ(leg.hitOffsetX[i], xs[i]);
      EXPECT_EQ(leg.hitOffsetY[i], ys[i]);
    }
    if (c.circles == 0) {
      EXPECT_LT(leg.hitRadius[0], 1);
    }
  }
  const EnemyPart& fixed = Front(boss, kTrainBossFixedGunSlot);
  EXPECT_EQ(fixed.shotTestMode, 0);
  EXPECT_EQ(TrainBossMissilePattern(fixed), 2);
  EXPECT_EQ(TrainBossMissilePattern(Front(boss, kTrainBossGunBarrelSlot)), 0);
}

// ---- the walk-and-hold cycle ----------------------------------------------------------

// What one run of the cycle showed: the phase, its frames, the fastest it
// walked, which way it went first and its last step (a hold brakes the
// walk to a stop).
struct PhaseRun {
  int32_t phase;
  int frames;
  double fastest;
  int way;  // -1 back, 1 forward
  double last = 0;
};

// From its landing: a 16-frame quake and the recovery, then walk back at
// 3.2 for 91 frames, hold 321, walk forward at 1.6 for 121, hold 361, and
// walk back again for 61 only (the walk gathers and loses speed by 0.5 a
// frame). The landing crouch deepens by 4 a frame
// while the enemy update eases it by 1, so it takes 21 frames to reach 64;
// while it eases off again the walker cannot set off. The scroll under the
// train changes nothing of its own walk.
TEST_F(Stage19BossTest, ItLandsRecoversAndWalksItsCycleWhateverTheScroll) {
  std::vector<double> tracks[2];
  for (int run = 0; run < 2; ++run) {
    const double scroll = run == 0 ? 0.0 : -4.0;
    SCOPED_TRACE(scroll);
    SetUp();
    AutoScrollSpeed = scroll;
    Enemy& boss = Release(900);
    // The leap: it rises, comes down, and neither walks nor fires meanwhile.
    double top = boss.y;
    int landing = -1;
    int frame = 0;
    while (TrainBossPhase(boss) == TRAIN_BOSS_LEAPING && frame < 200) {
      const double x = boss.x;
      Step();
      ++frame;
      top = std::min(top, boss.y);
      EXPECT_DOUBLE_EQ(boss.x, x);
      if (boss.airborne == 0 && boss.airbornePrev == 1) {
        EXPECT_LT(landing, 0) << "one landing";
        landing = frame;
        EXPECT_EQ(ShakeDuration, 16);
      }
    }
    EXPECT_LT(top, kGunWalkerStandY - 40) << "it leaps out of the wreck";
    EXPECT_TRUE(LiveMissiles().empty());
    ASSERT_GT(landing, 0);
    EXPECT_EQ(frame - landing + 1, 1 + (64 - 4 + 2) / 3);
    EXPECT_EQ(boss.landingStun, 64);

    const PhaseRun want[] = {{0, 91, 3.2, -1}, {1, 321, 3.2, -1}, {2, 121, 1.6, 1},
                             {3, 361, 1.6, 1}, {0, 61, 3.2, -1}};
    std::vector<PhaseRun> seen;
    int stillAtStart = 0;
    while (seen.size() <= std::size(want) && frame < 2000) {
      const int32_t phase = TrainBossPhase(boss);
      const double x = boss.x;
      Step();
      ++frame;
      const double dx = boss.x - x;
      tracks[run].push_back(boss.x);
      EXPECT_NEAR(boss.carryDX, dx, 1e-9);
      if (seen.empty() || seen.back().phase != phase) seen.push_back({phase, 0, 0, 0});
      PhaseRun& r = seen.back();
      ++r.frames;
      if (std::fabs(dx) > r.fastest) r.fastest = std::fabs(dx);
      if (dx != 0 && r.way == 0) r.way = dx < 0 ? -1 : 1;
      r.last = dx;
      if (seen.size() == 1 && dx == 0 && r.fastest == 0) ++stillAtStart;
    }
    ASSERT_GT(seen.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(seen[i].phase, want[i].phase);
      EXPECT_EQ(seen[i].frames, want[i].frames);
      const bool walks = want[i].phase % 2 == 0;
      if (walks) {
        EXPECT_NEAR(seen[i].fastest, want[i].fastest, 1e-9);
      } else {
        EXPECT_LT(seen[i].fastest, want[i].fastest) << "braking from the walk";
        EXPECT_EQ(seen[i].last, 0);
      }
      EXPECT_EQ(seen[i].way, want[i].way);
    }
    EXPECT_EQ(stillAtStart, 32) << "the crouch eases by 2 a frame before it walks";
    EXPECT_EQ(boss.subState, 1);
  }
  EXPECT_EQ(tracks[0], tracks[1]);
}

// The legs stride with the ground under them: while the walker holds on a
// standing train they stand; on the running train they keep striding.
TEST_F(Stage19BossTest, TheLegsStrideWithTheGroundUnderThem) {
  for (double scroll : {0.0, -4.0}) {
    SCOPED_TRACE(scroll);
    SetUp();
    AutoScrollSpeed = scroll;
    Enemy& boss = Release(900);
    UntilTheCycleStarts(boss);
    const EnemyPart& thigh = Back(boss, kTrainBossBackThighSlot);
    const EnemyPart& foot = Back(boss, kTrainBossBackFootSlot);
    int walking = 0, holding = 0;
    for (int f = 0; f < 91 + 150; ++f) {
      const int16_t phase = thigh.phase;
      const bool holds = TrainBossPhase(boss) == TRAIN_BOSS_HOLD;
      Step();
      (holds ? holding : walking) += thigh.phase != phase ? 1 : 0;
      EXPECT_GE(FootLength(foot), 50);
      EXPECT_LE(FootLength(foot), 74);
    }
    EXPECT_GT(walking, 40);
    if (scroll == 0) {
      EXPECT_LT(holding, 20) << "the stride comes to rest";
    } else {
      EXPECT_GT(holding, 140);
    }
  }
}

// ---- the cannon ---------------------------------------------------------------------

// Its second tick lowers it to 96; then it sweeps up by 1.6 a frame,
// firing every 5 frames from the sweep's 8th frame, and the burst ends on
// the shot fired at the sweep's end: 1016 on EASY and NORMAL, 1008 on HARD
// and INSANE. Ticks count only while the walker leaps, walks back or holds
// the first time: on EASY the second one falls in its walk forward, and the
// burst waits for the next cycle.
TEST_F(Stage19BossTest, TheCannonSweepsUpAcrossTheHorizonAndEndsItsBurstAtItsEndAngle) {
  struct Case {
    int16_t difficulty;
    double end;
    int shots;
  };
  const Case cases[] = {{0, 1016, 13}, {1, 1016, 13}, {2, 1008, 14}, {3, 1008, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& boss = Release(900);
    EnemyPart& cannon = Front(boss, kTrainBossCannonSlot);
    int sweepStart = -1;
    std::vector<int> shotFrames;
    std::vector<double> shotAngles;
    int frame = 0;
    int lastTrigger = cannon.trigger;
    for (; frame < 1400; ++frame) {
      const int bullets = CountBullets();
      Step();
      if (lastTrigger == 1 && cannon.trigger == 2) {
        sweepStart = frame;
        EXPECT_DOUBLE_EQ(cannon.aimAngle, 96);
      }
      if (CountBullets() > bullets) {
        ASSERT_GE(sweepStart, 0) << "no shot before the sweep";
        shotFrames.push_back(frame - sweepStart);
        shotAngles.push_back(cannon.aimAngle);
      }
      if (lastTrigger >= 2 && cannon.trigger == 0) break;
      lastTrigger = cannon.trigger;
    }
    ASSERT_EQ(static_cast<int>(shotFrames.size()), c.shots);
    for (int i = 0; i < c.shots; ++i) EXPECT_EQ(shotFrames[i], 8 + 5 * i) << i;
    EXPECT_DOUBLE_EQ(cannon.aimAngle, c.end);
    // The sweep had reached its end before the last shot and the shot before
    // it came short of the end.
    EXPECT_NE(GetAngleDifference(c.end, shotAngles[c.shots - 2]), 0);
    EXPECT_LT(TrainBossPhase(boss), TRAIN_BOSS_WALK_FORWARD);
  }
}

TEST_F(Stage19BossTest, TheCannonBulletsLeaveTheMuzzleAlongItsAim) {
  Enemy& boss = Release(900);
  EnemyPart& cannon = Front(boss, kTrainBossCannonSlot);
  for (int f = 0; f < 600 && CountBullets() == 0; ++f) Step();
  ASSERT_EQ(CountBullets(), 1);
  for (const EnemyBullet& b : EnemyBulletPool.records) {
    if (b.state == BULLET_FREE) continue;
    EXPECT_EQ(b.kind, 1);
    // The angle it fired at is one 1.6-step above the aim it turned to since.
    const double fired = cannon.aimAngle + 1.6;
    EXPECT_EQ(b.moveAngle, static_cast<int>(fired));
    EXPECT_NEAR(b.spawnX, GetRotatedX(cannon.x, 55, 22, fired), 0.6);
    EXPECT_NEAR(b.spawnY, GetRotatedY(cannon.y + cannon.visualOffsetY, 55, 22, fired), 0.6);
  }
}

// ---- the missile guns -----------------------------------------------------------------

// While it holds, the aimed gun fires every 120 frames in the first hold
// and every 60 in the second (scaled for the difficulty), the fixed gun half
// an interval after it, each three frames after its gate; their patterns
// run 0-3 and 2-3-0-1.
TEST_F(Stage19BossTest, TheMissileGunsFireWhileItHoldsAtEachHoldsRhythm) {
  Enemy& boss = Release(900);
  UntilTheCycleStarts(boss);
  const EnemyPart& barrel = Front(boss, kTrainBossGunBarrelSlot);
  const EnemyPart& fixed = Front(boss, kTrainBossFixedGunSlot);
  struct Shot {
    bool aimed;
    int gate;  // the gun's frame count at its gate
    int32_t phaseAtGate;
    double pattern;
  };
  std::vector<Shot> shots;
  std::vector<int32_t> phases;  // the walker's phase frame by frame
  std::vector<EnemyMissile*> seen = LiveMissiles();
  for (int f = 0; f < 91 + 321 + 121 + 361; ++f) {
    phases.push_back(TrainBossPhase(boss));
    const bool aimedDue = barrel.trigger == 4;
    const bool fixedDue = fixed.trigger == 4;
    Step();
    for (EnemyMissile* m : LiveMissiles()) {
      if (std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
      seen.push_back(m);
      ASSERT_NE(aimedDue, fixedDue);
      const EnemyPart& gun = aimedDue ? barrel : fixed;
      EXPECT_NEAR(m->x, gun.x + (aimedDue ? 62 : 55), 1e-9);
      EXPECT_NEAR(m->y, gun.y + gun.visualOffsetY + (aimedDue ? 12 : 6), 1e-9);
      EXPECT_EQ(m->type, 1);
      const int gate = gun.frameCount - 1 - 3;
      const int back = static_cast<int>(phases.size()) - 1 - 3;
      shots.push_back({aimedDue, gate, back >= 0 ? phases[back] : -9, m->heading});
    }
  }
  int aimed = 0, fixedShots = 0;
  int byGunAndHold[2][2] = {};
  for (const Shot& s : shots) {
    SCOPED_TRACE(testing::Message() << (s.aimed ? "aimed " : "fixed ") << s.gate);
    ASSERT_TRUE(s.phaseAtGate == TRAIN_BOSS_HOLD || s.phaseAtGate == TRAIN_BOSS_HOLD_FAST);
    const bool slow = s.phaseAtGate == TRAIN_BOSS_HOLD;
    const int interval = ScaleByDifficulty(slow ? 120 : 60, 2, false);
    const int half = ScaleByDifficulty(slow ? 60 : 30, 2, false);
    EXPECT_EQ(s.gate % interval, s.aimed ? 0 : half);
    EXPECT_EQ(s.pattern, s.aimed ? aimed % 4 : (2 + fixedShots) % 4);
    (s.aimed ? aimed : fixedShots) += 1;
    ++byGunAndHold[s.aimed ? 0 : 1][slow ? 0 : 1];
  }
  // Each gun fired in each hold, in the second at least as often.
  for (const auto& gun : byGunAndHold) {
    EXPECT_GE(gun[0], 1);
    EXPECT_GE(gun[1], gun[0]);
  }
}

// A gun triggered in the last frames of a hold still fires after the walker
// has walked on; a stage clear holds the count.
TEST_F(Stage19BossTest, ATriggeredGunFiresWhateverThePhaseButNotDuringAClear) {
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    SetUp();
    Enemy& boss = Release(900);
    UntilTheCycleStarts(boss);
    EnemyPart& barrel = Front(boss, kTrainBossGunBarrelSlot);
    barrel.trigger = 2;
    TrainBossPhase(boss) = TRAIN_BOSS_WALK_FORWARD;
    TrainBossPhaseFrames(boss) = 0;
    StageClearFlag = clear ? 1 : 0;
    Step(3);
    EXPECT_EQ(barrel.trigger, clear ? 2 : 0);
    EXPECT_EQ(TrainBossMissilePattern(barrel), clear ? 0 : 1);
    StageClearFlag = 0;
  }
}

// The base turns the barrel toward the mech by 2 a frame, no farther than
// 192 from straight ahead.
TEST_F(Stage19BossTest, TheAimedGunFollowsTheMechWithinItsArc) {
  struct Case {
    double dx, dy;  // the mech from the gun's base
    bool clamped;
    double want;  // the base's aim when clamped (the arc's end + 256)
  };
  const Case cases[] = {{300, 0, false, 0}, {300, -200, false, 0}, {0, -400, true, 64},
                        {-300, 10, true, 448}, {20, 300, true, 448}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    SetUp();
    Enemy& boss = Release(600);
    UntilTheCycleStarts(boss);
    EnemyPart& base = Front(boss, kTrainBossGunBaseSlot);
    // Held where it stands: the walk would move the mech's bearing.
    TrainBossPhase(boss) = TRAIN_BOSS_HOLD;
    TrainBossPhaseFrames(boss) = -100000;
    Step();
    PlayerX = PlayerLagX8 = PlayerLagX32 = base.x + c.dx;
    PlayerY = base.y + c.dy;
    const double before = base.aimAngle;
    Step();
    EXPECT_LE(std::fabs(GetAngleDifference(base.aimAngle, before)), 2 + 1e-9);
    Step(400);
    const double angle = GetAngleTo(base.x, base.y + base.visualOffsetY, PlayerAimX(), PlayerAimY());
    const double want = c.clamped ? c.want : WrapAngle(angle + 256);
    EXPECT_NEAR(GetAngleDifference(base.aimAngle, want), 0, 2.5);
    EXPECT_DOUBLE_EQ(base.drawAngle, WrapAngle(base.aimAngle + 512));
  }
}

// ---- hit points, gauge and death --------------------------------------------------------

TEST_F(Stage19BossTest, ShotsHurtItFromItsFirstFramesAndTheGaugeShowsIt) {
  Enemy& boss = Release(600);
  ASSERT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(BossGaugeVisible, 1);
  // A handgun bullet flying right into its body (drawn high over its legs
  // from its first leaping step on) as it leaps out.
  Step();
  ResetAllShots();
  SpawnShotAt(0, HANDGUN_BULLET, 1, boss.x - 80, boss.y + boss.visualOffsetY - 34, 0, 0, 0, -1);
  int frames = 0;
  for (; frames < 30 && boss.hp == 18400; ++frames) {
    UpdateShotRange(0, kShotPoolSize);
    Step();
  }
  EXPECT_LT(boss.hp, 18400);
  EXPECT_LT(frames, 12) << "hit within its first frames, mid-leap";
  EXPECT_EQ(BossGaugeVisible, 1);
}

// The wreck drifts back at half the scroll, tilts to 832 as it falls and
// blows up where it lands. Its blast arms the clear, which waits for the
// must-kill enemies beside it; the last of them going clears the stage.
TEST_F(Stage19BossTest, TheWrecksBlastClearsTheStageOnceTheMustKillDebrisIsGone) {
  test_support::SoundSpy sounds;
  AutoScrollSpeed = -4;
  Enemy& boss = Release(600);
  UntilTheCycleStarts(boss);
  std::vector<Enemy*> debris;
  for (int i = 0; i < 3; ++i) {
    // Enemies without a handler on this stage: they stay until freed.
    debris.push_back(SpawnEnemyBasic(Code(3, 33), 200 + 60 * i, 200, 0, 0, 0, 1, 0, 0, 0, 0, 0));
    ASSERT_NE(debris.back(), nullptr);
    debris.back()->despawnMargin = -1;
  }
  Step();
  EXPECT_EQ(MustKillCount, 4);
  boss.hp = 50;
  PlaceShot(0, boss.x - 27, boss.y + boss.visualOffsetY - 34, 100, 2);
  Step();
  ASSERT_EQ(boss.state, ENEMY_DESTROYED);
  const int large = CountEffects(EFFECT_FIREBALL_LARGE);
  Step();
  ASSERT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(boss.boxDown, 0);
  EXPECT_EQ(boss.targetAngle, 832);
  EXPECT_GT(CountEffects(EFFECT_FIREBALL_LARGE), large);
  EXPECT_EQ(BossGaugeVisible, 0);

  // Raised a little, so that its fall is long enough to watch.
  boss.y -= 120;
  int frames = 0;
  int tilt = 0;
  bool legsFolded = false;
  double thighAngle = 0;
  while (boss.state != ENEMY_FREE && frames < 400) {
    const double x = boss.x;
    Step();
    ++frames;
    if (boss.state == ENEMY_FREE) break;
    EXPECT_DOUBLE_EQ(boss.x - x, -2) << "half the scroll";
    if (frames <= 24) {
      EXPECT_EQ(boss.bodyAngle, (1024 - 8 * frames) % 1024);
    }
    tilt = boss.bodyAngle;
    EXPECT_EQ(ScrollUnlockArmed, 0);
    // The legs ride the wreck and fold: the thighs turn flat, the shins
    // swing loose.
    const EnemyPart& thigh = Front(boss, kTrainBossFrontThighSlot);
    const EnemyPart& shin = Front(boss, kTrainBossFrontShinSlot);
    if (frames == 20 && thigh.state == PART_AFTER_DEATH && shin.state == PART_AFTER_DEATH) {
      legsFolded = std::fabs(GetAngleDifference(0, thigh.drawAngle)) < 
                   std::fabs(GetAngleDifference(0, thighAngle));
    }
    if (frames == 1) thighAngle = thigh.drawAngle;
  }
  ASSERT_EQ(boss.state, ENEMY_FREE);
  EXPECT_EQ(tilt, 832);
  EXPECT_TRUE(legsFolded);
  EXPECT_TRUE(sounds.Took(SE_BOSS_DEATH));
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(ShakeDuration, 60);
  EXPECT_EQ(ExitDirection, -1);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);

  // The clear waits for the debris.
  Step();
  EXPECT_EQ(MustKillCount, 3);
  EXPECT_EQ(StageClearFlag, 0);
  for (size_t i = 0; i < debris.size(); ++i) {
    SCOPED_TRACE(i);
    debris[i]->state = ENEMY_FREE;
    Step();
    EXPECT_EQ(MustKillCount, static_cast<int>(debris.size() - 1 - i));
    EXPECT_EQ(StageClearFlag, i + 1 == debris.size() ? 1 : 0);
  }
}

TEST_F(Stage19BossTest, TheWalkerRunsOnlyOnStageNineteen) {
  OnStage(18);
  Enemy* boss = Spawn(Code(1, kStage19TrainBossType), 600, kGunWalkerStandY);
  ASSERT_NE(boss, nullptr);
  Step();
  EXPECT_NE(boss->hp, 18400);
}

}  // namespace
