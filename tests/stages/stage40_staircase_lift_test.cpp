// Stage 40: the staircase lift's deck and its six steps, the ride that
// starts when the mech comes near and ends at deck y 3088, the zone and the
// camera's bottom bound it publishes, the steps that stop following a freed
// deck, the catch-up that walks a mech left behind back on board (and asks
// again after a missed jump), the flyers and drones pushed out of the zone,
// the flyer's late charge and the drone's hover, dive and blast.
#include "stages/stage40_staircase_lift.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "mech_on_stage.h"
#include "stage_harness.h"
#include "world/map_fixture.h"
#include "world/shots.h"
#include "world/stage_scripts.h"

namespace {

using stage_harness::Code;

// Figures of the stage as the game gives them.
constexpr double kSpeed = 0.8;
constexpr double kEndY = 3088;
constexpr double kHalfWidth = 192;
constexpr double kCameraBelow = 160;
constexpr int16_t kUp = 768;
constexpr int16_t kRight = 0;

// The map: 60 columns by 100 rows (3200 px), the floor in row 20 (top y 640).
constexpr int kStaircaseMapCols = 60;
constexpr int kStaircaseMapRows = 100;
constexpr int kFloor = 20;
constexpr double kStaircaseFloorTop = kFloor * 32;

class Stage40Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(40);
    map_test::UseEmptyMap(kStaircaseMapCols, kStaircaseMapRows);
    map_test::FillTileRow(kFloor);
    CameraBoundRight = StageBoundRight = kStaircaseMapCols * 32;
    CameraBoundBottom = StageBoundBottom = kStaircaseMapRows * 32;
    CameraBoundTop = 0;
  }

  // The deck from its map cell's centre (x, y), after its set-up frame:
  // it stands 16 px further right.
  static Enemy& SpawnDeck(double x, double y) {
    return SetUpObject(Code(3, 24), x, y, kStage40DeckParam);
  }

  static std::vector<Enemy*> Steps() {
    std::vector<Enemy*> steps;
    for (Enemy* e : LiveEnemies(24)) {
      if (e->frame == kStage40StepParam) steps.push_back(e);
    }
    return steps;
  }

  // One frame of the world with the mech and the stage's script.
  static void Frame() {
    mech_on_stage::WorldFrame();
    RunStageScript(40);
  }
};

// ---- the lift ----------------------------------------------------------------------

TEST_F(Stage40Test, TheDeckStandsRightOfItsCellWithSixStepsHangingBelowItInADiagonal) {
  PlayerX = 100;  // far from the deck: it waits
  Enemy& deck = SpawnDeck(640, 600);
  EXPECT_EQ(deck.x, 656);
  EXPECT_EQ(deck.y, 600);
  EXPECT_LT(deck.hp, 0);  // shots pass, nothing damages it
  EXPECT_EQ(deck.solidKind, kSolidKindBlock);
  EXPECT_EQ(deck.boxHalfWidth, 192);
  EXPECT_EQ(deck.boxUp, 16);
  EXPECT_EQ(deck.boxDown, 16);
  EXPECT_EQ(deck.viewMargin, 336);
  Step();
  struct Offset { double dx, dy; };
  const Offset offsets[] = {{128, 32}, {96, 64}, {64, 96}, {32, 128}, {0, 160}, {-32, 192}};
  const std::vector<Enemy*> steps = Steps();
  ASSERT_EQ(steps.size(), 6u);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i]->linkedEnemy, &deck);
    EXPECT_EQ(steps[i]->x, deck.x + offsets[i].dx);
    EXPECT_EQ(steps[i]->y, deck.y + offsets[i].dy);
    EXPECT_EQ(steps[i]->boxHalfWidth, 16);
    EXPECT_EQ(steps[i]->boxUp, 16);
    EXPECT_EQ(steps[i]->boxDown, 16);
    EXPECT_EQ(steps[i]->solidKind, kSolidKindBlock);
    EXPECT_EQ(steps[i]->frame, kStage40StepParam);  // no picture: invisible blocks
  }
}

