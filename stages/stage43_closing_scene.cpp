// Stage 43: the closing scene, the falling wreck, the escaping mech, the
// blast, the skyline's collapse and the noise screen.
#include "stages/stage43_closing_scene.h"

#include <algorithm>
#include <span>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/view.h"

namespace {

// ---- the view ---------------------------------------------------------------------------
// The world position of the view's top-left corner is (-CameraX, -CameraY).
double ViewTop() { return -CameraY; }
// The view's bottom edge in world y is its top plus kViewHeight; the blast, its fireballs, the
// skyline holder and the rising rows are all placed from it.
double ViewBottom() { return ViewTop() + kViewHeight; }
// The centre is the left edge plus half the view's width; the mushroom cloud, the city copy and
// the white flash are placed on it.
double ViewCentreX() { return ViewLeftEdgeX() + kViewWidth / 2.0; }
double ViewCentreY() { return ViewTop() + kViewHeight / 2.0; }

// The noise screen is up: the blast and the rising rows vanish.
bool NoiseScreenUp() { return StageEventFlags[0] == 1; }

// Every cell of a scenery layer within the stage's scenery size made empty
// (a size beyond the grid is held to the grid).
void EraseSceneryLayer(int32_t (&grid)[kSceneryMaxRows][kSceneryMaxCols]) {
  // A negative scenery size clamps to 0, so nothing is erased; -1 is the value written into every
  // erased cell.
  const int rows = std::clamp<int>(SceneryHeight, 0, kSceneryMaxRows);
  const int cols = std::clamp<int>(SceneryWidth, 0, kSceneryMaxCols);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) grid[row][col] = -1;
  }
}

// Only code, position, spawn angle and param are passed; every other argument of SpawnEnemyBasic
// is 0, and no caller here uses the returned pointer.
Enemy* SpawnAt(int32_t code, double x, double y, int32_t angle, int16_t param) {
  return SpawnEnemyBasic(code, x, y, angle, 0, 0, 0, param, 0, 0, 0, 0);
}

// The stage is cleared by the scene: the clear steps run from the next frame.
void EndTheStage() {
  // Called from two places: the skyline once the noise screen has been shown long enough, and the
  // escaping mech in the city finale.
  StageClearFlag = 1;
  StageClearCounter = 159;
}

// ---- the finale director ----------------------------------------------------------------

void SetUpDirector(Enemy& director) {
  // The wreck is kept on screen by its own state machine rather than by despawning, hence
  // despawnMargin -1.
  director.viewMargin = 40;
  director.despawnMargin = -1;
  director.state = ENEMY_ACTIVE;
  ControlMode = 2;
  director.vy = kStage43WreckFallSpeed;
  Stage43WreckAngle(director) = kStage43WreckStartAngle;
  // The fall values are set on every difficulty, but in the city finale StepCityFinale runs
  // instead of FallAsWreck, so they go unused there.
  director.y -= kStage43WreckRaise;
  if (!IsStage43CityFinale()) return;
  // In the city finale a director spawned as the wreck becomes the mushroom cloud at the view's
  // centre and spawns a second director with param STAGE43_CITY; a director already showing
  // STAGE43_CITY is only centred.
  if (director.frame == STAGE43_WRECK) {
    SceneryBackdropOn = 0;
    director.frame = STAGE43_MUSHROOM_CLOUD;
    director.x = ViewCentreX();
    director.y = ViewCentreY();
    // The backdrop is switched off and both scenery layers are emptied in the same frame the cloud
    // appears.
    EraseSceneryLayer(FarSceneryGrid);
    EraseSceneryLayer(NearSceneryGrid);
    SpawnAt(kStage43DirectorCopyCode, 0, 0, 0, STAGE43_CITY);
  } else if (director.frame == STAGE43_CITY) {
    director.x = ViewCentreX();
    director.y = ViewCentreY();
  }
}

void ShedFireball(const Enemy& wreck, int16_t kind) {
  const int jitterX = GameRandom() % 9;
  const int jitterY = GameRandom() % 9;
  const int16_t drawAngle = RandomAngle();
  const int16_t moveAngle = static_cast<int16_t>(kStage43WreckFireballAngle + GameRandom() % 65);
  const double speed = (80 + GameRandom() % 40) / 60.0;
  SpawnEffect(kind, wreck.x + jitterX - 4, wreck.y + jitterY - 4, drawAngle, moveAngle, speed, 1,
              1.0);
}

