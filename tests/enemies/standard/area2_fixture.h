// Fixture of the AREA-2 enemy and part tests: the enemy world of
// enemy_fixture.h widened to 80 x 20 cells with a floor on row 11 (its top at
// y 352, inside the 640 x 400 view), every standard behaviour routed, AREA 2
// (stage 14), INSANE (every balance factor 1000, so intervals and speeds read
// as written) and the mech standing on the floor at x 320. Enemies come in by
// spawn code like map enemies, at the centre of a cell of row 10, and run
// through the band pass, so they touch the mech too.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/standard_behaviours.h"
#include "support/reference_random.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"

namespace area2_test {

using enemy_test::kFloorRow;
using enemy_test::kFloorY;
using enemy_test::kSpawnRow;
inline constexpr double kSpawnY = kSpawnRow * 32 + 16;  // 336, a cell centre
using enemy_test::kBand1;

// The gameplay generator's own sequence from seed 1, worked out from its
// published formula (support/reference_random.h).
using test_support::SeededDraws;

// 100 x floor(sqrt(hp)), at least 100: the score of a kill.
inline int32_t KillScore(int32_t hp) {
  const int32_t s = 100 * static_cast<int32_t>(std::floor(std::sqrt(static_cast<double>(hp))));
  return s < 100 ? 100 : s;
}

class Area2Test : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    AreaIndex = 1;
    StageNumber = 14;
    MapWidth = 80;
    CameraBoundRight = CameraTargetRight = StageBoundRight = 2560;
    for (int16_t col = 0; col < 80; ++col) SetTile(col, kFloorRow, 1);
    CurrentDifficulty = 3;
    PutPlayer(320);
    PlayerAimAngle = 0;
    PlayerFacingLean = 0;
    AlarmFlag = 0;
    AlarmTick = 0;
    AlarmPointX = AlarmPointY = -1;
    HazardWallEdgeY = -1;
    AutoScrollSpeed = 0;
    ClearEffects();
  }
  void TearDown() override { ClearBehaviourRoutes(); }

  // The mech standing on the floor at x (its first circle 16 px above y).
  static void PutPlayer(double x, double y = kFloorY - 32) {
    PlayerX = PlayerLagX8 = PlayerLagX32 = x;
    PlayerY = y;
  }

  // A map enemy of `type` at the centre of cell (col, row) with its map
  // parameter, in band 1.
  static Enemy& Spawn(int32_t type, int32_t col, int16_t param = 0, int16_t row = kSpawnRow) {
    Enemy* e = SpawnEnemyBasic(kBand1 + type, col * 32 + 16, row * 32 + 16, 0, col, row, 0, param,
                               0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  // One frame of the band pass over the enemy's slot.
  static void Step(Enemy& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) UpdateEnemyRange(PlayerX, PlayerY, e.slot, e.slot + 1);
  }

  // The first half of the bullet pass, which keeps the alarm's books.
  static void RunBulletPass() { UpdateEnemyBulletRange(0, kEnemyBulletPoolSize / 2); }

  static std::vector<const EnemyBullet*> Bullets(int32_t kind) {
    std::vector<const EnemyBullet*> found;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == kind) found.push_back(&b);
    }
    return found;
  }
  static int CountBullets(int32_t kind) { return static_cast<int>(Bullets(kind).size()); }

  static std::vector<const EnemyMissile*> Missiles() {
    std::vector<const EnemyMissile*> found;
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state != MISSILE_FREE) found.push_back(&m);
    }
    return found;
  }

  static void ClearEffects() {
    for (Effect& effect : EffectTable) effect = Effect{};
  }
  static int LiveEffects() {
    int n = 0;
    for (const Effect& effect : EffectTable) n += effect.state != 0 ? 1 : 0;
    return n;
  }

  static int HostileShots(int32_t kind) {
    int n = 0;
    for (int16_t s = kHostileShotSlotsFirst; s < kHostileShotSlotsEnd; ++s) {
      n += Shots.state[s] != 0 && Shots.kind[s] == kind ? 1 : 0;
    }
    return n;
  }

  static EnemyPart* Back(const Enemy& e, int slot) {
    return e.partListA[slot] >= 0 ? &EnemyPartPool[e.partListA[slot]] : nullptr;
  }
  static EnemyPart* Front(const Enemy& e, int slot) {
    return e.partListB[slot] >= 0 ? &EnemyPartPool[e.partListB[slot]] : nullptr;
  }

  // The centre of hit circle i as the Part places it: the x offset is
  // written for the left-facing pose and mirrored facing right; no body
  // angle.
  static double CircleX(const Enemy& e, int i) {
    return e.x + (e.facing >= 2 ? -e.hitOffsetX[i] : e.hitOffsetX[i]);
  }
  static double CircleY(const Enemy& e, int i) { return e.y + e.visualOffsetY + e.hitOffsetY[i]; }

  // A rifle shot of the mech sitting on (x, y).
  static void ShootAt(double x, double y, int32_t damage, int16_t slot = 0) {
    PlaceShot(slot, x, y, damage);
  }

  // What an explosion leaves: its effects and its invisible debris bullets.
  struct Footprint {
    int effects;
    int debris;
    bool operator==(const Footprint&) const = default;
  };
  static Footprint MeasureFootprint() { return {LiveEffects(), CountBullets(15)}; }
  // The footprint of one explosion of each size, measured on a clean table.
  template <typename Spawner>
  static Footprint ReferenceFootprint(Spawner spawn) {
    ClearEffects();
    ResetAllEnemyBullets();
    spawn();
    const Footprint f = MeasureFootprint();
    ClearEffects();
    ResetAllEnemyBullets();
    return f;
  }
};

}  // namespace area2_test
