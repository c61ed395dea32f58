// The steering that plays each stage of AREA 1 (stages 1 to 12) to its own
// clear, shared by the single-stage runs and the run through the whole AREA.
//
// Stages 1, 2, 3, 6 and 12 need nothing beyond the runs' default walk and
// hop. The others get their own routine, which keeps what it has seen of
// the stage in a progress record of its own; the fights among them weaken a
// boss's weak point before shooting it, as a test ends a fight. After any of
// them, a damaged mech walks over a repair kit lying ahead.
//
//   area1_steering::AreaOneSteering steering;   // one per run
//   steering.Steer(StageNumber, steer);         // every frame of a stage
//
// AreaOneSteering starts each stage's progress afresh on the stage's first
// frame (steer.stageFrame == 0), so nothing one stage saw leaks into the
// next.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_missiles.h"
#include "enemies/enemy_parts.h"
#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "stages/stage09_spider_boss.h"
#include "world/enemy_hits.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace area1_steering {

using stage_clear_run::FindLiveEnemy;
using stage_clear_run::kArrowLeft;
using stage_clear_run::kArrowRight;
using stage_clear_run::kSpace;
using stage_clear_run::StageClearSteer;
using stage_clear_run::StandAndFireAt;
using stage_clear_run::WalkOntoLift;
using stage_clear_run::WalkRightAndHop;

// Lets go of every key and the mouse button.
inline void ReleaseKeysAndMouse() {
  platform::SetScriptedKey(kArrowLeft, false);
  platform::SetScriptedKey(kArrowRight, false);
  platform::SetScriptedKey(kSpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

// Points the mouse at a place of the map and holds the fire button.
inline void FireAt(double x, double y) {
  platform::SetScriptedMouse(static_cast<int>(x + CameraX), static_cast<int>(y + CameraY),
                             platform::kMouseLeft);
}

// Fires the gun at the nearest enemy of the two main bands that is in view,
// else straight ahead. With `onlyLevelOrAbove` the gun leaves alone what is
// below the mech's middle and, with nothing to aim at, lets go of the button.
inline void AimAndFireAtTheNearest(bool onlyLevelOrAbove = false) {
  const Enemy* target = nullptr;
  double best = 1e9;
  for (int slot = 188; slot < 388; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2) continue;
    if (onlyLevelOrAbove && e.y > PlayerY) continue;
    const double sx = e.x + CameraX, sy = e.y + CameraY;
    if (sx < 0 || sx > 640 || sy < 0 || sy > 400) continue;
    const double d = std::abs(e.x - PlayerX) + std::abs(e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target == nullptr && onlyLevelOrAbove) {
    platform::SetScriptedMouse(400, 240, 0);
    return;
  }
  FireAt(target != nullptr ? target->x : PlayerX + 200, target != nullptr ? target->y : PlayerY);
}

// A marksman's handgun: every call the nearest live enemy or missile in the
// view takes a handgun bullet's 32 damage through its hit points, as a shot
// of the player would deal it; the nearest missile in the view first (they blow
// up in the mech's face), else the nearest enemy that can be hurt.
inline void ShootNearestWithTheHandgun() {
  constexpr int kShotDamage = 32;
  auto onScreen = [](double x, double y) { return !IsOffScreen(x, y, 0, 1); };
  EnemyMissile* missile = nullptr;
  double best = 1e9;
  for (EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state != MISSILE_FLYING || !onScreen(m.x, m.y)) continue;
    const double d = std::hypot(m.x - PlayerX, m.y - PlayerY);
    if (d < best) {
      best = d;
      missile = &m;
    }
  }
  if (missile != nullptr) {
    DamageEnemyMissile(*missile, kShotDamage);
    return;
  }
  Enemy* target = nullptr;
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2 || !onScreen(e.x, e.y)) continue;
    const double d = std::hypot(e.x - PlayerX, e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target != nullptr) DamageEnemy(*target, kShotDamage);
}

// ---------------------------------------------------------------- stage 4
// The mech walks down to the lift shaft and onto the gear lift, rides it up
// under the flying boss, shoots the boss down once it has been weakened to
// its last hit point, rides the broken lift down in its plunge, climbs out
// onto the upper landing and walks to the goal.

struct StageFourProgress {
  bool boarded = false;       // the lift started with the mech on it
  bool reachedTop = false;    // the lift stood at its top stop
  bool bossShotDown = false;  // the boss died of the mech's shots, over the lift
  bool liftAtRest = false;    // the broken lift came to rest
};

