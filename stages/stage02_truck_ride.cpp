// Stage 2: truck ride and breakable wall.
#include "stages/stage02_truck_ride.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "platform/input.h"
#include "stages/stage01_lift_and_truck.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_pools.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

// Only a body of this type starts the truck's braking when run over.
constexpr int32_t kWallType = 27;
constexpr int16_t kTruckCircles = 3;
// The truck starts its engine on this frame and stands still before it.
constexpr int32_t kEngineStartFrame = 160;
// The mech rides 80 px ahead of the truck's centre.
constexpr double kRiderOffsetX = 80;
// The aim cursor points ahead of the mech while it flies off the truck.
constexpr int32_t kThrowCursorX = 600;
constexpr int32_t kThrowCursorY = 240;

// Runs every riding frame, including the standing frames before the engine starts, so the mech
// cannot leave the truck or aim.
void PinRiderOnTruck(const Enemy& truck) {
  PlayerX = truck.x + kRiderOffsetX;
  PlayerY = truck.y;
  PlayerAimAngle = 0;
  PlayerAimTarget = 0;
}

// Every body of bands 1 and 2 the truck's circles touch is destroyed at
// once; the first wall touched starts the braking. Bodies thrown by the mech,
// and those shots cannot hit, are never run over.
void CrushEnemiesUnderTruck(Enemy& truck) {
  // Covers every slot from the first of band A up to the end of band B.
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kBandEndSlot[BAND_NORMAL_B]; ++slot) {
    Enemy& victim = EnemyPool[slot];
    if (&victim == &truck || victim.state != ENEMY_ACTIVE || victim.thrown != 0 ||
        victim.contactMode <= 1) {
      continue;
    }
    bool hit = false;
    // The scan stops at the first circle with a radius under 1.
    for (int16_t i = 0; i < kTruckCircles && truck.hitRadius[i] >= 1; ++i) {
      int16_t partIndex = -1;
      double hitX = 0, hitY = 0;
      int16_t hitRadius = 0;
      const int16_t value = HitTestEnemyAndParts(0, GetEnemyCircleX(truck, i),
                                                 GetEnemyCircleY(truck, i), truck.hitRadius[i],
                                                 victim, partIndex, 0, hitX, hitY, hitRadius, 0);
      // A result of 0 or more counts as a touch.
      if (value >= 0) {
        hit = true;
        break;
      }
    }
    if (!hit) continue;
    // Braking is set only while the count is 0. The count then only grows, so later walls are
    // crushed without restarting it.
    if (TruckBrakingFrames(truck) == 0 && victim.type == kWallType) TruckBrakingFrames(truck) = 1;
    // The wall's own update sees this state and bursts it.
    victim.state = ENEMY_DESTROYED;
  }
}

// The truck's speed lives in point0X, starting at 8.
void RideTruck(Enemy& e) {
  double& speed = e.point0X;
  if (TruckBrakingFrames(e) > 0) {
    speed = ApproachDouble(speed, 0.15, 0);
    ++TruckBrakingFrames(e);
    // The picture starts at 4 and steps down at braking counts 10, 20, 30 and 40. The mech is
    // thrown on the fourth step, at count 40.
    if (TruckBrakingFrames(e) % 10 == 0 && e.frame > 0) {
      --e.frame;
      if (e.frame == 0) {
        // The mech is thrown off forward.
        ControlMode = 1;
        PlayerVX = 6.4;
        PlayerVY = -9.6;
        PlayerAirState = 1;
      }
    }
  }
  if (e.frame == 0) e.facing = 0;
  if (e.frameCount == kEngineStartFrame) PlaySoundEffect(SE_STAGE_0);
  // Before frame 160 the truck stands still, but it still pins the rider and crushes what it
  // touches.
  if (e.frameCount > kEngineStartFrame) {
    MoveGroundEnemy(e, {.hintMode = 1, .heldDir = e.moveDir, .speed = speed, .noJump = 1});
    BounceTruckBody(e);
  }
  PinRiderOnTruck(e);
  CrushEnemiesUnderTruck(e);
  // The wind is held at 6.4 on every riding frame. Once control mode 0 is reached, it dies away by
  // 0.4 per frame.
  WindStrength = 6.4;
  WindAngle = 0;
  ThrowTruckPuffs(e, speed);
}

void PointCursorAhead() {
  CursorX = kThrowCursorX;
  CursorY = kThrowCursorY;
  platform::SetMousePosition(kThrowCursorX, kThrowCursorY);
}

void CoastWhileRiderFlies(Enemy& e) {
  double& speed = e.point0X;
  // While coasting, the truck moves straight along x at a speed that falls by 0.2 per frame,
  // without ground motion.
  speed = ApproachDouble(speed, 0.2, 0);
  e.x += speed;
  // On the frame the mech lands, control returns to the player, and the truck becomes a solid
  // block whose circles no longer touch anything.
  if (PlayerAirState == 0) {
    ControlMode = 0;
    SetEnemyBodyBox(e, 128, 56, 64, -1);
    RegisterSolidEnemy(e, kSolidKindBlock);
    for (int16_t i = 0; i < kTruckCircles; ++i) e.hitRadius[i] = 0;
    e.vx = 0;
  }
  PointCursorAhead();
}

