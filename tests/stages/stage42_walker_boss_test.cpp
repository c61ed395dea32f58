// The stage-42 walker, the final boss's first form, on the spawn harness
// (seed 1): its part tree, the name it types, the core it opens when the
// lift arrives, the points it walks to and the rhythm of its strides, the
// lift that holds it, the stagger to x 736 with its core gone, the collapse
// and fall, the flying form let out on frame 48 of the fall into a fixed
// slot (its holder ended properly first), the opened floor, and the wreck's
// removal once the flight has climbed.
//
// The walker's parts are held still here (each only becomes active), so
// the walker's own figures show: the parts' own motions are theirs to test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "stage_harness.h"
#include "stages/stage42_set.h"
#include "stages/stage42_walker_boss.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;
using stage_harness::kFloorRow;
using stage_harness::kFloorY;

// The walker's body stands 32 px above the ground it walks on.
constexpr double kStandingY = kFloorY - 32;
// Where the flying form is let out: 45 places after band 1's first slot.
constexpr int kFlyingFormSlot = 188 + 45;

// A part that only wakes: it stays where it was built and keeps what a
// test writes into it.
void HoldPartStill(EnemyPart& part) {
  if (part.state == PART_CREATED) part.state = PART_ACTIVE;
}

// A hip that raises the body 37 px, as the legs do while the walker strides.
constexpr int16_t kRaisedBy = -37;
void RaiseBodyLikeALeg(EnemyPart& part) {
  HoldPartStill(part);
  if (part.owner != nullptr) part.owner->visualOffsetY = kRaisedBy;
}

class Stage42WalkerTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    // A tall, wide stage: the floor the walker leaves through lies at rows
    // 89-96.
    map_test::UseEmptyMap(80, 100);
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, kFloorRow, 1);
    for (int type = kStage42LegPartType; type <= kStage42ArmorPartType; ++type) {
      RouteStagePart(42, type, HoldPartStill);
    }
    BossCaption[0] = '\0';
    RequestedSlot = -1;
    FadingSlot = -1;
    ScrollUnlockArmed = 0;
    ExitDirection = -1;
    ProjectileClearTimer = 0;
    ShakeDuration = 0;
    FlightMode = 0;
  }

 public:
  // The walker set up from map cell (col, 13) and carried up by the lift
  // onto the floor at x; the lift has arrived unless a test says otherwise.
  static Enemy& StandingWalker(double x, int16_t lift = kStage42LiftArrived) {
    Enemy& e = Place(Code(1, kStage42WalkerBossType), 20, kFloorRow - 1);
    e.x = x;
    e.y = kStandingY;
    StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftRising;
    Step();  // it settles on the floor
    StageEventFlags[kStage42LiftProgressFlag] = lift;
    return e;
  }

  static EnemyPart* Back(const Enemy& e, int slot) {
    return stage_harness::ListedPart(e, false, slot);
  }
  static EnemyPart* Front(const Enemy& e, int slot) {
    return stage_harness::ListedPart(e, true, slot);
  }

  // The mech (its lagged x, which the walker measures from) at x, and the
  // view's left edge at viewLeft.
  static void MechAt(double x, double viewLeft) {
    PlayerLagX32 = PlayerLagX8 = x;
    CameraX = -viewLeft;
  }

  // Frames until the walker has collapsed (at most `limit`).
  static void StepUntilCollapsed(const Enemy& e, int limit = 600) {
    for (int f = 0; f < limit && e.state != ENEMY_WRECK_FALLING; ++f) Step();
    ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  }

  static bool EffectAt(double x, double y) {
    for (const Effect& effect : EffectTable) {
      if (effect.state != EFFECT_FREE && effect.x == x && effect.y == y) return true;
    }
    return false;
  }
};

// ---- the build ----------------------------------------------------------------

