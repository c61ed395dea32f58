// Stage 29: the jet platform's set-up, waypoint and boss entry, its dip
// under a landing mech and its wreck when rammed; the aircraft's fourteen
// parts, its flight to the waypoint, brake and attack, its hover while an
// attack runs and its re-route with the other set; the cannon's shell and
// the glow, the flap's guns in both orders, the turret's missile salvo
// through the hull; the core as the only way to kill it, and its fall and
// crash that clear the stage; the shell and the homing missile.
#include "stages/stage29_aircraft_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "stage_harness.h"
#include "stages/kit/jet_platform.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

using stage_harness::Code;
using stage_harness::ExpectHitCircles;
using stage_harness::ExpectPartTree;
using stage_harness::ListedPart;

constexpr int32_t kPlatformCode = Code(3, kStage29JetPlatformType);
constexpr int32_t kAircraftBossCode = Code(1, kStage29AircraftBossType);

class Stage29Test : public stage_harness::StageSetTest {
 protected:
  void SetUp() override {
    StageSetTest::SetUp();
    OnStage(29);
    StageClearFlag = 0;
    MustKillCount = 0;
    RiddenEnemy = -1;
    CameraBoundTop = 0;
    CameraBoundBottom = 480;
    StageEventFlags[0] = 0;
    StageEventFlags[1] = 0;
    StageEventFlags[2] = -1;
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
    for (EnemyMissile& m : EnemyMissilePool.records) m = EnemyMissile{};
    PutMechCircleAt(560, 300);
  }
  void TearDown() override {
    RiddenEnemy = -1;
    StageSetTest::TearDown();
  }

  // A boss set up with its waypoint at (x + dx, y + dy).
  static Enemy& PlaceBoss(double x, double y, double waypointX, double waypointY) {
    StageScratch[0] = waypointX;
    StageScratch[1] = waypointY;
    Enemy* boss = Spawn(kAircraftBossCode, x, y);
    EXPECT_NE(boss, nullptr);
    Step();
    return *boss;
  }
  // A boss at a stand-still in its attack with the given set.
  static Enemy& AttackingBoss(int32_t set) {
    Enemy& boss = PlaceBoss(100, 150, 400, 150);
    boss.subState = FLIGHT_ATTACKING;
    boss.speed = 0;
    Stage29AttackSet(boss) = set;
    return boss;
  }
  static EnemyPart& Back(const Enemy& boss, int slot) { return *ListedPart(boss, false, slot); }
  static EnemyPart& Front(const Enemy& boss, int slot) { return *ListedPart(boss, true, slot); }
  static int CountMissiles() {
    int n = 0;
    for (const EnemyMissile& m : EnemyMissilePool.records) n += m.state != MISSILE_FREE ? 1 : 0;
    return n;
  }
};

// ---- the jet platform ------------------------------------------------------------------

TEST_F(Stage29Test, PlatformIsASolidDeckOnAnEngineAndAFlame) {
  Enemy& p = Place(kPlatformCode, 10, 8, 3);
  EXPECT_EQ(p.state, ENEMY_ACTIVE);
  EXPECT_EQ(p.hp, -99);  // a solid block lets every shot through
  EXPECT_EQ(p.solidKind, kSolidKindBlock);
  EXPECT_EQ(p.boxHalfWidth, 96);
  EXPECT_EQ(p.boxUp, 16);
  EXPECT_EQ(p.boxDown, 16);
  EXPECT_EQ(p.viewMargin, 128);
  ExpectHitCircles(p, {{17, -64, 0}, {17, -32, 0}, {17, 0, 0}, {17, 32, 0}, {17, 64, 0}});
  ExpectPartTree(p, {{true, 0, kStage29JetFlameType, -32, 8, -1},
                     {true, 1, kStage29JetFlameType, 22, 0, 0}});
  const EnemyPart& engine = Front(p, 0);
  const EnemyPart& flame = Front(p, 1);
  EXPECT_EQ(engine.drawAngle, 512);
  EXPECT_EQ(engine.frame, 0);  // the engine picture
  EXPECT_GE(flame.frame, 1);  // a flame picture from the start
  EXPECT_EQ(flame.blendMode, 1);
  EXPECT_EQ(flame.drawScale, 100);
  EXPECT_EQ(Stage29WaypointIndex(p), 3);
  EXPECT_EQ(Stage29DeckStartY(p), 8 * 32 + 16);
  EXPECT_EQ(Stage29DeckDriftStep(p), DECK_SETTLED);
  EXPECT_EQ(p.frame, kJetPlatformWholeFrame);
  // Its own cell is cleared for the mech to stand on the deck.
  SetTile(10, 8, 1);
  Step();
  EXPECT_EQ(GetTile(10, 8), 0);
}

