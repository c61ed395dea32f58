// The shared enemy routines: sighting and the 1600-frame alert, turning,
// the ground walker over slopes, ledges, walls and walker hints, crushing,
// falling wrecks, the boss gauge, alarm sensors, dash targets and the slot
// spreads. Walkers walk on small maps written into the tile grid: a floor
// whose top lies at y 320 (row 10), so a walker with a 16-px box stands at
// y 304.
#include "enemies/enemy_locomotion.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "enemies/enemy_ai.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "support/reference_random.h"
#include "world/enemy_fixture.h"
#include "world/status_panel.h"

namespace {

using enemy_test::EnemyWorldTest;
using test_support::NextDraw;

// Drives the shared enemy routines through gtest cases, most of them tables, on a fixture derived
// from EnemyWorldTest. Each test writes terrain into TileMap and hint codes into MapHintGrid, then
// places enemies with PlaceEnemy or the PlaceWalker preset. It calls one routine, such as
// LookForPlayer, TurnEnemyTowardPlayer4 or MoveGroundEnemy, and checks the enemy's fields or
// globals such as AlarmFlag and BossGaugeValue. SetUp and TearDown reset the hazard wall, alarm
// and gauge globals, and TearDown also clears behaviour routes registered with RouteStandardEnemy,
// so one test's state does not reach the next. Expected values come from the map geometry and, for
// random dash targets, from replaying the reference draw.
constexpr double kFloorTop = 320;
// A walker's boxDown is 16, so its centre stands 16 px above the floor top: 320 - 16 = 304.
constexpr double kStandY = kFloorTop - 16;
// The float literal 0.24f is widened to double, so EXPECT_DOUBLE_EQ matches a vy that gained one
// float gravity step, which is not exactly the double 0.24.
constexpr double kGravity = 0.24f;

// Shared fixture for every test here; it adds map helpers and a walker preset on top of the enemy
// world.
class WalkerTest : public EnemyWorldTest {
 protected:
  // The -1 values and zeros disable the hazard wall, ground the player, start the lagged player
  // positions at PlayerX, lower the alarm and hide the boss gauge, so only tests that set these
  // see them.
  void SetUp() override {
    EnemyWorldTest::SetUp();
    HazardSwitch = -1;
    HazardWallEdgeX = -1;
    HazardWallEdgeY = -1;
    HazardWallState = 0;
    PlayerAirState = 0;
    PlayerLagX8 = PlayerLagX32 = PlayerX;
    AlarmFlag = 0;
    BossGaugeVisible = 0;
    BossGaugeValue = 0;
  }
  // Clearing the behaviour routes keeps the LookLeft route registered for type 5 from driving
  // enemies in later tests.
  void TearDown() override {
    HazardSwitch = -1;
    HazardWallEdgeX = -1;
    HazardWallEdgeY = -1;
    HazardWallState = 0;
    AlarmFlag = 0;
    ClearBehaviourRoutes();
  }

  // Writes one shape into columns firstCol to lastCol inclusive; cells are 32 px, so column c
  // starts at x 32c and row 10 has its top at y 320.
  static void Floor(int row, int firstCol, int lastCol, int16_t shape = 1) {
    for (int c = firstCol; c <= lastCol; ++c) TileMap[row][c] = shape;
  }

  // An alerted walker standing on the floor: a 16-px box and probe,
  // facing and walking right.
  static Enemy& PlaceWalker(double x, double y = kStandY) {
    Enemy& e = PlaceEnemy(200, x, y, 12, 50);
    e.boxHalfWidth = 8;
    e.boxUp = 16;
    e.boxDown = 16;
    e.probeDistance = 16;
    // Facing 3 is the right-hand end of the four-step facing, matching moveDir 1.
    e.facing = 3;
    e.moveDir = 1;
    e.awareness = kAwarenessAlerted;
    // 1600 is the fresh alert value that LookForPlayer sets on a sighting.
    e.alertTimer = 1600;
    return e;
  }

  static void Walk(Enemy& e, int calls, double speed, double jumpSpeed = 0, int16_t hintMode = 0) {
    for (int i = 0; i < calls; ++i) {
      MoveGroundEnemy(
          e, {.hintMode = hintMode, .heldDir = e.moveDir, .speed = speed, .jumpSpeed = jumpSpeed});
    }
  }
};

// ---- awareness ----------------------------------------------------------------

TEST_F(WalkerTest, AnIdleEnemySeesOnlyWithinItsViewAndNotThroughWalls) {
  struct Case {
    const char* what;
    double enemyX;
    int16_t view;
    bool wall;
    int16_t want;
  };
  // The mech stands at x 320; the enemy looks within 192 units of its view.
  const Case cases[] = {
      {"facing the mech", 500, 512, false, kAwarenessAlerted},
      {"mech behind it", 500, 0, false, kAwarenessIdle},
      {"wall between", 500, 512, true, kAwarenessIdle},
      {"facing right at the mech", 100, 0, false, kAwarenessAlerted},
  };
  // The mech stands at x 320, so a wall in column 12 (x 384-415) lies between it and an enemy at x
  // 500 but not one at x 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row of the column is rewritten on each case, so a wall from one case never remains for
    // the next.
    for (int row = 0; row < 20; ++row) TileMap[row][12] = c.wall ? 1 : 0;
    Enemy& e = PlaceEnemy(200, c.enemyX, 190);
    // As the cases show, a view of 0 looks right and 512 looks left.
    LookForPlayer(e, 192, c.view);
    EXPECT_EQ(e.awareness, c.want);
    // The timer is checked only on a sighting, because an enemy that saw nothing keeps whatever
    // PlaceEnemy gave it.
    if (c.want == kAwarenessAlerted) {
      EXPECT_EQ(e.alertTimer, 1600);
    }
  }
}

