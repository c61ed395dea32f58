// The steering that plays each stage of AREA 3 (stages 25 to 36) to its own
// clear, shared by the single-stage runs and the run through the whole AREA.
//
// A stage with no case below needs nothing beyond the runs' default walk and
// hop. The others get their own routine, which keeps what it has seen of the
// stage in a progress record of its own; boss fights meet the boss worn down
// (its hit points cut when it first stands), as a test ends a fight. After
// any of them, a damaged mech walks over a repair kit lying ahead.
//
//   area3_steering::AreaThreeSteering steering;   // one per run
//   steering.Steer(StageNumber, steer);           // every frame of a stage
//
// AreaThreeSteering starts each stage's progress afresh on the stage's first
// frame (steer.stageFrame == 0), so nothing one stage saw leaks into the
// next.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/walk_steering.h"
#include "stages/kit/jet_platform.h"
#include "stages/kit/enemy_generator.h"
#include "stages/stage25_catapult_and_flyers.h"
#include "stages/stage26_arm_and_hatches.h"
#include "stages/stage27_explosion_wall_and_hatches.h"
#include "stages/stage29_aircraft_boss.h"
#include "stages/stage30_drop_ship.h"
#include "stages/stage31_belts_and_presses.h"
#include "stages/stage32_blade_boss.h"
#include "stages/stage34_timed_generators.h"
#include "stages/stage35_giant_walker.h"
#include "world/info_markers.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace area3_steering {

using area2_steering::CountLive;
using area2_steering::FindLive;
using area2_steering::ShootNearest;
using stage_clear_run::FindLiveEnemy;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkRightAndHop;

// ---- stage 25 ------------------------------------------------------------------------

// Stage 25: the catapult holds the mech through the launch; in flight the
// mech keeps its place in the view while its marksman's handgun shoots the
// nearest missile or flyer every tenth frame (the gunship met worn down to
// a few shots' worth); once the booster has dropped it lands and walks on to
// the goal. What it saw of the flight is kept for the run's checks.
inline constexpr int32_t kStage25FirstFlyer = kStage25SmallFlyerType;
inline constexpr int32_t kStage25WornDownGunshipHp = 96;
inline constexpr int kStage25ShotInterval = 10;

struct StageTwentyFiveProgress {
  bool held = false;             // the catapult held the mech on the deck
  bool launched = false;         // airborne (StageEventFlags[0] 2)
  bool controlBack = false;      // the catapult handed control back in flight
  double cruise = 0;             // the flight speed when control came back
  bool flyerTypes[4] = {};       // small flyer, jet flyer, drone, gunship seen
  bool gunshipShotDown = false;  // worn down, it went in state 3
  bool missilesFlew = false;     // a jet flyer's pods fired
  bool boosterDropped = false;
  bool landed = false;           // on the ground after the flight
  int flyersLeftAtLanding = -1;  // flyers still there when the flight ended
};

inline int CountStageTwentyFiveFlyers() {
  int n = 0;
  for (int32_t type = kStage25FirstFlyer; type <= kStage25GunshipType; ++type) n += CountLive(type);
  return n;
}

inline void WatchStageTwentyFive(StageTwentyFiveProgress& seen) {
  if (ControlMode == 1 && FindLive(kStage25CatapultType) != nullptr) seen.held = true;
  if (StageEventFlags[0] == kLaunchAirborne) seen.launched = true;
  if (seen.launched && !seen.controlBack && ControlMode == 0 && FlightMode == 1) {
    seen.controlBack = true;
    seen.cruise = StageScratch[0];
  }
  for (int32_t type = kStage25FirstFlyer; type <= kStage25GunshipType; ++type) {
    if (FindLive(type) != nullptr) seen.flyerTypes[type - kStage25FirstFlyer] = true;
  }
  for (const EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state != MISSILE_FREE) seen.missilesFlew = true;
  }
  if (Enemy* gunship = FindLiveEnemy(kStage25GunshipType)) {
    if (gunship->state == ENEMY_ACTIVE && gunship->hp > kStage25WornDownGunshipHp) {
      gunship->hp = kStage25WornDownGunshipHp;
    }
  }
  if (FindLive(kStage25BoosterType) != nullptr && !seen.boosterDropped) {
    seen.boosterDropped = true;
    seen.flyersLeftAtLanding = CountStageTwentyFiveFlyers();
  }
  if (seen.boosterDropped && FlightMode == 0 && PlayerAirState == 0) seen.landed = true;
}

inline void SteerThroughStageTwentyFive(StageClearSteer& steer, StageTwentyFiveProgress& seen) {
  WatchStageTwentyFive(seen);
  if (FlightMode == 1 || ControlMode != 0) {
    platform::SetScriptedKey(kKeyArrowRight, false);
    platform::SetScriptedKey(kKeySpace, false);
    if (ControlMode == 0 && steer.stageFrame % kStage25ShotInterval == 0) {
      area1_steering::ShootNearestWithTheHandgun();
      // Shot down, it breaks up on its own next frame.
      const Enemy* gunship = FindLiveEnemy(kStage25GunshipType);
      if (gunship != nullptr && gunship->state == ENEMY_DESTROYED) seen.gunshipShotDown = true;
    }
    return;
  }
  WalkRightAndHop(steer);
}

