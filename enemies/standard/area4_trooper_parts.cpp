// The parts of AREA 4's troopers and flyers.
#include "enemies/standard/area4_trooper_parts.h"

#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/standard/area4_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"

namespace {

constexpr int16_t kContactDamage = 48;

// Facings 0 and 1 count as left and 2 and 3 as right; this is the test behind the side negation in
// PartPointX and PartPointY and behind the gun arcs and rest angles below.
bool OwnerFacesLeft(const EnemyPart& part) { return part.owner->facing < 2; }
bool IsAlerted(const Enemy& owner) { return owner.awareness == kAwarenessAlerted; }

// A point of the part `along` its aim and `side` across it (the side written
// for the owner facing left), from its drawn position.
double PartPointX(const EnemyPart& part, double along, double side) {
  // Offsets are rotated about aimAngle from the part's x, with the side flipped for a right-facing
  // owner so each muzzle is written once; the Y twin starts from the drawn Y instead of part.y.
  return GetRotatedX(part.x, along, OwnerFacesLeft(part) ? side : -side, part.aimAngle);
}
double PartPointY(const EnemyPart& part, double along, double side) {
  return GetRotatedY(GetPartVisualY(part), along, OwnerFacesLeft(part) ? side : -side,
                     part.aimAngle);
}

// ---- legs ---------------------------------------------------------------------------------

Area4Leg MakeTrooperLeg(uint8_t slideCrouch) {
  // Both troopers share radius 5, stride 9 and lift 1; only the slide crouch differs, so just the
  // sliding trooper's legs sink its body while it slides.
  Area4Leg leg;
  leg.viewMargin = 32;
  leg.radius = 5;
  leg.stride = 9;
  leg.lift = 1;
  leg.pictureOffset = 0;
  leg.slideCrouch = slideCrouch;
  return leg;
}
const Area4Leg kGrenadierLeg = MakeTrooperLeg(0);
const Area4Leg kSlidingTrooperLeg = MakeTrooperLeg(1);

// ---- the flyers' guns -----------------------------------------------------------------------

// The dodging flyer's gun hangs below it and covers the lower quarter circle.
AimedGun MakeDodgerGun() {
  // It rests at bodyAngle + 256, uses the same 128-384 arc for both facings and is not mirrored,
  // so the arc stays below the body whichever way the flyer faces.
  AimedGun g;
  g.rest = GunRest::kBelowBody;
  g.sideOffset = 0;
  g.mirror = 0;
  g.muzzleAlong = 20;
  g.arcLeftStart = g.arcRightStart = 128;
  g.arcLeftEnd = g.arcRightEnd = 384;
  g.period = 48;
  g.column = 0;
  g.fifthSlot = 1;
  g.noStartAfterClear = 1;
  g.cooldown = 48;
  g.fireCount = 7;
  g.endCount = 16;
  g.countBesideTrigger = 1;
  g.shotKind = BULLET_PLAIN;
  g.shotSpeed = 1.8;
  g.spawnMargin = 16;
  g.cull = 1;
  g.recoil = 6;
  g.draw = GunDraw::kAimThenClamp;
  return g;
}
const AimedGun kDodgerGun = MakeDodgerGun();

AimedGun MakeArmFlyerGun() {
  // With recoilOffsets 0 the offset step is skipped. The left arc 384-640 is centred on 512, and
  // the right arc 896-128 wraps through 0. Origin and muzzle both sit 19 px to the side.
  AimedGun g;
  g.rest = GunRest::kFacing;
  g.recoilOffsets = 0;
  g.mirror = 1;
  g.originSide = -19;
  g.muzzleAlong = 47;
  g.muzzleSide = -19;
  g.arcLeftStart = 384;
  g.arcLeftEnd = 640;
  g.arcRightStart = 896;
  g.arcRightEnd = 128;
  g.period = 48;
  g.column = 0;
  g.fifthSlot = 1;
  g.cooldown = 48;
  g.fireCount = 7;
  g.endCount = 16;
  g.shotKind = BULLET_PLAIN;
  g.shotSpeed = 2.8;
  g.spawnMargin = 16;
  g.cull = 1;
  g.recoil = 6;
  g.draw = GunDraw::kMirrored;
  return g;
}
const AimedGun kArmFlyerGun = MakeArmFlyerGun();

// ---- dangling arms ----------------------------------------------------------------------------

// Target angles of the three segments: the owner flying backward, forward
// or hanging still; then the turn step far from (more than 16) and near the
// target.
struct ArmSwing {
  double backward, forward, still, farStep;
};
// Indexed by segment, 0 being nearest the owner. For example, segment 1 of an owner flying
// backward aims for 288 and turns 4.5 per update while more than 16 away.
constexpr ArmSwing kArmSwings[3] = {
    {384, 256, 320, 3},
    {288, 128, 208, 4.5},
    {256, 128, 192, 6},
};
// Owner speeds within 0.8 either way count as hanging still.
constexpr double kArmDrift = 0.8;

// The mirror of an angle across the vertical: 512 - (angle + 512), wrapped.
double MirrorAcrossVertical(double angle) { return WrapAngle(512 - WrapAngle(angle + 512)); }

// Segment 0 hangs from the owner and the other segments from their parent part, so the segments
// must update in chain order.
void UpdateDanglingArm(EnemyPart& part, int32_t segment) {
  Enemy& owner = *part.owner;
  const int16_t previous = part.facing;
  part.facing = owner.facing;
  if (segment == 0) {
    PlacePartOnOwner(part);
  } else {
    PlacePartOnParent(part);
  }
  // On a flip between left and right facing, the drawn angle is mirrored at once so the arm does
  // not swing across the body.
  if ((previous < 2) != (part.facing < 2)) part.drawAngle = MirrorAcrossVertical(part.drawAngle);

  const ArmSwing& swing = kArmSwings[segment];
  const bool left = owner.facing < 2;
  // Backward means moving away from the facing side faster than 0.8. For example, facing left with
  // vx 1.0 gives the backward target.
  const bool backward = (left && owner.vx > kArmDrift) || (!left && owner.vx < -kArmDrift);
  const bool forward = (left && owner.vx < -kArmDrift) || (!left && owner.vx > kArmDrift);
  double target = backward ? swing.backward : (forward ? swing.forward : swing.still);
  // Only facing 3 mirrors the target; facing 2 keeps the left-facing targets.
  if (owner.facing == 3) target = MirrorAcrossVertical(target);
  // The turn is fast while more than 16 off and then slows to 1 per update. Segment 2, for
  // example, closes at 6 until it is within 16.
  const double step = std::fabs(GetAngleDifference(target, part.drawAngle)) > 16 ? swing.farStep : 1;
  part.drawAngle = TurnAngleTowards(target, part.drawAngle, step);
}

// ---- exhaust --------------------------------------------------------------------------------------

constexpr int32_t kExhaustFirst = 4;
// Variants from 4 up are exhaust, and the picture cycles between frames 4 and 5.
constexpr int32_t kExhaustLast = 5;

void UpdateExhaust(EnemyPart& part) {
  const Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  // The frame advances every third update and wraps from 5 back to 4.
  if (part.frameCount % 3 == 0) {
    ++part.frame;
    if (part.frame > kExhaustLast) part.frame = kExhaustFirst;
  }
  double target = 0;
  // Facing 0 aims the flame at 192, or at 128 when vx is below -1.6; any other facing aims at 320,
  // or at 384 above 1.6.
  if (owner.facing != 0) {
    target = owner.vx > 1.6 ? 384 : 320;
  } else {
    target = owner.vx < -1.6 ? 128 : 192;
  }
  part.drawAngle = TurnAngleTowards(target, part.drawAngle, 4);
}

// ---- the gunship's blade ---------------------------------------------------------------------------

constexpr int32_t kBladeIn = 4;
constexpr int32_t kBladeOut = 11;
constexpr double kBladeReach = 96;
// Frames 4 (in) to 11 (out); the swing starts within 96 px of the mech and stays out for 16
// updates.
constexpr int32_t kBladeOutFrames = 16;

void UpdateBlade(EnemyPart& part) {
  Enemy& owner = *part.owner;
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  // Frames step only on even frame counts, so a full swing out of 7 steps takes about 14 updates.
  if (part.frameCount % 2 == 0) {
    // A swing starts only past owner subState 3, when the blade is not already swinging out and
    // the mech is within reach.
    if (owner.subState > 3 && BladeSwingingOut(part) == 0 &&
        GetDistance(part.x, part.y, PlayerAimX(), PlayerAimY()) < kBladeReach) {
      BladeSwingingOut(part) = 1;
    }
    if (BladeSwingingOut(part) == 1) {
      if (part.frame < kBladeOut) ++part.frame;
    } else if (part.frame > kBladeIn) {
      --part.frame;
    }
  }
  // Only the fully out frame cuts. After more than 16 updates out, the swing flag clears so the
  // blade retracts, and a dashing owner is switched to its stop sub-state.
  if (part.frame == kBladeOut) {
    part.shotTestMode = 1;  // it cuts the mech on contact
    ++BladeOutFrames(part);
    if (BladeOutFrames(part) > kBladeOutFrames) {
      BladeSwingingOut(part) = 0;
      if (owner.subState == kStrikeDash) owner.subState = kStrikeStop;
    }
  } else {
    BladeOutFrames(part) = 0;
    part.shotTestMode = 0;
  }
  // Trigger stays 1 whenever the blade is not fully in.
  part.trigger = part.frame != kBladeIn ? 1 : 0;
}

// ---- the melee arm ----------------------------------------------------------------------------------

constexpr int kReachCircle = 5;
constexpr int16_t kArmCircleRadius = 8;
constexpr int16_t kSlideReachRadius = 72;
constexpr int32_t kBladeArmExtended = 5;
constexpr int32_t kArmOutFrames = 16;

// Facing left with the mech to the right of the part, the arm holds 512; otherwise the aim is
// clamped to 448-576 about bodyAngle. Facing right mirrors this with 0 and 960-64.
double MeleeArmAim(const EnemyPart& part) {
  const Enemy& owner = *part.owner;
  const double px = PlayerAimX();
  const double angle = GetAngleTo(part.x, GetPartVisualY(part), px, PlayerAimY());
  if (OwnerFacesLeft(part)) {
    return px > part.x ? 512 : ClampAngleToArc(angle, 448, 576, owner.bodyAngle);
  }
  return px < part.x ? 0 : ClampAngleToArc(angle, 960, 64, owner.bodyAngle);
}

}  // namespace