TEST_F(WalkerTest, AnIdleEnemyOffScreenSeesNothing) {
  Enemy& e = PlaceEnemy(200, 900, 190);
  e.despawnMargin = 32;  // 900 lies 260 px right of the view
  LookForPlayer(e, 512, 512);
  EXPECT_EQ(e.awareness, kAwarenessIdle);
  // At x 600 the enemy is back inside the margin and, looking left, sees the mech.
  e.x = 600;
  LookForPlayer(e, 512, 512);
  EXPECT_EQ(e.awareness, kAwarenessAlerted);
}

// Per-update behaviour routed to type 5: it promotes a newly spawned enemy to active, then looks
// left within 192 units.
void LookLeft(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) e.state = ENEMY_ACTIVE;
  LookForPlayer(e, 192, 512);
}

TEST_F(WalkerTest, ALostSightIsNoticedAndTheEnemyCalmsSixteenHundredUpdatesAfterTheLastSight) {
  // The route lasts until TearDown clears it.
  RouteStandardEnemy(0, 5, LookLeft);
  Enemy& e = PlaceEnemy(200, 500, 190);
  e.type = 5;
  UpdateEnemy(e, 200);
  ASSERT_EQ(e.awareness, kAwarenessAlerted);

  // A wall rises between them: the enemy only notices it has lost the mech.
  for (int row = 0; row < 20; ++row) TileMap[row][12] = 1;
  // Each update lowers the timer by one, so after 1599 updates it reads 1: still above zero, so
  // the enemy stays noticed at level 1.
  for (int update = 1; update < 1600; ++update) {
    UpdateEnemy(e, 200);
    ASSERT_EQ(e.awareness, kAwarenessNoticed) << update;
  }
  EXPECT_EQ(GetEnemyAlertLevel(e), 1);
  // The 1600th update brings the timer to 0, which drops the enemy to idle and the level to 2.
  UpdateEnemy(e, 200);
  EXPECT_EQ(e.awareness, kAwarenessIdle);
  EXPECT_EQ(GetEnemyAlertLevel(e), 2);
}

TEST_F(WalkerTest, TheAlertLevelIsFreshForEightyFramesThenSearchingThenLost) {
  struct Case {
    int16_t timer, level;
  };
  // Timers 1600 down to 1521 are the 80 fresh values at level 0; 1520 down to 1 give level 1, and
  // zero or below give level 2.
  const Case cases[] = {{1600, 0}, {1521, 0}, {1520, 1}, {1, 1}, {0, 2}, {-3, 2}};
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(200, 100, 100);
    e.alertTimer = c.timer;
    EXPECT_EQ(GetEnemyAlertLevel(e), c.level) << c.timer;
  }
}

// Facing 0 is fully left and 3 fully right; a facing between them, such as 1, counts as neither.
TEST_F(WalkerTest, TheMechIsInFrontOnlyOnTheSideTheEnemyFullyFaces) {
  struct Case {
    double enemyX;
    int16_t facing;
    uint8_t needLean;
    int16_t lean;
    bool want;
  };
  // The mech's first circle lies at x 320.
  const Case cases[] = {{100, 3, 0, 0, true},   {100, 0, 0, 0, false}, {500, 0, 0, 0, true},
                        {500, 1, 0, 0, false},  {100, 3, 1, -20, true}, {100, 3, 1, -16, false},
                        {500, 0, 1, 17, true},  {500, 0, 1, -48, false}};
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(200, c.enemyX, 190);
    e.facing = c.facing;
    PlayerFacingLean = c.lean;
    EXPECT_EQ(IsPlayerInFront(e, c.needLean), c.want) << c.enemyX << " " << c.facing;
  }
  // Sets the lean back to 48 so later code does not read the last case's -48.
  PlayerFacingLean = 48;
}

// ---- turning ------------------------------------------------------------------

TEST_F(WalkerTest, AStandingIdleEnemyTurnsOnlyAfterSixtyFiveUpdatesWithTheMechBehindIt) {
  // Facing 0 looks left, away from the mech at x 320.
  Enemy& e = PlaceEnemy(200, 100, 190);  // the mech is to its right
  e.facing = 0;
  // 65 updates, one of them with the mech in front: that one does not count,
  // but neither does it reset the count.
  for (int update = 1; update <= 65; ++update) {
    // Only update 30 puts the mech at x 50, in front of the left-facing enemy.
    PlayerX = update == 30 ? 50 : 320;
    TurnEnemyTowardPlayer4(e, 0, 1);
    // The frame count advances each update because the turn routine reads it for its period.
    ++e.frameCount;
    ASSERT_EQ(e.facing, 0) << update;
  }
  // 65 updates less the one with the mech in front leave a count of 64.
  EXPECT_EQ(e.turnHysteresis, 64);
  // The next update with the mech behind starts the turn: the target becomes the right end (3),
  // the facing takes one step to 1, and the count resets.
  TurnEnemyTowardPlayer4(e, 0, 1);
  EXPECT_EQ(e.targetFacing, 3);
  EXPECT_EQ(e.facing, 1);
  EXPECT_EQ(e.turnHysteresis, 0);
}

