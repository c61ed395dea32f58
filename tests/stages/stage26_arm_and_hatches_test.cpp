// Stage 26: the arm's part tree, its wait for all three cores and their
// TARGET signs, its travel, stop, bend and drop; the floor hatches moving
// once each way and only on the signal's values 0 and 1, the hatch caught
// moving by a change of the signal; the shutter's three solid cells; the
// wall hatches' triggers, their move into the upper sub-range, the enemies
// they let out; the end wall's hold on the clear count, its collapse and its
// fireballs' draws; the mech hidden only once the collapse has begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/stage26_arm_and_hatches.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

class Stage26Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(26);
    Band3Split = Band3UpperEnd = 568;  // as the stage's load splits band 3
    StageClearFlag = 0;
    StageClearCounter = 0;
    ControlMode = 0;
    ShakeOn = 0;
    ShakeDuration = 0;
    PlayerX = 100;
    PlayerY = 400;
  }

 public:
  // An object from the map: its cell under (x, y).
  static Enemy* Put(int band, int16_t type, double x, double y, int16_t param = 0) {
    return SpawnEnemy(Code(band, type), x, y, 0, static_cast<int32_t>(x) / 32,
                      static_cast<int32_t>(y) / 32, 0, 0, 0, param, 0, 0, 0, 0);
  }
  static Enemy& Arm(double x = 320, double y = 64) {
    Enemy* arm = Put(1, kStage26ArmType, x, y);
    EXPECT_NE(arm, nullptr);
    Step();
    return *arm;
  }
  static void KillCore(const Enemy& arm, int k) {
    EnemyPart* core = GetBackPart(arm, kArmCoreSlots[k]);
    ASSERT_NE(core, nullptr);
    core->state = PART_DESTROYED;
  }
  // Steps until the arm's step differs from `step`: the frames it took.
  static int FramesIn(const Enemy& arm, int16_t step, int limit = 1000) {
    int frames = 0;
    while (arm.subState == step && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }
};

// ---- the arm ------------------------------------------------------------------------------

TEST_F(Stage26Test, ArmBuildsItsSegmentsHandAndCoresOnTheirParents) {
  Enemy& arm = Arm(320, 64);
  EXPECT_DOUBLE_EQ(arm.y, 72) << "it hangs 8 px below its cell";
  EXPECT_EQ(arm.subState, kArmWaitsForCores);
  EXPECT_EQ(arm.contactMode, 0);
  EXPECT_LT(arm.hp, 0);
  struct Row {
    int slot;
    int32_t type;
    double x, y;
    double angle;
    int parentSlot;  // -1: on the arm
    int32_t frame;
  };
  // The figures of the arm's layout, slot by slot.
  const Row rows[] = {
      {1, 24, 0, 0, 0, -1, 0},     {5, 24, 44, 0, 0, 1, 1},   {2, 24, 0, 23, 512, 5, 0},
      {6, 24, 44, 0, 0, 2, 2},     {4, 24, 0, 53, 0, 6, 3},   {0, 25, 101, 36, 0, 4, 0},
      {3, 24, 0, 30, 0, 4, 4},     {7, 27, 65, 19, 640, -1, 0}, {8, 27, -41, 41, 0, -1, 0},
      {9, 27, -21, 124, 960, -1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    const EnemyPart* part = GetBackPart(arm, r.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->type, r.type);
    EXPECT_DOUBLE_EQ(part->attachX, r.x);
    EXPECT_DOUBLE_EQ(part->attachY, r.y);
    EXPECT_DOUBLE_EQ(part->drawAngle, r.angle);
    EXPECT_EQ(part->parent, r.parentSlot < 0 ? nullptr : GetBackPart(arm, r.parentSlot));
    if (r.type == kStage26ArmCoreType) {
      EXPECT_GE(part->frame, 0);
      EXPECT_LE(part->frame, 3);
    } else {
      EXPECT_EQ(part->frame, r.frame) << "a segment shows its parameter";
    }
  }
  // The cores: 1200 hit points each, scored, hit by shots only.
  for (const int16_t slot : kArmCoreSlots) {
    const EnemyPart* core = GetBackPart(arm, slot);
    EXPECT_EQ(core->hp, 1200);
    EXPECT_EQ(core->scoreValue, 3400);
    EXPECT_EQ(core->shotTestMode, 3);
    EXPECT_EQ(core->hitRadius[0], 13);
  }
}

TEST_F(Stage26Test, ArmWaitsForAllThreeCoresThenSetsOffWithItsSound) {
  test_support::SoundSpy spy;
  Enemy& arm = Arm();
  // Any two of them shot leave it where it is.
  for (int k = 0; k < 2; ++k) KillCore(arm, k);
  Step(60);
  EXPECT_EQ(arm.subState, kArmWaitsForCores);
  EXPECT_DOUBLE_EQ(arm.x, 320);
  EXPECT_EQ(StageEventFlags[0], -1);
  EXPECT_FALSE(spy.Took(SE_STAGE_0));
  // A dead core leaves its explosion and is gone from the picture, but
  // stays in the arm's list.
  const EnemyPart* dead = GetBackPart(arm, kArmCoreSlots[0]);
  ASSERT_NE(dead, nullptr);
  EXPECT_EQ(dead->frame, -1);
  EXPECT_EQ(dead->state, PART_AFTER_DEATH);
  KillCore(arm, 2);
  Step(2);
  EXPECT_EQ(arm.subState, kArmTravels);
  EXPECT_TRUE(spy.Took(SE_STAGE_0));
  EXPECT_EQ(StageEventFlags[0], 0);
}

TEST_F(Stage26Test, CoresShowTheirTargetSignsOnlyOnceTheyHaveComeOnScreen) {
  Enemy& arm = Arm(1100, 64);  // its cores 400 px and more right of the view
  Step(30);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 0);
  CameraX = -600;  // the view now shows x 600-1240
  Step();
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 3);
  Step(30);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 3) << "one sign each, once";
  int owned = 0;
  for (const InfoMarker& m : InfoMarkerPool) {
    if (m.state == 0 || m.type != MARKER_TARGET) continue;
    EXPECT_EQ(m.ownerEnemy, &arm);
    owned += m.ownerPart != nullptr && m.ownerPart->type == kStage26ArmCoreType ? 1 : 0;
  }
  EXPECT_EQ(owned, 3);
}

