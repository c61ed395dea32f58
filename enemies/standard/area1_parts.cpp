// The standard parts of AREA 1.
#include "enemies/standard/area1_parts.h"

#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/terrain.h"

namespace {

// Per-frame turn step, in angle units, that every aim tracker here uses unless told otherwise.
// Adding 512 mirrors an angle, so at 4.8 a frame a gun needs about 27 frames to swing 128 units.
constexpr double kAimTurn = 4.8;
// A gun may start firing only while its aim is within 64 units of the target angle, so it can open
// fire before it is fully on target.
constexpr double kFireTolerance = 64.0;
// Margin handed to every bullet spawned here and to the on-screen muzzle checks.
constexpr double kMuzzleMargin = 16.0;

// Facing values 0 and 1 count as left and 2 and 3 as right; the helpers below read the owner's
// state, not the part's.
bool IsOwnerAlerted(const EnemyPart& part) { return part.owner->awareness == kAwarenessAlerted; }
bool IsOwnerIdle(const EnemyPart& part) { return part.owner->awareness == kAwarenessIdle; }
bool IsOwnerFacingLeft(const EnemyPart& part) { return part.owner->facing < 2; }

// The player stands behind the part's owner: the gun then looks straight ahead.
bool IsPlayerBehind(const EnemyPart& part) {
  // Facing left, a mech with a larger x than the part is behind it; facing right, a smaller x is
  // behind it.
  return IsOwnerFacingLeft(part) ? PlayerX > part.x : PlayerX < part.x;
}

// While the owner is idle the gun swings back to look straight ahead.
void ReturnAimWhenIdle(EnemyPart& part) {
  // Idle owners pull the aim back toward their facing direction at the normal turn step, so a gun
  // that lost its target slowly resets.
  if (IsOwnerIdle(part)) {
    part.aimAngle = TurnAngleTowards(GetOwnerFacingDirection(part), part.aimAngle, kAimTurn);
  }
}

// Only an alerted owner tracks, and the aim never moves more than `step` in one frame; an idle or
// otherwise unalerted owner leaves the aim alone.
void TrackTarget(EnemyPart& part, double target, double step) {
  if (IsOwnerAlerted(part)) part.aimAngle = TurnAngleTowards(target, part.aimAngle, step);
}

// The fire gate's timing: the fire timer meets its (difficulty-scaled)
// interval at the given remainder.
bool IsFireTime(const EnemyPart& part, int32_t interval, int16_t column, bool fifthSlot,
                int32_t remainder = 0) {
  // `fifthSlot` asks for the extra scaling only when the owner also sits in an every-fifth slot.
  // The n > 0 test keeps a zero interval from reaching the modulo. For example, n = 64 and
  // remainder 0 open the gate on timer values 0, 64, 128 and so on.
  const int32_t n = ScaleByDifficulty(interval, column, fifthSlot && IsOwnerEveryFifthSlot(part));
  return n > 0 && part.fireTimer % n == remainder;
}

// Bullets fired through this carry the owner's slot and the standard muzzle margin; `cull` is
// passed straight through.
void FireBullet(EnemyPart& part, double x, double y, double speed, double angle, int32_t kind,
                uint8_t cull) {
  SpawnEnemyBullet(x, y, speed, angle, kind, part.ownerSlot, kMuzzleMargin, 0, 0, cull, 0);
}

// Each fireball gets a random draw angle, so a burst of several does not look uniform.
void SpawnFireball(double x, double y) {
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_SMALL, x, y, drawAngle, 0, 0.0, 1, 1.0);
}

// Parts without an after-death of their own end with their owner.
bool EndWhenDestroyed(EnemyPart& part) {
  // This is called after the created state has already been turned into active, so any later state
  // (destroyed or beyond) frees the part in the same frame and the caller returns.
  if (part.state == PART_ACTIVE) return false;
  part.state = PART_FREE;
  return true;
}

// ---- trooper gun arm (type 1) and walker machine gun (type 5) ----------------------

// The arm guns aim from a pivot beside the arm's root and shoot from a
// muzzle along the aim, on the side the owner faces.
struct ArmGun {
  // Distance out along the aim from the pivot to where bullets leave.
  double muzzle;
  // Sideways offset of the pivot and muzzle from the arm's root, negated when the owner faces
  // left.
  double side;
};

// Computes the pivot from the part's position, its current aim and the mirrored side offset, then
// aims from that pivot at the mech, clamped to the owner's forward arc. Results come back through
// the three references. The idle return runs last, after the target is known.
void UpdateArmGunAim(EnemyPart& part, const ArmGun& gun, double& pivotX, double& pivotY,
                     double& target) {
  const double side = IsOwnerFacingLeft(part) ? -gun.side : gun.side;
  pivotX = GetRotatedX(part.x, 0, side, part.aimAngle);
  pivotY = GetRotatedY(part.y, 0, side, part.aimAngle);
  target = ClampToForwardArc(part, GetAngleTo(pivotX, pivotY, PlayerAimX(), PlayerAimY()));
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  ReturnAimWhenIdle(part);
}

// Same rotation as the pivot, but pushed `muzzle` units out along the aim, so shots start at the
// barrel's end rather than at the root.
void ArmGunMuzzle(const EnemyPart& part, const ArmGun& gun, double& x, double& y) {
  const double side = IsOwnerFacingLeft(part) ? -gun.side : gun.side;
  x = GetRotatedX(part.x, gun.muzzle, side, part.aimAngle);
  y = GetRotatedY(part.y, gun.muzzle, side, part.aimAngle);
}