TEST_F(Stage40Test, TheRideStartsOnceTheMechIsWithin176PxOfTheDecksMiddleOnBoardOrNot) {
  struct Case { double mechFromDeck; bool starts; };
  const Case cases[] = {{-176, false}, {-175.5, true}, {0, true}, {175.5, true}, {176, false},
                        {400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mechFromDeck);
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    ResetSolidEnemyList();
    PlayerX = -1000;
    Enemy& deck = SpawnDeck(640, 600);
    PlayerX = deck.x + c.mechFromDeck;
    PlayerY = 100;  // nowhere near standing on it
    ShakeOn = 0;
    Step();
    EXPECT_EQ(Stage40LiftRide(deck), c.starts ? STAGE40_LIFT_RIDING : STAGE40_LIFT_WAITING);
    EXPECT_EQ(ShakeOn != 0, c.starts);
    const double x = deck.x, y = deck.y;
    Step();
    EXPECT_NEAR(deck.x - x, c.starts ? kSpeed : 0.0, 1e-6);
    EXPECT_NEAR(deck.y - y, c.starts ? kSpeed : 0.0, 1e-6);
  }
}

TEST_F(Stage40Test, TheDeckRidesDownAndRightUntilY3088AndThenItsZoneIsGone) {
  PlayerX = -1000;
  Enemy& deck = SpawnDeck(640, 3000);
  PlayerX = deck.x;
  Step();
  const double startX = deck.x;
  int frames = 0;
  while (Stage40LiftRide(deck) == STAGE40_LIFT_RIDING && frames < 200) {
    // The zone follows the deck as it stood before this frame's move: its
    // right edge, its top, 336 px below it.
    EXPECT_EQ(StageScratch[kStage40ZoneRight], deck.lastSeenX + kHalfWidth);
    EXPECT_EQ(StageScratch[kStage40ZoneTop], deck.lastSeenY - 16);
    EXPECT_EQ(StageScratch[kStage40ZoneBottom], deck.lastSeenY + 336);
    Step();
    ++frames;
  }
  EXPECT_EQ(Stage40LiftRide(deck), STAGE40_LIFT_ARRIVED);
  EXPECT_GE(deck.y, kEndY);
  EXPECT_LT(deck.y, kEndY + kSpeed);
  EXPECT_NEAR(deck.x - startX, deck.y - 3000, 1e-6);  // as far right as down
  EXPECT_EQ(deck.vx, 0);
  EXPECT_EQ(deck.vy, 0);
  const double y = deck.y;
  Step(3);
  EXPECT_EQ(deck.y, y);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StageScratch[i], 0) << i;
}

TEST_F(Stage40Test, TheCameraSeesNoLowerThan160PxBelowTheDeckNorPastTheBoundAtItsSetUp) {
  CameraBoundBottom = 3200;
  PlayerX = -1000;
  Enemy& deck = SpawnDeck(640, 1000);
  struct Case { double deckY; int32_t bottom; };
  const Case cases[] = {{1000, 1160}, {2500.9, 2660}, {3039.5, 3199}, {3040, 3200}, {3088, 3200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deckY);
    deck.y = c.deckY;
    CameraBoundBottom = 3200;  // the stage events ease it back toward the map's bottom
    Step();
    EXPECT_EQ(CameraBoundBottom, c.bottom);
  }
}

TEST_F(Stage40Test, StepsFollowTheirDeckOnlyWhileTheLinkedRecordIsThatDeck) {
  PlayerX = -1000;
  Enemy& deck = SpawnDeck(640, 600);
  PlayerX = deck.x;
  Step(20);  // riding
  const std::vector<Enemy*> steps = Steps();
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0]->x, deck.x + 128);
  EXPECT_EQ(steps[0]->vx, kSpeed);
  std::vector<double> xs, ys;
  for (const Enemy* s : steps) {
    xs.push_back(s->x);
    ys.push_back(s->y);
  }
  // The deck is freed and its slot taken by a diving drone far away.
  const int16_t slot = deck.slot;
  deck.state = ENEMY_FREE;
  Step();
  Enemy* drone = Spawn(Code(3, 27), 1600, 200);
  ASSERT_NE(drone, nullptr);
  ASSERT_EQ(drone->slot, slot);
  Step(10);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i]->state, ENEMY_ACTIVE);
    EXPECT_EQ(steps[i]->x, xs[i]);
    EXPECT_EQ(steps[i]->y, ys[i]);
  }
}

