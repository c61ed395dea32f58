// The steps every course builder shares: a course in the making (its
// terrain letters laid, its markers, set pieces and enemies put in place),
// the map's layers written from it, and the scenery grids of the stages.
#include "tools/stage_courses_builder.h"

#include <algorithm>
#include <string>

#include "world/terrain.h"

namespace tools {

StageCourse OpenCourse(int stage, bool easy, int cols, int rows) {
  StageCourse course;
  course.stage = stage;
  course.easy = easy;
  course.end = cols;
  course.width = cols + kCourseRunoutCols;
  course.height = rows;
  course.exitDirection = 0;
  return course;
}

void Builder::Allocate() {
  const size_t cells = static_cast<size_t>(course.width) * course.height;
  shape.assign(cells, kEmptyTile);
  marker.assign(cells, -1);
  terrain.assign(cells, -1);
  back.assign(cells, -1);
  enemy.assign(cells, -1);
  hint.assign(cells, -1);
  ceilingRow.assign(static_cast<size_t>(course.width), -1);
  shaftLanding.assign(static_cast<size_t>(course.width), -1);
  course.floorRow.assign(static_cast<size_t>(course.width), -1);
}

void Builder::Fail(const std::string& why) {
  if (course.error.empty()) course.error = "stage " + std::to_string(course.stage) + ": " + why;
}

void Builder::SetShape(int col, int row, int s) {
  if (!Inside(col, row)) return;
  shape[At(col, row)] = s;
  terrain[At(col, row)] = s == kEmptyTile ? -1 : s;
}

void Builder::FloorColumn(int col, int top) {
  for (int row = top; row < H(); ++row) SetShape(col, row, kFullBlock);
  for (int row = top + 1; row < H(); ++row) terrain[At(col, row)] = kDeepGroundChip;
  course.floorRow[static_cast<size_t>(col)] = top;
}

void Builder::SlopeColumn(int col, int row, int s) {
  FloorColumn(col, row + 1);
  if (Inside(col, row + 1)) terrain[At(col, row + 1)] = kDeepGroundChip;
  SetShape(col, row, s);
  course.floorRow[static_cast<size_t>(col)] = -1;  // no flat footing here
}

void Builder::DeepShaftColumn(int col, int level) {
  FloorColumn(col, H() - 1);
  GapColumn(col);
  shaftLanding[static_cast<size_t>(col)] = level;
}

void Builder::Mark(int col, int row, int code) {
  if (!Inside(col, row)) {
    Fail("marker " + std::to_string(code) + " outside the map");
    return;
  }
  if (marker[At(col, row)] >= 0) {
    Fail("markers " + std::to_string(marker[At(col, row)]) + " and " + std::to_string(code) +
         " in one cell");
    return;
  }
  marker[At(col, row)] = code;
}

void Builder::MarkBounds(int rightCol, int bottomRow) {
  Mark(0, 0, kMarkBoundsTopLeft);
  Mark(rightCol, bottomRow, kMarkBoundsBottomRight);
  course.bounds = {0, 0, (rightCol + 1) * 32, (bottomRow + 1) * 32};
}

void Builder::MarkSceneTrigger(int i, int c1, int r1, int c2, int r2) {
  Mark(c1, r1, kMarkSceneTrigger + 2 * i);
  Mark(c2, r2, kMarkSceneTrigger + 2 * i + 1);
  course.triggers[i] = {c1 * 32, r1 * 32, (c2 + 1) * 32, (r2 + 1) * 32};
}

void Builder::MarkScenesSideBySide(const int (&edges)[7]) {
  for (int i = 0; i < 6; ++i) MarkSceneTrigger(i, edges[i], 0, edges[i + 1] - 1, H() - 1);
}

void Builder::MarkStart(int col, int floorRow, int16_t aim) {
  course.start = {static_cast<int16_t>(col), static_cast<int16_t>(floorRow - 1)};
  course.startAim = aim;
  Mark(col, floorRow - 1, kMarkStart);
  if (Inside(col, floorRow - 1)) hint[At(col, floorRow - 1)] = aim == 0 ? kHintAimRight : kHintAimLeft;
}

bool Builder::BuildTerrain(const char* letters, int startFloor, int lowestFloor) {
  int level = startFloor;
  // The last row stays deep ground under any floor: the corners of the
  // bounds and the triggers are marked in it, and a marker is never solid.
  const int lowest = std::min(lowestFloor, H() - 2);
  const auto clampLevel = [&](int wanted) {
    if (wanted < kCourseHighestFloor || wanted > lowest) {
      Fail("the floor leaves rows " + std::to_string(kCourseHighestFloor) + "-" +
           std::to_string(lowest));
      return level;
    }
    return wanted;
  };
  const int segments = static_cast<int>(std::char_traits<char>::length(letters));
  for (int s = 0; s < segments; ++s) {
    const int c0 = s * kCourseSegmentWidth;
    switch (letters[s]) {
      case '_':
        for (int i = 0; i < 4; ++i) FloorColumn(c0 + i, level);
        break;
      case ' ':
        FloorColumn(c0, level);
        GapColumn(c0 + 1);
        GapColumn(c0 + 2);
        FloorColumn(c0 + 3, level);
        break;
      case 'G':
        FloorColumn(c0, level);
        for (int i = 1; i < 4; ++i) GapColumn(c0 + i);
        break;
      case 'b':
        FloorColumn(c0, level);
        for (int i = 1; i < 3; ++i) {
          GapColumn(c0 + i);
          SetShape(c0 + i, level, kOneWay);
        }
        FloorColumn(c0 + 3, level);
        break;
      case '/': {
        const int row = level - 1;
        const int shapes[4] = {8, 9, 10, 11};
        for (int i = 0; i < 4; ++i) SlopeColumn(c0 + i, row, shapes[i]);
        level = clampLevel(level - 1);
        break;
      }
      case 'A':
        SlopeColumn(c0, level - 1, 4);
        SlopeColumn(c0 + 1, level - 1, 5);
        level = clampLevel(level - 1);
        FloorColumn(c0 + 2, level);
        FloorColumn(c0 + 3, level);
        break;
      case '^':
        SlopeColumn(c0, level - 1, 2);
        SlopeColumn(c0 + 1, level - 2, 2);
        SetShape(c0 + 1, level - 1, kFullBlock);
        terrain[At(c0 + 1, level - 1)] = kDeepGroundChip;
        level = clampLevel(level - 2);
        FloorColumn(c0 + 2, level);
        FloorColumn(c0 + 3, level);
        break;
      case '\\': {
        const int shapes[4] = {12, 13, 14, 15};
        for (int i = 0; i < 4; ++i) SlopeColumn(c0 + i, level, shapes[i]);
        level = clampLevel(level + 1);
        break;
      }
      case 'V':
        SlopeColumn(c0, level, 6);
        SlopeColumn(c0 + 1, level, 7);
        level = clampLevel(level + 1);
        FloorColumn(c0 + 2, level);
        FloorColumn(c0 + 3, level);
        break;
      case 'v':
        SlopeColumn(c0, level, 3);
        SlopeColumn(c0 + 1, level + 1, 3);
        level = clampLevel(level + 2);
        FloorColumn(c0 + 2, level);
        FloorColumn(c0 + 3, level);
        break;
      case '=':
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, level);
          SetShape(c0 + i, level - 3, kOneWay);
          back[At(c0 + i, level - 2)] = kBackFrameChip;
          back[At(c0 + i, level - 1)] = i == 0 || i == 3 ? kBackPillarChip : kBackFrameChip;
        }
        break;
      case 'p': {
        const int shapes[4] = {40, 41, 42, 43};
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, level);
          SetShape(c0 + i, level - 3, shapes[i]);
          back[At(c0 + i, level - 1)] = kBackPillarChip;
        }
        break;
      }
      case '#':
        FloorColumn(c0, level);
        FloorColumn(c0 + 1, level - 2);
        FloorColumn(c0 + 2, level - 2);
        FloorColumn(c0 + 3, level);
        break;
      case 'c': {
        const int bottom = level - 5;
        if (bottom < 2) Fail("an overhang too high");
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, level);
          for (int row = 1; row < bottom; ++row) {
            SetShape(c0 + i, row, kFullBlock);
            terrain[At(c0 + i, row)] = kDeepGroundChip;
          }
          SetShape(c0 + i, bottom, i == 0 ? 18 : i == 3 ? 19 : kFullBlock);
          if (i == 1 || i == 2) terrain[At(c0 + i, bottom)] = kCeilingChip;
          if (i == 1 || i == 2) ceilingRow[static_cast<size_t>(c0 + i)] = bottom;
        }
        break;
      }
      case 'R': {
        // A ceiling crusher's bay: it hangs in the eighth row above the
        // floor, 224 px over the row it lands in, just under this roof.
        const int bottom = level - kCourseCrusherRoofRows;
        if (bottom < 2) Fail("a crusher roof too high");
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, level);
          for (int row = 1; row <= bottom; ++row) {
            SetShape(c0 + i, row, kFullBlock);
            terrain[At(c0 + i, row)] = kDeepGroundChip;
          }
          if (bottom >= 1) terrain[At(c0 + i, bottom)] = kCeilingChip;
        }
        break;
      }
      case 'E':
        // An elevator shaft: three columns of floor where the lift rests
        // (its deck flush with the floor), then the wall it climbs.
        for (int i = 0; i < 3; ++i) FloorColumn(c0 + i, level);
        level = clampLevel(level - kCourseElevatorRise);
        FloorColumn(c0 + 3, level);
        break;
      case 'L':
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, H() - 2);
          GapColumn(c0 + i);  // no footing for the standard enemies
          shaftLanding[static_cast<size_t>(c0 + i)] = level;
        }
        break;
      case 'T':
        level = clampLevel(kCourseLiftLandingRow);
        for (int i = 0; i < 4; ++i) FloorColumn(c0 + i, level);
        break;
      case 'O':
        for (int i = 0; i < 4; ++i) {
          GapColumn(c0 + i);
          shaftLanding[static_cast<size_t>(c0 + i)] = level;
        }
        break;
      case 'F':
        // A foothold's gap: the segment's first column is floor, the other
        // three open, the level unchanged; set pieces in them at height -1
        // stand in the floor row (a foothold in the third spans the gap).
        FloorColumn(c0, level);
        for (int i = 1; i < 4; ++i) {
          GapColumn(c0 + i);
          shaftLanding[static_cast<size_t>(c0 + i)] = level;
        }
        break;
      case 'H':
        FloorColumn(c0, level);
        for (int i = 1; i < 4; ++i) {
          GapColumn(c0 + i);
          shaftLanding[static_cast<size_t>(c0 + i)] = level;
        }
        level = clampLevel(level - kCourseHoistRise);
        break;
      case 'D':
        // The upper edge of a deep shaft: two columns of floor, then the
        // shaft's first two columns.
        for (int i = 0; i < 2; ++i) FloorColumn(c0 + i, level);
        for (int i = 2; i < 4; ++i) DeepShaftColumn(c0 + i, level);
        break;
      case 'S':
        for (int i = 0; i < 4; ++i) DeepShaftColumn(c0 + i, level);
        break;
      case 'U':
        // The deep shaft's last two columns, then its lower landing, level
        // with the deck of a lift come to rest on the shaft's floor; the
        // course goes on down there, below the usual lowest floor.
        for (int i = 0; i < 2; ++i) DeepShaftColumn(c0 + i, level);
        level = H() - 3;
        for (int i = 2; i < 4; ++i) FloorColumn(c0 + i, level);
        break;
      case 'Y':
        // A walker's trench: open down to a floor in the map's last row
        // but one (the markers of the last row never make a hole in it),
        // the level unchanged; set pieces in it at height -1 stand in the
        // floor row (a walkway of bridge spans over it).
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, H() - 2);
          GapColumn(c0 + i);
          shaftLanding[static_cast<size_t>(c0 + i)] = level;
        }
        break;
      case 'K':
        // A stretch of train: the cars placed over it write their roofs
        // into the floor's row as they enter; the running ground a row
        // lower is solid but not drawn (the scenery shows it).
        for (int i = 0; i < 4; ++i) {
          FloorColumn(c0 + i, level);
          SetShape(c0 + i, level, kEmptyTile);
          for (int row = level + 1; row < H(); ++row) terrain[At(c0 + i, row)] = -1;
        }
        break;
      default:
        Fail(std::string("unknown terrain letter '") + letters[s] + "'");
        for (int i = 0; i < 4; ++i) FloorColumn(c0 + i, level);
        break;
    }
  }
  return course.error.empty();
}

