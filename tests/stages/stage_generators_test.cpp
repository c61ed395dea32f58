// The generators of stages 3 and 16: their warning and release clocks, the
// clock standing while a typed message is open, the must-kill count they
// hold, and the sprite row their map parameter indexes.
#include <gtest/gtest.h>

#include <vector>

#include "core/pictures.h"
#include "stages/stage16_wave_generators.h"
#include "stage_harness.h"

namespace {

using stage_harness::Code;

class GeneratorTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    // The released enemies stand still, so only the generators change the
    // count of must-kill enemies.
    for (int16_t area = 0; area < kAreaCount; ++area) {
      for (int32_t type = 0; type < kStandardTypeCount; ++type) {
        RouteStandardEnemy(area, type, nullptr);
      }
    }
  }

  // Steps until the generator's clock has shown `k` (the set-up frame first).
  Enemy& StartGenerator(int16_t stage, int type, int16_t param) {
    OnStage(stage);
    Enemy* g = Spawn(Code(1, type), 320, 200, param);
    EXPECT_NE(g, nullptr);
    Step();  // set-up
    return *g;
  }
};

struct GeneratorRelease {
  int atFrame;
  int32_t type;
};

// Steps frame by frame and records the standard enemies that appear in
// slots that were free when it began.
std::vector<GeneratorRelease> RecordGeneratorReleases(int frames) {
  std::vector<GeneratorRelease> seen;
  std::vector<bool> known(kEnemyPoolSize, false);
  for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
  for (int k = 1; k <= frames; ++k) {
    stage_harness::StageSetTest::Step();
    for (int s = 0; s < kEnemyPoolSize; ++s) {
      const Enemy& e = EnemyPool[s];
      if (e.state != ENEMY_FREE && e.type < kStandardTypeCount && !known[s]) {
        known[s] = true;
        seen.push_back({k, e.type});
      }
    }
  }
  return seen;
}

TEST_F(GeneratorTest, SidewaysGeneratorWarnsAndReleasesFourTroopersOnItsClock) {
  Enemy& g = StartGenerator(3, 24, 0);
  EXPECT_EQ(MustKillCount, 1);
  Step(99);
  EXPECT_EQ(CountMarkers(2), 0);
  Step();  // clock 100: the DANGER marker 112 px ahead, pointing back
  ASSERT_EQ(CountMarkers(2), 1);
  EXPECT_DOUBLE_EQ(InfoMarkerPool[0].x, 320 + 112);
  EXPECT_EQ(InfoMarkerPool[0].angle, 512);
  const std::vector<GeneratorRelease> seen = RecordGeneratorReleases(900 - 100);
  // Ticks 220 frames apart from clock 160: types 0, 0, 1, 0.
  const std::vector<GeneratorRelease> want = {{60, 0}, {280, 0}, {500, 1}, {720, 0}};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].atFrame, want[i].atFrame);
    EXPECT_EQ(seen[i].type, want[i].type);
  }
  EXPECT_EQ(g.state, ENEMY_FREE);
  EXPECT_EQ(CountMarkers(2), 4);
  // Only the four troopers hold the count now; gone, it is back at 0.
  EXPECT_EQ(MustKillCount, 4);
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE) e.state = ENEMY_FREE;
  }
  Step();
  EXPECT_EQ(MustKillCount, 0);
}

TEST_F(GeneratorTest, UpDownGeneratorReleasesTheOtherOrderAndHandsItsDirectionOn) {
  struct Case {
    int16_t param;
    double markerDY;
    int16_t markerAngle;
    int16_t moveDir, pushDir;
    uint8_t vertical;
  };
  const Case cases[] = {
      {0, 112, 768, 1, 2, 0}, {1, 112, 768, 0, 2, 1}, {2, -112, 256, -1, -2, 0},
      {3, -112, 256, 0, -2, 1}, {4, 112, 768, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    SetUp();
    StartGenerator(3, 25, c.param);
    Step(100);
    ASSERT_EQ(CountMarkers(2), 1);
    EXPECT_DOUBLE_EQ(InfoMarkerPool[0].y, 200 + c.markerDY);
    EXPECT_EQ(InfoMarkerPool[0].angle, c.markerAngle);
    const std::vector<GeneratorRelease> seen = RecordGeneratorReleases(720);
    ASSERT_EQ(seen.size(), 4u);
    const int32_t want[4] = {1, 1, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i].type, want[i]);
    const Enemy* trooper = FindEnemy(1);
    ASSERT_NE(trooper, nullptr);
    EXPECT_EQ(trooper->mustKill, 1);
    EXPECT_EQ(trooper->verticalVariant, c.vertical);
    EXPECT_EQ(trooper->moveDir, c.moveDir);
    EXPECT_EQ(trooper->pushOutDir, c.pushDir);
  }
}

TEST_F(GeneratorTest, OpenMessageStopsTheClockAndShiftsEveryLaterTick) {
  StartGenerator(3, 24, 0);
  Step(49);
  MessageProgress = -63;  // a message opens for 100 frames
  Step(100);
  MessageProgress = -64;
  EXPECT_EQ(CountMarkers(2), 0);
  Step(50);  // clock 99
  EXPECT_EQ(CountMarkers(2), 0);
  Step();
  EXPECT_EQ(CountMarkers(2), 1);
  const std::vector<GeneratorRelease> seen = RecordGeneratorReleases(60);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].atFrame, 60);
}

