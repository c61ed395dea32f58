// Enemy missiles: each standard behaviour's set-up and flight, shooting
// them down (hit points, piercing shots, beams, armour), blasts that hurt
// while contact damage 0 and 1 does not, foreground objects and terrain,
// and the explosions at the stage clear and after a boss's death. Missiles
// are launched with the real spawner on an empty 40 x 20 map.
#include "enemies/enemy_missiles.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/difficulty.h"
#include "enemies/enemy_bullets.h"
#include "support/effect_counts.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"

namespace {

using enemy_test::EnemyWorldTest;
using test_support::CountEffects;

// Fixture over the enemy world test that also wipes every effect slot and the two globals that can
// make missiles explode or drift, so each test starts from a quiet pool.
class MissileTest : public EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    // CountEffects tallies the whole effect table in later checks, so effects left by an earlier
    // test would inflate those counts.
    for (Effect& e : EffectTable) e = Effect{};
    // Any nonzero clear timer destroys every flying missile on its next update (see the clearing
    // test), and StageScratch[0] is added to an armoured missile's x each update, so both must
    // start at zero.
    ProjectileClearTimer = 0;
    StageScratch[0] = 0;
    // The mech stands well away from the launch points.
    PlayerX = 600;
    PlayerY = 380;
  }
  // Both are globals that outlive the fixture and are set by the drift and clearing tests, so they
  // are zeroed again on the way out.
  void TearDown() override {
    ProjectileClearTimer = 0;
    StageScratch[0] = 0;
  }

  // A missile of `type` in AREA `area` after its set-up update (launched by
  // an enemy of slot 200, so into slot 0).
  static EnemyMissile& Launch(int32_t type, int16_t area, double x = 300, double y = 150,
                              double angle = 0) {
    // The set-up update picks the type's behaviour by AREA, so the AREA must be set before the
    // missile is spawned and updated; owner slot 200 spawns into pool slot 0, which is why slot 0
    // is returned.
    AreaIndex = area;
    SpawnEnemyMissile(type, x, y, angle, 200);
    EnemyMissile& m = EnemyMissilePool[0];
    UpdateEnemyMissile(m);
    return m;
  }

  // Runs `updates` single-missile updates on m alone, leaving every other pool slot untouched;
  // zero updates does nothing.
  static void Fly(EnemyMissile& m, int updates) {
    for (int i = 0; i < updates; ++i) UpdateEnemyMissile(m);
  }

  // Scans only the hostile shot slots and returns the first live shot of that kind, or -1 if there
  // is none, so a test can find the blast a missile left behind.
  static int16_t FindHostileShot(int32_t kind) {
    for (int16_t s = kHostileShotSlotsFirst; s < kHostileShotSlotsEnd; ++s) {
      if (Shots.state[s] != SHOT_FREE && Shots.kind[s] == kind) return s;
    }
    return -1;
  }
};

// ---- set-up ----------------------------------------------------------------------

TEST_F(MissileTest, EachBehaviourSetsUpItsHitPointsCirclesDamageMarginsAndSpeed) {
  // One row per type and AREA: the hit points, the number of hit circles, the contact damage, the
  // despawn and active margins and the speed after the set-up update.
  struct Case {
    int32_t type;
    int16_t area;
    int32_t hp;
    int circles;
    int16_t damage;
    double despawn, active, speed;
  };
  // The homing rockets' speeds are scaled (the fourth AREA reads its own
  // balance table): marked negative here and scaled once the AREA is set.
  const double homing1 = -4.0;
  // AREA 4's homing rocket starts from 3.2 before scaling, against 4.0 in AREA 1.
  const double homing4 = -3.2;
  // Areas are zero-based here (the trace prints area + 1); for example {1, 1, 192, 3, 56, 24, 128,
  // 4.8} is AREA 2's type 1 with 192 hit points, three circles, damage 56 and speed 4.8.
  const Case cases[] = {
      {0, 0, 10, 2, 32, 16, 128, homing1}, {1, 0, 10, 1, 1, 12, 128, 0},
      {2, 0, 10, 2, 1, 24, 256, 1.6},      {3, 0, 10, 2, 32, 16, 320, 5.6},
      {0, 1, 10, 1, 32, 16, 256, 5.0},     {1, 1, 192, 3, 56, 24, 128, 4.8},
      {0, 2, 10, 1, 32, 24, 512, 5.6},     {1, 2, 32, 3, 32, 32, 512, 4.8},
      {2, 2, 10, 1, 32, 24, 512, 8.0},     {0, 3, 10, 1, 32, 16, 128, homing4},
      {1, 3, 10, 1, 32, 32, 512, 5.6},     {2, 3, 10, 1, 32, 24, 256, 4.8},
      {3, 3, 10, 1, 32, 16, 256, 5.6},     {4, 0, 10, 2, 32, 24, 256, 3.6},
      {4, 2, 10, 2, 32, 24, 256, 3.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " AREA " << c.area + 1);
    // Clearing the pool each pass keeps the next launch in slot 0, which Launch reads back.
    ResetAllEnemyMissiles();
    EnemyMissile& m = Launch(c.type, c.area);
    EXPECT_EQ(m.state, MISSILE_FLYING);
    EXPECT_EQ(m.hp, c.hp);
    EXPECT_EQ(m.damage, c.damage);
    EXPECT_EQ(m.despawnMargin, c.despawn);
    EXPECT_EQ(m.activeMargin, c.active);
    // A negative row speed is turned back into the scaled value, e.g. homing1 gives
    // ScaleSpeedByDifficulty(4.0, 1).
    EXPECT_DOUBLE_EQ(m.speed, c.speed < 0 ? ScaleSpeedByDifficulty(-c.speed, 1) : c.speed);
    // Circles are counted up to the first radius of 0 or less, so a type's circles must be packed
    // from index 0.
    int circles = 0;
    while (circles < kEnemyMissileHitCircles && m.hitRadius[circles] > 0) ++circles;
    EXPECT_EQ(circles, c.circles);
    EXPECT_EQ(m.x, 300) << "the set-up update does not move it";
    EXPECT_EQ(m.y, 150);
  }
}

