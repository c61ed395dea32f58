// Stage 42: the final boss's flying form and the finale. The walker's wreck
// releases the flying form into a fixed slot of band 1: it sinks out of the
// wreck, rises while the mech is walked into place, opens the gate after 120
// frames of its climb, follows the mech up the flight shaft and is thrown
// down four times by falling terrain, fights, takes on its backpack and
// armour from the right side of the view, and fights again until its core
// is destroyed. Then it brakes, falls out of the view and bursts: on EASY
// and NORMAL that clears the stage; on HARD and INSANE it releases six bits,
// the core drone (must-kill), whose fall clears the stage, and the final
// flash, which holds the closing explosion and the white-out.
//
// The shared type numbers and stage-script meanings are in stage42_set.h.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "stages/stage42_set.h"
#include "world/enemy_pools.h"

// The flying form's script (its subState), forward only.
enum Stage42FlyingStep : int16_t {
  FLYING42_SINK = -5,       // sinks out of the wreck, heading down
  FLYING42_RISE_LEFT = -4,  // rises; the mech is walked left to x 208
  FLYING42_RISE_RIGHT = -3, // rises; the mech is walked right to x 256
  FLYING42_CLIMB = -2,      // climbs the shaft, opens the gate at 120
  FLYING42_CRASHES = -1,    // thrown down by four terrain chunks
  FLYING42_FIGHT = 0,
  FLYING42_BRAKE_TO_DOCK = 40,
  FLYING42_FLY_TO_DOCK = 41,
  FLYING42_SETTLE = 42,
  FLYING42_BACKPACK_SLIDES_IN = 51,
  FLYING42_DOCKING_JOLT = 52,
  FLYING42_DOCKED = 53,
  FLYING42_BEAM_UNIT_DOCKS = 54,
  FLYING42_ARMED_FIGHT = 100,
};

// The flying form's parts that it reads, by list slot.
inline constexpr int16_t kStage42FlyingLauncherSlot = 4;     // back: the rocket fist's launcher
inline constexpr int16_t kStage42FlyingCoreSlot = 7;         // back: the weak point
inline constexpr int16_t kStage42FlyingCoverSlot = 8;        // back
inline constexpr int16_t kStage42FlyingLaserSlotA = 11;      // back
inline constexpr int16_t kStage42FlyingLaserSlotB = 12;      // back
inline constexpr int16_t kStage42FlyingBeamUnitSlot = 13;    // back: the upper beam unit
inline constexpr int16_t kStage42FlyingBeamPlateSlot = 15;   // back
inline constexpr int16_t kStage42FlyingBackpackSlot = 17;    // back: the backpack frame
inline constexpr int16_t kStage42FlyingForearmSlot = 1;      // front
inline constexpr int kStage42FlyingPartCount = 35;
extern const PartTreeRow kStage42FlyingBossParts[kStage42FlyingPartCount];

// The core drone's parts: its beam emitter (back slot 4) and its missile gun
// (front slot 5) hold it still while they fire.
inline constexpr int16_t kStage42DroneEmitterSlot = 4;  // back
inline constexpr int16_t kStage42DroneGunSlot = 5;      // front
inline constexpr int kStage42DronePartCount = 11;
extern const PartTreeRow kStage42CoreDroneParts[kStage42DronePartCount];

