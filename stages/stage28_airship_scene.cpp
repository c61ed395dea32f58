// Stage 28: the airship scene.
#include "stages/stage28_airship_scene.h"

#include <array>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/beam_emitter.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr int16_t kAirshipStage = 28;
constexpr int16_t kJetFlameType = 24;
constexpr int16_t kLaserType = 25;
constexpr int16_t kBombBayType = 26;
constexpr int16_t kThrusterType = 27;
constexpr int16_t kEffectLayerFront = 1;
// The jet flames' first pictures: the airship's (0-3), the rocket's (4-7);
// the aircraft's thrusters: the rear one (0-3), the downward one (4-7).
constexpr int16_t kShipFlamePictures = 0;
constexpr int16_t kRocketFlamePictures = 4;
constexpr int16_t kFlameLoopLength = 4;

// The airship's body: 176 px either side, 48 above and below its centre.
constexpr int16_t kAirshipHalfWidth = 176;
constexpr int16_t kAirshipHalfHeight = 48;
constexpr double kAirshipDriftX = 0.1;
constexpr double kAirshipDriftY = 0.3;
// Broken in two, the airship stays on unseen to the end of the scene.
constexpr int16_t kAirshipBroken = 4;

// Four jet flames under the hull and the bomb bay behind them.
constexpr int kBombBaySlot = 4;
constexpr PartTreeRow kAirshipParts[] = {
    {PartList::kBack, 0, kJetFlameType, -143, 51, 0, -1, kShipFlamePictures},
    {PartList::kBack, 1, kJetFlameType, -105, 51, 0, -1, kShipFlamePictures},
    {PartList::kBack, 2, kJetFlameType, 36, 47, 0, -1, kShipFlamePictures},
    {PartList::kBack, 3, kJetFlameType, 67, 47, 0, -1, kShipFlamePictures},
    {PartList::kBack, kBombBaySlot, kBombBayType, 91, 31, 0, -1, 0},
};

// Where the burning hull smokes: a kind of fireball at a point along and
// across the hull, turned with it.
struct SmokePoint {
  int16_t kind;
  int16_t along, across;
};
// The airship's, by the remainder of its frame count over 48.
struct TimedSmoke {
  int32_t phase;
  SmokePoint point;
};
constexpr int32_t kAirshipSmokeCycle = 48;
constexpr TimedSmoke kAirshipSmoke[] = {
    {0, {EFFECT_FIREBALL_TINY, 28, 9}},   {0, {EFFECT_FIREBALL_TINY, 110, 55}},
    {36, {EFFECT_FIREBALL_TINY, -49, 43}}, {24, {EFFECT_FIREBALL_TINY, -16, 28}},
    {16, {EFFECT_FIREBALL_TINY, 78, 29}},
};
// Every 16 frames a small fireball somewhere along 161 px under the hull.
constexpr int32_t kAirshipUnderSmokeEvery = 16;
constexpr int kAirshipUnderSmokeSpan = 161;
constexpr double kAirshipUnderSmokeDrop = 48;
// The halves smoke every 8 frames while they move.
constexpr int32_t kHalfSmokeEvery = 8;
constexpr std::array<SmokePoint, 2> kFrontHalfSmoke = {
    {{EFFECT_FIREBALL_MEDIUM, 117, 17}, {EFFECT_FIREBALL_TINY, 79, 36}}};
constexpr std::array<SmokePoint, 2> kRearHalfSmoke = {
    {{EFFECT_FIREBALL_MEDIUM, -117, 17}, {EFFECT_FIREBALL_TINY, -44, 30}}};

// The two halves break 128 px either side of the airship's centre.
constexpr double kHalfOffset = 128;
constexpr int16_t kFrontHalf = 0;
// The halves come to rest 32 px above the view's bottom bound.
constexpr double kHalfRestAboveBottom = 32;
constexpr double kHalfFallGain = 0.01;

// The aircraft comes up from (448, 416), levels off above y 256 and dashes
// away to the right.
constexpr double kFlybyStartX = 448;
constexpr double kFlybyStartY = 416;
constexpr double kFlybyLevelY = 256;
constexpr double kFlybyCruiseVy = -0.4;
constexpr double kFlybyDashVx = 9.6;
constexpr PartTreeRow kFlybyThrusters[] = {
    {PartList::kFront, 0, kThrusterType, -57, 3, 512, -1, 0},
    {PartList::kFront, 1, kThrusterType, -39, 29, 384, -1, kRocketFlamePictures},
};

