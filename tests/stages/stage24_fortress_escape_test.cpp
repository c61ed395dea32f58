// Stage 24: the drop container's fall, brake and drift with its one lift;
// the exit carrier at two thirds of its speeds, clearing the stage above
// y -64; the lift's three steps, the jump cue it raises only from a
// negative flag, and its removal above y 128 once the screen is white; the
// fortress's collapse (white-out from frame 64, the burst at 288, the
// debris at 320 with its random draws in order); the debris loops; and the
// fire below, idle unless it is the stage's wall.
#include "stages/stage24_fortress_escape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/stage01_lift_and_truck.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

namespace {

using stage_harness::Code;

constexpr int32_t kDropCode = Code(1, 24);
constexpr int32_t kExitCode = Code(1, 25);
constexpr int32_t kLiftCode = Code(3, 26);
constexpr int32_t kEscapeFireCode = Code(1, 27);
constexpr int32_t kFortressCode = Code(0, 28);

class Stage24Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(24);
    OverlayAlpha = 0;
    AlarmOverlayOn = -1;
    ControlMode = 0;
    StageClearFlag = 0;
    StageClearCounter = 0;
    CameraBoundTop = 0;
    HazardSwitch = -1;
    HazardWallEdgeY = -1;
    ShakeOn = 0;
    ShakeDuration = 0;
    PlayerX = 100;
    PlayerY = 300;
  }

  // Effects of a kind spawned in the last frame (their age is 1).
  static int NewEffects(int32_t kind) {
    int n = 0;
    for (const Effect& effect : EffectTable) {
      n += effect.state != EFFECT_FREE && effect.kind == kind && effect.age == 1 ? 1 : 0;
    }
    return n;
  }
  static int NewFireballs() {
    return NewEffects(EFFECT_FIREBALL_MEDIUM) + NewEffects(EFFECT_FIREBALL_MEDIUM + 1) +
           NewEffects(EFFECT_FIREBALL_MEDIUM + 2);
  }
};

// ---- the carriers -------------------------------------------------------------------

TEST_F(Stage24Test, DropContainerFallsBrakesAt56Over42FramesAndSendsOneLiftAsItDrifts) {
  Enemy& carrier = SetUpObject(kDropCode, 400, 100);
  EXPECT_DOUBLE_EQ(carrier.x, 416);
  EXPECT_DOUBLE_EQ(carrier.y, -496);
  EXPECT_DOUBLE_EQ(carrier.vy, 2.4);
  EXPECT_EQ(ControlMode, 1);
  EXPECT_EQ(CameraBoundTop, 16);
  EXPECT_DOUBLE_EQ(StageScratch[0], 2.4);
  EXPECT_DOUBLE_EQ(StageScratch[1], 0.06);
  EXPECT_DOUBLE_EQ(StageScratch[2], 0.12);
  ASSERT_NE(GetBackPart(carrier, 0), nullptr) << "the lift deck hangs under it";

  // It falls at 2.4, the lift feeling none of it, until it has reached 56.
  int falling = 0;
  while (CarrierSceneStep(carrier) == 0 && falling < 400) {
    const double before = carrier.y;
    Step();
    ++falling;
    EXPECT_NEAR(carrier.y - before, 2.4, 1e-9);
    EXPECT_EQ(StageScratch[3], 0);
  }
  EXPECT_GE(carrier.y, 56);
  EXPECT_LT(carrier.y, 56 + 2.4);
  // Then it brakes by 0.06 a frame, its speed shared as it goes, and on the
  // frame it drifts up at exactly 0.12 the lift sets off from y 128.
  int braking = 0;
  double speed = 2.4;
  while (CarrierSceneStep(carrier) == 1 && braking < 100) {
    EXPECT_EQ(CountEnemies(26), 0);
    Step();
    ++braking;
    speed -= 0.06;
    EXPECT_NEAR(carrier.vy, std::max(speed, -0.12), 1e-9);
    EXPECT_EQ(StageScratch[3], carrier.vy);
  }
  EXPECT_EQ(braking, 42);
  EXPECT_EQ(carrier.vy, -0.12);
  ASSERT_EQ(CountEnemies(26), 1);
  Enemy* lift = FindEnemy(26);
  EXPECT_DOUBLE_EQ(lift->x, 416);
  EXPECT_GE(lift->slot, 388) << "the lift goes to the foreground band";

  // Drifting, it shares the speed it had at the frame's start, and sends no
  // second lift.
  for (int i = 0; i < 120; ++i) {
    const double before = carrier.vy;
    Step();
    EXPECT_EQ(StageScratch[3], before);
    EXPECT_EQ(CountEnemies(26), 1);
    EXPECT_EQ(FindEnemy(26), lift);
  }
  EXPECT_EQ(carrier.vy, -0.12);
  // After the ride it climbs away, up to 2.4, and is never freed.
  lift->state = ENEMY_FREE;
  LiftLevel = 9999;
  Step(5);
  EXPECT_NEAR(carrier.vy, -0.12 - 5 * 0.06, 1e-9);
  Step(100);
  EXPECT_DOUBLE_EQ(carrier.vy, -2.4);
  EXPECT_EQ(carrier.state, ENEMY_ACTIVE);
  EXPECT_EQ(StageClearFlag, 0) << "only the exit carrier clears the stage";
}

