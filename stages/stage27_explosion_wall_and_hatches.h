// Stage 27: the escape from the burning base. Hatches in the walls and
// ceilings let standard enemies out after a DANGER warning and count as
// must-kill enemies while they work. Once the enemies of the second scene
// are dead, a wall of explosions advances from the left and kills the mech
// whose x it passes; the mech escapes on a jet platform that takes it over,
// dips under its weight, turns its engine back and flies off to the right.
// Drifting platforms fly away in the background, and wall pieces dress the
// way.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// Enemy types.
inline constexpr int16_t kStage27JetPlatformType = 24;
inline constexpr int16_t kStage27ExplosionWallType = 25;
inline constexpr int16_t kStage27DriftingPlatformType = 26;
inline constexpr int16_t kStage27EnemyHatchType = 28;
inline constexpr int16_t kStage27DelayedHatchType = 29;
inline constexpr int16_t kStage27WallPieceType = 30;
// Part type: the engine and its flame.
inline constexpr int16_t kStage27JetPartType = 24;

// ---- the jet platform ---------------------------------------------------------------

// Its phases: waiting, the mech boarding (it dips), climbing back, flying off.
enum Stage27JetPhase : int32_t {
  kJetPlatformWaits = 0,
  kJetPlatformBoarded = 1,
  kJetPlatformClimbs = 2,
  kJetPlatformFliesOff = 3,
};
// The deck: 96 px either side (108 once boarded), 16 above and below.
inline constexpr int16_t kJetBoardedHalfWidth = 108;
// It sways 0.01 a frame; under the boarding mech it dips to 1.2 px a frame
// by 0.2 and climbs back by 0.1; it flies off at up to 9.6 px a frame,
// gaining 0.1 a frame.
inline constexpr double kJetTopSpeed = 9.6;
inline constexpr double kJetSpeedStep = 0.1;

inline int32_t& Stage27JetPhase(Enemy& platform) { return platform.work0; }
inline int32_t& Stage27JetStartY(Enemy& platform) { return platform.work1; }

// ---- the drifting platform -------------------------------------------------------------

// It sways twice as fast as the jet platform; seen (within 64 px of the
// view) or once the mech has boarded, it flies off, gaining 0.12 a frame up
// to 8 and 0.08 beyond, settling at 9.58.
inline constexpr double kDriftSwayStep = 0.02;
inline constexpr double kDriftSeenMargin = 64;
inline constexpr double kDriftCruiseSpeed = 8;
inline constexpr double kDriftCruiseStep = 0.02;

inline int32_t& Stage27DriftPhase(Enemy& platform) { return platform.work0; }

// ---- the explosion wall --------------------------------------------------------------------

// The hazard-wall drawing's type for this wall.
inline constexpr int16_t kExplosionWallHazard = 25;
// The chase: 2.4 px a frame (3.0 on HARD and INSANE), gaining 0.05 a frame;
// 8 px a frame behind the view once the mech has flown out of it.
inline constexpr double kWallChaseSpeed = 2.4;
inline constexpr double kWallHardChaseSpeed = 3.0;
inline constexpr double kWallRushSpeed = 8;
inline constexpr double kWallSpeedStep = 0.05;
inline constexpr int16_t kWallChaseScene = 2;
// In view (within the wall's margin): a shake of 24 every 32 frames and a
// fireball every 8; near the view (within twice the margin) a shake of 5
// every 64 frames; in both a chance of an explosion sound every 12.
inline constexpr int16_t kWallNearShake = 24;
inline constexpr int32_t kWallNearShakeEvery = 32;
inline constexpr int16_t kWallFarShake = 5;
inline constexpr int32_t kWallFarShakeEvery = 64;
inline constexpr int32_t kWallFireballEvery = 8;
inline constexpr int32_t kWallSoundEvery = 12;

// The last non-zero must-kill count the wall has seen.
inline int32_t& WallSeenMustKills(Enemy& wall) { return wall.work0; }

// The speed the wall chases at on a difficulty (0 EASY to 3 INSANE).
double ExplosionWallChaseSpeed(int16_t difficulty);

// ---- the hatches -----------------------------------------------------------------------------

// The enemy hatch: parameters 0 and 1 release four times, one every 200
// frames (the DANGER sign at 36, the enemy at 96); 2 and up wait 1200
// frames (and until fewer than five must-kill enemies live), then release
// twice, one every 600 frames. An even parameter sits in a ceiling, its
// sign below it; an odd one in a floor, its sign above.
inline constexpr int32_t kHatchCycle = 200;
inline constexpr int32_t kHatchLateCycle = 600;
inline constexpr int32_t kHatchWarnAt = 36;
inline constexpr int32_t kHatchReleaseAt = 96;
inline constexpr int32_t kHatchReleases = 4;
inline constexpr int32_t kHatchLateReleases = 2;
inline constexpr int32_t kHatchWaitFrames = 1200;
inline constexpr int32_t kHatchCrowd = 5;
inline constexpr double kHatchSignDistance = 96;
// The delayed hatch: after the same wait, one heavy enemy on a 400-frame
// clock, its DANGER sign 112 px to its left.
inline constexpr int32_t kDelayedHatchCycle = 400;
inline constexpr double kDelayedHatchSignDistance = 112;

// The map parameter, the move and push directions of the released enemies,
// the releases done; subState 0 while it waits, 1 while it releases.
inline int32_t& Stage27HatchParam(Enemy& hatch) { return hatch.work0; }
inline int32_t& Stage27HatchMoveDir(Enemy& hatch) { return hatch.work1; }
inline int32_t& Stage27HatchPushDir(Enemy& hatch) { return hatch.work2; }
inline int32_t& Stage27HatchReleased(Enemy& hatch) { return hatch.work3; }

// The spawn code of the n-th release (from 0) of an enemy hatch with map
// parameter p, or -1 once it has released all: p 0-1 four (even: band-2
// types 6, 4, 6, 10; odd: 5, 9, 5, 3), from 2 two (band-2 type 10, odd 9).
int32_t Stage27HatchSpawnCode(int32_t param, int32_t n);
// The frames of a delayed hatch's clock at which it warns and releases its
// one enemy, the AREA's heavy walker.
int32_t DelayedHatchWarnFrame(int32_t param);
int32_t DelayedHatchReleaseFrame(int32_t param);

// ---- the wall piece --------------------------------------------------------------------------

// It stands 32 px up for an even parameter, 32 down for an odd one.
inline constexpr double kWallPieceShift = 32;

void UpdateStage27JetPlatform(Enemy& platform);       // enemy type 24
void UpdateStage27ExplosionWall(Enemy& wall);         // enemy type 25
void UpdateStage27DriftingPlatform(Enemy& platform);  // enemy type 26
void UpdateStage27EnemyHatch(Enemy& hatch);           // enemy type 28
void UpdateStage27DelayedHatch(Enemy& hatch);         // enemy type 29
void UpdateStage27WallPiece(Enemy& piece);            // enemy type 30
void UpdateStage27JetPart(EnemyPart& part);           // part type 24

void RegisterStage27ExplosionWallAndHatches();
