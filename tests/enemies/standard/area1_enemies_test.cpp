// The standard enemies of AREA 1 on a flat floor with a scripted mech: how
// each builds itself, wakes, walks, fires, takes hits and dies.
#include "enemies/standard/area1_enemies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_missiles.h"
#include "enemies/standard/area1_fixture.h"
#include "enemies/standard/area1_parts.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/shared_parts.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

using area1_test::Area1Test;
using area1_test::kBand1;
using area1_test::kFloorY;

// ---- set-up ---------------------------------------------------------------------

struct SetUpCase {
  const char* name;
  int32_t type;
  int16_t param;
  int32_t hp;
  int32_t score;
  double y;  // where it stands (cell centre 336)
  double viewMargin, despawnMargin;
  std::vector<int32_t> backParts, frontParts;
};

TEST_F(Area1Test, EveryTypeBuildsItsBodyAndPartsInItsFirstFrame) {
  const double centre = 336;
  const std::vector<SetUpCase> cases = {
      {"melee trooper", 0, 0, 64, 800, kFloorY - 40, 40, 80, {0, 22}, {0, 9}},
      {"gun trooper", 1, 0, 64, 800, kFloorY - 40, 40, 80, {18, 22}, {18, 1}},
      {"heavy walker", 2, 0, 2400, 4800, kFloorY - 32, 96, 192, {2, 2, 2}, {2, 2, 2, 3}},
      {"heavy walker, second set", 2, 1, 2400, 4800, kFloorY - 32, 96, 192, {17, 17, 17},
       {17, 17, 17, 20}},
      {"walker", 3, 0, 480, 2100, kFloorY - 48, 48, 96, {4, 22}, {4, 5}},
      {"heavy gunner", 4, 0, 1280, 3500, kFloorY - 116, 64, 128, {6, 6, 6, 6, 6, 6, 7, 7, 7, 8},
       {6, 6, 6, 6, 6, 6, 7, 7, 7, 8}},
      {"crawler bomb", 5, 0, 32, 500, kFloorY - 16, 16, 32, {12}, {12}},
      {"turret", 6, 0, 204, 1400, kFloorY - 48, 48, 96, {10}, {}},
      {"drone", 7, 0, 48, 600, centre, 24, 48, {11}, {}},
      {"heavy trooper", 8, 0, 640, 2500, kFloorY - 48, 48, 96, {0}, {0, 13}},
      {"bomber", 10, 0, 64, 800, centre, 32, 64, {15}, {21}},
      {"missile carrier", 11, 0, 80, 800, centre, 32, 64, {}, {}},
      {"twin turret", 16, 0, 320, 1700, centre + 16, 32, 0, {20}, {}},
  };
  int col = 4;
  for (const SetUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& e = Spawn(c.type, col, c.param);
    col += 1;
    Step(e);
    EXPECT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.scoreValue, c.score);
    EXPECT_DOUBLE_EQ(e.y, c.y);
    EXPECT_DOUBLE_EQ(e.viewMargin, c.viewMargin);
    EXPECT_DOUBLE_EQ(e.despawnMargin, c.despawnMargin);
    ASSERT_EQ(e.partCountA, static_cast<int16_t>(c.backParts.size()));
    ASSERT_EQ(e.partCountB, static_cast<int16_t>(c.frontParts.size()));
    for (size_t i = 0; i < c.backParts.size(); ++i) {
      EXPECT_EQ(Back(e, static_cast<int>(i))->type, c.backParts[i]) << "back " << i;
      EXPECT_EQ(Back(e, static_cast<int>(i))->state, PART_ACTIVE) << "back " << i;
    }
    for (size_t i = 0; i < c.frontParts.size(); ++i) {
      EXPECT_EQ(Front(e, static_cast<int>(i))->type, c.frontParts[i]) << "front " << i;
    }
    e.state = ENEMY_FREE;
    Step(e);
  }
}

TEST_F(Area1Test, AFullPartPoolFreesTheEnemyForGoodAtItsSetUp) {
  for (EnemyPart& part : EnemyPartPool.records) part.state = PART_ACTIVE;
  EnemyPartPool[5].state = PART_FREE;  // room for one part of four
  Enemy& trooper = Spawn(0, 10);
  Step(trooper);
  EXPECT_EQ(trooper.state, ENEMY_FREE);
}

// ---- the ground walker step ---------------------------------------------------------

