// Stage 30: the landing and the flyer generators. The mech rides in
// kneeling on top of a drop ship; three rockets rise from below and strike
// it, the third wrecks it; it falls, bounces three times on the ground at
// y 720, throws the mech forward in a long jump on the third bounce and
// skids to a stop in an explosion. Control comes back as the mech lands,
// the camera's left bound jumping to 192 px behind it. Further on, hidden
// generators send flyers after DANGER signs (stages/kit/flyer_generator.h).
//
// The ship takes the mech from its set-up on: ControlMode 1, the mech
// pinned over the deck (PlayerX, PlayerY), kneeling (PlayerMoveFlag) and
// aiming right; the throw sets its speed (PlayerVX, PlayerVY) and
// PlayerAirState, and waits for the mech to stand (PlayerAirState 0).
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

inline constexpr int16_t kStage30DropShipType = 24;  // enemy types
inline constexpr int16_t kStage30GeneratorType = 25;
inline constexpr int16_t kStage30JetPartType = 24;  // part types
inline constexpr int16_t kStage30RocketType = 25;

// ---- the drop ship ------------------------------------------------------------------------

// It hovers for 32 frames, then flies right at 8 px a frame sinking 0.8.
inline constexpr int32_t kDropShipHoverFrames = 32;
inline constexpr double kDropShipSpeedX = 8.0;
inline constexpr double kDropShipSinkY = 0.8;
// The mech rides 80 px ahead of the ship's centre on the set-up frame,
// then over its centre, 56 px above it.
inline constexpr double kDropShipBoardingX = 80;
inline constexpr double kDropShipRideHeight = 56;
// The rockets of front slots 4, 3 and 2 are launched at these frames; the
// one of slot 2 wrecks the ship.
inline constexpr int16_t kDropShipRocketSlots[3] = {4, 3, 2};
inline constexpr int32_t kDropShipRocketLaunches[3] = {72, 92, 112};
inline constexpr int16_t kDropShipWreckingRocketSlot = 2;
// The wreck falls (0.24 a frame) to the ground line at y 720 and bounces,
// each bounce halving its fall speed; the third throws the mech.
inline constexpr double kDropShipFall = 0.24f;
inline constexpr double kDropShipGroundY = 720;
inline constexpr int32_t kDropShipThrowBounce = 3;
// The throw: the mech flies forward at 9.4 px a frame, up at 16.6.
inline constexpr double kDropShipThrowVX = 9.4;
inline constexpr double kDropShipThrowVY = -16.6;
// The skid brakes by 0.2 a frame.
inline constexpr double kDropShipSkidBrake = 0.2;
// Once the mech stands the camera's left bound lies this far behind it.
inline constexpr int32_t kDropShipCameraLead = 192;

// The ship's frames: whole, and damaged (its jet goes out with it).
inline constexpr int16_t kDropShipWholeFrame = 0;
inline constexpr int16_t kDropShipDamagedFrame = 1;

// Its phase: carrying the mech (falling too, once damaged), or crashed
// (the mech thrown); and the bounces it has made.
inline constexpr int32_t kDropShipCarrying = 0;
inline constexpr int32_t kDropShipCrashed = 1;
inline int32_t& DropShipPhase(Enemy& ship) { return ship.work0; }
inline int32_t& DropShipBounces(Enemy& ship) { return ship.work1; }

// ---- the rockets --------------------------------------------------------------------------

// A rocket waits (0) below and ahead of the ship, flies (1) to it once the
// ship launches it, reports its hit (2), and the wrecking one is seen by
// the ship (3).
inline constexpr int16_t kRocketWaiting = 0;
inline constexpr int16_t kRocketFlying = 1;
inline constexpr int16_t kRocketHit = 2;
inline constexpr int16_t kRocketSeen = 3;
// It flies its attach offset down to nothing in 40 frames.
inline constexpr double kRocketFlightFrames = 40;
// Its start, on the ship's frame (facing left): the rocket of slot 2, 3, 4.
struct RocketStart {
  int16_t slot;
  double attachX, attachY;
};
inline constexpr RocketStart kRocketStarts[3] = {{2, 365, 265}, {3, 465, 265}, {4, 405, 265}};
// The flight pictures 4-7, one step every third frame.
inline constexpr int16_t kRocketFirstFrame = 4;
inline constexpr int16_t kRocketLastFrame = 7;
// Its steps toward the ship along x and y.
inline double& RocketStepX(EnemyPart& rocket) { return rocket.value0; }
inline double& RocketStepY(EnemyPart& rocket) { return rocket.value1; }

void UpdateStage30DropShip(Enemy& ship);          // enemy type 24 (type 25 the flyer generator)
void UpdateStage30JetFlamePart(EnemyPart& part);  // part type 24
void UpdateStage30RocketPart(EnemyPart& part);    // part type 25

void RegisterStage30DropShip();
