// Fixture of the AREA-1 enemy and part tests: the enemy world of
// enemy_fixture.h widened to 80 x 20 cells with a floor on row 11 (its top at
// y 352, inside the 640 x 400 view), the AREA-1 behaviours routed, INSANE
// (every balance factor 1000, so intervals and speeds read as written) and
// the mech standing on the floor at x 320, its lagged positions caught up.
// Enemies come in by spawn code like map enemies, at the centre of a cell
// of row 10, and run through the band pass, so they touch the mech too.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/game_random.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area1_enemies.h"
#include "support/reference_random.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/shots.h"

namespace area1_test {

using enemy_test::kFloorRow;
using enemy_test::kFloorY;
using enemy_test::kSpawnRow;
using enemy_test::kBand1;

// The gameplay generator's own sequence from seed 1, worked out from its
// published formula (support/reference_random.h).
using test_support::SeededDraws;

class Area1Test : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterArea1Behaviours();
    MapWidth = 80;
    CameraBoundRight = CameraTargetRight = StageBoundRight = 2560;
    for (int16_t col = 0; col < 80; ++col) SetTile(col, kFloorRow, 1);
    CurrentDifficulty = 3;
    PutPlayer(320);
    PlayerAimAngle = 0;
    for (Effect& effect : EffectTable) effect = Effect{};
  }
  void TearDown() override { ClearBehaviourRoutes(); }

  // The mech standing on the floor at x.
  static void PutPlayer(double x, double y = kFloorY - 32) {
    PlayerX = PlayerLagX8 = PlayerLagX32 = x;
    PlayerY = y;
  }

  // A map enemy of `type` at the centre of cell (col, row) with its map
  // parameter, in band 1 unless a code is given.
  static Enemy& Spawn(int32_t type, int32_t col, int16_t param = 0, int16_t row = kSpawnRow,
                      int32_t band = kBand1) {
    Enemy* e = SpawnEnemyBasic(band + type, col * 32 + 16, row * 32 + 16, 0, col, row, 0, param, 0,
                               0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  // One frame of the band pass over the enemy's slot.
  static void Step(Enemy& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) UpdateEnemyRange(PlayerX, PlayerY, e.slot, e.slot + 1);
  }

  static std::vector<const EnemyBullet*> Bullets(int32_t kind) {
    std::vector<const EnemyBullet*> found;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == kind) found.push_back(&b);
    }
    return found;
  }

  static void ClearBullets() { ResetAllEnemyBullets(); }

  // Explosions throw invisible debris bullets: two for a small one, three for
  // the second medium one, four for the medium one.
  static int DebrisBullets() { return static_cast<int>(Bullets(15).size()); }

  static int LiveEffects() {
    int n = 0;
    for (const Effect& effect : EffectTable) n += effect.state != 0 ? 1 : 0;
    return n;
  }

  static int LiveMissiles(int32_t type) {
    int n = 0;
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      n += m.state != MISSILE_FREE && m.type == type ? 1 : 0;
    }
    return n;
  }

  static const EnemyMissile* FirstMissile() {
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state != MISSILE_FREE) return &m;
    }
    return nullptr;
  }

  static int HostileShots(int32_t kind) {
    int n = 0;
    for (int16_t s = kHostileShotSlotsFirst; s < kHostileShotSlotsEnd; ++s) {
      n += Shots.state[s] != 0 && Shots.kind[s] == kind ? 1 : 0;
    }
    return n;
  }

  // An owner without a behaviour of its own (type 20 has none in AREA 1),
  // standing at (x, y), to carry a part under test.
  static Enemy& Carrier(double x, double y) {
    Enemy& owner = PlaceEnemy(200, x, y);
    owner.type = 20;
    return owner;
  }

  static EnemyPart* Back(const Enemy& e, int slot) {
    return e.partListA[slot] >= 0 ? &EnemyPartPool[e.partListA[slot]] : nullptr;
  }
  static EnemyPart* Front(const Enemy& e, int slot) {
    return e.partListB[slot] >= 0 ? &EnemyPartPool[e.partListB[slot]] : nullptr;
  }
};

}  // namespace area1_test
