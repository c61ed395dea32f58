// Stage 30: the drop ship's ride, its rockets (launched at 72, 92 and 112,
// each striking 40 frames later, only the third wrecking it), its fall and
// three bounces on the ground line, the throw (once), the skid and the
// hand-over of control as the mech stands; its jet; a full part pool.
#include "stages/stage30_drop_ship.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

constexpr int32_t kShipCode = Code(1, kStage30DropShipType);
constexpr int kShipCol = 10;
constexpr int kShipRow = 6;
constexpr double kShipX = kShipCol * 32 + 16;
constexpr double kShipY = kShipRow * 32 + 16;
constexpr int kMediumExplosionSound = 24;
constexpr int kLargeExplosionSound = 23;

class Stage30Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(30);
    ControlMode = 0;
    StageClearFlag = 0;
    PlayerAirState = 0;
    PlayerMoveFlag = 0;
    PlayerBodyFlag = 5;
    PlayerAimAngle = PlayerAimTarget = 512;
    PlayerVX = PlayerVY = 0;
    CameraBoundLeft = CameraTargetLeft = 0;
    ShakeOn = 0;
    // A map wide and deep enough for the whole ride: the ship flies some
    // 2000 px and comes down on the ground line at y 720.
    MapWidth = 400;
    MapHeight = 30;
    CameraBoundRight = CameraTargetRight = StageBoundRight = 400 * 32;
    CameraBoundBottom = 30 * 32;
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 0);
  }

  // The ship from its map cell, through its set-up frame.
  static Enemy& PlaceShip() { return Place(kShipCode, kShipCol, kShipRow); }

  // Steps until the ship has thrown the mech (its phase crashed); the
  // frames stepped.
  static int StepToTheThrow(Enemy& ship) {
    int frames = 0;
    while (DropShipPhase(ship) == kDropShipCarrying && frames < 1000) {
      Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(Stage30Test, TheShipTakesTheMechAtItsSetUp) {
  SetTile(kShipCol, kShipRow, 1);
  Enemy& ship = PlaceShip();
  ASSERT_EQ(ship.state, ENEMY_ACTIVE);
  EXPECT_EQ(ship.frame, 0);
  EXPECT_EQ(ship.solidKind, kSolidKindBlock);
  EXPECT_EQ(ship.boxHalfWidth, 96);
  EXPECT_EQ(ship.boxUp, 16);
  EXPECT_EQ(ship.boxDown, 16);
  EXPECT_EQ(ship.viewMargin, 128);
  EXPECT_EQ(ship.vx, 8.0);
  EXPECT_EQ(ship.vy, 0.8);
  EXPECT_EQ(GetTile(kShipCol, kShipRow), 0) << "its map cell is cleared";
  EXPECT_EQ(ControlMode, 1);
  EXPECT_EQ(PlayerX, kShipX + 80);
  EXPECT_EQ(PlayerY, kShipY);
  EXPECT_EQ(PlayerMoveFlag, 1);
  EXPECT_EQ(PlayerAimAngle, 0);
  EXPECT_EQ(PlayerAimTarget, 0);
  // The engine under its rear, the flame on the engine, and the three
  // rockets moved out to their starts below and ahead of it.
  ExpectPartTree(ship, {{true, 0, kStage30JetPartType, -32, 8, -1},
                        {true, 1, kStage30JetPartType, 22, 0, 0},
                        {true, 2, kStage30RocketType, 365, 265, -1},
                        {true, 3, kStage30RocketType, 465, 265, -1},
                        {true, 4, kStage30RocketType, 405, 265, -1}});
  struct Case {
    int slot;
    int16_t angle;
  };
  for (const Case c : {Case{2, 704}, Case{3, 672}, Case{4, 640}}) {
    SCOPED_TRACE(c.slot);
    const EnemyPart& rocket = *ListedPart(ship, true, c.slot);
    EXPECT_EQ(rocket.drawAngle, c.angle);
    EXPECT_EQ(rocket.frame, 4);
    EXPECT_EQ(rocket.trigger, kRocketWaiting);
    EXPECT_EQ(rocket.blendMode, kEffectBlendAlpha);
    EXPECT_EQ(rocket.blendValue, 255);
  }
}

TEST_F(Stage30Test, TheShipHoversFor32FramesThenFliesRightSinkingWithTheMechPinnedOverIt) {
  Enemy& ship = PlaceShip();
  for (int k = 1; k <= 150; ++k) {
    Step();
    SCOPED_TRACE(k);
    const int moving = std::max(0, k - 31);  // it moves from its 32nd frame on
    ASSERT_DOUBLE_EQ(ship.x, kShipX + 8.0 * moving);
    ASSERT_NEAR(ship.y, kShipY + 0.8 * moving, 1e-9);
    ASSERT_EQ(PlayerX, ship.x);
    ASSERT_EQ(PlayerY, ship.y - 56);
    ASSERT_EQ(ship.frame, 0);
  }
}

TEST_F(Stage30Test, RocketsStrike40FramesAfterTheirLaunchAndOnlyTheThirdWrecksTheShip) {
  test_support::SoundSpy spy;
  Enemy& ship = PlaceShip();
  struct Hit {
    int slot, frame;
  };
  std::vector<Hit> hits;
  std::vector<int> damageSounds;
  int damagedAt = -1;
  for (int k = 1; k <= 160; ++k) {
    int16_t before[5] = {};
    for (int slot = 2; slot <= 4; ++slot) {
      const EnemyPart* r = ListedPart(ship, true, slot);
      before[slot] = r != nullptr ? r->trigger : -1;
    }
    Step();
    for (int slot = 2; slot <= 4; ++slot) {
      const EnemyPart* r = ListedPart(ship, true, slot);
      if (r != nullptr && r->trigger == kRocketHit && before[slot] != kRocketHit) {
        hits.push_back({slot, k});
        EXPECT_EQ(r->frame, -1) << "the rocket is gone into the hull";
        EXPECT_EQ(r->attachX, 0);
        EXPECT_EQ(r->attachY, 0);
      }
    }
    if (test_support::SoundSpy::Took(SE_DAMAGE)) damageSounds.push_back(k);
    if (damagedAt < 0 && ship.frame == 1) damagedAt = k;
  }
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].slot, 4);
  EXPECT_EQ(hits[0].frame, 72 + 39);
  EXPECT_EQ(hits[1].slot, 3);
  EXPECT_EQ(hits[1].frame, 92 + 39);
  EXPECT_EQ(hits[2].slot, 2);
  EXPECT_EQ(hits[2].frame, 112 + 39);
  EXPECT_EQ(damageSounds, (std::vector<int>{111, 131, 151}));
  EXPECT_EQ(damagedAt, 152) << "the ship sees the third rocket's hit the frame after";
  // The first two freed themselves; the wrecking one was seen.
  EXPECT_EQ(ListedPart(ship, true, 3), nullptr);
  EXPECT_EQ(ListedPart(ship, true, 4), nullptr);
  ASSERT_NE(ListedPart(ship, true, 2), nullptr);
  EXPECT_EQ(ListedPart(ship, true, 2)->trigger, kRocketSeen);
  // The jet went out with the damage.
  EXPECT_EQ(ListedPart(ship, true, 0), nullptr);
  EXPECT_EQ(ListedPart(ship, true, 1), nullptr);
}

