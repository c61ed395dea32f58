// The steering that plays each stage of AREA 4 (stages 37 to 43) to its own
// clear, shared by the single-stage runs and the run through the whole AREA.
//
// A stage with no case below needs nothing beyond the runs' default walk and
// hop. The others get their own routine, which keeps what it has seen of the
// stage in a progress record of its own; boss fights meet the boss worn down
// (its hit points cut when it first stands), as a test ends a fight. After
// any of them, a damaged mech walks over a repair kit lying ahead.
//
//   area4_steering::AreaFourSteering steering;    // one per run
//   steering.Steer(StageNumber, steer);           // every frame of a stage
//
// AreaFourSteering starts each stage's progress afresh on the stage's first
// frame (steer.stageFrame == 0), so nothing one stage saw leaks into the
// next.
#pragma once

#include <algorithm>

#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/gates_and_placers.h"
#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/area3_steering.h"
#include "game/walk_steering.h"
#include "stages/kit/enemy_generator.h"
#include "stages/stage37_boss_mech.h"
#include "stages/stage37_carrier_battle.h"
#include "stages/stage37_carriers.h"
#include "stages/stage37_gunship_and_trooper.h"
#include "stages/stage38_fortress_wall.h"
#include "stages/stage38_set.h"
#include "stages/stage38_wall_cannons.h"
#include "stages/stage39_walker_boss.h"
#include "stages/stage40_staircase_lift.h"
#include "stages/stage41_shaft_lift.h"
#include "stages/stage42_flight.h"
#include "stages/stage42_flying_boss.h"
#include "stages/stage42_set.h"
#include "stages/stage42_walker_boss.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"

namespace area4_steering {

using area2_steering::CountLive;
using area2_steering::FindLive;
using area2_steering::ShootNearest;
using stage_clear_run::FindLiveEnemy;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkOntoLift;
using stage_clear_run::WalkRightAndHop;

// ---- stage 37 ------------------------------------------------------------------------

// Stage 37: the mech rides the carrier's deck, standing near its start,
// its marksman's handgun on the nearest enemy in view every tenth frame and
// on the gunship's turrets in view once the gunship has dropped a trooper; every must-kill enemy of
// the waves is met worn down (a few shots' worth) as it first stands, the
// boss too. Then the finale walks it in and the carrier falls and crashes.
inline constexpr int32_t kStage37WornDownHp = 48;
inline constexpr int32_t kStage37WornDownBossHp = 160;

struct StageThirtySevenProgress {
  bool gunshipCame = false;
  bool trooperDropped = false;
  bool bossCame = false;
  bool bossDied = false;       // it went through its own death
  bool walkedIn = false;       // the finale pinned the mech and walked it
  bool sweepSeen = false;      // a director fired a beam sweep
  bool carrierFell = false;
  bool carrierCrashed = false;
  bool battleBehind = false;   // the allied mech and the distant enemies flew
};

inline void WatchStageThirtySeven(StageThirtySevenProgress& seen) {
  if (FindLiveEnemy(kStage37GunshipType) != nullptr) seen.gunshipCame = true;
  if (FindLiveEnemy(kStage37TrooperType) != nullptr) seen.trooperDropped = true;
  if (const Enemy* boss = FindLiveEnemy(kStage37BossType)) {
    seen.bossCame = true;
    if (boss->state >= ENEMY_DESTROYED) seen.bossDied = true;
  }
  if (FindLiveEnemy(kStage37AllyMechType) != nullptr &&
      FindLiveEnemy(kStage37DistantEnemyType) != nullptr) {
    seen.battleBehind = true;
  }
  if (FindLiveEnemy(kStage37BeamSweepType) != nullptr) seen.sweepSeen = true;
  if (Enemy* carrier = FindLiveEnemy(kStage37CarrierType)) {
    if (carrier->frame == 0 && ControlMode == 1 && Stage37MechArrived(*carrier) == 1) seen.walkedIn = true;
    if (carrier->frame == 0 && carrier->subState >= kStage37Falling) seen.carrierFell = true;
    if (carrier->frame == 0 && carrier->subState >= kStage37Crashed) seen.carrierCrashed = true;
  }
}

// The turrets of the gunship in view take the handgun's shot in turn.
inline void ShootTheTurrets() {
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE || e.type != kStage37GunshipType) continue;
    for (int slot = 0; slot < kStage37TurretCount; ++slot) {
      EnemyPart* turret = GetOwnedPart(e, PartList::kFront, slot);
      if (turret == nullptr || turret->state != PART_ACTIVE || IsOffScreen(turret->x, turret->y, 0, 1)) {
        continue;
      }
      DamageEnemyPart(*turret, area2_steering::kShotDamage);
      return;
    }
  }
}