// ---- the catch-up ------------------------------------------------------------------

// The catch-up reads the mech's place and footing; these tests set them as
// the mech's own step would leave them.
class Stage40CatchUpTest : public Stage40Test {
 protected:
  void SetUp() override {
    Stage40Test::SetUp();
    PlayerX = -1000;
    deck = &SpawnDeck(640, 584);
    Stage40LiftRide(*deck) = STAGE40_LIFT_RIDING;
    ControlMode = 0;
    PlayerBulletHitOverride = 0;
    PlayerAirAux = 0;
    PlayerBob = 0;
    PlayerVX = 0;
  }
  // The mech `fromDeck` px from the deck's middle, on the ground or not,
  // standing on the deck or not.
  void PutMech(double fromDeck, bool onGround, bool onDeck) {
    PlayerX = deck->x + fromDeck;
    PlayerAirState = onGround ? 0 : 3;
    RiddenEnemy = onDeck ? deck->slot : -1;
  }
  Enemy* deck = nullptr;
};

TEST_F(Stage40CatchUpTest, AMechLeftBehindOnTheGroundIsWalkedRightAndAskedToJumpWithin240Px) {
  struct Case { double fromDeck; bool onGround; bool walked; bool asked; };
  const Case cases[] = {
      {-200, true, true, true},      // behind the deck's left end, within reach
      {-300, true, true, false},     // walked, too far to jump yet
      {-200, false, false, false},   // in the air: not yet
      {-191, true, false, false},    // at the deck's end (it moves 0.8 first): not behind it
      {100, true, false, false},     // ahead of the deck
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fromDeck);
    Stage40LiftWalkingMechBack(*deck) = 0;
    ControlMode = 0;
    PlayerVX = 0;
    StageEventFlags[0] = -1;
    PutMech(c.fromDeck, c.onGround, false);
    Step();
    EXPECT_EQ(ControlMode, c.walked ? 1 : 0);
    EXPECT_EQ(PlayerBulletHitOverride, c.walked ? 1 : 0);
    EXPECT_EQ(PlayerVX, c.walked ? 3.0 : 0.0);
    EXPECT_EQ(StageEventFlags[0], c.asked ? 0 : -1);
    PlayerBulletHitOverride = 0;
  }
}

TEST_F(Stage40CatchUpTest, TheMechIsLetGoOnceItStandsOnTheDeck) {
  PutMech(-200, true, false);
  Step();
  ASSERT_EQ(ControlMode, 1);
  StageEventFlags[0] = 2;  // the jump has climbed
  PlayerAirAux = 5;
  PutMech(-150, true, true);
  Step();
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(PlayerBulletHitOverride, 0);
  EXPECT_EQ(StageEventFlags[0], -1);
  EXPECT_EQ(PlayerAirAux, 0);
  EXPECT_EQ(Stage40LiftWalkingMechBack(*deck), 0);
  // Standing on it, it is not walked again.
  PlayerVX = 0;
  Step();
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(PlayerVX, 0.0);
}

