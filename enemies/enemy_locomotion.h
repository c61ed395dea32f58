// The routines every enemy behaviour shares to see and follow the mech, turn,
// walk over the tile map, fall as a wreck, get out of walls, crush and be
// crushed, show the boss gauge and pick dash targets, with the alarm sensors
// and a few small getters. None keeps state of its own: each works on the
// records it is given and the named stage globals.
//
// Facing runs 0 (left) to 3 (right) with 1 and 2 the turning poses; the
// six-step facing of the turning walkers runs 0 to 5. Awareness: 0 ALERTED,
// 1 NOTICED, 2 IDLE (enemy_ai.h keeps the alert and the calm).
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// ---- awareness ----------------------------------------------------------------

// An idle enemy looks within `half` angle units of `view` (512 facing left, 0
// facing right) and is alerted when the line to the mech is free; an aware
// one notes it has lost sight (NOTICED) and is alerted again by any free line.
// Off screen (by despawnMargin) nothing is seen.
void LookForPlayer(Enemy& enemy, int16_t half, int16_t view);
// 0 in the first 80 frames after the last alert, 1 while the alert runs out,
// 2 once it has.
int16_t GetEnemyAlertLevel(const Enemy& enemy);
// The mech stands on the side the enemy faces (needLean: and turns toward it).
bool IsPlayerInFront(const Enemy& enemy, uint8_t needLean);
// The angle lies within `tolerance` of the way the enemy faces.
bool IsAngleInFront(const Enemy& enemy, int16_t angle, int16_t tolerance);
// The last move ran into a wall on the walking side, or left the ground.
bool IsEnemyBlocked(const Enemy& enemy);

// ---- turning ------------------------------------------------------------------

// Turns toward the mech: an aware enemy at once, an idle one (or any with
// byMovement) toward its motion and, standing, after 65 updates with the
// mech behind it. One facing step every `period` updates.
void TurnEnemyTowardPlayer4(Enemy& enemy, uint8_t byMovement, int16_t period);
void TurnEnemyTowardPlayer6(Enemy& enemy, uint8_t byMovement, int16_t period);
// Turns when allowed, else only finishes a turn begun; frame = facing.
void UpdateEnemyTurn4(Enemy& enemy, uint8_t allowed, uint8_t byMovement, int16_t period);
// The same with the six-step facing; frame = facing6.
void UpdateEnemyTurn6(Enemy& enemy, uint8_t allowed, uint8_t byMovement, int16_t period);
void SyncEnemyTurnFrame6(Enemy& enemy);
// A walker's body starts down as a falling wreck: no box below its feet, no
// fall speed yet, airborne, 4 px lower, its picture at its six-step facing.
void StartWalkerWreckFall(Enemy& enemy);
// Walk toward x; a block the other way (or any while airborne) is forgotten.
void SetEnemyMoveDirTowardX(Enemy& enemy, double x);
// A standing point beside the lagged mech on the enemy's side, `margin`
// pixels inside the view.
double GetApproachTargetX(double enemyX, double step, int16_t margin, uint8_t nearLag);

// ---- bodies -------------------------------------------------------------------

// True while a walker of bands 1 and 2 stands on this enemy.
bool IsEnemyStoodOn(const Enemy& enemy);
// Every other ACTIVE foreground enemy of solid kind kindA or kindB (negative:
// none) that touches this one is destroyed (state 3).
void CrushOverlappingEnemies(Enemy& enemy, int16_t kindA, int16_t kindB);
// Every ACTIVE crushable foreground enemy but the part's owner takes the
// damage once for each of its circles that the part's circles touch.
void DamageCrushablesTouchedBy(EnemyPart& part, int16_t damage);
// A flying missile's move back to (x, y) against solid enemies and terrain:
// a hit code of 0 or more, -1 for none; 0 for a missile that is not flying.
int16_t CheckEnemyMissileTerrainHit(const EnemyMissile& missile, double x, double y);
// A wreck falls with gravity 0.12 and lands on terrain and solid enemies
// (floorY negative) or at floorY; its body angle settles by 8 per update.
void FallEnemyWreck(Enemy& enemy, uint8_t skipOneWay, uint8_t useTargetAngle, int32_t floorY);
// A body spawned or shifted into full blocks is pushed out along x (or y),
// true while it is being pushed; a dormant enemy is never pushed. Each
// measurement sets `pushOutDir` to its sign times the probes found in walls,
// and `insideWalls` while both are.
bool PushEnemyOutOfWallX(Enemy& enemy, double speed);
bool PushEnemyOutOfWallY(Enemy& enemy, double speed, uint8_t floatUp);
bool PushEnemyOutOfTerrain(Enemy& enemy, double speed, uint8_t floatUp);
// A flier being pushed out regains its cruise speed by this much a frame.
inline constexpr double kPushRecovery = 0.1;