int Builder::SceneOfColumn(int col) const {
  for (int i = 5; i >= 0; --i) {
    if (col * 32 >= course.triggers[i].x1) return i + 1;
  }
  return 1;
}

bool Builder::CellFree(int col, int row) const {
  return Inside(col, row) && shape[At(col, row)] == kEmptyTile && marker[At(col, row)] < 0 &&
         enemy[At(col, row)] < 0 && hint[At(col, row)] < 0;
}

int Builder::FindFooting(int col, int height, int lo, int hi) const {
  for (int d = 0; d < hi - lo; ++d) {
    for (int sign : {-1, 1}) {
      const int c = col + sign * d;
      if (c < lo || c >= hi) continue;
      const int floor = course.floorRow[static_cast<size_t>(c)];
      if (floor >= 0 && CellFree(c, floor - 1 - height)) return c;
    }
  }
  return -1;
}

void Builder::PlaceSetPiece(const SetPiece& piece) {
  const int W = course.end;
  int col = piece.col < 0 ? W + piece.col : piece.col;
  // A piece may stand in the run-out past the camera's bound only where
  // its column counts from a landing (no footing is searched there).
  const bool inRunout = col >= W && col < course.width && shaftLanding[static_cast<size_t>(col)] >= 0;
  if (col < 0 || (col >= W && !inRunout)) {
    Fail("set piece " + std::to_string(piece.spawnCode) + " outside the map");
    return;
  }
  const int landing = shaftLanding[static_cast<size_t>(col)];
  if (landing < 0) col = FindFooting(col, piece.height, kCourseStartCol + 2, W - kCourseGoalCols);
  if (col < 0) {
    Fail("no footing for set piece " + std::to_string(piece.spawnCode));
    return;
  }
  const int row = (landing >= 0 ? landing : course.floorRow[static_cast<size_t>(col)]) - 1 -
                  piece.height;
  const int scene = piece.scene > 0 ? piece.scene : SceneOfColumn(col);
  PlaceEnemy(col, row, piece.spawnCode, scene, piece.param, piece.mustKill, piece.verticalVariant);
}

