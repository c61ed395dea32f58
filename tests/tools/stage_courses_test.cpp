// The placeholder stage courses: every table line builds a sound course,
// the terrain letters put the shapes they name, and the enemies of the
// AREA and of the stage's set are all placed.
#include "tools/stage_courses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "core/game_state.h"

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
    // Stage 23 climbs a shaft and stage 40 rides down one instead (their own
    // tests below).
    if (course.stage == tools::kFireClimbStage || course.stage == tools::kStaircaseStage) continue;
    // Stage 42 is the final boss's arena, with no way to walk on (its own
    // test below).
    if (course.stage == tools::kFinalBossStage) continue;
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
    // The camera sees the whole map's height, or down to the rows its line
    // gives when something lies below the view.
    const int viewRows = tools::FindStageLayout(course.stage)->viewRows;
    EXPECT_EQ(course.bounds.y2, (viewRows > 0 ? viewRows : course.height) * 32);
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
    // Stage 26's end wall stands across the run-out's first columns (its
    // own cell two rows into the ground), barring the way until its
    // collapse opens the floor's two rows there.
    int wallFirst = course.width, wallLast = -1;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (course.stage == 26 && e.spawnCode == 192 + 26) {
        wallFirst = e.col - 4;
        wallLast = e.col + 1;
      }
    }
    for (int col = course.end; col < course.width; ++col) {
      SCOPED_TRACE(testing::Message() << "run-out column " << col);
      if (col >= wallFirst && col <= wallLast) continue;
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], floor);
      EXPECT_EQ(Cell(course, kStageLayerMarker, col, floor), 1);
    }
    EXPECT_EQ(course.goal.y2, floor * 32);
    EXPECT_LT(course.goal.y1, floor * 32 - 32);
    // The flight's last scene is a column inside its landing zone, which
    // reaches over the goal (its own test below).
    if (course.stage != tools::kFlightStage) {
      EXPECT_LT(course.triggers[5].x1, course.goal.x1);
    }
    EXPECT_EQ(course.exitDirection, 0);
    // The carrier ride starts on the deck (its own test below).
    if (course.stage == tools::kCarrierBattleStage) continue;
    EXPECT_EQ(startY, (course.floorRow[3] - 1) * 32 + 16);
    EXPECT_EQ(course.checkpoints.size(), course.stage == tools::kFlightStage ? 0u : 2u);
    // Gaps, slopes of several shapes and one-way floors on every course but
    // stage 19's, whose floor is the train's roofs.
    if (course.stage == 19) continue;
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
    if (course.stage == tools::kSkyStage) continue;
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
      // The hint cell holds the scene, + 8 for the vertical variant.
      EXPECT_EQ(Cell(course, kStageLayerHint, enemy.col, enemy.row),
                enemy.scene + (enemy.verticalVariant ? 8 : 0));
      EXPECT_GE(enemy.scene, 1);
      EXPECT_LE(enemy.scene, 6);
      // Nobody is placed inside the ground.
      const int shape = Cell(course, kStageLayerMarker, enemy.col, enemy.row);
      EXPECT_TRUE(shape < 1 || shape >= 48) << "shape " << shape;
    }
    // The climb, the flight and the sky hold their own objects and no
    // standard enemy.
    for (const tools::CourseEnemyKind& kind : tools::AreaCourseEnemies(GetAreaIndexOfStage(stage))) {
      if (stage == tools::kFireClimbStage || stage == tools::kFlightStage ||
          stage == tools::kSkyStage || stage == tools::kStaircaseStage ||
          stage == tools::kCarrierBattleStage || stage == tools::kFinalBossStage) {
        break;
      }
      EXPECT_GE(placed.count(kind.spawnCode), 1u) << "standard code " << kind.spawnCode << " missing";
    }
    for (const tools::SetPiece& piece : tools::FindStageLayout(stage)->setPieces) {
      EXPECT_GE(placed.count(piece.spawnCode), 1u) << "set piece " << piece.spawnCode;
      // A stage type, the shutter gate every AREA has (a boss's gate) or
      // the item placer laying a repair kit.
      const int type = piece.spawnCode % 64;
      EXPECT_TRUE(type >= 24 || type == 12 || (type == 23 && piece.verticalVariant))
          << piece.spawnCode;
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
    size_t pieces = tools::FindStageLayout(stage)->setPieces.size();
    for (const tools::CourseItem& item : tools::CourseItems()) pieces += item.stage == stage ? 1 : 0;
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

TEST(StageCoursesTest, ALiftShaftIsOpenToTheMapFloorAndRisesToTheLandingRow) {
  // Down to row 18, a shaft of 8 columns (36-43) with a floor in the map's
  // last two rows, the upper landing at row 13.
  const StageCourse course = Build("____v____LLT_______");
  ASSERT_EQ(course.error, "");
  struct Case {
    int col, row, shape;  // -1: no shape
  };
  const Case cases[] = {
      {35, 18, 1},  {36, 0, -1},  {36, 18, -1}, {36, 19, -1}, {36, 20, 1},
      {43, 19, -1}, {43, 20, 1},  {44, 12, -1}, {44, 13, 1},  {47, 13, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    const int cell = Cell(course, kStageLayerMarker, c.col, c.row);
    if (c.shape < 0) {
      EXPECT_TRUE(cell < 0 || cell >= 128) << "cell " << cell;
    } else {
      EXPECT_EQ(cell, c.shape);
    }
  }
  // No standard enemy stands in the shaft, and its floor is no footing.
  for (int col = 36; col < 44; ++col) EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1);
  EXPECT_EQ(course.floorRow[44], tools::kCourseLiftLandingRow);
  EXPECT_EQ(tools::kCourseLiftLandingRow * 32, 448 - 32);  // the deck of a lift stopped at 448
}

TEST(StageCoursesTest, SetPiecesInAShaftCountFromItsLowerLandingWithoutMoving) {
  const StageCourse course =
      Build("____v____LLT_______", {{216, 38, -2, 0, -1, false}, {89, 40, 15, 0, -1, false},
                                       {90, 42, 4, 3, 2, false}, {88, 55, 0, 0, -1, false}});
  ASSERT_EQ(course.error, "");
  struct Case {
    int code, col, row, scene;
  };
  // The lower landing is row 18: height -2 is row 19, 15 is row 2, 4 is row 13.
  const Case cases[] = {{216, 38, 19, 4}, {89, 40, 2, 4}, {90, 42, 13, 3}, {88, 55, 12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    bool found = false;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode != c.code) continue;
      found = true;
      EXPECT_EQ(e.col, c.col);
      EXPECT_EQ(e.row, c.row);
      if (c.scene > 0) {
        EXPECT_EQ(e.scene, c.scene);
      }
    }
    EXPECT_TRUE(found);
  }
  EXPECT_EQ(Cell(course, kStageLayerMarker, 42, 13), 162);  // parameter 2
  // Above the map a shaft piece is reported.
  EXPECT_NE(Build("____v____LLT_______", {{89, 40, 25, 0, -1, false}}).error, "");
}

TEST(StageCoursesTest, StageFourPutsItsLiftBossAndRidersOverTheShaft) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    const StageCourse course = BuildStageCourse(4, easy);
    ASSERT_EQ(course.error, "");
    const tools::PlacedEnemy* lift = nullptr;
    const tools::PlacedEnemy* boss = nullptr;
    int generators = 0;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == 192 + 24) lift = &e;
      if (e.spawnCode == 64 + 25) boss = &e;
      generators += e.spawnCode == 64 + 26 ? 1 : 0;
    }
    ASSERT_NE(lift, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(generators, 2);
    // The lift, moved half a cell right and up by its set-up, fills the
    // shaft's twelve columns with its deck flush with the lower landing.
    const int liftX = lift->col * 32 + 16 + 16;
    const int liftY = lift->row * 32 + 16 - 16;
    const int left = (liftX - 192) / 32;
    for (int col = left; col < left + 12; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1);
      EXPECT_EQ(Cell(course, kStageLayerMarker, col, lift->row - 1), -1);
      EXPECT_EQ(Cell(course, kStageLayerMarker, col, lift->row), -1);
      // Under the lift's lower stop, solid floor the whole width.
      EXPECT_EQ(Cell(course, kStageLayerMarker, col, lift->row + 1), 1);
    }
    EXPECT_EQ(liftY - 32, course.floorRow[static_cast<size_t>(left - 1)] * 32);
    EXPECT_EQ(course.floorRow[static_cast<size_t>(left + 12)], tools::kCourseLiftLandingRow);
    // The boss, also moved half a cell right, takes the lift's middle as its
    // home and enters with the lift.
    EXPECT_EQ(boss->col * 32 + 16 + 16, liftX);
    EXPECT_LT(boss->row, 6);
    EXPECT_EQ(boss->scene, lift->scene);
  }
}

TEST(StageCoursesTest, AnOpenStretchAndAHoistShaftLeaveTheFloorRowToTheirSetPieces) {
  // Floor at row 16; an open stretch of 8 columns (24-31), a hoist shaft
  // (48: floor, 49-51 open) with the floor 9 rows higher beyond it.
  const StageCourse course = Build("______OO____H___________",
                                   {{216, 25, -1, 0, -1, false}, {217, 50, -1, 0, -1, false}});
  ASSERT_EQ(course.error, "");
  struct Case {
    int col, row, shape;  // -1: no shape
  };
  const Case cases[] = {{23, 16, 1},  {24, 16, -1}, {24, 21, -1}, {31, 16, -1},
                        {32, 16, 1},  {48, 16, 1},  {49, 16, -1}, {51, 21, -1},
                        {52, 6, -1},  {52, 7, 1},   {52, 16, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    const int cell = Cell(course, kStageLayerMarker, c.col, c.row);
    if (c.shape < 0) {
      EXPECT_TRUE(cell < 0 || cell >= 128) << "cell " << cell;
    } else {
      EXPECT_EQ(cell, c.shape);
    }
  }
  for (int col : {24, 31, 49, 51}) EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1);
  EXPECT_EQ(course.floorRow[48], 16);
  EXPECT_EQ(course.floorRow[52], 16 - tools::kCourseHoistRise);
  // Height -1 puts a piece in the floor row, in its own column.
  for (const auto& [code, col] : {std::pair{216, 25}, std::pair{217, 50}}) {
    SCOPED_TRACE(code);
    bool found = false;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode != code) continue;
      found = true;
      EXPECT_EQ(e.col, col);
      EXPECT_EQ(e.row, 16);
    }
    EXPECT_TRUE(found);
  }
  // A shaft whose top would lie above the highest floor is reported.
  EXPECT_NE(Build("__^H________").error, "");
}

