// Stage 17: the four-legged walker and the bridge. The walker's part tree,
// the three distances it keeps from the mech, its 1300-frame attack cycle
// (gun, beam, salvos, quiet) with the salvo rhythm of each difficulty, the
// beam's charge, the shells that bounce on the floor line and the cluster
// bombs that burst there, the bridge that drops open under the mech and
// lets the shells through, the crushed mech the bridge stops carrying, and
// the walker's death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/difficulty.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/standard/shared_parts.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "stages/stage17_four_legged_walker.h"
#include "support/sound_spy.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/view.h"

namespace {

using stage_harness::Code;

constexpr int32_t kFourLeggedWalker = 24, kBridge = 25;
constexpr int16_t kUpper = 24, kLower = 25, kFourLeggedGun = 26, kFourLeggedCannon = 27, kPod = 28, kHalf = 29;
// The walker spawns in the cell above the harness floor (row 13); its box
// reaches 169 px below its centre, onto the floor at y 448.
constexpr double kSpawnY = 432;
constexpr double kMechX = 40;
constexpr double kMechY = 416;

class Stage17Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    std::fill(std::begin(lastCount_), std::end(lastCount_), -1);
    OnStage(17);
    CameraX = 0;
    CameraY = -100;  // the view shows y 100-500: the walker on the floor
    PlaceMechAt(kMechX, kMechY);
  }

 public:
  static void PlaceMechAt(double x, double y) {
    PlayerX = PlayerLagX8 = PlayerLagX32 = x;
    PlayerY = y;
  }
  // A walker at x with its set-up frame run.
  static Enemy& SetUpWalker(double x, uint8_t mustKill = 0) {
    Enemy* e = SpawnEnemy(Code(1, kFourLeggedWalker), x, kSpawnY, 0, 0, 0, 0, 0, mustKill, -1, 0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    Frame();
    return *e;
  }
  static EnemyPart& Back(const Enemy& e, int slot) { return EnemyPartPool[e.partListA[slot]]; }
  static EnemyPart& Front(const Enemy& e, int slot) { return EnemyPartPool[e.partListB[slot]]; }
  // The enemies, their effects and every bullet.
  static void Frame() {
    Step();
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  }
  // The frame the walker's handler saw last.
  static int32_t SeenFrame(const Enemy& e) { return e.frameCount - 1; }
  static std::vector<EnemyBullet*> Live(int32_t kind) {
    std::vector<EnemyBullet*> seen;
    for (EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == kind) seen.push_back(&b);
    }
    return seen;
  }
  // The bullets of a kind that appeared since the last look (a record
  // whose frame count went back, or that was free, holds a new one).
  std::vector<const EnemyBullet*> NewBullets(std::initializer_list<int32_t> kinds) {
    std::vector<const EnemyBullet*> fresh;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      int32_t& last = lastCount_[b.slot];
      if (b.state == BULLET_FREE) {
        last = -1;
        continue;
      }
      if (std::find(kinds.begin(), kinds.end(), b.kind) == kinds.end()) continue;
      if (last < 0 || b.frameCount < last) fresh.push_back(&b);
      last = b.frameCount;
    }
    return fresh;
  }
  static EnemyBullet* FireBullet(int32_t kind, double x, double y, double speed, int16_t angle) {
    EnemyBullet* b = SpawnEnemyBullet(x, y, speed, angle, kind, 300, -1, 1, 0, 0, 0);
    EXPECT_NE(b, nullptr);
    return b;
  }

 private:
  int32_t lastCount_[kEnemyBulletPoolSize];
};

// ---- the part tree -----------------------------------------------------------------

