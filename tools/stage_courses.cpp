// Building a stage's course: its table line with the campaign's items, the
// course laid from the line's terrain string, and the stages built their
// own way handed to their AREA's builder.
#include "tools/stage_courses.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "tools/stage_courses_builder.h"

namespace tools {

StageCourse BuildStageCourse(int stage, bool easy) {
  const StageLayout* layout = FindStageLayout(stage);
  if (layout == nullptr) {
    StageCourse course;
    course.stage = stage;
    course.easy = easy;
    course.error = "no course for stage " + std::to_string(stage);
    return course;
  }
  StageLayout withItems = *layout;
  for (const CourseItem& item : CourseItems()) {
    if (item.stage == stage) withItems.items.push_back(ItemPlacer(item.itemType, item.col));
  }
  return BuildCourse(withItems, easy);
}

StageCourse BuildCourse(const StageLayout& line, bool easy) {
  if (line.stage == kFireClimbStage) return BuildFireClimb(line, easy);
  if (line.stage == kStaircaseStage) return BuildStaircaseDescent(line, easy);
  if (line.stage == kCarrierBattleStage) return BuildCarrierBattle(line, easy);
  if (line.stage == kFinalBossStage) return BuildFinalBossArena(line, easy);
  StageCourse course;
  const int stage = line.stage;
  course.stage = stage;
  course.easy = easy;
  const StageLayout* layout = &line;
  const int segments = static_cast<int>(std::char_traits<char>::length(layout->terrain));
  course.end = segments * kCourseSegmentWidth;
  course.width = course.end + kCourseRunoutCols;
  course.height = layout->rows;
  course.exitDirection = layout->exitDirection;
  if (course.end < 48 || course.width > 400) {
    course.error = "stage " + std::to_string(stage) + ": a course of 12 to 100 segments";
    return course;
  }
  if (layout->rows > 100 || layout->startFloor < kCourseHighestFloor ||
      layout->startFloor > std::min<int>(layout->lowestFloor, layout->rows - 2)) {
    course.error = "stage " + std::to_string(stage) + ": a start floor outside the map's rows";
    return course;
  }
  if (std::string(layout->terrain).substr(0, 2) != "__" ||
      std::string(layout->terrain).substr(static_cast<size_t>(segments - 2)) != "__") {
    course.error = "stage " + std::to_string(stage) + ": a course starts and ends on flat floor";
    return course;
  }

  Builder b{course, {}, {}, {}, {}, {}, {}, {}};
  b.Allocate();
  const std::string terrain =
      std::string(layout->terrain) + std::string(kCourseRunoutCols / kCourseSegmentWidth, '_');
  b.BuildTerrain(terrain.c_str(), layout->startFloor, layout->lowestFloor);

  const int W = course.end, H = course.height;

  // Camera bounds: the whole course, the run-out beyond them.
  const int viewRows = layout->viewRows > 0 ? std::min<int>(layout->viewRows, H) : H;
  b.MarkBounds(W - 1, viewRows - 1);

  // Scene triggers: six rectangles side by side over the whole height; the
  // first holds the start, so scene 1 begins on the first frame. The last
  // stops one column short of the map's corner, which holds the bounds.
  int edges[7];
  for (int i = 0; i <= 6; ++i) edges[i] = W * i / 6;
  if (!layout->sceneStarts.empty()) {
    if (layout->sceneStarts.size() != 5) b.Fail("scene starts for scenes 2 to 6");
    for (size_t i = 0; i < layout->sceneStarts.size() && i < 5; ++i) edges[i + 1] = layout->sceneStarts[i];
  }
  edges[0] = 1;
  edges[6] = W - 1;
  for (int i = 0; i < 6; ++i) {
    if (edges[i + 1] <= edges[i]) b.Fail("scenes out of order");
  }
  b.MarkScenesSideBySide(edges);

  // The start, aiming along the way out.
  b.MarkStart(kCourseStartCol, course.floorRow[kCourseStartCol],
              layout->exitDirection == 512 ? 512 : 0);

  // The goal: the last five columns, from the top down to the floor.
  const int goalLeft = W - kCourseGoalCols;
  const int endFloor = course.floorRow[static_cast<size_t>(W - 1)];
  b.Mark(goalLeft, 0, kMarkGoalTopLeft + layout->exitDirection / 256);
  b.Mark(W - 1, endFloor - 1, kMarkGoalBottomRight);
  course.goal = {goalLeft * 32, 0, W * 32, endFloor * 32};

  // Checkpoints at the starts of scenes 3 and 5 (none on the flight).
  for (int scene : {3, 5}) {
    if (stage == kFlightStage) break;
    const int col = b.FindFooting(edges[scene - 1] + 2, 0, edges[scene - 1], edges[scene]);
    if (col < 0) {
      b.Fail("no footing for a checkpoint in scene " + std::to_string(scene));
      continue;
    }
    const int row = course.floorRow[static_cast<size_t>(col)] - 1;
    b.Mark(col, row, kMarkCheckpoint + static_cast<int>(course.checkpoints.size()));
    course.checkpoints.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row)});
  }

  if (stage == 26) Stage26Terrain(b);
  if (stage == 35) Stage35Terrain(b);
  if (stage == 38) Stage38Terrain(b);
  if (stage == 39) Stage39Terrain(b);

  // The stage's own set pieces first: at their column when the floor there
  // is flat, else at the nearest flat footing.
  for (const SetPiece& piece : layout->setPieces) b.PlaceSetPiece(piece);

  // What stage 19's tall cars and stage 22's blocks do to the course once
  // they stand.
  if (stage == 19) Stage19TallCars(b);
  if (stage == 22) Stage22BlockPictures(b);

  // Standard enemies: three to a scene (two in the first, well ahead of
  // the start), taking the AREA's list in turn so that every type appears.
  const int area = GetAreaIndexOfStage(stage);
  const std::vector<CourseEnemyKind>& kinds = AreaCourseEnemies(area);
  size_t next = 0;
  int counted = 0;
  std::vector<int> ceilingCols;
  for (int col = 0; col < W; ++col) {
    if (b.ceilingRow[static_cast<size_t>(col)] >= 0 &&
        b.SceneOfColumn(col) >= layout->firstEnemyScene) {
      ceilingCols.push_back(col);
    }
  }
  size_t nextCeiling = 0;
  int passedOn = 0;  // the share of the scenes kept free of them
  for (int scene = 1; scene <= 6; ++scene) {
    const int lo = scene == 1 ? kCourseStartCol + 11 : edges[scene - 1];
    // The last scene with enemies takes the share of the scenes after it,
    // and keeps four columns short of the set pieces there.
    const bool lastOne = scene == layout->lastEnemyScene && scene < 6;
    const int hi = scene == 6 ? goalLeft - 2 : edges[scene] - (lastOne ? 4 : 0);
    int count = scene == 1 ? 2 : 3;
    // A scene kept free of them, or one wholly over open ground (a wide
    // pit), passes its share on.
    const bool overOpenGround = hi - lo >= 4 && scene < 6 && b.FindFooting(lo, 0, lo, hi) < 0;
    if (scene < layout->firstEnemyScene || overOpenGround) {
      passedOn += count;
      continue;
    }
    if (scene > layout->lastEnemyScene) continue;
    if (lastOne) count += 3 * (6 - scene);
    count += passedOn;
    passedOn = 0;
    if (hi - lo < 4) continue;  // a scene too short to hold enemies (small test courses)
    for (int k = 0; k < count; ++k) {
      const CourseEnemyKind kind = kinds[next % kinds.size()];
      ++next;
      // The easier map keeps every second one.
      if (easy && (counted++ % 2) == 1) continue;
      const int want = lo + (hi - lo) * (k + 1) / (count + 1);
      // A ceiling cell a set piece hangs in is passed over.
      while (kind.placement == CoursePlacement::Ceiling && nextCeiling < ceilingCols.size() &&
             !b.CellFree(ceilingCols[nextCeiling],
                         b.ceilingRow[static_cast<size_t>(ceilingCols[nextCeiling])] + 1)) {
        ++nextCeiling;
      }
      if (kind.placement == CoursePlacement::Ceiling && nextCeiling < ceilingCols.size()) {
        const int col = ceilingCols[nextCeiling++];
        const int row = b.ceilingRow[static_cast<size_t>(col)] + 1;
        b.PlaceEnemy(col, row, kind.spawnCode, b.SceneOfColumn(col), -1, false);
        continue;
      }
      const int height = kind.placement == CoursePlacement::Air ? 6 : 0;
      const int col = b.FindFooting(want, height, lo, hi);
      if (col < 0) {
        b.Fail("no room for enemy " + std::to_string(kind.spawnCode) + " in scene " +
               std::to_string(scene));
        continue;
      }
      const int row = course.floorRow[static_cast<size_t>(col)] - 1 - height;
      b.PlaceEnemy(col, row, kind.spawnCode, scene, -1, false);
    }
  }

  // The items last, so that no standard enemy gives up its place to one.
  for (const SetPiece& item : layout->items) b.PlaceSetPiece(item);

  WriteCourseLayers(b);
  course.scenery = BuildScenery(stage);
  return course;
}

}  // namespace tools