// ---- stages 31 and 33: the factory -------------------------------------------------

// The mech walks and hops right, its gun on the nearest enemy in view. A
// press ahead stops it 150 px short of the rod until the rod rests
// retracted with time enough left before its next stroke to walk under it
// (a press waiting for the mech is first armed from 80 px and then waited
// out the same way); it then walks under without hopping. Everything the
// factory does on the way is watched: the mech carried on a belt, a stroke
// reaching its pressing end, a turret rising out of the floor, a wall gun's
// flames, and the generators' flyers while the gates are held.
inline constexpr double kPressWaitBefore = 150;
inline constexpr double kPressArmFrom = 80;
inline constexpr double kPressPassedBeyond = 136;
// The mech covers at least this much a frame walking under a press.
inline constexpr double kPressWalkPace = 2;

struct FactoryProgress {
  bool rodeBelt = false;
  bool pressStamped = false;
  bool turretRose = false;
  bool wallGunFired = false;
  bool generatorHeldGates = false;
  // The generators' must-kill flyers, each by its slot and the frame it
  // came out on.
  std::set<std::pair<int16_t, int32_t>> flyers;
  std::set<int16_t> passedPresses;
  int16_t underPress = -1;   // the rod being walked under, -1 none
  bool waitedForAPress = false;
};

inline bool IsPressRod(const Enemy& e) {
  return e.state == ENEMY_ACTIVE && e.type == kStage31PressType && e.frame == kPressRodMode;
}

inline void WatchTheFactory(FactoryProgress& seen) {
  const Enemy* ridden =
      RiddenEnemy >= 0 && RiddenEnemy < kEnemyPoolSize ? &EnemyPool[RiddenEnemy] : nullptr;
  if (ridden != nullptr && ridden->type >= kStage31BeltType && ridden->type <= 27) {
    seen.rodeBelt = true;
  }
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (IsPressRod(e) && PressMotionCount(e) == kPressHoldStart + 1) seen.pressStamped = true;
    if (e.type == kStage31HiddenTurretType && e.subState == TURRET_UP) seen.turretRose = true;
    if (e.type == kStage31GeneratorType && e.mustKillHeld && MustKillCount > 0) {
      seen.generatorHeldGates = true;
    }
    if (e.type == 7 && e.mustKill && e.verticalVariant) {
      seen.flyers.insert({e.slot, FrameCounter - e.frameCount});
    }
  }
  for (int slot = kHostileShotSlotsFirst; slot < kShotPoolSize; ++slot) {
    if (Shots.state[slot] != SHOT_FREE && Shots.kind[slot] == HOSTILE_SHOT) seen.wallGunFired = true;
  }
}

// The next press rod ahead not yet walked under, or null.
inline const Enemy* NextPressAhead(const FactoryProgress& seen) {
  const Enemy* next = nullptr;
  for (const Enemy& e : EnemyPool.records) {
    if (!IsPressRod(e) || seen.passedPresses.count(e.slot) != 0) continue;
    if (e.x + kPressPassedBeyond < PlayerX || e.x - PlayerX > 320) continue;
    if (next == nullptr || e.x < next->x) next = &e;
  }
  return next;
}

// A belt's block stands a cell above the floor: the mech hops onto it from
// just short of its end.
inline bool BeltAhead() {
  for (const Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE || e.type < kStage31BeltType || e.type > 27) continue;
    const double left = e.x - e.boxHalfWidth;
    if (PlayerX < left && left - PlayerX < 48 && PlayerY + PlayerBoxDown > e.y - e.boxUp) return true;
  }
  return false;
}

inline void HoldAt(double x) {
  platform::SetScriptedKey(kKeySpace, false);
  platform::SetScriptedKey(kKeyArrowRight, PlayerX < x - 4);
  platform::SetScriptedKey(kKeyArrowLeft, PlayerX > x + 4);
}

inline void SteerThroughTheFactory(StageClearSteer& steer, FactoryProgress& seen) {
  WatchTheFactory(seen);
  area1_steering::AimAndFireAtTheNearest();
  if (seen.underPress >= 0) {
    const Enemy& rod = EnemyPool[seen.underPress];
    if (!IsPressRod(rod) || PlayerX > rod.x + kPressPassedBeyond) {
      seen.passedPresses.insert(seen.underPress);
      seen.underPress = -1;
    } else {
      steer.jumpDown = false;
      HoldAt(rod.x + kPressPassedBeyond + 32);
      return;
    }
  }
  const Enemy* rod = NextPressAhead(seen);
  if (rod == nullptr || rod->x - PlayerX > kPressWaitBefore + 64) {
    const bool wasDown = steer.jumpDown;
    area1_steering::WalkRightJumpingGaps(steer);
    if (BeltAhead()) {
      steer.jumpDown = PlayerAirState == 0 ? !wasDown : PlayerVY < 0;
      platform::SetScriptedKey(kKeySpace, steer.jumpDown);
    }
    return;
  }
  steer.jumpDown = false;
  if (rod->subState < 0) {  // waiting for the mech to come near
    HoldAt(rod->x - kPressArmFrom);
    return;
  }
  const int32_t period = std::max(ScaleByDifficulty(kPressPeriod, 2, false), kPressPeriod);
  const int32_t framesToStroke = period - rod->subState + kPressMoveCount - 2;
  const double walk = rod->x + kPressPassedBeyond - PlayerX;
  const bool retracted = PressMotionCount(*rod) == 0;
  if (retracted && framesToStroke * kPressWalkPace > walk && PlayerX > rod->x - kPressWaitBefore - 40) {
    seen.underPress = rod->slot;
    HoldAt(rod->x + kPressPassedBeyond + 32);
    return;
  }
  seen.waitedForAPress = true;
  HoldAt(rod->x - kPressWaitBefore);
}

