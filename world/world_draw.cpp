// Drawing of the play view's scenery: the far and near scenery grids, the
// smoke overlay, the back and terrain tile layers with the spotlights, and
// the closing hazard wall; and the draw-only passes of the paused frame. The
// mech and the records of the pools are drawn in world/object_draw.cpp.
#include "world/world_draw.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "platform/graphics.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/scroll.h"
#include "world/shots.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Scenery chips are 64 pixels square; a grid cell holds a picture 0-255.
constexpr int kSceneryChip = 64;
constexpr int32_t kLastSceneryPicture = 255;
// The smoke overlay repeats every 256 pixels and reaches 192 beyond a tile.
constexpr int kSmokeTile = 256;
constexpr int kSmokeOverhang = 192;
// Strips of the far layer's strip mode (the falling shaft of stage 42).
constexpr int kStripHeight = 256;
// Tile cells drawn around the view: 21 columns by 14 rows.
constexpr int kTileColumnsDrawn = 21;
constexpr int kTileRowsDrawn = 14;
constexpr int kTileMargin = 16;
constexpr int32_t kLastBackChip = 511;
constexpr int kSpotlightMargin = 32;
// Terrain chips from the draw parameter to 510 lie behind the objects; 511
// is the spotlight picture and 512-528 the cells its picture covers.
constexpr int32_t kLastBehindChip = 510;
constexpr int32_t kFirstCoverChip = 512;
constexpr int32_t kLastColumnCoverChip = 516;  // a column of five (AREAs 1 and 4)
constexpr int32_t kFirstBlockCoverChip = 520;  // a 3 x 3 block (AREAs 2 and 3)
constexpr int32_t kLastBlockCoverChip = 528;
// In the 3 x 3 block the spotlight's own cell counts as the middle column's top.
constexpr int32_t kSpotlightInBlock = 523;
constexpr int16_t kNothingBehind = 512;
// The hazard wall: its body colour, the flames' spacing and the band they
// repeat in.
constexpr int kWallFlameSpacing = 320;
constexpr int kWallFlameBand = 160;
constexpr int kWallFlameInset = 96;
constexpr int16_t kWallRisesFromBelow = 256;

int PositiveMod(int value, int n) {
  const int r = value % n;
  return r < 0 ? r + n : r;
}

int16_t SafeDivisor(int16_t divisor) { return divisor == 0 ? 1 : divisor; }

struct SceneryLayer {
  const int32_t (*grid)[kSceneryMaxCols];
  const int32_t* pictures;
  uint8_t on;
  int16_t offsetX;
  int scroll;  // entry of SceneryScrollX/Y
};

// The far and near layers: a grid of 64-pixel chips seen through a parallax
// divisor, repeating across and down when the stage wraps it.
void DrawSceneryGrid(const SceneryLayer& layer, int16_t divisor) {
  if (layer.on == 0) return;
  const int width = SceneryWidth < kSceneryMaxCols ? SceneryWidth : kSceneryMaxCols;
  const int height = SceneryHeight < kSceneryMaxRows ? SceneryHeight : kSceneryMaxRows;
  if (width <= 0 || height <= 0) return;
  double ox = 0.0, oy = 0.0;
  if (ScenerySet == -1) {
    ox = SceneryScrollX[layer.scroll];
    oy = SceneryScrollY[layer.scroll];
  } else {
    ox = CameraX / SafeDivisor(divisor);
    oy = CameraY / SafeDivisor(divisor);
  }
  const int g = layer.offsetX;
  int c0 = TruncateToInt(-ox / kSceneryChip);
  const int k = std::abs(g) / kSceneryChip;
  int cEnd = TruncateToInt((-ox + kViewWidth) / kSceneryChip) + 1;
  if (g > 0) c0 -= k + 1;
  if (g < 0) cEnd += k + 1;
  const int x0 = TruncateToInt(ox + ShakeX + g);
  const int y0 = TruncateToInt(oy + ShakeY);
  const int rFirst = TruncateToInt(-oy / kSceneryChip);
  const int rLast = TruncateToInt((-oy + kViewHeight) / kSceneryChip);
  for (int r = rFirst; r <= rLast; ++r) {
    if (r < 0) continue;
    int gridRow = r;
    if (SceneryWrapY != 0) {
      gridRow = r % height;
    } else if (r >= height) {
      return;
    }
    for (int c = c0; c < cEnd; ++c) {
      int u = c;
      if (g != 0) {
        if (u < 0) {
          u += width;
        } else if (u >= width) {
          u -= width;
        }
      }
      if (SceneryWrapX != 0) {
        u = PositiveMod(u, width);
      } else if (u < 0 || u >= width) {
        break;
      }
      const int sx = x0 + kSceneryChip * c;
      if (IsScreenXOutsideView(sx + kSceneryChip / 2, kSceneryChip / 2)) continue;
      const int32_t chip = layer.grid[gridRow][u];
      if (chip < 0 || chip > kLastSceneryPicture) continue;
      platform::DrawPicture(sx, y0 + kSceneryChip * r, layer.pictures[chip], true);
    }
  }
}

