// Fixture of the tests that run the standard enemies of several AREAs side
// by side: the enemy world of enemy_fixture.h with every standard behaviour
// routed; each test sets AreaIndex and StageNumber for the AREA it tries.
#pragma once

#include <gtest/gtest.h>

#include "enemies/stage_routing.h"
#include "enemies/standard/standard_behaviours.h"
#include "world/enemy_fixture.h"

namespace standard_test {

class StandardEnemyTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
  }
  void TearDown() override { ClearBehaviourRoutes(); }
};

}  // namespace standard_test
