// The standard parts of AREA 3 on an owner placed by hand: the heavy walker's
// beam gun and heavy gun, the walker's two-piece gun, the homing gun's fire
// gate by difficulty, the twin turret's volleys, the twelve-legged walker's
// falling foot, the heavy walker's armoured legs and the glow.
#include "enemies/standard/area3_parts.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area3_enemies.h"
#include "enemies/standard/shared_parts.h"
#include "enemies/standard/standard_behaviours.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

class Area3PartTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    AreaIndex = 2;
    StageNumber = 26;
    CurrentDifficulty = 3;
    for (int16_t col = 0; col < 40; ++col) SetTile(col, 15, 1);  // floor top at 480
  }
  void TearDown() override { ClearBehaviourRoutes(); }

  // An alerted owner facing left in slot 300.
  static Enemy& Owner(double x, double y, int32_t type) {
    Enemy& owner = PlaceEnemy(300, x, y);
    owner.type = type;
    owner.facing = 0;
    owner.facing6 = 0;
    AlertEnemy(owner);
    return owner;
  }
  static EnemyPart* Back(Enemy& owner, int slot) {
    return GetListedPart(owner, owner.partListA[slot]);
  }
  static EnemyPart* Front(Enemy& owner, int slot) {
    return GetListedPart(owner, owner.partListB[slot]);
  }
  // The parts in the dispatcher's order: list A, then list B.
  static void UpdateParts(Enemy& owner) {
    for (int i = 0; i < owner.partCountA; ++i) {
      if (EnemyPart* p = Back(owner, i)) UpdateEnemyPart(*p, owner.partListA[i]);
    }
    for (int i = 0; i < owner.partCountB; ++i) {
      if (EnemyPart* p = Front(owner, i)) UpdateEnemyPart(*p, owner.partListB[i]);
    }
  }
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

// ---- heavy walker guns ---------------------------------------------------------------

