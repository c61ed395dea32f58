// The spawners of the enemy side.
#include "world/enemy_spawn.h"

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// Missiles and bullets of owners in bands 0 and 1 search the first half of
// their pool first, the others the second half.
constexpr int16_t kFirstHalfOwnerEnd = kBandFirstSlot[BAND_NORMAL_B];

// Picks the pair of end marks for a band, one for each sub-range. Bands other than the background
// and the two normal bands, which includes the foreground, all share the Band3 pair.
int16_t* SubRangeMark(int16_t band, uint8_t upperSubRange) {
  switch (band) {
    case BAND_BACKGROUND: return upperSubRange ? &Band0UpperEnd : &Band0LowerEnd;
    case BAND_NORMAL_A: return upperSubRange ? &Band1UpperEnd : &Band1LowerEnd;
    case BAND_NORMAL_B: return upperSubRange ? &Band2UpperEnd : &Band2LowerEnd;
    default: return upperSubRange ? &Band3UpperEnd : &Band3LowerEnd;
  }
}

// Raises the mark to one past the slot and never lowers it, so the mark ends at one past the
// highest slot spawned. For example, slot 70 lifts a mark of 65 to 71, while a mark of 80 stays
// 80.
void RaiseMark(int16_t& mark, int slot) {
  if (mark < slot + 1) mark = static_cast<int16_t>(slot + 1);
}

// C++ `%` keeps the sign of the dividend, so a negative remainder is lifted by one turn. For
// example, -1 gives kAngleUnits - 1, and kAngleUnits + 5 gives 5.
int16_t WrapAngle32(int32_t angle) {
  int32_t r = angle % kAngleUnits;
  if (r < 0) r += kAngleUnits;
  return static_cast<int16_t>(r);
}

}  // namespace