// ---- stage 26 ------------------------------------------------------------------------

// The mech stands at the start and shoots the arm's three cores (each met
// worn down to one handgun shot when it first shows), waits while the arm
// travels, bends and drops its load, until both floor hatches lie back
// over the pit and the shutters stand open, then walks and hops over the
// hatches, through the shutters and past the wall hatches to the goal,
// shooting the nearest enemy in view; the end wall then collapses and ends
// the stage.
inline constexpr int32_t kStage26WornDownCoreHp = 32;

struct StageTwentySixProgress {
  bool coresWornDown = false;
  bool armWaitedForCores = true;  // it never left its step while a core lived
  bool coresShot = false;
  bool armStopped = false;        // it came to its rail's end
  bool loadDropped = false;       // the signal turned to 1
  bool hatchesAside = false;      // both floor hatches slid aside...
  bool hatchesBack = false;       // ...and back
  bool shuttersOpen = false;      // both shutters stood open
  bool shutterSlammedBehind = false;  // one shut behind the mech
  int wallHatchesBurst = 0;       // the most seen burst at once
  bool collapseStarted = false;
  bool countPassed157Early = false;  // the count above 157 before the collapse's frame 96
  int32_t collapseFrames = 0;
  // The stage time booked: TotalPlayTime as last seen, and how often it
  // changed while the stage was on.
  int32_t lastTotal = -1;
  int bookings = 0;
  int32_t framesWhenBooked = -1;  // the stage's frames the booking added
  int16_t lastShakeDuration = 0;  // the shake running when the stage was last seen
};

// Looks at the stage every frame, the frames of its clear included.
inline void WatchStageTwentySix(StageTwentySixProgress& seen) {
  if (seen.lastTotal >= 0 && TotalPlayTime != seen.lastTotal) {
    ++seen.bookings;
    seen.framesWhenBooked = TotalPlayTime - seen.lastTotal;
  }
  seen.lastTotal = TotalPlayTime;
  seen.lastShakeDuration = static_cast<int16_t>(ShakeOn != 0 ? ShakeDuration : 0);
  if (const Enemy* arm = FindLive(kStage26ArmType)) {
    int alive = 0;
    for (const int16_t slot : kArmCoreSlots) {
      const EnemyPart* core = GetOwnedPart(*arm, PartList::kBack, slot);
      if (core != nullptr && core->state == PART_ACTIVE) ++alive;
    }
    if (alive > 0 && arm->subState != kArmWaitsForCores) seen.armWaitedForCores = false;
    if (alive == 0) seen.coresShot = true;
    if (arm->subState >= kArmStops) seen.armStopped = true;
  }
  if (StageEventFlags[0] == 1) seen.loadDropped = true;
  int aside = 0, back = 0, open = 0, burst = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE) continue;
    if (e.type == kStage26FloorHatchType) {
      aside += e.work0 == 1 ? 1 : 0;
      back += e.work0 == 2 ? 1 : 0;
    }
    if (e.type == kStage26ShutterType) {
      open += e.work2 == 2 && e.y == e.point0Y ? 1 : 0;
      if (e.work1 == 1 && e.y == e.point0X) seen.shutterSlammedBehind = true;
    }
    if (e.type == kStage26WallHatchType || e.type == kStage26WideWallHatchType) {
      burst += e.subState >= 1 ? 1 : 0;
    }
    if (e.type == kStage26EndWallType && e.frame == 0 && e.work0 == 1) {
      seen.collapseStarted = true;
      seen.collapseFrames = e.work1;
      if (e.work1 < kEndWallCollapseFrames && StageClearCounter > 157) seen.countPassed157Early = true;
    }
  }
  seen.wallHatchesBurst = std::max(seen.wallHatchesBurst, burst);
  if (aside == 2) seen.hatchesAside = true;
  if (back == 2) seen.hatchesBack = true;
  if (open == 2) seen.shuttersOpen = true;
}

// The way on is clear once the hatches are back over the pit and the
// shutters stand open.
inline bool StageTwentySixWayClear(const StageTwentySixProgress& seen) {
  return seen.hatchesBack && seen.shuttersOpen;
}

