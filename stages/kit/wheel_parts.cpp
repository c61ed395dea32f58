// The train wheel, and the giant wheel's hub and spokes.
#include "stages/kit/wheel_parts.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"

namespace {

// The train wheel rolls as a wheel of this radius would.
constexpr int16_t kTrainWheelRadius = 7;

constexpr int16_t kHubRadius = 160;
// On stage 19 the hub spins on its own, 12 units a frame; elsewhere it turns
// with its owner's body.
constexpr int16_t kSpinningHubStage = 19;
constexpr double kHubSpin = 12;
// Where the burst hub's four fireballs go off, from its centre.
constexpr double kHubBurstReach = 80;

// A spoke's circles, authored for the spoke pointing right; the fourth, at
// its tip, only while it points down (192-320), where it reaches the cars.
constexpr HitCircleRow kSpokeCircles[] = {{26, 35, 0}, {12, 76, -29}, {12, 71, 5}};
constexpr HitCircleRow kSpokeTipCircle = {7, 99, 40};
constexpr int16_t kSpokeTipIndex = 3;
constexpr int16_t kSpokeDownFirst = 192;
constexpr int16_t kSpokeDownLast = 320;
// Touching a spoke takes more than the mech's 200 hit points.
constexpr int16_t kSpokeContactDamage = 201;
// A broken spoke: the small piece it leaves (foreground band, type 28) and
// three fans of debris.
constexpr int32_t kSmallDebrisCode = SpawnCode(3, 28);
constexpr int kSpokeDebrisBursts = 3;

}  // namespace

bool BuildWheelHubAndSpokes(Enemy& owner) {
  SpawnEnemyPartInBackList(kWheelHubSlot, kWheelHubPartType, 0, 0, kAngleUp, owner, nullptr, 0);
  if (owner.state == ENEMY_FREE) return false;
  EnemyPart* hub = GetBackPart(owner, kWheelHubSlot);
  for (int16_t i = 0; i < kWheelSpokeCount; ++i) {
    const int16_t angle = static_cast<int16_t>(64 * i);
    SpawnEnemyPartInBackList(static_cast<int16_t>(1 + i), kWheelSpokePartType,
                             kWheelSpokeReach * CosTable[angle], kWheelSpokeReach * SinTable[angle],
                             angle, owner, hub, 0);
    if (owner.state == ENEMY_FREE) return false;
  }
  return true;
}

void SpawnFlyingDebris(double x, double y, int32_t speedRange, int32_t speedBase,
                       int32_t speedDivisor) {
  const double speed = static_cast<double>(GameRandom() % speedRange + speedBase) / speedDivisor;
  const int16_t way = static_cast<int16_t>(640 + GameRandom() % 257);
  const int16_t spin = RandomAngle();
  const int16_t kind = static_cast<int16_t>(EFFECT_DEBRIS_LARGE + GameRandom() % 3);
  SpawnEffectDecelerating(kind, x, y, spin, way, speed, 1);
}

void UpdateStage18TrainWheelPart(EnemyPart& wheel) {
  if (wheel.state == PART_CREATED) {
    wheel.state = PART_ACTIVE;
    wheel.viewMargin = 11;
    wheel.phase = TruncateAngle(wheel.drawAngle);
  }
  if (!VanishOrGoOn(wheel)) return;
  Enemy& owner = *wheel.owner;
  AnimateWheelPart(kTrainWheelRadius, owner, wheel);
  wheel.drawAngle = wheel.phase;
  // The body bobs over its rails; its wheels stay on them.
  wheel.y -= RideBob(owner);
}

void UpdateStage18WheelHubPart(EnemyPart& hub) {
  if (hub.state == PART_CREATED) {
    hub.state = PART_ACTIVE;
    SetEnemyPartHitCircle(hub, 0, kHubRadius, 0, 0);
    // Shots strike it and do nothing.
    SetEnemyPartHitPoints(hub, -1, 0);
    hub.shotTestMode = 2;
    hub.damageMode = 1;
    hub.viewMargin = 192;
    // It counts when its owner crushes what it rolls over.
    hub.crushes = 1;
  }
  if (hub.state >= PART_DESTROYED) {
    // The wheel is gone: the hub bursts at four points around its rim.
    PlaySoundEffect(SE_WALL_COLLAPSE1);
    for (int16_t quarter = 0; quarter < 4; ++quarter) {
      const double angle = WrapAngle(hub.drawAngle + quarter * 256);
      const int16_t spin = RandomAngle();
      SpawnEffect(EFFECT_FIREBALL_SMALL, hub.x + kHubBurstReach * CosOfAngle(angle),
                  hub.y + kHubBurstReach * SinOfAngle(angle), spin, 0, 0, 1, 1.0);
    }
    hub.state = PART_FREE;
    return;
  }
  if (hub.state != PART_ACTIVE || hub.owner == nullptr) return;
  PlacePartOnOwner(hub);
  if (StageNumber == kSpinningHubStage) {
    hub.drawAngle = WrapAngle(hub.drawAngle + kHubSpin);
  } else {
    hub.drawAngle = hub.owner->bodyAngle;
  }
}

void UpdateStage18WheelSpokePart(EnemyPart& spoke) {
  if (spoke.state == PART_CREATED) {
    spoke.state = PART_ACTIVE;
    spoke.viewMargin = 96;
    spoke.phase = 0;
    spoke.brightness = kFrontBrightness;
    SetEnemyPartHitPoints(spoke, -1, 0);
    SetPartHitCircles(spoke, kSpokeCircles);
    spoke.shotTestMode = 2;
    spoke.contactDamage = kSpokeContactDamage;
    spoke.damageMode = 1;
    spoke.crushes = 1;
  }
  if ((spoke.state != PART_ACTIVE && spoke.state != PART_DESTROYED) || spoke.parent == nullptr) {
    return;
  }
  const EnemyPart& hub = *spoke.parent;
  PlacePartOnParent(spoke);
  spoke.drawAngle = GetAngleTo(hub.x, hub.y, spoke.x, spoke.y);
  if (spoke.drawAngle >= kSpokeDownFirst && spoke.drawAngle <= kSpokeDownLast) {
    SetEnemyPartHitCircle(spoke, kSpokeTipIndex, kSpokeTipCircle.radius, kSpokeTipCircle.x,
                          kSpokeTipCircle.y);
  } else {
    spoke.hitRadius[kSpokeTipIndex] = 0;
  }
  if (spoke.state != PART_DESTROYED) return;
  // The wheel has burst (the hub goes in the same frame, and the spoke with
  // it): it flies apart.
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, spoke.x, spoke.y, RandomAngle(), 0, 0, 1, 1.0);
  SpawnEnemyBasic(kSmallDebrisCode, spoke.x, spoke.y, TruncateAngle(spoke.drawAngle), -1, -1, 0,
                  0, 0, 0, 0, 0);
  for (int burst = 0; burst < kSpokeDebrisBursts; ++burst) {
    SpawnFlyingDebris(spoke.x, spoke.y, 24, 48, 12);
  }
}

void RouteWheelParts(int16_t stage) {
  RouteStagePart(stage, kTrainWheelPartType, UpdateStage18TrainWheelPart);
  RouteStagePart(stage, kWheelHubPartType, UpdateStage18WheelHubPart);
  RouteStagePart(stage, kWheelSpokePartType, UpdateStage18WheelSpokePart);
}
