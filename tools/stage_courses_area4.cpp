// The stages of AREA 4 furnished or built their own way: stage 37's ride on
// the carrier, stage 38's fortress, stage 39's arena, stage 40's ride down
// the diagonal shaft and stage 42's arena.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/stage_courses.h"
#include "tools/stage_courses_builder.h"
#include "world/terrain.h"

namespace tools {

// Stage 37's sky (see kCarrierBattleStage): set pieces give their cell
// (col, row) directly; one scene covers the deck and the sky round it from
// the first frame, the other five lie beyond over the ground at the foot.
StageCourse BuildCarrierBattle(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kCarrierBattleCols, kCarrierBattleRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;

  for (int col = 0; col < course.width; ++col) {
    if (col >= kCarrierGroundFirstCol) b.FloorColumn(col, kCarrierCrashFloor);
  }
  for (int col = kCarrierDeckFirstCol; col < kCarrierDeckFirstCol + kCarrierDeckCols; ++col) {
    for (int row = kCarrierDeckRow; row <= kCarrierRow + 1; ++row) {
      b.SetShape(col, row, kFullBlock);
      b.terrain[b.At(col, row)] = -1;
    }
    course.floorRow[static_cast<size_t>(col)] = kCarrierDeckRow;
  }

  b.MarkBounds(W - 1, H - 1);
  const int edges[7] = {1, 56, 60, 64, 68, 72, W - 1};
  b.MarkScenesSideBySide(edges);
  b.MarkStart(kCarrierStartCol, kCarrierDeckRow);

  const int goalLeft = W - kCourseGoalCols;
  b.Mark(goalLeft, 0, kMarkGoalTopLeft);
  b.Mark(W - 1, kCarrierCrashFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, kCarrierCrashFloor * 32};

  // Checkpoints on the deck, either side of the start.
  for (int col : {kCarrierDeckFirstCol + 2, kCarrierDeckFirstCol + kCarrierDeckCols - 3}) {
    const int row = kCarrierDeckRow - 1;
    b.Mark(col, row, kMarkCheckpoint + static_cast<int>(course.checkpoints.size()));
    course.checkpoints.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row)});
  }

  for (const SetPiece& piece : line.setPieces) {
    b.SetShape(piece.col, piece.height, kEmptyTile);
    b.PlaceEnemy(piece.col, piece.height, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  for (size_t i = 0; i < line.items.size(); ++i) {
    const SetPiece& item = line.items[i];
    const int col = kCarrierStartCol + 4 + 3 * static_cast<int>(i);
    b.PlaceEnemy(col, kCarrierDeckRow - 1, item.spawnCode, 1, item.param, false, item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

// Stage 38's set pieces. The background battle stands in the near scenery's
// layer (a sixth of the world's scale), entering with the first scene: the
// lead gun battery high over column 2 (it sets six more along the layer),
// the lead smoke vent on the floor at column 40 (three more beside it), and
// the battle director over column 16, which stands a third of the view in
// from the left and keeps that place on the screen, with the allied carrier
// it sets waiting left of the view. The fortress wall's cell lies six rows
// over the arena's floor in column 146 (the wall's centre at x 4800, y 592,
// its cannons sliding out to x 4665); it enters with the stage, so its right
// camera bound of 4864 holds from the start.
constexpr int kStage38WallCol = 146;
constexpr int kStage38WallHeight = 6;

std::vector<SetPiece> Stage38Fortress() {
  return {{Band(0, 24), 2, 10, 1, 0, false},
          {Band(0, 24), 40, 0, 1, 2, false},
          {Band(0, 24), 16, 4, 1, 4, false},
          {Band(1, 32), kStage38WallCol, kStage38WallHeight, 1, -1, false}};
}

// Stage 38's fortress wall stands on the arena's floor as a block of three
// columns and three rows (its picture drawn over them: the cells carry no
// chip), six rows up to the wall's cell; the trooper robots come out through
// the gate of two rows under it. The broken wall clears the block but its
// lower right cell.
void Stage38Terrain(Builder& b) {
  const int wallRow = kStage38ArenaFloor - 1 - kStage38WallHeight;
  for (int col = kStage38WallCol; col < kStage38WallCol + 3; ++col) {
    for (int row = wallRow + 1; row <= wallRow + 3; ++row) {
      b.SetShape(col, row, kFullBlock);
      b.terrain[b.At(col, row)] = -1;
    }
  }
}

// Stage 39's set pieces. The arena is the start of the course, its floor's
// top at y 576 (row 18), where the mortar shells come down: six breakable
// blocks, block i standing in map column 3 x i of row 19 and covering the
// three columns about it and rows 18-20 (block 0's left column lies off
// the map). The walker (must-kill) stands at the arena's right, in column
// 18 (x 592) on the ground beyond the blocks; a gate in column 20 holds the
// camera at the map's first 640 px and the way on until the walker falls.
constexpr int kStage39BlockRow = 19;
constexpr int kStage39Blocks = 6;
constexpr int kStage39WalkerCol = 18;
std::vector<SetPiece> Stage39Arena() {
  std::vector<SetPiece> pieces;
  for (int i = 0; i < kStage39Blocks; ++i) {
    pieces.push_back({Band(1, 25), static_cast<int16_t>(3 * i), kStage39Floor - 1 - kStage39BlockRow, 1, -1,
                      false});
  }
  pieces.push_back({Band(1, 24), kStage39WalkerCol, 0, 1, -1, true});
  pieces.push_back({Band(1, 12), kStage39GateCol, 1, 1, -1, false});
  return pieces;
}

// Stage 39's floor of blocks is open below: under the blocks' three rows
// the map's last row is left empty, so that what falls through a broken
// block falls out of the world. Each block's own cell is left open for it
// (it makes its nine cells solid as it is set up; its picture stays) and
// counts its height from the floor, as in a shaft, so that the first two
// stand by the start.
void Stage39Terrain(Builder& b) {
  for (int i = 0; i < kStage39Blocks; ++i) {
    b.shaftLanding[static_cast<size_t>(3 * i)] = kStage39Floor;
    b.shape[b.At(3 * i, kStage39BlockRow)] = kEmptyTile;
  }
  const int lastCol = 3 * (kStage39Blocks - 1) + 1;
  for (int col = 0; col <= lastCol; ++col) {
    for (int row = kStage39BlockRow + 2; row < b.H(); ++row) {
      b.SetShape(col, row, kEmptyTile);
      b.terrain[b.At(col, row)] = -1;
    }
  }
}

int StaircaseLandingCol() {
  // The deck stands 16 px right of its cell's centre, its centre line 16 px
  // below its top; it stops at y 3088 as far right as it went down.
  const int deckX = kStaircaseDeckCol * 32 + 32;
  const int deckY = kStaircaseStartFloor * 32 + 16;
  const int stopX = deckX + (3088 - deckY);
  return (stopX + 192 + 31) / 32;
}

StageCourse BuildStaircaseDescent(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kStaircaseCols, kStaircaseRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;
  constexpr int kFallingSlope = 3;  // falls 32 px over its column

  // The start floor up to the deck's left end, the shaft's floor falling
  // under the deck's way to its foot, and the landing.
  const int deckLeftCol = kStaircaseDeckCol - 5;
  const int landing = StaircaseLandingCol();
  // The slope runs out at the map's foot, where the shaft ends in a pit:
  // the steps of the stopped deck hang down into it, below the map.
  const auto surfaceRow = [&](int col) {
    if (col < deckLeftCol) return kStaircaseStartFloor;
    if (col >= landing) return kStaircaseLandingFloor;
    return StaircaseSlopeRow(col);
  };
  for (int col = 0; col < course.width; ++col) {
    const int row = surfaceRow(col);
    if (col < deckLeftCol || col >= landing) {
      b.FloorColumn(col, row);
    } else if (row <= H - 2) {
      b.SlopeColumn(col, row, kFallingSlope);
    } else {
      b.GapColumn(col);
    }
  }

  b.MarkBounds(W - 1, H - 1);
  // Six scenes side by side over the whole height, as on every course: the
  // start, the shaft's middle from column 56, its foot from column 100 (the
  // landing's objects enter there), the deck's stop from column 112; the
  // later ones bring nothing.
  const int edges[7] = {1, 56, 100, 112, 130, 140, W - 1};
  b.MarkScenesSideBySide(edges);

  b.MarkStart(kCourseStartCol, kStaircaseStartFloor);
  const int goalLeft = W - 6;
  b.Mark(goalLeft, 0, kMarkGoalTopLeft);
  b.Mark(W - 1, kStaircaseLandingFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, kStaircaseLandingFloor * 32};

  for (const SetPiece& piece : line.setPieces) {
    const int row = surfaceRow(piece.col) - 1 - piece.height;
    b.PlaceEnemy(piece.col, row, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  // The items lie on the start floor.
  for (size_t i = 0; i < line.items.size(); ++i) {
    const SetPiece& item = line.items[i];
    const int col = 6 + 3 * static_cast<int>(i);
    b.PlaceEnemy(col, kStaircaseStartFloor - 1, item.spawnCode, 1, item.param, false,
                 item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

// Stage 42's arena (see kFinalBossStage).
StageCourse BuildFinalBossArena(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kFinalBossCols, kFinalBossRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;
  // The wall's inner face draws only where the arena's view sees it: above,
  // the falling wall pieces of the flight draw it.
  constexpr int kFaceDrawnFromRow = kFinalBossFloor - 14;

  for (int col = 0; col < course.width; ++col) {
    if (col < kFinalBossWallCols) {
      b.FloorColumn(col, 0);
      b.GapColumn(col);  // no footing on the wall's top
    } else if (col >= kFinalBossShaftFirstCol && col <= kFinalBossShaftLastCol) {
      b.GapColumn(col);
    } else {
      b.FloorColumn(col, kFinalBossFloor);
    }
  }
  for (int row = 0; row < kFaceDrawnFromRow; ++row) {
    b.terrain[b.At(kFinalBossGateCol, row)] = -1;
  }
  // The gate's three cells, which it fills itself while shut.
  for (int row = kFinalBossGateRow - 1; row <= kFinalBossGateRow + 1; ++row) {
    b.SetShape(kFinalBossGateCol, row, kEmptyTile);
  }

  b.MarkBounds(W - 1, H - 1);
  // Scene 1 the arena's left part, scene 2 from column 14 to the shaft's
  // far side; scenes 3-6 are single cells at the map's top right, out of
  // reach of a mech on foot (scenes are not entered in flight).
  b.MarkSceneTrigger(0, kFinalBossWallCols, 1, kFinalBossSceneTwoCol - 1, H - 2);
  b.MarkSceneTrigger(1, kFinalBossSceneTwoCol, 1, W - 1, H - 2);
  for (int i = 2; i < 6; ++i) b.MarkSceneTrigger(i, W + 2 * i, 0, W + 2 * i + 1, 0);

  b.MarkStart(kFinalBossStartCol, kFinalBossFloor);
  // No goal to walk to: the boss's end clears the stage. Its zone lies out
  // of reach at the map's top right corner.
  const int goalLeft = course.width - kCourseGoalCols;
  b.Mark(goalLeft, 1, kMarkGoalTopLeft);
  b.Mark(course.width - 1, 2, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 32, course.width * 32, 3 * 32};

  for (const SetPiece& piece : line.setPieces) {
    b.PlaceEnemy(piece.col, piece.height, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  // The items lie on the arena's floor, on the way to the shaft.
  for (size_t i = 0; i < line.items.size(); ++i) {
    const SetPiece& item = line.items[i];
    const int col = kFinalBossStartCol + 2 + 2 * static_cast<int>(i);
    b.PlaceEnemy(col, kFinalBossFloor - 1, item.spawnCode, 1, item.param, false,
                 item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

}  // namespace tools
