// Enemy-side hit tests, damage and contact knock-back.
#include "world/enemy_hits.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

// Narrows a hit value to the 16 bits every hit test returns; an hp or damage outside the int16_t
// range is not clamped, so it can come out as a different number.
int16_t Hit16(int32_t value) { return static_cast<int16_t>(value); }

// Player circle c around an arbitrary mech position.
double PlayerCircleX(double playerX, int c) { return playerX + PlayerHitOffsetX[c]; }
double PlayerCircleY(double playerY, int c) { return playerY + GetPlayerHitCircleOffsetY(c); }

// Missile circles turn about (x, y) by drawAngle, with no facing mirror and no visualOffsetY,
// unlike enemy and part circles.
double MissileCircleX(const EnemyMissile& m, int i) {
  return GetRotatedX(m.x, m.hitOffsetX[i], m.hitOffsetY[i], m.drawAngle);
}
double MissileCircleY(const EnemyMissile& m, int i) {
  return GetRotatedY(m.y, m.hitOffsetX[i], m.hitOffsetY[i], m.drawAngle);
}

// A part's circles against a circle, without the state tests: the part's hit
// points at the first touch, else kNoHit.
int16_t TestPartCirclesRaw(double x, double y, int16_t radius, const EnemyPart& part,
                           double& hitX, double& hitY, int16_t& hitRadius) {
  // The list ends at the first negative radius. The out values hold the last circle tried even
  // when nothing touches, so callers should read them only on a hit.
  for (int16_t i = 0; i < kEnemyPartHitCircles && part.hitRadius[i] >= 0; ++i) {
    hitX = GetEnemyPartCircleX(part, i);
    hitY = GetEnemyPartCircleY(part, i);
    hitRadius = part.hitRadius[i];
    // A touch reports the part's hp. The caller applies its own threshold, so a part with hp below
    // -1 that touches still reads as no hit.
    if (IsCircleOverlapping(x, y, radius, hitX, hitY, part.hitRadius[i])) return Hit16(part.hp);
  }
  return kNoHit;
}

// The part's circles (radius 1 and more) against a segment.
bool SweepPartCircles(double& endX, double& endY, double startX, double startY, int16_t radius,
                      const EnemyPart& part) {
  // Radius 0 ends this list, though the point test above still tests a radius-0 circle. Each
  // circle is grown by the mover's radius so the segment can stand for the mover's centre.
  for (int16_t i = 0; i < kEnemyPartHitCircles && part.hitRadius[i] >= 1; ++i) {
    if (HitTestSegmentCircle(endX, endY, startX, startY, GetEnemyPartCircleX(part, i),
                             GetEnemyPartCircleY(part, i),
                             static_cast<double>(part.hitRadius[i]) + radius)) {
      return true;
    }
  }
  return false;
}

// A part of the lists that may be tested at all.
bool IsLiveListedPart(const EnemyPart* part) {
  // Null entries, parts that are not ACTIVE and parts not yet positioned are dropped before any
  // per-part mode test.
  return part != nullptr && part->state == PART_ACTIVE && part->positioned;
}

// Clamps a stored count to the list's array size: a negative count gives 0, and a count of 12
// against a size of 8 gives 8, so the loop never indexes past the list.
int ListCount(int16_t count, int size) {
  if (count < 0) return 0;
  return count < size ? count : size;
}

}  // namespace

// ---- circles ------------------------------------------------------------------

int32_t GetEnemyCircleOffsetX(const Enemy& enemy, int16_t index) {
  // Facing 0 or 1 keeps the offset and 2 or 3 mirrors it, e.g. offset 10 at facing 3 gives -10.
  return enemy.facing < 2 ? enemy.hitOffsetX[index] : -enemy.hitOffsetX[index];
}

int32_t GetEnemyPartCircleOffsetX(const EnemyPart& part, int16_t index) {
  return part.facing < 2 ? part.hitOffsetX[index] : -part.hitOffsetX[index];
}

double GetEnemyCircleX(const Enemy& enemy, int16_t index) {
  return GetRotatedX(enemy.x, GetEnemyCircleOffsetX(enemy, index), enemy.hitOffsetY[index],
                     enemy.bodyAngle);
}

