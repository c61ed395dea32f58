// Stage 15: the wire-arm boss. Its part tree, the fan gun's volleys and
// their rhythm on each difficulty, the climb on the wire and its three ends,
// the stab's reach and return, the shield that soaks shots until its armour
// breaks, the walk away from a mech behind it, and the death that burns out
// and lets the must-kill gate open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/difficulty.h"
#include "core/settings.h"
#include "core/sound.h"
#include "stage_harness.h"
#include "stages/stage15_wire_arm_boss.h"
#include "support/sound_spy.h"
#include "world/player.h"
#include "world/status_panel.h"
#include "world/view.h"

namespace {

using stage_harness::Code;

constexpr int32_t kWireArmBoss = 24;
constexpr int16_t kLeg = 24, kArm = 25, kWireArmGun = 26, kWireArmCannon = 27, kWire = 28, kJet = 22;
// The boss stands on the harness floor (its box bottom at 448).
constexpr double kWireArmStandY = 368;

class Stage15Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(15);
    CameraX = 0;
    CameraY = -160;  // the view shows y 160-560: the floor and the boss on it
    PlayerFacingLean = 0;  // the mech looks neither way unless a test says so
  }

 public:
  // A boss spawned on the floor at x with the mech at (px, py); its set-up
  // frame has run. It faces the mech.
  static Enemy& SetUpBoss(double x, double px, double py, uint8_t mustKill = 0) {
    PlayerX = PlayerLagX8 = PlayerLagX32 = px;
    PlayerY = py;
    Enemy* boss = SpawnEnemy(Code(1, kWireArmBoss), x, kWireArmStandY + 64, 0, 0, 0, 0, 0, mustKill, -1, 0, 0,
                             0, 0);
    EXPECT_NE(boss, nullptr);
    Step();
    return *boss;
  }
  static EnemyPart& Back(const Enemy& e, int slot) { return EnemyPartPool[e.partListA[slot]]; }
  static EnemyPart& Front(const Enemy& e, int slot) { return EnemyPartPool[e.partListB[slot]]; }
  static EnemyPart& Gun(const Enemy& e) { return Back(e, kStage15GunSlot); }
  static EnemyPart& CannonArm(const Enemy& e) { return Back(e, kStage15CannonSlot); }
  static EnemyPart& WireArm(const Enemy& e) { return Front(e, kStage15ArmSlot); }
  static EnemyPart& Tip(const Enemy& e) { return Front(e, kStage15TipSlot); }
  // A point on the hit circle `i` of a part, as the shots see it.
  static void PartCirclePoint(const EnemyPart& p, int i, double& x, double& y) {
    const double dx = p.facing >= 2 ? -p.hitOffsetX[i] : p.hitOffsetX[i];
    x = GetRotatedX(p.x, dx, p.hitOffsetY[i], p.drawAngle);
    y = GetRotatedY(p.y + p.visualOffsetY, dx, p.hitOffsetY[i], p.drawAngle);
  }
};

// ---- the part tree -----------------------------------------------------------------

