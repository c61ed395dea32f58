// The walker and turret parts of AREA 4, each built on a bare owner and
// stepped through the part dispatcher: the trooper's aimed gun, the
// armoured walker's mortar volley, gun cluster and shield, the heavy
// walker's leg segments, twin gun and missile hatch, the tall walkers'
// launcher, beam cannon and sparking legs, and the turrets' guns.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "enemies/part_motion.h"
#include "enemies/standard/area4_enemies.h"
#include "enemies/standard/area4_fixture.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/shared_parts.h"

namespace {

using area4_test::Area4Test;
using area4_test::kOwnerSlot;

// ---- the trooper's aimed gun (type 1, parameter 0) -------------------------------------------

TEST_F(Area4Test, TheTrooperGunFiresOneBulletFifteenCountsIntoEachThirtyTwoCountSequence) {
  Enemy& owner = Owner(kOwnerSlot, 500, 300);
  EnemyPart& gun = BuildPart(owner, true, 1, 1, 0, -20, 0, 0);
  ASSERT_GT(StepUntil(gun, 200, [&] { return gun.trigger > 0; }), 0);
  // The gate opens on the 64th frame of the fire timer, the cooldown's
  // length, and that frame already counts 1 to 2.
  EXPECT_EQ(gun.fireTimer, 65);
  EXPECT_EQ(gun.trigger, 2);
  const int shot = StepUntil(gun, 40, [&] { return !Bullets(1).empty(); });
  EXPECT_EQ(shot, 14);  // the update that counts 15 to 16
  ASSERT_EQ(Bullets(1).size(), 1u);
  const EnemyBullet& bullet = *Bullets(1)[0];
  EXPECT_EQ(bullet.baseSpeed, 2.5);
  EXPECT_EQ(bullet.moveAngle, TruncateAndWrapAngle(gun.aimAngle));
  EXPECT_EQ(gun.recoil, 6 - 0.5);  // set by the shot, eased once by the dispatcher
  EXPECT_EQ(LiveEffects(8), 1);     // the casing
  const int end = StepUntil(gun, 40, [&] { return gun.trigger == 0; });
  EXPECT_EQ(end, 16);  // from 16 the count ends at 32
  EXPECT_EQ(Bullets(1).size(), 1u);
}

TEST_F(Area4Test, TheTrooperGunStartsNoSequenceWhileItsOwnerOnlyNoticedTheMech) {
  Enemy& owner = Owner(kOwnerSlot, 500, 300);
  owner.awareness = kAwarenessNoticed;
  EnemyPart& gun = BuildPart(owner, true, 1, 1, 0, -20, 0, 0);
  StepPart(gun, 300);
  EXPECT_EQ(gun.trigger, 0);
  EXPECT_TRUE(Bullets(1).empty());
}

// ---- the armoured walker's bomb mortar (type 1, parameter 1) -----------------------------------

struct MortarCase {
  bool facingRight;
  double playerX;
  int16_t aims[6];
};

TEST_F(Area4Test, AMortarVolleyLobsSixBombsAtSixAimPointsThirtyUnitsApart) {
  const MortarCase cases[] = {
      {false, 330, {576, 606, 636, 666, 696, 726}},
      {true, 470, {960, 930, 900, 870, 840, 810}},
  };
  for (const MortarCase& c : cases) {
    SCOPED_TRACE(c.facingRight);
    SetUp();
    PutPlayer(c.playerX);
    Enemy& owner = Owner(kOwnerSlot, 400, 300, c.facingRight);
    WeaponTurn(owner) = 0;
    EnemyPart& mortar = BuildPart(owner, true, 1, 1, 0, -32, 0, 1);
    std::vector<int16_t> aims;
    for (int i = 0; i < 400 && aims.size() < 6; ++i) {
      const size_t before = Bullets(10).size();
      StepPart(mortar);
      if (Bullets(10).size() > before) {
        EXPECT_EQ(Bullets(10).size(), before + 1);
        aims.push_back(static_cast<int16_t>(mortar.aimAngle));
      }
    }
    ASSERT_EQ(aims.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(aims[i], c.aims[i]) << i;
    for (const EnemyBullet* bomb : Bullets(10)) EXPECT_EQ(bomb->baseSpeed, 7.9);
    // The volley ends at the seventh point and hands on the turn.
    StepUntil(mortar, 100, [&] { return mortar.trigger == 0; });
    EXPECT_EQ(mortar.aimAngle, c.facingRight ? 928 : 608);
    EXPECT_EQ(WeaponTurn(owner), 1);
    EXPECT_EQ(Bullets(10).size(), 6u);
  }
}

TEST_F(Area4Test, TheMortarNeverFiresAtAMechBeyond280PxAndHandsTheTurnToTheGunBase) {
  // The muzzle stands 67 px ahead of the mortar at x 400: the mech at x 20
  // is 313 px from it.
  PutPlayer(20);
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  WeaponTurn(owner) = 0;
  EnemyPart& mortar = BuildPart(owner, true, 1, 1, 0, -32, 0, 1);
  StepPart(mortar, 600);
  EXPECT_EQ(WeaponTurn(owner), 2);
  EXPECT_EQ(mortar.trigger, 0);
  EXPECT_TRUE(Bullets(10).empty());
}

// ---- the gun cluster (type 1, parameters 2 and 3) -------------------------------------------------

TEST_F(Area4Test, AClusterVolleyFansTheOuterGunsToSixtyFourThenFiresThreeShotsFromEachGun) {
  PutPlayer(200, 300 + 16);
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  WeaponTurn(owner) = 2;  // the base's turn
  EnemyPart& base = BuildPart(owner, false, 4, 1, 16, -40, 0, 2);
  EnemyPart* guns[3];
  for (int i = 0; i < 3; ++i) {
    const double ay = (i - 1) * 6;
    guns[i] = &BuildPart(owner, false, i + 1, 1, i == 1 ? 16 : 14, ay, 160, 3, &base);
  }
  std::vector<int> shotFrames[3];
  bool fannedBeforeFirstShot = false;
  for (int frame = 0; frame < 400; ++frame) {
    size_t before[3];
    for (int i = 0; i < 3; ++i) {
      before[i] = Bullets(1).size();
      StepPart(*guns[i]);
      if (Bullets(1).size() > before[i]) {
        if (Bullets(1).size() == 1) {
          fannedBeforeFirstShot = ClusterFanOffset(*guns[0]) == -64 &&
                                  ClusterFanOffset(*guns[1]) == 0 &&
                                  ClusterFanOffset(*guns[2]) == 64;
        }
        shotFrames[i].push_back(frame);
      }
    }
    StepPart(base);
    if (WeaponTurn(owner) == 0) break;
  }
  EXPECT_TRUE(fannedBeforeFirstShot);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(shotFrames[i].size(), 3u);
    EXPECT_EQ(shotFrames[i][1] - shotFrames[i][0], 6);
    EXPECT_EQ(shotFrames[i][2] - shotFrames[i][1], 6);
  }
  EXPECT_EQ(Bullets(1).size(), 9u);
  EXPECT_EQ(base.trigger, 0);
  EXPECT_EQ(WeaponTurn(owner), 0);  // the turn is the mortar's again
  for (const EnemyBullet* b : Bullets(1)) EXPECT_EQ(b->baseSpeed, 1.9);
}

// ---- the shield (type 16, parameter below 8) -------------------------------------------------------

TEST_F(Area4Test, TheShieldBreaksAfterExactly1100DamageAndCannotBeRaisedAgain) {
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& shield = BuildPart(owner, false, 5, 16, 0, -32, 0, 0);
  StepPart(shield);
  EXPECT_EQ(shield.hp, 20000);
  EXPECT_EQ(shield.damageMode, 2);
  EXPECT_EQ(shield.scoreValue, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shield.hitRadius[i], 11);
    EXPECT_EQ(shield.hitOffsetX[i], -28 + 18 * i);
    EXPECT_EQ(shield.hitOffsetY[i], 29);
  }
  // Lowered it takes no shots; raised it does.
  EXPECT_EQ(shield.shotTestMode, 0);
  shield.trigger = 1;
  StepPart(shield, 20);
  EXPECT_EQ(shield.shotTestMode, 2);
  EXPECT_EQ(shield.frame, 1);
  EXPECT_EQ(shield.attachX, -6);
  EXPECT_EQ(shield.aimAngle, 768);