TEST_F(Stage40CatchUpTest, AJumpThatMissedTheDeckIsAskedForAgainOnceTheMechHasLanded) {
  struct Case { int16_t flag; bool onGround; int16_t want; };
  const Case cases[] = {
      {2, true, 0},    // its climb over and back on the ground: asked again
      {2, false, 2},   // still in the air: nothing new
      {1, true, 1},    // the jump's 16 frames still run
      {0, true, 0},    // asked and not yet begun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << (c.onGround ? " landed" : " in the air"));
    PutMech(-200, true, false);
    Step();
    ASSERT_EQ(Stage40LiftWalkingMechBack(*deck), 1);
    StageEventFlags[0] = c.flag;
    PlayerAirAux = c.flag == 1 ? 9 : 0;
    PutMech(-200, c.onGround, false);
    Step();
    EXPECT_EQ(StageEventFlags[0], c.want);
    EXPECT_EQ(ControlMode, 1) << "still walked after the deck";
  }
}

// ---- flyers and drones ---------------------------------------------------------------

TEST_F(Stage40Test, FlyersAndDronesInTheLiftsZoneArePushedUpAboveTheDeckElseRight) {
  struct Case { double x, y; bool pushed; int16_t angle; };
  // The zone: right edge 800, top 400, bottom 736.
  const Case cases[] = {
      {700, 360, false, 0},  // above the zone
      {700, 395, true, kUp},  // its box reaches the top, its centre above it
      {700, 560, true, kRight},
      {700, 740, true, kRight},  // its box still reaches the bottom
      {700, 790, false, 0},  // below
      {780, 560, true, kRight},
      {840, 560, false, 0},  // right of the zone
  };
  for (int32_t type : {25, 27}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << " at " << c.x << ", " << c.y);
      for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
      PutMechCircleAt(200, 300);
      Enemy& e = SetUpObject(Code(2, type), c.x, c.y);
      e.x = c.x;
      e.y = c.y;
      e.vx = e.vy = 0;
      e.speed = 0;
      e.spawnAngle = 300;
      StageScratch[kStage40ZoneRight] = 800;
      StageScratch[kStage40ZoneTop] = 400;
      StageScratch[kStage40ZoneBottom] = 736;
      Step();
      EXPECT_EQ(e.speed == kStage40ZonePushSpeed, c.pushed);
      if (c.pushed) {
        EXPECT_EQ(e.spawnAngle, c.angle);
      }
      // No zone once the ride is over.
      StageScratch[kStage40ZoneRight] = StageScratch[kStage40ZoneTop] = StageScratch[kStage40ZoneBottom] = 0;
      e.x = c.x;
      e.y = c.y;
      e.speed = 0;
      e.spawnAngle = 300;
      Step();
      EXPECT_NE(e.speed, kStage40ZonePushSpeed);
    }
  }
}

TEST_F(Stage40Test, FlyersAndDronesSetOffUpLeftWhenTheMechIsLeftElseDownRight) {
  struct Case { double mechX; int16_t heading; };
  const Case cases[] = {{100, 640}, {900, 128}};
  for (int32_t type : {25, 27}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", mech at " << c.mechX);
      for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
      PutMechCircleAt(c.mechX, 300);
      PlayerX = c.mechX;
      Enemy& e = SetUpObject(Code(2, type), 500, 100);
      EXPECT_EQ(e.spawnAngle, c.heading);
      EXPECT_EQ(e.despawnMargin, -1);
    }
  }
}

TEST_F(Stage40Test, AfterItsTimeAFlyerBrakesThenChargesAtTheMechAndIsGoneOffScreen) {
  PutMechCircleAt(320, 300);
  Enemy& flyer = SetUpObject(Code(2, 25), 500, 100);
  EXPECT_EQ(flyer.hp, 24);
  flyer.frameCount = 1600;
  flyer.speed = 1.0;
  Step();
  EXPECT_LT(flyer.subState, kStage40FlyerBraking) << "its time is 1600 frames";
  Step();
  EXPECT_EQ(flyer.subState, kStage40FlyerBraking);
  int frames = 0;
  while (flyer.subState == kStage40FlyerBraking && frames < 40) {
    Step();
    ++frames;
  }
  ASSERT_EQ(flyer.subState, kStage40FlyerCharging);
  EXPECT_EQ(flyer.spawnAngle, GetAngleTo(flyer.x, flyer.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0)));
  const double charged = flyer.speed;
  Step();
  EXPECT_NEAR(flyer.speed - charged, 0.1, 1e-9);
  Step(60);
  EXPECT_DOUBLE_EQ(flyer.speed, 4.8);
  for (int i = 0; i < 400 && flyer.state != ENEMY_FREE; ++i) Step();
  EXPECT_EQ(flyer.state, ENEMY_FREE);
}