inline void SteerThroughStageFour(StageClearSteer& steer, StageFourProgress& seen) {
  constexpr int32_t kLiftType = 24;
  constexpr int32_t kBossType = 25;
  // The lift's phases as the lift publishes them.
  constexpr int16_t kLiftAtTop = 2;
  constexpr int16_t kLiftAtRest = 5;
  const Enemy* lift = FindLiveEnemy(kLiftType);
  Enemy* boss = FindLiveEnemy(kBossType);
  const int16_t phase = StageEventFlags[1];
  if (lift != nullptr && phase >= 1) seen.boarded = true;
  if (phase == kLiftAtTop) seen.reachedTop = true;
  if (phase == kLiftAtRest) seen.liftAtRest = true;
  if (boss != nullptr && boss->state >= ENEMY_DESTROYED && boss->hp <= 0) seen.bossShotDown = true;

  // Up to the lift walking and hopping; once over its deck, no more hops:
  // walk to near its middle and stand. The gun keeps the nearest enemy in
  // view busy all the while.
  if (!seen.boarded) {
    AimAndFireAtTheNearest();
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

// ---------------------------------------------------------------- stage 5
// On NORMAL (its easier map) the mech walks right and hops; it waits for a
// crusher that is about to drop ahead of it, walks onto the lift waiting at
// the bottom of its shaft (or waits for it to come back down) and stands
// still on it while it climbs, and holds at the start of the last fight
// until both generators have released all they hold and their troops are
// beaten. Its gun is a marksman's handgun: every tenth frame the nearest
// live enemy or missile in the view takes a handgun bullet's 32 damage
// through its hit points, as a shot of the player would deal it.

inline constexpr int32_t kStageFiveLift = 24;
inline constexpr int32_t kStageFiveCrusher = 27;
inline constexpr int32_t kStageFiveGeneratorA = 28;
inline constexpr int32_t kStageFiveGeneratorB = 29;

struct StageFiveProgress {
  bool fightStarted = false;  // the mech stood among the generators
};

inline void SteerThroughStageFive(StageClearSteer& steer, StageFiveProgress& seen) {
  constexpr int kShotInterval = 10;
  if (steer.stageFrame % kShotInterval == 0) ShootNearestWithTheHandgun();
  bool hold = false;
  bool walkFlat = false;
  int generators = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE) continue;
    const double ahead = e.x - PlayerX;
    // A crusher counting down or falling in front: let it come down.
    if (e.type == kStageFiveCrusher && ahead > 80 && ahead < 400 &&
        (e.work0 == 1 || (e.work0 == 0 && e.work2 > 0))) {
      hold = true;
    }
    if (e.type == kStageFiveLift) {
      // The lift starts up as soon as the mech is over its middle, aboard
      // or not: come down ahead of it and step on while it waits at the
      // bottom, stand still while it climbs, and keep out of its shaft while
      // it moves without the mech.
      const bool aboard = RiddenEnemy >= 0 && &EnemyPool[RiddenEnemy] == &e;
      if (aboard && e.work0 == 1) hold = true;
      if (!aboard && ahead > 0 && ahead < 240 && PlayerY > e.y - 8) {
        if (e.work0 == 0) walkFlat = true;
        else hold = true;
      }
    }
    if (e.type == kStageFiveGeneratorA || e.type == kStageFiveGeneratorB) ++generators;
  }
  // The last fight: hold once inside it until everything it holds is out
  // and beaten.
  if (generators > 0) seen.fightStarted = true;
  if (seen.fightStarted && (generators > 0 || MustKillCount > 0)) hold = true;
  if (hold) {
    platform::SetScriptedKey(kArrowRight, false);
    platform::SetScriptedKey(kSpace, false);
    steer.jumpDown = false;
    return;
  }
  if (walkFlat) {
    platform::SetScriptedKey(kArrowRight, true);
    platform::SetScriptedKey(kSpace, false);
    steer.jumpDown = false;
    return;
  }
  WalkRightAndHop(steer);
}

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
      platform::SetScriptedKey(kSpace, false);
      platform::SetScriptedKey(kArrowRight, true);
      return;
    }
    WalkRightAndHop(steer);
    return;
  }
  // The fight: stand still and shoot at the core, which is in the view and
  // above the gun (a shot downward would hit the walkway's spans).
  platform::SetScriptedKey(kArrowRight, false);
  platform::SetScriptedKey(kSpace, false);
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
    if (!background && e.type == kFootholdType && e.work0 == 1) ++falling;
    if (background && e.type == kCliffType) {
      seen.cliffsSeen = true;
      if (e.work0 >= e.work1 && e.work1 > 0) seen.cliffSliding = true;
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
  platform::SetScriptedKey(kArrowLeft, false);
  // Walk (no hop) onto the foothold that starts the scene.
  if (!seen.sceneStarted && PlayerX > kSceneFootholdLeft - 160 &&
      PlayerX < kSceneFootholdLeft + 48) {
    steer.jumpDown = false;
    platform::SetScriptedKey(kSpace, false);
    platform::SetScriptedKey(kArrowRight, true);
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

// ---------------------------------------------------------------- stage 9
// The mech walks onto the gear lift waiting in the deep shaft, which starts
// down; the spider drops in over the deck and, weakened to its last hit
// point, is shot through the head; its wreck breaks the lift, which plunges
// with the mech to the shaft's floor; the mech walks out to the goal.

struct StageNineProgress {
  bool boarded = false;      // the lift started with the mech on it
  bool spiderIn = false;     // the spider dropped in over the deck
  bool headShot = false;     // the head died of the mech's shots
  bool wreckOnDeck = false;  // the wreck landed on the deck
  bool liftCrashed = false;  // the broken lift hit the shaft's floor
  double crashY = 0;         // where the lift came to rest
};

inline void SteerThroughStageNine(StageClearSteer& steer, StageNineProgress& seen) {
  constexpr int32_t kLiftType = 24;
  constexpr int32_t kSpiderType = 25;
  constexpr int kHeadSlot = 4;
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

// ---------------------------------------------------------------- stage 10
// The mech walks and hops to the pit, waits at its edge for a platform to
// carry it across, steps off onto the far bank, walks on to the hoist shaft,
// rides the gear lift up to the floor at its top and walks to the goal,
// firing its gun at the nearest enemy in view all the way.

// The course of the generated stage 10: the pit from x 3840 (its platforms
// appear with their left edge on the bank's last column) to the bank at
// x 4352; the lift shaft from x 6304 to 6400, the lift's deck stopping level
// with the floor beyond at y 240.
inline constexpr double kStageTenPitLeft = 3840;
inline constexpr double kStageTenPitRight = 4352;
inline constexpr double kStageTenShaftLeft = 6304;
inline constexpr double kStageTenShaftRight = 6400;
inline constexpr double kStageTenLiftTop = 240;

struct StageTenProgress {
  bool rodePlatform = false;
  bool rodeLift = false;
};

inline bool IsFilledTile(double x, double y) {
  if (x < 0 || y < 0) return false;
  return GetTile(static_cast<int16_t>(x / 32), static_cast<int16_t>(y / 32)) != 0;
}

// Something to stand on anywhere below the mech's feet at x.
inline bool HasFloorBelow(double x) {
  for (double y = PlayerY + PlayerBoxDown; y < MapHeight * 32; y += 32) {
    if (IsFilledTile(x, y)) return true;
  }
  return false;
}

// Walk right; jump at the edge of a gap or at a wall, and burn the jet while
// rising, over a gap or against a wall (let go, the mech drops onto the
// ground below).
inline void WalkRightJumpingGaps(StageClearSteer& steer) {
  platform::SetScriptedKey(kArrowRight, true);
  platform::SetScriptedKey(kArrowLeft, false);
  bool obstacle = false;
  for (double d = 8; d <= 40; d += 8) {
    if (!HasFloorBelow(PlayerX + d)) obstacle = true;
  }
  for (double dy : {-16.0, 0.0, 16.0}) {
    if (IsFilledTile(PlayerX + 20, PlayerY + dy)) obstacle = true;
  }
  if (PlayerAirState == 0) {
    steer.jumpDown = obstacle ? !steer.jumpDown : false;
  } else {
    steer.jumpDown = PlayerVY < 0 || obstacle || !HasFloorBelow(PlayerX);
  }
  platform::SetScriptedKey(kSpace, steer.jumpDown);
}

inline void SteerThroughStageTen(StageClearSteer& steer, StageTenProgress& seen) {
  auto hold = [](bool right) {
    platform::SetScriptedKey(kArrowRight, right);
    platform::SetScriptedKey(kArrowLeft, false);
    platform::SetScriptedKey(kSpace, false);
  };
  AimAndFireAtTheNearest();
  const double x = PlayerX;
  const Enemy* ridden =
      RiddenEnemy >= 0 && RiddenEnemy < kEnemyPoolSize ? &EnemyPool[RiddenEnemy] : nullptr;
  // The pit: wait on the bank's last column for a platform to appear under
  // the mech, ride it, and step off once it touches the far bank.
  if (x >= kStageTenPitLeft - 200 && x < kStageTenPitRight) {
    steer.jumpDown = false;
    if (ridden != nullptr && ridden->type == 24) {
      seen.rodePlatform = true;
      hold(ridden->x + 48 >= kStageTenPitRight + 4);
    } else {
      hold(x < kStageTenPitLeft - 18);
    }
    return;
  }
  // The shaft: walk onto the lift against the far wall, stand while it
  // climbs, then walk on.
  const Enemy* lift = nullptr;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_ACTIVE && e.type == 25) {
      lift = &e;
      break;
    }
  }
  if (lift != nullptr && x >= kStageTenShaftLeft - 200 && x < kStageTenShaftRight + 16 &&
      lift->y > kStageTenLiftTop) {
    steer.jumpDown = false;
    if (ridden == lift && lift->vy != 0) seen.rodeLift = true;
    hold(x < kStageTenShaftRight - 8);
    return;
  }
  WalkRightJumpingGaps(steer);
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
    platform::SetScriptedKey(kArrowLeft, false);
    WalkRightAndHop(steer);
    return;
  }
  // The fight: stand and fire at the body's lower circles.
  platform::SetScriptedKey(kArrowLeft, false);
  platform::SetScriptedKey(kArrowRight, false);
  platform::SetScriptedKey(kSpace, false);
  if (boss != nullptr && boss->state == ENEMY_ACTIVE) {
    boss->hp = std::min(boss->hp, 1);
    FireAt(boss->x, boss->y + boss->visualOffsetY + 40);
  } else {
    platform::SetScriptedMouse(400, 240, 0);
  }
}