inline void SteerThroughStageTwentySix(StageClearSteer& steer, StageTwentySixProgress& seen) {
  WatchStageTwentySix(seen);
  if (steer.stageFrame % area2_steering::kShotInterval == 0) {
    area1_steering::ShootNearestWithTheHandgun();
  }
  if (!StageTwentySixWayClear(seen)) {
    steer.jumpDown = false;
    const Enemy* arm = FindLive(kStage26ArmType);
    EnemyPart* target = nullptr;
    if (arm != nullptr) {
      for (const int16_t slot : kArmCoreSlots) {
        EnemyPart* core = GetOwnedPart(*arm, PartList::kBack, slot);
        if (core == nullptr || core->state != PART_ACTIVE) continue;
        if (core->hp > kStage26WornDownCoreHp) {
          core->hp = kStage26WornDownCoreHp;
          seen.coresWornDown = true;
        }
        if (target == nullptr) target = core;
      }
    }
    if (target != nullptr) {
      stage_clear_run::StandAndFireAt(true, target->x, target->y);
    } else {
      stage_clear_run::StandAndFireAt(false, 0, 0);
    }
    return;
  }
  area1_steering::AimAndFireAtTheNearest();
  WalkRightAndHop(steer);
}

// ---- stage 27 ------------------------------------------------------------------------

// The mech walks and hops right, shooting the nearest enemy in view. In the
// second scene it stands a little past the ceiling hatch, shooting what the
// hatch lets out, until the hatch has done and its enemies are dead; then
// it runs from the explosion wall to the gate, now open, and hops onto the
// jet platform, which flies it to the goal. What the escape showed is kept
// for the run's checks.
inline constexpr double kStage27HoldPastHatch = 160;
inline constexpr double kStage27HopBefore = 48;
// The hop aboard holds the jump while the mech rises faster than this (px a
// frame): some 60 px of rise.
inline constexpr double kStage27HopRiseHeld = 4.5;

struct StageTwentySevenProgress {
  double hatchX = -1;              // where the scene's hatch hung
  bool hatchWarned = false;        // its DANGER sign showed
  // The types of the hatch's must-kill enemies as they came out (seen on
  // the frame they were let out, when their clock still shows 0).
  std::vector<int32_t> hatchEnemies;
  bool countHeldByHatch = false;   // the count above 0 with no enemy out yet
  bool wallChased = false;         // it moved while the mech was still in play
  double closestWall = 1e9;        // the least lead the mech had over the edge
  bool boarded = false;            // pinned aboard the jet platform
  bool tookOff = false;            // the platform flew off with the mech
  bool hiddenBeforeBoarding = false;
  bool drifterFlew = false;        // a drifting platform flew off
};

inline void WatchStageTwentySeven(StageTwentySevenProgress& seen) {
  int out = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kStage27EnemyHatchType) seen.hatchX = e.x;
    if (e.type < kStage27JetPlatformType && e.mustKill != 0) {
      ++out;
      if (e.frameCount == 0) seen.hatchEnemies.push_back(e.type);
    }
    if (e.type == kStage27DriftingPlatformType && e.state == ENEMY_ACTIVE && e.work0 == 1) {
      seen.drifterFlew = true;
    }
    if (e.type == kStage27JetPlatformType && e.state == ENEMY_ACTIVE) {
      if (e.work0 >= kJetPlatformBoarded && ControlMode == 1) seen.boarded = true;
      if (e.work0 == kJetPlatformFliesOff && RiddenEnemy == e.slot) seen.tookOff = true;
      if (e.work0 == kJetPlatformWaits && ControlMode == 2) seen.hiddenBeforeBoarding = true;
    }
    if (e.type == kStage27ExplosionWallType && e.state == ENEMY_ACTIVE && e.vx > 0 &&
        ControlMode <= 1) {
      seen.wallChased = true;
      seen.closestWall = std::min(seen.closestWall, PlayerX - HazardWallEdgeX);
    }
  }
  for (const InfoMarker& m : InfoMarkerPool) {
    if (m.state != 0 && m.type == MARKER_DANGER) seen.hatchWarned = true;
  }
  if (out == 0 && MustKillCount > 0 && seen.hatchX >= 0) seen.countHeldByHatch = true;
}

inline void SteerThroughStageTwentySeven(StageClearSteer& steer,
                                         StageTwentySevenProgress& seen) {
  WatchStageTwentySeven(seen);
  if (steer.stageFrame % area2_steering::kShotInterval == 0) {
    area1_steering::ShootNearestWithTheHandgun();
  }
  if (ControlMode != 0) {
    area1_steering::ReleaseKeysAndMouse();
    return;
  }
  area1_steering::AimAndFireAtTheNearest();
  if (CurrentScene == kWallChaseScene && seen.hatchX >= 0 && MustKillCount > 0) {
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    const double hold = seen.hatchX + kStage27HoldPastHatch;
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < hold - 8);
    platform::SetScriptedKey(kKeyArrowLeft, PlayerX > hold + 8);
    return;
  }
  platform::SetScriptedKey(kKeyArrowLeft, false);
  // Close to the jet platform, whose deck stands a row above the bank and
  // sways, the mech walks on and hops aboard: the jump held through the
  // first of its rise, high enough to clear the deck's side however the
  // deck stands, and let go well before the top (a jump held into the
  // fall would fire the thruster and carry the mech over the deck).
  const Enemy* jet = FindLiveEnemy(kStage27JetPlatformType);
  if (jet != nullptr && PlayerX > jet->x - kJetDeckHalfWidth - kStage27HopBefore) {
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < jet->x);
    const bool aboard = RiddenEnemy == jet->slot;
    if (PlayerAirState == 0) {
      steer.jumpDown = !aboard && !steer.jumpDown;
    } else {
      steer.jumpDown = steer.jumpDown && PlayerAirState == 1 && PlayerVY < -kStage27HopRiseHeld;
    }
    platform::SetScriptedKey(kKeySpace, steer.jumpDown);
    return;
  }
  WalkRightAndHop(steer);
}