TEST_F(Area1Test, AGunTrooperWakesOnSightWalksToItsStandOffPointAndStops) {
  PutPlayer(320);
  Enemy& trooper = Spawn(1, 19);  // x 624, on screen, facing the mech
  Step(trooper);
  EXPECT_EQ(trooper.facing, 0);
  Step(trooper);
  EXPECT_EQ(trooper.awareness, kAwarenessAlerted);
  // It stands off 220 px plus its slot's spread on its own side of the mech.
  const double target = 320 + 220 + GetSlotSpread2D(trooper, 48);
  EXPECT_EQ(trooper.moveDir, -1);
  const double startX = trooper.x;
  Step(trooper, 10);
  EXPECT_LT(trooper.x, startX - 10);
  Step(trooper, 60);
  EXPECT_EQ(trooper.moveDir, 0);
  EXPECT_NEAR(trooper.x, target, 16 + 2.4);
  const double stoodAt = trooper.x;
  Step(trooper, 20);
  EXPECT_NEAR(trooper.x, stoodAt, 1.0);
}

TEST_F(Area1Test, AnIdleTrooperDoesNotSeeAMechBehindIt) {
  PutPlayer(320);
  Enemy& trooper = Spawn(1, 8);  // x 272, the mech to its right
  Step(trooper);
  trooper.facing = 0;            // turned away, looking left
  trooper.moveDir = -1;
  Step(trooper);
  EXPECT_EQ(trooper.awareness, kAwarenessIdle);
}

TEST_F(Area1Test, TheGunTrooperFiresItsFirstShotHalfwayThroughItsFirstSwing) {
  // Awake from its first live frame; its arm's fire timer then runs from 0
  // and the gate (interval 64, the arm aimed within 64) opens at 64; the
  // shot leaves when the swing passes 15.
  Enemy& trooper = Spawn(1, 19);
  Step(trooper);  // set-up
  int firstShotFrame = -1;
  int triggerFrame = -1;
  for (int frame = 1; frame <= 200 && firstShotFrame < 0; ++frame) {
    Step(trooper);
    if (triggerFrame < 0 && Front(trooper, 1)->trigger != 0) triggerFrame = frame;
    if (!Bullets(1).empty()) firstShotFrame = frame;
  }
  ASSERT_GT(triggerFrame, 0);
  EXPECT_EQ(triggerFrame, 65);
  EXPECT_EQ(firstShotFrame, triggerFrame + 15);
  const std::vector<const EnemyBullet*> shots = Bullets(1);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_DOUBLE_EQ(shots[0]->baseSpeed, 2.5);
  EXPECT_DOUBLE_EQ(shots[0]->speed, 2 * ScaleSpeedByDifficulty(2.5, 0));  // doubled and scaled
  EXPECT_EQ(shots[0]->ownerSlot, trooper.slot);
  // Toward the mech: left and a little up.
  EXPECT_GT(shots[0]->moveAngle, 512);
  EXPECT_LT(shots[0]->moveAngle, 640);
}

TEST_F(Area1Test, TheWalkerStandsForTheWholeBurstOfItsMachineGun) {
  Enemy& walker = Spawn(3, 17);  // x 560
  Step(walker);
  EnemyPart* gun = Front(walker, 1);
  int start = -1;
  for (int frame = 1; frame <= 400 && start < 0; ++frame) {
    Step(walker);
    if (gun->trigger == 1) start = frame;
  }
  ASSERT_GT(start, 0);
  // The mech steps back: the walker would follow, but stands while it fires.
  PutPlayer(150);
  const double x = walker.x;
  std::vector<int> shotCounts;
  size_t seen = 0;
  for (int frame = 0; frame < 120 && gun->trigger != 0; ++frame) {
    Step(walker);
    if (Bullets(3).size() > seen) {
      seen = Bullets(3).size();
      shotCounts.push_back(gun->trigger);
    }
    EXPECT_DOUBLE_EQ(walker.x, x) << frame;
  }
  // Ten shots, at the counts 35, 40 ... 80 of the 96 the trigger runs.
  const std::vector<int> want = {35, 40, 45, 50, 55, 60, 65, 70, 75, 80};
  EXPECT_EQ(shotCounts, want);
  EXPECT_EQ(gun->trigger, 0);
  Step(walker, 5);
  EXPECT_LT(walker.x, x);  // off after the mech again
}

struct StandOffCase {
  const char* name;
  int32_t type;
  double distance;  // from the mech's x, on the walker's side
  double tolerance;
};

