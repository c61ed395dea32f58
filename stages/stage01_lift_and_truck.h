// Stage 1: the opening arrival. A drop container falls in and lands with a
// quake, a lift frame brings a lift and a truck down, the lift lowers the
// truck to the ground and the truck drives off to the right, clearing the
// stage once it is out of sight. The lift deck, the frame's legs, the dust
// clouds and the truck wheel also serve the carrier scenes of later stages
// and the stage-2 truck.
#pragma once

#include <cstdint>
#include <limits>

#include "world/enemy_pools.h"

// LiftLevel above this: the ride is over (the lift writes 9999 when it ends).
inline constexpr double kLiftRideOver = 9000.0;

// What the carrier scenes keep in their records' scratch fields.
// The step a carrier or lift frame has come to: 0 on the way down, 1 landed,
// 2 hovering (its lift or cargo sent), 3 climbed out (the stage clears).
inline int32_t& CarrierSceneStep(Enemy& carrier) { return carrier.work0; }
// The step of a lift's ride: 0 down, 1 waiting at the bottom, 2 up. The
// stage-1 lift never leaves 0.
inline int32_t& CarrierLiftStep(Enemy& lift) { return lift.work0; }

void UpdateStage01DropContainer(Enemy& enemy);  // enemy type 24
void UpdateStage01LegPod(Enemy& enemy);         // enemy type 25: the lift frame
void UpdateStage01Truck(Enemy& enemy);          // enemy type 26
void UpdateStage01Lift(Enemy& enemy);           // enemy type 27
void UpdateStage01LiftDeckPart(EnemyPart& part);    // part type 24
void UpdateStage01PodLegPart(EnemyPart& part);      // part type 25
void UpdateStage01TruckWheelPart(EnemyPart& part);  // part type 26
// The truck wheel of stages 1 and 2 (part type 24 on stage 2).
void UpdateStage02TruckWheelPart(EnemyPart& part);
// Effect kind 30 of stages 1, 12 and 36: a dust cloud of a heavy landing.
void UpdateStage01DustEffect(int16_t slot);

// Shared by the trucks of stages 1 and 2: the body bouncing with the front
// wheel's turn, and the exhaust puffs thrown every fifth frame once the
// truck runs faster than 3 px per frame.
void BounceTruckBody(Enemy& truck);
void ThrowTruckPuffs(const Enemy& truck, double speed);
// The six dust clouds of a carrier landing at (x, y).
void SpawnLandingDust(double x, double y);
// The carrier scenes' set-ups (stages 1, 12, 13 and 24). The drop container
// starts at startY, 16 px right of its map place, and falls at 2.4 with the
// lift deck hung under it; it takes the mech's control (ControlMode
// controlMode) and lowers the view's top bound by 16.
void SetUpDropContainer(Enemy& container, int16_t controlMode, double startY);
// The pod (the lift frame or the exit carrier) starts 128 px above the map,
// 16 px left of its map place, at speed vy; LiftLevel starts at 0.
void SetUpCarrierPod(Enemy& pod, double vy);
// The lift frame's two legs, 192 px either side.
void HangPodLegs(Enemy& pod);
// How one carrier or lift frame comes down, settles and climbs away.
struct CarrierScene {
  double landY;       // its descent ends once its y reaches this
  bool landsHard;     // a 5-frame quake and six dust clouds where it lands
  double brakeStep;   // then its speed approaches hoverSpeed by this per frame
  double hoverSpeed;  // (an infinite step stops it at once)
  double climbStep;   // once the ride is over its speed approaches
  double climbSpeed;  // climbSpeed by climbStep per frame (0: it stays)
  double clearAboveY;  // climbing out above this clears the stage
};
// A brake step that stops a carrier at once, and the height of one whose
// climb never clears the stage.
inline constexpr double kStopAtOnce = std::numeric_limits<double>::infinity();
inline constexpr double kNeverClears = -std::numeric_limits<double>::infinity();
// A carrier that has climbed above this has left the view.
inline constexpr double kCarrierClimbedOutY = -128.0;
// One frame of a carrier scene (its record active): it moves by its vy, then
// lands, brakes, hovers and climbs as its step says. True on the frame it
// comes to its hover, when it sends what it brings.
bool RunCarrierScene(Enemy& carrier, const CarrierScene& scene);
// The lift moves at `speed`, the lift sound starting as it sets off from a
// stand; true once its y has come to stopY (at or below it going down,
// above it going up).
bool RideLift(Enemy& lift, double speed, double stopY);
// The carriers of stages 13 and 24, which share their speeds through
// StageScratch: [0] cruise 2.4, [1] acceleration 0.06, [2] drift 0.12, and
// [3] the drop container's vertical speed of this frame, which the lift
// adds to its own. Both carriers write the first three at their set-up.
void ShareCarrierSpeeds();
// The drop container that brakes into an upward drift: it comes from y -496
// at the cruise speed holding the mech in `controlMode`, brakes from y 56
// by the acceleration until it drifts up at the drift speed, and on that
// very frame sends the lift down from y 128; after the ride it climbs away
// at up to the cruise speed.
void RunDriftingDropContainer(Enemy& container, int16_t controlMode);
// The exit carrier, at two thirds of those speeds: from y -128 it comes down
// to 192, brakes into a drift and, after the ride, climbs out; passing above
// clearAboveY clears the stage.
void RunExitContainer(Enemy& container, double clearAboveY);
// The lift's wait at the bottom: the held mech is walked right at 3 px per
// frame and stopped on board at x 416, the lift then setting off up (its
// step 2).
inline constexpr double kLiftBoardingX = 416;
void WalkMechOnBoard(Enemy& lift);

// The lift platform's own step, shared by the stage-1 and stage-12 lifts: its
// set-up as a solid block on the first update, then each frame it notes
// where it stood, publishes LiftLevel and moves by its vy. False when the
// caller's script has nothing more to do this frame.
bool MoveLiftPlatform(Enemy& lift);

void RegisterStage01LiftAndTruck();