void Builder::PlaceEnemy(int col, int row, int16_t code, int scene, int param, bool mustKill,
                         bool verticalVariant) {
  if (!CellFree(col, row)) {
    Fail("no room for enemy " + std::to_string(code) + " at column " + std::to_string(col));
    return;
  }
  if (mustKill && param > 0) {
    Fail("a must-kill enemy cannot carry a parameter");
    return;
  }
  enemy[At(col, row)] = code;
  hint[At(col, row)] = verticalVariant ? scene + kHintVerticalScene : scene;
  if (mustKill) {
    Mark(col, row, kMarkMustKill);
  } else if (param >= 16 && param <= 19) {
    Mark(col, row, kMarkParamUpper + param - 16);
  } else if (param > 0 && param <= 15) {
    Mark(col, row, kMarkParam + param);
  }
  course.enemies.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row), code,
                            static_cast<int8_t>(scene), static_cast<int8_t>(param), mustKill,
                            verticalVariant});
}

void WriteCourseLayers(Builder& b) {
  StageCourse& course = b.course;
  course.map = MakeFmfImage(static_cast<uint32_t>(course.width),
                            static_cast<uint32_t>(course.height), kStageMapLayers);
  for (int row = 0; row < course.height; ++row) {
    for (int col = 0; col < course.width; ++col) {
      const size_t i = b.At(col, row);
      if (b.back[i] >= 0) SetFmfImageCell(course.map, kStageLayerBack, col, row, EncodeFmfChip(b.back[i]));
      if (b.terrain[i] >= 0) {
        SetFmfImageCell(course.map, kStageLayerTerrain, col, row, EncodeFmfChip(b.terrain[i]));
      }
      if (b.enemy[i] >= 0) {
        SetFmfImageCell(course.map, kStageLayerEnemy, col, row, EncodeFmfChip(b.enemy[i] + 1));
      }
      const int code = b.marker[i] >= 0 ? b.marker[i] : b.shape[i];
      if (code > 0) SetFmfImageCell(course.map, kStageLayerMarker, col, row, EncodeFmfChip(code));
      if (b.hint[i] >= 0) SetFmfImageCell(course.map, kStageLayerHint, col, row, EncodeFmfChip(b.hint[i]));
    }
  }
}

