// The picture-load lists of every set. One line per file: the target and row,
// the first entry, the file, and the grid it is cut into.
#include "core/picture_loads.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>

namespace {

using enum PictureTarget;

// Builds a one-picture load: the file goes whole into a single entry, which sits in the `first`
// field, so `cells` is 1. The grid fields stay 0 and no rectangles are given, which is exactly
// what the Whole branch of LoadIsWellFormed demands. For example, Whole(EffectSpriteTable, 8, 2,
// "…yakkyou3.bmp") puts that file into entry 2 of effect row 8, beside the three other single
// files of that row.
constexpr PictureLoad Whole(PictureTarget target, int row, int entry, const char* path) {
  // The aggregate fields run target, row, first, cells, cut, across, down, cellW, cellH, path,
  // rects. Each builder fills them in that order, and the int16_t casts narrow the int arguments.
  // Every value in these tables is small enough to fit.
  return {target, static_cast<int16_t>(row), static_cast<int16_t>(entry), 1, PictureCut::Whole,
          0, 0, 0, 0, path, {}};
}

// Builds a grid load: the file is read as `across` columns by `down` rows of cellW x cellH pixels,
// filling across*down consecutive entries of the row from `first` onward. For example,
// Grid(CursorPictures, 0, 0, …, 2, 2, 64, 64) gives 4 cells of 64 x 64, entries 0-3, from a file
// 128 x 128 pixels in size.
constexpr PictureLoad Grid(PictureTarget target, int row, int first, const char* path, int across,
                           int down, int cellW, int cellH) {
  // `cells` is the product across*down and is stored alongside the two factors. LoadIsWellFormed
  // checks that the product still matches, so a table edited by hand cannot hold a cell count that
  // disagrees with its grid. The 16 x 32 tile grids give 512 cells here.
  return {target,
          static_cast<int16_t>(row),
          static_cast<int16_t>(first),
          static_cast<int16_t>(across * down),
          PictureCut::Grid,
          static_cast<int16_t>(across),
          static_cast<int16_t>(down),
          static_cast<int16_t>(cellW),
          static_cast<int16_t>(cellH),
          path,
          {}};
}

// The game fixes only the number of cells of these files: one row of equal cells.
constexpr PictureLoad Row(PictureTarget target, int row, int first, int cells, const char* path) {
  // An equal row records only the cell count. Across, down and the cell sizes stay 0, so whoever
  // cuts the file must derive the cell width from the file itself. LoadIsWellFormed insists on
  // across == 0 and at least 2 cells for this cut. Row(EnemySpriteTable, 11, 0, 8, …) therefore
  // fills entries 0-7 of row 11.
  return {target, static_cast<int16_t>(row), static_cast<int16_t>(first),
          static_cast<int16_t>(cells), PictureCut::EqualRow, 0, 0, 0, 0, path, {}};
}

// The whole file goes into frame 15 of the row, its rectangles into their frames.
constexpr PictureLoad HandCut(PictureTarget target, int row, const char* path,
                              std::span<const PictureCutRect> rects) {
  // The entry (`first`) is fixed at 15 with one cell for the whole file. The rectangles name their
  // own entries, none of which may be 15, so they never land on the whole-file entry. The rect
  // span is kept by reference to a constexpr array with static storage, so it outlives every use
  // of the load.
  return {target, static_cast<int16_t>(row), 15, 1, PictureCut::HandCut, 0, 0, 0, 0, path, rects};
}

// ---- the common set ----------------------------------------------------------
// The pause-help texts are read just before the last load (the message
// window), the trapped-message text right after it.

constexpr PictureLoad kCommonLoads[] = {
    Grid(CursorPictures, 0, 0, "data/cursor.png", 2, 2, 64, 64),
    Whole(CrosshairPicture, 0, 0, "data/jiki/site.png"),
    Grid(PlayerBodyPictures, 0, 0, "data/jiki/jiki.bmp", 4, 1, 64, 64),
    Grid(PlayerHeadPictures, 0, 0, "data/jiki/head.bmp", 1, 2, 32, 32),
    Grid(PlayerJetPictures, 0, 0, "data/jiki/jiki_jet.bmp", 2, 2, 96, 64),
    Grid(BoosterJetPictures, 0, 0, "data/jiki/booster_jet.bmp", 2, 2, 128, 96),
    Grid(ArmWeaponPictures, 0, 0, "data/jiki/jiki_weapon/arm_weapons.bmp", 2, 12, 96, 32),
    Grid(ArmPictures, 0, 0, "data/jiki/ude.bmp", 1, 2, 64, 32),
    Grid(PlayerLegPictures, 0, 0, "data/jiki/jiki_reg.bmp", 4, 4, 64, 48),
    Grid(PlayerLegFlyPictures, 0, 0, "data/jiki/jiki_reg_fly.bmp", 5, 2, 64, 48),
    Whole(BoosterPicture, 0, 0, "data/jiki/booster.bmp"),
    Whole(AimGuidePicture, 0, 0, "data/jiki/direct1.png"),
    Whole(MenuHighlightPicture, 0, 0, "data/save_select.bmp"),
    Grid(BigFontPictures, 0, 0, "data/font.png", 16, 6, 20, 20),
    Grid(SmallFontPictures, 0, 0, "data/font_small.png", 16, 6, 16, 16),
    Grid(BigFont2Pictures, 0, 0, "data/font2.png", 16, 6, 20, 20),
    Grid(SmallFont2Pictures, 0, 0, "data/font_small2.png", 16, 6, 20, 20),
    Grid(MiniFontPictures, 0, 0, "data/font_mini.bmp", 16, 6, 8, 8),
    Grid(ShotSpriteTable, 0, 0, "data/weapon/mainShot.png", 4, 2, 96, 96),
    Grid(ShotSpriteTable, 0, 8, "data/weapon/parti.png", 2, 2, 40, 40),
    Grid(ShotSpriteTable, 1, 0, "data/weapon/napalm.png", 4, 1, 80, 96),
    Whole(ShotSpriteTable, 1, 4, "data/weapon/napalmdan.png"),
    Grid(ShotSpriteTable, 1, 8, "data/weapon/parti.png", 2, 2, 40, 40),
    Grid(ShotSpriteTable, 2, 0, "data/weapon/exp02.bmp", 4, 2, 192, 192),
    Grid(ShotSpriteTable, 4, 0, "data/weapon/mainShot04.png", 4, 2, 48, 96),
    Grid(ShotSpriteTable, 4, 8, "data/weapon/parti.png", 2, 2, 40, 40),
    Grid(ShotSpriteTable, 5, 0, "data/weapon/lasermaz.bmp", 2, 2, 96, 96),
    Grid(ShotSpriteTable, 5, 8, "data/weapon/laserhit.bmp", 2, 2, 192, 96),
    Grid(ShotSpriteTable, 6, 0, "data/weapon/lasereff.bmp", 2, 2, 96, 96),
    Grid(ShotSpriteTable, 7, 0, "data/weapon/rocket.png", 4, 2, 96, 96),
    Grid(ShotSpriteTable, 7, 8, "data/weapon/parti.png", 2, 2, 40, 40),
    Grid(ShotSpriteTable, 8, 0, "data/weapon/railShot.png", 4, 2, 96, 96),
    Grid(ShotSpriteTable, 8, 8, "data/weapon/parti.png", 2, 2, 40, 40),
    Grid(ShotSpriteTable, 9, 0, "data/weapon/raileff.bmp", 1, 5, 96, 32),
    Grid(ShotSpriteTable, 10, 0, "data/weapon/bladeL.bmp", 2, 3, 192, 96),
    Grid(ShotSpriteTable, 11, 0, "data/weapon/homing.png", 4, 3, 40, 40),
    Grid(ShotSpriteTable, 12, 0, "data/weapon/mainShot.png", 4, 2, 96, 96),
    Grid(ShotSpriteTable, 12, 8, "data/weapon/parti.png", 2, 2, 40, 40),
    Grid(ShotSpriteTable, 13, 0, "data/weapon/fire.bmp", 2, 4, 32, 32),
    Grid(ShotSpriteTable, 14, 0, "data/weapon/bladeR.bmp", 2, 3, 192, 96),
    Whole(LaserPicture, 0, 0, "data/weapon/laser.bmp"),
    Whole(RailTrailPicture, 0, 0, "data/weapon/railEff_.bmp"),
    Grid(EffectSpriteTable, 0, 0, "data/effect/bak0.png", 3, 4, 200, 200),
    Grid(EffectSpriteTable, 1, 0, "data/effect/bak1.png", 3, 4, 128, 128),
    Grid(EffectSpriteTable, 2, 0, "data/effect/bak2.png", 3, 4, 80, 80),
    Grid(EffectSpriteTable, 3, 0, "data/effect/bak3.png", 3, 4, 48, 48),
    Whole(EffectSpriteTable, 4, 0, "data/effect/boss_death.png"),
    Grid(EffectSpriteTable, 5, 0, "data/effect/bak5.bmp", 1, 6, 39, 39),
    Grid(EffectSpriteTable, 6, 0, "data/effect/bak6.bmp", 1, 6, 24, 24),
    Grid(EffectSpriteTable, 7, 0, "data/effect/bak7.bmp", 1, 6, 24, 24),
    Whole(EffectSpriteTable, 8, 0, "data/effect/yakkyou1.bmp"),
    Whole(EffectSpriteTable, 8, 1, "data/effect/yakkyou2.bmp"),
    Whole(EffectSpriteTable, 8, 2, "data/effect/yakkyou3.bmp"),
    Whole(EffectSpriteTable, 8, 3, "data/effect/yakkyou4.bmp"),
    Grid(EffectSpriteTable, 9, 0, "data/effect/hibana.png", 2, 6, 51, 26),
    Grid(EffectSpriteTable, 10, 0, "data/effect/bakkaabe.png", 3, 4, 256, 256),
    Grid(EffectSpriteTable, 11, 0, "data/effect/bakkaabe2.png", 3, 4, 128, 128),
    Grid(EffectSpriteTable, 12, 0, "data/effect/bakkaabe3.png", 3, 4, 64, 64),
    Grid(EffectSpriteTable, 13, 0, "data/effect/bak13.bmp", 3, 2, 96, 96),
    Grid(EffectSpriteTable, 14, 0, "data/effect/bak14.bmp", 3, 2, 64, 64),
    Grid(EffectSpriteTable, 15, 0, "data/effect/bak15.bmp", 3, 2, 48, 48),
    Grid(EffectSpriteTable, 18, 0, "data/effect/bak18.png", 3, 2, 32, 32),
    Grid(EffectSpriteTable, 19, 0, "data/effect/bak19.png", 3, 2, 64, 64),
    Grid(EffectSpriteTable, 20, 0, "data/effect/bak20.png", 3, 2, 48, 48),
    Grid(EffectSpriteTable, 21, 0, "data/effect/ver.png", 3, 2, 80, 80),
    Grid(EffectSpriteTable, 22, 0, "data/effect/houkai0.bmp", 4, 1, 64, 64),
    Grid(EffectSpriteTable, 23, 0, "data/effect/houkai1.bmp", 4, 1, 48, 48),
    Grid(EffectSpriteTable, 24, 0, "data/effect/houkai2.bmp", 4, 1, 24, 24),
    Grid(EffectSpriteTable, 25, 0, "data/effect/biteff.bmp", 3, 2, 64, 32),
    Grid(EffectSpriteTable, 25, 6, "data/effect/biteff2.bmp", 3, 2, 64, 32),
    Grid(EffectSpriteTable, 26, 0, "data/effect/homing_k.png", 4, 2, 32, 32),
    Grid(EffectSpriteTable, 27, 0, "data/effect/parti.png", 3, 3, 200, 200),
    Grid(EffectSpriteTable, 28, 0, "data/effect/hiteff_b.bmp", 3, 2, 64, 64),
    Grid(EffectSpriteTable, 29, 0, "data/effect/hiteff.bmp", 3, 2, 64, 64),
    Grid(EffectSpriteTable, 29, 6, "data/effect/bladeeff.png", 3, 2, 128, 64),
    Grid(InfoMarkerSpriteTable, 0, 0, "data/info/bosscursor.png", 2, 2, 48, 48),
    Grid(InfoMarkerSpriteTable, 1, 0, "data/info/go.png", 2, 2, 40, 20),
    Grid(InfoMarkerSpriteTable, 2, 0, "data/info/danger.png", 1, 4, 64, 16),
    Grid(InfoMarkerSpriteTable, 3, 0, "data/info/target.png", 2, 4, 256, 64),
    Whole(InfoMarkerSpriteTable, 4, 0, "data/info/warning.bmp"),
    Grid(ItemSpriteTable, 0, 0, "data/jiki/jiki_weapon/item_weapons.bmp", 2, 12, 96, 32),
    Whole(ItemSpriteTable, 0, 24, "data/item/life1.bmp"),
    Whole(ItemSpriteTable, 0, 25, "data/item/life2.bmp"),
    Whole(HudPanelPicture, 0, 0, "data/waku.bmp"),
    Whole(HudPanelTopPicture, 0, 0, "data/waku1_.png"),
    Whole(HudCursorPicture, 0, 0, "data/waku_cursor.bmp"),
    Grid(WeaponStatusPictures, 0, 0, "data/jiki/jiki_weapon/item_weapons_status.bmp", 2, 12, 61,
         36),
    Grid(WeaponLabelPictures, 0, 0, "data/jiki/jiki_weapon/weapon.bmp", 2, 12, 128, 16),
    Whole(BossGaugePicture, 0, 0, "data/bossgeji.png"),
    Whole(BossGaugeFramePicture, 0, 0, "data/bossgeji_frame.bmp"),
    Whole(MessageWindowPicture, 0, 0, "data/demo/window03.bmp"),
};

// ---- scenery -------------------------------------------------------------------
// A numbered set: 512 back and 512 terrain chips of 32 x 32, then the spotlight
// replaces terrain chip 511; 256 far and 256 near chips of 64 x 64; the smoke.
constexpr PictureLoad kSceneryLoads[] = {
    Grid(BackTilePictures, 0, 0, "data/map/stage%02d/haikei.bmp", 16, 32, 32, 32),
    Grid(TerrainTilePictures, 0, 0, "data/map/stage%02d/chikei.bmp", 16, 32, 32, 32),
    Whole(TerrainTilePictures, 0, 511, "data/map/stage%02d/spotlight.png"),
    Grid(FarSceneryPictures, 0, 0, "data/map/stage%02d/mapb.bmp", 16, 16, 64, 64),
    Grid(NearSceneryPictures, 0, 0, "data/map/stage%02d/mapb2.bmp", 16, 16, 64, 64),
    Whole(SmokePicture, 0, 0, "data/map/stage%02d/smoke.png"),
};

// Stage 19 keeps terrain chip 511 of its chikei file (no spotlight).
constexpr PictureLoad kStage19SceneryLoads[] = {
    Grid(BackTilePictures, 0, 0, "data/map/stage13/haikei.bmp", 16, 32, 32, 32),
    Grid(TerrainTilePictures, 0, 0, "data/map/stage13/chikei.bmp", 16, 32, 32, 32),
    Grid(FarSceneryPictures, 0, 0, "data/map/stage13/mapb.bmp", 16, 16, 64, 64),
    Grid(NearSceneryPictures, 0, 0, "data/map/stage13/mapb2.bmp", 16, 16, 64, 64),
    Whole(SmokePicture, 0, 0, "data/map/stage13/smoke.png"),
};

// Stage 25 flies above the clouds: 112 far and 112 near cloud chips.
constexpr PictureLoad kStage25SceneryLoads[] = {
    Grid(BackTilePictures, 0, 0, "data/map/stage25/haikei.bmp", 16, 32, 32, 32),
    Grid(TerrainTilePictures, 0, 0, "data/map/stage25/chikei.bmp", 16, 32, 32, 32),
    Grid(FarSceneryPictures, 0, 0, "data/map/stage25/cloudb.bmp", 16, 7, 64, 64),
    Grid(NearSceneryPictures, 0, 0, "data/map/stage25/cloud.png", 16, 7, 64, 64),
    Whole(SmokePicture, 0, 0, "data/map/stage25/smoke.png"),
};

// Stage 29 takes the back tiles, terrain and smoke from the stage25 folder. Unlike stage 25
// itself, it uses that folder's mapb and mapb2 grids rather than the cloud files: 256 far and 256
// near chips, 16 x 16 of 64 x 64 each, as in the numbered scenery set. Like the other special sets
// it has no spotlight load, so terrain chip 511 stays as cut from chikei.
constexpr PictureLoad kStage29SceneryLoads[] = {
    Grid(BackTilePictures, 0, 0, "data/map/stage25/haikei.bmp", 16, 32, 32, 32),
    Grid(TerrainTilePictures, 0, 0, "data/map/stage25/chikei.bmp", 16, 32, 32, 32),
    Grid(FarSceneryPictures, 0, 0, "data/map/stage25/mapb.bmp", 16, 16, 64, 64),
    Grid(NearSceneryPictures, 0, 0, "data/map/stage25/mapb2.bmp", 16, 16, 64, 64),
    Whole(SmokePicture, 0, 0, "data/map/stage25/smoke.png"),
};

// Stage 37's terrain is 160 cloud chips.
constexpr PictureLoad kStage37SceneryLoads[] = {
    Grid(BackTilePictures, 0, 0, "data/map/stage37/haikei.bmp", 16, 32, 32, 32),
    Grid(TerrainTilePictures, 0, 0, "data/map/stage37/cloud.png", 16, 10, 32, 32),
    Grid(FarSceneryPictures, 0, 0, "data/map/stage37/mapb.bmp", 16, 16, 64, 64),
    Grid(NearSceneryPictures, 0, 0, "data/map/stage37/mapb2.bmp", 16, 16, 64, 64),
    Whole(SmokePicture, 0, 0, "data/map/stage37/smoke.png"),
};

// Stage 42: two far sky chips and 96 near chips of its own.
constexpr PictureLoad kStage42SceneryLoads[] = {
    Grid(BackTilePictures, 0, 0, "data/map/stage37/haikei.bmp", 16, 32, 32, 32),
    Grid(TerrainTilePictures, 0, 0, "data/map/stage37/chikei.bmp", 16, 32, 32, 32),
    Grid(FarSceneryPictures, 0, 0, "data/enemy/stage42/sora.bmp", 1, 2, 640, 256),
    Grid(NearSceneryPictures, 0, 0, "data/enemy/stage42/mapb2_42.bmp", 16, 6, 64, 64),
    Whole(SmokePicture, 0, 0, "data/map/stage37/smoke.png"),
};

// ---- the AREA sets -------------------------------------------------------------
// Loaded with every AREA: the item stand, the jet and the dash flash.
constexpr PictureLoad kAreaSharedLoads[] = {
    Whole(EnemySpriteTable, 23, 0, "data/jiki/jiki_weapon/stand.bmp"),
    Row(PartSpriteTable, 22, 0, 6, "data/enemy/standard1/jet.bmp"),
    Row(PartSpriteTable, 23, 0, 4, "data/enemy/standard1/dash_eff.bmp"),
};

// AREA 0 (stages 1-12)
constexpr PictureCutRect kArea0Cuts0[] = {
    {0, 0, 0, 192, 96}, {1, 0, 96, 192, 96}, {2, 192, 0, 64, 192},
    {3, 0, 288, 192, 96}, {4, 0, 192, 192, 96}, {5, 192, 192, 64, 192},
};
// The same six rectangles as kArea0Cuts0 applied to a second file, part02_2_00, which goes into
// part row 17 instead of row 2. As in every hand cut here, the whole file lands in entry 15 of
// that row and the pieces in entries 0-5.
constexpr PictureCutRect kArea0Cuts1[] = {
    {0, 0, 0, 192, 96}, {1, 0, 96, 192, 96}, {2, 192, 0, 64, 192},
    {3, 0, 288, 192, 96}, {4, 0, 192, 192, 96}, {5, 192, 192, 64, 192},
};
// The AREA 0 list. Some files are deliberately cut into more than one place: teki00 fills enemy
// rows 0 and 14, and fly00 fills missile rows 0 and 3. Row 2 is filled from two files, entries 0-5
// and 6-11. The bullet file b_real_small is listed under two spellings (.png and .PNG).
// ListPictureFiles gives both spellings one shape but keeps each as its own file entry.
constexpr PictureLoad kArea0Loads[] = {
    Grid(EnemySpriteTable, 0, 0, "data/enemy/standard1/teki00.bmp", 4, 1, 64, 80),
    Row(EnemySpriteTable, 1, 0, 4, "data/enemy/standard1/teki01.bmp"),
    Row(EnemySpriteTable, 2, 0, 6, "data/enemy/standard1/teki02.bmp"),
    Row(EnemySpriteTable, 2, 6, 6, "data/enemy/standard1/teki02_2.bmp"),
    Row(EnemySpriteTable, 3, 0, 4, "data/enemy/standard1/teki03.bmp"),
    Row(EnemySpriteTable, 4, 0, 4, "data/enemy/standard1/teki04.bmp"),
    Row(EnemySpriteTable, 5, 0, 4, "data/enemy/standard1/teki05.bmp"),
    Row(EnemySpriteTable, 6, 0, 5, "data/enemy/standard1/teki06.bmp"),
    Grid(EnemySpriteTable, 7, 0, "data/enemy/standard1/teki07.bmp", 4, 1, 48, 48),
    Row(EnemySpriteTable, 8, 0, 4, "data/enemy/standard1/teki08.bmp"),
    Grid(EnemySpriteTable, 10, 0, "data/enemy/standard1/teki10.bmp", 2, 2, 64, 64),
    Row(EnemySpriteTable, 11, 0, 8, "data/enemy/standard1/teki11.bmp"),
    Whole(EnemySpriteTable, 12, 0, "data/enemy/standard1/gate.bmp"),
    Whole(EnemySpriteTable, 13, 0, "data/enemy/standard1/kabe13.bmp"),
    Whole(EnemySpriteTable, 13, 1, "data/enemy/standard1/kabe13L.bmp"),
    Grid(EnemySpriteTable, 14, 0, "data/enemy/standard1/teki00.bmp", 4, 1, 64, 80),
    Row(EnemySpriteTable, 15, 0, 4, "data/enemy/standard1/mine.bmp"),
    Row(EnemySpriteTable, 16, 0, 5, "data/enemy/standard1/teki16.bmp"),
    Row(PartSpriteTable, 0, 0, 8, "data/enemy/standard1/part00_00.bmp"),
    Row(PartSpriteTable, 0, 8, 8, "data/enemy/standard1/part08_00.bmp"),
    Whole(PartSpriteTable, 1, 0, "data/enemy/standard1/part01_01.bmp"),
    HandCut(PartSpriteTable, 2, "data/enemy/standard1/part02_00.bmp", kArea0Cuts0),
    Whole(PartSpriteTable, 3, 0, "data/enemy/standard1/part02_01.bmp"),
    Row(PartSpriteTable, 4, 0, 8, "data/enemy/standard1/part03_00.bmp"),
    Row(PartSpriteTable, 5, 0, 4, "data/enemy/standard1/part03_01.bmp"),
    Row(PartSpriteTable, 6, 0, 6, "data/enemy/standard1/part04_00.bmp"),
    Row(PartSpriteTable, 7, 0, 3, "data/enemy/standard1/part04_01.bmp"),
    Whole(PartSpriteTable, 8, 0, "data/enemy/standard1/part04_02.bmp"),
    Whole(PartSpriteTable, 8, 1, "data/enemy/standard1/part04_02_2.bmp"),
    Row(PartSpriteTable, 9, 0, 6, "data/enemy/standard1/part00_01.bmp"),
    Whole(PartSpriteTable, 10, 0, "data/enemy/standard1/part06_00.bmp"),
    Whole(PartSpriteTable, 11, 0, "data/enemy/standard1/part07_00.bmp"),
    Row(PartSpriteTable, 12, 0, 16, "data/enemy/standard1/part05_00.bmp"),
    Whole(PartSpriteTable, 13, 0, "data/enemy/standard1/part08_01.bmp"),
    Grid(PartSpriteTable, 15, 0, "data/enemy/standard1/part10_00.bmp", 1, 8, 192, 32),
    HandCut(PartSpriteTable, 17, "data/enemy/standard1/part02_2_00.bmp", kArea0Cuts1),
    Row(PartSpriteTable, 18, 0, 8, "data/enemy/standard1/part01_00.bmp"),
    Whole(PartSpriteTable, 20, 0, "data/enemy/standard1/part16_00.bmp"),
    Whole(PartSpriteTable, 20, 1, "data/enemy/standard1/part02_2_01.bmp"),
    Row(PartSpriteTable, 21, 12, 4, "data/enemy/mine.png"),
    Row(MissileSpriteTable, 0, 0, 8, "data/enemy/standard1/fly00.bmp"),
    Row(MissileSpriteTable, 1, 0, 4, "data/enemy/standard1/fly01.bmp"),
    Row(MissileSpriteTable, 2, 0, 12, "data/enemy/standard1/fly02.bmp"),
    Row(MissileSpriteTable, 3, 0, 8, "data/enemy/standard1/fly00.bmp"),
    Grid(BulletSpriteTable, 1, 0, "data/bullet/standard1/b_real_small.png", 4, 3, 80, 48),
    Row(BulletSpriteTable, 3, 0, 12, "data/bullet/standard1/b3.png"),
    Grid(BulletSpriteTable, 5, 0, "data/bullet/standard1/b_real_small.PNG", 4, 3, 80, 48),
    Row(BulletSpriteTable, 6, 0, 12, "data/bullet/standard1/b2.png"),
    Row(BulletSpriteTable, 8, 0, 4, "data/bullet/standard1/laser01.bmp"),
    Row(BulletSpriteTable, 9, 0, 4, "data/bullet/standard1/laser01maz.bmp"),
    Row(BulletSpriteTable, 9, 8, 4, "data/bullet/standard1/laser01hit.bmp"),
    Grid(BulletSpriteTable, 10, 0, "data/bullet/standard1/b10.PNG", 4, 3, 32, 32),
    Row(BulletSpriteTable, 11, 0, 12, "data/bullet/standard1/b11.png"),
    Row(BulletSpriteTable, 12, 0, 12, "data/bullet/standard1/b12.png"),
    Whole(EnemyBeamPicture, 0, 0, "data/bullet/standard1/laser1.bmp"),
    Whole(EnemyBeamPicture, 0, 9, "data/bullet/standard1/laser2.bmp"),
    Row(ShotSpriteTable, 3, 0, 8, "data/weapon/exp03_1.bmp"),
    Row(EffectSpriteTable, 16, 0, 6, "data/effect/stan1/bak16.png"),
    Row(EffectSpriteTable, 17, 0, 6, "data/effect/stan1/bak17.png"),
};

// AREA 1 (stages 13-24)
constexpr PictureCutRect kArea1Cuts0[] = {
    {0, 0, 0, 192, 64}, {1, 0, 64, 192, 64}, {2, 192, 0, 64, 128},
    {3, 0, 192, 192, 64}, {4, 0, 128, 192, 64}, {5, 192, 128, 64, 128},
};
// The AREA 1 list. Unlike the other areas it loads nothing into enemy row 0 or missile rows beyond
// 1. Some rows are filled by several loads at distinct entries: part row 1 takes entries 0, 1 and
// 2 from three files, and part row 16 takes entries 0-1 and 8-15. EnemyBeamPicture row 0 is
// assembled from four files at entries 0, 1-4, 5-8 and 9.
constexpr PictureLoad kArea1Loads[] = {
    Row(EnemySpriteTable, 1, 0, 4, "data/enemy/standard2/teki01.bmp"),
    Row(EnemySpriteTable, 2, 0, 6, "data/enemy/standard2/teki02.bmp"),
    Row(EnemySpriteTable, 3, 0, 4, "data/enemy/standard2/teki03.bmp"),
    Row(EnemySpriteTable, 5, 0, 4, "data/enemy/standard2/teki05.bmp"),
    Row(EnemySpriteTable, 6, 0, 5, "data/enemy/standard2/teki06.bmp"),
    Row(EnemySpriteTable, 7, 0, 4, "data/enemy/standard2/teki07.bmp"),
    Row(EnemySpriteTable, 8, 0, 4, "data/enemy/standard2/teki08.bmp"),
    Row(EnemySpriteTable, 9, 0, 4, "data/enemy/standard2/teki09.bmp"),
    Row(EnemySpriteTable, 10, 0, 4, "data/enemy/standard2/teki10.bmp"),
    Whole(EnemySpriteTable, 12, 0, "data/enemy/standard2/gate.bmp"),
    Whole(EnemySpriteTable, 13, 0, "data/enemy/standard2/kabe13.bmp"),
    Whole(EnemySpriteTable, 13, 1, "data/enemy/standard2/kabe13L.bmp"),
    Row(EnemySpriteTable, 14, 0, 6, "data/enemy/standard2/teki14.bmp"),
    Row(EnemySpriteTable, 15, 0, 4, "data/enemy/standard2/mine.bmp"),
    Row(EnemySpriteTable, 16, 0, 5, "data/enemy/standard2/teki16.bmp"),
    Whole(EnemySpriteTable, 17, 0, "data/enemy/standard2/senser.bmp"),
    Whole(EnemySpriteTable, 18, 0, "data/enemy/standard2/teki18.bmp"),
    Row(EnemySpriteTable, 19, 0, 8, "data/enemy/standard2/sensercar.bmp"),
    Row(PartSpriteTable, 0, 0, 8, "data/enemy/standard2/part01_00.bmp"),
    Row(PartSpriteTable, 0, 8, 8, "data/enemy/standard2/part08_00.bmp"),
    Whole(PartSpriteTable, 1, 0, "data/enemy/standard2/part01_01.bmp"),
    Whole(PartSpriteTable, 1, 1, "data/enemy/standard2/part14_01.bmp"),
    Whole(PartSpriteTable, 1, 2, "data/enemy/standard2/part14_02.bmp"),
    HandCut(PartSpriteTable, 2, "data/enemy/standard2/part02_00.bmp", kArea1Cuts0),
    Whole(PartSpriteTable, 3, 0, "data/enemy/standard2/part02_01.bmp"),
    Row(PartSpriteTable, 3, 1, 2, "data/enemy/standard2/part02_02.bmp"),
    Row(PartSpriteTable, 4, 0, 6, "data/enemy/standard2/part03_00.bmp"),
    Row(PartSpriteTable, 5, 0, 2, "data/enemy/standard2/part03_01.bmp"),
    Whole(PartSpriteTable, 10, 0, "data/enemy/standard2/part06_00.bmp"),
    Whole(PartSpriteTable, 11, 0, "data/enemy/standard2/part07_00.bmp"),
    Whole(PartSpriteTable, 11, 1, "data/enemy/standard2/part10_00.bmp"),
    Row(PartSpriteTable, 12, 0, 16, "data/enemy/standard2/part05_00.bmp"),
    Whole(PartSpriteTable, 13, 0, "data/enemy/standard2/part08_01.bmp"),
    Row(PartSpriteTable, 14, 0, 16, "data/enemy/standard2/part09_00.bmp"),
    Row(PartSpriteTable, 16, 0, 2, "data/enemy/standard2/part14_03.bmp"),
    Row(PartSpriteTable, 16, 8, 8, "data/enemy/standard2/part14_00.bmp"),
    Whole(PartSpriteTable, 17, 0, "data/enemy/standard2/senserpart.bmp"),
    Row(PartSpriteTable, 19, 0, 8, "data/enemy/standard2/sensercarpart.bmp"),
    Whole(PartSpriteTable, 20, 0, "data/enemy/standard2/part18_00.bmp"),
    Whole(PartSpriteTable, 20, 1, "data/enemy/standard2/part16_00.bmp"),
    Row(PartSpriteTable, 21, 12, 4, "data/enemy/mine.png"),
    Row(MissileSpriteTable, 0, 0, 12, "data/enemy/standard2/fly00.bmp"),
    Row(MissileSpriteTable, 1, 0, 8, "data/enemy/standard2/fly01.bmp"),
    Row(BulletSpriteTable, 0, 0, 12, "data/bullet/standard2/b0.png"),
    Row(BulletSpriteTable, 1, 0, 12, "data/bullet/standard2/b_real_small2.png"),
    Row(BulletSpriteTable, 3, 0, 12, "data/bullet/standard2/b3_2.png"),
    Row(BulletSpriteTable, 5, 0, 12, "data/bullet/standard2/b_real_small2.PNG"),
    Row(BulletSpriteTable, 6, 0, 12, "data/bullet/standard2/b2_2.png"),
    Row(BulletSpriteTable, 8, 0, 4, "data/bullet/standard2/laser01.bmp"),
    Row(BulletSpriteTable, 9, 0, 4, "data/bullet/standard2/laser01maz.bmp"),
    Row(BulletSpriteTable, 9, 8, 4, "data/bullet/standard2/laser01hit.bmp"),
    Row(BulletSpriteTable, 10, 0, 12, "data/bullet/standard2/b2_2_2.png"),
    Whole(EnemyBeamPicture, 0, 0, "data/bullet/standard2/laser1.bmp"),
    Row(EnemyBeamPicture, 0, 1, 4, "data/bullet/standard2/alarmRD.bmp"),
    Row(EnemyBeamPicture, 0, 5, 4, "data/bullet/standard2/alarmR.bmp"),
    Whole(EnemyBeamPicture, 0, 9, "data/bullet/standard1/laser2.bmp"),
    Row(ShotSpriteTable, 3, 0, 8, "data/weapon/exp03_2.bmp"),
    Row(ShotSpriteTable, 15, 0, 8, "data/weapon/exp03_2_2.bmp"),
    Row(EffectSpriteTable, 16, 0, 6, "data/effect/stan2/bak16.png"),
    Row(EffectSpriteTable, 17, 0, 6, "data/effect/stan2/bak17.png"),
};

// AREA 2 (stages 25-36)
constexpr PictureCutRect kArea2Cuts0[] = {
    {0, 0, 0, 128, 64}, {1, 0, 64, 128, 64}, {2, 128, 0, 160, 160},
    {3, 0, 256, 128, 64}, {4, 0, 192, 128, 64}, {5, 128, 160, 160, 160},
};
// The AREA 2 list. Part row 2 mixes a hand cut (entries 0-5, the whole file in 15) with a single
// file at entry 7; these entries do not collide. The stage29 missile file is cut twice, into
// missile rows 0 and 2. Several bullet rows are cut as explicit grids rather than equal rows, so
// their cell size comes from the table, not from the file.
constexpr PictureLoad kArea2Loads[] = {
    Whole(EnemySpriteTable, 0, 0, "data/enemy/center.bmp"),
    Row(EnemySpriteTable, 1, 0, 4, "data/enemy/standard3/teki01.bmp"),
    Row(EnemySpriteTable, 2, 0, 6, "data/enemy/standard3/teki02.bmp"),
    Row(EnemySpriteTable, 3, 0, 4, "data/enemy/standard3/teki03.bmp"),
    Row(EnemySpriteTable, 4, 0, 4, "data/enemy/standard3/teki04.bmp"),
    Row(EnemySpriteTable, 5, 0, 4, "data/enemy/standard3/teki05.bmp"),
    Row(EnemySpriteTable, 6, 0, 4, "data/enemy/standard3/teki06.bmp"),
    Row(EnemySpriteTable, 7, 0, 6, "data/enemy/standard3/teki07.bmp"),
    Row(EnemySpriteTable, 8, 0, 4, "data/enemy/standard3/teki08.bmp"),
    Row(EnemySpriteTable, 9, 0, 4, "data/enemy/standard3/teki09.bmp"),
    Row(EnemySpriteTable, 10, 0, 4, "data/enemy/standard3/teki10.bmp"),
    Row(EnemySpriteTable, 11, 0, 4, "data/enemy/standard3/teki11.bmp"),
    Whole(EnemySpriteTable, 12, 0, "data/enemy/standard3/gate.bmp"),
    Whole(EnemySpriteTable, 12, 1, "data/enemy/standard3/gate_aga.bmp"),
    Whole(EnemySpriteTable, 13, 0, "data/enemy/standard3/kabe13.bmp"),
    Whole(EnemySpriteTable, 13, 1, "data/enemy/standard3/kabe13L.bmp"),
    Whole(EnemySpriteTable, 13, 2, "data/enemy/standard3/kabe13_aga.bmp"),
    Whole(EnemySpriteTable, 13, 3, "data/enemy/standard3/kabe13L_aga.bmp"),
    Whole(EnemySpriteTable, 14, 0, "data/enemy/standard3/teki14.bmp"),
    Row(EnemySpriteTable, 15, 0, 4, "data/enemy/standard3/mine.bmp"),
    Whole(EnemySpriteTable, 16, 0, "data/enemy/standard3/raimei.png"),
    Row(PartSpriteTable, 0, 0, 8, "data/enemy/standard3/part01_00.bmp"),
    Row(PartSpriteTable, 0, 8, 8, "data/enemy/standard3/part08_00.bmp"),
    Whole(PartSpriteTable, 1, 0, "data/enemy/standard3/part01_01.bmp"),
    HandCut(PartSpriteTable, 2, "data/enemy/standard3/part02_00.bmp", kArea2Cuts0),
    Whole(PartSpriteTable, 2, 7, "data/enemy/standard3/part02_01.bmp"),
    Row(PartSpriteTable, 3, 0, 6, "data/enemy/standard3/part03_00.bmp"),
    Row(PartSpriteTable, 4, 0, 6, "data/enemy/standard3/part04_00.bmp"),
    Row(PartSpriteTable, 5, 0, 4, "data/enemy/standard3/part03_01.bmp"),
    Row(PartSpriteTable, 6, 0, 6, "data/enemy/standard3/part09_00.bmp"),
    Row(PartSpriteTable, 7, 0, 6, "data/enemy/standard3/part10_00.bmp"),
    Whole(PartSpriteTable, 8, 0, "data/enemy/standard3/part09_01.bmp"),
    Whole(PartSpriteTable, 9, 0, "data/enemy/standard3/part07.bmp"),
    Row(PartSpriteTable, 10, 0, 4, "data/enemy/standard3/part11.bmp"),
    Whole(PartSpriteTable, 13, 0, "data/enemy/standard3/part08_01.bmp"),
    Row(PartSpriteTable, 14, 0, 6, "data/enemy/standard3/part14_00.bmp"),
    Row(PartSpriteTable, 14, 6, 6, "data/enemy/standard3/part14_00_2.bmp"),
    Whole(PartSpriteTable, 15, 0, "data/enemy/standard3/part14_01.bmp"),
    Whole(PartSpriteTable, 15, 1, "data/enemy/standard3/part14_02.bmp"),
    Row(PartSpriteTable, 19, 0, 6, "data/enemy/standard3/part05_00.bmp"),
    Row(PartSpriteTable, 20, 0, 6, "data/enemy/standard3/part06_00.bmp"),
    Whole(PartSpriteTable, 21, 0, "data/enemy/standard3/zencho.png"),
    Row(PartSpriteTable, 21, 12, 4, "data/enemy/mine.png"),
    Row(MissileSpriteTable, 0, 0, 8, "data/enemy/stage29/missile.bmp"),
    Row(MissileSpriteTable, 1, 0, 4, "data/enemy/stage25/missile.bmp"),
    Row(MissileSpriteTable, 2, 0, 8, "data/enemy/stage29/missile.bmp"),
    Grid(BulletSpriteTable, 1, 0, "data/bullet/standard3/b_real_small3.png", 4, 3, 80, 48),
    Grid(BulletSpriteTable, 3, 0, "data/bullet/standard3/b3_3.png", 4, 3, 112, 64),
    Row(BulletSpriteTable, 4, 0, 12, "data/bullet/standard3/b4.PNG"),
    Grid(BulletSpriteTable, 5, 0, "data/bullet/standard3/b_real_small3.PNG", 4, 3, 80, 48),
    Row(BulletSpriteTable, 6, 0, 12, "data/bullet/standard3/b2_3.png"),
    Row(BulletSpriteTable, 8, 0, 4, "data/bullet/standard3/laser01.bmp"),
    Grid(BulletSpriteTable, 9, 0, "data/bullet/standard3/laser01maz.bmp", 2, 2, 96, 96),
    Grid(BulletSpriteTable, 9, 8, "data/bullet/standard3/laser01hit.bmp", 2, 2, 192, 96),
    Grid(BulletSpriteTable, 10, 0, "data/bullet/standard3/b10_3.PNG", 4, 3, 32, 32),
    Grid(BulletSpriteTable, 11, 0, "data/bullet/standard3/b11_3.png", 4, 3, 128, 96),
    Grid(BulletSpriteTable, 12, 0, "data/bullet/standard3/b16.png", 4, 3, 37, 37),
    Row(BulletSpriteTable, 13, 0, 12, "data/bullet/standard3/b17.PNG"),
    Whole(EnemyBeamPicture, 0, 0, "data/bullet/standard3/laser1.bmp"),
    Whole(EnemyBeamPicture, 0, 9, "data/bullet/standard1/laser2.bmp"),
    Row(ShotSpriteTable, 3, 0, 8, "data/weapon/exp03_3.bmp"),
    Row(EffectSpriteTable, 16, 0, 6, "data/effect/stan3/bak16.png"),
    Row(EffectSpriteTable, 17, 0, 6, "data/effect/stan3/bak17.png"),
};

// AREA 3 (stages 37-43)
constexpr PictureCutRect kArea3Cuts0[] = {
    {0, 0, 0, 160, 96}, {1, 0, 96, 160, 64}, {2, 160, 0, 32, 160},
    {3, 0, 224, 160, 96}, {4, 0, 160, 160, 64}, {5, 160, 160, 32, 160},
};
// The AREA 3 list. It reuses several standard1 bullet files and the standard1 missile file, so
// those files are shared with AREA 0. Part rows 11, 15 and 16 are each pieced together from two or
// three loads at consecutive or separate entries. For example, row 11 takes 0-2 from part07_00, 3
// from part07_01, and 4-5 from part07_02.
constexpr PictureLoad kArea3Loads[] = {
    Grid(EnemySpriteTable, 0, 0, "data/enemy/standard4/teki00.bmp", 4, 1, 64, 80),
    Row(EnemySpriteTable, 1, 0, 4, "data/enemy/standard4/teki01.bmp"),
    Row(EnemySpriteTable, 2, 0, 6, "data/enemy/standard4/teki02.bmp"),
    Row(EnemySpriteTable, 2, 6, 6, "data/enemy/standard4/teki02_2.bmp"),
    Row(EnemySpriteTable, 3, 0, 6, "data/enemy/standard4/teki03.bmp"),
    Row(EnemySpriteTable, 4, 0, 6, "data/enemy/standard4/teki04.bmp"),
    Row(EnemySpriteTable, 5, 0, 2, "data/enemy/standard4/teki05.bmp"),
    Row(EnemySpriteTable, 6, 0, 2, "data/enemy/standard4/teki06.bmp"),
    Row(EnemySpriteTable, 7, 0, 4, "data/enemy/standard4/teki07.bmp"),
    Grid(EnemySpriteTable, 8, 0, "data/enemy/standard4/teki08.bmp", 4, 1, 64, 80),
    Grid(EnemySpriteTable, 9, 0, "data/enemy/standard4/teki09.bmp", 4, 1, 48, 48),
    Row(EnemySpriteTable, 10, 0, 4, "data/enemy/standard4/teki10.bmp"),
    Row(EnemySpriteTable, 11, 0, 6, "data/enemy/standard4/teki11.bmp"),
    Whole(EnemySpriteTable, 12, 0, "data/enemy/standard4/gate.bmp"),
    Whole(EnemySpriteTable, 13, 0, "data/enemy/standard4/kabe13.bmp"),
    Whole(EnemySpriteTable, 13, 1, "data/enemy/standard4/kabe13L.bmp"),
    Row(EnemySpriteTable, 14, 0, 8, "data/enemy/stage06/bak1.png"),
    Grid(EnemySpriteTable, 16, 0, "data/enemy/stage06/bak_0.png", 4, 2, 96, 96),
    Grid(EnemySpriteTable, 17, 0, "data/enemy/stage06/bak_1.png", 4, 2, 48, 48),
    Grid(EnemySpriteTable, 18, 0, "data/enemy/stage06/bak_2.png", 4, 2, 32, 32),
    Row(PartSpriteTable, 0, 0, 8, "data/enemy/standard4/part08_00.bmp"),
    Whole(PartSpriteTable, 1, 0, "data/enemy/standard4/part01_01.bmp"),
    Whole(PartSpriteTable, 1, 1, "data/enemy/standard4/part04_01.bmp"),
    Row(PartSpriteTable, 1, 2, 2, "data/enemy/standard4/part04_02.bmp"),
    HandCut(PartSpriteTable, 2, "data/enemy/standard4/part02_00.bmp", kArea3Cuts0),
    Whole(PartSpriteTable, 3, 0, "data/enemy/standard4/part02_01.bmp"),
    Row(PartSpriteTable, 3, 1, 2, "data/enemy/standard4/part02_02.bmp"),
    Whole(PartSpriteTable, 3, 3, "data/enemy/standard4/part02_01_2.bmp"),
    Row(PartSpriteTable, 4, 0, 8, "data/enemy/standard4/part03_00.bmp"),
    Row(PartSpriteTable, 5, 0, 2, "data/enemy/standard4/part03_01.bmp"),
    Whole(PartSpriteTable, 6, 0, "data/enemy/standard4/part05_00.bmp"),
    Whole(PartSpriteTable, 7, 0, "data/enemy/standard4/part06_00.bmp"),
    Whole(PartSpriteTable, 8, 0, "data/enemy/standard4/part09_00.bmp"),
    Row(PartSpriteTable, 9, 0, 6, "data/enemy/standard4/part00_01.bmp"),
    Row(PartSpriteTable, 11, 0, 3, "data/enemy/standard4/part07_00.bmp"),
    Whole(PartSpriteTable, 11, 3, "data/enemy/standard4/part07_01.bmp"),
    Row(PartSpriteTable, 11, 4, 2, "data/enemy/standard4/part07_02.bmp"),
    Row(PartSpriteTable, 12, 0, 12, "data/enemy/standard4/part00_00.bmp"),
    Whole(PartSpriteTable, 13, 0, "data/enemy/standard4/part08_01.bmp"),
    Row(PartSpriteTable, 14, 0, 12, "data/enemy/standard4/part01_00.bmp"),
    Row(PartSpriteTable, 15, 0, 3, "data/enemy/standard4/part10_00.bmp"),
    Row(PartSpriteTable, 15, 4, 8, "data/enemy/standard4/part10_01.bmp"),
    Row(PartSpriteTable, 16, 0, 3, "data/enemy/standard4/part04_03.bmp"),
    Row(PartSpriteTable, 16, 8, 8, "data/enemy/standard4/part04_00.bmp"),
    Row(PartSpriteTable, 17, 0, 8, "data/enemy/standard4/part11_00.bmp"),
    Row(PartSpriteTable, 18, 0, 2, "data/enemy/standard4/part11_01.bmp"),
    Row(PartSpriteTable, 21, 12, 4, "data/enemy/mine.png"),
    Row(MissileSpriteTable, 0, 0, 8, "data/enemy/standard1/fly00.bmp"),
    Row(MissileSpriteTable, 1, 0, 8, "data/enemy/stage42/napalm.bmp"),
    Row(MissileSpriteTable, 2, 0, 8, "data/enemy/stage42/missile.bmp"),
    Row(MissileSpriteTable, 3, 0, 8, "data/enemy/standard1/fly00.bmp"),
    Row(MissileSpriteTable, 4, 0, 8, "data/enemy/standard4/fly05.bmp"),
    Grid(BulletSpriteTable, 1, 0, "data/bullet/standard1/b_real_small.png", 4, 3, 80, 48),
    Row(BulletSpriteTable, 3, 0, 12, "data/bullet/standard1/b3.png"),
    Grid(BulletSpriteTable, 4, 0, "data/bullet/standard4/b4.PNG", 4, 3, 74, 74),
    Grid(BulletSpriteTable, 5, 0, "data/bullet/standard1/b_real_small.PNG", 4, 3, 80, 48),
    Row(BulletSpriteTable, 6, 0, 12, "data/bullet/standard1/b2.png"),
    Row(BulletSpriteTable, 8, 0, 4, "data/bullet/standard4/laser01.bmp"),
    Row(BulletSpriteTable, 9, 0, 4, "data/bullet/standard4/laser01maz.bmp"),
    Row(BulletSpriteTable, 9, 8, 4, "data/bullet/standard4/laser01hit.bmp"),
    Row(BulletSpriteTable, 10, 0, 12, "data/bullet/standard4/b10.PNG"),
    Row(BulletSpriteTable, 11, 0, 12, "data/bullet/standard1/b11.png"),
    Whole(EnemyBeamPicture, 0, 0, "data/bullet/standard4/laser1.bmp"),
    Whole(EnemyBeamPicture, 0, 9, "data/bullet/standard1/laser2.bmp"),
    Row(ShotSpriteTable, 3, 0, 8, "data/weapon/exp03_1.bmp"),
    Row(EffectSpriteTable, 16, 0, 6, "data/effect/stan1/bak16.png"),
    Row(EffectSpriteTable, 17, 0, 6, "data/effect/stan1/bak17.png"),
};

// ---- the stage sets -------------------------------------------------------------
// Rows 24-34 of the enemy and part tables, bullet rows 16-25 and effect rows
// 30-32. Stages 12 and 36 share one list, and so do stages 31 and 33.

// stage 1
constexpr PictureLoad kStage01Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage01/bokan.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage01/bokan2.bmp"),
    Grid(EnemySpriteTable, 26, 0, "data/enemy/stage02/track.bmp", 3, 2, 288, 128),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage01/lift.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage01/asi.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage02/wheel.bmp"),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage01/hokori.png", 3, 2, 128, 128),
};