void UpdateArea4Type00LegPart(EnemyPart& part) { RunArea4Leg(part, kGrenadierLeg); }

void UpdateArea4Type14LegPart(EnemyPart& part) { RunArea4Leg(part, kSlidingTrooperLeg); }

// Type 12 runs the sliding trooper's leg.
void UpdateArea4Type12LegPart(EnemyPart& part) { UpdateArea4Type14LegPart(part); }

// The gun is set up on the first update, then run; frame is forced back to 0 after every run, so
// the gun keeps one picture.
void UpdateArea4Type08GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 32;
  }
  RunAimedGun(part, kDodgerGun);
  part.frame = 0;
}

void UpdateArea4Type09MeleeArmPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 80;
    part.shotTestMode = 0;  // harmless until it strikes
    part.contactDamage = kContactDamage;
    // Six circles of radius 8 run along the arm at 13 px steps, with the last at 15.
    const int16_t xs[6] = {-17, -30, -43, -56, -69, -84};
    for (int16_t i = 0; i < 6; ++i) SetEnemyPartHitCircle(part, i, kArmCircleRadius, xs[i], 0);
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  Enemy& owner = *part.owner;
  MountPartOnOwner(part, 2, 0);
  // The arm only turns while its owner is alerted, at 2.8 per update.
  if (IsAlerted(owner)) part.aimAngle = TurnAngleTowards(MeleeArmAim(part), part.aimAngle, 2.8);
  part.drawAngle = WrapAngle(part.aimAngle + (OwnerFacesLeft(part) ? 512 : 0));

  // The reach: a sliding trooper's arm reaches 72 px beyond its tip.
  part.hitRadius[kReachCircle] = owner.sliding != 0 ? kSlideReachRadius : kArmCircleRadius;
  // The tip circle is widened only for this reach test and then restored, so contact damage still
  // uses radius 8. A result below -1 resets the fire timer, and 0 or more counts as in reach.
  const int16_t reach = HitTestPlayerAgainstEnemyPart(part);
  part.hitRadius[kReachCircle] = kArmCircleRadius;
  const uint8_t fifth = IsOwnerEveryFifthSlot(part) ? 1 : 0;
  if (reach < -1) {
    part.fireTimer = 0;
  } else if (part.fireTimer % ScaleByDifficulty(32, 0, fifth) == 0) {
    part.fireTimer = 1;
  }

  // A strike starts only from rest (trigger 0, frame 0), on the ground, alerted, in reach and
  // before the stage is cleared.
  if (IsAlerted(owner) && owner.airborne == 0 && reach >= 0 && part.fireTimer == 1 &&
      StageClearFlag == 0 && part.trigger == 0 && part.frame == 0) {
    // Trigger 2 and up is the wind-up count; extension begins when it reaches the
    // difficulty-scaled 8.
    part.trigger = 2;
    ArmStrikeFrames(part) = 0;
  }
  if (part.trigger > 1) {
    ++part.trigger;
    if (part.trigger == ScaleByDifficulty(8, 0, fifth) && ArmStrikeFrames(part) == 0) {
      ArmStrikeFrames(part) = 1;
    }
    if (ArmStrikeFrames(part) > 0) {
      // The arm extends one frame per update to 5. Only then does it hurt, and it counts strike
      // frames; past 16 of them, trigger 1 starts the retract.
      if (part.frame < kBladeArmExtended) ++part.frame;
      if (part.frame == kBladeArmExtended) {
        ++ArmStrikeFrames(part);
        part.shotTestMode = 1;  // fully out, it hurts on contact
      }
      if (ArmStrikeFrames(part) > kArmOutFrames) part.trigger = 1;
    }
  } else if (part.trigger == 1) {
    // The retract is harmless. Trigger returns to 0 only once frame reaches 0, which reopens the
    // strike test.
    part.shotTestMode = 0;
    part.frame = ApproachInt(part.frame, 1, 0);
    if (part.frame == 0) part.trigger = 0;
  }
}

