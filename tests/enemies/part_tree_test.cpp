// Building an enemy's part tree from a table: the list and slot each row
// takes, its type, offset, angle and start frame, the parent it hangs on,
// the build order, and the full part pool that frees the owner.
#include "enemies/part_tree.h"

#include <gtest/gtest.h>

#include "world/enemy_fixture.h"

namespace {

class PartTreeTest : public enemy_test::EnemyWorldTest {
 protected:
  static Enemy& Owner() {
    Enemy& e = PlaceEnemy(10, 300, 200);
    e.state = ENEMY_SPAWNED;
    return e;
  }
  // Takes every pool slot but the last `left`.
  static void FillPartPoolLeaving(int left) {
    for (int i = 0; i < kEnemyPartPoolSize - left; ++i) EnemyPartPool[i].state = PART_ACTIVE;
  }
  static int LiveParts() { return enemy_test::PartsInUse(); }
};

// A two-segment leg behind the body, a gun in front with a barrel on it.
constexpr PartTreeRow kLegAndGun[] = {
    {PartList::kBack, 2, 24, -10, 12, 256, -1, 0},  // thigh on the body
    {PartList::kBack, 0, 24, 30, 0, 256, 2, 5},     // shin on the thigh
    {PartList::kFront, 3, 26, 8, -20, 0, -1, 1},    // gun on the body
    {PartList::kFront, 1, 27, 16, 0, 1040, 3, 7},   // barrel on the gun
};

TEST_F(PartTreeTest, RowsTakeTheirListSlotTypeOffsetAngleAndStartFrameInTableOrder) {
  Enemy& e = Owner();
  ASSERT_TRUE(BuildPartTree(e, kLegAndGun));
  EXPECT_EQ(e.state, ENEMY_SPAWNED);

  struct Want {
    bool front;
    int16_t slot;
    int16_t poolIndex;  // an empty pool hands out its slots from the first on
    int32_t type;
    double attachX, attachY;
    int32_t angle;  // front-list angles come wrapped
    int16_t frame;
    int brightness;
  };
  const Want wants[] = {
      {false, 2, 0, 24, -10, 12, 256, 0, 192},
      {false, 0, 1, 24, 30, 0, 256, 5, 192},
      {true, 3, 2, 26, 8, -20, 0, 1, -1},
      {true, 1, 3, 27, 16, 0, 16, 7, -1},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(testing::Message() << (w.front ? "front " : "back ") << w.slot);
    const int16_t entry = w.front ? e.partListB[w.slot] : e.partListA[w.slot];
    ASSERT_EQ(entry, w.poolIndex);
    const EnemyPart& p = EnemyPartPool[entry];
    EXPECT_EQ(p.state, PART_CREATED);
    EXPECT_EQ(p.owner, &e);
    EXPECT_EQ(p.listSlot, w.slot);
    EXPECT_EQ(p.type, w.type);
    EXPECT_EQ(p.attachX, w.attachX);
    EXPECT_EQ(p.attachY, w.attachY);
    EXPECT_EQ(p.aimAngle, w.angle);
    EXPECT_EQ(p.frame, w.frame);
    if (w.brightness >= 0) {
      EXPECT_EQ(p.brightness, w.brightness);
    }
  }
  EXPECT_EQ(e.partCountA, 3);
  EXPECT_EQ(e.partCountB, 4);
  EXPECT_EQ(LiveParts(), 4);

  // Parents: the thigh and the gun on the body, the shin on the thigh, the
  // barrel on the gun.
  EXPECT_EQ(EnemyPartPool[0].parent, nullptr);
  EXPECT_EQ(EnemyPartPool[1].parent, &EnemyPartPool[0]);
  EXPECT_EQ(EnemyPartPool[2].parent, nullptr);
  EXPECT_EQ(EnemyPartPool[3].parent, &EnemyPartPool[2]);
}

TEST_F(PartTreeTest, AParentSlotNamesTheRowsOwnListUnlessTheRowNamesTheOther) {
  // Slot 0 is taken in both lists, so only the list decides the parent.
  constexpr PartTreeRow kRows[] = {
      {PartList::kBack, 0, 24, 0, 0, 0, -1, 0},
      {PartList::kFront, 0, 25, 0, 0, 0, -1, 0},
      {PartList::kFront, 1, 26, 4, 0, 0, 0, 0},                      // front 0
      {PartList::kFront, 2, 26, 4, 0, 0, 0, 0, ParentList::kBack},   // back 0
      {PartList::kBack, 1, 26, 4, 0, 0, 0, 0},                       // back 0
      {PartList::kBack, 2, 26, 4, 0, 0, 0, 0, ParentList::kFront},   // front 0
      {PartList::kBack, 3, 26, 4, 0, 0, 0, 0, ParentList::kBack},    // back 0
  };
  Enemy& e = Owner();
  ASSERT_TRUE(BuildPartTree(e, kRows));
  EnemyPart* back0 = &EnemyPartPool[e.partListA[0]];
  EnemyPart* front0 = &EnemyPartPool[e.partListB[0]];
  ASSERT_NE(back0, front0);
  EXPECT_EQ(EnemyPartPool[e.partListB[1]].parent, front0);
  EXPECT_EQ(EnemyPartPool[e.partListB[2]].parent, back0);
  EXPECT_EQ(EnemyPartPool[e.partListA[1]].parent, back0);
  EXPECT_EQ(EnemyPartPool[e.partListA[2]].parent, front0);
  EXPECT_EQ(EnemyPartPool[e.partListA[3]].parent, back0);
}

TEST_F(PartTreeTest, AParentSlotNotYetBuiltHangsThePartOnTheBody) {
  // Row order matters: a child listed before its parent finds no parent.
  constexpr PartTreeRow kRows[] = {
      {PartList::kBack, 1, 24, 30, 0, 0, 0, 0},
      {PartList::kBack, 0, 24, 0, 0, 0, -1, 0},
  };
  Enemy& e = Owner();
  ASSERT_TRUE(BuildPartTree(e, kRows));
  EXPECT_EQ(EnemyPartPool[e.partListA[1]].parent, nullptr);
}

// Every lookup by list slot keeps a part while its record still names the
// owner: one that freed itself this frame still answers (its owner reads
// the trigger it left) until the part update clears it, and a record taken
// by another owner answers no more.
TEST_F(PartTreeTest, ASlotNamesItsPartWhileThePartsRecordIsStillTheOwners) {
  Enemy& e = Owner();
  ASSERT_TRUE(BuildPartTree(e, kLegAndGun));
  Enemy& other = PlaceEnemy(11, 500, 200);
  EnemyPart& thigh = EnemyPartPool[e.partListA[2]];
  EnemyPart& gun = EnemyPartPool[e.partListB[3]];
  thigh.trigger = 5;
  thigh.state = PART_FREE;      // freed itself, not yet cleared
  ClearEnemyPart(gun);          // cleared by the part update
  gun.owner = &other;           // and taken by another enemy's spawn
  struct Case {
    const char* what;
    PartList list;
    int slot;
    const EnemyPart* want;
  };
  const Case cases[] = {
      {"live shin", PartList::kBack, 0, &EnemyPartPool[e.partListA[0]]},
      {"freed thigh", PartList::kBack, 2, &thigh},
      {"empty slot", PartList::kBack, 1, nullptr},
      {"slot past the list", PartList::kBack, kEnemyBackParts, nullptr},
      {"negative slot", PartList::kFront, -1, nullptr},
      {"gun now another's", PartList::kFront, 3, nullptr},
      {"barrel", PartList::kFront, 1, &EnemyPartPool[e.partListB[1]]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetOwnedPart(e, c.list, c.slot), c.want);
  }
  // The builder hangs a row on the same part the behaviours see.
  constexpr PartTreeRow kOnThigh[] = {{PartList::kBack, 5, 24, 0, 0, 0, 2, 0}};
  ASSERT_TRUE(BuildPartTree(e, kOnThigh));
  EXPECT_EQ(EnemyPartPool[e.partListA[5]].parent, &thigh);
}

TEST_F(PartTreeTest, AFullPartPoolFreesTheOwnerAndEndsTheBuild) {
  Enemy& e = Owner();
  FillPartPoolLeaving(2);
  const int before = LiveParts();
  EXPECT_FALSE(BuildPartTree(e, kLegAndGun));
  EXPECT_EQ(e.state, ENEMY_FREE);
  // The thigh and the shin took the last two slots; the gun found none and
  // the barrel was never tried.
  EXPECT_EQ(LiveParts(), before + 2);
  EXPECT_EQ(e.partListA[2], kEnemyPartPoolSize - 2);
  EXPECT_EQ(e.partListA[0], kEnemyPartPoolSize - 1);
  EXPECT_EQ(e.partListB[3], -1);
  EXPECT_EQ(e.partListB[1], -1);

  // A slot freed now stays free: the build ended with the owner.
  EnemyPartPool[0].state = PART_FREE;
  EXPECT_FALSE(BuildPartTree(e, kLegAndGun));
  EXPECT_EQ(EnemyPartPool[0].state, PART_FREE);
}

}  // namespace