double GetEnemyCircleY(const Enemy& enemy, int16_t index) {
  // Only y takes visualOffsetY, so the turning point is (x, y + visualOffsetY), the same point
  // GetEnemyCircleReach uses.
  return GetRotatedY(enemy.y + enemy.visualOffsetY, GetEnemyCircleOffsetX(enemy, index),
                     enemy.hitOffsetY[index], enemy.bodyAngle);
}

double GetEnemyPartCircleX(const EnemyPart& part, int16_t index) {
  return GetRotatedX(part.x, GetEnemyPartCircleOffsetX(part, index), part.hitOffsetY[index],
                     part.drawAngle);
}

double GetEnemyPartCircleY(const EnemyPart& part, int16_t index) {
  return GetRotatedY(part.y + part.visualOffsetY, GetEnemyPartCircleOffsetX(part, index),
                     part.hitOffsetY[index], part.drawAngle);
}

// ---- enemies ------------------------------------------------------------------

bool HitTestEnemyCircles(double x, double y, int16_t radius, const Enemy& enemy, double& hitX,
                         double& hitY, int16_t& hitRadius) {
  // The body is only rejected for being a solid block; other solid kinds still pass this test.
  if (radius <= 0 || enemy.state != ENEMY_ACTIVE || enemy.solidKind == kSolidKindBlock) {
    return false;
  }
  for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 0; ++i) {
    hitX = GetEnemyCircleX(enemy, i);
    hitY = GetEnemyCircleY(enemy, i);
    hitRadius = enemy.hitRadius[i];
    if (IsCircleOverlapping(x, y, radius, hitX, hitY, enemy.hitRadius[i])) return true;
  }
  return false;
}

int16_t HitTestEnemyAndParts(uint8_t mode, double x, double y, int16_t radius, Enemy& enemy,
                             int16_t& partIndex, uint8_t wantHp, double& hitX, double& hitY,
                             int16_t& hitRadius, uint8_t crushTest) {
  // Reset first, so a kNoHit or a body hit always leaves partIndex at -1.
  partIndex = -1;
  if (IsUntouchable(enemy)) return kNoHit;
  // contactMode 2 makes the body count for both modes, 1 only for the mech (mode 1), 3 or more
  // only for shots and enemies, and 0 or below for neither.
  const bool bodyCounts = mode == 1 ? (enemy.contactMode >= 1 && enemy.contactMode <= 2)
                                    : enemy.contactMode >= 2;
  if (bodyCounts && HitTestEnemyCircles(x, y, radius, enemy, hitX, hitY, hitRadius)) {
    return Hit16(wantHp == 1 ? enemy.hp : enemy.contactDamage);
  }
  // Back list A is tested before front list B, each in stored order, so the first touching part in
  // that order decides the result.
  for (int list = 0; list < 2; ++list) {
    const int16_t* entries = list == 0 ? enemy.partListA : enemy.partListB;
    const int count = list == 0 ? ListCount(enemy.partCountA, kEnemyBackParts)
                                : ListCount(enemy.partCountB, kEnemyFrontParts);
    for (int i = 0; i < count; ++i) {
      const EnemyPart* part = GetListedPart(enemy, entries[i]);
      if (!IsLiveListedPart(part)) continue;
      bool candidate;
      // wantHp takes precedence over crushTest: with wantHp 1, crushTest is ignored and only
      // armour parts are tested.
      if (wantHp == 1) {
        candidate = part->shotTestMode >= 2 && part->damageMode <= 0;
      } else if (crushTest == 1) {
        candidate = part->crushes != 0;
      } else {
        candidate = part->shotTestMode >= 1 && part->shotTestMode <= 2;
      }
      if (!candidate) continue;
      // The part's own hp only decides whether the touch counts (-1 or more). The value reported
      // is the enemy's hp or the part's contactDamage. HitTestEnemyPartCircles also rejects
      // mid-turn parts and untouchable owners.
      if (HitTestEnemyPartCircles(x, y, radius, *part, hitX, hitY, hitRadius) >= -1) {
        partIndex = entries[i];
        return Hit16(wantHp == 1 ? enemy.hp : part->contactDamage);
      }
    }
  }
  return kNoHit;
}

