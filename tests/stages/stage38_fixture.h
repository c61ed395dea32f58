// The stage-38 test world shared by the tests of the set's files: stage 38
// with its scenery on a map as wide as the stage's, in its first scene, and
// helpers that place the battle's objects and the wall and find the
// carrier and its main gun's records.
#pragma once

#include <cstdint>

#include "stage_harness.h"
#include "stages/stage38_set.h"
#include "world/effects.h"
#include "world/map_fixture.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"

namespace stage38_test {

using stage_harness::Code;

inline constexpr int32_t kDirectorType = 24, kEnemyUnitType = 25, kAllyType = 26;
inline constexpr int32_t kShellType = 30, kBigExplosionType = 29, kWallType = 32,
                         kTrooperType = 33;

class Stage38Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(38);
    ConfigureStageScenery(38);
    // A map as wide as the stage's, to the arena and past it, with the
    // harness's floor.
    map_test::UseEmptyMap(260, 24);
    map_test::FillTileRow(stage_harness::kFloorRow);
    CurrentScene = 1;
    ControlMode = 0;
    StageClearFlag = 0;
  }

 public:
  // A battery, vent or director from the map with its variant.
  static Enemy& PlaceBattleObject(double x, double y, int16_t variant) {
    return SetUpObject(Code(0, kDirectorType), x, y, variant);
  }
  // The wall from map cell (col, row), set up.
  static Enemy& PlaceWall(int col, int row) {
    Enemy* wall = SpawnEnemy(Code(1, kWallType), col * 32 + 16, row * 32 + 16, 0, col, row, 0, 0, 0,
                             0, 0, 0, 0, 0);
    EXPECT_NE(wall, nullptr);
    Step();
    return *wall;
  }
  static int LiveEffects() {
    int n = 0;
    for (const Effect& effect : EffectTable) n += effect.state != EFFECT_FREE ? 1 : 0;
    return n;
  }
  // The main gun's flashes and shots in flight.
  static int MainGunRecords() {
    int n = 0;
    for (Enemy* e : LiveEnemies(kAllyType)) n += UnitVariant(*e) > 6 ? 1 : 0;
    return n;
  }
  static Enemy* Carrier() {
    for (Enemy* e : LiveEnemies(kAllyType)) {
      if (UnitVariant(*e) == 6) return e;
    }
    return nullptr;
  }
};

}  // namespace stage38_test
