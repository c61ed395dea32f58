// The standard enemies of AREA 2 on a small map with the mech standing still:
// every type's body and parts, the shots on its hit circles and its death,
// the walkers' pursuit and guns, the leapers, the turrets' spread bursts, the
// drone and the gunship, the heavy walker's missile salvo, and the alarm
// system of sensors, pods and sensor cars.
#include "enemies/standard/area2_enemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/area2_fixture.h"
#include "enemies/standard/area2_parts.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/gates_and_placers.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_hits.h"

namespace area2_test {
namespace {

// ---- routing -------------------------------------------------------------------------

TEST_F(Area2Test, EveryStandardTypeOfArea2RunsItsOwnBehaviour) {
  // The enemy types of AREA 2 and the ones it borrows; 0, 4, 11, 20 and 21
  // have none.
  const EnemyBehaviour enemies[24] = {
      nullptr,
      UpdateArea2Type01Trooper,
      UpdateArea2Type02HeavyWalker,
      UpdateArea2Type03Walker,
      nullptr,
      UpdateArea2Type05CrawlerBomb,
      UpdateArea2Type06Turret,
      UpdateArea2Type07Drone,
      UpdateArea1Type08HeavyTrooper,
      UpdateArea2Type09Trooper,
      UpdateArea2Type10Gunship,
      nullptr,
      UpdateType12Gate,
      UpdateType13BreakableWall,
      UpdateArea2Type14HeavyWalker,
      UpdateType15Mine,
      UpdateArea2Type16Turret,
      UpdateArea2Type17Sensor,
      UpdateArea2Type18Pod,
      UpdateArea2Type19SensorCar,
      nullptr,
      nullptr,
      UpdateType22TrappedMessage,
      UpdateType23ItemPlacer,
  };
  // The part types; 6, 7, 8, 9 and 15 have none.
  const EnemyPartBehaviour parts[24] = {
      UpdateArea1Type00LegPart,
      UpdateArea2Type01MultiGunPart,
      UpdateArea2Type02LegSegmentPart,
      UpdateArea2Type03BeamCannonPart,
      UpdateArea2Type04LimbPart,
      UpdateArea2Type05GunPart,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      UpdateArea2Type10GunPart,
      UpdateArea2Type11GunPart,
      UpdateArea2Type12FootPart,
      UpdateArea2Type13GunPart,
      UpdateArea2Type14FootPart,
      nullptr,
      UpdateArea2Type16ArmouredLegPart,
      UpdateArea2Type17SweepLaserPart,
      UpdateArea1Type18LegPart,
      UpdateArea2Type19EmitterPart,
      UpdateArea2Type20SpreadGunPart,
      UpdateArea1Type21GlowPart,
      UpdateType22JetPart,
      UpdateType23ThrusterPart,
  };
  for (int32_t type = 0; type < 24; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(FindEnemyBehaviour(type), enemies[type]);
    EXPECT_EQ(FindEnemyPartBehaviour(type), parts[type]);
  }
}

// ---- set-up -----------------------------------------------------------------------

struct CircleRow {
  int16_t r, dx, dy;
};

struct SetUpCase {
  int32_t type;
  int32_t hp;
  bool scored;
  std::vector<CircleRow> circles;
  int16_t boxHalf, boxUp, boxDown, probe;
  double viewMargin;
  double despawnMargin;  // negative: not set by the type
  double y;              // where the body stands after the set-up
  std::vector<int32_t> listA, listB;
};

TEST_F(Area2Test, EveryTypeSetsUpItsBodyAndPartsAsListed) {
  // Walkers stand on their cell: y = 336 + 16 - boxDown; the hanging turret
  // at 336 + 16; fliers and sensors stay at the cell centre.
  const SetUpCase cases[] = {
      {1,
       64,
       true,
       {{16, -4, -8}, {11, 0, 21}, {10, 21, -12}},
       2,
       16,
       32,
       2,
       32,
       64,
       320,
       {0, 22},
       {0, 1}},
      {2,
       3600,
       true,
       {{36, 30, -37}, {22, -20, -31}, {22, 9, 1}},
       8,
       16,
       32,
       8,
       96,
       192,
       320,
       {2, 2, 2, 3, 22},
       {2, 2, 2, 3}},
      // The walker's legs set its probe from the reach of its feet.
      {3,
       560,
       true,
       {{11, -16, -13}, {24, 0, -4}, {12, 0, 23}, {10, 0, 33}},
       8,
       16,
       40,
       -1,
       32,
       64,
       312,
       {4, 4, 4, 4, 4, 4},
       {4, 4, 4, 4, 4, 4, 5, 5}},
      {5, 32, true, {{15, 0, 0}, {4, 0, 10}}, 2, 8, 16, 2, 16, 32, 336, {12}, {12}},
      {6, 128, true, {{18, 0, 0}, {8, 0, 25}}, 8, 16, 32, 8, 32, 64, 320, {}, {10}},
      {7, 48, true, {{14, -8, -7}, {10, 13, -5}}, 16, 16, 16, 16, 24, 48, 336, {11}, {}},
      {9,
       224,
       true,
       {{16, -4, -8}, {11, 0, 21}, {10, 21, -12}},
       2,
       16,
       32,
       2,
       32,
       64,
       320,
       {14, 14},
       {14}},
      {10,
       128,
       true,
       {{15, -14, -1}, {13, 0, -1}, {12, 18, -1}},
       16,
       16,
       16,
       16,
       32,
       64,
       336,
       {11, 11},
       {}},
      {14,
       2100,
       true,
       {{13, 18, -48}, {27, -5, -28}, {22, 0, 16}, {22, 0, 45}},
       2,
       16,
       63,
       32,
       64,
       128,
       289,
       {16, 16, 1, 22},
       {16, 1}},
      {16, 320, true, {{18, 0, 0}, {8, 0, -25}}, 8, 16, 32, 8, 32, -1, 352, {}, {20}},
      {19, 4, false, {{10, 0, 0}, {8, -8, 8}, {8, 8, 8}}, 8, 16, 16, 8, 32, 64, 336, {19}, {}},
  };
  for (const SetUpCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& e = Spawn(c.type, 17);
    Step(e);
    ASSERT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.scoreValue, c.scored ? KillScore(c.hp) : 0);
    for (size_t i = 0; i < c.circles.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(e.hitRadius[i], c.circles[i].r);
      EXPECT_EQ(e.hitOffsetX[i], c.circles[i].dx);
      EXPECT_EQ(e.hitOffsetY[i], c.circles[i].dy);
    }
    EXPECT_LT(e.hitRadius[c.circles.size()], 1);  // the list ends
    EXPECT_EQ(e.boxHalfWidth, c.boxHalf);
    EXPECT_EQ(e.boxUp, c.boxUp);
    EXPECT_EQ(e.boxDown, c.boxDown);
    if (c.probe >= 0) {
      EXPECT_EQ(e.probeDistance, c.probe);
    }
    EXPECT_EQ(e.viewMargin, c.viewMargin);
    if (c.despawnMargin >= 0) {
      EXPECT_EQ(e.despawnMargin, c.despawnMargin);
    }
    if (c.type != 7 && c.type != 10) {
      EXPECT_EQ(e.y, c.y);  // fliers move at once
    }
    ASSERT_EQ(e.partCountA, static_cast<int16_t>(c.listA.size()));
    ASSERT_EQ(e.partCountB, static_cast<int16_t>(c.listB.size()));
    for (size_t i = 0; i < c.listA.size(); ++i) EXPECT_EQ(Back(e, i)->type, c.listA[i]) << i;
    for (size_t i = 0; i < c.listB.size(); ++i) EXPECT_EQ(Front(e, i)->type, c.listB[i]) << i;
  }
}

TEST_F(Area2Test, LegChainsHangEachSegmentOnTheOneAboveIt) {
  Enemy& walker = Spawn(3, 17);
  Step(walker);
  // Thigh, knee, foot of each leg: 0 -> 1 -> 2 and 3 -> 4 -> 5, in both lists.
  for (int list = 0; list < 2; ++list) {
    auto part = [&](int slot) { return list == 0 ? Back(walker, slot) : Front(walker, slot); };
    EXPECT_EQ(part(0)->parent, nullptr);
    EXPECT_EQ(part(1)->parent, part(0));
    EXPECT_EQ(part(2)->parent, part(1));
    EXPECT_EQ(part(3)->parent, nullptr);
    EXPECT_EQ(part(4)->parent, part(3));
    EXPECT_EQ(part(5)->parent, part(4));
  }
  EXPECT_EQ(Front(walker, 7)->parent, Front(walker, 6));  // the barrel on its mount

  Enemy& heavy = Spawn(2, 12);
  Step(heavy);
  EXPECT_EQ(Back(heavy, 1)->parent, Back(heavy, 0));
  EXPECT_EQ(Back(heavy, 2)->parent, Back(heavy, 1));
  EXPECT_EQ(Front(heavy, 2)->parent, Front(heavy, 1));
  EXPECT_EQ(Front(heavy, 3)->parent, nullptr);  // the hatch sits on the body
}

TEST_F(Area2Test, AFullPartPoolFreesTheEnemyBeforeItsBodyIsUsed) {
  // Leave two free parts: the trooper needs four.
  for (int i = 2; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_ACTIVE;
  Enemy& e = Spawn(1, 17);
  Step(e);
  EXPECT_EQ(e.state, ENEMY_FREE);
  for (int i = 2; i < kEnemyPartPoolSize; ++i) EnemyPartPool[i].state = PART_FREE;
}

// ---- shots on the hit circles ------------------------------------------------------

TEST_F(Area2Test, ShotsOnEveryHitCircleHurtTheBody) {
  for (int32_t type : {1, 2, 3, 5, 6, 7, 9, 10, 14, 16, 17, 19}) {
    SCOPED_TRACE(type);
    SetUp();
    PutPlayer(100);
    Enemy& e = Spawn(type, 17);
    Step(e);
    ASSERT_EQ(e.state, ENEMY_ACTIVE);
    e.dormant = 1;  // hold it still while it is shot
    for (int i = 0; i < kEnemyHitCircles && e.hitRadius[i] >= 1; ++i) {
      SCOPED_TRACE(i);
      const int32_t before = e.hp;
      ShootAt(CircleX(e, i), CircleY(e, i), 1);
      Step(e);
      EXPECT_EQ(e.hp, before - 1);
      EXPECT_NE(Shots.state[0], SHOT_ACTIVE);
      ResetShot(0);
    }
    // A shot well clear of the body passes.
    const int32_t before = e.hp;
    ShootAt(e.x, e.y - 250, 1);
    Step(e);
    EXPECT_EQ(e.hp, before);
    ResetShot(0);
  }
}

// ---- deaths --------------------------------------------------------------------------

enum class Blast { kSmall, kMedium };

struct DeathCase {
  int32_t type;
  Blast blast;
  int16_t wreckState;  // the state of the death frame: 0 freed, 4 falling, 5 lying
  bool landsAgain;     // a falling wreck that lands with a second explosion
  Blast landing;
};

TEST_F(Area2Test, EachTypeDiesIntoItsWreckOrExplosionAndScores) {
  const DeathCase cases[] = {
      {1, Blast::kSmall, ENEMY_FREE, false, Blast::kSmall},
      {9, Blast::kSmall, ENEMY_FREE, false, Blast::kSmall},
      {5, Blast::kSmall, ENEMY_FREE, false, Blast::kSmall},
      {7, Blast::kSmall, ENEMY_FREE, false, Blast::kSmall},
      {10, Blast::kSmall, ENEMY_FREE, false, Blast::kSmall},
      {6, Blast::kSmall, ENEMY_WRECK, false, Blast::kSmall},
      {16, Blast::kSmall, ENEMY_WRECK, false, Blast::kSmall},
      {2, Blast::kMedium, ENEMY_WRECK_FALLING, true, Blast::kMedium},
      {3, Blast::kSmall, ENEMY_WRECK_FALLING, true, Blast::kSmall},
      {14, Blast::kSmall, ENEMY_WRECK_FALLING, true, Blast::kSmall},
  };
  const Footprint small = ReferenceFootprint([] { SpawnSmallExplosion(400, 300, true); });
  const Footprint medium = ReferenceFootprint([] { SpawnMediumExplosion(400, 300, true); });
  ASSERT_NE(small, medium);
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    PutPlayer(100);
    Enemy& e = Spawn(c.type, 17);
    Step(e);
    e.dormant = 1;
    const int32_t hp = e.hp;
    Score = 0;
    ShootAt(CircleX(e, 0), CircleY(e, 0), hp);
    Step(e);
    ASSERT_EQ(e.state, ENEMY_DESTROYED);
    EXPECT_EQ(Score, KillScore(hp));
    ClearEffects();
    ResetAllEnemyBullets();
    ResetAllShots();
    Step(e);
    EXPECT_EQ(e.state, c.wreckState);
    EXPECT_EQ(MeasureFootprint(), c.blast == Blast::kSmall ? small : medium);
    if (c.type == 5) {
      EXPECT_EQ(HostileShots(3), 1);  // the crawler's blast hurts the mech
    }
    if (c.wreckState == ENEMY_WRECK) {
      EXPECT_EQ(e.partCountA + e.partCountB, 0);  // the gun is dropped
      EXPECT_EQ(e.frame, 4);
      Step(e, 30);
      EXPECT_EQ(e.state, ENEMY_WRECK);  // it lies there for good
    }
    if (c.landsAgain) {
      // The wreck falls to the floor and explodes once more there.
      int frames = 0;
      Footprint landing{};
      while (e.state == ENEMY_WRECK_FALLING && frames < 200) {
        ClearEffects();
        ResetAllEnemyBullets();
        const bool airborne = e.airborne != 0;
        Step(e);
        ++frames;
        if (airborne && e.state == ENEMY_FREE) landing = MeasureFootprint();
      }
      EXPECT_EQ(e.state, ENEMY_FREE);
      EXPECT_LT(frames, 200);
      EXPECT_EQ(landing.debris, (c.landing == Blast::kSmall ? small : medium).debris);
    }
  }
}

TEST_F(Area2Test, AWalkerWreckOnTheScrollingFloorRidesIt) {
  Enemy& e = Spawn(3, 17);
  Step(e);
  e.state = ENEMY_DESTROYED;
  Step(e);
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  HazardWallEdgeY = kFloorY;  // the floor under the wreck is the scrolling one
  AutoScrollSpeed = -2;
  const double x0 = e.x;
  Step(e);
  EXPECT_EQ(WreckOnScrollingFloor(e), 1);
  EXPECT_EQ(e.x, x0 - 2);
  HazardWallEdgeY = -1;
  Step(e);
  EXPECT_EQ(e.x, x0 - 4);  // once on, it keeps riding
}

// ---- the trooper (type 1) -----------------------------------------------------------

TEST_F(Area2Test, TheTrooperWakesWalksToItsRangeAndShootsFifteenFramesIntoItsTrigger) {
  Enemy& e = Spawn(1, 20);  // x 656, the mech at 320 to its left
  Step(e);
  EXPECT_EQ(e.facing, 0);
  EXPECT_EQ(e.awareness, kAwarenessIdle);
  Step(e);
  ASSERT_EQ(e.awareness, kAwarenessAlerted);  // it saw the mech in front of it
  EnemyPart* gun = Front(e, 1);
  ASSERT_NE(gun, nullptr);

  // The gun's timer starts with the alert; at 64 it starts its trigger and
  // the shot leaves 15 frames later, 40 px along the aim.
  int frame = 1;  // frames since the one in which it saw the mech
  int triggerFrame = -1;
  const EnemyBullet* shot = nullptr;
  double muzzleX = 0, muzzleY = 0;
  while (frame < 200 && shot == nullptr) {
    Step(e);
    ++frame;
    if (triggerFrame < 0 && gun->trigger == 1) triggerFrame = frame;
    if (CountBullets(1) > 0) {
      shot = Bullets(1)[0];
      const double side = -10;  // facing left
      muzzleX = GetRotatedX(gun->x, 40, side, gun->aimAngle);
      muzzleY = GetRotatedY(gun->y, 40, side, gun->aimAngle);
    }
  }
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(triggerFrame, 65);
  EXPECT_EQ(frame, triggerFrame + 15);
  EXPECT_NEAR(shot->x, muzzleX, 1e-9);
  EXPECT_NEAR(shot->y, muzzleY, 1e-9);
  EXPECT_EQ(shot->baseSpeed, 2.5);
  EXPECT_EQ(shot->moveAngle, WrapAngleInt(static_cast<int16_t>(gun->aimAngle)));
  // It walked left toward its range from the mech and now stands there.
  EXPECT_LT(e.x, 656);
  EXPECT_GT(e.x, 320 + 150);
}

TEST_F(Area2Test, TheTrooperDoesNotTurnWhileItsGunFires) {
  Enemy& e = Spawn(1, 17);
  Step(e, 2);
  ASSERT_EQ(e.facing, 0);
  Front(e, 1)->trigger = 5;
  PutPlayer(900);  // behind it
  Step(e, 10);
  EXPECT_EQ(e.facing, 0);
}

// ---- the walker (type 3) ------------------------------------------------------------

TEST_F(Area2Test, TheWalkerStandsForItsBarrelsTenShotsFiveFramesApart) {
  Enemy& e = Spawn(3, 18);
  Step(e, 2);
  ASSERT_EQ(e.awareness, kAwarenessAlerted);
  EnemyPart* barrel = Front(e, 7);
  ASSERT_NE(barrel, nullptr);
  int frame = 1;
  while (barrel->trigger == 0 && frame < 300) {
    Step(e);
    ++frame;
  }
  ASSERT_EQ(barrel->trigger, 1);
  EXPECT_EQ(frame, 91);  // its timer met 90 with the target in its sights
  std::vector<int> shotFrames;
  int seen = 0;
  for (int k = 1; k <= 60; ++k) {
    Step(e);
    const int n = CountBullets(0);
    if (n > seen) shotFrames.push_back(k);
    seen = n;
    if (k > 6 && barrel->trigger > 0) {
      EXPECT_EQ(e.vx, 0.0) << k;  // it stands
    }
  }
  const std::vector<int> want = {4, 9, 14, 19, 24, 29, 34, 39, 44, 49};
  EXPECT_EQ(shotFrames, want);
  EXPECT_EQ(barrel->trigger, 0);
  for (const EnemyBullet* b : Bullets(0)) EXPECT_EQ(b->baseSpeed, 1.6);
}

TEST_F(Area2Test, TheWalkersBodyBobsWithItsFrontLimb) {
  Enemy& e = Spawn(3, 17);
  Step(e, 3);
  const EnemyPart* limb = Front(e, 0);
  const int16_t p = WrapAngleInt(limb->phase);
  EXPECT_EQ(e.visualOffsetY, e.landingStun + static_cast<int>(std::fabs(4 * CosTable[p])) - 4);
}

// ---- the leapers (types 5 and 9) ------------------------------------------------------

struct LeapCase {
  int32_t type;
  double leapSpeed;  // at INSANE: + 0.3
};

TEST_F(Area2Test, ALeaperLeapsFromTheGroundAtAMechLevelWithItAndInFront) {
  const LeapCase cases[] = {{5, 5.9}, {9, 5.3}};
  for (const LeapCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& e = Spawn(c.type, 13);  // x 432, 112 px from the mech
    Step(e);
    const double y0 = e.y;
    Step(e);
    ASSERT_EQ(e.awareness, kAwarenessAlerted);
    EXPECT_EQ(e.lowGravity, 1);
    EXPECT_EQ(e.airborne, 1);
    EXPECT_EQ(e.point0X, y0);
    EXPECT_LT(e.y, y0);  // it rises at -1.6 under the low gravity
    EXPECT_NEAR(e.vy, -1.6 + double{0.08f}, 1e-9);
    // It flies at the leap speed toward the mech until it comes down.
    int frames = 0;
    while (e.lowGravity == 1 && frames < 200) {
      const double x = e.x;
      Step(e);
      ++frames;
      if (e.lowGravity == 1) {
        EXPECT_LE(e.x - x, 0.0);
      }
    }
    EXPECT_EQ(e.lowGravity, 0);
    EXPECT_LT(frames, 200);
  }
}

TEST_F(Area2Test, ALeaperStaysOnTheGroundUnlessEveryConditionHolds) {
  struct Case {
    const char* name;
    double playerY;  // the mech's y (its first circle 16 px above)
    double playerX;
    int16_t stun;   // landing stun before the frame
    bool faceAway;  // turned away from the mech for the frame
  };
  const Case cases[] = {
      {"mech 96 px above", kFloorY - 32 - 96 - 16, 320, 0, false},
      {"landing stun", kFloorY - 32, 320, 3, false},
      {"mech behind", kFloorY - 32, 320, 0, true},
      {"mech out of reach", kFloorY - 32, 432 - 210, 0, false},
  };
  for (int32_t type : {5, 9}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(type);
      SetUp();
      Enemy& e = Spawn(type, 13);
      Step(e);
      PutPlayer(c.playerX, c.playerY);
      e.awareness = kAwarenessAlerted;
      e.alertTimer = 1600;
      e.landingStun = c.stun;
      if (c.faceAway) e.facing = 3;
      Step(e);
      EXPECT_EQ(e.lowGravity, 0);
    }
  }
}

