// Stage 42's weapon parts: the backpack's beam cannon and beam unit, which
// fire only in the flying form's armed fight, their charge cycle and its
// lengths by difficulty (the stage counting one step harder), the beam unit
// left as wreckage; the fists, which change their weapon only when drawn
// back, and their gatling, cluster shell and shotgun; the armour plates,
// the missile plate's six missiles, the hatches opening one after the other,
// and plates lost with their second layer; the core drone's three missile
// bursts and its beam on the fourth turn.
//
// The frame parts (body, arms, launchers, core, lasers, shoulder) are
// stood in for by a part that only takes its place, so the weapons hang
// where they belong; the tests set the launcher's mode themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/difficulty.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "stage_harness.h"
#include "stages/stage42_flying_boss.h"
#include "stages/stage42_frame_parts.h"
#include "stages/stage42_weapon_parts.h"
#include "support/sound_spy.h"

namespace {

using stage_harness::ListedPart;
using test_support::SoundSpy;

constexpr int32_t kWeaponsBossCode = 89;

// A frame part that only takes its place on its parent or owner.
void StandInFramePart(EnemyPart& part) {
  if (part.state == PART_CREATED) part.state = PART_ACTIVE;
  if (part.parent != nullptr) {
    PlacePartOnParent(part);
  } else {
    PlacePartOnOwner(part);
  }
}

class Stage42WeaponPartsTest : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(42);
    for (int32_t type = kStage42LegPartType; type <= kStage42ShoulderPartType; ++type) {
      RouteStagePart(kStage42, type, StandInFramePart);
    }
    CameraBoundLeft = 0;
    CameraBoundRight = 1280;
    CameraBoundTop = 0;
    CameraBoundBottom = 400;
    StageScratch[kStage42FlightCounter] = -200;  // the core stays shut
    PutMechCircleAt(200, 200);
  }

 public:
  // The flying form docked with its backpack at (x, y), in `step` of its
  // script and held still there (its own steering is not under test).
  static Enemy& Armed(int16_t step = FLYING42_ARMED_FIGHT, double x = 900, double y = 200) {
    Enemy* boss = SpawnEnemyBasic(kWeaponsBossCode, x, y + 16, 0, 0, 0, 0, -45, 0, 0, 0, 0);
    EXPECT_NE(boss, nullptr);
    Step();
    boss->subState = step;
    boss->x = x;
    boss->y = y;
    boss->speed = 0;
    ListedPart(*boss, false, kStage42FlyingBackpackSlot)->attachX = 0;
    EnemyPart* unit = ListedPart(*boss, false, kStage42FlyingBeamUnitSlot);
    unit->attachY = 0;
    unit->drawAngle = 0;
    return *boss;
  }
  // Holds the boss in place for one more step.
  static void StepHeld(Enemy& boss, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const double x = boss.x, y = boss.y;
      const int16_t step = boss.subState;
      Step();
      boss.x = x;
      boss.y = y;
      boss.speed = 0;
      boss.subState = step;
    }
  }
  static void AgeAllParts(const Enemy& boss, int32_t frames) {
    for (EnemyPart& p : EnemyPartPool.records) {
      if (p.state != PART_FREE && p.owner == &boss) p.frameCount = frames;
    }
  }
  static int CountMissiles(int32_t type) {
    int n = 0;
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      n += m.state != MISSILE_FREE && m.type == type ? 1 : 0;
    }
    return n;
  }
};

// ---- the backpack ---------------------------------------------------------------------

TEST_F(Stage42WeaponPartsTest, BackpackWeaponsFireOnlyInTheArmedFight) {
  struct Case {
    int16_t step;
    bool fires;
  };
  // The steps before the armed fight move on by themselves while held
  // here (the frame in place sends the script to the jolt): the weapons
  // see those steps only.
  for (const Case c : {Case{FLYING42_FIGHT, false}, Case{FLYING42_BRAKE_TO_DOCK, false},
                       Case{FLYING42_BACKPACK_SLIDES_IN, false},
                       Case{FLYING42_ARMED_FIGHT, true}}) {
    SCOPED_TRACE(c.step);
    SetUp();
    Enemy& boss = Armed(c.step);
    boss.speed = 0;
    StepHeld(boss);
    AgeAllParts(boss, 600);
    const EnemyPart* cannon = ListedPart(boss, false, 28);
    // The mech level with the cannon's line (2 px above it).
    PutMechCircleAt(300, cannon->y - 2);
    StepHeld(boss, 10);
    EXPECT_EQ(CountBullets(BULLET_LASER_BEAM) > 0, c.fires);
    EXPECT_EQ(cannon->trigger != 0, c.fires);
  }
}

