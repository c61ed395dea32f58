// Stage 42: the final boss's weapon parts. The backpack the flying form
// takes on in mid-air (its frame, the upper beam unit and the beam cannon),
// the segments of the core drone (tail, legs, head, missile gun, jets and
// beam emitter), the fists with their gatling, cluster launcher and shotgun,
// and the armour plates with their gun, beam, missile launcher and missile
// hatches. The flying form's weapons fire only in its armed fight (subState
// 100); the backpack frame and the beam unit move its docking script on.
#pragma once

#include <cstdint>

#include "stages/stage42_set.h"
#include "world/enemy_pools.h"

// Backpack variants (its start frame; the beam unit's frame turns 2 when it
// is broken).
enum Stage42BackpackVariant : int32_t {
  BACKPACK42_FRAME = 0,
  BACKPACK42_BEAM_UNIT = 1,
  BACKPACK42_BEAM_UNIT_BROKEN = 2,
  BACKPACK42_BEAM_CANNON = 3,
};
// Drone segment variants.
enum Stage42DroneSegment : int32_t {
  DRONE42_TAIL = 0,
  DRONE42_LEG_UPPER = 1,
  DRONE42_LEG_LOWER = 2,
  DRONE42_HEAD = 3,
  DRONE42_MISSILE_GUN = 4,
  DRONE42_JET = 5,  // and 6, its second picture
  DRONE42_BEAM_EMITTER = 7,
};
// Fist pictures: plain, the gatling's four, the cluster launcher, the shotgun.
enum Stage42FistPicture : int32_t {
  FIST42_PLAIN = 0,
  FIST42_GATLING_FIRST = 1,
  FIST42_GATLING_LAST = 4,
  FIST42_CLUSTER = 5,
  FIST42_SHOTGUN = 6,
};
// Armour variants.
enum Stage42ArmorVariant : int32_t {
  ARMOR42_GUN_PLATE = 0,
  ARMOR42_BEAM_PLATE = 1,
  ARMOR42_MISSILE_PLATE = 2,
  ARMOR42_HATCH = 3,          // its pictures 3 (shut) to 6 (open)
  ARMOR42_HATCH_OPEN = 6,
  ARMOR42_GUN_PLATE_LAYER = 7,
  ARMOR42_BEAM_PLATE_LAYER = 8,
  ARMOR42_MISSILE_PLATE_LAYER = 9,
};

// The slide of the backpack frame from 1216 px right of the body, 9.6 px a
// frame; the beam unit drops from 90 px above by 4 a frame, waits 24 frames
// and turns level by 1 a frame.
inline constexpr double kStage42BackpackSlide = 9.6;
inline constexpr double kStage42BeamUnitDrop = 4;
inline constexpr int32_t kStage42BeamUnitWait = 24;
// The weapons wait 280 frames of their own before their first shot.
inline constexpr int32_t kStage42WeaponWarmUp = 280;
// The first hatch of the upper row; the hatches open one after the other.
inline constexpr int16_t kStage42FirstHatchSlot = 18;
// The second layers of the gun, beam and missile plates (back slots).
inline constexpr int16_t kStage42PlateLayerSlots[3] = {25, 26, 27};

// Scratch fields of the weapon parts.
// A beam or gun: frames before its next attack may start.
inline int32_t& Stage42WeaponCooldown(EnemyPart& p) { return p.work0; }
// The fist: frames its weapon has been out, and its shots (turns) so far.
inline int32_t& Stage42FistFrames(EnemyPart& p) { return p.work0; }
inline int32_t& Stage42FistShots(EnemyPart& p) { return p.work1; }
// The missile plate: the next missile's angle step (0-5) and tube (0-2).
inline int32_t& Stage42MissileStep(EnemyPart& p) { return p.work0; }
inline int32_t& Stage42MissileTube(EnemyPart& p) { return p.work1; }
// The missile gun and beam emitter: their place in the drone's cycle of
// three bursts and one beam (0-3).
inline int32_t& Stage42DroneTurn(EnemyPart& p) { return p.work0; }
// A hatch: the frames it has stood open.
inline int32_t& Stage42HatchOpenFrames(EnemyPart& p) { return p.work0; }
// The backpack frame: 1 once its tumble has begun; the beam unit: frames
// since it came down; a tumbling piece's velocity.
inline int32_t& Stage42TumbleBegun(EnemyPart& p) { return p.work0; }
inline int32_t& Stage42BeamUnitDocked(EnemyPart& p) { return p.work0; }
inline double& Stage42TumbleVX(EnemyPart& p) { return p.value0; }
inline double& Stage42TumbleVY(EnemyPart& p) { return p.value1; }

void UpdateStage42BossBackpackPart(EnemyPart& part);  // part type 31
void UpdateStage42CoreDronePart(EnemyPart& part);     // part type 32
void UpdateStage42BossFistPart(EnemyPart& part);      // part type 33
void UpdateStage42BossArmorPart(EnemyPart& part);     // part type 34

void RegisterStage42WeaponParts();