TEST_F(Stage26Test, ArmTravels544PxStopsWithAShudderBendsAndDropsItsLoad) {
  test_support::SoundSpy spy;
  Enemy& arm = Arm(320, 64);
  for (int k = 0; k < 3; ++k) KillCore(arm, k);
  Step();
  ASSERT_EQ(arm.subState, kArmTravels);
  // Travel: speeding up by 0.05 to 4.8, the signal held at 0.
  double top = 0;
  int travel = 0;
  while (arm.subState == kArmTravels && travel < 1000) {
    const double before = arm.vx;
    Step();
    ++travel;
    EXPECT_EQ(StageEventFlags[0], 0);
    if (arm.subState == kArmTravels) {
      EXPECT_NEAR(arm.vx, std::min(before + 0.05, 4.8), 1e-9);
    }
    top = std::max(top, arm.vx);
  }
  EXPECT_DOUBLE_EQ(top, 4.8);
  EXPECT_DOUBLE_EQ(arm.x, 320 + 544) << "it stops at its rail's end exactly";
  EXPECT_TRUE(spy.Took(SE_STAGE_2));
  EXPECT_TRUE(spy.Took(SE_STAGE_1));
  // The stop: 24 frames, shuddering within 2 px either way and 1 px up.
  int stop = 0;
  bool shook = false;
  while (arm.subState == kArmStops && stop < 100) {
    Step();
    ++stop;
    EXPECT_EQ(arm.vx, 0);
    EXPECT_LE(std::abs(arm.x - 864), 2);
    EXPECT_LE(arm.y, 72);
    EXPECT_GE(arm.y, 71);
    shook = shook || arm.x != 864;
  }
  EXPECT_EQ(stop, 24);
  EXPECT_TRUE(shook);
  // The bend: root from 0 and elbow from 512, both to 256 at 2 a frame.
  EnemyPart* root = GetBackPart(arm, kArmRootSlot);
  EnemyPart* elbow = GetBackPart(arm, kArmElbowSlot);
  EnemyPart* hand = GetBackPart(arm, kArmHandSlot);
  EnemyPart* grip = GetBackPart(arm, kArmGripSlot);
  EnemyPart* wrist = GetBackPart(arm, kArmWristSlot);
  ASSERT_TRUE(root && elbow && hand && grip && wrist);
  // The bend starts on the frame the stop ends (the segments move after
  // the arm): 128 frames of turning.
  EXPECT_EQ(FramesIn(arm, kArmBends) + 1, 128);
  EXPECT_TRUE(spy.Took(SE_STAGE_1));
  EXPECT_DOUBLE_EQ(root->drawAngle, 256);
  EXPECT_DOUBLE_EQ(elbow->drawAngle, 256);
  // The grip opens from 30 to 44 while the hand stays where it was.
  const double handY = hand->y;
  EXPECT_EQ(FramesIn(arm, kArmOpensGrip) + 1, 14) << "the grip opens on the bend's last frame";
  EXPECT_DOUBLE_EQ(grip->attachY, 44);
  EXPECT_DOUBLE_EQ(hand->y, handY);
  EXPECT_EQ(StageEventFlags[0], 0);
  // Held open 16 frames, closed in 44, held closed 32: the hand falls
  // from the hold on, the signal turning to 1 once it is 128 px down.
  EXPECT_EQ(FramesIn(arm, kArmHoldsOpen), 16);
  EXPECT_EQ(FramesIn(arm, kArmClosesGrip), 44);
  EXPECT_DOUBLE_EQ(grip->attachY, 0);
  EXPECT_EQ(FramesIn(arm, kArmHoldsClosed), 32);
  EXPECT_EQ(arm.subState, kArmFoldsBack);
  // The wrist slid to (-15, 38) by 0.2 a frame from the grip's opening on.
  EXPECT_DOUBLE_EQ(wrist->attachX, -15);
  EXPECT_DOUBLE_EQ(wrist->attachY, 38);
  // It folds back up and stays in its last step.
  Step(128);
  EXPECT_DOUBLE_EQ(root->drawAngle, 0);
  EXPECT_DOUBLE_EQ(elbow->drawAngle, 512);
  Step(50);
  EXPECT_EQ(arm.subState, kArmFoldsBack);
}