inline void SteerThroughStageThirtySeven(StageClearSteer& steer, StageThirtySevenProgress& seen) {
  WatchStageThirtySeven(seen);
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kBandFirstSlot[BAND_FOREGROUND]; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.mustKill != 1) continue;
    const int32_t worn = e.type == kStage37BossType ? kStage37WornDownBossHp : kStage37WornDownHp;
    if (e.hp > worn) e.hp = worn;
  }
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE || e.type != kStage37GunshipType) continue;
    for (int slot = 0; slot < kStage37TurretCount; ++slot) {
      EnemyPart* turret = GetOwnedPart(e, PartList::kFront, slot);
      if (turret != nullptr && turret->hp > kStage37WornDownHp) turret->hp = kStage37WornDownHp;
    }
  }
  // The turrets are left be until the gunship has dropped a trooper.
  if (steer.stageFrame % area2_steering::kShotInterval == 0) {
    ShootNearest();
    if (seen.trooperDropped) ShootTheTurrets();
  }
  stage_clear_run::StandAndFireAt(false, 0, 0);
}

// ---- stage 38 ------------------------------------------------------------------------

// The mech walks and hops right, its gun on the nearest enemy in view, to
// the fortress wall's arena; there it holds its ground near the arena's left
// edge, hopping over the cannons' fire, its gun on the nearest trooper robot
// or else the nearest cannon standing out of the wall, until the carrier's
// bomb has broken the wall and the view slides on; then it walks on to the
// goal. What the set did on the way is watched.
inline constexpr double kStage38HoldX = kStage38ArenaLeft + 80;
inline constexpr double kStage38ClearTheWayFrom = 3900;
inline constexpr int32_t kStage38WallType = 32;
inline constexpr int32_t kStage38WornDownCannonHp = 96;
inline constexpr int32_t kStage38RobotType = 33;
inline constexpr int32_t kStage38AllyType = 26;

struct StageThirtyEightProgress {
  bool arenaShut = false;         // the left bound closed in on the arena
  bool cannonsOut = false;        // a cannon stood out of the wall
  int robotsSeen = 0;             // trooper robots at once, the most seen
  bool carrierCalled = false;     // the wall raised the flag to 1
  bool carrierCameIn = false;     // the carrier flew into the view
  bool robotEndedByMainGun = false;  // a robot went behind the main gun's reach
  bool wallBroken = false;        // the bomb's explosion raised the flag to 2
  bool passageCut = false;        // the wall showed its broken picture
  bool boundSlidOn = false;       // the broken wall let the right bound slide to 7520
  bool wavesSeen = false;         // units of the background battle flew
};

inline Enemy* FindStage38Wall() {
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && e.type == kStage38WallType && e.slot >= 188) return &e;
  }
  return nullptr;
}

