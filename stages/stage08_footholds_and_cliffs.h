// Stage 8: over the bridges and the footholds to the cliffs. The stage-4
// flying boss comes back with its parts unchanged and patrols a fixed stretch
// of the stage. Footholds hang over the gaps and give way under the mech (or
// any walker) that steps on them; one kind splits, leaving its two halves.
// Stepping on a foothold far enough into the stage starts a scene on the
// background layers (1/4 and 1/5 scale): allied bombers fly over and bomb two
// cliffs; craters open on them and, each at its own time, the cliffs break,
// shake and slide away with blasts at their foot. Delayed spawners drop
// missile carriers.
//
// Stage-script values on stage 8:
//   StageEventFlags[0]  -1 from the load; 0 from the first time a foothold
//                       standing in map column 164 or beyond is stepped on.
//                       While 0 the cliffs' clocks run, and the boss turns
//                       back level instead of up and away.
//   StageScratch[0]     the first cliff's x - 120 (each frame; unread)
//   StageScratch[1]     the first cliff's y - 105: its bombs burst near it
//   StageScratch[2]     the first cliff's x - 120 at its set-up: the bombers
//                       start bombing near it
//   StageScratch[3]     the second cliff's y - 160: its bombs burst near it
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the set's records keep in their scratch fields.
// A foothold: 1 once something has stood on it (it falls), else 0.
inline int32_t& FootholdGivenWay(Enemy& foothold) { return foothold.work0; }
inline int32_t FootholdGivenWay(const Enemy& foothold) { return foothold.work0; }
// A cliff: its clock (it runs while the scene is on) and the clock value it
// breaks at.
inline int32_t& CliffClock(Enemy& cliff) { return cliff.work0; }
inline int32_t CliffClock(const Enemy& cliff) { return cliff.work0; }
inline int32_t& CliffBreakTime(Enemy& cliff) { return cliff.work1; }
inline int32_t CliffBreakTime(const Enemy& cliff) { return cliff.work1; }
// An allied bomber: frames since it passed the bombing line, its own delay
// before its first bomb, and the bombs it has dropped.
inline int32_t& FramesPastBombingLine(Enemy& bomber) { return bomber.work0; }
inline int32_t& BombingDelay(Enemy& bomber) { return bomber.work2; }
inline int32_t BombingDelay(const Enemy& bomber) { return bomber.work2; }
inline int32_t& BombsDropped(Enemy& bomber) { return bomber.work3; }
inline int32_t BombsDropped(const Enemy& bomber) { return bomber.work3; }
// A bomb: how much lower than its mark it bursts (3 px a step) and how
// much faster than the plain speed it flies (0.2 a step).
inline int32_t& BombBurstSpread(Enemy& bomb) { return bomb.work2; }
inline int32_t& BombSpeedSteps(Enemy& bomb) { return bomb.work3; }
// A bomb blast: 1 for the large one of the near layer, else 0.
inline int32_t& BlastSize(Enemy& blast) { return blast.work0; }

// The map column from which a foothold starts the cliffs' scene.
inline constexpr int32_t kStage08SceneColumn = 164;
// The boss's patrol stretch: it turns back past these world x.
inline constexpr double kStage08PatrolLeftX = 5504.0;
inline constexpr double kStage08PatrolRightX = 6080.0;
// The returning boss's wreck bursts at this y.
inline constexpr double kStage08WreckBurstY = 576.0;

// Foothold variants (`frame`).
enum Stage08FootholdVariant : int16_t {
  FOOTHOLD_DUSTY = 0,       // falls throwing fireballs at the view's foot
  FOOTHOLD_SPLITTING = 1,   // splits, leaving its halves, and falls
  FOOTHOLD_PUFFING = 2,     // falls throwing puffs (and a split one's middle)
  FOOTHOLD_LEFT_HALF = 3,   // the halves a split leaves: pictures only
  FOOTHOLD_RIGHT_HALF = 4,
};

void UpdateStage08Boss(Enemy& boss);               // enemy type 25
void UpdateStage08DelayedSpawner(Enemy& spawner);  // enemy type 26
void UpdateStage08Foothold(Enemy& foothold);       // enemy type 27
void UpdateStage08BattleAnchor(Enemy& anchor);     // enemy type 28
void UpdateStage08Cliff(Enemy& cliff);             // enemy type 29
void UpdateStage08WallBlast(Enemy& blast);         // enemy type 30
void UpdateStage08AllyMech(Enemy& bomber);         // enemy type 31
void UpdateStage08Bomb(Enemy& bomb);               // enemy type 32
void UpdateStage08BombBlast(Enemy& blast);         // enemy type 33
// The boss's parts: the stage-4 parts, flown unchanged.
void UpdateStage08BossJetPart(EnemyPart& part);    // part type 24
void UpdateStage08BossWingPart(EnemyPart& part);   // part type 25
void UpdateStage08BossHatchPart(EnemyPart& part);  // part type 26
void UpdateStage08BossGunPart(EnemyPart& part);    // part type 27
void UpdateStage08CliffFragmentPart(EnemyPart& part);  // part type 34

void RegisterStage08FootholdsAndCliffs();