// The bridges of stages 6-8: chains of spans in the floor row of an open
// stretch, three columns apart, their cells filling the stretch from ground
// to ground, every span of a chain entering with one scene.
TEST(StageCoursesTest, BridgeSpansFillTheirStretchFromGroundToGround) {
  for (int stage : {6, 7, 8}) {
    for (const bool easy : {false, true}) {
      if (easy && !tools::StageHasEasyMap(stage)) continue;
      SCOPED_TRACE(testing::Message() << "stage " << stage << (easy ? " easy" : ""));
      const StageCourse course = BuildStageCourse(stage, easy);
      ASSERT_EQ(course.error, "");
      std::vector<tools::PlacedEnemy> spans;
      for (const tools::PlacedEnemy& e : course.enemies) {
        if (e.spawnCode == 192 + 24) spans.push_back(e);
      }
      ASSERT_FALSE(spans.empty());
      std::sort(spans.begin(), spans.end(),
                [](const auto& a, const auto& b) { return a.col < b.col; });
      size_t chainStart = 0;
      for (size_t i = 0; i < spans.size(); ++i) {
        const tools::PlacedEnemy& span = spans[i];
        SCOPED_TRACE(testing::Message() << "span at column " << span.col);
        // Its three cells are open now (the span fills them at run time).
        for (int col = span.col - 1; col <= span.col + 1; ++col) {
          EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1);
          const int cell = Cell(course, kStageLayerMarker, col, span.row);
          EXPECT_TRUE(cell < 1 || cell >= 128) << "cell " << cell;
        }
        const bool chainEnds = i + 1 == spans.size() || spans[i + 1].col != span.col + 3;
        if (i == chainStart) {
          // Ground in the floor row just before the chain.
          EXPECT_EQ(Cell(course, kStageLayerMarker, span.col - 2, span.row), 1);
          EXPECT_EQ(course.floorRow[static_cast<size_t>(span.col - 2)], span.row);
        }
        EXPECT_EQ(span.scene, spans[chainStart].scene);
        if (chainEnds) {
          EXPECT_EQ(Cell(course, kStageLayerMarker, span.col + 2, span.row), 1);
          // Four spans to a bridge over an open stretch; a walkway over a
          // trench (its floor in the map's last row but one) spans the trench.
          if (Cell(course, kStageLayerMarker, span.col, course.height - 2) != 1) {
            EXPECT_EQ(span.col - spans[chainStart].col, 9) << "four spans to a bridge";
          }
          // The chain's scene has begun before the mech reaches the ground
          // before it.
          EXPECT_LT(course.triggers[spans[chainStart].scene - 1].x1 + 16,
                    (spans[chainStart].col - 2) * 32);
          chainStart = i + 1;
        }
      }
    }
  }
}

// Stage 10's map as the stage's objects expect it.
TEST(StageCoursesTest, StageTenCarriesTheMechOverThePitAndUpTheShaft) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy" : "normal");
    const StageCourse course = BuildStageCourse(10, easy);
    ASSERT_EQ(course.error, "");
    const tools::PlacedEnemy* generator = nullptr;
    const tools::PlacedEnemy* lift = nullptr;
    int flyers = 0;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == 192 + 26) generator = &e;
      if (e.spawnCode == 192 + 25) lift = &e;
      if (e.spawnCode == 128 + 27 || e.spawnCode == 128 + 28) {
        flyers += 1;
        EXPECT_EQ(e.scene, lift != nullptr ? lift->scene : 6);
      }
    }
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(flyers, 3);
    // The platforms: born at the generator (the map puts an enemy at the
    // middle of its cell), their decks level with the floor before the pit,
    // they reach the far bank before they are gone past x 4464, and the
    // generator works from scene 4 on, before the mech reaches the pit.
    const int platformX = generator->col * 32 + 16;
    const int platformTop = generator->row * 32 + 16 - 16;
    // A new platform's left edge lies on the bank's last column.
    const int pitLeft = platformX - 48 + 32;
    EXPECT_EQ(course.floorRow[static_cast<size_t>(pitLeft / 32 - 1)] * 32, platformTop);
    int bank = pitLeft / 32;
    while (course.floorRow[static_cast<size_t>(bank)] < 0) ++bank;
    EXPECT_GT(bank - pitLeft / 32, 10) << "the pit is meant to be too wide to jump";
    // A platform's right edge is over the far bank for 40 frames or more
    // before it is gone.
    EXPECT_LE(bank * 32 - 48, 4464 - 40 * 1.6);
    EXPECT_EQ(course.floorRow[static_cast<size_t>(bank)] * 32, platformTop);
    EXPECT_LE(generator->scene, 4);
    EXPECT_LE(course.triggers[generator->scene - 1].x1, pitLeft - 32);
    EXPECT_GT(course.triggers[4].x1, bank * 32) << "scene 5 begins past the pit";
    // The lift: its deck (16 px above its centre) level with the floor
    // before the shaft, in a shaft exactly its 96 px wide, right of x 6336
    // for a mech standing on it, stopping at y 240 level with the floor
    // beyond, which runs on past x 6816.
    const int liftX = lift->col * 32 + 16;
    const int liftY = lift->row * 32 + 16;
    EXPECT_EQ(course.floorRow[static_cast<size_t>((liftX - 48) / 32 - 1)] * 32, liftY - 16);
    for (int x = liftX - 48; x < liftX + 48; x += 32) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(x / 32)], -1);
    }
    EXPECT_GT(liftX + 48, 6336);
    EXPECT_LT(liftX - 48, 6336);
    const int beyond = (liftX + 48) / 32;
    EXPECT_EQ(course.floorRow[static_cast<size_t>(beyond)] * 32, 240 - 16);
    EXPECT_GT(course.end * 32, 6816);
    const int top = course.floorRow[static_cast<size_t>(beyond)];
    for (int col = beyond; col < course.width; ++col) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], top) << "column " << col;
    }
  }
}

// ---- stages 1, 2, 12, 13, 14 and 36: their objects at the places they need ---------------

// The first placed enemy of a spawn code, or null.
const tools::PlacedEnemy* FindPlaced(const StageCourse& course, int code) {
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode == code) return &e;
  }
  return nullptr;
}

bool IsStandardCode(const StageCourse& course, const tools::PlacedEnemy& e) {
  for (const tools::SetPiece& piece : tools::FindStageLayout(course.stage)->setPieces) {
    if (piece.spawnCode == e.spawnCode) return false;
  }
  // The item placers of the AREA's list lay no item of their own choosing;
  // the campaign's items carry theirs in their parameter.
  return !(e.spawnCode % 64 == 23 && e.param >= 0);
}

// Stage 20: the platforms' stretch (their centres from x 3088 to 5008) spans
// the pit from bank to bank; a platform sent right from its first column
// appears under a mech on the near bank's last column, its deck flush with
// the floor, and its right edge is over the far bank for 40 frames before it
// goes. The scene wholly over the pit passes its standard enemies on. The
// sensors hang just under their overhangs or lie in the floor, and the car
// stands on 12 columns of flat floor before the goal.
TEST(StageCoursesTest, StageTwentysPitSpansThePlatformsStretchFromBankToBank) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy" : "normal");
    const StageCourse course = BuildStageCourse(20, easy);
    ASSERT_EQ(course.error, "");
    const tools::PlacedEnemy* generator = nullptr;
    const tools::PlacedEnemy* car = nullptr;
    std::vector<const tools::PlacedEnemy*> sensors;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == 192 + 25) generator = &e;
      if (e.spawnCode == 64 + 27) car = &e;
      if (e.spawnCode == 64 + 26) sensors.push_back(&e);
    }
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(sensors.size(), 3u);
    EXPECT_EQ(generator->col * 32 + 16, 3088);
    EXPECT_EQ(generator->param, 1) << "sending its platforms right";
    EXPECT_EQ(generator->scene, 1) << "at work from the stage's first frame";
    const int deckTop = generator->row * 32 + 16 - 16;
    const int nearBank = (3088 - 48) / 32;  // the column a new platform's left edge lies on
    EXPECT_EQ(course.floorRow[static_cast<size_t>(nearBank)] * 32, deckTop);
    int farBank = nearBank + 1;
    while (course.floorRow[static_cast<size_t>(farBank)] < 0) ++farBank;
    EXPECT_EQ(course.floorRow[static_cast<size_t>(farBank)] * 32, deckTop);
    EXPECT_EQ(farBank * 32 + 16, 5008) << "the stretch ends over the far bank's first column";
    EXPECT_GE((5008 - (farBank * 32 - 48)) / 1.6, 40);
    // No standard enemy over the pit, and every scene's share placed.
    int standard = 0;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (!IsStandardCode(course, e)) continue;
      ++standard;
      EXPECT_FALSE(e.col > nearBank && e.col < farBank) << "column " << e.col;
    }
    EXPECT_EQ(standard, easy ? 9 : 17);
    for (const tools::PlacedEnemy* sensor : sensors) {
      SCOPED_TRACE(testing::Message() << "sensor at column " << sensor->col);
      const int floor = course.floorRow[static_cast<size_t>(sensor->col)];
      const bool lookingDown = sensor->param % 4 == 1;
      if (lookingDown) {
        EXPECT_EQ(Cell(course, kStageLayerMarker, sensor->col, sensor->row - 1), 1)
            << "the overhang right above it";
      } else {
        EXPECT_EQ(sensor->param % 4, 3) << "looking up";
        EXPECT_EQ(sensor->row, floor - 1) << "on the floor";
      }
    }
    const int carFloor = course.floorRow[static_cast<size_t>(car->col)];
    EXPECT_EQ(car->row, carFloor - 1);
    for (int col = car->col - 6; col <= car->col + 6; ++col) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], carFloor) << "column " << col;
    }
    EXPECT_LT((car->col + 6) * 32, course.goal.x1);
  }
}

// A near layer that fills the view: every cell of its grid drawn from the
// sheet's backdrop rows, plain sky at the top and the skyline at the bottom:
// the stages that leave their far layer and backdrop off and have no set of
// their own behind the play (stage 27's escape ends in the open sky).
TEST(StageCoursesTest, TheNearSceneryOfStagesWithoutAFarLayerCoversEveryCell) {
  for (const int stage : {20, 21, 22, 27}) {
    SCOPED_TRACE(stage);
    const StageCourse course = BuildStageCourse(stage, false);
    ASSERT_EQ(course.error, "");
    ASSERT_EQ(course.scenery.height, 9u);
    for (uint32_t row = 0; row < course.scenery.height; ++row) {
      for (uint32_t col = 0; col < course.scenery.width; ++col) {
        const uint16_t cell = GetFmfImageCell(course.scenery, kSceneryLayerNear, col, row);
        ASSERT_NE(cell, kFmfEmptyCell) << "row " << row << ", column " << col;
        const int chip = cell;  // the scenery grids hold plain chip numbers
        EXPECT_EQ(chip % 16, static_cast<int>(col));
        EXPECT_GE(chip / 16, tools::kNearBackdropFirstRow);
        EXPECT_LT(chip / 16, tools::kNearBackdropFirstRow + tools::kNearBackdropRows);
      }
    }
    EXPECT_EQ(GetFmfImageCell(course.scenery, kSceneryLayerNear, 0, 0) / 16,
              tools::kNearBackdropFirstRow);
    EXPECT_EQ(GetFmfImageCell(course.scenery, kSceneryLayerNear, 0, 8) / 16,
              tools::kNearBackdropFirstRow + tools::kNearBackdropRows - 1);
  }
}