// stage 2
constexpr PictureLoad kStage02Loads[] = {
    Grid(EnemySpriteTable, 26, 0, "data/enemy/stage02/track.bmp", 3, 2, 288, 128),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage02/kabe.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage02/wheel.bmp"),
};

// stage 4
constexpr PictureLoad kStage04Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage04/elv.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage04/boss.bmp"),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/standard1/teki07.bmp", 4, 1, 48, 48),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/standard1/teki10.bmp", 2, 2, 64, 64),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/standard1/teki00.bmp", 4, 1, 64, 80),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage04/boss_parts0.png", 2, 1, 16, 96),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage04/boss_parts1.bmp"),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage04/boss_parts2.bmp", 2, 1, 96, 96),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage04/boss_parts3.bmp"),
};

// stage 5
constexpr PictureLoad kStage05Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage05/elv.bmp"),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/stage05/hou2way.bmp", 2, 1, 64, 64),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/stage05/tenjo.bmp", 1, 2, 160, 64),
    Whole(EnemySpriteTable, 30, 0, "data/enemy/stage05/tenjo_zangai.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage05/hou2wayPart.bmp"),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage05/steam.png", 6, 1, 28, 28),
};

// stage 6
constexpr PictureLoad kStage06Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage07/bridge.bmp", 2, 2, 96, 96),
    Grid(EnemySpriteTable, 24, 4, "data/enemy/stage07/bridge2.bmp", 2, 2, 96, 96),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/center.bmp"),
    Grid(EnemySpriteTable, 26, 0, "data/enemy/stage06/boss.bmp", 2, 2, 128, 160),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage06/mikata1.bmp"),
    Whole(EnemySpriteTable, 27, 2, "data/enemy/stage06/mikata2.bmp"),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/stage06/shot1.png", 3, 4, 32, 32),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/stage06/bak_0.png", 4, 2, 96, 96),
    Grid(EnemySpriteTable, 30, 0, "data/enemy/stage06/bak_1.png", 4, 2, 48, 48),
    Grid(EnemySpriteTable, 31, 0, "data/enemy/stage06/bak_2.png", 4, 2, 32, 32),
    Grid(EnemySpriteTable, 32, 0, "data/effect/bak20.png", 3, 2, 48, 48),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage06/laser.bmp", 1, 6, 1024, 64),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage06/jet.bmp", 2, 2, 128, 96),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage06/week.bmp", 2, 2, 32, 16),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage06/week2.bmp"),
    Grid(PartSpriteTable, 31, 0, "data/enemy/stage07/bridge_part0.bmp", 2, 1, 96, 128),
    Grid(PartSpriteTable, 32, 0, "data/enemy/stage07/bridge_part1.bmp", 2, 1, 32, 64),
    Grid(PartSpriteTable, 33, 0, "data/enemy/stage06/mikata_jet.bmp", 2, 2, 64, 32),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage07/houkai.bmp", 3, 2, 32, 32),
};

