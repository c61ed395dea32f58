// The steering that plays each stage of AREA 2 (stages 13 to 24) to its own
// clear, shared by the single-stage runs and the run through the whole AREA.
//
// Stages 13, 14 and 16 need nothing beyond the runs' default walk and hop.
// The others get their own routine, which keeps what it has seen of the
// stage in a progress record of its own; the boss fights meet the boss worn
// down (its hit points cut when it first stands), as a test ends a fight.
// After any of them, a damaged mech walks over a repair kit lying ahead.
//
//   area2_steering::AreaTwoSteering steering;   // one per run
//   steering.Steer(StageNumber, steer);         // every frame of a stage
//
// AreaTwoSteering starts each stage's progress afresh on the stage's first
// frame (steer.stageFrame == 0), so nothing one stage saw leaks into the
// next.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "enemies/part_tree.h"
#include "enemies/standard/gates_and_placers.h"
#include "game/walk_steering.h"
#include "stages/stage01_lift_and_truck.h"
#include "stages/stage18_falling_platforms_and_saw.h"
#include "stages/stage21_leaping_boss.h"
#include "tools/stage_courses.h"
#include "world/player.h"
#include "world/shots.h"
#include "stages/stage22_tentacle_boss.h"
#include "stages/stage24_fortress_escape.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

namespace area2_steering {

using stage_clear_run::FindLiveEnemy;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkRightAndHop;

// Bands 1-3 of the enemy pool: the bodies the mech meets.
inline constexpr int kFirstBodySlot = kBandFirstSlot[BAND_NORMAL_A];
inline constexpr int kBand2FirstSlot = kBandFirstSlot[BAND_NORMAL_B];
inline constexpr int kBand3FirstSlot = kBandFirstSlot[BAND_FOREGROUND];

inline const Enemy* FindLive(int32_t type, int first = kFirstBodySlot, int end = kEnemyPoolSize) {
  for (int i = first; i < end; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state != ENEMY_FREE && e.type == type) return &e;
  }
  return nullptr;
}

inline int CountLive(int32_t type) {
  int n = 0;
  for (const Enemy& e : EnemyPool.records) n += e.state != ENEMY_FREE && e.type == type;
  return n;
}

// The gate that holds the way on until a boss is down (stages 15 and 17).
inline constexpr int32_t kGate = 12;
// A boss of stages 15 and 17 when it first shows: a few handgun shots' worth.
inline constexpr int32_t kWornDownBossHp = 640;
inline constexpr int kShotDamage = 32;
inline constexpr int kShotInterval = 10;

// Every kShotInterval-th frame the nearest live enemy in view takes a
// handgun bullet's 32 damage through its hit points.
inline void ShootNearest() {
  Enemy* target = nullptr;
  double best = 1e9;
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2 || IsOffScreen(e.x, e.y, 0, 1)) {
      continue;
    }
    const double d = std::hypot(e.x - PlayerX, e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target != nullptr) DamageEnemy(*target, kShotDamage);
}

// ---- stages 15 and 21: a boss before a gate ---------------------------------------------

// On NORMAL: the mech walks right and hops to the last fight, then holds its
// ground while the boss comes at it, its marksman's handgun shooting the
// nearest enemy in view every tenth frame. The boss is met worn down, so the
// fight is short; its wreck falls and burns out, the gate behind it opens
// and the mech walks on to the goal.
inline constexpr int32_t kWireArmBoss = 24;
// The leaping boss of stage 21 comes at the mech faster and punches: it is
// met more worn down still.
inline constexpr int32_t kStageTwentyOneWornDownHp = 160;
// The mech stops this far from a boss in the view.
inline constexpr double kHoldDistance = 560;

struct BossBeforeGateProgress {
  bool bossActive = false;
  bool wreckFell = false;
  bool bossFreed = false;
  bool mustKillHeldWhileBurning = true;
  bool gateOpened = false;
  bool gateOpenedAfterBoss = false;
};
using StageFifteenProgress = BossBeforeGateProgress;
using StageTwentyOneProgress = BossBeforeGateProgress;

