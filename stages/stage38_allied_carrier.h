// Stage 38's allied carrier, which ends the fight at the fortress wall. It
// waits just left of the view until the wall calls it, then flies in firing
// its main gun (whose shots destroy the trooper robots they pass), halts
// over the fortress and drops a rocket bomb that flies into the wall; the
// bomb's big explosion breaks the wall.
#pragma once

#include <cstdint>

#include "stages/stage38_set.h"
#include "world/enemy_pools.h"

// The carrier (type 26, variant 6): its flight phase and the phase's timer.
enum Stage38CarrierPhase : int16_t {
  STAGE38_CARRIER_CRUISE = 0,
  STAGE38_CARRIER_BRAKE = 1,
  STAGE38_CARRIER_SINK = 2,
  STAGE38_CARRIER_CLIMB = 3,
};
inline int32_t& CarrierPhaseFrames(Enemy& carrier) { return carrier.work1; }
inline int32_t CarrierPhaseFrames(const Enemy& carrier) { return carrier.work1; }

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

// The carrier halts beyond this x; the bomb bursts at the wall from this x;
// the main-gun shots go as far as the arena's right edge.
inline constexpr double kStage38CarrierHaltX = 4100;
inline constexpr double kStage38BombBurstX = 4736;

// The allied side's type: its units (variants 0-5, the background
// battle's), the carrier (6), its main gun's flashes and shots.
void UpdateStage38AllyTrooper(Enemy& enemy);        // enemy type 26
void UpdateStage38BigExplosion(Enemy& enemy);       // enemy type 29
void UpdateStage38JetFlamePart(EnemyPart& part);    // part type 24
void UpdateStage38BombPart(EnemyPart& part);        // part type 25

void RegisterStage38AlliedCarrier();
