// Stage 6 played whole on the generated game folder: the mech walks and hops
// from the start over both bridges to the goal while the battle plays far
// behind (the craft halts, its lasers cut down the allied mechs, which shoot
// back, and it climbs away) and the map spawners let out a drone and a
// bomber; the goal's clear runs on into stage 7.
#include <algorithm>

#include "game/stage_clear_run.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using StageSixRunTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kCraft = 26, kMech = 27, kShot = 28, kSpawner = 33;
constexpr int32_t kSpan = 24;

// What the battle showed on the frames of the stage.
struct BattleWatch {
  bool craftSeen = false;
  bool lasersLit = false;
  bool shotBurst = false;
  int mechsSeen = 0;
  int mechsCaught = 0;  // mechs burning after the laser line touched them
  bool craftGone = false;
  int spawnersSeen = 0;
  int released = 0;  // drones and bombers the spawners let out
  int spansSeen = 0;
};
BattleWatch Watch;

bool WatchTheBattle() {
  int mechs = 0, caught = 0, crafts = 0, spawners = 0, released = 0, spans = 0;
  for (int slot = 0; slot < kEnemyPoolSize; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_FREE) continue;
    const bool background = slot < 188;
    if (background && e.type == kCraft) {
      ++crafts;
      for (int i = 0; i < e.partCountB; ++i) {
        const EnemyPart* laser = GetListedPart(e, e.partListB[i]);
        if (laser != nullptr && laser->trigger == 1 && laser->frame >= 4) Watch.lasersLit = true;
      }
    }
    if (background && e.type == kMech) {
      ++mechs;
      caught += e.state == ENEMY_DESTROYED ? 1 : 0;
    }
    if (background && e.type == kShot && e.state >= ENEMY_DESTROYED) Watch.shotBurst = true;
    if (background && e.type == kSpawner) ++spawners;
    if (slot >= 288 && slot < 388 && (e.type == 7 || e.type == 10)) ++released;
    if (slot >= 388 && e.type == kSpan) ++spans;
  }
  if (crafts > 0) Watch.craftSeen = true;
  if (Watch.craftSeen && crafts == 0) Watch.craftGone = true;
  Watch.mechsSeen = std::max(Watch.mechsSeen, mechs);
  Watch.mechsCaught = std::max(Watch.mechsCaught, caught);
  Watch.spawnersSeen = std::max(Watch.spawnersSeen, spawners);
  Watch.released = std::max(Watch.released, released);
  Watch.spansSeen = std::max(Watch.spansSeen, spans);
  return false;  // watched on every frame to the end
}

TEST_F(StageSixRunTest, TheMechCrossesBothBridgesToTheGoalWhileTheBattleBehindIsFoughtToItsEnd) {
  Watch = BattleWatch{};
  StageClearRun run;
  run.stage = 6;
  run.sign = WatchTheBattle;
  const StageClearResult seen = PlayStageToItsClear(run);
  ASSERT_TRUE(seen.started);
  EXPECT_FALSE(seen.died) << "the mech died at x " << seen.diedAtX;
  EXPECT_TRUE(seen.cleared) << "furthest x " << seen.furthestX;
  EXPECT_TRUE(seen.nextStarted) << "on stage " << seen.lastStage << " at frame " << seen.frame;
  EXPECT_GT(Watch.spansSeen, 0) << "no bridge span stood";
  EXPECT_TRUE(Watch.craftSeen);
  EXPECT_TRUE(Watch.lasersLit);
  EXPECT_EQ(Watch.mechsSeen, 8);
  EXPECT_GT(Watch.mechsCaught, 0);
  EXPECT_TRUE(Watch.shotBurst) << "no shot of the mechs burst on the craft";
  EXPECT_TRUE(Watch.craftGone) << "the craft was still in the sky at the clear";
  EXPECT_GT(Watch.spawnersSeen, 0);
  EXPECT_GT(Watch.released, 0);
}

}  // namespace
