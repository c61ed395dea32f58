// The two-legged boss mechs' legs and wrecks.
#include "stages/kit/walker_mech.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr int16_t kFrontLegBrightness = 255;
constexpr int32_t kWreckBurnFrames = 64;
constexpr int16_t kGreatWalkerWreckShake = 60;

}  // namespace

bool SetUpTwoLeggedMech(Enemy& e, const TwoLeggedMechBuild& build) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = build.viewMargin;
  e.despawnMargin = build.despawnMargin;
  SetEnemyHitPoints(e, build.hp, 1);
  SetHitCircles(e, build.body);
  SetEnemyBodyBox(e, build.boxHalfWidth, 16, build.boxDown, build.probeDistance);
  e.contactHalfWidth = build.contactHalfWidth;
  e.pushFactor = 0;
  e.frame = 0;
  e.speed = 0;
  // The box bottom ends 16 px below the spawn point. For example, boxDown 40 moves y up by 24.
  if (build.standsOnCell) e.y += 16 - e.boxDown;
  InitEnemyFacing(e);
  // If the part tree fails, set-up ends before the later flags are set.
  if (!BuildPartTree(e, build.parts)) return false;
  if (build.frontPartsMayGoBehind) e.frontPartsMayGoBehind = 1;
  if (build.asksForBossTrack) RequestedSlot = 0;
  return true;
}

void SetUpLegSegment(EnemyPart& leg, std::span<const HitCircleRow> circles, int16_t viewMargin) {
  // The role is read from frame before frame is reused for the picture.
  const int16_t role = static_cast<int16_t>(leg.frame);
  SetEnemyPartHitPoints(leg, -1, 0);
  WalkerLegRole(leg) = role;
  if (role == 2) FootLength(leg) = 50;
  // A mech facing right (facing > 1) shows pictures role + 3, so roles 0-2 draw as pictures 3-5.
  if (leg.owner->facing > 1) leg.frame = role + 3;
  leg.shotTestMode = 2;
  leg.damageMode = 1;
  leg.crushes = 1;
  // The thigh and shin take the circles and a reach of 0; only the foot keeps its 50.
  if (role < 2) {
    SetPartHitCircles(leg, circles);
    FootLength(leg) = 0;
  }
  leg.viewMargin = viewMargin;
  // The stride phase starts at the angle the segment was hung at.
  leg.phase = static_cast<int16_t>(TruncateToInt(leg.drawAngle));
  leg.state = PART_ACTIVE;
}

void StrideLegSegment(EnemyPart& leg, const LegPairStride& s) {
  Enemy& owner = *leg.owner;
  leg.facing = owner.facing % 3;
  // The picture is recomputed each frame, because the walker may have turned.
  leg.frame = WalkerLegRole(leg) + (owner.facing > 1 ? 3 : 0);
  AnimateLegPair(owner, leg, s.radius, s.hipA, s.hipB, s.kneeAngle, s.maxBend, s.stepEffect,
                 s.stepTimer, 0);
  // A destroyed segment becomes a wreck leg with its clock restarted.
  if (leg.state == PART_DESTROYED) {
    leg.state = PART_AFTER_DEATH;
    leg.frameCount = 0;
  }
}

void FoldWreckLegSegment(EnemyPart& leg, int16_t extraReach, int16_t swayRamp) {
  const bool facesRight = leg.owner->facing > 1;
  if (leg.parent == nullptr) PlacePartOnOwner(leg);
  if (WalkerLegRole(leg) == 0) {
    // The thigh turns 2 a frame toward flat: 0 when facing right, 512 when facing left.
    leg.drawAngle = TurnAngleTowards(facesRight ? 0 : 512, leg.drawAngle, 2);
  }
  if (WalkerLegRole(leg) == 1) {
    SwayPart(leg, static_cast<int16_t>(TruncateToInt(leg.attachX) + extraReach), swayRamp,
             facesRight ? 512 : 0, 0);
  }
}

