// Stage 42: the final boss's frame parts: legs, arms, body pieces and jets,
// launchers and the rocket fist, the core, the lasers, the shoulder and the
// closing explosion and white-out of the final flash.
#include "stages/stage42_frame_parts.h"

#include <algorithm>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/walker_mech.h"
#include "world/effects.h"
#include "world/info_markers.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

namespace {

// ---- the legs --------------------------------------------------------------------------
constexpr HitCircleRow kHipCircles[] = {{32, 0, 0}, {28, 47, -4}, {22, 92, 0}};
constexpr HitCircleRow kThighCircles[] = {{44, 18, 9}, {31, 78, -3}, {25, 130, -2}};
constexpr HitCircleRow kFootCircles[] = {{16, 31, -20}, {20, 26, 22}, {25, 20, 20}};
constexpr double kLegMargin = 160;
constexpr double kFootMargin = 128;
// The stride: swing radius, hip angles, knee angle, the lift (higher while
// it walks left), the footfall shake.
constexpr int16_t kLegSwingRadius = 24;
constexpr int16_t kHipAngleA = 256, kHipAngleB = 384;
constexpr int16_t kKneeAngle = -96;
constexpr int16_t kLiftWalkingLeft = 128, kLiftWalkingRight = 96;
constexpr int16_t kFootfallShake = 16;
constexpr double kFootDown = 256;
// The wreck's thigh swings hinged 40 px beyond its attach point, faster
// every 10 frames; its hip turns flat by 2 a frame.
constexpr int16_t kWreckThighReach = 40;
constexpr int16_t kWreckThighRamp = 10;

// ---- the arms --------------------------------------------------------------------------
constexpr int16_t kArmCircleRadius = 16;
constexpr int16_t kArmCircleStep = 27;
constexpr int kUpperArmCircles = 3, kForearmCircles = 4;
constexpr double kArmMargin = 160;
constexpr double kUpperArmSway = 8;
constexpr int16_t kFlyingArmLag = 5;
// The back forearm sits in back slot 1 on both forms.
constexpr int kBackForearmSlot = 1;
// The front upper arm's rest (lower while a laser or the rocket fist works),
// the back upper arm's rest, their turns.
constexpr double kFrontUpperRest = 192, kFrontUpperRestBusy = 160;
constexpr double kFrontUpperTurn = 2;
constexpr double kBackUpperRest = 192;
constexpr double kBackUpperRestTurn = 4, kBackUpperRaiseTurn = 2, kBackUpperStrikeTurn = 12;
constexpr double kBackUpperRaiseBack = 384;
// The forearms aim into the arc 288-704 (left and around).
constexpr int16_t kForearmArcStart = 288, kForearmArcEnd = 704;
constexpr double kForearmRest = 384, kForearmRestBusy = 256;
constexpr double kForearmRestTurn = 6, kForearmAimTurn = 4;
constexpr double kClusterAim = 512;
// The back forearm's swing: raised 64 beyond its aim (on the walker beyond
// 352), held 64 frames there, then struck at the aim by 9 a frame.
constexpr double kSwingRaise = 64;
constexpr double kWalkerSwingBase = 352;
constexpr double kSwingRaiseTurn = 2, kSwingStrikeTurn = 9;
constexpr int32_t kSwingHold = 64;
constexpr int32_t kOpportunityWrap = 999;
// The dead arms hang: the upper arm toward 128, the forearm toward 256.
constexpr double kDeadUpperArm = 128, kDeadForearm = 256, kDeadArmTurn = 6;

// ---- the body pieces -------------------------------------------------------------------
constexpr HitCircleRow kBodyCircles[] = {{26, -24, -85}, {48, 3, -11}, {48, -1, 76}};
constexpr double kBodyMargin = 128, kWaistMargin = 96;
constexpr double kMainJetMargin = 112, kFistJetMargin = 128, kBoosterJetMargin = 48;
constexpr int16_t kJetSmokeStart = 255;
constexpr int32_t kJetSmokeEvery = 4;
constexpr double kJetSmokeBelow = 80;
// Before the climb (sub-state below -2) the main jet idles on pictures 2-3;
// then it burns on 6-7.
constexpr int16_t kFlyingIdleBelow = -2;
constexpr int32_t kIdleJetFirst = 2, kIdleJetLast = 3, kFullJetFirst = 6, kFullJetLast = 7;
constexpr int32_t kFistFlameFirst = 11, kFistFlameLast = 12;
constexpr double kFistJetBehind = 50;

// ---- the launchers ----------------------------------------------------------------------
constexpr HitCircleRow kLauncherCircles[] = {{34, -21, -4}, {34, 21, -4}};
constexpr double kLauncherMargin = 96;
constexpr int32_t kSwingFramesBeforeLaunch = 15;
// The fist's speed by difficulty (EASY to INSANE).
constexpr double kFistSpeed[4] = {6.6, 6.8, 7.0, 7.2};
constexpr double kWalkerFistReach = 9999, kFlyingFistReach = 640;
constexpr double kFlyingFistCoast = 390, kFlyingFistBrake = 0.1;
constexpr int16_t kFistDamage = 64;
constexpr double kFistTip = 90, kFistImpact = 96;
constexpr int16_t kFistImpactShake = 64;
constexpr int32_t kFistStillFrames = 8;
constexpr int32_t kFistStillAtOnce = 9;
constexpr double kFistReturnSpeed = 9, kFistReturnGain = 0.1;
// The gate's release shot slides in from 256 px back to 16.
constexpr double kReleaseShotMargin = 48;
constexpr double kReleaseShotStart = -256, kReleaseShotEnd = -16, kReleaseShotSpeed = 11.2;
constexpr int16_t kReleaseShotShake = 4;
constexpr int32_t kReleaseShotLinger = 2;

// ---- the core ------------------------------------------------------------------------------
constexpr int16_t kCoreRadius = 32;
constexpr double kCoreMargin = 48, kCoreFrameMargin = 32, kCoverMargin = 48;
constexpr int16_t kFlyingCoreRaisedSubState = -2;
constexpr double kFlyingCoreRaise = 4;
constexpr double kCoverShut = 0, kCoverOpenAngle = 896, kCoverTurn = 8;
constexpr int32_t kCorePictures = 4, kCorePictureEvery = 3;

// ---- the lasers -----------------------------------------------------------------------------
constexpr double kLaserMargin = 128;
constexpr double kLaserRest = 512;
constexpr int16_t kLaserArcStart = 320, kLaserArcEnd = 704;
constexpr int32_t kLaserFirstTurnAfter = 280;
constexpr int32_t kLaserFiringTurns = 5, kLaserTurnCycle = 6;
constexpr double kLaserMuzzle = 107;
constexpr int32_t kLaserBeamWidth = 28;
constexpr double kLaserTurn = 2.4, kDeadLaserTurn = 4.8;
constexpr int16_t kDifficultyColumn = 2;

// ---- the shoulder and the final flash ----------------------------------------------------------
constexpr double kShoulderMargin = 80;
constexpr int16_t kFlyingShoulderLag = 3;
constexpr int16_t kExplosionBlend = 128;
constexpr double kExplosionStartDrop = 32, kExplosionRise = 2;
constexpr double kExplosionFullScale = 1000, kExplosionGrowth = 1.6;
constexpr double kWhiteOutFromScale = 50, kFadeFromScale = 80;
constexpr int16_t kWhiteOutEndsAtBlend = 96;
constexpr double kWhiteOutMargin = 256, kWhiteOutScale = 1200;
constexpr int16_t kWhiteOutFull = 192;
constexpr int16_t kWhiteOutShake = 16;
constexpr double kViewCentreX = 320, kViewCentreY = 200, kViewBottom = 400;
// The final flash's stages, in its subState, as its explosion writes them.
constexpr int16_t kFlashWhiteIn = 1, kFlashWhiteOut = 2;

// ---- helpers -------------------------------------------------------------------------------

bool IsWalker(const Enemy& owner) { return owner.type == kStage42WalkerBossType; }
bool IsFlyingForm(const Enemy& owner) { return owner.type == kStage42FlyingBossType; }
bool IsFrontPart(const EnemyPart& part) { return part.brightness == kFrontBrightness; }

// The walker's parts go once the flying form has left its wreck (the walker
// lying in state 4 with subState 1). True when the part has gone.
bool RemovedWithWalker(EnemyPart& part) {
  const Enemy* owner = part.owner;
  if (owner == nullptr || !IsWalker(*owner) || owner->state != ENEMY_WRECK_FALLING ||
      owner->subState != 1) {
    return false;
  }
  part.state = PART_FREE;
  return true;
}

bool IsAliveOrDying(const EnemyPart& part) {
  return part.state == PART_ACTIVE || part.state == PART_DESTROYED;
}

// The walker's legs raise its body by its first visual offset, which it
// hands to its second each frame before the parts run; the pieces hung on
// its body follow the second, as the legs do.
uint8_t BodyOffsetChoice(const Enemy& owner) { return IsWalker(owner) ? 1 : 0; }

void PlaceOnParent(EnemyPart& part) {
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
}

void PlaceOnBody(EnemyPart& part, double sway) {
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(sway, part, BodyOffsetChoice(*part.owner));
}

double AngleToMech(const EnemyPart& part) {
  return GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
}

int32_t Scaled(int32_t frames) { return ScaleByDifficulty(frames, kDifficultyColumn, false); }

// ---- the legs ------------------------------------------------------------------------------

void SetUpLeg(EnemyPart& leg) {
  const int32_t variant = leg.frame;
  SetEnemyPartHitPoints(leg, -1, 0);
  WalkerLegRole(leg) = variant;
  leg.shotTestMode = 2;
  leg.damageMode = 1;
  leg.viewMargin = variant == STAGE42_LEG_FOOT ? kFootMargin : kLegMargin;
  leg.phase = TruncateAngle(leg.drawAngle);
  switch (variant) {
    case STAGE42_LEG_HIP:
      SetPartHitCircles(leg, kHipCircles);
      break;
    case STAGE42_LEG_THIGH:
      SetPartHitCircles(leg, kThighCircles);
      break;
    default:
      SetPartHitCircles(leg, kFootCircles);
      break;
  }
  leg.state = PART_ACTIVE;
}

// ---- the arms ------------------------------------------------------------------------------

void SetUpArm(EnemyPart& arm) {
  arm.state = PART_ACTIVE;
  arm.shotTestMode = 0;
  if (IsFrontPart(arm)) {
    const int circles = arm.frame == STAGE42_UPPER_ARM ? kUpperArmCircles : kForearmCircles;
    for (int i = 0; i < circles; ++i) {
      SetEnemyPartHitCircle(arm, static_cast<int16_t>(i), kArmCircleRadius,
                            static_cast<int16_t>(i * kArmCircleStep), 0);
    }
    SetEnemyPartHitPoints(arm, -1, 0);
    arm.shotTestMode = 2;
  }
  arm.damageMode = 1;
  arm.viewMargin = kArmMargin;
}

void PlaceUpperArm(EnemyPart& arm, const Enemy& owner, bool mayLag) {
  if (mayLag && IsFlyingForm(owner) && StageScratch[kStage42ClimbSpeed] == 0) {
    PlacePartOnOwnerLagged(arm, kFlyingArmLag);
    ApplyPartRecoilAndOffsets(0, arm, 0);
    return;
  }
  PlaceOnBody(arm, kUpperArmSway);
}

void RunUpperArm(EnemyPart& arm, const Enemy& owner) {
  arm.facing = 0;
  PlaceUpperArm(arm, owner, true);
  if (IsFrontPart(arm)) {
    if (arm.trigger == 0) {
      const bool busy = owner.work1 != 0 || GetPartTrigger(GetBackPart(owner, kBackForearmSlot)) != 0;
      arm.drawAngle = TurnAngleTowards(busy ? kFrontUpperRestBusy : kFrontUpperRest, arm.drawAngle,
                                       kFrontUpperTurn);
    } else {
      arm.drawAngle =
          TurnAngleTowards(WrapAngle(AngleToMech(arm) - 256), arm.drawAngle, kFrontUpperTurn);
    }
    return;
  }
  switch (arm.trigger) {
    case STAGE42_SWING_IDLE:
      arm.drawAngle = TurnAngleTowards(kBackUpperRest, arm.drawAngle, kBackUpperRestTurn);
      break;
    case STAGE42_SWING_RAISE:
      arm.drawAngle = TurnAngleTowards(WrapAngle(Stage42SwingAngle(arm) - kBackUpperRaiseBack),
                                       arm.drawAngle, kBackUpperRaiseTurn);
      break;
    case STAGE42_SWING_STRIKE:
      arm.drawAngle =
          TurnAngleTowards(Stage42SwingAngle(arm), arm.drawAngle, kBackUpperStrikeTurn);
      break;
    default:
      break;
  }
}

// The front forearm's choice at an attack opportunity: the next turn of
// gatling, rocket fist, cluster shell, shotgun. The rocket fist is the back
// arm's (the walker gives it up for the shotgun once its gauge is low).
void ChooseFrontArmAttack(EnemyPart& arm, Enemy& owner) {
  if (arm.frameCount % Scaled(kStage42ArmAttackPeriod) != Scaled(kStage42ArmAttackPhase) ||
      StageEventFlags[kStage42LiftProgressFlag] < kStage42LiftArrived) {
    return;
  }
  if (arm.trigger == STAGE42_ATTACK_NONE && owner.work1 == 0 && Stage42ArmOpportunities(arm) >= 1) {
    int16_t turn = static_cast<int16_t>(Stage42ArmCycle(arm) + 1);
    EnemyPart* backForearm = GetBackPart(owner, kBackForearmSlot);
    if (IsWalker(owner)) {
      if (turn == 2) {
        if (BossGaugeValue < kStage42FistGaugeFloor) {
          turn = STAGE42_ATTACK_SHOTGUN;
        } else {
          turn = STAGE42_ATTACK_NONE;
          if (backForearm != nullptr) backForearm->trigger = STAGE42_SWING_RAISE;
        }
      } else if (turn == 3) {
        turn = STAGE42_ATTACK_CLUSTER;
      } else if (turn == 4) {
        turn = STAGE42_ATTACK_SHOTGUN;
      }
    } else if (turn == 2 || turn == 4) {
      turn = STAGE42_ATTACK_NONE;
      if (owner.subState != 100 && backForearm != nullptr) {
        backForearm->trigger = STAGE42_SWING_RAISE;
      }
    }
    arm.trigger = turn;
    Stage42ArmCycle(arm) = (Stage42ArmCycle(arm) + 1) % 4;
  }
  Stage42ArmOpportunities(arm) =
      Stage42ArmOpportunities(arm) >= kOpportunityWrap ? 0 : Stage42ArmOpportunities(arm) + 1;
}

void AimFrontForearm(EnemyPart& arm, const Enemy& owner, double aim) {
  if (arm.trigger == STAGE42_ATTACK_NONE) {
    const bool busy = owner.work1 != 0 || GetPartTrigger(GetBackPart(owner, kBackForearmSlot)) != 0;
    const bool climbing = IsFlyingForm(owner) && owner.subState < 0;
    const double rest = busy && !climbing ? kForearmRestBusy : kForearmRest;
    arm.drawAngle = TurnAngleTowards(rest, arm.drawAngle, kForearmRestTurn);
  } else if (Stage42FistFiring(arm) == 0) {
    const double target = arm.trigger == STAGE42_ATTACK_CLUSTER ? kClusterAim : aim;
    arm.drawAngle = TurnAngleTowards(target, arm.drawAngle, kForearmAimTurn);
  }
}

void SwingBackForearm(EnemyPart& arm, const Enemy& owner, double aim) {
  switch (arm.trigger) {
    case STAGE42_SWING_IDLE:
      arm.drawAngle = TurnAngleTowards(kForearmRest, arm.drawAngle, kForearmRestTurn);
      Stage42SwingFrames(arm) = 0;
      Stage42SwingAngle(arm) = (IsWalker(owner) ? kWalkerSwingBase : aim) + kSwingRaise;
      break;
    case STAGE42_SWING_RAISE:
      arm.drawAngle = TurnAngleTowards(Stage42SwingAngle(arm), arm.drawAngle, kSwingRaiseTurn);
      if (Stage42SwingAngle(arm) <= arm.drawAngle) ++Stage42SwingFrames(arm);
      if (Stage42SwingFrames(arm) > kSwingHold) {
        arm.trigger = STAGE42_SWING_STRIKE;
        Stage42SwingFrames(arm) = 0;
        Stage42SwingAngle(arm) = aim;
      }
      break;
    case STAGE42_SWING_STRIKE:
      arm.drawAngle = TurnAngleTowards(Stage42SwingAngle(arm), arm.drawAngle, kSwingStrikeTurn);
      if (arm.drawAngle == Stage42SwingAngle(arm)) ++Stage42SwingFrames(arm);
      break;
    default:
      break;
  }
  if (arm.parent != nullptr) Stage42SwingAngle(*arm.parent) = Stage42SwingAngle(arm);
}

void RunForearm(EnemyPart& arm, Enemy& owner) {
  PlaceOnParent(arm);
  const double aim = ClampAngleToArc(AngleToMech(arm), kForearmArcStart, kForearmArcEnd, 0);
  if (IsFrontPart(arm)) {
    if (IsWalker(owner) || (IsFlyingForm(owner) && (owner.subState == 0 || owner.subState == 100))) {
      ChooseFrontArmAttack(arm, owner);
    }
    AimFrontForearm(arm, owner, aim);
  } else {
    SwingBackForearm(arm, owner, aim);
  }
  if (arm.parent != nullptr) arm.parent->trigger = arm.trigger;
}

// ---- the body pieces -------------------------------------------------------------------------

void SetUpBodyPiece(EnemyPart& part) {
  const int32_t variant = part.frame;
  Stage42PieceVariant(part) = variant;
  if (variant == STAGE42_BODY) {
    part.viewMargin = kBodyMargin;
    SetEnemyPartHitPoints(part, -1, 0);
    SetPartHitCircles(part, kBodyCircles);
    part.shotTestMode = 2;
    part.damageMode = 1;
  } else if (variant == STAGE42_WAIST) {
    part.viewMargin = kWaistMargin;
  } else {
    part.blendMode = kEffectBlendAdditive;
    part.blendValue = 255;
    if (variant <= STAGE42_MAIN_JET_LAST) {
      part.viewMargin = kMainJetMargin;
      Stage42JetSmoke(part) = kJetSmokeStart;
    } else if (variant <= STAGE42_FIST_JET_LAST) {
      part.viewMargin = kFistJetMargin;
    } else {
      part.viewMargin = kBoosterJetMargin;
    }
  }
  part.state = PART_ACTIVE;
}

void RunMainJet(EnemyPart& jet, const Enemy& owner) {
  PlaceOnParent(jet);
  if (jet.frameCount % 2 == 0) {
    if (owner.subState < kFlyingIdleBelow) {
      jet.frame = jet.frame >= kIdleJetLast ? kIdleJetFirst : jet.frame + 1;
    } else {
      jet.frame = jet.frame >= kFullJetLast ? kFullJetFirst : jet.frame + 1;
    }
  }
  if (FlightMode == 0 && Stage42JetSmoke(jet) > 0) {
    if (jet.frameCount % kJetSmokeEvery == 0) {
      const int16_t angle = RandomAngle();
      SpawnEffect(kStage42FallingSmokeEffectKind, jet.x, jet.y - kJetSmokeBelow, angle,
                  static_cast<int16_t>(Stage42JetSmoke(jet)), 0.0, 0, 1.0);
    }
    --Stage42JetSmoke(jet);
  }
}

void StepFistFlame(EnemyPart& jet) {
  if (jet.frameCount % 2 == 0) jet.frame = jet.frame == kFistFlameFirst ? kFistFlameLast : kFistFlameFirst;
}

void RunFistJet(EnemyPart& jet) {
  PlaceOnParent(jet);
  const EnemyPart* launcher = jet.parent;
  const bool flying = launcher != nullptr && Stage42FistSpeed(*launcher) > 0;
  if (flying && launcher->trigger == kStage42FistOut) {
    jet.attachX = -kFistJetBehind;
    StepFistFlame(jet);
    jet.drawAngle = WrapAngle(launcher->drawAngle + 512);
  } else if (flying && launcher->trigger == kStage42FistReturning) {
    jet.attachX = kFistJetBehind;
    StepFistFlame(jet);
    jet.drawAngle = launcher->drawAngle;
  } else if (jet.frame > STAGE42_FIST_JET) {
    --jet.frame;
  }
}

// ---- the launchers -------------------------------------------------------------------------

void RunReleaseShot(EnemyPart& shot) {
  if (shot.state == PART_CREATED) {
    shot.blendMode = kEffectBlendAdditive;
    shot.blendValue = 255;
    shot.viewMargin = kReleaseShotMargin;
    shot.drawAngle = 0;
    shot.attachX = kReleaseShotStart;
    shot.frame = STAGE42_RELEASE_SHOT;
    shot.state = PART_ACTIVE;
  }
  if (shot.state == PART_ACTIVE) {
    PlacePartOnOwner(shot);
    if (shot.trigger == 1) {
      shot.attachX = ApproachDouble(shot.attachX, kReleaseShotSpeed, kReleaseShotEnd);
      if (shot.attachX == kReleaseShotEnd) {
        shot.state = PART_DESTROYED;
        StartScreenShake(kReleaseShotShake);
      }
    }
  } else if (shot.state == PART_DESTROYED) {
    if (++shot.work0 >= kReleaseShotLinger) shot.state = PART_FREE;
  }
}

void RunFrontLauncher(EnemyPart& launcher, EnemyPart& forearm) {
  launcher.trigger = forearm.trigger;
  if (launcher.trigger == STAGE42_ATTACK_NONE) {
    Stage42FistDone(launcher) = 0;
  } else if (Stage42FistDone(launcher) == 1) {
    forearm.trigger = STAGE42_ATTACK_NONE;
  }
  Stage42FistFiring(forearm) = Stage42FistFiring(launcher);
}

// The rocket fist: launched once the back arm's strike has held 15 frames,
// it flies out along the arm until it meets the arena's wall or floor (the
// walker's) or coasts out (the flying form's), stands 8 frames, and comes
// back to its place on the arm.
void RunRocketFist(EnemyPart& launcher, const Enemy& owner, EnemyPart& forearm) {
  if (forearm.trigger == STAGE42_SWING_STRIKE && Stage42SwingFrames(forearm) > kSwingFramesBeforeLaunch &&
      launcher.trigger == 0) {
    PlaySoundEffect(kStage42RocketFistSound);
    launcher.trigger = kStage42FistOut;
    Stage42FistSpeed(launcher) = kFistSpeed[std::clamp<int>(GetDifficulty(), 0, 3)];
    Stage42FistStillFrames(launcher) = 0;
  }
  const bool walker = IsWalker(owner);
  if (launcher.trigger == kStage42FistOut) {
    launcher.contactDamage = kFistDamage;
    launcher.attachX = ApproachDouble(launcher.attachX, Stage42FistSpeed(launcher),
                                      walker ? kWalkerFistReach : kFlyingFistReach);
    const double y = GetPartVisualY(launcher);
    if (owner.state >= ENEMY_DESTROYED) {
      Stage42FistSpeed(launcher) = 0;
    } else if (walker) {
      const double tipX = launcher.x + kFistTip * CosOfAngle(launcher.drawAngle);
      const double tipY = y + kFistTip * SinOfAngle(launcher.drawAngle);
      if (owner.state != ENEMY_ACTIVE || tipX <= kStage42ArenaWallX ||
          tipY >= kStage42ArenaFloorY) {
        Stage42FistSpeed(launcher) = 0;
      }
    } else if (launcher.attachX > kFlyingFistCoast) {
      Stage42FistSpeed(launcher) =
          ApproachDouble(Stage42FistSpeed(launcher), kFlyingFistBrake, 0);
    }
    if (Stage42FistSpeed(launcher) == 0) {
      if (walker && Stage42FistStillFrames(launcher) == 0) {
        const int16_t angle = RandomAngle();
        SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM,
                    launcher.x + kFistImpact * CosOfAngle(launcher.drawAngle),
                    y + kFistImpact * SinOfAngle(launcher.drawAngle), angle, 0, 0.0, 1, 1.0);
        StartScreenShake(kFistImpactShake);
      }
      Stage42FistStillFrames(launcher) += owner.state != ENEMY_ACTIVE ? kFistStillAtOnce : 1;
      if (Stage42FistStillFrames(launcher) > kFistStillFrames) {
        launcher.trigger = kStage42FistReturning;
        Stage42FistSpeed(launcher) = 0;
      }
    }
  } else if (launcher.trigger == kStage42FistReturning) {
    launcher.attachX =
        ApproachDouble(launcher.attachX, Stage42FistSpeed(launcher), kStage42FistHomeReach);
    Stage42FistSpeed(launcher) =
        ApproachDouble(Stage42FistSpeed(launcher), kFistReturnGain, kFistReturnSpeed);
    if (launcher.attachX == kStage42FistHomeReach) {
      launcher.trigger = 0;
      forearm.trigger = STAGE42_SWING_IDLE;
    }
  }
  launcher.shotTestMode = launcher.trigger != 0 ? 2 : 0;
}

