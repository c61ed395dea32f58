// Stage 22: the boss's tentacles. Their part tree; their wait below the
// floor; one attack of each pattern (the DANGER sign, the 96-frame warning,
// the rise to the pattern's height, the guns rippling from the tip down, the
// curl's angles and rates, the spray of shells with its draws in order); a
// curl at an end hole with the mech beyond it; the mech running past; the
// crush of a block over the hole; a destroyed tentacle replaced at once; the
// end with the boss; and a tentacle placed without a hole.
#include "stages/stage22_tentacles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "support/sound_spy.h"
#include "world/enemy_hits.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/shots.h"

namespace {

using stage_harness::Code;

constexpr double kHoleX = 640;
constexpr int kHole = 2;

class Stage22TentacleTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(22);
    // Deep enough to hold a tentacle waiting below the floor.
    map_test::UseEmptyMap(40, 40);
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 1);
    for (int16_t& request : StageEventFlags) request = 0;  // as the boss leaves them
    MustKillCount = 1;  // the boss
    MustKillEnded = 0;
    CurrentDifficulty = 3;  // INSANE scales nothing
    SetMechAt(kHoleX + 200, 400);
    CameraX = -320;  // the view shows x 320-960 and y 150-550, the floor at 448 in it
    CameraY = -150;
  }

 public:
  // The enemies, their effects and every bullet.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      StageSetTest::Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  static void SetMechAt(double x, double y) {
    PlayerX = PlayerLagX8 = PlayerLagX32 = x;
    PlayerY = y;
  }
  static Enemy& Place(int hole = kHole, double x = kHoleX) {
    return SetUpObject(Code(2, kStage22TentacleType), x, 600, static_cast<int16_t>(hole));
  }
  static EnemyPart& Part(const Enemy& e, int slot) { return EnemyPartPool[e.partListB[slot]]; }
  static EnemyPart& Segment(const Enemy& e, int index) { return Part(e, kTentacleRootSlot + index); }
  static int CountParts() { return enemy_test::PartsInUse(); }
  // Requests the pattern and steps until the tentacle has risen to its
  // height and begun its attack.
  static void RiseInto(Enemy& e, int16_t pattern) {
    Stage22HoleRequest(TentacleHole(e)) = pattern;
    for (int f = 0; f < 300 && TentacleStep(e) != TENTACLE_ATTACKING; ++f) Step();
    ASSERT_EQ(TentacleStep(e), TENTACLE_ATTACKING);
  }
};

// ---- the tree ------------------------------------------------------------------------

TEST_F(Stage22TentacleTest, BuildsItsThirtyFivePartsOnTheirParents) {
  struct Row {
    int firstSlot, lastSlot, type, attachX, attachY, angle;
    int parentSlot;  // -1 none; -2 the segment before; -3 the segment of slot - 8; -4 of slot - 16
    int param;
  };
  const Row rows[] = {
      {0, 7, 26, 0, 0, 768, -1, 0},      // joints
      {24, 24, 24, 0, 0, 768, -1, 0},    // the root
      {25, 31, 24, 64, 0, 768, -2, 0},   // the segments
      {32, 32, 27, 64, 0, 768, 31, 0},   // the tip
      {8, 15, 25, 27, -22, 256, -3, 0},  // guns down one side
      {16, 23, 25, 27, 22, 256, -4, 0},  // and the other
      {33, 33, 28, 32, -20, 768, 32, 0},  // pincer halves
      {34, 34, 28, 32, 20, 768, 32, 1},
  };
  Enemy& e = Place();
  ASSERT_EQ(e.state, ENEMY_ACTIVE);
  EXPECT_EQ(CountParts(), 35);
  for (const Row& r : rows) {
    for (int slot = r.firstSlot; slot <= r.lastSlot; ++slot) {
      SCOPED_TRACE(slot);
      ASSERT_GE(e.partListB[slot], 0);
      const EnemyPart& p = Part(e, slot);
      EXPECT_EQ(p.type, r.type);
      EXPECT_EQ(p.attachX, r.attachX);
      EXPECT_EQ(p.attachY, r.attachY);
      int parent = r.parentSlot;
      if (parent == -2) parent = slot - 1;
      if (parent == -3) parent = slot + 16;
      if (parent == -4) parent = slot + 8;
      EXPECT_EQ(p.parent, parent < 0 ? nullptr : &Part(e, parent));
      if (r.type == 28) {
        EXPECT_EQ(p.frame, r.param);  // the half's picture
      }
    }
  }
  // The body: invisible, untouchable, never removed, its hole's x told.
  EXPECT_EQ(e.hp, 4400);
  EXPECT_EQ(e.scoreValue, 0);
  EXPECT_EQ(e.contactMode, 0);
  EXPECT_EQ(e.frame, -1);
  EXPECT_EQ(e.despawnMargin, -1);
  EXPECT_EQ(e.y, 1152);
  EXPECT_EQ(TentacleHole(e), kHole);
  EXPECT_EQ(Stage22HoleX(kHole), kHoleX);
  // Standing straight up from the root, 64 px a segment: the tip 512 above.
  EXPECT_DOUBLE_EQ(Part(e, 32).y, 1152 - 512);
  EXPECT_DOUBLE_EQ(Part(e, 32).x, kHoleX);
}