TEST_F(WalkerTest, TurnsFollowAlertnessAndMotionOneStepPerPeriod) {
  struct Case {
    const char* what;
    int16_t alertTimer;
    uint8_t byMovement;
    double vx;
    int16_t facing, wantTarget;
  };
  // The mech stands right of the enemy at x 100.
  const Case cases[] = {
      {"alerted turns to the mech at once", 1600, 0, 0, 0, 3},
      {"searching turns to the mech at once", 800, 0, 0, 0, 3},
      {"tracking by motion follows vx", 1600, 1, -1, 3, 0},
      {"idle walking follows vx", 0, 0, -1, 3, 0},
      {"idle walking toward the mech keeps facing", 0, 0, 1, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enemy& e = PlaceEnemy(200, 100, 190);
    e.alertTimer = c.alertTimer;
    e.vx = c.vx;
    e.facing = c.facing;
    // With byMovement set, or with an idle enemy, the target follows the sign of vx rather than
    // the mech's side.
    TurnEnemyTowardPlayer4(e, c.byMovement, 1);
    EXPECT_EQ(e.targetFacing, c.wantTarget);
  }

  // Period 4: the facing steps on frame counts 0, 4 and 8 only.
  Enemy& e = PlaceEnemy(200, 100, 190);
  e.alertTimer = 1600;
  e.facing = 0;
  int16_t seen[12];
  for (int f = 0; f < 12; ++f) {
    e.frameCount = f;
    TurnEnemyTowardPlayer4(e, 0, 4);
    seen[f] = e.facing;
  }
  // Three steps take facing 0 to 3, one on each frame count that is a multiple of 4.
  const int16_t want[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  for (int f = 0; f < 12; ++f) EXPECT_EQ(seen[f], want[f]) << f;
}

TEST_F(WalkerTest, AFourStepTurnHoldsWhileTheMechIsDeadButTheSixStepTurnDoesNot) {
  // A nonzero PlayerDeathCounter means the mech is dead for this test.
  PlayerDeathCounter = 5;
  Enemy& four = PlaceEnemy(200, 100, 190);
  four.alertTimer = 1600;
  four.facing = 0;
  TurnEnemyTowardPlayer4(four, 0, 1);
  EXPECT_EQ(four.facing, 0);

  Enemy& six = PlaceEnemy(201, 100, 190);
  six.alertTimer = 1600;
  six.facing6 = 0;
  TurnEnemyTowardPlayer6(six, 0, 1);
  // The six-step turn targets 5, its right end, and its first step shows as facing 1 in four-step
  // terms.
  EXPECT_EQ(six.targetFacing, 5);
  EXPECT_EQ(six.facing6, 1);
  EXPECT_EQ(six.facing, 1);
}

TEST_F(WalkerTest, AForbiddenTurnOnlyFinishesTowardTheNearerEnd) {
  struct Case {
    int16_t facing, want;
  };
  // Facings 1 and 2 are mid-turn and finish toward the nearer end, 0 or 3; the ends do not move
  // even though an alerted enemy would turn toward the mech.
  const Case cases[] = {{1, 0}, {2, 3}, {0, 0}, {3, 3}};
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(200, 100, 190);
    e.alertTimer = 1600;  // would turn toward the mech if allowed
    e.facing = c.facing;
    UpdateEnemyTurn4(e, 0, 0, 1);
    EXPECT_EQ(e.facing, c.want) << c.facing;
    // The sprite frame follows the facing.
    EXPECT_EQ(e.frame, c.want);
  }
  // The six-step form: facings 0, 1-2, 3-4, 5 are left, turning, turning, right.
  const int16_t sixToFour[6] = {0, 1, 1, 2, 2, 3};
  for (int16_t start = 0; start < 5; ++start) {
    Enemy& e = PlaceEnemy(200, 100, 190);
    e.alertTimer = 1600;
    e.facing6 = start;
    e.facing = sixToFour[start];
    e.targetFacing = 5;  // a turn to the right under way
    // The turn is allowed here, so with target 5 each call advances facing6 by one, and facing and
    // frame follow.
    UpdateEnemyTurn6(e, 1, 0, 1);
    EXPECT_EQ(e.facing6, start + 1);
    EXPECT_EQ(e.facing, sixToFour[start + 1]);
    EXPECT_EQ(e.frame, start + 1);
  }
}

// ---- the ground walker -----------------------------------------------------------

TEST_F(WalkerTest, AWalkerGathersSpeedByHalfAPixelAndStaysOnTheFloor) {
  Floor(10, 0, 39);
  Enemy& e = PlaceWalker(100);
  // The first call only wakes the speed factor; then vx grows 0.5, 1.0, 1.5, 2.
  const double wantX[8] = {100, 100.5, 101.5, 103, 105, 107, 109, 111};
  for (int call = 0; call < 8; ++call) {
    MoveGroundEnemy(e, {.heldDir = 1, .speed = 2.0});
    EXPECT_DOUBLE_EQ(e.x, wantX[call]) << call;
    EXPECT_EQ(e.y, kStandY);
    EXPECT_EQ(e.airborne, 0);
    // Standing on the floor, vy is one gravity step on every call rather than building up.
    EXPECT_DOUBLE_EQ(e.vy, kGravity);
  }
}

TEST_F(WalkerTest, AWalkerClimbsASlopeOntoTheUpperFloorAndWalksBackDown) {
  Floor(10, 0, 39);
  // Two cells rising 16 px each (shapes 4 and 5), then the upper floor at y 288.
  TileMap[9][10] = 4;
  TileMap[9][11] = 5;
  Floor(9, 12, 39);
  Enemy& e = PlaceWalker(250);
  double lowest = e.y;
  for (int call = 0; call < 120; ++call) {
    MoveGroundEnemy(e, {.heldDir = 1, .speed = 2.0});
    ASSERT_EQ(e.airborne, 0) << call;
    // The walker's y must never increase on the way up: its feet follow the slope without dropping
    // back or leaving the ground.
    ASSERT_LE(e.y, lowest) << "only ever up, call " << call;
    lowest = e.y;
  }
  EXPECT_GT(e.x, 12 * 32 + 8);
  EXPECT_EQ(e.y, 288 - 16);

  e.moveDir = -1;
  e.facing = 0;
  for (int call = 0; call < 150; ++call) MoveGroundEnemy(e, {.heldDir = -1, .speed = 2.0});
  // Walking back left must bring it past the slope's foot and onto the lower floor at y 304.
  EXPECT_LT(e.x, 10 * 32 - 8);
  EXPECT_EQ(e.y, kStandY);
  EXPECT_EQ(e.airborne, 0);
}

TEST_F(WalkerTest, AWalkerProbingLedgesStopsSixteenPixelsShortOfADropAndTurns) {
  // Row 12's top is y 384, 64 px below the upper floor's y 320.
  Floor(10, 0, 15);   // the floor ends at x 512
  Floor(12, 16, 39);  // 64 px lower beyond it
  Enemy& e = PlaceWalker(460);
  // Idle with the mech behind it, so only the ledge can turn the walker.
  e.awareness = kAwarenessIdle;  // the mech at x 320 lies behind it
  e.alertTimer = 0;
  bool turned = false;
  for (int call = 0; call < 60 && !turned; ++call) {
    MoveGroundEnemy(e, {.hintMode = 1, .heldDir = 1, .speed = 2.0});
    turned = e.moveDir == -1;
  }
  ASSERT_TRUE(turned);
  // With a 16-px probe the walker stops within one 2-px step of x 496, 16 px short of the drop at
  // x 512.
  EXPECT_GE(e.x, 512 - 16 - 2.0);
  EXPECT_LT(e.x, 512 - 16);
  EXPECT_EQ(e.turnAtLedge, 1);
  EXPECT_EQ(e.vx, 0);
  EXPECT_EQ(e.airborne, 0);
}

TEST_F(WalkerTest, HintThirtyFourAtALedgeMakesAnIdleWalkerJumpInstead) {
  Floor(10, 0, 15);
  Floor(12, 16, 39);
  // The hint sits on the three floor cells nearest the edge, x 416-511, where the walker's probe
  // meets the ledge.
  for (int c = 13; c <= 15; ++c) MapHintGrid[10][c] = 34;
  Enemy& e = PlaceWalker(460);
  e.awareness = kAwarenessIdle;
  e.alertTimer = 0;
  for (int call = 0; call < 60 && !e.airborne; ++call) {
    MoveGroundEnemy(e, {.hintMode = 1, .heldDir = 1, .speed = 2.0, .jumpSpeed = 4.0});
  }
  ASSERT_EQ(e.airborne, 1);
  // The jump sets vy to -4.0, and the same call then adds one gravity step.
  EXPECT_DOUBLE_EQ(e.vy, -4.0 + kGravity);
  EXPECT_EQ(e.moveDir, 1);
}

TEST_F(WalkerTest, AtAWallTheJumpSpeedDecidesBetweenStoppingTurningAndJumping) {
  Floor(10, 0, 39);
  // The wall fills x 640-671 from y 224 to the floor, and a walker at x 631 with half-width 8
  // reaches x 639, against it.
  for (int row = 7; row <= 9; ++row) TileMap[row][20] = 1;  // a wall from x 640
  struct Case {
    const char* what;
    int16_t awareness;
    double jumpSpeed;
    int16_t wantMoveDir;
    uint8_t wantAirborne;
    double wantVy;
  };
  // Every walker faces right, toward the mech beyond the wall.
  const Case cases[] = {
      {"alerted, too small a jump stops", kAwarenessAlerted, 0.05, 0, 0, kGravity},
      {"alerted, a jump at 0.6 of the speed", kAwarenessAlerted, 4.0, 1, 1, -2.4 + kGravity},
      {"idle facing the mech, no jump: stops", kAwarenessIdle, 0, 0, 0, kGravity},
      {"idle facing the mech, negative jump: turns away", kAwarenessIdle, -1.0, -1, 0, kGravity},
  };
  PlayerX = 700;  // beyond the wall, so a walker facing right faces the mech
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enemy& e = PlaceWalker(631);
    e.awareness = c.awareness;
    e.alertTimer = c.awareness == kAwarenessIdle ? 0 : 1600;
    e.vx = 2;
    // With speed already at 1, the call is not spent waking the speed factor, so the walker meets
    // the wall on this very call.
    e.speed = 1;
    MoveGroundEnemy(e, {.heldDir = 1, .speed = 2.0, .jumpSpeed = c.jumpSpeed});
    EXPECT_EQ(e.x, 631) << "the wall holds it";
    EXPECT_EQ(e.moveDir, c.wantMoveDir);
    EXPECT_EQ(e.airborne, c.wantAirborne);
    EXPECT_NEAR(e.vy, c.wantVy, 1e-9);
  }
}

