// The wrecks of the standard turrets of AREAs 1, 2 and 4: each stays for the
// rest of the stage with its broken picture, and its gun leaves the lists
// and goes back to the part pool in the frame the turret dies.
#include "enemies/standard/turret_wrecks.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemies/enemy_update.h"
#include "enemies/standard/standard_fixture.h"
#include "world/enemy_spawn.h"

namespace {

using TurretWreckTest = standard_test::StandardEnemyTest;

using enemy_test::PartsInUse;

TEST_F(TurretWreckTest, EveryAreasTurretWreckGivesItsGunBackToThePartPool) {
  struct Case {
    const char* name;
    int16_t area, stage;
    int32_t type;
    int16_t brokenFrame;
  };
  const Case cases[] = {
      {"AREA 1 turret", 0, 1, 6, 4},      {"AREA 1 twin turret", 0, 1, 16, 4},
      {"AREA 2 turret", 1, 13, 6, 4},     {"AREA 2 twin turret", 1, 13, 16, 4},
      {"AREA 4 ceiling turret", 3, 37, 5, 1}, {"AREA 4 large ceiling turret", 3, 37, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AreaIndex = c.area;
    StageNumber = c.stage;
    Enemy* turret = SpawnEnemyBasic(64 + c.type, 400, 200, 0, 12, 6, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(turret, nullptr);
    const int16_t slot = turret->slot;
    UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    ASSERT_EQ(turret->state, ENEMY_ACTIVE);
    std::vector<int16_t> guns;
    for (int i = 0; i < turret->partCountA; ++i) guns.push_back(turret->partListA[i]);
    for (int i = 0; i < turret->partCountB; ++i) guns.push_back(turret->partListB[i]);
    ASSERT_FALSE(guns.empty());
    ASSERT_EQ(PartsInUse(), static_cast<int>(guns.size()));

    turret->state = ENEMY_DESTROYED;
    UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    EXPECT_EQ(turret->state, ENEMY_WRECK);
    EXPECT_EQ(turret->frame, c.brokenFrame);
    EXPECT_EQ(turret->partCountA, 0);
    EXPECT_EQ(turret->partCountB, 0);
    for (int16_t gun : guns) EXPECT_EQ(EnemyPartPool[gun].state, PART_FREE) << gun;
    EXPECT_EQ(PartsInUse(), 0);
    for (int i = 0; i < 100; ++i) UpdateEnemyRange(PlayerX, PlayerY, slot, slot + 1);
    EXPECT_EQ(turret->state, ENEMY_WRECK);
    EXPECT_EQ(PartsInUse(), 0);
  }
}

}  // namespace
