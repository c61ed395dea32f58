// Stage 11: the pile-bunker boss mech. A walker that keeps its distance from
// the mech, fires bursts from its gun arm, launches missile salvos from a pod
// on that arm, dashes at the mech on a jet of flame and guards itself with a
// pile-bunker arm: raised as a shield while the mech faces it close up, and
// driven forward as a melee strike when the mech stands within its reach.
//
// Boss fields on this stage:
//   subState  0 normal, 1 dash wind-up, 2 dash release
//   sliding   dashing
//   work0     the cool-down after a dash (80 frames); the wreck's smoke count
//   work1     gun arm trigger x 10 + missile pod trigger (an attack runs)
//   work2     1 while the pile bunker is raised, striking or not yet at rest
//   awareFrames  the attack clock
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

void UpdateStage11Boss(Enemy& boss);                         // enemy type 24
void UpdateStage11BossLegPart(EnemyPart& part);              // part type 24
void UpdateStage11BossArmPart(EnemyPart& part);              // part type 25
void UpdateStage11BossPileBunkerPart(EnemyPart& part);       // part type 26
void UpdateStage11BossMissilePodPart(EnemyPart& part);       // part type 27
void UpdateStage11BossDecorPart(EnemyPart& part);            // part type 28
void UpdateStage11BossShoulderPart(EnemyPart& part);         // part type 29

// Where the boss keeps the parts it drives.
inline constexpr int16_t kStage11PileBunkerBackSlot = 2;
inline constexpr int16_t kStage11GunArmFrontSlot = 1;
inline constexpr int16_t kStage11MissilePodFrontSlot = 2;

void RegisterStage11PileBunkerBoss();
