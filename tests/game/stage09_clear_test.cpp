// Stage 9 played from its load to its clear on the generated game folder:
// the mech walks onto the gear lift waiting in the deep shaft, which starts
// down; the spider drops in over the deck and, weakened to its last hit
// point, is shot through the head; its wreck falls onto the deck and breaks
// the lift, which plunges with the mech to the shaft's floor, level with the
// lower landing; the mech walks out to the goal and the clear leads into
// stage 10.
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"
#include "stages/stage09_spider_boss.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageNineClearTest = stage_clear_run::StageClearRunTest;

using area1_steering::ReleaseKeysAndMouse;
using area1_steering::WalkOverRepairKitsAhead;
using area1_steering::SteerThroughStageNine;
using Progress = area1_steering::StageNineProgress;

TEST_F(StageNineClearTest, TheMechRidesDownShootsTheSpiderThroughTheHeadAndWalksOut) {
  Progress seen;
  StageClearRun run;
  run.stage = 9;
  run.frameLimit = 5000;
  run.steer = [&seen](StageClearSteer& steer) {
    SteerThroughStageNine(steer, seen);
    WalkOverRepairKitsAhead(steer);
  };
  run.sign = [&seen] { return seen.liftCrashed && seen.wreckOnDeck; };
  const StageClearResult result = PlayStageToItsClear(run);
  ReleaseKeysAndMouse();
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(seen.boarded) << "the lift never started; furthest x " << result.furthestX;
  EXPECT_TRUE(seen.spiderIn);
  EXPECT_TRUE(seen.headShot);
  EXPECT_TRUE(result.signSeen) << "the wreck never broke the lift down to the floor";
  EXPECT_GE(seen.crashY, kStage09LiftFloorY);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