TEST_F(WalkerTest, HintThirtyEightForcesTheWalkerRightAndBlocksTheLeftForSixtyThreeCalls) {
  Floor(10, 0, 39);
  // Cell 6 covers x 192-223, under the walker at x 200.
  MapHintGrid[10][6] = 38;
  Enemy& e = PlaceWalker(200);  // over cell 6
  e.moveDir = -1;
  e.facing = 0;
  MoveGroundEnemy(e, {.heldDir = -1, .speed = 1.0});
  EXPECT_EQ(e.moveDir, 1);
  EXPECT_EQ(e.blockedDir, -1);
  EXPECT_EQ(e.grounded, 1);

  // The hint is removed so the rest of the test sees only the block it left behind.
  MapHintGrid[10][6] = 0;
  e.facing = 3;
  for (int call = 1; call <= 62; ++call) {
    MoveGroundEnemy(e, {.heldDir = 1, .speed = 1.0});
    ASSERT_EQ(e.blockedDir, -1) << call;
  }
  // While blocked, a choice of the left is refused: the walker stands.
  const double x = e.x;
  e.moveDir = -1;
  e.vx = 0;
  MoveGroundEnemy(e, {.heldDir = -1, .speed = 1.0});
  EXPECT_EQ(e.x, x);
  EXPECT_EQ(e.moveDir, 0);
  EXPECT_EQ(e.blockedDir, 0) << "the 63rd call lifts the block";
}

