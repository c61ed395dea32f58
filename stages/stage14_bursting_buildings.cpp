// Stage 14: bursting buildings.
#include "stages/stage14_bursting_buildings.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

constexpr int16_t kBurstState = 3;
constexpr int16_t kRuinState = 4;
// The mech sets a building off between these distances on its trigger side
// (both ends exclusive).
constexpr double kTriggerNear = 320;
constexpr double kTriggerFar = 352;

bool IsLargeBuilding(const Enemy& e) { return BuildingKind(e) == 0 || BuildingKind(e) == 1; }

// One piece of rubble thrown from r px out along a random angle of the upper
// half.
void ThrowRubble(const Enemy& e, int16_t kind, double r, int32_t speedBase) {
  const int16_t b = static_cast<int16_t>(576 + GameRandom() % 385);
  const int16_t startFrame = static_cast<int16_t>(2 + GameRandom() % 2);
  const double speed = speedBase + GameRandom() % 3;
  const int16_t drawAngle = RandomAngle();
  SpawnEffectAtFrame(kind, GetRotatedX(e.x, r, 0, b), GetRotatedY(e.y, r, 0, b), drawAngle, b,
                     speed, startFrame);
}

void Burst(Enemy& e) {
  double r = IsLargeBuilding(e) ? 85 : 50;
  SpawnMediumExplosion(e.x, e.y, true);
  SpawnLargeCollapseExplosion(e.x, e.y, true);
  for (int i = 0; i < 5; ++i) ThrowRubble(e, EFFECT_CHUNK_B, r, 9);
  for (int i = 0; i < 4; ++i) {
    r *= 0.75;
    ThrowRubble(e, EFFECT_CHUNK, r, 7);
  }
  for (int i = 0; i < 6; ++i) {
    r *= 0.75;
    ThrowRubble(e, EFFECT_CHUNK_C, r, 5);
  }
  // The heavy walker leaps out into the second band, the others into the first.
  const int32_t tenant = BuildingTenant(e);
  const int32_t code = tenant == kArea2HeavyWalkerType ? kArea2HeavyWalkerCode
                                                       : SpawnCode(BAND_NORMAL_A, tenant);
  if (Enemy* out = SpawnEnemyBasic(code, e.x, e.y, 0, 0, 0, 0, 0, 0, 0, 0, 0)) {
    out->airborne = 1;
    out->jumping = 1;
    out->vy = -6.4;  // it leaps out of the ruin
  }
  e.state = kRuinState;
  e.frame = static_cast<int16_t>(e.frame + 2);
  PlaySoundEffect(SE_ENEMY_DEATH1);
}

}  // namespace

void UpdateStage14BurstingBuilding(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    const int16_t p = e.frame;
    e.state = ENEMY_ACTIVE;
    BuildingKind(e) = p;
    e.frame = IsLargeBuilding(e) ? 0 : 1;
    BuildingTenant(e) = (p == 2 || p == 3)   ? kSmallWalkerType
                        : (p == 4 || p == 5) ? kHeavyTrooperType
                                             : kArea2HeavyWalkerType;
    e.contactMode = 0;
    e.viewMargin = 144;
    e.despawnMargin = -1;
    e.x += 128;
    e.y += IsLargeBuilding(e) ? 96 : 64;
    return;
  }
  if (e.state == ENEMY_ACTIVE) {
    // Odd parameters wait for the mech on their left, even ones on their right.
    const double px = GetPlayerHitCircleX(0);
    const double distance = (BuildingKind(e) % 2 != 0) ? e.x - px : px - e.x;
    if (distance > kTriggerNear && distance < kTriggerFar) e.state = kBurstState;
    return;
  }
  if (e.state == kBurstState) Burst(e);
}

void RegisterStage14BurstingBuildings() { RouteStageEnemy(14, 24, UpdateStage14BurstingBuilding); }
