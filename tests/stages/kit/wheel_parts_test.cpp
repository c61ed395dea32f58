// The wheels of the railway stages on the spawn harness (seed 1): the train
// wheel rolling with its owner's speed and keeping to the rails under a
// bobbing body, the hub spinning on stage 19 and turning with its owner on
// stage 18, the spoke's tip circle that is there only while the spoke points
// down, and the burst of hub and spokes when the wheel goes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage_harness.h"
#include "stages/kit/wheel_parts.h"
#include "support/sound_spy.h"
#include "world/effects.h"

namespace {

using stage_harness::Code;

// An owner with no behaviour of its own on stages 18 and 19: the tests move
// it by hand.
constexpr int32_t kBareOwnerType = 30;
constexpr int32_t kSmallDebrisType = 28;

class WheelPartsTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    RouteWheelParts(18);
    RouteWheelParts(19);
    OnStage(19);
  }

 public:
  static Enemy& BareOwner(double x, double y) {
    Enemy* owner = Spawn(Code(3, kBareOwnerType), x, y);
    EXPECT_NE(owner, nullptr);
    owner->state = ENEMY_ACTIVE;
    return *owner;
  }

  static Enemy& GiantWheel(double x, double y) {
    Enemy& owner = BareOwner(x, y);
    EXPECT_TRUE(BuildWheelHubAndSpokes(owner));
    return owner;
  }

  static EnemyPart& Spoke(const Enemy& owner, int i) {
    EnemyPart* spoke = GetBackPart(owner, 1 + i);
    EXPECT_NE(spoke, nullptr);
    return *spoke;
  }

  // The angle from a to b worked out with the library's arc tangent, in
  // 1024 units.
  static double AngleBetween(double ax, double ay, double bx, double by) {
    const double a = std::atan2(by - ay, bx - ax) * 512 / std::numbers::pi;
    return a < 0 ? a + 1024 : a;
  }

  static int CountEffectsOfKinds(int first, int last) {
    int n = 0;
    for (int kind = first; kind <= last; ++kind) n += CountEffects(kind);
    return n;
  }
};

// ---- the train wheel ---------------------------------------------------------------

TEST_F(WheelPartsTest, ATrainWheelRollsByItsOwnersSpeedOnTheGroundOnly) {
  // Each frame a wheel turns by |vx| x 60 / 7, truncated, plus 1, the way
  // its owner moves; not at all while its owner stands or is in the air.
  struct Case {
    double vx;
    uint8_t airborne;
    int turn;
  };
  const Case cases[] = {{8.0, 0, 69}, {-8.0, 0, -69}, {2.4, 0, 21}, {0.0, 0, 0}, {8.0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "vx " << c.vx << " airborne " << int(c.airborne));
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& car = BareOwner(400, 300);
    ASSERT_TRUE(BuildPartTree(car, kFourTrainWheels));
    car.vx = c.vx;
    car.airborne = c.airborne;
    Step();
    int16_t before[4];
    for (int i = 0; i < 4; ++i) {
      EnemyPart* wheel = GetBackPart(car, i);
      ASSERT_NE(wheel, nullptr);
      EXPECT_EQ(wheel->viewMargin, 11);
      before[i] = wheel->phase;
    }
    Step();
    for (int i = 0; i < 4; ++i) {
      const EnemyPart& wheel = *GetBackPart(car, i);
      EXPECT_EQ(wheel.phase, WrapAngleUnits(before[i] + c.turn)) << "wheel " << i;
      EXPECT_EQ(wheel.drawAngle, wheel.phase);
    }
  }
}

TEST_F(WheelPartsTest, TrainWheelsStartAtTheirOwnAnglesAndEightWheelsMakeTwoGroups) {
  Enemy& car = BareOwner(400, 300);
  ASSERT_TRUE(BuildPartTree(car, kEightTrainWheels));
  Step();  // set up, standing: the wheels keep the angles they were built with
  const int16_t starts[] = {0, 128, 192, 368, 0, 128, 192, 368};
  const int16_t xs[] = {-176, -123, -69, -16, 16, 69, 123, 176};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const EnemyPart& wheel = *GetBackPart(car, i);
    EXPECT_EQ(wheel.phase, starts[i]);
    EXPECT_DOUBLE_EQ(wheel.x, 400 + xs[i]);
  }
}

TEST_F(WheelPartsTest, TheWheelsStayOnTheRailsWhileTheBodyBobs) {
  constexpr double kRestY = 300;
  Enemy& car = BareOwner(400, kRestY);
  ASSERT_TRUE(BuildPartTree(car, kFourTrainWheels));
  for (int bob : {-1, 0, 1, 2, 0}) {
    SCOPED_TRACE(bob);
    RideBob(car) = bob;
    car.y = kRestY + bob;
    Step();
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(GetBackPart(car, i)->y, kRestY + 22);
  }
}