TEST_F(Stage42WeaponPartsTest, BeamCannonChargesByDifficultyFiresAt170AndTheBossSeesIt) {
  // 210 frames of charge, stretched by 19/14 below HARD, where the stage
  // counts EASY as NORMAL and NORMAL as HARD; a rest of 480 scaled by the
  // fourth AREA's column 2 (1495, 1165, 1165, 1000 per mille as counted).
  struct Case {
    int16_t difficulty;
    int32_t charge, rest;
  };
  const Case cases[] = {
      {kEasy, 285, 717}, {kNormal, 210, 559}, {kHard, 210, 559}, {kInsane, 210, 480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    SoundSpy sound;
    Enemy& boss = Armed();
    StepHeld(boss);
    EnemyPart* cannon = ListedPart(boss, false, 28);
    EnemyPart* frame = ListedPart(boss, false, kStage42FlyingBackpackSlot);
    cannon->frameCount = 281;
    PutMechCircleAt(300, cannon->y - 2 + 31);
    StepHeld(boss);
    ASSERT_EQ(cannon->trigger, c.charge - 1);
    EXPECT_EQ(cannon->work0, c.rest);
    EXPECT_EQ(CountBullets(BULLET_LASER_BEAM), 1) << "the charge glow";
    EXPECT_TRUE(SoundSpy::Took(SE_ENEMY_CHARGE));
    EXPECT_EQ(frame->trigger, cannon->trigger) << "the boss reads it on the frame";
    StepHeld(boss);
    EXPECT_EQ(boss.work0, c.charge - 1) << "the backpack's beams hold the boss";
    StepHeld(boss, c.charge - 170 - 2);
    EXPECT_EQ(cannon->work3, 0);
    StepHeld(boss);
    EXPECT_EQ(cannon->work3, 1) << "the beam burns from 170";
    EXPECT_EQ(CountBullets(BULLET_LASER_BEAM), 2);
    EXPECT_TRUE(SoundSpy::Took(SE_ENEMY_BEAM1));
    StepHeld(boss, 168);
    EXPECT_EQ(cannon->trigger, 1);
    EXPECT_EQ(cannon->work0, c.rest) << "its rest runs only once it is idle";
    StepHeld(boss);
    EXPECT_EQ(cannon->trigger, 0);
    EXPECT_EQ(cannon->work3, 0);
    EXPECT_EQ(cannon->work0, c.rest - 1);
    StepHeld(boss);
    EXPECT_EQ(cannon->work0, c.rest - 2);
  }
}

TEST_F(Stage42WeaponPartsTest, BeamCannonWaitsForTheMechOnItsLineAndForItsWarmUp) {
  struct Case {
    int32_t age;
    double dy;  // mech y - (cannon y - 2)
    bool fires;
  };
  for (const Case c : {Case{281, 31, true}, Case{281, -31, true}, Case{281, 32, false},
                       Case{280, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.age << " " << c.dy);
    SetUp();
    Enemy& boss = Armed();
    StepHeld(boss);
    EnemyPart* cannon = ListedPart(boss, false, 28);
    cannon->frameCount = c.age;  // the count its next step sees
    PutMechCircleAt(300, cannon->y - 2 + c.dy);
    StepHeld(boss);
    EXPECT_EQ(cannon->trigger != 0, c.fires);
  }
}

TEST_F(Stage42WeaponPartsTest, DestroyedBeamCannonBurstsAndTheBeamUnitStaysAsWreckage) {
  Enemy& boss = Armed();
  StepHeld(boss);
  EnemyPart* cannon = ListedPart(boss, false, 28);
  EnemyPart* unit = ListedPart(boss, false, kStage42FlyingBeamUnitSlot);
  EnemyPart* frame = ListedPart(boss, false, kStage42FlyingBackpackSlot);
  cannon->trigger = 40;
  frame->trigger = 40;
  DamageEnemyPart(*cannon, 7200);
  DamageEnemyPart(*unit, 5600);
  StepHeld(boss);
  EXPECT_EQ(cannon->state, PART_FREE);
  EXPECT_EQ(frame->trigger, 0) << "the boss no longer waits for it";
  EXPECT_EQ(unit->state, PART_AFTER_DEATH);
  EXPECT_EQ(unit->frame, BACKPACK42_BEAM_UNIT_BROKEN);
  boss.x += 50;
  StepHeld(boss, 2);  // the unit is placed before its frame (a lower slot)
  EXPECT_EQ(unit->state, PART_AFTER_DEATH);
  EXPECT_DOUBLE_EQ(unit->x, frame->x) << "it rides on";
}

// ---- the armour -----------------------------------------------------------------------

TEST_F(Stage42WeaponPartsTest, HatchesOpenTenFramesApartAndLaunchStraightUp) {
  // 560, 360 and 10 scaled as HARD (1165 per mille) on NORMAL.
  const int32_t cycle = 652, first = 419, stagger = 11;
  ASSERT_EQ(ScaleByDifficulty(560, 2, false), cycle);
  Enemy& boss = Armed();
  StepHeld(boss);
  std::vector<int32_t> openedAt(7, -1);
  for (int k = 0; k < 520; ++k) {
    StepHeld(boss);
    for (int slot = 18; slot <= 24; ++slot) {
      const EnemyPart* hatch = ListedPart(boss, false, slot);
      if (openedAt[slot - 18] < 0 && hatch->trigger != 0) {
        openedAt[slot - 18] = hatch->frameCount - 1;  // the count its step saw
      }
    }
  }
  for (int slot = 18; slot <= 24; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(openedAt[slot - 18], first + stagger * (slot - 18));
  }
  // Opening a picture every 3 frames to 6, open 32 frames with its missile
  // at the 16th, closing back to 3.
  EXPECT_EQ(CountMissiles(MISSILE_BOMB), 7);
  for (const EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state != MISSILE_FREE) {
      EXPECT_DOUBLE_EQ(m.heading, 768);
    }
  }
  EXPECT_EQ(ListedPart(boss, false, 18)->frame, ARMOR42_HATCH);
  EXPECT_EQ(ListedPart(boss, false, 18)->trigger, 0);
  (void)cycle;
}

TEST_F(Stage42WeaponPartsTest, MissilePlateSwingsOpenAndLaunchesSixFromItsThreeTubes) {
  Enemy& boss = Armed();
  StepHeld(boss);
  EnemyPart* plate = ListedPart(boss, false, 16);
  const EnemyPart* frame = ListedPart(boss, false, kStage42FlyingBackpackSlot);
  // It opens at 80 of its 560 (scaled 93 of 652 as counted on NORMAL here).
  plate->frameCount = 652 + 93;  // the count its next step sees
  StepHeld(boss);
  ASSERT_EQ(plate->trigger, 1);
  for (int k = 0; k < 40 && plate->trigger == 1; ++k) StepHeld(boss);
  ASSERT_EQ(plate->trigger, 2);
  EXPECT_DOUBLE_EQ(plate->drawAngle, 704);
  StepHeld(boss, 78);
  EXPECT_EQ(plate->trigger, 0);
  const double tubeX[] = {-112, -107, -102}, tubeY[] = {141, 138, 135};
  int i = 0;
  for (const EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state == MISSILE_FREE) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(m.type, MISSILE_RISER);
    EXPECT_DOUBLE_EQ(m.x, frame->x + tubeX[i % 3]);
    EXPECT_DOUBLE_EQ(m.y, frame->y + tubeY[i % 3]);
    EXPECT_DOUBLE_EQ(m.heading, 576 + i);
    ++i;
  }
  EXPECT_EQ(i, 6);
}