TEST_F(Area2Test, ACrawlerBombBlowsUpWhenItTouchesTheMech) {
  Enemy& e = Spawn(5, 11);  // x 368, right beside the mech
  Step(e);
  e.x = PlayerX + 8;
  int frames = 0;
  while (e.state == ENEMY_ACTIVE && frames < 5) {
    Step(e);
    ++frames;
  }
  EXPECT_NE(e.state, ENEMY_ACTIVE);
  Step(e);
  EXPECT_EQ(e.state, ENEMY_FREE);
  EXPECT_EQ(HostileShots(3), 1);
  EXPECT_EQ(Score, 0);  // blowing up is no kill
}

// ---- turrets (types 6 and 16) --------------------------------------------------------

struct TurretCase {
  int32_t type;
  int16_t row;
  int firstShot;  // frames after the alert: the gate at the interval, the shot 8 later
};

TEST_F(Area2Test, ATurretsGunFiresFiveScatteredShotsEightFramesApart) {
  // Type 6 stands on the floor, type 16 hangs from a ceiling row.
  const TurretCase cases[] = {{6, kSpawnRow, 72 + 8}, {16, 5, 80 + 8}};
  for (const TurretCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& e = Spawn(c.type, 15, 0, c.row);
    Step(e);
    EXPECT_EQ(e.facing, 0);  // the mech is left of it
    Step(e);
    ASSERT_EQ(e.awareness, kAwarenessAlerted);
    EnemyPart* gun = Front(e, 0);
    int frame = 1;
    while (CountBullets(1) == 0 && frame < 300) {
      if (frame == c.firstShot - 1) SeedGameRandom(1);  // the shot's frame draws first
      Step(e);
      ++frame;
    }
    ASSERT_EQ(CountBullets(1), 1);
    EXPECT_EQ(frame, c.firstShot);
    // The first shot: aim + rand % 65 - 32 with the first draw of the seed.
    const int32_t scatter = SeededDraws(1)[0] % 65 - 32;
    EXPECT_EQ(Bullets(1)[0]->moveAngle,
              WrapAngleInt(static_cast<int16_t>(TruncateToInt(gun->aimAngle + scatter))));
    EXPECT_EQ(Bullets(1)[0]->baseSpeed, 1.9);
    std::vector<int> more;
    for (int k = 1; k <= 40; ++k) {
      const int before = CountBullets(1);
      Step(e);
      if (CountBullets(1) > before) more.push_back(k);
    }
    EXPECT_EQ(more, (std::vector<int>{8, 16, 24, 32}));
    EXPECT_EQ(gun->trigger, 0);
  }
}

