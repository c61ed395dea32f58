// Stage 42: the flying form of the final boss, the core drone, its bits and
// the final flash.
#include "stages/stage42_flying_boss.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/flying_wreck.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/view.h"

// The flying form: two arms with their launchers and fists, the body with
// its jet, core and lasers, and the backpack that waits 1216 px to the right
// until it slides in, with the beam unit, the plates, the hatches and the
// backpack's beam cannon; in front the other arm and the shoulder.
const PartTreeRow kStage42FlyingBossParts[kStage42FlyingPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, variant
    {PartList::kBack, 0, kStage42ArmPartType, 37, -107, 128, -1, 0},
    {PartList::kBack, 1, kStage42ArmPartType, 57, 0, 256, 0, 1},
    {PartList::kBack, 4, kStage42LauncherPartType, 70, 0, 256, 1, 0},
    {PartList::kBack, 2, kStage42FistPartType, 70, 0, 256, 4, 0},
    {PartList::kBack, 3, kStage42BodyPartType, 70, 0, 256, 4, 8},
    {PartList::kBack, 9, kStage42BodyPartType, 0, -93, 0, -1, 0},
    {PartList::kBack, 5, kStage42BodyPartType, 6, 196, 0, 9, 2},
    {PartList::kBack, 6, kStage42CorePartType, -52, -5, 0, 9, 4},
    {PartList::kBack, 7, kStage42CorePartType, -52, -5, 0, 9, 0},
    {PartList::kBack, 8, kStage42CorePartType, -37, -14, 0, 9, 5},
    {PartList::kBack, 10, kStage42BodyPartType, 0, 73, 0, 9, 1},
    {PartList::kBack, 11, kStage42LaserPartType, 27, -34, 512, 9, 0},
    {PartList::kBack, 12, kStage42LaserPartType, 27, -34, 512, 9, 0},
    {PartList::kBack, 17, kStage42BackpackPartType, 1216, 0, 0, 9, 0},
    {PartList::kBack, 13, kStage42BackpackPartType, 0, -90, 32, 17, 1},
    {PartList::kBack, 14, kStage42ArmorPartType, -184, -184, 512, 17, 0},
    {PartList::kBack, 15, kStage42ArmorPartType, -80, 204, 512, 17, 1},
    {PartList::kBack, 16, kStage42ArmorPartType, -112, 175, 0, 17, 2},
    {PartList::kBack, 18, kStage42ArmorPartType, -20, -205, 0, 17, 3},
    {PartList::kBack, 19, kStage42ArmorPartType, 23, -205, 0, 17, 3},
    {PartList::kBack, 20, kStage42ArmorPartType, 66, -205, 0, 17, 3},
    {PartList::kBack, 21, kStage42ArmorPartType, 109, -205, 0, 17, 3},
    {PartList::kBack, 22, kStage42ArmorPartType, 1, -179, 0, 17, 3},
    {PartList::kBack, 23, kStage42ArmorPartType, 44, -179, 0, 17, 3},
    {PartList::kBack, 24, kStage42ArmorPartType, 87, -179, 0, 17, 3},
    {PartList::kBack, 25, kStage42ArmorPartType, -184, -184, 0, 17, 7},
    {PartList::kBack, 26, kStage42ArmorPartType, -80, 204, 0, 17, 8},
    {PartList::kBack, 27, kStage42ArmorPartType, -112, 174, 0, 17, 9},
    {PartList::kBack, 28, kStage42BackpackPartType, -32, -145, 0, 17, 3},
    {PartList::kFront, 0, kStage42ArmPartType, 37, -107, 128, -1, 0},
    {PartList::kFront, 1, kStage42ArmPartType, 57, 0, 256, 0, 1},
    {PartList::kFront, 4, kStage42LauncherPartType, 70, 0, 256, 1, 0},
    {PartList::kFront, 2, kStage42FistPartType, 70, 0, 256, 4, 0},
    {PartList::kFront, 3, kStage42BodyPartType, 70, 0, 256, 4, 8},
    {PartList::kFront, 5, kStage42ShoulderPartType, 52, -152, 0, -1, 0},
};

// The core drone: a tail of three segments ending in a jet on each side, the
// beam emitter behind, the head with its missile gun in front.
const PartTreeRow kStage42CoreDroneParts[kStage42DronePartCount] = {
    {PartList::kBack, 1, kStage42DronePartType, 1, 3, 256, -1, 0},
    {PartList::kBack, 2, kStage42DronePartType, 8, 0, 256, 1, 1},
    {PartList::kBack, 3, kStage42DronePartType, 9, 0, 256, 2, 2},
    {PartList::kBack, 0, kStage42DronePartType, 5, 0, 256, 3, 5},
    {PartList::kBack, kStage42DroneEmitterSlot, kStage42DronePartType, 0, 0, 512, -1, 7},
    {PartList::kFront, 1, kStage42DronePartType, 1, 3, 256, -1, 0},
    {PartList::kFront, 2, kStage42DronePartType, 8, 0, 256, 1, 1},
    {PartList::kFront, 3, kStage42DronePartType, 9, 0, 256, 2, 2},
    {PartList::kFront, 0, kStage42DronePartType, 5, 0, 256, 3, 5},
    {PartList::kFront, 4, kStage42DronePartType, 0, -7, 256, -1, 3},
    {PartList::kFront, kStage42DroneGunSlot, kStage42DronePartType, 10, 0, 256, 4, 4},
};