TEST_F(Stage42WeaponPartsTest, ShotOffPlatesGoWithTheirSecondLayer) {
  struct Case {
    int slot;
    int32_t hp;
    int layer;  // -1: none
  };
  for (const Case c : {Case{14, 4900, 25}, Case{15, 4900, 26}, Case{16, 5200, 27},
                       Case{20, 0, -1}}) {
    SCOPED_TRACE(c.slot);
    SetUp();
    Enemy& boss = Armed();
    StepHeld(boss);
    EnemyPart* plate = ListedPart(boss, false, c.slot);
    EXPECT_EQ(plate->hp, c.hp);
    plate->state = PART_DESTROYED;
    const int fire = CountEffects(EFFECT_FIREBALL_MEDIUM);
    StepHeld(boss);
    EXPECT_EQ(ListedPart(boss, false, c.slot), nullptr);
    EXPECT_GT(CountEffects(EFFECT_FIREBALL_MEDIUM), fire);
    if (c.layer >= 0) {
      EXPECT_EQ(ListedPart(boss, false, c.layer), nullptr);
    }
    // The other plates stay.
    for (int other : {14, 15, 16, 25, 26, 27}) {
      if (other == c.slot || other == c.layer) continue;
      EXPECT_NE(ListedPart(boss, false, other), nullptr) << other;
    }
  }
}

