// The stage load: map codes of every layer, the per-stage resets, the easy
// map, reloads, and maps that are missing, damaged or too large.
#include "world/stage_load.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/area_pictures.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/sound.h"
#include "platform/input.h"
#include "tools/fmf_writer.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_fixture.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"

namespace {

using stage_test::EmptyStageMap;
using stage_test::SmallScenery;
using stage_test::StageFolder;
using stage_test::WriteStage;

// Every test starts from a headless stage fixture that has been prepared for a fresh load. The
// globals it checks after LoadStage therefore come from that load and the files the test wrote,
// not from an earlier test.
class StageLoadTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    HeadlessStageTest::SetUp();
    stage_test::PrepareFreshStageLoad();  // HARD: the full map on every stage
  }

  // Writes the map (with a small scenery map) as stage `stage` and loads it.
  static bool WriteAndLoad(const FmfImage& map, int16_t stage = 2) {
    // Stage 2 is the default because it loads on every difficulty without any other set-up, and
    // most tests only care about how the map decodes.
    WriteStage(stage, map);
    return LoadStage(stage);
  }
};

// ---- cell decoding ------------------------------------------------------------

TEST_F(StageLoadTest, DecodesTheCellsOfEveryLayer) {
  struct Case {
    int layer;
    uint16_t raw;
    int32_t want;  // the grid cell the layer fills
  };
  // As these cases read, back and terrain cells give the high byte times 16 plus the low byte. For
  // example, 0x0102 gives 1*16+2 = 18 and 0x0F0F gives 255. A low byte of 16 or more, such as
  // 0x0120, is empty (-1). Enemy chips come out one lower (chip 65 gives 64), and 0 is empty
  // there. Empty marker cells read 0, not -1. The hint layer keeps raw codes such as 0x0052 = 82
  // as well as encoded ones, but drops a value like 80 that is not a code.
  const Case cases[] = {
      {kStageLayerBack, 0x0102, 18},       {kStageLayerBack, 0x0F0F, 255},
      {kStageLayerBack, 0xFFFF, -1},       {kStageLayerBack, 0x0120, -1},
      {kStageLayerTerrain, 0x0103, 19},    {kStageLayerTerrain, 0xFFFF, -1},
      {kStageLayerEnemy, 0x0000, -1},      {kStageLayerEnemy, EncodeFmfChip(1), 0},
      {kStageLayerEnemy, EncodeFmfChip(65), 64}, {kStageLayerEnemy, 0xFFFF, -1},
      {kStageLayerMarker, EncodeFmfChip(5), 5},  {kStageLayerMarker, EncodeFmfChip(33), 33},
      {kStageLayerMarker, 0xFFFF, 0},      {kStageLayerMarker, 0x0130, 0},
      {kStageLayerHint, 0x0021, 33},       {kStageLayerHint, EncodeFmfChip(33), 33},
      {kStageLayerHint, 0xFFFF, 0},        {kStageLayerHint, 0x0052, 82},
      {kStageLayerHint, 0x0050, 0},  // 80 is no code
  };
  FmfImage map = EmptyStageMap();
  // Each case gets its own column in row 2, so the column index doubles as the case index when the
  // results are read back below.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetFmfImageCell(map, cases[i].layer, static_cast<int64_t>(i), 2, cases[i].raw);
  }
  ASSERT_TRUE(WriteAndLoad(map));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " raw 0x" << std::hex << c.raw);
    const int col = static_cast<int>(i);
    int32_t got = 0;
    switch (c.layer) {
      case kStageLayerBack: got = MapBackLayer[2][col]; break;
      case kStageLayerTerrain: got = MapTerrainLayer[2][col]; break;
      case kStageLayerEnemy: got = MapEnemyLayer[2][col]; break;
      // The marker layer is decoded into TileMap and the hint layer into MapHintGrid; only those
      // two layers land in grids not named after the layer.
      case kStageLayerMarker: got = TileMap[2][col]; break;
      default: got = MapHintGrid[2][col]; break;
    }
    EXPECT_EQ(got, c.want);
  }
}

TEST_F(StageLoadTest, EightBitMapsCarryOnlyTheFirstSixteenChips) {
  // This builds the map with eight bits per cell, per the test name. In that form a back value of
  // 20 falls outside the first sixteen chips and is empty, while 15 still fits.
  FmfImage map = MakeFmfImage(8, 4, kStageMapLayers, 0xFF, 8);
  SetFmfImageCell(map, kStageLayerMarker, 1, 1, 5);
  SetFmfImageCell(map, kStageLayerBack, 2, 1, 20);  // low byte 16 or more: empty
  SetFmfImageCell(map, kStageLayerBack, 3, 1, 15);
  SetFmfImageCell(map, kStageLayerHint, 4, 1, 40);  // taken as it stands: walker hint 40
  ASSERT_TRUE(WriteAndLoad(map));
  EXPECT_EQ(TileMap[1][1], 5);
  EXPECT_EQ(MapBackLayer[1][2], -1);
  EXPECT_EQ(MapBackLayer[1][3], 15);
  EXPECT_EQ(MapHintGrid[1][4], 40);
}

