// AREA 2 played in one go on the generated game folder, from a game a player
// has saved: the automatic save that a game on EASY leaves at the start of
// stage 11 (the last one AREA 1 writes: stages 12 and 13 take no save), loaded
// from the title's LOAD screen. The game then leads on by itself: stages 11
// and 12, the AREA result after stage 12, and stage 13's start, from where
// stages 13 to 24 follow one after the other, every stage steered its own
// way, to the AREA result after stage 24 and on into stage 25. Nothing of the
// game's state is set between stages: the mech, its weapons and the game's
// progress go on from stage to stage as they would for a player. Within a
// stage the steering lowers the bosses' hit points as area_run.h lists: the
// pile-bunker boss on stage 11 to 1, the wire-arm boss (15) and the
// four-legged walker (17) to 640, the gun walker (19) to 320, the leaping
// boss (21) to 160, the tentacle boss's core (22) to 400; each still dies by
// the mech's fire.
#include <string>

#include "core/game_state.h"
#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/area_run.h"
#include "world/save_slots.h"
#include "world/weapons.h"

namespace {

using AreaTwoRunTest = stage_clear_run::StageClearRunTest;

constexpr int kAreaTwoFirstStage = 11;
constexpr int kAreaTwoLastStage = 24;

// The automatic save file 0 as a NEW GAME played from the title on EASY
// leaves it on entering stage 11: the date, EASY, stage 11, the score and
// the play time so far, 200 hit points, the handgun in hand; the ammunition
// of the eight guns (-1 not owned) and their levels; the AREA's start (score,
// time, hit points, gun in hand, ammunition, levels); the AREA's score and
// time so far.
constexpr const char* kSaveAtStageEleven =
    "2026 12 15 6 8 0 11 73700 22161 200 0 "
    "10 -1 40 -1 0 60 5 0 "
    "0 0 0 0 0 0 0 0 "
    "0 0 200 0 "
    "10 -1 -1 -1 -1 -1 -1 -1 "
    "0 0 0 0 0 0 0 0 "
    "73700 22161\r\n";
constexpr int32_t kAreaTwoSavedHp = 200;
constexpr int16_t kAreaTwoSavedAmmo[kWeaponIdCount] = {10, -1, 40, -1, 0, 60, 5, 0};

TEST_F(AreaTwoRunTest, ASavedGameLoadedFromTheTitlePlaysOnThroughStagesThirteenToTheAreaEnd) {
  test_support::WriteFile(SaveSlotFileName(0), kSaveAtStageEleven);
  area1_steering::AreaOneSteering areaOne;
  area2_steering::AreaTwoSteering areaTwo;
  area_run::AreaRunPlan plan;
  plan.lastStage = kAreaTwoLastStage;
  plan.menuKeys = area_run::kLoadTheAutomaticSave;
  plan.steer = [&](int stage, stage_clear_run::StageClearSteer& steer) {
    if (GetAreaIndexOfStage(stage) == kArea1) {
      areaOne.Steer(stage, steer);
    } else {
      areaTwo.Steer(stage, steer);
    }
  };
  const area_run::AreaRun seen = area_run::PlayArea(plan);
  area1_steering::ReleaseKeysAndMouse();

  // The game went on from the save: its stage, hit points and guns.
  ASSERT_FALSE(seen.stages.empty());
  const area_run::StagePlayed& loaded = seen.stages.front();
  EXPECT_EQ(loaded.stage, kAreaTwoFirstStage);
  EXPECT_EQ(loaded.startHp, kAreaTwoSavedHp);
  for (int w = 0; w < kWeaponIdCount; ++w) {
    EXPECT_EQ(loaded.startGuns.ammo[w], kAreaTwoSavedAmmo[w]) << "gun " << w;
  }
  area_run::ExpectAPlayersRun(seen, kAreaTwoFirstStage, kAreaTwoLastStage);
  // A loaded game counts as continued up to the AREA result after stage 12;
  // AREA 2 forgives it from its first stage on.
  for (const area_run::StagePlayed& s : seen.stages) {
    if (s.stage > kAreaTwoLastStage) continue;
    EXPECT_EQ(s.lastContinueUsed, s.stage <= 12 ? 1 : 0) << "stage " << s.stage;
  }
}

}  // namespace