TEST_F(Stage24Test, ExitCarrierMovesAtTwoThirdsAndClearsAboveMinus64) {
  Enemy& carrier = SetUpObject(kExitCode, 560, 100);
  LiftLevel = 5;
  EXPECT_DOUBLE_EQ(carrier.x, 544);
  EXPECT_DOUBLE_EQ(carrier.y, -128);
  EXPECT_DOUBLE_EQ(carrier.vy, 1.6);
  EXPECT_DOUBLE_EQ(StageScratch[0], 2.4);
  int frames = 0;
  while (CarrierSceneStep(carrier) == 0 && frames < 400) {
    Step();
    ++frames;
  }
  EXPECT_GE(carrier.y, 192);
  // It brakes by 0.04 a frame to a drift of 0.08 upward.
  int braking = 0;
  while (CarrierSceneStep(carrier) == 1 && braking < 100) {
    const double before = carrier.vy;
    Step();
    ++braking;
    EXPECT_NEAR(carrier.vy, std::max(before - 0.04, -0.08), 1e-9);
  }
  EXPECT_EQ(braking, 42);
  EXPECT_DOUBLE_EQ(carrier.vy, -0.08);
  // It drifts while the ride goes on.
  Step(300);
  EXPECT_DOUBLE_EQ(carrier.vy, -0.08);
  EXPECT_EQ(StageClearFlag, 0);
  // Once the ride is over it climbs, up to 1.6, and clears the stage on
  // the frame it passes above y -64.
  LiftLevel = 9999;
  while (StageClearFlag == 0 && frames < 2000) {
    const double before = carrier.y;
    Step();
    ++frames;
    if (StageClearFlag == 0) {
      EXPECT_GE(carrier.y, -64) << "from " << before;
    }
  }
  EXPECT_LT(carrier.y, -64);
  EXPECT_GE(carrier.y, -64 - 1.6);
  EXPECT_DOUBLE_EQ(carrier.vy, -1.6);
  EXPECT_EQ(StageClearFlag, 1);
  EXPECT_EQ(StageClearCounter, 159);
  EXPECT_EQ(CarrierSceneStep(carrier), 3);
  // It climbs on at its last speed and clears nothing more.
  StageClearCounter = 170;
  const double y = carrier.y;
  Step(10);
  EXPECT_NEAR(carrier.y, y - 16, 1e-9);
  EXPECT_EQ(StageClearCounter, 170);
}

// ---- the lift -----------------------------------------------------------------------