TEST_F(Stage26Test, FallingLoadRaisesTheSignalOnce128PxDownAndFreesItselfOffTheMap) {
  Enemy& arm = Arm(320, 64);
  for (int k = 0; k < 3; ++k) KillCore(arm, k);
  while (arm.subState != kArmOpensGrip) Step();
  EnemyPart* hand = GetBackPart(arm, kArmHandSlot);
  ASSERT_NE(hand, nullptr);
  const double heldY = hand->y;
  while (arm.subState != kArmHoldsOpen) Step();
  // Its first falling frame moves it nothing, then it speeds up by 0.02.
  Step();
  EXPECT_DOUBLE_EQ(hand->y, heldY);
  Step();
  EXPECT_NEAR(hand->y, heldY + 0.02, 1e-9);
  double speed = 0.02;
  double y = hand->y;
  while (StageEventFlags[0] != 1 && hand->state == PART_ACTIVE) {
    speed = std::min(speed + 0.02, 1.6);
    Step();
    y += speed;
    ASSERT_NEAR(hand->y, y, 1e-6);
    if (StageEventFlags[0] != 1) {
      EXPECT_LE(hand->y, heldY + 128);
    }
  }
  EXPECT_GT(hand->y, heldY + 128);
  // It falls on at 1.6 until it has left the map by 128 px, and goes.
  MapHeight = 20;
  StageEventFlags[0] = 0;
  int frames = 0;
  while (GetBackPart(arm, kArmHandSlot) != nullptr && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(StageEventFlags[0], 1) << "leaving the map raises the signal too";
}

// ---- the floor hatches ---------------------------------------------------------------------

TEST_F(Stage26Test, FloorHatchRestsAndSlidesAsideByItsParameter) {
  struct Case {
    int16_t param;
    double restX, asideX;
  };
  // From a cell at x 1000: nudged 16 px its way, then 88 back.
  const Case cases[] = {{1, 1000 - 72, 1000 - 72 + 176}, {0, 1000 + 72, 1000 + 72 - 176}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    SetUp();
    Enemy* hatch = Put(3, kStage26FloorHatchType, 1000, 400, c.param);
    Step();
    EXPECT_DOUBLE_EQ(hatch->x, c.restX);
    EXPECT_DOUBLE_EQ(hatch->y, 384);
    EXPECT_EQ(hatch->frame, c.param);
    EXPECT_EQ(hatch->solidKind, kSolidKindBlock);
    EXPECT_EQ(hatch->boxHalfWidth, 88);
    EXPECT_EQ(hatch->boxUp, 15);
    EXPECT_EQ(hatch->boxDown, 2);
    StageEventFlags[0] = 0;
    int frames = 0;
    while (FloorHatchPhase(*hatch) == 0 && frames < 1000) {
      Step();
      ++frames;
      EXPECT_LE(std::abs(hatch->vx), 0.9 + 1e-9);
    }
    EXPECT_LT(frames, 1000) << "the speeds never add up to 176: it stops on passing";
    EXPECT_DOUBLE_EQ(hatch->x, c.asideX);
    EXPECT_EQ(hatch->vx, 0);
    StageEventFlags[0] = 1;
    frames = 0;
    while (FloorHatchPhase(*hatch) == 1 && frames < 1000) {
      Step();
      ++frames;
      EXPECT_LE(std::abs(hatch->vx), 1.6 + 1e-9);
    }
    EXPECT_LT(frames, 1000);
    EXPECT_DOUBLE_EQ(hatch->x, c.restX);
    EXPECT_EQ(hatch->vx, 0);
    EXPECT_EQ(ShakeDuration, 8) << "it shuts with a shake";
    // Once each way: the signal again does nothing.
    for (int16_t flag : {0, 1}) {
      StageEventFlags[0] = flag;
      Step(300);
      EXPECT_DOUBLE_EQ(hatch->x, c.restX);
      EXPECT_EQ(FloorHatchPhase(*hatch), 2);
    }
  }
}

TEST_F(Stage26Test, FloorHatchMovesOnlyForTheSignalsExactValues) {
  struct Case {
    int16_t flag;
    int32_t phase;
    bool moves;
  };
  const Case cases[] = {
      {-1, 0, false}, {2, 0, false}, {0, 0, true},  {1, 0, false},
      {1, 1, true},   {0, 1, false}, {2, 1, false}, {-1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flag " << c.flag << " phase " << c.phase);
    SetUp();
    Enemy* hatch = Put(3, kStage26FloorHatchType, 1000, 400, 1);
    Step();
    FloorHatchPhase(*hatch) = c.phase;
    if (c.phase == 1) hatch->x = FloorHatchAsideX(*hatch);  // slid aside
    StageEventFlags[0] = c.flag;
    const double x = hatch->x;
    Step(20);
    EXPECT_EQ(hatch->x != x, c.moves);
  }
}

TEST_F(Stage26Test, FloorHatchCaughtMovingByAChangeOfTheSignalStops) {
  Enemy* hatch = Put(3, kStage26FloorHatchType, 1000, 400, 1);
  Step();
  StageEventFlags[0] = 0;
  Step(30);
  ASSERT_GT(hatch->vx, 0);
  StageEventFlags[0] = 1;  // the load fell before the hatch was aside
  Step();
  const double x = hatch->x;
  EXPECT_EQ(hatch->vx, 0);
  Step(60);
  EXPECT_DOUBLE_EQ(hatch->x, x);
  EXPECT_EQ(FloorHatchPhase(*hatch), 0);
}

// ---- the shutter ---------------------------------------------------------------------------

TEST_F(Stage26Test, ShutterIsThreeSolidCellsShutAndNotSolidOpen) {
  for (int16_t side : {0, 1}) {
    SCOPED_TRACE(side);
    SetUp();
    // Parameter 10 + side: the side is the parameter modulo 10.
    Enemy* shutter = Put(3, kStage26ShutterType, 1008, 304, static_cast<int16_t>(10 + side));
    const int16_t col = 31, row = 9;
    Step(2);
    EXPECT_EQ(ShutterSide(*shutter), side);
    const auto cells = [&] {
      int solid = 0;
      for (int16_t r = row - 1; r <= row + 1; ++r) solid += GetTile(col, r) == kFullBlock ? 1 : 0;
      return solid;
    };
    EXPECT_EQ(cells(), 3);
    EXPECT_EQ(shutter->boxHalfWidth, 0);
    StageEventFlags[0] = 1;
    Step();
    EXPECT_EQ(CountMarkers(MARKER_BOSS_CURSOR), 1);
    EXPECT_EQ(CountMarkers(MARKER_GO), 1);
    EXPECT_EQ(cells(), 0);
    EXPECT_EQ(shutter->boxHalfWidth, 16) << "moving, its body blocks";
    EXPECT_EQ(shutter->boxUp, 48);
    int frames = 1;
    while (ShutterPhase(*shutter) == 1 && frames < 100) {
      Step();
      ++frames;
    }
    EXPECT_EQ(frames, 48);
    EXPECT_DOUBLE_EQ(shutter->y, 304 - 96);
    EXPECT_EQ(cells(), 0);
    EXPECT_EQ(shutter->boxHalfWidth, 0);
    // The mech short of 32 px past it leaves it open; 32 px past, it
    // slams shut at 16 a frame.
    const double way = side == 0 ? 1 : -1;
    PlayerX = 1008 + way * 31;
    Step(10);
    EXPECT_DOUBLE_EQ(shutter->y, 208);
    PlayerX = 1008 + way * 32;
    Step(5);
    EXPECT_DOUBLE_EQ(shutter->y, 288);
    EXPECT_EQ(cells(), 0);
    Step();
    EXPECT_DOUBLE_EQ(shutter->y, 304);
    EXPECT_EQ(cells(), 3);
    EXPECT_EQ(shutter->boxHalfWidth, 0);
  }
}

// ---- the wall hatches ---------------------------------------------------------------------

TEST_F(Stage26Test, WallHatchBurstsByItsParameterAndTheMechsDistance) {
  struct Case {
    int32_t param;
    bool wide;
    double mechFromHatch;  // mech x - hatch x
    int32_t frames;
    bool want;
  };
  const Case cases[] = {
      {0, false, 320, 1, true},    {1, false, 304, 1, false},  {1, false, 335, 1, true},
      {0, false, 336, 1, false},   {0, false, -320, 1, false}, {2, false, -320, 1, true},
      {3, true, -305, 1, true},    {2, false, 320, 1, false},  {4, false, 256, 1, true},
      {5, true, 240, 1, false},    {5, false, 271, 1, true},   {6, false, -256, 1, true},
      {7, true, -272, 1, false},   {6, false, 256, 1, false},  {8, false, 5000, 1, true},
      {9, true, 5000, 1, true},    {8, true, 5000, 47, false}, {8, true, 5000, 48, true},
      {10, true, 0, 10, false},    {11, true, 0, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.param << (c.wide ? " wide" : " narrow") << " at "
                                    << c.mechFromHatch << " frame " << c.frames);
    EXPECT_EQ(IsWallHatchTriggered(c.param, 1000, 1000 + c.mechFromHatch, c.wide, c.frames),
              c.want);
  }
}

TEST_F(Stage26Test, WallHatchesLetOutTheirEnemiesByKindAndParameter) {
  struct Case {
    bool wide;
    int32_t param;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {false, 0, {134, 132, 134, 132, 134, 132}},
      {false, 3, {133, 131, 133, 131, 133, 131}},
      {true, 2, {132, 74, 132}},
      {true, 7, {131, 73, 131}},
      {true, 8, {74}},
      {true, 9, {73}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "p " << c.param << (c.wide ? " wide" : " narrow"));
    std::vector<int32_t> got;
    for (int32_t n = 0; n < 8; ++n) {
      const int32_t code = WallHatchSpawnCode(c.wide, c.param, n);
      if (code < 0) break;
      got.push_back(code);
    }
    EXPECT_EQ(got, c.codes);
  }
}

TEST_F(Stage26Test, OddWallHatchMovesToTheUpperSubRangeBurstsAndPushesItsEnemiesUp) {
  // A floor hatch (odd parameter 3) 320 px ahead of the mech.
  for (int16_t col = 30; col <= 34; ++col) {
    for (int16_t row = 10; row <= 12; ++row) MapTerrainLayer[row][col] = 7;
  }
  PlayerX = 1008 - 400;
  Enemy* first = Put(3, kStage26WallHatchType, 1008, 336, 3);
  ASSERT_NE(first, nullptr);
  ASSERT_LT(first->slot, 568);
  Step();  // its copy, further on in the band, sets itself up in the same pass
  EXPECT_EQ(first->state, ENEMY_FREE) << "it gave its place to its copy";
  Enemy* hatch = FindEnemy(kStage26WallHatchType);
  ASSERT_NE(hatch, nullptr);
  EXPECT_GE(hatch->slot, 568);
  EXPECT_EQ(hatch->mapCol, 31);
  EXPECT_EQ(hatch->mapRow, 10);
  EXPECT_EQ(hatch->frame, -1);
  EXPECT_EQ(WallHatchPushDir(*hatch), -2);
  EXPECT_EQ(GetTile(31, 10), kFullBlock);
  PlayerX = 1008 - 336;  // not quite near enough
  Step();
  EXPECT_EQ(hatch->subState, 0);
  PlayerX = 1008 - 335;
  Step();
  ASSERT_EQ(hatch->subState, 1);
  EXPECT_EQ(hatch->frame, 1);
  EXPECT_EQ(ShakeDuration, 5);
  EXPECT_EQ(WakeDormantFlag, 1);
  // Its row and the one below lose their pictures over three columns.
  for (int16_t col = 30; col <= 34; ++col) {
    SCOPED_TRACE(col);
    const bool cleared = col >= 30 && col <= 32;
    EXPECT_EQ(MapTerrainLayer[10][col] == -1, cleared);
    EXPECT_EQ(MapTerrainLayer[11][col] == -1, cleared);
    EXPECT_EQ(MapTerrainLayer[12][col], 7);
  }
  // One enemy on the frames 2, 34, 66, ... after the burst: types 5 and 3
  // in band 2, pushed up, vertical, not must-kill.
  std::vector<int32_t> types;
  for (int frame = 2; frame <= 8 * 32; ++frame) {
    const int32_t before = WallHatchReleased(*hatch);
    Step();
    const bool due = frame % 32 == 2 && frame <= 2 + 5 * 32;
    ASSERT_EQ(WallHatchReleased(*hatch) - before, due ? 1 : 0) << "frame " << frame;
    if (!due) continue;
    const Enemy* last = nullptr;
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE && e.slot >= 288 && e.slot < 388 && e.frameCount <= 1) last = &e;
    }
    ASSERT_NE(last, nullptr);
    types.push_back(last->type);
    EXPECT_EQ(last->mustKill, 0);
    EXPECT_EQ(last->verticalVariant, 1);
  }
  EXPECT_EQ(types, (std::vector<int32_t>{5, 3, 5, 3, 5, 3}));
}