// Scenery cells keep their chip number with no byte split: 7, 0 and 255 come back as written, and
// 300 is past the last chip so it is empty. Cells the image leaves unset, such as row 1, read -1.
TEST_F(StageLoadTest, SceneryCellsAreChipsAsTheyStand) {
  FmfImage scenery = MakeFmfImage(4, 3, kSceneryMapLayers);
  SetFmfImageCell(scenery, kSceneryLayerFar, 0, 0, 7);
  SetFmfImageCell(scenery, kSceneryLayerFar, 1, 0, 0);
  SetFmfImageCell(scenery, kSceneryLayerNear, 3, 2, 255);
  SetFmfImageCell(scenery, kSceneryLayerNear, 2, 2, 300);  // no such chip: empty
  // The load clears the whole scenery grid before it fills the 4 x 3 map. A stale value outside
  // the map must therefore come back as -1.
  FarSceneryGrid[5][5] = 9;  // outside the map: back to empty
  WriteStage(2, EmptyStageMap(), scenery);
  ASSERT_TRUE(LoadStage(2));
  EXPECT_EQ(SceneryWidth, 4);
  EXPECT_EQ(SceneryHeight, 3);
  EXPECT_EQ(FarSceneryGrid[0][0], 7);
  EXPECT_EQ(FarSceneryGrid[0][1], 0);
  EXPECT_EQ(FarSceneryGrid[1][1], -1);
  EXPECT_EQ(NearSceneryGrid[2][3], 255);
  EXPECT_EQ(NearSceneryGrid[2][2], -1);
  EXPECT_EQ(FarSceneryGrid[5][5], -1);
}

// ---- marker layer -------------------------------------------------------------

