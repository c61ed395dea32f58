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

// What the walker and its pieces keep in their scratch fields.
// The walker: 1 asks its walk to take up its heading again; what it saw of
// its cannon's countdown and its arm's swing at the start of its frame; 1
// while its landing crouch deepens.
inline int32_t& WalkerRearmWalk(Enemy& walker) { return walker.work0; }
inline int32_t& WalkerCannonCountdown(Enemy& walker) { return walker.work1; }
inline int32_t WalkerCannonCountdown(const Enemy& walker) { return walker.work1; }
inline int32_t& WalkerArmSwing(Enemy& walker) { return walker.work2; }
inline int32_t WalkerArmSwing(const Enemy& walker) { return walker.work2; }
inline int32_t& WalkerLandingCrouch(Enemy& walker) { return walker.work3; }
inline int32_t WalkerLandingCrouch(const Enemy& walker) { return walker.work3; }
// A shin's bend, which the leg animation keeps (the segments' roles are
// the walker legs', stages/kit/walker_mech.h).
inline int32_t WalkerKneeBend(const EnemyPart& shin) { return shin.work0; }
// The forearm: frames held at the end of its raise or strike, its attack
// windows so far (one in four is skipped) and when it attacks.
enum WalkerArmAttacks : int32_t {
  ARM_ATTACKS_WHEN_FREE = 0,  // at a window the arm and the cannon are idle
  ARM_ATTACKS_DONE = 1,       // on EASY after the first
  ARM_ATTACKS_ALWAYS = 2,     // at every window, once the walker rampages
};
inline int32_t& ArmHeldFrames(EnemyPart& forearm) { return forearm.work0; }
inline int32_t ArmHeldFrames(const EnemyPart& forearm) { return forearm.work0; }
inline int32_t& ArmWindows(EnemyPart& forearm) { return forearm.work1; }
inline int32_t& ArmAttacks(EnemyPart& forearm) { return forearm.work2; }
// The body: how fast the dead walker keels over.
inline double& BodyKeelSpeed(EnemyPart& body) { return body.value0; }
// The laser cannon: its fire checks in a row on target, and frames left of
// the slow re-aim after a beam.
inline int32_t& CannonChecks(EnemyPart& cannon) { return cannon.work0; }
inline int32_t& CannonSlowReAimFrames(EnemyPart& cannon) { return cannon.work2; }
// The shoulder launcher: frames since it stood open, volleys fired in the
// salvo, and its launch windows so far.
inline int32_t& LauncherOpenFrames(EnemyPart& launcher) { return launcher.work0; }
inline int32_t& VolleysFired(EnemyPart& launcher) { return launcher.work1; }
inline int32_t VolleysFired(const EnemyPart& launcher) { return launcher.work1; }
inline int32_t& LaunchWindows(EnemyPart& launcher) { return launcher.work2; }
// A bomb of a salvo: its step, its place in the salvo (which gives its turn
// to fall), its wait above the world and the x it falls at.
enum SalvoBombStepValue : int32_t { BOMB_CLIMBING = 0, BOMB_WAITING = 1, BOMB_FALLING = 2 };
inline int32_t& SalvoBombStep(EnemyBullet& bomb) { return bomb.workA; }
inline int32_t& SalvoPlace(EnemyBullet& bomb) { return bomb.workB; }
inline int32_t& SalvoBombWait(EnemyBullet& bomb) { return bomb.workC; }
inline double& SalvoBombFallX(EnemyBullet& bomb) { return bomb.value0; }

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