// Stage 42's far layer: three 256-pixel strips that scroll with the shaft's
// depth (StageScratch[3]); picture 1 marks the shaft's top and bottom.
void DrawFarSceneryStrips() {
  if (SceneryBackdropOn == 0) return;
  const int depth = TruncateToInt(StageScratch[3]);
  int n = depth;
  if (n > 0) n -= ((n + kStripHeight - 1) / kStripHeight) * kStripHeight;
  for (int i = 0; i < 3; ++i) {
    const int y = n + kStripHeight * i;
    if (y <= -kStripHeight || y >= kViewHeight) continue;
    const bool edge = (i == 1 && depth <= 0) || (i == 2 && depth >= 1 && depth <= 143);
    platform::DrawPicture(0, y, FarSceneryPictures[edge ? 1 : 0], true);
  }
}

// The cells of the tile layers around the view, columns wrapping around the
// map and rows below the map's top.
struct TileWalk {
  bool wrapped = false;  // the stage scrolls its tiles by itself (scenery set -1)
  int col0 = 0, row0 = 0;
  int width = 0, height = 0;
};

TileWalk BeginTileWalk() {
  TileWalk walk;
  walk.wrapped = ScenerySet == -1;
  const double originX = walk.wrapped ? TileScrollX : CameraX;
  const double originY = walk.wrapped ? TileScrollY : CameraY;
  int16_t col = 0, row = 0;
  GetTileAt(-originX, -originY, col, row);
  walk.col0 = col;
  walk.row0 = row;
  walk.width = MapWidth < kMapMaxCols ? MapWidth : kMapMaxCols;
  walk.height = MapHeight < kMapMaxRows ? MapHeight : kMapMaxRows;
  return walk;
}

template <typename CellFn>
void ForEachTileCell(const TileWalk& walk, CellFn&& drawCell) {
  if (walk.width <= 0 || walk.height <= 0) return;
  for (int dc = 0; dc < kTileColumnsDrawn; ++dc) {
    const int c = PositiveMod(walk.col0 + dc, walk.width);
    for (int dr = 0; dr < kTileRowsDrawn; ++dr) {
      const int row = walk.row0 + dr;
      if (row < 0) continue;
      drawCell(c, row % walk.height);
    }
  }
}