int16_t SweepTestEnemyAndParts(double& endX, double& endY, double startX, double startY,
                               int16_t radius, Enemy& enemy) {
  if (IsUntouchable(enemy)) return kNoHit;
  // These are the same body conditions as the shot test, but the list ends at the first radius
  // below 1.
  if (enemy.state == ENEMY_ACTIVE && enemy.solidKind != kSolidKindBlock && enemy.contactMode >= 2) {
    for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 1; ++i) {
      if (HitTestSegmentCircle(endX, endY, startX, startY, GetEnemyCircleX(enemy, i),
                               GetEnemyCircleY(enemy, i),
                               static_cast<double>(enemy.hitRadius[i]) + radius)) {
        return Hit16(enemy.hp);
      }
    }
  }
  for (int list = 0; list < 2; ++list) {
    const int16_t* entries = list == 0 ? enemy.partListA : enemy.partListB;
    const int count = list == 0 ? ListCount(enemy.partCountA, kEnemyBackParts)
                                : ListCount(enemy.partCountB, kEnemyFrontParts);
    for (int i = 0; i < count; ++i) {
      const EnemyPart* part = GetListedPart(enemy, entries[i]);
      // Only the armour parts shots hit (shotTestMode 2 or more, damageMode 0 or less). Facing and
      // owner are checked inside neither this loop nor SweepPartCircles.
      if (!IsLiveListedPart(part) || part->shotTestMode < 2 || part->damageMode >= 1) continue;
      // A touched part reports the enemy's hp, so armour shields the body. endX/endY have already
      // been moved back to the touch.
      if (SweepPartCircles(endX, endY, startX, startY, radius, *part)) return Hit16(enemy.hp);
    }
  }
  return kNoHit;
}

int16_t HitTestPlayerAgainstEnemy(double playerX, double playerY, Enemy& enemy,
                                  int16_t& partIndex) {
  partIndex = -1;
  // The body must have no solid kind at all, which is stricter than HitTestEnemyCircles, where
  // only blocks are rejected.
  if (PlayerDeathCounter > 0 || enemy.state != ENEMY_ACTIVE || enemy.solidKind != kSolidKindNone) {
    return kNoHit;
  }
  // The mech's three circles are placed around the given position, not the current one. The first
  // value of 0 or more wins, so a contact damage of -1 is no contact here and the next circle is
  // tried.
  for (int c = 0; c < 3; ++c) {
    double hitX = 0, hitY = 0;
    int16_t hitRadius = 0;
    const int16_t v = HitTestEnemyAndParts(1, PlayerCircleX(playerX, c), PlayerCircleY(playerY, c),
                                           PlayerHitRadius[c], enemy, partIndex, 0, hitX, hitY,
                                           hitRadius, 0);
    if (v >= 0) return v;
  }
  // A circle that touched with a negative value may have set partIndex; it is cleared so a miss
  // never names a part.
  partIndex = -1;
  return kNoHit;
}

int16_t CheckPlayerEnemyContact(double playerX, double playerY, Enemy& enemy) {
  // This reports -1 rather than kNoHit, as all of this function's misses do.
  if (enemy.state != ENEMY_ACTIVE || enemy.solidKind != kSolidKindNone) return -1;
  int16_t partIndex = -1;
  int16_t v = HitTestPlayerAgainstEnemy(playerX, playerY, enemy, partIndex);
  // The box is a fallback: it runs only when the circles gave nothing and contactMode makes the
  // body count for the mech.
  if (enemy.contactMode >= 1 && enemy.contactMode <= 2 && v < 0) {
    // The box test runs with the mech's current position.
    if (std::abs(PlayerX - enemy.x) <= PlayerBoxHalfWidth + enemy.contactHalfWidth) {
      const double top = enemy.y + enemy.visualOffsetY - enemy.contactUp;
      const double bottom = enemy.y + enemy.contactDown;
      const double playerTop = PlayerY - PlayerBoxUp;
      const double playerBottom = PlayerY + PlayerBoxDown;
      // A mech box spanning the whole contact span with neither edge inside
      // it is no contact.
      if ((top <= playerTop && playerTop <= bottom) ||
          (top <= playerBottom && playerBottom <= bottom)) {
        // With enemy span 100 to 140, a mech spanning 120 to 160 touches by its top edge.
        // partIndex stays -1, so the knock-back uses the body's motion. A negative contactDamage
        // still ends in -1.
        v = enemy.contactDamage;
      }
    }
  }
  if (v < 0) return -1;
  // partIndex indexes the global part pool directly, as the part list entries do.
  EnemyPart* part = partIndex >= 0 ? &EnemyPartPool[partIndex] : nullptr;
  ComputeContactKnockback(playerX, playerY, enemy, part, v);
  return v;
}

