// The standard enemy parts of AREA 2.
#include "enemies/standard/area2_parts.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/standard/area2_enemies.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Tracking and the idle return turn a gun by this much per frame.
constexpr double kAimStep = 4.8;
// A gun fires only while its target lies within this of its aim.
constexpr double kAimTolerance = 64;

// Facings 0 and 1 count as left and 2 and up as right. Elsewhere `facing % 3 == 0` singles out the
// settled facings 0 and 3; the missile hatch tests those two values directly.
bool FacesLeft(const Enemy& owner) { return owner.facing < 2; }
// The way the owner faces: 512 left, 0 right.
int16_t FacingDirection(const Enemy& owner) { return FacesLeft(owner) ? 512 : 0; }
bool IsAlerted(const Enemy& owner) { return owner.awareness == kAwarenessAlerted; }
bool IsIdle(const Enemy& owner) { return owner.awareness == kAwarenessIdle; }
// A part is in the front list when its brightness is at least kFrontBrightness. The type 20
// handler raises its gun to exactly that value, and LiftOwnerWithLeg treats every other leg as the
// back leg.
bool IsInFrontList(const EnemyPart& part) { return part.brightness >= kFrontBrightness; }

// Angles here wrap so that 512 is the reverse of 0, and the tolerance reaches 64 units on either
// side. For example, with aim 500 a target of 560 passes and one of 570 does not.
bool IsWithinAim(double target, double aim) { return IsWithinAngle(target, aim, kAimTolerance); }

// A point along an angle (and across it by `side`) from (x, y).
double OffsetX(double x, double along, double side, double angle) {
  // Every muzzle and pivot in this file is found this way: `along` runs down the barrel on the aim
  // angle, and `side` shifts across it, with its sign set by the facing.
  return GetRotatedX(x, along, side, angle);
}
double OffsetY(double y, double along, double side, double angle) {
  return GetRotatedY(y, along, side, angle);
}

double AngleToPlayerFrom(double x, double y) {
  // Guns aim at the player's aim point, not at PlayerX, so targets follow that point.
  return GetAngleTo(x, y, PlayerAimX(), PlayerAimY());
}

// Placement alone: on the owner with recoil and offsets.
void Place(EnemyPart& part, double side, uint8_t secondOffset) {
  // The order matters: the recoil and offsets are added to the position just taken from the owner.
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(side, part, secondOffset);
}

void IdleReturn(EnemyPart& part, const Enemy& owner, double toward) {
  // Only an idle owner drifts its gun back to rest. An alerted owner leaves the aim to the
  // tracking code of each gun.
  if (IsIdle(owner)) part.aimAngle = TurnAngleTowards(toward, part.aimAngle, kAimStep);
}

// The gate's interval test: fireTimer % N equals r.
bool IsFireTimerDue(const EnemyPart& part, int32_t interval, int16_t column, bool fifth,
                    int32_t remainder = 0) {
  // The `n > 0` guard keeps a scaled interval of 0 from dividing by zero; it simply reports "not
  // due". With interval 64 and remainder 0, the gate opens at timer 0, 64, 128 and so on.
  const int32_t n = ScaleByDifficulty(interval, column, fifth);
  return n > 0 && part.fireTimer % n == remainder;
}

void SpawnFireball(double x, double y) {
  // Each fireball gets a random picture angle, so two fireballs in one place look different.
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_SMALL, x, y, drawAngle, 0, 0.0, 1, 1.0);
}

// Two fireballs where a gun breaks: at its muzzle end and at the part.
void BreakGun(EnemyPart& part, double muzzle) {
  // The first fireball goes `muzzle` units down the current aim and the second at the part itself.
  // After that the part is freed, so a broken gun lasts exactly one frame.
  SpawnFireball(OffsetX(part.x, muzzle, 0, part.aimAngle),
                OffsetY(part.y, muzzle, 0, part.aimAngle));
  SpawnFireball(part.x, part.y);
  part.state = PART_FREE;
}

EnemyBullet* Fire(const EnemyPart& part, double x, double y, double speed, double angle,
                  int32_t kind, double margin, uint8_t rawSpeed, uint8_t cull) {
  // The owner's slot ties the bullet to its owner. The last zero argument after rawSpeed and the
  // final zero are the same for every gun here.
  return SpawnEnemyBullet(x, y, speed, angle, kind, part.ownerSlot, margin, rawSpeed, 0, cull, 0);
}

// ---- type 1: multi-gun ----------------------------------------------------------

enum MultiGun : int32_t { TROOPER_GUN = 0, GRENADE_GUN = 1, MACHINE_GUN = 2 };
// The shield of the shielded heavy walker is slot 1 of its back list; while
// it stands raised the guns wait longer.
constexpr int kShieldSlot = 1;

// The target is measured from a pivot shifted 10 across the barrel (toward -10 when facing left)
// and clamped to the forward arc. Tracking turns at kAimStep, 4.8 a frame.
void UpdateTrooperGun(EnemyPart& part, Enemy& owner) {
  MountPartOnOwner(part, 2, 0);
  IdleReturn(part, owner, FacingDirection(owner));
  const double side = FacesLeft(owner) ? -10 : 10;
  const double pivotX = OffsetX(part.x, 0, side, part.aimAngle);
  const double pivotY = OffsetY(part.y, 0, side, part.aimAngle);
  const double target = ClampToForwardArc(part, AngleToPlayerFrom(pivotX, pivotY));
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  // A burst counts from 1: the single shot leaves at count 16 and the count clears after 32. While
  // StageClearFlag is set, a running count stays frozen where it is.
  if (part.trigger > 0 && StageClearFlag == 0) {
    ++part.trigger;
    if (part.trigger == 16) {
      const double mx = OffsetX(part.x, 40, side, part.aimAngle);
      const double my = OffsetY(part.y, 40, side, part.aimAngle);
      Fire(part, mx, my, 2.5, part.aimAngle, BULLET_PLAIN, 16, 0, 1);
      part.recoil = kGunRecoil;
    }
    if (part.trigger > 32) part.trigger = 0;
  }
  // The gun tracks only between bursts, so the aim stays fixed while a shot is counting up. The
  // 64-frame gate also needs the target within aim and a cooldown that starts successfully.
  if (IsAlerted(owner) && part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kAimStep);
    if (StageClearFlag == 0 && IsFireTimerDue(part, 64, 0, IsOwnerEveryFifthSlot(part)) &&
        IsWithinAim(target, part.aimAngle) && TryStartPartFireCooldown(part, 64, 0)) {
      part.trigger = 1;
    }
  }
  // When the owner faces left the picture angle gains 512, so the same aim is drawn turned round.
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 512 : 0));
}

int32_t GunTurnInterval(const Enemy& owner) {
  // The shield in back slot 1 counts as raised when its trigger is 1 or more. Each gun of the
  // shielded walker then waits 135 frames instead of 90.
  return GetPartTrigger(GetBackPart(owner, kShieldSlot)) >= 1 ? 135 : 90;
}

