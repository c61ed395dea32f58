// Stage 42: the walker, the final boss's first form: its part tree, the
// caption it types, its strides, its stagger and collapse, and the release
// of the flying form from its wreck.
#include "stages/stage42_walker_boss.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage42_set.h"
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

// The back list: the back arm with the rocket fist (its launcher before the
// fist and the jet that hang on it), the back leg, the body with the core's
// frame, the core and its cover, the waist and the two lasers. The front
// list: the front leg, the front arm with its launcher, fist and jet, and
// the shoulder.
const PartTreeRow kStage42WalkerParts[kStage42WalkerPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, variant
    {PartList::kBack, kStage42WalkerBackUpperArmSlot, kStage42ArmPartType, 37, -107, 0, -1, 0},
    {PartList::kBack, kStage42WalkerBackForearmSlot, kStage42ArmPartType, 57, 0, 0,
     kStage42WalkerBackUpperArmSlot, 1},
    {PartList::kBack, kStage42WalkerBackLauncherSlot, kStage42LauncherPartType, 70, 0, 0,
     kStage42WalkerBackForearmSlot, 0},
    {PartList::kBack, kStage42WalkerBackFistSlot, kStage42FistPartType, 70, 0, 0,
     kStage42WalkerBackLauncherSlot, 0},
    {PartList::kBack, kStage42WalkerBackFistJetSlot, kStage42BodyPartType, -50, 0, 0,
     kStage42WalkerBackLauncherSlot, 8},
    {PartList::kBack, kStage42WalkerBackHipSlot, kStage42LegPartType, 0, 0, 256, -1, 0},
    {PartList::kBack, kStage42WalkerBackThighSlot, kStage42LegPartType, 108, 0, 256,
     kStage42WalkerBackHipSlot, 1},
    {PartList::kBack, kStage42WalkerBackFootSlot, kStage42LegPartType, 146, 0, 256,
     kStage42WalkerBackThighSlot, 2},
    {PartList::kBack, kStage42WalkerBodySlot, kStage42BodyPartType, 0, -93, 0, -1, 0},
    {PartList::kBack, kStage42WalkerCoreFrameSlot, kStage42CorePartType, -52, -5, 0,
     kStage42WalkerBodySlot, 4},
    {PartList::kBack, kStage42WalkerCoreSlot, kStage42CorePartType, -52, -5, 0,
     kStage42WalkerBodySlot, 0},
    {PartList::kBack, kStage42WalkerCoverSlot, kStage42CorePartType, -37, -14, 0,
     kStage42WalkerBodySlot, 5},
    {PartList::kBack, kStage42WalkerWaistSlot, kStage42BodyPartType, 0, 73, 0,
     kStage42WalkerBodySlot, 1},
    {PartList::kBack, kStage42WalkerFirstLaserSlot, kStage42LaserPartType, 27, -34, 512,
     kStage42WalkerBodySlot, 0},
    {PartList::kBack, kStage42WalkerSecondLaserSlot, kStage42LaserPartType, 27, -34, 512,
     kStage42WalkerBodySlot, 0},
    {PartList::kFront, kStage42WalkerFrontHipSlot, kStage42LegPartType, 0, 0, 768, -1, 0},
    {PartList::kFront, kStage42WalkerFrontThighSlot, kStage42LegPartType, 108, 0, 768,
     kStage42WalkerFrontHipSlot, 1},
    {PartList::kFront, kStage42WalkerFrontFootSlot, kStage42LegPartType, 146, 0, 768,
     kStage42WalkerFrontThighSlot, 2},
    {PartList::kFront, kStage42WalkerFrontUpperArmSlot, kStage42ArmPartType, 37, -107, 0, -1, 0},
    {PartList::kFront, kStage42WalkerFrontForearmSlot, kStage42ArmPartType, 57, 0, 0,
     kStage42WalkerFrontUpperArmSlot, 1},
    {PartList::kFront, kStage42WalkerFrontLauncherSlot, kStage42LauncherPartType, 70, 0, 0,
     kStage42WalkerFrontForearmSlot, 0},
    {PartList::kFront, kStage42WalkerFrontFistSlot, kStage42FistPartType, 70, 0, 0,
     kStage42WalkerFrontLauncherSlot, 0},
    {PartList::kFront, kStage42WalkerFrontFistJetSlot, kStage42BodyPartType, -50, 0, 0,
     kStage42WalkerFrontLauncherSlot, 8},
    {PartList::kFront, kStage42WalkerShoulderSlot, kStage42ShoulderPartType, 52, -152, 0, -1, 0},
};