TEST_F(WalkerTest, HintFortyFiveAlwaysJumpsAndNoJumpFlagVetoesOnlyTheConditionalJumps) {
  Floor(10, 0, 39);
  MapHintGrid[10][6] = 45;
  Enemy& e = PlaceWalker(200);
  // Hint 45 jumps at the full 5.0 even with noJump set.
  MoveGroundEnemy(e, {.heldDir = 1, .speed = 1.0, .jumpSpeed = 5.0, .noJump = 1});
  EXPECT_EQ(e.airborne, 1);
  EXPECT_DOUBLE_EQ(e.vy, -5.0 + kGravity);

  // Hint 44 jumps a NOTICED walker, but not with the no-jump flag.
  MapHintGrid[10][6] = 44;
  Enemy& f = PlaceWalker(200);
  f.awareness = kAwarenessNoticed;
  MoveGroundEnemy(f, {.heldDir = 1, .speed = 1.0, .jumpSpeed = 5.0, .noJump = 1});
  EXPECT_EQ(f.airborne, 0);
  Enemy& g = PlaceWalker(200);
  g.awareness = kAwarenessNoticed;
  MoveGroundEnemy(g, {.heldDir = 1, .speed = 1.0, .jumpSpeed = 5.0});
  EXPECT_EQ(g.airborne, 1);
}

TEST_F(WalkerTest, TheSecondHintPageReadsTheSameCodesSixteenHigher) {
  Floor(10, 0, 39);
  MapHintGrid[10][6] = 16 + 45;
  Enemy& e = PlaceWalker(200);
  // Mode 2 subtracts 16 from the code, so 61 acts as hint 45.
  MoveGroundEnemy(e, {.hintMode = 2, .heldDir = 1, .speed = 1.0, .jumpSpeed = 5.0});
  EXPECT_EQ(e.airborne, 1);
  Enemy& f = PlaceWalker(200);
  MoveGroundEnemy(f, {.hintMode = 1, .heldDir = 1, .speed = 1.0, .jumpSpeed = 5.0});
  EXPECT_EQ(f.airborne, 0) << "61 means nothing on the first page";
  // The remapped codes 65-71 jump at 0.8 of the speed.
  MapHintGrid[10][6] = 71;  // = 45
  Enemy& g = PlaceWalker(200);
  MoveGroundEnemy(g, {.hintMode = 1, .heldDir = 1, .speed = 1.0, .jumpSpeed = 5.0});
  // 0.8 of the 5.0 jump speed gives vy -4.0 before gravity.
  EXPECT_DOUBLE_EQ(g.vy, -4.0 + kGravity);
}

TEST_F(WalkerTest, AWalkerPinchedBetweenASolidBlockAndTheFloorDies) {
  Floor(10, 0, 39);
  // The block's box spans y 264-296 and overlaps the walker's top at 288; lastSeenY 264 records
  // that it has just moved down 16 px.
  Enemy& block = PlaceEnemy(400, 200, 280);
  block.boxHalfWidth = 16;
  block.boxUp = 16;
  block.boxDown = 16;
  block.lastSeenX = 200;
  block.lastSeenY = 264;  // it came down 16 px onto the walker's head
  RegisterSolidEnemy(block, kSolidKindBlock);
  Enemy& e = PlaceWalker(200);
  e.moveDir = 0;
  MoveGroundEnemy(e, {.speed = 1.0});
  // The damage is one more than the walker's full hit points, so hp goes below zero.
  EXPECT_EQ(e.hp, -1) << "damage maxHp + 1";
  EXPECT_EQ(e.state, ENEMY_DESTROYED);
}