TEST_F(Stage42WalkerTest, BuildsItsTwentyFourPartsInTreeOrder) {
  Enemy& e = Place(Code(1, kStage42WalkerBossType), 20, kFloorRow - 1);
  ASSERT_EQ(e.state, ENEMY_ACTIVE);

  // In the order they are built: list, slot, type, attach point, angle,
  // parent slot (same list), variant.
  struct Row {
    bool front;
    int slot, type;
    double x, y;
    int angle, parent, param;
  };
  const Row rows[] = {
      {false, 0, 25, 37, -107, 0, -1, 0},  {false, 1, 25, 57, 0, 0, 0, 1},
      {false, 4, 27, 70, 0, 0, 1, 0},      {false, 2, 33, 70, 0, 0, 4, 0},
      {false, 3, 26, -50, 0, 0, 4, 8},     {false, 5, 24, 0, 0, 256, -1, 0},
      {false, 6, 24, 108, 0, 256, 5, 1},   {false, 7, 24, 146, 0, 256, 6, 2},
      {false, 11, 26, 0, -93, 0, -1, 0},   {false, 8, 28, -52, -5, 0, 11, 4},
      {false, 9, 28, -52, -5, 0, 11, 0},   {false, 10, 28, -37, -14, 0, 11, 5},
      {false, 12, 26, 0, 73, 0, 11, 1},    {false, 13, 29, 27, -34, 512, 11, 0},
      {false, 14, 29, 27, -34, 512, 11, 0}, {true, 0, 24, 0, 0, 768, -1, 0},
      {true, 1, 24, 108, 0, 768, 0, 1},    {true, 2, 24, 146, 0, 768, 1, 2},
      {true, 3, 25, 37, -107, 0, -1, 0},   {true, 4, 25, 57, 0, 0, 3, 1},
      {true, 7, 27, 70, 0, 0, 4, 0},       {true, 5, 33, 70, 0, 0, 7, 0},
      {true, 6, 26, -50, 0, 0, 7, 8},      {true, 8, 30, 52, -152, 0, -1, 0},
  };
  int built = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.front ? "front " : "back ") << r.slot);
    const int16_t index = r.front ? e.partListB[r.slot] : e.partListA[r.slot];
    // The pool was empty: the parts take its records in the order built.
    EXPECT_EQ(index, built);
    ++built;
    const EnemyPart* part = r.front ? Front(e, r.slot) : Back(e, r.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->type, r.type);
    EXPECT_EQ(part->owner, &e);
    EXPECT_EQ(part->listSlot, r.slot);
    EXPECT_EQ(part->inFrontList, r.front ? 1 : 0);
    EXPECT_DOUBLE_EQ(part->attachX, r.x);
    EXPECT_DOUBLE_EQ(part->attachY, r.y);
    EXPECT_EQ(part->drawAngle, r.angle);
    EXPECT_EQ(part->frame, r.param);
    EXPECT_EQ(part->parent, r.parent < 0 ? nullptr
                                         : (r.front ? Front(e, r.parent) : Back(e, r.parent)));
  }
  EXPECT_EQ(e.partCountA, 15);
  EXPECT_EQ(e.partCountB, 9);
  int owned = 0;
  for (const EnemyPart& p : EnemyPartPool.records) owned += p.owner == &e ? 1 : 0;
  EXPECT_EQ(owned, 24);
}

TEST_F(Stage42WalkerTest, SetsUpAsUndamageableArmourOnTheLoweredLift) {
  Enemy& e = Place(Code(1, kStage42WalkerBossType), 20, kFloorRow - 1);
  const double cellY = (kFloorRow - 1) * 32 + 16;
  EXPECT_EQ(e.state, ENEMY_ACTIVE);
  EXPECT_EQ(e.hp, -1);
  EXPECT_EQ(e.boxHalfWidth, 8);
  EXPECT_EQ(e.boxUp, 16);
  EXPECT_EQ(e.boxDown, 32);
  EXPECT_EQ(e.contactHalfWidth, 24);
  EXPECT_EQ(e.frame, -1);
  EXPECT_DOUBLE_EQ(e.viewMargin, 0);
  EXPECT_DOUBLE_EQ(e.despawnMargin, -1);
  // It stands on the bottom of its cell, 600 px down, on the lowered lift.
  EXPECT_DOUBLE_EQ(e.y, cellY + 16 - 32 + 600);
  EXPECT_EQ(e.facing, 0);
  EXPECT_EQ(Stage42WalkerChooseTarget(e), 1);
  EXPECT_EQ(RequestedSlot, 0);
}

TEST_F(Stage42WalkerTest, AFullPartPoolLeavesTheStageWithoutItsBoss) {
  struct Case {
    int room;
    bool built;
  };
  for (const Case c : {Case{23, false}, Case{24, true}}) {
    SCOPED_TRACE(c.room);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy* e = SetUpWithPartPoolRoom(c.room, Code(1, kStage42WalkerBossType), 640, 200);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state != ENEMY_FREE, c.built);
  }
}