TEST_F(Stage22TentacleTest, FacesTheMechsSideWhenPlaced) {
  struct Case {
    double mechX;
    int16_t facing;
  };
  for (const Case c : {Case{kHoleX - 100, 0}, Case{kHoleX + 100, 3}, Case{kHoleX, 3}}) {
    SCOPED_TRACE(c.mechX);
    ResetAllEnemies();
    ResetAllEnemyParts();
    SetMechAt(c.mechX, 400);
    EXPECT_EQ(Place().facing, c.facing);
  }
}

TEST_F(Stage22TentacleTest, AHoleOutsideTheArenaLetsTheTentacleGo) {
  for (const int16_t hole : {6, 7, 40}) {
    SCOPED_TRACE(hole);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy* e = Spawn(Code(2, kStage22TentacleType), kHoleX, 600, hole);
    ASSERT_NE(e, nullptr);
    Step(2);
    EXPECT_EQ(CountEnemies(kStage22TentacleType), 0);
    EXPECT_EQ(CountParts(), 0);
    for (const double x : StageScratch) EXPECT_EQ(x, 0);
  }
}

TEST_F(Stage22TentacleTest, WaitsBelowTheFloorUntilItsHoleIsAskedFor) {
  Enemy& e = Place();
  Stage22HoleRequest(kHole + 1) = TENTACLE_GUN_RIPPLE;  // another hole's
  Step(300);
  EXPECT_EQ(e.y, 1152);
  EXPECT_EQ(e.subState, TENTACLE_IDLE);
  EXPECT_EQ(CountMarkers(MARKER_DANGER), 0);
  // Out of reach of shots and touches while it waits.
  EXPECT_EQ(Segment(e, 3).shotTestMode, 0);
  EXPECT_EQ(Part(e, kTentacleTipSlot).shotTestMode, 0);
}

// ---- one attack of each pattern ---------------------------------------------------------

TEST_F(Stage22TentacleTest, WarnsNinetySixFramesThenRisesByEightToThePatternsHeight) {
  struct Case {
    int16_t pattern;
    double height;
    int riseFrames;
  };
  const Case cases[] = {
      {TENTACLE_GUN_RIPPLE, 688, 58},
      {TENTACLE_CURL, 544, 76},
      {TENTACLE_SHELL_SPRAY, 924, 29},  // the last step is 4
  };
  test_support::SoundSpy spy;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    ResetAllEnemies();
    ResetAllEnemyParts();
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    Stage22HoleRequest(kHole) = 0;
    Enemy& e = Place();
    test_support::SoundSpy::Took(SE_STAGE_0);
    Stage22HoleRequest(kHole) = c.pattern;
    Step();
    ASSERT_EQ(CountMarkers(MARKER_DANGER), 1);
    for (const InfoMarker& m : InfoMarkerPool) {
      if (m.state == 0) continue;
      EXPECT_EQ(m.x, kHoleX);
      EXPECT_EQ(m.y, 358);
    }
    for (int f = 2; f < 96; ++f) Step();
    EXPECT_EQ(e.y, 1152);
    EXPECT_FALSE(test_support::SoundSpy::Took(SE_STAGE_0));
    Step();  // the 96th frame: the sound as it starts to rise
    EXPECT_TRUE(test_support::SoundSpy::Took(SE_STAGE_0));
    EXPECT_EQ(e.y, 1152);
    EXPECT_EQ(CountMarkers(MARKER_DANGER), 1);  // one sign for the whole warning
    for (int f = 1; f < c.riseFrames; ++f) {
      Step();
      ASSERT_EQ(e.y, 1152 - 8 * f);
      ASSERT_EQ(TentacleStep(e), TENTACLE_RISING);
    }
    Step();
    EXPECT_EQ(e.y, c.height);
    EXPECT_EQ(TentacleStep(e), TENTACLE_ATTACKING);
    EXPECT_EQ(e.subState, c.pattern);
    EXPECT_EQ(Segment(e, 3).shotTestMode, 2);  // it can be shot now
  }
}

