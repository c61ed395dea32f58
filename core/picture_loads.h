// Every picture the game loads, as data: the file, how it is cut into cells
// and which handle-table entries the cells fill, grouped by the set the
// picture belongs to (common, scenery, AREA, stage, and the pictures the
// screens load for themselves).
//
// The set loaders (core/pictures.cpp, core/area_pictures.cpp) walk these
// lists, and so does the placeholder-data generator: it writes every file in
// exactly the shape the loader cuts it. ListPictureFiles() gives that shape
// per file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The handle tables and single handles that a load fills (the globals of the
// same names in core/pictures.h).
enum class PictureTarget : uint8_t {
  None,  // a screen's own picture, loaded by that screen into its own handle
  // the player's mech
  CursorPictures,
  CrosshairPicture,
  PlayerBodyPictures,
  PlayerHeadPictures,
  PlayerJetPictures,
  BoosterJetPictures,
  ArmWeaponPictures,
  ArmPictures,
  PlayerLegPictures,
  PlayerLegFlyPictures,
  BoosterPicture,
  AimGuidePicture,
  MenuHighlightPicture,
  // the bitmap fonts
  BigFontPictures,
  SmallFontPictures,
  BigFont2Pictures,
  SmallFont2Pictures,
  MiniFontPictures,
  // shots, effects, markers, items, panel
  LaserPicture,
  RailTrailPicture,
  HudPanelPicture,
  HudPanelTopPicture,
  HudCursorPicture,
  WeaponStatusPictures,
  WeaponLabelPictures,
  BossGaugePicture,
  BossGaugeFramePicture,
  MessageWindowPicture,
  // the sprite tables
  EnemySpriteTable,
  PartSpriteTable,
  BulletSpriteTable,
  MissileSpriteTable,
  EffectSpriteTable,
  ShotSpriteTable,
  InfoMarkerSpriteTable,
  ItemSpriteTable,
  EnemyBeamPicture,
  // scenery
  BackTilePictures,
  TerrainTilePictures,
  FarSceneryPictures,
  NearSceneryPictures,
  SmokePicture,  // the last: the tables run from CursorPictures to here
};

// Rows of a target and entries per row (flat arrays and single handles have
// one row). None has no entries.
struct PictureTargetShape {
  int16_t rows;
  int16_t rowLength;
};
constexpr PictureTargetShape GetPictureTargetShape(PictureTarget target) {
  switch (target) {
    case PictureTarget::None: return {0, 0};
    case PictureTarget::CursorPictures: return {1, 4};
    case PictureTarget::CrosshairPicture: return {1, 1};
    case PictureTarget::PlayerBodyPictures: return {1, 4};
    case PictureTarget::PlayerHeadPictures: return {1, 2};
    case PictureTarget::PlayerJetPictures: return {1, 4};
    case PictureTarget::BoosterJetPictures: return {1, 4};
    case PictureTarget::ArmWeaponPictures: return {1, 24};
    case PictureTarget::ArmPictures: return {1, 2};
    case PictureTarget::PlayerLegPictures: return {1, 16};
    case PictureTarget::PlayerLegFlyPictures: return {1, 10};
    case PictureTarget::BoosterPicture: return {1, 1};
    case PictureTarget::AimGuidePicture: return {1, 1};
    case PictureTarget::MenuHighlightPicture: return {1, 1};
    case PictureTarget::BigFontPictures: return {1, 96};
    case PictureTarget::SmallFontPictures: return {1, 96};
    case PictureTarget::BigFont2Pictures: return {1, 96};
    case PictureTarget::SmallFont2Pictures: return {1, 96};
    case PictureTarget::MiniFontPictures: return {1, 96};
    case PictureTarget::LaserPicture: return {1, 1};
    case PictureTarget::RailTrailPicture: return {1, 1};
    case PictureTarget::HudPanelPicture: return {1, 1};
    case PictureTarget::HudPanelTopPicture: return {1, 1};
    case PictureTarget::HudCursorPicture: return {1, 1};
    case PictureTarget::WeaponStatusPictures: return {1, 24};
    case PictureTarget::WeaponLabelPictures: return {1, 24};
    case PictureTarget::BossGaugePicture: return {1, 1};
    case PictureTarget::BossGaugeFramePicture: return {1, 1};
    case PictureTarget::MessageWindowPicture: return {1, 1};
    case PictureTarget::EnemySpriteTable: return {35, 16};
    case PictureTarget::PartSpriteTable: return {35, 16};
    case PictureTarget::BulletSpriteTable: return {26, 12};
    case PictureTarget::MissileSpriteTable: return {5, 16};
    case PictureTarget::EffectSpriteTable: return {33, 12};
    case PictureTarget::ShotSpriteTable: return {16, 12};
    case PictureTarget::InfoMarkerSpriteTable: return {5, 8};
    case PictureTarget::ItemSpriteTable: return {1, 26};
    case PictureTarget::EnemyBeamPicture: return {1, 10};
    case PictureTarget::BackTilePictures: return {1, 512};
    case PictureTarget::TerrainTilePictures: return {1, 512};
    case PictureTarget::FarSceneryPictures: return {1, 256};
    case PictureTarget::NearSceneryPictures: return {1, 256};
    case PictureTarget::SmokePicture: return {1, 1};
  }
  return {0, 0};
}

