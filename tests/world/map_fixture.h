// Small tile maps for the world tests, built straight in the grids: an empty
// map of a given size, rows and columns of one tile shape, and solid enemy
// blocks registered the way the game registers them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "world/enemy_pools.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace map_test {

// The floor row of the tall test maps (22 rows and more) that stand the mech
// and the stage objects on one floor: its top at y 512.
inline constexpr int kFloorRow = 16;
inline constexpr double kFloorTop = kFloorRow * 32;

// A width x height map (32-pixel cells): every tile empty, no walker hints
// and no solid enemies.
inline void UseEmptyMap(int16_t width, int16_t height) {
  for (auto& row : TileMap) std::fill(std::begin(row), std::end(row), int16_t{0});
  for (auto& row : MapHintGrid) std::fill(std::begin(row), std::end(row), int16_t{0});
  MapWidth = width;
  MapHeight = height;
  ResetSolidEnemyList();
}

// Tile `shape` in row `row`, columns fromCol to toCol.
inline void FillTileRow(int row, int fromCol, int toCol, int16_t shape = 1) {
  for (int col = fromCol; col <= toCol; ++col) {
    SetTile(static_cast<int16_t>(col), static_cast<int16_t>(row), shape);
  }
}

// Tile `shape` across the whole row.
inline void FillTileRow(int row, int16_t shape = 1) { FillTileRow(row, 0, MapWidth - 1, shape); }

// Tile `shape` in every row of column `col`.
inline void FillTileColumn(int col, int16_t shape = 1) {
  for (int row = 0; row < MapHeight; ++row) {
    SetTile(static_cast<int16_t>(col), static_cast<int16_t>(row), shape);
  }
}

// An ACTIVE solid block in enemy slot `slot` at (x, y) with the given body
// box, registered in the solid list (the first free entry).
inline Enemy& AddSolidBlock(int slot, double x, double y, int16_t halfWidth, int16_t up,
                            int16_t down) {
  Enemy& e = EnemyPool[slot];
  ResetEnemyRecord(e);
  e.slot = static_cast<int16_t>(slot);
  e.state = ENEMY_ACTIVE;
  e.x = e.lastSeenX = x;
  e.y = e.lastSeenY = y;
  e.boxHalfWidth = halfWidth;
  e.boxUp = up;
  e.boxDown = down;
  RegisterSolidEnemy(e, kSolidKindBlock);
  return e;
}

}  // namespace map_test
