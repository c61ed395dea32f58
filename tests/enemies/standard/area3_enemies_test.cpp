// The walking enemies of AREA 3 on a small map with a floor (row 15) and a
// ceiling (row 2): their set-up, the trooper's bursts, the crawler bombs, the
// heavy walker's stage-30 exit and its wreck that releases its must-kill
// count, the falling wrecks, the large walker's crouch and the dormant
// twelve-legged walker that never loses the mech once awake.
#include "enemies/standard/area3_enemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/gates_and_placers.h"
#include "enemies/standard/standard_behaviours.h"
#include "support/effect_counts.h"
#include "support/reference_random.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"

namespace {

using test_support::CountEffects;
using test_support::ReferenceRandom;

constexpr int16_t kFloorRow = 15;   // floor top at y 480
constexpr int16_t kCeilingRow = 2;  // ceiling bottom at y 96

// Fixture for the AREA 3 walkers. Each test that loops over cases calls SetUp() again at the start
// of every case, so every case starts from a cleared enemy world with a fresh effect table, floor,
// ceiling, stage and mech position.
class Area3WalkerTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    // Routes are cleared before the standard behaviours are registered, so a repeated SetUp() does
    // not register them twice.
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    AreaIndex = 2;
    StageNumber = 26;
    CurrentDifficulty = 3;  // unscaled intervals
    // The effect table is wiped so that CountLiveEffects() and the fireball search see only
    // effects made in the current case.
    for (Effect& fx : EffectTable) fx = Effect{};
    // Forty columns cover x 0 to 1279. Walkers spawned as far right as column 30 (x 976) therefore
    // still stand on solid floor.
    for (int16_t col = 0; col < 40; ++col) {
      SetTile(col, kFloorRow, 1);
      SetTile(col, kCeilingRow, 1);
    }
    PlayerX = 200;
    PlayerY = 448;
    // Both lagging copies of the mech's x start at the mech itself, so no tracker begins by
    // chasing a stale position.
    PlayerLagX8 = PlayerLagX32 = PlayerX;
  }
  // Clearing the routes again keeps this suite's behaviour registrations from leaking into later
  // tests.
  void TearDown() override { ClearBehaviourRoutes(); }

  // An enemy of band 1 at the centre of cell (col, row).
  static Enemy& Spawn(int32_t type, int32_t col, int32_t row, uint8_t mustKill = 0,
                      uint8_t dormant = 0) {
    // The spawn code is 64 plus the type. The position is the centre of the cell, so column 20
    // gives x 656 and row 14 gives y 464.
    Enemy* e = SpawnEnemyBasic(64 + type, col * 32 + 16, row * 32 + 16, 0, col, row, mustKill, 0,
                               0, dormant, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  // Only this one enemy's update runs. Tests where touching the mech must count use
  // UpdateEnemyRange instead, since it also takes the player's position.
  static void Step(Enemy& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) UpdateEnemy(e, e.slot);
  }
  // Counts bullets of one kind that are in use. Kind 1 comes from the trooper's rifle and kind 12
  // from the large walker's gun.
  static int CountBullets(int32_t kind) {
    int n = 0;
    for (int s = 0; s < kEnemyBulletPoolSize; ++s) {
      if (EnemyBulletPool[s].state != BULLET_FREE && EnemyBulletPool[s].kind == kind) ++n;
    }
    return n;
  }
  static int CountLiveEffects() {
    int n = 0;
    for (const Effect& fx : EffectTable) n += fx.state != 0 ? 1 : 0;
    return n;
  }
};