// ---- the core ------------------------------------------------------------------------------

void SetUpCorePiece(EnemyPart& part) {
  const int32_t variant = part.frame;
  Stage42PieceVariant(part) = variant;
  if (variant == STAGE42_WEAK_POINT) {
    const bool walker = part.owner != nullptr && IsWalker(*part.owner);
    SetEnemyPartHitPoints(part, walker ? kStage42WalkerCoreHp : kStage42FlyingCoreHp, 1);
    SetEnemyPartHitCircle(part, 0, kCoreRadius, 0, 0);
    part.shotTestMode = 0;
    part.damageMode = 1;
    part.viewMargin = kCoreMargin;
    part.brightness = kFrontBrightness;
    part.blendMode = kEffectBlendAdditive;
    part.blendValue = 255;
  } else {
    part.viewMargin = variant == STAGE42_CORE_FRAME ? kCoreFrameMargin : kCoverMargin;
  }
  part.state = PART_ACTIVE;
}

void PlaceCorePiece(EnemyPart& part, const Enemy& owner) {
  PlaceOnParent(part);
  if (IsFlyingForm(owner) && owner.subState == kFlyingCoreRaisedSubState) {
    part.y -= kFlyingCoreRaise;
  }
}

void RunWeakPoint(EnemyPart& core, Enemy& owner) {
  if (core.state == PART_DESTROYED) {
    // The core's end is its owner's.
    owner.forceDestroy = 1;
    SpawnSmallExplosion(core.x, GetPartVisualY(core), true);
    core.state = PART_FREE;
    return;
  }
  if (core.trigger == kStage42CoreOpened) {
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, &owner, &core, 0, 0);
    core.shotTestMode = 2;
    core.trigger = kStage42CoreTargeted;
  }
  PlaceCorePiece(core, owner);
  if (core.trigger != kStage42CoreTargeted) {
    core.frame = -1;
  } else if (core.frame < 0) {
    core.frame = 0;
  } else if (core.frameCount % kCorePictureEvery == 0) {
    core.frame = (core.frame + 1) % kCorePictures;
  }
  if (core.trigger > 0) UpdateBossGaugeFromPart(core);
}

}  // namespace

