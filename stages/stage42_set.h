// Stage 42, the final battle: the names its objects share. The walker (the
// final boss's first form) rises on the boss lift and fights on foot; its
// wreck releases the flying form; the gate is blasted open, a booster docks
// with the mech and the mech climbs a shaft in flight while the flying form
// follows and fights in the air. On HARD and INSANE its end releases six
// bits and the core drone, whose end clears the stage.
//
// Every file of the set (the walker, the flying form, the frame and weapon
// parts, the bullets and smoke, the lift, gate, booster and flight) takes
// its type numbers and the meaning of the stage-script values from here.
#pragma once

#include <cstdint>

inline constexpr int16_t kStage42 = 42;

// Enemy types.
inline constexpr int16_t kStage42WalkerBossType = 24;
inline constexpr int16_t kStage42FlyingBossType = 25;
inline constexpr int16_t kStage42CoreDroneType = 26;
inline constexpr int16_t kStage42BoosterType = 27;
inline constexpr int16_t kStage42GateType = 28;
inline constexpr int16_t kStage42FlightDirectorType = 29;
inline constexpr int16_t kStage42TerrainChunkType = 30;
inline constexpr int16_t kStage42SkyLayerType = 31;
inline constexpr int16_t kStage42FinalFlashType = 32;
inline constexpr int16_t kStage42BitType = 33;
inline constexpr int16_t kStage42BossLiftType = 34;

// Part types.
inline constexpr int16_t kStage42LegPartType = 24;
inline constexpr int16_t kStage42ArmPartType = 25;
inline constexpr int16_t kStage42BodyPartType = 26;
inline constexpr int16_t kStage42LauncherPartType = 27;
inline constexpr int16_t kStage42CorePartType = 28;
inline constexpr int16_t kStage42LaserPartType = 29;
inline constexpr int16_t kStage42ShoulderPartType = 30;
inline constexpr int16_t kStage42BackpackPartType = 31;
inline constexpr int16_t kStage42DronePartType = 32;
inline constexpr int16_t kStage42FistPartType = 33;
inline constexpr int16_t kStage42ArmorPartType = 34;

// Bullet kinds (kind 20, the large shell, is stage 39's, fired here by the
// gatling fist).
inline constexpr int16_t kStage42BlastBulletKind = 16;
inline constexpr int16_t kStage42MissileBulletKind = 17;
inline constexpr int16_t kStage42ClusterShellBulletKind = 18;
inline constexpr int16_t kStage42BombletBulletKind = 19;
inline constexpr int16_t kStage42LargeBulletKind = 20;
inline constexpr int16_t kStage42EnergyBallBulletKind = 21;
inline constexpr int16_t kStage42HomingMissileBulletKind = 22;

// Effect kinds: falling smoke, and the puffs a landing one spreads left and
// right.
inline constexpr int16_t kStage42FallingSmokeEffectKind = 30;
inline constexpr int16_t kStage42LeftSmokeEffectKind = 31;
inline constexpr int16_t kStage42RightSmokeEffectKind = 32;

// The stage's own sounds.
inline constexpr int16_t kStage42FlightLoopSound = 49;
inline constexpr int16_t kStage42BoosterLaunchSound = 50;
inline constexpr int16_t kStage42GearStartSound = 51;
inline constexpr int16_t kStage42GearLoopSound = 52;
inline constexpr int16_t kStage42GearStopSound = 53;
inline constexpr int16_t kStage42TakeOffSound = 54;
inline constexpr int16_t kStage42RocketFistSound = 55;

// The walker's arena: its left wall line and its floor line. The rocket
// fist stops at them, the ground blasts run along the floor and vanish at
// the wall, the falling smoke lands on the floor and drifts to the wall.
inline constexpr double kStage42ArenaWallX = 192;
inline constexpr double kStage42ArenaFloorY = 3104;

// What the stage-script values mean on this stage.
//   StageEventFlags[0]  -1 until the stage events first see the flight, then 0
//   StageEventFlags[1]  gate release: -1 until the flying form has climbed
//                       120 frames, then 0; 1 once the gate fires its shot
//   StageEventFlags[2]  crash signal: 1 when a wide terrain chunk hits the
//                       flying form, which clears it
//   StageEventFlags[3]  the forced walk at the flight's start has ended
//   StageEventFlags[4]  lift progress: 8 shutters opening, 9 lift rising,
//                       10 arrived (the walker fights from 10 on)
//   StageScratch[0]     the climb speed (px a frame)
//   StageScratch[1]     the camera's top line during the climb
//   StageScratch[2]     the ceiling line: the flying form's body top
//   StageScratch[3]     the flight counter
//   StageScratch[4], [5]  the core drone's x and y
inline constexpr int kStage42FlightStartFlag = 0;
inline constexpr int kStage42GateReleaseFlag = 1;
inline constexpr int kStage42CrashFlag = 2;
inline constexpr int kStage42ForcedWalkFlag = 3;
inline constexpr int kStage42LiftProgressFlag = 4;
inline constexpr int16_t kStage42ShuttersOpening = 8;
inline constexpr int16_t kStage42LiftRising = 9;
inline constexpr int16_t kStage42LiftArrived = 10;
inline constexpr int kStage42ClimbSpeed = 0;
inline constexpr int kStage42CameraTopLine = 1;
inline constexpr int kStage42CeilingLine = 2;
inline constexpr int kStage42FlightCounter = 3;
inline constexpr int kStage42DroneX = 4;
inline constexpr int kStage42DroneY = 5;