// One Step runs each type's set-up. The test then checks its body, its place on floor or ceiling,
// and the first entries of both part lists against the table.
TEST_F(Area3WalkerTest, EachWalkerSetsUpItsBodyStandsOrHangsOnItsCellAndBuildsItsParts) {
  struct Case {
    int32_t type;
    int32_t hp;
    int circles;
    int16_t r0, x0, y0;
    int16_t halfWidth, up, down;
    int16_t contactHalfWidth;  // -1: not given
    double pushFactor;         // -1: not given
    double viewMargin;
    bool ceiling;
    int16_t countA, countB;
    int32_t typeA0, typeB0;
  };
  const Case cases[] = {
      {1, 24, 2, 12, 0, -3, 2, 16, 24, 8, -1, 24, false, 3, 1, 0, 0},
      {2, 3800, 4, 21, -69, -12, 8, 16, 32, 24, 0, 96, false, 5, 3, 2, 2},
      {3, 128, 3, 20, 0, 0, 8, 16, 35, -1, 0.5, 24, false, 6, 8, 3, 3},
      {4, 128, 3, 20, 0, 0, 8, 35, 16, -1, 0.5, 24, true, 6, 8, 4, 4},
      {5, 32, 2, 8, 0, 0, 2, 4, 21, 4, -1, 16, false, 6, 6, 19, 19},
      {6, 32, 2, 8, 0, 0, 2, 21, 4, 4, -1, 16, true, 6, 6, 20, 20},
      {9, 640, 3, 22, 0, -6, 8, 16, 56, -1, 0.5, 32, false, 7, 6, 6, 6},
      {10, 640, 3, 22, 0, 6, 8, 56, 16, -1, 0.5, 32, true, 7, 6, 7, 7},
      {14, 2400, 5, 24, 0, 0, 8, 64, 80, -1, 0, 48, false, 0, 15, -1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    // Floor walkers spawn in row 14, just above the floor. Ceiling walkers spawn in row 3, just
    // below the ceiling, and set-up then moves each of them onto the surface.
    const int32_t row = c.ceiling ? kCeilingRow + 1 : kFloorRow - 1;
    Enemy& e = Spawn(c.type, 20, row);
    Step(e);
    ASSERT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_EQ(e.hp, c.hp);
    // Score is 100 times the whole part of the square root of hp. For example, hp 3800 gives sqrt
    // ≈ 61.6, so the score is 6100; hp 24 gives 400.
    EXPECT_EQ(e.scoreValue, 100 * static_cast<int32_t>(std::floor(std::sqrt(c.hp))));
    EXPECT_EQ(e.hitRadius[0], c.r0);
    EXPECT_EQ(e.hitOffsetX[0], c.x0);
    EXPECT_EQ(e.hitOffsetY[0], c.y0);
    // A positive radius on the last used circle and a radius below 1 on the next slot show that
    // the circle list holds exactly `circles` entries.
    EXPECT_GT(e.hitRadius[c.circles - 1], 0);
    EXPECT_LT(e.hitRadius[c.circles], 1);
    EXPECT_EQ(e.boxHalfWidth, c.halfWidth);
    EXPECT_EQ(e.boxUp, c.up);
    EXPECT_EQ(e.boxDown, c.down);
    if (c.contactHalfWidth >= 0) {
      EXPECT_EQ(e.contactHalfWidth, c.contactHalfWidth);
    }
    if (c.pushFactor >= 0) {
      EXPECT_EQ(e.pushFactor, c.pushFactor);
    }
    EXPECT_EQ(e.viewMargin, c.viewMargin);
    EXPECT_EQ(e.despawnMargin, 2 * c.viewMargin);
    EXPECT_EQ(e.solidKind, kSolidKindNone);
    // Standing on the floor's top (480) or hanging from the ceiling (96).
    if (c.ceiling) {
      // With boxUp 35, the ceiling walker hangs at y 131. A floor trooper with boxDown 24 stands
      // at 480 − 24 = 456.
      EXPECT_EQ(e.y, 96 + c.up);
    } else {
      EXPECT_EQ(e.y, 480 - c.down);
    }
    // Only the two crawler bombs, types 5 and 6, carry contact damage.
    EXPECT_EQ(e.contactDamage, c.type == 5 || c.type == 6 ? 1 : 0);
    EXPECT_EQ(e.partCountA, c.countA);
    EXPECT_EQ(e.partCountB, c.countB);
    // The twelve-legged walker (type 14) has no A parts, so its table row holds −1 and this check
    // is skipped for it.
    if (c.typeA0 >= 0) {
      const EnemyPart* a0 = GetListedPart(e, e.partListA[0]);
      ASSERT_NE(a0, nullptr);
      EXPECT_EQ(a0->type, c.typeA0);
    }
    const EnemyPart* b0 = GetListedPart(e, e.partListB[0]);
    ASSERT_NE(b0, nullptr);
    EXPECT_EQ(b0->type, c.typeB0);
  }
}

// In the walker's B list, slots 0 to 2 form one chain from a root, and slot 3 is a second root.
// The two roots sit mirrored at x −9 and +9.
TEST_F(Area3WalkerTest, TheLegsAndGunsHangOnTheirParents) {
  Enemy& walker = Spawn(3, 20, kFloorRow - 1);
  Step(walker);
  auto front = [&walker](int slot) { return GetListedPart(walker, walker.partListB[slot]); };
  EXPECT_EQ(front(0)->parent, nullptr);
  EXPECT_EQ(front(1)->parent, front(0));
  EXPECT_EQ(front(2)->parent, front(1));
  EXPECT_EQ(front(3)->parent, nullptr);
  EXPECT_EQ(front(5)->parent, front(4));
  EXPECT_EQ(front(6)->type, 5);
  EXPECT_EQ(front(7)->type, 5);
  EXPECT_EQ(front(7)->parent, front(6));
  EXPECT_EQ(front(0)->attachX, -9);
  EXPECT_EQ(front(3)->attachX, 9);

  // The world is reset before the heavy walker is checked, so the first walker's parts are gone.
  SetUp();
  Enemy& heavy = Spawn(14, 20, kFloorRow - 1);
  Step(heavy);
  // B slot 14 is a type-15 part that carries the two parts in slots 12 and 13.
  const EnemyPart* turret = GetListedPart(heavy, heavy.partListB[14]);
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->type, 15);
  for (int slot : {12, 13}) {
    const EnemyPart* gun = GetListedPart(heavy, heavy.partListB[slot]);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->parent, turret);
  }
  const EnemyPart* upperRoot = GetListedPart(heavy, heavy.partListB[6]);
  EXPECT_EQ(upperRoot->attachY, -20);
  EXPECT_EQ(GetListedPart(heavy, heavy.partListB[7])->parent, upperRoot);
}