// Only entries 3-5 are cut here. With each rect read as entry, x, y, width, height, the pieces
// reach out to x 640+128 = 768 and y 192+192 = 384. ListPictureFiles records those two sums as the
// least size that bossparts_02 must have.
constexpr PictureCutRect kStage07Cuts0[] = {
    {3, 0, 0, 640, 192}, {4, 0, 192, 640, 192}, {5, 640, 0, 128, 384},
};
// stage 7
constexpr PictureLoad kStage07Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage07/bridge.bmp", 2, 2, 96, 96),
    Grid(EnemySpriteTable, 24, 4, "data/enemy/stage07/bridge2.bmp", 2, 2, 96, 96),
    HandCut(PartSpriteTable, 24, "data/enemy/stage07/bossparts_02.bmp", kStage07Cuts0),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage07/bossparts_01.bmp", 1, 2, 448, 128),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage07/boss.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage07/bossparts_03.bmp"),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage07/week.bmp", 2, 2, 96, 96),
    Whole(PartSpriteTable, 29, 0, "data/enemy/stage07/laser.bmp"),
    Grid(PartSpriteTable, 30, 0, "data/enemy/stage07/kata.bmp", 2, 2, 160, 128),
    Grid(PartSpriteTable, 31, 0, "data/enemy/stage07/bridge_part0.bmp", 2, 1, 96, 128),
    Grid(PartSpriteTable, 32, 0, "data/enemy/stage07/bridge_part1.bmp", 2, 1, 32, 64),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage07/b16.png", 4, 3, 48, 48),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage07/houkai.bmp", 3, 2, 32, 32),
};