// The guns fire from the tip down, one segment every S9 frames, each a
// frame after its segment's moment (the guns are updated before the
// segments); the ripple ends on the root's moment.
TEST_F(Stage22TentacleTest, RippleFiresTheGunsFromTheTipDownAndNeverTheRoots) {
  struct Case {
    int16_t difficulty;
    int32_t s9;  // 9 scaled by the difficulty's factor for intervals
  };
  for (const Case c : {Case{3, 9}, Case{1, 17}, Case{0, 40}}) {
    SCOPED_TRACE(c.difficulty);
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllEnemyBullets();
    Stage22HoleRequest(kHole) = 0;
    CurrentDifficulty = c.difficulty;
    Enemy& e = Place();
    RiseInto(e, TENTACLE_GUN_RIPPLE);
    ASSERT_EQ(TentacleSide(e), 1);  // the mech is to the right

    std::vector<int> firedAt(24, -1);
    std::vector<double> recoil(24, 0);
    int sinkingAt = -1;
    size_t shown = 0;
    size_t spawned = 0;
    for (int f = 0; f < 600 && sinkingAt < 0; ++f) {
      Step();
      for (int slot = 8; slot < 24; ++slot) {
        const double now = Part(e, slot).recoil;
        if (now > recoil[slot]) {
          EXPECT_EQ(firedAt[slot], -1) << "gun " << slot << " fired twice";
          firedAt[slot] = TentacleStepFrames(e);
          const EnemyPart& gun = Part(e, slot);
          // A gun below the view's edge fires nothing that would show.
          if (IsOnScreenAt(gun.x + 38, gun.y, 16)) ++shown;
        }
        recoil[slot] = now;
      }
      for (const EnemyBullet* b : LiveBullets(BULLET_PLAIN)) {
        if (b->frameCount != 1) continue;
        ++spawned;
        EXPECT_EQ(b->moveAngle, 0);  // square to the right
      }
      if (TentacleStep(e) == TENTACLE_SINKING) sinkingAt = TentacleStepFrames(e);
    }
    // Segment counts start at the 32nd attack frame; segment s's moment is
    // at its count S9 x (31 - s) + 32, its gun fires the frame after.
    for (int i = 1; i < 8; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(firedAt[16 + i], c.s9 * (7 - i) + 32 + 31 + 1);
      EXPECT_EQ(firedAt[8 + i], -1);  // the far side's guns stay folded
    }
    EXPECT_EQ(firedAt[16], -1);  // the root's moment is the end
    EXPECT_EQ(sinkingAt, c.s9 * 7 + 32 + 31);
    EXPECT_GE(shown, 5u);
    EXPECT_EQ(spawned, shown);
    // The right-hand guns stood square to the right when they fired.
    EXPECT_EQ(TentacleGunTurn(Part(e, 23)), 256);
    EXPECT_EQ(TentacleGunTurn(Part(e, 15)), 512);
  }
}

