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
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/info_markers.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/view.h"

namespace {

// ---- the legs --------------------------------------------------------------------------
constexpr HitCircleRow kStage42HipCircles[] = {{32, 0, 0}, {28, 47, -4}, {22, 92, 0}};
constexpr HitCircleRow kStage42ThighCircles[] = {{44, 18, 9}, {31, 78, -3}, {25, 130, -2}};
constexpr HitCircleRow kStage42FootCircles[] = {{16, 31, -20}, {20, 26, 22}, {25, 20, 20}};
// View margins picked by SetUpLeg from the leg's role: the hip and thigh share the wider one and
// the foot gets the narrower one.
constexpr double kStage42LegMargin = 160;
constexpr double kStage42FootMargin = 128;
// The stride: swing radius, hip angles, knee angle, the lift (higher while
// it walks left), the footfall shake.
constexpr int16_t kStage42LegSwingRadius = 24;
// These hip angles and the knee angle pass unchanged through AnimateStage42BossLeg to
// AnimateLegPair each frame, so any change here reaches every leg on every frame.
constexpr int16_t kStage42HipAngleA = 256, kStage42HipAngleB = 384;
constexpr int16_t kStage42KneeAngle = -96;
// UpdateStage42BossLegPart picks the lift from the sign of the owner's vx: a negative vx gives
// 128, while zero or positive gives 96.
constexpr int16_t kStage42LiftWalkingLeft = 128, kStage42LiftWalkingRight = 96;
constexpr int16_t kStage42FootfallShake = 16;
// After the pair animation, the foot's drawAngle is forced to this value every frame, so the foot
// keeps one pose however the thigh above it swings.
constexpr double kStage42FootDown = 256;
// The wreck's thigh swings hinged 40 px beyond its attach point, faster
// every 10 frames; its hip turns flat by 2 a frame.
constexpr int16_t kStage42WreckThighReach = 40;
// Both wreck values go straight to FoldWreckLegSegment once a leg reaches PART_AFTER_DEATH.
constexpr int16_t kStage42WreckThighRamp = 10;

// ---- the arms --------------------------------------------------------------------------
constexpr int16_t kStage42ArmCircleRadius = 16;
// Only front arms get hit circles, spaced along x from the pivot. An upper arm gets three at 0, 27
// and 54; a forearm gets four, the last at 81.
constexpr int16_t kStage42ArmCircleStep = 27;
constexpr int kStage42UpperArmCircles = 3, kStage42ForearmCircles = 4;
constexpr double kStage42ArmMargin = 160;
constexpr double kStage42UpperArmSway = 8;
// Lag passed to PlacePartOnOwnerLagged for the flying form's front and back upper arms, and only
// while the climb speed scratch value is zero.
constexpr int16_t kStage42FlyingArmLag = 5;
// The back forearm sits in back slot 1 on both forms.
constexpr int kStage42BackForearmSlot = 1;
// The front upper arm's rest (lower while a laser or the rocket fist works),
// the back upper arm's rest, their turns.
constexpr double kStage42FrontUpperRest = 192, kStage42FrontUpperRestBusy = 160;
constexpr double kStage42FrontUpperTurn = 2;
constexpr double kStage42BackUpperRest = 192;
constexpr double kStage42BackUpperRestTurn = 4, kStage42BackUpperRaiseTurn = 2,
                 kStage42BackUpperStrikeTurn = 12;
// While the back arm raises, its upper arm turns toward the forearm's swing angle minus 384,
// wrapped.
constexpr double kStage42BackUpperRaiseBack = 384;
// The forearms aim into the arc 288-704 (left and around).
constexpr int16_t kStage42ForearmArcStart = 288, kStage42ForearmArcEnd = 704;
// The front forearm rests at 384, or at 256 when busy. The back forearm always rests at 384 while
// idle.
constexpr double kStage42ForearmRest = 384, kStage42ForearmRestBusy = 256;
constexpr double kStage42ForearmRestTurn = 6, kStage42ForearmAimTurn = 4;
// A cluster shell is aimed at this fixed angle rather than at the player.
constexpr double kStage42ClusterAim = 512;
// The back forearm's swing: raised 64 beyond its aim (on the walker beyond
// 352), held 64 frames there, then struck at the aim by 9 a frame.
constexpr double kStage42SwingRaise = 64;
constexpr double kStage42WalkerSwingBase = 352;
constexpr double kStage42SwingRaiseTurn = 2, kStage42SwingStrikeTurn = 9;
constexpr int32_t kStage42SwingHold = 64;
// The opportunity counter returns to 0 after reaching 999. Because an attack needs a count of at
// least 1, the first opportunity after set-up or after a wrap never starts one.
constexpr int32_t kStage42OpportunityWrap = 999;
// The dead arms hang: the upper arm toward 128, the forearm toward 256.
constexpr double kStage42DeadUpperArm = 128, kStage42DeadForearm = 256, kStage42DeadArmTurn = 6;

// ---- the body pieces -------------------------------------------------------------------
constexpr HitCircleRow kStage42BodyCircles[] = {{26, -24, -85}, {48, 3, -11}, {48, -1, 76}};
// Margins for the body, the waist and the three kinds of jet, picked in SetUpBodyPiece by variant.
constexpr double kStage42BodyMargin = 128, kStage42WaistMargin = 96;
constexpr double kStage42MainJetMargin = 112, kStage42FistJetMargin = 128,
                 kStage42BoosterJetMargin = 48;
// The main jet's smoke countdown starts here and drops by 1 on each frame while FlightMode is 0.
// At one puff every 4 frames, 255 frames give about 64 puffs. Each puff is given the countdown's
// value, so later puffs carry smaller numbers.
constexpr int16_t kStage42JetSmokeStart = 255;
constexpr int32_t kStage42JetSmokeEvery = 4;
// Puffs spawn at jet.y minus 80, not at the jet itself.
constexpr double kStage42JetSmokeBelow = 80;
// Before the climb (sub-state below -2) the main jet idles on pictures 2-3;
// then it burns on 6-7.
constexpr int16_t kStage42FlyingIdleBelow = -2;
// The jet advances one picture every 2 frames and wraps within its range. Coming from picture 3
// into the full range, it steps 4, 5, 6, 7 and then loops 6, 7; a picture below a range climbs
// into it instead of jumping.
constexpr int32_t kStage42IdleJetFirst = 2, kStage42IdleJetLast = 3, kStage42FullJetFirst = 6,
                  kStage42FullJetLast = 7;
// StepFistFlame sends every picture other than 11 to 11, so the flame settles into the 11–12
// alternation within one step.
constexpr int32_t kStage42FistFlameFirst = 11, kStage42FistFlameLast = 12;
// The fist jet sits 50 px behind the launcher while the fist flies out and 50 px ahead of it while
// the fist returns.
constexpr double kStage42FistJetBehind = 50;

// ---- the launchers ----------------------------------------------------------------------
constexpr HitCircleRow kStage42LauncherCircles[] = {{34, -21, -4}, {34, 21, -4}};
// The launcher's two hit circles sit side by side about its centre.
constexpr double kStage42LauncherMargin = 96;
// The strike must have stayed on its aim for more than 15 frames, counted by the back forearm,
// before the fist leaves.
constexpr int32_t kStage42SwingFramesBeforeLaunch = 15;
// The fist's speed by difficulty (EASY to INSANE).
constexpr double kStage42FistSpeed[4] = {6.6, 6.8, 7.0, 7.2};
// On the walker the reach is so large that the fist in practice stops only on the wall or floor
// test or when its owner stops being active. On the flying form attachX is capped at 640.
constexpr double kStage42WalkerFistReach = 9999, kStage42FlyingFistReach = 640;
// Past attachX 390 the flying fist's speed drops by 0.1 a frame toward 0. At the hardest speed of
// 7.2 that is 72 frames of braking.
constexpr double kStage42FlyingFistCoast = 390, kStage42FlyingFistBrake = 0.1;
constexpr int16_t kStage42FistDamage = 64;
// The wall and floor test uses a point 90 px along the launcher's angle; the impact fireball
// appears 96 px along it.
constexpr double kStage42FistTip = 90, kStage42FistImpact = 96;
constexpr int16_t kStage42FistImpactShake = 64;
// One still frame is added per stopped frame, and the return starts once the count passes 8, on
// the ninth frame. If the owner is not active, 9 is added at once, so the fist turns back on its
// first stopped frame.
constexpr int32_t kStage42FistStillFrames = 8;
constexpr int32_t kStage42FistStillAtOnce = 9;
// The return speed is reset to 0 on turning back, and it is applied before it is raised. The first
// returning frame therefore moves 0 px, the next 0.1 px, and the full 9 is reached after 90
// frames.
constexpr double kStage42FistReturnSpeed = 9, kStage42FistReturnGain = 0.1;
// The gate's release shot slides in from 256 px back to 16.
constexpr double kStage42ReleaseShotMargin = 48;
constexpr double kStage42ReleaseShotStart = -256, kStage42ReleaseShotEnd = -16,
                 kStage42ReleaseShotSpeed = 11.2;
constexpr int16_t kStage42ReleaseShotShake = 4;
constexpr int32_t kStage42ReleaseShotLinger = 2;

// ---- the core ------------------------------------------------------------------------------
constexpr int16_t kStage42CoreRadius = 32;
// Margins for the weak point, the core frame and the cover.
constexpr double kStage42CoreMargin = 48, kStage42CoreFrameMargin = 32, kStage42CoverMargin = 48;
constexpr int16_t kStage42FlyingCoreRaisedSubState = -2;
constexpr double kStage42FlyingCoreRaise = 4;
// The cover turns 8 a frame between shut at 0 and open at 896, driven by its trigger.
constexpr double kStage42CoverShut = 0, kStage42CoverOpenAngle = 896, kStage42CoverTurn = 8;
// Once targeted, the core cycles pictures 0–3 and advances one every 3 frames, so a full loop
// takes 12 frames.
constexpr int32_t kStage42CorePictures = 4, kStage42CorePictureEvery = 3;

// ---- the lasers -----------------------------------------------------------------------------
constexpr double kStage42LaserMargin = 128;
// Lasers start at and return to this angle. They also turn back to it when they may not aim, or
// after they are destroyed.
constexpr double kStage42LaserRest = 512;
constexpr int16_t kStage42LaserArcStart = 320, kStage42LaserArcEnd = 704;
// A laser's frameCount must pass 280 before its first firing opportunity.
constexpr int32_t kStage42LaserFirstTurnAfter = 280;
// The turn counter is read before it moves and runs 0 to 6 before returning to 0. Values 0–4 may
// start a charge and values 5 and 6 never do, so five of every seven opportunities can fire.
constexpr int32_t kStage42LaserFiringTurns = 5, kStage42LaserTurnCycle = 6;
// Distance from the laser's pivot at which both the warning line and the beam are fired. The
// warning is fired with width 0 and the real beam with width 28.
constexpr double kStage42LaserMuzzle = 107;
constexpr int32_t kStage42LaserBeamWidth = 28;
// A live laser turns 2.4 a frame and only while it is not charging; a destroyed laser turns back
// at twice that speed.
constexpr double kStage42LaserTurn = 2.4, kStage42DeadLaserTurn = 4.8;

// ---- the shoulder and the final flash ----------------------------------------------------------
constexpr double kStage42ShoulderMargin = 80;
constexpr int16_t kStage42FlyingShoulderLag = 3;
constexpr int16_t kStage42ExplosionBlend = 128;
// The explosion's drop starts at 32 below the view's bottom edge and grows by 2 each frame, moving
// its y with it.
constexpr double kStage42ExplosionStartDrop = 32, kStage42ExplosionRise = 2;
// Scale climbs by 1.6 a frame from 0 toward 1000. It passes 50 on about frame 32, which starts the
// white-in, and passes 80 on about frame 51, which starts the fade.
constexpr double kStage42ExplosionFullScale = 1000, kStage42ExplosionGrowth = 1.6;
constexpr double kStage42WhiteOutFromScale = 50, kStage42FadeFromScale = 80;
// During the fade, blend drops by 1 every second frame from 128, so it reaches 96 about 64 frames
// later. That sets the white-out stage around frame 115.
constexpr int16_t kStage42WhiteOutEndsAtBlend = 96;
constexpr double kStage42WhiteOutMargin = 256, kStage42WhiteOutScale = 1200;
// While white-in lasts, the white-out's blend rises by 1 a frame toward 192 and shakes the screen
// each frame. With the timing above it holds for roughly 80 frames.
constexpr int16_t kStage42WhiteOutFull = 192;
constexpr int16_t kStage42WhiteOutShake = 16;
// The final flash's stages, in its subState, as its explosion writes them.
constexpr int16_t kStage42FlashWhiteIn = 1, kStage42FlashWhiteOut = 2;

// ---- helpers -------------------------------------------------------------------------------

bool IsWalker(const Enemy& owner) { return owner.type == kStage42WalkerBossType; }
bool IsFlyingForm(const Enemy& owner) { return owner.type == kStage42FlyingBossType; }
// A part counts as a front part only by its brightness. The weak point sets its brightness to this
// value during set-up.
bool IsFrontPart(const EnemyPart& part) { return part.brightness == kFrontBrightness; }

// The walker's parts go once the flying form has left its wreck (the walker
// lying in state 4 with subState 1). True when the part has gone.
bool RemovedWithWalker(EnemyPart& part) {
  // If the owner is missing or is not the walker's wreck in exactly this state, nothing happens.
  // In that case the parts keep running, and the flying form's parts never hit this test.
  const Enemy* owner = part.owner;
  if (owner == nullptr || !IsWalker(*owner) || owner->state != ENEMY_WRECK_FALLING ||
      owner->subState != 1) {
    return false;
  }
  // The part is freed here, and each caller returns right away so that a freed part is not placed
  // or animated in the same frame.
  part.state = PART_FREE;
  return true;
}

// Created, freed and after-death parts fail this test, so callers skip placing them.
bool IsAliveOrDying(const EnemyPart& part) {
  return part.state == PART_ACTIVE || part.state == PART_DESTROYED;
}

// The walker's legs raise its body by its first visual offset, which it
// hands to its second each frame before the parts run; the pieces hung on
// its body follow the second, as the legs do.
uint8_t BodyOffsetChoice(const Enemy& owner) { return IsWalker(owner) ? 1 : 0; }

// Positions the part from its parent before recoil is added, so a child always follows its
// parent's latest placement.
void PlaceOnParent(EnemyPart& part) {
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
}

// Positions the part from its owner, then adds recoil, the given sway and the owner's visual
// offset chosen by BodyOffsetChoice.
void PlaceOnBody(EnemyPart& part, double sway) {
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(sway, part, BodyOffsetChoice(*part.owner));
}

// Measured from the part's x and its visual y, so raised or shaken parts aim from where they are
// drawn.
double AngleToMech(const EnemyPart& part) {
  return GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
}

// Every frame count scaled here uses the stage's balance column with the flag false, so periods
// and phases change together with difficulty.
int32_t Scaled(int32_t frames) { return ScaleByDifficulty(frames, kStage42BalanceColumn, false); }

// ---- the legs ------------------------------------------------------------------------------

void SetUpLeg(EnemyPart& leg) {
  // The spawner's frame picks the leg's role. It is saved in WalkerLegRole, and the frame is
  // rewritten from it every frame afterwards.
  const int32_t variant = leg.frame;
  SetEnemyPartHitPoints(leg, -1, 0);
  WalkerLegRole(leg) = variant;
  leg.shotTestMode = 2;
  leg.damageMode = 1;
  leg.viewMargin = variant == STAGE42_LEG_FOOT ? kStage42FootMargin : kStage42LegMargin;
  // The stride's phase starts from the leg's spawn angle, so legs spawned at different angles step
  // out of step.
  leg.phase = TruncateAngle(leg.drawAngle);
  switch (variant) {
    case STAGE42_LEG_HIP:
      SetPartHitCircles(leg, kStage42HipCircles);
      break;
    case STAGE42_LEG_THIGH:
      SetPartHitCircles(leg, kStage42ThighCircles);
      break;
    default:
      SetPartHitCircles(leg, kStage42FootCircles);
      break;
  }
  // Legs go straight to PART_ACTIVE. They are not removed with the walker, so the wreck keeps its
  // legs.
  leg.state = PART_ACTIVE;
}

// ---- the arms ------------------------------------------------------------------------------

void SetUpArm(EnemyPart& arm) {
  // Every arm becomes active, but only front arms get circles and shot test mode 2. Back arms keep
  // mode 0.
  arm.state = PART_ACTIVE;
  arm.shotTestMode = 0;
  if (IsFrontPart(arm)) {
    const int circles =
        arm.frame == STAGE42_UPPER_ARM ? kStage42UpperArmCircles : kStage42ForearmCircles;
    for (int i = 0; i < circles; ++i) {
      SetEnemyPartHitCircle(arm, static_cast<int16_t>(i), kStage42ArmCircleRadius,
                            static_cast<int16_t>(i * kStage42ArmCircleStep), 0);
    }
    SetEnemyPartHitPoints(arm, -1, 0);
    arm.shotTestMode = 2;
  }
  arm.damageMode = 1;
  arm.viewMargin = kStage42ArmMargin;
}

void PlaceUpperArm(EnemyPart& arm, const Enemy& owner, bool mayLag) {
  // The lagged placement adds recoil and offsets with zero sway and offset choice 0. Every other
  // case goes through PlaceOnBody with the upper arm's sway.
  if (mayLag && IsFlyingForm(owner) && StageScratch[kStage42ClimbSpeed] == 0) {
    PlacePartOnOwnerLagged(arm, kStage42FlyingArmLag);
    ApplyPartRecoilAndOffsets(0, arm, 0);
    return;
  }
  PlaceOnBody(arm, kStage42UpperArmSway);
}

void RunUpperArm(EnemyPart& arm, const Enemy& owner) {
  // Facing is cleared every frame, so the arm never takes on a facing from elsewhere.
  arm.facing = 0;
  PlaceUpperArm(arm, owner, true);
  if (IsFrontPart(arm)) {
    // The front upper arm's trigger is a copy of its forearm's, written at the end of RunForearm.
    // A zero trigger means no attack.
    if (arm.trigger == 0) {
      const bool busy =
          owner.work1 != 0 || GetPartTrigger(GetBackPart(owner, kStage42BackForearmSlot)) != 0;
      arm.drawAngle = TurnAngleTowards(busy ? kStage42FrontUpperRestBusy : kStage42FrontUpperRest,
                                       arm.drawAngle, kStage42FrontUpperTurn);
    } else {
      // During an attack the upper arm turns toward the angle to the player minus 256, wrapped, so
      // the forearm hanging from it can point at the player.
      arm.drawAngle = TurnAngleTowards(WrapAngle(AngleToMech(arm) - 256), arm.drawAngle,
                                       kStage42FrontUpperTurn);
    }
    return;
  }
  // The back upper arm follows the swing stage copied from its forearm, and aims with the swing
  // angle that the forearm also writes into it.
  switch (arm.trigger) {
    case STAGE42_SWING_IDLE:
      arm.drawAngle =
          TurnAngleTowards(kStage42BackUpperRest, arm.drawAngle, kStage42BackUpperRestTurn);
      break;
    case STAGE42_SWING_RAISE:
      arm.drawAngle =
          TurnAngleTowards(WrapAngle(Stage42SwingAngle(arm) - kStage42BackUpperRaiseBack),
                           arm.drawAngle, kStage42BackUpperRaiseTurn);
      break;
    case STAGE42_SWING_STRIKE:
      arm.drawAngle =
          TurnAngleTowards(Stage42SwingAngle(arm), arm.drawAngle, kStage42BackUpperStrikeTurn);
      break;
    default:
      break;
  }
}

// The front forearm's choice at an attack opportunity: the next turn of
// gatling, rocket fist, cluster shell, shotgun. The rocket fist is the back
// arm's (the walker gives it up for the shotgun once its gauge is low).
void ChooseFrontArmAttack(EnemyPart& arm, Enemy& owner) {
  // Opportunities come when frameCount modulo the scaled period equals the scaled phase. They come
  // only after the lift has arrived; frames that fail this test do not count as opportunities.
  if (arm.frameCount % Scaled(kStage42ArmAttackPeriod) != Scaled(kStage42ArmAttackPhase) ||
      StageEventFlags[kStage42LiftProgressFlag] < kStage42LiftArrived) {
    return;
  }
  // A new attack waits until the last one has cleared the trigger, the owner's work1 is zero, and
  // at least one opportunity has been counted.
  if (arm.trigger == STAGE42_ATTACK_NONE && owner.work1 == 0 && Stage42ArmOpportunities(arm) >= 1) {
    // The cycle runs 0–3, so the turn is 1–4. Turn 1, and on the flying form turn 3, is written as
    // it stands.
    int16_t turn = static_cast<int16_t>(Stage42ArmCycle(arm) + 1);
    EnemyPart* backForearm = GetBackPart(owner, kStage42BackForearmSlot);
    if (IsWalker(owner)) {
      // On the walker, turn 2 is the rocket fist while the gauge is at or above the floor and the
      // shotgun below it. For the fist, the front arm stays idle and the back forearm starts
      // raising.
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
    // The cycle advances even when the turn went to the back arm, so the next opportunity moves on
    // to the next attack.
    Stage42ArmCycle(arm) = (Stage42ArmCycle(arm) + 1) % 4;
  }
  // The counter advances on every opportunity that passes the frame check, whether or not an
  // attack started.
  Stage42ArmOpportunities(arm) = Stage42ArmOpportunities(arm) >= kStage42OpportunityWrap
                                     ? 0
                                     : Stage42ArmOpportunities(arm) + 1;
}

void AimFrontForearm(EnemyPart& arm, const Enemy& owner, double aim) {
  if (arm.trigger == STAGE42_ATTACK_NONE) {
    const bool busy =
        owner.work1 != 0 || GetPartTrigger(GetBackPart(owner, kStage42BackForearmSlot)) != 0;
    // While the flying form's subState is below 0 it counts as climbing, and the front forearm
    // keeps the higher rest even when busy.
    const bool climbing = IsFlyingForm(owner) && owner.subState < 0;
    const double rest = busy && !climbing ? kStage42ForearmRestBusy : kStage42ForearmRest;
    arm.drawAngle = TurnAngleTowards(rest, arm.drawAngle, kStage42ForearmRestTurn);
  } else if (Stage42FistFiring(arm) == 0) {
    const double target = arm.trigger == STAGE42_ATTACK_CLUSTER ? kStage42ClusterAim : aim;
    arm.drawAngle = TurnAngleTowards(target, arm.drawAngle, kStage42ForearmAimTurn);
  }
}

void SwingBackForearm(EnemyPart& arm, const Enemy& owner, double aim) {
  switch (arm.trigger) {
    // While idle, the swing angle is prepared each frame. On the walker it is 352 + 64 = 416; on
    // the flying form it is the current aim plus 64. The frame count is also reset.
    case STAGE42_SWING_IDLE:
      arm.drawAngle = TurnAngleTowards(kStage42ForearmRest, arm.drawAngle, kStage42ForearmRestTurn);
      Stage42SwingFrames(arm) = 0;
      Stage42SwingAngle(arm) =
          (IsWalker(owner) ? kStage42WalkerSwingBase : aim) + kStage42SwingRaise;
      break;
    case STAGE42_SWING_RAISE:
      arm.drawAngle =
          TurnAngleTowards(Stage42SwingAngle(arm), arm.drawAngle, kStage42SwingRaiseTurn);
      // Frames are counted once the raised angle is reached or passed. After more than 64 of them
      // the strike starts, aimed at the player angle of that frame.
      if (Stage42SwingAngle(arm) <= arm.drawAngle) ++Stage42SwingFrames(arm);
      if (Stage42SwingFrames(arm) > kStage42SwingHold) {
        arm.trigger = STAGE42_SWING_STRIKE;
        Stage42SwingFrames(arm) = 0;
        Stage42SwingAngle(arm) = aim;
      }
      break;
    case STAGE42_SWING_STRIKE:
      arm.drawAngle =
          TurnAngleTowards(Stage42SwingAngle(arm), arm.drawAngle, kStage42SwingStrikeTurn);
      // Strike frames are counted only at the exact strike angle. RunRocketFist launches once this
      // count passes 15.
      if (arm.drawAngle == Stage42SwingAngle(arm)) ++Stage42SwingFrames(arm);
      break;
    default:
      break;
  }
  // The swing angle is written into the back upper arm, which RunUpperArm uses for its raise and
  // strike targets.
  if (arm.parent != nullptr) Stage42SwingAngle(*arm.parent) = Stage42SwingAngle(arm);
}

void RunForearm(EnemyPart& arm, Enemy& owner) {
  PlaceOnParent(arm);
  // The player angle is clamped into 288–704 before use, so forearms never aim outside that arc.
  const double aim =
      ClampAngleToArc(AngleToMech(arm), kStage42ForearmArcStart, kStage42ForearmArcEnd, 0);
  if (IsFrontPart(arm)) {
    // Attacks are chosen on the walker at any time, but on the flying form only in subState 0 or
    // 100. Aiming still runs every frame.
    if (IsWalker(owner) ||
        (IsFlyingForm(owner) && (owner.subState == 0 || owner.subState == 100))) {
      ChooseFrontArmAttack(arm, owner);
    }
    AimFrontForearm(arm, owner, aim);
  } else {
    SwingBackForearm(arm, owner, aim);
  }
  // The upper arm learns of attacks and swing stages only through this copy.
  if (arm.parent != nullptr) arm.parent->trigger = arm.trigger;
}

// ---- the body pieces -------------------------------------------------------------------------

void SetUpBodyPiece(EnemyPart& part) {
  // The spawner's frame is saved as the variant because jets later reuse frame for their pictures.
  const int32_t variant = part.frame;
  Stage42PieceVariant(part) = variant;
  if (variant == STAGE42_BODY) {
    part.viewMargin = kStage42BodyMargin;
    SetEnemyPartHitPoints(part, -1, 0);
    SetPartHitCircles(part, kStage42BodyCircles);
    part.shotTestMode = 2;
    part.damageMode = 1;
  } else if (variant == STAGE42_WAIST) {
    part.viewMargin = kStage42WaistMargin;
  } else {
    part.blendMode = kEffectBlendAdditive;
    part.blendValue = 255;
    // The jet kinds are told apart by variant order: up to the main-jet limit, then up to the
    // fist-jet limit, and booster jets after that.
    if (variant <= STAGE42_MAIN_JET_LAST) {
      part.viewMargin = kStage42MainJetMargin;
      Stage42JetSmoke(part) = kStage42JetSmokeStart;
    } else if (variant <= STAGE42_FIST_JET_LAST) {
      part.viewMargin = kStage42FistJetMargin;
    } else {
      part.viewMargin = kStage42BoosterJetMargin;
    }
  }
  part.state = PART_ACTIVE;
}

void RunMainJet(EnemyPart& jet, const Enemy& owner) {
  PlaceOnParent(jet);
  // Pictures step every second frame, and the range switches from idle to full as soon as subState
  // reaches -2.
  if (jet.frameCount % 2 == 0) {
    if (owner.subState < kStage42FlyingIdleBelow) {
      jet.frame = jet.frame >= kStage42IdleJetLast ? kStage42IdleJetFirst : jet.frame + 1;
    } else {
      jet.frame = jet.frame >= kStage42FullJetLast ? kStage42FullJetFirst : jet.frame + 1;
    }
  }
  // Smoke runs only while FlightMode is 0 and the countdown lasts. The countdown freezes whenever
  // FlightMode is nonzero.
  if (FlightMode == 0 && Stage42JetSmoke(jet) > 0) {
    if (jet.frameCount % kStage42JetSmokeEvery == 0) {
      const int16_t angle = RandomAngle();
      SpawnEffect(kStage42FallingSmokeEffectKind, jet.x, jet.y - kStage42JetSmokeBelow, angle,
                  static_cast<int16_t>(Stage42JetSmoke(jet)), 0.0, 0, 1.0);
    }
    --Stage42JetSmoke(jet);
  }
}

void StepFistFlame(EnemyPart& jet) {
  if (jet.frameCount % 2 == 0)
    jet.frame =
        jet.frame == kStage42FistFlameFirst ? kStage42FistFlameLast : kStage42FistFlameFirst;
}

void RunFistJet(EnemyPart& jet) {
  PlaceOnParent(jet);
  const EnemyPart* launcher = jet.parent;
  // The fist counts as flying only while its launcher has speed. The first returning frame has
  // speed 0, so on that frame the flame also winds down.
  const bool flying = launcher != nullptr && Stage42FistSpeed(*launcher) > 0;
  if (flying && launcher->trigger == kStage42FistOut) {
    jet.attachX = -kStage42FistJetBehind;
    StepFistFlame(jet);
    // While the fist flies out, the jet points opposite the launcher, toward the side it sits on.
    jet.drawAngle = WrapAngle(launcher->drawAngle + 512);
  } else if (flying && launcher->trigger == kStage42FistReturning) {
    jet.attachX = kStage42FistJetBehind;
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
    shot.viewMargin = kStage42ReleaseShotMargin;
    shot.drawAngle = 0;
    shot.attachX = kStage42ReleaseShotStart;
    shot.frame = STAGE42_RELEASE_SHOT;
    shot.state = PART_ACTIVE;
  }
  if (shot.state == PART_ACTIVE) {
    PlacePartOnOwner(shot);
    // The shot waits in place until something else sets its trigger to 1, and only then slides
    // toward its end.
    if (shot.trigger == 1) {
      shot.attachX = ApproachDouble(shot.attachX, kStage42ReleaseShotSpeed, kStage42ReleaseShotEnd);
      // Reaching the end both destroys the shot and shakes the screen once, because the destroyed
      // branch never returns to this test.
      if (shot.attachX == kStage42ReleaseShotEnd) {
        shot.state = PART_DESTROYED;
        StartScreenShake(kStage42ReleaseShotShake);
      }
    }
  } else if (shot.state == PART_DESTROYED) {
    if (++shot.work0 >= kStage42ReleaseShotLinger) shot.state = PART_FREE;
  }
}

void RunFrontLauncher(EnemyPart& launcher, EnemyPart& forearm) {
  // The front launcher only mirrors the forearm's attack. Clearing the done flag on a zero trigger
  // gets it ready for the next attack.
  launcher.trigger = forearm.trigger;
  if (launcher.trigger == STAGE42_ATTACK_NONE) {
    Stage42FistDone(launcher) = 0;
  } else if (Stage42FistDone(launcher) == 1) {
    forearm.trigger = STAGE42_ATTACK_NONE;
  }
  // This copy is what freezes the front forearm's aim in AimFrontForearm.
  Stage42FistFiring(forearm) = Stage42FistFiring(launcher);
}

// The rocket fist: launched once the back arm's strike has held 15 frames,
// it flies out along the arm until it meets the arena's wall or floor (the
// walker's) or coasts out (the flying form's), stands 8 frames, and comes
// back to its place on the arm.
void RunRocketFist(EnemyPart& launcher, const Enemy& owner, EnemyPart& forearm) {
  // The fist launches only from rest with trigger 0, so a strike held longer cannot launch it
  // twice.
  if (forearm.trigger == STAGE42_SWING_STRIKE &&
      Stage42SwingFrames(forearm) > kStage42SwingFramesBeforeLaunch && launcher.trigger == 0) {
    PlaySoundEffect(kStage42RocketFistSound);
    launcher.trigger = kStage42FistOut;
    Stage42FistSpeed(launcher) = kStage42FistSpeed[std::clamp<int>(GetDifficulty(), 0, 3)];
    Stage42FistStillFrames(launcher) = 0;
  }
  const bool walker = IsWalker(owner);
  if (launcher.trigger == kStage42FistOut) {
    // Contact damage is on only while the fist flies out. The launcher handler clears it every
    // frame before running this.
    launcher.contactDamage = kStage42FistDamage;
    launcher.attachX = ApproachDouble(launcher.attachX, Stage42FistSpeed(launcher),
                                      walker ? kStage42WalkerFistReach : kStage42FlyingFistReach);
    const double y = GetPartVisualY(launcher);
    // Once the owner is destroyed or beyond, the fist stops where it is and then returns.
    if (owner.state >= ENEMY_DESTROYED) {
      Stage42FistSpeed(launcher) = 0;
    } else if (walker) {
      const double tipX = launcher.x + kStage42FistTip * CosOfAngle(launcher.drawAngle);
      const double tipY = y + kStage42FistTip * SinOfAngle(launcher.drawAngle);
      // For the walker, the fist stops when the owner leaves the active state, when its tip is at
      // or past the wall x, or when its tip is at or below the floor y.
      if (owner.state != ENEMY_ACTIVE || tipX <= kStage42ArenaWallX ||
          tipY >= kStage42ArenaFloorY) {
        Stage42FistSpeed(launcher) = 0;
      }
    } else if (launcher.attachX > kStage42FlyingFistCoast) {
      Stage42FistSpeed(launcher) =
          ApproachDouble(Stage42FistSpeed(launcher), kStage42FlyingFistBrake, 0);
    }
    if (Stage42FistSpeed(launcher) == 0) {
      // The impact fireball and shake happen only on the walker's first still frame, so each
      // launch makes one impact.
      if (walker && Stage42FistStillFrames(launcher) == 0) {
        const int16_t angle = RandomAngle();
        SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM,
                    launcher.x + kStage42FistImpact * CosOfAngle(launcher.drawAngle),
                    y + kStage42FistImpact * SinOfAngle(launcher.drawAngle), angle, 0, 0.0, 1, 1.0);
        StartScreenShake(kStage42FistImpactShake);
      }
      // A count above 8 starts the return. The speed set to 0 there is where the return's ramp
      // starts.
      Stage42FistStillFrames(launcher) += owner.state != ENEMY_ACTIVE ? kStage42FistStillAtOnce : 1;
      if (Stage42FistStillFrames(launcher) > kStage42FistStillFrames) {
        launcher.trigger = kStage42FistReturning;
        Stage42FistSpeed(launcher) = 0;
      }
    }
  } else if (launcher.trigger == kStage42FistReturning) {
    launcher.attachX =
        ApproachDouble(launcher.attachX, Stage42FistSpeed(launcher), kStage42FistHomeReach);
    Stage42FistSpeed(launcher) =
        ApproachDouble(Stage42FistSpeed(launcher), kStage42FistReturnGain, kStage42FistReturnSpeed);
    // Once the fist is home, the back forearm goes back to idle, which prepares its next swing
    // angle.
    if (launcher.attachX == kStage42FistHomeReach) {
      launcher.trigger = 0;
      forearm.trigger = STAGE42_SWING_IDLE;
    }
  }
  // The launcher can be shot only while the fist is out or returning.
  launcher.shotTestMode = launcher.trigger != 0 ? 2 : 0;
}

// ---- the core ------------------------------------------------------------------------------

void SetUpCorePiece(EnemyPart& part) {
  const int32_t variant = part.frame;
  Stage42PieceVariant(part) = variant;
  if (variant == STAGE42_WEAK_POINT) {
    const bool walker = part.owner != nullptr && IsWalker(*part.owner);
    // The weak point's hit points depend on which form owns it. A weak point with no owner gets
    // the flying form's value.
    SetEnemyPartHitPoints(part, walker ? kStage42WalkerCoreHp : kStage42FlyingCoreHp, 1);
    SetEnemyPartHitCircle(part, 0, kStage42CoreRadius, 0, 0);
    part.shotTestMode = 0;
    part.damageMode = 1;
    part.viewMargin = kStage42CoreMargin;
    // This brightness makes IsFrontPart count the weak point as a front part.
    part.brightness = kFrontBrightness;
    part.blendMode = kEffectBlendAdditive;
    part.blendValue = 255;
  } else {
    part.viewMargin = variant == STAGE42_CORE_FRAME ? kStage42CoreFrameMargin : kStage42CoverMargin;
  }
  part.state = PART_ACTIVE;
}

// The frame and the cover sit 4 px higher while the flying form hangs
// under its booster.
void PlaceCorePiece(EnemyPart& part, const Enemy& owner) {
  PlaceOnParent(part);
  // The weak point is not placed through this function, so it stays at its parent's height while
  // the frame and cover are raised.
  if (IsFlyingForm(owner) && owner.subState == kStage42FlyingCoreRaisedSubState) {
    part.y -= kStage42FlyingCoreRaise;
  }
}

void RunWeakPoint(EnemyPart& core, Enemy& owner) {
  // A destroyed core flags its owner for destruction, explodes and is freed, all in a single
  // frame.
  if (core.state == PART_DESTROYED) {
    // The core's end is its owner's.
    owner.forceDestroy = 1;
    SpawnSmallExplosion(core.x, GetPartVisualY(core), true);
    core.state = PART_FREE;
    return;
  }
  // The opened trigger is swapped for the targeted one on the same frame, so the target marker and
  // shot test mode 2 are set only once.
  if (core.trigger == kStage42CoreOpened) {
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, &owner, &core, 0, 0);
    core.shotTestMode = 2;
    core.trigger = kStage42CoreTargeted;
  }
  PlaceOnParent(core);
  // The picture stays at -1 until the core is targeted. It then starts at 0 and steps every 3
  // frames.
  if (core.trigger != kStage42CoreTargeted) {
    core.frame = -1;
  } else if (core.frame < 0) {
    core.frame = 0;
  } else if (core.frameCount % kStage42CorePictureEvery == 0) {
    core.frame = (core.frame + 1) % kStage42CorePictures;
  }
  // The boss gauge is updated only while the trigger is positive, that is, once the core has been
  // opened.
  if (core.trigger > 0) UpdateBossGaugeFromPart(core);
}

}  // namespace

