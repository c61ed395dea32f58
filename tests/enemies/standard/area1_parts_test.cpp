// The standard parts of AREA 1 carried by their enemies: when the guns aim
// and fire, the beam cannon's charge and burn, the melee arm's reach, the
// mortar's remembered target, the lights and the limbs after death.
#include "enemies/standard/area1_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/standard/area1_fixture.h"
#include "enemies/standard/shared_parts.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

using area1_test::Area1Test;
using area1_test::kFloorY;

// ---- trooper gun arm ----------------------------------------------------------------

TEST_F(Area1Test, AGunArmAimedMoreThanSixtyFourAwayFromItsTargetNeverStartsAShot) {
  Enemy& trooper = Spawn(1, 17);  // x 560, the mech at 320 on its left
  PutPlayer(320);
  Step(trooper);
  EnemyPart* arm = Front(trooper, 1);
  for (int frame = 0; frame < 300; ++frame) {
    arm->aimAngle = 700;  // held up and away from the mech
    Step(trooper);
    ASSERT_EQ(arm->trigger, 0) << frame;
  }
  EXPECT_TRUE(Bullets(1).empty());
  // Let go, it turns onto the mech and fires.
  for (int frame = 0; frame < 300 && Bullets(1).empty(); ++frame) Step(trooper);
  EXPECT_EQ(Bullets(1).size(), 1u);
}

// ---- turret guns ------------------------------------------------------------------------

TEST_F(Area1Test, ATwinGunFiresFiveShotsEightFramesApartThrownOffItsAimBySeededAmounts) {
  PutPlayer(320);
  Enemy& turret = Spawn(16, 12, 0, 9);  // x 400, y 320, looking left at the mech
  Step(turret);
  EnemyPart* gun = Back(turret, 0);
  std::vector<int> counts;
  std::vector<int16_t> angles;
  double aim = 0;
  size_t seen = 0;
  for (int frame = 0; frame < 400 && counts.size() < 5; ++frame) {
    Step(turret);
    if (Bullets(1).size() > seen) {
      seen = Bullets(1).size();
      counts.push_back(gun->trigger);
      aim = gun->aimAngle;
    }
  }
  ASSERT_EQ(counts, (std::vector<int>{8, 16, 24, 32, 40}));
  EXPECT_DOUBLE_EQ(aim, 512);  // the mech lies above its arc: it looks straight left
  // Nothing else draws from the generator before: the spreads are its first
  // five draws, each rand % 65 - 32.
  const std::vector<int32_t> draws = area1_test::SeededDraws(5);
  std::vector<int16_t> want;
  for (int32_t d : draws) want.push_back(static_cast<int16_t>(512 + d % 65 - 32));
  for (const EnemyBullet* b : Bullets(1)) angles.push_back(b->moveAngle);
  std::vector<int16_t> bySlot = angles;  // bullets take the first free slots in order
  EXPECT_EQ(bySlot, want);
  for (const EnemyBullet* b : Bullets(1)) EXPECT_DOUBLE_EQ(b->baseSpeed, 1.9);
}

struct TurretGunCase {
  const char* name;
  int16_t stage;
  double playerX;
  bool fires;
};

TEST_F(Area1Test, AStageSixTurretGunNeverFiresToTheRightOfItsTurret) {
  const std::vector<TurretGunCase> cases = {
      {"stage 1, mech on the right", 1, 600, true},
      {"stage 6, mech on the right", 6, 600, false},
      {"stage 6, mech on the left", 6, 200, true},
  };
  for (const TurretGunCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBullets();
    StageNumber = c.stage;
    PutPlayer(c.playerX);
    Enemy& turret = Spawn(6, 12);  // x 400
    for (int frame = 0; frame < 300 && Bullets(12).empty(); ++frame) Step(turret);
    EXPECT_EQ(!Bullets(12).empty(), c.fires);
    if (c.fires) {
      const EnemyBullet* b = Bullets(12)[0];
      EXPECT_EQ(b->moveAngle, c.playerX < 400 ? 512 : 0);  // straight ahead
      EXPECT_DOUBLE_EQ(b->baseSpeed, 1.9);
    }
    turret.state = ENEMY_FREE;
    Step(turret);
  }
}

TEST_F(Area1Test, TheDroneGunShootsOnlyDownward) {
  PutPlayer(320);
  Enemy& drone = Spawn(7, 9, 0, 1);  // x 304, y 48, over the mech
  for (int frame = 0; frame < 400 && Bullets(1).empty(); ++frame) Step(drone);
  ASSERT_FALSE(Bullets(1).empty());
  const EnemyBullet* b = Bullets(1)[0];
  EXPECT_GE(b->moveAngle, 128);
  EXPECT_LE(b->moveAngle, 384);
  EXPECT_DOUBLE_EQ(b->baseSpeed, 1.6);
  // With the mech above it, its gun can only point along the ends of its arc.
  drone.state = ENEMY_FREE;
  Step(drone);
}

// ---- beam cannon ---------------------------------------------------------------------------

