// Stage 42's set pieces around the final boss: the boss entrance (two
// shutter halves that slide apart and the lift that raises the walker 600
// px), the gate in the left wall that is blasted open once the flying form
// has risen, the booster that flies in through it and docks with the mech,
// and the flight up the shaft: its director's timeline, the terrain that
// scrolls down past the climbing mech (the left wall's pieces and the wide
// platforms that crash onto the flying form) and the sky behind it.
//
// Everything in the flight moves in world coordinates so that it scrolls
// down through the view while the camera climbs at the climb speed
// (StageScratch[0]).
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// ---- lift and shutters (enemy type 34) -----------------------------------------
// The map parameter: 0 the lift, 1 the left shutter half, 2 the right one.
inline constexpr int16_t kStage42LiftVariant = 0;
inline constexpr int16_t kStage42LeftShutterVariant = 1;
inline constexpr int16_t kStage42RightShutterVariant = 2;

// A shutter half is a block 192 px wide reaching 32 px above its centre and
// 640 below (the shaft's lid and its side), 16 px right of and below its map
// cell's centre; it slides 192 px aside at 2.4 px a frame.
inline constexpr int16_t kStage42ShutterHalfWidth = 96;
inline constexpr int16_t kStage42ShutterUp = 32;
inline constexpr int16_t kStage42ShutterDown = 640;
inline constexpr double kStage42ShutterTravel = 192;
// The lift: a deck 384 px wide (12 cells), 48 px above and below its
// centre, 16 px right of its map cell's centre; it starts 600 px below its
// map cell and rises at 2.4 px a frame (250 frames).
inline constexpr int16_t kStage42LiftHalfWidth = 192;
inline constexpr int16_t kStage42LiftUp = 48;
inline constexpr int16_t kStage42LiftDown = 48;
inline constexpr double kStage42LiftRise = 600;
inline constexpr double kStage42LiftSpeed = 2.4;
// On arrival the row just above its map cell becomes floor from five
// columns left of its cell to six right of it.
inline constexpr int32_t kStage42LiftFloorFirstCol = -5;
inline constexpr int32_t kStage42LiftFloorLastCol = 6;
// Frames counted from the arrival (1) until the next step of the entrance
// (32: 31 frames later).
inline constexpr int32_t kStage42SettleFrames = 32;
inline constexpr int16_t kStage42LiftArrivalShake = 32;

// Where the lift or shutter half moves to: its y (lift) or x (shutter).
inline double& Stage42LiftGoal(Enemy& e) { return e.point0X; }
inline double Stage42LiftGoal(const Enemy& e) { return e.point0X; }
// Frames since it arrived (1-32; 0 before).
inline int32_t& Stage42FramesSinceArrival(Enemy& e) { return e.work0; }
inline int32_t Stage42FramesSinceArrival(const Enemy& e) { return e.work0; }

// ---- gate (enemy type 28) and booster (27) --------------------------------------
// The gate's release shot (part type 27 in its variant 5) flies in from this
// far left of the gate; the booster is sent from there too.
inline constexpr int16_t kStage42ReleaseShotParam = 5;
inline constexpr double kStage42BoosterStartLeft = 256;
inline constexpr int32_t kStage42BoosterCode = 155;  // band 2, type 27
inline constexpr int16_t kStage42BoosterParam = 1;
// The booster flies right at 5.6 px a frame; its jet (part type 26, variant
// 13) burns at (-43, -19).
inline constexpr double kStage42BoosterSpeed = 5.6;
inline constexpr int16_t kStage42BoosterJetParam = 13;
inline constexpr double kStage42BoosterJetX = -43;
inline constexpr double kStage42BoosterJetY = -19;
// The mech's drawing angles for the flight pose.
inline constexpr int16_t kStage42FlightJointA = 256;
inline constexpr int16_t kStage42FlightJointB = 768;

