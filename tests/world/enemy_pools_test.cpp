// The enemy-side records and pools: slot searches by band and sub-range, the
// reset values, the solid-enemy list, the score of hit points and the release
// of an enemy with everything it holds.
#include "world/enemy_pools.h"

#include <gtest/gtest.h>

#include "world/enemy_fixture.h"

namespace {

using enemy_test::EnemyWorldTest;

// Each case starts from a full reset and marks a run of slots busy. It then asks for one slot, and
// the wanted index must match both the pointer's offset into EnemyPool and the record's own slot
// field.
TEST_F(EnemyWorldTest, FreeEnemySlotsAreSearchedByBandAndSubRange) {
  // Putting the split at band 3's upper end makes band 3's upper search start at 568, which is
  // what the "moved split" case expects.
  Band3Split = Band3UpperEnd = 568;  // as on stages 5, 8, 23, 26, 27 and 34
  struct Case {
    const char* name;
    int32_t code;
    int16_t param;
    uint8_t upper;
    int16_t offset;
    // Half-open range [busyFirst, busyEnd), so equal values mark nothing busy.
    int busyFirst, busyEnd;  // slots made busy first
    int want;                // -1: null
  };
  // A negative param picks a fixed slot. With code 64, -3 gives band 1's lower start 188 plus 3,
  // so 191 is returned even though 188 to 199 are busy. -100 would reach 288, past band 1, so
  // nothing is returned. Code 70 with offset 5 starts the search at 193 rather than 188.
  const Case cases[] = {
      {"band 0 lower", 5, 0, 0, 0, 0, 0, 0},
      {"band 0 upper is empty at split 188", 5, 0, 1, 0, 0, 0, -1},
      {"band 1 lower", 64, 0, 0, 0, 0, 0, 188},
      {"band 1 upper", 64, 0, 1, 0, 0, 0, 272},
      {"band 1 start offset", 70, 0, 0, 5, 0, 0, 193},
      {"band 1 skips busy slots", 64, 0, 0, 0, 188, 191, 191},
      {"band 1 lower full", 64, 0, 0, 0, 188, 272, -1},
      {"band 1 upper is not searched by a lower spawn", 64, 0, 0, 0, 188, 272, -1},
      {"band 2 lower", 128, 0, 0, 0, 0, 0, 288},
      {"band 2 upper", 130, 0, 1, 0, 0, 0, 372},
      {"band 3 lower", 192, 0, 0, 0, 0, 0, 388},
      {"band 3 upper at the moved split", 255, 0, 1, 0, 0, 0, 568},
      {"codes of 256 and more are band 3", 300, 0, 0, 0, 0, 0, 388},
      {"fixed slot, busy or not", 64, -3, 0, 0, 188, 200, 191},
      {"fixed slot in the upper sub-range", 128, -1, 1, 0, 0, 0, 373},
      {"fixed slot past its band", 64, -100, 0, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset between cases clears the previous case's busy marks, so each search sees only its
    // own.
    ResetAllEnemies();
    for (int s = c.busyFirst; s < c.busyEnd; ++s) EnemyPool[s].state = ENEMY_ACTIVE;
    Enemy* e = FindFreeEnemySlot(c.code, c.param, c.upper, c.offset);
    if (c.want < 0) {
      EXPECT_EQ(e, nullptr);
    } else {
      ASSERT_NE(e, nullptr);
      // The pointer difference gives the array index. It is checked apart from the slot field, so
      // a record holding a wrong slot number still fails.
      EXPECT_EQ(e - &EnemyPool[0], c.want);
      EXPECT_EQ(e->slot, c.want);
    }
  }
}

// Resetting a single record leaves fireCooldown alone. Resetting the whole pool zeroes it, yet
// each record keeps its slot number.
TEST_F(EnemyWorldTest, RecordResetsKeepTheFireCooldownButPoolResetsClearIt) {
  Enemy& e = EnemyPool[200];
  e.fireCooldown = 40;
  e.hp = 9;
  ResetEnemyRecord(e);
  EXPECT_EQ(e.fireCooldown, 40);
  EXPECT_EQ(e.hp, 0);
  EnemyPart& p = EnemyPartPool[7];
  p.fireCooldown = 12;
  ResetEnemyPartRecord(p);
  EXPECT_EQ(p.fireCooldown, 12);

  // A new stage starts every fire rhythm afresh, so runs repeat.
  ResetAllEnemies();
  ResetAllEnemyParts();
  EXPECT_EQ(e.fireCooldown, 0);
  EXPECT_EQ(p.fireCooldown, 0);
  EXPECT_EQ(e.slot, 200);
}

TEST_F(EnemyWorldTest, ResetRecordsTakeTheirResetValues) {
  // The reset copies CurrentScene into spawnScene, so setting 3 here makes that copy visible.
  CurrentScene = 3;
  Enemy& e = EnemyPool[300];
  ResetEnemyRecord(e);
  EXPECT_EQ(e.spawnScene, 3);
  EXPECT_EQ(e.viewDivisor, 1);
  EXPECT_EQ(e.standingOnSlot, -1);
  // Checking the last index of hitRadius, and entries 28 and 39 of the part lists, shows the -1
  // fill reaches every entry and not just the first.
  EXPECT_EQ(e.hitRadius[15], -1);
  EXPECT_EQ(e.mapCol, -1);
  EXPECT_EQ(e.targetFacing, -1);
  EXPECT_EQ(e.brightness, 255);
  EXPECT_EQ(e.contactMode, 2);
  EXPECT_EQ(e.blendValue, 255);
  EXPECT_EQ(e.drawScale, 100.0);
  EXPECT_EQ(e.awareness, 2);
  EXPECT_EQ(e.pushStrength, 0.8);
  EXPECT_EQ(e.pushFactor, 1.0);
  EXPECT_EQ(e.pushDir, -2);
  EXPECT_EQ(e.partListA[28], -1);
  EXPECT_EQ(e.partListB[39], -1);
  EXPECT_EQ(e.solidSlot, -1);
  EXPECT_EQ(e.partHitGroup, -1);

  EnemyPart& p = EnemyPartPool[3];
  ResetEnemyPartRecord(p);
  EXPECT_EQ(p.hitRadius[5], -1);
  EXPECT_EQ(p.auxValue, -1);
  EXPECT_EQ(p.damageMode, 1);
  EXPECT_EQ(p.brightness, 255);

  EnemyMissile& m = EnemyMissilePool[63];
  m.state = 2;
  // The pool reset is checked on the last record, 63, which shows the whole array is walked.
  ResetAllEnemyMissiles();
  EXPECT_EQ(m.state, 0);
  EXPECT_EQ(m.hitRadius[3], -1);
  EXPECT_EQ(m.hitsObjects, 1);
  EXPECT_EQ(m.shootable, 2);

  EnemyBullet& b = EnemyBulletPool[255];
  b.state = 2;
  ResetAllEnemyBullets();
  EXPECT_EQ(b.state, 0);
  // Like enemies, bullets keep their index in slot across a pool reset.
  EXPECT_EQ(b.slot, 255);
  EXPECT_EQ(b.damage, 32);
  EXPECT_EQ(b.wallMode, 1);
  EXPECT_EQ(b.beamEndX, -9999.0);
  EXPECT_EQ(b.beamPicture, -1);
  EXPECT_EQ(b.value3, -1.0);
  EXPECT_EQ(b.heading, -1.0);
}

TEST_F(EnemyWorldTest, KillScoreIsAHundredTimesTheRootOfTheHitPointsAtLeastAHundred) {
  struct Case {
    int32_t hp;
    int32_t want;
  };
  // 100 x floor(sqrt(hp)), never below 100.
  const Case cases[] = {{0, 100},    {1, 100},    {3, 100},     {4, 200},      {8, 200},
                        {99, 900},   {100, 1000}, {256, 1600},  {1023, 3100},  {32767, 18100}};
  // Traced cases: hp 99 has root 9.95, floored to 9, giving 900; hp 3 floors to 1, giving 100; hp
  // 32767 floors to 181, giving 18100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    Enemy& e = EnemyPool[200];
    // The reset keeps a score left by the previous case from leaking into the next.
    ResetEnemyRecord(e);
    SetEnemyHitPoints(e, c.hp, 1);
    EXPECT_EQ(e.scoreValue, c.want);
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.maxHp, c.hp);
  }
  // Unscored or negative hit points leave the score as it was.
  Enemy& e = EnemyPool[201];
  e.scoreValue = 7;
  // With the score flag 0 the score stays 7. With hp -1 it also stays 7, yet hp itself still
  // becomes -1.
  SetEnemyHitPoints(e, 400, 0);
  EXPECT_EQ(e.scoreValue, 7);
  SetEnemyHitPoints(e, -1, 1);
  EXPECT_EQ(e.scoreValue, 7);
  EXPECT_EQ(e.hp, -1);
}