TEST_F(Stage15Test, SetUpBuildsTheBodyAndItsEighteenPartsInTheirOrder) {
  PlayerX = 200;
  PlayerY = 416;
  Enemy* boss = Spawn(Code(1, kWireArmBoss), 600, 432);
  ASSERT_NE(boss, nullptr);
  UpdateStage15Boss(*boss);  // the set-up alone, before any part runs

  EXPECT_EQ(boss->state, ENEMY_ACTIVE);
  EXPECT_EQ(boss->hp, 12800);
  EXPECT_DOUBLE_EQ(boss->y, 432 - 64);
  EXPECT_EQ(boss->boxHalfWidth, 2);
  EXPECT_EQ(boss->boxUp, 16);
  EXPECT_EQ(boss->boxDown, 80);
  EXPECT_EQ(boss->contactHalfWidth, 8);
  EXPECT_EQ(boss->facing, 0) << "the mech is to its left";
  EXPECT_EQ(boss->frontPartsMayGoBehind, 1);
  EXPECT_EQ(RequestedSlot, 0);
  stage_harness::ExpectHitCircles(*boss, {{33, 0, -24}, {21, 0, 16}, {22, 0, 48}, {22, 0, 60}});
  EXPECT_LT(boss->hitRadius[4], 1);

  // List, slot, type, attach point, parent slot (-1: the body) and whether
  // that is in the back list, aim angle, picture; built in this order.
  stage_harness::ExpectPartTree(*boss, {
      {false, 0, kLeg, 0, 17, -1, false, 256, 0},     {false, 1, kWireArmCannon, 15, -21, -1, false, 0, 0},
      {false, 5, kWireArmGun, 15, -39, -1, false, 0, 0},     {false, 2, kWireArmGun, 18, -9, 5, true, 160, 1},
      {false, 3, kWireArmGun, 21, 0, 5, true, 160, 1},       {false, 4, kWireArmGun, 18, 9, 5, true, 160, 1},
      {false, 6, kJet, 21, -15, -1, false, 160, 190}, {true, 0, kLeg, 0, 17, -1, false, 768, 0},
      {true, 10, kArm, 15, -21, -1, false, 0, 0},     {true, 1, kWire, -96, 8, 10, false, 0, 0},
      {true, 2, kWire, -96, 8, 10, false, 0, 0},      {true, 3, kWire, -96, 8, 10, false, 0, 0},
      {true, 4, kWire, -96, 8, 10, false, 0, 0},      {true, 5, kWire, -96, 8, 10, false, 0, 0},
      {true, 6, kWire, -96, 8, 10, false, 0, 0},      {true, 7, kWire, -96, 8, 10, false, 0, 0},
      {true, 8, kWire, -96, 8, 10, false, 0, 0},      {true, 9, kWire, -96, 8, 10, false, 0, 1},
  }, stage_harness::PartOrder::kBuiltInOrder);
}

TEST_F(Stage15Test, PartsSetThemselvesUpWithTheirHitPointsAndCircles) {
  Enemy& boss = SetUpBoss(600, 200, 416);
  const EnemyPart& cannon = CannonArm(boss);
  EXPECT_EQ(cannon.hp, 20000);
  EXPECT_EQ(cannon.scoreValue, 0);
  EXPECT_EQ(cannon.damageMode, 2);
  const int16_t xs[] = {-16, 5, 26, 47, 68, 89};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cannon.hitRadius[i], 18);
    EXPECT_EQ(cannon.hitOffsetX[i], xs[i]);
    EXPECT_EQ(cannon.hitOffsetY[i], 34);
  }
  for (int slot = 1; slot <= 9; ++slot) {
    SCOPED_TRACE(slot);
    const EnemyPart& w = Front(boss, slot);
    EXPECT_EQ(w.contactDamage, 32);
    EXPECT_EQ(w.shotTestMode, 0);
    EXPECT_EQ(w.hitRadius[0], 16);
    EXPECT_EQ(w.hitOffsetX[0], -16);
    EXPECT_EQ(w.hitOffsetY[0], 0);
    EXPECT_EQ(w.frame, slot == 9 ? 1 : 0) << "the tip shows its own picture";
  }
  for (int slot = 2; slot <= 4; ++slot) EXPECT_EQ(BarrelSpread(Back(boss, slot)), 64);
  Step();
  EXPECT_EQ(BossGaugeVisible, 1);
}

// ---- the fan gun ------------------------------------------------------------------

// The mech far to the left on the floor, not facing the boss: no shield, no
// stab, no climb.
struct Volley {
  int startFrame;    // the gun's trigger went to 1
  int fanOpenFrame;  // the barrels began to fire
  double outerLow, middle, outerHigh;  // the barrels' offsets as they fire
  std::vector<int> shotFrames;         // frames (after the fan opened) with new bullets
  int shotsPerFrame = 0;
  int32_t bossVolleys = 0;
};

