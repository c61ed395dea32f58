// Stages 12 and 36: departure by carrier and lift.
#include "stages/stage12_carrier_departure.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "stages/stage01_lift_and_truck.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

constexpr int16_t kShakeFrames = 5;
constexpr int32_t kDepartureLiftCode = 192 + 26;  // foreground band, type 26
// Stages that run this set: 12 ends AREA 1, 36 ends AREA 3.
constexpr int16_t kDepartureStages[2] = {12, 36};

}  // namespace

void UpdateStage12DropContainer(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpDropContainer(e, 1, -480);
    return;
  }
  // It lands hard at 96, stops on the next frame and sends the lift down;
  // after the ride it climbs away at up to 2.4.
  static constexpr CarrierScene kCarrier = {96, true, kStopAtOnce, 0, 0.12, -2.4, kNeverClears};
  if (e.state != ENEMY_ACTIVE || !RunCarrierScene(e, kCarrier)) return;
  SpawnEnemyBasic(kDepartureLiftCode, e.x, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void UpdateStage12LegPod(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCarrierPod(e, 1.6);
    HangPodLegs(e);
    return;
  }
  // It comes down to 256 and stops; after the ride it climbs at up to 1.6,
  // and its climb out of the view clears the stage.
  static constexpr CarrierScene kPod = {
      256, false, kStopAtOnce, 0, 0.08, -1.6, kCarrierClimbedOutY};
  if (e.state == ENEMY_ACTIVE) RunCarrierScene(e, kPod);
}

void UpdateStage12Lift(Enemy& e) {
  if (!MoveLiftPlatform(e)) return;
  switch (CarrierLiftStep(e)) {
    case 0:  // down
      if (RideLift(e, 1.6, 400)) {
        CarrierLiftStep(e) = 1;
        StartScreenShake(kShakeFrames);
      }
      break;
    case 1:  // waiting while the mech walks on
      WalkMechOnBoard(e);
      break;
    case 2:  // up with the mech
      if (RideLift(e, -1.6, 128)) {
        e.vy = 0;
        LiftLevel = 9999;
        ControlMode = 2;
        e.state = ENEMY_FREE;
        StartScreenShake(kShakeFrames);
      }
      break;
    default:
      break;
  }
}

void UpdateStage12LiftDeckPart(EnemyPart& part) {
  UpdateStage01LiftDeckPart(part);
  if (LiftLevel > kLiftRideOver) part.state = PART_FREE;
  part.y -= 5;
}

void UpdateStage12PodLegPart(EnemyPart& part) { UpdateStage01PodLegPart(part); }

void RegisterStage12CarrierDeparture() {
  for (int16_t stage : kDepartureStages) {
    RouteStageEnemy(stage, 24, UpdateStage12DropContainer);
    RouteStageEnemy(stage, 25, UpdateStage12LegPod);
    RouteStageEnemy(stage, 26, UpdateStage12Lift);
    RouteStagePart(stage, 24, UpdateStage12LiftDeckPart);
    RouteStagePart(stage, 25, UpdateStage12PodLegPart);
    RouteStageEffect(stage, 30, UpdateStage01DustEffect);
  }
  // The stage-24 escape and the stage-13 arrival reuse the deck and legs.
  RouteStagePart(24, 24, UpdateStage12LiftDeckPart);
  RouteStagePart(24, 25, UpdateStage12PodLegPart);
  RouteStagePart(13, 25, UpdateStage12PodLegPart);
}
