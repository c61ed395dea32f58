// Stage 32: platforms over the sky that drop away once something stands on
// them, and the flying blade boss. The boss hovers over the mech, its vent
// throwing rings of spiralling bullets and its guns firing bursts; every 640
// frames it stops and transforms (the arms fold into the legs, the legs swing
// up into arms and the two long blades slide out, with the transform sound),
// rushes to a point beside and above the mech and cuts twice with flashes of
// light, then folds back into flight. Shot down it falls in flames to the
// camera's bottom bound and bursts there.
//
// No stage-script value is used on stage 32; the stage ends at its goal once
// the boss (must-kill) has burst.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage32PlatformType = 24;  // enemy types
inline constexpr int16_t kStage32BossType = 25;
inline constexpr int16_t kStage32FlameType = 24;  // part types
inline constexpr int16_t kStage32LegType = 25;
inline constexpr int16_t kStage32ArmType = 26;
inline constexpr int16_t kStage32GunType = 27;
inline constexpr int16_t kStage32AimedGunType = 28;
inline constexpr int16_t kStage32BladeType = 29;
inline constexpr int16_t kStage32VentType = 30;
inline constexpr int32_t kStage32SpiralKind = 16;          // bullet kinds: turning one way
inline constexpr int32_t kStage32ReverseSpiralKind = 17;   // and the other

inline constexpr int32_t kStage32BossHp = 18800;
inline constexpr int32_t kStage32GunHp = 6400;
// The slash comes on every frame count of 600 modulo 640.
inline constexpr int32_t kBladeSlashPeriod = 640;
inline constexpr int32_t kBladeSlashAt = 600;
// The boss patrols up to 448 px either side of its home x.
inline constexpr double kBladeBossPatrolReach = 448;
// The blades touch the mech for this much only while they cut.
inline constexpr int16_t kBladeCutDamage = 64;

// The boss's phases (subState).
enum BladeBossPhase : int16_t {
  BLADE_BOSS_BRAKE = 0,
  BLADE_BOSS_CHASE = 1,
  BLADE_BOSS_SLASH_BRAKE = 3,
  BLADE_BOSS_TRANSFORM = 4,  // waits for a blade to be out
  BLADE_BOSS_SLASH_SET_UP = 5,
  BLADE_BOSS_WIND_UP = 6,
  BLADE_BOSS_FIRST_CUT = 7,
  BLADE_BOSS_SECOND_CUT = 8,
  BLADE_BOSS_RECOVERY = 9,
};
// From this phase on the boss is transformed; below it, in flight.
inline constexpr int16_t kBladeBossTransformed = BLADE_BOSS_TRANSFORM;

// Where the boss keeps its parts: the legs (left, right) in the back list,
// with a blade, a flame and an arm hung on each; the gun under the body;
// the two aimed guns and the vent in front.
inline constexpr int16_t kBladeBossLeftBladeSlot = 0;
inline constexpr int16_t kBladeBossRightBladeSlot = 1;
inline constexpr int16_t kBladeBossLeftLegSlot = 6;
inline constexpr int16_t kBladeBossRightLegSlot = 7;
inline constexpr int16_t kBladeBossGunSlot = 8;
inline constexpr int16_t kBladeBossVentSlot = 2;  // front
inline constexpr int kBladeBossPartCount = 12;
extern const PartTreeRow kBladeBossParts[kBladeBossPartCount];

