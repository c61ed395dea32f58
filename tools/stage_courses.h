// The placeholder stage courses: each of the 43 stages is a short playable
// course built from one line of a table (a terrain string, the exit
// direction and the stage's set pieces), written by the data generator as
// map.fmf (and map_e.fmf for the stages that have an easier variant) with a
// mapbg.fmf of scenery. The tests build the same courses to know where the
// start, bounds, triggers, goal and enemies were put.
//
// Terrain strings: one letter per segment of 4 columns, left to right.
//   _  flat floor
//   ' ' a gap of 2 columns in the middle of the segment
//   G  a wide gap of 3 columns (the segment's first column is floor)
//   b  a gap of 2 columns bridged by a one-way floor
//   /  gentle rise of one row over 4 columns (floor slopes 8, 9, 10, 11)
//   A  rise of one row over 2 columns (4, 5), then flat
//   ^  steep rise of two rows (slope 2 twice), then flat
//   \  gentle descent of one row over 4 columns (12, 13, 14, 15)
//   V  descent of one row over 2 columns (6, 7), then flat
//   v  steep descent of two rows (slope 3 twice), then flat
//   =  flat floor with a one-way platform 3 rows above it
//   p  flat floor with a rising one-way platform (one-way slopes 40-43)
//   #  a block two rows high in the middle of the segment
//   c  a ceiling overhang 5 rows above the floor, sloped at both ends
//      (ceiling slopes 18 and 19); ceiling walkers hang from it
//   R  a roof 9 rows above the floor (its lowest row kCourseCrusherRoofRows
//      up): a ceiling crusher put in the segment's second column hangs just
//      under it, 224 px above the row it lands in
//   E  an elevator shaft: three columns of floor where a lift rests, then a
//      wall kCourseElevatorRise rows high; the course goes on on top of it,
//      where the lift stops (a lift put in the segment's second column at
//      height kCourseElevatorRise - 1 has its top stop level with that floor)
//   L  a lift shaft: 4 columns open down to a floor in the map's last two
//      rows (the last row may hold markers, which are never solid), the
//      level unchanged (the shaft's lower landing); set pieces put in a
//      shaft column count their height from that landing, with no footing
//      search (a negative height puts them below it)
//   T  a lift's upper landing: flat floor at row kCourseLiftLandingRow,
//      whatever the level before (a wall where it rises)
//   O  an open stretch: 4 columns without floor, the level unchanged; set
//      pieces put in its columns are placed there without a footing search
//      and stand in its floor row at height -1 (the spans of a collapsing
//      bridge, three columns each; a generator of drifting platforms)
//   F  a foothold's gap: the segment's first column is floor, the other three
//      open, the level unchanged; set pieces in its open columns at height
//      -1 stand in the floor row (a foothold in the third spans the gap)
//   H  a hoist shaft: the segment's first column is floor, the other three an
//      open shaft as wide as a lift deck (set pieces in it at height -1 stand
//      in its floor row), and the floor beyond stands kCourseHoistRise rows
//      higher, where the lift stops
//   D  the upper edge of a deep shaft: two columns of floor, then two columns
//      of the shaft (as S)
//   S  a deep shaft: 4 columns open down to a floor in the map's last row
//      (markers there are never solid), the level unchanged; set pieces put
//      in its columns count their height from that level, as in L. On a map
//      of 100 rows a gear lift falling down it comes to rest at y 3136.
//   U  the deep shaft's lower landing: two columns of the shaft (as S), then
//      flat floor three rows above the map's last row, level with the deck
//      of a lift at rest on the shaft's floor; the course goes on at that
//      level, whatever the lowest floor the stage allows (a course that goes
//      on with slopes there gives lowestFloor room for them)
//   Y  a walker's trench: 4 columns open down to a floor in the map's last
//      row but one, the level unchanged; set pieces in its columns at height
//      -1 stand in the floor row (the spans of a walkway over it)
// A course starts and ends on two flat segments: the player starts in the
// fourth column, the goal is the last five columns. Past the course's end the
// floor runs on for kCourseRunoutCols more columns beyond the camera's right
// bound: a cleared stage walks the mech out to the right (3 px a frame for
// 160 frames) and it must not fall off the map on its way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fmf_writer.h"