inline const Enemy* WatchBossBeforeGate(BossBeforeGateProgress& seen, int32_t bossType,
                                        int32_t wornDownHp) {
  const Enemy* boss = nullptr;
  bool bossThere = false;
  for (Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == bossType && e.slot >= kBandFirstSlot[BAND_NORMAL_A] &&
        e.slot < kBand3FirstSlot) {
      bossThere = true;
      boss = &e;
      if (e.state == ENEMY_ACTIVE && !seen.bossActive) {
        seen.bossActive = true;
        e.hp = wornDownHp;
      }
      if (e.state == ENEMY_WRECK_FALLING) {
        seen.wreckFell = true;
        if (MustKillCount < 1) seen.mustKillHeldWhileBurning = false;
      }
    }
    if (e.type == kGate && GatePhase(e) >= 1 && !seen.gateOpened) {
      seen.gateOpened = true;
      seen.gateOpenedAfterBoss = seen.wreckFell && !bossThere;
    }
  }
  if (seen.wreckFell && !bossThere) seen.bossFreed = true;
  return boss;
}

inline void HoldAndShootBossBeforeGate(StageClearSteer& steer, BossBeforeGateProgress& seen,
                                       int32_t bossType, int32_t wornDownHp) {
  const Enemy* boss = WatchBossBeforeGate(seen, bossType, wornDownHp);
  if (steer.stageFrame % kShotInterval == 0) ShootNearest();
  if (boss != nullptr && std::fabs(boss->x - PlayerX) < kHoldDistance) {
    platform::SetScriptedKey(kKeyArrowRight, false);
    platform::SetScriptedKey(kKeySpace, false);
    steer.jumpDown = false;
    return;
  }
  WalkRightAndHop(steer);
}

inline void SteerThroughStageFifteen(StageClearSteer& steer, StageFifteenProgress& seen) {
  HoldAndShootBossBeforeGate(steer, seen, kWireArmBoss, kWornDownBossHp);
}

// Stage 21: the leaping boss waits on the flat ground at the end before its
// gate; a damaged mech walks over the repair kit lying before the fight.
inline void SteerThroughStageTwentyOne(StageClearSteer& steer, StageTwentyOneProgress& seen) {
  HoldAndShootBossBeforeGate(steer, seen, kStage21BossType, kStageTwentyOneWornDownHp);
}

// ---- stage 17 ------------------------------------------------------------------------

// The mech walks right and hops down to the bridge and holds its ground on
// the near bank while the four-legged walker keeps its distance beyond the
// far end, the marksman's handgun shooting the nearest enemy in view. The
// walker is met worn down; it falls and lies as a wreck, the gate opens, and
// the mech stands on the bridge until it gives way, drops into the pit and
// hops out and on to the goal.
inline constexpr int32_t kFourLeggedWalker = 24;
inline constexpr int32_t kStage17Bridge = 25;
// How far short of the bridge's near end the mech holds during the fight.
inline constexpr double kBridgeHold = 48;
// And how far short of its stop it stops hopping.
inline constexpr double kApproachWalk = 240;

struct StageSeventeenProgress {
  bool bossActive = false;
  bool wreckFell = false;
  bool wreckLay = false;
  bool mustKillHeldWhileFalling = true;
  bool bossStayedOffTheBridge = true;
  bool gateOpenedAfterWreck = false;
  bool bridgeDropped = false;
};

inline void WatchStageSeventeen(StageSeventeenProgress& seen) {
  const Enemy* boss = FindLive(kFourLeggedWalker, kFirstBodySlot, kBand3FirstSlot);
  if (boss != nullptr) {
    Enemy& e = EnemyPool[boss->slot];
    if (e.state == ENEMY_ACTIVE && !seen.bossActive) {
      seen.bossActive = true;
      e.hp = kWornDownBossHp;
    }
    if (e.state == ENEMY_ACTIVE && FindLive(kStage17Bridge, kBand3FirstSlot) != nullptr &&
        e.x > StageScratch[0] - 8 && e.x < StageScratch[1] + 8) {
      seen.bossStayedOffTheBridge = false;
    }
    if (e.state == ENEMY_WRECK_FALLING) {
      seen.wreckFell = true;
      if (MustKillCount < 1) seen.mustKillHeldWhileFalling = false;
    }
    if (e.state == ENEMY_WRECK) seen.wreckLay = true;
  }
  if (StageEventFlags[0] == 1) seen.bridgeDropped = true;
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && e.type == kGate && GatePhase(e) >= 1 &&
        !seen.gateOpenedAfterWreck) {
      seen.gateOpenedAfterWreck = seen.wreckLay;
    }
  }
}

