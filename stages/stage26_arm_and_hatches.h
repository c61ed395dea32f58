// Stage 26: the factory. A mechanical arm hangs from a rail in the ceiling,
// guarded by three cores; once they are shot it travels along its rail,
// stops with a shudder, bends down and drops its load. Its travel slides the
// floor hatches aside, the falling load slides them back and raises the
// shutters that bar the way on, each of which slams shut behind the mech.
// Wall hatches burst open as the mech comes near and let standard enemies
// out. At the goal a beam and a collapse in two steps of the end wall close
// the stage.
//
// StageEventFlags[0] is the stage's one signal: -1 from the load, 0 while the
// arm travels (and on until its load falls), 1 once the load has fallen
// 128 px or left the map.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

// Enemy types.
inline constexpr int16_t kStage26ArmType = 24;
inline constexpr int16_t kStage26FloorHatchType = 25;
inline constexpr int16_t kStage26EndWallType = 26;
inline constexpr int16_t kStage26ShutterType = 27;
inline constexpr int16_t kStage26WallHatchType = 28;
inline constexpr int16_t kStage26WideWallHatchType = 29;
// Part types.
inline constexpr int16_t kStage26ArmSegmentType = 24;
inline constexpr int16_t kStage26ArmHandType = 25;
inline constexpr int16_t kStage26WallBeamType = 26;
inline constexpr int16_t kStage26ArmCoreType = 27;

// The arm's steps (its subState): waiting for its cores, travelling, the
// stop and its shudder, then the bend, the hand's grip opening, the wait,
// the grip closing, the wait and the arm folding back up.
enum Stage26ArmStep : int16_t {
  kArmWaitsForCores = -1,
  kArmTravels = 0,
  kArmStops = 1,
  kArmBends = 2,
  kArmOpensGrip = 3,
  kArmHoldsOpen = 4,
  kArmClosesGrip = 5,
  kArmHoldsClosed = 6,
  kArmFoldsBack = 7,
};

// The arm's back list: the root segment, the elbow, the upper and lower
// arm, the wrist, the grip, the hand (its load) and the three cores.
inline constexpr int16_t kArmHandSlot = 0;
inline constexpr int16_t kArmRootSlot = 1;
inline constexpr int16_t kArmElbowSlot = 2;
inline constexpr int16_t kArmGripSlot = 3;
inline constexpr int16_t kArmWristSlot = 4;
inline constexpr int16_t kArmUpperSlot = 5;
inline constexpr int16_t kArmLowerSlot = 6;
inline constexpr int16_t kArmCoreSlots[3] = {7, 8, 9};
inline constexpr int kStage26ArmPartCount = 10;
extern const PartTreeRow kStage26ArmParts[kStage26ArmPartCount];

// The arm's figures: it travels 544 px along its rail, speeding up by 0.05
// a frame to 4.8; it shudders for 24 frames at the stop; its segments turn
// 2 a frame; the grip opens to 44 px, holds 16 frames, closes and holds 32;
// the wrist slides to (-15, 38) by 0.2 a frame.
inline constexpr double kArmRailLength = 544;
inline constexpr double kArmTopSpeed = 4.8;
inline constexpr double kArmSpeedStep = 0.05;
inline constexpr int32_t kArmShudderFrames = 24;
inline constexpr double kArmTurnStep = 2;
inline constexpr double kArmGripOpen = 44;
inline constexpr int32_t kArmGripOpenHold = 16;
inline constexpr int32_t kArmGripClosedHold = 32;
inline constexpr double kArmWristX = -15;
inline constexpr double kArmWristY = 38;
inline constexpr double kArmWristStep = 0.2;
// The load falls up to 1.6 px a frame, speeding up by 0.02; 128 px down the
// stage's signal turns to 1.
inline constexpr double kArmLoadFallSpeed = 1.6;
inline constexpr double kArmLoadFallStep = 0.02;
inline constexpr double kArmLoadDropLine = 128;
inline constexpr int32_t kArmCoreHp = 1200;

// The floor hatch: 176 px wide; it slides 176 px aside at up to 0.9 a
// frame while the arm travels and back at up to 1.6 once the load falls.
inline constexpr double kFloorHatchTravel = 176;
inline constexpr double kFloorHatchOpenSpeed = 0.9;
inline constexpr double kFloorHatchCloseSpeed = 1.6;
inline constexpr double kFloorHatchSpeedStep = 0.1;
inline constexpr int16_t kFloorHatchShake = 8;

// The shutter: 96 px high, rising 2 px a frame, slamming 16.
inline constexpr double kShutterRise = 96;
inline constexpr double kShutterOpenStep = 2;
inline constexpr double kShutterSlamStep = 16;