TEST_F(Area2Test, ATurretTurnsToTheMechOnlyWhileItsGunRests) {
  Enemy& e = Spawn(6, 15);
  Step(e, 2);
  Front(e, 0)->trigger = 3;
  PutPlayer(900);
  Step(e, 12);
  EXPECT_EQ(e.facing, 0);
  Front(e, 0)->trigger = 0;
  Step(e, 12);
  EXPECT_EQ(e.facing, 3);
}

// ---- the drone (type 7) and the gunship (type 10) --------------------------------------

TEST_F(Area2Test, TheDroneTakesItsSideAndCruiseSpeedFromItsSlotAndTheSeed) {
  Enemy& even = Spawn(7, 10, 0, 3);  // slot 188
  Enemy& odd = Spawn(7, 12, 0, 3);   // slot 189
  SeedGameRandom(1);
  Step(even);
  Step(odd);
  const std::vector<int32_t> draws = SeededDraws(2);
  EXPECT_EQ(even.point0X, 60);
  EXPECT_EQ(odd.point0X, -60);
  EXPECT_EQ(even.point0Y, 5 + draws[0] % 3);
  EXPECT_EQ(odd.point0Y, 5 + draws[1] % 3);
  EXPECT_EQ(Back(even, 0)->type, 11);
}

