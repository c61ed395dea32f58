// Stage 19: the train cars, the giant wheel and the debris of its burst.
#include "stages/stage19_train_and_wheel.h"

#include <span>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/wheel_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

constexpr int16_t kTrainStage = 19;
constexpr int32_t kTrainCarType = 24;
constexpr int32_t kGiantWheelType = 25;
constexpr int32_t kLargeDebrisType = 27;
constexpr int32_t kSmallDebrisType = 28;

// ---- the cars -------------------------------------------------------------------------

// A roof cell written at run time: solid, and known as the train's.
constexpr int16_t kRoofCell = kPlacedTile + kFullBlock;

struct CarShape {
  int16_t frame;
  double viewMargin;
  std::span<const HitCircleRow> circles;
  int16_t halfWidth, up, down;
  double shiftX;  // the map cell's centre to the car's
  std::span<const PartTreeRow> wheels;
};

constexpr HitCircleRow kFlatCircles[] = {
    {17, -80, 0}, {17, -72, 0}, {17, -56, 0}, {17, -40, 0}, {17, -24, 0}, {17, -8, 0},
    {17, 8, 0},   {17, 24, 0},  {17, 40, 0},  {17, 56, 0},  {17, 72, 0},  {17, 80, 0},
};
constexpr HitCircleRow kTallCircles[] = {
    {17, -80, -64}, {17, -72, -64}, {17, -56, -64}, {17, -40, -64}, {17, -24, -64},
    {17, -8, -64},  {17, 8, -64},   {17, 24, -64},  {17, 40, -64},  {17, 56, -64},
    {17, 72, -64},  {17, 80, -64},  {17, -80, -32}, {17, 80, -32},  {17, -80, 0},
    {17, 80, 0},
};
constexpr HitCircleRow kLongCircles[] = {
    {17, -40, -32}, {17, -24, -32}, {17, -8, -32}, {17, 8, -32}, {17, 24, -32}, {17, 56, -32},
};
constexpr HitCircleRow kBlockCircles[] = {{17, 0, 0}};

constexpr CarShape kCarShapes[] = {
    {0, 96, kFlatCircles, 96, 17, 17, 16, kFourTrainWheels},
    {2, 96, kTallCircles, 96, 81, 33, 16, kFourTrainWheels},
    {4, 256, kLongCircles, 192, 81, 33, 112, kEightTrainWheels},
    {5, 32, kBlockCircles, 17, 17, 17, 0, {}},
};

// A crate whose left neighbour is open shows its end picture.
constexpr int16_t kBlockEndFrame = 6;

// A car's roof: the six cells of its own row from two left of its map cell
// to three right of it.
constexpr int32_t kRoofFirst = -2;
constexpr int32_t kRoofLast = 3;
// The tall car is open in the middle of its floor row (its door): the
// roof cells two either side of it are written, and the two rows above.
constexpr int32_t kDoorFirst = 0;
constexpr int32_t kDoorLast = 1;
// The long car's high block: columns -2 to +8 of the three rows above its
// own, plain blocks.
constexpr int32_t kLongBlockLast = 8;
constexpr int32_t kLongBlockRows = 3;

// The bob: a 12-frame bump once a second, 1, 2, 1, 0, -1, 0 px every second
// frame, 10 frames later for each step of the pool slot modulo 4.
constexpr int32_t kBobPeriod = 60;
constexpr int32_t kBobStagger = 10;
constexpr int32_t kBobSteps[] = {1, 2, 1, 0, -1, 0};

// A crushed car is flung up and back and bursts 22 frames later.
constexpr double kFlungVX = -1.2;
constexpr double kFlungVY = -6.4;
constexpr double kFlungDrop = 19;
const double kFlungGravity = 0.12f;
constexpr int32_t kFlungFrames = 22;
constexpr int16_t kFlungTilt = 960;
constexpr int16_t kFlungSpin = 4;
constexpr double kWreckFireReach = 54;
constexpr double kWreckDebrisReach[] = {-64, -32, 0, 32, 64};
constexpr int kWreckDebrisBursts = 4;

