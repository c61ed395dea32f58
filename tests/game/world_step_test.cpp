// The world step's pass table: the back-to-front order under the stage's
// scenery switches, the paused redraw walking the same order without
// updating anything, and the book-keeping passes (wind, projectile clear,
// stage clock and the time-over drain).
#include "game/world_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_fixture.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/weapons.h"

namespace {

using Log = std::vector<std::string>;

class WorldStepTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    HeadlessStageTest::SetUp();
    Reset();
  }

  // A new game on a loaded 24 x 16 stage, the mech at its start, past the
  // first frames.
  static void Reset() {
    stage_test::PrepareFreshStageLoad();
    StageClearCounter = 0;
    ControlMode = 0;
    FlightMode = 0;
    LeaveStageLoop = 0;
    InitNewGameState();
    // A floor, the start and the camera bounds around a 24 x 16 map.
    stage_test::WriteStage(2, stage_test::FloorStageMap(24, 16));
    ASSERT_TRUE(LoadStage(2));
    StageNumber = 2;
    PlacePlayerAtCheckpoint();
    FrameCounter = 40;
  }
  void TearDown() override {
    WorldPassLog = nullptr;
    HeadlessStageTest::TearDown();
  }

  static Log StepLog() {
    Log log;
    WorldPassLog = &log;
    ++FrameCounter;
    RunGameFrame();
    WorldPassLog = nullptr;
    return log;
  }
  static Log PausedLog() {
    Log log;
    WorldPassLog = &log;
    RedrawPausedFrame();
    WorldPassLog = nullptr;
    return log;
  }
};

