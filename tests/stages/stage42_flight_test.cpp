// Stage 42's set pieces around the final boss: the shutters that open with
// scene 2 and the lift that raises the walker 600 px (the lift progress
// 8, 9, 10, the floor it leaves, the mech held while a message is open),
// the gate that a release shot bursts once the flying form lets it, the
// booster that docks and starts the flight, the flight director's
// timeline, the terrain chunks (the wall's end, the platforms' crash
// signal) and the sky layers; and the lift's and the wall piece's tile
// writes kept inside the grid at its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/game_random.h"
#include "core/game_state.h"
#include "stage_harness.h"
#include "stages/stage42_flight.h"
#include "stages/stage42_set.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;
using stage_harness::ListedPart;

class Stage42FlightTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    FlightMode = 0;
    CurrentScene = 1;
    ControlMode = 0;
    ShakeOn = 0;
    ShakeDuration = 0;
    ShakeX = ShakeY = 0;
    // The gate's release shot and the booster's jet are parts with lives of
    // their own; here they only hang on their owners, moved by the test.
    RouteStagePart(42, kStage42LauncherPartType, nullptr);
    RouteStagePart(42, kStage42BodyPartType, nullptr);
  }
  void TearDown() override {
    FlightMode = 0;
    CurrentScene = -1;
    SceneryBackdropOn = 1;
    StageSetTest::TearDown();
  }

 public:
  static int16_t LiftProgress() { return StageEventFlags[kStage42LiftProgressFlag]; }
};

// ---- shutters ------------------------------------------------------------------------

// Cells where a shutter's 192-px slide takes exactly 80 frames of 2.4 px.
constexpr int kShutterRow = 10;
struct ShutterCase {
  const char* name;
  int16_t variant;
  int col;
  double goal;  // its x after the slide
};
// A shutter stands 16 px right of and below its cell's centre: x = col x 32
// + 32, y = row x 32 + 32.
constexpr ShutterCase kShutters[] = {
    {"left half", kStage42LeftShutterVariant, 34, 34 * 32 + 32 - 192},
    {"right half", kStage42RightShutterVariant, 33, 33 * 32 + 32 + 192},
};

TEST_F(Stage42FlightTest, ShutterHalvesAreSolidLidsThatSlide192PxApartOnceSceneTwoBegins) {
  for (const ShutterCase& c : kShutters) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& s = Place(Code(1, kStage42BossLiftType), c.col, kShutterRow, c.variant);
    EXPECT_EQ(s.state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(s.x, c.col * 32 + 32);
    EXPECT_DOUBLE_EQ(s.y, kShutterRow * 32 + 32);
    EXPECT_EQ(s.boxHalfWidth, 96);
    EXPECT_EQ(s.boxUp, 32);
    EXPECT_EQ(s.boxDown, 640);
    EXPECT_EQ(s.solidKind, kSolidKindBlock);
    EXPECT_LT(s.hp, 0) << "nothing damages it";
    EXPECT_EQ(s.frame, c.variant) << "the picture of its half";

    // Scene 1: nothing moves.
    Step(20);
    EXPECT_EQ(LiftProgress(), -1);
    EXPECT_DOUBLE_EQ(s.x, c.col * 32 + 32);

    CurrentScene = 2;
    const double x0 = s.x;
    const double dir = c.goal < x0 ? -1 : 1;
    for (int k = 1; k <= 79; ++k) {
      Step();
      EXPECT_EQ(LiftProgress(), kStage42ShuttersOpening);
      EXPECT_NEAR(s.x, x0 + dir * 2.4 * k, 1e-6);
      EXPECT_DOUBLE_EQ(s.vx, dir * 2.4);
      EXPECT_NEAR(s.lastSeenX, x0 + dir * 2.4 * (k - 1), 1e-6) << "kept before the move";
      ASSERT_EQ(s.subState, 0) << k;
    }
    Step();
    EXPECT_DOUBLE_EQ(s.x, c.goal) << "arrived on the 80th frame";
    EXPECT_EQ(s.subState, 1);
    // 31 frames after the arrival the lift may rise.
    Step(30);
    EXPECT_EQ(LiftProgress(), kStage42ShuttersOpening);
    EXPECT_DOUBLE_EQ(s.vx, 0);
    Step();
    EXPECT_EQ(LiftProgress(), kStage42LiftRising);
    Step(40);
    EXPECT_EQ(LiftProgress(), kStage42LiftRising);
    EXPECT_DOUBLE_EQ(s.x, c.goal) << "it stays";
    EXPECT_EQ(s.state, ENEMY_ACTIVE);
  }
}

TEST_F(Stage42FlightTest, ShuttersOpenOnlyInSceneTwoAndOnlyBeforeTheLiftHasMoved) {
  struct Case {
    const char* name;
    int16_t scene;
    int16_t progressBefore;
    int16_t progressAfter;
  };
  const Case cases[] = {
      {"scene 1", 1, -1, -1},
      {"scene 3", 3, -1, -1},
      {"scene 2 at load", 2, -1, kStage42ShuttersOpening},
      {"scene 2 at 0", 2, 0, kStage42ShuttersOpening},
      {"lift already rising", 2, kStage42LiftRising, kStage42LiftRising},
      {"lift already up", 2, kStage42LiftArrived, kStage42LiftArrived},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& s = Place(Code(1, kStage42BossLiftType), 34, kShutterRow, kStage42LeftShutterVariant);
    const double x0 = s.x;
    StageEventFlags[kStage42LiftProgressFlag] = c.progressBefore;
    CurrentScene = c.scene;
    Step(5);
    EXPECT_EQ(LiftProgress(), c.progressAfter);
    EXPECT_EQ(s.x != x0, c.progressAfter == kStage42ShuttersOpening) << "it slides only while 8";
  }
}