TEST_F(Stage29Test, TheWaypointPlatformWritesTheWaypointEveryFrameAndOthersLeaveIt) {
  Enemy& first = Place(kPlatformCode, 6, 6, 0);
  Enemy& second = Place(kPlatformCode, 14, 9, 1);
  StageEventFlags[0] = 1;
  for (int i = 0; i < 30; ++i) {
    Step();
    SCOPED_TRACE(i);
    // The platform writes before its move: where it stood at the start of
    // the frame.
    EXPECT_DOUBLE_EQ(StageScratch[0], second.lastSeenX - 128);
    EXPECT_DOUBLE_EQ(StageScratch[1], second.lastSeenY - 48);
  }
  // An index whose platform is gone leaves the waypoint where it was.
  StageEventFlags[0] = 5;
  const double x = StageScratch[0], y = StageScratch[1];
  Step(10);
  EXPECT_EQ(StageScratch[0], x);
  EXPECT_EQ(StageScratch[1], y);
  EXPECT_EQ(first.state, ENEMY_ACTIVE);
}

TEST_F(Stage29Test, TheFirstPlatformCallsTheBossIn128FramesAfterItShows) {
  Place(kPlatformCode, 14, 9, 1);
  Place(kPlatformCode, 6, 6, 0);
  int arrived = -1;
  for (int frame = 1; frame < 200 && arrived < 0; ++frame) {
    Step();
    if (CountEnemies(kStage29AircraftBossType) > 0) arrived = frame;
  }
  // The set-up frame is its frame 0; the boss comes on its frame 128.
  EXPECT_EQ(arrived, 128);
  const Enemy* boss = FindEnemy(kStage29AircraftBossType);
  ASSERT_NE(boss, nullptr);
  EXPECT_GE(boss->slot, kBandFirstSlot[BAND_NORMAL_A]);  // band 1
  EXPECT_LT(boss->slot, kBandEndSlot[BAND_NORMAL_A]);
  EXPECT_EQ(boss->mustKill, 1);
  EXPECT_EQ(MustKillCount, 1);
  Step(300);
  EXPECT_EQ(CountEnemies(kStage29AircraftBossType), 1);  // only once
}

TEST_F(Stage29Test, BossEntersAtTheLeftOfTheWorldHeadingForTheWaypoint) {
  Place(kPlatformCode, 12, 8, 0);
  Step(129);  // spawned on the platform's frame 128, set up on the next
  const Enemy* boss = FindEnemy(kStage29AircraftBossType);
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->state, ENEMY_ACTIVE);
  EXPECT_EQ(boss->x, -160);
  EXPECT_EQ(boss->y, 352);
  EXPECT_EQ(boss->speed, 3.2);
  EXPECT_EQ(boss->despawnMargin, -1);
  EXPECT_EQ(boss->frame, -1);
  EXPECT_EQ(boss->hp, -1);
}

