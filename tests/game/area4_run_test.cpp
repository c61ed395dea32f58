// AREA 4 played in one go on the generated game folder, from a game a player
// has saved: the automatic save that AREA 3's run leaves at the start of
// stage 37 (the first stage of AREA 4), loaded from the title's LOAD screen.
// The stages then follow one after the other as the game itself leads from
// each clear into the next, every stage steered its own way, through the
// final battle of stage 42 and the closing scene of stage 43 into the
// ending: its staff roll plays out untouched, the game's best score is
// recorded, and back at the title the menu's QUIT ends the program. Nothing
// of the game's state is set between stages: the mech, its weapons, the
// score, the play time and the game's progress go on from stage to stage as
// they would for a player. Within a stage the steering lowers hit points as
// area_run.h lists: on stage 37 every must-kill enemy of the waves and the
// gunship's turrets to at most 48 and the boss mech to at most 160, on stage
// 38 the wall's cannons to at most 96, on stages 39 and 42 the walkers' cores
// and the flying form's core to at most 64; each still dies by the mech's
// fire.
#include "game/area4_steering.h"
#include "game/area_run.h"
#include "world/save_slots.h"
#include "world/weapons.h"

namespace {

using AreaFourRunTest = stage_clear_run::StageClearRunTest;

constexpr int kAreaFourFirstStage = 37;

// The automatic save file 0 as AREA 3's run (a game on EASY) leaves it on
// entering stage 37, field by field: the date, EASY, stage 37, the score and
// the play time so far, 200 hit points, the handgun in hand; the ammunition
// of the eight guns (all owned) and their levels; the AREA's start, the same
// state, as stage 37 begins AREA 4; the AREA's score and time, none yet.
constexpr const char* kSaveAtStageThirtySeven =
    "2026 12 15 18 1 0 37 3321454 69831 200 0 "
    "10 600 80 24 40 60 29 15 "
    "2 0 2 2 0 0 2 2 "
    "3321454 69831 200 0 "
    "10 600 80 24 40 60 29 15 "
    "2 0 2 2 0 0 2 2 "
    "0 0\r\n";
constexpr int32_t kAreaFourSavedScore = 3321454;
constexpr int32_t kAreaFourSavedTime = 69831;
constexpr int32_t kAreaFourSavedHp = 200;
constexpr int16_t kAreaFourSavedWeapon = HANDGUN;
constexpr int16_t kAreaFourSavedAmmo[kWeaponIdCount] = {10, 600, 80, 24, 40, 60, 29, 15};
constexpr int16_t kAreaFourSavedLevel[kWeaponIdCount] = {2, 0, 2, 2, 0, 0, 2, 2};

// The EASY score file as a player who has cleared AREAs 1 to 3 before may
// have it: the AREA results' bests (AREA 4 pays none) and a game best far
// below what this run ends with.
constexpr const char* kEasyScores = "2400000 2600000 2900000 0 1000\r\n";
constexpr int32_t kAreaBests[4] = {2400000, 2600000, 2900000, 0};

TEST_F(AreaFourRunTest, ASavedGameLoadedFromTheTitlePlaysOnThroughAreaFourIntoTheEnding) {
  test_support::WriteFile(SaveSlotFileName(0), kSaveAtStageThirtySeven);
  test_support::WriteFile("Option/score0.dat", kEasyScores);
  area4_steering::AreaFourSteering steering;
  area_run::AreaRunPlan plan;
  plan.frameLimit = 90000;
  plan.lastStage = kLastStage;
  plan.throughTheEnding = true;
  plan.menuKeys = area_run::kLoadTheAutomaticSave;
  plan.steer = [&](int stage, stage_clear_run::StageClearSteer& steer) {
    steering.Steer(stage, steer);
  };
  const area_run::AreaRun seen = area_run::PlayArea(plan);
  area1_steering::ReleaseKeysAndMouse();

  const area_run::SavedState saved{kAreaFourSavedScore, kAreaFourSavedTime, kAreaFourSavedHp,
                                    area_run::GunsOf(kAreaFourSavedAmmo, kAreaFourSavedLevel, kAreaFourSavedWeapon)};
  area_run::ExpectTheLoadedGame(seen, kAreaFourFirstStage, saved);
  // The AREA's own score and time start from nothing.
  ASSERT_FALSE(seen.stages.empty());
  EXPECT_EQ(seen.stages.front().startAreaScore, 0);
  EXPECT_EQ(seen.stages.front().startAreaTime, 0);
  area_run::ExpectAPlayersRun(seen, kAreaFourFirstStage, kLastStage);
  // A game loaded at an AREA's first stage is forgiven the load: no stage
  // of the AREA counts as continued.
  for (const area_run::StagePlayed& s : seen.stages) {
    EXPECT_EQ(s.lastContinueUsed, 0) << "stage " << s.stage;
  }
  // Stage 42 is the last to take an automatic save (43 takes none).
  area_run::ExpectTheLastAutomaticSave(seen, 42);
  area_run::ExpectTheEndingAndTheTitle(seen, kAreaBests);
}

}  // namespace
