// The rising fire's shared steps: its fireballs, quakes and crackle.

#include "stages/kit/rising_fire.h"

#include "core/game_random.h"
#include "core/sound.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr int16_t kFireballLayer = 2;
// The band of the view (in screen rows) the fire's margin is measured from.
constexpr int kFireViewRows = 400;

}  // namespace

void ThrowFireballFromFire(const Enemy& fire) {
  // (80..119) / 20 gives a speed of 4.0 to 5.95.
  const double speed = ((GameRandom() % 40) + 80) / 20.0;
  const auto moveAngle = static_cast<int16_t>(760 + GameRandom() % 17);
  const auto drawAngle = RandomAngle();
  // fire.x - 320 plus a draw of 0..640 spreads the fireballs over 641 px centred on the fire.
  const double x = fire.x - kFireCentreOffset + GameRandom() % 641;
  // The kind is one of three consecutive effect kinds starting at the medium fireball.
  const auto kind = static_cast<int16_t>(EFFECT_FIREBALL_MEDIUM + GameRandom() % 3);
  SpawnEffect(kind, x, fire.y + kFireballDrop, drawAngle, moveAngle, speed, kFireballLayer, 1.0);
}

void StirFire(const Enemy& fire, int32_t shakeEvery, int16_t shakeFrames,
              int32_t fireballEvery) {
  // shakeEvery is a divisor here, so it must be positive.
  if (fire.frameCount % shakeEvery == 0) StartScreenShake(shakeFrames);
  // fireballEvery is checked before the modulo, so 0 turns fireballs off without dividing by zero.
  if (fireballEvery > 0 && fire.frameCount % fireballEvery == 0) ThrowFireballFromFire(fire);
}

bool StirFireNearTheView(const Enemy& fire) {
  const int edge = ConvertWorldToScreenY(HazardWallEdgeY, 1);
  const int margin = HazardWallState;
  // Example with margin 100: an edge at screen y -100 < y < 500 stirs hard, and one at -200 < y <
  // 600 only quakes lightly.
  if (edge > -margin && edge < margin + kFireViewRows) {
    StirFire(fire, 32, 24, 12);
    return true;
  }
  if (edge > -2 * margin && edge < 2 * margin + kFireViewRows) {
    StirFire(fire, 64, 5, 0);
    return true;
  }
  return false;
}

void PlayFireCrackle(const Enemy& fire) {
  if (fire.frameCount % 12 != 0) return;
  // One frame in three is skipped; a second draw then picks between two consecutive sounds.
  if (GameRandom() % 3 == 0) return;
  const int pick = GameRandom() % 2;
  PlaySoundEffect(SE_ENEMY_DEATH1 + pick);
}