TEST_F(Stage22TentacleTest, SinksBackAndClearsTheRequestWhenDown) {
  Enemy& e = Place();
  RiseInto(e, TENTACLE_GUN_RIPPLE);
  while (TentacleStep(e) != TENTACLE_SINKING) Step();
  const double from = e.y;
  Step();
  EXPECT_EQ(e.y, from + 8);
  for (int f = 0; f < 200 && e.y < 1152; ++f) {
    ASSERT_EQ(Stage22HoleRequest(kHole), TENTACLE_GUN_RIPPLE);
    Step();
  }
  EXPECT_EQ(e.y, 1152);
  EXPECT_EQ(Stage22HoleRequest(kHole), 0);
  Step();
  EXPECT_EQ(e.subState, TENTACLE_IDLE);
  EXPECT_EQ(TentacleStep(e), TENTACLE_RISING);
  EXPECT_EQ(TentacleSide(e), 0);
  // The guns folded back on their segments as it sank.
  EXPECT_EQ(TentacleGunTurn(Part(e, 20)), 512);
}

// The curl: each segment above the root bends toward the mech's side at its
// own rate once it is out above the floor line; the tip bends flat.
TEST_F(Stage22TentacleTest, CurlBendsEachSegmentToItsAngleAtItsRate) {
  struct Case {
    int slot;
    double right, left, rate;
  };
  const Case cases[] = {
      {26, 832, 704, 3.6}, {27, 864, 672, 5.1}, {28, 896, 640, 6.4}, {29, 960, 576, 7.0},
      {30, 0, 512, 7.2},   {31, 0, 512, 7.0},   {32, 0, 512, 9.6},
  };
  for (const int side : {1, -1}) {
    SCOPED_TRACE(side);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Stage22HoleRequest(kHole) = 0;
    SetMechAt(kHoleX + 300 * side, 400);
    Enemy& e = Place();
    Stage22HoleRequest(kHole) = TENTACLE_CURL;
    std::vector<double> before(33, 768);
    std::vector<bool> turned(33, false);
    for (int f = 0; f < 200; ++f) {
      Step();
      for (const Case& c : cases) {
        const EnemyPart& p = Part(e, c.slot);
        const double want = side == 1 ? c.right : c.left;
        const double step = std::fabs(GetAngleDifference(p.drawAngle, before[c.slot]));
        const double left = std::fabs(GetAngleDifference(want, before[c.slot]));
        if (step > 0) {
          // Never faster than its rate, and at its rate until the last step.
          EXPECT_NEAR(step, std::min(c.rate, left), 1e-9) << "slot " << c.slot;
          EXPECT_LT(p.y, 480) << "slot " << c.slot;  // only above the floor line
          turned[c.slot] = true;
        }
        before[c.slot] = p.drawAngle;
      }
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.slot);
      EXPECT_TRUE(turned[c.slot]);
      EXPECT_DOUBLE_EQ(Part(e, c.slot).drawAngle, side == 1 ? c.right : c.left);
    }
    // The root and the segment at the floor line stand straight.
    EXPECT_EQ(Segment(e, 0).drawAngle, 768);
    EXPECT_EQ(Segment(e, 1).drawAngle, 768);
    // A joint is bent half way between its segments: 960 and 0 meet at 992
    // on the right, 576 and 512 at 544 on the left.
    EXPECT_DOUBLE_EQ(Part(e, 5).drawAngle, side == 1 ? 992 : 544);
  }
}

// A curling gun turns toward the mech within a quarter turn about its
// square, relative to its segment (the root's stands at 768).
TEST_F(Stage22TentacleTest, CurlingGunsAimAtTheMechWithinTheirArc) {
  struct Case {
    double dx, dy;  // the mech's aim point from the root gun's pivot
    double want;    // the gun's turn on its segment
  };
  const Case cases[] = {
      {400, 0, 256},     // level to the right: square to the segment
      {4, -600, 128},    // straight above: held at the arc's upper end
      {300, 300, 384},   // low to the right: held at its lower end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dy);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Stage22HoleRequest(kHole) = 0;
    Enemy& e = Place();
    RiseInto(e, TENTACLE_CURL);
    const EnemyPart& gun = Part(e, 16);
    SetMechAt(PlayerX + (gun.x + c.dx - PlayerAimX()), PlayerY + (gun.y + c.dy - PlayerAimY()));
    for (int f = 0; f < 60 && TentacleStep(e) == TENTACLE_ATTACKING; ++f) Step();
    EXPECT_NEAR(TentacleGunTurn(gun), c.want, 4.0);
  }
}