inline void SteerThroughStageSeventeen(StageClearSteer& steer, StageSeventeenProgress& seen) {
  WatchStageSeventeen(seen);
  if (steer.stageFrame % kShotInterval == 0) ShootNearest();
  const bool bridgeThere = FindLive(kStage17Bridge, kBand3FirstSlot) != nullptr;
  // Near the bridge the mech walks without hopping: to the near bank until
  // the walker's wreck lies, then onto the middle of the bridge until it
  // gives way; from the pit it hops out and on.
  double stopAt = -1;
  if (bridgeThere && !seen.wreckLay) stopAt = StageScratch[0] - kBridgeHold;
  if (bridgeThere && seen.wreckLay && !seen.bridgeDropped) {
    stopAt = (StageScratch[0] + StageScratch[1]) / 2;
  }
  if (stopAt >= 0 && PlayerX >= stopAt - kApproachWalk && PlayerX <= StageScratch[1]) {
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < stopAt);
    platform::SetScriptedKey(kKeySpace, false);
    steer.jumpDown = false;
    return;
  }
  WalkRightAndHop(steer);
}

// ---- stage 18 ------------------------------------------------------------------------

// The mech walks and hops to each gap, steps onto a hanging platform without
// hopping and jumps on as it gives way; on the last stretch it walks on
// without hopping, is made to jump at the escape, lands on the lifts and
// stands still while they carry it through the goal and out of the view.
// The saw drops behind them and rolls after them, and the clear runs to its
// end only once lifts and saw have gone.
inline constexpr int32_t kHangingPlatform = 24, kStage18Lift = 25, kGiantSaw = 26;
// From here on the mech walks to the escape without hopping.
inline constexpr double kEscapeWalkX = kStage18EscapeStartX - 320;

struct StageEighteenProgress {
  bool gaveWayUnderMech = false;
  bool jumped = false;
  bool rodeLift = false;
  double liftTopSpeed = 0;
  bool sawSeen = false;
  bool sawLanded = false;
  double sawTopSpeed = 0;
  bool countHeld = true;  // at 157 at most while a lift or the saw was there
  bool goneBeforeEnd = false;
  bool jetOverGap = false;  // the steering's: a jump over a gap under way
};

inline const Enemy* Ridden() { return RiddenEnemy >= 0 ? &EnemyPool[RiddenEnemy] : nullptr; }

// Looks at every frame of the stage, the frames of its clear included.
inline void WatchStageEighteen(StageEighteenProgress& seen) {
  int held = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kStage18Lift && e.slot >= kBand3FirstSlot) {
      ++held;
      seen.liftTopSpeed = std::max(seen.liftTopSpeed, e.vx);
    }
    if (e.type == kGiantSaw && e.slot >= kBand3FirstSlot) {
      ++held;
      seen.sawSeen = true;
      if (SawRolling(e) == 1) seen.sawLanded = true;
      seen.sawTopSpeed = std::max(seen.sawTopSpeed, e.vx);
    }
  }
  if (held > 0 && StageClearCounter > 157) seen.countHeld = false;
  if (seen.sawSeen && held == 0 && StageClearCounter <= 160) seen.goneBeforeEnd = true;
  const Enemy* ridden = Ridden();
  if (ridden != nullptr && ridden->type == kHangingPlatform && HangingPlatformFalling(*ridden) == 1) {
    seen.gaveWayUnderMech = true;
  }
  if (StageEventFlags[0] >= 1) seen.jumped = true;
  if (ridden != nullptr && ridden->type == kStage18Lift) seen.rodeLift = true;
}

// A hanging platform still hanging ahead of the mech, nearer than a jet
// flight's reach: the mech goes on without hopping or burning the jet.
inline constexpr double kPlatformApproach = 480;
inline bool HangingPlatformAhead() {
  for (int i = kFirstBodySlot; i < kBand2FirstSlot; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state == ENEMY_ACTIVE && e.type == kHangingPlatform && HangingPlatformFalling(e) == 0 &&
        e.x - PlayerX > 0 && e.x - PlayerX < kPlatformApproach) {
      return true;
    }
  }
  return false;
}

// Something to stand on just ahead of the mech's feet: the ground, or a
// platform still hanging level with them.
inline bool FootingAhead(double dx) {
  const double x = PlayerX + dx;
  const double feet = PlayerY + 32;
  const int16_t col = static_cast<int16_t>(x / 32);
  const int16_t row = static_cast<int16_t>((feet + 8) / 32);
  if (GetTile(col, row) != 0) return true;
  for (int i = kFirstBodySlot; i < kBand2FirstSlot; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state == ENEMY_ACTIVE && e.type == kHangingPlatform && std::fabs(e.x - x) < 48 &&
        std::fabs(e.y - 16 - feet) < 8) {
      return true;
    }
  }
  return false;
}