inline void WatchStageThirtyEight(StageThirtyEightProgress& seen) {
  if (StageNumber != 38) return;
  int robots = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.slot < 188 && (e.type == 25 || (e.type == kStage38AllyType && e.frame < 6))) {
      seen.wavesSeen = true;
    }
    if (e.slot >= 188 && e.type == kStage38RobotType) {
      ++robots;
      if (e.state == ENEMY_DESTROYED && e.x < StageScratch[kStage38MainGunReach]) {
        seen.robotEndedByMainGun = true;
      }
    }
    if (e.slot < 188 && e.type == kStage38AllyType && e.frame == 6 &&
        StageEventFlags[0] >= kStage38CarrierCalled && e.x > -CameraX + 64) {
      seen.carrierCameIn = true;
    }
  }
  seen.robotsSeen = std::max(seen.robotsSeen, robots);
  if (const Enemy* wall = FindStage38Wall()) {
    if (wall->work0 == 1 && CameraTargetLeft == kStage38ArenaLeft) seen.arenaShut = true;
    for (int i = 0; i < 3; ++i) {
      const EnemyPart* cannon = GetBackPart(*wall, i);
      if (cannon != nullptr && cannon->work0 == 1) seen.cannonsOut = true;
    }
    if (wall->frame == 1) seen.passageCut = true;
    if (wall->state == kWallOpening && CameraBoundRight == kStage38WayOnRight) {
      seen.boundSlidOn = true;
    }
  }
  if (StageEventFlags[0] >= kStage38CarrierCalled) seen.carrierCalled = true;
  if (StageEventFlags[0] >= kStage38WallBreaking) seen.wallBroken = true;
}

// A beam cannon standing out of the wall first (its beam burns deep), else
// the nearest enemy of the fighting bands within 480 px (the trooper robots,
// and whatever followed the mech into the arena, even a little outside the
// view), else the nearest cannon out of the wall.
inline bool AimAtTheFortress() {
  const Enemy* wall = FindStage38Wall();
  const EnemyPart* cannonTarget = nullptr;
  double bestCannon = 1e9;
  for (int i = 0; wall != nullptr && i < 3; ++i) {
    const EnemyPart* cannon = GetBackPart(*wall, i);
    if (cannon == nullptr || cannon->work0 != 1 || cannon->state != PART_ACTIVE) continue;
    if (cannon->frame == STAGE38_BEAM_CANNON) {
      area1_steering::FireAt(cannon->x, cannon->y);
      return true;
    }
    if (std::abs(cannon->y - PlayerY) < bestCannon) {
      bestCannon = std::abs(cannon->y - PlayerY);
      cannonTarget = cannon;
    }
  }
  const Enemy* target = nullptr;
  double best = 480;
  for (int slot = 188; slot < 388; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2) continue;
    const double d = std::abs(e.x - PlayerX);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target != nullptr) {
    area1_steering::FireAt(target->x, target->y);
    return true;
  }
  if (cannonTarget == nullptr) return false;
  area1_steering::FireAt(cannonTarget->x, cannonTarget->y);
  return true;
}

inline void SteerThroughStageThirtyEight(StageClearSteer& steer, StageThirtyEightProgress& seen) {
  WatchStageThirtyEight(seen);
  const bool inArena = CurrentScene == kStage38ArenaScene && CameraBoundRight <= kStage38ArenaRight;
  // Short of the arena the mech clears what follows it: the arena's clock
  // starts as it enters, and the fight there is with the fortress alone.
  if (!inArena && CurrentScene < kStage38ArenaScene && PlayerX > kStage38ClearTheWayFrom) {
    const Enemy* follower = nullptr;
    double best = 640;
    for (int slot = 188; slot < 388; ++slot) {
      const Enemy& e = EnemyPool[slot];
      if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2) continue;
      if (std::abs(e.x - PlayerX) < best) {
        best = std::abs(e.x - PlayerX);
        follower = &e;
      }
    }
    if (follower != nullptr) {
      area1_steering::FireAt(follower->x, follower->y);
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kKeyArrowLeft, false);
      steer.jumpDown = PlayerAirState == 0 ? !steer.jumpDown : true;
      platform::SetScriptedKey(kKeySpace, steer.jumpDown);
      return;
    }
  }
  if (!inArena) {
    area1_steering::AimAndFireAtTheNearest();
    platform::SetScriptedKey(kKeyArrowLeft, false);
    WalkRightAndHop(steer);
    return;
  }
  // The cannons are met worn down, as a run meets its bosses: each that
  // stands out of the wall has its hit points cut to a few shots' worth.
  if (Enemy* wall = FindStage38Wall()) {
    for (int i = 0; i < 3; ++i) {
      EnemyPart* cannon = GetBackPart(*wall, i);
      if (cannon != nullptr && cannon->work0 == 1 && cannon->hp > kStage38WornDownCannonHp) {
        cannon->hp = kStage38WornDownCannonHp;
      }
    }
  }
  if (!AimAtTheFortress()) platform::SetScriptedMouse(400, 240, 0);
  // Back to the hold point, hopping all the while over the fire.
  platform::SetScriptedKey(kKeyArrowRight, PlayerX < kStage38HoldX - 16);
  platform::SetScriptedKey(kKeyArrowLeft, PlayerX > kStage38HoldX + 16);
  steer.jumpDown = PlayerAirState == 0 ? !steer.jumpDown : true;
  platform::SetScriptedKey(kKeySpace, steer.jumpDown);
}