TEST_F(WalkerTest, TheHazardWallDestroysWalkersInsideItButNotMustKillOnes) {
  Floor(10, 0, 39);
  // A HazardSwitch of 0 turns on the wall that SetUp disabled with -1.
  HazardSwitch = 0;
  HazardWallEdgeX = 100;
  HazardWallState = 50;  // the wall reaches x 150
  struct Case {
    double x;
    uint8_t mustKill;
    int16_t want;
  };
  // x 140 lies inside the wall's reach of 150 and x 160 lies outside; mustKill spares an enemy at
  // 140 that would otherwise be destroyed.
  const Case cases[] = {{140, 0, ENEMY_DESTROYED}, {160, 0, ENEMY_ACTIVE}, {140, 1, ENEMY_ACTIVE}};
  for (const Case& c : cases) {
    Enemy& e = PlaceWalker(c.x);
    e.moveDir = 0;
    e.mustKill = c.mustKill;
    MoveGroundEnemy(e, {.speed = 1.0});
    EXPECT_EQ(e.state, c.want) << c.x;
  }
}

TEST_F(WalkerTest, AWalkerStuckInAWallIsPushedOutAndDoesNothingElse) {
  Floor(10, 0, 39);
  // The walker's left probe at x 190 - 8 = 182 falls inside the solid cell.
  TileMap[9][5] = 1;  // x 160-191, the walker's left probe at x 182 is inside
  Enemy& e = PlaceWalker(190);
  e.pushOutDir = 1;
  MoveGroundEnemy(e, {.heldDir = 1, .speed = 1.0});
  // One call pushes it by the 1.0 speed, and the push also returns an alerted walker to idle.
  EXPECT_EQ(e.x, 191);
  EXPECT_EQ(e.vx, 1);
  EXPECT_EQ(e.awareness, kAwarenessIdle);
  EXPECT_EQ(e.vy, 0) << "no gravity while being pushed";
  // A dormant enemy stays in the wall.
  Enemy& d = PlaceWalker(190);
  d.pushOutDir = 1;
  d.dormant = 1;
  // A dormant enemy is not pushed, and the call returns false.
  EXPECT_FALSE(PushEnemyOutOfTerrain(d, 1.0, 1));
  EXPECT_EQ(d.x, 190);
}

// ---- wrecks --------------------------------------------------------------------

TEST_F(WalkerTest, AWreckFallsWithGravityTwelveHundredthsAndLandsOnTheFloor) {
  Floor(10, 0, 39);
  Enemy& e = PlaceWalker(200, 250);
  e.airborne = 1;
  e.bodyAngle = 100;
  // Where the Part's fall puts it: y grows by the old vy, vy by 0.12f.
  double y = 250, vy = 0;
  int wantCalls = 0;
  while (y < kStandY) {
    y += vy;
    vy += static_cast<double>(0.12f);
    ++wantCalls;
  }
  int calls = 0;
  FallEnemyWreck(e, 0, 0, -1);
  ++calls;
  // The angle moves 8 per call toward its target, 0 here: 100 to 92.
  EXPECT_EQ(e.bodyAngle, 92);
  while (e.airborne && calls < 200) {
    FallEnemyWreck(e, 0, 0, -1);
    ++calls;
  }
  EXPECT_EQ(calls, wantCalls);
  // On landing, y snaps to the standing height and vy and the angle reset.
  EXPECT_EQ(e.y, kStandY);
  EXPECT_EQ(e.vy, 0);
  EXPECT_EQ(e.bodyAngle, 0);
}

TEST_F(WalkerTest, AWreckWithAFloorLineFallsUntilItsYReachesIt) {
  Enemy& e = PlaceWalker(200, 290);
  e.visualOffsetY = 5;
  e.targetAngle = 64;
  // With the floor-line flag set, the wreck falls until y reaches 300 rather than testing tiles.
  FallEnemyWreck(e, 0, 1, 300);
  EXPECT_EQ(e.visualOffsetY, 0);
  EXPECT_EQ(e.bodyAngle, 8) << "turning to its target angle";
  // After one call y has moved by one 0.12f gravity step.
  EXPECT_DOUBLE_EQ(e.y, 290 + static_cast<double>(0.12f));
  EXPECT_EQ(e.airborne, 1);
  for (int i = 0; i < 100 && e.airborne; ++i) FallEnemyWreck(e, 0, 1, 300);
  EXPECT_GE(e.y, 300);
  EXPECT_EQ(e.vy, 0);
}

// ---- crushing ------------------------------------------------------------------

