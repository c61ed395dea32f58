// Stage 1: drop container, lift frame, lift and truck.
#include "stages/stage01_lift_and_truck.h"

#include <cmath>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr int16_t kDeckType = 24;
constexpr int16_t kPodLegType = 25;
constexpr int16_t kLandingShakeFrames = 5;
// Spawn codes the lift frame uses: the lift in the foreground band, the truck
// in band 1.
constexpr int32_t kLiftCode = 192 + 27;
constexpr int32_t kTruckCode = SpawnCode(1, 26);
// The lift the carriers of stages 13 and 24 send down, in the foreground band.
constexpr int32_t kCarrierLiftCode = 192 + 26;
constexpr double kTruckTopSpeed = 6.4;
// The truck is gone once it is this far outside the view.
constexpr double kTruckGoneMargin = 288.0;

// A carrier on its way down has landed once its y reaches landY; a hard
// landing shakes the view and throws up dust.
void LandCarrier(Enemy& e, double landY, bool hard) {
  if (e.y < landY) return;
  CarrierSceneStep(e) = 1;
  if (!hard) return;
  StartScreenShake(kLandingShakeFrames);
  SpawnLandingDust(e.x, e.y);
}

}  // namespace

void SpawnLandingDust(double x, double y) {
  // Pairs left then right, each a little wider and lower than the last.
  static constexpr struct {
    double dx, dy;
  } kClouds[6] = {{-186, 287}, {186, 287}, {-196, 290}, {196, 290}, {-206, 290}, {206, 290}};
  for (const auto& cloud : kClouds) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_STAGE_A, x + cloud.dx, y + cloud.dy, drawAngle, 0, 0.0, 1, 1.0);
  }
}

void SetUpDropContainer(Enemy& e, int16_t controlMode, double startY) {
  static constexpr PartTreeRow kDeck[] = {{PartList::kBack, 0, kDeckType, 0, 0, 0, -1, 0}};
  e.viewMargin = 96;
  e.despawnMargin = -1;
  e.state = ENEMY_ACTIVE;
  ControlMode = controlMode;
  CameraBoundTop += 16;
  e.x += 16;
  e.y = startY;
  e.vy = 2.4;
  BuildPartTree(e, kDeck);
}

void SetUpCarrierPod(Enemy& e, double vy) {
  e.viewMargin = 128;
  e.despawnMargin = -1;
  e.state = ENEMY_ACTIVE;
  e.x -= 16;
  LiftLevel = 0;
  e.y = -128;
  e.vy = vy;
}

void HangPodLegs(Enemy& e) {
  static constexpr PartTreeRow kLegs[] = {
      {PartList::kBack, 0, kPodLegType, -192, 60, 0, -1, 0},
      {PartList::kBack, 1, kPodLegType, 192, 60, 0, -1, 0},
  };
  BuildPartTree(e, kLegs);
}

bool RunCarrierScene(Enemy& e, const CarrierScene& scene) {
  e.y += e.vy;
  switch (CarrierSceneStep(e)) {
    case 0:
      LandCarrier(e, scene.landY, scene.landsHard);
      return false;
    case 1:
      e.vy = ApproachDouble(e.vy, scene.brakeStep, scene.hoverSpeed);
      if (e.vy != scene.hoverSpeed) return false;
      CarrierSceneStep(e) = 2;
      return true;
    case 2:
      if (LiftLevel > kLiftRideOver) e.vy = ApproachDouble(e.vy, scene.climbStep, scene.climbSpeed);
      if (e.y < scene.clearAboveY) {
        StageClearFlag = 1;
        StageClearCounter = 159;
        CarrierSceneStep(e) = 3;
      }
      return false;
    default:
      return false;  // climbing on at its last speed
  }
}

bool RideLift(Enemy& lift, double speed, double stopY) {
  if (lift.vy == 0) PlaySoundEffect(SE_STAGE_1);
  lift.vy = speed;
  return speed > 0 ? lift.y >= stopY : lift.y < stopY;
}

