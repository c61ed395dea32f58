// Stage 22's boss in the wall: its parts, the hole it sends a tentacle out
// of, the attack interval by the core's hit points, the twelve-step pattern
// sequence, the core opening once the fight has begun, the 96-frame
// burning-out, the fire that waits for the must-kill enemies and rises to
// y 544, and the blocks over the holes with their map cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/game_random.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/stage22_tentacle_boss.h"
#include "support/sound_spy.h"
#include "world/effects.h"
#include "world/info_markers.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;

constexpr int16_t kInsaneDifficulty = 3;

class Stage22Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(22);
    CurrentScene = 1;
    MustKillCount = 0;
    HazardSwitch = -1;
    HazardWallEdgeY = -1;
    HazardWallState = 96;
    RequestedSlot = -1;
    PlayerX = 300;
    PlayerY = 400;
  }

 public:
  // The boss set up at (x, y) of its map cell; it stands 120 px lower.
  static Enemy* Boss(double x = 640, double y = 200) {
    Enemy* boss = Spawn(Code(1, kStage22BossType), x, y);
    Step();
    return boss;
  }
  static EnemyPart* Core(const Enemy& boss) { return GetFrontPart(boss, kStage22CoreSlot); }

  // The six holes at x = first + k x gap.
  static void Holes(double first, double gap) {
    for (int k = 0; k < kStage22Holes; ++k) StageScratch[k] = first + k * gap;
  }
  static std::vector<int16_t> Requests() {
    return std::vector<int16_t>(StageEventFlags, StageEventFlags + kStage22Holes);
  }
  // Every enemy gone, its parts with it.
  static void ClearEnemies() {
    for (Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_FREE) e.state = ENEMY_FREE;
    }
    Step();
  }
  // One frame of the fight on which the boss's clock runs out (on INSANE,
  // 120 frames while the core is whole).
  static void RequestNow(Enemy& boss) {
    TentacleBossClock(boss) = 119;
    Step();
  }
};

TEST_F(Stage22Test, TheBossHangsItsPartsStandsLowerAndCallsItsBodyAndTrack) {
  for (int16_t& flag : StageEventFlags) flag = 3;
  Enemy* boss = Boss(640, 200);
  ASSERT_EQ(boss->state, ENEMY_ACTIVE);
  EXPECT_DOUBLE_EQ(boss->y, 320);
  EXPECT_EQ(boss->hp, -1);
  EXPECT_EQ(boss->frame, -1);
  EXPECT_EQ(RequestedSlot, 0);
  EXPECT_EQ(Requests(), std::vector<int16_t>(kStage22Holes, 0));

  struct Case {
    int16_t slot, type;
    double x, y;
  };
  // The burnt-out picture 88 px over the boss, the core 184 px, the glow on the core.
  const Case cases[] = {{0, 31, 640, 232}, {1, 29, 640, 136}, {2, 30, 640, 136}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const EnemyPart* part = GetFrontPart(*boss, c.slot);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->type, c.type);
    EXPECT_DOUBLE_EQ(part->x, c.x);
    EXPECT_DOUBLE_EQ(part->y, c.y);
  }
  EXPECT_EQ(GetFrontPart(*boss, 2)->parent, Core(*boss));
  EXPECT_EQ(Core(*boss)->hp, 21000);
  EXPECT_EQ(Core(*boss)->maxHp, 21000);

  // The body's picture stands in the background band where the boss does.
  const Enemy* anchor = FindEnemy(kStage22BossAnchorType);
  ASSERT_NE(anchor, nullptr);
  EXPECT_LT(anchor->slot, 188);
  EXPECT_DOUBLE_EQ(anchor->x, 640);
  EXPECT_DOUBLE_EQ(anchor->y, 320);
  Step();
  EXPECT_EQ(anchor->frame, 0);
}

