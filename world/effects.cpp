// The effect table: spawning, the per-layer update, the motion routines, the
// handlers of kinds 0-32 and the explosion spawners.
#include "world/effects.h"

#include <cmath>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "world/enemy_spawn.h"
#include "world/scroll.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/world_draw.h"

namespace {

// Falling pieces gain this much downward speed per frame.
constexpr double kPieceGravity = 0.24;
// The debris fragments fall with the single-precision value of the same.
constexpr double kDebrisGravity = 0.24f;
// Sparks fall at half that.
constexpr double kSparkGravity = 0.12;
// Smoke sinks a little faster every frame.
constexpr double kSmokeSink = 0.03;
// A rolling piece off the ground falls this many pixels a frame.
constexpr double kRollingFall = 4.0;
// A rolling piece lands rolling at this speed.
constexpr double kRollingSpeed = 6.4;
// A casing hops off the ground at this upward speed; falling back as fast
// ends it.
constexpr double kCasingBounce = 1.9;

Effect& At(int16_t slot) { return EffectTable[slot]; }

// Layer 1 or 2, anything else 0.
int LayerIndex(int16_t layer) { return (layer == 1 || layer == 2) ? layer : 0; }

void SetBlend(Effect& e, int16_t mode, int16_t value) {
  e.blendMode = mode;
  e.blendValue = value;
}

// Advances `frame` on every n-th age. A period of 0 or less never steps.
void StepFrame(Effect& e, int16_t n) {
  if (n > 0 && e.age % n == 0) e.frame = static_cast<int16_t>(e.frame + 1);
}

// After the set-up: whether the effect still runs.
bool IsRunning(const Effect& e) { return e.state == EFFECT_RUNNING; }

void RunStageEffect(int kindIndex, int16_t slot) {
  if (StageNumber < 0 || StageNumber >= kStageEffectStages) return;
  const EffectHandler handler = StageEffectHandlers[kindIndex][StageNumber];
  if (handler != nullptr) handler(slot);
}

}  // namespace

// ---- spawning ----------------------------------------------------------------

void ResetEffectRecord(int16_t slot) {
  Effect& e = At(slot);
  e.state = EFFECT_SPAWNED;
  e.age = 0;
  e.frame = 0;
  e.phase = 0;
  e.noWind = 0;
  e.moveAngle = 0;
  e.blendMode = kEffectBlendNone;
  e.blendValue = 255;
  e.scale = 1.0;
}

int16_t FindFreeEffectSlot(int16_t layer) {
  const int index = LayerIndex(layer);
  for (int16_t slot = kEffectLayerFirst[index]; slot < kEffectLayerEnd[index]; ++slot) {
    if (EffectTable[slot].state == EFFECT_FREE) return slot;
  }
  return -1;
}

int16_t SpawnEffect(int16_t kind, double x, double y, int16_t drawAngle, int16_t moveAngle,
                    double speed, int16_t layer, double scale) {
  const int16_t slot = FindFreeEffectSlot(layer);
  if (slot < 0) return -1;
  ResetEffectRecord(slot);
  Effect& e = At(slot);
  e.decelerating = kind >= kDeceleratingKind ? 1 : 0;
  if (e.decelerating) kind = static_cast<int16_t>(kind - kDeceleratingKind);
  e.kind = kind;
  e.phase = 0;
  e.noWind = 0;
  e.x = x;
  e.y = y;
  e.drawAngle = drawAngle;
  e.moveAngle = moveAngle;
  e.speed = speed;
  const int16_t direction = WrapAngleInt(moveAngle);
  e.vx = speed * CosTable[direction];
  e.vy = speed * SinTable[direction];
  e.extraVY = 0.0;
  e.deceleration = e.decelerating ? speed / 32.0 : 0.0;
  e.scale = scale;
  e.margin = 60;
  return slot;
}

int16_t SpawnEffectDecelerating(int16_t kind, double x, double y, int16_t drawAngle,
                                int16_t moveAngle, double speed, int16_t layer) {
  return SpawnEffect(static_cast<int16_t>(kind + kDeceleratingKind), x, y, drawAngle, moveAngle,
                     speed, layer, 1.0);
}

int16_t SpawnEffectWithWindFlag(int16_t kind, double x, double y, int16_t drawAngle,
                                int16_t moveAngle, double speed, int16_t layer, uint8_t noWind) {
  const int16_t slot = SpawnEffect(kind, x, y, drawAngle, moveAngle, speed, layer, 1.0);
  if (slot >= 0) At(slot).noWind = noWind;
  return slot;
}