void ComputeContactKnockback(double playerX, double playerY, Enemy& enemy, EnemyPart* part,
                             int16_t damage) {
  // These two values are written before the early return, so an enemy without push still
  // overwrites the previous contact's values, while the angle keeps its last value.
  PlayerPushSpeed = enemy.pushStrength;
  PlayerPushExtraX = enemy.carryDX;
  if (PlayerPushSpeed <= 0) return;
  // pushDir -2 pushes along x away from the enemy, -1 along y, and 0 or more is taken as the angle
  // itself. Below -2, the previous angle stays.
  if (enemy.pushDir == -2) {
    PlayerPushAngle = enemy.x < playerX ? 0 : 512;
  } else if (enemy.pushDir == -1) {
    PlayerPushAngle = enemy.y < playerY ? 256 : 768;
  } else if (enemy.pushDir >= 0) {
    PlayerPushAngle = enemy.pushDir;
  }
  // Drops carry that would act against a horizontal push; angle 0 with extra x -3 leaves extra x
  // at 0.
  if (PlayerPushAngle == 0 && PlayerPushExtraX < 0) PlayerPushExtraX = 0;
  if (PlayerPushAngle == 512 && PlayerPushExtraX > 0) PlayerPushExtraX = 0;

  double factor = enemy.pushFactor;
  // With no positive pushFactor, the push speed becomes at least the object's own move along the
  // push this update. With push 2 and x moving from 50 to 55 at angle 0, the speed becomes 5.
  // Other angles leave the move at 0.
  if (factor <= 0) {
    // Pushed by the object's own movement in this update along the push.
    const double x = part != nullptr ? part->x : enemy.x;
    const double y = part != nullptr ? part->y : enemy.y;
    const double prevX = part != nullptr ? part->prevX : enemy.prevX;
    const double prevY = part != nullptr ? part->prevY : enemy.prevY;
    double moved = 0;
    switch (PlayerPushAngle) {
      case 0: moved = x - prevX; break;
      case 512: moved = prevX - x; break;
      case 256: moved = y - prevY; break;
      case 768: moved = prevY - y; break;
      default: break;
    }
    if (moved > PlayerPushSpeed) PlayerPushSpeed = moved;
    // A factor that was 0 or below ends as 0, so this case gives the enemy no recoil.
    factor = 0;
  }
  // Damage above 1 cancels the recoil and raises the push by half, so speed 4 becomes 6.
  if (damage > 1) {
    factor = 0;
    PlayerPushSpeed *= 1.5;
  }
  // Grounded enemies and those with turnAtLedge 1 take no recoil. Otherwise the recoil is factor
  // times the final push, e.g. 0.5 × 6 = 3.
  enemy.knockbackSpeed =
      (enemy.grounded || enemy.turnAtLedge == 1) ? 0.0 : factor * PlayerPushSpeed;
  // The recoil angle is the push angle plus 512, wrapped by WrapAngleInt.
  enemy.knockbackAngle = WrapAngleInt(static_cast<int16_t>(PlayerPushAngle + 512));
  enemy.sliding = 0;
  enemy.slideEnded = 0;
}

