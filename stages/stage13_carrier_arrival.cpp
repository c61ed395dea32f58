// Stage 13: arrival by carrier and lift.
#include "stages/stage13_carrier_arrival.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "stages/stage01_lift_and_truck.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

// The lift sends itself back once the mech is this far to its right and
// the stage events report it airborne.
constexpr double kJumpOffDistance = 180;

}  // namespace

void UpdateStage13DropContainer(Enemy& e) {
  // It brings the mech hidden.
  RunDriftingDropContainer(e, 2);
}

void UpdateStage13ExitContainer(Enemy& e) { RunExitContainer(e, kCarrierClimbedOutY); }

void UpdateStage13Lift(Enemy& e) {
  const bool settingUp = e.state == ENEMY_SPAWNED;
  if (!MoveLiftPlatform(e)) {
    if (settingUp && e.state == ENEMY_ACTIVE) {
      e.despawnMargin = -1;
      // The mech appears, held, standing above the lift.
      ControlMode = 1;
      PlayerX = e.x;
      PlayerY = e.y - 128;
      PlayerVX = 0;
    }
    return;
  }
  switch (CarrierLiftStep(e)) {
    case 0:  // down with the mech
      if (RideLift(e, 1.6, 384)) {
        CarrierLiftStep(e) = 1;
        PlayerVX = 3;
      }
      break;
    case 1:  // waiting for the mech to jump off
      e.vy = 0;
      if (PlayerX >= e.x + kJumpOffDistance) {
        if (StageEventFlags[0] < 0) {
          StageEventFlags[0] = 0;
        } else if (StageEventFlags[0] == 1) {
          CarrierLiftStep(e) = 2;
        }
      }
      break;
    case 2:  // back up, empty
      if (RideLift(e, -1.6, 128)) {
        LiftLevel = 9999;
        e.vy = 0;
        e.state = ENEMY_FREE;
      }
      break;
    default:
      break;
  }
  e.vy += StageScratch[3];
}

void UpdateStage13LiftDeckPart(EnemyPart& part) {
  UpdateStage01LiftDeckPart(part);
  if (LiftLevel > kLiftRideOver) part.state = PART_FREE;
  part.y -= 3;
}

void RegisterStage13CarrierArrival() {
  RouteStageEnemy(13, 24, UpdateStage13DropContainer);
  RouteStageEnemy(13, 25, UpdateStage13ExitContainer);
  RouteStageEnemy(13, 26, UpdateStage13Lift);
  RouteStagePart(13, 24, UpdateStage13LiftDeckPart);
}