// ---- stage 41 ------------------------------------------------------------------------
// The mech walks and hops right to the shaft, stops hopping short of the
// lift waiting at its top and walks to its middle, stands still while it
// rides down, walks off onto the lower landing and holds there, its
// marksman's handgun on the nearest enemy in view every tenth frame, until
// the three spawners have released all their waves and every must-kill
// enemy is beaten; then on to the goal. What the stage did on the way is
// watched.

struct StageFortyOneProgress {
  bool rideStarted = false;     // the lift set off with the mech on it
  double rideTopY = 0;          // the deck's y as it set off
  bool rideEnded = false;       // the lift stood as ground at the bottom
  double rideBottomY = 0;       // the deck's y there
  bool mechStoodOnGround = false;  // the mech stood on the lift's ground after the ride
  bool shaftFloorOpened = false;   // the top floor was gone once the lift set off
  bool spawnersHeld = false;    // a spawner held the must-kill count
  bool spawnersDone = false;    // all three had been seen and were gone
  int spawnersSeen = 0;         // the most live spawners at once
  bool flyersReleased = false;  // must-kill flyers (band 2 type 9) from A
  bool troopersReleased = false;   // must-kill troopers (types 0, 1) from B or C
  bool heavyWalkerReleased = false;  // a must-kill heavy walker from C (types 3, 4, 11)
  bool secondWaveStarted = false;  // C turned to its second wave
  bool dangerShown = false;     // a DANGER sign while a spawner worked
  bool fightOver = false;       // no spawner and no must-kill enemy left
};

inline void WatchStageFortyOne(StageFortyOneProgress& seen) {
  int spawners = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kStage41LiftType && e.slot < 388) {
      if (Stage41LiftRideStep(e) == STAGE41_LIFT_DESCENDING && !seen.rideStarted && RiddenEnemy == e.slot) {
        seen.rideStarted = true;
        seen.rideTopY = e.y;
        // The four cells of the top floor, 16 px under the deck's top.
        int16_t col = 0, row = 0;
        seen.shaftFloorOpened = GetTileAt(e.x, e.y, col, row) == kEmptyTile &&
                                GetTileAt(e.x - 48, e.y, col, row) == kEmptyTile &&
                                GetTileAt(e.x + 48, e.y, col, row) == kEmptyTile;
      }
      if (Stage41LiftRideStep(e) == STAGE41_LIFT_GROUNDED && seen.rideStarted && !seen.rideEnded) {
        seen.rideEnded = true;
        seen.rideBottomY = e.y;
      }
      if (seen.rideEnded && PlayerAirState == 0 && std::fabs(PlayerX - e.x) < 48 &&
          std::fabs(PlayerY + 32 - (e.y - 16)) < 1) {
        seen.mechStoodOnGround = true;
      }
    }
    const bool spawner = e.type >= kStage41GeneratorAType && e.type <= kStage41GeneratorCType;
    if (spawner) {
      ++spawners;
      if (e.mustKillHeld) seen.spawnersHeld = true;
      if (e.type == kStage41GeneratorCType && Stage41GeneratorWave(e) == 1) seen.secondWaveStarted = true;
      for (const InfoMarker& m : InfoMarkerPool) {
        if (m.state != 0 && m.type == MARKER_DANGER) seen.dangerShown = true;
      }
      continue;
    }
    if (e.mustKill == 0 || e.type >= kStandardTypeCount) continue;
    if (e.slot >= 288 && e.type == 9) seen.flyersReleased = true;
    if (e.slot < 288 && (e.type == 0 || e.type == 1)) seen.troopersReleased = true;
    if (e.slot < 288 && (e.type == 3 || e.type == 4 || e.type == 11)) seen.heavyWalkerReleased = true;
  }
  seen.spawnersSeen = std::max(seen.spawnersSeen, spawners);
  if (seen.spawnersSeen == 3 && spawners == 0) seen.spawnersDone = true;
  if (seen.spawnersDone && MustKillCount == 0) seen.fightOver = true;
}