// ---- the shared routines ---------------------------------------------------------------------

void RunStage42BeamCharge(EnemyPart& part, int32_t length, int32_t fireAt, double distance,
                          double side, int32_t width) {
  // The trigger counts down by 1 a frame. When it equals length, on the first frame after being
  // set, the charge sound plays and a zero-width warning line is fired. When it reaches fireAt,
  // the real beam fires and the firing flag is set.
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
  // The firing flag is cleared whenever the countdown is at or below 0, including on frames where
  // nothing has been charged.
  if (part.trigger <= 0) Stage42BeamFiring(part) = 0;
}

void AnimateStage42BossLeg(Enemy& owner, EnemyPart& leg, int16_t radius, int16_t hipA, int16_t hipB,
                           int16_t kneeAngle, int16_t lift, int16_t shake, int16_t stepPause) {
  // The owner's visual offset has its landing stun added after the pair animation, on each call.
  AnimateLegPair(owner, leg, radius, hipA, hipB, kneeAngle, lift, shake, stepPause, 0);
  owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + owner.landingStun);
  // Until the lift arrives, a foot sets the fixed raised offset on itself, its thigh and that
  // thigh's parent, so the whole leg stands raised.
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
  // Set-up runs before the owner check, so a leg is activated even on a frame with no owner.
  if (leg.state == PART_CREATED) SetUpLeg(leg);
  if (leg.owner == nullptr) return;
  Enemy& owner = *leg.owner;
  if (IsAliveOrDying(leg)) {
    leg.facing = 0;
    // The frame is restored from the saved role every frame before animating.
    leg.frame = WalkerLegRole(leg);
    AnimateStage42BossLeg(owner, leg, kStage42LegSwingRadius, kStage42HipAngleA, kStage42HipAngleB,
                          kStage42KneeAngle,
                          owner.vx < 0 ? kStage42LiftWalkingLeft : kStage42LiftWalkingRight,
                          kStage42FootfallShake, kStage42LegStepPause);
    if (WalkerLegRole(leg) == STAGE42_LEG_FOOT) {
      leg.drawAngle = kStage42FootDown;
      // The foot's upper and lower circles stay where the picture has them.
      SetEnemyPartHitCircle(leg, 0, kStage42FootCircles[0].radius, kStage42FootCircles[0].x,
                            kStage42FootCircles[0].y);
      SetEnemyPartHitCircle(leg, 2, kStage42FootCircles[2].radius, kStage42FootCircles[2].x,
                            kStage42FootCircles[2].y);
    }
    // A destroyed leg switches to its wreck motion only once its owner has passed the destroyed
    // state. Its frame counter is reset for FoldWreckLegSegment.
    if (leg.state == PART_DESTROYED && owner.state > ENEMY_DESTROYED) {
      leg.frameCount = 0;
      leg.state = PART_AFTER_DEATH;
    }
  } else if (leg.state == PART_AFTER_DEATH) {
    // The collapsed walker's legs: the hip turns flat, the thigh swings
    // loose under it, the foot stays where it fell.
    FoldWreckLegSegment(leg, kStage42WreckThighReach, kStage42WreckThighRamp);
  }
}