// The target's name as the code spells it ("EnemySpriteTable").
const char* GetPictureTargetName(PictureTarget target);

// How a file is cut.
enum class PictureCut : uint8_t {
  // The whole file fills entry `first`.
  Whole,
  // across x down cells of cellW x cellH pixels fill `first` to
  // `first` + cells - 1, row by row, left to right (cell k at column
  // k % across, row k / across). The file is exactly across * cellW by
  // down * cellH pixels.
  Grid,
  // `cells` equal cells side by side in one row fill `first` on; the cell
  // is the file's width / cells wide and its height tall. Used where the
  // game fixes only the number of cells.
  EqualRow,
  // The whole file fills entry `first` (frame 15 of its row), then each
  // rectangle of `rects` becomes a picture of its own in entry `entry` of
  // the same row.
  HandCut,
};

// A rectangle of a hand-cut file and the row entry it fills.
struct PictureCutRect {
  int16_t entry;
  int16_t x, y, w, h;
};

// One load: one file into one run of entries of one row of one target.
struct PictureLoad {
  PictureTarget target;
  int16_t row;    // row of a sprite table; 0 for flat arrays and single handles
  int16_t first;  // first entry filled
  int16_t cells;  // entries filled from `first` on (1 for Whole and HandCut)
  PictureCut cut;
  int16_t across, down;  // Grid: the grid (0 otherwise)
  int16_t cellW, cellH;  // Grid: the cell size in pixels (0 otherwise)
  // Relative to the game folder, letter case as the game spells it (the
  // platform finds it whatever the case on disk). The scenery set's names
  // hold "%02d" for the set number.
  const char* path;
  std::span<const PictureCutRect> rects;  // HandCut: the rectangles
};

// ---- the sets ---------------------------------------------------------------

enum class PictureSet : uint8_t {
  Common,          // loaded once per pass of the outer loop
  Scenery,         // a numbered scenery set (kScenerySets), paths with "%02d"
  SpecialScenery,  // the own scenery of the stages of kSpecialSceneryStages
  AreaShared,      // loaded with every AREA set
  Area,            // the AREA set of AREA 0-3
  Stage,           // the stage set of stage 1-43
  Screen,          // title menu, option, save/load, logo, story, result and ending screens
};

// The scenery set numbers the stages use, and the stages with scenery of their own.
inline constexpr int16_t kScenerySets[] = {1, 13, 25, 37};
inline constexpr int16_t kSpecialSceneryStages[] = {19, 25, 29, 37, 42};

// The loads of each set, in load order. Numbers outside the sets give an
// empty list (stages 3 and 16 load nothing; stages 12 and 36 share one list,
// and so do 31 and 33).
std::span<const PictureLoad> CommonPictureLoads();
std::span<const PictureLoad> SceneryPictureLoads();
std::span<const PictureLoad> SpecialSceneryPictureLoads(int stage);
std::span<const PictureLoad> AreaSharedPictureLoads();
std::span<const PictureLoad> AreaPictureLoads(int area);
std::span<const PictureLoad> StagePictureLoads(int stage);
std::span<const PictureLoad> ScreenPictureLoads();

// The file name of a load for a scenery set number (other loads ignore it),
// written into buf (at most bufSize - 1 characters). Returns buf.
const char* FormatPicturePath(const PictureLoad& load, int setNumber, char* buf, int bufSize);
std::string GetPicturePath(const PictureLoad& load, int setNumber);

// ---- for the data generator and the tests -----------------------------------

// One load as one set makes it.
struct PictureLoadUse {
  PictureSet set;
  int16_t setNumber;  // scenery set, special-scenery stage, AREA 0-3 or stage 1-43; 0 for the rest
  const PictureLoad* load;
  std::string path;   // the file name with the set number filled in
};

// Every load of every set: the common set, each numbered scenery set, each
// special-scenery stage, the AREA-shared loads, AREAs 0-3, stages 1-43 (a
// shared list under each of its stages) and the screens' pictures.
std::vector<PictureLoadUse> ListPictureLoads();

// What a picture file must look like for every load of it to cut as intended.
struct PictureFileShape {
  std::string path;
  // Exact size when some load cuts the file into a fixed grid; 0 when free.
  int width = 0;
  int height = 0;
  // Above 0: the file is one row of this many equal cells (its width a
  // multiple of it); the size is free.
  int equalRowCells = 0;
  // Hand-cut files: their rectangles must lie inside the file.
  int minWidth = 0;
  int minHeight = 0;
  // Every load of the file (of any set).
  std::vector<const PictureLoad*> loads;
};

// One entry per file name as the game spells it, sorted by name. Names that
// differ only in letter case are one file to the game: they get the same
// shape, taken over the loads of all their spellings.
std::vector<PictureFileShape> ListPictureFiles();
