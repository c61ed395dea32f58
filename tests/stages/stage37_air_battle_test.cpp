// Stage 37's air battle behind the play: the missiles' speeds and hits, a
// distant enemy shot down, and the allied mech's flight and salvos.
#include <gtest/gtest.h>

#include "stage37_carrier_battle_fixture.h"
#include "stages/stage37_air_battle.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

TEST_F(Stage37CarrierBattleTest, MissilesFlyAtTheirSpeedsAndScales) {
  struct Case {
    int16_t param;
    double speed, scale;
  };
  const Case cases[] = {{1, 14, 120}, {0, 11.6, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Enemy* m = SpawnEnemyBasic(Code(0, 33), 100, 100, 0, 0, 0, 0, c.param, 0, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    Step();
    const double x = m->x;
    Step();
    EXPECT_DOUBLE_EQ(m->x - x, c.speed);
    EXPECT_DOUBLE_EQ(m->drawScale, c.scale);
    EXPECT_EQ(m->viewDivisor, 2);
    m->state = ENEMY_FREE;
    Step();
  }
}

// A leftward missile tests only the allied mech, and only when the slot it
// knows holds it: none known (-1), a slot holding something else, or the
// mech itself.
TEST_F(Stage37CarrierBattleTest, ALeftwardMissileBurstsOnTheAllyOnlyWhenItsSlotHoldsTheAlly) {
  Still(kStage37AllyMechType);
  Still(kStage37DistantEnemyType);
  Enemy& other = SetUpObject(Code(0, 34), 300, 100);
  Enemy& ally = SetUpObject(Code(0, 32), 300, 200);
  ally.state = ENEMY_ACTIVE;
  ally.hitRadius[0] = 40;
  other.state = ENEMY_ACTIVE;
  other.hitRadius[0] = 29;
  struct Case {
    int16_t flag;
    double y;
    bool bursts;
  };
  const Case cases[] = {{-1, 200, false}, {other.slot, 100, false}, {ally.slot, 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    StageEventFlags[4] = c.flag;
    Enemy* m = SpawnEnemyBasic(Code(0, 33), 320, c.y, 512, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    Step(2);
    EXPECT_EQ(m->state != ENEMY_ACTIVE, c.bursts);
    EXPECT_EQ(ally.state, ENEMY_ACTIVE) << "the mech takes no harm";
    EXPECT_EQ(other.state, ENEMY_ACTIVE);
    m->state = ENEMY_FREE;
    Step();
  }
}

TEST_F(Stage37CarrierBattleTest, ARightwardMissileShootsDownADistantEnemyWhichFallsAndBursts) {
  StageEventFlags[1] = 999;  // as the battle's director leaves them
  StageEventFlags[2] = -1;
  Enemy& enemy = SetUpObject(Code(0, 34), 400, 100);
  EXPECT_EQ(StageEventFlags[1], enemy.slot);
  EXPECT_EQ(StageEventFlags[2], enemy.slot);
  Enemy* m = SpawnEnemyBasic(Code(0, 33), enemy.x - 20, 100, 0, 0, 0, 0, 1, 0, 0, 0, 0);
  ASSERT_NE(m, nullptr);
  Step(2);  // its set-up, then the hit
  EXPECT_EQ(enemy.state, ENEMY_DESTROYED);
  EXPECT_NE(m->state, ENEMY_ACTIVE);
  const double y = enemy.y;
  // It falls for 64 frames after its first, then bursts and is gone.
  int frames = 0;
  while (enemy.state == ENEMY_DESTROYED && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(enemy.state, ENEMY_FREE);
  EXPECT_GT(enemy.y, y + 0.12 * 60 * 60 / 2);
}

TEST_F(Stage37CarrierBattleTest, TheAllyCruisesDriftsBackFiresSalvosAndBoostsAway) {
  Still(kStage37MissileSpriteType);
  CameraX = 0;
  // It cruises 1360 frames at 5.6 into the view (its layer at half speed).
  Enemy& ally = SetUpObject(Code(0, 32), -7100, 200);
  EXPECT_EQ(StageEventFlags[4], ally.slot);
  EXPECT_DOUBLE_EQ(ally.speed, 5.6);
  ExpectPartTree(ally, {{false, 0, kStage37BackgroundJetType, -34, -31, -1},
                        {true, 0, kStage37AllyArmType, 0, 0, -1}});
  Step(1359);
  EXPECT_EQ(ally.subState, 0);
  EXPECT_DOUBLE_EQ(StageScratch[2], 200);
  int missiles = 0;
  for (int k = 0; k < 300; ++k) {
    Step();
    missiles += static_cast<int>(LiveEnemies(kStage37MissileSpriteType).size());
    for (Enemy* m : LiveEnemies(kStage37MissileSpriteType)) {
      EXPECT_EQ(m->frame, kStage37AllyMissile);
      m->state = ENEMY_FREE;
    }
  }
  EXPECT_EQ(ally.subState, 1);
  EXPECT_DOUBLE_EQ(ally.speed, -0.8);
  // Three salvos of 12 (at 1360, 1460 and 1560).
  EXPECT_EQ(missiles, 36);
  Step(2);
  EXPECT_EQ(ally.subState, 2);
  ASSERT_NE(ListedPart(ally, false, 0), nullptr);
  EXPECT_EQ(ListedPart(ally, false, 0)->trigger, 1);
}

}  // namespace
