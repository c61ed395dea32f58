// Stage flow: the goal zone and the trigger rectangles, the scenes and their
// map enemies, the scroll unlock, the camera targets, the start position,
// the score cap, the snapshots of a new stage, RESTART and AREA RESTART, the
// new-game reset, the screen shake and the drifting scroll layers.
#include "world/stage_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "tools/fmf_writer.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_fixture.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

using stage_test::Mark;
using stage_test::WriteStage;

// Further marker codes of the stage map.
constexpr int kMustKillMark = 129;
constexpr int kSceneRectFirst = 132;
constexpr int kGoalRightTopLeft = 144;
constexpr int kCheckpointFirst = 148;
constexpr int kGoalBottomRight = 159;
constexpr int kParameterFirst = 160;
constexpr int kUpperParameterFirst = 192;
constexpr int kWakeRectFirst = 196;
constexpr int kCleanupRectFirst = 212;
constexpr int kItemCleanupRectFirst = 228;

class StageFlowTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    HeadlessStageTest::SetUp();
    stage_test::PrepareFreshStageLoad();
    ControlMode = 0;
    FlightMode = 0;
    PlayerDeathCounter = 0;
    ResetAllEnemies();
  }

 public:
  // Rectangle `index` of the list whose codes start at firstCode, from the
  // top-left cell to the bottom-right cell.
  static void Rect(FmfImage& map, int firstCode, int index, int col1, int row1, int col2,
                   int row2) {
    Mark(map, col1, row1, firstCode + 2 * index);
    Mark(map, col2, row2, firstCode + 2 * index + 1);
  }
  // A map enemy: spawn code and scene hint of a cell.
  static void PlaceEnemy(FmfImage& map, int col, int row, int code, int hint) {
    SetFmfImageCell(map, kStageLayerEnemy, col, row, EncodeFmfChip(code + 1));
    SetFmfImageCell(map, kStageLayerHint, col, row, EncodeFmfChip(hint));
  }

  // 40 x 16 cells (1280 x 512 px): floor in rows 14-15, the camera bounds
  // around the whole map, the start at cell (2, 12).
  static FmfImage BaseMap() { return stage_test::FloorStageMap(40, 16); }

  // Loads the map as `stage` and stands the living mech in the stage's 40th
  // frame.
  static void Load(const FmfImage& map, int16_t stage = 2) {
    WriteStage(stage, map);
    ASSERT_TRUE(LoadStage(stage));
    StageNumber = stage;
    FrameCounter = 40;
    PlayerHp = 200;
  }

  static void StepAt(double x, double y) {
    PlayerX = x;
    PlayerY = y;
    UpdateStageEvents();
  }

  static std::vector<const Enemy*> LiveEnemies() {
    std::vector<const Enemy*> live;
    for (int i = 0; i < kEnemyPoolSize; ++i) {
      if (EnemyPool[i].state != ENEMY_FREE) live.push_back(&EnemyPool[i]);
    }
    return live;
  }
};

// ---- goal zone and trigger rectangles ----------------------------------------

