// Stage 37's carrier battle under test: the fixture its test files share, a
// stage-37 world with no must-kill enemy, the forced scroll running and the
// mech standing free, with the steps that keep the standard enemies and the
// set's other objects still.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "enemies/stage_routing.h"
#include "stage_harness.h"
#include "world/player.h"
#include "world/stage_flow.h"

class Stage37CarrierBattleTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(37);
    MustKillCount = 0;
    AutoScrollMagnitude = 12.8;
    ControlMode = 0;
    PlayerAirState = 0;
    StageClearFlag = 0;
  }

 public:
  // The standard enemies the set spawns stand still (nothing but the set
  // changes the must-kill count or draws random numbers).
  static void StillStandardEnemies() {
    for (int32_t type = 0; type < kStandardTypeCount; ++type) RouteStandardEnemy(3, type, nullptr);
  }
  // The stage's own types not under test stand still too.
  static void Still(int32_t type) { RouteStageEnemy(37, type, nullptr); }
};
