// The steering of the AREA-1 stages the mech climbs or descends on a lift:
// stage 4 (the gear lift under the flying boss), stage 5 (past the crushers
// and up the shaft), stage 9 (down the gear lift to the spider) and stage 10
// (across the pit on a platform and up the gear lift).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/walk_steering.h"
#include "stages/stage05_crushers_and_cannons.h"
#include "stages/stage09_spider_boss.h"
#include "support/key_codes.h"

namespace area1_steering {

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
        (CrusherStep(e) == CRUSHER_FALLING ||
         (CrusherStep(e) == CRUSHER_WAITING && CrusherCount(e) > 0))) {
      hold = true;
    }
    if (e.type == kStageFiveLift) {
      // The lift starts up as soon as the mech is over its middle, aboard
      // or not: come down ahead of it and step on while it waits at the
      // bottom, stand still while it climbs, and keep out of its shaft while
      // it moves without the mech.
      const bool aboard = RiddenEnemy >= 0 && &EnemyPool[RiddenEnemy] == &e;
      if (aboard && ShaftLiftStep(e) == SHAFT_LIFT_RISING) hold = true;
      if (!aboard && ahead > 0 && ahead < 240 && PlayerY > e.y - 8) {
        if (ShaftLiftStep(e) == SHAFT_LIFT_AT_BOTTOM) walkFlat = true;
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
    platform::SetScriptedKey(kKeyArrowRight, false);
    platform::SetScriptedKey(kKeySpace, false);
    steer.jumpDown = false;
    return;
  }
  if (walkFlat) {
    platform::SetScriptedKey(kKeyArrowRight, true);
    platform::SetScriptedKey(kKeySpace, false);
    steer.jumpDown = false;
    return;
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

inline void SteerThroughStageTen(StageClearSteer& steer, StageTenProgress& seen) {
  auto hold = [](bool right) {
    platform::SetScriptedKey(kKeyArrowRight, right);
    platform::SetScriptedKey(kKeyArrowLeft, false);
    platform::SetScriptedKey(kKeySpace, false);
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

}  // namespace area1_steering