TEST_F(Stage42FlightTest, UntilTheLiftIsUpTheMechWalksFreelyButStandsWhileAMessageIsOpen) {
  struct Case {
    const char* name;
    int16_t progress;
    int32_t message;
    int16_t controlBefore;
    int16_t controlAfter;
    bool stopped;
  };
  const Case cases[] = {
      {"before scene 2", -1, -64, 1, 0, false},
      {"rising", kStage42LiftRising, -64, 2, 0, false},
      {"message open", kStage42LiftRising, -63, 0, 1, true},
      {"message typed", -1, 40, 0, 1, true},
      {"lift up", kStage42LiftArrived, -64, 1, 1, false},
      {"lift up, message", kStage42LiftArrived, -63, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Place(Code(1, kStage42BossLiftType), 34, kShutterRow, kStage42RightShutterVariant);
    StageEventFlags[kStage42LiftProgressFlag] = c.progress;
    MessageProgress = c.message;
    ControlMode = c.controlBefore;
    PlayerVX = 2.5;
    Step();
    EXPECT_EQ(ControlMode, c.controlAfter);
    EXPECT_DOUBLE_EQ(PlayerVX, c.stopped ? 0.0 : 2.5);
  }
}

// ---- lift ---------------------------------------------------------------------------

// A lift in cell (kFlightLiftCol, kFlightLiftRow): at rest at y 560, it starts at 1160
// and its 600-px rise at 2.4 px a frame takes exactly 250 frames.
constexpr int kFlightLiftCol = 20;
constexpr int kFlightLiftRow = 17;
constexpr double kLiftRestY = kFlightLiftRow * 32 + 16;

class Stage42LiftTest : public Stage42FlightTest {
 protected:
  void SetUp() override {
    Stage42FlightTest::SetUp();
    for (int16_t col = 0; col < MapWidth; ++col) SetTile(col, stage_harness::kFloorRow, 0);
  }
};

TEST_F(Stage42LiftTest, TheLiftWaits600PxDownUntilTheShuttersHaveOpened) {
  Enemy& lift = Place(Code(1, kStage42BossLiftType), kFlightLiftCol, kFlightLiftRow, kStage42LiftVariant);
  EXPECT_EQ(lift.state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(lift.x, kFlightLiftCol * 32 + 32);
  EXPECT_DOUBLE_EQ(lift.y, kLiftRestY + 600);
  EXPECT_DOUBLE_EQ(Stage42LiftGoal(lift), kLiftRestY);
  EXPECT_EQ(lift.boxHalfWidth, 192);
  EXPECT_EQ(lift.boxUp, 48);
  EXPECT_EQ(lift.boxDown, 48);
  EXPECT_EQ(lift.solidKind, kSolidKindBlock);
  EXPECT_EQ(lift.despawnMargin, -1);
  EXPECT_EQ(lift.frame, 0);
  for (const int16_t progress : {int16_t{-1}, int16_t{0}, kStage42ShuttersOpening}) {
    StageEventFlags[kStage42LiftProgressFlag] = progress;
    Step(30);
    EXPECT_DOUBLE_EQ(lift.y, kLiftRestY + 600) << progress;
    EXPECT_DOUBLE_EQ(lift.vy, 0);
  }
}

TEST_F(Stage42LiftTest, TheLiftRisesIn250FramesLaysItsFloorAndTheWalkerFights31FramesLater) {
  Enemy& lift = Place(Code(1, kStage42BossLiftType), kFlightLiftCol, kFlightLiftRow, kStage42LiftVariant);
  StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftRising;
  const int floorRow = kFlightLiftRow - 1;
  for (int k = 1; k <= 249; ++k) {
    Step();
    ASSERT_EQ(lift.subState, 0) << k;
    EXPECT_NEAR(lift.y, kLiftRestY + 600 - 2.4 * k, 1e-6);
    EXPECT_DOUBLE_EQ(lift.vy, -2.4);
  }
  for (int col = kFlightLiftCol - 5; col <= kFlightLiftCol + 6; ++col) EXPECT_EQ(GetTile(col, floorRow), 0);
  Step();
  EXPECT_DOUBLE_EQ(lift.y, kLiftRestY) << "up on the 250th frame";
  EXPECT_EQ(lift.subState, 1);
  EXPECT_EQ(ShakeOn, 1);
  EXPECT_EQ(ShakeDuration, 32);
  // The floor: the row above its cell, five columns left to six right.
  for (int col = kFlightLiftCol - 7; col <= kFlightLiftCol + 8; ++col) {
    SCOPED_TRACE(col);
    const bool deck = col >= kFlightLiftCol - 5 && col <= kFlightLiftCol + 6;
    EXPECT_EQ(GetTile(col, floorRow), deck ? 1 : 0);
    EXPECT_EQ(GetTile(col, kFlightLiftRow), 0);
  }
  Step(30);
  EXPECT_EQ(LiftProgress(), kStage42LiftRising) << "30 frames after the arrival";
  Step();
  EXPECT_EQ(LiftProgress(), kStage42LiftArrived) << "31 frames after the arrival";
  // Up for good: it neither moves nor lays its floor again.
  SetTile(kFlightLiftCol, floorRow, 0);
  Step(60);
  EXPECT_DOUBLE_EQ(lift.y, kLiftRestY);
  EXPECT_DOUBLE_EQ(lift.vy, 0);
  EXPECT_EQ(GetTile(kFlightLiftCol, floorRow), 0) << "the floor is written once";
  EXPECT_EQ(LiftProgress(), kStage42LiftArrived);
  EXPECT_EQ(lift.state, ENEMY_ACTIVE);
}

TEST_F(Stage42LiftTest, TheWholeEntranceRunsFromSceneTwoToTheWalkersStart) {
  Place(Code(1, kStage42BossLiftType), 34, kShutterRow, kStage42LeftShutterVariant);
  Place(Code(1, kStage42BossLiftType), 33, kShutterRow, kStage42RightShutterVariant);
  Enemy& lift = Place(Code(1, kStage42BossLiftType), kFlightLiftCol, kFlightLiftRow, kStage42LiftVariant);
  CurrentScene = 2;
  // The shutters slide 80 frames and settle 31: the lift, updated after
  // them, rises from the 111th frame, is up on the 360th and lets the
  // walker go on the 391st.
  Step(110);
  EXPECT_EQ(LiftProgress(), kStage42ShuttersOpening);
  EXPECT_DOUBLE_EQ(lift.y, kLiftRestY + 600);
  Step();
  EXPECT_EQ(LiftProgress(), kStage42LiftRising);
  Step(248);
  EXPECT_GT(lift.y, kLiftRestY);
  Step();
  EXPECT_DOUBLE_EQ(lift.y, kLiftRestY);
  Step(30);
  EXPECT_EQ(LiftProgress(), kStage42LiftRising);
  Step();
  EXPECT_EQ(LiftProgress(), kStage42LiftArrived);
}

// The grid is 400 x 100 cells kept row after row: a write past a row's end
// would land at the start of the next row, one before a row's start at the
// end of the one before.
TEST_F(Stage42LiftTest, ALiftAtTheGridsEdgeLaysOnlyTheFloorCellsInsideIt) {
  struct Case {
    const char* name;
    int col, row;
    int firstWritten, lastWritten;  // the floor cells inside the grid
    int wrapRow, wrapFirst, wrapLast;  // cells a wrapped write would hit (-1: none)
  };
  constexpr int kLastCol = kMapMaxCols - 1;
  const Case cases[] = {
      {"left edge", 2, 30, 0, 8, 28, kLastCol - 2, kLastCol},
      {"right edge", kLastCol - 2, 30, kLastCol - 7, kLastCol, 30, 0, 3},
      {"top row", 100, 0, 0, -1, -1, 0, 0},
      {"below the grid", 100, kMapMaxRows, 95, 106, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MapWidth = kMapMaxCols;
    MapHeight = kMapMaxRows;
    ClearTileMap();
    Enemy* lift = SpawnEnemy(Code(1, kStage42BossLiftType), c.col * 32 + 16, c.row * 32 + 16, 0,
                             c.col, c.row, 0, 0, 0, kStage42LiftVariant, 0, 0, 0, 0);
    ASSERT_NE(lift, nullptr);
    Step();
    StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftRising;
    Step(260);
    ASSERT_EQ(lift->subState, 1);
    for (int col = c.firstWritten; col <= c.lastWritten; ++col) {
      EXPECT_EQ(TileMap[c.row - 1][col], 1) << col;
    }
    for (int col = c.wrapFirst; c.wrapRow >= 0 && col <= c.wrapLast; ++col) {
      EXPECT_EQ(TileMap[c.wrapRow][col], 0) << "nothing wrapped into " << col;
    }
    int written = 0;
    for (const auto& row : TileMap) {
      for (const int16_t cell : row) written += cell != 0 ? 1 : 0;
    }
    EXPECT_EQ(written, c.lastWritten - c.firstWritten + 1);
  }
}

TEST_F(Stage42LiftTest, ALiftSpawnedWithoutAMapCellWritesNoFloor) {
  Enemy* lift = SpawnEnemy(Code(1, kStage42BossLiftType), 400, 300, 0, -1, -1, 0, 0, 0,
                           kStage42LiftVariant, 0, 0, 0, 0);
  ASSERT_NE(lift, nullptr);
  Step();
  StageEventFlags[kStage42LiftProgressFlag] = kStage42LiftRising;
  Step(260);
  EXPECT_EQ(lift->subState, 1);
  int written = 0;
  for (const auto& row : TileMap) {
    for (const int16_t cell : row) written += cell != 0 ? 1 : 0;
  }
  EXPECT_EQ(written, 0);
}

// ---- gate ---------------------------------------------------------------------------

constexpr int kGateCol = 12;
constexpr int kGateRow = 12;

TEST_F(Stage42FlightTest, TheGateHoldsItsCellsUntilItsReleaseShotHasStruck) {
  PutMechCircleAt(520, 380);
  Enemy& gate = Place(Code(1, kStage42GateType), kGateCol, kGateRow, 9);
  EXPECT_EQ(gate.state, ENEMY_ACTIVE);
  EXPECT_EQ(gate.viewMargin, 48);
  EnemyPart* shot = ListedPart(gate, false, 0);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->type, kStage42LauncherPartType);
  EXPECT_EQ(shot->frame, kStage42ReleaseShotParam);
  EXPECT_DOUBLE_EQ(shot->attachX, 0);
  EXPECT_DOUBLE_EQ(shot->attachY, 0);
  EXPECT_EQ(shot->parent, nullptr);

  // Shut while the flying form has not let it go.
  Step(100);
  for (int row = kGateRow - 1; row <= kGateRow + 1; ++row) EXPECT_EQ(GetTile(kGateCol, row), 1);
  EXPECT_EQ(shot->trigger, 0);
  EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], -1);

  // Let go: the shot is sent once; the gate waits for it.
  StageEventFlags[kStage42GateReleaseFlag] = 0;
  Step();
  EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], 1);
  EXPECT_EQ(shot->trigger, 1);
  shot->trigger = 7;  // the shot's own count runs on
  Step(10);
  EXPECT_EQ(shot->trigger, 7);
  EXPECT_EQ(gate.state, ENEMY_ACTIVE);
  EXPECT_EQ(CountEnemies(kStage42BoosterType), 0);

  // The shot strikes: the gate's cells open and the booster is sent from
  // 256 px left of the gate at the mech's height.
  shot->state = PART_DESTROYED;
  Step();
  for (int row = kGateRow - 1; row <= kGateRow + 1; ++row) EXPECT_EQ(GetTile(kGateCol, row), 0);
  const Enemy* booster = FindEnemy(kStage42BoosterType);
  ASSERT_NE(booster, nullptr);
  EXPECT_GE(booster->slot, 288) << "band 2";
  EXPECT_LT(booster->slot, 388);
  EXPECT_DOUBLE_EQ(booster->x, gate.x - 256);
  EXPECT_DOUBLE_EQ(booster->y, PlayerY);
  // The gate bursts the frame after and is gone.
  EXPECT_EQ(gate.state, ENEMY_DESTROYED);
  Step();
  EXPECT_EQ(gate.state, ENEMY_FREE);
  EXPECT_EQ(CountEnemies(kStage42BoosterType), 1);
}