// ---- the shared routines ---------------------------------------------------------------------

void RunStage42BeamCharge(EnemyPart& part, int32_t length, int32_t fireAt, double distance,
                          double side, int32_t width) {
  if (part.trigger > 0) {
    if (part.trigger == length) {
      PlaySoundEffect(SE_ENEMY_CHARGE);
      FireLinkedBeamAt(part, part.drawAngle, distance, side, 0);
    }
    if (part.trigger == fireAt) {
      Stage42BeamFiring(part) = 1;
      PlaySoundEffect(SE_ENEMY_BEAM1);
      FireLinkedBeamAt(part, part.drawAngle, distance, side, width);
    }
    --part.trigger;
  }
  if (part.trigger <= 0) Stage42BeamFiring(part) = 0;
}

void AnimateStage42BossLeg(Enemy& owner, EnemyPart& leg, int16_t radius, int16_t hipA,
                           int16_t hipB, int16_t kneeAngle, int16_t lift, int16_t shake,
                           int16_t stepPause) {
  AnimateLegPair(owner, leg, radius, hipA, hipB, kneeAngle, lift, shake, stepPause, 0);
  owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + owner.landingStun);
  if (StageEventFlags[kStage42LiftProgressFlag] < kStage42LiftArrived &&
      WalkerLegRole(leg) == STAGE42_LEG_FOOT) {
    leg.visualOffsetY = kStage42LegRaisedOnLift;
    if (EnemyPart* thigh = leg.parent) {
      thigh->visualOffsetY = kStage42LegRaisedOnLift;
      if (thigh->parent != nullptr) thigh->parent->visualOffsetY = kStage42LegRaisedOnLift;
    }
  }
}