int16_t SpawnEffectAtFrame(int16_t kind, double x, double y, int16_t drawAngle,
                           int16_t moveAngle, double speed, int16_t startFrame) {
  const int16_t slot = SpawnEffect(kind, x, y, drawAngle, moveAngle, speed, 1, 1.0);
  if (slot >= 0) At(slot).frame = startFrame;
  return slot;
}

void SpawnEffectAlignedAtFrame(int16_t kind, double x, double y, int16_t angle, double speed,
                               int16_t startFrame, int16_t layer) {
  const int16_t slot = SpawnEffect(kind, x, y, angle, angle, speed, layer, 1.0);
  if (slot >= 0 && startFrame > 0) At(slot).frame = startFrame;
}

// ---- the update --------------------------------------------------------------

void UpdateEffectLayer(int16_t layer) {
  const int index = LayerIndex(layer);
  for (int16_t slot = kEffectLayerFirst[index]; slot < kEffectLayerEnd[index]; ++slot) {
    Effect& e = At(slot);
    if (e.kind < 0 || e.kind >= kEffectKinds || e.state <= EFFECT_FREE) continue;
    DrawEffect(slot);
    e.age = (e.age + 1) % kEffectAgeWrap;
    EffectHandlerTable[e.kind](slot);
  }
}

void UpdateEffects(int16_t layer) { UpdateEffectLayer(layer); }

// ---- motion routines ---------------------------------------------------------

void AnimateEffectMove(int16_t slot, int16_t n, int16_t last) {
  Effect& e = At(slot);
  StepFrame(e, n);
  if (e.frame >= last) e.state = EFFECT_FREE;
  e.x += e.vx;
  e.y += e.vy;
}

void AnimateEffectDrift(int16_t slot, int16_t n, int16_t last) {
  AnimateEffectMove(slot, n, last);
  At(slot).x += AutoScrollSpeed;
}

void AnimateEffectSmoke(int16_t slot, int16_t n, int16_t last) {
  Effect& e = At(slot);
  StepFrame(e, n);
  // The last two pictures fade out.
  if (e.frame == last - 2) e.blendValue = static_cast<int16_t>(ApproachInt(e.blendValue, 16, 160));
  if (e.frame == last - 1) e.blendValue = static_cast<int16_t>(ApproachInt(e.blendValue, 16, 64));
  if (e.frame >= last) e.state = EFFECT_FREE;
  e.x += e.vx;
  e.y += e.vy + e.extraVY;
  if (e.decelerating) {
    const int16_t direction = WrapAngleInt(e.moveAngle);
    e.vx = e.speed * CosTable[direction];
    e.vy = e.speed * SinTable[direction];
    if (e.phase == 0) {
      e.speed -= e.deceleration;
      if (e.speed <= 0.0) {
        // At rest: it waits, then drifts back the way it came, slower.
        e.speed = 0.0;
        e.phase = 1;
        e.deceleration /= 2.0;
      }
    } else {
      e.phase = static_cast<int16_t>(e.phase + 1);
      if (e.phase > 24) e.speed -= e.deceleration;
    }
  }
  e.extraVY += kSmokeSink;
  if (!e.noWind) {
    e.x += WindX;
    e.y += WindY;
  }
}

void AnimateEffectDebris(int16_t slot, int16_t n, int16_t last) {
  Effect& e = At(slot);
  StepFrame(e, n);
  if (e.frame >= last) e.frame = 0;
  if (e.age > 16) {
    e.blendValue = static_cast<int16_t>(e.blendValue - 3);
    if (e.blendValue < 1) {
      e.blendValue = 0;
      e.state = EFFECT_FREE;
    }
  }
  const double oldX = e.x;
  const double oldY = e.y;
  e.x += e.vx;
  e.y += e.vy;
  e.vy += kDebrisGravity;
  // A fragment that meets a solid block or the terrain on its way is gone.
  if (TestAnySolidEnemy(e.x, e.y, oldX, oldY) != kHitNothing ||
      TestTerrainPointSimple(e.x, e.y, oldX, oldY, false) != kHitNothing) {
    e.state = EFFECT_FREE;
    return;
  }
  e.x += WindX;
  e.y += WindY;
}

void AnimateEffectChunk(int16_t slot, int16_t n, int16_t last) {
  Effect& e = At(slot);
  if (n > 0 && e.age / n >= last - 1) {
    e.blendValue = static_cast<int16_t>(e.blendValue - 8);
    if (e.blendValue <= 0) e.state = EFFECT_FREE;
  }
  e.drawAngle = WrapAngleInt(static_cast<int16_t>(e.drawAngle - 2));
  const double oldX = e.x;
  const double oldY = e.y;
  e.x += e.vx;
  e.y += e.vy;
  e.vy += kPieceGravity;
  int16_t side = 0;
  const int16_t surface = TestTerrainBox(e.x, e.y, oldX, oldY, false, 2, 2, 2, side);
  if (surface != kHitNothing) {
    // Back to the old point (the box test did that), bouncing off the
    // surface at half the speed.
    const int16_t heading = GetAngleTo(0.0, 0.0, e.vx, e.vy);
    const int16_t bounce = ReflectAngle(heading, surface);
    const double speed = std::sqrt(e.vx * e.vx + e.vy * e.vy) / 2.0;
    e.vx = speed * CosTable[bounce];
    e.vy = speed * SinTable[bounce];
  }
}

