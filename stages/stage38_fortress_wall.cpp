// Stage 38's fortress wall: its arena, its cannons' places, its trooper
// robots by the clock, its call for the carrier, its breaking, the passage
// cut through it and the view sliding on.
#include "stages/stage38_fortress_wall.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage38_set.h"
#include "stages/stage38_wall_cannons.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// The trooper robots' spawn code: in the foreground.
constexpr int32_t kTrooperCode = SpawnCode(1, 33);

// The three cannons, retracted in the wall, with their first weapons.
constexpr PartTreeRow kWallCannons[] = {
    {PartList::kBack, 0, kStage38CannonPartType, 0, -96, 512, -1, STAGE38_TWIN_GUN},
    {PartList::kBack, 1, kStage38CannonPartType, 0, -32, 512, -1, STAGE38_SWEEP_GUN},
    {PartList::kBack, 2, kStage38CannonPartType, 0, 32, 512, -1, STAGE38_TWIN_GUN},
};
// The passage cut through the wall, relative to its map cell.
constexpr struct {
  int32_t col, row;
} kPassageCells[] = {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}};

void SetUpWall(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.contactMode = 0;
  e.frame = 0;
  e.viewMargin = 160;
  e.despawnMargin = 320;
  e.x += kStage38WallShiftX;
  e.y += kStage38WallShiftY;
  e.facing = 0;
  CameraBoundRight = CameraTargetRight = kStage38ArenaRight;
  BuildPartTree(e, kWallCannons);
}

// The first frame in the arena shuts its left side: at 4192, or where the
// view's left edge stands when that is short of it, easing in from there.
void ShutArena(Enemy& e) {
  WallArenaShut(e) = 1;
  CameraTargetLeft = kStage38ArenaLeft;
  const double viewLeft = -CameraX;
  CameraBoundLeft = viewLeft >= kStage38ArenaLeft ? kStage38ArenaLeft : TruncateToInt(viewLeft);
}

void SendTroopers(const Enemy& e) {
  for (int32_t time : kStage38TrooperTimes) {
    if (e.frameCount == time) {
      SpawnEnemyBasic(kTrooperCode, kStage38TrooperX, kStage38TrooperY, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
  }
}

void BreakWall(Enemy& e) {
  if (e.frameCount == 1) {
    SpawnLargeExplosion(e.x, e.y, true, 1);
    PlaySoundEffect(SE_ENEMY_DEATH1);
  }
  if (e.frameCount % 16 == 0) {
    const int32_t dx = GameRandom() % 65;
    const int32_t dy = GameRandom() % 289;
    SpawnMediumExplosion(e.x + dx - 32, e.y + dy - 144, false);
  }
  if (e.frameCount != kStage38BreakFrames) return;
  SpawnLargeExplosion(e.x, e.y, true, 1);
  SpawnEffect(EFFECT_SHOCK_RING, e.x, e.y, 0, 0, 0.0, 0, 1.0);
  e.state = kWallBroken;
  // The cannons still in the wall go with its lists: freed, not left in the
  // pool with no owner to update or free them.
  FreeAllParts(e);
}

void CutPassage(Enemy& e) {
  for (const auto& cell : kPassageCells) SetTileNear(e.mapCol + cell.col, e.mapRow + cell.row, 0);
  e.state = kWallOpening;
  e.frame = 1;
}

}  // namespace

void UpdateStage38FortressWall(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpWall(e);
      return;
    case ENEMY_ACTIVE:
      if (CurrentScene != kStage38ArenaScene) {
        e.frameCount = 0;
        return;
      }
      if (WallArenaShut(e) == 0) ShutArena(e);
      if (StageEventFlags[0] > kStage38CarrierCalled) {
        e.state = ENEMY_DESTROYED;
        e.frameCount = 0;
        return;
      }
      SendTroopers(e);
      if (e.frameCount > kStage38CallCarrierAfter && StageEventFlags[0] < kStage38CarrierCalled) {
        StageEventFlags[0] = kStage38CarrierCalled;
      }
      break;
    case ENEMY_DESTROYED:
      BreakWall(e);
      break;
    case kWallBroken:
      CutPassage(e);
      break;
    case kWallOpening:
      CameraTargetRight = ApproachInt(CameraBoundRight, kStage38BoundSlide, kStage38WayOnRight);
      CameraBoundRight = CameraTargetRight;
      break;
    default:
      break;
  }
  // It belongs to the scene it stands in, so no old scene's cleanup takes it.
  e.spawnScene = CurrentScene;
}

void RegisterStage38FortressWall() { RouteStageEnemy(kStage38, 32, UpdateStage38FortressWall); }
