// A breakable tile block of the stage sets: set-up, break and the clearing
// of its cells.
#include "stages/kit/breakable_block.h"

#include "core/sound.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

// Shots test it; it never touches the mech (its cells carry the mech).
constexpr int16_t kShotsOnly = 3;

// The writes stay inside the map: a block at the map's edge writes only the
// cells that exist.
void SetBlockCells(const Enemy& block, const BreakableBlockRow& row, int16_t value) {
  for (int32_t dc = -1; dc <= 1; ++dc) {
    for (int32_t dr = row.cellsTop; dr <= row.cellsBottom; ++dr) {
      SetTileNear(block.mapCol + dc, block.mapRow + dr, value);
    }
  }
}

void SetUpBlock(Enemy& e, const BreakableBlockRow& row) {
  e.frame = -1;
  SetEnemyHitPoints(e, -1, 0);
  e.contactMode = kShotsOnly;
  RegisterSolidEnemy(e, kSolidKindCrushable);
  if (e.state == ENEMY_FREE) return;  // no room among the solid objects
  SetHitCircles(e, row.circles);
  SetEnemyBodyBox(e, row.halfWidth, row.up, row.down, -1);
  e.pushStrength = 0;
  if (row.setUpOwn != nullptr) row.setUpOwn(e);
  e.viewMargin = row.viewMargin;
  SetBlockCells(e, row, row.tile);
  e.state = ENEMY_ACTIVE;
}

// The break: its pictures go at once, its cells a frame later.
void BreakBlock(Enemy& e, const BreakableBlockRow& row) {
  StartScreenShake(kBreakableBlockShake);
  if (IsOnScreenAt(e.x, e.y, row.blastMargin)) {
    if (row.centreBlast) SpawnMediumCollapseExplosion(e.x, e.y, false, 1);
    SpawnSmallCollapseExplosion(e.x - kBreakableBlockBlastSide, e.y, false, 1);
    SpawnSmallCollapseExplosion(e.x + kBreakableBlockBlastSide, e.y, false, 1);
  }
  PlaySoundEffect(SE_WALL_COLLAPSE1);
  for (int32_t dc = -1; dc <= 1; ++dc) {
    for (int32_t dr = row.picturesTop; dr <= row.picturesBottom; ++dr) {
      SetTerrainChipNear(e.mapCol + dc, e.mapRow + dr, -1);
    }
  }
  e.state = ENEMY_WRECK_FALLING;
}

}  // namespace

void UpdateBreakableBlock(Enemy& e, const BreakableBlockRow& row) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBlock(e, row);
      break;
    case ENEMY_ACTIVE:
      if (row.whileStanding != nullptr) row.whileStanding(e);
      break;
    case ENEMY_DESTROYED:
      BreakBlock(e, row);
      break;
    case ENEMY_WRECK_FALLING:
      SetBlockCells(e, row, kEmptyTile);
      PlaySoundEffect(SE_WALL_COLLAPSE1);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}