TEST_F(WalkerTest, ACrusherDestroysTouchingObjectsOfTheGivenSolidKindsOnly) {
  Enemy& crusher = PlaceEnemy(400, 300, 300, 20);
  Enemy& crushable = PlaceEnemy(401, 310, 300, 10);
  crushable.solidKind = kSolidKindCrushable;
  Enemy& plain = PlaceEnemy(402, 290, 300, 10);
  Enemy& far = PlaceEnemy(403, 500, 300, 10);
  far.solidKind = kSolidKindCrushable;
  // Only enemies that touch the crusher and carry the given solid kind are destroyed, so the plain
  // enemy that also touches it survives.
  CrushOverlappingEnemies(crusher, kSolidKindCrushable, -1);
  EXPECT_EQ(crushable.state, ENEMY_DESTROYED);
  EXPECT_EQ(plain.state, ENEMY_ACTIVE);
  EXPECT_EQ(far.state, ENEMY_ACTIVE);
  EXPECT_EQ(crusher.state, ENEMY_ACTIVE);
}

TEST_F(WalkerTest, APartDamagesACrushableOnceForEachCircleItTouches) {
  Enemy& owner = PlaceEnemy(400, 100, 100);
  EnemyPart& hammer = PlacePart(0, owner, 0, 200, 0, 30);
  Enemy& target = PlaceEnemy(401, 300, 100, 8, 100);
  target.solidKind = kSolidKindCrushable;
  // The main circle and circle 1 both touch the hammer, so the damage of 7 applies twice: 100 - 14
  // = 86.
  SetEnemyHitCircle(target, 1, 8, 10, 0);   // also inside the hammer
  SetEnemyHitCircle(target, 2, 8, 0, 60);  // out of reach
  DamageCrushablesTouchedBy(hammer, 7);
  EXPECT_EQ(target.hp, 100 - 2 * 7);
}

// ---- the boss gauge ----------------------------------------------------------------

TEST_F(WalkerTest, TheBossGaugeShowsOneFiftiethsAndNeverZeroWhileHitPointsAreLeft) {
  struct Case {
    int32_t hp, maxHp;
    int16_t state;
    uint8_t dormant;
    uint8_t wantVisible;
    int16_t wantValue;
  };
  // The gauge value is hp × 150 / maxHp: 150 of 300 gives 75, and 1 of 300 gives 0.5, which shows
  // as 1 so that a living boss is never shown empty; a maxHp of 0 shows 75.
  const Case cases[] = {{1, 300, ENEMY_ACTIVE, 0, 1, 1},     {150, 300, ENEMY_ACTIVE, 0, 1, 75},
                        {300, 300, ENEMY_ACTIVE, 0, 1, 150}, {5, 0, ENEMY_ACTIVE, 0, 1, 75},
                        {0, 300, ENEMY_ACTIVE, 0, 1, 0},     {100, 300, ENEMY_DESTROYED, 0, 0, -1},
                        {100, 300, ENEMY_ACTIVE, 1, 0, -1}};
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(400, 100, 100, 16, c.hp);
    e.maxHp = c.maxHp;
    e.state = c.state;
    e.dormant = c.dormant;
    // The -1 marker shows that a destroyed or dormant enemy hides the gauge and leaves its value
    // unwritten.
    BossGaugeValue = -1;
    UpdateBossGaugeFromEnemy(e);
    EXPECT_EQ(BossGaugeVisible, c.wantVisible) << c.hp;
    EXPECT_EQ(BossGaugeValue, c.wantValue) << c.hp;
  }
  Enemy& owner = PlaceEnemy(400, 100, 100);
  EnemyPart& core = PlacePart(0, owner, 0, 0, 0, 8, 2);
  core.maxHp = 300;
  // A part feeds the gauge against its own maxHp of 300, here reading 1.
  UpdateBossGaugeFromPart(core);
  EXPECT_EQ(BossGaugeVisible, 1);
  EXPECT_EQ(BossGaugeValue, 1);
}

// ---- sensors -----------------------------------------------------------------------

TEST_F(WalkerTest, ASensorSlidesBackToItsAlarmPointWhileTheAlarmIsUp) {
  Enemy& e = PlaceEnemy(300, 100, 100);
  e.bodyAngle = 0;
  // Path 0 is horizontal: the home point sits 8 px behind x 100 and the alarm point 40 px behind
  // it.
  SetSensorPath(e, 0);
  EXPECT_EQ(e.contactMode, 3);
  EXPECT_EQ(e.point0X, 92);
  EXPECT_EQ(e.point1X, 60);
  MoveSensor(e, 0);
  EXPECT_EQ(e.x, 99);  // home lies 8 px behind
  AlarmFlag = 1;
  // Under the alarm the sensor slides 1 px per call, so 38 calls take it from 99 to 61.
  for (int i = 0; i < 38; ++i) MoveSensor(e, 0);
  EXPECT_EQ(e.x, 61);
  EXPECT_EQ(e.contactMode, 3);
  MoveSensor(e, 0);
  // Arriving at the alarm point clears contactMode, so the sensor is hidden.
  EXPECT_EQ(e.x, 60);
  EXPECT_EQ(e.contactMode, 0) << "hidden: no contact, no shots";

  Enemy& v = PlaceEnemy(301, 200, 100);
  SetSensorPath(v, 1);
  // Path 1 runs vertically, putting the alarm point 32 px below y 100.
  EXPECT_EQ(v.point1Y, 132);
}

