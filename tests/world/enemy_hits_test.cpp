// Enemy-side hit tests against the hit-value rules (-99 no hit, -1 stops a
// shot without damage, below -1 lets it pass), the facing of hit circles,
// contact and knock-back, and the damage and score of DamageEnemy.
#include "world/enemy_hits.h"

#include <gtest/gtest.h>

#include "world/enemy_fixture.h"

namespace {

using enemy_test::EnemyWorldTest;

// The shot-style test (mode 0, hit points wanted) of a circle at (x, y).
int16_t ShotTest(Enemy& e, double x, double y, int16_t r, int16_t* partIndex = nullptr) {
  // Out-parameters of the hit test, kept local because each caller here wants only the returned
  // value and, at most, the part index.
  double hx = 0, hy = 0;
  // The index starts at -1, the value the tests expect to read back when the body is hit or
  // nothing is.
  int16_t hr = 0, index = -1;
  // Mode 0 with the 1 after the index asks for hit points; the trailing 0 leaves out the crush
  // test that later calls turn on with 1.
  const int16_t v = HitTestEnemyAndParts(0, x, y, r, e, index, 1, hx, hy, hr, 0);
  if (partIndex != nullptr) *partIndex = index;
  return v;
}

// Each case places a radius-10 enemy at (100, 100) and fires a radius-4 circle from 12 px away
// (distance 12 < 14, a touch) and from 14 px away (not below 14, so no hit).
TEST_F(EnemyWorldTest, ShotTestsReportHitPointsByTheHitValueRules) {
  struct Case {
    const char* name;
    int32_t hp;
    int16_t state, solidKind, pushOutDir;
    uint8_t insideWalls;
    int16_t contactMode;
    int16_t want;
  };
  const Case cases[] = {
      {"an enemy reports its hit points", 50, 2, 0, 0, 0, 2, 50},
      {"hit points -1 still count as a hit", -1, 2, 0, 0, 0, 2, -1},
      {"hit points below -1 report themselves, which counts as none", -99, 2, 0, 0, 0, 2, -99},
      {"not ACTIVE", 50, 3, 0, 0, 0, 2, kNoHit},
      {"a solid block", 50, 2, 2, 0, 0, 2, kNoHit},
      {"a crushable body is hit", 50, 2, 1, 0, 0, 2, 50},
      {"fully inside walls, pushed right", 50, 2, 0, 2, 1, 2, kNoHit},
      {"fully inside walls, pushed left", 50, 2, 0, -2, 1, 2, kNoHit},
      {"half inside walls", 50, 2, 0, 1, 0, 2, 50},
      {"a set-up push direction, never measured", 50, 2, 0, -2, 0, 2, 50},
      {"measured inside, then its push taken off", 50, 2, 0, 0, 1, 2, 50},
      {"touches the mech only", 50, 2, 0, 0, 0, 1, kNoHit},
      {"hit by shots only", 50, 2, 0, 0, 0, 3, 50},
      {"neither", 50, 2, 0, 0, 0, 0, kNoHit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 200 is reused for every case; PlaceEnemy resets the record first, so no field set by an
    // earlier case carries over.
    Enemy& e = PlaceEnemy(200, 100, 100, 10, c.hp);
    e.state = c.state;
    e.solidKind = c.solidKind;
    // A push direction of ±2 means fully inside walls only when insideWalls is 1 as well; ±1 is
    // half inside and is still hit.
    e.pushOutDir = c.pushOutDir;
    e.insideWalls = c.insideWalls;
    e.contactMode = c.contactMode;
    EXPECT_EQ(ShotTest(e, 112, 100, 4), c.want);
    // Out of reach: the radii sum 14 must exceed the distance.
    EXPECT_EQ(ShotTest(e, 114, 100, 4), kNoHit);
  }
}

// The first argument chooses the test: 1 is the mech-contact test and 0 the shot-style one. The
// table shows contact modes 1 and 2 answer the first, and 2 and 3 the second.
TEST_F(EnemyWorldTest, PlayerContactCountsTheBodyOnlyForContactModesOneAndTwo) {
  struct Case {
    int16_t contactMode;
    bool mode1Hits, mode0Hits;
  };
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contactMode);
    Enemy& e = PlaceEnemy(200, 100, 100, 10);
    e.contactMode = c.contactMode;
    e.contactDamage = 7;
    double hx, hy;
    int16_t hr, index;
    // With hit points not wanted (the 0 after the index), a touch reports contactDamage, 7, and
    // the circles 5 px apart touch (5 < 10 + 4).
    EXPECT_EQ(HitTestEnemyAndParts(1, 105, 100, 4, e, index, 0, hx, hy, hr, 0) == 7, c.mode1Hits);
    EXPECT_EQ(HitTestEnemyAndParts(0, 105, 100, 4, e, index, 0, hx, hy, hr, 0) == 7, c.mode0Hits);
  }
}

