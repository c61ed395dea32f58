// The picture handles of the game: the common set (the player's mech, fonts,
// cursor, shots, effects, markers, items, status panel), the sprite tables the
// world draws from, and the scenery chips, with the loads and frees of the
// common and scenery sets. The AREA and stage sets live in
// core/area_pictures.h; what each load reads is in core/picture_loads.h.
//
// A handle of 0 means no picture: an entry that no loaded set fills holds 0,
// every free writes 0 back, and drawing 0 (or the -1 a failed load leaves)
// draws nothing. Loads are never checked: a missing file just leaves entries
// that draw nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/game_state.h"
#include "core/picture_loads.h"

// ---- the common set (PictureHandles) ------------------------------------------

inline int32_t CursorPictures[4] = {};
inline int32_t CrosshairPicture = 0;
inline int32_t PlayerBodyPictures[4] = {};
inline int32_t PlayerHeadPictures[2] = {};
inline int32_t PlayerJetPictures[4] = {};
inline int32_t BoosterJetPictures[4] = {};
// By WeaponCode (weapon id + 8 x level).
inline int32_t ArmWeaponPictures[kWeaponCodeCount] = {};
inline int32_t ArmPictures[2] = {};
// The walking legs, then the flying legs.
inline int32_t PlayerLegPictures[16] = {};
inline int32_t PlayerLegFlyPictures[10] = {};
inline int32_t BoosterPicture = 0;
inline int32_t AimGuidePicture = 0;
inline int32_t MenuHighlightPicture = 0;
// The bitmap fonts, one glyph per character code 0-95 (see core/fonts.h).
inline int32_t BigFontPictures[96] = {};
inline int32_t SmallFontPictures[96] = {};
inline int32_t BigFont2Pictures[96] = {};
inline int32_t SmallFont2Pictures[96] = {};
inline int32_t MiniFontPictures[96] = {};
inline int32_t LaserPicture = 0;
inline int32_t RailTrailPicture = 0;
inline int32_t HudPanelPicture = 0;
inline int32_t HudPanelTopPicture = 0;
inline int32_t HudCursorPicture = 0;
// By WeaponCode.
inline int32_t WeaponStatusPictures[kWeaponCodeCount] = {};
inline int32_t WeaponLabelPictures[kWeaponCodeCount] = {};
inline int32_t BossGaugePicture = 0;
inline int32_t BossGaugeFramePicture = 0;
inline int32_t MessageWindowPicture = 0;

// ---- the sprite tables (SpriteTables), indexed [type or kind][frame] ----------

// Enemy type: rows 0-19 and 23 the AREA set, 24-34 the stage set.
inline int32_t EnemySpriteTable[35][16] = {};
// EnemyPart type: rows 0-23 the AREA set, 24-34 the stage set.
inline int32_t PartSpriteTable[35][16] = {};
// EnemyBullet kind: rows 0-15 the AREA set, 16-25 the stage set.
inline int32_t BulletSpriteTable[26][12] = {};
// EnemyMissile type: the AREA set.
inline int32_t MissileSpriteTable[5][16] = {};
// Effect kind: the common set, rows 16-17 the AREA set, 30-32 the stage set.
inline int32_t EffectSpriteTable[33][12] = {};
// ShotKind: the common set, rows 3 and 15 the AREA set.
inline int32_t ShotSpriteTable[16][12] = {};
// InfoMarkerType: boss cursor, GO, DANGER, TARGET, WARNING.
inline int32_t InfoMarkerSpriteTable[5][8] = {};
// ItemType: 0-23 the weapons by WeaponCode, 24 and 25 the repair items.
inline int32_t ItemSpriteTable[26] = {};
// By the bullet's beamPicture: 0 enemy beam, 1-4 small alarm, 5-8 large alarm, 9 second beam.
inline int32_t EnemyBeamPicture[10] = {};

// ---- scenery ------------------------------------------------------------------

inline int32_t BackTilePictures[512] = {};
// Chip 511 is the spotlight in every numbered scenery set.
inline int32_t TerrainTilePictures[512] = {};
inline int32_t FarSceneryPictures[256] = {};
inline int32_t NearSceneryPictures[256] = {};
inline int32_t SmokePicture = 0;

