// Loading and freeing the AREA and stage picture sets.
#include "core/area_pictures.h"

#include "core/game_state.h"
#include "core/picture_loads.h"
#include "core/pictures.h"

namespace {

// Rows first..last of a sprite table.
template <size_t Rows, size_t Frames>
void FreeRows(int32_t (&table)[Rows][Frames], int first, int last) {
  // The rows of a two-dimensional array lie back to back, so a row range is one run of entries
  // starting at row first. For example, rows 24-34 of a table with 8 frames per row free 11 x 8 =
  // 88 entries.
  FreePictureEntries(&table[first][0], (last - first + 1) * static_cast<int>(Frames));
}

template <size_t Rows, size_t Frames>
void FreeTable(int32_t (&table)[Rows][Frames]) {
  FreeRows(table, 0, static_cast<int>(Rows) - 1);
}

}  // namespace

void LoadAreaEnemyGraphics(int16_t stage) {
  const int16_t area = GetAreaIndexOfStage(stage);
  // A negative AreaIndex means no AREA set is loaded, so nothing is freed. Stages 13 and 14 both
  // give area 1, so moving between them returns early and keeps the loaded set.
  if (AreaIndex >= 0) {
    if (AreaIndex == area) return;
    FreeAreaEnemyGraphics();
  }
  for (const PictureLoad& load : AreaSharedPictureLoads()) LoadPictureEntries(load, 0);
  for (const PictureLoad& load : AreaPictureLoads(area)) LoadPictureEntries(load, 0);
  // This is recorded only after both lists are loaded; FreeAreaEnemyGraphics uses it as its guard.
  AreaIndex = area;
}

void FreeAreaEnemyGraphics() {
  if (AreaIndex < 0) return;
  FreeRows(ShotSpriteTable, 3, 3);
  FreeRows(ShotSpriteTable, 15, 15);
  FreeRows(EffectSpriteTable, 16, 17);
  FreeTable(EnemySpriteTable);
  FreeTable(MissileSpriteTable);
  FreeTable(PartSpriteTable);
  FreeTable(BulletSpriteTable);
  FreePictureEntries(EnemyBeamPicture, 10);
  // Effect rows 30-32 and StagePicturesLoaded stay for the stage free.
  AreaIndex = -1;
}

void LoadStageEnemyGraphics(int16_t stage) {
  // The free returns at once when no stage set is loaded, so the first call needs no guard of its
  // own.
  FreeStageEnemyGraphics();
  for (const PictureLoad& load : StagePictureLoads(stage)) LoadPictureEntries(load, 0);
  StagePicturesLoaded = 1;
}

void FreeStageEnemyGraphics() {
  if (StagePicturesLoaded == 0) return;
  FreeRows(EnemySpriteTable, 24, 34);
  FreeRows(PartSpriteTable, 24, 34);
  FreeRows(BulletSpriteTable, 16, 25);
  FreeRows(EffectSpriteTable, 30, 32);
  StagePicturesLoaded = 0;
}