// stage 8
constexpr PictureLoad kStage08Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage07/bridge.bmp", 2, 2, 96, 96),
    Grid(EnemySpriteTable, 24, 4, "data/enemy/stage07/bridge2.bmp", 2, 2, 96, 96),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage04/boss.bmp"),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage08/asiba.bmp"),
    Whole(EnemySpriteTable, 27, 1, "data/enemy/stage08/asiba2.bmp"),
    Whole(EnemySpriteTable, 27, 2, "data/enemy/stage08/asiba.bmp"),
    Grid(EnemySpriteTable, 27, 3, "data/enemy/stage08/asiba3.bmp", 2, 1, 64, 224),
    Whole(EnemySpriteTable, 28, 0, "data/enemy/center.bmp"),
    Whole(EnemySpriteTable, 29, 0, "data/enemy/stage08/gake0.bmp"),
    Whole(EnemySpriteTable, 29, 1, "data/enemy/stage08/gake1.bmp"),
    Grid(EnemySpriteTable, 30, 0, "data/effect/bakkaabe.png", 3, 4, 256, 256),
    Whole(EnemySpriteTable, 31, 0, "data/enemy/stage06/mikata2.bmp"),
    Whole(EnemySpriteTable, 32, 0, "data/enemy/stage08/bomb.bmp"),
    Whole(EnemySpriteTable, 32, 1, "data/enemy/stage08/bomb2.bmp"),
    Grid(EnemySpriteTable, 33, 0, "data/enemy/stage08/bomb_bak.bmp", 4, 2, 96, 96),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage04/boss_parts0.png", 2, 1, 16, 96),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage04/boss_parts1.bmp"),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage04/boss_parts2.bmp", 2, 1, 96, 96),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage04/boss_parts3.bmp"),
    Grid(PartSpriteTable, 31, 0, "data/enemy/stage07/bridge_part0.bmp", 2, 1, 96, 128),
    Grid(PartSpriteTable, 32, 0, "data/enemy/stage07/bridge_part1.bmp", 2, 1, 32, 64),
    Grid(PartSpriteTable, 33, 0, "data/enemy/stage06/mikata_jet.bmp", 2, 2, 64, 32),
    Whole(PartSpriteTable, 34, 0, "data/enemy/stage08/gakehidan0.png"),
    Whole(PartSpriteTable, 34, 1, "data/enemy/stage08/gakehidan1.png"),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage07/houkai.bmp", 3, 2, 32, 32),
};

// stage 9
constexpr PictureLoad kStage09Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage04/elv.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage09/spider.bmp"),
    Whole(EnemySpriteTable, 25, 1, "data/enemy/stage09/spider_death.bmp"),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage09/spider_reg.bmp", 2, 3, 256, 64),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage09/spider_reg.bmp", 2, 3, 256, 64),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage09/spider_head.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage09/hou.bmp"),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage09/hatch.bmp", 4, 1, 32, 32),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage09/b16.png", 4, 3, 64, 64),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/stage09/fire.png", 8, 1, 64, 128),
    Grid(BulletSpriteTable, 19, 0, "data/bullet/standard1/b_real_small.png", 4, 3, 80, 48),
};

// stage 10
constexpr PictureLoad kStage10Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage05/lift.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage05/elv.bmp"),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/standard1/teki07.bmp", 4, 1, 48, 48),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/standard1/teki10.bmp", 2, 2, 64, 64),
};

// stage 11
constexpr PictureLoad kStage11Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage11/boss.bmp", 3, 2, 128, 160),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage11/bossparts_01.bmp", 4, 3, 128, 128),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage11/bossparts_02.bmp"),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage11/bossparts_03.bmp", 2, 4, 448, 128),
    Grid(PartSpriteTable, 26, 8, "data/enemy/stage11/bossparts_03_dam.bmp", 2, 4, 448, 128),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage11/bossparts_04.bmp", 4, 1, 64, 160),
    Grid(PartSpriteTable, 29, 0, "data/enemy/stage11/kata.bmp", 4, 1, 64, 96),
};

