// Stage 38's background battle, which runs by itself far behind the play.
// On the near scenery's layer an allied line of aircraft advances from the
// left and an enemy line from the right; their shots burst at two front
// lines the battle director draws at each wave, gun batteries throw flak
// into the sky, vents smoke, and units whose time is up go down in flames.
// None of it touches the mech or can be shot (it lives in the background
// band).
#pragma once

#include <cstdint>

#include "stages/stage38_set.h"
#include "world/enemy_pools.h"

// ---- what the records keep ---------------------------------------------------------

// A battery, a vent or the director (type 24): its variant, copied from its
// map parameter on its first update (its picture stays hidden).
inline int16_t& Stage38ObjectVariant(Enemy& e) { return e.subState; }
// A battery's fire window: it fires while (frame counter / 4) mod 40 lies
// strictly between these.
inline int32_t& BatteryWindowOpen(Enemy& battery) { return battery.work0; }
inline int32_t& BatteryWindowClose(Enemy& battery) { return battery.work1; }
// The director: 1 once this round's wave has gone, and the round's timer; its
// fixed screen x.
inline int32_t& DirectorWaveSent(Enemy& director) { return director.work0; }
inline int32_t& DirectorWaveTimer(Enemy& director) { return director.work1; }
inline double& DirectorScreenX(Enemy& director) { return director.point0X; }

// A unit (types 25 and 26, variants 0-5; its variant and fire count are in
// stage38_set.h): the frames it has left (kStage38NoLifetime or more: no
// limit; 0: none was given, it lives on too).
inline int32_t& UnitLifetime(Enemy& unit) { return unit.work3; }
inline constexpr int32_t kStage38NoLifetime = 10000;

// A background shot (types 27, 28): its random burst offset, -128..127 px.
inline int32_t& ShotBurstOffset(Enemy& shot) { return shot.work0; }

// StageScratch: the front lines (screen x), and the line the sparks of the
// units drift back from.
inline constexpr int kStage38LeftFrontLine = 0;
inline constexpr int kStage38RightFrontLine = 1;
inline constexpr int kStage38SparkDriftLine = 2;

void UpdateStage38BattleDirector(Enemy& enemy);     // enemy type 24
void UpdateStage38EnemyTrooper(Enemy& enemy);       // enemy type 25
void UpdateStage38EnemyShotSprite(Enemy& enemy);    // enemy type 27
void UpdateStage38AllyShotSprite(Enemy& enemy);     // enemy type 28
void UpdateStage38ArtilleryShell(Enemy& enemy);     // enemy type 30
void UpdateStage38SmokePuff(Enemy& enemy);          // enemy type 31
void UpdateStage38AllyJetPart(EnemyPart& part);     // part type 27

// An allied unit (type 26, variants 0-5), run for the allied side's type
// (UpdateStage38AllyTrooper).
void RunStage38AllyUnit(Enemy& enemy);

void RegisterStage38BackgroundBattle();