  DamageEnemyPart(shield, 1099);
  StepPart(shield);
  EXPECT_EQ(shield.damageMode, 2);
  EXPECT_EQ(shield.frame, 1);
  DamageEnemyPart(shield, 1);
  StepPart(shield);
  EXPECT_EQ(shield.damageMode, 1);
  EXPECT_EQ(shield.shotTestMode, 0);
  EXPECT_EQ(shield.frame, 2);
  EXPECT_EQ(shield.trigger, 0);
  EXPECT_EQ(shield.state, PART_ACTIVE);
  shield.trigger = 1;
  StepPart(shield, 5);
  EXPECT_EQ(shield.trigger, 0);
  EXPECT_EQ(shield.shotTestMode, 0);
  EXPECT_EQ(shield.frame, 2);
}

// ---- the heavy walker's parts (types 2 and 3) --------------------------------------------------------

struct SegmentCase {
  int16_t param;
  int16_t radii[3];
  int16_t xs[3];
  int16_t ys[3];
  double limbLength;  // the foot's reach
};

TEST_F(Area4Test, TheHeavyWalkerLegSegmentsAreArmourWithTheirOwnCircles) {
  const SegmentCase cases[] = {
      {0, {29, 13, -1}, {0, 45, 0}, {0, 0, 0}, 0},
      {1, {16, 13, -1}, {16, 46, 0}, {0, 0, 0}, 0},
      {2, {16, 7, 7}, {2, 11, 11}, {0, -23, 23}, 14},
  };
  for (const SegmentCase& c : cases) {
    for (bool right : {false, true}) {
      SCOPED_TRACE(c.param * 10 + right);
      SetUp();
      Enemy& owner = Owner(kOwnerSlot, 400, 300, right);
      EnemyPart& seg = BuildPart(owner, true, 0, 2, 0, 0, 768, c.param);
      StepPart(seg);
      EXPECT_EQ(seg.frame, c.param + (right ? 3 : 0));
      EXPECT_EQ(seg.shotTestMode, 2);
      EXPECT_EQ(seg.damageMode, 0);
      EXPECT_EQ(seg.crushes, 1);
      EXPECT_EQ(seg.viewMargin, 80);
      EXPECT_EQ(FootLength(seg), c.limbLength);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seg.hitRadius[i], c.radii[i]) << i;
        if (c.radii[i] > 0) {
          EXPECT_EQ(seg.hitOffsetX[i], c.xs[i]) << i;
          EXPECT_EQ(seg.hitOffsetY[i], c.ys[i]) << i;  // they do not flip
        }
      }
      // The owner's death leaves the segment as wreckage.
      owner.state = ENEMY_DESTROYED;
      StepPart(seg, 2);
      EXPECT_EQ(seg.state, PART_AFTER_DEATH);
    }
  }
}