TEST_F(Stage17Test, SetUpBuildsTheBodyAndItsSeventeenPartsInTheirOrder) {
  Enemy* e = Spawn(Code(1, kFourLeggedWalker), 500, kSpawnY);
  ASSERT_NE(e, nullptr);
  UpdateStage17Boss(*e);  // the set-up alone

  EXPECT_EQ(e->state, ENEMY_ACTIVE);
  EXPECT_EQ(e->hp, 23900);
  EXPECT_EQ(e->viewMargin, 176);
  EXPECT_EQ(e->despawnMargin, 352);
  EXPECT_EQ(e->boxHalfWidth, 8);
  EXPECT_EQ(e->boxUp, 136);
  EXPECT_EQ(e->boxDown, 169);
  EXPECT_DOUBLE_EQ(e->y, kSpawnY - 153) << "raised by 16 less its box below";
  EXPECT_EQ(e->facing, 0) << "the mech is to its left";
  EXPECT_EQ(RequestedSlot, 0);
  stage_harness::ExpectHitCircles(*e, {{58, -3, -75}, {48, -47, 69}, {82, 32, 31}});

  // List, slot, type, attach point, parent slot (-1: the body) and whether
  // that is in the back list, aim angle, picture; built in this order.
  stage_harness::ExpectPartTree(*e, {
      {false, 0, kUpper, -21, 101, -1, false, 256, 0},
      {false, 1, kUpper, 54, 0, 0, true, 256, 2},
      {false, 2, kUpper, 54, 0, 1, true, 256, 4},
      {false, 3, kLower, 59, 39, -1, false, 256, 1},
      {false, 4, kLower, 72, 0, 3, true, 256, 3},
      {false, 5, kLower, 72, 0, 4, true, 256, 5},
      {false, 6, kFourLeggedGun, -48, -26, -1, false, 512, 0},
      {false, 7, kFourLeggedCannon, -54, -93, -1, false, 512, 0},
      {false, 8, kPod, -97, 60, -1, false, 640, 0},
      {false, 9, kPod, -81, 45, -1, false, 640, 0},
      {false, 10, kPod, -65, 30, -1, false, 640, 0},
      {true, 0, kUpper, -21, 101, -1, false, 768, 0},
      {true, 1, kUpper, 54, 0, 0, false, 768, 2},
      {true, 2, kUpper, 54, 0, 1, false, 768, 4},
      {true, 3, kLower, 59, 39, -1, false, 768, 1},
      {true, 4, kLower, 72, 0, 3, false, 768, 3},
      {true, 5, kLower, 72, 0, 4, false, 768, 5},
  }, stage_harness::PartOrder::kBuiltInOrder);
}

TEST_F(Stage17Test, TheThighAndFootOfEachFirstLegAndTheCannonCarryTheirCircles) {
  Enemy& e = SetUpWalker(500);
  for (const bool front : {false, true}) {
    SCOPED_TRACE(front ? "front" : "back");
    const EnemyPart& thigh = front ? Front(e, 1) : Back(e, 1);
    EXPECT_EQ(thigh.hitRadius[0], 60);
    EXPECT_EQ(thigh.shotTestMode, 1) << "it knocks the mech but takes no shots";
    EXPECT_EQ(thigh.hp, -1);
    const EnemyPart& foot = front ? Front(e, 2) : Back(e, 2);
    const int16_t footCircles[][3] = {{31, -14, 12}, {20, 17, 28}, {19, 47, 27},
                                      {14, 77, 27},  {9, 98, 21}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(foot.hitRadius[i], footCircles[i][0]) << i;
      EXPECT_EQ(foot.hitOffsetX[i], footCircles[i][1]) << i;
      EXPECT_EQ(foot.hitOffsetY[i], footCircles[i][2]) << i;
    }
    EXPECT_EQ(foot.shotTestMode, 2);
    EXPECT_EQ(foot.damageMode, 0) << "shots on the foot are the body's";
    EXPECT_DOUBLE_EQ(FootLength(foot), 32);
    EXPECT_DOUBLE_EQ(FootLength(front ? Front(e, 5) : Back(e, 5)), 32);
    EXPECT_LT((front ? Front(e, 5) : Back(e, 5)).hitRadius[0], 1);
  }
  const EnemyPart& cannon = Back(e, kStage17CannonSlot);
  EXPECT_EQ(cannon.hp, 10400);
  EXPECT_EQ(cannon.damageMode, 1);
  const int16_t xs[] = {-10, -42, -64, -86, -108, -130};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cannon.hitRadius[i], i == 0 ? 18 : 9) << i;
    EXPECT_EQ(cannon.hitOffsetX[i], xs[i]) << i;
    EXPECT_EQ(cannon.hitOffsetY[i], i == 0 ? 3 : 1) << i;
  }
  Frame();
  EXPECT_EQ(BossGaugeVisible, 1);
}