void ShareCarrierSpeeds() {
  StageScratch[0] = 2.4;   // cruise speed
  StageScratch[1] = 0.06;  // acceleration
  StageScratch[2] = 0.12;  // drift speed
}

void RunDriftingDropContainer(Enemy& e, int16_t controlMode) {
  if (e.state == ENEMY_SPAWNED) {
    ShareCarrierSpeeds();
    SetUpDropContainer(e, controlMode, -496);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // The lift moves with it: with its speed after the brake while braking,
  // with its speed at the frame's start from then on, not at all while it
  // falls.
  const int32_t step = CarrierSceneStep(e);
  const double speed = e.vy;
  const CarrierScene carrier = {56, false, StageScratch[1], -StageScratch[2], 0.06, -2.4,
                                kNeverClears};
  if (RunCarrierScene(e, carrier)) SpawnEnemyBasic(kCarrierLiftCode, e.x, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  StageScratch[3] = step == 1 ? e.vy : step == 2 ? speed : 0;
}

void RunExitContainer(Enemy& e, double clearAboveY) {
  if (e.state == ENEMY_SPAWNED) {
    ShareCarrierSpeeds();
    SetUpCarrierPod(e, StageScratch[0] * 2 / 3);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  const double step = StageScratch[1] * 2 / 3;
  const CarrierScene exit = {192, false, step, StageScratch[2] * -2 / 3, step,
                             StageScratch[0] * -2 / 3, clearAboveY};
  RunCarrierScene(e, exit);
}

void WalkMechOnBoard(Enemy& lift) {
  lift.vy = 0;
  PlayerVX = 3;
  if (PlayerX < kLiftBoardingX) return;
  CarrierLiftStep(lift) = 2;
  PlayerX = kLiftBoardingX;
  PlayerVX = 0;
}

void UpdateStage01DropContainer(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpDropContainer(e, 2, -480);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.y += e.vy;
  // The landing test follows the move, so the container settles one more
  // step further down on the next frame, and stays landed.
  if (CarrierSceneStep(e) == 0) {
    LandCarrier(e, 96, true);
  } else if (CarrierSceneStep(e) == 1) {
    e.vy = 0;
  }
}

void UpdateStage01LegPod(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCarrierPod(e, 1.6);
    HangPodLegs(e);
    return;
  }
  // It stops on the frame after it reaches 256, sends the lift and the
  // truck, and stays.
  static constexpr CarrierScene kPod = {256, false, kStopAtOnce, 0, 0, 0, kNeverClears};
  if (e.state != ENEMY_ACTIVE || !RunCarrierScene(e, kPod)) return;
  SpawnEnemyBasic(kLiftCode, e.x, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SpawnEnemyBasic(kTruckCode, e.x, 48, 0, 0, 0, 0, 0, 1, 0, 0, 0);
}

bool MoveLiftPlatform(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.frame = 0;
    e.state = ENEMY_ACTIVE;
    e.vy = 0;
    e.viewMargin = 48;
    if (!SetUpSolidBlock(e, 196, 16, 12)) return false;
    e.point0X = e.point0Y = e.y;
    KeepBlockPosition(e);
    return false;
  }
  if (e.state != ENEMY_ACTIVE) return false;
  KeepBlockPosition(e);
  LiftLevel = e.y - 16;
  e.y += e.vy;
  return true;
}

void UpdateStage01Lift(Enemy& e) {
  if (!MoveLiftPlatform(e) || CarrierLiftStep(e) != 0) return;
  if (RideLift(e, 1.6, 400)) {
    e.state = ENEMY_FREE;
    LiftLevel = 9999;
    StartScreenShake(kLandingShakeFrames);
  }
}

void UpdateStage01LiftDeckPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 112;
    part.x = part.owner != nullptr ? part.owner->x : part.x;
    part.y = -112;
  }
  if (part.state != PART_ACTIVE) return;
  part.positioned = 1;
  if (LiftLevel < kLiftRideOver) part.y = LiftLevel - 96;
}

void UpdateStage01PodLegPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
  }
  if (part.state == PART_ACTIVE) PlacePartOnOwner(part);
}

