// Stage 40: the staircase lift with its steps, the flyers and diving drones
// kept out of its zone, and the gate.
#include "stages/stage40_staircase_lift.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/area4_enemies.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/gates_and_placers.h"
#include "enemies/standard/shared_parts.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// ---- the lift ---------------------------------------------------------------------

// The deck's box: 16 px above and below its centre line; a step is a 32-px
// block.
constexpr int16_t kStage40DeckUp = 16;
constexpr int16_t kStage40DeckDown = 16;
constexpr int16_t kStepHalf = 16;
// Seen from 336 px off the view (the staircase hangs far below the deck).
constexpr double kLiftViewMargin = 336;
// The deck stands 16 px right of its map cell.
constexpr double kDeckShiftX = 16;
// The steps: foreground band, type 24, the step's parameter.
constexpr int32_t kStepCode = SpawnCode(3, 24);
// The zone around the lift that flyers and drones keep out of: from the
// deck's top 16 px above its centre down to 336 px below it, left of its
// right edge.
constexpr double kZoneAbove = 16;
constexpr double kZoneBelow = 336;
// The ride starts once the mech is less than this inside either end of the
// deck.
constexpr double kStage40BoardingInset = 16;
constexpr int16_t kStage40LiftShake = 4;
// The camera sees no lower than this below the deck.
constexpr double kCameraBelowDeck = 160;
// A mech standing left of the deck's left end is walked after it at 3 px a
// frame; within 240 px of the deck's middle it is made to jump on.
constexpr double kStage40WalkBackSpeed = 3.0;
constexpr double kJumpRequestReach = 240;
// The mech jumps only while its bob is below this (it is not crouching).
constexpr int16_t kStage40JumpBobLimit = 12;

// StageEventFlags[0] on stage 40: the catch-up jump. -1 none asked for
// (the mech on board), 0 asked for, 1 under way (the stage script counts
// 16 frames), 2 its climb over.
constexpr int16_t kJumpNone = -1;
constexpr int16_t kJumpAsked = 0;
constexpr int16_t kJumpClimbOver = 2;

bool IsDeck(const Enemy& lift) { return lift.frame == kStage40DeckParam; }

// The deck a step follows, while its linked record still is that deck: a
// freed deck's slot may hold anything else by now.
const Enemy* FollowedDeck(const Enemy& step) {
  const Enemy* deck = step.linkedEnemy;
  if (deck == nullptr || deck->state != ENEMY_ACTIVE || deck->type != step.type ||
      !IsDeck(*deck)) {
    return nullptr;
  }
  return deck;
}

void SetUpLift(Enemy& lift) {
  lift.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(lift, -1, 0);
  lift.vx = lift.vy = kStage40LiftSpeed;
  lift.viewMargin = kLiftViewMargin;
  RegisterSolidEnemy(lift, kSolidKindBlock);
  lift.x += kDeckShiftX;
  KeepBlockPosition(lift);
  Stage40LiftCameraBottom(lift) = CameraBoundBottom;
  Stage40LiftWalkingMechBack(lift) = 0;
  if (!IsDeck(lift)) {
    SetEnemyBodyBox(lift, kStepHalf, kStepHalf, kStepHalf, -1);
    return;
  }
  SetEnemyBodyBox(lift, kStage40DeckHalfWidth, kStage40DeckUp, kStage40DeckDown, -1);
  for (const Stage40StepPlace& place : kStage40StepPlaces) {
    Enemy* step = SpawnEnemyBasic(kStepCode, lift.x + place.spawnX, lift.y + place.spawnY, 0, -1,
                                  -1, 0, kStage40StepParam, 0, 0, 0, 0);
    if (step == nullptr) continue;
    step->linkedEnemy = &lift;
    Stage40StepOffsetX(*step) = place.offsetX;
    Stage40StepOffsetY(*step) = place.offsetY;
  }
}

void PublishLiftZone(Enemy& deck) {
  const bool over = Stage40LiftRide(deck) > STAGE40_LIFT_RIDING;
  StageScratch[kStage40ZoneRight] = over ? 0 : deck.x + kStage40DeckHalfWidth;
  StageScratch[kStage40ZoneTop] = over ? 0 : deck.y - kZoneAbove;
  StageScratch[kStage40ZoneBottom] = over ? 0 : deck.y + kZoneBelow;
}