// A rectangle from cell (5, 5) to (9, 9) covers x 160-320 and y 160-320; the
// mech enters it 16 px inside the sides, and strictly between top and bottom.
TEST_F(StageFlowTest, TriggerRectanglesAreEnteredSixteenPixelsInsideTheirSides) {
  FmfImage map = BaseMap();
  Rect(map, kSceneRectFirst, 2, 5, 5, 9, 9);
  Load(map);
  ASSERT_EQ(SceneTriggerX[2][0], 160);
  ASSERT_EQ(SceneTriggerX[2][1], 320);
  struct Case {
    double x, y;
    bool fires;
  };
  const Case cases[] = {
      {176, 200, true},   {175.9, 200, false}, {304, 200, true},   {304.1, 200, false},
      {200, 160, false},  {200, 160.1, true},  {200, 319.9, true}, {200, 320, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    SceneTriggerX[2][0] = 160;
    SceneTriggerX[2][1] = 320;
    SceneTriggerY[2][0] = 160;
    SceneTriggerY[2][1] = 320;
    CurrentScene = -1;
    StepAt(c.x, c.y);
    EXPECT_EQ(CurrentScene, c.fires ? 3 : -1);
    // A rectangle that fired is spent in all four values.
    EXPECT_EQ(SceneTriggerX[2][0], c.fires ? -1 : 160);
    EXPECT_EQ(SceneTriggerX[2][1], c.fires ? -1 : 320);
    EXPECT_EQ(SceneTriggerY[2][0], c.fires ? -1 : 160);
    EXPECT_EQ(SceneTriggerY[2][1], c.fires ? -1 : 320);
  }
}

// The goal from cell (20, 5) to (24, 9) is x 640-800, y 160-320.
TEST_F(StageFlowTest, GoalZoneClearsTheStageOnlyForALivingMechOutsideFlight) {
  FmfImage map = BaseMap();
  Mark(map, 20, 5, kGoalRightTopLeft);
  Mark(map, 24, 9, kGoalBottomRight);
  Load(map);
  struct Case {
    double x, y;
    int32_t hp;
    uint8_t flight;
    bool clears;
  };
  const Case cases[] = {
      {656, 200, 200, 0, true},   {655.9, 200, 200, 0, false}, {784, 200, 200, 0, true},
      {784.1, 200, 200, 0, false}, {700, 160, 200, 0, false},  {700, 160.1, 200, 0, true},
      {700, 320, 200, 0, false},  {700, 200, 0, 0, false},     {700, 200, 200, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " hp " << c.hp << " flight "
                                    << int{c.flight});
    StageClearFlag = 0;
    PlayerHp = c.hp;
    FlightMode = c.flight;
    StepAt(c.x, c.y);
    EXPECT_EQ(StageClearFlag, c.clears ? 1 : 0);
  }
}

TEST_F(StageFlowTest, EachTriggerListRaisesItsOwnValueOnce) {
  struct Case {
    const char* name;
    int firstCode;
    int16_t sceneBefore, cleanupBefore;
    int16_t wantScene, wantCleanup, wantItemCleanup;
    uint8_t wantWake;
  };
  // Rectangle index 3 of each list: scene 4.
  const Case cases[] = {
      {"scene", kSceneRectFirst, -1, -1, 4, -1, -1, 0},
      {"scene already further", kSceneRectFirst, 6, -1, 6, -1, -1, 0},
      {"wake", kWakeRectFirst, -1, -1, -1, -1, -1, 1},
      {"cleanup", kCleanupRectFirst, -1, -1, -1, 4, -1, 0},
      {"cleanup already further", kCleanupRectFirst, -1, 5, -1, 5, -1, 0},
      {"item cleanup", kItemCleanupRectFirst, -1, -1, -1, 4, 4, 0},
      {"item cleanup, enemies already further", kItemCleanupRectFirst, -1, 5, -1, 5, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FmfImage map = BaseMap();
    Rect(map, c.firstCode, 3, 5, 5, 9, 9);
    Load(map);
    CurrentScene = c.sceneBefore;
    CleanupScene = c.cleanupBefore;
    StepAt(200, 200);
    EXPECT_EQ(CurrentScene, c.wantScene);
    EXPECT_EQ(CleanupScene, c.wantCleanup);
    EXPECT_EQ(ItemCleanupScene, c.wantItemCleanup);
    EXPECT_EQ(WakeDormantFlag, c.wantWake);
    // Standing on in the spent rectangle changes nothing more; the wake
    // flag lasts one frame.
    CurrentScene = c.sceneBefore;
    CleanupScene = c.cleanupBefore;
    ItemCleanupScene = -1;
    StepAt(200, 200);
    EXPECT_EQ(CurrentScene, c.sceneBefore);
    EXPECT_EQ(CleanupScene, c.cleanupBefore);
    EXPECT_EQ(ItemCleanupScene, -1);
    EXPECT_EQ(WakeDormantFlag, 0);
  }
}

// ---- scenes and their map enemies --------------------------------------------

// Enemies of scenes 1, 2 and 3 in row 12; the scene rectangles of scenes 2
// and 3 lie side by side further right.
FmfImage SceneMap() {
  FmfImage map = StageFlowTest::BaseMap();
  StageFlowTest::PlaceEnemy(map, 4, 12, 69, 1);
  StageFlowTest::PlaceEnemy(map, 6, 12, 69, 2);
  StageFlowTest::PlaceEnemy(map, 8, 12, 69, 3);
  Mark(map, 8, 12, kMustKillMark);
  StageFlowTest::PlaceEnemy(map, 9, 12, 70, 11);  // scene 3, vertical variant
  StageFlowTest::PlaceEnemy(map, 10, 12, 71, 27);  // scene 3, dormant
  Mark(map, 10, 12, kParameterFirst + 2);
  StageFlowTest::PlaceEnemy(map, 11, 12, 72, 3);
  Mark(map, 11, 12, kUpperParameterFirst + 1);
  // A scene-3 hint without an enemy spawns nothing.
  SetFmfImageCell(map, kStageLayerHint, 12, 12, EncodeFmfChip(3));
  StageFlowTest::Rect(map, kSceneRectFirst, 1, 14, 0, 19, 15);
  StageFlowTest::Rect(map, kSceneRectFirst, 2, 20, 0, 25, 15);
  return map;
}

TEST_F(StageFlowTest, EnteringASceneSpawnsOnlyThatScenesEnemiesWithTheirMapCodes) {
  Load(SceneMap());
  StepAt(700, 400);  // straight into scene 3
  ASSERT_EQ(CurrentScene, 3);
  struct Want {
    int col;
    int32_t type;
    uint8_t mustKill, vertical, dormant;
    int16_t parameter;
    bool upper;
  };
  const Want wants[] = {
      {8, 5, 1, 0, 0, 0, false},
      {9, 6, 0, 1, 0, 0, false},
      {10, 7, 0, 0, 1, 2, false},
      {11, 8, 0, 0, 0, 1, true},
  };
  const std::vector<const Enemy*> live = LiveEnemies();
  ASSERT_EQ(live.size(), std::size(wants));
  for (const Want& w : wants) {
    SCOPED_TRACE(w.col);
    const Enemy* found = nullptr;
    for (const Enemy* e : live) {
      if (e->mapCol == w.col) found = e;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->state, ENEMY_SPAWNED);
    EXPECT_EQ(found->type, w.type);
    EXPECT_EQ(found->mapRow, 12);
    EXPECT_DOUBLE_EQ(found->x, w.col * 32 + 16);
    EXPECT_DOUBLE_EQ(found->y, 12 * 32 + 16);
    EXPECT_EQ(found->mustKill, w.mustKill);
    EXPECT_EQ(found->verticalVariant, w.vertical);
    EXPECT_EQ(found->dormant, w.dormant);
    EXPECT_EQ(found->frame, w.parameter);
    // Band 1: the lower sub-range from slot 188, the upper from its split.
    EXPECT_EQ(found->slot >= Band1Split, w.upper);
    EXPECT_GE(found->slot, 188);
  }
  EXPECT_EQ(MustKillCount, 1);

  // Walking back through scene 2's rectangle spends it without going back
  // to scene 2; staying in place spawns nothing again.
  StepAt(500, 400);
  EXPECT_EQ(CurrentScene, 3);
  EXPECT_EQ(SceneTriggerX[1][0], -1);
  StepAt(700, 400);
  EXPECT_EQ(LiveEnemies().size(), std::size(wants));
}

TEST_F(StageFlowTest, FlightStartsSceneOneWithoutTheTriggerRectangles) {
  Load(SceneMap());
  FlightMode = 1;
  StepAt(700, 400);  // inside scene 3's rectangle
  EXPECT_EQ(CurrentScene, 1);
  EXPECT_EQ(SceneTriggerX[2][0], 640);
  const std::vector<const Enemy*> live = LiveEnemies();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->mapCol, 4);
}

TEST_F(StageFlowTest, ADeadMechEntersNoScene) {
  Load(SceneMap());
  PlayerHp = 0;
  StepAt(700, 400);
  EXPECT_EQ(CurrentScene, -1);
  EXPECT_TRUE(LiveEnemies().empty());
}

// The spawn lists come from the map; an entry naming a cell outside the grid
// (as a damaged list would) is passed over, and the list goes on.
TEST_F(StageFlowTest, ASpawnListEntryOutsideTheGridIsPassedOver) {
  Load(SceneMap());
  SceneSpawnCol[2][0] = 400;
  SceneSpawnRow[2][0] = 12;
  SceneSpawnCol[2][1] = 9;
  SceneSpawnRow[2][1] = 100;
  SceneSpawnCol[2][2] = 10;
  SceneSpawnRow[2][2] = -3;
  StepAt(700, 400);
  std::set<int32_t> cols;
  for (const Enemy* e : LiveEnemies()) cols.insert(e->mapCol);
  EXPECT_EQ(cols, (std::set<int32_t>{11}));
}

// ---- scroll unlock -------------------------------------------------------------

TEST_F(StageFlowTest, ScrollUnlockPinsTheExitSideWhereTheViewStands) {
  struct Case {
    const char* name;
    int16_t direction;
    int16_t mustKill;
    int32_t wantLeft, wantTargetLeft, wantRight, wantTargetRight, wantTop, wantBottom;
    bool goalIsMap;
    uint8_t wantClear;
  };
  // The view stands at camera (-300.7, -50.2); bounds before: 0, 1280, 0, 512.
  const Case cases[] = {
      {"left", 512, 0, 300, 300, 1280, 1280, 0, 512, true, 0},
      {"right", 0, 0, 0, 0, 940, 940, 0, 512, true, 0},
      {"up", 768, 0, 0, 0, 1280, 1280, 50, 512, true, 0},
      {"down", 256, 0, 0, 0, 1280, 1280, 0, 450, true, 0},
      {"clear at once", -1, 0, 0, 0, 1280, 1280, 0, 512, false, 1},
      {"must-kill enemies left", 0, 2, 0, 0, 1280, 1280, 0, 512, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FmfImage map = BaseMap();
    Mark(map, 30, 5, kGoalRightTopLeft);
    Mark(map, 31, 6, kGoalBottomRight);
    Load(map);
    CameraX = -300.7;
    CameraY = -50.2;
    MustKillCount = c.mustKill;
    ArmScrollUnlock(c.direction);
    EXPECT_EQ(ExitDirection, c.direction);
    EXPECT_EQ(ExitBulletWait, 1);
    EXPECT_EQ(ExitArmedFlag, 1);
    ApplyScrollUnlock();
    EXPECT_EQ(CameraBoundLeft, c.wantLeft);
    EXPECT_EQ(CameraTargetLeft, c.wantTargetLeft);
    EXPECT_EQ(CameraBoundRight, c.wantRight);
    EXPECT_EQ(CameraTargetRight, c.wantTargetRight);
    EXPECT_EQ(CameraBoundTop, c.wantTop);
    EXPECT_EQ(CameraBoundBottom, c.wantBottom);
    EXPECT_EQ(GoalLeft, c.goalIsMap ? 0 : 960);
    EXPECT_EQ(GoalTop, c.goalIsMap ? 0 : 160);
    EXPECT_EQ(GoalRight, c.goalIsMap ? 1280 : 1024);
    EXPECT_EQ(GoalBottom, c.goalIsMap ? 512 : 224);
    EXPECT_EQ(StageClearFlag, c.wantClear);
    // An arming that met living must-kill enemies waits for the last of
    // them; one that unlocked is spent, so a later must-kill end does nothing.
    const bool waits = c.mustKill > 0;
    EXPECT_EQ(ScrollUnlockArmed, waits ? 1 : 0);
    MustKillCount = 0;
    StageClearFlag = 0;
    ApplyScrollUnlock();
    EXPECT_EQ(ScrollUnlockArmed, 0);
    EXPECT_EQ(StageClearFlag, 0);
    EXPECT_EQ(GoalLeft, c.goalIsMap || waits ? 0 : 960);
    EXPECT_EQ(GoalRight, c.goalIsMap || waits ? 1280 : 1024);
    EXPECT_EQ(CameraBoundRight, waits ? 940 : c.wantRight);
  }
}

// ---- camera ------------------------------------------------------------------------

// The view centres halfway between the mech and the cursor, inside the bounds
// 0-1280 by 0-512.
TEST_F(StageFlowTest, CameraTargetsLieHalfwayToTheCursorInsideTheBounds) {
  CameraBoundLeft = 0;
  CameraBoundRight = 1280;
  CameraBoundTop = 0;
  CameraBoundBottom = 512;
  struct Case {
    double player;
    int32_t cursor;
    double want;
  };
  const Case xs[] = {
      {700, 600, -520}, {700, 321, -380}, {700, 319, -380},  // (+-1) / 2 is 0
      {700, 0, -220},   {100, 600, 0},    {1200, 600, -640}, {700.5, 320, -380.5},
  };
  for (const Case& c : xs) {
    SCOPED_TRACE(testing::Message() << "x " << c.player << " cursor " << c.cursor);
    PlayerX = c.player;
    EXPECT_DOUBLE_EQ(ComputeCameraTargetX(c.cursor), c.want);
  }
  const Case ys[] = {
      {300, 200, -100}, {300, 399, -112}, {300, 1, -1}, {300, 199, -100}, {100, 200, 0},
  };
  for (const Case& c : ys) {
    SCOPED_TRACE(testing::Message() << "y " << c.player << " cursor " << c.cursor);
    PlayerY = c.player;
    EXPECT_DOUBLE_EQ(ComputeCameraTargetY(c.cursor), c.want);
  }
}

TEST_F(StageFlowTest, SideBoundsFollowTheirTargetsSixteenPixelsAFrame) {
  Load(BaseMap());
  CameraTargetLeft = 40;
  CameraTargetRight = 1250;
  const int32_t wantLeft[] = {16, 32, 40, 40};
  const int32_t wantRight[] = {1264, 1250, 1250, 1250};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    StepAt(100, 400);
    EXPECT_EQ(CameraBoundLeft, wantLeft[frame]);
    EXPECT_EQ(CameraBoundRight, wantRight[frame]);
  }
}

// ---- start position -----------------------------------------------------------

TEST_F(StageFlowTest, TheMechStartsOnTheGroundBelowItsCheckpoint) {
  struct Case {
    const char* name;
    int16_t index;
    // Where the map puts the start (entry 0) and the second checkpoint.
    int startCol, startRow, checkpointCol, checkpointRow;
    int oneWayRow;  // a one-way floor under the start, -1 none
    bool placed;
    double wantX, wantY;
  };
  // The floor's top is y 448 and the body reaches 32 px down: it stands at
  // y 416. A one-way floor in row 10 is stood on: y 288.
  const Case cases[] = {
      {"start cell", 0, 30, 12, 10, 6, -1, true, 976, 416},
      {"start cell high above the floor", 0, 30, 3, 10, 6, -1, true, 976, 416},
      {"start above a one-way floor", 0, 30, 8, 10, 6, 10, true, 976, 288},
      {"second checkpoint", 2, 30, 12, 10, 6, -1, true, 336, 416},
      {"an empty entry", 5, 30, 12, 10, 6, -1, false, 0, 0},
      {"an entry past the table", 9, 30, 12, 10, 6, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FmfImage map = stage_test::FloorStageMap(60, 16, c.startCol, c.startRow);
    Mark(map, c.checkpointCol, c.checkpointRow, kCheckpointFirst + 1);  // entry 2
    if (c.oneWayRow >= 0) Mark(map, c.startCol, c.oneWayRow, 33);
    Load(map);
    CheckpointIndex = c.index;
    PlayerX = PlayerY = 0;
    PlacePlayerAtCheckpoint();
    EXPECT_DOUBLE_EQ(PlayerX, c.wantX);
    EXPECT_DOUBLE_EQ(PlayerY, c.wantY);
    if (!c.placed) continue;
    EXPECT_DOUBLE_EQ(PlayerLagX8, c.wantX);
    EXPECT_DOUBLE_EQ(PlayerLagX32, c.wantX);
    EXPECT_EQ(FrameCounter, 0);
  }
}

// The camera, the cursor, the facing and every scroll layer at the start.
TEST_F(StageFlowTest, TheStartPlacesCursorCameraAndScrollForTheStartAim) {
  struct Case {
    const char* name;
    int aimHint;  // 17 aims right, 18 left
    int16_t wantPose, wantTurn, wantLean;
    int32_t wantCursorX;
    double wantCameraX, wantCameraY;
  };
  // The mech stands at (976, 416) in a 1920 x 512 map. Aiming right the
  // camera aims at the cursor 280 px ahead: 320 - 976 - 140; aiming left
  // 320 - 976 + 140. Vertically the view is held at the bottom: 400 - 512.
  const Case cases[] = {
      {"aiming right", 17, 3, 16, 48, 600, -796, -112},
      {"aiming left", 18, 0, 0, -48, 40, -516, -112},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FmfImage map = stage_test::FloorStageMap(60, 16, 30, 12);
    SetFmfImageCell(map, kStageLayerHint, 5, 5, EncodeFmfChip(c.aimHint));
    Load(map);
    SmokeScrollX = 10;
    SmokeScrollY = -4;
    PlacePlayerAtCheckpoint();
    EXPECT_EQ(PlayerPose, c.wantPose);
    EXPECT_EQ(PlayerTurnCounter, c.wantTurn);
    EXPECT_EQ(PlayerFacingLean, c.wantLean);
    EXPECT_EQ(CursorX, c.wantCursorX);
    EXPECT_EQ(CursorY, 200);
    EXPECT_DOUBLE_EQ(CameraX, c.wantCameraX);
    EXPECT_DOUBLE_EQ(CameraY, c.wantCameraY);
    EXPECT_DOUBLE_EQ(TileScrollX, c.wantCameraX);
    EXPECT_DOUBLE_EQ(TileScrollY, c.wantCameraY);
    // Stage 2's far, near and smoke layers scroll at 1/8, 1/6 and 1/4.
    EXPECT_DOUBLE_EQ(SceneryScrollX[0], c.wantCameraX / 8);
    EXPECT_DOUBLE_EQ(SceneryScrollX[1], c.wantCameraX / 6);
    EXPECT_DOUBLE_EQ(SceneryScrollY[0], c.wantCameraY / 8);
    EXPECT_DOUBLE_EQ(SceneryScrollY[1], c.wantCameraY / 6);
    // The smoke keeps its own drift and moves on by the camera.
    EXPECT_DOUBLE_EQ(SmokeScrollX, 10 + c.wantCameraX / 4);
    EXPECT_DOUBLE_EQ(SmokeScrollY, -4 + c.wantCameraY / 4);
    // The handgun's barrel is 34 px long.
    EXPECT_EQ(MuzzleFlashGraphic, 34);
  }
}

// ---- score and snapshots ---------------------------------------------------------

TEST_F(StageFlowTest, ScoresStopAtTheirCap) {
  struct Case {
    int32_t score, areaScore, points, wantScore, wantAreaScore;
  };
  const Case cases[] = {
      {100, 50, 100, 200, 150},
      {99999990, 50, 20, 99999999, 70},
      {99999999, 99999999, 1, 99999999, 99999999},
      {0, 99999000, 2000, 2000, 99999999},
      {5, 5, 2147483647, 99999999, 99999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.score << " + " << c.points);
    Score = c.score;
    AreaScore = c.areaScore;
    AddScore(c.points);
    EXPECT_EQ(Score, c.wantScore);
    EXPECT_EQ(AreaScore, c.wantAreaScore);
  }
}

// Three sets of progress values: what the run holds now, the stage snapshot
// and the AREA snapshot.
struct Progress {
  int32_t score, totalTime, areaScore, areaTime, hp;
  int16_t weapon, rifleAmmo, rifleLevel;
};

// Where a set of progress values is kept: the run itself, the stage snapshot
// or the AREA snapshot (which keeps no AREA score or time).
struct ProgressHome {
  const char* name;
  int32_t& score;
  int32_t& totalTime;
  int32_t* areaScore;
  int32_t* areaTime;
  int32_t& hp;
  int16_t& weapon;
  int16_t (&ammo)[8];
  int16_t (&level)[8];
};

ProgressHome Current() {
  return {"the run", Score, TotalPlayTime, &AreaScore, &AreaPlayTime,
          PlayerHp, CurrentWeapon, WeaponAmmo, WeaponLevel};
}

ProgressHome StageSnapshot() {
  return {"the stage snapshot", StageStartScore, StageStartTotalTime, &StageStartAreaScore,
          &StageStartAreaTime, StageStartHp, StageStartWeapon, StageStartAmmo, StageStartLevel};
}

ProgressHome AreaSnapshot() {
  return {"the AREA snapshot", AreaStartScore, AreaStartTotalTime, nullptr, nullptr,
          AreaStartHp, AreaStartWeapon, AreaStartAmmo, AreaStartLevel};
}

// A handgun with its clip and the rifle with the given ammo and level.
void Set(const ProgressHome& home, const Progress& p) {
  home.score = p.score;
  home.totalTime = p.totalTime;
  if (home.areaScore != nullptr) *home.areaScore = p.areaScore;
  if (home.areaTime != nullptr) *home.areaTime = p.areaTime;
  home.hp = p.hp;
  home.weapon = p.weapon;
  for (int i = 0; i < 8; ++i) {
    home.ammo[i] = i == 0 ? 10 : -1;
    home.level[i] = 0;
  }
  home.ammo[1] = p.rifleAmmo;
  home.level[1] = p.rifleLevel;
}

void Expect(const ProgressHome& home, const Progress& p) {
  SCOPED_TRACE(home.name);
  EXPECT_EQ(home.score, p.score);
  EXPECT_EQ(home.totalTime, p.totalTime);
  if (home.areaScore != nullptr) {
    EXPECT_EQ(*home.areaScore, p.areaScore);
  }
  if (home.areaTime != nullptr) {
    EXPECT_EQ(*home.areaTime, p.areaTime);
  }
  EXPECT_EQ(home.hp, p.hp);
  EXPECT_EQ(home.weapon, p.weapon);
  EXPECT_EQ(home.ammo[1], p.rifleAmmo);
  EXPECT_EQ(home.level[1], p.rifleLevel);
}

TEST_F(StageFlowTest, StageStartTakesOrRestoresTheSnapshots) {
  const Progress now{5000, 9000, 1200, 3000, 150, 1, 300, 1};
  const Progress stageStart{4000, 8000, 200, 2000, 180, 0, 100, 0};
  const Progress areaStart{3000, 6000, 0, 0, 200, 1, 50, 2};
  struct Case {
    const char* name;
    int16_t stage;
    uint8_t restart, areaRestart;
    Progress wantCurrent, wantStage, wantArea;
  };
  // AREA RESTART zeroes the AREA score and time, and the stage it lands on
  // starts from there: its snapshot is the AREA's start, not the snapshot of
  // the stage the player left.
  const Progress areaRestored{3000, 6000, 0, 0, 200, 1, 50, 2};
  const Case cases[] = {
      {"a new stage", 5, 0, 0, now, now, areaStart},
      {"a new AREA", 13, 0, 0, now, now, {5000, 9000, 0, 0, 150, 1, 300, 1}},
      {"RESTART", 5, 1, 0, stageStart, stageStart, areaStart},
      {"RESTART of an AREA's first stage", 25, 1, 0, stageStart, stageStart, areaStart},
      {"AREA RESTART", 37, 0, 1, areaRestored, areaRestored, areaStart},
      {"AREA RESTART wins over RESTART", 37, 1, 1, areaRestored, areaRestored, areaStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set(Current(), now);
    Set(StageSnapshot(), stageStart);
    Set(AreaSnapshot(), areaStart);
    RestartFromStageSnapshot = c.restart;
    AreaRestartFlag = c.areaRestart;
    ResetPlayerForStage(c.stage);
    Expect(Current(), c.wantCurrent);
    Expect(StageSnapshot(), c.wantStage);
    Expect(AreaSnapshot(), c.wantArea);
    EXPECT_EQ(AreaRestartFlag, 0);
  }
}

TEST_F(StageFlowTest, ContinuesAreForgivenAtTheFirstStagesOfEachArea) {
  const std::set<int> forgiving = {1, 2, 13, 14, 25, 37};
  for (int16_t stage = 1; stage <= 43; ++stage) {
    SCOPED_TRACE(stage);
    ContinueUsed = 1;
    ResetPlayerForStage(stage);
    EXPECT_EQ(ContinueUsed, forgiving.count(stage) ? 0 : 1);
  }
}

TEST_F(StageFlowTest, StageStartPutsTheMechAndItsWeaponsAtRest) {
  PlayerX = PlayerY = PlayerVX = PlayerVY = 50;
  PlayerAirState = 3;
  PlayerAirAux = 2;
  PlayerJetTime = 20;
  PlayerJetFlame = 5;
  PlayerRecoilTimer = 4;
  PlayerBulletHitOverride = PlayerMoveFlag = 1;
  RiddenEnemy = 7;
  PlayerBoxDown = 0;
  PlayerDeathCounter = 30;
  PlayerPose = 100;
  for (int i = 0; i < 24; ++i) WeaponCooldown[i] = WeaponBurstCount[i] = 9;
  WeaponFireDelay = WeaponSwitchAnim = WeaponSwitchLock = TriggerHold = 5;
  WeaponFlash = LightningCharge = MissileLaunchIndex = 5;
  PreviousWeaponCode = BladeTimer = BladeDirection = BladeFrame = 5;
  BladeArcAngle[0] = BladeArcAngle[1] = 300;
  ShoulderOffset[0] = ShoulderOffset[1] = 0;
  MuzzleFlashGraphic = MuzzleFlashTime = 0;
  AimGuideEndX = AimGuideEndY = 120;
  ResetPlayerForStage(5);

  EXPECT_EQ(PlayerX, 0);
  EXPECT_EQ(PlayerVY, 0);
  EXPECT_EQ(PlayerAirState, 0);
  EXPECT_EQ(PlayerAirAux, 0);
  EXPECT_EQ(PlayerJetTime, 0);
  EXPECT_EQ(PlayerJetFlame, 0);
  EXPECT_EQ(PlayerRecoilTimer, 0);
  EXPECT_EQ(PlayerBulletHitOverride, 0);
  EXPECT_EQ(PlayerMoveFlag, 0);
  EXPECT_EQ(RiddenEnemy, -1);
  EXPECT_EQ(PlayerBoxDown, 32);
  EXPECT_EQ(PlayerDeathCounter, 0);
  EXPECT_EQ(PlayerPose, 3);
  EXPECT_EQ(StageTimer, 18000);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(WeaponCooldown[i], 0);
    EXPECT_EQ(WeaponBurstCount[i], 0);
  }
  EXPECT_EQ(WeaponFireDelay, 0);
  EXPECT_EQ(WeaponSwitchAnim, 0);
  EXPECT_EQ(WeaponSwitchLock, 0);
  EXPECT_EQ(TriggerHold, 0);
  EXPECT_EQ(WeaponFlash, 0);
  EXPECT_EQ(LightningCharge, 0);
  EXPECT_EQ(MissileLaunchIndex, 0);
  EXPECT_EQ(PreviousWeaponCode, -1);
  EXPECT_EQ(BladeTimer, 0);
  EXPECT_EQ(BladeDirection, 0);
  EXPECT_EQ(BladeFrame, -1);
  EXPECT_EQ(BladeArcAngle[1], 0);
  EXPECT_EQ(ShoulderOffset[0], 3);
  EXPECT_EQ(ShoulderOffset[1], -12);
  EXPECT_EQ(MuzzleFlashGraphic, 32);
  EXPECT_EQ(MuzzleFlashTime, 6);
  EXPECT_EQ(AimGuideEndX, 0);
  EXPECT_EQ(AimGuideEndY, 0);
}

TEST_F(StageFlowTest, ANewGameStartsWithTheHandgunAndFullHealth) {
  Score = AreaScore = 777;
  PlayerHp = 3;
  CurrentWeapon = 4;
  WeaponAmmo[4] = 12;
  WeaponLevel[4] = 2;
  BladeRingRadius[6] = BladeRingDistance[3] = BladeRingSide[0] = 0;
  StageStartScore = AreaStartScore = 5;
  InitNewGameState();
  EXPECT_EQ(Score, 0);
  EXPECT_EQ(AreaScore, 0);
  EXPECT_EQ(StageStartScore, 0);
  EXPECT_EQ(AreaStartScore, 0);
  EXPECT_EQ(PlayerHp, 200);
  EXPECT_EQ(StageStartHp, 200);
  EXPECT_EQ(AreaStartHp, 200);
  EXPECT_EQ(EstimatedAreaTime[0], 32400);
  EXPECT_EQ(CurrentWeapon, 0);
  const int16_t wantMax[8] = {10, 600, 80, 40, 40, 60, 30, 30};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(WeaponMaxAmmo[i], wantMax[i]);
    EXPECT_EQ(WeaponAmmo[i], i == 0 ? 10 : -1);
    EXPECT_EQ(WeaponLevel[i], 0);
    EXPECT_EQ(StageStartAmmo[i], WeaponAmmo[i]);
    EXPECT_EQ(AreaStartAmmo[i], WeaponAmmo[i]);
  }
  const int16_t radius[8] = {16, 16, 16, 16, 16, 16, 38, 30};
  const int16_t distance[8] = {-7, 21, 49, 74, 81, 79, 20, 48};
  const int16_t side[8] = {55, 54, 45, 31, 16, 0, 34, 16};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(BladeRingRadius[i], radius[i]);
    EXPECT_EQ(BladeRingDistance[i], distance[i]);
    EXPECT_EQ(BladeRingSide[i], side[i]);
  }
  const int16_t hitRadius[3] = {10, 12, 10};
  const int16_t hitY[3] = {-16, 2, 21};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PlayerHitRadius[i], hitRadius[i]);
    EXPECT_EQ(PlayerHitOffsetY[i], hitY[i]);
  }
}

