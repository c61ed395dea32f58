// Stage 5 played from its load to its clear on the generated game folder,
// on NORMAL (its easier map). The mech walks right and hops; it waits for a
// crusher that is about to drop ahead of it, stands still on the lift while
// it climbs the shaft, and holds at the start of the last fight until both
// generators have released all they hold and their troops are beaten. Its
// gun is a marksman's handgun: every tenth frame the nearest live enemy or
// missile in the view takes a handgun bullet's 32 damage through its hit
// points, as a shot of the player would deal it.
#include <cmath>
#include <set>

#include "enemies/enemy_missiles.h"
#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "world/enemy_hits.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using StageRunTest = stage_clear_run::StageClearRunTest;

constexpr int32_t kLift = 24;
constexpr int32_t kTwinCannon = 25;
constexpr int32_t kCrusher = 27;
constexpr int32_t kGeneratorA = 28;
constexpr int32_t kGeneratorB = 29;
constexpr int32_t kSteamVent = 30;
constexpr int32_t kRiserMissile = 2;
constexpr int kShotDamage = 32;
constexpr int kShotInterval = 10;

bool OnScreen(double x, double y) { return !IsOffScreen(x, y, 0, 1); }

// The handgun of the run: the nearest missile in the view first (they blow
// up in the mech's face), else the nearest enemy that can be hurt.
void ShootNearest() {
  EnemyMissile* missile = nullptr;
  double best = 1e9;
  for (EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state != MISSILE_FLYING || !OnScreen(m.x, m.y)) continue;
    const double d = std::hypot(m.x - PlayerX, m.y - PlayerY);
    if (d < best) {
      best = d;
      missile = &m;
    }
  }
  if (missile != nullptr) {
    DamageEnemyMissile(*missile, kShotDamage);
    return;
  }
  Enemy* target = nullptr;
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2 || !OnScreen(e.x, e.y)) continue;
    const double d = std::hypot(e.x - PlayerX, e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target != nullptr) DamageEnemy(*target, kShotDamage);
}

// What the run saw of the stage's objects.
struct Seen {
  std::set<int16_t> crushersLanded;  // by slot
  bool liftAtTopWithMech = false;
  bool generatorsHeldTheCount = false;
  bool countBackToZeroBeforeClear = false;
  bool cannonSeen = false;
  std::set<int16_t> steamVents;  // by slot
  bool riserFlew = false;
};

TEST_F(StageRunTest, StageFiveIsPlayedPastItsCrushersUpItsLiftAndThroughItsGeneratorsToItsClear) {
  Seen seen;
  bool fightStarted = false;
  StageClearRun run;
  run.stage = 5;
  run.frameLimit = 9000;
  // The steering looks at the stage every frame it plays; the sign reads
  // what it saw.
  auto observe = [&] {
    int generators = 0;
    for (const Enemy& e : EnemyPool.records) {
      if (e.state == ENEMY_FREE) continue;
      if (e.type == kCrusher && e.work0 == 2) seen.crushersLanded.insert(e.slot);
      if (e.type == kTwinCannon) seen.cannonSeen = true;
      if (e.type == kSteamVent) seen.steamVents.insert(e.slot);
      if (e.type == kLift && e.work0 == 2 && RiddenEnemy == e.slot) seen.liftAtTopWithMech = true;
      if (e.type == kGeneratorA || e.type == kGeneratorB) ++generators;
    }
    for (const EnemyMissile& m : EnemyMissilePool.records) {
      if (m.state == MISSILE_FLYING && m.type == kRiserMissile) seen.riserFlew = true;
    }
    if (generators == 2 && MustKillCount >= 2) seen.generatorsHeldTheCount = true;
    if (seen.generatorsHeldTheCount && MustKillCount == 0 && generators == 0) {
      seen.countBackToZeroBeforeClear = true;
    }
  };
  run.sign = [&] { return seen.liftAtTopWithMech; };
  run.steer = [&](StageClearSteer& steer) {
    observe();
    if (steer.stageFrame % kShotInterval == 0) ShootNearest();
    bool hold = false;
    bool walkFlat = false;
    int generators = 0;
    for (const Enemy& e : EnemyPool.records) {
      if (e.state != ENEMY_ACTIVE) continue;
      const double ahead = e.x - PlayerX;
      // A crusher counting down or falling in front: let it come down.
      if (e.type == kCrusher && ahead > 80 && ahead < 400 &&
          (e.work0 == 1 || (e.work0 == 0 && e.work2 > 0))) {
        hold = true;
      }
      if (e.type == kLift && std::fabs(ahead) < 96) {
        if (e.work0 == 1) hold = true;  // riding up
        if (e.work0 == 0) walkFlat = true;  // step on, don't jump over it
      }
      if (e.type == kGeneratorA || e.type == kGeneratorB) ++generators;
    }
    // The last fight: hold once inside it until everything it holds is out
    // and beaten.
    if (generators > 0) fightStarted = true;
    if (fightStarted && (generators > 0 || MustKillCount > 0)) hold = true;
    if (hold) {
      platform::SetScriptedKey(stage_clear_run::kArrowRight, false);
      platform::SetScriptedKey(stage_clear_run::kSpace, false);
      steer.jumpDown = false;
      return;
    }
    if (walkFlat) {
      platform::SetScriptedKey(stage_clear_run::kArrowRight, true);
      platform::SetScriptedKey(stage_clear_run::kSpace, false);
      steer.jumpDown = false;
      return;
    }
    stage_clear_run::WalkRightAndHop(steer);
  };
  const StageClearResult result = PlayStageToItsClear(run);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX << ", furthest "
                            << result.furthestX;
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX << " after "
                              << result.stageFrames << " frames";
  EXPECT_TRUE(result.nextStarted) << "on stage " << result.lastStage;
  EXPECT_EQ(seen.crushersLanded.size(), 3u) << "every crusher of the way drops and lands";
  EXPECT_EQ(seen.steamVents.size(), 3u) << "each landed crusher leaves a steaming wreck";
  EXPECT_TRUE(seen.cannonSeen);
  EXPECT_TRUE(seen.riserFlew) << "the launcher by the shaft fires at the mech";
  EXPECT_TRUE(result.signSeen) << "the lift carries the mech to its top stop";
  EXPECT_TRUE(seen.generatorsHeldTheCount);
  EXPECT_TRUE(seen.countBackToZeroBeforeClear);
}

}  // namespace