void AnimateEffectCasing(int16_t slot) {
  Effect& e = At(slot);
  // Casings thrown above the view fall back into it.
  if (IsOffScreenExceptTop(e.x, e.y, 8)) e.state = EFFECT_FREE;
  e.drawAngle = WrapAngleInt(static_cast<int16_t>(e.drawAngle + e.moveAngle));
  e.vy += kPieceGravity;
  const double oldX = e.x;
  const double oldY = e.y;
  e.x += e.vx;
  if (FlightMode) e.x += AutoScrollSpeed;
  e.y += e.vy;
  int16_t hit = TestAnySolidEnemy(e.x, e.y, oldX, oldY);
  if (hit == kHitNothing) hit = TestTerrainPointSimple(e.x, e.y, oldX, oldY, false);
  if (hit >= 1024) {
    e.state = EFFECT_FREE;
    return;
  }
  if (hit == kHitSide) {
    // A wall turns it back, slower.
    e.vx = -e.vx / 4.0;
    hit = kHitNothing;
  }
  if (hit == kHitNothing || e.vy > 0.0) {
    if (e.phase == 0) {
      e.vx = ApproachDouble(e.vx, 0.02, 0.0);
      if (hit != kHitNothing) {
        // The first touch of the ground: one small hop, spinning the other way.
        e.phase = 1;
        e.vx = 0.0;
        e.vy = -kCasingBounce;
        e.moveAngle = static_cast<int16_t>(-e.moveAngle);
        e.drawAngle = e.moveAngle >= 0 ? 960 : 64;
      }
    } else if (hit != kHitNothing || e.vy >= kCasingBounce) {
      e.state = EFFECT_FREE;
    }
  } else if (e.vy < 0.0) {
    // A ceiling stops the rise.
    e.vy = 0.0;
  }
}

void AnimateEffectRolling(int16_t slot, int16_t n, int16_t last) {
  Effect& e = At(slot);
  StepFrame(e, n);
  if (e.frame >= last) {
    e.state = EFFECT_FREE;
    return;
  }
  // The piece is a point with 2 pixels above and below it.
  double newX = e.x + e.vx;
  double newY = e.y + e.vy + e.extraVY;
  int16_t solidWall = 0;
  bool squeezed = false;
  int16_t ridden = -1;
  bool carried = false;
  const int16_t onSolid = MoveBodyWithSolidEnemies(newX, newY, false, 0.0, 2.0, 2.0, e.x, e.y,
                                                   solidWall, squeezed, ridden, carried);
  int16_t groundAngle = 0;
  int16_t terrainWall = 0;
  const int16_t onTerrain = MoveBodyWithTerrain(newX, newY, false, 1, 0.0, 2.0, 2.0, e.x, e.y,
                                                e.vx, groundAngle, terrainWall, false);
  if (squeezed || onSolid * onTerrain < 0 || solidWall != 0 || terrainWall != 0) {
    e.vx = 0.0;
    e.vy = 0.0;
    e.extraVY = 0.0;
  }
  if (groundAngle == 0) {
    e.x += e.vx;
    e.y += e.vy;
    if (onSolid == 0 && onTerrain == 0) e.y += e.extraVY;
  } else {
    e.x = newX;
    e.y = newY;
  }
  e.vy = 0.0;
  if (e.speed > 0.0) {
    if (onSolid != 1 && onTerrain != 1) {
      e.extraVY = kRollingFall;
    } else {
      // Along the ground, the way it rolls.
      int16_t along = onTerrain == 1 ? groundAngle : 0;
      if (e.moveAngle > 256) along = WrapAngleInt(static_cast<int16_t>(along + 512));
      e.vx = e.speed * CosTable[along];
      e.vy = e.speed * SinTable[along];
    }
  }
}

// ---- kinds 0-3: fireballs from large to small --------------------------------

namespace {

// A fireball (kinds 0-3 and 10-12): it takes its margin and blend on its
// first frame, then plays its 12 pictures of n frames each as smoke.
void UpdateFireball(int16_t slot, int16_t margin, int16_t n,
                    int16_t blendMode = kEffectBlendAlpha, int16_t blendValue = 255) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    e.margin = margin;
    SetBlend(e, blendMode, blendValue);
  }
  if (IsRunning(e)) AnimateEffectSmoke(slot, n, 12);
}