// The trooper stands at y 456. The cases put the camera on each side of the boundary between −40
// (fires) and −39 (silent).
TEST_F(Area3WalkerTest, TheTrooperFiresBurstsOfThreeSixFramesApartOnlyWhenOnScreen) {
  struct Case {
    double cameraY;  // the trooper stands at y 456
    bool fires;
  };
  for (const Case c : {Case{-100, true}, Case{-40, true}, Case{-39, false}, Case{0, false}}) {
    SCOPED_TRACE(c.cameraY);
    SetUp();
    CameraY = c.cameraY;
    Enemy& trooper = Spawn(1, 14, kFloorRow - 1);
    Step(trooper);
    // Alerting it right away starts its firing cycle without waiting for it to notice the mech.
    AlertEnemy(trooper);
    const EnemyPart* rifle = GetListedPart(trooper, trooper.partListA[2]);
    ASSERT_NE(rifle, nullptr);
    std::vector<int> shotFrames;
    int before = 0;
    for (int f = 0; f < 200; ++f) {
      Step(trooper);
      const int now = CountBullets(1);
      // A rise in the live bullet count marks a frame on which the rifle fired.
      if (now > before) {
        shotFrames.push_back(f);
        EXPECT_EQ(trooper.subState % 6, 0);
        EXPECT_EQ(rifle->recoil, 5.5);  // kicked back by 6 this frame
      }
      before = now;
    }
    if (!c.fires) {
      EXPECT_TRUE(shotFrames.empty());
      continue;
    }
    // Shots inside one burst are 6 frames apart. The fourth shot, if any, starts a new burst after
    // a longer gap.
    ASSERT_GE(shotFrames.size(), 3u);
    EXPECT_EQ(shotFrames[1] - shotFrames[0], 6);
    EXPECT_EQ(shotFrames[2] - shotFrames[1], 6);
    if (shotFrames.size() > 3) {
      EXPECT_GT(shotFrames[3] - shotFrames[2], 6);  // the next burst waits
    }
  }
}

TEST_F(Area3WalkerTest, TheTrooperWalksUpToItsRangeAndFacesTheMech) {
  PlayerX = 200;
  // The mech at x 200 is 776 px to the left, so over 200 frames the trooper must close in by
  // walking left.
  Enemy& trooper = Spawn(1, 30, kFloorRow - 1);  // x 976, to the right of the mech
  Step(trooper);
  const double startX = trooper.x;
  Step(trooper, 200);
  EXPECT_LT(trooper.x, startX);
  EXPECT_LT(trooper.facing, 2);
  EXPECT_EQ(trooper.y, 456);  // on the floor
}