TEST_F(Area1Test, EachWalkerWakesAndWalksToItsOwnStandOffDistance) {
  const std::vector<StandOffCase> cases = {
      {"melee trooper", 0, 48, 16 + 2.4},
      {"gun trooper", 1, 220 - 24, 16 + 2.4},  // slot 188 spreads it 24 nearer
      {"walker", 3, 270 - 24, 16 + 2.8},
      {"heavy gunner", 4, 280 - 2, 16 + 3.0},
      {"heavy walker", 2, 360 - 16, 16 + 4.2},
  };
  for (const StandOffCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutPlayer(100);
    Enemy& walker = Spawn(c.type, 19);  // x 624, on screen
    Step(walker, 400);
    EXPECT_EQ(walker.awareness, kAwarenessAlerted);
    EXPECT_NEAR(walker.x, 100 + c.distance, c.tolerance);
    walker.state = ENEMY_FREE;
    Step(walker);
  }
}

struct CircleCase {
  const char* name;
  int32_t type;
  int16_t row;
  int16_t dx, dy;  // the last hit circle, written for the left-facing body
};

TEST_F(Area1Test, ShotsHitEachTypeOnItsLastHitCircle) {
  const std::vector<CircleCase> cases = {
      {"melee trooper", 0, area1_test::kSpawnRow, 21, -12},
      {"heavy walker", 2, area1_test::kSpawnRow, 41, -60},
      {"walker", 3, area1_test::kSpawnRow, 0, 35},
      {"heavy gunner", 4, area1_test::kSpawnRow, 7, 3},
      {"crawler bomb", 5, area1_test::kSpawnRow, 1, 1},
      {"turret", 6, area1_test::kSpawnRow, 19, 38},
      {"drone", 7, 3, 0, 0},
      {"heavy trooper", 8, area1_test::kSpawnRow, 28, -18},
      {"bomber", 10, 3, 0, 0},
      {"missile carrier", 11, 3, 20, -9},
      {"twin turret", 16, 8, -16, -25},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.name);
    PutPlayer(100);
    Enemy& e = Spawn(c.type, 12, 0, c.row);
    Step(e, 2);
    ASSERT_EQ(e.facing, 0);  // facing the mech on its left
    const int32_t hp = e.hp;
    const double x = e.x + c.dx;
    const double y = e.y + e.visualOffsetY + c.dy;
    PlaceShot(0, x, y, 3, 1);
    Step(e);
    EXPECT_EQ(e.hp, hp - 3);
    e.state = ENEMY_FREE;
    Step(e);
    ResetShot(0);
  }
}

// ---- heavy gunner ---------------------------------------------------------------------

TEST_F(Area1Test, TheHeavyGunnerLobsASalvoOfFourShellsUpOverItsFront) {
  PutPlayer(200);
  Enemy& gunner = Spawn(4, 14);  // x 464, the mech within 400
  Step(gunner);
  for (int frame = 0; frame < 400 && Bullets(10).size() < 4; ++frame) Step(gunner);
  const std::vector<const EnemyBullet*> shells = Bullets(10);
  ASSERT_EQ(shells.size(), 4u);
  // Facing left, the barrel climbs from 608 through 640, 672, 704 and 736.
  std::vector<int16_t> angles;
  for (const EnemyBullet* s : shells) angles.push_back(s->moveAngle);
  std::sort(angles.begin(), angles.end());
  EXPECT_EQ(angles, (std::vector<int16_t>{640, 672, 704, 736}));
  for (const EnemyBullet* s : shells) EXPECT_DOUBLE_EQ(s->speed, 8.8);  // raw speed
}

TEST_F(Area1Test, HeavyWalkersCrushTheBreakableWallsTheyWalkInto) {
  struct Case {
    const char* name;
    int32_t type;
  };
  for (const Case& c : {Case{"heavy walker", 2}, Case{"heavy gunner", 4}}) {
    SCOPED_TRACE(c.name);
    Enemy& walker = Spawn(c.type, 12, 0, area1_test::kSpawnRow, 192);  // foreground band
    Step(walker, 2);  // set up and out of its spawn push
    Enemy& wall = enemy_test::EnemyWorldTest::PlaceEnemy(500, walker.x, walker.y, 20, 100);
    wall.solidKind = kSolidKindCrushable;
    Step(walker);
    EXPECT_EQ(wall.state, ENEMY_DESTROYED);
    wall.state = ENEMY_FREE;
    walker.state = ENEMY_FREE;
    Step(walker);
  }
}

TEST_F(Area1Test, TheHeavyWalkersSecondSetShowsPicturesSixFurtherOn) {
  Enemy& walker = Spawn(2, 14, 1);
  Step(walker, 3);
  EXPECT_EQ(HeavyWalkerPictureSet(walker), 6);
  EXPECT_EQ(walker.frame, walker.facing6 + 6);
  EXPECT_EQ(TwinGunMode(*Front(walker, 3)), 1);  // the twin gun in its sweeping mode
}

// ---- crawler bomb -----------------------------------------------------------------------