// A debris fragment (kinds 5-7 and 13-15): opaque, 6 pictures of 4 frames.
void UpdateDebris(int16_t slot, int16_t margin) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAlpha, 255);
    e.margin = margin;
  }
  if (IsRunning(e)) AnimateEffectDebris(slot, 4, 6);
}

}  // namespace

void UpdateKind00FireballEffect(int16_t slot) { UpdateFireball(slot, 100, 5); }
void UpdateKind01FireballEffect(int16_t slot) { UpdateFireball(slot, 64, 5); }
void UpdateKind02FireballEffect(int16_t slot) { UpdateFireball(slot, 40, 4); }

void UpdateKind03FireballEffect(int16_t slot) {
  // Neighbouring small fireballs alternate glowing and plain.
  UpdateFireball(slot, 24, 4, slot % 2 == 0 ? kEffectBlendAdditive : kEffectBlendAlpha);
}

// ---- kind 4: the shock ring of a boss's death --------------------------------

void UpdateKind04ShockRingEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAdditive, 255);
    e.scale = 0.1;
    e.extraVY = 0.0;
    e.margin = 640;
  }
  if (!IsRunning(e)) return;
  // It grows ever faster, and fades once it is larger than its picture.
  e.extraVY += 0.005;
  e.scale += e.extraVY;
  if (e.scale > 1.2) {
    e.blendValue = static_cast<int16_t>(e.blendValue - 3);
    if (e.blendValue <= 0) e.state = EFFECT_FREE;
  }
}

// ---- kinds 5-7: debris -------------------------------------------------------

void UpdateKind05DebrisEffect(int16_t slot) { UpdateDebris(slot, 19); }
void UpdateKind06DebrisEffect(int16_t slot) { UpdateDebris(slot, 12); }

// ---- kind 8: a shell casing --------------------------------------------------

void UpdateKind08CasingEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    // Each casing flies a little faster or slower than the next.
    const int tenths = GameRandom() % 5 + 10;
    e.vx = e.vx * tenths / 10.0;
    e.vy = e.vy * tenths / 10.0;
    // It spins against the way it flies.
    if (e.vx > 0.0) {
      e.drawAngle = 896;
      e.moveAngle = -8;
    } else if (e.vx < 0.0) {
      e.drawAngle = 640;
      e.moveAngle = 8;
    }
    // The spawn's picture is the gun's casing size.
    switch (e.frame) {
      case 1: e.margin = 6; break;
      case 2: e.margin = 8; break;
      case 3: e.margin = 10; break;
      default: e.margin = 4; break;
    }
  }
  if (IsRunning(e)) AnimateEffectCasing(slot);
}

// ---- kind 9: a spark drawn along its fall -----------------------------------

void UpdateKind09SparkEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAdditive, 255);
    e.drawAngle = e.moveAngle;
    // Odd pictures are the sparks flying left.
    e.frame = (e.moveAngle > 256 && e.moveAngle < 768) ? 1 : 0;
  }
  if (!IsRunning(e)) return;
  if (e.age % 4 == 0) e.frame = static_cast<int16_t>(e.frame + 2);
  const int glow = 288 - (e.frame / 2) * 48;
  e.blendValue = static_cast<int16_t>(glow > 255 ? 255 : glow);
  if (e.blendValue < 1) e.state = EFFECT_FREE;
  if (e.frame > 11) e.state = EFFECT_FREE;
  e.x += e.vx;
  e.y += e.vy;
  e.vy += kSparkGravity;
  e.drawAngle = GetAngleTo(0.0, 0.0, e.vx, e.vy);
}

// ---- kinds 10-12: alternate fireballs ----------------------------------------

namespace {

// The alternate fireballs are paler and burn slower.
void UpdateAltFireball(int16_t slot, int16_t margin) {
  UpdateFireball(slot, margin, 6, kEffectBlendAlpha, 192);
}

}  // namespace

void UpdateKind10AltFireballEffect(int16_t slot) { UpdateAltFireball(slot, 128); }
void UpdateKind11AltFireballEffect(int16_t slot) { UpdateAltFireball(slot, 64); }
void UpdateKind12AltFireballEffect(int16_t slot) { UpdateAltFireball(slot, 32); }

// ---- kinds 13-15: alternate debris -------------------------------------------

void UpdateKind13AltDebrisEffect(int16_t slot) { UpdateDebris(slot, 48); }
void UpdateKind14AltDebrisEffect(int16_t slot) { UpdateDebris(slot, 32); }
void UpdateKind15AltDebrisEffect(int16_t slot) { UpdateDebris(slot, 24); }