// Every arm-gun shot throws one casing from the owner.
void EjectCasing(EnemyPart& part) { EjectCasingFromOwner(part, 8, -8, 0, EFFECT_CASING, 0); }

// Gun-arm barrel: muzzle 51 units out, pivot 11 units aside.
constexpr ArmGun kGunArmBarrel = {51, 11};
// Machine-gun barrel: muzzle 88 units out, matching the 88 view margin its handler sets, with the
// pivot 7 units aside.
constexpr ArmGun kMachineGunBarrel = {88, 7};

// ---- heavy walker leg segments (types 2 and 17) ------------------------------------

constexpr int32_t kHip = 0;
// These indices match the value copied from `frame` into LegSegment when a leg segment is created.
constexpr int32_t kThigh = 1;
// Only the shin gets the four-circle layout and a nonzero FootLength.
constexpr int32_t kShin = 2;

// Four circles along the shin. The last argument of circles 0, 2 and 3 changes sign with the
// walker's side. For example, circle 3 gets -30 facing left and +30 facing right, so the shape
// mirrors with the body.
void SetShinCircles(EnemyPart& part, bool right) {
  const int16_t flip = right ? -1 : 1;
  SetEnemyPartHitCircle(part, 0, 8, 20, static_cast<int16_t>(-20 * flip));
  SetEnemyPartHitCircle(part, 1, 19, 8, 0);
  SetEnemyPartHitCircle(part, 2, 8, 18, static_cast<int16_t>(20 * flip));
  SetEnemyPartHitCircle(part, 3, 6, 24, static_cast<int16_t>(30 * flip));
}

}  // namespace

// ---- the handlers -------------------------------------------------------------------

void UpdateArea1Type01GunArmPart(EnemyPart& part) {
  // Set-up runs once, on the first frame after creation, before the destroyed check can see the
  // part.
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
    part.frame = 0;
  }
  if (EndWhenDestroyed(part)) return;
  // Placed on the owner each frame before aiming, so the pivot follows the body.
  MountPartOnOwner(part, 2, 0);
  double pivotX = 0, pivotY = 0, target = 0;
  UpdateArmGunAim(part, kGunArmBarrel, pivotX, pivotY, target);
  // trigger 0 means idle and aiming; any other value counts frames of a firing swing. The cooldown
  // test comes last, so it is started only when every other condition has already passed.
  if (part.trigger == 0) {
    TrackTarget(part, target, kAimTurn);
    if (IsOwnerAlerted(part) && IsFireTime(part, 64, 0, true) &&
        IsWithinAngle(target, part.aimAngle, kFireTolerance) && TryStartPartFireCooldown(part, 64, 0)) {
      part.trigger = 1;
    }
  } else if (StageClearFlag == 0) {
    part.trigger += 1;
    // The swing runs trigger values 1 to 33 and resets once the count passes 32, so there is one
    // shot per 33-frame cycle.
    if (part.trigger == 16) {  // one shot halfway through the swing
      double x = 0, y = 0;
      ArmGunMuzzle(part, kGunArmBarrel, x, y);
      FireBullet(part, x, y, 2.5, part.aimAngle, BULLET_PLAIN, 1);
      EjectCasing(part);
      part.recoil = kGunRecoil;
    }
    if (part.trigger > 32) part.trigger = 0;
  }
  // Facing left, the picture is the aim turned by 512.
  part.drawAngle = IsOwnerFacingLeft(part) ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

// Machine gun on the walker. It works like the gun arm, but fires a long burst with spinning
// barrels.
void UpdateArea1Type05GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 88;
    part.frame = 0;
  }
  if (EndWhenDestroyed(part)) return;
  Enemy& owner = *part.owner;
  MountPartOnOwner(part, 2, 0);
  double pivotX = 0, pivotY = 0, target = 0;
  UpdateArmGunAim(part, kMachineGunBarrel, pivotX, pivotY, target);
  // The gun's patience does not run while its walker is in the air.
  if (owner.airborne != 0) part.fireTimer -= 1;
  if (part.trigger == 0) {
    TrackTarget(part, target, kAimTurn);
    double muzzleX = 0, muzzleY = 0;
    ArmGunMuzzle(part, kMachineGunBarrel, muzzleX, muzzleY);
    // The burst opens at a scaled remainder rather than 0, so this gun's shots fall at a different
    // point of its timer than guns gated at 0.
    const int32_t remainder = ScaleByDifficulty(17, 0, IsOwnerEveryFifthSlot(part));
    // Besides the usual gates, the walker must be grounded and not blocked, the stage not cleared,
    // the muzzle on screen, and the part's facing 0 or 3 (facing % 3 == 0).
    if (IsOwnerAlerted(part) && IsFireTime(part, 150, 0, true, remainder) &&
        IsWithinAngle(target, part.aimAngle, kFireTolerance) && owner.airborne == 0 &&
        !IsEnemyBlocked(owner) && StageClearFlag == 0 &&
        IsOnScreenAt(muzzleX, muzzleY, kMuzzleMargin) && part.facing % 3 == 0 &&
        TryStartPartFireCooldown(part, 150, 0)) {
      part.trigger = 1;
    }
  } else {
    // A burst of ten, one every 5 frames from the 35th, while the barrels spin.
    part.trigger += 1;
    // The barrel picture steps through frames 0 to 3, one step every 3 trigger counts, for the
    // whole burst, including the spin-up before the first shot.
    if (part.trigger % 3 == 0) part.frame = (part.frame + 1) % 4;
    // Shots fall on 35, 40, ..., 80, which is ten shots. The reset past 96 leaves 16 quiet frames
    // before aiming resumes.
    if (part.trigger >= 35 && part.trigger <= 80 && part.trigger % 5 == 0) {
      double x = 0, y = 0;
      ArmGunMuzzle(part, kMachineGunBarrel, x, y);
      FireBullet(part, x, y, 2.9, part.aimAngle, BULLET_HEAVY, 0);
      EjectCasing(part);
      part.recoil = kGunRecoil;
    }
    if (part.trigger > 96) part.trigger = 0;
  }
  // The mirroring is the reverse of the gun arm's: here the picture is turned by 512 when the
  // owner faces right.
  part.drawAngle = IsOwnerFacingLeft(part) ? part.aimAngle : WrapAngle(part.aimAngle + 512);
}