TEST_F(Area1Test, ACrawlerWithinEightyPixelsChargesOnEvenWhenTheMechJumpsOverIt) {
  PutPlayer(320);
  Enemy& crawler = Spawn(5, 14);  // x 464
  Step(crawler, 2);
  EXPECT_EQ(crawler.awareness, kAwarenessAlerted);
  EXPECT_EQ(crawler.moveDir, -1);
  // Far away it follows the mech.
  Step(crawler, 20);
  EXPECT_EQ(crawler.moveDir, -1);
  // Within 80 px it charges on, and keeps going when the mech is behind it.
  PutPlayer(crawler.x - 60);
  Step(crawler);
  PutPlayer(crawler.x + 40, kFloorY - 120);  // over and behind it
  const double x = crawler.x;
  Step(crawler, 5);
  EXPECT_EQ(crawler.moveDir, -1);
  EXPECT_LT(crawler.x, x - 5);
}

TEST_F(Area1Test, ACrawlerThatTouchesTheMechBlowsUpInABlastWithoutScoring) {
  Enemy& crawler = Spawn(5, 14);
  Step(crawler, 2);
  PutPlayer(crawler.x, crawler.y - 16);
  // The touch comes before its update in the band pass: it blows up at once,
  // its touch itself doing no harm; the blast does.
  Step(crawler);
  EXPECT_EQ(crawler.state, ENEMY_FREE);
  EXPECT_EQ(HostileShots(BLAST), 1);
  EXPECT_EQ(Score, 0);
}

TEST_F(Area1Test, ACrawlerShotDownScoresAndStillBlowsUp) {
  PutPlayer(100);
  Enemy& crawler = Spawn(5, 14);
  Step(crawler, 2);
  PlaceShot(0, crawler.x, crawler.y, 40);
  Step(crawler);
  EXPECT_EQ(crawler.state, ENEMY_DESTROYED);
  EXPECT_EQ(Score, 500);
  Step(crawler);
  EXPECT_EQ(HostileShots(BLAST), 1);
}

TEST_F(Area1Test, CrawlersStandStillWhileTheMechIsDead) {
  Enemy& crawler = Spawn(5, 14);
  Step(crawler, 10);
  PlayerDeathCounter = 1;
  PlayerDeathX = PlayerX;
  PlayerDeathY = PlayerY;
  Step(crawler, 10);
  const double x = crawler.x;
  Step(crawler, 10);
  EXPECT_DOUBLE_EQ(crawler.x, x);
}

// ---- deaths and wrecks ----------------------------------------------------------------------

struct WreckCase {
  const char* name;
  int32_t type;
  int deathDebris;    // debris bullets of the death explosion
  bool falls;         // a wreck that falls (state 4) and is freed on landing
  int landingDebris;  // debris bullets of the landing explosion
};

TEST_F(Area1Test, EachWalkerDiesIntoItsOwnExplosionAndWreck) {
  const std::vector<WreckCase> cases = {
      {"melee trooper", 0, 2, false, 0},
      {"gun trooper", 1, 2, false, 0},
      {"heavy trooper", 8, 2, false, 0},
      {"heavy walker", 2, 4, true, 4},
      {"walker", 3, 2, true, 2},
      {"heavy gunner", 4, 3, true, 4},
  };
  for (const WreckCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBullets();
    Score = 0;
    PutPlayer(100);
    Enemy& e = Spawn(c.type, 12);
    Step(e, 2);
    const int32_t worth = e.scoreValue;
    DamageEnemy(e, e.hp);
    EXPECT_EQ(Score, worth);
    Step(e);
    EXPECT_EQ(DebrisBullets(), c.deathDebris);
    if (!c.falls) {
      EXPECT_EQ(e.state, ENEMY_FREE);
      Step(e);
      continue;
    }
    EXPECT_EQ(e.state, ENEMY_WRECK_FALLING);
    EXPECT_EQ(e.boxDown, 0);
    // The wreck drops onto the floor and goes up in a last explosion.
    int frames = 0;
    while (e.state == ENEMY_WRECK_FALLING && frames < 200) {
      ClearBullets();
      Step(e);
      ++frames;
    }
    EXPECT_EQ(e.state, ENEMY_FREE);
    EXPECT_EQ(DebrisBullets(), c.landingDebris);
    EXPECT_NEAR(e.y, kFloorY, 1.0);
    Step(e);
  }
}