// ---- screen shake ------------------------------------------------------------------

TEST_F(StageFlowTest, ShakeRampsUpStaysWithinFourPixelsAndFadesAfterItsLength) {
  ShakeOn = ShakeFrame = ShakeDuration = ShakeIntensity = ShakeX = ShakeY = 0;
  const uint32_t gameRandomBefore = GameRandomState;
  StartScreenShake(5);
  const int32_t wantIntensity[] = {2, 4, 6, 8, 8, 8, 7, 6};
  const int32_t wantOn[] = {1, 1, 1, 1, 1, 0, 0, 0};
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    UpdateScreenShake();
    EXPECT_EQ(ShakeIntensity, wantIntensity[frame]);
    EXPECT_EQ(ShakeOn, wantOn[frame]);
    EXPECT_LE(std::abs(ShakeX), ShakeIntensity / 2);
    EXPECT_LE(std::abs(ShakeY), ShakeIntensity / 2);
    if (ShakeOn == 0) {
      EXPECT_EQ(ShakeX, 0);
      EXPECT_EQ(ShakeY, 0);
    }
  }
  // A new shake starts over in length but keeps the strength reached.
  StartScreenShake(100);
  UpdateScreenShake();
  EXPECT_EQ(ShakeIntensity, 8);
  EXPECT_EQ(ShakeFrame, 1);
  std::set<int32_t> offsets;
  for (int frame = 0; frame < 90; ++frame) {
    UpdateScreenShake();
    EXPECT_LE(std::abs(ShakeX), 4);
    EXPECT_LE(std::abs(ShakeY), 4);
    offsets.insert(ShakeX);
  }
  EXPECT_GT(offsets.size(), 3u);
  // The shake draws the platform's random numbers, never the game's.
  EXPECT_EQ(GameRandomState, gameRandomBefore);
}

