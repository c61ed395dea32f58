/*
 * Manages the four enemy-side pools: it resets records, finds free slots and releases enemies
 * along with their parts, solid-list entries and must-kill counts. Each reset blanks a record to
 * zero with no hit circles and then writes its non-zero defaults. The pool-wide resets also clear
 * the values that single resets keep. Enemy slots are found through the spawn code's layer band
 * and that band's split, while missiles, bullets and parts are found by a first-free scan.
 * ReleaseEnemy ties it together: it frees the state, unregisters the solid block, clears listed
 * parts, ends must-kill counts and finally resets the record.
 */
#include "world/enemy_pools.h"

#include <cmath>

#include "world/stage_flow.h"

namespace {

// Every field of the record zero, and no hit circles (the first negative
// radius ends them).
template <typename Record>
void BlankRecord(Record& record) {
  record = Record{};
  for (int16_t& radius : record.hitRadius) radius = -1;
}

}  // namespace

void ResetEnemyRecord(Enemy& enemy) {
  // Saved before BlankRecord zeroes everything and written back after, so the index set by
  // FindFreeEnemySlot or ResetAllEnemies stays correct.
  const int16_t keptCooldown = enemy.fireCooldown;
  const int16_t keptSlot = enemy.slot;
  BlankRecord(enemy);
  enemy.fireCooldown = keptCooldown;
  enemy.slot = keptSlot;
  enemy.spawnScene = CurrentScene;
  enemy.viewDivisor = 1;
  enemy.standingOnSlot = -1;
  enemy.mapCol = -1;
  enemy.mapRow = -1;
  enemy.targetFacing = -1;
  enemy.brightness = 255;
  enemy.contactMode = 2;
  enemy.blendValue = 255;
  enemy.drawScale = 100.0;
  enemy.awareness = kAwarenessIdle;
  enemy.pushStrength = 0.8;
  enemy.pushFactor = 1.0;
  enemy.pushDir = -2;
  for (int i = 0; i < kEnemyBackParts; ++i) enemy.partListA[i] = -1;
  for (int i = 0; i < kEnemyFrontParts; ++i) enemy.partListB[i] = -1;
  enemy.solidSlot = -1;
  enemy.partHitGroup = -1;
}

void ResetEnemyPartRecord(EnemyPart& part) {
  const int16_t keptCooldown = part.fireCooldown;
  BlankRecord(part);
  part.fireCooldown = keptCooldown;
  part.blendValue = 255;
  part.drawScale = 100.0;
  part.brightness = 255;
  part.auxValue = -1;
  part.damageMode = 1;
}

void ResetEnemyMissileRecord(EnemyMissile& missile) {
  BlankRecord(missile);
  missile.brightness = 255;
  missile.hitsObjects = 1;
  missile.shootable = 2;
}

void ResetEnemyBulletRecord(EnemyBullet& bullet) {
  BlankRecord(bullet);
  bullet.blendValue = 255;
  bullet.drawScale = 100.0;
  bullet.damage = 32;
  bullet.wallMode = 1;
  bullet.hurts = 1;
  bullet.seen = 1;
  bullet.beamEndX = -9999.0;
  bullet.beamEndY = -9999.0;
  bullet.beamPicture = -1;
  bullet.beamWidth = -1;
  bullet.value3 = -1.0;
  bullet.heading = -1.0;
}

void ClearEnemy(Enemy& enemy) { ResetEnemyRecord(enemy); }
void ClearEnemyPart(EnemyPart& part) { ResetEnemyPartRecord(part); }
void ClearEnemyMissile(EnemyMissile& missile) { ResetEnemyMissileRecord(missile); }
void ClearEnemyBullet(EnemyBullet& bullet) { ResetEnemyBulletRecord(bullet); }