// A block in the mech's way, above the floor it stands on.
inline bool WallAhead(double dx) {
  const int16_t col = static_cast<int16_t>((PlayerX + dx) / 32);
  return GetTile(col, static_cast<int16_t>((PlayerY + 16) / 32)) != 0;
}

// Nothing under the mech down to the map's foot: no ground and no platform
// still hanging.
inline bool OverGap() {
  const int16_t col = static_cast<int16_t>(PlayerX / 32);
  for (int16_t row = static_cast<int16_t>((PlayerY + 32) / 32); row < MapHeight; ++row) {
    if (GetTile(col, row) != 0) return false;
  }
  for (int i = kFirstBodySlot; i < kBand2FirstSlot; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state == ENEMY_ACTIVE && e.type == kHangingPlatform && HangingPlatformFalling(e) == 0 &&
        std::fabs(e.x - PlayerX) < 48) {
      return false;
    }
  }
  return true;
}

inline void SteerThroughStageEighteen(StageClearSteer& steer, StageEighteenProgress& seen) {
  const Enemy* ridden = Ridden();
  const bool onLift = ridden != nullptr && ridden->type == kStage18Lift;
  const bool onFallingPlatform = ridden != nullptr && ridden->type == kHangingPlatform &&
                                 HangingPlatformFalling(*ridden) == 1;
  if (onLift) {
    // Stand still and be carried.
    platform::SetScriptedKey(kKeyArrowRight, false);
    platform::SetScriptedKey(kKeySpace, false);
    steer.jumpDown = false;
    return;
  }
  if (onFallingPlatform) {
    WalkRightAndHop(steer);
    return;
  }
  // A walker may have ridden a platform down before the mech came: at the
  // brink, or at a block in its way, the mech jumps and the jet carries it
  // over.
  if (PlayerAirState == 0) seen.jetOverGap = !FootingAhead(24) || WallAhead(24);
  if (seen.jetOverGap || (PlayerAirState != 0 && OverGap())) {
    WalkRightAndHop(steer);
    return;
  }
  if (PlayerX > kEscapeWalkX || HangingPlatformAhead()) {
    // No new hop; a jump under way is held to its top, the jet left cold.
    platform::SetScriptedKey(kKeyArrowRight, true);
    steer.jumpDown = steer.jumpDown && PlayerAirState != 0 && PlayerVY < 0;
    platform::SetScriptedKey(kKeySpace, steer.jumpDown);
    return;
  }
  WalkRightAndHop(steer);
}

// ---- stage 19 ------------------------------------------------------------------------

// The mech walks and hops along the train to the gate at its end and waits
// there; the wheel comes after it from the left, crushing the cars on its
// way, drops off and bursts into the gun walker and eight heavy pieces. The
// walker is met worn down and shot down by the marksman's handgun.
inline constexpr int32_t kTrainCar = 24;
inline constexpr int32_t kTrainWheel = 25;
inline constexpr int32_t kGunWalker = 26;
inline constexpr int32_t kHeavyPiece = 27;
// Where the mech waits: on the last car, short of the gate, well beyond
// the reach of the wheel's spokes at its drop.
inline constexpr double kTrainWaitX = 7900;
// The walker's hit points when it first stands: a few handgun shots' worth.
inline constexpr int32_t kWornDownGunWalkerHp = 320;
inline constexpr int kGunWalkerShotInterval = 6;

struct StageNineteenProgress {
  int carsAtStart = 0;
  int fewestCars = 1000;
  bool wheelSeen = false;
  int burstFrame = -1;
  int bosses = 0;
  int heavyPieces = 0;
  double wheelLastX = 0;
  bool bossActive = false;
  bool wreckFell = false;
  bool armedWhilePiecesLived = false;  // the blast armed the clear before the pieces were gone
};