TEST_F(Stage22Test, BeforeTheFightTheCoreStaysShutAndNoTentacleIsSent) {
  CurrentDifficulty = kInsaneDifficulty;
  Holes(100, 100);
  Enemy* boss = Boss();
  Step(400);
  EXPECT_EQ(Requests(), std::vector<int16_t>(kStage22Holes, 0));
  const EnemyPart* core = Core(*boss);
  EXPECT_EQ(core->frame, 0);
  EXPECT_EQ(core->shotTestMode, 0);
  EXPECT_EQ(TentacleBossCoreClock(*core), 0);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 0);
  EXPECT_EQ(boss->subState, 0);
}

TEST_F(Stage22Test, TheCoreShowsItsTargetAndOpensTwelveFramesLater) {
  Enemy* boss = Boss();
  EnemyPart* core = Core(*boss);
  const EnemyPart* glow = GetFrontPart(*boss, kStage22GlowSlot);
  CurrentScene = 2;
  // Frame by frame of the fight: the TARGET sign on frame 127, the core a
  // step further open on frames 129, 134 and 139, open (taking shots) on 139.
  for (int frame = 1; frame <= 139; ++frame) {
    Step();
    SCOPED_TRACE(frame);
    EXPECT_EQ(CountMarkers(MARKER_TARGET), frame >= 127 ? 1 : 0);
    const int16_t step = frame >= 139 ? 3 : frame >= 134 ? 2 : frame >= 129 ? 1 : 0;
    ASSERT_EQ(core->frame, step);
    EXPECT_EQ(core->shotTestMode, frame >= 139 ? 2 : 0);
    EXPECT_EQ(boss->subState, frame >= 139 ? 1 : 0);
  }
  // The glow fades in from the next frame, 8 a frame.
  EXPECT_EQ(glow->blendValue, 0);
  Step(2);
  EXPECT_EQ(glow->trigger, 1);
  EXPECT_EQ(glow->blendValue, 16);
  Step(40);
  EXPECT_EQ(glow->blendValue, 255);
  EXPECT_EQ(core->frame, 3);  // open it stays
}

TEST_F(Stage22Test, TheHoleIsTheNearestToTheMechAndABusyOneGivesWayToItsNeighbour) {
  CurrentDifficulty = kInsaneDifficulty;
  const double p = PlayerAimX();
  struct Case {
    const char* name;
    double firstHole;      // the holes 100 px apart from here
    std::vector<int> busy;
    int drawn;             // the draw between two holes: -1 none, else its parity
    int want;
  };
  const Case cases[] = {
      {"at the first hole", p, {}, -1, 0},
      {"left of the first, it busy", p + 50, {0}, -1, 1},
      {"right of the last", p - 501, {}, -1, 5},
      {"right of the last, it busy", p - 501, {5}, -1, 4},
      // Between holes 2 and 3 (at hole 3): an odd draw takes the right one.
      {"between, odd", p - 300, {}, 1, 3},
      {"between, even", p - 300, {}, 0, 2},
      {"between, odd, it busy", p - 300, {3}, 1, 2},
      {"between, even, it busy", p - 300, {2}, 0, 3},
      {"just past a hole", p - 300.5, {}, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearEnemies();
    Holes(c.firstHole, 100);
    Enemy* boss = Boss();
    CurrentScene = 2;
    for (int hole : c.busy) StageEventFlags[hole] = 2;
    // A seed whose first draw has the case's parity.
    uint32_t seed = 1;
    for (; c.drawn >= 0; ++seed) {
      SeedGameRandom(seed);
      if (GameRandom() % 2 == c.drawn) break;
    }
    SeedGameRandom(seed);
    RequestNow(*boss);
    // The sequence's first step asks for pattern 1.
    std::vector<int16_t> want(kStage22Holes, 0);
    for (int hole : c.busy) want[static_cast<size_t>(hole)] = 2;
    want[static_cast<size_t>(c.want)] = 1;
    EXPECT_EQ(Requests(), want);
  }
}

TEST_F(Stage22Test, TheIntervalShortensBelowThreeQuartersAndBelowHalfOfTheCore) {
  struct Case {
    int16_t difficulty;
    int32_t hp;
    int32_t want;
  };
  // 120, 95 and 70 frames, stretched by the difficulty table's third column
  // (EASY 4.5, NORMAL 1.9, HARD 1.3, INSANE 1).
  const Case cases[] = {
      {3, 21000, 120}, {3, 15750, 120}, {3, 15749, 95}, {3, 10500, 95}, {3, 10499, 70},
      {3, 1, 70},      {0, 21000, 540}, {0, 15749, 427}, {0, 10499, 315}, {1, 21000, 228},
      {1, 15749, 180}, {1, 10499, 133}, {2, 21000, 156}, {2, 15749, 123}, {2, 10499, 91},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " at " << c.hp);
    ClearEnemies();
    CurrentDifficulty = c.difficulty;
    Enemy* boss = Boss();
    CurrentScene = 2;
    Core(*boss)->hp = c.hp;
    Step();
    EXPECT_EQ(TentacleBossInterval(*boss), c.want);
  }
}

