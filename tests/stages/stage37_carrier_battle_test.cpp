// Stage 37: the carriers (their part trees, the finale's walk-in, shedding,
// fall, crash and clear, the deck cleared inside the grid only), the
// directors' beam sweeps, the beams striking the hull pieces, the wave
// spawner's schedule and waits, the gunship with its turrets and troopers,
// and the air battle behind the play.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_update.h"
#include "stage_harness.h"
#include "stages/stage37_carrier_battle.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/world_draw.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

class Stage37CarrierBattleTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(37);
    MustKillCount = 0;
    AutoScrollMagnitude = 12.8;
    ControlMode = 0;
    PlayerAirState = 0;
    StageClearFlag = 0;
  }

 public:
  // The standard enemies the set spawns stand still (nothing but the set
  // changes the must-kill count or draws random numbers).
  static void StillStandardEnemies() {
    for (int32_t type = 0; type < kStandardTypeCount; ++type) RouteStandardEnemy(3, type, nullptr);
  }
  // The stage's own types not under test stand still too.
  static void Still(int32_t type) { RouteStageEnemy(37, type, nullptr); }
};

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

// ---- the wave spawner ----------------------------------------------------------------------------

TEST_F(Stage37CarrierBattleTest, TheWaveSpawnerSendsItsWavesWaitsForThemAndEndsWithTheBoss) {
  StillStandardEnemies();
  Still(kStage37GunshipType);
  RouteStageEnemy(37, 25, nullptr);  // the boss stands still
  MapWidth = 80;  // the stage's map reaches past x 2272
  Enemy& spawner = SetUpObject(Code(1, 30), 1000, 400);
  EXPECT_EQ(MustKillCount, 1);
  struct Seen {
    int frame;
    int32_t type;
    double x, y;
  };
  const auto runPhase = [&](int frames) {
    std::vector<Seen> seen;
    std::vector<bool> known(kEnemyPoolSize);
    for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
    for (int k = 0; k < frames; ++k) {
      const int frame = spawner.frameCount;
      Step();
      for (int s = 0; s < kEnemyPoolSize; ++s) {
        if (!known[s] && EnemyPool[s].state != ENEMY_FREE) {
          known[s] = true;
          seen.push_back({frame, EnemyPool[s].type, EnemyPool[s].x, EnemyPool[s].y});
          EXPECT_EQ(EnemyPool[s].mustKill, 1);
        }
      }
    }
    return seen;
  };
  const std::vector<Seen> wave0 = runPhase(310);
  const std::vector<Seen> want0 = {{60, 7, 352, 304}, {120, 7, 2016, 304}, {240, 10, 352, 304}, {300, 10, 2016, 304}};
  ASSERT_EQ(wave0.size(), want0.size());
  for (size_t i = 0; i < want0.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wave0[i].frame, want0[i].frame);
    EXPECT_EQ(wave0[i].type, want0[i].type);
    EXPECT_DOUBLE_EQ(wave0[i].x, want0[i].x);
    EXPECT_DOUBLE_EQ(wave0[i].y, want0[i].y);
  }
  EXPECT_EQ(spawner.subState, 1);
  EXPECT_EQ(MustKillCount, 5);
  // The wait ends as soon as only the spawner counts, whatever else lives.
  Enemy* bystander = Spawn(Code(1, 3), 500, 300);
  ASSERT_NE(bystander, nullptr);
  for (Enemy* e : LiveEnemies(7)) {
    e->state = ENEMY_FREE;
  }
  Step();
  EXPECT_EQ(spawner.subState, 1);
  for (Enemy* e : LiveEnemies(10)) e->state = ENEMY_FREE;
  Step(2);
  EXPECT_EQ(MustKillCount, 1);
  EXPECT_EQ(spawner.subState, 2);
  const std::vector<Seen> wave1 = runPhase(610);
  ASSERT_EQ(wave1.size(), 10u);
  EXPECT_EQ(wave1[3].frame, 241);
  EXPECT_DOUBLE_EQ(wave1[9].x, 2272);
  EXPECT_DOUBLE_EQ(wave1[9].y, 240);
  EXPECT_EQ(spawner.subState, 3);
  for (Enemy* e : LiveEnemies(7)) e->state = ENEMY_FREE;
  for (Enemy* e : LiveEnemies(10)) e->state = ENEMY_FREE;
  Step(2);
  const std::vector<Seen> wave2 = runPhase(910);
  ASSERT_EQ(wave2.size(), 5u);
  EXPECT_EQ(wave2[0].type, kStage37GunshipType);
  EXPECT_EQ(wave2[0].frame, 1);
  EXPECT_DOUBLE_EQ(wave2[0].x, 1000);
  EXPECT_EQ(wave2[4].frame, 900);
  for (Enemy* e : LiveEnemies(7)) e->state = ENEMY_FREE;
  for (Enemy* e : LiveEnemies(10)) e->state = ENEMY_FREE;
  for (Enemy* e : LiveEnemies(kStage37GunshipType)) e->state = ENEMY_FREE;
  Step(2);
  EXPECT_EQ(spawner.subState, 6);
  const std::vector<Seen> boss = runPhase(70);
  ASSERT_EQ(boss.size(), 1u);
  EXPECT_EQ(boss[0].type, 25);
  EXPECT_EQ(boss[0].frame, 60);
  EXPECT_DOUBLE_EQ(boss[0].x, 1640);
  EXPECT_EQ(spawner.state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, 1) << "only the boss counts";
}