// ---- the handlers -----------------------------------------------------------------------------

void UpdateStage42BossLegPart(EnemyPart& leg) {
  if (leg.state == PART_CREATED) SetUpLeg(leg);
  if (leg.owner == nullptr) return;
  Enemy& owner = *leg.owner;
  if (IsAliveOrDying(leg)) {
    leg.facing = 0;
    leg.frame = WalkerLegRole(leg);
    AnimateStage42BossLeg(owner, leg, kLegSwingRadius, kHipAngleA, kHipAngleB, kKneeAngle,
                          owner.vx < 0 ? kLiftWalkingLeft : kLiftWalkingRight, kFootfallShake,
                          kStage42LegStepPause);
    if (WalkerLegRole(leg) == STAGE42_LEG_FOOT) {
      leg.drawAngle = kFootDown;
      // The foot's upper and lower circles stay where the picture has them.
      SetEnemyPartHitCircle(leg, 0, kFootCircles[0].radius, kFootCircles[0].x, kFootCircles[0].y);
      SetEnemyPartHitCircle(leg, 2, kFootCircles[2].radius, kFootCircles[2].x, kFootCircles[2].y);
    }
    if (leg.state == PART_DESTROYED && owner.state > ENEMY_DESTROYED) {
      leg.frameCount = 0;
      leg.state = PART_AFTER_DEATH;
    }
  } else if (leg.state == PART_AFTER_DEATH) {
    // The collapsed walker's legs: the hip turns flat, the thigh swings
    // loose under it, the foot stays where it fell.
    FoldWreckLegSegment(leg, kWreckThighReach, kWreckThighRamp);
  }
}