// The three shells of a salvo land 96 px apart, the first 96 px short of
// where the mech stood.
constexpr double kShellSpacing = 96;

// The ballistic aim is clamped to the half circle the walker faces: 257 to 767 around 512 when
// facing left, and 769 to 255 around 0 when facing right. The speed it returns is thrown away;
// each shell works out its own speed later.
void UpdateGrenadeGun(EnemyPart& part, Enemy& owner) {
  MountPartOnOwner(part, 2, 0);
  double unusedSpeed = 0;
  const int16_t ballistic =
      ComputeBallisticAim(PlayerAimX(), PlayerAimY(), part.x, part.y, 60, unusedSpeed);
  const double aim = FacesLeft(owner) ? ClampAngleToArc(ballistic, 257, 767, 0)
                                      : ClampAngleToArc(ballistic, 769, 255, 0);
  const int32_t n = GunTurnInterval(owner);

  // 1. The gate, while the turn to fire is the grenade gun's (ShieldWalkerGunTurn 0).
  if (IsIdle(owner) || ShieldWalkerGunTurn(owner) != 0) {
    // Holding the timer at 0 makes its count start fresh each time the turn comes back to this
    // gun.
    part.fireTimer = 0;
  } else if (IsFireTimerDue(part, n, 1, false) && TryStartPartFireCooldown(part, 90, 1) &&
             IsOnScreenAt(part.x, part.y, 16) && part.trigger == 0 && part.facing % 3 == 0) {
    part.trigger = 1;
    // The aim point is taken once, when the salvo starts, and each shell adds 96. With the mech at
    // x 500 the shells fall at 404, 500 and 596.
    ShellTargetX(part) = PlayerAimX() - kShellSpacing;
    ShellTargetY(part) = PlayerAimY();
    // Seven times in ten the machine gun has the next turn.
    const int32_t r = GameRandom();
    ShieldWalkerGunTurn(owner) = r % 10 > 2 ? 1 : 0;
  }

  const double side = FacesLeft(owner) ? -21 : 21;
  // A burst from the machine gun, a stage clear or an unstarted salvo all put the gun at rest.
  // Clearing the trigger here also cuts short any salvo already under way.
  if (part.trigger < 1 || StageClearFlag == 1 || MachineGunTriggerCopy(owner) != 0) {
    // 2. Resting: lowered while the shield is up or the other gun has the turn.
    part.trigger = 0;
    const bool lowered = owner.subState != 0 || ShieldWalkerGunTurn(owner) != 0 ||
                         MachineGunTriggerCopy(owner) != 0;
    // The lowered pose is 320 when facing left and 192 when facing right; otherwise the gun rests
    // pointing the way the owner faces.
    const double rest = lowered ? (FacesLeft(owner) ? 320 : 192) : FacingDirection(owner);
    part.aimAngle = TurnAngleTowards(rest, part.aimAngle, 16);
  } else {
    // 3. Aim, then three shells at the counts 8, 13 and 18.
    part.aimAngle = TurnExactlyToward(aim, part.aimAngle, 16);
    // Trigger 1 means the gun is still turning. The count only starts at 2 on the frame
    // TurnExactlyToward lands exactly on the aim.
    if (part.trigger < 2) {
      if (part.aimAngle == aim) part.trigger = 2;
    } else {
      ++part.trigger;
      // Shells leave 5 frames apart. Each one works out its own ballistic angle and speed from the
      // current muzzle to its own target x.
      if (part.trigger == 8 || part.trigger == 13 || part.trigger == 18) {
        const double mx = OffsetX(part.x, 62, side, part.aimAngle);
        const double my = OffsetY(part.y, 62, side, part.aimAngle);
        double speed = 0;
        const int16_t angle =
            ComputeBallisticAim(ShellTargetX(part), ShellTargetY(part), mx, my, 60, speed);
        Fire(part, mx, my, speed, angle, BULLET_AREA2_GRENADE, 64, 1, 0);
        part.recoil = kGunRecoil;
        ShellTargetX(part) += kShellSpacing;
      }
      // The count reaches 18 on the frame the third shell leaves. ShellAway is set then, and the
      // block below clears the trigger on that same frame.
      if (part.trigger > 17) ShellAway(part) = 1;
    }
    if (ShellAway(part) == 1) {
      part.trigger = 0;
      ShellAway(part) = 0;
    }
  }
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 512 : 0));
}

void UpdateMachineGun(EnemyPart& part, Enemy& owner) {
  MountPartOnOwner(part, 2, 0);
  IdleReturn(part, owner, FacingDirection(owner));
  // The pivot shifts +4 across the barrel when facing left and -4 when facing right, the opposite
  // sign from the trooper gun.
  const double side = FacesLeft(owner) ? 4 : -4;
  const double pivotX = OffsetX(part.x, 0, side, part.aimAngle);
  const double pivotY = OffsetY(part.y, 0, side, part.aimAngle);
  const double target = ClampToForwardArc(part, AngleToPlayerFrom(pivotX, pivotY));
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  const int32_t n = GunTurnInterval(owner);
  // "In front" means the target lies within 128 of the front, as IsAngleInFront reports it for the
  // owner.
  const bool targetInFront = IsAngleInFront(owner, TruncateAndWrapAngle(target), 128);

  // 1. The machine gun gives the turn back once the mech leaves its front.
  if (!targetInFront) ShieldWalkerGunTurn(owner) = 0;
  // 2. The gate.
  if (ShieldWalkerGunTurn(owner) == 1 && IsAlerted(owner) && !owner.airborne && targetInFront &&
      StageClearFlag == 0 && !IsEnemyBlocked(owner) &&
      IsFireTimerDue(part, n, 1, false, ScaleByDifficulty(30, 1, false)) &&
      TryStartPartFireCooldown(part, 90, 1)) {
    // The muzzle is 55 down the barrel. The burst is committed only when that point is on screen,
    // the facing is settled and no burst is running.
    const double mx = OffsetX(part.x, 55, side, part.aimAngle);
    const double my = OffsetY(part.y, 55, side, part.aimAngle);
    if (IsOnScreenAt(mx, my, 16) && part.facing % 3 == 0 && part.trigger == 0) {
      part.trigger = 1;
      const int32_t r = GameRandom();
      ShieldWalkerGunTurn(owner) = r % 10 > 2 ? 1 : 0;
      // The burst angle is fixed here. The five shots go where the mech was when the gate opened,
      // not where it moves afterward.
      BurstAngle(part) = target;
    }
  }
  // 3. Its timer runs only while it has the turn and the mech is in front.
  if (ShieldWalkerGunTurn(owner) != 1) part.fireTimer = 0;
  // Being airborne also pulls the timer back, even while the gun holds the turn.
  if (owner.airborne || !targetInFront) --part.fireTimer;

  // 4. Aim at the burst's angle, then five shots 8 frames apart.
  if (part.trigger == 1) {
    // Within 128 of the way the owner faces, the gun swings at 8 a frame; further out it swings at
    // 16.
    const bool near = std::fabs(GetAngleDifference(part.aimAngle, FacingDirection(owner))) <= 128;
    part.aimAngle = TurnExactlyToward(BurstAngle(part), part.aimAngle, near ? 8 : 16);
    if (part.aimAngle == BurstAngle(part)) part.trigger = 2;
  } else if (part.trigger >= 2) {
    if (StageClearFlag == 0) ++part.trigger;
    // The shots fall at counts 8, 16, 24, 32 and 40. The count clears at 44, and while the stage
    // is cleared it neither counts nor fires again.
    if (part.trigger % 8 == 0 && part.trigger >= 8 && part.trigger <= 40) {
      const double mx = OffsetX(part.x, 55, side, part.aimAngle);
      const double my = OffsetY(part.y, 55, side, part.aimAngle);
      Fire(part, mx, my, 3.1, part.aimAngle, BULLET_HEAVY, 16, 0, 0);
      part.recoil = kGunRecoil;
    }
    if (part.trigger >= 44) part.trigger = 0;
  } else if (IsAlerted(owner)) {
    // The raised ready pose.
    part.aimAngle = TurnAngleTowards(FacesLeft(owner) ? 640 : 896, part.aimAngle, 16);
  }
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 512 : 0));
}

