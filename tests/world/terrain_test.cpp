// Terrain collision: cells, tile shapes, body movement against tiles and
// solid enemies, point and box tests, ground searches, rays and segments.
#include "world/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/angles.h"
#include "core/game_state.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"

namespace {

using map_test::AddSolidBlock;
using map_test::FillTileRow;

// Quiet NaN used as a damaged coordinate: pixel lookup maps it to cell (0, 0), and the ray and
// segment routines must still return on it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A floor across the map in row 8 (its top at y 256).
void FlatFloor() { FillTileRow(8, 0, 19); }

// A 32 x 32 solid block in enemy slot 10 centred at (300, 48), in row 1.
void BlockInRowOne() { AddSolidBlock(10, 300, 48, 16, 16, 16); }

// A 20 x 10 map (640 x 320 pixels), every cell empty, no solid enemies.
class TerrainTest : public ::testing::Test {
 protected:
  // Called again at the top of loops that rebuild the map per case, so each case starts from an
  // empty grid, no solid enemies and the same frame count.
  void SetUp() override {
    BuildSinCosTables();
    map_test::UseEmptyMap(20, 10);
    // Clears the pool and the solid list, so no block added by an earlier case is still found by
    // the solid-enemy tests.
    ResetAllEnemies();
    // Ten is past the opening frames: a body deep inside a block at frame 2 is not squeezed, but
    // at frame 3 it is.
    FrameCounter = 10;
    CameraX = CameraY = 0;
  }
};

// ---- cells ------------------------------------------------------------------------

TEST_F(TerrainTest, TileReadsOutsideTheGridGiveEmptyAndWritesDoNothing) {
  // The storage grid is 100 rows by 400 columns whatever the map size, so [99][399] is a real cell
  // even on this 20 x 10 map.
  TileMap[0][0] = 7;
  TileMap[99][399] = 9;
  struct Case {
    int16_t col, row, want;
  };
  // GetTile bounds-checks against the storage grid, not the map size: (399, 99) still reads 9,
  // while any negative index, column 400 or row 100 reads 0, including the int16 extremes.
  const Case reads[] = {{0, 0, 7},     {399, 99, 9},  {-1, 0, 0},  {0, -1, 0},
                        {400, 0, 0},   {0, 100, 0},   {32767, 32767, 0}, {-32768, 5, 0}};
  for (const Case& c : reads) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    EXPECT_EQ(GetTile(c.col, c.row), c.want);
  }
  const Case writes[] = {{-1, 0, 0}, {400, 0, 0}, {0, 100, 0}, {0, -1, 0}, {-32768, -32768, 0}};
  // Each write lands outside the grid and must be dropped; the two corner cells checked next prove
  // that nothing nearby changed.
  for (const Case& c : writes) SetTile(c.col, c.row, 1);  // must not touch memory
  EXPECT_EQ(TileMap[0][0], 7);
  EXPECT_EQ(TileMap[99][399], 9);
  // A placed value such as 1005 is accepted at the very last cell of the grid.
  SetTile(399, 99, 1005);
  EXPECT_EQ(TileMap[99][399], 1005);
}