struct BeamCase {
  int16_t difficulty;
  int charge;
};

TEST_F(Area1Test, TheBeamCannonChargesByDifficultyThenBurnsFiftyFiveFrames) {
  for (const BeamCase& c : {BeamCase{0, 100}, BeamCase{1, 100}, BeamCase{2, 50}, BeamCase{3, 50}}) {
    SCOPED_TRACE(c.difficulty);
    CurrentDifficulty = c.difficulty;
    ClearBullets();
    PutPlayer(100);
    Enemy& walker = Spawn(2, 14);  // x 464
    EnemyPart* cannon = nullptr;
    int aimingAt = -1, firingAt = -1, endedAt = -1;
    for (int frame = 0; frame < 2000 && endedAt < 0; ++frame) {
      Step(walker);
      if (cannon == nullptr) cannon = Front(walker, 3);
      for (const EnemyBullet* beam : Bullets(9)) {
        if (beam->workA == 0 && aimingAt < 0) aimingAt = frame;
        if (beam->workA == 24 && firingAt < 0) {
          firingAt = frame;
          EXPECT_EQ(BeamBurning(*cannon), 1);  // the beam burns
        }
      }
      if (firingAt >= 0 && cannon->trigger == 0) endedAt = frame;
    }
    ASSERT_GE(aimingAt, 0);
    ASSERT_GE(firingAt, 0);
    EXPECT_EQ(firingAt - aimingAt, c.charge);
    EXPECT_EQ(endedAt - firingAt, 55);
    EXPECT_EQ(Bullets(9).size(), 2u);
    walker.state = ENEMY_FREE;
    Step(walker);
  }
}

// ---- melee arm -------------------------------------------------------------------------------

TEST_F(Area1Test, TheMeleeArmStrikesOnlyWhileItTouchesTheMechAndHurtsOnlyFullyExtended) {
  PutPlayer(300);
  Enemy& trooper = Spawn(0, 12);  // x 400
  Step(trooper);
  EnemyPart* arm = Front(trooper, 1);
  // The mech stands 100 px off and the trooper is held where it is (its
  // lagged view of the mech puts its stand-off point on itself).
  for (int frame = 0; frame < 200; ++frame) {
    PlayerLagX8 = trooper.x - 48;
    Step(trooper);
    ASSERT_EQ(arm->trigger, 0) << frame;
  }
  EXPECT_EQ(PlayerHp, 200);
  // Within reach it strikes; only the frames of full reach hurt.
  PutPlayer(trooper.x - 50);
  int hurtFrames = 0;
  int hits = 0;
  bool struck = false;
  for (int frame = 0; frame < 200; ++frame) {
    PlayerLagX8 = trooper.x - 48;
    PlayerInvulnerable = 0;
    PlayerHp = 200;
    Step(trooper);
    if (arm->trigger != 0) struck = true;
    if (arm->shotTestMode == 1) {
      EXPECT_EQ(arm->frame, 5) << frame;
      ++hurtFrames;
    }
    if (PlayerHp < 200) {
      EXPECT_EQ(PlayerHp, 200 - 32) << frame;
      ++hits;
    }
    if (struck && arm->trigger == 0) break;
  }
  EXPECT_TRUE(struck);
  EXPECT_EQ(hurtFrames, 16);
  EXPECT_GT(hits, 0);
}

// ---- mortar of the heavy trooper ------------------------------------------------------------

TEST_F(Area1Test, TheMortarLobsItsShellWhereTheMechStoodWhenItsTriggerStarted) {
  PutPlayer(200);
  Enemy& trooper = Spawn(8, 16);  // x 528
  Step(trooper);
  EnemyPart* mortar = Front(trooper, 1);
  int frame = 0;
  while (mortar->trigger == 0 && frame < 600) {
    Step(trooper);
    ++frame;
  }
  ASSERT_NE(mortar->trigger, 0);
  const double targetX = GetPlayerHitCircleX(0);
  const double targetY = GetPlayerHitCircleY(0);
  EXPECT_DOUBLE_EQ(ShellTargetX(*mortar), targetX);
  PutPlayer(100);  // the mech runs on; the shell still goes where it was
  while (Bullets(6).empty() && frame < 700) {
    Step(trooper);
    ++frame;
  }
  ASSERT_EQ(Bullets(6).size(), 1u);
  const EnemyBullet* shell = Bullets(6)[0];
  double speed = 0;
  const int16_t angle =
      ComputeBallisticAim(targetX, targetY, shell->spawnX, shell->spawnY, 60, speed);
  EXPECT_EQ(shell->moveAngle, angle);
  EXPECT_DOUBLE_EQ(shell->speed, speed);  // raw: not scaled again
  EXPECT_EQ(mortar->trigger, 0);
}

// ---- lights ------------------------------------------------------------------------------------