// Turret gun that fires straight along its owner's facing.
void UpdateArea1Type10GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
    part.frame = 0;
  }
  if (EndWhenDestroyed(part)) return;
  const Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  MirrorPartAngles(part);
  // The turret gun only looks straight ahead.
  const double target = GetOwnerFacingDirection(part);
  // Frame -1 marks a turning owner; the firing gate below refuses to fire while it is set.
  part.frame = IsTurning(owner) ? -1 : 0;
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  // The aim snaps straight to the target instead of turning, both when idle and when alerted.
  if (IsOwnerIdle(part)) part.aimAngle = target;
  if (part.trigger == 0) {
    if (IsOwnerAlerted(part)) part.aimAngle = target;
    if (IsOwnerAlerted(part) && IsFireTime(part, 40, 0, true) &&
        IsWithinAngle(target, part.aimAngle, kFireTolerance) && part.frame != -1 &&
        TryStartPartFireCooldown(part, 40, 0)) {
      part.trigger = 1;
    }
  }
  // On stage 6 the turrets never shoot at a mech to their right.
  if (StageNumber == 6 && PlayerAimX() > owner.x) part.trigger = 0;
  // One shot at count 8, 45 units out along the aim; the cycle resets past 16.
  if (part.trigger > 0 && StageClearFlag == 0) {
    part.trigger += 1;
    if (part.trigger == 8) {
      const double x = GetRotatedX(part.x, 45, 0, part.aimAngle);
      const double y = GetRotatedY(part.y, 45, 0, part.aimAngle);
      FireBullet(part, x, y, 1.9, part.aimAngle, BULLET_MEDIUM, 1);
      // This gun uses a fixed recoil of 16 rather than the shared gun recoil.
      part.recoil = 16;
    }
    if (part.trigger > 16) part.trigger = 0;
  }
  part.drawAngle = part.aimAngle;
}

// Drone's gun. Its shot counter is kept in DroneGunCount rather than in trigger.
void UpdateArea1Type11GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    part.frame = 0;
  }
  if (EndWhenDestroyed(part)) return;
  const Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  // The drone's gun hangs below it and aims down at the mech.
  const double fromY = GetPartVisualY(part);
  // The target is held to the 128–384 arc relative to the drone's body angle.
  const double target = ClampAngleToArc(GetAngleTo(part.x, fromY, PlayerAimX(), PlayerAimY()),
                                        128, 384, owner.bodyAngle);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  ReturnAimWhenIdle(part);
  if (DroneGunCount(part) == 0) {
    TrackTarget(part, target, kAimTurn);
    if (IsOwnerAlerted(part) && IsFireTime(part, 44, 0, true) &&
        IsWithinAngle(target, part.aimAngle, kFireTolerance) && StageClearFlag == 0 &&
        TryStartPartFireCooldown(part, 44, 0)) {
      DroneGunCount(part) = 1;
    }
  } else if (StageClearFlag == 0) {
    DroneGunCount(part) += 1;
    if (DroneGunCount(part) == 8) {
      const double x = GetRotatedX(part.x, 20, 0, part.aimAngle);
      const double y = GetRotatedY(fromY, 20, 0, part.aimAngle);
      FireBullet(part, x, y, 1.6, part.aimAngle, BULLET_PLAIN, 1);
      part.recoil = kGunRecoil;
    }
    if (DroneGunCount(part) > 16) DroneGunCount(part) = 0;
  }
  // Re-clamped after tracking and the idle return, so the aim cannot leave that arc whatever
  // pulled it.
  part.aimAngle = ClampAngleToArc(part.aimAngle, 128, 384, owner.bodyAngle);
  part.drawAngle = part.aimAngle;
}