// ---- the end wall -------------------------------------------------------------------------

class Stage26EndWallTest : public Stage26Test {
 protected:
  // The end wall in the cell (40, 18), its two rows of wall above.
  Enemy* wall_ = nullptr;
  void SetUp() override {
    Stage26Test::SetUp();
    MapWidth = 60;
    MapHeight = 24;
    for (int16_t col = 30; col <= 42; ++col) {
      for (int16_t row = 2; row <= 16; ++row) {
        SetTile(col, row, kFullBlock);
        MapTerrainLayer[row][col] = 1;
      }
    }
    CameraX = -1000;
    CameraY = -300;
    PlayerX = 1200;
    PlayerY = 500;
    wall_ = Put(3, kStage26EndWallType, 40 * 32 + 16, 18 * 32 + 16, 0);
    Step();
  }
  // One frame: the world step, then the clear count as the game keeps it.
  // Returns the count as the world step left it.
  int32_t ClearFrame() {
    Step();
    const int32_t left = StageClearCounter;
    if (StageClearFlag == 1) ++StageClearCounter;
    return left;
  }
};

TEST_F(Stage26EndWallTest, ClearCountNeverPasses157BeforeTheCollapseHasRun96Frames) {
  ASSERT_NE(GetBackPart(*wall_, 0), nullptr);
  EXPECT_EQ(GetBackPart(*wall_, 0)->type, kStage26WallBeamType);
  // Nothing starts before the goal is reached.
  Step(20);
  EXPECT_EQ(EndWallStarted(*wall_), 0);
  StageClearFlag = 1;
  int frames = 0;
  while (EndWallCollapseFrames(*wall_) < 95 && frames < 400) {
    const int32_t left = ClearFrame();
    ++frames;
    EXPECT_LE(left, 157) << "frame " << frames;
    EXPECT_EQ(EndWallStarted(*wall_) == 1, frames >= 146) << "it starts past 144";
  }
  EXPECT_EQ(frames, 145 + 95);
  // Collapse frames 96 and 97 set 159, frame 98 sets 159 and then 160, and
  // every frame after 160: the count reaches 160 on two frames in a row (the
  // stage time is booked on the first only), then passes it.
  struct Want {
    int32_t collapseFrame, left, counted;
  };
  for (const Want want : {Want{96, 159, 160}, Want{97, 159, 160}, Want{98, 160, 161},
                          Want{99, 160, 161}}) {
    SCOPED_TRACE(want.collapseFrame);
    EXPECT_EQ(ClearFrame(), want.left);
    EXPECT_EQ(EndWallCollapseFrames(*wall_), want.collapseFrame);
    EXPECT_EQ(StageClearCounter, want.counted);
  }
}