// ---- kinds 16-20: puffs ------------------------------------------------------

namespace {

void UpdateDriftPuff(int16_t slot, int16_t margin, int16_t n) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    e.margin = margin;
  }
  if (IsRunning(e)) AnimateEffectDrift(slot, n, 6);
}

}  // namespace

void UpdateKind16PuffEffect(int16_t slot) {
  // The puffs of AREAs 1 and 4 are larger pictures.
  int16_t margin = 12;
  if (AreaIndex == 0 || AreaIndex == 3) margin = At(slot).kind == EFFECT_TRAIL_PUFF ? 32 : 20;
  UpdateDriftPuff(slot, margin, 4);
}

void UpdateKind17TrailPuffEffect(int16_t slot) { UpdateKind16PuffEffect(slot); }
void UpdateKind18PuffEffect(int16_t slot) { UpdateDriftPuff(slot, 16, 5); }
void UpdateKind19ExhaustPuffEffect(int16_t slot) { UpdateDriftPuff(slot, 32, 5); }
void UpdateKind20PuffEffect(int16_t slot) { UpdateDriftPuff(slot, 24, 4); }

// ---- kind 21: a rolling piece ------------------------------------------------

namespace {

// Flying (phase 0) for up to 9 frames: a landing starts the roll, a wall or
// a block ends it.
void FlyRollingPiece(int16_t slot) {
  Effect& e = At(slot);
  if (e.age > 9) {
    e.state = EFFECT_FREE;
    return;
  }
  // Its underside, 8 pixels below it, meets the ground.
  const double oldY = e.y + 8.0;
  const double newX = e.x + e.vx;
  const double newY = e.y + e.vy + 8.0;
  int16_t hit = TestAnySolidEnemy(newX, newY, e.x, oldY);
  if (hit == kHitNothing) hit = TestTerrainPointSimple(newX, newY, e.x, oldY, false);
  if (hit >= 1024 || hit == kHitSide) {
    e.phase = 2;
  } else if (hit == kHitNothing) {
    e.x += e.vx;
    e.y += e.vy;
  } else {
    e.frame = 0;
    e.phase = 1;
    e.age = 0;
    e.speed = kRollingSpeed;
    e.vx = e.moveAngle < 256 ? kRollingSpeed : -kRollingSpeed;
    e.vy = 0.0;
    e.extraVY = kRollingFall;
  }
}

}  // namespace

void UpdateKind21RollingPieceEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAlpha, 255);
    e.frame = 11;
    const int16_t direction = WrapAngleInt(e.moveAngle);
    e.vx = e.speed * CosTable[direction];
    e.vy = e.speed * SinTable[direction];
    e.margin = 40;
  }
  if (!IsRunning(e)) return;
  switch (e.phase) {
    case 0:
      FlyRollingPiece(slot);
      break;
    case 1:
      AnimateEffectRolling(slot, 4, 6);
      break;
    default:
      // Broken against a wall: the last pictures, then gone.
      StepFrame(e, 3);
      if (e.frame > 5) e.state = EFFECT_FREE;
      break;
  }
}

// ---- kinds 22-24: bouncing chunks --------------------------------------------

void UpdateKind22ChunkEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAlpha, 255);
  }
  if (IsRunning(e)) AnimateEffectChunk(slot, 16, 8);
}

void UpdateKind23ChunkEffect(int16_t slot) { UpdateKind22ChunkEffect(slot); }

// ---- kinds 25-29: flashes, smoke trails, big smoke, sparks -------------------

void UpdateKind25FlashEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAdditive, 255);
    // A moving spawn picks the second, longer flash.
    e.frame = e.speed > 0.0 ? 6 : 0;
    e.vx = 0.0;
    e.vy = 0.0;
    e.margin = 32;
  }
  if (!IsRunning(e)) return;
  AnimateEffectMove(slot, 2, e.speed > 0.0 ? 12 : 6);
  e.vy = 0.0;
}

void UpdateKind26SmokeTrailEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    e.margin = 16;
    // The spawn's move angle says whether the trail goes with the scenery.
    e.phase = e.moveAngle;
    e.moveAngle = 0;
  }
  if (!IsRunning(e)) return;
  if (e.phase == 1) {
    AnimateEffectDrift(slot, 4, 6);
  } else {
    AnimateEffectMove(slot, 4, 6);
  }
}

void UpdateKind27BigSmokeEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAdditive, 128);
    e.noWind = 1;
    e.margin = 100;
  }
  if (!IsRunning(e)) return;
  AnimateEffectSmoke(slot, 6, 9);
  // It does not sink.
  e.extraVY -= kSmokeSink;
}

