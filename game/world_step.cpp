// The world step and the paused redraw, over one table of passes.
#include "game/world_step.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_missiles.h"
#include "enemies/enemy_update.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/shots.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/view.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

// The band passes hand every enemy the mech's position of the frame start.
double FrameStartX = 0.0;
// Set by RunGameFrame just before the updating walk. The paused redraw leaves them as they were,
// because drawing never reads them.
double FrameStartY = 0.0;

bool Updating(WorldPassMode mode) { return mode == WorldPassMode::UPDATE; }

// Lines come from the steps, not from the table's pass names, so one pass can add several lines
// (PassSceneryInFront adds four). While WorldPassLog is null this only tests the pointer.
void Note(const char* what) {
  if (WorldPassLog != nullptr) WorldPassLog->emplace_back(what);
}

// ---- the steps the passes are made of ------------------------------------------

// Band 0 lies behind the scenery: updated slot by slot, without touching the mech.
void Band0Range(WorldPassMode mode, const char* what, int16_t first, int16_t end) {
  Note(what);
  if (Updating(mode)) {
    UpdateEnemySlotRange(first, end);
  } else {
    DrawEnemyRange(first, end);
  }
}
void Band0Lower(WorldPassMode mode) { Band0Range(mode, "band 0 lower", 0, Band0LowerEnd); }
void Band0Upper(WorldPassMode mode) {
  // The upper half starts at Band0Split, not at Band0LowerEnd, so the two halves are separate slot
  // ranges.
  Band0Range(mode, "band 0 upper", Band0Split, Band0UpperEnd);
}

// Every enemy of the band gets the position from the frame start, because MovePlayer runs only
// after the whole walk.
void EnemyBand(WorldPassMode mode, const char* what, int16_t first, int16_t end) {
  Note(what);
  if (Updating(mode)) {
    UpdateEnemyRange(FrameStartX, FrameStartY, first, end);
  } else {
    DrawEnemyRange(first, end);
  }
}
void Band1(WorldPassMode mode) { EnemyBand(mode, "band 1", kBandFirstSlot[BAND_NORMAL_A], BandEnd[1]); }
void Band2(WorldPassMode mode) { EnemyBand(mode, "band 2", kBandFirstSlot[BAND_NORMAL_B], BandEnd[2]); }
void Band3Lower(WorldPassMode mode) {
  EnemyBand(mode, "band 3 lower", kBandFirstSlot[BAND_FOREGROUND], Band3LowerEnd);
}
void Band3Upper(WorldPassMode mode) {
  EnemyBand(mode, "band 3 upper", Band3Split, Band3UpperEnd);
}

// `layer` must be 0-2, since it indexes kNames and both layer tables. The update covers the whole
// layer; the draw covers that layer's slot range.
void Effects(WorldPassMode mode, int16_t layer) {
  static constexpr const char* kNames[3] = {"effects 0", "effects 1", "effects 2"};
  Note(kNames[layer]);
  if (Updating(mode)) {
    UpdateEffects(layer);
  } else {
    DrawEffectRange(kEffectLayerFirst[layer], kEffectLayerEnd[layer]);
  }
}

void Missiles(WorldPassMode mode, const char* what, int16_t first, int16_t end) {
  Note(what);
  if (Updating(mode)) {
    UpdateEnemyMissileRange(first, end);
  } else {
    DrawEnemyMissileRange(first, end);
  }
}

void Bullets(WorldPassMode mode, const char* what, int16_t first, int16_t end) {
  Note(what);
  if (Updating(mode)) {
    UpdateEnemyBulletRange(first, end);
  } else {
    DrawEnemyBulletRange(first, end);
  }
}

void Shots(WorldPassMode mode, const char* what, int16_t first, int16_t end) {
  Note(what);
  if (Updating(mode)) {
    UpdateShotRange(first, end);
  } else {
    DrawShotRange(first, end);
  }
}

void FarScenery() {
  Note("far scenery");
  DrawFarBackgroundLayer(FarLayerDivisor);
}
void NearScenery() {
  Note("near scenery");
  DrawNearBackgroundLayer(NearLayerDivisor);
}
void Smoke() {
  Note("smoke");
  DrawSmokeOverlay();
}
void BackTiles() {
  Note("back tiles");
  DrawMapBackTiles();
}
void ItemPickups(WorldPassMode mode) {
  Note("item pickups");
  if (Updating(mode)) {
    UpdateAndDrawItemPickup();
  } else {
    DrawItemPickups();
  }
}

// ---- the passes -------------------------------------------------------------------