TEST_F(Area2Test, ADroneTheMechAimsAtDashesSidewaysAndComesBackOnTheOtherSide) {
  Enemy& e = Spawn(7, 12, 0, 3);
  Step(e);
  e.subState = 1;  // hovering
  e.speed = 1;
  e.spawnAngle = 600;
  // The mech aims straight at the drone.
  PlayerAimAngle = GetAngleTo(GetPlayerHitCircleX(0), GetPlayerHitCircleY(0), e.x, e.y);
  Step(e);
  EXPECT_EQ(e.subState, 2);
  EXPECT_EQ(e.secondaryAngle, 512);  // heading left: it dashes left
  PlayerAimAngle = 0;
  const double side = e.point0X;
  Step(e, 32);
  EXPECT_EQ(e.subState, 2);
  Step(e);
  EXPECT_EQ(e.subState, 0);
  EXPECT_EQ(e.point0X, -side);
}

TEST_F(Area2Test, TheDroneHoversTwoHundredAboveTheMech) {
  Enemy& e = Spawn(7, 12, 0, 3);
  Step(e);
  FlierSeenOnScreen(e) = 1;  // it has been on screen
  e.speed = 0.04;
  const double hoverX = GetPlayerHitCircleX(0) + e.point0X;
  const double hoverY = GetPlayerHitCircleY(0) - 200;
  Step(e);
  EXPECT_EQ(e.subState, 1);  // the speed reached 0 by 0.05
  EXPECT_EQ(e.spawnAngle, GetAngleTo(e.x, e.y, hoverX, hoverY));
}

