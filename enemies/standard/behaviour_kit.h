// The behaviour kit: what the standard enemies and the stage sets' objects
// all do with their records, their parts and the mech. The readings: the
// parts by list slot, a part's trigger, the way an enemy looks, the mech's
// first hit circle and the on-screen tests; one random angle; hit circles
// set from a table; the solid blocks' set-up and frame start; and the
// aiming terms the guns share: the mount, the forward arc, the idle return.
#pragma once

#include <cstdint>
#include <span>

#include "core/angles.h"
#include "core/game_random.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/view.h"

// The part in a list slot while it is still this enemy's, or null.
inline EnemyPart* GetBackPart(const Enemy& enemy, int slot) {
  return GetOwnedPart(enemy, PartList::kBack, slot);
}
inline EnemyPart* GetFrontPart(const Enemy& enemy, int slot) {
  return GetOwnedPart(enemy, PartList::kFront, slot);
}

// An owner's part lists emptied: every part they still name is freed with
// them, none left in the pool with no owner to update or free it.
inline void FreeAllParts(Enemy& enemy) {
  for (int i = 0; i < enemy.partCountA && i < kEnemyBackParts; ++i) {
    if (EnemyPart* part = GetBackPart(enemy, i)) part->state = PART_FREE;
  }
  for (int i = 0; i < enemy.partCountB && i < kEnemyFrontParts; ++i) {
    if (EnemyPart* part = GetFrontPart(enemy, i)) part->state = PART_FREE;
  }
  enemy.partCountA = 0;
  enemy.partCountB = 0;
}

// The opening of a part's step: a destroyed part vanishes on the spot,
// leaving no wreck of its own. True while the part is active and still hangs
// on its owner (or on `holder`, the part it hangs from), when the rest of
// its step runs.
inline bool VanishOrGoOn(EnemyPart& part, const void* holder) {
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return false;
  }
  return part.state == PART_ACTIVE && holder != nullptr;
}
inline bool VanishOrGoOn(EnemyPart& part) { return VanishOrGoOn(part, part.owner); }

// A missing part counts as an idle one.
inline int16_t GetPartTrigger(const EnemyPart* part) { return part != nullptr ? part->trigger : 0; }

// The way an enemy looks: 512 while it faces left (facing 0-1), else 0.
inline int16_t GetFacingViewAngle(const Enemy& enemy) { return enemy.facing < 2 ? 512 : 0; }
inline bool IsFacingLeft(const Enemy& enemy) { return enemy.facing < 2; }
inline bool IsTurning(const Enemy& enemy) { return enemy.facing % 3 != 0; }

// The point enemies aim at: the centre of the mech's first hit circle.
inline double PlayerAimX() { return GetPlayerHitCircleX(0); }
inline double PlayerAimY() { return GetPlayerHitCircleY(0); }

inline bool IsOnScreenAt(double x, double y, double margin) {
  return !IsOffScreen(x, y, margin, 1);
}

// One hit circle of a table: radius and offset, authored facing left.
struct HitCircleRow {
  int16_t radius, x, y;
};

// The first circles of a body or a part, one per row; the circles after
// them stay as they are.
inline void SetHitCircles(Enemy& enemy, std::span<const HitCircleRow> circles) {
  int16_t index = 0;
  for (const HitCircleRow& c : circles) SetEnemyHitCircle(enemy, index++, c.radius, c.x, c.y);
}
inline void SetPartHitCircles(EnemyPart& part, std::span<const HitCircleRow> circles) {
  int16_t index = 0;
  for (const HitCircleRow& c : circles) SetEnemyPartHitCircle(part, index++, c.radius, c.x, c.y);
}
// A part that changes its shape: the rows, and the list ends after them.
inline void ReplacePartHitCircles(EnemyPart& part, std::span<const HitCircleRow> circles) {
  SetPartHitCircles(part, circles);
  for (size_t i = circles.size(); i < kEnemyPartHitCircles; ++i) part.hitRadius[i] = -1;
}

// A body goes down as a falling wreck where it was drawn: no fall speed
// yet, airborne, no box below its feet, its frame clock and its sink
// distance (point0X) from 0, its visual offsets folded into its y.
inline void StartBodyWreckFall(Enemy& enemy) {
  enemy.vy = 0;
  enemy.state = ENEMY_WRECK_FALLING;
  enemy.airborne = 1;
  enemy.boxDown = 0;
  enemy.frameCount = 0;
  enemy.point0X = 0;
  enemy.y += enemy.visualOffsetY;
  enemy.visualOffsetY = 0;
  enemy.visualOffsetY2 = 0;
}

// A solid block (a lift, a dropping ceiling, a foothold) that nothing can
// damage: its body box, registered as a block that the mech and the walkers
// stand on and are pushed by. False when the solid list was full and the
// block is freed.
inline bool SetUpSolidBlock(Enemy& block, int16_t halfWidth, int16_t up, int16_t down) {
  SetEnemyHitPoints(block, -1, 0);
  SetEnemyBodyBox(block, halfWidth, up, down, -1);
  RegisterSolidEnemy(block, kSolidKindBlock);
  return block.state != ENEMY_FREE;
}

// The terrain carries what stands on a block by the block's move since its
// position was kept: at the end of its set-up and at the start of each of
// its frames.
inline void KeepBlockPosition(Enemy& block) {
  block.lastSeenX = block.x;
  block.lastSeenY = block.y;
}

