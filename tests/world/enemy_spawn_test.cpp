// The spawners: enemies by spawn code into their bands, fixed slots, the band
// marks, parts into the two lists, missiles and bullets into their pool
// halves, and the refusals after the stage clear and on a full pool.
#include "world/enemy_spawn.h"

#include <gtest/gtest.h>

#include <string>

#include "core/difficulty.h"
#include "world/enemy_fixture.h"

namespace {

using enemy_test::EnemyWorldTest;

int SlotOf(const Enemy* e) { return e == nullptr ? -1 : static_cast<int>(e - &EnemyPool[0]); }

TEST_F(EnemyWorldTest, SpawnCodesChooseBandAndTypeAndTheStageClearRefusesTheMainBands) {
  struct Case {
    const char* name;
    int32_t code;
    uint8_t cleared;
    int wantSlot;  // -1: refused
    int32_t wantType;
  };
  const Case cases[] = {
      {"band 0", 5, 0, 0, 5},
      {"band 1", 100, 0, 188, 36},
      {"band 1 after the clear", 100, 1, -1, 0},
      {"band 2 after the clear", 191, 1, -1, 0},
      {"negative codes ignore the clear", -100, 1, 188, 36},
      {"band 3 clear or not", 200, 1, 388, 8},
      {"band 0 clear or not", 63, 1, 0, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemies();
    StageClearFlag = c.cleared;
    Enemy* e = SpawnEnemyBasic(c.code, 10, 20, 0, 3, 4, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(SlotOf(e), c.wantSlot);
    if (e == nullptr) continue;
    EXPECT_EQ(e->state, ENEMY_SPAWNED);
    EXPECT_EQ(e->type, c.wantType);
    EXPECT_EQ(e->x, 10);
    EXPECT_EQ(e->y, 20);
    EXPECT_EQ(e->mapCol, 3);
    EXPECT_EQ(e->mapRow, 4);
    EXPECT_EQ(e->viewMargin, 32);
  }
}

TEST_F(EnemyWorldTest, SpawnedEnemiesTakeTheirArgumentsAndAngles) {
  PlayerX = 300;
  PlayerY = 100;
  Enemy* e = SpawnEnemy(70, 100, 100, 1100, 1, 2, -1, 2, 1, 9, 1, 1, 0, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->spawnAngle, 76);
  EXPECT_EQ(e->bodyAngle, 76);
  EXPECT_EQ(e->moveDir, -1);
  EXPECT_EQ(e->pushOutDir, 2);
  EXPECT_EQ(e->mustKill, 1);
  EXPECT_EQ(e->frame, 9);
  EXPECT_EQ(e->verticalVariant, 1);
  EXPECT_EQ(e->dormant, 1);
  EXPECT_EQ(MustKillCount, 1);

  // A negative angle aims at the mech's first hit circle: straight right here.
  const double aimY = GetPlayerHitCircleY(0);
  Enemy* aimed = SpawnEnemyBasic(70, 100, aimY, -1, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(aimed, nullptr);
  EXPECT_EQ(aimed->spawnAngle, 0);
  PlayerX = 0;
  Enemy* left = SpawnEnemyBasic(70, 100, aimY, -5, -1, -1, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->bodyAngle, 512);
}

TEST_F(EnemyWorldTest, AFixedSlotReleasesItsOccupantProperlyBeforeItIsReused) {
  // The occupant: a must-kill solid block with two parts.
  Enemy* occupant = SpawnEnemyBasic(64, 50, 50, 0, -1, -1, 1, -3, 0, 0, 0, 0);
  ASSERT_EQ(SlotOf(occupant), 191);
  occupant->state = ENEMY_ACTIVE;
  RegisterSolidEnemy(*occupant, kSolidKindBlock);
  SpawnEnemyPartInFrontList(0, 1, 0, 0, 0, *occupant, nullptr, 0);
  SpawnEnemyPartInBackList(2, 1, 0, 0, 0, *occupant, nullptr, 0);
  const int16_t front = occupant->partListB[0];
  const int16_t back = occupant->partListA[2];
  ASSERT_GE(front, 0);
  ASSERT_GE(back, 0);
  ASSERT_EQ(MustKillCount, 1);
  ASSERT_EQ(SolidEnemyList[0], 191);

  Enemy* replacement = SpawnEnemyBasic(64, 80, 90, 0, -1, -1, 0, -3, 0, 0, 0, 0);
  ASSERT_EQ(replacement, occupant);
  EXPECT_EQ(replacement->state, ENEMY_SPAWNED);
  EXPECT_EQ(replacement->frame, 0);
  EXPECT_EQ(replacement->x, 80);
  EXPECT_EQ(EnemyPartPool[front].state, PART_FREE);
  EXPECT_EQ(EnemyPartPool[back].state, PART_FREE);
  EXPECT_EQ(SolidEnemyList[0], -1);
  // The gate waiting for the occupant can open.
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(MustKillEnded, 1);
}

TEST_F(EnemyWorldTest, BandMarksRiseWithSpawnsAndNeverFall) {
  Enemy* a = SpawnEnemyBasic(64, 0, 0, 0, -1, -1, 0, -5, 0, 0, 0, 0);   // 193
  Enemy* b = SpawnEnemyBasic(64, 0, 0, 0, -1, -1, 0, -2, 0, 0, 1, 0);   // 274 upper
  Enemy* c = SpawnEnemyBasic(200, 0, 0, 0, -1, -1, 0, -10, 0, 0, 0, 0); // 398
  Enemy* d = SpawnEnemyBasic(3, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0);     // 0
  ASSERT_TRUE(a && b && c && d);
  EXPECT_EQ(Band1LowerEnd, 194);
  EXPECT_EQ(Band1UpperEnd, 275);
  EXPECT_EQ(BandEnd[1], 275);
  EXPECT_EQ(Band3LowerEnd, 399);
  EXPECT_EQ(BandEnd[3], 399);
  EXPECT_EQ(Band0LowerEnd, 1);
  EXPECT_EQ(BandEnd[0], 1);
  // Freeing the highest enemy does not shorten the passes.
  ReleaseEnemy(*b);
  Enemy* again = SpawnEnemyBasic(64, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(SlotOf(again), 188);
  EXPECT_EQ(BandEnd[1], 275);
  EXPECT_EQ(Band1UpperEnd, 275);
}

TEST_F(EnemyWorldTest, PartsGoIntoTheirListsAndAFullPartPoolFreesTheOwner) {
  Enemy& owner = PlaceEnemy(200, 100, 50);
  owner.slot = 200;
  SpawnEnemyPartInBackList(4, 7, 3, -2, 900, owner, nullptr, 5);
  const int16_t backIndex = owner.partListA[4];
  ASSERT_GE(backIndex, 0);
  const EnemyPart& back = EnemyPartPool[backIndex];
  EXPECT_EQ(owner.partCountA, 5);
  EXPECT_EQ(back.state, PART_CREATED);
  EXPECT_EQ(back.type, 7);
  EXPECT_EQ(back.brightness, 192);
  EXPECT_EQ(back.aimAngle, 900);  // the back list keeps the angle as given
  EXPECT_EQ(back.x, 100);
  EXPECT_EQ(back.y, 50);
  EXPECT_EQ(back.attachX, 3);
  EXPECT_EQ(back.attachY, -2);
  EXPECT_EQ(back.owner, &owner);
  EXPECT_EQ(back.ownerSlot, 200);
  EXPECT_EQ(back.listSlot, 4);
  EXPECT_EQ(back.frame, 5);
  EXPECT_EQ(back.viewMargin, 32);

  SpawnEnemyPartInFrontList(1, 2, 0, 0, -10, owner, const_cast<EnemyPart*>(&back), 0);
  const EnemyPart& front = EnemyPartPool[owner.partListB[1]];
  EXPECT_EQ(owner.partCountB, 2);
  EXPECT_EQ(front.brightness, 255);
  EXPECT_EQ(front.drawAngle, 1014);  // the front list wraps the angle
  EXPECT_EQ(front.parent, &back);

  // List slots beyond the lists do nothing at all.
  SpawnEnemyPartInBackList(29, 1, 0, 0, 0, owner, nullptr, 0);
  SpawnEnemyPartInFrontList(40, 1, 0, 0, 0, owner, nullptr, 0);
  EXPECT_EQ(owner.state, ENEMY_ACTIVE);
  EXPECT_EQ(owner.partCountA, 5);
  EXPECT_EQ(owner.partCountB, 2);

  // Overwriting an entry frees the part it named.
  SpawnEnemyPartInBackList(4, 8, 0, 0, 0, owner, nullptr, 0);
  EXPECT_EQ(EnemyPartPool[owner.partListA[4]].type, 8);
  int live = 0;
  for (int i = 0; i < kEnemyPartPoolSize; ++i) live += EnemyPartPool[i].state != PART_FREE;
  EXPECT_EQ(live, 2);

  // A full pool frees the owner.
  for (int i = 0; i < kEnemyPartPoolSize; ++i) {
    if (EnemyPartPool[i].state == PART_FREE) EnemyPartPool[i].state = PART_ACTIVE;
  }
  EXPECT_EQ(SpawnEnemyPart(0, 1, 0, 0, 0, owner, nullptr, 0), -1);
  SpawnEnemyPartInFrontList(3, 1, 0, 0, 0, owner, nullptr, 0);
  EXPECT_EQ(owner.state, ENEMY_FREE);
  EXPECT_EQ(owner.partListB[3], -1);
}

// A listed part frees itself, the same owner's other list reuses its pool
// index, and the first list's slot is spawned into again: the newer part of
// the other list must survive, each list naming a part of its own.
TEST_F(EnemyWorldTest, RespawningIntoASlotSparesThePartThatReusedItsIndex) {
  struct Case {
    const char* name;
    bool firstInFront;  // the list whose part frees itself and is respawned
    int16_t firstSlot, otherSlot;
  };
  const Case cases[] = {
      {"back slot, reused by the front list's same slot", false, 2, 2},
      {"back slot, reused by another front slot", false, 2, 0},
      {"front slot, reused by the back list's same slot", true, 3, 3},
      {"front slot, reused by another back slot", true, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemies();
    ResetAllEnemyParts();
    Enemy& owner = PlaceEnemy(200, 100, 50);
    owner.slot = 200;
    auto spawn = [&owner](bool front, int16_t slot, int32_t type) {
      if (front) {
        SpawnEnemyPartInFrontList(slot, static_cast<int16_t>(type), 0, 0, 0, owner, nullptr, 0);
      } else {
        SpawnEnemyPartInBackList(slot, static_cast<int16_t>(type), 0, 0, 0, owner, nullptr, 0);
      }
    };
    auto entry = [&owner](bool front, int16_t slot) {
      return front ? owner.partListB[slot] : owner.partListA[slot];
    };
    spawn(c.firstInFront, c.firstSlot, 7);
    const int16_t reused = entry(c.firstInFront, c.firstSlot);
    ASSERT_GE(reused, 0);
    ClearEnemyPart(EnemyPartPool[reused]);  // the part ends itself
    spawn(!c.firstInFront, c.otherSlot, 9);
    ASSERT_EQ(entry(!c.firstInFront, c.otherSlot), reused);  // the first free index again

    spawn(c.firstInFront, c.firstSlot, 8);
    const int16_t respawned = entry(c.firstInFront, c.firstSlot);
    ASSERT_GE(respawned, 0);
    EXPECT_NE(respawned, reused);
    EXPECT_EQ(EnemyPartPool[respawned].type, 8);
    EXPECT_EQ(EnemyPartPool[reused].state, PART_CREATED);
    EXPECT_EQ(EnemyPartPool[reused].type, 9);
    EXPECT_EQ(EnemyPartPool[reused].owner, &owner);
    EXPECT_EQ(entry(!c.firstInFront, c.otherSlot), reused);

    // Spawned into again while still its own, the slot's part is freed.
    spawn(c.firstInFront, c.firstSlot, 10);
    EXPECT_EQ(EnemyPartPool[entry(c.firstInFront, c.firstSlot)].type, 10);
    int live = 0;
    for (int i = 0; i < kEnemyPartPoolSize; ++i) live += EnemyPartPool[i].state != PART_FREE;
    EXPECT_EQ(live, 2);
  }
}

TEST_F(EnemyWorldTest, MissilesTakeThePoolHalfOfTheirOwnersBand) {
  SpawnEnemyMissile(2, 10, 20, 300.7, 100);
  EXPECT_EQ(EnemyMissilePool[0].state, MISSILE_WAITING);
  EXPECT_EQ(EnemyMissilePool[0].type, 2);
  EXPECT_EQ(EnemyMissilePool[0].heading, 300);
  EXPECT_EQ(EnemyMissilePool[0].activeMargin, -1);
  EXPECT_EQ(EnemyMissilePool[0].despawnMargin, 32);
  SpawnEnemyMissile(1, 10, 20, 0, 288);
  EXPECT_EQ(EnemyMissilePool[32].state, MISSILE_WAITING);
  // A full half spills into the other one.
  for (int i = 32; i < 64; ++i) EnemyMissilePool[i].state = MISSILE_FLYING;
  SpawnEnemyMissile(1, 10, 20, 0, 400);
  EXPECT_EQ(EnemyMissilePool[1].state, MISSILE_WAITING);
  // An angle negative in 16 bits aims at the mech (to the right here).
  SpawnEnemyMissile(1, 0, GetPlayerHitCircleY(0), 65535.0, 5);
  EXPECT_EQ(EnemyMissilePool[2].heading, 0);
  // Nothing after the stage clear.
  StageClearFlag = 1;
  SpawnEnemyMissile(1, 10, 20, 0, 5);
  EXPECT_EQ(EnemyMissilePool[3].state, MISSILE_FREE);
}

TEST_F(EnemyWorldTest, BulletsAreRefusedAfterTheClearOffScreenOrOnAFullPool) {
  struct Case {
    const char* name;
    uint8_t cleared;
    int32_t kind;
    uint8_t ignoreClear, cull;
    double x, margin;
    bool made;
  };
  const Case cases[] = {
      {"plain", 0, 1, 0, 1, 100, 0, true},
      {"after the clear", 1, 1, 0, 0, 100, -1, false},
      {"kind 15 flies after the clear", 1, 15, 0, 0, 100, -1, true},
      {"told to ignore the clear", 1, 1, 1, 0, 100, -1, true},
      {"10 px left of the view with margin 0", 0, 1, 0, 1, -10, 0, false},
      {"10 px left of the view with margin -1", 0, 1, 0, 1, -10, -1, true},
      {"10 px left of the view without the cull", 0, 1, 0, 0, -10, 0, true},
      {"10 px left of the view with margin 16", 0, 1, 0, 1, -10, 16, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAllEnemyBullets();
    StageClearFlag = c.cleared;
    EnemyBullet* b = SpawnEnemyBullet(c.x, 100, 3, 0, c.kind, 200, c.margin, 1, c.ignoreClear, c.cull, 0);
    EXPECT_EQ(b != nullptr, c.made);
  }
}

TEST_F(EnemyWorldTest, BulletsScaleTheirSpeedAndTakeThePoolHalfOfTheirOwner) {
  EnemyBullet* b = SpawnEnemyBullet(10, 20, 2, 256.9, 3, 100, -1, 0, 0, 1, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b - &EnemyBulletPool[0], 0);
  EXPECT_EQ(b->slot, 0);
  const double want = 2 * ScaleSpeedByDifficulty(2, 1);
  EXPECT_DOUBLE_EQ(b->speed, want);
  EXPECT_EQ(b->baseSpeed, 2);
  EXPECT_EQ(b->moveAngle, 256);
  EXPECT_EQ(b->drawAngle, 256);
  EXPECT_EQ(b->spawnAngle, 256);
  EXPECT_NEAR(b->vx, 0, 1e-9);
  EXPECT_NEAR(b->vy, want, 1e-9);
  EXPECT_EQ(b->state, BULLET_SPAWNED);
  EXPECT_EQ(b->frame, 4);
  EXPECT_EQ(b->hitRadius[0], 2);
  EXPECT_EQ(b->hitRadius[1], -1);
  EXPECT_EQ(b->seen, 1);
  EXPECT_EQ(b->cullMargin, 64);
  EXPECT_EQ(b->onScreenMargin, 16);
  EXPECT_EQ(b->spawnX, 10);
  EXPECT_EQ(b->beamEndY, -9999);

  EnemyBullet* raw = SpawnEnemyBullet(10, 20, 2, -1, 3, 300, -1, 1, 0, 0, 0);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw - &EnemyBulletPool[0], 128);
  EXPECT_EQ(raw->speed, 2);
  EXPECT_EQ(raw->moveAngle, 1023);
  EXPECT_EQ(raw->seen, 0);

  LinkEnemyBulletToPart(raw, &EnemyPartPool[5], 12, -3, 7);
  EXPECT_EQ(raw->anchorPart, &EnemyPartPool[5]);
  EXPECT_EQ(raw->beamOffsetX, 12);
  EXPECT_EQ(raw->beamOffsetY, -3);
  EXPECT_EQ(raw->workA, 7);
  LinkEnemyBullets(raw, b);
  EXPECT_EQ(raw->parentBullet, b);
  LinkEnemyBulletToPart(nullptr, &EnemyPartPool[5], 1, 1, 1);  // a refused spawn
  LinkEnemyBullets(nullptr, b);

  for (int i = 0; i < kEnemyBulletPoolSize; ++i) EnemyBulletPool[i].state = BULLET_FLYING;
  EXPECT_EQ(SpawnEnemyBullet(10, 20, 2, 0, 3, 300, -1, 1, 0, 0, 0), nullptr);
}

// How the spawners take an angle: a bullet truncates toward zero and wraps
// into one turn (its moveAngle indexes the tables at once); a missile
// truncates, keeps the remainder of a positive angle and aims a negative one
// at the mech, here straight to its left (an angle that only truncates to
// zero is not negative and is kept as 0); a part of the front list has its
// angle wrapped, one of the back list keeps it as given.
TEST_F(EnemyWorldTest, BulletsAndFrontPartsWrapTheirAnglesMissilesAimNegativeOnes) {
  struct Case {
    const char* spawner;
    double angle;
    int16_t want;
  };
  const Case cases[] = {
      {"bullet", 0.9, 0},      {"bullet", 1030.7, 6},   {"bullet", 2047.9, 1023},
      {"bullet", -3.7, 1021},  {"bullet", -0.9, 0},     {"missile", 0.9, 0},
      {"missile", 1030.7, 6},  {"missile", 2047.9, 1023}, {"missile", -3.7, 512},
      {"missile", -0.9, 0},    {"front part", 1100, 76}, {"front part", -3, 1021},
      {"back part", 1100, 1100}, {"back part", -3, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spawner) + " at " + std::to_string(c.angle));
    ResetAllEnemyBullets();
    ResetAllEnemyMissiles();
    const double x = GetPlayerHitCircleX(0) + 100;
    const double y = GetPlayerHitCircleY(0);
    if (std::string(c.spawner) == "bullet") {
      EnemyBullet* b = SpawnEnemyBullet(x, y, 2, c.angle, 1, 100, -1, 1, 0, 0, 0);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->moveAngle, c.want);
    } else if (std::string(c.spawner) == "missile") {
      SpawnEnemyMissile(1, x, y, c.angle, 100);
      EXPECT_EQ(EnemyMissilePool[0].heading, c.want);
    } else {
      ResetAllEnemyParts();
      Enemy& owner = PlaceEnemy(200, x, y);
      const auto angle = static_cast<int32_t>(c.angle);
      if (std::string(c.spawner) == "front part") {
        SpawnEnemyPartInFrontList(0, 1, 0, 0, angle, owner, nullptr, 0);
      } else {
        SpawnEnemyPartInBackList(0, 1, 0, 0, angle, owner, nullptr, 0);
      }
      EXPECT_EQ(EnemyPartPool[0].aimAngle, c.want);
      EXPECT_EQ(EnemyPartPool[0].drawAngle, c.want);
    }
  }
}

}  // namespace
