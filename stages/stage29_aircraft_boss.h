// Stage 29: the fight in the sky. The mech stands on jet platforms that
// sway in place while the scenery streams past at flight speed; 128 frames
// after the first platform shows, a large aircraft flies in from the left.
// It flies to the platform the stage events name as its waypoint, brakes,
// and attacks from 460 px behind the mech with one of its two sets (the
// cannon and the flap's three missile guns, or the turret and the hull's
// missile salvo), hovering while it fires. When the waypoint moves on
// (every 960 frames) it finishes its attack, brakes and flies on with the
// other set, ramming through the platforms in its way: a rammed platform
// breaks and falls, and its index is skipped as a waypoint. Only its core
// can kill it; its fall below the view clears the stage.
//
// The stage events (world/stage_scripts.cpp) share with the objects here:
//   StageEventFlags[0]  the waypoint platform's index, 0-8
//   StageEventFlags[1]  1: fly on to the next waypoint (the boss clears it)
//   StageEventFlags[2]  the highest index of a wrecked platform
//   StageScratch[0], StageScratch[1]  the waypoint, written every frame by
//                       the platform whose index is the waypoint's
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage29JetPlatformType = 24;  // enemy types
inline constexpr int16_t kStage29AircraftBossType = 25;
inline constexpr int16_t kStage29JetFlameType = 24;  // part types
inline constexpr int16_t kStage29HullType = 25;
inline constexpr int16_t kStage29TurretType = 26;
inline constexpr int16_t kStage29HatchType = 27;
inline constexpr int16_t kStage29FlapType = 28;
inline constexpr int16_t kStage29RudderType = 29;
inline constexpr int16_t kStage29CannonType = 30;
inline constexpr int16_t kStage29GunType = 31;
inline constexpr int16_t kStage29CoreType = 32;
inline constexpr int32_t kStage29ShellKind = 16;  // bullet kinds
inline constexpr int32_t kStage29MissileKind = 17;
inline constexpr int32_t kStage29ReversedMissileKind = 18;

// The boss's spawn code (band 1) and where it enters: off the view's left
// edge, 128 frames after the first platform (index 0) has shown.
inline constexpr int32_t kStage29AircraftBossCode = 64 + kStage29AircraftBossType;
inline constexpr double kStage29BossEntryX = -160;
inline constexpr double kStage29BossEntryY = 352;
inline constexpr int32_t kStage29BossEntryFrame = 128;
// The waypoint lies this far left of and above its platform.
inline constexpr double kStage29WaypointLeft = 128;
inline constexpr double kStage29WaypointAbove = 48;

// ---- the jet platform ----------------------------------------------------------

// The drift of the deck under the mech: 0 resting, 1 dipping under a
// landing mech, 2 climbing back to its start height, 3 settled with the
// mech aboard.
enum Stage29DeckDrift : int32_t {
  DECK_RESTING = 0,
  DECK_DIPPING = 1,
  DECK_CLIMBING = 2,
  DECK_SETTLED = 3,
};
inline int32_t& Stage29DeckDriftStep(Enemy& platform) { return platform.work0; }
// The y the platform was put at, which it climbs back to.
inline int32_t& Stage29DeckStartY(Enemy& platform) { return platform.work1; }
inline int32_t Stage29DeckStartY(const Enemy& platform) { return platform.work1; }
// Its waypoint index (its map parameter).
inline int32_t& Stage29WaypointIndex(Enemy& platform) { return platform.work2; }
// The deck dips at up to 1.2 px a frame under a landing mech and climbs
// back at 0.8.
inline constexpr double kStage29DeckClimbSpeed = -0.8;

// ---- the aircraft ------------------------------------------------------------------