inline void WatchStageNineteen(int stageFrame, StageNineteenProgress& seen) {
  const int cars = CountLive(kTrainCar);
  if (stageFrame == 10) seen.carsAtStart = cars;
  if (stageFrame > 10) seen.fewestCars = std::min(seen.fewestCars, cars);
  if (const Enemy* wheel = FindLiveEnemy(kTrainWheel)) {
    seen.wheelSeen = true;
    seen.wheelLastX = wheel->x;
  } else if (seen.wheelSeen && seen.burstFrame < 0) {
    seen.burstFrame = stageFrame;
    seen.bosses = CountLive(kGunWalker);
    seen.heavyPieces = CountLive(kHeavyPiece);
  }
  for (Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE || e.type != kGunWalker) continue;
    if (e.state == ENEMY_ACTIVE && !seen.bossActive) {
      seen.bossActive = true;
      e.hp = kWornDownGunWalkerHp;
    }
    if (e.state == ENEMY_WRECK_FALLING) seen.wreckFell = true;
  }
  if (ScrollUnlockArmed != 0 && CountLive(kHeavyPiece) > 0) seen.armedWhilePiecesLived = true;
}

inline void SteerThroughStageNineteen(StageClearSteer& steer, StageNineteenProgress& seen) {
  WatchStageNineteen(steer.stageFrame, seen);
  if (PlayerX < kTrainWaitX) {
    WalkRightAndHop(steer);
  } else {
    stage_clear_run::StandAndFireAt(false, 0, 0);
    if (seen.bossActive && steer.stageFrame % kGunWalkerShotInterval == 0) {
      area1_steering::ShootNearestWithTheHandgun();
    }
  }
}

// ---- stage 20 ------------------------------------------------------------------------

// On NORMAL (its easier map): the mech walks and hops to the pit, waits on
// the near bank's last column for a platform to slide under it, rides it
// across and steps off onto the far bank as the deck meets it. Its gun takes
// the nearest enemy in view, the first sensor among them: the sensor's end
// raises the alarm, and the sensors left draw back into their mounts. It
// walks on past the car parked on its wheels to the goal.
inline constexpr double kStage20PitLeft = 96 * 32;
inline constexpr double kStage20PitRight = 156 * 32;
inline constexpr int32_t kSlidingPlatform = 24, kAlarmSensor = 26, kParkedCar = 27;

struct StageTwentyProgress {
  bool rodePlatform = false;
  bool crossed = false;  // stepped off a platform onto the far bank
  int sensorsBefore = 0;
  int16_t alarmBefore = 0;
  bool sensorEndRaisedAlarm = false;  // a sensor went in the frame the alarm rose
  bool sensorsDrawnBack = false;      // another stood in its mount, out of reach
  bool carOnWheels = false;
};

inline void WatchStageTwenty(StageTwentyProgress& seen) {
  int sensors = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kAlarmSensor) {
      ++sensors;
      if (AlarmFlag > 0 && e.contactMode == 0 && e.x == e.point1X && e.y == e.point1Y) {
        seen.sensorsDrawnBack = true;
      }
    }
    if (e.type == kParkedCar && e.state == ENEMY_ACTIVE) {
      int wheels = 0;
      for (int slot = 0; slot < 8; ++slot) {
        const EnemyPart* wheel = GetOwnedPart(e, PartList::kBack, slot);
        wheels += wheel != nullptr && wheel->state == PART_ACTIVE ? 1 : 0;
      }
      if (wheels == 8) seen.carOnWheels = true;
    }
  }
  if (sensors < seen.sensorsBefore && seen.alarmBefore == 0 && AlarmFlag > 0) {
    seen.sensorEndRaisedAlarm = true;
  }
  seen.sensorsBefore = sensors;
  seen.alarmBefore = AlarmFlag;
}

inline void SteerThroughStageTwenty(StageClearSteer& steer, StageTwentyProgress& seen) {
  WatchStageTwenty(seen);
  auto hold = [](bool right) {
    platform::SetScriptedKey(kKeyArrowRight, right);
    platform::SetScriptedKey(kKeyArrowLeft, false);
    platform::SetScriptedKey(kKeySpace, false);
  };
  area1_steering::AimAndFireAtTheNearest();
  const Enemy* ridden =
      RiddenEnemy >= 0 && RiddenEnemy < kEnemyPoolSize ? &EnemyPool[RiddenEnemy] : nullptr;
  const bool onPlatform = ridden != nullptr && ridden->type == kSlidingPlatform;
  if (onPlatform) seen.rodePlatform = true;
  if (seen.rodePlatform && !onPlatform && PlayerAirState == 0 && PlayerX > kStage20PitRight) {
    seen.crossed = true;
  }
  if (PlayerX >= kStage20PitLeft - 200 && PlayerX < kStage20PitRight) {
    steer.jumpDown = false;
    hold(onPlatform ? ridden->x + 48 >= kStage20PitRight + 4 : PlayerX < kStage20PitLeft - 18);
    return;
  }
  area1_steering::WalkRightJumpingGaps(steer);
  area1_steering::WalkOverRepairKitsAhead(steer);
}