// ---- the caption ----------------------------------------------------------------

TEST_F(Stage42WalkerTest, TypesItsNameOneCharacterEveryFourFramesAndClearsItAt320) {
  Enemy& e = Place(Code(1, kStage42WalkerBossType), 20, kFloorRow - 1);
  std::vector<std::string> seen(330);
  while (e.frameCount < 330) {
    const int32_t f = e.frameCount;
    Step();
    seen[f] = BossCaption;
  }
  struct Case {
    int frame;
    const char* caption;
  };
  const Case cases[] = {
      {1, ""},           {7, ""},           {8, "&"},
      {9, "&"},          {11, "&"},         {12, "& "},
      {16, "& Z"},       {20, "& ZA"},      {40, "& ZANDERK"},
      {64, "& ZANDERKOVIRAL"},              {67, "& ZANDERKOVIRAL"},
      {68, "& ZANDERKOVIRALT"},             {72, "& ZANDERKOVIRALT"},
      {319, "& ZANDERKOVIRALT"},            {320, ""},
      {329, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(seen[c.frame], c.caption);
  }
  EXPECT_EQ(std::strlen(kStage42WalkerCaption), 16u);
}

TEST_F(Stage42WalkerTest, KeepsTypingWhileStaggeringAndEmptiesTheLineEveryFrameOfItsFall) {
  Enemy& e = StandingWalker(900);
  MechAt(200, 0);
  e.forceDestroy = 1;
  Step();
  ASSERT_EQ(e.state, ENEMY_DESTROYED);
  while (e.state == ENEMY_DESTROYED && e.frameCount <= 12) Step();
  ASSERT_EQ(e.state, ENEMY_DESTROYED);
  EXPECT_STREQ(BossCaption, "& ");

  StepUntilCollapsed(e);
  for (int f = 0; f < 20; ++f) {
    std::strcpy(BossCaption, "& ZANDER");
    Step();
    EXPECT_STREQ(BossCaption, "") << "frame " << f;
  }
}

// ---- the core and the busy parts ------------------------------------------------

TEST_F(Stage42WalkerTest, OpensItsCoreAndCoverOnceTheLiftHasArrived) {
  struct Case {
    int16_t lift;
    int16_t coreBefore;
    int16_t coreAfter, coverAfter;
  };
  const Case cases[] = {
      {-1, 0, 0, 0}, {8, 0, 0, 0}, {9, 0, 0, 0}, {10, 0, 1, 2},
      // A core already open is left as its own handler keeps it.
      {10, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "lift " << c.lift << " core " << c.coreBefore);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(900, c.lift);
    Back(e, kStage42WalkerCoreSlot)->trigger = c.coreBefore;
    Back(e, kStage42WalkerCoverSlot)->trigger = 0;
    Step();
    EXPECT_EQ(Back(e, kStage42WalkerCoreSlot)->trigger, c.coreAfter);
    EXPECT_EQ(Back(e, kStage42WalkerCoverSlot)->trigger, c.coverAfter);
  }
}

TEST_F(Stage42WalkerTest, SumsWhatItsLasersAndArmsAreBusyWith) {
  struct Case {
    int16_t laserA, laserB, rocketFist, frontArm;
    int32_t lasers;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {110, 0, 0, 1, 110}, {-3, 70, -1, 3, 67}, {0, 0, -2, 2, 0}};
  Enemy& e = StandingWalker(900);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.laserA << " " << c.laserB);
    Back(e, kStage42WalkerFirstLaserSlot)->trigger = c.laserA;
    Back(e, kStage42WalkerSecondLaserSlot)->trigger = c.laserB;
    Back(e, kStage42WalkerBackLauncherSlot)->trigger = c.rocketFist;
    Front(e, kStage42WalkerFrontForearmSlot)->trigger = c.frontArm;
    // The back forearm and the launcher of the front arm are not read.
    Back(e, kStage42WalkerBackForearmSlot)->trigger = 5;
    Front(e, kStage42WalkerFrontLauncherSlot)->trigger = 7;
    Step();
    EXPECT_EQ(Stage42WalkerLasersBusy(e), c.lasers);
    EXPECT_EQ(Stage42WalkerRocketFistOut(e), c.rocketFist);
    EXPECT_EQ(Stage42WalkerArmAttack(e), c.frontArm);
  }
}