TEST_F(Stage42FlightTest, TheGateIgnoresAReleaseFlagOutsideZeroAndOne) {
  for (const int16_t flag : {int16_t{-1}, int16_t{2}, int16_t{5}}) {
    SCOPED_TRACE(flag);
    SetUp();
    Enemy& gate = Place(Code(1, kStage42GateType), kGateCol, kGateRow, 9);
    EnemyPart* shot = ListedPart(gate, false, 0);
    ASSERT_NE(shot, nullptr);
    StageEventFlags[kStage42GateReleaseFlag] = flag;
    shot->state = PART_DESTROYED;
    Step(3);
    EXPECT_EQ(StageEventFlags[kStage42GateReleaseFlag], flag);
    EXPECT_EQ(gate.state, ENEMY_ACTIVE);
    EXPECT_EQ(GetTile(kGateCol, kGateRow), 1);
  }
}

// ---- booster ------------------------------------------------------------------------

TEST_F(Stage42FlightTest, TheBoosterFliesInAt5Point6AndDocksWhereTheMechStands) {
  PlayerJointAngleA = 0;
  PlayerJointAngleB = 0;
  Enemy& b = SetUpObject(Code(2, kStage42BoosterType), 100, 300, kStage42BoosterParam);
  EXPECT_EQ(b.state, ENEMY_ACTIVE);
  EXPECT_EQ(b.contactMode, 0);
  EXPECT_EQ(b.despawnMargin, -1);
  EXPECT_EQ(b.frame, 0);
  EXPECT_DOUBLE_EQ(b.x, 100);
  EnemyPart* jet = ListedPart(b, false, 0);
  ASSERT_NE(jet, nullptr);
  EXPECT_EQ(jet->type, kStage42BodyPartType);
  EXPECT_EQ(jet->frame, kStage42BoosterJetParam);
  EXPECT_DOUBLE_EQ(jet->attachX, -43);
  EXPECT_DOUBLE_EQ(jet->attachY, -19);
  EXPECT_EQ(jet->parent, nullptr);

  // The mech's circle 50 px right: 9 frames of 5.6 px reach it.
  PutMechCircleAt(150, 300);
  for (int k = 1; k <= 8; ++k) {
    Step();
    EXPECT_NEAR(b.x, 100 + 5.6 * k, 1e-9);
    ASSERT_EQ(FlightMode, 0) << k;
  }
  EXPECT_EQ(b.state, ENEMY_ACTIVE);
  Step();
  EXPECT_EQ(FlightMode, 1);
  EXPECT_EQ(b.state, ENEMY_FREE);
  EXPECT_EQ(PlayerJointAngleA, 256);
  EXPECT_EQ(PlayerJointAngleB, 768);
}