// The ceiling crawler starts at x 336 with the mech at 400. It crawls until it is within 4 px
// above the mech, then lets go (subState 1). It keeps its x while falling and bursts when it meets
// the floor.
TEST_F(Area3WalkerTest, TheCeilingCrawlerDropsOnlyOnScreenAboveTheMechAndBurstsOnTheFloor) {
  PlayerX = 400;
  Enemy& crawler = Spawn(6, 10, kCeilingRow + 1);  // x 336
  Step(crawler);
  EXPECT_EQ(crawler.y, 96 + 21);
  int guard = 0;
  while (crawler.subState == 0 && guard++ < 200) Step(crawler);
  ASSERT_EQ(crawler.subState, 1);
  EXPECT_LE(std::fabs(PlayerX - crawler.x), 4);
  const double dropX = crawler.x;
  while (crawler.state == ENEMY_ACTIVE && guard++ < 400) Step(crawler);
  EXPECT_EQ(crawler.state, ENEMY_DESTROYED);
  EXPECT_EQ(crawler.x, dropX);
  EXPECT_GE(crawler.y, 480);  // it met the floor's top
  // A destroyed crawler plays its death on the next update and frees its slot.
  Step(crawler);
  EXPECT_EQ(crawler.state, ENEMY_FREE);
  bool blast = false;
  // The blast is searched for in the shot pool starting at slot 97.
  for (int s = 97; s < kShotPoolSize; ++s) blast = blast || (Shots.state[s] != 0 && Shots.kind[s] == BLAST);
  EXPECT_TRUE(blast);

  // Off screen it never drops, even right above the mech.
  SetUp();
  // With the camera 2000 px to the left the crawler is off screen. PlayerX then follows the
  // crawler every frame, so the mech is always right below it.
  CameraX = -2000;
  Enemy& hidden = Spawn(6, 10, kCeilingRow + 1);
  PlayerX = 336;
  for (int f = 0; f < 60; ++f) {
    Step(hidden);
    PlayerX = hidden.x;
  }
  EXPECT_EQ(hidden.subState, 0);
}

// Once it lets go of the ceiling the crawler falls under 0.24 per frame:
// after n frames it has dropped 0.24 x n(n-1)/2 and falls at 0.24 x n.
TEST_F(Area3WalkerTest, TheCeilingCrawlerFallsUnderAGravityOf0Point24) {
  struct Case {
    int frames;
  };
  // The 0.24f literal keeps the float-rounded value of 0.24. The 1e-9 tolerances hold only if the
  // update adds that same rounded value each frame.
  const double g = 0.24f;
  for (const Case& c : {Case{1}, Case{10}, Case{20}}) {
    SCOPED_TRACE(c.frames);
    SetUp();
    PlayerX = 336;
    Enemy& crawler = Spawn(6, 10, kCeilingRow + 1);  // x 336
    Step(crawler);
    // Forcing the falling state with vy 0 skips the crawl and the wait for the mech.
    crawler.subState = 1;  // let go
    crawler.vy = 0;
    const double y = crawler.y;
    Step(crawler, c.frames);
    ASSERT_EQ(crawler.state, ENEMY_ACTIVE);
    const double n = c.frames;
    // The drop lags the speed by one frame because the position moves by the old speed before
    // gravity is added. For n = 10 the drop is 0.24 × 45 = 10.8 and vy is 2.4.
    EXPECT_NEAR(crawler.y - y, g * n * (n - 1) / 2, 1e-9);
    EXPECT_NEAR(crawler.vy, g * n, 1e-9);
    EXPECT_GT(crawler.vy, 0.23 * n);
    EXPECT_LT(crawler.vy, 0.25 * n);
  }
}

TEST_F(Area3WalkerTest, CrawlerBombsStandStillWhileTheMechIsDead) {
  for (int dead = 0; dead < 2; ++dead) {
    SCOPED_TRACE(dead);
    SetUp();
    Enemy& crawler = Spawn(5, 20, kFloorRow - 1);
    Step(crawler);
    AlertEnemy(crawler);
    // A nonzero death counter stands for a dead mech. With 0 the alerted bomb at x 656 walks
    // toward the mech at 200.
    PlayerDeathCounter = dead;
    const double x0 = crawler.x;
    Step(crawler, 30);
    if (dead == 1) {
      EXPECT_EQ(crawler.x, x0);
    } else {
      EXPECT_LT(crawler.x, x0);  // toward the mech on its left
    }
  }
}