bool IsEnemyTouchingEnemy(Enemy& enemy, Enemy& other, uint8_t crushTest) {
  // Only the other enemy must be no solid kind, and neither enemy's untouchable state is checked
  // here; HitTestEnemyAndParts checks only the other's.
  if (enemy.state != ENEMY_ACTIVE || other.state != ENEMY_ACTIVE ||
      other.solidKind != kSolidKindNone) {
    return false;
  }
  // The first enemy's own circles of radius 1 or more are the movers; its parts take no part. Each
  // is tested as a contact probe (mode 0, wantHp 0).
  for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 1; ++i) {
    double hitX = 0, hitY = 0;
    int16_t hitRadius = 0, partIndex = -1;
    // With crushTest 1, only the other's crushing parts count; otherwise its parts with
    // shotTestMode 1 or 2. A value of -1 or more counts, as it does for shots.
    if (HitTestEnemyAndParts(0, GetEnemyCircleX(enemy, i), GetEnemyCircleY(enemy, i),
                             enemy.hitRadius[i], other, partIndex, 0, hitX, hitY, hitRadius,
                             crushTest) >= -1) {
      return true;
    }
  }
  return false;
}

// ---- missiles, parts and bullets --------------------------------------------

bool IsPlayerTouchingEnemyMissile(const EnemyMissile& missile) {
  // Only flying missiles count. Each of the mech's current circles is tried against every missile
  // circle until the first overlap.
  if (missile.state != MISSILE_FLYING) return false;
  for (int c = 0; c < 3; ++c) {
    const double px = GetPlayerHitCircleX(c);
    const double py = GetPlayerHitCircleY(c);
    for (int i = 0; i < kEnemyMissileHitCircles && missile.hitRadius[i] >= 0; ++i) {
      if (IsCircleOverlapping(px, py, PlayerHitRadius[c], MissileCircleX(missile, i),
                              MissileCircleY(missile, i), missile.hitRadius[i])) {
        return true;
      }
    }
  }
  return false;
}

int16_t HitTestEnemyMissileCircles(double x, double y, int16_t radius, const EnemyMissile& missile,
                                   double& hitX, double& hitY, int16_t& hitRadius) {
  if (missile.state != MISSILE_FLYING) return kNoHit;
  for (int i = 0; i < kEnemyMissileHitCircles && missile.hitRadius[i] >= 0; ++i) {
    hitX = MissileCircleX(missile, i);
    hitY = MissileCircleY(missile, i);
    hitRadius = missile.hitRadius[i];
    if (IsCircleOverlapping(x, y, radius, hitX, hitY, missile.hitRadius[i])) return Hit16(missile.hp);
  }
  return kNoHit;
}

// count stays 0 when the first radius is negative, and unused slots stay zero. The placement holds
// only while the missile neither moves nor turns.
PlacedMissileCircles PlaceMissileCircles(const EnemyMissile& missile) {
  PlacedMissileCircles circles;
  for (int i = 0; i < kEnemyMissileHitCircles && missile.hitRadius[i] >= 0; ++i) {
    circles.x[i] = MissileCircleX(missile, i);
    circles.y[i] = MissileCircleY(missile, i);
    circles.count = static_cast<int16_t>(i + 1);
  }
  return circles;
}

int16_t HitTestPlacedMissileCircles(double x, double y, int16_t radius, const EnemyMissile& missile,
                                    const PlacedMissileCircles& circles, double& hitX, double& hitY,
                                    int16_t& hitRadius) {
  // Radii are still read live from the missile, so the circles must have been placed from this
  // same missile.
  if (missile.state != MISSILE_FLYING) return kNoHit;
  // HitTestEnemyMissileCircles over the placed circles.
  for (int i = 0; i < circles.count; ++i) {
    hitX = circles.x[i];
    hitY = circles.y[i];
    hitRadius = missile.hitRadius[i];
    if (IsCircleOverlapping(x, y, radius, hitX, hitY, missile.hitRadius[i])) return Hit16(missile.hp);
  }
  return kNoHit;
}

