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

#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/walk_steering.h"
#include "stages/stage25_catapult_and_flyers.h"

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

struct AreaThreeSteering {
  StageTwentyFiveProgress twentyFive;


  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaThreeSteering{};
    switch (stage) {
      case 25:
        SteerThroughStageTwentyFive(steer, twentyFive);
        break;
      default:
        WalkRightAndHop(steer);
        break;
    }
    area1_steering::WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area3_steering
