// The stages of AREA 3 furnished their own way: stage 26's factory, stage
// 27's escape, stage 29's sky, stage 30's landing and stage 35's arena.
#include <cstddef>
#include <vector>

#include "tools/stage_courses.h"
#include "tools/stage_courses_builder.h"
#include "world/terrain.h"

namespace tools {

// Stage 26's set pieces. The arm's cell lies under the roof (row 8, seven
// rows above the floor's top row 16): it hangs at y 280, its cores at
// x 391-497, y 299-404. The floor hatches, the shutters and the wall
// hatches, which the arm's signal works from the stage's start, enter with
// the first scene. The floor hatches stand in the pit's floor row, the left
// one (parameter 0, sliding left to open) in its first column, the right
// one (1, sliding right) in its last: at rest they meet at x 1232 and cover
// the pit (x 1056-1408) from bank to bank, their decks 15 px above the
// banks. The shutters (parameter 0: the mech passes them going right) stand
// a row above the floor, so that their three cells bar the floor's first
// three rows. The wall hatch sits in the ceiling of the overhang at column
// 53 (parameter 0: it bursts once the mech is 304-336 px past it, its
// enemies dropping behind the mech), the wide one in the floor's top row at
// column 61 (parameter 5: 240-272 px past, pushing its enemies up). The end
// wall's cell lies in the ground past the goal (see Stage26Terrain). The
// cells of these last four are opened for them and their heights count
// from the floor, as in a shaft.
constexpr int kStage26PitFirstCol = 33;
constexpr int kStage26PitLastCol = 43;
constexpr int kStage26CeilingHatchCol = 53;
constexpr int kStage26FloorHatchCol = 61;
constexpr int kStage26EndWallCol = 101;  // the run-out's second column
constexpr int kStage26EndWallDepth = 2;  // rows into the ground

std::vector<SetPiece> Stage26Factory() {
  return {{Band(1, 24), 13, 7, 1, -1, false},
          {Band(3, 25), kStage26PitFirstCol, -1, 1, 0, false},
          {Band(3, 25), kStage26PitLastCol, -1, 1, 1, false},
          {Band(3, 27), 46, 1, 1, 0, false},
          {Band(3, 27), 58, 1, 1, 0, false},
          {Band(3, 28), kStage26CeilingHatchCol, 4, 0, 0, false},  // the ceiling 5 rows up
          {Band(3, 29), kStage26FloorHatchCol, -1, 0, 5, false},
          {Band(3, 26), kStage26EndWallCol, -1 - kStage26EndWallDepth, 6, -1, false}};
}

// Stage 26's terrain for its set pieces, before they are placed: the cells
// of the floor hatches, the wall hatches and the end wall count their
// heights from the floor, as in a shaft, and the cells in the ground are
// opened (their pictures kept: each hatch writes its cell back). The end
// wall's cell lies two rows into the ground in the run-out's second column
// (x 3248, y 592): its first break opens the floor's two rows over the six
// columns 97-102, where the wall bars the way out, and its second break the
// rows 5 and 6 over columns 93-98, where the wall leans back over the goal;
// the goal's columns 95 and 96 stay open to the mech.
void Stage26Terrain(Builder& b) {
  for (const int col : {kStage26PitFirstCol, kStage26PitLastCol, kStage26CeilingHatchCol,
                        kStage26FloorHatchCol, kStage26EndWallCol}) {
    b.shaftLanding[static_cast<size_t>(col)] = kCourseStartFloor;
  }
  const auto open = [&](int col, int row) { b.shape[b.At(col, row)] = kEmptyTile; };
  const int ceiling = b.ceilingRow[static_cast<size_t>(kStage26CeilingHatchCol)];
  if (ceiling < 0 || b.course.floorRow[static_cast<size_t>(kStage26FloorHatchCol)] < 0) {
    b.Fail("no ceiling or floor for the wall hatches");
    return;
  }
  open(kStage26CeilingHatchCol, ceiling);
  open(kStage26FloorHatchCol, kCourseStartFloor);
  // Neither the hatch's cell nor the wall's columns are a floor to stand
  // things on (the wall bars the run-out until it collapses).
  b.course.floorRow[static_cast<size_t>(kStage26FloorHatchCol)] = -1;
  const int wallRow = kCourseStartFloor + kStage26EndWallDepth;
  constexpr int kWallTop = 2;
  for (int col = kStage26EndWallCol - 8; col <= kStage26EndWallCol + 1; ++col) {
    const int bottom = col >= kStage26EndWallCol - 4 ? wallRow - 3 : wallRow - 12;
    for (int row = kWallTop; row <= bottom; ++row) {
      b.SetShape(col, row, kFullBlock);
      if (row > kWallTop && row < bottom) b.terrain[b.At(col, row)] = kDeepGroundChip;
    }
  }
  for (int col = kStage26EndWallCol - 4; col <= kStage26EndWallCol + 1; ++col) {
    b.course.floorRow[static_cast<size_t>(col)] = -1;
  }
  open(kStage26EndWallCol, wallRow);
}

// Stage 27's set pieces. Scene 2 begins at column 48, where the explosion
// wall waits; the hatch hangs under the ceiling of the overhang at column
// 57, its block closing the cell there (parameter 0: its DANGER sign below
// it), the gate at column 86, two
// columns before scene 3 (whose checkpoint stands on the bank's last
// columns, 88 to 91). The open sky runs from column 92 over five
// segments; the jet platform's centre stands over its third column, its
// deck (192 px wide) a row above the bank and reaching 16 px back over the
// bank's edge, so the mech hops aboard. Two drifting platforms hang high over the open
// sky. All of these enter with scene 2, so they stand before the mech comes.
constexpr int kStage27OpenSkyCol = 92;

std::vector<SetPiece> Stage27Escape() {
  return {{Band(1, 30), 18, 3, 1, 0, false},
          {Band(1, 30), 38, 3, 1, 3, false},
          {Band(1, 25), kStage27WallCol, 0, 2, -1, false},
          {Band(3, 28), 57, 3, 2, 0, false},  // the ceiling 5 rows up
          {Band(1, 12), kStage27GateCol, 1, 2, -1, false},
          {Band(1, 24), kStage27OpenSkyCol + 2, 0, 2, -1, false},
          {Band(0, 26), kStage27OpenSkyCol + 8, 8, 2, -1, false},
          {Band(0, 26), kStage27OpenSkyCol + 14, 6, 2, -1, false}};
}

// Stage 29's jet platforms, waypoints 0 to 8 from left to right, seven
// columns apart over the open sky of columns 24-103, at heights that rise
// and fall so that the boss's way from one to the next crosses the others
// (index 0 first, 128 frames before the boss enters from the left).
std::vector<SetPiece> Stage29Sky() {
  constexpr int kFirstCol = 28;
  constexpr int kHeights[9] = {2, 4, 3, 5, 2, 4, 3, 5, 2};
  std::vector<SetPiece> pieces;
  for (int i = 0; i < 9; ++i) {
    pieces.push_back({Band(3, 24), static_cast<int16_t>(kFirstCol + 7 * i),
                      static_cast<int16_t>(kHeights[i]), 1, static_cast<int8_t>(i), false});
  }
  return pieces;
}

// Stage 30's set pieces. The drop ship waits in column 5, ten rows over
// the floor (x 176, y 400); its set-up takes the mech from the start, it
// flies right, is wrecked by its third rocket and comes down on the ground
// line at y 720, its deck's underside on the floor's top, some 1800 px on;
// the mech it throws lands further on still, before scene 2. The
// generators hang in the open over the way: one high, releasing down
// (parameter 1), one low, releasing up (3); a flyer let out against the
// floor would stick in it.
std::vector<SetPiece> Stage30Landing() {
  return {{Band(1, 24), 5, 10, 1, -1, false},
          {Band(1, 25), 104, 5, 0, 1, false},
          {Band(1, 25), 124, 2, 0, 3, false}};
}

// Stage 35's set pieces. The arena is the start of the course, its ground's
// top at y 576 (row 18), where the walker's slabs fly up and its buildings
// (x 576-1024) sink. The walker (must-kill) waits in the ground of column 20
// (x 656; it stands at x 640), its cell in row 30, and rises when the stage
// starts; a gate in column 44 holds the camera (the arena's middle near
// x 712) and the way on until the walker's wreck has come to rest.
constexpr int kStage35WalkerCol = 20;
constexpr int kStage35WalkerRow = 30;
std::vector<SetPiece> Stage35Arena() {
  return {{Band(1, 24), kStage35WalkerCol, kStage35Floor - 1 - kStage35WalkerRow, 1, -1, true},
          {Band(1, 12), kStage35GateCol, 1, 1, -1, false}};
}

// Stage 35's walker waits in the ground under the arena: its cell (deep
// enough for its body to stand hidden under the ground's top) is opened
// and counts its height from the floor, as in a shaft.
void Stage35Terrain(Builder& b) {
  b.shaftLanding[static_cast<size_t>(kStage35WalkerCol)] = kStage35Floor;
  b.shape[b.At(kStage35WalkerCol, kStage35WalkerRow)] = kEmptyTile;
}

}  // namespace tools