// ---- type 2: leg segments -----------------------------------------------------------

enum SegmentKind : int32_t { HIP = 0, THIGH = 1, SHIN = 2 };
// These are the y offsets of the shin's four hit circles. They are negated when the owner faces
// right; entry 1 is 0, so the mirroring skips it.
constexpr int16_t kShinCircleY[4] = {-20, 0, 20, 30};

void SetUpLegSegment(EnemyPart& part, const Enemy& owner) {
  LegSegment(part) = part.frame;
  // The part's parameter (0 hip, 1 thigh, 2 shin) becomes its segment kind. The picture is that
  // kind plus 3 when facing right, so a right-facing shin draws frame 5.
  part.frame = LegSegment(part) + (FacesLeft(owner) ? 0 : 3);
  part.shotTestMode = 2;  // shots stop at the leg ...
  part.damageMode = 0;    // ... and the body pays for them
  part.crushes = 1;
  if (LegSegment(part) == SHIN) {
    SetEnemyPartHitCircle(part, 0, 8, 20, kShinCircleY[0]);
    SetEnemyPartHitCircle(part, 1, 19, 8, kShinCircleY[1]);
    SetEnemyPartHitCircle(part, 2, 8, 18, kShinCircleY[2]);
    SetEnemyPartHitCircle(part, 3, 6, 24, kShinCircleY[3]);
    FootLength(part) = 30;
    part.viewMargin = 64;
  } else {
    SetEnemyPartHitCircle(part, 0, 16, 6, 0);
    SetEnemyPartHitCircle(part, 1, 16, 36, 0);
    SetEnemyPartHitCircle(part, 2, 16, 66, 0);
    FootLength(part) = 0;
    part.viewMargin = 96;
  }
  // The leg animation starts from the phase taken from the placed drawing angle.
  part.phase = TruncateAngle(part.drawAngle);
  part.state = PART_ACTIVE;
}

void UpdateLegSegment(EnemyPart& part, Enemy& owner) {
  // Live legs, and legs destroyed this frame, follow the walk. A destroyed leg animates once more
  // and then moves to PART_AFTER_DEATH with its frame count reset.
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    part.facing = static_cast<int16_t>(owner.facing % 3);
    const bool right = !FacesLeft(owner);
    part.frame = LegSegment(part) + (right ? 3 : 0);
    if (LegSegment(part) == SHIN) {
      // Indices 0, 2 and 3 are re-signed every frame, so a turn flips the shin's circles at once.
      for (int i : {0, 2, 3}) {
        part.hitOffsetY[i] = static_cast<int16_t>(right ? -kShinCircleY[i] : kShinCircleY[i]);
      }
    }
    AnimateLegPair(owner, part, 16, 32, 244, 224, 64, 0, 8, 0);
    if (part.state == PART_DESTROYED) {
      part.state = PART_AFTER_DEATH;
      part.frameCount = 0;
    }
    return;
  }
  // Any other state ordered before PART_AFTER_DEATH does nothing here.
  if (part.state < PART_AFTER_DEATH) return;
  // The legs of the falling wreck swing loose.
  if (part.parent == nullptr) PlacePartOnOwner(part);
  // On the wreck, hips (frames 0 and 3) drift 2 a frame toward 0 when facing left and 512 when
  // facing right. Thighs (1 and 4) sway using their attachX as an angle, and shins (2 and 5) are
  // left alone.
  if (part.frame == 0 || part.frame == 3) {
    part.drawAngle = TurnAngleTowards(FacesLeft(owner) ? 0 : 512, part.drawAngle, 2);
  } else if (part.frame == 1 || part.frame == 4) {
    SwayPart(part, TruncateAngle(part.attachX), 5, FacesLeft(owner) ? 512 : 0, 0);
  }
}

// ---- type 3: beam cannon and missile hatch --------------------------------------------

constexpr double kBeamAnchor = 50;
// FireLinkedBeam gets link 0 for the aiming beam at the start of the charge and link 8 for the
// firing beam.
constexpr int32_t kAimingBeamLink = 0;
constexpr int32_t kFiringBeamLink = 8;
constexpr int16_t kCannonBeamFireCount = 90;
constexpr int32_t kCannonSlowAimFrames = 40;

void FireBeam(EnemyPart& part, int32_t link) {
  FireLinkedBeam(part, kBeamAnchor, 0, link);
}