// A burst of smoke at a point of `e` (turned with its body): five draws, in
// this order, give its speed, heading, turn and a jitter of up to 8 px each
// way down and across.
void SmokeBurst(const Enemy& e, const SmokePoint& at) {
  const double px = GetRotatedX(e.x, at.along, at.across, e.bodyAngle);
  const double py = GetRotatedY(e.y, at.along, at.across, e.bodyAngle);
  const double speed = (80 + GameRandom() % 40) / 60.0;
  const auto heading = static_cast<int16_t>(736 + GameRandom() % 65);
  const int16_t turn = RandomAngle();
  const int32_t jitterY = GameRandom() % 17;
  const int32_t jitterX = GameRandom() % 17;
  SpawnEffect(at.kind, px + jitterX - 8, py + jitterY - 8, turn, heading, speed,
              kEffectLayerFront, 1.0);
}

void SmokeUnderHull(const Enemy& ship) {
  const double speed = (80 + GameRandom() % 40) / 60.0;
  const auto heading = static_cast<int16_t>(736 + GameRandom() % 65);
  const int16_t turn = RandomAngle();
  const int32_t along = GameRandom() % kAirshipUnderSmokeSpan;
  SpawnEffect(EFFECT_FIREBALL_SMALL, ship.x + along - (kAirshipUnderSmokeSpan - 1) / 2,
              ship.y + kAirshipUnderSmokeDrop, turn, heading, speed, kEffectLayerFront, 1.0);
}

void SetUpAirship(Enemy& ship) {
  ship.state = ENEMY_ACTIVE;
  ship.viewMargin = 96;
  ship.despawnMargin = -1;
  if (!BuildPartTree(ship, kAirshipParts)) return;
  SetEnemyBodyBox(ship, kAirshipHalfWidth, kAirshipHalfHeight, kAirshipHalfHeight,
                  kAirshipHalfWidth);
  RegisterSolidEnemy(ship, kSolidKindBlock);
  KeepBlockPosition(ship);
  ship.x += 32;
  ship.vx = kAirshipDriftX;
  ship.vy = kAirshipDriftY;
  ControlMode = 2;  // the mech rides hidden aboard to the end of the stage
  AirshipClearMark(ship) = 0;
}

void DriftAirship(Enemy& ship) {
  KeepBlockPosition(ship);
  ship.x += ship.vx;
  ship.y += ship.vy;
  EnemyPart* bay = GetBackPart(ship, kBombBaySlot);
  if (ship.frameCount == kAirshipBayOpensFrame && bay != nullptr && bay->trigger == BAY_CLOSED) {
    bay->trigger = BAY_OPENING;
  }
  if (StageEventFlags[0] == 0) {  // the first turret's laser has burnt through
    ship.state = ENEMY_DESTROYED;
    if (bay != nullptr) bay->state = PART_DESTROYED;
  }
  for (const TimedSmoke& smoke : kAirshipSmoke) {
    if (ship.frameCount % kAirshipSmokeCycle == smoke.phase) SmokeBurst(ship, smoke.point);
  }
  if (ship.frameCount % kAirshipUnderSmokeEvery == 0) SmokeUnderHull(ship);
}

void BreakAirship(Enemy& ship) {
  SetEnemyBodyBox(ship, 0, 0, 0, 0);  // nothing stands on it any more
  ship.state = kAirshipBroken;
  SpawnMediumExplosion(ship.x, ship.y, false);
  StartScreenShake(16);
  SpawnEnemyBasic(kStage28SinkingHalfCode, ship.x - kHalfOffset, ship.y, 0, 0, 0, 0, 0, 0, 0, 0,
                  0);
  SpawnEnemyBasic(kStage28SinkingHalfCode, ship.x + kHalfOffset, ship.y, 0, 0, 0, 0, 1, 0, 0, 0,
                  0);
}

// The halves: the front one (picture 0) tilts a quarter unit a frame to 16,
// bursts where the airship broke and is flung back; the rear one (picture
// 1, with the open bay) tilts half a unit a frame to 32 and swings back the
// other way. Both settle their spin, fall faster and faster and rest above
// the bottom of the view.
void TiltFrontHalf(Enemy& half) {
  SinkingHalfSpinSpeed(half) = 0.25;
  half.vx = ApproachDouble(half.vx, 0.05, 0);
  half.vy = 0.2;
  if (SinkingHalfSpin(half) < 16) return;
  SinkingHalfStep(half) = HALF_SINKING;
  SpawnLargeExplosion(SinkingHalfBreakX(half), SinkingHalfBreakY(half), false, 1);
  StartScreenShake(64);
  SinkingHalfSpinSpeed(half) = 0.25;
  half.vx = -1.6;
}

