// Loading and freeing the common and scenery sets, and the one routine that
// carries out a picture load of any set.
#include "core/pictures.h"

#include <cstdio>
#include <type_traits>

#include "core/area_pictures.h"
#include "platform/files.h"
#include "platform/graphics.h"

// The handle tables are handed to the platform as arrays of int.
static_assert(std::is_same_v<int32_t, int>);

namespace {

// Puts a fresh handle into an entry, deleting the picture it held.
void PutPicture(int32_t& entry, int32_t handle) {
  // A nonzero entry is deleted before it is overwritten, so reloading an entry does not leave its
  // old picture behind. An entry of 0 holds nothing and is not deleted.
  if (entry != 0) platform::DeletePicture(entry);
  entry = handle;
}

// Cells side by side in one row, as wide as the picture's width / count.
void LoadEqualRow(const char* path, int count, int32_t* out) {
  // The parent is loaded whole only to be measured and cut. LoadPictureInto only calls this with
  // count of at least 1, so the division below never divides by zero.
  const int parent = platform::LoadPicture(path);
  int w = 0;
  int h = 0;
  platform::GetPictureSize(parent, &w, &h);
  // Integer division drops any remainder on the right: a file 645 wide cut into 10 cells gives
  // cells 64 wide at x 0, 64, ... 576, and the last 5 columns are never used.
  const int cellW = w / count;
  for (int k = 0; k < count; ++k) {
    // A failed load or a picture narrower than the count leaves -1 (CutPicture refuses).
    out[k] = platform::CutPicture(parent, k * cellW, 0, cellW, h);
  }
  platform::DeletePicture(parent);  // the cells keep the pixels
}

// The six help lines of each pause-menu item: up to four lines, stopping at
// the first line that yields nothing (an empty line, the end or no file).
void ReadPauseHelpTexts() {
  // Items 0-5 read the files PauseMenu1.txt to PauseMenu6.txt.
  for (int item = 0; item < 6; ++item) {
    // All four lines are cleared first, so a short or missing file leaves the lines it lacks
    // empty.
    for (char* line : PauseHelpText[item]) line[0] = '\0';
    char path[40];
    std::snprintf(path, sizeof path, "data/demo/PauseMenu%d.txt", item + 1);
    const int file = platform::OpenTextFile(path);
    for (char* line : PauseHelpText[item]) {
      // A nonpositive result ends this item. The lines after it keep the empty string written
      // above.
      if (platform::ReadTextLine(file, line, 64) <= 0) {
        line[0] = '\0';
        break;
      }
    }
    platform::CloseTextFile(file);
  }
}

// The trapped message: up to three lines; each line read counts 64.
void ReadTrappedText() {
  // The height is reset before reading, so a missing or empty file gives a height of 0.
  TrappedTextHeight = 0;
  const int file = platform::OpenTextFile("data/demo/trapped.txt");
  for (char* line : TrappedText) {
    if (platform::ReadTextLine(file, line, 64) <= 0) break;
    ++TrappedTextHeight;
  }
  // The count becomes steps of 64: two lines read give 128.
  TrappedTextHeight *= 64;
  platform::CloseTextFile(file);
}

// The size comes from the array type, so a caller frees a whole table by name and cannot pass a
// wrong count.
template <size_t N>
void FreeAll(int32_t (&entries)[N]) {
  FreePictureEntries(entries, static_cast<int>(N));
}

template <size_t Rows, size_t Frames>
void FreeAll(int32_t (&table)[Rows][Frames]) {
  // A two-dimensional table is one contiguous run, freed as a flat one: ShotSpriteTable is freed
  // as 16 x 12 = 192 entries.
  FreePictureEntries(&table[0][0], static_cast<int>(Rows * Frames));
}

void FreeOne(int32_t& entry) { FreePictureEntries(&entry, 1); }

}  // namespace

// ---- loading and freeing entries ------------------------------------------------