void RunWalkerLeg(EnemyPart& leg, const WalkerLegStyle& style) {
  if (leg.owner == nullptr) return;
  Enemy& owner = *leg.owner;
  if (leg.state == PART_CREATED) {
    // The stride starts at the angle the leg was hung at (256 back, 768 front).
    leg.viewMargin = style.viewMargin;
    leg.phase = static_cast<int16_t>(TruncateToInt(leg.aimAngle));
  }
  AnimateLegPart(owner, leg, style.radius, style.stride, style.lift);
  // The front leg is told apart from the back leg only by brightness 255.
  const bool front = leg.brightness == kFrontLegBrightness;
  if (leg.state == PART_ACTIVE) {
    if (!front) {
      // Example: bob 4 at a phase where cos is 0.5 gives 2 px. The bob is 0 while the mech turns.
      const int32_t bob =
          IsTurning(owner) ? 0 : TruncateToInt(std::fabs(style.bob * CosTable[WrapAngleInt(leg.phase)]));
      // Example: landingStun 10 with stunDivisor 2 gives a crouch of 5 px.
      const int32_t stun = IsTurning(owner) && !style.stunWhileTurning ? 0 : owner.landingStun / style.stunDivisor;
      owner.visualOffsetY = static_cast<int16_t>(bob + stun);
    }
    // Example: boxDown 40 and a sine of 0.25 give a lean of 5 px; each leg sinks by its absolute
    // value.
    const double slope = (owner.boxDown / 2) * SinTable[WrapAngleInt(owner.targetAngle)];
    leg.visualOffsetY = static_cast<int16_t>(std::abs(TruncateToInt(slope)));
    if (!front) {
      // Only the back leg adds its lean to the body, so the lean counts once.
      owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + leg.visualOffsetY);
      owner.secondaryAngle = leg.phase;
    }
    if (style.slideCrouch) {
      if (leg.frameCount % 3 == 0) {
        // Every third leg frame the crouch moves 1 toward 8 while sliding, and back toward 0
        // otherwise.
        owner.slideCrouch =
            static_cast<int16_t>(ApproachInt(owner.slideCrouch, 1, owner.sliding != 0 ? 8 : 0));
      }
      owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + owner.slideCrouch);
    }
    return;
  }
  // The front leg burns on the wreck until the wreck is gone.
  if (leg.state == PART_DESTROYED && front && leg.frameCount % 6 == 0) {
    SpawnFireballNear(style.fireballKind, leg.x, leg.y, 16);
  }
}

void DriveHeavyArmStrike(EnemyPart& arm, int32_t& extension) {
  // Each frame starts with the arm harmless and untested by shots; only out == 2 arms it.
  arm.shotTestMode = 0;
  arm.contactDamage = 0;
  int32_t& out = HeavyArmStrikeOut(arm);
  ++HeavyArmStrikeFrames(arm);
  // out becomes 1 only once, when the wind-up count reaches its difficulty-scaled value.
  if (HeavyArmStrikeFrames(arm) == ScaleByDifficulty(8, 2, false) && out == 0) out = 1;
  if (out > 0) {
    if (extension < kHeavyArmFullReach) {
      // The arm extends 1 every third arm frame, so from 0 it takes about 18 frames to reach 6.
      if (arm.frameCount % 3 == 0) ++extension;
    }
    // The frame the arm reaches 6 also raises out to 2, so the hit lands on that one frame. Each
    // later frame only counts up.
    if (extension >= kHeavyArmFullReach) ++out;
  }
  if (out == 2) {
    arm.shotTestMode = 1;  // it touches the mech, shots pass
    arm.contactDamage = kHeavyArmStrikeDamage;
    DamageCrushablesTouchedBy(arm, kHeavyArmStrikeDamage);
  }
  // Out passes 32 after 31 more frames at full reach; extension is left as it is for the caller.
  if (out > 32) {
    HeavyArmStrikeFrames(arm) = 0;
    arm.trigger = 0;
    HeavyArmCoolDown(arm) = kHeavyArmCoolDown;
    arm.shotTestMode = 0;
  }
}

void SpawnFireballNear(int16_t kind, double x, double y, int16_t reach) {
  const int16_t angle = RandomAngle();
  // Example: reach 16 gives 33 values, an offset of -16 to 16. y is drawn before x.
  const int32_t dy = static_cast<int32_t>(GameRandom() % (2 * reach + 1)) - reach;
  const int32_t dx = static_cast<int32_t>(GameRandom() % (2 * reach + 1)) - reach;
  SpawnEffect(kind, x + dx, y + dy, angle, 0, 0.0, 1, 1.0);
}

void CollapseGreatWalker(Enemy& e) {
  StartBodyWreckFall(e);
  // A despawnMargin of -1 keeps the falling wreck from being despawned.
  e.despawnMargin = -1;
  SpawnLargeExplosion(e.x, e.y, true, 1);
}

