// The AREA and stage sets: which AREA a stage loads, when an AREA set is kept,
// freed or loaded again, and how the stage set is replaced.
#include "core/area_pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "core/pictures.h"
#include "fixture_files.h"
#include "platform/graphics.h"

namespace {

using fixture_files::AllZero;
using fixture_files::CellColor;
using fixture_files::ExpectLoadFilled;
using fixture_files::Rgb;
using fixture_files::WritePictureFiles;

// WriteAreaFiles writes the shared list and one AREA's list into the fixture's data folder.
// ExpectAreaLoaded checks AreaIndex and that every load of both lists filled its entries.
class AreaPicturesTest : public fixture_files::GameFolderTest {
 protected:
  void WriteAreaFiles(int area) {
    WritePictureFiles(AreaSharedPictureLoads());
    WritePictureFiles(AreaPictureLoads(area));
  }
  void ExpectAreaLoaded(int area) {
    SCOPED_TRACE(area);
    EXPECT_EQ(AreaIndex, area);
    for (const PictureLoad& load : AreaSharedPictureLoads()) ExpectLoadFilled(load);
    for (const PictureLoad& load : AreaPictureLoads(area)) ExpectLoadFilled(load);
  }
  // The stage-load steps that touch these sets.
  void LoadStagePictures(int stage) {
    // The AREA load comes first: an AREA change frees the stage's enemy and part rows, as the
    // stage 12 to 13 test shows, so the stage set must be loaded after it.
    LoadAreaEnemyGraphics(static_cast<int16_t>(stage));
    LoadStageEnemyGraphics(static_cast<int16_t>(stage));
  }
};

// Stages 1-12 lie in AREA 0, 13-24 in 1, 25-36 in 2 and 37 onward in 3. Stage 0 and negative
// stages give 0.
TEST_F(AreaPicturesTest, StagesMapToTheirArea) {
  struct Case {
    int stage, area;
  };
  const Case cases[] = {{0, 0},  {1, 0},  {12, 0}, {13, 1}, {24, 1},
                        {25, 2}, {36, 2}, {37, 3}, {43, 3}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    EXPECT_EQ(GetAreaIndexOfStage(c.stage), c.area);
  }
}

// 1 + 12 * area is the first stage of each AREA (1, 13, 25, 37). The free after each load leaves
// the tables empty for the next AREA.
TEST_F(AreaPicturesTest, EveryAreaSetFillsItsEntriesInCellOrder) {
  for (int area = 0; area < 4; ++area) {
    WriteAreaFiles(area);
    LoadAreaEnemyGraphics(static_cast<int16_t>(1 + 12 * area));
    ExpectAreaLoaded(area);
    FreeAreaEnemyGraphics();
  }
}

TEST_F(AreaPicturesTest, Stage12Then13FreesArea0AndLoadsArea1) {
  WriteAreaFiles(0);
  WriteAreaFiles(1);
  WritePictureFiles(StagePictureLoads(12));
  WritePictureFiles(StagePictureLoads(13));
  LoadStagePictures(12);
  ExpectAreaLoaded(0);
  // Both asserts make sure the all-zero checks below test a free, not rows that never filled.
  ASSERT_GT(EnemySpriteTable[0][0], 0) << "AREA 0 fills enemy row 0, AREA 1 does not";
  ASSERT_GT(EffectSpriteTable[30][0], 0) << "stage 12's dust";

  // The AREA changes before the stage set is replaced: the AREA free takes
  // the stage's enemy, part and bullet rows with it, not its effect rows.
  LoadAreaEnemyGraphics(13);
  ExpectAreaLoaded(1);
  EXPECT_TRUE(AllZero(EnemySpriteTable[0]));
  for (int row = 24; row <= 34; ++row) {
    EXPECT_TRUE(AllZero(EnemySpriteTable[row]));
    EXPECT_TRUE(AllZero(PartSpriteTable[row]));
  }
  EXPECT_GT(EffectSpriteTable[30][0], 0);
  // The stage set still counts as loaded, although its rows were taken.
  EXPECT_EQ(StagePicturesLoaded, 1);

  LoadStageEnemyGraphics(13);
  for (const PictureLoad& load : StagePictureLoads(13)) ExpectLoadFilled(load);
  // Loading stage 13's set also clears effect row 30, which only stage 12 filled.
  EXPECT_TRUE(AllZero(EffectSpriteTable[30])) << "stage 13 has no dust of its own";
  ExpectAreaLoaded(1);
}

// Stage 30 lies in AREA 2, like stage 25. With the data removed, a reload would leave -1 in every
// entry, so unchanged handles prove the set was kept. The snapshot covers rows 0-34 of 16 frames,
// but only the AREA rows 0-23 are compared.
TEST_F(AreaPicturesTest, TheSameAreaAgainKeepsEveryHandle) {
  WriteAreaFiles(2);
  LoadStagePictures(25);
  std::vector<int32_t> before(&EnemySpriteTable[0][0], &EnemySpriteTable[0][0] + 35 * 16);
  const int32_t missile = MissileSpriteTable[0][0];
  const int32_t beam = EnemyBeamPicture[0];
  RemoveData();  // a reload would now fail and leave -1 everywhere

  LoadAreaEnemyGraphics(30);
  EXPECT_EQ(AreaIndex, 2);
  EXPECT_EQ(MissileSpriteTable[0][0], missile);
  EXPECT_EQ(EnemyBeamPicture[0], beam);
  for (int row = 0; row < 24; ++row) {
    for (int frame = 0; frame < 16; ++frame) {
      ASSERT_EQ(EnemySpriteTable[row][frame], before[static_cast<size_t>(row * 16 + frame)]);
    }
  }
  ExpectAreaLoaded(2);
}

// Freeing sets AreaIndex to -1, so the next load cannot match the old AREA and reads the files
// again. The -1 handles show it tried.
TEST_F(AreaPicturesTest, AfterTheTitleTheAreaSetLoadsAgain) {
  WriteAreaFiles(0);
  LoadStagePictures(4);
  ASSERT_EQ(AreaIndex, 0);
  FreeStageEnemyGraphics();
  FreeAreaEnemyGraphics();  // before every title menu
  EXPECT_EQ(AreaIndex, -1);
  EXPECT_TRUE(AllZero(EnemySpriteTable));
  EXPECT_TRUE(AllZero(PartSpriteTable));
  EXPECT_TRUE(AllZero(MissileSpriteTable));
  EXPECT_TRUE(AllZero(BulletSpriteTable));
  EXPECT_TRUE(AllZero(EnemyBeamPicture));
  EXPECT_TRUE(AllZero(ShotSpriteTable[3]));
  EXPECT_TRUE(AllZero(EffectSpriteTable[16]));
  EXPECT_TRUE(AllZero(EffectSpriteTable[17]));

  // The first stage of the next game lies in the same AREA, yet loads it
  // afresh: without the files every entry now holds a failed load.
  RemoveData();
  LoadAreaEnemyGraphics(4);
  EXPECT_EQ(AreaIndex, 0);
  EXPECT_EQ(EnemySpriteTable[1][0], -1);
  EXPECT_EQ(EnemySpriteTable[23][0], -1);
  EXPECT_EQ(ShotSpriteTable[3][7], -1);
}

// With no set loaded, both frees leave hand-set entries alone. The marks are cleared at the end so
// later tests start from zero.
TEST_F(AreaPicturesTest, FreeingWithoutALoadedSetTouchesNothing) {
  // Entries that no set of these two owns right now stay as they are.
  EnemySpriteTable[1][0] = 5;
  EnemySpriteTable[24][0] = 6;
  EffectSpriteTable[30][0] = 7;
  FreeAreaEnemyGraphics();
  FreeStageEnemyGraphics();
  EXPECT_EQ(EnemySpriteTable[1][0], 5);
  EXPECT_EQ(EnemySpriteTable[24][0], 6);
  EXPECT_EQ(EffectSpriteTable[30][0], 7);
  EnemySpriteTable[1][0] = 0;
  EnemySpriteTable[24][0] = 0;
  EffectSpriteTable[30][0] = 0;
}

// Loading stage 8 frees stage 7's set first, so the rows stage 8 does not fill end up zero. The
// final free empties every stage row: enemy and part rows 24-34, bullet rows 16-25 and effect rows
// 30-32.
TEST_F(AreaPicturesTest, EachStageReplacesTheStageSet) {
  WritePictureFiles(StagePictureLoads(7));
  WritePictureFiles(StagePictureLoads(8));
  LoadStageEnemyGraphics(7);
  EXPECT_EQ(StagePicturesLoaded, 1);
  for (const PictureLoad& load : StagePictureLoads(7)) ExpectLoadFilled(load);
  ASSERT_GT(BulletSpriteTable[16][0], 0);

  LoadStageEnemyGraphics(8);
  for (const PictureLoad& load : StagePictureLoads(8)) ExpectLoadFilled(load);
  EXPECT_TRUE(AllZero(BulletSpriteTable[16])) << "stage 8 has no bullet of its own";
  EXPECT_TRUE(AllZero(PartSpriteTable[28])) << "stage 7's weak points are gone";

  FreeStageEnemyGraphics();
  EXPECT_EQ(StagePicturesLoaded, 0);
  for (int row = 24; row <= 34; ++row) {
    EXPECT_TRUE(AllZero(EnemySpriteTable[row]));
    EXPECT_TRUE(AllZero(PartSpriteTable[row]));
  }
  for (int row = 16; row <= 25; ++row) EXPECT_TRUE(AllZero(BulletSpriteTable[row]));
  for (int row = 30; row <= 32; ++row) EXPECT_TRUE(AllZero(EffectSpriteTable[row]));
}

// Files are written only from the first stage's list, then the second stage is loaded, so both
// lists must name the same files.
TEST_F(AreaPicturesTest, StagesThatShareAListLoadTheSameFiles) {
  struct Case {
    int first, second;
  };
  for (const Case& c : {Case{12, 36}, Case{31, 33}}) {
    SCOPED_TRACE(c.first);
    WritePictureFiles(StagePictureLoads(c.first));
    LoadStageEnemyGraphics(static_cast<int16_t>(c.second));
    for (const PictureLoad& load : StagePictureLoads(c.first)) ExpectLoadFilled(load);
    FreeStageEnemyGraphics();
  }
}

TEST_F(AreaPicturesTest, StagesWithoutASetLeaveTheStageRowsEmpty) {
  // Stages 3, 16, 0 and 44 have no set. The load still marks the stage set loaded and leaves every
  // stage row zero.
  for (int stage : {3, 16, 0, 44}) {
    SCOPED_TRACE(stage);
    LoadStageEnemyGraphics(static_cast<int16_t>(stage));
    EXPECT_EQ(StagePicturesLoaded, 1);
    for (int row = 24; row <= 34; ++row) {
      EXPECT_TRUE(AllZero(EnemySpriteTable[row]));
      EXPECT_TRUE(AllZero(PartSpriteTable[row]));
    }
    for (int row = 16; row <= 25; ++row) EXPECT_TRUE(AllZero(BulletSpriteTable[row]));
    for (int row = 30; row <= 32; ++row) EXPECT_TRUE(AllZero(EffectSpriteTable[row]));
  }
}

// Part row 24 of stage 7 is cut by hand from one 768 x 384 picture: frame 15 holds the whole
// picture, and the unused frames 0, 1, 2, 6 and 14 stay 0.
TEST_F(AreaPicturesTest, HandCutPicturesKeepTheWholeInFrame15) {
  WritePictureFiles(StagePictureLoads(7));
  LoadStageEnemyGraphics(7);
  const char* path = "data/enemy/stage07/bossparts_02.bmp";
  int w = 0;
  int h = 0;
  ASSERT_TRUE(platform::GetPictureSize(PartSpriteTable[24][15], &w, &h));
  EXPECT_EQ(w, 768);
  EXPECT_EQ(h, 384);
  // Frames 3-5 are the rectangles (0, 0), (0, 192) and (640, 0).
  EXPECT_EQ(Rgb(platform::GetPicturePixel(PartSpriteTable[24][4], 0, 0)), CellColor(path, 2));
  EXPECT_EQ(Rgb(platform::GetPicturePixel(PartSpriteTable[24][5], 127, 383)), CellColor(path, 3));
  for (int frame : {0, 1, 2, 6, 14}) EXPECT_EQ(PartSpriteTable[24][frame], 0);
}

TEST_F(AreaPicturesTest, EqualRowCellsTakeTheirSizeFromThePicture) {
  // A four-cell row written 40 x 9 gives cells of 10 x 9, left to right.
  const char* path = "data/enemy/standard2/teki01.bmp";
  // Each 10 px column gets the colour of its cell index x / 10.
  fixture_files::WriteFile(
      path, fixture_files::EncodeBmp(40, 9, [&](int x, int) { return CellColor(path, x / 10); }));
  LoadAreaEnemyGraphics(13);
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    int w = 0;
    int h = 0;
    ASSERT_TRUE(platform::GetPictureSize(EnemySpriteTable[1][frame], &w, &h));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 9);
    // Pixel (9, 8) is each cell's bottom-right corner, so a cut one pixel off would show a
    // neighbour's colour.
    EXPECT_EQ(Rgb(platform::GetPicturePixel(EnemySpriteTable[1][frame], 9, 8)),
              CellColor(path, frame));
  }
  // The row has only four cells, so frame 4 stays 0.
  EXPECT_EQ(EnemySpriteTable[1][4], 0);
}

}  // namespace