// When the mech is behind the cannon, it aims the way the owner faces. In front, the aim is
// clamped to 32 either side of that way, measured from the body angle.
void UpdateBeamCannon(EnemyPart& part, Enemy& owner) {
  MountPartOnOwner(part, 0, 1);
  IdleReturn(part, owner, FacingDirection(owner));
  const double visualY = GetPartVisualY(part);
  const bool behind = FacesLeft(owner) ? PlayerX > part.x : PlayerX < part.x;
  double target = FacingDirection(owner);
  if (!behind) {
    const double a = AngleToPlayerFrom(part.x, visualY);
    // 32 on either side of the way it faces.
    target = FacesLeft(owner) ? ClampAngleToArc(a, 480, 544, owner.bodyAngle)
                              : ClampAngleToArc(a, 992, 32, owner.bodyAngle);
  }
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));

  // The charge lasts T - 90 frames: 100 on EASY and NORMAL, 50 above.
  const int16_t chargeStart = static_cast<int16_t>(ScaleIntervalLowDifficulty(140));
  // The trigger counts down from chargeStart. The aiming beam starts at chargeStart, the firing
  // beam at 90, and the count ends at 0. New charges wait for the trigger to reach 0, on a
  // 320-frame gate with remainder 80 scaled.
  if (IsAlerted(owner) && part.facing % 3 == 0 &&
      IsFireTimerDue(part, 320, 1, false, ScaleByDifficulty(80, 1, false)) &&
      TryStartPartFireCooldown(part, 40, 1) && part.trigger == 0 &&
      IsOnScreenAt(part.x, part.y, 128)) {
    part.trigger = chargeStart;
  }
  if (part.trigger <= 0) {
    BeamBurning(part) = 0;
    // After a shot the 40 slow-aim frames count down one a frame. Until they run out the cannon
    // turns only 0.4 a frame, so it lingers on its line of fire.
    BeamSlowAimFrames(part) = ApproachInt(BeamSlowAimFrames(part), 1, 0);
    if (IsAlerted(owner)) {
      const double step = BeamSlowAimFrames(part) > 0 ? 0.4 : kAimStep;
      part.aimAngle = TurnAngleTowards(target, part.aimAngle, step);
    }
  } else {
    // The slow-aim count is held at 40 for the whole charge and burn, so it starts counting only
    // once the beam ends.
    BeamSlowAimFrames(part) = kCannonSlowAimFrames;
    if (part.trigger == chargeStart) {
      PlaySoundEffect(SE_ENEMY_CHARGE);
      FireBeam(part, kAimingBeamLink);
    }
    if (part.trigger == kCannonBeamFireCount) {
      // It burns for the whole 90 frames left of the count.
      BeamBurning(part) = 1;
      PlaySoundEffect(SE_ENEMY_BEAM2);
      FireBeam(part, kFiringBeamLink);
    }
    --part.trigger;
  }
  // Unlike the trooper gun, this cannon adds 512 when the owner faces right.
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 0 : 512));
}

constexpr int32_t kHatchOpenFrames = 40;

void UpdateMissileHatch(EnemyPart& part, Enemy& owner) {
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 1);
  // The hatch shows frame 1 at facing 0, frame 2 at facing 3, and -1 at any other facing.
  part.frame = owner.facing == 0 ? 1 : (owner.facing == 3 ? 2 : -1);
  IsPartLineOfSightBlocked(part, GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY()));
  // The gate opens when the 320-frame timer hits remainder 240 (both values scaled).
  if (IsAlerted(owner) && IsFireTimerDue(part, 320, 1, false, ScaleByDifficulty(240, 1, false)) &&
      TryStartPartFireCooldown(part, 40, 1)) {
    part.trigger = 1;
    HatchOpenFrames(part) = 0;
  }
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(0, part.aimAngle, 16);  // closed
  } else {
    // The owner launches its missiles at the counts 10-30.
    ++part.trigger;
    // The hatch opens to 256 on frame 1 and to 768 on frame 2. It must reach that angle exactly
    // before the 40 open frames begin, and the trigger keeps counting throughout.
    const double open = part.frame == 1 ? 256 : 768;
    if (part.aimAngle != open) {
      part.aimAngle = TurnExactlyToward(open, part.aimAngle, 16);
    } else if (++HatchOpenFrames(part) >= kHatchOpenFrames) {
      part.trigger = 0;
    }
  }
  // The hatch angle is relative to the body, so it tilts with the walker.
  part.drawAngle = WrapAngle(owner.bodyAngle + part.aimAngle);
}

// ---- type 5: the walker's gun mount and barrel ------------------------------------------

// The mount and barrel aim at T: the way the owner faces while it is idle,
// else the mech within 192 / 64 of that way.
double GetWalkerGunTarget(const EnemyPart& part, const Enemy& owner) {
  if (IsIdle(owner)) return FacingDirection(owner);
  const double a = AngleToPlayerFrom(part.x, GetPartVisualY(part));
  return FacesLeft(owner) ? ClampAngleToArc(a, 320, 704, owner.bodyAngle)
                          : ClampAngleToArc(a, 832, 192, owner.bodyAngle);
}

// The mount turns only 2 a frame, toward a goal 256 off the gun's target: t-256 when facing left
// and t+256 when facing right. While the walker turns it snaps to 256. For example, facing left
// with t 512, the goal is 256.
void UpdateGunMount(EnemyPart& part, Enemy& owner) {
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  const double t = GetWalkerGunTarget(part, owner);
  if (IsTurning(owner)) {
    part.aimAngle = 256;
  } else {
    const double goal = WrapAngle(FacesLeft(owner) ? t - 256 : t + 256);
    part.aimAngle = WrapAngle(TurnAngleTowards(goal, part.aimAngle, 2));
  }
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 0 : 512));
}

constexpr double kBarrelLength = 35;

void UpdateGunBarrel(EnemyPart& part, Enemy& owner) {
  // The barrel rides its parent, the mount, so it swings with the mount before adding its own aim.
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  MirrorPartAngles(part);
  IdleReturn(part, owner, FacingDirection(owner));
  const double t = GetWalkerGunTarget(part, owner);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(t));
  // The fire timer stands while the walker is in the air.
  if (owner.airborne) --part.fireTimer;

  const double vy = GetPartVisualY(part);
  if (part.trigger > 0 && StageClearFlag == 0) {
    ++part.trigger;
    // One shot every 5 frames at counts 5 through 50 makes ten shots. The count clears at 50, the
    // same frame as the tenth shot.
    if (part.trigger % 5 == 0 && part.trigger <= 50) {
      Fire(part, OffsetX(part.x, kBarrelLength, 0, part.aimAngle),
           OffsetY(vy, kBarrelLength, 0, part.aimAngle), 1.6, part.aimAngle, BULLET_ACCELERATING,
           16, 0, 0);
      part.recoil = kGunRecoil;
    }
    if (part.trigger >= 50) part.trigger = 0;
  }
  if (IsAlerted(owner) && part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(t, part.aimAngle, kAimStep);
    const double mx = OffsetX(part.x, kBarrelLength, 0, part.aimAngle);
    const double my = OffsetY(vy, kBarrelLength, 0, part.aimAngle);
    // The gate needs the muzzle 35 down the aim to be on screen, the walker on the ground and not
    // blocked, and then a 30-frame cooldown.
    if (IsFireTimerDue(part, 90, 0, IsOwnerEveryFifthSlot(part)) && IsWithinAim(t, part.aimAngle) &&
        !owner.airborne && !IsEnemyBlocked(owner) && IsOnScreenAt(mx, my, 16) &&
        TryStartPartFireCooldown(part, 30, 0)) {
      part.trigger = 1;
    }
  }
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 0 : 512));
}

// ---- types 10, 11 and 20: guns of the turrets, drone, gunship and pods --------------

// A spread gun of a turret: a burst of five shots, each scattered by up to
// `scatter` either side, one every 8 frames.
struct SpreadGun {
  // Each arc runs from its start to its end, measured from the owner's body angle; the left pair
  // is used when facing left. The interval and column drive both the timer gate and the cooldown.
  int16_t arcLeftStart, arcLeftEnd, arcRightStart, arcRightEnd;
  int16_t interval;
  int16_t column;
};

