// Stage 20: sliding platforms and their generators, the alarm sensors and
// the parked train car.
#include "stages/stage20_sliding_platforms.h"

#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/wheel_parts.h"
#include "world/enemy_spawn.h"

namespace {

// The platforms slide 1.6 px a frame, 2.4 from HARD on.
constexpr double kSlidingPlatformSpeed = 1.6;
constexpr double kSlidingPlatformSpeedHard = 2.4;
// A platform every 120 frames, every 80 from HARD on.
constexpr int32_t kSlidingPlatformInterval = 120;
constexpr int32_t kSlidingPlatformIntervalHard = 80;
// The platform: foreground band, type 24.
constexpr int32_t kSlidingPlatformCode = 192 + 24;

// The sensor: 4 hit points, one circle of 8 px; its sweeping laser is the
// AREA's part type 17, which reads the sensor's map parameter.
constexpr int32_t kSensorHitPoints = 4;
constexpr int16_t kSensorRadius = 8;
constexpr int16_t kSweepLaserPart = 17;
// Map parameters 0-15 turn the sensor a quarter turn per step of 1 (right,
// down, left, up, then again); a larger one keeps the angle it was spawned
// with.
constexpr int16_t kLastTurningParam = 15;

// The car: 384 px long, its body 81 px above its centre and 40 below, set
// 16 px higher than its map cell, on the eight train wheels of a long car.
constexpr int16_t kCarHalfWidth = 192;
constexpr int16_t kCarUp = 81;
constexpr int16_t kCarDown = 40;
constexpr double kCarLift = 16;

}  // namespace

void UpdateStage20MovingPlatform(Enemy& platform) {
  if (platform.state == ENEMY_SPAWNED) {
    Stage20PlatformHeading(platform) = platform.frame;
    SetUpDeck(platform);
    return;
  }
  if (platform.state != ENEMY_ACTIVE) return;
  KeepBlockPosition(platform);
  platform.vx = GetDifficulty() >= kHard ? kSlidingPlatformSpeedHard : kSlidingPlatformSpeed;
  if (Stage20PlatformHeading(platform) == 0) platform.vx = -platform.vx;
  platform.x += platform.vx;
  if (platform.x < kStage20PlatformLeftX || platform.x > kStage20PlatformRightX) {
    platform.state = ENEMY_FREE;
  }
}

void UpdateStage20EnemyGenerator(Enemy& generator) {
  if (generator.state == ENEMY_SPAWNED) {
    Stage20GeneratorHeading(generator) = generator.frame;
    generator.frame = -1;  // nothing to see
    generator.state = ENEMY_ACTIVE;
    return;
  }
  if (generator.state != ENEMY_ACTIVE) return;
  // It never ends, and holds no gate: the platforms are no enemies to beat.
  const int32_t interval = GetDifficulty() >= kHard ? kSlidingPlatformIntervalHard : kSlidingPlatformInterval;
  if (generator.frameCount % interval == 0) {
    SpawnEnemyBasic(kSlidingPlatformCode, generator.x, generator.y, 0, 0, 0, 0,
                    static_cast<int16_t>(Stage20GeneratorHeading(generator)), 0, 0, 0, 0);
  }
}

void UpdateStage20Sensor(Enemy& sensor) {
  switch (sensor.state) {
    case ENEMY_SPAWNED: {
      const int16_t param = sensor.frame;
      sensor.state = ENEMY_ACTIVE;
      if (param >= 0 && param <= kLastTurningParam) {
        sensor.bodyAngle = static_cast<int16_t>((param % 4) * (kAngleUnits / 4));
      }
      sensor.subState = param;  // the laser reads its sweep from it
      SpawnEnemyPartInFrontList(0, kSweepLaserPart, 0, 0, sensor.bodyAngle, sensor, nullptr, param);
      if (sensor.state == ENEMY_FREE) break;  // the part pool was full
      SetEnemyHitPoints(sensor, kSensorHitPoints, 0);
      SetEnemyHitCircle(sensor, 0, kSensorRadius, 0, 0);
      sensor.frame = 0;
      sensor.speed = 0;
      sensor.viewMargin = 16;
      SetSensorPath(sensor, 0);
      break;
    }
    case ENEMY_ACTIVE:
      MoveSensor(sensor, 0);
      break;
    case ENEMY_DESTROYED:
      DestroySensor(sensor);
      break;
    default:
      break;
  }
}

void UpdateStage20TrainCar(Enemy& car) {
  // Parked: it is set up once and stands for the whole stage. Its vx stays
  // 0, so its wheels never turn.
  if (car.state != ENEMY_SPAWNED) return;
  car.subState = 0;
  car.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(car, -1, 0);
  car.contactMode = 3;  // shots meet it, the mech walks past
  RegisterSolidEnemy(car, kSolidKindCrushable);
  car.viewMargin = 256;
  SetEnemyBodyBox(car, kCarHalfWidth, kCarUp, kCarDown, -1);
  car.y -= kCarLift;
  car.pushStrength = 0;
  car.frameCount = 0;
  car.speed = 2;
  car.bodyAngle = 0;
  RideBob(car) = 0;  // its other scratch fields stay as the spawn cleared them
  car.spawnAngle = 0;
  BuildPartTree(car, kEightTrainWheels);
}

void RegisterStage20SlidingPlatforms() {
  RouteStageEnemy(20, 24, UpdateStage20MovingPlatform);
  RouteStageEnemy(20, 25, UpdateStage20EnemyGenerator);
  RouteStageEnemy(20, 26, UpdateStage20Sensor);
  RouteStageEnemy(20, 27, UpdateStage20TrainCar);
  RouteStagePart(20, kTrainWheelPartType, UpdateStage18TrainWheelPart);
}