TEST_F(Stage29Test, PlatformSwaysAndDipsUnderALandingMechThenClimbsBack) {
  Enemy& p = Place(kPlatformCode, 12, 8, 0);
  const double startY = Stage29DeckStartY(p);
  // Without a rider the deck only sways: its vy is the sway part.
  Step(20);
  EXPECT_EQ(Stage29DeckDriftStep(p), DECK_RESTING);
  EXPECT_DOUBLE_EQ(JetDriftVY(p), 0);
  RiddenEnemy = p.slot;
  double deepest = 0;
  int frames = 0;
  while (Stage29DeckDriftStep(p) != DECK_SETTLED && frames < 400) {
    Step();
    ++frames;
    deepest = std::max(deepest, JetDriftVY(p));
  }
  EXPECT_DOUBLE_EQ(deepest, 1.2);  // 1.2 px a frame at most
  EXPECT_EQ(Stage29DeckDriftStep(p), DECK_SETTLED);
  EXPECT_LE(p.y, startY);
  EXPECT_GT(frames, 6 + 40);  // six frames down, then the climb from 1.2 to -0.8
  // The rider gone, the deck rests again.
  RiddenEnemy = -1;
  Step();
  EXPECT_EQ(Stage29DeckDriftStep(p), DECK_RESTING);
}

TEST_F(Stage29Test, ARammedPlatformBreaksFallsAndTakesItsFlamesAlong) {
  Enemy& p = Place(kPlatformCode, 12, 8, 4);
  StageEventFlags[2] = 2;
  ShakeOn = 0;
  p.state = ENEMY_DESTROYED;  // as the boss's crush leaves it
  Step();
  EXPECT_EQ(StageEventFlags[2], 4);
  EXPECT_EQ(p.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(p.frame, kJetPlatformWreckedFrame);
  EXPECT_EQ(p.vx, 2.4);
  EXPECT_EQ(p.bodyAngle, 992);
  EXPECT_EQ(ShakeOn, 1);
  Step();
  EXPECT_EQ(ListedPart(p, true, 0), nullptr);
  EXPECT_EQ(ListedPart(p, true, 1), nullptr);
  EXPECT_EQ(p.vy, 0.12);
  // A lower index never lowers the mark.
  Enemy& low = Place(kPlatformCode, 20, 8, 1);
  low.state = ENEMY_DESTROYED;
  Step();
  EXPECT_EQ(StageEventFlags[2], 4);
  // It falls out of the view and is gone.
  Step(200);
  EXPECT_EQ(p.state, ENEMY_FREE);
}

TEST_F(Stage29Test, TheBossRamsThroughThePlatformsInItsWay) {
  Enemy& p = Place(kPlatformCode, 12, 8, 2);
  Enemy& boss = PlaceBoss(p.x - 300, p.y - 60, p.x + 200, p.y - 60);
  int frames = 0;
  while (p.state == ENEMY_ACTIVE && frames < 300) {
    Step();
    ++frames;
  }
  EXPECT_NE(p.state, ENEMY_ACTIVE);
  EXPECT_EQ(StageEventFlags[2], 2);
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
}

TEST_F(Stage29Test, AFullPartPoolFreesThePlatformOrTheBoss) {
  struct Case {
    int32_t code;
    int room;  // one part short of what it needs
  };
  for (const Case c : {Case{kPlatformCode, 1}, Case{kAircraftBossCode, kStage29BossPartCount - 1}}) {
    SCOPED_TRACE(c.code);
    Enemy* e = SetUpWithPartPoolRoom(c.room, c.code, 300, 200);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, ENEMY_FREE);
    for (EnemyPart& p : EnemyPartPool.records) p = EnemyPart{};
  }
  // With room for every part both stand.
  for (const int32_t code : {kPlatformCode, kAircraftBossCode}) {
    Enemy* e = SetUpWithPartPoolRoom(kStage29BossPartCount, code, 300, 200);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    e->state = ENEMY_FREE;
    Step();
    for (EnemyPart& p : EnemyPartPool.records) p = EnemyPart{};
  }
}

// ---- the aircraft's parts and flight ----------------------------------------------