// Stage 22: six holes in the arena's floor (row 19), a block over each in
// the floor's row, pictured as ground over the hole's three columns and
// three rows, a tentacle below it with the hole's number; the must-kill
// boss over the arena; scene 2 begins at the arena; past the gate the way
// climbs above the fire's top (the fire stops at y 544 and kills a mech
// whose centre, 32 px over its floor, lies more than 2 px below its edge).
TEST(StageCoursesTest, StageTwentyTwosArenaHoldsSixHolesWithABlockAboveAndATentacleBelow) {
  const StageCourse course = BuildStageCourse(22, false);
  ASSERT_EQ(course.error, "");
  constexpr int kFloor = 19;
  constexpr int kBlock = 3 * 64 + 24, kTentacle = 2 * 64 + 26, kBoss = 1 * 64 + 25;
  const std::vector<int> holes = {74, 78, 82, 86, 90, 94};
  std::vector<int> blockCols, tentacleCols, tentacleParams;
  int bosses = 0;
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode != kBlock && e.spawnCode != kTentacle && e.spawnCode != kBoss) continue;
    EXPECT_EQ(e.scene, 1);  // all there before the fight
    if (e.spawnCode == kBlock) {
      EXPECT_EQ(e.row, kFloor);
      blockCols.push_back(e.col);
    } else if (e.spawnCode == kTentacle) {
      EXPECT_GT(e.row, kFloor);
      tentacleCols.push_back(e.col);
      tentacleParams.push_back(std::max<int>(e.param, 0));
    } else {
      ++bosses;
      EXPECT_TRUE(e.mustKill);
      EXPECT_GT(e.col, holes.front());
      EXPECT_LT(e.col, holes.back());
    }
  }
  EXPECT_EQ(bosses, 1);
  EXPECT_EQ(blockCols, holes);
  EXPECT_EQ(tentacleCols, holes);
  EXPECT_EQ(tentacleParams, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (int hole : holes) {
    SCOPED_TRACE(hole);
    for (int col = hole - 1; col <= hole + 1; ++col) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1);
      for (int row = 0; row < course.height; ++row) {
        // Open all the way down; the block's pictures over its top three rows.
        const int shape = Cell(course, kStageLayerMarker, col, row);
        EXPECT_TRUE(shape < 1 || shape >= 48) << col << ", " << row;
        const bool pictured = row >= kFloor && row <= kFloor + 2;
        EXPECT_EQ(Cell(course, kStageLayerTerrain, col, row) >= 0, pictured) << col << ", " << row;
      }
    }
    EXPECT_EQ(course.floorRow[static_cast<size_t>(hole - 2)], kFloor);
    EXPECT_EQ(course.floorRow[static_cast<size_t>(hole + 2)], kFloor);
  }
  EXPECT_EQ(course.triggers[1].x1, 70 * 32);
  EXPECT_LT(course.triggers[1].x1, holes.front() * 32 - 32);
  EXPECT_GT(course.triggers[2].x1, 104 * 32);  // the fight lasts past the climb
  // Past the arena every floor keeps a mech standing on it above the fire.
  for (int col = holes.back() + 2; col < course.width; ++col) {
    const int row = course.floorRow[static_cast<size_t>(col)];
    if (row >= 0 && col >= 104) {
      EXPECT_LE(row * 32 - 32, 544 - 2) << col;
    }
  }
}

TEST(StageCoursesTest, AShortMapKeepsGroundUnderItsFloorAndAScriptedOpeningKeepsItsSceneFree) {
  StageLayout line{1, "______/_=_ _A_b_^_p_\\_G_V__#_v__", 0, {}};
  line.rows = 14;
  line.startFloor = 12;
  line.firstEnemyScene = 2;
  const StageCourse course = BuildCourse(line, false);
  ASSERT_EQ(course.error, "");
  EXPECT_EQ(course.height, 14);
  EXPECT_EQ(course.bounds.y2, 14 * 32);
  EXPECT_EQ(course.start.row, 11);
  for (int col = 0; col < course.width; ++col) {
    // The markers of the last row never make a hole in a floor.
    const int floor = course.floorRow[static_cast<size_t>(col)];
    EXPECT_LE(floor, 12) << "column " << col;
    if (floor >= 0) {
      EXPECT_GE(Cell(course, kStageLayerTerrain, col, 13), 0) << "column " << col;
    }
  }
  // Scene 1 holds no standard enemy; the later scenes take its share, so
  // the course holds as many as with the usual first scene.
  StageLayout usual = line;
  usual.firstEnemyScene = 1;
  const StageCourse withFirst = BuildCourse(usual, false);
  ASSERT_EQ(withFirst.error, "");
  EXPECT_EQ(course.enemies.size(), withFirst.enemies.size());
  for (const tools::PlacedEnemy& e : course.enemies) EXPECT_GE(e.scene, 2) << e.spawnCode;
  // A start floor in the last row, or above the highest floor, is refused.
  for (const int16_t startFloor : {int16_t{13}, int16_t{5}}) {
    StageLayout bad = line;
    bad.startFloor = startFloor;
    EXPECT_NE(BuildCourse(bad, false).error, "") << startFloor;
  }
}

TEST(StageCoursesTest, TheCarrierScenesSetTheirLiftsDownOnTheFloorUnderTheSharedX) {
  // The figures of the carrier scenes: the container's set-up moves it 16 px
  // right of its cell's centre, the lift frame or exit carrier 16 px left;
  // the lift, 196 px to either side of the container's x, stops with its
  // centre at 400 (384 on stage 13) and its top 16 px above that.
  struct Case {
    int stage;
    int liftStopY;
    int floorTopY;    // under the lift's stop
    int walkFromX;    // the ground the held or hidden mech uses, flat at
    int walkToX;      // the lift's floor height
    bool frameAbove;  // the lift frame shares the container's x
  };
  const Case cases[] = {
      // The hidden mech; the truck leaves the view (camera at 0) 288 px past
      // its right edge, probing 16 px ahead.
      {1, 400, 384, 112, 640 + 288 + 16 + 8, true},
      // The mech walked on board from its start to x 416.
      {12, 400, 384, 112, 416, true},
      {36, 400, 384, 112, 416, true},
      // The mech stepping down from the lift 16 px and walked on.
      {13, 384, 384, 416, 416 + 196 + 180, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    const StageCourse course = BuildStageCourse(c.stage, false);
    ASSERT_EQ(course.error, "");
    const tools::PlacedEnemy* container = FindPlaced(course, 64 + 24);
    const tools::PlacedEnemy* other = FindPlaced(course, 64 + 25);
    ASSERT_NE(container, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(container->scene, 1);
    EXPECT_EQ(other->scene, 1);
    const int liftX = container->col * 32 + 16 + 16;
    EXPECT_EQ(liftX, 416);
    if (c.frameAbove) {
      EXPECT_EQ(other->col * 32 + 16 - 16, liftX);
    }
    // The lift's top at its lower stop against the floor under all its deck.
    for (int x = liftX - 196; x <= liftX + 196; x += 4) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(x / 32)] * 32, c.floorTopY) << "x " << x;
    }
    EXPECT_EQ(c.floorTopY - (c.liftStopY - 16), c.stage == 13 ? 16 : 0);
    for (int x = c.walkFromX; x <= c.walkToX; x += 4) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(x / 32)] * 32, c.floorTopY) << "x " << x;
    }
    // The view: the map's bottom is the camera's, 448, so the lift's stop
    // and the floor under it are in view.
    EXPECT_EQ(course.bounds.y2, 448);
    // The scripted mech never leaves scene 1, where no standard enemy stands.
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (IsStandardCode(course, e)) {
        EXPECT_GE(e.scene, 2) << e.spawnCode;
      }
    }
  }
}

TEST(StageCoursesTest, StageThirteensHeldMechWalksOnFlatGroundWithinSceneOne) {
  // The held mech walks right at 3 px a frame from the lift's lower stop
  // until the exit carrier has climbed out, about 450 frames: the floor runs
  // on flat and scene 2 (and the goal) stay further away.
  const StageCourse course = BuildStageCourse(13, false);
  ASSERT_EQ(course.error, "");
  const int walkEnd = 416 + 3 * 450;
  for (int x = 416; x <= walkEnd; x += 4) {
    EXPECT_EQ(course.floorRow[static_cast<size_t>(x / 32)], 12) << "x " << x;
  }
  EXPECT_GT(course.triggers[1].x1 + 16, walkEnd);
  EXPECT_GT(course.goal.x1, walkEnd);
}

TEST(StageCoursesTest, StageTwentyFoursLiftComesDownIntoAPitWhereTheFireBurnsBelowTheView) {
  const StageCourse course = BuildStageCourse(24, false);
  ASSERT_EQ(course.error, "");
  const tools::PlacedEnemy* container = FindPlaced(course, 64 + 24);
  const tools::PlacedEnemy* exitCarrier = FindPlaced(course, 64 + 25);
  const tools::PlacedEnemy* fire = FindPlaced(course, 64 + 27);
  const tools::PlacedEnemy* fortress = FindPlaced(course, 28);
  ASSERT_NE(container, nullptr);
  ASSERT_NE(exitCarrier, nullptr);
  ASSERT_NE(fire, nullptr);
  ASSERT_NE(fortress, nullptr);
  for (const tools::PlacedEnemy* piece : {container, exitCarrier, fire, fortress}) {
    EXPECT_EQ(piece->scene, 1) << piece->spawnCode;
  }
  // The container's set-up puts it, and so the lift, 16 px right of its
  // cell's centre: at x 416, where the mech is stopped on board.
  const int liftX = container->col * 32 + 16 + 16;
  EXPECT_EQ(liftX, 416);
  // The mech starts at x 112 on a ledge whose top (y 352) stands 16 px above
  // the lift's top at its stop (y 384, its top 16 px higher), and walks past
  // the jump cue at x 128; the ledge ends over the lift's deck, beyond it the
  // pit is open down to the map's bottom.
  constexpr int kLedgeEnd = 256;
  for (int x = 112; x < kLedgeEnd; x += 4) {
    EXPECT_EQ(course.floorRow[static_cast<size_t>(x / 32)] * 32, 352) << "x " << x;
  }
  EXPECT_GT(kLedgeEnd, liftX - 196);
  for (int x = kLedgeEnd; x <= liftX + 196; x += 4) {
    const int col = x / 32;
    EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1) << "x " << x;
    for (int row = 0; row < course.height - 1; ++row) {
      EXPECT_LE(Cell(course, kStageLayerMarker, col, row), 0) << "x " << x << " row " << row;
    }
  }
  // The camera sees down to y 448, the map goes on deeper: the fire (32 px
  // below its cell's centre after its set-up) burns in the pit below the
  // view and below the line it rises to.
  EXPECT_EQ(course.bounds.y2, 448);
  EXPECT_GT(course.height * 32, 512 + 32);
  const int fireY = fire->row * 32 + 16 + 32;
  EXPECT_GT(fireY, 512);
  EXPECT_LT(fireY, course.height * 32);
  EXPECT_GE(fire->col * 32, kLedgeEnd);
  EXPECT_LT(fire->col * 32 + 32, liftX + 196);
  // The held mech never leaves scene 1, where no standard enemy stands.
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (IsStandardCode(course, e)) {
      EXPECT_GE(e.scene, 2) << e.spawnCode;
    }
  }
}

