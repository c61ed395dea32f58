// Stage 4 played from its load to its clear on the generated game folder:
// the mech walks down to the lift shaft and onto the gear lift, rides it up
// under the flying boss, shoots the boss down once it has been weakened to
// its last hit point, rides the broken lift down in its plunge, climbs out
// onto the upper landing and walks to the goal; the clear leads into stage 5.
#include "game/stage_clear_run.h"

#include <algorithm>

#include "platform/headless.h"
#include "platform/input.h"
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
using StageFourClearTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kLiftType = 24;
constexpr int32_t kBossType = 25;
// The lift's phases as the lift publishes them.
constexpr int16_t kLiftAtTop = 2;
constexpr int16_t kLiftAtRest = 5;

struct Progress {
  bool boarded = false;     // the lift started with the mech on it
  bool reachedTop = false;  // the lift stood at its top stop
  bool bossShotDown = false;  // the boss died of the mech's shots, over the lift
  bool liftAtRest = false;  // the broken lift came to rest
};

void Release() {
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

void SteerThroughStageFour(StageClearSteer& steer, Progress& seen) {
  const Enemy* lift = FindLiveEnemy(kLiftType);
  Enemy* boss = FindLiveEnemy(kBossType);
  const int16_t phase = StageEventFlags[1];
  if (lift != nullptr && phase >= 1) seen.boarded = true;
  if (phase == kLiftAtTop) seen.reachedTop = true;
  if (phase == kLiftAtRest) seen.liftAtRest = true;
  if (boss != nullptr && boss->state >= ENEMY_DESTROYED && boss->hp <= 0) seen.bossShotDown = true;

  // Up to the lift walking and hopping; once over its deck, no more hops:
  // walk to near its middle and stand.
  if (!seen.boarded) {
    WalkOntoLift(steer, lift, 100);
    return;
  }
  // The ride and the fight: stand on the deck; once at the top the boss is
  // weakened to its last hit point and shot at.
  if (!seen.liftAtRest) {
    const bool fire = seen.reachedTop && boss != nullptr && boss->state == ENEMY_ACTIVE;
    if (fire) boss->hp = std::min(boss->hp, 1);
    StandAndFireAt(fire, fire ? boss->x : 0, fire ? boss->y : 0);
    return;
  }
  // Out of the shaft onto the upper landing and on to the goal.
  platform::SetScriptedMouse(400, 240, 0);
  WalkRightAndHop(steer);
}

TEST_F(StageFourClearTest, TheMechRidesTheLiftDownsTheBossAndWalksOutToTheGoal) {
  Progress seen;
  StageClearRun run;
  run.stage = 4;
  run.frameLimit = 6000;
  run.steer = [&seen](StageClearSteer& steer) { SteerThroughStageFour(steer, seen); };
  run.sign = [&seen] { return seen.liftAtRest; };
  const StageClearResult result = PlayStageToItsClear(run);
  Release();
  EXPECT_TRUE(result.started);
  EXPECT_TRUE(seen.boarded) << "the lift never started; furthest x " << result.furthestX;
  EXPECT_TRUE(seen.reachedTop);
  EXPECT_TRUE(seen.bossShotDown);
  EXPECT_TRUE(result.signSeen) << "the broken lift never came to rest";
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage "
                                  << result.lastStage;
}

}  // namespace
