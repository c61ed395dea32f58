// The enemy update: dispatch through the routing tables, release, contact,
// shot hits with damage and score, the stage-clear rule, the despawn rules,
// must-kill counting, thrown bodies, wake-up and the band passes. The
// behaviours are small test behaviours registered in the routing tables.
#include "enemies/enemy_update.h"

#include <gtest/gtest.h>

#include "core/difficulty.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"

namespace {

// Which test behaviour ran last, and how often each slot was visited.
char gRan = 0;
// Visit counts per pool slot, cleared in SetUp and raised only by BehaviourA; the band-pass test
// reads them to see which slots a pass reached.
int gVisits[kEnemyPoolSize];

// Marks 'A', counts a visit for the enemy's slot, and turns a just-spawned enemy active so its
// later updates run as an active enemy.
void BehaviourA(Enemy& e) {
  gRan = 'A';
  ++gVisits[e.slot];
  if (e.state == ENEMY_SPAWNED) e.state = ENEMY_ACTIVE;
}
// Marks 'B' and leaves the enemy's state alone.
void BehaviourB(Enemy&) { gRan = 'B'; }

// Sets itself up with three parts and frees itself at its third update.
void ThreePartsThenGone(Enemy& e) {
  // On its spawned update it goes active and builds one back-list part and two front-list parts at
  // entries 0 and 2, so front entry 1 stays empty inside the list's count.
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    SpawnEnemyPartInBackList(0, 1, 0, 0, 0, e, nullptr, 0);
    SpawnEnemyPartInFrontList(0, 1, 0, 0, 0, e, nullptr, 0);
    SpawnEnemyPartInFrontList(2, 1, 0, 0, 0, e, nullptr, 0);
    // Returning here keeps the frame check below from running on the set-up update.
    return;
  }
  // frameCount is 1 after the first update and 2 during the third, so the enemy frees itself on
  // its third update; the pool loop below gives each spawn four updates for this.
  if (e.frameCount >= 2) e.state = ENEMY_FREE;
}

// Dies into a falling wreck that lands a frame later.
void Wreck(Enemy& e) {
  // A destroyed enemy becomes a falling wreck on one update and a landed wreck on the next, so the
  // must-kill test can see when the count drops.
  if (e.state == ENEMY_DESTROYED) {
    e.state = ENEMY_WRECK_FALLING;
  } else if (e.state == ENEMY_WRECK_FALLING) {
    e.state = ENEMY_WRECK;
  }
}

// The test tells the generator below to end through this field.
int32_t& ToldToEnd(Enemy& e) { return e.work0; }

// A generator holding the gates shut while it works.
void Generator(Enemy& e) {
  // The hold is taken only on the spawned update, so MustKillCount reads 1 after the first update
  // even though the generator was spawned without the must-kill mark.
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    TakeMustKillHold(e);
  }
  // Releasing the hold before freeing itself is the path whose count must not be taken back a
  // second time when the framework handles the freed enemy.
  if (ToldToEnd(e) == 1) {
    ReleaseMustKillHold(e);
    e.state = ENEMY_FREE;
  }
}

// Routes are cleared after the base set-up and again in TearDown, so each test starts with empty
// routing tables and no test's behaviours outlive it.
class EnemyUpdateTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    gRan = 0;
    for (int& v : gVisits) v = 0;
  }
  void TearDown() override { ClearBehaviourRoutes(); }
};