TEST_F(Stage29Test, BossHangsItsFourteenPartsAsTheTableGives) {
  Enemy& boss = PlaceBoss(100, 300, 400, 300);
  constexpr int kHull = kStage29HullSlot, kHatch = kStage29HatchSlot, kFlap = kStage29FlapSlot;
  ExpectPartTree(boss, {
      {false, 2, 25, 0, 0, -1},
      {false, 0, 32, 192, 45, kHull, true},
      {false, 1, 30, 144, 96, kHull, true},
      {false, 3, 26, -34.5, -48, kHull, true},
      {false, 4, kGlowPartType, 52, 0, 1, true},
      {true, 2, 27, -93, 67.5, -1},
      {true, 1, 29, -96, 0, kHatch},
      {true, 0, 24, 52, 0, 1},
      {true, 8, 28, 43.5, 69, kHatch},
      {true, 5, 31, 69, -27, kFlap},
      {true, 6, 31, 72, -10.5, kFlap},
      {true, 7, 31, 69, 6, kFlap},
      {true, 4, 29, -58.5, 13.5, kFlap},
      {true, 3, 24, 52, 0, 4},
  });
  struct Armour {
    bool front;
    int slot;
    int32_t hp;
  };
  for (const Armour a : {Armour{false, 2, -1}, Armour{false, 0, 20000}, Armour{false, 1, 7200},
                         Armour{true, 5, 3200}, Armour{true, 6, 3200}, Armour{true, 7, 3200},
                         Armour{true, 8, -1}, Armour{true, 2, -1}}) {
    SCOPED_TRACE(testing::Message() << a.front << " " << a.slot);
    const EnemyPart& part = *ListedPart(boss, a.front, a.slot);
    EXPECT_EQ(part.hp, a.hp);
    EXPECT_EQ(part.shotTestMode, 2);
  }
  // The guns keep their mount angles; the flames are the large ones.
  EXPECT_EQ(Front(boss, 5).drawAngle, 896);
  EXPECT_EQ(Front(boss, 6).drawAngle, 0);
  EXPECT_EQ(Front(boss, 7).drawAngle, 128);
  EXPECT_EQ(Front(boss, 0).drawScale, 125);
  EXPECT_EQ(Front(boss, 3).drawScale, 125);
  EXPECT_EQ(Back(boss, 0).hitRadius[0], 32);
  EXPECT_EQ(CountMarkers(MARKER_TARGET), 1);
}

TEST_F(Stage29Test, BossFliesToTheWaypointBrakesAndTurnsOnTheMech) {
  Enemy& boss = PlaceBoss(100, 300, 400, 300);
  EXPECT_EQ(Stage29BossHeading(boss), 0);
  // To the waypoint, speeding up to 5.6 by 0.05.
  std::vector<double> speeds;
  while (boss.subState == FLIGHT_TO_WAYPOINT && speeds.size() < 200) {
    Step();
    speeds.push_back(boss.speed);
  }
  ASSERT_GE(speeds.size(), 3u);
  EXPECT_NEAR(speeds[0], 3.25, 1e-9);
  EXPECT_NEAR(speeds[1], 3.30, 1e-9);
  EXPECT_EQ(boss.subState, FLIGHT_BRAKING);
  // It brakes to a stand-still, 0.1 a frame, once within 48 px of the waypoint.
  EXPECT_GT(boss.x, 400 - 48 - 6);
  int braking = 0;
  while (boss.subState == FLIGHT_BRAKING && braking < 200) {
    Step();
    ++braking;
  }
  int brakeSteps = 0;
  for (double s = speeds.back(); s > 0; s = ApproachDouble(s, 0.1, 0)) ++brakeSteps;
  EXPECT_EQ(braking, brakeSteps);
  EXPECT_EQ(boss.subState, FLIGHT_ATTACKING);
  EXPECT_EQ(boss.speed, 0);
  EXPECT_EQ(Stage29BossHeading(boss),
            GetAngleTo(boss.x, boss.y, PlayerAimX() - 460, PlayerAimY() - 64));
}