TEST(StageCoursesTest, StageTwosTruckRidesFlatGroundIntoTheWallBeforeTheFirstGap) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    const StageCourse course = BuildStageCourse(2, easy);
    ASSERT_EQ(course.error, "");
    const tools::PlacedEnemy* truck = FindPlaced(course, 64 + 26);
    const tools::PlacedEnemy* wall = FindPlaced(course, 64 + 27);
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(wall, nullptr);
    // Both stand from the first frame, on the same floor.
    EXPECT_EQ(truck->scene, 1);
    EXPECT_EQ(wall->scene, 1);
    EXPECT_EQ(truck->row, wall->row);
    // Between them flat floor with nothing over it lower than the truck's
    // top (120 px above the floor): its ground probe turns it back at any
    // drop or rise, and it takes one-way floors for solid.
    const int floor = course.floorRow[static_cast<size_t>(truck->col)];
    for (int col = truck->col - 5; col <= wall->col + 2; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], floor);
      for (int row = floor - 4; row < floor; ++row) {
        const int cell = Cell(course, kStageLayerMarker, col, row);
        EXPECT_TRUE(cell < 1 || cell >= 48) << "shape " << cell << " in row " << row;
      }
    }
    // The first gap just beyond the wall, for the thrown mech to clear.
    int gap = wall->col;
    while (course.floorRow[static_cast<size_t>(gap)] >= 0) ++gap;
    EXPECT_LE(gap - wall->col, 5);
  }
}

TEST(StageCoursesTest, StageFourteensBuildingsStandOnTheFloorAndBeforeTheMechComesNear) {
  // The set-up puts a building 128 px right of its cell's centre and 64 px
  // below it (96 for the large one, parameters 0 and 1); its enemy leaps out
  // from there. Odd parameters burst while the mech is 320-352 px to their
  // left.
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    const StageCourse course = BuildStageCourse(14, easy);
    ASSERT_EQ(course.error, "");
    int buildings = 0;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode != 64 + 24) continue;
      SCOPED_TRACE(e.col);
      ++buildings;
      const bool large = e.param == 0 || e.param == 1;
      const int x = e.col * 32 + 16 + 128;
      const int y = e.row * 32 + 16 + (large ? 96 : 64);
      // Its floor, flat under the cell it stands in and under its centre.
      const int floor = course.floorRow[static_cast<size_t>(x / 32)];
      ASSERT_GE(floor, 0);
      EXPECT_EQ(course.floorRow[static_cast<size_t>(e.col)], floor);
      EXPECT_EQ(floor * 32 - y, 80);
      if (e.param % 2 == 1) {
        EXPECT_LE(course.triggers[e.scene - 1].x1 + 16, x - 352);
      }
    }
    EXPECT_EQ(buildings, 4);
  }
}

TEST(StageCoursesTest, CrusherRoofAndElevatorShaftLettersPutTheirShapes) {
  // A roof nine rows above the floor (rows 1-7 over a floor at row 16); an
  // elevator shaft keeps three columns at the level and walls the fourth up
  // eleven rows, where the course goes on.
  const StageCourse roof = Build("__R_________");
  ASSERT_EQ(roof.error, "");
  for (int col = 8; col < 12; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(Cell(roof, kStageLayerMarker, col, 1), 1);
    EXPECT_EQ(Cell(roof, kStageLayerMarker, col, 7), 1);
    EXPECT_GE(Cell(roof, kStageLayerTerrain, col, 7), 0);
    for (int row = 8; row < 16; ++row) EXPECT_EQ(Cell(roof, kStageLayerMarker, col, row), -1);
    EXPECT_EQ(roof.floorRow[static_cast<size_t>(col)], 16);
  }
  EXPECT_EQ(Cell(roof, kStageLayerMarker, 12, 7), -1);
  EXPECT_FALSE(Build("__^^^^R_____").error.empty()) << "a roof above the map's top";

  const StageCourse shaft = Build("__vE________");
  ASSERT_EQ(shaft.error, "");
  for (int col = 12; col < 15; ++col) EXPECT_EQ(shaft.floorRow[static_cast<size_t>(col)], 18);
  for (int col = 15; col < 48; ++col) EXPECT_EQ(shaft.floorRow[static_cast<size_t>(col)], 7);
  EXPECT_FALSE(Build("__E_________").error.empty()) << "a shaft that climbs out of the map";
}

TEST(StageCoursesTest, StageFiveCrushersHangUnderTheirRoofsAndItsLiftStopsLevelWithTheFloors) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    const StageCourse course = BuildStageCourse(5, easy);
    ASSERT_EQ(course.error, "");
    auto shape = [&](int col, int row) { return Cell(course, kStageLayerMarker, col, row); };
    int crushers = 0, lifts = 0, cannons = 0, generators = 0;
    std::multiset<int> variants;
    for (const tools::PlacedEnemy& e : course.enemies) {
      SCOPED_TRACE(testing::Message() << "code " << e.spawnCode << " at " << e.col);
      if (e.spawnCode == 192 + 27) {
        // It lands in its own cell, across columns col - 1 to col + 2, and
        // hangs 224 px (seven rows) higher, just under the roof.
        ++crushers;
        variants.insert(e.param < 0 ? 0 : e.param);
        for (int col = e.col - 1; col <= e.col + 2; ++col) {
          EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], e.row + 1);
          EXPECT_TRUE(shape(col, e.row) < 1 || shape(col, e.row) >= 48);
          EXPECT_EQ(shape(col, e.row - 7), -1);
          EXPECT_EQ(shape(col, e.row - 8), 1);
        }
      } else if (e.spawnCode == 192 + 24) {
        // The top stop is its cell; 352 px (eleven rows) lower its deck is
        // flush with the floor it rests on; the upper floor goes on beside it.
        ++lifts;
        for (int col = e.col - 1; col <= e.col + 1; ++col) {
          EXPECT_EQ(shape(col, e.row), -1);
          EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], e.row + 11);
        }
        EXPECT_EQ(course.floorRow[static_cast<size_t>(e.col + 2)], e.row);
      } else if (e.spawnCode == 64 + 25) {
        ++cannons;  // it hangs from the ceiling above its cell
        EXPECT_EQ(shape(e.col, e.row - 1), 1);
      } else if (e.spawnCode == 64 + 28 || e.spawnCode == 64 + 29) {
        ++generators;  // the last fight, its troops walking back toward the mech
        EXPECT_EQ(e.scene, 6);
        EXPECT_EQ(e.param, 2);
      }
    }
    EXPECT_EQ(crushers, 3);
    EXPECT_EQ(variants, (std::multiset<int>{0, 1, 2}));
    EXPECT_EQ(lifts, 1);
    EXPECT_EQ(cannons, 1);
    EXPECT_EQ(generators, 2);
  }
}

// Stage 7: the walker drops in behind the mech as it crosses a walkway of
// bridge spans over a deep trench, lands on the trench's floor and chases
// the mech along it; standing there, its core glows just above the walkway,
// where the mech's gun and the view reach it.
TEST(StageCoursesTest, StageSevenRunsTheMechOverATrenchWhereTheWalkersCoreComesWithinReach) {
  const StageCourse course = BuildStageCourse(7, false);
  ASSERT_EQ(course.error, "");
  constexpr int kWalkerCode = 64 + 25, kGateCode = 64 + 12, kSpanCode = 192 + 24;
  constexpr int kWalkerHeight = 780;  // feet to core, as it stands
  constexpr int kViewHeight = 400;
  int walkers = 0, gateCol = -1, walkerCol = -1, walkerScene = 0;
  bool mustKill = false;
  std::vector<tools::PlacedEnemy> walkway;
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode == kWalkerCode) {
      ++walkers;
      walkerCol = e.col;
      walkerScene = e.scene;
      mustKill = e.mustKill;
    }
    if (e.spawnCode == kGateCode) gateCol = e.col;
    // The spans over the trench: those with its floor (the map's last row
    // but one) under them.
    if (e.spawnCode == kSpanCode && Cell(course, kStageLayerMarker, e.col, course.height - 2) == 1) {
      walkway.push_back(e);
    }
  }
  ASSERT_EQ(walkers, 1);
  EXPECT_TRUE(mustKill);
  ASSERT_FALSE(walkway.empty());
  std::sort(walkway.begin(), walkway.end(), [](const auto& a, const auto& b) { return a.col < b.col; });
  const int first = walkway.front().col - 1, last = walkway.back().col + 1;  // the trench's columns
  const int walkwayRow = walkway.front().row;

  // The trench: open from the walkway's row down to a floor in the map's
  // last row but one, unbroken, ground level with the walkway on both sides; the spans three
  // columns apart fill it, all entering with one scene that begins before
  // the mech reaches the trench.
  for (int col = first; col <= last; ++col) {
    SCOPED_TRACE(testing::Message() << "column " << col);
    for (int row = walkwayRow; row < course.height - 2; ++row) {
      const int cell = Cell(course, kStageLayerMarker, col, row);  // markers are never solid
      EXPECT_TRUE(cell < 1 || cell >= 128) << "row " << row << " cell " << cell;
    }
    EXPECT_EQ(Cell(course, kStageLayerMarker, col, course.height - 2), 1);
  }
  for (const int side : {first - 1, last + 1}) {
    EXPECT_EQ(course.floorRow[static_cast<size_t>(side)], walkwayRow) << "column " << side;
  }
  for (size_t i = 0; i < walkway.size(); ++i) {
    EXPECT_EQ(walkway[i].col, first + 1 + 3 * static_cast<int>(i));
    EXPECT_EQ(walkway[i].row, walkwayRow);
    EXPECT_EQ(walkway[i].scene, walkway.front().scene);
  }
  EXPECT_LT(course.triggers[walkway.front().scene - 1].x1, (first - 2) * 32);

  // The walker enters with the scene the mech starts on the walkway, and
  // drops in behind it.
  EXPECT_GT(course.triggers[walkerScene - 1].x1, first * 32);
  EXPECT_LT(course.triggers[walkerScene - 1].x1, last * 32);
  EXPECT_LT(walkerCol * 32, course.triggers[walkerScene - 1].x1);
  EXPECT_GT(walkerCol, 71) << "past the first bridge";

  // Standing on the trench's floor, the walker is inside the world and its
  // core glows above a gun held over the walkway, within half a view of it
  // (the camera keeps the mech near the view's middle).
  const int walkwayTop = walkwayRow * 32;
  const int coreY = (course.height - 2) * 32 - kWalkerHeight;
  EXPECT_GT(coreY, 0);
  EXPECT_LT(coreY, walkwayTop - 32);
  EXPECT_GT(coreY, walkwayTop - kViewHeight / 2);
  EXPECT_LE(course.bounds.y2, course.height * 32);

  // Past the trench, flat ground to the gate (where the mech holds while
  // the walker stays in the trench), and the gate before the goal.
  ASSERT_GT(gateCol, last);
  EXPECT_LT(gateCol, course.end - tools::kCourseGoalCols);
  for (int col = last + 1; col <= gateCol; ++col) {
    EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], walkwayRow) << "column " << col;
  }
}

