// The tile map and everything that meets it: tile shapes of 32-pixel cells
// (full blocks, floor and ceiling slopes, one-way floors), solid enemies that
// act as moving blocks and platforms, body movement with landing, wall and
// ceiling resolution, point and box tests, ground searches, rays for lines of
// sight and beams, and segment-against-circle tests. Plain functions over the
// global grids; none allocates or keeps state between calls.
//
// Cell (col, row) covers x from col x 32 to col x 32 + 32 and y from row x 32
// to row x 32 + 32 (y grows downward). A pixel's column is the pixel x
// truncated toward zero, then divided by 32 toward zero: every x from -31 to
// 31 lies in column 0.
//
// Hit codes of the point and box tests: -1 nothing; 0-1023 the angle of the
// surface met (0 flat, 768 a vertical side); 1768 the point and its previous
// position both inside a block (stuck); 9999 (padded solid-enemy test) a body
// crushed between blocks.
#pragma once

#include <cstdint>

#include "world/stage_load.h"

struct Enemy;
struct EnemyPart;

inline constexpr int kTileSize = 32;
// Added to the shape of a cell that a stage object placed at run time
// (gates, walls); such cells are solid except for tests told to ignore them.
inline constexpr int16_t kPlacedTile = 1000;
inline constexpr int16_t kHitNothing = -1;
inline constexpr int16_t kHitSide = 768;
inline constexpr int16_t kHitStuck = 1768;
inline constexpr int16_t kHitCrushed = 9999;

// `TileShape` of each cell: 0 empty, 1 full block, 2-15 floor slopes (solid
// below a line), 18-31 ceiling slopes (solid above a line), 33-47 one-way
// floors with the lines of 1-15, stood on from above only. 16, 17 and 32 act
// as empty. Plus 1000 for placed cells. MapWidth x MapHeight cells are used.
inline int16_t TileMap[kMapMaxRows][kMapMaxCols];
inline constexpr int16_t kEmptyTile = 0;
inline constexpr int16_t kFullBlock = 1;

// ---- cells ------------------------------------------------------------------

// The raw cell; 0 (empty) outside the 400 x 100 grid.
// Every cell of the map empty, as a stage starts before its map is read.
void ClearTileMap();
int16_t GetTile(int16_t col, int16_t row);
// Writes values below 48 and 1000-1047; other values and cells outside the
// grid are ignored.
void SetTile(int16_t col, int16_t row, int16_t value);
// The cells of a stage object's own map cell and its neighbours, given as
// 32-bit numbers: cells outside the grid read as empty (no hint) and are
// never written, and the test comes before the numbers are narrowed, so an
// object at the map's edge (or spawned by code, cell -1) writes nothing
// past it.
int16_t GetTileNear(int32_t col, int32_t row);
void SetTileNear(int32_t col, int32_t row, int16_t value);
int16_t GetHintNear(int32_t col, int32_t row);
void SetHintNear(int32_t col, int32_t row, int16_t hint);
// The terrain picture of such a cell (-1 empty), by the same rule.
void SetTerrainChipNear(int32_t col, int32_t row, int32_t chip);
// The shape without the placed mark.
int16_t GetTileShape(int16_t cell);
// The shape, or 0 for a placed cell.
int16_t GetSolidTileShape(int16_t cell);
// The raw cell under a pixel, 0 outside the map; col and row are written in
// every case.
int16_t GetTileAt(double x, double y, int16_t& col, int16_t& row);
// Heights of a shape's top line (left, right) and bottom line (left, right)
// at the cell edges, 0 = cell top, 32 = cell bottom. Writes nothing for
// shapes without lines (0, 16, 17, 32, above 47).
void GetTileShapeHeights(double& topLeft, double& topRight, double& bottomLeft,
                         double& bottomRight, int16_t shape);
// Angle of a line from its left and right heights: steps of -32, -16, -8, 0,
// 8, 16, 32 give 896, 960, 984, 0, 40, 64, 128; any other step 0.
int16_t GetSlopeAngleFromStep(double left, double right);
// The angle as above, and the walking speed slowed on slopes: x 0.7 for a
// step of 32, 0.9 for 16, 0.96 for 8.
void ApplySlopeSpeedFactor(double left, double right, double& speed, int16_t& angle);
// A wall that stops a move of dx at the point: the full block, or for a move
// right the shapes whose left side is full height (3, 6, 12), for a move left
// those whose right side is (2, 5, 11). False for dx 0 or outside the map.
bool IsWallInMoveDirection(double dx, double x, double y);
// The same, full blocks only.
bool IsFullBlockInMoveDirection(double dx, double x, double y);

// ---- bodies -----------------------------------------------------------------

// Moves the box x +- halfWidth, y - up .. y + down from (prevX, prevY) to the
// wanted (x, y) against the tile map. Returns 1 standing, -1 head against a
// ceiling, 0 neither. skipOneWay >= 1 lets the body drop through one-way
// floors; inverted bodies stand on ceilings. speed is slowed on slopes;
// groundAngle is the slope under the body; wallSide -1 when a wall stopped a
// move to the right, +1 to the left, else 0.
int16_t MoveBodyWithTerrain(double& x, double& y, bool airborne, int16_t skipOneWay,
                            double halfWidth, double up, double down, double prevX, double prevY,
                            double& speed, int16_t& groundAngle, int16_t& wallSide, bool inverted);