void BounceTruckBody(Enemy& truck) {
  const EnemyPart* wheel = GetFrontPart(truck, 0);
  const int16_t p = wheel != nullptr ? static_cast<int16_t>(wheel->phase / 2) : 0;
  truck.visualOffsetY = static_cast<int16_t>(TruncateToInt(std::fabs(GetRotatedX(0, 8, 0, p))));
}

void ThrowTruckPuffs(const Enemy& truck, double speed) {
  if (truck.frameCount % 5 != 0 || speed <= 3) return;
  static constexpr double kPuffX[3] = {-96, -22, 77};
  for (double dx : kPuffX) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_EXHAUST_PUFF, truck.x + dx, truck.y + 66, drawAngle, 0, 0.0, 1, 1.0);
  }
}

void UpdateStage01Truck(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.point0X = 0;
    e.viewMargin = 288;
    // On its first step the truck is put on a lift that has not yet
    // published its deck (LiftLevel still 0 from the lift frame), 64 px above
    // the map; the margin keeps the framework from taking that for leaving
    // the map. The truck removes itself once it has driven out of sight.
    e.despawnMargin = -1;
    e.moveDir = 1;
    e.facing = 3;
    e.frame = 4;
    SetEnemyBodyBox(e, 8, 56, 64, -1);
    static constexpr PartTreeRow kWheels[] = {
        {PartList::kFront, 0, 26, -71, 36, 0, -1, 0},
        {PartList::kFront, 1, 26, 27, 36, 0, -1, 0},
        {PartList::kFront, 2, 26, 97, 36, 0, -1, 0},
    };
    BuildPartTree(e, kWheels);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (LiftLevel > kLiftRideOver) {
    if (e.point0X == 0) PlaySoundEffect(SE_STAGE_2);
    e.point0X = ApproachDouble(e.point0X, 0.05, kTruckTopSpeed);
  } else {
    e.y = LiftLevel - 64;  // riding the lift
  }
  MoveGroundEnemy(e, {.hintMode = 1, .heldDir = e.moveDir, .speed = e.point0X, .noJump = 1});
  BounceTruckBody(e);
  if (IsOffScreen(e.x, e.y, kTruckGoneMargin, 1)) {
    e.state = ENEMY_FREE;
    StageClearFlag = 1;
    StageClearCounter = 159;
  }
  ThrowTruckPuffs(e, e.point0X);
}

void UpdateStage01TruckWheelPart(EnemyPart& part) { UpdateStage02TruckWheelPart(part); }

void UpdateStage02TruckWheelPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 28;
    part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
  }
  if (part.owner == nullptr || part.state > PART_ACTIVE) return;
  Enemy& owner = *part.owner;
  // A truck that has become a solid block leaves its wheels as they are.
  if (owner.solidKind != kSolidKindNone) return;
  part.frame = 0;
  if (owner.frame % 4 != 0) {
    part.frame = -1;  // the braking pictures show no wheels
    return;
  }
  AnimateWheelPart(5, owner, part);
  part.drawAngle = part.phase;
}

void UpdateStage01DustEffect(int16_t slot) {
  Effect& dust = EffectTable[slot];
  // Six pictures of nine frames each, then nine frames of nothing.
  if (!StepPuffPictures(dust, 64, 9)) return;
  if (IsOffScreen(dust.x, dust.y, dust.margin, 1)) dust.state = EFFECT_FREE;
}

void RegisterStage01LiftAndTruck() {
  RouteStageEnemy(1, 24, UpdateStage01DropContainer);
  RouteStageEnemy(1, 25, UpdateStage01LegPod);
  RouteStageEnemy(1, 26, UpdateStage01Truck);
  RouteStageEnemy(1, 27, UpdateStage01Lift);
  RouteStagePart(1, 24, UpdateStage01LiftDeckPart);
  RouteStagePart(1, 25, UpdateStage01PodLegPart);
  RouteStagePart(1, 26, UpdateStage01TruckWheelPart);
  RouteStageEffect(1, EFFECT_STAGE_A, UpdateStage01DustEffect);
}