namespace {

// A near layer that fills the view: 9 rows of 64 px, so that a view 400 px
// tall scrolled at half speed over a map up to 23 rows tall never sees the
// grid wrap: five rows of the plain sky, then the sky's two rows of fall to
// the horizon and the skyline's two. The far grid stays empty.
FmfImage BuildNearBackdropScenery(int width) {
  constexpr int kPlainSkyRows = 5;
  constexpr int kHeight = kPlainSkyRows + kNearBackdropRows - 1;
  FmfImage map = MakeFmfImage(static_cast<uint32_t>(width), kHeight, kSceneryMapLayers);
  for (int r = 0; r < kHeight; ++r) {
    const int sheetRow = kNearBackdropFirstRow + std::max(0, r - (kPlainSkyRows - 1));
    for (int c = 0; c < width; ++c) {
      SetFmfImageCell(map, kSceneryLayerNear, c, r, static_cast<uint16_t>(sheetRow * 16 + c));
    }
  }
  return map;
}

// Stage 42's arena stands before the city under the night sky: the near
// grid is 28 rows of that sheet's chips (16 x 6), repeated across: the
// sheet's first row (plain sky) up to row 21, its two rows falling to the
// horizon, its three skyline rows in grid rows 24-26, where the arena's
// view sees them (the near layer moves at half the camera's pace: the
// arena's view, its top at y 2800, shows grid y 1400-1800, the skyline's
// foot just under the floor), and the last skyline row once more below.
// The flight climbs through the plain sky. The far layer is the flight's
// backdrop strip, which shows once the climb is over and the director
// empties this grid.
FmfImage BuildCitySkyScenery(int width, int sheetRows) {
  constexpr int kRows = 28;  // the scenery grid's most
  constexpr int kSkylineFirstRow = 24;
  FmfImage map = MakeFmfImage(static_cast<uint32_t>(width), kRows, kSceneryMapLayers);
  for (int r = 0; r < kRows; ++r) {
    const int sheetRow =
        std::clamp(r - (kSkylineFirstRow - NearSkylineFirstRow(sheetRows)), 0, sheetRows - 1);
    for (int c = 0; c < width; ++c) {
      SetFmfImageCell(map, kSceneryLayerNear, c, r, static_cast<uint16_t>(sheetRow * 16 + c));
    }
  }
  return map;
}

}  // namespace