// The wreck drifts left by a fixed step and falls faster each frame, since vy grows by
// kStage43WreckFallStep after every move.
void FallAsWreck(Enemy& wreck) {
  wreck.x -= kStage43WreckDrift;
  wreck.y += wreck.vy;
  wreck.vy += kStage43WreckFallStep;
  // The frame still finishes its turn and fireballs; the crash runs on the next update, from the
  // ENEMY_DESTROYED case.
  if (wreck.y > ViewBottom()) wreck.state = ENEMY_DESTROYED;
  // The angle builds up in the wrapped scratch field, and bodyAngle takes only its truncation, so
  // fractional turn steps are not lost.
  Stage43WreckAngle(wreck) = WrapAngle(Stage43WreckAngle(wreck) + kStage43WreckTurn);
  wreck.bodyAngle = TruncateAngle(Stage43WreckAngle(wreck));
  if (wreck.frameCount % kStage43WreckFireballEvery == 0) {
    ShedFireball(wreck, EFFECT_FIREBALL_SMALL);
    ShedFireball(wreck, EFFECT_FIREBALL_TINY);
  }
}

// Each table entry is spawned at its offset from the cloud, with its own code, angle and param.
void SpawnAround(const Enemy& cloud, std::span<const Stage43FinaleSpawn> spawns) {
  for (const Stage43FinaleSpawn& s : spawns) {
    SpawnAt(s.code, cloud.x + s.dx, cloud.y + s.dy, s.angle, s.param);
  }
}

// Only the mushroom-cloud director spawns anything; each table is spawned once, on the exact frame
// number it names.
void StepCityFinale(const Enemy& director) {
  if (director.frame != STAGE43_MUSHROOM_CLOUD) return;
  if (director.frameCount == kStage43FirstFiresFrame) SpawnAround(director, kStage43FirstFires);
  if (director.frameCount == kStage43MorePlumesFrame) SpawnAround(director, kStage43MorePlumes);
}

// The state turns to kStage43WreckHidden, so from the next frame the director only hides its
// picture.
void Crash(Enemy& wreck) {
  SetEnemyBodyBox(wreck, 0, 0, 0, -1);
  wreck.state = kStage43WreckHidden;
  SpawnMediumExplosion(wreck.x, wreck.y, false);
  // The crash quake starts only before the noise screen has raised StageEventFlags[0].
  if (StageEventFlags[0] <= 0) StartScreenShake(kStage43CrashQuake);
  // The blast and skyline holder spawn at y 0; each moves itself to the view's bottom in its own
  // set-up.
  SpawnAt(kStage43BlastCode, wreck.x, 0, 0, 0);
  SpawnAt(kStage43SkylineHolderCode, wreck.x, 0, 0, 0);
  PlaySoundEffect(kStage43CrashSound);
}

// ---- the blast --------------------------------------------------------------------------

// A blast part stands where its set-up put it and takes no shots.
void SetUpStandingPart(EnemyPart& part, int16_t blendMode, double viewMargin, double x, double y) {
  part.state = PART_ACTIVE;
  part.blendMode = blendMode;
  // Alpha-blended parts start fully transparent and fade in; every other blend mode starts at full
  // strength.
  part.blendValue = blendMode == kRecordBlendAlpha ? 0 : 255;
  part.viewMargin = viewMargin;
  part.x = x;
  part.y = y;
}

// Steps a picture every `every` frames up to `last`; from the frame it
// shows `last` on, fades by 4 a frame and is gone once faded out.
void StepAndFadeOut(EnemyPart& part, int32_t every, int32_t last) {
  // For example, with every 3 and last 5 the picture steps on frames 0, 3, 6 and so on until it
  // shows 5; from then on blendValue moves toward 0 each frame.
  if (part.frameCount % every == 0 && part.frame < last) ++part.frame;
  if (part.frame < last) return;
  part.blendValue = static_cast<int16_t>(ApproachInt(part.blendValue, kStage43BlastFadeStep, 0));
}

// The layer starts at its owner's x, a fixed distance below the view's top, at scale 0, and copies
// the four rise values into its scratch fields.
void SetUpSmokeLayer(EnemyPart& layer, const Stage43SmokeLayerRise& rise) {
  SetUpStandingPart(layer, kRecordBlendNone, 704, layer.owner->x, ViewTop() + kStage43SmokeLayerTop);
  layer.drawScale = 0;
  layer.frame = 0;
  Stage43SmokeLayerSpeed(layer) = rise.speed;
  Stage43SmokeLayerSpeedLoss(layer) = rise.speedLoss;
  Stage43SmokeLayerGrowth(layer) = rise.growth;
  Stage43SmokeLayerGrowthLoss(layer) = rise.growthLoss;
}

