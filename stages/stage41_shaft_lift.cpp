// Stage 41: the shaft lift and the timed wave spawners.
#include "stages/stage41_shaft_lift.h"

#include <cmath>

#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/kit/enemy_generator.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

constexpr int16_t kStage41 = 41;

constexpr int32_t kGeneratorAReleases[] = {kArea4DodgerCode, kArea4DodgerCode};
constexpr int32_t kGeneratorBReleases[] = {kGunTrooperCode, kMeleeTrooperCode, kGunTrooperCode};
// Spawner C's first wave, for spawners sending their troops left only.
constexpr int32_t kFirstWave[] = {kArea4ArmouredWalkerCode, kArea4TallWalkerCode};
constexpr int32_t kFirstWaveTicks = 2;
constexpr int32_t kSecondWaveTicks = 3;
constexpr uint8_t kUpperSubRange = 1;

// ---- the lift -------------------------------------------------------------------------

// The four cells of the deck's row `rowOffset` rows from the lift's map cell,
// one left of it to two right; cells outside the grid (a lift near the top
// of the map or its sides) are skipped, as is a lift spawned by code.
void WriteDeckRow(const Enemy& lift, int32_t rowOffset, int16_t value) {
  if (!HasMapCell(lift)) return;
  for (int32_t dc = -1; dc <= 2; ++dc) SetTileNear(lift.mapCol + dc, lift.mapRow + rowOffset, value);
}

void SetUpLift(Enemy& lift) {
  lift.frame = 0;
  lift.state = ENEMY_ACTIVE;
  lift.vy = kStage41LiftSpeed;
  lift.viewMargin = 64;
  if (!SetUpSolidBlock(lift, kStage41LiftHalfWidth, kStage41LiftUp, kStage41LiftDown)) return;
  lift.x += kStage41LiftShiftX;
  Stage41LiftRestY(lift) = lift.y;
  lift.y -= kStage41ShaftDepth;
  // The floor at the top of the shaft, under the waiting lift.
  WriteDeckRow(lift, -kStage41ShaftRows, kFullBlock);
  KeepBlockPosition(lift);
}

bool MechStandsAtTheLift(const Enemy& lift) {
  return std::fabs(PlayerY - lift.y) < kStage41BoardingReachY && PlayerAirState == 0 &&
         std::fabs(PlayerX - lift.x) < kStage41BoardingReachX;
}

// The shaft opens under the lift: its top floor goes, and walkers on the top
// floor are turned back from the edges.
void OpenTheShaft(const Enemy& lift) {
  WriteDeckRow(lift, -kStage41ShaftRows, kEmptyTile);
  if (!HasMapCell(lift)) return;
  for (const Stage41ShaftHint& h : kStage41ShaftHints) {
    SetHintNear(lift.mapCol + h.colOffset, lift.mapRow - kStage41ShaftRows, h.hint);
  }
}

// ---- the spawners ---------------------------------------------------------------------

void SetUpStage41Generator(Enemy& g) {
  SetUpEnemyGenerator(g);
  g.frame = -1;  // never drawn
}

// The opening of a spawner's frame, as every generator's, with the spawner
// hidden from its set-up on.
bool BeginStage41GeneratorFrame(Enemy& g) {
  if (g.state == ENEMY_SPAWNED) {
    SetUpStage41Generator(g);
    return false;
  }
  return BeginGeneratorFrame(g);
}

void WarnFromBelow(const Enemy& g) {
  SpawnInfoMarker(MARKER_DANGER, g.x, g.y + kStage41SignBelow, 768, nullptr, nullptr, 0, 0);
}

bool SendsLeft(const Enemy& g) { return HandedPushDir(g) < 0; }

void RunFirstWave(Enemy& g, int32_t clock) {
  if (GeneratorTicks(g) < kFirstWaveTicks && SendsLeft(g) && clock == kStage41FirstWaveWarnTime) {
    WarnOfRelease(g, false);
  }
  if (clock != kStage41FirstWaveTick) return;
  if (GeneratorTicks(g) < kFirstWaveTicks) {
    if (SendsLeft(g)) SpawnFromGenerator(g, kFirstWave[GeneratorTicks(g)], 0, kUpperSubRange);
    ++GeneratorTicks(g);
  }
  if (GeneratorTicks(g) < kFirstWaveTicks) return;
  // From here on the clock restarts at every look, so the count is looked
  // at every 110 frames until few enough are left.
  g.frameCount = 0;
  if (MustKillCount <= kStage41SecondWaveThreshold) {
    GeneratorTicks(g) = 0;
    Stage41GeneratorWave(g) = 1;
  }
}