TEST_F(Stage42FlightTest, ABoosterSentRightOfTheMechDocksOnItsFirstMove) {
  PutMechCircleAt(100, 300);
  Enemy& b = SetUpObject(Code(2, kStage42BoosterType), 200, 300, kStage42BoosterParam);
  Step();
  EXPECT_EQ(FlightMode, 1);
  EXPECT_EQ(b.state, ENEMY_FREE);
}

// ---- flight director ----------------------------------------------------------------

struct Arrival {
  int atFrame;
  int32_t type;
  int16_t variant;
  double x, y;
};

// Steps `frames` flight frames, noting every terrain chunk and sky layer
// as it appears (set up in the frame it was sent).
std::vector<Arrival> RecordFlight(int frames) {
  std::vector<Arrival> seen;
  std::vector<bool> known(kEnemyPoolSize, false);
  for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
  for (int k = 1; k <= frames; ++k) {
    stage_harness::StageSetTest::Step();
    for (int s = 0; s < kEnemyPoolSize; ++s) {
      const Enemy& e = EnemyPool[s];
      if (e.state == ENEMY_FREE) {
        known[s] = false;
        continue;
      }
      if (known[s]) continue;
      known[s] = true;
      seen.push_back({k, e.type, e.frame, e.x, e.y});
    }
  }
  // Within a frame, left to right (slots freed by earlier arrivals are
  // taken again in any order).
  std::stable_sort(seen.begin(), seen.end(), [](const Arrival& a, const Arrival& b) {
    return a.atFrame != b.atFrame ? a.atFrame < b.atFrame : a.x < b.x;
  });
  return seen;
}