// ---- the fists ------------------------------------------------------------------------

class Stage42FistTest : public Stage42WeaponPartsTest {
 public:
  struct Arm {
    EnemyPart* launcher;
    EnemyPart* fist;
  };
  static Arm FrontArm(Enemy& boss) {
    return {ListedPart(boss, true, 4), ListedPart(boss, true, 2)};
  }
};

TEST_F(Stage42FistTest, WeaponChangesOnlyWhenTheFistIsDrawnBack) {
  struct Case {
    int16_t mode;
    int32_t picture;
  };
  for (const Case c : {Case{STAGE42_ATTACK_GATLING, FIST42_GATLING_FIRST},
                       Case{STAGE42_ATTACK_CLUSTER, FIST42_CLUSTER},
                       Case{STAGE42_ATTACK_SHOTGUN, FIST42_SHOTGUN}}) {
    SCOPED_TRACE(c.mode);
    SetUp();
    Enemy& boss = Armed();
    StepHeld(boss, 5);
    Arm arm = FrontArm(boss);
    EXPECT_DOUBLE_EQ(arm.fist->attachX, 66) << "idle, it sits at the launcher's end";
    EXPECT_EQ(arm.fist->shotTestMode, 0);
    arm.launcher->trigger = c.mode;
    int frames = 0;
    while (arm.fist->attachX > 0 && frames < 40) {
      EXPECT_EQ(arm.fist->frame, FIST42_PLAIN);
      StepHeld(boss);
      ++frames;
    }
    EXPECT_EQ(frames, 17) << "66 px at 4 a frame";
    EXPECT_EQ(arm.fist->frame, c.picture);
    StepHeld(boss, 17);
    EXPECT_DOUBLE_EQ(arm.fist->attachX, 66);
    // Back to idle: drawn back again, the plain fist comes out.
    arm.launcher->trigger = STAGE42_ATTACK_NONE;
    StepHeld(boss, 16);
    EXPECT_EQ(arm.fist->frame, c.picture);
    StepHeld(boss);
    EXPECT_EQ(arm.fist->frame, FIST42_PLAIN);
  }
}

TEST_F(Stage42FistTest, GatlingFiresSixteenLargeShellsEverySixFramesFrom42) {
  Enemy& boss = Armed(FLYING42_ARMED_FIGHT, 500, 200);  // in view: casings are drawn
  StepHeld(boss);
  Arm arm = FrontArm(boss);
  arm.fist->frame = FIST42_GATLING_FIRST;
  arm.fist->attachX = 66;
  arm.launcher->trigger = STAGE42_ATTACK_GATLING;
  std::vector<int> shotAt;
  int casings = 0;
  for (int k = 1; k <= 200 && arm.launcher->work0 == 0; ++k) {
    const int before = CountBullets(kStage42LargeBulletKind);
    const int casingsBefore = CountEffects(EFFECT_CASING);
    StepHeld(boss);
    if (CountBullets(kStage42LargeBulletKind) > before) shotAt.push_back(k);
    if (CountEffects(EFFECT_CASING) > casingsBefore) ++casings;
    if (k == 32) {
      EXPECT_EQ(arm.launcher->work2, 0);
    }
    if (k == 33) {
      EXPECT_EQ(arm.launcher->work2, 1) << "the arm stops aiming";
    }
  }
  ASSERT_EQ(shotAt.size(), 16u);
  for (size_t i = 0; i < shotAt.size(); ++i) EXPECT_EQ(shotAt[i], 42 + 6 * static_cast<int>(i));
  // Three more turns without a shot, then it reports the attack done.
  EXPECT_EQ(arm.launcher->work0, 1);
  EXPECT_EQ(arm.launcher->work2, 0);
  EXPECT_EQ(arm.fist->work1, 0);
  // A casing with every shell (an old one may end on the frame a new one is
  // thrown, hiding that one from the count).
  EXPECT_GE(casings, 14);
}