int32_t* GetPictureTargetEntries(PictureTarget target, int row) {
  // The row is checked against the shape first. None has 0 rows, so it always fails here, and flat
  // arrays and single handles pass only row 0.
  if (row < 0 || row >= GetPictureTargetShape(target).rows) return nullptr;
  switch (target) {
    case PictureTarget::None: return nullptr;
    case PictureTarget::CursorPictures: return CursorPictures;
    case PictureTarget::CrosshairPicture: return &CrosshairPicture;
    case PictureTarget::PlayerBodyPictures: return PlayerBodyPictures;
    case PictureTarget::PlayerHeadPictures: return PlayerHeadPictures;
    case PictureTarget::PlayerJetPictures: return PlayerJetPictures;
    case PictureTarget::BoosterJetPictures: return BoosterJetPictures;
    case PictureTarget::ArmWeaponPictures: return ArmWeaponPictures;
    case PictureTarget::ArmPictures: return ArmPictures;
    case PictureTarget::PlayerLegPictures: return PlayerLegPictures;
    case PictureTarget::PlayerLegFlyPictures: return PlayerLegFlyPictures;
    case PictureTarget::BoosterPicture: return &BoosterPicture;
    case PictureTarget::AimGuidePicture: return &AimGuidePicture;
    case PictureTarget::MenuHighlightPicture: return &MenuHighlightPicture;
    case PictureTarget::BigFontPictures: return BigFontPictures;
    case PictureTarget::SmallFontPictures: return SmallFontPictures;
    case PictureTarget::BigFont2Pictures: return BigFont2Pictures;
    case PictureTarget::SmallFont2Pictures: return SmallFont2Pictures;
    case PictureTarget::MiniFontPictures: return MiniFontPictures;
    case PictureTarget::LaserPicture: return &LaserPicture;
    case PictureTarget::RailTrailPicture: return &RailTrailPicture;
    case PictureTarget::HudPanelPicture: return &HudPanelPicture;
    case PictureTarget::HudPanelTopPicture: return &HudPanelTopPicture;
    case PictureTarget::HudCursorPicture: return &HudCursorPicture;
    case PictureTarget::WeaponStatusPictures: return WeaponStatusPictures;
    case PictureTarget::WeaponLabelPictures: return WeaponLabelPictures;
    case PictureTarget::BossGaugePicture: return &BossGaugePicture;
    case PictureTarget::BossGaugeFramePicture: return &BossGaugeFramePicture;
    case PictureTarget::MessageWindowPicture: return &MessageWindowPicture;
    // Each sprite table's second dimension equals its shape's rowLength (35 x 16 here), so a
    // caller that keeps to rowLength stays inside the row.
    case PictureTarget::EnemySpriteTable: return EnemySpriteTable[row];
    case PictureTarget::PartSpriteTable: return PartSpriteTable[row];
    case PictureTarget::BulletSpriteTable: return BulletSpriteTable[row];
    case PictureTarget::MissileSpriteTable: return MissileSpriteTable[row];
    case PictureTarget::EffectSpriteTable: return EffectSpriteTable[row];
    case PictureTarget::ShotSpriteTable: return ShotSpriteTable[row];
    case PictureTarget::InfoMarkerSpriteTable: return InfoMarkerSpriteTable[row];
    case PictureTarget::ItemSpriteTable: return ItemSpriteTable;
    case PictureTarget::EnemyBeamPicture: return EnemyBeamPicture;
    case PictureTarget::BackTilePictures: return BackTilePictures;
    case PictureTarget::TerrainTilePictures: return TerrainTilePictures;
    case PictureTarget::FarSceneryPictures: return FarSceneryPictures;
    case PictureTarget::NearSceneryPictures: return NearSceneryPictures;
    case PictureTarget::SmokePicture: return &SmokePicture;
  }
  // Reached only by a value outside the enum.
  return nullptr;
}

void LoadPictureInto(const PictureLoad& load, int setNumber, int32_t* row, int rowLength) {
  // The run must fit the row, or nothing is loaded: first 10 with 8 cells in a 16-entry row ends
  // at 18, which is more than 16, so the load is rejected. A null row (None, or a bad row) is
  // rejected here as well.
  if (row == nullptr || load.first < 0 || load.cells < 1 || load.first + load.cells > rowLength) {
    return;
  }
  // Every rectangle is checked before anything is loaded, so one entry outside the row leaves the
  // whole row untouched.
  for (const PictureCutRect& rect : load.rects) {
    if (rect.entry < 0 || rect.entry >= rowLength) return;
  }
  char path[128];
  // A path longer than the buffer is cut to 127 characters.
  FormatPicturePath(load, setNumber, path, static_cast<int>(sizeof path));
  int32_t* entries = row + load.first;

  switch (load.cut) {
    case PictureCut::Whole:
      PutPicture(entries[0], platform::LoadPicture(path));
      break;
    case PictureCut::Grid:
      // Grid and EqualRow fill their entries without PutPicture, so the whole run is freed first.
      // Otherwise the pictures it held would be overwritten without being deleted.
      FreePictureEntries(entries, load.cells);
      platform::LoadPictureCells(path, load.cells, load.across, load.down, load.cellW, load.cellH,
                                 entries);
      break;
    case PictureCut::EqualRow:
      FreePictureEntries(entries, load.cells);
      LoadEqualRow(path, load.cells, entries);
      break;
    case PictureCut::HandCut:
      // The parent stays whole in entries[0]. Each rectangle is cut from it into row[rect.entry],
      // which counts from the start of the row and not from `first`.
      PutPicture(entries[0], platform::LoadPicture(path));
      for (const PictureCutRect& rect : load.rects) {
        PutPicture(row[rect.entry],
                   platform::CutPicture(entries[0], rect.x, rect.y, rect.w, rect.h));
      }
      break;
  }
}

void LoadPictureEntries(const PictureLoad& load, int setNumber) {
  // An invalid target or row gives nullptr, which LoadPictureInto turns into doing nothing.
  LoadPictureInto(load, setNumber, GetPictureTargetEntries(load.target, load.row),
                  GetPictureTargetShape(load.target).rowLength);
}