// A chip at its cell's world point (wx, wy), drawn with its top-left 16
// pixels up and left of the point's screen position.
void DrawTileChip(const TileWalk& walk, double wx, double wy, int32_t picture) {
  if (walk.wrapped) {
    if (IsOffScreenWrapped(wx, wy, kTileMargin)) return;
    const int sx = ConvertWrappedWorldToScreenX(wx, kTileMargin) - kTileMargin;
    const int sy = ConvertWrappedWorldToScreenY(wy, kTileMargin) - kTileMargin;
    platform::DrawPicture(sx, sy, picture, true);
    return;
  }
  if (IsOffScreen(wx, wy, kTileMargin, 1)) return;
  platform::DrawPicture(ConvertWorldToScreenX(wx, 1) - kTileMargin,
                        ConvertWorldToScreenY(wy, 1) - kTileMargin, picture, true);
}

// Whether the cell above (or left of) a spotlight cover cell is in view; if
// not, this cell is the first of the spotlight in view and draws it.
bool CellAboveInView(const TileWalk& walk, int row, double wx, double wy) {
  if (row - 1 < 0) return true;  // no cell above: nothing to hand over to
  return !(row - 1 < walk.row0 || IsOffScreen(wx, wy - kTileSize, kSpotlightMargin, 1));
}

bool CellLeftInView(const TileWalk& walk, int col, double wx) {
  if (col - 1 < 0) return true;
  return !(col - 1 < walk.col0 || IsOffScreenX(wx - kTileSize, kSpotlightMargin, 1));
}

// AREAs 1 and 4: the spotlight hangs over a column of five cover cells; the
// top-most of them in view draws it.
void DrawColumnSpotlight(const TileWalk& walk, int32_t chip, int row, double wx, double wy) {
  if (IsOffScreen(wx, wy, kSpotlightMargin, 1)) return;
  const int sx = ConvertWorldToScreenX(wx, 1) - kTileMargin;
  const int sy = ConvertWorldToScreenY(wy, 1) - kTileMargin;
  if (chip == kSpotlightChip) {
    platform::DrawPicture(sx, sy, TerrainTilePictures[kSpotlightChip], true);
    return;
  }
  if (chip < kFirstCoverChip || chip > kLastColumnCoverChip) return;
  if (CellAboveInView(walk, row, wx, wy)) return;
  platform::DrawPicture(sx, sy - (chip - kSpotlightChip) * kTileSize,
                        TerrainTilePictures[kSpotlightChip], true);
}

// AREAs 2 and 3: the spotlight covers a 3 x 3 block (520-522 the left
// column, 523-525 the middle, 526-528 the right, tops first); the top-left
// cell in view draws it.
void DrawBlockSpotlight(const TileWalk& walk, int32_t chip, int col, int row, double wx,
                        double wy) {
  const int32_t code = chip == kSpotlightChip ? kSpotlightInBlock : chip;
  if (code < kFirstBlockCoverChip || code > kLastBlockCoverChip) return;
  if (IsOffScreen(wx, wy, kSpotlightMargin, 1)) return;
  const int column = (code - kFirstBlockCoverChip) / 3;
  const int32_t top = kFirstBlockCoverChip + 3 * column;
  if (code != top && CellAboveInView(walk, row, wx, wy)) return;
  if (column > 0 && CellLeftInView(walk, col, wx)) return;
  const int sx = ConvertWorldToScreenX(wx, 1) - kTileSize * column;
  const int sy = ConvertWorldToScreenY(wy, 1) - kTileSize - kTileSize * (code - top);
  platform::DrawPicture(sx, sy, TerrainTilePictures[kSpotlightChip], true);
}

// The flame band of the hazard wall: the edge picture is frame 0 of the
// wall's enemy row, the flames frames 1-5.
int32_t HazardFlamePicture() {
  return GetEnemySprite(HazardSwitch, 1 + (FrameCounter / 4) % 5);
}

}  // namespace

void DrawFarBackgroundLayer(int16_t divisor) {
  if (SceneryLayerMode < 0) {
    DrawFarSceneryStrips();
    return;
  }
  DrawSceneryGrid({FarSceneryGrid, FarSceneryPictures, FarLayerOn, FarLayerOffsetX, 0}, divisor);
}

