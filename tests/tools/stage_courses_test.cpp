// The placeholder stage courses: every table line builds a sound course,
// the terrain letters put the shapes they name, and the enemies of the
// AREA and of the stage's set are all placed.
#include "tools/stage_courses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using tools::BuildCourse;
using tools::BuildStageCourse;
using tools::StageCourse;
using tools::StageLayout;

int Decode(uint16_t cell) {
  if (cell == kFmfEmptyCell) return -1;
  return (cell >> 8) * 16 + (cell & 0xFF);
}

int Cell(const StageCourse& course, int layer, int col, int row) {
  return Decode(GetFmfImageCell(course.map, layer, col, row));
}

int AreaOf(int stage) { return stage >= 37 ? 3 : stage >= 25 ? 2 : stage >= 13 ? 1 : 0; }

std::vector<StageCourse> AllCourses() {
  std::vector<StageCourse> courses;
  for (int stage = 1; stage <= 43; ++stage) {
    courses.push_back(BuildStageCourse(stage, false));
    if (tools::StageHasEasyMap(stage)) courses.push_back(BuildStageCourse(stage, true));
  }
  return courses;
}

TEST(StageCoursesTest, TheTableHoldsStagesOneToFortyThreeInOrder) {
  const std::vector<StageLayout>& layouts = tools::StageLayouts();
  ASSERT_EQ(layouts.size(), 43u);
  for (size_t i = 0; i < layouts.size(); ++i) EXPECT_EQ(layouts[i].stage, static_cast<int>(i + 1));
  EXPECT_EQ(tools::FindStageLayout(0), nullptr);
  EXPECT_EQ(tools::FindStageLayout(44), nullptr);
  EXPECT_FALSE(BuildStageCourse(44, false).error.empty());
}

TEST(StageCoursesTest, TwentyFourStagesHaveAnEasierMap) {
  int count = 0;
  for (int stage = 1; stage <= 43; ++stage) count += tools::StageHasEasyMap(stage) ? 1 : 0;
  EXPECT_EQ(count, 24);
  EXPECT_TRUE(tools::StageHasEasyMap(2));
  EXPECT_FALSE(tools::StageHasEasyMap(1));
  EXPECT_FALSE(tools::StageHasEasyMap(42));
}

TEST(StageCoursesTest, EveryCourseIsPlayableWithinTheMapLimits) {
  for (const StageCourse& course : AllCourses()) {
    SCOPED_TRACE(testing::Message() << "stage " << course.stage << (course.easy ? " easy" : ""));
    ASSERT_EQ(course.error, "");
    EXPECT_LE(course.width, 400);
    EXPECT_LE(course.height, 100);
    EXPECT_EQ(course.map.width, static_cast<uint32_t>(course.width));
    EXPECT_EQ(course.map.layers.size(), 5u);
    // The start stands on the floor, inside the bounds and the first trigger.
    const int startX = course.start.col * 32 + 16, startY = course.start.row * 32 + 16;
    EXPECT_EQ(Cell(course, kStageLayerMarker, course.start.col, course.start.row + 1), 1);
    EXPECT_GE(startX, course.triggers[0].x1 + 16);
    EXPECT_LE(startX, course.triggers[0].x2 - 16);
    EXPECT_EQ(course.bounds.x1, 0);
    EXPECT_EQ(course.bounds.x2, course.end * 32);
    EXPECT_EQ(course.width, course.end + tools::kCourseRunoutCols);
    EXPECT_EQ(course.bounds.y2, course.height * 32);
    // The triggers follow one another over the whole course and height.
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "trigger " << i);
      EXPECT_LT(course.triggers[i].x1, course.triggers[i].x2);
      EXPECT_EQ(course.triggers[i].y1, 0);
      EXPECT_EQ(course.triggers[i].y2, course.height * 32);
      if (i > 0) {
        EXPECT_EQ(course.triggers[i].x1, course.triggers[i - 1].x2);
      }
    }
    // The goal is the end of the course, reachable standing on its floor.
    const int floor = course.floorRow.back();
    EXPECT_EQ(course.goal.x2, course.end * 32);
    // Past the camera's bound the floor runs on at the goal's height to the
    // map's edge, far enough for the 160 frames a cleared stage walks the
    // mech out at 3 px a frame.
    EXPECT_GE((course.width - course.end) * 32, 160 * 3);
    for (int col = course.end; col < course.width; ++col) {
      SCOPED_TRACE(testing::Message() << "run-out column " << col);
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], floor);
      EXPECT_EQ(Cell(course, kStageLayerMarker, col, floor), 1);
    }
    EXPECT_EQ(course.goal.y2, floor * 32);
    EXPECT_LT(course.goal.y1, floor * 32 - 32);
    EXPECT_LT(course.triggers[5].x1, course.goal.x1);
    EXPECT_EQ(course.exitDirection, 0);
    EXPECT_EQ(startY, (course.floorRow[3] - 1) * 32 + 16);
    EXPECT_EQ(course.checkpoints.size(), 2u);
    // Gaps, slopes of several shapes and one-way floors on every course.
    std::set<int> slopes;
    int gaps = 0, oneWay = 0;
    for (int col = 0; col < course.width; ++col) {
      bool solid = false;
      for (int row = 0; row < course.height; ++row) {
        const int shape = Cell(course, kStageLayerMarker, col, row);
        if (shape >= 2 && shape <= 15) slopes.insert(shape);
        if (shape >= 33 && shape <= 47) ++oneWay;
        solid = solid || (shape >= 1 && shape <= 15) || shape == 33;
      }
      if (!solid) ++gaps;
    }
    EXPECT_GE(gaps, 2);
    EXPECT_GE(slopes.size(), 6u);
    EXPECT_GE(oneWay, 4);
  }
}