TEST_F(Stage29Test, BossHoversWhileAnAttackRunsAndFliesOnOnlyWhenAllAreDone) {
  Enemy& boss = AttackingBoss(kStage29GunSet);
  EnemyPart& flap = Front(boss, kStage29FlapSlot);
  flap.trigger = 1;
  Stage29SalvoOrder(flap) = 0;
  StageEventFlags[1] = 1;
  int hovering = 0;
  while (boss.subState == FLIGHT_ATTACKING && hovering < 100) {
    Step();
    ++hovering;
    if (boss.subState == FLIGHT_ATTACKING) {
      EXPECT_EQ(boss.speed, 0);
    }
  }
  // The flap counts 48 frames; its trigger is back at 0 on the 48th step,
  // and the boss sees it on the next.
  EXPECT_EQ(hovering, 49);
  EXPECT_EQ(boss.subState, FLIGHT_REROUTING);
  Step();
  EXPECT_EQ(StageEventFlags[1], 0);
  // Once it stands still again it changes to the other set and heads for
  // the waypoint.
  for (int i = 0; i < 10 && boss.subState == FLIGHT_REROUTING; ++i) {
    EXPECT_EQ(Stage29AttackSet(boss), kStage29GunSet);
    Step();
  }
  EXPECT_EQ(boss.subState, FLIGHT_TO_WAYPOINT);
  EXPECT_EQ(Stage29BossHeading(boss), GetAngleTo(boss.x, boss.y, 400, 150));
  EXPECT_EQ(Stage29AttackSet(boss), kStage29MissileSet);
}

TEST_F(Stage29Test, TheGlowCopiesTheCannonsCountOnlyFrom1To31) {
  Enemy& boss = AttackingBoss(kStage29MissileSet);  // the cannon stays quiet itself
  EnemyPart& cannon = Back(boss, kStage29CannonSlot);
  EnemyPart& glow = Back(boss, kStage29GlowSlot);
  struct Case {
    int16_t cannon, glow;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{31, 31}, Case{32, 0}, Case{47, 0}}) {
    SCOPED_TRACE(c.cannon);
    cannon.trigger = c.cannon;
    boss.frameCount = 1;
    UpdateStage29AircraftBoss(boss);
    EXPECT_EQ(glow.trigger, c.glow);
  }
}

TEST_F(Stage29Test, CannonFiresOneShellAtCount32AndRestsAt48) {
  Enemy& boss = AttackingBoss(kStage29GunSet);
  EnemyPart& cannon = Back(boss, kStage29CannonSlot);
  cannon.trigger = 1;
  int shellAt = -1;
  int restAt = -1;
  for (int step = 1; step <= 60; ++step) {
    Step();
    if (shellAt < 0 && CountBullets(kStage29ShellKind) > 0) shellAt = step;
    if (restAt < 0 && cannon.trigger == 0) restAt = step;
  }
  EXPECT_EQ(shellAt, 31);  // the count passes from 31 to 32
  EXPECT_EQ(restAt, 47);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);  // the shell's set-up
  ASSERT_EQ(CountBullets(kStage29ShellKind), 1);
  const EnemyBullet& shell = *LiveBullets(kStage29ShellKind)[0];
  EXPECT_EQ(shell.damage, 56);
  EXPECT_EQ(shell.hitRadius[0], 6);
  EXPECT_EQ(shell.cullMargin, 512);
}

