// Stage 19: the gun walker on the train and its parts.
#include "stages/stage19_gun_walker_boss.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"

// The walker, built from the hips down: each thigh hangs from the hip, its
// shin 56 px along it and its foot 92 px along the shin. The cannon rides
// its back, the aimed gun's barrel turns on its base, the fixed gun sits
// beside the base.
const PartTreeRow kTrainBossParts[kTrainBossPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, role
    {PartList::kBack, kTrainBossBackThighSlot, kStage19BossLegType, 0, 0, 256, -1, 0},
    {PartList::kBack, kTrainBossBackShinSlot, kStage19BossLegType, 56, 0, 256, kTrainBossBackThighSlot, 1},
    {PartList::kBack, kTrainBossBackFootSlot, kStage19BossLegType, 92, 0, 256, kTrainBossBackShinSlot, 2},
    {PartList::kFront, kTrainBossCannonSlot, kStage19BossCannonType, -61, -12, 0, -1, 0},
    {PartList::kFront, kTrainBossFrontThighSlot, kStage19BossLegType, 0, 0, 768, -1, 0},
    {PartList::kFront, kTrainBossFrontShinSlot, kStage19BossLegType, 56, 0, 768, kTrainBossFrontThighSlot, 1},
    {PartList::kFront, kTrainBossFrontFootSlot, kStage19BossLegType, 92, 0, 768, kTrainBossFrontShinSlot, 2},
    {PartList::kFront, kTrainBossGunBaseSlot, kStage19BossAimedGunType, 0, -61, 256, -1, 0},
    {PartList::kFront, kTrainBossGunBarrelSlot, kStage19BossAimedGunType, 56, 0, 0, kTrainBossGunBaseSlot, 1},
    {PartList::kFront, kTrainBossFixedGunSlot, kStage19BossFixedGunType, 0, -61, 256, -1, 0},
};

