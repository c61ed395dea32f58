// The part dispatcher and placement: placement on the owner and on a parent
// with facing, angle and scale, the lagged forms, the following of the
// owner's and parent's end, shots on parts (armour paid by the owner, a part
// that stops a shot for its owner, the blade parry), damage and fire gates.
#include "enemies/enemy_parts.h"

#include <gtest/gtest.h>

#include "core/difficulty.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "world/enemy_fixture.h"

namespace {

// Records which test behaviour a part update ran; 0 means none ran.
char gPartRan = 0;
void PartBehaviourA(EnemyPart&) { gPartRan = 'A'; }
void PartBehaviourB(EnemyPart&) { gPartRan = 'B'; }

class EnemyPartTest : public enemy_test::EnemyWorldTest {
 protected:
  // Behaviour routes are global, so they are cleared before and after each test to keep one test's
  // routes out of another.
  void SetUp() override {
    EnemyWorldTest::SetUp();
    ClearBehaviourRoutes();
    gPartRan = 0;
  }
  void TearDown() override { ClearBehaviourRoutes(); }
};

// The attach offset is mirrored in x only when the owner faces right (facing 3, not 0 or 1), then
// turned by the body angle and scaled by drawScale/100, e.g. half scale makes (-20, 10) into (-10,
// 5), giving (90, 105).
TEST_F(EnemyPartTest, PartsArePlacedOnTheirOwnerMirroredByFacingAndTurnedByTheBody) {
  struct Case {
    const char* name;
    int16_t facing, bodyAngle;
    double drawScale;
    bool mirrored;
    double wantX, wantY;
  };
  // Owner at (100, 100) with visualOffsetY 7 (never added); attach (-20, 10).
  const Case cases[] = {
      {"facing left", 0, 0, 100, true, 80, 110},
      {"turning, still left", 1, 0, 100, true, 80, 110},
      {"facing right", 3, 0, 100, true, 120, 110},
      {"facing right, unmirrored", 3, 0, 100, false, 80, 110},
      {"facing left, turned a quarter down", 0, 256, 100, true, 90, 80},
      {"facing right, turned a quarter down", 3, 256, 100, true, 90, 120},
      {"facing left at half scale", 0, 0, 50, true, 90, 105},
  };
  // At facing left with body angle 256, (-20, 10) turned a quarter becomes (-10, -20), giving (90,
  // 80); facing right mirrors it first to (20, 10), which turns to (-10, 20), giving (90, 120).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& owner = PlaceEnemy(200, 100, 100);
    owner.facing = c.facing;
    owner.bodyAngle = c.bodyAngle;
    owner.drawScale = c.drawScale;
    owner.visualOffsetY = 7;
    EnemyPart& p = PlacePart(0, owner, 0, 0, 0);
    p.positioned = 0;
    p.attachX = -20;
    p.attachY = 10;
    if (c.mirrored) {
      PlacePartOnOwner(p);
    } else {
      PlacePartOnOwnerUnmirrored(p);
    }
    EXPECT_EQ(p.positioned, 1);
    EXPECT_NEAR(p.x, c.wantX, 1e-6);
    EXPECT_NEAR(p.y, c.wantY, 1e-6);
  }
}

