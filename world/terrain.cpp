/*
 * Tests points, boxes, bodies and rays against the map's tile cells and against the solid enemies
 * that act as moving blocks, and answers the ground and ceiling searches that place bodies. Each
 * cell holds a shape number, optionally offset by kPlacedTile for cells set at run time, and a
 * shape's top and bottom lines are straight segments given by their heights at the cell's two
 * edges. Moving bodies go through MoveBodyWithTerrain and MoveBodyWithSolidEnemies with this
 * frame's and last frame's positions, and the collision rules compare the two frames to tell which
 * side of a line or face the body came from. Rays march in fixed steps and reuse the point tests
 * at every step.
 */
#include "world/terrain.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/game_state.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/view.h"

namespace {

// Heights at the left and right cell edges of the top line of floor shapes
// 1-15 (one-way floors 33-47 share them) and of the bottom line of ceiling
// shapes 18-31; 0 is the cell top, 32 its bottom.
constexpr int kFloorTop[16][2] = {
    {0, 0},   {0, 0},   {32, 0},  {0, 32},  {32, 16}, {16, 0},  {0, 16},  {16, 32},
    {32, 24}, {24, 16}, {16, 8},  {8, 0},   {0, 8},   {8, 16},  {16, 24}, {24, 32}};
constexpr int kCeilingBottom[16][2] = {
    {0, 0},   {0, 0},   {0, 32},  {32, 0},  {0, 16},  {16, 32}, {32, 16}, {16, 0},
    {0, 8},   {8, 16},  {16, 24}, {24, 32}, {32, 24}, {24, 16}, {16, 8},  {8, 0}};

// A generous bound on the steps of a march: far more than any map is long,
// so a ray from a damaged position (NaN, huge values) still ends.
constexpr int kMaxMarchSteps = 8192;
// Spacing in pixels of the points IsRayBlocked tests; geometry between two steps is never tested.
constexpr double kRayStep = 32.0;
// Spacing in pixels of CastRayToObstacle and CastRayMaxLength, so their end points land on
// multiples of 16 from the start.
constexpr double kCastStep = 16.0;
// What CastRayToObstacle reports for a flat surface or a stop off screen.
constexpr int32_t kRayFlatOrOffScreen = 9999;

// Defaults are what shapes without lines keep, since GetTileShapeHeights leaves its outputs
// untouched for them: the top line on the cell top and the bottom line on the cell bottom.
struct ShapeLines {
  double topLeft = 0, topRight = 0, bottomLeft = kTileSize, bottomRight = kTileSize;
};

// Shapes with lines: 1-15, 18-31, 33-47. 16, 17 and 32 have none and act as
// empty everywhere.
bool HasLines(int shape) {
  // Used as the gate before every line lookup; raw values of placed cells lie outside these ranges
  // and also fail it.
  return (shape >= 1 && shape <= 15) || (shape >= 18 && shape <= 31) ||
         (shape >= 33 && shape <= 47);
}

// Only meaningful after HasLines: 32 has no lines, so true here means one of 33-47.
bool IsOneWay(int shape) { return shape >= 33; }

ShapeLines LinesOf(int16_t shape) {
  ShapeLines lines;
  GetTileShapeHeights(lines.topLeft, lines.topRight, lines.bottomLeft, lines.bottomRight, shape);
  return lines;
}

// Truncates and then divides, both toward zero, so pixels from just left of or above 0 up to the
// first cell's far edge all give cell 0.
int PixelToCell(double v) { return TruncateToInt(v) / kTileSize; }

int16_t ClampToShort(int v) {
  return static_cast<int16_t>(std::clamp(v, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

// Checks against both the map's declared size and the array's size, so a map declared larger than
// the arrays is still read inside them.
bool CellInMap(int col, int row) {
  return col >= 0 && row >= 0 && col < MapWidth && row < MapHeight && col < kMapMaxCols &&
         row < kMapMaxRows;
}

// The row count the downward ground search may scan, kept within the array even if MapHeight is
// negative or too large.
int MapRowsInUse() { return std::clamp(static_cast<int>(MapHeight), 0, kMapMaxRows); }

// y of a line of the cell at x, from its heights at the cell's edges.
double LineAt(double left, double right, int col, int row, double x) {
  return row * kTileSize + left + (x - col * kTileSize) * (right - left) / kTileSize;
}

int AngleIndex(double angle) { return TruncateAndWrapAngle(angle); }

// The solid enemy of a list entry when it counts as a block this frame.
const Enemy* CountingSolidEnemy(int listIndex) {
  if (listIndex < 0 || listIndex >= kSolidEnemyListSize) return nullptr;
  const int slot = SolidEnemyList[listIndex];
  if (slot < 0 || slot >= kEnemyPoolSize) return nullptr;
  const Enemy& enemy = EnemyPool[slot];
  if (enemy.solidKind != kSolidKindBlock || enemy.state != ENEMY_ACTIVE ||
      enemy.boxHalfWidth == 0) {
    return nullptr;
  }
  return &enemy;
}

// SolidEnemyCount clamped to the list size so loops never read past the list.
int SolidEntriesInUse() {
  return std::clamp(static_cast<int>(SolidEnemyCount), 0, kSolidEnemyListSize);
}

struct Block {
  double left, right, top, bottom;
};

// The enemy's box at (x, y) grown by the pads on each side; callers build it at both the current
// and the last-seen position to compare frames.
Block BlockAt(const Enemy& e, double x, double y, double padX, double padUp, double padDown) {
  return {x - e.boxHalfWidth - padX, x + e.boxHalfWidth + padX, y - e.boxUp - padUp,
          y + e.boxDown + padDown};
}

// One edge of a body in MoveBodyWithTerrain.
struct EdgeResult {
  double y;
  // 1 when the edge rests on a surface, -1 when it hit one from the other side (the head on a
  // ceiling), 0 when nothing touched it.
  int16_t result = 0;
  int16_t angle = 0;
};

// Resolves one vertical edge of a body against the tiles of its column, returning the corrected y;
// speed is scaled in place when the edge lands on a slope.
EdgeResult ResolveEdge(double edgeX, double prevEdgeX, double y, double prevY, bool airborne,
                       int16_t skipOneWay, double up, double down, double& speed, bool inverted) {
  EdgeResult edge;
  edge.y = y;
  double probeY;
  int rowOffsets[4];
  int rowCount;
  // Falling or grounded bodies probe from the feet downward over three rows; rising bodies probe
  // from the head over four rows, starting two below it so a ceiling crossed this frame is still
  // found.
  if (!inverted) {
    if (y >= prevY || !airborne) {
      probeY = y + down - 16;
      rowCount = 3;
      rowOffsets[0] = 0, rowOffsets[1] = 1, rowOffsets[2] = 2;
    } else {
      probeY = y - up + 16;
      rowCount = 4;
      rowOffsets[0] = 2, rowOffsets[1] = 1, rowOffsets[2] = 0, rowOffsets[3] = -1;
    }
  } else {
    if (y <= prevY || !airborne) {
      probeY = y - up + 16;
      rowCount = 3;
      rowOffsets[0] = 0, rowOffsets[1] = -1, rowOffsets[2] = -2;
    } else {
      probeY = y + down - 16;
      rowCount = 4;
      rowOffsets[0] = -2, rowOffsets[1] = -1, rowOffsets[2] = 0, rowOffsets[3] = 1;
    }
  }
  const int col = PixelToCell(edgeX);
  const int probeRow = PixelToCell(probeY);
  // In the grounded case the first cell with lines decides the outcome and the loop returns;
  // airborne cases keep scanning past cells that do not apply.
  for (int i = 0; i < rowCount; ++i) {
    const int row = probeRow + rowOffsets[i];
    if (!CellInMap(col, row)) continue;
    const int16_t shape = GetTileShape(TileMap[row][col]);
    if (!HasLines(shape)) continue;
    if (skipOneWay >= 1 && IsOneWay(shape)) continue;
    const ShapeLines l = LinesOf(shape);
    const double floorY = LineAt(l.topLeft, l.topRight, col, row, edgeX) - down;
    const double floorYPrev = LineAt(l.topLeft, l.topRight, col, row, prevEdgeX) - down;
    const double ceilY = LineAt(l.bottomLeft, l.bottomRight, col, row, edgeX) + up;
    const double ceilYPrev = LineAt(l.bottomLeft, l.bottomRight, col, row, prevEdgeX) + up;
    if (!inverted) {
      if (!airborne) {
        // Within 16 pixels either way the feet snap onto the line, which lets a grounded body
        // follow slopes and climb or drop small steps.
        if (std::fabs(floorY - y) < 16) {
          edge.y = floorY;
          edge.result = 1;
          ApplySlopeSpeedFactor(l.topLeft, l.topRight, speed, edge.angle);
        } else if (floorY < y) {
          edge.y = prevY;
          edge.result = 1;
        }
        return edge;
      }
      if (y < prevY) {
        // Rising: only a real ceiling (not a one-way floor) stops the head,
        // and only when the head was below it a frame ago.
        if (shape < 32 && y <= ceilY && ceilYPrev - 5 <= prevY) {
          edge.y = ceilY;
          edge.result = -1;
          return edge;
        }
        continue;
      }
      // Lands only when last frame's position was above the line at last frame's x, with 5 pixels
      // of slack: prevY 100 over a previous line at 97 passes, since 100 is at most 102.
      if (floorY <= y && prevY <= floorYPrev + 5) {
        edge.y = floorY;
        edge.result = 1;
        ApplySlopeSpeedFactor(l.topLeft, l.topRight, speed, edge.angle);
        return edge;
      }
      continue;
    }
    // Inverted bodies stand on the underside of ceilings.
    if (!airborne) {
      if (std::fabs(ceilY - y) < 16) {
        edge.y = ceilY;
        edge.result = 1;
        ApplySlopeSpeedFactor(l.bottomLeft, l.bottomRight, speed, edge.angle);
      } else if (ceilY > y) {
        edge.y = prevY;
        edge.result = 1;
      }
      return edge;
    }
    if (y < prevY) {
      if (shape < 32 && y <= ceilY && ceilYPrev - 5 <= prevY) {
        edge.y = ceilY;
        edge.result = 1;
        ApplySlopeSpeedFactor(l.bottomLeft, l.bottomRight, speed, edge.angle);
        return edge;
      }
      continue;
    }
    // For an inverted body the floor line is the one it bumps into, reported as -1.
    if (floorY <= y && prevY <= floorYPrev + 5) {
      edge.y = floorY;
      edge.result = -1;
      return edge;
    }
  }
  return edge;
}

// The ground (or ceiling) found under one edge by the ground searches.
struct GroundProbe {
  double y = 0;
  bool found = false;
  int col = -1, row = -1;
  int16_t angle = 0;
};

enum class GroundSearch { kBelowBody, kAboveBody, kBelowPointRaw };

GroundProbe ProbeGround(GroundSearch search, double edgeX, double y, double extent,
                        bool skipOneWay) {
  GroundProbe probe;
  probe.y = y;
  const int col = PixelToCell(edgeX);
  const double probeY = search == GroundSearch::kBelowBody   ? y + extent
                        : search == GroundSearch::kAboveBody ? y - extent
                                                             : y;
  const int firstRow = PixelToCell(probeY);
  if (!CellInMap(col, firstRow)) return probe;
  auto qualifies = [&](int row) {
    const int16_t cell = TileMap[row][col];
    // The slope search reads the raw cell: cells placed at run time do not count.
    const int16_t shape = search == GroundSearch::kBelowPointRaw ? cell : GetTileShape(cell);
    return HasLines(shape) && !(skipOneWay && IsOneWay(shape));
  };
  if (search == GroundSearch::kAboveBody) {
    probe.y = 0;
    for (int row = firstRow; row > 0; --row) {
      if (!qualifies(row)) continue;
      const ShapeLines l = LinesOf(GetTileShape(TileMap[row][col]));
      probe.y = LineAt(l.bottomLeft, l.bottomRight, col, row, edgeX) + extent;
      probe.found = true;
      probe.col = col;
      probe.row = row;
      return probe;
    }
    return probe;
  }
  probe.y = static_cast<double>(MapHeight) * kTileSize;
  for (int row = firstRow; row < MapRowsInUse(); ++row) {
    if (!qualifies(row)) continue;
    const ShapeLines l = LinesOf(GetTileShape(TileMap[row][col]));
    probe.y = LineAt(l.topLeft, l.topRight, col, row, edgeX) - extent;
    probe.angle = GetSlopeAngleFromStep(l.topLeft, l.topRight);
    probe.found = true;
    probe.col = col;
    probe.row = row;
    return probe;
  }
  return probe;
}

// Picks between the two edges' finds: edge 0 unless only edge 1 found
// something; when both did, the higher ground (or, above the body, the lower
// ceiling), edge 1 winning a tie.
const GroundProbe& ChooseGround(const GroundProbe& edge0, const GroundProbe& edge1,
                                bool edge1Looked, bool preferLarger) {
  if (!edge1Looked || !edge1.found) return edge0;
  if (!edge0.found) return edge1;
  if (preferLarger) return edge1.y >= edge0.y ? edge1 : edge0;
  return edge1.y <= edge0.y ? edge1 : edge0;
}

int16_t HintOf(const GroundProbe& probe) {
  if (!probe.found || !CellInMap(probe.col, probe.row)) return 0;
  return MapHintGrid[probe.row][probe.col];
}

double FindGround(GroundSearch search, double x, double y, double halfWidth, double extent,
                  int16_t& hint, int16_t* angle, bool skipOneWay) {
  const GroundProbe edge0 = ProbeGround(search, x - halfWidth, y, extent, skipOneWay);
  const bool edge1Looked = halfWidth != 0;
  GroundProbe edge1;
  if (edge1Looked) edge1 = ProbeGround(search, x + halfWidth, y, extent, skipOneWay);
  const GroundProbe& chosen =
      ChooseGround(edge0, edge1, edge1Looked, search == GroundSearch::kAboveBody);
  hint = HintOf(chosen);
  if (angle != nullptr) *angle = chosen.found ? chosen.angle : 0;
  return chosen.y;
}

bool InsideMapPixels(double x, double y) {
  return x >= 0 && x <= static_cast<double>(MapWidth) * kTileSize && y >= 0 &&
         y <= static_cast<double>(MapHeight) * kTileSize;
}

// The point of the segment nearest the centre, when it lies within r. A
// segment of zero length has no direction and never touches.
bool NearestPointWithin(double x1, double y1, double x2, double y2, double cx, double cy,
                        double r, double& nearestX, double& nearestY) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double lengthSquared = dx * dx + dy * dy;
  if (!(lengthSquared > 0)) return false;
  // The centre's projection onto the segment clamped to its ends: segment (0,0)-(10,0), centre
  // (4,3), r 3 gives t 0.4, nearest (4,0) and distance 3, which counts as touching.
  double t = -(dx * (x1 - cx) + dy * (y1 - cy)) / lengthSquared;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  nearestX = x1 + t * dx;
  nearestY = y1 + t * dy;
  const double ex = nearestX - cx;
  const double ey = nearestY - cy;
  return r >= 0 && ex * ex + ey * ey <= r * r;
}

}  // namespace

// ---- cells ------------------------------------------------------------------

void ClearTileMap() {
  for (auto& row : TileMap) {
    for (int16_t& cell : row) cell = 0;
  }
}

// Checks only the array's bounds, not MapWidth or MapHeight, unlike GetTileAt.
int16_t GetTile(int16_t col, int16_t row) {
  if (col < 0 || row < 0 || col >= kMapMaxCols || row >= kMapMaxRows) return 0;
  return TileMap[row][col];
}

void SetTile(int16_t col, int16_t row, int16_t value) {
  if (col < 0 || row < 0 || col >= kMapMaxCols || row >= kMapMaxRows) return;
  // Only plain shapes 0-47 and placed shapes kPlacedTile+0..47 are stored; other values are
  // ignored.
  const bool shape = value >= 0 && value < 48;
  const bool placed = value >= kPlacedTile && value < kPlacedTile + 48;
  if (!shape && !placed) return;
  TileMap[row][col] = value;
}

namespace {
bool IsGridCell(int32_t col, int32_t row) {
  return col >= 0 && row >= 0 && col < kMapMaxCols && row < kMapMaxRows;
}
}  // namespace

int16_t GetTileNear(int32_t col, int32_t row) {
  // Out of the grid reads as kEmptyTile rather than 0.
  return IsGridCell(col, row) ? TileMap[row][col] : kEmptyTile;
}

void SetTileNear(int32_t col, int32_t row, int16_t value) {
  if (IsGridCell(col, row)) SetTile(static_cast<int16_t>(col), static_cast<int16_t>(row), value);
}

int16_t GetHintNear(int32_t col, int32_t row) {
  return IsGridCell(col, row) ? MapHintGrid[row][col] : 0;
}

void SetHintNear(int32_t col, int32_t row, int16_t hint) {
  if (IsGridCell(col, row)) MapHintGrid[row][col] = hint;
}

void SetTerrainChipNear(int32_t col, int32_t row, int32_t chip) {
  if (IsGridCell(col, row)) MapTerrainLayer[row][col] = chip;
}

int16_t GetTileShape(int16_t cell) {
  return cell >= kPlacedTile ? static_cast<int16_t>(cell - kPlacedTile) : cell;
}

// Placed cells read as empty, which is how the ignorePlaced tests pass through them.
int16_t GetSolidTileShape(int16_t cell) { return cell >= kPlacedTile ? 0 : cell; }

int16_t GetTileAt(double x, double y, int16_t& col, int16_t& row) {
  const int c = PixelToCell(x);
  const int r = PixelToCell(y);
  // The cell coordinates are written back even for a cell outside the map, clamped to the short
  // range.
  col = ClampToShort(c);
  row = ClampToShort(r);
  if (!CellInMap(c, r)) return 0;
  return TileMap[r][c];
}

void GetTileShapeHeights(double& topLeft, double& topRight, double& bottomLeft,
                         double& bottomRight, int16_t shape) {
  if (shape >= 1 && shape <= 47 && HasLines(shape)) {
    // Ceiling shapes index the table from 16, so 18-31 use rows 2-15; floor shapes and their
    // one-way copies both use shape % 32.
    if (shape >= 18 && shape <= 31) {
      topLeft = 0;
      topRight = 0;
      bottomLeft = kCeilingBottom[shape - 16][0];
      bottomRight = kCeilingBottom[shape - 16][1];
    } else {
      const int floor = shape % 32;
      topLeft = kFloorTop[floor][0];
      topRight = kFloorTop[floor][1];
      bottomLeft = kTileSize;
      bottomRight = kTileSize;
    }
  }
}

// Only these six steps have angles; any other step, flat included, gives 0.
int16_t GetSlopeAngleFromStep(double left, double right) {
  const double step = right - left;
  if (step == -32) return 896;
  if (step == -16) return 960;
  if (step == -8) return 984;
  if (step == 8) return 40;
  if (step == 16) return 64;
  if (step == 32) return 128;
  return 0;
}

void ApplySlopeSpeedFactor(double left, double right, double& speed, int16_t& angle) {
  angle = GetSlopeAngleFromStep(left, right);
  const double step = std::fabs(right - left);
  // Speed shrinks more on steeper slopes, by the same factor whichever way the slope runs.
  if (step == 32) {
    speed *= 0.7;
  } else if (step == 16) {
    speed *= 0.9;
  } else if (step == 8) {
    speed *= 0.96;
  }
}

bool IsWallInMoveDirection(double dx, double x, double y) {
  if (dx == 0) return false;
  int16_t col, row;
  const int16_t shape = GetTileShape(GetTileAt(x, y, col, row));
  if (!CellInMap(col, row)) return false;
  if (shape == 1) return true;
  // Besides full blocks, only the listed slope shapes stop a move in each direction; all other
  // shapes let the point through.
  if (dx > 0) return shape == 3 || shape == 6 || shape == 12;
  return shape == 2 || shape == 5 || shape == 11;
}

bool IsFullBlockInMoveDirection(double dx, double x, double y) {
  if (dx == 0) return false;
  int16_t col, row;
  const int16_t shape = GetTileShape(GetTileAt(x, y, col, row));
  return CellInMap(col, row) && shape == 1;
}

// ---- bodies -----------------------------------------------------------------

int16_t MoveBodyWithTerrain(double& x, double& y, bool airborne, int16_t skipOneWay,
                            double halfWidth, double up, double down, double prevX, double prevY,
                            double& speed, int16_t& groundAngle, int16_t& wallSide, bool inverted) {
  wallSide = 0;
  // The leading edge: half the width ahead in the direction moved, or the centre if x did not
  // change.
  const double probeOffset = x > prevX ? halfWidth : (x < prevX ? -halfWidth : 0.0);

  // Walls: three points along the leading side. A body on the ground is
  // stopped by full blocks only and climbs 16-pixel steps at its feet.
  if (x != prevX) {
    const double dx = x - prevX;
    const double px = x + probeOffset;
    double probes[3];
    bool wallsOnly;
    if (!inverted) {
      wallsOnly = airborne;
      if (airborne) {
        probes[0] = y - up + 16, probes[1] = y, probes[2] = y + down;
      } else {
        probes[0] = y - up, probes[1] = y, probes[2] = y + down - 16;
      }
    } else {
      wallsOnly = airborne;
      if (airborne) {
        probes[0] = y - up, probes[1] = y, probes[2] = y + down - 16;
      } else {
        probes[0] = y - up + 16, probes[1] = y, probes[2] = y + down;
      }
    }
    bool hit = false;
    // All three heights are tested; any one hit blocks the whole horizontal move.
    for (const double py : probes) {
      hit = hit || (wallsOnly ? IsWallInMoveDirection(dx, px, py)
                              : IsFullBlockInMoveDirection(dx, px, py));
    }
    if (hit) {
      // -1: a wall stopped a move to the right; +1: to the left.
      wallSide = x > prevX ? -1 : 1;
      // The horizontal move is undone before the edges are resolved, so the vertical pass runs at
      // the old x.
      x = prevX;
    }
  }

  // Each edge sees the same speed by reference, so a body with both edges on slopes has its speed
  // scaled twice.
  const EdgeResult edge0 = ResolveEdge(x - halfWidth, prevX - halfWidth, y, prevY, airborne,
                                       skipOneWay, up, down, speed, inverted);
  EdgeResult edge1;
  edge1.y = y;
  if (halfWidth != 0) {
    edge1 = ResolveEdge(x + halfWidth, prevX + halfWidth, y, prevY, airborne, skipOneWay, up,
                        down, speed, inverted);
  }

  // Half the angle difference from edge 0 to edge 1 is added to edge 0's angle, giving the
  // midpoint of the two surfaces' angles.
  groundAngle = WrapAngleInt(static_cast<int16_t>(
      edge0.angle + GetAngleDifferenceInt(edge1.angle, edge0.angle) / 2));

  // With halfWidth 0 edge 1 keeps result 0, so a body with no width is decided by edge 0 alone.
  if (edge1.result == 0) {
    y = edge0.y;
    return edge0.result;
  }
  if (edge0.result == 0) {
    y = edge1.y;
    return edge1.result;
  }
  // Both edges on ground: the smaller y, that is the higher surface, wins so neither edge sinks
  // into it.
  if (edge0.result == 1 && edge1.result == 1) {
    y = std::min(edge0.y, edge1.y);
    return 1;
  }
  // Both edges hit from the other side: the larger y, keeping the body clear of the lower surface.
  if (edge0.result == -1 && edge1.result == -1) {
    y = std::max(edge0.y, edge1.y);
    return -1;
  }
  // One edge on ground and one bumped: the grounded edge decides and the result is 1.
  y = edge0.result == 1 ? edge0.y : edge1.y;
  return 1;
}

// Resolves a body against every counting block in list order, writing back x, y, riddenSlot and
// the flags; each block sees the position earlier blocks already corrected.
int16_t MoveBodyWithSolidEnemies(double& x, double& y, bool airborne, double halfWidth,
                                 double up, double down, double prevX, double prevY,
                                 int16_t& wallSide, bool& squeezed, int16_t& riddenSlot,
                                 bool& carried) {
  int16_t result = 0;
  wallSide = 0;
  squeezed = false;
  carried = false;
  const double dy = y - prevY;
  // Kept before prevY may be replaced below, so the head-hit test still uses the body's real last
  // position.
  const double prevYPassed = prevY;

  // A body that stood on a block last frame starts on the block's top.
  if (!airborne && riddenSlot >= 0 && riddenSlot < kEnemyPoolSize) {
    const Enemy& ridden = EnemyPool[riddenSlot];
    prevY = (ridden.lastSeenY - ridden.boxUp) - down;
    y = (ridden.y - ridden.boxUp) - down;
  }

  bool landed = false;
  const int entries = SolidEntriesInUse();
  for (int i = 0; i < entries; ++i) {
    const Enemy* e = CountingSolidEnemy(i);
    if (e == nullptr) continue;
    // The block grown by the body: a body touches it when its centre lies
    // in the grown box.
    const Block cur = BlockAt(*e, e->x, e->y, halfWidth, down, up);
    const Block prev = BlockAt(*e, e->lastSeenX, e->lastSeenY, halfWidth, down, up);
    // Overlap in either frame counts, so a fast move that jumps over a block's interior is still
    // caught.
    const bool overlapX =
        (prev.left <= prevX && prevX <= prev.right) || (cur.left <= x && x <= cur.right);
    const bool overlapY =
        (prev.top < prevY && prevY < prev.bottom) || (cur.top <= y && y <= cur.bottom);
    if (!overlapX || !overlapY) continue;

    const bool headHit = prev.bottom <= prevYPassed && y <= cur.bottom;
    const bool landing = !headHit && prevY <= prev.top && y >= cur.top;
    const bool sideContact = !headHit && !landing;
    // An airborne body that still names a ridden block ignores side contacts with other blocks.
    if (sideContact && riddenSlot >= 0 && airborne) continue;
    // Any block that reaches this point clears the ridden slot; only a landing below sets it
    // again.
    riddenSlot = -1;

    if (sideContact) {
      const bool besideY = (cur.top + 1 <= y && y <= cur.bottom) ||
                           (prev.top + 1 <= prevY && prevY <= prev.bottom);
      if (!besideY) continue;
      // Entering from the left or right: the body goes to that face, moved on by the block's speed
      // when the block moves toward it. Contact on both faces in one call marks it squeezed.
      if (prevX <= prev.left && x >= cur.left) {
        x = cur.left + std::min(e->vx, 0.0);
        if (wallSide == 1) squeezed = true;
        wallSide = -1;
      } else if (prevX >= prev.right && x <= cur.right) {
        x = cur.right + std::max(e->vx, 0.0);
        if (wallSide == -1) squeezed = true;
        wallSide = 1;
      } else if (prev.left <= prevX && prevX <= prev.right && cur.left <= x && x <= cur.right) {
        // Inside the block in both frames. A body that stood on an edge and
        // walks off it is outside now and must not be snapped back.
        if (x - cur.left <= 5) {
          x = cur.left;
        } else if (cur.right - x <= 5) {
          x = cur.right;
        } else if (FrameCounter > 2) {
          // Deep inside a block after the first frames: crushed.
          squeezed = true;
        }
      }
      continue;
    }

    bool takeLanding = false;
    // Rising bodies, or any head hit, take the rising rules: a landing only holds when the block
    // rises at least as fast as the body (both dy and vy negative).
    if ((y <= prevY && airborne) || headHit) {
      // Rising: only a block rising faster than the body catches it.
      if (landing && e->vy < 0 && e->vy <= dy) {
        takeLanding = true;
      } else if (headHit) {
        // A block moving down pushes the head further by its speed; meeting a floor and a ceiling
        // in one call marks the body squeezed.
        const double bottom = cur.bottom + std::max(e->vy, 0.0);
        if (y <= bottom) {
          y = bottom;
          if (result == 1) squeezed = true;
          result = -1;
        }
      }
    } else if (landing && y >= cur.top) {
      takeLanding = true;
    }
    if (!takeLanding) continue;

    // A body not held by a wall moves with the block; if that takes its centre past the block's
    // grown ends, it is not placed on top.
    if (wallSide == 0) {
      x += e->vx;
      if (e->vx != 0) {
        carried = true;
        // Carried off the block's end: the landing does not hold.
        if (!(cur.left <= x && x <= cur.right)) continue;
      }
    }
    // The body sits on the top plus the block's vertical speed, staying on the block as it moves
    // this frame.
    y = cur.top + e->vy;
    if (result == -1) squeezed = true;
    result = 1;
    airborne = false;
    riddenSlot = e->slot;
    landed = true;
  }
  // No landing this call means nothing is ridden, whatever the slot said on entry.
  if (!landed) riddenSlot = -1;
  return result;
}

// ---- point and box tests ----------------------------------------------------

int16_t TestTerrainPoint(double& x, double& y, double prevX, double prevY, bool ignorePlaced,
                         int16_t& side, int32_t& cell) {
  side = 0;
  int16_t col, row;
  const int16_t raw = GetTileAt(x, y, col, row);
  cell = raw;
  const int16_t shape = ignorePlaced ? GetSolidTileShape(raw) : GetTileShape(raw);
  const double left = static_cast<double>(col) * kTileSize;
  const double right = left + kTileSize;
  const double top = static_cast<double>(row) * kTileSize;
  const double bottom = top + kTileSize;

  // Full blocks are tested as a box first; a point that entered from above or below falls through
  // to the line tests below.
  if (shape == 1) {
    const bool nowInside = left <= x && x <= right && top <= y && y <= bottom;
    const bool prevInside = left <= prevX && prevX <= right && top <= prevY && prevY <= bottom;
    if (nowInside && prevInside) return kHitStuck;
    // Entering from the side while last frame's y was within the cell's rows: x is placed on the
    // face it came through.
    if ((prevX < left || prevX > right) && top <= prevY && prevY <= bottom) {
      x = x > prevX ? left : right;
      side = prevX < left ? 1 : 2;
      return kHitSide;
    }
  }
  // One-way floors (32 and up) are skipped here, so points and rays pass through them.
  if (!CellInMap(col, row) || !HasLines(shape) || shape >= 32) return kHitNothing;

  const ShapeLines l = LinesOf(shape);
  const double topY = LineAt(l.topLeft, l.topRight, col, row, x);
  const double topYPrev = LineAt(l.topLeft, l.topRight, col, row, prevX);
  const double bottomY = LineAt(l.bottomLeft, l.bottomRight, col, row, x);
  const double bottomYPrev = LineAt(l.bottomLeft, l.bottomRight, col, row, prevX);
  // Crossing the top line downward: the point was on or above it last frame and is on or below it
  // now.
  if (topY <= y && prevY <= topYPrev) {
    y = topY;
    side = 3;
    return GetSlopeAngleFromStep(l.topLeft, l.topRight);
  }
  if (y <= bottomY && prevY >= bottomYPrev) {
    y = bottomY;
    side = 4;
    // The angle of the surface met: the underside of a ceiling slope.
    return GetSlopeAngleFromStep(l.bottomLeft, l.bottomRight);
  }
  return kHitNothing;
}

int16_t TestTerrainPointSimple(double x, double y, double prevX, double prevY, bool ignorePlaced) {
  // The position is passed by value, so the snapped point is discarded and only the code is kept.
  int16_t side;
  int32_t cell;
  return TestTerrainPoint(x, y, prevX, prevY, ignorePlaced, side, cell);
}

int16_t TestTerrainPointEx(double x, double y, double prevX, double prevY, bool ignorePlaced,
                           int32_t& cell) {
  int16_t side;
  return TestTerrainPoint(x, y, prevX, prevY, ignorePlaced, side, cell);
}

// Tests a point against one list entry's block grown by the pads. With padX 0 the position is
// never moved and a left or right face wins over top and bottom; with padX set the point is moved
// to one face.
int16_t TestSolidEnemyBox(int16_t listIndex, double& x, double& y, double prevX, double prevY,
                          int16_t padX, int16_t padUp, int16_t padDown, int16_t& side,
                          double& pushVX, double& pushVY) {
  side = 0;
  pushVX = 0;
  pushVY = 0;
  const Enemy* e = CountingSolidEnemy(listIndex);
  if (e == nullptr) return kHitNothing;
  const Block cur = BlockAt(*e, e->x, e->y, padX, padUp, padDown);
  const Block prev = BlockAt(*e, e->lastSeenX, e->lastSeenY, padX, padUp, padDown);

  // No hit when both frames lie on the same outer side of the box; touching a face counts as
  // outside.
  if ((x <= cur.left && prevX <= prev.left) || (x >= cur.right && prevX >= prev.right) ||
      (y <= cur.top && prevY <= prev.top) || (y >= cur.bottom && prevY >= prev.bottom)) {
    return kHitNothing;
  }
  // Strictly inside in both frames: the point cannot be pushed out and is reported stuck.
  if (cur.left < x && x < cur.right && cur.top < y && y < cur.bottom && prev.left < prevX &&
      prevX < prev.right && prev.top < prevY && prevY < prev.bottom) {
    return kHitStuck;
  }

  int16_t sideX = 0;
  double resolvedX = x;
  double faceVX = 0;
  // The face is chosen by where the point was last frame relative to the block's last-seen box.
  if (prevX >= prev.right) {
    resolvedX = cur.right;
    sideX = 2;
    // The block's speed is handed back only when it moves into the body (rightward against a body
    // on its right that is not moving away).
    if (x <= prevX && e->vx > 0) faceVX = e->vx;
  } else if (prevX <= prev.left) {
    resolvedX = cur.left;
    sideX = 1;
    if (prevX <= x && e->vx < 0) faceVX = e->vx;
  }
  if (padX == 0 && sideX != 0) {
    side = sideX;
    pushVX = faceVX;
    return kHitSide;
  }

  int16_t sideY = 0;
  double resolvedY = y;
  double faceVY = 0;
  if (prevY >= prev.bottom) {
    resolvedY = cur.bottom;
    sideY = 4;
    if (y <= prevY && e->vy > 0) faceVY = e->vy;
  } else if (prevY <= prev.top) {
    resolvedY = cur.top;
    sideY = 3;
    if (prevY <= y && e->vy < 0) faceVY = e->vy;
  }
  // A top or bottom face returns 0, the same code as flat ground, so callers treat it as a surface
  // and not a wall.
  if (padX == 0) {
    if (sideY == 0) return kHitNothing;
    side = sideY;
    pushVY = faceVY;
    return 0;
  }

  // A padded body goes out through the face that needs the smaller move.
  if (sideX != 0 && sideY != 0) {
    if (std::fabs(y - resolvedY) <= std::fabs(x - resolvedX)) {
      sideX = 0;
    } else {
      sideY = 0;
    }
  }
  if (sideY != 0) {
    y = resolvedY;
    side = sideY;
    pushVY = faceVY;
    return 0;
  }
  if (sideX != 0) {
    x = resolvedX;
    side = sideX;
    pushVX = faceVX;
    return kHitSide;
  }
  return kHitNothing;
}

// The first entry that reports anything decides; the point is tested unpadded on copies, so
// nothing is moved.
int16_t TestAnySolidEnemy(double x, double y, double prevX, double prevY) {
  const int entries = SolidEntriesInUse();
  for (int i = 0; i < entries; ++i) {
    double px = x, py = y, pushVX, pushVY;
    int16_t side;
    const int16_t code =
        TestSolidEnemyBox(static_cast<int16_t>(i), px, py, prevX, prevY, 0, 0, 0, side, pushVX,
                          pushVY);
    if (code != kHitNothing) return code;
  }
  return kHitNothing;
}

// Corners in order: bottom-right, bottom-left, top-right, top-left. The first hit puts the whole
// box back at last frame's position and returns that corner's code and side.
int16_t TestTerrainBox(double& x, double& y, double prevX, double prevY, bool ignorePlaced,
                       int16_t halfWidth, int16_t up, int16_t down, int16_t& side) {
  side = 0;
  const double offsetX[4] = {static_cast<double>(halfWidth), -static_cast<double>(halfWidth),
                             static_cast<double>(halfWidth), -static_cast<double>(halfWidth)};
  const double offsetY[4] = {static_cast<double>(down), static_cast<double>(down),
                             -static_cast<double>(up), -static_cast<double>(up)};
  for (int corner = 0; corner < 4; ++corner) {
    double cx = x + offsetX[corner];
    double cy = y + offsetY[corner];
    int16_t cornerSide;
    int32_t cell;
    const int16_t code = TestTerrainPoint(cx, cy, prevX + offsetX[corner],
                                          prevY + offsetY[corner], ignorePlaced, cornerSide, cell);
    if (code != kHitNothing) {
      side = cornerSide;
      x = prevX;
      y = prevY;
      return code;
    }
  }
  return kHitNothing;
}

// Applies every block's correction and push speed in turn; returns the last code, or kHitCrushed
// as soon as one block reports a code above 1024 or two blocks push from opposite faces.
int16_t TestAnySolidEnemyPadded(double& x, double& y, double prevX, double prevY, int16_t padX,
                                int16_t padUp, int16_t padDown, int16_t& side) {
  side = 0;
  int16_t last = kHitNothing;
  // Indexed by the face number, so slot 0 stays unused.
  bool pushedFrom[5] = {};  // by face: 1 left, 2 right, 3 top, 4 bottom
  const int entries = SolidEntriesInUse();
  for (int i = 0; i < entries; ++i) {
    int16_t hitSide;
    double pushVX, pushVY;
    const int16_t code = TestSolidEnemyBox(static_cast<int16_t>(i), x, y, prevX, prevY, padX,
                                           padUp, padDown, hitSide, pushVX, pushVY);
    if (code == kHitNothing) continue;
    if (code > 1024) return kHitCrushed;
    x += pushVX;
    y += pushVY;
    const int opposite = hitSide == 1 ? 2 : hitSide == 2 ? 1 : hitSide == 3 ? 4 : hitSide == 4 ? 3 : 0;
    if (opposite != 0 && pushedFrom[opposite]) return kHitCrushed;
    if (hitSide >= 1 && hitSide <= 4) pushedFrom[hitSide] = true;
    side = hitSide;
    last = code;
  }
  return last;
}

// ---- ground search ----------------------------------------------------------

double FindGroundY(double x, double y, double halfWidth, double down, int16_t& hint,
                   bool skipOneWay) {
  return FindGround(GroundSearch::kBelowBody, x, y, halfWidth, down, hint, nullptr, skipOneWay);
}

double FindGroundYFromTop(double x, double y, double halfWidth, double up, int16_t& hint,
                          bool skipOneWay) {
  return FindGround(GroundSearch::kAboveBody, x, y, halfWidth, up, hint, nullptr, skipOneWay);
}

double FindGroundYWithSlopeAngle(double x, double y, double halfWidth, double down,
                                 int16_t& angle, bool skipOneWay) {
  // The search starts at y itself on the raw cell values; the hint is computed and discarded.
  int16_t hint;
  return FindGround(GroundSearch::kBelowPointRaw, x, y, halfWidth, down, hint, &angle,
                    skipOneWay);
}

// ---- rays and segments ------------------------------------------------------

bool IsRayBlocked(double angle, double x1, double y1, double x2, double y2) {
  const int a = AngleIndex(angle);
  const double stepX = CosTable[a] * kRayStep;
  const double stepY = SinTable[a] * kRayStep;
  // Squared distances avoid roots; the 1 of slack keeps a step that lands exactly on the target in
  // range. For a target 100 away steps stop after 96, since 128 squared is over 10001.
  const double reach = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + 1;
  double lastX = x1, lastY = y1;
  for (int step = 0; step < kMaxMarchSteps; ++step) {
    const double nextX = lastX + stepX;
    const double nextY = lastY + stepY;
    const double walked = (nextX - x1) * (nextX - x1) + (nextY - y1) * (nextY - y1);
    // Written as a negation so a NaN distance also ends the march.
    if (!(walked <= reach)) return false;
    if (TestAnySolidEnemy(nextX, nextY, lastX, lastY) != kHitNothing) return true;
    if (TestTerrainPointSimple(nextX, nextY, lastX, lastY, false) != kHitNothing) return true;
    lastX = nextX;
    lastY = nextY;
  }
  return false;
}

bool IsLineBlocked(double x1, double y1, double x2, double y2) {
  return IsRayBlocked(GetAngleTo(x1, y1, x2, y2), x1, y1, x2, y2);
}

bool IsLineToPlayerBlocked(double angle, double x, double y) {
  return IsRayBlocked(angle, x, y, PlayerX, PlayerY);
}

bool IsEnemyLineOfSightBlocked(Enemy& enemy, int16_t angle) {
  // An enemy that is not alerted counts as blocked without casting; a negative angle means use the
  // body's own angle.
  const bool blocked =
      enemy.awareness != kAwarenessAlerted ||
      IsLineToPlayerBlocked(angle < 0 ? enemy.bodyAngle : angle, enemy.x, enemy.y);
  // Any blocked sight, cast or not, resets the count of frames the enemy has been aware.
  if (blocked) enemy.awareFrames = 0;
  return blocked;
}

bool IsPartLineOfSightBlocked(EnemyPart& part, int16_t angle) {
  // A part with no owner, or whose owner is not alerted, counts as blocked; its fire timer is
  // cleared then.
  const bool blocked =
      part.owner == nullptr || part.owner->awareness != kAwarenessAlerted ||
      IsLineToPlayerBlocked(angle < 0 ? part.drawAngle : angle, part.x, part.y);
  if (blocked && part.fireTimer > 0) part.fireTimer = 0;
  return blocked;
}

// x and y are left at the last step tested. Without reportCell it always returns 0; with it, 9999
// for a stop off screen or a flat hit, otherwise the last cell the terrain test read (0 if none
// yet).
int32_t CastRayToObstacle(double angle, double& x, double& y, bool stopOffScreen, bool reportCell) {
  const int a = AngleIndex(angle);
  const double stepX = CosTable[a] * kCastStep;
  const double stepY = SinTable[a] * kCastStep;
  int32_t lastCell = 0;
  double lastX = x, lastY = y;
  for (int step = 0; step < kMaxMarchSteps; ++step) {
    const double nextX = lastX + stepX;
    const double nextY = lastY + stepY;
    x = nextX;
    y = nextY;
    // The screen test runs before the map test, so a ray leaving both at once is reported as off
    // screen.
    if (stopOffScreen && IsOffScreen(nextX, nextY, 1.0, 1)) return reportCell ? kRayFlatOrOffScreen : 0;
    if (!InsideMapPixels(nextX, nextY)) return reportCell ? lastCell : 0;
    int16_t code = TestAnySolidEnemy(nextX, nextY, lastX, lastY);
    if (code == kHitNothing) {
      if (reportCell) {
        code = TestTerrainPointEx(nextX, nextY, lastX, lastY, false, lastCell);
      } else {
        code = TestTerrainPointSimple(nextX, nextY, lastX, lastY, false);
      }
    }
    if (code != kHitNothing) {
      if (!reportCell) return 0;
      // 9999 tells the caller the surface was flat.
      return code == 0 ? kRayFlatOrOffScreen : lastCell;
    }
    lastX = nextX;
    lastY = nextY;
  }
  return reportCell ? lastCell : 0;
}

// Shortens length to the distance of the first hit; placed cells are ignored. x and y end at the
// last step tested even when that step lies past length.
void CastRayMaxLength(double angle, double& x, double& y, double& length) {
  const int a = AngleIndex(angle);
  const double stepX = CosTable[a] * kCastStep;
  const double stepY = SinTable[a] * kCastStep;
  // Matches the first step. For length 40 the steps at 16 and 32 are tested, and the march stops
  // at the step 48 away with length unchanged.
  double distance = kCastStep;
  double lastX = x, lastY = y;
  for (int step = 0; step < kMaxMarchSteps; ++step) {
    const double nextX = lastX + stepX;
    const double nextY = lastY + stepY;
    x = nextX;
    y = nextY;
    if (length <= distance) return;
    if (TestAnySolidEnemy(nextX, nextY, lastX, lastY) != kHitNothing ||
        TestTerrainPointSimple(nextX, nextY, lastX, lastY, true) != kHitNothing) {
      length = distance;
      return;
    }
    // Leaving the map ends the march without shortening length.
    if (!InsideMapPixels(nextX, nextY)) return;
    distance += kCastStep;
    lastX = nextX;
    lastY = nextY;
  }
}

bool IsSegmentTouchingCircle(double x1, double y1, double x2, double y2, double cx, double cy,
                             double r) {
  double nearestX, nearestY;
  return NearestPointWithin(x1, y1, x2, y2, cx, cy, r, nearestX, nearestY);
}

// On a touch the segment's start is moved to the point nearest the circle.
bool HitTestSegmentCircle(double& x1, double& y1, double x2, double y2, double cx, double cy,
                          double r) {
  double nearestX, nearestY;
  if (!NearestPointWithin(x1, y1, x2, y2, cx, cy, r, nearestX, nearestY)) return false;
  x1 = nearestX;
  y1 = nearestY;
  return true;
}