void TiltRearHalf(Enemy& half) {
  SinkingHalfSpinSpeed(half) = 0.5;
  half.vx = ApproachDouble(half.vx, 0.015, 0);
  half.vy = 0.2;
  if (SinkingHalfSpin(half) < 32) return;
  SinkingHalfStep(half) = HALF_SINKING;
  SinkingHalfSpinSpeed(half) = -1;
  half.vx = 1.6;
}

void SinkHalf(Enemy& half) {
  const double spin = SinkingHalfSpin(half);
  const bool settling = half.frame == kFrontHalf ? spin > 64 && spin < 512
                                                 : spin > 768 && spin <= 992;
  if (settling) {
    const double step = half.frame == kFrontHalf ? 0.025 : 0.05;
    SinkingHalfSpinSpeed(half) = ApproachDouble(SinkingHalfSpinSpeed(half), step, 0);
  }
  half.vx = ApproachDouble(half.vx, 0.01, 0);
  half.vy += kHalfFallGain;
  if (half.y < CameraBoundBottom - kHalfRestAboveBottom) return;
  half.vx = 0;
  half.vy = 0;
  // A half that lands before its spin has settled would go on turning on
  // the bottom for good: at rest it lies still.
  SinkingHalfSpinSpeed(half) = 0;
  SinkingHalfStep(half) = HALF_AT_REST;
  SpawnEnemyBasic(kStage28SmokePuffCode, half.x - 64, half.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SpawnEnemyBasic(kStage28SmokePuffCode, half.x, half.y - 8, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  SpawnEnemyBasic(kStage28SmokePuffCode, half.x + 64, half.y + 4, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  StartScreenShake(32);
}

// The jet flames and thrusters: additive, looping four pictures from their
// start frame, two frames each. False when the part is gone.
bool StepFlamePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 255;
    part.viewMargin = 48;
    Stage28FlameFirstPicture(part) = part.frame;
    Stage28FlamePictureEnd(part) = part.frame + kFlameLoopLength;
  }
  if (!VanishOrGoOn(part)) return false;
  PlacePartOnOwner(part);
  StepFlamePictures(part, Stage28FlameFirstPicture(part), Stage28FlamePictureEnd(part) - 1);
  return true;
}

}  // namespace

void UpdateStage28Airship(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpAirship(e);
    return;
  }
  switch (e.state) {
    case ENEMY_ACTIVE:
      DriftAirship(e);
      break;
    case ENEMY_DESTROYED:
      BreakAirship(e);
      break;
    case kAirshipBroken:
      e.frame = -1;  // only the halves are seen now
      break;
    default:
      return;
  }
  if (e.frameCount == kAirshipFlybyFrame) {
    SpawnEnemyBasic(kStage28FlybyCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  // The scene ends here whether the fleet brought the airship down or not.
  if (e.frameCount >= kAirshipClearFrame && AirshipClearMark(e) <= 998) {
    StageClearFlag = 1;
    StageClearCounter = 159;
    AirshipClearMark(e) = 999;
  }
}

void UpdateStage28ShipTurret(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    struct Variant {
      int16_t angle;
      int32_t fireFrame;
      double shift;
    };
    static constexpr Variant kVariants[] = {{704, 120, 125}, {640, 30, 190}, {608, 60, 100}};
    e.state = ENEMY_ACTIVE;
    ShipTurretVariant(e) = e.frame;
    if (e.frame >= 0 && e.frame < 3) {
      const Variant& v = kVariants[e.frame];
      SpawnEnemyPartInBackList(0, kLaserType, 0, 0, v.angle, e, nullptr, 0);
      ShipTurretFireFrame(e) = v.fireFrame;
      e.x += v.shift;
    }
    e.despawnMargin = -1;
    e.frame = -1;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Each turret fires once, and only before the airship has been hit.
  if (e.frameCount == ShipTurretFireFrame(e) && ShipTurretFired(e) == 0 && StageEventFlags[0] < 0) {
    if (EnemyPart* laser = GetBackPart(e, 0)) laser->trigger = 1;
    ShipTurretFired(e) = 1;
  }
}

void UpdateStage28LaserPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = -1;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  const bool firstTurret = ShipTurretVariant(*part.owner) == 0;
  if (FireEmitterBeamOnTrigger(part, kShipLaserBurnFrames, firstTurret ? 16 : 9)) {
    // Fired this frame: the timer starts counting down on the next.
  } else if (part.trigger > 0) {
    // A timer never rests on 1, which would fire the beam again.
    --part.trigger;
    if (part.trigger == 1) part.trigger = 0;
    if (part.trigger == kShipLaserStrikesAt && firstTurret) StageEventFlags[0] = 0;
  }
  if (part.trigger == 0) ShipLaserBurning(part) = 0;
}

