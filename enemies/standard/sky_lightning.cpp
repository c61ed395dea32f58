// The sky lightning of AREA 3.
#include "enemies/standard/sky_lightning.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "world/enemy_spawn.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// On these two stages the storm runs for the whole stage along the scroll.
bool IsStormStage() { return StageNumber == 25 || StageNumber == 29; }

// On the storm stages the spawner places a flash whenever its age is a multiple of this, e.g. at
// frames 0, 160 and 320.
constexpr int32_t kStormPeriod = 160;

void SpawnFlash(double x, double y) {
  SpawnEnemyBasic(kArea3LightningFlashCode, x, y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// The flicker: up to full light, half down, up again, then a slow fade.
struct FlickerStep {
  int16_t step;
  int16_t target;
};
// Indexed by subState, with entry 0 unused because 0 means idle. Each step moves the blend toward
// its target by `step` per frame: 0→255 takes 8 frames, 255→128 takes 8, 128→255 takes 4 and 255→0
// takes 32, which adds up to the 52-frame flicker.
constexpr FlickerStep kFlicker[5] = {{0, 0}, {32, 255}, {16, 128}, {32, 255}, {8, 0}};

}  // namespace

void UpdateArea3Type00LightningSpawner(Enemy& enemy) {
  if (enemy.state == ENEMY_SPAWNED) {
    enemy.viewDivisor = FarLayerDivisor;
    enemy.state = ENEMY_ACTIVE;
    if (IsStormStage()) {
      enemy.x = 0;
      enemy.y = 40 - CameraY;
      enemy.frame = -1;  // never drawn
      return;
    }
    // These stages shift the row of four flashes before it is placed.
    switch (StageNumber) {
      case 30:
        enemy.x -= 240;
        enemy.y -= 120;
        break;
      case 34:
        enemy.y -= 160;
        break;
      case 35:
        enemy.x -= 240;
        enemy.y -= 180;
        break;
      default:
        break;
    }
    // Four flashes 320 apart, raised or lowered by 0, 48, 16 and 48. The spawner is freed on the
    // same frame.
    SpawnFlash(enemy.x, enemy.y);
    SpawnFlash(enemy.x + 320, enemy.y + 48);
    SpawnFlash(enemy.x + 640, enemy.y + 16);
    SpawnFlash(enemy.x + 960, enemy.y + 48);
    enemy.state = ENEMY_FREE;
    return;
  }
  if (enemy.state != ENEMY_ACTIVE) return;
  // Re-placed every frame so that new flashes appear at the view's right edge.
  enemy.x = StageNumber == 29 ? kViewWidth - CameraX : CameraBoundRight - 320;
  if (enemy.frameCount % kStormPeriod == 0) {
    // GameRandom() % 97 gives 0..96, so the flash lands 48 above to 48 below the spawner.
    const int32_t spread = GameRandom() % 97 - 48;
    SpawnFlash(enemy.x, enemy.y + spread);
  }
}

void UpdateArea3Type16LightningFlash(Enemy& enemy) {
  if (enemy.state == ENEMY_SPAWNED) {
    enemy.state = ENEMY_ACTIVE;
    enemy.viewDivisor = FarLayerDivisor;
    enemy.bodyAngle = 0;
    enemy.spawnAngle = 0;
    enemy.viewMargin = 240;
    enemy.despawnMargin = -1;  // never removed by distance
    enemy.blendMode = 1;       // additive
    enemy.blendValue = 0;      // unseen until its turn
    enemy.subState = 0;
    FlashPeriod(enemy) = 200 + GameRandom() % 80;
    // The period is 200..279 and the phase is at most 197, so the phase is always below the period
    // and each flash strikes once per period.
    FlashPhase(enemy) = GameRandom() % (IsStormStage() ? 32 : 198);
  }
  if (enemy.state != ENEMY_ACTIVE) return;
  if (FlashPeriod(enemy) > 0 && enemy.frameCount % FlashPeriod(enemy) == FlashPhase(enemy)) {
    enemy.subState = 1;
  }
  if (enemy.subState >= 1 && enemy.subState <= 4) {
    const FlickerStep& f = kFlicker[enemy.subState];
    enemy.blendValue = ApproachShort(enemy.blendValue, f.step, f.target);
    // After step 4 reaches 0 the flash goes back to idle until its next turn.
    if (enemy.blendValue == f.target) enemy.subState = enemy.subState == 4 ? 0 : enemy.subState + 1;
  }
  if (IsStormStage()) {
    // Guards against dividing by a zero layer divisor.
    const int16_t divisor = FarLayerDivisor > 0 ? FarLayerDivisor : 1;
    enemy.x += AutoScrollSpeed / divisor;
    if (ConvertWorldToScreenX(enemy.x, enemy.viewDivisor) < -enemy.viewMargin) {
      enemy.state = ENEMY_FREE;
    }
  }
}