// ---- stage 22 ------------------------------------------------------------------------

// The mech walks and hops down to the boss's arena, the marksman's handgun
// shooting the nearest enemy in view, and stands on the arena's floor short
// of the first hole, where the boss sends its tentacles out of the first
// holes and not under the mech. Once the core has opened it is met worn
// down and shot with the mech's own gun. While the boss burns out the mech
// holds its ground; then the gate opens and the fire starts to rise: the
// mech walks on over the blocks, jumping any hole a tentacle opened, and
// climbs out of the arena ahead of the fire to the goal.
inline constexpr int32_t kTentacleBoss = 25;
inline constexpr int32_t kStage22Fire = 27;
// On the arena's floor (its top at y 608), left of the first hole (x 2384).
inline constexpr double kStage22HoldX = 2290;
inline constexpr double kStage22ArenaFloorY = 608;
inline constexpr double kStage22ArenaRightX = 96 * 32;
inline constexpr int32_t kWornDownCoreHp = 400;

struct StageTwentyTwoProgress {
  bool coreOpened = false;  // the core took shots, and was worn down then
  bool coreShotDown = false;
  bool burntOut = false;    // the boss stood as its burnt-out wreck
  bool fireRose = false;
  bool fireMovedEarly = false;  // the fire's edge moved while a must-kill enemy was left
  double fireTop = 1e9;         // the highest the fire's edge came
  double lastFireEdge = -1;
};

inline void WatchStageTwentyTwo(StageTwentyTwoProgress& seen) {
  const Enemy* found = FindLive(kTentacleBoss, kFirstBodySlot, kBand2FirstSlot);
  if (found != nullptr) {
    Enemy& boss = EnemyPool[found->slot];
    EnemyPart* core = GetOwnedPart(boss, PartList::kFront, kStage22CoreSlot);
    if (core != nullptr && core->state == PART_ACTIVE && core->shotTestMode == 2 &&
        !seen.coreOpened) {
      seen.coreOpened = true;
      core->hp = kWornDownCoreHp;
    }
    if (boss.forceDestroy == 1) seen.coreShotDown = true;
    if (boss.state == ENEMY_WRECK) seen.burntOut = true;
  }
  if (HazardSwitch == kStage22FireType && HazardWallEdgeY >= 0) {
    if (seen.lastFireEdge >= 0 && HazardWallEdgeY != seen.lastFireEdge) {
      seen.fireRose = true;
      if (MustKillCount != 0) seen.fireMovedEarly = true;
    }
    seen.lastFireEdge = HazardWallEdgeY;
    seen.fireTop = std::min(seen.fireTop, HazardWallEdgeY);
  }
}

inline void SteerThroughStageTwentyTwo(StageClearSteer& steer, StageTwentyTwoProgress& seen) {
  WatchStageTwentyTwo(seen);
  if (steer.stageFrame % kShotInterval == 0) ShootNearest();
  const Enemy* boss = FindLive(kTentacleBoss, kFirstBodySlot, kBand2FirstSlot);
  if (boss != nullptr && !seen.burntOut && PlayerX >= kStage22HoldX - kApproachWalk) {
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    platform::SetScriptedKey(kKeyArrowLeft, false);
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < kStage22HoldX);
    const EnemyPart* core = GetOwnedPart(*boss, PartList::kFront, kStage22CoreSlot);
    if (core != nullptr && core->shotTestMode == 2) {
      area1_steering::FireAt(core->x, GetPartVisualY(*core));
    } else {
      platform::SetScriptedMouse(400, 240, 0);
    }
    return;
  }
  platform::SetScriptedMouse(400, 240, 0);
  if (seen.burntOut) {
    area1_steering::WalkRightJumpingGaps(steer);
    // Over the arena, where tentacles broke blocks, the mech comes down on
    // the ground between two holes when it passes over it, and hops on.
    const double middle = std::floor(PlayerX / 32) * 32 + 16;
    if (PlayerAirState != 0 && PlayerVY > 0 && PlayerX < kStage22ArenaRightX &&
        std::fabs(PlayerX - middle) < 8 &&
        area1_steering::IsFilledTile(PlayerX, kStage22ArenaFloorY + 1)) {
      platform::SetScriptedKey(kKeyArrowRight, false);
    }
  } else {
    WalkRightAndHop(steer);
  }
}

// ---- stage 24 ------------------------------------------------------------------------