void UpdateStage28ShipGun(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    struct Variant {
      int16_t angle;
      int32_t startFrame;
      double shift;
    };
    static constexpr Variant kVariants[] = {{704, 48, 0}, {672, 8, 0}, {640, 16, 40}, {608, 64, 80}};
    e.state = ENEMY_ACTIVE;
    if (e.frame >= 0 && e.frame < 4) {
      const Variant& v = kVariants[e.frame];
      e.bodyAngle = v.angle;
      ShipGunStartFrame(e) = v.startFrame;
      e.x += v.shift;
    }
    e.despawnMargin = -1;
    e.frame = -1;
    return;
  }
  if (e.state != ENEMY_ACTIVE || e.frameCount < ShipGunStartFrame(e)) return;
  ++ShipGunClock(e);
  // A burst starts only while the airship is whole; one under way finishes.
  if (ShipGunBurstFrames(e) == 0 && ShipGunClock(e) % kShipGunBurstEvery == 1 &&
      StageEventFlags[0] < 0) {
    ShipGunBurstFrames(e) = 1;
    ShipGunBurstShots(e) = 0;
  }
  if (ShipGunBurstFrames(e) == 0) return;
  ++ShipGunBurstFrames(e);
  if (ShipGunBurstFrames(e) % kShipGunShotEvery != 1) return;
  const int32_t spread = GameRandom() % 19 - 9;
  SpawnEnemyBullet(e.x, GetEnemyVisualY(e), 6.4, e.bodyAngle + spread, kStage28ShotKind, e.slot,
                   1920, 0, 0, 1, 0);
  if (++ShipGunBurstShots(e) >= kShipGunBurstShots) ShipGunBurstFrames(e) = 0;
}

void UpdateStage28ShotBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    b.state = BULLET_FLYING;
    PlaySoundEffect(SE_ENEMY_SHOT2);
    SetEnemyBulletHitCircle(b, 0, 5, 0, 0);
    b.cullMargin = 512;
    b.onScreenMargin = 48;
  }
  if (b.state == BULLET_FLYING) {
    FlyStraight(b);
    AnimateEnemyBulletFlight(b);
  } else if (b.state == BULLET_VANISHING) {
    if (ShipShotPuffDone(b) == 0) {
      ShipShotPuffDone(b) = 1;
      SpawnEffect(EFFECT_FIREBALL_TINY, b.x, b.y, RandomAngle(), 0, 0, kEffectLayerFront, 1.0);
    }
    AnimateEnemyBulletVanish(b);
  }
}

void UpdateStage28BombBayPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
  }
  // Once the airship breaks, the bay goes one frame after its hull.
  if (part.state == PART_DESTROYED) {
    part.state = PART_AFTER_DEATH;
    return;
  }
  if (part.state == PART_AFTER_DEATH) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  PlacePartOnOwner(part);
  part.drawAngle = WrapAngle(part.owner->bodyAngle + BombBayOpening(part));
  switch (part.trigger) {
    case BAY_OPENING:
      part.attachY = ApproachDouble(part.attachY, 1.6, kBombBayOpenDrop);
      BombBayOpening(part) = TurnExactlyToward(kBombBayOpenAngle, BombBayOpening(part), 2);
      if (BombBayOpening(part) == kBombBayOpenAngle) part.trigger = BAY_RELEASING;
      break;
    case BAY_RELEASING:
      if (++BombBayClock(part) % kBombBayRocketEvery != 0) break;
      {
        const int16_t picture = BombBayRocketsOut(part) == kBombBayRockets - 1 ? 1 : 0;
        const int32_t jitter = GameRandom() % 3 - 1;
        SpawnEnemyBasic(kStage28RocketCode, part.x - 8, part.y + jitter, 0, 0, 0, 0, picture, 0,
                        0, 0, 0);
      }
      if (++BombBayRocketsOut(part) >= kBombBayRockets) part.trigger = BAY_DONE;
      break;
    default:
      break;
  }
}

void UpdateStage28Rocket(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 16;
    e.despawnMargin = 32;
    e.vx = 2.8;
    SpawnEnemyPartInFrontList(0, kJetFlameType, -7, 1, 0, e, nullptr, kRocketFlamePictures);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.vx += 0.25;
  if (IsOffScreen(e.x, e.y, 16, 1)) e.state = ENEMY_FREE;
}