TEST_F(Stage30Test, ARocketFlies40FramesFromItsStartStraightIntoTheShip) {
  Enemy& ship = PlaceShip();
  Step(71);
  const EnemyPart& rocket = *ListedPart(ship, true, 4);
  EXPECT_DOUBLE_EQ(rocket.x, ship.x + 405);
  EXPECT_DOUBLE_EQ(rocket.y, ship.y + 265);
  Step(20);  // launched at 72, 20 of its 40 steps taken
  EXPECT_DOUBLE_EQ(rocket.attachX, 405.0 / 2);
  EXPECT_DOUBLE_EQ(rocket.attachY, 265.0 / 2);
  EXPECT_EQ(rocket.trigger, kRocketFlying);
  EXPECT_GE(rocket.frame, 4);
  EXPECT_LE(rocket.frame, 7);
}

TEST_F(Stage30Test, TheWreckBouncesOnTheGroundLineHalvingItsSpeedAndThrowsTheMechOnTheThird) {
  test_support::SoundSpy spy;
  Enemy& ship = PlaceShip();
  Step(152);
  ASSERT_EQ(ship.frame, 1);
  int bounces = 0;
  for (int k = 0; k < 400 && DropShipPhase(ship) == kDropShipCarrying; ++k) {
    const double vyBefore = ship.vy;
    const int32_t bouncesBefore = DropShipBounces(ship);
    Step();
    if (DropShipBounces(ship) == bouncesBefore) {
      ASSERT_LT(ship.y, 720);
      EXPECT_FALSE(test_support::SoundSpy::Took(SE_STAGE_1));
      continue;
    }
    ++bounces;
    SCOPED_TRACE(bounces);
    EXPECT_TRUE(test_support::SoundSpy::Took(SE_STAGE_1));
    EXPECT_EQ(ship.y, 720);
    if (bounces < 3) {
      EXPECT_DOUBLE_EQ(ship.vy, -(vyBefore + 0.24f) / 2);
      EXPECT_EQ(PlayerVX, 0) << "no throw before the third bounce";
      EXPECT_EQ(ControlMode, 1);
    }
  }
  EXPECT_EQ(bounces, 3);
  EXPECT_EQ(DropShipPhase(ship), kDropShipCrashed);
  EXPECT_EQ(ship.state, ENEMY_DESTROYED);
  EXPECT_EQ(ship.y, 720);
  EXPECT_EQ(ship.vy, 0);
  EXPECT_EQ(PlayerVX, 9.4);
  EXPECT_EQ(PlayerVY, -16.6);
  EXPECT_EQ(PlayerAirState, 1);
  EXPECT_EQ(PlayerMoveFlag, 0);
  EXPECT_EQ(PlayerBodyFlag, 0);
  EXPECT_TRUE(test_support::SoundSpy::Took(kMediumExplosionSound));
}