TEST_F(WheelPartsTest, ATrainWheelGoesWithItsOwner) {
  Enemy& car = BareOwner(400, 300);
  ASSERT_TRUE(BuildPartTree(car, kFourTrainWheels));
  Step();
  EnemyPart* wheels[4];
  for (int i = 0; i < 4; ++i) wheels[i] = GetBackPart(car, i);
  car.state = ENEMY_DESTROYED;
  Step();
  for (EnemyPart* wheel : wheels) EXPECT_EQ(wheel->state, PART_DESTROYED);
  Step();
  for (EnemyPart* wheel : wheels) EXPECT_EQ(wheel->state, PART_FREE);
}

// ---- the hub ------------------------------------------------------------------------

TEST_F(WheelPartsTest, TheHubSpinsOnItsOwnOnStage19AndTurnsWithItsOwnerOnStage18) {
  struct Case {
    int16_t stage;
    int16_t bodyAngle;
    int frames;
    double angle;
  };
  const Case cases[] = {
      {19, 100, 1, 780},   // built at 768, 12 units a frame from its first
      {19, 100, 5, 828},
      {19, 300, 30, 104},  // 768 + 360, past a whole turn
      {18, 300, 1, 300},
      {18, 900, 7, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " frames " << c.frames);
    ResetAllEnemies();
    ResetAllEnemyParts();
    OnStage(c.stage);
    Enemy& wheel = GiantWheel(600, 200);
    wheel.bodyAngle = c.bodyAngle;
    Step(c.frames);
    const EnemyPart& hub = *GetBackPart(wheel, kWheelHubSlot);
    EXPECT_DOUBLE_EQ(hub.drawAngle, c.angle);
    EXPECT_DOUBLE_EQ(hub.x, 600);
    EXPECT_DOUBLE_EQ(hub.y, 200);
    EXPECT_EQ(hub.hitRadius[0], 160);
    EXPECT_EQ(hub.hp, -1);
    EXPECT_EQ(hub.crushes, 1);
  }
}

// ---- the spokes ---------------------------------------------------------------------

TEST_F(WheelPartsTest, ASpokesTipCircleComesAndGoesAsItPointsDownAndAway) {
  Enemy& wheel = GiantWheel(600, 200);
  const EnemyPart& hub = *GetBackPart(wheel, kWheelHubSlot);
  int withTip = 0, withoutTip = 0;
  for (int frame = 0; frame < 90; ++frame) {
    Step();
    for (int i = 0; i < kWheelSpokeCount; ++i) {
      const EnemyPart& spoke = Spoke(wheel, i);
      SCOPED_TRACE(testing::Message() << "frame " << frame << " spoke " << i);
      EXPECT_NEAR(std::hypot(spoke.x - hub.x, spoke.y - hub.y), 128, 1e-9);
      const double pointing = AngleBetween(hub.x, hub.y, spoke.x, spoke.y);
      // Within a unit of the ends the truncation decides; those frames say
      // nothing.
      if (std::abs(pointing - 192) < 1 || std::abs(pointing - 321) < 1) continue;
      const bool down = pointing > 192 && pointing < 321;
      EXPECT_EQ(spoke.hitRadius[3] == 7, down);
      EXPECT_EQ(spoke.hitRadius[3] == 0, !down);
      EXPECT_EQ(spoke.hitRadius[0], 26);
      EXPECT_EQ(spoke.contactDamage, 201);
      (down ? withTip : withoutTip) += 1;
    }
  }
  EXPECT_GT(withTip, 0);
  EXPECT_GT(withoutTip, 0);
}

TEST_F(WheelPartsTest, OneSpokeGainsAndLosesItsTipAsTheWheelTurns) {
  Enemy& wheel = GiantWheel(600, 200);
  const EnemyPart& spoke = Spoke(wheel, 0);
  // Spoke 0 starts pointing up (768) and the hub turns 12 a frame: it points
  // down (192-320) from its 38th frame to its 48th, and at no other time in
  // the wheel's first turn.
  for (int frame = 1; frame <= 85; ++frame) {
    Step();
    SCOPED_TRACE(frame);
    const int angle = (768 + 12 * frame) % 1024;
    EXPECT_NEAR(spoke.drawAngle, angle, 1);
    EXPECT_EQ(spoke.hitRadius[3] > 0, frame >= 38 && frame <= 48);
  }
}

// ---- the burst ----------------------------------------------------------------------