TEST_F(Stage24Test, LiftComesDownTo384WithOneSoundThenWalksTheMechOnBoard) {
  test_support::SoundSpy spy;
  Enemy& lift = SetUpObject(kLiftCode, 416, 128);
  EXPECT_EQ(lift.solidKind, kSolidKindBlock);
  EXPECT_EQ(lift.boxHalfWidth, 196);
  Step();
  EXPECT_TRUE(spy.Took(SE_STAGE_1)) << "the lift sets off with its sound";
  int frames = 1;
  while (CarrierLiftStep(lift) == 0 && frames < 400) {
    const double top = lift.y - 16;
    Step();
    ++frames;
    EXPECT_DOUBLE_EQ(LiftLevel, top) << "the top it had at the frame's start";
    if (CarrierLiftStep(lift) == 0) {
      EXPECT_FALSE(spy.Took(SE_STAGE_1));
    }
  }
  EXPECT_GE(lift.y, 384);
  EXPECT_LT(lift.y, 384 + 1.6);
  Step();
  EXPECT_EQ(lift.vy, 0);
  EXPECT_EQ(PlayerVX, 3);
}

TEST_F(Stage24Test, WaitingLiftRaisesTheJumpCueOnlyFromANegativeFlagAndStopsTheMechAt416) {
  struct Case {
    const char* name;
    double x;
    int16_t flag;
    int16_t wantFlag;
    int32_t wantStep;
    double wantX, wantVX;
  };
  const Case cases[] = {
      {"short of the cue", 128, -1, -1, 1, 128, 3},
      {"past the cue", 128.5, -1, 0, 1, 128.5, 3},
      {"any negative flag", 300, -7, 0, 1, 300, 3},
      {"already cued", 300, 0, 0, 1, 300, 3},
      {"jumped: never undone", 300, 1, 1, 1, 300, 3},
      {"at 416", 416, 1, 1, 2, 416, 0},
      {"past 416", 419, 1, 1, 2, 416, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& lift = SetUpObject(kLiftCode, 416, 384);
    CarrierLiftStep(lift) = 1;
    PlayerX = c.x;
    StageEventFlags[0] = c.flag;
    Step();
    EXPECT_EQ(StageEventFlags[0], c.wantFlag);
    EXPECT_EQ(CarrierLiftStep(lift), c.wantStep);
    EXPECT_DOUBLE_EQ(PlayerX, c.wantX);
    EXPECT_DOUBLE_EQ(PlayerVX, c.wantVX);
    EXPECT_DOUBLE_EQ(lift.y, 384) << "it waits";
  }
}

TEST_F(Stage24Test, RisingLiftEndsTheRideAbove128AndGoesOnlyOnceTheScreenIsWhite) {
  struct Case {
    const char* name;
    double y;  // at the frame's start, rising at 1.6
    int16_t alpha;
    bool rideOver, removed;
  };
  const Case cases[] = {
      {"below the line, white", 129.7, 255, false, false},
      {"above the line, not yet white", 129.5, 254, true, false},
      {"above the line, white", 129.5, 255, true, true},
      {"above the line, past white", 129.5, 300, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& lift = SetUpObject(kLiftCode, 416, 384);
    CarrierLiftStep(lift) = 2;
    lift.y = c.y;
    lift.vy = -1.6;
    ControlMode = 1;
    OverlayAlpha = c.alpha;
    Step();
    EXPECT_DOUBLE_EQ(LiftLevel, c.rideOver ? 9999 : c.y - 16);
    EXPECT_EQ(lift.state, c.removed ? ENEMY_FREE : ENEMY_ACTIVE);
    EXPECT_EQ(ControlMode, c.removed ? 2 : 1);
    if (!c.removed) {
      EXPECT_DOUBLE_EQ(lift.vy, -1.6);
    }
  }
}

TEST_F(Stage24Test, RisingLiftMovesWithTheCarriersDriftAndAsksForItsSoundEveryFrame) {
  test_support::SoundSpy spy;
  Enemy& lift = SetUpObject(kLiftCode, 416, 384);
  CarrierLiftStep(lift) = 2;
  StageScratch[3] = -0.12;
  for (int i = 0; i < 4; ++i) {
    const double before = lift.y;
    Step();
    EXPECT_TRUE(spy.Took(SE_STAGE_1)) << "frame " << i;
    EXPECT_DOUBLE_EQ(lift.vy, -1.6 - 0.12);
    if (i > 0) {
      EXPECT_NEAR(lift.y - before, -1.72, 1e-9);
    }
  }
  // Without a drift the speed stays the lift's own: one sound only.
  StageScratch[3] = 0;
  Step(2);
  spy.Took(SE_STAGE_1);
  Step();
  EXPECT_FALSE(spy.Took(SE_STAGE_1));
}

// ---- the fortress and its debris -----------------------------------------------------

TEST_F(Stage24Test, FortressCollapsesOnItsTimelineAndFlingsTwentyPiecesInItsDrawOrder) {
  test_support::SoundSpy spy;
  CameraX = -100;
  CameraY = -48;
  CameraBoundBottom = 448;
  Enemy& fortress = SetUpObject(kFortressCode, 600, 272);
  // Nothing happens before the mech has jumped.
  Step(50);
  EXPECT_DOUBLE_EQ(fortress.y, 272);
  EXPECT_EQ(FortressCollapseFrames(fortress), 0);
  EXPECT_EQ(OverlayAlpha, 0);
  EXPECT_EQ(AlarmOverlayOn, -1);

  StageEventFlags[0] = 1;
  std::vector<int16_t> alpha(600);
  int ringsAt288 = -1, ringsAt320 = -1;
  for (int frame = 1; frame < 600; ++frame) {
    const int32_t seen = fortress.frameCount;
    const int16_t angle = fortress.bodyAngle;
    const int32_t jitter = FortressJitter(fortress);
    uint32_t saved = GameRandomState;
    // What the frame of the debris will draw, in the game's order: the
    // jitter (on every fourth frame), then per large piece its start cell,
    // y and x, per small piece y and x; then each piece's own set-up, in
    // slot order: its start in the loop and its speed.
    struct Fling {
      int16_t cell;
      double x, y;
      int32_t start, speed;
    };
    std::vector<Fling> flung;
    if (frame == 320) {
      if (seen % 4 == 0) GameRandom();
      for (int i = 0; i < 20; ++i) {
        Fling f{};
        f.cell = static_cast<int16_t>(i < 12 ? GameRandom() % 2 * 6 : 0);
        f.y = 48 + 448 + GameRandom() % 480;
        f.x = 100 + GameRandom() % 641;
        flung.push_back(f);
      }
      for (int i = 0; i < 20; ++i) {
        flung[i].start = GameRandom() % (i < 12 ? 6 : 4);
        flung[i].speed = 5 + GameRandom() % 3;
      }
      GameRandomState = saved;
    }
    Step();
    alpha[frame] = OverlayAlpha;
    EXPECT_EQ(FortressCollapseFrames(fortress), frame);
    EXPECT_NEAR(fortress.y, 272 + 0.4 * frame + FortressJitter(fortress), 1e-9);
    if (seen % 4 != 0) {
      EXPECT_EQ(FortressJitter(fortress), jitter);
    }
    EXPECT_GE(FortressJitter(fortress), 0);
    EXPECT_LE(FortressJitter(fortress), 4);
    EXPECT_EQ(fortress.bodyAngle, angle + (seen % 3 == 0 ? 1 : 0));
    EXPECT_EQ(AlarmOverlayOn, frame >= 64 ? 0 : -1);
    EXPECT_EQ(spy.Took(SE_BOSS_DEATH), frame == 288) << "frame " << frame;
    if (frame == 288) ringsAt288 = NewEffects(EFFECT_SHOCK_RING);
    if (frame == 320) ringsAt320 = NewEffects(EFFECT_SHOCK_RING);
    if (frame < 320) {
      ASSERT_EQ(CountEnemies(29) + CountEnemies(30), 0) << "frame " << frame;
    }
    if (frame == 320) {
      const std::vector<Enemy*> large = LiveEnemies(29);
      const std::vector<Enemy*> small = LiveEnemies(30);
      ASSERT_EQ(large.size(), 12u);
      ASSERT_EQ(small.size(), 8u);
      EXPECT_LT(large.back()->slot, small.front()->slot) << "the small pieces are drawn over";
      for (size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const Enemy& piece = i < 12 ? *large[i] : *small[i - 12];
        EXPECT_GE(piece.slot, 288);
        EXPECT_LT(piece.slot, 388);
        EXPECT_DOUBLE_EQ(piece.x, flung[i].x);
        EXPECT_DOUBLE_EQ(piece.y, flung[i].y);
        EXPECT_EQ(Stage24DebrisFirstCell(const_cast<Enemy&>(piece)), flung[i].cell);
        EXPECT_EQ(piece.frame, flung[i].cell + flung[i].start);
        EXPECT_DOUBLE_EQ(piece.speed, flung[i].speed);
        EXPECT_DOUBLE_EQ(piece.vy, -flung[i].speed);
      }
    }
  }
  EXPECT_EQ(ringsAt288, 1);
  EXPECT_EQ(ringsAt320, 2);
  // The white-out: from frame 64 one step every second frame, one more at
  // 320, full at 570 and never past it.
  EXPECT_EQ(alpha[63], 0);
  EXPECT_EQ(alpha[64], 1);
  EXPECT_EQ(alpha[65], 1);
  EXPECT_EQ(alpha[318], 128);
  EXPECT_EQ(alpha[320], 130);
  EXPECT_EQ(alpha[568], 254);
  EXPECT_EQ(alpha[570], 255);
  EXPECT_EQ(alpha[599], 255);
}

TEST_F(Stage24Test, DebrisLoopsItsOwnCellsFromItsStartFrame) {
  struct Case {
    const char* name;
    int32_t code;
    int16_t startCell;
    std::set<int> wantCells;
  };
  const Case cases[] = {
      {"large, larger picture", Code(2, 29), 0, {0, 1, 2, 3, 4, 5}},
      {"large, smaller picture", Code(2, 29), 6, {6, 7, 8, 9, 10, 11}},
      {"small", Code(2, 30), 0, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& piece = SetUpObject(c.code, 300, 200, c.startCell);
    std::set<int> seen;
    int16_t last = piece.frame;
    seen.insert(last);
    for (int i = 0; i < 4 * 24; ++i) {
      const int32_t count = piece.frameCount;
      Step();
      // A cell lasts four frames, and after the last the loop starts over.
      const int want = count % 4 != 0 ? last : last == *c.wantCells.rbegin() ? c.startCell : last + 1;
      EXPECT_EQ(piece.frame, want);
      last = piece.frame;
      seen.insert(last);
    }
    EXPECT_EQ(seen, c.wantCells);
  }
}

TEST_F(Stage24Test, DebrisFlungFromBelowSlowsOnlyAboveTheLineUnderTheViewAndFallsBack) {
  CameraY = -48;
  const double line = 48 + 448;
  Enemy& piece = SetUpObject(Code(2, 30), 300, line + 20);
  const double speed = piece.speed;
  EXPECT_GE(speed, 5);
  EXPECT_LE(speed, 7);
  EXPECT_DOUBLE_EQ(Stage24DebrisDeceleration(piece), speed / 500);
  // Below the line it rises at its launch speed.
  while (piece.y >= line) {
    Step();
    if (piece.y >= line) {
      EXPECT_DOUBLE_EQ(piece.vy, -speed);
    }
  }
  // Above it, it slows, stops and falls back down, the same way it came.
  double lowestSpeed = piece.vy;
  int frames = 0;
  while (piece.y < line && frames < 5000) {
    Step();
    ++frames;
    lowestSpeed = std::min(lowestSpeed, piece.vy);
  }
  EXPECT_GT(piece.vy, 0) << "falling";
  EXPECT_NEAR(piece.vy, speed, 0.02);
  EXPECT_EQ(piece.state, ENEMY_ACTIVE) << "it stays until the stage ends";
  const double falling = piece.vy;
  Step(10);
  EXPECT_DOUBLE_EQ(piece.vy, falling) << "below the line it keeps its speed";
}

// ---- the fire below -----------------------------------------------------------------

TEST_F(Stage24Test, FireActsOnlyWhileItIsTheStagesWall) {
  for (int16_t hazard : {-1, 24, 26, 28}) {
    SCOPED_TRACE(hazard);
    SetUp();
    HazardSwitch = hazard;
    Enemy& fire = SetUpObject(kEscapeFireCode, 300, 200);
    EXPECT_DOUBLE_EQ(fire.y, 232);
    EXPECT_EQ(fire.frame, -1);
    StageEventFlags[0] = 1;
    const uint32_t seed = GameRandomState;
    int fireballs = 0;
    for (int i = 0; i < 200; ++i) {
      Step();
      fireballs += NewFireballs();
    }
    EXPECT_EQ(HazardWallEdgeY, -1);
    EXPECT_EQ(fireballs, 0);
    EXPECT_EQ(ShakeOn, 0);
    EXPECT_DOUBLE_EQ(fire.y, 232);
    EXPECT_EQ(GameRandomState, seed) << "no draws";
  }
}

TEST_F(Stage24Test, FireQuakesAndThrowsFireballsHarderOnceTheCollapseRuns) {
  struct Case {
    const char* name;
    int16_t flag;
    int32_t fireballEvery, shakeEvery;
    int32_t shakeFrames;
  };
  const Case cases[] = {
      {"before the jump", -1, 24, 64, 5},
      {"the jump cued", 0, 24, 64, 5},
      {"collapsing", 1, 12, 32, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HazardSwitch = kFireRainSwitch;
    CameraX = -40;
    Enemy& fire = SetUpObject(kEscapeFireCode, 300, 200);
    StageEventFlags[0] = c.flag;
    for (int i = 0; i < 130; ++i) {
      ShakeOn = 0;
      ShakeDuration = 0;
      const int32_t seen = fire.frameCount;
      Step();
      SCOPED_TRACE(seen);
      EXPECT_DOUBLE_EQ(HazardWallEdgeY, 232) << "the edge it had at the frame's start";
      EXPECT_EQ(NewFireballs(), seen % c.fireballEvery == 0 ? 1 : 0);
      EXPECT_EQ(ShakeOn != 0 ? ShakeDuration : 0, seen % c.shakeEvery == 0 ? c.shakeFrames : 0);
      EXPECT_DOUBLE_EQ(fire.x, c.flag == 1 ? 40 + 320 : 300);
    }
  }
}

TEST_F(Stage24Test, FireRisesHalfAPixelAFrameWhileTheFortressFallsUpTo512) {
  HazardSwitch = kFireRainSwitch;
  Enemy& fire = SetUpObject(kEscapeFireCode, 300, 540);
  EXPECT_DOUBLE_EQ(fire.y, 572);
  Step(30);
  EXPECT_DOUBLE_EQ(fire.y, 572) << "it waits for the collapse";
  StageEventFlags[0] = 1;
  for (int i = 0; i < 200; ++i) {
    const double before = fire.y;
    Step();
    EXPECT_DOUBLE_EQ(HazardWallEdgeY, before);
    EXPECT_DOUBLE_EQ(fire.y, std::max(before - 0.5, 512.0));
  }
  EXPECT_DOUBLE_EQ(fire.y, 512);
  EXPECT_EQ(fire.state, ENEMY_ACTIVE) << "below the view it is never freed";
}

}  // namespace