TEST_F(Area3WalkerTest, ACrawlerBombThatTouchesTheMechBlowsUpWithABlast) {
  CameraY = -100;  // the mech in view
  Enemy& crawler = Spawn(5, 10, kFloorRow - 1);
  Step(crawler, 2);  // set up, then out of the placement's push (untouchable until then)
  PlayerX = crawler.x;
  PlayerY = crawler.y - 10;
  // Updating just this slot through UpdateEnemyRange runs the contact test against the mech placed
  // 10 px above the bomb.
  UpdateEnemyRange(PlayerX, PlayerY, crawler.slot, static_cast<int16_t>(crawler.slot + 1));
  EXPECT_EQ(crawler.state, ENEMY_FREE);
  EXPECT_EQ(PlayerHp, 200);  // the contact itself does no harm, the blast does
  int blasts = 0;
  for (int s = 97; s < kShotPoolSize; ++s) blasts += Shots.state[s] != 0 && Shots.kind[s] == BLAST;
  EXPECT_EQ(blasts, 1);
}

TEST_F(Area3WalkerTest, OnStage30AHeavyWalkerBeforeTheBridgeLeavesOnceTheMechIsPast) {
  struct Case {
    int16_t stage;
    int32_t col;     // x = col x 32 + 16
    double playerX;  // circle 0 x
    bool removed;
  };
  // Column 79 puts the walker at x 2544 and column 80 at x 2576. Only stage 30, column 79 and a
  // mech past 2400 remove it.
  const Case cases[] = {{30, 79, 2401, true}, {30, 79, 2400, false}, {30, 80, 2401, false},
                        {29, 79, 2401, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    SetUp();
    MapWidth = 100;
    // The map is widened to 100 columns (x up to 3199), and the floor is extended so the walkers
    // at columns 79 and 80 have ground.
    for (int16_t col = 0; col < 100; ++col) SetTile(col, kFloorRow, 1);
    StageNumber = c.stage;
    PlayerX = 100;
    Enemy& walker = Spawn(2, c.col, kFloorRow - 1);
    Step(walker);
    // The mech moves only after the set-up update, so set-up runs with the mech far behind at x
    // 100.
    PlayerX = c.playerX;
    const int effectsBefore = CountLiveEffects();
    Step(walker);
    EXPECT_EQ(walker.state == ENEMY_FREE, c.removed);
    if (c.removed) {
      EXPECT_EQ(CountLiveEffects(), effectsBefore);  // gone without a blast
    }
  }
}

TEST_F(Area3WalkerTest, AMustKillHeavyWalkerOpensTheGateOnceItsWreckIsDown) {
  PlayerX = 100;
  // Spawn code 192 + 12 places the gate at column 30, row 13. The walker's must-kill flag raises
  // MustKillCount to 1, which keeps the gate in phase 0.
  Enemy& gate = *SpawnEnemyBasic(192 + 12, 30 * 32 + 16, 13 * 32 + 16, 0, 30, 13, 0, 0, 0, 0, 0, 0);
  Enemy& walker = Spawn(2, 20, kFloorRow - 1, 1);
  ASSERT_EQ(MustKillCount, 1);
  Step(walker);
  Step(gate, 2);
  ASSERT_EQ(GatePhase(gate), 0);  // held shut

  DamageEnemy(walker, walker.hp);
  ASSERT_EQ(walker.state, ENEMY_DESTROYED);
  Step(walker);
  EXPECT_EQ(walker.state, ENEMY_WRECK_FALLING);
  // The must-kill count is released only when the wreck lands, not when the walker is destroyed.
  EXPECT_EQ(MustKillCount, 1);  // still falling
  int guard = 0;
  while (walker.state == ENEMY_WRECK_FALLING && guard++ < 200) Step(walker);
  EXPECT_EQ(walker.state, ENEMY_WRECK);
  EXPECT_EQ(walker.y, 480);  // lying on the floor
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 1);
  Step(gate);
  EXPECT_EQ(GatePhase(gate), 1);  // opening

  // The wreck stays where it lies.
  Step(walker, 100);
  EXPECT_EQ(walker.state, ENEMY_WRECK);
  EXPECT_EQ(walker.y, 480);
  EXPECT_EQ(MustKillCount, 0);
}