// ---- drifting layers ---------------------------------------------------------------

// Scroll offsets run in (-span, 0]: a whole span to the left starts again at
// 0, a step past 0 lands at the far end.
TEST_F(StageFlowTest, SmokeDriftAndForcedScrollWrapAroundTheirLayers) {
  Load(BaseMap());  // scenery 4 x 3 chips, map 40 x 16 cells
  struct Case {
    const char* name;
    double smokeSpeed, smokeVX, smokeStart;
    double scroll, farStart, tileStart;
    uint8_t wrapX;
    double wantSmoke, wantFar, wantTile;
  };
  // Smoke divisor 2: the smoke moves half its drift; far divisor 8, near 2.
  const Case cases[] = {
      {"smoke drifts", 4.8, -8, -10, 0, -5, -7, 1, -14, -5, -7},
      {"smoke passes its span", 4.8, -8, -1020, 0, -5, -7, 1, 0, -5, -7},
      {"smoke passes 0", 4.8, 8, -1, 0, -5, -7, 1, -1023, -5, -7},
      {"no smoke drift without its speed", 0, -8, -10, 0, -5, -7, 1, -10, -5, -7},
      {"forced scroll", 0, 0, 0, -12.8, -5, -7, 1, 0, -6.6, -19.8},
      {"far layer passes its span", 0, 0, 0, -12.8, -255, -1275, 1, 0, 0, 0},
      {"tiles unheld without wrap", 0, 0, 0, -12.8, -5, -1275, 0, 0, -5, -1287.8},
      {"scroll to the right", 0, 0, 0, 12.8, -1, -7, 1, 0, -255, -1279},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmokeLayerDivisor = 2;
    FarLayerDivisor = 8;
    NearLayerDivisor = 2;
    SceneryScrollSpeed = c.smokeSpeed;
    SceneryScrollVX = c.smokeVX;
    SceneryScrollVY = 0;
    SmokeScrollX = c.smokeStart;
    SmokeScrollY = -3;
    AutoScrollMagnitude = std::fabs(c.scroll);
    AutoScrollSpeed = c.scroll;
    AutoScrollSpeedY = 0;
    SceneryScrollX[0] = c.farStart;
    SceneryScrollY[0] = -2;
    TileScrollX = c.tileStart;
    TileScrollY = -1;
    SceneryWrapX = c.wrapX;
    SceneryWrapY = 1;
    StepAt(100, 400);
    EXPECT_DOUBLE_EQ(SmokeScrollX, c.wantSmoke);
    EXPECT_DOUBLE_EQ(SceneryScrollX[0], c.wantFar);
    EXPECT_NEAR(TileScrollX, c.wantTile, 1e-9);
    // Nothing moves vertically.
    EXPECT_DOUBLE_EQ(SmokeScrollY, -3);
    EXPECT_DOUBLE_EQ(SceneryScrollY[0], -2);
    EXPECT_DOUBLE_EQ(TileScrollY, -1);
  }
}

}  // namespace
