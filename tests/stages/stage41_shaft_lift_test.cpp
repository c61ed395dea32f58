// Stage 41: the shaft lift (its floor at the top of the shaft, who sets it
// off, the 260-frame ride down, the solid ground it leaves at the bottom,
// the walker hints on the open shaft's edges, and cells outside the grid
// left alone near the map's top and sides) and the three timed spawners
// (their clocks, orders and DANGER signs by variant, spawner C's wait for
// the must-kill count between its waves, the clocks standing while a typed
// message is open, and the must-kill counts they hold).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "mech_on_stage.h"
#include "stage_harness.h"
#include "stages/kit/enemy_generator.h"
#include "stages/stage41_shaft_lift.h"
#include "world/map_fixture.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

class Stage41Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(41);
    // The released enemies stand still, so only the spawners change the
    // count of must-kill enemies.
    for (int16_t area = 0; area < kAreaCount; ++area) {
      for (int32_t type = 0; type < kStandardTypeCount; ++type) {
        RouteStandardEnemy(area, type, nullptr);
      }
    }
  }

 public:
  // A spawner at (640, 200) with its map parameter, its set-up run: the
  // next step shows its clock 1.
  static Enemy& StartSpawner(int type, int16_t param = 0) {
    Enemy* g = SpawnEnemy(Code(1, type), 640, 200, 0, 0, 0, 0, 0, 0, param, 0, 0, 0, 0);
    EXPECT_NE(g, nullptr);
    Step();
    return *g;
  }
};

// Bands 1 and 2 of the enemy pool, where the spawners' releases go.
constexpr int kBand2FirstSlot = 288;
constexpr int kBand3FirstSlot = 388;

struct ShaftRelease {
  int atFrame;
  int32_t type;
  int16_t param = 0;
  bool upper = false;  // in its band's upper sub-range
};

struct Sign {
  int atFrame;
  double dx, dy;
  int16_t angle;
};

// Steps frame by frame, recording the standard enemies that appear in slots
// free when it began, the DANGER signs that appear, and the frame the
// spawner is freed on (0: still there). `atFrame` calls back before each
// step with the step's number.
struct ShaftRecording {
  std::vector<ShaftRelease> releases;
  std::vector<Sign> signs;
  int freedAt = 0;
};
template <typename Before>
ShaftRecording RecordShaftSpawner(int frames, const Enemy& spawner, Before before) {
  ShaftRecording seen;
  std::vector<bool> known(kEnemyPoolSize, false);
  for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
  const double x = spawner.x, y = spawner.y;
  for (int k = 1; k <= frames; ++k) {
    before(k);
    for (InfoMarker& m : InfoMarkerPool) m = InfoMarker{};
    stage_harness::StageSetTest::Step();
    if (seen.freedAt == 0 && spawner.state == ENEMY_FREE) seen.freedAt = k;
    for (int s = 0; s < kEnemyPoolSize; ++s) {
      const Enemy& e = EnemyPool[s];
      if (e.state != ENEMY_FREE && e.type < kStandardTypeCount && !known[s]) {
        known[s] = true;
        const bool upper = s >= (s < kBand2FirstSlot ? Band1Split : Band2Split);
        seen.releases.push_back({k, e.type, e.frame, upper});
      }
    }
    for (const InfoMarker& m : InfoMarkerPool) {
      if (m.state != 0 && m.type == MARKER_DANGER) seen.signs.push_back({k, m.x - x, m.y - y, m.angle});
    }
  }
  return seen;
}
ShaftRecording RecordShaftSpawner(int frames, const Enemy& spawner) {
  return RecordShaftSpawner(frames, spawner, [](int) {});
}

void ExpectShaftReleases(const std::vector<ShaftRelease>& seen, const std::vector<ShaftRelease>& want) {
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].atFrame, want[i].atFrame);
    EXPECT_EQ(seen[i].type, want[i].type);
    EXPECT_EQ(seen[i].param, want[i].param);
    EXPECT_EQ(seen[i].upper, want[i].upper);
  }
}

void ExpectSigns(const std::vector<Sign>& seen, const std::vector<Sign>& want) {
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].atFrame, want[i].atFrame);
    EXPECT_DOUBLE_EQ(seen[i].dx, want[i].dx);
    EXPECT_DOUBLE_EQ(seen[i].dy, want[i].dy);
    EXPECT_EQ(seen[i].angle, want[i].angle);
  }
}