// The flight phases (subState): to the waypoint, braking, attacking,
// braking to fly on to the next waypoint.
enum Stage29FlightPhase : int16_t {
  FLIGHT_TO_WAYPOINT = 0,
  FLIGHT_BRAKING = 1,
  FLIGHT_ATTACKING = 2,
  FLIGHT_REROUTING = 3,
};
// The attack set: 0 the cannon and the flap's guns, 1 the turret and the
// hull's missiles.
inline int32_t& Stage29AttackSet(Enemy& boss) { return boss.work0; }
inline constexpr int32_t kStage29GunSet = 0;
inline constexpr int32_t kStage29MissileSet = 1;
// The heading it flies along.
inline double& Stage29BossHeading(Enemy& boss) { return boss.spawnAngle; }
// The boss attacks from this far behind the mech.
inline constexpr double kStage29AttackDistance = 460;

// Where the parts hang (list slots).
inline constexpr int16_t kStage29CoreSlot = 0;  // back list
inline constexpr int16_t kStage29CannonSlot = 1;
inline constexpr int16_t kStage29HullSlot = 2;
inline constexpr int16_t kStage29TurretSlot = 3;
inline constexpr int16_t kStage29GlowSlot = 4;
inline constexpr int16_t kStage29RearFlameSlot = 0;  // front list
inline constexpr int16_t kStage29RearRudderSlot = 1;
inline constexpr int16_t kStage29HatchSlot = 2;
inline constexpr int16_t kStage29FrontFlameSlot = 3;
inline constexpr int16_t kStage29FrontRudderSlot = 4;
inline constexpr int16_t kStage29TopGunSlot = 5;
inline constexpr int16_t kStage29MiddleGunSlot = 6;
inline constexpr int16_t kStage29BottomGunSlot = 7;
inline constexpr int16_t kStage29FlapSlot = 8;

inline constexpr int kStage29BossPartCount = 14;
extern const PartTreeRow kStage29BossParts[kStage29BossPartCount];

// The flap's salvo order: -1 before its first salvo, 0 top gun first
// (kind 17), 1 bottom gun first (kind 18).
inline int32_t& Stage29SalvoOrder(EnemyPart& flap) { return flap.work0; }
// A gun keeps the angle it was mounted at.
inline double& Stage29GunMountAngle(EnemyPart& gun) { return gun.value0; }

// ---- the homing missile -----------------------------------------------------------

// Its turn per frame and how fast that fades, the step its speed changes
// by, the whole-number speed it was fired at, and 1 once the boost is over
// and it homes.
inline double& Stage29MissileTurn(EnemyBullet& b) { return b.value0; }
inline double& Stage29MissileTurnFade(EnemyBullet& b) { return b.value1; }
inline double& Stage29MissileSpeedStep(EnemyBullet& b) { return b.value2; }
inline double& Stage29MissileLaunchSpeed(EnemyBullet& b) { return b.value3; }
inline int32_t& Stage29MissileHoming(EnemyBullet& b) { return b.workA; }

void UpdateStage29JetPlatform(Enemy& enemy);     // enemy type 24
void UpdateStage29AircraftBoss(Enemy& enemy);    // enemy type 25
void UpdateStage29JetFlamePart(EnemyPart& part);   // part type 24
void UpdateStage29BossHullPart(EnemyPart& part);   // part type 25
void UpdateStage29BossTurretPart(EnemyPart& part); // part type 26
void UpdateStage29BossHatchPart(EnemyPart& part);  // part type 27
void UpdateStage29BossFlapPart(EnemyPart& part);   // part type 28
void UpdateStage29BossRudderPart(EnemyPart& part); // part type 29
void UpdateStage29BossCannonPart(EnemyPart& part); // part type 30
void UpdateStage29BossGunPart(EnemyPart& part);    // part type 31
void UpdateStage29BossCorePart(EnemyPart& part);   // part type 32
void UpdateStage29ShellBullet(EnemyBullet& bullet);                 // bullet kind 16
void UpdateStage29HomingMissileBullet(EnemyBullet& bullet);         // bullet kind 17
void UpdateStage29Kind18HomingMissileBullet(EnemyBullet& bullet);   // bullet kind 18

void RegisterStage29AircraftBoss();
