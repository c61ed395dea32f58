// Stage 37's beams and the directors that call them: the beam that strikes
// a carrier's hull piece when the carrier asks, the three invisible
// directors (one per layer) that open the background battle and, once the
// finale begins, fire diagonal beam sweeps on their clocks, and the sweeps
// with their beams.
#pragma once

#include <cstdint>

#include "stages/stage37_carrier_battle.h"
#include "world/enemy_pools.h"

// ---- the beam --------------------------------------------------------------------------------
// A beam: 1 once it has started (it is hidden before).
inline int32_t& Stage37BeamStarted(EnemyPart& beam) { return beam.work0; }
inline constexpr int16_t kStage37BeamAngle = 704;
// Where a beam on a hull piece starts and where it arrives (320 px down-right
// of the piece along the beam's angle): 96 and 48 px further out.
inline constexpr double kStage37BeamArriveX = 122.46;
inline constexpr double kStage37BeamArriveY = 295.64;
inline constexpr double kStage37BeamStartX = 96 + kStage37BeamArriveX;
inline constexpr double kStage37BeamStartY = 48 + kStage37BeamArriveY;

// ---- directors and beam sweeps --------------------------------------------------------------
// A director's variant (0, 1, 2), its place in its list of sweep offsets,
// and the frames it has counted since the finale began.
inline int32_t& Stage37DirectorVariant(Enemy& director) { return director.work0; }
inline int32_t& Stage37DirectorListAt(Enemy& director) { return director.work1; }
inline int32_t& Stage37DirectorFrames(Enemy& director) { return director.work2; }
// The sweep's height in the view.
inline constexpr double kStage37SweepScreenY = 140;

void UpdateStage37Director(Enemy& enemy);                 // enemy type 27
void UpdateStage37BeamSweep(Enemy& enemy);                // enemy type 28
void UpdateStage37BeamPart(EnemyPart& part);              // part type 31
