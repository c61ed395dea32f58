// The flyer generators: the DANGER sign and the two flyers it announces.

#include "stages/kit/flyer_generator.h"

#include "enemies/standard/standard_enemy_codes.h"

namespace {

constexpr int32_t kWarnFrames[] = {0, 120};
constexpr int32_t kReleaseFrames[] = {60, 180};
// It stands 16 px right of its map cell's centre, on the cells' corner.
constexpr double kGeneratorShift = 16;

bool Releases(int32_t param) {
  return param == kGeneratorReleasesDown || param == kGeneratorReleasesUp;
}

void SetUpFlyerGenerator(Enemy& g) {
  g.state = ENEMY_ACTIVE;
  HandedWalkDir(g) = 0;
  HandedPushDir(g) = 0;
  FlyerGeneratorParam(g) = g.frame;
  g.frame = -1;
  // An idle generator takes no must-kill count: it would never give it back.
  if (!Releases(FlyerGeneratorParam(g))) return;
  g.verticalVariant = 1;
  HandedPushDir(g) = FlyerGeneratorParam(g) == kGeneratorReleasesDown ? 2 : -2;
  g.x += kGeneratorShift;
  TakeMustKillHold(g);
}

}  // namespace

void UpdateFlyerGenerator(Enemy& g) {
  if (g.state == ENEMY_SPAWNED) {
    SetUpFlyerGenerator(g);
    return;
  }
  if (g.state != ENEMY_ACTIVE || !Releases(FlyerGeneratorParam(g))) return;
  if (HoldGeneratorClock(g)) return;
  int32_t& clock = FlyerGeneratorClock(g);
  for (int32_t at : kWarnFrames) {
    if (clock == at) WarnOfRelease(g, true);
  }
  for (int32_t at : kReleaseFrames) {
    if (clock == at) SpawnFromGenerator(g, kFlyerBand1Code);
  }
  if (++clock > kGeneratorLastFrame) EndEnemyGenerator(g);
}