void ResetAllEnemies() {
  for (int i = 0; i < kEnemyPoolSize; ++i) {
    Enemy& enemy = EnemyPool[i];
    ResetEnemyRecord(enemy);
    // Must come after ResetEnemyRecord, which restored the old cooldown and slot.
    enemy.fireCooldown = 0;
    enemy.slot = static_cast<int16_t>(i);
  }
}

void ResetAllEnemyParts() {
  for (int i = 0; i < kEnemyPartPoolSize; ++i) {
    ResetEnemyPartRecord(EnemyPartPool[i]);
    EnemyPartPool[i].fireCooldown = 0;
  }
}

void ResetAllEnemyMissiles() {
  for (int i = 0; i < kEnemyMissilePoolSize; ++i) ResetEnemyMissileRecord(EnemyMissilePool[i]);
}

void ResetAllEnemyBullets() {
  for (int i = 0; i < kEnemyBulletPoolSize; ++i) {
    ResetEnemyBulletRecord(EnemyBulletPool[i]);
    // The bullet reset keeps no slot, so the index is written back after each blank.
    EnemyBulletPool[i].slot = static_cast<int16_t>(i);
  }
}

void DestroyEnemyPool() { ResetAllEnemies(); }
void DestroyEnemyPartPool() { ResetAllEnemyParts(); }
void DestroyEnemyMissilePool() { ResetAllEnemyMissiles(); }
void DestroyEnemyBulletPool() { ResetAllEnemyBullets(); }

// ---- slots ------------------------------------------------------------------

int16_t GetSpawnCodeBand(int32_t code) {
  // Widened to 64 bits so negating the most negative int32 cannot overflow; e.g. code -200 gives
  // size 200, which is at least SpawnCode(3, 0) = 192, so band 3.
  const int64_t size = code < 0 ? -static_cast<int64_t>(code) : code;
  if (size >= SpawnCode(BAND_FOREGROUND, 0)) return BAND_FOREGROUND;
  if (size >= SpawnCode(BAND_NORMAL_B, 0)) return BAND_NORMAL_B;
  if (size >= SpawnCode(BAND_NORMAL_A, 0)) return BAND_NORMAL_A;
  return BAND_BACKGROUND;
}

namespace {

int16_t BandSplit(int16_t band) {
  switch (band) {
    case BAND_BACKGROUND: return Band0Split;
    case BAND_NORMAL_A: return Band1Split;
    case BAND_NORMAL_B: return Band2Split;
    // Band 3 and any other value take the foreground split.
    default: return Band3Split;
  }
}

}  // namespace

void ResetLayerBands() {
  Band0LowerEnd = 0;
  // Each lower mark starts at its band's first slot and each split and upper mark share one value;
  // BandEnd restarts at the first slots 0, 188, 288, 388.
  Band0Split = Band0UpperEnd = 188;
  Band1LowerEnd = 188;
  Band1Split = Band1UpperEnd = 272;
  Band2LowerEnd = 288;
  Band2Split = Band2UpperEnd = 372;
  Band3LowerEnd = 388;
  Band3Split = Band3UpperEnd = 600;
  BandEnd[0] = 0;
  BandEnd[1] = 188;
  BandEnd[2] = 288;
  BandEnd[3] = 388;
}

Enemy* FindFreeEnemySlot(int32_t code, int16_t param, uint8_t upperSubRange, int16_t startOffset) {
  const int16_t band = GetSpawnCodeBand(code);
  const int first = kBandFirstSlot[band];
  const int end = kBandEndSlot[band];
  const int split = BandSplit(band);
  // Example: band 1 with upperSubRange 1 and offset 0 searches [272, 288); with 0 it searches
  // [188, 272).
  const int rangeStart = (upperSubRange ? split : first) + startOffset;
  const int rangeEnd = upperSubRange ? end : split;
  if (param < 0) {
    // Example: param -3 in band 1's lower range gives slot 188 + 3 = 191, taken whatever its
    // state.
    const int slot = rangeStart - param;
    // A fixed slot outside its band is refused before any record is touched.
    if (slot < first || slot >= end) return nullptr;
    EnemyPool[slot].slot = static_cast<int16_t>(slot);
    return &EnemyPool[slot];
  }
  // Clamped to the pool; an offset that moves the start past the end leaves the loop empty and
  // returns null.
  const int from = rangeStart < 0 ? 0 : rangeStart;
  const int to = rangeEnd > kEnemyPoolSize ? kEnemyPoolSize : rangeEnd;
  for (int slot = from; slot < to; ++slot) {
    if (EnemyPool[slot].state == ENEMY_FREE) {
      EnemyPool[slot].slot = static_cast<int16_t>(slot);
      return &EnemyPool[slot];
    }
  }
  return nullptr;
}