void UpdateArea4Type11GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    // The creation frame holds the variant: 0-2 are arm segments, 3 is the gun and 4 and up are
    // blended exhaust.
    PartVariant(part) = part.frame;  // the variant
    part.viewMargin = 32;
    if (PartVariant(part) == 3) {
      part.viewMargin = 48;
    } else if (PartVariant(part) >= kExhaustFirst) {
      part.blendMode = 1;
      part.blendValue = 255;
      part.drawScale = 100;
    }
  }
  const int32_t variant = static_cast<int32_t>(PartVariant(part));
  if (variant == 3) {
    // The gun returns before the state check because RunAimedGun frees parts in state 3 or more
    // itself.
    RunAimedGun(part, kArmFlyerGun);
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (variant >= kExhaustFirst) {
    UpdateExhaust(part);
  } else {
    UpdateDanglingArm(part, variant);
  }
}

void UpdateArea4Type15BladeArmPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    // Variants 4 and up are the blade, 0-2 are arm segments, and variant 3 only stays active.
    PartVariant(part) = part.frame;  // the variant
    part.viewMargin = 32;
    if (PartVariant(part) >= kBladeIn) {
      part.viewMargin = 64;
      part.phase = 0;
      for (int16_t i = 0; i < 5; ++i) {
        // Five circles step diagonally from (-57, 57) to (-17, 17) in 10 px steps.
        const int16_t d = static_cast<int16_t>(57 - 10 * i);
        SetEnemyPartHitCircle(part, i, 8, static_cast<int16_t>(-d), d);
      }
      part.shotTestMode = 0;
      BladeOutFrames(part) = 0;
      BladeSwingingOut(part) = 0;
      part.contactDamage = kContactDamage;
    }
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  const int32_t variant = static_cast<int32_t>(PartVariant(part));
  if (variant >= kBladeIn) {
    UpdateBlade(part);
  } else if (variant <= 2) {
    UpdateDanglingArm(part, variant);
  }
}