void DrawNearBackgroundLayer(int16_t divisor) {
  DrawSceneryGrid({NearSceneryGrid, NearSceneryPictures, NearLayerOn, NearLayerOffsetX, 1},
                  divisor);
}

void DrawSmokeOverlay() {
  if (SceneryBackdropOn == 0 || SmokePicture <= 0) return;
  const double a = SmokeScrollX, b = SmokeScrollY;
  const int x0 = TruncateToInt(a + ShakeX);
  const int y0 = TruncateToInt(b + ShakeY);
  const int iFirst = TruncateToInt(-b / kSmokeTile);
  const int iLast = TruncateToInt((-b + kViewHeight) / kSmokeTile) + 2;
  const int jFirst = TruncateToInt(-a / kSmokeTile);
  const int jLast = TruncateToInt((-a + kViewWidth) / kSmokeTile) + 2;
  for (int i = iFirst; i <= iLast; ++i) {
    const int ry = y0 + kSmokeTile * i;
    if (IsScreenYOutsideView(ry, kSmokeOverhang)) continue;
    for (int j = jFirst; j <= jLast; ++j) {
      const int rx = x0 + kSmokeTile * j;
      if (IsScreenXOutsideView(rx, kSmokeOverhang)) continue;
      platform::DrawPicture(rx - kSmokeOverhang, ry - kSmokeOverhang, SmokePicture, true);
    }
  }
}

void DrawMapBackTiles() {
  const TileWalk walk = BeginTileWalk();
  SetNoBlend();
  ForEachTileCell(walk, [&](int c, int r) {
    const int32_t chip = MapBackLayer[r][c];
    if (chip < 0 || chip > kLastBackChip) return;
    DrawTileChip(walk, kTileSize * c + 16.0, kTileSize * r + 16.0, BackTilePictures[chip]);
  });
  DrawMapTerrainTiles(0);
}

void DrawMapTerrainTiles(int16_t pass) {
  if (pass == 0 && TerrainDrawParam == kNothingBehind) return;
  const TileWalk walk = BeginTileWalk();
  ForEachTileCell(walk, [&](int c, int r) {
    const int32_t chip = MapTerrainLayer[r][c];
    // The empty cell (-1) and anything else below 0 has no picture.
    if (chip < 0 || chip > kLastBlockCoverChip) return;
    const bool behind = chip >= TerrainDrawParam && chip <= kLastBehindChip;
    if (behind != (pass == 0)) return;
    const bool spotlight = chip >= kSpotlightChip;
    const double wx = kTileSize * c + (spotlight ? 0.0 : 16.0);
    const double wy = kTileSize * r + 16.0;
    if (walk.wrapped) {
      if (chip < kFirstCoverChip) DrawTileChip(walk, wx, wy, TerrainTilePictures[chip]);
      return;
    }
    if (!spotlight) {
      DrawTileChip(walk, wx, wy, TerrainTilePictures[chip]);
    } else if (AreaIndex == 0 || AreaIndex == 3) {
      DrawColumnSpotlight(walk, chip, r, wx, wy);
    } else if (AreaIndex == 1 || AreaIndex == 2) {
      DrawBlockSpotlight(walk, chip, c, r, wx, wy);
    }
  });
}