// One wall chunk of the burst: kind 24 pieces in the 64-px band below y0.
void ThrowWallPiece(const Enemy& e, double y0, int16_t speedBase) {
  // Each piece starts at picture 2 or 3 and flies at speedBase to speedBase + 2. Its heading lies
  // between 832 and 959 of the 1024-unit turn. It starts within 8 px of the wall's x and 0-63 px
  // below y0.
  const int16_t startFrame = static_cast<int16_t>(2 + GameRandom() % 2);
  const double speed = speedBase + GameRandom() % 3;
  const int16_t moveAngle = static_cast<int16_t>(832 + GameRandom() % 128);
  const int16_t drawAngle = RandomAngle();
  const double dy = GameRandom() % 64;
  const double px = e.x - 8 + GameRandom() % 17;
  SpawnEffectAtFrame(EFFECT_CHUNK_C, px, y0 + dy, drawAngle, moveAngle, speed, startFrame);
}

void ThrowWallBlock(double x, double y, int16_t startFrame) {
  // Blocks fly at 9-11 px per frame.
  const double speed = 9 + GameRandom() % 3;
  const int16_t moveAngle = static_cast<int16_t>(832 + GameRandom() % 128);
  const int16_t drawAngle = RandomAngle();
  SpawnEffectAtFrame(EFFECT_CHUNK_B, x, y, drawAngle, moveAngle, speed, startFrame);
}

void BurstWall(Enemy& e) {
  SpawnSmallExplosion(e.x, e.y, true);
  SpawnMediumCollapseExplosion(e.x, e.y, true, 1);
  // The upper block and its twelve pieces go first, then the lower block and its twelve.
  ThrowWallBlock(e.x, e.y - 32, 2);
  for (int i = 0; i < 3; ++i) ThrowWallPiece(e, e.y - 64, 9);
  for (int i = 0; i < 3; ++i) ThrowWallPiece(e, e.y - 64, 4);
  ThrowWallBlock(e.x, e.y + 32, 3);
  for (int i = 0; i < 3; ++i) ThrowWallPiece(e, e.y, 9);
  for (int i = 0; i < 3; ++i) ThrowWallPiece(e, e.y, 4);
  e.state = ENEMY_FREE;
  PlaySoundEffect(SE_ENEMY_DEATH1);
}

}  // namespace

void UpdateStage02Truck(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 3;
    SetEnemyHitPoints(e, -1, 0);
    static constexpr HitCircleRow kCircles[] = {{64, -80, 0}, {64, 0, 0}, {64, 80, 0}};
    SetHitCircles(e, kCircles);
    SetEnemyBodyBox(e, 8, 56, 64, -1);
    // The truck starts at speed 8, and its map place is moved 30 px left.
    e.point0X = 8;
    e.viewMargin = 144;
    e.despawnMargin = 288;
    e.x -= 30;
    e.y += 16 - 64;  // its bottom on its map cell
    e.moveDir = 1;
    e.facing = 3;
    e.frame = 4;
    static constexpr PartTreeRow kWheels[] = {
        {PartList::kFront, 0, 24, -71, 36, 0, -1, 0},
        {PartList::kFront, 1, 24, 27, 36, 0, -1, 0},
        {PartList::kFront, 2, 24, 97, 36, 0, -1, 0},
    };
    // If the wheels cannot be built, the mech's control is not taken.
    if (!BuildPartTree(e, kWheels)) return;
    ControlMode = 2;
    PinRiderOnTruck(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Runs on every active frame, whatever the control mode.
  e.lastSeenX = e.x;
  e.lastSeenY = e.y;
  switch (ControlMode) {
    case 2:
      RideTruck(e);
      break;
    case 1:
      CoastWhileRiderFlies(e);
      break;
    case 0:
      WindStrength = ApproachDouble(WindStrength, 0.4, 0);
      break;
    default:
      break;
  }
}

void UpdateStage02Wall(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    // The wall has 320 hit points, so shots can also destroy it. The truck destroys it at once.
    SetEnemyHitPoints(e, 320, 0);
    SetEnemyHitCircle(e, 0, 16, 0, 0);
    SetEnemyBodyBox(e, 8, 16, 32, -1);
    e.frame = 0;
    e.viewMargin = 64;
    e.despawnMargin = 128;
    e.y -= 16;
    return;
  }
  if (e.state == ENEMY_DESTROYED) BurstWall(e);
}

void RegisterStage02TruckRide() {
  RouteStageEnemy(2, 26, UpdateStage02Truck);
  RouteStageEnemy(2, 27, UpdateStage02Wall);
  RouteStagePart(2, 24, UpdateStage02TruckWheelPart);
}