// ---- the walk -------------------------------------------------------------------

TEST_F(Stage42WalkerTest, KeepsFiveHundredFortyThenFourHundredPixelsFromTheMech) {
  // The view spans 640-1280 and the mech stands at 700: 540 px from it on
  // the walker's side is x 1240 (right of the walker at 1200), 400 px is
  // x 1100 (left of it).
  struct Case {
    int32_t frame;
    int16_t dir;
  };
  const Case cases[] = {{1, 1},     {300, 1},   {600, 1},   {601, -1},  {1000, -1},
                        {1199, -1}, {1200, 1},  {1800, 1},  {1801, -1}, {2399, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(1200);
    MechAt(700, 640);
    e.frameCount = c.frame;
    Step();
    EXPECT_EQ(e.moveDir, c.dir);
  }
}

TEST_F(Stage42WalkerTest, StopsWithinSixteenPixelsOfItsPoint) {
  // 540 px right of the mech at 700 is 1240.
  struct Case {
    double x;
    int16_t dir;
  };
  for (const Case c : {Case{1220, 1}, Case{1224, 0}, Case{1240, 0}, Case{1256, 0},
                       Case{1260, -1}}) {
    SCOPED_TRACE(c.x);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(c.x);
    MechAt(700, 640);
    Back(e, kStage42WalkerBackThighSlot)->work0 = 1;  // a foot lifted
    Step();
    EXPECT_EQ(e.moveDir, c.dir);
    // Once under way it walks to its point; arrived, it keeps choosing.
    EXPECT_EQ(Stage42WalkerChooseTarget(e), c.dir == 0 ? 1 : 0);
  }
}

TEST_F(Stage42WalkerTest, NeverHeadsForAPointLeftOfX672) {
  // The mech far left: 540 px right of it would be 624. With both feet
  // down the walker chooses its point every frame and stops there.
  Enemy& e = StandingWalker(900);
  MechAt(100, 0);
  double leftmost = e.x;
  for (int f = 0; f < 300; ++f) {
    Step();
    leftmost = std::min(leftmost, e.x);
  }
  EXPECT_GE(leftmost, 672 - 16);
  EXPECT_NEAR(e.x, 672, 16);
  EXPECT_EQ(e.moveDir, 0);
  EXPECT_LT(e.x, 900 - 200) << "it walked to its point";
}

TEST_F(Stage42WalkerTest, NeverWalksBeforeTheLiftHasArrived) {
  struct Case {
    int16_t lift;
    bool walks;
  };
  for (const Case c : {Case{-1, false}, Case{0, false}, Case{8, false}, Case{9, false},
                       Case{10, true}}) {
    SCOPED_TRACE(c.lift);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(1000, c.lift);
    MechAt(100, 0);
    Step(60);
    if (c.walks) {
      EXPECT_LT(e.x, 1000 - 100);
    } else {
      EXPECT_DOUBLE_EQ(e.x, 1000);
      EXPECT_DOUBLE_EQ(e.vx, 0);
    }
  }
}

TEST_F(Stage42WalkerTest, WalksThreePointTwoPixelsAFrameAndCarriesWhatItMoved) {
  Enemy& e = StandingWalker(1000);
  MechAt(100, 0);
  Step(20);
  EXPECT_DOUBLE_EQ(e.vx, -3.2);
  const double before = e.x;
  Step();
  EXPECT_DOUBLE_EQ(e.x, before - 3.2);
  EXPECT_NEAR(e.carryDX, -3.2, 1e-9);
}

TEST_F(Stage42WalkerTest, PausesBetweenStepsAndChoosesAgainOnThePausesLastFrame) {
  // hip pause, feet lifted (either thigh), choose flag before, then after
  // the frame; walks: whether the walker moved over the frames.
  struct Case {
    int16_t hipPause;
    bool footLifted;
    int32_t chooseAfter;
    bool walks;
  };
  const Case cases[] = {
      {0, false, 1, true},   // both feet down: a new point every frame
      {0, true, 0, true},    // mid-stride: it goes on as it went
      {24, true, 0, false},  // the pause: it stands
      {2, true, 0, false},
      {1, true, 1, false},   // the pause's last frame asks for a new point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pause " << c.hipPause << " lifted " << c.footLifted);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(1000);
    MechAt(100, 0);
    Step();  // it sets off left
    Back(e, kStage42WalkerBackThighSlot)->work0 = c.footLifted ? 1 : 0;
    Front(e, kStage42WalkerFrontHipSlot)->trigger = c.hipPause;
    Stage42WalkerChooseTarget(e) = 0;
    e.vx = 0;
    const double before = e.x;
    Step();
    EXPECT_EQ(Stage42WalkerChooseTarget(e), c.chooseAfter);
    EXPECT_EQ(e.x != before, c.walks);
  }
}

TEST_F(Stage42WalkerTest, GoesOnTheWayItWentUntilItChoosesAgain) {
  Enemy& e = StandingWalker(1000);
  MechAt(100, 0);  // the point lies left of it
  Step();
  // Mid-stride, walking right: it keeps on right though the point is left.
  Front(e, kStage42WalkerFrontThighSlot)->work0 = 1;
  Stage42WalkerChooseTarget(e) = 0;
  e.moveDir = e.lastMoveDir = 1;
  e.vx = 0;
  Step(5);
  EXPECT_EQ(e.moveDir, 1);
  EXPECT_GT(e.x, 1000);
  // Both feet down: it chooses again and turns to its point.
  Front(e, kStage42WalkerFrontThighSlot)->work0 = 0;
  Step(2);
  EXPECT_EQ(e.moveDir, -1);
}

TEST_F(Stage42WalkerTest, StandsWhileTheRocketFistIsOutAndSetsOffOnNoStrideWhileALaserOrArmWorks) {
  struct Case {
    const char* name;
    int16_t laser, rocketFist, frontArm;
    bool midStride;  // a point already chosen (no new one this frame)
    bool walks;
  };
  const Case cases[] = {
      {"idle", 0, 0, 0, false, true},
      {"rocket fist out", 0, -1, 0, false, false},
      {"rocket fist out mid-stride", 0, -1, 0, true, false},
      {"laser charging", 110, 0, 0, false, false},
      {"front arm attacking", 0, 0, 2, false, false},
      {"laser mid-stride", 110, 0, 0, true, true},
      {"front arm mid-stride", 0, 0, 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(1000);
    MechAt(100, 0);
    Step();
    Back(e, kStage42WalkerFirstLaserSlot)->trigger = c.laser;
    Back(e, kStage42WalkerBackLauncherSlot)->trigger = c.rocketFist;
    Front(e, kStage42WalkerFrontForearmSlot)->trigger = c.frontArm;
    Back(e, kStage42WalkerBackThighSlot)->work0 = c.midStride ? 1 : 0;
    Stage42WalkerChooseTarget(e) = c.midStride ? 0 : 1;
    e.vx = 0;
    const double before = e.x;
    Step();
    EXPECT_EQ(e.x != before, c.walks);
  }
}

// ---- the stagger and the collapse -------------------------------------------------

TEST_F(Stage42WalkerTest, WithItsCoreGoneStaggersLeftToX736InExplosions) {
  test_support::SoundSpy sounds;
  Enemy& e = StandingWalker(900);
  MechAt(700, 640);  // its point (1240) lies right of it: it goes left all the same
  // A laser still charging does not hold the stagger.
  Back(e, kStage42WalkerFirstLaserSlot)->trigger = 110;
  EnemyPart* body = Back(e, kStage42WalkerBodySlot);
  body->x = 880;
  body->y = 300;
  e.forceDestroy = 1;  // what the dying core does
  Step();
  ASSERT_EQ(e.state, ENEMY_DESTROYED);

  double lastX = e.x;
  int blasts = 0;
  while (e.state == ENEMY_DESTROYED) {
    ASSERT_LT(e.frameCount, 400);
    const bool blastFrame = e.frameCount % 32 == 0;
    const std::vector<int32_t> draws = PeekDraws(2);
    ShakeDuration = 0;
    Step();
    if (e.state != ENEMY_DESTROYED) break;
    EXPECT_EQ(e.moveDir, -1);
    EXPECT_LE(e.x, lastX);
    lastX = e.x;
    EXPECT_EQ(Back(e, kStage42WalkerCoverSlot)->trigger, 1) << "the cover shuts";
    if (blastFrame) {
      ++blasts;
      // First draw: y within 100 of the body; second: x within 64.
      EXPECT_TRUE(EffectAt(880 + draws[1] % 129 - 64, 300 + draws[0] % 201 - 100));
      EXPECT_EQ(ShakeDuration, 4);
    } else {
      EXPECT_EQ(ShakeDuration, 0);
    }
  }
  EXPECT_GE(blasts, 1);
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_LE(e.x, 736);
  EXPECT_GT(e.x, 736 - 2 * 3.2);
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_ROBOT_DOWN));
}