namespace {

// ---- shared by the fliers ------------------------------------------------------------

// The boss track's second loop starts once music slot 1 has faded out.
constexpr int16_t kStage42SecondLoopSlot = 2;
// The flying form's own frame count must reach 360 before it may call for the second loop.
constexpr int32_t kStage42FlyingSecondLoopFrom = 360;

void StartSecondLoopAfterFade(int32_t frameCount, int32_t from) {
  // The second loop is asked for only once slot 1 is silent, and only if nothing at slot 2 or
  // above has been requested, so a later request is never overwritten.
  if (MusicSlotVolume[1] == 0 && RequestedSlot < kStage42SecondLoopSlot && frameCount >= from) {
    RequestedSlot = kStage42SecondLoopSlot;
  }
}

// Velocity along the heading; a knock-back against it stops the flight
// (the velocity of this frame still applies). The knock-back's own motion is
// returned through knockX, knockY.
void HeadingVelocityAgainstKnockback(Enemy& e, double& knockX, double& knockY) {
  // The knock-back angle is wrapped into the table's range before its cosine and sine are looked
  // up.
  const int16_t knock = WrapAngleInt(e.knockbackAngle);
  knockX = CosTable[knock] * e.knockbackSpeed;
  knockY = SinTable[knock] * e.knockbackSpeed;
  e.vx = CosOfAngle(Stage42Heading(e)) * e.speed;
  e.vy = SinOfAngle(Stage42Heading(e)) * e.speed;
  // Example: flying right with vx 2 while knocked left with knockX -3 gives a product of -6, so
  // the speed drops to 0. Zero on either axis never stops it.
  if (e.vx * knockX < 0 || e.vy * knockY < 0) e.speed = 0;
}

void SetVelocityFromHeading(Enemy& e) {
  e.vx = CosOfAngle(Stage42Heading(e)) * e.speed;
  e.vy = SinOfAngle(Stage42Heading(e)) * e.speed;
}

constexpr int16_t kStage42BurningLayer = 1;
constexpr double kStage42BrakeStep = 0.24;
constexpr double kStage42WreckGravity = 0.048;

// The fliers' bodies burn 128 px above their points, where they burst too:
// a blast and a ring with a 60-frame quake.
constexpr double kStage42BodyAbove = 128;

// The boss's last enemy is gone: the exit clears the stage.
void ClearTheStage() {
  ArmScrollUnlock(-1);
  MustKillCount = 0;
  ApplyScrollUnlock();
  StopMusic();
}

// ---- the flying form -------------------------------------------------------------------

constexpr int16_t kStage42FlyingHalfWidth = 8, kStage42FlyingBoxUp = 16, kStage42FlyingBoxDown = 32;
constexpr int16_t kStage42FlyingContactHalfWidth = 24;
// Angles here run on a 1024-unit circle, so 512 is left: contact pushes the mech left.
constexpr int16_t kStage42PushesTheMechLeft = 512;
// On the same circle 256 points down and 768 up.
constexpr int16_t kStage42HeadingDown = 256, kStage42HeadingUp = 768, kStage42HeadingLeft = 512;
constexpr double kStage42SinkBrake = 0.1;
constexpr double kStage42RiseSpeed = 1.6, kStage42RiseStep = 0.04;
constexpr double kStage42ClimbTopSpeed = 5.6, kStage42ClimbStep = 0.05;
constexpr double kStage42ClimbOffScreenMargin = 224;
constexpr double kStage42ClimbBehind = 8;   // off screen it keeps 8 px a frame below the climb
constexpr double kStage42ClimbAhead = 0.8;  // from frame 390, 0.8 above it
constexpr double kStage42CrashBrake = 0.05, kStage42CrashRecover = 0.18,
                 kStage42CrashRecoverSpeed = 4.0;
constexpr double kStage42DockBrake = 0.2, kStage42DockSpeed = 4.8, kStage42DockStep = 0.2,
                 kStage42DockArrival = 8;
constexpr double kStage42SettleBrake = 0.5, kStage42SettleLine = 1.6;
// The leftward shove at docking, taken in one frame and then braked off at 0.24 a frame.
constexpr double kStage42DockingJolt = 6.4;
constexpr int16_t kStage42DockingSound = SE_QUAKE1;
constexpr double kStage42FightMarginX = 16, kStage42FightMarginY = 48, kStage42ArmedFightBand = 128;
constexpr double kStage42FightTurn = 4;
constexpr double kStage42FightBrake = 0.1;

// The flying form burns over a box 96 by 128 about its body: medium and
// small fireballs while it brakes, large and medium ones while it falls.
constexpr WreckFlame Stage42BodyFlame(int16_t kind) {
  // The spreads of 97 and 129 give random offsets over a box of 96 by 128 centred 128 px above the
  // point.
  return {.kind = kind, .above = kStage42BodyAbove, .spreadX = 97, .spreadY = 129};
}
// Every 4th frame a medium fireball, small ones on the other frames.
constexpr WreckFire kStage42BrakeFire = {.every = 4,
                                         .onBeat = Stage42BodyFlame(EFFECT_FIREBALL_MEDIUM),
                                         .offBeat = Stage42BodyFlame(EFFECT_FIREBALL_SMALL)};
// The falling wreck drops under gravity 0.048, burns with large and medium fireballs, and bursts
// in a large blast on the burning layer once it is below the view.
constexpr FlyingWreckStyle kStage42FlyingWreck = {
    .gravity = kStage42WreckGravity,
    .burstBelowView = kStage42WreckBurstsBelow,
    .fire = {.every = 4,
             .onBeat = Stage42BodyFlame(EFFECT_FIREBALL_LARGE),
             .offBeat = Stage42BodyFlame(EFFECT_FIREBALL_MEDIUM)},
    .blast = [](double x, double y) { SpawnLargeExplosion(x, y, true, kStage42BurningLayer); },
    .above = kStage42BodyAbove,
};

// The core is the one damageable part; its hit points decide when the boss docks.
EnemyPart* Core(const Enemy& e) { return GetBackPart(e, kStage42FlyingCoreSlot); }

// The line the docked boss keeps: 93 px below the middle of the view's bounds.
double DockLine() { return (CameraBoundTop + CameraBoundBottom) / 2 + kStage42FightBelow; }

void SetUpFlyingBoss(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 0;
  e.despawnMargin = -1;
  SetEnemyHitPoints(e, -1, 1);  // only the core can be damaged
  SetEnemyBodyBox(e, kStage42FlyingHalfWidth, kStage42FlyingBoxUp, kStage42FlyingBoxDown, -1);
  e.contactHalfWidth = kStage42FlyingContactHalfWidth;
  // Push factor 0 stops the mech's contact from shoving the boss.
  e.pushFactor = 0;
  e.frame = -1;
  // Lifts the point so the 32 px box's bottom lies 16 px below the spawn point: the new y is spawn
  // + 16 - 32.
  e.y = e.y + 16 - e.boxDown;
  InitEnemyFacing(e);
  if (!BuildPartTree(e, kStage42FlyingBossParts)) return;  // the part pool is full
  // These are set only after the part tree exists; if it could not be built, none of them is.
  Stage42Crashes(e) = 0;
  e.facing = 0;
  e.airborne = 1;
  // It enters heading down at its start speed, and the sink state brakes that away.
  e.speed = kStage42FlyingStartSpeed;
  Stage42Heading(e) = kStage42HeadingDown;
  e.subState = FLYING42_SINK;
  // Holds the gate shut; the climb sets the flag to 0 when the gate's frame comes.
  StageEventFlags[kStage42GateReleaseFlag] = -1;
  e.pushOutDir = 0;
  e.pushDir = kStage42PushesTheMechLeft;
  // Resets the counter that the flight director later raises and the core and docking checks read.
  StageScratch[kStage42FlightCounter] = kStage42FlightCounterStart;
}

// What the parts are doing, as the fights and the docking read it.
void ReadTheParts(Enemy& e) {
  // Sums the triggers of both lasers and the beam unit, so any nonzero value means a beam is at
  // work.
  Stage42BeamsBusy(e) = GetPartTrigger(GetBackPart(e, kStage42FlyingLaserSlotA)) +
                        GetPartTrigger(GetBackPart(e, kStage42FlyingLaserSlotB)) +
                        GetPartTrigger(GetBackPart(e, kStage42FlyingBeamUnitSlot));
  Stage42FistOut(e) = GetPartTrigger(GetBackPart(e, kStage42FlyingLauncherSlot));
  Stage42ArmMode(e) = GetPartTrigger(GetFrontPart(e, kStage42FlyingForearmSlot));
  // The backpack count is refreshed only in the armed fight; elsewhere it keeps whatever value it
  // last held.
  if (e.subState == FLYING42_ARMED_FIGHT) {
    Stage42BackpackBusy(e) = GetPartTrigger(GetBackPart(e, kStage42FlyingBackpackSlot)) +
                             GetPartTrigger(GetBackPart(e, kStage42FlyingBeamPlateSlot));
  }
  EnemyPart* core = Core(e);
  // The core opens once, when the flight counter first passes the threshold; its trigger stays
  // nonzero after that.
  if (core != nullptr && core->trigger == 0 &&
      StageScratch[kStage42FlightCounter] > kStage42CoreOpensAfter) {
    core->trigger = 1;  // it opens and becomes the target
    if (EnemyPart* cover = GetBackPart(e, kStage42FlyingCoverSlot)) cover->trigger = 2;
  }
}

// The fights: it keeps ahead of the mech and a little below it, turning at 4
// a frame, faster the straighter it flies, at half speed while a beam or the
// front arm works, and it stands while the fist or the backpack's beams are
// out, turning at once toward its target when it has stopped.
void SteerTheFight(Enemy& e) {
  const bool armed = e.subState == FLYING42_ARMED_FIGHT;
  const double ahead = armed ? kStage42ArmedFightAhead : kStage42FightAhead;
  // The target lies ahead of the mech but no closer than 16 px to the view's right bound.
  const double tx = std::min(PlayerAimX() + ahead, CameraBoundRight - kStage42FightMarginX);
  double ty = PlayerAimY() + kStage42FightBelow;
  if (armed) {
    const double m = DockLine();
    // In the armed fight it stays within 128 px of the dock line; otherwise it stays 48 px inside
    // the view's top and bottom.
    ty = std::clamp(ty, m - kStage42ArmedFightBand, m + kStage42ArmedFightBand);
  } else {
    ty = std::clamp(ty, CameraBoundTop + kStage42FightMarginY,
                    CameraBoundBottom - kStage42FightMarginY);
  }
  const int16_t a = GetAngleTo(e.x, e.y, tx, ty);
  Stage42Heading(e) = TurnAngleTowards(a, Stage42Heading(e), kStage42FightTurn);
  const double c = armed ? 0.005 : 0.006;
  const double base = armed ? 0.75 : 0.8;
  // Example, unarmed: aimed straight at the target (difference 0) gives 512 × 0.006 + 0.8 = 3.872;
  // facing away (difference 512) gives 0.8. Armed, straight ahead gives 3.31.
  double k = (512 - std::fabs(GetAngleDifference(a, Stage42Heading(e)))) * c + base;
  if (Stage42BeamsBusy(e) > 0 || Stage42ArmMode(e) > 0) k /= 2;
  if (Stage42BackpackBusy(e) == 0 && Stage42FistOut(e) == 0) {
    // Speeds up by a sixteenth of the target speed each frame.
    e.speed = ApproachDouble(e.speed, k / 16, k);
    return;
  }
  e.speed = ApproachDouble(e.speed, kStage42FightBrake, 0.0);
  // Once stopped it faces the target at once rather than turning 4 a frame.
  if (e.speed == 0) Stage42Heading(e) = a;
}

bool CoreWornDown(const Enemy& e) {
  const EnemyPart* core = Core(e);
  // Example: a core with 1000 maximum hit points counts as worn down at 700.
  return core != nullptr && core->hp <= core->maxHp * 7 / 10;
}

void RiseTo(Enemy& e) {
  // A larger y is lower, so it climbs at 1.6 while still below its target height and otherwise
  // brakes to a stop at 0.04 a frame.
  const double target = e.y > Stage42RiseToY(e) ? kStage42RiseSpeed : 0.0;
  e.speed = ApproachDouble(e.speed, kStage42RiseStep, target);
}

void StepTheScript(Enemy& e) {
  switch (e.subState) {
    case FLYING42_SINK:
      // It brakes from its start speed, and when stopped it sets a rise target the rise height
      // above itself and turns up.
      e.speed = ApproachDouble(e.speed, kStage42SinkBrake, 0.0);
      if (e.speed != 0) return;
      Stage42RiseToY(e) = e.y - kStage42FlyingRiseHeight;
      Stage42Heading(e) = kStage42HeadingUp;
      ControlMode = 1;  // the mech is walked into place
      PlaySoundEffect(kStage42TakeOffSound);
      e.subState = FLYING42_RISE_LEFT;
      return;
    case FLYING42_RISE_LEFT:
      RiseTo(e);
      // The mech is walked left to one line first, then right to another, while the boss rises;
      // only then does the climb begin.
      if (PlayerAimX() > kStage42WalkLeftTo) {
        PlayerVX = -kStage42WalkSpeed;
        return;
      }
      e.subState = FLYING42_RISE_RIGHT;
      return;
    case FLYING42_RISE_RIGHT:
      RiseTo(e);
      if (PlayerAimX() < kStage42WalkRightTo) {
        PlayerVX = kStage42WalkSpeed;
        return;
      }
      PlayerVX = 0;
      // Zeroing the frame count makes the climb's timings, including the gate's frame, count from
      // here.
      e.frameCount = 0;
      e.subState = FLYING42_CLIMB;
      return;
    case FLYING42_CLIMB: {
      const double climb = StageScratch[kStage42ClimbSpeed];
      if (e.frameCount < kStage42ClimbFollowsFrom) {
        // Early in the climb it speeds up toward 5.6 while on screen. Once more than 224 px off
        // screen it stays 8 px a frame behind the climb (this only once the gate flag is 0 or more
        // and the climb is above 8), and otherwise it drifts up at 1.6.
        if (!IsOffScreen(e.x, e.y, kStage42ClimbOffScreenMargin, 1)) {
          e.speed = ApproachDouble(e.speed, kStage42ClimbStep, kStage42ClimbTopSpeed);
        } else if (StageEventFlags[kStage42GateReleaseFlag] >= 0 && climb > kStage42ClimbBehind) {
          e.speed = climb - kStage42ClimbBehind;
        } else {
          e.speed = kStage42RiseSpeed;
        }
      } else {
        // Later it keeps 0.8 px a frame ahead of the climb, and when the climb has stopped it goes
        // on at 0.8 and starts taking the platform crashes.
        e.speed = ApproachDouble(e.speed, kStage42ClimbStep, climb + kStage42ClimbAhead);
        if (climb <= 0) {
          e.speed = kStage42ClimbAhead;
          e.subState = FLYING42_CRASHES;
        }
      }
      // Setting the flag to 0 lets the gate's release shot fire; RunGateRelease then raises the
      // flag to 1.
      if (e.frameCount == kStage42GateOpensAt) StageEventFlags[kStage42GateReleaseFlag] = 0;
      return;
    }
    case FLYING42_CRASHES: {
      const int32_t crashes = Stage42Crashes(e);
      if (crashes == 0) {
        // Before the first crash it brakes to a stop; between crashes it recovers toward 4; after
        // the last one it brakes again.
        e.speed = ApproachDouble(e.speed, kStage42CrashBrake, 0.0);
      } else if (crashes < kStage42Crashes) {
        e.speed = ApproachDouble(e.speed, kStage42CrashRecover, kStage42CrashRecoverSpeed);
      } else {
        e.speed = ApproachDouble(e.speed, kStage42CrashRecover, 0.0);
      }
      // Each platform crash from the flight's terrain counts once, and the boss is thrown at the
      // crash speed.
      if (StageEventFlags[kStage42CrashFlag] == 1) {
        StageEventFlags[kStage42CrashFlag] = 0;
        ++Stage42Crashes(e);
        e.speed = kStage42CrashThrow;
      }
      if (Stage42Crashes(e) >= kStage42Crashes && e.speed == 0) {
        Stage42Crashes(e) = 0;
        // The crash count and point0X are zeroed when the fight begins.
        e.point0X = 0;
        e.subState = FLYING42_FIGHT;
      }
      return;
    }
    case FLYING42_FIGHT:
      SteerTheFight(e);
      // Docking starts once the core is worn to 70 %, or once the flight counter passes its
      // docking value, whichever comes first.
      if (CoreWornDown(e) || StageScratch[kStage42FlightCounter] > kStage42DockingCounter) {
        e.subState = FLYING42_BRAKE_TO_DOCK;
      }
      return;
    case FLYING42_BRAKE_TO_DOCK:
      e.speed = ApproachDouble(e.speed, kStage42DockBrake, 0.0);
      // It waits until it has stopped and every beam, the fist and the front arm are idle before
      // picking a dock point.
      if (e.speed != 0 || Stage42BeamsBusy(e) != 0 || Stage42FistOut(e) != 0 ||
          Stage42ArmMode(e) != 0) {
        return;
      }
      // The dock point is measured from the view's left bound, so it moves with the view.
      Stage42DockX(e) = CameraBoundLeft + kStage42DockFromLeft;
      Stage42DockY(e) = DockLine();
      Stage42Heading(e) = GetAngleTo(e.x, e.y, Stage42DockX(e), Stage42DockY(e));
      e.subState = FLYING42_FLY_TO_DOCK;
      return;
    case FLYING42_FLY_TO_DOCK:
      e.speed = ApproachDouble(e.speed, kStage42DockStep, kStage42DockSpeed);
      // The dock line is re-read each frame as the view moves, but the heading set while braking
      // is not aimed again; arrival counts within 8 px.
      Stage42DockY(e) = DockLine();
      if (GetDistance(e.x, e.y, Stage42DockX(e), Stage42DockY(e)) < kStage42DockArrival) {
        e.subState = FLYING42_SETTLE;
      }
      return;
    case FLYING42_SETTLE:
      e.speed = ApproachDouble(e.speed, kStage42SettleBrake, 0.0);
      // While it brakes at 0.5, its y closes on the dock line at up to 1.6 px a frame.
      e.y = ApproachDouble(e.y, kStage42SettleLine, DockLine());
      if (e.speed == 0) e.subState = FLYING42_BACKPACK_SLIDES_IN;
      return;
    case FLYING42_BACKPACK_SLIDES_IN:
      Stage42Heading(e) = kStage42HeadingLeft;
      e.y = ApproachDouble(e.y, kStage42SettleLine, DockLine());
      return;  // the backpack frame moves the script on when it arrives
    case FLYING42_DOCKING_JOLT:
      // The jolt lasts a single frame, then the docked state brakes it away.
      e.speed = kStage42DockingJolt;
      Stage42Heading(e) = kStage42HeadingLeft;
      e.y = ApproachDouble(e.y, kStage42SettleLine, DockLine());
      PlaySoundEffect(kStage42DockingSound);
      e.subState = FLYING42_DOCKED;
      return;
    case FLYING42_DOCKED:
      e.speed = ApproachDouble(e.speed, kStage42BrakeStep, 0.0);
      e.y = ApproachDouble(e.y, kStage42SettleLine, DockLine());
      if (e.speed != 0) return;
      // Every work field and both points are cleared before the beam unit's step.
      e.work0 = e.work1 = e.work2 = e.work3 = 0;
      e.point0X = e.point0Y = e.point1X = e.point1Y = 0;
      e.subState = FLYING42_BEAM_UNIT_DOCKS;
      return;
    case FLYING42_BEAM_UNIT_DOCKS:
      return;  // the beam unit moves the script on when it has docked
    case FLYING42_ARMED_FIGHT:
      SteerTheFight(e);
      return;
    default:
      return;
  }
}

void FlyTheScript(Enemy& e) {
  // Reasserted every frame, so the flying form never despawns.
  e.despawnMargin = -1;
  double knockX = 0, knockY = 0;
  HeadingVelocityAgainstKnockback(e, knockX, knockY);
  // It moves along the heading with this frame's knock-back added, and the script then sets the
  // speed for the next frame.
  e.x += e.vx + knockX;
  e.y += e.vy + knockY;
  AlertEnemy(e);
  // The parts are read only in the two fights and while braking to dock, the states whose checks
  // use them.
  if (e.subState == FLYING42_FIGHT || e.subState == FLYING42_BRAKE_TO_DOCK ||
      e.subState == FLYING42_ARMED_FIGHT) {
    ReadTheParts(e);
  }
  StepTheScript(e);
}

// The core is gone: it brakes in a storm of explosions.
void BrakeBurning(Enemy& e) {
  // A large explosion on every frame of the brake.
  SpawnLargeExplosion(e.x, e.y, true, kStage42BurningLayer);
  SetVelocityFromHeading(e);
  e.speed = ApproachDouble(e.speed, kStage42BrakeStep, 0.0);
  // Once stopped it becomes a falling wreck, and the fire below then stops.
  if (e.speed == 0) {
    e.state = ENEMY_WRECK_FALLING;
    return;
  }
  BurnFlyingWreck(e, kStage42BrakeFire);
}

void ReleaseTheCoreDrone(const Enemy& e) {
  // Everything is released 96 px left of and 128 px above the body's point, where the body burns.
  const double x = e.x - 96, y = e.y - 128;
  for (const int16_t angle : kStage42BitAngles) {
    // One bit for each entry in the angle table, each launched along its own angle.
    SpawnEnemyBasic(kStage42BitCode, x, y, angle, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  SpawnEnemyBasic(kStage42CoreDroneCode, x, y, 0, 0, 0, 1, 0, 0, 0, 0, 0);
  // The flash is spawned at 0, 0; RunFinalFlash places it at the view's centre on every frame.
  SpawnEnemyBasic(kStage42FinalFlashCode, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

void FallBurning(Enemy& e) {
  // Nothing more happens until the wreck falls below the view and bursts.
  if (!FallFlyingWreck(e, kStage42FlyingWreck)) return;
  // Below hard the battle ends here; on hard and above the core drone and its bits come out.
  if (GetDifficulty() < kHard) {
    ClearTheStage();
    return;
  }
  ReleaseTheCoreDrone(e);
}

// ---- the core drone ------------------------------------------------------------------

constexpr int16_t kStage42DroneCircleRadius = 8;
// Three circles of radius 8 along the drone's body.
constexpr HitCircleRow kStage42DroneCircles[] = {{kStage42DroneCircleRadius, 0, -12},
                                                 {kStage42DroneCircleRadius, 2, 1},
                                                 {kStage42DroneCircleRadius, 4, 14}};
constexpr int16_t kStage42DroneBox = 16;
constexpr double kStage42DroneViewMargin = 24;
constexpr double kStage42DroneStartSpeed = 3.2;
constexpr double kStage42DroneStartAhead = 240;
constexpr double kStage42DroneFarAhead = 440, kStage42DroneNearAhead = 360;
constexpr double kStage42DroneBehind = 160;  // with the mech to its right
constexpr double kStage42DroneMarginX = 64, kStage42DroneMarginY = 96;
constexpr double kStage42DroneBrake = 0.05, kStage42DroneChaseStep = 0.1;
constexpr double kStage42DroneTurn = 4;
// Every 150 frames the cruise factor is drawn anew, and every 300 the distance kept ahead switches
// between 360 and 440.
constexpr int32_t kStage42DroneSpeedFactorEvery = 150, kStage42DroneAheadEvery = 300;
constexpr double kStage42DroneCruiseSlope = 0.004, kStage42DroneCruiseBase = 2.4;

// The drone throws tiny sparks every other frame, from a box 48 by 64 about
// its body, while it brakes and while it falls; it bursts 96 px below the
// view in a small blast.
constexpr WreckFire kStage42DroneSparks = {
    .every = 2,
    .onBeat = {.kind = EFFECT_FIREBALL_TINY, .above = kStage42BodyAbove, .spreadX = 49,
               .spreadY = 65}};
constexpr FlyingWreckStyle kStage42DroneWreck = {
    .gravity = kStage42WreckGravity,
    .burstBelowView = kStage42DroneBurstsBelow,
    .blast = [](double x, double y) { SpawnSmallExplosion(x, y, true); },
    .above = kStage42BodyAbove,
};

void SetUpCoreDrone(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, kStage42CoreDroneHp, 1);
  SetHitCircles(e, kStage42DroneCircles);
  SetEnemyBodyBox(e, kStage42DroneBox, kStage42DroneBox, kStage42DroneBox, -1);
  e.frame = 0;
  e.viewMargin = kStage42DroneViewMargin;
  e.despawnMargin = -1;
  e.speed = kStage42DroneStartSpeed;
  e.airborne = 1;
  if (!BuildPartTree(e, kStage42CoreDroneParts)) return;
  // It sets off toward a point 240 px ahead of the mech.
  Stage42Heading(e) = GetAngleTo(e.x, e.y, PlayerAimX() + kStage42DroneStartAhead, PlayerAimY());
  Stage42DroneAhead(e) = kStage42DroneFarAhead;
  Stage42DroneSpeedFactor(e) = 1;
  e.pushOutDir = 0;  // never pushed out of terrain
}

bool DroneWeaponsFiring(const Enemy& e) {
  return GetPartTrigger(GetBackPart(e, kStage42DroneEmitterSlot)) != 0 ||
         GetPartTrigger(GetFrontPart(e, kStage42DroneGunSlot)) != 0;
}

void ChaseTheMech(Enemy& e) {
  // The position is published every frame, even while dormant, and the bits' dashes are measured
  // from it.
  StageScratch[kStage42DroneX] = e.x;
  StageScratch[kStage42DroneY] = e.y;
  AlertEnemy(e);
  const int16_t knock = WrapAngleInt(e.knockbackAngle);
  // The move uses the velocity left from the previous frame plus the knock-back, so each heading
  // change shows one frame later.
  const double moveX = CosTable[knock] * e.knockbackSpeed + e.vx;
  const double moveY = SinTable[knock] * e.knockbackSpeed + e.vy;
  if (e.dormant == 1) return;
  UpdateEnemyTurn4(e, GetPartTrigger(GetFrontPart(e, kStage42DroneGunSlot)) == 0 ? 1 : 0, 0, 3);
  double knockX = 0, knockY = 0;
  HeadingVelocityAgainstKnockback(e, knockX, knockY);
  e.x += moveX;
  e.y += moveY;

  const double mechX = PlayerAimX(), mechY = PlayerAimY();
  // With the mech to its right it aims 160 px left of the mech; otherwise it aims 440 or 360 px to
  // the mech's right.
  double tx = mechX > e.x ? mechX - kStage42DroneBehind : mechX + Stage42DroneAhead(e);
  // The target is kept 64 px inside the view's sides and 96 px inside its top and bottom.
  tx = std::clamp(tx, CameraBoundLeft + kStage42DroneMarginX,
                  CameraBoundRight - kStage42DroneMarginX);
  const double ty = std::clamp(mechY, CameraBoundTop + kStage42DroneMarginY,
                               CameraBoundBottom - kStage42DroneMarginY);
  const int16_t a = GetAngleTo(e.x, e.y, tx, ty);
  // While turning in, it brakes at 0.05 to a stop and then starts the chase facing the target
  // directly.
  if (e.subState == DRONE42_TURNING_IN) {
    e.speed = ApproachDouble(e.speed, kStage42DroneBrake, 0.0);
    if (e.speed == 0) {
      e.subState = DRONE42_CHASING;
      Stage42DroneSpeedFactor(e) = 1;
      Stage42Heading(e) = a;
    }
    return;
  }
  Stage42Heading(e) = TurnAngleTowards(a, Stage42Heading(e), kStage42DroneTurn);
  if (e.frameCount % kStage42DroneSpeedFactorEvery == 0) {
    const int32_t r = GameRandom() % 20;
    // Values 0–19 give a factor from 1.00 to 1.19.
    Stage42DroneSpeedFactor(e) = (r + 100) / 100.0;
  }
  if (e.frameCount % kStage42DroneAheadEvery == 0) {
    // Toggle 1 picks 360 and resets to 0; anything else picks 440 and sets 1.
    Stage42DroneAhead(e) =
        Stage42DroneAheadToggle(e) == 1 ? kStage42DroneNearAhead : kStage42DroneFarAhead;
    Stage42DroneAheadToggle(e) = Stage42DroneAheadToggle(e) == 1 ? 0 : 1;
  }
  if (DroneWeaponsFiring(e)) {
    // It stands while the emitter or the gun fires, facing the target the moment it has stopped.
    e.speed = ApproachDouble(e.speed, kStage42DroneChaseStep, 0.0);
    if (e.speed == 0) Stage42Heading(e) = a;
    return;
  }
  // Example: heading straight at the target with factor 1 gives 512 × 0.004 + 2.4 = 4.448; at
  // factor 1.19 about 5.29.
  const double cruise =
      ((512 - std::fabs(GetAngleDifference(a, Stage42Heading(e)))) * kStage42DroneCruiseSlope +
       kStage42DroneCruiseBase) *
      Stage42DroneSpeedFactor(e);
  e.speed = ApproachDouble(e.speed, kStage42DroneChaseStep, cruise);
}

void DroneBrakeBurning(Enemy& e) {
  SpawnLargeExplosion(e.x, e.y, true, kStage42BurningLayer);
  SetVelocityFromHeading(e);
  e.speed = ApproachDouble(e.speed, kStage42BrakeStep, 0.0);
  // Once stopped it becomes a falling wreck.
  if (e.speed == 0) e.state = ENEMY_WRECK_FALLING;
}

void DroneFall(Enemy& e) {
  if (!FallFlyingWreck(e, kStage42DroneWreck)) return;
  // Its own must-kill count goes with the count set to 0, not once more.
  e.mustKill = 0;
  ClearTheStage();
}

// ---- the bits ------------------------------------------------------------------------

constexpr int16_t kStage42BitRadius = 6;
constexpr int16_t kStage42BitBox = 16;
constexpr double kStage42BitViewMargin = 16;
constexpr double kStage42BitTopSpeed = 6.4;
constexpr int16_t kStage42BitFirstPicture = 2;
// For the first 17 frames a bit ignores the gauge checks, so the drone's gauge has time to show.
constexpr int32_t kStage42BitGraceFrames = 17;
constexpr int16_t kStage42BitAimTurn = 8;
constexpr double kStage42BitGlideBrake = 0.2;
constexpr double kStage42BitDashStep = 1.5;
constexpr double kStage42BitArrival = 8;
constexpr double kStage42BitDashScaleX = 0.55, kStage42BitDashScaleY = 1.25;
// At difficulty column 2, a bit fires on its 12th stopped frame and dashes again after 32 of them.
constexpr int32_t kStage42BitFiresAt = 12, kStage42BitDashesAgainAfter = 32;
constexpr int16_t kStage42BitFireColumn = 2;
constexpr double kStage42BitMuzzle = 12;
constexpr double kStage42BitShotSpeed = 2.1;
constexpr double kStage42BitShotMargin = 16;
constexpr int32_t kStage42BitPictureEvery = 3;
constexpr int16_t kStage42BitPictures = 4;

void SetUpBit(Enemy& bit) {
  bit.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(bit, kStage42BitHp, 1);
  SetEnemyHitCircle(bit, 0, kStage42BitRadius, 0, 0);
  SetEnemyBodyBox(bit, kStage42BitBox, kStage42BitBox, kStage42BitBox, -1);
  bit.airborne = 1;
  bit.subState = BIT42_GLIDE;
  bit.viewMargin = kStage42BitViewMargin;
  bit.despawnMargin = -1;
  bit.speed = kStage42BitTopSpeed;
  // A bit is launched along its spawn angle at full speed and glides to a stop.
  bit.vx = CosOfAngle(bit.bodyAngle) * kStage42BitTopSpeed;
  bit.vy = SinOfAngle(bit.bodyAngle) * kStage42BitTopSpeed;
  bit.frame = kStage42BitFirstPicture;
  Stage42Heading(bit) = bit.bodyAngle;
  bit.contactDamage = 0;
}

// The next dash: to a point of the stepped pattern about the drone.
void PickNextDash(Enemy& bit) {
  // The dash count picks the step of the pattern, so each successive dash goes to a different
  // point about the drone.
  const int16_t step = static_cast<int16_t>(Stage42BitDashes(bit));
  const double x =
      PickDashTargetX(bit.x, StageScratch[kStage42DroneX], kStage42BitDashScaleX, step);
  const double y =
      PickDashTargetY(bit.y, kStage42BitDashScaleY, StageScratch[kStage42DroneY], step);
  Stage42BitTargetX(bit) = x;
  Stage42BitTargetY(bit) = y;
  Stage42Heading(bit) = GetAngleTo(bit.x, bit.y, x, y);
  ++Stage42BitDashes(bit);
}

void FireBitShot(const Enemy& bit) {
  // The shot leaves 12 px along the body angle, so it flies toward wherever the bit last turned to
  // face.
  SpawnEnemyBullet(GetRotatedX(bit.x, kStage42BitMuzzle, 0, bit.bodyAngle),
                   GetRotatedY(GetEnemyVisualY(bit), kStage42BitMuzzle, 0, bit.bodyAngle),
                   kStage42BitShotSpeed, bit.bodyAngle, BULLET_HEAVY, bit.slot,
                   kStage42BitShotMargin, 0, 0, 1, kStage42BitFireColumn);
}

void RunBit(Enemy& bit) {
  // A bit dies once there is nothing left to kill or the boss gauge is empty or hidden.
  if (bit.frameCount >= kStage42BitGraceFrames &&
      (MustKillCount == 0 || BossGaugeValue <= 0 || BossGaugeVisible == 0)) {
    bit.state = ENEMY_DESTROYED;  // the drone is gone
    return;
  }
  SetVelocityFromHeading(bit);
  bit.x += bit.vx;
  bit.y += bit.vy;
  const int16_t toMech = GetAngleTo(bit.x, bit.y, PlayerX, PlayerY);
  // The body turns toward the mech at up to 8 a frame whatever it is doing, and the shot follows
  // that angle.
  bit.bodyAngle = TruncateAndWrapAngle(TurnAngleTowards(toMech, bit.bodyAngle, kStage42BitAimTurn));
  switch (bit.subState) {
    case BIT42_GLIDE:
      // The glide sheds 0.2 a frame, so from 6.4 it stops after 32 frames.
      bit.speed -= kStage42BitGlideBrake;
      if (bit.speed <= 0) {
        bit.speed = 0;
        bit.subState = BIT42_DASH;
        PickNextDash(bit);
      }
      break;
    case BIT42_DASH:
      bit.speed = std::min(bit.speed + kStage42BitDashStep, kStage42BitTopSpeed);
      if (bit.frameCount % 2 == 0) {
        const int16_t along = GetAngleTo(0, 0, bit.vx, bit.vy);
        // Dashes leave a flash on even frames, turned along the direction of motion.
        SpawnEffect(EFFECT_FLASH, bit.x, bit.y, along, 0, 0.0, 0, 1.0);
      }
      Stage42BitStoppedFrames(bit) = 0;
      // It arrives within 8 px on both axes, then brakes at 1.5 a frame.
      if (std::fabs(bit.x - Stage42BitTargetX(bit)) < kStage42BitArrival &&
          std::fabs(bit.y - Stage42BitTargetY(bit)) < kStage42BitArrival) {
        bit.subState = BIT42_BRAKE;
      }
      break;
    case BIT42_BRAKE:
      bit.speed -= kStage42BitDashStep;
      if (bit.speed <= 0) {
        bit.speed = 0;
        bit.subState = BIT42_AIM;
      }
      break;
    case BIT42_AIM: {
      const int32_t frames = ++Stage42BitStoppedFrames(bit);
      // The equality test fires once per stop, since the count climbs past it.
      if (frames == ScaleByDifficulty(kStage42BitFiresAt, kStage42BitFireColumn, false))
        FireBitShot(bit);
      if (frames > ScaleByDifficulty(kStage42BitDashesAgainAfter, kStage42BitFireColumn, false)) {
        bit.subState = BIT42_DASH;
        PickNextDash(bit);
      }
      break;
    }
    default:
      break;
  }
  if (bit.frameCount % kStage42BitPictureEvery == 0) {
    // It cycles through pictures 0–3, one step every 3 frames, starting from picture 2.
    bit.frame = static_cast<int16_t>((bit.frame + 1) % kStage42BitPictures);
  }
}

// ---- the final flash -------------------------------------------------------------------

constexpr int16_t kStage42ClosingExplosionVariant = 1, kStage42WhiteOutVariant = 2;

void RunFinalFlash(Enemy& e) {
  // The count stops one past its mark, so the two parts are spawned on a single frame.
  if (Stage42FlashCount(e) <= kStage42FlashAt) ++Stage42FlashCount(e);
  if (Stage42FlashCount(e) == kStage42FlashAt) {
    // The closing explosion goes in back slot 0 and the white-out in slot 1.
    SpawnEnemyPartInBackList(0, kStage42ShoulderPartType, 0, 0, 0, e, nullptr,
                             kStage42ClosingExplosionVariant);
    SpawnEnemyPartInBackList(1, kStage42ShoulderPartType, 0, 0, 0, e, nullptr,
                             kStage42WhiteOutVariant);
  }
  // Placed at the view's centre in world coordinates on every frame.
  e.x = -CameraX + kViewHalfWidth;
  e.y = -CameraY + kViewHalfHeight;
}

}  // namespace

void UpdateStage42FlyingBoss(Enemy& e) {
  StartSecondLoopAfterFade(e.frameCount, kStage42FlyingSecondLoopFrom);
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpFlyingBoss(e);
      return;
    case ENEMY_ACTIVE:
      FlyTheScript(e);
      return;
    case ENEMY_DESTROYED:
      BrakeBurning(e);
      return;
    case ENEMY_WRECK_FALLING:
      FallBurning(e);
      return;
    default:
      return;
  }
}

void UpdateStage42CoreDrone(Enemy& e) {
  // The drone may call for the second loop from its first frame.
  StartSecondLoopAfterFade(e.frameCount, 0);
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpCoreDrone(e);
      break;
    case ENEMY_ACTIVE:
      ChaseTheMech(e);
      break;
    case ENEMY_DESTROYED:
      DroneBrakeBurning(e);
      // The drone throws sparks both while it brakes and while it falls.
      BurnFlyingWreck(e, kStage42DroneSparks);
      break;
    case ENEMY_WRECK_FALLING:
      DroneFall(e);
      BurnFlyingWreck(e, kStage42DroneSparks);
      break;
    default:
      break;
  }
  // The gauge is updated every frame in every state of the drone.
  UpdateBossGaugeFromEnemy(e);
}

void UpdateStage42FinalFlash(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      e.state = ENEMY_ACTIVE;
      e.contactMode = 0;
      return;
    case ENEMY_ACTIVE:
      RunFinalFlash(e);
      return;
    case ENEMY_DESTROYED:
      e.state = ENEMY_FREE;  // the white-out has faded
      return;
    default:
      return;
  }
}

void UpdateStage42Bit(Enemy& bit) {
  switch (bit.state) {
    case ENEMY_SPAWNED:
      SetUpBit(bit);
      return;
    case ENEMY_ACTIVE:
      RunBit(bit);
      return;
    case ENEMY_DESTROYED:
      // A bit bursts in a tiny explosion and is freed on the same frame.
      SpawnTinyExplosion(bit.x, bit.y);
      bit.state = ENEMY_FREE;
      return;
    default:
      return;
  }
}

void RegisterStage42FlyingBoss() {
  RouteStageEnemy(kStage42, kStage42FlyingBossType, UpdateStage42FlyingBoss);
  RouteStageEnemy(kStage42, kStage42CoreDroneType, UpdateStage42CoreDrone);
  RouteStageEnemy(kStage42, kStage42FinalFlashType, UpdateStage42FinalFlash);
  RouteStageEnemy(kStage42, kStage42BitType, UpdateStage42Bit);
}
