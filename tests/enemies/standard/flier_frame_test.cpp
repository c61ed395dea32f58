// The reading every hovering flier makes of the mech's aim: only while it
// is alerted, and only when the aim points less than 16 from it, does it
// leave its hover for a dash at once.
#include "enemies/standard/flier_frame.h"

#include <gtest/gtest.h>

#include "core/angles.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_update.h"
#include "enemies/standard/standard_fixture.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

using FlierAimTest = standard_test::StandardEnemyTest;

TEST_F(FlierAimTest, AHoveringFlierDashesWhenAimedAtByLessThan16OnlyWhileAlerted) {
  struct Flier {
    const char* name;
    int16_t area, stage;
    int32_t type;
  };
  const Flier fliers[] = {
      {"AREA 1 drone", 0, 1, 7},  {"AREA 2 drone", 1, 13, 7}, {"AREA 2 gunship", 1, 13, 10},
      {"AREA 3 drone", 2, 26, 7}, {"AREA 4 flyer", 3, 37, 7},
  };
  struct Case {
    int16_t awareness;
    int16_t off;  // the mech's aim, off the angle from its first circle to the flier
    bool dashes;
  };
  const Case cases[] = {
      {kAwarenessAlerted, 0, true},   {kAwarenessAlerted, 15, true},
      {kAwarenessAlerted, -15, true}, {kAwarenessAlerted, 16, false},
      {kAwarenessAlerted, -16, false}, {kAwarenessIdle, 0, false},
  };
  for (const Flier& f : fliers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ", awareness " << c.awareness << ", off "
                                      << c.off);
      SetUp();
      AreaIndex = f.area;
      StageNumber = f.stage;
      // The mech high up on the left, above the flier's downward look.
      PlayerX = PlayerLagX8 = PlayerLagX32 = 200;
      PlayerY = 60;
      Enemy* e = SpawnEnemyBasic(64 + f.type, 420, 300, 0, -1, -1, 0, 0, 0, 0, 0, 0);
      ASSERT_NE(e, nullptr);
      const int16_t slot = e->slot;
      UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
      ASSERT_EQ(e->state, ENEMY_ACTIVE);
      // Hovering, far from the end of its hover, at rest.
      e->subState = 1;
      FlierPhaseFrames(*e) = 1;
      FlierSeenOnScreen(*e) = 1;
      e->speed = 0;
      e->x = e->prevX = 420;
      e->y = e->prevY = 300;
      e->vx = e->vy = 0;
      if (c.awareness == kAwarenessAlerted) {
        AlertEnemy(*e);
      } else {
        e->awareness = kAwarenessIdle;
        e->alertTimer = 0;
      }
      const int16_t toFlier =
          GetAngleTo(GetPlayerHitCircleX(0), GetPlayerHitCircleY(0), e->x, e->y);
      PlayerAimAngle = WrapAngleInt(static_cast<int16_t>(toFlier + c.off));
      UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
      EXPECT_EQ(e->awareness, c.awareness);
      EXPECT_EQ(e->subState == 2, c.dashes);
      e->state = ENEMY_FREE;
      UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    }
  }
}

// In the frame its hover runs out the drone still brings its speed 0.1
// nearer its hover speed before it turns to the dash, in AREA 2 as in AREA 1.
TEST_F(FlierAimTest, ADroneApproachesItsHoverSpeedInTheFrameItsHoverEnds) {
  struct Case {
    const char* name;
    int16_t area, stage;
  };
  for (const Case& c : {Case{"AREA 1 drone", 0, 1}, Case{"AREA 2 drone", 1, 13}}) {
    SCOPED_TRACE(c.name);
    SetUp();
    AreaIndex = c.area;
    StageNumber = c.stage;
    PlayerX = PlayerLagX8 = PlayerLagX32 = 200;
    PlayerY = 60;
    Enemy* e = SpawnEnemyBasic(64 + 7, 420, 300, 0, -1, -1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(e, nullptr);
    const int16_t slot = e->slot;
    UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    e->subState = 1;
    FlierPhaseFrames(*e) = 480;  // the last frame of its hover
    FlierSeenOnScreen(*e) = 1;
    e->speed = 1.0;
    e->point0Y = 3.0;
    PlayerAimAngle = 0;
    UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    EXPECT_EQ(e->subState, 2);
    EXPECT_NEAR(e->speed, 1.1, 1e-9);
    e->state = ENEMY_FREE;
    UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
  }
}

}  // namespace
