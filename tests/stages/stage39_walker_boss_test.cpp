// Stage 39: the walker's part tree and body, its keeping of distance, its
// step rhythm and tilt, the front shoulder's special moves (mortar volleys
// and the twin gun's sweep), the forearms' shells, the core that alone ends
// it and the wreck's fall; the mortar shells that land on the floor blocks,
// crack and break them and fall through the holes, the fire blobs, the
// falling shells and the large shells; the blocks' terrain rewrites, which
// stay inside the map.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "stage_harness.h"
#include "stages/stage39_walker_boss.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

// The arena's floor: row 18, its top at y 576.
constexpr int16_t kWalkerBossGroundRow = 18;
constexpr int16_t kBlockRow = 19;  // a block's own cell: it covers rows 18-20

class Stage39Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(39);
    for (int16_t col = 0; col < MapWidth; ++col) {
      SetTile(col, stage_harness::kFloorRow, 0);
      SetTile(col, kWalkerBossGroundRow, 1);
    }
    CameraX = 0;
    PutMechCircleAt(100, 540);
    PlayerLagX32 = 100;
  }

 public:
  static void ClearPools() {
    ResetSolidEnemyList();
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllEnemyBullets();
  }
  // A walker spawned in the cell above the floor at x 592: it stands on
  // the cell's bottom, its centre 32 px above the floor's top.
  static Enemy& SetUpWalker(double x = 592) { return SetUpObject(Code(1, kStage39WalkerType), x, 560); }
  static EnemyPart* Back(const Enemy& e, int slot) { return GetOwnedPart(e, PartList::kBack, slot); }
  static EnemyPart* Front(const Enemy& e, int slot) { return GetOwnedPart(e, PartList::kFront, slot); }
  static void StepWithBullets(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  static EnemyBullet* Fire(int32_t kind, double x, double y, double speed, int16_t angle) {
    EnemyBullet* b = SpawnEnemyBullet(x, y, speed, angle, kind, 0, -1, 1, 0, 0, 0);
    EXPECT_NE(b, nullptr);
    return b;
  }
  // Steps the bullets until `b` is free (at most `limit` frames); the frames taken.
  static int StepUntilFree(const EnemyBullet& b, int limit = 2000) {
    int frames = 0;
    while (b.state != BULLET_FREE && frames < limit) {
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      ++frames;
    }
    return frames;
  }
};

// ---- the build ----------------------------------------------------------------------

