// Stage 37's carriers: the near carrier the mech rides (a solid block that
// holds the camera's floor, walks the mech in for the finale, sheds its
// pieces, falls and crashes), the far carrier behind the play (it wobbles,
// sheds and sinks), the carrier explosion sprite, and the carriers' jets and
// hull pieces (damage spots, trailers, the fixed piece, wheels).
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "stages/stage37_carrier_battle.h"
#include "world/enemy_pools.h"

// ---- the near carrier -----------------------------------------------------------------
// The finale's steps: 0 riding (and, once the finale begins, walking the
// mech in), 1-31 the walk on, 32 shedding its pieces, 33 falling, 34
// crashed, 35 done.
inline constexpr int16_t kStage37WalkOnFirst = 1;
inline constexpr int16_t kStage37Shedding = 32;
inline constexpr int16_t kStage37Falling = 33;
inline constexpr int16_t kStage37Crashed = 34;
inline constexpr int16_t kStage37Done = 35;
// The finale waits for the carrier's 128th frame.
inline constexpr int32_t kStage37FinaleAfter = 127;
// The walk-in: 3 px a frame, the mech arrives within 16 px of the carrier's x.
inline constexpr double kStage37WalkInSpeed = 3;
inline constexpr double kStage37ArrivedWithin = 16;
// The camera holds x 768-1408 once the mech is pinned.
inline constexpr int32_t kStage37CameraLeft = 768;
inline constexpr int32_t kStage37CameraRight = 1408;
// The view's bottom 128 px below the carrier's y, easing to 40 by 0.8.
inline constexpr double kStage37FloorDistance = 128;
inline constexpr double kStage37FloorDistanceEnd = 40;
inline constexpr double kStage37FloorDistanceStep = 0.8;
// The shedding frames: damage spots 1, 3 and 2 are struck, then spot 0 with
// the jet, and the carrier falls.
inline constexpr int32_t kStage37NearStrikes[3][2] = {{292, 1}, {388, 3}, {484, 2}};
inline constexpr int32_t kStage37NearFallAt = 580;
// The fall: 0.08 px a frame more, down to y 2256 where it crashes.
inline constexpr double kStage37NearFallGravity = 0.08;
inline constexpr double kStage37CrashY = 2256;
// The cells cleared round the carrier's map cell while it sheds (the deck
// the mech stood on leaves with it).
inline constexpr int32_t kStage37DeckColsLeft = 14, kStage37DeckColsRight = 13;
inline constexpr int32_t kStage37DeckRowsUp = 3, kStage37DeckRowsDown = 2;
// 1 once the mech has been walked to the carrier.
inline int32_t& Stage37MechArrived(Enemy& carrier) { return carrier.work0; }
// The frames of the shedding (near and far carrier).
inline int32_t& Stage37SheddingFrames(Enemy& carrier) { return carrier.work2; }
// The distance from the carrier's y to the view's bottom.
inline double& Stage37FloorDistance(Enemy& carrier) { return carrier.point0X; }

// ---- the far carrier --------------------------------------------------------------------
// Its wobble round its centre, 8 px each way, at two phases.
inline double& Stage37WobbleCentreX(Enemy& carrier) { return carrier.point0X; }
inline double& Stage37WobbleCentreY(Enemy& carrier) { return carrier.point0Y; }
inline double& Stage37WobblePhaseX(Enemy& carrier) { return carrier.point1X; }
inline double& Stage37WobblePhaseY(Enemy& carrier) { return carrier.point1Y; }
inline constexpr int32_t kStage37FarStrikes[3][2] = {{102, 3}, {172, 2}, {300, 1}};
inline constexpr int32_t kStage37FarSinkAt = 428;
inline constexpr double kStage37FarSinkGravity = 0.02;

// ---- hull pieces ---------------------------------------------------------------------------
// Hull pieces by parameter: 0-3 damage spots, 4-5 trailers, 6 the fixed
// piece, 7 and up wheels.
inline constexpr int16_t kStage37FirstTrailer = 4;
inline constexpr int16_t kStage37FixedPiece = 6;
inline constexpr int16_t kStage37FirstWheel = 7;
inline constexpr int32_t kStage37WreckedTrailerFrame = 6;
// A spot's smoke: its speed, period and phase.
inline double& Stage37SmokeSpeed(EnemyPart& piece) { return piece.value0; }
inline int32_t& Stage37SmokePeriod(EnemyPart& piece) { return piece.work1; }
inline int32_t& Stage37SmokePhase(EnemyPart& piece) { return piece.work2; }
// A struck trailer: the frames it has waited, and its speeds once it slides off.
inline int32_t& Stage37TrailerWait(EnemyPart& trailer) { return trailer.work0; }
inline double& Stage37TrailerVX(EnemyPart& trailer) { return trailer.value1; }
inline double& Stage37TrailerVY(EnemyPart& trailer) { return trailer.value2; }

// The part trees.
inline constexpr int kStage37NearCarrierPartCount = 9;
inline constexpr int kStage37FarCarrierPartCount = 12;
extern const PartTreeRow kStage37NearCarrierParts[kStage37NearCarrierPartCount];
extern const PartTreeRow kStage37FarCarrierParts[kStage37FarCarrierPartCount];

void UpdateStage37Carrier(Enemy& enemy);                  // enemy type 24
void UpdateStage37CarrierJetPart(EnemyPart& part);        // part type 24
void UpdateStage37CarrierHullPart(EnemyPart& part);       // part type 25