void UpdateSmokeLayer(EnemyPart& layer, const Stage43SmokeLayerRise& rise) {
  if (layer.state == PART_CREATED && layer.owner != nullptr) SetUpSmokeLayer(layer, rise);
  if (layer.state != PART_ACTIVE) return;
  layer.positioned = 1;
  // On its first active frame the layer only settles. After that, speed and growth each shrink
  // toward 0 before they are used, so with a speed of 3 and a loss of 0.5 it rises 2.5, then 2,
  // and so on until it stops.
  if (layer.frameCount < 1) return;
  Stage43SmokeLayerSpeed(layer) =
      ApproachDouble(Stage43SmokeLayerSpeed(layer), Stage43SmokeLayerSpeedLoss(layer), 0);
  Stage43SmokeLayerGrowth(layer) =
      ApproachDouble(Stage43SmokeLayerGrowth(layer), Stage43SmokeLayerGrowthLoss(layer), 0);
  layer.y -= Stage43SmokeLayerSpeed(layer);
  layer.drawScale += Stage43SmokeLayerGrowth(layer);
}

// ---- the rising rows --------------------------------------------------------------------

void SpawnRisingRow(const Stage43RisingRow& row) {
  // The offsets run from 0 to kStage43RowReach inclusive, and each x is shifted left by half a
  // step (integer division). With step 64 and reach 640 that gives 11 spawns, at x -32, 32, ...
  // 608, relative to the view's left edge.
  for (int32_t offset = 0; offset <= kStage43RowReach; offset += row.step) {
    SpawnAt(row.code, offset - row.step / 2, row.y, 0, 0);
  }
}

void TakeRisingLook(Enemy& riser, const Stage43RisingLook& look) {
  riser.brightness = look.brightness;
  Stage43RiseSpeed(riser) = look.rise;
  riser.drawScale = look.scale;
}

// The opening of a rising object's frame: gone at once once the noise
// screen is up; its set-up (where its x takes the view's left edge and
// `placeY` its y from the view's bottom and its look), then its step. False
// when it is gone.
bool RiseOneFrame(Enemy& riser, void (*placeY)(Enemy&)) {
  if (NoiseScreenUp()) {
    riser.state = ENEMY_FREE;
    return false;
  }
  if (riser.state == ENEMY_SPAWNED) {
    riser.state = ENEMY_ACTIVE;
    riser.viewDivisor = kStage43RisingDivisor;
    riser.bodyAngle = RandomAngle();
    riser.viewMargin = 128;
    riser.despawnMargin = -1;
    const int jitterX = GameRandom() % 33;
    // The spawn x was relative to the view's left edge; the jitter moves it by -16 to +16 px.
    riser.x = riser.x + ViewLeftEdgeX() + jitterX - 16;
    placeY(riser);
  }
  // On its set-up frame the object has just become active, so it also takes its first step.
  if (riser.state != ENEMY_ACTIVE) return false;
  riser.y -= Stage43RiseSpeed(riser);
  // Once the picture passes kStage43RisingLastPicture the object is freed, which caps its life at
  // that many pictures times kStage43RisingFrameEvery frames.
  if (riser.frameCount % kStage43RisingFrameEvery == 0) ++riser.frame;
  if (riser.frame > kStage43RisingLastPicture) {
    riser.state = ENEMY_FREE;
    return false;
  }
  return true;
}

void PlaceRisingFireball(Enemy& fireball) {
  // The look is chosen by the row's spawn y, before that y is overwritten: rows at y 0 or above
  // the top edge get the small fireball.
  TakeRisingLook(fireball, fireball.y <= 0 ? kStage43SmallRisingFireball
                                           : kStage43LargeRisingFireball);
  const int jitterY = GameRandom() % 33;
  // The jitter of 0 to 32, less 16, plus 128 puts the fireball 112 to 144 px below the view's
  // bottom.
  fireball.y = ViewBottom() + jitterY - 16 + 128;
}

void PlaceRisingSmoke(Enemy& smoke) {
  const int jitterY = GameRandom() % 33;
  // The smoke is first tried 48 to 16 px above the view's bottom, with the high look. If that
  // world y is above 0 it is re-rolled 48 to 80 px below the bottom with the low look, so the
  // choice depends on where the view stands.
  smoke.y = ViewBottom() + jitterY - 16 + 64 - 96;
  TakeRisingLook(smoke, kStage43HighRisingSmoke);
  if (smoke.y <= 0) return;
  const int lowJitterY = GameRandom() % 33;
  smoke.y = ViewBottom() + lowJitterY - 16 + 64;
  TakeRisingLook(smoke, kStage43LowRisingSmoke);
}

// ---- the skyline ------------------------------------------------------------------------

// Quakes start only until the noise screen comes up.
void QuakeUnlessNoise(int16_t frames) {
  if (StageEventFlags[0] < 1) StartScreenShake(frames);
}

