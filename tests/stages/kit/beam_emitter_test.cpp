// The hidden beam emitter: it fires only on a trigger of exactly 1, the
// anchored beam along its angle hung on it with the width it was given, its
// trigger set to the hold and its work3 raised; it fires after the clear and
// off the view too.
#include "stages/kit/beam_emitter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage_harness.h"
#include "support/sound_spy.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"

namespace {

class BeamEmitterTest : public stage_harness::StageSetTest {
 protected:
  // A hidden part at angle 640 on a foreground record.
  EnemyPart& Emitter() {
    Enemy& owner = EnemyPool[400];
    owner.state = ENEMY_ACTIVE;
    owner.x = 400;
    owner.y = 300;
    SpawnEnemyPartInBackList(1, 26, 0, 0, 640, owner, nullptr, 0);
    EnemyPart* part = GetBackPart(owner, 1);
    EXPECT_NE(part, nullptr);
    part->state = PART_ACTIVE;
    return *part;
  }
  static int Beams() {
    int n = 0;
    for (const EnemyBullet& b : EnemyBulletPool.records) n += b.state != 0 ? 1 : 0;
    return n;
  }
};

TEST_F(BeamEmitterTest, FiresItsBeamOnlyOnATriggerOf1) {
  test_support::SoundSpy spy;
  EnemyPart& emitter = Emitter();
  struct Case {
    int16_t trigger;
    bool fires;
  };
  for (const Case c : {Case{0, false}, Case{2, false}, Case{255, false}, Case{-1, false},
                       Case{1, true}}) {
    SCOPED_TRACE(c.trigger);
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
    emitter.trigger = c.trigger;
    emitter.work3 = 0;
    EXPECT_EQ(FireEmitterBeamOnTrigger(emitter, 140, 16), c.fires);
    EXPECT_EQ(spy.Took(SE_ENEMY_BEAM0), c.fires);
    EXPECT_EQ(emitter.trigger, c.fires ? 140 : c.trigger);
    EXPECT_EQ(emitter.work3, c.fires ? 1 : 0);
    EXPECT_EQ(Beams(), c.fires ? 1 : 0);
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state == 0) continue;
      EXPECT_EQ(b.kind, BULLET_LASER_BEAM);
      EXPECT_EQ(b.anchorPart, &emitter);
      EXPECT_EQ(b.workA, 16);
      EXPECT_EQ(b.moveAngle, 640);
      EXPECT_DOUBLE_EQ(b.speed, 15) << "its raw speed";
    }
  }
}

TEST_F(BeamEmitterTest, FiresAfterTheClearAndOffTheView) {
  EnemyPart& emitter = Emitter();
  StageClearFlag = 1;
  CameraX = -5000;
  emitter.trigger = 1;
  EXPECT_TRUE(FireEmitterBeamOnTrigger(emitter, 255, 64));
  EXPECT_EQ(Beams(), 1);
  StageClearFlag = 0;
}

}  // namespace