std::vector<Volley> WatchVolleys(Enemy& boss, int count, int frameLimit) {
  std::vector<Volley> volleys;
  int16_t lastTrigger = 0;
  int16_t lastBarrel = 0;
  int bullets = Stage15Test::CountBullets(3);
  for (int f = 1; f <= frameLimit && static_cast<int>(volleys.size()) <= count; ++f) {
    Stage15Test::Step();
    const EnemyPart& gun = Stage15Test::Gun(boss);
    if (lastTrigger == 0 && gun.trigger == 1) {
      volleys.push_back({});
      volleys.back().startFrame = f;
      volleys.back().bossVolleys = VolleysSinceWire(boss);
    }
    const int16_t barrelTrigger = Stage15Test::Back(boss, 2).trigger;
    if (lastBarrel != 2 && barrelTrigger == 2 && !volleys.empty()) volleys.back().fanOpenFrame = f;
    lastTrigger = gun.trigger;
    lastBarrel = barrelTrigger;
    const int now = Stage15Test::CountBullets(3);
    if (now > bullets && !volleys.empty()) {
      Volley& v = volleys.back();
      v.shotFrames.push_back(f - v.fanOpenFrame);
      v.shotsPerFrame = now - bullets;
      v.outerLow = BarrelFanAngle(Stage15Test::Back(boss, 2));
      v.middle = BarrelFanAngle(Stage15Test::Back(boss, 3));
      v.outerHigh = BarrelFanAngle(Stage15Test::Back(boss, 4));
    }
    bullets = now;
    for (EnemyBullet& b : EnemyBulletPool.records) {
      if (b.state != BULLET_FREE && b.x < 300) b.state = BULLET_FREE;  // keep the pool free
    }
  }
  return volleys;
}

TEST_F(Stage15Test, OuterBarrelsFireAtPlusMinus56ThenPlusMinus40ThreeShotsEach) {
  Enemy& boss = SetUpBoss(700, 250, 416);
  const std::vector<Volley> volleys = WatchVolleys(boss, 4, 2000);
  ASSERT_GE(volleys.size(), 4u);
  const double expectedOuter[] = {56, 40, 56, 40};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Volley& v = volleys[static_cast<size_t>(i)];
    EXPECT_DOUBLE_EQ(v.outerLow, -expectedOuter[i]);
    EXPECT_DOUBLE_EQ(v.middle, 0);
    EXPECT_DOUBLE_EQ(v.outerHigh, expectedOuter[i]);
    EXPECT_EQ(v.shotFrames, (std::vector<int>{12, 18, 24}));
    EXPECT_EQ(v.shotsPerFrame, 3) << "one from each barrel";
  }
  // The boss counts its volleys up to four and starts again.
  EXPECT_EQ(volleys[0].bossVolleys, 1);
  EXPECT_EQ(volleys[3].bossVolleys, 4);
  if (volleys.size() > 4) {
    EXPECT_EQ(volleys[4].bossVolleys, 0);
  }
}

TEST_F(Stage15Test, VolleysComeAtTheDifficultyScaledIntervalLongerBehindTheShield) {
  struct Case {
    int16_t difficulty;
    bool shield;
  };
  const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, false},
                        {0, true},  {1, true},  {2, true},  {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " shield " << c.shield);
    SetUp();
    CurrentDifficulty = c.difficulty;
    PlayerFacingLean = c.shield ? 48 : 0;  // facing right, toward the boss
    Enemy& boss = SetUpBoss(700, 250, 416);
    const std::vector<Volley> volleys = WatchVolleys(boss, 2, 1500);
    ASSERT_GE(volleys.size(), 2u);
    EXPECT_EQ(volleys[1].startFrame - volleys[0].startFrame,
              ScaleByDifficulty(c.shield ? 144 : 96, 2, false));
    EXPECT_EQ(boss.subState, c.shield ? 1 : 0);
  }
}

// ---- the climb -------------------------------------------------------------------------