int16_t SweepTestEnemyMissile(double& endX, double& endY, double startX, double startY,
                              int16_t radius, const EnemyMissile& missile) {
  // There is no state check here, and the list ends at the first radius of 0 or below.
  for (int i = 0; i < kEnemyMissileHitCircles && missile.hitRadius[i] > 0; ++i) {
    if (HitTestSegmentCircle(endX, endY, startX, startY, MissileCircleX(missile, i),
                             MissileCircleY(missile, i),
                             static_cast<double>(missile.hitRadius[i]) + radius)) {
      return Hit16(missile.hp);
    }
  }
  return kNoHit;
}

namespace {

bool IsPartTestable(const EnemyPart& part) {
  // With a null owner, only the part's own state is checked.
  if (part.owner != nullptr && IsUntouchable(*part.owner)) return false;
  // facing % 3 == 0 passes facing 0 and 3 and fails 1 and 2.
  return part.state == PART_ACTIVE && part.facing % 3 == 0 && part.positioned;
}

}  // namespace

int16_t HitTestEnemyPartCircles(double x, double y, int16_t radius, const EnemyPart& part,
                                double& hitX, double& hitY, int16_t& hitRadius) {
  if (!IsPartTestable(part)) return kNoHit;
  return TestPartCirclesRaw(x, y, radius, part, hitX, hitY, hitRadius);
}

PlacedPartCircles PlacePartCircles(const EnemyPart& part) {
  PlacedPartCircles circles;
  // As with missiles, count stays 0 when the first radius is negative. The placement is valid only
  // until the part moves, turns or changes facing.
  for (int16_t i = 0; i < kEnemyPartHitCircles && part.hitRadius[i] >= 0; ++i) {
    circles.x[i] = GetEnemyPartCircleX(part, i);
    circles.y[i] = GetEnemyPartCircleY(part, i);
    circles.count = static_cast<int16_t>(i + 1);
  }
  return circles;
}

int16_t HitTestPlacedShotTarget(double x, double y, int16_t radius, Enemy& enemy,
                                PlacedShotTarget& placed, int16_t& partIndex, double& hitX,
                                double& hitY, int16_t& hitRadius) {
  // HitTestEnemyAndParts with mode 0, wantHp 1 and crushTest 0, step by step.
  partIndex = -1;
  if (IsUntouchable(enemy)) return kNoHit;
  if (enemy.contactMode >= 2 && radius > 0 && enemy.state == ENEMY_ACTIVE &&
      enemy.solidKind != kSolidKindBlock) {
    // Body circles are placed at the first test that gets this far and reused by later calls with
    // the same PlacedShotTarget, so each pass needs a fresh one per enemy.
    if (!placed.bodyPlaced) {
      for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 0; ++i) {
        placed.bodyX[i] = GetEnemyCircleX(enemy, i);
        placed.bodyY[i] = GetEnemyCircleY(enemy, i);
        placed.bodyCount = static_cast<int16_t>(i + 1);
      }
      placed.bodyPlaced = true;
    }
    // HitTestEnemyCircles over the placed circles.
    for (int16_t i = 0; i < placed.bodyCount; ++i) {
      hitX = placed.bodyX[i];
      hitY = placed.bodyY[i];
      hitRadius = enemy.hitRadius[i];
      if (IsCircleOverlapping(x, y, radius, hitX, hitY, enemy.hitRadius[i])) return Hit16(enemy.hp);
    }
  }
  for (int list = 0; list < 2; ++list) {
    const int16_t* entries = list == 0 ? enemy.partListA : enemy.partListB;
    const int count = list == 0 ? ListCount(enemy.partCountA, kEnemyBackParts)
                                : ListCount(enemy.partCountB, kEnemyFrontParts);
    for (int i = 0; i < count; ++i) {
      const EnemyPart* part = GetListedPart(enemy, entries[i]);
      if (!IsLiveListedPart(part) || part->shotTestMode < 2 || part->damageMode > 0) continue;
      int k = 0;
      while (k < placed.armourCount && placed.armour[k] != part) ++k;
      // Once 8 parts are cached, k stays at 8 for the others, so the live test below places them
      // on every call.
      if (k == placed.armourCount && k < PlacedShotTarget::kArmour) {
        placed.armour[k] = part;
        placed.armourCircles[k] = PlacePartCircles(*part);
        ++placed.armourCount;
      }
      // Both branches apply IsPartTestable, so the cache changes only where the centres come from,
      // not which parts can be hit.
      const int16_t v =
          k < placed.armourCount
              ? HitTestPlacedPartCircles(x, y, radius, *part, placed.armourCircles[k], hitX, hitY,
                                         hitRadius)
              : HitTestEnemyPartCircles(x, y, radius, *part, hitX, hitY, hitRadius);
      if (v >= -1) {
        partIndex = entries[i];
        // As with wantHp 1 in HitTestEnemyAndParts, the enemy's hp is reported, not the part's.
        return Hit16(enemy.hp);
      }
    }
  }
  return kNoHit;
}