void SpawnDust(const EnemyPart& skyline, int16_t kind, std::span<const Stage43DustPoint> points,
               double rowOffset) {
  for (const Stage43DustPoint& p : points) {
    const int jitterX = GameRandom() % 65;
    const int jitterY = GameRandom() % 65;
    // The jitter is -32 to +32 on each axis, and x is mirrored about kStage43DustMirrorX, so a
    // larger dx places the dust further left.
    const double x = kStage43DustMirrorX - (skyline.x + p.dx + jitterX - 32);
    const double y = skyline.y + p.dy + jitterY - 32 + rowOffset;
    SpawnEffect(kind, x, y, 0, 0, 0, 1, 1.0);
  }
}

void RaiseDustRow(const EnemyPart& skyline, int32_t count, double rowOffset) {
  // The three sizes have periods of 16, 12 and 8, and each alternates between its two point sets
  // at half its period. For example, count 24 gives large set B, medium set A and small set A.
  if (count % 16 == 0) SpawnDust(skyline, kStage43LargeDustKind, kStage43DustSetA, rowOffset);
  if (count % 16 == 8) SpawnDust(skyline, kStage43LargeDustKind, kStage43DustSetB, rowOffset);
  if (count % 12 == 0) SpawnDust(skyline, kStage43MediumDustKind, kStage43DustSetA, rowOffset);
  if (count % 12 == 6) SpawnDust(skyline, kStage43MediumDustKind, kStage43DustSetB, rowOffset);
  if (count % 8 == 0) SpawnDust(skyline, kStage43SmallDustKind, kStage43DustSetA, rowOffset);
  if (count % 8 == 4) SpawnDust(skyline, kStage43SmallDustKind, kStage43DustSetB, rowOffset);
}

void Collapse(EnemyPart& skyline) {
  // The count is the number of opaque frames, so picture steps and dust timing share one clock.
  const int32_t count = Stage43SkylineOpaqueFrames(skyline);
  if (count % kStage43CollapseEvery == 0) {
    ++skyline.frame;
    QuakeUnlessNoise(kStage43CollapseQuake);
  }
  // Past the last picture the frame is clamped back, but the ++ above fires again every
  // kStage43CollapseEvery frames, so the final quake repeats. Only a COLLAPSING step is moved to
  // COLLAPSED.
  if (skyline.frame > kStage43LastSkylinePicture) {
    QuakeUnlessNoise(kStage43FinalQuake);
    skyline.frame = kStage43LastSkylinePicture;
    if (Stage43SkylineStep(skyline) == STAGE43_COLLAPSING) {
      Stage43SkylineStep(skyline) = STAGE43_COLLAPSED;
    }
  }
  // The upper offset grows by kStage43UpperDustSink on every call, so that row keeps moving; the
  // lower offset is reset to its fixed value each time.
  Stage43UpperDustOffset(skyline) += kStage43UpperDustSink;
  RaiseDustRow(skyline, count, Stage43UpperDustOffset(skyline));
  Stage43LowerDustOffset(skyline) = kStage43LowerDustOffset;
  RaiseDustRow(skyline, count, Stage43LowerDustOffset(skyline));
}

// Runs on every active frame of the skyline. COLLAPSED spawns the noise screen with a param of 0
// to 3, and the counter starts on that same frame. With a wait of 60, the stage ends on the 61st
// counted frame, and STAGE_ENDED stops any repeat.
void RaiseNoiseAndEnd(EnemyPart& skyline) {
  if (Stage43SkylineStep(skyline) == STAGE43_COLLAPSED) {
    const int16_t param = static_cast<int16_t>(GameRandom() % 4);
    SpawnAt(kStage43NoiseScreenCode, kStage43NoiseX, kStage43NoiseY, 0, param);
    // The quake stops at once.
    StartScreenShake(0);
    ShakeOn = 0;
    Stage43SkylineStep(skyline) = STAGE43_NOISE_SHOWN;
  }
  if (Stage43SkylineStep(skyline) == STAGE43_NOISE_SHOWN) {
    if (++Stage43SkylineNoiseFrames(skyline) > kStage43NoiseWait) {
      EndTheStage();
      Stage43SkylineStep(skyline) = STAGE43_STAGE_ENDED;
    }
  }
}

// ---- the dust ---------------------------------------------------------------------------

void UpdateDust(int16_t slot, const Stage43DustLook& look) {
  Effect& dust = EffectTable[slot];
  // On its first frame the dust gets a random angle and rises straight up at look.rise; from then
  // on AnimateEffectMove moves and animates it.
  if (dust.state == EFFECT_SPAWNED) {
    dust.state = EFFECT_RUNNING;
    dust.margin = look.margin;
    dust.drawAngle = RandomAngle();
    dust.vx = 0;
    dust.vy = -look.rise;
  }
  if (dust.state == EFFECT_RUNNING) AnimateEffectMove(slot, kStage43DustFrameEvery, kStage43DustPictures);
}

}  // namespace

