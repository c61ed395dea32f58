// The flyers of AREA 3 on an open map: the drone's set-up, its hover, break
// away, wind-up and spinning dash that ends past the mech, its contact that
// hurts only in the dash, the stage clear, the bounce and the crush of the
// shared flyer motion, and the gunship's volley of five lobbed bullets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area3_enemies.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/standard_behaviours.h"
#include "support/reference_random.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

using test_support::ReferenceRandom;

constexpr int32_t kDroneCode = 64 + 7;
constexpr int32_t kGunshipCode = 64 + 11;

class Area3FlyerTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    AreaIndex = 2;
    StageNumber = 26;
    CurrentDifficulty = 3;  // unscaled intervals
    PlayerAimAngle = 0;
  }
  void TearDown() override { ClearBehaviourRoutes(); }

  static Enemy& Spawn(int32_t code, double x, double y, int16_t param = 0) {
    Enemy* e = SpawnEnemyBasic(code, x, y, 0, -1, -1, 0, param, 0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  static void Step(Enemy& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) UpdateEnemy(e, e.slot);
  }
  // Player circle 0 with the mech standing still.
  static double Pc0X() { return PlayerX; }
  static double Pc0Y() { return PlayerY - 16; }

  static std::vector<const EnemyBullet*> Bullets(int32_t kind) {
    std::vector<const EnemyBullet*> out;
    for (int s = 0; s < kEnemyBulletPoolSize; ++s) {
      if (EnemyBulletPool[s].state != BULLET_FREE && EnemyBulletPool[s].kind == kind) {
        out.push_back(&EnemyBulletPool[s]);
      }
    }
    return out;
  }
};

TEST_F(Area3FlyerTest, TheDroneSetsUpWithItsFlapsAndASideAndSpeedOfItsOwn) {
  for (int parity = 0; parity < 2; ++parity) {
    SCOPED_TRACE(parity);
    SetUp();
    if (parity == 1) Spawn(kDroneCode, 0, 0);  // takes slot 188, the drone gets 189
    Enemy& drone = Spawn(kDroneCode, 200, 100);
    SeedGameRandom(1);
    ReferenceRandom ref;
    Step(drone);
    EXPECT_EQ(drone.state, ENEMY_ACTIVE);
    EXPECT_EQ(drone.hp, 240);
    EXPECT_EQ(drone.scoreValue, 1500);  // 100 x floor(sqrt(240))
    const int16_t radii[5] = {10, 4, 4, 4, 4};
    const int16_t dx[5] = {0, -9, -9, 9, 9};
    const int16_t dy[5] = {0, -9, 9, -9, 9};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(drone.hitRadius[i], radii[i]) << i;
      EXPECT_EQ(drone.hitOffsetX[i], dx[i]) << i;
      EXPECT_EQ(drone.hitOffsetY[i], dy[i]) << i;
    }
    EXPECT_EQ(drone.hitRadius[5], -1);
    EXPECT_EQ(drone.boxHalfWidth, 16);
    EXPECT_EQ(drone.boxUp, 16);
    EXPECT_EQ(drone.boxDown, 16);
    EXPECT_EQ(drone.viewMargin, 16);
    EXPECT_EQ(drone.despawnMargin, 32);
    EXPECT_EQ(drone.speed, 3.2);
    EXPECT_EQ(drone.airborne, 1);
    EXPECT_EQ(drone.point0X, parity == 0 ? 60 : -60);
    EXPECT_EQ(drone.point0Y, 5 + ref.Next() % 3);
    EXPECT_EQ(FlyerSpinRate(drone), 8);
    EXPECT_EQ(drone.subState, 0);
    EXPECT_EQ(drone.spawnAngle, GetAngleTo(200, 100, Pc0X(), Pc0Y()));
    ASSERT_EQ(drone.partCountB, 4);
    for (int i = 0; i < 4; ++i) {
      const EnemyPart* flap = GetListedPart(drone, drone.partListB[i]);
      ASSERT_NE(flap, nullptr);
      EXPECT_EQ(flap->type, 9);
      EXPECT_EQ(flap->attachX, i < 2 ? -7 : 7);
      EXPECT_EQ(flap->phase, i < 2 ? 320 : 192);
    }
  }
}

