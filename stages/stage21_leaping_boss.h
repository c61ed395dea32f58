// Stage 21: the leaping boss mech. A two-legged walker that keeps 320 px
// from the mech, fires six-shot bursts from its gun arm, punches with its
// heavy arm when the mech comes within reach, fires three-rocket volleys
// from the launcher on its shoulder and lobs a bomb from the turret on that
// launcher that bursts at the top of its arc into a fan of falling bombs.
// Now and then it winds up and leaps at the mech. Its attack clock runs
// faster the closer the mech stands. Rockets and bombs do no harm
// themselves: their blasts do.
//
// Besides its scratch fields (below), the boss keeps:
//   subState   0 normal, 1 leap wound up, 2 leap ready
//   lowGravity 1 while it leaps
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage21BossType = 24;  // enemy type
inline constexpr int16_t kStage21BossLegType = 24;  // part types
inline constexpr int16_t kStage21BossGunArmType = 25;
inline constexpr int16_t kStage21BossHeavyArmType = 26;
inline constexpr int16_t kStage21BossLauncherType = 27;
inline constexpr int16_t kStage21BossTurretType = 28;
inline constexpr int16_t kStage21RocketKind = 16;  // bullet kinds
inline constexpr int16_t kStage21SplitBombKind = 17;
inline constexpr int16_t kStage21FanBombKind = 18;

// Where the boss keeps the parts it drives (front list).
inline constexpr int16_t kStage21GunArmSlot = 1;
inline constexpr int16_t kStage21HeavyArmSlot = 2;
inline constexpr int16_t kStage21TurretSlot = 3;
inline constexpr int16_t kStage21LauncherBaseSlot = 4;
inline constexpr int16_t kStage21LauncherBarrelSlot = 5;

// The launcher's two parts share a type; the parameter tells them apart
// (and is their picture).
inline constexpr int16_t kStage21LauncherBase = 0;
inline constexpr int16_t kStage21LauncherBarrel = 1;

inline constexpr int kStage21BossPartCount = 8;
// In the order the boss builds them (a parent before the parts hung on it).
extern const PartTreeRow kStage21BossParts[kStage21BossPartCount];

// What the boss and its parts keep in their records' scratch fields.
// The boss: the gun arm's trigger x 10 + the turret's (not 0 while either
// attacks); the heavy arm's trigger + its reach (not 0 while a punch runs
// or the arm is not back at rest); the y it leapt from. Its wreck counts
// its frames on the ground in work0 (WreckGroundFrames).
inline int32_t& LeapingBossArmAndTurret(Enemy& boss) { return boss.work1; }
inline int32_t LeapingBossArmAndTurret(const Enemy& boss) { return boss.work1; }
inline int32_t& LeapingBossPunchBusy(Enemy& boss) { return boss.work2; }
inline int32_t LeapingBossPunchBusy(const Enemy& boss) { return boss.work2; }
inline double& LeapingBossLeapFromY(Enemy& boss) { return boss.point0X; }
// The heavy arm punches as the walkers' heavy arms do (kit/walker_mech.h); its
// picture (frame) is how far it is out, 0 at rest to 6 at full reach.
// The launcher barrel: the frames of its volley (its trigger) and the
// rockets fired in it.
inline int32_t& LeapingBossRocketsFired(EnemyPart& barrel) { return barrel.work0; }
// The turret: frames since it began to fire (trigger 2).
inline int32_t& LeapingBossTurretFrames(EnemyPart& turret) { return turret.work0; }
// The split bomb: 1 once it has thrown its fan.
inline int32_t& LeapingBossFanThrown(EnemyBullet& bomb) { return bomb.workA; }

void UpdateStage21Boss(Enemy& boss);                      // enemy type 24
void UpdateStage21BossLegPart(EnemyPart& part);           // part type 24
void UpdateStage21BossArmPart(EnemyPart& part);           // part type 25
void UpdateStage21BossHeavyArmPart(EnemyPart& part);      // part type 26
void UpdateStage21BossLauncherPart(EnemyPart& part);      // part type 27
void UpdateStage21BossTurretPart(EnemyPart& part);        // part type 28
void UpdateStage21MissileBullet(EnemyBullet& bullet);     // bullet kind 16
void UpdateStage21SplitBombBullet(EnemyBullet& bullet);   // bullet kind 17
void UpdateStage21BombBullet(EnemyBullet& bullet);        // bullet kind 18

// The attack clock by the mech's distance in x: a choice falls when the
// boss's frame count modulo the period equals the phase.
struct LeapingBossClock {
  int32_t period, phase;
};
LeapingBossClock LeapingBossAttackClock(double distanceX);
// The leap's speed on a difficulty (0 EASY to 3 INSANE).
double LeapingBossLeapSpeed(int16_t difficulty);

void RegisterStage21LeapingBoss();