bool Band0LowerOn() { return SceneryDrawParam == 0; }
// SceneryLayerMode places near scenery, smoke and back tiles. Below 0 smoke comes first. At 0
// smoke follows early band 1, or comes after it under switch 0. At 1 and 2 all three move behind
// effects 1, and at 2 band 3 lower moves in front of them.
bool SmokeFirstOn() { return SceneryLayerMode < 0; }
bool SceneryBehindOn() { return SceneryLayerMode < 1; }
bool Band0UpperOn() { return SceneryDrawParam == 0 || SceneryDrawParam == 1; }
bool EarlyBand1On() { return SceneryDrawSwitch == 1; }
bool LateSmokeOn() { return SceneryLayerMode == 0 && SceneryDrawSwitch == 0; }
bool Band0InFrontOn() { return SceneryLayerMode < 1 && SceneryDrawParam == 14; }
bool LateEffects0On() { return SceneryDrawSwitch == 0; }
bool Band3LowerBehindOn() { return SceneryLayerMode < 2; }
bool SceneryInFrontOn() { return SceneryLayerMode > 0; }
bool Band3LowerInFrontOn() { return SceneryLayerMode == 2; }

void PassFarScenery(WorldPassMode) { FarScenery(); }
void PassBand0Lower(WorldPassMode mode) { Band0Lower(mode); }
void PassSmoke(WorldPassMode) { Smoke(); }
void PassNearScenery(WorldPassMode) { NearScenery(); }
void PassBand0Upper(WorldPassMode mode) {
  // With param 1 the lower half skipped its early pass and is run here, above the near scenery.
  // With param 0 it already ran, so only the upper half runs.
  if (SceneryDrawParam == 1) Band0Lower(mode);
  Band0Upper(mode);
}
// On a few stages band 1 and effect layer 0 lie behind the back tiles.
void PassEarlyBand1(WorldPassMode mode) {
  // With switch 1 the later smoke pass is off, so smoke is drawn here in mode 0. Below 0 it was
  // drawn first.
  if (SceneryLayerMode == 0) Smoke();
  Band1(mode);
  Effects(mode, 0);
}
void PassBand0InFront(WorldPassMode mode) {
  Band0Lower(mode);
  Band0Upper(mode);
}
void PassBackTiles(WorldPassMode mode) {
  BackTiles();
  ItemPickups(mode);
}
// Only the updating frame recomputes the wind; the paused frame keeps the last vector. The angle
// is wrapped before it indexes the tables.
void PassWind(WorldPassMode mode) {
  if (!Updating(mode)) return;
  Note("wind");
  const int16_t angle = WrapAngleInt(WindAngle);
  WindX = CosTable[angle] * WindStrength;
  WindY = SinTable[angle] * WindStrength;
}
void PassEffects0(WorldPassMode mode) { Effects(mode, 0); }
void PassBand1(WorldPassMode mode) {
  if (Updating(mode)) {
    // The bullet pass counts the live bullets again.
    Note("bullet count");
    LiveBulletCount = 0;
  }
  // Under switch 1 band 1 already ran early. Under switch 0 or 1 each of band 1 and effects 0 runs
  // exactly once per frame, so neither is updated twice.
  if (SceneryDrawSwitch == 0) Band1(mode);
}
void PassMissilesLow(WorldPassMode mode) { Missiles(mode, "missiles 0-31", 0, kEnemyMissileHalf); }
void PassPlayer(WorldPassMode) {
  Note("player");
  DrawPlayer();
}
void PassBand2(WorldPassMode mode) {
  Band2(mode);
  // The low half of the missile pool passes before the player, this half after it, so only the low
  // half lies behind the mech.
  Missiles(mode, "missiles 32-63", kEnemyMissileHalf, kEnemyMissilePoolSize);
  Bullets(mode, "bullets 0-127", 0, kEnemyBulletHalf);
  Bullets(mode, "bullets 128-255", kEnemyBulletHalf, kEnemyBulletPoolSize);
}
void PassProjectileClear(WorldPassMode mode) {
  if (!Updating(mode)) return;
  Note("projectile clear");
  // Counts down to 0 and stays there; it does not run in the paused frame.
  if (ProjectileClearTimer > 0) --ProjectileClearTimer;
}
void PassPlayerShots(WorldPassMode mode) { Shots(mode, "player shots", 0, kPlayerShotSlotsEnd); }
void PassStageTimer(WorldPassMode mode) {
  if (!Updating(mode)) return;
  Note("stage timer");
  // The clock stops during the clear and the scripted scenes; once it runs
  // out the mech's hit points drain away.
  if (StageClearCounter != 0 || ControlMode != 0) return;
  // For example, a StageTimer of 1 becomes 0 this frame, and the drain starts on the next frame.
  if (StageTimer > 0) {
    --StageTimer;
  } else {
    ApplyTimeOverDrain();
  }
}
void PassBand3Lower(WorldPassMode mode) { Band3Lower(mode); }
void PassEffects1(WorldPassMode mode) { Effects(mode, 1); }
// These are the same steps as the back passes, but placed after effects 1, so they lie over bands
// 0-2, the player and the shots before them.
void PassSceneryInFront(WorldPassMode mode) {
  NearScenery();
  Smoke();
  BackTiles();
  ItemPickups(mode);
}
void PassBand3Upper(WorldPassMode mode) { Band3Upper(mode); }
void PassTerrain(WorldPassMode mode) {
  Note("terrain tiles");
  DrawMapTerrainTiles(1);
  Effects(mode, 2);
  Note("item labels");
  DrawItemPickupLabels();
  Note("hazard wall");
  DrawHazardWall();
}
void PassHostileShots(WorldPassMode mode) {
  Shots(mode, "hostile shots", kPlayerShotSlotsEnd, kHostileShotSlotsEnd);
}
void PassWeaponTextAndMarkers(WorldPassMode mode) {
  Note("weapon text");
  DrawWeaponStatusText();
  Note("info markers");
  if (Updating(mode)) {
    // Every marker slot is updated each frame; the paused frame only draws them.
    for (int16_t slot = 0; slot < kInfoMarkerSlots; ++slot) UpdateInfoMarker(slot);
  } else {
    DrawInfoMarkers();
  }
}