// Twin gun with two modes read from the creation frame: mode 1 sweeps its barrel while firing
// heavy shots, and any other mode fires a spread of five plain shots.
void UpdateArea1Type20TwinGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    // The mode is saved before `frame` is reused for the picture, where -1 marks turning.
    TwinGunMode(part) = part.frame;  // the mode
    part.viewMargin = TwinGunMode(part) == 1 ? 48 : 32;
    part.brightness = 255;
  }
  // Any state other than active ends the gun at once: two fireballs, then the part is freed in the
  // same frame.
  if (part.state != PART_ACTIVE) {
    // Two fireballs, at the muzzle and at the gun.
    SpawnFireball(GetRotatedX(part.x, 32, 0, part.aimAngle),
                  GetRotatedY(part.y, 32, 0, part.aimAngle));
    SpawnFireball(part.x, part.y);
    part.state = PART_FREE;
    return;
  }
  const Enemy& owner = *part.owner;
  const bool sweeping = TwinGunMode(part) == 1;
  const bool left = IsOwnerFacingLeft(part);
  // Sweep offset that persists between frames. It is added to the aim facing left and subtracted
  // facing right, giving the drawn and firing angle.
  double& sweep = TwinGunSweep(part);
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, sweeping ? 1 : 0);
  MirrorPartAngles(part);
  const double fromY = GetPartVisualY(part);
  double target = GetAngleTo(part.x, fromY, PlayerAimX(), PlayerAimY());
  // Each mode and side has its own arc relative to the body. The right sweeping arc, 832 to 128,
  // wraps through 0.
  if (sweeping) {
    target = left ? ClampAngleToArc(target, 384, 704, owner.bodyAngle)
                  : ClampAngleToArc(target, 832, 128, owner.bodyAngle);
  } else {
    target = left ? ClampAngleToArc(target, 320, 512, owner.bodyAngle)
                  : ClampAngleToArc(target, 0, 192, owner.bodyAngle);
  }
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  part.frame = IsTurning(owner) ? -1 : TwinGunMode(part);
  ReturnAimWhenIdle(part);

  // The sweeper waits 120 timer frames in column 1; the spread gun waits 80 in column 0 and,
  // unlike the sweeper, gets the fifth-slot scaling.
  const int16_t interval = sweeping ? 120 : 80;
  const int16_t column = sweeping ? 1 : 0;
  if (part.trigger == 0) {
    TrackTarget(part, target, kAimTurn);
    // While idle the sweep winds back toward +64 by 8 a frame; from -64 that takes 16 frames.
    if (sweeping) sweep = ApproachDouble(sweep, 8, 64);
    if (IsOwnerAlerted(part) && IsFireTime(part, interval, column, !sweeping) &&
        IsWithinAngle(target, part.aimAngle, kFireTolerance) &&
        IsOnScreenAt(part.x, part.y, kMuzzleMargin) &&
        TryStartPartFireCooldown(part, interval, column)) {
      part.trigger = 1;
    }
  } else if (StageClearFlag == 0) {
    if (!sweeping) {
      // Five shots 8 frames apart, each thrown off the aim by up to 32.
      part.trigger += 1;
      if (part.trigger % 8 == 0 && part.trigger >= 8 && part.trigger <= 40) {
        const double x = GetRotatedX(part.x, 30, 0, part.aimAngle);
        const double y = GetRotatedY(fromY, 30, 0, part.aimAngle);
        const int32_t spread = GameRandom() % 65 - 32;
        SpawnEnemyBullet(x, y, 1.9, part.aimAngle + spread, BULLET_PLAIN, part.ownerSlot,
                         kMuzzleMargin, 0, 0, 0, 0);
        part.recoil = kGunRecoil;
      }
      if (part.trigger > 44) part.trigger = 0;
    } else if (sweep <= -64) {
      part.trigger = 0;  // the sweep ended last frame
    } else {
      // The barrel sweeps across the aim while it fires.
      part.trigger += 1;
      sweep = ApproachDouble(sweep, ScaleInverseByDifficulty(1.5, 1), -64);
      part.drawAngle = WrapAngle(left ? part.aimAngle + sweep : part.aimAngle - sweep);
      // During the sweep, heavy shots leave every scaled 15 trigger counts after the 7th, along
      // the swept barrel rather than the aim. The every > 0 test guards the modulo.
      const int32_t every = ScaleByDifficulty(15, 1, false);
      if (part.trigger > 7 && every > 0 && part.trigger % every == 0) {
        const double x = GetRotatedX(part.x, 41, 0, part.drawAngle);
        const double y = GetRotatedY(fromY, 41, 0, part.drawAngle);
        SpawnEnemyBullet(x, y, 1.9, part.drawAngle, BULLET_HEAVY, part.ownerSlot, kMuzzleMargin,
                         0, 0, 0, 0);
        part.recoil = kGunRecoil;
      }
    }
  }
  // Recomputed every frame in any state, so the drawn barrel keeps its sweep offset even while
  // idle.
  if (sweeping) {
    part.drawAngle = WrapAngle(left ? part.aimAngle + sweep : part.aimAngle - sweep);
  } else {
    part.drawAngle = part.aimAngle;
  }
}

// ---- beam cannon (type 3) ---------------------------------------------------------------