bool SinkGreatWalkerWreck(Enemy& e, const SinkingWreckStyle& style) {
  // point0X adds up each frame's vy, which is how far the wreck has sunk.
  e.point0X += e.vy;
  FallEnemyWreck(e, 1, style.tiltToTarget, -1);
  e.vy -= style.lift;
  // airborne 0 means the wreck has come to rest.
  if (e.airborne == 0) {
    if (style.liesWhereItLands) {
      SpawnEffect(EFFECT_SHOCK_RING, e.x, e.y, 0, 0, 0.0, 0, 1.0);
      SpawnLargeExplosion(e.x, e.y, true, 1);
      e.state = ENEMY_WRECK;
    } else {
      const double belowView = CameraBoundBottom + 32;
      // blastBelowView swaps the two places: the blast goes below the view and the ring on the
      // wreck, or the other way round.
      SpawnLargeExplosion(e.x, style.blastBelowView ? belowView : e.y, true, 1);
      e.state = ENEMY_FREE;
      SpawnEffect(EFFECT_SHOCK_RING, e.x, style.blastBelowView ? e.y : belowView, 0, 0, 0.0, 0, 1.0);
    }
    PlaySoundEffect(SE_BOSS_DEATH);
    ProjectileClearTimer = kProjectileClearFrames;
    StartScreenShake(kGreatWalkerWreckShake);
    if (!style.liesWhereItLands) ArmScrollUnlock(style.unlockDirection);
    if (style.stopsMusic) StopMusic();
    return true;
  }
  // Explosions come every smokeEvery frames, and only while the wreck's drawn point is on screen
  // within its viewMargin.
  if (e.frameCount % style.smokeEvery == 0 && !IsOffScreen(e.x, GetEnemyVisualY(e), e.viewMargin, 1)) {
    SpawnMediumExplosion(e.x, GetEnemyVisualY(e), false);
  }
  return false;
}

bool BurnWalkerWreck(Enemy& e, const WreckBurnStyle& style) {
  FallEnemyWreck(e, 1, 1, -1);
  if (e.airborne != 0) {
    // The ground count restarts while airborne, so a wreck that leaves the ground begins its
    // 64-frame burn again.
    WreckGroundFrames(e) = 0;
    if (e.frameCount % 8 == 0) {
      SpawnEffect(style.fallingKind, e.x, e.y, RandomAngle(), 0, 0.0, 1, 1.0);
    }
    return false;
  }
  const int32_t burnt = ++WreckGroundFrames(e);
  const int32_t clock = style.groundByBurnClock ? burnt : e.frameCount;
  if (clock % 12 == 0) SpawnFireballNear(style.groundKind, e.x, e.y, 20);
  // The 65th frame on the ground is the first past 64, and it blows the wreck up.
  if (burnt <= kWreckBurnFrames) return false;
  SpawnMediumExplosion(e.x, e.y, true);
  StopMusic();
  e.state = ENEMY_FREE;
  return true;
}

int32_t StepGunArmBurst(EnemyPart& arm, int32_t lastStep) {
  constexpr int32_t kFirstStepCount = 8;
  arm.aimAngle = TurnExactlyToward(GunArmBurstAim(arm), arm.aimAngle, 8);
  // The clock stands until the arm points exactly at the wrapped aim.
  if (arm.aimAngle != WrapAngle(GunArmBurstAim(arm))) return 0;
  ++arm.trigger;
  // The trigger starts at 1, so steps fall on counts 8, 12, 16 and so on. With lastStep 3, step 3
  // lands on 16 and resets the trigger to 0.
  if (arm.trigger < kFirstStepCount || arm.trigger % 4 != 0) return 0;
  const int32_t step = ++GunArmBurstCount(arm);
  if (step >= lastStep) arm.trigger = 0;
  return step;
}

void StartGunArmBurst(EnemyPart& arm, double aim) {
  GunArmBurstAim(arm) = aim;
  // A trigger of 1 starts the clock; a trigger of 0 means no burst is running.
  arm.trigger = 1;
  GunArmBurstCount(arm) = 0;
}

bool RunGunArmBurst(EnemyPart& arm, const GunArmBurst& burst, double muzzleX, double muzzleY) {
  const Enemy& owner = *arm.owner;
  // fireTimer is stepped back by one each frame the mech is in the air or sliding, even when no
  // burst runs.
  if (owner.airborne != 0 || owner.sliding != 0) --arm.fireTimer;
  if (arm.trigger <= 0 || StageClearFlag != 0) return false;
  // The aim is held to the arc on every frame of the burst, before the arm turns.
  GunArmBurstAim(arm) = burst.holdToArc(arm, GunArmBurstAim(arm));
  const int32_t step = StepGunArmBurst(arm, burst.lastStep);
  // Steps past `shots` fire nothing. For example, shots 3 with lastStep 5 fires on steps 1 to 3
  // and pauses through steps 4 and 5.
  if (step > 0 && step <= burst.shots) burst.fire(arm, muzzleX, muzzleY);
  return true;
}
