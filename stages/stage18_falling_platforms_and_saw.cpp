// Stage 18: the hanging platforms and their chains, the scaffold lifts of
// the escape and the giant saw that chases them.
#include "stages/stage18_falling_platforms_and_saw.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/wheel_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr int16_t kSawStage = 18;

constexpr int16_t kChainPartType = 27;
// The saw: foreground band, type 26.
constexpr int32_t kGiantSawCode = 192 + 26;

// ---- the hanging platforms ------------------------------------------------------
// A deck 96 px wide, 16 px above its centre and 12 below, hung on two
// chains 80 px apart whose centres hang 144 px above it.
constexpr int16_t kPlatformHalfWidth = 48;
constexpr int16_t kPlatformUp = 16;
constexpr int16_t kPlatformDown = 12;
constexpr double kPlatformMargin = 48;
constexpr PartTreeRow kChains[] = {
    {PartList::kFront, 0, kChainPartType, -40, -144, 0, -1, 0},
    {PartList::kFront, 1, kChainPartType, 40, -144, 0, -1, 0},
};

// A chain bursts into eight fragments 30 px apart along it, from 112 px
// above its centre down, flung up and out at 4-5.9 px a frame.
constexpr double kChainMargin = 128;
constexpr int kChainFragments = 8;
constexpr double kFirstFragmentAbove = 112;
constexpr double kFragmentSpacing = 30;
constexpr int16_t kFragmentFanFrom = 640;  // left-up, through up, to right-up
constexpr int kFragmentFanWidth = 257;
constexpr int16_t kFragmentLayer = 1;

// A fragment: one of four pictures, kept while its clock steps; it falls
// and fades as debris does.
constexpr int kShardPictures = 4;
constexpr int16_t kShardMargin = 19;
constexpr int16_t kShardFrameStep = 4;
constexpr int16_t kShardFrames = 6;

// ---- the lifts ------------------------------------------------------------------
// A deck 192 px wide; a car stands on four train wheels 22 px below its
// centre, a coupling frame is 16 px further left and has none.
constexpr int16_t kScaffoldLiftHalfWidth = 96;
constexpr int16_t kLiftUp = 16;
constexpr int16_t kLiftDown = 12;
constexpr double kLiftMargin = 96;
constexpr double kLiftRaise = 16;
constexpr double kCouplingShift = 16;
constexpr int16_t kCarPicture = 0;
constexpr int16_t kCouplingPicture = 2;
constexpr double kLiftSpeedStep = 0.1;
// A lift is gone once it is this far right of the camera's right bound.
constexpr double kLiftGoneBeyond = 96;

// ---- the saw --------------------------------------------------------------------
constexpr double kSawMargin = 224;
constexpr double kSawDespawnMargin = 448;
constexpr int16_t kSawHalfWidth = 224;
constexpr int16_t kSawUp = 16;
// It enters 64 px above the view, its rim just out of sight.
constexpr double kSawEntryAbove = 64;
constexpr double kSawGravity = 0.24f;
constexpr int16_t kSawLandingShake = 40;
constexpr double kSawLandingBlastX = 48;
// It grinds on the spot for 48 frames, then gathers speed.
constexpr int32_t kSawGrindFrames = 48;
constexpr double kSawSpeedStep = 0.1;
constexpr double kSawSpinTop = 12;
constexpr double kSawSpinStep = 1;
constexpr int32_t kSawSparkEvery = 3;
constexpr double kSawGoneBeyond = 224;

void SpawnChainFragments(const EnemyPart& chain) {
  for (int i = 0; i < kChainFragments; ++i) {
    const int32_t speedSteps = GameRandom() % 24;
    const int32_t fan = GameRandom() % kFragmentFanWidth;
    const int16_t drawAngle = RandomAngle();
    const double speed = (speedSteps + 48) / 12.0;
    const double y = chain.y - kFirstFragmentAbove + kFragmentSpacing * i;
    SpawnEffectDecelerating(EFFECT_STAGE_A, chain.x, y, drawAngle,
                            static_cast<int16_t>(kFragmentFanFrom + fan), speed, kFragmentLayer);
  }
}

void SetUpHangingPlatform(Enemy& platform) {
  platform.frame = 0;
  platform.state = ENEMY_ACTIVE;
  platform.viewMargin = kPlatformMargin;
  platform.despawnMargin = kPlatformMargin;
  if (!SetUpSolidBlock(platform, kPlatformHalfWidth, kPlatformUp, kPlatformDown)) return;
  KeepBlockPosition(platform);
  BuildPartTree(platform, kChains);
}

