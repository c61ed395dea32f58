// Stage 25: the catapult's launch with the stage events flying the view (the
// 85-frame lift with one launch sound, the run to exactly 9.6 and x 432, the
// climb-out from x 442, control kept while the mech still kneels); the set-
// ups, hit circles and parts of the four flyers; the small flyer's burst;
// the jet flyer braking level with the mech and letting both pods go; a pod
// firing as its flyer dies; the drone's dash, brake and fire; the gunship's
// seven bombs; which push-backs destroy; the calm scene; the booster; the
// flames on a banking flyer; and the three bullets.
#include "stages/stage25_catapult_and_flyers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_missiles.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_scripts.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectHitCircles;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

constexpr int32_t kCatapultCode = Code(1, kStage25CatapultType);
constexpr int32_t kDeckCode = Code(0, kStage25DeckType);
constexpr int32_t kBoosterCode = Code(1, kStage25BoosterType);
constexpr int32_t kSmallFlyerCode = Code(2, kStage25SmallFlyerType);
constexpr int32_t kJetFlyerCode = Code(2, kStage25JetFlyerType);
constexpr int32_t kDroneCode = Code(2, kStage25DroneType);
constexpr int32_t kGunshipCode = Code(2, kStage25GunshipType);

class Stage25Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(25);
    ControlMode = 0;
    StageClearFlag = 0;
    CurrentScene = 2;
    CameraBoundTop = 0;
    CameraBoundBottom = 640;  // the middle of the view's height: 320
    FlightMode = 0;
    AutoScrollMagnitude = 0;
    PlayerVX = 0;
    PlayerBodyFlag = 0;
    PlayerMoveMode = 0;
    for (EnemyMissile& m : EnemyMissilePool.records) m = EnemyMissile{};
  }
  void TearDown() override {
    ControlMode = 0;
    FlightMode = 0;
    StageSetTest::TearDown();
  }

  static Enemy& Place(int32_t code, double x, double y, int16_t param = 0) {
    Enemy* e = Spawn(code, x, y, param);
    EXPECT_NE(e, nullptr);
    Step();  // the set-up
    return *e;
  }
  // A flyer set up and through its entry frame.
  static Enemy& Enter(int32_t code, double x, double y, int16_t param = 0) {
    Enemy& e = Place(code, x, y, param);
    Step();
    return e;
  }
  // A frame of the flight: the objects, then the stage events that fly the
  // view and carry the mech on by the flight speed.
  static void FlightFrame() {
    Step();
    RunStageScript(25);
  }
  static std::vector<const EnemyBullet*> Bullets(int32_t kind) {
    std::vector<const EnemyBullet*> found;
    for (const EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.kind == kind) found.push_back(&b);
    }
    return found;
  }
  static std::vector<const EnemyMissile*> Missiles() {
    std::vector<const EnemyMissile*> found;
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state != MISSILE_FREE) found.push_back(&m);
    }
    return found;
  }
};

// ---- the launch ---------------------------------------------------------------------

