// The part behaviours several AREAs share.
#include "enemies/standard/shared_parts.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

// Angle step per frame while the launcher swings onto its ballistic aim.
constexpr double kGrenadeAimTurn = 6.4;
// A grenade reaches where the mech stood after this many frames.
constexpr int16_t kGrenadeFlightFrames = 60;

// Facings 0 and 1 count as left, 2 and up as right.
bool IsOwnerFacingLeft(const EnemyPart& part) { return part.owner->facing < 2; }

// ---- legs ------------------------------------------------------------------------

// The legs lift the body with their stride: the back leg (list A, drawn
// dimmer) sets the owner's bob and tilts it with the slope it stands on.
void LiftOwnerWithLeg(EnemyPart& part, int16_t stunDivisor) {
  Enemy& owner = *part.owner;
  // Brightness below 255 marks the back leg, the only one that moves the owner.
  const bool backLeg = part.brightness < 255;
  if (backLeg) {
    if (IsTurning(owner)) {
      owner.visualOffsetY = 0;
    } else {
      // The bob ranges over 0 to 8 px: a cosine of 0.5 gives 4, and landingStun 6 with divisor 2
      // adds 3, for 7.
      const double bob = std::fabs(8.0 * CosTable[WrapAngleInt(part.phase)]);
      owner.visualOffsetY = static_cast<int16_t>(TruncateToInt(bob) + owner.landingStun / stunDivisor);
    }
  }
  // boxDown / 2 is halved before the sine is applied, so the lift grows with both body height and
  // slope.
  const double slope =
      std::fabs((owner.boxDown / 2) * SinTable[WrapAngleInt(owner.targetAngle)]);
  part.visualOffsetY = static_cast<int16_t>(TruncateToInt(slope));
  if (backLeg) {
    // The back leg stacks its slope lift on the owner's bob and passes its stride phase on as
    // secondaryAngle.
    owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + part.visualOffsetY);
    owner.secondaryAngle = part.phase;
  }
}

}  // namespace

// A leg with a picture offset (the heavy trooper's, parameter 8) is larger
// and takes longer strides.
void UpdateArea1Type00LegPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // The creating frame stores the picture offset before any animation; a nonzero one widens the
    // margin to 48.
    LegPictureOffset(part) = part.frame;
    part.viewMargin = LegPictureOffset(part) != 0 ? 48 : 32;
    part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  // The offset is removed so AnimateLegPart works on the base pictures, then added back below.
  part.frame -= LegPictureOffset(part);
  if (LegPictureOffset(part) != 0) {
    // The larger leg animates with 6 and 12 where the plain one uses 5 and 8.
    AnimateLegPart(*part.owner, part, 6, 12, 1);
  } else {
    AnimateLegPart(*part.owner, part, 5, 8, 1);
  }
  part.frame += LegPictureOffset(part);
  if (part.state == PART_ACTIVE) LiftOwnerWithLeg(part, 2);
}

void UpdateArea1Type18LegPart(EnemyPart& part) { UpdateArea1Type00LegPart(part); }

// ---- grenade launcher (type 13) ---------------------------------------------------

void UpdateArea1Type13GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 64;
  }
  // Any state other than active after creation frees the part this frame.
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  Enemy& owner = *part.owner;
  MountPartOnOwner(part, 2, 0);
  const bool left = IsOwnerFacingLeft(part);
  double speed = 0.0;
  const double fromY = GetPartVisualY(part);
  const int16_t ballistic =
      ComputeBallisticAim(PlayerAimX(), PlayerAimY(), part.x, fromY, kGrenadeFlightFrames, speed);
  // The angle is clamped to the arc on the owner's side: 257 to 767 when facing left, 769 round
  // through 0 to 255 when facing right.
  const double target = left ? ClampAngleToArc(ballistic, 257, 767, 0)
                             : ClampAngleToArc(ballistic, 769, 255, 0);

  // An idle owner restarts the fire timer, so the first shot after noticing waits for a fresh
  // period.
  if (owner.awareness == kAwarenessIdle) {
    part.fireTimer = 0;
  } else if (part.fireTimer % ScaleByDifficulty(60, 0, IsOwnerEveryFifthSlot(part)) == 0 &&
             TryStartPartFireCooldown(part, 40, 0) && part.trigger == 0 && part.facing % 3 == 0) {
    // The shell goes where the mech stands now.
    part.trigger = 1;
    // The target is stored when triggered, so the shell lands where the mech stood then, however
    // long the aim takes.
    ShellTargetX(part) = PlayerAimX();
    ShellTargetY(part) = PlayerAimY();
  }

  // With no shot pending, or the stage cleared, the barrel swings back toward the owner's facing
  // at kIdleTurn.
  if (part.trigger == 0 || StageClearFlag != 0) {
    part.aimAngle = TurnAngleTowards(GetOwnerFacingDirection(part), part.aimAngle, kIdleTurn);
  } else {
    part.aimAngle = TurnExactlyToward(target, part.aimAngle, kGrenadeAimTurn);
    part.trigger += 1;
    // The trigger starts at 1 and rises each frame, so at least seven frames of aiming pass, and
    // the barrel must sit exactly on target.
    if (part.trigger > 7 && part.aimAngle == target && ShellAway(part) == 0) {
      const double side = left ? -16.0 : 16.0;
      // The muzzle is 55 px along the barrel and 16 px to the side, that side mirrored with the
      // facing.
      const double muzzleX = GetRotatedX(part.x, 55, side, part.aimAngle);
      const double muzzleY = GetRotatedY(fromY, 55, side, part.aimAngle);
      double shellSpeed = 0.0;
      // The shot is re-aimed from the muzzle to the stored target so it lands in the same 60
      // frames.
      const int16_t shellAngle =
          ComputeBallisticAim(ShellTargetX(part), ShellTargetY(part), muzzleX, muzzleY,
                              kGrenadeFlightFrames, shellSpeed);
      SpawnEnemyBullet(muzzleX, muzzleY, shellSpeed, shellAngle, BULLET_GRENADE, part.ownerSlot, 64,
                       1, 0, 1, 0);
      part.recoil = kGunRecoil;
      ShellAway(part) = 1;
    }
    // This is reached in the same frame the shell is spawned, so the trigger clears at once and a
    // new shot can be armed.
    if (ShellAway(part) == 1) {  // the shell of this trigger is away
      part.trigger = 0;
      ShellAway(part) = 0;
    }
  }
  // Facing left, the picture is drawn turned by 512 from the aim.
  part.drawAngle = left ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

