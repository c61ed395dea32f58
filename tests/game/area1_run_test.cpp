// AREA 1 played in one go on the generated game folder: NEW GAME from the
// title (on EASY, the difficulty page's first row), through the stories,
// and stages 1 to 12 one after the other as the game itself leads from each
// clear into the next stage, every stage steered its own way, to the AREA
// result after stage 12 and on into stage 13. Nothing of the game's state is
// set between stages: the mech, its weapons and the game's progress go on
// from stage to stage as they would for a player. Within a stage the steering
// lowers the bosses' hit points as area_run.h lists: the flying bosses of
// stages 4 and 8, the spider's head on stage 9 and the pile-bunker boss on
// stage 11 to 1, the stage-7 walker's core to at most 150; each still dies by
// the mech's fire.
#include "game/area1_steering.h"
#include "game/area_run.h"

namespace {

using AreaOneRunTest = stage_clear_run::StageClearRunTest;

constexpr int kLastArea1Stage = 12;

TEST_F(AreaOneRunTest, NewGamePlaysStagesOneToTwelveInARowToTheAreaResult) {
  area1_steering::AreaOneSteering steering;
  area_run::AreaRunPlan plan;
  plan.lastStage = kLastArea1Stage;
  plan.steer = [&](int stage, stage_clear_run::StageClearSteer& steer) { steering.Steer(stage, steer); };
  const area_run::AreaRun seen = area_run::PlayArea(plan);
  area1_steering::ReleaseKeysAndMouse();

  area_run::ExpectAPlayersRun(seen, 1, kLastArea1Stage);
}

}  // namespace