namespace {
// The burning phase lasts 55 frames after the beam fires.
constexpr int16_t kBeamBurnFrames = 55;
// The charge counts trigger down to this value; the charge length is therefore the start value
// minus 90.
constexpr int16_t kBeamFireAt = 90;
// Frames after a beam during which the aim turns slowly, at 0.4 instead of 4.8, so the cannon
// cannot swing straight onto the mech after firing; 40 frames at 0.4 cover 16 units.
constexpr int32_t kSlowAimFrames = 40;
constexpr double kSlowAimTurn = 0.4;

// The spawn may return nothing, so both callers link the beam to the part only when one came back.
EnemyBullet* SpawnCannonBeam(EnemyPart& part) {
  return SpawnEnemyBullet(40, 0, 15, part.aimAngle, BULLET_LASER_BEAM, part.ownerSlot, -1, 1, 0, 1, 0);
}
}  // namespace

// Beam cannon. A positive trigger counts the charge down to 90, then the burn down to 0; while it
// is positive the aim is not tracked.
void UpdateArea1Type03BeamCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 96;
    // The first aim is the owner's facing direction, so the cannon does not start pointing at 0.
    part.aimAngle = GetOwnerFacingDirection(part);
  }
  // Once destroyed, three fireballs run down the barrel (at 80, 40 and 0 units out) and the part
  // is freed the same frame.
  if (part.state != PART_ACTIVE) {
    SpawnFireball(GetRotatedX(part.x, 80, 0, part.aimAngle),
                  GetRotatedY(part.y, 80, 0, part.aimAngle));
    SpawnFireball(GetRotatedX(part.x, 40, 0, part.aimAngle),
                  GetRotatedY(part.y, 40, 0, part.aimAngle));
    SpawnFireball(part.x, part.y);
    part.state = PART_FREE;
    return;
  }
  MountPartOnOwner(part, 0, 1);
  ReturnAimWhenIdle(part);
  const double fromY = GetPartVisualY(part);
  double target = ClampToForwardArc(part, GetAngleTo(part.x, fromY, PlayerAimX(), PlayerAimY()));
  // With the mech behind, the target falls back to straight ahead instead of a clamped edge angle.
  if (IsPlayerBehind(part)) target = GetOwnerFacingDirection(part);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));

  // The charge: 100 frames on EASY and NORMAL, 50 on HARD and INSANE.
  const int16_t start = static_cast<int16_t>(ScaleIntervalLowDifficulty(140));
  // A charge starts only when the fire timer, taken modulo a scaled 200, equals a scaled 65, the
  // cooldown starts, nothing is charging, and the cannon is on screen with a 128 margin.
  if (IsOwnerAlerted(part) && part.facing % 3 == 0 &&
      part.fireTimer % ScaleByDifficulty(200, 1, false) == ScaleByDifficulty(65, 1, false) &&
      TryStartPartFireCooldown(part, 40, 1) && part.trigger == 0 &&
      IsOnScreenAt(part.x, part.y, 128)) {
    part.trigger = start;
  }
  // Idle: the burning flag is cleared, and the slow-aim frames left after a beam count down while
  // the aim follows the target.
  if (part.trigger <= 0) {
    BeamBurning(part) = 0;
    if (BeamSlowAimFrames(part) > 0) BeamSlowAimFrames(part) -= 1;
    TrackTarget(part, target, BeamSlowAimFrames(part) > 0 ? kSlowAimTurn : kAimTurn);
  } else {
    // Refilled on every charging or burning frame, so the slow aim always lasts the full 40 frames
    // after the burn ends.
    BeamSlowAimFrames(part) = kSlowAimFrames;
    // On the first charge frame a beam is spawned and linked with last argument 0. At 90, a second
    // beam is linked with 24 and the burn begins.
    if (part.trigger == start) {
      PlaySoundEffect(SE_ENEMY_CHARGE);
      if (EnemyBullet* beam = SpawnCannonBeam(part)) LinkEnemyBulletToPart(beam, &part, 82, 0, 0);
    }
    // It charges from T down to 90, then the beam burns for 55 frames.
    if (part.trigger == kBeamFireAt) {
      BeamBurning(part) = 1;
      PlaySoundEffect(SE_ENEMY_BEAM2);
      if (EnemyBullet* beam = SpawnCannonBeam(part)) LinkEnemyBulletToPart(beam, &part, 82, 0, 24);
      // Jumping to 55 puts the count below 90, so the burn cannot trigger a second time; it then
      // runs down to 0.
      part.trigger = kBeamBurnFrames;
    } else {
      part.trigger -= 1;
    }
  }
  // Facing right the picture is the aim turned by 512; facing left it is the aim as is.
  part.drawAngle = part.facing >= 2 ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

// ---- heavy gunner mortar (type 8) --------------------------------------------------------

namespace {
// Rest angles where the barrel waits between salvoes. The right value is 1536 minus the left, as
// for every stop below: 1536 − 608 = 928.
constexpr double kMortarRestLeft = 608;
constexpr double kMortarRestRight = 928;
// The barrel's stops while it fires a salvo, facing left and right; a shell
// leaves at each of the first four.
constexpr double kMortarStopsLeft[5] = {640, 672, 704, 736, 608};
// Mirrors of the left stops: 1536 − 640 = 896, 1536 − 736 = 800. The fifth stop is the rest angle,
// so a salvo ends back at rest.
constexpr double kMortarStopsRight[5] = {896, 864, 832, 800, 928};
}  // namespace