void UpdateStage28SinkingShip(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    if (e.frame == kFrontHalf) {
      SinkingHalfBreakX(e) = e.x + kHalfOffset;
      SinkingHalfBreakY(e) = e.y;
      e.vx = -0.8;
    } else {
      SpawnEnemyPartInBackList(0, kBombBayType, -36, 44, 32, e, nullptr, 0);
      e.vx = 0.8;
    }
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  SinkingHalfBreakY(e) += e.vy;
  SinkingHalfSpin(e) = WrapAngle(SinkingHalfSpin(e) + SinkingHalfSpinSpeed(e));
  e.bodyAngle = TruncateAndWrapAngle(1024 - SinkingHalfSpin(e));
  const bool front = e.frame == kFrontHalf;
  switch (SinkingHalfStep(e)) {
    case HALF_TILTING:
      front ? TiltFrontHalf(e) : TiltRearHalf(e);
      break;
    case HALF_SINKING:
      SinkHalf(e);
      break;
    default:
      break;
  }
  if (SinkingHalfStep(e) <= HALF_SINKING && e.frameCount % kHalfSmokeEvery == 0) {
    for (const SmokePoint& point : front ? kFrontHalfSmoke : kRearHalfSmoke) SmokeBurst(e, point);
  }
}

void UpdateStage28SmokePuff(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = kStage28SmokeDivisor;
    // The first draw only keeps the generator in step: nothing reads it.
    e.speed = 10 + GameRandom() % 6;
    e.bodyAngle = RandomAngle();
    e.viewMargin = 128;
    e.brightness = 128;
    e.drawScale = 20;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.drawScale = ApproachDouble(e.drawScale, 1, 100);
  e.y -= 2;
  if (e.frameCount % 8 == 0 && ++e.frame >= 12) e.state = ENEMY_FREE;
}

void UpdateStage28BossFlyby(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 64;
    e.despawnMargin = 64;
    e.vx = 0.8;
    e.vy = -2.8;
    if (!BuildPartTree(e, kFlybyThrusters)) return;
    e.x = kFlybyStartX;
    e.y = kFlybyStartY;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  switch (FlybyStep(e)) {
    case FLYBY_CLIMBING:
      if (e.y < kFlybyLevelY) FlybyStep(e) = FLYBY_LEVELLING;
      break;
    case FLYBY_LEVELLING:
      e.vy = ApproachDouble(e.vy, 0.2, kFlybyCruiseVy);
      if (e.vy >= kFlybyCruiseVy) FlybyStep(e) = FLYBY_DASHING;
      break;
    default:
      e.vx = ApproachDouble(e.vx, 0.1, kFlybyDashVx);
      break;
  }
  if (IsOffScreen(e.x, e.y, 64, 1)) e.state = ENEMY_FREE;
}

void UpdateStage28JetFlamePart(EnemyPart& part) { StepFlamePart(part); }

// The aircraft's thrusters: the downward one (pictures 4-7) fades out as it
// levels off, the rear one (0-3), dark while it climbs, lights for the dash.
void UpdateStage28ThrusterPart(EnemyPart& part) {
  const bool settingUp = part.state == PART_CREATED;
  if (!StepFlamePart(part)) return;
  const bool rear = Stage28FlameFirstPicture(part) < kRocketFlamePictures;
  if (settingUp && rear) part.blendValue = 0;
  const int16_t step = FlybyStep(*part.owner);
  if (rear && step >= FLYBY_DASHING) {
    part.blendValue = ApproachShort(part.blendValue, 8, 255);
  } else if (!rear && step >= FLYBY_LEVELLING) {
    part.blendValue = ApproachShort(part.blendValue, 8, 0);
  }
}

void RegisterStage28AirshipScene() {
  RouteStageEnemy(kAirshipStage, 24, UpdateStage28Airship);
  RouteStageEnemy(kAirshipStage, 25, UpdateStage28ShipTurret);
  RouteStageEnemy(kAirshipStage, 26, UpdateStage28ShipGun);
  RouteStageEnemy(kAirshipStage, 27, UpdateStage28Rocket);
  RouteStageEnemy(kAirshipStage, 28, UpdateStage28SinkingShip);
  RouteStageEnemy(kAirshipStage, 29, UpdateStage28SmokePuff);
  RouteStageEnemy(kAirshipStage, 30, UpdateStage28BossFlyby);
  RouteStagePart(kAirshipStage, kJetFlameType, UpdateStage28JetFlamePart);
  RouteStagePart(kAirshipStage, kLaserType, UpdateStage28LaserPart);
  RouteStagePart(kAirshipStage, kBombBayType, UpdateStage28BombBayPart);
  RouteStagePart(kAirshipStage, kThrusterType, UpdateStage28ThrusterPart);
  RouteStageBullet(kAirshipStage, kStage28ShotKind, UpdateStage28ShotBullet);
}