void UpdateKind28ImpactFlashEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAdditive, 128);
    e.moveAngle = e.drawAngle;
    e.margin = 24;
  }
  if (!IsRunning(e)) return;
  StepFrame(e, 3);
  if (e.frame > 5) e.state = EFFECT_FREE;
}

void UpdateKind29HitSparkEffect(int16_t slot) {
  Effect& e = At(slot);
  if (e.state == EFFECT_SPAWNED) {
    e.state = EFFECT_RUNNING;
    SetBlend(e, kEffectBlendAdditive, 128);
    e.margin = 24;
    // The last frame is kept in `phase` and the frame period in `noWind`; a
    // non-zero move angle picks the second, slower spark.
    if (e.moveAngle != 0) {
      e.frame = 6;
      e.phase = 10;
      e.noWind = 4;
    } else {
      e.phase = 5;
      e.noWind = 3;
    }
  }
  if (!IsRunning(e)) return;
  StepFrame(e, e.noWind);
  if (e.frame > e.phase) e.state = EFFECT_FREE;
}

// ---- kinds 30-32: the stage sets' effects ------------------------------------

void UpdateKind30StageEffect(int16_t slot) { RunStageEffect(0, slot); }
void UpdateKind31StageEffect(int16_t slot) { RunStageEffect(1, slot); }
void UpdateKind32StageEffect(int16_t slot) { RunStageEffect(2, slot); }

// ---- the explosion spawners ------------------------------------------------