// Frame 1 is the mortar barrel; any other frame is a base that only follows the owner, drawn
// unmirrored with facing forced to 0.
void UpdateArea1Type08CannonPart(EnemyPart& part) {
  const bool barrel = part.frame == 1;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = barrel ? 80 : 32;
  }
  // Any state past active frees the part immediately, with no after-death.
  if (part.state > PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (!barrel) {
    part.facing = 0;
    PlacePartOnOwnerUnmirrored(part);
    ApplyPartRecoilAndOffsets(0, part, 0);
    return;
  }
  const Enemy& owner = *part.owner;
  MountPartOnOwner(part, 0, 0);
  // A turning owner aborts any salvo, and the barrel heads back to rest.
  if (IsTurning(owner)) part.trigger = 0;
  const bool left = owner.facing < 2;
  // This handler never sets trigger to 1 itself. While it is 0 the barrel only returns to rest.
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(left ? kMortarRestLeft : kMortarRestRight, part.aimAngle,
                                     kAimTurn);
  } else {
    // One turn a frame toward the stop of the count; reaching it advances the
    // count (past every stop it already sits on).
    const double* stops = left ? kMortarStopsLeft : kMortarStopsRight;
    // The aim moves by a scaled 3.2 a frame and lands exactly on the stop, which the equality test
    // in the loop depends on.
    part.aimAngle = TurnExactlyToward(stops[part.trigger - 1], part.aimAngle,
                                      ScaleInverseByDifficulty(3.2, 0));
    bool advanced = false;
    // Reaching stops 1 to 4 advances the count and marks a shell. Reaching stop 5 resets trigger
    // to 0 with no shell. For example, facing left at trigger 1, reaching 640 makes trigger 2 and
    // fires one shell.
    while (part.trigger >= 1 && part.trigger <= 5 && part.aimAngle == stops[part.trigger - 1]) {
      part.trigger = part.trigger == 5 ? 0 : static_cast<int16_t>(part.trigger + 1);
      advanced = part.trigger != 0;
    }
    part.drawAngle = part.aimAngle;
    if (advanced) {
      const double fromY = GetPartVisualY(part);
      const double x = GetRotatedX(part.x, 72, 0, part.drawAngle);
      const double y = GetRotatedY(fromY, 72, 0, part.drawAngle);
      // Shells leave 72 units out along the barrel at speed 8.8.
      SpawnEnemyBullet(x, y, 8.8, part.drawAngle, BULLET_MORTAR, part.ownerSlot, 128, 1, 0, 0, 0);
      part.recoil = kGunRecoil;
    }
  }
  part.drawAngle = part.aimAngle;
  if (part.facing == 3) part.facing = 0;  // its pictures are drawn for one side
}

// ---- melee arm (type 9) ----------------------------------------------------------------------

namespace {
// The arm turns at 2.8 a frame, slower than the guns.
constexpr double kArmTurn = 2.8;
// The frame at which the arm counts as fully out and starts to hurt.
constexpr int32_t kArmExtended = 5;
// The arm stays out for this many frames before retracting.
constexpr int32_t kStrikeFrames = 16;
}  // namespace

// Melee arm. It deals 32 contact damage through two circles and switches shot testing on only
// while fully extended.
void UpdateArea1Type09MeleeArmPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 80;
    part.shotTestMode = 0;
    part.contactDamage = 32;
    SetEnemyPartHitCircle(part, 0, 16, -41, 4);
    SetEnemyPartHitCircle(part, 1, 10, -16, 4);
  }
  if (EndWhenDestroyed(part)) return;
  const Enemy& owner = *part.owner;
  const bool fifth = IsOwnerEveryFifthSlot(part);
  MountPartOnOwner(part, 2, 0);
  double target = GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY());
  target = IsOwnerFacingLeft(part) ? ClampAngleToArc(target, 448, 576, owner.bodyAngle)
                                   : ClampAngleToArc(target, 960, 64, owner.bodyAngle);
  // With the mech behind, the arm aims straight ahead rather than at a clamped edge.
  if (IsPlayerBehind(part)) target = GetOwnerFacingDirection(part);
  TrackTarget(part, target, kArmTurn);
  part.drawAngle = IsOwnerFacingLeft(part) ? WrapAngle(part.aimAngle + 512) : part.aimAngle;

  // Reach: the fire timer runs only while the arm's circles touch the mech.
  const bool touching = HitTestPlayerAgainstEnemyPart(part) >= -1;
  if (!touching) {
    part.fireTimer = 0;
  } else {
    const int32_t every = ScaleByDifficulty(32, 0, fifth);
    // On the first touching frame the timer is still 0, so it becomes 1 at once and a strike can
    // start that same frame. After that it is set back to 1 on every multiple of the scaled 32.
    if (every > 0 && part.fireTimer % every == 0) part.fireTimer = 1;
  }
  if (IsOwnerAlerted(part) && touching && part.fireTimer == 1 && owner.airborne == 0 &&
      StageClearFlag == 0 && part.trigger == 0 && part.frame == 0) {
    // A trigger of 2 or more is the wind-up, and ArmStrikeFrames 0 means not yet extending.
    part.trigger = 2;
    ArmStrikeFrames(part) = 0;
  }
  if (part.trigger > 1) {
    if (ArmStrikeFrames(part) == 0) {
      // Wind-up.
      part.trigger += 1;
      // Wind-up lasts until trigger reaches the scaled 8; from 2 that is six frames at the base
      // value.
      if (part.trigger == ScaleByDifficulty(8, 0, fifth)) ArmStrikeFrames(part) = 1;
    } else {
      // The arm shoots out; only fully extended does it hurt.
      if (part.frame < kArmExtended) part.frame += 1;
      if (part.frame >= kArmExtended) {
        part.shotTestMode = 1;
        ArmStrikeFrames(part) += 1;
        if (ArmStrikeFrames(part) > kStrikeFrames) part.trigger = 1;
      }
    }
  } else if (part.trigger == 1) {
    // Retracting: shot testing is off, and the picture steps back every 4th frame; from 5 it takes
    // about 20 frames to reach 0 and become ready again.
    part.shotTestMode = 0;
    if (part.frameCount % 4 == 0 && part.frame > 0) part.frame -= 1;
    if (part.frame == 0) part.trigger = 0;
  }
}