TEST_F(Stage39Test, WalkerBuildsItsTwentyPartsAsTheTableGives) {
  RequestedSlot = -1;
  Enemy& e = SetUpWalker();
  ASSERT_EQ(e.state, ENEMY_ACTIVE);
  EXPECT_EQ(enemy_test::PartsInUse(), 20);
  using stage_harness::ExpectedPart;
  stage_harness::ExpectPartTree(
      e, {ExpectedPart{false, 0, 26, 20, -96, -1},  {false, 2, 26, 65, 0, 0, true},
          {false, 1, 27, 160, -50, 2, true},        {false, 3, 24, 0, 0, -1},
          {false, 4, 24, 108, 0, 3, true},          {false, 5, 24, 116, 0, 4, true},
          {false, 6, 25, 39, 33, 5, true},          {false, 7, 25, 39, -39, 5, true},
          {false, 8, 30, -59, -112, -1},            {false, 9, 31, -59, -112, -1},
          {true, 0, 24, 0, 0, -1},                  {true, 1, 24, 108, 0, 0},
          {true, 2, 24, 116, 0, 1},                 {true, 3, 25, 39, 33, 2},
          {true, 4, 25, 39, -39, 2},                {true, 5, 26, 20, -96, -1},
          {true, 6, 28, -39, -11, 5},               {true, 8, 26, 65, 0, 5},
          {true, 7, 27, 160, -50, 8},               {true, 9, 29, 0, 0, 5}});
  // Parameters (start frames) and the hips' phases half a cycle apart.
  struct Role {
    bool front;
    int slot;
    int32_t frame;
  };
  for (const Role& r : {Role{false, 3, 0}, {false, 4, 1}, {false, 5, 2}, {false, 7, 1}, {true, 2, 2},
                        {true, 3, 0}, {true, 5, 0}, {true, 8, 1}, {false, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << r.front << " " << r.slot);
    ASSERT_NE(r.front ? Front(e, r.slot) : Back(e, r.slot), nullptr);
    EXPECT_EQ((r.front ? Front(e, r.slot) : Back(e, r.slot))->frame, r.frame);
  }
  EXPECT_EQ(Back(e, kStage39BackHipSlot)->phase, 256);
  EXPECT_EQ(Front(e, kStage39FrontHipSlot)->phase, 768);
  EXPECT_DOUBLE_EQ(FootLength(*Front(e, kStage39FrontLowerLegSlot)), 46);
  EXPECT_EQ(Front(e, kStage39FrontLowerLegSlot)->hitRadius[1], 16);
  EXPECT_EQ(Front(e, kStage39FrontLowerLegSlot)->hitOffsetY[2], 48);
  EXPECT_EQ(Back(e, kStage39BackShinSlot)->hitOffsetX[0], 32);

  // The body: its cell's bottom, 16 up and 32 down, its four circles.
  EXPECT_DOUBLE_EQ(e.x, 592);
  EXPECT_DOUBLE_EQ(e.y, 560 + 16 - 32);
  EXPECT_EQ(e.boxHalfWidth, 8);
  EXPECT_EQ(e.boxUp, 16);
  EXPECT_EQ(e.boxDown, 32);
  EXPECT_EQ(e.contactHalfWidth, 24);
  EXPECT_EQ(e.hp, -1);
  stage_harness::ExpectHitCircles(e, {{85, 32, -94}, {30, -29, 18}, {45, -44, -152}, {13, -60, -61}});
  EXPECT_EQ(e.facing, 0);
  EXPECT_EQ(Stage39WalkerMayTurn(e), 1);
  EXPECT_EQ(RequestedSlot, 0) << "the walker asks for the boss track";
  EXPECT_EQ(Back(e, kStage39CoreSlot)->hp, kStage39CoreHp);
}

TEST_F(Stage39Test, AFullPartPoolFreesTheWalker) {
  Enemy* e = SetUpWithPartPoolRoom(19, Code(1, kStage39WalkerType), 592, 560);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->state, ENEMY_FREE);
}

// Legs, toes and arms stop shots unharmed; the core's 28000 alone end it.
TEST_F(Stage39Test, OnlyTheCoreKillsTheWalker) {
  Enemy& e = SetUpWalker();
  for (EnemyPart* p : {Back(e, 3), Back(e, 4), Back(e, 5), Back(e, 6), Back(e, 0), Back(e, 2), Front(e, 0),
                       Front(e, 4), Front(e, 5), Front(e, 8)}) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->hp, -1);
    DamageEnemyPart(*p, 50000);
  }
  DamageEnemy(e, 50000);
  Step();
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  EnemyPart& core = *Back(e, kStage39CoreSlot);
  DamageEnemyPart(core, kStage39CoreHp - 1);
  Step();
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  DamageEnemyPart(core, 1);
  Step();
  EXPECT_GE(e.state, ENEMY_DESTROYED);
}

// ---- walking ------------------------------------------------------------------------

