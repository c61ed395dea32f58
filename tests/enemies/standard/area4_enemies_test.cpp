// The standard enemies of AREA 4 on a floor map through the band pass: what
// each type sets up and builds, the troopers' slides, the heavy walker's
// pop-up missiles, the tall walkers' jumps and toppling wrecks, the
// armoured walker's shield signal, the turrets' despawn rule and wrecks,
// the flyers' leaving, dodging and striking, and the drifting explosions.
#include "enemies/standard/area4_enemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/standard/area4_fixture.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/shared_parts.h"
#include "world/enemy_hits.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"

namespace {

using area4_test::Area4Test;
using area4_test::ReferenceRandom;

constexpr int kSpawnCol = 10;  // x 336

// ---- set-up -------------------------------------------------------------------------------------

struct CircleSpec {
  int16_t r, x, y;
};
struct PartSpec {
  char list;  // 'A' or 'B'
  int slot;
  int32_t type;
  double attachX, attachY;
};
struct Area4SetUpCase {
  int32_t type;
  int32_t hp;
  int32_t score;  // 100 x floor(sqrt(hp))
  std::vector<CircleSpec> circles;
  int16_t halfWidth, up, down, probe;
  double viewMargin;
  std::vector<PartSpec> parts;
};

TEST_F(Area4Test, EachTypeSetsUpItsBodyAndBuildsItsParts) {
  const std::vector<Area4SetUpCase> cases = {
      {0, 96, 900, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}}, 2, 16, 40, 2, 40,
       {{'A', 0, 12, 0, 8}, {'A', 1, 22, 16, -14}, {'B', 0, 12, 0, 8}, {'B', 1, 9, 3, -20},
        {'B', 2, 23, 8, 40}}},
      {1, 96, 900, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}}, 2, 16, 40, 2, 40,
       {{'A', 0, 14, 0, 8}, {'A', 1, 22, 16, -14}, {'B', 0, 14, 0, 8}, {'B', 1, 1, 0, -20},
        {'B', 2, 23, 8, 40}}},
      {8, 96, 900, {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}}, 2, 16, 40, 2, 40,
       {{'A', 0, 0, 0, 8}, {'B', 0, 0, 0, 8}, {'B', 1, 13, 3, -20}}},
      {2, 5000, 7000, {{32, -31, -51}, {26, 28, -59}, {27, 0, 3}}, 8, 16, 32, 8, 96,
       {{'A', 0, 2, 0, 0}, {'A', 1, 2, 45, 0}, {'A', 2, 2, 60, 0}, {'B', 0, 2, 0, 0},
        {'B', 1, 2, 46, 0}, {'B', 2, 2, 60, 0}, {'B', 3, 3, 30, -91}, {'B', 4, 3, 0, -56}}},
      {3, 2000, 4400, {{21, 0, -33}, {16, 0, 1}, {16, 0, 26}, {16, 0, 51}}, 2, 16, 63, 28, 64,
       {{'A', 0, 4, 0, 15}, {'A', 1, 5, 0, -32}, {'A', 2, 22, 16, -19}, {'B', 0, 4, 0, 15},
        {'B', 1, 5, 0, -32}}},
      {11, 2000, 4400, {{21, 0, -33}, {16, 0, 1}, {16, 0, 26}, {16, 0, 51}}, 2, 16, 63, 28, 64,
       {{'A', 0, 17, 0, 15}, {'A', 1, 18, 0, -32}, {'A', 2, 22, 16, -19}, {'B', 0, 17, 0, 15},
        {'B', 1, 18, 0, -32}}},
      {4, 2000, 4400, {{21, 0, -33}, {16, 0, 1}, {16, 0, 26}, {16, 0, 51}}, 2, 16, 63, 28, 64,
       {{'A', 0, 16, 0, 15}, {'A', 1, 1, 14, -6}, {'A', 2, 1, 16, 0}, {'A', 3, 1, 14, 6},
        // The lowered shield has already moved 4 of its 8 px back.
        {'A', 4, 1, 16, -40}, {'A', 5, 16, 4, -32}, {'A', 6, 22, 16, -19}, {'B', 0, 16, 0, 15},
        {'B', 1, 1, 0, -32}}},
      {5, 128, 1100, {{26, 0, 0}}, 8, 16, 16, 8, 32, {{'A', 0, 6, 16, 0}}},
      {6, 640, 2500, {{34, 0, 0}, {13, 35, 0}}, 8, 16, 16, 8, 48, {{'A', 0, 7, 26, 0}}},
      {7, 120, 1000, {{22, 8, -12}, {10, 5, 19}, {10, 9, 37}}, 16, 16, 16, 16, 48,
       {{'A', 0, 11, 0, 4}, {'A', 1, 11, 15, 0}, {'A', 2, 11, 18, 0}, {'A', 3, 11, 16, -16},
        {'B', 0, 11, 0, 4}, {'B', 1, 11, 15, 0}, {'B', 2, 11, 18, 0}, {'B', 3, 11, 0, -17}}},
      {10, 240, 1500, {{22, 8, -12}, {10, 5, 19}, {10, 9, 37}}, 16, 16, 16, 16, 48,
       {{'A', 0, 15, 0, 4}, {'A', 1, 15, 15, 0}, {'A', 2, 15, 18, 0}, {'A', 3, 11, 16, -16},
        {'B', 0, 15, 0, 4}, {'B', 1, 15, 15, 0}, {'B', 2, 15, 18, 0}, {'B', 3, 15, -3, 3}}},
      {9, 24, 400, {{0, -7, -5}, {0, 12, 0}}, 16, 16, 16, 16, 24, {{'A', 0, 8, 0, 0}}},
  };
  for (const Area4SetUpCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& e = Spawn(c.type, kSpawnCol);
    Step(e);
    ASSERT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_EQ(e.hp, c.hp);
    EXPECT_EQ(e.scoreValue, c.score);
    for (size_t i = 0; i < c.circles.size(); ++i) {
      EXPECT_EQ(e.hitRadius[i], c.circles[i].r) << i;
      EXPECT_EQ(e.hitOffsetX[i], c.circles[i].x) << i;
      EXPECT_EQ(e.hitOffsetY[i], c.circles[i].y) << i;
    }
    EXPECT_LT(e.hitRadius[c.circles.size()], 0);
    EXPECT_EQ(e.boxHalfWidth, c.halfWidth);
    EXPECT_EQ(e.boxUp, c.up);
    EXPECT_EQ(e.boxDown, c.down);
    EXPECT_EQ(e.probeDistance, c.probe);
    EXPECT_EQ(e.viewMargin, c.viewMargin);
    const bool turret = c.type == 5 || c.type == 6;
    EXPECT_EQ(e.despawnMargin, turret ? -1 : 2 * c.viewMargin);
    EXPECT_EQ(e.solidKind, kSolidKindNone);
    for (const PartSpec& p : c.parts) {
      SCOPED_TRACE(std::string(1, p.list) + std::to_string(p.slot));
      const EnemyPart* part = p.list == 'A' ? Back(e, p.slot) : Front(e, p.slot);
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->type, p.type);
      EXPECT_EQ(part->attachX, p.attachX);
      EXPECT_EQ(part->attachY, p.attachY);
      EXPECT_EQ(part->owner, &e);
    }
  }
}

