// The stage furniture on a small map: the gate held shut by the must-kill
// count and the camera it pins, breakable walls and their support, the mine,
// the item placer and the trapped-message trigger.
#include "enemies/standard/gates_and_placers.h"

#include <gtest/gtest.h>

#include "core/pictures.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/standard_behaviours.h"
#include "world/enemy_fixture.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/status_panel.h"

namespace {

// A map 80 x 20 cells (2560 x 640 px) with a floor on row 15.
class FurnitureTest : public enemy_test::EnemyWorldTest {
 protected:
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    RegisterStandardBehaviours();
    MapWidth = 80;
    CameraBoundRight = CameraTargetRight = StageBoundRight = 2560;
    for (int16_t col = 0; col < 80; ++col) SetTile(col, 15, 1);
    TrappedTextHeight = 0;
    MessageProgress = -64;
  }
  void TearDown() override { ClearBehaviourRoutes(); }

  // A map object at the centre of cell (col, row), by spawn code.
  static Enemy& Place(int32_t code, int32_t col, int32_t row, int16_t param, uint8_t vertical = 0) {
    Enemy* e = SpawnEnemyBasic(code, col * 32 + 16, row * 32 + 16, 0, col, row, 0, param, vertical,
                               0, 0, 0);
    EXPECT_NE(e, nullptr);
    return *e;
  }

  static void Step(Enemy& e, int frames = 1) {
    for (int i = 0; i < frames; ++i) UpdateEnemy(e, e.slot);
  }
};

constexpr int32_t kGateCode = 192 + 12;  // foreground band, type 12
constexpr int32_t kWallCode = 64 + 13;
constexpr int32_t kMineCode = 64 + 15;

TEST_F(FurnitureTest, AGateHoldsTheWayUntilItsMustKillEnemiesFallThenShutsBehindTheMech) {
  PlayerX = 300;
  Enemy& gate = Place(kGateCode, 30, 13, 0);  // x 976, blocks the way right
  Enemy* guard = SpawnEnemyBasic(65, 600, 400, 0, -1, -1, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(guard, nullptr);
  guard->state = ENEMY_ACTIVE;
  ASSERT_EQ(MustKillCount, 1);

  Step(gate, 2);
  EXPECT_EQ(gate.state, ENEMY_ACTIVE);
  EXPECT_EQ(gate.solidKind, kSolidKindBlock);
  EXPECT_EQ(gate.hp, -1);
  EXPECT_EQ(CameraTargetRight, 976);
  EXPECT_EQ(CameraBoundRight, 976);
  for (int16_t row = 12; row <= 14; ++row) EXPECT_EQ(GetTile(30, row), 1) << row;
  EXPECT_EQ(gate.boxHalfWidth, 0);

  // The guard falls: the count ends, the gate opens and lets the camera go.
  guard->state = ENEMY_WRECK;
  UpdateEnemy(*guard, guard->slot);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 1);
  for (InfoMarker& marker : InfoMarkerPool) marker = InfoMarker{};
  Step(gate);
  EXPECT_EQ(GatePhase(gate), 1);
  EXPECT_EQ(MustKillEnded, 0);
  // The boss cursor and GO show the way on.
  EXPECT_EQ(InfoMarkerPool[0].state, 1);
  EXPECT_EQ(InfoMarkerPool[0].type, 0);
  EXPECT_EQ(InfoMarkerPool[1].state, 1);
  EXPECT_EQ(InfoMarkerPool[1].type, 1);
  EXPECT_EQ(CameraTargetRight, 2560);
  EXPECT_EQ(gate.y, 13 * 32 + 16 - 2);
  for (int16_t row = 12; row <= 14; ++row) EXPECT_EQ(GetTile(30, row), 0) << row;
  EXPECT_EQ(gate.boxHalfWidth, 16);  // moving: blocks with its body

  Step(gate, 47);
  EXPECT_EQ(GatePhase(gate), 2);
  EXPECT_EQ(gate.y, 13 * 32 + 16 - 96);
  EXPECT_EQ(gate.boxHalfWidth, 0);  // fully open

  // The mech passes 32 px beyond: the gate shuts behind it and pins the left.
  PlayerX = 976 + 32;
  Step(gate);
  EXPECT_EQ(GateShuttingBehind(gate), 1);
  EXPECT_EQ(CameraTargetLeft, 976);
  Step(gate, 6);
  EXPECT_EQ(gate.y, 13 * 32 + 16);
  for (int16_t row = 12; row <= 14; ++row) EXPECT_EQ(GetTile(30, row), 1) << row;
  PlayerX = 300;  // it stays shut
  Step(gate, 3);
  EXPECT_EQ(gate.y, 13 * 32 + 16);
  EXPECT_EQ(GatePhase(gate), 2);
}