// The script holds the mech from the carrier's arrival to the clear: the
// lift walks it on board, the stage events make it jump, and the lift
// carries it up while the fortress falls. The steering keeps its hands off
// the keys and notes what the stage showed.
struct StageTwentyFourProgress {
  bool jumped = false;        // the stage events made the mech jump off at the cue
  bool boarded = false;       // the lift stopped the held mech on board at x 416
  double lowestFire = 1e9;    // the highest the fire's edge came (its lowest y)
  int largeDebris = 0;        // the most pieces of debris seen at once
  int smallDebris = 0;
  bool carriedUp = false;     // the mech rode the lift above y 128, held
  int16_t fullestWhite = 0;   // the white-out's highest value
};

// Looks at the stage every frame, the frames of its clear included.
inline void WatchStageTwentyFour(StageTwentyFourProgress& seen) {
  constexpr int32_t kLiftType = 26;
  constexpr int32_t kLargeDebrisType = 29;
  constexpr int32_t kSmallDebrisType = 30;
  if (StageEventFlags[0] == 1) seen.jumped = true;
  Enemy* lift = FindLiveEnemy(kLiftType);
  if (lift != nullptr && CarrierLiftStep(*lift) == 2 && PlayerX == kLiftBoardingX) {
    seen.boarded = true;
    if (ControlMode == 1 && lift->y < kEscapeLiftTopY && PlayerY <= lift->y) seen.carriedUp = true;
  }
  if (HazardSwitch == kFireRainSwitch && HazardWallEdgeY >= 0) {
    seen.lowestFire = std::min(seen.lowestFire, HazardWallEdgeY);
  }
  seen.largeDebris = std::max(seen.largeDebris, CountLive(kLargeDebrisType));
  seen.smallDebris = std::max(seen.smallDebris, CountLive(kSmallDebrisType));
  seen.fullestWhite = std::max(seen.fullestWhite, OverlayAlpha);
}

inline void SteerThroughStageTwentyFour(StageClearSteer& steer, StageTwentyFourProgress& seen) {
  WatchStageTwentyFour(seen);
  steer.jumpDown = false;
  platform::SetScriptedKey(kKeyArrowRight, false);
  platform::SetScriptedKey(kKeyArrowLeft, false);
  platform::SetScriptedKey(kKeySpace, false);
}

// ---- stage 23 ---------------------------------------------------------------

// The climb: from the shaft's floor the mech takes the ledges one by one,
// walking under the next one up where its own footing lies beneath it,
// jumping up through it and burning the jet until its feet are above it,
// then drifting over its middle and dropping onto it; from the top floor it
// walks right into the goal. The fire is left behind, the flame bursts
// taken as they come.
inline constexpr int32_t kStageTwentyThreeNozzle = 25;

// What the climb has seen so far.
struct StageTwentyThreeProgress {
  double fireStartY = -1;   // the edge the fire first wrote
  double fireEdgeY = -1;    // and its latest
  double highestFeet = 1e9;
  bool fireStartedBelowView = false;
  bool fireAlwaysBelowMech = true;
  bool nozzlesWoke = false;  // every nozzle awake
  bool flameFired = false;   // a flame shot flew
  int ledgesTaken = 0;       // the highest ledge stood on, counted from 1
};

inline double MechFeetY() { return PlayerY + PlayerBoxDown; }

// Looks at the stage: the fire's edge, the nozzles and their flames.
inline void WatchTheClimb(StageTwentyThreeProgress& progress) {
  if (HazardWallEdgeY >= 0) {
    if (progress.fireStartY < 0) {
      progress.fireStartY = HazardWallEdgeY;
      progress.fireStartedBelowView = HazardWallEdgeY + CameraY > 400;
    }
    progress.fireEdgeY = HazardWallEdgeY;
    if (PlayerHp > 0 && HazardWallEdgeY <= MechFeetY()) progress.fireAlwaysBelowMech = false;
  }
  int nozzles = 0, awake = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE || e.type != kStageTwentyThreeNozzle) continue;
    ++nozzles;
    awake += e.subState == 1 ? 1 : 0;
  }
  if (nozzles > 0 && awake == nozzles) progress.nozzlesWoke = true;
  for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) {
    if (Shots.state[slot] != SHOT_FREE && Shots.kind[slot] == HOSTILE_SHOT) progress.flameFired = true;
  }
  progress.highestFeet = std::min(progress.highestFeet, MechFeetY());
}