// Offsets are written for a left-facing body. Facings 2 and 3 mirror dx -20 to +20, and bodyAngle
// 256, a quarter of the 1024-step circle, turns it onto the y axis.
TEST_F(EnemyWorldTest, CircleOffsetsAreWrittenFacingLeftAndTurnWithTheBody) {
  struct Case {
    const char* name;
    int16_t facing, bodyAngle, visualOffsetY;
    double wantX, wantY;
  };
  // Circle at dx -20, dy 0 (in front of a left-facing body).
  const Case cases[] = {
      {"facing left", 0, 0, 0, 80, 100},
      {"turning, still left", 1, 0, 0, 80, 100},
      {"turning, already right", 2, 0, 0, 120, 100},
      {"facing right", 3, 0, 0, 120, 100},
      {"facing left, turned a quarter down", 0, 256, 0, 100, 80},
      {"facing right, turned a quarter down", 3, 256, 0, 100, 120},
      {"facing left, body drawn 6 px lower", 0, 0, 6, 80, 106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& e = PlaceEnemy(200, 100, 100, 6);
    e.hitOffsetX[0] = -20;
    e.facing = c.facing;
    e.bodyAngle = c.bodyAngle;
    e.visualOffsetY = c.visualOffsetY;
    EXPECT_NEAR(GetEnemyCircleX(e, 0), c.wantX, 1e-6);
    EXPECT_NEAR(GetEnemyCircleY(e, 0), c.wantY, 1e-6);
    // A radius-1 probe at the expected centre must hit, which proves the shot test uses the same
    // turned position.
    EXPECT_NE(ShotTest(e, c.wantX, c.wantY, 1), kNoHit);
    // The point mirrored through the body centre (100, 100) lies 40 px from the circle, far beyond
    // 6 + 1, so it must miss.
    EXPECT_EQ(ShotTest(e, 200 - c.wantX, 200 - c.wantY, 1), kNoHit);
  }
}

// The owner's own circle (radius 4 at 100) is 40 px from both probes, so every hit here comes from
// a part.
TEST_F(EnemyWorldTest, ArmourPartsAreShotThroughTheirOwnerAndOtherPartsNeverAre) {
  Enemy& owner = PlaceEnemy(200, 100, 100, 4, 80);
  EnemyPart& armour = PlacePart(20, owner, 0, 40, 0);
  armour.damageMode = 0;
  EnemyPart& gun = PlacePart(21, owner, 1, -40, 0);
  gun.damageMode = 1;
  gun.contactDamage = 9;

  int16_t index = -1;
  // Armour (damageMode 0) at 140 answers a shot with the owner's hit points, 80, and names its
  // pool index 20.
  EXPECT_EQ(ShotTest(owner, 140, 100, 2, &index), 80);
  EXPECT_EQ(index, 20);
  // The gun (damageMode 1) at 60 is not shot-testable, so the shot passes and no part is named.
  EXPECT_EQ(ShotTest(owner, 60, 100, 2, &index), kNoHit);
  EXPECT_EQ(index, -1);

  // Contact tests (no hit points wanted) count parts of shotTestMode 1-2.
  double hx, hy;
  int16_t hr;
  // The contact test does see the gun and reports its contactDamage 9 and index 21.
  EXPECT_EQ(HitTestEnemyAndParts(1, 60, 100, 2, owner, index, 0, hx, hy, hr, 0), 9);
  EXPECT_EQ(index, 21);
  // shotTestMode 3 takes the gun out of contact tests.
  gun.shotTestMode = 3;
  EXPECT_EQ(HitTestEnemyAndParts(1, 60, 100, 2, owner, index, 0, hx, hy, hr, 0), kNoHit);
  // The crush test counts only the parts that crush.
  EXPECT_EQ(HitTestEnemyAndParts(0, 60, 100, 2, owner, index, 0, hx, hy, hr, 1), kNoHit);
  // Once it crushes, the crush test hits the gun even with shotTestMode still 3.
  gun.crushes = 1;
  EXPECT_EQ(HitTestEnemyAndParts(0, 60, 100, 2, owner, index, 0, hx, hy, hr, 1), 9);

  // Unplaced, mid-turn or inactive armour is never hit.
  armour.positioned = 0;
  EXPECT_EQ(ShotTest(owner, 140, 100, 2), kNoHit);
  armour.positioned = 1;
  armour.facing = 1;
  EXPECT_EQ(ShotTest(owner, 140, 100, 2), kNoHit);
  // Facing 3 mirrors the part's offsets, but its one circle has offset 0, so it stays at 140 and
  // is hit.
  armour.facing = 3;  // mirrored, but its circle sits at its centre
  EXPECT_EQ(ShotTest(owner, 140, 100, 2), 80);
  armour.state = PART_DESTROYED;
  EXPECT_EQ(ShotTest(owner, 140, 100, 2), kNoHit);
}

// Owner list slot 0 is empty (-1) and slot 1 points at part 30, which belongs to enemy 201.
TEST_F(EnemyWorldTest, EmptyAndForeignPartListEntriesAreSkipped) {
  Enemy& owner = PlaceEnemy(200, 100, 100, 4, 80);
  Enemy& other = PlaceEnemy(201, 500, 100, 4, 60);
  EnemyPart& theirs = PlacePart(30, other, 0, 40, 0);
  theirs.damageMode = 0;
  // The foreign part sits exactly where the probe lands, so only the owner check can keep the shot
  // from hitting it.
  theirs.x = 140;  // where the stale entry would find it
  owner.partListB[0] = -1;
  owner.partListB[1] = 30;
  owner.partCountB = 2;
  EXPECT_EQ(ShotTest(owner, 140, 100, 2), kNoHit);
}

// The swept call takes the end point by reference, then the start point and the beam radius; on a
// hit it pulls the end back.
TEST_F(EnemyWorldTest, SweptTestsStopTheBeamAtTheBodyOrItsArmour) {
  Enemy& e = PlaceEnemy(200, 200, 100, 10, 40);
  double endX = 400, endY = 100;
  // A beam from (0, 100) to (400, 100) through a radius-10 body at (200, 100) reports hit points
  // 40 and ends at x 200.
  EXPECT_EQ(SweepTestEnemyAndParts(endX, endY, 0, 100, 2, e), 40);
  EXPECT_NEAR(endX, 200, 1e-6);  // the point of the beam nearest the centre
  EXPECT_NEAR(endY, 100, 1e-6);

  // A beam passing 11 px away touches only when grown by its radius.
  endX = 400;
  endY = 111;
  // At 11 px from the centre a radius-0 beam misses (11 > 10) and leaves the end at 400; radius 2
  // reaches 12 > 11.
  EXPECT_EQ(SweepTestEnemyAndParts(endX, endY, 0, 111, 0, e), kNoHit);
  EXPECT_EQ(endX, 400);
  EXPECT_EQ(SweepTestEnemyAndParts(endX, endY, 0, 111, 2, e), 40);

  // A radius-0 circle ends the swept list; the point tests still see it.
  e.hitRadius[0] = 0;
  e.hitRadius[1] = 10;
  endX = 400;
  endY = 100;
  EXPECT_EQ(SweepTestEnemyAndParts(endX, endY, 0, 100, 2, e), kNoHit);

  // Armour parts stop it too, and report the owner's hit points.
  e.hitRadius[0] = 10;
  // The owner is marked destroyed, yet its armour at (200, 150) still stops the beam and reports
  // the owner's 40.
  e.state = ENEMY_DESTROYED;
  EnemyPart& armour = PlacePart(40, e, 0, 0, 50);
  armour.damageMode = 0;
  endX = 400;
  endY = 150;
  EXPECT_EQ(SweepTestEnemyAndParts(endX, endY, 0, 150, 1, e), 40);
  EXPECT_NEAR(endX, 200, 1e-6);
  // The owner fully inside walls (push -2, insideWalls 1) makes even the armour let the beam
  // through.
  e.pushOutDir = -2;
  e.insideWalls = 1;
  endX = 400;
  EXPECT_EQ(SweepTestEnemyAndParts(endX, endY, 0, 150, 1, e), kNoHit);
}

TEST_F(EnemyWorldTest, TheContactBoxCountsOnlyAMechEdgeInsideTheEnemysSpan) {
  struct Case {
    const char* name;
    double playerX, playerY;
    int16_t contactMode;
    bool contact;
  };
  // The enemy's span: y 100 - 20 = 80 .. 100 + 10 = 110; half width 8.
  // The mech's box: 24 above and 32 below its y, half width 2.
  const Case cases[] = {
      {"bottom edge inside", 100, 60, 2, true},
      {"top edge inside", 100, 130, 2, true},
      {"spans the whole enemy", 100, 90, 2, false},
      {"too far sideways", 111, 60, 2, false},
      {"just in reach sideways", 110, 60, 2, true},
      {"contact mode 3 has no contact box", 100, 60, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The circle gets radius -1; every expected result follows from the box arithmetic alone.
    Enemy& e = PlaceEnemy(200, 100, 100, -1);
    e.contactHalfWidth = 8;
    e.contactUp = 20;
    e.contactDown = 10;
    e.contactDamage = 3;
    e.contactMode = c.contactMode;
    // Both the globals and the arguments carry the mech's position, so they agree whichever the
    // check reads.
    PlayerX = c.playerX;
    PlayerY = c.playerY;
    // A contact answers contactDamage 3; a refusal is -1, not kNoHit.
    EXPECT_EQ(CheckPlayerEnemyContact(c.playerX, c.playerY, e), c.contact ? 3 : -1);
  }
}

// The enemy is placed on the mech itself, so only the state checks can refuse it.
TEST_F(EnemyWorldTest, PlayerContactIsRefusedForTheDeadSolidOrInactive) {
  Enemy& e = PlaceEnemy(200, 320, 200, 16);
  e.contactDamage = 4;
  EXPECT_EQ(CheckPlayerEnemyContact(PlayerX, PlayerY, e), 4);
  int16_t index = 0;
  EXPECT_EQ(HitTestPlayerAgainstEnemy(PlayerX, PlayerY, e, index), 4);
  // The body, not a part, is touched, so the index reads -1.
  EXPECT_EQ(index, -1);
  e.solidKind = kSolidKindCrushable;
  EXPECT_EQ(CheckPlayerEnemyContact(PlayerX, PlayerY, e), -1);
  e.solidKind = kSolidKindNone;
  // A running death counter refuses the hit test.
  PlayerDeathCounter = 1;
  EXPECT_EQ(HitTestPlayerAgainstEnemy(PlayerX, PlayerY, e, index), kNoHit);
  PlayerDeathCounter = 0;
  e.state = ENEMY_WRECK;
  EXPECT_EQ(CheckPlayerEnemyContact(PlayerX, PlayerY, e), -1);
}

// The mech stands at (320, 200). Horizontal push (-2) sends it away from the enemy: angle 0 when
// the enemy is left, 512 when right. Vertical push (-1) gives 256 or 768. Base speed is 0.8, and a
// damaging touch raises it to 1.2.
TEST_F(EnemyWorldTest, ContactPushesTheMechAwayAndRecoilsTheEnemy) {
  struct Case {
    const char* name;
    double enemyX, enemyY;
    int16_t pushDir;
    double pushFactor, carryDX, movedX;
    int16_t damage;
    uint8_t grounded;
    int16_t wantAngle;
    double wantSpeed, wantExtraX, wantRecoil;
  };
  const Case cases[] = {
      {"away to the right", 300, 200, -2, 1.0, 0, 0, 0, 0, 0, 0.8, 0, 0.8},
      {"away to the left", 340, 200, -2, 1.0, 0, 0, 0, 0, 512, 0.8, 0, 0.8},
      {"vertically, enemy above", 320, 150, -1, 1.0, 0, 0, 0, 0, 256, 0.8, 0, 0.8},
      {"vertically, enemy below", 320, 250, -1, 1.0, 0, 0, 0, 0, 768, 0.8, 0, 0.8},
      {"a fixed angle", 320, 200, 100, 1.0, 0, 0, 0, 0, 100, 0.8, 0, 0.8},
      {"a damaging touch pushes harder, no recoil", 300, 200, -2, 1.0, 0, 0, 5, 0, 0, 1.2, 0, 0},
      {"a grounded enemy takes no recoil", 300, 200, -2, 1.0, 0, 0, 0, 1, 0, 0.8, 0, 0},
      {"pushed by its own faster motion", 300, 200, -2, 0.0, 0, 3, 0, 0, 0, 3, 0, 0},
      {"carried along", 300, 200, -2, 1.0, 2, 0, 0, 0, 0, 0.8, 2, 0.8},
      {"a carry against the push is dropped", 300, 200, -2, 1.0, -2, 0, 0, 0, 0, 0.8, 0, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& e = PlaceEnemy(200, c.enemyX, c.enemyY);
    e.pushDir = c.pushDir;
    e.pushFactor = c.pushFactor;
    e.carryDX = c.carryDX;
    // prevX is set back by movedX, so the enemy moved that many px this frame. With pushFactor 0
    // the push speed is that motion, 3.
    e.prevX = c.enemyX - c.movedX;
    e.grounded = c.grounded;
    e.sliding = 1;
    ComputeContactKnockback(320, 200, e, nullptr, c.damage);
    EXPECT_EQ(PlayerPushAngle, c.wantAngle);
    EXPECT_DOUBLE_EQ(PlayerPushSpeed, c.wantSpeed);
    EXPECT_EQ(PlayerPushExtraX, c.wantExtraX);
    EXPECT_DOUBLE_EQ(e.knockbackSpeed, c.wantRecoil);
    // The enemy's recoil always points opposite the mech's push, half a circle (512) away.
    EXPECT_EQ(e.knockbackAngle, (c.wantAngle + 512) % 1024);
    EXPECT_EQ(e.sliding, 0);
  }
  // Without push strength nothing else happens.
  Enemy& soft = PlaceEnemy(201, 300, 200);
  soft.pushStrength = 0;
  soft.sliding = 1;
  ComputeContactKnockback(320, 200, soft, nullptr, 0);
  // The last case left the push speed at 0.8, so reading 0 shows this call clears it while leaving
  // sliding set.
  EXPECT_EQ(PlayerPushSpeed, 0);
  EXPECT_EQ(soft.sliding, 1);
}

// Radii 10 and 10 touch at a distance of 18 but not at 20: the sum must exceed the distance.
TEST_F(EnemyWorldTest, EnemiesTouchEnemiesThroughCirclesOfRadiusOneAndMore) {
  Enemy& a = PlaceEnemy(200, 100, 100, 10);
  Enemy& b = PlaceEnemy(201, 118, 100, 10);
  EXPECT_TRUE(IsEnemyTouchingEnemy(a, b, 0));
  b.x = 120;
  EXPECT_FALSE(IsEnemyTouchingEnemy(a, b, 0));
  b.x = 118;
  b.solidKind = kSolidKindCrushable;
  EXPECT_FALSE(IsEnemyTouchingEnemy(a, b, 0));
  b.solidKind = kSolidKindNone;
  a.hitRadius[0] = 0;  // ends the list for this test
  a.hitRadius[1] = 10;
  EXPECT_FALSE(IsEnemyTouchingEnemy(a, b, 0));
}

TEST_F(EnemyWorldTest, MissileBulletAndPartCirclesNeedTheirRecordsActive) {
  // Heading 256 turns the offset of 8 downward without mirroring, so the circle sits at (100,
  // 108).
  EnemyMissile& m = EnemyMissilePool[0];
  m.state = MISSILE_FLYING;
  m.x = 100;
  m.y = 100;
  m.hp = 10;
  m.drawAngle = 256;
  m.hitRadius[0] = 4;
  m.hitOffsetX[0] = 8;  // along the heading: turned down, never mirrored
  double hx, hy;
  int16_t hr;
  EXPECT_EQ(HitTestEnemyMissileCircles(100, 108, 1, m, hx, hy, hr), 10);
  // (108, 100) is about 11.3 px from the circle, beyond 4 + 1.
  EXPECT_EQ(HitTestEnemyMissileCircles(108, 100, 1, m, hx, hy, hr), kNoHit);
  double endX = 200, endY = 108;
  EXPECT_EQ(SweepTestEnemyMissile(endX, endY, 0, 108, 1, m), 10);
  m.state = MISSILE_WAITING;
  // A waiting missile is ignored by the point test, though the swept test below still hits it.
  EXPECT_EQ(HitTestEnemyMissileCircles(100, 108, 1, m, hx, hy, hr), kNoHit);
  endX = 200;
  EXPECT_EQ(SweepTestEnemyMissile(endX, endY, 0, 108, 1, m), 10);  // whatever its state
  m.hitRadius[0] = 0;
  endX = 200;
  EXPECT_EQ(SweepTestEnemyMissile(endX, endY, 0, 108, 1, m), kNoHit);

  m.state = MISSILE_FLYING;
  m.hitRadius[0] = 4;
  m.x = GetPlayerHitCircleX(1);
  m.y = GetPlayerHitCircleY(1) - 8;
  EXPECT_TRUE(IsPlayerTouchingEnemyMissile(m));
  // Moving the missile 60 px further up takes it out of the mech's circle.
  m.y -= 60;
  EXPECT_FALSE(IsPlayerTouchingEnemyMissile(m));

  EnemyBullet& b = EnemyBulletPool[0];
  b.state = BULLET_FLYING;
  b.x = 50;
  b.y = 50;
  b.hitRadius[0] = 3;
  // Radii 3 + 2 exceed the 4 px between the bullet and the probe.
  EXPECT_TRUE(HitTestEnemyBulletCircles(54, 50, 2, b));
  b.state = BULLET_VANISHING;
  EXPECT_FALSE(HitTestEnemyBulletCircles(54, 50, 2, b));

  Enemy& owner = PlaceEnemy(200, 320, 180, 4);
  // The sensor part sits at (320, 180), 20 px above the mech, with radius 10 and hit points -1.
  EnemyPart& sensor = PlacePart(50, owner, 0, 0, 0, 10, -1);
  EXPECT_EQ(HitTestPlayerAgainstEnemyPart(sensor), -1);  // hit points -1: a touch
  sensor.damageMode = 0;
  EXPECT_EQ(HitTestPlayerAgainstEnemyPart(sensor), kNoHit);
  sensor.damageMode = 1;
  owner.pushOutDir = 2;
  owner.insideWalls = 1;
  EXPECT_EQ(HitTestPlayerAgainstEnemyPart(sensor), kNoHit);
}

// Each case sets Score to 0 first, because a kill adds to the global score.
TEST_F(EnemyWorldTest, DamageCostsHitPointsAndAKillScores) {
  struct Case {
    const char* name;
    int32_t hp, damage;
    int32_t wantHp;
    int16_t wantState, wantFlash;
    int32_t wantScore;
  };
  const Case cases[] = {
      {"survives and flashes", 50, 10, 40, 2, 128, 0},
      {"dies at 0 and scores", 50, 50, 0, 3, 0, 700},
      {"dies below 0", 50, 80, -30, 3, 0, 700},
      {"cannot be damaged at -1", -1, 10, -1, 2, 0, 0},
      {"no damage of 0", 50, 0, 50, 2, 0, 0},
      {"no negative damage", 50, -5, 50, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Score = 0;
    Enemy& e = PlaceEnemy(200, 100, 100, 10, 0);
    // The trailing 1 makes the score depend on the hit points; the cases rely on 50 scoring 700.
    SetEnemyHitPoints(e, c.hp, 1);  // 50 hit points score 700
    // Damage below 1 and an enemy at -1 change nothing. Otherwise the hit points fall unclamped
    // (50 - 80 = -30), and at 0 or below the state turns to 3 and the score is paid.
    DamageEnemy(e, c.damage);
    EXPECT_EQ(e.hp, c.wantHp);
    EXPECT_EQ(e.state, c.wantState);
    EXPECT_EQ(e.hitFlash, c.wantFlash);
    EXPECT_EQ(Score, c.wantScore);
  }
}

}  // namespace