bool OnScreen(const Enemy& e, double margin) { return IsOnScreenAt(e.x, e.y, margin); }

const CarShape* ShapeOf(int32_t layout) {
  if (layout < CAR_FLAT || layout > CAR_BLOCK) return nullptr;
  return &kCarShapes[layout];
}

void WriteRow(const Enemy& car, int32_t row, int32_t first, int32_t last, int16_t value) {
  for (int32_t dc = first; dc <= last; ++dc) SetTileNear(car.mapCol + dc, row, value);
}

// The terrain the car stands for.
void WriteCarTerrain(const Enemy& car) {
  const int32_t col = car.mapCol;
  const int32_t row = car.mapRow;
  switch (TrainCarLayout(car)) {
    case CAR_FLAT:
      WriteRow(car, row, kRoofFirst, kRoofLast, kRoofCell);
      break;
    case CAR_TALL:
      WriteRow(car, row, kRoofFirst, kDoorFirst - 1, kRoofCell);
      WriteRow(car, row, kDoorLast + 1, kRoofLast, kRoofCell);
      WriteRow(car, row - 1, kRoofFirst, kRoofLast, kRoofCell);
      WriteRow(car, row - 2, kRoofFirst, kRoofLast, kRoofCell);
      // Walkers on the cars beside it jump the tall car.
      SetHintNear(col + kRoofFirst - 1, row, kHintTallWall);
      SetHintNear(col + kRoofLast + 1, row, kHintTallWall);
      break;
    case CAR_LONG:
      for (int32_t r = row - kLongBlockRows; r < row; ++r) {
        WriteRow(car, r, kRoofFirst, kLongBlockLast, kFullBlock);
      }
      break;
    default:
      SetTileNear(col, row, kRoofCell);
      break;
  }
}

void SetUpTrainCar(Enemy& car) {
  TrainCarLayout(car) = car.frame;
  const CarShape* shape = ShapeOf(TrainCarLayout(car));
  if (shape == nullptr) {
    // A layout the train does not have stands for nothing.
    car.state = ENEMY_FREE;
    return;
  }
  car.subState = 0;
  car.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(car, -1, 0);
  car.contactMode = 3;  // shots strike it, the mech walks on its roof cells
  RegisterSolidEnemy(car, kSolidKindCrushable);
  car.frame = shape->frame;
  car.viewMargin = shape->viewMargin;
  SetHitCircles(car, shape->circles);
  SetEnemyBodyBox(car, shape->halfWidth, shape->up, shape->down, -1);
  car.x += shape->shiftX;
  WriteCarTerrain(car);
  car.pushStrength = 0;
  car.frameCount = 0;
  car.speed = 2;
  car.bodyAngle = 0;
  RideBob(car) = 0;
  car.work2 = 0;
  car.spawnAngle = 0;
  TrainCarRestY(car) = car.y;
  BuildPartTree(car, shape->wheels);
}

bool IsRoofClear(const Enemy& car) {
  for (int32_t dc = kRoofFirst; dc <= kRoofLast; ++dc) {
    if (GetTileNear(car.mapCol + dc, car.mapRow - 1) != kEmptyTile) return false;
  }
  return true;
}

void RunTrainCar(Enemy& car) {
  const int32_t k = car.slot % 4 * kBobStagger;
  const int32_t tick = car.frameCount % kBobPeriod - k;
  if (tick >= 0 && tick % 2 == 0 && tick / 2 < static_cast<int32_t>(std::size(kBobSteps))) {
    RideBob(car) = kBobSteps[tick / 2];
  }
  // A flat car with something standing in the row over its roof keeps still.
  if (TrainCarLayout(car) == CAR_FLAT && !IsRoofClear(car)) RideBob(car) = 0;
  car.y = TrainCarRestY(car) + RideBob(car);
  // The car stands; its wheels roll at the running ground's speed.
  car.vx = -AutoScrollSpeed;
  if (TrainCarLayout(car) == CAR_BLOCK && GetTileNear(car.mapCol - 1, car.mapRow) == kEmptyTile) {
    car.frame = kBlockEndFrame;
  }
}