EnemyPart* FindFreeEnemyPartSlot(int16_t& index) {
  for (int i = 0; i < kEnemyPartPoolSize; ++i) {
    if (EnemyPartPool[i].state == PART_FREE) {
      index = static_cast<int16_t>(i);
      return &EnemyPartPool[i];
    }
  }
  index = -1;
  return nullptr;
}

EnemyMissile* FindFreeEnemyMissileSlot(int16_t first, int16_t end) {
  // A negative first starts at 0 and end is capped at the pool size; unlike the bullet finder, no
  // index is reported.
  for (int i = first < 0 ? 0 : first; i < end && i < kEnemyMissilePoolSize; ++i) {
    if (EnemyMissilePool[i].state == MISSILE_FREE) return &EnemyMissilePool[i];
  }
  return nullptr;
}

EnemyBullet* FindFreeEnemyBulletSlot(int16_t first, int16_t end, int16_t& index) {
  for (int i = first < 0 ? 0 : first; i < end && i < kEnemyBulletPoolSize; ++i) {
    if (EnemyBulletPool[i].state == BULLET_FREE) {
      index = static_cast<int16_t>(i);
      return &EnemyBulletPool[i];
    }
  }
  index = -1;
  return nullptr;
}

EnemyPart* GetListedPart(const Enemy& owner, int16_t entry) {
  if (entry < 0 || entry >= kEnemyPartPoolSize) return nullptr;
  EnemyPart& part = EnemyPartPool[entry];
  // A null owner passes, as a reset part has one; only a part now owned by a different enemy is
  // refused.
  if (part.owner != nullptr && part.owner != &owner) return nullptr;
  return &part;
}

// ---- solid blocks -----------------------------------------------------------

void ResetSolidEnemyList() {
  for (int16_t& entry : SolidEnemyList) entry = -1;
  SolidEnemyCount = 0;
}

void RegisterSolidEnemy(Enemy& enemy, int16_t kind) {
  enemy.solidKind = kind;
  // A crushable or ordinary body only records its kind.
  if (kind < kSolidKindBlock) return;
  for (int i = 0; i < kSolidEnemyListSize; ++i) {
    if (SolidEnemyList[i] != -1) continue;
    // Hit points -99 with scored 0 leave the kill score as it was; enemy.slot must already hold
    // the pool index, since it is what the list stores.
    SetEnemyHitPoints(enemy, -99, 0);
    SolidEnemyList[i] = enemy.slot;
    enemy.solidSlot = static_cast<int16_t>(i);
    // The count only grows, so freed entries below it stay inside the scanned range.
    if (SolidEnemyCount < i + 1) SolidEnemyCount = static_cast<int16_t>(i + 1);
    return;
  }
  enemy.state = ENEMY_FREE;
}

void UnregisterSolidEnemy(Enemy& enemy) {
  // Only freed blocks are unregistered, which is why ReleaseEnemy sets the state before calling
  // this.
  if (enemy.state != ENEMY_FREE || enemy.solidKind != kSolidKindBlock) return;
  if (enemy.solidSlot < 0 || enemy.solidSlot >= kSolidEnemyListSize) return;
  SolidEnemyList[enemy.solidSlot] = -1;
}

