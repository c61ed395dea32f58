// The scripted events of single stages, run through the stage events of a
// freshly loaded synthetic stage: the jumps out of a carrier, the hazard
// walls and their edges, the forced-scroll set-ups, the flight of stage 25,
// the booster climb of stage 42 and the smaller scripts.
#include "world/stage_scripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "tools/fmf_writer.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/stage_fixture.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/status_panel.h"
#include "world/terrain.h"

namespace {

class StageScriptsTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    HeadlessStageTest::SetUp();
    stage_test::PrepareFreshStageLoad();
    ResetAllEnemies();
  }

  // A 200 x 24 map (6400 x 768 px) with a floor in rows 14-15 (top y 448)
  // under columns 0-99 only, the camera bounds around it, loaded as
  // `stage`; a living mech standing in the stage's first frame, before the
  // stage events have run.
  static void LoadStageNumber(int16_t stage, FmfImage map = BaseMap()) {
    stage_test::WriteStage(stage, map);
    ASSERT_TRUE(LoadStage(stage));
    StageNumber = stage;
    FrameCounter = 1;
    ControlMode = 0;
    FlightMode = 0;
    PlayerHp = 200;
    PlayerDeathCounter = 0;
    PlayerInvulnerable = 0;
    PlayerX = 100;
    PlayerY = 416;
    CameraX = 0;
    CameraY = -112;
    ShakeX = ShakeY = 0;
  }

 public:
  static FmfImage BaseMap() { return stage_test::FloorStageMap(200, 24, 2, 12, 100); }

 protected:
  static void Frame() {
    UpdateStageEvents();
    ++FrameCounter;
  }
};

// ---- carrier jumps ------------------------------------------------------------------