// The shell leaves at 4.9 scaled as every shot whose speed is not raw:
// doubled, times the difficulty's speed factor (550, 700, 850 or 1000 per
// mille) / 850 x 1.25. It flies straight on along the angle the cannon
// held when it fired, that speed every frame. The mech lies below and to
// the right of the cannon, so the cannon aims down a little, not level.
TEST_F(Stage29Test, TheShellFliesAlongTheCannonsAimAtFourPointNineScaledByDifficulty) {
  struct Case {
    int16_t difficulty;
    double speedFactor;
  };
  for (const Case c : {Case{0, 550}, Case{1, 700}, Case{2, 850}, Case{3, 1000}}) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    CurrentDifficulty = c.difficulty;
    Enemy& boss = AttackingBoss(kStage29GunSet);
    EnemyPart& cannon = Back(boss, kStage29CannonSlot);
    cannon.trigger = 1;
    for (int step = 0; step < 60 && CountBullets(kStage29ShellKind) == 0; ++step) Step();
    ASSERT_EQ(CountBullets(kStage29ShellKind), 1);
    const int16_t aim = TruncateAndWrapAngle(cannon.aimAngle);
    EXPECT_GT(aim, 0) << "the cannon turned down toward the mech";
    EXPECT_LT(aim, 64);
    const EnemyBullet& shell = *LiveBullets(kStage29ShellKind)[0];
    const double speed = 2 * 4.9 * c.speedFactor / 850 * 1.25;
    EXPECT_NEAR(shell.speed, speed, 1e-9);
    EXPECT_EQ(shell.moveAngle, aim);

    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);  // its set-up
    const double radians = aim * 2 * std::numbers::pi / 1024;
    for (int frame = 1; frame <= 10; ++frame) {
      SCOPED_TRACE(frame);
      const double x = shell.x, y = shell.y;
      UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
      ASSERT_EQ(shell.state, BULLET_FLYING);
      EXPECT_NEAR(shell.x - x, speed * std::cos(radians), 1e-6);
      EXPECT_NEAR(shell.y - y, speed * std::sin(radians), 1e-6);
    }
  }
}

TEST_F(Stage29Test, FlapGunsFireTopToBottomThenBottomToTop) {
  struct Case {
    int32_t order;
    int32_t kind;
    int firstSlot, lastSlot;
  };
  for (const Case c : {Case{0, kStage29MissileKind, kStage29TopGunSlot, kStage29BottomGunSlot},
                       Case{1, kStage29ReversedMissileKind, kStage29BottomGunSlot,
                            kStage29TopGunSlot}}) {
    SCOPED_TRACE(c.order);
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
    Enemy& boss = AttackingBoss(kStage29GunSet);
    EnemyPart& flap = Front(boss, kStage29FlapSlot);
    flap.trigger = 1;
    Stage29SalvoOrder(flap) = c.order;
    std::vector<std::pair<int, int>> shots;  // step, gun slot
    for (int step = 1; step <= 50; ++step) {
      const int before = CountBullets(c.kind);
      Step();
      if (CountBullets(c.kind) == before) continue;
      const EnemyBullet& b = *LiveBullets(c.kind).back();
      int nearest = -1;
      double best = 1e9;
      for (int slot = kStage29TopGunSlot; slot <= kStage29BottomGunSlot; ++slot) {
        const EnemyPart& gun = Front(boss, slot);
        const double d = std::hypot(b.x - gun.x, b.y - gun.y);
        if (d < best) best = d, nearest = slot;
      }
      shots.emplace_back(step, nearest);
    }
    const std::vector<std::pair<int, int>> want = {
        {16, c.firstSlot}, {32, kStage29MiddleGunSlot}, {48, c.lastSlot}};
    EXPECT_EQ(shots, want);
    boss.state = ENEMY_FREE;
    Step();
  }
}

TEST_F(Stage29Test, TheFlapTogglesItsOrderAtEachSalvo) {
  Enemy& boss = AttackingBoss(kStage29GunSet);
  EnemyPart& flap = Front(boss, kStage29FlapSlot);
  std::vector<int32_t> orders;
  for (int step = 0; step < 2000 && orders.size() < 3; ++step) {
    const int16_t before = flap.trigger;
    Step();
    boss.subState = FLIGHT_ATTACKING;
    boss.speed = 0;
    if (before == 0 && flap.trigger > 0) orders.push_back(Stage29SalvoOrder(flap));
  }
  EXPECT_EQ(orders, (std::vector<int32_t>{0, 1, 0}));
}

