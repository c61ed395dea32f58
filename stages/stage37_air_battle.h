// Stage 37's air battle behind the play: the allied mech that cruises in,
// drifts back firing missile salvos from its arm and boosts away, the six
// distant enemies that fly at it and fire back, the background jets of
// both, and the missiles that shoot the distant enemies down.
#pragma once

#include <cstdint>

#include "stages/stage37_carrier_battle.h"
#include "world/enemy_pools.h"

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

void UpdateStage37AllyMech(Enemy& enemy);                 // enemy type 32
void UpdateStage37BackgroundMissileSprite(Enemy& enemy);  // enemy type 33
void UpdateStage37DistantEnemy(Enemy& enemy);             // enemy type 34
void UpdateStage37AllyMechArmPart(EnemyPart& part);       // part type 33
void UpdateStage37BackgroundJetPart(EnemyPart& part);     // part type 34
