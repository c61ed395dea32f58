// Stage 8 played from its load to its clear on the generated game folder: the
// mech walks and hops over the bridge and the footholds, walks onto the
// foothold past column 164 (which gives way and starts the cliffs' scene),
// downs the returning boss on its patrol stretch once it has been weakened to
// its last hit point, and walks on to the goal while the bombers raid the
// cliffs behind; the clear leads into stage 9.
#include "game/stage_clear_run.h"

#include <algorithm>

#include "platform/headless.h"
#include "platform/input.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkRightAndHop;
using StageEightClearTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kBossType = 25, kFootholdType = 27, kCliffType = 29, kBomberType = 31,
                  kBombType = 32, kMissileCarrierType = 11;
// The foothold that starts the scene hangs over x 5280-5376.
constexpr double kSceneFootholdLeft = 5280;

struct Progress {
  int footholdsGiven = 0;    // footholds seen falling
  bool sceneStarted = false;  // StageEventFlags[0] went to 0
  bool cliffsSeen = false;
  bool bombersSeen = false;
  bool bombsSeen = false;
  bool cliffSliding = false;  // a cliff past its break time
  bool carrierSeen = false;
  bool bossSeen = false;
  double bossLeftmost = 1e9, bossRightmost = -1e9;
  bool bossShotDown = false;
};

void Watch(Progress& seen) {
  int falling = 0;
  for (int slot = 0; slot < kEnemyPoolSize; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_FREE) continue;
    const bool background = slot < 188;
    if (!background && e.type == kFootholdType && e.work0 == 1) ++falling;
    if (background && e.type == kCliffType) {
      seen.cliffsSeen = true;
      if (e.work0 >= e.work1 && e.work1 > 0) seen.cliffSliding = true;
    }
    if (background && e.type == kBomberType) seen.bombersSeen = true;
    if (background && e.type == kBombType) seen.bombsSeen = true;
    if (slot >= 288 && slot < 388 && e.type == kMissileCarrierType) seen.carrierSeen = true;
    if (slot >= 188 && slot < 288 && e.type == kBossType) {
      seen.bossSeen = true;
      if (e.state == ENEMY_ACTIVE && e.subState >= 1) {
        seen.bossLeftmost = std::min(seen.bossLeftmost, e.x);
        seen.bossRightmost = std::max(seen.bossRightmost, e.x);
      }
      if (e.state >= ENEMY_DESTROYED && e.hp <= 0) seen.bossShotDown = true;
    }
  }
  seen.footholdsGiven = std::max(seen.footholdsGiven, falling);
  if (StageEventFlags[0] == 0) seen.sceneStarted = true;
}

Enemy* ActiveBoss() {
  for (int slot = 188; slot < 288; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_ACTIVE && e.type == kBossType) return &e;
  }
  return nullptr;
}

void Release() {
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

void SteerThroughStageEight(StageClearSteer& steer, Progress& seen) {
  Watch(seen);
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  // Walk (no hop) onto the foothold that starts the scene.
  if (!seen.sceneStarted && PlayerX > kSceneFootholdLeft - 160 &&
      PlayerX < kSceneFootholdLeft + 48) {
    steer.jumpDown = false;
    platform::SetScriptedKey(stage_clear_run::kSpace, false);
    platform::SetScriptedKey(stage_clear_run::kArrowRight, true);
    platform::SetScriptedMouse(400, 240, 0);
    return;
  }
  // The boss, once in its chase: weakened to its last hit point and shot.
  Enemy* boss = ActiveBoss();
  if (boss != nullptr && boss->subState >= 1 && seen.sceneStarted) {
    boss->hp = std::min(boss->hp, 1);
    const int screenX = static_cast<int>(boss->x + CameraX);
    const int screenY = static_cast<int>(boss->y + CameraY);
    platform::SetScriptedMouse(screenX, screenY, platform::kMouseLeft);
  } else {
    platform::SetScriptedMouse(400, 240, 0);
  }
  WalkRightAndHop(steer);
}

TEST_F(StageEightClearTest, TheMechStartsTheCliffRaidFromAFootholdDownsTheBossAndReachesTheGoal) {
  Progress seen;
  StageClearRun run;
  run.stage = 8;
  run.frameLimit = 6000;
  run.steer = [&seen](StageClearSteer& steer) { SteerThroughStageEight(steer, seen); };
  run.sign = [&seen] { return seen.bossShotDown; };
  const StageClearResult result = PlayStageToItsClear(run);
  Release();
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_GE(seen.footholdsGiven, 1);
  EXPECT_TRUE(seen.sceneStarted) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.cliffsSeen);
  EXPECT_TRUE(seen.bombersSeen);
  EXPECT_TRUE(seen.bombsSeen);
  EXPECT_TRUE(seen.cliffSliding);
  EXPECT_TRUE(seen.carrierSeen);
  EXPECT_TRUE(seen.bossSeen);
  // It kept to its stretch, give or take its braking run.
  EXPECT_GT(seen.bossLeftmost, 5504 - 200);
  EXPECT_LT(seen.bossRightmost, 6080 + 200);
  EXPECT_TRUE(result.signSeen) << "the boss was not shot down";
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