struct PlacementCase {
  int32_t type;
  double y;  // the body on the floor (y 352) of its cell, from y 336
};

TEST_F(Area4Test, TheWalkersStandOnTheFloorOfTheirCell) {
  const PlacementCase cases[] = {{0, 312}, {1, 312}, {8, 312}, {2, 320},
                                 {3, 289}, {4, 289}, {11, 289}};
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& e = Spawn(c.type, kSpawnCol);
    Step(e);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.facing, 0);  // turned toward the mech at x 320
  }
}

TEST_F(Area4Test, TheTallWalkersLetTheirFrontPartsGoBehind) {
  for (int32_t type : {3, 4, 11}) {
    SetUp();
    Enemy& e = Spawn(type, kSpawnCol);
    Step(e);
    EXPECT_EQ(e.frontPartsMayGoBehind, 1) << type;
  }
}

TEST_F(Area4Test, TheHeavyWalkersSecondParameterUsesTheSecondPictureSetAndAnAimedTurret) {
  for (int16_t param : {0, 1}) {
    SCOPED_TRACE(param);
    SetUp();
    Enemy& e = Spawn(2, kSpawnCol, param);
    Step(e);
    EXPECT_EQ(HeavyWalkerPictureSet(e), 6 * param);
    Step(e, 2);
    EXPECT_GE(e.frame, 6 * param);
    EXPECT_LT(e.frame, 6 * param + 6);
    // B[4] is the twin gun (0) or the aimed gun (3); the hatch is B[3].
    EXPECT_EQ(PartVariant(*Front(e, 4)), param == 0 ? 0 : 3);
    EXPECT_EQ(PartVariant(*Front(e, 3)), 1);
  }
}