TEST_F(FurnitureTest, OneEndedMustKillGroupOpensOnlyTheFirstGate) {
  Enemy& first = Place(kGateCode, 30, 13, 0);
  Enemy& second = Place(kGateCode, 40, 13, 0);
  Step(first);
  Step(second);
  MustKillEnded = 1;  // already ended when they were placed
  Step(first);
  Step(second);
  EXPECT_EQ(GatePhase(first), 1);
  EXPECT_EQ(GatePhase(second), 0);
}

TEST_F(FurnitureTest, TheGatesParameterChoosesSideOpeningAndCamera) {
  struct Case {
    int16_t param;
    int32_t wantSide, wantPhase;
    int16_t wantSubState;
    bool marker;
  };
  const Case cases[] = {
      {0, 0, 0, 0, false}, {1, 1, 0, 0, false},  {4, 0, 1, 0, false},  {5, 1, 1, 0, false},
      {8, 0, 0, 1, false}, {9, 1, 0, 1, false},  {12, 0, 1, 1, false}, {13, 1, 1, 1, false},
      {2, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    ResetAllEnemies();
    enemy_test::ResetBandLimits();
    Enemy& gate = Place(kGateCode, 30, 13, c.param);
    Step(gate);
    EXPECT_EQ(GateSide(gate), c.wantSide);
    EXPECT_EQ(GatePhase(gate), c.wantPhase);
    EXPECT_EQ(gate.subState, c.wantSubState);
    EXPECT_EQ(gate.frame, c.marker ? -1 : 0);
    EXPECT_EQ(gate.contactMode, c.marker ? 0 : 2);
    EXPECT_EQ(gate.solidKind, c.marker ? kSolidKindNone : kSolidKindBlock);
    EXPECT_EQ(gate.despawnMargin, -1);
    EXPECT_EQ(gate.point0Y, gate.y - 96);
  }
  // A gate that leaves the camera alone does not pin it.
  ResetAllEnemies();
  enemy_test::ResetBandLimits();
  Enemy& quiet = Place(kGateCode, 30, 13, 8);
  Step(quiet, 3);
  EXPECT_EQ(CameraTargetRight, 2560);
  // Stages 26 and 27 draw the other gate.
  StageNumber = 26;
  Enemy& other = Place(kGateCode, 40, 13, 0);
  Step(other);
  EXPECT_EQ(other.frame, 1);
}

TEST_F(FurnitureTest, AWallOnAnotherWallFallsTheFrameAfterTheLowerOneBreaks) {
  Enemy& lower = Place(kWallCode, 5, 14, 0);
  Enemy& upper = Place(kWallCode, 5, 13, 0);
  Step(lower);
  Step(upper);
  EXPECT_EQ(GetTile(5, 14), kPlacedTile + 1);
  EXPECT_EQ(GetTile(5, 13), kPlacedTile + 1);
  EXPECT_EQ(lower.hp, 256);
  EXPECT_EQ(lower.solidKind, kSolidKindCrushable);
  EXPECT_EQ(MapHintGrid[15][4], 72);
  EXPECT_EQ(MapHintGrid[15][6], 72);

  // Shot: 256 damage breaks the lower wall this frame.
  PlaceShot(0, lower.x, lower.y, 256);
  Step(lower);
  Step(upper);
  EXPECT_EQ(lower.state, ENEMY_DESTROYED);
  EXPECT_EQ(upper.state, ENEMY_ACTIVE);
  // Next frame: the lower one is gone, the upper one loses its support.
  Step(lower);
  Step(upper);
  EXPECT_EQ(lower.state, ENEMY_FREE);
  EXPECT_EQ(GetTile(5, 14), 0);
  EXPECT_EQ(upper.state, ENEMY_DESTROYED);
  Step(upper);
  EXPECT_EQ(upper.state, ENEMY_FREE);
  EXPECT_EQ(GetTile(5, 13), 0);
  EXPECT_EQ(MapHintGrid[15][4], 72);  // the hints keep their codes
}

TEST_F(FurnitureTest, ABigWallWhoseCellStageCodeOverwroteBreaksAtOnce) {
  Enemy& wall = Place(kWallCode, 10, 13, 1);
  Step(wall);
  EXPECT_EQ(wall.hp, 1024);
  EXPECT_EQ(wall.x, 10 * 32 + 32);
  EXPECT_EQ(wall.y, 13 * 32 + 32);
  for (int16_t col = 10; col <= 11; ++col) {
    for (int16_t row = 13; row <= 14; ++row) EXPECT_EQ(GetTile(col, row), kPlacedTile + 1);
  }
  EXPECT_EQ(MapHintGrid[14][9], 72);
  EXPECT_EQ(MapHintGrid[14][12], 72);
  EXPECT_EQ(MapHintGrid[15][9], 65);
  EXPECT_EQ(MapHintGrid[15][12], 65);
  Step(wall);
  EXPECT_EQ(wall.state, ENEMY_ACTIVE);
  SetTile(11, 13, 1);  // a plain block now
  Step(wall);
  EXPECT_EQ(wall.state, ENEMY_DESTROYED);
  Step(wall);
  EXPECT_EQ(wall.state, ENEMY_FREE);
  EXPECT_EQ(GetTile(10, 13), 0);
  EXPECT_EQ(GetTile(11, 13), 0);
  EXPECT_EQ(GetTile(11, 14), 0);
}

TEST_F(FurnitureTest, ObjectsSpawnedByCodeWriteNoTilesOrHintCells) {
  // No map cell: the wall cannot hold a cell and breaks, but leaves the
  // hint layer and the tiles around cell (0, 0) alone.
  SetTile(0, 0, 1);
  Enemy* wall = SpawnEnemyBasic(kWallCode, 100, 100, 0, -1, -1, 0, 1, 0, 0, 0, 0);
  Enemy* mine = SpawnEnemyBasic(kMineCode, 200, 460, 0, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(wall && mine);
  Step(*wall);
  Step(*mine);
  for (int row = 0; row < 20; ++row) {
    for (int col = 0; col < 80; ++col) ASSERT_EQ(MapHintGrid[row][col], 0) << col << "," << row;
  }
  EXPECT_EQ(GetTile(0, 0), 1);
  Step(*wall);
  EXPECT_EQ(wall->state, ENEMY_DESTROYED);
  Step(*wall);
  EXPECT_EQ(wall->state, ENEMY_FREE);
  EXPECT_EQ(GetTile(0, 0), 1);
}

TEST_F(FurnitureTest, AMineCannotBeShotAndBlastsWhenTheMechOrAnEnemyTouchesIt) {
  Enemy& mine = Place(kMineCode, 10, 14, 0);
  Step(mine);
  EXPECT_EQ(mine.state, ENEMY_ACTIVE);
  EXPECT_EQ(mine.y, 15 * 32 - 4);  // laid on the floor
  EXPECT_EQ(mine.contactMode, 1);
  EXPECT_EQ(mine.thrown, 1);
  ASSERT_GE(mine.partListB[0], 0);
  EXPECT_EQ(EnemyPartPool[mine.partListB[0]].type, 21);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(MapHintGrid[14 + i][9], 71) << i;
    EXPECT_EQ(MapHintGrid[14 + i][11], 71) << i;
  }

  PlaceShot(0, mine.x, mine.y, 50);
  Step(mine);
  EXPECT_EQ(mine.state, ENEMY_ACTIVE);
  EXPECT_EQ(Shots.state[0], SHOT_ACTIVE);  // the shot flies on

  // The mech steps on it, in view.
  CameraY = -160;
  PlayerX = mine.x;
  PlayerY = mine.y - 20;
  UpdateEnemyRange(PlayerX, PlayerY, 188, BandEnd[1]);
  EXPECT_EQ(PlayerHp, 200);  // the touch itself does no harm: the blast does
  EXPECT_EQ(mine.state, ENEMY_FREE);
  bool blast = false;
  for (int s = kHostileShotSlotsFirst; s < kHostileShotSlotsEnd; ++s) {
    blast = blast || (Shots.state[s] == SHOT_SPAWNED && Shots.kind[s] == BLAST);
  }
  EXPECT_TRUE(blast);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(MapHintGrid[14 + i][9], 0) << i;

  // A walker that touches another mine sets it off as well.
  Enemy& second = Place(kMineCode, 40, 14, 0);
  Step(second);
  Enemy& walker = PlaceEnemy(250, second.x + 6, second.y, 8);
  Step(second);
  EXPECT_EQ(second.state, ENEMY_DESTROYED);
  EXPECT_EQ(walker.state, ENEMY_ACTIVE);
}

TEST_F(FurnitureTest, TheItemPlacerChecksTheItemTypeItLays) {
  struct Case {
    int16_t param;
    uint8_t vertical;
    int16_t want;
  };
  const Case cases[] = {{3, 1, 19}, {0, 0, 0}, {7, 0, 7}, {25, 0, 25},
                        {26, 0, -1}, {10, 1, -1}, {100, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << "/" << int(c.vertical));
    Enemy& placer = PlaceEnemy(200, 100, 100);
    placer.frame = c.param;
    placer.verticalVariant = c.vertical;
    EXPECT_EQ(GetPlacedItemType(placer), c.want);
  }
  for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
  CameraBoundBottom = 100;  // the placer lies below the fall-out line
  Enemy& placer = Place(64 + 23, 5, 10, 3, 1);
  Step(placer, 3);
  EXPECT_EQ(ItemPickupPool[0].state, 1);
  EXPECT_EQ(ItemPickupPool[0].type, 19);  // weapon 3 at level index 2
  EXPECT_EQ(ItemPickupPool[0].x, 5 * 32 + 16);
  EXPECT_EQ(ItemPickupPool[0].y, 10 * 32 + 16 - 16);
  EXPECT_EQ(ItemPickupPool[0].scene, placer.spawnScene);
  // A parameter that names no item lays none.
  Enemy& wrong = Place(64 + 23, 6, 10, 30, 0);
  Step(wrong);
  EXPECT_EQ(ItemPickupPool[1].state, 0);
  EXPECT_EQ(placer.state, ENEMY_ACTIVE);
  EXPECT_EQ(placer.frame, -1);
  EXPECT_EQ(placer.y, 10 * 32 + 16 - 16);
  EXPECT_EQ(placer.contactMode, 0);
  EXPECT_EQ(placer.despawnMargin, 64);
}

TEST_F(FurnitureTest, TheTrappedMessageOpensOnlyOnStageThree) {
  TrappedTextHeight = 128;
  StageNumber = 14;
  Enemy& fourteen = Place(64 + 22, 5, 5, 0);
  Step(fourteen);
  EXPECT_EQ(fourteen.state, ENEMY_FREE);
  EXPECT_EQ(MessageProgress, 128 + 64);

  MessageProgress = -64;
  StageNumber = 5;
  Enemy& five = Place(64 + 22, 6, 5, 0);
  Step(five);
  EXPECT_EQ(five.state, ENEMY_FREE);
  EXPECT_EQ(MessageProgress, -64);

  StageNumber = 3;
  Enemy& three = Place(64 + 22, 7, 5, 0);
  Step(three, 2);  // set-up, then it finds the text
  EXPECT_EQ(three.subState, 1);
  Step(three, 32);
  EXPECT_EQ(MessageProgress, -64);
  Step(three);
  EXPECT_EQ(MessageProgress, -63);  // the panel opens the window and types
  MessageProgress = 128 + 65;        // all lines typed
  Step(three, 96);
  EXPECT_EQ(three.state, ENEMY_ACTIVE);
  Step(three);
  EXPECT_EQ(MessageProgress, -64);
  EXPECT_EQ(three.state, ENEMY_FREE);

  // Without lines there is nothing to show.
  TrappedTextHeight = 0;
  Enemy& empty = Place(64 + 22, 8, 5, 0);
  Step(empty, 2);
  EXPECT_EQ(empty.state, ENEMY_FREE);
}

}  // namespace
