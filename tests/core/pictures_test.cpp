// The common and scenery sets: what they fill, in which cell order, what the
// frees leave behind, the texts read with the common set, and lookups that
// stay inside their tables.
#include "core/pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/area_pictures.h"
#include "core/game_state.h"
#include "fixture_files.h"
#include "platform/graphics.h"

namespace {

using fixture_files::AllZero;
using fixture_files::CellColor;
using fixture_files::ExpectLoadFilled;
using fixture_files::Rgb;
using fixture_files::WriteFile;
using fixture_files::WritePictureFiles;

class PicturesTest : public fixture_files::GameFolderTest {};

// Writing every file the common list names means any entry left empty below is one that no common
// load covers, not one whose file was absent.
TEST_F(PicturesTest, CommonSetFillsEveryListedEntryInCellOrder) {
  WritePictureFiles(CommonPictureLoads());
  LoadCommonGraphics();
  // ExpectLoadFilled checks each entry a listed load targets, so this loop covers every file of
  // the common set and every cell it is cut into.
  for (const PictureLoad& load : CommonPictureLoads()) ExpectLoadFilled(load);
  // Entries no common load names stay empty.
  for (int entry : {5, 6, 7}) EXPECT_EQ(ShotSpriteTable[1][entry], 0);
  // Row 5 is filled only up to frame 3; frames 4 to 7 must stay 0.
  for (int entry = 4; entry < 8; ++entry) EXPECT_EQ(ShotSpriteTable[5][entry], 0);
  for (int row : {3, 15}) EXPECT_TRUE(AllZero(ShotSpriteTable[row]));
  for (int row : {16, 17, 30, 31, 32}) EXPECT_TRUE(AllZero(EffectSpriteTable[row]));
  // Enemy and terrain pictures are not touched by the common set at all.
  EXPECT_TRUE(AllZero(EnemySpriteTable));
  EXPECT_TRUE(AllZero(TerrainTilePictures));
}

TEST_F(PicturesTest, TheSameFileLoadedTwiceGivesEachEntryItsOwnHandle) {
  WritePictureFiles(CommonPictureLoads());
  LoadCommonGraphics();
  // "data/weapon/parti.png" fills frames 8-11 of shot rows 0, 1, 4, 7, 8 and 12.
  EXPECT_NE(ShotSpriteTable[0][8], ShotSpriteTable[1][8]);
  EXPECT_NE(ShotSpriteTable[0][0], ShotSpriteTable[12][0]);
  const int32_t kept = ShotSpriteTable[1][8];
  FreeCommonGraphics();
  int w = 0;
  int h = 0;
  // After the free, the kept handle no longer names a picture, so the free deletes each entry's
  // handle rather than only clearing the table.
  EXPECT_FALSE(platform::GetPictureSize(kept, &w, &h));
}

TEST_F(PicturesTest, FreeCommonGraphicsEmptiesEveryCommonAndAreaEntry) {
  WritePictureFiles(CommonPictureLoads());
  WritePictureFiles(AreaSharedPictureLoads());
  WritePictureFiles(AreaPictureLoads(1));
  LoadCommonGraphics();
  // Stage 13 selects area 1, whose files were written above; the ASSERT on the next line pins that
  // mapping.
  LoadAreaEnemyGraphics(13);
  ASSERT_EQ(AreaIndex, 1);
  // Shot row 15 stays zero after the common load alone, so a filled entry here was put there by
  // the area set.
  const int32_t areaBlast = ShotSpriteTable[15][0];
  ASSERT_GT(areaBlast, 0);

  FreeCommonGraphics();
  // The common free also drops the area set, leaving AreaIndex at -1 as well as emptying the
  // enemy, part, bullet, missile and beam tables.
  EXPECT_EQ(AreaIndex, -1);
  EXPECT_TRUE(AllZero(CursorPictures));
  EXPECT_EQ(CrosshairPicture, 0);
  EXPECT_TRUE(AllZero(PlayerLegPictures));
  EXPECT_TRUE(AllZero(PlayerLegFlyPictures));
  EXPECT_TRUE(AllZero(BigFontPictures));
  EXPECT_TRUE(AllZero(MiniFontPictures));
  EXPECT_TRUE(AllZero(ShotSpriteTable));
  EXPECT_TRUE(AllZero(EffectSpriteTable));
  EXPECT_TRUE(AllZero(InfoMarkerSpriteTable));
  EXPECT_TRUE(AllZero(ItemSpriteTable));
  EXPECT_TRUE(AllZero(WeaponStatusPictures));
  EXPECT_TRUE(AllZero(WeaponLabelPictures));
  EXPECT_EQ(BossGaugePicture, 0);
  EXPECT_EQ(BossGaugeFramePicture, 0);
  EXPECT_EQ(MessageWindowPicture, 0);
  EXPECT_TRUE(AllZero(EnemySpriteTable));
  EXPECT_TRUE(AllZero(PartSpriteTable));
  EXPECT_TRUE(AllZero(BulletSpriteTable));
  EXPECT_TRUE(AllZero(MissileSpriteTable));
  EXPECT_TRUE(AllZero(EnemyBeamPicture));
  int w = 0;
  int h = 0;
  EXPECT_FALSE(platform::GetPictureSize(areaBlast, &w, &h)) << "the picture itself is deleted";

  // Loading again rebuilds everything.
  LoadCommonGraphics();
  for (const PictureLoad& load : CommonPictureLoads()) ExpectLoadFilled(load);
}

// No files are written, so every load fails.
TEST_F(PicturesTest, MissingFilesLeaveEntriesThatDrawNothingAndFreeToZero) {
  LoadCommonGraphics();
  // A failed load stores -1 rather than 0, and FreeCommonGraphics still turns these back into 0.
  EXPECT_EQ(CursorPictures[3], -1);
  EXPECT_EQ(CrosshairPicture, -1);
  EXPECT_EQ(ItemSpriteTable[25], -1);
  // Without trapped.txt no lines are counted, so the height stays 0.
  EXPECT_EQ(TrappedTextHeight, 0);
  for (const auto& item : PauseHelpText) {
    for (const char* line : item) EXPECT_STREQ(line, "");
  }
  FreeCommonGraphics();
  EXPECT_TRUE(AllZero(CursorPictures));
  EXPECT_EQ(CrosshairPicture, 0);
}

TEST_F(PicturesTest, PauseHelpStopsAtTheFirstEmptyLine) {
  // CRLF endings are stripped, and the blank third line ends the reading, so NEVER SHOWN is never
  // stored even though it follows.
  WriteFile("data/demo/PauseMenu1.txt", "RESUME THE GAME\r\nSECOND LINE\r\n\r\nNEVER SHOWN\r\n");
  WriteFile("data/demo/PauseMenu2.txt", "A\nB\nC\nD\nE\n");
  // The 100-character line is cut to 63 characters plus the terminator.
  WriteFile("data/demo/PauseMenu6.txt", std::string(100, 'X') + "\n");
  // Stale lines from an earlier pass are cleared first.
  std::strcpy(PauseHelpText[2][0], "OLD");
  // PauseMenu3.txt is not written, so PauseHelpText[2] must be emptied by the load itself for OLD
  // to disappear.
  LoadCommonGraphics();
  EXPECT_STREQ(PauseHelpText[0][0], "RESUME THE GAME");
  EXPECT_STREQ(PauseHelpText[0][1], "SECOND LINE");
  EXPECT_STREQ(PauseHelpText[0][2], "");
  EXPECT_STREQ(PauseHelpText[0][3], "");
  EXPECT_STREQ(PauseHelpText[1][3], "D");
  EXPECT_STREQ(PauseHelpText[2][0], "");
  EXPECT_EQ(std::strlen(PauseHelpText[5][0]), 63u) << "64-byte buffer";
}

TEST_F(PicturesTest, TrappedTextCountsAtMostThreeLines) {
  struct Case {
    const char* text;
    int height;
    const char* lastLine;
  };
  // The height is 64 per line read, up to three lines: five lines give 3 x 64 = 192 with THREE
  // last, and the empty second line of the third case stops the count at one line, 64.
  const Case cases[] = {
      {"ONE\nTWO\nTHREE\nFOUR\nFIVE\n", 192, "THREE"},
      {"ONE\nTWO\n", 128, "TWO"},
      {"ONE\n\nTHREE\n", 64, "ONE"},
      {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile("data/demo/trapped.txt", c.text);
    LoadCommonGraphics();
    EXPECT_EQ(TrappedTextHeight, c.height);
    if (c.lastLine != nullptr) {
      // For 128 the last line sits at 128 / 64 - 1 = 1, which is TWO.
      EXPECT_STREQ(TrappedText[c.height / 64 - 1], c.lastLine);
    }
    // Freeing between cases makes each load start from an empty set.
    FreeCommonGraphics();
  }
}

TEST_F(PicturesTest, FileNamesAreFoundWhateverTheirLetterCase) {
  // The directory and extension are written in a letter case other than the lowercase data/ paths
  // used elsewhere; the crosshair still being filled shows the lookup ignores case.
  WriteFile("DATA/JIKI/Site.PNG",
            fixture_files::EncodeBmp(3, 3, [](int, int) { return 0x123456u; }));
  LoadCommonGraphics();
  ASSERT_GT(CrosshairPicture, 0);
  // Pixel (1,1) carries the encoded colour, so the picture came from this file and not from some
  // fallback.
  EXPECT_EQ(Rgb(platform::GetPicturePixel(CrosshairPicture, 1, 1)), 0x123456u);
}

// ---- scenery ----------------------------------------------------------------------

TEST_F(PicturesTest, ANegativeScenerySetLoadsNothing) {
  // A negative set leaves SceneryLoaded at 0 and ScenerySet at -1, with the tables untouched.
  LoadSceneryGraphics(-1);
  EXPECT_EQ(SceneryLoaded, 0);
  EXPECT_EQ(ScenerySet, -1);
  EXPECT_TRUE(AllZero(BackTilePictures));
}

TEST_F(PicturesTest, ANumberedScenerySetPutsTheSpotlightInTerrainChip511) {
  // The set number 13 puts the files under data/map/stage13.
  WritePictureFiles(SceneryPictureLoads(), 13);
  LoadSceneryGraphics(13);
  EXPECT_EQ(SceneryLoaded, 1);
  EXPECT_EQ(ScenerySet, 13);
  for (const PictureLoad& load : SceneryPictureLoads()) {
    // The grid load into the terrain table is skipped, because its last cell is overwritten by the
    // spotlight and ExpectLoadFilled would fail on chip 511.
    if (load.cut != PictureCut::Grid || load.target != PictureTarget::TerrainTilePictures) {
      ExpectLoadFilled(load, 13);
    }
  }
  // Chips 0-510 come from chikei.bmp, chip 511 is the spotlight.
  EXPECT_EQ(Rgb(platform::GetPicturePixel(TerrainTilePictures[510], 0, 0)),
            CellColor("data/map/stage13/chikei.bmp", 510));
  EXPECT_EQ(Rgb(platform::GetPicturePixel(TerrainTilePictures[511], 0, 0)),
            CellColor("data/map/stage13/spotlight.png", 0));
}

TEST_F(PicturesTest, TheSameScenerySetAgainKeepsItsPictures) {
  WritePictureFiles(SceneryPictureLoads(), 1);
  LoadSceneryGraphics(1);
  const int32_t far7 = FarSceneryPictures[7];
  // After RemoveData, the call with the same set must leave far7 in place and still readable.
  RemoveData();
  LoadSceneryGraphics(1);
  EXPECT_EQ(FarSceneryPictures[7], far7);
  EXPECT_EQ(Rgb(platform::GetPicturePixel(far7, 0, 0)), CellColor("data/map/stage01/mapb.bmp", 7));
  // A loaded set is kept even when another number is asked for; the number is recorded.
  LoadSceneryGraphics(25);
  // Asking for set 25 while set 1 is loaded keeps set 1's pictures but records 25 in ScenerySet.
  EXPECT_EQ(FarSceneryPictures[7], far7);
  EXPECT_EQ(ScenerySet, 25);
}

TEST_F(PicturesTest, FreeSceneryGraphicsEmptiesTheChipsOnlyWhenLoaded) {
  WritePictureFiles(SceneryPictureLoads(), 37);
  LoadSceneryGraphics(37);
  const int32_t smoke = SmokePicture;
  ASSERT_GT(smoke, 0);
  FreeSceneryGraphics();
  EXPECT_EQ(SceneryLoaded, 0);
  EXPECT_EQ(ScenerySet, -1);
  EXPECT_TRUE(AllZero(BackTilePictures));
  EXPECT_TRUE(AllZero(TerrainTilePictures));
  EXPECT_TRUE(AllZero(FarSceneryPictures));
  EXPECT_TRUE(AllZero(NearSceneryPictures));
  EXPECT_EQ(SmokePicture, 0);
  int w = 0;
  int h = 0;
  // The smoke handle is deleted, not only cleared from SmokePicture.
  EXPECT_FALSE(platform::GetPictureSize(smoke, &w, &h));

  // Not loaded: nothing happens, not even to ScenerySet.
  ScenerySet = 5;
  // With SceneryLoaded at 0 the free returns before touching anything.
  FreeSceneryGraphics();
  EXPECT_EQ(ScenerySet, 5);
}

TEST_F(PicturesTest, SpecialStagesLoadTheirOwnSceneryAndOthersOnlyMarkIt) {
  struct Case {
    int stage;
    int terrainChips;  // filled terrain entries from 0
    int farChips;
    int nearChips;
  };
  // Stage 37 fills only terrain chips 0 to 159; stage 42 fills two far and 96 near chips; stage 7
  // fills nothing, yet still sets SceneryLoaded to 1.
  const Case cases[] = {
      {19, 512, 256, 256}, {25, 512, 112, 112}, {29, 512, 256, 256},
      {37, 160, 256, 256}, {42, 512, 2, 96},    {7, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    WritePictureFiles(SpecialSceneryPictureLoads(c.stage));
    LoadSpecialStageScenery(static_cast<int16_t>(c.stage));
    EXPECT_EQ(SceneryLoaded, 1);
    for (const PictureLoad& load : SpecialSceneryPictureLoads(c.stage)) ExpectLoadFilled(load);
    // Each table must be filled in one run from chip 0: entry i is set exactly when i is below the
    // case's count.
    for (int chip = 0; chip < 512; ++chip) {
      ASSERT_EQ(TerrainTilePictures[chip] > 0, chip < c.terrainChips) << chip;
    }
    for (int chip = 0; chip < 256; ++chip) {
      ASSERT_EQ(FarSceneryPictures[chip] > 0, chip < c.farChips) << chip;
      ASSERT_EQ(NearSceneryPictures[chip] > 0, chip < c.nearChips) << chip;
    }
    // The free is needed before the next case, because LoadSpecialStageScenery does nothing while
    // scenery is loaded.
    FreeSceneryGraphics();
  }
}

// Stage 19 takes its terrain from stage13/chikei.bmp, and unlike the numbered set, chip 511 keeps
// that file's cell 511 instead of the spotlight.
TEST_F(PicturesTest, Stage19KeepsChip511OfItsTerrainFile) {
  WritePictureFiles(SpecialSceneryPictureLoads(19));
  LoadSpecialStageScenery(19);
  EXPECT_EQ(Rgb(platform::GetPicturePixel(TerrainTilePictures[511], 0, 0)),
            CellColor("data/map/stage13/chikei.bmp", 511));
}

TEST_F(PicturesTest, SpecialSceneryDoesNothingWhileSceneryIsLoaded) {
  WritePictureFiles(SceneryPictureLoads(), 25);
  LoadSceneryGraphics(25);
  const int32_t far0 = FarSceneryPictures[0];
  // Scenery is already loaded, so this call must leave the set-25 pictures in place.
  LoadSpecialStageScenery(25);
  EXPECT_EQ(FarSceneryPictures[0], far0);
  EXPECT_EQ(Rgb(platform::GetPicturePixel(far0, 0, 0)), CellColor("data/map/stage25/mapb.bmp", 0));
}

// ---- lookups ------------------------------------------------------------------------

TEST_F(PicturesTest, LookupsOutsideATableGiveNoPicture) {
  // Fill the tables so that a stray read of a neighbouring entry would show.
  for (auto& row : EnemySpriteTable) std::fill(std::begin(row), std::end(row), 7);
  for (auto& row : PartSpriteTable) std::fill(std::begin(row), std::end(row), 7);
  for (auto& row : BulletSpriteTable) std::fill(std::begin(row), std::end(row), 7);
  for (auto& row : EffectSpriteTable) std::fill(std::begin(row), std::end(row), 7);
  std::fill(std::begin(ItemSpriteTable), std::end(ItemSpriteTable), 7);
  std::fill(std::begin(EnemyBeamPicture), std::end(EnemyBeamPicture), 7);
  struct Case {
    int32_t got;
    int32_t want;
  };
  // Entries just inside each bound return the fill value 7, and one step past either end returns
  // 0. The enemy table accepts rows 0 to 34 and frames 0 to 15; bullets accept rows 0 to 25 and
  // frames 0 to 11; items accept 0 to 25.
  const Case cases[] = {
      {GetEnemySprite(0, 0), 7},
      {GetEnemySprite(34, 15), 7},
      {GetEnemySprite(-1, 0), 0},
      {GetEnemySprite(35, 0), 0},
      {GetEnemySprite(0, 16), 0},
      {GetEnemySprite(0, -1), 0},
      {GetPartSprite(35, 3), 0},
      {GetBulletSprite(25, 11), 7},
      {GetBulletSprite(26, 0), 0},
      {GetBulletSprite(3, 12), 0},
      {GetEffectSprite(33, 0), 0},
      {GetMissileSprite(5, 0), 0},
      {GetShotSprite(16, 0), 0},
      {GetInfoMarkerSprite(0, 8), 0},
      {GetItemSprite(25), 7},
      {GetItemSprite(26), 0},
      {GetItemSprite(-1), 0},
      {GetEnemyBeamPicture(10), 0},
      {GetPictureAt(BigFontPictures, 96), 0},
  };
  // SCOPED_TRACE(i) reports which case failed, since the values alone do not name the getter.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].got, cases[i].want);
  }
  // Put the tables back for the fixture's reset.
  for (auto& row : EnemySpriteTable) std::fill(std::begin(row), std::end(row), 0);
  for (auto& row : PartSpriteTable) std::fill(std::begin(row), std::end(row), 0);
  for (auto& row : BulletSpriteTable) std::fill(std::begin(row), std::end(row), 0);
  for (auto& row : EffectSpriteTable) std::fill(std::begin(row), std::end(row), 0);
  std::fill(std::begin(ItemSpriteTable), std::end(ItemSpriteTable), 0);
  std::fill(std::begin(EnemyBeamPicture), std::end(EnemyBeamPicture), 0);
}

}  // namespace