// The deck of a sliding platform or a lift, which carries whatever stands
// on it: 96 px wide, 16 px above its centre and 12 below, undamageable,
// shown from its first picture; point0X and point0Y keep the height it was
// put at. False when the solid list was full and the deck is gone.
inline constexpr int16_t kDeckHalfWidth = 48;
inline constexpr int16_t kDeckUp = 16;
inline constexpr int16_t kDeckDown = 12;
inline bool SetUpDeck(Enemy& deck) {
  deck.frame = 0;
  deck.state = ENEMY_ACTIVE;
  deck.viewMargin = 48;
  if (!SetUpSolidBlock(deck, kDeckHalfWidth, kDeckUp, kDeckDown)) return false;
  deck.point0X = deck.point0Y = deck.y;
  KeepBlockPosition(deck);
  return true;
}

// The start of a solid block's frame: on its first it is set up (false);
// on each while it is active its position is kept (true).
inline bool BeginBlockFrame(Enemy& block, void (*setUp)(Enemy&)) {
  if (block.state == ENEMY_SPAWNED) {
    setUp(block);
    return false;
  }
  if (block.state != ENEMY_ACTIVE) return false;
  KeepBlockPosition(block);
  return true;
}

// Something stands on the block: the mech rides it, or a body of bands 1-2
// has it under its feet.
inline bool IsBlockStoodOn(const Enemy& block) {
  return RiddenEnemy == block.slot || IsEnemyStoodOn(block);
}

// A block that has given way (a platform, a scaffold) drops ever faster, by
// 0.1 more each frame up to 4.8 px a frame, and is gone once out of the view
// by its margin. False once gone.
inline constexpr double kGiveWayFallStep = 0.1;
inline constexpr double kGiveWayFallSpeed = 4.8;
inline bool DropBlockOutOfView(Enemy& block) {
  block.vy = ApproachDouble(block.vy, kGiveWayFallStep, kGiveWayFallSpeed);
  block.y += block.vy;
  if (!IsOffScreen(block.x, block.y, block.viewMargin, 1)) return true;
  block.state = ENEMY_FREE;
  return false;
}

// A puff of dust or steam, half see-through: six pictures of
// `framesPerPicture` frames each, then as long again of nothing before it
// goes. False once it has gone.
inline bool StepPuffPictures(Effect& puff, int16_t margin, int32_t framesPerPicture) {
  if (puff.state == EFFECT_SPAWNED) {
    puff.state = EFFECT_RUNNING;
    puff.blendMode = kEffectBlendAlpha;
    puff.blendValue = 128;
    puff.frame = 0;
    puff.margin = margin;
  }
  if (puff.age % framesPerPicture == 0) {
    ++puff.frame;
    if (puff.frame > 6) {
      puff.state = EFFECT_FREE;
      return false;
    }
  }
  return true;
}

// Turns toward an angle by at most step, landing exactly on it when it is
// within reach (the guns and the bomber wait for their angle to be reached).
inline double TurnExactlyToward(double target, double current, double step) {
  const double d = GetAngleDifference(target, current);
  if (d <= step && d >= -step) return WrapAngle(target);
  return TurnAngleTowards(target, current, step);
}

inline bool IsWithinAngle(double a, double b, double tolerance) {
  const double d = GetAngleDifference(a, b);
  return d <= tolerance && d >= -tolerance;
}

inline double GetOwnerFacingDirection(const EnemyPart& part) {
  return part.owner->facing < 2 ? 512.0 : 0.0;
}

// How far a gun part kicks back when it fires, and how fast an idle gun
// turns back to its rest.
inline constexpr double kGunRecoil = 6.0;
inline constexpr double kIdleTurn = 4.8;

// The part sits on its owner, facing its way, bobbing with its body and
// pulled back by its recoil, its angles kept on the owner's side.
inline void MountPartOnOwner(EnemyPart& part, double side, uint8_t secondOffset) {
  part.facing = part.owner->facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(side, part, secondOffset);
  MirrorPartAngles(part);
}

// 128 either side of the way the owner faces, turned with its body.
inline double ClampToForwardArc(const EnemyPart& part, double angle) {
  const Enemy& owner = *part.owner;
  return owner.facing < 2 ? ClampAngleToArc(angle, 384, 640, owner.bodyAngle)
                          : ClampAngleToArc(angle, 896, 128, owner.bodyAngle);
}

// The standard laser beam (bullet kind 9) fired by a part along `angle`
// (FireLinkedBeam: along the part's aim) and hung on it:
// it burns from the part's muzzle (`along` and `across` the part's aim) at
// the given width (0: a sight line), grows at 15 px a frame whatever the
// difficulty and follows the part's aim, its strength the part's trigger.
// Beams die with the stage clear unless `ignoreStageClear` (a scripted
// scene's beam burns on). Null, and nothing linked, when the pool refused it.
inline EnemyBullet* FireLinkedBeamAt(EnemyPart& part, double angle, double along, double across,
                                     int32_t width, uint8_t ignoreStageClear = 0) {
  EnemyBullet* beam = SpawnEnemyBullet(0, 0, 15, angle, BULLET_LASER_BEAM, part.ownerSlot, -1, 1,
                                       ignoreStageClear, 1, 0);
  LinkEnemyBulletToPart(beam, &part, along, across, width);
  return beam;
}
inline EnemyBullet* FireLinkedBeam(EnemyPart& part, double along, double across, int32_t width,
                                   uint8_t ignoreStageClear = 0) {
  return FireLinkedBeamAt(part, part.aimAngle, along, across, width, ignoreStageClear);
}

// A jet flame's loop of pictures: on every even frame the next one, from
// the last back to the first.
inline void StepFlamePictures(EnemyPart& flame, int32_t first, int32_t last) {
  if (flame.frameCount % 2 != 0) return;
  if (++flame.frame > last) flame.frame = first;
}
