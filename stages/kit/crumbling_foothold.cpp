// Footholds and scaffolds that give way under the mech.
#include "stages/kit/crumbling_foothold.h"

#include "core/angles.h"
#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// Band 3, type 27: the remnants' type on both stages.
constexpr int32_t kRemnantCode = 192 + 27;
constexpr int16_t kFootholdMargin = 112;
constexpr int16_t kFootholdHalfWidth = 48;
constexpr int16_t kFootholdUp = 80;
constexpr int16_t kFootholdDown = 96;
// The block hangs this much below its map cell's centre: its top is the
// cell's top.
constexpr double kFootholdHangDrop = 64;
// The puffs fly from 72 px above the centre, 32 px apart, six a side.
constexpr double kPuffTop = 72;
constexpr double kPuffStep = 32;
constexpr int kPuffRows = 6;
constexpr int16_t kPuffLayer = 2;

void SetUpFootholdRecord(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, -1, 0);
  e.viewMargin = kFootholdMargin;
  e.despawnMargin = -1;
}

void SpawnPuff(double x, double y, int16_t angle) {
  SpawnEffect(EFFECT_EXHAUST_PUFF, x, y, angle, 0, 0.0, kPuffLayer, 1.0);
}

}  // namespace

void SetUpHangingFoothold(Enemy& e) {
  SetUpFootholdRecord(e);
  e.y += kFootholdHangDrop;
  SetUpSolidBlock(e, kFootholdHalfWidth, kFootholdUp, kFootholdDown);
  KeepBlockPosition(e);
}

void SetUpFootholdRemnant(Enemy& e) {
  SetUpFootholdRecord(e);
  e.contactMode = 0;
}

void CrumbleFoothold() {
  StartScreenShake(kFootholdShake);
  PlaySoundEffect(SE_STAGE_0);
}

void BurstFoothold(const Enemy& e, int16_t leftParam, int16_t rightParam) {
  for (int k = 0; k < kPuffRows; ++k) {
    for (const double dx : {-kFootholdRemnantOffset, kFootholdRemnantOffset}) {
      const int16_t angle = RandomAngle();
      SpawnPuff(e.x + dx, e.y - kPuffTop + kPuffStep * k, angle);
    }
  }
  SpawnEnemyBasic(kRemnantCode, e.x - kFootholdRemnantOffset, e.y, 0, 0, 0, 0, leftParam, 0, 0, 1,
                  0);
  SpawnEnemyBasic(kRemnantCode, e.x + kFootholdRemnantOffset, e.y, 0, 0, 0, 0, rightParam, 0, 0,
                  1, 0);
}

bool DropFoothold(Enemy& e) {
  e.vy = ApproachDouble(e.vy, kFootholdFallStep, kFootholdFallSpeed);
  e.y += e.vy;
  if (!IsOffScreen(e.x, e.y, e.viewMargin, 1)) return true;
  e.state = ENEMY_FREE;
  return false;
}

void PuffFromFallingFoothold(const Enemy& e) {
  for (const double dx : {-kFootholdRemnantOffset, kFootholdRemnantOffset}) {
    SpawnPuff(e.x + dx, e.y - kPuffTop, 0);
  }
}