// Each pair of arcs mirrors the other. Type 6 covers 128 above and 192 below the facing when
// facing left, and the reverse when facing right; type 16 leans the other way.
constexpr SpreadGun kType6TurretGun = {384, 704, 832, 128, 72, 1};
constexpr SpreadGun kType16TurretGun = {320, 640, 896, 192, 80, 1};
constexpr double kTurretMuzzle = 31;

// A scattered shot angle: aim + rand % (2 scatter + 1) - scatter.
double ScatterAngle(double aim, int scatter) {
  // With scatter 32, r runs from 0 to 64, so the shot flies between aim-32 and aim+32. For
  // example, aim 512 and r 40 give 520.
  const int32_t r = GameRandom() % (2 * scatter + 1);
  return aim + r - scatter;
}

void RunTurretGun(EnemyPart& part, Enemy& owner, const SpreadGun& gun) {
  IdleReturn(part, owner, FacingDirection(owner));
  const double vy = GetPartVisualY(part);
  const double a = AngleToPlayerFrom(part.x, vy);
  const double target =
      FacesLeft(owner) ? ClampAngleToArc(a, gun.arcLeftStart, gun.arcLeftEnd, owner.bodyAngle)
                       : ClampAngleToArc(a, gun.arcRightStart, gun.arcRightEnd, owner.bodyAngle);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  if (part.trigger > 0 && StageClearFlag == 0) {
    ++part.trigger;
    // Five scattered shots fall at counts 8 to 40, and the count clears at 44.
    if (part.trigger % 8 == 0 && part.trigger <= 40) {
      const double angle = ScatterAngle(part.aimAngle, 32);
      Fire(part, OffsetX(part.x, kTurretMuzzle, 0, part.aimAngle),
           OffsetY(vy, kTurretMuzzle, 0, part.aimAngle), 1.9, angle, BULLET_PLAIN, 16, 0, 0);
      part.recoil = kGunRecoil;
    }
    if (part.trigger >= 44) part.trigger = 0;
  }
  if (IsAlerted(owner) && part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kAimStep);
    // A frame of -1, set while the owner turns, keeps a burst from starting.
    if (StageClearFlag == 0 && part.frame != -1 && IsOnScreenAt(part.x, part.y, 16) &&
        IsFireTimerDue(part, gun.interval, gun.column, false) &&
        IsWithinAim(target, part.aimAngle) &&
        TryStartPartFireCooldown(part, gun.interval, gun.column)) {
      part.trigger = 1;
    }
  }
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 0 : 512));
}

void UpdateType6TurretGun(EnemyPart& part, Enemy& owner) {
  Place(part, 0, 1);
  part.facing = owner.facing;
  MirrorPartAngles(part);
  // The turret gun is hidden with frame -1 while the owner turns; otherwise it shows frame 0.
  part.frame = IsTurning(owner) ? -1 : 0;
  RunTurretGun(part, owner, kType6TurretGun);
}

void UpdateType16TurretGun(EnemyPart& part, Enemy& owner) {
  Place(part, 0, 1);
  MirrorPartAngles(part);
  part.facing = owner.facing;
  // Type 16 draws its spread-gun kind as the frame, which is 1 for every part routed here.
  part.frame = IsTurning(owner) ? -1 : SpreadGunKind(part);
  RunTurretGun(part, owner, kType16TurretGun);
}

constexpr double kPodMuzzle = 29;

void UpdatePodGun(EnemyPart& part, Enemy& owner) {
  Place(part, 0, 0);
  part.frame = IsTurning(owner) ? -1 : SpreadGunKind(part);
  // A destroyed pod gun only turns back toward the body angle. It copies the pod's state, so it
  // becomes PART_ACTIVE again when the pod is.
  if (part.state == PART_DESTROYED) {
    // It rests with its pod and comes back to life with it.
    part.aimAngle = TurnAngleTowards(owner.bodyAngle, part.aimAngle, kAimStep);
    part.drawAngle = part.aimAngle;
    part.state = owner.state;
    return;
  }
  const double vy = GetPartVisualY(part);
  // The aim is clamped to the half circle from 768 to 256, measured from the body angle.
  const double target = ClampAngleToArc(AngleToPlayerFrom(part.x, vy), 768, 256, owner.bodyAngle);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  if (part.trigger > 0 && StageClearFlag == 0) {
    ++part.trigger;
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, 3.2);
    // Four shots fall 4 frames apart, scattered 16 either side, and the gun keeps tracking at 3.2
    // during the burst. The count clears at 22.
    if (part.trigger == 8 || part.trigger == 12 || part.trigger == 16 || part.trigger == 20) {
      const double angle = ScatterAngle(part.aimAngle, 16);
      Fire(part, OffsetX(part.x, kPodMuzzle, 0, part.aimAngle),
           OffsetY(vy, kPodMuzzle, 0, part.aimAngle), 3.2, angle, BULLET_PLAIN, 16, 0, 0);
      part.recoil = kGunRecoil;
    }
    if (part.trigger >= 22) part.trigger = 0;
  }
  if (IsAlerted(owner) && part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, 6.4);
    // Only a pod that is fully out fires.
    if (StageClearFlag == 0 && PodPosition(owner) == 2 && IsOnScreenAt(part.x, part.y, 16) &&
        IsFireTimerDue(part, 40, 2, false) && IsWithinAim(target, part.aimAngle) &&
        TryStartPartFireCooldown(part, 40, 2)) {
      part.trigger = 1;
    }
  }
  part.drawAngle = part.aimAngle;
}

constexpr double kFlierGunMuzzle = 20;
// The gunship's gun fires four shots per burst, one every 8 frames.
constexpr int32_t kGunshipBurst = 4;
constexpr int16_t kGunshipShotGap = 8;

// The arc runs from 128 to 384, measured from the body angle: 128 either side of straight down.
double ClampBelowOwner(double angle, const Enemy& owner) {
  return ClampAngleToArc(angle, 128, 384, owner.bodyAngle);
}