// The missile is spawned 300 px left of the view, beyond the active margin of 128 that type 0 has
// in AREA 1, so the set-up update frees the slot and the missile never flies.
TEST_F(MissileTest, AMissileLaunchedBeyondItsActiveMarginNeverFlies) {
  AreaIndex = 0;
  SpawnEnemyMissile(0, -300, 150, 0, 200);  // 300 px left of the view, margin 128
  UpdateEnemyMissile(EnemyMissilePool[0]);
  EXPECT_EQ(EnemyMissilePool[0].state, MISSILE_FREE);
}

// The set-up table has no row for type 2 in AREA 2, so the missile keeps the waiting state the
// spawner gives it and its position never changes.
TEST_F(MissileTest, ATypeWithoutABehaviourStaysWaitingAndNeverMoves) {
  EnemyMissile& m = Launch(2, 1);  // AREA 2 has no type 2
  Fly(m, 10);
  EXPECT_EQ(m.state, MISSILE_WAITING);
  EXPECT_EQ(m.x, 300);
  EXPECT_EQ(m.y, 150);
}

// Owner slot 200 spawns into pool slot 0 and owner slot 300 into slot 32; each range call updates
// only the slots in [first, end), so [0, 32) leaves slot 32 waiting until [32, 64) runs.
TEST_F(MissileTest, EachHalfOfThePoolIsUpdatedByItsOwnCall) {
  AreaIndex = 0;
  SpawnEnemyMissile(0, 300, 150, 0, 200);  // first half
  SpawnEnemyMissile(0, 300, 150, 0, 300);  // second half
  ASSERT_EQ(EnemyMissilePool[0].state, MISSILE_WAITING);
  ASSERT_EQ(EnemyMissilePool[32].state, MISSILE_WAITING);
  UpdateEnemyMissileRange(0, 32);
  EXPECT_EQ(EnemyMissilePool[0].state, MISSILE_FLYING);
  EXPECT_EQ(EnemyMissilePool[32].state, MISSILE_WAITING);
  UpdateEnemyMissileRange(32, 64);
  EXPECT_EQ(EnemyMissilePool[32].state, MISSILE_FLYING);
}

// ---- flights -----------------------------------------------------------------------