namespace {

constexpr int16_t kTrainBossStage = 19;

// ---- the walker ------------------------------------------------------------------

constexpr int32_t kTrainBossHp = 18400;
constexpr HitCircleRow kBodyCircles[] = {{56, -27, -34}, {18, -92, -7}};
constexpr double kLeapSpeed = -6.4;  // out of the wheel's wreck
constexpr double kWalkBackSpeed = 3.2;
constexpr double kWalkForwardSpeed = 1.6;
// A phase ends when its frame count passes these.
constexpr int32_t kFirstWalkBackFrames = 90;
constexpr int32_t kWalkBackFrames = 60;
constexpr int32_t kHoldFrames = 320;
constexpr int32_t kWalkForwardFrames = 120;
constexpr int32_t kFastHoldFrames = 360;
constexpr int16_t kGunWalkerLandingShake = 16;
constexpr int16_t kRecoveryDepth = 64;
constexpr int16_t kRecoveryStep = 4;
constexpr int16_t kWreckTilt = 832;

// ---- the legs ----------------------------------------------------------------------

constexpr HitCircleRow kLegCircles[] = {{24, 10, -4}, {24, 48, -6}, {24, 86, -8}};
constexpr LegPairStride kStride = {24, 0, 256, 128, 64, -1, 0};
constexpr double kGunWalkerFootReach = 50;
constexpr int32_t kMaxStepLift = 24;
constexpr int32_t kStepLiftStep = 4;
constexpr double kCrouchBounce = -28;
constexpr double kStandBounce = 4;
constexpr int32_t kFootSmokeEvery = 8;

// ---- the guns ----------------------------------------------------------------------

constexpr int16_t kBalanceColumn = 2;
constexpr int32_t kSlowInterval = 120;
constexpr int32_t kFastInterval = 60;
constexpr int16_t kMissileType = 1;  // the heavy rocket; its pattern picks its flight
constexpr int16_t kMissileAtTrigger = 5;
constexpr double kMissileRecoil = 16;
constexpr double kAimedGunTurn = 2;
constexpr double kGunArc = 192;  // either side of straight ahead

constexpr int32_t kCannonTick = 128;
constexpr double kCannonLowered = 96;
constexpr double kSweepCannonTurn = 4;
constexpr double kSweepCannonSweepTurn = 1.6;
constexpr double kSweepEndEasy = 1016;  // EASY and NORMAL
constexpr double kSweepEndHard = 1008;  // HARD and INSANE
constexpr double kSweepCannonMuzzle = 55;
constexpr double kCannonMuzzleSide = 22;
constexpr double kSweepBulletSpeed = 3.5;
constexpr double kSweepCannonRecoil = 6;

bool FacesRight(const Enemy& e) { return e.facing > 1; }
bool IsHolding(const Enemy& boss) {
  return TrainBossPhase(boss) == TRAIN_BOSS_HOLD || TrainBossPhase(boss) == TRAIN_BOSS_HOLD_FAST;
}

// ---- the walker's frame ------------------------------------------------------------

void SetUpTrainBoss(Enemy& e) {
  const TwoLeggedMechBuild build = {.hp = kTrainBossHp,
                                    .body = kBodyCircles,
                                    .boxDown = 32,
                                    .probeDistance = -1,
                                    .parts = kTrainBossParts,
                                    .boxHalfWidth = 8,
                                    .contactHalfWidth = 24,
                                    .viewMargin = 128,
                                    .despawnMargin = -1,
                                    .standsOnCell = false,
                                    .frontPartsMayGoBehind = false,
                                    .asksForBossTrack = false};
  // It leaps up out of the wheel's wreck.
  e.vx = 0;
  e.vy = kLeapSpeed;
  if (!SetUpTwoLeggedMech(e, build)) return;
  e.subState = 0;
  TrainBossFirstFrame(e) = 1;
  TrainBossPhase(e) = TRAIN_BOSS_LEAPING;
  TrainBossPhaseFrames(e) = 0;
  TrainBossRecovering(e) = 0;
  e.facing = 3;
  e.vx -= AutoScrollSpeed;
}

// The phase's walk, and its end after its frames: the next phase begins.
double StepPhase(Enemy& e) {
  if (e.airborne) {
    e.moveDir = 1;
    TrainBossPhaseFrames(e) = 0;
    return 0;
  }
  const int32_t frames = ++TrainBossPhaseFrames(e);
  double speed = 0;
  int32_t length = 0;
  switch (TrainBossPhase(e)) {
    case TRAIN_BOSS_WALK_BACK:
      e.moveDir = -1;
      speed = kWalkBackSpeed;
      length = e.subState == 1 ? kWalkBackFrames : kFirstWalkBackFrames;
      break;
    case TRAIN_BOSS_HOLD:
      length = kHoldFrames;
      break;
    case TRAIN_BOSS_WALK_FORWARD:
      e.subState = 1;
      e.moveDir = 1;
      speed = kWalkForwardSpeed;
      length = kWalkForwardFrames;
      break;
    case TRAIN_BOSS_HOLD_FAST:
      length = kFastHoldFrames;
      break;
    default:  // leaping: it waits for its landing
      return 0;
  }
  if (frames > length) {
    TrainBossPhase(e) = (TrainBossPhase(e) + 1) % 4;
    TrainBossPhaseFrames(e) = 0;
  }
  return speed;
}

void WalkTheRoof(Enemy& e) {
  e.vx += AutoScrollSpeed;
  const int16_t held = e.moveDir;
  const double startX = e.x;
  AlertEnemy(e);

  if (TrainBossFirstFrame(e) == 1) {
    e.moveDir = 1;
    TrainBossFirstFrame(e) = 0;
  } else {
    e.moveDir = e.lastMoveDir;
    if (e.grounded) e.moveDir = held;
  }
  const double speed = StepPhase(e);
  MoveGroundEnemy(e, {.hintMode = 2, .heldDir = held, .speed = speed, .turnStep = 8, .solidOnly = 1});

  // A landing: a quake, then the recovery, after which the cycle starts
  // again with the walk back.
  if (e.airbornePrev != 0 && e.airborne == 0) {
    StartScreenShake(kGunWalkerLandingShake);
    TrainBossRecovering(e) = 1;
  }
  if (TrainBossRecovering(e) == 1) {
    e.landingStun = ApproachShort(e.landingStun, kRecoveryStep, kRecoveryDepth);
    if (e.landingStun == kRecoveryDepth) {
      TrainBossPhase(e) = TRAIN_BOSS_WALK_BACK;
      TrainBossPhaseFrames(e) = 0;
      TrainBossRecovering(e) = 0;
    }
  } else {
    e.landingStun = ApproachShort(e.landingStun, 1, 0);
  }

  // The legs stand the body up again during the parts' update.
  e.visualOffsetY2 = e.visualOffsetY;
  e.visualOffsetY = 0;
  e.bodyAngle = 0;
  e.carryDX = e.x - startX;
  e.vx -= AutoScrollSpeed;
}

void Collapse(Enemy& e) {
  e.targetAngle = kWreckTilt;
  CollapseGreatWalker(e);
}

// The wreck drifts back at half the scroll speed, off the train, tilting
// forward as it falls; where it lands the stage's clear is armed.
void DropOffTheTrain(Enemy& e) {
  static constexpr SinkingWreckStyle kFall = {.lift = 0,
                                              .tiltToTarget = 1,
                                              .smokeEvery = 12,
                                              .unlockDirection = -1,
                                              .blastBelowView = true,
                                              .stopsMusic = false};
  e.x += AutoScrollSpeed / 2;
  SinkGreatWalkerWreck(e, kFall);
}

// ---- the guns' aim -------------------------------------------------------------------

double StraightAhead(const Enemy& e) { return FacesRight(e) ? 0 : 512; }

// Straight ahead while the walker has not noticed the mech; otherwise at
// the mech, within 192 of straight ahead turned with the body.
double WantedGunAngle(const EnemyPart& gun) {
  const Enemy& owner = *gun.owner;
  if (owner.awareness > kAwarenessNoticed) return StraightAhead(owner);
  const double angle = GetAngleTo(gun.x, GetPartVisualY(gun), PlayerAimX(), PlayerAimY());
  const int16_t ahead = static_cast<int16_t>(StraightAhead(owner));
  const int16_t arc = static_cast<int16_t>(kGunArc);
  return ClampAngleToArc(angle, WrapAngleInt(static_cast<int16_t>(ahead - arc)),
                         WrapAngleInt(static_cast<int16_t>(ahead + arc)), owner.bodyAngle);
}

// A missile gun's gate while the walker holds on the roof: once every 120
// of its frames in the first hold, every 60 in the second (scaled by the
// difficulty), at the start of the interval or half of it later.
void OpenMissileGate(EnemyPart& gun, bool halfPeriodLater) {
  const Enemy& owner = *gun.owner;
  if (!IsHolding(owner) || owner.airborne) return;
  const bool fast = TrainBossPhase(owner) == TRAIN_BOSS_HOLD_FAST;
  const int32_t interval = ScaleByDifficulty(fast ? kFastInterval : kSlowInterval, kBalanceColumn, false);
  const int32_t offset =
      halfPeriodLater ? ScaleByDifficulty((fast ? kFastInterval : kSlowInterval) / 2, kBalanceColumn, false) : 0;
  if (gun.frameCount % interval == offset && gun.trigger == 0) gun.trigger = 1;
}

// Once triggered the gun fires on its fifth count, whatever the walker's
// phase by then; it does not count during a stage clear.
void CountToMissile(EnemyPart& gun, double dx, double dy) {
  if (gun.trigger <= 0 || StageClearFlag != 0) return;
  gun.trigger += 1;
  if (gun.trigger != kMissileAtTrigger) return;
  SpawnEnemyMissile(kMissileType, gun.x + dx, GetPartVisualY(gun) + dy, TrainBossMissilePattern(gun),
                    gun.ownerSlot);
  gun.recoil = kMissileRecoil;
  gun.trigger = 0;
  TrainBossMissilePattern(gun) = (TrainBossMissilePattern(gun) + 1) % 4;
}

// ---- the leg's frame -----------------------------------------------------------------

bool IsCrouchPhase(const EnemyPart& leg) { return leg.phase > 832 || leg.phase < 192; }

// The foot points its toe as the leg swings back, lifts the leg's segments
// by their bounce and keeps the body standing.
void PlaceFoot(EnemyPart& foot) {
  foot.aimAngle = TurnAngleTowards(IsCrouchPhase(foot) ? 384 : 256, foot.aimAngle, 16);
  foot.drawAngle = foot.aimAngle;
  EnemyPart* shin = foot.parent;
  EnemyPart* thigh = shin != nullptr ? shin->parent : nullptr;
  for (EnemyPart* segment : {&foot, shin, thigh}) {
    if (segment == nullptr) continue;
    segment->visualOffsetY =
        static_cast<int16_t>(segment->visualOffsetY + TruncateToInt(TrainBossLegBounce(*segment)));
  }
  FootLength(foot) = kGunWalkerFootReach;
}

void LiftForTheStep(EnemyPart& leg) {
  Enemy& owner = *leg.owner;
  if (owner.airborne != 0 || owner.airbornePrev != 0) return;
  const int32_t role = WalkerLegRole(leg);
  if (role >= 1) {
    if (leg.phase >= 16 && leg.phase <= 384) {
      TrainBossLegLift(leg) = ApproachInt(TrainBossLegLift(leg), kStepLiftStep, kMaxStepLift);
      if (role == 1) leg.drawAngle = WrapAngle(leg.drawAngle - 64);
    } else {
      TrainBossLegLift(leg) = ApproachInt(TrainBossLegLift(leg), kStepLiftStep, 0);
    }
  }
  if (leg.frame == 5 && owner.landingStun == 0 &&
      std::abs(owner.visualOffsetY - owner.visualOffsetY2) > 20) {
    owner.visualOffsetY = owner.visualOffsetY2;
  }
}

}  // namespace