struct SweepCase {
  int16_t difficulty;
  double factor;    // column 1 of the fourth AREA's balance table
  int sweepFrames;  // 160 units at 2.4 x 1000 / factor
  int pairs;
};

TEST_F(Area4Test, TheTwinGunSweepsFromPlus80ToMinus80FasterOnHarderDifficulties) {
  // Column-1 factors of the fourth AREA's table: INSANE 1000, NORMAL
  // 1000 + (2560 - 1000) x 55% = 1858, EASY 1000 + 4500 x 55% = 3475.
  const SweepCase cases[] = {
      {3, 1000, 67, 4},   // 160 / 2.4; pairs at counts 15, 30, 45, 60
      {1, 1858, 124, 4},  // 160 / 1.2917; every 27 counts: 27, 54, 81, 108
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    PutPlayer(200);
    Enemy& owner = Owner(kOwnerSlot, 400, 300);
    EnemyPart& gun = BuildPart(owner, true, 4, 3, 0, -56, 0, 0);
    ASSERT_GT(StepUntil(gun, 2000, [&] { return gun.trigger > 0; }), 0);
    const double step = 80 - TwinGunSweep(gun);  // the start frame already swept once
    EXPECT_NEAR(step, 2.4 * 1000 / c.factor, 1e-9);
    const double aim = gun.aimAngle;
    const int frames = StepUntil(gun, 400, [&] { return gun.trigger == 0; });
    EXPECT_EQ(frames + 1, c.sweepFrames);
    EXPECT_EQ(TwinGunSweep(gun), -80);
    EXPECT_EQ(gun.aimAngle, aim);  // it holds its aim while it sweeps
    EXPECT_EQ(gun.drawAngle, WrapAngle(aim - 80));
    EXPECT_EQ(static_cast<int>(Bullets(3).size()), 2 * c.pairs);
  }
}