// ---- the gunship, its turrets and troopers ------------------------------------------------------

TEST_F(Stage37CarrierBattleTest, TheGunshipEntersFromTheLeftHoversDropsTroopersAndLeavesAfter1200Frames) {
  Still(kStage37TrooperType);
  CameraX = -200;
  Enemy* spawned = SpawnEnemyBasic(Code(2, 29), 1000, 300, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(spawned, nullptr);
  Enemy& gunship = *spawned;
  Step();
  EXPECT_DOUBLE_EQ(gunship.x, 200 - 272 + 4.8 * 0);
  EXPECT_EQ(gunship.hp, -1);
  EXPECT_EQ(gunship.pushDir, 256);
  stage_harness::ExpectHitCircles(gunship, {{65, -174, 8}, {48, -80, -16}, {48, 0, -16}, {48, 80, -16},
                                            {40, 118, -8}, {24, 168, -24}, {24, 200, -24}, {24, 222, 7}});
  ExpectPartTree(gunship, {{false, 0, 32, -334, 16, -1},
                           {true, 0, 32, -58, 54, -1},
                           {true, 1, 32, 49, 44, -1},
                           {true, 2, 32, 175, 14, -1},
                           {true, 3, 32, -138, 13, -1}});
  // The camera follows it so that its turrets stay on screen.
  std::vector<int> drops;
  int hoverFrom = -1;
  for (int k = 1; k <= 1300 && gunship.state == ENEMY_ACTIVE; ++k) {
    Step();
    CameraX = std::min(0.0, -(gunship.x - 320));
    if (hoverFrom < 0 && gunship.subState == kStage37GunshipHovering) hoverFrom = k;
    for (Enemy* t : LiveEnemies(kStage37TrooperType)) {
      drops.push_back(k - hoverFrom);
      EXPECT_DOUBLE_EQ(t->x, gunship.x - 188);
      t->state = ENEMY_FREE;
    }
    if (gunship.subState == kStage37GunshipLeaving) break;
  }
  // It brakes past x 896 to 0.2 and hovers; it has lived 1201 frames when
  // it turns to leave, short of x 2016.
  EXPECT_EQ(drops, (std::vector<int>{60, 140, 220, 660, 740, 820}));
  EXPECT_EQ(gunship.subState, kStage37GunshipLeaving);
  EXPECT_LT(gunship.x, 2016);
  EXPECT_GT(gunship.frameCount, 1200);
  EXPECT_LE(gunship.frameCount, 1202);
}

TEST_F(Stage37CarrierBattleTest, TurretsAimOnlyDownwardAndTheGunshipSinksWhenTheyAreGone) {
  Still(kStage37TrooperType);
  CameraX = 0;
  Enemy& gunship = SetUpObject(Code(2, 29), 300, 200);
  gunship.x = 320;
  gunship.vx = 0;
  EnemyPart& turret = *ListedPart(gunship, true, 0);
  EXPECT_EQ(turret.hp, 1600);
  EXPECT_EQ(turret.hitRadius[0], 20);
  EXPECT_EQ(CountMarkers(3), 3);
  // The mech high above: the aim goes no further than the arc's ends.
  PutMechCircleAt(100, -300);
  Step(200);
  EXPECT_GE(turret.aimAngle, 64);
  EXPECT_LE(turret.aimAngle, 448);
  EXPECT_TRUE(std::fabs(turret.aimAngle - 448) < 1e-9 || std::fabs(turret.aimAngle - 64) < 1e-9);
  for (int slot = 0; slot < 3; ++slot) ListedPart(gunship, true, slot)->state = PART_DESTROYED;
  Step(2);
  EXPECT_EQ(gunship.state, ENEMY_WRECK_FALLING);
  const double y = gunship.y;
  Step(20);
  EXPECT_GT(gunship.y, y);
  EXPECT_EQ(gunship.scoreValue, 0) << "the body scores nothing";
  EXPECT_EQ(ListedPart(gunship, true, kStage37OverlaySlot)->frame, 6);
}

TEST_F(Stage37CarrierBattleTest, TurretsFireThreeShotBurstsOnlyWhileTheGunshipHovers) {
  Still(kStage37TrooperType);
  CameraX = 0;
  Enemy& gunship = SetUpObject(Code(2, 29), 300, 150);
  gunship.x = 320;
  gunship.vx = 0;
  PutMechCircleAt(320, 400);
  Step(300);
  EXPECT_EQ(CountBullets(1), 0) << "not hovering yet";
  gunship.subState = kStage37GunshipHovering;
  gunship.x = 320;
  // One burst each per period of the turrets' clock (72 frames scaled by
  // the difficulty), its three shots 8 frames apart.
  const int period = ScaleByDifficulty(72, 1, false);
  int shots = 0;
  for (int k = 0; k < period + 32; ++k) {
    const int before = CountBullets(1);
    Step();
    gunship.x = 320;
    shots += CountBullets(1) - before > 0 ? CountBullets(1) - before : 0;
  }
  EXPECT_EQ(shots, 9) << "three turrets, three shots each";
}

TEST_F(Stage37CarrierBattleTest, ATrooperDroppedInMidAirFallsFacingLeftIdleThenComesForTheMech) {
  for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 1);
  PutMechCircleAt(800, 400);
  Enemy* t = SpawnEnemyBasic(Code(1, 31), 300, 200, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(t, nullptr);
  Step();
  EXPECT_EQ(t->hp, 96);
  stage_harness::ExpectHitCircles(*t, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}});
  Step(3);
  ASSERT_EQ(t->airborne, 1);
  EXPECT_LT(t->facing, 2);
  EXPECT_EQ(t->moveDir, -1);
  int frames = 0;
  while (t->airborne != 0 && frames < 300) {
    Step();
    ++frames;
    if (t->airborne != 0) {
      ASSERT_LT(t->facing, 2);
    }
  }
  ASSERT_EQ(t->airborne, 0);
  Step(60);
  EXPECT_GT(t->x, 300) << "it comes right, toward the mech";
}