// What the set's records keep in their scratch fields.
// A platform: 1 once something has stood on it (it falls), else 0.
inline int32_t& Stage32PlatformFalling(Enemy& platform) { return platform.work0; }
inline int32_t Stage32PlatformFalling(const Enemy& platform) { return platform.work0; }
// The boss: its home x (where it was set up); the body angle of the
// wind-up and of the follow-through; frames held at the wind-up or the
// follow-through; the most its body turns a frame in the slash; the point
// its slash rush makes for.
inline double& BladeBossHomeX(Enemy& boss) { return boss.point0X; }
inline double BladeBossHomeX(const Enemy& boss) { return boss.point0X; }
inline double& BladeBossWindUpAngle(Enemy& boss) { return boss.point0Y; }
inline double BladeBossWindUpAngle(const Enemy& boss) { return boss.point0Y; }
inline double& BladeBossFollowThroughAngle(Enemy& boss) { return boss.point1X; }
inline double BladeBossFollowThroughAngle(const Enemy& boss) { return boss.point1X; }
inline int32_t& BladeBossHoldFrames(Enemy& boss) { return boss.work0; }
inline int32_t BladeBossHoldFrames(const Enemy& boss) { return boss.work0; }
inline int32_t& BladeBossSlashTurn(Enemy& boss) { return boss.work1; }
inline int32_t BladeBossSlashTurn(const Enemy& boss) { return boss.work1; }
inline int32_t& BladeBossRushX(Enemy& boss) { return boss.work2; }
inline int32_t BladeBossRushX(const Enemy& boss) { return boss.work2; }
inline int32_t& BladeBossRushY(Enemy& boss) { return boss.work3; }
inline int32_t BladeBossRushY(const Enemy& boss) { return boss.work3; }
// An arm: its picture (its start frame), shown again once it unfolds.
inline int32_t& BladeBossArmPicture(EnemyPart& arm) { return arm.work0; }
// A gun or aimed gun: the frame of its burst (0 idle, 1-31 firing).
inline int32_t& BladeBossBurstFrame(EnemyPart& gun) { return gun.work0; }
inline int32_t BladeBossBurstFrame(const EnemyPart& gun) { return gun.work0; }
// The vent: 1 when its next ring is of the reverse spiral, else 0.
inline int32_t& BladeBossVentReverse(EnemyPart& vent) { return vent.work0; }
inline int32_t BladeBossVentReverse(const EnemyPart& vent) { return vent.work0; }
// A spiral bullet: the centre it circles, its angle about it and how far
// out it is (kept in vx).
inline double& SpiralCentreX(EnemyBullet& b) { return b.value0; }
inline double& SpiralCentreY(EnemyBullet& b) { return b.value1; }
inline int32_t& SpiralOrbitAngle(EnemyBullet& b) { return b.workB; }
inline int32_t SpiralOrbitAngle(const EnemyBullet& b) { return b.workB; }
inline double& SpiralRadius(EnemyBullet& b) { return b.vx; }
inline double SpiralRadius(const EnemyBullet& b) { return b.vx; }

// The leg's command word (its trigger): in flight, swinging up, swung up.
enum BladeBossLegStep : int16_t {
  LEG_IN_FLIGHT = 0,
  LEG_SWINGING_UP = 1,
  LEG_SWUNG_UP = 2,
};

void UpdateStage32FallingPlatform(Enemy& platform);  // enemy type 24
void UpdateStage32BladeBoss(Enemy& boss);            // enemy type 25
void UpdateStage32BossArmorPart(EnemyPart& part);     // part type 24
void UpdateStage32BossLegPart(EnemyPart& part);       // part type 25
void UpdateStage32BossArmPart(EnemyPart& part);       // part type 26
void UpdateStage32BossGunPart(EnemyPart& part);       // part type 27
void UpdateStage32BossAimedGunPart(EnemyPart& part);  // part type 28
void UpdateStage32BossBladePart(EnemyPart& part);     // part type 29
void UpdateStage32BossVentPart(EnemyPart& part);      // part type 30
void UpdateStage32SpiralBullet(EnemyBullet& bullet);          // bullet kind 16
void UpdateStage32Kind17SpiralBullet(EnemyBullet& bullet);    // bullet kind 17
void UpdateStage32BladeFlashEffect(int16_t slot);             // effect kind 30

void RegisterStage32BladeBoss();