// ---- handlers ------------------------------------------------------------------------

void UpdateStage19TrainBoss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTrainBoss(e);
      break;
    case ENEMY_ACTIVE:
      WalkTheRoof(e);
      break;
    case ENEMY_DESTROYED:
      Collapse(e);
      break;
    case ENEMY_WRECK_FALLING:
      DropOffTheTrain(e);
      break;
    default:
      break;
  }
  UpdateBossGaugeFromEnemy(e);
}

void UpdateStage19BossLegPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpLegSegment(part, kLegCircles, 128);
    part.aimAngle = 256;
  }
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    StrideLegSegment(part, kStride);
    TrainBossLegBounce(part) = IsCrouchPhase(part)
                                   ? ApproachDouble(TrainBossLegBounce(part), 4, kCrouchBounce)
                                   : ApproachDouble(TrainBossLegBounce(part), 8, kStandBounce);
    if (part.frame == 5) PlaceFoot(part);
    LiftForTheStep(part);
    part.visualOffsetY = static_cast<int16_t>(part.visualOffsetY - TrainBossLegLift(part));
    TrainBossLegLiftSum(part) += TrainBossLegLift(part);
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // The wreck's legs drift back with it and fold away; the feet smoke.
  part.x += AutoScrollSpeed / 2;
  FoldWreckLegSegment(part);
  if (WalkerLegRole(part) == 2 && part.frameCount % kFootSmokeEvery == 0) {
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, part.x, part.y, RandomAngle(), 0, 0.0, 1, 1.0);
  }
}

