// Stage 37, the carrier battle: the names every file of the set shares.
//
// The mech rides the deck of a flying carrier (the near carrier, a solid
// block that carries it and holds the camera's floor) through a sky battle.
// Three invisible directors bring in a far carrier behind the play and an
// air battle further back, where an allied mech fires missile salvos at six
// distant enemies. On the deck a wave spawner sends four timed waves: the
// AREA's flyers, a gunship whose three turrets guard the troopers it drops,
// and at last the boss mech (its own file, stage37_boss_mech.h). Once every
// must-kill enemy is gone the directors fire diagonal beam sweeps, beams
// strike the carriers' hull pieces one after another, the far carrier
// sinks, the mech is walked to the middle of the deck, the near carrier
// falls and crashes, and the stage clears when the forced scroll has run
// down.
//
// The set's files: the carriers and their hull pieces
// (stage37_carriers.h), the beams with the directors and their sweeps
// (stage37_beams_and_directors.h), the wave spawner
// (stage37_wave_spawner.h), the gunship and its troopers
// (stage37_gunship_and_trooper.h) and the air battle behind the play
// (stage37_air_battle.h). Each takes from here its type numbers, the
// blasts, effects and sounds it throws, and the throws themselves.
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

#include "core/sound.h"
#include "enemies/standard/standard_enemy_codes.h"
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

// ---- hull pieces and beams ---------------------------------------------------------------
// A hull piece and the beam on it talk through their triggers: the carrier
// asks for the strike (1), the beam arrives (2), the piece answers (3).
inline constexpr int16_t kStage37StrikeAsked = 1;
inline constexpr int16_t kStage37BeamArrived = 2;
inline constexpr int16_t kStage37PieceStruck = 3;
// What a carrier jet, hull piece, beam, gunship part or background jet was
// built as (its start picture); kept apart from the brightness the drawing
// reads, so every piece draws at the brightness of its side.
inline int32_t& Stage37PieceParam(EnemyPart& piece) { return piece.work3; }
inline int32_t Stage37PieceParam(const EnemyPart& piece) { return piece.work3; }
// The beam's pictures: the wide beam (parameter 8) and the thin one (0).
inline constexpr int32_t kStage37WideBeam = 8;

// ---- what the set throws ----------------------------------------------------------------
// The AREA's drifting explosions are the standard enemies' kArea4*BlastCode.

// Standard effects.
inline constexpr int16_t kStage37FireballEffect = 1;
inline constexpr int16_t kStage37SmokeEffect = 2;
inline constexpr int16_t kStage37DarkSmokeEffect = 3;
inline constexpr int16_t kStage37DebrisEffectA = 11;
inline constexpr int16_t kStage37DebrisEffectB = 12;

// The stage's sounds.
inline constexpr int kStage37MissileLaunchSound = SE_STAGE_0 + 1;
inline constexpr int kStage37DistantDownSound = SE_STAGE_0 + 2;
inline constexpr int kStage37BeamSound = SE_STAGE_0 + 4;
inline constexpr int kStage37PieceOffSound = SE_STAGE_0 + 5;

// Spawns code at (x, y) with its angle and spawn parameter, a must-kill
// enemy if asked.
Enemy* Stage37SpawnAt(int32_t code, double x, double y, int32_t angle, int16_t param, bool mustKill = false);
// An AREA drifting explosion thrown up-left: angle 448 + 0-128.
void Stage37DriftingBlast(int32_t code, double x, double y, int16_t param);
// The same, a few px either way of (x, y).
void Stage37DriftingBlastNear(int32_t code, double x, double y, int16_t spread, int16_t param);
// Smoke or fire thrown up and a little aside, a few px from (x, y).
void Stage37SmokeNear(int16_t kind, double x, double y, double speed);
// The view's left edge in world x.

// Hands each of the set's types (but the boss mech's) to the file that runs it.
void RegisterStage37CarrierBattle();