void UpdateFlierGun(EnemyPart& part, Enemy& owner) {
  Place(part, 0, 0);
  IdleReturn(part, owner, WrapAngle(owner.bodyAngle + 256));  // straight down
  const double vy = GetPartVisualY(part);
  const double target = ClampBelowOwner(AngleToPlayerFrom(part.x, vy), owner);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(target));
  // Frame 1 marks the gunship's gun, since the type 11 handler leaves the frame as the parameter.
  const bool gunship = part.frame == 1;
  if (gunship) {
    // The gunship pulls the trigger; the gun answers with a burst of four.
    if (part.trigger > 0 && StageClearFlag == 0) {
      ++part.trigger;
      // Shots fall on every multiple of 8, at counts 8, 16, 24 and 32. After the fourth, the
      // trigger and the shot count both clear.
      if (part.trigger % kGunshipShotGap == 0) {
        Fire(part, OffsetX(part.x, kFlierGunMuzzle, 0, part.aimAngle),
             OffsetY(vy, kFlierGunMuzzle, 0, part.aimAngle), 1.6, part.aimAngle, BULLET_PLAIN, 16,
             0, 1);
        part.recoil = kGunRecoil;
        if (++GunshipBurstShots(part) >= kGunshipBurst) {
          part.trigger = 0;
          GunshipBurstShots(part) = 0;
        }
      }
    }
    if (IsAlerted(owner)) part.aimAngle = TurnAngleTowards(target, part.aimAngle, kAimStep);
  } else {
    // Guns other than the gunship's fire one shot at count 8 of a 16-frame cycle. Their own
    // 44-frame gate starts the cycle.
    if (FlierGunCount(part) > 0 && StageClearFlag == 0) {
      ++FlierGunCount(part);
      if (FlierGunCount(part) == 8) {
        Fire(part, OffsetX(part.x, kFlierGunMuzzle, 0, part.aimAngle),
             OffsetY(vy, kFlierGunMuzzle, 0, part.aimAngle), 1.6, part.aimAngle, BULLET_PLAIN, 16,
             0, 1);
        part.recoil = kGunRecoil;
      }
      if (FlierGunCount(part) > 16) FlierGunCount(part) = 0;
    }
    if (IsAlerted(owner) && FlierGunCount(part) == 0) {
      part.aimAngle = TurnAngleTowards(target, part.aimAngle, kAimStep);
      if (IsFireTimerDue(part, 44, 0, IsOwnerEveryFifthSlot(part)) &&
          IsWithinAim(target, part.aimAngle) && TryStartPartFireCooldown(part, 44, 0)) {
        FlierGunCount(part) = 1;
      }
    }
  }
  // The final clamp keeps the aim below the owner even after the idle return or the tracking has
  // turned it.
  part.aimAngle = ClampBelowOwner(part.aimAngle, owner);
  part.drawAngle = part.aimAngle;
}

// ---- legs and feet (types 12, 14 and 16) --------------------------------------------

// The leg behind the body lifts it with its stride; both legs lift a body
// that stands on a slope.
void LiftOwnerWithLeg(EnemyPart& part, Enemy& owner) {
  // Only the back leg writes the owner's lift: |8 cos(phase)| plus half the landing stun, or 0
  // while turning. For example, a phase where cos is 1 with a stun of 6 gives 11. Every leg
  // computes its own slope lift, |boxDown/2 · sin(targetAngle)|, but only the back leg adds it to
  // the owner and copies its phase.
  if (part.state != PART_ACTIVE) return;
  const bool back = !IsInFrontList(part);
  if (back) {
    owner.visualOffsetY =
        IsTurning(owner) ? 0
                         : static_cast<int16_t>(
                               TruncateToInt(std::fabs(8 * CosTable[WrapAngleInt(part.phase)])) +
                               owner.landingStun / 2);
  }
  part.visualOffsetY = static_cast<int16_t>(
      TruncateToInt(std::fabs((owner.boxDown / 2.0) * SinTable[WrapAngleInt(owner.targetAngle)])));
  if (back) {
    owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + part.visualOffsetY);
    owner.secondaryAngle = part.phase;
  }
}

// The picture offset is stored so the leg animators can work with frames counted from 0.
void SetUpLeg(EnemyPart& part, int32_t pictureOffset, double margin) {
  LegPictureOffset(part) = pictureOffset;
  part.viewMargin = margin;
  part.phase = TruncateAngle(part.drawAngle);
}

void UpdateFoot(EnemyPart& part, Enemy& owner, int16_t radius, int16_t stride, double margin) {
  if (part.state == PART_CREATED) SetUpLeg(part, LegPictureOffset(part), margin);
  // A destroyed foot is freed on the spot and does not animate again.
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  AnimateLegPartSliding(owner, part, radius, stride, 1);
  LiftOwnerWithLeg(part, owner);
}

constexpr int32_t kBladeParam = 12;

void UpdateSpinningBlade(EnemyPart& part, Enemy& owner) {
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  // It cuts the mech only while the trooper fully faces a side.
  part.shotTestMode = part.facing % 3 == 0 ? 1 : 0;
  // The blade spins 32 a frame: backward at facing 0 and forward otherwise.
  part.drawAngle = WrapAngle(part.drawAngle + (part.facing == 0 ? -32 : 32));
}

constexpr int32_t kArmouredLegOffset = 8;

void UpdateArmouredLeg(EnemyPart& part, Enemy& owner) {
  if (part.state == PART_CREATED) SetUpLeg(part, kArmouredLegOffset, 48);
  // The offset is removed before AnimateLegPart runs and put back after it. Frame 10 becomes 2 for
  // the animator and is drawn as 2 plus 8.
  part.frame -= LegPictureOffset(part);
  AnimateLegPart(owner, part, 6, 11, 2);
  part.frame += LegPictureOffset(part);
  LiftOwnerWithLeg(part, owner);
  // The broken legs smoke until the wreck is gone.
  if (part.state == PART_DESTROYED && IsInFrontList(part) && part.frameCount % 6 == 0) {
    const int16_t drawAngle = RandomAngle();
    // Each smoke puff is shifted by -16 to +16 on each axis, one puff every 6 frames, and only
    // from the leg in the front list.
    const int jitterY = GameRandom() % 33 - 16;
    const int jitterX = GameRandom() % 33 - 16;
    SpawnEffect(EFFECT_FIREBALL_TINY, part.x + jitterX, part.y + jitterY, drawAngle, 0, 0.0, 1, 1.0);
  }
}

// The shield breaks for good after 1000 damage.
constexpr int32_t kShieldHitPoints = 20000;
constexpr int32_t kShieldBreaksAt = 19000;

void UpdateShield(EnemyPart& part, Enemy& owner) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 96;
    SetEnemyPartHitPoints(part, kShieldHitPoints, 0);
    part.shotTestMode = 2;
    part.damageMode = 2;  // takes shots and damage, parries the blade
    SetEnemyPartHitCircle(part, 0, 14, -13, 22);
    SetEnemyPartHitCircle(part, 1, 14, 8, 22);
    SetEnemyPartHitCircle(part, 2, 14, 26, 22);
    SetEnemyPartHitCircle(part, 3, 14, 45, 22);
    SetEnemyPartHitCircle(part, 4, 14, 67, 22);
    part.behindWhenLeft = 1;
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  // The break happens only once. Damage mode moves from 2 to 1 when hp falls to 19000 or below,
  // and from then on shots pass through the shield.
  if (part.damageMode == 2 && part.hp <= kShieldBreaksAt) {
    part.shotTestMode = 0;
    part.damageMode = 1;
    SpawnMediumExplosion(part.x, part.y, true);
  }
  const bool broken = part.damageMode != 2;
  // A broken shield cannot rise: its trigger is cleared every frame and its frame is forced to 0
  // at the end.
  if (broken) part.trigger = 0;
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  if (IsTurning(owner)) part.trigger = 0;
  MirrorPartAngles(part);
  if (part.trigger != 0) {
    // Raised, the shield slides toward -6 at 4 a frame, turns to 768 and blocks shots. Lowered, it
    // moves to 12, points the way the owner faces and lets shots through.
    part.attachX = ApproachDouble(part.attachX, 4, -6);
    part.aimAngle = TurnAngleTowards(768, part.aimAngle, 16);
    part.frame = 1;
    part.shotTestMode = 2;
  } else {
    part.attachX = ApproachDouble(part.attachX, 4, 12);
    part.aimAngle = TurnAngleTowards(FacingDirection(owner), part.aimAngle, 16);
    part.frame = 0;
    part.shotTestMode = 0;
  }
  part.drawAngle = WrapAngle(part.aimAngle + (FacesLeft(owner) ? 512 : 0));
  if (broken) part.frame = 0;
}

