// Stage 19 on the generated game folder, from its load to its clear: the
// mech walks and hops along the train to the gate at its end and waits
// there; the wheel comes after it from the left, crushing the cars on its
// way, drops off at x 7620 and bursts into the gun walker and eight heavy
// pieces. The walker is met worn down (its hit points cut when it first
// stands) and shot down by the marksman's handgun; its wreck's blast arms
// the clear, which waits for the heavy pieces to fall out of the stage, and
// the run goes on into stage 20.
//
// With KELVARIN_KEEP_FRAMES set the run leaves a frame 24 frames after the
// burst as stage19_wheel_burst.png in the build's golden_frames folder.
#include <cstdlib>

#include "game/area2_steering.h"
#include "game/golden_frames.h"
#include "game/stage_clear_run.h"
#include "stages/stage19_train_and_wheel.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageNineteenRunTest = stage_clear_run::StageClearRunTest;

constexpr int kFramesAfterBurst = 24;

TEST_F(StageNineteenRunTest, TheWheelBurstsIntoTheWalkerWhoseDeathClearsTheStage) {
  area2_steering::StageNineteenProgress watch;
  StageClearRun run;
  run.stage = 19;
  run.frameLimit = 6000;
  run.steer = [&](StageClearSteer& steer) {
    area2_steering::SteerThroughStageNineteen(steer, watch);
    if (watch.burstFrame >= 0 && steer.stageFrame == watch.burstFrame + kFramesAfterBurst &&
        std::getenv("KELVARIN_KEEP_FRAMES") != nullptr) {
      golden_frames::WriteNewFrame("stage19_wheel_burst", golden_frames::TakeFrame());
    }
  };
  const StageClearResult seen = PlayStageToItsClear(run);
  ASSERT_TRUE(seen.started);
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX << " (the wheel at "
                          << watch.wheelLastX << ")";
  EXPECT_GE(watch.carsAtStart, 40) << "the train stands from the stage's first frame";
  EXPECT_TRUE(watch.wheelSeen);
  ASSERT_GE(watch.burstFrame, 0) << "the wheel never burst; last seen at x " << watch.wheelLastX;
  EXPECT_GT(watch.wheelLastX, kStage19WheelDropX);
  EXPECT_LT(watch.fewestCars, watch.carsAtStart - 10) << "the wheel crushed the cars on its way";
  EXPECT_EQ(watch.bosses, 1);
  EXPECT_EQ(watch.heavyPieces, 8);
  EXPECT_TRUE(watch.bossActive);
  EXPECT_TRUE(watch.wreckFell) << "the walker dies through its own death";
  EXPECT_TRUE(watch.armedWhilePiecesLived) << "the blast armed the clear while heavy pieces fell";
  EXPECT_TRUE(seen.cleared);
  EXPECT_TRUE(seen.nextStarted);
}

}  // namespace