TEST(StageCoursesTest, StageFifteenPutsItsMustKillBossOnFlatGroundBeforeTheGateToTheGoal) {
  const StageCourse course = BuildStageCourse(15, false);
  ASSERT_EQ(course.error, "");
  constexpr int kBossCode = 64 + 24, kGateCode = 64 + 12;
  int bosses = 0, bossCol = -1, bossRow = -1, gateCol = -1, gateRow = -1;
  bool mustKill = false;
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode == kBossCode) {
      ++bosses;
      bossCol = e.col;
      bossRow = e.row;
      mustKill = e.mustKill;
    }
    if (e.spawnCode == kGateCode) {
      gateCol = e.col;
      gateRow = e.row;
    }
  }
  ASSERT_EQ(bosses, 1);
  EXPECT_TRUE(mustKill);
  ASSERT_GT(gateCol, bossCol);
  EXPECT_LT(gateCol, course.end - tools::kCourseGoalCols) << "the gate stands before the goal";
  const int floor = course.floorRow[static_cast<size_t>(bossCol)];
  EXPECT_EQ(bossRow, floor - 1) << "the boss stands on the floor";
  EXPECT_EQ(gateRow, course.floorRow[static_cast<size_t>(gateCol)] - 2)
      << "the gate's three cells close the floor's first three rows";
  // Room to fight: flat unbroken floor a view wide left of the gate.
  for (int col = gateCol - 20; col <= gateCol; ++col) {
    EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], floor) << "column " << col;
  }
}

TEST(StageCoursesTest, ACourseRunsBelowTheUsualLowestFloorOnlyWhenItsLineAllowsIt) {
  StageLayout deep{7, "____________", 0, {}, 36, 30};
  EXPECT_NE(BuildCourse(deep, false).error, "");
  deep.lowestFloor = 33;
  const StageCourse course = BuildCourse(deep, false);
  EXPECT_EQ(course.error, "");
  EXPECT_EQ(course.floorRow[0], 30);
}

TEST(StageCoursesTest, StageElevenBossStandsOnFlatGroundBeforeItsGate) {
  const StageCourse course = BuildStageCourse(11, false);
  ASSERT_EQ(course.error, "");
  constexpr int kBossCode = 64 + 24, kGateCode = 64 + 12;
  int bosses = 0, bossCol = -1, bossRow = -1, gateCol = -1;
  bool mustKill = false;
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode == kBossCode) {
      ++bosses;
      bossCol = e.col;
      bossRow = e.row;
      mustKill = e.mustKill;
    }
    if (e.spawnCode == kGateCode) gateCol = e.col;
  }
  ASSERT_EQ(bosses, 1);
  EXPECT_TRUE(mustKill);
  // The gate shuts the way between the boss and the goal.
  ASSERT_GT(gateCol, bossCol);
  EXPECT_LT(gateCol, course.end - tools::kCourseGoalCols);
  // From well left of the boss to the gate the floor is one flat level just
  // under the boss's cell: room for its keep-away walk and its dash.
  for (int col = bossCol - 8; col <= gateCol; ++col) {
    EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], bossRow + 1) << "column " << col;
  }
}

}  // namespace

TEST(StageCoursesTest, StageEightFootholdsSpanTheirGapsAndTheBossFliesOverFloorRow18) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    const StageCourse course = BuildStageCourse(8, easy);
    ASSERT_EQ(course.error, "");
    auto floor = [&](int col) { return course.floorRow[static_cast<size_t>(col)]; };
    std::multiset<int> variants;
    int sceneFootholds = 0, bosses = 0, anchors = 0, spawners = 0;
    for (const tools::PlacedEnemy& e : course.enemies) {
      SCOPED_TRACE(testing::Message() << "code " << e.spawnCode << " at " << e.col);
      if (e.spawnCode == 64 + 27) {
        // A foothold's cell is its gap's middle column, in the floor row of
        // the ground either side: its block (96 px wide, top 16 px above the
        // cell's centre) bridges the gap level with that floor.
        variants.insert(e.param < 0 ? 0 : e.param);
        for (int col = e.col - 1; col <= e.col + 1; ++col) EXPECT_EQ(floor(col), -1);
        EXPECT_EQ(floor(e.col - 2), e.row);
        EXPECT_EQ(floor(e.col + 2), e.row);
        if (e.col >= 164) ++sceneFootholds;
      } else if (e.spawnCode == 64 + 25) {
        ++bosses;
        EXPECT_TRUE(e.mustKill);
        EXPECT_GE(e.col * 32 + 16, 5504);
        EXPECT_LE(e.col * 32 + 16, 6080);
        for (int col = 176; col < 188; ++col) EXPECT_EQ(floor(col), 18) << col;
      } else if (e.spawnCode == 28) {
        ++anchors;
        EXPECT_LE(e.scene, 4);  // in place before the mech reaches column 164
      } else if (e.spawnCode == 26) {
        ++spawners;
        EXPECT_GE(e.param, 1);  // parameter 0 would never release anything
      }
    }
    EXPECT_EQ(variants, (std::multiset<int>{0, 0, 1, 2}));
    EXPECT_EQ(sceneFootholds, 1);
    EXPECT_EQ(bosses, 1);
    EXPECT_EQ(anchors, 1);
    EXPECT_EQ(spawners, 2);
  }
}

namespace {

// Stage 9: the gear lift waits in a shaft cut from the upper floor down to
// the map's last row, its deck (384 px about the lift's centre, 16 px right
// of its cell's) spanning x 448-832 flush with the upper floor; a lift that
// falls to y 3136 rests on the shaft's floor with its deck level with the
// lower landing the course goes on from.
TEST(StageCoursesTest, StageNineShaftHoldsTheDescendingLiftAndLandsItLevelWithTheWayOut) {
  const StageCourse course = BuildStageCourse(9, false);
  ASSERT_EQ(course.error, "");
  ASSERT_EQ(course.height, 100);
  const tools::PlacedEnemy* lift = nullptr;
  const tools::PlacedEnemy* spider = nullptr;
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode == 3 * 64 + 24) lift = &e;
    if (e.spawnCode == 1 * 64 + 25) spider = &e;
  }
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(spider, nullptr);
  const int liftX = lift->col * 32 + 16 + 16;
  const int liftY = lift->row * 32 + 16 - 16;
  EXPECT_EQ(liftX - 192, 448);
  EXPECT_EQ(liftX + 192, 832);
  const int upperFloor = course.floorRow[static_cast<size_t>(448 / 32 - 1)];
  EXPECT_EQ(liftY - 32, upperFloor * 32);  // the deck flush with the upper floor
  // The spider hangs over the lift, above the deck, and must die.
  EXPECT_EQ(spider->col, lift->col);
  EXPECT_LT(spider->row, upperFloor - 8);
  EXPECT_TRUE(spider->mustKill);
  // Open from the map's top to its last row under the whole deck.
  for (int col = 448 / 32; col < 832 / 32; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1);
    for (int row = 0; row < course.height - 1; ++row) {
      ASSERT_NE(Cell(course, kStageLayerMarker, col, row), 1) << row;
    }
  }
  // Resting at y 3136, the deck's bottom sits on the last row and its top
  // is the lower landing's floor.
  EXPECT_EQ(3136 + 32, (course.height - 1) * 32);
  const int lowerFloor = course.floorRow[static_cast<size_t>(832 / 32)];
  EXPECT_EQ(3136 - 32, lowerFloor * 32);
  EXPECT_EQ(course.floorRow.back(), lowerFloor);
  EXPECT_GE(course.goal.x1, 832);
}

}  // namespace

namespace {

TEST(StageCoursesTest, AnItemPlacerCarriesItsItemInTheMapsParameterAndVariantCodes) {
  // The map's codes: a parameter p of 1-15 is the marker 160 + p in the
  // placer's cell (0 has no marker); the vertical variant is the scene + 8
  // in the hint layer and lays the item of the parameter + 16.
  struct Case {
    int itemType;
    int marker;  // -1 none
    bool vertical;
  };
  const Case cases[] = {
      {0, -1, false},  {1, 161, false}, {7, 167, false},  {8, 168, false}, {15, 175, false},
      {16, -1, true},  {19, 163, true}, {23, 167, true},  {24, 168, true}, {25, 169, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.itemType);
    const StageCourse course = Build("____________", {tools::ItemPlacer(c.itemType, 20)});
    ASSERT_EQ(course.error, "");
    // The course's standard enemies stand elsewhere; the AREA's own
    // placers carry no parameter.
    const auto placer = std::find_if(course.enemies.begin(), course.enemies.end(),
                                     [](const tools::PlacedEnemy& e) {
                                       return e.spawnCode % 64 == 23 && e.param >= 0;
                                     });
    ASSERT_NE(placer, course.enemies.end());
    ASSERT_EQ(placer->col, 20);
    EXPECT_EQ(placer->row, tools::kCourseStartFloor - 1);  // standing on the floor
    EXPECT_EQ(Cell(course, kStageLayerEnemy, 20, placer->row), 23 + 1);  // band 0, type 23
    EXPECT_EQ(Cell(course, kStageLayerMarker, 20, placer->row), c.marker);
    EXPECT_EQ(Cell(course, kStageLayerHint, 20, placer->row), placer->scene + (c.vertical ? 8 : 0));
  }
}

TEST(StageCoursesTest, EveryCampaignItemLiesOnItsStageNearItsColumn) {
  for (const tools::CourseItem& item : tools::CourseItems()) {
    SCOPED_TRACE(testing::Message() << "stage " << item.stage << " item " << item.itemType);
    for (bool easy : {false, true}) {
      if (easy && !tools::StageHasEasyMap(item.stage)) continue;
      const StageCourse course = BuildStageCourse(item.stage, easy);
      ASSERT_EQ(course.error, "");
      const tools::SetPiece wanted = tools::ItemPlacer(item.itemType, item.col);
      const int col = item.col < 0 ? course.end + item.col : item.col;
      // The climb lays its items on its ledges instead.
      const auto onALedge = [](const tools::PlacedEnemy& e) {
        for (const tools::ClimbLedge& ledge : tools::FireClimbLedges()) {
          if (e.row == ledge.row - 1 && e.col >= ledge.firstCol && e.col <= ledge.lastCol) return true;
        }
        return false;
      };
      bool found = false;
      for (const tools::PlacedEnemy& e : course.enemies) {
        // The staircase ride lays them on its start floor, the carrier ride
        // on the deck.
        const bool onFloor = item.stage == tools::kStaircaseStage
                                 ? e.row == tools::kStaircaseStartFloor - 1 &&
                                       course.floorRow[static_cast<size_t>(e.col)] == e.row + 1
                                 : std::abs(e.col - col) <= 8 &&
                                       e.row == course.floorRow[static_cast<size_t>(e.col)] - 1;
        const bool onTheDeck = e.row == tools::kCarrierDeckRow - 1 &&
                               e.col >= tools::kCarrierDeckFirstCol &&
                               e.col < tools::kCarrierDeckFirstCol + tools::kCarrierDeckCols;
        // The final boss's arena lays them on its floor on the way in.
        const bool inTheArena = e.row == tools::kFinalBossFloor - 1 &&
                                e.col < tools::kFinalBossShaftFirstCol &&
                                e.col >= tools::kFinalBossWallCols;
        const bool where = item.stage == tools::kFireClimbStage      ? onALedge(e)
                           : item.stage == tools::kCarrierBattleStage ? onTheDeck
                           : item.stage == tools::kFinalBossStage     ? inTheArena
                                                                      : onFloor;
        found = found || (e.spawnCode == wanted.spawnCode && e.param == wanted.param &&
                          e.verticalVariant == wanted.verticalVariant && where);
      }
      EXPECT_TRUE(found) << (easy ? "easy map" : "map");
    }
  }
}

}  // namespace

