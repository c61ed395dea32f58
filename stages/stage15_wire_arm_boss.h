// Stage 15: the walking boss mech at the end of the stage. It carries a fan
// gun (a main gun whose three barrels fan out and fire volleys), a cannon arm
// that it raises as a shield while the mech faces it, and a wire arm whose
// wire of nine segments stabs at a mech close in front of it, or shoots up to
// the ceiling and hauls the whole boss up, from where it drops back while its
// cannon sprays downward.
//
// The boss's `subState` is the cannon arm's trigger (1 while raised as a
// shield); its scratch fields and its parts' are named below.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The boss's climb up its wire.
enum Stage15Climb : int32_t {
  CLIMB_NONE = 0,
  CLIMB_ASKED = 1,   // asked for by the main gun
  CLIMB_TAKEN = 2,   // taken up by the wire arm
  CLIMB_HAULED = 3,  // hauled up by the wire
};

// What the boss and its parts keep in their records' scratch fields.
// The boss: its climb; after death its wreck counts its frames on the
// ground in the same field (WreckGroundFrames).
inline int32_t& BossClimb(Enemy& boss) { return boss.work0; }
inline int32_t BossClimb(const Enemy& boss) { return boss.work0; }
// Frames the mech has been outside the boss's front arc.
inline int32_t& FramesMechBehind(Enemy& boss) { return boss.work1; }
// Fan volleys since the wire last shot out (0-4): at 4 the boss closes in.
inline int32_t& VolleysSinceWire(Enemy& boss) { return boss.work2; }
// A copy of the main gun's trigger.
inline int32_t& MainGunBusy(Enemy& boss) { return boss.work3; }
inline int32_t MainGunBusy(const Enemy& boss) { return boss.work3; }
// A gun part: 0 the main gun, 1 a fan barrel (the parameter it was built
// with).
inline int32_t& GunPartIsBarrel(EnemyPart& gun) { return gun.work3; }
// The main gun: the angle of its volley, and a count 0-2 of its volleys
// that nothing reads.
inline double& VolleyAngle(EnemyPart& gun) { return gun.value0; }
inline int32_t& VolleyCycle(EnemyPart& gun) { return gun.work2; }
// A fan barrel: its angle off the main gun's aim, the frames and the steps
// (every 6th frame) of its volley, and the spread (64 or 32) it fans out to.
inline double& BarrelFanAngle(EnemyPart& barrel) { return barrel.value0; }
inline int32_t& BarrelVolleyFrames(EnemyPart& barrel) { return barrel.work0; }
inline int32_t& BarrelVolleySteps(EnemyPart& barrel) { return barrel.work1; }
inline int32_t& BarrelSpread(EnemyPart& barrel) { return barrel.work2; }
// The cannon arm: the frames it counts (from 0 as it is raised), its
// trigger of the last frame, 1 once the mech has slipped out of its
// downward spray, and the angle it turns toward while lowered.
inline int32_t& CannonArmFrames(EnemyPart& cannon) { return cannon.work0; }
inline int32_t& CannonArmLastTrigger(EnemyPart& cannon) { return cannon.work1; }
inline int32_t& SprayGivenUp(EnemyPart& cannon) { return cannon.work2; }
inline double& CannonArmAim(EnemyPart& cannon) { return cannon.value0; }
// The wire arm: the frames it counts while it aims a stab and recovers, the
// cool-down after a stab (from 48), the angle of its stab, and how far the
// wire is out (0 at rest, negative when out).
inline int32_t& StabFrames(EnemyPart& arm) { return arm.work1; }
inline int32_t& StabCoolDown(EnemyPart& arm) { return arm.work2; }
inline double& StabAngle(EnemyPart& arm) { return arm.value2; }
inline double& WireOut(EnemyPart& arm) { return arm.value3; }
// A wire segment: 1 the tip, 0 a plain segment (its build parameter); the
// tip counts the frames its stab is held out.
inline int32_t& WireSegmentIsTip(EnemyPart& wire) { return wire.work3; }
inline int32_t& StabHeldFrames(EnemyPart& tip) { return tip.work1; }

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