TEST_F(Stage25Test, CatapultLiftsTheMechFor85FramesThenRunsAndHandsOverAtTheCruise) {
  test_support::SoundSpy sounds;
  CurrentScene = -1;  // before the flight's scenes
  PlayerX = 100;
  PlayerY = 400;
  Enemy& catapult = Place(kCatapultCode, 352, 464);
  EXPECT_DOUBLE_EQ(catapult.x, 112) << "240 px left of its map cell";
  EXPECT_DOUBLE_EQ(catapult.y, 432) << "32 px above it";
  EXPECT_EQ(catapult.contactMode, 0);
  EXPECT_EQ(ControlMode, 1) << "it holds the mech from its set-up on";
  RunStageScript(25);  // the stage's first frame: the flight begins on the deck
  ASSERT_EQ(StageEventFlags[0], kLaunchOnDeck);

  // The mech kneels on the catapult, 40 px right and 32 px down of it.
  FlightFrame();
  EXPECT_DOUBLE_EQ(PlayerX, 152);
  EXPECT_DOUBLE_EQ(PlayerY, 464);
  EXPECT_GE(PlayerBodyFlag, 6) << "kneeling";

  // The lift: from the catapult's height a pixel a frame to 85 above it,
  // the launch sound asked for once, on the frame the run begins.
  int lift = 0, launchSounds = 0;
  while (StageEventFlags[0] == kLaunchOnDeck && lift < 200) {
    FlightFrame();
    ++lift;
    EXPECT_DOUBLE_EQ(PlayerY, 432 - lift);
    EXPECT_DOUBLE_EQ(PlayerX, 152);
    launchSounds += test_support::SoundSpy::Took(SE_STAGE_1) ? 1 : 0;
  }
  EXPECT_EQ(lift, 85);
  EXPECT_EQ(launchSounds, 1);
  EXPECT_EQ(StageEventFlags[0], kLaunchRunning);

  // The run: 0.8 faster a frame up to exactly 9.6; airborne on the first
  // frame that finds the mech at x 432 or beyond at that speed.
  std::vector<double> speeds;
  double xBefore = PlayerX;
  while (StageEventFlags[0] == kLaunchRunning && speeds.size() < 200) {
    xBefore = PlayerX;
    FlightFrame();
    speeds.push_back(StageScratch[0]);
    launchSounds += test_support::SoundSpy::Took(SE_STAGE_1) ? 1 : 0;
  }
  ASSERT_GE(speeds.size(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_NEAR(speeds[i], 0.8 * (i + 1), 1e-9) << "frame " << i;
  EXPECT_EQ(speeds[11], kLaunchTopSpeed);
  EXPECT_EQ(StageEventFlags[0], kLaunchAirborne);
  EXPECT_GE(xBefore, 432);
  EXPECT_LT(xBefore - kLaunchTopSpeed, 432) << "not a frame later than the mech got there";
  EXPECT_EQ(launchSounds, 1);

  // The climb-out slows the flight by 0.2 a frame to 2.0 (38 frames), the
  // pose counting up to 19 with it; the mech rises from its kneel and gets
  // control back on the next frame.
  int climb = 0;
  while (ControlMode == 1 && climb < 200) {
    FlightFrame();
    ++climb;
    EXPECT_LE(PlayerMoveMode, 19);
  }
  // 38 frames of the climb-out (give or take the last one's rounding), then
  // the hand-over.
  EXPECT_GE(climb, 39);
  EXPECT_LE(climb, 40);
  EXPECT_EQ(StageScratch[0], kFlightCruiseSpeed);
  EXPECT_EQ(PlayerMoveMode, 19);
  EXPECT_EQ(CatapultStep(catapult), kCatapultDone);
  // The flight goes on at the cruise, carrying the mech.
  const double x = PlayerX;
  FlightFrame();
  EXPECT_DOUBLE_EQ(PlayerX, x + 2.0);
  EXPECT_EQ(ControlMode, 0);
}

// The climb-out waits for x 442: short of it nothing changes.
TEST_F(Stage25Test, ClimbOutChangesNothingShortOfX442) {
  Enemy& catapult = Place(kCatapultCode, 352, 464);
  CatapultStep(catapult) = 2;
  PlayerMoveMode = 4;
  StageScratch[0] = kLaunchTopSpeed;
  struct Case {
    double x;
    int16_t wantPose;
    double wantSpeed;
  };
  const Case cases[] = {{441.9, 4, 9.6}, {300, 4, 9.6}, {442, 5, 9.4}, {600, 6, 9.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    PlayerX = c.x;
    Step();
    EXPECT_EQ(PlayerMoveMode, c.wantPose);
    EXPECT_NEAR(StageScratch[0], c.wantSpeed, 1e-9);
    EXPECT_EQ(CatapultStep(catapult), 2);
  }
}

// The mech gets control only once it no longer kneels (kneel counter 6 and
// up shows the kneeling legs).
TEST_F(Stage25Test, ControlStaysHeldWhileTheMechKneels) {
  struct Case {
    int16_t kneel;
    int16_t wantControl;
  };
  const Case cases[] = {{21, 1}, {6, 1}, {5, 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kneel);
    for (Enemy& e : EnemyPool.records) e = Enemy{};
    Enemy& catapult = Place(kCatapultCode, 352, 464);
    CatapultStep(catapult) = 3;
    PlayerMoveMode = 19;
    PlayerBodyFlag = c.kneel;
    Step(10);
    EXPECT_EQ(ControlMode, c.wantControl);
    EXPECT_EQ(CatapultStep(catapult), c.wantControl == 0 ? kCatapultDone : 3);
  }
}

TEST_F(Stage25Test, DeckStandsBesideItsCellAndStaysOnceLeftBehind) {
  Enemy& deck = Place(kDeckCode, 100, 300);
  EXPECT_DOUBLE_EQ(deck.x, 452);
  EXPECT_DOUBLE_EQ(deck.y, 348);
  EXPECT_EQ(deck.contactMode, 0);
  EXPECT_DOUBLE_EQ(deck.despawnMargin, -1);
  CameraX = -5000;
  Step(3);
  EXPECT_EQ(deck.state, ENEMY_ACTIVE);
}

TEST_F(Stage25Test, BoosterFallsAwayWithTheScrollSpinning) {
  AutoScrollSpeed = -12.8;
  Enemy& booster = Place(kBoosterCode, 320, 100, 1);
  EXPECT_EQ(booster.frame, 0);
  EXPECT_EQ(booster.contactMode, 0);
  booster.x = 1200;  // far to the right, so it flies for a while
  CameraX = -900;
  double vy = -1.2;
  double y = booster.y;
  for (int i = 1; i <= 5; ++i) {
    Step();
    y += vy;
    vy += 0.24f;
    EXPECT_NEAR(booster.x, 1200 - 12.8 * i, 1e-9);
    EXPECT_DOUBLE_EQ(booster.y, y);
    EXPECT_EQ(booster.bodyAngle, 1024 - i);
  }
  CameraX = 0;  // now far off the view
  Step();
  EXPECT_EQ(booster.state, ENEMY_FREE);
}

// ---- the flyers' shapes -----------------------------------------------------------------

TEST_F(Stage25Test, FlyersSetUpWithTheirHitPointsCirclesAndMargins) {
  struct Case {
    int32_t code;
    int32_t hp;
    double viewMargin, despawnMargin;
    std::vector<std::array<int16_t, 3>> circles;
  };
  const Case cases[] = {
      {kSmallFlyerCode, 96, 64, 256, {{32, -18, 0}, {32, 18, 0}}},
      {kJetFlyerCode, 128, 48, 192, {{16, 0, 0}, {8, 0, -24}, {8, 0, 24}, {5, 0, -37}, {5, 0, 37}}},
      {kDroneCode, 64, 32, 128, {{14, 0, 0}, {7, 0, -20}, {7, 0, 20}}},
      {kGunshipCode, 1280, 192, 384, {{56, -69, -9}, {48, 27, -11}, {27, 101, -18}, {26, -138, -62}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Enemy& e = Place(c.code, 300, 200);
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.scoreValue, 100 * static_cast<int32_t>(std::sqrt(c.hp)));
    EXPECT_DOUBLE_EQ(e.viewMargin, c.viewMargin);
    EXPECT_DOUBLE_EQ(e.despawnMargin, c.despawnMargin);
    EXPECT_EQ(e.airborne, 1);
    ExpectHitCircles(e, c.circles);
    EXPECT_LT(e.hitRadius[c.circles.size()], 1) << "no circle after them";
  }
}

TEST_F(Stage25Test, JetFlyerDroneAndGunshipCarryTheirParts) {
  const Enemy& jet = Place(kJetFlyerCode, 300, 200);
  ExpectPartTree(jet, {{false, 0, kStage25JetFlameType, -14, -13, -1},
                       {false, 1, kStage25JetFlameType, -14, 13, -1},
                       {false, 2, kStage25MissilePodType, -6, -32, -1},
                       {false, 3, kStage25MissilePodType, -6, 32, -1}});
  const Enemy& drone = Place(kDroneCode, 300, 200);
  ExpectPartTree(drone, {{false, 0, kStage25JetFlameType, -27, -20, -1},
                         {false, 1, kStage25JetFlameType, -27, 20, -1}});
  const Enemy& gunship = Place(kGunshipCode, 300, 200);
  ExpectPartTree(gunship, {{false, 0, kStage25GunCoverType, -64, -60, -1},
                           {true, 1, kStage25CarrierPartType, -64, 32, -1},
                           {true, 0, kStage25JetFlameType, -105, 0, 1}});
  // The flames point back, the rest ahead.
  EXPECT_EQ(ListedPart(jet, false, 0)->drawAngle, 512);
  EXPECT_EQ(ListedPart(jet, false, 2)->drawAngle, 0);
  EXPECT_EQ(ListedPart(gunship, true, 0)->drawAngle, 512);
}

// ---- the small flyer ----------------------------------------------------------------------

TEST_F(Stage25Test, SmallFlyerEntersStaggeredFromTheLeftEdgeBelowOrAboveTheView) {
  struct Case {
    int16_t param;
    double mapY;
    double wantX, wantY;
  };
  // The view's left edge is at x 1000.
  const Case cases[] = {{0, 300, 1040, 704}, {2, 300, 1136, 704}, {1, -40, 1088, -64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    CameraX = -1000;
    Enemy& e = Enter(kSmallFlyerCode, 1200, c.mapY, c.param);
    EXPECT_DOUBLE_EQ(e.x, c.wantX);
    EXPECT_DOUBLE_EQ(e.y, c.wantY);
    EXPECT_EQ(e.subState, 0);
    EXPECT_EQ(e.frameCount, 1) << "its clock starts again at the entry";
    EXPECT_GE(FlyerSpeedFactor(e), 0.70);
    EXPECT_LE(FlyerSpeedFactor(e), 1.30);
  }
}

// A stopped small flyer turns at once toward its hunting point: 128 px
// behind the mech at its height; straight above or below it (toward the
// view's middle) while the mech backs away fast; moved 120 toward the middle
// while the flyer is less than 96 px ahead of the mech; never further left
// than 64 px before the view.
TEST_F(Stage25Test, SmallFlyerHuntsBehindTheMechAndDodgesItsLine) {
  PlayerX = 400;
  PlayerY = 250;  // above the view's middle (y 320)
  const double ax = PlayerAimX(), ay = PlayerAimY();
  ASSERT_LT(ay, 320);
  struct Case {
    const char* what;
    double x, playerVX, cameraX;
    double wantX, wantY;
  };
  const Case cases[] = {
      {"behind", 100, 0, 0, ax - 128, ay},
      {"backing away", 100, -2, 0, ax, ay + 120},
      {"backing away slowly", 100, -1.6, 0, ax - 128, ay},
      {"just ahead", ax + 50, 0, 0, ax - 128, ay + 120},
      {"well ahead", ax + 200, 0, 0, ax - 128, ay},
      {"view far right", ax + 200, 0, -ax, ax - 64, ay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Enemy& e : EnemyPool.records) e = Enemy{};
    CameraX = 0;
    Enemy& flyer = Enter(kSmallFlyerCode, 300, 300);
    flyer.x = c.x;
    flyer.y = 300;
    flyer.speed = 0;
    PlayerVX = c.playerVX;
    CameraX = c.cameraX;
    Step();
    EXPECT_DOUBLE_EQ(flyer.spawnAngle, GetAngleTo(c.x, 300, c.wantX, c.wantY));
  }
  PlayerVX = 0;
}

// Three large shots 8 frames apart, straight ahead from the nose, while the
// mech is ahead and near its height.
TEST_F(Stage25Test, SmallFlyerFiresItsBurstOfThreeLargeShotsAhead) {
  PlayerX = 600;
  PlayerY = 300;
  Enemy& e = Enter(kSmallFlyerCode, 300, 300);
  e.x = 200;
  e.y = PlayerAimY();
  // Its fire gate: the frame the aware count meets it.
  const int32_t gate = ScaleByDifficulty(80, 0, IsEveryFifthSlot(&e));
  e.awareFrames = gate + ScaleByDifficulty(1, 0, IsEveryFifthSlot(&e));
  e.fireCooldown = 0;
  std::vector<int> shotFrames;
  for (int frame = 1; frame <= 30; ++frame) {
    const double x = e.x, y = GetEnemyVisualY(e);
    const size_t before = Bullets(kStage25LargeShotKind).size();
    Step();
    const std::vector<const EnemyBullet*> shots = Bullets(kStage25LargeShotKind);
    if (shots.size() > before) {
      shotFrames.push_back(frame);
      const EnemyBullet& shot = *shots.back();
      EXPECT_EQ(shot.moveAngle, 0);
      EXPECT_DOUBLE_EQ(shot.spawnX, e.x + 57) << x;
      EXPECT_NEAR(shot.spawnY, GetEnemyVisualY(e) + 1, 1e-9) << y;
      EXPECT_DOUBLE_EQ(shot.baseSpeed, 3.6);
    }
  }
  EXPECT_EQ(shotFrames, (std::vector<int>{7, 15, 23}));
  EXPECT_EQ(FlyerBurstFrames(e), 0) << "the burst ended past 25";
}

// ---- the jet flyer ----------------------------------------------------------------------

// Level with the mech (within 40 px) it brakes at once, lets both pods go
// when it stops and escapes toward the view's middle.
TEST_F(Stage25Test, JetFlyerLevelWithTheMechBrakesFiresBothPodsAndEscapesToTheMiddle) {
  struct Case {
    double mechY;
    double wantHeading;
  };
  // The middle of the view is y 320.
  const Case cases[] = {{380, 576}, {100, 448}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mechY);
    for (Enemy& e : EnemyPool.records) e = Enemy{};
    for (EnemyMissile& m : EnemyMissilePool.records) m = EnemyMissile{};
    PlayerX = 900;
    PlayerY = c.mechY;
    Enemy& jet = Enter(kJetFlyerCode, 300, 300);
    jet.x = 400;
    jet.y = PlayerAimY();  // level with the mech
    Step();
    EXPECT_EQ(jet.subState, 1) << "it brakes at once";
    double speed = jet.speed;
    int braking = 0;
    while (jet.subState == 1 && braking < 200) {
      EXPECT_TRUE(Missiles().empty()) << "no missile before it stops";
      Step();
      ++braking;
      if (jet.subState == 1) {
        speed = std::max(0.0, speed - 0.1);
        EXPECT_NEAR(jet.speed, speed, 1e-9);
      }
    }
    EXPECT_EQ(jet.subState, 2);
    EXPECT_DOUBLE_EQ(jet.spawnAngle, c.wantHeading);
    // The pods took their trigger on the frame it stopped.
    const std::vector<const EnemyMissile*> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 2u);
    for (const EnemyMissile* m : missiles) EXPECT_EQ(m->type, MISSILE_BOMB);
    EXPECT_EQ(ListedPart(jet, false, 2), nullptr);
    EXPECT_EQ(ListedPart(jet, false, 3), nullptr);
    // Away it goes, banking round past its first 16 frames.
    Step(40);
    EXPECT_GT(jet.speed, 3.9);
    EXPECT_GT(jet.frame, 0);
  }
}

// A pod lets its missile go as its flyer dies, headed by the difficulty.
TEST_F(Stage25Test, MissilePodFiresAsItsJetFlyerIsShotDown) {
  struct Case {
    int16_t difficulty;
    int lowest, highest;
  };
  const Case cases[] = {{kEasy, 2, 3}, {kNormal, 1, 3}, {kHard, 0, 3}, {kInsane, 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    for (Enemy& e : EnemyPool.records) e = Enemy{};
    for (EnemyMissile& m : EnemyMissilePool.records) m = EnemyMissile{};
    CurrentDifficulty = c.difficulty;
    PlayerX = 900;
    PlayerY = 100;
    Enemy& jet = Enter(kJetFlyerCode, 300, 500);
    const int32_t score = Score;
    DamageEnemy(jet, 128);
    EXPECT_EQ(Score - score, 1100) << "shot down for its score";
    EXPECT_TRUE(Missiles().empty());
    Step();
    EXPECT_EQ(jet.state, ENEMY_FREE);
    const std::vector<const EnemyMissile*> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 2u);
    for (const EnemyMissile* m : missiles) {
      EXPECT_EQ(m->type, MISSILE_BOMB);
      EXPECT_GE(m->heading, c.lowest);
      EXPECT_LE(m->heading, c.highest);
    }
  }
}

// ---- the drone ---------------------------------------------------------------------------

TEST_F(Stage25Test, DroneDashesInBrakesBanksAndFiresOnlyHalfBanked) {
  CurrentDifficulty = kInsane;
  PlayerX = 200;
  PlayerY = 300;
  CameraX = 0;
  Enemy& drone = Enter(kDroneCode, 500, 100);
  EXPECT_DOUBLE_EQ(drone.x, -32) << "from behind the view's left edge";
  EXPECT_DOUBLE_EQ(drone.y, 52) << "48 px further from the middle";
  EXPECT_DOUBLE_EQ(drone.vx, 9.6);
  // The dash at 9.6 until 240 px past the mech.
  int dash = 0;
  double lastX = drone.x;
  while (drone.subState == 0 && dash < 200) {
    lastX = drone.x;
    Step();
    ++dash;
    EXPECT_DOUBLE_EQ(drone.x, lastX + 9.6);
  }
  EXPECT_EQ(drone.subState, 1);
  EXPECT_GT(drone.x, PlayerAimX() + 240);
  EXPECT_LE(lastX, PlayerAimX() + 240) << "it dashed no further than that";
  // Braking by 0.12 a frame; shots only while banked to picture 2 or 3,
  // never faster than its aim arc lets them.
  int shots = 0;
  for (int frame = 0; frame < 400 && drone.state == ENEMY_ACTIVE; ++frame) {
    const double vx = drone.vx;
    const int16_t picture = drone.frame;
    const size_t before = Bullets(kStage25ShotKind).size();
    Step();
    if (drone.state != ENEMY_ACTIVE) break;
    EXPECT_NEAR(drone.vx, vx - 0.12, 1e-9);
    const std::vector<const EnemyBullet*> bullets = Bullets(kStage25ShotKind);
    if (bullets.size() > before) {
      ++shots;
      EXPECT_TRUE(picture == 2 || picture == 3 || drone.frame == 2 || drone.frame == 3)
          << "picture " << picture;
      const int16_t angle = bullets.back()->moveAngle;
      EXPECT_GE(angle, 448);
      EXPECT_LE(angle, 576);
      EXPECT_DOUBLE_EQ(bullets.back()->baseSpeed, 1.8);
    }
  }
  EXPECT_GT(shots, 0);
  EXPECT_EQ(drone.state, ENEMY_FREE) << "gone once banked round and out of the view";
}

// ---- the gunship ----------------------------------------------------------------------------

TEST_F(Stage25Test, GunshipBombRunDropsSevenBombsFrom544To736) {
  PlayerX = 200;
  PlayerY = 200;
  Enemy& gunship = Place(kGunshipCode, 400, 450);
  Step();  // the entry
  EXPECT_DOUBLE_EQ(gunship.x, 640 + 192) << "from beyond the view's right edge";
  EXPECT_DOUBLE_EQ(gunship.spawnAngle, 512);
  EXPECT_DOUBLE_EQ(gunship.speed, 2.4);
  int entry = 0;
  while (gunship.subState < 0 && entry < 100) {
    Step();
    ++entry;
  }
  // One frame on, then braking from 2.4 to 0 by 0.08 (30 frames, give or
  // take the last one's rounding).
  EXPECT_GE(entry, 31);
  EXPECT_LE(entry, 32);
  gunship.x = 420;
  // The bomb run's gate.
  gunship.awareFrames = ScaleByDifficulty(200, 1, false) + ScaleByDifficulty(40, 1, false);
  gunship.fireCooldown = 0;
  EnemyPart* cover = ListedPart(gunship, false, kGunshipCoverSlot);
  ASSERT_NE(cover, nullptr);
  Step();
  EXPECT_EQ(cover->trigger, 1);
  std::vector<double> headings;
  std::vector<double> bombX;
  for (int frame = 0; frame < 200 && cover->trigger == 1; ++frame) {
    const size_t before = Bullets(kStage25BombKind).size();
    const double x = gunship.x;
    Step();
    const std::vector<const EnemyBullet*> bombs = Bullets(kStage25BombKind);
    if (bombs.size() > before) {
      EXPECT_DOUBLE_EQ(cover->drawAngle, 192) << "only from the open bay";
      headings.push_back(bombs.back()->moveAngle);
      bombX.push_back(bombs.back()->spawnX - x);
      EXPECT_DOUBLE_EQ(bombs.back()->speed, 3.6) << "not scaled";
      EXPECT_LE(gunship.speed, 0.08 + 1e-9) << "it all but stops for the run";
    }
  }
  EXPECT_EQ(headings, (std::vector<double>{544, 576, 608, 640, 672, 704, 736}));
  ASSERT_EQ(bombX.size(), 7u);
  for (size_t i = 0; i < bombX.size(); ++i) EXPECT_NEAR(bombX[i], -84 + 2.0 * i, 0.5) << i;
  EXPECT_EQ(cover->trigger, 0) << "the cover shuts after the run";
  EXPECT_DOUBLE_EQ(cover->drawAngle, 188) << "swinging shut by 4 a frame";
}

// ---- push-backs and the calm scene ---------------------------------------------------------

// A push against the flight destroys (without score) a small flyer leaving
// (only a vertical push), a jet flyer escaping and a drone after its dash;
// earlier, and the gunship always, it only stops them.
TEST_F(Stage25Test, PushBackDestroysOnlyInTheLatePhases) {
  struct Case {
    int32_t code;
    int16_t subState;
    double heading;
    int16_t pushAngle;
    bool wantDestroyed;
  };
  const Case cases[] = {
      {kSmallFlyerCode, 1, 300, 768, true},   // leaving, pushed up against its dive
      {kSmallFlyerCode, 1, 0, 512, false},    // leaving, pushed back level
      {kSmallFlyerCode, 0, 300, 768, false},  // hunting
      {kJetFlyerCode, 2, 448, 0, true},       // escaping
      {kJetFlyerCode, 0, 0, 512, false},      // hunting
      {kDroneCode, 1, 0, 512, true},          // braking after its dash
      {kDroneCode, 0, 0, 512, false},         // dashing
      {kGunshipCode, 2, 512, 0, false},       // leaving
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " phase " << c.subState);
    for (Enemy& e : EnemyPool.records) e = Enemy{};
    PlayerX = 1000;  // well away, so the mech's body pushes nothing
    PlayerY = 600;
    Enemy& e = Enter(c.code, 300, 300);
    if (c.code == kGunshipCode) Step();
    e.x = 320;
    e.y = 200;
    e.subState = c.subState;
    e.spawnAngle = c.heading;
    e.speed = 3;
    e.knockbackAngle = c.pushAngle;
    e.knockbackSpeed = 4;
    const int32_t score = Score;
    Step();
    if (c.wantDestroyed) {
      EXPECT_EQ(e.state, ENEMY_DESTROYED);
      Step();
      EXPECT_EQ(e.state, ENEMY_FREE);
    } else {
      EXPECT_EQ(e.state, ENEMY_ACTIVE);
      if (c.code == kDroneCode) {
        EXPECT_DOUBLE_EQ(e.vx, -0.12) << "stopped, and already braking into its retreat";
        EXPECT_EQ(e.subState, 2);
      } else {
        EXPECT_LT(e.speed, 3) << "stopped, then picking up again";
      }
    }
    if (c.code == kSmallFlyerCode && !c.wantDestroyed) {
      EXPECT_EQ(FlyerPushedBackFrames(e), 19);
    }
    EXPECT_EQ(Score, score);
  }
}

TEST_F(Stage25Test, CalmSceneSendsTheFlyersAwayAndBlowsUpTheDrones) {
  PlayerX = 320;
  PlayerY = 200;
  Enemy& small = Enter(kSmallFlyerCode, 300, 300);
  Enemy& jet = Enter(kJetFlyerCode, 300, 300);
  Enemy& drone = Enter(kDroneCode, 300, 300);
  Enemy& gunship = Enter(kGunshipCode, 300, 300);
  while (gunship.subState < 0) Step();
  jet.y = PlayerAimY() + 300;  // far from level with the mech
  Step();
  EXPECT_EQ(small.contactMode, 2);
  EXPECT_EQ(small.subState, 0);
  EXPECT_EQ(jet.subState, 0);
  EXPECT_EQ(gunship.subState, 0);
  const int32_t score = Score;
  CurrentScene = 4;
  Step();
  for (const Enemy* e : {&small, &jet, &gunship}) {
    EXPECT_EQ(e->contactMode, 3) << "shots only: they no longer hurt by touch";
    EXPECT_EQ(e->subState, 1) << "turned away";
  }
  EXPECT_EQ(drone.state, ENEMY_ACTIVE) << "a dashing drone turns back first";
  Step();
  EXPECT_EQ(drone.state, ENEMY_DESTROYED);
  Step();
  EXPECT_EQ(drone.state, ENEMY_FREE);
  EXPECT_GT(CountEffects(EFFECT_FIREBALL_SMALL), 0);
  EXPECT_EQ(Score, score) << "no score for what the scene ends";
}

// ---- the jet flames ---------------------------------------------------------------------------

// On a banking flyer the flame follows the bank picture.
TEST_F(Stage25Test, JetFlameFollowsItsFlyersBank) {
  struct Case {
    int32_t code;
    int16_t ownerFrame;
    int flameFrame;
    double wantAttachX;
    int wantFrame;
    double wantAngle;
  };
  const Case cases[] = {
      {kJetFlyerCode, 0, 3, -14, 3, 512}, {kJetFlyerCode, 1, 3, -7, 1, 0},
      {kJetFlyerCode, 2, 3, 0, -1, 0},    {kJetFlyerCode, 3, 2, 7, 0, 0},
      {kJetFlyerCode, 4, 3, 14, 3, 0},    {kDroneCode, 0, 2, -27, 2, 512},
      {kDroneCode, 1, 1, -14, 1, 0},      {kDroneCode, 4, 2, 27, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " bank " << c.ownerFrame);
    for (Enemy& e : EnemyPool.records) e = Enemy{};
    // Asleep off the view it keeps still and keeps its picture.
    Enemy& owner = Place(c.code, 1000, 300);
    owner.dormant = 1;
    EnemyPart* flame = ListedPart(owner, false, 0);
    ASSERT_NE(flame, nullptr);
    owner.frame = c.ownerFrame;
    flame->frame = c.flameFrame;
    flame->drawAngle = 512;
    flame->frameCount = 1;  // not a frame on which it steps its picture
    Step();
    EXPECT_DOUBLE_EQ(flame->attachX, c.wantAttachX);
    EXPECT_EQ(flame->frame, c.wantFrame);
    EXPECT_DOUBLE_EQ(flame->drawAngle, c.wantAngle);
  }
}

// ---- the bullets ------------------------------------------------------------------------------

TEST_F(Stage25Test, BulletsTakeTheirSoundsCirclesDamageAndMargins) {
  struct Case {
    int32_t kind;
    int sound;
    int16_t radius, damage;
    double cullMargin, onScreenMargin;
  };
  const Case cases[] = {
      {kStage25ShotKind, SE_ENEMY_SHOT2, 3, 30, 320, 20},
      {kStage25LargeShotKind, SE_ENEMY_SHOT2, 5, 34, 320, 32},
      {kStage25BombKind, SE_ENEMY_SHOT1, 4, 32, 512, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    test_support::SoundSpy sounds;
    EnemyBullet* b = SpawnEnemyBullet(300, 100, 2, 0, c.kind, 300, 512, 1, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_TRUE(test_support::SoundSpy::Took(c.sound));
    EXPECT_EQ(b->hitRadius[0], c.radius);
    EXPECT_EQ(b->damage, c.damage);
    EXPECT_DOUBLE_EQ(b->cullMargin, c.cullMargin);
    EXPECT_DOUBLE_EQ(b->onScreenMargin, c.onScreenMargin);
    *b = EnemyBullet{};
  }
}

TEST_F(Stage25Test, BombSinksFasterEveryFrameAndPointsAlongItsFlight) {
  EnemyBullet* bomb = SpawnEnemyBullet(300, 100, 3.6, 576, kStage25BombKind, 300, 512, 1, 0, 0, 0);
  ASSERT_NE(bomb, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);  // the set-up
  double vy = bomb->vy, y = bomb->y;
  const double vx = bomb->vx, x = bomb->x;
  for (int i = 1; i <= 10; ++i) {
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    vy += 0.026666665;
    y += vy;
    EXPECT_NEAR(bomb->vy, vy, 1e-12);
    EXPECT_NEAR(bomb->y, y, 1e-9);
    EXPECT_NEAR(bomb->x, x + vx * i, 1e-9);
    EXPECT_EQ(bomb->drawAngle, GetAngleTo(0, 0, bomb->vx, bomb->vy));
  }
}

}  // namespace
