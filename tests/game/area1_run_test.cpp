// AREA 1 played in one go on the generated game folder: NEW GAME on NORMAL
// from the title, through the stories, and stages 1 to 12 one after the
// other as the game itself leads from each clear into the next stage, every
// stage steered its own way, to the AREA result after stage 12 and on into
// stage 13. Nothing of the game's state is set between stages: the mech,
// its weapons and the game's progress go on from stage to stage as they
// would for a player.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::InStage;
using stage_clear_run::kReturn;
using stage_clear_run::StageClearSteer;
using AreaOneRunTest = stage_clear_run::StageClearRunTest;

constexpr int kLastArea1Stage = 12;

struct StagePlayed {
  int stage = 0;
  int frames = 0;         // frames played up to its clear
  bool cleared = false;
  int32_t startHp = 0;    // the mech's hit points on the stage's first frame
  int32_t lowestHp = 0;   // and the lowest they went in the stage
  int32_t lastHp = 0;     // on its last frame
  int repairs = 0;        // frames on which they went up (a repair kit taken)
  int areaResultFrames = 0;  // frames of an AREA result after its clear
};

struct AreaRun {
  std::vector<StagePlayed> stages;  // in the order they started
  bool died = false;
  int diedInStage = 0;
  double diedAtX = 0;
  int frame = 0;
};

std::string Describe(const AreaRun& run) {
  std::ostringstream out;
  for (const StagePlayed& s : run.stages) {
    out << " [stage " << s.stage << (s.cleared ? " cleared" : " NOT cleared") << " in "
        << s.frames << " frames, hp " << s.startHp << " at the start, lowest " << s.lowestHp
        << ", " << s.lastHp << " at the end, " << s.repairs << " repairs"
        << (s.areaResultFrames > 0 ? ", AREA result" : "") << "]";
  }
  out << " last frame " << run.frame;
  return out.str();
}

// Plays from the title until stage 13 has started, the mech has died or the
// frame limit closes the window. Outside a stage (title, stories, results)
// RETURN is tapped every 40th frame; inside one the stage's own steering
// plays it to its clear, after which the game plays on by itself, the AREA
// result being tapped through too.
AreaRun PlayAreaOne(int frameLimit) {
  AreaRun seen;
  area1_steering::AreaOneSteering steering;
  StageClearSteer steer;
  bool tapped = false;
  platform::HeadlessConfig config;
  config.frameLimit = frameLimit;
  config.onFrame = [&](int frame) {
    seen.frame = frame;
    if (tapped) {
      platform::SetScriptedKey(kReturn, false);
      tapped = false;
    }
    // A stage other than the one last seen has begun.
    if (InStage() && (seen.stages.empty() || seen.stages.back().stage != StageNumber)) {
      StagePlayed started;
      started.stage = StageNumber;
      started.startHp = PlayerHp;
      started.lowestHp = PlayerHp;
      started.lastHp = PlayerHp;
      seen.stages.push_back(started);
      steer = StageClearSteer{};
      if (StageNumber > kLastArea1Stage) {
        platform::RequestClose();
        return;
      }
    }
    StagePlayed* current = seen.stages.empty() ? nullptr : &seen.stages.back();
    if (current != nullptr && InStage()) {
      current->lowestHp = std::min(current->lowestHp, static_cast<int32_t>(PlayerHp));
      if (PlayerHp > current->lastHp) ++current->repairs;
      current->lastHp = PlayerHp;
      if (PlayerHp <= 0 && !seen.died) {
        seen.died = true;
        seen.diedInStage = current->stage;
        seen.diedAtX = PlayerX;
        platform::RequestClose();
        return;
      }
    }
    const bool playing = current != nullptr && InStage() && !current->cleared;
    if (playing && StageClearFlag == 1) current->cleared = true;
    if (!playing || current->cleared) {
      // Keys only: the mouse stays where the steering left it, its button
      // let go on the frame of the clear (a mouse moved over the title's
      // menu would choose what RETURN picks).
      platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
      platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
      platform::SetScriptedKey(stage_clear_run::kSpace, false);
      if (playing) platform::SetScriptedMouse(400, 240, 0);
      // The result screen shows while the cleared stage is still the game's
      // stage, its clear count past the leave; from any other stage's clear
      // the game moves straight on to the next stage.
      const bool inAreaResult = current != nullptr && current->cleared &&
                                StageClearCounter > 9999 && StageNumber == current->stage;
      if (inAreaResult) ++current->areaResultFrames;
      if ((!InStage() || inAreaResult) && frame >= 250 && frame % 40 == 0) {
        platform::SetScriptedKey(kReturn, true);
        tapped = true;
      }
      return;
    }
    steer.stageFrame = current->frames++;
    steering.Steer(current->stage, steer);
  };
  platform::UseHeadless(config);
  EXPECT_EQ(WinMain(), 0);
  return seen;
}

TEST_F(AreaOneRunTest, NewGamePlaysStagesOneToTwelveInARowToTheAreaResult) {
  const AreaRun seen = PlayAreaOne(60000);
  area1_steering::ReleaseKeysAndMouse();

  EXPECT_FALSE(seen.died) << "the mech died in stage " << seen.diedInStage << " at x "
                          << seen.diedAtX << ";" << Describe(seen);
  // Every stage of the AREA started once, in order, none skipped or played
  // twice, and the one after the AREA followed.
  std::vector<int> order;
  for (const StagePlayed& s : seen.stages) order.push_back(s.stage);
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  EXPECT_EQ(order, expected) << Describe(seen);
  for (const StagePlayed& s : seen.stages) {
    if (s.stage > kLastArea1Stage) continue;
    EXPECT_TRUE(s.cleared) << "stage " << s.stage << ";" << Describe(seen);
    EXPECT_GT(s.lowestHp, 0) << "stage " << s.stage;
    // The AREA result closes stage 12 only.
    EXPECT_EQ(s.areaResultFrames > 0, s.stage == kLastArea1Stage) << "stage " << s.stage << ";" << Describe(seen);
  }
  // The mech's hit points go on from stage to stage as they were; the AREA
  // result gives 100 back (at most 200) on its way out.
  int repairs = 0;
  for (size_t i = 0; i + 1 < seen.stages.size(); ++i) {
    const StagePlayed& done = seen.stages[i];
    const StagePlayed& next = seen.stages[i + 1];
    const int32_t expectedHp = done.stage == kLastArea1Stage ? std::min(200, done.lastHp + 100) : done.lastHp;
    EXPECT_EQ(next.startHp, expectedHp) << "stage " << next.stage << ";" << Describe(seen);
    repairs += done.repairs;
  }
  // Some of the repair kits on the way were needed and taken.
  EXPECT_GT(repairs, 0) << Describe(seen);
}

}  // namespace
