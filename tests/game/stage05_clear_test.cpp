// Stage 5 played from its load to its clear on the generated game folder,
// on NORMAL (its easier map). The mech walks right and hops; it waits for a
// crusher that is about to drop ahead of it, stands still on the lift while
// it climbs the shaft, and holds at the start of the last fight until both
// generators have released all they hold and their troops are beaten. Its
// gun is a marksman's handgun: every tenth frame the nearest live enemy or
// missile in the view takes a handgun bullet's 32 damage through its hit
// points, as a shot of the player would deal it.
#include <set>

#include "enemies/enemy_missiles.h"
#include "game/area1_steering.h"
#include "game/stage_clear_run.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageRunTest = stage_clear_run::StageClearRunTest;

using area1_steering::kStageFiveGeneratorA;
using area1_steering::kStageFiveGeneratorB;
using area1_steering::kStageFiveCrusher;
using area1_steering::kStageFiveLift;
constexpr int32_t kTwinCannon = 25;
constexpr int32_t kSteamVent = 30;
constexpr int32_t kRiserMissile = 2;

// What the run saw of the stage's objects.
struct Seen {
  std::set<int16_t> crushersLanded;  // by slot
  bool liftAtTopWithMech = false;
  bool generatorsHeldTheCount = false;
  bool countBackToZeroBeforeClear = false;
  bool cannonSeen = false;
  std::set<int16_t> steamVents;  // by slot
  bool riserFlew = false;
};

TEST_F(StageRunTest, StageFiveIsPlayedPastItsCrushersUpItsLiftAndThroughItsGeneratorsToItsClear) {
  Seen seen;
  area1_steering::StageFiveProgress steering;
  StageClearRun run;
  run.stage = 5;
  run.frameLimit = 9000;
  // The steering looks at the stage every frame it plays; the sign reads
  // what it saw.
  auto observe = [&] {
    int generators = 0;
    for (const Enemy& e : EnemyPool.records) {
      if (e.state == ENEMY_FREE) continue;
      if (e.type == kStageFiveCrusher && e.work0 == 2) seen.crushersLanded.insert(e.slot);
      if (e.type == kTwinCannon) seen.cannonSeen = true;
      if (e.type == kSteamVent) seen.steamVents.insert(e.slot);
      if (e.type == kStageFiveLift && e.work0 == 2 && RiddenEnemy == e.slot) {
        seen.liftAtTopWithMech = true;
      }
      if (e.type == kStageFiveGeneratorA || e.type == kStageFiveGeneratorB) ++generators;
    }
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state == MISSILE_FLYING && m.type == kRiserMissile) seen.riserFlew = true;
    }
    if (generators == 2 && MustKillCount >= 2) seen.generatorsHeldTheCount = true;
    if (seen.generatorsHeldTheCount && MustKillCount == 0 && generators == 0) {
      seen.countBackToZeroBeforeClear = true;
    }
  };
  run.sign = [&] { return seen.liftAtTopWithMech; };
  run.steer = [&](StageClearSteer& steer) {
    observe();
    area1_steering::SteerThroughStageFive(steer, steering);
    area1_steering::WalkOverRepairKitsAhead(steer);
  };
  const StageClearResult result = PlayStageToItsClear(run);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX << ", furthest "
                            << result.furthestX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX << " after "
                              << result.stageFrames << " frames";
  EXPECT_TRUE(result.nextStarted) << "on stage " << result.lastStage;
  EXPECT_EQ(seen.crushersLanded.size(), 3u) << "every crusher of the way drops and lands";
  EXPECT_EQ(seen.steamVents.size(), 3u) << "each landed crusher leaves a steaming wreck";
  EXPECT_TRUE(seen.cannonSeen);
  EXPECT_TRUE(seen.riserFlew) << "the launcher by the shaft fires at the mech";
  EXPECT_TRUE(result.signSeen) << "the lift carries the mech to its top stop";
  EXPECT_TRUE(seen.generatorsHeldTheCount);
  EXPECT_TRUE(seen.countBackToZeroBeforeClear);
}

}  // namespace