// stages 12 and 36
constexpr PictureLoad kStage12Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage01/bokan.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage01/bokan2.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage01/lift.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage01/asi.bmp"),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage01/hokori.png", 3, 2, 128, 128),
};

// stage 13
constexpr PictureLoad kStage13Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage01/bokan.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage01/bokan2.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage01/lift.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage01/asi.bmp"),
};

// stage 14
constexpr PictureLoad kStage14Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage14/bill.bmp"),
    Whole(EnemySpriteTable, 24, 1, "data/enemy/stage14/bill_s.bmp"),
    Whole(EnemySpriteTable, 24, 2, "data/enemy/stage14/bill_b.bmp"),
    Whole(EnemySpriteTable, 24, 3, "data/enemy/stage14/bill_s_b.bmp"),
};

// stage 15
constexpr PictureLoad kStage15Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage15/boss.bmp", 3, 2, 128, 160),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage15/parts_00.bmp", 4, 2, 128, 128),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage15/parts_01.bmp"),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage15/parts_02.bmp", 1, 2, 128, 32),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage15/parts_03.bmp", 2, 2, 288, 128),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage15/wire.bmp", 1, 2, 192, 32),
};

// Fills the even entries 0, 2 and 4 of part row 24 from three horizontal bands of bossparts_01,
// stacked at y 0, 64 and 128. They reach down to 128+96 = 224 pixels.
constexpr PictureCutRect kStage17Cuts0[] = {
    {0, 0, 0, 256, 64}, {2, 0, 64, 256, 64}, {4, 0, 128, 256, 96},
};
// The odd entries 1, 3 and 5 come from a second file into part row 25. Its bands sit at y 0, 96
// and 192 and reach to 192+128 = 320 pixels, 384 wide.
constexpr PictureCutRect kStage17Cuts1[] = {
    {1, 0, 0, 384, 96}, {3, 0, 96, 384, 96}, {5, 0, 192, 384, 128},
};
// stage 17
constexpr PictureLoad kStage17Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage17/boss.bmp", 1, 2, 352, 288),
    HandCut(PartSpriteTable, 24, "data/enemy/stage17/bossparts_01.bmp", kStage17Cuts0),
    HandCut(PartSpriteTable, 25, "data/enemy/stage17/bossparts_02.bmp", kStage17Cuts1),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage17/bossparts_03.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage17/bossparts_04.bmp"),
    Whole(PartSpriteTable, 28, 0, "data/enemy/stage17/bossparts_05.bmp"),
    Grid(PartSpriteTable, 29, 0, "data/enemy/stage17/bridge.bmp", 1, 4, 192, 64),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage17/b16.png", 4, 3, 74, 74),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/stage17/b17.png", 4, 3, 74, 74),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/stage17/b17.png", 4, 3, 74, 74),
};

// stage 18
constexpr PictureLoad kStage18Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage18/asiba.bmp"),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/stage19/train.bmp", 1, 2, 192, 64),
    Grid(EnemySpriteTable, 25, 2, "data/enemy/stage19/train4.bmp", 1, 2, 64, 64),
    Whole(EnemySpriteTable, 26, 0, "data/enemy/stage19/boss.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage19/train_wheel.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage19/bossparts_01.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage19/bossparts_02.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage18/kusari.bmp"),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage18/kusarihahen.bmp", 2, 2, 16, 16),
};

// Entries 3-5 of part row 27 come from boss2parts_00. Two bands are stacked at the left, and a
// 64-wide strip at x 256 reaches to 320 pixels wide and 128 high.
constexpr PictureCutRect kStage19Cuts0[] = {
    {3, 0, 0, 256, 64}, {4, 0, 64, 256, 64}, {5, 256, 0, 64, 128},
};
// stage 19
constexpr PictureLoad kStage19Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage19/train.bmp", 1, 2, 192, 64),
    Grid(EnemySpriteTable, 24, 2, "data/enemy/stage19/train2.bmp", 2, 1, 192, 192),
    Whole(EnemySpriteTable, 24, 4, "data/enemy/stage19/train3.bmp"),
    Grid(EnemySpriteTable, 24, 5, "data/enemy/stage19/train4.bmp", 1, 2, 64, 64),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage19/boss.bmp"),
    Whole(EnemySpriteTable, 26, 0, "data/enemy/stage19/boss2.bmp"),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage19/hahen.bmp"),
    Whole(EnemySpriteTable, 28, 0, "data/enemy/stage19/bossparts_02.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage19/train_wheel.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage19/bossparts_01.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage19/bossparts_02.bmp"),
    HandCut(PartSpriteTable, 27, "data/enemy/stage19/boss2parts_00.bmp", kStage19Cuts0),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage19/boss2parts_01.bmp", 1, 2, 128, 64),
    Whole(PartSpriteTable, 29, 0, "data/enemy/stage19/boss2parts_02.bmp"),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage19/boss2parts_03.bmp"),
};

// stage 20
constexpr PictureLoad kStage20Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage18/asiba.bmp"),
    Whole(EnemySpriteTable, 26, 0, "data/enemy/standard2/senser.bmp"),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage19/train3.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage19/train_wheel.bmp"),
};

// stage 21
constexpr PictureLoad kStage21Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage21/boss.bmp", 3, 2, 192, 224),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage21/bossparts_01.bmp", 4, 2, 192, 192),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage21/bossparts_02.bmp"),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage21/bossparts_03.bmp", 2, 4, 320, 160),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage21/bossparts_04.bmp", 1, 2, 192, 64),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage21/bossparts_05.bmp", 2, 2, 128, 96),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage21/b16.PNG", 4, 3, 74, 74),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/stage21/b17.PNG", 4, 3, 96, 96),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/stage21/b18.PNG", 4, 3, 64, 64),
};

// stage 22
constexpr PictureLoad kStage22Loads[] = {
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage23/fire.png"),
    Whole(EnemySpriteTable, 27, 1, "data/enemy/stage23/bak00.png"),
    Whole(EnemySpriteTable, 27, 2, "data/enemy/stage23/bak01.png"),
    Whole(EnemySpriteTable, 27, 3, "data/enemy/stage23/bak02.png"),
    Whole(EnemySpriteTable, 27, 4, "data/enemy/stage23/bak03.png"),
    Whole(EnemySpriteTable, 27, 5, "data/enemy/stage23/bak04.png"),
    Whole(EnemySpriteTable, 28, 0, "data/enemy/stage22/boss.bmp"),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage22/parts_00.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage22/parts_01.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage22/parts_02.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage22/parts_03.bmp"),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage22/parts_04.bmp", 1, 2, 128, 48),
    Grid(PartSpriteTable, 29, 0, "data/enemy/stage22/parts_05.bmp", 2, 2, 128, 128),
    Grid(PartSpriteTable, 30, 0, "data/enemy/stage22/week.bmp", 2, 2, 128, 128),
    Whole(PartSpriteTable, 31, 0, "data/enemy/stage22/boss_death.bmp"),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage22/b16.PNG", 4, 3, 32, 32),
};

// stage 23
constexpr PictureLoad kStage23Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage23/fire.png"),
    Whole(EnemySpriteTable, 24, 1, "data/enemy/stage23/bak00.png"),
    Whole(EnemySpriteTable, 24, 2, "data/enemy/stage23/bak01.png"),
    Whole(EnemySpriteTable, 24, 3, "data/enemy/stage23/bak02.png"),
    Whole(EnemySpriteTable, 24, 4, "data/enemy/stage23/bak03.png"),
    Whole(EnemySpriteTable, 24, 5, "data/enemy/stage23/bak04.png"),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/stage23/teki25.bmp", 1, 4, 96, 32),
    Grid(EnemySpriteTable, 25, 4, "data/enemy/stage23/teki25_2.bmp", 4, 1, 32, 96),
};

// stage 24
constexpr PictureLoad kStage24Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage01/bokan.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage01/bokan2.bmp"),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage23/fire.png"),
    Whole(EnemySpriteTable, 27, 1, "data/enemy/stage23/bak00.png"),
    Whole(EnemySpriteTable, 27, 2, "data/enemy/stage23/bak01.png"),
    Whole(EnemySpriteTable, 27, 3, "data/enemy/stage23/bak02.png"),
    Whole(EnemySpriteTable, 27, 4, "data/enemy/stage23/bak03.png"),
    Whole(EnemySpriteTable, 27, 5, "data/enemy/stage23/bak04.png"),
    Whole(EnemySpriteTable, 28, 0, "data/enemy/stage24/yousai.bmp"),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/stage24/hahen1.bmp", 3, 2, 96, 96),
    Grid(EnemySpriteTable, 29, 6, "data/enemy/stage24/hahen2.bmp", 3, 2, 64, 64),
    Grid(EnemySpriteTable, 30, 0, "data/enemy/stage24/hahen3.bmp", 3, 2, 48, 48),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage01/lift.bmp"),
};

// stage 25
constexpr PictureLoad kStage25Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/jiki/booster.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage25/bokan.bmp"),
    Whole(EnemySpriteTable, 26, 0, "data/enemy/stage25/agano.bmp"),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/stage25/teki27.bmp", 3, 4, 128, 128),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/stage25/teki28.bmp", 3, 2, 96, 96),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/stage25/teki29.bmp", 3, 2, 64, 64),
    Whole(EnemySpriteTable, 30, 0, "data/enemy/stage25/teki30.bmp"),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage25/jet.bmp", 2, 2, 128, 64),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage25/missile_parts.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage25/part30_0.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage25/part30_1.bmp"),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/standard3/b_real_small3.png", 4, 3, 80, 48),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/standard3/b3_3.png", 4, 3, 112, 64),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/standard3/b10_3.PNG", 4, 3, 32, 32),
};

// stage 26
constexpr PictureLoad kStage26Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage26/arm.bmp"),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/stage26/hatch.bmp", 1, 2, 176, 32),
    Grid(EnemySpriteTable, 26, 1, "data/enemy/stage26/kabehoukai.bmp", 1, 2, 192, 64),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/standard3/gate_aga.bmp"),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/stage26/kabe_houkai.bmp", 1, 2, 96, 96),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/stage26/kabe_houkai2.bmp", 1, 2, 160, 96),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage26/arm_part0.bmp"),
    Whole(PartSpriteTable, 24, 1, "data/enemy/stage26/arm_part1.bmp"),
    Whole(PartSpriteTable, 24, 2, "data/enemy/stage26/arm_part2.bmp"),
    Whole(PartSpriteTable, 24, 3, "data/enemy/stage26/arm_part3.bmp"),
    Whole(PartSpriteTable, 24, 4, "data/enemy/stage26/arm_part4.bmp"),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage26/tora.bmp"),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage26/boss1.bmp", 2, 2, 80, 112),
};

// stage 27
constexpr PictureLoad kStage27Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage29/hikouki.bmp", 1, 2, 256, 96),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage23/fire.png"),
    Whole(EnemySpriteTable, 25, 1, "data/enemy/stage23/bak00.png"),
    Whole(EnemySpriteTable, 25, 2, "data/enemy/stage23/bak01.png"),
    Whole(EnemySpriteTable, 25, 3, "data/enemy/stage23/bak02.png"),
    Whole(EnemySpriteTable, 25, 4, "data/enemy/stage23/bak03.png"),
    Whole(EnemySpriteTable, 25, 5, "data/enemy/stage23/bak04.png"),
    Grid(EnemySpriteTable, 26, 0, "data/enemy/stage29/hikouki.bmp", 1, 2, 256, 96),
    Grid(EnemySpriteTable, 30, 0, "data/enemy/stage26/kabe_houkai.bmp", 1, 2, 96, 96),
    Grid(EnemySpriteTable, 30, 2, "data/enemy/stage26/kabe_houkai2.bmp", 1, 2, 160, 96),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage29/engine.bmp"),
    Grid(PartSpriteTable, 24, 1, "data/enemy/stage29/jet.bmp", 1, 4, 256, 64),
};

// stage 28
constexpr PictureLoad kStage28Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage28/agano.bmp"),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/stage28/hikouki.bmp", 1, 2, 56, 24),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/stage28/agano_zangai.bmp", 2, 1, 256, 128),
    Grid(EnemySpriteTable, 29, 0, "data/effect/bakkaabe.png", 3, 4, 256, 256),
    Whole(EnemySpriteTable, 30, 0, "data/enemy/stage28/bos29.bmp"),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage28/agano_jet.bmp", 4, 1, 48, 64),
    Grid(PartSpriteTable, 24, 4, "data/enemy/stage28/hikouki_jet.bmp", 1, 4, 96, 16),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage28/hatch.bmp"),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage28/bos29_jet.bmp", 1, 4, 64, 16),
    Grid(PartSpriteTable, 27, 4, "data/enemy/stage28/bos29_jet.bmp", 1, 4, 64, 16),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/standard3/b3_3.png", 4, 3, 112, 64),
};

// stage 29
constexpr PictureLoad kStage29Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage29/hikouki.bmp", 1, 2, 256, 96),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage29/engine.bmp"),
    Grid(PartSpriteTable, 24, 1, "data/enemy/stage29/jet.bmp", 1, 4, 256, 64),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage29/bossbody.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage29/bosspats01.bmp"),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage29/bosspats02.bmp"),
    Whole(PartSpriteTable, 28, 0, "data/enemy/stage29/bosspats03.bmp"),
    Whole(PartSpriteTable, 29, 0, "data/enemy/stage29/bossjet.bmp"),
    Grid(PartSpriteTable, 30, 0, "data/enemy/stage29/boss_hou1.bmp", 1, 2, 128, 64),
    Grid(PartSpriteTable, 31, 0, "data/enemy/stage29/boss_hou2.bmp", 1, 2, 64, 32),
    Grid(PartSpriteTable, 32, 0, "data/enemy/stage29/week.bmp", 2, 2, 96, 64),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/standard3/b11_3.png", 4, 3, 128, 96),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/standard3/b16.PNG", 4, 3, 37, 37),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/standard3/b16.PNG", 4, 3, 37, 37),
};

// stage 30
constexpr PictureLoad kStage30Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage29/hikouki.bmp", 1, 2, 256, 96),
    Whole(PartSpriteTable, 24, 0, "data/enemy/stage29/engine.bmp"),
    Grid(PartSpriteTable, 24, 1, "data/enemy/stage29/jet.bmp", 1, 4, 256, 64),
    Grid(PartSpriteTable, 25, 0, "data/bullet/standard3/b11_3.png", 4, 3, 128, 96),
};

