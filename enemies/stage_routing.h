// Which behaviour runs an enemy, part, bullet or effect of each type: the
// routing tables the dispatchers read, filled and emptied through this one
// set of calls. The standard enemy and part types 0-23 run the behaviour of
// the AREA (AreaIndex 0-3); the stage-specific enemy and part types 24-34,
// bullet kinds 16-22 and effect kinds 30-32 run that of the stage
// (StageNumber 1-43). The tables are data: the standard enemies and the stage
// sets fill them once at start-up (RegisterStandardBehaviours and the stage
// sets' own registration), so the framework never names a behaviour. A pair
// no one filled runs nothing, and so does any type outside the tables.
#pragma once

#include <cstdint>

#include "enemies/enemy_bullets.h"
#include "world/effects.h"
#include "world/enemy_pools.h"

using EnemyBehaviour = void (*)(Enemy&);
using EnemyPartBehaviour = void (*)(EnemyPart&);

inline constexpr int kAreaCount = 4;
inline constexpr int kStandardTypeCount = 24;  // types 0-23
inline constexpr int kFirstStageType = 24;
inline constexpr int kStageTypeCount = 11;  // types 24-34
inline constexpr int kStageSlots = 44;      // stages 0-43 (0: none)

// [AreaIndex][type] and [StageNumber][type - 24].
inline EnemyBehaviour StandardEnemyBehaviours[kAreaCount][kStandardTypeCount] = {};
inline EnemyPartBehaviour StandardPartBehaviours[kAreaCount][kStandardTypeCount] = {};
inline EnemyBehaviour StageEnemyBehaviours[kStageSlots][kStageTypeCount] = {};
inline EnemyPartBehaviour StagePartBehaviours[kStageSlots][kStageTypeCount] = {};

// Fill one entry; pairs outside the tables are ignored. A null behaviour
// empties the entry again.
void RouteStandardEnemy(int16_t area, int32_t type, EnemyBehaviour behaviour);
void RouteStandardPart(int16_t area, int32_t type, EnemyPartBehaviour behaviour);
void RouteStageEnemy(int16_t stage, int32_t type, EnemyBehaviour behaviour);
void RouteStagePart(int16_t stage, int32_t type, EnemyPartBehaviour behaviour);
// Bullet kinds 16-22 (StageBulletHandlers) and effect kinds 30-32
// (StageEffectHandlers) of a stage.
void RouteStageBullet(int16_t stage, int32_t kind, EnemyBulletHandler behaviour);
void RouteStageEffect(int16_t stage, int32_t kind, EffectHandler behaviour);
// Empties every table: standard and stage enemies and parts, stage bullets
// and stage effects (the tests start from nothing).
void ClearBehaviourRoutes();

// The behaviour of a type for the current AreaIndex or StageNumber, or null.
EnemyBehaviour FindEnemyBehaviour(int32_t type);
EnemyPartBehaviour FindEnemyPartBehaviour(int32_t type);