class Stage42DirectorTest : public Stage42FlightTest {
 protected:
  void SetUp() override {
    Stage42FlightTest::SetUp();
    CameraX = 0;
    CameraY = 0;
    StageScratch[kStage42ClimbSpeed] = 0;
  }
  // The director (placed in the background band, so that everything it
  // sends is set up within the same frame), its clock standing before the
  // flight.
  static Enemy& StartDirector() {
    Enemy& d = SetUpObject(Code(0, kStage42FlightDirectorType), 500, 900);
    EXPECT_EQ(d.frame, -1);
    return d;
  }
};

TEST_F(Stage42DirectorTest, TheClockStandsUntilTheBoosterDocks) {
  Enemy& d = StartDirector();
  CameraY = -1000;
  const std::vector<Arrival> seen = RecordFlight(700);
  EXPECT_TRUE(seen.empty());
  EXPECT_LE(d.frameCount, 1);
  EXPECT_DOUBLE_EQ(d.x, 192);
  EXPECT_DOUBLE_EQ(d.y, 1000) << "the view's top line";
  EXPECT_DOUBLE_EQ(StageScratch[kStage42FlightCounter], 0);
}

TEST_F(Stage42DirectorTest, NineteenWallPiecesAndFourPlatformsFallEvery20FramesFrom268) {
  StartDirector();
  FlightMode = 1;
  std::vector<Arrival> chunks;
  for (const Arrival& a : RecordFlight(700)) {
    if (a.type == kStage42TerrainChunkType) chunks.push_back(a);
  }
  std::vector<Arrival> want;
  for (int i = 0; i < 19; ++i) {
    const int frame = 268 + 20 * i;
    want.push_back({frame, kStage42TerrainChunkType, int16_t(i == 18 ? 1 : 0), 160, -96});
    // With the 10th, 13th, 16th and 19th piece.
    if (i == 9 || i == 12 || i == 15 || i == 18) {
      want.push_back({frame, kStage42TerrainChunkType, 2, 608, -96});
    }
  }
  ASSERT_EQ(chunks.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chunks[i].atFrame, want[i].atFrame);
    EXPECT_EQ(chunks[i].variant, want[i].variant);
    EXPECT_DOUBLE_EQ(chunks[i].x, want[i].x);
    EXPECT_DOUBLE_EQ(chunks[i].y, want[i].y);
  }
}