TEST_F(Area4Test, TheMissileHatchOpensUpwardAndStaysOpenForFortyFrames) {
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& hatch = BuildPart(owner, true, 3, 3, 30, -91, 0, 1);
  ASSERT_GT(StepUntil(hatch, 400, [&] { return hatch.trigger > 0; }), 0);
  EXPECT_EQ(hatch.fireTimer % 320, 241);  // opened on 240 of its 320-frame rhythm
  EXPECT_EQ(hatch.frame, 1);
  const int open = StepUntil(hatch, 100, [&] { return hatch.aimAngle == 256; });
  EXPECT_EQ(open, 15);  // 16 units a frame from 0, the opening frame included
  const int held = StepUntil(hatch, 100, [&] { return hatch.trigger == 0; });
  EXPECT_EQ(held, 39);  // 40 frames at 256 including the one it arrived in
  EXPECT_EQ(hatch.drawAngle, WrapAngle(owner.bodyAngle + 256));
}

// ---- the tall walkers' launcher, beam cannon and legs (types 4, 5, 18) ------------------------------

TEST_F(Area4Test, TheLauncherFiresFourWaypointMissilesTenFramesApartPerSalvo) {
  PutPlayer(200);
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& launcher = BuildPart(owner, false, 1, 5, 0, -32, 0, 0);
  std::vector<int> launches;
  int salvoStart = -1;
  for (int frame = 0; frame < 180; ++frame) {
    const size_t before = Missiles(3).size();
    StepPart(launcher);
    if (salvoStart < 0 && launcher.trigger > 0) salvoStart = frame;
    if (Missiles(3).size() > before) launches.push_back(frame);
  }
  ASSERT_EQ(launches.size(), 4u);
  EXPECT_EQ(launches[0] - salvoStart, 18);  // the count, which starts at 2, reaches 20
  for (int i = 1; i < 4; ++i) EXPECT_EQ(launches[i] - launches[i - 1], 10);
  EXPECT_EQ(launcher.trigger, 0);
}

struct Area4BeamCase {
  int16_t difficulty;
  int16_t chargeCount;  // 120, stretched by 19/14 below HARD
};

TEST_F(Area4Test, TheBeamCannonChargesAtItsStartCountAndFiresAtSeventy) {
  const Area4BeamCase cases[] = {{3, 120}, {2, 120}, {1, 162}};
  for (const Area4BeamCase& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    PutPlayer(200);
    Enemy& owner = Owner(kOwnerSlot, 400, 300);
    EnemyPart& cannon = BuildPart(owner, false, 1, 18, 0, -32, 0, 0);
    ASSERT_GT(StepUntil(cannon, 3000, [&] { return cannon.trigger > 0; }), 0);
    EXPECT_EQ(cannon.trigger, c.chargeCount - 1);
    EXPECT_EQ(SeRequested[33], 1);
    ASSERT_EQ(Bullets(9).size(), 1u);
    const EnemyBullet& charge = *Bullets(9)[0];
    EXPECT_EQ(charge.anchorPart, &cannon);
    EXPECT_EQ(charge.workA, 0);
    EXPECT_EQ(charge.beamOffsetX, 80);
    EXPECT_EQ(charge.beamOffsetY, -9);
    const int untilFiring = StepUntil(cannon, 400, [&] { return BeamBurning(cannon) == 1; });
    EXPECT_EQ(untilFiring, c.chargeCount - 70);
    EXPECT_EQ(SeRequested[36], 1);
    int firing = 0;
    for (const EnemyBullet* b : Bullets(9)) firing += b->workA == 18 ? 1 : 0;
    EXPECT_EQ(firing, 1);
  }
}