// The orders below are written out from the game's two descriptions: the
// world step's table of 26 passes and the paused frame's eight steps.
TEST_F(WorldStepTest, StepAndPausedRedrawWalkTheBackToFrontOrderOfTheSceneSwitches) {
  struct Case {
    const char* name;
    int16_t layerMode, drawParam;
    uint8_t drawSwitch;
    Log step, paused;
  };
  const Log front = {"missiles 0-31",   "player",      "band 2",       "missiles 32-63",
                     "bullets 0-127",   "bullets 128-255"};
  auto join = [](std::initializer_list<Log> parts) {
    Log all;
    for (const Log& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Log closing = {"terrain tiles", "effects 2",   "item labels", "hazard wall",
                       "hostile shots", "weapon text", "info markers"};
  const Case cases[] = {
      {"an ordinary stage",
       0,
       0,
       0,
       join({{"far scenery", "band 0 lower", "near scenery", "band 0 upper", "smoke",
              "back tiles", "item pickups", "wind", "effects 0", "bullet count", "band 1"},
             front,
             {"projectile clear", "player shots", "stage timer", "band 3 lower", "effects 1",
              "band 3 upper"},
             closing}),
       join({{"far scenery", "band 0 lower", "near scenery", "band 0 upper", "smoke",
              "back tiles", "item pickups", "effects 0", "band 1"},
             front,
             {"player shots", "band 3 lower", "effects 1", "band 3 upper"},
             closing})},
      {"the strip sky, band 0 whole, band 1 behind the tiles",
       -1,
       1,
       1,
       join({{"far scenery", "smoke", "near scenery", "band 0 lower", "band 0 upper", "band 1",
              "effects 0", "back tiles", "item pickups", "wind", "bullet count"},
             front,
             {"projectile clear", "player shots", "stage timer", "band 3 lower", "effects 1",
              "band 3 upper"},
             closing}),
       join({{"far scenery", "smoke", "near scenery", "band 0 lower", "band 0 upper", "band 1",
              "effects 0", "back tiles", "item pickups"},
             front,
             {"player shots", "band 3 lower", "effects 1", "band 3 upper"},
             closing})},
      {"scenery in front of the main layer",
       2,
       14,
       0,
       join({{"far scenery", "wind", "effects 0", "bullet count", "band 1"},
             front,
             {"projectile clear", "player shots", "stage timer", "effects 1", "near scenery",
              "smoke", "back tiles", "item pickups", "band 3 lower", "band 3 upper"},
             closing}),
       join({{"far scenery", "effects 0", "band 1"},
             front,
             {"player shots", "effects 1", "near scenery", "smoke", "back tiles", "item pickups",
              "band 3 lower", "band 3 upper"},
             closing})},
      {"band 0 in front of the near scenery",
       0,
       14,
       1,
       join({{"far scenery", "near scenery", "smoke", "band 1", "effects 0", "band 0 lower",
              "band 0 upper", "back tiles", "item pickups", "wind", "bullet count"},
             front,
             {"projectile clear", "player shots", "stage timer", "band 3 lower", "effects 1",
              "band 3 upper"},
             closing}),
       join({{"far scenery", "near scenery", "smoke", "band 1", "effects 0", "band 0 lower",
              "band 0 upper", "back tiles", "item pickups"},
             front,
             {"player shots", "band 3 lower", "effects 1", "band 3 upper"},
             closing})},
      {"scenery split around band 3",
       1,
       0,
       0,
       join({{"far scenery", "band 0 lower", "band 0 upper", "wind", "effects 0",
              "bullet count", "band 1"},
             front,
             {"projectile clear", "player shots", "stage timer", "band 3 lower", "effects 1",
              "near scenery", "smoke", "back tiles", "item pickups", "band 3 upper"},
             closing}),
       join({{"far scenery", "band 0 lower", "band 0 upper", "effects 0", "band 1"},
             front,
             {"player shots", "band 3 lower", "effects 1", "near scenery", "smoke", "back tiles",
              "item pickups", "band 3 upper"},
             closing})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneryLayerMode = c.layerMode;
    SceneryDrawParam = c.drawParam;
    SceneryDrawSwitch = c.drawSwitch;
    EXPECT_EQ(PausedLog(), c.paused);
    EXPECT_EQ(StepLog(), c.step);
    EXPECT_EQ(PausedLog(), c.paused) << "the step changed nothing of the order";
  }
}

TEST_F(WorldStepTest, EveryPassOfTheTableIsNamedOnce) {
  std::vector<std::string> names;
  for (const WorldPass& pass : WorldPasses()) {
    ASSERT_NE(pass.step, nullptr) << pass.name;
    names.emplace_back(pass.name);
  }
  EXPECT_EQ(names.size(), 26u);
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  }
}

// The paused frame changes nothing: no clock, no wind, no counts, no motion.
TEST_F(WorldStepTest, PausedRedrawUpdatesNothing) {
  StageTimer = 500;
  ProjectileClearTimer = 5;
  LiveBulletCount = 3;
  WindAngle = 256;
  WindStrength = 2.0;
  WindX = WindY = 0.0;
  const double x = PlayerX;
  const double y = PlayerY;
  for (int i = 0; i < 5; ++i) RedrawPausedFrame();
  EXPECT_EQ(StageTimer, 500);
  EXPECT_EQ(ProjectileClearTimer, 5);
  EXPECT_EQ(LiveBulletCount, 3);
  EXPECT_EQ(WindX, 0.0);
  EXPECT_EQ(WindY, 0.0);
  EXPECT_EQ(PlayerX, x);
  EXPECT_EQ(PlayerY, y);

  ++FrameCounter;
  RunGameFrame();
  EXPECT_EQ(StageTimer, 499);
  EXPECT_EQ(ProjectileClearTimer, 4);
  EXPECT_EQ(LiveBulletCount, 0);
  EXPECT_NEAR(WindX, 0.0, 1e-12);
  EXPECT_NEAR(WindY, 2.0, 1e-12);
}

// Once the clear count has passed 160 the world is frozen black: the paused
// frame draws only the panel and its overlays.
TEST_F(WorldStepTest, PausedRedrawAfterTheClearDrawsOnlyThePanel) {
  StageClearCounter = 161;
  const size_t drawsBefore = platform::CurrentDraws().size();
  EXPECT_TRUE(PausedLog().empty());
  EXPECT_GT(platform::CurrentDraws().size(), drawsBefore) << "the panel is drawn";
  StageClearCounter = 160;
  EXPECT_FALSE(PausedLog().empty());
}

// The stage clock stops during the clear and the scripted scenes; run out,
// it takes a hit point every tenth frame, paused by the invulnerability a
// real hit grants.
TEST_F(WorldStepTest, StageClockRunsOutIntoAHitPointDrain) {
  struct Case {
    const char* name;
    int32_t clearCount;
    int16_t controlMode;
    int16_t wantTimer;
    int32_t wantHp;
  };
  // 100 frames from frame 41: the clock, 30 frames left, runs out after 30;
  // the drain then hits on frames 80, 90, ..., 140.
  const Case cases[] = {
      {"playing", 0, 0, 0, 193},
      {"clearing", 1, 0, 30, 200},
      {"scripted", 0, 1, 30, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    StageTimer = 30;
    StageClearCounter = c.clearCount;
    ControlMode = c.controlMode;
    for (int i = 0; i < 100; ++i) {
      ++FrameCounter;
      RunGameFrame();
    }
    EXPECT_EQ(StageTimer, c.wantTimer);
    EXPECT_EQ(PlayerHp, c.wantHp);
  }
  // A real hit stops the drain for its 32 frames of invulnerability.
  Reset();
  StageTimer = 0;
  FrameCounter = 100;
  DamagePlayer(20, true);
  for (int i = 0; i < 40; ++i) {
    ++FrameCounter;
    RunGameFrame();
  }
  EXPECT_EQ(PlayerHp, 180 - 1) << "only frame 140 drains";
  EXPECT_GT(TimeOverFlash, 0);
}

TEST_F(WorldStepTest, DeadMechDropsTheWheelAndTheWeaponFlashFades) {
  WeaponFlash = 20;
  ++FrameCounter;
  RunGameFrame();
  EXPECT_EQ(WeaponFlash, 12);
  DamagePlayer(201, true);
  platform::AddScriptedWheel(2);
  ++FrameCounter;
  RunGameFrame();
  EXPECT_EQ(WeaponFlash, 4);
  EXPECT_EQ(platform::TakeMouseWheel(), 0) << "the wheel was read and dropped";
}

}  // namespace
