// Stage 37's carriers: their part trees, the pieces' brightness, the far
// carrier's wobble, the finale's walk-in, shedding, fall, crash and clear,
// and the deck cleared inside the grid only.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "stage37_carrier_battle_fixture.h"
#include "stages/stage37_carriers.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/world_draw.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

// ---- the near carrier -----------------------------------------------------------------------

TEST_F(Stage37CarrierBattleTest, NearCarrierBuildsItsHullBeamsAndDirectorsAndHoldsTheViewsFloor) {
  Still(kStage37DirectorType);
  const int32_t top = CameraBoundTop;
  Enemy& carrier = SetUpObject(Code(1, 24), 640, 300);
  ASSERT_EQ(carrier.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(carrier.x, 624);
  EXPECT_EQ(CameraBoundTop, top + 16);
  EXPECT_LT(carrier.hp, 0) << "shots stop on it and do no harm";
  EXPECT_EQ(carrier.boxHalfWidth, 224);
  EXPECT_EQ(carrier.boxUp, 32);
  EXPECT_EQ(carrier.solidKind, kSolidKindBlock);
  stage_harness::ExpectHitCircles(carrier, {{17, -32, 0}, {17, -16, 0}, {17, 0, 0}, {17, 16, 0}, {17, 32, 0}});
  ExpectPartTree(carrier, {{false, 0, 24, -522, 48, -1},
                           {true, 0, 25, -107, -21, -1},
                           {true, 1, 25, -226, -30, -1},
                           {true, 2, 25, -313, -45, -1},
                           {true, 3, 25, -160, 15, -1},
                           {true, 4, 31, 218.46, 343.64, 0},
                           {true, 5, 31, 218.46, 343.64, 1},
                           {true, 6, 31, 218.46, 343.64, 2},
                           {true, 7, 31, 218.46, 343.64, 3}});
  // Three directors, variants 0, 1, 2, at the carrier.
  const std::vector<Enemy*> directors = LiveEnemies(kStage37DirectorType);
  ASSERT_EQ(directors.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(directors[i]->frame, i);
    EXPECT_DOUBLE_EQ(directors[i]->x, 624);
  }
  Step();
  EXPECT_EQ(CameraBoundBottom, 300 + 128);
}

// The pieces keep what they were built as apart from the brightness the
// drawing reads: every jet, hull piece and beam of either carrier draws at
// its side's brightness (192 behind the hull, 255 in front), never darkened
// to its own parameter.
TEST_F(Stage37CarrierBattleTest, EveryPieceOfACarrierDrawsAtItsSidesBrightness) {
  struct Case {
    int32_t code;
    int16_t param;
  };
  const Case cases[] = {{Code(1, 24), 0}, {Code(0, 24), kStage37FarCarrierVariant}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Enemy& carrier = SetUpObject(c.code, 640, 300, c.param);
    Step();
    DrawEnemy(carrier);
    int drawn = 0;
    for (const bool front : {false, true}) {
      for (int slot = 0; slot < 8; ++slot) {
        const EnemyPart* part = ListedPart(carrier, front, slot);
        if (part == nullptr) continue;
        ++drawn;
        EXPECT_EQ(part->brightness, front ? 255 : 192)
            << (front ? "front" : "back") << " slot " << slot << " type " << part->type;
      }
    }
    EXPECT_GE(drawn, 5);
  }
}

TEST_F(Stage37CarrierBattleTest, FarCarrierBuildsItsTreeAndWobblesRoundItsSpawnPoint) {
  Enemy& carrier = SetUpObject(Code(0, 24), 400, 200, kStage37FarCarrierVariant);
  EXPECT_EQ(carrier.viewDivisor, 4);
  ExpectPartTree(carrier, {{false, 0, 24, -264, 24, -1},
                           {true, 0, 25, -184, -18, -1},
                           {true, 1, 25, 55, 2, -1},
                           {true, 2, 25, 148, 2, -1},
                           {true, 3, 25, -50, 1, -1},
                           {true, 4, 25, -8, 20, 1},
                           {true, 5, 25, -8, 20, 2},
                           {true, 6, 25, 93, 40, -1},
                           {true, 7, 31, 218.46, 343.64, 0},
                           {true, 10, 31, 218.46, 343.64, 3}});
  for (int i = 0; i < 300; ++i) {
    Step();
    ASSERT_LE(std::fabs(carrier.x - 400), 8.0);
    ASSERT_LE(std::fabs(carrier.y - 200), 8.0);
  }
}

// While a must-kill enemy lives nothing of the finale happens: no walk-in,
// no sweep, no strike.
TEST_F(Stage37CarrierBattleTest, NothingOfTheFinaleHappensWhileAMustKillEnemyLives) {
  Enemy& carrier = SetUpObject(Code(1, 24), 640, 300);
  MustKillCount = 1;
  Step(900);
  EXPECT_EQ(ControlMode, 0);
  EXPECT_EQ(carrier.subState, 0);
  EXPECT_EQ(CountEnemies(kStage37BeamSweepType), 0);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(ListedPart(carrier, true, slot)->trigger, 0);
  EXPECT_EQ(StageEventFlags[0], -1);
}

TEST_F(Stage37CarrierBattleTest, AMechInMidAirIsNotPinnedUntilItLands) {
  Still(kStage37DirectorType);
  SetUpObject(Code(1, 24), 640, 300);
  PlayerAirState = 1;
  Step(200);
  EXPECT_EQ(ControlMode, 0);
  PlayerAirState = 0;
  Step();
  EXPECT_EQ(ControlMode, 1);
  EXPECT_EQ(CameraTargetLeft, 768);
  EXPECT_EQ(CameraTargetRight, 1408);
}

// The walk-in: toward the carrier's x at 3 px a frame from either side,
// then 31 frames on to the right, then the shedding with its strikes at
// 292, 388, 484 and the fall at 580.
TEST_F(Stage37CarrierBattleTest, TheFinaleWalksTheMechInShedsThePiecesInOrderAndFalls) {
  Still(kStage37DirectorType);
  RouteStagePart(37, kStage37BeamPartType, nullptr);  // the pieces keep the carrier's asks
  Enemy& carrier = SetUpObject(Code(1, 24), 640, 300);
  PutMechCircleAt(900, 250);
  Step(127);
  EXPECT_EQ(ControlMode, 0) << "the finale waits until the carrier has lived 128 frames";
  Step();
  EXPECT_EQ(ControlMode, 1);
  EXPECT_DOUBLE_EQ(PlayerVX, -3);
  PutMechCircleAt(500, 250);
  Step();
  EXPECT_DOUBLE_EQ(PlayerVX, 3);
  EXPECT_EQ(carrier.subState, 0);
  PutMechCircleAt(carrier.x + 15, 250);
  Step();
  EXPECT_EQ(carrier.subState, 1);
  EXPECT_DOUBLE_EQ(PlayerVX, 3);
  PutMechCircleAt(carrier.x + 40, 250);  // the walk goes on right
  Step(30);
  EXPECT_EQ(carrier.subState, 31);
  EXPECT_DOUBLE_EQ(PlayerVX, 3);
  Step();
  EXPECT_EQ(carrier.subState, kStage37Shedding);
  struct Strike {
    int frame, slot;
  };
  const Strike strikes[] = {{292, 1}, {388, 3}, {484, 2}};
  int shed = 1;  // the frame it began to shed counts
  for (const Strike& s : strikes) {
    SCOPED_TRACE(s.frame);
    Step(s.frame - 1 - shed);
    EXPECT_EQ(ListedPart(carrier, true, s.slot)->trigger, 0);
    Step();
    EXPECT_EQ(ListedPart(carrier, true, s.slot)->trigger, kStage37StrikeAsked);
    shed = s.frame;
  }
  EXPECT_DOUBLE_EQ(PlayerVX, 0);
  EXPECT_EQ(ListedPart(carrier, true, 0)->trigger, 0);
  Step(580 - 1 - shed);
  EXPECT_EQ(carrier.subState, kStage37Shedding);
  Step();
  EXPECT_EQ(carrier.subState, kStage37Falling);
  EXPECT_EQ(StageEventFlags[0], 1);
  EXPECT_EQ(ListedPart(carrier, true, 0)->trigger, kStage37StrikeAsked);
  EXPECT_EQ(carrier.boxUp, 48);
  // The view's floor eased from 128 to 40 below the carrier.
  EXPECT_EQ(CameraBoundBottom, TruncateToInt(carrier.y + 40));
}

// The fall, the crash at y 2256 and the clear once the scroll has run down
// (256 frames from 12.8 by 0.05).
TEST_F(Stage37CarrierBattleTest, TheCarrierCrashesAt2256AndTheStageClearsWhenTheScrollHasRunDown) {
  Still(kStage37DirectorType);
  MapHeight = 80;  // the stage's map reaches below the crash
  CameraY = -(2000 - 240);
  CameraBoundBottom = MapHeight * 32;  // as the stage's bounds leave it
  Enemy& carrier = SetUpObject(Code(1, 24), 640, 2000);
  carrier.subState = kStage37Falling;
  int frames = 0;
  while (carrier.subState == kStage37Falling && frames < 1000) {
    CameraY = -(carrier.y - 240);  // the view follows the carrier down
    Step();
    ++frames;
  }
  ASSERT_EQ(carrier.subState, kStage37Crashed);
  EXPECT_GE(carrier.y, 2256);
  EXPECT_LT(carrier.y - carrier.vy, 2256 + 20);
  // Falling by 0.08 more each frame: 256 px take about 80 frames.
  EXPECT_NEAR(frames, std::sqrt(2 * 256 / 0.08), 2);
  const double yAtCrash = carrier.y;
  Step(255);
  EXPECT_EQ(StageClearFlag, 0);
  EXPECT_GT(AutoScrollMagnitude, 0);
  EXPECT_DOUBLE_EQ(carrier.y, yAtCrash);
  Step(2);
  EXPECT_EQ(AutoScrollMagnitude, 0);
  EXPECT_EQ(carrier.subState, kStage37Done);
  EXPECT_EQ(StageClearFlag, 1);
}

// The shedding clears the deck's cells round the carrier's map cell; a
// carrier at the map's corner writes no cell outside the grid.
TEST_F(Stage37CarrierBattleTest, TheSheddingClearsTheDeckAndNoCellOutsideTheGrid) {
  Still(kStage37DirectorType);
  struct Case {
    int col, row;
  };
  for (const Case c : {Case{20, 10}, Case{1, 1}, Case{38, 18}}) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    for (int16_t col = 0; col < MapWidth; ++col) {
      for (int16_t row = 0; row < MapHeight; ++row) SetTile(col, row, 1);
    }
    CameraBoundBottom = MapHeight * 32;  // as the stage's bounds leave it
    CameraX = -(c.col * 32 - 320);  // the carrier in the view
    CameraY = -(c.row * 32 - 240);
    Enemy& carrier = Place(Code(1, 24), c.col, c.row);
    carrier.subState = kStage37Shedding;
    Step();
    for (int16_t col = 0; col < MapWidth; ++col) {
      for (int16_t row = 0; row < MapHeight; ++row) {
        const bool inDeck = col >= c.col - 14 && col <= c.col + 13 && row >= c.row - 3 && row <= c.row + 2;
        ASSERT_EQ(GetTile(col, row), inDeck ? 0 : 1) << col << "," << row;
      }
    }
    carrier.state = ENEMY_FREE;
    Step();
  }
}

}  // namespace
