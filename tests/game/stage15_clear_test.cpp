// Stage 15 played from its load to its clear on the generated game folder,
// on NORMAL. The mech walks right and hops to the last fight, then holds its
// ground while the boss comes at it. Its gun is a marksman's handgun: every
// tenth frame the nearest live enemy in the view takes a handgun bullet's 32
// damage through its hit points. The boss is met worn down (its hit points
// cut to 640 when it first shows), so the fight is short; its wreck falls
// and burns out, the gate behind it opens and the mech walks on to the goal.
#include <cmath>

#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "world/enemy_hits.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageFifteenRunTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kBoss = 24;
constexpr int32_t kGate = 12;
constexpr int kShotDamage = 32;
constexpr int kShotInterval = 10;
constexpr int32_t kWornDownHp = 640;
// The mech stops this far from a boss in the view.
constexpr double kHoldDistance = 560;

bool OnScreen(double x, double y) { return !IsOffScreen(x, y, 0, 1); }

void ShootNearest() {
  Enemy* target = nullptr;
  double best = 1e9;
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2 || !OnScreen(e.x, e.y)) continue;
    const double d = std::hypot(e.x - PlayerX, e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target != nullptr) DamageEnemy(*target, kShotDamage);
}

struct Seen {
  bool bossActive = false;
  bool wreckFell = false;
  bool bossFreed = false;
  bool mustKillHeldWhileBurning = true;
  bool gateOpened = false;
  bool gateOpenedAfterBoss = false;
};

TEST_F(StageFifteenRunTest, TheMechWearsTheBossDownItsWreckBurnsOutAndTheGateLetsItOnToTheGoal) {
  Seen seen;
  StageClearRun run;
  run.stage = 15;
  run.frameLimit = 9000;
  auto observe = [&]() -> const Enemy* {
    const Enemy* boss = nullptr;
    bool bossThere = false;
    for (Enemy& e : EnemyPool.records) {
      if (e.state == ENEMY_FREE) continue;
      if (e.type == kBoss && e.slot >= kBandFirstSlot[BAND_NORMAL_A] && e.slot < 388) {
        bossThere = true;
        boss = &e;
        if (e.state == ENEMY_ACTIVE && !seen.bossActive) {
          seen.bossActive = true;
          e.hp = kWornDownHp;
        }
        if (e.state == ENEMY_WRECK_FALLING) {
          seen.wreckFell = true;
          if (MustKillCount < 1) seen.mustKillHeldWhileBurning = false;
        }
      }
      if (e.type == kGate && e.work2 >= 1 && !seen.gateOpened) {
        seen.gateOpened = true;
        seen.gateOpenedAfterBoss = seen.wreckFell && !bossThere;
      }
    }
    if (seen.wreckFell && !bossThere) seen.bossFreed = true;
    return boss;
  };
  run.sign = [&] { return seen.bossFreed; };
  run.steer = [&](StageClearSteer& steer) {
    const Enemy* boss = observe();
    if (steer.stageFrame % kShotInterval == 0) ShootNearest();
    if (boss != nullptr && std::fabs(boss->x - PlayerX) < kHoldDistance) {
      platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
      platform::SetScriptedKey(stage_clear_run::kSpace, false);
      steer.jumpDown = false;
      return;
    }
    stage_clear_run::WalkRightAndHop(steer);
  };
  const StageClearResult result = PlayStageToItsClear(run);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX << " after "
                              << result.stageFrames << " frames";
  EXPECT_TRUE(result.nextStarted) << "on stage " << result.lastStage;
  EXPECT_TRUE(seen.bossActive);
  EXPECT_TRUE(seen.wreckFell) << "the boss dies through its own death sequence";
  EXPECT_TRUE(result.signSeen) << "the wreck burns out and is gone";
  EXPECT_TRUE(seen.mustKillHeldWhileBurning);
  EXPECT_TRUE(seen.gateOpenedAfterBoss);
}

}  // namespace
