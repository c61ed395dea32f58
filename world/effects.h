// Explosions, smoke, sparks, casings, debris and flashes: the short-lived
// animations of the world. Each lives in one `Effect` record of the 640-entry
// `EffectTable`, cut into three drawing layers (0: slots 0-255, 1: 256-599,
// 2: 600-639), each updated and drawn at its own point of the world step.
//
// An effect is spawned in state 1; on its first update the handler of its
// kind sets it up (blend, margin, first picture), sets state 2 and animates
// it in the same call; the handler frees it by setting state 0. Effects never
// harm anything: they touch only their own record, and the explosion
// spawners add the debris bullets and a sound.
//
// Kinds 0-29 are the standard effects; kinds 30-32 belong to the stage sets,
// which register their behaviours in `StageEffectHandlers` by stage number.
#pragma once

#include <cstdint>

// ---- the record --------------------------------------------------------------

// `state` of an effect.
enum EffectState : int32_t {
  EFFECT_FREE = 0,
  EFFECT_SPAWNED = 1,  // its handler sets it up on the next update
  EFFECT_RUNNING = 2,
};

// `blendMode` of an effect (`blendValue` is the blend parameter, 0-255).
inline constexpr int16_t kEffectBlendNone = 0;
inline constexpr int16_t kEffectBlendAdditive = 1;
inline constexpr int16_t kEffectBlendAlpha = 2;

// `kind` of an effect: which handler animates it. Fireballs come in two
// sets of sizes (the second, kinds 10-12, for collapsing walls and buildings),
// and so do the falling debris pieces (5-7 and 13-15).
enum EffectKind : int16_t {
  EFFECT_FIREBALL_LARGE = 0,
  EFFECT_FIREBALL_MEDIUM = 1,
  EFFECT_FIREBALL_SMALL = 2,
  EFFECT_FIREBALL_TINY = 3,  // blends additively in even slots
  EFFECT_SHOCK_RING = 4,     // a boss's death: grows from a tenth of its size
  EFFECT_DEBRIS_LARGE = 5,
  EFFECT_DEBRIS_SMALL = 6,
  EFFECT_DEBRIS_SMALL_B = 7,
  EFFECT_CASING = 8,
  EFFECT_SPARK = 9,  // drawn along its fall
  EFFECT_ALT_FIREBALL_LARGE = 10,
  EFFECT_ALT_FIREBALL_MEDIUM = 11,
  EFFECT_ALT_FIREBALL_SMALL = 12,
  EFFECT_ALT_DEBRIS_LARGE = 13,
  EFFECT_ALT_DEBRIS_MEDIUM = 14,
  EFFECT_ALT_DEBRIS_SMALL = 15,
  EFFECT_PUFF = 16,        // drifts with the scrolling scenery
  EFFECT_TRAIL_PUFF = 17,  // a puff with a wider margin in areas 1 and 4
  EFFECT_IMPACT_PUFF = 18,
  EFFECT_EXHAUST_PUFF = 19,
  EFFECT_DASH_PUFF = 20,
  EFFECT_ROLLING_PIECE = 21,
  EFFECT_CHUNK = 22,  // bounces off the terrain
  EFFECT_CHUNK_B = 23,
  EFFECT_CHUNK_C = 24,
  EFFECT_FLASH = 25,
  EFFECT_SMOKE_TRAIL = 26,
  EFFECT_BIG_SMOKE = 27,     // additive, never sinks nor goes with the wind
  EFFECT_IMPACT_FLASH = 28,  // where a shot glances off armour
  EFFECT_HIT_SPARK = 29,     // where a shot damages its target
  // The stage kinds run what the stage in play registered.
  EFFECT_STAGE_A = 30,
  EFFECT_STAGE_B = 31,
  EFFECT_STAGE_C = 32,
};

struct Effect {
  int32_t state = 0;
  // Frames since the spawn, + 1 before each handler call, wrapping at
  // 268,435,455.
  int32_t age = 0;
  int32_t kind = 0;
  // Picture in the kind's row of EffectSpriteTable.
  int16_t frame = 0;
  // Kind-defined sub-state.
  int16_t phase = 0;
  // 1 = the wind does not push the effect (kind 29: its frame period).
  int16_t noWind = 0;
  int16_t drawAngle = 0;
  // Direction of motion; some kinds use it as a spin step or a variant flag.
  int16_t moveAngle = 0;
  double x = 0.0, y = 0.0;
  double speed = 0.0;
  double vx = 0.0, vy = 0.0;
  // Extra vertical velocity: smoke sinking, a fall, or a growth rate.
  double extraVY = 0.0;
  int16_t blendMode = 0;
  int16_t blendValue = 0;
  // Drawing scale, 1.0 = 100 %.
  double scale = 0.0;
  // Speed lost per frame while `decelerating`.
  double deceleration = 0.0;
  uint8_t decelerating = 0;
  // Off-screen margin of the drawing test.
  int16_t margin = 0;
};