// ---- the air battle behind the play --------------------------------------------------------------

TEST_F(Stage37CarrierBattleTest, MissilesFlyAtTheirSpeedsAndScales) {
  struct Case {
    int16_t param;
    double speed, scale;
  };
  const Case cases[] = {{1, 14, 120}, {0, 11.6, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Enemy* m = SpawnEnemyBasic(Code(0, 33), 100, 100, 0, 0, 0, 0, c.param, 0, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    Step();
    const double x = m->x;
    Step();
    EXPECT_DOUBLE_EQ(m->x - x, c.speed);
    EXPECT_DOUBLE_EQ(m->drawScale, c.scale);
    EXPECT_EQ(m->viewDivisor, 2);
    m->state = ENEMY_FREE;
    Step();
  }
}

// A leftward missile tests only the allied mech, and only when the slot it
// knows holds it: none known (-1), a slot holding something else, or the
// mech itself.
TEST_F(Stage37CarrierBattleTest, ALeftwardMissileBurstsOnTheAllyOnlyWhenItsSlotHoldsTheAlly) {
  Still(kStage37AllyMechType);
  Still(kStage37DistantEnemyType);
  Enemy& other = SetUpObject(Code(0, 34), 300, 100);
  Enemy& ally = SetUpObject(Code(0, 32), 300, 200);
  ally.state = ENEMY_ACTIVE;
  ally.hitRadius[0] = 40;
  other.state = ENEMY_ACTIVE;
  other.hitRadius[0] = 29;
  struct Case {
    int16_t flag;
    double y;
    bool bursts;
  };
  const Case cases[] = {{-1, 200, false}, {other.slot, 100, false}, {ally.slot, 200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    StageEventFlags[4] = c.flag;
    Enemy* m = SpawnEnemyBasic(Code(0, 33), 320, c.y, 512, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(m, nullptr);
    Step(2);
    EXPECT_EQ(m->state != ENEMY_ACTIVE, c.bursts);
    EXPECT_EQ(ally.state, ENEMY_ACTIVE) << "the mech takes no harm";
    EXPECT_EQ(other.state, ENEMY_ACTIVE);
    m->state = ENEMY_FREE;
    Step();
  }
}

TEST_F(Stage37CarrierBattleTest, ARightwardMissileShootsDownADistantEnemyWhichFallsAndBursts) {
  StageEventFlags[1] = 999;  // as the battle's director leaves them
  StageEventFlags[2] = -1;
  Enemy& enemy = SetUpObject(Code(0, 34), 400, 100);
  EXPECT_EQ(StageEventFlags[1], enemy.slot);
  EXPECT_EQ(StageEventFlags[2], enemy.slot);
  Enemy* m = SpawnEnemyBasic(Code(0, 33), enemy.x - 20, 100, 0, 0, 0, 0, 1, 0, 0, 0, 0);
  ASSERT_NE(m, nullptr);
  Step(2);  // its set-up, then the hit
  EXPECT_EQ(enemy.state, ENEMY_DESTROYED);
  EXPECT_NE(m->state, ENEMY_ACTIVE);
  const double y = enemy.y;
  // It falls for 64 frames after its first, then bursts and is gone.
  int frames = 0;
  while (enemy.state == ENEMY_DESTROYED && frames < 100) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 65);
  EXPECT_EQ(enemy.state, ENEMY_FREE);
  EXPECT_GT(enemy.y, y + 0.12 * 60 * 60 / 2);
}

TEST_F(Stage37CarrierBattleTest, TheAllyCruisesDriftsBackFiresSalvosAndBoostsAway) {
  Still(kStage37MissileSpriteType);
  CameraX = 0;
  // It cruises 1360 frames at 5.6 into the view (its layer at half speed).
  Enemy& ally = SetUpObject(Code(0, 32), -7100, 200);
  EXPECT_EQ(StageEventFlags[4], ally.slot);
  EXPECT_DOUBLE_EQ(ally.speed, 5.6);
  ExpectPartTree(ally, {{false, 0, kStage37BackgroundJetType, -34, -31, -1},
                        {true, 0, kStage37AllyArmType, 0, 0, -1}});
  Step(1359);
  EXPECT_EQ(ally.subState, 0);
  EXPECT_DOUBLE_EQ(StageScratch[2], 200);
  int missiles = 0;
  for (int k = 0; k < 300; ++k) {
    Step();
    missiles += static_cast<int>(LiveEnemies(kStage37MissileSpriteType).size());
    for (Enemy* m : LiveEnemies(kStage37MissileSpriteType)) {
      EXPECT_EQ(m->frame, kStage37AllyMissile);
      m->state = ENEMY_FREE;
    }
  }
  EXPECT_EQ(ally.subState, 1);
  EXPECT_DOUBLE_EQ(ally.speed, -0.8);
  // Three salvos of 12 (at 1360, 1460 and 1560).
  EXPECT_EQ(missiles, 36);
  Step(2);
  EXPECT_EQ(ally.subState, 2);
  ASSERT_NE(ListedPart(ally, false, 0), nullptr);
  EXPECT_EQ(ListedPart(ally, false, 0)->trigger, 1);
}

}  // namespace