TEST_F(Stage30Test, TheThrowRunsOnceThoughTheMechStaysInTheAir) {
  test_support::SoundSpy spy;
  Enemy& ship = PlaceShip();
  StepToTheThrow(ship);
  ASSERT_EQ(DropShipPhase(ship), kDropShipCrashed);
  ASSERT_EQ(ControlMode, 1);
  test_support::SoundSpy::Took(kMediumExplosionSound);
  test_support::SoundSpy::Took(SE_STAGE_1);  // the third bounce's
  // The mech is never stepped here: it stays airborne under ControlMode 1.
  PlayerVX = 3;
  PlayerVY = 2;
  const int32_t bounces = DropShipBounces(ship);
  for (int k = 0; k < 60; ++k) {
    Step();
    EXPECT_FALSE(test_support::SoundSpy::Took(kMediumExplosionSound)) << k;
    EXPECT_FALSE(test_support::SoundSpy::Took(SE_STAGE_1)) << k;
  }
  EXPECT_EQ(PlayerVX, 3);
  EXPECT_EQ(PlayerVY, 2);
  EXPECT_EQ(DropShipBounces(ship), bounces);
  EXPECT_EQ(ship.y, 720);
  EXPECT_EQ(ControlMode, 1);
}

TEST_F(Stage30Test, TheWreckSkidsToAStopAndExplodesOnceAndControlReturnsWhenTheMechStands) {
  test_support::SoundSpy spy;
  Enemy& ship = PlaceShip();
  StepToTheThrow(ship);
  const double thrownAt = ship.x;
  std::vector<int> bigBangs;
  int stoppedAt = -1;
  for (int k = 1; k <= 80; ++k) {
    Step();
    if (test_support::SoundSpy::Took(kLargeExplosionSound)) bigBangs.push_back(k);
    if (stoppedAt < 0 && ship.vx == 0) stoppedAt = k;
    EXPECT_EQ(ControlMode, 1) << "the mech is still in the air";
  }
  EXPECT_EQ(stoppedAt, 40) << "8 px a frame braked by 0.2";
  EXPECT_EQ(bigBangs, (std::vector<int>{40}));
  EXPECT_NEAR(ship.x, thrownAt + 8.0 * 40 - 0.2 * (40 * 41 / 2.0) + 0.2 * 40, 1e-6);
  PlayerX = 2345.75;
  PlayerAirState = 0;
  Step();
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(CameraTargetLeft, 2345 - 192);
  EXPECT_EQ(CameraBoundLeft, 2345 - 192) << "at once, without easing";
  // Control once given back stays with the player.
  CameraTargetLeft = CameraBoundLeft = 0;
  Step(10);
  EXPECT_EQ(CameraBoundLeft, 0);
}

TEST_F(Stage30Test, AMechNoLongerHeldByTheShipIsNotHandedControlOrTheView) {
  Enemy& ship = PlaceShip();
  StepToTheThrow(ship);
  ControlMode = 2;  // taken by something else meanwhile
  CameraTargetLeft = CameraBoundLeft = 64;
  PlayerX = 3000;
  PlayerAirState = 0;
  Step(5);
  EXPECT_EQ(ControlMode, 2);
  EXPECT_EQ(CameraTargetLeft, 64);
  EXPECT_EQ(CameraBoundLeft, 64);
}

TEST_F(Stage30Test, AFullPartPoolFreesTheShipAndThereIsNoRide) {
  PlayerX = 50;
  PlayerY = 60;
  Enemy* ship = SetUpWithPartPoolRoom(4, kShipCode, kShipX, kShipY);
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->state, ENEMY_FREE);
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(PlayerX, 50);
  EXPECT_EQ(PlayerY, 60);
  EXPECT_EQ(PlayerMoveFlag, 0);
}

TEST_F(Stage30Test, TheFlameLoopsItsBackPicturesBehindTheEngine) {
  Enemy& ship = PlaceShip();
  const EnemyPart& engine = *ListedPart(ship, true, 0);
  const EnemyPart& flame = *ListedPart(ship, true, 1);
  EXPECT_EQ(engine.frame, 0);
  EXPECT_EQ(flame.blendMode, 1);
  EXPECT_EQ(flame.viewMargin, 128);
  // The engine points straight back (512): from its first picture the
  // flame steps every second frame to 4 and then loops 3 and 4.
  Step(6);
  std::vector<int16_t> frames;
  for (int k = 0; k < 8; ++k) {
    Step();
    frames.push_back(flame.frame);
  }
  for (const int16_t f : frames) {
    EXPECT_GE(f, 3);
    EXPECT_LE(f, 4);
  }
  EXPECT_NE(std::find(frames.begin(), frames.end(), 3), frames.end());
  EXPECT_NE(std::find(frames.begin(), frames.end(), 4), frames.end());
  // It hangs 22 px behind the engine, which points back.
  EXPECT_NEAR(flame.x, engine.x - 22, 1e-9);
  EXPECT_NEAR(flame.y, engine.y, 1e-9);
}

}  // namespace