// Stage 40's ride: the deck stands level with the start floor, which ends
// at the deck's left end; the shaft's floor under the deck's whole way down
// stays below the deck and its six steps (the deck moves as far right as
// down, from its cell to y 3088), 96 px below the deck's top at its left
// end, so a mech dropping off behind lands within a jump of it; the landing
// starts right of the deck's right end at its stop, level with its top; the
// gate and the must-kill drone whose end opens it wait over the landing,
// before the goal; behind the play the near layer's girder rows fill the
// whole scenery grid.
TEST(StageCoursesTest, TheStaircaseShaftClearsTheLiftAllTheWayDownToTheLanding) {
  for (bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy" : "hard");
    const StageCourse course = BuildStageCourse(tools::kStaircaseStage, easy);
    ASSERT_EQ(course.error, "");
    const auto shape = [&](int col, int row) { return Cell(course, kStageLayerMarker, col, row); };
    // The ground's surface at x: a falling slope cell (shape 3) drops 32 px
    // over its column.
    const auto surfaceY = [&](double x) {
      const int col = static_cast<int>(x) / 32;
      for (int row = 0; row < course.height; ++row) {
        const int s = shape(col, row);
        if (s == 3) return row * 32 + (x - col * 32);
        if (s == 1) return static_cast<double>(row * 32);
      }
      return 1e9;
    };
    const tools::PlacedEnemy* deck = nullptr;
    const tools::PlacedEnemy* gate = nullptr;
    const tools::PlacedEnemy* mustKill = nullptr;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == 3 * 64 + 24) deck = &e;
      if (e.spawnCode == 64 + 26) gate = &e;
      if (e.mustKill) mustKill = &e;
    }
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(mustKill, nullptr);
    EXPECT_EQ(deck->col, tools::kStaircaseDeckCol);
    EXPECT_EQ(deck->row, tools::kStaircaseStartFloor);
    EXPECT_EQ(deck->scene, 1);
    // The deck in play: 16 px right of its cell's centre, its top 16 px up.
    const double startX = deck->col * 32 + 32, startY = deck->row * 32 + 16;
    EXPECT_EQ(startY - 16, tools::kStaircaseStartFloor * 32) << "level with the start floor";
    for (int col = 0; col < tools::kStaircaseDeckCol - 5; ++col) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], tools::kStaircaseStartFloor) << col;
    }
    EXPECT_EQ(surfaceY(startX - 192), startY - 16 + 96) << "a jump below the deck's left end";
    struct Box { double dx, dy, half; };
    const Box boxes[] = {{0, 0, 192},     {128, 32, 16}, {96, 64, 16}, {64, 96, 16},
                         {32, 128, 16},   {0, 160, 16},  {-32, 192, 16}};
    for (double y = startY; y <= 3088; y += 8) {
      const double x = startX + (y - startY);
      for (const Box& b : boxes) {
        for (double edge : {-b.half, b.half - 1}) {
          const double bx = x + b.dx + edge;
          if (bx >= tools::StaircaseLandingCol() * 32) continue;
          EXPECT_GT(surfaceY(bx), y + b.dy + 16) << "deck at " << x << ", " << y;
        }
      }
    }
    const double stopX = startX + (3088 - startY);
    const int landing = tools::StaircaseLandingCol();
    EXPECT_GE(landing * 32, stopX + 192);
    EXPECT_LT(landing * 32, stopX + 192 + 32);
    EXPECT_EQ(tools::kStaircaseLandingFloor * 32, 3088 - 16) << "level with the stopped deck";
    for (int col = landing; col < course.width; ++col) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], tools::kStaircaseLandingFloor) << col;
    }
    EXPECT_EQ(gate->row, tools::kStaircaseLandingFloor - 2);
    EXPECT_GT(gate->col, landing);
    EXPECT_LT(gate->col * 32, course.goal.x1);
    EXPECT_EQ(course.goal.y2, tools::kStaircaseLandingFloor * 32);
    EXPECT_EQ(course.goal.x2, course.end * 32);
    for (uint32_t row = 0; row < course.scenery.height; ++row) {
      for (uint32_t col = 0; col < course.scenery.width; ++col) {
        const int chip = GetFmfImageCell(course.scenery, kSceneryLayerNear, col, row);
        EXPECT_EQ(chip / 16, tools::NearGirdersFirstRow(16) + static_cast<int>(row));
      }
    }
  }
}

// Stage 23's climb: the mech starts on the shaft's floor with the fire's
// object in the ground below it, out of the view; every ledge lies a jump
// above the one before (the jump alone rises 96 px) and overlaps it, the top
// floor one step above the last; the wake trigger spans the shaft over the
// second ledge; the goal stands on the top floor where it leaves the shaft,
// and the floor runs on past the camera's bound for the walk out. The
// nozzles stand in their cells with their parameters: right from the left
// wall, left from the right wall, down from cells hanging in the air.
TEST(StageCoursesTest, StageTwentyThreeIsAClimbAheadOfTheFire) {
  for (bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy map" : "map");
    const StageCourse course = BuildStageCourse(tools::kFireClimbStage, easy);
    ASSERT_EQ(course.error, "");
    const int startFloor = course.start.row + 1;
    EXPECT_EQ(Cell(course, kStageLayerMarker, course.start.col, startFloor), 1);
    EXPECT_EQ(course.bounds.y2, course.height * 32);

    const std::vector<tools::ClimbLedge> ledges = tools::FireClimbLedges();
    ASSERT_EQ(ledges.size(), static_cast<size_t>(tools::kClimbLedges));
    int below = startFloor, belowFirst = 2, belowLast = course.end - 3;
    for (const tools::ClimbLedge& ledge : ledges) {
      SCOPED_TRACE(testing::Message() << "ledge in row " << ledge.row);
      EXPECT_GE(below - ledge.row, 3);
      EXPECT_LE((below - ledge.row) * 32, 128) << "within a jump and the jet";
      EXPECT_LE(ledge.firstCol, belowLast - 1) << "overlapping the footing below";
      EXPECT_GE(ledge.lastCol, belowFirst + 1);
      for (int col = ledge.firstCol; col <= ledge.lastCol; ++col) {
        EXPECT_EQ(Cell(course, kStageLayerMarker, col, ledge.row), 33) << "a one-way floor";
        const int above = Cell(course, kStageLayerMarker, col, ledge.row - 1);
        EXPECT_TRUE(above < 1 || above >= 48) << "room above, a marker at most";
      }
      below = ledge.row;
      belowFirst = ledge.firstCol;
      belowLast = ledge.lastCol;
    }
    EXPECT_EQ(below - tools::kClimbTopFloor, tools::kClimbLedgeStep);

    // The goal on the top floor, its floor running on to the map's edge.
    EXPECT_EQ(course.goal.y2, tools::kClimbTopFloor * 32);
    EXPECT_EQ(course.goal.x2, course.end * 32);
    EXPECT_EQ(course.exitDirection, 0);
    EXPECT_GE((course.width - course.end) * 32, 160 * 3);
    for (int col = course.goal.x1 / 32; col < course.width; ++col) {
      const int shape = Cell(course, kStageLayerMarker, col, tools::kClimbTopFloor);
      EXPECT_TRUE(shape == 1 || shape == 33) << "column " << col;
    }

    // The fire below the start and below the view's foot, the nozzles in
    // their cells.
    struct Piece {
      int code, col, row, param;
    };
    const Piece pieces[] = {
        {64 + 24, 12, 63, -1}, {64 + 25, 1, 52, 0},  {64 + 25, 22, 44, 2}, {64 + 25, 20, 29, 3},
        {64 + 25, 1, 36, 4},   {64 + 25, 22, 20, 6}, {64 + 25, 3, 13, 5},
    };
    for (const Piece& p : pieces) {
      SCOPED_TRACE(testing::Message() << "piece " << p.code << " at " << p.col << ", " << p.row);
      const auto found = std::find_if(course.enemies.begin(), course.enemies.end(),
                                      [&](const tools::PlacedEnemy& e) {
                                        return e.col == p.col && e.row == p.row;
                                      });
      ASSERT_NE(found, course.enemies.end());
      EXPECT_EQ(found->spawnCode, p.code);
      EXPECT_EQ(found->param, p.param);
      EXPECT_EQ(found->scene, 1) << "every piece enters with the stage";
      EXPECT_EQ(Cell(course, kStageLayerEnemy, p.col, p.row), p.code + 1);
    }
    const int fireY = 63 * 32 + 16 + 64;
    EXPECT_GT(fireY, course.height * 32) << "the fire starts below the lowest view";
    EXPECT_GT(fireY - 200, startFloor * 32) << "and well below the mech";

    // The wake trigger over the second ledge.
    EXPECT_EQ(Cell(course, kStageLayerMarker, 2, tools::kClimbWakeTopRow), 196);
    EXPECT_EQ(Cell(course, kStageLayerMarker, course.end - 3, tools::kClimbWakeBottomRow), 197);
    EXPECT_GT(ledges[1].row * 32 - 32, tools::kClimbWakeTopRow * 32);
    EXPECT_LT(ledges[1].row * 32 - 32, (tools::kClimbWakeBottomRow + 1) * 32);
  }
}

// Whether a column holds any floor, slope or one-way cell.
bool HasGround(const StageCourse& course, int col) {
  for (int row = 0; row < course.height; ++row) {
    const int shape = Cell(course, kStageLayerMarker, col, row);
    if (shape >= 1 && shape < 48) return true;
  }
  return false;
}

TEST(StageCoursesTest, StageTwentyFiveLaunchesFromTheDeckFliesOverOpenSkyAndLandsBeforeTheGoal) {
  for (bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy map" : "map");
    const StageCourse course = BuildStageCourse(tools::kFlightStage, easy);
    ASSERT_EQ(course.error, "");
    const int landingX = tools::kFlightLandingCol * 32;
    // Scene 5 is the landing zone: it starts where the ground does and
    // reaches over the goal, so the mech can walk into it inside the view's
    // box; from its first column to the end there is ground underfoot.
    EXPECT_EQ(course.triggers[4].x1, landingX);
    EXPECT_GE(course.triggers[4].x2, course.goal.x1 + 64);
    for (int col = tools::kFlightLandingCol; col < course.end; ++col) {
      EXPECT_TRUE(HasGround(course, col)) << "column " << col;
    }
    // Scenes 2 to 4 fly over open sky.
    for (int col = course.triggers[1].x1 / 32; col < landingX / 32; ++col) {
      EXPECT_FALSE(HasGround(course, col)) << "column " << col;
    }
    // The deck and the catapult stand on the start floor and enter with the
    // stage; the flyers come in scenes 2 and 3, high over the sky's floor
    // row; nothing else is placed but the items on the landing.
    std::multiset<int> types;
    for (const tools::PlacedEnemy& e : course.enemies) {
      const int type = e.spawnCode % 64;
      types.insert(type);
      SCOPED_TRACE(testing::Message() << "type " << type << " at " << e.col);
      if (type == 25 || type == 26) {
        EXPECT_EQ(e.scene, 1);
        EXPECT_EQ(e.spawnCode / 64, 1);
        EXPECT_LT(e.col, course.triggers[1].x1 / 32);
        EXPECT_TRUE(HasGround(course, e.col));
      } else if (type >= 27 && type <= 30) {
        EXPECT_TRUE(e.scene == 2 || e.scene == 3);
        EXPECT_EQ(e.spawnCode / 64, 2);
        EXPECT_FALSE(HasGround(course, e.col));
      } else {
        EXPECT_EQ(type, 23) << "no standard enemy in the air";
        EXPECT_GE(e.col, tools::kFlightLandingCol);
      }
    }
    EXPECT_EQ(types.count(25), 1u);
    EXPECT_EQ(types.count(26), 1u);
    EXPECT_EQ(types.count(24), 0u) << "the stage events drop the booster";
    for (int flyer : {27, 28, 29, 30}) EXPECT_GE(types.count(flyer), 1u) << flyer;
  }
}

