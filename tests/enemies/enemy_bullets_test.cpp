// Enemy bullets: the standard kinds' set-up and motion, hits on the mech,
// foreground objects and walls, culling, the anchored laser beam with its
// flow segments, the sensor beam and the stage alarm's books, the debris
// emitters, the projectile clear, and bullets whose kind has no behaviour on
// the current stage. Bullets are fired with the real spawner on an empty
// 40 x 20 map; the pass is the world step's own.
#include "enemies/enemy_bullets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "core/difficulty.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "support/effect_counts.h"
#include "support/reference_random.h"
#include "world/effects.h"
#include "world/enemy_fixture.h"
#include "world/enemy_spawn.h"
#include "world/status_panel.h"
#include "support/sound_spy.h"

namespace {

using enemy_test::EnemyWorldTest;

// The f suffix makes these the floats nearest 0.08 and 0.24, widened to double. The float error,
// about 1.8e-9 for 0.08, is larger than the 1e-9 tolerance of the gravity check below, so the
// expected values must be these exact constants.
constexpr double kLightGravity = 0.08f;
constexpr double kHeavyGravity = 0.24f;

using test_support::CountEffects;
using test_support::NextDraw;
using test_support::SoundSpy;

class BulletTest : public EnemyWorldTest {
 protected:
  // Every global that a bullet pass reads or writes is reset here, so each test starts with no
  // effects, no alarm and no projectile clear.
  void SetUp() override {
    EnemyWorldTest::SetUp();
    for (Effect& e : EffectTable) e = Effect{};
    ProjectileClearTimer = 0;
    LiveBulletCount = 0;
    AlarmFlag = 0;
    AlarmTick = 0;
    AlarmPointX = AlarmPointY = -1;
    OverlayAlpha = 0;
    AlarmOverlayOn = -1;
    PlayerBulletHitOverride = 0;
    // The mech stands away from the firing points unless a test moves it.
    PlayerX = 600;
    PlayerY = 380;
  }
  // The handler table is emptied because a test can install a lambda in it, and that lambda would
  // otherwise run on later tests' bullets.
  void TearDown() override {
    ProjectileClearTimer = 0;
    AlarmFlag = 0;
    OverlayAlpha = 0;
    AlarmOverlayOn = -1;
    for (auto& row : StageBulletHandlers) {
      for (EnemyBulletHandler& h : row) h = nullptr;
    }
  }

  // A bullet fired by an enemy of `owner` (below 288: into the first half)
  // at its raw speed, cullable.
  static EnemyBullet& Fire(int32_t kind, double x, double y, double speed, double angle,
                           int16_t owner = 200, uint8_t cull = 1) {
    // Arguments after the kind are the owner slot and the cull flag in the positions this fixture
    // passes them. The other values stay fixed across every test.
    EnemyBullet* b = SpawnEnemyBullet(x, y, speed, angle, kind, owner, -1, 1, 0, cull, 0);
    EXPECT_NE(b, nullptr);
    return *b;
  }

  // LiveBulletCount is zeroed before each pass because the update counts the live bullets into it.
  // The pool is updated as two halves, in order, because the first half's call is the one that
  // keeps the alarm's books.
  static void Pass(int times = 1) {
    for (int i = 0; i < times; ++i) {
      LiveBulletCount = 0;
      UpdateEnemyBulletRange(0, 128);
      UpdateEnemyBulletRange(128, 256);
    }
  }

  // Returns the lowest hostile slot that holds a live shot of this kind, or -1 if there is none.
  static int16_t FindHostileShot(int32_t kind) {
    for (int16_t s = kHostileShotSlotsFirst; s < kHostileShotSlotsEnd; ++s) {
      if (Shots.state[s] != SHOT_FREE && Shots.kind[s] == kind) return s;
    }
    return -1;
  }
};

// ---- the standard kinds -------------------------------------------------------------

TEST_F(BulletTest, EachStandardKindSetsUpItsSoundCircleDamageAndMargins) {
  struct Case {
    int32_t kind;
    int16_t area;
    int sound;
    int16_t radius, damage;
    double cull, onScreen;
  };
  // Each row holds kind, area, sound, radius, damage, cull margin and on-screen margin. The same
  // kind can be set up differently by area: kind 4 deals 32 with a 160 cull margin in area 2, but
  // 0 with 192 in areas 0 and 3.
  const Case cases[] = {
      {0, 0, 29, 3, 30, 64, 16},   {1, 3, 29, 3, 30, 64, 16},   {5, 1, 29, 3, 30, 64, 16},
      {3, 2, 29, 5, 34, 64, 16},   {4, 0, 28, 4, 0, 192, 37},   {4, 3, 28, 4, 0, 192, 37},
      {4, 2, 28, 4, 32, 160, 16},  {6, 1, 31, 4, 0, 64, 16},    {10, 0, 28, 4, 32, 320, 8},
      {10, 2, 28, 4, 32, 320, 8},  {10, 1, 31, 4, 0, 64, 16},   {10, 3, 28, 4, 0, 320, 8},
      {11, 2, 27, 6, 56, 80, 64},  {12, 0, 27, 5, 48, 80, 64},  {12, 1, 27, 5, 48, 80, 64},
      {12, 2, 28, 4, 32, 160, 37}, {13, 2, 28, 4, 32, 160, 37},
  };
  SoundSpy spy;
  for (const Case& c : cases) {
    // The area is printed plus one so that traces read as AREA 1 to 4.
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " AREA " << c.area + 1);
    ResetAllEnemyBullets();
    AreaIndex = c.area;
    EnemyBullet& b = Fire(c.kind, 300, 150, 2, 0);
    Pass();
    EXPECT_EQ(b.state, BULLET_FLYING);
    EXPECT_TRUE(SoundSpy::Took(c.sound));
    EXPECT_EQ(b.hitRadius[0], c.radius);
    EXPECT_EQ(b.damage, c.damage);
    EXPECT_EQ(b.cullMargin, c.cull);
    EXPECT_EQ(b.onScreenMargin, c.onScreen);
  }
}