TEST_F(Stage42DirectorTest, SkyRowsCitiesAndCloudsComeOnTheirFrames) {
  Enemy& d = StartDirector();
  FlightMode = 1;
  std::vector<Arrival> sky;
  for (const Arrival& a : RecordFlight(1060)) {
    if (a.type == kStage42SkyLayerType) sky.push_back(a);
  }
  std::vector<Arrival> want;
  // Sixteen rows of four tiles every 20 frames from 245, 8 px over the
  // view (then 512 up and 64 left as they set up): the night sky, and the
  // horizon last.
  for (int row = 0; row < 16; ++row) {
    const int frame = 245 + 20 * row;
    const int16_t first = row == 15 ? 0 : 4;
    const double xs[4] = {192, 448, 704, 960};
    for (int i = 0; i < 4; ++i) {
      want.push_back({frame, kStage42SkyLayerType, int16_t(first + i % 2), xs[i] - 64, -8 - 512});
    }
  }
  // The three silhouettes at frame 610, far to near.
  want.push_back({610, kStage42SkyLayerType, 8, 192 + 48, -80});
  want.push_back({610, kStage42SkyLayerType, 9, 192 + 64, -120});
  want.push_back({610, kStage42SkyLayerType, 10, 192 + 128, -240});
  // Clouds every 32 frames from 960, two and three by turns.
  for (int frame = 960; frame <= 1056; frame += 32) {
    const bool two = (frame - 960) / 32 % 2 == 0;
    const std::vector<double> xs = two ? std::vector<double>{256, 768}
                                       : std::vector<double>{0, 512, 1024};
    for (const double x : xs) want.push_back({frame, kStage42SkyLayerType, 11, x, -160});
  }
  ASSERT_EQ(sky.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sky[i].atFrame, want[i].atFrame);
    EXPECT_EQ(sky[i].variant, want[i].variant);
    EXPECT_DOUBLE_EQ(sky[i].x, want[i].x);
    EXPECT_DOUBLE_EQ(sky[i].y, want[i].y);
  }
  EXPECT_EQ(Stage42SkyRowsSpawned(d), 16);
  EXPECT_EQ(Stage42ChunksSpawned(d), 19);
}

TEST_F(Stage42DirectorTest, TheFlightCounterRunsFromFrame610) {
  StageScratch[kStage42FlightCounter] = -240;
  StartDirector();
  FlightMode = 1;
  Step(609);
  EXPECT_DOUBLE_EQ(StageScratch[kStage42FlightCounter], -240);
  Step();
  EXPECT_NEAR(StageScratch[kStage42FlightCounter], -239.4, 1e-9);
  Step(99);
  EXPECT_NEAR(StageScratch[kStage42FlightCounter], -240 + 0.6 * 100, 1e-9);
}

TEST_F(Stage42DirectorTest, WhenTheClimbEndsTheNearSceneryGoesAndTheBackdropShows) {
  Enemy& d = StartDirector();
  FlightMode = 1;
  SceneryBackdropOn = 0;
  for (auto& row : NearSceneryGrid) {
    for (int32_t& chip : row) chip = 7;
  }
  Step(5);
  EXPECT_EQ(Stage42ClimbWatch(d), 0) << "no climb yet: a standing start is no end";
  EXPECT_EQ(NearSceneryGrid[0][0], 7);
  StageScratch[kStage42ClimbSpeed] = 1.6;
  Step();
  EXPECT_EQ(Stage42ClimbWatch(d), 1);
  StageScratch[kStage42ClimbSpeed] = 9.6;
  Step(20);
  EXPECT_EQ(SceneryBackdropOn, 0);
  StageScratch[kStage42ClimbSpeed] = 0;
  Step();
  EXPECT_EQ(Stage42ClimbWatch(d), 2);
  EXPECT_EQ(SceneryBackdropOn, 1);
  for (int r = 0; r < kSceneryMaxRows; ++r) {
    for (int c = 0; c < kSceneryMaxCols; ++c) ASSERT_EQ(NearSceneryGrid[r][c], -1) << r << "," << c;
  }
}

// ---- terrain chunks -----------------------------------------------------------------

TEST_F(Stage42FlightTest, ChunksFallThroughTheViewAt9Point6WhateverTheClimb) {
  struct Case {
    int16_t variant;
    double climb;
  };
  for (const Case c : {Case{0, 0}, Case{0, 4.0}, Case{1, 9.6}, Case{2, 1.6}}) {
    SCOPED_TRACE(testing::Message() << c.variant << " at " << c.climb);
    SetUp();
    FlightMode = 1;
    StageScratch[kStage42ClimbSpeed] = c.climb;
    StageScratch[kStage42CeilingLine] = 100000;
    Enemy& chunk = SetUpObject(Code(3, kStage42TerrainChunkType), 300, -96, c.variant);
    EXPECT_LT(chunk.hp, 0) << "nothing damages it";
    EXPECT_DOUBLE_EQ(chunk.y, -96 - c.climb) << "set up a climb's step higher";
    Step();
    EXPECT_DOUBLE_EQ(chunk.vy, 9.6 - c.climb);
    EXPECT_DOUBLE_EQ(chunk.y, -96 - c.climb + 9.6 - c.climb);
    EXPECT_DOUBLE_EQ(chunk.lastSeenY, -96 - c.climb) << "kept before the move";
    if (c.variant == 2) {
      EXPECT_EQ(chunk.solidKind, kSolidKindBlock) << "the mech stands on a platform";
      EXPECT_EQ(chunk.boxHalfWidth, 416);
      EXPECT_EQ(chunk.boxUp, 32);
      EXPECT_EQ(chunk.boxDown, 32);
      EXPECT_EQ(chunk.despawnMargin, 416);
    } else {
      EXPECT_EQ(chunk.solidKind, kSolidKindNone);
      EXPECT_EQ(chunk.boxHalfWidth, 0);
      EXPECT_EQ(chunk.despawnMargin, 960);
    }
  }
}

