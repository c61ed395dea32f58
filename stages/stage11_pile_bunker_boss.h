// Stage 11: the pile-bunker boss mech. A walker that keeps its distance from
// the mech, fires bursts from its gun arm, launches missile salvos from a pod
// on that arm, dashes at the mech on a jet of flame and guards itself with a
// pile-bunker arm: raised as a shield while the mech faces it close up, and
// driven forward as a melee strike when the mech stands within its reach.
//
// Besides its scratch fields (below), the boss keeps:
//   subState  0 normal, 1 dash wind-up, 2 dash release
//   sliding   dashing
//   awareFrames  the attack clock
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the boss and its parts keep in their records' scratch fields.
// The boss: frames of the cool-down after a dash (from 80); its wreck counts
// its frames on the ground in the same field (WreckGroundFrames).
inline int32_t& DashCoolDown(Enemy& boss) { return boss.work0; }
// The gun arm's trigger x 10 + the missile pod's: not 0 while either attacks.
inline int32_t& ArmAndPodTriggers(Enemy& boss) { return boss.work1; }
inline int32_t ArmAndPodTriggers(const Enemy& boss) { return boss.work1; }
// 1 while the pile bunker is raised, striking or not yet back at rest.
inline int32_t& BunkerBusy(Enemy& boss) { return boss.work2; }
inline int32_t BunkerBusy(const Enemy& boss) { return boss.work2; }
// The missile pod: missiles launched in this salvo, frames of the salvo,
// and the turn (0-5) added to the next missile's angle.
inline int32_t& PodSalvoLaunched(EnemyPart& pod) { return pod.work0; }
inline int32_t& PodSalvoFrames(EnemyPart& pod) { return pod.work1; }
inline int32_t& PodSalvoSpread(EnemyPart& pod) { return pod.work2; }
// The pile bunker strikes as the walkers' heavy arms do (kit/walker_mech.h:
// HeavyArmStrikeFrames, HeavyArmStrikeOut, HeavyArmCoolDown) and keeps how
// far it is out: 0 raised, 1 at rest, up to 6 at full reach (its picture).
inline int32_t& BunkerExtension(EnemyPart& pile) { return pile.work3; }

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