// Difficulty 2 and above plays the city finale (mushroom cloud, fires, plumes); lower difficulties
// play the falling wreck and its crash.
bool IsStage43CityFinale() { return GetDifficulty() >= 2; }

void UpdateStage43FinaleDirector(Enemy& director) {
  // In the city finale nothing here moves the director out of ENEMY_ACTIVE, so Crash only follows
  // a wreck's fall past the view's bottom.
  switch (director.state) {
    case ENEMY_SPAWNED:
      SetUpDirector(director);  // the step begins on the next frame
      return;
    case ENEMY_ACTIVE:
      if (IsStage43CityFinale()) {
        StepCityFinale(director);
      } else {
        FallAsWreck(director);
      }
      return;
    case ENEMY_DESTROYED:
      Crash(director);
      return;
    case kStage43WreckHidden:
      director.frame = -1;
      return;
    default:
      return;
  }
}

void UpdateStage43EscapingMech(Enemy& mech) {
  const bool city = IsStage43CityFinale();
  if (mech.state == ENEMY_SPAWNED) {
    mech.viewMargin = kStage43MechViewMargin;
    mech.despawnMargin = -1;
    mech.state = ENEMY_ACTIVE;
    mech.drawScale = kStage43MechStartScale;
    mech.vx = 0;
    mech.vy = 0;
    mech.y -= kStage43MechRaise;
    // The flame takes back slot 0 and is tilted by kStage43HardJetAngle only in the city finale.
    SpawnEnemyPartInBackList(0, kStage43JetFlameType, kStage43JetAttachX, kStage43JetAttachY,
                             city ? kStage43HardJetAngle : 0, mech, nullptr, 0);
    if (city) {
      mech.x -= kStage43MechHardShiftX;
      mech.y -= kStage43MechHardRaise;
    }
    return;  // the step begins on the next frame
  }
  if (mech.state == ENEMY_ACTIVE) {
    if (mech.frameCount == kStage43MechTakeOffFrame) PlaySoundEffect(kStage43JetSound);
    // The mech stands still until kStage43MechTakeOffFrame; its jet sound plays on that exact
    // frame.
    if (mech.frameCount <= kStage43MechTakeOffFrame) return;
    mech.x += mech.vx;
    mech.y += mech.vy;
    // The growth rate itself grows each frame, so the scale speeds up; vx is pulled left harder in
    // the city finale, and vy is pulled down every frame.
    mech.drawScale += Stage43MechGrowth(mech);
    mech.vx -= city ? kStage43MechHardPullLeft : kStage43MechPullLeft;
    mech.vy += kStage43MechPullDown;
    Stage43MechGrowth(mech) += kStage43MechGrowthStep;
    if (IsOffScreen(mech.x, mech.y, kStage43MechViewMargin, 1)) {
      // Off screen, the city mech moves to ENEMY_DESTROYED to count down to the stage's end;
      // otherwise it is simply freed, and the skyline's noise screen ends the stage.
      mech.state = city ? ENEMY_DESTROYED : ENEMY_FREE;
    }
    return;
  }
  if (mech.state == ENEMY_DESTROYED && Stage43MechEndedStage(mech) == 0) {
    // The stage ends once, on the first frame the count passes kStage43MechEndWait;
    // Stage43MechEndedStage blocks any repeat.
    if (++Stage43MechFramesGone(mech) > kStage43MechEndWait) {
      EndTheStage();
      Stage43MechEndedStage(mech) = 1;
    }
  }
}

void UpdateStage43BlastComposite(Enemy& blast) {
  if (NoiseScreenUp()) {
    blast.state = ENEMY_FREE;  // its parts go with it
    return;
  }
  if (blast.state != ENEMY_SPAWNED) return;
  blast.despawnMargin = -1;
  blast.state = ENEMY_ACTIVE;
  // The pillar and both fireballs go into the front list and the two smoke layers into the back
  // list. Each takes the blast's x at its own set-up, so it matters that this x is still the crash
  // point.
  SpawnEnemyPartInFrontList(0, kStage43PillarType, 0, 0, 0, blast, nullptr, 0);
  SpawnEnemyPartInFrontList(1, kStage43FireballType, 0, 0, 0, blast, nullptr, 0);
  SpawnEnemyPartInFrontList(2, kStage43GrowingFireballType, 0, 0, 0, blast, nullptr, 0);
  SpawnEnemyPartInBackList(0, kStage43SlowSmokeLayerType, 0, 0, 0, blast, nullptr, 0);
  SpawnEnemyPartInBackList(1, kStage43FastSmokeLayerType, 0, 0, 0, blast, nullptr, 0);
  blast.y = ViewBottom();
}