TEST_F(Stage42FistTest, ShotgunSpreadsSevenPelletsAndClusterFiresOneShell) {
  struct Case {
    int16_t mode;
    int32_t picture, kind;
    std::vector<double> angles;
  };
  const Case cases[] = {
      {STAGE42_ATTACK_SHOTGUN, FIST42_SHOTGUN, BULLET_HEAVY, {0, -8, 8, -16, 16, -24, 24}},
      {STAGE42_ATTACK_CLUSTER, FIST42_CLUSTER, kStage42ClusterShellBulletKind, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    Enemy& boss = Armed();
    StepHeld(boss);
    Arm arm = FrontArm(boss);
    arm.fist->frame = c.picture;
    arm.fist->attachX = 66;
    arm.launcher->trigger = c.mode;
    arm.launcher->drawAngle = 448;
    StepHeld(boss, 32);
    EXPECT_EQ(CountBullets(c.kind), 0);
    StepHeld(boss);
    const std::vector<EnemyBullet*> shots = LiveBullets(c.kind);
    ASSERT_EQ(shots.size(), c.angles.size());
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(shots[i]->moveAngle, 448 + c.angles[i]) << i;
    }
    if (c.kind == kStage42ClusterShellBulletKind) {
      EXPECT_DOUBLE_EQ(shots[0]->speed, 6.4) << "raw speed";
    }
    // Done after its fourth turn (6 frames apart).
    StepHeld(boss, 17);
    EXPECT_EQ(arm.launcher->work0, 0);
    StepHeld(boss);
    EXPECT_EQ(arm.launcher->work0, 1);
    EXPECT_EQ(CountBullets(c.kind), static_cast<int>(c.angles.size()));
  }
}

TEST_F(Stage42FistTest, RocketFistHurtsOnContactAndTakesShotsWhileOut) {
  Enemy& boss = Armed();
  StepHeld(boss, 20);
  EnemyPart* launcher = ListedPart(boss, false, 4);
  EnemyPart* fist = ListedPart(boss, false, 2);
  launcher->trigger = kStage42FistOut;
  launcher->value0 = 6.8;
  StepHeld(boss);
  EXPECT_EQ(fist->contactDamage, 64);
  EXPECT_EQ(fist->shotTestMode, 2);
  launcher->trigger = kStage42FistReturning;
  StepHeld(boss);
  EXPECT_EQ(fist->contactDamage, 0);
  EXPECT_DOUBLE_EQ(fist->attachX, 62) << "drawn in while it returns";
}

// ---- the core drone's weapons ----------------------------------------------------------

TEST_F(Stage42WeaponPartsTest, DroneFiresThreeBurstsOfThreeMissilesThenOneBeam) {
  PutMechCircleAt(300, 200);
  Enemy* drone = SpawnEnemyBasic(kStage42CoreDroneCode, 900, 200, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(drone, nullptr);
  Step();
  // Every 240 frames (279 as counted here): three bursts, then the beam.
  const int32_t every = ScaleByDifficulty(240, 2, false);
  ASSERT_EQ(every, 279);
  std::vector<int> burstsAt;
  int beamAt = 0;
  int missiles = 0;
  for (int k = 1; k <= 4 * every + 10; ++k) {
    const int before = CountBullets(kStage42HomingMissileBulletKind);
    Step();
    const int now = CountBullets(kStage42HomingMissileBulletKind);
    if (now > before) {
      missiles += now - before;
      if (burstsAt.empty() || k - burstsAt.back() > 50) burstsAt.push_back(k);
    }
    if (beamAt == 0 && GetPartTrigger(ListedPart(*drone, false, kStage42DroneEmitterSlot)) != 0) {
      beamAt = k;
    }
    drone->x = 900;
    drone->y = 200;
  }
  EXPECT_EQ(missiles, 9);
  ASSERT_EQ(burstsAt.size(), 3u);
  EXPECT_EQ(burstsAt[1] - burstsAt[0], every);
  EXPECT_EQ(burstsAt[2] - burstsAt[1], every);
  EXPECT_GT(beamAt, burstsAt[2]);
  EXPECT_LE(beamAt, burstsAt[2] + every);
  EXPECT_GE(CountBullets(BULLET_LASER_BEAM), 1);
}

}  // namespace