void SetUpLift(Enemy& lift) {
  const int16_t variant = lift.frame;
  Stage18LiftVariant(lift) = variant;
  Stage18LiftSpawnVariant(lift) = variant;
  lift.state = ENEMY_ACTIVE;
  lift.viewMargin = kLiftMargin;
  lift.despawnMargin = -1;
  lift.y -= kLiftRaise;
  if (!SetUpSolidBlock(lift, kScaffoldLiftHalfWidth, kLiftUp, kLiftDown)) return;
  lift.point0X = lift.point0Y = lift.y;
  if (variant == LIFT_CAR || variant == LIFT_LEAD) {
    lift.frame = kCarPicture;
    if (!BuildPartTree(lift, kFourTrainWheels)) return;
  } else {
    lift.frame = kCouplingPicture;
    lift.x -= kCouplingShift;
  }
  // Kept after the coupling's shift, so that its first frame does not carry
  // whatever stands on it by the shift.
  KeepBlockPosition(lift);
  StageScratch[0] = kStage18EscapeStartX;
  StageScratch[1] = kStage18LiftStartX;
}

// The mech stands on the ground (or on a lift) with its first hit circle at
// least this far right.
bool MechStandsFrom(double x) { return PlayerAirState == 0 && GetPlayerHitCircleX(0) >= x; }

