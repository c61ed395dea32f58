// Stage 38: the fortress wall, fought in front of a battle between two
// armies that runs by itself far behind the play. On the near scenery's
// layer an allied line of aircraft advances from the left and an enemy line
// from the right; their shots burst at two front lines the battle director
// draws at each wave, gun batteries throw flak into the sky, vents smoke,
// and units whose time is up go down in flames. None of it touches the mech
// or can be shot (it lives in the background band).
//
// At the stage's end a fortress wall bars the way: when the mech enters the
// third scene the camera shuts it into the arena before the wall, three
// cannons slide out and fire, and the wall sends trooper robots out at fixed
// times. After 1500 frames the wall calls the allied carrier, which waits
// just left of the view: it flies in firing its main gun (whose shots
// destroy the robots they pass), halts over the fortress and drops a rocket
// bomb that flies into the wall; the bomb's explosion breaks the wall, a
// passage opens and the right camera bound slides on.
#pragma once

#include <cstdint>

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

// A unit (types 25 and 26, variants 0-5): its variant, its fire count (-1
// once shot down) and the frames it has left (kStage38NoLifetime or more:
// no limit; 0: none was given, it lives on too).
inline int32_t& UnitVariant(Enemy& unit) { return unit.work0; }
inline int32_t& UnitFireCount(Enemy& unit) { return unit.work2; }
inline int32_t& UnitLifetime(Enemy& unit) { return unit.work3; }
inline constexpr int32_t kStage38NoLifetime = 10000;

// The carrier (type 26, variant 6): its flight phase and the phase's timer.
enum Stage38CarrierPhase : int16_t {
  STAGE38_CARRIER_CRUISE = 0,
  STAGE38_CARRIER_BRAKE = 1,
  STAGE38_CARRIER_SINK = 2,
  STAGE38_CARRIER_CLIMB = 3,
};
inline int32_t& CarrierPhaseFrames(Enemy& carrier) { return carrier.work1; }
inline int32_t CarrierPhaseFrames(const Enemy& carrier) { return carrier.work1; }

// A background shot (types 27, 28): its random burst offset, -128..127 px.
inline int32_t& ShotBurstOffset(Enemy& shot) { return shot.work0; }

// The bomb (part type 25): `trigger` is its flight phase; its heading, its
// speed (the part's running double), its fall timer (then its explosion
// clock) and the explosions it has made.
enum Stage38BombPhase : int16_t {
  STAGE38_BOMB_CARRIED = 0,
  STAGE38_BOMB_FALLING = 1,
  STAGE38_BOMB_BRAKING = 2,
  STAGE38_BOMB_ROCKET = 3,
};
inline int16_t& BombHeading(EnemyPart& bomb) { return bomb.phase; }
inline double& BombSpeed(EnemyPart& bomb) { return bomb.auxAccumulator; }
inline int32_t& BombClock(EnemyPart& bomb) { return bomb.work0; }
inline int32_t& BombBlasts(EnemyPart& bomb) { return bomb.work1; }

// The wall (type 32): 1 once the arena's bounds are set.
inline int32_t& WallArenaShut(Enemy& wall) { return wall.work0; }
// The wall's states after the breaking (state 3).
inline constexpr int16_t kWallBroken = 4;      // the passage is cut this frame
inline constexpr int16_t kWallOpening = 5;     // the right bound slides on

// A cannon (part type 26): `frame` is its weapon and picture; deployed or
// not, the frames since it was last destroyed, the sweep of weapon 1, and 1
// from the beam cannon's second beam on.
enum Stage38CannonWeapon : int32_t {
  STAGE38_TWIN_GUN = 0,
  STAGE38_SWEEP_GUN = 1,
  STAGE38_BEAM_CANNON = 2,
};
inline int32_t& CannonDeployed(EnemyPart& cannon) { return cannon.work0; }
inline int32_t& CannonRestFrames(EnemyPart& cannon) { return cannon.work1; }
inline double& CannonSweep(EnemyPart& cannon) { return cannon.value0; }
inline int32_t& CannonSecondBeam(EnemyPart& cannon) { return cannon.work3; }

