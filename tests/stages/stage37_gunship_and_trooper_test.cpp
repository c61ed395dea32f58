// Stage 37's gunship and troopers: the gunship's flight and trooper drops,
// its turrets' aim and bursts, its fall once they are gone, and a dropped
// trooper's fall and dash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "stage37_carrier_battle_fixture.h"
#include "stages/stage37_gunship_and_trooper.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

TEST_F(Stage37CarrierBattleTest, TheGunshipEntersFromTheLeftHoversDropsTroopersAndLeavesAfter1200Frames) {
  Still(kStage37TrooperType);
  CameraX = -200;
  Enemy* spawned = SpawnEnemyBasic(Code(2, 29), 1000, 300, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(spawned, nullptr);
  Enemy& gunship = *spawned;
  Step();
  EXPECT_DOUBLE_EQ(gunship.x, 200 - 272 + 4.8 * 0);
  EXPECT_EQ(gunship.hp, -1);
  EXPECT_EQ(gunship.pushDir, 256);
  stage_harness::ExpectHitCircles(gunship, {{65, -174, 8}, {48, -80, -16}, {48, 0, -16}, {48, 80, -16},
                                            {40, 118, -8}, {24, 168, -24}, {24, 200, -24}, {24, 222, 7}});
  ExpectPartTree(gunship, {{false, 0, 32, -334, 16, -1},
                           {true, 0, 32, -58, 54, -1},
                           {true, 1, 32, 49, 44, -1},
                           {true, 2, 32, 175, 14, -1},
                           {true, 3, 32, -138, 13, -1}});
  // The camera follows it so that its turrets stay on screen.
  std::vector<int> drops;
  int hoverFrom = -1;
  for (int k = 1; k <= 1300 && gunship.state == ENEMY_ACTIVE; ++k) {
    Step();
    CameraX = std::min(0.0, -(gunship.x - 320));
    if (hoverFrom < 0 && gunship.subState == kStage37GunshipHovering) hoverFrom = k;
    for (Enemy* t : LiveEnemies(kStage37TrooperType)) {
      drops.push_back(k - hoverFrom);
      EXPECT_DOUBLE_EQ(t->x, gunship.x - 188);
      t->state = ENEMY_FREE;
    }
    if (gunship.subState == kStage37GunshipLeaving) break;
  }
  // It brakes past x 896 to 0.2 and hovers; it has lived 1201 frames when
  // it turns to leave, short of x 2016.
  EXPECT_EQ(drops, (std::vector<int>{60, 140, 220, 660, 740, 820}));
  EXPECT_EQ(gunship.subState, kStage37GunshipLeaving);
  EXPECT_LT(gunship.x, 2016);
  EXPECT_GT(gunship.frameCount, 1200);
  EXPECT_LE(gunship.frameCount, 1202);
}

TEST_F(Stage37CarrierBattleTest, TurretsAimOnlyDownwardAndTheGunshipSinksWhenTheyAreGone) {
  Still(kStage37TrooperType);
  CameraX = 0;
  Enemy& gunship = SetUpObject(Code(2, 29), 300, 200);
  gunship.x = 320;
  gunship.vx = 0;
  EnemyPart& turret = *ListedPart(gunship, true, 0);
  EXPECT_EQ(turret.hp, 1600);
  EXPECT_EQ(turret.hitRadius[0], 20);
  EXPECT_EQ(CountMarkers(3), 3);
  // The mech high above: the aim goes no further than the arc's ends.
  PutMechCircleAt(100, -300);
  Step(200);
  EXPECT_GE(turret.aimAngle, 64);
  EXPECT_LE(turret.aimAngle, 448);
  EXPECT_TRUE(std::fabs(turret.aimAngle - 448) < 1e-9 || std::fabs(turret.aimAngle - 64) < 1e-9);
  for (int slot = 0; slot < 3; ++slot) ListedPart(gunship, true, slot)->state = PART_DESTROYED;
  Step(2);
  EXPECT_EQ(gunship.state, ENEMY_WRECK_FALLING);
  const double y = gunship.y;
  Step(20);
  EXPECT_GT(gunship.y, y);
  EXPECT_EQ(gunship.scoreValue, 0) << "the body scores nothing";
  EXPECT_EQ(ListedPart(gunship, true, kStage37OverlaySlot)->frame, 6);
}

TEST_F(Stage37CarrierBattleTest, TurretsFireThreeShotBurstsOnlyWhileTheGunshipHovers) {
  Still(kStage37TrooperType);
  CameraX = 0;
  Enemy& gunship = SetUpObject(Code(2, 29), 300, 150);
  gunship.x = 320;
  gunship.vx = 0;
  PutMechCircleAt(320, 400);
  Step(300);
  EXPECT_EQ(CountBullets(1), 0) << "not hovering yet";
  gunship.subState = kStage37GunshipHovering;
  gunship.x = 320;
  // One burst each per period of the turrets' clock (72 frames scaled by
  // the difficulty), its three shots 8 frames apart.
  const int period = ScaleByDifficulty(72, 1, false);
  int shots = 0;
  for (int k = 0; k < period + 32; ++k) {
    const int before = CountBullets(1);
    Step();
    gunship.x = 320;
    shots += CountBullets(1) - before > 0 ? CountBullets(1) - before : 0;
  }
  EXPECT_EQ(shots, 9) << "three turrets, three shots each";
}

TEST_F(Stage37CarrierBattleTest, ATrooperDroppedInMidAirFallsFacingLeftIdleThenComesForTheMech) {
  for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 1);
  PutMechCircleAt(800, 400);
  Enemy* t = SpawnEnemyBasic(Code(1, 31), 300, 200, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(t, nullptr);
  Step();
  EXPECT_EQ(t->hp, 96);
  stage_harness::ExpectHitCircles(*t, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}});
  Step(3);
  ASSERT_EQ(t->airborne, 1);
  EXPECT_LT(t->facing, 2);
  EXPECT_EQ(t->moveDir, -1);
  int frames = 0;
  while (t->airborne != 0 && frames < 300) {
    Step();
    ++frames;
    if (t->airborne != 0) {
      ASSERT_LT(t->facing, 2);
    }
  }
  ASSERT_EQ(t->airborne, 0);
  Step(60);
  EXPECT_GT(t->x, 300) << "it comes right, toward the mech";
}

}  // namespace
