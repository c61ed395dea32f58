// The bursts of the flame guns built into walls.
#include "stages/kit/wall_flame_bursts.h"

#include "core/angles.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "world/shots.h"

void StepWallFlameBursts(const Enemy& gun, int32_t& clock, int32_t& burst,
                         const WallFlameTiming& timing, bool mayStart) {
  ++clock;
  // The clock is bumped before the test, so with period 60 and offset 10 bursts start on counts
  // 11, 71, 131 and so on. A period of 0 never starts one, and a start that lands mid-burst sets
  // the burst back to its frame 1.
  if (mayStart && timing.period > 0 && clock % timing.period == timing.offset + 1) {
    burst = 1;
    PlaySoundEffect(kWallFlameSound);
  }
  if (burst <= 0) return;
  // Shots leave on burst frames 1, 5, 9 and so on.
  if (burst % kWallFlameShotEvery == 1) {
    const double angle = gun.spawnAngle;
    const double x = GetRotatedX(gun.x, kWallFlameReach, 0, angle);
    const double y = GetRotatedY(GetEnemyVisualY(gun), kWallFlameReach, 0, angle);
    SpawnHostileShot(HOSTILE_SHOT, x, y, TruncateAngle(angle), 0);
  }
  ++burst;
  if (burst >= timing.burstEnd) burst = 0;
}