TEST_F(Area3PartTest, TheBeamGunChargesThenBurnsForNinetyFramesAndIsLongerOnEasierLevels) {
  struct Case {
    int16_t difficulty;
    int32_t t;  // 140, stretched by 19/14 below HARD
  };
  for (const Case c : {Case{3, 140}, Case{2, 140}, Case{1, 190}, Case{0, 190}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& owner = Owner(500, 300, 2);
    SpawnEnemyPartInBackList(3, 2, -65, -32, 512, owner, nullptr, 6);
    SpawnEnemyPartInBackList(4, 2, -65, -32, 512, owner, nullptr, 7);
    EnemyPart& beam = *Back(owner, 3);
    EnemyPart& heavy = *Back(owner, 4);
    int armed = -1, charge = -1, burn = -1, done = -1;
    for (int k = 0; k < 600 && done < 0; ++k) {
      const size_t beams = Bullets(9).size();
      UpdateParts(owner);
      if (armed < 0 && beam.trigger != 0) armed = k;
      if (Bullets(9).size() > beams) {
        const EnemyBullet& b = *Bullets(9).back();
        EXPECT_EQ(b.anchorPart, &beam);
        if (charge < 0) {
          charge = k;
          EXPECT_EQ(b.workA, 0);
        } else {
          burn = k;
          EXPECT_EQ(b.workA, 30);
          EXPECT_EQ(heavy.recoil, 7.5);  // kicked by 8 this frame
          EXPECT_EQ(BeamBurning(beam), 1);
        }
      }
      if (burn >= 0 && beam.trigger == 0) done = k;
    }
    EXPECT_EQ(armed, 80);  // the fire timer's 80th frame of its 480
    EXPECT_EQ(charge, 81);  // the heavy gun was cool: no wait
    EXPECT_EQ(burn - charge, c.t - 90);
    EXPECT_EQ(done - burn, 89);  // the burning frames: 90 down to 1
    EXPECT_EQ(BeamBurning(beam), 1);  // cleared the frame after
    UpdateParts(owner);
    EXPECT_EQ(BeamBurning(beam), 0);
  }
}

TEST_F(Area3PartTest, TheBeamGunNeverArmsWhileItsOwnerTurnsOrIsUnaware) {
  for (int turning = 0; turning < 2; ++turning) {
    SCOPED_TRACE(turning);
    SetUp();
    Enemy& owner = Owner(500, 300, 2);
    SpawnEnemyPartInBackList(3, 2, -65, -32, 512, owner, nullptr, 6);
    SpawnEnemyPartInBackList(4, 2, -65, -32, 512, owner, nullptr, 7);
    if (turning == 1) {
      owner.facing = 1;
    } else {
      CalmEnemy(owner);
    }
    for (int k = 0; k < 600; ++k) {
      UpdateParts(owner);
      ASSERT_EQ(Back(owner, 3)->trigger, 0) << k;
    }
  }
}

TEST_F(Area3PartTest, TheBeamWaitsWhileTheHeavyGunCoolsDown) {
  Enemy& owner = Owner(500, 300, 2);
  SpawnEnemyPartInBackList(3, 2, -65, -32, 512, owner, nullptr, 6);
  SpawnEnemyPartInBackList(4, 2, -65, -32, 512, owner, nullptr, 7);
  EnemyPart& beam = *Back(owner, 3);
  EnemyPart& heavy = *Back(owner, 4);
  for (int k = 0; k < 79; ++k) UpdateParts(owner);
  heavy.trigger = 1;  // a shell just before the beam arms: 40 frames of cooldown
  UpdateParts(owner);
  EXPECT_EQ(HeavyGunCooldown(heavy), 40);
  EXPECT_EQ(beam.trigger, 0);
  UpdateParts(owner);
  ASSERT_EQ(beam.trigger, 140 + 60);
  int waited = 0;
  while (beam.trigger == 200 && waited < 100) {
    UpdateParts(owner);
    ++waited;
  }
  EXPECT_EQ(waited, 40);
  EXPECT_EQ(beam.trigger, 140);
}

TEST_F(Area3PartTest, TheHeavyGunFiresOneShellWhenTriggeredUnlessItsOwnerTurns) {
  for (int turning = 0; turning < 2; ++turning) {
    SCOPED_TRACE(turning);
    SetUp();
    Enemy& owner = Owner(500, 300, 2);
    SpawnEnemyPartInBackList(4, 2, -65, -32, 512, owner, nullptr, 7);
    EnemyPart& heavy = *Back(owner, 4);
    UpdateParts(owner);
    owner.facing = static_cast<int16_t>(turning);
    heavy.trigger = 1;
    UpdateParts(owner);
    EXPECT_EQ(heavy.trigger, 0);
    const std::vector<const EnemyBullet*> shells = Bullets(11);
    if (turning == 1) {
      EXPECT_TRUE(shells.empty());
      continue;
    }
    ASSERT_EQ(shells.size(), 1u);
    // 43 px ahead of the gun, straight left.
    EXPECT_DOUBLE_EQ(shells[0]->x, heavy.x - 43);
    EXPECT_DOUBLE_EQ(shells[0]->y, GetPartVisualY(heavy));
    EXPECT_EQ(shells[0]->moveAngle, 512);
    EXPECT_EQ(heavy.recoil, 5.5);
    EXPECT_EQ(HeavyGunCooldown(heavy), 40);
  }
}

TEST_F(Area3PartTest, TheHeavyWalkersLegsAreArmourWhoseCirclesFlipWithItsFacing) {
  for (int16_t facing : {0, 3}) {
    SCOPED_TRACE(facing);
    SetUp();
    Enemy& owner = Owner(500, 300, 2);
    owner.facing = facing;
    SpawnEnemyPartInFrontList(0, 2, 0, 0, 768, owner, nullptr, 0);
    SpawnEnemyPartInFrontList(1, 2, 32, 0, 768, owner, Front(owner, 0), 1);
    SpawnEnemyPartInFrontList(2, 2, 51, 0, 768, owner, Front(owner, 1), 2);
    UpdateParts(owner);
    UpdateParts(owner);
    const EnemyPart& middle = *Front(owner, 1);
    const EnemyPart& foot = *Front(owner, 2);
    const int sign = facing == 0 ? 1 : -1;
    EXPECT_EQ(middle.frame, facing == 0 ? 1 : 4);
    EXPECT_EQ(middle.hitRadius[0], 24);
    EXPECT_EQ(middle.hitOffsetY[1], -9 * sign);
    EXPECT_EQ(foot.hitRadius[1], 27);
    EXPECT_EQ(foot.hitOffsetY[2], 48 * sign);
    EXPECT_EQ(FootLength(foot), 70);
    EXPECT_EQ(middle.shotTestMode, 2);
    EXPECT_EQ(middle.damageMode, 0);
    EXPECT_EQ(middle.crushes, 1);
  }
}

// ---- the walkers' two-piece gun ---------------------------------------------------------

TEST_F(Area3PartTest, TheWalkerGunFiresOneBulletPerBurstAndFreezesItsBurstAfterTheClear) {
  PlayerX = 200;
  PlayerY = 260;
  Enemy& owner = Owner(400, 300, 3);
  SpawnEnemyPartInFrontList(6, 5, 2, -8, 256, owner, nullptr, 0);
  SpawnEnemyPartInFrontList(7, 5, 12, 0, 0, owner, Front(owner, 6), 1);
  EnemyPart& barrel = *Front(owner, 7);
  int started = -1, shot = -1, ended = -1;
  for (int k = 0; k < 400 && ended < 0; ++k) {
    UpdateParts(owner);
    if (started < 0 && barrel.trigger > 0) started = k;
    if (shot < 0 && !Bullets(1).empty()) shot = k;
    if (shot >= 0 && barrel.trigger == 0) ended = k;
  }
  ASSERT_GE(started, 0);
  EXPECT_EQ(started % 60, 0);  // the update whose fire timer is a multiple of 60
  EXPECT_EQ(shot - started, 2);  // at the count of 4
  EXPECT_EQ(ended - shot, 4);    // back to 0 at 8
  EXPECT_EQ(Bullets(1).size(), 1u);

  // After the clear a burst already running stops counting and fires nothing,
  // while the barrel keeps following the mech.
  int guard = 0;
  while (barrel.trigger == 0 && guard++ < 200) UpdateParts(owner);
  ASSERT_GT(barrel.trigger, 0);
  StageClearFlag = 1;
  const int16_t frozen = barrel.trigger;
  const size_t shots = Bullets(1).size();
  PlayerY = 100;
  const double aim = barrel.aimAngle;
  for (int k = 0; k < 20; ++k) UpdateParts(owner);
  EXPECT_EQ(barrel.trigger, frozen);
  EXPECT_EQ(Bullets(1).size(), shots);
  EXPECT_NE(barrel.aimAngle, aim);
}

// ---- the homing gun ------------------------------------------------------------------------

TEST_F(Area3PartTest, TheHomingGunsGateIsScaledOnEasyAndNormalButNotOnHardAndInsane) {
  struct Case {
    int16_t difficulty;
    int32_t firstTrigger;  // the fire timer at which the first trigger starts
  };
  // EASY: 150 x 5.5 (column 1) = 825; NORMAL: 150 x 1.9 (column 2) = 285;
  // HARD and INSANE: 150 as it stands (HARD scaled would be 195).
  for (const Case c : {Case{0, 825}, Case{1, 285}, Case{2, 150}, Case{3, 150}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& owner = Owner(400, 400, 9);
    SpawnEnemyPartInBackList(6, 8, 0, 0, 768, owner, nullptr, 0);
    EnemyPart& gun = *Back(owner, 6);
    int32_t triggeredAt = -1;
    int sinceTrigger = -1;
    for (int k = 0; k < 1000 && triggeredAt < 0; ++k) {
      const int32_t timer = gun.fireTimer;
      UpdateParts(owner);
      if (gun.trigger > 0) triggeredAt = timer;
    }
    EXPECT_EQ(triggeredAt, c.firstTrigger);
    // The homing bullet leaves at the count of 13, straight up the body.
    while (Bullets(12).empty() && sinceTrigger < 30) {
      UpdateParts(owner);
      ++sinceTrigger;
    }
    EXPECT_EQ(sinceTrigger, 10);
    ASSERT_EQ(Bullets(12).size(), 1u);
    EXPECT_EQ(Bullets(12)[0]->moveAngle, 768);
    EXPECT_EQ(gun.trigger, 13);
    for (int k = 0; k < 11; ++k) UpdateParts(owner);
    EXPECT_EQ(gun.trigger, 0);
  }
}

// ---- the twin turret ---------------------------------------------------------------------------

TEST_F(Area3PartTest, TheTurretTurnsToTheMechAndEachGunFiresThreeBouncingBulletsPerVolley) {
  struct Case {
    int16_t difficulty;
    int32_t firstVolley;  // fire timer of the volley: the offset r of the 200 period
  };
  // EASY 150 x 6.859 = 1028 (column 0), NORMAL 70 x 2.56 = 179, HARD 60 x 1.6 = 96, INSANE 60.
  for (const Case c : {Case{0, 1028}, Case{1, 179}, Case{2, 96}, Case{3, 60}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    PlayerX = 600;  // right of the turret
    PlayerY = 330;
    Enemy& owner = Owner(320, 300, 14);
    SpawnEnemyPartInFrontList(14, 15, 0, 0, 256, owner, nullptr, 0);
    SpawnEnemyPartInFrontList(12, 15, 20, -20, 896, owner, Front(owner, 14), 1);
    SpawnEnemyPartInFrontList(13, 15, 20, 20, 128, owner, Front(owner, 14), 1);
    EnemyPart& turret = *Front(owner, 14);
    int32_t volleyAt = -1;
    for (int k = 0; k < 1500 && volleyAt < 0; ++k) {
      const int32_t timer = turret.fireTimer;
      UpdateParts(owner);
      if (turret.trigger > 0) volleyAt = timer;
    }
    EXPECT_EQ(turret.drawAngle, 0);
    EXPECT_EQ(volleyAt, c.firstVolley);
    int frames = 0;
    while (turret.trigger > 0 && frames < 100) {
      UpdateParts(owner);
      ++frames;
    }
    EXPECT_EQ(frames, 46);  // it counted to 2 in its first frame, then up to 47
    const std::vector<const EnemyBullet*> shots = Bullets(13);
    ASSERT_EQ(shots.size(), 6u);
    int up = 0, down = 0;
    for (const EnemyBullet* b : shots) {
      up += b->moveAngle == 896;
      down += b->moveAngle == 128;
    }
    EXPECT_EQ(up, 3);
    EXPECT_EQ(down, 3);
  }
}

// ---- the twelve-legged walker's feet -------------------------------------------------------

TEST_F(Area3PartTest, AFootThatDiesInTheAirFallsWithGravityToTheGroundFoundAtItsDeath) {
  Enemy& owner = Owner(320, 300, 14);
  SpawnEnemyPartInFrontList(2, 14, 0, 0, 256, owner, nullptr, 4);
  EnemyPart& foot = *Front(owner, 2);
  UpdateParts(owner);
  EXPECT_EQ(FootLength(foot), 32);
  EXPECT_EQ(foot.hitRadius[3], 12);
  EXPECT_EQ(foot.hitOffsetX[3], 54);
  foot.drawAngle = 256;  // the foot points straight down
  foot.state = PART_DESTROYED;
  UpdateParts(owner);
  ASSERT_EQ(foot.state, PART_AFTER_DEATH);
  EXPECT_EQ(FootRestY(foot), 480 - 32);  // its tip will rest on the floor
  EXPECT_EQ(FallingFootY(foot), 300);
  const double g = 0.24f;
  for (int n = 1; n <= 60; ++n) {
    UpdateParts(owner);
    const double want = std::min(300 + g * n * (n - 1) / 2, 448.0);
    ASSERT_NEAR(FallingFootY(foot), want, 1e-9) << n;
    ASSERT_EQ(foot.y, FallingFootY(foot)) << n;
  }
  EXPECT_EQ(FallingFootY(foot), 448);
  EXPECT_EQ(foot.state, PART_AFTER_DEATH);
}

// ---- glow ------------------------------------------------------------------------------------

TEST_F(Area3PartTest, TheGlowBlinksOnItsOwnOrFollowsItsParentsFiring) {
  Enemy& owner = Owner(320, 300, 24);
  SpawnEnemyPartInFrontList(0, 21, 0, 0, 0, owner, nullptr, 12);
  SpawnEnemyPartInFrontList(1, 21, 0, 0, 0, owner, Front(owner, 0), 0);
  EnemyPart& blink = *Front(owner, 0);
  EnemyPart& glow = *Front(owner, 1);
  UpdateParts(owner);
  EXPECT_EQ(blink.blendMode, 1);
  EXPECT_EQ(blink.blendValue, 255);
  EXPECT_EQ(glow.blendValue, 0);
  std::vector<int32_t> pictures;
  for (int k = 0; k < 25; ++k) {
    UpdateParts(owner);
    pictures.push_back(blink.frame);
  }
  // One picture every 5 frames, 12 to 15 and round again.
  EXPECT_EQ(pictures[3], 12);
  EXPECT_EQ(pictures[4], 13);
  EXPECT_EQ(pictures[9], 14);
  EXPECT_EQ(pictures[14], 15);
  EXPECT_EQ(pictures[19], 12);

  blink.trigger = 1;
  for (int k = 0; k < 10; ++k) UpdateParts(owner);
  EXPECT_EQ(glow.blendValue, 80);
  blink.trigger = 0;
  for (int k = 0; k < 5; ++k) UpdateParts(owner);
  EXPECT_EQ(glow.blendValue, 60);
}

}  // namespace