// Starts the collapse on the next frame.
void StartCollapse() {
  StageClearFlag = 1;
  StageClearCounter = 145;
}

TEST_F(Stage26EndWallTest, CollapseClearsTheWallInTwoStepsWithItsChunksShakesAndBeam) {
  test_support::SoundSpy spy;
  const auto open = [](int16_t col, int16_t row) {
    return GetTile(col, row) == kEmptyTile && MapTerrainLayer[row][col] == -1;
  };
  StartCollapse();
  Step();
  ASSERT_EQ(EndWallCollapseFrames(*wall_), 1);
  // First: columns 36-41, rows 15 and 14 (3 and 4 above the wall's row 18).
  for (int16_t col = 30; col <= 42; ++col) {
    for (int16_t row = 2; row <= 16; ++row) {
      SCOPED_TRACE(testing::Message() << col << ", " << row);
      const bool first = col >= 36 && col <= 41 && (row == 15 || row == 14);
      EXPECT_EQ(open(col, row), first);
    }
  }
  EXPECT_EQ(ShakeDuration, 64);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
  std::vector<Enemy*> chunks;
  for (Enemy& e : EnemyPool.records) {
    if (&e != wall_ && e.state != ENEMY_FREE && e.type == kStage26EndWallType) chunks.push_back(&e);
  }
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_GE(chunks[0]->slot, 568);
  EXPECT_DOUBLE_EQ(chunks[0]->x, wall_->x - 48);
  EXPECT_DOUBLE_EQ(chunks[0]->y, wall_->y - 112);
  // The beam: the standard anchored beam hung on the emitter, held full.
  EnemyPart* emitter = GetBackPart(*wall_, 0);
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->trigger, 255);
  EXPECT_EQ(emitter->work3, 1);
  EXPECT_TRUE(spy.Took(SE_ENEMY_BEAM0));
  int beams = 0;
  for (const EnemyBullet& b : EnemyBulletPool.records) {
    if (b.state != 0 && b.kind == BULLET_LASER_BEAM && b.anchorPart == emitter) {
      ++beams;
      EXPECT_EQ(b.workA, 64);
    }
  }
  EXPECT_EQ(beams, 1);
  // Second, at frame 48: columns 32-37, rows 6 and 5 (12 and 13 above).
  Step(46);
  EXPECT_FALSE(open(32, 6));
  Step();
  ASSERT_EQ(EndWallCollapseFrames(*wall_), 48);
  for (int16_t col = 31; col <= 38; ++col) {
    for (int16_t row = 4; row <= 7; ++row) {
      SCOPED_TRACE(testing::Message() << col << ", " << row);
      EXPECT_EQ(open(col, row), col >= 32 && col <= 37 && (row == 6 || row == 5));
    }
  }
  EXPECT_EQ(ShakeDuration, 6400);
  chunks.clear();
  for (Enemy& e : EnemyPool.records) {
    if (&e != wall_ && e.state != ENEMY_FREE && e.type == kStage26EndWallType) chunks.push_back(&e);
  }
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[1]->frame, 1);
  EXPECT_DOUBLE_EQ(chunks[1]->x, wall_->x - 176);
  EXPECT_DOUBLE_EQ(chunks[1]->y, wall_->y - 400);
  EXPECT_EQ(chunks[0]->frame, 2);
}