TEST_F(GeneratorTest, GeneratorFreedEarlyGivesItsMustKillCountBack) {
  struct Case {
    int16_t stage;
    int type;
  };
  for (const Case c : {Case{3, 24}, Case{3, 25}, Case{16, 24}, Case{16, 25}, Case{16, 26}}) {
    SCOPED_TRACE(c.stage * 100 + c.type);
    SetUp();
    Enemy& g = StartGenerator(c.stage, c.type, 0);
    EXPECT_EQ(MustKillCount, 1);
    // The scene's clean-up frees it once it is out of the view.
    g.x = 2000;
    CleanupScene = CurrentScene;
    Step();
    EXPECT_EQ(g.state, ENEMY_FREE);
    EXPECT_EQ(MustKillCount, 0);
  }
}

TEST_F(GeneratorTest, Stage16FlyerGeneratorsKeepTheirSchedules) {
  struct Case {
    int type;
    std::vector<GeneratorRelease> want;
  };
  const Case cases[] = {
      // A: clock 160 every 200 frames: drone, drone, gunship, then it ends.
      {24, {{160, 7}, {360, 7}, {560, 10}}},
      // B: clock 60: drone, drone, drone, gunship.
      {25, {{60, 7}, {260, 7}, {460, 7}, {660, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& g = StartGenerator(16, c.type, 0);
    const std::vector<GeneratorRelease> seen = RecordGeneratorReleases(900);
    ASSERT_EQ(seen.size(), c.want.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].atFrame, c.want[i].atFrame);
      EXPECT_EQ(seen[i].type, c.want[i].type);
    }
    EXPECT_EQ(g.state, ENEMY_FREE);
    EXPECT_EQ(CountMarkers(2), 0);
    EXPECT_EQ(MustKillCount, static_cast<int16_t>(c.want.size()));
  }
}

TEST_F(GeneratorTest, Stage16GroundGeneratorHoldsItsSecondWaveWhileMoreThanFourRemain) {
  Enemy& g = StartGenerator(16, 26, 2);  // troops walk left: the heavy walker leads
  std::vector<GeneratorRelease> seen = RecordGeneratorReleases(710);
  const std::vector<GeneratorRelease> firstWave = {{110, 5}, {310, 3}, {510, 5}, {710, 9}};
  ASSERT_EQ(seen.size(), firstWave.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].type, firstWave[i].type);
  EXPECT_EQ(CountMarkers(2), 4);
  EXPECT_EQ(MustKillCount, 5);  // four troops and the generator
  Step(440);                    // four more checks, every 110 frames
  EXPECT_EQ(GroundGeneratorWave(g), 0);
  FindEnemy(5)->state = ENEMY_FREE;
  Step(110);
  EXPECT_EQ(GroundGeneratorWave(g), 1);
  EXPECT_EQ(g.frameCount, 1);
  seen = RecordGeneratorReleases(180);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].atFrame, 180);
  EXPECT_EQ(seen[0].type, 14);
  EXPECT_EQ(CountMarkers(2), 5);
  seen = RecordGeneratorReleases(400);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, 3);
  EXPECT_EQ(seen[1].type, 9);
  EXPECT_EQ(g.state, ENEMY_FREE);
  EXPECT_EQ(CountMarkers(2), 7);
}

TEST_F(GeneratorTest, RightwardGroundGeneratorSkipsTheHeavyWalkerAndItsWarning) {
  Enemy& g = StartGenerator(16, 26, 0);
  RecordGeneratorReleases(710);
  EXPECT_EQ(CountMarkers(2), 4);
  for (Enemy& e : EnemyPool.records) {
    if (e.state != ENEMY_FREE && &e != &g) e.state = ENEMY_FREE;
  }
  Step(110);
  ASSERT_EQ(GroundGeneratorWave(g), 1);
  // Tick 0 (clock 180) is empty and unannounced; the walker and the trooper
  // follow at 380 and 580, each warned 60 frames ahead.
  const std::vector<GeneratorRelease> seen = RecordGeneratorReleases(600);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].atFrame, 380);
  EXPECT_EQ(seen[0].type, 3);
  EXPECT_EQ(seen[1].type, 9);
  EXPECT_EQ(CountMarkers(2), 4 + 2);
}

TEST_F(GeneratorTest, ParameterPastTheSpriteRowDrawsNothing) {
  // A generator keeps its map parameter as its picture frame. Frame 24 of
  // row 24 would be frame 8 of row 25 if the lookup ran past the row.
  EnemySpriteTable[25][8] = 12345;
  Enemy& g = StartGenerator(3, 24, 24);
  Step();
  EXPECT_EQ(g.frame, 24);
  EXPECT_EQ(GetEnemySprite(g.type, g.frame), 0);
  EXPECT_EQ(GetEnemySprite(24, -1), 0);
  EnemySpriteTable[25][8] = 0;
}

}  // namespace
