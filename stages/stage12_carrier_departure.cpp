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
// The lift walks the mech on until it stands here.
constexpr double kBoardingX = 416;
// Stages that run this set: 12 ends AREA 1, 36 ends AREA 3.
constexpr int16_t kDepartureStages[2] = {12, 36};

}  // namespace

void UpdateStage12DropContainer(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpDropContainer(e, 1, -480);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.y += e.vy;
  switch (e.work0) {
    case 0:
      if (e.y >= 96) {
        e.work0 = 1;
        StartScreenShake(kShakeFrames);
        SpawnLandingDust(e.x, e.y);
      }
      break;
    case 1:
      e.vy = 0;
      e.work0 = 2;
      SpawnEnemyBasic(kDepartureLiftCode, e.x, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      break;
    case 2:
      if (LiftLevel > kLiftRideOver) e.vy = ApproachDouble(e.vy, 0.12, -2.4);
      break;
    default:
      break;
  }
}

void UpdateStage12LegPod(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCarrierPod(e, 1.6);
    HangPodLegs(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.y += e.vy;
  switch (e.work0) {
    case 0:
      if (e.y >= 256) e.work0 = 1;
      break;
    case 1:
      e.vy = 0;
      e.work0 = 2;
      break;
    case 2:
      if (LiftLevel > kLiftRideOver) e.vy = ApproachDouble(e.vy, 0.08, -1.6);
      if (e.y < -128) {
        StageClearFlag = 1;
        StageClearCounter = 159;
        e.work0 = 3;
      }
      break;
    default:
      break;  // climbing on at its last speed
  }
}

void UpdateStage12Lift(Enemy& e) {
  if (!MoveLiftPlatform(e)) return;
  const double v = e.vy;
  switch (e.work0) {
    case 0:  // down
      if (v == 0) PlaySoundEffect(SE_STAGE_1);
      e.vy = 1.6;
      if (e.y >= 400) {
        e.work0 = 1;
        StartScreenShake(kShakeFrames);
      }
      break;
    case 1:  // waiting while the mech walks on
      e.vy = 0;
      PlayerVX = 3;
      if (PlayerX >= kBoardingX) {
        e.work0 = 2;
        PlayerX = kBoardingX;
        PlayerVX = 0;
      }
      break;
    case 2:  // up with the mech
      if (v == 0) PlaySoundEffect(SE_STAGE_1);
      e.vy = -1.6;
      if (e.y < 128) {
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