// 1 while a scenery set is loaded (or LoadSpecialStageScenery served the stage).
inline uint8_t SceneryLoaded = 0;
// The set last passed to LoadSceneryGraphics; -1 after a free.
inline int16_t ScenerySet = -1;

// ---- texts read with the common set -----------------------------------------

// Four lines of help for each of the six pause-menu items.
inline char PauseHelpText[6][4][65] = {};
// The trapped message; only the first TrappedTextHeight / 64 lines are valid.
inline char TrappedText[3][65] = {};
// Lines read x 64 (one line is 64 steps of the panel's typing counter).
inline int32_t TrappedTextHeight = 0;

// ---- the sets -----------------------------------------------------------------

// Forgets every picture handle without deleting it (each pass of the outer
// loop, and whatever started a fresh platform, begins so): every entry 0, no
// AREA, stage or scenery set loaded, no trapped-message lines.
void ForgetPictureHandles();

// Loads the common set and reads the pause-help and trapped-message texts.
void LoadCommonGraphics();
// Frees the common set (every entry back to 0), then the AREA set.
void FreeCommonGraphics();
// Loads scenery set `set` unless a scenery set is loaded or `set` is negative;
// records `set` in ScenerySet in every case.
void LoadSceneryGraphics(int16_t set);
// Loads the own scenery of stages 19, 25, 29, 37 and 42 when no scenery is
// loaded, and marks scenery as loaded (also for stages with none of their own).
void LoadSpecialStageScenery(int16_t stage);
// Frees the scenery when it is loaded: SceneryLoaded 0, ScenerySet -1.
void FreeSceneryGraphics();

// ---- loading and freeing entries ------------------------------------------------

// The first entry of a target's row; nullptr for None or a row outside it.
int32_t* GetPictureTargetEntries(PictureTarget target, int row);
// Carries out one load into `row` (rowLength entries): the entries it fills
// first lose the pictures they hold. The scenery set's names take setNumber.
void LoadPictureInto(const PictureLoad& load, int setNumber, int32_t* row, int rowLength);
// The same into the load's own target.
void LoadPictureEntries(const PictureLoad& load, int setNumber);
// Deletes the picture of each entry and writes 0 back.
void FreePictureEntries(int32_t* entries, int count);

// ---- looking up a picture -------------------------------------------------------
// An index outside the table gives 0, which draws nothing.

template <size_t N>
int32_t GetPictureAt(const int32_t (&pictures)[N], int index) {
  if (index < 0 || index >= static_cast<int>(N)) return 0;
  return pictures[index];
}

template <size_t Rows, size_t Frames>
int32_t GetSpriteAt(const int32_t (&table)[Rows][Frames], int row, int frame) {
  if (row < 0 || row >= static_cast<int>(Rows) || frame < 0 || frame >= static_cast<int>(Frames)) {
    return 0;
  }
  return table[row][frame];
}

inline int32_t GetEnemySprite(int type, int frame) {
  return GetSpriteAt(EnemySpriteTable, type, frame);
}
inline int32_t GetPartSprite(int type, int frame) {
  return GetSpriteAt(PartSpriteTable, type, frame);
}
inline int32_t GetBulletSprite(int kind, int frame) {
  return GetSpriteAt(BulletSpriteTable, kind, frame);
}
inline int32_t GetMissileSprite(int type, int frame) {
  return GetSpriteAt(MissileSpriteTable, type, frame);
}
inline int32_t GetEffectSprite(int kind, int frame) {
  return GetSpriteAt(EffectSpriteTable, kind, frame);
}
inline int32_t GetShotSprite(int kind, int frame) {
  return GetSpriteAt(ShotSpriteTable, kind, frame);
}
inline int32_t GetInfoMarkerSprite(int type, int frame) {
  return GetSpriteAt(InfoMarkerSpriteTable, type, frame);
}
inline int32_t GetItemSprite(int itemType) { return GetPictureAt(ItemSpriteTable, itemType); }
inline int32_t GetEnemyBeamPicture(int beamPicture) {
  return GetPictureAt(EnemyBeamPicture, beamPicture);
}