// The end wall holds the clear count at 157 until its collapse has run 96
// frames; it starts once the count passes 144 and sets it to 159 at frames
// 96 to 98, to 160 from 99.
inline constexpr int32_t kEndWallStartCount = 144;
inline constexpr int32_t kEndWallCollapseFrames = 96;
inline constexpr int32_t kEndWallSecondBreak = 48;
inline constexpr int32_t kEndWallFireballEvery = 8;
inline constexpr int16_t kEndWallFirstShake = 64;
inline constexpr int16_t kEndWallSecondShake = 6400;
// Spawn code of a falling chunk: band 3, type 26.
inline constexpr int32_t kEndWallChunkCode = 3 * 64 + kStage26EndWallType;
// The beam the wall's emitter fires: angle 704 (up and to the left), held at
// full strength, 64 wide.
inline constexpr int16_t kEndWallBeamAngle = 704;
inline constexpr int16_t kEndWallBeamHold = 255;
inline constexpr int32_t kEndWallBeamWidth = 64;

// ---- what each object keeps in its record ----------------------------------------

// The arm: its shudder count, its place on the rail without the shudder and
// the x where the rail ends.
inline int32_t& ArmShudder(Enemy& arm) { return arm.work0; }
inline double& ArmRailX(Enemy& arm) { return arm.point0X; }
inline double& ArmRailY(Enemy& arm) { return arm.point0Y; }
inline double& ArmRailEndX(Enemy& arm) { return arm.point1X; }
// The grip segment counts the frames of the arm's holds.
inline int32_t& ArmGripHold(EnemyPart& grip) { return grip.work0; }
// The hand: the line it must fall past, and its fall speed (its attach y,
// no longer used once it has let go).
inline double& ArmHandDropLine(EnemyPart& hand) { return hand.value0; }
inline double& ArmHandFallSpeed(EnemyPart& hand) { return hand.attachY; }
// A core: 1 once it has shown its TARGET sign.
inline int32_t& ArmCoreMarked(EnemyPart& core) { return core.work0; }

// The floor hatch: its phase (0 closed, 1 slid aside, 2 back), the x it
// rests at and the x it slides to.
inline int32_t& FloorHatchPhase(Enemy& hatch) { return hatch.work0; }
inline double& FloorHatchRestX(Enemy& hatch) { return hatch.point0X; }
inline double& FloorHatchAsideX(Enemy& hatch) { return hatch.point0Y; }

// The shutter: the way the mech passes it (0 going right, 1 going left),
// 1 once the mech has passed it, its phase (0 shut, 1 rising, 2 open), its
// shut and open heights. The heights sit where the gate keeps them.
inline int32_t& ShutterSide(Enemy& shutter) { return shutter.work0; }
inline int32_t& ShutterPassed(Enemy& shutter) { return shutter.work1; }
inline int32_t& ShutterPhase(Enemy& shutter) { return shutter.work2; }

// The wall hatch: its map parameter, the push direction of the enemies it
// lets out, how many it has let out, and (subState) the frames since it
// burst (0 while it waits).
inline int32_t& WallHatchParam(Enemy& hatch) { return hatch.work0; }
inline int32_t& WallHatchPushDir(Enemy& hatch) { return hatch.work2; }
inline int32_t& WallHatchReleased(Enemy& hatch) { return hatch.work3; }

// The end wall: 1 once its collapse has started, and the frames it has run.
inline int32_t& EndWallStarted(Enemy& wall) { return wall.work0; }
inline int32_t& EndWallCollapseFrames(Enemy& wall) { return wall.work1; }

// How far ahead of (or past) a wall hatch the mech must be for it to burst:
// parameters 0-1 once the mech is 304-336 px past it, 2-3 when it is
// 304-336 px ahead of the mech, 4-5 and 6-7 the same at 240-272 px; any
// other parameter at once (the wide hatch's even ones after 47 frames).
bool IsWallHatchTriggered(int32_t param, double hatchX, double mechX, bool wide,
                          int32_t frameCount);
// The spawn code of a wall hatch's n-th enemy (n from 0), or -1 once it has
// let out all of them: the narrow hatch six, alternately band-2 types 6 and
// 4 (5 and 3 with an odd parameter); the wide one with a parameter of 0-7
// three, band-2 type 4, band-1 type 10, band-2 type 4 (3, 9, 3 when odd),
// with any other parameter one band-1 type 10 (9).
int32_t WallHatchSpawnCode(bool wide, int32_t param, int32_t n);

void UpdateStage26MechanicalArm(Enemy& arm);        // enemy type 24
void UpdateStage26SlidingDoor(Enemy& hatch);        // enemy type 25
void UpdateStage26CollapsingWall(Enemy& wall);      // enemy type 26
void UpdateStage26Shutter(Enemy& shutter);          // enemy type 27
void UpdateStage26WallHatch(Enemy& hatch);          // enemy type 28
void UpdateStage26WallHatchB(Enemy& hatch);         // enemy type 29
void UpdateStage26ArmSegmentPart(EnemyPart& part);  // part type 24
void UpdateStage26ArmHandPart(EnemyPart& part);     // part type 25
void UpdateStage26WallBeamPart(EnemyPart& part);    // part type 26
void UpdateStage26ArmCorePart(EnemyPart& part);     // part type 27

void RegisterStage26ArmAndHatches();