namespace tools {

inline constexpr int kCourseSegmentWidth = 4;
inline constexpr int kCourseRows = 22;        // map height in cells
inline constexpr int kCourseStartFloor = 16;  // floor surface row at the start
inline constexpr int kCourseHighestFloor = 6;
inline constexpr int kCourseLowestFloor = kCourseRows - 3;
inline constexpr int kCourseStartCol = 3;
inline constexpr int kCourseGoalCols = 5;
inline constexpr int kCourseRunoutCols = 16;
// The roof of a crusher's bay: its lowest row this many rows above the floor.
inline constexpr int kCourseCrusherRoofRows = 9;
// How far the floor rises across an elevator shaft: a lift's travel of 352 px.
inline constexpr int kCourseElevatorRise = 11;
// The floor row of a lift's upper landing: its top (y 416) is the deck of a
// gear lift that stops at y 448.
inline constexpr int kCourseLiftLandingRow = 13;
// How far the floor rises across a hoist shaft: a deck that starts level
// with the floor before it (centre 16 px below the floor's top) and stops at
// the top 288 px higher.
inline constexpr int kCourseHoistRise = 9;

// Stage 23 is a climb, not a course: a shaft between walls two columns
// thick, its floor (the start) near the map's foot, one-way ledges rising
// kClimbLedgeStep rows apart, alternately along the left and the right wall
// and overlapping in the middle, so that the mech jumps up through each from
// below; the last ledge leads to a top floor (one-way across the shaft) that
// runs out right through the right wall, where the goal is. The run-out
// beyond the camera's right bound is the horizontal courses' own.
inline constexpr int kFireClimbStage = 23;
inline constexpr int kClimbRows = 64;
inline constexpr int kClimbShaftCols = 24;  // walls included: the camera's right bound
inline constexpr int kClimbStartFloor = 58;
inline constexpr int kClimbLedgeStep = 4;
inline constexpr int kClimbLedges = 12;
inline constexpr int kClimbTopFloor = kClimbStartFloor - kClimbLedgeStep * (kClimbLedges + 1);
// Stage 40 is a ride down a diagonal shaft, not a course: the mech starts
// on a floor in kStaircaseStartFloor that ends at the staircase lift's deck
// (placed in column kStaircaseDeckCol of that row, so that its top lies
// level with the floor); under the deck's way the shaft's floor falls one
// row a column, 96 px below the deck's top at its left end, clear of the
// steps hanging under it, down to the map's foot, where the shaft ends in a
// pit; the deck stops at y 3088 level with the landing, which runs right
// from its right end to the gate and the goal.
inline constexpr int kStaircaseStage = 40;
inline constexpr int kStaircaseRows = 100;
inline constexpr int kStaircaseStartFloor = 10;
inline constexpr int kStaircaseDeckCol = 26;
inline constexpr int kStaircaseLandingFloor = 96;  // top y 3072: the deck's top at its stop
inline constexpr int kStaircaseCols = 150;  // the camera's right bound
// The row of the shaft floor's slope cell in column `col` (falling right).
inline constexpr int StaircaseSlopeRow(int col) {
  return col - kStaircaseDeckCol + kStaircaseStartFloor + 8;
}
// The first column of the landing, right of the deck's right end at its stop.
int StaircaseLandingCol();

// The wake trigger spans the shaft from this row to that: the mech enters
// it on the second ledge.
inline constexpr int kClimbWakeTopRow = 43;
inline constexpr int kClimbWakeBottomRow = 49;

// Stage 25 is a flight: a carrier deck with the launch catapult on the
// start floor, open sky over scenes 2 to 4 where the flyers come (no
// standard enemy: nothing stands in the air, and no checkpoint), and the
// landing zone of scene 5 on the ground the course ends on. Scene 5 is the
// view's box once the flight ends, so it reaches on over the goal, and the
// sixth scene is a last column within it.
inline constexpr int kFlightStage = 25;
inline constexpr int kFlightLandingCol = 72;  // where scene 5 and its ground begin

// Stage 29 is fought in the sky: a deck to start on, open sky with the jet
// platforms, a deck beyond; no slopes, no one-way floors and no standard
// enemy (the aircraft boss comes for the mech).
inline constexpr int kSkyStage = 29;

// Stage 41's shaft: a map 29 rows tall whose way in runs on row 13, the
// shaft's top; the lift (in the shaft's second column) rides 13 rows down
// to the lower landing on row 26, where the course goes on.
inline constexpr int kStage41Rows = 29;
inline constexpr int kStage41TopFloor = 13;
inline constexpr int kStage41LowerLanding = kStage41Rows - 3;
inline constexpr int kStage41LiftCol = 71;
// Stage 37 is a ride on a carrier's deck through the sky: no course to walk.
// The deck (kCarrierDeckCols columns from kCarrierDeckFirstCol, its top row
// kCarrierDeckRow) is open sky all round and its cells draw nothing: the
// carrier's picture is the deck. The mech starts on it, the carrier's cell
// lies in its middle a row below the top, the wave spawner hangs high over
// it, and ground lies at the map's foot (row kCarrierCrashFloor) where the
// carrier crashes at the end, reaching on to the goal and the run-out. The
// stage clears when the forced scroll has run down after the crash; the
// items lie on the deck. The map is as wide as the air battle behind the
// play needs: its director puts the allied mech a map's width left of
// itself and the distant enemies a map's width right, so that they meet in
// the view as the salvos fly (the mech about 360 px into the view at its
// 1360th frame).
inline constexpr int kCarrierBattleStage = 37;
inline constexpr int kCarrierBattleRows = 75;
inline constexpr int kCarrierBattleCols = 226;
inline constexpr int kCarrierDeckFirstCol = 24;
inline constexpr int kCarrierDeckCols = 28;
inline constexpr int kCarrierDeckRow = 18;  // its top at y 576
inline constexpr int kCarrierCol = kCarrierDeckFirstCol + 14;
inline constexpr int kCarrierRow = kCarrierDeckRow + 1;
inline constexpr int kCarrierStartCol = 30;
inline constexpr int kCarrierSpawnerRow = 12;
inline constexpr int kCarrierCrashFloor = 72;
inline constexpr int kCarrierGroundFirstCol = 16;

// Stage 42 is the final boss's arena at the foot of a tall shaft, not a
// course: a map 100 rows tall whose floor's top is row 97 (y 3104, where the
// walker's rocket fist strikes the ground) from the left wall's face (x
// 192: columns 0-5 are wall up to the map's top) to the map's right edge,
// but for the lift shaft, 12 columns open under the boss lift (its map cell
// in the shaft's sixth column, the row below the floor: its deck's top is
// level with the floor once up, and starts 600 px lower, below the map). The
// two shutter halves close the shaft level with the floor until scene 2
// begins, as the mech walks from its start on the left toward the shaft;
// the walker stands on the lift, left of which it never walks (x 672) and
// where it staggers to as it dies (x 736). The gate sits in the wall's face
// (column 5, its three cells just above the floor), where the booster comes
// in; the flight climbs the open shaft above the arena up to the map's top,
// past column 5, the wall's inner face, which the last wall piece opens. The
// camera's right bound is the arena's right end; scenes 3-6 lie out of reach
// at the map's top right (only scenes 1 and 2 are ever entered).
inline constexpr int kFinalBossStage = 42;
inline constexpr int kFinalBossRows = 100;
inline constexpr int kFinalBossCols = 32;  // the camera's right bound: x 1024
inline constexpr int kFinalBossFloor = 97;
inline constexpr int kFinalBossWallCols = 6;
inline constexpr int kFinalBossGateCol = 5;
inline constexpr int kFinalBossGateRow = kFinalBossFloor - 2;
inline constexpr int kFinalBossLiftCol = 24;
inline constexpr int kFinalBossLiftRow = kFinalBossFloor + 1;
inline constexpr int kFinalBossShaftFirstCol = kFinalBossLiftCol - 5;
inline constexpr int kFinalBossShaftLastCol = kFinalBossLiftCol + 6;
inline constexpr int kFinalBossStartCol = 8;
// Scene 2 begins as the mech walks into column 14, five columns short of
// the shaft.
inline constexpr int kFinalBossSceneTwoCol = 14;

struct ClimbLedge {
  int16_t row;  // its one-way cells' row
  int16_t firstCol, lastCol;
};
// The ledges from the lowest up.
std::vector<ClimbLedge> FireClimbLedges();

// Where an enemy of a list stands.
enum class CoursePlacement : uint8_t {
  Ground,   // in the cell just above the floor
  Air,      // six rows above the floor
  Ceiling,  // just below a ceiling overhang (on the ground when there is none)
};

// A type of a standard list with its place.
struct CourseEnemyKind {
  int16_t spawnCode;  // band x 64 + type
  CoursePlacement placement;
};

// One stage object put at a fixed spot.
struct SetPiece {
  int16_t spawnCode;  // band x 64 + type
  int16_t col;        // column; negative counts from the course's end (-1 = its last column)
  int16_t height;     // cells above the floor of its column (0 = standing on it)
  int8_t scene;       // 1-6; 0 = the scene whose trigger covers its column
  int8_t param;       // spawn parameter 0-15 (16-19: 0-3 in the upper sub-range), -1 none
  bool mustKill;
  // Spawned in its vertical variant (an item placer then lays the item of
  // its parameter + 16: a level-2 weapon, or a repair kit from 24 on).
  bool verticalVariant = false;
};

// One line of the course table.
struct StageLayout {
  int16_t stage;
  const char* terrain;
  int16_t exitDirection;  // 0 right, 256 down, 512 left, 768 up
  std::vector<SetPiece> setPieces;
  // The carrier scenes put their objects at fixed heights: such a stage gives
  // the map's height in cells (its bottom is the camera's: a map of 14 rows
  // is seen no lower than y 448) and the floor row its course starts on. The
  // floor never takes the map's last row.
  int16_t rows = kCourseRows;
  int16_t startFloor = kCourseStartFloor;
  // A stage that opens with a scripted scene keeps its first scenes free of
  // the AREA's standard enemies: the scenes before this one pass their share
  // on to it.
  int8_t firstEnemyScene = 1;
  // The lowest row the floor may take (never the map's last row): a stage
  // whose boss stands far taller than the view gives a taller map and lets
  // its course run lower, so the boss stands inside the world.
  int16_t lowestFloor = kCourseLowestFloor;
  // Item placers, put as set pieces once the standard enemies stand, so
  // that none of those gives up its place to an item.
  std::vector<SetPiece> items = {};
  // A stage that ends with a set piece of its own keeps the scenes after
  // this one free of the AREA's standard enemies: their share goes to it.
  int8_t lastEnemyScene = 6;
  // The columns where scenes 2 to 6 begin, rising (a fight that begins as
  // the mech enters its arena); empty: six scenes of equal width.
  std::vector<int16_t> sceneStarts = {};
  // A stage with something burning or lying below the view the camera
  // keeps gives the rows the camera sees down to (0: the whole map).
  int16_t viewRows = 0;
};

// One item the item placer lays on the floor of a stage, entering with the
// scene whose trigger covers its column.
struct CourseItem {
  int16_t stage;
  // Weapon id + 8 x level (0-23: the level shows as LEVEL1-3), 24 a small
  // repair kit, 25 a large one.
  int16_t itemType;
  int16_t col;  // negative counts from the course's end
};

// The campaign's items, stage by stage: every gun is first met in AREA 1,
// its higher levels and refills of its ammunition further on (a gun's item
// met again refills half its ammunition); from AREA 2 on a repair kit on
// most stages. AREA 1's repair kits are its stages' own set pieces.
const std::vector<CourseItem>& CourseItems();

// The item placer standing on the floor of column `col` that lays
// `itemType`: types 0-15 by their spawn parameter, 16-25 by the parameter
// 16 lower in the placer's vertical variant. The campaign's items stand in
// band 0, which takes no part in the fights: a placer there leaves the
// slots of the fighting bands, and so their order of play, as they were.
inline constexpr int kCourseItemBand = 0;
SetPiece ItemPlacer(int itemType, int col, int band = kCourseItemBand);

// The table, stage 1 to 43 in order.
const std::vector<StageLayout>& StageLayouts();
// The line of a stage; null outside 1-43.
const StageLayout* FindStageLayout(int stage);

// The stages whose map has an easier variant (map_e.fmf) for EASY and NORMAL.
bool StageHasEasyMap(int stage);

// The standard enemy types placed on the stages of an AREA (index 0-3),
// the AREA-independent mine and item placer included.
const std::vector<CourseEnemyKind>& AreaCourseEnemies(int area);

// A rectangle in world pixels as the stage load makes it from its two
// corner cells (x2, y2 the bottom-right corner of the second cell).
struct CourseRect {
  int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};

struct CourseCell {
  int16_t col = -1, row = -1;
};

struct PlacedEnemy {
  int16_t col, row;
  int16_t spawnCode;
  int8_t scene;
  int8_t param;  // -1 none
  bool mustKill;
  bool verticalVariant = false;
};

// A built course: the map and where everything was put.
struct StageCourse {
  int stage = 0;
  bool easy = false;
  int width = 0, height = 0;  // the map, run-out included
  int end = 0;                 // the course's last column + 1: the camera's right bound
  FmfImage map;      // map.fmf / map_e.fmf
  FmfImage scenery;  // mapbg.fmf
  CourseCell start;
  int16_t startAim = 0;  // 0 aiming right, 512 left
  CourseRect bounds;     // camera bounds: left, top, right, bottom
  CourseRect triggers[6];
  CourseRect goal;
  int16_t exitDirection = 0;
  std::vector<CourseCell> checkpoints;  // checkpoints 1, 2, ...
  std::vector<PlacedEnemy> enemies;
  std::vector<int> floorRow;  // per column: the top row of the floor, -1 over a gap
  std::string error;          // empty when the layout was sound
};

// Builds the course of a stage (1-43) with its items; `easy` gives the
// easier variant: the same ground with half of the standard enemies.
StageCourse BuildStageCourse(int stage, bool easy);
// Builds the course of one table line (its stage number chooses the AREA's
// enemies and the scenery).
StageCourse BuildCourse(const StageLayout& layout, bool easy);

// The rows of a near-scenery chip sheet that hold the skyline (its first
// row; the next two are filled below it), for a sheet of `chipRows` rows of
// 16 chips.
int NearSkylineFirstRow(int chipRows);
// The rows of a near-scenery chip sheet below the skyline that hold an
// opaque wall, eight rows that tile both ways (-1 when the sheet is too
// short): the whole background of a stage without a far layer: the girders
// of a building site, or on AREA 3's sheet the hall of a factory.
inline constexpr int kNearGirderRows = 8;
int NearGirdersFirstRow(int chipRows);

// The stages that leave the far layer and the backdrop off and show their
// whole view in the near layer: its grid then draws from the backdrop rows
// above the skyline of the near sheet (rows 0-4 of a sheet of 16 rows): one
// row of plain sky, two darkening toward the horizon, and two of a skyline
// standing on that sky, every pixel drawn.
inline constexpr int kNearBackdropFirstRow = 0;
inline constexpr int kNearBackdropRows = 5;
bool NearSceneryFillsTheView(int stage);

}  // namespace tools