inline void SteerThroughStageTwentyThree(StageClearSteer& steer, StageTwentyThreeProgress& progress) {
  WatchTheClimb(progress);
  const std::vector<tools::ClimbLedge> ledges = tools::FireClimbLedges();
  constexpr int kWall = 2;
  const double feet = MechFeetY();
  const int standingRow = static_cast<int>(std::lround(feet / 32));
  // The footing the mech stands on: a ledge, the shaft's floor or the top.
  double footLeft = PlayerX - 8, footRight = PlayerX + 8;
  for (size_t i = 0; i < ledges.size(); ++i) {
    if (PlayerAirState == 0 && ledges[i].row == standingRow) {
      footLeft = ledges[i].firstCol * 32;
      footRight = (ledges[i].lastCol + 1) * 32;
      progress.ledgesTaken = std::max(progress.ledgesTaken, static_cast<int>(i) + 1);
    }
  }
  if (standingRow == tools::kClimbStartFloor) {
    footLeft = kWall * 32;
    footRight = (tools::kClimbShaftCols - kWall) * 32;
  }
  // The next ledge up: the lowest above the feet; past the last, the top.
  double aimLeft = kWall * 32, aimRight = tools::kClimbShaftCols * 32;
  int aimRow = tools::kClimbTopFloor;
  for (const tools::ClimbLedge& ledge : ledges) {
    if (ledge.row * 32 < feet - 16) {
      aimLeft = ledge.firstCol * 32;
      aimRight = (ledge.lastCol + 1) * 32;
      aimRow = ledge.row;
      break;
    }
  }
  const auto walkTo = [](double x, double slack) {
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < x - slack);
    platform::SetScriptedKey(kKeyArrowLeft, PlayerX > x + slack);
  };
  if (feet <= tools::kClimbTopFloor * 32 + 4) {
    // On the top floor: on into the goal.
    walkTo(tools::kClimbShaftCols * 32 - 96, 8);
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    return;
  }
  const double middle = (aimLeft + aimRight) / 2;
  if (PlayerAirState == 0) {
    // Walk under the next ledge where the footing still holds, then jump.
    const double lo = std::max(footLeft, aimLeft) + 24;
    const double hi = std::min(footRight, aimRight) - 24;
    const double jumpX = lo <= hi ? std::clamp(middle, lo, hi) : PlayerX;
    const bool there = std::fabs(PlayerX - jumpX) < 12;
    walkTo(jumpX, 6);
    steer.jumpDown = there ? !steer.jumpDown : false;
  } else {
    // Rise through the ledge, then over its middle and down onto it.
    const bool above = feet < aimRow * 32 - 20;
    steer.jumpDown = !above;
    if (feet < aimRow * 32 + 8) {
      walkTo(middle, 16);
    } else {
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kKeyArrowLeft, false);
    }
  }
  platform::SetScriptedKey(kKeySpace, steer.jumpDown);
}

// ---- the AREA ------------------------------------------------------------------------

// Every stage's progress for one run through the AREA.
struct AreaTwoSteering {
  StageFifteenProgress fifteen;
  StageSeventeenProgress seventeen;
  StageEighteenProgress eighteen;
  StageNineteenProgress nineteen;
  StageTwentyProgress twenty;
  StageTwentyOneProgress twentyOne;
  StageTwentyThreeProgress twentyThree;
  StageTwentyTwoProgress twentyTwo;
  StageTwentyFourProgress twentyFour;

  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaTwoSteering{};
    switch (stage) {
      case 15: SteerThroughStageFifteen(steer, fifteen); break;
      case 17: SteerThroughStageSeventeen(steer, seventeen); break;
      case 18: SteerThroughStageEighteen(steer, eighteen); break;
      case 19: SteerThroughStageNineteen(steer, nineteen); break;
      case 20: SteerThroughStageTwenty(steer, twenty); break;
      case 21: SteerThroughStageTwentyOne(steer, twentyOne); break;
      case 23: SteerThroughStageTwentyThree(steer, twentyThree); break;
      case 22: SteerThroughStageTwentyTwo(steer, twentyTwo); break;
      case 24: SteerThroughStageTwentyFour(steer, twentyFour); break;
      default:  // 13, 14 and 16
        WalkRightAndHop(steer);
        break;
    }
    // The climb keeps to its ledges: a kit lying on the shaft's floor below
    // would hold a damaged mech back at a ledge's edge until the fire came.
    if (stage != 23) area1_steering::WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area2_steering
