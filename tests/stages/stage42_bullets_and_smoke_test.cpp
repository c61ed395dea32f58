// Stage 42: the cluster shell's burst into bomblets, the bomblets' fall and
// their burst on the floor into ground blasts, the ground blasts' run and
// their end at the wall line or their last picture, the smoking missile's
// trail and blast, the energy ball's growth and speed, the homing
// missile's turn, fade and speed, and the falling smoke that lands and
// spreads both ways along the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/balance.h"
#include "core/difficulty.h"
#include "enemies/enemy_bullets.h"
#include "stage_harness.h"
#include "stages/stage42_bullets_and_smoke.h"
#include "stages/stage42_set.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/map_fixture.h"
#include "world/shots.h"
#include "world/stage_flow.h"

namespace {

// The arena: 100 rows, the floor's top on row 97 (y 3104), the view on its
// lower part.
constexpr int16_t kSmokeArenaRows = 100;
constexpr int16_t kSmokeArenaFloorRow = 97;
constexpr int16_t kShooter = 300;  // an owner slot of band 2

class Stage42BulletsTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    map_test::UseEmptyMap(40, kSmokeArenaRows);
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, kSmokeArenaFloorRow, 1);
    CameraX = 0;
    CameraY = -2800;
    CameraBoundTop = 2800;
    CameraBoundBottom = 3200;
    PutMechCircleAt(100, 2820);
  }

 public:
  // A bullet fired at a raw speed, culled off screen like the boss's.
  static EnemyBullet& Fire(int32_t kind, double x, double y, double speed, double angle) {
    EnemyBullet* b = SpawnEnemyBullet(x, y, speed, angle, kind, kShooter, -1, 1, 0, 1, 0);
    EXPECT_NE(b, nullptr);
    static EnemyBullet none{};
    return b != nullptr ? *b : none;
  }
  // Whole frames: the enemies, the effects and every bullet.
  static void StepAll(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Step();
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    }
  }
  // The blasts the enemies' bullets left (slots 97-192).
  static std::vector<int16_t> Blasts() {
    std::vector<int16_t> found;
    for (int16_t s = kHostileShotSlotsFirst; s < kHostileShotSlotsEnd; ++s) {
      if (Shots.state[s] != 0 && Shots.kind[s] == BLAST) found.push_back(s);
    }
    return found;
  }
  static std::vector<Effect*> LiveEffects(int32_t kind) {
    std::vector<Effect*> found;
    for (Effect& fx : EffectTable) {
      if (fx.state != EFFECT_FREE && fx.kind == kind) found.push_back(&fx);
    }
    return found;
  }
};

// ---- the cluster shell and its bomblets ----------------------------------------------------

TEST_F(Stage42BulletsTest, ClusterShellBurstsOnceIntoSevenBombletsAhead) {
  EnemyBullet& shell = Fire(kStage42ClusterShellBulletKind, 400, 2900, 6, 512);
  StepAll();
  EXPECT_EQ(shell.state, BULLET_FLYING);
  EXPECT_EQ(shell.hitRadius[0], 4);
  EXPECT_EQ(shell.damage, 0);
  EXPECT_DOUBLE_EQ(shell.cullMargin, 192);
  EXPECT_DOUBLE_EQ(shell.onScreenMargin, 48);
  EXPECT_DOUBLE_EQ(shell.x, 394);
  shell.state = BULLET_VANISHING;  // it struck something
  const double x = shell.x, y = shell.y;
  StepAll();
  std::vector<EnemyBullet*> bomblets = LiveBullets(kStage42BombletBulletKind);
  ASSERT_EQ(bomblets.size(), 7u);
  const int16_t angles[] = {528, 768, 816, 864, 912, 960, 1008};
  for (size_t i = 0; i < bomblets.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bomblets[i]->spawnAngle, angles[i]);
    EXPECT_DOUBLE_EQ(bomblets[i]->baseSpeed, 6.4);
    EXPECT_DOUBLE_EQ(bomblets[i]->spawnX, x + 8);
    EXPECT_DOUBLE_EQ(bomblets[i]->spawnY, y);
    EXPECT_EQ(bomblets[i]->ownerSlot, kShooter);
  }
  StepAll(12);
  EXPECT_EQ(shell.state, BULLET_FREE) << "its vanish pictures are over";
  EXPECT_LE(CountBullets(kStage42BombletBulletKind), 7) << "one burst only";
}