FmfImage BuildScenery(int stage) {
  // Chip sheets: 16 x 16 chips in every numbered set; stage 25 flies over
  // clouds of 16 x 7 chips; stage 42 has two far strips and 16 x 6 near chips.
  int farChips = 256, nearRows = 16;
  if (stage == 25) {
    farChips = 112;
    nearRows = 7;
  } else if (stage == 42) {
    farChips = 2;
    nearRows = 6;
  }
  const int width = 16;
  if (NearSceneryFillsTheView(stage)) return BuildNearBackdropScenery(width);
  if (stage == kFinalBossStage) return BuildCitySkyScenery(width, nearRows);
  const int height = stage == 25 ? 7 : 8;
  FmfImage map = MakeFmfImage(width, height, kSceneryMapLayers);
  const int skyline = NearSkylineFirstRow(nearRows);
  // Stages 18, 23, 26 and 40 draw no far layer and no backdrop: their near
  // layer alone stands behind the play, the wall rows of their sheet over
  // the whole grid: the girders of the building site (of the shafts' walls),
  // and on stage 26 the factory's hall (the AREA's sheet draws its hall in
  // those rows).
  const bool wallBehind =
      stage == 18 || stage == kFireClimbStage || stage == 26 || stage == kStaircaseStage;
  const int girders = wallBehind ? NearGirdersFirstRow(nearRows) : -1;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      const int far = farChips >= width * height ? r * 16 + c : (r * farChips) / height;
      SetFmfImageCell(map, kSceneryLayerFar, c, r, static_cast<uint16_t>(far));
      const int nearRow = r - (height - 3);
      if (girders >= 0) {
        SetFmfImageCell(map, kSceneryLayerNear, c, r, static_cast<uint16_t>((girders + r) * 16 + c));
      } else if (nearRow >= 0) {
        SetFmfImageCell(map, kSceneryLayerNear, c, r,
                        static_cast<uint16_t>((skyline + nearRow) * 16 + c));
      }
    }
  }
  return map;
}

int NearSkylineFirstRow(int chipRows) { return std::clamp(chipRows - 3, 0, 5); }

int NearGirdersFirstRow(int chipRows) {
  const int first = NearSkylineFirstRow(chipRows) + 3;
  return first + kNearGirderRows <= chipRows ? first : -1;
}
// Stage 27 escapes from the base into the open sky, where the drifting
// platforms fly: the sky stands behind the whole stage.
bool NearSceneryFillsTheView(int stage) {
  return stage == 20 || stage == 21 || stage == 22 || stage == 27;
}

}  // namespace tools
