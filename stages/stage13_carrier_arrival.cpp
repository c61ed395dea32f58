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
  e.y += e.vy;
  StageScratch[3] = 0;
  switch (e.work0) {
    case 0:
      if (e.y >= 56) e.work0 = 1;
      break;
    case 1:  // braking into an upward drift
      e.vy = ApproachDouble(e.vy, StageScratch[1], -StageScratch[2]);
      StageScratch[3] = e.vy;
      if (e.vy == -StageScratch[2]) {
        e.work0 = 2;
        SpawnEnemyBasic(kArrivalLiftCode, e.x, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      }
      break;
    case 2:
      StageScratch[3] = e.vy;
      if (LiftLevel > kLiftRideOver) e.vy = ApproachDouble(e.vy, 0.06, -2.4);
      break;
    default:
      break;
  }
}

void UpdateStage13ExitContainer(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    ShareCarrierSpeeds();
    SetUpCarrierPod(e, StageScratch[0] * 2 / 3);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.y += e.vy;
  const double step = StageScratch[1] * 2 / 3;
  switch (e.work0) {
    case 0:
      if (e.y >= 192) e.work0 = 1;
      break;
    case 1: {
      const double drift = StageScratch[2] * -2 / 3;
      e.vy = ApproachDouble(e.vy, step, drift);
      if (e.vy == drift) e.work0 = 2;
      break;
    }
    case 2:
      if (LiftLevel > kLiftRideOver) e.vy = ApproachDouble(e.vy, step, StageScratch[0] * -2 / 3);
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
  const double v = e.vy;
  switch (e.work0) {
    case 0:  // down with the mech
      if (v == 0) PlaySoundEffect(SE_STAGE_1);
      e.vy = 1.6;
      if (e.y >= 384) {
        e.work0 = 1;
        PlayerVX = 3;
      }
      break;
    case 1:  // waiting for the mech to jump off
      e.vy = 0;
      if (PlayerX >= e.x + kJumpOffDistance) {
        if (StageEventFlags[0] < 0) {
          StageEventFlags[0] = 0;
        } else if (StageEventFlags[0] == 1) {
          e.work0 = 2;
        }
      }
      break;
    case 2:  // back up, empty
      if (e.y < 128) LiftLevel = 9999;
      if (e.vy == 0) PlaySoundEffect(SE_STAGE_1);
      e.vy = -1.6;
      if (e.y < 128) {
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