void CrushTrainCar(Enemy& car) {
  StartScreenShake(16);
  const int32_t row = car.mapRow;
  if (TrainCarLayout(car) == CAR_BLOCK) {
    SetTileNear(car.mapCol, row, kEmptyTile);
    if (OnScreen(car, car.viewMargin)) {
      SpawnEffect(EFFECT_ALT_FIREBALL_SMALL, car.x, car.y, 0, 0, 0, 0, 1.0);
    }
    car.state = ENEMY_FREE;
    return;
  }
  if (OnScreen(car, car.viewMargin)) {
    SpawnMediumCollapseExplosion(car.x - 96, car.y, true, 1);
    SpawnSmallCollapseExplosion(car.x + 96, car.y, true, 1);
    car.bodyAngle = kFlungTilt;
  }
  if (TrainCarLayout(car) == CAR_FLAT || TrainCarLayout(car) == CAR_TALL) ++car.frame;
  // The roof row goes whatever the car wrote there: the long car's own row
  // too, while its high block stays standing.
  WriteRow(car, row, kRoofFirst, kRoofLast, kEmptyTile);
  if (TrainCarLayout(car) == CAR_TALL) {
    WriteRow(car, row - 1, kRoofFirst, kRoofLast, kEmptyTile);
    WriteRow(car, row - 2, kRoofFirst, kRoofLast, kEmptyTile);
  }
  car.frameCount = 0;
  car.vx = kFlungVX;
  car.vy = kFlungVY;
  car.y += kFlungDrop;
  if (OnScreen(car, car.viewMargin * 1.5)) PlaySoundEffect(SE_WALL_COLLAPSE2);
  car.state = ENEMY_WRECK_FALLING;
}

double AlongBody(const Enemy& e, double reach, bool alongX) {
  return alongX ? GetRotatedX(e.x, reach, 0, e.bodyAngle) : GetRotatedY(e.y, reach, 0, e.bodyAngle);
}

void FlyTrainCarWreck(Enemy& car) {
  car.bodyAngle = WrapAngleInt(static_cast<int16_t>(car.bodyAngle - kFlungSpin));
  car.x += car.vx;
  car.y += car.vy;
  car.vy += kFlungGravity;
  if (car.vy < 0 && car.frameCount < kFlungFrames) return;
  if (OnScreen(car, car.viewMargin)) {
    for (double reach : {-kWreckFireReach, 0.0, kWreckFireReach}) {
      const int16_t spin = RandomAngle();
      SpawnEffect(EFFECT_FIREBALL_LARGE, AlongBody(car, reach, true), AlongBody(car, reach, false),
                  spin, 0, 0, 1, 1.0);
    }
    for (double reach : {-kWreckFireReach, kWreckFireReach}) {
      const int16_t spin = RandomAngle();
      SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, AlongBody(car, reach, true),
                  AlongBody(car, reach, false), spin, 0, 0, 1, 1.0);
    }
    SpawnLargeCollapseExplosion(car.x - 64, car.y, false);
    for (double reach : kWreckDebrisReach) {
      for (int burst = 0; burst < kWreckDebrisBursts; ++burst) {
        SpawnFlyingDebris(AlongBody(car, reach, true), AlongBody(car, reach, false), 32, 64, 6);
      }
    }
  }
  car.state = ENEMY_FREE;
}

// ---- the giant wheel ---------------------------------------------------------------------

constexpr double kWheelSpeed = 2.4;
constexpr int16_t kWheelHalfWidth = 8;
constexpr int16_t kWheelUp = 16;
constexpr int16_t kWheelDown = 230;  // from its hub down to its rim
constexpr int16_t kWheelContactHalfWidth = 24;
const double kWheelFallGravity = 0.24f;
constexpr int16_t kWheelFallSpin = 12;
constexpr int32_t kWheelFireEvery = 4;
constexpr int16_t kWheelQuake = 64;
constexpr int kWheelBurstDebris = 16;
constexpr int kLargeDebrisCount = 8;
constexpr double kLargeDebrisReach = 64;

