// The great walking bosses share their wreck: each stage's fireballs burn on
// it while it falls and on the ground until it is freed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "stage_harness.h"
#include "world/effects.h"

namespace {

using stage_harness::Code;

class WalkerWreckTest : public stage_harness::StageSetTest {
 public:
  // One frame; the kinds of the effects it spawned.
  static std::vector<int32_t> StepAndCollectSpawns() {
    bool busy[kEffectSlots];
    for (int i = 0; i < kEffectSlots; ++i) busy[i] = EffectTable[i].state != EFFECT_FREE;
    Step();
    std::vector<int32_t> kinds;
    for (int i = 0; i < kEffectSlots; ++i) {
      if (!busy[i] && EffectTable[i].state != EFFECT_FREE) kinds.push_back(EffectTable[i].kind);
    }
    return kinds;
  }
};

TEST_F(WalkerWreckTest, EachBossWreckBurnsItsStagesFireballsFallingAndOnTheGround) {
  // Stage 11's wreck burns kind 1 on the way down and on the ground; stage
  // 15's kind 2 on the way down and kind 1 on the ground.
  struct Case { int16_t stage; int32_t falling, onGround; };
  const Case cases[] = {{11, EFFECT_FIREBALL_MEDIUM, EFFECT_FIREBALL_MEDIUM},
                        {15, EFFECT_FIREBALL_SMALL, EFFECT_FIREBALL_MEDIUM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SetUp();
    OnStage(c.stage);
    CameraY = -100;  // the view shows y 100-500, the floor at 448 in it
    PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
    PlayerY = 416;
    Enemy* spawned = Spawn(Code(1, 24), 520, 432);
    ASSERT_NE(spawned, nullptr);
    Enemy& boss = *spawned;
    Step(3);
    boss.hp = 50;
    PlaceShot(0, boss.x, boss.y + boss.visualOffsetY - 24, 20000, 2);
    Step(2);
    ASSERT_EQ(boss.state, ENEMY_WRECK_FALLING);
    // The legs ride the wreck throwing fireballs of their own; without them
    // only the wreck's burn is left.
    for (EnemyPart& part : EnemyPartPool.records) part.state = PART_FREE;

    std::set<int32_t> falling, onGround;
    for (int frame = 0; frame < 400 && boss.state == ENEMY_WRECK_FALLING; ++frame) {
      const std::vector<int32_t> kinds = StepAndCollectSpawns();
      if (boss.state != ENEMY_WRECK_FALLING) break;  // freed with its explosion
      (boss.airborne != 0 ? falling : onGround).insert(kinds.begin(), kinds.end());
    }
    EXPECT_EQ(falling, std::set<int32_t>{c.falling});
    EXPECT_EQ(onGround, std::set<int32_t>{c.onGround});
  }
}

}  // namespace
