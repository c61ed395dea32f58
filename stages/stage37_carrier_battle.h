// Stage 37: the carrier battle. The mech rides the deck of a flying carrier
// (the near carrier, a solid block that carries it and holds the camera's
// floor) through a sky battle. Three invisible directors bring in a far
// carrier behind the play and an air battle further back, where an allied
// mech fires missile salvos at six distant enemies. On the deck a wave
// spawner sends four timed waves: the AREA's flyers, a gunship whose three
// turrets guard the troopers it drops, and at last the boss mech (its own
// file, stage37_boss_mech.h). Once every must-kill enemy is gone the
// directors fire diagonal beam sweeps, beams strike the carriers' hull
// pieces one after another, the far carrier sinks, the mech is walked to
// the middle of the deck, the near carrier falls and crashes, and the stage
// clears when the forced scroll has run down.
//
// The stage's globals (world/stage_flow.h):
//   StageEventFlags[0]  1 once the near carrier starts its fall (ends the directors)
//   StageEventFlags[1]  the lowest slot of the distant enemies (999 before the first)
//   StageEventFlags[2]  their highest slot (-1 before the first)
//   StageEventFlags[4]  the allied mech's slot
//   StageScratch[2]     the allied mech's y
//   MustKillCount       held by the wave spawner while it runs; it gates the finale
//
// An enemy's variant is its spawn parameter, which the spawn stores as its
// frame; a part's likewise.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage37 = 37;
inline constexpr int16_t kStage37CarrierType = 24;  // enemy types
inline constexpr int16_t kStage37DirectorType = 27;
inline constexpr int16_t kStage37BeamSweepType = 28;
inline constexpr int16_t kStage37GunshipType = 29;
inline constexpr int16_t kStage37WaveSpawnerType = 30;
inline constexpr int16_t kStage37TrooperType = 31;
inline constexpr int16_t kStage37AllyMechType = 32;
inline constexpr int16_t kStage37MissileSpriteType = 33;
inline constexpr int16_t kStage37DistantEnemyType = 34;
inline constexpr int16_t kStage37CarrierJetType = 24;  // part types
inline constexpr int16_t kStage37HullPartType = 25;
inline constexpr int16_t kStage37BeamPartType = 31;
inline constexpr int16_t kStage37GunshipPartType = 32;
inline constexpr int16_t kStage37AllyArmType = 33;
inline constexpr int16_t kStage37BackgroundJetType = 34;

// The carrier's variants: 0-1 the near carrier, 2-7 the far one, 8-13 the
// explosion sprite (its frames).
inline constexpr int16_t kStage37FarCarrierVariant = 2;
inline constexpr int16_t kStage37CarrierBlastVariant = 8;
inline constexpr int16_t kStage37CarrierBlastLastFrame = 13;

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

// ---- hull pieces and beams ---------------------------------------------------------------
// A hull piece and the beam on it talk through their triggers: the carrier
// asks for the strike (1), the beam arrives (2), the piece answers (3).
inline constexpr int16_t kStage37StrikeAsked = 1;
inline constexpr int16_t kStage37BeamArrived = 2;
inline constexpr int16_t kStage37PieceStruck = 3;
// Hull pieces by parameter: 0-3 damage spots, 4-5 trailers, 6 the fixed
// piece, 7 and up wheels.
inline constexpr int16_t kStage37FirstTrailer = 4;
inline constexpr int16_t kStage37FixedPiece = 6;
inline constexpr int16_t kStage37FirstWheel = 7;
inline constexpr int32_t kStage37WreckedTrailerFrame = 6;
// What a carrier jet, hull piece, beam, gunship part or background jet was
// built as (its start picture); kept apart from the brightness the drawing
// reads, so every piece draws at the brightness of its side.
inline int32_t& Stage37PieceParam(EnemyPart& piece) { return piece.work3; }
inline int32_t Stage37PieceParam(const EnemyPart& piece) { return piece.work3; }
// A spot's smoke: its speed, period and phase.
inline double& Stage37SmokeSpeed(EnemyPart& piece) { return piece.value0; }
inline int32_t& Stage37SmokePeriod(EnemyPart& piece) { return piece.work1; }
inline int32_t& Stage37SmokePhase(EnemyPart& piece) { return piece.work2; }
// A struck trailer: the frames it has waited, and its speeds once it slides off.
inline int32_t& Stage37TrailerWait(EnemyPart& trailer) { return trailer.work0; }
inline double& Stage37TrailerVX(EnemyPart& trailer) { return trailer.value1; }
inline double& Stage37TrailerVY(EnemyPart& trailer) { return trailer.value2; }
// A beam: 1 once it has started (it is hidden before).
inline int32_t& Stage37BeamStarted(EnemyPart& beam) { return beam.work0; }
// The beam's pictures: the wide beam (parameter 8) and the thin one (0).
inline constexpr int32_t kStage37WideBeam = 8;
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

// ---- the wave spawner ------------------------------------------------------------------------
// Its phase (0-6) is its subState; the spawn times are its frameCount,
// restarted whenever a wait ends.
struct Stage37WaveSpawn {
  int32_t frame;
  int32_t code;
  double x;        // world x; NaN: the spawner's own x (+ dx)
  double dy;       // below the spawner's y
};
inline constexpr int16_t kStage37LastPhase = 6;