Enemy* SpawnEnemy(int32_t code, double x, double y, int32_t angle, int32_t mapCol, int32_t mapRow,
                  int16_t moveDir, int16_t pushOutDir, uint8_t mustKill, int16_t param,
                  uint8_t verticalVariant, uint8_t dormant, uint8_t upperSubRange,
                  int16_t startOffset) {
  // The normal bands take no newcomers once the stage is cleared.
  const bool normalBand = code >= SpawnCode(BAND_NORMAL_A, 0) && code < SpawnCode(BAND_FOREGROUND, 0);
  // A negative code is always below SpawnCode(BAND_NORMAL_A, 0), so it is never counted as a
  // normal-band code and is never refused here, whatever band its absolute value falls in.
  if (normalBand && StageClearFlag == 1) return nullptr;
  // INT32_MIN has no positive counterpart; it is no spawn code.
  if (code == INT32_MIN) return nullptr;
  const int32_t positive = code < 0 ? -code : code;
  // The slot search gets the raw param, and a negative param selects the fixed slot. The param is
  // clamped only after the search.
  Enemy* found = FindFreeEnemySlot(positive, param, upperSubRange, startOffset);
  if (found == nullptr) return nullptr;
  Enemy& enemy = *found;
  const int slot = enemy.slot;
  // A fixed slot may still hold a live object, and a free slot one freed in
  // this frame that its next update has not yet released: either ends
  // properly (its parts, solid-list entry and must-kill counts are released)
  // before the slot is reused.
  ReleaseEnemy(enemy);
  // A negative param has already chosen the slot, so the enemy's `frame` starts at 0 instead.
  if (param < 0) param = 0;

  ClearEnemy(enemy);
  enemy.state = ENEMY_SPAWNED;
  const int16_t band = GetSpawnCodeBand(positive);
  // Both the band's end mark and the chosen sub-range's end mark must cover the new slot. Code
  // that walks the band up to a mark would otherwise miss this enemy.
  RaiseMark(BandEnd[band], slot);
  RaiseMark(*SubRangeMark(band, upperSubRange), slot);

  // The type is the code's offset within its band. A code 6 past its band's first code gives type
  // 6.
  enemy.type = positive - SpawnCode(band, 0);
  enemy.x = x;
  enemy.y = y;
  // A negative angle aims the enemy at the player's first hit circle.
  if (angle < 0) angle = GetAngleTo(x, y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  enemy.spawnAngle = angle % kAngleUnits;
  enemy.bodyAngle = static_cast<int16_t>(angle % kAngleUnits);
  enemy.viewMargin = 32.0;
  enemy.mapCol = mapCol;
  enemy.mapRow = mapRow;
  enemy.mustKill = mustKill;
  enemy.verticalVariant = verticalVariant;
  enemy.dormant = dormant;
  enemy.moveDir = moveDir;
  enemy.pushOutDir = pushOutDir;
  enemy.frame = param;
  // Only a mustKill of exactly 1 is counted. Other non-zero values are stored in the enemy but
  // leave MustKillCount unchanged.
  if (mustKill == 1) ++MustKillCount;
  return &enemy;
}

Enemy* SpawnEnemyBasic(int32_t code, double x, double y, int32_t angle, int32_t mapCol,
                       int32_t mapRow, uint8_t mustKill, int16_t param, uint8_t verticalVariant,
                       uint8_t dormant, uint8_t upperSubRange, int16_t startOffset) {
  return SpawnEnemy(code, x, y, angle, mapCol, mapRow, 0, 0, mustKill, param, verticalVariant,
                    dormant, upperSubRange, startOffset);
}

// Missiles are refused outright while the stage is cleared; unlike bullets, no kind or flag
// overrides this.
void SpawnEnemyMissile(int32_t type, double x, double y, double angle, int16_t ownerSlot) {
  if (StageClearFlag == 1) return;
  EnemyMissile* missile = nullptr;
  // Owners below kFirstHalfOwnerEnd try the first half of the pool first, and everyone else tries
  // the second half first. Each falls back to the other half, so a full preferred half still lets
  // the missile spawn while the pool has room.
  if (ownerSlot < kFirstHalfOwnerEnd) {
    missile = FindFreeEnemyMissileSlot(0, kEnemyMissileHalf);
    if (missile == nullptr) missile = FindFreeEnemyMissileSlot(kEnemyMissileHalf, kEnemyMissilePoolSize);
  } else {
    missile = FindFreeEnemyMissileSlot(kEnemyMissileHalf, kEnemyMissilePoolSize);
    if (missile == nullptr) missile = FindFreeEnemyMissileSlot(0, kEnemyMissileHalf);
  }
  if (missile == nullptr) return;
  ClearEnemyMissile(*missile);
  missile->state = MISSILE_WAITING;
  missile->type = type;
  missile->x = x;
  missile->y = y;
  // The angle is truncated to a whole 16-bit value before the sign test. A fractional angle such
  // as -0.5 truncates to 0 and does not aim at the player.
  int16_t whole = TruncateAngle(angle);
  if (whole < 0) whole = GetAngleTo(x, y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  missile->heading = whole % kAngleUnits;
  missile->activeMargin = -1.0;
  missile->despawnMargin = 32.0;
}

// The part starts at the owner's position, with the attach offsets kept apart from that position.
// Its list slot and owner slot are stored so that FreeListedPart can later tell whether a pool
// entry still belongs to this owner's list.
int16_t SpawnEnemyPart(int16_t listSlot, int16_t type, double attachX, double attachY,
                       int32_t angle, Enemy& owner, EnemyPart* parent, int16_t param) {
  int16_t index = -1;
  EnemyPart* part = FindFreeEnemyPartSlot(index);
  if (part == nullptr) return -1;
  ClearEnemyPart(*part);
  part->state = PART_CREATED;
  part->type = type;
  part->x = owner.x;
  part->y = owner.y;
  part->attachX = attachX;
  part->attachY = attachY;
  part->aimAngle = angle;
  part->drawAngle = angle;
  part->owner = &owner;
  part->parent = parent;
  part->viewMargin = 32.0;
  part->listSlot = listSlot;
  part->ownerSlot = owner.slot;
  part->frame = param;
  return index;
}

namespace {

// An entry about to be overwritten frees the part it named, but only while
// that part is still this owner's part of this list and slot: a listed part
// may have freed itself and its pool index been reused since, by another
// owner or by this owner's other list, and that newer part must live on.
void FreeListedPart(Enemy& owner, int16_t entry, int16_t listSlot, uint8_t inFrontList) {
  EnemyPart* old = GetListedPart(owner, entry);
  if (old == nullptr || old->state == PART_FREE) return;
  if (old->owner != &owner || old->listSlot != listSlot || old->inFrontList != inFrontList) return;
  ClearEnemyPart(*old);
}

}  // namespace

void SpawnEnemyPartInBackList(int16_t listSlot, int16_t type, double attachX, double attachY,
                              int32_t angle, Enemy& owner, EnemyPart* parent, int16_t param) {
  // A list slot outside the back list returns before the owner is touched, so the entry and the
  // count stay as they were.
  if (listSlot < 0 || listSlot >= kEnemyBackParts) return;
  FreeListedPart(owner, owner.partListA[listSlot], listSlot, 0);
  // The entry is set to -1 before the spawn, so if the spawn fails the entry no longer names the
  // part just freed.
  owner.partListA[listSlot] = -1;
  const int16_t index = SpawnEnemyPart(listSlot, type, attachX, attachY, angle, owner, parent, param);
  if (index < 0) {
    // When the part pool is full, the whole owner is freed rather than left without this part.
    owner.state = ENEMY_FREE;
    return;
  }
  owner.partListA[listSlot] = index;
  // partCountA covers the highest list slot filled so far. For example, list slot 5 raises a count
  // of 3 to 6, and a count of 8 stays 8.
  if (owner.partCountA < listSlot + 1) owner.partCountA = static_cast<int16_t>(listSlot + 1);
  EnemyPartPool[index].brightness = kBehindBrightness;
}

void SpawnEnemyPartInFrontList(int16_t listSlot, int16_t type, double attachX, double attachY,
                               int32_t angle, Enemy& owner, EnemyPart* parent, int16_t param) {
  if (listSlot < 0 || listSlot >= kEnemyFrontParts) return;
  // Only the front list wraps the angle into 0 to kAngleUnits - 1. The back list stores the
  // caller's angle as given.
  angle = WrapAngle32(angle);
  FreeListedPart(owner, owner.partListB[listSlot], listSlot, 1);
  owner.partListB[listSlot] = -1;
  const int16_t index = SpawnEnemyPart(listSlot, type, attachX, attachY, angle, owner, parent, param);
  if (index < 0) {
    owner.state = ENEMY_FREE;
    return;
  }
  owner.partListB[listSlot] = index;
  // This flag is set after the spawn, and FreeListedPart later checks it to tell a front-list part
  // from a back-list part with the same list slot.
  EnemyPartPool[index].inFrontList = 1;
  if (owner.partCountB < listSlot + 1) owner.partCountB = static_cast<int16_t>(listSlot + 1);
}

EnemyBullet* SpawnEnemyBullet(double x, double y, double speed, double angle, int32_t kind,
                              int16_t ownerSlot, double spawnMargin, uint8_t rawSpeed,
                              uint8_t ignoreStageClear, uint8_t cullOffScreen,
                              int16_t speedColumn) {
  // Bullets of kind 15, and bullets whose ignoreStageClear is exactly 1, still spawn after the
  // stage is cleared.
  if (StageClearFlag == 1 && kind != 15 && ignoreStageClear != 1) return nullptr;
  const int16_t whole = TruncateAndWrapAngle(angle);
  // baseSpeed keeps the caller's speed before any difficulty scaling. `speed` holds the scaled
  // value.
  const double baseSpeed = speed;
  if (rawSpeed != 1) speed = 2.0 * ScaleSpeedByDifficulty(speed, speedColumn);
  // The off-screen test runs before the pool search, so a refused bullet never claims a slot. A
  // negative spawnMargin turns the test off.
  if (spawnMargin >= 0 && cullOffScreen == 1 && IsOffScreen(x, y, spawnMargin, 1)) return nullptr;

  int16_t index = -1;
  EnemyBullet* bullet = nullptr;
  // This is the same half-pool split as for missiles: the preferred half is tried first, then the
  // other half.
  if (ownerSlot < kFirstHalfOwnerEnd) {
    bullet = FindFreeEnemyBulletSlot(0, kEnemyBulletHalf, index);
    if (bullet == nullptr) bullet = FindFreeEnemyBulletSlot(kEnemyBulletHalf, kEnemyBulletPoolSize, index);
  } else {
    bullet = FindFreeEnemyBulletSlot(kEnemyBulletHalf, kEnemyBulletPoolSize, index);
    if (bullet == nullptr) bullet = FindFreeEnemyBulletSlot(0, kEnemyBulletHalf, index);
  }
  if (bullet == nullptr) return nullptr;

  ClearEnemyBullet(*bullet);
  bullet->slot = index;
  bullet->ownerSlot = ownerSlot;
  bullet->state = BULLET_SPAWNED;
  bullet->moveAngle = bullet->drawAngle = bullet->spawnAngle = whole;
  bullet->x = bullet->spawnX = x;
  bullet->y = bullet->spawnY = y;
  // `whole` has already been wrapped, so it indexes the trig tables directly. For example, angle 0
  // gives vx = CosTable[0] × speed and vy = SinTable[0] × speed.
  bullet->vx = CosTable[whole] * speed;
  bullet->vy = SinTable[whole] * speed;
  bullet->hitRadius[0] = 2;  // one circle of radius 2 at the centre
  bullet->kind = kind;
  bullet->frame = 4;
  bullet->speed = speed;
  bullet->baseSpeed = baseSpeed;
  bullet->frameCount = 0;
  // The culling flag is copied into `seen`.
  bullet->seen = cullOffScreen;
  bullet->cullMargin = 64.0;
  bullet->onScreenMargin = 16.0;
  bullet->value4 = bullet->value5 = 0.0;
  bullet->beamOffsetX = bullet->beamOffsetY = 0.0;
  bullet->beamEndX = bullet->beamEndY = -9999.0;
  bullet->beamPicture = bullet->beamWidth = -1;
  bullet->muzzleFrame = 0;
  return bullet;
}

void LinkEnemyBulletToPart(EnemyBullet* bullet, EnemyPart* part, double offsetX, double offsetY,
                           int32_t value) {
  // A null bullet, which is what a refused spawn returns, is skipped. This lets callers pass the
  // spawn result straight in.
  if (bullet == nullptr) return;
  bullet->beamOffsetX = offsetX;
  bullet->beamOffsetY = offsetY;
  bullet->anchorPart = part;
  bullet->workA = value;
}

void LinkEnemyBullets(EnemyBullet* bullet, EnemyBullet* parent) {
  if (bullet == nullptr) return;
  bullet->parentBullet = parent;
}