// ---- types 17 and 19: the sensor beams ------------------------------------------------

constexpr int32_t kBeamMadeAt = 16;
// The timer stops at 128. The beam is made at 16, and the sweep runs only once the timer has
// reached 128.
constexpr int32_t kBeamArmed = 128;
constexpr int32_t kSweepRest = 128;
constexpr double kBeamMuzzle = 16;
constexpr int32_t kSensorOwnerType = 17;

// A sensor beam hung on the part; a refused spawn is not tried again until
// an alarm resets the timer.
void MakeSensorBeam(EnemyPart& part) {
  EnemyBullet* beam =
      SpawnEnemyBullet(0, 0, 0, part.drawAngle, BULLET_SENSOR_BEAM, part.ownerSlot, -1, 1, 0, 1, 0);
  LinkEnemyBulletToPart(beam, &part, kBeamMuzzle, 0, 0);
  SensorBeamMade(part) = 1;
}

// The ends of the sweep count as reached within half a unit.
bool IsAtAngle(double a, double b) { return std::fabs(GetAngleDifference(a, b)) < 0.5; }

void SetUpSweepLaser(EnemyPart& part, const Enemy& owner) {
  part.state = PART_ACTIVE;
  part.scoreValue = 0;
  part.frameCount = 0;
  SensorBeamMade(part) = 0;
  SweepRestFrames(part) = 0;
  SensorBeamTimer(part) = 0;
  SweepLaserParam(part) = part.frame;
  part.frame = 0;
  part.viewMargin = 32;
  const double d = part.drawAngle;
  const int16_t s = owner.subState;
  // A sensor sweeps 256 either side of its placed angle, downward once subState is above 3. Other
  // parameters take a 256-wide half: ones above 7 end at the placed angle, the rest start there.
  // For example, with d 512, a parameter of 8 and subState 5, the arc is 256 to 512, the step is
  // +4 and the laser starts at 512.
  if (owner.type == kSensorOwnerType) {
    SweepArcStart(part) = WrapAngle(d - 256);
    SweepArcEnd(part) = WrapAngle(d + 256);
    SweepStep(part) = s > 3 ? -4 : 4;
  } else if (SweepLaserParam(part) > 7) {
    SweepArcStart(part) = WrapAngle(d - 256);
    SweepArcEnd(part) = WrapAngle(d);
    SweepStep(part) = s <= 11 ? 4 : -4;
    part.drawAngle = s <= 11 ? SweepArcEnd(part) : SweepArcStart(part);
  } else {
    SweepArcStart(part) = WrapAngle(d);
    SweepArcEnd(part) = WrapAngle(d + 256);
    SweepStep(part) = s <= 3 ? 4 : -4;
    part.drawAngle = s <= 3 ? SweepArcStart(part) : SweepArcEnd(part);
  }
}

// An alarm zeroes the timer every frame it lasts. The beam is made again 16 frames after the alarm
// ends, and the sweep waits until 128.
void RunSweepLaser(EnemyPart& part) {
  int32_t& timer = SensorBeamTimer(part);
  if (timer < kBeamArmed) ++timer;
  if (AlarmFlag > 0) {
    // The beam is withdrawn, and made again after the alarm.
    timer = 0;
    SensorBeamMade(part) = 0;
  }
  PlacePartOnOwner(part);
  if (timer == kBeamMadeAt && SensorBeamMade(part) == 0) MakeSensorBeam(part);
  if (timer == kBeamArmed) {
    if (SweepRestFrames(part) > 0) --SweepRestFrames(part);
    // The rest count starts at 128 and the laser moves only once it drops below 4. It reverses
    // only when the count is 0 and the laser sits at an end.
    if (SweepRestFrames(part) < 4) part.drawAngle = WrapAngle(part.drawAngle + SweepStep(part));
    const double start = SweepArcStart(part);
    const double end = SweepArcEnd(part);
    part.drawAngle = ClampAngleToArc(part.drawAngle, TruncateAngle(start), TruncateAngle(end), 0);
    const bool atEnd = IsAtAngle(part.drawAngle, start) || IsAtAngle(part.drawAngle, end);
    if (SweepRestFrames(part) == 0 && atEnd) {
      // It rests 124 frames at each end.
      SweepStep(part) = -SweepStep(part);
      SweepRestFrames(part) = kSweepRest;
    }
  }
  part.aimAngle = part.drawAngle;
}

constexpr int32_t kEmitterFirstBeamTimer = 15;

void SetUpEmitter(EnemyPart& part, const Enemy& owner) {
  part.state = PART_ACTIVE;
  part.scoreValue = 0;
  part.frame = 0;
  part.drawAngle = 512;
  part.frameCount = 0;
  SensorBeamMade(part) = 0;
  EmitterTurn(part) = 3;
  SensorBeamTimer(part) = 0;
  EmitterPose(part) = 0;
  // A car that starts with moveDir 1 sets up at pose 3 with angle 0 and a turn count of 12. Any
  // other start takes pose 0 with angle 512 and a count of 3.
  if (owner.moveDir == 1) {
    EmitterPose(part) = 3;
    part.frame = 3;
    EmitterTurn(part) = 12;
    part.drawAngle = 0;
  }
  part.aimAngle = part.drawAngle;
  part.viewMargin = 16;
}

void RunEmitter(EnemyPart& part, const Enemy& owner) {
  int32_t& timer = SensorBeamTimer(part);
  // Raising the timer to 15 before the count means it reaches 16 on the very first frame. A
  // freshly set-up emitter, or one just after an alarm, makes its beam at once.
  if (timer < kEmitterFirstBeamTimer) timer = kEmitterFirstBeamTimer;
  if (timer < kBeamArmed) ++timer;
  if (AlarmFlag > 0) {
    timer = 0;
    SensorBeamMade(part) = 0;
  }
  PlacePartOnOwner(part);
  if (timer == kBeamMadeAt && SensorBeamMade(part) == 0) MakeSensorBeam(part);
  // It turns over 36 frames after the car reverses (once the pause nears its end).
  if (timer == kBeamArmed && CarPauseLeft(owner) <= 20 && part.frameCount % 4 == 0) {
    if (owner.moveDir > 0 && EmitterTurn(part) < 12) ++EmitterTurn(part);
    if (owner.moveDir < 0 && EmitterTurn(part) > 3) --EmitterTurn(part);
  }
  // Counts 3, 4-7, 8-11 and 12 give poses 0, 1, 2 and 3. Poses 0 and 1 aim 512 and poses 2 and 3
  // aim 0. Poses 1 and 2 draw at 0, and the frame adds the car's blink offset.
  EmitterPose(part) = EmitterTurn(part) / 4;
  part.aimAngle = EmitterPose(part) < 2 ? 512 : 0;
  part.drawAngle = part.aimAngle;
  if (EmitterPose(part) % 3 != 0) part.drawAngle = 0;  // turning
  part.frame = EmitterPose(part) + CarBlinkOffset(owner);
}

}  // namespace

