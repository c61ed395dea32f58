// Stage 38's trooper robots: their set-up and their end at the main gun's
// reach or as the wall breaks.
#include "stages/stage38_trooper_robots.h"

#include <gtest/gtest.h>

#include "core/sound.h"
#include "stage38_fixture.h"
#include "support/sound_spy.h"
#include "world/stage_flow.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage38_test::kTrooperType;

// Adds nothing to the stage 38 fixture; the trooper tests run on it under their own suite name.
class Stage38TrooperRobotTest : public stage38_test::Stage38Test {};

// ---- the trooper robots ------------------------------------------------------------------------

TEST_F(Stage38TrooperRobotTest, TrooperRobotStandsOnItsLegsWithItsGrenadeGun) {
  // A trooper set up at (300, 300) on its own, with no wall. Its part tree holds one back part and
  // two front parts.
  Enemy& robot = SetUpObject(Code(1, kTrooperType), 300, 300);
  EXPECT_EQ(robot.hp, kStage38TrooperHp);
  EXPECT_EQ(robot.scoreValue, kStage38TrooperScore);
  stage_harness::ExpectHitCircles(robot, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}});
  EXPECT_EQ(robot.boxHalfWidth, 2);
  EXPECT_EQ(robot.boxUp, 16);
  EXPECT_EQ(robot.boxDown, 40);
  EXPECT_EQ(robot.contactHalfWidth, 8);
  ExpectPartTree(robot, {{false, 0, 0, 0, 8, -1}, {true, 0, 0, 0, 8, -1}, {true, 1, 13, 3, -24, -1}});
}

TEST_F(Stage38TrooperRobotTest, TrooperRobotsDestroyThemselvesBehindTheMainGunOrAsTheWallBreaks) {
  struct Case {
    const char* name;
    double reach;
    int16_t flag;
    bool destroyed;
  };
  // Worked: a reach of 250 lies short of the robot's x of 300, so the robot stays; 350 lies past
  // it. With flag 2 the robot goes even at reach 0.
  for (const Case c : {Case{"ahead of the shots", 250, -1, false},
                       Case{"passed by a shot", 350, -1, true},
                       Case{"the wall breaking", 0, 2, true}}) {
    SCOPED_TRACE(c.name);
    test_support::SoundSpy spy;
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    // The reach and the flag are cleared before set-up and given the case's values only after it,
    // so set-up itself sees neither.
    StageScratch[kStage38MainGunReach] = 0;
    StageEventFlags[0] = -1;
    Enemy& robot = SetUpObject(Code(1, kTrooperType), 300, 400);
    StageScratch[kStage38MainGunReach] = c.reach;
    StageEventFlags[0] = c.flag;
    // After two steps a destroyed robot is already free, and the spy holds SE_ENEMY_DEATH1 exactly
    // in those cases.
    Step(2);
    EXPECT_EQ(robot.state == ENEMY_FREE, c.destroyed);
    EXPECT_EQ(spy.Took(SE_ENEMY_DEATH1), c.destroyed);
  }
}

}  // namespace