TEST_F(Stage42BulletsTest, ClusterShellAfterTheClearBurstsIntoNothingAndOnlyOnce) {
  EnemyBullet& shell = Fire(kStage42ClusterShellBulletKind, 400, 2900, 6, 512);
  StepAll();
  StageClearFlag = 1;
  shell.state = BULLET_VANISHING;
  StepAll();
  EXPECT_EQ(Stage42BurstMade(shell), 1);
  StageClearFlag = 0;
  StepAll(3);
  EXPECT_EQ(CountBullets(kStage42BombletBulletKind), 0);
}

TEST_F(Stage42BulletsTest, BombletFallsAtPoint12AndBurstsOnTheFloorIntoThreePairsOfBlasts) {
  EnemyBullet& bomblet = Fire(kStage42BombletBulletKind, 400, 3000, 0, 0);
  double vy = 0;
  int frames = 0;
  while (bomblet.state == BULLET_FLYING || bomblet.state == BULLET_SPAWNED) {
    const double y = bomblet.y;
    StepAll();
    ++frames;
    if (bomblet.state != BULLET_FLYING) break;
    vy += 0.12;
    EXPECT_NEAR(bomblet.y - y, vy, 1e-9);
    EXPECT_EQ(bomblet.moveAngle, 255) << "it points down along its fall";
    ASSERT_LT(frames, 100);
  }
  ASSERT_EQ(bomblet.state, BULLET_VANISHING);
  EXPECT_GE(bomblet.y, kStage42BombletFloorBurstY);
  EXPECT_TRUE(Blasts().empty());
  StepAll();  // its first vanishing frame
  ASSERT_EQ(Blasts().size(), 1u);
  EXPECT_DOUBLE_EQ(Shots.blastScale[Blasts()[0]], 1.1);
  const std::vector<EnemyBullet*> blasts = LiveBullets(kStage42BlastBulletKind);
  ASSERT_EQ(blasts.size(), 6u);
  struct Want {
    double speed;
    int16_t angle;
  };
  const Want want[] = {{1.6, 0}, {1.6, 512}, {3.2, 0}, {3.2, 512}, {4.8, 0}, {4.8, 512}};
  for (size_t i = 0; i < blasts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(blasts[i]->baseSpeed, want[i].speed);
    EXPECT_EQ(blasts[i]->spawnAngle, want[i].angle);
    EXPECT_DOUBLE_EQ(blasts[i]->spawnY, kStage42ArenaFloorY);
    EXPECT_DOUBLE_EQ(blasts[i]->spawnX, bomblet.x);
  }
  StepAll(3);
  EXPECT_EQ(Blasts().size(), 1u) << "one burst only";
}

TEST_F(Stage42BulletsTest, BombletBurstingAboveTheFloorLineMakesNoGroundBlasts) {
  struct Case {
    double y;
    int blasts;
  };
  for (const Case c : {Case{2900, 0}, Case{3087, 0}, Case{3088, 6}, Case{3100, 6}}) {
    SCOPED_TRACE(c.y);
    ResetAllEnemyBullets();
    ResetAllShots();
    EnemyBullet& bomblet = Fire(kStage42BombletBulletKind, 400, c.y, 0, 0);
    bomblet.vy = -0.12;  // it hangs for its first frame
    StepAll();
    bomblet.state = BULLET_VANISHING;  // it met the mech
    StepAll();
    EXPECT_EQ(Blasts().size(), 1u);
    EXPECT_EQ(CountBullets(kStage42BlastBulletKind), c.blasts);
  }
}

// ---- the ground blasts ---------------------------------------------------------------------