// ---- crawler foot (type 12) -------------------------------------------------------------------

void UpdateArea1Type12FootPart(EnemyPart& part) {
  // The foot's walking phase starts from the angle it was created with.
  if (part.state == PART_CREATED) {
    part.viewMargin = 16;
    part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
  }
  // Destroyed feet are freed at once, with no after-death.
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  Enemy& owner = *part.owner;
  AnimateLegPartSliding(owner, part, 4, 4, 1);
  if (part.state != PART_ACTIVE) return;
  // Only the dimmed back foot writes the owner's body offset and angle, so the two feet do not
  // both overwrite them.
  const bool backFoot = part.brightness < 255;
  if (backFoot) {
    if (IsTurning(owner)) {
      owner.visualOffsetY = 0;
    } else {
      // The body bobs by |8·cos(phase)|, plus a third of the landing stun; for example, cos = 0.5
      // and a stun of 6 give 4 + 2 = 6.
      const double bob = std::fabs(8.0 * CosTable[WrapAngleInt(part.phase)]);
      owner.visualOffsetY = static_cast<int16_t>(TruncateToInt(bob) + owner.landingStun / 3);
    }
  }
  // The foot drops by half the owner's lower box times |sin| of its target angle. The back foot
  // adds this drop to the body offset too.
  const double slope = std::fabs((owner.boxDown / 2) * SinTable[WrapAngleInt(owner.targetAngle)]);
  part.visualOffsetY = static_cast<int16_t>(TruncateToInt(slope));
  if (backFoot) {
    owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + part.visualOffsetY);
    owner.secondaryAngle = part.phase;
  }
}

// ---- heavy walker leg segments (types 2 and 17) ----------------------------------------------

void UpdateArea1Type02LegSegmentPart(EnemyPart& part) {
  // Handles hip, thigh and shin alike; the segment is fixed at creation from the creation frame.
  Enemy& owner = *part.owner;
  const bool right = owner.facing >= 2;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    LegSegment(part) = part.frame;  // hip, thigh or shin
    // Right-facing pictures sit 3 further on, so hip, thigh and shin use frames 3, 4 and 5.
    if (right) part.frame = LegSegment(part) + 3;
    part.shotTestMode = 2;  // shots hit the leg ...
    part.damageMode = 0;    // ... and the walker pays for them
    // Hip and thigh get three radius-16 circles along their length; the shin gets the
    // side-dependent set and a foot length of 23.
    part.crushes = 1;
    if (LegSegment(part) == kShin) {
      SetShinCircles(part, right);
      FootLength(part) = 23;
    } else {
      SetEnemyPartHitCircle(part, 0, 16, 6, 0);
      SetEnemyPartHitCircle(part, 1, 16, 36, 0);
      SetEnemyPartHitCircle(part, 2, 16, 66, 0);
      FootLength(part) = 0;
    }
    part.viewMargin = 96;
    part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
  }
  // Facing, picture and shin circles are refreshed every frame, since the walker can change side.
  // A destroyed segment still animates on that frame before passing to after-death.
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    // Facing 3 is stored as 0.
    part.facing = static_cast<int16_t>(owner.facing % 3);
    part.frame = LegSegment(part) + (right ? 3 : 0);
    if (LegSegment(part) == kShin) SetShinCircles(part, right);
    AnimateLegPair(owner, part, 16, 10, 205, 269, 64, 0, 8, 0);
    if (part.state == PART_DESTROYED) {
      part.state = PART_AFTER_DEATH;
      part.frameCount = 0;
    }
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // The wreck's legs go limp: the hip settles flat, the thigh swings loose.
  const bool left = owner.facing < 2;
  // Only a segment with no parent is placed on the owner here.
  if (part.parent == nullptr) PlacePartOnOwner(part);
  if (LegSegment(part) == kHip) {
    // In the wreck the hip turns flat, toward 0 facing left and 512 facing right, by 2 a frame.
    // The thigh sways about its attach point, and the shin has no after-death of its own here.
    part.drawAngle = TurnAngleTowards(left ? 0 : 512, part.drawAngle, 2);
  } else if (LegSegment(part) == kThigh) {
    SwayPart(part, static_cast<int16_t>(TruncateToInt(part.attachX)), 5, left ? 512 : 0, 0);
  }
}

// Type 17 behaves exactly as type 2.
void UpdateArea1Type17LegSegmentPart(EnemyPart& part) { UpdateArea1Type02LegSegmentPart(part); }

// ---- heavy gunner limbs (types 6 and 7) ---------------------------------------------------------