void UpdateStage42BossFramePart(EnemyPart& arm) {
  if (arm.state == PART_CREATED) SetUpArm(arm);
  if (arm.owner == nullptr || RemovedWithWalker(arm)) return;
  Enemy& owner = *arm.owner;
  if (arm.state == PART_ACTIVE) {
    if (arm.frame == STAGE42_UPPER_ARM) {
      RunUpperArm(arm, owner);
    } else {
      RunForearm(arm, owner);
    }
  } else if (arm.state == PART_DESTROYED) {
    if (arm.frame == STAGE42_UPPER_ARM) {
      PlaceOnBody(arm, kUpperArmSway);
      arm.drawAngle = TurnAngleTowards(kDeadUpperArm, arm.drawAngle, kDeadArmTurn);
    } else {
      PlaceOnParent(arm);
      arm.drawAngle = TurnAngleTowards(kDeadForearm, arm.drawAngle, kDeadArmTurn);
    }
  }
}

void UpdateStage42BossBodyPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpBodyPiece(part);
  if (part.owner == nullptr || RemovedWithWalker(part)) return;
  const Enemy& owner = *part.owner;
  const int32_t variant = Stage42PieceVariant(part);
  if (variant == STAGE42_BODY || variant == STAGE42_WAIST) {
    if (!IsAliveOrDying(part)) return;
    if (variant == STAGE42_WAIST) {
      PlaceOnParent(part);
      return;
    }
    PlaceOnBody(part, 0);
    StageScratch[kStage42CeilingLine] = GetPartVisualY(part) - kStage42CeilingAboveBody;
    return;
  }
  // The jets go out with their owner.
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  if (variant <= STAGE42_MAIN_JET_LAST) {
    RunMainJet(part, owner);
  } else if (variant <= STAGE42_FIST_JET_LAST) {
    RunFistJet(part);
  } else {
    PlacePartOnOwner(part);
    if (part.frameCount % 2 == 0) {
      part.frame = part.frame == STAGE42_BOOSTER_JET ? STAGE42_BOOSTER_JET_LAST : STAGE42_BOOSTER_JET;
    }
  }
}