// RouteStandardEnemy keys on AREA index and type, RouteStageEnemy on stage number and type; routes
// to an AREA, stage or stage type that does not exist are dropped, as the three lines marked
// ignored check.
TEST_F(EnemyUpdateTest, TheTypeRunsItsAreasOrItsStagesBehaviourAndUnfilledPairsNothing) {
  RouteStandardEnemy(0, 1, BehaviourA);
  RouteStandardEnemy(2, 1, BehaviourB);
  RouteStageEnemy(5, 24, BehaviourA);
  RouteStageEnemy(38, 33, BehaviourB);
  RouteStandardEnemy(4, 1, BehaviourB);   // no such AREA: ignored
  RouteStageEnemy(44, 24, BehaviourB);    // no such stage: ignored
  RouteStageEnemy(5, 35, BehaviourB);     // no stage type 35: ignored
  struct Case {
    const char* name;
    int16_t area, stage;
    int32_t type;
    char want;
  };
  // AREA index 0 is AREA 1, and -1 means no AREA is loaded. A type with no route, or a negative
  // type, leaves gRan at 0.
  const Case cases[] = {
      {"standard type on AREA 1", 0, 3, 1, 'A'},
      {"the same type on AREA 2 has none", 1, 14, 1, 0},
      {"the same type on AREA 3", 2, 30, 1, 'B'},
      {"no AREA loaded", -1, 3, 1, 0},
      {"stage type on its stage", 0, 5, 24, 'A'},
      {"stage type on another stage", 0, 2, 24, 0},
      {"stage 38 type 34 runs nothing", 3, 38, 34, 0},
      {"stage 38 type 33", 3, 38, 33, 'B'},
      {"a type no behaviour handles", 0, 5, 36, 0},
      {"a negative type", 0, 5, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AreaIndex and StageNumber are the globals the dispatch reads, so they are set before each
    // update.
    AreaIndex = c.area;
    StageNumber = c.stage;
    // Cleared for each case, so 0 afterwards means no behaviour ran.
    gRan = 0;
    Enemy& e = PlaceEnemy(200, 100, 100);
    e.type = c.type;
    // UpdateEnemy takes the enemy and its slot index separately.
    UpdateEnemy(e, 200);
    EXPECT_EQ(gRan, c.want);
  }
}

TEST_F(EnemyUpdateTest, AnEnemyFreedByItsBehaviourHasItsPartsFreedAtItsNextUpdate) {
  RouteStandardEnemy(0, 2, ThreePartsThenGone);
  // SpawnEnemyBasic returns null when it cannot place the enemy, hence the check before
  // dereferencing.
  Enemy* e = SpawnEnemyBasic(66, 100, 100, 0, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(e, nullptr);
  // The slot is kept because every later UpdateEnemy call needs it passed in.
  const int16_t slot = e->slot;
  UpdateEnemy(*e, slot);
  // Pool indexes are read now, while the lists still hold them; the update after the enemy is
  // freed resets the lists.
  const int16_t parts[3] = {e->partListA[0], e->partListB[0], e->partListB[2]};
  for (int16_t p : parts) {
    ASSERT_GE(p, 0);
    // Built by the set-up, they ran in the same frame.
    EXPECT_EQ(EnemyPartPool[p].frameCount, 1);
  }
  EXPECT_EQ(e->partListB[1], -1);  // an empty entry inside the count
  // The second update is a plain step; the third frees the enemy (frameCount 2).
  UpdateEnemy(*e, slot);
  UpdateEnemy(*e, slot);
  EXPECT_EQ(e->state, ENEMY_FREE);
  // The parts follow their freed owner at once; the next update resets all.
  for (int16_t p : parts) EXPECT_EQ(EnemyPartPool[p].state, PART_FREE);
  // This fourth update finds the enemy freed and clears both part counts and each part's owner
  // pointer.
  UpdateEnemy(*e, slot);
  EXPECT_EQ(e->partCountA, 0);
  EXPECT_EQ(e->partCountB, 0);
  for (int16_t p : parts) EXPECT_EQ(EnemyPartPool[p].owner, nullptr);

  // Over a long stage the part pool never fills up.
  for (int round = 0; round < 1000; ++round) {
    // Each round builds three parts and frees them; 1000 rounds make 3000 parts, so any part not
    // returned to the pool would show up in the live count below.
    Enemy* next = SpawnEnemyBasic(66, 100, 100, 0, -1, -1, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 4; ++i) UpdateEnemy(*next, next->slot);
    ASSERT_EQ(next->state, ENEMY_FREE) << round;
  }
  int live = 0;
  for (int i = 0; i < kEnemyPartPoolSize; ++i) live += EnemyPartPool[i].state != PART_FREE;
  EXPECT_EQ(live, 0);
}

// The enemy sits at (320, 200) with a 16-px circle, where the touch is expected to reach the mech;
// the range pass from slot 188 to BandEnd[1] includes slot 200.
TEST_F(EnemyUpdateTest, ADamagingTouchHurtsTheMechAndDestroysTheEnemyAHarmlessOneAlerts) {
  struct Case {
    int16_t contactDamage;
    int32_t wantHp;
    int16_t wantState;
  };
  // Contact damage 5 takes the mech from 200 to 195 and destroys the enemy; damage 0 leaves both,
  // but either touch alerts the enemy.
  const Case cases[] = {{5, 195, ENEMY_DESTROYED}, {0, 200, ENEMY_ACTIVE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contactDamage);
    // Hit points and invulnerability are reset for each case so the first case's hit cannot affect
    // the second.
    PlayerHp = 200;
    PlayerInvulnerable = 0;
    Enemy& e = PlaceEnemy(200, 320, 200, 16);
    e.contactDamage = c.contactDamage;
    UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
    EXPECT_EQ(PlayerHp, c.wantHp);
    EXPECT_EQ(e.state, c.wantState);
    EXPECT_EQ(e.awareness, kAwarenessAlerted);
    EXPECT_EQ(e.alertTimer, 1599);  // alerted, then one update of the timer
  }
  // No contact while the mech is dead or a scripted scene runs.
  Enemy& e = PlaceEnemy(200, 320, 200, 16);
  e.contactDamage = 5;
  // With ControlMode 1 the same touch with damage 5 leaves the enemy active.
  ControlMode = 1;
  UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
}

// Hit points -1 stop every shot without harm, and -99 let shots pass untouched; a piercing shot
// goes on only when its hit kills (8 - 10 = -2).
TEST_F(EnemyUpdateTest, ShotsDamageTheEnemyByTheHitValueRules) {
  struct Case {
    const char* name;
    int32_t hp;
    int32_t damage;
    uint8_t piercing;
    double drawScale, ringFactor;
    int32_t wantHp;
    int32_t wantShotState;
  };
  const Case cases[] = {
      {"a bullet stops and wounds", 50, 10, 0, 100, 1.0, 40, SHOT_IMPACT},
      {"the ring's factor scales the damage", 50, 10, 0, 100, 0.5, 45, SHOT_IMPACT},
      {"a piercing shot passes through what it kills", 8, 10, 1, 100, 1.0, -2, SHOT_ACTIVE},
      {"a piercing shot stops at what survives", 20, 10, 1, 100, 1.0, 10, SHOT_IMPACT},
      {"hit points -1 stop the shot unharmed", -1, 10, 0, 100, 1.0, -1, SHOT_IMPACT},
      {"hit points -1 stop even a piercing shot", -1, 10, 1, 100, 1.0, -1, SHOT_IMPACT},
      {"hit points -99 let the shot through", -99, 10, 0, 100, 1.0, -99, SHOT_ACTIVE},
      {"drawn at 80 % it is not hit", 50, 10, 0, 80, 1.0, 50, SHOT_ACTIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& e = PlaceEnemy(200, 100, 100, 16, c.hp);
    e.drawScale = c.drawScale;
    // Shot 5 lies 10 px right of the enemy's centre, inside its 16-px circle.
    PlaceShot(5, 110, 100, c.damage);
    Shots.piercing[5] = c.piercing;
    // Ring 0's factor scales the damage: 10 x 0.5 = 5, so 50 becomes 45.
    Shots.ringFactor[5][0] = c.ringFactor;
    UpdateEnemy(e, 200);
    EXPECT_EQ(e.hp, c.wantHp);
    // The alert check that follows counts the piercing kill (hp 8) as a counted hit even though
    // that shot stays active.
    EXPECT_EQ(Shots.state[5], c.wantShotState);
    // A shot that counted alerts the enemy.
    EXPECT_EQ(e.awareness == kAwarenessAlerted, c.wantShotState == SHOT_IMPACT || c.hp == 8);
  }
}

// The radii sum to 20: a ring 19.9 px away hits, one exactly 20 px away does not. Angle 256 points
// down, so distance 30 from (100, 60) puts the ring at (100, 90), 10 px from the enemy; angle 768
// puts it at (100, 30) and misses. Side -30 at angle 0 moves (100, 140) to (100, 110), and 290
// along from x -200 lands at x 90.
TEST_F(EnemyUpdateTest, RingsHitWhereTheyLieAfterTurningWithTheShot) {
  struct Case {
    const char* name;
    double shotX, shotY, distance;
    int16_t side, angle;
    bool hits;
  };
  // The enemy: radius 16 at (100, 100); the ring: radius 4.
  const Case cases[] = {
      {"just inside the sum of the radii", 119.9, 100, 0, 0, 0, true},
      {"exactly at the sum of the radii", 120, 100, 0, 0, 0, false},
      {"set out along a shot flying down", 100, 60, 30, 0, 256, true},
      {"set out along a shot flying up", 100, 60, 30, 0, 768, false},
      {"set out to the side of a shot flying right", 100, 140, 0, -30, 0, true},
      {"far out along the shot", -200, 100, 290, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& e = PlaceEnemy(200, 100, 100, 16, 50);
    PlaceShot(5, c.shotX, c.shotY, 10);
    Shots.ringDistance[5][0] = c.distance;
    Shots.ringSide[5][0] = c.side;
    Shots.drawAngle[5] = c.angle;
    // This pass starts at slot 200 and ends at 201, so it reaches this enemy and no other band
    // slot.
    UpdateEnemyRange(PlayerX, PlayerY, 200, 201);
    EXPECT_EQ(e.hp, c.hits ? 40 : 50);
  }
}

// SetEnemyHitPoints gives 400 hit points; the kill scores 100 x sqrt(400) = 2000, added to both
// Score and AreaScore.
TEST_F(EnemyUpdateTest, AKillScoresAHundredTimesTheRootOfTheHitPoints) {
  Enemy& e = PlaceEnemy(300, 100, 100, 16);
  SetEnemyHitPoints(e, 400, 1);
  PlaceShot(0, 100, 100, 500);
  UpdateEnemy(e, 300);
  EXPECT_EQ(e.state, ENEMY_DESTROYED);
  EXPECT_EQ(Score, 2000);
  EXPECT_EQ(AreaScore, 2000);
}

// The beam runs from x 0 to x 400 through an enemy at x 200. A survivor (hp 50) or hit points -1
// cut it back to end at x 200 with length 200; a kill (hp 5) leaves it at full length.
TEST_F(EnemyUpdateTest, ABeamStopsAtAnEnemyThatSurvivesAndPassesOneItKills) {
  struct Case {
    int32_t hp;
    bool stops;
  };
  const Case cases[] = {{50, true}, {5, false}, {-1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    Enemy& e = PlaceEnemy(200, 200, 100, 16, c.hp);
    PlaceShot(20, 0, 100, 10, 2);
    Shots.beam[20] = 1;
    Shots.projectile[20] = 0;
    Shots.beamEndX[20] = 400;
    Shots.beamEndY[20] = 100;
    Shots.beamLength[20] = 400;
    UpdateEnemy(e, 200);
    // Negative hit points never change; the others lose the beam's 10.
    EXPECT_EQ(e.hp, c.hp < 0 ? c.hp : c.hp - 10);
    if (c.stops) {
      EXPECT_NEAR(Shots.beamEndX[20], 200, 1e-6);
      EXPECT_NEAR(Shots.beamLength[20], 200, 1e-6);
    } else {
      EXPECT_EQ(Shots.beamEndX[20], 400);
      EXPECT_EQ(Shots.beamLength[20], 400);
    }
  }
}

// Slots 200 and 300 lie in the main bands and are destroyed; slot 400 is in the front band and
// stays active. The enemy at x -50 with margin 10 is freed by the despawn rule, not destroyed.
TEST_F(EnemyUpdateTest, AfterTheClearWithTheExitArmedTheMainBandsAreDestroyed) {
  Enemy& a = PlaceEnemy(200, 100, 100);
  Enemy& b = PlaceEnemy(300, 100, 100);
  Enemy& front = PlaceEnemy(400, 100, 100);
  Enemy& outside = PlaceEnemy(201, -50, 100);
  outside.despawnMargin = 10;
  StageClearFlag = 1;
  ExitArmedFlag = 1;
  UpdateEnemy(a, 200);
  UpdateEnemy(b, 300);
  UpdateEnemy(front, 400);
  UpdateEnemy(outside, 201);
  EXPECT_EQ(a.state, ENEMY_DESTROYED);
  EXPECT_EQ(b.state, ENEMY_DESTROYED);
  EXPECT_EQ(front.state, ENEMY_ACTIVE);
  EXPECT_EQ(outside.state, ENEMY_FREE);
  // Without the exit armed they live on.
  ExitArmedFlag = 0;
  Enemy& c = PlaceEnemy(202, 100, 100);
  UpdateEnemy(c, 202);
  EXPECT_EQ(c.state, ENEMY_ACTIVE);
}

// The fall-out line is CameraBoundBottom = 400 plus the margin: with margin 16, y 410 stays and y
// 416 is freed; with margin 0, y 400 is already out. Off the left edge, margin 10 frees x -11 and
// keeps x -10.
TEST_F(EnemyUpdateTest, DespawnRulesKeepNeverDespawnObjectsAndFreeTheOthers) {
  CameraBoundBottom = 400;
  struct Case {
    const char* name;
    int slot;
    int32_t type;
    double x, y, margin;
    uint8_t flight;
    bool freed;
  };
  const Case cases[] = {
      {"above the fall-out line by its margin", 200, 0, 100, 410, 16, 0, false},
      {"past the fall-out line by its margin", 200, 0, 100, 416, 16, 0, true},
      {"zero margin, on the line", 200, 0, 100, 400, 0, 0, true},
      {"zero margin, above the line", 200, 0, 100, 399, 0, 0, false},
      {"negative margin never falls out", 200, 0, 100, 600, -1, 0, false},
      {"the item placer never falls out", 200, 23, 100, 600, 0, 0, false},
      {"band 3 never falls out", 400, 0, 100, 600, 0, 0, false},
      {"no fall-out in flight", 300, 0, 100, 600, 0, 1, false},
      {"outside the map by its margin", 400, 0, -11, 100, 10, 0, true},
      {"just inside the map's margin", 400, 0, -10, 100, 10, 0, false},
      {"outside the map, never despawns", 400, 0, -5000, 100, -1, 0, false},
      {"below the map, never despawns", 300, 0, 100, 9000, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightMode = c.flight;
    Enemy& e = PlaceEnemy(c.slot, c.x, c.y);
    e.type = c.type;
    e.despawnMargin = c.margin;
    UpdateEnemy(e, static_cast<int16_t>(c.slot));
    EXPECT_EQ(e.state == ENEMY_FREE, c.freed);
  }
}

// With CleanupScene 2, enemies from scenes 1 and 2 that are off the view are freed and scene 3 is
// kept. The item placer (type 23) and band 3 also need ItemCleanupScene, and band 3 only with
// viewDivisor 1.
TEST_F(EnemyUpdateTest, CleanupScenesRemoveOldEnemiesOnceTheyAreOffScreen) {
  struct Case {
    const char* name;
    int slot;
    int32_t type;
    int16_t spawnScene, divisor;
    double x, margin;
    int16_t cleanup, itemCleanup;
    bool freed;
  };
  const Case cases[] = {
      // x 1000 lies inside the map (1280 px) but off the 640-px view.
      {"an old enemy off screen", 200, 0, 1, 1, 1000, 32, 2, -1, true},
      {"an old enemy on screen", 200, 0, 1, 1, 300, 32, 2, -1, false},
      {"an enemy of the cleaned-up scene itself", 200, 0, 2, 1, 1000, 32, 2, -1, true},
      {"an enemy of a later scene", 200, 0, 3, 1, 1000, 32, 2, -1, false},
      {"never despawns", 200, 0, 1, 1, 1000, -1, 2, -1, false},
      {"the item placer waits for the item clean-up", 200, 23, 1, 1, 1000, 32, 2, -1, false},
      {"the item placer with the item clean-up", 200, 23, 1, 1, 1000, 32, 2, 1, true},
      {"band 3 with the item clean-up", 400, 0, 1, 1, 1000, 32, 2, 1, true},
      {"band 3 off the main layer", 400, 0, 1, 2, 1000, 32, 2, 1, false},
      {"band 0 with the item clean-up", 10, 0, 1, 1, 1000, 32, -1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CleanupScene = c.cleanup;
    ItemCleanupScene = c.itemCleanup;
    Enemy& e = PlaceEnemy(c.slot, c.x, 100);
    e.type = c.type;
    e.spawnScene = c.spawnScene;
    // A viewDivisor of 2 keeps the band-3 enemy through the item clean-up.
    e.viewDivisor = c.divisor;
    e.despawnMargin = c.margin;
    UpdateEnemy(e, static_cast<int16_t>(c.slot));
    EXPECT_EQ(e.state == ENEMY_FREE, c.freed);
  }
}

TEST_F(EnemyUpdateTest, AMustKillWreckCountsOutOnceWhenItLandsAndReleasesTheScrollLock) {
  RouteStandardEnemy(0, 3, Wreck);
  // The seventh argument 1 marks the enemy must-kill, which raises MustKillCount to 1 at spawn.
  Enemy* e = SpawnEnemyBasic(67, 100, 100, 0, -1, -1, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(MustKillCount, 1);
  // Set straight to destroyed; Wreck needs no set-up update.
  e->state = ENEMY_DESTROYED;
  ArmScrollUnlock(-1);  // a boss that clears the stage once all must-kill foes are gone
  struct Step {
    int16_t wantState;
    int16_t wantCount;
  };
  // The count stays 1 while the wreck falls, drops to 0 on landing, and stays 0 on the next
  // update, so a landed wreck is counted out once.
  const Step steps[] = {{ENEMY_WRECK_FALLING, 1}, {ENEMY_WRECK, 0}, {ENEMY_WRECK, 0}};
  for (const Step& s : steps) {
    UpdateEnemy(*e, e->slot);
    EXPECT_EQ(e->state, s.wantState);
    EXPECT_EQ(MustKillCount, s.wantCount);
  }
  EXPECT_EQ(MustKillEnded, 1);
  EXPECT_EQ(StageClearFlag, 1);
  EXPECT_EQ(e->mustKill, 0);
}

// The direction the boss below arms its exit in.
int16_t gBossExit = -1;

// A must-kill boss that arms the exit as it dies and is gone the same frame.
void ExitArmingBoss(Enemy& e) {
  // Freeing itself in the same update that arms the exit means the framework finds the boss
  // already freed.
  if (e.state == ENEMY_SPAWNED) e.state = ENEMY_ACTIVE;
  if (e.state == ENEMY_DESTROYED) {
    ArmScrollUnlock(gBossExit);
    e.state = ENEMY_FREE;
  }
}

TEST_F(EnemyUpdateTest, ABossDyingBeforeItsMustKillDebrisUnlocksTheExitWithTheLastOfThem) {
  RouteStandardEnemy(0, 3, ExitArmingBoss);
  RouteStandardEnemy(0, 1, BehaviourA);
  struct Case {
    const char* name;
    int16_t exit;
    uint8_t wantClear;
    int32_t wantBoundRight;
  };
  // The view stands at camera x -200: the right side pins at 640 + 200.
  const Case cases[] = {{"clears the stage", -1, 1, 1280}, {"opens to the right", 0, 0, 840}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Enemies and the flags are reset for each case, because the first case ends with the stage
    // cleared.
    ResetAllEnemies();
    MustKillCount = 0;
    StageClearFlag = 0;
    CameraX = -200;
    CameraBoundRight = CameraTargetRight = 1280;
    gBossExit = c.exit;
    // One must-kill boss and three must-kill debris make the count of 4 checked below.
    Enemy* boss = SpawnEnemyBasic(67, 600, 100, 0, -1, -1, 1, 0, 0, 0, 0, 0);
    Enemy* debris[3];
    for (int i = 0; i < 3; ++i) {
      debris[i] = SpawnEnemyBasic(65, 200 + 100 * i, 100, 0, -1, -1, 1, 0, 0, 0, 0, 0);
      ASSERT_NE(debris[i], nullptr);
    }
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(MustKillCount, 4);
    // The first update only runs the boss's set-up.
    UpdateEnemy(*boss, boss->slot);  // set up
    boss->state = ENEMY_DESTROYED;
    UpdateEnemy(*boss, boss->slot);  // arms the exit and is gone
    // The boss is counted out, but the unlock stays armed until the count reaches 0.
    EXPECT_EQ(MustKillCount, 3);
    EXPECT_EQ(ScrollUnlockArmed, 1);
    for (int i = 0; i < 3; ++i) {
      const bool last = i == 2;
      // Each piece of debris is freed directly and then updated, so it is counted out at release;
      // only the third one, bringing the count to 0, fires the armed exit.
      debris[i]->state = ENEMY_FREE;
      UpdateEnemy(*debris[i], debris[i]->slot);
      EXPECT_EQ(MustKillCount, 2 - i);
      EXPECT_EQ(ScrollUnlockArmed, last ? 0 : 1);
      EXPECT_EQ(StageClearFlag, last ? c.wantClear : 0);
      EXPECT_EQ(CameraBoundRight, last ? c.wantBoundRight : 1280);
      EXPECT_EQ(GoalRight == 1280, last && c.exit >= 0);
    }
  }
}

TEST_F(EnemyUpdateTest, MustKillEnemiesEndingBeforeTheirUpdateOrInBandZeroAreStillCounted) {
  // Freed by stage code between its updates: counted out when released.
  Enemy* a = SpawnEnemyBasic(64, 100, 100, 0, -1, -1, 1, 0, 0, 0, 0, 0);
  // A band-0 must-kill object freed by the item clean-up.
  Enemy* b = SpawnEnemyBasic(5, 1000, 100, 0, -1, -1, 1, 0, 0, 0, 0, 0);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(MustKillCount, 2);
  a->state = ENEMY_FREE;
  UpdateEnemy(*a, a->slot);
  EXPECT_EQ(MustKillCount, 1);
  // Set active by hand; its margin of 32 and ItemCleanupScene 1 then let the first update free it.
  b->state = ENEMY_ACTIVE;
  b->despawnMargin = 32;
  ItemCleanupScene = 1;
  UpdateEnemy(*b, b->slot);
  EXPECT_EQ(b->state, ENEMY_FREE);
  // By this second update it has been counted out; a third update leaves the count at 0, so it is
  // not taken off twice.
  UpdateEnemy(*b, b->slot);
  EXPECT_EQ(MustKillCount, 0);
  UpdateEnemy(*b, b->slot);
  EXPECT_EQ(MustKillCount, 0);
}

TEST_F(EnemyUpdateTest, AGeneratorFreedByTheFrameworkGivesItsMustKillHoldBack) {
  RouteStandardEnemy(0, 4, Generator);
  CameraBoundBottom = 400;
  Enemy* g = SpawnEnemyBasic(68, 100, 100, 0, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(g, nullptr);
  // With the bottom at 400 and margin 8, y 500 lies past the fall-out line.
  g->despawnMargin = 8;
  UpdateEnemy(*g, g->slot);
  EXPECT_EQ(MustKillCount, 1);
  g->y = 500;  // falls out of the stage before its last tick
  // The framework frees the generator here and gives its hold back: the count returns to 0 and
  // MustKillEnded is set.
  UpdateEnemy(*g, g->slot);
  EXPECT_EQ(g->state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 1);

  // A generator that ends by itself gives its count back only once.
  MustKillEnded = 0;
  Enemy* h = SpawnEnemyBasic(68, 100, 100, 0, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  UpdateEnemy(*h, h->slot);
  EXPECT_EQ(MustKillCount, 1);
  ToldToEnd(*h) = 1;
  // The first update releases the hold and frees the generator; the second finds it freed. The
  // count ends at 0, not -1, and MustKillEnded stays 0.
  UpdateEnemy(*h, h->slot);
  UpdateEnemy(*h, h->slot);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 0);
}

TEST_F(EnemyUpdateTest, AThrownBodyDiesOnEnemiesThatShotsCanHit) {
  struct Case {
    int16_t otherContactMode;
    uint8_t otherThrown;
    int16_t want;
  };
  // contactMode 1 spares the thrown body, while modes 2 and 3 destroy it; another thrown body
  // never does. The other enemy keeps its 50 hit points in every case.
  const Case cases[] = {{1, 0, ENEMY_ACTIVE}, {2, 0, ENEMY_DESTROYED}, {3, 0, ENEMY_DESTROYED},
                        {2, 1, ENEMY_ACTIVE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.otherContactMode);
    Enemy& thrown = PlaceEnemy(200, 100, 100, 10);
    thrown.thrown = 1;
    // The two 10-px circles are 15 px apart, so they overlap.
    Enemy& other = PlaceEnemy(300, 115, 100, 10);
    other.contactMode = c.otherContactMode;
    other.thrown = c.otherThrown;
    UpdateEnemy(thrown, 200);
    EXPECT_EQ(thrown.state, c.want);
    EXPECT_EQ(other.state, ENEMY_ACTIVE);
    EXPECT_EQ(other.hp, 50);
  }
}

TEST_F(EnemyUpdateTest, DormantEnemiesWakeOnTheFlagOrWhenTheyComeIntoView) {
  // At x 1000 it is outside the 640-px view, so it stays dormant, and its alert is dropped to
  // idle.
  Enemy& far = PlaceEnemy(200, 1000, 100);
  far.dormant = 1;
  far.awareness = kAwarenessAlerted;
  far.alertTimer = 50;
  far.despawnMargin = 32;
  UpdateEnemy(far, 200);
  EXPECT_EQ(far.dormant, 1);
  EXPECT_EQ(far.awareness, kAwarenessIdle);
  // The wake flag wakes it even off the view and restores the alert.
  WakeDormantFlag = 1;
  UpdateEnemy(far, 200);
  EXPECT_EQ(far.dormant, 0);
  EXPECT_EQ(far.awareness, kAwarenessAlerted);

  WakeDormantFlag = 0;
  // At x 600 it is within the view and wakes with no flag.
  Enemy& near = PlaceEnemy(201, 600, 100);
  near.dormant = 1;
  near.despawnMargin = 32;
  UpdateEnemy(near, 201);
  EXPECT_EQ(near.dormant, 0);
}

TEST_F(EnemyUpdateTest, TimersRunAndADyingEnemySnapsToItsSide) {
  Enemy& e = PlaceEnemy(200, 100, 100);
  e.alertTimer = 2;
  e.awareness = kAwarenessAlerted;
  e.landingStun = 1;
  e.fireCooldown = 3;
  e.knockbackSpeed = 0.12;
  e.wallLeft = 1;
  // One update ticks each timer down by one, takes 0.05 off the knockback speed (0.12 to 0.07),
  // moves wallLeft into wallLeftPrev and clears it, and counts one frame and one aware frame.
  UpdateEnemy(e, 200);
  EXPECT_EQ(e.alertTimer, 1);
  EXPECT_EQ(e.awareness, kAwarenessAlerted);
  EXPECT_EQ(e.landingStun, 0);
  EXPECT_EQ(e.fireCooldown, 2);
  EXPECT_DOUBLE_EQ(e.knockbackSpeed, 0.07);
  EXPECT_EQ(e.wallLeftPrev, 1);
  EXPECT_EQ(e.wallLeft, 0);
  EXPECT_EQ(e.frameCount, 1);
  EXPECT_EQ(e.awareFrames, 1);
  // When the alert timer reaches 0 the enemy goes idle and awareFrames resets; moveDir becomes 1
  // because the mech at x 320 lies to the right of x 100.
  UpdateEnemy(e, 200);
  EXPECT_EQ(e.alertTimer, 0);
  EXPECT_EQ(e.awareness, kAwarenessIdle);  // calmed: it turns toward the mech
  EXPECT_EQ(e.moveDir, 1);
  EXPECT_EQ(e.awareFrames, 0);

  struct Case {
    int16_t facing, wantFacing, wantFacing6;
  };
  // A destroyed enemy's facing snaps to 0 from 0 or 1 (facing6 0) and to 3 from 2 or 3 (facing6
  // 5).
  const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 3, 5}, {3, 3, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.facing);
    Enemy& d = PlaceEnemy(201, 100, 100);
    d.state = ENEMY_DESTROYED;
    d.facing = c.facing;
    UpdateEnemy(d, 201);
    EXPECT_EQ(d.facing, c.wantFacing);
    EXPECT_EQ(d.facing6, c.wantFacing6);
  }

  Enemy& f = PlaceEnemy(202, 100, 100);
  // forceDestroy makes an active enemy destroyed within one update.
  f.forceDestroy = 1;
  UpdateEnemy(f, 202);
  EXPECT_EQ(f.state, ENEMY_DESTROYED);
}

TEST_F(EnemyUpdateTest, BandPassesSkipTheGapBetweenTheLowerMarkAndTheSplit) {
  RouteStandardEnemy(0, 1, BehaviourA);
  // Every one of these slots holds a type-1 enemy, routed to BehaviourA so each visit is counted.
  for (int slot : {188, 190, 230, 275, 290, 380}) PlaceEnemy(slot, 100, 100).type = 1;
  Band1LowerEnd = 191;  // slot 230 lies in the gap and is not visited
  // In band 2, slot 290 lies below the lower mark 291 and slot 380 lies past the split 372, so
  // both are visited.
  BandEnd[1] = 276;
  Band2LowerEnd = 291;
  Band2Split = 372;
  BandEnd[2] = 381;
  UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
  // The second pass starts at slot 288, below band 2's lower mark.
  UpdateEnemyRange(PlayerX, PlayerY, 288, BandEnd[2]);
  EXPECT_EQ(gVisits[188], 1);
  EXPECT_EQ(gVisits[190], 1);
  EXPECT_EQ(gVisits[230], 0);
  EXPECT_EQ(gVisits[275], 1);
  EXPECT_EQ(gVisits[290], 1);
  EXPECT_EQ(gVisits[380], 1);
}

TEST_F(EnemyUpdateTest, TheFireGateOpensAfterTheScaledIntervalAndThenAtMostOncePerInterval) {
  // The interval is 60 frames scaled by difficulty; the gate compares awareFrames with it.
  const int32_t c = ScaleByDifficulty(60, 0, false);
  Enemy& e = PlaceEnemy(200, 100, 100);
  e.awareFrames = c - 1;
  // One frame short of the interval the gate stays shut; at the interval it opens and starts a
  // cooldown of the same length, which shuts it again at once.
  EXPECT_FALSE(TryStartEnemyFireCooldown(e, 60, 0));
  e.awareFrames = c;
  EXPECT_TRUE(TryStartEnemyFireCooldown(e, 60, 0));
  EXPECT_EQ(e.fireCooldown, c);
  EXPECT_FALSE(TryStartEnemyFireCooldown(e, 60, 0));
}

// Set up as the walkers and bosses are: hit points, one circle, the push
// direction toward the mech.
void SetUpFacingTheMech(Enemy& e) {
  // Gives 500 hit points, one 16-px circle and a 16-px half width, then lets InitEnemyFacing set
  // moveDir and pushOutDir from where the mech stands.
  e.state = ENEMY_ACTIVE;
  e.hp = e.maxHp = 500;
  e.hitRadius[0] = 16;
  e.boxHalfWidth = 16;
  InitEnemyFacing(e);
}

// A boss that never runs the push-out.
void StandingBoss(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) SetUpFacingTheMech(e);
}

// A walker: its steps start with the push out of walls.
void PushedOutWalker(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpFacingTheMech(e);
  } else if (e.state == ENEMY_ACTIVE) {
    // This runs on every active update, so a walker measures the walls from its second update on.
    PushEnemyOutOfTerrain(e, 1.0, 0);
  }
}

// A boss in walls is still hit on each of its four frames. A walker in walls is hit only on its
// set-up frame, before its first push-out; after that shots miss it.
TEST_F(EnemyUpdateTest, OnlyAnEnemyWhosePushOutFoundItInsideWallsIsSparedByShots) {
  RouteStandardEnemy(0, 2, StandingBoss);
  RouteStandardEnemy(0, 3, PushedOutWalker);
  struct Case {
    const char* name;
    int32_t type;
    bool walled;
    int32_t wantHp[4];  // after each of its first four frames, shot in each
  };
  // The mech stands at (320, 200), left of x 400: the set-up pushes left.
  const Case cases[] = {
      {"a boss in the open", 2, false, {490, 480, 470, 460}},
      {"a boss with both sides in walls", 2, true, {490, 480, 470, 460}},
      {"a walker in the open", 3, false, {490, 480, 470, 460}},
      // Hit on its set-up frame, before its first step measures the walls.
      {"a walker with both sides in walls", 3, true, {490, 490, 490, 490}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh empty map for each case, so the previous case's walls are gone.
    map_test::UseEmptyMap(40, 20);
    // Columns 10-15 (x 320-511), rows 2-4: the probes at x 384 and 416.
    if (c.walled) {
      for (int row = 2; row <= 4; ++row) {
        // Tiles are 32 px wide, so columns 10 to 15 cover x 320 to 511 on both sides of the enemy
        // at x 400.
        for (int col = 10; col <= 15; ++col) TileMap[row][col] = 1;
      }
    }
    Enemy& e = PlaceEnemy(200, 400, 100);
    e.type = c.type;
    e.state = ENEMY_SPAWNED;
    for (int frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE(frame);
      // The shot is placed again each frame, since a hit puts it into its impact state.
      PlaceShot(5, 400, 100, 10);
      UpdateEnemy(e, 200);
      // Hit points expected before this frame, from the set-up value or the previous frame.
      const int32_t before = frame == 0 ? 500 : c.wantHp[frame - 1];
      EXPECT_EQ(e.hp, c.wantHp[frame]);
      // A shot that does not touch the enemy flies on.
      EXPECT_EQ(Shots.state[5] == SHOT_IMPACT, c.wantHp[frame] < before);
    }
    // The boss keeps the -2 from its set-up, and the walled walker keeps -2; the open walker's
    // push-out leaves 0.
    EXPECT_EQ(e.pushOutDir, c.walled || c.type == 2 ? -2 : 0);
  }
}

TEST_F(EnemyUpdateTest, FacingAndPushDirectionTurnTowardTheMech) {
  struct Case {
    double x, y;
    int16_t moveDir, pushOutDir;
    uint8_t vertical;
    int16_t wantMove, wantPush, wantFacing, wantFacing6;
  };
  // The mech stands at (320, 200).
  const Case cases[] = {
      {400, 100, 0, 0, 0, -1, -2, 0, 0},
      {100, 100, 0, 0, 0, 1, 2, 3, 5},
      {100, 100, -1, 0, 0, -1, 2, 0, 0},
      {100, 300, 0, 0, 1, 1, -2, 3, 5},
      {100, 100, 0, -2, 0, 1, -2, 3, 5},
  };
  for (const Case& c : cases) {
    Enemy& e = PlaceEnemy(200, c.x, c.y);
    e.moveDir = c.moveDir;
    e.pushOutDir = c.pushOutDir;
    e.verticalVariant = c.vertical;
    InitEnemyFacing(e);
    EXPECT_EQ(e.moveDir, c.wantMove);
    EXPECT_EQ(e.pushOutDir, c.wantPush);
    EXPECT_EQ(e.facing, c.wantFacing);
    EXPECT_EQ(e.facing6, c.wantFacing6);
  }
}

}  // namespace