// stages 31 and 33
constexpr PictureLoad kStage31Loads[] = {
    Whole(EnemySpriteTable, 28, 0, "data/enemy/stage31/press_bou.bmp"),
    Whole(EnemySpriteTable, 28, 1, "data/enemy/stage31/press.bmp"),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/stage31/hidden.bmp", 4, 1, 32, 96),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage31/belt.bmp", 1, 8, 64, 16),
    Grid(PartSpriteTable, 24, 8, "data/enemy/stage31/belt2.bmp", 8, 1, 16, 64),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage31/dodai.bmp", 3, 1, 96, 64),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage31/hiddenpart.bmp"),
};

// stage 32
constexpr PictureLoad kStage32Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage32/asiba.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage32/boss.bmp"),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage32/boss_parts0.png", 2, 1, 16, 96),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage32/boss_parts1.bmp", 2, 1, 128, 224),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage32/boss_parts2.bmp", 2, 1, 64, 128),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage32/boss_parts3.bmp", 1, 2, 64, 64),
    Whole(PartSpriteTable, 28, 0, "data/enemy/stage32/boss_parts4.bmp"),
    Grid(PartSpriteTable, 29, 0, "data/enemy/stage32/boss_parts5.bmp", 1, 2, 480, 80),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage32/boss_parts6.bmp"),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage32/b16.png", 4, 3, 64, 64),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/stage32/b16.png", 4, 3, 64, 64),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage32/bladeeff.bmp", 2, 1, 240, 240),
};

// stage 34
constexpr PictureLoad kStage34Loads[] = {
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage34/asiba2.bmp"),
    Whole(EnemySpriteTable, 27, 1, "data/enemy/stage34/asiba.bmp"),
    Grid(EnemySpriteTable, 27, 2, "data/enemy/stage34/asiba3.bmp", 2, 1, 64, 224),
};

// stage 35
constexpr PictureLoad kStage35Loads[] = {
    Grid(EnemySpriteTable, 24, 0, "data/enemy/stage35/boss.bmp", 1, 2, 384, 256),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/stage35/jimen.bmp", 2, 2, 96, 96),
    Grid(EnemySpriteTable, 26, 0, "data/effect/bakkaabe.png", 3, 4, 256, 256),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/stage35/bill.bmp"),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage35/bosspart_00.bmp", 2, 3, 640, 128),
    Grid(PartSpriteTable, 24, 6, "data/enemy/stage35/bosspart_01.bmp", 1, 2, 192, 128),
    Grid(PartSpriteTable, 24, 8, "data/enemy/stage35/asijet.bmp", 2, 2, 96, 96),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage35/week.bmp", 2, 2, 64, 64),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage35/boss_part_02.bmp"),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage35/boss_part_03.bmp", 1, 2, 128, 64),
    Grid(PartSpriteTable, 29, 0, "data/enemy/stage35/boss_part_04.bmp", 1, 2, 128, 64),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage35/boss_part_05.png"),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/standard3/laser01maz.bmp", 2, 2, 96, 96),
    Grid(BulletSpriteTable, 16, 8, "data/bullet/standard3/laser01hit.bmp", 2, 2, 192, 96),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/standard1/b10.PNG", 4, 3, 32, 32),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/stage35/b4.PNG", 4, 3, 64, 64),
    Grid(BulletSpriteTable, 19, 0, "data/bullet/stage35/b4.PNG", 4, 3, 64, 64),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage35/houkai.bmp", 3, 2, 32, 32),
    Grid(EffectSpriteTable, 31, 0, "data/enemy/stage35/biteff2.bmp", 3, 2, 64, 32),
    Grid(EffectSpriteTable, 32, 0, "data/enemy/stage35/bak28_2.png", 3, 2, 24, 24),
};

// Entries 0-2 of part row 26. The Grid load that follows in kStage37Loads fills entries 3-10 of
// the same row, and the hand cut's whole file takes entry 15, so the three loads cover disjoint
// entries.
constexpr PictureCutRect kStage37Cuts0[] = {
    {0, 0, 0, 128, 48}, {1, 0, 48, 128, 48}, {2, 128, 0, 48, 96},
};
// stage 37
constexpr PictureLoad kStage37Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage25/bokan.bmp"),
    Whole(EnemySpriteTable, 24, 2, "data/enemy/stage37/bokan_oku.bmp"),
    Grid(EnemySpriteTable, 24, 8, "data/effect/bak20.png", 3, 2, 48, 48),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/stage37/boss.bmp", 3, 2, 160, 256),
    Grid(EnemySpriteTable, 26, 0, "data/enemy/stage37/bit.bmp", 4, 2, 48, 48),
    Whole(EnemySpriteTable, 27, 0, "data/enemy/center.bmp"),
    Whole(EnemySpriteTable, 29, 0, "data/enemy/stage37/teki29.bmp"),
    Grid(EnemySpriteTable, 31, 0, "data/enemy/standard4/teki00.bmp", 4, 1, 64, 80),
    Grid(EnemySpriteTable, 32, 0, "data/enemy/stage37/a7jiki.bmp", 5, 1, 128, 128),
    Grid(EnemySpriteTable, 33, 0, "data/enemy/stage37/shot1.png", 3, 4, 64, 64),
    Whole(EnemySpriteTable, 34, 0, "data/enemy/stage37/teki_oku.bmp"),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage25/bokan_jet.bmp", 1, 4, 192, 96),
    Grid(PartSpriteTable, 24, 4, "data/enemy/stage37/bokan_oku_jet.bmp", 1, 4, 96, 48),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage25/bokan1damage.bmp"),
    Whole(PartSpriteTable, 25, 2, "data/enemy/stage37/bokan_oku_damage.bmp"),
    Whole(PartSpriteTable, 25, 4, "data/enemy/stage37/bokan_traler.bmp"),
    Whole(PartSpriteTable, 25, 5, "data/enemy/stage37/bokan_traler_dam.bmp"),
    Whole(PartSpriteTable, 25, 6, "data/enemy/stage37/bokan_traler_hav.bmp"),
    Grid(PartSpriteTable, 25, 8, "data/enemy/stage37/wheel.bmp", 1, 6, 128, 32),
    HandCut(PartSpriteTable, 26, "data/enemy/stage37/boss_parts0.bmp", kStage37Cuts0),
    Grid(PartSpriteTable, 26, 3, "data/enemy/stage37/boss_parts3.bmp", 2, 4, 192, 96),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage37/boss_parts2.bmp", 1, 4, 224, 64),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage37/boss_parts1.bmp", 2, 3, 160, 256),
    Whole(PartSpriteTable, 29, 0, "data/enemy/stage37/boss_parts4.bmp"),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage37/boss_parts5.bmp"),
    Grid(PartSpriteTable, 31, 0, "data/enemy/stage37/beam2.png", 1, 8, 640, 40),
    Grid(PartSpriteTable, 31, 8, "data/enemy/stage37/beam.png", 1, 8, 640, 80),
    Whole(PartSpriteTable, 32, 0, "data/enemy/stage37/teki27_parts1.bmp"),
    Grid(PartSpriteTable, 32, 2, "data/enemy/stage25/bokan_jet.bmp", 1, 4, 192, 96),
    Whole(PartSpriteTable, 32, 6, "data/enemy/stage37/teki27_damage.bmp"),
    Whole(PartSpriteTable, 33, 0, "data/enemy/stage37/a7jikiparts.bmp"),
    Grid(PartSpriteTable, 34, 0, "data/enemy/stage37/a7jiki_jet.bmp", 2, 2, 128, 64),
    Grid(PartSpriteTable, 34, 4, "data/enemy/stage37/a7jiki_jet2.bmp", 1, 4, 512, 64),
    Grid(PartSpriteTable, 34, 8, "data/enemy/stage37/teki_oku_ver.bmp", 2, 1, 48, 24),
    Grid(PartSpriteTable, 34, 12, "data/enemy/stage37/a7jiki_jet3.bmp", 2, 2, 256, 64),
};

// stage 38
constexpr PictureLoad kStage38Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/center.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage38/teki1.bmp"),
    Whole(EnemySpriteTable, 25, 2, "data/enemy/stage38/teki2.bmp"),
    Whole(EnemySpriteTable, 26, 0, "data/enemy/stage38/mikata1.bmp"),
    Whole(EnemySpriteTable, 26, 2, "data/enemy/stage38/mikata2.bmp"),
    Whole(EnemySpriteTable, 26, 4, "data/enemy/stage38/mikata3.bmp"),
    Whole(EnemySpriteTable, 26, 6, "data/enemy/stage26/tora.bmp"),
    Grid(EnemySpriteTable, 26, 7, "data/weapon/mainShot.png", 4, 2, 96, 96),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/stage38/teki_shot.png", 3, 4, 32, 32),
    Grid(EnemySpriteTable, 28, 0, "data/enemy/stage38/mikata_shot.png", 3, 4, 32, 32),
    Grid(EnemySpriteTable, 29, 0, "data/enemy/stage38/bak0.png", 3, 4, 200, 200),
    Grid(EnemySpriteTable, 30, 0, "data/enemy/stage38/hougeki.png", 4, 4, 32, 32),
    Grid(EnemySpriteTable, 31, 0, "data/enemy/stage38/bak3.png", 3, 4, 48, 48),
    Grid(EnemySpriteTable, 32, 0, "data/enemy/stage38/kabe.bmp", 1, 2, 320, 288),
    Grid(EnemySpriteTable, 33, 0, "data/enemy/standard4/teki08.bmp", 4, 1, 64, 80),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage38/jet.bmp", 1, 6, 256, 32),
    Whole(PartSpriteTable, 25, 0, "data/enemy/stage38/bomb.bmp"),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage38/hou0.bmp"),
    Whole(PartSpriteTable, 26, 1, "data/enemy/stage38/hou1.bmp"),
    Whole(PartSpriteTable, 26, 2, "data/enemy/stage38/hou2.bmp"),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage38/mikata_jet.bmp", 2, 2, 96, 32),
};

// The same three rectangles as kStage42Cuts0. Each list is applied to its own file: bossparts0 of
// stage 39 and bossparts_02 of stage 42.
constexpr PictureCutRect kStage39Cuts0[] = {
    {0, 0, 0, 320, 128}, {1, 0, 128, 320, 128}, {2, 320, 0, 96, 256},
};
// stage 39
constexpr PictureLoad kStage39Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage39/boss.bmp"),
    Whole(EnemySpriteTable, 24, 1, "data/enemy/stage39/bossdead.bmp"),
    HandCut(PartSpriteTable, 24, "data/enemy/stage39/bossparts0.bmp", kStage39Cuts0),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage39/bossparts0_1.bmp", 1, 2, 192, 64),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage39/bossparts1.bmp", 1, 2, 384, 160),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage39/bossparts2.bmp"),
    Whole(PartSpriteTable, 28, 0, "data/enemy/stage39/bossparts3.bmp"),
    Whole(PartSpriteTable, 29, 0, "data/enemy/stage39/bossparts4.bmp"),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage39/weak.bmp"),
    Grid(PartSpriteTable, 31, 0, "data/enemy/stage39/week.bmp", 2, 2, 96, 96),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage39/b16.PNG", 4, 3, 64, 64),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/stage39/bak.bmp", 3, 3, 128, 128),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/stage39/b18.PNG", 4, 3, 64, 64),
    Grid(BulletSpriteTable, 19, 0, "data/bullet/stage39/bak.bmp", 3, 3, 128, 128),
    Grid(BulletSpriteTable, 20, 0, "data/bullet/stage39/b20.png", 4, 3, 192, 128),
};

// stage 40
constexpr PictureLoad kStage40Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage40/elv.bmp"),
    Grid(EnemySpriteTable, 25, 0, "data/enemy/standard4/teki09.bmp", 4, 1, 48, 48),
    Whole(EnemySpriteTable, 26, 0, "data/enemy/standard4/gate.bmp"),
    Grid(EnemySpriteTable, 27, 0, "data/enemy/stage40/teki27.bmp", 2, 2, 64, 64),
    Grid(PartSpriteTable, 24, 0, "data/enemy/standard1/part10_00.bmp", 1, 8, 192, 32),
};

// stage 41
constexpr PictureLoad kStage41Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage41/elv.bmp"),
};