namespace {

// One debris bullet: an invisible thrower flung along base -+ a random 0-32.
struct DebrisBullet {
  int16_t base;
  double speed;
};

// What one explosion is made of. Every random value is one draw of the
// gameplay generator, taken in the order the pieces are built.
struct ExplosionRecipe {
  // Ring A thrown from up to distanceMod - 1 px off the centre (or, with
  // distanceFrom, from distanceFrom - r mod distanceMod), at
  // (r mod speedMod + speedBase) / 10 px per frame; ring B from half that
  // distance at half that speed.
  int ringCountA;
  int16_t ringKindA;
  int ringCountB;
  int16_t ringKindB;
  int distanceFrom;
  int distanceMod;
  int speedMod;
  int speedBase;
  int16_t coreKind;
  bool coreAngleZero;
  // Debris: kind debrisKind + d mod debrisKindMod, x within +- xMod / 2 and
  // y within +- 20 of the centre, (d mod speedMod + speedBase) / speedDivisor.
  int debrisCount;
  int16_t debrisKind;
  int debrisKindMod;
  int debrisXMod;
  int debrisSpeedMod;
  int debrisSpeedBase;
  double debrisSpeedDivisor;
  int32_t bulletKind;
  int bulletCount;
  DebrisBullet bullets[5];
  int sound;
};

// Enemy bullet kinds of the invisible debris throwers.
constexpr int32_t kDebrisBulletAfterClear = 15;  // still flies after the stage clear
constexpr int32_t kDebrisBulletCollapse = 14;

constexpr ExplosionRecipe kPlayerDeathRecipe = {
    6, EFFECT_FIREBALL_TINY, 3, EFFECT_FIREBALL_SMALL,
    0, 14, 24, 48, EFFECT_FIREBALL_MEDIUM, false,
    8, EFFECT_DEBRIS_SMALL, 2, 41, 18, 36, 24.0,
    kDebrisBulletAfterClear, 5, {{624, 6.4}, {688, 6.4}, {752, 6.4}, {816, 6.4}, {880, 6.4}},
    SE_DEATH};
constexpr ExplosionRecipe kLargeRecipe = {
    6, EFFECT_FIREBALL_MEDIUM, 4, EFFECT_FIREBALL_MEDIUM,
    0, 16, 40, 80, EFFECT_FIREBALL_LARGE, true,
    10, EFFECT_DEBRIS_LARGE, 3, 121, 32, 64, 12.0,
    kDebrisBulletAfterClear, 5, {{624, 9.8}, {688, 9.8}, {752, 9.8}, {816, 9.8}, {880, 9.8}},
    SE_ENEMY_DEATH0};
constexpr ExplosionRecipe kMediumRecipe = {
    6, EFFECT_FIREBALL_SMALL, 3, EFFECT_FIREBALL_MEDIUM,
    0, 12, 30, 60, EFFECT_FIREBALL_MEDIUM, false,
    8, EFFECT_DEBRIS_LARGE, 3, 81, 24, 48, 12.0,
    kDebrisBulletAfterClear, 4, {{624, 9.2}, {688, 9.2}, {816, 9.2}, {880, 9.2}},
    SE_ENEMY_DEATH1};
constexpr ExplosionRecipe kMediumBRecipe = {
    6, EFFECT_FIREBALL_TINY, 3, EFFECT_FIREBALL_SMALL,
    0, 14, 24, 48, EFFECT_FIREBALL_MEDIUM, false,
    8, EFFECT_DEBRIS_SMALL, 2, 41, 18, 36, 24.0,
    kDebrisBulletAfterClear, 3, {{624, 8.6}, {752, 8.6}, {880, 8.6}},
    SE_ENEMY_DEATH2};
constexpr ExplosionRecipe kSmallRecipe = {
    3, EFFECT_FIREBALL_TINY, 2, EFFECT_FIREBALL_SMALL,
    0, 8, 18, 36, EFFECT_FIREBALL_SMALL, false,
    6, EFFECT_DEBRIS_SMALL, 2, 41, 18, 36, 12.0,
    kDebrisBulletAfterClear, 2, {{624, 8.0}, {880, 8.0}},
    SE_ENEMY_DEATH2};
constexpr ExplosionRecipe kTinyRecipe = {
    3, EFFECT_FIREBALL_TINY, 2, EFFECT_FIREBALL_TINY,
    10, 3, 16, 32, EFFECT_FIREBALL_TINY, false,
    0, 0, 1, 1, 1, 0, 1.0,
    0, 0, {},
    SE_ENEMY_DEATH2};
constexpr ExplosionRecipe kLargeCollapseRecipe = {
    6, EFFECT_ALT_FIREBALL_MEDIUM, 4, EFFECT_ALT_FIREBALL_MEDIUM,
    0, 16, 40, 80, EFFECT_ALT_FIREBALL_LARGE, true,
    10, EFFECT_DEBRIS_LARGE, 3, 121, 32, 64, 12.0,
    kDebrisBulletCollapse, 5, {{624, 9.2}, {688, 8.0}, {752, 9.2}, {816, 8.0}, {880, 9.2}},
    SE_WALL_COLLAPSE0};
constexpr ExplosionRecipe kMediumCollapseRecipe = {
    6, EFFECT_ALT_FIREBALL_SMALL, 3, EFFECT_ALT_FIREBALL_MEDIUM,
    0, 12, 30, 60, EFFECT_ALT_FIREBALL_MEDIUM, false,
    8, EFFECT_DEBRIS_LARGE, 3, 81, 24, 48, 12.0,
    kDebrisBulletCollapse, 4, {{624, 8.0}, {688, 7.6}, {816, 8.0}, {880, 7.6}},
    SE_WALL_COLLAPSE1};
constexpr ExplosionRecipe kSmallCollapseRecipe = {
    3, EFFECT_ALT_FIREBALL_SMALL, 2, EFFECT_ALT_FIREBALL_SMALL,
    0, 8, 18, 36, EFFECT_ALT_FIREBALL_SMALL, false,
    6, EFFECT_DEBRIS_SMALL, 2, 41, 18, 36, 12.0,
    kDebrisBulletCollapse, 2, {{624, 7.2}, {880, 7.2}},
    SE_WALL_COLLAPSE2};

// Where each part of an explosion goes.
struct ExplosionLayers {
  int16_t rings;
  int16_t core;
  int16_t debris;
};

// Fireballs thrown outward from around the centre, decelerating.
void SpawnFireballRing(const ExplosionRecipe& r, int count, int16_t kind, bool inner, double x,
                       double y, int16_t layer) {
  for (int i = 0; i < count; ++i) {
    const int drawDistance = GameRandom();
    const int drawAngle = GameRandom();
    const int drawSpeed = GameRandom();
    const int drawSpin = GameRandom();
    int distance = drawDistance % r.distanceMod;
    if (r.distanceFrom > 0) distance = r.distanceFrom - distance;
    if (inner) distance /= 2;
    const int16_t angle = static_cast<int16_t>(drawAngle % kAngleUnits);
    const double speed =
        (drawSpeed % r.speedMod + r.speedBase) / (inner ? 20.0 : 10.0);
    const int16_t spin = static_cast<int16_t>(drawSpin % kAngleUnits);
    SpawnEffect(static_cast<int16_t>(kind + kDeceleratingKind), x + distance * CosTable[angle],
                y + distance * SinTable[angle], spin, angle, speed, layer, 1.0);
  }
}

// Pieces thrown upward from around the centre.
void SpawnDebrisPieces(const ExplosionRecipe& r, double x, double y, int16_t layer) {
  for (int i = 0; i < r.debrisCount; ++i) {
    const int drawSpeed = GameRandom();
    const int drawAngle = GameRandom();
    const int drawSpin = GameRandom();
    const int drawOffsetY = GameRandom();
    const int drawOffsetX = GameRandom();
    const int drawKind = GameRandom();
    const double speed = (drawSpeed % r.debrisSpeedMod + r.debrisSpeedBase) / r.debrisSpeedDivisor;
    const int16_t angle = static_cast<int16_t>(drawAngle % 257 + 640);
    const int16_t spin = static_cast<int16_t>(drawSpin % kAngleUnits);
    const int offsetY = drawOffsetY % 41 - 20;
    const int offsetX = drawOffsetX % r.debrisXMod - r.debrisXMod / 2;
    const int16_t kind = static_cast<int16_t>(r.debrisKind + drawKind % r.debrisKindMod);
    SpawnEffectDecelerating(kind, x + offsetX, y + offsetY, spin, angle, speed, layer);
  }
}

// The invisible throwers that trail fire and debris along their arcs; the
// two left-hand ones lean further left, the others further right.
void SpawnDebrisBullets(const ExplosionRecipe& r, double x, double y, double speedSign) {
  for (int i = 0; i < r.bulletCount; ++i) {
    const int drawSpread = GameRandom();
    const DebrisBullet& b = r.bullets[i];
    const int spread = drawSpread % 33;
    const double angle = b.base <= 688 ? b.base - spread : b.base + spread;
    SpawnEnemyBullet(x, y, b.speed * speedSign, angle, r.bulletKind, 0, -1.0, 1, 0, 1, 0);
  }
}

void SpawnExplosion(const ExplosionRecipe& r, double x, double y, bool withDebris,
                    ExplosionLayers layers, double bulletSpeedSign, int sound) {
  SpawnFireballRing(r, r.ringCountA, r.ringKindA, false, x, y, layers.rings);
  SpawnFireballRing(r, r.ringCountB, r.ringKindB, true, x, y, layers.rings);
  int16_t coreAngle = 0;
  if (!r.coreAngleZero) coreAngle = RandomAngle();
  SpawnEffect(r.coreKind, x, y, coreAngle, 0, 0.0, layers.core, 1.0);
  if (withDebris) SpawnDebrisPieces(r, x, y, layers.debris);
  SpawnDebrisBullets(r, x, y, bulletSpeedSign);
  PlaySoundEffect(sound);
}

constexpr ExplosionLayers kLayer1 = {1, 1, 1};

ExplosionLayers AllIn(int16_t layer) { return {layer, layer, layer}; }

}  // namespace