// The spray: two shells every S6 frames from the 32nd count of the last
// segment, the faster first, each at 640 plus its own draw; the pincers
// open wide meanwhile. It ends on S8 x 8 + 32 and closes again.
TEST_F(Stage22TentacleTest, SprayLobsTwoShellsEverySixFramesWithTheirDrawsInOrder) {
  test_support::SoundSpy spy;
  Enemy& e = Place();
  RiseInto(e, TENTACLE_SHELL_SPRAY);
  SeedGameRandom(77);
  std::vector<int> fan;
  for (int i = 0; i < 40; ++i) fan.push_back(640 + GameRandom() % 257);
  SeedGameRandom(77);

  std::vector<int> volleys;  // the last segment's count at each volley
  std::vector<EnemyBullet*> shells;
  while (TentacleStep(e) == TENTACLE_ATTACKING) {
    Step();
    std::vector<EnemyBullet*> fresh;
    for (EnemyBullet* b : LiveBullets(kTentacleShellKind)) {
      if (b->frameCount == 1) fresh.push_back(b);
    }
    if (fresh.empty()) continue;
    ASSERT_EQ(fresh.size(), 2u);
    volleys.push_back(TentacleSegmentCount(Segment(e, 7)));
    shells.insert(shells.end(), fresh.begin(), fresh.end());
    EXPECT_EQ(TentaclePincerOpening(Part(e, 33)), 768);  // wide open
    EXPECT_EQ(TentaclePincerOpening(Part(e, 34)), 256);
  }
  // Counts 32, 38, ... up to the end at 8 x 8 + 32 = 96.
  std::vector<int> want;
  for (int count = 32; count < 96; count += 6) want.push_back(count);
  EXPECT_EQ(volleys, want);
  ASSERT_EQ(shells.size(), 2 * want.size());
  const EnemyPart& tip = Part(e, kTentacleTipSlot);
  for (size_t i = 0; i < shells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shells[i]->moveAngle, fan[i]);
    EXPECT_EQ(shells[i]->baseSpeed, i % 2 == 0 ? 7.2 : 6.4);
    EXPECT_EQ(shells[i]->spawnX, tip.x);
  }
  EXPECT_EQ(shells[0]->spawnY, tip.y - 40);
  // In flight: 0.12 (single precision) more fall each frame, drawn along
  // its way.
  EnemyBullet& shell = *shells.back();
  const double vy = shell.vy;
  const double y = shell.y;
  Step();
  EXPECT_EQ(shell.vy, vy + static_cast<double>(0.12f));
  EXPECT_EQ(shell.y, y + shell.vy);
  EXPECT_EQ(shell.drawAngle, GetAngleTo(0, 0, shell.vx, shell.vy));
  EXPECT_EQ(shell.hitRadius[0], 4);
  // The pincers close again as it sinks.
  Step(16);
  EXPECT_EQ(TentaclePincerOpening(Part(e, 33)), 0);
  EXPECT_EQ(TentaclePincerOpening(Part(e, 34)), 0);
}

// ---- the mech's side ------------------------------------------------------------------

// A curl asked of an end hole with the mech beyond it becomes a spray (odd
// draw) or a ripple; elsewhere it stays a curl.
TEST_F(Stage22TentacleTest, CurlAtAnEndHoleWithTheMechBeyondBecomesRippleOrSpray) {
  struct Case {
    int hole;
    double mechFromHole;
    bool turns;
  };
  const Case cases[] = {
      {0, -200, true}, {1, 0, true},   {5, 200, true},  {4, 0, true},
      {0, 200, false}, {5, -200, false}, {2, -200, false}, {3, 200, false},
  };
  for (const Case& c : cases) {
    for (const bool odd : {true, false}) {
      SCOPED_TRACE(c.hole * 1000 + c.mechFromHole + (odd ? 0.5 : 0));
      ResetAllEnemies();
      ResetAllEnemyParts();
      for (int16_t& request : StageEventFlags) request = 0;
      // Aim point, not the mech's x, decides.
      SetMechAt(kHoleX + c.mechFromHole - (PlayerAimX() - PlayerX), 400);
      Enemy& e = Place(c.hole);
      Stage22HoleRequest(c.hole) = TENTACLE_CURL;
      Step(95);
      uint32_t seed = 1;
      for (;; ++seed) {
        SeedGameRandom(seed);
        if ((GameRandom() % 2 == 1) == odd) break;
      }
      SeedGameRandom(seed);
      Step();
      const int16_t want = c.turns ? (odd ? TENTACLE_SHELL_SPRAY : TENTACLE_GUN_RIPPLE) : TENTACLE_CURL;
      EXPECT_EQ(e.subState, want);
      // The request itself is the boss's and stays as it wrote it.
      EXPECT_EQ(Stage22HoleRequest(c.hole), TENTACLE_CURL);
    }
  }
}