TEST_F(MissileTest, HomingRocketsKeepTheirTurnStepForAWhileThenLetItRunOut) {
  // turn is the unscaled turn step, divisor sets the share of the step removed in each decay
  // update, and decayAfter is the number of updates the step is held.
  struct Case {
    int16_t area;
    double turn, divisor;
    int32_t decayAfter;
  };
  // AREA 1 holds a step of 8.0 for 80 updates and then cuts it by step/160 per update; AREA 4
  // holds 4.8 for 8 updates and then cuts it by step/64.
  const Case cases[] = {{0, 8.0, 160, 80}, {3, 4.8, 64, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    ResetAllEnemyMissiles();
    EnemyMissile& m = Launch(0, c.area);
    // The step is scaled by difficulty with argument 1; param0 holds it from the set-up update on.
    const double turn = ScaleInverseByDifficulty(c.turn, 1);
    const double half = m.speed / 2;
    EXPECT_DOUBLE_EQ(m.param0, turn);
    Fly(m, c.decayAfter);
    EXPECT_DOUBLE_EQ(m.param0, turn) << "unchanged for the first updates";
    Fly(m, 1);
    // The first decay update takes one divisor-th off, e.g. an unscaled 8.0 becomes 8.0 - 8.0/160
    // = 7.95.
    EXPECT_DOUBLE_EQ(m.param0, turn - turn / c.divisor);
    Fly(m, 20);
    EXPECT_NEAR(m.speed, half, 1e-9) << "half the start speed after 20 updates";
    // The picture angle is the heading cut to a 16-bit integer and wrapped, so any fraction in the
    // heading is dropped.
    EXPECT_EQ(m.drawAngle, WrapAngleInt(static_cast<int16_t>(m.heading)));
  }
}

// Difficulties 0 to 3 make the bomb speed up by (d + 2) × 0.24f / 5 each update, so harder
// settings fall farther in the same time.
TEST_F(MissileTest, TheBombDropsStraightDownFasterOnHarderDifficulties) {
  for (int16_t d = 0; d <= 3; ++d) {
    SCOPED_TRACE(d);
    CurrentDifficulty = d;
    ResetAllEnemyMissiles();
    EnemyMissile& m = Launch(1, 0, 300, 100);
    Fly(m, 4);
    // The float constant is widened to double to match the single-precision step; the first flying
    // update moves at zero speed, so four updates fall step × (0+1+2+3), e.g. 0.096 × 6 ≈ 0.576 px
    // at difficulty 0.
    const double step = (d + 2) * static_cast<double>(0.24f) / 5;
    EXPECT_NEAR(m.y, 100 + step * (0 + 1 + 2 + 3), 1e-9);
    EXPECT_EQ(m.x, 300);
  }
}

// The riser climbs at 1.6 px per update, ignoring foreground objects for its first 48 px (25
// updates are 40 px, 35 are 56 px); it leaves phase 0 about level with the mech, turns in phase 1
// and dashes in phase 2.
TEST_F(MissileTest, TheRiserClimbsThroughObjectsThenBrakesTurnsToTheMechAndDashes) {
  PlayerX = 500;
  PlayerY = 150;  // the mech's third circle lies near y 171
  EnemyMissile& m = Launch(2, 0, 300, 300);
  EXPECT_EQ(m.hitsObjects, 0);
  Fly(m, 25);
  EXPECT_NEAR(m.y, 300 - 25 * 1.6, 1e-6);
  EXPECT_EQ(m.hitsObjects, 0) << "still within its first 48 px";
  Fly(m, 10);
  EXPECT_EQ(m.hitsObjects, 1);
  // Both phase loops share one counter capped at 200 and then 400 updates, so a missile stuck in a
  // phase fails the assertions below instead of looping for ever.
  int updates = 0;
  while (m.phase == 0 && updates++ < 200) Fly(m, 1);
  // Phase 0 ends no more than one 1.6 px step beyond the height of the mech's hit circle 2.
  EXPECT_LE(m.y, GetPlayerHitCircleY(2) + 1.6);
  while (m.phase == 1 && updates++ < 400) Fly(m, 1);
  ASSERT_EQ(m.phase, 2);
  EXPECT_EQ(m.heading, 0) << "the mech is to its right";
  Fly(m, 60);
  EXPECT_NEAR(m.speed, 5.6, 1e-9);
  // While dashing, the riser shows pictures 6 to 11.
  EXPECT_GE(m.frame, 6);
  EXPECT_LE(m.frame, 11);
}

// A swerver takes its pattern from the low bits of the launch angle: 512 + pattern leaves a
// heading of 512 and stores two waypoint headings, angle + w1 in param0 and angle + w2 in param1,
// each wrapped. Pattern 13 gives the same offsets as pattern 6.
TEST_F(MissileTest, SwervingMissilesTakeTheWaypointsOfTheirPatternThenHome) {
  struct Case {
    int pattern;
    int16_t w1, w2;
  };
  const Case cases[] = {{0, 128, -128}, {1, -64, 32}, {2, 64, -192}, {3, 144, -48},
                        {4, 96, -16},   {5, 256, -64}, {6, 16, -48},  {13, 16, -48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    ResetAllEnemyMissiles();
    // For example, pattern 1 gives an angle of 513 and waypoints 513 - 64 = 449 and 513 + 32 =
    // 545.
    const int16_t a = static_cast<int16_t>(512 + c.pattern);
    EnemyMissile& m = Launch(3, 0, 300, 150, a);
    EXPECT_EQ(m.pattern, c.pattern);
    EXPECT_EQ(m.param0, WrapAngleInt(static_cast<int16_t>(a + c.w1)));
    EXPECT_EQ(m.param1, WrapAngleInt(static_cast<int16_t>(a + c.w2)));
    EXPECT_EQ(m.heading, 512) << "the pattern bits removed";
  }

  // Pattern 1 from heading 0: 8 updates to 961, 12 more to 33.
  ResetAllEnemyMissiles();
  // Launched at angle 1, pattern 1's waypoints are 1 - 64, which wraps to 961, and 1 + 32 = 33;
  // subPhase counts which waypoint the missile is turning toward.
  EnemyMissile& m = Launch(3, 0, 300, 150, 1);
  Fly(m, 7);
  EXPECT_EQ(m.subPhase, 0);
  Fly(m, 1);
  EXPECT_EQ(m.subPhase, 1);
  EXPECT_EQ(m.heading, 961);
  Fly(m, 11);
  EXPECT_EQ(m.subPhase, 1);
  const double x = m.x, y = m.y;
  Fly(m, 1);
  EXPECT_EQ(m.subPhase, 2);
  EXPECT_EQ(m.x, x) << "the update that ends the turns does not move it";
  EXPECT_EQ(m.y, y);
  // After both turns, param0 is replaced by the homing turn step and param2 by the homing speed,
  // each scaled by difficulty.
  EXPECT_DOUBLE_EQ(m.param0, ScaleInverseByDifficulty(12.8, 2));
  EXPECT_DOUBLE_EQ(m.param2, ScaleSpeedByDifficulty(4.4, 1));
}

TEST_F(MissileTest, TheAreaThreeSwerverDrawsItsPatternAndKeepsItsPicturePointingRight) {
  // With the seed fixed the pattern draw is fixed; the pattern is the draw modulo 7, so 41 gives
  // pattern 6.
  SeedGameRandom(1);
  const int pattern = 41 % 7;  // the generator's first draw after seed 1 is 41
  EnemyMissile& m = Launch(0, 2, 300, 150, 512);
  EXPECT_EQ(m.pattern, pattern);
  EXPECT_EQ(m.heading, 512) << "the AREA 3 heading keeps its low bits";
  // Whatever its heading does, the picture stays within 64 of angle 0 in each of 40 updates.
  for (int i = 0; i < 40; ++i) {
    Fly(m, 1);
    EXPECT_LE(std::abs(GetAngleDifferenceInt(m.drawAngle, 0)), 64) << i;
  }
}

TEST_F(MissileTest, TheLobbedMissileRisesToTheTopOfItsArcThenWeavesDown) {
  // Type 0 in AREA 2, launched at angle 700, gets pattern -4 and starts with vx = 1.25 × cos(700)
  // × 5.0; phaseFlag turns to 1 at the top of the arc, and param1 keeps the x the weave swings
  // about.
  EnemyMissile& m = Launch(0, 1, 300, 300, 700);
  EXPECT_EQ(m.pattern, -4);
  EXPECT_DOUBLE_EQ(m.vx, 1.25 * CosTable[700] * 5.0);
  // The counter caps the climb at 200 updates, so a missile that never tops its arc fails at the
  // assertion below.
  int updates = 0;
  while (m.phaseFlag == 0 && updates++ < 200) Fly(m, 1);
  ASSERT_EQ(m.phaseFlag, 1);
  const double centre = m.param1;
  EXPECT_EQ(centre, m.x);
  Fly(m, 100);
  // After 100 more updates the weave has amplitude 80, falls at 1.2 per update and stays within 80
  // px of the centre x.
  EXPECT_EQ(m.param0, 80) << "the weave's amplitude";
  EXPECT_NEAR(m.vy, 1.2, 1e-9);
  EXPECT_LE(std::fabs(m.x - centre), 80);
  EXPECT_EQ(m.drawAngle, 256) << "pointing down";
}

// Type 1 in AREAs 2 and 3 stalls in phase 0 and then homes in phase 1 at a steady speed;
// homingUpdates is the number of updates before the speed first rises above homingSpeed, which
// marks the boost.
TEST_F(MissileTest, HeavyAndArmouredMissilesStallHomeForTheirTimeThenBoostRight) {
  struct Case {
    int16_t area;
    int pattern;
    int homingUpdates;
    double homingSpeed;
  };
  const Case cases[] = {{1, 0, 240, 1.6}, {1, 2, 80, 1.6}, {1, 3, 80, 0.9},
                        {2, 0, 240, 3.2}, {2, 2, 70, 3.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AREA " << c.area + 1 << " pattern " << c.pattern);
    ResetAllEnemyMissiles();
    // Launched leftward from the right edge: the slow brakes fly far.
    EnemyMissile& m = Launch(1, c.area, 620, 150, 512 + c.pattern);
    // As with the swerver, the pattern comes from the low bits of 512 + pattern.
    EXPECT_EQ(m.pattern, c.pattern);
    // The stall loop is capped at 400 updates.
    int updates = 0;
    while (m.phase == 0 && updates++ < 400) Fly(m, 1);
    ASSERT_EQ(m.phase, 1);
    int homing = 0;
    double last = m.speed;
    // The boost is taken as the first update whose speed is above the homing speed and still
    // rising; for example AREA 2 pattern 0 holds 1.6 for 240 updates.
    while (homing < 400) {
      Fly(m, 1);
      ++homing;
      if (m.speed > c.homingSpeed + 1e-9 && m.speed > last) break;
      last = m.speed;
    }
    EXPECT_EQ(homing, c.homingUpdates);
  }
}

TEST_F(MissileTest, ArmouredMissilesDriftWithTheStageAndBoostAtOnceFromTheFourthScene) {
  // StageScratch[0] is added to x in each update on top of the steered vx, so 2.0 here moves the
  // missile 2 px more than its own velocity.
  StageScratch[0] = 2.0;
  EnemyMissile& m = Launch(1, 2, 300, 150, 512);
  const double x = m.x;
  Fly(m, 1);
  const double steered = m.vx;
  EXPECT_NEAR(m.x, x + steered + 2.0, 1e-9);

  ResetAllEnemyMissiles();
  // From scene 4 the armoured missile boosts in its first homing update; set-up gives this type an
  // active margin of 512, and 128 is the margin it has once boosting.
  CurrentScene = 4;
  EnemyMissile& n = Launch(1, 2, 300, 150, 512);
  while (n.phase == 0) Fly(n, 1);
  Fly(n, 1);
  EXPECT_EQ(n.activeMargin, 128) << "boosting in its first homing update";
}

TEST_F(MissileTest, TheBoostingHomingMissileBrakesHomesAndTurnsItsPictureRight) {
  // Type 2 in AREA 3 starts with its picture at the launch angle, 512, then turns the picture
  // toward 0 while it brakes.
  EnemyMissile& m = Launch(2, 2, 300, 150, 512);
  EXPECT_EQ(m.drawAngle, 512);
  Fly(m, 1);
  EXPECT_EQ(m.drawAngle, 508) << "the picture turns 4 per update toward 0";
  // The counter starts at 1 to include the update above; braking from 8 by 0.16 per update takes 8
  // / 0.16 = 50 updates.
  int updates = 1;
  while (m.phase == 0 && updates++ < 200) Fly(m, 1);
  EXPECT_EQ(updates, 50) << "8 px per update braking by 0.16";
  // By 240 updates later it is boosting, which shows as the active margin dropping from its set-up
  // 512 to 128.
  Fly(m, 240);
  EXPECT_EQ(m.activeMargin, 128);
}

TEST_F(MissileTest, TheFastMissileExplodesAfterFourHundredPixelsAndLeavesItsBullet) {
  // Type 1 in AREA 4 flies at 5.6 px per update: 71 updates cover 397.6 px and 72 cover 403.2 px,
  // past its 400 px range.
  EnemyMissile& m = Launch(1, 3, 300, 150, 0);
  Fly(m, 71);  // 397.6 px
  EXPECT_EQ(m.state, MISSILE_FLYING);
  Fly(m, 1);  // 403.2 px
  EXPECT_EQ(m.state, MISSILE_DESTROYED);
  const double x = m.x, y = m.y;
  // The update after destruction frees the slot, adds one effect of kind 2 and fires a kind-21
  // bullet at speed 6.4 from the missile's last position.
  Fly(m, 1);
  EXPECT_EQ(m.state, MISSILE_FREE);
  EXPECT_EQ(CountEffects(2), 1);
  const EnemyBullet& b = EnemyBulletPool[128];  // fired for owner slot 288
  EXPECT_EQ(b.state, BULLET_SPAWNED);
  EXPECT_EQ(b.kind, 21);
  EXPECT_EQ(b.x, x);
  EXPECT_EQ(b.y, y);
  EXPECT_EQ(b.baseSpeed, 6.4);
}

TEST_F(MissileTest, ThePopUpMissileRisesStopsTurnsToTheMechAndFlies) {
  PlayerX = 500;
  PlayerY = 300;
  // Type 4 in AREA 1 rises at 3.6 px per update for 16 updates (57.6 px), then slows by 0.5 per
  // update, taking 3.6 / 0.5 = 7.2, so 8, updates to stop.
  EnemyMissile& m = Launch(4, 0, 300, 350);
  Fly(m, 16);
  EXPECT_EQ(m.phase, 1);
  EXPECT_NEAR(m.y, 350 - 16 * 3.6, 1e-9);
  EXPECT_EQ(m.frame, 3) << "pictures 0-3 as it rises";
  Fly(m, 8);
  EXPECT_EQ(m.phase, 2) << "stopped after 3.6 / 0.5 updates";
  // While it is stopped, pattern holds the angle to the mech, and the picture turns until it
  // matches.
  const int16_t aim = static_cast<int16_t>(m.pattern);
  while (m.phase == 2) Fly(m, 1);
  EXPECT_EQ(m.drawAngle, aim);
  Fly(m, 40);
  // The flight speed reaches 4.8 + 0.8 × 1 = 5.6.
  EXPECT_NEAR(m.speed, 4.8 + 0.8 * 1, 1e-9);
}

// ---- shooting down -------------------------------------------------------------------

TEST_F(MissileTest, ShotsWearDownAMissileThatFlashesAndExplodesAtZero) {
  // Type 0 in AREA 1 starts with 10 hit points: a power-4 shot leaves 6, sets the flash to 128,
  // ends the shot and adds one kind-29 effect; a power-6 shot then takes it to exactly 0, which
  // destroys it.
  EnemyMissile& m = Launch(0, 0);
  PlaceShot(0, m.x, m.y, 4);
  Fly(m, 1);
  EXPECT_EQ(m.hp, 6);
  EXPECT_EQ(m.hitFlash, 128);
  EXPECT_EQ(Shots.state[0], SHOT_IMPACT);
  EXPECT_EQ(CountEffects(29), 1);
  PlaceShot(1, m.x, m.y, 6);
  Fly(m, 1);
  EXPECT_EQ(m.hp, 0);
  EXPECT_EQ(m.state, MISSILE_DESTROYED);
  Fly(m, 1);
  EXPECT_EQ(m.state, MISSILE_FREE);
  EXPECT_EQ(Score, 0) << "missiles score nothing";
}

// Which shots hit is what trying every ring of every shot against every
// circle of the missile gives, however near the edge of reach a ring lies:
// each shot deals its own power of two, so the hit points lost name the
// shots that hit, and a projectile that hit has ended.
TEST_F(MissileTest, ShotsHitAMissileExactlyWhereTheirRingsMeetItsCircles) {
  // Each shot's power is 1 << slot, so the hit points lost form a bit mask, e.g. if only slots 0
  // and 3 hit, 30000 drops by 1 + 8 = 9.
  EnemyMissile& m = Launch(0, 0);
  // Hit points stay within 16 bits, as a hit reports them.
  constexpr int32_t kHp = 30000;
  m.hp = kHp;
  // Where the missile is when the shots are tried: after its next move.
  const EnemyMissile before = m;
  Fly(m, 1);
  const EnemyMissile moved = m;
  m = before;
  // This is the centre of the first circle after it is turned by the picture angle; every case is
  // placed relative to it.
  const double cx = GetRotatedX(moved.x, moved.hitOffsetX[0], moved.hitOffsetY[0], moved.drawAngle);
  const double cy = GetRotatedY(moved.y, moved.hitOffsetX[0], moved.hitOffsetY[0], moved.drawAngle);
  const int16_t r0 = moved.hitRadius[0];
  ASSERT_GT(r0, 0);
  struct Case {
    const char* name;
    double dx, dy;            // from the missile's first circle
    int16_t radius;           // of ring 0; a blast has eight, growing by it
    double distance;          // of ring 0, turned by the shot's angle
    int16_t angle;
    bool blast;
  };
  // A radius-4 ring touches a circle of radius r0 when their centres are r0 + 4 apart; the ±0.01
  // cases sit just either side of that.
  const double touch = r0 + 4;  // a radius-4 ring just touching the circle
  // The far-out rings sit 70 px above the circle and are pushed 70 px along the shot's angle:
  // toward it at 256 (down), away from it at 768. Blast rings grow by 8 up to 64, so the last
  // blast case is 2 px beyond its biggest ring.
  const Case cases[] = {
      {"on the circle", 0, 0, 4, 0, 0, false},
      {"just inside reach on the right", touch - 0.01, 0, 4, 0, 0, false},
      {"just beyond reach on the right", touch + 0.01, 0, 4, 0, 0, false},
      {"just inside reach above", 0, -(touch - 0.01), 4, 0, 0, false},
      {"just beyond reach below", 0, touch + 0.01, 4, 0, 0, false},
      {"beyond the corner of the circle's box", touch * 0.75, touch * 0.75, 4, 0, 0, false},
      {"a ring set far out, turned back onto it", 0, -70, 4, 70, 256, false},
      {"a ring set far out, turned away", 0, -70, 4, 70, 768, false},
      {"a blast whose biggest rings reach it", 60, 0, 8, 0, 0, true},
      {"a blast out of reach of every ring", 60.0 + 64 + r0 + 2, 0, 8, 0, 0, true},
  };
  int16_t slot = 0;
  for (const Case& c : cases) {
    // Ten cases use bits 0 to 9, at most 1023 in all, well below 30000.
    PlaceShot(slot, cx + c.dx, cy + c.dy, 1 << slot, c.radius);
    Shots.drawAngle[slot] = c.angle;
    Shots.ringDistance[slot][0] = c.distance;
    if (c.blast) {
      // A blast is not a projectile; its ring radii are 8 × (ring + 1).
      Shots.projectile[slot] = 0;
      for (int16_t ring = 0; ring < kShotRings; ++ring) {
        SetShotRing(slot, ring, static_cast<int16_t>(c.radius * (ring + 1)), 0, 0, 1.0);
      }
    }
    ++slot;
  }
  // Every ring against every circle of the moved missile.
  int32_t wantLost = 0;
  // The expected mask applies the overlap helper itself: a shot counts once however many of its
  // rings meet however many circles; rings stop at the first radius of 0, circles at the first
  // negative radius.
  for (int16_t s = 0; s < slot; ++s) {
    bool hit = false;
    for (int16_t r = 0; r < kShotRings && Shots.ringRadius[s][r] != 0; ++r) {
      for (int i = 0; i < kEnemyMissileHitCircles && moved.hitRadius[i] >= 0; ++i) {
        hit |= IsCircleOverlapping(
            GetShotRingX(s, r), GetShotRingY(s, r), Shots.ringRadius[s][r],
            GetRotatedX(moved.x, moved.hitOffsetX[i], moved.hitOffsetY[i], moved.drawAngle),
            GetRotatedY(moved.y, moved.hitOffsetX[i], moved.hitOffsetY[i], moved.drawAngle),
            moved.hitRadius[i]);
      }
    }
    if (hit) wantLost += 1 << s;
  }
  // The table holds both kinds of case, so the comparison means something.
  EXPECT_NE(wantLost, 0);
  EXPECT_NE(wantLost, (1 << slot) - 1);
  Fly(m, 1);
  // The real update must leave the missile exactly where the trial update did, or the expected
  // mask would describe another place.
  ASSERT_EQ(m.x, moved.x);
  ASSERT_EQ(m.y, moved.y);
  const int32_t lost = kHp - m.hp;
  for (int16_t s = 0; s < slot; ++s) {
    SCOPED_TRACE(cases[s].name);
    const bool wantHit = (wantLost >> s) & 1;
    // Each bit of the loss must match its predicted bit, and a projectile must be in impact if it
    // hit and still active if it missed.
    EXPECT_EQ((lost >> s) & 1, wantHit ? 1 : 0);
    if (!cases[s].blast) {
      EXPECT_EQ(Shots.state[s], wantHit ? SHOT_IMPACT : SHOT_ACTIVE);
    }
  }
}

// Hit points of -1 mark armour: the shot is stopped with a kind-28 effect instead of kind 29, and
// hp, flash and state stay as they were.
TEST_F(MissileTest, AnArmouredMissileStopsShotsWithoutTakingDamage) {
  EnemyMissile& m = Launch(0, 0);
  m.hp = -1;
  PlaceShot(0, m.x, m.y, 40);
  Shots.piercing[0] = 1;
  Fly(m, 1);
  EXPECT_EQ(m.hp, -1);
  EXPECT_EQ(m.hitFlash, 0);
  EXPECT_EQ(m.state, MISSILE_FLYING);
  EXPECT_EQ(Shots.state[0], SHOT_IMPACT) << "even a piercing shot ends";
  EXPECT_EQ(CountEffects(28), 1);
  EXPECT_EQ(CountEffects(29), 0);
}

// A 20-power piercing shot destroys a 10-hp missile and stays active, but ends against a 50-hp
// missile, which survives.
TEST_F(MissileTest, APiercingShotPassesAMissileItDestroysAndStopsAtOneThatSurvives) {
  struct Case {
    int32_t hp;
    int32_t wantShot;
    int16_t wantMissile;
  };
  const Case cases[] = {{10, SHOT_ACTIVE, MISSILE_DESTROYED}, {50, SHOT_IMPACT, MISSILE_FLYING}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    ResetAllEnemyMissiles();
    ResetAllShots();
    EnemyMissile& m = Launch(0, 0);
    m.hp = c.hp;
    PlaceShot(0, m.x, m.y, 20);
    Shots.piercing[0] = 1;
    Fly(m, 1);
    EXPECT_EQ(Shots.state[0], c.wantShot);
    EXPECT_EQ(m.state, c.wantMissile);
  }
}

// A beam along y 150 from x 100 to x 600 crosses the missile at x 300. A survivor (50 hp) or
// armour (-1) cuts the beam at its first circle; a 5-hp missile is destroyed by the beam's 10
// damage and the beam keeps its end at 600.
TEST_F(MissileTest, ABeamIsCutAtAMissileThatSurvivesAndPassesOneItDestroys) {
  struct Case {
    int32_t hp;
    bool cut;
  };
  const Case cases[] = {{50, true}, {-1, true}, {5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    ResetAllEnemyMissiles();
    ResetAllShots();
    EnemyMissile& m = Launch(0, 0, 300, 150);
    m.hp = c.hp;
    Shots.state[0] = SHOT_ACTIVE;
    Shots.beam[0] = 1;
    Shots.hitsEnemies[0] = 1;
    Shots.damage[0] = 10;
    Shots.ringRadius[0][0] = 2;
    Shots.x[0] = 100;
    Shots.y[0] = 150;
    Shots.beamEndX[0] = 600;
    Shots.beamEndY[0] = 150;
    Shots.beamLength[0] = 500;
    Fly(m, 1);
    if (c.cut) {
      // The beam ends where it meets the missile's first circle.
      EXPECT_LE(Shots.beamEndX[0], m.x + 1e-9);
      EXPECT_GT(Shots.beamEndX[0], m.x - 10);
      // The beam is horizontal, so its new length is just the new end x minus the start at x 100.
      EXPECT_NEAR(Shots.beamLength[0], Shots.beamEndX[0] - 100, 1e-9);
    } else {
      EXPECT_EQ(Shots.beamEndX[0], 600);
      EXPECT_EQ(m.state, MISSILE_DESTROYED);
    }
  }
}

// ---- contact, blasts, objects and terrain -----------------------------------------------

TEST_F(MissileTest, ContactDamageOfOneIsIgnoredButTheBombsBlastHurts) {
  // The bomb's contact damage is 1 (set-up table), so touching the mech costs nothing; yet the
  // same range call sets the bomb off, frees its slot and leaves a blast shot of scale 0.4.
  PlayerX = 300;
  PlayerY = 200;
  EnemyMissile& m = Launch(1, 0, 300, 180);
  UpdateEnemyMissileRange(0, 32);
  EXPECT_EQ(PlayerHp, 200) << "contact damage 1 is ignored";
  EXPECT_EQ(m.state, MISSILE_FREE) << "but the bomb went off";
  const int16_t blast = FindHostileShot(BLAST);
  ASSERT_GE(blast, 0);
  EXPECT_EQ(Shots.blastScale[blast], 0.4);
  // Running the hostile shot slots for six updates lets the blast act, after which the mech has
  // lost hit points.
  for (int frame = 0; frame < 6; ++frame) UpdateShotRange(kHostileShotSlotsFirst, kHostileShotSlotsEnd);
  EXPECT_LT(PlayerHp, 200) << "the blast does the harm";
}

TEST_F(MissileTest, BlastsAreBiggerOnHardAndTheRisersIsFixed) {
  struct Case {
    int32_t type;
    int16_t difficulty;
    double scale;
  };
  const Case cases[] = {{1, 0, 0.4}, {1, 1, 0.4}, {1, 2, 0.8}, {1, 3, 0.8}, {2, 0, 0.6}, {2, 3, 0.6}};
  for (const Case& c : cases) {
    ResetAllEnemyMissiles();
    ResetAllShots();
    CurrentDifficulty = c.difficulty;
    EnemyMissile& m = Launch(c.type, 0);
    m.state = MISSILE_DESTROYED;
    Fly(m, 1);
    const int16_t blast = FindHostileShot(BLAST);
    ASSERT_GE(blast, 0);
    EXPECT_EQ(Shots.blastScale[blast], c.scale) << c.type << " " << c.difficulty;
  }
  // A rocket without a blast leaves no hostile shot.
  ResetAllEnemyMissiles();
  ResetAllShots();
  // The homing rocket explodes without a blast, so no hostile blast shot appears.
  EnemyMissile& m = Launch(0, 0);
  m.state = MISSILE_DESTROYED;
  Fly(m, 1);
  EXPECT_EQ(FindHostileShot(BLAST), -1);
}

TEST_F(MissileTest, ARocketTouchingTheMechHurtsItAndExplodes) {
  // With the mech 16 px below a homing rocket of damage 32, its 200 hit points fall to 168 and the
  // rocket's slot is freed in the same range call.
  PlayerX = 300;
  PlayerY = 166;
  EnemyMissile& m = Launch(0, 0, 300, 150);
  UpdateEnemyMissileRange(0, 32);
  EXPECT_EQ(PlayerHp, 200 - 32);
  EXPECT_EQ(m.state, MISSILE_FREE);
}

TEST_F(MissileTest, AMissileDamagesTheFirstForegroundObjectItTouchesAndExplodes) {
  EnemyMissile& m = Launch(1, 0, 300, 150);  // the bomb: damage 1
  // Raised to 20 so the object's loss, 50 - 20 = 30, can be seen.
  m.damage = 20;
  // Three objects in slots 400 to 402 all overlap the missile; only the first in slot order is
  // hurt, and the third, with contactMode 1, also keeps its 50.
  Enemy& first = PlaceEnemy(400, 300, 160, 16, 50);
  Enemy& second = PlaceEnemy(401, 300, 160, 16, 50);
  Enemy& ignored = PlaceEnemy(402, 300, 160, 16, 50);
  ignored.contactMode = 1;
  Fly(m, 1);
  EXPECT_EQ(m.state, MISSILE_DESTROYED);
  EXPECT_EQ(first.hp, 30);
  EXPECT_EQ(second.hp, 50);
  EXPECT_EQ(ignored.hp, 50);
}

TEST_F(MissileTest, TerrainStopsAMissileButNotARiserStillClimbingItsFirstPixels) {
  // Column 10 of 32-px tiles spans x 320-351; a swerver flying right at 5.6 px per update from x
  // 300 meets it within 10 updates and is destroyed.
  for (int row = 0; row < 20; ++row) TileMap[row][10] = 1;  // a wall at x 320-351
  EnemyMissile& m = Launch(3, 0, 300, 150, 0);  // straight right at 5.6
  for (int i = 0; i < 10 && m.state == MISSILE_FLYING; ++i) Fly(m, 1);
  EXPECT_EQ(m.state, MISSILE_DESTROYED);

  ResetAllEnemyMissiles();
  PlayerY = 100;  // above: the riser keeps climbing
  TileMap[8][10] = 0;
  // Row 8 spans y 256-287; the riser starts at y 300 and climbs 15 × 1.6 = 24 px into the ceiling
  // to y 276, yet keeps flying because it is still within its first 48 px.
  for (int col = 0; col < 40; ++col) TileMap[8][col] = 1;  // a ceiling at y 256-287
  EnemyMissile& riser = Launch(2, 0, 300, 300);
  Fly(riser, 15);  // into the ceiling while its first 48 px pass
  EXPECT_EQ(riser.state, MISSILE_FLYING);
  EXPECT_LT(riser.y, 280);
}

// ---- clearing ------------------------------------------------------------------------

TEST_F(MissileTest, EveryFlyingMissileExplodesAtTheStageClearAndAfterABossDies) {
  // Either the stage clear flag or any nonzero clear timer (16 or 1 here) destroys a flying
  // missile on its next update, and the update after that frees it.
  struct Case {
    uint8_t clear;
    int16_t timer;
  };
  const Case cases[] = {{1, 0}, {0, 16}, {0, 1}};
  for (const Case& c : cases) {
    ResetAllEnemyMissiles();
    StageClearFlag = 0;
    ProjectileClearTimer = 0;
    EnemyMissile& m = Launch(0, 0);
    StageClearFlag = c.clear;
    ProjectileClearTimer = c.timer;
    Fly(m, 1);
    EXPECT_EQ(m.state, MISSILE_DESTROYED) << int(c.clear) << " " << c.timer;
    Fly(m, 1);
    EXPECT_EQ(m.state, MISSILE_FREE);
  }
  // Reset here because the fixture's TearDown clears the timer but not StageClearFlag.
  StageClearFlag = 0;
  ProjectileClearTimer = 0;
}

}  // namespace