// The fireballs thrown up from the wall's foot, in effect layer 0 (slots
// 0-255), slowing: new ones of the last frame.
int NewFootFireballs() {
  int n = 0;
  for (int slot = 0; slot < 256; ++slot) {
    const Effect& effect = EffectTable[slot];
    n += effect.state != EFFECT_FREE && effect.kind == EFFECT_FIREBALL_MEDIUM &&
                 effect.deceleration > 0 && effect.age == 1
             ? 1
             : 0;
  }
  return n;
}

TEST_F(Stage26EndWallTest, FireballsDrawSpeedMoveAngleDrawAngleThenX) {
  StartCollapse();
  Step(7);
  ASSERT_EQ(EndWallCollapseFrames(*wall_), 7);
  for (Effect& effect : EffectTable) effect = Effect{};
  // The next four draws, as the wall must use them.
  const uint32_t state = GameRandomState;
  const int32_t speedDraw = GameRandom();
  const int32_t moveDraw = GameRandom();
  const int32_t drawDraw = GameRandom();
  const int32_t xDraw = GameRandom();
  GameRandomState = state;
  UpdateEnemyRange(PlayerX, PlayerY, 0, kEnemyPoolSize);  // the wall's frame 8, before the effects
  const Effect* fireball = nullptr;
  for (int slot = 0; slot < 256; ++slot) {
    if (EffectTable[slot].state != EFFECT_FREE) fireball = &EffectTable[slot];
  }
  ASSERT_NE(fireball, nullptr);
  EXPECT_EQ(fireball->kind, EFFECT_FIREBALL_MEDIUM);
  EXPECT_EQ(fireball->state, EFFECT_SPAWNED);
  const double speed = (speedDraw % 40 + 80) / 10.0;
  EXPECT_DOUBLE_EQ(fireball->speed, speed);
  EXPECT_DOUBLE_EQ(fireball->deceleration, speed / 32);
  EXPECT_EQ(fireball->moveAngle, 672 + moveDraw % 193);
  EXPECT_EQ(fireball->drawAngle, drawDraw % 1024);
  EXPECT_DOUBLE_EQ(fireball->x, wall_->x - 148 + xDraw % 201);
  EXPECT_DOUBLE_EQ(fireball->y, wall_->y - 48);
  EXPECT_DOUBLE_EQ(fireball->scale, 1.0);
  for (int16_t layer = 0; layer < 3; ++layer) UpdateEffectLayer(layer);
  // One on every eighth frame of the collapse from 8 on, to its end.
  for (int frame = 9; frame <= 98; ++frame) {
    Step();
    ASSERT_EQ(EndWallCollapseFrames(*wall_), frame);
    EXPECT_EQ(NewFootFireballs(), frame % 8 == 0 ? 1 : 0) << "frame " << frame;
  }
}