// These rectangles are identical to kStage39Cuts0, but they are a separate array, so changing one
// stage's cut leaves the other alone.
constexpr PictureCutRect kStage42Cuts0[] = {
    {0, 0, 0, 320, 128}, {1, 0, 128, 320, 128}, {2, 320, 0, 96, 256},
};
// stage 42
constexpr PictureLoad kStage42Loads[] = {
    Grid(EnemySpriteTable, 26, 0, "data/enemy/stage42/teki26.bmp", 4, 1, 48, 48),
    Whole(EnemySpriteTable, 27, 0, "data/jiki/booster.bmp"),
    Whole(EnemySpriteTable, 28, 0, "data/enemy/standard4/gate.bmp"),
    Whole(EnemySpriteTable, 29, 0, "data/enemy/center.bmp"),
    Grid(EnemySpriteTable, 30, 0, "data/enemy/stage42/chikei0.bmp", 2, 1, 64, 192),
    Grid(EnemySpriteTable, 30, 2, "data/enemy/stage42/chikei1.bmp", 1, 2, 832, 128),
    Grid(EnemySpriteTable, 31, 0, "data/enemy/stage42/mapb2_42.bmp", 4, 2, 256, 192),
    Whole(EnemySpriteTable, 31, 8, "data/enemy/stage42/machi0.bmp"),
    Whole(EnemySpriteTable, 31, 9, "data/enemy/stage42/machi1.bmp"),
    Whole(EnemySpriteTable, 31, 10, "data/enemy/stage42/machi2.bmp"),
    Whole(EnemySpriteTable, 31, 11, "data/map/stage37/cloud.png"),
    Grid(EnemySpriteTable, 33, 0, "data/enemy/stage42/bit.bmp", 2, 2, 32, 32),
    Whole(EnemySpriteTable, 34, 0, "data/enemy/stage42/lift.bmp"),
    Grid(EnemySpriteTable, 34, 1, "data/enemy/stage42/liftopen.bmp", 2, 1, 192, 64),
    HandCut(PartSpriteTable, 24, "data/enemy/stage42/bossparts_02.bmp", kStage42Cuts0),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage42/bossparts_01.bmp", 1, 2, 320, 128),
    Whole(PartSpriteTable, 26, 0, "data/enemy/stage42/boss.bmp"),
    Whole(PartSpriteTable, 26, 1, "data/enemy/stage42/kosi.bmp"),
    Grid(PartSpriteTable, 26, 2, "data/enemy/stage42/jet.bmp", 6, 1, 96, 224),
    Grid(PartSpriteTable, 26, 9, "data/enemy/stage42/fistjet.bmp", 1, 4, 256, 64),
    Grid(PartSpriteTable, 26, 13, "data/enemy/stage42/booster_jet42.bmp", 1, 2, 96, 32),
    Whole(PartSpriteTable, 27, 0, "data/enemy/stage42/bossparts_03.bmp"),
    Grid(PartSpriteTable, 27, 1, "data/weapon/mainShot.png", 4, 2, 96, 96),
    Grid(PartSpriteTable, 28, 0, "data/enemy/stage42/week.bmp", 2, 2, 96, 96),
    Whole(PartSpriteTable, 28, 4, "data/enemy/stage42/core.bmp"),
    Whole(PartSpriteTable, 28, 5, "data/enemy/stage42/covoer.bmp"),
    Whole(PartSpriteTable, 29, 0, "data/enemy/stage42/laser.bmp"),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage42/kata.bmp"),
    Whole(PartSpriteTable, 30, 1, "data/enemy/stage42/daibaku.bmp"),
    Whole(PartSpriteTable, 30, 2, "data/enemy/stage42/whiteOut.bmp"),
    Whole(PartSpriteTable, 31, 0, "data/enemy/stage42/bossparts_04.bmp"),
    Grid(PartSpriteTable, 31, 1, "data/enemy/stage42/bossparts_05.bmp", 1, 2, 384, 256),
    Whole(PartSpriteTable, 31, 3, "data/enemy/stage42/bossparts_04_beam.bmp"),
    Grid(PartSpriteTable, 32, 0, "data/enemy/stage42/part26_00.bmp", 1, 3, 32, 16),
    Grid(PartSpriteTable, 32, 3, "data/enemy/stage42/part26_01.bmp", 1, 2, 32, 16),
    Grid(PartSpriteTable, 32, 5, "data/enemy/stage42/part26_02.bmp", 2, 1, 64, 16),
    Whole(PartSpriteTable, 33, 0, "data/enemy/stage42/fist.bmp"),
    Grid(PartSpriteTable, 33, 1, "data/enemy/stage42/gatling.bmp", 1, 4, 128, 64),
    Whole(PartSpriteTable, 33, 5, "data/enemy/stage42/cluster.bmp"),
    Whole(PartSpriteTable, 33, 6, "data/enemy/stage42/shotgun.bmp"),
    Whole(PartSpriteTable, 34, 0, "data/enemy/stage42/bossparts_04_01.bmp"),
    Whole(PartSpriteTable, 34, 1, "data/enemy/stage42/bossparts_04_02.bmp"),
    Whole(PartSpriteTable, 34, 2, "data/enemy/stage42/bossparts_04_03.bmp"),
    Grid(PartSpriteTable, 34, 3, "data/enemy/stage42/bossparts_04_04.bmp", 2, 2, 48, 32),
    Whole(PartSpriteTable, 34, 7, "data/enemy/stage42/bossparts_04_01_02.bmp"),
    Whole(PartSpriteTable, 34, 8, "data/enemy/stage42/bossparts_04_02_02.bmp"),
    Whole(PartSpriteTable, 34, 9, "data/enemy/stage42/bossparts_04_03_02.bmp"),
    Grid(BulletSpriteTable, 16, 0, "data/bullet/stage42/bak.bmp", 3, 3, 128, 128),
    Grid(BulletSpriteTable, 17, 0, "data/bullet/standard4/b4.PNG", 4, 3, 74, 74),
    Grid(BulletSpriteTable, 18, 0, "data/bullet/stage42/b17.PNG", 4, 3, 96, 96),
    Grid(BulletSpriteTable, 19, 0, "data/bullet/stage42/b18.PNG", 4, 3, 64, 64),
    Grid(BulletSpriteTable, 20, 0, "data/bullet/stage39/b20.png", 4, 3, 192, 128),
    Grid(BulletSpriteTable, 21, 0, "data/bullet/stage42/b21.PNG", 2, 2, 96, 96),
    Grid(BulletSpriteTable, 22, 0, "data/bullet/stage17/b16.png", 4, 3, 74, 74),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage42/kemuri.png", 2, 3, 128, 128),
    Grid(EffectSpriteTable, 31, 0, "data/enemy/stage42/kemuri.png", 2, 3, 128, 128),
    Grid(EffectSpriteTable, 32, 0, "data/enemy/stage42/kemuri.png", 2, 3, 128, 128),
};

// stage 43
constexpr PictureLoad kStage43Loads[] = {
    Whole(EnemySpriteTable, 24, 0, "data/enemy/stage43/boss.bmp"),
    Whole(EnemySpriteTable, 24, 1, "data/enemy/stage43/kinokogumo.bmp"),
    Whole(EnemySpriteTable, 24, 2, "data/enemy/stage43/city.bmp"),
    Whole(EnemySpriteTable, 25, 0, "data/enemy/stage43/jiki.bmp"),
    Grid(EnemySpriteTable, 28, 0, "data/effect/bakkaabe.png", 3, 4, 256, 256),
    Grid(EnemySpriteTable, 29, 0, "data/effect/bakkaabe2.png", 3, 4, 128, 128),
    Whole(EnemySpriteTable, 31, 0, "data/enemy/stage43/kem.png"),
    Whole(EnemySpriteTable, 31, 1, "data/enemy/stage43/kem2.png"),
    Grid(EnemySpriteTable, 32, 0, "data/enemy/stage43/burn.png", 2, 2, 64, 64),
    Grid(PartSpriteTable, 24, 0, "data/enemy/stage43/jikiJet.bmp", 2, 2, 192, 128),
    Grid(PartSpriteTable, 25, 0, "data/enemy/stage43/bak0.bmp", 2, 1, 320, 400),
    Grid(PartSpriteTable, 25, 2, "data/enemy/stage43/bak1.bmp", 2, 1, 320, 400),
    Grid(PartSpriteTable, 25, 4, "data/enemy/stage43/bak2.bmp", 2, 1, 320, 400),
    Grid(PartSpriteTable, 26, 0, "data/enemy/stage43/bak_0.bmp", 4, 2, 352, 352),
    Grid(PartSpriteTable, 27, 0, "data/enemy/stage43/bak_0.bmp", 4, 2, 352, 352),
    Whole(PartSpriteTable, 28, 0, "data/enemy/stage43/white.bmp"),
    Grid(PartSpriteTable, 29, 0, "data/enemy/stage43/bill.bmp", 1, 4, 704, 320),
    Whole(PartSpriteTable, 30, 0, "data/enemy/stage43/bakkemuri.png"),
    Whole(PartSpriteTable, 31, 0, "data/enemy/stage43/bakkemuri.png"),
    Grid(PartSpriteTable, 32, 0, "data/enemy/stage43/noise.bmp", 2, 2, 160, 80),
    Grid(EffectSpriteTable, 30, 0, "data/enemy/stage43/houkai0.png", 4, 2, 64, 64),
    Grid(EffectSpriteTable, 31, 0, "data/enemy/stage43/houkai1.png", 4, 2, 48, 48),
    Grid(EffectSpriteTable, 32, 0, "data/enemy/stage43/houkai2.png", 4, 2, 24, 24),
};

// ---- the screens' own pictures ---------------------------------------------------
// Loaded and freed by the title menu, option pages, save and load screens,
// logo, story, AREA result and ending screens themselves.
constexpr PictureLoad kScreenLoads[] = {
    Whole(None, 0, 0, "data/ast.bmp"),
    Whole(None, 0, 0, "data/demo/alphablack.png"),
    Whole(None, 0, 0, "data/demo/blind.bmp"),
    Whole(None, 0, 0, "data/demo/demoback1.bmp"),
    Whole(None, 0, 0, "data/demo/demoback13.bmp"),
    Whole(None, 0, 0, "data/demo/demoback25.bmp"),
    Whole(None, 0, 0, "data/demo/demoback37.bmp"),
    Whole(None, 0, 0, "data/demo/logo.bmp"),
    Whole(None, 0, 0, "data/demo/window.bmp"),
    Whole(None, 0, 0, "data/dialog_sav.png"),
    Whole(None, 0, 0, "data/end/ED_back01_.bmp"),
    Whole(None, 0, 0, "data/end/ED_back02_.bmp"),
    Whole(None, 0, 0, "data/end/ED_back03_.bmp"),
    Whole(None, 0, 0, "data/end/ED_back04_.bmp"),
    Whole(None, 0, 0, "data/end/sky.bmp"),
    Whole(None, 0, 0, "data/menu_bg.png"),
    Whole(None, 0, 0, "data/menu_bg_.png"),
    Grid(None, 0, 0, "data/noise.bmp", 2, 2, 160, 80),
    Grid(None, 0, 0, "data/select.png", 2, 1, 32, 32),
    Grid(None, 0, 0, "data/selectD.bmp", 2, 1, 32, 32),
    Grid(None, 0, 0, "data/selectR.png", 2, 1, 32, 32),
    Grid(None, 0, 0, "data/selectU.bmp", 2, 1, 32, 32),
    Whole(None, 0, 0, "data/titleback.bmp"),
    Whole(None, 0, 0, "data/titlelogo.png"),
    Whole(None, 0, 0, "data/titlelogo_b.png"),
};

// Stage sets by stage number; stages 3 and 16 load nothing.
constexpr std::span<const PictureLoad> kStageLoads[44] = {
    {},             kStage01Loads, kStage02Loads, {},            kStage04Loads, kStage05Loads,
    kStage06Loads,  kStage07Loads, kStage08Loads, kStage09Loads, kStage10Loads, kStage11Loads,
    kStage12Loads,  kStage13Loads, kStage14Loads, kStage15Loads, {},            kStage17Loads,
    kStage18Loads,  kStage19Loads, kStage20Loads, kStage21Loads, kStage22Loads, kStage23Loads,
    kStage24Loads,  kStage25Loads, kStage26Loads, kStage27Loads, kStage28Loads, kStage29Loads,
    kStage30Loads,  kStage31Loads, kStage32Loads, kStage31Loads, kStage34Loads, kStage35Loads,
    kStage12Loads,  kStage37Loads, kStage38Loads, kStage39Loads, kStage40Loads, kStage41Loads,
    kStage42Loads,  kStage43Loads,
};

// Indexed by area number 0-3. AreaPictureLoads bounds-checks the index against this array's size,
// so adding an area means adding both its list and a slot here.
constexpr std::span<const PictureLoad> kAreaLoads[4] = {kArea0Loads, kArea1Loads, kArea2Loads,
                                                        kArea3Loads};

// ---- checks made when the game is compiled ------------------------------------
// Every load stays inside its target row, and every cut is complete.

constexpr bool LoadIsWellFormed(const PictureLoad& load) {
  // A load with a null or empty path fails the check. This runs before any field is used, because
  // the path is dereferenced both here and later by FormatPicturePath.
  if (load.path == nullptr || load.path[0] == '\0') return false;
  // The target's shape supplies the number of rows and the row length. It is fetched for None too,
  // but only the HandCut branch below reads rowLength without first testing the target.
  const PictureTargetShape shape = GetPictureTargetShape(load.target);
  // Screen loads have target None and no table to fit into. Their row and entry (always 0 in
  // kScreenLoads) are not checked against any shape.
  if (load.target != None) {
    // The row must lie within the target. For example, stage loads into enemy row 34 need the
    // enemy table to have at least 35 rows.
    if (load.row < 0 || load.row >= shape.rows) return false;
    // The entries first .. first+cells-1 must fit the row. For example, Grid(EffectSpriteTable,
    // 25, 6, …, 3, 2, …) covers entries 6-11 and so needs a row length of at least 12. Every
    // HandCut has first 15 and cells 1, so its target row must be at least 16 entries long.
    if (load.first < 0 || load.cells < 1 || load.first + load.cells > shape.rowLength) return false;
  }
  // Each cut kind has its own rules about which fields may be set. A load built by the wrong
  // helper, or edited by hand, fails here at compile time.
  switch (load.cut) {
    case PictureCut::Whole:
      // A whole load is one entry and carries no rectangles. Its grid fields are not checked.
      return load.cells == 1 && load.rects.empty();
    case PictureCut::Grid:
      // The grid must be non-empty, its product must equal the cell count, and the cell sizes must
      // be positive. For example, 16 x 6 fonts give 96 cells; a table saying 95 would fail.
      return load.across > 0 && load.down > 0 && load.across * load.down == load.cells &&
             load.cellW > 0 && load.cellH > 0 && load.rects.empty();
    case PictureCut::EqualRow:
      // An equal row needs at least two cells, because a single picture belongs in Whole. `across`
      // must be 0 so that the loader is never told a column count it would then ignore.
      return load.cells > 1 && load.across == 0 && load.rects.empty();
    case PictureCut::HandCut:
      // A hand cut always takes one entry for the whole file and at least one rectangle; an empty
      // rect list fails.
      if (load.cells != 1 || load.rects.empty()) return false;
      for (const PictureCutRect& rect : load.rects) {
        // Each rectangle's entry must lie in the row. It must also differ from `first` (15), so no
        // piece overwrites the whole-file picture. Its position must be non-negative and its size
        // at least 1 x 1. The check does not test whether two rectangles share an entry.
        if (rect.entry < 0 || rect.entry >= shape.rowLength) return false;
        if (rect.entry == load.first) return false;
        if (rect.x < 0 || rect.y < 0 || rect.w < 1 || rect.h < 1) return false;
      }
      // Reached only when every rectangle has passed.
      return true;
  }
  // Reached only for a cut value outside the four listed kinds, such as one made by casting an
  // integer.
  return false;
}

// An empty span passes. This covers the empty stage slots 0, 3 and 16 of kStageLoads.
constexpr bool AllWellFormed(std::span<const PictureLoad> loads) {
  // Stops at the first bad load. The static_assert then fails, naming only the list, not the load.
  for (const PictureLoad& load : loads) {
    if (!LoadIsWellFormed(load)) return false;
  }
  return true;
}

// Walks all 44 stage slots, including index 0 and the slots that share a list. A list used twice
// (stages 12/36 and 31/33) is checked twice, which costs only compile time.
constexpr bool AllStageListsWellFormed() {
  for (std::span<const PictureLoad> loads : kStageLoads) {
    if (!AllWellFormed(loads)) return false;
  }
  return true;
}