TEST_F(Stage22Test, AClockAlreadyPastTheNewShorterIntervalSendsAtOnce) {
  CurrentDifficulty = kInsaneDifficulty;
  Holes(PlayerAimX(), 100);
  Enemy* boss = Boss();
  CurrentScene = 2;
  Step(100);
  EXPECT_EQ(TentacleBossClock(*boss), 100);
  EXPECT_EQ(Requests(), std::vector<int16_t>(kStage22Holes, 0));
  // The core falls below half: the limit drops from 120 to 70 under a
  // clock standing at 100.
  Core(*boss)->hp = 10000;
  Step();
  EXPECT_EQ(TentacleBossInterval(*boss), 70);
  EXPECT_EQ(StageEventFlags[0], 1);
  EXPECT_EQ(TentacleBossClock(*boss), 0);
  // And from there every 70 frames.
  StageEventFlags[0] = 0;
  Step(69);
  EXPECT_EQ(TentacleBossStep(*boss), 1);
  Step();
  EXPECT_EQ(TentacleBossStep(*boss), 2);
}

TEST_F(Stage22Test, TheTwelveStepSequenceAndABusyHoleLosesItsStep) {
  CurrentDifficulty = kInsaneDifficulty;
  Holes(PlayerAimX(), 100);  // the mech at the first hole: no draw for the hole
  Enemy* boss = Boss();
  CurrentScene = 2;
  // The sequence twice over, each request taken at once: 1, -, 2, -, 3, -,
  // 2, -, 1, then 1 or 3 by a draw (odd: 3) on steps 9 and 10, then 1.
  SeedGameRandom(5);
  std::vector<int16_t> draws;
  for (int i = 0; i < 4; ++i) draws.push_back(GameRandom() % 2 == 1 ? 3 : 1);
  SeedGameRandom(5);
  std::vector<int16_t> seen;
  for (int i = 0; i < 24; ++i) {
    Step(120);
    seen.push_back(StageEventFlags[0]);
    StageEventFlags[0] = 0;
  }
  const std::vector<int16_t> want = {1, 0, 2, 0, 3, 0, 2, 0, 1, draws[0], draws[1], 1,
                                     1, 0, 2, 0, 3, 0, 2, 0, 1, draws[2], draws[3], 1};
  EXPECT_EQ(seen, want);

  // Both outer holes busy on step 2: the request is lost, and step 4 comes
  // next (step 3 asks for nothing).
  for (int i = 0; i < 2; ++i) {
    Step(120);
    StageEventFlags[0] = 0;
  }
  ASSERT_EQ(TentacleBossStep(*boss), 2);
  StageEventFlags[0] = 1;
  StageEventFlags[1] = 1;
  Step(120);
  EXPECT_EQ(Requests(), (std::vector<int16_t>{1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(TentacleBossStep(*boss), 3);
  StageEventFlags[0] = StageEventFlags[1] = 0;
  Step(240);
  EXPECT_EQ(StageEventFlags[0], 3);
}

TEST_F(Stage22Test, TheCoresDeathBurnsTheBossOutForNinetySixFramesThenTheFireComes) {
  test_support::SoundSpy sounds;
  const int16_t musicVolume = MusicVolume;
  MusicVolume = 50;  // a silent game never stops its track
  Enemy* boss = Spawn(Code(1, kStage22BossType), 640, 200);
  boss->mustKill = 1;
  MustKillCount = 1;
  Step();
  CurrentScene = 2;
  PlayingSlot = 3;
  EnemyPart* core = Core(*boss);
  const EnemyPart* flash = GetFrontPart(*boss, kStage22FlashSlot);
  core->state = PART_DESTROYED;  // its hit points ran out
  Step();
  EXPECT_EQ(boss->state, ENEMY_DESTROYED);
  Step();
  ASSERT_EQ(boss->state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(Core(*boss), nullptr);
  // Burning: still a must-kill enemy, no fire, the burnt-out picture hidden.
  for (int frame = 1; frame < kStage22BossDeathFrames; ++frame) {
    Step();
    ASSERT_EQ(boss->state, ENEMY_WRECK_FALLING) << frame;
    if (frame == 1) {
      EXPECT_TRUE(sounds.Took(SE_ENEMY_DEATH1));
    }
  }
  EXPECT_EQ(MustKillCount, 1);
  EXPECT_EQ(CountEnemies(kStage22FireType), 0);
  EXPECT_EQ(flash->frame, -1);
  EXPECT_FALSE(sounds.Took(SE_BOSS_DEATH));
  Step();
  EXPECT_EQ(boss->state, ENEMY_WRECK);
  EXPECT_TRUE(sounds.Took(SE_BOSS_DEATH));
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
  EXPECT_EQ(PlayingSlot, -1);
  MusicVolume = musicVolume;
  EXPECT_EQ(MustKillCount, 0);
  const Enemy* fire = FindEnemy(kStage22FireType);
  ASSERT_NE(fire, nullptr);
  EXPECT_LT(fire->slot, 188);
  // The burnt-out picture shows and stays on the wreck.
  Step(50);
  EXPECT_EQ(flash->frame, 0);
  EXPECT_EQ(flash->owner, boss);
  EXPECT_DOUBLE_EQ(flash->y, 232);
}

TEST_F(Stage22Test, TheFireWaitsForTheMustKillEnemiesThenRisesHalfAPixelAFrameTo544) {
  CameraX = -1000;
  Enemy* fire = Spawn(Code(0, kStage22FireType), 640, 0);
  MustKillCount = 1;
  Step();
  EXPECT_EQ(HazardSwitch, 27);
  EXPECT_EQ(fire->frame, -1);
  Step(200);
  EXPECT_DOUBLE_EQ(HazardWallEdgeY, 768);
  EXPECT_DOUBLE_EQ(fire->y, 768);
  EXPECT_DOUBLE_EQ(fire->x, 640);

  MustKillCount = 0;
  Step();
  EXPECT_DOUBLE_EQ(fire->y, 767.5);
  EXPECT_DOUBLE_EQ(fire->x, 1320);  // under the view's centre
  Step(446);
  EXPECT_DOUBLE_EQ(fire->y, 544.5);
  Step();
  EXPECT_DOUBLE_EQ(fire->y, 544);
  Step(100);
  EXPECT_DOUBLE_EQ(fire->y, 544);
  EXPECT_DOUBLE_EQ(HazardWallEdgeY, 544);
  // Another wall taking over stops it writing its edge.
  HazardSwitch = 24;
  HazardWallEdgeY = 100;
  Step();
  EXPECT_DOUBLE_EQ(HazardWallEdgeY, 100);
}

class Stage22BlockTest : public Stage22Test {
 public:
  static Enemy* Block(int32_t col, int32_t row) {
    Enemy* block = SpawnEnemy(Code(3, kStage22BlockType), col * 32 + 16, row * 32 + 16, 0, col,
                              row, 0, 0, 0, 0, 0, 0, 0, 0);
    Step();
    return block;
  }
  static void FillTerrainChips(int32_t chip) {
    for (auto& row : MapTerrainLayer) std::fill(std::begin(row), std::end(row), chip);
  }
};

TEST_F(Stage22BlockTest, ASmashedBlockClearsItsCellsAndItsPictures) {
  test_support::SoundSpy sounds;
  FillTerrainChips(7);
  Enemy* block = Block(10, 14);
  ASSERT_EQ(block->state, ENEMY_ACTIVE);
  EXPECT_EQ(block->hp, -1);
  EXPECT_EQ(block->solidKind, kSolidKindCrushable);
  for (int col = 9; col <= 11; ++col) EXPECT_EQ(GetTile(col, 14), 1001) << col;
  EXPECT_EQ(GetTile(8, 14), 1);
  EXPECT_EQ(GetTile(12, 14), 1);

  block->state = ENEMY_DESTROYED;  // a rising tentacle crushed it
  Step();
  EXPECT_TRUE(sounds.Took(SE_WALL_COLLAPSE1));
  for (int col = 8; col <= 12; ++col) {
    for (int row = 13; row <= 17; ++row) {
      const bool under = col >= 9 && col <= 11 && row >= 14 && row <= 16;
      EXPECT_EQ(MapTerrainLayer[row][col], under ? -1 : 7) << col << ", " << row;
    }
  }
  EXPECT_EQ(GetTile(10, 14), 1001);  // its cells still stand this frame
  Step();
  EXPECT_TRUE(sounds.Took(SE_WALL_COLLAPSE1));
  EXPECT_EQ(block->state, ENEMY_FREE);
  for (int col = 9; col <= 11; ++col) EXPECT_EQ(GetTile(col, 14), 0) << col;
  EXPECT_EQ(GetTile(8, 14), 1);
  EXPECT_EQ(GetTile(12, 14), 1);
}

TEST_F(Stage22BlockTest, BlocksAtTheMapsEdgesWriteNothingPastThem) {
  map_test::UseEmptyMap(kMapMaxCols, kMapMaxRows);
  FillTerrainChips(7);
  std::vector<Enemy*> blocks = {Block(0, 5), Block(kMapMaxCols - 1, 5),
                                Block(20, kMapMaxRows - 1), Block(kMapMaxCols - 1, kMapMaxRows - 1)};
  int cells = 0;
  for (const auto& row : TileMap) cells += static_cast<int>(std::count(std::begin(row), std::end(row), 1001));
  EXPECT_EQ(cells, 2 + 2 + 3 + 2);
  // Where writes past the edges would wrap to: the row above's last cell,
  // the row below's first.
  EXPECT_EQ(TileMap[4][kMapMaxCols - 1], 0);
  EXPECT_EQ(TileMap[6][0], 0);
  for (Enemy* block : blocks) block->state = ENEMY_DESTROYED;
  Step();
  int cleared = 0;
  for (const auto& row : MapTerrainLayer) cleared += static_cast<int>(std::count(std::begin(row), std::end(row), -1));
  // Inside the map: 2 x 3, 2 x 3, 3 x 1, 2 x 1 pictures.
  EXPECT_EQ(cleared, 6 + 6 + 3 + 2);
  EXPECT_EQ(MapTerrainLayer[4][kMapMaxCols - 1], 7);
  EXPECT_EQ(MapTerrainLayer[8][0], 7);
  Step();
  for (const auto& row : TileMap) {
    for (int16_t cell : row) ASSERT_EQ(cell, 0);
  }
}

}  // namespace