TEST_F(Area2Test, TheGunshipSetsItsHoverSideFromTheMechAndFiresFourShotsFromEachGun) {
  Enemy& e = Spawn(10, 14, 0, 4);  // x 464: the mech is left of it
  Step(e);
  EXPECT_EQ(e.point0X, 48);
  EXPECT_EQ(e.point1X, GetPlayerHitCircleX(0));
  EXPECT_EQ(e.point1Y, GetPlayerHitCircleY(0) - 100);
  int frame = 0;
  while (e.awareness != kAwarenessAlerted && frame < 50) {
    Step(e);
    ++frame;
  }
  ASSERT_EQ(e.awareness, kAwarenessAlerted);
  // Its guns fire once it has seen the mech for 128 frames.
  int seen = 0;
  while (Back(e, 0)->trigger == 0 && seen < 300) {
    Step(e);
    ++seen;
  }
  EXPECT_EQ(seen, 128);
  EXPECT_GT(Back(e, 0)->trigger, 0);
  EXPECT_EQ(Back(e, 1)->trigger, Back(e, 0)->trigger);
  Step(e);
  EXPECT_EQ(e.point0Y, 0);  // it hangs still while they fire
  Step(e, 40);
  EXPECT_EQ(CountBullets(1), 8);
  EXPECT_EQ(Back(e, 0)->trigger, 0);
  EXPECT_EQ(Back(e, 1)->trigger, 0);
}

// ---- the heavy walker (type 2) --------------------------------------------------------

TEST_F(Area2Test, TheHeavyWalkerLaunchesFiveMissilesFanningUpWhileItFacesASide) {
  Enemy& e = Spawn(2, 17);
  Step(e);
  ASSERT_EQ(e.frame, 0);  // facing left
  EnemyPart* hatch = Front(e, 3);
  hatch->trigger = 1;
  std::vector<int16_t> headings;
  for (int k = 0; k < 40; ++k) {
    const size_t before = Missiles().size();
    Step(e);
    if (Missiles().size() > before)
      headings.push_back(static_cast<int16_t>(Missiles().back()->heading));
  }
  EXPECT_EQ(headings, (std::vector<int16_t>{576, 608, 640, 672, 704}));
  for (const EnemyMissile* m : Missiles()) EXPECT_EQ(m->type, 0);
}