// ---- the gunship --------------------------------------------------------------------------------
// Its flight step is its subState: 0 entering, 1 braking, 2 hovering and
// dropping troopers, 3 leaving; vy holds the hover's base line.
inline int32_t& Stage37GunshipStepFrames(Enemy& gunship) { return gunship.work0; }
inline double& Stage37GunshipHoverPhase(Enemy& gunship) { return gunship.point0X; }
inline double& Stage37GunshipBaseLine(Enemy& gunship) { return gunship.vy; }
inline constexpr int16_t kStage37GunshipHovering = 2;
inline constexpr int16_t kStage37GunshipLeaving = 3;
inline constexpr int32_t kStage37TrooperDrops[6] = {60, 140, 220, 660, 740, 820};
inline constexpr int32_t kStage37GunshipLifetime = 1200;
inline constexpr double kStage37GunshipHoverEndX = 2016;
inline constexpr int kStage37TurretCount = 3;
// The gunship's parts: its turrets (front slots 0-2), the damage overlay
// (front slot 3), the jet (back slot 0).
inline constexpr int16_t kStage37OverlaySlot = 3;
inline constexpr int16_t kStage37TurretParam = 0;
inline constexpr int16_t kStage37GunshipJetParam = 2;
inline constexpr int16_t kStage37OverlayParam = 6;
// A turret's burst counter (0 idle).
inline int32_t& Stage37TurretBurst(EnemyPart& turret) { return turret.work0; }

// ---- the trooper -----------------------------------------------------------------------------------
// The frames it walks after a dash before it dashes again.
inline int32_t& Stage37TrooperPause(Enemy& trooper) { return trooper.work0; }
inline constexpr int32_t kStage37TrooperPauseFrames = 80;
inline constexpr int16_t kStage37TrooperArmSlot = 1;  // front list

// ---- the background air battle ---------------------------------------------------------------------
// The allied mech: its step (0 cruise, 1 drifting back and firing, 2 boost
// away), and 1 once it has slowed to its backward drift.
inline int32_t& Stage37AllyFlownBack(Enemy& mech) { return mech.work2; }
inline constexpr int32_t kStage37AllyDriftFrom = 1360;
inline constexpr int32_t kStage37AllyBoostFrom = 1660;
// The arm's salvo: its count, and the missiles it has fired.
inline int32_t& Stage37SalvoCount(EnemyPart& arm) { return arm.work0; }
inline int32_t& Stage37SalvoFired(EnemyPart& arm) { return arm.work1; }
inline constexpr int32_t kStage37SalvoMissiles = 12;
// The allied mech's missiles (parameter 1) fly at 14 px a frame drawn at
// 120 %, the distant enemies' (0) at 11.6 and 80 %.
inline constexpr int16_t kStage37AllyMissile = 1;
// A distant enemy: the frames since it was shot down.
inline int32_t& Stage37FramesSinceHit(Enemy& enemy) { return enemy.work3; }
inline constexpr int32_t kStage37DistantFireAfter = 1280;
inline constexpr int32_t kStage37DistantFallFrames = 64;

// The part trees.
inline constexpr int kStage37NearCarrierPartCount = 9;
inline constexpr int kStage37FarCarrierPartCount = 12;
inline constexpr int kStage37GunshipPartCount = 5;
inline constexpr int kStage37TrooperPartCount = 5;
extern const PartTreeRow kStage37NearCarrierParts[kStage37NearCarrierPartCount];
extern const PartTreeRow kStage37FarCarrierParts[kStage37FarCarrierPartCount];
extern const PartTreeRow kStage37GunshipParts[kStage37GunshipPartCount];
extern const PartTreeRow kStage37TrooperParts[kStage37TrooperPartCount];

void UpdateStage37Carrier(Enemy& enemy);                  // enemy type 24
void UpdateStage37Director(Enemy& enemy);                 // enemy type 27
void UpdateStage37BeamSweep(Enemy& enemy);                // enemy type 28
void UpdateStage37Gunship(Enemy& enemy);                  // enemy type 29
void UpdateStage37WaveSpawner(Enemy& enemy);              // enemy type 30
void UpdateStage37Trooper(Enemy& enemy);                  // enemy type 31
void UpdateStage37AllyMech(Enemy& enemy);                 // enemy type 32
void UpdateStage37BackgroundMissileSprite(Enemy& enemy);  // enemy type 33
void UpdateStage37DistantEnemy(Enemy& enemy);             // enemy type 34
void UpdateStage37CarrierJetPart(EnemyPart& part);        // part type 24
void UpdateStage37CarrierHullPart(EnemyPart& part);       // part type 25
void UpdateStage37BeamPart(EnemyPart& part);              // part type 31
void UpdateStage37GunshipTurretPart(EnemyPart& part);     // part type 32
void UpdateStage37AllyMechArmPart(EnemyPart& part);       // part type 33
void UpdateStage37BackgroundJetPart(EnemyPart& part);     // part type 34

void RegisterStage37CarrierBattle();