// ---- set-up routines ----------------------------------------------------------

int32_t ComputeKillScore(int32_t hp) {
  // The game works in tenths: floor(sqrt) x 10, raised to 10, back to hundreds.
  int32_t s = static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(hp < 0 ? 0 : hp)))) * 10;
  // Example: hp 50 gives floor(7.07) = 7, so 70, then 700; hp 0 gives 0, raised to 10, so 100.
  if (s < 10) s = 10;
  return s / 10 * 100;
}

void SetEnemyHitPoints(Enemy& enemy, int32_t hp, uint8_t scored) {
  enemy.hp = hp;
  enemy.maxHp = hp;
  // A negative hp such as -99 or -1 leaves the score unchanged.
  if (hp >= 0 && scored == 1) enemy.scoreValue = ComputeKillScore(hp);
}

void SetEnemyHitCircle(Enemy& enemy, int16_t index, int16_t radius, int16_t dx, int16_t dy) {
  if (index < 0 || index >= kEnemyHitCircles) return;
  enemy.hitRadius[index] = radius;
  enemy.hitOffsetX[index] = dx;
  enemy.hitOffsetY[index] = dy;
}

void SetEnemyBodyBox(Enemy& enemy, int16_t halfWidth, int16_t up, int16_t down, int16_t probe) {
  enemy.boxHalfWidth = enemy.contactHalfWidth = halfWidth;
  enemy.boxUp = enemy.contactUp = up;
  enemy.boxDown = enemy.contactDown = down;
  // Example: halfWidth 12 with probe -1 gives a probe distance of 12.
  enemy.probeDistance = probe < 0 ? halfWidth : probe;
}

// ---- must-kill counts -------------------------------------------------------

void TakeMustKillHold(Enemy& enemy) {
  // The flag makes repeated takes count once; ReleaseMustKillHold mirrors it, so the pair moves
  // MustKillCount by at most one.
  if (enemy.mustKillHeld) return;
  enemy.mustKillHeld = 1;
  ++MustKillCount;
}

void ReleaseMustKillHold(Enemy& enemy) {
  if (!enemy.mustKillHeld) return;
  enemy.mustKillHeld = 0;
  --MustKillCount;
}

// Both flags may be set, lowering MustKillCount by two; the ended flag and the scroll unlock are
// applied only when at least one count left.
void EndMustKill(Enemy& enemy) {
  bool ended = false;
  if (enemy.mustKill) {
    --MustKillCount;
    enemy.mustKill = 0;
    ended = true;
  }
  if (enemy.mustKillHeld) {
    --MustKillCount;
    enemy.mustKillHeld = 0;
    ended = true;
  }
  if (!ended) return;
  MustKillEnded = 1;
  ApplyScrollUnlock();
}

void ReleaseEnemy(Enemy& enemy) {
  // Set first because UnregisterSolidEnemy acts only on freed records.
  enemy.state = ENEMY_FREE;
  UnregisterSolidEnemy(enemy);
  // Clamped to the list length so a count larger than the array never reads past it.
  const int countA = enemy.partCountA < kEnemyBackParts ? enemy.partCountA : kEnemyBackParts;
  for (int i = 0; i < countA; ++i) {
    if (EnemyPart* part = GetListedPart(enemy, enemy.partListA[i])) ClearEnemyPart(*part);
  }
  const int countB = enemy.partCountB < kEnemyFrontParts ? enemy.partCountB : kEnemyFrontParts;
  for (int i = 0; i < countB; ++i) {
    if (EnemyPart* part = GetListedPart(enemy, enemy.partListB[i])) ClearEnemyPart(*part);
  }
  // Runs before ClearEnemy, whose blank would zero mustKill and mustKillHeld and lose the counts
  // they represent.
  EndMustKill(enemy);
  ClearEnemy(enemy);
}
