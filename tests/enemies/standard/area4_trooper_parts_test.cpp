// The trooper and flyer parts of AREA 4 on a bare owner: the melee arm's
// reach and strike, the gunship's blade, the grenade launcher's clamped
// aim, the dangling arms, the sliding legs' crouch, the flyers' guns and the
// exhaust.
#include <gtest/gtest.h>

#include <cmath>

#include "core/angles.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/standard/area4_fixture.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/shared_parts.h"

namespace {

using area4_test::Area4Test;
using area4_test::kOwnerSlot;

// ---- the melee arm (type 9) ----------------------------------------------------------------------

// The arm sits at x 403 on an owner at 400 facing left; its last circle
// (radius 8) reaches x 319. The mech at x 260 is 59 px beyond the tip.
struct ReachCase {
  uint8_t sliding;
  bool strikes;
};

TEST_F(Area4Test, TheMeleeArmReachesSeventyTwoPxFurtherWhileItsOwnerSlides) {
  for (const ReachCase& c : {ReachCase{1, true}, ReachCase{0, false}}) {
    SCOPED_TRACE(c.sliding);
    SetUp();
    PutPlayer(260, 296);
    Enemy& owner = Owner(kOwnerSlot, 400, 300);
    owner.sliding = c.sliding;
    EnemyPart& arm = BuildPart(owner, true, 1, 9, 3, -20, 0, 0);
    const int started = StepUntil(arm, 100, [&] { return arm.trigger > 0; });
    EXPECT_EQ(started > 0, c.strikes);
    EXPECT_EQ(arm.hitRadius[5], 8);  // the reach is only lent for the test
  }
}

TEST_F(Area4Test, TheMeleeArmHurtsOnlyWhileFullyExtended) {
  PutPlayer(330, 296);
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& arm = BuildPart(owner, true, 1, 9, 3, -20, 0, 0);
  StepPart(arm);
  EXPECT_EQ(arm.contactDamage, 48);
  EXPECT_EQ(arm.shotTestMode, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(arm.hitRadius[i], 8);
    EXPECT_EQ(arm.hitOffsetX[i], (i < 5 ? -17 - 13 * i : -84));
  }
  ASSERT_GT(StepUntil(arm, 100, [&] { return arm.trigger > 1; }) + 1, 0);
  int hurting = 0;
  int maxFrame = 0;
  for (int i = 0; i < 80 && arm.trigger != 0; ++i) {
    StepPart(arm);
    if (arm.shotTestMode == 1) {
      ++hurting;
      EXPECT_EQ(arm.frame, 5);
    }
    maxFrame = std::max<int>(maxFrame, arm.frame);
  }
  EXPECT_EQ(maxFrame, 5);
  EXPECT_EQ(hurting, 16);  // fully out until its count passes 16
  EXPECT_EQ(arm.trigger, 0);
  EXPECT_EQ(arm.frame, 0);
  EXPECT_EQ(arm.shotTestMode, 0);
}

// ---- the gunship's blade (type 15, parameter 4) --------------------------------------------------------

struct BladeCase {
  int16_t ownerSubState;
  double playerX;
  bool comesOut;
};

TEST_F(Area4Test, TheBladeComesOutOnlyInAStrikeWithTheMechWithin96Px) {
  const BladeCase cases[] = {
      {5, 360, true},    // dashing, the mech 40 px away
      {4, 360, true},    // winding up
      {2, 360, false},   // breaking away: no strike
      {5, 200, false},   // striking, but the mech 200 px away
  };
  for (const BladeCase& c : cases) {
    SCOPED_TRACE(c.ownerSubState * 1000 + c.playerX);
    SetUp();
    PutPlayer(c.playerX, 316);
    Enemy& owner = Owner(kOwnerSlot, 400, 300);
    owner.subState = c.ownerSubState;
    EnemyPart& blade = BuildPart(owner, true, 3, 15, -3, 3, 0, 4);
    StepPart(blade, 20);
    EXPECT_EQ(blade.frame == 11, c.comesOut);
    EXPECT_EQ(blade.shotTestMode == 1, c.comesOut);
    EXPECT_EQ(blade.trigger, c.comesOut ? 1 : 0);
  }
}

TEST_F(Area4Test, ABladeFullyOutForSeventeenFramesRetractsAndEndsTheDash) {
  PutPlayer(360, 316);
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  owner.subState = 5;
  EnemyPart& blade = BuildPart(owner, true, 3, 15, -3, 3, 0, 4);
  StepPart(blade);
  EXPECT_EQ(blade.contactDamage, 48);
  for (int i = 0; i < 5; ++i) {
    const int16_t d = static_cast<int16_t>(57 - 10 * i);
    EXPECT_EQ(blade.hitRadius[i], 8);
    EXPECT_EQ(blade.hitOffsetX[i], -d);
    EXPECT_EQ(blade.hitOffsetY[i], d);
  }
  ASSERT_GT(StepUntil(blade, 40, [&] { return blade.frame == 11; }), 0);
  const int out = StepUntil(blade, 40, [&] { return owner.subState == 6; });
  EXPECT_EQ(out, 16);  // its count passes 16 on the 17th frame out
  owner.subState = 0;  // the gunship has braked and flies on
  const int in = StepUntil(blade, 40, [&] { return blade.frame == 4; });
  EXPECT_GT(in, 0);
  EXPECT_EQ(blade.trigger, 0);
  EXPECT_EQ(blade.shotTestMode, 0);
}

// ---- the grenade launcher (type 13) --------------------------------------------------------------------

TEST_F(Area4Test, TheLauncherShootsAMechBeyondItsArcAlongTheArcsEdgeAtTheStoredTargetsSpeed) {
  // Facing left, the launcher covers 257-767; the mech to its right asks
  // for an angle up and to the right, which the arc holds at 767.
  PutPlayer(560, 316);
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& launcher = BuildPart(owner, true, 1, 13, 3, -20, 0, 0);
  ASSERT_GT(StepUntil(launcher, 200, [&] { return launcher.trigger > 0; }), 0);
  const double storedX = ShellTargetX(launcher);
  const double storedY = ShellTargetY(launcher);
  EXPECT_EQ(storedX, PlayerX);
  int sinceTrigger = 1;
  while (Bullets(6).empty() && sinceTrigger < 200) {
    EXPECT_TRUE(launcher.trigger <= 7 || launcher.aimAngle != 767);
    StepPart(launcher);
    ++sinceTrigger;
  }
  ASSERT_EQ(Bullets(6).size(), 1u);
  EXPECT_EQ(launcher.aimAngle, 767);
  const EnemyBullet& grenade = *Bullets(6)[0];
  EXPECT_EQ(grenade.moveAngle, 767);
  // Muzzle: 50 px along the aim and 9 px to the side.
  const double mx = GetRotatedX(launcher.x, 50, -9, 767);
  const double my = GetRotatedY(GetPartVisualY(launcher), 50, -9, 767);
  double speed = 0;
  ComputeBallisticAim(storedX, storedY, mx, my, 60, speed);
  EXPECT_DOUBLE_EQ(grenade.baseSpeed, speed);
  EXPECT_EQ(launcher.trigger, 0);
}

// The mech, well inside the arc when the trigger starts, walks off before
// the grenade flies: the launcher still throws at where it stood, with that
// throw's angle and speed from the muzzle.
TEST_F(Area4Test, TheLauncherThrowsAtTheStoredTargetWithItsOwnAngleAndSpeedAfterTheMechMoves) {
  struct Case {
    const char* name;
    double movedTo;  // the mech's x once the trigger has started
  };
  for (const Case& c : {Case{"walked closer", 330}, Case{"walked away", 120}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    PutPlayer(240, 316);
    Enemy& owner = Owner(kOwnerSlot, 400, 300);
    EnemyPart& launcher = BuildPart(owner, true, 1, 13, 3, -20, 0, 0);
    ASSERT_GT(StepUntil(launcher, 200, [&] { return launcher.trigger > 0; }), 0);
    const double storedX = ShellTargetX(launcher);
    const double storedY = ShellTargetY(launcher);
    PutPlayer(c.movedTo, 316);
    for (int i = 0; i < 200 && Bullets(6).empty(); ++i) StepPart(launcher);
    ASSERT_EQ(Bullets(6).size(), 1u);
    const EnemyBullet& grenade = *Bullets(6)[0];
    const double aim = launcher.aimAngle;
    const double mx = GetRotatedX(launcher.x, 50, -9, aim);
    const double my = GetRotatedY(GetPartVisualY(launcher), 50, -9, aim);
    double speed = 0;
    const int16_t want = ComputeBallisticAim(storedX, storedY, mx, my, 60, speed);
    ASSERT_GT(want, 257);  // inside the arc: no clamp
    ASSERT_LT(want, 767);
    EXPECT_EQ(grenade.moveAngle, want);
    EXPECT_NE(grenade.moveAngle, static_cast<int16_t>(aim));  // not along the aim it reached
    EXPECT_DOUBLE_EQ(grenade.baseSpeed, speed);
  }
}

// ---- dangling arms (types 11 and 15, parameters 0-2) ------------------------------------------------------

struct ArmCase {
  int16_t param;
  double still;
};

TEST_F(Area4Test, ADanglingArmFlipsToTheMirroredAngleAsItsOwnerTurnsSides) {
  const ArmCase cases[] = {{0, 320}, {1, 208}, {2, 192}};
  for (int16_t type : {11, 15}) {
    for (const ArmCase& c : cases) {
      SCOPED_TRACE(type * 10 + c.param);
      SetUp();
      Enemy& owner = Owner(kOwnerSlot, 400, 200);
      EnemyPart& root = BuildPart(owner, false, 0, type, 0, 4, 256, 0);
      EnemyPart& mid = BuildPart(owner, false, 1, type, 15, 0, 256, 1, &root);
      EnemyPart& tip = BuildPart(owner, false, 2, type, 18, 0, 256, 2, &mid);
      EnemyPart* arm[3] = {&root, &mid, &tip};
      for (int i = 0; i < 200; ++i) {
        for (EnemyPart* p : arm) StepPart(*p);
      }
      EnemyPart& seg = *arm[c.param];
      EXPECT_EQ(seg.drawAngle, c.still);
      owner.facing = 3;
      StepPart(seg);
      EXPECT_EQ(seg.drawAngle, 1024 - c.still);
    }
  }
}

TEST_F(Area4Test, ADanglingArmSwingsBackWhileItsOwnerFliesBackward) {
  Enemy& owner = Owner(kOwnerSlot, 400, 200);
  EnemyPart& root = BuildPart(owner, false, 0, 11, 0, 4, 256, 0);
  owner.vx = 2.0;  // facing left, flying right: backward
  StepPart(root, 100);
  EXPECT_EQ(root.drawAngle, 384);
  owner.vx = -2.0;
  StepPart(root, 100);
  EXPECT_EQ(root.drawAngle, 256);
}

// ---- legs (types 0, 12, 14) -----------------------------------------------------------------------------

TEST_F(Area4Test, TheSlidingTrooperLegsSinkItsBodyFivePxStepByStep) {
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& leg = BuildPart(owner, false, 0, 12, 0, 8, 256, 0);
  owner.sliding = 1;
  StepPart(leg, 12);
  EXPECT_EQ(owner.slideCrouch, 4);  // one step every third frame from the first
  StepPart(leg);
  EXPECT_EQ(owner.slideCrouch, 5);
  StepPart(leg, 6);
  EXPECT_EQ(owner.slideCrouch, 5);
  owner.sliding = 0;
  StepPart(leg, 3);
  EXPECT_EQ(owner.slideCrouch, 4);
}

TEST_F(Area4Test, TheGrenadierLegDoesNotCrouch) {
  Enemy& owner = Owner(kOwnerSlot, 400, 300);
  EnemyPart& leg = BuildPart(owner, false, 0, 0, 0, 8, 256, 0);
  owner.sliding = 1;
  StepPart(leg, 20);
  EXPECT_EQ(owner.slideCrouch, 0);
  EXPECT_EQ(leg.viewMargin, 32);
}

// ---- the flyers' guns (type 8, type 11 parameter 3) --------------------------------------------------------

TEST_F(Area4Test, TheDodgersGunCountsBesideItsTriggerAndKeepsItsAimBelowTheBody) {
  PutPlayer(380);
  Enemy& owner = Owner(kOwnerSlot, 400, 100);
  EnemyPart& gun = BuildPart(owner, false, 0, 8, 0, 0, 256, 0);
  ASSERT_GT(StepUntil(gun, 200, [&] { return gun.trigger > 0; }), 0);
  EXPECT_EQ(AimedGunCount(gun), 1);  // the start frame counts too
  const int shot = StepUntil(gun, 40, [&] { return !Bullets(1).empty(); });
  EXPECT_EQ(shot, 7);
  EXPECT_EQ(Bullets(1)[0]->baseSpeed, 1.8);
  EXPECT_EQ(gun.trigger, 1);
  const int end = StepUntil(gun, 40, [&] { return gun.trigger == 0; });
  EXPECT_EQ(end, 8);  // the count ends at 16
  EXPECT_EQ(AimedGunCount(gun), 0);
  EXPECT_EQ(gun.frame, 0);
  EXPECT_GE(gun.aimAngle, 128);
  EXPECT_LE(gun.aimAngle, 384);
}

TEST_F(Area4Test, TheDodgersGunStartsNothingAfterTheStageClear) {
  PutPlayer(380);
  StageClearFlag = 1;
  Enemy& owner = Owner(kOwnerSlot, 400, 100);
  EnemyPart& gun = BuildPart(owner, false, 0, 8, 0, 0, 256, 0);
  StepPart(gun, 300);
  EXPECT_EQ(gun.trigger, 0);
}

TEST_F(Area4Test, TheArmFlyersGunFiresAtCountSevenAt2Point8) {
  PutPlayer(200);
  Enemy& owner = Owner(kOwnerSlot, 400, 150);
  EnemyPart& gun = BuildPart(owner, true, 3, 11, 0, -17, 256, 3);
  ASSERT_GT(StepUntil(gun, 200, [&] { return gun.trigger > 0; }), 0);
  EXPECT_EQ(gun.viewMargin, 48);
  const int shot = StepUntil(gun, 40, [&] { return !Bullets(1).empty(); });
  EXPECT_EQ(shot, 6);
  EXPECT_EQ(Bullets(1)[0]->baseSpeed, 2.8);
  EXPECT_EQ(gun.drawAngle, WrapAngle(gun.aimAngle + 512));
}

// ---- the exhaust (type 11, parameter 4) ---------------------------------------------------------------------

TEST_F(Area4Test, TheExhaustBurnsAdditiveInPictures4And5) {
  Enemy& owner = Owner(kOwnerSlot, 400, 150);
  EnemyPart& exhaust = BuildPart(owner, false, 3, 11, 16, -16, 256, 4);
  StepPart(exhaust);
  EXPECT_EQ(exhaust.blendMode, 1);
  EXPECT_EQ(exhaust.blendValue, 255);
  for (int i = 0; i < 30; ++i) {
    StepPart(exhaust);
    EXPECT_TRUE(exhaust.frame == 4 || exhaust.frame == 5) << exhaust.frame;
  }
  EXPECT_EQ(exhaust.drawAngle, 192);  // facing left and hanging still
}

}  // namespace