// ---- stage 34 ------------------------------------------------------------------------

// The mech walks and hops right, its gun on the nearest enemy in view; short
// of a scaffold still hanging ahead it lets go of the jump and the jet and
// walks onto it, and
// once the scaffold gives way it hops off on the far side. What the stage
// did on the way is watched: the generators' must-kill flyers and ground
// troops, generator C's DANGER signs, the scaffolds giving way under the
// mech, the intact one's uprights.
inline constexpr double kScaffoldWalkOnFrom = 160;

struct StageThirtyFourProgress {
  bool flyersReleased = false;  // must-kill flyers (types 7, 11) from A and B
  bool troopsReleased = false;  // must-kill walkers and bombs (3, 5, 9) from C
  bool farGeneratorReleased = false;  // a heavy walker first: C beyond x 4480
  bool dangerShown = false;     // a DANGER sign while a C generator works
  bool generatorsHeld = false;  // a generator held the must-kill count
  // The scaffolds (by their x: a later one may take a fallen one's slot)
  // the mech stood on while they hung, and those that then gave way.
  std::set<int32_t> steppedOn;
  std::set<int32_t> scaffoldsGiven;
  bool burst = false;           // an intact one turned collapsing...
  int uprights = 0;             // ...and its uprights stood (the most seen)
};

inline bool IsHangingScaffold(const Enemy& e) {
  return e.state == ENEMY_ACTIVE && e.type == kStage34ScaffoldType &&
         (e.frame == SCAFFOLD_INTACT || e.frame == SCAFFOLD_COLLAPSING) && ScaffoldGivenWay(e) == 0;
}

inline bool DangerSignShown() {
  for (const InfoMarker& m : InfoMarkerPool) {
    if (m.state != 0 && m.type == MARKER_DANGER) return true;
  }
  return false;
}

inline void WatchStageThirtyFour(StageThirtyFourProgress& seen) {
  int uprights = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.mustKill && (e.type == 7 || e.type == 11)) seen.flyersReleased = true;
    if (e.mustKill && (e.type == 3 || e.type == 5 || e.type == 9)) seen.troopsReleased = true;
    if (e.type >= kStage34GeneratorAType && e.type <= kStage34GeneratorCType && e.mustKillHeld) {
      seen.generatorsHeld = true;
    }
    if (e.type == kStage34GeneratorCType && Stage34GeneratorStandsFar(e) == 1 &&
        GeneratorTicks(e) > 0) {
      seen.farGeneratorReleased = true;
    }
    if (e.type == kStage34GeneratorCType && DangerSignShown()) seen.dangerShown = true;
    if (e.type != kStage34ScaffoldType) continue;
    if (e.frame == SCAFFOLD_LEFT_UPRIGHT || e.frame == SCAFFOLD_RIGHT_UPRIGHT) ++uprights;
    const auto at = static_cast<int32_t>(e.x);
    if (ScaffoldGivenWay(e) == 0 && RiddenEnemy == e.slot) seen.steppedOn.insert(at);
    if (ScaffoldGivenWay(e) == 1 && seen.steppedOn.count(at) != 0) seen.scaffoldsGiven.insert(at);
  }
  if (uprights > 0) seen.burst = true;
  seen.uprights = std::max(seen.uprights, uprights);
}

inline const Enemy* HangingScaffoldAhead() {
  for (const Enemy& e : EnemyPool.records) {
    if (!IsHangingScaffold(e)) continue;
    const double left = e.x - e.boxHalfWidth;
    if (PlayerX > left - kScaffoldWalkOnFrom && PlayerX < e.x) return &e;
  }
  return nullptr;
}

inline void SteerThroughStageThirtyFour(StageClearSteer& steer, StageThirtyFourProgress& seen) {
  WatchStageThirtyFour(seen);


  area1_steering::AimAndFireAtTheNearest();
  platform::SetScriptedKey(kKeyArrowLeft, false);
  if (HangingScaffoldAhead() != nullptr) {
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    platform::SetScriptedKey(kKeyArrowRight, true);
    return;
  }
  WalkRightAndHop(steer);
}

// ---- stage 32 ------------------------------------------------------------------------

// The mech walks right, its gun on the nearest enemy, jumping gaps and
// walls; short of a platform still waiting over a gap it walks on without
// jumping, so the platform gives way under it, and jumps on from the
// falling platform to the far bank. The blade boss, once in its
// chase, is met worn down to its last hit point and shot down; its wreck
// falls to the camera's bottom bound and bursts, the gate opens and the mech
// walks on to the goal.
inline constexpr double kStage32PlatformApproach = 160;