TEST_F(Area4Test, TheArmoredWalkerDrawsWhoseTurnComesFirst) {
  Enemy& e = Spawn(4, kSpawnCol);
  ReferenceRandom ref;
  Step(e);
  EXPECT_EQ(WeaponTurn(e), ref.Next() % 2);
}

// ---- types 0, 1: the sliding troopers ------------------------------------------------------------

struct SlideCase {
  int16_t difficulty;
  double peak;  // 4 + 0.5 x difficulty, plus the slot spread 0.4 of slot 188
};

TEST_F(Area4Test, AFarMeleeTrooperSlidesAtItsDifficultysSpeedThenWalksEightyFrames) {
  const SlideCase cases[] = {{0, 4.4}, {1, 4.9}, {3, 5.9}};
  for (const SlideCase& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& e = Spawn(0, 19);  // x 624, 304 px from the mech
    ASSERT_EQ(e.slot, 188);
    // Without the band pass's contact with the mech (the arm would strike
    // it and the knock would end the slide), the slide runs until the
    // trooper comes within 48 px and brakes.
    auto step = [&e] { UpdateEnemy(e, e.slot); };
    double peak = 0;
    bool slid = false;
    int frames = 0;
    for (; frames < 300; ++frames) {
      const bool wasSliding = e.sliding != 0;
      step();
      if (e.sliding) {
        slid = true;
        peak = std::max(peak, std::fabs(e.vx));
      }
      if (wasSliding && !e.sliding) break;
    }
    ASSERT_TRUE(slid);
    ASSERT_LT(frames, 300);
    EXPECT_DOUBLE_EQ(peak, c.peak);
    EXPECT_EQ(e.vx, 0);
    EXPECT_EQ(WalkAfterSlideFrames(e), 80);
    // With the mech far off again it walks out its 80 frames first.
    PutPlayer(e.x - 300);
    int again = 0;
    while (e.sliding == 0 && again < 200) {
      step();
      ++again;
    }
    EXPECT_GE(again, 80);
    EXPECT_LE(again, 90);
  }
}

struct GunnerCase {
  double gap;
  bool slides;
};

TEST_F(Area4Test, TheGunTrooperSlidesOnlyBetween32And128PxBeyondItsFiringDistance) {
  // Slot 188: the 2D spread of 48 is 48 x (188 mod 4 - 1) + (62 mod 3 - 1)
  // x 24 = -24, so the firing distance is 146 and it slides from 178 to 274.
  const GunnerCase cases[] = {{150, false}, {185, true}, {265, true}, {300, false}};
  for (const GunnerCase& c : cases) {
    SCOPED_TRACE(c.gap);
    SetUp();
    Enemy& e = Spawn(1, 16);  // x 528
    PutPlayer(528 - c.gap);
    Step(e, 3);
    EXPECT_EQ(e.point0X, 146);
    EXPECT_EQ(e.sliding != 0, c.slides);
  }
}

TEST_F(Area4Test, ATrooperDiesInASmallBlastAndScores) {
  for (int32_t type : {0, 1, 8}) {
    SCOPED_TRACE(type);
    SetUp();
    Score = 0;
    Enemy& e = Spawn(type, kSpawnCol);
    Step(e, 2);
    DamageEnemy(e, 96);
    EXPECT_EQ(e.state, ENEMY_DESTROYED);
    EXPECT_EQ(Score, 900);
    Step(e);
    EXPECT_EQ(e.state, ENEMY_FREE);
    EXPECT_EQ(Bullets(15).size(), 2u);  // the small blast's debris throwers
    EXPECT_EQ(SeRequested[24], 1);
  }
}

// ---- type 2: the heavy walker ----------------------------------------------------------------------