TEST_F(Stage42BulletsTest, GroundBlastRunsThroughWallsAndGoesAfterItsEighthPicture) {
  const std::vector<int32_t> draws = PeekDraws(1);
  EnemyBullet& blast = Fire(kStage42BlastBulletKind, 300, kStage42ArenaFloorY, 1.6, 0);
  StepAll();
  EXPECT_EQ(blast.drawAngle, draws[0] % 1024);
  EXPECT_EQ(blast.hitRadius[0], 5);
  EXPECT_EQ(blast.damage, 64);
  EXPECT_EQ(blast.wallMode, 0);
  EXPECT_GE(blast.muzzleFrame, 99) << "no muzzle flash";
  EXPECT_EQ(blast.blendMode, 1);
  EXPECT_DOUBLE_EQ(blast.cullMargin, -1);
  // A picture every 6 frames, from the first: 1 on frame 0, 8 on frame 42.
  EXPECT_EQ(blast.frame, 1);
  int frames = 1;
  while (blast.state == BULLET_FLYING && frames < 100) {
    StepAll();
    ++frames;
  }
  EXPECT_EQ(frames, 43);
  EXPECT_EQ(blast.state, BULLET_FREE) << "freed in flight, no vanish";
  EXPECT_NEAR(blast.x, 300 + 1.6 * 43, 1e-9);
}

TEST_F(Stage42BulletsTest, GroundBlastVanishesAtTheWallLine) {
  EnemyBullet& blast = Fire(kStage42BlastBulletKind, 200, kStage42ArenaFloorY, 4.8, 512);
  StepAll();
  EXPECT_EQ(blast.state, BULLET_FLYING);  // at 195.2
  StepAll();
  ASSERT_EQ(blast.state, BULLET_VANISHING);  // at 190.4, past the line
  const double x = blast.x;
  std::vector<int32_t> pictures;
  while (blast.state == BULLET_VANISHING) {
    StepAll();
    pictures.push_back(blast.frame);
  }
  EXPECT_DOUBLE_EQ(blast.x, x) << "it stands while it vanishes";
  // A picture every other frame from its second one on, to the eighth.
  EXPECT_EQ(pictures, (std::vector<int32_t>{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8}));
}

// ---- the smoking missile -----------------------------------------------------------------------

TEST_F(Stage42BulletsTest, SmokingMissileTrailsSmokeEveryOtherFrameAndBlastsOnce) {
  EnemyBullet& missile = Fire(kStage42MissileBulletKind, 300, 2900, 3, 0);
  int trails = 0;
  for (int f = 0; f < 10; ++f) {
    StepAll();
    // The puffs it leaves this frame: 15 px behind it.
    for (const Effect* fx : LiveEffects(EFFECT_SMOKE_TRAIL)) {
      if (fx->age != 0) continue;
      ++trails;
      EXPECT_NEAR(fx->x, missile.x - 15, 1e-9);
    }
  }
  EXPECT_EQ(missile.damage, 0);
  EXPECT_EQ(missile.hitRadius[0], 4);
  EXPECT_EQ(trails, 5);
  missile.state = BULLET_VANISHING;
  StepAll(4);
  ASSERT_EQ(Blasts().size(), 1u);
  EXPECT_DOUBLE_EQ(Shots.blastScale[Blasts()[0]], 1.6);
}

// ---- the energy ball ---------------------------------------------------------------------

TEST_F(Stage42BulletsTest, EnergyBallGrowsItsCircleWithItsPictureAndReachesSpeedIn100Frames) {
  EnemyBullet& ball = Fire(kStage42EnergyBallBulletKind, 300, 2900, 6.4, 0);
  // Its picture grows from 25 by 10 a frame; its circle is 28 at full size.
  const int16_t radii[] = {9, 12, 15, 18, 21, 23, 26, 28, 28};
  for (int16_t r : radii) {
    StepAll();
    EXPECT_EQ(ball.hitRadius[0], r) << "scale " << ball.drawScale;
  }
  EXPECT_EQ(ball.blendMode, 1);
  EXPECT_GE(ball.muzzleFrame, 99) << "no muzzle flash";
  EXPECT_NEAR(ball.speed, 9 * 0.064, 1e-9);
  StepAll(91);
  EXPECT_NEAR(ball.speed, 6.4, 1e-9);
  const double x = ball.x;
  StepAll();
  EXPECT_NEAR(ball.x - x, 6.4, 1e-9);
  EXPECT_TRUE(ball.frame >= 0 && ball.frame <= 3);
  ball.state = BULLET_VANISHING;
  int frames = 0;
  while (ball.state == BULLET_VANISHING && frames < 100) {
    StepAll();
    ++frames;
  }
  EXPECT_EQ(frames, 20) << "it shrinks from 100 by 5 a frame";
  EXPECT_EQ(ball.state, BULLET_FREE);
}

