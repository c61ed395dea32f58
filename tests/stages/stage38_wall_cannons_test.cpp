// Stage 38's wall cannons: their slide, weapons and rebuilding, and their
// end with the wall.
#include "stages/stage38_wall_cannons.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_bullets.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage38_fixture.h"
#include "stages/stage38_fortress_wall.h"
#include "world/effects.h"
#include "world/stage_flow.h"

namespace {

// Adds nothing to the stage 38 fixture; the cannon tests run on it under their own suite name.
class Stage38CannonTest : public stage38_test::Stage38Test {};

// ---- the cannons ------------------------------------------------------------------------------

TEST_F(Stage38CannonTest, NewCannonsSlideOutAsTheArenaShutsAndAreShootableFrom96PxOut) {
  CameraX = -4300;
  Enemy& wall = PlaceWall(10, 4);
  EnemyPart* cannon = GetBackPart(wall, 0);
  ASSERT_NE(cannon, nullptr);
  EXPECT_EQ(cannon->hp, kStage38CannonHp);
  EXPECT_EQ(cannon->brightness, 255);
  // Thirty steps outside scene 3 must leave the cannon inside the wall, at attachX 0.
  Step(30);
  EXPECT_DOUBLE_EQ(cannon->attachX, 0) << "nothing before the arena";
  CurrentScene = 3;
  int frames = 0;
  // Counts frames until the cannon is deployed, at most 200. On each frame shotTestMode must be 0
  // while attachX is above -96 and 2 once it reaches -96.
  while (CannonDeployed(*cannon) == 0 && frames < 200) {
    Step();
    ++frames;
    if (cannon->attachX > -96) {
      EXPECT_EQ(cannon->shotTestMode, 0);
    } else {
      EXPECT_EQ(cannon->shotTestMode, 2);
    }
  }
  // The slide out to kStage38CannonOutX takes 68 frames from the scene change.
  EXPECT_EQ(frames, 68);
  EXPECT_DOUBLE_EQ(cannon->attachX, kStage38CannonOutX);
}

// The twin gun's rounds on the cannon's own clock: a round starts where the
// clock modulo the difficulty's period meets its offset, and fires six
// volleys of two. Figures: INSANE 160/100, NORMAL (the fourth AREA's table,
// 1495 per mille) 239/149.
TEST_F(Stage38CannonTest, TwinGunFiresSixVolleysOfTwoOnItsDifficultysClock) {
  struct Case {
    int16_t difficulty;
    int firstRound;
  };
  for (const Case c : {Case{3, 100}, Case{1, 149}}) {
    SCOPED_TRACE(c.difficulty);
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    for (EnemyPart& p : EnemyPartPool.records) p.state = PART_FREE;
    for (EnemyBullet& b : EnemyBulletPool.records) b.state = BULLET_FREE;
    CurrentDifficulty = c.difficulty;
    CameraX = -4300;
    CurrentScene = 3;
    PlayerX = 4400;
    PlayerY = 380;
    // Worked: column 145 puts the wall at 145 * 32 + 16 + 112 = 4768, right of the player at 4400.
    Enemy& wall = PlaceWall(145, 4);
    EnemyPart* cannon = GetBackPart(wall, 0);
    ASSERT_NE(cannon, nullptr);
    // At most 100 steps are allowed for the top cannon to deploy before its clock is measured.
    for (int i = 0; i < 100 && CannonDeployed(*cannon) == 0; ++i) Step();
    ASSERT_EQ(CannonDeployed(*cannon), 1);
    // Only the top cannon fires: the others are taken out of the wall.
    GetBackPart(wall, 1)->state = PART_FREE;
    GetBackPart(wall, 2)->state = PART_FREE;
    std::vector<int> volleys;
    // firstRound + 100 frames covers the first round's whole six volleys.
    for (int i = 0; i < c.firstRound + 100; ++i) {
      const int before = CountBullets(BULLET_PLAIN);
      // The clock is read before the step, so each volley is recorded at the count on the frame it
      // fired.
      const int clock = cannon->frameCount;
      Step();
      const int fired = CountBullets(BULLET_PLAIN) - before;
      if (fired > 0) {
        EXPECT_EQ(fired, 2);
        volleys.push_back(clock);
      }
    }
    // The round's trigger starts at 1 on its first frame and is 2 after
    // it: volleys at triggers 35, 40, ..., 60.
    std::vector<int> want;
    // Worked: at difficulty 3 the volleys fall at 100 + 35 - 2 = 133, then 138, 143, 148, 153 and
    // 158.
    for (int t = 35; t <= 60; t += 5) want.push_back(c.firstRound + t - 2);
    EXPECT_EQ(volleys, want);
  }
}

// One end case: whether the wall stands, whether the cannon was out, the cannon's state after one
// step, and whether a blast effect appears.
struct CannonEndCase {
  const char* name;
  bool wallStands;
  bool deployed;
  int16_t wantState;
  bool wantBlast;
};

TEST_F(Stage38CannonTest, ADestroyedCannonAsksAfterItsWallFirst) {
  const CannonEndCase kCases[] = {
      {"shot while the wall stands: rebuilt", true, true, PART_ACTIVE, true},
      {"wall gone, cannon out: blows up", false, true, PART_FREE, true},
      {"wall gone, cannon inside: stays", false, false, PART_DESTROYED, false},
  };
  for (const CannonEndCase& c : kCases) {
    SCOPED_TRACE(c.name);
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    for (EnemyPart& p : EnemyPartPool.records) p.state = PART_FREE;
    // The effect table is emptied so that only this step's effects count toward the blast.
    for (Effect& effect : EffectTable) effect = Effect{};
    CameraX = -4300;
    // In scene 1 the cannon never slides on its own, so its deployed flag and attachX stay as each
    // case sets them.
    CurrentScene = 1;
    Enemy& wall = PlaceWall(10, 4);
    EnemyPart* cannon = GetBackPart(wall, 1);
    ASSERT_NE(cannon, nullptr);
    CannonDeployed(*cannon) = c.deployed ? 1 : 0;
    cannon->attachX = c.deployed ? kStage38CannonOutX : 0;
    CannonRestFrames(*cannon) = 0;
    cannon->state = PART_DESTROYED;
    // Setting the wall to kWallOpening is how a case stands for a wall that is gone.
    if (!c.wallStands) wall.state = kWallOpening;
    const int effectsBefore = LiveEffects();
    Step();
    EXPECT_EQ(cannon->state, c.wantState);
    EXPECT_EQ(LiveEffects() > effectsBefore, c.wantBlast);
    if (c.wallStands) {
      // Slot 1 began on weapon frame 1 (see the wall test). A rebuild gives it
      // STAGE38_BEAM_CANNON, restores its hp and puts it back inside.
      EXPECT_EQ(cannon->frame, STAGE38_BEAM_CANNON) << "the next weapon";
      EXPECT_EQ(cannon->hp, kStage38CannonHp);
      EXPECT_DOUBLE_EQ(cannon->attachX, 0);
      EXPECT_EQ(CannonDeployed(*cannon), 0);
    }
  }
}

TEST_F(Stage38CannonTest, RebuiltCannonRests400FramesBeforeSlidingOut) {
  CameraX = -4300;
  CurrentScene = 3;
  Enemy& wall = PlaceWall(10, 4);
  EnemyPart* cannon = GetBackPart(wall, 2);
  cannon->state = PART_DESTROYED;
  // The first step rebuilds the destroyed slot-2 cannon with STAGE38_SWEEP_GUN.
  Step();
  EXPECT_EQ(cannon->frame, STAGE38_SWEEP_GUN);
  // Through 399 more steps the rebuilt cannon rests at attachX 0. The 400th moves it to -2.
  Step(399);
  EXPECT_DOUBLE_EQ(cannon->attachX, 0);
  Step();
  EXPECT_DOUBLE_EQ(cannon->attachX, -2);
}

}  // namespace