int16_t HitTestPlacedPartCircles(double x, double y, int16_t radius, const EnemyPart& part,
                                 const PlacedPartCircles& circles, double& hitX, double& hitY,
                                 int16_t& hitRadius) {
  if (!IsPartTestable(part)) return kNoHit;
  // TestPartCirclesRaw over the placed circles.
  for (int16_t i = 0; i < circles.count; ++i) {
    hitX = circles.x[i];
    hitY = circles.y[i];
    hitRadius = part.hitRadius[i];
    if (IsCircleOverlapping(x, y, radius, hitX, hitY, part.hitRadius[i])) return Hit16(part.hp);
  }
  return kNoHit;
}

int16_t SweepTestEnemyPart(double& endX, double& endY, double startX, double startY,
                           int16_t radius, const EnemyPart& part) {
  if (!IsPartTestable(part)) return kNoHit;
  // The end point has already been moved back when the part's hp is returned.
  return SweepPartCircles(endX, endY, startX, startY, radius, part) ? Hit16(part.hp) : kNoHit;
}

int16_t HitTestPlayerAgainstEnemyPart(const EnemyPart& part) {
  // A damageMode of 0 excludes the part, but negative modes pass, unlike the armour filters that
  // take 0 or below.
  if (PlayerDeathCounter > 0 || part.state != PART_ACTIVE || part.damageMode == 0) return kNoHit;
  for (int c = 0; c < 3; ++c) {
    double hitX = 0, hitY = 0;
    int16_t hitRadius = 0;
    const int16_t v = HitTestEnemyPartCircles(GetPlayerHitCircleX(c), GetPlayerHitCircleY(c),
                                              PlayerHitRadius[c], part, hitX, hitY, hitRadius);
    // This uses the shot threshold of -1 or more, not the 0 or more of player contact.
    if (v >= -1) return v;
  }
  return kNoHit;
}

bool HitTestEnemyBulletCircles(double x, double y, int16_t radius, const EnemyBullet& bullet) {
  if (bullet.state != BULLET_FLYING) return false;
  for (int i = 0; i < kEnemyBulletHitCircles && bullet.hitRadius[i] >= 0; ++i) {
    // Bullet circles are turned by drawAngle about (x, y), with no facing mirror and no
    // visualOffsetY.
    const double cx = GetRotatedX(bullet.x, bullet.hitOffsetX[i], bullet.hitOffsetY[i], bullet.drawAngle);
    const double cy = GetRotatedY(bullet.y, bullet.hitOffsetX[i], bullet.hitOffsetY[i], bullet.drawAngle);
    if (IsCircleOverlapping(x, y, radius, cx, cy, bullet.hitRadius[i])) return true;
  }
  return false;
}

// ---- damage -------------------------------------------------------------------

void DamageEnemy(Enemy& enemy, int32_t damage) {
  if (enemy.hp < 0 || damage <= 0) return;
  enemy.hp -= damage;
  PlaySoundEffect(SE_HIT);
  // With hp 10, damage 4 leaves 6 and sets the flash to 128, while damage 10 or more destroys the
  // enemy and adds its score.
  if (enemy.hp > 0) {
    enemy.hitFlash = 128;
  } else {
    enemy.state = ENEMY_DESTROYED;
    AddScore(enemy.scoreValue);
  }
}