TEST_F(StageLoadTest, MarkerCodesPlaceStartBoundsGoalCheckpointsAndTriggers) {
  struct Marker {
    int code, col, row;
  };
  struct Case {
    const char* name;
    std::vector<Marker> markers;
    std::function<void()> check;
  };
  // Marker coordinates come out in 32-pixel cells. Points such as the start and the checkpoints
  // sit at the cell centre (col*32+16). A rectangle's first corner takes the cell's top-left edge,
  // and its second corner takes the cell's bottom-right edge ((col+1)*32).
  const Case cases[] = {
      {"player start", {{128, 3, 10}},
       [] {
         // Code 128 at column 3, row 10 gives 3*32+16 = 112 and 10*32+16 = 336. Checkpoint 1 stays
         // unset at -1 because only the start was placed.
         EXPECT_EQ(CheckpointX[0], 112.0);
         EXPECT_EQ(CheckpointY[0], 336.0);
         EXPECT_EQ(CheckpointX[1], -1.0);
       }},
      {"camera bounds", {{130, 1, 2}, {131, 20, 14}},
       [] {
         // Code 130 at (1, 2) gives left 32 and top 64. Code 131 at (20, 14) gives right (20+1)*32
         // = 672 and bottom (14+1)*32 = 480. Each bound is copied into its camera, target and
         // stage variants.
         EXPECT_EQ(CameraBoundLeft, 32);
         EXPECT_EQ(CameraTargetLeft, 32);
         EXPECT_EQ(StageBoundLeft, 32);
         EXPECT_EQ(CameraBoundTop, 64);
         EXPECT_EQ(CameraBoundRight, 672);
         EXPECT_EQ(CameraTargetRight, 672);
         EXPECT_EQ(StageBoundRight, 672);
         EXPECT_EQ(CameraBoundBottom, 480);
         EXPECT_EQ(StageBoundBottom, 480);
       }},
      {"goal going down", {{145, 18, 5}, {159, 22, 9}},
       [] {
         // Code 145 at (18, 5) opens the goal at 576, 160. Code 159 at (22, 9) closes it at 23*32
         // = 736 and 10*32 = 320. The downward goal code sets ExitDirection 256, while code 147
         // sets 768, and no goal leaves -1.
         EXPECT_EQ(GoalLeft, 576);
         EXPECT_EQ(GoalTop, 160);
         EXPECT_EQ(GoalRight, 736);
         EXPECT_EQ(GoalBottom, 320);
         EXPECT_EQ(ExitDirection, 256);
       }},
      {"goal going up", {{147, 0, 0}}, [] { EXPECT_EQ(ExitDirection, 768); }},
      {"no goal marker", {}, [] { EXPECT_EQ(ExitDirection, -1); }},
      {"checkpoints 1 and 8", {{148, 5, 6}, {155, 7, 8}},
       [] {
         // Checkpoint n comes from code 147+n: 148 fills slot 1 at (5, 6), which is 5*32+16 = 176
         // and 6*32+16 = 208. Code 155 fills slot 8.
         EXPECT_EQ(CheckpointX[1], 176.0);
         EXPECT_EQ(CheckpointY[1], 208.0);
         EXPECT_EQ(CheckpointX[8], 240.0);
         EXPECT_EQ(CheckpointY[8], 272.0);
         EXPECT_EQ(CheckpointX[2], -1.0);
       }},
      {"scene rectangles 1 and 6", {{132, 2, 3}, {133, 4, 6}, {142, 10, 1}, {143, 12, 2}},
       [] {
         // Scene k uses codes 130+2k and 131+2k for its two corners. Scene 1's (132, 133) land in
         // row 0 of the trigger tables, and scene 6's (142, 143) land in row 5. Scenes without
         // markers keep -1.
         EXPECT_EQ(SceneTriggerX[0][0], 64);
         EXPECT_EQ(SceneTriggerY[0][0], 96);
         EXPECT_EQ(SceneTriggerX[0][1], 160);
         EXPECT_EQ(SceneTriggerY[0][1], 224);
         EXPECT_EQ(SceneTriggerX[5][0], 320);
         EXPECT_EQ(SceneTriggerY[5][1], 96);
         EXPECT_EQ(SceneTriggerX[1][0], -1);
       }},
      {"wake, cleanup and item-cleanup rectangles",
       {{196, 1, 1}, {207, 3, 3}, {213, 5, 5}, {228, 6, 6}},
       [] {
         // As these cases show, code 196 is wake scene 1's first corner and 207 is wake scene 6's
         // second corner (4*32 = 128). Code 213 is cleanup scene 1's second corner at 6*32 = 192,
         // and 228 sets an item-cleanup first corner at 6*32. None of them touches the
         // scene-trigger tables.
         EXPECT_EQ(WakeTriggerX[0][0], 32);
         EXPECT_EQ(WakeTriggerY[0][0], 32);
         EXPECT_EQ(WakeTriggerX[5][1], 128);
         EXPECT_EQ(WakeTriggerY[5][1], 128);
         EXPECT_EQ(CleanupTriggerX[0][1], 192);
         EXPECT_EQ(CleanupTriggerX[0][0], -1);
         EXPECT_EQ(ItemCleanupTriggerY[0][0], 192);
         EXPECT_EQ(SceneTriggerX[0][0], -1);
       }},
      {"no horizontal wrap", {{240, 0, 0}},
       [] {
         // Codes 240 and 241 switch off one scenery wrap axis each; the load otherwise leaves both
         // at 1.
         EXPECT_EQ(SceneryWrapX, 0);
         EXPECT_EQ(SceneryWrapY, 1);
       }},
      {"no vertical wrap", {{241, 0, 0}},
       [] {
         EXPECT_EQ(SceneryWrapX, 1);
         EXPECT_EQ(SceneryWrapY, 0);
       }},
      {"tile shapes", {{1, 0, 0}, {47, 1, 0}, {18, 2, 0}},
       [] {
         EXPECT_EQ(TileMap[0][0], 1);
         EXPECT_EQ(TileMap[0][1], 47);
         EXPECT_EQ(TileMap[0][2], 18);
       }},
      {"must-kill block", {{113, 4, 4}},
       [] {
         // Code 113 stands for a full block (tile 1) and also adds the must-kill 100 to the hint
         // grid. Code 179 does the same with parameter 3, which becomes 3*1000.
         EXPECT_EQ(TileMap[4][4], 1);
         EXPECT_EQ(MapHintGrid[4][4], 100);
       }},
      {"block with parameter 3", {{179, 4, 4}},
       [] {
         EXPECT_EQ(TileMap[4][4], 1);
         EXPECT_EQ(MapHintGrid[4][4], 3000);
       }},
      {"unused codes", {{48, 1, 1}, {156, 2, 2}, {188, 3, 3}, {242, 4, 4}},
       [] {
         // Codes inside the marker range with no meaning, such as 48, 156, 188 and 242, write
         // neither a tile, a hint nor a wrap change.
         EXPECT_EQ(TileMap[1][1], 0);
         EXPECT_EQ(MapHintGrid[2][2], 0);
         EXPECT_EQ(MapHintGrid[3][3], 0);
         EXPECT_EQ(SceneryWrapX, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads its own map, so one case's markers can't leak into another's expectations.
    // The per-stage resets clear what the previous case set.
    FmfImage map = EmptyStageMap();
    for (const Marker& m : c.markers) {
      SetFmfImageCell(map, kStageLayerMarker, m.col, m.row, EncodeFmfChip(m.code));
    }
    ASSERT_TRUE(WriteAndLoad(map));
    c.check();
  }
}

// ---- hint layer arithmetic ------------------------------------------------------

TEST_F(StageLoadTest, HintAndMarkerCodesAddUpInTheHintGrid) {
  struct Case {
    int hint;    // raw hint-layer value, -1 none
    int marker;  // marker code, -1 none
    int16_t want;
  };
  // The hint grid sums three parts. A scene hint (1-6, vertical variants +8, dormant +24) keeps
  // its value. A must-kill marker adds 100. Each parameter marker adds 1000 times its parameter,
  // and parameters 12 to 19 come from codes 184-195. For example, hint 3 with marker 161 gives 3 +
  // 1*1000 = 1003. A walker hint such as 33 or 40 drops the marker's part, a value that is not a
  // code reads 0, and a non-scene hint like 7 leaves only the marker's 100.
  const Case cases[] = {
      {3, 161, 1003},   // scene 3, parameter 1
      {3, 129, 103},    // scene 3, must-kill
      {3, 113, 103},    // scene 3, must-kill inside a full block
      {-1, 161, 1000},  // a parameter alone
      {2, 175, 15002},  // parameter 15
      {2, 180, 4002},   // parameter 4
      {2, 181, 5002},
      {2, 182, 2},      // parameter 0
      {2, 183, 1002},
      {1, 184, 12001},
      {1, 185, 13001},
      {1, 186, 8001},
      {1, 187, 9001},
      {1, 192, 16001},  // parameter 0 in the upper sub-range
      {5, 195, 19005},
      {11, 129, 111},   // vertical variant of scene 3, must-kill
      {27, 163, 3027},  // dormant in scene 3, parameter 3
      {0x0021, 129, 33},   // a walker hint keeps only its code
      {40, 165, 40},
      {94, -1, 94},
      {78, 113, 78},
      {95, -1, 0},      // not a code: ignored
      {7, 129, 100},    // not a scene: only the marker counts
  };
  FmfImage map = EmptyStageMap();
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].hint >= 0) {
      SetFmfImageCell(map, kStageLayerHint, static_cast<int64_t>(i), 3,
                      static_cast<uint16_t>(cases[i].hint));
    }
    if (cases[i].marker >= 0) {
      SetFmfImageCell(map, kStageLayerMarker, static_cast<int64_t>(i), 3,
                      EncodeFmfChip(cases[i].marker));
    }
  }
  ASSERT_TRUE(WriteAndLoad(map));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "hint " << cases[i].hint << " marker " << cases[i].marker);
    EXPECT_EQ(MapHintGrid[3][i], cases[i].want);
  }
}