TEST_F(Stage42WalkerTest, AWalkerAlreadyLeftOf736CollapsesOnTheNextFrame) {
  struct Case {
    double x;
    bool collapsesAtOnce;
  };
  for (const Case c : {Case{600, true}, Case{736, true}, Case{740, false}}) {
    SCOPED_TRACE(c.x);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& e = StandingWalker(c.x);
    MechAt(100, 0);
    e.forceDestroy = 1;
    Step();
    ASSERT_EQ(e.state, ENEMY_DESTROYED);
    Step();
    EXPECT_EQ(e.state == ENEMY_WRECK_FALLING, c.collapsesAtOnce);
  }
}

TEST_F(Stage42WalkerTest, CollapsesWhereItsBodyWasRaisedAndFallsGainingPoint072AFrame) {
  test_support::SoundSpy sounds;
  RouteStagePart(42, kStage42LegPartType, RaiseBodyLikeALeg);
  Enemy& e = StandingWalker(700);
  MechAt(100, 0);
  e.forceDestroy = 1;
  Step();
  ASSERT_EQ(e.state, ENEMY_DESTROYED);
  const double y = e.y;
  ASSERT_EQ(e.visualOffsetY, kRaisedBy);
  Step();
  ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_DOUBLE_EQ(e.y, y + kRaisedBy);
  EXPECT_EQ(e.visualOffsetY2, 0);
  EXPECT_EQ(e.boxDown, 0);
  EXPECT_EQ(e.airborne, 1);
  EXPECT_DOUBLE_EQ(e.despawnMargin, -1);
  EXPECT_EQ(e.frameCount, 1);  // from 0 on the collapse frame
  EXPECT_EQ(e.subState, 0);
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_ROBOT_DOWN));
  EXPECT_TRUE(EffectAt(e.x, e.y));

  // It falls 37 px to the floor, 0.072 px a frame faster each frame.
  double lastVy = e.vy;
  int frames = 0;
  while (e.airborne == 1 && frames < 200) {
    EXPECT_EQ(ScrollUnlockArmed, 0);
    Step();
    ++frames;
    if (e.airborne == 0) break;
    EXPECT_NEAR(e.vy - lastVy, 0.072, 1e-6) << "frame " << frames;
    lastVy = e.vy;
  }
  ASSERT_EQ(e.airborne, 0);
  // The landing: the boss's death blast.
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_BOSS_DEATH));
  EXPECT_EQ(ProjectileClearTimer, kProjectileClearFrames);
  EXPECT_EQ(ShakeDuration, 60);
  EXPECT_EQ(ScrollUnlockArmed, 1);
  EXPECT_EQ(ExitDirection, 0);
  EXPECT_EQ(e.state, ENEMY_WRECK_FALLING) << "the wreck stays where it lies";
}