TEST_F(Stage15Test, AMechStandingHighGetsTheWireShotUpAndTheBossHauledToIt) {
  test_support::SoundSpy spy;
  // The mech hovers well above the gun: a volley's turn may become a climb.
  Enemy& boss = SetUpBoss(700, 400, 200);
  EnemyPart& arm = WireArm(boss);
  EnemyPart& tip = Tip(boss);
  int frames = 0;
  while (arm.trigger != WIRE_ARM_RISING && frames < 2000) {
    Step();
    ++frames;
  }
  ASSERT_EQ(arm.trigger, WIRE_ARM_RISING) << "no climb in " << frames << " frames";
  EXPECT_EQ(BossClimb(boss), CLIMB_TAKEN);
  EXPECT_DOUBLE_EQ(arm.aimAngle, 768);
  int sounds = 0;
  double lastAttach = tip.attachX;
  int rising = 0;
  while (arm.trigger == WIRE_ARM_RISING && rising < 100) {
    Step();
    ++rising;
    sounds += test_support::SoundSpy::Took(49) ? 1 : 0;
    EXPECT_NEAR(tip.attachX, lastAttach - 16.2, 1e-4);
    lastAttach = tip.attachX;
    if (arm.trigger == WIRE_ARM_RISING) {
      EXPECT_EQ(tip.shotTestMode, 1);
      EXPECT_GT(tip.y, 64);
    }
  }
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(arm.trigger, WIRE_ARM_HAULING);
  EXPECT_LE(tip.y, 64);
  // Hauled up 8.1 a frame while the cannon sprays down.
  const double y0 = boss.y;
  const int sprayed = CountBullets(1);
  Step(3);
  EXPECT_NEAR(boss.y, y0 - 3 * 8.1, 1e-9);
  EXPECT_EQ(BossClimb(boss), CLIMB_HAULED);
  EXPECT_EQ(boss.airborne, 1);
  for (int i = 0; i < 60 && arm.trigger == WIRE_ARM_HAULING; ++i) Step();
  EXPECT_GT(CountBullets(1), sprayed) << "the cannon sprays down during the haul";
  // Back on the ground the wire arm and the boss are idle again.
  for (int i = 0; i < 200 && (boss.airborne || arm.trigger != WIRE_ARM_IDLE); ++i) Step();
  EXPECT_EQ(boss.airborne, 0);
  EXPECT_EQ(arm.trigger, WIRE_ARM_IDLE);
  EXPECT_EQ(BossClimb(boss), CLIMB_NONE);
  EXPECT_DOUBLE_EQ(tip.attachX, -96);
}

