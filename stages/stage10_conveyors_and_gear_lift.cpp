// Stage 10: conveyor platforms, the gear lift and the flyers held above it.
#include "stages/stage10_conveyors_and_gear_lift.h"

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area1_enemies.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// The platforms drift right, twice as fast from HARD on.
constexpr double kPlatformSpeed = 1.6;
constexpr double kPlatformSpeedHard = 3.2;
// A platform every 200 frames, every 100 from HARD on, until the mech has
// reached scene 5.
constexpr int32_t kGeneratorInterval = 200;
constexpr int32_t kGeneratorIntervalHard = 100;
constexpr int16_t kGeneratorLastScene = 4;
// The platform: foreground band, type 24.
constexpr int32_t kPlatformCode = 192 + 24;
constexpr double kStage10LiftRiseSpeed = -0.9;
// The camera's bottom bound keeps 32 px below the lift's centre, moves 5 px a
// frame toward its target and always leaves a whole view (400 px) below the
// top bound.
constexpr double kCameraBelowLift = 32;
constexpr int32_t kCameraBoundStep = 5;
// A flyer whose body comes within 2 px of the deck is put back 3 px above it
// and sent straight up.
constexpr double kDeckClearance = 2;
constexpr double kDeckRestore = 3;
constexpr double kSentUpSpeed = 2.2;
constexpr double kUpward = 768;
// A bomber from this sub-state on is diving and goes where it dives.
constexpr int16_t kBomberDive = 2;

// The start sound counts as running from the frame it is asked for: it is
// only started when the frame is presented, and the loop must wait for it.
bool IsGearStartSoundRunning() {
  return SeRequested[SE_STAGE_0] != 0 || IsSoundEffectPlaying(SE_STAGE_0);
}

void PullCameraBoundWithLift(const Enemy& lift) {
  const bool inStretch = PlayerX >= kGearLiftStartX && PlayerX <= kGearLiftStretchEndX;
  const int32_t target = inStretch ? TruncateToInt(lift.y + kCameraBelowLift) : StageBoundBottom;
  CameraBoundBottom = ApproachInt(CameraBoundBottom, kCameraBoundStep, target);
  if (CameraBoundBottom < CameraBoundTop + kViewHeight) {
    CameraBoundBottom = CameraBoundTop + kViewHeight;
  }
}

void HoldAboveLiftDeck(Enemy& flyer) {
  if (LiftLevel <= 0 || flyer.state != ENEMY_ACTIVE) return;
  if (flyer.y + flyer.boxDown < LiftLevel - kDeckClearance) return;
  flyer.y = LiftLevel - flyer.boxDown - kDeckRestore;
  flyer.speed = kSentUpSpeed;
  flyer.spawnAngle = kUpward;
}

}  // namespace

void UpdateStage10MovingPlatform(Enemy& platform) {
  if (platform.state == ENEMY_SPAWNED) {
    SetUpDeck(platform);
    return;
  }
  if (platform.state != ENEMY_ACTIVE) return;
  platform.lastSeenX = platform.x;
  platform.lastSeenY = platform.y;
  platform.vx = GetDifficulty() >= kHard ? kPlatformSpeedHard : kPlatformSpeed;
  platform.x += platform.vx;
  if (platform.x > kConveyorPlatformEndX) platform.state = ENEMY_FREE;
}

void UpdateStage10EnemyGenerator(Enemy& generator) {
  if (generator.state == ENEMY_SPAWNED) {
    generator.state = ENEMY_ACTIVE;
    return;
  }
  if (generator.state != ENEMY_ACTIVE) return;
  if (CurrentScene > kGeneratorLastScene) {
    generator.state = ENEMY_FREE;
    return;
  }
  const int32_t interval = GetDifficulty() >= kHard ? kGeneratorIntervalHard : kGeneratorInterval;
  if (generator.frameCount % interval == 0) {
    SpawnEnemyBasic(kPlatformCode, generator.x, generator.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
}

void UpdateStage10GearLift(Enemy& lift) {
  if (lift.state == ENEMY_SPAWNED) {
    lift.vy = 0;
    SetUpDeck(lift);
    return;
  }
  if (lift.state != ENEMY_ACTIVE) return;
  lift.lastSeenX = lift.x;
  lift.lastSeenY = lift.y;
  LiftLevel = lift.y - kDeckUp;
  lift.y += lift.vy;
  if (GetPlayerHitCircleX(0) > kGearLiftStartX && lift.y > kGearLiftTopY) {
    if (lift.vy == 0) PlaySoundEffect(SE_STAGE_0);
    lift.vy = kStage10LiftRiseSpeed;
  }
  if (lift.vy == kStage10LiftRiseSpeed && !IsGearStartSoundRunning()) {
    SetSoundEffectLoop(SE_STAGE_1, true);
  }
  if (lift.y <= kGearLiftTopY) {
    if (lift.vy < 0) {
      SetSoundEffectLoop(SE_STAGE_1, false);
      PlaySoundEffect(SE_STAGE_2);
    }
    lift.vy = 0;
  }
  PullCameraBoundWithLift(lift);
}

void UpdateStage10LiftDrone(Enemy& drone) {
  UpdateArea1Type07Drone(drone);
  HoldAboveLiftDeck(drone);
}

void UpdateStage10LiftBomber(Enemy& bomber) {
  UpdateArea1Type10Bomber(bomber);
  if (bomber.subState < kBomberDive) HoldAboveLiftDeck(bomber);
}

void RegisterStage10ConveyorsAndGearLift() {
  RouteStageEnemy(10, 24, UpdateStage10MovingPlatform);
  RouteStageEnemy(10, 25, UpdateStage10GearLift);
  RouteStageEnemy(10, 26, UpdateStage10EnemyGenerator);
  RouteStageEnemy(10, 27, UpdateStage10LiftDrone);
  RouteStageEnemy(10, 28, UpdateStage10LiftBomber);
}