inline void SteerThroughStageFortyOne(StageClearSteer& steer, StageFortyOneProgress& seen) {
  constexpr int kShotInterval = 10;
  WatchStageFortyOne(seen);
  if (steer.stageFrame % kShotInterval == 0) area1_steering::ShootNearestWithTheHandgun();
  const auto stand = [&steer]() {
    platform::SetScriptedKey(kKeyArrowLeft, false);
    platform::SetScriptedKey(kKeyArrowRight, false);
    platform::SetScriptedKey(kKeySpace, false);
    steer.jumpDown = false;
  };
  // Up to the lift and onto its middle; stand while it rides down.
  if (!seen.rideStarted) {
    const Enemy* lift = FindLiveEnemy(kStage41LiftType);
    stage_clear_run::WalkOntoLift(steer, lift, 24);
    return;
  }
  if (!seen.rideEnded) {
    stand();
    return;
  }
  // The fight on the lower landing: hold once the spawners stand until all
  // their waves are out and beaten.
  if (seen.spawnersSeen > 0 && !seen.fightOver) {
    stand();
    return;
  }
  WalkRightAndHop(steer);
}

// ---- stage 40 ---------------------------------------------------------------------

// The mech walks onto the staircase lift's deck and stands on its middle,
// its gun on the nearest enemy, while the deck rides down the diagonal
// shaft to its stop at y 3088; then it walks and hops right over the
// landing, through the gate once the must-kill drone's end has opened it,
// into the goal. Should it drop off behind the deck, the deck itself walks
// it back and makes it jump on.
struct StageFortyProgress {
  bool rideStarted = false;
  bool rodeTheDeck = false;       // stood on the deck while it rode
  bool cameraFollowed = true;     // the bottom bound never below 160 px under the deck
  bool walkedBack = false;        // the deck walked a mech left behind
  bool arrived = false;
  double stopY = 0;
  bool zoneGoneAfterStop = false;
  bool droneDived = false;
  bool gateOpened = false;
};

inline Enemy* FindStageFortyDeck() {
  for (Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_ACTIVE && e.type == 24 && e.frame == kStage40DeckParam) return &e;
  }
  return nullptr;
}

inline void WatchStageForty(StageFortyProgress& seen) {
  if (Enemy* deck = FindStageFortyDeck()) {
    const int32_t ride = Stage40LiftRide(*deck);
    seen.rideStarted = seen.rideStarted || ride > STAGE40_LIFT_WAITING;
    if (ride == STAGE40_LIFT_RIDING) {
      seen.rodeTheDeck = seen.rodeTheDeck || RiddenEnemy == deck->slot;
      if (CameraBoundBottom > static_cast<int32_t>(deck->y) + 161) seen.cameraFollowed = false;
    }
    seen.walkedBack = seen.walkedBack || Stage40LiftWalkingMechBack(*deck) == 1;
    if (ride == STAGE40_LIFT_ARRIVED && !seen.arrived) {
      seen.arrived = true;
      seen.stopY = deck->y;
    } else if (seen.arrived) {
      seen.zoneGoneAfterStop = StageScratch[kStage40ZoneRight] == 0;
    }
  }
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE) continue;
    if (e.type == 27 && e.subState == 2) seen.droneDived = true;
    if (e.type == 26 && GatePhase(e) > 0) seen.gateOpened = true;
  }
}