// Stage 37: the deck is the only ground in the sky, with the mech starting
// on it and the near carrier's cell in its middle a row under its top, so
// that the cells the carrier clears as it sheds (14 columns left of its
// cell to 13 right, 3 rows up to 2 down) are exactly the deck's; the
// carrier's y (its cell's centre) lies 48 px under the deck's top, where its
// block's top lies once it sheds. The wave spawner hangs over the deck, and
// ground at the map's foot lies under the crash (the carrier stops at
// y 2256, its box 48 px below) and runs on to the goal.
TEST(StageCoursesTest, StageThirtySevenRidesTheCarriersDeckThroughTheSky) {
  const StageCourse course = BuildStageCourse(tools::kCarrierBattleStage, false);
  ASSERT_EQ(course.error, "");
  const tools::PlacedEnemy* carrier = nullptr;
  const tools::PlacedEnemy* spawner = nullptr;
  for (const tools::PlacedEnemy& e : course.enemies) {
    if (e.spawnCode == 64 + 24) carrier = &e;
    if (e.spawnCode == 64 + 30) spawner = &e;
  }
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(carrier->scene, 1);
  EXPECT_EQ(spawner->scene, 1);
  EXPECT_FALSE(carrier->mustKill);
  EXPECT_FALSE(spawner->mustKill) << "the spawner counts itself";
  const int deckTopY = tools::kCarrierDeckRow * 32;
  EXPECT_EQ(deckTopY, 576);
  EXPECT_EQ(carrier->row * 32 + 16 - 48, deckTopY);
  for (int col = 0; col < course.width; ++col) {
    SCOPED_TRACE(testing::Message() << "column " << col);
    const bool deck = col >= carrier->col - 14 && col <= carrier->col + 13;
    for (int row = carrier->row - 3; row <= carrier->row + 2; ++row) {
      const int shape = Cell(course, kStageLayerMarker, col, row);
      if (!deck) {
        EXPECT_FALSE(shape >= 1 && shape < 48) << "row " << row;
      }
    }
    if (deck) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], tools::kCarrierDeckRow);
      EXPECT_EQ(Cell(course, kStageLayerTerrain, col, tools::kCarrierDeckRow), -1)
          << "the carrier's picture is the deck";
    }
  }
  EXPECT_EQ(Cell(course, kStageLayerMarker, carrier->col - 14, tools::kCarrierDeckRow), 1);
  EXPECT_EQ(Cell(course, kStageLayerMarker, carrier->col + 13, tools::kCarrierDeckRow), 1);
  EXPECT_GE(course.start.col, carrier->col - 14);
  EXPECT_LE(course.start.col, carrier->col + 13);
  EXPECT_EQ(course.start.row, tools::kCarrierDeckRow - 1);
  EXPECT_LT(spawner->row, tools::kCarrierDeckRow - 4);
  // The crash: the carrier's box bottom at y 2256 + 48 on the ground.
  EXPECT_EQ(tools::kCarrierCrashFloor * 32, 2256 + 48);
  for (int col = carrier->col - 7; col < course.width; ++col) {
    EXPECT_EQ(Cell(course, kStageLayerMarker, col, tools::kCarrierCrashFloor), 1) << col;
  }
  // The deck is in scene 1's trigger.
  EXPECT_GE(course.triggers[0].x2, (carrier->col + 14) * 32);
}

// Stage 26: the arm under the roof in the first scene with its cores in
// the start's view; the floor hatches meeting over the pit from bank to
// bank at rest (each 176 px wide, the left one resting 72 px right of its
// cell, the right one 72 px left); the shutters a row above the floor; the
// wall hatch in the overhang's ceiling and the wide one in the floor's top
// row; the end wall two rows into the ground past the goal, its wall over
// the rows its two breaks open, and the goal's first two columns open.
// Behind the play, the AREA sheet's wall rows over every cell.
// Stage 27: the hatch hangs under a ceiling of scene 2, its DANGER sign on the
// floor's side; the explosion wall waits at scene 2's start, behind the
// hatch; the gate holds the mech in scene 2 and stands on the bank before
// the open sky; the jet platform's deck (16 px over its centre, 96 px either
// side) lies a row above the bank and reaches back over the bank's edge;
// the open sky runs on to the goal's ground, which lies no higher than the
// bank, so the carried mech clears it; no AREA enemy beyond scene 1 counts
// as must-kill, so the hatch's alone hold the wall.
TEST(StageCoursesTest, StageTwentySevenPutsItsHatchWallGateAndJetPlatformWhereTheyWork) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy" : "normal");
    const StageCourse course = BuildStageCourse(27, easy);
    ASSERT_EQ(course.error, "");
    const auto solid = [&](int col, int row) {
      return Cell(course, kStageLayerMarker, col, row) == 1;
    };
    const tools::PlacedEnemy* hatch = FindPlaced(course, 192 + 28);
    const tools::PlacedEnemy* wall = FindPlaced(course, 64 + 25);
    const tools::PlacedEnemy* gate = FindPlaced(course, 64 + 12);
    const tools::PlacedEnemy* jet = FindPlaced(course, 64 + 24);
    ASSERT_TRUE(hatch && wall && gate && jet);
    const int16_t scene2 = static_cast<int16_t>(course.triggers[1].x1 / 32);
    const int16_t scene3 = static_cast<int16_t>(course.triggers[2].x1 / 32);
    for (const tools::PlacedEnemy* e : {hatch, wall, gate, jet}) EXPECT_EQ(e->scene, 2);
    EXPECT_EQ(hatch->param, 0) << "a ceiling hatch";
    const int bankFloor = course.floorRow[static_cast<size_t>(gate->col)];
    EXPECT_TRUE(solid(hatch->col, hatch->row - 1)) << "right under the ceiling";
    for (int row = hatch->row + 1; row < bankFloor; ++row) {
      EXPECT_FALSE(solid(hatch->col, row)) << "open below it, row " << row;
    }
    EXPECT_EQ(wall->col, scene2);
    EXPECT_LT(wall->col, hatch->col);
    EXPECT_GT(gate->col, hatch->col);
    EXPECT_LT(gate->col, scene3) << "the mech waits at the gate in scene 2";
    // The bank runs from the gate to the open sky.
    int bankEnd = gate->col;
    while (course.floorRow[static_cast<size_t>(bankEnd + 1)] == bankFloor) ++bankEnd;
    const double deckTop = jet->row * 32 + 16 - 16;
    EXPECT_EQ(deckTop, (bankFloor - 1) * 32) << "a row above the bank";
    EXPECT_EQ(jet->col * 32 + 16 - 96, (bankEnd + 1) * 32 - 16) << "16 px over the bank's edge";
    EXPECT_GT(jet->col, bankEnd);
    int col = bankEnd + 1;
    for (; course.floorRow[static_cast<size_t>(col)] < 0 && !solid(col, bankFloor); ++col) {
    }
    EXPECT_GE(col - bankEnd - 1, 16) << "open sky to fly over";
    for (; col < course.width; ++col) {
      if (course.floorRow[static_cast<size_t>(col)] >= 0) {
        EXPECT_GE(course.floorRow[static_cast<size_t>(col)], bankFloor) << "column " << col;
      }
    }
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (IsStandardCode(course, e) && e.col >= scene2) {
        EXPECT_FALSE(e.mustKill) << "code " << e.spawnCode << " at column " << e.col;
      }
    }
  }
}

TEST(StageCoursesTest, StageTwentySixPutsItsArmHatchesShuttersAndEndWallWhereTheyWork) {
  for (const bool easy : {false, true}) {
    SCOPED_TRACE(easy ? "easy" : "normal");
    const StageCourse course = BuildStageCourse(26, easy);
    ASSERT_EQ(course.error, "");
    const auto solid = [&](int col, int row) {
      return Cell(course, kStageLayerMarker, col, row) == 1;
    };
    std::vector<const tools::PlacedEnemy*> hatches, shutters;
    const tools::PlacedEnemy *arm = nullptr, *wallHatch = nullptr, *wideHatch = nullptr,
                             *endWall = nullptr;
    for (const tools::PlacedEnemy& e : course.enemies) {
      switch (e.spawnCode) {
        case 64 + 24: arm = &e; break;
        case 192 + 25: hatches.push_back(&e); break;
        case 192 + 27: shutters.push_back(&e); break;
        case 192 + 28: wallHatch = &e; break;
        case 192 + 29: wideHatch = &e; break;
        case 192 + 26: endWall = &e; break;
        default: break;
      }
    }
    ASSERT_TRUE(arm && wallHatch && wideHatch && endWall);
    EXPECT_EQ(arm->scene, 1);
    EXPECT_TRUE(solid(arm->col, arm->row - 1)) << "the roof right above it";
    EXPECT_LT(arm->col * 32 + 16 + 65, 640) << "its cores in the start's view";
    ASSERT_EQ(hatches.size(), 2u);
    const double leftRest = hatches[0]->col * 32 + 16 + 72;
    const double rightRest = hatches[1]->col * 32 + 16 - 72;
    EXPECT_EQ(hatches[0]->param, 0);
    EXPECT_EQ(hatches[1]->param, 1);
    EXPECT_DOUBLE_EQ(leftRest + 88, rightRest - 88) << "they meet";
    const int bankLeft = static_cast<int>(leftRest - 88) / 32 - 1;
    const int bankRight = static_cast<int>(rightRest + 88) / 32;
    EXPECT_GE(course.floorRow[static_cast<size_t>(bankLeft)], 0);
    EXPECT_GE(course.floorRow[static_cast<size_t>(bankRight)], 0);
    for (int col = bankLeft + 1; col < bankRight; ++col) {
      EXPECT_EQ(course.floorRow[static_cast<size_t>(col)], -1) << "the pit at column " << col;
    }
    for (const tools::PlacedEnemy* h : hatches) {
      EXPECT_EQ(h->row, course.floorRow[static_cast<size_t>(bankLeft)]);
      EXPECT_EQ(h->scene, 1);
    }
    ASSERT_EQ(shutters.size(), 2u);
    for (const tools::PlacedEnemy* s : shutters) {
      EXPECT_EQ(s->row, course.floorRow[static_cast<size_t>(s->col)] - 2);
      EXPECT_EQ(s->param, 0);
      EXPECT_EQ(s->scene, 1);
      EXPECT_GT(s->col, bankRight);
    }
    EXPECT_TRUE(solid(wallHatch->col, wallHatch->row - 1)) << "in the ceiling";
    const int floor = course.floorRow.back();
    EXPECT_EQ(wideHatch->row, floor) << "in the floor's top row";
    EXPECT_EQ(course.floorRow[static_cast<size_t>(wideHatch->col)], -1) << "no footing on it";
    EXPECT_EQ(wideHatch->param, 5);
    EXPECT_EQ(endWall->row, floor + 2);
    EXPECT_GE(endWall->col * 32, course.end * 32) << "past the goal";
    for (int col = endWall->col - 4; col <= endWall->col + 1; ++col) {
      for (int row : {endWall->row - 3, endWall->row - 4}) {
        EXPECT_TRUE(solid(col, row) || col == course.end - 1) << col << ", " << row;
      }
    }
    for (int col = endWall->col - 8; col <= endWall->col - 3; ++col) {
      for (int row : {endWall->row - 12, endWall->row - 13}) {
        EXPECT_TRUE(solid(col, row)) << col << ", " << row;
      }
    }
    for (int col = course.goal.x1 / 32; col < endWall->col - 4; ++col) {
      EXPECT_FALSE(solid(col, floor - 1)) << "the goal's column " << col;
    }
    for (uint32_t row = 0; row < course.scenery.height; ++row) {
      for (uint32_t col = 0; col < course.scenery.width; ++col) {
        const int chip = GetFmfImageCell(course.scenery, kSceneryLayerNear, col, row);
        EXPECT_EQ(chip / 16, tools::NearGirdersFirstRow(16) + static_cast<int>(row));
      }
    }
  }
}