// ---------------------------------------------------------------- AREA 1

// A damaged mech homes in on a repair kit lying on the floor a little ahead
// (or just behind) when the floor runs unbroken from under the mech to the
// kit and no enemy stands between them: it lets go of the jet, drops and
// walks onto it. Called after a stage's steering, whose keys it keeps while
// no kit is in reach.
inline void WalkOverRepairKitsAhead(StageClearSteer& steer) {
  constexpr double kReachAhead = 320, kReachBehind = 64, kReachAbove = 48, kClose = 8;
  if (PlayerHp >= 200 || PlayerHp <= 0) return;
  for (const ItemPickup& item : ItemPickupPool) {
    if (item.state == 0 || item.type < kSmallRepairItem) continue;
    const double ahead = item.x - PlayerX;
    const double below = item.y - PlayerY;
    if (ahead < -kReachBehind || ahead > kReachAhead || below < -kReachAbove) continue;
    // The kit lies a cell above its floor.
    const double floorY = item.y + 40;
    bool unbroken = true;
    for (double x = std::min(PlayerX, item.x); x <= std::max(PlayerX, item.x); x += 16) {
      if (!IsFilledTile(x, floorY)) unbroken = false;
    }
    if (!unbroken) continue;
    // Nothing standing in the way that the mech would have to hop over.
    bool clear = true;
    for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kBandEndSlot[BAND_NORMAL_B]; ++slot) {
      const Enemy& e = EnemyPool[slot];
      if (e.state != ENEMY_ACTIVE || e.hp <= 0) continue;
      if (e.x > std::min(PlayerX, item.x) - 32 && e.x < std::max(PlayerX, item.x) + 32 &&
          std::fabs(e.y - item.y) < 96) {
        clear = false;
      }
    }
    if (!clear) continue;
    steer.jumpDown = false;
    platform::SetScriptedKey(kSpace, false);
    platform::SetScriptedKey(kArrowRight, ahead > kClose);
    platform::SetScriptedKey(kArrowLeft, ahead < -kClose);
    return;
  }
}

// Every stage's progress for one run through the AREA.
struct AreaOneSteering {
  StageFourProgress four;
  StageFiveProgress five;
  StageSevenProgress seven;
  StageEightProgress eight;
  StageNineProgress nine;
  StageTenProgress ten;
  StageElevenProgress eleven;

  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaOneSteering{};
    switch (stage) {
      case 4: SteerThroughStageFour(steer, four); break;
      case 5: SteerThroughStageFive(steer, five); break;
      case 7:
        WatchStageSevenWalker(seven);
        SteerThroughStageSeven(steer, seven);
        break;
      case 8: SteerThroughStageEight(steer, eight); break;
      case 9: SteerThroughStageNine(steer, nine); break;
      case 10: SteerThroughStageTen(steer, ten); break;
      case 11:
        WatchStageEleven(eleven);
        SteerThroughStageEleven(steer, eleven);
        break;
      default:  // 1, 2, 3, 6 and 12
        WalkRightAndHop(steer);
        break;
    }
    WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area1_steering