inline void SteerThroughStageForty(StageClearSteer& steer, StageFortyProgress& seen) {
  WatchStageForty(seen);
  area1_steering::AimAndFireAtTheNearest();
  Enemy* deck = FindStageFortyDeck();
  if (deck == nullptr || Stage40LiftRide(*deck) == STAGE40_LIFT_ARRIVED) {
    platform::SetScriptedKey(kKeyArrowLeft, false);
    WalkRightAndHop(steer);
    return;
  }
  // Onto the deck and along it to its middle, then stand still on it.
  WalkOntoLift(steer, deck, 24);
}

// ---- stage 42 ------------------------------------------------------------------------

// Stage 42: the mech walks right from its start into scene 2, short of the
// lift shaft, and backs off to the arena's left while the shutters open and
// the lift raises the walker; once the walker's core opens it is met worn
// down and the mech shoots it from the left until the walker staggers,
// collapses and releases the flying form. The flying form walks the mech to
// the wall by itself, the gate bursts, the booster docks and the flight
// climbs the shaft; once the climb is over the mech holds the view's left
// middle and shoots the flying form's core, met worn down as it first opens,
// until the flying form falls; on EASY its end clears the stage.
inline constexpr double kStage42SceneTwoX = 470;
inline constexpr double kStage42FightX = 280;
inline constexpr int32_t kStage42WornDownWalkerCoreHp = 64;
inline constexpr int32_t kStage42WornDownFlyingCoreHp = 64;

struct StageFortyTwoProgress {
  bool sceneTwo = false;        // the mech walked into scene 2
  bool shuttersOpened = false;  // the lift progress went to 8
  bool liftRose = false;        // to 9
  bool liftUp = false;          // to 10: the walker fights
  double liftUpY = 0;           // the lift's y once up
  bool walkerCoreWornDown = false;
  bool walkerStaggered = false; // its core was shot (state 3)
  bool walkerCollapsed = false; // state 4
  double collapseX = 0;         // where it collapsed
  bool flyingFormCame = false;
  bool gateReleased = false;    // the gate fired its release shot
  bool boosterCame = false;
  bool docked = false;          // the flight began
  int crashes = 0;              // the most crashes the flying form counted
  bool climbOver = false;       // the backdrop shows: the director saw the climb end
  bool skyCame = false;         // sky tiles, cities or clouds fell past
  bool flyingCoreWornDown = false;
  bool flyingFormArmed = false; // it took on its backpack (sub-state 100)
  bool flyingFormShot = false;  // its core's death (state 3)
  bool flyingFormFell = false;  // state 4
};

inline void WatchStageFortyTwo(StageFortyTwoProgress& seen) {
  const int16_t lift = StageEventFlags[kStage42LiftProgressFlag];
  if (CurrentScene == 2) seen.sceneTwo = true;
  if (lift >= kStage42ShuttersOpening) seen.shuttersOpened = true;
  if (lift >= kStage42LiftRising) seen.liftRose = true;
  if (lift >= kStage42LiftArrived && !seen.liftUp) {
    seen.liftUp = true;
    for (const Enemy& e : EnemyPool.records) {
      if (e.state == ENEMY_ACTIVE && e.type == kStage42BossLiftType && e.frame == 0) seen.liftUpY = e.y;
    }
  }
  if (StageEventFlags[kStage42GateReleaseFlag] == 1) seen.gateReleased = true;
  if (FlightMode == 1) seen.docked = true;
  if (seen.docked && SceneryBackdropOn == 1) seen.climbOver = true;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    switch (e.type) {
      case kStage42WalkerBossType:
        if (e.state == ENEMY_DESTROYED) seen.walkerStaggered = true;
        if (e.state == ENEMY_WRECK_FALLING && !seen.walkerCollapsed) {
          seen.walkerCollapsed = true;
          seen.collapseX = e.x;
        }
        break;
      case kStage42FlyingBossType:
        seen.flyingFormCame = true;
        if (e.state == ENEMY_ACTIVE) {
          if (e.subState == -1) seen.crashes = std::max(seen.crashes, e.work0);
          if (e.subState == 100) seen.flyingFormArmed = true;
        }
        if (e.state == ENEMY_DESTROYED) seen.flyingFormShot = true;
        if (e.state == ENEMY_WRECK_FALLING) seen.flyingFormFell = true;
        break;
      case kStage42BoosterType:
        seen.boosterCame = true;
        break;
      case kStage42SkyLayerType:
        seen.skyCame = true;
        break;
      default:
        break;
    }
  }
}

