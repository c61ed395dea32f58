// The set pieces of stages 1, 2, 12, 13 and 14: the stage-1 container,
// lift and truck; the stage-2 truck ride; the carrier departure and arrival
// scripts; the bursting buildings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/input.h"
#include "stages/stage01_lift_and_truck.h"
#include "stages/stage02_truck_ride.h"
#include "stage_harness.h"
#include "world/player.h"

namespace {

using stage_harness::Code;

class SetPieceTest : public stage_harness::StageSetTest {};

// ---- stage 1 ----------------------------------------------------------------------

TEST_F(SetPieceTest, DropContainerLandsOnceWithSixDustCloudsThenRestsOneStepLower) {
  OnStage(1);
  Enemy* c = Spawn(Code(1, 24), 304, 100);
  ASSERT_NE(c, nullptr);
  Step();  // set-up
  EXPECT_EQ(ControlMode, 2);
  EXPECT_DOUBLE_EQ(c->x, 320);
  // The fall: 2.4 px per frame from -480; it lands on the first frame its y
  // reaches 96.
  double y = -480;
  int landing = 0;
  while (y < 96) {
    y += 2.4;
    ++landing;
  }
  Step(landing - 1);
  EXPECT_EQ(CountEffects(30), 0);
  Step();
  EXPECT_EQ(CarrierSceneStep(*c), 1);
  EXPECT_EQ(CountEffects(30), 6);
  EXPECT_DOUBLE_EQ(c->y, y);
  Step(30);
  EXPECT_EQ(CountEffects(30), 6);  // no second burst
  EXPECT_DOUBLE_EQ(c->y, y + 2.4);
  // The clouds of the left then right side, at the landing position.
  int left = 0;
  for (const Effect& e : EffectTable) {
    if (e.state != EFFECT_FREE && e.kind == 30) left += e.x < 320 ? 1 : 0;
  }
  EXPECT_EQ(left, 3);
  Step(40);  // six pictures of nine frames and nine of nothing: all gone
  EXPECT_EQ(CountEffects(30), 0);
}

TEST_F(SetPieceTest, LiftLevelOf9000StillCarriesTheTruckButStopsTheDeck) {
  OnStage(1);
  struct Case {
    double level;
    bool truckRides;  // the truck sits on the lift and stands
    bool deckFollows;
  };
  const Case cases[] = {{8999, true, true}, {9000, true, false}, {9000.5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetUp();
    OnStage(1);
    Enemy* container = Spawn(Code(1, 24), 304, 100);
    Enemy* truck = Spawn(Code(1, 26), 320, 48, 0, 1);
    ASSERT_NE(container, nullptr);
    ASSERT_NE(truck, nullptr);
    Step();
    const EnemyPart& deck = EnemyPartPool[container->partListA[0]];
    const double deckY = deck.y;
    LiftLevel = c.level;
    Step();
    EXPECT_DOUBLE_EQ(truck->point0X, c.truckRides ? 0 : 0.05);
    EXPECT_EQ(deck.y == c.level - 96, c.deckFollows);
    if (!c.deckFollows) {
      EXPECT_DOUBLE_EQ(deck.y, deckY);
    }
  }
}

TEST_F(SetPieceTest, LiftRideEndsAt400WithLiftLevel9999) {
  OnStage(1);
  Enemy* pod = Spawn(Code(1, 25), 336, 100);
  ASSERT_NE(pod, nullptr);
  Step();
  EXPECT_EQ(LiftLevel, 0);
  int frames = 0;
  while (CountEnemies(27) == 0 && frames < 400) {
    Step();
    ++frames;
  }
  Enemy* lift = FindEnemy(27);
  Enemy* truck = FindEnemy(26);
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(truck, nullptr);
  EXPECT_DOUBLE_EQ(lift->y, 128);
  EXPECT_EQ(lift->solidKind, kSolidKindBlock);
  while (LiftLevel < 9000 && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(LiftLevel, 9999);
  EXPECT_EQ(CountEnemies(27), 0);
  // The truck came down with the lift and stands on the floor below it.
  EXPECT_EQ(truck->state, ENEMY_ACTIVE);
  EXPECT_GT(truck->y, 300);
}

TEST_F(SetPieceTest, TruckClearsTheStageOnceMoreThan288PxOffScreen) {
  OnStage(1);
  struct Case {
    double x;
    bool clears;
  };
  for (const Case c : {Case{900, false}, Case{928, false}, Case{929, true}}) {
    SCOPED_TRACE(c.x);
    SetUp();
    OnStage(1);
    LiftLevel = 200;  // still on the lift: the truck stands
    Enemy* truck = Spawn(Code(1, 26), c.x, 48, 0, 1);
    ASSERT_NE(truck, nullptr);
    Step(2);
    EXPECT_EQ(StageClearFlag, c.clears ? 1 : 0);
    EXPECT_EQ(StageClearCounter, c.clears ? 159 : 0);
    EXPECT_EQ(truck->state == ENEMY_FREE, c.clears);
  }
}

TEST_F(SetPieceTest, TruckAcceleratesAfterTheRideAndPuffsOnlyAbove3) {
  OnStage(1);
  LiftLevel = 9999;
  Enemy* truck = Spawn(Code(1, 26), 100, 384, 0, 1);
  ASSERT_NE(truck, nullptr);
  Step();
  int firstPuff = 0;
  for (int k = 1; k <= 128 && firstPuff == 0; ++k) {
    Step();
    if (CountEffects(19) > 0) firstPuff = k;
  }
  // Speed 0.05 x k passes 3 at k 61; the first multiple of 5 after that.
  EXPECT_EQ(firstPuff, 65);
  Step(65);
  EXPECT_DOUBLE_EQ(truck->point0X, 6.4);
}

// ---- stage 2 ----------------------------------------------------------------------

class TruckRideTest : public SetPieceTest {
 protected:
  Enemy& StartRide(double x = 200) {
    OnStage(2);
    Enemy* truck = Spawn(Code(1, 26), x, 400);
    EXPECT_NE(truck, nullptr);
    Step();
    return *truck;
  }
  // A body that has no behaviour on stage 2, open to shots, overlapping the
  // truck's front circle.
  static Enemy& Victim(int slot, const Enemy& truck, int16_t contactMode = 2, uint8_t thrown = 0) {
    Enemy& v = PlaceEnemy(slot, truck.x + 80, truck.y, 16, 50);
    v.type = 30;
    v.contactMode = contactMode;
    v.thrown = thrown;
    return v;
  }
};

TEST_F(TruckRideTest, TruckRunsOverOnlyBodiesOfBands1And2ThatShotsCanHitAndNoThrownOne) {
  Enemy& truck = StartRide();
  EXPECT_EQ(ControlMode, 2);
  struct Case {
    int slot;
    int16_t contactMode;
    uint8_t thrown;
    bool crushed;
  };
  const Case cases[] = {
      {250, 2, 0, true},  {320, 3, 0, true},  {251, 1, 0, false},
      {252, 2, 1, false}, {400, 2, 0, false},  // foreground band
  };
  for (const Case& c : cases) Victim(c.slot, truck, c.contactMode, c.thrown);
  // The truck's own pass alone: a thrown body also dies by the framework's
  // thrown-body rule when it meets another body.
  UpdateStage02Truck(truck);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(EnemyPool[c.slot].state == ENEMY_DESTROYED, c.crushed);
  }
  EXPECT_EQ(TruckBrakingFrames(truck), 0);  // no wall among them
}

TEST_F(TruckRideTest, FirstWallStartsBrakingOnceThenTheMechIsThrownAndLands) {
  Enemy& truck = StartRide();
  Step(159);
  EXPECT_DOUBLE_EQ(truck.x, 170);  // stands until its engine starts at 160
  Step(3);  // the engine starts; the walk takes a frame to get going
  EXPECT_GT(truck.x, 170);
  Enemy* wall = Spawn(Code(1, 27), truck.x + 80, truck.y + 16);
  ASSERT_NE(wall, nullptr);
  Step(2);  // the wall's set-up, then the hit
  EXPECT_EQ(TruckBrakingFrames(truck), 1);
  EXPECT_EQ(wall->state, ENEMY_FREE);  // burst into rubble
  EXPECT_GT(CountEffects(24), 0);
  Victim(260, truck, 2, 0).type = 27;  // a second wall while braking
  Step();
  EXPECT_EQ(EnemyPool[260].state, ENEMY_FREE);
  EXPECT_EQ(TruckBrakingFrames(truck), 2);  // braking not restarted
  EXPECT_EQ(truck.frame, 4);
  Step(37);  // pictures 3, 2, 1 at braking frames 10, 20, 30
  EXPECT_EQ(truck.frame, 1);
  EXPECT_EQ(ControlMode, 2);
  CursorX = 0;
  Step();
  EXPECT_EQ(truck.frame, 0);
  EXPECT_EQ(ControlMode, 1);
  EXPECT_DOUBLE_EQ(PlayerVX, 6.4);
  EXPECT_DOUBLE_EQ(PlayerVY, -9.6);
  EXPECT_EQ(PlayerAirState, 1);
  EXPECT_EQ(CursorX, 0);  // not yet: the pointer is moved only in mode 1
  Step();
  EXPECT_EQ(CursorX, 600);
  EXPECT_EQ(CursorY, 240);
  PlayerAirState = 0;  // landed
  Step();
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(truck.solidKind, kSolidKindBlock);
  EXPECT_EQ(truck.boxHalfWidth, 128);
  WindStrength = 6.4;
  CursorX = 0;
  Step();
  EXPECT_DOUBLE_EQ(WindStrength, 6.0);
  EXPECT_EQ(CursorX, 0);
}

// ---- the carrier scenes -------------------------------------------------------------

// Every carrier and lift frame: it comes down at its speed and lands on the
// first frame its y reaches its landing height (the containers of stages 1
// and 12 with six dust clouds), brakes into its hover, sends what it brings,
// and once the ride is over climbs at its step toward its top speed; the lift
// frame of stages 12 and 36 and the exit carrier of stage 13 clear the stage
// once above -128.
TEST_F(SetPieceTest, EachCarrierLandsBrakesSendsItsLoadAndClimbsAsItsSceneSays) {
  struct Case {
    int16_t stage;
    int32_t type;
    double startY, fallSpeed, landY;
    int dust;
    double hover;
    int brakeFrames;                 // from the landing to the hover
    int32_t sends, alsoSends;        // enemy types sent at the hover (0: none)
    double climbStep, climbSpeed;    // after the ride (0, 0: it stays)
    bool clears;
  };
  static constexpr Case kCases[] = {
      {1, 25, -128, 1.6, 256, 0, 0, 1, 27, 26, 0, 0, false},
      {12, 24, -480, 2.4, 96, 6, 0, 1, 26, 0, 0.12, -2.4, false},
      {12, 25, -128, 1.6, 256, 0, 0, 1, 0, 0, 0.08, -1.6, true},
      {36, 25, -128, 1.6, 256, 0, 0, 1, 0, 0, 0.08, -1.6, true},
      {13, 24, -496, 2.4, 56, 0, -0.12, 42, 26, 0, 0.06, -2.4, false},
      {13, 25, -128, 1.6, 192, 0, -0.08, 42, 0, 0, 0.04, -1.6, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " type " << c.type);
    SetUp();
    OnStage(c.stage);
    Enemy* carrier = Spawn(Code(1, c.type), 320, 100);
    ASSERT_NE(carrier, nullptr);
    Step();  // set-up
    ASSERT_EQ(carrier->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(carrier->y, c.startY);
    EXPECT_NEAR(carrier->vy, c.fallSpeed, 1e-9);
    double y = c.startY;
    int fall = 0;
    while (y < c.landY) {
      y += c.fallSpeed;
      ++fall;
    }
    Step(fall - 1);
    EXPECT_EQ(CarrierSceneStep(*carrier), 0);
    Step();
    EXPECT_EQ(CarrierSceneStep(*carrier), 1);
    EXPECT_NEAR(carrier->y, y, 1e-9);
    EXPECT_EQ(CountEffects(30), c.dust);
    int brake = 0;
    while (CarrierSceneStep(*carrier) == 1 && brake < 100) {
      EXPECT_EQ(CountEnemies(26) + CountEnemies(27), 0);  // nothing sent before the hover
      Step();
      ++brake;
    }
    EXPECT_EQ(brake, c.brakeFrames);
    EXPECT_EQ(CarrierSceneStep(*carrier), 2);
    EXPECT_NEAR(carrier->vy, c.hover, 1e-9);
    for (int32_t type : {c.sends, c.alsoSends}) {
      if (type != 0) {
        EXPECT_EQ(CountEnemies(type), 1) << "type " << type;
      }
    }
    EXPECT_EQ(CountEnemies(26) + CountEnemies(27),
              (c.sends != 0 ? 1 : 0) + (c.alsoSends != 0 ? 1 : 0));
    // The load is taken away and the ride ends.
    for (Enemy& e : EnemyPool.records) {
      if (&e != carrier && e.state != ENEMY_FREE) e.state = ENEMY_FREE;
    }
    Step(5);
    EXPECT_NEAR(carrier->vy, c.hover, 1e-9);  // it hovers while the ride runs
    LiftLevel = 9999;
    // It moves by its speed, then the speed steps toward the top speed; the
    // clear comes on the first frame it stands above -128.
    double speed = carrier->vy;
    bool above = false;
    for (int frame = 0; frame < 600 && !above; ++frame) {
      SCOPED_TRACE(testing::Message() << "climbing frame " << frame);
      const double expectedY = carrier->y + speed;
      Step();
      speed = std::max(speed - c.climbStep, c.climbSpeed);
      ASSERT_NEAR(carrier->y, expectedY, 1e-9);
      ASSERT_NEAR(carrier->vy, speed, 1e-9);
      above = carrier->y < -128;
      ASSERT_EQ(StageClearFlag != 0, c.clears && above);
    }
    EXPECT_EQ(above, c.climbSpeed < 0);
    if (c.clears) {
      EXPECT_EQ(StageClearCounter, 159);
      EXPECT_EQ(CarrierSceneStep(*carrier), 3);
    }
  }
}

// ---- stages 12 and 36 ----------------------------------------------------------------

TEST_F(SetPieceTest, DepartureWalksTheMechOnTheLiftCarriesItUpAndClears) {
  for (int16_t stage : {12, 36}) {
    SCOPED_TRACE(stage);
    SetUp();
    OnStage(stage);
    PlayerX = 200;
    Enemy* carrier = Spawn(Code(1, 24), 304, 100);
    Enemy* pod = Spawn(Code(1, 25), 336, 100);
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(pod, nullptr);
    Step();
    EXPECT_EQ(ControlMode, 1);
    bool walked = false;
    bool hidden = false;
    int frames = 0;
    while (StageClearFlag == 0 && frames < 3000) {
      PlayerX += PlayerVX;  // the held mech walks at the speed it is given
      Step();
      ++frames;
      if (PlayerVX == 3) walked = true;
      if (ControlMode == 2 && !hidden) {
        hidden = true;
        EXPECT_EQ(LiftLevel, 9999);
        EXPECT_DOUBLE_EQ(PlayerX, 416);
      }
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(StageClearCounter, 159);
    EXPECT_LT(pod->y, -128);
    EXPECT_LT(carrier->vy, 0);  // climbing away too
  }
}

// ---- stage 13 ----------------------------------------------------------------------

TEST_F(SetPieceTest, ArrivalSetsTheMechDownWaitsForItsJumpAndClears) {
  OnStage(13);
  Enemy* carrier = Spawn(Code(1, 24), 304, 100);
  Enemy* exitCarrier = Spawn(Code(1, 25), 336, 100);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(exitCarrier, nullptr);
  Step();
  EXPECT_EQ(ControlMode, 2);
  int frames = 0;
  while (CountEnemies(26) == 0 && frames < 400) {
    Step();
    ++frames;
  }
  Enemy* lift = FindEnemy(26);
  ASSERT_NE(lift, nullptr);
  EXPECT_DOUBLE_EQ(carrier->vy, -0.12);
  EXPECT_EQ(ControlMode, 1);
  EXPECT_DOUBLE_EQ(PlayerX, lift->x);
  EXPECT_DOUBLE_EQ(PlayerY, lift->y - 128);
  while (CarrierLiftStep(*lift) == 0 && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_DOUBLE_EQ(PlayerVX, 3);
  // The mech walks right; the lift waits until it is 180 px out and airborne.
  for (int i = 0; i < 200; ++i) {
    PlayerX += PlayerVX;
    Step();
    if (StageEventFlags[0] == 0) StageEventFlags[0] = 1;  // the jump of the stage events
    if (PlayerX < lift->x + 180) {
      EXPECT_EQ(CarrierLiftStep(*lift), 1);
    }
  }
  EXPECT_EQ(CarrierLiftStep(*lift), 2);
  while (StageClearFlag == 0 && frames < 4000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(StageClearFlag, 1);
  EXPECT_EQ(StageClearCounter, 159);
  EXPECT_EQ(LiftLevel, 9999);
  EXPECT_LT(exitCarrier->y, -128);
  EXPECT_EQ(ControlMode, 1);
}

// ---- stage 14 ----------------------------------------------------------------------

TEST_F(SetPieceTest, BuildingBurstsOnlyStrictlyBetween320And352PxAndReleasesItsEnemy) {
  struct Case {
    int16_t param;
    double playerOffset;  // from the building's centre
    bool bursts;
    int32_t released;
  };
  const Case cases[] = {
      {0, 320, false, -1}, {0, 321, true, 14},  {0, 351, true, 14}, {0, 352, false, -1},
      {1, -336, true, 14}, {1, 336, false, -1}, {2, 336, true, 3},  {5, -336, true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param * 1000 + c.playerOffset);
    SetUp();
    OnStage(14);
    Enemy* b = Spawn(Code(1, 24), 192, 100, c.param);
    ASSERT_NE(b, nullptr);
    Step();
    const bool large = c.param < 2;
    EXPECT_DOUBLE_EQ(b->x, 320);
    EXPECT_DOUBLE_EQ(b->y, large ? 196 : 164);
    PlayerX = 320 + c.playerOffset - PlayerHitOffsetX[0];
    Step(2);
    EXPECT_EQ(b->state, c.bursts ? 4 : ENEMY_ACTIVE);
    EXPECT_EQ(b->frame, (large ? 0 : 1) + (c.bursts ? 2 : 0));
    if (c.bursts) {
      const Enemy* out = FindEnemy(c.released);
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->slot >= 288 && out->slot < 388, c.released == 14);
      EXPECT_GT(CountEffects(24), 0);
    }
  }
}

}  // namespace