TEST_F(Area3WalkerTest, TheHeavyWalkerStridesTowardTheMech) {
  PlayerX = 200;
  PlayerLagX32 = PlayerX;
  // Over 300 frames the walker must have covered more than 50 px toward the mech.
  Enemy& walker = Spawn(2, 22, kFloorRow - 1);  // x 720, in sight of the mech
  Step(walker);
  const double startX = walker.x;
  Step(walker, 300);
  EXPECT_LT(walker.x, startX - 50);
  EXPECT_EQ(walker.state, ENEMY_ACTIVE);
}

TEST_F(Area3WalkerTest, WalkerWrecksFallBurningAndBurstOnLanding) {
  Enemy& walker = Spawn(3, 20, kFloorRow - 1);
  Step(walker);
  // Damage equal to its hp destroys the walker. Its next update turns it into a falling wreck with
  // no box below its centre.
  DamageEnemy(walker, walker.hp);
  Step(walker);
  ASSERT_EQ(walker.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(walker.boxDown, 0);
  int fireballs = 0;
  int guard = 0;
  while (walker.state == ENEMY_WRECK_FALLING && guard++ < 200) {
    // On frames where frameCount is a multiple of 8, the falling wreck gives off one fireball.
    const bool puff = walker.frameCount % 8 == 0;
    int16_t wantAngle = 0;
    int32_t wantDX = 0, wantDY = 0;
    if (puff) {
      // The fireball's three draws: picture angle, then y, then x.
      SeedGameRandom(7);
      ReferenceRandom ref{7};
      wantAngle = static_cast<int16_t>(ref.Next() % 1024);
      wantDY = ref.Next() % 17 - 8;
      wantDX = ref.Next() % 17 - 8;
    }
    // The effect table is copied so that slots which become live during this update can be told
    // apart.
    Effect before[kEffectSlots];
    for (int i = 0; i < kEffectSlots; ++i) before[i] = EffectTable[i];
    Step(walker);
    // The landing frame is skipped because the wreck bursts there instead of puffing.
    if (!puff || walker.state != ENEMY_WRECK_FALLING) continue;
    for (int i = 0; i < kEffectSlots; ++i) {
      if (before[i].state == 0 && EffectTable[i].state != 0) {
        ++fireballs;
        EXPECT_EQ(EffectTable[i].kind, 2);
        EXPECT_EQ(EffectTable[i].drawAngle, wantAngle);
        EXPECT_EQ(EffectTable[i].x, walker.x + wantDX);
        EXPECT_EQ(EffectTable[i].y, walker.y + wantDY);
      }
    }
  }
  EXPECT_GT(fireballs, 0);
  EXPECT_EQ(walker.state, ENEMY_FREE);  // burst on landing and gone
}

TEST_F(Area3WalkerTest, TheLargeWalkerCrouchesAndStandsWhileItsGunFires) {
  PlayerX = 200;
  Enemy& walker = Spawn(9, 24, kFloorRow - 1);
  Step(walker);
  // A slot 6 holds the large walker's gun. Its trigger counts down while it works, and at 8 the
  // walker's last slide step is already done.
  const EnemyPart* gun = GetListedPart(walker, walker.partListA[6]);
  ASSERT_NE(gun, nullptr);
  int16_t deepest = 0;
  bool fired = false;
  double xAtTrigger = 0;
  int guard = 0;
  while (!fired && guard++ < 600) {
    Step(walker);
    if (gun->trigger == 8) xAtTrigger = walker.x;  // its last slide step is done
    // The walker's frame during the trigger shows how far it crouches, and the test expects its
    // lowest frame to be 3.
    if (gun->trigger > 0) deepest = std::max(deepest, walker.frame);
    fired = CountBullets(12) > 0;
  }
  ASSERT_TRUE(fired);
  while (gun->trigger > 0 && guard++ < 700) {
    Step(walker);
    deepest = std::max(deepest, walker.frame);
  }
  EXPECT_EQ(deepest, 3);
  EXPECT_NEAR(walker.x, xAtTrigger, 0.01);  // it stood while the gun worked
  // Twelve frames after the gun is done, the walker is standing again.
  Step(walker, 12);
  EXPECT_EQ(walker.frame, 0);  // back up
}

TEST_F(Area3WalkerTest, TheDormantTwelveLeggedWalkerWaitsThenPursuesWithoutLosingTheMech) {
  PlayerX = 200;
  // The last argument makes the walker dormant. It stays at x 976 until WakeDormantFlag is set for
  // one update.
  Enemy& walker = Spawn(14, 30, kFloorRow - 1, 0, 1);  // x 976, off screen
  Step(walker, 60);
  EXPECT_EQ(walker.dormant, 1);
  EXPECT_EQ(walker.x, 976);

  WakeDormantFlag = 1;
  Step(walker);
  WakeDormantFlag = 0;
  EXPECT_EQ(walker.dormant, 0);
  // A wall between them hides the mech; it pursues all the same.
  for (int16_t row = 0; row < kFloorRow; ++row) SetTile(15, row, 1);
  Step(walker, 1700);
  EXPECT_EQ(walker.awareness, kAwarenessAlerted);
  EXPECT_LT(walker.x, 976 - 100);
}

TEST_F(Area3WalkerTest, TheCeilingWalkerHangsOnAsItWalks) {
  PlayerX = 200;
  Enemy& walker = Spawn(4, 24, kCeilingRow + 1);
  Step(walker);
  AlertEnemy(walker);
  const double x0 = walker.x;
  Step(walker, 100);
  // The ceiling walker keeps y 131 (96 + its boxUp of 35) while its x changes.
  EXPECT_EQ(walker.y, 96 + 35);
  EXPECT_NE(walker.x, x0);
  EXPECT_EQ(walker.state, ENEMY_ACTIVE);
}

TEST_F(Area3WalkerTest, EveryAreaThreeEnemyLivesFightsAndDiesWithoutLeavingPartsBehind) {
  // One of each, the mech walking to and fro under them for a while.
  std::vector<Enemy*> all;
  // Floor types are placed at column 4 + 3 × (type mod 10), which gives columns 7, 10, 13, 19, 31
  // and 16. The ceiling types below go to columns 18, 24 and 36, and the flyers to columns 17 and
  // 21 in row 5.
  for (int32_t type : {1, 2, 3, 5, 9, 14}) all.push_back(&Spawn(type, 4 + 3 * (type % 10), kFloorRow - 1));
  for (int32_t type : {4, 6, 10}) all.push_back(&Spawn(type, 6 + 3 * type, kCeilingRow + 1));
  for (int32_t type : {7, 11}) all.push_back(&Spawn(type, 10 + type, 5));
  CameraY = -100;
  for (int f = 0; f < 900; ++f) {
    // The mech sweeps between x −100 and 500 with a period of about 377 frames.
    PlayerX = 200 + 300 * std::sin(f / 60.0);
    PlayerLagX8 = PlayerLagX32 = PlayerX;
    PlayerInvulnerable = 1;  // the mech takes no harm and does not die
    // The update covers slots 188 to 287, the pool range these spawns take.
    UpdateEnemyRange(PlayerX, PlayerY, 188, 288);
  }
  // Everything still alive is destroyed; the dying and the wrecks play out.
  for (int slot = 188; slot < 288; ++slot) {
    Enemy& e = EnemyPool[slot];
    // Damage of hp + 1 destroys every enemy still active.
    if (e.state == ENEMY_ACTIVE) DamageEnemy(e, e.hp + 1);
  }
  // Four hundred more updates let the deaths and falling wrecks play out.
  for (int f = 0; f < 400; ++f) UpdateEnemyRange(PlayerX, PlayerY, 188, 288);
  int lying = 0;
  for (int slot = 188; slot < 288; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_WRECK) {
      EXPECT_EQ(e.type, 2);  // only the two-legged walker's wreck stays
      ++lying;
    } else {
      EXPECT_EQ(e.state, ENEMY_FREE) << "type " << e.type;
    }
  }
  EXPECT_LE(lying, 1);
  // Any part still in use must belong to a lying wreck, so no destroyed enemy leaves orphaned
  // parts behind.
  for (int i = 0; i < kEnemyPartPoolSize; ++i) {
    const EnemyPart& p = EnemyPartPool[i];
    if (p.state == PART_FREE) continue;
    ASSERT_NE(p.owner, nullptr);
    EXPECT_EQ(p.owner->state, ENEMY_WRECK) << "part type " << p.type;
  }
}

}  // namespace
