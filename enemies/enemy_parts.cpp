// The enemy-part dispatcher and placement.
#include "enemies/enemy_parts.h"

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/shot_hits.h"
#include "enemies/shot_reach.h"
#include "enemies/stage_routing.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {


bool IsTurning(const Enemy* owner) { return owner != nullptr && owner->facing % 3 != 0; }

double OwnerScale(const EnemyPart& part) {
  return part.owner != nullptr ? part.owner->drawScale / 100.0 : 1.0;
}

void PlaceOnOwner(EnemyPart& part, bool mirrored) {
  if (part.owner == nullptr) return;
  const Enemy& owner = *part.owner;
  const double s = OwnerScale(part);
  const double m = (mirrored && owner.facing >= 2) ? -1.0 : 1.0;
  part.positioned = 1;
  part.x = GetRotatedX(owner.x, s * m * part.attachX, s * part.attachY, owner.bodyAngle);
  part.y = GetRotatedY(owner.y, s * m * part.attachX, s * part.attachY, owner.bodyAngle);
}

void PlaceOnParent(EnemyPart& part, bool mirrored) {
  if (part.parent == nullptr) return;
  const EnemyPart& parent = *part.parent;
  if (parent.state < PART_ACTIVE) return;
  const double s = OwnerScale(part);
  const double m = (mirrored && parent.facing >= 2) ? -1.0 : 1.0;
  part.positioned = 1;
  part.x = GetRotatedX(parent.x, s * m * part.attachX, s * part.attachY, parent.drawAngle);
  part.y = GetRotatedY(parent.y, s * m * part.attachX, s * part.attachY, parent.drawAngle);
}

// Placed exactly in the first frames, then closing 1/n of the way per update.
template <typename Place>
void PlaceLagged(EnemyPart& part, int16_t n, Place place) {
  if (part.frameCount <= 1) {
    place(part);
    return;
  }
  const double oldX = part.x;
  const double oldY = part.y;
  place(part);
  const double steps = n < 1 ? 1.0 : n;
  part.x = oldX + (part.x - oldX) / steps;
  part.y = oldY + (part.y - oldY) / steps;
}

// The aim point a part offers a shot that asks for a target: once per shot
// (every offer of the same point gives the same result), while the part is on
// screen, alive and in sight (an armour part also while its owner lives).
void OfferAimPoint(const EnemyPart& part, int16_t s) {
  if (Shots.beamHitState[s] == 0) return;
  const Enemy* owner = part.owner;
  if (IsOffScreen(part.x, part.y, part.viewMargin, 1) || part.hp <= 0) return;
  if (part.damageMode < 1 && (owner == nullptr || owner->hp <= 0)) return;
  // A point the shot would not take needs no line of sight.
  if (!WouldTakeBeamHit(s, part.x, part.y + part.visualOffsetY)) return;
  if (IsLineBlocked(Shots.x[s], Shots.y[s], part.x, part.y)) return;
  RecordBeamHit(s, part.x, part.y + part.visualOffsetY);
}

// The mech's shots against a part (step 7 of the update).
void TestShotsOnPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  // The part does not move while the shots are tried.
  const PlacedPartCircles circles = PlacePartCircles(part);
  const HitBox box = GetPartShotBox(part, circles);
  int16_t slots[kShotPoolSize];
  const int length = GatherShotsToTest(box, slots);
  for (int k = 0; k < length; ++k) {
    const int16_t s = slots[k];
    if (Shots.state[s] != SHOT_ACTIVE) continue;
    // Armour parts only offer aim points to the shots that ask for one.
    if (part.damageMode < 1 && Shots.beamHitState[s] == 0) continue;

    if (Shots.beam[s] == 1 && part.damageMode >= 1) {
      double endX = Shots.beamEndX[s];
      double endY = Shots.beamEndY[s];
      const int16_t v =
          SweepTestEnemyPart(endX, endY, Shots.x[s], Shots.y[s], Shots.ringRadius[s][0], part);
      if (v >= -1 && Shots.hitsEnemies[s] == 1) {
        DamageEnemyPart(part, Shots.damage[s]);
        if (v == -1 || v > Shots.damage[s]) StopBeamAt(s, endX, endY);
      }
      continue;
    }
    if (Shots.hitsEnemies[s] != 1) continue;
    if (part.damageMode < 1) {
      // Armour takes no shots itself (its owner pays for them); it only offers
      // its aim point.
      OfferAimPoint(part, s);
      continue;
    }

    const bool mayTouch = ShotMayTouch(s, box);
    if (!mayTouch && Shots.beamHitState[s] == 0) continue;  // nothing can come of it
    const RingHit hit = TestShotRingsOn(
        s, mayTouch, box,
        [&part, &circles](double x, double y, int16_t radius, double& hx, double& hy, int16_t& hr) {
          return HitTestPlacedPartCircles(x, y, radius, part, circles, hx, hy, hr);
        },
        [&] { OfferAimPoint(part, s); });
    if (!hit.Hit()) continue;

    const int16_t d =
        static_cast<int16_t>(TruncateToInt(Shots.damage[s] * Shots.ringFactor[s][hit.firstRing]));
    if (Shots.projectile[s] == 1) {
      const bool passes = Shots.piercing[s] == 1 && hit.best != -1 && hit.best <= d;
      if (!passes) {
        Shots.state[s] = SHOT_IMPACT;
        Shots.groupId[s] = s;
        if (owner != nullptr) owner->partHitGroup = s;
      }
      SpawnProjectileHitEffect(s, part.hp);
    } else if (Shots.bladeHit[s] == 1) {
      SpawnBladeHitEffect(s, hit.ringX, hit.ringY, hit.ringRadius, hit.circleX, hit.circleY,
                          hit.circleRadius, part.hp);
      // A guard parries a slash that comes at the owner's front.
      if (part.damageMode == 2 && owner != nullptr &&
          ((owner->facing == 0 && Shots.kind[s] == BLADE_SLASH_REVERSE) ||
           (owner->facing == 3 && Shots.kind[s] == BLADE_SLASH))) {
        Shots.groupId[s] = s;
        owner->partHitGroup = s;
        ComputeContactKnockback(PlayerX, PlayerY, *owner, &part, 0);
      }
    } else if (part.damageMode == 2 && owner != nullptr) {
      owner->partHitGroup = Shots.groupId[s];
    }
    DamageEnemyPart(part, d);
  }
}

}  // namespace