TEST(StageCoursesTest, EveryStandardTypeOfTheAreaAndEveryStageTypeIsPlaced) {
  for (int stage = 1; stage <= 43; ++stage) {
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    const StageCourse course = BuildStageCourse(stage, false);
    ASSERT_EQ(course.error, "");
    std::multiset<int> placed;
    for (const tools::PlacedEnemy& enemy : course.enemies) {
      placed.insert(enemy.spawnCode);
      EXPECT_EQ(Cell(course, kStageLayerEnemy, enemy.col, enemy.row), enemy.spawnCode + 1);
      EXPECT_EQ(Cell(course, kStageLayerHint, enemy.col, enemy.row), enemy.scene);
      EXPECT_GE(enemy.scene, 1);
      EXPECT_LE(enemy.scene, 6);
      // Nobody is placed inside the ground.
      const int shape = Cell(course, kStageLayerMarker, enemy.col, enemy.row);
      EXPECT_TRUE(shape < 1 || shape >= 48) << "shape " << shape;
    }
    for (const tools::CourseEnemyKind& kind : tools::AreaCourseEnemies(AreaOf(stage))) {
      EXPECT_GE(placed.count(kind.spawnCode), 1u) << "standard code " << kind.spawnCode << " missing";
    }
    for (const tools::SetPiece& piece : tools::FindStageLayout(stage)->setPieces) {
      EXPECT_GE(placed.count(piece.spawnCode), 1u) << "set piece " << piece.spawnCode;
      EXPECT_GE(piece.spawnCode % 64, 24);
    }
  }
}

TEST(StageCoursesTest, EachAreaListHoldsEveryMapPlacedTypeOfThatArea) {
  // The behaviours each AREA gives its standard types (the lightning flash
  // of AREA 3 and the drifting explosions of AREA 4 are spawned by other
  // enemies, never by the map), plus the floor mine and the item placer that
  // act the same everywhere; the mine has no picture in AREA 4.
  struct Case {
    int area;
    std::set<int> types;
  };
  const Case cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 15, 16, 23}},
      {1, {1, 2, 3, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18, 19, 23}},
      {2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 23}},
      {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AREA " << c.area + 1);
    std::set<int> listed;
    for (const tools::CourseEnemyKind& kind : tools::AreaCourseEnemies(c.area)) {
      const int type = kind.spawnCode % 64;
      EXPECT_TRUE(listed.insert(type).second) << "type " << type << " twice";
      EXPECT_LT(kind.spawnCode, 256);
    }
    EXPECT_EQ(listed, c.types);
  }
}

TEST(StageCoursesTest, TheEasierMapKeepsTheGroundAndHalfTheStandardEnemies) {
  for (int stage = 1; stage <= 43; ++stage) {
    if (!tools::StageHasEasyMap(stage)) continue;
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    const StageCourse normal = BuildStageCourse(stage, false);
    const StageCourse easy = BuildStageCourse(stage, true);
    ASSERT_EQ(easy.error, "");
    EXPECT_EQ(easy.floorRow, normal.floorRow);
    EXPECT_EQ(easy.map.layers[kStageLayerTerrain], normal.map.layers[kStageLayerTerrain]);
    const size_t pieces = tools::FindStageLayout(stage)->setPieces.size();
    const size_t normalStandard = normal.enemies.size() - pieces;
    const size_t easyStandard = easy.enemies.size() - pieces;
    EXPECT_EQ(easyStandard, (normalStandard + 1) / 2);
  }
}