void UpdateStage19BossAimedGunPart(EnemyPart& part) {
  const bool barrel = part.frame == 1;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    if (!barrel) part.aimAngle = 256;
    TrainBossMissilePattern(part) = 0;
    part.viewMargin = 64;
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  const Enemy& owner = *part.owner;
  part.facing = owner.facing;
  const bool right = FacesRight(owner);
  if (!barrel) {
    const double wanted = WantedGunAngle(part);
    PlacePartOnOwner(part);
    ApplyPartRecoilAndOffsets(2, part, 0);
    if (IsTurning(owner)) {
      part.aimAngle = 256;
    } else {
      part.aimAngle = TurnAngleTowards(wanted + (right ? 256 : -256), part.aimAngle, kAimedGunTurn);
    }
    part.drawAngle = WrapAngle(part.aimAngle + (right ? 512 : 0));
    return;
  }
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  part.aimAngle = 0;
  OpenMissileGate(part, false);
  CountToMissile(part, 62, 12);
  part.drawAngle = right ? 512 : 0;
}

void UpdateStage19BossFixedGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.shotTestMode = 0;  // shots pass it
    part.damageMode = 1;
    part.viewMargin = 128;
    part.brightness = 255;
    part.drawAngle = 0;
    TrainBossMissilePattern(part) = 2;
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 1);
  part.aimAngle = 0;
  // Half an interval after the aimed gun.
  OpenMissileGate(part, true);
  CountToMissile(part, 55, 6);
}

