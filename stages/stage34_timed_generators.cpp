// Stage 34: timed enemy generators and falling scaffolds.
#include "stages/stage34_timed_generators.h"

#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/kit/crumbling_foothold.h"
#include "stages/kit/enemy_generator.h"
#include "world/player.h"

namespace {

// Passed to every RouteStageEnemy call below, so these four handlers run only for enemy types met
// on stage 34.
constexpr int16_t kStage = 34;

// What the generators release, tick by tick.
constexpr int32_t kGeneratorAReleases[] = {kFlyerCode, kFlyerCode, kArea3GunshipCode, kNoRelease};
// Generator B's two releases, taken in this order one per tick.
constexpr int32_t kGeneratorBReleases[] = {kFlyerCode, kArea3GunshipCode};
// Generator C's order when it stands at x 4480 or beyond; UpdateStage34EnemyGeneratorC picks
// between this list and the near one.
constexpr int32_t kGeneratorCFarReleases[] = {kArea3LargeWalkerCode, kCrawlerBombCode,
                                              kSmallWalkerCode, kCrawlerBombCode,
                                              kArea3LargeWalkerCode};
constexpr int32_t kGeneratorCNearReleases[] = {kCrawlerBombCode, kSmallWalkerCode,
                                               kCrawlerBombCode, kArea3LargeWalkerCode,
                                               kSmallWalkerCode};

// A collapsing scaffold puffs dust from its sides every third frame.
constexpr int32_t kScaffoldPuffEvery = 3;

// The generator's own frame count folded into its cycle. For generator A (cycle 200, tick 160),
// frame 360 gives 160 and triggers a release, while frame 359 gives 159 and does not.
int32_t GeneratorClock(const Enemy& g, int32_t cycle) { return g.frameCount % cycle; }

// The broken uprights set themselves up as remnants; every other picture (intact or collapsing)
// becomes a hanging foothold the mech can stand on.
void SetUpScaffold(Enemy& s) {
  if (s.frame == SCAFFOLD_LEFT_UPRIGHT || s.frame == SCAFFOLD_RIGHT_UPRIGHT) {
    SetUpFootholdRemnant(s);
  } else {
    SetUpHangingFoothold(s);
  }
}

// Only the mech's weight brings a scaffold down: walkers may stand on it.
void GiveWayUnderTheMech(Enemy& s) {
  if (RiddenEnemy != s.slot) return;
  // Marked before anything else, so from the next frame UpdateStage34FallingScaffold takes the
  // dropping branch and never returns here.
  ScaffoldGivenWay(s) = 1;
  CrumbleFoothold();
  // Only an intact scaffold bursts. One placed as already collapsing (picture 1) just drops
  // without spawning uprights.
  if (s.frame != SCAFFOLD_INTACT) return;
  s.frame = SCAFFOLD_COLLAPSING;
  // The burst gets the picture numbers of the left and right uprights it leaves behind.
  BurstFoothold(s, SCAFFOLD_LEFT_UPRIGHT, SCAFFOLD_RIGHT_UPRIGHT);
}

}  // namespace

void UpdateStage34EnemyGeneratorA(Enemy& g) {
  if (!BeginGeneratorFrame(g)) return;
  if (GeneratorClock(g, kStage34GeneratorACycle) == kStage34GeneratorATick) {
    TickGeneratorSchedule(g, kGeneratorAReleases);
  }
}

void UpdateStage34EnemyGeneratorB(Enemy& g) {
  // Applied only while the record is still spawned, which is before BeginGeneratorFrame runs, so
  // the 16 px shift happens once.
  if (g.state == ENEMY_SPAWNED) g.x += kStage34GeneratorBShiftX;
  if (!BeginGeneratorFrame(g)) return;
  if (GeneratorClock(g, kStage34GeneratorBCycle) == kStage34GeneratorBTick) {
    TickGeneratorSchedule(g, kGeneratorBReleases);
  }
}

void UpdateStage34EnemyGeneratorC(Enemy& g) {
  // Decided once, from the x the generator spawned at. Which release list it uses never changes
  // after that.
  if (g.state == ENEMY_SPAWNED) Stage34GeneratorStandsFar(g) = g.x >= kStage34FarGeneratorX ? 1 : 0;
  if (!BeginGeneratorFrame(g)) return;
  const int32_t clock = GeneratorClock(g, kStage34GeneratorCCycle);
  // The sign goes above it for releases pushed up, below it otherwise.
  if (clock == kStage34GeneratorCWarnTime && GeneratorTicks(g) < kStage34GeneratorCWarnings) {
    WarnOfRelease(g, true);
  }
  if (clock != kStage34GeneratorCTick) return;
  // Both lists release five enemies; they differ only in order.
  if (Stage34GeneratorStandsFar(g) != 0) {
    TickGeneratorSchedule(g, kGeneratorCFarReleases);
  } else {
    TickGeneratorSchedule(g, kGeneratorCNearReleases);
  }
}

void UpdateStage34FallingScaffold(Enemy& s) {
  if (s.state == ENEMY_SPAWNED) {
    SetUpScaffold(s);
    return;
  }
  if (s.state != ENEMY_ACTIVE) return;
  // Uprights are scenery once set up. They keep no block position and never fall.
  if (s.frame == SCAFFOLD_LEFT_UPRIGHT || s.frame == SCAFFOLD_RIGHT_UPRIGHT) return;
  // The block stays in step with the record each frame, so the mech can stand on it while it holds
  // and while it drops.
  KeepBlockPosition(s);
  if (ScaffoldGivenWay(s) == 0) {
    GiveWayUnderTheMech(s);
    return;
  }
  // The dust comes every third frame, and only on frames where DropFoothold returns true.
  if (DropFoothold(s) && s.frameCount % kScaffoldPuffEvery == 0) PuffFromFallingFoothold(s);
}

// Routes the three generator types and the scaffold type to their handlers for stage 34.
void RegisterStage34TimedGenerators() {
  RouteStageEnemy(kStage, kStage34GeneratorAType, UpdateStage34EnemyGeneratorA);
  RouteStageEnemy(kStage, kStage34GeneratorBType, UpdateStage34EnemyGeneratorB);
  RouteStageEnemy(kStage, kStage34GeneratorCType, UpdateStage34EnemyGeneratorC);
  RouteStageEnemy(kStage, kStage34ScaffoldType, UpdateStage34FallingScaffold);
}