TEST_F(Stage40Test, TheDroneCarriesItsFlameAndGlowAndRollsItsCruiseSpeed) {
  PutMechCircleAt(320, 300);
  const int32_t draw = PeekDraws(1)[0];
  Enemy& drone = SetUpObject(Code(2, 27), 500, 100);
  EXPECT_EQ(drone.hp, 64);
  EXPECT_GT(drone.scoreValue, 0);
  EXPECT_EQ(drone.hitRadius[0], 15);
  EXPECT_EQ(drone.boxHalfWidth, 16);
  EXPECT_EQ(drone.viewMargin, 32);
  EXPECT_EQ(drone.bodyAngle, kUp);
  EXPECT_EQ(drone.speed, 4.0);
  EXPECT_EQ(Stage40DroneCruise(drone), 5 + draw % 3);
  EXPECT_EQ(Stage40DroneSide(drone), drone.slot % 2 == 0 ? 60 : -60);
  const EnemyPart& flame = EnemyPartPool[drone.partListA[0]];
  EXPECT_EQ(flame.type, 24);
  EXPECT_EQ(flame.attachX, -18);
  EXPECT_EQ(flame.attachY, 0);
  const EnemyPart& glow = EnemyPartPool[drone.partListB[0]];
  EXPECT_EQ(glow.type, 21);
}

TEST_F(Stage40Test, TheDroneHoversAboveTheMechThenDivesFasterEachFrameAndBlowsUp) {
  map_test::UseEmptyMap(kStaircaseMapCols, kStaircaseMapRows);
  map_test::FillTileRow(11);  // the floor's top at y 352, in the view
  PutMechCircleAt(320, 300);
  PlayerDeathCounter = 0;
  Enemy& drone = SetUpObject(Code(2, 27), 200, 60);
  int frames = 0;
  while (drone.subState == 0 && frames < 600) {
    Step();
    ++frames;
  }
  ASSERT_EQ(drone.subState, 1) << "never dived";
  EXPECT_EQ(Stage40DroneHovering(drone), 1);
  EXPECT_EQ(drone.contactDamage, 1);
  while (drone.subState == 1 && frames < 900) {
    Step();
    ++frames;
  }
  ASSERT_EQ(drone.subState, 2);
  EXPECT_EQ(EnemyPartPool[drone.partListA[0]].work0, 1) << "the flame lit";
  // The dive speeds up by 1.6, 0.8, 0.4, 0.2 and then 0.1 a frame.
  std::vector<double> speeds = {drone.speed};
  for (int i = 0; i < 6 && drone.state == ENEMY_ACTIVE; ++i) {
    Step();
    speeds.push_back(drone.speed);
  }
  ASSERT_EQ(speeds.size(), 7u) << "crashed before its sixth dive frame";
  EXPECT_EQ(speeds[0], 0.0);
  const double pushes[] = {1.6, 0.8, 0.4, 0.2, 0.1, 0.1};
  for (size_t i = 1; i < speeds.size(); ++i) {
    EXPECT_NEAR(speeds[i] - speeds[i - 1], pushes[i - 1], 1e-9) << i;
  }
  for (int i = 0; i < 200 && drone.state != ENEMY_FREE; ++i) Step();
  EXPECT_EQ(drone.state, ENEMY_FREE);
  bool blast = false;
  for (int s = kHostileShotSlotsFirst; s < kShotPoolSize; ++s) {
    blast = blast || (Shots.state[s] != 0 && Shots.kind[s] == 3);
  }
  EXPECT_TRUE(blast) << "no blast where it crashed";
}

}  // namespace