namespace {
// Foot length used both for the leg animation, which is passed twice this, and for finding where a
// dead foot's tip rests.
constexpr double kFootLength = 54;
// Gravity for a dead leg folding down.
constexpr double kFootGravity = 0.24;
}  // namespace

// Heavy gunner limb. Frames 4 and 5 are the feet, with mirrored circle offsets; other frames get
// no circles here.
void UpdateArea1Type06LimbPart(EnemyPart& part) {
  Enemy& owner = *part.owner;
  const bool foot = part.frame == 4 || part.frame == 5;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.shotTestMode = 2;
    part.damageMode = 0;
    if (part.frame == 4) {
      SetEnemyPartHitCircle(part, 0, 16, 0, 0);
      SetEnemyPartHitCircle(part, 1, 12, 29, -2);
      SetEnemyPartHitCircle(part, 2, 7, 47, -6);
    } else if (part.frame == 5) {
      SetEnemyPartHitCircle(part, 0, 16, 0, 0);
      SetEnemyPartHitCircle(part, 1, 12, 29, 2);
      SetEnemyPartHitCircle(part, 2, 7, 47, 6);
    }
    part.viewMargin = 64;
    part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
    if (foot) FootLength(part) = kFootLength;
    part.drawWhileTurning = 1;
  }
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    // Non-foot limbs have a FootLength of 0, so they pass 0 where feet pass 108.
    AnimateWalkerLegs(owner, part, 10, 576, 704, 64, 32, 288, 0, 1, 2 * FootLength(part), 0);
    if (part.state == PART_DESTROYED) {
      part.state = PART_AFTER_DEATH;
      part.frameCount = 0;
      if (foot) {
        // Where the foot will come to rest: the ground below its tip.
        int16_t hint = 0;
        // Only a foot, and only on the frame it is destroyed, records the ground below its tip:
        // its angle is followed 54 units out. It also starts its fall bookkeeping from its current
        // y.
        const int16_t angle = TruncateAndWrapAngle(part.drawAngle);
        FootRestY(part) = TruncateToInt(FindGroundY(part.x + CosTable[angle] * kFootLength, part.y,
                                                    0, SinTable[angle] * kFootLength, hint, true));
        part.auxAccumulator = 0;
        FallingFootY(part) = part.y;
      }
    }
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // Each later frame folds the dead leg about its attach point under 0.24 gravity.
  FoldDeadWalkerLeg(part, static_cast<int16_t>(TruncateToInt(part.attachX)), kFootGravity);
}

// Gunner's other limbs. They are never shot-tested, and only fully bright ones take damageMode 0;
// frame 2, the centre foot, gets the foot length.
void UpdateArea1Type07LimbPart(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.shotTestMode = 0;
    if (part.brightness == 255) part.damageMode = 0;
    part.viewMargin = 64;
    part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
    if (part.frame == 2) FootLength(part) = kFootLength;
    part.drawWhileTurning = 1;
  }
  // Only an active limb animates; a destroyed one goes straight to after-death.
  if (part.state == PART_ACTIVE) {
    AnimateWalkerLegsB(owner, part, 10, 704, 832, 16, 0, 0, 1);
    return;
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_AFTER_DEATH;
    part.frameCount = 0;
  }
  // After death, frame 0 droops toward 768 on the owner and frame 1 toward 256 on its parent, each
  // by 1 a frame. Any other frame bursts in two explosions, 40 and 80 below, and is freed.
  switch (part.frame) {
    case 0:
      PlacePartOnOwnerUnmirrored(part);
      part.drawAngle = TurnAngleTowards(768, part.drawAngle, 1);
      break;
    case 1:
      PlacePartOnParentUnmirrored(part);
      part.drawAngle = TurnAngleTowards(256, part.drawAngle, 1);
      break;
    default:
      // The centre foot bursts.
      SpawnSmallExplosion(part.x, part.y + 40, false);
      SpawnSmallExplosion(part.x, part.y + 80, false);
      part.state = PART_FREE;
      break;
  }
}

// Routes AREA 1 part types to their handlers; type 17 shares type 2's handler. Part type numbers
// not listed here get no handler from this function.
void RegisterArea1PartBehaviours() {
  RouteStandardPart(kArea1, 1, UpdateArea1Type01GunArmPart);
  RouteStandardPart(kArea1, 2, UpdateArea1Type02LegSegmentPart);
  RouteStandardPart(kArea1, 3, UpdateArea1Type03BeamCannonPart);
  RouteStandardPart(kArea1, 5, UpdateArea1Type05GunPart);
  RouteStandardPart(kArea1, 6, UpdateArea1Type06LimbPart);
  RouteStandardPart(kArea1, 7, UpdateArea1Type07LimbPart);
  RouteStandardPart(kArea1, 8, UpdateArea1Type08CannonPart);
  RouteStandardPart(kArea1, 9, UpdateArea1Type09MeleeArmPart);
  RouteStandardPart(kArea1, 10, UpdateArea1Type10GunPart);
  RouteStandardPart(kArea1, 11, UpdateArea1Type11GunPart);
  RouteStandardPart(kArea1, 12, UpdateArea1Type12FootPart);
  RouteStandardPart(kArea1, 17, UpdateArea1Type17LegSegmentPart);
  RouteStandardPart(kArea1, 20, UpdateArea1Type20TwinGunPart);
}
