// Fixture of the enemy-framework tests: a small empty stage (40 x 20 cells,
// 1280 x 640 pixels) with the camera at the origin, every enemy-side pool,
// the shot pool and the band marks reset as the stage load leaves them, the
// mech of a new game alive at (320, 200), AREA 1, stage 1, NORMAL, and the
// gameplay random generator seeded with 1. Helpers place enemies, parts and shots directly.
#pragma once

#include <gtest/gtest.h>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace enemy_test {

// The world the standard enemies' tests stand them in: a floor whose top is
// row 11 (y 352), the row above it where walkers spawn, and the spawn code of
// type 0 in band 1 (codes 64-127).
inline constexpr int16_t kFloorRow = 11;
inline constexpr double kFloorY = kFloorRow * 32;  // 352
inline constexpr int16_t kSpawnRow = 10;
inline constexpr int32_t kBand1 = 64;

// The band marks and the solid list as the stage load leaves them.
inline void ResetBandLimits() {
  ResetLayerBands();
  ResetSolidEnemyList();
}

// Parts of the part pool in use, whatever their state.
inline int PartsInUse() {
  int n = 0;
  for (const EnemyPart& part : EnemyPartPool.records) n += part.state != PART_FREE ? 1 : 0;
  return n;
}

class EnemyWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSinCosTables();
    SeedGameRandom(1);
    map_test::UseEmptyMap(40, 20);
    InitNewGameState();
    ResetPlayerMechForStage();
    ResetStageFlowForStage();
    ResetBandLimits();
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllEnemyMissiles();
    ResetAllEnemyBullets();
    ResetAllShots();
    CameraX = CameraY = 0;
    CameraBoundRight = CameraTargetRight = StageBoundRight = 1280;
    CameraBoundBottom = 640;
    StageClearFlag = 0;
    StageClearCounter = 0;
    CurrentScene = 1;
    FlightMode = 0;
    ControlMode = 0;
    StageNumber = 1;
    AreaIndex = 0;
    CurrentDifficulty = 1;
    Score = 0;
    AreaScore = 0;
    PlayerX = 320;
    PlayerY = 200;
    PlayerDeathCounter = 0;
  }

  // An ACTIVE enemy in `slot` at (x, y) with one circle of radius r at its
  // centre, facing left, hit points hp.
  static Enemy& PlaceEnemy(int slot, double x, double y, int16_t r = 16, int32_t hp = 50) {
    Enemy& e = EnemyPool[slot];
    ResetEnemyRecord(e);
    e.slot = static_cast<int16_t>(slot);
    e.state = ENEMY_ACTIVE;
    e.x = e.prevX = x;
    e.y = e.prevY = y;
    e.hitRadius[0] = r;
    e.hp = e.maxHp = hp;
    e.despawnMargin = -1;  // kept unless a test says otherwise
    for (int band = 0; band < 4; ++band) {
      if (slot >= kBandFirstSlot[band] && slot < kBandEndSlot[band] && BandEnd[band] < slot + 1) {
        BandEnd[band] = static_cast<int16_t>(slot + 1);
      }
    }
    if (slot >= 188 && slot < 272 && Band1LowerEnd < slot + 1) Band1LowerEnd = static_cast<int16_t>(slot + 1);
    if (slot >= 288 && slot < 372 && Band2LowerEnd < slot + 1) Band2LowerEnd = static_cast<int16_t>(slot + 1);
    if (slot >= 388 && slot < 600 && Band3LowerEnd < slot + 1) Band3LowerEnd = static_cast<int16_t>(slot + 1);
    return e;
  }

  // An ACTIVE, placed part in pool slot `index`, listed in the owner's front
  // list at `listSlot`, at the owner's position plus (dx, dy), one circle of
  // radius r.
  static EnemyPart& PlacePart(int index, Enemy& owner, int listSlot, double dx, double dy,
                              int16_t r = 8, int32_t hp = 30) {
    EnemyPart& p = EnemyPartPool[index];
    ResetEnemyPartRecord(p);
    p.state = PART_ACTIVE;
    p.owner = &owner;
    p.ownerSlot = owner.slot;
    p.listSlot = static_cast<int16_t>(listSlot);
    p.positioned = 1;
    p.x = p.prevX = owner.x + dx;
    p.y = p.prevY = owner.y + dy;
    p.hitRadius[0] = r;
    p.hp = p.maxHp = hp;
    p.shotTestMode = 2;
    owner.partListB[listSlot] = static_cast<int16_t>(index);
    if (owner.partCountB < listSlot + 1) owner.partCountB = static_cast<int16_t>(listSlot + 1);
    return p;
  }

  // An ACTIVE player projectile in `slot` at (x, y) with one ring of radius r.
  static void PlaceShot(int16_t slot, double x, double y, int32_t damage, int16_t r = 4) {
    ResetShot(slot);
    Shots.state[slot] = SHOT_ACTIVE;
    Shots.kind[slot] = RIFLE_BULLET;
    Shots.x[slot] = x;
    Shots.y[slot] = y;
    Shots.damage[slot] = damage;
    Shots.ringRadius[slot][0] = r;
    Shots.projectile[slot] = 1;
    Shots.hitsEnemies[slot] = 1;
  }
};

}  // namespace enemy_test