TEST_F(Area2Test, AHeavyWalkerSalvoStartedMidTurnLosesTheMissilesItSkipped) {
  Enemy& e = Spawn(2, 17);
  Step(e);
  // Halfway through a turn to the right; the hatch is already at count 8.
  e.facing6 = 3;
  e.facing = 2;
  Front(e, 3)->trigger = 8;
  std::vector<int16_t> headings;
  for (int k = 0; k < 40; ++k) {
    const size_t before = Missiles().size();
    Step(e);
    if (Missiles().size() > before)
      headings.push_back(static_cast<int16_t>(Missiles().back()->heading));
  }
  ASSERT_GT(headings.size(), 0u);
  ASSERT_LT(headings.size(), 5u);
  // The ones it does launch fan up to the right: 960 - 32 k.
  for (size_t i = 0; i < headings.size(); ++i) {
    const int k = static_cast<int>(5 - headings.size() + i);
    EXPECT_EQ(headings[i], 960 - 32 * k) << i;
  }
}

TEST_F(Area2Test, TheHeavyWalkersBodyTiltsTowardTheMechByAtMost64) {
  Enemy& e = Spawn(2, 17);
  Step(e);
  PutPlayer(320, 100);  // high up to the left
  Step(e, 100);
  ASSERT_EQ(e.facing, 0);
  // Up and to the left lies beyond 512 + 64 = 576: the body tilts by the
  // whole 64 (576 + 512 in the body's own frame).
  EXPECT_EQ(e.spawnAngle, 64);
  EXPECT_EQ(e.bodyAngle, 64);
}

TEST_F(Area2Test, TheHeavyWalkersBodyAngleIsItsAimTruncatedNeverWrapped) {
  // While a weapon works the aim is left as it is; the body takes it truncated
  // toward zero and keeps it out of range, as the 16-bit field holds it.
  struct Case { double aim; int16_t body; };
  const Case cases[] = {{64.9, 64}, {-3.7, -3}, {-700.2, -700}, {1030.2, 1030}, {2047.9, 2047}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aim);
    SetUp();
    Enemy& e = Spawn(2, 17);
    Step(e);
    ASSERT_EQ(e.facing, 0);
    Back(e, 3)->trigger = 1;  // the cannon works
    e.spawnAngle = c.aim;
    Step(e);
    ASSERT_EQ(e.facing, 0);
    EXPECT_EQ(e.bodyAngle, c.body);
  }
}

// ---- the shielded heavy walker (type 14) -------------------------------------------------

TEST_F(Area2Test, TheShieldedWalkerRaisesItsShieldWhileTheMechStandsInFrontAndNoGunFires) {
  Enemy& e = Spawn(14, 17);
  Step(e);
  EnemyPart* shield = Back(e, 1);
  ASSERT_EQ(e.facing, 0);
  PlayerFacingLean = 48;  // the mech leans toward it
  Step(e);
  EXPECT_EQ(shield->trigger, 1);
  EXPECT_EQ(e.subState, 1);
  Back(e, 2)->trigger = 3;  // the machine gun fires
  Step(e);
  EXPECT_EQ(shield->trigger, 0);
  EXPECT_EQ(e.subState, 0);
  EXPECT_EQ(MachineGunTriggerCopy(e), 3);  // the machine gun's trigger, taken at the frame's start
}

// ---- the alarm ------------------------------------------------------------------------

TEST_F(Area2Test, TheSensorLooksTheWayItsParameterGivesAndRestsEightPixelsBack) {
  const int16_t want[8] = {0, 256, 512, 768, 0, 256, 512, 768};
  for (int16_t p = 0; p < 8; ++p) {
    SCOPED_TRACE(p);
    SetUp();
    Enemy& e = Spawn(17, 12, p, 5);
    Step(e);
    EXPECT_EQ(e.bodyAngle, want[p]);
    EXPECT_EQ(e.subState, p);
    EXPECT_EQ(e.hp, 4);
    EXPECT_EQ(e.contactMode, 3);
    EXPECT_EQ(Front(e, 0)->type, 17);
    EXPECT_EQ(Front(e, 0)->drawAngle, want[p]);
    const double x0 = 12 * 32 + 16, y0 = 5 * 32 + 16;
    EXPECT_NEAR(e.point0X, x0 - 8 * CosTable[want[p]], 1e-9);
    EXPECT_NEAR(e.point0Y, y0 - 8 * SinTable[want[p]], 1e-9);
    EXPECT_NEAR(e.point1X, x0 - 40 * CosTable[want[p]], 1e-9);
    EXPECT_NEAR(e.point1Y, y0 - 40 * SinTable[want[p]], 1e-9);
    Step(e, 8);
    EXPECT_NEAR(e.x, e.point0X, 1e-9);
    EXPECT_NEAR(e.y, e.point0Y, 1e-9);
  }
}

TEST_F(Area2Test, DestroyingASensorRaisesTheAlarmAndTheOthersHide) {
  Enemy& sensor = Spawn(17, 12, 0, 5);
  Enemy& other = Spawn(17, 16, 0, 5);
  Step(sensor);
  Step(other, 10);
  ShootAt(sensor.x, sensor.y, 4);
  Step(sensor);
  ASSERT_EQ(sensor.state, ENEMY_DESTROYED);
  EXPECT_EQ(Score, 0);  // sensors are not scored
  Step(sensor);
  EXPECT_EQ(sensor.state, ENEMY_FREE);
  EXPECT_EQ(AlarmFlag, 1);
  // The other sensor withdraws 32 px more at 1 px per frame and then takes no shots.
  Step(other, 31);
  EXPECT_EQ(other.contactMode, 3);
  Step(other);
  EXPECT_NEAR(other.x, other.point1X, 1e-9);
  EXPECT_EQ(other.contactMode, 0);
  ShootAt(other.x, other.y, 4);
  Step(other);
  EXPECT_EQ(other.hp, 4);
  ResetShot(0);
  // The alarm over, it comes back out.
  AlarmFlag = 0;
  Step(other);
  EXPECT_EQ(other.contactMode, 3);
}