inline void SteerThroughStageFortyTwo(StageClearSteer& steer, StageFortyTwoProgress& seen) {
  WatchStageFortyTwo(seen);
  steer.jumpDown = false;
  platform::SetScriptedKey(kKeySpace, false);
  platform::SetScriptedKey(kKeyArrowUp, false);
  platform::SetScriptedKey(kKeyArrowDown, false);
  const auto walkTo = [](double x) {
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < x - 8);
    platform::SetScriptedKey(kKeyArrowLeft, PlayerX > x + 8);
  };
  if (FlightMode == 0) {
    Enemy* walker = FindLiveEnemy(kStage42WalkerBossType);
    // Into scene 2, then back to the arena's left for the fight.
    walkTo(seen.sceneTwo ? kStage42FightX : kStage42SceneTwoX);
    EnemyPart* core = walker != nullptr && walker->state == ENEMY_ACTIVE
                          ? GetOwnedPart(*walker, PartList::kBack, kStage42WalkerCoreSlot)
                          : nullptr;
    if (core == nullptr || core->state != PART_ACTIVE || core->trigger == 0) {
      platform::SetScriptedMouse(500, 200, 0);
      return;
    }
    if (!seen.walkerCoreWornDown) {
      seen.walkerCoreWornDown = true;
      core->hp = std::min(core->hp, kStage42WornDownWalkerCoreHp);
    }
    area1_steering::FireAt(core->x, core->y + core->visualOffsetY);
    return;
  }
  // In flight: hold the view's left middle; the core once it shows.
  const double holdX = -CameraX + 160;
  const double holdY = -CameraY + 200;
  platform::SetScriptedKey(kKeyArrowRight, PlayerX < holdX - 16);
  platform::SetScriptedKey(kKeyArrowLeft, PlayerX > holdX + 16);
  platform::SetScriptedKey(kKeyArrowDown, PlayerY < holdY - 16);
  platform::SetScriptedKey(kKeyArrowUp, PlayerY > holdY + 16);
  Enemy* boss = FindLiveEnemy(kStage42FlyingBossType);
  EnemyPart* core = boss != nullptr && boss->state == ENEMY_ACTIVE
                        ? GetOwnedPart(*boss, PartList::kBack, kStage42FlyingCoreSlot)
                        : nullptr;
  if (core == nullptr || core->state != PART_ACTIVE || core->trigger == 0) {
    area1_steering::AimAndFireAtTheNearest();
    return;
  }
  if (!seen.flyingCoreWornDown) {
    seen.flyingCoreWornDown = true;
    core->hp = std::min(core->hp, kStage42WornDownFlyingCoreHp);
  }
  area1_steering::FireAt(core->x, core->y + core->visualOffsetY);
}

// ---- stage 39 ---------------------------------------------------------------------

// Stage 39: the mech starts in the arena on the floor of blocks, the walker
// at its right. It stands off from the walker's core and shoots it,
// stepping to keep between 180 and 260 px left of it and never jumping;
// once the first mortar volley has cracked a floor block (or after 1200
// frames) the core is met worn down to a few shots' worth. It waits while
// the wreck falls, and once the wreck lies the gate opens and the mech
// walks and hops right to the goal, its gun on the nearest enemy.
inline constexpr int32_t kStage39WornDownCoreHp = 64;
inline constexpr int kStage39WearDownBy = 1200;
inline constexpr double kStage39NearCore = 180, kStage39FarCore = 260;