TEST_F(Area1Test, TheFallingWalkerWreckSmokesEveryEightFrames) {
  Enemy& walker = Spawn(3, 12, 0, 4);  // high above the floor
  Step(walker);
  walker.y = 100;
  walker.state = ENEMY_DESTROYED;
  Step(walker);
  ASSERT_EQ(walker.state, ENEMY_WRECK_FALLING);
  for (Effect& effect : EffectTable) effect = Effect{};
  // Its frame counter restarted at the death: frames 1-7 pass quietly ...
  for (int frame = 1; frame <= 7; ++frame) {
    Step(walker);
    EXPECT_EQ(LiveEffects(), 0) << frame;
  }
  // ... the eighth puffs.
  Step(walker);
  EXPECT_EQ(walker.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(LiveEffects(), 1);
}

TEST_F(Area1Test, TurretWrecksStayForTheRestOfTheStageWithoutTheirGun) {
  struct Case {
    const char* name;
    int32_t type;
  };
  for (const Case& c : {Case{"turret", 6}, Case{"twin turret", 16}}) {
    SCOPED_TRACE(c.name);
    Enemy& turret = Spawn(c.type, 12);
    Step(turret, 2);
    const int16_t gunIndex = turret.partListA[0];
    turret.state = ENEMY_DESTROYED;
    Step(turret);
    EXPECT_EQ(turret.state, ENEMY_WRECK);
    EXPECT_EQ(turret.frame, 4);
    EXPECT_EQ(turret.partCountA, 0);
    EXPECT_EQ(EnemyPartPool[gunIndex].state, PART_FREE);  // the part goes back to the pool
    Step(turret, 100);
    EXPECT_EQ(turret.state, ENEMY_WRECK);
    turret.state = ENEMY_FREE;
    Step(turret);
  }
}

// ---- turrets ---------------------------------------------------------------------------------

TEST_F(Area1Test, ATurretTurnsToAMechBehindItExceptOnStageSix) {
  struct Case {
    int16_t stage;
    int16_t facing;
  };
  for (const Case& c : {Case{1, 3}, Case{6, 0}}) {
    SCOPED_TRACE(c.stage);
    StageNumber = c.stage;
    PutPlayer(100);
    Enemy& turret = Spawn(6, 12);  // x 400, facing the mech on its left
    Step(turret, 2);
    ASSERT_EQ(turret.facing, 0);
    PutPlayer(600);
    Step(turret, 100);
    EXPECT_EQ(turret.facing, c.facing);
    turret.state = ENEMY_FREE;
    Step(turret);
  }
}

// ---- fliers -----------------------------------------------------------------------------------

TEST_F(Area1Test, ADroneSettlesOverTheMechAndDashesAsideTheMomentItIsAimedAt) {
  PutPlayer(320);
  Enemy& drone = Spawn(7, 6, 0, 2);  // x 208, y 80, on screen
  Step(drone);
  const double side = drone.point0X;
  EXPECT_DOUBLE_EQ(std::fabs(side), 60);
  int frames = 0;
  while (drone.subState != 1 && frames < 600) {
    Step(drone);
    ++frames;
  }
  ASSERT_EQ(drone.subState, 1);
  Step(drone, 10);
  EXPECT_EQ(drone.subState, 1);
  // The mech aims at it: it dashes at once ...
  PlayerAimAngle = GetAngleTo(GetPlayerHitCircleX(0), GetPlayerHitCircleY(0), drone.x, drone.y);
  Step(drone);
  EXPECT_EQ(drone.subState, 2);
  PlayerAimAngle = 0;
  // ... for 32 frames, then comes back on the other side of the mech.
  Step(drone, 32);
  EXPECT_EQ(drone.subState, 2);
  Step(drone);
  EXPECT_EQ(drone.subState, 0);
  EXPECT_DOUBLE_EQ(drone.point0X, -side);
}

TEST_F(Area1Test, TheDronesCruiseSpeedIsTheFirstSeededDraw) {
  Enemy& drone = Spawn(7, 6, 0, 2);
  Step(drone);
  const std::vector<int32_t> draws = area1_test::SeededDraws(1);
  EXPECT_DOUBLE_EQ(drone.point0Y, 5 + draws[0] % 3);
}

struct DropCase {
  int16_t difficulty;
  int framesPast;  // frames after it last hovered over the mech until the drop
};

// Over the mech (within 4 px) the count starts again every frame; 5 px past
// it counts on, and the bomb falls the given number of frames later.
TEST_F(Area1Test, TheMissileCarrierDropsItsBombADelayByDifficultyAfterItLastPassedOverTheMech) {
  for (const DropCase& c : {DropCase{0, 128}, DropCase{1, 64}, DropCase{2, 0}, DropCase{3, 0}}) {
    SCOPED_TRACE(c.difficulty);
    CurrentDifficulty = c.difficulty;
    ResetAllEnemyMissiles();
    PutPlayer(320);
    Enemy& carrier = Spawn(11, 9, 0, 2);  // x 304, y 80
    Step(carrier);
    carrier.subState = 1;
    // Held in place: no speed and no target speed at the start of each frame.
    auto hoverAt = [&carrier](double dx) {
      carrier.x = GetPlayerHitCircleX(0) + dx;
      carrier.speed = 0;
      carrier.point0Y = 0;
      Step(carrier);
    };
    const int framesOver = c.framesPast == 0 ? 1 : 100;
    for (int i = 0; i < framesOver; ++i) hoverAt(i % 2 == 0 ? 4.0 : -4.0);
    if (c.framesPast > 0) {
      EXPECT_EQ(LiveMissiles(1), 0);
      EXPECT_EQ(CarrierDropCount(carrier), 2);  // restarted on the last frame over the mech
      for (int i = 1; i < c.framesPast; ++i) hoverAt(5.0);
      EXPECT_EQ(LiveMissiles(1), 0);
      hoverAt(5.0);
    }
    ASSERT_EQ(LiveMissiles(1), 1);
    EXPECT_EQ(CarrierBombDropped(carrier), 4);
    EXPECT_EQ(carrier.subState, 2);
    EXPECT_GE(carrier.frame, 4);  // the empty carrier
    Step(carrier, 50);
    EXPECT_EQ(LiveMissiles(1), 1);  // one bomb only
    carrier.state = ENEMY_FREE;
    Step(carrier);
  }
}

TEST_F(Area1Test, AMissileCarrierThatNeverPassesWithin4PxOfTheMechKeepsItsBomb) {
  CurrentDifficulty = 3;
  Enemy& carrier = Spawn(11, 9, 0, 2);
  Step(carrier);
  carrier.subState = 1;
  for (int i = 0; i < 20; ++i) {
    carrier.x = GetPlayerHitCircleX(0) + (i % 2 == 0 ? 5.0 : -5.0);
    carrier.speed = 0;
    carrier.point0Y = 0;
    Step(carrier);
  }
  EXPECT_EQ(CarrierDropCount(carrier), 0);
  EXPECT_EQ(LiveMissiles(1), 0);
}

TEST_F(Area1Test, AMissileCarrierShotBeforeItsDropReleasesTheBombWhereItDies) {
  Enemy& carrier = Spawn(11, 4, 0, 2);
  Step(carrier, 3);
  const double x = carrier.x;
  carrier.state = ENEMY_DESTROYED;
  Step(carrier);
  EXPECT_EQ(carrier.state, ENEMY_FREE);
  const EnemyMissile* bomb = FirstMissile();
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(bomb->type, 1);
  EXPECT_DOUBLE_EQ(bomb->x, x);
}

TEST_F(Area1Test, ABomberHoversLightsUpTurnsOnTheMechAndDives) {
  PutPlayer(320);
  Enemy& bomber = Spawn(10, 12, 0, 1);  // x 400, y 48
  Step(bomber);
  EnemyPart* glow = Front(bomber, 0);
  EnemyPart* exhaust = Back(bomber, 0);
  int frames = 0;
  while (bomber.subState == 0 && frames < 800) {
    Step(bomber);
    ++frames;
    if (bomber.subState == 0) {
      EXPECT_EQ(glow->blendValue, 0) << frames;
    }
  }
  ASSERT_EQ(bomber.subState, 1);
  EXPECT_EQ(bomber.contactDamage, 1);
  EXPECT_GT(glow->blendValue, 0);
  while (bomber.subState == 1 && frames < 1200) {
    Step(bomber);
    ++frames;
  }
  ASSERT_EQ(bomber.subState, 2);
  EXPECT_EQ(ExhaustLit(*exhaust), 1);
  EXPECT_EQ(bomber.bodyAngle, BomberDiveAngle(bomber));
  // Its speed climbs toward 8 by 1.6, 0.8, 0.4 ...
  Step(bomber, 3);
  EXPECT_NEAR(bomber.speed, 2.8, 1e-9);
}

TEST_F(Area1Test, ADivingBomberThatHitsTheFloorExplodes) {
  PutPlayer(320);
  Enemy& bomber = Spawn(10, 10, 0, 8);  // x 336, y 272: just over the floor
  Step(bomber);
  bomber.subState = 2;
  bomber.contactDamage = 1;
  BomberDiveAngle(bomber) = 256;
  bomber.bodyAngle = 256;
  bomber.spawnAngle = 256;
  bomber.speed = 8;
  bomber.point0Y = 0.1;
  PutPlayer(900);
  for (int i = 0; i < 20 && bomber.state == ENEMY_ACTIVE; ++i) Step(bomber);
  EXPECT_EQ(bomber.state, ENEMY_DESTROYED);
  Step(bomber);
  EXPECT_EQ(bomber.state, ENEMY_FREE);
  EXPECT_EQ(HostileShots(BLAST), 1);
}

TEST_F(Area1Test, AHoveringBomberThatBouncesStopsDeadAndTurnsItsHeading) {
  SetTile(12, 2, 1);  // a flat ceiling just above the bomber
  SetTile(13, 2, 1);
  Enemy& bomber = Spawn(10, 12, 0, 3);
  Step(bomber);
  bomber.x = 416;
  bomber.y = 114;  // its box 2 px under the ceiling
  bomber.subState = 0;
  FlierSeenOnScreen(bomber) = 1;
  BomberHovering(bomber) = 1;
  bomber.lowGravity = 0;
  bomber.spawnAngle = 768;
  bomber.speed = 0.8;
  PutPlayer(900);  // far: no dive
  bool bounced = false;
  for (int i = 0; i < 40 && !bounced; ++i) {
    Step(bomber);
    bounced = bomber.spawnAngle != 768;
  }
  ASSERT_TRUE(bounced);
  EXPECT_EQ(bomber.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(bomber.speed, 0.0);
  EXPECT_DOUBLE_EQ(bomber.spawnAngle, 256);  // reflected off the ceiling
}

// ---- heavy trooper ---------------------------------------------------------------------------

TEST_F(Area1Test, TheHeavyTrooperKeepsToWhereItsMortarReachesTheMech) {
  PutPlayer(160);
  Enemy& trooper = Spawn(8, 18);  // x 592
  Step(trooper, 3);  // set up, alerted, then walking at alert level 0
  ASSERT_EQ(trooper.awareness, kAwarenessAlerted);
  const double range = ComputeBallisticRange(7.6, 640, PlayerY - trooper.y);
  // Beside the mech on its own side, kept 4 px (twice its half width) inside the view.
  const double target = 160 + std::min(range, 640.0 - 160 - 4);
  EXPECT_DOUBLE_EQ(trooper.lastSeenX, target);  // it remembers where it means to stand
  Step(trooper, 120);
  EXPECT_NEAR(trooper.x, target, 4 + 3.4);
  EXPECT_EQ(trooper.moveDir, 0);
}

TEST_F(Area1Test, EveryAreaThatFieldsTheHeavyTrooperRunsTheSameHandler) {
  for (int16_t area = 0; area <= 2; ++area) {
    EXPECT_EQ(StandardEnemyBehaviours[area][8], UpdateArea1Type08HeavyTrooper) << area;
  }
  EXPECT_EQ(StandardEnemyBehaviours[3][8], nullptr);
}

}  // namespace

// ---- a long fight --------------------------------------------------------------------------

using enemy_test::PartsInUse;

// Every AREA-1 type at once, the mech walking through them and firing, for
// a minute of play: the behaviours, their parts, bullets and missiles run
// together without faults, every part goes back to the pool with its enemy,
// and the must-kill count never goes below zero.
TEST_F(Area1Test, AMinuteOfEveryAreaOneTypeFightingTheMechLeavesNoPartBehind) {
  const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 16, 0, 1, 3, 5, 7, 10, 11};
  int col = 6;
  for (int32_t type : types) {
    const bool flier = type == 7 || type == 10 || type == 11;
    Enemy* e = SpawnEnemy(kBand1 + type, col * 32 + 16, (flier ? 3 : area1_test::kSpawnRow) * 32 + 16,
                          0, col, flier ? 3 : area1_test::kSpawnRow, 0, 0, 1, 0, 0, 0, 0, 0);
    ASSERT_NE(e, nullptr);
    col += 3;
  }
  const int16_t mustKill = MustKillCount;
  EXPECT_EQ(mustKill, static_cast<int16_t>(std::size(types)));
  int16_t shotSlot = 0;
  for (int frame = 0; frame < 3600; ++frame) {
    // The mech walks right and back, the camera with it, and keeps firing.
    const double x = 200 + (frame % 1200 < 600 ? frame % 600 : 600 - frame % 600) * 2.5;
    PutPlayer(x);
    CameraX = -(x - 320);
    PlayerHp = 200;
    PlayerAimAngle = static_cast<int16_t>(frame % 240 < 120 ? 0 : 512);
    if (frame % 6 == 0) {
      PlaceShot(shotSlot, x, PlayerY - 16, 8);
      Shots.drawAngle[shotSlot] = PlayerAimAngle;
      shotSlot = static_cast<int16_t>((shotSlot + 1) % 40);
    }
    for (int16_t s = 0; s < 40; ++s) {
      if (Shots.state[s] != 0) Shots.x[s] += PlayerAimAngle == 0 ? 12 : -12;
      if (Shots.state[s] != 0 && (Shots.x[s] < x - 400 || Shots.x[s] > x + 400)) ResetShot(s);
    }
    UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
    UpdateEnemyMissileRange(0, 32);
    UpdateEnemyMissileRange(32, 64);
    UpdateEnemyBulletRange(0, 128);
    UpdateEnemyBulletRange(128, 256);
    ASSERT_GE(MustKillCount, 0) << frame;
    ASSERT_LE(BandEnd[1], 288) << frame;
  }
  // Whatever is left is cleared out: every part goes back with its enemy.
  for (int slot = 188; slot < BandEnd[1]; ++slot) {
    if (EnemyPool[slot].state != ENEMY_FREE) EnemyPool[slot].state = ENEMY_FREE;
  }
  UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
  EXPECT_EQ(PartsInUse(), 0);
  EXPECT_GE(MustKillCount, 0);
}