// ---- spawners -------------------------------------------------------------------------

TEST_F(Stage41Test, SpawnersReleaseOnTheirClocksInTheirOrderWithTheirSignsAndEndOnTime) {
  struct Case {
    const char* name;
    int type;
    int16_t param;
    std::vector<ShaftRelease> releases;
    std::vector<Sign> signs;
    int endsAt;
  };
  // The flyer is band 2 type 9; troopers band 1 types 0 and 1; heavy
  // walkers band 1 types 3, 4 and 11 and band 2 type 2. Spawner C's second
  // wave follows at once here (few must-kill enemies): counted from 0 again
  // at 510.
  const Sign below{0, 0, 80, 768};
  const auto at = [](Sign s, int frame) {
    s.atFrame = frame;
    return s;
  };
  const Sign left{0, -112, 0, 0};
  const Sign right{0, 112, 0, 512};
  const Case cases[] = {
      {"A", 25, 0, {{160, 9}, {360, 9}}, {at(below, 100), at(below, 300)}, 360},
      {"A vertical", 25, 3, {{160, 9}, {360, 9}}, {at(below, 100), at(below, 300)}, 360},
      {"B right", 26, 0, {{670, 1}, {970, 0}, {1270, 1}}, {at(right, 610), at(right, 910), at(right, 1210)},
       1270},
      {"B left", 26, 2, {{670, 1}, {970, 0}, {1270, 1}}, {at(left, 610), at(left, 910), at(left, 1210)},
       1270},
      {"B vertical", 26, 1, {{670, 1}, {970, 0}, {1270, 1}},
       {at(below, 610), at(below, 910), at(below, 1210)}, 1270},
      {"C left",
       27,
       2,
       {{110, 4, 0, true}, {510, 3, 0, true}, {690, 11, 0, true}, {1090, 1}, {1490, 1}},
       {at(left, 50), at(left, 450), at(left, 630), at(left, 1030), at(left, 1430)},
       1490},
      {"C right", 27, 0, {{690, 2}, {1090, 2, 1}}, {at(right, 630), at(right, 1030)}, 1490},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Enemy& g = StartSpawner(c.type, c.param);
    EXPECT_EQ(g.state, ENEMY_ACTIVE);
    EXPECT_EQ(g.frame, -1) << "never drawn";
    EXPECT_EQ(MustKillCount, 1);
    const ShaftRecording seen = RecordShaftSpawner(1600, g);
    ExpectShaftReleases(seen.releases, c.releases);
    ExpectSigns(seen.signs, c.signs);
    EXPECT_EQ(seen.freedAt, c.endsAt);
    // The spawner's own count went back as it ended; its releases hold
    // theirs.
    EXPECT_EQ(MustKillCount, static_cast<int16_t>(c.releases.size()));
  }
}

TEST_F(Stage41Test, ReleasesTakeTheSpawnersDirectionsAndVariantAndAreMustKill) {
  struct Case {
    int16_t param;
    int16_t moveDir, pushDir;
    uint8_t vertical;
  };
  for (const Case c : {Case{0, 1, 2, 0}, Case{1, 0, 2, 1}, Case{2, -1, -2, 0}, Case{3, 0, -2, 1}}) {
    SCOPED_TRACE(c.param);
    SetUp();
    StartSpawner(25, c.param);
    EXPECT_EQ(HandedWalkDir(*FindEnemy(25)), c.moveDir);
    Step(160);
    const Enemy* flyer = FindEnemy(9);
    ASSERT_NE(flyer, nullptr);
    EXPECT_GE(flyer->slot, kBand2FirstSlot);
    EXPECT_LT(flyer->slot, kBand3FirstSlot);
    EXPECT_EQ(flyer->mustKill, 1);
    EXPECT_EQ(flyer->moveDir, c.moveDir);
    EXPECT_EQ(flyer->pushOutDir, c.pushDir);
    EXPECT_EQ(flyer->verticalVariant, c.vertical);
    EXPECT_DOUBLE_EQ(flyer->x, 640);
    EXPECT_DOUBLE_EQ(flyer->y, 200);
  }
}

