// Stage 9 played from its load to its clear on the generated game folder:
// the mech walks onto the gear lift waiting in the deep shaft, which starts
// down; the spider drops in over the deck and, weakened to its last hit
// point, is shot through the head; its wreck falls onto the deck and breaks
// the lift, which plunges with the mech to the shaft's floor, level with the
// lower landing; the mech walks out to the goal and the clear leads into
// stage 10.
#include "game/stage_clear_run.h"

#include <algorithm>

#include "enemies/enemy_locomotion.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "stages/stage09_spider_boss.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

namespace {

using stage_clear_run::FindLiveEnemy;
using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using stage_clear_run::StandAndFireAt;
using stage_clear_run::WalkOntoLift;
using stage_clear_run::WalkRightAndHop;
using StageNineClearTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kLiftType = 24;
constexpr int32_t kSpiderType = 25;
constexpr int kHeadSlot = 4;

struct Progress {
  bool boarded = false;       // the lift started with the mech on it
  bool spiderIn = false;      // the spider dropped in over the deck
  bool headShot = false;      // the head died of the mech's shots
  bool wreckOnDeck = false;   // the wreck landed on the deck
  bool liftCrashed = false;   // the broken lift hit the shaft's floor
  double crashY = 0;          // where the lift came to rest
};

void Release() {
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

void SteerThroughStageNine(StageClearSteer& steer, Progress& seen) {
  Enemy* lift = FindLiveEnemy(kLiftType);
  Enemy* spider = FindLiveEnemy(kSpiderType);
  EnemyPart* head =
      spider != nullptr ? GetListedPart(*spider, spider->partListB[kHeadSlot]) : nullptr;
  if (head != nullptr && (head->type != 26 || head->owner != spider)) head = nullptr;
  const int16_t phase = StageEventFlags[1];
  if (lift != nullptr && phase >= STAGE09_LIFT_DESCENDING) seen.boarded = true;
  if (spider != nullptr && spider->subState >= SPIDER_ATTACK) seen.spiderIn = true;
  if (spider != nullptr && spider->state >= ENEMY_DESTROYED && seen.spiderIn) {
    seen.headShot = true;
  }
  if (spider != nullptr && spider->state == ENEMY_WRECK) seen.wreckOnDeck = true;
  if (phase == STAGE09_LIFT_CRASHED && !seen.liftCrashed && lift != nullptr) {
    seen.liftCrashed = true;
    seen.crashY = lift->y;
  }

  // Onto the lift: walk, and once over its deck walk to near its middle.
  if (!seen.boarded) {
    WalkOntoLift(steer, lift, 60);
    return;
  }
  // The ride and the fight: stand on the deck; once the spider hangs over
  // it, its head is weakened to its last hit point and shot at.
  if (!seen.liftCrashed) {
    const bool fire = seen.spiderIn && head != nullptr && head->state == PART_ACTIVE;
    if (fire) head->hp = std::min(head->hp, 1);
    StandAndFireAt(fire, fire ? head->x : 0, fire ? GetPartVisualY(*head) : 0);
    return;
  }
  // Off the broken lift onto the lower landing and on to the goal.
  platform::SetScriptedMouse(400, 240, 0);
  WalkRightAndHop(steer);
}

TEST_F(StageNineClearTest, TheMechRidesDownShootsTheSpiderThroughTheHeadAndWalksOut) {
  Progress seen;
  StageClearRun run;
  run.stage = 9;
  run.frameLimit = 5000;
  run.steer = [&seen](StageClearSteer& steer) { SteerThroughStageNine(steer, seen); };
  run.sign = [&seen] { return seen.liftCrashed && seen.wreckOnDeck; };
  const StageClearResult result = PlayStageToItsClear(run);
  Release();
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(seen.boarded) << "the lift never started; furthest x " << result.furthestX;
  EXPECT_TRUE(seen.spiderIn);
  EXPECT_TRUE(seen.headShot);
  EXPECT_TRUE(result.signSeen) << "the wreck never broke the lift down to the floor";
  EXPECT_GE(seen.crashY, kStage09LiftFloorY);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
