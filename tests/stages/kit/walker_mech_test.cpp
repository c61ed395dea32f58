// The great walking bosses share their wreck: each stage's fireballs burn on
// it while it falls and on the ground until it is freed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "stages/stage_harness.h"
#include "stages/kit/walker_mech.h"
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

  // Kills the boss of a walking-boss stage and runs its wreck until it is freed:
  // the kinds each frame spawned, and whether the wreck was airborne then. The
  // legs ride the wreck throwing fireballs of their own unless taken away.
  struct WreckFrame {
    bool airborne;
    std::multiset<int32_t> kinds;
  };
  static std::vector<WreckFrame> RunWreck(int16_t stage, bool keepLegs) {
    OnStage(stage);
    CameraY = -100;  // the view shows y 100-500, the floor at 448 in it
    PlayerX = PlayerLagX8 = PlayerLagX32 = 150;
    PlayerY = 416;
    Enemy* spawned = Spawn(Code(1, 24), 520, 432);
    EXPECT_NE(spawned, nullptr);
    if (spawned == nullptr) return {};
    Enemy& boss = *spawned;
    Step(3);
    boss.hp = 50;
    PlaceShot(0, boss.x, boss.y + boss.visualOffsetY - 24, 20000, 2);
    Step(2);
    EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
    if (!keepLegs) {
      for (EnemyPart& part : EnemyPartPool.records) part.state = PART_FREE;
    }
    std::vector<WreckFrame> frames;
    for (int frame = 0; frame < 400 && boss.state == ENEMY_WRECK_FALLING; ++frame) {
      const std::vector<int32_t> kinds = StepAndCollectSpawns();
      if (boss.state != ENEMY_WRECK_FALLING) break;  // freed with its explosion
      frames.push_back({boss.airborne != 0, std::multiset<int32_t>(kinds.begin(), kinds.end())});
    }
    return frames;
  }
};

TEST_F(WalkerWreckTest, EachBossWreckBurnsItsStagesFireballsFallingAndOnTheGround) {
  // Stage 11's wreck burns kind 1 on the way down and on the ground; stages
  // 15 and 21 kind 2 on the way down and kind 1 on the ground.
  struct Case { int16_t stage; int32_t falling, onGround; };
  const Case cases[] = {{11, EFFECT_FIREBALL_MEDIUM, EFFECT_FIREBALL_MEDIUM},
                        {15, EFFECT_FIREBALL_SMALL, EFFECT_FIREBALL_MEDIUM},
                        {21, EFFECT_FIREBALL_SMALL, EFFECT_FIREBALL_MEDIUM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SetUp();
    std::set<int32_t> falling, onGround;
    for (const WreckFrame& f : RunWreck(c.stage, false)) {
      (f.airborne ? falling : onGround).insert(f.kinds.begin(), f.kinds.end());
    }
    EXPECT_EQ(falling, std::set<int32_t>{c.falling});
    EXPECT_EQ(onGround, std::set<int32_t>{c.onGround});
  }
}

TEST_F(WalkerWreckTest, TheFrontLegOfEachWreckThrowsSmallFireballs) {
  // The same wreck with and without its legs: what the legs add each frame is
  // the front leg's fireball, kind 2 on both stages.
  for (int16_t stage : {int16_t{11}, int16_t{15}}) {
    SCOPED_TRACE(stage);
    SetUp();
    const std::vector<WreckFrame> bare = RunWreck(stage, false);
    SetUp();
    const std::vector<WreckFrame> withLegs = RunWreck(stage, true);
    ASSERT_EQ(withLegs.size(), bare.size());
    std::multiset<int32_t> added;
    for (size_t i = 0; i < bare.size(); ++i) {
      std::multiset<int32_t> extra = withLegs[i].kinds;
      for (int32_t kind : bare[i].kinds) {
        const auto at = extra.find(kind);
        ASSERT_NE(at, extra.end()) << "frame " << i << " lost a kind " << kind;
        extra.erase(at);
      }
      added.insert(extra.begin(), extra.end());
    }
    EXPECT_GT(added.size(), 4u);
    EXPECT_EQ(std::set<int32_t>(added.begin(), added.end()), std::set<int32_t>{EFFECT_FIREBALL_SMALL});
  }
}

// The gun arms of stages 11 and 21 fire their bursts on one clock: the arm
// first turns onto the burst's angle by 8 a frame, the clock counting only
// while it points there; from count 8 every 4th count is a step, and the
// last step ends the burst.
TEST(GunArmBurstTest, StepsFallOnEveryFourthCountFromEightUntilTheLastEndsTheBurst) {
  for (const int32_t lastStep : {12, 15}) {
    SCOPED_TRACE(lastStep);
    EnemyPart arm{};
    arm.aimAngle = 0;
    GunArmBurstAim(arm) = 24;  // three frames' turn away
    GunArmBurstCount(arm) = 0;
    arm.trigger = 1;
    std::vector<int> stepFrames;
    int frame = 0;
    for (; frame < 200 && arm.trigger != 0; ++frame) {
      const int32_t step = StepGunArmBurst(arm, lastStep);
      if (step != 0) {
        EXPECT_EQ(step, static_cast<int32_t>(stepFrames.size()) + 1);
        stepFrames.push_back(frame);
      }
    }
    // Three frames turning (the clock held at 1; the third reaches the
    // angle and counts 2), then counts 3..8: the first step on frame 8.
    ASSERT_EQ(stepFrames.size(), static_cast<size_t>(lastStep));
    EXPECT_EQ(stepFrames.front(), 8);
    for (size_t i = 1; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], 4);
    EXPECT_EQ(arm.trigger, 0);
    EXPECT_EQ(frame, stepFrames.back() + 1);
    EXPECT_DOUBLE_EQ(arm.aimAngle, 24);
  }
}