void FreePictureEntries(int32_t* entries, int count) {
  for (int i = 0; i < count; ++i) {
    if (entries[i] != 0) platform::DeletePicture(entries[i]);
    entries[i] = 0;
  }
}

void ForgetPictureHandles() {
  // Every table the picture loads can fill, row by row.
  for (int t = static_cast<int>(PictureTarget::None) + 1;
       t <= static_cast<int>(PictureTarget::SmokePicture); ++t) {
    const PictureTarget target = static_cast<PictureTarget>(t);
    const PictureTargetShape shape = GetPictureTargetShape(target);
    for (int row = 0; row < shape.rows; ++row) {
      int32_t* entries = GetPictureTargetEntries(target, row);
      // The entries are set to 0 without DeletePicture: the handles are dropped, not deleted.
      for (int k = 0; k < shape.rowLength; ++k) entries[k] = 0;
    }
  }
  // Clearing these markers makes the next set loads start from nothing. The scenery load, for one,
  // runs only while SceneryLoaded is 0.
  AreaIndex = -1;
  StagePicturesLoaded = 0;
  SceneryLoaded = 0;
  ScenerySet = -1;
  TrappedTextHeight = 0;
}

// ---- the common set -------------------------------------------------------------

void LoadCommonGraphics() {
  // The message window has to stay the last entry of the common list. With N loads, the loop below
  // runs i from 0 to N - 2, then the help texts are read, and only then is entry N - 1 loaded.
  const std::span<const PictureLoad> loads = CommonPictureLoads();
  // Everything up to the message window, the help texts, the message window
  // (the last load), then the trapped message.
  for (size_t i = 0; i + 1 < loads.size(); ++i) LoadPictureEntries(loads[i], 0);
  ReadPauseHelpTexts();
  LoadPictureEntries(loads.back(), 0);
  ReadTrappedText();
}

void FreeCommonGraphics() {
  // These frees cover the common targets that LoadCommonGraphics fills. ShotSpriteTable and
  // EffectSpriteTable are freed whole, including rows that belong to the AREA set.
  FreeAll(CursorPictures);
  FreeAll(PlayerBodyPictures);
  FreeAll(PlayerJetPictures);
  FreeAll(BoosterJetPictures);
  FreeOne(CrosshairPicture);
  FreeAll(PlayerHeadPictures);
  FreeAll(ArmWeaponPictures);
  FreeAll(ArmPictures);
  FreeAll(PlayerLegPictures);
  FreeAll(PlayerLegFlyPictures);
  FreeOne(BoosterPicture);
  FreeOne(AimGuidePicture);
  FreeOne(MenuHighlightPicture);
  // The AREA rows of these two tables go with them.
  FreeAll(ShotSpriteTable);
  FreeOne(LaserPicture);
  FreeOne(RailTrailPicture);
  FreeAll(EffectSpriteTable);
  FreeAll(InfoMarkerSpriteTable);
  FreeAll(ItemSpriteTable);
  FreeAll(BigFontPictures);
  FreeAll(SmallFontPictures);
  FreeAll(BigFont2Pictures);
  FreeAll(SmallFont2Pictures);
  FreeAll(MiniFontPictures);
  FreeOne(HudPanelPicture);
  FreeOne(HudPanelTopPicture);
  FreeOne(HudCursorPicture);
  FreeAll(WeaponStatusPictures);
  FreeAll(WeaponLabelPictures);
  FreeOne(BossGaugePicture);
  FreeOne(BossGaugeFramePicture);
  FreeOne(MessageWindowPicture);
  FreeAreaEnemyGraphics();
}

// ---- scenery --------------------------------------------------------------------

void LoadSceneryGraphics(int16_t set) {
  // An already loaded set is never replaced, but ScenerySet still changes. Calling this with 13
  // while set 1 is loaded keeps set 1's pictures while ScenerySet reads 13.
  if (SceneryLoaded == 0 && set >= 0) {
    // The spotlight load deletes terrain chip 511 of the chikei file first.
    for (const PictureLoad& load : SceneryPictureLoads()) LoadPictureEntries(load, set);
    SceneryLoaded = 1;
  }
  ScenerySet = set;
}

void LoadSpecialStageScenery(int16_t stage) {
  // Stages not in kSpecialSceneryStages get an empty list below, yet they are still marked as
  // loaded. A later LoadSceneryGraphics then loads nothing until FreeSceneryGraphics runs.
  if (SceneryLoaded == 1) return;
  // The set number is 0 because only the numbered scenery set's paths hold "%02d".
  for (const PictureLoad& load : SpecialSceneryPictureLoads(stage)) LoadPictureEntries(load, 0);
  SceneryLoaded = 1;
}

void FreeSceneryGraphics() {
  // Freeing when nothing is loaded does nothing, so calling this twice is harmless and ScenerySet
  // keeps its value.
  if (SceneryLoaded == 0) return;
  FreeAll(BackTilePictures);
  FreeAll(TerrainTilePictures);
  FreeAll(FarSceneryPictures);
  FreeAll(NearSceneryPictures);
  FreeOne(SmokePicture);
  SceneryLoaded = 0;
  ScenerySet = -1;
}
