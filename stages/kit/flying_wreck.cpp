// The wreck of a flying boss: its fall, its flames and its burst.
#include "stages/kit/flying_wreck.h"

#include "core/game_random.h"
#include "core/sound.h"
#include "world/effects.h"
#include "world/stage_flow.h"

namespace {

// A blast set off below the view shows 32 px below the camera's bottom bound.
constexpr double kBlastBelowView = 32;

// One coordinate of a flame in its box, from the wreck's point and the draw.
double InTheBox(double point, int32_t draw, int32_t spread, bool drawFromCorner) {
  // With half the spread taken off, the result runs from point - half to point - half + spread -
  // 1; for example, spread 40 and draw 55 give 55 % 40 = 15, so the result is point - 5.
  const int32_t half = spread / 2;
  return drawFromCorner ? point - half + draw % spread : point + draw % spread - half;
}

void ThrowFlame(const Enemy& wreck, const WreckFlame& flame) {
  // A flame with a kind below 0 returns before any draw, so it takes nothing from the random
  // sequence.
  if (flame.kind < 0) return;
  int16_t moveAngle = 0;
  if (flame.moveSpread > 0) {
    // The draws come in a fixed order: the move angle (only when it moves), then the angle, then
    // y, then x. This keeps each boss's random sequence as the header describes.
    moveAngle = static_cast<int16_t>(flame.moveFrom + GameRandom() % flame.moveSpread);
  }
  const int16_t drawAngle = RandomAngle();
  double x = wreck.x;
  double y = wreck.y - flame.above;
  if (flame.spreadX > 0) {
    // y is drawn before x, and both are drawn only when there is a box.
    const int32_t drawY = GameRandom();
    const int32_t drawX = GameRandom();
    y = InTheBox(y, drawY, flame.spreadY, flame.drawFromCorner);
    x = InTheBox(x, drawX, flame.spreadX, flame.drawFromCorner);
  }
  // A flame with no moveSpread keeps moveAngle 0 and travels at flame.speed along that angle.
  SpawnEffect(flame.kind, x, y, drawAngle, moveAngle, flame.speed, kWreckFlameLayer, 1.0);
}

void Burst(Enemy& wreck, const FlyingWreckStyle& style) {
  const double y = wreck.y - style.above;
  // The shock ring always sits on the wreck's point, even when the blast goes below the view.
  style.blast(wreck.x, style.blastBelowView ? CameraBoundBottom + kBlastBelowView : y);
  if (style.ringed) {
    SpawnEffect(EFFECT_SHOCK_RING, wreck.x, y, 0, 0, 0.0, style.ringLayer, 1.0);
    PlaySoundEffect(SE_BOSS_DEATH);
    ProjectileClearTimer = kProjectileClearFrames;
  }
  StartScreenShake(style.shake);
  if (style.liesAsWreck) {
    // Frame -1 leaves the wreck lying with no picture.
    wreck.state = ENEMY_WRECK;
    wreck.frame = -1;
  } else {
    wreck.state = ENEMY_FREE;
  }
}

}  // namespace

void BurnFlyingWreck(const Enemy& wreck, const WreckFire& fire) {
  // An `every` of 0 or below throws no flames and also keeps the modulo below from dividing by
  // zero.
  if (fire.every <= 0) return;
  const int32_t beat = wreck.frameCount % fire.every;
  if (beat == 0) {
    ThrowFlame(wreck, fire.onBeat);
  } else if (beat == fire.every / 2) {
    ThrowFlame(wreck, fire.offBeat);
  }
}

bool FallFlyingWreck(Enemy& wreck, const FlyingWreckStyle& style) {
  // The wreck moves before gravity is added, so its first frame moves it by its starting vy.
  wreck.y += wreck.vy;
  wreck.vy += style.gravity;
  const double line = CameraBoundBottom + style.burstBelowView;
  // mustPassLine bursts only when y > line; otherwise the wreck bursts when y >= line.
  const bool falling = style.mustPassLine ? wreck.y <= line : wreck.y < line;
  if (falling || style.burnsAsItBursts) BurnFlyingWreck(wreck, style.fire);
  if (falling) return false;
  Burst(wreck, style);
  return true;
}