// ---- the homing missile ---------------------------------------------------------------------

// The missile flown by its handler alone, as the dispatcher counts its
// frames (it passes through the mech and never leaves the view here).
void Fly(EnemyBullet& missile, int frames) {
  for (int i = 0; i < frames; ++i) {
    UpdateStage42HomingMissileBullet(missile);
    ++missile.frameCount;
  }
}

TEST_F(Stage42BulletsTest, HomingMissileStopsTurningAfterFrame136AndSpeedsUpToTwiceItsStart) {
  struct Case {
    double speed;
    double top;
  };
  for (const Case c : {Case{3.2, 6}, Case{2.5, 4}}) {
    SCOPED_TRACE(c.speed);
    ResetAllEnemyBullets();
    PutMechCircleAt(100, 2820);
    EnemyBullet& missile = Fire(kStage42HomingMissileBulletKind, 600, 3000, c.speed, 0);
    Fly(missile, 1);
    // NORMAL counts as HARD here: 3.2 x 1000 / 1165.
    const double turn = 3.2 * 1000 / 1165;
    EXPECT_NEAR(Stage42MissileTurn(missile), turn, 1e-9);
    EXPECT_DOUBLE_EQ(Stage42MissileTopSpeed(missile), c.top);
    EXPECT_DOUBLE_EQ(missile.cullMargin, 160);
    EXPECT_DOUBLE_EQ(missile.onScreenMargin, 37);
    // It gains a sixteenth of its start speed a frame.
    EXPECT_NEAR(missile.speed, c.speed + c.speed / 16, 1e-9);
    Fly(missile, 120);  // to the end of frame 120
    EXPECT_NEAR(missile.speed, c.top, 1e-9);
    EXPECT_NEAR(Stage42MissileTurn(missile), turn, 1e-9) << "full turn to frame 120";
    Fly(missile, 15);
    EXPECT_NEAR(Stage42MissileTurn(missile), turn / 16, 1e-9);
    Fly(missile, 1);
    EXPECT_NEAR(Stage42MissileTurn(missile), 0, 1e-9);
    const double heading = missile.heading;
    PutMechCircleAt(600, 3100);
    Fly(missile, 5);
    EXPECT_DOUBLE_EQ(missile.heading, heading) << "no more turning";
    EXPECT_EQ(missile.state, BULLET_FLYING);
  }
}

TEST_F(Stage42BulletsTest, HomingMissileTurnsTowardTheMechAndPuffsEveryFifthFrame) {
  PutMechCircleAt(600, 2820);  // straight above
  EnemyBullet& missile = Fire(kStage42HomingMissileBulletKind, 600, 3000, 3.2, 0);
  const std::vector<int32_t> draws = PeekDraws(2);
  Fly(missile, 1);
  const double turn = 3.2 * 1000 / 1165;
  EXPECT_NEAR(GetAngleDifference(missile.heading, 0), -turn, 1e-9) << "toward 768, up";
  EXPECT_EQ(missile.moveAngle, TruncateAngle(missile.heading));
  const std::vector<Effect*> puffs = LiveEffects(EFFECT_PUFF);
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_EQ(puffs[0]->moveAngle, draws[0] % 1024);
  EXPECT_EQ(puffs[0]->drawAngle, draws[1] % 1024);
  Fly(missile, 9);
  EXPECT_EQ(LiveEffects(EFFECT_PUFF).size(), 2u) << "frames 0 and 5";
}

