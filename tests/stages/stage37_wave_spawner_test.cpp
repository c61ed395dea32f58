// Stage 37's wave spawner: its schedule of waves, the waits for them, and
// the boss at the end.
#include <gtest/gtest.h>

#include <vector>

#include "stage37_carrier_battle_fixture.h"
#include "stages/stage37_wave_spawner.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"

namespace {

using stage_harness::Code;

TEST_F(Stage37CarrierBattleTest, TheWaveSpawnerSendsItsWavesWaitsForThemAndEndsWithTheBoss) {
  StillStandardEnemies();
  Still(kStage37GunshipType);
  RouteStageEnemy(37, 25, nullptr);  // the boss stands still
  MapWidth = 80;  // the stage's map reaches past x 2272
  Enemy& spawner = SetUpObject(Code(1, 30), 1000, 400);
  EXPECT_EQ(MustKillCount, 1);
  struct Seen {
    int frame;
    int32_t type;
    double x, y;
  };
  // Each phase snapshots which pool slots are already taken, then steps and records every slot
  // that newly fills, with the spawner's counter as it stood before that step, so a spawn made
  // during the step that starts at counter 60 is recorded as frame 60.
  const auto runPhase = [&](int frames) {
    std::vector<Seen> seen;
    std::vector<bool> known(kEnemyPoolSize);
    for (int s = 0; s < kEnemyPoolSize; ++s) known[s] = EnemyPool[s].state != ENEMY_FREE;
    for (int k = 0; k < frames; ++k) {
      const int frame = spawner.frameCount;
      Step();
      for (int s = 0; s < kEnemyPoolSize; ++s) {
        if (!known[s] && EnemyPool[s].state != ENEMY_FREE) {
          known[s] = true;
          seen.push_back({frame, EnemyPool[s].type, EnemyPool[s].x, EnemyPool[s].y});
          // Every enemy the spawner sends must be killed before the wait ends.
          EXPECT_EQ(EnemyPool[s].mustKill, 1);
        }
      }
    }
    return seen;
  };
  // 310 frames reach just past the last spawn at 300.
  const std::vector<Seen> wave0 = runPhase(310);
  const std::vector<Seen> want0 = {{60, 7, 352, 304}, {120, 7, 2016, 304}, {240, 10, 352, 304}, {300, 10, 2016, 304}};
  ASSERT_EQ(wave0.size(), want0.size());
  for (size_t i = 0; i < want0.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wave0[i].frame, want0[i].frame);
    EXPECT_EQ(wave0[i].type, want0[i].type);
    EXPECT_DOUBLE_EQ(wave0[i].x, want0[i].x);
    EXPECT_DOUBLE_EQ(wave0[i].y, want0[i].y);
  }
  EXPECT_EQ(spawner.subState, 1);
  // The spawner itself plus the four units of the first wave.
  EXPECT_EQ(MustKillCount, 5);
  // The wait ends as soon as only the spawner counts, whatever else lives.
  Enemy* bystander = Spawn(Code(1, 3), 500, 300);
  ASSERT_NE(bystander, nullptr);
  // Freeing only the type-7 pair leaves the type-10 pair counting, so the spawner still waits.
  for (Enemy* e : LiveEnemies(7)) {
    e->state = ENEMY_FREE;
  }
  Step();
  EXPECT_EQ(spawner.subState, 1);
  for (Enemy* e : LiveEnemies(10)) e->state = ENEMY_FREE;
  Step(2);
  EXPECT_EQ(MustKillCount, 1);
  EXPECT_EQ(spawner.subState, 2);
  const std::vector<Seen> wave1 = runPhase(610);
  ASSERT_EQ(wave1.size(), 10u);
  // Frames here are counted from the phase's start, as wave2's first spawn at frame 1 shows.
  EXPECT_EQ(wave1[3].frame, 241);
  EXPECT_DOUBLE_EQ(wave1[9].x, 2272);
  EXPECT_DOUBLE_EQ(wave1[9].y, 240);
  EXPECT_EQ(spawner.subState, 3);
  for (Enemy* e : LiveEnemies(7)) e->state = ENEMY_FREE;
  for (Enemy* e : LiveEnemies(10)) e->state = ENEMY_FREE;
  Step(2);
  // 910 frames cover the last spawn of this wave at 900.
  const std::vector<Seen> wave2 = runPhase(910);
  ASSERT_EQ(wave2.size(), 5u);
  EXPECT_EQ(wave2[0].type, kStage37GunshipType);
  EXPECT_EQ(wave2[0].frame, 1);
  EXPECT_DOUBLE_EQ(wave2[0].x, 1000);
  EXPECT_EQ(wave2[4].frame, 900);
  for (Enemy* e : LiveEnemies(7)) e->state = ENEMY_FREE;
  for (Enemy* e : LiveEnemies(10)) e->state = ENEMY_FREE;
  for (Enemy* e : LiveEnemies(kStage37GunshipType)) e->state = ENEMY_FREE;
  Step(2);
  EXPECT_EQ(spawner.subState, 6);
  // 70 frames reach past the boss's spawn at 60.
  const std::vector<Seen> boss = runPhase(70);
  ASSERT_EQ(boss.size(), 1u);
  EXPECT_EQ(boss[0].type, 25);
  EXPECT_EQ(boss[0].frame, 60);
  EXPECT_DOUBLE_EQ(boss[0].x, 1640);
  EXPECT_EQ(spawner.state, ENEMY_FREE);
  // The spawner frees itself once the boss is out, so only the boss is left in the count.
  EXPECT_EQ(MustKillCount, 1) << "only the boss counts";
}

}  // namespace
