// A new game played from the title menu with scripted keys only, on the
// generated game folder: NEW GAME, the story, then stage 1 as it comes. The
// stage opens with its arrival scene, the mech hidden, so the keys the run
// holds (walk right, hop) change nothing: the scene plays by itself until
// the truck has driven out of view, and its clear leads through the next
// story into stage 2.
#include "game/stage_clear_run.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using StageRunTest = stage_clear_run::StageClearRunTest;

TEST_F(StageRunTest, NewGamePlaysStageOnesArrivalSceneToItsClearAndOnToStageTwo) {
  StageClearRun run;
  run.stage = 1;
  const StageClearResult seen = PlayStageToItsClear(run);
  EXPECT_TRUE(seen.started) << "NEW GAME should lead into stage 1";
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX;
  ASSERT_TRUE(seen.cleared) << "stage 1 was not cleared after " << seen.stageFrames
                            << " frames";
  // The truck ends the scene (the clear count set to 159), not the goal: the
  // hidden mech never moves from its start.
  EXPECT_EQ(seen.clearCount, 159);
  EXPECT_EQ(seen.clearControlMode, 2);
  EXPECT_EQ(seen.furthestX, seen.clearX);
  EXPECT_TRUE(seen.nextStarted) << "the clear should lead into stage 2; at frame " << seen.frame
                                << " the game was on stage " << seen.lastStage;
}

}  // namespace