struct StageThirtyNineProgress {
  bool walkerStood = false;
  bool coreWornDown = false;
  bool coreShot = false;       // the core's end ended the walker
  bool wreckFell = false;
  bool wreckLay = false;
  bool bulletsCleared = false;  // its crash cleared the enemy bullets
  int mostBlocks = 0;          // the most floor blocks standing at once
  bool volleyFired = false;    // mortar shells flew
  bool blockCracked = false;   // a burst on the floor cracked a block
  bool gateOpened = false;
};

inline void WatchStageThirtyNine(StageThirtyNineProgress& seen) {
  int blocks = 0;
  for (Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kStage39FloorBlockType) ++blocks;
    if (e.type == 12 && e.state == ENEMY_ACTIVE && GatePhase(e) > 0) seen.gateOpened = true;
  }
  seen.mostBlocks = std::max(seen.mostBlocks, blocks);
  for (const EnemyBullet& b : EnemyBulletPool.records) {
    if (b.state != BULLET_FREE && b.kind == kStage39MortarKind) seen.volleyFired = true;
  }
  for (const int16_t flag : StageEventFlags) {
    if (flag >= 1) seen.blockCracked = true;
  }
  const Enemy* walker = FindLiveEnemy(kStage39WalkerType);
  if (walker == nullptr) return;
  if (walker->state == ENEMY_ACTIVE) seen.walkerStood = true;
  if (walker->forceDestroy == 1) seen.coreShot = true;
  if (walker->state == ENEMY_WRECK_FALLING) seen.wreckFell = true;
  if (walker->state == ENEMY_WRECK && !seen.wreckLay) {
    seen.wreckLay = true;
    seen.bulletsCleared = ProjectileClearTimer > 0;
  }
}

inline void SteerThroughStageThirtyNine(StageClearSteer& steer, StageThirtyNineProgress& seen) {
  WatchStageThirtyNine(seen);
  Enemy* walker = FindLiveEnemy(kStage39WalkerType);
  if (walker == nullptr || walker->state == ENEMY_WRECK) {
    area1_steering::AimAndFireAtTheNearest();
    platform::SetScriptedKey(kKeyArrowLeft, false);
    WalkRightAndHop(steer);
    return;
  }
  steer.jumpDown = false;
  EnemyPart* core = walker->state == ENEMY_ACTIVE ? GetOwnedPart(*walker, PartList::kBack, kStage39CoreSlot)
                                                  : nullptr;
  if (core == nullptr || core->state != PART_ACTIVE) {
    stage_clear_run::StandAndFireAt(false, 0, 0);
    return;
  }
  if (!seen.coreWornDown && (seen.blockCracked || steer.stageFrame > kStage39WearDownBy)) {
    seen.coreWornDown = true;
    core->hp = std::min(core->hp, kStage39WornDownCoreHp);
  }
  const double dx = core->x - PlayerX;
  platform::SetScriptedKey(kKeySpace, false);
  platform::SetScriptedKey(kKeyArrowRight, dx > kStage39FarCore);
  platform::SetScriptedKey(kKeyArrowLeft, dx < kStage39NearCore);
  area1_steering::FireAt(core->x, core->y + core->visualOffsetY);
}

struct AreaFourSteering {
  StageThirtySevenProgress thirtySeven;
  StageThirtyEightProgress thirtyEight;
  StageFortyOneProgress fortyOne;
  StageFortyProgress forty;
  StageFortyTwoProgress fortyTwo;
  StageThirtyNineProgress thirtyNine;

  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaFourSteering{};
    switch (stage) {
      case 37:
        SteerThroughStageThirtySeven(steer, thirtySeven);
        break;
      case 38:
        SteerThroughStageThirtyEight(steer, thirtyEight);
        break;
      case 41:
        SteerThroughStageFortyOne(steer, fortyOne);
        break;
      case 40:
        SteerThroughStageForty(steer, forty);
        break;
      case 42:
        SteerThroughStageFortyTwo(steer, fortyTwo);
        break;
      case 39:
        SteerThroughStageThirtyNine(steer, thirtyNine);
        break;
      default:
        WalkRightAndHop(steer);
        break;
    }
    area1_steering::WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area4_steering
