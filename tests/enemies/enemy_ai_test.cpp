// Awareness and recoil: the alert that lasts 1600 frames, the calm that
// turns an enemy toward the mech, and the fading recoil.
#include "enemies/enemy_ai.h"

#include <gtest/gtest.h>

#include "world/enemy_fixture.h"

namespace {

using enemy_test::EnemyWorldTest;

TEST_F(EnemyWorldTest, AnAlertWakesTheEnemyAndNotesWhereTheMechWas) {
  struct Case {
    int16_t awareness;
    int16_t wantBlocked;
  };
  // Only an idle enemy forgets the way it found blocked.
  const Case cases[] = {{kAwarenessIdle, 0}, {kAwarenessNoticed, 1}, {kAwarenessAlerted, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.awareness);
    // Nothing in this test moves the mech, so the expected last-seen point (320, 200) depends on
    // where EnemyWorldTest leaves it.
    Enemy& e = PlaceEnemy(200, 100, 100);
    e.awareness = c.awareness;
    // Both fields start at 1 so the checks below show AlertEnemy clearing them: dormant in every
    // case, blockedDir only for the idle row.
    e.blockedDir = 1;
    e.dormant = 1;
    AlertEnemy(e);
    EXPECT_EQ(e.blockedDir, c.wantBlocked);
    EXPECT_EQ(e.awareness, kAwarenessAlerted);
    EXPECT_EQ(e.alertTimer, 1600);
    EXPECT_EQ(e.lastSeenX, 320);
    EXPECT_EQ(e.lastSeenY, 200);
    EXPECT_EQ(e.dormant, 0);
  }
}

TEST_F(EnemyWorldTest, CalmingTurnsAnAwareEnemyTowardTheMechAndLeavesAnIdleOneAlone) {
  struct Case {
    int16_t awareness;
    double x;
    int16_t moveDir, wantMoveDir;
  };
  // The mech's x is taken to be 320, so an alerted enemy at 400 heading right should turn to -1
  // and a noticed one at 100 heading left to 1. The idle enemy at 400 keeps 1, although the mech
  // lies to its left.
  const Case cases[] = {{kAwarenessAlerted, 400, 1, -1},
                        {kAwarenessNoticed, 100, -1, 1},
                        {kAwarenessIdle, 400, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.awareness);
    Enemy& e = PlaceEnemy(200, c.x, 100);
    e.awareness = c.awareness;
    e.moveDir = c.moveDir;
    CalmEnemy(e);
    EXPECT_EQ(e.awareness, kAwarenessIdle);
    EXPECT_EQ(e.moveDir, c.wantMoveDir);
  }
}

TEST_F(EnemyWorldTest, RecoilFadesByFiveHundredthsPerUpdateWithoutOvershooting) {
  struct Case {
    double speed, want;
  };
  // Rows trace the decay: 1.0 drops by 0.05 to 0.95, -0.5 rises by 0.05 to -0.45, and 0.03 stops
  // at 0 rather than passing to -0.02.
  const Case cases[] = {{1.0, 0.95}, {0.03, 0.0}, {0.0, 0.0}, {-0.5, -0.45}};
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(200, 100, 100);
    e.knockbackSpeed = c.speed;
    DecayKnockback(e);
    EXPECT_DOUBLE_EQ(e.knockbackSpeed, c.want);
  }
}

}  // namespace
