// The routing of the standard behaviours.
#include "enemies/standard/standard_behaviours.h"

#include "enemies/stage_routing.h"
#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/area2_enemies.h"
#include "enemies/standard/area3_enemies.h"
#include "enemies/standard/area4_enemies.h"
#include "enemies/standard/gates_and_placers.h"

void RegisterStandardBehaviours() {
  // The furniture behaves the same in every AREA.
  for (int16_t area = 0; area < kAreaCount; ++area) {
    // Types 12, 13, 15, 22 and 23 get the same behaviour in each AREA index from 0 to
    // kAreaCount-1. Every other type is left to the AREA registrations that follow, which run in
    // AREA order.
    RouteStandardEnemy(area, 12, UpdateType12Gate);
    RouteStandardEnemy(area, 13, UpdateType13BreakableWall);
    RouteStandardEnemy(area, 15, UpdateType15Mine);
    RouteStandardEnemy(area, 22, UpdateType22TrappedMessage);
    RouteStandardEnemy(area, 23, UpdateType23ItemPlacer);
  }
  RegisterArea1Behaviours();
  RegisterArea2Behaviours();
  RegisterArea3Behaviours();
  RegisterArea4Behaviours();
}