// ---- the stage's figures ---------------------------------------------------------------

// Scene 3 is the arena; the wall holds its clock at 0 before it.
inline constexpr int16_t kStage38ArenaScene = 3;
inline constexpr int32_t kStage38ArenaLeft = 4192;
inline constexpr int32_t kStage38ArenaRight = 4864;
inline constexpr int32_t kStage38WayOnRight = 7520;
inline constexpr int32_t kStage38BoundSlide = 24;
// The wall stands this far right of and below its map cell's centre.
inline constexpr double kStage38WallShiftX = 112;
inline constexpr double kStage38WallShiftY = 160;
// After this many frames in the arena the wall calls the carrier.
inline constexpr int32_t kStage38CallCarrierAfter = 1500;
// The wall's clock values at which a trooper robot comes, and where.
inline constexpr int32_t kStage38TrooperTimes[] = {320, 820, 1320, 1380, 1410, 1440, 1460, 1490};
inline constexpr double kStage38TrooperX = 4960;
inline constexpr double kStage38TrooperY = 608;
// The breaking: explosions every 16 frames, done at 96.
inline constexpr int32_t kStage38BreakFrames = 96;
// The carrier halts beyond this x; the bomb bursts at the wall from this x;
// the main-gun shots go as far as the arena's right edge.
inline constexpr double kStage38CarrierHaltX = 4100;
inline constexpr double kStage38BombBurstX = 4736;
// A cannon's hit points (rebuilt whole after each destruction), its rest
// after a destruction and how far it slides out.
inline constexpr int32_t kStage38CannonHp = 2080;
inline constexpr int32_t kStage38CannonRest = 400;
// A new cannon counts as long rested: it slides out as soon as the arena shuts.
inline constexpr int32_t kStage38NewCannonRest = 440;
inline constexpr double kStage38CannonOutX = -135;
// The trooper robot's hit points and score.
inline constexpr int32_t kStage38TrooperHp = 96;
inline constexpr int32_t kStage38TrooperScore = 900;

// StageEventFlags[0]: -1 from the load, 1 once the wall calls the carrier,
// 2 once the bomb's explosion breaks the wall.
inline constexpr int16_t kStage38CarrierCalled = 1;
inline constexpr int16_t kStage38WallBreaking = 2;
// StageScratch: the front lines (screen x), and the furthest x of the
// main-gun shots.
inline constexpr int kStage38LeftFrontLine = 0;
inline constexpr int kStage38RightFrontLine = 1;
inline constexpr int kStage38SparkDriftLine = 2;
inline constexpr int kStage38MainGunReach = 5;

void UpdateStage38BattleDirector(Enemy& enemy);     // enemy type 24
void UpdateStage38EnemyTrooper(Enemy& enemy);       // enemy type 25
void UpdateStage38AllyTrooper(Enemy& enemy);        // enemy type 26
void UpdateStage38EnemyShotSprite(Enemy& enemy);    // enemy type 27
void UpdateStage38AllyShotSprite(Enemy& enemy);     // enemy type 28
void UpdateStage38BigExplosion(Enemy& enemy);       // enemy type 29
void UpdateStage38ArtilleryShell(Enemy& enemy);     // enemy type 30
void UpdateStage38SmokePuff(Enemy& enemy);          // enemy type 31
void UpdateStage38FortressWall(Enemy& enemy);       // enemy type 32
void UpdateStage38Trooper(Enemy& enemy);            // enemy type 33
void UpdateStage38JetFlamePart(EnemyPart& part);    // part type 24
void UpdateStage38BombPart(EnemyPart& part);        // part type 25
void UpdateStage38WallCannonPart(EnemyPart& part);  // part type 26
void UpdateStage38AllyJetPart(EnemyPart& part);     // part type 27

void RegisterStage38AllyCarrierAndFortress();