// What a ground walker asks of one step of ground locomotion.
struct GroundMove {
  // 1: a walker that probes for ledges and walls ahead. Any mode n >= 1 also
  // reads the walker hints of page n - 1 (codes 16 x (n - 1) on).
  int16_t hintMode = 0;
  // The walker's direction as the frame began; a walker that probes ledges
  // takes it up again after a turn at a ledge.
  int16_t heldDir = 0;
  double speed = 0.0;      // walk speed
  double jumpSpeed = 0.0;  // up to 0.1: no jump; negative: no jump, nor a stop at walls
  // Above 0: bodyAngle and secondaryAngle turn toward targetAngle by this.
  int16_t turnStep = 0;
  uint8_t noJump = 0;     // the caller's dash: no jump, whatever the hints say
  uint8_t solidOnly = 0;  // the ground probes see solid ground only
  uint8_t ceiling = 0;    // a ceiling walker: gravity and the probes upside down
  // Jumps toward the mech only once it stands at least 32 px higher.
  uint8_t jumpOnlyAtHigherPlayer = 0;
};

// One update of a ground walker: slopes, steps, one-way floors and solid
// enemies, the walker hints of the map under it, ledges ahead (hintMode 1),
// turns, stops and jumps, gravity, crushing and the hazard wall. Ceiling
// walkers hang under ceilings with everything mirrored.
void MoveGroundEnemy(Enemy& enemy, const GroundMove& move);

// Turns the missile toward the mech's first hit circle by at most maxTurn
// (while the mech lives) and moves it along its heading; returns the angle
// from the missile to the mech.
int16_t SteerEnemyMissile(EnemyMissile& missile, double maxTurn);

// ---- the boss gauge -------------------------------------------------------------

// Shows the gauge (0-150, at least 1 while any hit point is left) for an
// ACTIVE, awake boss, else hides it.
void UpdateBossGaugeFromEnemy(const Enemy& enemy);
void UpdateBossGaugeFromPart(const EnemyPart& part);

// ---- alarm sensors ---------------------------------------------------------------

// Home and alarm point of a sensor: 8 and 40 px behind it (vertical: its
// place and 32 px below).
void SetSensorPath(Enemy& enemy, uint8_t vertical);
// 1 px per update home while the alarm is down, to the alarm point (where it
// stops taking hits) while it is up.
void MoveSensor(Enemy& enemy, uint8_t resetX);
// Raises the alarm (not after the stage clear) and removes the sensor.
void DestroySensor(Enemy& enemy);

// ---- dash targets -----------------------------------------------------------------

double PickDashTargetX(double fromX, double aroundX, double scale, int16_t step);
double PickDashTargetY(double fromY, double scale, double aroundY, int16_t step);

// ---- small routines --------------------------------------------------------------

double GetEnemyVisualY(const Enemy& enemy);
double GetPartVisualY(const EnemyPart& part);
double GetEnemySecondVisualY(const Enemy& enemy);
// Keeps the stage-clear count from passing 157 (the stage stays open).
void HoldStageClearCounter();
// Small differences between enemies of one type by their pool slot.
int16_t GetSlotSpread2D(const Enemy& enemy, int16_t c);
double GetSlotSpread(const Enemy& enemy, double x);
// Every fifth slot (slot mod 5 = 2) scales by the second balance column.
bool IsEveryFifthSlot(const Enemy* enemy);
bool IsOwnerEveryFifthSlot(const EnemyPart& part);