// The order here is the draw order. Wind, projectile clear and stage timer do nothing in
// DRAW_ONLY, so the paused frame draws the same picture without advancing anything.
constexpr WorldPass kWorldPasses[] = {
    {"far scenery", nullptr, PassFarScenery},
    {"band 0 lower", Band0LowerOn, PassBand0Lower},
    {"smoke first", SmokeFirstOn, PassSmoke},
    {"near scenery", SceneryBehindOn, PassNearScenery},
    {"band 0 upper", Band0UpperOn, PassBand0Upper},
    {"early band 1", EarlyBand1On, PassEarlyBand1},
    {"smoke", LateSmokeOn, PassSmoke},
    {"band 0 in front", Band0InFrontOn, PassBand0InFront},
    {"back tiles", SceneryBehindOn, PassBackTiles},
    {"wind", nullptr, PassWind},
    {"effects 0", LateEffects0On, PassEffects0},
    {"band 1", nullptr, PassBand1},
    {"missiles 0-31", nullptr, PassMissilesLow},
    {"player", nullptr, PassPlayer},
    {"band 2", nullptr, PassBand2},
    {"projectile clear", nullptr, PassProjectileClear},
    {"player shots", nullptr, PassPlayerShots},
    {"stage timer", nullptr, PassStageTimer},
    {"band 3 lower", Band3LowerBehindOn, PassBand3Lower},
    {"effects 1", nullptr, PassEffects1},
    {"scenery in front", SceneryInFrontOn, PassSceneryInFront},
    {"band 3 lower in front", Band3LowerInFrontOn, PassBand3Lower},
    {"band 3 upper", nullptr, PassBand3Upper},
    {"terrain", nullptr, PassTerrain},
    {"hostile shots", nullptr, PassHostileShots},
    {"weapon text and markers", nullptr, PassWeaponTextAndMarkers},
};

void WalkWorldPasses(WorldPassMode mode) {
  for (const WorldPass& pass : kWorldPasses) {
    // A null condition means the pass runs on every stage.
    if (pass.runs == nullptr || pass.runs()) pass.step(mode);
  }
}

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const WorldPass> WorldPasses() { return kWorldPasses; }

void RunGameFrame() {
  PlayerFrame frame;
  BeginPlayerFrame(frame);
  AdvancePlayerDeathCount();
  ComputeWeaponMount();

  // Stored before the walk, so that the enemy bands see the mech where it started this frame.
  FrameStartX = frame.startX;
  FrameStartY = frame.startY;
  WalkWorldPasses(WorldPassMode::UPDATE);

  // The mech moves only after every object of the world has updated and drawn.
  MovePlayer(frame);
  if (PlayerHp > 0) {
    UpdatePlayerWeapons();
  } else {
    platform::TakeMouseWheel();
  }
  // Steps toward 0 by 8, for example 20, 12, 4, 0.
  WeaponFlash = ApproachShort(WeaponFlash, 8, 0);
  // With HP at 0 or less the stage events still run, but the move is not finished and the camera
  // stays where it is.
  if (PlayerHp <= 0) {
    UpdateStageEvents();
    return;
  }
  FinishPlayerMove(frame);
  MoveCameraWithPlayer(frame);
  UpdateStageEvents();
}

void RedrawPausedFrame() {
  // Past kClearCountFrozen the world is not redrawn, and only the borders, panel and overlays are
  // drawn. The clip keeps the world inside the view.
  if (StageClearCounter <= kClearCountFrozen) {
    platform::SetClipRect(0, 0, kViewWidth, kViewHeight);
    WalkWorldPasses(WorldPassMode::DRAW_ONLY);
  }
  DrawShakeBorders();
  DrawHudAndOverlays();
}