TEST_F(Area3FlyerTest, AHangingDroneWindsUpAtOnceAndDashesPastTheMechByHalfTheDistance) {
  Enemy& drone = Spawn(kDroneCode, 200, 100, 1);
  Step(drone);
  EXPECT_EQ(drone.subState, 10);
  EXPECT_EQ(drone.speed, 0);
  EXPECT_EQ(drone.spawnAngle, 512);
  EXPECT_EQ(drone.y, 108);

  Step(drone);  // straight into the wind-up
  EXPECT_EQ(drone.subState, 4);
  Step(drone, 16);
  EXPECT_EQ(drone.subState, 4);
  EXPECT_EQ(drone.frame, 5);
  EXPECT_EQ(drone.contactDamage, 0);
  Step(drone);
  ASSERT_EQ(drone.subState, 5);
  const double distance = GetDistance(200, 108, Pc0X(), Pc0Y());
  EXPECT_DOUBLE_EQ(drone.point1Y, distance);
  EXPECT_EQ(drone.spawnAngle, GetAngleTo(200, 108, Pc0X(), Pc0Y()));
  EXPECT_EQ(drone.contactDamage, 32);

  // The dash ends once the distance flown passes 1.5 times the distance.
  double flown = 0;
  int guard = 0;
  while (drone.subState == 5 && guard++ < 400) {
    flown = drone.point1X;
    Step(drone);
  }
  EXPECT_EQ(drone.subState, 6);
  EXPECT_LE(flown, 1.5 * distance);
  EXPECT_GT(drone.point1X, 1.5 * distance);
  EXPECT_EQ(drone.contactDamage, 0);
}