TEST_F(Stage41Test, SpawnerCWaitsForFourMustKillEnemiesOrFewerLookingEvery110Frames) {
  // Two more must-kill enemies stand elsewhere: after the first wave the
  // count is 1 + 2 + 2 = 5. One of them falls at frame 650; the looks come
  // at 620, 730, ... so the second wave starts at 730 and releases at 910.
  Enemy& g = StartSpawner(27, 2);
  MustKillCount = static_cast<int16_t>(MustKillCount + 2);
  const ShaftRecording seen = RecordShaftSpawner(1800, g, [](int k) {
    if (k == 650) MustKillCount = static_cast<int16_t>(MustKillCount - 1);
  });
  ExpectShaftReleases(seen.releases, {{110, 4, 0, true}, {510, 3, 0, true}, {910, 11, 0, true}, {1310, 1},
                                 {1710, 1}});
  EXPECT_EQ(seen.freedAt, 1710);
}

TEST_F(Stage41Test, AnOpenMessageStopsTheClocksAndTheyResumeWhereTheyWere) {
  Enemy& g = StartSpawner(25);
  const ShaftRecording seen = RecordShaftSpawner(500, g, [](int k) {
    if (k == 21) MessageProgress = -63;  // a message open for 30 frames
    if (k == 51) MessageProgress = -64;
  });
  ExpectShaftReleases(seen.releases, {{190, 9}, {390, 9}});
  ExpectSigns(seen.signs, {{130, 0, 80, 768}, {330, 0, 80, 768}});
  EXPECT_EQ(seen.freedAt, 390);
}

TEST_F(Stage41Test, ReleasedEnemiesKeepTheCountAfterTheirSpawnerEnded) {
  Enemy& g = StartSpawner(25);
  Step(359);
  EXPECT_EQ(MustKillCount, 1 + 1);
  EXPECT_EQ(g.state, ENEMY_ACTIVE);
  Step();
  EXPECT_EQ(g.state, ENEMY_FREE);
  EXPECT_EQ(MustKillCount, 2) << "the spawner's own count went, its flyers' stayed";
}

// ---- the lift -------------------------------------------------------------------------

// The harness map with no floor and the mech far off: a lift put at map
// cell (col, row), its set-up run. The lift of most tests stands in cell
// (10, 17): it waits at y 144 over its floor in row 4, 416 px above its
// rest at y 560, within the harness's camera bounds.
constexpr int kShaftLiftCol = 10;
constexpr int kShaftLiftRow = 17;
constexpr int kTopRow = kShaftLiftRow - 13;
constexpr double kRestY = kShaftLiftRow * 32 + 16;

class Stage41LiftTest : public Stage41Test {
 protected:
  void SetUp() override {
    Stage41Test::SetUp();
    map_test::UseEmptyMap(60, 20);
    PutMech(0, 0, 1);
  }

 public:
  static Enemy& PlaceLift(int col, int row) { return Place(Code(1, kStage41LiftType), col, row); }
  // The mech's position and ground state as the lift reads them.
  static void PutMech(double x, double y, int16_t airState = 0) {
    PlayerX = x;
    PlayerY = y;
    PlayerAirState = airState;
  }
};

TEST_F(Stage41LiftTest, WaitsAtTheShaftsTopOnAFloorOfItsOwn) {
  Enemy& lift = PlaceLift(kShaftLiftCol, kShaftLiftRow);
  EXPECT_EQ(lift.state, ENEMY_ACTIVE);
  EXPECT_EQ(lift.frame, 0);
  EXPECT_DOUBLE_EQ(lift.x, 10 * 32 + 16 + 16);
  EXPECT_DOUBLE_EQ(Stage41LiftRestY(lift), kRestY);
  EXPECT_DOUBLE_EQ(lift.y, kRestY - 416);
  EXPECT_DOUBLE_EQ(lift.vy, 1.6);
  EXPECT_EQ(lift.viewMargin, 64);
  EXPECT_EQ(lift.boxHalfWidth, 64);
  EXPECT_EQ(lift.boxUp, 16);
  EXPECT_EQ(lift.boxDown, 12);
  EXPECT_EQ(lift.probeDistance, 64);
  EXPECT_EQ(lift.solidKind, kSolidKindBlock);
  EXPECT_LT(lift.hp, -1) << "a block: shots pass it by";
  EXPECT_EQ(lift.scoreValue, 0);
  EXPECT_EQ(Stage41LiftRideStep(lift), STAGE41_LIFT_WAITING);
  // The floor under it: four full blocks in row 4, columns 9-12.
  for (int col = 7; col <= 14; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(GetTile(static_cast<int16_t>(col), kTopRow), col >= 9 && col <= 12 ? kFullBlock : kEmptyTile);
    EXPECT_EQ(GetTile(static_cast<int16_t>(col), kShaftLiftRow), kEmptyTile);
  }
  Step(100);
  EXPECT_DOUBLE_EQ(lift.y, kRestY - 416) << "nobody on it: it waits";
}