// Running past a rippling or curling tentacle makes it sink at once and
// fire no more; a spray goes on regardless.
TEST_F(Stage22TentacleTest, TheMechRunningPastMakesItSinkAtOnce) {
  for (const int16_t pattern : {TENTACLE_GUN_RIPPLE, TENTACLE_CURL, TENTACLE_SHELL_SPRAY}) {
    SCOPED_TRACE(pattern);
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllEnemyBullets();
    Stage22HoleRequest(kHole) = 0;
    SetMechAt(kHoleX + 200, 400);
    Enemy& e = Place();
    RiseInto(e, pattern);
    while (TentacleStepFrames(e) < 40) Step();
    const size_t fired = LiveBullets(BULLET_PLAIN).size();
    SetMechAt(kHoleX - 200, 400);
    Step();
    if (pattern == TENTACLE_SHELL_SPRAY) {
      EXPECT_EQ(TentacleStep(e), TENTACLE_ATTACKING);
      continue;
    }
    EXPECT_EQ(TentacleStep(e), TENTACLE_SINKING);
    for (int f = 0; f < 80; ++f) Step();
    EXPECT_EQ(LiveBullets(BULLET_PLAIN).size(), fired);
    EXPECT_GT(e.y, 1000);
  }
}

// Shots on its segments and tip wear the tentacle itself down, only while
// it is out on an attack; its pincers have nothing a shot can meet.
TEST_F(Stage22TentacleTest, ShotsOnItsSegmentsAndTipWearTheTentacleDown) {
  struct Case {
    const char* where;
    int slot;
    bool attacking;
    int32_t hpLost;
  };
  const Case cases[] = {
      {"segment", kTentacleRootSlot + 4, true, 100},
      {"tip", kTentacleTipSlot, true, 100},
      {"pincer", kTentaclePincerSlot, true, 0},
      {"segment of a waiting tentacle", kTentacleRootSlot + 4, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Stage22HoleRequest(kHole) = 0;
    Enemy& e = Place();
    if (c.attacking) RiseInto(e, TENTACLE_GUN_RIPPLE);
    const EnemyPart& p = Part(e, c.slot);
    PlaceShot(0, p.x, GetPartVisualY(p), 100, 2);
    Step();
    EXPECT_EQ(e.hp, 4400 - c.hpLost);
    EXPECT_EQ(Shots.state[0] == SHOT_ACTIVE, c.hpLost == 0);
  }
}

// ---- blocks, death and replacement ---------------------------------------------------------

// A crushable block over the hole (as the arena's breakable blocks are):
// eight circles across it, destroyed when the rising tentacle meets it.
void UpdateCrushableBlock(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.frame = -1;
    SetEnemyHitPoints(e, -1, 0);
    e.contactMode = 3;
    RegisterSolidEnemy(e, kSolidKindCrushable);
    for (int16_t i = 0; i < 8; ++i) SetEnemyHitCircle(e, i, 17, static_cast<int16_t>(-56 + 16 * i), 0);
    SetEnemyBodyBox(e, 96, 17, 17, -1);
    e.despawnMargin = -1;
  } else if (e.state == ENEMY_DESTROYED) {
    e.state = ENEMY_WRECK;  // kept, so the test sees it was crushed
  }
}
constexpr int16_t kBlockType = 33;

