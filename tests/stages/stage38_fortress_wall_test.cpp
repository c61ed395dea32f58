// Stage 38's fortress wall: its arena, its trooper robots by the clock,
// its breaking (its cannons freed with its emptied lists), the passage and
// the sliding bound.
#include "stages/stage38_fortress_wall.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/standard/behaviour_kit.h"
#include "stage38_fixture.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

using stage_harness::ExpectPartTree;
using stage38_test::kTrooperType;

// Adds nothing to stage38_test::Stage38Test, so every wall test runs on that fixture under its own
// suite name.
class Stage38WallTest : public stage38_test::Stage38Test {};

// ---- the wall ---------------------------------------------------------------------------------

TEST_F(Stage38WallTest, WallHoldsItsClockBeforeTheArenaThenSendsRobotsAndCallsTheCarrierAt1501) {
  // CameraX holds the view's left edge negated, so -4300 puts the view's left at 4300, at or past
  // the 4192 where the arena shuts.
  CameraX = -4300;
  Enemy& wall = PlaceWall(10, 4);
  EXPECT_EQ(CameraBoundRight, kStage38ArenaRight);
  EXPECT_EQ(CameraTargetRight, kStage38ArenaRight);
  // Worked: cell 10 has its centre at 10 * 32 + 16 = 336, and the wall sits 112 right of it at
  // 448; row 4 gives 144 + 160 = 304.
  EXPECT_DOUBLE_EQ(wall.x, 10 * 32 + 16 + 112);
  EXPECT_DOUBLE_EQ(wall.y, 4 * 32 + 16 + 160);
  EXPECT_EQ(wall.contactMode, 0);
  ExpectPartTree(wall, {{false, 0, 26, 0, -96, -1}, {false, 1, 26, 0, -32, -1},
                        {false, 2, 26, 0, 32, -1}});
  const std::vector<int32_t> weapons = {GetBackPart(wall, 0)->frame, GetBackPart(wall, 1)->frame,
                                        GetBackPart(wall, 2)->frame};
  EXPECT_EQ(weapons, (std::vector<int32_t>{0, 1, 0}));
  // The scene is still the fixture's, not the arena's 3, so 50 steps leave the wall's clock at 0
  // or 1 and send no trooper.
  Step(50);
  EXPECT_LE(wall.frameCount, 1);
  EXPECT_EQ(CountEnemies(kTrooperType), 0);

  CurrentScene = 3;
  std::vector<int> robots;
  int calledAt = -1;
  // Stops at the carrier call or after 1600 frames. A trooper counts as sent when the trooper
  // count rises across one step, and frameCount - 1 is the clock value on that frame.
  for (int i = 0; i < 1600 && calledAt < 0; ++i) {
    const int before = CountEnemies(kTrooperType);
    Step();
    if (CountEnemies(kTrooperType) > before) robots.push_back(wall.frameCount - 1);
    if (StageEventFlags[0] == kStage38CarrierCalled) calledAt = wall.frameCount - 1;
  }
  // The gaps are 500, 500, then 60, 30, 30, 20 and 30.
  EXPECT_EQ(robots, (std::vector<int>{320, 820, 1320, 1380, 1410, 1440, 1460, 1490}));
  EXPECT_EQ(calledAt, 1501);
  EXPECT_EQ(wall.spawnScene, 3) << "it belongs to the arena's scene";
}

TEST_F(Stage38WallTest, ArenaShutsAt4192OrEasesInFromWhereTheViewStands) {
  struct Case {
    double viewLeft;
    int32_t wantBound;
  };
  // Worked: a view at 4200.5 or at 4192 gets the bound 4192 at once. One at 4010.7 starts its
  // bound from its own left, cut to 4010, while the target is already the arena's left.
  for (const Case c : {Case{4200.5, 4192}, Case{4192, 4192}, Case{4010.7, 4010}}) {
    SCOPED_TRACE(c.viewLeft);
    // Each case frees the pool and clears both left bounds, so no earlier wall or bound carries
    // over.
    for (Enemy& e : EnemyPool.records) e.state = ENEMY_FREE;
    CameraBoundLeft = CameraTargetLeft = 0;
    // The wall is placed in scene 1 and the scene then set to 3, so the step sees the arena's
    // scene begin.
    CurrentScene = 1;
    CameraX = -c.viewLeft;
    PlaceWall(10, 4);
    CurrentScene = 3;
    Step();
    EXPECT_EQ(CameraTargetLeft, kStage38ArenaLeft);
    EXPECT_EQ(CameraBoundLeft, c.wantBound);
  }
}

TEST_F(Stage38WallTest, BrokenWallFreesItsCannonsCutsThePassageAndLetsTheViewOn) {
  CameraX = -4300;
  Enemy& wall = PlaceWall(10, 4);
  // Solid tiles over columns 10-12 and rows 5-7 give the passage something to cut.
  for (int c = 10; c < 13; ++c) {
    for (int r = 5; r < 8; ++r) SetTile(c, r, 1);
  }
  std::vector<EnemyPart*> cannons;
  for (int i = 0; i < 3; ++i) cannons.push_back(GetBackPart(wall, i));
  // Before the arena the cannons stay in the wall.
  StageEventFlags[0] = kStage38WallBreaking;
  CurrentScene = 3;
  Step();
  EXPECT_EQ(wall.state, ENEMY_DESTROYED);
  int frames = 0;
  // Counts the frames spent destroyed. The cap of 200 makes a wall that never leaves that state
  // fail on the count instead of hanging the test.
  while (wall.state == ENEMY_DESTROYED && frames < 200) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, kStage38BreakFrames);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
  EXPECT_EQ(wall.partCountA, 0);
  for (EnemyPart* cannon : cannons) {
    EXPECT_EQ(cannon->state, PART_FREE) << "no cannon left in the pool without its wall";
  }
  // After the break one more step opens the passage: the wall's picture turns to 1 and every cell
  // of the block but (12, 7) is cleared.
  Step();  // the passage
  EXPECT_EQ(wall.frame, 1);
  for (int r = 5; r < 8; ++r) {
    for (int c = 10; c < 13; ++c) {
      SCOPED_TRACE(testing::Message() << c << ", " << r);
      EXPECT_EQ(GetTile(c, r), c == 12 && r == 7 ? 1 : 0);
    }
  }
  // The right bound slides on by 24 px a frame up to 7520.
  Step();
  // Worked: one step after the passage the bound stands at kStage38ArenaRight + 24, and the target
  // follows it.
  EXPECT_EQ(CameraBoundRight, kStage38ArenaRight + 24);
  EXPECT_EQ(CameraTargetRight, CameraBoundRight);
  Step(200);
  EXPECT_EQ(CameraBoundRight, kStage38WayOnRight);
}

}  // namespace