void SetUpGiantWheel(Enemy& wheel) {
  wheel.state = ENEMY_ACTIVE;
  wheel.viewMargin = 128;
  wheel.despawnMargin = 256;
  SetEnemyHitPoints(wheel, -1, 0);
  SetEnemyBodyBox(wheel, kWheelHalfWidth, kWheelUp, kWheelDown, -1);
  wheel.contactHalfWidth = kWheelContactHalfWidth;
  wheel.pushFactor = 0;
  wheel.frame = 0;
  wheel.speed = 0;
  // Its rim rests on the bottom of its map cell.
  wheel.y += 16 - kWheelDown;
  InitEnemyFacing(wheel);
  if (!BuildWheelHubAndSpokes(wheel)) return;
  GiantWheelRolling(wheel) = 1;
  wheel.facing = 3;
}

void RollGiantWheel(Enemy& wheel) {
  const double startX = wheel.x;
  AlertEnemy(wheel);
  CrushOverlappingEnemies(wheel, kSolidKindCrushable, -1);
  wheel.moveDir = 1;
  MoveGroundEnemy(wheel, {.hintMode = 2, .heldDir = 1, .speed = kWheelSpeed});
  wheel.visualOffsetY2 = wheel.visualOffsetY;
  wheel.visualOffsetY = 0;
  wheel.carryDX = wheel.x - startX;
  if (const EnemyPart* hub = GetBackPart(wheel, kWheelHubSlot)) {
    wheel.bodyAngle = TruncateAngle(hub->drawAngle);
  }
  if (wheel.x > kStage19WheelDropX) wheel.state = ENEMY_DESTROYED;
}

void DropGiantWheel(Enemy& wheel) {
  StartBodyWreckFall(wheel);
  wheel.despawnMargin = -1;
  SpawnMediumExplosion(wheel.x, wheel.y, true);
  StartScreenShake(kWheelQuake);
}

// The burst: the boss leaps out of the wheel, and eight heavy pieces fly
// from its rim, all of them must-kill.
void BurstGiantWheel(Enemy& wheel) {
  SpawnLargeExplosion(wheel.x + 64, wheel.y - 80, false, 1);
  for (int i = 0; i < kWheelBurstDebris; ++i) SpawnFlyingDebris(wheel.x, wheel.y, 24, 48, 12);
  SpawnEnemyBasic(kStage19BossCode, wheel.x - 34, wheel.y + wheel.visualOffsetY + 14, 0, -1, -1, 1,
                  0, 0, 0, 0, 0);
  for (int i = 0; i < kLargeDebrisCount; ++i) {
    const int16_t a = WrapAngleInt(static_cast<int16_t>(wheel.bodyAngle + 128 * i + 64));
    SpawnEnemyBasic(kStage19LargeDebrisCode, wheel.x + kLargeDebrisReach * CosTable[a],
                    wheel.y + kLargeDebrisReach * SinTable[a], a, -1, -1, 1, 0, 0, 0, 0, 0);
  }
  StartScreenShake(kWheelQuake);
  wheel.state = ENEMY_FREE;
}

void FallGiantWheel(Enemy& wheel) {
  wheel.y += wheel.vy;
  wheel.vy += kWheelFallGravity;
  wheel.bodyAngle = WrapAngleInt(static_cast<int16_t>(wheel.bodyAngle + kWheelFallSpin));
  if (wheel.frameCount % kWheelFireEvery == 0) {
    SpawnEffect(EFFECT_FIREBALL_LARGE, wheel.x, wheel.y, RandomAngle(), 0, 0, 0, 1.0);
  }
  if (wheel.y >= kStage19WheelBurstY) BurstGiantWheel(wheel);
}