TEST_F(Area1Test, ABlinkingGlowFadesInByFiveOnceItsOwnerSwitchesItOnAndStepsItsPictures) {
  Enemy& owner = Carrier(300, 200);
  SpawnEnemyPartInFrontList(0, 21, 0, 0, 0, owner, nullptr, 12);
  EnemyPart* glow = Front(owner, 0);
  Step(owner);
  EXPECT_EQ(glow->blendMode, 1);
  EXPECT_EQ(glow->blendValue, 255);  // the blinking light starts lit
  glow->blendValue = 0;              // switched off by its owner
  Step(owner, 3);
  EXPECT_EQ(glow->blendValue, 0);  // dark stays dark
  glow->blendValue = 1;            // and on again
  Step(owner);
  EXPECT_EQ(glow->blendValue, 6);
  Step(owner, 4);
  EXPECT_EQ(glow->blendValue, 26);
  // Pictures 12-15, one step every 5 frames, round and round.
  std::vector<int32_t> pictures;
  for (int i = 0; i < 25; ++i) {
    Step(owner);
    if (pictures.empty() || pictures.back() != glow->frame) pictures.push_back(glow->frame);
  }
  ASSERT_GE(pictures.size(), 5u);
  for (size_t i = 1; i < pictures.size(); ++i) {
    EXPECT_EQ(pictures[i], pictures[i - 1] == 15 ? 12 : pictures[i - 1] + 1) << i;
  }
}

TEST_F(Area1Test, AGlowOfAnyOtherParameterFollowsItsTrigger) {
  Enemy& owner = Carrier(300, 200);
  SpawnEnemyPartInFrontList(0, 21, 0, 0, 0, owner, nullptr, 3);
  EnemyPart* glow = Front(owner, 0);
  Step(owner);
  EXPECT_EQ(glow->blendValue, 0);
  glow->trigger = 1;
  Step(owner, 3);
  EXPECT_EQ(glow->blendValue, 24);  // up by 8
  glow->trigger = 0;
  Step(owner, 2);
  EXPECT_EQ(glow->blendValue, 16);  // down by 4
}

TEST_F(Area1Test, TheBomberExhaustStaysHiddenUntilTheDiveThenLoopsItsLastPictures) {
  Enemy& owner = Carrier(300, 200);
  owner.bodyAngle = 300;
  SpawnEnemyPartInBackList(0, 15, -24, 0, 512, owner, nullptr, 0);
  EnemyPart* exhaust = Back(owner, 0);
  Step(owner, 10);
  EXPECT_EQ(exhaust->frame, -1);
  EXPECT_DOUBLE_EQ(exhaust->drawAngle, 300);  // drawn along its owner's body
  ExhaustLit(*exhaust) = 1;  // the dive
  std::vector<int32_t> pictures;
  for (int i = 0; i < 30; ++i) {
    Step(owner);
    if (pictures.empty() || pictures.back() != exhaust->frame) pictures.push_back(exhaust->frame);
  }
  const std::vector<int32_t> want = {0, 1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 4, 5};
  ASSERT_GE(pictures.size(), want.size());
  EXPECT_EQ(std::vector<int32_t>(pictures.begin(), pictures.begin() + 15), want);
}

// ---- limbs after death -------------------------------------------------------------------------

TEST_F(Area1Test, TheHeavyWalkersLegsHangOnItsFallingWreckAndGoWithIt) {
  PutPlayer(100);
  Enemy& walker = Spawn(2, 14, 0, 6);  // high above the floor
  Step(walker);
  walker.state = ENEMY_DESTROYED;
  Step(walker);
  Step(walker);
  ASSERT_EQ(walker.state, ENEMY_WRECK_FALLING);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Back(walker, i)->state, PART_AFTER_DEATH) << i;
    EXPECT_EQ(Front(walker, i)->state, PART_AFTER_DEATH) << i;
  }
  EXPECT_EQ(Front(walker, 3)->state, PART_FREE);  // the cannon went with the death
  const int16_t hip = walker.partListB[0];
  for (int i = 0; i < 300 && walker.state == ENEMY_WRECK_FALLING; ++i) Step(walker);
  ASSERT_EQ(walker.state, ENEMY_FREE);
  Step(walker);  // the freed wreck is released with its legs
  EXPECT_EQ(EnemyPartPool[hip].state, PART_FREE);
}

TEST_F(Area1Test, TheHeavyGunnersCentreFootBurstsWhenItDies) {
  PutPlayer(100);
  Enemy& gunner = Spawn(4, 14);
  Step(gunner, 2);
  const int16_t centreFoot = gunner.partListB[8];
  const int16_t outerFoot = gunner.partListB[2];
  ASSERT_EQ(EnemyPartPool[centreFoot].frame, 2);
  ClearBullets();
  gunner.state = ENEMY_DESTROYED;
  Step(gunner);  // the death: its parts die with it
  Step(gunner);  // the limbs play their own ends
  EXPECT_EQ(EnemyPartPool[centreFoot].state, PART_FREE);
  EXPECT_EQ(EnemyPartPool[outerFoot].state, PART_AFTER_DEATH);
  EXPECT_EQ(EnemyPartPool[outerFoot].frame, 4);
}

}  // namespace
