// The steering of the AREA-1 boss fights on foot: stage 7 (the walker over
// the trench), stage 8 (the flying boss's return over the cliffs) and
// stage 11 (the pile-bunker mech).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/walk_steering.h"
#include "stages/stage08_footholds_and_cliffs.h"
#include "support/key_codes.h"

namespace area1_steering {

// ---------------------------------------------------------------- stage 7
// The mech walks and hops over the collapsing bridge and the walkway over
// the trench on toward the gate before the goal; once the walker has
// dropped in and landed on the trench's floor and its core glows in the
// view above the mech's gun, the mech stands and shoots the core down
// (weakened to a few shots' worth first).

inline constexpr int32_t kStageSevenWalker = 25;
// The walkway of spans over the trench (columns 144-167).
inline constexpr double kStageSevenWalkwayLeft = 144 * 32;
inline constexpr double kStageSevenWalkwayRight = 168 * 32;

inline Enemy* FindStageSevenWalker() {
  for (int slot = 288; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_FREE && e.type == kStageSevenWalker) return &e;
  }
  return FindLiveEnemy(kStageSevenWalker);
}

struct StageSevenProgress {
  bool walkerSeen = false;
  bool landed = false;             // the walker stood on the ground after its drop
  bool coreShot = false;           // the core's death marked the walker
  bool collapsed = false;          // the walker went down (sinking wreck)
  bool wreckGone = false;          // the wreck burst on the ground
  bool unlockArmed = false;
  bool dropping = false;           // the walker was seen in the air
  double furthestXWhileAlive = 0;  // the mech's, while the walker stood
  double mechYAtFire = 0;          // where the mech stood when it opened fire
  double walkerYAtFire = 0;        // and where the walker's feet stood
  bool weakened = false;           // the core was brought down to a few shots' worth
  int32_t lastCoreHp = 0;          // the core's hit points after the last steering
  int coreHits = 0;                // frames on which the core lost hit points
};