TEST_F(Stage26EndWallTest, MechOutOfViewIsHiddenOnlyOnceTheCollapseHasBegun) {
  // A jump above the view before the goal: nothing happens.
  PlayerY = -CameraY - 200;
  Step(10);
  EXPECT_EQ(ControlMode, 0);
  // The goal reached, before the collapse starts: still nothing.
  StageClearFlag = 1;
  StageClearCounter = 100;
  Step();
  EXPECT_EQ(ControlMode, 0);
  // In view while it collapses: left in play.
  PlayerY = 500;
  StartCollapse();
  Step();
  EXPECT_EQ(ControlMode, 0);
  // Out of view by more than its margin: hidden.
  PlayerX = -CameraX + 640 + 33;
  Step();
  EXPECT_EQ(ControlMode, 2);
}

TEST_F(Stage26EndWallTest, ChunkHidesAMechOutOfViewOnlyWhenACollapseUnderWaySpawnedIt) {
  PlayerY = -CameraY - 200;  // above the view
  // The wall stands for one whose own frame does not run here (only the
  // end wall, parameter 0, runs the collapse).
  wall_->frame = 5;
  struct Case {
    const char* name;
    bool linked;
    int32_t started;
    int16_t want;
  };
  const Case cases[] = {
      {"put on the map", false, 1, 0},
      {"dropped by a wall not collapsing", true, 0, 0},
      {"dropped by a collapse under way", true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlMode = 0;
    EndWallStarted(*wall_) = c.started;
    Enemy* chunk = SpawnEnemy(Code(3, kStage26EndWallType), 1100, 300, 0, -1, -1, 0, 0, 0, 1, 0,
                              0, 1, 0);
    ASSERT_NE(chunk, nullptr);
    if (c.linked) chunk->linkedEnemy = wall_;
    Step();
    EXPECT_EQ(chunk->viewMargin, 96);
    EXPECT_EQ(ControlMode, c.want);
    // Only on its set-up frame.
    ControlMode = 0;
    Step();
    EXPECT_EQ(ControlMode, 0);
  }
}

}  // namespace