TEST_F(Area4Test, ADyingWalkersFrontLegThrowsAFireballEverySixFrames) {
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& back = BuildPart(owner, false, 0, 4, 0, 15, 256, 0);
  EnemyPart& front = BuildPart(owner, true, 0, 4, 0, 15, 768, 0);
  StepPart(back);
  StepPart(front);
  owner.state = ENEMY_DESTROYED;
  StepPart(back);  // the dispatcher turns them to state 3
  StepPart(front);
  ASSERT_EQ(front.state, PART_DESTROYED);
  for (Effect& effect : EffectTable) effect = Effect{};
  for (int i = 0; i < 12; ++i) {
    StepPart(back);
    StepPart(front);
  }
  EXPECT_EQ(LiveEffects(3), 2);
  EXPECT_EQ(front.state, PART_DESTROYED);  // they stay until the wreck is gone
}

TEST_F(Area4Test, TheTallWalkerLegsTakeTheirPictureOffsetFromTheParameterAndTheArmouredOnesFrom8) {
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& leg = BuildPart(owner, false, 0, 17, 0, 15, 256, 0);
  EnemyPart& armoured = BuildPart(owner, false, 1, 16, 0, 15, 256, 8);
  StepPart(leg);
  StepPart(armoured);
  EXPECT_EQ(LegPictureOffset(leg), 0);
  EXPECT_EQ(LegPictureOffset(armoured), 8);
  EXPECT_GE(armoured.frame, 8);
  EXPECT_EQ(leg.viewMargin, 48);
  EXPECT_EQ(armoured.viewMargin, 48);
  EXPECT_EQ(armoured.damageMode, 1);  // a leg, not the shield
}

// ---- the turrets' guns (types 6 and 7) -------------------------------------------------------------

TEST_F(Area4Test, TheSmallTurretGunAimsBelowItsTurretAndFiresAtCountSeven) {
  PutPlayer(260);
  Enemy& owner = Owner(kOwnerSlot, 400, 100);
  owner.bodyAngle = 256;
  EnemyPart& gun = BuildPart(owner, false, 0, 6, 16, 0, 256, 0);
  ASSERT_GT(StepUntil(gun, 200, [&] { return gun.trigger > 0; }), 0);
  const int shot = StepUntil(gun, 40, [&] { return !Bullets(1).empty(); });
  EXPECT_EQ(shot, 6);  // the start frame counts 1 to 2; the shot leaves counting 7 to 8
  EXPECT_EQ(Bullets(1)[0]->baseSpeed, 2.6);
  // The aim stays in the lower half circle about the turret's body.
  EXPECT_GT(gun.aimAngle, 0);
  EXPECT_LT(gun.aimAngle, 512);
  EXPECT_EQ(gun.drawAngle, gun.aimAngle);
}

TEST_F(Area4Test, TheSweepingGunSweepsTowardTheMechsSideWhileItFires) {
  PutPlayer(500);  // right of the turret
  Enemy& owner = Owner(kOwnerSlot, 400, 100);
  owner.bodyAngle = 256;
  EnemyPart& gun = BuildPart(owner, false, 0, 7, 26, 0, 256, 0);
  ASSERT_GT(StepUntil(gun, 400, [&] { return gun.trigger > 0; }), 0);
  EXPECT_EQ(SweepsRight(gun), 1);
  const double aim = gun.aimAngle;
  const int frames = StepUntil(gun, 200, [&] { return gun.trigger == 0; });
  EXPECT_EQ(frames + 1, 67);  // 160 units at 2.4, the start frame included
  EXPECT_EQ(LeftSweep(gun), -80);
  EXPECT_EQ(RightSweep(gun), 80);
  EXPECT_EQ(SweepDrawTarget(gun), WrapAngle(aim + 80));
  EXPECT_EQ(Bullets(3).size(), 5u);  // counts 12, 24, 36, 48, 60
}

}  // namespace