TEST_F(StageLoadTest, AimHintsSetTheStartAim) {
  struct Case {
    int hint;
    int16_t want;
  };
  // Hint 17 aims the player at angle 0 and hint 18 at 512. Both the angle and its target are set,
  // replacing the 300 placed before the load.
  const Case cases[] = {{17, 0}, {18, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hint);
    FmfImage map = EmptyStageMap();
    SetFmfImageCell(map, kStageLayerHint, 5, 5, EncodeFmfChip(c.hint));
    PlayerAimAngle = 300;
    PlayerAimTarget = 300;
    ASSERT_TRUE(WriteAndLoad(map));
    EXPECT_EQ(PlayerAimAngle, c.want);
    EXPECT_EQ(PlayerAimTarget, c.want);
    // An aim hint is used up at load time and does not stay in the hint grid.
    EXPECT_EQ(MapHintGrid[5][5], 0);
  }
}

// ---- scene spawn lists --------------------------------------------------------------

TEST_F(StageLoadTest, SceneListsHoldEnemyCellsInMapOrder) {
  FmfImage map = EmptyStageMap();
  SetFmfImageCell(map, kStageLayerHint, 7, 1, 2);
  SetFmfImageCell(map, kStageLayerHint, 3, 4, 2);
  SetFmfImageCell(map, kStageLayerHint, 1, 4, 10);  // vertical variant: scene 2
  SetFmfImageCell(map, kStageLayerHint, 9, 9, 26);  // dormant: scene 2
  SetFmfImageCell(map, kStageLayerHint, 0, 0, 1);
  SetFmfImageCell(map, kStageLayerHint, 23, 15, 6);
  SetFmfImageCell(map, kStageLayerHint, 5, 5, 14);  // vertical variant: scene 6
  SetFmfImageCell(map, kStageLayerHint, 6, 6, 30);  // dormant: scene 6
  ASSERT_TRUE(WriteAndLoad(map));

  struct Cell {
    int col, row;
  };
  // The lists follow row-major map order: scene 2's cells come out as (7,1), (1,4), (3,4), (9,9),
  // whatever order the test set them in. Vertical and dormant variants join their base scene's
  // list.
  const std::vector<Cell> want[6] = {
      {{0, 0}}, {{7, 1}, {1, 4}, {3, 4}, {9, 9}}, {}, {}, {}, {{5, 5}, {6, 6}, {23, 15}}};
  for (int scene = 0; scene < 6; ++scene) {
    SCOPED_TRACE(scene + 1);
    for (size_t i = 0; i < want[scene].size(); ++i) {
      EXPECT_EQ(SceneSpawnCol[scene][i], want[scene][i].col);
      EXPECT_EQ(SceneSpawnRow[scene][i], want[scene][i].row);
    }
    // Each list ends with -1 in the column table right after its last entry; an empty list has -1
    // at index 0.
    EXPECT_EQ(SceneSpawnCol[scene][want[scene].size()], -1);
  }
}

TEST_F(StageLoadTest, AFullSceneListIgnoresFurtherCells) {
  // 40 x 20 = 800 enemy cells of scene 1; the list keeps the first 600.
  FmfImage map = EmptyStageMap(40, 20);
  FillFmfImageRect(map, kStageLayerHint, 0, 0, 40, 20, 1);
  SetFmfImageCell(map, kStageLayerHint, 39, 19, 2);  // other scenes still fill
  ASSERT_TRUE(WriteAndLoad(map));
  // Entry k is the k-th cell in row-major order of the 40-column map, so column k % 40 and row k /
  // 40. Entry 599 is therefore (39, 14).
  for (int k = 0; k < kSceneSpawnMax; ++k) {
    ASSERT_EQ(SceneSpawnCol[0][k], k % 40) << k;
    ASSERT_EQ(SceneSpawnRow[0][k], k / 40) << k;
  }
  EXPECT_EQ(SceneSpawnCol[1][0], 39);
  EXPECT_EQ(SceneSpawnRow[1][0], 19);
  // The cells past the list still carry their scene.
  EXPECT_EQ(MapHintGrid[18][0], 1);
}

// ---- spotlights -------------------------------------------------------------------