void RideLift(Enemy& deck) {
  switch (Stage40LiftRide(deck)) {
    case STAGE40_LIFT_WAITING:
      // The mech only has to come near: on board or not, the ride starts.
      if (std::fabs(PlayerX - deck.x) < deck.boxHalfWidth - kStage40BoardingInset) {
        Stage40LiftRide(deck) = STAGE40_LIFT_RIDING;
        StartScreenShake(kStage40LiftShake);
        PlaySoundEffect(SE_STAGE_0);
      }
      break;
    case STAGE40_LIFT_RIDING:
      if (!IsSoundEffectPlaying(SE_STAGE_0)) SetSoundEffectLoop(SE_STAGE_1, true);
      deck.x += deck.vx;
      deck.y += deck.vy;
      if (deck.y >= kStage40LiftEndY) {
        deck.vx = deck.vy = 0;
        StartScreenShake(kStage40LiftShake);
        Stage40LiftRide(deck) = STAGE40_LIFT_ARRIVED;
        SetSoundEffectLoop(SE_STAGE_1, false);
        PlaySoundEffect(SE_STAGE_2);
      }
      break;
    default:
      break;
  }
}

// A mech left behind on the ground is walked right after the lift and made
// to jump on; it has its controls back once it stands on the deck.
void BringMechBack(Enemy& deck) {
  const bool onDeck = RiddenEnemy == deck.slot;
  if (PlayerX < deck.x - kStage40DeckHalfWidth && PlayerAirState == 0 && !onDeck) {
    Stage40LiftWalkingMechBack(deck) = 1;
  }
  if (Stage40LiftWalkingMechBack(deck) == 1) {
    if (onDeck) Stage40LiftWalkingMechBack(deck) = 0;
    ControlMode = 1;
    PlayerBulletHitOverride = 1;
    PlayerVX = kStage40WalkBackSpeed;
    // A jump that missed the deck: the mech has landed on the ground again
    // after its climb, so it may be asked to jump once more; without this it
    // would walk right under the script for ever.
    if (StageEventFlags[0] == kJumpClimbOver && PlayerAirState == 0 && !onDeck) {
      StageEventFlags[0] = kJumpNone;
      PlayerAirAux = 0;
    }
    if (PlayerX > deck.x - kJumpRequestReach && PlayerAirState == 0 &&
        PlayerBob < kStage40JumpBobLimit && StageEventFlags[0] < 0) {
      StageEventFlags[0] = kJumpAsked;
    }
  }
  if (onDeck) {
    PlayerAirAux = 0;
    ControlMode = 0;
    PlayerBulletHitOverride = 0;
    StageEventFlags[0] = kJumpNone;
  }
}

void PullCameraWithDeck(Enemy& deck) {
  const int32_t bottom = TruncateToInt(deck.y + kCameraBelowDeck);
  CameraBoundBottom = std::min(bottom, Stage40LiftCameraBottom(deck));
}

// ---- flyers and drones --------------------------------------------------------------

bool ZoneStands() { return StageScratch[kStage40ZoneRight] > 0; }

// Inside the lift's zone: its box reaches between the zone's top and bottom
// and not past its right edge.
bool IsInLiftZone(const Enemy& e) {
  return e.y + e.boxDown >= StageScratch[kStage40ZoneTop] &&
         e.y - e.boxDown <= StageScratch[kStage40ZoneBottom] &&
         e.x - e.boxHalfWidth <= StageScratch[kStage40ZoneRight];
}

// A flyer or drone in the zone is sent out of it: up while above the deck's
// top, else right.
void PushOutOfLiftZone(Enemy& e) {
  if (e.state != ENEMY_ACTIVE || !ZoneStands() || !IsInLiftZone(e)) return;
  e.speed = kStage40ZonePushSpeed;
  e.spawnAngle = e.y < StageScratch[kStage40ZoneTop] ? kAngleUp : kAngleRight;
}

constexpr double kFlyerBrake = 0.1;
constexpr double kFlyerChargeSpeed = 4.8;
// A flyer heads up-left when the mech is left of it, else down-right.
constexpr int16_t kHeadUpLeft = 640;
constexpr int16_t kHeadDownRight = 128;

int16_t HeadingAwayFromStart(const Enemy& e) {
  return PlayerX < e.x ? kHeadUpLeft : kHeadDownRight;
}