// Each list is checked while compiling, so a malformed table entry stops the build instead of
// failing when the set is loaded.
static_assert(AllWellFormed(kCommonLoads));
// The common set must end with the message window, because the texts are read around that last
// load. Moving a load after it, or appending one, breaks this order, and the assert catches it.
static_assert(kCommonLoads[std::size(kCommonLoads) - 1].target == MessageWindowPicture,
              "the texts are read around the message window, the last common load");
// The numbered scenery set is checked once here. Its "%02d" paths are not expanded at this point,
// so only the format string itself must be non-empty.
static_assert(AllWellFormed(kSceneryLoads));
// The five special scenery sets, one per stage that replaces the numbered set, are checked
// together.
static_assert(AllWellFormed(kStage19SceneryLoads) && AllWellFormed(kStage25SceneryLoads) &&
              AllWellFormed(kStage29SceneryLoads) && AllWellFormed(kStage37SceneryLoads) &&
              AllWellFormed(kStage42SceneryLoads));
// The three loads shared by every AREA.
static_assert(AllWellFormed(kAreaSharedLoads));
// All four AREA lists. Their hand cuts into part row 2 require PartSpriteTable rows of at least 16
// entries.
static_assert(AllWellFormed(kArea0Loads) && AllWellFormed(kArea1Loads) &&
              AllWellFormed(kArea2Loads) && AllWellFormed(kArea3Loads));
// Checks every stage slot through the span table, so a stage list that is defined but missing from
// kStageLoads is not checked here.
static_assert(AllStageListsWellFormed());
// Screen loads target None, so only the path and cut rules apply to them.
static_assert(AllWellFormed(kScreenLoads));

// Lower-cases by single bytes in the current C locale. It is used to treat spellings such as
// ".png" and ".PNG" of one file as the same key.
std::string LowerCase(const std::string& text) {
  std::string lower = text;
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
  // which the standard leaves undefined for any value other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

// Maps each enumerator to its own identifier as text, for listings and messages.
const char* GetPictureTargetName(PictureTarget target) {
  // The switch has no default, so a compiler warning about unhandled enumerators can flag a new
  // target left without a name.
  switch (target) {
    case None: return "None";
    case CursorPictures: return "CursorPictures";
    case CrosshairPicture: return "CrosshairPicture";
    case PlayerBodyPictures: return "PlayerBodyPictures";
    case PlayerHeadPictures: return "PlayerHeadPictures";
    case PlayerJetPictures: return "PlayerJetPictures";
    case BoosterJetPictures: return "BoosterJetPictures";
    case ArmWeaponPictures: return "ArmWeaponPictures";
    case ArmPictures: return "ArmPictures";
    case PlayerLegPictures: return "PlayerLegPictures";
    case PlayerLegFlyPictures: return "PlayerLegFlyPictures";
    case BoosterPicture: return "BoosterPicture";
    case AimGuidePicture: return "AimGuidePicture";
    case MenuHighlightPicture: return "MenuHighlightPicture";
    case BigFontPictures: return "BigFontPictures";
    case SmallFontPictures: return "SmallFontPictures";
    case BigFont2Pictures: return "BigFont2Pictures";
    case SmallFont2Pictures: return "SmallFont2Pictures";
    case MiniFontPictures: return "MiniFontPictures";
    case LaserPicture: return "LaserPicture";
    case RailTrailPicture: return "RailTrailPicture";
    case HudPanelPicture: return "HudPanelPicture";
    case HudPanelTopPicture: return "HudPanelTopPicture";
    case HudCursorPicture: return "HudCursorPicture";
    case WeaponStatusPictures: return "WeaponStatusPictures";
    case WeaponLabelPictures: return "WeaponLabelPictures";
    case BossGaugePicture: return "BossGaugePicture";
    case BossGaugeFramePicture: return "BossGaugeFramePicture";
    case MessageWindowPicture: return "MessageWindowPicture";
    case EnemySpriteTable: return "EnemySpriteTable";
    case PartSpriteTable: return "PartSpriteTable";
    case BulletSpriteTable: return "BulletSpriteTable";
    case MissileSpriteTable: return "MissileSpriteTable";
    case EffectSpriteTable: return "EffectSpriteTable";
    case ShotSpriteTable: return "ShotSpriteTable";
    case InfoMarkerSpriteTable: return "InfoMarkerSpriteTable";
    case ItemSpriteTable: return "ItemSpriteTable";
    case EnemyBeamPicture: return "EnemyBeamPicture";
    case BackTilePictures: return "BackTilePictures";
    case TerrainTilePictures: return "TerrainTilePictures";
    case FarSceneryPictures: return "FarSceneryPictures";
    case NearSceneryPictures: return "NearSceneryPictures";
    case SmokePicture: return "SmokePicture";
  }
  // Returned only for a value that matches no enumerator, for example one cast from an integer out
  // of range.
  return "?";
}

// The span views the static array, so it stays valid for the life of the program.
std::span<const PictureLoad> CommonPictureLoads() { return kCommonLoads; }

// One list serves every numbered scenery set. The caller supplies the set number, which
// FormatPicturePath later puts into the "%02d" of each path.
std::span<const PictureLoad> SceneryPictureLoads() { return kSceneryLoads; }

// Returns the replacement scenery for the five stages that have one, and an empty span for any
// other stage. A caller can therefore use the empty result to fall back on the numbered set.
std::span<const PictureLoad> SpecialSceneryPictureLoads(int stage) {
  switch (stage) {
    case 19: return kStage19SceneryLoads;
    case 25: return kStage25SceneryLoads;
    case 29: return kStage29SceneryLoads;
    case 37: return kStage37SceneryLoads;
    case 42: return kStage42SceneryLoads;
    // Covers every stage without its own scenery list, including stage numbers out of range.
    default: return {};
  }
}

// Loaded alongside each AREA list, not in place of it.
std::span<const PictureLoad> AreaSharedPictureLoads() { return kAreaSharedLoads; }

// Any area outside 0-3, negative or too large, yields an empty span rather than reading past
// kAreaLoads.
std::span<const PictureLoad> AreaPictureLoads(int area) {
  // The bound comes from the array's size, so it follows the array if an area is added.
  if (area < 0 || area >= static_cast<int>(std::size(kAreaLoads))) return {};
  return kAreaLoads[area];
}

// Valid stages index kStageLoads directly. Slot 0 and the slots of stages 3 and 16 hold empty
// spans, and stage 36 returns the same span as stage 12.
std::span<const PictureLoad> StagePictureLoads(int stage) {
  // Anything from 44 upward or below 0 yields an empty span. For example, StagePictureLoads(44)
  // loads nothing and never reads past the table.
  if (stage < 0 || stage >= static_cast<int>(std::size(kStageLoads))) return {};
  return kStageLoads[stage];
}

// These loads have no target; the screens that use them load and free them themselves.
std::span<const PictureLoad> ScreenPictureLoads() { return kScreenLoads; }

// Writes the file name of a load into the caller's buffer and returns that buffer, so the call can
// be used inline as a string argument.
const char* FormatPicturePath(const PictureLoad& load, int setNumber, char* buf, int bufSize) {
  // With no room even for the terminator, the buffer is returned unwritten. The caller must not
  // read it as a string in that case.
  if (bufSize < 1) return buf;
  // Only the scenery set's names carry a number to fill in.
  if (std::strchr(load.path, '%') != nullptr) {
    // The path itself serves as the format string and takes the set number. For example,
    // "data/map/stage%02d/haikei.bmp" with set 7 becomes "data/map/stage07/haikei.bmp". snprintf
    // cuts an over-long result to bufSize-1 characters and always terminates it.
    std::snprintf(buf, static_cast<size_t>(bufSize), load.path, setNumber);
  } else {
    // A path without '%' is copied through "%s", so it is never read as a format.
    std::snprintf(buf, static_cast<size_t>(bufSize), "%s", load.path);
  }
  // Returns the same pointer that was passed in, whether the text was formatted or the buffer was
  // left alone.
  return buf;
}

// Builds the name into a local 128-byte buffer and copies it into the returned string. A name
// longer than 127 characters would come back truncated.
std::string GetPicturePath(const PictureLoad& load, int setNumber) {
  char buf[128];
  // The returned std::string is built from the buffer before the function returns, so the local
  // array going out of scope does no harm.
  return FormatPicturePath(load, setNumber, buf, static_cast<int>(sizeof buf));
}

// Flattens every set into one list of uses, one per load per set number. It records the set kind,
// the number, a pointer into the static table and the file name with the number filled in.
std::vector<PictureLoadUse> ListPictureLoads() {
  std::vector<PictureLoadUse> uses;
  // The lambda appends one use per load of a list. The same load can appear many times: once for
  // each scenery set number, and twice for the shared stage lists.
  auto add = [&uses](PictureSet set, int number, std::span<const PictureLoad> loads) {
    for (const PictureLoad& load : loads) {
      // The stored pointer points into a constexpr array with static storage, so it remains valid
      // after the vector is returned or copied.
      uses.push_back({set, static_cast<int16_t>(number), &load, GetPicturePath(load, number)});
    }
  };
  // The order of the list is fixed: common, scenery by set, special scenery, the shared AREA
  // loads, AREAs 0-3, stages 1-43, then the screens. ListPictureFiles does not depend on this
  // order, except that a later equal-row count replaces an earlier one.
  add(PictureSet::Common, 0, CommonPictureLoads());
  // The numbered scenery list is added once per entry of kScenerySets. Each pass yields different
  // paths, because the set number is substituted into "%02d".
  for (int set : kScenerySets) add(PictureSet::Scenery, set, SceneryPictureLoads());
  // Each stage in kSpecialSceneryStages gets its own list. A stage without one adds nothing, since
  // its span is empty.
  for (int stage : kSpecialSceneryStages) {
    add(PictureSet::SpecialScenery, stage, SpecialSceneryPictureLoads(stage));
  }
  add(PictureSet::AreaShared, 0, AreaSharedPictureLoads());
  // The bound of 4 matches the size of kAreaLoads.
  for (int area = 0; area < 4; ++area) add(PictureSet::Area, area, AreaPictureLoads(area));
  // Starts at 1, so the empty slot 0 of kStageLoads never produces a use. Stages 3 and 16 add
  // nothing, while stages 12/36 and 31/33 each add their shared list twice, once under each
  // number.
  for (int stage = 1; stage <= 43; ++stage) add(PictureSet::Stage, stage, StagePictureLoads(stage));
  // Screen loads are filed under set number 0; their paths contain no '%', so the number is never
  // used.
  add(PictureSet::Screen, 0, ScreenPictureLoads());
  return uses;
}

// Builds one record per distinct file name, giving the size implied by the cuts that use it and
// the loads that read it. The result is sorted by name as spelled, since it is read out of a
// std::map.
std::vector<PictureFileShape> ListPictureFiles() {
  const std::vector<PictureLoadUse> uses = ListPictureLoads();

  // The shape of each file, worked out over all spellings of its name.
  struct Shape {
    // Width and height come from the largest grid that reads the file. equalRowCells is the cell
    // count of an equal row. minWidth and minHeight are the far edges of hand-cut rectangles. All
    // stay 0 where no load of that kind uses the file.
    int width = 0, height = 0, equalRowCells = 0, minWidth = 0, minHeight = 0;
  };
  // Keyed by lower-case name, so "b_real_small.png" and "b_real_small.PNG" build one shared shape
  // from the loads of both spellings.
  std::map<std::string, Shape> shapes;  // by lower-case name
  // Keyed by the exact spelling, so each spelling still becomes its own record, each carrying the
  // shared shape.
  std::map<std::string, PictureFileShape> files;  // by name as spelled
  for (const PictureLoadUse& use : uses) {
    // operator[] creates an all-zero shape on a name's first use. A file read only by Whole loads
    // therefore keeps all five values at 0.
    Shape& shape = shapes[LowerCase(use.path)];
    const PictureLoad& load = *use.load;
    // Only the three cut kinds that say something about the file's layout change the shape; Whole
    // changes nothing.
    switch (load.cut) {
      case PictureCut::Whole:
        break;
      case PictureCut::Grid:
        // Where one file is cut two ways (the stage-42 near scenery), both
        // grids cover the whole file.
        shape.width = std::max(shape.width, load.across * load.cellW);
        // Taking the maximum lets a file cut into different grids keep the largest extent. For the
        // stage-42 near scenery, 16 x 64 = 1024 by 6 x 64 = 384 in one list and 4 x 256 = 1024 by
        // 2 x 192 = 384 in the other agree anyway.
        shape.height = std::max(shape.height, load.down * load.cellH);
        break;
      case PictureCut::EqualRow:
        // A later equal row overwrites an earlier count rather than taking the largest. For
        // example, fly00 of standard1 is read as 8 cells in every list that uses it, so the result
        // is 8 either way.
        shape.equalRowCells = load.cells;
        break;
      case PictureCut::HandCut:
        for (const PictureCutRect& rect : load.rects) {
          // Each rectangle pushes the least size out to its right and bottom edge. For
          // kArea0Cuts0, with rects as entry, x, y, width, height, the piece at x 192, width 64
          // gives a width of 256, and the piece at y 288, height 96 gives a height of 384.
          shape.minWidth = std::max(shape.minWidth, rect.x + rect.w);
          shape.minHeight = std::max(shape.minHeight, rect.y + rect.h);
        }
        break;
    }
    // Creates the record for this spelling on first sight and sets its path each time, which is
    // harmless because it never changes.
    PictureFileShape& file = files[use.path];
    file.path = use.path;
    // The same table entry can reach a file more than once: shared stage lists (stage 12 and stage
    // 36) expand to the same name. The pointer comparison keeps one copy of each load. Distinct
    // table lines reading the same file are still all kept.
    if (std::find(file.loads.begin(), file.loads.end(), use.load) == file.loads.end()) {
      file.loads.push_back(use.load);
    }
  }

  // Filled in map order, so the output is sorted byte-wise by spelled name; upper-case letters
  // sort before lower-case.
  std::vector<PictureFileShape> list;
  list.reserve(files.size());
  for (auto& [path, file] : files) {
    // Looks up the shape built under the lower-case key. Every spelling in `files` was also
    // entered into `shapes` in the loop above, so this never creates a new, empty shape.
    const Shape& shape = shapes[LowerCase(path)];
    file.width = shape.width;
    file.height = shape.height;
    // A fixed grid decides the size; the equal row only matters without one.
    file.equalRowCells = shape.width > 0 ? 0 : shape.equalRowCells;
    file.minWidth = shape.minWidth;
    file.minHeight = shape.minHeight;
    // Moving out of the map's value is fine, because the map is destroyed when the function
    // returns.
    list.push_back(std::move(file));
  }
  // Returns one record per spelled name; a name that only Whole or screen loads read carries a
  // zero shape.
  return list;
}