TEST_F(Area4Test, TheHeavyWalkerLaunchesFivePopUpMissilesPerHatchCycle) {
  Enemy& e = Spawn(2, 14);
  EnemyPart* hatch = nullptr;
  int cycles = 0;
  std::vector<int> launches;
  for (int frame = 0; frame < 700 && cycles < 2; ++frame) {
    const size_t before = Missiles(4).size();
    const int16_t count = hatch != nullptr ? hatch->trigger : 0;
    Step(e);
    hatch = Front(e, 3);
    if (Missiles(4).size() > before) launches.push_back(count);
    if (count > 0 && hatch->trigger == 0) ++cycles;
  }
  ASSERT_EQ(cycles, 2);
  const std::vector<int> want = {10, 15, 20, 25, 30, 10, 15, 20, 25, 30};
  EXPECT_EQ(launches, want);
  for (const EnemyMissile* m : Missiles(4)) EXPECT_EQ(m->heading, 768);
}

TEST_F(Area4Test, TheHeavyWalkerLaunchesNoMissileWhileItTurns) {
  Enemy& e = Spawn(2, 14);
  Step(e, 20);
  PutPlayer(900);  // behind it: it turns
  const int turning = StepEnemyUntil(e, 200, [&] { return e.facing6 % 5 != 0; });
  ASSERT_GT(turning, 0);
  EnemyPart* hatch = Front(e, 3);
  hatch->trigger = 9;
  HatchOpenFrames(*hatch) = 0;
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(e.facing6 % 5, 0);
    Step(e);
  }
  EXPECT_GE(hatch->trigger, 13);  // counts 10 and 15 ... 10 passed while it turned
  EXPECT_TRUE(Missiles(4).empty());
}

