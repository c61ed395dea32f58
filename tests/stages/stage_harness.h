// Spawn harness of the stage-set tests: the enemy world of enemy_fixture.h
// (a 40 x 20 empty map, camera at the origin, every pool reset, seed 1) with
// a floor on row 14 (its top at y 448) unless a test clears it, every
// standard and stage behaviour routed, the stage-script globals as a stage
// load leaves them, and helpers that place an object by spawn code and
// parameter and step whole frames through the real enemy and effect passes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/standard_behaviours.h"
#include "stages/stage_sets.h"
#include "support/effect_counts.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

namespace stage_harness {

inline constexpr int16_t kFloorRow = 14;
inline constexpr double kFloorY = kFloorRow * 32;  // 448

// Spawn codes: band x 64 + type.
inline constexpr int32_t Code(int band, int type) { return SpawnCode(band, type); }

class StageSetTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    RegisterStageSets();
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, kFloorRow, 1);
    for (Effect& effect : EffectTable) effect = Effect{};
    for (InfoMarker& marker : InfoMarkerPool) marker = InfoMarker{};
    for (int16_t& flag : StageEventFlags) flag = -1;
    for (double& value : StageScratch) value = 0;
    LiftLevel = 0;
    ProjectileClearTimer = 0;  // a boss death in an earlier test leaves it running
    MessageProgress = -64;
    WindStrength = 0;
    WindAngle = 0;
    CurrentDifficulty = 1;
  }
  void TearDown() override { ClearBehaviourRoutes(); }

 public:

  // The stage whose set runs, with its AREA (stages 1-12, 13-24, ...).
  static void OnStage(int16_t stage) {
    StageNumber = stage;
    AreaIndex = GetAreaIndexOfStage(stage);
  }

  // A map object: spawn code, map parameter, position, vertical variant.
  static Enemy* Spawn(int32_t code, double x, double y, int16_t param = 0,
                      uint8_t verticalVariant = 0) {
    return SpawnEnemy(code, x, y, 0, 0, 0, 0, 0, 0, param, verticalVariant, 0, 0, 0);
  }

  // Puts the mech so that its upper hit circle, the point the stage objects
  // measure to, is at (x, y).
  static void PutMechCircleAt(double x, double y) {
    PlayerX += x - GetPlayerHitCircleX(0);
    PlayerY += y - GetPlayerHitCircleY(0);
  }

  // An object spawned from map cell (col, row) the way a scene spawns it,
  // after its set-up frame.
  static Enemy& Place(int32_t code, int col, int row, int16_t param = 0) {
    Enemy* e = SpawnEnemy(code, col * 32 + 16, row * 32 + 16, 0, col, row, 0, 0, 0, param, 0, 0,
                          0, 0);
    if (e == nullptr) {
      ADD_FAILURE() << "no slot for code " << code;
      static Enemy none{};
      return none;
    }
    Step();
    return *e;
  }

  // Whole frames of the enemy bands and the effect layers.
  static void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      UpdateEnemyRange(PlayerX, PlayerY, 0, kEnemyPoolSize);
      for (int16_t layer = 0; layer < 3; ++layer) UpdateEffectLayer(layer);
    }
  }

  // A map object spawned and stepped through its set-up (one frame).
  static Enemy& SetUpObject(int32_t code, double x, double y, int16_t param = 0) {
    Enemy* e = Spawn(code, x, y, param);
    EXPECT_NE(e, nullptr);
    Step();
    return *e;
  }

  // Every slot of the part pool taken but the first `room`: an object that
  // needs more parts than that finds the pool full at its set-up.
  static void LeavePartPoolRoom(int room) {
    for (EnemyPart& p : EnemyPartPool.records) p.state = PART_ACTIVE;
    for (int i = 0; i < room; ++i) EnemyPartPool[i].state = PART_FREE;
  }
  // A map object spawned with room in the part pool for `room` parts only,
  // stepped through its set-up; nullptr when the spawn was refused.
  static Enemy* SetUpWithPartPoolRoom(int room, int32_t code, double x, double y) {
    LeavePartPoolRoom(room);
    Enemy* e = Spawn(code, x, y);
    Step();
    return e;
  }

  // The next `n` gameplay draws, left undrawn.
  static std::vector<int32_t> PeekDraws(int n) {
    const uint32_t saved = GameRandomState;
    std::vector<int32_t> draws;
    for (int i = 0; i < n; ++i) draws.push_back(GameRandom());
    GameRandomState = saved;
    return draws;
  }

  static int CountEnemies(int32_t type) {
    int n = 0;
    for (const Enemy& e : EnemyPool.records) n += e.state != ENEMY_FREE && e.type == type ? 1 : 0;
    return n;
  }
  // The live records of a type, in slot order.
  static std::vector<Enemy*> LiveEnemies(int32_t type) {
    std::vector<Enemy*> found;
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE && e.type == type) found.push_back(&e);
    }
    return found;
  }
  static Enemy* FindEnemy(int32_t type) {
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE && e.type == type) return &e;
    }
    return nullptr;
  }
  // The live bullets of a kind, in slot order.
  static std::vector<EnemyBullet*> LiveBullets(int32_t kind) {
    std::vector<EnemyBullet*> found;
    for (EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == kind) found.push_back(&b);
    }
    return found;
  }
  static int CountBullets(int32_t kind) { return static_cast<int>(LiveBullets(kind).size()); }
  static int CountEffects(int32_t kind) { return test_support::CountEffects(kind); }
  // Effects of a kind spawned in the last step (their first update has run).
  static int CountNewEffects(int32_t kind) {
    int n = 0;
    for (const Effect& e : EffectTable) {
      n += e.state != EFFECT_FREE && e.kind == kind && e.age == 1 ? 1 : 0;
    }
    return n;
  }
  static int CountMarkers(int32_t type) {
    int n = 0;
    for (const InfoMarker& m : InfoMarkerPool) n += m.state != 0 && m.type == type ? 1 : 0;
    return n;
  }
};