// ---- the smoke ---------------------------------------------------------------------------

TEST_F(Stage42BulletsTest, FallingSmokeTakesHalfItsStrengthAsItsAlpha) {
  struct Case {
    int16_t strength;
    int16_t blend;
  };
  for (const Case c : {Case{255, 127}, Case{200, 100}, Case{1, 1}, Case{0, 1}, Case{600, 255}}) {
    SCOPED_TRACE(c.strength);
    for (Effect& fx : EffectTable) fx = Effect{};
    const int16_t slot =
        SpawnEffect(kStage42FallingSmokeEffectKind, 400, 2850, 0, c.strength, 0.0, 0, 1.0);
    Step();
    EXPECT_EQ(EffectTable[slot].blendMode, kEffectBlendAlpha);
    EXPECT_EQ(EffectTable[slot].blendValue, c.blend);
    EXPECT_EQ(EffectTable[slot].margin, 64);
  }
}

TEST_F(Stage42BulletsTest, FallingSmokeLandsOnTheFloorAndSpreadsBothWaysOnce) {
  const int16_t slot = SpawnEffect(kStage42FallingSmokeEffectKind, 400, 3000, 0, 200, 0.0, 0, 1.0);
  Effect& puff = EffectTable[slot];
  int frames = 0;
  while (puff.y < kStage42ArenaFloorY && frames < 40) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 12) << "9 px a frame from 3000";
  EXPECT_DOUBLE_EQ(puff.speed, 0);
  Step(20);
  const std::vector<Effect*> left = LiveEffects(kStage42LeftSmokeEffectKind);
  const std::vector<Effect*> right = LiveEffects(kStage42RightSmokeEffectKind);
  ASSERT_EQ(left.size(), 1u) << "once, though it lies on the floor";
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(left[0]->blendValue, 200) << "twice the falling puff's alpha";
  EXPECT_EQ(right[0]->blendValue, 255);
  EXPECT_DOUBLE_EQ(left[0]->y, kStage42ArenaFloorY);
  EXPECT_DOUBLE_EQ(left[0]->x, 400 - 6 * left[0]->age);
  EXPECT_DOUBLE_EQ(right[0]->x, 400 + 6 * right[0]->age);
  // A picture every 12th frame; after the sixth it is gone.
  Step(72 - frames - 20 - 1);
  EXPECT_EQ(puff.state, EFFECT_RUNNING);
  Step();
  EXPECT_EQ(puff.state, EFFECT_FREE);
}

TEST_F(Stage42BulletsTest, LeftSmokeStopsAtTheWallAndRightSmokeGoesOffTheView) {
  const int16_t left = SpawnEffect(kStage42LeftSmokeEffectKind, 220, 3104, 0, 90, 0.0, 0, 1.0);
  const int16_t right = SpawnEffect(kStage42RightSmokeEffectKind, 680, 3104, 0, 90, 0.0, 0, 1.0);
  Step();
  EXPECT_EQ(EffectTable[left].blendValue, 90);
  EXPECT_EQ(EffectTable[right].blendValue, 255);
  EXPECT_DOUBLE_EQ(EffectTable[left].x, 214);
  int frames = 1;
  while (EffectTable[right].state == EFFECT_RUNNING && frames < 20) {
    Step();
    ++frames;
  }
  // Gone on the first frame it is out of the view by more than 64 px.
  EXPECT_GT(EffectTable[right].x, 640 + 64);
  EXPECT_LE(EffectTable[right].x - 6, 640 + 64);
  Step(10 - frames);
  EXPECT_DOUBLE_EQ(EffectTable[left].x, 192);
  EXPECT_EQ(EffectTable[left].speed, 0);
  // It lives 66 frames: six pictures of 11.
  Step(55);
  EXPECT_EQ(EffectTable[left].state, EFFECT_RUNNING);
  Step();
  EXPECT_EQ(EffectTable[left].state, EFFECT_FREE);
}

}  // namespace