TEST_F(Stage42FlightTest, ChunksGoOnceOffTheViewByTheirMargin) {
  struct Case {
    int16_t variant;
    double margin;
  };
  for (const Case c : {Case{0, 960}, Case{2, 416}}) {
    SCOPED_TRACE(c.variant);
    SetUp();
    FlightMode = 1;
    StageScratch[kStage42ClimbSpeed] = 0;
    StageScratch[kStage42CeilingLine] = 100000;
    // Just above its limit: the view's bottom (400) plus the margin.
    const double start = 400 + c.margin - 9.6 - 1;
    Enemy& chunk = SetUpObject(Code(3, kStage42TerrainChunkType), 300, start, c.variant);
    Step();
    EXPECT_EQ(chunk.state, ENEMY_ACTIVE);
    Step();
    EXPECT_EQ(chunk.state, ENEMY_FREE);
  }
}

TEST_F(Stage42FlightTest, TheLastWallPieceOpensColumnFiveAboveItselfAsItFalls) {
  for (int16_t row = 0; row < MapHeight; ++row) {
    SetTile(4, row, 1);
    SetTile(5, row, 1);
    SetTile(6, row, 1);
  }
  StageScratch[kStage42ClimbSpeed] = 0;
  // Set up at y 100 (row 3); the first fall takes it to 109.6, the tenth
  // to 196 (row 6).
  Enemy& piece = SetUpObject(Code(3, kStage42TerrainChunkType), 160, 100, 1);
  for (int16_t row = 0; row < MapHeight; ++row) EXPECT_EQ(GetTile(5, row), 1) << "not before it falls";
  Step();
  for (int16_t row = 0; row < MapHeight; ++row) EXPECT_EQ(GetTile(5, row), row <= 3 ? 0 : 1) << row;
  Step(9);
  EXPECT_NEAR(piece.y, 196, 1e-9);
  for (int16_t row = 0; row < MapHeight; ++row) {
    EXPECT_EQ(GetTile(5, row), row <= 6 ? 0 : 1) << row;
    EXPECT_EQ(GetTile(4, row), 1);
    EXPECT_EQ(GetTile(6, row), 1);
  }
  // An ordinary wall piece leaves the wall alone.
  SetUp();
  for (int16_t row = 0; row < MapHeight; ++row) SetTile(5, row, 1);
  SetUpObject(Code(3, kStage42TerrainChunkType), 160, 100, 0);
  Step(10);
  for (int16_t row = 0; row < MapHeight; ++row) EXPECT_EQ(GetTile(5, row), 1);
}