// Moves the same box against the solid enemies: returns 1 standing on one, -1
// head against one, 0 none. riddenSlot is the enemy slot stood on in the last
// frame (-1 none) and is updated; squeezed reports a body pushed from both
// sides or stuck deep inside a block; carried a horizontal carry by the ridden
// block.
int16_t MoveBodyWithSolidEnemies(double& x, double& y, bool airborne, double halfWidth,
                                 double up, double down, double prevX, double prevY,
                                 int16_t& wallSide, bool& squeezed, int16_t& riddenSlot,
                                 bool& carried);

// ---- point and box tests ----------------------------------------------------

// Tests the move from (prevX, prevY) to (x, y) against the tile map and moves
// the point onto the face met. side 1 left face, 2 right face, 3 top, 4
// bottom; cell is the raw cell under the point.
int16_t TestTerrainPoint(double& x, double& y, double prevX, double prevY, bool ignorePlaced,
                         int16_t& side, int32_t& cell);
int16_t TestTerrainPointSimple(double x, double y, double prevX, double prevY, bool ignorePlaced);
int16_t TestTerrainPointEx(double x, double y, double prevX, double prevY, bool ignorePlaced,
                           int32_t& cell);
// Tests a point against entry listIndex of the solid-enemy list, the block
// widened by padX sideways, padUp above and padDown below. Padded tests move
// the point onto the nearer face and report the block's push velocity.
int16_t TestSolidEnemyBox(int16_t listIndex, double& x, double& y, double prevX, double prevY,
                          int16_t padX, int16_t padUp, int16_t padDown, int16_t& side,
                          double& pushVX, double& pushVY);
// The code of the first solid enemy the move hits, unwidened; nothing moves.
int16_t TestAnySolidEnemy(double x, double y, double prevX, double prevY);
// Tests the four corners of a box (right-bottom, left-bottom, right-top,
// left-top); at the first hit (x, y) goes back to (prevX, prevY).
int16_t TestTerrainBox(double& x, double& y, double prevX, double prevY, bool ignorePlaced,
                       int16_t halfWidth, int16_t up, int16_t down, int16_t& side);
// Tests the point against every solid enemy, each pushing it out; 9999 when
// it is stuck in one or pushed from opposite sides.
int16_t TestAnySolidEnemyPadded(double& x, double& y, double prevX, double prevY, int16_t padX,
                                int16_t padUp, int16_t padDown, int16_t& side);

// ---- ground search ----------------------------------------------------------

// The body y standing on the ground below (x, y + down), searched under both
// edges of the body; hint is MapHintGrid of the ground cell chosen.
double FindGroundY(double x, double y, double halfWidth, double down, int16_t& hint,
                   bool skipOneWay);
// The body y with its head under the ceiling above (x, y - up).
double FindGroundYFromTop(double x, double y, double halfWidth, double up, int16_t& hint,
                          bool skipOneWay);
// Like FindGroundY from (x, y) itself, placed cells left out, with the slope
// angle of the ground found.
double FindGroundYWithSlopeAngle(double x, double y, double halfWidth, double down,
                                 int16_t& angle, bool skipOneWay);

// ---- rays and segments ------------------------------------------------------

// Marches from (x1, y1) along angle in 32-pixel steps until past (x2, y2);
// true at the first solid enemy or terrain on the way.
bool IsRayBlocked(double angle, double x1, double y1, double x2, double y2);
bool IsLineBlocked(double x1, double y1, double x2, double y2);
bool IsLineToPlayerBlocked(double angle, double x, double y);
// True (and awareFrames 0) unless the enemy is alerted and sees the mech
// along angle (bodyAngle when negative).
bool IsEnemyLineOfSightBlocked(Enemy& enemy, int16_t angle);
// True unless the owner is alerted and the part sees the mech along angle
// (drawAngle when negative); a true result restarts a running fireTimer.
bool IsPartLineOfSightBlocked(EnemyPart& part, int16_t angle);
// Marches 16-pixel steps from (x, y) until a solid enemy, terrain, the map's
// edge or (with stopOffScreen) the view's edge; (x, y) gets the point
// reached. With reportCell the result is the last cell examined, or 9999 for
// a flat surface or a stop off screen; else 0.
int32_t CastRayToObstacle(double angle, double& x, double& y, bool stopOffScreen, bool reportCell);
// Marches 16-pixel steps up to length, placed cells ignored; on a hit length
// becomes the distance marched. (x, y) gets the point reached.
void CastRayMaxLength(double angle, double& x, double& y, double& length);
// Whether the segment comes within r of the centre. A segment of zero length
// never touches.
bool IsSegmentTouchingCircle(double x1, double y1, double x2, double y2, double cx, double cy,
                             double r);
// The same; on a hit the point of the segment nearest the centre goes to
// (x1, y1).
bool HitTestSegmentCircle(double& x1, double& y1, double x2, double y2, double cx, double cy,
                          double r);
