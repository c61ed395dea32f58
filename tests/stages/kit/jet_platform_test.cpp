// The jet platforms' shared pieces: the sway each pool slot starts with and
// how it swings, the engine and its flame, the engine turning back for the
// take-off, the flame's picture loops and the jet sound, and the parts going
// out with a wrecked deck.
#include "stages/kit/jet_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/sound.h"
#include "enemies/part_tree.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"

namespace {

// Fixture over the stage harness; Platform turns a pool entry into an active platform at (400,
// 300) so the sway start, which depends on the slot, can be checked slot by slot.
class JetPlatformTest : public stage_harness::StageSetTest {
 protected:
  // Only state, slot, x and y are set here; any other field keeps what the pool entry held, so a
  // test that reuses a slot in a loop clears it itself, as the wreck test does after each pass.
  Enemy& Platform(int slot) {
    Enemy& platform = EnemyPool[slot];
    platform.state = ENEMY_ACTIVE;
    platform.slot = static_cast<int16_t>(slot);
    platform.x = 400;
    platform.y = 300;
    return platform;
  }
};

TEST_F(JetPlatformTest, StartsItsSwayByPoolSlotModulo4) {
  struct Case {
    int slot;
    double vx, swayVY, targetVX, targetVY;
  };
  // Slot 404 repeats 400 and 407 repeats 403, so only slot modulo 4 chooses the start. Remainders
  // 0 and 1 start at rest, heading for +0.8/+0.4 and -0.8/-0.4; remainders 2 and 3 start already
  // moving at 0.7/0.3 with the same signs as their targets.
  for (const Case c : {Case{400, 0, 0, 0.8, 0.4}, Case{401, 0, 0, -0.8, -0.4},
                       Case{402, 0.7, 0.3, 0.8, 0.4}, Case{403, -0.7, -0.3, -0.8, -0.4},
                       Case{404, 0, 0, 0.8, 0.4}, Case{407, -0.7, -0.3, -0.8, -0.4}}) {
    SCOPED_TRACE(c.slot);
    Enemy& platform = Platform(c.slot);
    StartJetPlatformSway(platform);
    EXPECT_EQ(platform.vx, c.vx);
    EXPECT_EQ(JetSwayVY(platform), c.swayVY);
    EXPECT_EQ(JetSwayTargetVX(platform), c.targetVX);
    EXPECT_EQ(JetSwayTargetVY(platform), c.targetVY);
  }
}

TEST_F(JetPlatformTest, SwingsEachSpeedToItsTargetAndTurnsTheTargetRound) {
  Enemy& platform = Platform(402);  // vx 0.7 toward 0.8, sway 0.3 toward 0.4
  StartJetPlatformSway(platform);
  int framesToVXTurn = 0;
  // The 1000-frame cap makes a sway that never turns its target fail here instead of hanging the
  // test.
  while (JetSwayTargetVX(platform) > 0 && framesToVXTurn < 1000) {
    SwayJetPlatform(platform, 0.01);
    ++framesToVXTurn;
  }
  EXPECT_EQ(framesToVXTurn, 10);  // 0.1 at 0.01 a frame
  EXPECT_DOUBLE_EQ(platform.vx, 0.8);
  EXPECT_EQ(JetSwayTargetVX(platform), -0.8);
  // Slot 402's vertical sway also has 0.1 to go at the same step, so both targets flip after the
  // same 10 frames.
  EXPECT_DOUBLE_EQ(JetSwayVY(platform), 0.4);  // it reached its target on the same frame
  EXPECT_EQ(JetSwayTargetVY(platform), -0.4);
  // Then the whole swing down: 1.6 at 0.01 a frame.
  int framesDown = 0;
  // From +0.8 to -0.8 the speed covers 1.6, which at 0.01 a frame takes 160 frames.
  while (JetSwayTargetVX(platform) < 0 && framesDown < 1000) {
    SwayJetPlatform(platform, 0.01);
    ++framesDown;
  }
  EXPECT_EQ(framesDown, 160);
  EXPECT_DOUBLE_EQ(platform.vx, -0.8);
  // A larger step swings faster: the drifting platforms sway at 0.02.
  Enemy& fast = Platform(400);
  StartJetPlatformSway(fast);
  // Slot 400 starts at rest: 20 steps of 0.02 bring the vertical sway from 0 to 0.4, while the
  // horizontal speed needs 40 steps to reach 0.8.
  for (int i = 0; i < 20; ++i) SwayJetPlatform(fast, 0.02);
  EXPECT_DOUBLE_EQ(JetSwayVY(fast), 0.4);
  EXPECT_EQ(JetSwayTargetVY(fast), -0.4);
  for (int i = 0; i < 20; ++i) SwayJetPlatform(fast, 0.02);
  EXPECT_DOUBLE_EQ(fast.vx, 0.8);
  EXPECT_EQ(JetSwayTargetVX(fast), -0.8);
  // The vertical target flipped at step 20, so the next 20 steps of 0.02 bring it from 0.4 back to
  // about 0; the tolerance absorbs floating-point residue.
  EXPECT_NEAR(JetSwayVY(fast), 0, 1e-9);  // on its way back down
}

// The engine hangs off the platform itself with no parent part, while the flame's attach offset is
// taken against the engine it is parented to.
TEST_F(JetPlatformTest, BuildsTheEngineUnderItsRearAndTheFlameOnTheEngine) {
  Enemy& platform = Platform(400);
  ASSERT_TRUE(BuildJetEngine(platform, 24, kAngleDown));
  EnemyPart* engine = GetFrontPart(platform, kJetEngineSlot);
  EnemyPart* flame = GetFrontPart(platform, kJetFlameSlot);
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(engine->type, 24);
  EXPECT_EQ(engine->attachX, -32);
  EXPECT_EQ(engine->attachY, 8);
  EXPECT_EQ(engine->drawAngle, kAngleDown);
  EXPECT_EQ(engine->parent, nullptr);
  EXPECT_EQ(engine->frame, 0);
  EXPECT_EQ(flame->attachX, 22);
  EXPECT_EQ(flame->attachY, 0);
  EXPECT_EQ(flame->parent, engine);
  EXPECT_EQ(flame->frame, 1);
}

TEST_F(JetPlatformTest, EngineTurnsBackOnItsTriggerAndTheFlameSoundsOnceAsItArrives) {
  test_support::SoundSpy spy;
  const JetPartStyle style{true, true, SE_STAGE_0, false};
  Enemy& platform = Platform(400);
  ASSERT_TRUE(BuildJetEngine(platform, 24, kAngleDown));
  EnemyPart& engine = *GetFrontPart(platform, kJetEngineSlot);
  EnemyPart& flame = *GetFrontPart(platform, kJetFlameSlot);
  // The engine is updated before its flame, and the frame counts are advanced here because the
  // checks below rely on the caller stepping them.
  auto step = [&] {
    UpdateJetPart(engine, style);
    UpdateJetPart(flame, style);
    ++engine.frameCount;
    ++flame.frameCount;
  };
  step();
  EXPECT_EQ(flame.blendMode, 1);
  EXPECT_EQ(flame.blendValue, 255);
  EXPECT_EQ(flame.viewMargin, 128);
  EXPECT_EQ(engine.viewMargin, 32);
  // Ten more frames with no trigger show the angle holds and the jet sound never plays.
  for (int i = 0; i < 10; ++i) step();
  EXPECT_EQ(engine.drawAngle, kAngleDown);  // no trigger, no turn
  EXPECT_FALSE(spy.Took(SE_STAGE_0));
  // The flame loops 1-2 while the engine points down.
  for (int i = 0; i < 12; ++i) {
    step();
    EXPECT_GE(flame.frame, 1);
    EXPECT_LE(flame.frame, 2);
  }
  engine.trigger = 1;
  int sounds = 0;
  int frames = 0;
  // The sound is counted on every frame of the turn, so the single sound must come on one frame
  // only; the 100-frame cap stops a turn that never arrives.
  while (engine.drawAngle < kAngleLeft && frames < 100) {
    step();
    sounds += spy.Took(SE_STAGE_0) ? 1 : 0;
    ++frames;
  }
  EXPECT_EQ(frames, 32);  // 256 at 8 a frame
  EXPECT_EQ(engine.drawAngle, kAngleLeft);
  EXPECT_EQ(flame.drawAngle, kAngleLeft);
  EXPECT_EQ(sounds, 1);
  // Once the engine points left the flame loops pictures 3 and 4 instead of 1 and 2, and the sound
  // does not repeat.
  for (int i = 0; i < 12; ++i) {
    step();
    EXPECT_FALSE(spy.Took(SE_STAGE_0));
    EXPECT_GE(flame.frame, 3);
    EXPECT_LE(flame.frame, 4);
  }
}

TEST_F(JetPlatformTest, BossFlameRunsOneToFourThenLoopsThreeAndFourAtFiveFourths) {
  Enemy& platform = Platform(400);
  // Row 1 names row 0 as its parent, making the flame a child of the engine, and carries the
  // large-flame parameter; the style passes -1 as the sound.
  const PartTreeRow row[] = {{PartList::kFront, 0, 24, 0, 0, kAngleLeft, -1, 0},
                             {PartList::kFront, 1, 24, 52, 0, kAngleLeft, 0, kJetLargeFlameParam}};
  ASSERT_TRUE(BuildPartTree(platform, row));
  const JetPartStyle style{false, false, -1, true};
  EnemyPart& engine = *GetFrontPart(platform, 0);
  EnemyPart& flame = *GetFrontPart(platform, 1);
  std::vector<int32_t> frames;
  // The picture is read after each update and before the counts advance; each picture is held for
  // two frames, picture 1 never shows, and after 4 the flame goes back to 3.
  for (int i = 0; i < 12; ++i) {
    UpdateJetPart(engine, style);
    UpdateJetPart(flame, style);
    frames.push_back(flame.frame);
    ++engine.frameCount;
    ++flame.frameCount;
  }
  EXPECT_EQ(flame.drawScale, 125);
  EXPECT_EQ(frames, (std::vector<int32_t>{2, 2, 3, 3, 4, 4, 3, 3, 4, 4, 3, 3}));
}

TEST_F(JetPlatformTest, EngineAndFlameGoOutTheFrameAfterTheDeckIsWrecked) {
  // The last style field decides whether the parts go out with a wrecked deck; with it false they
  // stay active.
  for (const bool goes : {true, false}) {
    SCOPED_TRACE(goes);
    Enemy& platform = Platform(400);
    ASSERT_TRUE(BuildJetEngine(platform, 24, kAngleLeft));
    const JetPartStyle style{true, true, -1, goes};
    EnemyPart& engine = *GetFrontPart(platform, kJetEngineSlot);
    EnemyPart& flame = *GetFrontPart(platform, kJetFlameSlot);
    UpdateJetPart(engine, style);
    UpdateJetPart(flame, style);
    // The first pair of updates runs with the deck intact; marking it wrecked makes the engine
    // destroyed on its next update and free on the one after.
    platform.frame = kJetPlatformWreckedFrame;
    UpdateJetPart(engine, style);
    UpdateJetPart(flame, style);
    EXPECT_EQ(engine.state, goes ? PART_DESTROYED : PART_ACTIVE);
    UpdateJetPart(engine, style);
    EXPECT_EQ(engine.state, goes ? PART_FREE : PART_ACTIVE);
    // Slot 400 and the part pool are reused by the next pass, so both are cleared by hand.
    platform = Enemy{};
    for (EnemyPart& part : EnemyPartPool.records) part = EnemyPart{};
  }
}

TEST_F(JetPlatformTest, AWreckTrailsAFireballEveryFourthFrameDriftingBackAndUp) {
  Enemy& wreck = Platform(400);
  int fireballs = 0;
  for (int32_t frame = 1; frame <= 12; ++frame) {
    SCOPED_TRACE(frame);
    wreck.frameCount = frame;
    // These are the draws the trail would take this frame, read before the call so each fireball's
    // values can be rebuilt from them.
    const std::vector<int32_t> draws = PeekDraws(3);
    TrailJetWreckFire(wreck, EFFECT_FIREBALL_TINY);
    const Effect* fire = nullptr;
    int live = 0;
    for (const Effect& effect : EffectTable) {
      if (effect.state == EFFECT_FREE) continue;
      ++live;
      fire = &effect;
    }
    if (frame % 4 != 0) {
      EXPECT_EQ(live, fireballs);
      continue;
    }
    ++fireballs;
    ASSERT_EQ(live, fireballs);
    // Drawn in the order: the speed, the way, the turn.
    EXPECT_EQ(fire->kind, EFFECT_FIREBALL_TINY);
    // For example a draw of 117 gives 117 % 40 = 37, plus 80 = 117, over 60 = 1.95 a frame; the
    // move angle falls within 480..544.
    EXPECT_DOUBLE_EQ(fire->speed, (draws[0] % 40 + 80) / 60.0);
    EXPECT_EQ(fire->moveAngle, 480 + draws[1] % 65);
    EXPECT_EQ(fire->drawAngle, draws[2] % 1024);
    EXPECT_EQ(fire->x, wreck.x);
    EXPECT_EQ(fire->y, wreck.y);
    // Slots 256 up to 600 are taken as the middle layer's range.
    EXPECT_GE(fire - EffectTable, 256) << "in the middle layer";
    EXPECT_LT(fire - EffectTable, 600);
  }
  // Frames 4, 8 and 12 are the only multiples of 4 within 1..12.
  EXPECT_EQ(fireballs, 3);
}

}  // namespace