TEST_F(Stage41LiftTest, StartsOnlyForTheMechOnTheGroundWithin128UpOrDownAnd48Across) {
  struct Case {
    double dx, dy;
    int16_t airState;
    bool starts;
  };
  const Case cases[] = {
      {0, 0, 0, true},     {47, 0, 0, true},    {-47, 0, 0, true},  {48, 0, 0, false},
      {-48, 0, 0, false},  {0, 127, 0, true},   {0, -127, 0, true}, {0, 128, 0, false},
      {0, -128, 0, false}, {0, -48, 1, false},  {0, -48, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy << " air " << c.airState);
    SetUp();
    Enemy& lift = PlaceLift(kShaftLiftCol, kShaftLiftRow);
    PutMech(lift.x + c.dx, lift.y + c.dy, c.airState);
    Step();
    EXPECT_EQ(Stage41LiftRideStep(lift), c.starts ? STAGE41_LIFT_DESCENDING : STAGE41_LIFT_WAITING);
    EXPECT_EQ(GetTile(kShaftLiftCol, kTopRow), c.starts ? kEmptyTile : kFullBlock);
  }
}

TEST_F(Stage41LiftTest, OnceStartedItOpensTheShaftRidesDown416In260FramesAndBecomesGround) {
  Enemy& lift = PlaceLift(kShaftLiftCol, kShaftLiftRow);
  const double top = lift.y;
  PutMech(lift.x, lift.y - 48);
  Step();
  ASSERT_EQ(Stage41LiftRideStep(lift), STAGE41_LIFT_DESCENDING);
  // The top floor is gone and walkers on it turn back from the shaft.
  for (int col = 9; col <= 12; ++col) EXPECT_EQ(GetTile(static_cast<int16_t>(col), kTopRow), kEmptyTile);
  const int16_t hints[] = {GetHintNear(7, kTopRow), GetHintNear(8, kTopRow), GetHintNear(13, kTopRow),
                          GetHintNear(14, kTopRow)};
  EXPECT_EQ(hints[0], 39);
  EXPECT_EQ(hints[1], 41);
  EXPECT_EQ(hints[2], 40);
  EXPECT_EQ(hints[3], 38);
  // The mech leaving does not stop it.
  PutMech(0, 0, 1);
  for (int k = 1; k <= 259; ++k) {
    Step();
    ASSERT_NEAR(lift.y, top + 1.6 * k, 1e-9) << k;
    ASSERT_NEAR(lift.lastSeenY, top + 1.6 * (k - 1), 1e-9) << "its place before this frame's move";
    ASSERT_EQ(GetTile(kShaftLiftCol, kShaftLiftRow), kEmptyTile) << k;
  }
  Step();  // the 260th frame: there, and its place is solid ground
  EXPECT_DOUBLE_EQ(lift.y, kRestY);
  EXPECT_EQ(Stage41LiftRideStep(lift), STAGE41_LIFT_GROUNDED);
  for (int col = 8; col <= 13; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(GetTile(static_cast<int16_t>(col), kShaftLiftRow), col >= 9 && col <= 12 ? kFullBlock : kEmptyTile);
  }
  Step(100);
  EXPECT_EQ(lift.state, ENEMY_ACTIVE) << "it is never freed";
  EXPECT_DOUBLE_EQ(lift.y, kRestY);
  EXPECT_EQ(GetTile(kShaftLiftCol, kTopRow), kEmptyTile) << "the top floor never comes back";
}

TEST_F(Stage41LiftTest, CarriesTheMechDownTheShaftAndLeavesItStandingOnTheNewGround) {
  Enemy& lift = PlaceLift(kShaftLiftCol, kShaftLiftRow);
  // The mech's box reaches 32 px below its centre: it stands on the deck.
  mech_on_stage::PlaceMech(lift.x, lift.y - 16 - 32);
  for (int k = 0; k < 300; ++k) mech_on_stage::WorldFrame();
  EXPECT_EQ(Stage41LiftRideStep(lift), STAGE41_LIFT_GROUNDED);
  EXPECT_NEAR(PlayerY, kShaftLiftRow * 32 - 32, 1e-6);
  EXPECT_EQ(PlayerAirState, 0);
  EXPECT_NEAR(PlayerX, lift.x, 1e-6);
}