// ---- the rest of a gun arm's frame ------------------------------------------------------

// What the test arm's shots saw: the step each fell on and the muzzle it
// was fired from.
struct ArmShot {
  int32_t step;
  double muzzleX, muzzleY;
};
std::vector<ArmShot> gArmShots;
void RecordArmShot(EnemyPart& arm, double muzzleX, double muzzleY) {
  gArmShots.push_back({GunArmBurstCount(arm), muzzleX, muzzleY});
}
// The test arm's arc ends at angle 16.
double HoldToSixteen(const EnemyPart&, double angle) { return angle > 16 ? 16 : angle; }

class GunArmBurstRunTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    gArmShots.clear();
    owner = Enemy{};
    arm = EnemyPart{};
    arm.owner = &owner;
    arm.fireTimer = 50;
    StageClearFlag = 0;
  }
  void TearDown() override {
    StageClearFlag = 0;
    StageSetTest::TearDown();
  }
  static constexpr GunArmBurst kBurst = {3, 5, HoldToSixteen, RecordArmShot};
  Enemy owner{};
  EnemyPart arm{};
};

// A burst asked for along 40 is held to the arc's end at 16; it fires on
// its first three steps only, from the muzzle it was given, and runs to its
// fifth; then no burst runs.
TEST_F(GunArmBurstRunTest, ABurstFiresOnItsFirstStepsFromTheMuzzleHeldToTheArc) {
  StartGunArmBurst(arm, 40);
  EXPECT_EQ(arm.trigger, 1);
  EXPECT_EQ(GunArmBurstCount(arm), 0);
  int frames = 0;
  while (RunGunArmBurst(arm, kBurst, 5, 7) && frames < 200) ++frames;
  ASSERT_EQ(gArmShots.size(), 3u);
  for (size_t i = 0; i < gArmShots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(gArmShots[i].step, static_cast<int32_t>(i) + 1);
    EXPECT_DOUBLE_EQ(gArmShots[i].muzzleX, 5);
    EXPECT_DOUBLE_EQ(gArmShots[i].muzzleY, 7);
  }
  EXPECT_EQ(GunArmBurstCount(arm), 5);
  EXPECT_EQ(arm.trigger, 0);
  EXPECT_DOUBLE_EQ(GunArmBurstAim(arm), 16);
  EXPECT_DOUBLE_EQ(arm.aimAngle, 16);
  // The first frame turns it to 8, the second onto 16 and counts 2; the
  // fifth step falls on count 24, the 24th frame.
  EXPECT_EQ(frames, 24);
}

// The count toward the next burst stands still (one back each frame, the
// part pass adding one) while the mech is in the air or sliding, burst or
// none; after the stage clear a burst under way takes no step and fires
// nothing, and the arm turns as its mech would have it.
TEST_F(GunArmBurstRunTest, TheCountHoldsOffTheMechsFeetAndTheStageClearStopsTheBurst) {
  struct Case {
    const char* name;
    uint8_t airborne;
    uint8_t sliding;
    uint8_t stageClear;
    bool underWay;
    int32_t fireTimer;
    bool runs;
  };
  const Case cases[] = {
      {"on its feet", 0, 0, 0, true, 50, true},
      {"in the air", 1, 0, 0, true, 49, true},
      {"sliding", 0, 1, 0, true, 49, true},
      {"in the air, no burst", 1, 0, 0, false, 49, false},
      {"on its feet, no burst", 0, 0, 0, false, 50, false},
      {"after the stage clear", 0, 0, 1, true, 50, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    owner.airborne = c.airborne;
    owner.sliding = c.sliding;
    StageClearFlag = c.stageClear;
    if (c.underWay) {
      StartGunArmBurst(arm, 8);
      arm.aimAngle = 8;
      arm.trigger = 11;  // the next count is a step
    }
    const int16_t trigger = arm.trigger;
    EXPECT_EQ(RunGunArmBurst(arm, kBurst, 0, 0), c.runs);
    EXPECT_EQ(arm.fireTimer, c.fireTimer);
    EXPECT_EQ(arm.trigger, c.runs ? trigger + 1 : trigger);
    EXPECT_EQ(gArmShots.size(), c.runs ? 1u : 0u);
  }
}

}  // namespace
