// The enemy-part dispatcher and placement. Parts are the guns, legs, arms,
// wheels and plates of an enemy, each named in one of its owner's two part
// lists and updated right after the owner's behaviour. A part runs the
// behaviour of its type (by AREA or stage), ages, takes the mech's shots
// (parts with their own hit points) and follows its owner's and parent's
// death. Placement puts a part on its owner or on a parent part, turned with
// their angle and mirrored with their facing (attach offsets are written for
// the left-facing pose at scale 100).
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

void UpdateEnemyPart(EnemyPart& part, int16_t slot);

// Circle index 0-5 (others ignored); offsets for the left-facing pose.
void SetEnemyPartHitCircle(EnemyPart& part, int16_t index, int16_t radius, int16_t dx, int16_t dy);
// As SetEnemyHitPoints.
void SetEnemyPartHitPoints(EnemyPart& part, int32_t hp, uint8_t scored);
// Nothing for a part that cannot be damaged (hp below 0); otherwise the hit
// points drop with a hit sound, the part flashes while it lives on, and at 0
// or below it is destroyed (state 3) and scores.
void DamageEnemyPart(EnemyPart& part, int32_t damage);

void PlacePartOnOwner(EnemyPart& part);
void PlacePartOnOwnerUnmirrored(EnemyPart& part);
// From the part's second update on it closes 1/n of the way to its place per
// update.
void PlacePartOnOwnerLagged(EnemyPart& part, int16_t n);
// Nothing while the parent is not yet ACTIVE.
void PlacePartOnParent(EnemyPart& part);
void PlacePartOnParentUnmirrored(EnemyPart& part);
void PlacePartOnParentLagged(EnemyPart& part, int16_t n);

// The part's fire gate: true (and the cooldown started) once its fire timer
// has reached the difficulty-scaled interval, the last cooldown ran out and
// the owner is not turning.
bool TryStartPartFireCooldown(EnemyPart& part, int16_t interval, int16_t column);
// The same with the wait and the cooldown scaled separately.
bool TryStartPartFireCooldownSplit(EnemyPart& part, int16_t wait, int16_t cooldown, int16_t column);