// Parent placement uses the parent's facing and drawAngle and the owner's drawScale, and places
// only while the parent's state is 2 or 3; states 1 and 0 leave x, y at (5, 6) and positioned at
// 0. For example, owner scale 200 doubles the attach 10 to 20, giving x 220.
TEST_F(EnemyPartTest, PartsArePlacedOnAnActiveParentByItsFacingAndAngle) {
  struct Case {
    const char* name;
    int16_t parentState, parentFacing;
    double parentAngle, ownerScale;
    bool mirrored;
    bool placed;
    double wantX, wantY;
  };
  // Parent at (200, 50); attach (10, 0).
  const Case cases[] = {
      {"parent facing left", 2, 0, 0, 100, true, true, 210, 50},
      {"parent facing right", 2, 3, 0, 100, true, true, 190, 50},
      {"parent facing right, unmirrored", 2, 3, 0, 100, false, true, 210, 50},
      {"parent turned a quarter down", 2, 0, 256, 100, true, true, 200, 60},
      {"the owner's scale counts", 3, 0, 0, 200, true, true, 220, 50},
      {"a parent being created places nothing", 1, 0, 0, 100, true, false, 5, 6},
      {"a freed parent places nothing", 0, 0, 0, 100, false, false, 5, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& owner = PlaceEnemy(200, 100, 100);
    owner.drawScale = c.ownerScale;
    owner.facing = 3;  // the parent's facing mirrors, not the owner's
    EnemyPart& parent = PlacePart(0, owner, 0, 0, 0);
    parent.x = 200;
    parent.y = 50;
    parent.state = c.parentState;
    parent.facing = c.parentFacing;
    parent.drawAngle = c.parentAngle;
    EnemyPart& p = PlacePart(1, owner, 1, 0, 0);
    p.parent = &parent;
    p.positioned = 0;
    p.x = 5;
    p.y = 6;
    p.attachX = 10;
    if (c.mirrored) {
      PlacePartOnParent(p);
    } else {
      PlacePartOnParentUnmirrored(p);
    }
    EXPECT_EQ(p.positioned, c.placed ? 1 : 0);
    EXPECT_NEAR(p.x, c.wantX, 1e-6);
    EXPECT_NEAR(p.y, c.wantY, 1e-6);
  }
}

// At frameCount 1 the part snaps onto its owner; at 2 each call closes a quarter of the gap
// (divisor 4): x moves 100 toward 180 to 120, then 135, and y moves 100 toward 20 to 80, then 65.
TEST_F(EnemyPartTest, ALaggedPartClosesAQuarterOfTheWayPerUpdateAfterItsFirstFrames) {
  Enemy& owner = PlaceEnemy(200, 100, 100);
  EnemyPart& p = PlacePart(0, owner, 0, 0, 0);
  p.x = 0;
  p.y = 0;
  p.frameCount = 1;
  PlacePartOnOwnerLagged(p, 4);
  EXPECT_EQ(p.x, 100);  // placed exactly while young
  p.frameCount = 2;
  owner.x = 180;
  owner.y = 20;
  PlacePartOnOwnerLagged(p, 4);
  EXPECT_DOUBLE_EQ(p.x, 120);
  EXPECT_DOUBLE_EQ(p.y, 80);
  PlacePartOnOwnerLagged(p, 4);
  EXPECT_DOUBLE_EQ(p.x, 135);
  EXPECT_DOUBLE_EQ(p.y, 65);

  // On an inactive parent it stays where it is.
  EnemyPart& parent = PlacePart(1, owner, 1, 0, 0);
  EnemyPart& child = PlacePart(2, owner, 2, 0, 0);
  child.parent = &parent;
  child.frameCount = 9;
  child.x = 33;
  child.y = 44;
  parent.state = PART_CREATED;
  PlacePartOnParentLagged(child, 4);
  EXPECT_EQ(child.x, 33);
  EXPECT_EQ(child.y, 44);
  parent.state = PART_ACTIVE;
  parent.x = 73;
  parent.y = 84;
  // With the parent active, the child moves a quarter of the way: 33 + (73 - 33)/4 = 43 and 44 +
  // (84 - 44)/4 = 54.
  PlacePartOnParentLagged(child, 4);
  EXPECT_DOUBLE_EQ(child.x, 43);
  EXPECT_DOUBLE_EQ(child.y, 54);
}

// Standard routes key on AREA and type, stage routes on stage number and type; a behaviour runs
// only on an exact match, so stage 39, type 35, AREA 0, or type 24 outside stage 40 runs nothing.
TEST_F(EnemyPartTest, PartTypesRunTheirAreasOrStagesBehaviour) {
  RouteStandardPart(1, 5, PartBehaviourA);
  RouteStagePart(40, 24, PartBehaviourB);
  struct Case {
    int16_t area, stage;
    int32_t type;
    char want;
  };
  const Case cases[] = {{1, 20, 5, 'A'}, {0, 20, 5, 0}, {3, 40, 24, 'B'},
                        {3, 39, 24, 0},  {3, 40, 35, 0}, {1, 20, 24, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area << "/" << c.stage << "/" << c.type);
    AreaIndex = c.area;
    StageNumber = c.stage;
    gPartRan = 0;
    Enemy& owner = PlaceEnemy(200, 100, 100);
    EnemyPart& p = PlacePart(0, owner, 0, 0, 0);
    p.type = c.type;
    UpdateEnemyPart(p, 0);
    EXPECT_EQ(gPartRan, c.want);
  }
}

// A part follows its owner's and parent's end: a destroyed or wrecked owner, or a destroyed
// parent, destroys it; a freed owner or parent frees it; a part already in after-death keeps that
// state while its owner dies.
TEST_F(EnemyPartTest, PartsFollowTheirOwnersAndParentsEnd) {
  struct Case {
    const char* name;
    int16_t ownerState, parentState, partState;
    int16_t want;
  };
  const Case cases[] = {
      {"owner dying", ENEMY_DESTROYED, PART_ACTIVE, PART_ACTIVE, PART_DESTROYED},
      {"owner a wreck", ENEMY_WRECK, PART_ACTIVE, PART_CREATED, PART_DESTROYED},
      {"parent destroyed", ENEMY_ACTIVE, PART_DESTROYED, PART_ACTIVE, PART_DESTROYED},
      {"owner freed", ENEMY_FREE, PART_ACTIVE, PART_ACTIVE, PART_FREE},
      {"parent freed", ENEMY_ACTIVE, PART_FREE, PART_AFTER_DEATH, PART_FREE},
      {"after death stays so", ENEMY_DESTROYED, PART_ACTIVE, PART_AFTER_DEATH, PART_AFTER_DEATH},
      {"all alive", ENEMY_ACTIVE, PART_ACTIVE, PART_ACTIVE, PART_ACTIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& owner = PlaceEnemy(200, 100, 100);
    EnemyPart& parent = PlacePart(0, owner, 0, 0, 0);
    EnemyPart& p = PlacePart(1, owner, 1, 0, 0);
    p.parent = &parent;
    owner.state = c.ownerState;
    parent.state = c.parentState;
    p.state = c.partState;
    UpdateEnemyPart(p, 1);
    EXPECT_EQ(p.state, c.want);
  }

  // Through the owner's update: a dying owner turns its parts in the same frame.
  Enemy& owner = PlaceEnemy(201, 100, 100);
  EnemyPart& a = PlacePart(10, owner, 0, 0, 0);
  EnemyPart& b = PlacePart(11, owner, 1, 0, 0);
  owner.state = ENEMY_DESTROYED;
  UpdateEnemy(owner, 201);
  EXPECT_EQ(a.state, PART_DESTROYED);
  EXPECT_EQ(b.state, PART_DESTROYED);
}

// One update ages the frame count, lowers recoil by 0.5 (1.2 to 0.7), counts the fire timer up
// while the owner is alerted, counts the cooldown down and records the position as prevX.
TEST_F(EnemyPartTest, PartTimersAgeAndTheFireTimerWaitsForAnAwareOwner) {
  Enemy& owner = PlaceEnemy(200, 100, 100);
  owner.awareness = kAwarenessAlerted;
  EnemyPart& p = PlacePart(0, owner, 0, 0, 0);
  p.recoil = 1.2;
  p.fireTimer = 5;
  p.fireCooldown = 2;
  UpdateEnemyPart(p, 0);
  EXPECT_EQ(p.frameCount, 1);
  EXPECT_DOUBLE_EQ(p.recoil, 0.7);
  EXPECT_EQ(p.fireTimer, 6);
  EXPECT_EQ(p.fireCooldown, 1);
  EXPECT_EQ(p.prevX, 100);
  p.fireTimer = -3;  // a negative timer only counts up
  UpdateEnemyPart(p, 0);
  EXPECT_EQ(p.fireTimer, -2);
  // An idle owner resets the fire timer to 0 instead of counting it up.
  owner.awareness = kAwarenessIdle;
  UpdateEnemyPart(p, 0);
  EXPECT_EQ(p.fireTimer, 0);

  // The parent's behind flags are copied.
  EnemyPart& parent = PlacePart(1, owner, 1, 0, 0);
  parent.behindWhenLeft = 1;
  p.parent = &parent;
  UpdateEnemyPart(p, 0);
  EXPECT_EQ(p.behindWhenLeft, 1);

  // A part in state 2 waits while its owner is still being set up.
  owner.state = ENEMY_SPAWNED;
  // The frame count staying the same shows the update returned before the part aged.
  const int32_t age = p.frameCount;
  UpdateEnemyPart(p, 0);
  EXPECT_EQ(p.frameCount, age);
}

// The gate opens only when the fire timer has reached the difficulty-scaled wait and the owner's
// facing is 3 rather than the turning 1; it then sets the cooldown to the scaled cooldown value.
TEST_F(EnemyPartTest, TheFireGateWaitsForTheTimerTheCooldownAndAStillOwner) {
  const int32_t wait = ScaleByDifficulty(40, 0, false);
  const int32_t cooldown = ScaleByDifficulty(90, 0, false);
  Enemy& owner = PlaceEnemy(200, 100, 100);
  EnemyPart& p = PlacePart(0, owner, 0, 0, 0);
  p.fireTimer = wait;
  owner.facing = 1;  // turning
  EXPECT_FALSE(TryStartPartFireCooldown(p, 40, 0));
  owner.facing = 3;
  p.fireTimer = wait - 1;
  EXPECT_FALSE(TryStartPartFireCooldownSplit(p, 40, 90, 0));
  p.fireTimer = wait;
  EXPECT_TRUE(TryStartPartFireCooldownSplit(p, 40, 90, 0));
  EXPECT_EQ(p.fireCooldown, cooldown);
  // The cooldown now running keeps the gate shut even though the timer still meets the wait.
  EXPECT_FALSE(TryStartPartFireCooldown(p, 40, 0));
}

// Sixteen hit points with argument 1 give a score value of 400; zero damage still sets the flash,
// 16 damage destroys the part and adds 400 to Score, and hp -1 takes no damage.
TEST_F(EnemyPartTest, PartDamageAppliesEvenZeroAndAKillScores) {
  Enemy& owner = PlaceEnemy(200, 100, 100);
  EnemyPart& p = PlacePart(0, owner, 0, 0, 0);
  SetEnemyPartHitPoints(p, 16, 1);
  EXPECT_EQ(p.scoreValue, 400);
  DamageEnemyPart(p, 0);
  EXPECT_EQ(p.hp, 16);
  EXPECT_EQ(p.hitFlash, 128);
  DamageEnemyPart(p, 16);
  EXPECT_EQ(p.state, PART_DESTROYED);
  EXPECT_EQ(Score, 400);
  SetEnemyPartHitPoints(p, -1, 1);
  DamageEnemyPart(p, 50);
  EXPECT_EQ(p.hp, -1);
  SetEnemyPartHitCircle(p, 6, 9, 9, 9);  // beyond the six circles: ignored
  SetEnemyPartHitCircle(p, 5, 9, 1, 2);
  EXPECT_EQ(p.hitRadius[5], 9);
}

// damageMode 0 makes the part armour: the shot at its circle (x 140) ends, the part keeps its 30
// hp, and the owner pays the shot's 10, falling from 60 to 50.
TEST_F(EnemyPartTest, AnArmourPartHitByARifleShotCostsItsOwnerTheDamage) {
  Enemy& owner = PlaceEnemy(200, 100, 100, 8, 60);
  EnemyPart& armour = PlacePart(0, owner, 0, 40, 0, 8, 30);
  armour.damageMode = 0;
  PlaceShot(3, 140, 100, 10);
  UpdateEnemy(owner, 200);
  EXPECT_EQ(armour.hp, 30);
  EXPECT_EQ(owner.hp, 50);
  EXPECT_EQ(Shots.state[3], SHOT_IMPACT);
}

// Armour takes no shot of its own, yet a shot asking for a target far off
// hears of it: the armour's point lies nearer the shot than its owner's.
TEST_F(EnemyPartTest, AnArmourPartOffersItsPointToAShotAskingForATarget) {
  // Both the single-enemy update and the range update over slots 200 to 201 must answer the shot's
  // request (beamHitState 1 to 2) with the armour's point, (140, 100); the shot at x 300 is out of
  // reach, so it stays active and the owner unhurt.
  for (const bool inBandPass : {false, true}) {
    SCOPED_TRACE(inBandPass ? "in a band pass" : "updated alone");
    ResetAllEnemies();
    ResetAllEnemyParts();
    ResetAllShots();
    Enemy& owner = PlaceEnemy(200, 100, 100, 8, 60);
    EnemyPart& armour = PlacePart(0, owner, 0, 40, 0, 8, 30);
    armour.damageMode = 0;
    PlaceShot(3, 300, 100, 10);
    Shots.beamHitState[3] = 1;
    if (inBandPass) {
      UpdateEnemyRange(PlayerX, PlayerY, 200, 201);
    } else {
      UpdateEnemy(owner, 200);
    }
    EXPECT_EQ(Shots.beamHitState[3], 2);
    EXPECT_EQ(Shots.beamHitX[3], 140);
    EXPECT_EQ(Shots.beamHitY[3], 100);
    EXPECT_EQ(Shots.state[3], SHOT_ACTIVE);
    EXPECT_EQ(owner.hp, 60);
  }
}

// The gun's radius-8 circle at x 104 and the body's radius-16 circle at x 100 both cover the shot;
// the gun takes the 10 (30 to 20), the shot ends with groupId 3, and the body loses nothing.
TEST_F(EnemyPartTest, AProjectileStoppedByAPartSparesTheOwnersBodyThatFrame) {
  // The gun sits over the owner's body: one shot meets both.
  Enemy& owner = PlaceEnemy(200, 100, 100, 16, 60);
  EnemyPart& gun = PlacePart(0, owner, 0, 4, 0, 8, 30);
  PlaceShot(3, 104, 100, 10);
  UpdateEnemy(owner, 200);
  EXPECT_EQ(gun.hp, 20);
  EXPECT_EQ(owner.hp, 60);
  EXPECT_EQ(Shots.state[3], SHOT_IMPACT);
  EXPECT_EQ(Shots.groupId[3], 3);
  EXPECT_EQ(owner.partHitGroup, -1);  // cleared for the next frame
  // The owner does not hear of it: a part hit alerts nobody.
  EXPECT_EQ(owner.awareness, kAwarenessIdle);
}

// damageMode 2 makes the part a guard, which always takes the slash's 576. A slash whose direction
// opposes the owner's facing is parried, so the owner keeps 600 and the player is pushed; from
// behind, the body also takes 576, falling to 24.
TEST_F(EnemyPartTest, AGuardParriesASlashAtTheOwnersFrontButNotFromBehind) {
  struct Case {
    const char* name;
    int16_t ownerFacing;
    int32_t kind;
    bool parried;
  };
  const Case cases[] = {
      {"rightward slash at a left-facing owner", 0, BLADE_SLASH_REVERSE, true},
      {"leftward slash at a right-facing owner", 3, BLADE_SLASH, true},
      {"slash from behind a left-facing owner", 0, BLADE_SLASH, false},
      {"slash from behind a right-facing owner", 3, BLADE_SLASH_REVERSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPushSpeed = 0;
    Enemy& owner = PlaceEnemy(200, 100, 100, 16, 600);
    owner.facing = c.ownerFacing;
    EnemyPart& guard = PlacePart(0, owner, 0, 0, 0, 8, 1000);
    guard.damageMode = 2;
    PlaceShot(96, 100, 100, 576, 6);
    Shots.kind[96] = c.kind;
    Shots.projectile[96] = 0;
    Shots.bladeHit[96] = 1;
    UpdateEnemy(owner, 200);
    EXPECT_EQ(guard.hp, 1000 - 576);
    EXPECT_EQ(owner.hp, c.parried ? 600 : 24);
    EXPECT_EQ(PlayerPushSpeed > 0, c.parried);
  }
}

// A power-10 blast covers both circles; the part loses 10 (100 to 90) either way, and the owner
// also drops to 590 unless the part is a guard.
TEST_F(EnemyPartTest, ABlastOnAGuardSparesTheOwnersBodyThatFrame) {
  struct Case {
    int16_t damageMode;
    int32_t wantOwnerHp;
  };
  // A guard (damage mode 2) takes the blast for its owner; a plain part does not.
  const Case cases[] = {{2, 600}, {1, 590}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damageMode);
    Enemy& owner = PlaceEnemy(200, 100, 100, 16, 600);
    EnemyPart& guard = PlacePart(0, owner, 0, 0, 0, 8, 100);
    guard.damageMode = c.damageMode;
    PlaceShot(72, 100, 100, 10, 20);
    Shots.kind[72] = GRENADE_BLAST;
    Shots.projectile[72] = 0;
    Shots.groupId[72] = 5;
    UpdateEnemy(owner, 200);
    EXPECT_EQ(guard.hp, 90);
    EXPECT_EQ(owner.hp, c.wantOwnerHp);
    EXPECT_EQ(Shots.state[72], SHOT_ACTIVE);  // a blast goes on
  }
}

}  // namespace