TEST_F(Area4Test, TheHeavyWalkerWreckBurstsWhereItLandsAndIsGone) {
  Enemy& e = Spawn(2, 14);
  Step(e, 5);
  DamageEnemy(e, 5000);
  Step(e);
  EXPECT_EQ(e.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(Bullets(15).size(), 4u);  // the medium blast
  bool lay = false;
  const int landed = StepEnemyUntil(e, 300, [&] {
    lay = lay || e.state == ENEMY_WRECK;
    return e.state != ENEMY_WRECK_FALLING;
  });
  ASSERT_GT(landed, 0);
  EXPECT_FALSE(lay);
  EXPECT_EQ(e.state, ENEMY_FREE);
}

// ---- types 3, 4, 11: the tall walkers --------------------------------------------------------------

struct JumpCase {
  int16_t stage;
  int16_t scene;
  bool jumps;
};

TEST_F(Area4Test, OnStage41InScene4TheTallWalkersNeverJump) {
  const JumpCase cases[] = {{41, 4, false}, {41, 3, true}, {40, 4, true}};
  for (int32_t type : {3, 4, 11}) {
    for (const JumpCase& c : cases) {
      SCOPED_TRACE(type * 1000 + c.stage * 10 + c.scene);
      SetUp();
      StageNumber = c.stage;
      CurrentScene = c.scene;
      // A wall two cells high between the walker and its goal.
      SetTile(12, 9, 1);
      SetTile(12, 10, 1);
      PutPlayer(900);
      Enemy& e = Spawn(type, 6);
      bool rose = false;
      for (int i = 0; i < 600 && !rose; ++i) {
        AlertEnemy(e);
        Step(e);
        rose = e.vy < 0;
      }
      EXPECT_EQ(rose, c.jumps);
    }
  }
}

TEST_F(Area4Test, AToppledTallWalkerFallsBurningAndBurstsOnLanding) {
  for (int32_t type : {3, 4, 11}) {
    SCOPED_TRACE(type);
    SetUp();
    Enemy& e = Spawn(type, kSpawnCol);
    Step(e, 3);
    const double y = e.y;
    DamageEnemy(e, 2000);
    Step(e);
    EXPECT_EQ(e.state, ENEMY_WRECK_FALLING);
    EXPECT_EQ(e.boxDown, 0);
    EXPECT_EQ(e.airborne, 1);
    EXPECT_GE(e.y, y + 4);
    EXPECT_EQ(SeRequested[24], 1);
    EXPECT_EQ(Bullets(15).size(), 2u);
    int fireballs = 0;
    const int landed = StepEnemyUntil(e, 300, [&] {
      fireballs = std::max(fireballs, LiveEffects(1));
      return e.state != ENEMY_WRECK_FALLING;
    });
    ASSERT_GT(landed, 0);
    EXPECT_EQ(e.state, ENEMY_FREE);
    EXPECT_GE(fireballs, 1);
    // One fireball per 8 frames of the fall.
    EXPECT_LE(fireballs, landed / 8 + 1);
    EXPECT_EQ(Bullets(15).size(), 4u);
  }
}

TEST_F(Area4Test, TheArmouredWalkerRaisesItsShieldAtAMechInFrontFacingIt) {
  Enemy& e = Spawn(4, 14);
  Step(e, 3);
  EnemyPart* shield = Back(e, 5);
  ASSERT_NE(shield, nullptr);
  ASSERT_EQ(e.facing, 0);
  // Idle weapons, the mech ahead leaning toward it: up.
  Back(e, 4)->trigger = 0;
  Front(e, 1)->trigger = 0;
  Step(e);
  EXPECT_EQ(shield->trigger, 1);
  EXPECT_EQ(e.subState, 1);
  // The gun base at work: down.
  Back(e, 4)->trigger = 2;
  Step(e);
  EXPECT_EQ(shield->trigger, 0);
  EXPECT_EQ(ClusterTriggerCopy(e), 2);
  // The mech looking the other way: down.
  Back(e, 4)->trigger = 0;
  Front(e, 1)->trigger = 0;
  PlayerFacingLean = 0;
  Step(e);
  EXPECT_EQ(shield->trigger, 0);
  EXPECT_EQ(e.subState, 0);
  // With the mech below its feet the mortar has the turn.
  WeaponTurn(e) = 1;
  PlayerY = e.y + e.boxDown + 40;
  Step(e);
  EXPECT_EQ(WeaponTurn(e), 0);
}

// ---- types 5, 6: the turrets --------------------------------------------------------------------------

struct TurretCase {
  int32_t type;
  double viewMargin;
  double lift;  // px moved up from the cell's centre
  size_t debris;
  int32_t score;
  double gunAttach;
};

TEST_F(Area4Test, ATurretIsKeptUntilSeenAndThenRemovedEightViewMarginsOff) {
  const TurretCase cases[] = {{5, 32, 15, 2, 1100, 16}, {6, 48, 13, 4, 2500, 26}};
  for (const TurretCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    Enemy& unseen = Spawn(c.type, 70, 0, 3);  // far right of the view
    Step(unseen, 50);
    EXPECT_EQ(unseen.state, ENEMY_ACTIVE);
    EXPECT_EQ(unseen.despawnMargin, -1);

    Enemy& e = Spawn(c.type, kSpawnCol, 0, 3);
    Step(e);
    EXPECT_EQ(e.y, 3 * 32 + 16 - c.lift);
    EXPECT_EQ(e.bodyAngle, 256);
    // The gun hangs below the turret, turned with its body.
    EXPECT_DOUBLE_EQ(Back(e, 0)->x, e.x);
    EXPECT_DOUBLE_EQ(Back(e, 0)->y, e.y + c.gunAttach);
    EXPECT_EQ(e.despawnMargin, -1);
    Step(e);
    EXPECT_EQ(e.despawnMargin, 8 * c.viewMargin);

    Score = 0;
    DamageEnemy(e, e.hp);
    Step(e);
    EXPECT_EQ(e.state, ENEMY_WRECK);
    EXPECT_EQ(e.frame, 1);
    EXPECT_EQ(e.partCountA, 0);
    EXPECT_EQ(Score, c.score);
    EXPECT_EQ(Bullets(15).size(), c.debris);
    EXPECT_EQ(SeRequested[24], 1);
  }
}

TEST_F(Area4Test, OnStage40TheTurretsHangOffsetAndAimDiagonally) {
  StageNumber = 40;
  Enemy& e = Spawn(5, kSpawnCol, 0, 3);
  Step(e);
  EXPECT_EQ(e.x, kSpawnCol * 32 + 16 + 16);
  EXPECT_EQ(e.y, 3 * 32 + 16 - 16);
  EXPECT_EQ(e.bodyAngle, 384);
}

// ---- types 7, 9, 10: the flyers ----------------------------------------------------------------------

TEST_F(Area4Test, TheArmedFlyersEnterFromOutsideTheViewOnTheScratchSide) {
  for (int32_t type : {7, 10}) {
    SCOPED_TRACE(type);
    SetUp();
    StageScratch[0] = 0;  // less than x: from the left
    Enemy& left = Spawn(type, kSpawnCol, 0, 4);
    Step(left);
    EXPECT_EQ(left.x, -48);
    StageScratch[0] = 5000;
    Enemy& right = Spawn(type, kSpawnCol, 0, 4);
    Step(right);
    EXPECT_EQ(right.x, 640 + 48);
    EXPECT_EQ(right.airborne, 1);
    EXPECT_EQ(right.speed, 3.2);
  }
}

TEST_F(Area4Test, AnOldArmFlyerFinishesItsApproachThenFleesAtUpTo5Point6) {
  for (int32_t type : {7, 10}) {
    SCOPED_TRACE(type);
    SetUp();
    Enemy& e = Spawn(type, kSpawnCol, 0, 4);
    Step(e);
    e.x = 400;
    e.y = 150;
    e.vx = e.vy = 0;
    e.speed = 0.04;
    e.subState = 0;
    e.frameCount = 1600;
    Step(e);
    EXPECT_EQ(e.subState, 99);
    Step(e);
    EXPECT_EQ(e.subState, 100);
    EXPECT_EQ(e.despawnMargin, e.viewMargin);
    const double heading = e.spawnAngle;
    EXPECT_EQ(heading, WrapAngle(GetAngleTo(e.x, e.y, PlayerX, PlayerY - 16) + 512));
    for (int i = 0; i < 10; ++i) Step(e);
    EXPECT_NEAR(e.speed, 0.5, 1e-9);
    EXPECT_EQ(e.spawnAngle, heading);
    EXPECT_EQ(e.alertTimer, 0);
  }
}

TEST_F(Area4Test, AYoungArmFlyerGoesOnToHover) {
  Enemy& e = Spawn(7, kSpawnCol, 0, 4);
  Step(e);
  e.x = 400;
  e.y = 150;
  e.speed = 0.04;
  e.frameCount = 100;
  Step(e);
  EXPECT_EQ(e.subState, 1);
  EXPECT_EQ(e.point0Y, 1);
}

// The dodger at (400, 150) after its first two frames; its circles are back.
Enemy& ReadyDodger(Area4Test& t) {
  (void)t;
  Enemy& e = Area4Test::SpawnAt(9, 400, 150);
  Area4Test::Step(e);
  EXPECT_EQ(e.hitRadius[0], 0);  // off in its first frame
  Area4Test::Step(e);
  e.x = 400;
  e.y = 150;
  e.vx = e.vy = 0;
  return e;
}

struct DodgeCase {
  double shotX, shotY;
  int16_t moveAngle;
  bool dodges;
  int32_t dodgeAngle;
};

TEST_F(Area4Test, TheDodgerDodgesOnlyShotsThatWouldPassWithin240Px) {
  const DodgeCase cases[] = {
      {200, 150, 0, true, 256},     // from the left, 200 px off: square to its flight
      {100, 150, 0, false, 0},      // 300 px off
      {200, 150, 512, false, 0},    // flying away from it
      {400, 350, 768, true, 0},     // from below: 768 + 256 wraps to 0
  };
  for (const DodgeCase& c : cases) {
    SCOPED_TRACE(c.shotX * 10000 + c.shotY * 10 + c.moveAngle);
    SetUp();
    PlayerAimAngle = 300;  // the mech aims elsewhere
    Enemy& e = ReadyDodger(*this);
    EXPECT_EQ(e.hitRadius[0], 9);
    EXPECT_EQ(e.hitRadius[1], 10);
    PlaceShot(0, c.shotX, c.shotY, 10);
    Shots.moveAngle[0] = Shots.drawAngle[0] = c.moveAngle;
    Step(e);
    EXPECT_EQ(DodgePhase(e) != 0, c.dodges);
    if (c.dodges) {
      EXPECT_EQ(DodgeAngle(e), c.dodgeAngle);
    }
    EXPECT_EQ(e.hitRadius[0], 9);  // the threat circle is lent for the scan only
  }
}

TEST_F(Area4Test, TheDodgerNeverDodgesTwoShotsAtOnce) {
  PlayerAimAngle = 300;
  Enemy& e = ReadyDodger(*this);
  PlaceShot(3, 400, 350, 10);
  Shots.moveAngle[3] = Shots.drawAngle[3] = 768;
  PlaceShot(5, 200, 150, 10);
  Step(e);
  EXPECT_EQ(DodgePhase(e), 1);
  EXPECT_EQ(DodgeAngle(e), 0);  // the first slot's shot decides
  // A new threat during the dodge changes nothing.
  int frames = 0;
  while (DodgePhase(e) != 0 && frames < 60) {
    PlaceShot(7, e.x - 150, e.y, 10);
    Step(e);
    if (DodgePhase(e) != 0) {
      EXPECT_EQ(DodgeAngle(e), 0);
    }
    ++frames;
  }
  EXPECT_LT(frames, 60);
}

TEST_F(Area4Test, TheDodgersDodgeCarriesItSidewaysAtUpTo9Point6) {
  PlayerAimAngle = 300;
  Enemy& e = ReadyDodger(*this);
  PlaceShot(0, 200, 150, 10);
  Step(e);  // dodge state 1, angle 256 (down)
  double peak = 0;
  for (int i = 0; i < 20 && DodgePhase(e) != 0; ++i) {
    Step(e);
    peak = std::max(peak, e.point1X);
  }
  EXPECT_GE(peak, 8);
  EXPECT_LE(peak, 9.6);
  EXPECT_GT(e.y, 150 + 20);  // carried down, away from the shot's line
}

TEST_F(Area4Test, AHoveringDodgerKeepsNoDodgeSpeedWithoutAThreat) {
  // Its point1X is the dodge speed: the distance it flies is not added to it.
  PlayerAimAngle = 300;
  Enemy& e = ReadyDodger(*this);
  e.subState = 1;
  AlertEnemy(e);
  for (int i = 0; i < 60; ++i) {
    Step(e);
    ASSERT_EQ(e.point1X, 0) << i;
  }
  EXPECT_GT(e.speed, 0);
}

TEST_F(Area4Test, AHoveringArmFlyerAtTheLowestLineStopsThenTurnsStraightUp) {
  for (int32_t type : {7, 10}) {
    SCOPED_TRACE(type);
    SetUp();
    Enemy& e = Spawn(type, kSpawnCol, 0, 4);
    Step(e);
    e.x = 400;
    e.y = 570;  // below 576 - 16
    e.vx = e.vy = 0;
    e.spawnAngle = 256;
    e.speed = 2;
    e.subState = 1;
    FlierPhaseFrames(e) = 0;
    AlertEnemy(e);
    const int stopped = StepEnemyUntil(e, 60, [&] { return e.speed == 0; });
    ASSERT_GT(stopped, 0);
    EXPECT_EQ(stopped, 20);  // 2 down to 0 by 0.1
    EXPECT_EQ(e.spawnAngle, 768);
  }
}

struct StrikeCase {
  int32_t awareFrames;
  uint8_t cleared;
  bool strikes;
};

TEST_F(Area4Test, TheGunshipStrikesOnItsFireGateWithAFreeLine) {
  const StrikeCase cases[] = {{100, 0, true}, {99, 0, false}, {100, 1, false}};
  for (const StrikeCase& c : cases) {
    SCOPED_TRACE(c.awareFrames * 10 + c.cleared);
    SetUp();
    Enemy& e = Spawn(10, kSpawnCol, 0, 4);
    Step(e);
    e.x = 400;
    e.y = 150;
    e.vx = e.vy = 0;
    e.subState = 1;
    AlertEnemy(e);
    e.awareFrames = c.awareFrames;
    e.fireCooldown = 0;
    StageClearFlag = c.cleared;
    Step(e);
    EXPECT_EQ(e.subState == 3, c.strikes);
  }
}

TEST_F(Area4Test, TheGunshipsDashStopsShortOfTheMechByTheBladesReach) {
  PutPlayer(320);
  Enemy& e = Spawn(10, kSpawnCol, 0, 4);
  Step(e);
  e.x = 600;
  e.y = 150;
  e.vx = e.vy = 0;
  e.speed = 0;
  e.subState = 3;
  AlertEnemy(e);
  Step(e);
  EXPECT_EQ(e.subState, 4);
  const int windUp = StepEnemyUntil(e, 40, [&] { return e.subState == 5; });
  EXPECT_EQ(windUp, 17);
  EXPECT_NEAR(e.point1Y, GetDistance(e.x, e.y, PlayerX, PlayerY - 16) - 67.68, 1e-9);
  const double startX = e.x;
  const double startY = e.y;
  const int dash = StepEnemyUntil(e, 200, [&] { return e.subState == 6; });
  ASSERT_GT(dash, 0);
  EXPECT_LE(GetDistance(startX, startY, e.x, e.y), e.point1Y + 6.4 + 1e-9);
}

// ---- types 14, 16, 17, 18: drifting explosions -----------------------------------------------------------

struct DriftCase {
  int32_t angle;
  int dySign;
};

TEST_F(Area4Test, ADriftingExplosionMovesAlongItsSpawnAngle) {
  const DriftCase cases[] = {{512, 0}, {576, -1}, {448, 1}};
  for (const DriftCase& c : cases) {
    SCOPED_TRACE(c.angle);
    SetUp();
    Enemy& e = SpawnAt(14, 400, 200, c.angle);
    ReferenceRandom ref;
    const double speed = (10 + ref.Next() % 6) / 2;
    const int16_t bodyAngle = static_cast<int16_t>(ref.Next() % 1024);
    Step(e);
    EXPECT_EQ(e.speed, speed);
    EXPECT_EQ(e.bodyAngle, bodyAngle);
    EXPECT_EQ(e.viewDivisor, 2);
    EXPECT_DOUBLE_EQ(e.x, 400 + CosTable[c.angle] * speed);
    EXPECT_LT(e.x, 400);
    const int dy = e.y < 200 ? -1 : (e.y > 200 ? 1 : 0);
    EXPECT_EQ(dy, c.dySign);
  }
}

TEST_F(Area4Test, ADriftingExplosionPlaysEightPicturesAndIsGone) {
  const int32_t types[4] = {14, 16, 17, 18};
  const double margins[4] = {64, 48, 24, 16};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(types[i]);
    SetUp();
    Enemy& e = SpawnAt(types[i], 400, 200, 512);
    Step(e);
    EXPECT_EQ(e.viewMargin, margins[i]);
    EXPECT_EQ(e.despawnMargin, 2 * margins[i]);
    EXPECT_EQ(e.frame, 1);  // the set-up frame plays a picture
    Step(e, 27);
    EXPECT_EQ(e.state, ENEMY_ACTIVE);
    EXPECT_EQ(e.frame, 7);
    Step(e);
    EXPECT_NE(e.state, ENEMY_ACTIVE);
  }
}