// The figures of the flight.
inline constexpr double kStage42FlyingStartSpeed = 3.2;
inline constexpr double kStage42FlyingRiseHeight = 128;
// The mech is walked left until its upper circle is at x 208, then right to
// 256, at 3 px a frame.
inline constexpr double kStage42WalkLeftTo = 208;
inline constexpr double kStage42WalkRightTo = 256;
inline constexpr double kStage42WalkSpeed = 3;
// The climb: the gate opens at frame 120, the climb follows the flight from
// frame 390.
inline constexpr int32_t kStage42GateOpensAt = 120;
inline constexpr int32_t kStage42ClimbFollowsFrom = 390;
inline constexpr int32_t kStage42Crashes = 4;
inline constexpr double kStage42CrashThrow = -4.8;
// The core opens once the flight counter has passed -180; the docking starts
// at 7/10 of the core's hit points or when the counter passes 1000.
inline constexpr double kStage42CoreOpensAfter = -180;
inline constexpr double kStage42DockingCounter = 1000;
inline constexpr double kStage42FlightCounterStart = -240;
// The fights keep 440 (first) or 540 (armed) px right of the mech and 93
// below it; the dock is 560 px right of the view's left bound on the middle
// line 93 below the view's middle.
inline constexpr double kStage42FightAhead = 440;
inline constexpr double kStage42ArmedFightAhead = 540;
inline constexpr double kStage42FightBelow = 93;
inline constexpr double kStage42DockFromLeft = 560;
// The wreck bursts 240 px below the view's bottom bound; the drone 96 px.
inline constexpr double kStage42WreckBurstsBelow = 240;
inline constexpr double kStage42DroneBurstsBelow = 96;
// What the wreck releases on HARD and INSANE: six bits (band 2), the core
// drone (band 2, must-kill) 96 px left of it and 128 px up, and the final
// flash (band 1) at the origin.
inline constexpr int32_t kStage42BitCode = 161;
inline constexpr int32_t kStage42CoreDroneCode = 154;
inline constexpr int32_t kStage42FinalFlashCode = 96;
inline constexpr int16_t kStage42BitAngles[6] = {64, 256, 448, 576, 768, 960};
inline constexpr int32_t kStage42CoreDroneHp = 4000;
inline constexpr int32_t kStage42BitHp = 2400;
// The final flash raises its explosion and white-out at count 240.
inline constexpr int32_t kStage42FlashAt = 240;

// The flying form's scratch fields.
// work0: the crashes taken (in the climb), or the backpack's beam cannon and
// beam plate at work (armed); work1: the lasers and the beam unit at work;
// work2: the rocket fist out; work3: the front forearm's attack mode.
// work0 and point0X each serve two phases of the script, as the game lays
// the record out, so each has two names below. The script clears them in
// between: the crash count and point0X go back to 0 as the first fight
// begins (the fights read work0 as the backpack's work), and every scratch
// field is cleared once the form has docked.
inline int32_t& Stage42Crashes(Enemy& e) { return e.work0; }
inline int32_t& Stage42BackpackBusy(Enemy& e) { return e.work0; }
inline int32_t& Stage42BeamsBusy(Enemy& e) { return e.work1; }
inline int32_t& Stage42FistOut(Enemy& e) { return e.work2; }
inline int32_t& Stage42ArmMode(Enemy& e) { return e.work3; }
// The height it rises to (start y - 128) while it rises, then, as it flies
// to the dock, the dock's x (point0X both); the dock's y.
inline double& Stage42RiseToY(Enemy& e) { return e.point0X; }
inline double& Stage42DockX(Enemy& e) { return e.point0X; }
inline double& Stage42DockY(Enemy& e) { return e.point0Y; }
// Every flier here keeps its heading in spawnAngle.
inline double& Stage42Heading(Enemy& e) { return e.spawnAngle; }

// The core drone: how far ahead of the mech it keeps (440 or 360), its
// speed factor (1.00-1.19) and which of the two distances comes next.
inline double& Stage42DroneAhead(Enemy& e) { return e.point0X; }
inline double& Stage42DroneSpeedFactor(Enemy& e) { return e.point0Y; }
inline int32_t& Stage42DroneAheadToggle(Enemy& e) { return e.work0; }
enum Stage42DroneStep : int16_t { DRONE42_TURNING_IN = 0, DRONE42_CHASING = 1 };

// A bit: its dashes so far, frames since it stopped, and its dash target.
inline int32_t& Stage42BitDashes(Enemy& e) { return e.work0; }
inline int32_t& Stage42BitStoppedFrames(Enemy& e) { return e.work1; }
inline double& Stage42BitTargetX(Enemy& e) { return e.point0X; }
inline double& Stage42BitTargetY(Enemy& e) { return e.point0Y; }
enum Stage42BitStep : int16_t {
  BIT42_GLIDE = 0,
  BIT42_DASH = 1,
  BIT42_BRAKE = 2,
  BIT42_AIM = 3,
};

// The final flash: its count up to 241; its subState is written by its
// explosion part (1 the white-out fades in, 2 it fades out).
inline int32_t& Stage42FlashCount(Enemy& e) { return e.work0; }

void UpdateStage42FlyingBoss(Enemy& boss);   // enemy type 25
void UpdateStage42CoreDrone(Enemy& drone);   // enemy type 26
void UpdateStage42FinalFlash(Enemy& flash);  // enemy type 32
void UpdateStage42Bit(Enemy& bit);           // enemy type 33

void RegisterStage42FlyingBoss();