namespace {

// Stage 41: the lift's cells line up with the shaft, the floors on its two
// sides and the rows it rides; the spawners wait on the lower landing.
TEST(StageCoursesTest, StageFortyOnesLiftSpansItsShaftFromTheWayInDownToTheLowerLanding) {
  for (bool easy : {false, true}) {
    SCOPED_TRACE(easy);
    const StageCourse course = BuildStageCourse(41, easy);
    ASSERT_EQ(course.error, "");
    const tools::PlacedEnemy* lift = nullptr;
    std::vector<const tools::PlacedEnemy*> spawners;
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == 64 + 24) lift = &e;
      if (e.spawnCode >= 64 + 25 && e.spawnCode <= 64 + 27) spawners.push_back(&e);
    }
    ASSERT_NE(lift, nullptr);
    // The lift waits 13 rows (416 px) above its cell, its deck covering the
    // cell left of its own to two right: the top floor it writes there is
    // level with the way in, and at the bottom its cells' row is the lower
    // landing's floor.
    const int top = lift->row - 13;
    EXPECT_EQ(course.floorRow[static_cast<size_t>(lift->col - 2)], top);
    EXPECT_EQ(course.floorRow[static_cast<size_t>(lift->col + 3)], lift->row);
    EXPECT_EQ(course.floorRow.back(), lift->row);
    for (int col = lift->col - 1; col <= lift->col + 2; ++col) {
      SCOPED_TRACE(col);
      for (int row = 0; row <= lift->row; ++row) ASSERT_NE(Cell(course, kStageLayerMarker, col, row), 1) << row;
    }
    // It enters before the mech comes within a view's width of it.
    EXPECT_LT(course.triggers[lift->scene - 1].x1, (lift->col - 20) * 32);
    // The three spawners stand on the lower landing beyond the shaft,
    // sending their waves left, in a scene of their own after the lift's.
    ASSERT_EQ(spawners.size(), 3u);
    for (const tools::PlacedEnemy* s : spawners) {
      SCOPED_TRACE(s->spawnCode);
      EXPECT_GT(s->col, lift->col + 3);
      EXPECT_GT(s->scene, lift->scene);
      EXPECT_EQ(s->param, 2);
      EXPECT_FALSE(s->mustKill) << "they count themselves";
      EXPECT_LE(s->row, lift->row - 1);
    }
    EXPECT_GE(course.goal.x1, spawners.back()->col * 32);
  }
}

}  // namespace

namespace {

// Stage 42: the arena's figures. The floor's top is the line y 3104, the
// wall's face the line x 192; the lift's deck (12 columns from five left of
// its cell, its top 48 px above its centre, 16 px right of its cell's
// centre) is level with the floor once up and fills the shaft; the shutter
// halves (192 px wide, 16 px right of their cells' centres) close it level
// with the floor; the walker's feet (its cell's bottom) stand on that level,
// right of the line x 736 it staggers back to; the gate's three cells lie in
// the wall's face just above the floor; the map is tall enough for the
// flight's view to climb above y 2450, over an open shaft up to its top.
TEST(StageCoursesTest, StageFortyTwosArenaLiesAtTheFootOfTheShaftWhereItsSetPiecesWork) {
  const StageCourse course = BuildStageCourse(tools::kFinalBossStage, false);
  ASSERT_EQ(course.error, "");
  EXPECT_FALSE(tools::StageHasEasyMap(tools::kFinalBossStage));
  const auto solid = [&](int col, int row) { return Cell(course, kStageLayerMarker, col, row) == 1; };
  const auto find = [&](int code, int param) -> const tools::PlacedEnemy* {
    for (const tools::PlacedEnemy& e : course.enemies) {
      if (e.spawnCode == code && e.param == param) return &e;
    }
    return nullptr;
  };
  const tools::PlacedEnemy* lift = find(64 + 34, -1);
  const tools::PlacedEnemy* left = find(64 + 34, 1);
  const tools::PlacedEnemy* right = find(64 + 34, 2);
  const tools::PlacedEnemy* walker = find(64 + 24, -1);
  const tools::PlacedEnemy* gate = find(64 + 28, 1);
  const tools::PlacedEnemy* director = find(64 + 29, -1);
  for (const tools::PlacedEnemy* e : {lift, left, right, walker, gate, director}) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->scene, 1) << e->spawnCode << " is there from the start";
  }
  constexpr int kFloorLine = 3104;
  // The arena's view (the map's last 400 px) lies below the line y 2450
  // that the climbing view passes before the walker's wreck goes.
  EXPECT_GT(course.height * 32 - 400, 2450);
  EXPECT_EQ(course.bounds.y2, course.height * 32);
  EXPECT_EQ(course.bounds.x1, 0);

  // The floor and the wall.
  const int floorRow = kFloorLine / 32;
  for (int col = 0; col < course.width; ++col) {
    SCOPED_TRACE(col);
    const bool wall = col * 32 < 192;
    const bool shaft = col * 32 >= lift->col * 32 + 32 - 192 && col * 32 < lift->col * 32 + 32 + 192;
    for (int row = 0; row < course.height - 1; ++row) {
      const bool gateCell = col == gate->col && row >= gate->row - 1 && row <= gate->row + 1;
      const bool want = wall ? !gateCell : !shaft && row >= floorRow;
      if (Cell(course, kStageLayerMarker, col, row) >= 128) continue;  // a marker
      ASSERT_EQ(solid(col, row), want) << "row " << row;
    }
  }
  // The lift's deck top, once up, lies on the floor line; the shutters'
  // tops too, and together they span the shaft.
  const double liftY = lift->row * 32 + 16;
  EXPECT_EQ(liftY - 48, kFloorLine);
  EXPECT_EQ(lift->row - 1, floorRow) << "the floor it writes is the floor's row";
  const double leftX = left->col * 32 + 32, rightX = right->col * 32 + 32;
  EXPECT_EQ(left->row * 32 + 32 - 32, kFloorLine);
  EXPECT_EQ(right->row * 32 + 32 - 32, kFloorLine);
  EXPECT_EQ(leftX - 96, lift->col * 32 + 32 - 192);
  EXPECT_EQ(leftX + 96, rightX - 96);
  EXPECT_EQ(rightX + 96, lift->col * 32 + 32 + 192);
  // The walker's feet (its body box 32 below its set-up y) on the deck,
  // right of where it staggers to, its walk target (672) inside the arena.
  EXPECT_EQ(walker->row * 32 + 32, kFloorLine);
  EXPECT_GT(walker->col * 32 + 16, 736);
  EXPECT_LT(walker->col * 32 + 16, course.end * 32);
  EXPECT_GT(672, 192);
  // The gate's cells are the three just above the floor in the wall's face.
  EXPECT_EQ(gate->col * 32 + 32, 192);
  EXPECT_EQ(gate->row + 1, floorRow - 1);
  // The shaft above the arena is open up to the map's top.
  for (int col = 6; col < course.end; ++col) {
    for (int row = 0; row < floorRow; ++row) ASSERT_FALSE(solid(col, row)) << col << "," << row;
  }
  // The mech starts on the floor left of the shaft, in scene 1, and scene 2
  // begins before it reaches the shaft; the other scenes are out of reach.
  const int startX = course.start.col * 32 + 16;
  EXPECT_EQ(course.start.row, floorRow - 1);
  EXPECT_GE(startX, course.triggers[0].x1);
  EXPECT_LT(startX, course.triggers[0].x2);
  EXPECT_EQ(course.triggers[1].x1, course.triggers[0].x2);
  EXPECT_LT(course.triggers[1].x1, lift->col * 32 + 32 - 192 - 64);
  EXPECT_LE(course.triggers[1].y1, kFloorLine - 96);
  EXPECT_GE(course.triggers[1].y2, kFloorLine);
  for (int i = 2; i < 6; ++i) {
    EXPECT_LT(course.triggers[i].y2, kFloorLine - 1000) << "scene " << i + 1;
    EXPECT_GT(course.triggers[i].x1, course.end * 32) << "scene " << i + 1;
  }
  EXPECT_LT(course.goal.y2, kFloorLine - 1000) << "no goal on foot";
  // The near scenery is the city-sky sheet (16 x 6 chips): plain sky up
  // the shaft, the skyline's three rows where the arena's view (grid y
  // 1400-1800 at half the camera's pace) sees them, every cell drawn.
  ASSERT_EQ(course.scenery.width, 16u);
  ASSERT_EQ(course.scenery.height, 28u);
  for (uint32_t row = 0; row < 28; ++row) {
    const uint32_t sheetRow = row < 22 ? 0 : row < 27 ? row - 21 : 5;
    for (uint32_t col = 0; col < 16; ++col) {
      EXPECT_EQ(GetFmfImageCell(course.scenery, kSceneryLayerNear, col, row), sheetRow * 16 + col)
          << row;
    }
  }
  // In the arena's view (top y 2800, grid y 1400) the floor line lies at
  // grid y 1400 + 304: the skyline starts below the view's top and its foot
  // lies under the floor, within a chip.
  const int viewTop = course.height * 32 - 400;
  const int floorInGrid = viewTop / 2 + (kFloorLine - viewTop);
  EXPECT_GE(24 * 64, viewTop / 2);
  EXPECT_GE(27 * 64, floorInGrid);
  EXPECT_LT(27 * 64, floorInGrid + 64);
}

}  // namespace
