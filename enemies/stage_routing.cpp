// The routing tables of the enemy and part dispatchers.
#include "enemies/stage_routing.h"

#include "core/game_state.h"

namespace {

// Accepts only an area in 0..kAreaCount-1 and a type in 0..kStandardTypeCount-1. A negative value
// on either side fails, so no negative or oversized index ever reaches a standard table.
bool IsStandard(int16_t area, int32_t type) {
  return area >= 0 && area < kAreaCount && type >= 0 && type < kStandardTypeCount;
}

// The stage range includes slot 0. The type must lie in
// kFirstStageType..kFirstStageType+kStageTypeCount-1. For example, type 30 passes and later lands
// in column 30-24 = 6.
bool IsStageSpecific(int16_t stage, int32_t type) {
  return stage >= 0 && stage < kStageSlots && type >= kFirstStageType &&
         type < kFirstStageType + kStageTypeCount;
}

// Checks the stage against kStageBulletStages and the kind against its own first kind and count,
// separately from the enemy and part ranges.
bool IsStageBullet(int16_t stage, int32_t kind) {
  return stage >= 0 && stage < kStageBulletStages && kind >= kFirstStageBulletKind &&
         kind < kFirstStageBulletKind + kStageBulletKinds;
}

bool IsStageEffect(int16_t stage, int32_t kind) {
  return stage >= 0 && stage < kStageEffectStages && kind >= kStageEffectKindFirst &&
         kind < kStageEffectKindFirst + kStageEffectKinds;
}

// Works on any two-dimensional array of function pointers by walking rows and then entries, so one
// template empties all six tables.
template <typename Table>
void ClearTable(Table& table) {
  for (auto& row : table) {
    for (auto& entry : row) entry = nullptr;
  }
}

// Tries the standard table first with the global AreaIndex, then the stage table with the global
// StageNumber. The two type ranges do not overlap, so at most one branch can match. Example: type
// 27 on stage 5 reads stage[5][3]; type 40 matches neither and gives null.
template <typename Behaviour>
Behaviour Find(Behaviour (&standard)[kAreaCount][kStandardTypeCount],
               Behaviour (&stage)[kStageSlots][kStageTypeCount], int32_t type) {
  if (IsStandard(AreaIndex, type)) return standard[AreaIndex][type];
  if (IsStageSpecific(StageNumber, type)) return stage[StageNumber][type - kFirstStageType];
  return nullptr;
}

}  // namespace

void RouteStandardEnemy(int16_t area, int32_t type, EnemyBehaviour behaviour) {
  if (IsStandard(area, type)) StandardEnemyBehaviours[area][type] = behaviour;
}

void RouteStandardPart(int16_t area, int32_t type, EnemyPartBehaviour behaviour) {
  if (IsStandard(area, type)) StandardPartBehaviours[area][type] = behaviour;
}

void RouteStageEnemy(int16_t stage, int32_t type, EnemyBehaviour behaviour) {
  if (IsStageSpecific(stage, type)) StageEnemyBehaviours[stage][type - kFirstStageType] = behaviour;
}

void RouteStagePart(int16_t stage, int32_t type, EnemyPartBehaviour behaviour) {
  if (IsStageSpecific(stage, type)) StagePartBehaviours[stage][type - kFirstStageType] = behaviour;
}

void RouteStageBullet(int16_t stage, int32_t kind, EnemyBulletHandler behaviour) {
  // The bullet table is indexed [kind][stage], the reverse of the enemy and part tables. Kind 16
  // on stage 7 fills row 0, column 7.
  if (IsStageBullet(stage, kind)) StageBulletHandlers[kind - kFirstStageBulletKind][stage] = behaviour;
}

void RouteStageEffect(int16_t stage, int32_t kind, EffectHandler behaviour) {
  if (IsStageEffect(stage, kind)) StageEffectHandlers[kind - kStageEffectKindFirst][stage] = behaviour;
}

// Every entry becomes null, so afterwards Find returns null for every type until something is
// routed again.
void ClearBehaviourRoutes() {
  ClearTable(StandardEnemyBehaviours);
  ClearTable(StandardPartBehaviours);
  ClearTable(StageEnemyBehaviours);
  ClearTable(StagePartBehaviours);
  ClearTable(StageBulletHandlers);
  ClearTable(StageEffectHandlers);
}

EnemyBehaviour FindEnemyBehaviour(int32_t type) {
  return Find(StandardEnemyBehaviours, StageEnemyBehaviours, type);
}

EnemyPartBehaviour FindEnemyPartBehaviour(int32_t type) {
  return Find(StandardPartBehaviours, StagePartBehaviours, type);
}