// ---- the release of the flying form ---------------------------------------------------

TEST_F(Stage42WalkerTest, LetsTheFlyingFormOutOnFrame48LandedOrNot) {
  struct Case {
    bool floorUnder;
    bool landedBefore48;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.floorUnder);
    ResetAllEnemies();
    ResetAllEnemyParts();
    FadingSlot = -1;
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, kFloorRow, c.floorUnder ? 1 : 0);
    // The floor it leaves through, and the cells around it.
    for (int16_t col = 6; col <= 18; ++col) {
      for (int16_t row = 88; row <= 97; ++row) SetTile(col, row, 1);
    }
    Enemy& e = StandingWalker(700);
    MechAt(100, 0);
    e.forceDestroy = 1;
    Step();
    StepUntilCollapsed(e);
    while (e.frameCount < 48) {
      Step();
      ASSERT_EQ(EnemyPool[kFlyingFormSlot].state, ENEMY_FREE) << "frame " << e.frameCount;
      EXPECT_EQ(GetTile(7, 89), 1);
    }
    EXPECT_EQ(e.airborne == 0, c.landedBefore48);
    EXPECT_EQ(FadingSlot, -1);
    Step();  // frame 48

    const Enemy& flying = EnemyPool[kFlyingFormSlot];
    EXPECT_NE(flying.state, ENEMY_FREE);
    EXPECT_EQ(flying.type, kStage42FlyingBossType);
    EXPECT_EQ(flying.mustKill, 0);
    EXPECT_DOUBLE_EQ(flying.x, e.x);
    EXPECT_NEAR(flying.y, e.y, 16);
    EXPECT_EQ(FadingSlot, 1);
    EXPECT_EQ(e.subState, kStage42WalkerReleased);
    EXPECT_EQ(CountEnemies(kStage42FlyingBossType), 1);
    for (int16_t col = 6; col <= 18; ++col) {
      for (int16_t row = 88; row <= 97; ++row) {
        const bool opened = col >= 7 && col <= 17 && row >= 89 && row <= 96;
        EXPECT_EQ(GetTile(col, row), opened ? 0 : 1) << col << ", " << row;
      }
    }
    Step(30);
    EXPECT_EQ(CountEnemies(kStage42FlyingBossType), 1) << "released once";
  }
}