TEST_F(BulletTest, AStraightBulletFliesByItsSpawnVelocityWithFlightPicturesFourToSeven) {
  // Angle 256 points down the screen, so y grows by the speed 3 on each update after the set-up
  // one.
  EnemyBullet& b = Fire(1, 300, 150, 3, 256);
  Pass();
  EXPECT_EQ(b.y, 150) << "the set-up update does not move it";
  std::vector<int32_t> frames;
  for (int i = 0; i < 8; ++i) {
    Pass();
    frames.push_back(b.frame);
  }
  EXPECT_NEAR(b.y, 150 + 8 * 3, 1e-9);
  // Each flight picture is held for two updates, except the first, and the sequence then wraps
  // from 7 back to 4.
  const int32_t want[8] = {4, 5, 5, 6, 6, 7, 7, 4};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(frames[i], want[i]) << i;
  EXPECT_EQ(LiveBulletCount, 1);
}

TEST_F(BulletTest, TheAcceleratingBulletReachesItsSpeedOverAHundredUpdatesStartingAtOnce) {
  // The first pass moves the bullet 0.04, which is 4 / 100. The speed climbs by a hundredth of the
  // spawn speed per update from the set-up pass on, so 100 updates reach 4.
  EnemyBullet& b = Fire(0, 100, 150, 4, 0);
  Pass();
  EXPECT_NEAR(b.x, 100 + 0.04, 1e-9) << "it moves in its set-up update";
  Pass(99);
  EXPECT_NEAR(b.speed, 4, 1e-9);
  const double x = b.x;
  Pass();
  EXPECT_NEAR(b.x, x + 4, 1e-9);
}

TEST_F(BulletTest, LobbedKindsFallFasterAndLaunchHarderOnHarderDifficulties) {
  struct Case {
    int32_t kind;
    int16_t area;
    double launch;   // factor on the spawn velocity
    double gravity;  // per update at difficulty d: (d + 3) x g / 6
  };
  // Only kind 4 in area 2 launches harder, by 1.28, and it falls with the light gravity; the
  // mortar-type rows use the heavy gravity.
  const Case cases[] = {{4, 2, 1.28, kLightGravity},
                        {6, 0, 1.0, kHeavyGravity},
                        {10, 0, 1.0, kHeavyGravity},
                        {10, 3, 1.0, kHeavyGravity}};
  for (const Case& c : cases) {
    for (int16_t d = 0; d <= 3; ++d) {
      SCOPED_TRACE(testing::Message() << "kind " << c.kind << " d " << d);
      ResetAllEnemyBullets();
      CurrentDifficulty = d;
      AreaIndex = c.area;
      EnemyBullet& b = Fire(c.kind, 100, 300, 2, 0);
      Pass();
      // The mortars and the lobbed bullet launch at (d + 6) / 9.
      const double factor = c.kind == 6 ? 1.0 : c.launch * (d + 6) / 9.0;
      EXPECT_NEAR(b.vx, 2 * factor, 1e-9);
      Pass();
      // vy starts at 0, so one update adds a single gravity step: 0.12 for heavy gravity at d 0
      // and 0.24 at d 3.
      EXPECT_NEAR(b.vy, (d + 3) * c.gravity / 6, 1e-9);
      EXPECT_EQ(b.drawAngle, GetAngleTo(0, 0, b.vx, b.vy));
    }
  }
}

// Each blast kind spawns motionless on the mech. Its harm comes only through a BLAST shot that
// appears in the hostile shot slots one pass after the bullet vanishes, scaled by kind and area.
TEST_F(BulletTest, BlastKindsDealNothingOnContactButVanishIntoABlastThatHurts) {
  struct Case {
    int32_t kind;
    int16_t area;
    double scale;
  };
  const Case cases[] = {{4, 0, 1.5}, {6, 1, 1.2}, {10, 1, 0.8}, {10, 3, 0.55}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " AREA " << c.area + 1);
    ResetAllEnemyBullets();
    ResetAllShots();
    PlayerHp = 200;
    PlayerInvulnerable = 0;
    AreaIndex = c.area;
    PlayerX = 300;
    PlayerY = 150;
    EnemyBullet& b = Fire(c.kind, 300, 150, 0, 0);
    // The first pass sets the bullet up, and the second finds the contact.
    Pass(2);
    EXPECT_EQ(b.state, BULLET_VANISHING);
    EXPECT_EQ(PlayerHp, 200) << "contact deals nothing";
    Pass();
    const int16_t blast = FindHostileShot(BLAST);
    ASSERT_GE(blast, 0);
    EXPECT_EQ(Shots.blastScale[blast], c.scale);
    Pass(3);
    EXPECT_EQ(FindHostileShot(BLAST), blast) << "one blast only";
    // The blast is a shot, so it hurts only when the shot pool runs; the bullet passes alone never
    // apply its damage.
    for (int i = 0; i < 6; ++i) UpdateShotRange(kHostileShotSlotsFirst, kHostileShotSlotsEnd);
    EXPECT_LT(PlayerHp, 200) << "the blast does the harm";
  }
}

