// Stage 40: the ride down a long diagonal shaft on a staircase lift. A wide
// deck with six invisible solid steps hanging below it in a diagonal line
// starts down and to the right at 0.8 px a frame once the mech comes near,
// pulling the camera's bottom bound along, until the deck reaches y 3088.
// A mech left behind on the ground is walked after the lift and made to
// jump back on board. Flyers and diving drones attack during the ride, kept
// out of the lift's zone; a standard shutter gate closes the way on.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The deck stops once its y reaches this.
inline constexpr double kStage40LiftEndY = 3088;
// The deck's half width (its body box), and its speed down and right.
inline constexpr int16_t kStage40DeckHalfWidth = 192;
inline constexpr double kStage40LiftSpeed = 0.8;
// The map parameters of the lift: the deck, and one of its steps.
inline constexpr int16_t kStage40DeckParam = 0;
inline constexpr int16_t kStage40StepParam = 1;
// The steps: six, each spawned at its place under the deck with the offset
// it then keeps from it.
inline constexpr int kStage40Steps = 6;
struct Stage40StepPlace {
  int16_t spawnX, spawnY;    // from the deck at its set-up
  int16_t offsetX, offsetY;  // kept from the deck every frame
};
inline constexpr Stage40StepPlace kStage40StepPlaces[kStage40Steps] = {
    {96, 32, 128, 32},   {64, 64, 96, 64},     {32, 96, 64, 96},
    {0, 128, 32, 128},   {-32, 160, 0, 160},   {-64, 192, -32, 192},
};
// The lift's zone in StageScratch, rewritten by the deck every frame and
// all 0 once the ride is over: its right edge, its top and its bottom.
inline constexpr int kStage40ZoneRight = 0;
inline constexpr int kStage40ZoneTop = 1;
inline constexpr int kStage40ZoneBottom = 2;
// A flyer or drone in the zone is pushed out of it at this speed.
inline constexpr double kStage40ZonePushSpeed = 1.6;
// Frames after which a flyer charges and a drone dives whatever happens.
inline constexpr int32_t kStage40AttackDeadline = 1600;

// What the stage-40 objects keep in their scratch fields.
// The deck's ride: 0 waiting, 1 riding, 2 arrived (Stage40LiftRide).
enum Stage40LiftRide : int32_t { STAGE40_LIFT_WAITING = 0, STAGE40_LIFT_RIDING = 1, STAGE40_LIFT_ARRIVED = 2 };
inline int32_t& Stage40LiftRide(Enemy& deck) { return deck.work0; }
// The camera's bottom bound when the deck was set up: the bound it pulls
// never goes past it.
inline int32_t& Stage40LiftCameraBottom(Enemy& deck) { return deck.work1; }
// 1 while the deck walks a mech left behind back to it.
inline int32_t& Stage40LiftWalkingMechBack(Enemy& deck) { return deck.work2; }
// A step's place relative to its deck.
inline double& Stage40StepOffsetX(Enemy& step) { return step.point0X; }
inline double& Stage40StepOffsetY(Enemy& step) { return step.point0Y; }

// The drone's frames spent hovering, the angle of its dive, 1 once it has
// stopped above the mech, 1 once it has been on screen.
inline int32_t& Stage40DroneHoverFrames(Enemy& drone) { return drone.work0; }
inline int32_t& Stage40DroneDiveAngle(Enemy& drone) { return drone.work1; }
inline int32_t& Stage40DroneHovering(Enemy& drone) { return drone.work2; }
inline int32_t& Stage40DroneSeenOnScreen(Enemy& drone) { return drone.work3; }
// Its side of the mech (+60 on even slots, -60 on odd), its cruise speed
// (later the push of its dive) and its hover point.
inline double& Stage40DroneSide(Enemy& drone) { return drone.point0X; }
inline double& Stage40DroneCruise(Enemy& drone) { return drone.point0Y; }
inline double& Stage40DroneHoverX(Enemy& drone) { return drone.point1X; }
inline double& Stage40DroneHoverY(Enemy& drone) { return drone.point1Y; }

// The phases of the flyer beyond the standard ones (0-2): it brakes, then
// charges along the angle to the mech.
inline constexpr int16_t kStage40FlyerBraking = 10;
inline constexpr int16_t kStage40FlyerCharging = 11;

void UpdateStage40DiagonalLift(Enemy& lift);   // enemy type 24
void UpdateStage40Flyer(Enemy& flyer);         // enemy type 25
void UpdateStage40Gate(Enemy& gate);           // enemy type 26
void UpdateStage40DivingDrone(Enemy& drone);   // enemy type 27

void RegisterStage40StaircaseLift();