TEST_F(Area2Test, ASensorDestroyedAfterTheStageClearRaisesNoAlarm) {
  for (int32_t type : {17, 19}) {
    SCOPED_TRACE(type);
    SetUp();
    Enemy& e = Spawn(type, 12);
    Step(e);
    StageClearFlag = 1;
    e.state = ENEMY_DESTROYED;
    Step(e);
    EXPECT_EQ(e.state, ENEMY_FREE);
    EXPECT_EQ(AlarmFlag, 0);
    StageClearFlag = 0;
  }
}

TEST_F(Area2Test, DestroyingASensorCarRaisesTheAlarm) {
  Enemy& car = Spawn(19, 14);
  Step(car);
  ShootAt(car.x, car.y, 4);
  Step(car);
  Step(car);
  EXPECT_EQ(car.state, ENEMY_FREE);
  EXPECT_EQ(AlarmFlag, 1);
}

class PodTest : public Area2Test {
 protected:
  // A pod in the floor's row pointing up (parameter 3), and the alarm point.
  Enemy& SpawnPod(int32_t col) {
    Enemy& pod = Spawn(18, col, 3, kSpawnRow);
    Step(pod);
    return pod;
  }
  // The alarm rises with the mech at (x, y): the books keep the point where
  // it stood and count the alarm's first tick.
  static void RaiseAlarm(double x, double y) {
    PutPlayer(x, y);
    RunBulletPass();
    AlarmFlag = 1;
    RunBulletPass();
    ASSERT_EQ(AlarmTick, 1);
    ASSERT_EQ(AlarmPointX, x);
  }
};

TEST_F(PodTest, APodStartsHidden64PixelsBackAlongItsWay) {
  Enemy& pod = SpawnPod(14);
  const double outX = 14 * 32 + 16, outY = kSpawnY;
  EXPECT_EQ(pod.bodyAngle, 768);
  EXPECT_EQ(pod.point1X, outX);
  EXPECT_EQ(pod.point1Y, outY);
  EXPECT_NEAR(pod.point0X, outX, 1e-9);
  EXPECT_NEAR(pod.point0Y, outY + 64, 1e-9);  // pointing up: hidden below
  EXPECT_NEAR(pod.y, outY + 64, 1e-9);
  EXPECT_EQ(pod.contactMode, 0);
  EXPECT_EQ(PodPosition(pod), 0);
  EXPECT_EQ(PodAlarmFrames(pod), 160);
  EXPECT_EQ(Back(pod, 0)->type, 20);
}

TEST_F(PodTest, PodsNearTheAlarmComeOutAndFireOnlyOnceFullyOut) {
  Enemy& pod = SpawnPod(14);
  Step(pod, 5);
  EXPECT_EQ(PodPosition(pod), 0);  // no alarm, it stays in
  RaiseAlarm(320, kFloorY - 32);
  Step(pod);
  EXPECT_EQ(PodPosition(pod), 1);  // it had waited long enough already
  EXPECT_EQ(pod.hp, 80);
  // 64 px at 4 px per frame.
  Step(pod, 15);
  EXPECT_EQ(PodPosition(pod), 1);
  EXPECT_EQ(CountBullets(1), 0);
  Step(pod);
  EXPECT_EQ(PodPosition(pod), 2);
  EXPECT_EQ(pod.y, kSpawnY);
  EXPECT_EQ(pod.contactMode, 2);
  // Out, it looks for the mech and its gun fires bursts of four.
  EnemyPart* gun = Back(pod, 0);
  int frames = 0;
  while (gun->trigger == 0 && frames < 200) {
    Step(pod);
    ++frames;
  }
  ASSERT_EQ(gun->trigger, 1);
  std::vector<int> shots;
  double firstAim = 0;
  for (int k = 1; k <= 25; ++k) {
    if (k == 7) SeedGameRandom(1);  // the first shot's frame draws first
    const int before = CountBullets(1);
    Step(pod);
    if (CountBullets(1) > before) shots.push_back(k);
    if (k == 7) firstAim = gun->aimAngle;
  }
  EXPECT_EQ(shots, (std::vector<int>{7, 11, 15, 19}));
  // The first of them: aim + rand % 33 - 16 with the seed's first draw.
  const int32_t scatter = SeededDraws(1)[0] % 33 - 16;
  EXPECT_EQ(Bullets(1)[0]->moveAngle,
            WrapAngleInt(static_cast<int16_t>(TruncateToInt(firstAim + scatter))));
  EXPECT_EQ(Bullets(1)[0]->baseSpeed, 3.2);
}

TEST_F(PodTest, APodFarFromTheAlarmPointNeverComesOut) {
  Enemy& pod = SpawnPod(40);  // x 1296
  RaiseAlarm(1296 - 960, kFloorY - 32);
  Step(pod, 300);
  EXPECT_EQ(PodPosition(pod), 0);
  EXPECT_EQ(pod.contactMode, 0);
}