// Only plain shapes 0..47 and placed shapes 1000..1047 are stored; 48, 999, 1048, negatives and
// 32767 leave the old value in place.
TEST_F(TerrainTest, SetTileTakesShapesAndPlacedShapesOnly) {
  struct Case {
    int16_t value;
    bool stored;
  };
  const Case cases[] = {{0, true},     {1, true},     {47, true},   {48, false},
                        {999, false},  {1000, true},  {1005, true}, {1047, true},
                        {1048, false}, {-1, false},   {32767, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The cell is reset to 3 before each write, so a rejected value shows up as 3 rather than as
    // the previous case's value.
    TileMap[2][2] = 3;
    SetTile(2, 2, c.value);
    EXPECT_EQ(TileMap[2][2], c.stored ? c.value : 3);
  }
}

// A placed cell is 1000 plus its shape: GetTileShape gives 5 for 1005, while GetSolidTileShape
// gives 0 for it and for any other placed value, and passes plain shapes through.
TEST_F(TerrainTest, PlacedCellsCarryTheirShapeButAreEmptyForSolidShape) {
  struct Case {
    int16_t cell, shape, solidShape;
  };
  const Case cases[] = {{0, 0, 0}, {5, 5, 5}, {47, 47, 47}, {1000, 0, 0}, {1005, 5, 0}, {1047, 47, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(GetTileShape(c.cell), c.shape);
    EXPECT_EQ(GetSolidTileShape(c.cell), c.solidShape);
  }
}

// Pixels are divided by 32 and truncated toward zero, so -31.9 is still column 0 and only -32
// reaches column -1. Columns at or past the map width read 0 even where the grid holds a value
// (column 25 holds 7), 1e12 saturates to 32767 and -1e12 to -32768, and NaN lands on (0, 0).
TEST_F(TerrainTest, PixelsMapToCellsTruncatingTowardZero) {
  TileMap[0][0] = 4;
  TileMap[0][1] = 5;
  TileMap[3][19] = 6;
  TileMap[0][25] = 7;  // inside the grid but past the map's width
  struct Case {
    double x, y;
    int16_t want, col, row;
  };
  const Case cases[] = {
      {-5.0, 10.0, 4, 0, 0},  // -31 .. 31 all lie in column 0
      {-31.9, -31.9, 4, 0, 0},
      {31.99, 0.0, 4, 0, 0},
      {32.0, 0.0, 5, 1, 0},
      {-32.0, 0.0, 0, -1, 0},
      {639.0, 127.0, 6, 19, 3},
      {640.0, 0.0, 0, 20, 0},
      {800.0, 0.0, 0, 25, 0},
      {12800.0, 0.0, 0, 400, 0},
      {1e12, -1e12, 0, 32767, -32768},
      {kNaN, kNaN, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Both outputs start at 99, so every case shows that the column and row are written, even for
    // cells that read as empty.
    int16_t col = 99, row = 99;
    EXPECT_EQ(GetTileAt(c.x, c.y, col, row), c.want);
    EXPECT_EQ(col, c.col);
    EXPECT_EQ(row, c.row);
  }
}

// With the map widened to 400 columns, x 12799 is column 399 (12799 / 32 = 399.97), while 12800 is
// column 400, past the grid, and reads 0.
TEST_F(TerrainTest, FullMapIsFourHundredColumns) {
  MapWidth = 400;
  MapHeight = 100;
  TileMap[0][399] = 2;
  int16_t col, row;
  EXPECT_EQ(GetTileAt(12799.0, 0.0, col, row), 2);
  EXPECT_EQ(GetTileAt(12800.0, 0.0, col, row), 0);
}

// ---- shapes -------------------------------------------------------------------

TEST_F(TerrainTest, ShapeHeightsOfFloorsCeilingsAndOneWayFloors) {
  // Each of the four heights is a depth below the cell's top, from 0 to 32: the top edge at the
  // left and right corners, then the bottom edge. Shape 1 is full (top 0, bottom 32), shape 2 has
  // its top at 32 on the left and 0 on the right, and shapes 18..31 keep the top at 0 and shape
  // the bottom edge.
  struct Case {
    int16_t shape;
    double tl, tr, bl, br;
  };
  const Case cases[] = {
      {1, 0, 0, 32, 32},   {2, 32, 0, 32, 32},  {3, 0, 32, 32, 32},  {7, 16, 32, 32, 32},
      {11, 8, 0, 32, 32},  {15, 24, 32, 32, 32}, {18, 0, 0, 0, 32},   {19, 0, 0, 32, 0},
      {23, 0, 0, 16, 0},   {27, 0, 0, 24, 32},  {31, 0, 0, 8, 0},    {33, 0, 0, 32, 32},
      {34, 32, 0, 32, 32}, {47, 24, 32, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    // The -1 starting values detect outputs left untouched.
    double tl = -1, tr = -1, bl = -1, br = -1;
    GetTileShapeHeights(tl, tr, bl, br, c.shape);
    EXPECT_EQ(tl, c.tl);
    EXPECT_EQ(tr, c.tr);
    EXPECT_EQ(bl, c.bl);
    EXPECT_EQ(br, c.br);
  }
  // Empty, unused or out-of-range shapes write nothing; a placed value such as 1001 is not
  // stripped here and also writes nothing.
  for (const int16_t none : {0, 16, 17, 32, 48, 1001, -3}) {
    SCOPED_TRACE(none);
    double tl = -1, tr = -1, bl = -1, br = -1;
    GetTileShapeHeights(tl, tr, bl, br, none);
    EXPECT_EQ(tl, -1);
    EXPECT_EQ(tr, -1);
    EXPECT_EQ(bl, -1);
    EXPECT_EQ(br, -1);
  }
}

TEST_F(TerrainTest, SlopeAnglesAndSpeedFactors) {
  // Only height differences of 8, 16 and 32 count as slopes: 32 -> 0 gives angle 896 and factor
  // 0.7, 16 -> 0 gives 960 and 0.9, 8 -> 0 gives 984 and 0.96, and the mirrored steps give 128, 64
  // and 40. A difference of 24 or -29 gives angle 0 and factor 1.
  struct Case {
    double left, right;
    int16_t angle;
    double factor;
  };
  const Case cases[] = {{32, 0, 896, 0.7},  {16, 0, 960, 0.9}, {8, 0, 984, 0.96},
                        {0, 0, 0, 1.0},     {0, 8, 40, 0.96},  {8, 24, 64, 0.9},
                        {0, 32, 128, 0.7},  {0, 24, 0, 1.0},   {30, 1, 0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "->" << c.right);
    EXPECT_EQ(GetSlopeAngleFromStep(c.left, c.right), c.angle);
    // The speed starts at 3 so the factor shows as a product, e.g. 3.0 * 0.7 = 2.1 for a full 32
    // step.
    double speed = 3.0;
    int16_t angle = -1;
    ApplySlopeSpeedFactor(c.left, c.right, speed, angle);
    EXPECT_EQ(angle, c.angle);
    EXPECT_DOUBLE_EQ(speed, 3.0 * c.factor);
  }
}

// The probe point (140, 140) lies in cell (4, 4). Shape 1 and placed 1001 are walls both ways and
// the only full blocks; shapes 3, 6 and 12 are walls only when moving right, 2, 5 and 11 only when
// moving left. One-way floor 33, ceiling 18 and empty cells are never walls, and dx 0 finds
// nothing.
TEST_F(TerrainTest, WallsInTheMoveDirection) {
  struct Case {
    int16_t cell;
    double dx;
    bool wall, fullBlock;
  };
  const Case cases[] = {
      {1, 1, true, true},     {1, -1, true, true},    {1001, 1, true, true},
      {1, 0, false, false},   {3, 1, true, false},    {6, 1, true, false},
      {12, 1, true, false},   {3, -1, false, false},  {2, -1, true, false},
      {5, -1, true, false},   {11, -1, true, false},  {2, 1, false, false},
      {33, 1, false, false},  {33, -1, false, false}, {18, 1, false, false},
      {0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cell << " dx " << c.dx);
    TileMap[4][4] = c.cell;
    EXPECT_EQ(IsWallInMoveDirection(c.dx, 140.0, 140.0), c.wall);
    EXPECT_EQ(IsFullBlockInMoveDirection(c.dx, 140.0, 140.0), c.fullBlock);
  }
  TileMap[0][25] = 1;  // past the map's width: no wall
  // x 810 is column 25 (810 / 32 = 25.3), past the 20-column map, so the cell set there is not
  // read.
  EXPECT_FALSE(IsWallInMoveDirection(1, 810.0, 10.0));
}

// ---- body movement against tiles --------------------------------------------------

TEST_F(TerrainTest, BodyMovementAgainstTiles) {
  // MoveBodyWithTerrain returns 1 when the body ends on ground, 0 when airborne and -1 when the
  // head hits a ceiling. A blocked horizontal move puts x back to prevX and sets wallSide to -1
  // when moving right or 1 when moving left. On a slope the speed is scaled and the surface angle
  // written.
  struct Case {
    const char* name;
    std::function<void()> build;
    double x, y, prevX, prevY;
    bool airborne;
    int16_t skipOneWay;
    double halfWidth, up, down;
    bool inverted;
    // Expected:
    double wantX, wantY;
    int16_t wantResult, wantWallSide;
    double wantSpeed;
    int16_t wantAngle;  // -1: not checked
  };
  // Worked numbers: the floor top is 256 and down is 16, so landing gives y 240. Climbing at x 162
  // with half-width 4 probes x 158 (floor, 256) and x 166 (shape 2, depth 26, so 250); the higher
  // 250 gives y 234. A 45-degree landing at x 112 probes 108 and 116 of shape 3 and takes depth
  // 12, so surface 236 and y 220; its speed 0.49 equals 0.7 squared. Inverted bodies swap up and
  // down, so the ceiling bottom at 96 plus 16 gives y 112.
  const Case cases[] = {
      {"lands on flat ground", FlatFloor, 100, 244, 100, 236, true, 0, 4, 24, 16, false,
       100, 240, 1, 0, 1.0, 0},
      {"falls through open air", FlatFloor, 100, 108, 100, 100, true, 0, 4, 24, 16, false,
       100, 108, 0, 0, 1.0, 0},
      {"stands on the ground", FlatFloor, 100, 240, 100, 240, false, 0, 4, 24, 16, false,
       100, 240, 1, 0, 1.0, 0},
      {"walking right climbs a slope that rises (no wall)",
       [] { FillTileRow(8, 0, 19); SetTile(5, 7, 2); SetTile(6, 7, 1); },
       162, 240, 150, 240, false, 0, 4, 24, 16, false, 162, 234, 1, 0, 0.7, 960},
      {"walking down a slope follows it",
       [] { FillTileRow(8, 0, 19); SetTile(4, 7, 1); SetTile(5, 7, 3); },
       164, 208, 158, 208, false, 0, 0, 24, 16, false, 164, 212, 1, 0, 0.7, -1},
      {"a step of 8 up is followed",
       [] { FillTileRow(8, 0, 19); SetTile(5, 7, 15); },
       161, 240, 158, 240, false, 0, 0, 24, 16, false, 161, 232.25, 1, 0, 0.96, -1},
      {"a drop of more than 16 leaves the ground",
       [] { FillTileRow(8, 0, 4); FillTileRow(9, 5, 19); },
       164, 240, 158, 240, false, 0, 0, 24, 16, false, 164, 240, 0, 0, 1.0, 0},
      {"a full block stops a walk to the right",
       [] { FillTileRow(8, 0, 19); SetTile(5, 7, 1); },
       158, 240, 150, 240, false, 0, 4, 24, 16, false, 150, 240, 1, -1, 1.0, 0},
      {"airborne, the full-height side of a slope stops a move left",
       [] { FillTileRow(8, 0, 19); SetTile(5, 7, 2); },
       180, 230, 190, 230, true, 0, 4, 24, 16, false, 190, 230, 0, 1, 1.0, 0},
      {"airborne, the low side of a slope is no wall",
       [] { FillTileRow(8, 0, 19); SetTile(5, 7, 2); },
       160, 230, 150, 230, true, 0, 4, 24, 16, false, 160, 230, 0, 0, 1.0, 0},
      {"the head stops under a ceiling",
       [] { FillTileRow(2, 3, 3); },
       100, 118, 100, 126, true, 0, 4, 24, 16, false, 100, 120, -1, 0, 1.0, 0},
      {"jumping up through a one-way floor",
       [] { FillTileRow(5, 2, 4, 33); },
       100, 190, 100, 200, true, 0, 4, 24, 16, false, 100, 190, 0, 0, 1.0, 0},
      {"falling back lands on the one-way floor",
       [] { FillTileRow(5, 2, 4, 33); },
       100, 146, 100, 140, true, 0, 4, 24, 16, false, 100, 144, 1, 0, 1.0, 0},
      {"dropping through a one-way floor",
       [] { FillTileRow(5, 2, 4, 33); },
       100, 146, 100, 140, true, 1, 4, 24, 16, false, 100, 146, 0, 0, 1.0, 0},
      {"a one-way floor is no wall from the side",
       [] { FillTileRow(8, 0, 19); SetTile(5, 7, 33); },
       160, 230, 150, 230, true, 0, 4, 24, 16, false, 160, 230, 0, 0, 1.0, 0},
      {"a placed cell holds like any other",
       [] { SetTile(3, 8, 1001); },
       100, 244, 100, 236, true, 0, 0, 24, 16, false, 100, 240, 1, 0, 1.0, 0},
      {"landing on a 45-degree slope rising to the left",
       [] { SetTile(3, 7, 3); },
       112, 230, 112, 200, true, 0, 4, 24, 16, false, 112, 220, 1, 0, 0.49, 128},
      {"landing on a 45-degree slope rising to the right",
       [] { SetTile(3, 7, 2); },
       112, 230, 112, 200, true, 0, 4, 24, 16, false, 112, 220, 1, 0, 0.49, 896},
      {"an inverted body clings under a ceiling",
       [] { FillTileRow(2, 3, 3); },
       100, 114, 100, 114, false, 0, 4, 16, 24, true, 100, 112, 1, 0, 1.0, 0},
      {"an inverted body rising lands on a ceiling",
       [] { FillTileRow(2, 3, 3); },
       100, 110, 100, 120, true, 0, 4, 16, 24, true, 100, 112, 1, 0, 1.0, 0},
      {"an inverted body falling away from a ceiling",
       [] { FillTileRow(2, 3, 3); },
       100, 140, 100, 130, true, 0, 4, 16, 24, true, 100, 140, 0, 0, 1.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilding per case keeps tiles from earlier cases out of this one.
    SetUp();
    c.build();
    double x = c.x, y = c.y, speed = 1.0;
    // -7 sentinels show that both angle and wallSide are written by every call.
    int16_t angle = -7, wallSide = -7;
    const int16_t result = MoveBodyWithTerrain(x, y, c.airborne, c.skipOneWay, c.halfWidth, c.up,
                                               c.down, c.prevX, c.prevY, speed, angle, wallSide,
                                               c.inverted);
    EXPECT_EQ(result, c.wantResult);
    EXPECT_DOUBLE_EQ(x, c.wantX);
    EXPECT_DOUBLE_EQ(y, c.wantY);
    EXPECT_EQ(wallSide, c.wantWallSide);
    EXPECT_NEAR(speed, c.wantSpeed, 1e-12);
    // A wanted angle of -1 skips the angle check for cases whose exact angle is not asserted.
    if (c.wantAngle >= 0) {
      EXPECT_EQ(angle, c.wantAngle);
    }
  }
}

// ---- solid enemies ---------------------------------------------------------------

// A block of 32 x 32 at (200, 200) and a body 8 wide reaching 24 up and 16
// down: the body touches the block while its centre lies in 180..220 x
// 168..240.
constexpr double kBodyHalfWidth = 4, kBodyUp = 24, kBodyDown = 16;

// Output bundle of MoveBodyWithSolidEnemies: the adjusted position, its return code, wall side,
// the ridden slot read and written in place, and the squeezed and carried flags.
struct SolidMove {
  double x, y;
  int16_t result, wallSide, riddenSlot;
  bool squeezed, carried;
};

// Moves a body of the fixed size above against every listed block. wallSide starts at -7 so an
// unwritten side shows, and riddenSlot is the slot the body rode last frame (-1 for none).
SolidMove MoveAgainstBlocks(double x, double y, double prevX, double prevY, bool airborne,
                            int16_t riddenSlot) {
  SolidMove m{x, y, 0, -7, riddenSlot, false, false};
  m.result = MoveBodyWithSolidEnemies(m.x, m.y, airborne, kBodyHalfWidth, kBodyUp, kBodyDown,
                                      prevX, prevY, m.wallSide, m.squeezed, m.riddenSlot,
                                      m.carried);
  return m;
}

TEST_F(TerrainTest, BlocksCarryTheBodyStandingOnThem) {
  // AddSolidBlock(slot, x, y, 16, 16, 16) makes a block 16 each way from its centre: faces at x
  // 184 and 216, top at 184, so a rider stands at y 168.
  Enemy& block = AddSolidBlock(10, 200, 200, 16, 16, 16);
  block.lastSeenX = 197;
  block.vx = 3;
  // The block moved from 197 to 200, so the rider on it moves the same 3 pixels, from 200 to 203.
  const SolidMove m = MoveAgainstBlocks(200, 168, 200, 168, false, 10);
  EXPECT_EQ(m.result, 1);
  EXPECT_DOUBLE_EQ(m.x, 203);
  EXPECT_DOUBLE_EQ(m.y, 168);
  EXPECT_TRUE(m.carried);
  EXPECT_EQ(m.riddenSlot, 10);
  EXPECT_FALSE(m.squeezed);
}

TEST_F(TerrainTest, ARiderFollowsABlockThatMovesVertically) {
  Enemy& block = AddSolidBlock(10, 200, 190, 16, 16, 16);
  block.lastSeenY = 200;  // rose 10 this frame
  block.vy = -10;
  // The body stood on the old top (168); it is set on the new top first.
  const SolidMove m = MoveAgainstBlocks(200, 168, 200, 168, false, 10);
  // Result 1: the rider is still on the block after following its rise.
  EXPECT_EQ(m.result, 1);
  EXPECT_DOUBLE_EQ(m.y, 158 - 10);  // the new top plus the block's vy
  EXPECT_EQ(m.riddenSlot, 10);
}

TEST_F(TerrainTest, CarriedOffTheBlocksEndTheRiderIsLetGo) {
  Enemy& block = AddSolidBlock(10, 200, 200, 16, 16, 16);
  block.lastSeenX = 197;
  block.vx = 3;
  // Carried from 219 by 3 to 222, the body is past x 220, the block's right face 216 plus
  // half-width 4, so it loses the block: result 0 and the ridden slot cleared to -1.
  const SolidMove m = MoveAgainstBlocks(219, 168, 219, 168, false, 10);
  EXPECT_EQ(m.result, 0);
  EXPECT_DOUBLE_EQ(m.x, 222);
  EXPECT_TRUE(m.carried);
  EXPECT_EQ(m.riddenSlot, -1);
}

TEST_F(TerrainTest, FallingBodyLandsOnABlock) {
  AddSolidBlock(10, 200, 200, 16, 16, 16);
  // Falling from 160 to 172 puts the feet at 188, past the top at 184, so the body is set to 184 -
  // 16 = 168 and starts riding slot 10.
  const SolidMove m = MoveAgainstBlocks(200, 172, 200, 160, true, -1);
  EXPECT_EQ(m.result, 1);
  EXPECT_DOUBLE_EQ(m.y, 168);
  EXPECT_EQ(m.riddenSlot, 10);
  EXPECT_FALSE(m.carried);
}

TEST_F(TerrainTest, ARisingBlockCatchesASlowerRisingBody) {
  Enemy& block = AddSolidBlock(10, 200, 200, 16, 16, 16);
  block.lastSeenY = 204;
  block.vy = -4;
  // The block rose from 204 to 200; the body rose only from 170 to 168, so it is caught and set 4
  // above the new stand height, 168 + vy (-4) = 164.
  const SolidMove m = MoveAgainstBlocks(200, 168, 200, 170, true, -1);
  EXPECT_EQ(m.result, 1);
  EXPECT_DOUBLE_EQ(m.y, 164);
  EXPECT_EQ(m.riddenSlot, 10);
}

TEST_F(TerrainTest, HeadHitsTheUndersideOfABlock) {
  AddSolidBlock(10, 200, 200, 16, 16, 16);
  // Rising from 250 to 236 puts the head at 212, inside the block, so the body is set to the
  // underside 216 plus up 24, y 240, with result -1.
  const SolidMove m = MoveAgainstBlocks(200, 236, 200, 250, true, -1);
  EXPECT_EQ(m.result, -1);
  EXPECT_DOUBLE_EQ(m.y, 240);
  EXPECT_EQ(m.riddenSlot, -1);
}

TEST_F(TerrainTest, BlocksPushBodiesOutOfTheirSides) {
  struct Case {
    const char* name;
    double blockVX, blockLastSeenX;
    double x, prevX;
    double wantX;
    int16_t wantWallSide;
  };
  // The left face at 184 minus half-width 4 stops a body at 180, the right face gives 220. A block
  // that moved 3 toward the body pushes it a further 3 (177 or 223). A body that did not move and
  // is just inside is pushed out with wallSide 0.
  const Case cases[] = {
      {"walking into the left face", 0, 200, 184, 176, 180, -1},
      {"walking into the right face", 0, 200, 216, 224, 220, 1},
      {"a block moving left shoves the body on", -3, 203, 184, 176, 177, -1},
      {"a block moving right shoves the body on", 3, 197, 216, 224, 223, 1},
      {"inside near the left face", 0, 200, 183, 183, 180, 0},
      {"inside near the right face", 0, 200, 217, 217, 220, 0},
      // Standing exactly on a face and walking away is not a contact that
      // holds the body: it leaves at its own speed.
      {"walking away from the left face", 0, 200, 177, 180, 177, 0},
      {"walking away from the right face", 0, 200, 223, 220, 223, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& block = AddSolidBlock(10, 200, 200, 16, 16, 16);
    block.vx = c.blockVX;
    block.lastSeenX = c.blockLastSeenX;
    // y 200 is the block's centre height, so only a side contact is possible.
    const SolidMove m = MoveAgainstBlocks(c.x, 200, c.prevX, 200, false, -1);
    EXPECT_EQ(m.result, 0);
    EXPECT_DOUBLE_EQ(m.x, c.wantX);
    EXPECT_EQ(m.wallSide, c.wantWallSide);
    EXPECT_FALSE(m.squeezed);
  }
}

TEST_F(TerrainTest, SideContactIsIgnoredWhileJumpingOffARiddenBlock) {
  AddSolidBlock(10, 200, 200, 16, 16, 16);
  // Airborne, and with a ridden slot (11) other than -1 passed in, the body keeps x 184 inside the
  // left face, no wall side is set, and the slot is cleared.
  const SolidMove m = MoveAgainstBlocks(184, 200, 176, 200, true, 11);
  EXPECT_DOUBLE_EQ(m.x, 184);
  EXPECT_EQ(m.wallSide, 0);
  EXPECT_EQ(m.riddenSlot, -1);
}

TEST_F(TerrainTest, TwoBlocksPushingFromBothSidesSqueezeTheBody) {
  // The left block's right face moved from 116 to 126, and the right block's left face is at 132:
  // a gap of 6 for a body 8 wide at x 128, so it is pushed from both sides.
  Enemy& left = AddSolidBlock(10, 110, 200, 16, 16, 16);
  left.lastSeenX = 100;
  left.vx = 10;
  AddSolidBlock(11, 148, 200, 16, 16, 16);
  const SolidMove m = MoveAgainstBlocks(128, 200, 125, 200, false, -1);
  EXPECT_TRUE(m.squeezed);
  EXPECT_EQ(m.wallSide, -1);

  // The padded point test calls the same squeeze a crush.
  double x = 128, y = 200;
  int16_t side = -7;
  EXPECT_EQ(TestAnySolidEnemyPadded(x, y, 125, 200, 4, 16, 24, side), kHitCrushed);
}

TEST_F(TerrainTest, ABodyDeepInsideABlockIsSqueezedOnlyAfterTheFirstFrames) {
  AddSolidBlock(10, 200, 200, 16, 16, 16);
  // Deep overlap is not counted as a squeeze while FrameCounter is 2, and is from 3 on.
  FrameCounter = 2;
  EXPECT_FALSE(MoveAgainstBlocks(200, 200, 200, 200, false, -1).squeezed);
  FrameCounter = 3;
  EXPECT_TRUE(MoveAgainstBlocks(200, 200, 200, 200, false, -1).squeezed);
}

TEST_F(TerrainTest, BlocksThatDoNotCountAreIgnored) {
  struct Case {
    const char* name;
    std::function<void(Enemy&)> spoil;
  };
  // Each spoiler alone makes the block invisible to all three tests: another solid kind, a
  // destroyed state or a zero half-width.
  const Case cases[] = {
      {"not a solid block", [](Enemy& e) { e.solidKind = kSolidKindCrushable; }},
      {"not active", [](Enemy& e) { e.state = ENEMY_DESTROYED; }},
      {"no width", [](Enemy& e) { e.boxHalfWidth = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.spoil(AddSolidBlock(10, 200, 200, 16, 16, 16));
    // The same falling body that lands at 168 on a valid block keeps y 172 here, with result 0.
    const SolidMove m = MoveAgainstBlocks(200, 172, 200, 160, true, -1);
    EXPECT_EQ(m.result, 0);
    EXPECT_DOUBLE_EQ(m.y, 172);
    double x = 200, y = 200;
    EXPECT_EQ(TestAnySolidEnemy(200, 200, 200, 150), kHitNothing);
    int16_t side;
    EXPECT_EQ(TestAnySolidEnemyPadded(x, y, 200, 150, 4, 16, 24, side), kHitNothing);
  }
  // A list entry naming no slot, or a slot outside the pool, is skipped.
  SetUp();
  // A list entry of 600 is past the pool and -1 names no slot; both must be skipped rather than
  // read.
  SolidEnemyList[0] = 600;
  SolidEnemyList[1] = -1;
  SolidEnemyCount = 2;
  EXPECT_EQ(TestAnySolidEnemy(200, 200, 200, 150), kHitNothing);
}

TEST_F(TerrainTest, SolidEnemyPointTest) {
  // TestSolidEnemyBox tests one point against list entry 0. Side is 1 for the left face, 2 right,
  // 3 top and 4 bottom; the returned code is kHitSide, kHitStuck, 0 for a top contact or -1 for
  // nothing. Without padding the point is not moved; with padding it is set on the padded face.
  struct Case {
    const char* name;
    double x, y, prevX, prevY;
    int16_t padX, padUp, padDown;
    int16_t wantCode, wantSide;
    double wantX, wantY, wantPushVX, wantPushVY;
  };
  // Block at (200, 200), 32 x 32, moving with vx 2, vy -1 from (198, 201).
  const Case cases[] = {
      {"passing beside", 180, 200, 170, 200, 0, 0, 0, -1, 0, 180, 200, 0, 0},
      {"stuck inside", 200, 200, 199, 199, 0, 0, 0, kHitStuck, 0, 200, 200, 0, 0},
      {"from the left, unpadded", 190, 200, 176, 200, 0, 0, 0, kHitSide, 1, 190, 200, 0, 0},
      {"from above, unpadded", 200, 190, 200, 180, 0, 0, 0, 0, 3, 200, 190, 0, -1},
      {"from the right, padded", 219, 200, 230, 200, 4, 0, 0, kHitSide, 2, 220, 200, 2, 0},
      {"from above, padded", 200, 186, 200, 170, 4, 8, 0, 0, 3, 200, 176, 0, -1},
      {"diagonal, nearer the top", 186, 185, 170, 170, 4, 0, 0, 0, 3, 186, 184, 0, -1},
      {"diagonal, nearer the side", 182, 198, 170, 170, 4, 0, 0, kHitSide, 1, 180, 198, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& block = AddSolidBlock(10, 200, 200, 16, 16, 16);
    block.lastSeenX = 198;
    block.lastSeenY = 201;
    block.vx = 2;
    block.vy = -1;
    // -9 and -7 starting values show that pushes and side are written on every case, including
    // misses.
    double x = c.x, y = c.y, pushVX = -9, pushVY = -9;
    int16_t side = -7;
    EXPECT_EQ(TestSolidEnemyBox(0, x, y, c.prevX, c.prevY, c.padX, c.padUp, c.padDown, side,
                                pushVX, pushVY),
              c.wantCode);
    EXPECT_EQ(side, c.wantSide);
    EXPECT_DOUBLE_EQ(x, c.wantX);
    EXPECT_DOUBLE_EQ(y, c.wantY);
    EXPECT_DOUBLE_EQ(pushVX, c.wantPushVX);
    EXPECT_DOUBLE_EQ(pushVY, c.wantPushVY);
  }
  // Entries outside the list or free.
  double x = 200, y = 200, pushVX, pushVY;
  int16_t side;
  // Index -1, index 64 and the unused entry 5 all return kHitNothing without touching the outputs
  // they would set.
  EXPECT_EQ(TestSolidEnemyBox(-1, x, y, 0, 0, 0, 0, 0, side, pushVX, pushVY), kHitNothing);
  EXPECT_EQ(TestSolidEnemyBox(64, x, y, 0, 0, 0, 0, 0, side, pushVX, pushVY), kHitNothing);
  EXPECT_EQ(TestSolidEnemyBox(5, x, y, 0, 0, 0, 0, 0, side, pushVX, pushVY), kHitNothing);
}

TEST_F(TerrainTest, PaddedTestPushesThroughEveryBlockAndReportsCrushes) {
  AddSolidBlock(10, 200, 200, 16, 16, 16);
  double x = 200, y = 186;
  int16_t side = -7;
  // Same top contact as the single-block test: y set to 184 - 8 = 176, side 3, code 0.
  EXPECT_EQ(TestAnySolidEnemyPadded(x, y, 200, 170, 4, 8, 0, side), 0);
  EXPECT_EQ(side, 3);
  EXPECT_DOUBLE_EQ(y, 176);

  // Stuck inside: crushed at once.
  x = 200, y = 200;
  // A point whose previous position was also inside a block is reported as crushed at once, not
  // stuck.
  EXPECT_EQ(TestAnySolidEnemyPadded(x, y, 200, 199, 4, 8, 0, side), kHitCrushed);

  // Pushed down by a block coming down and up by one coming up.
  SetUp();
  Enemy& upper = AddSolidBlock(10, 200, 160, 16, 16, 16);
  upper.lastSeenY = 150;
  upper.vy = 10;
  Enemy& lower = AddSolidBlock(11, 200, 216, 16, 16, 16);
  lower.lastSeenY = 230;
  lower.vy = -14;
  x = 200, y = 180;
  // The upper block moves down by 10 while the lower moves up by 14, so the point is pushed down
  // by one block and up by the other in the same call, which is reported as kHitCrushed.
  EXPECT_EQ(TestAnySolidEnemyPadded(x, y, 200, 180, 4, 8, 8, side), kHitCrushed);
}

// ---- point and box tests -----------------------------------------------------------

TEST_F(TerrainTest, TerrainPointTest) {
  // TestTerrainPoint returns kHitSide for a side face, kHitStuck when the previous point was
  // already inside, -1 for nothing, and for a landing from above or below the surface angle (0
  // flat, 896 on shape 2, 128 under ceiling 18). The point is set on the face it crossed.
  struct Case {
    const char* name;
    int16_t cell;  // placed at (3, 3): x 96..128, y 96..128
    double x, y, prevX, prevY;
    bool ignorePlaced;
    int16_t wantCode, wantSide;
    double wantX, wantY;
  };
  // Slope example: shape 2 at x 112 is 16 into the cell, so its depth is 32 - 16 = 16 and the
  // point lands at 96 + 16 = 112. Slopes have no side face, and one-way floors and unused shapes
  // are never point obstacles.
  const Case cases[] = {
      {"full block from the left", 1, 100, 100, 90, 100, false, kHitSide, 1, 96, 100},
      {"full block from the right", 1, 120, 100, 135, 100, false, kHitSide, 2, 128, 100},
      {"full block from above", 1, 100, 100, 100, 90, false, 0, 3, 100, 96},
      {"full block from below", 1, 100, 120, 100, 135, false, 0, 4, 100, 128},
      {"stuck in a full block", 1, 110, 110, 100, 100, false, kHitStuck, 0, 110, 110},
      {"placed block ignored", 1001, 100, 100, 90, 100, true, -1, 0, 100, 100},
      {"placed block not ignored", 1001, 100, 100, 90, 100, false, kHitSide, 1, 96, 100},
      {"onto a slope from above", 2, 112, 118, 112, 100, false, 896, 3, 112, 112},
      {"a slope has no side face", 3, 100, 126, 90, 126, false, -1, 0, 100, 126},
      {"under a ceiling slope", 18, 112, 108, 112, 120, false, 128, 4, 112, 112},
      {"a one-way floor is not a point obstacle", 33, 100, 100, 100, 90, false, -1, 0, 100, 100},
      {"an unused shape", 17, 100, 100, 100, 90, false, -1, 0, 100, 100},
      {"empty", 0, 100, 100, 100, 90, false, -1, 0, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileMap[3][3] = c.cell;
    double x = c.x, y = c.y;
    int16_t side = -7;
    int32_t cell = -7;
    EXPECT_EQ(TestTerrainPoint(x, y, c.prevX, c.prevY, c.ignorePlaced, side, cell), c.wantCode);
    EXPECT_EQ(side, c.wantSide);
    // The raw cell value, placed offset included, is written on every case, hits and misses alike.
    EXPECT_EQ(cell, c.cell);
    EXPECT_DOUBLE_EQ(x, c.wantX);
    EXPECT_DOUBLE_EQ(y, c.wantY);
    // The simple and extended forms must agree with the full form on the code; the extended one
    // also reports the cell.
    EXPECT_EQ(TestTerrainPointSimple(c.x, c.y, c.prevX, c.prevY, c.ignorePlaced), c.wantCode);
    int32_t exCell = -7;
    EXPECT_EQ(TestTerrainPointEx(c.x, c.y, c.prevX, c.prevY, c.ignorePlaced, exCell), c.wantCode);
    EXPECT_EQ(exCell, c.cell);
  }
}

// With half-sizes of 8, the box at (160, 160) has its left-bottom corner (152, 168) in cell (4, 5)
// and its right-top corner (168, 152) in cell (5, 4). That second corner was inside its cell at
// the previous position too (y 142).
TEST_F(TerrainTest, BoxTestReportsTheFirstCornerAndStepsBack) {
  SetTile(4, 5, 1);  // under the left-bottom corner
  SetTile(5, 4, 1);  // around the right-top corner, already inside it
  double x = 160, y = 160;
  int16_t side = -7;
  // The left-bottom landing is reported even though the right-top corner is stuck, and the box is
  // returned to the previous y 150 rather than set on the surface.
  EXPECT_EQ(TestTerrainBox(x, y, 160, 150, false, 8, 8, 8, side), 0);
  EXPECT_EQ(side, 3);
  EXPECT_DOUBLE_EQ(x, 160);
  EXPECT_DOUBLE_EQ(y, 150);

  // The right-top corner alone, stuck.
  SetTile(4, 5, 0);
  x = 160, y = 160;
  EXPECT_EQ(TestTerrainBox(x, y, 160, 150, false, 8, 8, 8, side), kHitStuck);

  // Placed cells may be ignored; then nothing moves.
  SetTile(5, 4, 1001);
  x = 160, y = 160;
  EXPECT_EQ(TestTerrainBox(x, y, 160, 150, true, 8, 8, 8, side), kHitNothing);
  EXPECT_EQ(side, 0);
  EXPECT_DOUBLE_EQ(y, 160);
}

// ---- ground search ----------------------------------------------------------------

TEST_F(TerrainTest, FindGroundYUnderBothEdges) {
  // FindGroundY returns the body's y when standing on the highest ground under its two edges, x
  // minus and x plus half-width, and writes the hint stored for that ground cell. MapHintGrid is
  // indexed by row then column.
  FillTileRow(8, 0, 11);  // columns 12-19 have no floor
  SetTile(6, 7, 2);
  SetTile(8, 5, 33);
  MapHintGrid[8][3] = 40;
  MapHintGrid[7][6] = 33;
  struct Case {
    const char* name;
    double x, y, halfWidth, down;
    bool skipOneWay;
    double want;
    int16_t wantHint;
  };
  // Flat floor at 256 minus down 16 gives 240. At x 192 the edges are 188 (floor, 256) and 196
  // (shape 2, depth 28, so 252), so 236. With no ground the result is the map's bottom, 320, minus
  // nothing. A probe below the map, or with both edges left of it, returns its own y. With
  // half-width 16 at x -20 the right edge -4 truncates to column 0 and finds the floor.
  const Case cases[] = {
      {"flat floor", 100, 200, 4, 16, false, 240, 40},
      {"the higher of a floor and a slope", 192, 200, 4, 16, false, 236, 33},
      {"a one-way floor counts", 272, 100, 4, 16, false, 144, 0},
      {"a one-way floor skipped", 272, 100, 4, 16, true, 240, 0},
      {"no ground below", 420, 100, 4, 16, false, 320, 0},
      {"the probe below the map", 100, 400, 4, 16, false, 400, 0},
      {"both edges left of the map", -40, 100, 4, 16, false, 100, 0},
      {"only the right edge in the map", -20, 100, 16, 16, false, 240, 0},
      {"a body without width", 196, 200, 0, 16, false, 236, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t hint = -7;
    EXPECT_DOUBLE_EQ(FindGroundY(c.x, c.y, c.halfWidth, c.down, hint, c.skipOneWay), c.want);
    EXPECT_EQ(hint, c.wantHint);
  }
}

// FindGroundYFromTop finds the lowest ceiling bottom over the two edges and returns it plus up.
// The full block's bottom at 96 plus 24 gives 120. At x 196 the slope gives 128 at edge 192 and
// 120 at edge 200; the lower, 128, gives 152.
TEST_F(TerrainTest, FindGroundYFromTopFindsTheCeiling) {
  SetTile(3, 2, 1);
  SetTile(6, 3, 19);  // ceiling slope, bottom line 32 -> 0
  SetTile(11, 0, 1);  // row 0 is never examined
  struct Case {
    const char* name;
    double x, y, halfWidth, up;
    double want;
  };
  // With nothing above, or only a cell in row 0, the result is 0; a probe already above the map
  // returns its own y.
  const Case cases[] = {
      {"under a full block", 100, 200, 4, 24, 120},
      {"under a ceiling slope: the lower edge", 196, 200, 4, 24, 152},
      {"nothing above", 320, 200, 4, 24, 0},
      {"row 0 is not searched", 356, 200, 4, 24, 0},
      {"probe above the map", 100, -40, 4, 24, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t hint = -7;
    EXPECT_DOUBLE_EQ(FindGroundYFromTop(c.x, c.y, c.halfWidth, c.up, hint, false), c.want);
  }
}

// Placed cell 1001 at (3, 8) is skipped, so x 100 finds no ground and returns the map bottom 320
// with angle 0; x 196 with no width finds the slope at 252, giving 236 and its angle 896.
TEST_F(TerrainTest, FindGroundYWithSlopeAngleIgnoresPlacedCells) {
  FillTileRow(8, 0, 19);
  SetTile(6, 7, 2);
  SetTile(3, 8, 1001);
  int16_t angle = -7;
  EXPECT_DOUBLE_EQ(FindGroundYWithSlopeAngle(196, 200, 0, 16, angle, false), 236);
  EXPECT_EQ(angle, 896);
  EXPECT_DOUBLE_EQ(FindGroundYWithSlopeAngle(100, 200, 0, 16, angle, false), 320);
  EXPECT_EQ(angle, 0);
  EXPECT_DOUBLE_EQ(FindGroundYWithSlopeAngle(140, 200, 4, 16, angle, false), 240);
  EXPECT_EQ(angle, 0);
}

// ---- rays --------------------------------------------------------------------------

TEST_F(TerrainTest, RaysAreBlockedByTerrainAndBlocksBetweenTheEnds) {
  // IsLineBlocked checks only between the two ends: the wall at column 8 (x 256..288) blocks a
  // line to 500 but a wall at column 15 (x 480) does not block a line ending at 300. Placed walls
  // and solid blocks block sight. A zero-length ray starting inside a wall is not blocked.
  struct Case {
    const char* name;
    std::function<void()> build;
    double x1, y1, x2, y2;
    bool want;
  };
  const Case cases[] = {
      {"open line", [] {}, 50, 48, 500, 48, false},
      {"a wall between", [] { SetTile(8, 1, 1); }, 50, 48, 500, 48, true},
      {"a wall beyond the target", [] { SetTile(15, 1, 1); }, 50, 48, 300, 48, false},
      {"a placed wall blocks sight", [] { SetTile(8, 1, 1008 - 7); }, 50, 48, 500, 48, true},
      {"a solid block between", BlockInRowOne, 50, 48, 500, 48, true},
      {"a ray of length 0", [] { SetTile(1, 1, 1); }, 50, 48, 50, 48, false},
      {"down onto a floor", FlatFloor, 100, 100, 100, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.build();
    EXPECT_EQ(IsLineBlocked(c.x1, c.y1, c.x2, c.y2), c.want);
  }
  // Damaged positions still end the march.
  EXPECT_FALSE(IsRayBlocked(0, kNaN, 48, 500, 48));
  EXPECT_FALSE(IsRayBlocked(0, 0, 0, 1e300, 0));
}

TEST_F(TerrainTest, LineOfSightToThePlayer) {
  // Angles run 1024 to a full turn, so bodyAngle 0 looks right toward the player at x 500 and 512
  // looks left into this wall at x 0..32. Which one is blocked shows that the ray follows the
  // facing, not the line to the player.
  SetTile(0, 1, 1);  // a wall behind the enemy
  PlayerX = 500;
  PlayerY = 48;
  Enemy enemy{};
  enemy.x = 50;
  enemy.y = 48;
  enemy.awareness = kAwarenessAlerted;
  enemy.awareFrames = 50;
  enemy.bodyAngle = 0;
  // A clear view keeps awareFrames; a blocked one clears it to 0.
  EXPECT_FALSE(IsEnemyLineOfSightBlocked(enemy, -1));
  EXPECT_EQ(enemy.awareFrames, 50);
  enemy.bodyAngle = 512;  // looking the other way, into the wall
  EXPECT_TRUE(IsEnemyLineOfSightBlocked(enemy, -1));
  EXPECT_EQ(enemy.awareFrames, 0);
  enemy.awareFrames = 50;
  // An angle of 0 passed in place of -1 is cast instead of the facing 512, so the alerted enemy is
  // not blocked; once only noticed, it is blocked and awareFrames cleared.
  EXPECT_FALSE(IsEnemyLineOfSightBlocked(enemy, 0));
  enemy.awareness = kAwarenessNoticed;
  EXPECT_TRUE(IsEnemyLineOfSightBlocked(enemy, 0));
  EXPECT_EQ(enemy.awareFrames, 0);

  EnemyPart part{};
  part.owner = &enemy;
  part.x = 50;
  part.y = 48;
  part.drawAngle = 0;
  part.fireTimer = 30;
  // A part's sight is blocked while its owner is not alerted, and the blocked check clears a
  // positive fireTimer.
  EXPECT_TRUE(IsPartLineOfSightBlocked(part, -1));  // owner not alerted
  EXPECT_EQ(part.fireTimer, 0);
  enemy.awareness = kAwarenessAlerted;
  part.fireTimer = 30;
  EXPECT_FALSE(IsPartLineOfSightBlocked(part, -1));
  EXPECT_EQ(part.fireTimer, 30);
  part.fireTimer = -5;  // a waiting part keeps counting up
  // A negative fireTimer is kept even though the passed angle 512 blocks the view.
  EXPECT_TRUE(IsPartLineOfSightBlocked(part, 512));
  EXPECT_EQ(part.fireTimer, -5);
}

TEST_F(TerrainTest, CastRayToObstacleStopsAtWallsFloorsAndEdges) {
  struct Case {
    const char* name;
    std::function<void()> build;
    double angle, x, y;
    bool stopOffScreen, reportCell;
    int32_t want;
    double wantX, wantY;
  };
  // Angle 0 marches right, 256 down and 768 up. A wall face at 256 stops the march at 258 and
  // returns the cell value (1 or 1001), or 0 when no cell is asked for. The map's right edge stops
  // it at 648 and returns 0, and the top edge at -12.
  const Case cases[] = {
      {"into a wall", [] { SetTile(8, 1, 1); }, 0, 50, 48, false, true, 1, 258, 48},
      {"into a placed wall", [] { SetTile(8, 1, 1001); }, 0, 50, 48, false, true, 1001, 258, 48},
      {"into a wall, no cell asked", [] { SetTile(8, 1, 1); }, 0, 50, 48, false, false, 0, 258, 48},
      {"onto a flat floor", FlatFloor, 256, 100, 200, false, true, 9999, 100, 264},
      {"into a solid block", BlockInRowOne, 0, 50, 48, false, true, 0, 290, 48},
      {"off the screen", [] {}, 0, 600, 48, true, true, 9999, 648, 48},
      {"out of the map", [] {}, 0, 600, 48, false, true, 0, 648, 48},
      {"out of the map at the top", [] {}, 768, 100, 20, false, true, 0, 100, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.build();
    double x = c.x, y = c.y;
    EXPECT_EQ(CastRayToObstacle(c.angle, x, y, c.stopOffScreen, c.reportCell), c.want);
    EXPECT_NEAR(x, c.wantX, 1e-9);
    EXPECT_NEAR(y, c.wantY, 1e-9);
  }
  // Only termination is checked: a NaN start must not march forever.
  double x = kNaN, y = 0;
  CastRayToObstacle(0, x, y, false, true);  // ends
}

// Worked length: the wall stops the beam at 258, so its length becomes 258 - 50 = 208; the solid
// block stops it at 290, giving 240. Placed walls do not stop this beam, and the length stays at
// 1000.
TEST_F(TerrainTest, CastRayMaxLengthShortensOnAHit) {
  struct Case {
    const char* name;
    std::function<void()> build;
    double length;
    double wantLength, wantX;
  };
  const Case cases[] = {
      {"a wall within reach", [] { SetTile(8, 1, 1); }, 1000, 208, 258},
      {"placed walls are ignored", [] { SetTile(8, 1, 1001); }, 1000, 1000, 642},
      {"a short beam stops at its length", [] { SetTile(8, 1, 1); }, 40, 40, 98},
      {"a solid block within reach", BlockInRowOne, 1000, 240, 290},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.build();
    double x = 50, y = 48, length = c.length;
    CastRayMaxLength(0, x, y, length);
    EXPECT_DOUBLE_EQ(length, c.wantLength);
    EXPECT_NEAR(x, c.wantX, 1e-9);
    EXPECT_NEAR(y, 48, 1e-9);
  }
}

// ---- segments ----------------------------------------------------------------------

TEST_F(TerrainTest, SegmentAgainstCircle) {
  // Both forms find the point of the segment nearest the centre, clamped to the ends, and hit when
  // its distance is at most r: radius 3 at (5, 3) touches exactly, 3.001 misses. Past the far end
  // the nearest point is (10, 0), and distance 5 equals r.
  struct Case {
    const char* name;
    double x1, y1, x2, y2, cx, cy, r;
    bool want;
    double wantX, wantY;  // the nearest point written on a hit
  };
  const Case cases[] = {
      {"foot of the perpendicular", 0, 0, 10, 0, 5, 3, 3, true, 5, 0},
      {"just out of reach", 0, 0, 10, 0, 5, 3.001, 3, false, 0, 0},
      {"past the far end", 0, 0, 10, 0, 15, 0, 5, true, 10, 0},
      {"before the near end", 0, 0, 10, 0, -4, 0, 5, true, 0, 0},
      {"far away", 0, 0, 10, 0, 50, 50, 5, false, 0, 0},
      {"a zero-length segment on the centre", 5, 5, 5, 5, 5, 5, 100, false, 5, 5},
      {"a negative radius", 0, 0, 10, 0, 5, 0, -1, false, 0, 0},
      {"a damaged segment", kNaN, 0, 10, 0, 5, 0, 100, false, kNaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSegmentTouchingCircle(c.x1, c.y1, c.x2, c.y2, c.cx, c.cy, c.r), c.want);
    double x = c.x1, y = c.y1;
    // The hit form writes the nearest point into x and y only on a hit; on a miss they keep the
    // start values.
    EXPECT_EQ(HitTestSegmentCircle(x, y, c.x2, c.y2, c.cx, c.cy, c.r), c.want);
    if (c.want) {
      EXPECT_DOUBLE_EQ(x, c.wantX);
      EXPECT_DOUBLE_EQ(y, c.wantY);
    } else {
      // Nothing written on a miss (NaN stays NaN, not a new NaN elsewhere).
      EXPECT_TRUE((std::isnan(c.x1) && std::isnan(x)) || x == c.x1);
      EXPECT_EQ(y, c.y1);
    }
  }
}

}  // namespace