void UpdateStage43SkylineComposite(Enemy& holder) {
  if (holder.state != ENEMY_SPAWNED) return;
  holder.despawnMargin = -1;
  holder.state = ENEMY_ACTIVE;
  // The flash is drawn over the skyline.
  SpawnEnemyPartInFrontList(1, kStage43WhiteFlashType, 0, 0, 0, holder, nullptr, 0);
  SpawnEnemyPartInFrontList(0, kStage43SkylineType, 0, 0, 0, holder, nullptr, 0);
  // y is set after the parts are spawned; the flash and skyline place themselves from the view,
  // not from the holder.
  holder.y = ViewBottom();
}

void UpdateStage43RisingFireball(Enemy& fireball) { RiseOneFrame(fireball, PlaceRisingFireball); }

void UpdateStage43RisingSmoke(Enemy& smoke) { RiseOneFrame(smoke, PlaceRisingSmoke); }

void UpdateStage43SignalNoise(Enemy& noise) {
  if (noise.state == ENEMY_SPAWNED) {
    noise.state = ENEMY_ACTIVE;
    noise.y -= kStage43NoiseRaise;
    noise.viewMargin = 80;
    noise.despawnMargin = 80;
    for (int col = 0; col < kStage43NoiseColumns; ++col) {
      for (int row = 0; row < kStage43NoiseRows; ++row) {
        // The slot of tile (col, row) is kStage43NoiseRows * col + row, so with 4 rows, column 2,
        // row 1 takes slot 9. Tiles are laid out on the noise screen's grid by tile width and
        // height.
        SpawnEnemyPartInFrontList(static_cast<int16_t>(kStage43NoiseRows * col + row),
                                  kStage43NoiseTileType, kStage43NoiseTileWidth * col,
                                  kStage43NoiseTileHeight * row, 0, noise, nullptr, 0);
      }
    }
  }
  if (noise.state != ENEMY_ACTIVE) return;
  // Set on the spawn frame itself. This flag frees the blast and rising objects and stops further
  // quakes.
  if (StageEventFlags[0] < 1) StageEventFlags[0] = 1;
}

void UpdateStage43SmokePlume(Enemy& plume) {
  if (plume.state == ENEMY_SPAWNED) {
    plume.state = ENEMY_ACTIVE;
    plume.viewMargin = 80;
    plume.despawnMargin = 80;
    plume.blendMode = kRecordBlendAlpha;
    plume.blendValue = 0;
    // The starting frame carries the variant. Tens 1 reverses the spin, hundreds 1 or 2 halve it,
    // hundreds 2 also stop the drift, and the units give the picture. For example, 210 spins at
    // half rate the other way, stays still and shows picture 0.
    const int32_t variant = plume.frame;
    Stage43PlumeVariant(plume) = variant;
    plume.bodyAngle = RandomAngle();
    Stage43PlumeSpin(plume) = variant % 100 > 9 ? -kStage43PlumeSpin : kStage43PlumeSpin;
    const int32_t tens = variant % 100;
    const bool known = variant >= 0 && variant <= 211 && (tens == 0 || tens == 1 || tens == 10 ||
                                                          tens == 11);
    // For any other variant the frame, speed and spin angle keep the values they already held.
    if (known) {
      plume.frame = static_cast<int16_t>(variant % 10);
      Stage43PlumeSpinAngle(plume) = plume.bodyAngle;
      plume.speed = kStage43PlumeDrift;
      if (variant >= 100) Stage43PlumeSpin(plume) /= 2;
      if (variant >= 200) plume.speed = 0;
    }
    plume.vx = CosOfAngle(plume.spawnAngle) * plume.speed;
    plume.vy = SinOfAngle(plume.spawnAngle) * plume.speed;
  }
  if (plume.state != ENEMY_ACTIVE) return;
  plume.x += plume.vx;
  plume.y += plume.vy;
  // The plume fades in from 0 toward 255 by kStage43PlumeFadeStep each frame.
  plume.blendValue = static_cast<int16_t>(ApproachInt(plume.blendValue, kStage43PlumeFadeStep, 255));
  Stage43PlumeSpinAngle(plume) = WrapAngle(Stage43PlumeSpinAngle(plume) + Stage43PlumeSpin(plume));
  plume.bodyAngle = TruncateAngle(Stage43PlumeSpinAngle(plume));
}

