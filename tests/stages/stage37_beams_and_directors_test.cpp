// Stage 37's beams and directors: a beam striking a hull piece, the
// directors' layers, their opening of the background battle and their
// beam sweeps, and the sweeps' flight.
#include <gtest/gtest.h>

#include <vector>

#include "stage37_carrier_battle_fixture.h"
#include "stages/stage37_beams_and_directors.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"

namespace {

using stage_harness::Code;
using stage_harness::ListedPart;

// ---- the beam on a hull piece --------------------------------------------------------------

// A beam strikes a hull piece when the carrier asks: it grows toward the
// piece, sets both triggers to 2 on arrival, the piece shows its damage and
// answers 3, the beam runs on and burns out.
TEST_F(Stage37CarrierBattleTest, ABeamArrivesAtItsPieceWhichShowsItsDamage) {
  Still(kStage37DirectorType);
  Enemy& carrier = SetUpObject(Code(1, 24), 640, 300);
  EnemyPart& piece = *ListedPart(carrier, true, 1);
  EnemyPart& beam = *ListedPart(carrier, true, 5);
  EXPECT_EQ(piece.frame, -1);
  EXPECT_EQ(beam.frame, -1);
  MustKillCount = 1;  // no finale: only this strike
  piece.trigger = kStage37StrikeAsked;
  Step();
  EXPECT_EQ(beam.trigger, kStage37StrikeAsked);
  EXPECT_EQ(beam.frame, 8);
  EXPECT_EQ(beam.drawAngle, 704);
  int frames = 0;
  while (beam.trigger == kStage37StrikeAsked && frames < 100) {
    Step();
    ++frames;
  }
  // 96 px at 12 a frame and 48 at 6: 8 frames; the growth to picture 11
  // takes 3 steps of 4 frames.
  EXPECT_GE(frames, 8);
  EXPECT_LE(frames, 14);
  EXPECT_DOUBLE_EQ(beam.attachX, kStage37BeamArriveX);
  EXPECT_DOUBLE_EQ(beam.attachY, kStage37BeamArriveY);
  Step();
  EXPECT_EQ(piece.trigger, kStage37PieceStruck);
  EXPECT_EQ(piece.frame, 0) << "the near carrier's damage picture";
  Step(40);
  EXPECT_EQ(ListedPart(carrier, true, 5), nullptr) << "the beam burned out after picture 15";
}

// ---- directors and sweeps -------------------------------------------------------------------

TEST_F(Stage37CarrierBattleTest, DirectorsSweepOnTheirClocksAlongTheirOffsets) {
  Still(kStage37CarrierType);
  Still(kStage37AllyMechType);
  Still(kStage37DistantEnemyType);
  RouteStageEnemy(37, kStage37BeamSweepType, nullptr);
  struct Sweep {
    int frame;
    double x;
    int16_t param;
  };
  struct Case {
    int16_t variant;
    std::vector<Sweep> want;  // the first ones seen
  };
  // Director 0 at x 600 (divisor 1): every 32 frames of its clock, every 16
  // from its 80th counted frame, offsets -300, -100, 300, 100.
  const Case cases[] = {
      {0, {{32, 600 - 450 + 320, 4}, {64, 600 - 150 + 320, 4}, {96, 600 + 450 + 320, 4},
           {112, 600 + 150 + 320, 4}, {128, 600 - 450 + 320, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    Enemy& director = SetUpObject(Code(0, 27), 600, 100, c.variant);
    EXPECT_DOUBLE_EQ(director.y, 268);
    EXPECT_EQ(director.frame, -1);
    std::vector<Sweep> seen;
    for (int k = 1; k <= 130; ++k) {
      Step();
      for (Enemy* s : LiveEnemies(kStage37BeamSweepType)) {
        seen.push_back({director.frameCount - 1, s->x, s->frame});
        s->state = ENEMY_FREE;
      }
    }
    ASSERT_EQ(seen.size(), c.want.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(seen[i].frame, c.want[i].frame);
      EXPECT_DOUBLE_EQ(seen[i].x, c.want[i].x);
      EXPECT_EQ(seen[i].param, c.want[i].param);
    }
  }
}

TEST_F(Stage37CarrierBattleTest, DirectorsPlaceTheirLayersAndOpenTheBattle) {
  MapWidth = 40;
  Still(kStage37CarrierType);
  Still(kStage37AllyMechType);
  Still(kStage37DistantEnemyType);
  Enemy& far = SetUpObject(Code(0, 27), 800, 400, 1);
  EXPECT_EQ(far.viewDivisor, 4);
  EXPECT_DOUBLE_EQ(far.x, 800 / 4.0 + 155);
  EXPECT_DOUBLE_EQ(far.y, 568 / 4.0 + 304);
  Enemy& battle = SetUpObject(Code(0, 27), 800, 400, 2);
  EXPECT_EQ(battle.viewDivisor, 2);
  EXPECT_DOUBLE_EQ(battle.x, 400 + 232);
  EXPECT_DOUBLE_EQ(battle.y, 284 + 327);
  EXPECT_EQ(StageEventFlags[1], 999);
  EXPECT_EQ(StageEventFlags[2], -1);
  Step();
  const Enemy* carrier = FindEnemy(kStage37CarrierType);
  ASSERT_NE(carrier, nullptr);
  EXPECT_EQ(carrier->frame, kStage37FarCarrierVariant);
  EXPECT_DOUBLE_EQ(carrier->y, far.y - 204.8);
  const Enemy* ally = FindEnemy(kStage37AllyMechType);
  ASSERT_NE(ally, nullptr);
  EXPECT_DOUBLE_EQ(ally->x, battle.x - 40 * 32);
  EXPECT_DOUBLE_EQ(ally->y, battle.y - 448);
  const std::vector<Enemy*> distant = LiveEnemies(kStage37DistantEnemyType);
  ASSERT_EQ(distant.size(), 6u);
  const double dx[6] = {32, 96, 352, 480, 678, 808}, dy[6] = {-32, 32, 80, 64, -64, -54};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(distant[i]->x, battle.x + 40 * 32 + dx[i]);
    EXPECT_DOUBLE_EQ(distant[i]->y, battle.y - 448 + dy[i]);
  }
}

TEST_F(Stage37CarrierBattleTest, SweepsFlyUpLeftAtTheirLayersSpeedAndGoAboveTheView) {
  struct Case {
    int16_t param;
    double vx, vy;
    int16_t divisor;
    int32_t beam;
  };
  const Case cases[] = {{0, -3, -1.5, 4, 0}, {2, -4, -2, 2, 8}, {4, -6, -3, 1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Enemy& sweep = SetUpObject(Code(0, 28), 400, 100, c.param);
    EXPECT_DOUBLE_EQ(sweep.vx, c.vx);
    EXPECT_DOUBLE_EQ(sweep.vy, c.vy);
    EXPECT_EQ(sweep.viewDivisor, c.divisor);
    EXPECT_EQ(ListedPart(sweep, true, 0)->type, kStage37BeamPartType);
    EXPECT_EQ(Stage37PieceParam(*ListedPart(sweep, true, 0)), c.beam);
    int frames = 0;
    while (sweep.state != ENEMY_FREE && frames < 1000) {
      Step();
      ++frames;
    }
    EXPECT_LT(frames, 1000);
    sweep.state = ENEMY_FREE;
    Step();
  }
}

}  // namespace
