// The sky lightning of AREA 3: where and when the spawner places its flashes,
// the 52-frame flicker of a flash, its drift with the scroll and its end at
// the left edge, and that a flash takes no part in the fight.
#include "enemies/standard/sky_lightning.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/standard_behaviours.h"
#include "support/reference_random.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/stage_config.h"

namespace {

using test_support::ReferenceRandom;

class SkyLightningTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    AreaIndex = 2;
    StageNumber = 26;
    FarLayerDivisor = 8;
    AutoScrollSpeed = 0;
    ShakeX = ShakeY = 0;
  }
  void TearDown() override { ClearBehaviourRoutes(); }

  static Enemy& Spawn(int32_t code, double x, double y) {
    Enemy* e = SpawnEnemyBasic(code, x, y, 0, -1, -1, 0, 0, 0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  static std::vector<const Enemy*> Flashes() {
    std::vector<const Enemy*> out;
    for (int s = 0; s < 188; ++s) {
      if (EnemyPool[s].state != ENEMY_FREE && EnemyPool[s].type == 16) out.push_back(&EnemyPool[s]);
    }
    return out;
  }
};

constexpr int32_t kSpawnerCode = 0;  // band 0, type 0
constexpr int32_t kFlashCode = 16;   // band 0, type 16

TEST_F(SkyLightningTest, OnTheStormStagesTheSpawnerFollowsTheViewAndPlacesAFlashEvery160Frames) {
  struct Case {
    int16_t stage;
    double wantX;  // 640 - CameraX on stage 29, the right bound - 320 on stage 25
  };
  for (const Case c : {Case{29, 640 + 100}, Case{25, 1280 - 320}}) {
    SCOPED_TRACE(c.stage);
    SetUp();
    StageNumber = c.stage;
    CameraX = -100;
    CameraY = -50;
    Enemy& spawner = Spawn(kSpawnerCode, 500, 300);
    SeedGameRandom(1);
    ReferenceRandom ref;

    UpdateEnemy(spawner, spawner.slot);  // set-up
    EXPECT_EQ(spawner.state, ENEMY_ACTIVE);
    EXPECT_EQ(spawner.viewDivisor, 8);
    EXPECT_EQ(spawner.y, 40 + 50);
    EXPECT_EQ(spawner.frame, -1);
    EXPECT_TRUE(Flashes().empty());

    // Frame counts 1..159: nothing; 160: the first flash, 320: the second.
    for (int f = 1; f < 160; ++f) UpdateEnemy(spawner, spawner.slot);
    EXPECT_TRUE(Flashes().empty());
    EXPECT_EQ(spawner.x, c.wantX);
    UpdateEnemy(spawner, spawner.slot);
    ASSERT_EQ(Flashes().size(), 1u);
    const Enemy& first = *Flashes()[0];
    EXPECT_EQ(first.state, ENEMY_SPAWNED);
    EXPECT_EQ(first.x, c.wantX);
    EXPECT_EQ(first.y, 90 + ref.Next() % 97 - 48);
    for (int f = 161; f < 320; ++f) UpdateEnemy(spawner, spawner.slot);
    EXPECT_EQ(Flashes().size(), 1u);
    UpdateEnemy(spawner, spawner.slot);
    EXPECT_EQ(Flashes().size(), 2u);
    EXPECT_EQ(spawner.state, ENEMY_ACTIVE);
  }
}

TEST_F(SkyLightningTest, ElsewhereTheSpawnerPlacesFourFlashesOnceAndGoes) {
  struct Case {
    int16_t stage;
    double dx, dy;
  };
  for (const Case c : {Case{26, 0, 0}, Case{30, -240, -120}, Case{34, 0, -160},
                       Case{35, -240, -180}}) {
    SCOPED_TRACE(c.stage);
    SetUp();
    StageNumber = c.stage;
    Enemy& spawner = Spawn(kSpawnerCode, 1000, 300);
    UpdateEnemy(spawner, spawner.slot);
    EXPECT_EQ(spawner.state, ENEMY_FREE);
    const std::vector<const Enemy*> flashes = Flashes();
    ASSERT_EQ(flashes.size(), 4u);
    const double x = 1000 + c.dx;
    const double y = 300 + c.dy;
    const double want[4][2] = {{x, y}, {x + 320, y + 48}, {x + 640, y + 16}, {x + 960, y + 48}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(flashes[i]->x, want[i][0]) << i;
      EXPECT_EQ(flashes[i]->y, want[i][1]) << i;
    }
  }
}

TEST_F(SkyLightningTest, AFlashFlickersFor52FramesOncePerPeriodAndIsDarkOtherwise) {
  struct Case {
    int16_t stage;
    int32_t phaseRange;  // 32 on the storm stages, else 198
  };
  for (const Case c : {Case{26, 198}, Case{29, 32}}) {
    SCOPED_TRACE(c.stage);
    SetUp();
    StageNumber = c.stage;
    CameraX = 0;
    Enemy& flash = Spawn(kFlashCode, 400, 100);
    SeedGameRandom(1);
    ReferenceRandom ref;
    const int32_t period = 200 + ref.Next() % 80;
    const int32_t phase = ref.Next() % c.phaseRange;

    std::vector<int16_t> light;
    for (int f = 0; f < phase + 2 * period; ++f) {
      UpdateEnemy(flash, flash.slot);
      light.push_back(flash.blendValue);
    }
    EXPECT_EQ(FlashPeriod(flash), period);
    EXPECT_EQ(FlashPhase(flash), phase);
    EXPECT_EQ(flash.blendMode, 1);
    EXPECT_EQ(flash.despawnMargin, -1);
    EXPECT_EQ(flash.viewDivisor, 8);
    EXPECT_EQ(flash.frame, 0);

    // Dark until the phase, then up to full light by 32 a frame, half down
    // by 16, up again by 32, and out by 8: 8 + 8 + 4 + 32 frames.
    for (int f = 0; f < phase; ++f) ASSERT_EQ(light[f], 0) << f;
    const int16_t rise[8] = {32, 64, 96, 128, 160, 192, 224, 255};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(light[phase + i], rise[i]) << i;
    EXPECT_EQ(light[phase + 15], 128);
    EXPECT_EQ(light[phase + 14], 143);
    EXPECT_EQ(light[phase + 19], 255);
    EXPECT_EQ(light[phase + 20], 247);
    EXPECT_EQ(light[phase + 50], 7);
    EXPECT_EQ(light[phase + 51], 0);
    for (int f = phase + 52; f < phase + period; ++f) ASSERT_EQ(light[f], 0) << f;
    // The next flicker comes one period later.
    EXPECT_EQ(light[phase + period], 32);
    EXPECT_EQ(light[phase + period + 51], 0);
  }
}

TEST_F(SkyLightningTest, OnTheStormStagesAFlashDriftsWithTheScrollAndGoesPastTheLeftEdge) {
  StageNumber = 25;
  CameraX = 0;
  AutoScrollSpeed = -80;  // 10 px a frame in the far layer
  Enemy& flash = Spawn(kFlashCode, -200, 100);
  for (int f = 0; f < 4; ++f) UpdateEnemy(flash, flash.slot);
  EXPECT_EQ(flash.x, -240);
  EXPECT_EQ(flash.state, ENEMY_ACTIVE);  // at -240, not yet below it
  UpdateEnemy(flash, flash.slot);
  EXPECT_EQ(flash.state, ENEMY_FREE);

  // Away from the storm stages it stays where it was placed.
  SetUp();
  StageNumber = 30;
  AutoScrollSpeed = -80;
  Enemy& still = Spawn(kFlashCode, -200, 100);
  for (int f = 0; f < 10; ++f) UpdateEnemy(still, still.slot);
  EXPECT_EQ(still.x, -200);
  EXPECT_EQ(still.state, ENEMY_ACTIVE);
}

TEST_F(SkyLightningTest, AFlashNeitherStopsShotsNorTouchesTheMech) {
  Enemy& flash = Spawn(kFlashCode, 330, 200);
  UpdateEnemy(flash, flash.slot);
  PlaceShot(5, 330, 200, 10, 8);
  PlayerX = 330;
  PlayerY = 200;
  for (int f = 0; f < 3; ++f) UpdateEnemy(flash, flash.slot);
  EXPECT_EQ(Shots.state[5], SHOT_ACTIVE);
  EXPECT_EQ(flash.state, ENEMY_ACTIVE);
  EXPECT_EQ(PlayerHp, 200);
  EXPECT_EQ(flash.hitRadius[0], -1);  // no circles at all
}

}  // namespace
