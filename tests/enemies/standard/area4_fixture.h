// Fixture of the AREA-4 enemy and part tests: the enemy world of
// enemy_fixture.h widened to 80 x 20 cells with a floor on row 11 (its top
// at y 352), AREA 4 on stage 37 with only the AREA-4 behaviours routed,
// INSANE (every balance factor 1000, so intervals read as written) and the
// mech standing on the floor at x 320. Enemies come in by spawn code like
// map enemies and run through the band pass; parts can also be built on a
// bare owner and stepped alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area4_enemies.h"
#include "support/reference_random.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"

namespace area4_test {

using enemy_test::kFloorRow;
using enemy_test::kFloorY;
using enemy_test::kSpawnRow;
using enemy_test::kBand1;

// The gameplay generator's sequence from seed 1, from its published
// formula (support/reference_random.h).
using test_support::ReferenceRandom;

// The pool slot of the bare owner the part tests build their parts on.
inline constexpr int kOwnerSlot = 200;

class Area4Test : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterArea4Behaviours();
    AreaIndex = 3;
    StageNumber = 37;
    MapWidth = 80;
    CameraBoundRight = CameraTargetRight = StageBoundRight = 2560;
    for (int16_t col = 0; col < 80; ++col) SetTile(col, kFloorRow, 1);
    CurrentDifficulty = 3;
    PutPlayer(320);
    PlayerAimAngle = 0;
    PlayerFacingLean = 48;
    for (Effect& effect : EffectTable) effect = Effect{};
    // Every effect loaded and audible, so a request shows in SeRequested.
    SeVolume = 100;
    for (int32_t& handle : SeHandles) handle = 1;
    ClearSoundEffectCooldowns();
    ClearSoundEffectRequests();
  }
  void TearDown() override {
    ClearBehaviourRoutes();
    SeVolume = 0;
    for (int32_t& handle : SeHandles) handle = 0;
    ClearSoundEffectCooldowns();
    ClearSoundEffectRequests();
  }


 public:
  // The mech standing on the floor at x (its first circle 16 px above y).
  static void PutPlayer(double x, double y = kFloorY - 32) {
    PlayerX = PlayerLagX8 = PlayerLagX32 = x;
    PlayerY = y;
  }

  // A map enemy of `type` at the centre of cell (col, row), in band 1.
  static Enemy& Spawn(int32_t type, int32_t col, int16_t param = 0, int16_t row = kSpawnRow) {
    Enemy* e = SpawnEnemyBasic(kBand1 + type, col * 32 + 16, row * 32 + 16, 0, col, row, 0, param,
                               0, 0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }
  // An enemy at a free position with a spawn angle (the drifting explosions).
  static Enemy& SpawnAt(int32_t type, double x, double y, int32_t angle = 0, int16_t param = 0) {
    Enemy* e = SpawnEnemyBasic(kBand1 + type, x, y, angle, -1, -1, 0, param, 0, 0, 0, 0);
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

  static std::vector<const EnemyMissile*> Missiles(int32_t type) {
    std::vector<const EnemyMissile*> found;
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state != MISSILE_FREE && m.type == type) found.push_back(&m);
    }
    return found;
  }

  static int LiveEffects(int16_t kind) {
    int n = 0;
    for (const Effect& effect : EffectTable) n += effect.state != 0 && effect.kind == kind ? 1 : 0;
    return n;
  }

  static EnemyPart* Back(const Enemy& e, int slot) {
    return e.partListA[slot] >= 0 ? &EnemyPartPool[e.partListA[slot]] : nullptr;
  }
  static EnemyPart* Front(const Enemy& e, int slot) {
    return e.partListB[slot] >= 0 ? &EnemyPartPool[e.partListB[slot]] : nullptr;
  }

  // A bare ACTIVE owner for part tests: at (x, y), alerted, facing left (or
  // right), with its parts built by the caller.
  static Enemy& Owner(int slot, double x, double y, bool facingRight = false) {
    Enemy& e = PlaceEnemy(slot, x, y);
    e.facing = facingRight ? 3 : 0;
    e.facing6 = facingRight ? 5 : 0;
    e.awareness = kAwarenessAlerted;
    e.alertTimer = 1600;
    e.despawnMargin = 64;
    return e;
  }
  // A part of the owner's back list (front with front = true), as built at
  // set-up; it is CREATED until its first update.
  static EnemyPart& BuildPart(Enemy& owner, bool front, int slot, int16_t type, double ax,
                              double ay, int32_t angle, int16_t param, EnemyPart* parent = nullptr) {
    if (front) {
      SpawnEnemyPartInFrontList(static_cast<int16_t>(slot), type, ax, ay, angle, owner, parent,
                                param);
      return EnemyPartPool[owner.partListB[slot]];
    }
    SpawnEnemyPartInBackList(static_cast<int16_t>(slot), type, ax, ay, angle, owner, parent, param);
    return EnemyPartPool[owner.partListA[slot]];
  }
  // One dispatcher update of a part (its behaviour, then its timers).
  static void StepPart(EnemyPart& part, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      UpdateEnemyPart(part, static_cast<int16_t>(&part - &EnemyPartPool[0]));
    }
  }
  // Updates of the part until `done` holds: how many ran (-1: not within limit).
  template <typename Done>
  static int StepUntil(EnemyPart& part, int limit, Done done) {
    for (int i = 1; i <= limit; ++i) {
      StepPart(part);
      if (done()) return i;
    }
    return -1;
  }
  // The same for an enemy through the band pass.
  template <typename Done>
  static int StepEnemyUntil(Enemy& e, int limit, Done done) {
    for (int i = 1; i <= limit; ++i) {
      Step(e);
      if (done()) return i;
    }
    return -1;
  }
};

}  // namespace area4_test