// A one-line table of its own, on the stage-1 course rules.
StageCourse Build(const char* terrain, std::vector<tools::SetPiece> pieces = {}) {
  return BuildCourse(StageLayout{1, terrain, 0, std::move(pieces)}, false);
}

TEST(StageCoursesTest, TerrainLettersPutTheShapesTheyName) {
  // Segments of 4 columns from column 0; the floor starts at row 16.
  struct Case {
    const char* terrain;
    int col, row, shape;
  };
  const Case cases[] = {
      {"__/_________", 8, 15, 8},   {"__/_________", 11, 15, 11}, {"__/_________", 12, 15, 1},
      {"__/_________", 12, 14, -1}, {"__\\_________", 8, 16, 12}, {"__\\_________", 11, 16, 15},
      {"__\\_________", 12, 17, 1}, {"__A_________", 8, 15, 4},   {"__A_________", 9, 15, 5},
      {"__V_________", 8, 16, 6},   {"__V_________", 9, 16, 7},   {"__^_________", 8, 15, 2},
      {"__^_________", 9, 14, 2},   {"__^_________", 10, 14, 1},  {"__v_________", 8, 16, 3},
      {"__v_________", 9, 17, 3},   {"__v_________", 10, 18, 1},  {"__ _________", 9, 16, -1},
      {"__ _________", 9, 21, -1},  {"__ _________", 11, 16, 1},  {"__G_________", 8, 16, 1},
      {"__G_________", 11, 20, -1}, {"__b_________", 9, 16, 33},  {"__b_________", 9, 17, -1},
      {"__=_________", 8, 13, 33},  {"__=_________", 8, 16, 1},   {"__p_________", 8, 13, 40},
      {"__p_________", 11, 13, 43}, {"__#_________", 9, 14, 1},   {"__#_________", 8, 15, -1},
      {"__c_________", 8, 11, 18},  {"__c_________", 11, 11, 19}, {"__c_________", 9, 11, 1},
      {"__c_________", 9, 12, -1},  {"__c_________", 9, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.terrain << "' at " << c.col << "," << c.row);
    const StageCourse course = Build(c.terrain);
    ASSERT_EQ(course.error, "");
    const int cell = Cell(course, kStageLayerMarker, c.col, c.row);
    if (c.shape < 0) {
      EXPECT_TRUE(cell < 0 || cell >= 128) << "cell " << cell;  // no shape (maybe a marker)
    } else {
      EXPECT_EQ(cell, c.shape);
      EXPECT_GE(Cell(course, kStageLayerTerrain, c.col, c.row), 0);  // and a chip to show it
    }
  }
}

TEST(StageCoursesTest, SetPiecesStandOnTheFloorOfTheirColumn) {
  const StageCourse course = Build("____________", {{88, 20, 0, 0, -1, false}, {90, -8, 3, 2, 5, false},
                                                   {89, 30, 0, 0, -1, true}});
  ASSERT_EQ(course.error, "");
  auto find = [&](int code) {
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == code) return e;
    }
    return tools::PlacedEnemy{-1, -1, -1, 0, 0, false};
  };
  EXPECT_EQ(find(88).col, 20);
  EXPECT_EQ(find(88).row, 15);
  EXPECT_EQ(find(90).col, 40);
  EXPECT_EQ(find(90).row, 12);
  EXPECT_EQ(find(90).scene, 2);
  EXPECT_EQ(Cell(course, kStageLayerMarker, 40, 12), 165);  // parameter 5
  EXPECT_EQ(Cell(course, kStageLayerMarker, find(89).col, find(89).row), 129);  // must-kill
}

TEST(StageCoursesTest, UnsoundLayoutsAreReported) {
  struct Case {
    const char* terrain;
    std::vector<tools::SetPiece> pieces;
  };
  const Case cases[] = {
      {"__x_________", {}},                          // unknown letter
      {"_ __________", {}},                          // must start on two flat segments
      {"__________ _", {}},                          // and end on two
      {"________", {}},                              // too short
      {"__^^^^^^____", {}},                          // the floor climbs out of the map
      {"____________", {{88, 400, 0, 0, -1, false}}},  // set piece outside the map
      {"____________", {{88, 20, 0, 0, 3, true}}},     // must-kill with a parameter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terrain);
    EXPECT_NE(Build(c.terrain, c.pieces).error, "");
  }
}

}  // namespace