// The slot (the part's pool index) is not needed by the update itself.
void UpdateEnemyPart(EnemyPart& part, int16_t) {
  if (part.state == PART_FREE) {
    ClearEnemyPart(part);
    return;
  }
  Enemy* owner = part.owner;
  if (part.state == PART_ACTIVE && owner != nullptr && owner->state == ENEMY_SPAWNED) return;
  part.prevX = part.x;
  part.prevY = part.y;

  if (EnemyPartBehaviour behaviour = FindEnemyPartBehaviour(part.type)) behaviour(part);

  part.frameCount = (part.frameCount + 1) % kFrameCountWrap;
  if (part.recoil > 0) part.recoil = ApproachDouble(part.recoil, 0.5, 0.0);
  part.fireTimer = part.fireTimer >= 0 ? (part.fireTimer + 1) % kFrameCountWrap : part.fireTimer + 1;
  if (part.fireCooldown > 0) --part.fireCooldown;
  if ((owner != nullptr && owner->awareness == kAwarenessIdle) || PlayerDeathCounter != 0) {
    part.fireTimer = 0;
  }

  if (part.parent != nullptr) {
    part.behindWhenLeft = part.parent->behindWhenLeft;
    part.behindWhenRight = part.parent->behindWhenRight;
  }

  if (part.state == PART_ACTIVE && owner != nullptr && owner->drawScale == 100.0 &&
      part.shotTestMode >= 2 && part.positioned) {
    TestShotsOnPart(part);
  }

  // A part follows its owner's and its parent's end.
  const int16_t ownerState = owner != nullptr ? owner->state : static_cast<int16_t>(ENEMY_FREE);
  const int16_t parentState = part.parent != nullptr ? part.parent->state : -1;
  if (ownerState == ENEMY_FREE || parentState == PART_FREE) {
    part.state = PART_FREE;
  } else if ((part.state == PART_CREATED || part.state == PART_ACTIVE) &&
             (ownerState >= ENEMY_DESTROYED || parentState >= PART_DESTROYED)) {
    part.state = PART_DESTROYED;
  }
}

void SetEnemyPartHitCircle(EnemyPart& part, int16_t index, int16_t radius, int16_t dx, int16_t dy) {
  if (index < 0 || index >= kEnemyPartHitCircles) return;
  part.hitRadius[index] = radius;
  part.hitOffsetX[index] = dx;
  part.hitOffsetY[index] = dy;
}

void SetEnemyPartHitPoints(EnemyPart& part, int32_t hp, uint8_t scored) {
  part.hp = hp;
  part.maxHp = hp;
  if (hp >= 0 && scored == 1) part.scoreValue = ComputeKillScore(hp);
}

void DamageEnemyPart(EnemyPart& part, int32_t damage) {
  if (part.hp < 0) return;
  part.hp -= damage;
  PlaySoundEffect(SE_HIT);
  if (part.hp > 0) {
    part.hitFlash = 128;
  } else {
    part.state = PART_DESTROYED;
    AddScore(part.scoreValue);
  }
}

void PlacePartOnOwner(EnemyPart& part) { PlaceOnOwner(part, true); }
void PlacePartOnOwnerUnmirrored(EnemyPart& part) { PlaceOnOwner(part, false); }
void PlacePartOnParent(EnemyPart& part) { PlaceOnParent(part, true); }
void PlacePartOnParentUnmirrored(EnemyPart& part) { PlaceOnParent(part, false); }

void PlacePartOnOwnerLagged(EnemyPart& part, int16_t n) {
  PlaceLagged(part, n, [](EnemyPart& p) { PlaceOnOwner(p, true); });
}

void PlacePartOnParentLagged(EnemyPart& part, int16_t n) {
  PlaceLagged(part, n, [](EnemyPart& p) { PlaceOnParent(p, true); });
}

bool TryStartPartFireCooldown(EnemyPart& part, int16_t interval, int16_t column) {
  return TryStartPartFireCooldownSplit(part, interval, interval, column);
}

bool TryStartPartFireCooldownSplit(EnemyPart& part, int16_t wait, int16_t cooldown, int16_t column) {
  const int32_t scaledWait = ScaleByDifficulty(wait, column, false);
  if (part.fireTimer < scaledWait || part.fireCooldown > 0 || IsTurning(part.owner)) return false;
  part.fireCooldown = static_cast<int16_t>(ScaleByDifficulty(cooldown, column, false));
  return true;
}
