// Stage 38's allied carrier: waiting left of the view until the wall calls
// it, its flight, main gun and bomb, and the big explosion that breaks the
// wall.
#include "stages/stage38_allied_carrier.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage38_fixture.h"
#include "support/sound_spy.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage38_test::kBigExplosionType;

class Stage38CarrierTest : public stage38_test::Stage38Test {};

// ---- the carrier, its main gun and its bomb ---------------------------------------------------

TEST_F(Stage38CarrierTest, CarrierWaitsLeftOfTheViewUntilCalledThenFliesBombsAndClimbsAway) {
  test_support::SoundSpy spy;
  CameraX = -3968;  // the view's left edge at x 3968 (the arena)
  PlaceBattleObject(0, 0, 4);
  Step();
  Enemy* carrier = Carrier();
  ASSERT_NE(carrier, nullptr);
  ExpectPartTree(*carrier, {{false, 0, 24, -120, -13, -1},
                            {false, 2, 25, 0, 0, -1},
                            {false, 1, 24, 0, 0, 2, true}});
  Step(200);
  EXPECT_DOUBLE_EQ(carrier->x, 3968 - 224);
  EXPECT_DOUBLE_EQ(carrier->y, 600);
  EXPECT_LE(carrier->frameCount, 1);
  EXPECT_EQ(MainGunRecords(), 0) << "no flash while it waits";

  spy.Took(SE_STAGE_0);
  StageEventFlags[0] = kStage38CarrierCalled;
  Step();
  EXPECT_TRUE(spy.Took(SE_STAGE_0)) << "its engines as it sets off";
  EXPECT_DOUBLE_EQ(carrier->x, 3968 - 224 + 8);

  // Cruise at 8, its main gun firing, until past x 4100.
  int mostMainGun = 0;
  int frames = 0;
  while (carrier->subState == STAGE38_CARRIER_CRUISE && frames < 100) {
    Step();
    ++frames;
    mostMainGun = std::max(mostMainGun, MainGunRecords());
  }
  EXPECT_EQ(frames, 45) << "from x 3752 until it stands past 4100, at 8 a frame";
  EXPECT_GT(carrier->x, kStage38CarrierHaltX);
  EXPECT_GE(mostMainGun, 2) << "flashes and their shots";
  // The shots fly at 28 px a frame and mark how far they have reached.
  EXPECT_GT(StageScratch[kStage38MainGunReach], carrier->x);

  // 80 frames of braking, then the sink at up to 0.2 px a frame.
  frames = 0;
  while (carrier->subState == STAGE38_CARRIER_BRAKE && frames < 200) {
    Step();
    ++frames;
  }
  // 80 steps of 0.1; the steps' rounding may leave a hair for one more.
  EXPECT_NEAR(frames, 80, 1);
  EnemyPart* bomb = GetBackPart(*carrier, 2);
  ASSERT_NE(bomb, nullptr);
  Step(49);
  EXPECT_EQ(bomb->trigger, STAGE38_BOMB_CARRIED);
  Step();  // the sink's 50th frame
  EXPECT_EQ(bomb->trigger, STAGE38_BOMB_FALLING);
  const double releaseX = bomb->x;
  const double releaseY = bomb->y;
  // 40 frames of fall at 1.6 px a frame, then the bomb brakes and turns.
  Step(40);
  EXPECT_EQ(bomb->trigger, STAGE38_BOMB_BRAKING);
  EXPECT_NEAR(bomb->y - releaseY, 40 * 1.6, 1e-9);
  EXPECT_DOUBLE_EQ(bomb->x, releaseX);
  int braking = 0;
  while (bomb->trigger == STAGE38_BOMB_BRAKING && braking < 40) {
    Step();
    ++braking;
  }
  EXPECT_EQ(braking, 16);
  // The rocket takes it right, up to 9.6 px a frame, into the wall.
  int rocketFrames = 0;
  while (CountEnemies(kBigExplosionType) == 0 && rocketFrames < 200) {
    Step();
    ++rocketFrames;
  }
  EXPECT_GE(bomb->x, kStage38BombBurstX);
  EXPECT_DOUBLE_EQ(BombSpeed(*bomb), 9.6);
  for (int i = 2; i <= 4; ++i) {
    Step();
    EXPECT_EQ(CountEnemies(kBigExplosionType), i) << "an explosion on each of four frames";
  }
  Step(7);
  EXPECT_EQ(bomb->state, PART_ACTIVE);
  Step();  // the twelfth frame from the first explosion
  EXPECT_EQ(bomb->state, PART_FREE);
  EXPECT_EQ(CountEnemies(kBigExplosionType), 4);

  // 200 frames of sinking in all; then it climbs away along 900.
  while (carrier->subState == STAGE38_CARRIER_SINK && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(CarrierPhaseFrames(*carrier), 201);
  EXPECT_DOUBLE_EQ(carrier->spawnAngle, 900);
  EXPECT_TRUE(spy.Took(SE_STAGE_0));
}

TEST_F(Stage38CarrierTest, BigExplosionBreaksTheWallAtItsThirdPictureAndTouchesNothing) {
  StageEventFlags[0] = kStage38CarrierCalled;
  Enemy& blast = SetUpObject(Code(3, kBigExplosionType), 300, 200);
  EXPECT_EQ(blast.contactMode, 0);
  EXPECT_EQ(blast.frame, 1);
  int frames = 1;
  while (StageEventFlags[0] < kStage38WallBreaking && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 13) << "picture 3 on its counter 12";
  while (blast.state != ENEMY_FREE && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 67) << "gone after picture 11";
}

}  // namespace
