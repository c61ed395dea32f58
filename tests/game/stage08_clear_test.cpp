// Stage 8 played from its load to its clear on the generated game folder: the
// mech walks and hops over the bridge and the footholds, walks onto the
// foothold past column 164 (which gives way and starts the cliffs' scene),
// downs the returning boss on its patrol stretch once it has been weakened to
// its last hit point, and walks on to the goal while the bombers raid the
// cliffs behind; the clear leads into stage 9.
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageEightClearTest = stage_clear_run::StageClearRunTest;

using area1_steering::ReleaseKeysAndMouse;
using area1_steering::WalkOverRepairKitsAhead;
using area1_steering::SteerThroughStageEight;
using Progress = area1_steering::StageEightProgress;

TEST_F(StageEightClearTest, TheMechStartsTheCliffRaidFromAFootholdDownsTheBossAndReachesTheGoal) {
  Progress seen;
  StageClearRun run;
  run.stage = 8;
  run.frameLimit = 6000;
  run.steer = [&seen](StageClearSteer& steer) {
    SteerThroughStageEight(steer, seen);
    WalkOverRepairKitsAhead(steer);
  };
  run.sign = [&seen] { return seen.bossShotDown; };
  const StageClearResult result = PlayStageToItsClear(run);
  ReleaseKeysAndMouse();
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_GE(seen.footholdsGiven, 1);
  EXPECT_TRUE(seen.sceneStarted) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.cliffsSeen);
  EXPECT_TRUE(seen.bombersSeen);
  EXPECT_TRUE(seen.bombsSeen);
  EXPECT_TRUE(seen.cliffSliding);
  EXPECT_TRUE(seen.carrierSeen);
  EXPECT_TRUE(seen.bossSeen);
  // It kept to its stretch, give or take its braking run.
  EXPECT_GT(seen.bossLeftmost, 5504 - 200);
  EXPECT_LT(seen.bossRightmost, 6080 + 200);
  EXPECT_TRUE(result.signSeen) << "the boss was not shot down";
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