void UpdateStage42BossLauncherPart(EnemyPart& launcher) {
  if (launcher.frame == STAGE42_RELEASE_SHOT) {
    RunReleaseShot(launcher);
    return;
  }
  if (launcher.state == PART_CREATED) {
    SetEnemyPartHitPoints(launcher, -1, 0);
    SetPartHitCircles(launcher, kLauncherCircles);
    launcher.shotTestMode = 2;
    launcher.damageMode = 1;
    launcher.viewMargin = kLauncherMargin;
    Stage42FistSpeed(launcher) = 0;
    launcher.state = PART_ACTIVE;
  }
  if (launcher.owner == nullptr || RemovedWithWalker(launcher) || !IsAliveOrDying(launcher)) {
    return;
  }
  PlaceOnParent(launcher);
  launcher.contactDamage = 0;
  if (launcher.parent != nullptr) {
    EnemyPart& forearm = *launcher.parent;
    if (IsFrontPart(launcher)) {
      RunFrontLauncher(launcher, forearm);
    } else {
      RunRocketFist(launcher, *launcher.owner, forearm);
    }
    launcher.drawAngle = forearm.drawAngle;
  }
}

void UpdateStage42BossCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpCorePiece(part);
  if (part.owner == nullptr || RemovedWithWalker(part)) return;
  Enemy& owner = *part.owner;
  const int32_t variant = Stage42PieceVariant(part);
  if (variant == STAGE42_WEAK_POINT) {
    RunWeakPoint(part, owner);
    return;
  }
  if (!IsAliveOrDying(part)) return;
  PlaceCorePiece(part, owner);
  if (variant == STAGE42_CORE_COVER) {
    if (part.trigger == kStage42CoverClose) {
      part.drawAngle = TurnAngleTowards(kCoverShut, part.drawAngle, kCoverTurn);
    } else if (part.trigger == kStage42CoverOpen) {
      part.drawAngle = TurnAngleTowards(kCoverOpenAngle, part.drawAngle, kCoverTurn);
    }
  }
}