// The drone.
constexpr int32_t kDroneHitPoints = 64;
constexpr int16_t kDroneRadius = 15;
constexpr int16_t kDroneBox = 16;
constexpr double kDroneViewMargin = 32;
constexpr double kStage40DroneCruise = 4.0;
constexpr double kDroneSide = 60;
constexpr double kStage40DroneHoverHeight = 200;
constexpr double kDroneApproachStep = 0.05;
constexpr double kDroneHoverCruise = 4.0;
constexpr double kDroneStrikeReach = 96;
constexpr int32_t kDroneHoverLimit = 320;
constexpr int16_t kDroneFlameType = 24;
constexpr int16_t kDroneFlameX = -18;
// The glow part's parameter that starts it lit and stepping its pictures.
constexpr int16_t kDroneGlowParam = 12;

void SetDroneGlow(Enemy& drone, int16_t value) {
  if (EnemyPart* glow = GetFrontPart(drone, 0)) glow->blendValue = value;
}

void SetUpDrone(Enemy& drone) {
  drone.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(drone, kDroneHitPoints, 1);
  SetEnemyHitCircle(drone, 0, kDroneRadius, 0, 0);
  SetEnemyBodyBox(drone, kDroneBox, kDroneBox, kDroneBox, -1);
  drone.frame = 0;
  drone.viewMargin = kDroneViewMargin;
  drone.despawnMargin = -1;
  drone.speed = kStage40DroneCruise;
  drone.airborne = 1;
  SpawnEnemyPartInBackList(0, kDroneFlameType, kDroneFlameX, 0, kAngleLeft, drone, nullptr, 0);
  SpawnEnemyPartInFrontList(0, kGlowPartType, 0, 0, 0, drone, nullptr, kDroneGlowParam);
  drone.spawnAngle = HeadingAwayFromStart(drone);
  Stage40DroneSide(drone) = drone.slot % 2 == 0 ? kDroneSide : -kDroneSide;
  Stage40DroneCruise(drone) = 5 + GameRandom() % 3;
  Stage40DroneHoverX(drone) = PlayerX;
  Stage40DroneHoverY(drone) = PlayerY - kStage40DroneHoverHeight;
  SetEnemyPushDirTowardPlayer(drone);
  drone.bodyAngle = kAngleUp;
}

// Phase 0: in along its first heading until it has been on screen, then it
// brakes at its hover point beside and above the mech, bobs there, and
// picks its dive once near the mech or tired of hovering.
void HoverDrone(Enemy& drone) {
  const bool deadline = drone.frameCount > kStage40AttackDeadline;
  if (!IsOffScreen(drone.x, drone.y, 0, 1) || deadline) Stage40DroneSeenOnScreen(drone) = 1;
  SetDroneGlow(drone, 0);
  Stage40DroneHoverFrames(drone) += 1;
  Stage40DroneHoverX(drone) = PlayerX + Stage40DroneSide(drone);
  Stage40DroneHoverY(drone) = PlayerY - kStage40DroneHoverHeight;
  if (Stage40DroneSeenOnScreen(drone) == 0) {
    drone.speed = ApproachDouble(drone.speed, kDroneApproachStep, Stage40DroneCruise(drone));
  } else if (Stage40DroneHovering(drone) == 0) {
    TurnFlierToward(drone, Stage40DroneHoverX(drone), Stage40DroneHoverY(drone));
    drone.speed = ApproachDouble(drone.speed, kDroneApproachStep, 0.0);
    if (drone.speed == 0.0) {
      Stage40DroneHovering(drone) = 1;
      drone.spawnAngle = kAngleUp;
      drone.lowGravity = 0;
    }
  }
  if (Stage40DroneHovering(drone) != 1) return;
  BobBomberOnTheSpot(drone);
  Stage40DroneCruise(drone) = kDroneHoverCruise;
  const double aimX = PlayerAimX();
  const double aimY = PlayerAimY();
  const bool near = GetDistance(drone.x, drone.y, aimX, aimY) < kDroneStrikeReach;
  const bool onScreen = !IsOffScreen(drone.x, drone.y, 0, 1);
  if (!((near || Stage40DroneHoverFrames(drone) > kDroneHoverLimit) && onScreen) && !deadline) {
    return;
  }
  Stage40DroneDiveAngle(drone) = GetAngleTo(drone.x, drone.y, aimX, aimY);
  const bool clear =
      !IsLineToPlayerBlocked(Stage40DroneDiveAngle(drone), drone.x, drone.y) && StageClearFlag == 0;
  if (clear || deadline) {
    SetDroneGlow(drone, 1);  // it fades in
    drone.subState = 1;
    drone.contactDamage = 1;
    Stage40DroneHoverFrames(drone) = 0;
  }
}