void UpdateStage43Fire(Enemy& fire) {
  if (fire.state == ENEMY_SPAWNED) {
    fire.state = ENEMY_ACTIVE;
    fire.viewMargin = 80;
    fire.despawnMargin = 80;
    fire.bodyAngle = RandomAngle();
  }
  if (fire.state != ENEMY_ACTIVE) return;
  if (fire.frameCount % kStage43FireFrameEvery == 0) {
    ++fire.frame;
    // The fire loops from picture 0 to kStage43FireLastPicture and back to 0, one step every
    // kStage43FireFrameEvery frames.
    if (fire.frame > kStage43FireLastPicture) fire.frame = 0;
  }
}

void UpdateStage43JetFlamePart(EnemyPart& flame) {
  if (flame.state == PART_CREATED) {
    flame.state = PART_ACTIVE;
    flame.blendMode = kRecordBlendAdditive;
    flame.blendValue = 255;
    flame.viewMargin = 96;
  }
  if (flame.state != PART_ACTIVE || flame.owner == nullptr) {
    // Without an owner the flame only turns a destroyed state into free; it never places itself.
    if (flame.state == PART_DESTROYED) flame.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(flame);
  flame.frame = (flame.frame + 1) % 4;
  // The draw scales by the owner's size once more: the flame grows with the
  // square of the mech's.
  flame.drawScale = flame.owner->drawScale * kStage43JetScale;
}

void UpdateStage43BlastPillarPart(EnemyPart& pillar) {
  if (pillar.state == PART_CREATED && pillar.owner != nullptr) {
    // The pillar stands at its owner's x, centred vertically in the view.
    SetUpStandingPart(pillar, kRecordBlendAdditive, 200, pillar.owner->x,
                     ViewTop() + kViewHeight / 2.0);
  }
  if (pillar.state != PART_ACTIVE) return;
  pillar.positioned = 1;
  StepAndFadeOut(pillar, kStage43PillarFrameEvery, kStage43PillarLastPicture);
  // Once the last picture shows, the pillar grows by 1 a frame while it fades, and it frees itself
  // at zero alpha.
  if (pillar.frame >= kStage43PillarLastPicture) pillar.drawScale += 1;
  if (pillar.blendValue == 0) pillar.state = PART_FREE;
}

void UpdateStage43FireballPart(EnemyPart& fireball) {
  if (fireball.state == PART_CREATED && fireball.owner != nullptr) {
    SetUpStandingPart(fireball, kRecordBlendAdditive, 704, fireball.owner->x, ViewBottom());
    fireball.drawScale = kStage43FireballStartScale;
  }
  if (fireball.state != PART_ACTIVE) return;
  fireball.positioned = 1;
  StepAndFadeOut(fireball, kStage43FireballFrameEvery, kStage43FireballLastPicture);
  // This fireball grows by 1 every frame from the start, not only while it fades.
  fireball.drawScale += 1;
  if (fireball.blendValue == 0) fireball.state = PART_FREE;
}

void UpdateStage43FireballGrowPart(EnemyPart& fireball) {
  if (fireball.state == PART_CREATED && fireball.owner != nullptr) {
    SetUpStandingPart(fireball, kRecordBlendAdditive, 704, fireball.owner->x, ViewBottom());
    fireball.drawScale = 0;
    fireball.frame = 2;
  }
  if (fireball.state != PART_ACTIVE) return;
  fireball.positioned = 1;
  // The growing fireball never fades or frees itself; it holds kStage43GrownScale once it reaches
  // it, until its blast is freed.
  if (fireball.frameCount >= kStage43GrowthStartFrame) {
    fireball.drawScale = ApproachDouble(fireball.drawScale, kStage43GrowthStep, kStage43GrownScale);
  }
}

void UpdateStage43SmokeLayerAPart(EnemyPart& layer) { UpdateSmokeLayer(layer, kStage43SlowSmokeRise); }

void UpdateStage43SmokeLayerBPart(EnemyPart& layer) { UpdateSmokeLayer(layer, kStage43FastSmokeRise); }

void UpdateStage43WhiteFlashPart(EnemyPart& flash) {
  if (flash.state == PART_CREATED) {
    SetUpStandingPart(flash, kRecordBlendAlpha, 704, ViewCentreX(), ViewCentreY());
    flash.drawScale = kStage43FlashScale;
  }
  if (flash.state != PART_ACTIVE) return;
  flash.positioned = 1;
  const int32_t t = flash.frameCount;
  if (t < kStage43FlashStartFrame) return;
  // The flash starts at alpha 0, so it needs 255 frames from kStage43FlashStartFrame to be fully
  // opaque.
  flash.blendValue = static_cast<int16_t>(ApproachInt(flash.blendValue, 1, 255));
  // Each early row spawns once, on its exact frame; the late row repeats every
  // kStage43LateRowsEvery frames from kStage43LateRowsFrame on.
  for (const Stage43RisingRow& row : kStage43EarlyRows) {
    if (t == row.frame) SpawnRisingRow(row);
  }
  if (t >= kStage43LateRowsFrame && t % kStage43LateRowsEvery == 0) SpawnRisingRow(kStage43LateRow);
}

void UpdateStage43SkylinePart(EnemyPart& skyline) {
  if (skyline.state == PART_CREATED) {
    SetUpStandingPart(skyline, kRecordBlendAlpha, 704, ViewLeftEdgeX() + kStage43SkylineX,
                     ViewTop() + kStage43SkylineY);
  }
  if (skyline.state != PART_ACTIVE) return;
  skyline.positioned = 1;
  if (skyline.frameCount >= kStage43SkylineFadeFrame) {
    skyline.blendValue =
        static_cast<int16_t>(ApproachInt(skyline.blendValue, kStage43SkylineFadeStep, 255));
    // Every frame at full opacity empties the near scenery layer again and counts one more opaque
    // frame; the collapse starts once that count passes kStage43CollapseStart.
    if (skyline.blendValue == 255) {
      EraseSceneryLayer(NearSceneryGrid);
      ++Stage43SkylineOpaqueFrames(skyline);
    }
  }
  if (Stage43SkylineOpaqueFrames(skyline) > kStage43CollapseStart) Collapse(skyline);
  RaiseNoiseAndEnd(skyline);
}

void UpdateStage43NoiseTilePart(EnemyPart& tile) {
  if (tile.state == PART_CREATED) {
    tile.state = PART_ACTIVE;
    // Each tile starts on a random picture and then cycles through all kStage43NoisePictures
    // pictures.
    tile.frame = GameRandom() % kStage43NoisePictures;
    tile.viewMargin = 80;
  }
  if (tile.state != PART_ACTIVE || tile.owner == nullptr) return;
  PlacePartOnOwner(tile);
  if (tile.frameCount % kStage43NoiseFrameEvery == 0) {
    tile.frame = (tile.frame + 1) % kStage43NoisePictures;
  }
}

void UpdateStage43LargeDustEffect(int16_t slot) { UpdateDust(slot, kStage43LargeDust); }
void UpdateStage43MediumDustEffect(int16_t slot) { UpdateDust(slot, kStage43MediumDust); }
void UpdateStage43SmallDustEffect(int16_t slot) { UpdateDust(slot, kStage43SmallDust); }

// Routes each stage 43 enemy type, part type and dust effect kind to its update function.
void RegisterStage43ClosingScene() {
  RouteStageEnemy(kStage43, kStage43DirectorType, UpdateStage43FinaleDirector);
  RouteStageEnemy(kStage43, kStage43EscapingMechType, UpdateStage43EscapingMech);
  RouteStageEnemy(kStage43, kStage43BlastType, UpdateStage43BlastComposite);
  RouteStageEnemy(kStage43, kStage43SkylineHolderType, UpdateStage43SkylineComposite);
  RouteStageEnemy(kStage43, kStage43RisingFireballType, UpdateStage43RisingFireball);
  RouteStageEnemy(kStage43, kStage43RisingSmokeType, UpdateStage43RisingSmoke);
  RouteStageEnemy(kStage43, kStage43NoiseScreenType, UpdateStage43SignalNoise);
  RouteStageEnemy(kStage43, kStage43SmokePlumeType, UpdateStage43SmokePlume);
  RouteStageEnemy(kStage43, kStage43FireType, UpdateStage43Fire);
  RouteStagePart(kStage43, kStage43JetFlameType, UpdateStage43JetFlamePart);
  RouteStagePart(kStage43, kStage43PillarType, UpdateStage43BlastPillarPart);
  RouteStagePart(kStage43, kStage43FireballType, UpdateStage43FireballPart);
  RouteStagePart(kStage43, kStage43GrowingFireballType, UpdateStage43FireballGrowPart);
  RouteStagePart(kStage43, kStage43WhiteFlashType, UpdateStage43WhiteFlashPart);
  RouteStagePart(kStage43, kStage43SkylineType, UpdateStage43SkylinePart);
  RouteStagePart(kStage43, kStage43SlowSmokeLayerType, UpdateStage43SmokeLayerAPart);
  RouteStagePart(kStage43, kStage43FastSmokeLayerType, UpdateStage43SmokeLayerBPart);
  RouteStagePart(kStage43, kStage43NoiseTileType, UpdateStage43NoiseTilePart);
  RouteStageEffect(kStage43, kStage43LargeDustKind, UpdateStage43LargeDustEffect);
  RouteStageEffect(kStage43, kStage43MediumDustKind, UpdateStage43MediumDustEffect);
  RouteStageEffect(kStage43, kStage43SmallDustKind, UpdateStage43SmallDustEffect);
}