void UpdateStage42BossLaserPart(EnemyPart& laser) {
  if (laser.state == PART_CREATED) {
    laser.frame = 0;
    laser.viewMargin = kLaserMargin;
    laser.drawAngle = kLaserRest;
    laser.state = PART_ACTIVE;
  }
  if (laser.owner == nullptr || RemovedWithWalker(laser)) return;
  const Enemy& owner = *laser.owner;
  if (laser.state == PART_DESTROYED) {
    PlaceOnParent(laser);
    laser.drawAngle = TurnAngleTowards(kLaserRest, laser.drawAngle, kDeadLaserTurn);
    return;
  }
  if (laser.state != PART_ACTIVE) return;
  PlaceOnParent(laser);
  laser.aimAngle = laser.drawAngle;
  const int32_t charge = ScaleIntervalLowDifficulty(kStage42LaserCharge);
  double aim = kLaserRest;
  if ((IsWalker(owner) || owner.subState == 0) &&
      StageEventFlags[kStage42LiftProgressFlag] >= kStage42LiftArrived) {
    aim = ClampAngleToArc(AngleToMech(laser), kLaserArcStart, kLaserArcEnd, owner.bodyAngle);
    const int32_t phase = Scaled(laser.listSlot % 2 == 1 ? kStage42LaserOddPhase : kStage42LaserEvenPhase);
    if (laser.frameCount > kLaserFirstTurnAfter &&
        laser.frameCount % Scaled(kStage42LaserPeriod) == phase) {
      if (laser.trigger == 0 && owner.work3 == 0 && Stage42LaserTurns(laser) < kLaserFiringTurns) {
        laser.trigger = static_cast<int16_t>(charge);
      }
      Stage42LaserTurns(laser) =
          Stage42LaserTurns(laser) >= kLaserTurnCycle ? 0 : Stage42LaserTurns(laser) + 1;
    }
  }
  RunStage42BeamCharge(laser, charge, kStage42LaserBeamAt, kLaserMuzzle, 0, kLaserBeamWidth);
  if (laser.trigger <= 0) laser.drawAngle = TurnAngleTowards(aim, laser.drawAngle, kLaserTurn);
}