struct StageThirtyTwoProgress {
  int16_t platformRidden = -1;    // the slot of the platform last stood on
  bool gaveWayUnderMech = false;  // the mech stood on a platform that fell
  bool bossActive = false;
  bool bossWornDown = false;
  bool ringThrown = false;        // the vent's spiral bullets flew
  bool bossShotDown = false;      // its hit points ran out
  bool wreckFell = false;
  bool wreckBurst = false;        // it burst at the camera's bottom bound
  double wreckBurstY = 0;
  int32_t bottomAtBurst = 0;
  bool bossGone = false;
  bool mustKillHeldWhileFalling = true;
};

inline void WatchStageThirtyTwo(StageThirtyTwoProgress& seen) {
  // The platform the mech last stood on: once it falls it gave way under it.
  if (RiddenEnemy >= 0 && RiddenEnemy < kEnemyPoolSize &&
      EnemyPool[RiddenEnemy].type == kStage32PlatformType) {
    seen.platformRidden = RiddenEnemy;
  }
  if (seen.platformRidden >= 0) {
    const Enemy& platform = EnemyPool[seen.platformRidden];
    if (platform.state == ENEMY_ACTIVE && platform.type == kStage32PlatformType &&
        Stage32PlatformFalling(platform) == 1) {
      seen.gaveWayUnderMech = true;
    }
  }
  if (!seen.ringThrown) {
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind >= kStage32SpiralKind &&
          b.kind <= kStage32ReverseSpiralKind) {
        seen.ringThrown = true;
      }
    }
  }
  const Enemy* boss = FindLiveEnemy(kStage32BossType);
  if (boss == nullptr) {
    if (seen.wreckFell) seen.bossGone = true;
    return;
  }
  if (boss->state == ENEMY_ACTIVE && boss->dormant == 0) seen.bossActive = true;
  if (boss->state >= ENEMY_DESTROYED && boss->hp <= 0) seen.bossShotDown = true;
  if (boss->state == ENEMY_WRECK_FALLING) {
    seen.wreckFell = true;
    if (MustKillCount == 0) seen.mustKillHeldWhileFalling = false;
  }
  if (boss->state == ENEMY_WRECK && !seen.wreckBurst) {
    seen.wreckBurst = true;
    seen.wreckBurstY = boss->y;
    seen.bottomAtBurst = CameraBoundBottom;
  }
}

inline const Enemy* Stage32PlatformAhead() {
  for (const Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE || e.type != kStage32PlatformType || e.slot >= 388) continue;
    if (Stage32PlatformFalling(e) != 0) continue;
    const double left = e.x - e.boxHalfWidth;
    if (left - PlayerX < kStage32PlatformApproach && e.x + e.boxHalfWidth > PlayerX) return &e;
  }
  return nullptr;
}

inline void SteerThroughStageThirtyTwo(StageClearSteer& steer, StageThirtyTwoProgress& seen) {
  WatchStageThirtyTwo(seen);
  platform::SetScriptedKey(kKeyArrowLeft, false);
  Enemy* boss = FindLiveEnemy(kStage32BossType);
  if (boss != nullptr && boss->state == ENEMY_ACTIVE && boss->subState >= BLADE_BOSS_CHASE &&
      !IsOffScreen(boss->x, boss->y, 0, 1)) {
    boss->hp = std::min(boss->hp, 1);
    seen.bossWornDown = true;
    area1_steering::FireAt(boss->x, boss->y);
  } else {
    area1_steering::AimAndFireAtTheNearest();
  }
  const Enemy* ridden =
      RiddenEnemy >= 0 && RiddenEnemy < kEnemyPoolSize ? &EnemyPool[RiddenEnemy] : nullptr;
  const bool onPlatform = ridden != nullptr && ridden->type == kStage32PlatformType;
  if (!onPlatform && Stage32PlatformAhead() != nullptr) {
    // No hop and no jet: the mech comes down and walks on.
    platform::SetScriptedKey(kKeyArrowRight, true);
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    return;
  }
  area1_steering::WalkRightJumpingGaps(steer);
}

// ---- stage 35 ------------------------------------------------------------------------

// Stage 35: the mech walks into the arena and stands at x 400 while the
// giant walker rises out of the ground, leaps and drops onto its place;
// once the walker has landed its core (met worn down to a few shots' worth)
// shows, and the mech shoots it from where it stands, stepping toward it
// when the walker walks it out of reach. When the wreck has come to rest the
// way on opens: with the walker gone from the must-kill count the whole map
// is the goal and the stage clears where the mech stands. Whatever the mech
// carries from stage 34, its gun reaches the core from below.
inline constexpr double kStage35StandX = 400;
inline constexpr int32_t kStage35WornDownCoreHp = 64;
inline constexpr double kStage35CoreReach = 200;

struct StageThirtyFiveProgress {
  bool rose = false;       // the walker rose out of the ground
  bool leapt = false;
  bool landed = false;     // its entrance ended and its core showed
  bool coreWornDown = false;
  bool coreShot = false;   // the core's death ended the walker
  bool wreckLay = false;   // the wreck came to rest
  bool unlockArmed = false;
};