namespace {

// What the walker writes into its core's trigger (1 opens it: a target from
// then on) and its cover's (2 swings it open, 1 shuts it).
constexpr int16_t kStage42WalkerOpensCore = 1;
constexpr int16_t kStage42WalkerOpensCover = 2;
constexpr int16_t kStage42WalkerShutsCover = 1;

// The body: armour that only its core can end, a narrow box standing on the
// ground, never drawn itself (its parts are what shows).
constexpr int16_t kStage42WalkerHalfWidth = 8;
constexpr int16_t kStage42WalkerBoxUp = 16;
constexpr int16_t kStage42WalkerBoxDown = 32;
constexpr int16_t kStage42WalkerContactHalfWidth = 24;
constexpr double kStage42WalkerStandOnCell = 16;

constexpr double kStage42WalkerStrideSpeed = 3.2;
constexpr double kStage42TargetArrival = 16;
constexpr int16_t kStage42WalkTurnStep = 8;

// The stagger: a blast somewhere on the body every 32 frames.
constexpr int32_t kStage42StaggerBlastEvery = 32;
constexpr int32_t kStage42StaggerScatterX = 129, kStage42StaggerScatterY = 201;
constexpr double kStage42StaggerCentreX = 64, kStage42StaggerCentreY = 100;
constexpr int16_t kStage42StaggerShake = 4;

// The wreck: its fall gains 0.072 a frame (the wreck fall's 0.12 less
// this), a blast on it every 16 frames while it falls in view.
constexpr double kStage42WreckLift = 0.048;
constexpr int32_t kStage42WreckBlastEvery = 16;
constexpr int16_t kStage42WreckShake = 60;
constexpr int16_t kStage42FadedMusicSlot = 1;

constexpr int32_t kStage42FlyingFormCode = SpawnCode(BAND_NORMAL_A, kStage42FlyingBossType);

bool LiftHasArrived() {
  return StageEventFlags[kStage42LiftProgressFlag] >= kStage42LiftArrived;
}

void WriteCaption(const char* text, size_t length) {
  const size_t n = std::min(length, static_cast<size_t>(kBossCaptionSize - 1));
  std::memcpy(BossCaption, text, n);
  BossCaption[n] = '\0';
}

// One more character of the name every 4 frames from frame 8 (frame 8 "&",
// frame 68 the whole name), the line emptied at frame 320.
void TypeCaption(int32_t frameCount) {
  constexpr size_t kLength = sizeof(kStage42WalkerCaption) - 1;
  constexpr int32_t kLastFrame =
      kStage42CaptionFirstFrame + (static_cast<int32_t>(kLength) - 1) * kStage42CaptionEvery;
  if (frameCount == kStage42CaptionClearFrame) {
    WriteCaption("", 0);
    return;
  }
  if (frameCount < kStage42CaptionFirstFrame || frameCount > kLastFrame) return;
  if ((frameCount - kStage42CaptionFirstFrame) % kStage42CaptionEvery != 0) return;
  const int32_t shown = (frameCount - kStage42CaptionFirstFrame) / kStage42CaptionEvery + 1;
  WriteCaption(kStage42WalkerCaption, static_cast<size_t>(shown));
}

void SetUpWalker(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 0;
  e.despawnMargin = -1;  // never despawned
  SetEnemyHitPoints(e, -1, 1);
  SetEnemyBodyBox(e, kStage42WalkerHalfWidth, kStage42WalkerBoxUp, kStage42WalkerBoxDown, -1);
  e.contactHalfWidth = kStage42WalkerContactHalfWidth;
  e.pushFactor = 0;
  e.frame = -1;  // the body itself is never drawn
  e.speed = 0;
  e.y = e.y + kStage42WalkerStandOnCell - e.boxDown;
  e.y += kStage42WalkerBelowCell;  // on the lowered lift
  InitEnemyFacing(e);
  if (!BuildPartTree(e, kStage42WalkerParts)) return;  // the part pool is full
  Stage42WalkerChooseTarget(e) = 1;
  e.facing = 0;
  RequestedSlot = 0;  // the boss track, from its intro
}

// The core opens once the lift has arrived; the cover swings open with it.
void OpenCore(const Enemy& e) {
  EnemyPart* core = GetBackPart(e, kStage42WalkerCoreSlot);
  if (core == nullptr || core->trigger != 0 ||
      StageEventFlags[kStage42LiftProgressFlag] <= kStage42LiftRising) {
    return;
  }
  core->trigger = kStage42WalkerOpensCore;
  if (EnemyPart* cover = GetBackPart(e, kStage42WalkerCoverSlot)) {
    cover->trigger = kStage42WalkerOpensCover;
  }
}

// What its parts are busy with, for its own stride and the parts' turns.
void ReadBusyParts(Enemy& e) {
  Stage42WalkerLasersBusy(e) = GetPartTrigger(GetBackPart(e, kStage42WalkerFirstLaserSlot)) +
                               GetPartTrigger(GetBackPart(e, kStage42WalkerSecondLaserSlot));
  Stage42WalkerRocketFistOut(e) = GetPartTrigger(GetBackPart(e, kStage42WalkerBackLauncherSlot));
  Stage42WalkerArmAttack(e) = GetPartTrigger(GetFrontPart(e, kStage42WalkerFrontForearmSlot));
}

// The point it walks to: 540 px from the mech on its side for the first 600
// of every 1200 frames, 400 px for the rest, inside the view.
double WalkTargetX(const Enemy& e) {
  const double distance = e.frameCount % kStage42WalkerDistanceCycle <= kStage42WalkerFarHalf
                              ? kStage42WalkerFarDistance
                              : kStage42WalkerNearDistance;
  return GetApproachTargetX(e.x, distance, static_cast<int16_t>(2 * e.boxHalfWidth), 0);
}

int32_t FootLift(const EnemyPart* thigh) {
  return thigh != nullptr ? Stage42ThighFootLift(*thigh) : 0;
}

// Explosions about the body while it staggers, the cover shut over the
// dead core.
void BurnWhileStaggering(const Enemy& e) {
  if (EnemyPart* cover = GetBackPart(e, kStage42WalkerCoverSlot)) {
    cover->trigger = kStage42WalkerShutsCover;
  }
  if (e.frameCount % kStage42StaggerBlastEvery != 0) return;
  const EnemyPart* body = GetBackPart(e, kStage42WalkerBodySlot);
  const double bodyX = body != nullptr ? body->x : e.x;
  const double bodyY = body != nullptr ? body->y : e.y;
  const int32_t dy = GameRandom() % kStage42StaggerScatterY;
  const int32_t dx = GameRandom() % kStage42StaggerScatterX;
  SpawnMediumExplosion(bodyX + dx - kStage42StaggerCentreX, bodyY + dy - kStage42StaggerCentreY,
                       false);
  StartScreenShake(kStage42StaggerShake);
}

// One frame on its feet: fighting (state 2) or staggering left with its
// core gone (state 3), until it collapses.
void Stride(Enemy& e) {
  TypeCaption(e.frameCount);
  OpenCore(e);
  ReadBusyParts(e);
  const int16_t heldDir = e.moveDir;
  const double startX = e.x;
  const double target = WalkTargetX(e);
  AlertEnemy(e);

  bool collapses = false;
  const bool chose = Stage42WalkerChooseTarget(e) == 1;
  if (chose) {
    e.lastSeenX = PlayerX;
    e.lastSeenY = PlayerY;
    const double t = std::max(target, kStage42WalkerLeftmostTarget);
    SetEnemyMoveDirTowardX(e, t);
    if (e.state == ENEMY_DESTROYED) {
      if (e.x > kStage42WalkerCollapseX) {
        e.moveDir = -1;
      } else {
        collapses = true;
        e.state = ENEMY_WRECK_FALLING;
      }
    } else if (std::fabs(e.x - t) <= kStage42TargetArrival) {
      e.moveDir = 0;
    }
    if (e.moveDir != 0) Stage42WalkerChooseTarget(e) = 0;
  } else {
    e.moveDir = e.lastMoveDir;
  }

  double speed = kStage42WalkerStrideSpeed;
  // The front hip's pause between steps; its last frame asks for a new point.
  const int16_t stepPause = GetPartTrigger(GetFrontPart(e, kStage42WalkerFrontHipSlot));
  if (stepPause > 0) {
    speed = 0;
    if (stepPause == 1) Stage42WalkerChooseTarget(e) = 1;
  }
  if (FootLift(GetBackPart(e, kStage42WalkerBackThighSlot)) == 0 &&
      FootLift(GetFrontPart(e, kStage42WalkerFrontThighSlot)) == 0) {
    Stage42WalkerChooseTarget(e) = 1;
  }
  if (e.state == ENEMY_ACTIVE) {
    // It stands while the rocket fist is out, and sets off on no new stride
    // while a laser or the front arm is at work.
    if (Stage42WalkerRocketFistOut(e) != 0) speed = 0;
    if (chose && (Stage42WalkerLasersBusy(e) != 0 || Stage42WalkerArmAttack(e) != 0)) speed = 0;
  }
  if (e.grounded == 1) e.moveDir = heldDir;
  if (!LiftHasArrived()) speed = 0;
  MoveGroundEnemy(e, {.hintMode = 2,
                      .heldDir = heldDir,
                      .speed = speed,
                      .turnStep = kStage42WalkTurnStep,
                      .solidOnly = 1});

  if (e.state < ENEMY_WRECK_FALLING) {
    // The legs raise the body again during the parts' update.
    e.visualOffsetY2 = e.visualOffsetY;
    e.visualOffsetY = 0;
  }
  e.carryDX = e.x - startX;
  if (e.state == ENEMY_DESTROYED) BurnWhileStaggering(e);
  if (collapses) {
    CollapseGreatWalker(e);
    e.subState = 0;
    PlaySoundEffect(SE_ROBOT_DOWN);
  }
}

void OpenTheFloor() {
  for (int16_t col = kStage42OpenedFirstCol; col <= kStage42OpenedLastCol; ++col) {
    for (int16_t row = kStage42OpenedFirstRow; row <= kStage42OpenedLastRow; ++row) {
      SetTile(col, row, kEmptyTile);
    }
  }
}

// The wreck falls, lands with the boss's death blast, and on frame 48 lets
// the flying form out; it stays until the flight has climbed away.
void FallAsWreck(Enemy& e) {
  WriteCaption("", 0);
  const bool wasAirborne = e.airborne == 1;
  FallEnemyWreck(e, 1, 0, -1);
  e.vy -= kStage42WreckLift;
  if (wasAirborne && e.airborne == 0) {
    SpawnLargeExplosion(e.x, e.y, true, 1);
    PlaySoundEffect(SE_BOSS_DEATH);
    ProjectileClearTimer = kProjectileClearFrames;
    StartScreenShake(kStage42WreckShake);
    ArmScrollUnlock(0);
  } else if (e.airborne != 0 && !IsOffScreen(e.x, e.y, e.viewMargin, 1) &&
             e.frameCount % kStage42WreckBlastEvery == 0) {
    SpawnMediumExplosion(e.x, e.y, false);
  }
  if (e.frameCount == kStage42ReleaseFrame) {
    FadingSlot = kStage42FadedMusicSlot;
    e.subState = kStage42WalkerReleased;
    OpenTheFloor();
    // The fixed slot is taken whoever holds it (its holder is ended
    // properly first); should it be the walker's own, the walker is gone.
    const Enemy* flying = SpawnEnemyBasic(kStage42FlyingFormCode, e.x, e.y, 0, 0, 0, 0,
                                          kStage42FlyingBossSlotParam, 0, 0, 0, 0);
    if (flying == &e) return;
  }
  if (FlightMode == 1 && e.frameCount > kStage42ReleaseFrame &&
      -CameraY < kStage42WreckGoneAboveY) {
    e.state = ENEMY_FREE;
  }
}

}  // namespace

void UpdateStage42WalkerBoss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpWalker(e);
      break;
    case ENEMY_ACTIVE:
    case ENEMY_DESTROYED:
      Stride(e);
      break;
    case ENEMY_WRECK_FALLING:
      FallAsWreck(e);
      break;
    default:
      break;
  }
}

void RegisterStage42WalkerBoss() {
  RouteStageEnemy(kStage42, kStage42WalkerBossType, UpdateStage42WalkerBoss);
}