void UpdateStage42BossShoulderPart(EnemyPart& part) {
  switch (part.frame) {
    case STAGE42_SHOULDER:
      if (part.state == PART_CREATED) {
        part.viewMargin = kShoulderMargin;
        part.state = PART_ACTIVE;
      }
      if (part.owner == nullptr || RemovedWithWalker(part) || !IsAliveOrDying(part)) return;
      if (IsFlyingForm(*part.owner) && StageScratch[kStage42ClimbSpeed] == 0) {
        PlacePartOnOwnerLagged(part, kFlyingShoulderLag);
        ApplyPartRecoilAndOffsets(0, part, 0);
      } else {
        PlaceOnBody(part, 0);
      }
      return;
    case STAGE42_CLOSING_EXPLOSION:
      if (part.state == PART_CREATED) {
        part.blendMode = kEffectBlendAdditive;
        part.blendValue = kExplosionBlend;
        part.viewMargin = -1;  // never culled
        part.drawScale = 0;
        Stage42ExplosionDrop(part) = kExplosionStartDrop;
        part.state = PART_ACTIVE;
      }
      if (part.owner == nullptr || part.state != PART_ACTIVE) return;
      // It rises from below the view's bottom, growing to ten times its size.
      part.positioned = 1;
      part.x = -CameraX + kViewCentreX;
      part.y = -CameraY + kViewBottom + Stage42ExplosionDrop(part);
      part.drawScale = ApproachDouble(part.drawScale, kExplosionGrowth, kExplosionFullScale);
      Stage42ExplosionDrop(part) += kExplosionRise;
      if (part.drawScale > kWhiteOutFromScale) part.owner->subState = kFlashWhiteIn;
      if (part.drawScale > kFadeFromScale) {
        if (part.frameCount % 2 == 0) part.blendValue = ApproachShort(part.blendValue, 1, 0);
        if (part.blendValue <= kWhiteOutEndsAtBlend) part.owner->subState = kFlashWhiteOut;
      }
      return;
    case STAGE42_WHITE_OUT:
      if (part.state == PART_CREATED) {
        part.blendMode = kEffectBlendAdditive;
        part.blendValue = 0;
        part.viewMargin = kWhiteOutMargin;
        part.drawScale = kWhiteOutScale;
        part.state = PART_ACTIVE;
      }
      if (part.owner == nullptr || part.state != PART_ACTIVE) return;
      part.positioned = 1;
      part.x = -CameraX + kViewCentreX;
      part.y = -CameraY + kViewCentreY;
      if (part.owner->subState == kFlashWhiteIn) {
        part.blendValue = ApproachShort(part.blendValue, 1, kWhiteOutFull);
        StartScreenShake(kWhiteOutShake);
      } else if (part.owner->subState == kFlashWhiteOut) {
        part.blendValue = ApproachShort(part.blendValue, 1, 0);
        if (part.blendValue == 0) part.owner->state = ENEMY_DESTROYED;  // the flash ends
      }
      return;
    default:
      if (part.state == PART_CREATED) part.state = PART_ACTIVE;
      return;
  }
}

void RegisterStage42FrameParts() {
  RouteStagePart(kStage42, kStage42LegPartType, UpdateStage42BossLegPart);
  RouteStagePart(kStage42, kStage42ArmPartType, UpdateStage42BossFramePart);
  RouteStagePart(kStage42, kStage42BodyPartType, UpdateStage42BossBodyPart);
  RouteStagePart(kStage42, kStage42LauncherPartType, UpdateStage42BossLauncherPart);
  RouteStagePart(kStage42, kStage42CorePartType, UpdateStage42BossCorePart);
  RouteStagePart(kStage42, kStage42LaserPartType, UpdateStage42BossLaserPart);
  RouteStagePart(kStage42, kStage42ShoulderPartType, UpdateStage42BossShoulderPart);
}
