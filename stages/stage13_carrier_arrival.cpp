// Stage 13: arrival by carrier and lift.
#include "stages/stage13_carrier_arrival.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "stages/stage01_lift_and_truck.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

constexpr int32_t kArrivalLiftCode = 192 + 26;  // foreground band, type 26
// The lift sends itself back once the mech is this far to its right and
// the stage events report it airborne.
constexpr double kJumpOffDistance = 180;

void ShareCarrierSpeeds() {
  StageScratch[0] = 2.4;   // cruise speed
  StageScratch[1] = 0.06;  // acceleration
  StageScratch[2] = 0.12;  // drift speed
}

}  // namespace

void UpdateStage13DropContainer(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    ShareCarrierSpeeds();
    SetUpDropContainer(e, 2, -496);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // From 56 it brakes into an upward drift and sends the lift down; after
  // the ride it climbs away at up to 2.4. The lift moves with it: with its
  // speed after the brake while braking, with its speed at the frame's
  // start from then on, not at all while it falls.
  const int32_t step = CarrierSceneStep(e);
  const double speed = e.vy;
  const CarrierScene carrier = {56, false, StageScratch[1], -StageScratch[2], 0.06, -2.4,
                                kNeverClears};
  if (RunCarrierScene(e, carrier)) SpawnEnemyBasic(kArrivalLiftCode, e.x, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  StageScratch[3] = step == 1 ? e.vy : step == 2 ? speed : 0;
}

void UpdateStage13ExitContainer(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    ShareCarrierSpeeds();
    SetUpCarrierPod(e, StageScratch[0] * 2 / 3);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Two thirds of the carriers' speeds: it brakes from 192 into a drift and
  // after the ride climbs out of the view, which clears the stage.
  const double step = StageScratch[1] * 2 / 3;
  const CarrierScene exit = {192, false, step, StageScratch[2] * -2 / 3, step,
                             StageScratch[0] * -2 / 3, kCarrierClimbedOutY};
  RunCarrierScene(e, exit);
}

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
