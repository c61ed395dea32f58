// The standard parts of AREA 2 on their owners: the shielded heavy walker's
// shield and its two guns taking turns, the heavy walker's beam cannon and
// missile hatch, the spinning blade, the sweeping sensor laser and the
// sensor car's emitter, the falling limbs and the smoking legs of wrecks.
#include "enemies/standard/area2_parts.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/area2_enemies.h"
#include "enemies/standard/area2_fixture.h"
#include "enemies/standard/shared_parts.h"
#include "support/effect_counts.h"
#include "world/enemy_hits.h"

namespace area2_test {
namespace {

// ---- the shielded heavy walker's shield and guns -------------------------------------

class ShieldWalkerTest : public Area2Test {
 protected:
  // The walker at x 560 facing the mech at 320.
  Enemy& SpawnWalker() {
    Enemy& e = Spawn(14, 17);
    Step(e);
    return e;
  }
  static EnemyPart& Shield(const Enemy& e) { return *Back(e, 1); }
  static EnemyPart& MachineGun(const Enemy& e) { return *Back(e, 2); }
  static EnemyPart& GrenadeGun(const Enemy& e) { return *Front(e, 1); }
};

TEST_F(ShieldWalkerTest, TheShieldSlidesForwardAndTakesTheShotsWhileRaised) {
  Enemy& e = SpawnWalker();
  EnemyPart& shield = Shield(e);
  EXPECT_EQ(shield.hp, 20000);
  EXPECT_EQ(shield.scoreValue, 0);
  EXPECT_EQ(shield.attachX, 12);
  PlayerFacingLean = 48;  // the mech leans toward it: it stands in front
  Step(e);
  EXPECT_EQ(shield.trigger, 1);
  EXPECT_EQ(shield.attachX, 8);  // -6 approached by 4 per frame
  Step(e, 4);
  EXPECT_EQ(shield.attachX, -6);
  EXPECT_EQ(shield.frame, 1);
  EXPECT_EQ(shield.shotTestMode, 2);
  // A shot on the raised shield wears the shield, not the body.
  const int32_t bodyHp = e.hp;
  ShootAt(GetEnemyPartCircleX(shield, 2), GetEnemyPartCircleY(shield, 2), 7);
  Step(e);
  EXPECT_EQ(shield.hp, 20000 - 7);
  EXPECT_EQ(e.hp, bodyHp);
}

TEST_F(ShieldWalkerTest, TheShieldBreaksAfter1000DamageAndNeverRisesAgain) {
  const Footprint medium = ReferenceFootprint([] { SpawnMediumExplosion(400, 300, true); });
  Enemy& e = SpawnWalker();
  EnemyPart& shield = Shield(e);
  PlayerFacingLean = 48;
  Step(e, 5);
  DamageEnemyPart(shield, 999);
  Step(e);
  EXPECT_EQ(shield.damageMode, 2);  // 999 is not enough
  EXPECT_EQ(shield.trigger, 1);
  DamageEnemyPart(shield, 1);
  ClearEffects();
  ResetAllEnemyBullets();
  Step(e);
  EXPECT_EQ(shield.damageMode, 1);
  EXPECT_EQ(shield.shotTestMode, 0);
  EXPECT_EQ(CountBullets(15), medium.debris);  // a medium explosion
  EXPECT_EQ(shield.state, PART_ACTIVE);
  // The mech still stands in front: the walker raises it, it stays down.
  Step(e, 10);
  EXPECT_EQ(shield.trigger, 0);
  EXPECT_EQ(shield.frame, 0);
  EXPECT_EQ(shield.shotTestMode, 0);
  EXPECT_EQ(shield.attachX, 12);
}

TEST_F(ShieldWalkerTest, TheMachineGunFiresFiveHeavyShotsWhenItHasTheTurn) {
  Enemy& e = SpawnWalker();
  Step(e);
  ASSERT_EQ(e.awareness, kAwarenessAlerted);
  ShieldWalkerGunTurn(e) = 1;  // the machine gun's turn
  EnemyPart& gun = MachineGun(e);
  int frame = 1;  // frames since the alert
  while (gun.trigger == 0 && frame < 400) {
    Step(e);
    ++frame;
  }
  ASSERT_EQ(gun.trigger, 1);
  // Its timer met 90 + 30 (the shield being down) with the mech in front.
  EXPECT_EQ(frame, 121);
  while (gun.trigger == 1 && frame < 500) {
    Step(e);
    ++frame;
  }
  ASSERT_EQ(gun.trigger, 2);  // aimed at the burst's angle
  std::vector<int> shots;
  for (int k = 1; k <= 44; ++k) {
    const int before = CountBullets(3);
    Step(e);
    if (CountBullets(3) > before) shots.push_back(k);
    if (gun.trigger == 0) break;
  }
  EXPECT_EQ(shots, (std::vector<int>{6, 14, 22, 30, 38}));
  EXPECT_EQ(gun.trigger, 0);
  for (const EnemyBullet* b : Bullets(3)) EXPECT_EQ(b->baseSpeed, 3.1);
}

TEST_F(ShieldWalkerTest, TheMachineGunHoldsFireAndGivesUpTheTurnWhileTheMechIsOutOfItsFront) {
  Enemy& e = SpawnWalker();
  Step(e);
  ASSERT_EQ(e.awareness, kAwarenessAlerted);
  ShieldWalkerGunTurn(e) = 1;
  for (int k = 0; k < 300; ++k) {
    PutPlayer(e.x, 100);  // straight above it: 256 from the way it faces
    e.awareness = kAwarenessAlerted;
    e.alertTimer = 1600;
    Step(e);
    ASSERT_EQ(MachineGun(e).trigger, 0) << k;
  }
  EXPECT_EQ(CountBullets(3), 0);
  EXPECT_EQ(ShieldWalkerGunTurn(e), 0);  // the turn went back to the grenade gun
}

TEST_F(ShieldWalkerTest, TheGrenadeGunsThreeShellsAimNinetySixPixelsApartFromShortOfTheMech) {
  Enemy& e = SpawnWalker();
  ShieldWalkerGunTurn(e) = 0;  // the grenade gun's turn
  EnemyPart& gun = GrenadeGun(e);
  int frame = 0;
  while (gun.trigger == 0 && frame < 400) {
    Step(e);
    ++frame;
  }
  ASSERT_GE(gun.trigger, 1);
  const double standX = GetPlayerHitCircleX(0);
  const double standY = GetPlayerHitCircleY(0);
  EXPECT_EQ(ShellTargetX(gun), standX - 96);
  std::vector<int> shellFrames;
  for (int k = 1; k <= 60 && CountBullets(10) < 3; ++k) {
    const int before = CountBullets(10);
    Step(e);
    if (CountBullets(10) > before) shellFrames.push_back(k);
  }
  ASSERT_EQ(shellFrames.size(), 3u);
  EXPECT_EQ(shellFrames[1] - shellFrames[0], 5);  // the counts 8, 13 and 18
  EXPECT_EQ(shellFrames[2] - shellFrames[1], 5);
  EXPECT_EQ(gun.trigger, 0);  // the salvo is over
  // Each shell is thrown to land 60 frames later on its own point.
  const std::vector<const EnemyBullet*> shells = Bullets(10);
  for (size_t i = 0; i < shells.size(); ++i) {
    SCOPED_TRACE(i);
    double speed = 0;
    const int16_t angle =
        ComputeBallisticAim(standX - 96 + 96.0 * i, standY, shells[i]->x, shells[i]->y, 60, speed);
    EXPECT_EQ(shells[i]->moveAngle, angle);
    EXPECT_EQ(shells[i]->baseSpeed, speed);
    EXPECT_EQ(shells[i]->speed, speed);  // raw: not scaled
  }
}

TEST_F(ShieldWalkerTest, TheGrenadeGunRestsWhileTheMachineGunFires) {
  Enemy& e = SpawnWalker();
  ShieldWalkerGunTurn(e) = 0;
  EnemyPart& gun = GrenadeGun(e);
  MachineGun(e).trigger = 5;  // stays set: the test holds it
  for (int k = 0; k < 300; ++k) {
    MachineGun(e).trigger = 5;
    Step(e);
    ASSERT_EQ(gun.trigger, 0) << k;
  }
  EXPECT_EQ(CountBullets(10), 0);
}

// ---- the heavy walker's beam cannon and hatch -----------------------------------------

struct BeamCase {
  int16_t difficulty;
  int charge;  // frames from the aiming beam to the firing one
};

TEST_F(Area2Test, TheBeamCannonChargesAndThenBurnsNinetyFrames) {
  // The charge is ScaleIntervalLowDifficulty(140) - 90: 190 - 90 below HARD.
  const BeamCase cases[] = {{1, 100}, {2, 50}, {3, 50}};
  for (const BeamCase& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = Spawn(2, 16);
    Step(e);
    EnemyPart& cannon = *Back(e, 3);
    int frame = 0;
    while (CountBullets(9) == 0 && frame < 1500) {
      Step(e);
      ++frame;
    }
    ASSERT_EQ(CountBullets(9), 1);
    EXPECT_EQ(Bullets(9)[0]->workA, 0);  // the aiming beam
    EXPECT_EQ(Bullets(9)[0]->beamOffsetX, 50);
    int charge = 0;
    while (CountBullets(9) == 1 && charge < 300) {
      Step(e);
      ++charge;
    }
    EXPECT_EQ(charge, c.charge);
    ASSERT_EQ(CountBullets(9), 2);
    EXPECT_EQ(Bullets(9)[1]->workA, 8);  // the firing beam
    EXPECT_EQ(BeamBurning(cannon), 1);
    int burn = 1;  // frames with the beam burning, this one the first
    for (;;) {
      Step(e);
      if (BeamBurning(cannon) != 1 || burn >= 300) break;
      ++burn;
    }
    EXPECT_EQ(burn, 90);
  }
}

TEST_F(Area2Test, TheHatchOpensInSixteenFramesAndClosesAfterFortyOpen) {
  Enemy& e = Spawn(2, 17);
  Step(e);
  EnemyPart& hatch = *Front(e, 3);
  ASSERT_EQ(hatch.frame, 1);  // facing left
  hatch.trigger = 1;
  for (int k = 1; k <= 16; ++k) Step(e);
  EXPECT_EQ(hatch.aimAngle, 256);  // 16 per frame
  EXPECT_EQ(HatchOpenFrames(hatch), 0);
  for (int k = 1; k <= 39; ++k) Step(e);
  EXPECT_GT(hatch.trigger, 0);
  Step(e);
  EXPECT_EQ(hatch.trigger, 0);
  EXPECT_EQ(HatchOpenFrames(hatch), 40);
  Step(e, 16);
  EXPECT_EQ(hatch.aimAngle, 0);  // shut again
  EXPECT_EQ(hatch.drawAngle, WrapAngle(e.bodyAngle + hatch.aimAngle));
}

// ---- the leaping trooper's blade ----------------------------------------------------------

TEST_F(Area2Test, TheBladeSpinsAndCutsOnlyWhileItsTrooperFacesASide) {
  Enemy& e = Spawn(9, 17);
  Step(e);
  EnemyPart& blade = *Back(e, 1);
  EXPECT_EQ(blade.hitRadius[0], 16);
  EXPECT_EQ(blade.contactDamage, 32);
  ASSERT_EQ(e.facing, 0);
  const double angle = blade.drawAngle;
  Step(e);
  EXPECT_EQ(blade.shotTestMode, 1);
  EXPECT_EQ(blade.drawAngle, WrapAngle(angle - 32));  // spinning backward facing left
  e.facing = 1;                                       // turning
  e.targetFacing = 0;
  Step(e);
  EXPECT_EQ(blade.shotTestMode, 0);
  PutPlayer(900);  // now to its right: it keeps facing right
  e.facing = 3;
  e.targetFacing = 3;
  const double right = blade.drawAngle;
  Step(e);
  EXPECT_EQ(blade.shotTestMode, 1);
  EXPECT_EQ(blade.drawAngle, WrapAngle(right + 32));
}

// ---- the sensor's sweeping laser ----------------------------------------------------------

TEST_F(Area2Test, TheSensorLaserMakesItsBeamAt16SweepsAndRests124FramesAtEachEnd) {
  Enemy& sensor = Spawn(17, 12, 0, 5);  // looking right: sweeps 768 to 256
  Step(sensor);
  EnemyPart& laser = *Front(sensor, 0);
  EXPECT_EQ(SweepArcStart(laser), 768);
  EXPECT_EQ(SweepArcEnd(laser), 256);
  EXPECT_EQ(SweepStep(laser), 4);
  int updates = 1;
  while (CountBullets(13) == 0 && updates < 100) {
    Step(sensor);
    ++updates;
  }
  EXPECT_EQ(updates, 16);
  EXPECT_EQ(Bullets(13)[0]->anchorPart, &laser);
  EXPECT_EQ(Bullets(13)[0]->beamOffsetX, 16);
  // From the 128th update on it sweeps by 4 a frame.
  Step(sensor, 128 - 16 - 1);
  EXPECT_EQ(laser.drawAngle, 0);
  Step(sensor);
  EXPECT_EQ(laser.drawAngle, 4);
  Step(sensor, 63);
  EXPECT_EQ(laser.drawAngle, 256);
  int rest = 0;  // frames it stays at the end after the one that reached it
  for (;;) {
    Step(sensor);
    if (laser.drawAngle != 256 || rest >= 300) break;
    ++rest;
  }
  EXPECT_EQ(rest, 124);
  EXPECT_EQ(laser.drawAngle, 252);
  EXPECT_EQ(laser.aimAngle, laser.drawAngle);
}

TEST_F(Area2Test, TheSensorLaserSweepsTheOtherWayForTheUpperParameters) {
  Enemy& sensor = Spawn(17, 12, 5, 5);  // looking down, parameter above 3
  Step(sensor);
  EnemyPart& laser = *Front(sensor, 0);
  EXPECT_EQ(SweepArcStart(laser), 0);
  EXPECT_EQ(SweepArcEnd(laser), 512);
  EXPECT_EQ(SweepStep(laser), -4);
  Step(sensor, 127);
  EXPECT_EQ(laser.drawAngle, 252);
}

TEST_F(Area2Test, TheAlarmWithdrawsTheSensorBeamAndItIsMadeAgainAfterwards) {
  Enemy& sensor = Spawn(17, 12, 0, 5);
  Step(sensor, 20);
  ASSERT_EQ(CountBullets(13), 1);
  RunBulletPass();  // the beam takes up its place
  AlarmFlag = 1;
  RunBulletPass();
  RunBulletPass();
  EXPECT_EQ(CountBullets(13), 0);  // every sensor beam goes out
  Step(sensor, 30);
  EXPECT_EQ(SensorBeamTimer(*Front(sensor, 0)), 0);
  EXPECT_EQ(CountBullets(13), 0);
  AlarmFlag = 0;
  Step(sensor, 15);
  EXPECT_EQ(CountBullets(13), 0);
  Step(sensor);
  EXPECT_EQ(CountBullets(13), 1);
}

// ---- the sensor car's emitter ----------------------------------------------------------------

TEST_F(Area2Test, TheEmitterTurnsOverThirtySixFramesAfterItsCarReverses) {
  SetTile(8, kSpawnRow, 1);  // a wall on the car's way left
  Enemy& car = Spawn(19, 12);
  Step(car);
  EnemyPart& emitter = *Back(car, 0);
  EXPECT_EQ(emitter.drawAngle, 512);
  EXPECT_EQ(EmitterTurn(emitter), 3);
  EXPECT_EQ(CountBullets(13), 1);  // its beam comes at once
  int frames = 0;
  while (CarPauseLeft(car) != 20 && frames < 800) {
    Step(car);
    ++frames;
  }
  ASSERT_EQ(CarPauseLeft(car), 20);
  EXPECT_EQ(EmitterTurn(emitter), 3);  // it waits for the end of the pause
  int turn = 0;
  while (EmitterTurn(emitter) < 12 && turn < 100) {
    Step(car);
    ++turn;
  }
  EXPECT_GE(turn, 33);
  EXPECT_LE(turn, 36);
  EXPECT_EQ(EmitterPose(emitter), 3);
  EXPECT_EQ(emitter.drawAngle, 0);
  EXPECT_EQ(emitter.frame, 3);
  EXPECT_EQ(CountBullets(13), 1);  // no new beam for a reversal
}

// ---- the drone's gun and the heavy trooper's launcher ------------------------------------

TEST_F(Area2Test, TheDronesGunShootsDownwardSevenFramesIntoItsCount) {
  Enemy& e = Spawn(7, 10, 0, 4);  // x 336, 160 px above the mech
  Step(e);
  EnemyPart& gun = *Back(e, 0);
  EXPECT_EQ(gun.frame, 0);  // the drone gun's picture
  int frames = 0;
  while (FlierGunCount(gun) == 0 && frames < 400) {
    e.x = 336;  // hold it above the mech
    e.y = 144;
    Step(e);
    ++frames;
  }
  ASSERT_EQ(FlierGunCount(gun), 1);
  EXPECT_EQ(CountBullets(1), 0);
  for (int k = 1; k <= 7; ++k) Step(e);
  ASSERT_EQ(CountBullets(1), 1);
  const int16_t angle = Bullets(1)[0]->moveAngle;
  EXPECT_GE(angle, 128);  // into the arc below the drone
  EXPECT_LE(angle, 384);
  Step(e, 9);
  EXPECT_EQ(FlierGunCount(gun), 0);  // the count of 16 is over
  EXPECT_EQ(CountBullets(1), 1);
}

TEST_F(Area2Test, TheHeavyTroopersLauncherKeepsAMarginOf48InArea2) {
  Enemy& e = Spawn(8, 17);
  Step(e, 2);
  int launchers = 0;
  for (int list = 0; list < 2; ++list) {
    const int count = list == 0 ? e.partCountA : e.partCountB;
    for (int i = 0; i < count; ++i) {
      const EnemyPart* part = list == 0 ? Back(e, i) : Front(e, i);
      if (part == nullptr || part->type != 13) continue;
      ++launchers;
      EXPECT_EQ(part->viewMargin, 48);
    }
  }
  EXPECT_EQ(launchers, 1);
}

// ---- limbs and legs of the wrecks -------------------------------------------------------------

using test_support::CountEffects;

TEST_F(Area2Test, TheWalkersTwelveLimbsBreakOffInAFireballEach) {
  Enemy& e = Spawn(3, 17);
  Step(e, 3);
  e.state = ENEMY_DESTROYED;
  Step(e);  // the body's death, the parts follow it
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  ClearEffects();
  Step(e);
  EXPECT_EQ(CountEffects(2), 12);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Back(e, i)->state, PART_FREE) << i;
    EXPECT_EQ(Front(e, i)->state, PART_FREE) << i;
  }
}

TEST_F(Area2Test, TheShieldedWalkersFrontLegSmokesEverySixFramesWhileItsWreckFalls) {
  Enemy& e = Spawn(14, 17, 0, 4);  // high above the floor: a long fall
  Step(e);
  e.state = ENEMY_DESTROYED;
  Step(e);
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  EnemyPart& front = *Front(e, 0);
  EnemyPart& back = *Back(e, 0);
  int smoke = 0;
  for (int k = 0; k < 24; ++k) {
    ClearEffects();
    Step(e);
    ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
    smoke += CountEffects(3);
  }
  EXPECT_EQ(smoke, 4);
  EXPECT_EQ(front.state, PART_DESTROYED);  // it stays, smoking
  EXPECT_EQ(back.state, PART_DESTROYED);
}

}  // namespace
}  // namespace area2_test