void SpawnPlayerDeathExplosion(double x, double y, bool withDebris) {
  SpawnExplosion(kPlayerDeathRecipe, x, y, withDebris, kLayer1, 1.0, kPlayerDeathRecipe.sound);
}

void SpawnLargeExplosion(double x, double y, bool withDebris, int16_t layer) {
  // Behind the enemies the throwers fly the other way round.
  const double sign = layer == 0 ? -1.0 : 1.0;
  SpawnExplosion(kLargeRecipe, x, y, withDebris, AllIn(layer), sign, kLargeRecipe.sound);
}

void SpawnMediumExplosion(double x, double y, bool withDebris) {
  SpawnExplosion(kMediumRecipe, x, y, withDebris, kLayer1, 1.0, kMediumRecipe.sound);
}

void SpawnMediumExplosionB(double x, double y, bool withDebris) {
  SpawnExplosion(kMediumBRecipe, x, y, withDebris, kLayer1, 1.0, kMediumBRecipe.sound);
}

void SpawnSmallExplosion(double x, double y, bool withDebris) {
  SpawnExplosion(kSmallRecipe, x, y, withDebris, kLayer1, 1.0, kSmallRecipe.sound);
}

void SpawnTinyExplosion(double x, double y) {
  SpawnExplosion(kTinyRecipe, x, y, false, kLayer1, 1.0, kTinyRecipe.sound);
}

void SpawnLargeCollapseExplosion(double x, double y, bool withDebris) {
  // Stage 19's walls fall with the heavier crash.
  const int sound = StageNumber == 19 ? SE_WALL_COLLAPSE1 : kLargeCollapseRecipe.sound;
  SpawnExplosion(kLargeCollapseRecipe, x, y, withDebris, kLayer1, 1.0, sound);
}

void SpawnMediumCollapseExplosion(double x, double y, bool withDebris, int16_t layer) {
  SpawnExplosion(kMediumCollapseRecipe, x, y, withDebris, AllIn(layer), 1.0,
                 kMediumCollapseRecipe.sound);
}

void SpawnSmallCollapseExplosion(double x, double y, bool withDebris, int16_t layer) {
  SpawnExplosion(kSmallCollapseRecipe, x, y, withDebris, {layer, 1, layer}, 1.0,
                 kSmallCollapseRecipe.sound);
}