TEST_F(Area3FlyerTest, TheDashStartsAfterAWaitThatShrinksWithTheDifficulty) {
  struct Case {
    int16_t difficulty;
    int waitFrames;
  };
  for (const Case c : {Case{0, 48}, Case{1, 32}, Case{2, 16}, Case{3, 0}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& drone = Spawn(kDroneCode, 200, 100, 1);
    Step(drone, 19);
    ASSERT_EQ(drone.subState, 5);
    int still = 0;
    while (drone.speed == 0 && still < 100) {
      Step(drone);
      if (drone.speed == 0) ++still;
    }
    // The update that ends the wait already speeds up.
    EXPECT_EQ(still, c.waitFrames);
    EXPECT_DOUBLE_EQ(drone.speed, c.difficulty >= 2 ? 0.2 : 0.05);
  }
}

TEST_F(Area3FlyerTest, AHoveringDroneThatTheMechAimsAtBreaksAwayAtOnce) {
  struct Case {
    int16_t aimOffset;
    bool breaksAway;
  };
  for (const Case c : {Case{0, true}, Case{15, true}, Case{-15, true}, Case{16, false},
                       Case{100, false}}) {
    SCOPED_TRACE(c.aimOffset);
    SetUp();
    Enemy& drone = Spawn(kDroneCode, 320, 40);
    Step(drone);
    drone.subState = 1;
    drone.speed = 0;
    drone.point0Y = 0;
    FlierPhaseFrames(drone) = 10;
    AlertEnemy(drone);
    PlayerAimAngle = WrapAngleInt(
        static_cast<int16_t>(GetAngleTo(Pc0X(), Pc0Y(), 320, 40) + c.aimOffset));
    Step(drone);
    if (c.breaksAway) {
      EXPECT_EQ(drone.subState, 2);
      EXPECT_EQ(FlierPhaseFrames(drone), 0);
      // Heading down and a little right: it breaks away to the right.
      EXPECT_EQ(drone.secondaryAngle, 0);
    } else {
      EXPECT_EQ(drone.subState, 1);
      EXPECT_EQ(FlierPhaseFrames(drone), 11);
    }
  }
}

TEST_F(Area3FlyerTest, TheDroneHurtsTheMechOnlyInItsDashAndDiesOfTheContact) {
  PlayerX = 200;
  PlayerY = 116;  // circle 0 on the drone
  Enemy& drone = Spawn(kDroneCode, 200, 100, 1);
  bool dashed = false;
  for (int f = 0; f < 300 && drone.state != ENEMY_FREE; ++f) {
    const int16_t before = drone.subState;
    const int32_t hp = PlayerHp;
    UpdateEnemyRange(PlayerX, PlayerY, drone.slot, static_cast<int16_t>(drone.slot + 1));
    PlayerInvulnerable = 0;
    dashed = dashed || before == 5;
    if (PlayerHp != hp) {
      EXPECT_EQ(before, 5);  // only the dash hurts
      break;
    }
  }
  EXPECT_TRUE(dashed);
  EXPECT_EQ(PlayerHp, 200 - 32);
  EXPECT_EQ(drone.state, ENEMY_FREE);  // destroyed by the contact, its death played at once
}

TEST_F(Area3FlyerTest, AfterTheStageClearTheDroneNeitherDashesNorTouchesTheMech) {
  for (int cleared = 0; cleared < 2; ++cleared) {
    SCOPED_TRACE(cleared);
    SetUp();
    Enemy& drone = Spawn(kDroneCode, 320, 60);  // above the mech: it sees it
    StageClearFlag = static_cast<uint8_t>(cleared);
    bool dashed = false;
    for (int f = 0; f < 120 && !dashed; ++f) {
      Step(drone);
      dashed = drone.subState >= 3 && drone.subState <= 5;
    }
    EXPECT_EQ(dashed, cleared == 0);
    EXPECT_EQ(drone.contactMode, cleared == 1 ? 3 : 2);
  }
}

TEST_F(Area3FlyerTest, TerrainAloneBouncesAFlyerWithHalfItsSpeed) {
  for (int16_t row = 0; row < 20; ++row) SetTile(12, row, 1);  // a wall at x 384
  PlayerX = 100;
  PlayerY = 100;  // above and behind: the flyer stays idle
  Enemy& drone = Spawn(kDroneCode, 340, 300);
  Step(drone);
  drone.pushOutDir = 0;  // already out in the open
  drone.subState = 2;
  drone.secondaryAngle = 0;
  drone.spawnAngle = 0;
  drone.speed = 3.2;
  drone.vx = 30;  // last frame's velocity carries it into the wall
  drone.vy = 0;
  Step(drone);
  EXPECT_EQ(drone.state, ENEMY_ACTIVE);
  EXPECT_EQ(drone.x, 340 - 30);
  EXPECT_DOUBLE_EQ(drone.speed, 1.6);
  EXPECT_EQ(drone.spawnAngle, 512);
  EXPECT_EQ(drone.secondaryAngle, 512);
}

TEST_F(Area3FlyerTest, AFlyerPushedIntoTerrainByASolidEnemyIsDestroyed) {
  for (int walled = 0; walled < 2; ++walled) {
    SCOPED_TRACE(walled);
    SetUp();
    if (walled == 1) {
      for (int16_t row = 0; row < 20; ++row) SetTile(11, row, 1);  // x 352-384
    }
    PlayerX = 100;
    PlayerY = 100;
    // A block moving right by 20 this frame, its right face reaching the flyer.
    Enemy& block = PlaceEnemy(400, 304, 100);
    block.boxHalfWidth = 16;
    block.boxUp = 16;
    block.boxDown = 16;
    block.lastSeenX = 284;
    block.lastSeenY = 100;
    RegisterSolidEnemy(block, kSolidKindBlock);
    Enemy& flyer = Spawn(kGunshipCode, 335, 100);
    Step(flyer);
    flyer.pushOutDir = 0;
    flyer.subState = 3;  // waiting for its gun: it stands still
    flyer.speed = 0;
    flyer.vx = 0;
    flyer.vy = 0;
    Step(flyer);
    EXPECT_EQ(flyer.state, walled == 1 ? ENEMY_DESTROYED : ENEMY_ACTIVE);
  }
}

TEST_F(Area3FlyerTest, TheGunshipFiresAFanOfFiveWhileItHoversOverTheMechAndThenWaits) {
  PlayerX = 320;
  PlayerY = 200;
  Enemy& ship = Spawn(kGunshipCode, 330, 100);  // 10 px right of circle 0
  Step(ship);
  EXPECT_EQ(ship.hp, 440);
  EXPECT_EQ(ship.spawnAngle, 256);
  ship.subState = 1;
  ship.speed = 0;
  ship.point0Y = 0;
  FlierPhaseFrames(ship) = 1;
  Step(ship);
  EXPECT_EQ(ship.subState, 2);  // over the mech: it stops
  EXPECT_EQ(GunshipVolleyPause(ship), 128);
  Step(ship);
  EXPECT_EQ(ship.subState, 3);  // stopped: it triggers its gun
  const EnemyPart* gun = GetListedPart(ship, ship.partListA[0]);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->type, 10);

  int guard = 0;
  while (ship.subState == 3 && guard++ < 200) Step(ship);
  EXPECT_EQ(ship.subState, 1);
  const std::vector<const EnemyBullet*> shots = Bullets(4);
  ASSERT_EQ(shots.size(), 5u);
  // The mech is to the left: the fan starts at 640 and steps by 64 to 896.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shots[i]->moveAngle, 640 + 64 * i) << i;

  // A new volley only once 128 frames of hovering have passed.
  ship.speed = 0;
  ship.point0Y = 0;
  int hover = 0;
  while (ship.subState == 1 && hover < 300) {
    Step(ship);
    ship.speed = 0;
    ++hover;
  }
  EXPECT_EQ(hover, 128);
}