// On stages 13, 24 and 18 a stage object sets StageEventFlags[0] to 0: the
// mech then jumps, the jump input stays held for three frames, and once it
// is airborne the flag becomes 1 and the input is let go.
TEST_F(StageScriptsTest, CarrierJumpsHoldTheJumpForThreeFramesUntilAirborne) {
  struct Case {
    int16_t stage;
    double wantVY;
  };
  const Case cases[] = {{13, -3.4f}, {24, -3.4f}, {18, -6.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    LoadStageNumber(c.stage);
    // Until a stage object starts the jump nothing happens.
    Frame();
    EXPECT_EQ(PlayerAirAux, 0);
    EXPECT_DOUBLE_EQ(PlayerVY, 0);

    StageEventFlags[0] = 0;
    PlayerJetTime = 30;
    PlayerJetFlame = 5;
    Frame();
    EXPECT_EQ(PlayerAirAux, 1);
    EXPECT_DOUBLE_EQ(PlayerVY, c.wantVY);
    EXPECT_EQ(PlayerJetTime, 0);
    EXPECT_EQ(PlayerJetFlame, 0);
    Frame();
    EXPECT_EQ(PlayerAirAux, 2);
    Frame();
    EXPECT_EQ(PlayerAirAux, 3);
    Frame();
    EXPECT_EQ(PlayerAirAux, 3);  // held, no new jump
    EXPECT_EQ(StageEventFlags[0], 0);

    PlayerAirState = 3;
    Frame();
    EXPECT_EQ(PlayerAirAux, 0);
    EXPECT_EQ(StageEventFlags[0], 1);
    PlayerAirState = 0;
    Frame();
    EXPECT_EQ(PlayerAirAux, 0);  // no second jump
  }
}

TEST_F(StageScriptsTest, Stage13WalksTheMechRightFromFrame530) {
  LoadStageNumber(13);
  FrameCounter = 529;
  PlayerVX = 0;
  UpdateStageEvents();
  EXPECT_DOUBLE_EQ(PlayerVX, 0);
  FrameCounter = 530;
  UpdateStageEvents();
  EXPECT_DOUBLE_EQ(PlayerVX, 3.0);
}

// Stage 40: a full jump whose input stays held for 16 frames, so the jet
// burns; a landing (while flag 1 is 0) ends it.
TEST_F(StageScriptsTest, Stage40JumpBurnsTheJetForSixteenFrames) {
  LoadStageNumber(40);
  StageEventFlags[0] = 0;
  Frame();
  EXPECT_DOUBLE_EQ(PlayerVY, -6.8f);
  EXPECT_EQ(StageEventFlags[0], 1);
  // The jump frame counts too: 2 after the first frame.
  EXPECT_EQ(PlayerAirAux, 2);
  for (int frame = 2; frame < 16; ++frame) Frame();
  EXPECT_EQ(PlayerAirAux, 16);
  EXPECT_EQ(StageEventFlags[0], 1);
  Frame();
  EXPECT_EQ(PlayerAirAux, 0);
  EXPECT_EQ(StageEventFlags[0], 2);

  // Flag 1 still -1 from the load: airborne changes nothing.
  PlayerAirState = 3;
  PlayerAirAux = 4;
  Frame();
  EXPECT_EQ(PlayerAirAux, 4);
  StageEventFlags[1] = 0;
  Frame();
  EXPECT_EQ(PlayerAirAux, 0);
  EXPECT_EQ(StageEventFlags[0], -1);
}

TEST_F(StageScriptsTest, Stage18LeavesByHidingTheMechOnceOffScreen) {
  LoadStageNumber(18);
  StageEventFlags[0] = 2;
  PlayerVX = 3;
  Frame();
  EXPECT_DOUBLE_EQ(PlayerVX, 0);
  EXPECT_EQ(ExitDirection, -1);
  EXPECT_EQ(ControlMode, 0);
  // Off screen by more than its 32 px margin: hidden.
  PlayerX = 640 + 32 + 1;
  Frame();
  EXPECT_EQ(ControlMode, 2);
}

// ---- forced scroll --------------------------------------------------------------------

TEST_F(StageScriptsTest, ScrollingStagesSetUpTheirScrollOncePerLoad) {
  struct Case {
    int16_t stage;
    int16_t far, near, smoke;
    double hazardEdgeY;
  };
  const Case cases[] = {
      {19, 8, 2, 2, 608}, {25, 8, 2, 2, -1}, {29, 8, 2, 2, 704}, {37, 4, 3, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    LoadStageNumber(c.stage);
    Frame();
    EXPECT_EQ(FarLayerDivisor, c.far);
    EXPECT_EQ(NearLayerDivisor, c.near);
    EXPECT_EQ(SmokeLayerDivisor, c.smoke);
    EXPECT_DOUBLE_EQ(AutoScrollMagnitude, 12.8);
    EXPECT_EQ(AutoScrollAngle, 512);
    // The ground runs left under the view.
    EXPECT_NEAR(AutoScrollSpeed, -12.8, 1e-9);
    EXPECT_NEAR(AutoScrollSpeedY, 0, 1e-9);
    EXPECT_DOUBLE_EQ(WindStrength, 12.8);
    EXPECT_EQ(WindAngle, 512);
    EXPECT_DOUBLE_EQ(HazardWallEdgeY, c.hazardEdgeY);

    // Once set up it is not repeated...
    FarLayerDivisor = 5;
    HazardWallEdgeY = 300;
    Frame();
    EXPECT_EQ(FarLayerDivisor, 5);
    EXPECT_DOUBLE_EQ(HazardWallEdgeY, 300);
    // ...unless a stage object stops the scroll (stage 37 only in its first
    // frame).
    AutoScrollMagnitude = 0;
    Frame();
    EXPECT_EQ(FarLayerDivisor, c.stage == 37 ? 5 : c.far);
  }
}

TEST_F(StageScriptsTest, Stage37ScrollAndWindFollowWhatTheStageObjectsSet) {
  LoadStageNumber(37);
  Frame();
  AutoScrollMagnitude = 6.4;
  AutoScrollAngle = 768;  // the ground runs up
  SceneryScrollAngle = 256;
  Frame();
  EXPECT_NEAR(AutoScrollSpeed, 0, 1e-9);
  EXPECT_NEAR(AutoScrollSpeedY, -6.4, 1e-9);
  EXPECT_DOUBLE_EQ(WindStrength, 6.4);
  EXPECT_DOUBLE_EQ(SceneryScrollSpeed, 1.6 * 6.4);
  EXPECT_NEAR(SceneryScrollVX, 0, 1e-9);
  EXPECT_NEAR(SceneryScrollVY, 1.6 * 6.4, 1e-9);
}

// ---- hazard edges ------------------------------------------------------------------

TEST_F(StageScriptsTest, HazardEdgesKillOnlyWhereTheStageHasOne) {
  struct Case {
    const char* name;
    int16_t stage;
    double edgeX, edgeY;
    double x, y;
    int16_t controlMode;
    bool dies;
  };
  // A vertical edge kills a mech more than 2 px below it; stage 27's
  // horizontal edge one more than 2 px left of it.
  const Case cases[] = {
      {"19 at 2 px above the edge", 19, -1, 608, 100, 606, 0, false},
      {"19 just past", 19, -1, 608, 100, 606.5, 0, true},
      {"23 at 2 px above the edge", 23, -1, 300, 100, 298, 0, false},
      {"23 just past", 23, -1, 300, 100, 298.5, 0, true},
      {"23 before the fire has an edge", 23, -1, -1, 100, 416, 0, false},
      {"29 at 2 px above the edge", 29, -1, 704, 100, 702, 0, false},
      {"29 just past", 29, -1, 704, 100, 702.5, 0, true},
      {"27 at 2 px right of the edge", 27, 300, -1, 298, 416, 0, false},
      {"27 just past", 27, 300, -1, 297.5, 416, 0, true},
      {"27 while stage objects steer", 27, 300, -1, 100, 416, 1, true},
      {"27 while the mech is hidden", 27, 300, -1, 100, 416, 2, false},
      {"27 before the wall has an edge", 27, -1, -1, 100, 416, 0, false},
      {"22 at 2 px above the edge", 22, -1, 544, 100, 542, 0, false},
      {"22 just past", 22, -1, 544, 100, 542.5, 0, true},
      {"22 before the fire has an edge", 22, -1, -1, 100, 416, 0, false},
      {"24 at 2 px above the edge", 24, -1, 300, 100, 298, 0, false},
      {"24 just past", 24, -1, 300, 100, 298.5, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadStageNumber(c.stage);
    Frame();  // the set-ups of the scrolling stages
    HazardWallEdgeX = c.edgeX;
    HazardWallEdgeY = c.edgeY;
    ControlMode = c.controlMode;
    PlayerX = c.x;
    PlayerY = c.y;
    PlayerAirState = 3;
    Frame();
    EXPECT_EQ(PlayerHp, c.dies ? 0 : 200);
    // Stages 22, 23 and 27 also drop the dead mech out of the air.
    if (c.dies && (c.stage == 22 || c.stage == 23 || c.stage == 27)) {
      EXPECT_EQ(PlayerAirState, 0);
    }
  }
}

TEST_F(StageScriptsTest, HazardWallsStartUntilTheirObjectWritesAnEdge) {
  struct Case {
    int16_t stage;
    int16_t wantSwitch, wantDirection;
  };
  const Case cases[] = {{22, -1, 256}, {23, 24, 256}, {24, 27, 256}, {27, 25, 512}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    LoadStageNumber(c.stage);
    Frame();
    EXPECT_EQ(HazardSwitch, c.wantSwitch);
    EXPECT_EQ(HazardWallDirection, c.wantDirection);
    EXPECT_EQ(HazardWallState, 96);
    // Once the wall has written its edge the values are its own.
    HazardWallEdgeX = HazardWallEdgeY = 5000;
    HazardSwitch = 3;
    HazardWallDirection = 7;
    HazardWallState = 11;
    Frame();
    EXPECT_EQ(HazardSwitch, 3);
    EXPECT_EQ(HazardWallDirection, 7);
    EXPECT_EQ(HazardWallState, 11);
  }
}

// Stages 19 and 29: the wreck of a dead mech is carried off with the running
// ground unless it lies on ground above the hazard edge; an edge below 0
// stops the drift. The floor (top y 448) covers only columns 0-99.
TEST_F(StageScriptsTest, WreckDriftsWithTheGroundUnlessItLiesAboveTheEdge) {
  struct Case {
    const char* name;
    int16_t stage;
    double x, edge;
    double wantX;
  };
  const Case cases[] = {
      {"19 over nothing", 19, 4000, 608, 4000 - 12.8},
      {"19 on the floor", 19, 100, 608, 100},
      {"19 over nothing, no edge", 19, 4000, -1, 4000},
      {"19 floor below the edge", 19, 100, 440, 100 - 12.8},
      {"29 over nothing", 29, 4000, 704, 4000 - 12.8},
      {"29 on the floor", 29, 100, 704, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadStageNumber(c.stage);
    Frame();
    HazardWallEdgeY = c.edge;
    PlayerHp = 0;
    PlayerDeathCounter = 1;
    PlayerX = c.x;
    PlayerY = 400;
    Frame();
    EXPECT_NEAR(PlayerX, c.wantX, 1e-9);
  }
}

// ---- the smaller scripts -----------------------------------------------------------

TEST_F(StageScriptsTest, Stage29AdvancesItsPhaseEvery960Frames) {
  struct Case {
    const char* name;
    int32_t frame;
    int16_t phase, skipTo;
    int16_t wantPhase, wantNewPhase;
  };
  const Case cases[] = {
      {"next phase", 960, 0, -1, 1, 1},
      {"not between", 961, 0, -1, 0, 0},
      {"skip ahead", 1920, 2, 5, 6, 1},
      {"the last phase", 9600, 7, -1, 8, 1},
      {"past the last phase", 9600, 7, 9, 8, 0},
      {"after the last phase", 9600, 8, -1, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadStageNumber(29);
    Frame();
    EXPECT_EQ(StageEventFlags[0], 0);
    EXPECT_EQ(StageEventFlags[1], 0);
    EXPECT_EQ(StageEventFlags[2], -1);
    StageEventFlags[0] = c.phase;
    StageEventFlags[2] = c.skipTo;
    FrameCounter = c.frame;
    UpdateStageEvents();
    EXPECT_EQ(StageEventFlags[0], c.wantPhase);
    EXPECT_EQ(StageEventFlags[1], c.wantNewPhase);
  }
}

TEST_F(StageScriptsTest, Stage14OpensTheWallOnceTheTrappedMessageIsTyped) {
  FmfImage map = stage_test::EmptyStageMap(200, 16);
  FillFmfImageRect(map, kStageLayerMarker, 140, 4, 20, 9, EncodeFmfChip(1));
  LoadStageNumber(14, map);
  TrappedTextHeight = 128;
  CurrentScene = 2;
  MessageProgress = 191;
  Frame();
  EXPECT_EQ(CurrentScene, 2);
  EXPECT_EQ(GetTile(150, 8), 1);

  MessageProgress = 192;
  Frame();
  EXPECT_EQ(CurrentScene, 3);
  Frame();
  EXPECT_EQ(CurrentScene, 4);
  struct Cell {
    int16_t col, row, want;
  };
  const Cell cells[] = {{147, 6, 0},  {157, 10, 0}, {150, 8, 0},  {146, 6, 1},
                        {158, 10, 1}, {147, 5, 1},  {157, 11, 1}};
  for (const Cell& cell : cells) {
    SCOPED_TRACE(testing::Message() << cell.col << ", " << cell.row);
    EXPECT_EQ(GetTile(cell.col, cell.row), cell.want);
  }
  // The count stops at the top of its range rather than wrap round to the
  // map's scenes and spawn them again.
  CurrentScene = 32767;
  Frame();
  EXPECT_EQ(CurrentScene, 32767);
  TrappedTextHeight = 0;
}

TEST_F(StageScriptsTest, Stage7TimerCountsOnlyOnceStarted) {
  LoadStageNumber(7);
  Frame();
  EXPECT_EQ(StageEventFlags[0], -1);
  StageEventFlags[0] = 1;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(StageEventFlags[0], 11);
}

// ---- stage 25: the flight -----------------------------------------------------------

// Scene rectangles of stage 25: scenes 2-5 begin as the view flies past the
// left edges of rectangles 1-4; rectangle 4 is the landing zone.
FmfImage FlightMap() {
  FmfImage map = StageScriptsTest::BaseMap();
  const int rects[5][4] = {
      {0, 0, 5, 15}, {30, 0, 35, 15}, {40, 0, 45, 15}, {50, 0, 55, 15}, {60, 2, 79, 13}};
  for (int i = 0; i < 5; ++i) {
    SetFmfImageCell(map, kStageLayerMarker, rects[i][0], rects[i][1], EncodeFmfChip(132 + 2 * i));
    SetFmfImageCell(map, kStageLayerMarker, rects[i][2], rects[i][3], EncodeFmfChip(133 + 2 * i));
  }
  return map;
}

TEST_F(StageScriptsTest, Stage25FliesTheViewAcrossItsScenesToTheLandingZone) {
  LoadStageNumber(25, FlightMap());
  PlayerX = 3000;  // away from every rectangle
  Frame();
  EXPECT_EQ(FlightMode, 1);
  EXPECT_EQ(CameraBoundLeft, 32);
  EXPECT_EQ(CameraTargetLeft, 32);
  EXPECT_EQ(CameraBoundRight, 672);
  EXPECT_EQ(StageEventFlags[0], 0);
  EXPECT_EQ(CurrentScene, -1);

  // In flight the first scene begins without its rectangle; the stage
  // objects give the speed and the view carries the mech.
  StageScratch[0] = 100;
  const double x0 = PlayerX;
  Frame();
  EXPECT_EQ(CurrentScene, 1);
  EXPECT_EQ(CameraBoundLeft, 132);
  EXPECT_EQ(CameraBoundRight, 772);
  EXPECT_EQ(CameraTargetRight, 772);
  EXPECT_DOUBLE_EQ(PlayerX, x0 + 100);
  EXPECT_EQ(PlayerBodyFlag, 0);

  // Rectangle 1 starts at 960: scene 2 when the bound reaches it.
  std::vector<int> scenes;
  for (int frame = 0; frame < 20 && FlightMode == 1; ++frame) {
    Frame();
    scenes.push_back(CurrentScene);
  }
  // Bounds 232 ... 932 stay in scene 1; 1032 passes 960 (scene 2), 1332
  // passes 1280 (3), 1632 passes 1600 (4) and 1932 passes 1920 (5).
  const std::vector<int> want = {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5};
  EXPECT_EQ(scenes, want);
  EXPECT_EQ(FlightMode, 0);
  // The landing zone is rectangle 4: x 1920-2560, y 64-448.
  EXPECT_EQ(StageEventFlags[3], 1920);
  EXPECT_EQ(StageEventFlags[4], 2560);
  EXPECT_EQ(StageEventFlags[1], 64);
  EXPECT_EQ(StageEventFlags[2], 448);
  // The flight unit (band 1, stage type 24) carries the mech down.
  int units = 0;
  for (int i = 0; i < kEnemyPoolSize; ++i) {
    const Enemy& e = EnemyPool[i];
    if (e.state == ENEMY_FREE) continue;
    if (e.type == 24 && e.slot >= 188 && e.slot < 288) {
      ++units;
      EXPECT_DOUBLE_EQ(e.x, PlayerX);
      EXPECT_DOUBLE_EQ(e.y, PlayerY + GetPlayerBodyBob());
      EXPECT_EQ(e.frame, 1);
    }
  }
  EXPECT_EQ(units, 1);
}

TEST_F(StageScriptsTest, Stage25PosesTheMechOnTheFlightUnitWhileStageObjectsSteer) {
  LoadStageNumber(25, FlightMap());
  PlayerX = 3000;
  Frame();
  ControlMode = 1;
  PlayerMoveMode = 9;
  PlayerBodyTilt = 1000;
  struct Step {
    int16_t flag;
    int16_t wantBodyFlag, wantTilt, wantJetFlame, wantLegFrame;
  };
  // Kneeling while the jet is out (flag 0 and 1), rising once it burns; the
  // legs show the kneel from a depth of 6, else the air pose.
  const Step steps[] = {
      {0, 7, 1000, -1, 12}, {0, 11, 1000, -1, 12}, {1, 11, 1000, 0, 12},
      {2, 4, 1008, 1, 18},  {2, 0, 1016, 2, 18},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "flag " << s.flag << " body " << s.wantBodyFlag);
    StageEventFlags[0] = s.flag;
    Frame();
    EXPECT_EQ(PlayerBodyFlag, s.wantBodyFlag);
    EXPECT_EQ(PlayerBodyTilt, s.wantTilt);
    EXPECT_EQ(PlayerJetFlame, s.wantJetFlame);
    EXPECT_EQ(PlayerLegFrameA, s.wantLegFrame);
    EXPECT_EQ(PlayerLegFrameB, s.wantLegFrame);
  }
  // The flame cycles 4-7.
  PlayerJetFlame = 7;
  Frame();
  EXPECT_EQ(PlayerJetFlame, 4);
}

// ---- stage 42: the booster climb ------------------------------------------------------

TEST_F(StageScriptsTest, Stage42ClimbsUntilTheViewStopsThenGivesControlBack) {
  LoadStageNumber(42);
  Frame();
  EXPECT_EQ(StageEventFlags[0], -1);  // no climb before a stage object starts it

  FlightMode = 1;
  CameraY = -1000;
  PlayerVX = 0;
  PlayerVY = 2;
  Frame();
  EXPECT_EQ(StageEventFlags[0], 0);
  EXPECT_DOUBLE_EQ(StageScratch[3], -240);
  EXPECT_DOUBLE_EQ(PlayerVX, 4.8);
  EXPECT_DOUBLE_EQ(PlayerVY, 0);
  // Climbing at 1.6, then 0.05 faster each frame toward 9.6.
  EXPECT_DOUBLE_EQ(StageScratch[1], 1000 - 1.6);
  EXPECT_DOUBLE_EQ(StageScratch[0], 1.65);
  EXPECT_EQ(CameraBoundTop, 998);
  EXPECT_EQ(CameraBoundBottom, 1398);
  EXPECT_EQ(CameraBoundLeft, 4);
  EXPECT_EQ(CameraTargetLeft, 4);
  EXPECT_DOUBLE_EQ(PlayerY, 416 - 1.65);

  // The view's top reaches 128: it stops there and the scenery rushes on.
  StageScratch[1] = 130;
  StageScratch[0] = 3;
  SceneryScrollSpeed = 1;
  SceneryScrollAngle = 256;
  const double y = PlayerY;
  Frame();
  EXPECT_DOUBLE_EQ(StageScratch[1], 128);
  EXPECT_DOUBLE_EQ(StageScratch[0], 0);
  EXPECT_DOUBLE_EQ(SceneryScrollSpeed, 4);
  EXPECT_NEAR(SceneryScrollVY, 4, 1e-9);
  EXPECT_DOUBLE_EQ(WindStrength, 3);
  EXPECT_EQ(WindAngle, 256);
  EXPECT_EQ(CameraBoundTop, 128);
  EXPECT_DOUBLE_EQ(PlayerY, y);

  // Steered in, the mech slows by 0.1 a frame; at rest control returns.
  ControlMode = 1;
  PlayerVX = 0.35;
  Frame();
  EXPECT_NEAR(PlayerVX, 0.25, 1e-9);
  EXPECT_EQ(ControlMode, 1);
  Frame();
  Frame();
  EXPECT_EQ(ControlMode, 1);
  Frame();
  EXPECT_DOUBLE_EQ(PlayerVX, 0);
  EXPECT_EQ(StageEventFlags[3], 0);
  EXPECT_EQ(ControlMode, 0);

  // A wreck drifts with the scroll, in flight or not.
  FlightMode = 0;
  PlayerHp = 0;
  AutoScrollSpeed = 2;
  AutoScrollSpeedY = -3;
  const double x = PlayerX;
  const double wreckY = PlayerY;
  Frame();
  EXPECT_DOUBLE_EQ(PlayerX, x + 2);
  EXPECT_DOUBLE_EQ(PlayerY, wreckY - 3);
}

}  // namespace