// ---- exhaust (type 15) --------------------------------------------------------------

void UpdateArea1Type15DecorPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = 1;
    part.blendValue = 255;
    part.viewMargin = 96;
    part.frame = -1;  // hidden until it burns
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(part);
  part.drawAngle = part.owner->bodyAngle;
  // It lights through pictures 0-6 once, then burns on in 4-6.
  if (ExhaustLit(part) == 1 && part.frameCount % 2 == 0) {
    part.frame += 1;
    if (part.frame > 6) part.frame = 4;
  }
}

// ---- glow (type 21) -------------------------------------------------------------------

namespace {
// The blinking light of the bombers and mines, with pictures 12-15.
constexpr int32_t kBlinkingGlow = 12;
}  // namespace

void UpdateArea1Type21GlowPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = 1;
    part.blendValue = 0;
    part.viewMargin = 16;
    // The kind is whatever frame the spawner gave; only kind 12 starts at full brightness.
    GlowKind(part) = part.frame;
    if (GlowKind(part) == kBlinkingGlow) part.blendValue = 255;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(part);
  if (GlowKind(part) == kBlinkingGlow) {
    // The owner switches it off with 0 and on with any positive value.
    if (part.blendValue > 0) part.blendValue = ApproachShort(part.blendValue, 5, 255);
    // Every fifth frame the picture steps 12, 13, 14, 15, then back to 12.
    if (part.frameCount % 5 == 0) {
      part.frame += 1;
      if (part.frame > 15) part.frame = kBlinkingGlow;
    }
  } else if (part.trigger != 0) {
    part.blendValue = ApproachShort(part.blendValue, 8, 255);
  } else {
    part.blendValue = ApproachShort(part.blendValue, 4, 0);
  }
}

// ---- flames (types 22 and 23) ---------------------------------------------------------

void UpdateType22JetPart(EnemyPart& part) { AnimateJetFlamePart(part); }

void UpdateType23ThrusterPart(EnemyPart& part) { AnimateThrusterFlamePart(part); }

void FoldDeadWalkerLeg(EnemyPart& part, int16_t footRadius, double footGravity) {
  // The frame picks the segment: 0 and 1 fold on the owner toward 704 and 832, 2 and 3 on their
  // parent toward 384 and 128, 4 degrees a frame; the rest are feet that fall.
  switch (part.frame) {
    case 0:
    case 1:
      PlacePartOnOwnerUnmirrored(part);
      part.drawAngle = TurnAngleTowards(part.frame == 0 ? 704 : 832, part.drawAngle, 4);
      break;
    case 2:
    case 3:
      PlacePartOnParentUnmirrored(part);
      part.drawAngle = TurnAngleTowards(part.frame == 2 ? 384 : 128, part.drawAngle, 4);
      break;
    default:
      if (FootRestY(part) > FallingFootY(part)) {
        // The foot accelerates down and stops at its rest: at y 100 with rest 110 and accumulator
        // 4 it moves to 104, and the accumulator grows by footGravity.
        FallingFootY(part) = std::min(FallingFootY(part) + part.auxAccumulator,
                                      static_cast<double>(FootRestY(part)));
        part.auxAccumulator += footGravity;
      }
      // Even and odd feet sway about opposite centre angles, 512 and 0.
      SwayPart(part, footRadius, 5, part.frame % 2 == 0 ? 512 : 0, 0);
      break;
  }
}

void RegisterSharedPartBehaviours() {
  // Flames 22 and 23 are routed in every area index, the legs only in 0 and 1, the launcher in 0
  // and 2, and the glow in 0, 1 and 3.
  for (int16_t area = 0; area < kAreaCount; ++area) {
    RouteStandardPart(area, 22, UpdateType22JetPart);
    RouteStandardPart(area, 23, UpdateType23ThrusterPart);
  }
  for (int16_t area : {0, 1}) {
    RouteStandardPart(area, 0, UpdateArea1Type00LegPart);
    RouteStandardPart(area, 18, UpdateArea1Type18LegPart);
  }
  for (int16_t area : {0, 2}) RouteStandardPart(area, 13, UpdateArea1Type13GunPart);
  for (int16_t area : {0, 1, 3}) RouteStandardPart(area, 21, UpdateArea1Type21GlowPart);
  // In area index 0, type 4 is routed to the same leg behaviour as types 0 and 18.
  RouteStandardPart(0, 4, UpdateArea1Type00LegPart);
  RouteStandardPart(0, 15, UpdateArea1Type15DecorPart);
}