TEST_F(WalkerTest, DestroyingASensorRaisesTheAlarmExceptAfterTheStageClear) {
  Enemy& e = PlaceEnemy(300, 100, 100);
  DestroySensor(e);
  EXPECT_EQ(AlarmFlag, 1);
  EXPECT_EQ(e.state, ENEMY_FREE);
  AlarmFlag = 0;
  // Once the stage is cleared, a destroyed sensor is still freed but raises no alarm.
  StageClearFlag = 1;
  Enemy& f = PlaceEnemy(301, 100, 100);
  DestroySensor(f);
  EXPECT_EQ(AlarmFlag, 0);
  EXPECT_EQ(f.state, ENEMY_FREE);
}

// ---- dash targets and spreads ----------------------------------------------------------

TEST_F(WalkerTest, DashTargetsAlternateBeyondAndShortOfThePointWithARandomSpread) {
  struct Case {
    int16_t step;
    double from, around, scale;
    double offset;  // without the random part
  };
  // For a start left of the point, steps 0 and 6 land 100 beyond it, step 1 100 short and step 3
  // 200 short; a start at 500 flips the signs, and steps 2, 5 and -1 add only the random part.
  const Case cases[] = {{0, 100, 300, 1.0, 100},  {4, 500, 300, 1.0, -100}, {1, 100, 300, 1.0, -100},
                        {3, 100, 300, 0.5, -200}, {3, 500, 300, 1.0, 200},  {2, 100, 300, 1.0, 0},
                        {5, 100, 300, 1.0, 0},    {-1, 100, 300, 1.0, 0},   {6, 100, 300, 2.0, 100}};
  uint32_t state = 1;
  for (const Case& c : cases) {
    // Reseeding before each call lets the reference draw predict the spread r, which lies in
    // -60..60 and is scaled with the offset.
    SeedGameRandom(state);
    uint32_t predict = state;
    const int r = NextDraw(predict) % 121 - 60;
    EXPECT_DOUBLE_EQ(PickDashTargetX(c.from, c.around, c.scale, c.step),
                     c.around + (c.offset + r) * c.scale)
        << c.step;
    SeedGameRandom(state);
    // PickDashTargetY takes scale before around, unlike the X form, but must give the same value.
    EXPECT_DOUBLE_EQ(PickDashTargetY(c.from, c.scale, c.around, c.step),
                     c.around + (c.offset + r) * c.scale)
        << c.step;
    // Moves the seed on so each case draws a different r.
    state += 7;
  }
}

TEST_F(WalkerTest, OnTheLastStageDashTargetsStayHighAboveThePoint) {
  StageNumber = 37;
  // On stage 37 each step subtracts its own height from the point, and the draw adds 0 to 60.
  const int k[6] = {280, 280, 230, 260, 180, 280};
  for (int16_t step = 0; step < 6; ++step) {
    SeedGameRandom(5);
    uint32_t predict = 5;
    const int r = NextDraw(predict) % 61;
    EXPECT_DOUBLE_EQ(PickDashTargetY(0, 1.0, 400, step), 400 + r - k[step]) << step;
  }
}

TEST_F(WalkerTest, SlotSpreadsGiveNeighboursSlightlyDifferentValues) {
  struct Case {
    int16_t slot;
    double want;
  };
  // The value is (slot mod 3 - 1) × 0.4, so it repeats every three slots: slot 3 matches slot 0.
  const Case cases[] = {{0, -0.4}, {1, 0}, {2, 0.4}, {3, -0.4}};
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(200, 0, 0);
    e.slot = c.slot;
    EXPECT_DOUBLE_EQ(GetSlotSpread(e, 0.4), c.want) << c.slot;
  }
  struct Case2 {
    int16_t slot, c, want;
  };
  // c x (slot mod 4 - 1) + ((slot div 3) mod 3 - 1) x c / 2, the half truncated.
  const Case2 cases2[] = {{5, 10, 0}, {7, 10, 25}, {0, -7, 10}, {2, 9, 5}};
  for (const Case2& c : cases2) {
    Enemy& e = PlaceEnemy(200, 0, 0);
    e.slot = c.slot;
    EXPECT_EQ(GetSlotSpread2D(e, c.c), c.want) << c.slot;
  }
  Enemy& fifth = PlaceEnemy(202, 0, 0);
  EXPECT_TRUE(IsEveryFifthSlot(&fifth));
  // A null enemy gives false.
  EXPECT_FALSE(IsEveryFifthSlot(nullptr));
}

TEST_F(WalkerTest, HoldingTheStageClearKeepsTheCountAt157) {
  StageClearCounter = 159;
  // A counter above 157 is pulled back to 157, while one below it stays as it was.
  HoldStageClearCounter();
  EXPECT_EQ(StageClearCounter, 157);
  StageClearCounter = 100;
  HoldStageClearCounter();
  EXPECT_EQ(StageClearCounter, 100);
}

TEST_F(WalkerTest, ABlockIsStoodOnWhileAWalkerRidesIt) {
  Enemy& block = PlaceEnemy(400, 100, 100);
  Enemy& rider = PlaceEnemy(300, 100, 80);
  EXPECT_FALSE(IsEnemyStoodOn(block));
  // The block is stood on once a rider's standingOnSlot names the block's slot, 400.
  rider.standingOnSlot = 400;
  EXPECT_TRUE(IsEnemyStoodOn(block));
}

}  // namespace
