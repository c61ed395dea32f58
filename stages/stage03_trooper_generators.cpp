// Stage 3: trooper generators.
#include "stages/stage03_trooper_generators.h"

#include "enemies/stage_routing.h"
#include "enemies/standard/standard_enemy_codes.h"

namespace {

// Each generator counts its life in cycles of 220 frames: the warning comes at frame 100 of a
// cycle and the trooper 60 frames later, at frame 160.
constexpr int32_t kGeneratorCycle = 220;
constexpr int32_t kWarnTime = 100;
constexpr int32_t kSpawnTime = 160;

void RunTrooperGenerator(Enemy& e, bool vertical) {
  if (!BeginGeneratorFrame(e)) return;
  const int32_t clock = e.frameCount % kGeneratorCycle;
  if (clock == kWarnTime) WarnOfRelease(e, vertical);
  if (clock != kSpawnTime) return;
  // Ticks 0-3: A A B A sideways, B B A B up or down.
  const bool secondKind = GeneratorTicks(e) == 2;
  // Sideways, ticks 0, 1 and 3 give melee troopers and tick 2 a gun trooper; up or down, the test
  // flips, so tick 2 gives the melee one.
  const int32_t code = (vertical != secondKind) ? kGunTrooperCode : kMeleeTrooperCode;
  SpawnFromGenerator(e, code);
  // The fourth trooper ends the generator.
  if (++GeneratorTicks(e) >= 4) EndEnemyGenerator(e);
}

}  // namespace

void UpdateStage03EnemyGeneratorH(Enemy& e) { RunTrooperGenerator(e, false); }
void UpdateStage03EnemyGeneratorV(Enemy& e) { RunTrooperGenerator(e, true); }

void RegisterStage03TrooperGenerators() {
  RouteStageEnemy(3, 24, UpdateStage03EnemyGeneratorH);
  RouteStageEnemy(3, 25, UpdateStage03EnemyGeneratorV);
}
