// Stage 6: a battle fought far behind the bridges. An invisible anchor in the
// map stages it on the 1/6-scale background layer: an enemy craft hops in
// from the right, halts, sweeps two lasers across a wave of allied mechs
// marching at it and flies off on its jet. The mechs shoot back, their shots
// bursting on the craft; a mech the laser line touches staggers, burns and
// explodes. None of it can be shot or touched, and the stage's clear waits
// until the craft has gone. Map spawners add ordinary drones and bombers.
//
// The set also holds two pieces other stages reuse: the allied jet flame
// (stage 8's bombers) and the falling debris that a bridge span throws when
// it breaks (stages 6, 7, 8 and the stage-35 walker's entrance).
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the battle's records keep in their scratch fields.
// The anchor: frames since it sent the craft (the mechs march after 300).
inline int32_t& MechWaveClock(Enemy& anchor) { return anchor.work0; }
// The craft: its phase, the frames it has spent in it, and its hop angle
// (128 down through 0 to 512, then again).
inline int32_t& CraftPhase(Enemy& craft) { return craft.work0; }
inline int32_t& CraftPhaseFrames(Enemy& craft) { return craft.work1; }
inline int32_t& HopAngle(Enemy& craft) { return craft.work2; }
// A laser: frames since it was switched on.
inline int32_t& LaserOnFrames(EnemyPart& laser) { return laser.work0; }
// An allied mech: its fire count (a shot on every 16th) and the frames it
// has burnt since the laser caught it.
inline int32_t& MechFireCount(Enemy& mech) { return mech.work2; }
inline int32_t& MechBurntFrames(Enemy& mech) { return mech.work3; }
// A map spawner: what it releases (its map parameter) and its clock.
inline int32_t& SpawnerKind(Enemy& spawner) { return spawner.work0; }
inline int32_t& SpawnerClock(Enemy& spawner) { return spawner.work1; }
// An allied jet flame: the pictures it loops through.
inline int32_t& FlameFirstPicture(EnemyPart& flame) { return flame.work0; }
inline int32_t& FlameLastPicture(EnemyPart& flame) { return flame.work1; }

// The battle's layer: its objects' positions are 1/6-scale coordinates and
// the camera offset is divided by this when they are drawn.
inline constexpr int16_t kBattleViewDivisor = 6;

// The allied jet flame's part type, on stage 6 and stage 8 alike.
inline constexpr int16_t kAllyFlamePartType = 33;

// Where the battle publishes its geometry each frame (stage 6 only):
//   StageScratch[0..3]   the laser line (x1, y1, x2, y2), 512 px long, written
//                        by each laser part from its creation on (the second
//                        laser writes last); the mechs die touching it;
//   StageEventFlags[0,1] with StageScratch[4]: the craft's first target circle
//                        (centre x, y, radius), StageEventFlags[2,3] with
//                        StageScratch[5] the second; the shots burst on them.
inline constexpr double kLaserLineLength = 512.0;

// A scene's invisible anchor (never drawn) goes from its map place to its
// background layer: the place divided by the layer's divisor, then moved by
// (dx, dy).
void SetUpSceneAnchor(Enemy& anchor, int16_t divisor, double dx, double dy);

void UpdateStage06BattleAnchor(Enemy& enemy);             // enemy type 25
void UpdateStage06BackgroundBossCraft(Enemy& enemy);      // enemy type 26
void UpdateStage06AllyMech(Enemy& enemy);                 // enemy type 27
void UpdateStage06BackgroundShotSprite(Enemy& enemy);     // enemy type 28
void UpdateStage06BackgroundExplosion(Enemy& enemy);      // enemy types 29, 30, 31
void UpdateStage06BackgroundBlast(Enemy& enemy);          // enemy type 32
void UpdateStage06BattleSpawner(Enemy& enemy);            // enemy type 33
void UpdateStage06BossCraftLaserPart(EnemyPart& part);    // part type 24
void UpdateStage06BossCraftJetPart(EnemyPart& part);      // part type 25
void UpdateStage06BossCraftGlowPart(EnemyPart& part);     // part type 26
void UpdateStage06BossCraftOverlayPart(EnemyPart& part);  // part type 27
// Part type 33 of stages 6 and 8: the flame behind an allied mech or bomber.
void UpdateStage06AllyJetFlamePart(EnemyPart& part);
// Effect kind 30 of stages 6, 7, 8 and 35: a piece of a broken bridge or
// building dropping straight down, faster and faster, until it leaves the
// view.
void UpdateStage06FallingDebrisEffect(int16_t slot);

void RegisterStage06BackgroundBattle();