namespace {

// ---- the figures that decide what they do ---------------------------------------------
// Each tried with the mech or the state just inside and just outside it.

// The mech's first hit circle `dx` px from x (negative: to the left).
void PutMechCircleAt(double x, double dx) {
  const double offset = GetPlayerHitCircleX(0) - PlayerX;
  PlayerX = PlayerLagX8 = PlayerLagX32 = x + dx - offset;
}

// The heavy gunner fires its mortar only at a mech whose first circle is
// less than 400 px from it, horizontally.
TEST_F(Area1Test, TheHeavyGunnerFiresOnlyAtAMechNearerThan400Px) {
  struct Case {
    double distance;
    bool fires;
  };
  for (const Case& c : {Case{399, true}, Case{400, false}, Case{401, false}}) {
    SCOPED_TRACE(c.distance);
    SetUp();
    // A block on the floor at its left stops it walking up to the mech; the
    // line from its eye to the mech passes above the block.
    SetTile(15, area1_test::kSpawnRow, 1);
    Enemy& gunner = Spawn(4, 16);  // x 528
    const EnemyPart* mortar = nullptr;
    bool fired = false;
    for (int frame = 0; frame < 300 && !fired; ++frame) {
      PutMechCircleAt(gunner.x, -c.distance);
      Step(gunner);
      mortar = Front(gunner, 9);
      ASSERT_NE(mortar, nullptr);
      fired = mortar->trigger > 0;
    }
    EXPECT_EQ(gunner.awareness, kAwarenessAlerted);
    EXPECT_EQ(gunner.x, gunner.prevX);  // standing at the block
    EXPECT_EQ(fired, c.fires);
    gunner.state = ENEMY_FREE;
    Step(gunner);
  }
}

// Charging left, a crawler bomb keeps its way while the mech is less than
// 80 px behind it, and turns for it from 80 px on.
TEST_F(Area1Test, ACrawlerChargesOnPastAMechLessThan80PxBehindIt) {
  struct Case {
    double behind;
    int16_t wantDir;
  };
  for (const Case& c : {Case{70, -1}, Case{79, -1}, Case{80, 1}, Case{90, 1}}) {
    SCOPED_TRACE(c.behind);
    SetUp();
    PutPlayer(320);
    Enemy& crawler = Spawn(5, 14);  // x 464, on its way to the mech on its left
    Step(crawler, 20);
    ASSERT_EQ(crawler.moveDir, -1);
    PutPlayer(crawler.x + c.behind);
    Step(crawler);
    EXPECT_EQ(crawler.moveDir, c.wantDir);
    crawler.state = ENEMY_FREE;
    Step(crawler);
  }
}

// Braked in its first dive phase, the bomber turns its body on the mech by
// at most 24 per frame and dives once it points there.
TEST_F(Area1Test, TheBomberTurnsOnTheMechBy24AFrameBeforeItDives) {
  struct Case {
    int16_t turn;
    int16_t wantBody;
    int16_t wantPhase;
  };
  for (const Case& c : {Case{24, 768 - 24, 2}, Case{25, 768 - 24, 1}, Case{-25, 768 + 24, 1}}) {
    SCOPED_TRACE(c.turn);
    SetUp();
    Enemy& bomber = Spawn(10, 12, 0, 1);  // x 400, y 48
    Step(bomber);
    bomber.subState = 1;
    bomber.speed = 0;
    bomber.bodyAngle = 768;
    BomberDiveAngle(bomber) = static_cast<int16_t>(768 - c.turn);
    Step(bomber);
    EXPECT_EQ(bomber.bodyAngle, c.wantBody);
    EXPECT_EQ(bomber.subState, c.wantPhase);
    bomber.state = ENEMY_FREE;
    Step(bomber);
  }
}

}  // namespace