void UpdateStage19BossCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
    part.aimAngle = kCannonLowered;
    TrainBossCannonTicks(part) = 0;
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  const Enemy& owner = *part.owner;
  part.facing = 3;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 1);
  MirrorPartAngles(part);
  const bool right = FacesRight(owner);
  const double muzzleX = GetRotatedX(part.x, kSweepCannonMuzzle, right ? kCannonMuzzleSide : -kCannonMuzzleSide,
                                     part.aimAngle);
  const double muzzleY = GetRotatedY(GetPartVisualY(part), kSweepCannonMuzzle,
                                     right ? kCannonMuzzleSide : -kCannonMuzzleSide, part.aimAngle);

  // It sweeps while the walker leaps, walks back and holds the first time;
  // the first burst comes on the second tick.
  if (TrainBossPhase(owner) < TRAIN_BOSS_WALK_FORWARD &&
      part.frameCount % ScaleByDifficulty(kCannonTick, kBalanceColumn, false) == 0) {
    TrainBossCannonTicks(part) = ApproachInt(TrainBossCannonTicks(part), 1, 2);
    if (TrainBossCannonTicks(part) == 2 && part.trigger == 0) part.trigger = 1;
  }

  const double sweepEnd = GetDifficulty() >= 2 ? kSweepEndHard : kSweepEndEasy;
  if (part.trigger == 0) {
    part.aimAngle = TurnExactlyToward(0, part.aimAngle, kSweepCannonTurn);
  } else if (part.trigger == 1) {
    // Lowered to 96 (the turn lands on it exactly).
    part.aimAngle = TurnExactlyToward(kCannonLowered, part.aimAngle, kSweepCannonTurn);
    if (part.aimAngle == kCannonLowered) part.trigger = 2;
  } else {
    const int16_t before = part.trigger;
    part.trigger += 1;
    if (before >= 7 && part.trigger % 5 == 0) {
      SpawnEnemyBullet(muzzleX, muzzleY, kSweepBulletSpeed, part.aimAngle, BULLET_PLAIN, part.ownerSlot,
                       16, 0, 0, 0, 0);
      part.recoil = kSweepCannonRecoil;
      // The burst ends on a shot fired at the end of the sweep.
      if (part.aimAngle == sweepEnd) part.trigger = 0;
    }
    part.aimAngle = TurnExactlyToward(sweepEnd, part.aimAngle, kSweepCannonSweepTurn);
  }
  part.drawAngle = WrapAngle(part.aimAngle + (right ? 0 : 512));
}

void RegisterStage19GunWalkerBoss() {
  RouteStageEnemy(kTrainBossStage, kStage19TrainBossType, UpdateStage19TrainBoss);
  RouteStagePart(kTrainBossStage, kStage19BossLegType, UpdateStage19BossLegPart);
  RouteStagePart(kTrainBossStage, kStage19BossAimedGunType, UpdateStage19BossAimedGunPart);
  RouteStagePart(kTrainBossStage, kStage19BossFixedGunType, UpdateStage19BossFixedGunPart);
  RouteStagePart(kTrainBossStage, kStage19BossCannonType, UpdateStage19BossCannonPart);
}