TEST_F(WheelPartsTest, TheBurstHubThrowsFourFireballsAndEachSpokeItsPieceOnceInTheFrameAfter) {
  test_support::SoundSpy sounds;
  // The small pieces stay where they are made (their flight is stage 19's).
  RouteStageEnemy(19, kSmallDebrisType, nullptr);
  Enemy& wheel = GiantWheel(600, 200);
  Step(3);
  wheel.state = ENEMY_DESTROYED;  // as a wheel that drops
  Step();                         // its parts follow it into their own end
  const EnemyPart& hub = *GetBackPart(wheel, kWheelHubSlot);
  ASSERT_EQ(hub.state, PART_DESTROYED);
  const EnemyPart* parts[1 + kWheelSpokeCount];
  for (int i = 0; i <= kWheelSpokeCount; ++i) parts[i] = GetBackPart(wheel, i);
  const double hubAngle = hub.drawAngle;
  const double hubX = hub.x, hubY = hub.y;
  double spokeX[kWheelSpokeCount], spokeY[kWheelSpokeCount];
  int16_t spokeAngle[kWheelSpokeCount];
  for (int i = 0; i < kWheelSpokeCount; ++i) {
    spokeX[i] = Spoke(wheel, i).x;
    spokeY[i] = Spoke(wheel, i).y;
    spokeAngle[i] = TruncateAngle(Spoke(wheel, i).drawAngle);
  }
  EXPECT_EQ(CountEnemies(kSmallDebrisType), 0);
  EXPECT_FALSE(test_support::SoundSpy::Took(SE_WALL_COLLAPSE1));

  // Pieces and fireballs are spawned, then the effect pass moves them: read
  // the fireballs' places in the spawn frame, from the records the pass has
  // not yet reached.
  UpdateEnemyRange(PlayerX, PlayerY, 0, kEnemyPoolSize);
  EXPECT_TRUE(test_support::SoundSpy::Took(SE_WALL_COLLAPSE1));
  int hubFireballs = 0;
  for (const Effect& effect : EffectTable) {
    if (effect.state == EFFECT_FREE || effect.kind != EFFECT_FIREBALL_SMALL) continue;
    const double rim = AngleBetween(hubX, hubY, effect.x, effect.y);
    EXPECT_NEAR(std::hypot(effect.x - hubX, effect.y - hubY), 80, 1e-9);
    EXPECT_NEAR(std::fmod(rim - hubAngle + 1024 + 0.5, 256), 0.5, 0.5);
    ++hubFireballs;
  }
  EXPECT_EQ(hubFireballs, 4);
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_MEDIUM), kWheelSpokeCount);
  EXPECT_EQ(CountEffectsOfKinds(EFFECT_DEBRIS_LARGE, EFFECT_DEBRIS_SMALL_B), 3 * kWheelSpokeCount);
  int pieces = 0;
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_FREE || e.type != kSmallDebrisType) continue;
    bool matched = false;
    for (int i = 0; i < kWheelSpokeCount; ++i) {
      matched = matched || (e.x == spokeX[i] && e.y == spokeY[i] && e.spawnAngle == spokeAngle[i]);
    }
    EXPECT_TRUE(matched) << "a piece away from every spoke, at " << e.x << ", " << e.y;
    EXPECT_GE(e.slot, 388) << "pieces fly in the foreground band";
    ++pieces;
  }
  EXPECT_EQ(pieces, kWheelSpokeCount);
  for (const EnemyPart* part : parts) EXPECT_EQ(part->state, PART_FREE);

  // Nothing bursts twice.
  Step(2);
  EXPECT_EQ(CountEnemies(kSmallDebrisType), kWheelSpokeCount);
  EXPECT_FALSE(test_support::SoundSpy::Took(SE_WALL_COLLAPSE1));
}

TEST_F(WheelPartsTest, ASpokesDebrisDrawsSpeedThenWayThenSpinThenKind) {
  Enemy& wheel = GiantWheel(600, 200);
  Step(2);
  EnemyPart& hub = *GetBackPart(wheel, kWheelHubSlot);
  EnemyPart& spoke = Spoke(wheel, 5);
  for (Effect& effect : EffectTable) effect = Effect{};
  hub.state = PART_DESTROYED;
  spoke.state = PART_DESTROYED;
  SeedGameRandom(77);
  UpdateStage18WheelHubPart(hub);
  UpdateStage18WheelSpokePart(spoke);

  // The same draws again: four fireball spins for the hub, one for the
  // spoke, then three fans of debris.
  SeedGameRandom(77);
  const int16_t first = kEffectLayerFirst[1];
  for (int i = 0; i < 4; ++i) {
    const int16_t spin = static_cast<int16_t>(GameRandom() % 1024);
    EXPECT_EQ(EffectTable[first + i].drawAngle, spin);
  }
  const int16_t spokeSpin = static_cast<int16_t>(GameRandom() % 1024);
  EXPECT_EQ(EffectTable[first + 4].kind, EFFECT_FIREBALL_MEDIUM);
  EXPECT_EQ(EffectTable[first + 4].drawAngle, spokeSpin);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const double speed = (GameRandom() % 24 + 48) / 12.0;
    const int way = 640 + GameRandom() % 257;
    const int spin = GameRandom() % 1024;
    const int kind = 5 + GameRandom() % 3;
    const Effect& debris = EffectTable[first + 5 + k];
    EXPECT_EQ(debris.kind, kind);
    EXPECT_EQ(debris.moveAngle, way);
    EXPECT_EQ(debris.drawAngle, spin);
    EXPECT_DOUBLE_EQ(debris.speed, speed);
    EXPECT_EQ(debris.decelerating, 1);
    EXPECT_DOUBLE_EQ(debris.x, spoke.x);
  }
  EXPECT_EQ(hub.state, PART_FREE);
}

}  // namespace
