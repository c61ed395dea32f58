// The routing tables of the enemy and part dispatchers.
#include "enemies/stage_routing.h"

#include "core/game_state.h"

namespace {

bool IsStandard(int16_t area, int32_t type) {
  return area >= 0 && area < kAreaCount && type >= 0 && type < kStandardTypeCount;
}

bool IsStageSpecific(int16_t stage, int32_t type) {
  return stage >= 0 && stage < kStageSlots && type >= kFirstStageType &&
         type < kFirstStageType + kStageTypeCount;
}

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

void ClearBehaviourRoutes() {
  for (auto& row : StandardEnemyBehaviours) {
    for (auto& entry : row) entry = nullptr;
  }
  for (auto& row : StandardPartBehaviours) {
    for (auto& entry : row) entry = nullptr;
  }
  for (auto& row : StageEnemyBehaviours) {
    for (auto& entry : row) entry = nullptr;
  }
  for (auto& row : StagePartBehaviours) {
    for (auto& entry : row) entry = nullptr;
  }
}

EnemyBehaviour FindEnemyBehaviour(int32_t type) {
  return Find(StandardEnemyBehaviours, StageEnemyBehaviours, type);
}

EnemyPartBehaviour FindEnemyPartBehaviour(int32_t type) {
  return Find(StandardPartBehaviours, StagePartBehaviours, type);
}
