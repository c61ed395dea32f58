// Stage 15: the walking boss mech at the end of the stage. It carries a fan
// gun (a main gun whose three barrels fan out and fire volleys), a cannon arm
// that it raises as a shield while the mech faces it, and a wire arm whose
// wire of nine segments stabs at a mech close in front of it, or shoots up to
// the ceiling and hauls the whole boss up, from where it drops back while its
// cannon sprays downward.
//
// Boss fields:
//   work0     climb: 0 none, 1 asked for by the main gun, 2 taken by the wire
//             arm, 3 hauled up; after death the wreck's frames on the ground
//   work1     frames the mech has been outside the boss's front arc
//   work2     fan volleys since the wire last shot out (0-4)
//   work3     the main gun's trigger
//   subState  the cannon arm's trigger (1 while raised as a shield)
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

void UpdateStage15Boss(Enemy& boss);                    // enemy type 24
void UpdateStage15BossLegPart(EnemyPart& part);         // part type 24
void UpdateStage15BossArmPart(EnemyPart& part);         // part type 25
void UpdateStage15BossGunPart(EnemyPart& part);         // part type 26
void UpdateStage15BossCannonArmPart(EnemyPart& part);   // part type 27
void UpdateStage15BossWirePart(EnemyPart& part);        // part type 28

// Where the boss keeps its parts.
inline constexpr int16_t kStage15CannonSlot = 1;  // back list
inline constexpr int16_t kStage15GunSlot = 5;     // back list
inline constexpr int16_t kStage15ArmSlot = 10;    // front list
inline constexpr int16_t kStage15TipSlot = 9;     // front list

// The wire arm's `trigger`.
enum Stage15WireArmState : int16_t {
  WIRE_ARM_IDLE = 0,
  WIRE_ARM_AIMING_UP = 1,
  WIRE_ARM_RISING = 2,
  WIRE_ARM_HAULING = 3,
  WIRE_ARM_HAULED = 4,
  WIRE_ARM_AIMING_STAB = 100,
  WIRE_ARM_STAB_OUT = 101,
  WIRE_ARM_STAB_HELD = 102,
  WIRE_ARM_STAB_RECOVERING = 103,
};

void RegisterStage15WireArmBoss();