TEST_F(Stage42WalkerTest, TheFlyingFormsSlotIsClearedOfItsHolderFirst) {
  Enemy& e = StandingWalker(700);
  MechAt(100, 0);
  e.forceDestroy = 1;
  Step();
  StepUntilCollapsed(e);
  while (e.frameCount < 48) Step();

  // A must-kill enemy with parts holds the slot as frame 48 comes.
  const int16_t mustKillBefore = MustKillCount;
  Enemy* holder = SpawnEnemyBasic(Code(1, 5), 300, 200, 0, 0, 0, 1, -45, 0, 0, 0, 0);
  ASSERT_EQ(holder, &EnemyPool[kFlyingFormSlot]);
  holder->state = ENEMY_ACTIVE;
  ASSERT_EQ(MustKillCount, mustKillBefore + 1);
  constexpr int32_t kHoldersMark = 424242;
  SpawnEnemyPartInBackList(0, 3, 0, 0, 0, *holder, nullptr, 0);
  SpawnEnemyPartInFrontList(2, 4, 0, 0, 0, *holder, nullptr, 0);
  std::vector<int16_t> holderParts = {holder->partListA[0], holder->partListB[2]};
  for (int16_t index : holderParts) {
    ASSERT_GE(index, 0);
    EnemyPartPool[index].work3 = kHoldersMark;
  }
  Step();  // frame 48

  EXPECT_EQ(EnemyPool[kFlyingFormSlot].type, kStage42FlyingBossType);
  EXPECT_NE(EnemyPool[kFlyingFormSlot].state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, mustKillBefore) << "the holder's must-kill count was given back";
  for (int16_t index : holderParts) {
    SCOPED_TRACE(index);
    EXPECT_NE(EnemyPartPool[index].work3, kHoldersMark) << "the holder's part lives on";
  }
  for (const EnemyPart& p : EnemyPartPool.records) EXPECT_NE(p.work3, kHoldersMark);
}

TEST_F(Stage42WalkerTest, TheWreckGoesOnceTheFlightHasClimbedAbove2450) {
  struct Case {
    uint8_t flight;
    double viewTop;
    bool gone;
  };
  const Case cases[] = {
      {0, 1000, false}, {0, 3000, false}, {1, 2450, false},
      {1, 3000, false}, {1, 2449, true},  {1, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flight " << int{c.flight} << " top " << c.viewTop);
    ResetAllEnemies();
    ResetAllEnemyParts();
    FlightMode = 0;
    CameraY = 0;
    Enemy& e = StandingWalker(700);
    MechAt(100, 0);
    e.forceDestroy = 1;
    Step();
    StepUntilCollapsed(e);
    FlightMode = c.flight;
    CameraY = -c.viewTop;
    // Never before the flying form is out.
    while (e.frameCount <= 48) {
      Step();
      ASSERT_EQ(e.state, ENEMY_WRECK_FALLING);
    }
    Step();  // frame 49
    EXPECT_EQ(e.state == ENEMY_FREE, c.gone);
  }
}

}  // namespace
