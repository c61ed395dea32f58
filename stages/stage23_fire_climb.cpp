// Stage 23: the rising fire and the wall flamethrowers.
#include "stages/stage23_fire_climb.h"

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/stage_routing.h"
#include "stages/kit/rising_fire.h"
#include "stages/kit/wall_flame_bursts.h"
#include "world/effects.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

constexpr int32_t kNozzleType = 25;
// The puff of a waking nozzle: a small fireball standing on effect layer 2.
constexpr int16_t kWakeFireballLayer = 2;

// What a map parameter makes of a nozzle: its picture frame, its firing
// angle and whether it skips the start delay. Parameters 4 and 6 are
// already orientations; any other parameter above 2 and not listed keeps
// its frame, writes no terrain and fires along the angle it was spawned
// with.
struct NozzleOrientation {
  int16_t frame;
  int16_t angle;
  bool withoutDelay;
};
constexpr int16_t kLastOrientationParam = 6;
constexpr NozzleOrientation kNozzleOrientations[kLastOrientationParam + 1] = {
    {kStage23NozzleRight, kAngleRight, false},  // 0
    {kStage23NozzleDown, kAngleDown, false},    // 1
    {kStage23NozzleLeft, kAngleLeft, false},    // 2
    {kStage23NozzleDown, kAngleDown, true},     // 3
    {kStage23NozzleRight, kAngleRight, false},  // 4
    {kStage23NozzleDown, kAngleDown, true},     // 5
    {kStage23NozzleLeft, kAngleLeft, false},    // 6
};

// The nozzle is built into solid wall: its own cell and the cells behind
// it, three wide across its firing line. A nozzle at the map's edge writes
// only what lies inside the map, one spawned by code (no map cell) nothing.
void BuildWallAroundNozzle(const Enemy& nozzle) {
  if (!HasMapCell(nozzle)) return;
  const int32_t col = nozzle.mapCol, row = nozzle.mapRow;
  int32_t firstCol = col - 1, lastCol = col + 1, firstRow = row - 1, lastRow = row;
  if (nozzle.frame == kStage23NozzleRight) {
    lastCol = col;
    lastRow = row + 1;
  } else if (nozzle.frame == kStage23NozzleLeft) {
    firstCol = col;
    lastRow = row + 1;
  }
  for (int32_t c = firstCol; c <= lastCol; ++c) {
    for (int32_t r = firstRow; r <= lastRow; ++r) SetTileNear(c, r, kFullBlock);
  }
}

void SetUpNozzle(Enemy& nozzle) {
  nozzle.state = ENEMY_ACTIVE;
  const int16_t param = nozzle.frame;
  if (param >= 0 && param <= kLastOrientationParam) {
    const NozzleOrientation& o = kNozzleOrientations[param];
    nozzle.frame = o.frame;
    nozzle.spawnAngle = o.angle;
    Stage23NozzleWithoutDelay(nozzle) = o.withoutDelay ? 1 : 0;
    BuildWallAroundNozzle(nozzle);
  }
  SetEnemyHitPoints(nozzle, -1, 0);
  nozzle.contactMode = 0;
  nozzle.viewMargin = 48;
  nozzle.despawnMargin = -1;
}

// The stage's trigger wakes every nozzle at once, with a puff of fire.
void WakeNozzle(Enemy& nozzle) {
  nozzle.subState = 1;
  SpawnSmallExplosion(nozzle.x, nozzle.y, true);
  const auto moveAngle = RandomAngle();
  const auto drawAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_SMALL, nozzle.x, nozzle.y, drawAngle, moveAngle, 0,
              kWakeFireballLayer, 1.0);
  ++nozzle.frame;
}

// A burst starts only on the frame whose count matches the period's offset;
// it fires wherever the view is.
void RunNozzleBursts(Enemy& nozzle) {
  const int32_t period = ScaleByDifficulty(kStage23BurstPeriod, 1, false);
  const int32_t delay =
      Stage23NozzleWithoutDelay(nozzle) == 1 ? 0 : ScaleByDifficulty(kStage23BurstDelay, 1, false);
  const int32_t burstEnd = kStage23BurstFrames + kStage23BurstFramesPerStep * GetDifficulty();
  StepWallFlameBursts(nozzle, Stage23NozzleAwakeFrames(nozzle), Stage23NozzleBurstFrame(nozzle),
                      {period, delay, burstEnd}, true);
}

}  // namespace

void UpdateStage23RisingFire(Enemy& fire) {
  if (fire.state == ENEMY_SPAWNED) {
    fire.state = ENEMY_ACTIVE;
    fire.frame = -1;  // the world draws the flames
    fire.y += kStage23FireDrop;
    fire.despawnMargin = -1;
    return;
  }
  if (fire.state != ENEMY_ACTIVE || HazardSwitch != kStage23FireType) return;
  HazardWallEdgeY = fire.y;
  fire.y -= kStage23FireClimb[GetDifficulty() & 3];
  fire.x = -CameraX + kFireCentreOffset;
  // Felt and heard only while it is near the view.
  if (!StirFireNearTheView(fire)) return;
  PlayFireCrackle(fire);
}

void UpdateStage23WallFlamethrower(Enemy& nozzle) {
  if (nozzle.state == ENEMY_SPAWNED) {
    SetUpNozzle(nozzle);
    return;
  }
  if (nozzle.state != ENEMY_ACTIVE) return;
  if (nozzle.subState == 0) {
    if (WakeDormantFlag == 1) WakeNozzle(nozzle);
    return;
  }
  RunNozzleBursts(nozzle);
}

void RegisterStage23FireClimb() {
  RouteStageEnemy(23, kStage23FireType, UpdateStage23RisingFire);
  RouteStageEnemy(23, kNozzleType, UpdateStage23WallFlamethrower);
}
