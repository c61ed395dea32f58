// A whole stage played from the title menu with scripted keys only, on the
// generated game folder: NEW GAME, the story, then the mech walks right,
// hopping and burning its jet over gaps and blocks, to the goal of stage 1;
// the clear leads through the next story into stage 2.
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using StageRunTest = stage_clear_run::StageClearRunTest;

TEST_F(StageRunTest, TheMechWalksAndJumpsThroughStageOneToItsGoalAndOnToStageTwo) {
  StageClearRun run;
  run.stage = 1;
  const StageClearResult seen = PlayStageToItsClear(run);
  EXPECT_TRUE(seen.started) << "NEW GAME should lead into stage 1";
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX << ", furthest "
                          << seen.furthestX
                          << (seen.cleared
                                  ? ", after reaching the goal: the clear walks the mech on "
                                    "through the exit for 160 frames, off any floor that ends "
                                    "with the goal"
                                  : "");
  EXPECT_TRUE(seen.cleared) << "the goal was not reached; furthest x " << seen.furthestX;
  EXPECT_TRUE(seen.nextStarted) << "the clear should lead into stage 2; at frame " << seen.frame
                                << " the game was on stage " << seen.lastStage;
}

}  // namespace