void DronePhases(Enemy& drone) {
  switch (drone.subState) {
    case 0:
      HoverDrone(drone);
      break;
    case 1:
      TurnBomberIntoDive(drone);
      break;
    case 2:
      SpeedBomberDive(drone);
      break;
    default:
      break;
  }
}

}  // namespace

void UpdateStage40DiagonalLift(Enemy& lift) {
  if (lift.state == ENEMY_SPAWNED) {
    SetUpLift(lift);
    return;
  }
  if (lift.state != ENEMY_ACTIVE) return;
  KeepBlockPosition(lift);
  if (!IsDeck(lift)) {
    // A step whose deck is gone stays where it is.
    if (const Enemy* deck = FollowedDeck(lift)) {
      lift.x = deck->x + Stage40StepOffsetX(lift);
      lift.y = deck->y + Stage40StepOffsetY(lift);
      lift.vx = deck->vx;
      lift.vy = deck->vy;
    }
    return;
  }
  PublishLiftZone(lift);
  RideLift(lift);
  if (Stage40LiftRide(lift) > STAGE40_LIFT_WAITING) BringMechBack(lift);
  PullCameraWithDeck(lift);
}

void UpdateStage40Flyer(Enemy& flyer) {
  const int16_t stateBefore = flyer.state;
  UpdateArea4Type09Flyer(flyer);
  if (flyer.subState < kStage40FlyerBraking && flyer.frameCount > kStage40AttackDeadline) {
    flyer.subState = kStage40FlyerBraking;
  }
  if (flyer.subState == kStage40FlyerBraking) {
    flyer.speed = ApproachDouble(flyer.speed, kFlyerBrake, 0.0);
    if (flyer.speed == 0.0) {
      flyer.subState = kStage40FlyerCharging;
      flyer.spawnAngle = GetAngleTo(flyer.x, GetEnemyVisualY(flyer), PlayerAimX(), PlayerAimY());
    }
  } else if (flyer.subState == kStage40FlyerCharging) {
    flyer.speed = ApproachDouble(flyer.speed, kFlyerBrake, kFlyerChargeSpeed);
  }
  if (flyer.subState >= kStage40FlyerBraking && IsOffScreen(flyer.x, flyer.y, flyer.viewMargin, 1)) {
    flyer.state = ENEMY_FREE;
    return;
  }
  if (stateBefore == ENEMY_SPAWNED && flyer.state == ENEMY_ACTIVE) {
    flyer.spawnAngle = HeadingAwayFromStart(flyer);
    flyer.despawnMargin = -1;
  }
  PushOutOfLiftZone(flyer);
}

void UpdateStage40Gate(Enemy& gate) {
  UpdateType12Gate(gate);
  gate.despawnMargin = -1;
}

void UpdateStage40DivingDrone(Enemy& drone) {
  switch (drone.state) {
    case ENEMY_SPAWNED:
      SetUpDrone(drone);
      break;
    case ENEMY_ACTIVE: {
      FlierFrame frame;
      frame.cruiseSpeed = kStage40DroneCruise;
      frame.stageClearNoContact = 1;
      frame.glow = GetFrontPart(drone, 0);
      frame.bounceStops = 1;
      frame.armedHitDestroys = 1;
      frame.phases = DronePhases;
      frame.afterCollision = PushOutOfLiftZone;
      RunFlierFrame(drone, frame);
      break;
    }
    case ENEMY_DESTROYED:
      DieInBlast(drone);
      break;
    default:
      break;
  }
}

void RegisterStage40StaircaseLift() {
  RouteStageEnemy(40, 24, UpdateStage40DiagonalLift);
  RouteStageEnemy(40, 25, UpdateStage40Flyer);
  RouteStageEnemy(40, 26, UpdateStage40Gate);
  RouteStageEnemy(40, 27, UpdateStage40DivingDrone);
  RouteStagePart(40, kDroneFlameType, UpdateArea1Type15DecorPart);
}