// ---- the distances ------------------------------------------------------------------

TEST_F(Stage17Test, KeepsThreeHundredTwentyFourHundredFortyOrFiveHundredSixtyPxFromTheMech) {
  struct Case {
    int32_t choice;
    double keep;
  };
  for (const Case c : {Case{0, 320}, Case{1, 440}, Case{2, 560}}) {
    SCOPED_TRACE(c.keep);
    SetUp();
    Enemy& e = SetUpWalker(kMechX + 480);
    Stage17DistanceChoice(e) = c.choice;
    for (int f = 0; f < 300; ++f) Frame();  // short of the next choice at 320
    EXPECT_NEAR(e.x - kMechX, c.keep, 16);
  }
}

TEST_F(Stage17Test, ChoosesItsDistanceAgainOnlyEveryThreeHundredTwentyFrames) {
  Enemy& e = SetUpWalker(500);
  std::vector<int32_t> changes;
  int32_t last = Stage17DistanceChoice(e);
  for (int f = 0; f < 2 * kStage17CycleFrames; ++f) {
    Frame();
    if (Stage17DistanceChoice(e) != last) changes.push_back(SeenFrame(e));
    last = Stage17DistanceChoice(e);
  }
  ASSERT_FALSE(changes.empty());
  for (const int32_t at : changes) EXPECT_EQ(at % 320, 0) << at;
}

// ---- the attack cycle ----------------------------------------------------------------

TEST_F(Stage17Test, TheCyclesPhasesFollowOnlyTheWalkersOwnFrameCount) {
  struct Case {
    int32_t frame;
    int16_t phase;
  };
  const Case cases[] = {
      {1, STAGE17_GUN_AND_BEAM}, {550, STAGE17_GUN_AND_BEAM}, {551, STAGE17_GUN_ONLY},
      {600, STAGE17_GUN_ONLY},   {601, STAGE17_SALVOS},       {1250, STAGE17_SALVOS},
      {1251, STAGE17_QUIET},     {1299, STAGE17_QUIET},       {1300, STAGE17_GUN_AND_BEAM},
      {1851, STAGE17_GUN_ONLY},  {1901, STAGE17_SALVOS},
  };
  Enemy& e = SetUpWalker(500);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    while (SeenFrame(e) < c.frame) {
      // Wherever the mech goes, the cycle keeps its pace.
      PlaceMechAt(kMechX + (SeenFrame(e) % 97), kMechY);
      Frame();
    }
    EXPECT_EQ(e.subState, c.phase);
  }
}

