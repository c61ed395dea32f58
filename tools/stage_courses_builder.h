// Declarations shared by the course files only (the data generator and the
// tests use tools/stage_courses.h): the band codes, tile shapes, chips and
// markers the courses are written with, the steps every course builder
// shares, and the stages furnished or built their own way, AREA by AREA.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fmf_writer.h"
#include "tools/stage_courses.h"

namespace tools {

constexpr int16_t Band(int band, int type) { return static_cast<int16_t>(band * 64 + type); }

// Tile shapes (the marker layer) used by the terrain letters: besides the
// empty cell and the full block, a one-way floor.
inline constexpr int kOneWay = 33;

// Terrain chips (layer 1): the chip of a shape is the shape's number, so
// the chip sheet shows the collision shapes; deep ground has its own chip.
inline constexpr int kDeepGroundChip = 48;
inline constexpr int kCeilingChip = 49;  // a full block lit from below
// Back-tile chips (layer 0): the frame behind a one-way platform.
inline constexpr int kBackFrameChip = 1;
inline constexpr int kBackPillarChip = 2;

// Markers (layer 3).
inline constexpr int kMarkStart = 128;
inline constexpr int kMarkMustKill = 129;
inline constexpr int kMarkBoundsTopLeft = 130;
inline constexpr int kMarkBoundsBottomRight = 131;
inline constexpr int kMarkSceneTrigger = 132;  // + 2 x rectangle, + 1 for the bottom-right corner
inline constexpr int kMarkGoalTopLeft = 144;   // + exit direction / 256
inline constexpr int kMarkCheckpoint = 148;    // + checkpoint - 1
inline constexpr int kMarkGoalBottomRight = 159;
inline constexpr int kMarkParam = 160;           // + parameter 0-15
inline constexpr int kMarkParamUpper = 192;      // + parameter 0-3 in the upper sub-range
inline constexpr int kMarkWakeTrigger = 196;     // + 2 x rectangle, + 1 for the bottom-right corner

// Layer-4 codes.
inline constexpr int kHintVerticalScene = 8;  // scene + 8: the enemy spawns in its vertical variant
inline constexpr int kHintAimRight = 17;
inline constexpr int kHintAimLeft = 18;

// ---- the shared builder steps (stage_courses_builder.cpp) ----------------------

// A course of its own shape, `cols` wide (and the run-out beyond them) and
// `rows` tall, left toward the right.
StageCourse OpenCourse(int stage, bool easy, int cols, int rows);

// A course in the making: its map's layers cell by cell, and the steps
// that write them.
struct Builder {
  StageCourse& course;
  std::vector<int> shape;    // layer 3 tile shapes, row-major
  std::vector<int> marker;   // layer 3 markers, -1 none
  std::vector<int> terrain;  // layer 1 chips, -1 none
  std::vector<int> back;     // layer 0 chips, -1 none
  std::vector<int> enemy;    // layer 2: spawn code, -1 none
  std::vector<int> hint;     // layer 4 codes, -1 none
  std::vector<int> ceilingRow;  // per column: row of the overhang's lowest cell, -1 none
  // Per column of a lift shaft: the floor row of its lower landing, -1 none.
  std::vector<int> shaftLanding = {};

  // Empty layers for the course's width and height.
  void Allocate();

  int W() const { return course.width; }
  int H() const { return course.height; }
  size_t At(int col, int row) const { return static_cast<size_t>(row) * W() + col; }
  bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < W() && row < H(); }

  void Fail(const std::string& why);

  void SetShape(int col, int row, int s);

  // A column whose floor's top row is `top` (solid from there down).
  void FloorColumn(int col, int top);

  // A column with a slope cell of `s` in row `row` and solid ground below.
  void SlopeColumn(int col, int row, int s);

  void GapColumn(int col) { course.floorRow[static_cast<size_t>(col)] = -1; }

  // A column of a deep shaft: open down to a floor in the map's last row
  // (a marker there is never solid); set pieces in it count their height
  // from the level above, as in a lift shaft.
  void DeepShaftColumn(int col, int level);

  // Markers share layer 3 with the tile shapes: a marker cell is never solid
  // (its terrain chip still draws, so a marker buried in the ground shows
  // as ground). Two markers never share a cell.
  void Mark(int col, int row, int code);

  // The camera's bounds: from the map's top-left cell to the cell
  // (rightCol, bottomRow), both holding their markers.
  void MarkBounds(int rightCol, int bottomRow);

  // Scene `i`'s trigger: the cells from (c1, r1) to (c2, r2), both included.
  void MarkSceneTrigger(int i, int c1, int r1, int c2, int r2);