// A piece far below the grid's last row clears the column inside the grid
// only; one above the grid clears nothing. The cells a write past the last
// row would reach lie outside the array: the grid's own edges are checked.
TEST_F(Stage42FlightTest, ALastWallPieceBeyondTheGridClearsOnlyCellsInsideIt) {
  struct Case {
    const char* name;
    double y;
    bool clearsAll;
  };
  const Case cases[] = {
      {"just below the last row", kMapMaxRows * 32 + 5, true},
      {"far below", 5.0e6, true},
      {"above the map", -200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MapWidth = kMapMaxCols;
    MapHeight = kMapMaxRows;
    ClearTileMap();
    for (int16_t row = 0; row < kMapMaxRows; ++row) {
      SetTile(5, row, 1);
      SetTile(6, row, 1);
    }
    FlightMode = 1;
    StageScratch[kStage42ClimbSpeed] = 9.6;  // it stands still in the world
    Enemy& piece = SetUpObject(Code(3, kStage42TerrainChunkType), 160, 100, STAGE42_LAST_WALL_PIECE);
    for (int16_t row = 0; row < kMapMaxRows; ++row) SetTile(5, row, 1);
    piece.y = c.y;
    piece.despawnMargin = -1;  // kept in play off the view
    Step();
    ASSERT_EQ(piece.state, ENEMY_ACTIVE);
    int col5 = 0, col6 = 0;
    for (int row = 0; row < kMapMaxRows; ++row) {
      col5 += TileMap[row][5];
      col6 += TileMap[row][6];
    }
    EXPECT_EQ(col5, c.clearsAll ? 0 : kMapMaxRows);
    EXPECT_EQ(col6, kMapMaxRows) << "its neighbour column untouched";
  }
}

TEST_F(Stage42FlightTest, AWidePlatformCrashesOnceWhenItReachesTheCeilingLineWhereverItIs) {
  for (const double x : {100.0, 608.0, 1000.0}) {
    SCOPED_TRACE(x);
    SetUp();
    FlightMode = 1;
    StageScratch[kStage42ClimbSpeed] = 0;
    StageScratch[kStage42CeilingLine] = 220;
    StageEventFlags[kStage42CrashFlag] = 0;
    // Set up at 200: 209.6 after one fall, 219.2 after two, 228.8 after three.
    Enemy& p = SetUpObject(Code(3, kStage42TerrainChunkType), x, 200, STAGE42_WIDE_PLATFORM);
    Step(2);
    EXPECT_EQ(p.frame, STAGE42_WIDE_PLATFORM);
    EXPECT_EQ(StageEventFlags[kStage42CrashFlag], 0);
    EXPECT_EQ(p.solidKind, kSolidKindBlock);
    Step();
    EXPECT_EQ(p.frame, STAGE42_CRASHED_PLATFORM);
    EXPECT_EQ(StageEventFlags[kStage42CrashFlag], 1) << "the flying form is struck";
    EXPECT_EQ(p.solidKind, kSolidKindNone);
    EXPECT_EQ(p.boxHalfWidth, 0);
    EXPECT_EQ(ShakeOn, 1);
    EXPECT_EQ(ShakeDuration, 16);
    EXPECT_EQ(p.state, ENEMY_ACTIVE) << "its pieces fall on";
    // The boss takes the signal; the wreck does not strike again.
    StageEventFlags[kStage42CrashFlag] = 0;
    Step(5);
    EXPECT_EQ(StageEventFlags[kStage42CrashFlag], 0);
  }
}

TEST_F(Stage42FlightTest, ACrashDrawsFourteenJittersAndShowsOnlyExplosionsNearTheView) {
  FlightMode = 1;
  StageScratch[kStage42ClimbSpeed] = 0;
  StageScratch[kStage42CeilingLine] = 0;
  // Far below the view (in a taller map): every explosion point is off it
  // by more than 64.
  MapHeight = kMapMaxRows;
  SetUpObject(Code(3, kStage42TerrainChunkType), 300, 2000, STAGE42_WIDE_PLATFORM);
  int effectsBefore = 0;
  for (const Effect& e : EffectTable) effectsBefore += e.state != EFFECT_FREE ? 1 : 0;
  uint32_t expected = GameRandomState;
  for (int i = 0; i < 14; ++i) {
    expected = expected * 214013u + 2531011u;
  }
  Step();
  EXPECT_EQ(StageEventFlags[kStage42CrashFlag], 1);
  EXPECT_EQ(GameRandomState, expected) << "two jitters for each of seven points";
  int live = 0;
  for (const Effect& e : EffectTable) live += e.state != EFFECT_FREE ? 1 : 0;
  EXPECT_EQ(live, effectsBefore) << "nothing shown off the view";

  // In the view the middle explosion shows.
  SetUp();
  FlightMode = 1;
  StageScratch[kStage42ClimbSpeed] = 0;
  StageScratch[kStage42CeilingLine] = 0;
  SetUpObject(Code(3, kStage42TerrainChunkType), 320, 190, STAGE42_WIDE_PLATFORM);
  Step();
  int shown = 0;
  for (const Effect& e : EffectTable) shown += e.state != EFFECT_FREE ? 1 : 0;
  EXPECT_GT(shown, 0);
}

// ---- sky layers ---------------------------------------------------------------------

TEST_F(Stage42FlightTest, SkyLayersSetUpWithTheirParallaxAndFallByIt) {
  struct Case {
    int16_t variant;
    int16_t divisor;
    double dx, dy;  // the set-up's shift, the climb's share aside
    double viewMargin;
  };
  const Case cases[] = {
      {0, 2, -64, -512, 128}, {5, 2, -64, -512, 128}, {7, 2, -64, -512, 128},
      {8, 9, 48, -80, 448},   {9, 6, 64, -120, 448},  {10, 3, 128, -240, 448},
  };
  constexpr double kClimb = 3.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    FlightMode = 1;
    StageScratch[kStage42ClimbSpeed] = kClimb;
    Enemy& layer = SetUpObject(Code(1, kStage42SkyLayerType), 500, 100, c.variant);
    EXPECT_EQ(layer.viewDivisor, c.divisor);
    EXPECT_EQ(layer.contactMode, 0);
    EXPECT_DOUBLE_EQ(layer.viewMargin, c.viewMargin);
    EXPECT_DOUBLE_EQ(layer.x, 500 + c.dx);
    EXPECT_DOUBLE_EQ(layer.y, 100 - kClimb / c.divisor + c.dy);
    const double y0 = layer.y;
    Step();
    EXPECT_DOUBLE_EQ(layer.vy, (9.6 - kClimb) / c.divisor);
    EXPECT_DOUBLE_EQ(layer.y, y0 + (9.6 - kClimb) / c.divisor);
  }
}

TEST_F(Stage42FlightTest, SkyLayersGoOnceTheyHaveLeftTheViewDownward) {
  struct Case {
    const char* name;
    int16_t variant;
    double fall;     // per frame, with no climb
    double limit;    // its screen y (a cloud: its world y) must pass this
    double cameraY;
  };
  const Case cases[] = {
      {"sky tile", 4, 4.8, 528, -1000},
      {"far city", 8, 9.6 / 9, 848, -900},
      {"near city", 10, 3.2, 848, -300},
      {"cloud", 11, 12.8, 656, -5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    FlightMode = 1;
    StageScratch[kStage42ClimbSpeed] = 0;
    CameraY = c.cameraY;
    Enemy& layer = SetUpObject(Code(0, kStage42SkyLayerType), 300, 0, c.variant);
    // After one fall it stands on its limit (a screen y is whole pixels:
    // half a pixel past it still shows there), after two past it.
    const bool cloud = c.variant == kStage42Cloud;
    const double onLimit = cloud ? c.limit - 0.25 : c.limit + 0.5 - CameraY / layer.viewDivisor;
    layer.y = onLimit - c.fall;
    Step();
    EXPECT_EQ(layer.state, ENEMY_ACTIVE);
    Step();
    EXPECT_EQ(layer.state, ENEMY_FREE);
  }
}

}  // namespace
