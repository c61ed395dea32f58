// Stage 22: the boss in the arena's wall. An invisible controller holds the
// body's picture (drawn behind the play by an anchor of its own), the core
// that opens once the fight has begun, the glow over the opened core and
// the burnt-out picture shown at the end. From the start of the fight
// (scene 2) it sends the tentacles out of the six holes in the floor, the
// one nearest the mech, faster as the core loses hit points. Breakable
// blocks cover the holes until a rising tentacle smashes them. When the
// core dies the boss burns out for 96 frames, and a wall of fire rises from
// below once no must-kill enemy is left.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage22BlockType = 24;       // enemy types
inline constexpr int16_t kStage22BossType = 25;
inline constexpr int16_t kStage22FireType = 27;
inline constexpr int16_t kStage22BossAnchorType = 28;
inline constexpr int16_t kStage22BossCoreType = 29;    // part types
inline constexpr int16_t kStage22BossGlowType = 30;
inline constexpr int16_t kStage22BossFlashType = 31;

// The arena's six holes: the tentacles write their x into StageScratch and
// the boss writes its attack requests (patterns 1-3, 0 idle) into
// StageEventFlags, one entry per hole.
inline constexpr int kStage22Holes = 6;
// The fight is scene 2.
inline constexpr int16_t kStage22FightScene = 2;
inline constexpr int32_t kStage22CoreHp = 21000;
// The fire starts at y 768 and rises 0.5 px a frame to y 544.
inline constexpr double kStage22FireStartY = 768;
inline constexpr double kStage22FireTopY = 544;
inline constexpr double kStage22FireRise = 0.5;
// The boss burns out over 96 frames.
inline constexpr int32_t kStage22BossDeathFrames = 96;

// The boss's scratch fields: frames since its last request, the interval
// between requests, and the step (0-11) of its pattern sequence. Its
// subState is 1 once the core has opened.
inline int32_t& TentacleBossClock(Enemy& boss) { return boss.work0; }
inline int32_t TentacleBossClock(const Enemy& boss) { return boss.work0; }
inline int32_t& TentacleBossInterval(Enemy& boss) { return boss.work1; }
inline int32_t TentacleBossInterval(const Enemy& boss) { return boss.work1; }
inline int32_t& TentacleBossStep(Enemy& boss) { return boss.work2; }
inline int32_t TentacleBossStep(const Enemy& boss) { return boss.work2; }
// The core: frames since the fight began (0 before it); its frame is its
// opening step (0 closed, 3 open).
inline int32_t& TentacleBossCoreClock(EnemyPart& core) { return core.work0; }
inline int32_t TentacleBossCoreClock(const EnemyPart& core) { return core.work0; }

// Where the boss keeps its parts (front list).
inline constexpr int16_t kStage22FlashSlot = 0;
inline constexpr int16_t kStage22CoreSlot = 1;
inline constexpr int16_t kStage22GlowSlot = 2;
inline constexpr int kStage22BossPartCount = 3;
extern const PartTreeRow kStage22BossParts[kStage22BossPartCount];

// The attack interval for the core's hit points: 120 frames, 95 below
// three quarters of its maximum, 70 below half, scaled by the difficulty.
int32_t TentacleBossIntervalFor(int32_t coreHp, int32_t coreMaxHp);
// The pattern a step of the twelve-step sequence asks for: 1, 2, 3, 2, 1
// on steps 0, 2, 4, 6 and 8 (and 11), 1 or 3 by one draw on steps 9 and
// 10, none (0) on the odd steps before 8.
int16_t TentacleBossPattern(int32_t step);

void UpdateStage22BreakableBlock(Enemy& block);   // enemy type 24
void UpdateStage22TentacleBoss(Enemy& boss);      // enemy type 25
void UpdateStage22RisingFire(Enemy& fire);        // enemy type 27
void UpdateStage22BossAnchor(Enemy& anchor);      // enemy type 28
void UpdateStage22BossCorePart(EnemyPart& part);  // part type 29
void UpdateStage22BossGlowPart(EnemyPart& part);  // part type 30
void UpdateStage22BossFlashPart(EnemyPart& part); // part type 31

void RegisterStage22TentacleBoss();