// The first decision: 520 px from the lagged mech (440 from frame 900 of
// each 1800), kept 16 px inside the view, never left of 448; straight at
// a mech past x 544; standing within 16 px of the point.
TEST_F(Stage39Test, TheWalkerKeepsItsDistanceButNeverGoesLeftOf448) {
  struct Case {
    const char* what;
    double walkerX, lagX, mechX;
    int32_t frameCount;
    int16_t wantDir;
  };
  const Case cases[] = {
      {"far: 100 + 520 lies right", 560, 100, 100, 0, 1},
      {"far: kept 16 inside the view (624)", 612, 200, 200, 0, 0},
      {"near: 100 + 440 = 540 lies left", 600, 100, 100, 900, -1},
      {"near: clamped to 448, it stands", 460, 0, 0, 900, 0},
      {"near: clamped to 448, it walks right", 400, 0, 0, 900, 1},
      {"next cycle is far again", 560, 100, 100, 1800, 1},
      {"a mech past 544 is walked at", 620, 560, 560, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPools();
    PutMechCircleAt(c.mechX, 540);
    PlayerLagX32 = c.lagX;
    Enemy& e = SetUpWalker(c.walkerX);
    e.frameCount = c.frameCount;
    Step();
    EXPECT_EQ(e.moveDir, c.wantDir);
    EXPECT_EQ(e.facing, 0) << "it always faces left";
  }
}

// Each completed step sets the front hip's timer to 8: for those 8 frames
// the walker's speed is 0 (it slows to a stand), and it walks on after.
TEST_F(Stage39Test, TheWalkerStandsEightFramesAtEachCompletedStep) {
  Enemy& e = SetUpWalker(300);
  EnemyPart& hip = *Front(e, kStage39FrontHipSlot);
  int frames = 0;
  while (hip.trigger != 8 && frames < 600) {
    Step();
    ++frames;
  }
  ASSERT_EQ(hip.trigger, 8) << "a step completes";
  ASSERT_GT(e.vx, 0);
  double lastMove = e.vx;
  for (int f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    const double x = e.x;
    Step();
    EXPECT_LT(e.x - x, lastMove + 1e-9) << "slowing, never faster";
    lastMove = e.x - x;
  }
  EXPECT_EQ(lastMove, 0) << "standing by the pause's end";
  Step(8);
  EXPECT_GT(e.vx, 0) << "walking on";
  EXPECT_EQ(e.moveDir, 1);
}

// The body pitches toward the mech by 0.4 a frame, up to 64 either way;
// a mech right of it leaves it level.
TEST_F(Stage39Test, TheBodyPitchesTowardTheMechByUpTo64) {
  struct Case {
    const char* what;
    double mechX, mechY;
    double want;  // spawnAngle after 200 frames
  };
  const Case cases[] = {
      {"high on the left: tilts back 64", 100, -400, 64},
      {"low on the left: tilts forward 64", 100, 1400, 1024 - 64},
      {"right of it", 900, -400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPools();
    PutMechCircleAt(c.mechX, c.mechY);
    Enemy& e = SetUpWalker();
    e.x = 592;
    Step();
    EXPECT_NEAR(std::fabs(GetAngleDifference(e.spawnAngle, 0)), c.want == 0 ? 0 : 0.4, 1e-6)
        << "0.4 on its first frame";
    for (int f = 0; f < 200; ++f) Step();
    EXPECT_NEAR(e.spawnAngle, c.want, 1e-6);
    EXPECT_EQ(e.bodyAngle, static_cast<int16_t>(c.want));
  }
}

// ---- the weapons --------------------------------------------------------------------

// The front shoulder starts a move at frame 360 of every 480: the mortar
// volleys first, the twin gun's sweep next; each clears it when done.
TEST_F(Stage39Test, TheFrontShoulderAlternatesMortarVolleysAndTheTwinGunSweep) {
  Enemy& e = SetUpWalker();
  EnemyPart& shoulder = *Front(e, kStage39FrontShoulderSlot);
  EnemyPart& turret = *Front(e, kStage39TurretSlot);
  EnemyPart& gun = *Front(e, kStage39TwinGunSlot);
  std::vector<int32_t> starts;
  std::vector<int32_t> moves;
  int32_t last = STAGE39_NO_MOVE;
  for (int f = 0; f < 1500; ++f) {
    StepWithBullets();
    const int32_t move = Stage39ShoulderMove(shoulder);
    if (move != last && move != STAGE39_NO_MOVE) {
      starts.push_back(shoulder.frameCount - 1);
      moves.push_back(move);
    }
    if (move == STAGE39_MORTAR_VOLLEYS && last == move) {
      EXPECT_NE(turret.trigger, 0);
    }
    if (move == STAGE39_TWIN_GUN_SWEEP && last == move) {
      EXPECT_NE(gun.trigger, 0);
    }
    last = move;
  }
  ASSERT_GE(starts.size(), 3u);
  EXPECT_EQ(starts[0], 360);
  EXPECT_EQ(starts[1], 840);
  EXPECT_EQ(starts[2], 1320);
  EXPECT_EQ(moves[0], STAGE39_MORTAR_VOLLEYS);
  EXPECT_EQ(moves[1], STAGE39_TWIN_GUN_SWEEP);
  EXPECT_EQ(moves[2], STAGE39_MORTAR_VOLLEYS);
  EXPECT_GE(Back(e, kStage39BackShoulderSlot)->work0, 0);
  EXPECT_EQ(Stage39ShoulderMove(*Back(e, kStage39BackShoulderSlot)), STAGE39_NO_MOVE)
      << "the back shoulder never starts one";
}

// The turret swings out to 384, and from 16 frames there fires a volley of
// three every 80 - 6 x difficulty frames, each volley's angles a unit
// further; the first volley after frame 160 ends the series.
TEST_F(Stage39Test, MortarVolleysComeEvery80LessSixPerDifficulty) {
  for (int16_t difficulty = 0; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    ClearPools();
    CurrentDifficulty = difficulty;
    Enemy& e = SetUpWalker();
    EnemyPart& shoulder = *Front(e, kStage39FrontShoulderSlot);
    EnemyPart& turret = *Front(e, kStage39TurretSlot);
    Stage39ShoulderMove(shoulder) = STAGE39_MORTAR_VOLLEYS;
    std::vector<int> volleyFrames;
    std::vector<std::vector<int16_t>> angles;
    for (int f = 0; f < 400 && Stage39ShoulderMove(shoulder) != STAGE39_NO_MOVE; ++f) {
      Step();
      const std::vector<EnemyBullet*> fresh = LiveBullets(kStage39MortarKind);
      std::vector<int16_t> a;
      for (EnemyBullet* b : fresh) {
        if (b->state == BULLET_SPAWNED) a.push_back(b->moveAngle);
      }
      if (!a.empty()) {
        volleyFrames.push_back(Stage39TurretOutFrames(turret));
        angles.push_back(a);
        // The shoulder's tubes: 4, 20 and 36 px left of it.
        EXPECT_DOUBLE_EQ(fresh[fresh.size() - 3]->x, shoulder.x - 4);
        EXPECT_DOUBLE_EQ(fresh[fresh.size() - 1]->x, shoulder.x - 36);
      }
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
    EXPECT_EQ(Stage39ShoulderMove(shoulder), STAGE39_NO_MOVE);
    EXPECT_EQ(turret.trigger, 0);
    const int period = 80 - 6 * difficulty;
    ASSERT_GE(volleyFrames.size(), 2u);
    EXPECT_EQ(volleyFrames[0], 16);
    for (size_t i = 1; i < volleyFrames.size(); ++i) EXPECT_EQ(volleyFrames[i] - volleyFrames[i - 1], period);
    EXPECT_GT(volleyFrames.back(), 160);
    EXPECT_LE(volleyFrames[volleyFrames.size() - 2], 160);
    for (size_t i = 0; i < angles.size(); ++i) {
      SCOPED_TRACE(i);
      const int16_t k = static_cast<int16_t>(i % 8);
      EXPECT_EQ(angles[i], (std::vector<int16_t>{static_cast<int16_t>(704 + k), static_cast<int16_t>(672 + k),
                                                 static_cast<int16_t>(640 + k)}));
    }
  }
}

// The twin gun fires pairs of bullets every ScaleByDifficulty(12) past its
// seventh count while its sweep runs from 80 to -80.
TEST_F(Stage39Test, TheTwinGunSweepsFrom80ToMinus80FiringPairs) {
  Enemy& e = SetUpWalker();
  EnemyPart& shoulder = *Front(e, kStage39FrontShoulderSlot);
  EnemyPart& gun = *Front(e, kStage39TwinGunSlot);
  EXPECT_DOUBLE_EQ(Stage39TwinGunSweep(gun), 80);
  Stage39ShoulderMove(shoulder) = STAGE39_TWIN_GUN_SWEEP;
  const double step = ScaleInverseByDifficulty(3.2, 2);
  const int every = ScaleByDifficulty(12, 2, false);
  int frames = 0;
  int pairs = 0;
  int shots = 0;
  while (Stage39ShoulderMove(shoulder) != STAGE39_NO_MOVE && frames < 400) {
    const int before = CountBullets(11);
    Step();
    ++frames;
    const int fired = CountBullets(11) - before;
    if (fired > 0) {
      EXPECT_EQ(fired, 2);
      EXPECT_GT(gun.trigger, 7);
      EXPECT_EQ(gun.trigger % every, 0);
      ++pairs;
    }
    shots += fired;
  }
  EXPECT_EQ(frames, static_cast<int>(std::ceil(160 / step)));
  EXPECT_DOUBLE_EQ(Stage39TwinGunSweep(gun), -80);
  EXPECT_EQ(gun.trigger, 0);
  EXPECT_GT(pairs, 0);
  EXPECT_EQ(shots, 2 * pairs);
}

// A forearm's shot: the large shell leaves 15 frames after the trigger
// (count 16), from 154 along the aim, and the arm kicks back 32.
TEST_F(Stage39Test, AForearmFiresItsLargeShellOnCountSixteen) {
  Enemy& e = SetUpWalker();
  EnemyPart& forearm = *Back(e, kStage39BackForearmSlot);
  forearm.trigger = 1;
  for (int f = 1; f < 15; ++f) {
    Step();
    ASSERT_EQ(CountBullets(kStage39LargeShellKind), 0) << f;
  }
  Step();
  ASSERT_EQ(CountBullets(kStage39LargeShellKind), 1);
  const EnemyBullet& shell = *LiveBullets(kStage39LargeShellKind)[0];
  EXPECT_NEAR(shell.moveAngle, forearm.aimAngle, 2) << "along the arm's aim";
  EXPECT_NEAR(std::hypot(shell.x - forearm.x, shell.y - GetPartVisualY(forearm)), std::hypot(154.0, 11.0), 2.0);
  EXPECT_GT(forearm.recoil, 0);
  // It settles until count 63, then the trigger rests.
  for (int f = 0; f < 48; ++f) Step();
  EXPECT_EQ(forearm.trigger, 0);
}

// The raised front forearm lets its shell gun lob one falling shell at
// count 16 (6.4 a frame whatever the difficulty); at 32 the raise is over.
TEST_F(Stage39Test, TheRaisedShellGunLobsOneFallingShell) {
  Enemy& e = SetUpWalker();
  EnemyPart& forearm = *Front(e, kStage39FrontForearmSlot);
  EnemyPart& gun = *Front(e, kStage39FrontShellGunSlot);
  Stage39ForearmRaise(forearm) = STAGE39_RAISED;
  int frames = 0;
  while (CountBullets(kStage39FallingShellKind) == 0 && frames < 40) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  const EnemyBullet& shell = *LiveBullets(kStage39FallingShellKind)[0];
  EXPECT_DOUBLE_EQ(shell.speed, 6.4);
  EXPECT_NEAR(std::hypot(shell.x - gun.x, shell.y - GetPartVisualY(gun)), 29, 1.0);
  while (Stage39ForearmRaise(forearm) == STAGE39_RAISED && frames < 40) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(gun.trigger, 0);
  EXPECT_EQ(CountBullets(kStage39FallingShellKind), 1);
}

// ---- the core and the wreck ---------------------------------------------------------

TEST_F(Stage39Test, TheWreckFallsAtANet0072LandsAndLiesWithTheMusicStopped) {
  Enemy& e = SetUpWalker();
  Step(5);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
  DamageEnemyPart(*Back(e, kStage39CoreSlot), kStage39CoreHp);
  Step();
  ASSERT_GE(e.state, ENEMY_DESTROYED);
  Step();
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(e.frame, 1) << "the wreck's picture";
  EXPECT_EQ(e.boxDown, 0);
  e.y -= 200;  // a long enough fall to measure
  for (int f = 0; f < 20; ++f) Step();
  EXPECT_NEAR(e.vy, 20 * (static_cast<double>(0.12f) - static_cast<double>(0.048f)), 1e-6);
  EXPECT_NEAR(e.vy, 20 * 0.072, 1e-5);
  RequestedSlot = 0;
  const int16_t volume = MusicVolume;
  MusicVolume = 100;  // a silent game never stops its music
  int frames = 0;
  while (e.state == ENEMY_WRECK_FALLING && frames < 400) {
    Step();
    ++frames;
  }
  EXPECT_EQ(e.state, ENEMY_WRECK);
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(RequestedSlot, -1) << "the music stops";
  MusicVolume = volume;
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
  EXPECT_EQ(ScrollUnlockArmed, 0) << "its death does not end the stage";
  Step(30);
  EXPECT_EQ(e.state, ENEMY_WRECK) << "the wreck lies";
}

// ---- the mortar and the floor -------------------------------------------------------

TEST_F(Stage39Test, AMortarShellsColumnFollowsItsAngleAndX) {
  struct Case {
    double x;
    int16_t angle;
    int32_t scatter;
    int32_t wantColumn;
  };
  // x - 160 - (200 x (angle / 32) - 4000), less the volley's own amount.
  const Case cases[] = {
      {600, 704, 0, 1},     // 40
      {600, 705, 0, -1},    // -60: toward zero
      {600, 672, 0, 7},     // 240
      {600, 674, 0, 5},     // 190
      {600, 640, 0, 13},    // 440
      {600, 644, 0, 12},    // 415
      {600, 645, 0, 9},     // 315
      {600, 646, 0, 11},    // 365
      {600, 643, 100, 10},  // 340
      {600, 647, 159, 8},   // 281
      {600, 648, 0, 13},    // the ninth volley wraps to the first's spot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EXPECT_EQ(Stage39MortarColumnFor(c.x, c.angle, c.scatter), c.wantColumn);
  }
}

TEST_F(Stage39Test, AColumnBelongsToTheBlockOfItsThreeColumns) {
  struct Case {
    int32_t col;
    int under;  // the block under a shell in that column
    int at;     // the block a block standing there counts as
  };
  const Case cases[] = {{-2, -1, -1}, {-1, 0, -1}, {0, 0, 0},   {1, 0, 0},  {2, 1, 0},    {3, 1, 1},
                        {14, 5, 4},   {15, 5, 5},  {16, 5, 5},  {17, -1, 5}, {18, -1, -1}, {399, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    EXPECT_EQ(Stage39FloorBlockUnder(c.col), c.under);
    EXPECT_EQ(Stage39FloorBlockAt(c.col), c.at);
  }
}

// A shell rises out of the top of the world, drops at its column's centre,
// lands on the block's top at 576, burns 32 frames, raises the block's
// count and bursts into eight fire blobs straight up at 1.6 to 12.8.
TEST_F(Stage39Test, AMortarShellLandsBurnsAndBurstsIntoEightFireBlobs) {
  struct Case {
    int16_t before, after;
  };
  for (const Case& c : {Case{-1, 1}, Case{0, 1}, Case{1, 2}}) {
    SCOPED_TRACE(c.before);
    ResetAllEnemyBullets();
    StageEventFlags[2] = c.before;
    EnemyBullet& shell = *Fire(kStage39MortarKind, 600, 300, 8, 672);  // column 7: block 2
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_DOUBLE_EQ(Stage39MortarLandingX(shell), 7 * 32 + 16);
    int frames = 0;
    while (Stage39MortarStep(shell) == STAGE39_MORTAR_RISING && frames < 200) {
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      ++frames;
    }
    EXPECT_DOUBLE_EQ(shell.x, 240);
    EXPECT_DOUBLE_EQ(shell.y, -32);
    EXPECT_LE(shell.frame, 4);
    while (Stage39MortarStep(shell) == STAGE39_MORTAR_FALLING && frames < 400) {
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      ++frames;
    }
    ASSERT_EQ(Stage39MortarStep(shell), STAGE39_MORTAR_LANDED);
    EXPECT_DOUBLE_EQ(shell.y, 576);
    for (int f = 0; f < 31; ++f) UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_EQ(StageEventFlags[2], c.before) << "still burning";
    EXPECT_EQ(CountBullets(kStage39FireBlobKind), 0);
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_EQ(StageEventFlags[2], c.after);
    EXPECT_EQ(shell.state, BULLET_VANISHING);
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    const std::vector<EnemyBullet*> blobs = LiveBullets(kStage39FireBlobKind);
    ASSERT_EQ(blobs.size(), 8u);
    for (size_t i = 0; i < blobs.size(); ++i) {
      EXPECT_EQ(blobs[i]->moveAngle, 768);
      EXPECT_NEAR(blobs[i]->speed, 1.6 * static_cast<double>(i + 1), 1e-9);
    }
  }
}

// Over a broken block, or a column with no block (off the floor, or off
// the map's left edge), a shell falls on and is freed below y 704; the
// block counts are left alone.
TEST_F(Stage39Test, AShellWithNoWholeBlockUnderItFallsThroughAndIsFreedBelow704) {
  struct Case {
    const char* what;
    double x;
    int16_t angle;
    int16_t flags[6];
  };
  const Case cases[] = {
      {"a broken block", 600, 672, {-1, -1, 2, -1, -1, -1}},
      {"right of the floor (column 20)", 816, 640, {-1, -1, -1, -1, -1, -1}},
      {"left of the map (column -3)", 60, 640, {-1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllEnemyBullets();
    for (int i = 0; i < 6; ++i) StageEventFlags[i] = c.flags[i];
    const double scratch = StageScratch[0] = 12.5;
    EnemyBullet& shell = *Fire(kStage39MortarKind, c.x, 300, 8, c.angle);
    double lowest = 0;
    int frames = 0;
    while (shell.state == BULLET_FLYING || shell.state == BULLET_SPAWNED) {
      lowest = shell.y;
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      if (++frames > 1000) break;
      EXPECT_NE(Stage39MortarStep(shell), STAGE39_MORTAR_LANDED);
    }
    EXPECT_EQ(shell.state, BULLET_FREE);
    EXPECT_GT(lowest, 576);
    EXPECT_LE(lowest, 704);
    EXPECT_EQ(CountBullets(kStage39FireBlobKind), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(StageEventFlags[i], c.flags[i]);
    EXPECT_DOUBLE_EQ(StageScratch[0], scratch);
  }
}

// A shell landed on a block that breaks under it falls through.
TEST_F(Stage39Test, ALandedShellFallsOnWhenItsBlockBreaks) {
  EnemyBullet& shell = *Fire(kStage39MortarKind, 600, 300, 8, 672);
  int frames = 0;
  while (Stage39MortarStep(shell) != STAGE39_MORTAR_LANDED && frames < 400) {
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    ++frames;
  }
  ASSERT_EQ(Stage39MortarStep(shell), STAGE39_MORTAR_LANDED);
  StageEventFlags[2] = 2;
  StepUntilFree(shell);
  EXPECT_EQ(shell.state, BULLET_FREE);
  EXPECT_EQ(StageEventFlags[2], 2);
  EXPECT_EQ(CountBullets(kStage39FireBlobKind), 0);
}

TEST_F(Stage39Test, AFireBlobLivesEightPicturesOfSixFrames) {
  EnemyBullet& blob = *Fire(kStage39FireBlobKind, 300, 500, 4, 768);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_EQ(blob.damage, 64);
  EXPECT_EQ(blob.hitRadius[0], 20);
  EXPECT_EQ(blob.blendMode, 1);
  const int frames = StepUntilFree(blob);
  EXPECT_GE(frames, 6 * 7);
  EXPECT_LE(frames, 6 * 8);
}

TEST_F(Stage39Test, AFallingShellFallsAt024AndIsFreedBelow704) {
  SetTile(9, kWalkerBossGroundRow, 0);  // a hole to fall through
  EnemyBullet& shell = *Fire(kStage39FallingShellKind, 300, 100, 0, 0);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_NEAR(shell.vy, static_cast<double>(0.24f), 1e-12);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_NEAR(shell.vy, 2 * static_cast<double>(0.24f), 1e-12);
  double lowest = 0;
  while (shell.state == BULLET_FLYING) {
    lowest = shell.y;
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  }
  EXPECT_EQ(shell.state, BULLET_FREE);
  EXPECT_LE(lowest, 704);
}

TEST_F(Stage39Test, TheLargeShellServesStages39And42) {
  for (const int16_t stage : {int16_t{39}, int16_t{42}}) {
    SCOPED_TRACE(stage);
    OnStage(stage);
    EXPECT_EQ(FindEnemyBulletHandler(kStage39LargeShellKind), &UpdateStage39LargeBullet);
  }
}

// ---- the floor blocks ---------------------------------------------------------------

TEST_F(Stage39Test, ABlockCracksAtOneBurstAndBreaksAtTheNext) {
  // Blocks 1 and 2 side by side at columns 3 and 6, their pictures laid.
  for (int col = 0; col <= 9; ++col) {
    for (int row = 17; row <= 21; ++row) MapTerrainLayer[row][col] = -1;
  }
  for (int col = 2; col <= 7; ++col) {
    for (int row = 18; row <= 20; ++row) MapTerrainLayer[row][col] = 50;
  }
  Enemy& block = Place(Code(1, kStage39FloorBlockType), 3, kBlockRow);
  ASSERT_EQ(block.state, ENEMY_ACTIVE);
  for (int col = 2; col <= 4; ++col) {
    for (int row = 18; row <= 20; ++row) EXPECT_EQ(GetTile(col, row), 1);
  }
  StageEventFlags[1] = 1;
  Step();
  struct Want {
    int col;
    int32_t chips[3];
  };
  // The split: the block's own sides, and the facing edge of the
  // neighbour on the right (column 5 holds pictures; column 1 does not).
  for (const Want& w : {Want{2, {126, 127, 143}}, Want{4, {175, 191, 207}}, Want{5, {126, 127, 143}}}) {
    SCOPED_TRACE(w.col);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(MapTerrainLayer[18 + i][w.col], w.chips[i]);
  }
  EXPECT_EQ(MapTerrainLayer[19][1], -1) << "no picture there: left as it was";
  EXPECT_EQ(MapTerrainLayer[19][3], 50);
  EXPECT_EQ(block.state, ENEMY_ACTIVE);
  StageEventFlags[1] = 2;
  Step(2);
  for (int col = 2; col <= 4; ++col) {
    for (int row = 18; row <= 20; ++row) EXPECT_EQ(MapTerrainLayer[row][col], -1);
  }
  EXPECT_EQ(GetTile(3, 19), 1) << "its cells go a frame after its pictures";
  Step();
  for (int col = 2; col <= 4; ++col) {
    for (int row = 18; row <= 20; ++row) EXPECT_EQ(GetTile(col, row), 0);
  }
  EXPECT_EQ(block.state, ENEMY_FREE);
  EXPECT_EQ(MapTerrainLayer[19][5], 127) << "the neighbour keeps its split";
}

// The first block stands at the map's left edge: its writes left of
// column 0 are skipped, never spilling into the row above's far end.
TEST_F(Stage39Test, BlockWritesStayInsideTheMap) {
  for (int row = 17; row <= 21; ++row) {
    MapTerrainLayer[row][kMapMaxCols - 1] = 77;
    MapTerrainLayer[row][kMapMaxCols - 2] = 77;
    TileMap[row][kMapMaxCols - 1] = 5;
  }
  Enemy& left = Place(Code(1, kStage39FloorBlockType), 0, kBlockRow);
  ASSERT_EQ(left.state, ENEMY_ACTIVE);
  StageEventFlags[0] = 1;
  Step();
  StageEventFlags[0] = 2;
  Step(3);
  EXPECT_EQ(left.state, ENEMY_FREE);
  for (int row = 17; row <= 21; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(MapTerrainLayer[row][kMapMaxCols - 2], 77);
    EXPECT_EQ(MapTerrainLayer[row][kMapMaxCols - 1], 77);
    EXPECT_EQ(TileMap[row][kMapMaxCols - 1], 5);
  }
}

// A block beyond the six (map column 18 on: block 6 and up) has no damage
// count: it never reads past the six and stays whole.
TEST_F(Stage39Test, ABlockBeyondTheSixStaysWhole) {
  Enemy& block = Place(Code(1, kStage39FloorBlockType), 18, kBlockRow);
  ASSERT_EQ(block.state, ENEMY_ACTIVE);
  for (int16_t& flag : StageEventFlags) flag = 5;
  for (double& value : StageScratch) value = 5;
  Step(3);
  EXPECT_EQ(block.state, ENEMY_ACTIVE);
  EXPECT_EQ(Stage39BlockCracked(block), 0);
  EXPECT_EQ(GetTile(18, 19), 1);
}

}  // namespace
