// Stage 11 played from its load to its clear on the generated game folder:
// the mech walks and hops to the flat ground at the end, where the
// pile-bunker boss waits in front of a shut gate; once the boss is in view it
// is weakened to its last hit point and shot down; its wreck falls, burns
// out and opens the way on, which clears the stage short of the goal zone;
// the clear leads into stage 12.
#include "game/stage_clear_run.h"

#include <algorithm>

#include "platform/headless.h"
#include "platform/input.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkRightAndHop;
using StageElevenClearTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kBossType = 24;

Enemy* FindBoss() {
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && e.type == kBossType) return &e;
  }
  return nullptr;
}

struct Progress {
  bool bossMet = false;       // the boss stood active within reach of the gun
  bool bossShotDown = false;  // its hit points ran out under the mech's fire
  bool wreckBurning = false;  // its wreck fell and burnt
  bool bossGone = false;      // the wreck was freed
  double goalLeft = 0;        // where the goal zone began before the unlock
};

void Release() {
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

// Checked on every frame of the stage, the frame of the clear included.
void NoteProgress(Progress& seen) {
  const Enemy* boss = FindBoss();
  if (seen.goalLeft == 0) seen.goalLeft = GoalLeft;
  if (boss != nullptr && boss->state >= ENEMY_DESTROYED && boss->hp <= 0) seen.bossShotDown = true;
  if (boss != nullptr && boss->state == ENEMY_WRECK_FALLING) seen.wreckBurning = true;
  if (seen.wreckBurning && boss == nullptr) seen.bossGone = true;
}

void SteerThroughStageEleven(StageClearSteer& steer, Progress& seen) {
  Enemy* boss = FindBoss();

  if (!seen.bossMet && boss != nullptr && boss->state == ENEMY_ACTIVE &&
      boss->x - PlayerX < 420 && PlayerAirState == 0) {
    seen.bossMet = true;
  }
  if (!seen.bossMet) {
    platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
    WalkRightAndHop(steer);
    return;
  }
  // The fight: stand and fire at the body's lower circles.
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  if (boss != nullptr && boss->state == ENEMY_ACTIVE) {
    boss->hp = std::min(boss->hp, 1);
    const int screenX = static_cast<int>(boss->x + CameraX);
    const int screenY = static_cast<int>(boss->y + boss->visualOffsetY + 40 + CameraY);
    platform::SetScriptedMouse(screenX, screenY, platform::kMouseLeft);
  } else {
    platform::SetScriptedMouse(400, 240, 0);
  }
}

TEST_F(StageElevenClearTest, TheMechShootsDownThePileBunkerBossAndItsWreckOpensTheWayOn) {
  Progress seen;
  StageClearRun run;
  run.stage = 11;
  run.frameLimit = 6000;
  run.steer = [&seen](StageClearSteer& steer) { SteerThroughStageEleven(steer, seen); };
  run.sign = [&seen] {
    NoteProgress(seen);
    return seen.bossGone;
  };
  const StageClearResult result = PlayStageToItsClear(run);
  Release();
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(seen.bossMet) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.bossShotDown);
  EXPECT_TRUE(seen.wreckBurning);
  EXPECT_TRUE(result.signSeen) << "the wreck was never freed";
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  // The clear came from the opened way, not from walking into the goal.
  EXPECT_LT(result.clearX, seen.goalLeft);
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
