// Stage 7 played from its load to its clear on the generated game folder:
// the mech walks and hops over the collapsing bridge and the walkway over
// the trench on toward the gate before the goal; the walker drops in behind
// it, stomps through the walkway, lands on the trench's floor with a quake
// and chases it down there; its core, glowing above the walkway, comes into
// the view and the mech shoots it down (weakened to a few shots' worth
// first); the walker collapses, sinks and bursts, its death opens the way
// on and the clear leads into stage 8.
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageSevenClearTest = stage_clear_run::StageClearRunTest;

using area1_steering::ReleaseKeysAndMouse;
using area1_steering::WalkOverRepairKitsAhead;
using area1_steering::SteerThroughStageSeven;
using area1_steering::WatchStageSevenWalker;
using Progress = area1_steering::StageSevenProgress;

TEST_F(StageSevenClearTest, TheWalkerDropsInChasesTheMechAndItsDeathThroughItsCoreClearsTheStage) {
  Progress seen;
  StageClearRun run;
  run.stage = 7;
  run.frameLimit = 8000;
  run.steer = [&seen](StageClearSteer& steer) {
    SteerThroughStageSeven(steer, seen);
    WalkOverRepairKitsAhead(steer);
  };
  run.sign = [&seen] { return WatchStageSevenWalker(seen); };
  const StageClearResult result = PlayStageToItsClear(run);
  ReleaseKeysAndMouse();
  ASSERT_TRUE(result.started);
  EXPECT_TRUE(seen.walkerSeen);
  EXPECT_TRUE(seen.landed) << "the walker never landed";
  // The walker walked the trench's floor, far below the mech's way, and the
  // core died of the mech's shots, several of them.
  EXPECT_TRUE(seen.weakened) << "the core never came into the view above the mech's gun";
  EXPECT_GT(seen.walkerYAtFire - seen.mechYAtFire, 500) << "the walker was not down in the trench";
  EXPECT_GE(seen.coreHits, 2);
  EXPECT_TRUE(seen.coreShot) << "the core never died";
  EXPECT_TRUE(seen.collapsed) << "the walker never went down";
  EXPECT_TRUE(result.signSeen) << "the wreck never burst on the ground";
  EXPECT_TRUE(seen.unlockArmed);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  // The gate before the goal (column 181) held the mech until the walker died.
  EXPECT_LT(seen.furthestXWhileAlive, 181 * 32) << "the mech walked past the gate";
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage " << result.lastStage;
}

}  // namespace