TEST_F(Stage15Test, TheClimbEndsHighAboveTheMechNearTheTopOrWhenTheWireIsWoundBack) {
  struct Case {
    const char* what;
    double bossY;
    double wireOut;  // the tip's attachX as the haul starts
    double mechY;
    int16_t endTrigger;  // the arm's trigger as the haul ends
  };
  const Case cases[] = {
      {"more than 384 above the mech", kWireArmStandY, -500, 700, WIRE_ARM_HAULED},
      {"above y 96", 150, -600, 400, WIRE_ARM_HAULED},
      {"wire wound back", kWireArmStandY, -200, 416, WIRE_ARM_IDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Enemy& boss = SetUpBoss(700, 900, 416);  // the mech on the floor to its right
    EnemyPart& arm = WireArm(boss);
    EnemyPart& tip = Tip(boss);
    boss.y = c.bossY;
    tip.attachX = c.wireOut;
    arm.trigger = WIRE_ARM_HAULING;
    BossClimb(boss) = CLIMB_HAULED;
    PlayerY = c.mechY;
    const double mechCircleY = GetPlayerHitCircleY(0);
    // The model: up 8.1 and the wire 8.1 shorter each frame.
    double y = c.bossY;
    double wire = c.wireOut;
    int expected = 0;
    int16_t why = WIRE_ARM_HAULING;
    while (why == WIRE_ARM_HAULING) {
      ++expected;
      y -= 8.1;
      if (mechCircleY - y > 384 || y < 96) {
        why = WIRE_ARM_HAULED;
      } else {
        wire = std::min(wire + 8.1, -96.0);
        if (wire == -96) why = WIRE_ARM_IDLE;
      }
    }
    ASSERT_EQ(why, c.endTrigger) << "the case does not end the way it is meant to";
    int frames = 0;
    while (arm.trigger == WIRE_ARM_HAULING && frames < 200) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(arm.trigger, c.endTrigger);
    EXPECT_NEAR(boss.y, y, 1e-9);
  }
}

// ---- the stab --------------------------------------------------------------------------

TEST_F(Stage15Test, StabReaches256OutHolds16FramesWindsBackAt8Point1AndCoolsDown) {
  test_support::SoundSpy spy;
  PlayerFacingLean = 48;  // the mech faces the boss from its left
  Enemy& boss = SetUpBoss(500, 400, 416);
  EnemyPart& arm = WireArm(boss);
  EnemyPart& tip = Tip(boss);
  int frames = 0;
  while (arm.trigger != WIRE_ARM_STAB_OUT && frames < 300) {
    Step();
    ++frames;
  }
  ASSERT_EQ(arm.trigger, WIRE_ARM_STAB_OUT) << "no stab at a mech 100 px in front";
  double last = tip.attachX;
  double furthest = 0;
  int hurting = 0, held = 0, sounds = 0;
  std::vector<double> returnSteps;
  for (int f = 0; f < 200 && arm.trigger != WIRE_ARM_STAB_RECOVERING; ++f) {
    Step();
    sounds += test_support::SoundSpy::Took(49) ? 1 : 0;
    const bool goingOut = tip.attachX < last;
    EXPECT_EQ(tip.shotTestMode == 1, goingOut) << "the tip hurts only while it shoots out";
    hurting += tip.shotTestMode == 1 ? 1 : 0;
    if (tip.attachX == last && tip.attachX == -256) ++held;
    if (tip.attachX > last) returnSteps.push_back(tip.attachX - last);
    for (int slot = 1; slot <= 8; ++slot) {
      const EnemyPart& w = Front(boss, slot);
      EXPECT_EQ(w.shotTestMode, 0) << "segment " << slot;
    }
    furthest = std::min(furthest, tip.attachX);
    last = tip.attachX;
  }
  EXPECT_DOUBLE_EQ(furthest, -256);
  EXPECT_EQ(held, 16);
  EXPECT_EQ(sounds, 1);
  EXPECT_GT(hurting, 0);
  ASSERT_FALSE(returnSteps.empty());
  for (size_t i = 0; i + 1 < returnSteps.size(); ++i) EXPECT_NEAR(returnSteps[i], 8.1, 1e-4);
  EXPECT_EQ(arm.trigger, WIRE_ARM_STAB_RECOVERING);
  EXPECT_DOUBLE_EQ(tip.attachX, -96);
  // The recovery: 64 frames, then a cool-down of 48 before another stab.
  int recovering = 0;
  while (arm.trigger == WIRE_ARM_STAB_RECOVERING && recovering < 200) {
    Step();
    ++recovering;
  }
  EXPECT_EQ(recovering, 64);
  EXPECT_EQ(arm.trigger, WIRE_ARM_IDLE);
  EXPECT_EQ(StabCoolDown(arm), 48);
  int quiet = 0;
  while (arm.trigger == WIRE_ARM_IDLE && quiet < 300) {
    Step();
    ++quiet;
  }
  EXPECT_GE(quiet, 48);
}

TEST_F(Stage15Test, PlainSegmentsSpreadEvenlyAlongTheWire) {
  PlayerFacingLean = 48;
  Enemy& boss = SetUpBoss(500, 400, 416);
  EnemyPart& arm = WireArm(boss);
  for (int f = 0; f < 300 && arm.trigger != WIRE_ARM_STAB_HELD; ++f) Step();
  ASSERT_EQ(arm.trigger, WIRE_ARM_STAB_HELD);
  Step();
  EXPECT_DOUBLE_EQ(WireOut(arm), -160);
  for (int slot = 1; slot <= 8; ++slot) {
    // One frame behind the wire's length, which the tip sets after them.
    EXPECT_NEAR(Front(boss, slot).attachX, -160.0 / 9 * slot - 96, 1e-9) << slot;
  }
}

// ---- the shield and the circles that take damage --------------------------------------

TEST_F(Stage15Test, ShotsHurtTheBodyCirclesWhileTheRaisedShieldSoaksItsOwnAndTheRestPass) {
  struct Case {
    const char* where;
    bool shieldUp;
    int target;  // 0 body circle, 1 cannon circle, 2 wire segment
    bool bossHurt, cannonHurt;
  };
  const Case cases[] = {
      {"body, shield down", false, 0, true, false},
      {"body, shield up", true, 0, true, false},
      {"shield up", true, 1, false, true},
      {"cannon lowered", false, 1, false, false},
      {"wire segment", false, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetUp();
    PlayerFacingLean = c.shieldUp ? 48 : 0;
    Enemy& boss = SetUpBoss(700, 250, 416);
    Step(12);
    EnemyPart& cannon = CannonArm(boss);
    ASSERT_EQ(cannon.trigger, c.shieldUp ? 1 : 0);
    double x = 0, y = 0;
    if (c.target == 0) {
      x = boss.x;
      y = boss.y + boss.visualOffsetY - 24;
    } else if (c.target == 1) {
      PartCirclePoint(cannon, 5, x, y);  // the far end, clear of the body
    } else {
      // The wire held out straight ahead, clear of the body.
      EnemyPart& arm = WireArm(boss);
      arm.trigger = WIRE_ARM_STAB_HELD;
      arm.aimAngle = 512;
      Tip(boss).attachX = -256;
      StabHeldFrames(Tip(boss)) = -1000;
      Step(2);
      PartCirclePoint(Front(boss, 5), 0, x, y);
    }
    PlaceShot(0, x, y, 100, 2);
    Step();
    EXPECT_EQ(boss.hp, c.bossHurt ? 12700 : 12800);
    EXPECT_EQ(cannon.hp, c.cannonHurt ? 19900 : 20000);
  }
}

TEST_F(Stage15Test, ShieldBreaksOnceAfter4600DamageShowsFrame3AndNeverRisesAgain) {
  PlayerFacingLean = 48;
  Enemy& boss = SetUpBoss(700, 250, 416);
  Step(12);
  EnemyPart& cannon = CannonArm(boss);
  ASSERT_EQ(cannon.trigger, 1);
  // 4500 damage: still whole.
  cannon.hp -= 4500;
  Step();
  EXPECT_EQ(cannon.damageMode, 2);
  EXPECT_EQ(cannon.shotTestMode, 2);
  double x = 0, y = 0;
  PartCirclePoint(cannon, 5, x, y);
  PlaceShot(0, x, y, 100, 2);
  Step();
  EXPECT_EQ(cannon.hp, 15400);
  Step();
  EXPECT_EQ(cannon.damageMode, 1);
  EXPECT_EQ(cannon.shotTestMode, 0);
  EXPECT_EQ(cannon.frame, 3);
  // The mech still faces the boss: the boss asks, the broken arm stays down
  // and lets shots through.
  for (int i = 0; i < 60; ++i) {
    Step();
    EXPECT_EQ(cannon.trigger, 0);
    EXPECT_EQ(cannon.frame, 3);
    EXPECT_EQ(cannon.shotTestMode, 0);
  }
  PartCirclePoint(cannon, 5, x, y);
  PlaceShot(0, x, y, 100, 2);
  Step();
  EXPECT_EQ(cannon.hp, 15400);
}

// ---- walking away from a mech behind it ---------------------------------------------

TEST_F(Stage15Test, WithTheMechBehindFor32FramesTheBossWalksByTheMechsX) {
  struct Case {
    double bossX;
    bool facesLeft;
    double mechX;  // behind the boss
    int16_t expectedDir;
    double cameraX = 0;
  };
  const Case cases[] = {
      {300, true, 600, -1},  {300, true, 576, -1},  {300, true, 500, 1},
      {800, false, 600, -1}, {800, false, 576, 1},  {800, false, 500, 1},
      // The view scrolled 400 px on: the edges of the walk are world x, so a
      // mech at world 600 (200 on screen) still sends the boss left and one
      // at world 900 (500 on screen) still sends it left too.
      {1000, false, 600, -1, -400}, {450, true, 900, -1, -400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "boss " << c.bossX << " mech " << c.mechX << " camera "
                                    << c.cameraX);
    SetUp();
    CameraX = c.cameraX;
    Enemy& boss = SetUpBoss(c.bossX, c.mechX, 416);
    // Turned away from the mech, unaware of it, standing.
    boss.facing = c.facesLeft ? 0 : 3;
    boss.facing6 = c.facesLeft ? 0 : 5;
    boss.moveDir = 0;
    // The wire arm is busy for long: the boss can neither turn nor walk.
    EnemyPart& arm = WireArm(boss);
    arm.trigger = WIRE_ARM_STAB_RECOVERING;
    StabFrames(arm) = -10000;
    Step(32);
    ASSERT_EQ(boss.awareness, kAwarenessIdle);
    EXPECT_EQ(boss.moveDir, 0) << "not yet";
    Step();
    EXPECT_EQ(boss.moveDir, c.expectedDir);
  }
}

// ---- death ------------------------------------------------------------------------------

TEST_F(Stage15Test, DeathFallsBurnsFor64FramesThenFreesTheBossStopsTheMusicAndEndsTheMustKill) {
  test_support::SoundSpy spy;
  const int16_t musicVolume = MusicVolume;
  MusicVolume = 100;
  MustKillEnded = 0;
  Enemy& boss = SetUpBoss(700, 250, 416, 1);
  ASSERT_EQ(MustKillCount, 1);
  Step(5);
  PlayingSlot = 0;
  RequestedSlot = 0;
  EnemyBullet* bullet = SpawnEnemyBullet(300, 300, 1, 0, 1, boss.slot, -1, 1, 0, 0, 0);
  ASSERT_NE(bullet, nullptr);
  PlaceShot(0, boss.x, boss.y + boss.visualOffsetY - 24, 20000, 2);
  Step();
  ASSERT_EQ(boss.state, ENEMY_DESTROYED);
  test_support::SoundSpy::Took(24);
  const double y = boss.y;
  Step();
  EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_TRUE(test_support::SoundSpy::Took(24));
  EXPECT_EQ(boss.boxDown, 0);
  EXPECT_DOUBLE_EQ(boss.y, y + 4);
  Step();
  EXPECT_EQ(WireArm(boss).state, PART_FREE);
  EXPECT_EQ(CannonArm(boss).state, PART_FREE);
  const EnemyPart& frontLeg = Front(boss, 0);
  EXPECT_EQ(frontLeg.state, PART_DESTROYED) << "the legs stay on the wreck";
  Step();
  EXPECT_EQ(Tip(boss).state, PART_FREE) << "the wire goes with its arm";

  int onGround = 0, frames = 0;
  while (boss.state != ENEMY_FREE && frames < 400) {
    Step();
    ++frames;
    if (boss.state != ENEMY_FREE && boss.airborne == 0) ++onGround;
    if (boss.state != ENEMY_FREE) {
      EXPECT_EQ(MustKillCount, 1) << "the must-kill lasts while the wreck burns";
      EXPECT_EQ(PlayingSlot, 0);
    }
  }
  EXPECT_EQ(boss.state, ENEMY_FREE);
  EXPECT_EQ(onGround, 64) << "freed as its count on the ground passes 64";
  EXPECT_EQ(PlayingSlot, -1);
  EXPECT_EQ(RequestedSlot, -1);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 1);
  // It leaves the rest to the stage: no clear, no scroll release, no bullet clear.
  EXPECT_EQ(StageClearFlag, 0);
  EXPECT_EQ(ScrollUnlockArmed, 0);
  EXPECT_EQ(ProjectileClearTimer, 0);
  EXPECT_NE(bullet->state, BULLET_FREE);
  EXPECT_EQ(BossGaugeVisible, 0);
  MusicVolume = musicVolume;
}

}  // namespace