TEST_F(Area4Test, ADriftingExplosionsDepthSetsItsLayerAndSpeed) {
  {
    Enemy& far = SpawnAt(14, 400, 200, 512, 1);
    ReferenceRandom ref;
    const double speed = (10 + ref.Next() % 6) / 2;
    Step(far);
    EXPECT_EQ(far.viewDivisor, 4);
    EXPECT_EQ(far.speed, speed / 2);
  }
  {
    Enemy& nearOn = SpawnAt(14, 100, 200, 512, 2);
    Step(nearOn);
    EXPECT_EQ(nearOn.viewDivisor, NearLayerDivisor);
    EXPECT_EQ(nearOn.speed, 0);
    EXPECT_EQ(nearOn.state, ENEMY_ACTIVE);
  }
  {
    Enemy& nearOff = SpawnAt(14, 5000, 200, 512, 2);
    Step(nearOff);
    EXPECT_NE(nearOff.state, ENEMY_ACTIVE);
  }
}

// ---- the figures that decide what they do ---------------------------------------------

// An idle tall walker facing left sees the mech up to 128 angle units off
// its way and no further.
TEST_F(Area4Test, TheTallWalkersSeeTheMechWithin128OfTheirWay) {
  struct Case {
    int16_t off;  // the angle to the mech's first circle is 512 + off
    bool sees;
  };
  for (int32_t type : {3, 11}) {
    for (const Case& c : {Case{127, true}, Case{128, true}, Case{129, false}, Case{-129, false}}) {
      SCOPED_TRACE(type * 1000 + c.off);
      SetUp();
      PutPlayer(200);
      Enemy& e = Spawn(type, 14);  // x 464
      Step(e);
      ASSERT_EQ(e.facing, 0);
      ASSERT_EQ(e.awareness, kAwarenessIdle);
      // The mech 200 px to its left, raised or lowered until the angle from
      // the walker's eye to its first circle is exactly 512 + off.
      const double eyeY = GetEnemyVisualY(e);
      const int16_t want = WrapAngleInt(static_cast<int16_t>(512 + c.off));
      bool placed = false;
      for (double dy = -400; dy <= 400 && !placed; dy += 0.25) {
        PutPlayer(200, area4_test::kFloorY - 32 + dy);
        placed = GetAngleTo(e.x, eyeY, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0)) == want;
      }
      ASSERT_TRUE(placed);
      Step(e);
      EXPECT_EQ(e.awareness != kAwarenessIdle, c.sees);
      e.state = ENEMY_FREE;
      Step(e);
    }
  }
}

}  // namespace
