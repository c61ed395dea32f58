// Stage 7: the chase by the giant two-legged walker. The walker drops in
// from the top of the world, lands with a quake and strides after the mech,
// the faster the farther ahead the mech runs. It has no hit points of its
// own: only its glowing core (the weak point) brings it down. Its laser
// cannon charges (a faint guide beam), fires a wide beam and sweeps it ahead
// of the walker; its arm raises a pile and rams it forward; its shoulder
// launcher fires salvoes of bombs that climb out of the top of the world and
// rain down one after another on spots spread along the ground. Every frame
// it tramples the foreground objects of the crushable solid kind it
// overlaps, the bridge spans among them. When the core dies the walker
// collapses, sinks, bursts and opens the way on.
//
// Stage-script values on stage 7:
//   StageEventFlags[0]  the bomb salvo clock: 0 when a salvo starts, 1 when
//                       the first bomb of it leaves the top of the world,
//                       then one more every frame (the stage script raises
//                       it while it is positive)
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

void UpdateStage07Boss(Enemy& boss);                      // enemy type 25
void UpdateStage07BossLegSegmentPart(EnemyPart& part);    // part type 24
void UpdateStage07BossArmPart(EnemyPart& part);           // part type 25
void UpdateStage07BossBodyPart(EnemyPart& part);          // part type 26
void UpdateStage07BossExtendingPart(EnemyPart& part);     // part type 27
void UpdateStage07BossCorePart(EnemyPart& part);          // part type 28
void UpdateStage07BossLaserCannonPart(EnemyPart& part);   // part type 29
void UpdateStage07BossShoulderPart(EnemyPart& part);      // part type 30
void UpdateStage07BossShotBullet(EnemyBullet& bomb);      // bullet kind 16

inline constexpr int kWalkerPartCount = 13;
// In the order the walker builds them (every parent before its children);
// a row's parameter is the piece's start frame (its role).
extern const PartTreeRow kWalkerParts[kWalkerPartCount];

// Where the walker keeps its pieces.
inline constexpr int16_t kWalkerBackShinSlot = 0;
inline constexpr int16_t kWalkerBackThighSlot = 1;
inline constexpr int16_t kWalkerCoreSlot = 3;
inline constexpr int16_t kWalkerBodySlot = 4;
inline constexpr int16_t kWalkerCannonSlot = 5;
inline constexpr int16_t kWalkerShoulderSlot = 6;
inline constexpr int16_t kWalkerFrontShinSlot = 0;
inline constexpr int16_t kWalkerFrontThighSlot = 1;
inline constexpr int16_t kWalkerUpperArmSlot = 3;
inline constexpr int16_t kWalkerForearmSlot = 4;
inline constexpr int16_t kWalkerPileSlot = 5;

// From this x on the arm attacks at three of every four windows, whatever
// the cannon does.
inline constexpr double kWalkerRampageX = 12288.0;

void RegisterStage07WalkerBoss();