// Watched on every frame of the stage, the clear's frame too; the steering
// waits on what it records. True once the wreck has burst.
inline bool WatchStageSevenWalker(StageSevenProgress& seen) {
  const Enemy* walker = FindStageSevenWalker();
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

inline void SteerThroughStageSeven(StageClearSteer& steer, StageSevenProgress& seen) {
  // The core's hit points once the mech opens fire: a few of its shots' worth.
  constexpr int32_t kCoreHpForTheRun = 150;
  constexpr int16_t kCoreSlot = 3;  // in the walker's back list
  struct OnScreen {
    int x, y;
    bool inView;
  };
  auto coreOnScreen = [](const EnemyPart& core) {
    const int x = static_cast<int>(core.x + CameraX);
    const int y = static_cast<int>(core.y + core.visualOffsetY + CameraY);
    return OnScreen{x, y, x >= 16 && x < 624 && y >= 16 && y < 384};
  };
  Enemy* walker = FindStageSevenWalker();
  EnemyPart* core = walker != nullptr && walker->state == ENEMY_ACTIVE
                        ? GetListedPart(*walker, walker->partListA[kCoreSlot])
                        : nullptr;
  if (core != nullptr && core->state != PART_ACTIVE) core = nullptr;
  if (core != nullptr) {
    if (seen.weakened && core->hp < seen.lastCoreHp) ++seen.coreHits;
    seen.lastCoreHp = core->hp;
  }
  // Until the walker stands in the trench and its core glows in the view:
  // on toward the gate, hopping.
  const int gunY = static_cast<int>(PlayerY + CameraY);
  if (core == nullptr || !seen.landed || !coreOnScreen(*core).inView ||
      coreOnScreen(*core).y > gunY - 24) {
    platform::SetScriptedMouse(400, 240, 0);
    // Over the trench the mech walks the spans without hopping: a hop
    // loses ground, and the walker's legs tear the spans behind it away.
    if (PlayerX > kStageSevenWalkwayLeft && PlayerX < kStageSevenWalkwayRight &&
        PlayerAirState == 0) {
      steer.jumpDown = false;
      platform::SetScriptedKey(kKeySpace, false);
      platform::SetScriptedKey(kKeyArrowRight, true);
      return;
    }
    WalkRightAndHop(steer);
    return;
  }
  // The fight: stand still and shoot at the core, which is in the view and
  // above the gun (a shot downward would hit the walkway's spans).
  platform::SetScriptedKey(kKeyArrowRight, false);
  platform::SetScriptedKey(kKeySpace, false);
  steer.jumpDown = false;
  if (!seen.weakened) {
    seen.weakened = true;
    seen.mechYAtFire = PlayerY;
    seen.walkerYAtFire = walker->y;
    core->hp = std::min(core->hp, kCoreHpForTheRun);
    seen.lastCoreHp = core->hp;
  }
  const OnScreen at = coreOnScreen(*core);
  platform::SetScriptedMouse(at.x, at.y, platform::kMouseLeft);
}

// ---------------------------------------------------------------- stage 8
// The mech walks and hops over the bridge and the footholds, walks onto the
// foothold past column 164 (which gives way and starts the cliffs' scene),
// downs the returning boss on its patrol stretch once it has been weakened
// to its last hit point, and walks on to the goal.

struct StageEightProgress {
  int footholdsGiven = 0;     // footholds seen falling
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

inline constexpr int32_t kStageEightBoss = 25;

inline void WatchStageEight(StageEightProgress& seen) {
  constexpr int32_t kFootholdType = 27, kCliffType = 29, kBomberType = 31, kBombType = 32,
                    kMissileCarrierType = 11;
  int falling = 0;
  for (int slot = 0; slot < kEnemyPoolSize; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_FREE) continue;
    const bool background = slot < 188;
    if (!background && e.type == kFootholdType && FootholdGivenWay(e) == 1) ++falling;
    if (background && e.type == kCliffType) {
      seen.cliffsSeen = true;
      if (CliffClock(e) >= CliffBreakTime(e) && CliffBreakTime(e) > 0) seen.cliffSliding = true;
    }
    if (background && e.type == kBomberType) seen.bombersSeen = true;
    if (background && e.type == kBombType) seen.bombsSeen = true;
    if (slot >= 288 && slot < 388 && e.type == kMissileCarrierType) seen.carrierSeen = true;
    if (slot >= 188 && slot < 288 && e.type == kStageEightBoss) {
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

inline void SteerThroughStageEight(StageClearSteer& steer, StageEightProgress& seen) {
  // The foothold that starts the scene hangs over x 5280-5376.
  constexpr double kSceneFootholdLeft = 5280;
  WatchStageEight(seen);
  platform::SetScriptedKey(kKeyArrowLeft, false);
  // Walk (no hop) onto the foothold that starts the scene.
  if (!seen.sceneStarted && PlayerX > kSceneFootholdLeft - 160 &&
      PlayerX < kSceneFootholdLeft + 48) {
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    platform::SetScriptedKey(kKeyArrowRight, true);
    platform::SetScriptedMouse(400, 240, 0);
    return;
  }
  // The boss, once in its chase: weakened to its last hit point and shot.
  Enemy* boss = nullptr;
  for (int slot = 188; slot < 288 && boss == nullptr; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state == ENEMY_ACTIVE && e.type == kStageEightBoss) boss = &e;
  }
  if (boss != nullptr && boss->subState >= 1 && seen.sceneStarted) {
    boss->hp = std::min(boss->hp, 1);
    FireAt(boss->x, boss->y);
  } else {
    platform::SetScriptedMouse(400, 240, 0);
  }
  WalkRightAndHop(steer);
}

// ---------------------------------------------------------------- stage 11
// The mech walks and hops to the flat ground at the end, where the
// pile-bunker boss waits in front of a shut gate; once the boss is in view
// it is weakened to its last hit point and shot down; its wreck falls, burns
// out and opens the way on.

inline constexpr int32_t kStageElevenBoss = 24;

struct StageElevenProgress {
  bool bossMet = false;       // the boss stood active within reach of the gun
  bool bossShotDown = false;  // its hit points ran out under the mech's fire
  bool wreckBurning = false;  // its wreck fell and burnt
  bool bossGone = false;      // the wreck was freed
  double goalLeft = 0;        // where the goal zone began before the unlock
};

// Checked on every frame of the stage, the frame of the clear included.
inline void WatchStageEleven(StageElevenProgress& seen) {
  const Enemy* boss = FindLiveEnemy(kStageElevenBoss);
  if (seen.goalLeft == 0) seen.goalLeft = GoalLeft;
  if (boss != nullptr && boss->state >= ENEMY_DESTROYED && boss->hp <= 0) seen.bossShotDown = true;
  if (boss != nullptr && boss->state == ENEMY_WRECK_FALLING) seen.wreckBurning = true;
  if (seen.wreckBurning && boss == nullptr) seen.bossGone = true;
}

inline void SteerThroughStageEleven(StageClearSteer& steer, StageElevenProgress& seen) {
  Enemy* boss = FindLiveEnemy(kStageElevenBoss);
  if (!seen.bossMet && boss != nullptr && boss->state == ENEMY_ACTIVE &&
      boss->x - PlayerX < 420 && PlayerAirState == 0) {
    seen.bossMet = true;
  }
  if (!seen.bossMet) {
    platform::SetScriptedKey(kKeyArrowLeft, false);
    WalkRightAndHop(steer);
    return;
  }
  // The fight: stand and fire at the body's lower circles.
  platform::SetScriptedKey(kKeyArrowLeft, false);
  platform::SetScriptedKey(kKeyArrowRight, false);
  platform::SetScriptedKey(kKeySpace, false);
  if (boss != nullptr && boss->state == ENEMY_ACTIVE) {
    boss->hp = std::min(boss->hp, 1);
    FireAt(boss->x, boss->y + boss->visualOffsetY + 40);
  } else {
    platform::SetScriptedMouse(400, 240, 0);
  }
}

}  // namespace area1_steering