TEST_F(Stage22TentacleTest, RisingThroughABlockOverItsHoleCrushesIt) {
  RouteStageEnemy(22, kBlockType, UpdateCrushableBlock);
  Enemy& e = Place();
  Enemy* block = Spawn(Code(3, kBlockType), kHoleX, 464);  // the foreground band
  ASSERT_NE(block, nullptr);
  Step(200);
  EXPECT_EQ(block->state, ENEMY_ACTIVE);  // not while the tentacle waits
  Stage22HoleRequest(kHole) = TENTACLE_SHELL_SPRAY;
  Step(96);
  EXPECT_EQ(block->state, ENEMY_ACTIVE);  // nor during the warning
  double tipWhenCrushed = 0;
  for (int f = 0; f < 60 && block->state == ENEMY_ACTIVE; ++f) {
    tipWhenCrushed = Part(e, kTentacleTipSlot).y;
    Step();
  }
  EXPECT_NE(block->state, ENEMY_ACTIVE);
  EXPECT_EQ(TentacleStep(e), TENTACLE_RISING);
  // The tip's upper circle (16, 23 px up it) had just reached the block's
  // (17): the tentacle tries its parts where they stood the frame before.
  EXPECT_LT(tipWhenCrushed, 464 + 23 + 16 + 17);
  EXPECT_GE(tipWhenCrushed, 464 + 23 + 16 + 17 - 8);
}

TEST_F(Stage22TentacleTest, ADestroyedTentacleIsReplacedAtOnceAndWaitsBelow) {
  test_support::SoundSpy spy;
  Enemy& e = Place();
  RiseInto(e, TENTACLE_GUN_RIPPLE);
  Step(10);
  const double x = e.x;
  DamageEnemy(e, 4400);
  EXPECT_EQ(e.state, ENEMY_DESTROYED);
  test_support::SoundSpy::Took(SE_ENEMY_DEATH1);
  Step();
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_ENEMY_DEATH1));
  EXPECT_EQ(Stage22HoleRequest(kHole), 0);  // the hole is free for the boss again
  Step();
  // Its segments and tip burst into fireballs.
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_MEDIUM), 9);
  EXPECT_EQ(CountEnemies(kStage22TentacleType), 1);
  Step();
  // Two frames after its end it is let go and a fresh one takes the hole.
  ASSERT_EQ(CountEnemies(kStage22TentacleType), 1);
  Enemy& fresh = *FindEnemy(kStage22TentacleType);
  EXPECT_NE(&fresh, &e);
  EXPECT_EQ(fresh.state, ENEMY_ACTIVE);
  EXPECT_EQ(TentacleHole(fresh), kHole);
  EXPECT_EQ(fresh.x, x);
  EXPECT_EQ(fresh.y, 1152);
  EXPECT_EQ(fresh.hp, 4400);
  Step(200);
  EXPECT_EQ(CountParts(), 35);
  EXPECT_EQ(fresh.y, 1152);
  EXPECT_EQ(fresh.subState, TENTACLE_IDLE);
  // And answers the hole's next request.
  RiseInto(fresh, TENTACLE_GUN_RIPPLE);
  EXPECT_EQ(fresh.y, 688);
}

TEST_F(Stage22TentacleTest, EndsWithTheBossAndEachReplacementEndsAgain) {
  Enemy& e = Place();
  RiseInto(e, TENTACLE_CURL);
  MustKillCount = 0;
  MustKillEnded = 1;
  Step();
  EXPECT_EQ(e.state, ENEMY_DESTROYED);
  EXPECT_EQ(Stage22HoleRequest(kHole), TENTACLE_CURL);
  Step();
  EXPECT_EQ(Stage22HoleRequest(kHole), 0);
  int ends = 0;
  for (int f = 0; f < 40; ++f) {
    Step();
    ASSERT_LE(CountEnemies(kStage22TentacleType), 2);
    for (const Enemy& t : EnemyPool.records) {
      if (t.type == kStage22TentacleType && t.state == ENEMY_DESTROYED) ++ends;
    }
  }
  EXPECT_GE(ends, 8);  // one end every few frames, none of them rising
  for (const Enemy& t : EnemyPool.records) {
    if (t.state != ENEMY_FREE && t.type == kStage22TentacleType) {
      EXPECT_EQ(t.y, 1152);
    }
  }
}

}  // namespace
