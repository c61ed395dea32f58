// Stage 19: the gun walker on the train. The giant wheel releases it as it
// bursts: it leaps out of the wreck, lands on the cars with a quake and then
// patrols the roof in a fixed cycle: it walks back, holds, walks forward and
// holds again. Two three-segment legs carry it; an aimed missile gun and a
// fixed missile gun fire while it holds, and a cannon on its back sweeps a
// fan of bullets up across the horizontal while it walks back and in its
// first hold. It always faces right, the way the train runs. Its wreck drops
// behind the train, and its blast arms the stage's clear.
//
// The train stands still in the map while the scenery runs left at
// AutoScrollSpeed: the walker keeps its vx less the scroll speed between
// frames, so its legs stride at the speed of the ground under them.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage19TrainBossType = 26;       // enemy type
inline constexpr int16_t kStage19BossLegType = 27;         // part types
inline constexpr int16_t kStage19BossAimedGunType = 28;
inline constexpr int16_t kStage19BossFixedGunType = 29;
inline constexpr int16_t kStage19BossCannonType = 30;

// The walker's walk-and-hold cycle.
enum TrainBossPhaseValue : int32_t {
  TRAIN_BOSS_LEAPING = -1,  // out of the wheel, until it has landed and recovered
  TRAIN_BOSS_WALK_BACK = 0,
  TRAIN_BOSS_HOLD = 1,
  TRAIN_BOSS_WALK_FORWARD = 2,
  TRAIN_BOSS_HOLD_FAST = 3,  // the guns fire twice as often
};

// What the walker keeps in its scratch fields: its phase and the frames
// spent in it, 1 while it recovers from a landing, 1 on its first frame
// only. Its subState is 1 once it has walked forward (the walk back is
// shorter from then on).
inline int32_t& TrainBossPhase(Enemy& boss) { return boss.work1; }
inline int32_t TrainBossPhase(const Enemy& boss) { return boss.work1; }
inline int32_t& TrainBossPhaseFrames(Enemy& boss) { return boss.work2; }
inline int32_t TrainBossPhaseFrames(const Enemy& boss) { return boss.work2; }
inline int32_t& TrainBossRecovering(Enemy& boss) { return boss.work3; }
inline int32_t& TrainBossFirstFrame(Enemy& boss) { return boss.work0; }

// A leg segment (its role is the walker legs' WalkerLegRole): how far its
// step lifts it (0-24), the bounce of its height, and the lift summed into
// its third value (a foot's reach for the ground, a shin's measure from its
// thigh).
inline int32_t& TrainBossLegLift(EnemyPart& leg) { return leg.work3; }
inline int32_t TrainBossLegLift(const EnemyPart& leg) { return leg.work3; }
inline double& TrainBossLegBounce(EnemyPart& leg) { return leg.value1; }
inline double TrainBossLegBounce(const EnemyPart& leg) { return leg.value1; }
inline double& TrainBossLegLiftSum(EnemyPart& leg) { return leg.value3; }
// A missile gun: which flight pattern (0-3) its next missile takes.
inline int32_t& TrainBossMissilePattern(EnemyPart& gun) { return gun.work0; }
inline int32_t TrainBossMissilePattern(const EnemyPart& gun) { return gun.work0; }
// The cannon: its ticks (0-2) before its first burst; its trigger is 0 at
// rest, 1 while it lowers, 2 and up while it sweeps.
inline int32_t& TrainBossCannonTicks(EnemyPart& cannon) { return cannon.work0; }

void UpdateStage19TrainBoss(Enemy& boss);                  // enemy type 26
void UpdateStage19BossLegPart(EnemyPart& part);            // part type 27
void UpdateStage19BossAimedGunPart(EnemyPart& part);       // part type 28
void UpdateStage19BossFixedGunPart(EnemyPart& part);       // part type 29
void UpdateStage19BossCannonPart(EnemyPart& part);         // part type 30

// Where the walker keeps its parts.
inline constexpr int16_t kTrainBossBackShinSlot = 0;
inline constexpr int16_t kTrainBossBackThighSlot = 1;
inline constexpr int16_t kTrainBossBackFootSlot = 2;
inline constexpr int16_t kTrainBossCannonSlot = 0;  // front list from here on
inline constexpr int16_t kTrainBossFrontShinSlot = 1;
inline constexpr int16_t kTrainBossFrontThighSlot = 2;
inline constexpr int16_t kTrainBossFrontFootSlot = 3;
inline constexpr int16_t kTrainBossGunBaseSlot = 4;
inline constexpr int16_t kTrainBossGunBarrelSlot = 5;
inline constexpr int16_t kTrainBossFixedGunSlot = 6;

inline constexpr int kTrainBossPartCount = 10;
// In the order the walker builds them (every parent before its children);
// a leg row's parameter is the segment's role.
extern const PartTreeRow kTrainBossParts[kTrainBossPartCount];

void RegisterStage19GunWalkerBoss();