void UpdateArea4Type13GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 48;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  Enemy& owner = *part.owner;
  MountPartOnOwner(part, 2, 0);
  const bool left = OwnerFacesLeft(part);
  // The launch arc: 257-767 facing left, 769-255 facing right.
  auto clampToArc = [left](int16_t angle) {
    return left ? ClampAngleToArc(angle, 257, 767, 0) : ClampAngleToArc(angle, 769, 255, 0);
  };
  // The speed is an out value filled in by the aim; this first aim follows the mech's current
  // position and is clamped to the arc.
  double speed = 0;
  const double a = clampToArc(
      ComputeBallisticAim(PlayerAimX(), PlayerAimY(), part.x, GetPartVisualY(part), 60, speed));

  // A throw needs a non-idle owner, a timer multiple of the scaled 60, the 40-frame cooldown
  // started, no throw in progress and part facing 0 or 3.
  if (owner.awareness == kAwarenessIdle) {
    part.fireTimer = 0;
  } else if (part.fireTimer % ScaleByDifficulty(60, 0, IsOwnerEveryFifthSlot(part)) == 0 &&
             TryStartPartFireCooldown(part, 40, 0) && part.trigger == 0 &&
             part.facing % 3 == 0) {
    // The grenade goes where the mech stands now.
    part.trigger = 1;
    ShellTargetX(part) = PlayerAimX();
    ShellTargetY(part) = PlayerAimY();
  }

  // With no trigger, or after the stage is cleared, the launcher returns to rest at 512 or 0.
  if (part.trigger <= 0 || StageClearFlag != 0) {
    part.aimAngle = TurnAngleTowards(left ? 512 : 0, part.aimAngle, kIdleTurn);
  } else {
    // The trigger counts up while the aim turns exactly toward a at 6.4 per update. It fires only
    // after more than 7 counts and once the aim equals a.
    part.aimAngle = TurnExactlyToward(a, part.aimAngle, 6.4);
    ++part.trigger;
    if (part.trigger > 7 && part.aimAngle == WrapAngle(a) && ShellAway(part) == 0) {
      // Launched from the muzzle at where the mech stood when the trigger
      // started, with that throw's own angle and speed; a stored target
      // beyond the arc is thrown at along the arc's edge.
      const double muzzleX = PartPointX(part, 50, -9);
      const double muzzleY = PartPointY(part, 50, -9);
      double grenadeSpeed = 0;
      const double launch = clampToArc(ComputeBallisticAim(ShellTargetX(part), ShellTargetY(part),
                                                           muzzleX, muzzleY, 60, grenadeSpeed));
      SpawnEnemyBullet(muzzleX, muzzleY, grenadeSpeed, launch, BULLET_GRENADE, part.ownerSlot, 64,
                       1, 0, 1, 0);
      part.recoil = 6;
      ShellAway(part) = 1;
    }
    // The flag is set and cleared in the same update, so the trigger ends right after the launch.
    if (ShellAway(part) == 1) {  // this trigger's grenade is away
      part.trigger = 0;
      ShellAway(part) = 0;
    }
  }
  // The picture is turned by 512 for a left-facing owner, as with the melee arm.
  part.drawAngle = WrapAngle(part.aimAngle + (left ? 512 : 0));
}