TEST_F(EnemyWorldTest, SolidBlocksTakeTheFirstFreeListEntryAndAFullListFreesThem) {
  // Entry 0 is pre-filled, which shows registration takes the first entry holding -1 and not the
  // entry at the count.
  SolidEnemyList[0] = 5;  // taken by someone else
  SolidEnemyCount = 1;
  Enemy& block = PlaceEnemy(400, 100, 100);
  RegisterSolidEnemy(block, kSolidKindBlock);
  EXPECT_EQ(block.solidKind, kSolidKindBlock);
  EXPECT_EQ(block.solidSlot, 1);
  EXPECT_EQ(SolidEnemyList[1], 400);
  EXPECT_EQ(SolidEnemyCount, 2);
  // Registering a block sets hp as well as the list entry.
  EXPECT_EQ(block.hp, -99);  // shots pass through

  // A crushable body takes no entry.
  Enemy& wall = PlaceEnemy(401, 100, 100);
  // The crushable kind gets hp 50 and no list entry, so solidSlot stays -1.
  RegisterSolidEnemy(wall, kSolidKindCrushable);
  EXPECT_EQ(wall.solidSlot, -1);
  EXPECT_EQ(wall.hp, 50);

  // Unregistering needs the block freed first; the count never falls.
  UnregisterSolidEnemy(block);
  EXPECT_EQ(SolidEnemyList[1], 400);
  block.state = ENEMY_FREE;
  UnregisterSolidEnemy(block);
  EXPECT_EQ(SolidEnemyList[1], -1);
  EXPECT_EQ(SolidEnemyCount, 2);

  // With every entry holding a non-negative value, no entry is free. Registration then fails and
  // frees the enemy instead.
  for (int16_t& entry : SolidEnemyList) entry = 9;
  Enemy& late = PlaceEnemy(402, 100, 100);
  RegisterSolidEnemy(late, kSolidKindBlock);
  EXPECT_EQ(late.state, ENEMY_FREE);
  EXPECT_EQ(late.solidSlot, -1);
}

