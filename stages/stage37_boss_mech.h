// Stage 37: the boss mech that ends the carrier ride. It flies beside and
// above the mech for 640 frames (hovering while it launches its bit drone),
// rises, swoops down onto the deck and fights on foot: it walks up for 120
// frames, locks onto the mech, dashes, raises its blade and swings, then
// takes off again. Its front forearm is a gun that fires in flight; the bit
// dashes around the mech firing short volleys and docks under the boss after
// 600 frames until the next flight calls it out again. Shot down, the boss
// falls in flames and bursts at y 560.
//
// Stage-script values the boss and its bit share: StageScratch[0] and [1]
// hold the bit's dock point (the boss's x and its y - 50); StageEventFlags[3]
// is 1 while the boss calls its docked bit out.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage37BossType = 25;  // enemy types
inline constexpr int16_t kStage37BitType = 26;
inline constexpr int16_t kStage37BossLegType = 26;  // part types
inline constexpr int16_t kStage37BossArmGunType = 27;
inline constexpr int16_t kStage37BossBladeType = 28;
inline constexpr int16_t kStage37BossDropType = 29;
inline constexpr int16_t kStage37BossTiltType = 30;

inline constexpr int32_t kStage37BossHp = 12000;
inline constexpr int32_t kStage37BitHp = 6000;
// The bit is spawned in band 1.
inline constexpr int32_t kStage37BitCode = SpawnCode(1, kStage37BitType);
// Where the wreck and the falling limbs burst.
inline constexpr double kStage37WreckFloorY = 560;

// The boss's sub-states: take-off, flight, the swoop to the deck, the ground.
enum Stage37BossPhase : int16_t {
  BOSS37_TAKE_OFF = -10,
  BOSS37_TAKE_OFF_BRAKE = -9,
  BOSS37_FLIGHT_BRAKE = 0,
  BOSS37_FLIGHT = 1,
  BOSS37_FLIGHT_END = 3,
  BOSS37_RISE = 4,
  BOSS37_SWOOP = 5,
  BOSS37_GROUND = 10,
};

// The ground attack's steps (the boss's work2).
enum Stage37AttackStep : int32_t {
  ATTACK37_APPROACH = 0,
  ATTACK37_LOCK = 1,
  ATTACK37_DASH = 2,
  ATTACK37_RAISE_BLADE = 3,
  ATTACK37_SWING = 4,
  ATTACK37_SWING_DONE = 5,
};

// The bit's sub-states.
enum Stage37BitPhase : int16_t {
  BIT37_GLIDE = 0,
  BIT37_DASH = 1,
  BIT37_BRAKE = 2,
  BIT37_VOLLEY = 3,
  BIT37_RETURN = 4,
  BIT37_DOCKED = 5,
};

// The fourteen parts: back list 0-7 (back arm with the blade, back leg, the
// thruster, the top piece), front list 0-5 (front leg, chest piece, front
// arm with the gun).
inline constexpr int16_t kStage37BladeSlot = 2;    // back list
inline constexpr int16_t kStage37ForearmSlot = 1;  // back list: carries the blade
inline constexpr int16_t kStage37GunSlot = 5;      // front list
inline constexpr int kStage37BossPartCount = 14;
extern const PartTreeRow kStage37BossParts[kStage37BossPartCount];

// Leg part parameters (their start frame): thigh, shin, foot, back thruster.
enum Stage37LegRole : int16_t { LEG37_THIGH = 0, LEG37_SHIN = 1, LEG37_FOOT = 2, LEG37_THRUSTER = 3 };
// Arm part parameters: front upper arm, forearm gun, back upper arm, back forearm.
enum Stage37ArmRole : int16_t {
  ARM37_FRONT_UPPER = 0,
  ARM37_GUN = 1,
  ARM37_BACK_UPPER = 2,
  ARM37_BACK_FOREARM = 3,
};

// What the boss keeps in its scratch fields.
// Frames of approach walking left on the ground.
inline int32_t& Stage37BossApproachTimer(Enemy& boss) { return boss.work0; }
// Frames of the current flight or ground phase.
inline int32_t& Stage37BossPhaseFrames(Enemy& boss) { return boss.work1; }
inline int32_t Stage37BossPhaseFrames(const Enemy& boss) { return boss.work1; }
// The ground attack step (Stage37AttackStep).
inline int32_t& Stage37BossAttackStep(Enemy& boss) { return boss.work2; }
inline int32_t Stage37BossAttackStep(const Enemy& boss) { return boss.work2; }
// Bits launched (0 or 1: a lost bit is not replaced).
inline int32_t& Stage37BossBitsLaunched(Enemy& boss) { return boss.work3; }
// The flight target's side offset from the mech (+-320).
inline double& Stage37BossTargetSide(Enemy& boss) { return boss.point0X; }
inline double Stage37BossTargetSide(const Enemy& boss) { return boss.point0X; }
// On the ground the x the boss walks to (the locked x in the attack); in
// the swoop, the heading it swoops along.
inline double& Stage37BossWalkToX(Enemy& boss) { return boss.point1X; }
inline double Stage37BossWalkToX(const Enemy& boss) { return boss.point1X; }
inline double& Stage37BossSwoopHeading(Enemy& boss) { return boss.point1X; }
// The mech's x the attack locked onto.
inline double& Stage37BossLockedX(Enemy& boss) { return boss.point1Y; }
inline double Stage37BossLockedX(const Enemy& boss) { return boss.point1Y; }

// What the bit keeps: the step of its dash pattern, the frames of its
// volley, and the point it dashes to.
inline int32_t& Stage37BitDashStep(Enemy& bit) { return bit.work0; }
inline int32_t& Stage37BitVolleyFrames(Enemy& bit) { return bit.work1; }
inline double& Stage37BitTargetX(Enemy& bit) { return bit.point0X; }
inline double& Stage37BitTargetY(Enemy& bit) { return bit.point0Y; }

// A leg or arm: its role (its start frame; the thruster's picture moves on).
inline int32_t& Stage37LimbRole(EnemyPart& limb) { return limb.work2; }
inline int32_t Stage37LimbRole(const EnemyPart& limb) { return limb.work2; }
// A blade: frames it has stayed fully out.
inline int32_t& Stage37BladeOutFrames(EnemyPart& blade) { return blade.work0; }
// A falling limb's fall speed.
inline double& Stage37LimbFallSpeed(EnemyPart& limb) { return limb.value0; }

// The dash speed of the ground attack: 4.8 on EASY up to 6.6 on INSANE.
double Stage37BossDashSpeed(int16_t difficulty);

void UpdateStage37Boss(Enemy& boss);               // enemy type 25
void UpdateStage37BossBit(Enemy& bit);             // enemy type 26
void UpdateStage37BossLegPart(EnemyPart& part);    // part type 26
void UpdateStage37BossArmGunPart(EnemyPart& part); // part type 27
void UpdateStage37BossBladePart(EnemyPart& part);  // part type 28
void UpdateStage37BossDropPart(EnemyPart& part);   // part type 29
void UpdateStage37BossTiltPart(EnemyPart& part);   // part type 30

void RegisterStage37BossMech();