void ReleaseSecondWave(const Enemy& g) {
  const bool notRight = HandedPushDir(g) <= 0;
  switch (GeneratorTicks(g)) {
    case 0:
      if (notRight) {
        SpawnFromGenerator(g, kArea4BeamWalkerCode, 0, kUpperSubRange);
      } else {
        SpawnFromGenerator(g, kArea4HeavyWalkerCode);
      }
      break;
    case 1:
      if (notRight) {
        SpawnFromGenerator(g, kGunTrooperCode);
      } else {
        SpawnFromGenerator(g, kArea4HeavyWalkerCode, 1);
      }
      break;
    default:
      if (SendsLeft(g)) SpawnFromGenerator(g, kGunTrooperCode);
      break;
  }
}

void RunSecondWave(Enemy& g, int32_t clock) {
  const bool warned = GeneratorTicks(g) < kSecondWaveTicks && (SendsLeft(g) || GeneratorTicks(g) < 2);
  if (warned && clock == kStage41SecondWaveWarnTime) WarnOfRelease(g, false);
  if (clock != kStage41SecondWaveTick) return;
  ReleaseSecondWave(g);
  if (++GeneratorTicks(g) >= kSecondWaveTicks) EndEnemyGenerator(g);
}

}  // namespace

void UpdateStage41Lift(Enemy& lift) {
  if (!BeginBlockFrame(lift, SetUpLift)) return;
  switch (Stage41LiftRideStep(lift)) {
    case STAGE41_LIFT_WAITING:
      if (!MechStandsAtTheLift(lift)) return;
      Stage41LiftRideStep(lift) = STAGE41_LIFT_DESCENDING;
      OpenTheShaft(lift);
      return;
    case STAGE41_LIFT_DESCENDING:
      lift.y += lift.vy;
      if (lift.y < Stage41LiftRestY(lift)) return;
      lift.y = Stage41LiftRestY(lift);
      Stage41LiftRideStep(lift) = STAGE41_LIFT_ARRIVED;
      [[fallthrough]];
    case STAGE41_LIFT_ARRIVED:
      // Its place at the bottom becomes solid ground.
      WriteDeckRow(lift, 0, kFullBlock);
      Stage41LiftRideStep(lift) = STAGE41_LIFT_GROUNDED;
      return;
    default:
      return;
  }
}

void UpdateStage41EnemyGeneratorA(Enemy& g) {
  if (!BeginStage41GeneratorFrame(g)) return;
  const int32_t clock = g.frameCount % kStage41GeneratorACycle;
  if (clock == kStage41GeneratorAWarnTime && GeneratorTicks(g) < 2) WarnFromBelow(g);
  if (clock == kStage41GeneratorATick) TickGeneratorSchedule(g, kGeneratorAReleases);
}

void UpdateStage41EnemyGeneratorB(Enemy& g) {
  if (!BeginStage41GeneratorFrame(g)) return;
  if (g.frameCount <= kStage41GeneratorBStart) return;
  const int32_t clock = g.frameCount % kStage41GeneratorBCycle;
  if (clock == kStage41GeneratorBWarnTime && GeneratorTicks(g) < 3) {
    if (g.verticalVariant != 0) {
      WarnFromBelow(g);
    } else {
      WarnOfRelease(g, false);
    }
  }
  if (clock == kStage41GeneratorBTick) TickGeneratorSchedule(g, kGeneratorBReleases);
}

void UpdateStage41EnemyGeneratorC(Enemy& g) {
  if (g.state == ENEMY_SPAWNED) Stage41GeneratorWave(g) = 0;
  if (!BeginStage41GeneratorFrame(g)) return;
  const int32_t clock = g.frameCount % kStage41GeneratorCCycle;
  if (Stage41GeneratorWave(g) == 0) {
    RunFirstWave(g, clock);
  } else {
    RunSecondWave(g, clock);
  }
}

void RegisterStage41ShaftLift() {
  RouteStageEnemy(kStage41, kStage41LiftType, UpdateStage41Lift);
  RouteStageEnemy(kStage41, kStage41GeneratorAType, UpdateStage41EnemyGeneratorA);
  RouteStageEnemy(kStage41, kStage41GeneratorBType, UpdateStage41EnemyGeneratorB);
  RouteStageEnemy(kStage41, kStage41GeneratorCType, UpdateStage41EnemyGeneratorC);
}