// On each difficulty the salvos start at the multiples of 72 frames (scaled
// as a fire interval) within frames 601-1250 of the cycle, the pods firing
// one after another a scaled 10 frames apart; a salvo begun late finishes
// in the quiet, and the gun fires only in the first two phases.
TEST_F(Stage17Test, SalvosRunInTheThirdPhaseAtTheRhythmOfEachDifficulty) {
  struct Case {
    int16_t difficulty;
    std::vector<int32_t> salvoStarts;
    int32_t podGap;
  };
  const Case cases[] = {
      {0, {648, 972}, 45},
      {1, {680, 816, 952, 1088, 1224}, 19},
      {3, {648, 720, 792, 864, 936, 1008, 1080, 1152, 1224}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = SetUpWalker(500);
    std::vector<int32_t> starts;
    std::vector<int32_t> podShots;
    int32_t lastGunShot = -1;
    int32_t lastClock = 0;
    while (SeenFrame(e) < kStage17CycleFrames) {
      Frame();
      const int32_t f = SeenFrame(e);
      if (lastClock == 0 && Stage17SalvoClock(e) > 0) starts.push_back(f);
      lastClock = Stage17SalvoClock(e);
      for (size_t i = NewBullets({16, 17}).size(); i > 0; --i) podShots.push_back(f);
      if (!NewBullets({BULLET_HEAVY}).empty()) lastGunShot = f;
    }
    EXPECT_EQ(starts, c.salvoStarts);
    ASSERT_EQ(podShots.size(), 3 * c.salvoStarts.size());
    for (size_t s = 0; s < c.salvoStarts.size(); ++s) {
      EXPECT_EQ(podShots[3 * s + 1] - podShots[3 * s], c.podGap) << s;
      EXPECT_EQ(podShots[3 * s + 2] - podShots[3 * s + 1], c.podGap) << s;
    }
    EXPECT_GT(podShots.front(), 600);
    EXPECT_LT(podShots.back(), kStage17CycleFrames);
    EXPECT_GT(lastGunShot, 0) << "the gun fired";
    EXPECT_LT(lastGunShot, 601 + 15 + 8 * 8) << "no burst starts after frame 600";
  }
}

TEST_F(Stage17Test, ThePodsFirstSalvoThrowsPatternOneAndTheNextPatternTwo) {
  struct Shot {
    int32_t kind;
    int16_t angle;
  };
  const Shot expected[] = {{17, 640}, {16, 672}, {17, 704}, {16, 700}, {16, 720}, {16, 740}};
  Enemy& e = SetUpWalker(500);
  std::vector<Shot> seen;
  while (seen.size() < 6 && SeenFrame(e) < kStage17CycleFrames) {
    Frame();
    for (const EnemyBullet* b : NewBullets({16, 17})) seen.push_back({b->kind, b->spawnAngle});
  }
  ASSERT_EQ(seen.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
    EXPECT_EQ(seen[i].angle, expected[i].angle) << i;
  }
}

// ---- the gun ----------------------------------------------------------------------------

// A burst's count is set to 1 and counts up on the frame it starts, so it
// stands at k + 2 on the burst's frame k (k from 0). The gun fires on the
// counts above 15 that are multiples of 8 (16, 24, ..., 72: frames 14, 22,
// ..., 70) and the count is back at 0 on the frame of the eighth shot. The
// rhythm of a burst is the same on every difficulty; its shots leave at
// 2.1, doubled and scaled by the difficulty's speed factor (550, 700, 850
// or 1000 per mille) / 850 x 1.25 as every shot whose speed is not raw.
TEST_F(Stage17Test, TheGunFiresBurstsOfEightShotsEightFramesApartFromTheSixteenthCount) {
  struct Case {
    int16_t difficulty;
    double speedFactor;
  };
  const std::vector<int32_t> wantShots = {14, 22, 30, 38, 46, 54, 62, 70};
  for (const Case c : {Case{0, 550}, Case{1, 700}, Case{2, 850}, Case{3, 1000}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = SetUpWalker(500);
    const EnemyPart& gun = Back(e, kStage17GunSlot);
    int bursts = 0;
    int32_t start = -1;
    std::vector<int32_t> shots;  // the burst's frames that fired
    // Bursts start only up to frame 600; the last one ends by frame 670.
    while (SeenFrame(e) < 700) {
      const bool idle = gun.trigger == 0;
      Frame();
      const int32_t f = SeenFrame(e);
      if (idle && gun.trigger != 0) {
        start = f;
        shots.clear();
      }
      for (const EnemyBullet* b : NewBullets({BULLET_HEAVY})) {
        shots.push_back(f - start);
        EXPECT_NEAR(b->speed, 2 * 2.1 * c.speedFactor / 850 * 1.25, 1e-9);
      }
      if (start >= 0 && !idle && gun.trigger == 0) {
        SCOPED_TRACE(testing::Message() << "burst from frame " << start);
        EXPECT_EQ(shots, wantShots);
        EXPECT_EQ(f - start, wantShots.back()) << "the count is back at 0 with the eighth shot";
        ++bursts;
        start = -1;
      }
    }
    EXPECT_GE(bursts, 1);  // EASY's bursts lie 540 frames apart
    EXPECT_EQ(start, -1) << "no burst left unfinished";
  }
}

// ---- the beam cannon -------------------------------------------------------------------

TEST_F(Stage17Test, TheBeamChargesLongerBelowHardAndBurnsFortyFramesWhileTheWalkerStands) {
  struct Case {
    int16_t difficulty;
    int32_t charge;
  };
  for (const Case c : {Case{0, 82}, Case{1, 82}, Case{2, 50}, Case{3, 50}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    test_support::SoundSpy sounds;
    CurrentDifficulty = c.difficulty;
    Enemy& e = SetUpWalker(500);
    const EnemyPart& cannon = Back(e, kStage17CannonSlot);
    // The charge glow is a thin sight line (8 px), the beam 40 px wide.
    const auto widths = [] {
      std::vector<int16_t> w;
      for (const EnemyBullet* b : Live(BULLET_LASER_BEAM)) w.push_back(b->beamWidth);
      return w;
    };
    int32_t chargeAt = -1, beamAt = -1, lastBeamFrame = -1;
    double standX = 0;
    bool stood = true, chargeSound = false, beamSound = false;
    while (lastBeamFrame < 0 && SeenFrame(e) < 550) {
      Frame();
      const int32_t f = SeenFrame(e);
      if (chargeAt < 0 && cannon.trigger > 0) {
        chargeAt = f;
        standX = e.x;
        chargeSound = test_support::SoundSpy::Took(SE_ENEMY_CHARGE);
        EXPECT_EQ(widths(), std::vector<int16_t>{8}) << "the charge glow";
      } else if (chargeAt >= 0 && beamAt < 0 && BeamBurning(Back(e, kStage17CannonSlot)) == 1) {
        beamAt = f;
        beamSound = test_support::SoundSpy::Took(SE_ENEMY_BEAM1);
        EXPECT_EQ(widths(), std::vector<int16_t>{40}) << "the beam took the glow's place";
      } else if (beamAt >= 0 && cannon.trigger == 0) {
        lastBeamFrame = f;
      }
      if (chargeAt >= 0 && lastBeamFrame < 0 && e.x != standX) stood = false;
    }
    ASSERT_GE(lastBeamFrame, 0) << "no beam in the first phase";
    EXPECT_EQ(beamAt - chargeAt, c.charge);
    EXPECT_EQ(lastBeamFrame - beamAt + 1, 40);
    EXPECT_TRUE(chargeSound);
    EXPECT_TRUE(beamSound);
    EXPECT_TRUE(stood) << "the walker stands while the cannon works";
  }
}

TEST_F(Stage17Test, ACannonShotOffFiresNoMoreBeamsAndTheWalkerGoesOnAtFullSpeed) {
  Enemy& e = SetUpWalker(600);
  EnemyPart& cannon = Back(e, kStage17CannonSlot);
  DamageEnemyPart(cannon, 10400);
  Frame();
  EXPECT_EQ(cannon.frame, -1);
  EXPECT_EQ(cannon.state, PART_AFTER_DEATH);
  EXPECT_EQ(e.hp, 23900) << "the cannon's hit points are its own";
  for (const EnemyBullet* b : Live(BULLET_LASER_BEAM)) EXPECT_NE(b->anchorPart, &cannon);
  double fastest = 0;
  while (SeenFrame(e) < 550) {
    Frame();
    ASSERT_TRUE(Live(BULLET_LASER_BEAM).empty()) << "at frame " << SeenFrame(e);
    fastest = std::max(fastest, std::fabs(e.vx));
  }
  EXPECT_DOUBLE_EQ(fastest, 2.8);
}

// ---- shells and cluster bombs ----------------------------------------------------------

// A shell on its way down at x 300: the bridge's ends and whether it is down.
TEST_F(Stage17Test, AShellBouncesOnTheFloorLineUnlessItMeetsTheOpenBridgesGap) {
  struct Case {
    const char* what;
    double left, right;
    int16_t down;
    bool through;
  };
  const Case cases[] = {
      {"no bridge", 0, 0, 0, false},
      {"a closed bridge over it", 200, 400, 0, false},
      {"the open bridge's gap", 200, 400, 1, true},
      {"the open bridge ending at its x", 200, 300, 1, false},
      {"the open bridge beside it", 400, 600, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    StageScratch[0] = c.left;
    StageScratch[1] = c.right;
    StageEventFlags[0] = c.down;
    CameraY = -300;
    EnemyBullet* b = FireBullet(16, 300, 540, 0, 0);
    b->vy = 3;
    b->vx = 0;
    double lowest = 0;
    int bounces = 0;
    bool dropping = false;
    double lastVy = b->vy;
    for (int f = 0; f < 40 && b->state != BULLET_FREE; ++f) {
      Frame();
      if (b->state == BULLET_FREE) break;
      lowest = std::max(lowest, b->y);
      if (lastVy > 0 && b->vy < 0) ++bounces;
      lastVy = b->vy;
      if (Stage17DroppingThrough(*b) == 1 && b->cullMargin == 16) dropping = true;
    }
    if (c.through) {
      EXPECT_GT(lowest, kStage17ShellFloorY);
      EXPECT_EQ(bounces, 0);
      EXPECT_TRUE(dropping) << "soon culled below the view";
    } else {
      EXPECT_LE(lowest, kStage17ShellFloorY);
      EXPECT_EQ(bounces, 1);
      EXPECT_EQ(b->state, BULLET_FLYING);
    }
  }
}

std::vector<int16_t> AnglesOfPlainBullets(double& x, double& y, double& speed) {
  std::vector<int16_t> angles;
  for (const EnemyBullet* b : Stage17Test::Live(BULLET_PLAIN)) {
    angles.push_back(b->moveAngle);
    x = b->spawnX;
    y = b->spawnY;
    speed = b->speed;
  }
  return angles;
}

TEST_F(Stage17Test, AClusterBombBurstsOnTheFloorLineIntoFiveBulletsAlongTheGroundAndUp) {
  CameraY = -300;
  CurrentDifficulty = 1;
  EnemyBullet* b = FireBullet(17, 300, 540, 0, 0);
  b->vx = -1.5;
  b->vy = 3;
  for (int f = 0; f < 20 && b->state != BULLET_VANISHING; ++f) Frame();
  ASSERT_EQ(b->state, BULLET_VANISHING);
  double x = 0, y = 0, speed = 0;
  const std::vector<int16_t> angles = AnglesOfPlainBullets(x, y, speed);
  EXPECT_EQ(angles, (std::vector<int16_t>{0, 866, 768, 640, 512}));
  EXPECT_DOUBLE_EQ(y, kStage17ShellFloorY);
  EXPECT_NEAR(speed, 2.4 * 700 / 850 * 1.25, 1e-9) << "NORMAL's speed factor";
  Frame();
  EXPECT_EQ(Live(BULLET_PLAIN).size(), 5u) << "one burst only";
}

TEST_F(Stage17Test, AClusterBombGoneInTheAirBurstsEightPxOnAtItsOwnSpeed) {
  CameraY = -300;
  EnemyBullet* b = FireBullet(17, 300, 400, 0, 0);
  b->vx = -1.5;
  b->vy = 0;
  Frame();
  const double x0 = b->x;
  b->state = BULLET_VANISHING;  // as when it hits the mech
  Frame();
  double x = 0, y = 0, speed = 0;
  const std::vector<int16_t> angles = AnglesOfPlainBullets(x, y, speed);
  EXPECT_EQ(angles, (std::vector<int16_t>{256, 128, 0, 896, 738}));
  EXPECT_DOUBLE_EQ(x, x0 + 8);
  EXPECT_DOUBLE_EQ(speed, 1.5);
}

TEST_F(Stage17Test, AClusterBombOverTheOpenGapDropsThroughWithoutBursting) {
  CameraY = -300;
  StageScratch[0] = 200;
  StageScratch[1] = 400;
  StageEventFlags[0] = 1;
  EnemyBullet* b = FireBullet(17, 300, 540, 0, 0);
  b->vy = 3;
  double lowest = 0;
  for (int f = 0; f < 20; ++f) {
    Frame();
    lowest = std::max(lowest, b->y);
  }
  EXPECT_GT(lowest, kStage17ShellFloorY);
  EXPECT_TRUE(Live(BULLET_PLAIN).empty());
}

// ---- the bridge ---------------------------------------------------------------------------

// A bridge over a gap in a floor at y 576 (row 18), columns 9-14 open: its
// span stands in row 18 (y 592) and reaches from x 288 to 480.
class Stage17BridgeTest : public Stage17Test {
 protected:
  void SetUp() override {
    Stage17Test::SetUp();
    for (int16_t col = 0; col < MapWidth; ++col) {
      SetTile(col, stage_harness::kFloorRow, 0);
      if (col < 9 || col > 14) SetTile(col, 18, 1);
    }
    CameraY = -300;  // the view shows y 300-700
  }

 public:
  static Enemy& SetUpBridge() {
    return SetUpObject(Code(3, kBridge), 368, 592);
  }
};

TEST_F(Stage17BridgeTest, SetUpPublishesItsEndsAndHangsItsTwoHalves) {
  StageEventFlags[1] = 1;
  Enemy& span = SetUpBridge();
  EXPECT_DOUBLE_EQ(span.x, 384);
  EXPECT_DOUBLE_EQ(StageScratch[0], 288);
  EXPECT_DOUBLE_EQ(StageScratch[1], 480);
  EXPECT_DOUBLE_EQ(StageScratch[2], 592);
  EXPECT_EQ(StageEventFlags[1], 0);
  EXPECT_EQ(span.solidKind, kSolidKindBlock);
  EXPECT_EQ(span.boxHalfWidth, 96);
  const EnemyPart& left = Front(span, 0);
  const EnemyPart& right = Front(span, 1);
  EXPECT_EQ(left.type, kHalf);
  EXPECT_DOUBLE_EQ(left.attachX, -96);
  EXPECT_DOUBLE_EQ(right.attachX, 96);
  EXPECT_EQ(left.frame, 0);
  EXPECT_EQ(right.frame, 2);
}

TEST_F(Stage17BridgeTest, StoodOnItShakesThirtyNineFramesDropsOpenUnderTheMechAndClosesLater) {
  Enemy& span = SetUpBridge();
  mech_on_stage::PlaceMech(384, 544);
  const EnemyPart& left = Front(span, 0);
  const EnemyPart& right = Front(span, 1);
  int32_t stoodAt = -1, downAt = -1, upAt = -1;
  bool shook = false, fell = false;
  double openLeft = 0, openRight = 0;
  for (int f = 0; f < 900 && upAt < 0; ++f) {
    mech_on_stage::WorldFrame();
    if (stoodAt >= 0 && f == stoodAt + 100) {
      openLeft = left.drawAngle;
      openRight = right.drawAngle;
    }
    if (stoodAt < 0 && Stage17BridgeClock(span) == 1) stoodAt = f;
    if (stoodAt >= 0 && downAt < 0 && (left.frame == 1 || right.frame == 3)) shook = true;
    if (downAt < 0 && StageEventFlags[0] == 1) {
      downAt = f;
      EXPECT_EQ(span.boxHalfWidth, 0) << "down, it carries nothing";
    }
    if (downAt >= 0 && PlayerY > 600) fell = true;
    if (downAt >= 0 && upAt < 0 && StageEventFlags[0] == 0) upAt = f;
  }
  ASSERT_GE(stoodAt, 0);
  EXPECT_TRUE(shook);
  EXPECT_EQ(downAt - stoodAt, 39);
  EXPECT_TRUE(fell) << "the mech drops through";
  // Its clock passes 720 and the halves lift it; the flag follows a frame on.
  EXPECT_EQ(upAt - stoodAt, 721);
  EXPECT_DOUBLE_EQ(openLeft, 256) << "the halves hung open";
  EXPECT_DOUBLE_EQ(openRight, 768);
  for (int f = 0; f < 20; ++f) Step();
  EXPECT_DOUBLE_EQ(left.drawAngle, 0) << "and swung shut";
  EXPECT_EQ(left.frame, 0);
  EXPECT_EQ(right.frame, 2);
  EXPECT_EQ(span.boxHalfWidth, 96);
}

TEST_F(Stage17BridgeTest, ACrushedMechTakesNoHarmAndTheBridgeCarriesNothingFromThen) {
  Enemy& span = SetUpBridge();
  mech_on_stage::PlaceMech(100, 544);
  const int16_t hp = PlayerHp;
  DamagePlayer(201, false);
  EXPECT_EQ(PlayerHp, hp);
  EXPECT_EQ(StageEventFlags[1], 1);
  Step();
  EXPECT_EQ(span.boxHalfWidth, 0);
  EXPECT_EQ(StageEventFlags[0], 0) << "the bridge is not down, it just carries nothing";
}

// ---- the death ------------------------------------------------------------------------------

// The walker never stands inside a wall, so the mech's gun hurts it from
// the frames it first walks on.
TEST_F(Stage17Test, TheMechsShotsHurtTheWalkerFromItsFirstFrames) {
  Enemy& e = SetUpWalker(500);
  ResetAllShots();
  // A handgun bullet flying right into the walker's head circle.
  SpawnShotAt(0, HANDGUN_BULLET, 1, e.x - 120, e.y - 75, 0, 0, 0, -1);
  for (int f = 0; f < 30 && e.hp == 23900; ++f) {
    UpdateShotRange(0, kShotPoolSize);
    Frame();
  }
  EXPECT_LT(e.hp, 23900);
}


TEST_F(Stage17Test, ShotDownTheWalkerFallsLiesAsAWreckAndItsLegsFold) {
  test_support::SoundSpy sounds;
  MustKillCount = 0;
  Enemy& e = SetUpWalker(500, 1);
  ASSERT_EQ(MustKillCount, 1);
  for (int f = 0; f < 30; ++f) Frame();
  DamageEnemy(e, 23900);
  ASSERT_EQ(e.state, ENEMY_DESTROYED);
  Frame();  // it collapses; its parts learn of it on the next frame
  const EnemyPart& gun = Back(e, kStage17GunSlot);
  const EnemyPart& cannon = Back(e, kStage17CannonSlot);
  const EnemyPart& foot = Back(e, 2);
  Frame();
  EXPECT_EQ(cannon.frame, -1) << "the cannon burst and hid";
  EXPECT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(e.frame, 1) << "the wreck picture";
  EXPECT_EQ(e.boxDown, 96);
  EXPECT_EQ(foot.state, PART_AFTER_DEATH);
  EXPECT_DOUBLE_EQ(FootLength(foot), 88);
  bool landed = false;
  for (int f = 0; f < 200 && !landed; ++f) {
    Frame();
    if (e.state == ENEMY_WRECK) {
      landed = true;
      EXPECT_TRUE(test_support::SoundSpy::Took(SE_BOSS_DEATH));
      EXPECT_EQ(ProjectileClearTimer, kProjectileClearFrames);
      EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
    }
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(MustKillCount, 0) << "the lying wreck counts as dead";
  EXPECT_EQ(gun.state, PART_FREE);
  EXPECT_EQ(cannon.state, PART_FREE);
  for (int f = 0; f < 120; ++f) Frame();
  EXPECT_EQ(Back(e, 3).frame, -1) << "the lower legs' roots burst when the wreck lands";
  EXPECT_EQ(Front(e, 3).frame, -1);
  EXPECT_EQ(Back(e, 0).frame, 0);
  EXPECT_DOUBLE_EQ(FallingFootY(Back(e, 2)), FootRestY(Back(e, 2))) << "the foot settled";
  EXPECT_EQ(e.state, ENEMY_WRECK) << "the wreck lies on";
  EXPECT_EQ(BossGaugeVisible, 0);
}

}  // namespace