// ---- flight director (enemy type 29) ---------------------------------------------
// The director stands at x 192 on the view's top line; its clock counts
// from the booster's docking.
inline constexpr double kStage42DirectorX = 192;
// Terrain: a chunk every 20 frames from 268 (19 of them), 96 px above the
// view, the left wall's pieces at x 160 and, with the 10th, 13th, 16th
// and 19th, a wide platform at x 608.
inline constexpr int32_t kStage42TerrainCode = 222;  // band 3, type 30
inline constexpr int32_t kStage42FirstChunkFrame = 268;
inline constexpr int32_t kStage42ChunkInterval = 20;
inline constexpr int32_t kStage42Chunks = 19;
inline constexpr double kStage42ChunkAbove = 96;
inline constexpr double kStage42WallChunkX = 160;
inline constexpr double kStage42PlatformX = 608;
// Sky tiles: a row of four every 20 frames from 245 (16 rows), 8 px above
// the view; the last row shows the horizon (cells 0, 1), the others the
// night sky (cells 4, 5).
inline constexpr int32_t kStage42SkyTileCode = 95;  // band 1, type 31
inline constexpr int32_t kStage42FirstSkyRowFrame = 245;
inline constexpr int32_t kStage42SkyRowInterval = 20;
inline constexpr int32_t kStage42SkyRows = 16;
inline constexpr double kStage42SkyRowAbove = 8;
inline constexpr double kStage42SkyTileX[4] = {192, 448, 704, 960};
// The city silhouettes and the clouds: band 0, behind everything.
inline constexpr int32_t kStage42FarLayerCode = 31;  // band 0, type 31
inline constexpr int32_t kStage42CityFrame = 610;
inline constexpr double kStage42FlightCounterStep = 0.6;
inline constexpr int32_t kStage42FirstCloudFrame = 960;
inline constexpr int32_t kStage42CloudInterval = 32;
inline constexpr double kStage42CloudAbove = 160;

// Terrain chunks spawned (0-19).
inline int32_t& Stage42ChunksSpawned(Enemy& d) { return d.work0; }
inline int32_t Stage42ChunksSpawned(const Enemy& d) { return d.work0; }
// Sky-tile rows spawned (0-16).
inline int32_t& Stage42SkyRowsSpawned(Enemy& d) { return d.work1; }
inline int32_t Stage42SkyRowsSpawned(const Enemy& d) { return d.work1; }
// The climb watch: 0 before the climb, 1 climbing, 2 over.
inline int32_t& Stage42ClimbWatch(Enemy& d) { return d.work2; }
inline int32_t Stage42ClimbWatch(const Enemy& d) { return d.work2; }
// Which clouds come next: 0 two (x 256, 768), 1 three (x 0, 512, 1024).
inline int32_t& Stage42CloudPattern(Enemy& d) { return d.work3; }
inline int32_t Stage42CloudPattern(const Enemy& d) { return d.work3; }

// ---- terrain chunk (enemy type 30) ------------------------------------------------
enum Stage42ChunkVariant : int16_t {
  STAGE42_WALL_PIECE = 0,
  STAGE42_LAST_WALL_PIECE = 1,  // clears map column 5 above itself
  STAGE42_WIDE_PLATFORM = 2,
  STAGE42_CRASHED_PLATFORM = 3,
};
// Every chunk falls through the view at 9.6 px a frame, whatever the climb.
inline constexpr double kStage42ChunkFallSpeed = 9.6;
// The map column of the left wall's inner face, which ends above the last
// wall piece.
inline constexpr int32_t kStage42WallColumn = 5;
// A wide platform: 832 px wide, solid 32 px above and below its centre.
inline constexpr int16_t kStage42PlatformHalfWidth = 416;
inline constexpr int16_t kStage42PlatformUp = 32;
inline constexpr int16_t kStage42PlatformDown = 32;
inline constexpr int16_t kStage42CrashShake = 16;
// The crash's explosions: 128 px apart, jittered by 0-32 px.
inline constexpr double kStage42CrashSpacing = 128;
inline constexpr int32_t kStage42CrashJitter = 33;
inline constexpr double kStage42CrashMargin = 64;

// ---- sky layer (enemy type 31) ----------------------------------------------------
// Variants 0-7 the cells of the city-sky picture, 8-10 the city
// silhouettes (far to near), 11 a cloud.
inline constexpr int16_t kStage42LastSkyCell = 7;
inline constexpr int16_t kStage42FarCity = 8;
inline constexpr int16_t kStage42NearCity = 10;
inline constexpr int16_t kStage42Cloud = 11;
inline constexpr double kStage42CloudSpeed = 12.8;

void UpdateStage42BossLift(Enemy& e);          // enemy type 34
void UpdateStage42Gate(Enemy& gate);           // enemy type 28
void UpdateStage42BoosterLaunch(Enemy& booster);  // enemy type 27
void UpdateStage42FlightDirector(Enemy& director);  // enemy type 29
void UpdateStage42TerrainChunk(Enemy& chunk);  // enemy type 30
void UpdateStage42SkyLayer(Enemy& layer);      // enemy type 31

void RegisterStage42Flight();