// ---- the debris ---------------------------------------------------------------------------

struct DebrisFlight {
  double margin;
  double speedX, speedY;
  int32_t spin;
  bool spinsWithFall;  // turns the other way when it starts upward
  bool trail;
};

constexpr DebrisFlight kLargeFlight = {48, 4.8, 3.2, 7, true, false};
constexpr DebrisFlight kSmallFlight = {96, 2.4, 1.6, 16, false, true};
// The pieces are blown back and fall.
const double kDebrisDrag = 0.24f;
const double kDebrisGravity = 0.08f;
constexpr int32_t kTrailEvery = 8;

void SetUpDebris(Enemy& debris, const DebrisFlight& flight) {
  debris.state = ENEMY_ACTIVE;
  debris.viewMargin = flight.margin;
  debris.despawnMargin = flight.margin;
  debris.contactMode = 0;
  debris.frame = 0;
  const int16_t a = TruncateAndWrapAngle(debris.spawnAngle);
  // The two random factors are drawn vx first, then vy.
  const int32_t pushX = 100 + GameRandom() % 50;
  const int32_t pushY = 100 + GameRandom() % 50;
  debris.vx = pushX * flight.speedX * CosTable[a] / 100;
  debris.vy = 2 * pushY * flight.speedY * SinTable[a] / 100;
  Stage19DebrisSpin(debris) =
      flight.spinsWithFall && debris.vy < 0 ? -flight.spin : flight.spin;
}

void FlyDebris(Enemy& debris, const DebrisFlight& flight) {
  if (debris.state == ENEMY_SPAWNED) SetUpDebris(debris, flight);
  if (debris.state != ENEMY_ACTIVE) return;
  debris.x += debris.vx;
  debris.y += debris.vy;
  debris.bodyAngle = WrapAngleInt(static_cast<int16_t>(debris.bodyAngle + Stage19DebrisSpin(debris)));
  debris.vx -= kDebrisDrag;
  debris.vy += kDebrisGravity;
  if (flight.trail && debris.frameCount % kTrailEvery == 0) {
    SpawnEffect(EFFECT_FIREBALL_TINY, debris.x, debris.y, RandomAngle(), 0, 0, 1, 1.0);
  }
}

}  // namespace

void UpdateStage19TrainCar(Enemy& car) {
  if (car.state == ENEMY_SPAWNED) SetUpTrainCar(car);
  switch (car.state) {
    case ENEMY_ACTIVE:
      RunTrainCar(car);
      break;
    case ENEMY_DESTROYED:
      CrushTrainCar(car);
      break;
    case ENEMY_WRECK_FALLING:
      FlyTrainCarWreck(car);
      break;
    default:
      break;
  }
}

void UpdateStage19GiantWheel(Enemy& wheel) {
  if (wheel.state == ENEMY_SPAWNED) SetUpGiantWheel(wheel);
  switch (wheel.state) {
    case ENEMY_ACTIVE:
      RollGiantWheel(wheel);
      break;
    case ENEMY_DESTROYED:
      DropGiantWheel(wheel);
      break;
    case ENEMY_WRECK_FALLING:
      FallGiantWheel(wheel);
      break;
    default:
      break;
  }
}

void UpdateStage19LargeDebris(Enemy& debris) { FlyDebris(debris, kLargeFlight); }
void UpdateStage19SmallDebris(Enemy& debris) { FlyDebris(debris, kSmallFlight); }

void RegisterStage19TrainAndWheel() {
  RouteStageEnemy(kTrainStage, kTrainCarType, UpdateStage19TrainCar);
  RouteStageEnemy(kTrainStage, kGiantWheelType, UpdateStage19GiantWheel);
  RouteStageEnemy(kTrainStage, kLargeDebrisType, UpdateStage19LargeDebris);
  RouteStageEnemy(kTrainStage, kSmallDebrisType, UpdateStage19SmallDebris);
  RouteWheelParts(kTrainStage);
}
