// The whole game played in one go on the generated game folder, as a player
// plays it: NEW GAME on the title's menu (EASY, the difficulty page's first
// row), the stories, all 43 stages one after the other as the game itself
// leads from each clear into the next, every stage steered by its AREA's
// steering, the AREA results after stages 12, 24 and 36, the closing scene
// of stage 43 and the ending with its staff roll, and back at the title the
// menu's QUIT. Nothing of the game's state is set between stages; within
// a stage the steering lowers the hit points of the bosses and cores listed
// in area_run.h (stages 4, 7-9, 11, 15, 17, 19, 21, 22, 25, 26, 29, 30, 32,
// 35, 37-39 and 42), and never skips a death: each still dies by the mech's
// fire.
#include <algorithm>

#include "core/game_state.h"
#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/area3_steering.h"
#include "game/area4_steering.h"
#include "game/area_run.h"

namespace {

using WholeGameRunTest = stage_clear_run::StageClearRunTest;

// AREA 1's estimated time, 9 minutes of 60 frames; AREAs 2 and 3 have none.
constexpr int32_t kAreaOneEstimatedFrames = 9 * 60 * 60;

// Hands each stage to the steering of its AREA.
struct WholeGameSteering {
  area1_steering::AreaOneSteering one;
  area2_steering::AreaTwoSteering two;
  area3_steering::AreaThreeSteering three;
  area4_steering::AreaFourSteering four;

  void Steer(int stage, stage_clear_run::StageClearSteer& steer) {
    switch (GetAreaIndexOfStage(stage)) {
      case kArea1:
        one.Steer(stage, steer);
        break;
      case kArea2:
        two.Steer(stage, steer);
        break;
      case kArea3:
        three.Steer(stage, steer);
        break;
      default:
        four.Steer(stage, steer);
        break;
    }
  }
};

// The total an AREA result pays on EASY (multiplier 1) for a game never
// continued: the AREA's score, a time bonus of 2,500,000 times the share of
// the estimated time left over (none without an estimate, none when late),
// 500,000 times the share of 200 hit points left, and 500,000 for no
// continue.
int32_t AreaResultTotal(int32_t areaScore, int32_t areaTime, int32_t estimated, int32_t hp) {
  int32_t timeBonus = 0;
  if (estimated > 0) {
    const double share = std::max(0.0, static_cast<double>(estimated - areaTime) / estimated);
    timeBonus = static_cast<int32_t>(2500000.0 * share);
  }
  const int32_t hpBonus = static_cast<int32_t>(500000.0 * std::max(0.0, hp / 200.0));
  return areaScore + timeBonus + hpBonus + 500000;
}

TEST_F(WholeGameRunTest, NewGamePlaysAllFortyThreeStagesTheAreaResultsAndTheEndingBackToTheTitle) {
  WholeGameSteering steering;
  area_run::AreaRunPlan plan;
  plan.frameLimit = 400000;
  plan.lastStage = kLastStage;
  plan.throughTheEnding = true;
  plan.steer = [&](int stage, stage_clear_run::StageClearSteer& steer) { steering.Steer(stage, steer); };
  const area_run::AreaRun seen = area_run::PlayArea(plan);
  area1_steering::ReleaseKeysAndMouse();

  area_run::ExpectAPlayersRun(seen, 1, kLastStage);
  ASSERT_FALSE(seen.stages.empty());
  const area_run::StagePlayed& first = seen.stages.front();
  EXPECT_EQ(first.startHp, 200);
  EXPECT_EQ(first.startScore, 0);
  EXPECT_EQ(first.startTime, 0);
  // Never continued, nor restarted.
  for (const area_run::StagePlayed& s : seen.stages) {
    EXPECT_EQ(s.lastContinueUsed, 0) << "stage " << s.stage;
  }

  // Each AREA result pays its total less the AREA's score, and keeps the
  // total as the AREA's best (none stood before on this folder).
  int32_t areaBests[4] = {0, 0, 0, 0};
  for (int area = 0; area < 3; ++area) {
    SCOPED_TRACE(area + 1);
    const int lastStage = 12 * (area + 1);
    const auto done = std::find_if(seen.stages.begin(), seen.stages.end(),
                                   [&](const area_run::StagePlayed& s) { return s.stage == lastStage; });
    ASSERT_TRUE(done != seen.stages.end() && done + 1 != seen.stages.end()) << area_run::Describe(seen);
    const int32_t estimated = area == 0 ? kAreaOneEstimatedFrames : 0;
    const int32_t total = AreaResultTotal(done->lastAreaScore, done->lastAreaTime, estimated, done->lastHp);
    EXPECT_EQ((done + 1)->startScore - done->lastScore, total - done->lastAreaScore);
    areaBests[area] = total;
  }

  area_run::ExpectTheLastAutomaticSave(seen, 42);
  area_run::ExpectTheEndingAndTheTitle(seen, areaBests);
}

}  // namespace