TEST_F(BulletTest, LargeBulletsBurstIntoOneFireballAsTheyVanish) {
  for (int32_t kind : {11, 12}) {
    // The effect table is cleared for each kind so that the count below covers only that kind's
    // burst.
    for (Effect& e : EffectTable) e = Effect{};
    ResetAllEnemyBullets();
    EnemyBullet& b = Fire(kind, 300, 150, 0, 0);
    Pass();
    b.state = BULLET_VANISHING;
    // Twenty passes are more than enough for a vanishing bullet to be freed.
    Pass(20);
    EXPECT_EQ(b.state, BULLET_FREE);
    EXPECT_EQ(CountEffects(2), 1) << kind;
  }
}

TEST_F(BulletTest, TheHomingBulletTurnsTowardTheMechAndGivesUpAfterTwoHundredFortyUpdates) {
  AreaIndex = 2;
  PlayerX = 300;
  PlayerY = 380;
  EnemyBullet& b = Fire(12, 100, 100, 1, 0);
  Pass();
  const double turn = ScaleInverseByDifficulty(8.0, 2);
  EXPECT_DOUBLE_EQ(HomingTurn(b), turn);
  Pass();
  // One update after set-up, the heading should have turned by one step toward the mech below,
  // capped at 70, to within a unit.
  EXPECT_NEAR(GetAngleDifference(b.heading, 0), std::min(turn, 70.0), 1.0);
  Pass(159);  // frame counts up to 160
  EXPECT_DOUBLE_EQ(HomingTurn(b), turn);
  Pass();
  // From update 161 the turn shrinks by turn / 80 each update, so the further 80 updates take it
  // to exactly 0.
  EXPECT_DOUBLE_EQ(HomingTurn(b), turn - turn / 80);
  Pass(80);
  EXPECT_EQ(HomingTurn(b), 0);
  const double heading = b.heading;
  // Moving the mech far away would pull a still-homing bullet off course; the heading staying the
  // same shows the homing has ended.
  PlayerX = 1000;
  Pass(5);
  EXPECT_EQ(b.heading, heading) << "it flies on straight";
}

TEST_F(BulletTest, TheBouncingBulletBouncesOffWallsAndVanishesAfterItsEighthBounce) {
  AreaIndex = 2;
  // Walls in columns 8 and 12 leave an open channel from x 288 to 383 for the bullet to bounce
  // across.
  for (int row = 0; row < 20; ++row) {
    TileMap[row][8] = 1;   // x 256-287
    TileMap[row][12] = 1;  // x 384-415
  }
  EnemyBullet& b = Fire(13, 330, 150, 4, 0);
  int updates = 0;
  while (BounceCount(b) < 8 && updates++ < 500) Pass();
  ASSERT_EQ(BounceCount(b), 8);
  EXPECT_EQ(b.state, BULLET_FLYING);
  EXPECT_GT(b.x, 287);
  EXPECT_LT(b.x, 384);
  Pass();
  EXPECT_EQ(b.state, BULLET_VANISHING);

  // Right after a bounce a wall makes it vanish.
  ResetAllEnemyBullets();
  EnemyBullet& c = Fire(13, 381, 150, 4, 0);
  Pass();
  // BounceCount and UpdatesSinceBounce return references into the bullet. Zeroing this counter
  // puts the bullet in its just-bounced state, so the next wall makes it vanish instead of
  // bouncing, and the count stays 0.
  UpdatesSinceBounce(c) = 0;  // as a bounce leaves it
  Pass();       // 385: inside the wall
  EXPECT_EQ(c.state, BULLET_VANISHING);
  EXPECT_EQ(BounceCount(c), 0);
}

TEST_F(BulletTest, ABouncingBulletStuckInsideAWallVanishes) {
  AreaIndex = 2;
  for (int row = 0; row < 20; ++row) TileMap[row][12] = 1;
  // x 390 is inside column 12 (384 to 415), so the bullet starts in the wall and vanishes on the
  // second pass.
  EnemyBullet& b = Fire(13, 390, 150, 1, 0);
  Pass(2);
  EXPECT_EQ(b.state, BULLET_VANISHING);
}

// ---- hits ------------------------------------------------------------------------------