TEST_F(PodTest, AShotDownPodRetreatsAndNeeds160FramesOfAlarmToComeOutAgain) {
  Enemy& pod = SpawnPod(14);
  RaiseAlarm(320, kFloorY - 32);
  Step(pod, 17);
  ASSERT_EQ(PodPosition(pod), 2);
  Score = 0;
  ShootAt(pod.x, pod.y, 80);
  Step(pod);
  ASSERT_EQ(pod.state, ENEMY_DESTROYED);
  EXPECT_EQ(Score, KillScore(80));
  EXPECT_EQ(AlarmFlag, 1);
  ResetShot(0);
  Step(pod);
  EXPECT_EQ(pod.state, ENEMY_DESTROYED);  // withdrawing
  EXPECT_EQ(PodPosition(pod), 0);
  EXPECT_EQ(Back(pod, 0)->state, PART_DESTROYED);  // its gun rests with it
  Step(pod, 15);
  EXPECT_EQ(pod.state, ENEMY_ACTIVE);  // back in after 64 px
  EXPECT_EQ(pod.contactMode, 0);
  Step(pod);
  EXPECT_EQ(Back(pod, 0)->state, PART_ACTIVE);  // and the gun lives again
  // 160 frames of the alarm from the frame it got back in.
  Step(pod, 158);
  EXPECT_EQ(PodPosition(pod), 0);
  Step(pod);
  EXPECT_EQ(PodPosition(pod), 1);
  EXPECT_EQ(pod.hp, 80);
}

TEST_F(PodTest, WhenTheAlarmEndsThePodsGoBackIn) {
  Enemy& pod = SpawnPod(14);
  RaiseAlarm(320, kFloorY - 32);
  Step(pod, 17);
  ASSERT_EQ(PodPosition(pod), 2);
  Back(pod, 0)->trigger = 0;
  PutPlayer(320 + 961, kFloorY - 32);  // far enough from the alarm point
  RunBulletPass();
  ASSERT_EQ(AlarmFlag, 0);
  Step(pod);
  EXPECT_EQ(PodPosition(pod), 0);
  EXPECT_EQ(PodAlarmFrames(pod), 160);
  Step(pod, 16);
  EXPECT_NEAR(pod.y, pod.point0Y, 1e-9);
}

// ---- the sensor car (type 19) -----------------------------------------------------------

TEST_F(Area2Test, TheSensorCarPauses80FramesAtAReversalAndBlinksFromThe64thToThe16th) {
  SetTile(8, kSpawnRow, 1);  // a wall on its way left
  Enemy& car = Spawn(19, 12);
  Step(car);
  EXPECT_EQ(car.moveDir, -1);
  // It waits for its emitter's beam to be ready, then drives left to the wall.
  int frames = 0;
  while (CarPauseLeft(car) == 0 && frames < 600) {
    Step(car);
    ++frames;
  }
  ASSERT_EQ(CarPauseLeft(car), 80);
  EXPECT_EQ(car.moveDir, 1);
  std::vector<int> toggles;
  int lastBlink = CarBlinkOffset(car);
  const double x0 = car.x;
  for (int k = 1; k <= 79; ++k) {
    Step(car);
    if (CarBlinkOffset(car) != lastBlink) toggles.push_back(CarPauseLeft(car));
    lastBlink = CarBlinkOffset(car);
    EXPECT_EQ(car.frame, CarWheelCount(car) / 3 + CarBlinkOffset(car));
  }
  EXPECT_EQ(toggles, (std::vector<int>{64, 60, 56, 52, 48, 44, 40, 36, 32, 28, 24, 20, 16, 15}));
  EXPECT_NEAR(car.x, x0, 4.0);  // it only coasts out its last step
  EXPECT_EQ(CarPauseLeft(car), 1);
}

TEST_F(Area2Test, DuringTheAlarmTheSensorCarSinks32PixelsAndStandsStill) {
  Enemy& car = Spawn(19, 12);
  Step(car, 200);
  const double x0 = car.x, y0 = car.y;
  AlarmFlag = 1;
  Step(car, 40);
  EXPECT_EQ(car.y, y0 + 32);
  EXPECT_NEAR(car.x, x0, 4.0);
  EXPECT_EQ(car.contactMode, 0);
}

TEST_F(Area2Test, ASensorCarDrivesAt1Point6OnceItsBeamIsReady) {
  Enemy& car = Spawn(19, 12, 1);  // parameter 1: to the right
  Step(car);
  EXPECT_EQ(car.moveDir, 1);
  EXPECT_EQ(Back(car, 0)->drawAngle, 0);
  Step(car, 100);
  EXPECT_EQ(car.x, 12 * 32 + 16);  // still waiting for the beam
  Step(car, 60);
  const double x = car.x;
  Step(car);
  EXPECT_NEAR(car.x - x, 1.6, 1e-9);
  EXPECT_EQ(car.awareness, kAwarenessIdle);
}

// ---- the figures that decide what they do ---------------------------------------------

// Walking up to a mech in front of it, the shielded walker (slot 188, its
// speed spread +0.4) keeps to 1.6 while its shield is raised, 2.4 while the
// mech does not lean toward it and the shield stays down.
TEST_F(Area2Test, TheShieldedWalkerSlowsTo1Point6WhileItsShieldIsRaised) {
  struct Case {
    const char* name;
    int16_t lean;
    int16_t shield;
    double speed;
  };
  const Case cases[] = {
      {"shield raised", 48, 1, 0.4 + 1.6},
      {"shield down", 0, 0, 0.4 + 2.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    PutPlayer(100);
    PlayerFacingLean = c.lean;
    Enemy& e = Spawn(14, 19);  // x 624
    ASSERT_EQ(e.slot, 188);
    Step(e, 40);  // awake and up to its speed
    EXPECT_EQ(e.awareness, kAwarenessAlerted);
    const EnemyPart* shield = Back(e, 1);
    ASSERT_NE(shield, nullptr);
    int steady = 0;
    for (int i = 0; i < 20; ++i) {
      const double x = e.x;
      const bool held = shield->trigger == c.shield;
      Step(e);
      if (!held) continue;  // a gun firing drops the shield for a frame
      EXPECT_NEAR(x - e.x, c.speed, 1e-9) << i;
      ++steady;
    }
    EXPECT_GT(steady, 10);
    e.state = ENEMY_FREE;
    Step(e);
  }
}

}  // namespace
}  // namespace area2_test