TEST_F(EnemyWorldTest, ReleasingAnEnemyFreesItsOwnPartsAndEverythingItHolds) {
  Enemy& owner = PlaceEnemy(200, 100, 100);
  Enemy& other = PlaceEnemy(201, 300, 100);
  PlacePart(10, owner, 0, 0, 0);
  // Entries 1 and 2 stay -1 within the count, and the release must skip them.
  PlacePart(11, owner, 3, 0, 0);  // entries 1 and 2 stay -1 inside the count
  owner.partListA[0] = 12;
  owner.partCountA = 1;
  EnemyPart& back = EnemyPartPool[12];
  back.state = PART_ACTIVE;
  // Part 12 is linked by hand as entry 0 of partListA, with its owner set to this enemy.
  back.owner = &owner;
  // A stale entry naming a part that now belongs to another enemy.
  PlacePart(13, other, 0, 0, 0);
  // Part 13 belongs to other. The release checks each part's owner, so part 13 stays active.
  owner.partListB[4] = 13;
  owner.partCountB = 5;
  RegisterSolidEnemy(owner, kSolidKindBlock);
  ASSERT_EQ(SolidEnemyList[0], 200);
  owner.mustKill = 1;
  MustKillCount = 1;

  // This one call frees the owned parts in both lists and clears the solid entry. It also drops
  // the must-kill count to zero and raises MustKillEnded, then frees the record while keeping its
  // slot.
  ReleaseEnemy(owner);
  EXPECT_EQ(EnemyPartPool[10].state, PART_FREE);
  EXPECT_EQ(EnemyPartPool[11].state, PART_FREE);
  EXPECT_EQ(EnemyPartPool[12].state, PART_FREE);
  EXPECT_EQ(EnemyPartPool[13].state, PART_ACTIVE);
  EXPECT_EQ(EnemyPartPool[13].owner, &other);
  EXPECT_EQ(SolidEnemyList[0], -1);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 1);
  EXPECT_EQ(owner.state, ENEMY_FREE);
  EXPECT_EQ(owner.partCountB, 0);
  EXPECT_EQ(owner.slot, 200);
}

TEST_F(EnemyWorldTest, AGeneratorsOwnMustKillHoldIsTakenOnceAndGivenBackOnce) {
  Enemy& generator = PlaceEnemy(200, 100, 100);
  // A second take by the same generator does not add to the count, and a second release does not
  // take it below zero.
  TakeMustKillHold(generator);
  TakeMustKillHold(generator);
  EXPECT_EQ(MustKillCount, 1);
  ReleaseMustKillHold(generator);
  ReleaseMustKillHold(generator);
  // Giving back a hold leaves MustKillEnded at 0, unlike releasing a must-kill enemy.
  EXPECT_EQ(MustKillCount, 0);
  // A generator ending by itself raises no must-kill end.
  EXPECT_EQ(MustKillEnded, 0);
}

}  // namespace