inline void WatchStageThirtyFive(StageThirtyFiveProgress& seen) {
  if (ScrollUnlockArmed == 1 || ExitArmedFlag == 1) seen.unlockArmed = true;
  const Enemy* walker = FindLiveEnemy(kGiantWalkerType);
  if (walker == nullptr) return;
  if (walker->state == ENEMY_ACTIVE) {
    if (walker->subState == GIANT_WALKER_RISE) seen.rose = true;
    if (walker->subState == GIANT_WALKER_LEAP) seen.leapt = true;
    if (walker->subState >= GIANT_WALKER_WALK_AND_FIRE) seen.landed = true;
  }
  if (walker->forceDestroy == 1) seen.coreShot = true;
  if (walker->state == ENEMY_WRECK) seen.wreckLay = true;
}

inline void SteerThroughStageThirtyFive(StageClearSteer& steer, StageThirtyFiveProgress& seen) {
  WatchStageThirtyFive(seen);
  platform::SetScriptedKey(kKeyArrowLeft, false);
  Enemy* walker = FindLiveEnemy(kGiantWalkerType);
  if (walker == nullptr || walker->state == ENEMY_WRECK) {
    // The fight is over (or was never met): on to the goal.
    area1_steering::AimAndFireAtTheNearest();
    WalkRightAndHop(steer);
    return;
  }
  steer.jumpDown = false;
  platform::SetScriptedKey(kKeySpace, false);
  EnemyPart* core = walker->state == ENEMY_ACTIVE
                        ? GetOwnedPart(*walker, PartList::kFront, kGiantWalkerCoreSlot)
                        : nullptr;
  if (core == nullptr || core->state != PART_ACTIVE || core->shotTestMode < 2) {
    // The entrance, or the wreck's fall: wait in the arena.
    platform::SetScriptedKey(kKeyArrowRight, PlayerX < kStage35StandX && walker->state == ENEMY_ACTIVE);
    platform::SetScriptedMouse(400, 240, 0);
    return;
  }
  if (!seen.coreWornDown) {
    seen.coreWornDown = true;
    core->hp = std::min(core->hp, kStage35WornDownCoreHp);
  }
  const double dx = core->x - PlayerX;
  platform::SetScriptedKey(kKeyArrowRight, dx > kStage35CoreReach);
  platform::SetScriptedKey(kKeyArrowLeft, dx < -kStage35CoreReach);
  area1_steering::FireAt(core->x, core->y + core->visualOffsetY);
}

// ---- stage 29 ------------------------------------------------------------------------

// Stage 29: the mech walks out along the first deck to x 640 and stands
// there, over the sky where the jet platforms sway; the aircraft is met worn
// down (its core cut to a few shots' worth as soon as it flies), and the
// mech shoots the core whenever it is in view, until the aircraft falls.
inline constexpr int32_t kStage29WornDownCoreHp = 32;
inline constexpr double kStage29StandX = 640;

struct StageTwentyNineProgress {
  int platforms = 0;          // the most jet platforms seen at once
  bool platformSwayed = false;  // one moved from where it was put
  bool bossCame = false;
  bool coreWornDown = false;
  bool bossFell = false;      // shot through its core, it went down
  double bossFellFromY = 0;   // where it began to fall
  bool clearTimerSet = false;  // its crash cleared every enemy shot
};

inline void WatchStageTwentyNine(StageTwentyNineProgress& seen) {
  int platforms = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE || e.type != kStage29JetPlatformType) continue;
    ++platforms;
    if (e.y != Stage29DeckStartY(e)) seen.platformSwayed = true;
  }
  seen.platforms = std::max(seen.platforms, platforms);
  if (const Enemy* boss = FindLiveEnemy(kStage29AircraftBossType)) {
    seen.bossCame = true;
    if (boss->state == ENEMY_WRECK_FALLING && !seen.bossFell) {
      seen.bossFell = true;
      seen.bossFellFromY = boss->y;
    }
  }
  if (seen.bossFell && ProjectileClearTimer > 0) seen.clearTimerSet = true;
}

inline void SteerThroughStageTwentyNine(StageClearSteer&, StageTwentyNineProgress& seen) {
  WatchStageTwentyNine(seen);
  Enemy* boss = FindLiveEnemy(kStage29AircraftBossType);
  EnemyPart* core =
      boss != nullptr ? GetOwnedPart(*boss, PartList::kBack, kStage29CoreSlot) : nullptr;
  if (core != nullptr && core->state != PART_ACTIVE) core = nullptr;
  if (core != nullptr && core->hp > kStage29WornDownCoreHp) {
    core->hp = kStage29WornDownCoreHp;
    seen.coreWornDown = true;
  }
  if (core != nullptr && !IsOffScreen(core->x, core->y, 0, 1)) {
    stage_clear_run::StandAndFireAt(true, core->x, core->y);
  } else {
    stage_clear_run::StandAndFireAt(false, 0, 0);
  }
  platform::SetScriptedKey(kKeyArrowRight, PlayerX < kStage29StandX);
}

// ---- stage 30 ------------------------------------------------------------------------

// Stage 30: the drop ship holds the mech through the ride, the rockets and
// the bounces and throws it; once it stands the mech walks and hops on to
// the goal, its gun on the nearest enemy in view; it stands to shoot a
// generator's flyer in view (met worn down to a few shots' worth). What
// the ride did is kept for the run's checks.
inline constexpr int32_t kStage30WornDownFlyerHp = 48;
inline constexpr double kStage30MechFallOnShip = 24;