TEST_F(Area3FlyerTest, TheGunshipFiresOnlyOnScreenOverTheMechAndNotAfterTheClear) {
  struct Case {
    double x;
    uint8_t cleared;
    bool fires;
  };
  for (const Case c : {Case{336, 0, true}, Case{337, 0, false}, Case{320 + 700, 0, false},
                       Case{330, 1, false}}) {
    SCOPED_TRACE(c.x);
    SetUp();
    Enemy& ship = Spawn(kGunshipCode, c.x, 100);
    StageClearFlag = c.cleared;
    Step(ship);
    ship.subState = 1;
    ship.speed = 0;
    ship.point0Y = 0;
    Step(ship);
    EXPECT_EQ(ship.subState != 1, c.fires);
  }
}

TEST_F(Area3FlyerTest, TheFlapsFoldBackWhileTheDroneWindsUpAndDashes) {
  Enemy& drone = Spawn(kDroneCode, 200, 100, 1);
  Step(drone, 2);  // hanging, then the wind-up
  ASSERT_EQ(drone.subState, 4);
  for (int f = 0; f < 25; ++f) Step(drone);
  ASSERT_TRUE(drone.subState == 4 || drone.subState == 5);
  const int16_t folded[4] = {640, 384, 896, 128};
  for (int i = 0; i < 4; ++i) {
    const EnemyPart* flap = GetListedPart(drone, drone.partListB[i]);
    ASSERT_NE(flap, nullptr);
    EXPECT_EQ(flap->attachX, 0) << i;
    EXPECT_EQ(flap->attachY, 0) << i;
    EXPECT_EQ(flap->phase, folded[i]) << i;
  }
}

}  // namespace