inline constexpr int kEffectSlots = 640;
inline constexpr int kEffectLayers = 3;
// Slots [first, end) of each layer.
inline constexpr int16_t kEffectLayerFirst[kEffectLayers] = {0, 256, 600};
inline constexpr int16_t kEffectLayerEnd[kEffectLayers] = {256, 600, 640};
// Kinds 0-32 are updated and drawn; any other kind never is.
inline constexpr int kEffectKinds = 33;
// A spawn kind of 100 or more means kind - 100, slowing down as it flies.
inline constexpr int16_t kDeceleratingKind = 100;
// Per-record frame counters wrap here.
inline constexpr int32_t kEffectAgeWrap = 268435455;

// Cleared whole when a stage starts.
inline Effect EffectTable[kEffectSlots];

// ---- handlers ----------------------------------------------------------------

// One frame of one effect's behaviour; takes the effect's slot.
using EffectHandler = void (*)(int16_t slot);

void UpdateKind00FireballEffect(int16_t slot);
void UpdateKind01FireballEffect(int16_t slot);
void UpdateKind02FireballEffect(int16_t slot);
void UpdateKind03FireballEffect(int16_t slot);
void UpdateKind04ShockRingEffect(int16_t slot);
void UpdateKind05DebrisEffect(int16_t slot);
void UpdateKind06DebrisEffect(int16_t slot);  // kinds 6 and 7
void UpdateKind08CasingEffect(int16_t slot);
void UpdateKind09SparkEffect(int16_t slot);
void UpdateKind10AltFireballEffect(int16_t slot);
void UpdateKind11AltFireballEffect(int16_t slot);
void UpdateKind12AltFireballEffect(int16_t slot);
void UpdateKind13AltDebrisEffect(int16_t slot);
void UpdateKind14AltDebrisEffect(int16_t slot);
void UpdateKind15AltDebrisEffect(int16_t slot);
void UpdateKind16PuffEffect(int16_t slot);
void UpdateKind17TrailPuffEffect(int16_t slot);
void UpdateKind18PuffEffect(int16_t slot);
void UpdateKind19ExhaustPuffEffect(int16_t slot);
void UpdateKind20PuffEffect(int16_t slot);
void UpdateKind21RollingPieceEffect(int16_t slot);
void UpdateKind22ChunkEffect(int16_t slot);
void UpdateKind23ChunkEffect(int16_t slot);  // kinds 23 and 24
void UpdateKind25FlashEffect(int16_t slot);
void UpdateKind26SmokeTrailEffect(int16_t slot);
void UpdateKind27BigSmokeEffect(int16_t slot);
void UpdateKind28ImpactFlashEffect(int16_t slot);
void UpdateKind29HitSparkEffect(int16_t slot);
// The stage kinds: each runs the behaviour its stage registered, or nothing.
void UpdateKind30StageEffect(int16_t slot);
void UpdateKind31StageEffect(int16_t slot);
void UpdateKind32StageEffect(int16_t slot);

// The handler of each kind.
inline constexpr EffectHandler EffectHandlerTable[kEffectKinds] = {
    UpdateKind00FireballEffect,     UpdateKind01FireballEffect,    UpdateKind02FireballEffect,
    UpdateKind03FireballEffect,     UpdateKind04ShockRingEffect,   UpdateKind05DebrisEffect,
    UpdateKind06DebrisEffect,       UpdateKind06DebrisEffect,      UpdateKind08CasingEffect,
    UpdateKind09SparkEffect,        UpdateKind10AltFireballEffect, UpdateKind11AltFireballEffect,
    UpdateKind12AltFireballEffect,  UpdateKind13AltDebrisEffect,   UpdateKind14AltDebrisEffect,
    UpdateKind15AltDebrisEffect,    UpdateKind16PuffEffect,        UpdateKind17TrailPuffEffect,
    UpdateKind18PuffEffect,         UpdateKind19ExhaustPuffEffect, UpdateKind20PuffEffect,
    UpdateKind21RollingPieceEffect, UpdateKind22ChunkEffect,       UpdateKind23ChunkEffect,
    UpdateKind23ChunkEffect,        UpdateKind25FlashEffect,       UpdateKind26SmokeTrailEffect,
    UpdateKind27BigSmokeEffect,     UpdateKind28ImpactFlashEffect, UpdateKind29HitSparkEffect,
    UpdateKind30StageEffect,        UpdateKind31StageEffect,       UpdateKind32StageEffect,
};

