// The spawners of the enemy-side pools: enemies (by spawn code, into a layer
// band), their parts (into one of the owner's two part lists), missiles and
// bullets (into the pool half of the shooter's bands), and the links of a
// bullet to a part or to another bullet. A full pool makes a spawn fail
// silently; a part that finds the part pool full frees its owner instead.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// A new enemy in state 1, or null. Codes 64-191 are refused while the stage
// is cleared; a negative code spawns |code| and is never refused. A negative
// angle aims at the mech's first hit circle. A negative param takes the fixed
// slot range start - param, whoever holds it (the holder is freed properly
// first); the enemy's `frame` then starts at 0, else at param. mustKill
// counts the enemy in MustKillCount.
Enemy* SpawnEnemy(int32_t code, double x, double y, int32_t angle, int32_t mapCol, int32_t mapRow,
                  int16_t moveDir, int16_t pushOutDir, uint8_t mustKill, int16_t param,
                  uint8_t verticalVariant, uint8_t dormant, uint8_t upperSubRange,
                  int16_t startOffset);
// SpawnEnemy with moveDir and pushOutDir 0.
Enemy* SpawnEnemyBasic(int32_t code, double x, double y, int32_t angle, int32_t mapCol,
                       int32_t mapRow, uint8_t mustKill, int16_t param, uint8_t verticalVariant,
                       uint8_t dormant, uint8_t upperSubRange, int16_t startOffset);

// A missile of type 0-4; nothing while the stage is cleared or when the pool
// is full. An angle negative after truncation to 16 bits aims at the mech.
// Owners below slot 288 take the first half of the pool first.
void SpawnEnemyMissile(int32_t type, double x, double y, double angle, int16_t ownerSlot);

// A part at the owner's position: its pool index, or -1 when the pool is full.
int16_t SpawnEnemyPart(int16_t listSlot, int16_t type, double attachX, double attachY,
                       int32_t angle, Enemy& owner, EnemyPart* parent, int16_t param);
// Into the back list (drawn behind the body, brightness 192; list slots 0-28)
// or the front list (slots 0-39, angle wrapped). A list slot beyond the list
// does nothing; a part the entry still names is freed first; a full part pool
// frees the owner (state 0).
void SpawnEnemyPartInBackList(int16_t listSlot, int16_t type, double attachX, double attachY,
                              int32_t angle, Enemy& owner, EnemyPart* parent, int16_t param);
void SpawnEnemyPartInFrontList(int16_t listSlot, int16_t type, double attachX, double attachY,
                               int32_t angle, Enemy& owner, EnemyPart* parent, int16_t param);

// A bullet in state 1, or null: refused after the stage clear unless kind is
// 15 or ignoreStageClear; with cullOffScreen and a spawnMargin of 0 or more,
// refused off screen by more than the margin. Unless rawSpeed the speed is
// 2 x ScaleSpeedByDifficulty(speed, speedColumn).
EnemyBullet* SpawnEnemyBullet(double x, double y, double speed, double angle, int32_t kind,
                              int16_t ownerSlot, double spawnMargin, uint8_t rawSpeed,
                              uint8_t ignoreStageClear, uint8_t cullOffScreen,
                              int16_t speedColumn);
// A beam hung on a part: muzzle offset (along and across the part's angle)
// and `workA` = value. A null bullet (a refused spawn) is ignored.
void LinkEnemyBulletToPart(EnemyBullet* bullet, EnemyPart* part, double offsetX, double offsetY,
                           int32_t value);
void LinkEnemyBullets(EnemyBullet* bullet, EnemyBullet* parent);