// A lift whose cells lie partly outside the grid (near the map's top or its
// sides) writes only the cells inside it: nothing lands in a neighbouring
// row or past the grid's ends. A lift whose top floor would lie above the
// map waits above it, where the framework frees it after its set-up.
TEST_F(Stage41LiftTest, WritesNearTheGridsTopAndSidesSkipTheCellsOutsideIt) {
  struct Case {
    const char* name;
    int col, row;
    std::vector<std::pair<int, int>> floorCells;  // the top floor written, inside the grid
  };
  const int lastCol = kMapMaxCols - 1;
  const Case cases[] = {
      {"top", 20, 12, {}},
      {"top row 0", 20, 13, {{19, 0}, {20, 0}, {21, 0}, {22, 0}}},
      {"left side", 0, kShaftLiftRow, {{0, kTopRow}, {1, kTopRow}, {2, kTopRow}}},
      {"right side", lastCol - 1, kShaftLiftRow, {{lastCol - 2, kTopRow}, {lastCol - 1, kTopRow}, {lastCol, kTopRow}}},
  };
  static int16_t tilesBefore[kMapMaxRows][kMapMaxCols];
  static int16_t hintsBefore[kMapMaxRows][kMapMaxCols];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    map_test::UseEmptyMap(kMapMaxCols, 20);
    std::memcpy(tilesBefore, TileMap, sizeof(TileMap));
    Enemy& lift = PlaceLift(c.col, c.row);
    // The set-up wrote just the top floor's cells inside the grid.
    int changed = 0;
    for (int r = 0; r < kMapMaxRows; ++r) {
      for (int col = 0; col < kMapMaxCols; ++col) changed += TileMap[r][col] != tilesBefore[r][col];
    }
    EXPECT_EQ(changed, static_cast<int>(c.floorCells.size()));
    for (const auto& [col, r] : c.floorCells) EXPECT_EQ(TileMap[r][col], kFullBlock) << col;
    if (c.row < 13) {
      EXPECT_EQ(lift.state, ENEMY_FREE);
      continue;
    }
    // Started, it clears those cells and writes its hints inside the grid
    // only; arrived, its bottom cells inside the grid become ground.
    std::memcpy(hintsBefore, MapHintGrid, sizeof(MapHintGrid));
    PutMech(lift.x, lift.y);
    Step();
    ASSERT_EQ(Stage41LiftRideStep(lift), STAGE41_LIFT_DESCENDING);
    for (const auto& [col, r] : c.floorCells) EXPECT_EQ(TileMap[r][col], kEmptyTile) << col;
    int hintsWritten = 0;
    int hintsInside = 0;
    for (int r = 0; r < kMapMaxRows; ++r) {
      for (int col = 0; col < kMapMaxCols; ++col) {
        if (MapHintGrid[r][col] == hintsBefore[r][col]) continue;
        ++hintsWritten;
        EXPECT_EQ(r, c.row - 13) << "a hint strayed into another row at column " << col;
        const int offset = col - c.col;
        EXPECT_TRUE(offset == -3 || offset == -2 || offset == 3 || offset == 4) << col;
      }
    }
    for (const Stage41ShaftHint& h : kStage41ShaftHints) {
      const int col = c.col + h.colOffset;
      hintsInside += col >= 0 && col < kMapMaxCols;
    }
    EXPECT_EQ(hintsWritten, hintsInside);
    PutMech(0, 0, 1);
    Step(260);
    EXPECT_EQ(Stage41LiftRideStep(lift), STAGE41_LIFT_GROUNDED);
    // Its bottom cells inside the grid are ground; nothing else is.
    int ground = 0;
    for (int r = 0; r < kMapMaxRows; ++r) {
      for (int col = 0; col < kMapMaxCols; ++col) {
        if (TileMap[r][col] == kEmptyTile) continue;
        ++ground;
        EXPECT_EQ(r, c.row) << col;
        EXPECT_TRUE(col >= c.col - 1 && col <= c.col + 2) << col;
      }
    }
    EXPECT_EQ(ground, std::min(c.col + 2, kMapMaxCols - 1) - std::max(c.col - 1, 0) + 1);
  }
}

}  // namespace