struct StageThirtyProgress {
  bool rode = false;            // ControlMode 1 with the ship carrying
  // Every carrying frame after the first the mech was on the ship: pinned
  // 56 px over its centre, then a frame of its own fall (onto the deck, or
  // after the falling wreck) and the deck's carry (at most one frame of the
  // flight, 8 px) on top.
  bool pinnedOverShip = true;
  bool wrecked = false;         // the third rocket hit
  int32_t mostBounces = 0;
  bool thrown = false;
  double throwX = 0;            // the ship where it threw the mech
  bool shipBlewUp = false;      // the skid ended: the wreck stands still
  bool controlBack = false;
  double landingX = 0;          // the mech when control came back
  int32_t cameraLeftAtLanding = 0;
  bool generatorHeldCount = false;
  // The generators' flyers, each by its slot and the frame it came out on.
  std::set<std::pair<int16_t, int32_t>> flyers;
};

inline void WatchStageThirty(StageThirtyProgress& seen) {
  if (const Enemy* ship = FindLive(kStage30DropShipType)) {
    Enemy& s = EnemyPool[ship->slot];
    if (DropShipPhase(s) == kDropShipCarrying && ControlMode == 1 && s.frameCount > 1) {
      seen.rode = true;
      const double overDeck = s.y - kDropShipRideHeight;
      const double dx = PlayerX - s.x;
      const double dy = PlayerY - overDeck;
      if (dx < 0 || dx > kDropShipSpeedX || dy < 0 || dy > kStage30MechFallOnShip) {
        seen.pinnedOverShip = false;
      }
    }
    if (s.frame == kDropShipDamagedFrame) seen.wrecked = true;
    seen.mostBounces = std::max(seen.mostBounces, DropShipBounces(s));
    if (DropShipPhase(s) == kDropShipCrashed && !seen.thrown) {
      seen.thrown = true;
      seen.throwX = s.x;
    }
    if (seen.thrown && s.vx == 0) seen.shipBlewUp = true;
  }
  if (seen.thrown && !seen.controlBack && ControlMode == 0) {
    seen.controlBack = true;
    seen.landingX = PlayerX;
    seen.cameraLeftAtLanding = CameraBoundLeft;
  }
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE) continue;
    if (e.type == kStage30GeneratorType && e.mustKillHeld && MustKillCount > 0) {
      seen.generatorHeldCount = true;
    }
    if (e.type == 7 && e.mustKill && e.verticalVariant) {
      seen.flyers.insert({e.slot, FrameCounter - e.frameCount});
    }
  }
}

// A generator's flyer in view, worn down as it is first seen; null none.
inline const Enemy* StageThirtyFlyerInView() {
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_ACTIVE || e.type != 7 || !e.mustKill || !e.verticalVariant) continue;
    if (IsOffScreen(e.x, e.y, 0, 1)) continue;
    e.hp = std::min(e.hp, kStage30WornDownFlyerHp);
    return &e;
  }
  return nullptr;
}

inline void SteerThroughStageThirty(StageClearSteer& steer, StageThirtyProgress& seen) {
  WatchStageThirty(seen);
  if (ControlMode != 0) {
    platform::SetScriptedKey(kKeyArrowRight, false);
    platform::SetScriptedKey(kKeySpace, false);
    return;
  }
  if (const Enemy* flyer = StageThirtyFlyerInView()) {
    steer.jumpDown = false;
    stage_clear_run::StandAndFireAt(true, flyer->x, flyer->y);
    return;
  }
  area1_steering::AimAndFireAtTheNearest();
  WalkRightAndHop(steer);
}

struct AreaThreeSteering {
  StageTwentyFiveProgress twentyFive;
  StageTwentySixProgress twentySix;
  StageTwentySevenProgress twentySeven;
  StageTwentyNineProgress twentyNine;
  StageThirtyProgress thirty;
  FactoryProgress thirtyOne, thirtyThree;
  StageThirtyTwoProgress thirtyTwo;
  StageThirtyFourProgress thirtyFour;
  StageThirtyFiveProgress thirtyFive;

  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaThreeSteering{};
    switch (stage) {
      case 25:
        SteerThroughStageTwentyFive(steer, twentyFive);
        break;
      case 31:
        SteerThroughTheFactory(steer, thirtyOne);
        break;
      case 33:
        SteerThroughTheFactory(steer, thirtyThree);
        break;
      case 26:
        SteerThroughStageTwentySix(steer, twentySix);
        break;
      case 27:
        SteerThroughStageTwentySeven(steer, twentySeven);
        break;
      case 32:
        SteerThroughStageThirtyTwo(steer, thirtyTwo);
        break;
      case 34:
        SteerThroughStageThirtyFour(steer, thirtyFour);
        break;
      case 35:
        SteerThroughStageThirtyFive(steer, thirtyFive);
        break;
      case 29:
        SteerThroughStageTwentyNine(steer, twentyNine);
        break;
      case 30:
        SteerThroughStageThirty(steer, thirty);
        break;
      default:
        WalkRightAndHop(steer);
        break;
    }
    area1_steering::WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area3_steering