// The stage kinds' behaviours, [kind - 30][StageNumber], filled by the stage
// sets. An empty entry runs nothing: such an effect is never set up, stays in
// state 1, is not drawn and keeps its slot until the table is cleared.
inline constexpr int kStageEffectKindFirst = EFFECT_STAGE_A;
inline constexpr int kStageEffectKinds = 3;
inline constexpr int kStageEffectStages = 44;  // StageNumber 0-43
inline EffectHandler StageEffectHandlers[kStageEffectKinds][kStageEffectStages] = {};

// ---- spawning ----------------------------------------------------------------

// state 1, age, frame, phase, noWind, moveAngle and blendMode 0, blendValue
// 255, scale 1.0.
void ResetEffectRecord(int16_t slot);
// The first free slot of the layer, or -1. A layer other than 1 and 2 means 0.
int16_t FindFreeEffectSlot(int16_t layer);

// A full layer makes a spawn do nothing (-1). A kind of 100 or more means
// kind - 100, slowing down as it flies (deceleration speed / 32). The
// velocity is speed along moveAngle.
int16_t SpawnEffect(int16_t kind, double x, double y, int16_t drawAngle, int16_t moveAngle,
                    double speed, int16_t layer, double scale);
// SpawnEffect of kind + 100 at scale 1.0.
int16_t SpawnEffectDecelerating(int16_t kind, double x, double y, int16_t drawAngle,
                                int16_t moveAngle, double speed, int16_t layer);
// SpawnEffect at scale 1.0, then the effect's noWind.
int16_t SpawnEffectWithWindFlag(int16_t kind, double x, double y, int16_t drawAngle,
                                int16_t moveAngle, double speed, int16_t layer, uint8_t noWind);
// SpawnEffect in layer 1 at scale 1.0, starting at picture startFrame.
int16_t SpawnEffectAtFrame(int16_t kind, double x, double y, int16_t drawAngle, int16_t moveAngle,
                           double speed, int16_t startFrame);
// SpawnEffect drawn and moving along one angle, at scale 1.0, starting at
// picture startFrame when that is above 0.
void SpawnEffectAlignedAtFrame(int16_t kind, double x, double y, int16_t angle, double speed,
                               int16_t startFrame, int16_t layer);

// ---- the update --------------------------------------------------------------

// For every slot of the layer with kind 0-32 and state above 0, in slot
// order: draw it, advance its age, run its kind's handler. A layer other than
// 1 and 2 means 0.
void UpdateEffectLayer(int16_t layer);
void UpdateEffects(int16_t layer);

// ---- motion routines ---------------------------------------------------------
// Shared by the kinds and the stage behaviours. A "frame step every n" adds 1
// to `frame` when `age` mod n is 0; last is the frame at which the effect ends.

// Frame step every n; ends at `frame` >= last; moves by its velocity.
void AnimateEffectMove(int16_t slot, int16_t n, int16_t last);
// AnimateEffectMove, and carried along with the scrolling scenery.
void AnimateEffectDrift(int16_t slot, int16_t n, int16_t last);
// Fireballs and smoke: fades over the last two frames, sinks slowly, slows
// down when decelerating (resting 24 frames at speed 0, then drifting back)
// and goes with the wind unless `noWind`.
void AnimateEffectSmoke(int16_t slot, int16_t n, int16_t last);
// A falling fragment: pictures cycle, fades after 16 frames, falls, ends in
// solid enemies or terrain, goes with the wind.
void AnimateEffectDebris(int16_t slot, int16_t n, int16_t last);
// A bouncing chunk: spins, falls, bounces off terrain at half speed and fades
// once age / n reaches last - 1.
void AnimateEffectChunk(int16_t slot, int16_t n, int16_t last);
// A shell casing: spins, falls, bounces once off the ground and ends at its
// second touch; a wall turns it back.
void AnimateEffectCasing(int16_t slot);
// A piece rolling along the ground, following slopes and solid blocks.
void AnimateEffectRolling(int16_t slot, int16_t n, int16_t last);

// ---- the explosion spawners ------------------------------------------------
// Each throws two rings of decelerating fireballs, a core fireball, optional
// debris and the invisible debris-throwing bullets, and requests its sound.
// Pieces that find no free slot are skipped.

void SpawnPlayerDeathExplosion(double x, double y, bool withDebris);
void SpawnLargeExplosion(double x, double y, bool withDebris, int16_t layer);
void SpawnMediumExplosion(double x, double y, bool withDebris);
void SpawnMediumExplosionB(double x, double y, bool withDebris);
void SpawnSmallExplosion(double x, double y, bool withDebris);
void SpawnTinyExplosion(double x, double y);
void SpawnLargeCollapseExplosion(double x, double y, bool withDebris);
void SpawnMediumCollapseExplosion(double x, double y, bool withDebris, int16_t layer);
void SpawnSmallCollapseExplosion(double x, double y, bool withDebris, int16_t layer);
