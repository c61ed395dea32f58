// The standard enemy parts of AREA 3 (stages 25-36): the troopers' legs and
// rifle, the heavy walker's leg segments, beam gun and heavy gun, the walker
// legs and two-piece gun, the large walkers' homing gun, the flyer's flaps,
// the gunship's fan gun, the twelve-legged walker's legs and twin turret and
// an additive glow. An owner makes a gun act through its `trigger` and reads
// the trigger back to stand still while the gun works.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The heavy gun is slot 4 of its owner's back list.
inline constexpr int16_t kHeavyGunSlot = 4;
// What the parts here keep in their scratch fields, besides the meanings
// shared_parts.h names for the parts of every AREA.
// The heavy walker's part: which piece it is, the spawn parameter (0-2 the
// leg segments, 6 the beam gun, 7 the heavy gun).
inline int32_t& HeavyWalkerPiece(EnemyPart& part) { return part.work1; }
// The heavy gun: its cooldown after a shell; the beam gun waits for it.
inline int32_t& HeavyGunCooldown(EnemyPart& gun) { return gun.work0; }
inline int32_t HeavyGunCooldown(const EnemyPart& gun) { return gun.work0; }
// The homing gun: its angle on the body, taken from its spawn angle.
inline double& GunAngleOnBody(EnemyPart& gun) { return gun.value0; }
// The fan gun: the frames of the fan so far, the shots fired, the angle of
// the next shot and the step between shots (toward the far side).
inline int32_t& FanFrames(EnemyPart& gun) { return gun.work0; }
inline int32_t& FanShots(EnemyPart& gun) { return gun.work1; }
inline int32_t& FanShotAngle(EnemyPart& gun) { return gun.work2; }
inline int32_t& FanStep(EnemyPart& gun) { return gun.work3; }
// The twin turret's part: 0 the turret, 1 one of its guns (the spawn parameter).
inline int32_t& TwinTurretPiece(EnemyPart& part) { return part.work1; }

// Trooper leg (type 0; type 18 runs the same): its map parameter is an offset
// into the leg pictures; the back leg lifts its owner with the stride.
void UpdateArea3Type00LegPart(EnemyPart& part);
void UpdateArea3Type18LegPart(EnemyPart& part);
// Trooper rifle: follows the owner's aim and kicks back on each shot.
void UpdateArea3Type01BarrelPart(EnemyPart& part);
// Heavy walker parts by parameter: 0-2 leg segments, 6 beam gun, 7 heavy gun.
void UpdateArea3Type02LegGunPart(EnemyPart& part);
// Walker legs: floor and ceiling walkers (3, 4), large walkers (6, 7) and
// crawler bombs (19, 20).
void UpdateArea3Type03LimbPart(EnemyPart& part);
void UpdateArea3Type04LimbPart(EnemyPart& part);
void UpdateArea3Type06LimbPart(EnemyPart& part);
void UpdateArea3Type07LimbPart(EnemyPart& part);
void UpdateArea3Type19LimbPart(EnemyPart& part);
void UpdateArea3Type20LimbPart(EnemyPart& part);
// The walkers' two-piece gun: mount (parameter 0 floor, 2 ceiling) and
// barrel (1, 3), which fires short bursts.
void UpdateArea3Type05GunPart(EnemyPart& part);
// The large walkers' homing-bullet gun.
void UpdateArea3Type08GunPart(EnemyPart& part);
// The flyer's flaps, which fold back while it dashes.
void UpdateArea3Type09FlapPart(EnemyPart& part);
// The gunship's fan gun: five lobbed shots across the upper half-circle.
void UpdateArea3Type10GunPart(EnemyPart& part);
// The twelve-legged walker's legs (lower list slots 0-5, upper 6-11).
void UpdateArea3Type14ChainPart(EnemyPart& part);
// The twelve-legged walker's turret (parameter 0) and its two guns (1).
void UpdateArea3Type15GunPart(EnemyPart& part);
// Additive glow: a blinking light (parameter 12) or a glow that follows its
// parent's firing.
void UpdateArea3Type21GlowPart(EnemyPart& part);

// The part's fire gate without difficulty scaling: false while fireTimer is
// below frames, the cooldown runs or the owner turns; otherwise the cooldown
// starts at frames.
bool TryStartPartFireCooldownUnscaled(EnemyPart& part, int16_t frames);
