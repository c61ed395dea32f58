// Stage 10 played from its load to its clear on the generated game folder:
// the mech walks and hops to the pit, waits at its edge for a platform to
// carry it across, steps off onto the far bank, walks on to the hoist shaft,
// rides the gear lift up to the floor at its top and walks to the goal.
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using Stage10RunTest = stage_clear_run::StageClearRunTest;

using area1_steering::SteerThroughStageTen;
using area1_steering::WalkOverRepairKitsAhead;
using Seen = area1_steering::StageTenProgress;

TEST_F(Stage10RunTest, TheMechRidesAPlatformAcrossThePitAndTheGearLiftUpToTheGoal) {
  Seen seen;
  StageClearRun run;
  run.stage = 10;
  run.frameLimit = 9000;
  run.steer = [&seen](StageClearSteer& steer) {
    SteerThroughStageTen(steer, seen);
    WalkOverRepairKitsAhead(steer);
  };
  run.sign = [&seen] { return seen.rodePlatform && seen.rodeLift; };
  const StageClearResult result = PlayStageToItsClear(run);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(seen.rodePlatform) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.rodeLift) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.signSeen);
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX << " after "
                              << result.stageFrames << " frames";
  EXPECT_TRUE(result.nextStarted) << "stage " << result.lastStage << " at frame " << result.frame;
}

}  // namespace