  // Six scenes side by side over the whole height, scene i from column
  // edges[i] up to the column before edges[i + 1].
  void MarkScenesSideBySide(const int (&edges)[7]);

  // The start: standing in column `col` on the floor whose top is row
  // `floorRow`, aiming right (0) or left (512).
  void MarkStart(int col, int floorRow, int16_t aim = 0);

  // Lays the terrain letters (see stage_courses.h) from the start floor,
  // the floor kept within the rows the stage allows; false when it fails.
  bool BuildTerrain(const char* letters, int startFloor = kCourseStartFloor,
                    int lowestFloor = kCourseLowestFloor);

  // The scene whose trigger covers column `col`.
  int SceneOfColumn(int col) const;

  // A cell inside the map with no shape, marker, enemy or hint in it.
  bool CellFree(int col, int row) const;

  // The nearest column at or left of `col` (then right of it) with a flat
  // floor and a free cell `height` rows above it, within [lo, hi).
  int FindFooting(int col, int height, int lo, int hi) const;

  // A set piece at its column when the floor there is flat, else at the
  // nearest flat footing between the start and the goal.
  void PlaceSetPiece(const SetPiece& piece);

  // An enemy in cell (col, row) entering with `scene`, with its markers
  // (must-kill or its parameter) and its hint.
  void PlaceEnemy(int col, int row, int16_t code, int scene, int param, bool mustKill,
                  bool verticalVariant = false);
};

// The map's layers from the builder's.
void WriteCourseLayers(Builder& b);

// The scenery (mapbg.fmf) of a stage.
FmfImage BuildScenery(int stage);

// ---- AREA 2 (stage_courses_area2.cpp) -------------------------------------------

// Stage 19's train of cars and its giant wheel.
std::vector<SetPiece> Stage19Train();
// Stage 19's tall cars keep standard enemies and items off the floor
// where they stand.
void Stage19TallCars(Builder& b);
// Stage 22's arena: the blocks over the holes, the tentacles, the boss and
// the gate.
std::vector<SetPiece> Stage22Arena();
// Stage 22's blocks drawn by the terrain, once they stand.
void Stage22BlockPictures(Builder& b);
// Stage 23's climb.
StageCourse BuildFireClimb(const StageLayout& line, bool easy);

// ---- AREA 3 (stage_courses_area3.cpp) -------------------------------------------

// Stage 26's factory: the arm, the floor hatches, the shutters, the wall
// hatches and the end wall.
std::vector<SetPiece> Stage26Factory();
void Stage26Terrain(Builder& b);
// Stage 27: scene 2 begins where the explosion wall waits; the gate stands
// two columns before scene 3.
inline constexpr int kStage27WallCol = 48;
inline constexpr int kStage27GateCol = 86;
std::vector<SetPiece> Stage27Escape();
// Stage 29's jet platforms.
std::vector<SetPiece> Stage29Sky();
// Stage 30's map: 26 rows tall, its floor in row 23 (its top at y 736).
inline constexpr int kStage30Rows = 26;
inline constexpr int kStage30Floor = 23;
std::vector<SetPiece> Stage30Landing();
// Stage 35's map: 32 rows tall, the arena's ground's top in row 18; the
// view keeps the ground's top two rows; the gate holds the way on.
inline constexpr int kStage35Rows = 32;
inline constexpr int kStage35Floor = 18;
inline constexpr int kStage35ViewRows = 20;
inline constexpr int kStage35GateCol = 44;
std::vector<SetPiece> Stage35Arena();
void Stage35Terrain(Builder& b);

// ---- AREA 4 (stage_courses_area4.cpp) -------------------------------------------

// Stage 37's ride on the carrier.
StageCourse BuildCarrierBattle(const StageLayout& line, bool easy);
// Stage 38's map: 24 rows tall, the arena's floor in row 20, its scene
// beginning at column 134.
inline constexpr int kStage38Rows = 24;
inline constexpr int kStage38ArenaFloor = 20;
inline constexpr int kStage38ArenaSceneCol = 134;
std::vector<SetPiece> Stage38Fortress();
void Stage38Terrain(Builder& b);
// Stage 39's arena floor (its top in row 18) and the gate that holds the
// way on.
inline constexpr int kStage39Floor = 18;
inline constexpr int kStage39GateCol = 20;
std::vector<SetPiece> Stage39Arena();
void Stage39Terrain(Builder& b);
// Stage 40's ride down the diagonal shaft.
StageCourse BuildStaircaseDescent(const StageLayout& line, bool easy);
// Stage 42's arena.
StageCourse BuildFinalBossArena(const StageLayout& line, bool easy);

}  // namespace tools
