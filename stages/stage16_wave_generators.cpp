// Stage 16: flyer and ground-troop generators.
#include "stages/stage16_wave_generators.h"

#include "enemies/stage_routing.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/kit/enemy_generator.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/stage_flow.h"

namespace {

constexpr int32_t kWaveCycle = 200;
constexpr double kWaveMarkerDistance = 112;
// Generator C's second wave waits until no more must-kill enemies than this
// are left (the generator itself included).
constexpr int16_t kSecondWaveThreshold = 4;

// The fixed schedules of A and B: one release per tick, the last tick ends.
constexpr int32_t kFlyerTick[2] = {160, 60};
constexpr int32_t kFlyerSchedules[2][4] = {
    {kFlyerCode, kFlyerCode, kGunshipCode, kNoRelease},
    {kFlyerCode, kFlyerCode, kFlyerCode, kGunshipCode}};

void RunFlyerGenerator(Enemy& e, int kind) {
  if (!BeginGeneratorFrame(e)) return;
  if (e.frameCount % kWaveCycle == kFlyerTick[kind]) TickGeneratorSchedule(e, kFlyerSchedules[kind]);
}

void WarnSideways(const Enemy& e) {
  if (HandedPushDir(e) < 0) {
    SpawnInfoMarker(MARKER_DANGER, e.x - kWaveMarkerDistance, e.y, 0, nullptr, nullptr, 0, 0);
  } else {
    SpawnInfoMarker(MARKER_DANGER, e.x + kWaveMarkerDistance, e.y, 512, nullptr, nullptr, 0, 0);
  }
}

void RunFirstWave(Enemy& e, int32_t clock) {
  static constexpr int32_t kFirstWave[4] = {kCrawlerBombCode, kSmallWalkerCode, kCrawlerBombCode,
                                            kArea2LeapingTrooperCode};
  if (GeneratorTicks(e) < 4 && clock == 50) WarnSideways(e);
  if (clock != 110) return;
  if (GeneratorTicks(e) < 4) {
    SpawnFromGenerator(e, kFirstWave[GeneratorTicks(e)]);
    ++GeneratorTicks(e);
  }
  if (GeneratorTicks(e) < 4) return;
  // From here on the clock restarts at every check, so the count is looked
  // at every 110 frames until few enough are left.
  e.frameCount = 0;
  if (MustKillCount <= kSecondWaveThreshold) {
    GeneratorTicks(e) = 0;
    GroundGeneratorWave(e) = 1;
  }
}

void RunSecondWave(Enemy& e, int32_t clock) {
  const bool leadsLeft = HandedWalkDir(e) < 0;
  if (GeneratorTicks(e) < 3 && (leadsLeft || GeneratorTicks(e) > 0) && clock == 120) WarnSideways(e);
  if (clock != 180) return;
  if (GeneratorTicks(e) == 0) {
    if (leadsLeft) SpawnFromGenerator(e, kArea2HeavyWalkerCode, 0, 1);
  } else if (GeneratorTicks(e) == 1) {
    SpawnFromGenerator(e, kSmallWalkerCode);
  } else {
    SpawnFromGenerator(e, kArea2LeapingTrooperCode);
  }
  ++GeneratorTicks(e);
  if (GeneratorTicks(e) >= 3) EndEnemyGenerator(e);
}

}  // namespace

void UpdateStage16EnemyGeneratorA(Enemy& e) { RunFlyerGenerator(e, 0); }

void UpdateStage16EnemyGeneratorB(Enemy& e) { RunFlyerGenerator(e, 1); }

void UpdateStage16EnemyGeneratorC(Enemy& e) {
  if (!BeginGeneratorFrame(e)) return;
  const int32_t clock = e.frameCount % kWaveCycle;
  if (GroundGeneratorWave(e) == 0) {
    RunFirstWave(e, clock);
  } else {
    RunSecondWave(e, clock);
  }
}

void RegisterStage16WaveGenerators() {
  RouteStageEnemy(16, 24, UpdateStage16EnemyGeneratorA);
  RouteStageEnemy(16, 25, UpdateStage16EnemyGeneratorB);
  RouteStageEnemy(16, 26, UpdateStage16EnemyGeneratorC);
}