// ---- the handlers ----------------------------------------------------------------------

void UpdateArea2Type01MultiGunPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  // None of the three guns writes the frame, so the parameter keeps choosing the gun every frame.
  const int32_t param = part.frame;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = param == TROOPER_GUN ? 48 : 64;
    if (param == GRENADE_GUN) part.behindWhenRight = 1;
    if (param == MACHINE_GUN) part.behindWhenLeft = 1;
  }
  if (part.state == PART_DESTROYED) {
    // Only the machine gun breaks into fireballs; the others are freed without them.
    if (param == MACHINE_GUN) {
      BreakGun(part, 40);
    } else {
      part.state = PART_FREE;
    }
    return;
  }
  if (part.state != PART_ACTIVE) return;
  switch (param) {
    case GRENADE_GUN:
      UpdateGrenadeGun(part, *owner);
      break;
    case MACHINE_GUN:
      UpdateMachineGun(part, *owner);
      break;
    default:
      UpdateTrooperGun(part, *owner);
      break;
  }
}

void UpdateArea2Type02LegSegmentPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) SetUpLegSegment(part, *owner);
  UpdateLegSegment(part, *owner);
}

void UpdateArea2Type03BeamCannonPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    // The kind is saved before the cannon resets its frame to 0. The hatch rewrites its own frame
    // every frame.
    CannonKind(part) = part.frame;  // 0: beam cannon, else the missile hatch
    if (CannonKind(part) == 0) {
      part.frame = 0;
      part.viewMargin = 64;
      part.aimAngle = FacingDirection(*owner);
    } else {
      part.viewMargin = 32;
      part.phase = 0;
    }
  }
  const bool cannon = CannonKind(part) == 0;
  if (part.state == PART_DESTROYED) {
    if (cannon) {
      BreakGun(part, 40);
    } else {
      part.state = PART_FREE;
    }
    return;
  }
  if (part.state != PART_ACTIVE) return;
  if (cannon) {
    UpdateBeamCannon(part, *owner);
  } else {
    UpdateMissileHatch(part, *owner);
  }
}

void UpdateArea2Type04LimbPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    part.phase = TruncateAngle(part.drawAngle);
    // Parameters above 3 are feet of length 32, which reach the walker-leg animator as 0.75 × 32 =
    // 24.
    if (part.frame > 3) FootLength(part) = 32;  // the feet
    part.drawWhileTurning = 1;
  }
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;
  AnimateWalkerLegs(*owner, part, 4, 448, 320, 128, 0, 320, -1, 0, 0.75 * FootLength(part), 0);
  // A destroyed limb animates one last frame, leaves a fireball and is freed.
  if (part.state == PART_DESTROYED) {
    part.frameCount = 0;
    SpawnFireball(part.x, part.y);
    part.state = PART_FREE;
  }
}

void UpdateArea2Type05GunPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    if (part.frame == 0) part.aimAngle = 256;
  }
  // Any state past PART_ACTIVE frees the part at once.
  if (part.state > PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.frame == 0) {
    UpdateGunMount(part, *owner);
  } else {
    UpdateGunBarrel(part, *owner);
  }
}

void UpdateArea2Type10GunPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    // The type 10 gun always shows frame 0 when set up. UpdateType6TurretGun then sets the frame
    // every frame.
    part.frame = 0;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  UpdateType6TurretGun(part, *owner);
}

void UpdateArea2Type11GunPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;  // frame stays the parameter: the picture
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  UpdateFlierGun(part, *owner);
}

void UpdateArea2Type12FootPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  UpdateFoot(part, *owner, 4, 4, 16);
}

void UpdateArea2Type13GunPart(EnemyPart& part) {
  UpdateArea1Type13GunPart(part);
  // AREA 2 runs the AREA 1 gun and then overrides its view margin with 48 every frame.
  part.viewMargin = 48;
}

void UpdateArea2Type14FootPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) LegPictureOffset(part) = part.frame;
  // Parameter 12 is the spinning blade, with 32 contact damage. Every other parameter is a foot
  // with radius 5, stride 8 and view margin 32.
  if (LegPictureOffset(part) == kBladeParam) {
    if (part.state == PART_CREATED) {
      part.state = PART_ACTIVE;
      part.viewMargin = 32;
      part.shotTestMode = 1;  // it touches the mech
      part.contactDamage = 32;
      SetEnemyPartHitCircle(part, 0, 16, 0, 0);
    }
    UpdateSpinningBlade(part, *owner);
    return;
  }
  UpdateFoot(part, *owner, 5, 8, 32);
}

void UpdateArea2Type16ArmouredLegPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) LegPictureOffset(part) = part.frame;
  // Parameters 8 and up are armoured legs and lower ones are the shield. The shield sets its own
  // frame to 0 when set up, but the stored parameter keeps routing it.
  if (LegPictureOffset(part) >= kArmouredLegOffset) {
    UpdateArmouredLeg(part, *owner);
  } else {
    UpdateShield(part, *owner);
  }
}

void UpdateArea2Type17SweepLaserPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) SetUpSweepLaser(part, *owner);
  // PART_AFTER_DEATH never returns to PART_ACTIVE, so a destroyed laser stops sweeping and stays
  // where it stopped.
  if (part.state == PART_DESTROYED) part.state = PART_AFTER_DEATH;  // inert until freed
  if (part.state == PART_ACTIVE) RunSweepLaser(part);
}

void UpdateArea2Type19EmitterPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) SetUpEmitter(part, *owner);
  if (part.state == PART_DESTROYED) part.state = PART_AFTER_DEATH;
  if (part.state == PART_ACTIVE) RunEmitter(part, *owner);
}

void UpdateArea2Type20SpreadGunPart(EnemyPart& part) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    SpreadGunKind(part) = part.frame;
    part.viewMargin = SpreadGunKind(part) == 1 ? 32 : 40;
    // Front brightness puts the gun in the front list of its owner.
    part.brightness = kFrontBrightness;
  }
  // Kind 1 is the type 16 turret gun and is freed as soon as it stops being PART_ACTIVE. Any other
  // kind is a pod gun, which keeps running while PART_DESTROYED so it can come back with its pod.
  if (SpreadGunKind(part) == 1) {
    if (part.state != PART_ACTIVE) {
      part.state = PART_FREE;
      return;
    }
    UpdateType16TurretGun(part, *owner);
  } else if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    UpdatePodGun(part, *owner);
  }
}
