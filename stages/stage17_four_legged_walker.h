// Stage 17: the four-legged walker and the bridge. The huge walker keeps
// 320, 440 or 560 px from the mech (it picks again every 320 frames) and
// runs one fixed 1300-frame attack cycle counted from its spawn: its gun
// fires bursts and its beam cannon charges and fires (frames 1-550), then
// the gun alone (551-600), then its three launch pods throw salvos of
// bouncing shells and cluster bombs while the cannon swings slowly back
// level (601-1250), then it holds its fire (1251-1299). The cannon can be
// shot off; the body carries the rest of the hit points. The bridge is an
// invisible solid platform drawn as two halves: stood on, it shakes for 39
// frames and drops open under the mech, stays down for a while and closes;
// while it is down the shells and bombs drop through its gap.
//
// Stage-script values on stage 17:
//   StageEventFlags[0]  1 while the bridge is down (the span writes it each
//                       frame); the shells fall through only then
//   StageEventFlags[1]  0 from the bridge's set-up; a crush of the mech sets
//                       it, and from then on the bridge carries nothing
//   StageScratch[0..2]  the bridge's left end x, right end x and its y
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

// The walker's place in its attack cycle (its subState).
enum Stage17WalkerPhase : int16_t {
  STAGE17_GUN_AND_BEAM = 0,  // cycle frames 0-550
  STAGE17_GUN_ONLY = 1,      // 551-600
  STAGE17_SALVOS = 2,        // 601-1250
  STAGE17_QUIET = 3,         // 1251-1299
};
inline constexpr int32_t kStage17CycleFrames = 1300;

// What the walker, its parts, the bridge and the shells keep in their
// scratch fields.
// The walker: which keeping distance it holds (0-2: 320 + 120 x choice px),
// the salvo clock (0 idle, else frames since the salvo began, from 1) and
// the salvo pattern (0-4).
inline int32_t& Stage17DistanceChoice(Enemy& walker) { return walker.work0; }
inline int32_t& Stage17SalvoClock(Enemy& walker) { return walker.work1; }
inline int32_t Stage17SalvoClock(const Enemy& walker) { return walker.work1; }
inline int32_t& Stage17SalvoPattern(Enemy& walker) { return walker.work2; }
inline int32_t Stage17SalvoPattern(const Enemy& walker) { return walker.work2; }
// The gun: shots of the burst so far.
inline int32_t& Stage17GunBurstShots(EnemyPart& gun) { return gun.work0; }
// The bridge span: 1 once a collapse started, 1 while it is down, and the
// collapse clock (frames since it was stood on, 0 when at rest).
inline int32_t& Stage17BridgeCollapsing(Enemy& span) { return span.work0; }
inline int32_t& Stage17BridgeDown(Enemy& span) { return span.work1; }
inline int32_t Stage17BridgeDown(const Enemy& span) { return span.work1; }
inline int16_t& Stage17BridgeClock(Enemy& span) { return span.subState; }
// A bridge half: its level picture (0 left, 2 right; the next one shakes)
// and its shake clock.
inline int32_t& Stage17BridgeHalfPicture(EnemyPart& half) { return half.work0; }
inline int32_t& Stage17BridgeHalfShake(EnemyPart& half) { return half.work1; }
// A shell or cluster bomb: 1 once it drops through the open bridge; a
// cluster bomb's 1 once it has burst.
inline int32_t& Stage17DroppingThrough(EnemyBullet& shell) { return shell.workA; }
inline int32_t& Stage17BombBurst(EnemyBullet& bomb) { return bomb.workB; }

// The shells and bombs bounce (or burst) on this line.
inline constexpr double kStage17ShellFloorY = 568;
// The frames a stood-on bridge shakes before it drops open, and the clock
// value past which it closes again.
inline constexpr int16_t kStage17BridgeDropAt = 40;
inline constexpr int16_t kStage17BridgeClosesAfter = 720;

void UpdateStage17Boss(Enemy& walker);                        // enemy type 24
void UpdateStage17BridgeSpan(Enemy& span);                    // enemy type 25
void UpdateStage17BossLegUpperPart(EnemyPart& segment);       // part type 24
void UpdateStage17BossLegLowerPart(EnemyPart& segment);       // part type 25
void UpdateStage17BossGunPart(EnemyPart& gun);                // part type 26
void UpdateStage17BossCannonPart(EnemyPart& cannon);          // part type 27
void UpdateStage17BossMissilePodPart(EnemyPart& pod);         // part type 28
void UpdateStage17BridgeSectionPart(EnemyPart& half);         // part type 29
void UpdateStage17MissileBullet(EnemyBullet& shell);          // bullet kind 16
void UpdateStage17ClusterBombBullet(EnemyBullet& bomb);       // bullet kind 17
void UpdateStage17BombletBullet(EnemyBullet& bomblet);        // bullet kind 18

// The walker's parts in the order it builds them: four legs of three
// segments (a chain of each kind in each list), the gun, the cannon and the
// three pods. A leg segment's parameter is its number 0-5.
inline constexpr int kStage17WalkerPartCount = 17;
extern const PartTreeRow kStage17WalkerParts[kStage17WalkerPartCount];

// Where the walker keeps its weapons (back list).
inline constexpr int16_t kStage17GunSlot = 6;
inline constexpr int16_t kStage17CannonSlot = 7;
inline constexpr int16_t kStage17FirstPodSlot = 8;
inline constexpr int16_t kStage17LastPodSlot = 10;

void RegisterStage17FourLeggedWalker();
