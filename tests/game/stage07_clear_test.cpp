// Stage 7 played from its load to its clear on the generated game folder:
// the mech walks and hops over the collapsing bridge and the walkway over
// the trench on toward the gate before the goal; the walker drops in behind
// it, stomps through the walkway, lands on the trench's floor with a quake
// and chases it down there; its core, glowing above the walkway, comes into
// the view and the mech shoots it down (weakened to a few shots' worth
// first); the walker collapses, sinks and bursts, its death opens the way
// on and the clear leads into stage 8.
#include <algorithm>

#include "enemies/enemy_parts.h"
#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkRightAndHop;
using StageSevenClearTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kWalkerType = 25;
constexpr int16_t kCoreSlot = 3;  // in the walker's back list

Enemy* FindWalker() {
  for (int slot = 288; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_FREE && e.type == kWalkerType) return &e;
  }
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && e.type == kWalkerType) return &e;
  }
  return nullptr;
}

struct Progress {
  bool walkerSeen = false;
  bool landed = false;       // the walker stood on the ground after its drop
  bool coreShot = false;     // the core's death marked the walker
  bool collapsed = false;    // the walker went down (sinking wreck)
  bool wreckGone = false;    // the wreck burst on the ground
  bool unlockArmed = false;
  bool dropping = false;    // the walker was seen in the air
  double furthestXWhileAlive = 0;  // the mech's, while the walker stood
  double mechYAtFire = 0;   // where the mech stood when it opened fire
  double walkerYAtFire = 0;  // and where the walker's feet stood
  bool weakened = false;    // the core was brought down to a few shots' worth
  int32_t lastCoreHp = 0;   // the core's hit points after the last steering
  int coreHits = 0;         // frames on which the core lost hit points
};

// The core's hit points once the mech opens fire: a few of its shots' worth.
constexpr int32_t kCoreHpForTheRun = 150;

void Release() {
  platform::SetScriptedKey(stage_clear_run::kArrowLeft, false);
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

// Watched on every frame of the stage, the clear's frame too.
bool WatchTheWalker(Progress& seen) {
  const Enemy* walker = FindWalker();
  if (walker != nullptr) {
    seen.walkerSeen = true;
    if (walker->state == ENEMY_ACTIVE && walker->airborne == 1) seen.dropping = true;
    if (walker->state == ENEMY_ACTIVE && walker->airborne == 0 && seen.dropping) seen.landed = true;
    if (walker->forceDestroy == 1) seen.coreShot = true;
    if (walker->state == ENEMY_WRECK_FALLING) seen.collapsed = true;
  }
  if (!seen.coreShot) seen.furthestXWhileAlive = std::max(seen.furthestXWhileAlive, PlayerX);
  if (seen.collapsed && walker == nullptr) seen.wreckGone = true;
  if (ScrollUnlockArmed == 1 || ExitDirection == 0) seen.unlockArmed = true;
  return seen.wreckGone;
}

// The core's place in the view, where the mouse points to aim at it.
struct OnScreen {
  int x, y;
  bool inView;
};

OnScreen CoreOnScreen(const EnemyPart& core) {
  const int x = static_cast<int>(core.x + CameraX);
  const int y = static_cast<int>(core.y + core.visualOffsetY + CameraY);
  return {x, y, x >= 16 && x < 624 && y >= 16 && y < 384};
}

void SteerThroughStageSeven(StageClearSteer& steer, Progress& seen) {
  Enemy* walker = FindWalker();
  EnemyPart* core =
      walker != nullptr && walker->state == ENEMY_ACTIVE ? GetListedPart(*walker, walker->partListA[kCoreSlot])
                                                         : nullptr;
  if (core != nullptr && core->state != PART_ACTIVE) core = nullptr;
  if (core != nullptr) {
    if (seen.weakened && core->hp < seen.lastCoreHp) ++seen.coreHits;
    seen.lastCoreHp = core->hp;
  }
  // Until the walker stands in the trench and its core glows in the view:
  // on toward the gate, hopping.
  const int gunY = static_cast<int>(PlayerY + CameraY);
  if (core == nullptr || !seen.landed || !CoreOnScreen(*core).inView ||
      CoreOnScreen(*core).y > gunY - 24) {
    platform::SetScriptedMouse(400, 240, 0);
    WalkRightAndHop(steer);
    return;
  }
  // The fight: stand still and shoot at the core, which is in the view and
  // above the gun (a shot downward would hit the walkway's spans).
  platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
  platform::SetScriptedKey(stage_clear_run::kSpace, false);
  steer.jumpDown = false;
  if (!seen.weakened) {
    seen.weakened = true;
    seen.mechYAtFire = PlayerY;
    seen.walkerYAtFire = walker->y;
    core->hp = std::min(core->hp, kCoreHpForTheRun);
    seen.lastCoreHp = core->hp;
  }
  const OnScreen at = CoreOnScreen(*core);
  platform::SetScriptedMouse(at.x, at.y, platform::kMouseLeft);
}

TEST_F(StageSevenClearTest, TheWalkerDropsInChasesTheMechAndItsDeathThroughItsCoreClearsTheStage) {
  Progress seen;
  StageClearRun run;
  run.stage = 7;
  run.frameLimit = 8000;
  run.steer = [&seen](StageClearSteer& steer) { SteerThroughStageSeven(steer, seen); };
  run.sign = [&seen] { return WatchTheWalker(seen); };
  const StageClearResult result = PlayStageToItsClear(run);
  Release();
  ASSERT_TRUE(result.started);
  EXPECT_TRUE(seen.walkerSeen);
  EXPECT_TRUE(seen.landed) << "the walker never landed";
  // The walker walked the trench's floor, far below the mech's way, and the
  // core died of the mech's shots, several of them.
  EXPECT_TRUE(seen.weakened) << "the core never came into the view above the mech's gun";
  EXPECT_GT(seen.walkerYAtFire - seen.mechYAtFire, 500) << "the walker was not down in the trench";
  EXPECT_GE(seen.coreHits, 2);
  EXPECT_TRUE(seen.coreShot) << "the core never died";
  EXPECT_TRUE(seen.collapsed) << "the walker never went down";
  EXPECT_TRUE(result.signSeen) << "the wreck never burst on the ground";
  EXPECT_TRUE(seen.unlockArmed);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX;
  // The gate before the goal (column 181) held the mech until the walker died.
  EXPECT_LT(seen.furthestXWhileAlive, 181 * 32) << "the mech walked past the gate";
  EXPECT_TRUE(result.nextStarted) << "at frame " << result.frame << " on stage " << result.lastStage;
}

}  // namespace