void LetTheSawLoose(Enemy& lead) {
  StageEventFlags[0] = 2;
  if (SawReleased(lead) != 0) return;
  SawReleased(lead) = 1;
  SpawnEnemyBasic(kGiantSawCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void RunLeadLift(Enemy& lead) {
  if (MechStandsFrom(StageScratch[0]) && StageEventFlags[0] < 0) StageEventFlags[0] = 0;
  if (StageEventFlags[0] < 0 || !MechStandsFrom(StageScratch[1])) return;
  if (lead.vx == 0) PlaySoundEffect(SE_STAGE_3);
  lead.vx = ApproachDouble(lead.vx, kLiftSpeedStep, kStage18LiftTopSpeed);
  if (IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) LetTheSawLoose(lead);
}

void RunFollowingLift(Enemy& lift) {
  if (StageEventFlags[0] < 0 || !MechStandsFrom(StageScratch[1])) return;
  lift.vx = ApproachDouble(lift.vx, kLiftSpeedStep, kStage18LiftTopSpeed);
}

void SetUpGiantSaw(Enemy& saw) {
  saw.state = ENEMY_ACTIVE;
  saw.viewMargin = kSawMargin;
  saw.despawnMargin = kSawDespawnMargin;
  // The body neither touches nor takes shots: the hub takes them to no
  // effect and the spokes kill on contact.
  saw.contactMode = 0;
  SetEnemyBodyBox(saw, kSawHalfWidth, kSawUp, static_cast<int16_t>(kStage18SawRadius), -1);
  saw.frame = 0;
  saw.speed = 0;
  if (!BuildWheelHubAndSpokes(saw)) return;
  SawRolling(saw) = 0;
  SawRollingFrames(saw) = 0;
  saw.x = kStage18SawX;
  saw.y = -CameraY - kStage18SawRadius - kSawEntryAbove;
  SawRollingY(saw) = kStage18RailTopY - kStage18SawRadius;
  SawSpinSpeed(saw) = 0;
}

void DropSaw(Enemy& saw) {
  saw.vy += kSawGravity;
  if (saw.y < SawRollingY(saw)) return;
  saw.y = SawRollingY(saw);
  SawRolling(saw) = 1;
  StartScreenShake(kSawLandingShake);
  saw.vy = 0;
  const double railY = saw.y + kStage18SawRadius;
  SpawnMediumCollapseExplosion(saw.x - kSawLandingBlastX, railY, false, 1);
  SpawnMediumCollapseExplosion(saw.x + kSawLandingBlastX, railY, false, 1);
}

// Two sparks flung back from where the saw grinds on the rails.
void ThrowSawSparks(const Enemy& saw) {
  for (int k = 0; k < 2; ++k) {
    const int32_t speedSteps = GameRandom() % 6;
    const int32_t fan = GameRandom() % 129;
    const int32_t spread = GameRandom() % 41;
    SpawnEffect(EFFECT_SPARK, saw.x - 20 + spread, saw.y + kStage18SawRadius, 0,
                static_cast<int16_t>(704 - fan), 8.0 + speedSteps, 1, 1.0);
  }
}

void RollSaw(Enemy& saw) {
  SawRollingFrames(saw) += 1;
  if (SawRollingFrames(saw) == kSawGrindFrames) PlaySoundEffect(SE_STAGE_2);
  if (SawRollingFrames(saw) <= kSawGrindFrames) {
    ThrowSawSparks(saw);
  } else {
    saw.vx = ApproachDouble(saw.vx, kSawSpeedStep, kStage18SawTopSpeed);
    if (saw.frameCount % kSawSparkEvery == 0) ThrowSawSparks(saw);
  }
  if (saw.frameCount % 2 == 0) {
    const int16_t angle = RandomAngle();
    const int32_t spread = GameRandom() % 41;
    SpawnEffect(EFFECT_EXHAUST_PUFF, saw.x - 20 + spread, saw.y + kStage18SawRadius, angle, 0,
                0.0, 1, 1.0);
  }
  SawSpinSpeed(saw) = ApproachDouble(SawSpinSpeed(saw), kSawSpinStep, kSawSpinTop);
}

}  // namespace

void UpdateStage18HangingPlatform(Enemy& platform) {
  if (!BeginBlockFrame(platform, SetUpHangingPlatform)) return;
  if (HangingPlatformFalling(platform) == 0) {
    if (IsBlockStoodOn(platform)) {
      HangingPlatformFalling(platform) = 1;
      PlaySoundEffect(SE_STAGE_1);
    }
  }
  if (HangingPlatformFalling(platform) != 1) return;
  const EnemyPart* first = GetFrontPart(platform, 0);
  if (first != nullptr && first->state == PART_ACTIVE) {
    for (int slot = 0; slot < 2; ++slot) {
      if (EnemyPart* chain = GetFrontPart(platform, slot)) chain->state = PART_DESTROYED;
    }
  }
  DropBlockOutOfView(platform);
}

void UpdateStage18ChainPart(EnemyPart& chain) {
  if (chain.state == PART_CREATED) {
    chain.state = PART_ACTIVE;
    chain.viewMargin = kChainMargin;
  }
  if (chain.state == PART_DESTROYED) {
    SpawnChainFragments(chain);
    chain.state = PART_FREE;
    return;
  }
  if (chain.state == PART_ACTIVE && chain.owner != nullptr) PlacePartOnOwner(chain);
}

void UpdateStage18ChainShardEffect(int16_t slot) {
  Effect& shard = EffectTable[slot];
  if (shard.state == EFFECT_SPAWNED) {
    shard.state = EFFECT_RUNNING;
    shard.blendMode = kEffectBlendAlpha;
    shard.blendValue = 255;
    ChainShardPicture(shard) = static_cast<int16_t>(GameRandom() % kShardPictures);
    shard.margin = kShardMargin;
  }
  AnimateEffectDebris(slot, kShardFrameStep, kShardFrames);
  shard.frame = ChainShardPicture(shard);
}

void UpdateStage18Lift(Enemy& lift) {
  if (!BeginBlockFrame(lift, SetUpLift)) return;
  lift.x += lift.vx;
  if (lift.x > CameraBoundRight + kLiftGoneBeyond) {
    lift.state = ENEMY_FREE;
    return;
  }
  if (Stage18LiftVariant(lift) == LIFT_LEAD) {
    RunLeadLift(lift);
  } else {
    RunFollowingLift(lift);
  }
  HoldStageClearCounter();
}

void UpdateStage18GiantSaw(Enemy& saw) {
  if (saw.state == ENEMY_SPAWNED) {
    SetUpGiantSaw(saw);
    return;
  }
  if (saw.state != ENEMY_ACTIVE) return;
  if (SawRolling(saw) == 0) {
    DropSaw(saw);
  } else {
    RollSaw(saw);
  }
  saw.spawnAngle = WrapAngle(saw.spawnAngle + SawSpinSpeed(saw));
  saw.bodyAngle = TruncateAngle(saw.spawnAngle);
  saw.x += saw.vx;
  saw.y += saw.vy;
  if (saw.x > ViewRightEdgeX() + kSawGoneBeyond) {
    saw.state = ENEMY_FREE;
    return;
  }
  HoldStageClearCounter();
}

void RegisterStage18FallingPlatformsAndSaw() {
  RouteStageEnemy(kSawStage, 24, UpdateStage18HangingPlatform);
  RouteStageEnemy(kSawStage, 25, UpdateStage18Lift);
  RouteStageEnemy(kSawStage, 26, UpdateStage18GiantSaw);
  RouteWheelParts(kSawStage);
  RouteStagePart(kSawStage, kChainPartType, UpdateStage18ChainPart);
  RouteStageEffect(kSawStage, EFFECT_STAGE_A, UpdateStage18ChainShardEffect);
}
