// Stage 4 played from its load to its clear on the generated game folder:
// the mech walks down to the lift shaft and onto the gear lift, rides it up
// under the flying boss, shoots the boss down once it has been weakened to
// its last hit point, rides the broken lift down in its plunge, climbs out
// onto the upper landing and walks to the goal; the clear leads into stage 5.
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageFourClearTest = stage_clear_run::StageClearRunTest;

using area1_steering::ReleaseKeysAndMouse;
using area1_steering::SteerThroughStageFour;
using Progress = area1_steering::StageFourProgress;

TEST_F(StageFourClearTest, TheMechRidesTheLiftDownsTheBossAndWalksOutToTheGoal) {
  Progress seen;
  StageClearRun run;
  run.stage = 4;
  run.frameLimit = 6000;
  run.steer = [&seen](StageClearSteer& steer) { SteerThroughStageFour(steer, seen); };
  run.sign = [&seen] { return seen.liftAtRest; };
  const StageClearResult result = PlayStageToItsClear(run);
  ReleaseKeysAndMouse();
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(seen.boarded) << "the lift never started; furthest x " << result.furthestX;
  EXPECT_TRUE(seen.reachedTop);
  EXPECT_TRUE(seen.bossShotDown);
  EXPECT_TRUE(result.signSeen) << "the broken lift never came to rest";
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
