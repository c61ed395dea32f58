// The stages of AREA 2 furnished or built their own way: stage 19's train,
// stage 22's arena and stage 23's climb.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/stage_courses.h"
#include "tools/stage_courses_builder.h"
#include "world/terrain.h"

namespace tools {

// Stage 19's train: forty cars six columns apart from column 8 to 247, their
// roofs in the floor's row (they enter with the stage); a long car whose
// high block the mech climbs over by a crate on the car before it, with a
// crate filling the roof row under its far end; box cars to jump, crates on
// the roofs as cover. The giant wheel waits on the running ground at
// column 150, entering with scene 5 some 600 px behind the mech, and rolls
// along the train to its drop at x 7620 (column 238).
std::vector<SetPiece> Stage19Train() {
  constexpr int16_t kCar = Band(3, 24);
  constexpr int kFirstCarCol = 10;
  constexpr int kCars = 40;
  constexpr int kLongCarSlot = 15;  // it takes slots 15 and 16
  std::vector<SetPiece> pieces;
  const auto put = [&](int col, int height, int layout) {
    pieces.push_back({kCar, static_cast<int16_t>(col), static_cast<int16_t>(height), 1,
                      static_cast<int8_t>(layout), false});
  };
  for (int slot = 0; slot < kCars; ++slot) {
    const int col = kFirstCarCol + 6 * slot;
    if (slot == kLongCarSlot + 1) continue;
    const bool tall = slot == 5 || slot == 21 || slot == 30 || slot == 36;
    put(col, -1, slot == kLongCarSlot ? 2 : tall ? 1 : 0);
  }
  const int longCol = kFirstCarCol + 6 * kLongCarSlot;
  put(longCol - 3, 0, 3);   // the step up, on the car before it
  put(longCol + 9, -1, 3);  // its far end's roof
  for (int slot : {8, 25, 33}) put(kFirstCarCol + 6 * slot + 1, 0, 3);
  pieces.push_back({Band(3, 25), 150, -1, 5, -1, false});
  // The gate before the goal opens once the boss and the heavy debris are gone.
  pieces.push_back({Band(1, 12), -7, 1, 0, -1, false});
  return pieces;
}

// Stage 19's box cars and long car stand taller than the roof row: no
// standard enemy or item is put where they stand.
void Stage19TallCars(Builder& b) {
  for (const PlacedEnemy& car : b.course.enemies) {
    if (car.spawnCode != Band(3, 24) || (car.param != 1 && car.param != 2)) continue;
    const int last = car.param == 2 ? 9 : 3;
    for (int c = car.col - 2; c <= car.col + last; ++c) b.course.floorRow[static_cast<size_t>(c)] = -1;
  }
}

// Stage 22's arena (see its line in the table): six holes three columns
// wide, four columns apart (their centres columns 74 to 94, x 2384 to 3024),
// in the floor of row 19. A breakable block covers each hole, its cell in
// the floor's row over the hole's centre (its picture fills the hole's
// three columns down to the map's foot), and one tentacle waits below each,
// its parameter the hole's number. The boss hangs in the wall over the
// third hole (column 80, its core at y 400); all of them enter with the
// stage, the fight begins with scene 2. A gate at the arena's way out
// (column 98) holds the camera and the way shut while the boss lives; it
// stands in the last band, after the tentacles, so they see the boss's end
// before the gate takes it for its own opening.
std::vector<SetPiece> Stage22Arena() {
  std::vector<SetPiece> pieces = {{Band(1, 25), 80, 4, 1, -1, true}};
  for (int8_t hole = 0; hole < 6; ++hole) {
    const auto col = static_cast<int16_t>(74 + 4 * hole);
    pieces.push_back({Band(3, 24), col, -1, 1, -1, false});
    pieces.push_back({Band(2, 26), col, -2, 1, hole, false});
  }
  pieces.push_back({Band(3, 12), 98, 1, 0, -1, false});
  return pieces;
}

// Stage 22's blocks are pictured by the terrain: ground chips over the
// three columns of their hole, down three rows from the floor's (the cells
// stay open; the block makes its top row solid and takes the pictures
// away when it is smashed).
void Stage22BlockPictures(Builder& b) {
  for (const PlacedEnemy& block : b.course.enemies) {
    if (block.spawnCode != Band(3, 24)) continue;
    for (int col = block.col - 1; col <= block.col + 1; ++col) {
      for (int row = block.row; row <= block.row + 2; ++row) {
        if (b.Inside(col, row)) b.terrain[b.At(col, row)] = row == block.row ? kFullBlock : kDeepGroundChip;
      }
    }
  }
}

std::vector<ClimbLedge> FireClimbLedges() {
  constexpr int kWall = 2;
  constexpr int kLedgeCols = 11;  // two columns of overlap in the shaft's middle
  std::vector<ClimbLedge> ledges;
  for (int i = 0; i < kClimbLedges; ++i) {
    const int row = kClimbStartFloor - kClimbLedgeStep * (i + 1);
    const int first = i % 2 == 0 ? kWall : kClimbShaftCols - kWall - kLedgeCols;
    ledges.push_back({static_cast<int16_t>(row), static_cast<int16_t>(first),
                      static_cast<int16_t>(first + kLedgeCols - 1)});
  }
  return ledges;
}

// Stage 23's climb. Its set pieces stand at their column, `height` rows
// above the start floor; a wall or ground cell is opened for one (a nozzle
// builds its wall back as it enters). Its items lie on every fourth ledge
// from the fourth (along the right wall), each a little further right than
// the one before, so that they lie left to right in their order.
StageCourse BuildFireClimb(const StageLayout& line, bool easy) {
  StageCourse course = OpenCourse(line.stage, easy, kClimbShaftCols, kClimbRows);
  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const int W = course.end, H = course.height;
  constexpr int kWall = 2;

  // The walls, the shaft's floor, the ledges and the top floor, which runs
  // out through the right wall.
  for (int col = 0; col < kWall; ++col) {
    b.FloorColumn(col, 0);
    b.GapColumn(col);  // no footing on the wall's top
  }
  for (int col = kWall; col < W - kWall; ++col) {
    b.FloorColumn(col, kClimbStartFloor);
    b.SetShape(col, kClimbTopFloor, kOneWay);
  }
  for (int col = W - kWall; col < course.width; ++col) b.FloorColumn(col, kClimbTopFloor);
  const std::vector<ClimbLedge> ledges = FireClimbLedges();
  for (const ClimbLedge& ledge : ledges) {
    for (int col = ledge.firstCol; col <= ledge.lastCol; ++col) b.SetShape(col, ledge.row, kOneWay);
  }

  b.MarkBounds(W - 1, H - 1);
  // One scene, the whole shaft, from the first frame.
  b.MarkSceneTrigger(0, kWall, 0, W - kWall - 1, kClimbStartFloor - 1);
  b.Mark(kWall, kClimbWakeTopRow, kMarkWakeTrigger);
  b.Mark(W - kWall - 1, kClimbWakeBottomRow, kMarkWakeTrigger + 1);

  b.MarkStart(kCourseStartCol, kClimbStartFloor);

  // The goal: the top floor's right part, where it leaves the shaft.
  const int goalLeft = W - 10;
  b.Mark(goalLeft, 0, kMarkGoalTopLeft);
  b.Mark(W - 1, kClimbTopFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, kClimbTopFloor * 32};

  // Checkpoints on the third and seventh ledges, along the left wall.
  for (int i : {2, 6}) {
    const ClimbLedge& ledge = ledges[static_cast<size_t>(i)];
    const int col = ledge.firstCol + 5, row = ledge.row - 1;
    b.Mark(col, row, kMarkCheckpoint + static_cast<int>(course.checkpoints.size()));
    course.checkpoints.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row)});
  }

  for (const SetPiece& piece : line.setPieces) {
    const int row = kClimbStartFloor - 1 - piece.height;
    b.SetShape(piece.col, row, kEmptyTile);
    b.PlaceEnemy(piece.col, row, piece.spawnCode, piece.scene, piece.param, piece.mustKill);
  }
  for (size_t i = 0; i < line.items.size(); ++i) {
    const size_t at = 3 + 4 * i;
    if (at >= ledges.size()) {
      b.Fail("more items than ledges");
      break;
    }
    const ClimbLedge& ledge = ledges[at];
    const SetPiece& item = line.items[i];
    const int col = ledge.firstCol + 2 + 4 * static_cast<int>(i);
    b.PlaceEnemy(col, ledge.row - 1, item.spawnCode, 1, item.param, false, item.verticalVariant);
  }
  WriteCourseLayers(b);
  course.scenery = BuildScenery(course.stage);
  return course;
}

}  // namespace tools
