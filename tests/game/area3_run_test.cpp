// AREA 3 played in one go on the generated game folder, from a game a player
// has saved: the automatic save that AREA 2's run leaves at the start of
// stage 25 (the first stage of AREA 3, and one that takes a save), loaded
// from the title's LOAD screen. The stages then follow one after the other
// as the game itself leads from each clear into the next, every stage
// steered its own way, through stage 36 to the AREA result and on into
// stage 37. Nothing of the game's state is set between stages: the mech, its
// weapons, the score, the play time and the game's progress go on from stage
// to stage as they would for a player. Within a stage the steering lowers hit
// points as area_run.h lists: the stage-25 gunship to at most 96, the stage-26
// arm's three cores and the stage-29 aircraft's core to at most 32, a
// stage-30 generator's flyer in view to at most 48, the stage-32 blade boss
// to 1, the stage-35 giant walker's core to at most 64; each still dies by
// the mech's fire.
#include "game/area3_steering.h"
#include "game/area_run.h"
#include "world/save_slots.h"
#include "world/weapons.h"

namespace {

using AreaThreeRunTest = stage_clear_run::StageClearRunTest;

constexpr int kAreaThreeFirstStage = 25;
constexpr int kAreaThreeLastStage = 36;

// The automatic save file 0 as AREA 2's run (a game on EASY) leaves it on
// entering stage 25, field by field: the date, EASY, stage 25, the score and
// the play time so far, 200 hit points, the handgun in hand; the ammunition
// of the eight guns (all owned) and their levels; the AREA's start, the same
// state, as stage 25 begins AREA 3; the AREA's score and time, none yet.
constexpr const char* kSaveAtStageTwentyFive =
    "2026 12 15 14 52 0 25 2153954 50239 200 0 "
    "10 600 80 40 40 60 30 30 "
    "2 0 0 1 0 0 0 1 "
    "2153954 50239 200 0 "
    "10 600 80 40 40 60 30 30 "
    "2 0 0 1 0 0 0 1 "
    "0 0\r\n";
constexpr int32_t kAreaThreeSavedScore = 2153954;
constexpr int32_t kAreaThreeSavedTime = 50239;
constexpr int32_t kAreaThreeSavedHp = 200;
constexpr int16_t kAreaThreeSavedWeapon = HANDGUN;
constexpr int16_t kAreaThreeSavedAmmo[kWeaponIdCount] = {10, 600, 80, 40, 40, 60, 30, 30};
constexpr int16_t kAreaThreeSavedLevel[kWeaponIdCount] = {2, 0, 0, 1, 0, 0, 0, 1};

TEST_F(AreaThreeRunTest, ASavedGameLoadedFromTheTitlePlaysOnThroughAreaThree) {
  test_support::WriteFile(SaveSlotFileName(0), kSaveAtStageTwentyFive);
  area3_steering::AreaThreeSteering steering;
  area_run::AreaRunPlan plan;
  plan.lastStage = kAreaThreeLastStage;
  plan.menuKeys = area_run::kLoadTheAutomaticSave;
  plan.steer = [&](int stage, stage_clear_run::StageClearSteer& steer) {
    steering.Steer(stage, steer);
  };
  const area_run::AreaRun seen = area_run::PlayArea(plan);
  area1_steering::ReleaseKeysAndMouse();

  const area_run::SavedState saved{kAreaThreeSavedScore, kAreaThreeSavedTime, kAreaThreeSavedHp,
                                    area_run::GunsOf(kAreaThreeSavedAmmo, kAreaThreeSavedLevel, kAreaThreeSavedWeapon)};
  area_run::ExpectTheLoadedGame(seen, kAreaThreeFirstStage, saved);
  area_run::ExpectAPlayersRun(seen, kAreaThreeFirstStage, kAreaThreeLastStage);
  // A game loaded at an AREA's first stage is forgiven the load: no stage
  // of the AREA counts as continued.
  for (const area_run::StagePlayed& s : seen.stages) {
    if (s.stage > kAreaThreeLastStage) continue;
    EXPECT_EQ(s.lastContinueUsed, 0) << "stage " << s.stage;
  }
  ASSERT_EQ(seen.stages.back().stage, kAreaThreeLastStage + 1) << area_run::Describe(seen);
  const area_run::StagePlayed& closing = seen.stages.back();
  const area_run::StagePlayed& last = seen.stages[seen.stages.size() - 2];

  // AREA 3 has no par time: its result pays for the hit points left (2500
  // a point) and a game never continued (500000), on EASY as they are.
  ASSERT_EQ(last.stage, 36);
  EXPECT_EQ(closing.startScore - last.lastScore, last.lastHp * 2500 + 500000);

  // The automatic save the game wrote as stage 37 began holds the state the
  // run saw on its first frame, which is also AREA 4's start, with none of
  // the new AREA's score or time yet.
  ASSERT_EQ(closing.stage, 37);
  const area_run::SavedState now = area_run::StateAtTheStartOf(closing);
  area_run::ExpectTheAutomaticSave(area_run::SaveLineAfterTheDate(0 /* EASY */, closing.stage, now, now, 0, 0),
                                   closing.stage);
}

}  // namespace