void UpdateStage42BossFramePart(EnemyPart& arm) {
  if (arm.state == PART_CREATED) SetUpArm(arm);
  // An arm removed with the walker is freed here and not placed again.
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
      PlaceOnBody(arm, kStage42UpperArmSway);
      arm.drawAngle = TurnAngleTowards(kStage42DeadUpperArm, arm.drawAngle, kStage42DeadArmTurn);
    } else {
      PlaceOnParent(arm);
      arm.drawAngle = TurnAngleTowards(kStage42DeadForearm, arm.drawAngle, kStage42DeadArmTurn);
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
    // The body publishes a ceiling line above its drawn position in StageScratch on every frame
    // for other code to read.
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
    // Booster jets follow the owner directly, not a parent, and flip between their two pictures
    // every second frame.
    PlacePartOnOwner(part);
    if (part.frameCount % 2 == 0) {
      part.frame =
          part.frame == STAGE42_BOOSTER_JET ? STAGE42_BOOSTER_JET_LAST : STAGE42_BOOSTER_JET;
    }
  }
}

void UpdateStage42BossLauncherPart(EnemyPart& launcher) {
  // The release shot is told apart by its frame before anything else runs, so it never gets the
  // launcher's set-up or hit circles.
  if (launcher.frame == STAGE42_RELEASE_SHOT) {
    RunReleaseShot(launcher);
    return;
  }
  if (launcher.state == PART_CREATED) {
    SetEnemyPartHitPoints(launcher, -1, 0);
    SetPartHitCircles(launcher, kStage42LauncherCircles);
    launcher.shotTestMode = 2;
    launcher.damageMode = 1;
    launcher.viewMargin = kStage42LauncherMargin;
    Stage42FistSpeed(launcher) = 0;
    launcher.state = PART_ACTIVE;
  }
  if (launcher.owner == nullptr || RemovedWithWalker(launcher) || !IsAliveOrDying(launcher)) {
    return;
  }
  PlaceOnParent(launcher);
  // Contact damage is cleared every frame; RunRocketFist turns it back on only while the fist
  // flies out.
  launcher.contactDamage = 0;
  if (launcher.parent != nullptr) {
    EnemyPart& forearm = *launcher.parent;
    if (IsFrontPart(launcher)) {
      RunFrontLauncher(launcher, forearm);
    } else {
      RunRocketFist(launcher, *launcher.owner, forearm);
    }
    // Once its logic has run, the launcher takes on its forearm's angle, so the fist always points
    // along the arm.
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
  // The frame and cover are placed only while active or destroyed. The weak point handles its own
  // states.
  if (!IsAliveOrDying(part)) return;
  PlaceCorePiece(part, owner);
  // The cover turns only while its trigger says close or open. Any other trigger leaves it at its
  // current angle.
  if (variant == STAGE42_CORE_COVER) {
    if (part.trigger == kStage42CoverClose) {
      part.drawAngle = TurnAngleTowards(kStage42CoverShut, part.drawAngle, kStage42CoverTurn);
    } else if (part.trigger == kStage42CoverOpen) {
      part.drawAngle = TurnAngleTowards(kStage42CoverOpenAngle, part.drawAngle, kStage42CoverTurn);
    }
  }
}

void UpdateStage42BossLaserPart(EnemyPart& laser) {
  if (laser.state == PART_CREATED) {
    laser.frame = 0;
    laser.viewMargin = kStage42LaserMargin;
    laser.drawAngle = kStage42LaserRest;
    laser.state = PART_ACTIVE;
  }
  if (laser.owner == nullptr || RemovedWithWalker(laser)) return;
  const Enemy& owner = *laser.owner;
  // A destroyed laser stays on its parent and turns back to rest. It never charges again.
  if (laser.state == PART_DESTROYED) {
    PlaceOnParent(laser);
    laser.drawAngle = TurnAngleTowards(kStage42LaserRest, laser.drawAngle, kStage42DeadLaserTurn);
    return;
  }
  if (laser.state != PART_ACTIVE) return;
  PlaceOnParent(laser);
  // The aim angle is the angle drawn last frame, read before this frame's turn.
  laser.aimAngle = laser.drawAngle;
  const int32_t charge = ScaleIntervalLowDifficulty(kStage42LaserCharge);
  double aim = kStage42LaserRest;
  // Only the walker, or the flying form in subState 0, aims at the player and fires, and only
  // after the lift arrives. Otherwise the laser turns toward rest.
  if ((IsWalker(owner) || owner.subState == 0) &&
      StageEventFlags[kStage42LiftProgressFlag] >= kStage42LiftArrived) {
    aim = ClampAngleToArc(AngleToMech(laser), kStage42LaserArcStart, kStage42LaserArcEnd,
                          owner.bodyAngle);
    // Odd and even list slots use different phases, so paired lasers do not fire on the same
    // frame.
    const int32_t phase =
        Scaled(laser.listSlot % 2 == 1 ? kStage42LaserOddPhase : kStage42LaserEvenPhase);
    if (laser.frameCount > kStage42LaserFirstTurnAfter &&
        laser.frameCount % Scaled(kStage42LaserPeriod) == phase) {
      // A charge starts only when the laser is idle, the owner's work3 is zero and the turn
      // counter allows it. The counter moves on every opportunity either way.
      if (laser.trigger == 0 && owner.work3 == 0 &&
          Stage42LaserTurns(laser) < kStage42LaserFiringTurns) {
        laser.trigger = static_cast<int16_t>(charge);
      }
      Stage42LaserTurns(laser) =
          Stage42LaserTurns(laser) >= kStage42LaserTurnCycle ? 0 : Stage42LaserTurns(laser) + 1;
    }
  }
  // The charge runs on the same frame it is set, so the warning line appears on the frame of the
  // opportunity.
  RunStage42BeamCharge(laser, charge, kStage42LaserBeamAt, kStage42LaserMuzzle, 0,
                       kStage42LaserBeamWidth);
  // The laser holds still while charging or firing and tracks again only when the countdown has
  // run out.
  if (laser.trigger <= 0)
    laser.drawAngle = TurnAngleTowards(aim, laser.drawAngle, kStage42LaserTurn);
}

void UpdateStage42BossShoulderPart(EnemyPart& part) {
  switch (part.frame) {
    case STAGE42_SHOULDER:
      if (part.state == PART_CREATED) {
        part.viewMargin = kStage42ShoulderMargin;
        part.state = PART_ACTIVE;
      }
      if (part.owner == nullptr || RemovedWithWalker(part) || !IsAliveOrDying(part)) return;
      // The shoulder lags in the same way as the flying form's upper arms, so they stay together
      // while the climb speed is zero.
      if (IsFlyingForm(*part.owner) && StageScratch[kStage42ClimbSpeed] == 0) {
        PlacePartOnOwnerLagged(part, kStage42FlyingShoulderLag);
        ApplyPartRecoilAndOffsets(0, part, 0);
      } else {
        PlaceOnBody(part, 0);
      }
      return;
    case STAGE42_CLOSING_EXPLOSION:
      if (part.state == PART_CREATED) {
        part.blendMode = kEffectBlendAdditive;
        part.blendValue = kStage42ExplosionBlend;
        // The explosion is placed against the camera each frame, so it stays fixed on screen.
        part.viewMargin = -1;  // never culled
        part.drawScale = 0;
        Stage42ExplosionDrop(part) = kStage42ExplosionStartDrop;
        part.state = PART_ACTIVE;
      }
      if (part.owner == nullptr || part.state != PART_ACTIVE) return;
      // It rises from below the view's bottom, growing to ten times its size.
      part.positioned = 1;
      part.x = -CameraX + kViewHalfWidth;
      part.y = -CameraY + kViewHeight + Stage42ExplosionDrop(part);
      part.drawScale =
          ApproachDouble(part.drawScale, kStage42ExplosionGrowth, kStage42ExplosionFullScale);
      Stage42ExplosionDrop(part) += kStage42ExplosionRise;
      // This line runs first, and the white-out line below can then override it on the same frame.
      // If the order were swapped, subState would fall back to white-in every frame once the fade
      // starts.
      if (part.drawScale > kStage42WhiteOutFromScale) part.owner->subState = kStage42FlashWhiteIn;
      if (part.drawScale > kStage42FadeFromScale) {
        // The fade lowers blend by 1 only on even frames, and blend never goes below 0.
        if (part.frameCount % 2 == 0) part.blendValue = ApproachShort(part.blendValue, 1, 0);
        if (part.blendValue <= kStage42WhiteOutEndsAtBlend)
          part.owner->subState = kStage42FlashWhiteOut;
      }
      return;
    case STAGE42_WHITE_OUT:
      if (part.state == PART_CREATED) {
        part.blendMode = kEffectBlendAdditive;
        part.blendValue = 0;
        part.viewMargin = kStage42WhiteOutMargin;
        part.drawScale = kStage42WhiteOutScale;
        part.state = PART_ACTIVE;
      }
      if (part.owner == nullptr || part.state != PART_ACTIVE) return;
      part.positioned = 1;
      part.x = -CameraX + kViewHalfWidth;
      part.y = -CameraY + kViewHalfHeight;
      // This part only reads the stage that the explosion writes. It fills the screen at scale
      // 1200, centred on the view.
      if (part.owner->subState == kStage42FlashWhiteIn) {
        part.blendValue = ApproachShort(part.blendValue, 1, kStage42WhiteOutFull);
        StartScreenShake(kStage42WhiteOutShake);
      } else if (part.owner->subState == kStage42FlashWhiteOut) {
        part.blendValue = ApproachShort(part.blendValue, 1, 0);
        // Once fully faded, the white-out ends the flash by setting its owner's state to
        // destroyed.
        if (part.blendValue == 0) part.owner->state = ENEMY_DESTROYED;  // the flash ends
      }
      return;
    default:
      // Any other shoulder picture is activated and otherwise left alone.
      if (part.state == PART_CREATED) part.state = PART_ACTIVE;
      return;
  }
}

// Each part type of this stage is routed to its handler. Handlers read the spawner's frame at
// PART_CREATED to pick a variant.
void RegisterStage42FrameParts() {
  RouteStagePart(kStage42, kStage42LegPartType, UpdateStage42BossLegPart);
  RouteStagePart(kStage42, kStage42ArmPartType, UpdateStage42BossFramePart);
  RouteStagePart(kStage42, kStage42BodyPartType, UpdateStage42BossBodyPart);
  RouteStagePart(kStage42, kStage42LauncherPartType, UpdateStage42BossLauncherPart);
  RouteStagePart(kStage42, kStage42CorePartType, UpdateStage42BossCorePart);
  RouteStagePart(kStage42, kStage42LaserPartType, UpdateStage42BossLaserPart);
  RouteStagePart(kStage42, kStage42ShoulderPartType, UpdateStage42BossShoulderPart);
}