TEST_F(Stage29Test, TurretOpensAndTheHullLaunchesItsNineMissiles) {
  Enemy& boss = AttackingBoss(kStage29MissileSet);
  EnemyPart& turret = Back(boss, kStage29TurretSlot);
  EnemyPart& hull = Back(boss, kStage29HullSlot);
  turret.trigger = 1;
  std::vector<int> counts;
  for (int step = 1; step <= 100; ++step) {
    const int16_t count = hull.trigger;
    const int before = CountMissiles();
    Step();
    for (int i = before; i < CountMissiles(); ++i) counts.push_back(count);
    if (step == 40) {
      EXPECT_EQ(turret.drawAngle, 832);  // open
    }
  }
  EXPECT_EQ(counts, (std::vector<int>{18, 24, 30, 38, 44, 50, 58, 64, 70}));
  std::vector<int32_t> launched;
  for (const EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state != MISSILE_FREE) launched.push_back(m.type);
  }
  EXPECT_EQ(launched, (std::vector<int32_t>{2, 0, 0, 0, 2, 0, 0, 0, 2}));
  EXPECT_EQ(turret.trigger, 0);
  EXPECT_EQ(hull.trigger, 0);
}

TEST_F(Stage29Test, PartsFireOnlyInTheirOwnSetWhileTheBossAttacks) {
  struct Case {
    int32_t set;
    int16_t phase;
    bool cannonFires, turretOpens;
  };
  for (const Case c : {Case{kStage29GunSet, FLIGHT_ATTACKING, true, false},
                       Case{kStage29MissileSet, FLIGHT_ATTACKING, false, true},
                       Case{kStage29GunSet, FLIGHT_BRAKING, false, false},
                       Case{kStage29MissileSet, FLIGHT_TO_WAYPOINT, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.set << " " << c.phase);
    Enemy& boss = AttackingBoss(c.set);
    bool cannonFired = false, turretOpened = false;
    for (int step = 0; step < 800; ++step) {
      boss.subState = c.phase;
      boss.speed = 5;  // braking, it stays braking
      boss.x = 100;
      boss.y = 150;
      Step();
      cannonFired |= Back(boss, kStage29CannonSlot).trigger > 0;
      turretOpened |= Back(boss, kStage29TurretSlot).trigger > 0;
    }
    EXPECT_EQ(cannonFired, c.cannonFires);
    EXPECT_EQ(turretOpened, c.turretOpens);
    boss.state = ENEMY_FREE;
    Step();
  }
}

// ---- the kill ---------------------------------------------------------------------------

TEST_F(Stage29Test, ShootingOffTheCannonAndGunsLeavesTheBossFlying) {
  Enemy& boss = AttackingBoss(kStage29GunSet);
  for (const auto& [front, slot] : {std::pair{false, 1}, std::pair{true, 5}, std::pair{true, 6},
                                    std::pair{true, 7}}) {
    EnemyPart& part = *ListedPart(boss, front, slot);
    DamageEnemyPart(part, part.hp);
  }
  Step();
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(Back(boss, kStage29CannonSlot).frame, 1);  // the broken picture
  EXPECT_EQ(Back(boss, kStage29CannonSlot).state, PART_AFTER_DEATH);
  Step(60);
  EXPECT_EQ(boss.state, ENEMY_ACTIVE);
  EXPECT_EQ(CountBullets(kStage29ShellKind), 0);
}

TEST_F(Stage29Test, TheCoresDeathDropsTheBossBelowTheViewAndClearsTheStage) {
  Enemy* spawned = SpawnEnemyBasic(kAircraftBossCode, 100, 300, 0, -1, -1, 1, 0, 0, 0, 0, 0);
  ASSERT_NE(spawned, nullptr);
  Enemy& boss = *spawned;
  Step();
  EXPECT_EQ(MustKillCount, 1);
  EnemyPart& core = Back(boss, kStage29CoreSlot);
  DamageEnemyPart(core, 20000);
  Step(2);
  EXPECT_EQ(boss.state, ENEMY_WRECK_FALLING);
  EXPECT_EQ(ProjectileClearTimer, 0);
  // It falls by 0.12 more each frame until 192 px below the view's bottom.
  int frames = 0;
  while (boss.state != ENEMY_FREE && frames < 400) {
    Step();
    ++frames;
  }
  // From y 300 to past 480 + 192 at 0.12 a frame more each frame.
  int want = 0;
  double y = 300, vy = 0;
  while (y <= 480 + 192) {
    y += vy;
    vy += 0.12;
    ++want;
  }
  EXPECT_EQ(frames, want);
  EXPECT_EQ(ProjectileClearTimer, 16);
  EXPECT_EQ(MustKillCount, 0);
  EXPECT_EQ(CountEffects(EFFECT_SHOCK_RING), 1);
}

// ---- the bullets ------------------------------------------------------------------------

TEST_F(Stage29Test, ShellLeavesASmallFireballWhereItVanishes) {
  EnemyBullet* b = SpawnEnemyBullet(300, 300, 4, 0, kStage29ShellKind, 200, -1, 1, 0, 0, 0);
  ASSERT_NE(b, nullptr);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  b->state = BULLET_VANISHING;
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  EXPECT_EQ(CountEffects(EFFECT_FIREBALL_SMALL), 1);
}

TEST_F(Stage29Test, MissileBoostsSlowsToAQuarterThenHomesAndSpeedsUpAfter240Frames) {
  // The missile is put back at (300, 300) every frame, the mech 400 px
  // below it: its speed and heading run their course without a hit.
  PutMechCircleAt(300, 700);
  EnemyBullet* b = SpawnEnemyBullet(300, 300, 8, 0, kStage29MissileKind, 200, -1, 1, 0, 0, 0);
  ASSERT_NE(b, nullptr);
  const auto frame = [&] {
    b->x = 300;
    b->y = 300;
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
  };
  frame();
  EXPECT_EQ(Stage29MissileLaunchSpeed(*b), 8);
  EXPECT_EQ(Stage29MissileSpeedStep(*b), 0.5);
  EXPECT_EQ(b->damage, 32);
  // The boost: 8 down to 2 by 0.2 a frame, 30 frames, straight on.
  int boost = 0;
  while (Stage29MissileHoming(*b) == 0 && boost < 100) {
    frame();
    ++boost;
  }
  EXPECT_EQ(boost, 30);
  EXPECT_NEAR(b->speed, 2, 1e-9);
  EXPECT_EQ(b->moveAngle, 0);
  // Homing: it turns down toward the mech and settles at 2/3 of 8.
  for (int i = 0; i < 100; ++i) frame();
  ASSERT_EQ(b->state, BULLET_FLYING);
  EXPECT_GT(b->moveAngle, 128);
  EXPECT_LE(b->moveAngle, 256);
  EXPECT_NEAR(b->speed, 16.0 / 3, 1e-9);
  // After frame 240, 4/3 of 8.
  while (b->frameCount < 300) frame();
  EXPECT_NEAR(b->speed, 32.0 / 3, 1e-9);
}

TEST_F(Stage29Test, BothMissileKindsHome) {
  for (const int32_t kind : {kStage29MissileKind, kStage29ReversedMissileKind}) {
    SCOPED_TRACE(kind);
    for (EnemyBullet& b : EnemyBulletPool.records) b = EnemyBullet{};
    EnemyBullet* b = SpawnEnemyBullet(300, 300, 4, 0, kind, 200, -1, 1, 0, 0, 0);
    ASSERT_NE(b, nullptr);
    UpdateEnemyBulletRange(0, kEnemyBulletPoolSize);
    EXPECT_EQ(b->hitRadius[0], 4);
    EXPECT_EQ(b->onScreenMargin, 37);
    EXPECT_EQ(Stage29MissileTurn(*b), ScaleInverseByDifficulty(7, 1));
  }
}

}  // namespace