void DrawHazardWall() {
  if (HazardSwitch < 0 || StageClearCounter > 160) return;
  const platform::Color wallColor = platform::PackColor(170, 70, 70);
  const int32_t edge = GetEnemySprite(HazardSwitch, 0);
  const int32_t flame = HazardFlamePicture();
  if (HazardWallDirection == kWallRisesFromBelow) {
    // A fire switched on before its object has written its edge (the edge
    // still -1) has no place yet: drawn, it would fill the whole view.
    if (HazardWallEdgeY < 0) return;
    const int sy = ConvertWorldToScreenY(HazardWallEdgeY, 1);
    const int off = -(TruncateToInt(-CameraX) % kWallFlameBand);
    if (sy < kViewHeight) platform::DrawBox(0, sy, kViewWidth, kViewHeight, wallColor, true);
    if (sy - kWallFlameInset > -128 && sy - kWallFlameInset < 528) {
      for (int i = 0; i < 3; ++i) {
        DrawSpriteAtScreen(off + kWallFlameSpacing * i, sy - kWallFlameInset, flame, 1.0, 0, false);
      }
    }
    if (sy > -HazardWallState && sy < HazardWallState + kViewHeight) {
      DrawSpriteAtScreen(ConvertWorldToScreenX(-CameraX + kViewHalfWidth, 1), sy, edge, 1.0, 0, false);
    }
    return;
  }
  // The wall comes from the left.
  const int sx = ConvertWorldToScreenX(HazardWallEdgeX, 1);
  const int off = -(TruncateToInt(-CameraY) % kWallFlameBand);
  if (sx > 0) platform::DrawBox(0, 0, sx, kViewHeight, wallColor, true);
  if (sx + kWallFlameInset > -128 && sx + kWallFlameInset < 768) {
    for (int i = 0; i < 3; ++i) {
      const int fy = off + kWallFlameSpacing * i;
      if (fy <= -128 || fy >= 528) continue;
      DrawSpriteAtScreen(sx + kWallFlameInset, fy, flame, 1.0, 256, false);
    }
  }
  if (sx > -HazardWallState && sx < HazardWallState + kViewWidth) {
    DrawSpriteAtScreen(sx, ConvertWorldToScreenY(-CameraY + kViewHalfHeight, 1), edge, 1.0, 256, false);
  }
}

// ---- the paused frame's draw-only passes ---------------------------------------------

// The enemies of the range as their update would draw them, skipping the
// unused slots between each band's lower end and its split as the update does.
void DrawEnemyRange(int16_t first, int16_t end) {
  for (int slot = first < 0 ? 0 : first; slot < end; ++slot) {
    if (slot >= Band1LowerEnd && slot < Band1Split) slot = Band1Split;
    if (slot >= Band2LowerEnd && slot < Band2Split) slot = Band2Split;
    if (slot >= end || slot >= kEnemyPoolSize) break;
    DrawEnemy(EnemyPool[slot]);
  }
}

void DrawEnemyMissileRange(int16_t first, int16_t end) {
  for (int slot = first < 0 ? 0 : first; slot < end && slot < kEnemyMissilePoolSize; ++slot) {
    DrawEnemyMissile(EnemyMissilePool[slot]);
  }
}

void DrawEnemyBulletRange(int16_t first, int16_t end) {
  for (int slot = first < 0 ? 0 : first; slot < end && slot < kEnemyBulletPoolSize; ++slot) {
    DrawEnemyBullet(EnemyBulletPool[slot]);
  }
}

void DrawShotRange(int16_t first, int16_t end) {
  for (int slot = first < 0 ? 0 : first; slot < end && slot < kShotPoolSize; ++slot) {
    DrawShot(static_cast<int16_t>(slot));
  }
}

// The effects the layer's update would draw: kinds 0-32 in use.
void DrawEffectRange(int16_t first, int16_t end) {
  for (int slot = first < 0 ? 0 : first; slot < end && slot < kEffectSlots; ++slot) {
    const Effect& effect = EffectTable[slot];
    if (effect.state <= 0 || effect.kind < 0 || effect.kind >= kEffectKinds) continue;
    DrawEffect(static_cast<int16_t>(slot));
  }
}

void DrawItemPickups() {
  for (int16_t slot = 0; slot < kItemPickupSlots; ++slot) {
    if (ItemPickupPool[slot].state > 0) DrawItemPickup(slot);
  }
}

void DrawInfoMarkers() {
  for (int16_t slot = 0; slot < kInfoMarkerSlots; ++slot) DrawInfoMarker(slot);
}