// A live part in the owner's back list (partListA) or front list
// (partListB), or nullptr.
inline EnemyPart* ListedPart(const Enemy& owner, bool front, int slot) {
  const int16_t i = front ? owner.partListB[slot] : owner.partListA[slot];
  return i >= 0 && i < kEnemyPartPoolSize && EnemyPartPool[i].state != PART_FREE
             ? &EnemyPartPool[i] : nullptr;
}

// One part of a boss's tree as its figures give it: list and slot, type,
// attach point, and the front slot of its parent (-1: hung on the body; a
// back slot when parentInBack). The aim angle, the picture and the phase it
// is built with are checked where given.
struct ExpectedPart {
  bool front;
  int slot;
  int32_t type;
  double x, y;
  int parentFrontSlot;
  bool parentInBack = false;
  std::optional<double> aimAngle = std::nullopt;
  std::optional<int32_t> frame = std::nullopt;
  std::optional<int16_t> phase = std::nullopt;
};

// kBuiltInOrder: the parts took their pool slots in the order listed (each
// later one a higher slot), as a set-up that creates them one by one does.
enum class PartOrder { kAny, kBuiltInOrder };

inline void ExpectPartTree(const Enemy& owner, std::initializer_list<ExpectedPart> parts,
                           PartOrder order = PartOrder::kAny) {
  int lastIndex = -1;
  for (const ExpectedPart& p : parts) {
    SCOPED_TRACE(testing::Message() << (p.front ? "front " : "back ") << p.slot);
    const EnemyPart* part = ListedPart(owner, p.front, p.slot);
    if (part == nullptr) {
      ADD_FAILURE() << "no part";
      continue;
    }
    if (order == PartOrder::kBuiltInOrder) {
      const int index = p.front ? owner.partListB[p.slot] : owner.partListA[p.slot];
      EXPECT_GT(index, lastIndex) << "built in the order given";
      lastIndex = index;
    }
    EXPECT_EQ(part->type, p.type);
    EXPECT_EQ(part->owner, &owner);
    EXPECT_DOUBLE_EQ(part->attachX, p.x);
    EXPECT_DOUBLE_EQ(part->attachY, p.y);
    if (p.aimAngle) {
      EXPECT_DOUBLE_EQ(part->aimAngle, *p.aimAngle);
    }
    if (p.frame) {
      EXPECT_EQ(part->frame, *p.frame);
    }
    if (p.phase) {
      EXPECT_EQ(part->phase, *p.phase);
    }
    EXPECT_EQ(part->parent,
              p.parentFrontSlot < 0 ? nullptr
                                    : ListedPart(owner, !p.parentInBack, p.parentFrontSlot));
  }
}

// The enemy's first hit circles as {radius, x, y}.
inline void ExpectHitCircles(const Enemy& e, std::span<const std::array<int16_t, 3>> circles) {
  int i = 0;
  for (const std::array<int16_t, 3>& c : circles) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.hitRadius[i], c[0]);
    EXPECT_EQ(e.hitOffsetX[i], c[1]);
    EXPECT_EQ(e.hitOffsetY[i], c[2]);
    ++i;
  }
}
inline void ExpectHitCircles(const Enemy& e,
                             std::initializer_list<std::array<int16_t, 3>> circles) {
  ExpectHitCircles(e, std::span<const std::array<int16_t, 3>>(circles.begin(), circles.size()));
}

}  // namespace stage_harness