TEST_F(BulletTest, ABulletHittingTheMechHurtsAndVanishesUnlessTheMechIsOutOfPlay) {
  struct Case {
    const char* what;
    int32_t death;
    int16_t control;
    uint8_t overrideHits;
    bool hit;
  };
  // Death counter 5 marks the mech dead, control mode 1 is the scripted scene, and the override
  // lets bullets hit during that scene.
  const Case cases[] = {{"in play", 0, 0, 0, true},
                        {"dead", 5, 0, 0, false},
                        {"scripted scene", 0, 1, 0, false},
                        {"scripted scene with hits on", 0, 1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllEnemyBullets();
    PlayerHp = 200;
    PlayerInvulnerable = 0;
    PlayerX = 300;
    PlayerY = 150;
    PlayerDeathCounter = c.death;
    PlayerDeathX = PlayerX;
    PlayerDeathY = PlayerY;
    ControlMode = c.control;
    PlayerBulletHitOverride = c.overrideHits;
    EnemyBullet& b = Fire(1, 300, 150, 0, 0);
    Pass(2);
    EXPECT_EQ(b.state == BULLET_VANISHING, c.hit);
    if (c.death == 0) {
      // HP is only checked while the mech lives; a hit takes kind 1's 30, leaving 170.
      EXPECT_EQ(PlayerHp, c.hit ? 170 : 200);
    }
  }
  PlayerDeathCounter = 0;
  ControlMode = 0;
}

TEST_F(BulletTest, ABulletDamagesEveryForegroundObjectItOverlaps) {
  Enemy& a = PlaceEnemy(400, 300, 150, 10, 100);
  Enemy& b = PlaceEnemy(401, 305, 150, 10, 100);
  Enemy& shy = PlaceEnemy(402, 300, 150, 10, 100);
  // contactMode 1 makes this object ignore the bullet, so its HP stays at 100 while the two
  // overlapping ones each lose 30.
  shy.contactMode = 1;
  EnemyBullet& shot = Fire(1, 300, 150, 0, 0);
  Pass(2);
  EXPECT_EQ(a.hp, 70);
  EXPECT_EQ(b.hp, 70);
  EXPECT_EQ(shy.hp, 100);
  EXPECT_EQ(shot.state, BULLET_VANISHING);

  // One that passes walls passes the objects too, hurting each as it goes.
  ResetAllEnemyBullets();
  EnemyBullet& through = Fire(1, 300, 150, 0, 0);
  // With wallMode 0 the bullet hits the object again on each of the two passes, so a falls from 70
  // to 10.
  through.wallMode = 0;
  Pass(2);
  EXPECT_EQ(a.hp, 10);
  EXPECT_EQ(through.state, BULLET_FLYING);
}

// Within one pass: an object the first bullet destroys is no target for the
// next, and an object a stage's own bullet kind moves is tried where it now
// stands by the bullets after it.
TEST_F(BulletTest, LaterBulletsOfAPassSeeWhatEarlierOnesDidToTheObjects) {
  // Twenty HP is less than one hit of 30, so the first bullet destroys the object and the second,
  // in the same pass, finds nothing and flies on.
  Enemy& frail = PlaceEnemy(400, 300, 150, 10, 20);
  EnemyBullet& first = Fire(1, 300, 150, 0, 0);
  EnemyBullet& second = Fire(1, 300, 150, 0, 0);
  Pass();
  EXPECT_EQ(frail.state, ENEMY_DESTROYED);
  EXPECT_EQ(first.state, BULLET_VANISHING);
  EXPECT_EQ(second.state, BULLET_FLYING);

  ResetAllEnemyBullets();
  Enemy& mover = PlaceEnemy(401, 500, 150, 10, 100);
  // This handler serves the first stage kind on the current stage. It moves enemy 401 to x 300 and
  // frees its own bullet.
  StageBulletHandlers[0][StageNumber] = [](EnemyBullet& b) {
    EnemyPool[401].x = 300;
    b.state = BULLET_FREE;
  };
  // Bullets are fired in pool order: far, then the stage bullet, then near. The pass therefore
  // meets them in that order, and only near sees the moved object.
  EnemyBullet& far = Fire(1, 100, 150, 0, 0);  // tries the objects before the move
  Fire(kFirstStageBulletKind, 40, 40, 0, 0);
  EnemyBullet& near = Fire(1, 300, 150, 0, 0);
  Pass();
  EXPECT_EQ(far.state, BULLET_FLYING);
  EXPECT_EQ(mover.hp, 70);
  EXPECT_EQ(near.state, BULLET_VANISHING);
}

TEST_F(BulletTest, AWallStopsABulletOnTheStepThatReachesIt) {
  // The wall in column 12 starts at x 384; from 370 at 5 per update, the fourth moving pass
  // reaches 385.
  for (int row = 0; row < 20; ++row) TileMap[row][12] = 1;  // x 384
  EnemyBullet& b = Fire(1, 370, 150, 5, 0);
  Pass(3);  // 370, 375, 380
  EXPECT_EQ(b.state, BULLET_FLYING);
  Pass();  // 385: inside
  EXPECT_EQ(b.state, BULLET_VANISHING);
}

// ---- culling -------------------------------------------------------------------------

TEST_F(BulletTest, BulletsAreCulledOffScreenOnlyOnceSeenAndPastTheirMuzzleFlash) {
  struct Case {
    const char* what;
    double x;
    uint8_t cull;
    uint8_t exitArmed;
    bool freed;
  };
  // Kind 1: cull margin 64, on-screen margin 16; the view ends at x 640.
  const Case cases[] = {
      {"seen, 160 px out", 800, 1, 0, true},
      {"not seen, 160 px out", 800, 0, 0, false},
      {"not seen, 360 px out", 1000, 0, 0, true},
      {"seen, 40 px out", 680, 1, 0, false},
      {"seen, 40 px out, exit armed", 680, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAllEnemyBullets();
    ExitArmedFlag = c.exitArmed;
    EnemyBullet& b = Fire(1, c.x, 150, 0, 0, 200, c.cull);
    // No bullet is culled during the first 8 passes, whatever its position.
    Pass(8);
    EXPECT_EQ(b.state, BULLET_FLYING) << "never before the muzzle flash is over";
    Pass();
    EXPECT_EQ(b.state == BULLET_FREE, c.freed);
  }
  ExitArmedFlag = 0;
}

// ---- kinds without a behaviour ------------------------------------------------------------

void StageFortyTwoBall(EnemyBullet& b) {
  // On its first call the ball moves to flying, and on each call it moves one pixel right.
  if (b.state == BULLET_SPAWNED) b.state = BULLET_FLYING;
  b.x += 1;
}

TEST_F(BulletTest, AKindWithoutABehaviourHereIsFreedAndNeverHoldsTheStageClear) {
  struct Case {
    int32_t kind;
    int16_t area;
  };
  // The fast missile's kind 21 off stage 42, kind 12 in AREA 4, kinds 2 and 7.
  const Case cases[] = {{21, 3}, {12, 3}, {2, 0}, {7, 1}, {30, 0}};
  for (const Case& c : cases) {
    ResetAllEnemyBullets();
    AreaIndex = c.area;
    EnemyBullet& b = Fire(c.kind, 300, 150, 0, 0);
    Pass();
    EXPECT_EQ(b.state, BULLET_FREE) << c.kind;
    EXPECT_EQ(LiveBulletCount, 0);
  }

  // On its own stage the kind runs what the stage set routed.
  ResetAllEnemyBullets();
  // Routing kind 21 on stage 42 gives it a behaviour only while StageNumber is 42. Switching to 41
  // below frees the ball on the next pass.
  RouteStageBullet(42, 21, StageFortyTwoBall);
  StageNumber = 42;
  EnemyBullet& ball = Fire(21, 300, 150, 0, 0);
  Pass();
  EXPECT_EQ(ball.state, BULLET_FLYING);
  EXPECT_EQ(ball.x, 301);
  EXPECT_EQ(LiveBulletCount, 1);
  StageNumber = 41;
  Pass();
  EXPECT_EQ(ball.state, BULLET_FREE);
}

// ---- the projectile clear --------------------------------------------------------------

TEST_F(BulletTest, AfterABossDiesEveryFlyingBulletVanishesButAnchoredBeamsGoOn) {
  Enemy& owner = PlaceEnemy(300, 100, 100);
  EnemyPart& gun = PlacePart(0, owner, 0, 0, 0);
  gun.trigger = 32;
  // Kind 9 linked to a part is the anchored beam; the part's trigger of 32 is full intensity.
  EnemyBullet* beam = SpawnEnemyBullet(100, 100, 0, 0, 9, 300, -1, 1, 0, 1, 0);
  ASSERT_NE(beam, nullptr);
  LinkEnemyBulletToPart(beam, &gun, 0, 0, 16);
  EnemyBullet& plain = Fire(1, 300, 300, 0, 0);
  Pass();
  // The clear turns every free-flying bullet to vanishing on the next pass, but the part-linked
  // beam stays flying.
  ProjectileClearTimer = 16;
  Pass();
  EXPECT_EQ(plain.state, BULLET_VANISHING);
  EXPECT_EQ(beam->state, BULLET_FLYING);
}

// ---- the laser beam ----------------------------------------------------------------------

class BeamTest : public BulletTest {
 protected:
  void SetUp() override {
    BulletTest::SetUp();
    // The owner sits at (200, 200), and the gun has no offset and aims right along angle 0.
    owner_ = &PlaceEnemy(300, 200, 200);
    gun_ = &PlacePart(0, *owner_, 0, 0, 0);
    gun_->aimAngle = 0;
    gun_->trigger = 32;  // full intensity
    beam_ = SpawnEnemyBullet(200, 200, 0, 0, 9, 300, -1, 1, 0, 1, 0);
    ASSERT_NE(beam_, nullptr);
    // A muzzle offset of 10 and a width of 16 give the beam x 210 and width 16 below. A last
    // argument of 0 makes a sight line instead.
    LinkEnemyBulletToPart(beam_, gun_, 10, 0, 16);
  }
  Enemy* owner_ = nullptr;
  EnemyPart* gun_ = nullptr;
  EnemyBullet* beam_ = nullptr;
};

TEST_F(BeamTest, TheBeamGrowsThirtyTwoPixelsAnUpdateFromItsPartsMuzzleUntilAWall) {
  // Column 15 covers x 480 to 511.
  for (int row = 0; row < 20; ++row) TileMap[row][15] = 1;  // x 480
  Pass();
  EXPECT_EQ(beam_->beamWidth, 16);
  EXPECT_EQ(beam_->hitRadius[0], 3);
  EXPECT_EQ(beam_->damage, 46) << "16 / 2 + 38.4 at full intensity";
  EXPECT_EQ(beam_->x, 210);
  EXPECT_EQ(beam_->beamLength, 32);
  // The end is the muzzle x 210 plus the first 32 of length.
  EXPECT_EQ(beam_->beamEndX, 242);
  Pass(3);
  EXPECT_EQ(beam_->beamLength, 128);
  Pass(10);
  EXPECT_GT(beam_->beamEndX, 460);
  // The beam stops near the wall at 480, within one 32-pixel step.
  EXPECT_LE(beam_->beamEndX, 496);
  const double stopped = beam_->beamLength;
  Pass();
  EXPECT_EQ(beam_->beamLength, stopped);

  // The part turns: the beam follows its aim from the part's muzzle.
  gun_->aimAngle = 256;
  Pass();
  // At angle 256 the 10-pixel muzzle offset points down, which puts the beam at (200, 210).
  EXPECT_EQ(beam_->x, 200);
  EXPECT_EQ(beam_->y, 210);
  EXPECT_EQ(beam_->drawAngle, 256);
}

TEST_F(BeamTest, TheIntensityFollowsThePartsTriggerAndTheBeamEndsWhenItDropsOrThePartGoes) {
  Pass();
  gun_->trigger = 16;
  Pass();
  // Half the full trigger gives a blend of 128, about 255 x 16 / 32.
  EXPECT_EQ(beam_->blendValue, 128);
  EXPECT_EQ(beam_->damage, 23) << "46.4 x 128 / 255";
  gun_->trigger = 2;  // 16 or less: the beam goes out
  Pass();
  EXPECT_EQ(beam_->state, BULLET_VANISHING);
  Pass();
  EXPECT_EQ(beam_->state, BULLET_VANISHING);
  Pass();
  EXPECT_EQ(beam_->state, BULLET_FREE) << "two vanishing updates";

  // Whether the part is destroyed or freed, its beam must be free within three passes.
  for (int16_t partState : {PART_DESTROYED, PART_FREE}) {
    ResetAllEnemyBullets();
    gun_->state = PART_ACTIVE;
    gun_->trigger = 32;
    beam_ = SpawnEnemyBullet(200, 200, 0, 0, 9, 300, -1, 1, 0, 1, 0);
    LinkEnemyBulletToPart(beam_, gun_, 10, 0, 16);
    Pass(2);
    ASSERT_EQ(beam_->state, BULLET_FLYING);
    gun_->state = partState;
    Pass(3);
    EXPECT_EQ(beam_->state, BULLET_FREE) << partState;
  }
}

TEST_F(BeamTest, ABeamIsStoppedByTheFirstObjectThatSurvivesAndPassesThroughOneItDestroys) {
  Enemy& armour = PlaceEnemy(400, 330, 200, 16, 100);
  // The beam end grows 242, 274, 306, 338, so the fourth update reaches the object at 330.
  Pass(5);  // the beam reaches it on the fourth update
  EXPECT_LT(armour.hp, 100);
  EXPECT_EQ(beam_->beamEndX, 330) << "it ends at the object";
  int updates = 0;
  while (armour.state == ENEMY_ACTIVE && updates++ < 10) Pass();
  EXPECT_EQ(armour.state, ENEMY_DESTROYED);
  Pass(3);
  EXPECT_GT(beam_->beamEndX, 400) << "it passes the object its hit destroyed";
}

TEST_F(BeamTest, TheBeamStopsAtTheMechAndHurtsIt) {
  PlayerX = 300;
  PlayerY = 216;  // the middle circle sits on the beam's line
  Pass(6);
  // The mech takes the beam's 46 once over these six passes, leaving 154.
  EXPECT_EQ(PlayerHp, 200 - 46);
  EXPECT_NEAR(beam_->beamEndX, 300, 1e-9) << "it ends across the mech's middle";
}

TEST_F(BeamTest, FlowSegmentsRunAlongAStoppedBeamAndDieWithIt) {
  for (int row = 0; row < 20; ++row) TileMap[row][15] = 1;
  Pass(12);
  int flowing = 0;
  // Flow segments are kind 8 and live only in the second half of the pool.
  for (int s = 128; s < 256; ++s) {
    const EnemyBullet& seg = EnemyBulletPool[s];
    if (seg.kind != 8 || seg.state != BULLET_FLYING) continue;
    ++flowing;
    EXPECT_EQ(seg.parentBullet, beam_);
    EXPECT_LT(seg.beamLength, beam_->beamLength - 32 + 1e-9);
    // A segment set up this update still waits where it was spawned.
    const double along = seg.beamLength == 0 ? 32 : seg.beamLength;
    EXPECT_NEAR(seg.x, beam_->spawnX + along, 1e-9);
    EXPECT_EQ(seg.hurts, 0);
    // The draw scale is 16 x 99 / 48, which is 33.
    EXPECT_DOUBLE_EQ(seg.drawScale, 16 * 99.0 / 48);
  }
  EXPECT_GT(flowing, 3);
  // Trigger 0 puts the beam out, and within two passes every segment must be free.
  gun_->trigger = 0;
  Pass(2);
  for (int s = 128; s < 256; ++s) {
    if (EnemyBulletPool[s].kind == 8) {
      EXPECT_EQ(EnemyBulletPool[s].state, BULLET_FREE) << s;
    }
  }
}

TEST_F(BeamTest, ASightLineHurtsNothingAndGoesWhenItsPartSaysSo) {
  ResetAllEnemyBullets();
  beam_ = SpawnEnemyBullet(200, 200, 0, 0, 9, 300, -1, 1, 0, 1, 0);
  // A last link argument of 0 makes this a sight line: frame -1, width 8 and picture 9, with no
  // damage and no flow.
  LinkEnemyBulletToPart(beam_, gun_, 10, 0, 0);
  PlayerX = 300;
  PlayerY = 216;
  Pass(6);
  EXPECT_EQ(beam_->frame, -1);
  EXPECT_EQ(beam_->beamWidth, 8);
  EXPECT_EQ(beam_->beamPicture, 9);
  EXPECT_EQ(PlayerHp, 200);
  for (int s = 128; s < 256; ++s) EXPECT_NE(EnemyBulletPool[s].kind, 8) << "no flow";
  // SightLineDone is a reference into the part; setting it ends the sight line on the next pass.
  SightLineDone(*gun_) = 1;
  Pass();
  EXPECT_EQ(beam_->state, BULLET_FREE);
}

// ---- the sensor beam and the alarm ----------------------------------------------------------

class SensorTest : public BulletTest {
 protected:
  void SetUp() override {
    BulletTest::SetUp();
    // Kind 13 in area 1 is the sensor beam here, whereas in area 2 it is the bouncing bullet.
    AreaIndex = 1;
    owner_ = &PlaceEnemy(300, 200, 200);
    eye_ = &PlacePart(0, *owner_, 0, 0, 0);
    eye_->aimAngle = 0;
    SensorBeamTimer(*eye_) = 128;  // armed
    beam_ = SpawnEnemyBullet(200, 200, 0, 0, 13, 300, -1, 1, 0, 1, 0);
    ASSERT_NE(beam_, nullptr);
    LinkEnemyBulletToPart(beam_, eye_, 0, 0, 0);
  }
  Enemy* owner_ = nullptr;
  EnemyPart* eye_ = nullptr;
  EnemyBullet* beam_ = nullptr;
};

TEST_F(SensorTest, TheScanReachesFartherOnHarderDifficulties) {
  for (int16_t d = 0; d <= 3; ++d) {
    CurrentDifficulty = d;
    Pass();
    // The scan reaches (2.6 + 0.8 d) tiles of 32: 83.2 px at d 0 and 160 px at d 3.
    EXPECT_NEAR(beam_->beamEndX, 200 + (2.6 + 0.8 * d) * 32, 1e-9) << d;
  }
  // Sweeping back the scan shrinks by 8 per update.
  owner_->moveDir = -1;
  // With the owner facing left and the eye on frame 2, the scan sweeps back.
  eye_->frame = 2;
  const double before = SensorScanLength(*beam_);
  Pass();
  EXPECT_NEAR(SensorScanLength(*beam_), before - 8, 1e-9);
}

TEST_F(SensorTest, TouchingAnArmedBeamRaisesTheAlarmAndEverySensorBeamGoesOut) {
  SoundSpy spy;
  PlayerX = 250;
  PlayerY = 216;
  // The mech stands on the beam's line at x 250, inside its reach.
  Pass();
  EXPECT_EQ(AlarmFlag, 0) << "armed from its next update";
  EXPECT_GE(beam_->beamPicture, 5);
  Pass();
  EXPECT_EQ(AlarmFlag, 1);
  EXPECT_EQ(beam_->state, BULLET_VANISHING);
  Pass();
  EXPECT_EQ(beam_->state, BULLET_FREE);
  EXPECT_TRUE(SoundSpy::Took(49)) << "the siren on the alarm's first frame";
  // The alarm point is where the mech stood when the alarm rose.
  EXPECT_EQ(AlarmPointX, 250);
  Pass(10);
  EXPECT_FALSE(SoundSpy::Took(49)) << "and only then";
  // Eleven is the number of passes that follow the one that raised the alarm.
  EXPECT_EQ(AlarmTick, 11);
}

TEST_F(SensorTest, AnUnarmedBeamOrOneAfterTheStageClearRaisesNoAlarm) {
  // With the timer at 0 the beam is unarmed: a thin width-2 beam with pictures up to 4 only.
  SensorBeamTimer(*eye_) = 0;
  PlayerX = 250;
  PlayerY = 216;
  Pass(5);
  EXPECT_EQ(AlarmFlag, 0);
  EXPECT_LE(beam_->beamPicture, 4);
  EXPECT_EQ(beam_->beamWidth, 2);

  SensorBeamTimer(*eye_) = 128;
  Pass();
  // After the stage clear an armed beam vanishes instead of raising the alarm.
  StageClearFlag = 1;
  Pass();
  EXPECT_EQ(AlarmFlag, 0);
  EXPECT_EQ(beam_->state, BULLET_VANISHING);
}

TEST_F(BulletTest, TheAlarmHoldsWithinNineSixtyPixelsOfWhereItRoseAndEndsAtTheStageClear) {
  PlayerX = 300;
  PlayerY = 200;
  Pass();
  EXPECT_EQ(AlarmPointX, 300) << "the point follows the mech while all is quiet";
  AlarmFlag = 1;
  Pass();
  PlayerX = 300 + 960;
  Pass();
  EXPECT_EQ(AlarmFlag, 1);
  EXPECT_EQ(AlarmPointX, 300);
  PlayerX = 300 + 961;
  Pass();
  EXPECT_EQ(AlarmFlag, 0);
  // AlarmTick counts the three passes the alarm stayed up, from 996 to 1002.
  EXPECT_EQ(AlarmTick, 3);

  // The second half's call keeps no books.
  AlarmFlag = 0;
  PlayerX = 500;
  // Running only the second half shows that it never moves the alarm point.
  UpdateEnemyBulletRange(128, 256);
  EXPECT_EQ(AlarmPointX, 300);
  // While the red overlay fades out the point stays.
  OverlayAlpha = 100;
  AlarmOverlayOn = 1;
  Pass();
  EXPECT_EQ(AlarmPointX, 300);
  OverlayAlpha = 0;
  Pass();
  // Once the overlay has faded, the point follows the mech again.
  EXPECT_EQ(AlarmPointX, 500);

  AlarmFlag = 1;
  StageClearFlag = 1;
  Pass();
  EXPECT_EQ(AlarmFlag, 0);
}

TEST_F(BulletTest, ALongAlarmAndALongBeamKeepTheirCountersFromWrapping) {
  SoundSpy spy;
  AlarmFlag = 1;
  // The tick stops at 32767, the int16 maximum, and the siren does not sound again.
  AlarmTick = 32766;
  AlarmPointX = PlayerX;
  AlarmPointY = PlayerY;
  Pass(3);
  EXPECT_EQ(AlarmTick, 32767);
  EXPECT_FALSE(SoundSpy::Took(49)) << "no second siren";

  EnemyBullet& b = Fire(1, 300, 150, 0, 0);
  Pass();
  // muzzleFrame is expected to stop counting at 30000.
  b.muzzleFrame = 29999;
  Pass(6);
  EXPECT_EQ(b.muzzleFrame, 30000) << "the muzzle flash never comes back";
}

// ---- debris emitters ------------------------------------------------------------------------

TEST_F(BulletTest, DebrisEmittersPickTheirFireballBySpeedAndEndAtTheTopOfTheirArc) {
  struct Case {
    int32_t kind;
    double speed;
    int divisorBase, divisorMod;
    int32_t effect, period, layer;
  };
  // Columns are kind, speed, the divisor base and modulus that divide the speed into a fall step,
  // the fireball effect, the trail period and the layer. The negative-speed row expects layer 0.
  const Case cases[] = {{14, 8.0, 15, 6, 12, 4, 1},  {14, 9.2, 25, 8, 11, 5, 1},
                        {14, 9.8, 35, 10, 10, 6, 1}, {15, 8.6, 15, 6, 3, 4, 1},
                        {15, -9.2, 25, 8, 2, 5, 0},  {15, 9.8, 35, 10, 1, 6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " speed " << c.speed);
    ResetAllEnemyBullets();
    for (Effect& e : EffectTable) e = Effect{};
    SeedGameRandom(11);
    // Seeding the game random with 11 and running the same draw locally predicts the r that the
    // spawner takes at set-up, which assumes the set-up uses the first draw after seeding.
    uint32_t predict = 11;
    const int32_t r = NextDraw(predict);
    EnemyBullet& b = Fire(c.kind, 300, 300, c.speed, 768);  // thrown straight up
    b.cullMargin = -1;  // followed above the view
    Pass();
    const double size = std::fabs(c.speed);
    // For example, kind 14 at 8.0 with r % 6 of 0 gives a fall step of 8 / 15, about 0.533.
    const double step = size / (c.divisorBase + r % c.divisorMod);
    EXPECT_DOUBLE_EQ(DebrisFallStep(b), step);
    EXPECT_EQ(DebrisTrailKind(b), c.effect);
    EXPECT_EQ(DebrisTrailPeriod(b), c.period);
    EXPECT_EQ(DebrisTrailLayer(b), c.kind == 15 ? c.layer : 0);
    EXPECT_EQ(b.hurts, 0);
    // vy starts at -1.5 x speed and ends once the growth has used it up.
    const double vy0 = SinTable[768] * size * 3 / 2;
    // With a straight-up |vy0| of 12 and a step of 8 / 15, this gives ceil(22.5) = 23 updates.
    const int updates = static_cast<int>(std::ceil(std::fabs(vy0) / step - 1e-9));
    int lived = 1;
    while (b.state != BULLET_FREE && lived < 1000) {
      Pass();
      ++lived;
    }
    // lived starts at 1 for the set-up pass, so a difference of one update is allowed.
    EXPECT_NEAR(lived, updates, 1);
    EXPECT_GT(CountEffects(c.effect), 0);
  }
}

TEST_F(BulletTest, ADebrisEmitterThrownFarOutsideTheViewNeverMoves) {
  // x -200 is far left of the view, so the emitter is freed on its first pass and leaves no trail.
  EnemyBullet& b = Fire(14, -200, 300, 8.0, 768);
  Pass();
  EXPECT_EQ(b.state, BULLET_FREE);
  EXPECT_EQ(CountEffects(12), 0);
}

}  // namespace