TEST_F(StageLoadTest, SpotlightCoverChipsStayInsideTheMap) {
  struct Chip {
    int col, row, chip;
  };
  struct Case {
    const char* name;
    int16_t stage;
    int col, row;
    std::vector<Chip> want;  // every terrain cell that is not empty
  };
  // Lamp chip 511 stays in place. The stages of the first four cases cover three columns and the
  // lamp's row plus two rows below, with chip 520 + 3*(column offset + 1) + row offset. For
  // example, (1, 1) next to a lamp at (2, 0) gets 520 + 0 + 1 = 521. Stages 1 and 37 draw a beam
  // straight down instead, as 511 + rows below. Cells past a map edge are skipped.
  const Case cases[] = {
      {"3 x 3 block in the open", 13, 2, 0,
       {{2, 0, 511}, {1, 0, 520}, {1, 1, 521}, {1, 2, 522}, {2, 1, 524}, {2, 2, 525},
        {3, 0, 526}, {3, 1, 527}, {3, 2, 528}}},
      {"block in the bottom row keeps its top row", 36, 2, 3,
       {{2, 3, 511}, {1, 3, 520}, {3, 3, 526}}},
      {"block in the first column has no left column", 24, 0, 1,
       {{0, 1, 511}, {0, 2, 524}, {0, 3, 525}, {1, 1, 526}, {1, 2, 527}, {1, 3, 528}}},
      {"block in the last column has no right column", 25, 5, 0,
       {{5, 0, 511}, {4, 0, 520}, {4, 1, 521}, {4, 2, 522}, {5, 1, 524}, {5, 2, 525}}},
      {"beam below the lamp, cut by the map's bottom", 1, 2, 1,
       {{2, 1, 511}, {2, 2, 512}, {2, 3, 513}}},
      {"beam on a late stage", 37, 4, 0,
       {{4, 0, 511}, {4, 1, 512}, {4, 2, 513}, {4, 3, 514}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FmfImage map = EmptyStageMap(6, 4);
    SetFmfImageCell(map, kStageLayerTerrain, c.col, c.row, EncodeFmfChip(511));
    ASSERT_TRUE(WriteAndLoad(map, c.stage));
    int32_t want[4][6];
    for (auto& row : want) {
      for (int32_t& v : row) v = -1;
    }
    for (const Chip& chip : c.want) want[chip.row][chip.col] = chip.chip;
    // The whole grid is scanned, not just the 6 x 4 map, so any cover chip written outside the map
    // fails the test.
    for (int row = 0; row < kMapMaxRows; ++row) {
      for (int col = 0; col < kMapMaxCols; ++col) {
        const int32_t expected = row < 4 && col < 6 ? want[row][col] : -1;
        ASSERT_EQ(MapTerrainLayer[row][col], expected) << col << "," << row;
      }
    }
  }
}

TEST_F(StageLoadTest, LaterCellsOverwriteSpotlightCoverAndEarlierOnesDoNot) {
  FmfImage map = EmptyStageMap(6, 4);
  SetFmfImageCell(map, kStageLayerTerrain, 1, 0, EncodeFmfChip(9));   // before the lamp
  SetFmfImageCell(map, kStageLayerTerrain, 2, 0, EncodeFmfChip(511));
  SetFmfImageCell(map, kStageLayerTerrain, 3, 0, EncodeFmfChip(8));   // after it
  SetFmfImageCell(map, kStageLayerTerrain, 2, 1, EncodeFmfChip(7));   // a row below
  ASSERT_TRUE(WriteAndLoad(map, 14));
  // Stage 14 uses the 3 x 3 cover. The chip 9 read before the lamp is overwritten with cover 520.
  // Cells read after the lamp, such as 8 at (3, 0) and 7 at (2, 1), replace the cover, while (2,
  // 2) still shows cover 525.
  EXPECT_EQ(MapTerrainLayer[0][1], 520);
  EXPECT_EQ(MapTerrainLayer[0][3], 8);
  EXPECT_EQ(MapTerrainLayer[1][2], 7);
  EXPECT_EQ(MapTerrainLayer[2][2], 525);
}

// ---- which map ----------------------------------------------------------------------

TEST_F(StageLoadTest, EasierMapIsReadOnEasyAndNormalForItsStages) {
  struct Case {
    int16_t difficulty;
    int16_t stage;
    bool wantEasy;
  };
  // Only difficulties 0 and 1 on stages 2 and 41 read map_e.fmf here. Stages 7 and 12 use the full
  // map even on easy.
  const Case cases[] = {{1, 2, true},  {0, 41, true}, {2, 2, false},
                        {3, 41, false}, {0, 7, false}, {1, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " stage " << c.stage);
    FmfImage full = EmptyStageMap();
    SetFmfImageCell(full, kStageLayerMarker, 0, 0, EncodeFmfChip(1));
    FmfImage easy = EmptyStageMap();
    SetFmfImageCell(easy, kStageLayerMarker, 0, 0, EncodeFmfChip(2));
    WriteStage(c.stage, full);
    ASSERT_TRUE(WriteFmfFile(StageFolder(c.stage) + "map_e.fmf", easy));
    CurrentDifficulty = c.difficulty;
    ASSERT_TRUE(LoadStage(c.stage));
    // The two maps differ only in the marker at (0, 0), 1 in the full map and 2 in the easy one.
    // TileMap[0][0] therefore shows which file was read.
    EXPECT_EQ(TileMap[0][0], c.wantEasy ? 2 : 1);
  }
}

TEST_F(StageLoadTest, HardNeverReadsTheEasierMap) {
  ASSERT_TRUE(WriteFmfFile(StageFolder(2) + "mapbg.fmf", SmallScenery()));
  ASSERT_TRUE(WriteFmfFile(StageFolder(2) + "map_e.fmf", EmptyStageMap()));
  CurrentDifficulty = kHard;
  // The folder has no map.fmf, only the easy map, so hard must fail and name the file it looked
  // for. The same folder then loads on difficulty 1, which shows that path needs no full map.
  EXPECT_FALSE(LoadStage(2));
  EXPECT_NE(std::strstr(StageLoadMessage, "stage02/map.fmf"), nullptr) << StageLoadMessage;
  CurrentDifficulty = 1;
  EXPECT_TRUE(LoadStage(2));
}

// ---- failures ---------------------------------------------------------------------------

TEST_F(StageLoadTest, MissingOrBadMapsFailNamingTheFile) {
  struct Case {
    const char* name;
    FmfImage scenery;
    FmfImage map;
    bool writeScenery, writeMap;
    std::string damage;  // replaces the map file's bytes when not empty
    const char* file;
    bool sceneryRead;
  };
  const FmfImage scenery = SmallScenery();
  const FmfImage map = EmptyStageMap();
  const Case cases[] = {
      {"no scenery map", scenery, map, false, true, "", "stage05/mapbg.fmf", false},
      {"no stage map", scenery, map, true, false, "", "stage05/map.fmf", true},
      {"stage map not an FMF file", scenery, map, true, true, "FMF?0000000000000000",
       "stage05/map.fmf", true},
      {"stage map wider than 400", scenery, EmptyStageMap(401, 1), true, true, "",
       "stage05/map.fmf", true},
      {"stage map taller than 100", scenery, EmptyStageMap(1, 101), true, true, "",
       "stage05/map.fmf", true},
      {"scenery wider than 32", MakeFmfImage(33, 1, 2), map, true, true, "",
       "stage05/mapbg.fmf", false},
      {"scenery taller than 28", MakeFmfImage(1, 29, 2), map, true, true, "",
       "stage05/mapbg.fmf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the data folder before each case matters: a map left by an earlier case would let a
    // case that writes no map load anyway.
    std::filesystem::remove_all("data_noenc");
    if (c.writeScenery) {
      ASSERT_TRUE(WriteFmfFile(StageFolder(5) + "mapbg.fmf", c.scenery));
    }
    if (c.writeMap) {
      ASSERT_TRUE(WriteFmfFile(StageFolder(5) + "map.fmf", c.map));
    }
    if (!c.damage.empty()) WriteFile(StageFolder(5) + "map.fmf", c.damage);
    // These sentinels show how far the load got before failing. PlayerX must be zeroed because the
    // player reset runs first. MapWidth must keep 77 because no part of a failed stage map is
    // taken. SceneryWidth becomes 4 only when the scenery map was read, since it is read before
    // the stage map.
    MapWidth = 77;
    SceneryWidth = 77;
    PlayerX = 55.0;
    EXPECT_FALSE(LoadStage(5));
    EXPECT_NE(std::strstr(StageLoadMessage, c.file), nullptr) << StageLoadMessage;
    EXPECT_EQ(PlayerX, 0.0);  // the player reset runs first
    EXPECT_EQ(MapWidth, 77);  // nothing of the stage map was taken
    EXPECT_EQ(SceneryWidth, c.sceneryRead ? 4 : 77);
  }
}

TEST_F(StageLoadTest, MapsOfTheFullGridSizesLoad) {
  // The largest accepted sizes are 400 x 100 for the stage map and 32 x 28 for scenery, one cell
  // below the failing cases above. The far corner cells prove the last row and column are decoded.
  FmfImage map = EmptyStageMap(kMapMaxCols, kMapMaxRows);
  SetFmfImageCell(map, kStageLayerMarker, 399, 99, EncodeFmfChip(1));
  WriteStage(2, map, MakeFmfImage(32, 28, 2, 3));
  ASSERT_TRUE(LoadStage(2));
  EXPECT_EQ(StageLoadMessage[0], '\0');
  EXPECT_EQ(MapWidth, 400);
  EXPECT_EQ(MapHeight, 100);
  EXPECT_EQ(TileMap[99][399], 1);
  EXPECT_EQ(SceneryWidth, 32);
  EXPECT_EQ(SceneryHeight, 28);
  EXPECT_EQ(NearSceneryGrid[27][31], 3);
}

// ---- resets -------------------------------------------------------------------------

TEST_F(StageLoadTest, EveryPerStageGlobalIsReset) {
  // The first load gives a loaded stage. The values below then stand in for a stage in play, and
  // the second load must put each one back to its start value.
  ASSERT_TRUE(WriteAndLoad(EmptyStageMap()));
  // Dirty everything a stage changes while it runs.
  AlarmOverlayOn = 3;
  OverlayAlpha = 9;
  AlarmOverlayStep = 4;
  LiveBulletCount = 5;
  MustKillCount = 2;
  MustKillEnded = 1;
  ExitArmedFlag = 1;
  BossGaugeValue = 150;
  BossGaugeVisible = 1;
  ProjectileClearTimer = 16;
  WeaponMessageTimer = 160;
  WeaponMessageIsNew = 0;
  Band1LowerEnd = 250;
  Band3LowerEnd = 500;
  BandEnd[2] = 350;
  AlarmFlag = 1;
  AlarmTick = 30;
  AlarmPointX = 100;
  StageEventFlags[5] = 3;
  StageScratch[0] = 2.5;
  LiftLevel = 9999;
  HazardWallEdgeY = 40;
  HazardSwitch = 24;
  HazardWallState = 96;
  CameraBoundTop = 90;
  GoalRight = 900;
  SceneTriggerX[3][1] = 90;
  ItemCleanupTriggerY[5][0] = 12;
  SolidEnemyList[7] = 300;
  SolidEnemyCount = 8;
  CheckpointX[4] = 5;
  CurrentScene = 4;
  WakeDormantFlag = 1;
  CleanupScene = 2;
  ItemCleanupScene = 2;
  WindStrength = 2;
  WindX = 1;
  AutoScrollSpeed = -12.8;
  AutoScrollMagnitude = 12.8;
  FarLayerOn = NearLayerOn = SceneryBackdropOn = 0;
  ScreenFade = 200;
  ExitBulletWait = 1;
  ScrollUnlockArmed = 1;
  SceneryWrapX = 0;
  MessageProgress = 10;
  std::strcpy(BossCaption, "OLD BOSS");
  FadingSlot = 1;
  MusicSlotVolume[1] = 3;
  MapBackLayer[99][399] = 5;
  MapEnemyLayer[50][300] = 64;
  TileMap[99][399] = 3;
  MapHintGrid[60][200] = 1003;
  SceneSpawnCol[5][599] = 7;
  ReloadSameStage = 1;
  RestartFromStageSnapshot = 1;
  AreaRestartFlag = 1;
  ASSERT_TRUE(LoadStage(2));

  EXPECT_EQ(AlarmOverlayOn, -1);
  EXPECT_EQ(OverlayAlpha, 0);
  EXPECT_EQ(AlarmOverlayStep, 0);
  EXPECT_EQ(LiveBulletCount, 0);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 0);
  EXPECT_EQ(ExitArmedFlag, 0);
  EXPECT_EQ(BossGaugeValue, 0);
  EXPECT_EQ(BossGaugeVisible, 0);
  EXPECT_EQ(ProjectileClearTimer, 0);
  EXPECT_EQ(WeaponMessageTimer, 0);
  EXPECT_EQ(WeaponMessageIsNew, 1);
  // Without stage-specific configuration the bands default to splits 188, 272, 372 and 600. Each
  // band's lower end is 16 past the previous split band, as in 272 + 16 = 288. BandEnd[0] is 0.
  EXPECT_EQ(Band0Split, 188);
  EXPECT_EQ(Band0UpperEnd, 188);
  EXPECT_EQ(Band1LowerEnd, 188);
  EXPECT_EQ(Band1Split, 272);
  EXPECT_EQ(Band2LowerEnd, 288);
  EXPECT_EQ(Band2Split, 372);
  EXPECT_EQ(Band3LowerEnd, 388);
  EXPECT_EQ(Band3Split, 600);
  EXPECT_EQ(Band3UpperEnd, 600);
  EXPECT_EQ(BandEnd[0], 0);
  EXPECT_EQ(BandEnd[1], 188);
  EXPECT_EQ(BandEnd[2], 288);
  EXPECT_EQ(BandEnd[3], 388);
  EXPECT_EQ(AlarmFlag, 0);
  EXPECT_EQ(AlarmTick, 0);
  EXPECT_EQ(AlarmPointX, -1.0);
  EXPECT_EQ(AlarmPointY, -1.0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(StageEventFlags[i], -1);
    EXPECT_EQ(StageScratch[i], 0.0);
  }
  EXPECT_EQ(LiftLevel, 0.0);
  EXPECT_EQ(HazardWallEdgeX, -1.0);
  EXPECT_EQ(HazardWallEdgeY, -1.0);
  EXPECT_EQ(HazardSwitch, -1);
  EXPECT_EQ(HazardWallState, 0);
  EXPECT_EQ(CameraBoundTop, 0);
  EXPECT_EQ(GoalRight, 0);
  EXPECT_EQ(SceneTriggerX[3][1], -1);
  EXPECT_EQ(ItemCleanupTriggerY[5][0], -1);
  for (int i = 0; i < kSolidEnemyListSize; ++i) EXPECT_EQ(SolidEnemyList[i], -1);
  EXPECT_EQ(SolidEnemyCount, 0);
  EXPECT_EQ(CheckpointX[4], -1.0);
  EXPECT_EQ(CheckpointIndex, 0);
  EXPECT_EQ(CurrentScene, -1);
  EXPECT_EQ(WakeDormantFlag, 0);
  EXPECT_EQ(CleanupScene, -1);
  EXPECT_EQ(ItemCleanupScene, -1);
  EXPECT_EQ(WindStrength, 0.0);
  EXPECT_EQ(WindX, 0.0);
  EXPECT_EQ(AutoScrollSpeed, 0.0);
  EXPECT_EQ(AutoScrollMagnitude, 0.0);
  EXPECT_EQ(FarLayerOn, 1);
  EXPECT_EQ(NearLayerOn, 1);
  EXPECT_EQ(SceneryBackdropOn, 1);
  EXPECT_EQ(ScreenFade, 0);
  EXPECT_EQ(ExitDirection, -1);
  EXPECT_EQ(ExitBulletWait, 0);
  EXPECT_EQ(ScrollUnlockArmed, 0);
  EXPECT_EQ(SceneryWrapX, 1);
  EXPECT_EQ(MessageProgress, -64);
  EXPECT_STREQ(BossCaption, "");
  EXPECT_EQ(FadingSlot, -1);
  EXPECT_EQ(MusicSlotVolume[1], 255);
  EXPECT_EQ(MapBackLayer[99][399], -1);
  EXPECT_EQ(MapEnemyLayer[50][300], -1);
  EXPECT_EQ(TileMap[99][399], 0);
  EXPECT_EQ(MapHintGrid[60][200], 0);
  EXPECT_EQ(SceneSpawnCol[5][599], -1);
  EXPECT_EQ(SceneSpawnRow[5][599], -1);
  EXPECT_EQ(ReloadSameStage, 0);
  EXPECT_EQ(RestartFromStageSnapshot, 0);
  EXPECT_EQ(AreaRestartFlag, 0);
  // The resets leave StageResourcesLoaded at 1, which FreeStageResources below relies on.
  EXPECT_EQ(StageResourcesLoaded, 1);
}

TEST_F(StageLoadTest, StageConfigurationAppliesAfterTheResets) {
  ASSERT_TRUE(WriteAndLoad(EmptyStageMap(), 8));
  // Stage 8's configuration overrides the band-0 and band-3 ends that the reset had just set to
  // 188 and 600. This works only because the configuration runs after the resets.
  EXPECT_EQ(Band0Split, 150);
  EXPECT_EQ(Band0UpperEnd, 150);
  EXPECT_EQ(Band3Split, 568);
  EXPECT_EQ(Band3UpperEnd, 568);
  EXPECT_EQ(SceneryDrawParam, 1);
  // Set 1 drifts its smoke left at 4.8 pixels a frame.
  EXPECT_DOUBLE_EQ(SceneryScrollVX, -4.8);
  EXPECT_EQ(SceneryScrollVY, 0.0);
  EXPECT_EQ(ScenerySet, 1);
  EXPECT_EQ(StageTrack, 1);
  EXPECT_EQ(RequestedSlot, 0);
}

TEST_F(StageLoadTest, LoadingFrameIsShownBeforeTheMapIsBuilt) {
  WriteStage(2, EmptyStageMap());
  const int flipsBefore = platform::FlipCount();
  ASSERT_TRUE(LoadStage(2));
  // Exactly one frame is flipped during the load. It must hold a full 640 x 480 box whose colour,
  // ignoring the top byte, is black. The mouse is then centred at 320, 240.
  EXPECT_EQ(platform::FlipCount(), flipsBefore + 1);
  bool blackBox = false;
  for (const platform::DrawRecord& draw : platform::LastFrameDraws()) {
    blackBox = blackBox || (draw.op == "box" && draw.x == 0 && draw.y == 0 && draw.x2 == 640 &&
                            draw.y2 == 480 && (draw.color & 0xFFFFFF) == 0);
  }
  EXPECT_TRUE(blackBox);
  int mouseX = 0, mouseY = 0;
  platform::GetMousePosition(&mouseX, &mouseY);
  EXPECT_EQ(mouseX, 320);
  EXPECT_EQ(mouseY, 240);
}

TEST_F(StageLoadTest, ReloadKeepsPicturesButResetsAndFollowsTheTrack) {
  FmfImage map = EmptyStageMap();
  SetFmfImageCell(map, kStageLayerMarker, 2, 2, EncodeFmfChip(1));
  WriteStage(2, map);
  ASSERT_TRUE(LoadStage(2));
  EXPECT_EQ(ScenerySet, 1);

  // Pretend other pictures and another track are loaded, and play a while.
  ScenerySet = 13;
  AreaIndex = 3;
  MusicVolume = 50;
  LoadedTrack = 5;
  MustKillCount = 3;
  TileMap[2][2] = 0;
  ReloadSameStage = 1;
  // With ReloadSameStage set, the picture set and area stay at 13 and 3, but the track goes back
  // to the stage's own track 1. Per-stage counts and the map are rebuilt, and the flag clears
  // itself.
  ASSERT_TRUE(LoadStage(2));
  EXPECT_EQ(ScenerySet, 13);  // no picture set was touched
  EXPECT_EQ(AreaIndex, 3);
  EXPECT_EQ(LoadedTrack, 1);  // the stage's own track again
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(TileMap[2][2], 1);
  EXPECT_EQ(ReloadSameStage, 0);

  // Without the reload flag the pictures follow the stage.
  ASSERT_TRUE(LoadStage(2));
  EXPECT_EQ(ScenerySet, 1);
  EXPECT_EQ(AreaIndex, 0);
}

TEST_F(StageLoadTest, FreeStageResourcesFreesOnlyWhatIsLoaded) {
  ASSERT_TRUE(WriteAndLoad(EmptyStageMap()));
  ASSERT_EQ(StageResourcesLoaded, 1);
  SceneryLoaded = 1;
  ScenerySet = 1;
  // Passing false frees only the per-stage resources and leaves the scenery set in place. Passing
  // true frees the scenery too, and ScenerySet becomes -1.
  FreeStageResources(false);
  EXPECT_EQ(StageResourcesLoaded, 0);
  EXPECT_EQ(ScenerySet, 1);  // scenery kept for the next stage
  FreeStageResources(true);
  EXPECT_EQ(SceneryLoaded, 0);
  EXPECT_EQ(ScenerySet, -1);
  // A call with nothing loaded changes nothing and must not fail.
  FreeStageResources(true);  // nothing left: harmless
  EXPECT_EQ(StageResourcesLoaded, 0);
}

}  // namespace
