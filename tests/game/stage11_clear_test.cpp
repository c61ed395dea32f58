// Stage 11 played from its load to its clear on the generated game folder:
// the mech walks and hops to the flat ground at the end, where the
// pile-bunker boss waits in front of a shut gate; once the boss is in view it
// is weakened to its last hit point and shot down; its wreck falls, burns
// out and opens the way on, which clears the stage short of the goal zone;
// the clear leads into stage 12.
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageElevenClearTest = stage_clear_run::StageClearRunTest;

using area1_steering::ReleaseKeysAndMouse;
using area1_steering::WalkOverRepairKitsAhead;
using area1_steering::SteerThroughStageEleven;
using area1_steering::WatchStageEleven;
using Progress = area1_steering::StageElevenProgress;

TEST_F(StageElevenClearTest, TheMechShootsDownThePileBunkerBossAndItsWreckOpensTheWayOn) {
  Progress seen;
  StageClearRun run;
  run.stage = 11;
  run.frameLimit = 6000;
  run.steer = [&seen](StageClearSteer& steer) {
    SteerThroughStageEleven(steer, seen);
    WalkOverRepairKitsAhead(steer);
  };
  run.sign = [&seen] {
    WatchStageEleven(seen);
    return seen.bossGone;
  };
  const StageClearResult result = PlayStageToItsClear(run);
  ReleaseKeysAndMouse();
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(seen.bossMet) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.bossShotDown);
  EXPECT_TRUE(seen.wreckBurning);
  EXPECT_TRUE(result.signSeen) << "the wreck was never freed";
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  // The clear came from the opened way, not from walking into the goal.
  EXPECT_LT(result.clearX, seen.goalLeft);
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
