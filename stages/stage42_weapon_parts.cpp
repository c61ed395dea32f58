// Stage 42: the backpack, the core drone's segments, the fists and the armour
// of the final boss.
#include "stages/stage42_weapon_parts.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage42_flying_boss.h"
#include "stages/stage42_frame_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/view.h"

namespace {

// Passed as the difficulty column by Scaled and as the fire-cooldown column by DroneOpportunity,
// so every rest, cycle and cooldown in this file is adjusted by the same column.
constexpr int16_t kStage42FireColumn = 2;
// The speed column handed to each SpawnEnemyBullet call here.
constexpr int16_t kStage42SpeedColumn = 0;
// The layer given to every fireball, large explosion and casing these parts make.
constexpr int16_t kStage42WeaponLayer = 1;
// MechLevelWith compares the absolute difference, so a mech 31 px above or below the firing line
// counts and one 32 px away does not.
constexpr double kStage42LevelWithMech = 32;  // a weapon fires at a mech this close to its line
// The cannon, beam unit and plates set their aimAngle to this on each armed frame; the drone's
// gun, head and emitter aim at the mech instead.
constexpr int16_t kStage42AimLeft = 512;

// Rests, cooldowns and cycle lengths go through this; beam charge lengths go through
// ScaleIntervalLowDifficulty instead.
int32_t Scaled(int32_t frames) { return ScaleByDifficulty(frames, kStage42FireColumn, false); }

// "Placed on the parent": on the parent part, pulled back by its recoil.
void PlaceOnParent(EnemyPart& part) {
  PlacePartOnParent(part);
  // The recoil is applied to the position just set by the placement, so the two calls keep this
  // order.
  ApplyPartRecoil(part);
}

// On the parent, bobbing with it.
void PlaceOnParentWithItsOffset(EnemyPart& part) {
  PlaceOnParent(part);
  // Only the parent's vertical bob is copied; with no parent the part keeps its own visualOffsetY.
  if (part.parent != nullptr) part.visualOffsetY = part.parent->visualOffsetY;
}

bool OwnerArmed(const EnemyPart& part) {
  // Weapons act only while the owner is in the armed fight; a part with no owner is never armed.
  return part.owner != nullptr && part.owner->subState == FLYING42_ARMED_FIGHT;
}

bool OwnerDestroyed(const EnemyPart& part) {
  // A missing owner counts as destroyed, so a fist attack still ends when its owner is gone.
  return part.owner == nullptr || part.owner->state >= ENEMY_DESTROYED;
}

// Example: a line at y 500 and a mech aiming at y 520 differ by 20, under 32, so the weapon may
// start.
bool MechLevelWith(double lineY) { return std::fabs(lineY - PlayerAimY()) < kStage42LevelWithMech; }

void SetUpPart(EnemyPart& part, double margin, int32_t hp, std::span<const HitCircleRow> circles) {
  part.state = PART_ACTIVE;
  part.viewMargin = margin;
  // An hp of -1, as the backpack frame and the fists pass, gives 0 as the second argument; a
  // positive hp gives 1.
  SetEnemyPartHitPoints(part, hp, hp > 0 ? 1 : 0);
  SetPartHitCircles(part, circles);
  part.shotTestMode = 2;
  part.damageMode = 1;
}

// A beam weapon of the armed fight: past its warm-up, rested, idle and level
// with the mech, it starts a charge of `length` and rests `cooldown` frames;
// its rest runs down only while it is idle.
void ArmBeamWhenLevel(EnemyPart& part, double lineY, int32_t length, int32_t cooldown) {
  // All four tests must hold; the trigger test keeps a charging beam from being restarted, and the
  // cooldown set here only starts running down once RestWhileIdle sees the trigger back at 0 or
  // below.
  if (part.frameCount > kStage42WeaponWarmUp && Stage42WeaponCooldown(part) == 0 &&
      MechLevelWith(lineY) && part.trigger == 0) {
    // The trigger holds the charge length that RunStage42BeamCharge works through, so the same
    // length must be passed to ChargeBeam.
    part.trigger = static_cast<int16_t>(length);
    Stage42WeaponCooldown(part) = cooldown;
  }
}

// The set's beam charge cycle, with the kick the beam gives as it starts.
void ChargeBeam(EnemyPart& part, int32_t length, int32_t fireAt, double along, double across,
                int32_t width, double recoil) {
  // Read before RunStage42BeamCharge runs, so the kick lands on the frame that began with the
  // trigger at fireAt.
  const bool starts = part.trigger == fireAt;
  RunStage42BeamCharge(part, length, fireAt, along, across, width);
  // The cannon passes a recoil of 0 and so gets no kick.
  if (starts && recoil > 0) part.recoil = recoil;
}

void RestWhileIdle(EnemyPart& part) {
  // Example: the beam unit's rest of Scaled(240) begins only after its charge ends, so one full
  // cycle spans the charge plus the rest.
  if (part.trigger <= 0 && Stage42WeaponCooldown(part) > 0) --Stage42WeaponCooldown(part);
}

void BurstAndVanish(EnemyPart& part) {
  // A medium fireball at a random angle marks the loss; clearing trigger keeps a freed weapon from
  // still reading as charging.
  const int16_t angle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, part.x, part.y, angle, 0, 0.0, kStage42WeaponLayer, 1.0);
  part.trigger = 0;
  part.state = PART_FREE;
}

// ---- the backpack ------------------------------------------------------------------------

constexpr HitCircleRow kStage42BackpackCircles[] = {
    {48, -99, -168}, {48, -9, -169}, {85, 90, -135}, {44, -36, 170}, {35, 82, 124}, {35, 113, 186}};
constexpr HitCircleRow kStage42BeamCannonCircles[] = {{36, -152, -12}, {42, -93, -7}};
constexpr HitCircleRow kStage42BeamUnitCircles[] = {
    {8, -141, -56}, {9, -120, -56}, {10, -98, -56}, {10, -77, -56}, {11, -53, -56}};
constexpr double kStage42TumbleDrift = 2.4, kStage42TumbleGravity = 0.06, kStage42TumbleSpin = 0.3;
// Destroyed cannons and beam units explode 80 px left of their own position.
constexpr double kStage42WreckBurstLeft = 80;
constexpr int32_t kStage42BeamCannonHp = 7200, kStage42BeamUnitHp = 5600;
// The cannon's beam: 210 frames of charge (stretched below HARD), fired at
// 170, 187 px along, 2 across, 64 wide; then 480 frames of rest.
constexpr int32_t kStage42CannonCharge = 210, kStage42CannonFiresAt = 170, kStage42CannonRest = 480;
// The cannon's line sits 2 px above it, so it fires when the mech aims within 32 px of y minus 2.
constexpr double kStage42CannonAlong = 187, kStage42CannonAcross = 2, kStage42CannonLineAbove = 2;
constexpr int32_t kStage42CannonWidth = 64;
// The beam unit's: 90 of charge, fired at 50, 163 along, 55 across, 32 wide,
// 240 of rest; its line is 57 px above it.
constexpr int32_t kStage42UnitCharge = 90, kStage42UnitFiresAt = 50, kStage42UnitRest = 240;
constexpr double kStage42UnitAlong = 163, kStage42UnitAcross = 55, kStage42UnitLineAbove = 57;
constexpr int32_t kStage42UnitWidth = 32;
// The kick shared by the beam unit, the emitter and the plates.
constexpr double kStage42BeamRecoil = 12;

// The frame carries no hit points; it slides into place, and once the owner is destroyed it
// tumbles away on its own.
void RunBackpackFrame(EnemyPart& part) {
  Enemy& owner = *part.owner;
  switch (part.state) {
    case PART_CREATED:
      SetUpPart(part, 256, -1, kStage42BackpackCircles);
      return;
    case PART_ACTIVE:
      PlaceOnParent(part);
      // Only during the slide-in does attachX move, by kStage42BackpackSlide a frame; reaching
      // exactly 0 hands the owner on to the docking jolt.
      if (owner.subState != FLYING42_BACKPACK_SLIDES_IN) return;
      part.attachX = ApproachDouble(part.attachX, kStage42BackpackSlide, 0.0);
      if (part.attachX == 0) owner.subState = FLYING42_DOCKING_JOLT;
      return;
    case PART_DESTROYED:
      PlaceOnParent(part);
      // Reset each frame while destroyed, so the tumble always starts with x drift +2.4 and no
      // fall speed.
      Stage42TumbleVX(part) = kStage42TumbleDrift;
      Stage42TumbleVY(part) = 0;
      // The frame stays placed on the boss until the boss itself starts falling.
      if (owner.state == ENEMY_WRECK_FALLING) part.state = PART_AFTER_DEATH;
      return;
    default:
      // It tumbles off the falling boss.
      part.drawAngle += kStage42TumbleSpin;
      // Any state past destroyed tumbles: the position moves by the stored velocities and gravity
      // is added after the move.
      part.x += Stage42TumbleVX(part);
      part.y += Stage42TumbleVY(part);
      // The begun flag lets only the first tumbling frame make a fireball.
      if (Stage42TumbleBegun(part) == 0) {
        Stage42TumbleBegun(part) = 1;
        const int16_t angle = RandomAngle();
        SpawnEffect(EFFECT_FIREBALL_MEDIUM, part.x, part.y, angle, 0, 0.0, kStage42WeaponLayer,
                    1.0);
      }
      Stage42TumbleVY(part) += kStage42TumbleGravity;
      // Freed once it is more than its 256 px margin off screen.
      if (IsOffScreen(part.x, part.y, part.viewMargin, 1)) part.state = PART_FREE;
      return;
  }
}

// The cannon's beam state is copied to its parent each frame, so the backpack frame's trigger
// mirrors the cannon's.
void RunBeamCannon(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpPart(part, 224, kStage42BeamCannonHp, kStage42BeamCannonCircles);
    return;
  }
  // Clearing the parent's trigger too stops the boss from reading a beam that no longer exists on
  // the backpack frame.
  if (part.state >= PART_DESTROYED) {
    part.trigger = 0;
    if (part.parent != nullptr) part.parent->trigger = 0;
    SpawnLargeExplosion(part.x - kStage42WreckBurstLeft, part.y, true, kStage42WeaponLayer);
    part.state = PART_FREE;
    return;
  }
  // Placement runs every frame, armed or not, so the cannon moves with the backpack during the
  // docking steps.
  PlaceOnParentWithItsOffset(part);
  if (!OwnerArmed(part)) return;
  part.aimAngle = kStage42AimLeft;
  // The charge length is computed the same way for both calls, since ArmBeamWhenLevel stores it
  // and ChargeBeam counts through it.
  ArmBeamWhenLevel(part, part.y - kStage42CannonLineAbove,
                   ScaleIntervalLowDifficulty(kStage42CannonCharge), Scaled(kStage42CannonRest));
  ChargeBeam(part, ScaleIntervalLowDifficulty(kStage42CannonCharge), kStage42CannonFiresAt,
             kStage42CannonAlong, kStage42CannonAcross, kStage42CannonWidth, 0);
  RestWhileIdle(part);
  // The boss reads the cannon's beam on the backpack frame.
  if (part.parent != nullptr) part.parent->trigger = part.trigger;
}

// Unlike the cannon, a destroyed beam unit stays on the backpack as wreckage showing its broken
// picture.
void RunBeamUnit(EnemyPart& part) {
  Enemy& owner = *part.owner;
  switch (part.state) {
    case PART_CREATED:
      SetUpPart(part, 192, kStage42BeamUnitHp, kStage42BeamUnitCircles);
      return;
    case PART_ACTIVE:
      break;
    case PART_DESTROYED:
      part.trigger = 0;
      PlaceOnParent(part);
      // The broken picture still routes to RunBeamUnit through the default case of
      // UpdateStage42BossBackpackPart.
      part.frame = BACKPACK42_BEAM_UNIT_BROKEN;
      SpawnLargeExplosion(part.x - kStage42WreckBurstLeft, part.y, true, kStage42WeaponLayer);
      part.state = PART_AFTER_DEATH;
      return;
    default:
      PlaceOnParent(part);  // the wreckage stays on
      return;
  }
  PlaceOnParent(part);
  // Docking runs in order: attachY drops to 0, then the docked counter must pass
  // kStage42BeamUnitWait, then drawAngle turns 1 a frame to 0; that last step puts the owner into
  // the armed fight that the cannon, plates and hatches wait for.
  if (owner.subState == FLYING42_BEAM_UNIT_DOCKS) {
    part.attachY = ApproachDouble(part.attachY, kStage42BeamUnitDrop, 0.0);
    if (part.attachY != 0) return;
    // The counter only advances once attachY has reached 0, because the return above ends earlier
    // frames.
    if (++Stage42BeamUnitDocked(part) > kStage42BeamUnitWait) {
      part.drawAngle = TurnAngleTowards(0, part.drawAngle, 1);
    }
    if (part.drawAngle == 0) owner.subState = FLYING42_ARMED_FIGHT;
    return;
  }
  if (!OwnerArmed(part)) return;
  part.aimAngle = kStage42AimLeft;
  ArmBeamWhenLevel(part, part.y - kStage42UnitLineAbove,
                   ScaleIntervalLowDifficulty(kStage42UnitCharge), Scaled(kStage42UnitRest));
  ChargeBeam(part, ScaleIntervalLowDifficulty(kStage42UnitCharge), kStage42UnitFiresAt,
             kStage42UnitAlong, kStage42UnitAcross, kStage42UnitWidth, kStage42BeamRecoil);
  RestWhileIdle(part);
}

// ---- the core drone's segments -------------------------------------------------------------

constexpr double kStage42SegmentMargin = 16;
constexpr double kStage42DroneSwing = 0.8;  // the owner's vx that swings the tail
// Each segment has three target angles chosen by the owner's horizontal speed, and a fast turn
// rate used while it is far from its target.
struct SegmentPose {
  int16_t forward, backward, still;  // target angles
  double fastTurn;
};
// Indexed directly by the variant in SwingSegment, so the tail and the two leg segments must be
// numbered 0 to 2.
constexpr SegmentPose kStage42SegmentPoses[3] = {
    {384, 256, 320, 3}, {288, 128, 208, 4.5}, {256, 128, 192, 6}};
// A segment turns 1 a frame once within 16 of its target, and at its pose's fast rate otherwise.
constexpr double kStage42SegmentSlowTurn = 1, kStage42SegmentFarOff = 16;
constexpr double kStage42HeadTurn = 2, kStage42GunTurn = 4.8, kStage42HeadLean = 128;
constexpr double kStage42HeadSide = 2;
constexpr int16_t kStage42HeadRest = 256;
constexpr int32_t kStage42DroneCycle = 240;       // its weapons' opportunities
constexpr int16_t kStage42DroneGunCooldown = 30;  // the fire gate's interval
constexpr int32_t kStage42DroneBursts = 3;        // three bursts, then the beam
constexpr int32_t kStage42DroneTurns = 4;
// Trigger counts at which the gun fires; the burst ends at count 50, giving three shots 20 frames
// apart.
constexpr int32_t kStage42BurstShots[] = {5, 25, 45};
constexpr int32_t kStage42BurstEnd = 50;
constexpr double kStage42GunMuzzle = 18, kStage42GunShotSpeed = 1.6, kStage42GunShotMargin = 16,
                 kStage42GunRecoil = 3;
constexpr int32_t kStage42EmitterCharge = 90, kStage42EmitterFiresAt = 50,
                  kStage42EmitterWidth = 64;
constexpr double kStage42JetMargin = 32;
constexpr int32_t kStage42JetPictureEvery = 3;

// Facings 2 and above count as facing right, both here and in SwingSegment's side test.
bool FacesRight(const EnemyPart& part) { return part.facing >= 2; }

// The head's and gun's aim: at the mech, held to the arc before the drone.
double AimAtMech(const EnemyPart& part) {
  const Enemy& owner = *part.owner;
  const double a = GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
  return owner.facing < 2 ? ClampAngleToArc(a, 320, 704, owner.bodyAngle)
                          : ClampAngleToArc(a, 832, 192, owner.bodyAngle);
}

void DrawAlongAim(EnemyPart& part) {
  // A part facing right draws at its aim plus 512, the mirrored picture; otherwise it draws at the
  // aim itself.
  part.drawAngle = FacesRight(part) ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

// The tail hangs from the owner, the leg segments from their parent segment.
void SwingSegment(EnemyPart& part, int32_t variant) {
  const Enemy& owner = *part.owner;
  if (variant == DRONE42_TAIL) {
    PlacePartOnOwner(part);
  } else {
    PlacePartOnParent(part);
  }
  // When a segment changes side, its drawAngle is mirrored to the negated angle, wrapped, so it
  // does not sweep the long way round.
  const bool wasRight = part.facing >= 2;
  part.facing = owner.facing;
  if (wasRight != (part.facing >= 2)) part.drawAngle = WrapAngle(512 - (part.drawAngle + 512));
  const SegmentPose& pose = kStage42SegmentPoses[variant];
  const bool left = part.facing < 2;
  double t = pose.still;
  // Owner speed above 0.8 with facing below 2, or below -0.8 with facing 2 or more, picks the
  // forward pose; the opposite pairs pick backward; slower motion picks still. Example: tail,
  // facing 0, vx 1.0 gives 384.
  if ((owner.vx > kStage42DroneSwing && left) || (owner.vx < -kStage42DroneSwing && !left)) {
    t = pose.forward;
  } else if ((owner.vx > kStage42DroneSwing && !left) || (owner.vx < -kStage42DroneSwing && left)) {
    t = pose.backward;
  }
  // Facing 3 mirrors the target: a target of 384 becomes (512 - 384) + 512 = 640.
  if (part.facing == 3) t = WrapAngle((512 - t) + 512);
  // Example: tail target 384 and drawAngle 360 are 24 apart, over 16, so it turns 3 this frame;
  // within 16 it turns 1.
  const double step = std::fabs(GetAngleDifference(t, part.drawAngle)) > kStage42SegmentFarOff
                          ? pose.fastTurn
                          : kStage42SegmentSlowTurn;
  part.drawAngle = TurnAngleTowards(t, part.drawAngle, step);
}

void RunDroneHead(EnemyPart& part) {
  part.facing = part.owner->facing;
  PlacePartOnOwner(part);
  // The head is set 2 to the side of its placement, plus its recoil.
  ApplyPartRecoilAndOffsets(kStage42HeadSide, part, 0);
  const double a = AimAtMech(part);
  // Only facings that are multiples of 3, such as 0 and 3, track the mech, leaning the target 128
  // ahead; other facings hold the head at rest angle 256.
  if (part.facing % 3 == 0) {
    const double lean = FacesRight(part) ? a + kStage42HeadLean : a - kStage42HeadLean;
    part.aimAngle = TurnAngleTowards(lean, part.aimAngle, kStage42HeadTurn);
  } else {
    part.aimAngle = kStage42HeadRest;
  }
  DrawAlongAim(part);
}

// The drone's weapons share one opportunity every 240 frames (scaled): the
// gun bursts on three and the emitter beams on the fourth.
bool DroneOpportunity(EnemyPart& part) {
  // The gun and the emitter each call this and each keep their own turn counter; the turn advances
  // only when the 30-frame fire gate also opens on a Scaled(240) multiple.
  return part.frameCount % Scaled(kStage42DroneCycle) == 0 &&
         TryStartPartFireCooldown(part, kStage42DroneGunCooldown, kStage42FireColumn);
}

void RunDroneGun(EnemyPart& part) {
  PlaceOnParent(part);
  MirrorPartAngles(part);
  if (DroneOpportunity(part)) {
    // Turns 0 to 2 start bursts and turn 3 belongs to the emitter; a turn that falls while a burst
    // still runs passes without a new burst.
    if (part.trigger == 0 && Stage42DroneTurn(part) < kStage42DroneBursts) part.trigger = 1;
    Stage42DroneTurn(part) = (Stage42DroneTurn(part) + 1) % kStage42DroneTurns;
  }
  if (part.trigger > 0) {
    // The trigger counts up from 1; shots leave at counts 5, 25 and 45, and count 50 ends the
    // burst.
    const int32_t count = ++part.trigger;
    for (const int32_t at : kStage42BurstShots) {
      if (count != at) continue;
      // The muzzle is 18 px along the aim from the part's drawn position, and the shot is the
      // homing missile kind.
      SpawnEnemyBullet(GetRotatedX(part.x, kStage42GunMuzzle, 0, part.aimAngle),
                       GetRotatedY(GetPartVisualY(part), kStage42GunMuzzle, 0, part.aimAngle),
                       kStage42GunShotSpeed, part.aimAngle, kStage42HomingMissileBulletKind,
                       part.ownerSlot, kStage42GunShotMargin, 0, 0, 0, kStage42SpeedColumn);
      part.recoil = kStage42GunRecoil;
    }
    if (count >= kStage42BurstEnd) part.trigger = 0;
  }
  // The aim turns 4.8 a frame toward the clamped mech angle after firing, so shots leave along the
  // aim as it stood at the start of the frame.
  part.aimAngle = TurnAngleTowards(AimAtMech(part), part.aimAngle, kStage42GunTurn);
  DrawAlongAim(part);
}

void RunDroneEmitter(EnemyPart& part) {
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  if (DroneOpportunity(part)) {
    // The beam starts only on turn 3 and only if the emitter is idle.
    if (part.trigger == 0 && Stage42DroneTurn(part) == kStage42DroneBursts) {
      part.trigger = static_cast<int16_t>(ScaleIntervalLowDifficulty(kStage42EmitterCharge));
    }
    Stage42DroneTurn(part) = (Stage42DroneTurn(part) + 1) % kStage42DroneTurns;
  }
  // While idle the emitter follows the mech with no arc clamp; once charging its angle is held, so
  // the beam fires where the mech was when the charge began.
  if (part.trigger <= 0) {
    part.aimAngle = GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY());
    part.drawAngle = part.aimAngle;
  }
  ChargeBeam(part, ScaleIntervalLowDifficulty(kStage42EmitterCharge), kStage42EmitterFiresAt, 0, 0,
             kStage42EmitterWidth, kStage42BeamRecoil);
}

void RunDroneJet(EnemyPart& part) {
  PlaceOnParent(part);
  // The jet swaps between its two pictures every 3 frames.
  if (part.frameCount % kStage42JetPictureEvery == 0) {
    part.frame = part.frame == DRONE42_JET ? DRONE42_JET + 1 : DRONE42_JET;
  }
  const EnemyPart* parent = part.parent;
  if (parent != nullptr) {
    // The jet follows its parent's drawAngle, mirrored by 512 when the parent faces right.
    part.drawAngle = parent->facing >= 2 ? WrapAngle(parent->drawAngle + 512) : parent->drawAngle;
  }
}

void SetUpDroneSegment(EnemyPart& part) {
  part.state = PART_ACTIVE;
  part.viewMargin = kStage42SegmentMargin;
  // Set-up depends on the starting picture: the head starts at rest facing the owner's way, both
  // jet pictures get the blend settings and a 32 px margin, and the emitter gets no margin.
  switch (part.frame) {
    case DRONE42_HEAD:
      part.aimAngle = kStage42HeadRest;
      part.facing = part.owner->facing;
      break;
    case DRONE42_JET:
    case DRONE42_JET + 1:
      part.blendMode = 1;
      part.blendValue = 255;
      part.viewMargin = kStage42JetMargin;
      part.drawScale = 100;
      break;
    case DRONE42_BEAM_EMITTER:
      part.viewMargin = 0;
      break;
    default:
      break;
  }
}

// ---- the fists ----------------------------------------------------------------------------

constexpr HitCircleRow kStage42FistCircles[] = {{23, 0, 0}};
// Fists have no hit points, get a 64 px margin and slide 4 px a frame.
constexpr double kStage42FistMargin = 64;
constexpr double kStage42FistSlide = 4;
constexpr int16_t kStage42RocketFistContact = 64;
constexpr int32_t kStage42GatlingPictureEvery = 4;
// Gatling frame counts: after 32 the arm is held, and shots start at 42.
constexpr int32_t kStage42GatlingArmHoldsAt = 32, kStage42GatlingFiresFrom = 42;
constexpr int32_t kStage42FistTurnEvery = 6;
// Sixteen shots fire, and the attack ends once more than 18 six-frame turns have passed.
constexpr int32_t kStage42GatlingShots = 16, kStage42GatlingDoneAfter = 18;
constexpr double kStage42GatlingMuzzle = 67, kStage42GatlingShotSpeed = 4.4,
                 kStage42FistShotMargin = 256;
constexpr double kStage42FistRecoil = 16;
constexpr int32_t kStage42ShellFiresFrom = 33, kStage42ShellDoneAfter = 3;
constexpr double kStage42ClusterMuzzle = 47, kStage42ClusterShellSpeed = 6.4;
constexpr double kStage42ShotgunMuzzle = 43;
struct Pellet {
  int16_t angle;
  double speed;
};
// Seven heavy pellets: one straight at 4.0 and pairs 8, 16 and 24 off the fist's angle, each wider
// pair slower.
constexpr Pellet kStage42ShotgunPellets[] = {{0, 4.0},  {-8, 3.0},  {8, 3.0}, {-16, 2.4},
                                             {16, 2.4}, {-24, 1.8}, {24, 1.8}};

bool IsGatlingPicture(int32_t frame) {
  return frame >= FIST42_GATLING_FIRST && frame <= FIST42_GATLING_LAST;
}

// The fist's weapon is changed only while it is drawn back into its
// launcher; then it is pushed out again. True once it is out.
bool ShowWeapon(EnemyPart& fist, bool showing, int32_t picture) {
  if (!showing) {
    fist.attachX = ApproachDouble(fist.attachX, kStage42FistSlide, 0.0);
    if (fist.attachX == 0) fist.frame = picture;
    return false;
  }
  fist.attachX = ApproachDouble(fist.attachX, kStage42FistSlide, kStage42FistHomeReach);
  return fist.attachX == kStage42FistHomeReach;
}

// Besides clearing the fist's counters, this sets the launcher's work0 to 1 and clears the work2
// that the gatling set to hold the arm.
void ReportAttackDone(EnemyPart& fist, EnemyPart& launcher) {
  Stage42FistFrames(fist) = 0;
  Stage42FistShots(fist) = 0;
  launcher.work0 = 1;
  launcher.work2 = 0;
}

// The muzzle is rotated along the shot's angle from the fist's drawn position; rawSpeed is passed
// straight through.
void FireFromFist(EnemyPart& fist, double muzzle, double speed, double angle, int32_t kind,
                  uint8_t rawSpeed) {
  SpawnEnemyBullet(GetRotatedX(fist.x, muzzle, 0, angle),
                   GetRotatedY(GetPartVisualY(fist), muzzle, 0, angle), speed, angle, kind,
                   fist.ownerSlot, kStage42FistShotMargin, rawSpeed, 0, 0, kStage42SpeedColumn);
}

// Example: turns fall at frames 42, 48, 54 and on; turns 1 to 16 fire, 17 to 19 only count, and
// the 19th turn, at frame 150, ends the attack.
void RunGatling(EnemyPart& fist, EnemyPart& launcher) {
  if (!ShowWeapon(fist, IsGatlingPicture(fist.frame), FIST42_GATLING_FIRST)) return;
  const int32_t frames = ++Stage42FistFrames(fist);
  if (fist.frameCount % kStage42GatlingPictureEvery == 0) {
    // The gatling picture advances every 4 frames of frameCount and wraps back to the first.
    fist.frame = fist.frame >= FIST42_GATLING_LAST ? FIST42_GATLING_FIRST : fist.frame + 1;
  }
  if (frames > kStage42GatlingArmHoldsAt) launcher.work2 = 1;  // the arm stops aiming
  if (frames >= kStage42GatlingFiresFrom &&
      (frames - kStage42GatlingFiresFrom) % kStage42FistTurnEvery == 0) {
    if (Stage42FistShots(fist) < kStage42GatlingShots) {
      FireFromFist(fist, kStage42GatlingMuzzle, kStage42GatlingShotSpeed, fist.drawAngle,
                   kStage42LargeBulletKind, 0);
      fist.recoil = kStage42FistRecoil;
      EjectCasingFromPart(fist, -64, 28, 2, EFFECT_CASING, kStage42WeaponLayer);
    }
    ++Stage42FistShots(fist);
  }
  if (Stage42FistShots(fist) > kStage42GatlingDoneAfter || OwnerDestroyed(fist)) {
    ReportAttackDone(fist, launcher);
  }
}

// Only the first turn, at frame 33, fires; the counter keeps rising each six frames and the attack
// ends after the fourth turn, at frame 51.
void RunShell(EnemyPart& fist, EnemyPart& launcher, bool shotgun) {
  const int32_t picture = shotgun ? FIST42_SHOTGUN : FIST42_CLUSTER;
  if (!ShowWeapon(fist, fist.frame == picture, picture)) return;
  const int32_t frames = ++Stage42FistFrames(fist);
  if (frames >= kStage42ShellFiresFrom &&
      (frames - kStage42ShellFiresFrom) % kStage42FistTurnEvery == 0) {
    if (++Stage42FistShots(fist) == 1) {
      if (shotgun) {
        for (const Pellet& p : kStage42ShotgunPellets) {
          // The shotgun fires all seven pellets on one frame and throws out three casings; the
          // cluster shell instead goes out alone with rawSpeed 1.
          FireFromFist(fist, kStage42ShotgunMuzzle, p.speed, fist.drawAngle + p.angle, BULLET_HEAVY,
                       0);
        }
        EjectCasingFromPart(fist, -64, 28, 3, EFFECT_CASING, kStage42WeaponLayer);
      } else {
        FireFromFist(fist, kStage42ClusterMuzzle, kStage42ClusterShellSpeed, fist.drawAngle,
                     kStage42ClusterShellBulletKind, 1);
      }
      fist.recoil = kStage42FistRecoil;
    }
  }
  if (Stage42FistShots(fist) > kStage42ShellDoneAfter || OwnerDestroyed(fist)) {
    ReportAttackDone(fist, launcher);
  }
}

// With no attack, a returning fist is drawn in while the launcher's value0 is above 0, a fist
// showing a weapon is drawn in and turned plain, and a plain one is pushed back out.
void RunIdleFist(EnemyPart& fist, const EnemyPart& launcher, int16_t mode) {
  if (mode == kStage42FistReturning && launcher.value0 > 0) {
    fist.attachX = ApproachDouble(fist.attachX, kStage42FistSlide, 0.0);
  } else if (fist.frame != FIST42_PLAIN) {
    fist.attachX = ApproachDouble(fist.attachX, kStage42FistSlide, 0.0);
    if (fist.attachX == 0) fist.frame = FIST42_PLAIN;
  } else {
    fist.attachX = ApproachDouble(fist.attachX, kStage42FistSlide, kStage42FistHomeReach);
  }
  // The caller zeroes contactDamage every frame, so the fist hurts on contact only while its
  // launcher is in the out mode.
  if (mode == kStage42FistOut) fist.contactDamage = kStage42RocketFistContact;
  Stage42FistFrames(fist) = 0;
  // Clearing the counters here lets the next attack start its timing from frame 0.
  Stage42FistShots(fist) = 0;
}

// Only parts of the walker are removed, and only once it is falling as a wreck with subState 1,
// the value the walker's header names as released.
bool RemovedWithTheWalker(EnemyPart& part) {
  const Enemy* owner = part.owner;
  if (owner == nullptr || owner->type != kStage42WalkerBossType) return false;
  if (owner->state != ENEMY_WRECK_FALLING || owner->subState != 1) return false;
  part.state = PART_FREE;
  return true;
}

// ---- the armour ---------------------------------------------------------------------------

constexpr HitCircleRow kStage42GunPlateCircles[] = {{11, 28, 0}, {13, 9, 0}};
constexpr HitCircleRow kStage42BeamPlateCircles[] = {
    {14, 80, 0}, {14, 65, 0}, {14, 50, 0}, {14, 35, 0}, {14, 20, 0}};
constexpr HitCircleRow kStage42MissilePlateCircles[] = {
    {7, -8, -9}, {7, -4, -23}, {6, 6, -32}, {6, 17, -40}};
constexpr int32_t kStage42GunPlateHp = 4900, kStage42BeamPlateHp = 4900,
                  kStage42MissilePlateHp = 5200;
// The gun plate fires on trigger count 8, clears the trigger at 16, and then rests Scaled(120)
// frames.
constexpr int32_t kStage42GunPlateRest = 120, kStage42GunPlateFiresPast = 7,
                  kStage42GunPlateDone = 16;
constexpr double kStage42GunPlateMuzzle = 39, kStage42GunPlateShotSpeed = 2.4,
                 kStage42GunPlateShotMargin = 16;
constexpr int32_t kStage42BeamPlateCharge = 90, kStage42BeamPlateFiresAt = 50,
                  kStage42BeamPlateRest = 240;
constexpr double kStage42BeamPlateAlong = 88;
constexpr int32_t kStage42BeamPlateWidth = 32;
// The missile plate swings open to 704 by 8 a frame and launches six
// missiles from its three tubes, at counts 30 to 60, every 560 frames at 80.
constexpr int32_t kStage42LaunchCycle = 560, kStage42LaunchAt = 80;
constexpr double kStage42PlateOpenAngle = 704, kStage42PlateSwing = 8;
constexpr int32_t kStage42FirstLaunch = 30, kStage42LaunchEvery = 6, kStage42Launches = 6,
                  kStage42LaunchDone = 80;
// Tube offsets from the parent's position; launches step through tubes 0, 1 and 2 in turn.
constexpr double kStage42TubeX[3] = {-112, -107, -102};
constexpr double kStage42TubeY[3] = {141, 138, 135};
// Each of the six launches adds its step, 0 to 5, to this angle.
constexpr double kStage42LaunchAngle = 576;
// The hatches: opening at 360 of the same cycle, 10 frames apart, a picture
// every 3 frames, the missile straight up at their 16th frame open.
constexpr int32_t kStage42HatchOpensAt = 360, kStage42HatchStagger = 10;
constexpr int32_t kStage42HatchPictureEvery = 3, kStage42HatchLaunchAt = 16,
                  kStage42HatchClosesAt = 32;
constexpr double kStage42HatchMissileAbove = 6;
constexpr double kStage42StraightUp = 768;
// Margins for the three plate layers, indexed from the gun plate layer's picture.
constexpr double kStage42LayerMargins[3] = {48, 32, 64};

// Stored in the hatch's trigger: shut, opening picture by picture, open and counting, then
// closing.
enum HatchStep : int16_t { HATCH_SHUT = 0, HATCH_OPENING = 1, HATCH_OPEN = 2, HATCH_CLOSING = 3 };

// A plate or hatch shot off: a burst, gone with its second layer.
void LosePlate(EnemyPart& part, int32_t variant) {
  BurstAndVanish(part);
  if (variant > ARMOR42_MISSILE_PLATE) return;
  if (EnemyPart* layer = GetBackPart(*part.owner, kStage42PlateLayerSlots[variant])) {
    layer->state = PART_FREE;
  }
}

bool PastWarmUp(const EnemyPart& part) { return part.frameCount > kStage42WeaponWarmUp; }

// One large bullet per cycle: the trigger counts up from 1, the shot leaves from 39 px along the
// aim when it reaches 8, and it resets at 16.
void RunGunPlate(EnemyPart& part) {
  if (!OwnerArmed(part)) return;
  part.aimAngle = kStage42AimLeft;
  if (PastWarmUp(part) && Stage42WeaponCooldown(part) == 0 && MechLevelWith(part.y) &&
      part.trigger == 0) {
    part.trigger = 1;
    Stage42WeaponCooldown(part) = Scaled(kStage42GunPlateRest);
  }
  if (part.trigger > 0) {
    if (++part.trigger == kStage42GunPlateFiresPast + 1) {
      SpawnEnemyBullet(GetRotatedX(part.x, kStage42GunPlateMuzzle, 0, part.aimAngle),
                       GetRotatedY(GetPartVisualY(part), kStage42GunPlateMuzzle, 0, part.aimAngle),
                       kStage42GunPlateShotSpeed, part.aimAngle, BULLET_LARGE, part.ownerSlot,
                       kStage42GunPlateShotMargin, 0, 0, 0, kStage42SpeedColumn);
      part.recoil = kStage42BeamRecoil;
    }
    if (part.trigger >= kStage42GunPlateDone) part.trigger = 0;
  }
  RestWhileIdle(part);
}

void RunBeamPlate(EnemyPart& part) {
  if (!OwnerArmed(part)) return;
  part.aimAngle = kStage42AimLeft;
  ArmBeamWhenLevel(part, part.y, ScaleIntervalLowDifficulty(kStage42BeamPlateCharge),
                   Scaled(kStage42BeamPlateRest));
  ChargeBeam(part, ScaleIntervalLowDifficulty(kStage42BeamPlateCharge), kStage42BeamPlateFiresAt,
             kStage42BeamPlateAlong, 0, kStage42BeamPlateWidth, kStage42BeamRecoil);
  RestWhileIdle(part);
}

// The trigger holds the phase: 0 swings the plate shut, 1 swings it open 8 a frame to 704, and 2
// upward counts the launch.
void RunMissilePlate(EnemyPart& part) {
  if (OwnerArmed(part) && PastWarmUp(part) &&
      part.frameCount % Scaled(kStage42LaunchCycle) == Scaled(kStage42LaunchAt) &&
      part.trigger == 0) {
    part.trigger = 1;
  }
  if (part.trigger == 0) {
    part.drawAngle = TurnAngleTowards(0, part.drawAngle, kStage42PlateSwing);
    return;
  }
  if (part.trigger == 1) {
    part.drawAngle = TurnAngleTowards(kStage42PlateOpenAngle, part.drawAngle, kStage42PlateSwing);
    if (part.drawAngle == kStage42PlateOpenAngle) {
      part.trigger = 2;
      Stage42MissileStep(part) = 0;
    }
    return;
  }
  // The count starts at 3 on the first counting frame; missiles leave at 30, 36 and on to 60, six
  // in all, and the plate starts closing at 80.
  const int32_t count = ++part.trigger;
  if (count >= kStage42FirstLaunch &&
      count <= kStage42FirstLaunch + (kStage42Launches - 1) * kStage42LaunchEvery &&
      (count - kStage42FirstLaunch) % kStage42LaunchEvery == 0 && part.parent != nullptr) {
    // The step restarts at 0 each time the plate opens, but the tube index carries over from the
    // last volley.
    const int32_t tube = Stage42MissileTube(part);
    SpawnEnemyMissile(MISSILE_RISER, part.parent->x + kStage42TubeX[tube],
                      part.parent->y + kStage42TubeY[tube],
                      kStage42LaunchAngle + Stage42MissileStep(part), part.ownerSlot);
    Stage42MissileStep(part) = (Stage42MissileStep(part) + 1) % kStage42Launches;
    Stage42MissileTube(part) = (tube + 1) % 3;
  }
  if (count >= kStage42LaunchDone) part.trigger = 0;
}

// Each hatch opens later by its place after the first hatch; example: the third hatch opens at
// Scaled(360) plus 2 times Scaled(10), 380 frames into the cycle at unscaled values.
void RunHatch(EnemyPart& part) {
  const int32_t opensAt = Scaled(kStage42HatchOpensAt) +
                          Scaled(kStage42HatchStagger) * (part.listSlot - kStage42FirstHatchSlot);
  if (OwnerArmed(part) && PastWarmUp(part) &&
      part.frameCount % Scaled(kStage42LaunchCycle) == opensAt && part.trigger == HATCH_SHUT) {
    part.trigger = HATCH_OPENING;
    Stage42HatchOpenFrames(part) = 0;
  }
  switch (part.trigger) {
    case HATCH_OPENING:
      // The picture changes only every third frame until the open picture is reached.
      if (part.frameCount % kStage42HatchPictureEvery != 0) return;
      if (part.frame < ARMOR42_HATCH_OPEN) ++part.frame;
      if (part.frame == ARMOR42_HATCH_OPEN) part.trigger = HATCH_OPEN;
      return;
    case HATCH_OPEN: {
      // Counted from the first open frame: the bomb leaves straight up, 6 px above the hatch, on
      // the 16th, and closing starts on the 32nd.
      const int32_t frames = ++Stage42HatchOpenFrames(part);
      if (frames == kStage42HatchLaunchAt) {
        SpawnEnemyMissile(MISSILE_BOMB, part.x, part.y - kStage42HatchMissileAbove,
                          kStage42StraightUp, part.ownerSlot);
      }
      if (frames == kStage42HatchClosesAt) part.trigger = HATCH_CLOSING;
      return;
    }
    case HATCH_CLOSING:
      if (part.frameCount % kStage42HatchPictureEvery != 0) return;
      if (part.frame > ARMOR42_HATCH) --part.frame;
      if (part.frame == ARMOR42_HATCH) part.trigger = HATCH_SHUT;
      return;
    default:
      return;
  }
}

// All hatch pictures map to one variant, so the pictures stepped through while opening do not
// change what the part does.
int32_t ArmorVariant(const EnemyPart& part) {
  if (part.frame >= ARMOR42_HATCH && part.frame <= ARMOR42_HATCH_OPEN) return ARMOR42_HATCH;
  return part.frame;
}

void SetUpArmor(EnemyPart& part, int32_t variant) {
  switch (variant) {
    case ARMOR42_GUN_PLATE:
      SetUpPart(part, 64, kStage42GunPlateHp, kStage42GunPlateCircles);
      return;
    case ARMOR42_BEAM_PLATE:
      SetUpPart(part, 96, kStage42BeamPlateHp, kStage42BeamPlateCircles);
      return;
    case ARMOR42_MISSILE_PLATE:
      SetUpPart(part, 64, kStage42MissilePlateHp, kStage42MissilePlateCircles);
      return;
    case ARMOR42_HATCH:
      part.state = PART_ACTIVE;
      part.viewMargin = 24;
      return;
    default:
      part.state = PART_ACTIVE;
      // Plate layers get only their margin, with no hit points or hit circles.
      if (variant >= ARMOR42_GUN_PLATE_LAYER && variant <= ARMOR42_MISSILE_PLATE_LAYER) {
        part.viewMargin = kStage42LayerMargins[variant - ARMOR42_GUN_PLATE_LAYER];
      }
      return;
  }
}

}  // namespace

// The picture picks the role; any picture that is neither frame nor cannon, the broken beam-unit
// picture included, runs as a beam unit.
void UpdateStage42BossBackpackPart(EnemyPart& part) {
  if (part.owner == nullptr) return;
  switch (part.frame) {
    case BACKPACK42_FRAME:
      RunBackpackFrame(part);
      return;
    case BACKPACK42_BEAM_CANNON:
      RunBeamCannon(part);
      return;
    default:
      RunBeamUnit(part);
      return;
  }
}

void UpdateStage42CoreDronePart(EnemyPart& part) {
  if (part.owner == nullptr) return;
  if (part.state == PART_CREATED) {
    SetUpDroneSegment(part);
    return;
  }
  // The jet's two pictures are folded into one variant.
  const int32_t variant = part.frame == DRONE42_JET + 1 ? DRONE42_JET : part.frame;
  // A destroyed head, gun or emitter is freed at once, while tail, legs and jets keep running.
  if (part.state >= PART_DESTROYED && (variant == DRONE42_HEAD || variant == DRONE42_MISSILE_GUN ||
                                       variant == DRONE42_BEAM_EMITTER)) {
    part.trigger = 0;
    part.state = PART_FREE;
    return;
  }
  switch (variant) {
    case DRONE42_TAIL:
    case DRONE42_LEG_UPPER:
    case DRONE42_LEG_LOWER:
      SwingSegment(part, variant);
      return;
    case DRONE42_HEAD:
      RunDroneHead(part);
      return;
    case DRONE42_MISSILE_GUN:
      RunDroneGun(part);
      return;
    case DRONE42_JET:
      RunDroneJet(part);
      return;
    case DRONE42_BEAM_EMITTER:
      RunDroneEmitter(part);
      return;
    default:
      return;
  }
}

void UpdateStage42BossFistPart(EnemyPart& fist) {
  if (fist.owner == nullptr) return;
  if (fist.state == PART_CREATED) {
    SetUpPart(fist, kStage42FistMargin, -1, kStage42FistCircles);
    return;
  }
  if (RemovedWithTheWalker(fist)) return;
  EnemyPart* launcher = fist.parent;
  // A fist keeps working while in the destroyed state but stops in any state after it, or without
  // a launcher.
  if (launcher == nullptr || fist.state > PART_DESTROYED) return;
  PlaceOnParent(fist);
  fist.contactDamage = 0;
  // The launcher's trigger is the attack mode the fist carries out.
  const int16_t mode = launcher->trigger;
  switch (mode) {
    case STAGE42_ATTACK_GATLING:
      RunGatling(fist, *launcher);
      break;
    case STAGE42_ATTACK_CLUSTER:
      RunShell(fist, *launcher, false);
      break;
    case STAGE42_ATTACK_SHOTGUN:
      RunShell(fist, *launcher, true);
      break;
    default:
      RunIdleFist(fist, *launcher, mode);
      // Hit tests run with mode 2 unless the launcher reports no attack, which sets 0.
      fist.shotTestMode = mode != STAGE42_ATTACK_NONE ? 2 : 0;
      break;
  }
  // The angle is copied after the attack runs, so shots this frame use the launcher's angle from
  // the previous frame.
  fist.drawAngle = launcher->drawAngle;
  fist.aimAngle = launcher->drawAngle;
}

void UpdateStage42BossArmorPart(EnemyPart& part) {
  if (part.owner == nullptr) return;
  const int32_t variant = ArmorVariant(part);
  if (part.state == PART_CREATED) {
    SetUpArmor(part, variant);
    return;
  }
  // Plates and hatches burst when destroyed; the layers, whose variants lie above the hatch, are
  // simply freed.
  if (part.state >= PART_DESTROYED) {
    if (variant <= ARMOR42_HATCH) {
      LosePlate(part, variant);
    } else {
      part.state = PART_FREE;
    }
    return;
  }
  // Every armour part is placed with its parent's bob before its weapon runs.
  PlaceOnParentWithItsOffset(part);
  switch (variant) {
    case ARMOR42_GUN_PLATE:
      RunGunPlate(part);
      return;
    case ARMOR42_BEAM_PLATE:
      RunBeamPlate(part);
      return;
    case ARMOR42_MISSILE_PLATE:
      RunMissilePlate(part);
      return;
    case ARMOR42_HATCH:
      RunHatch(part);
      return;
    default:
      return;
  }
}

// Routes the four part types to their updates for stage 42.
void RegisterStage42WeaponParts() {
  RouteStagePart(kStage42, kStage42BackpackPartType, UpdateStage42BossBackpackPart);
  RouteStagePart(kStage42, kStage42DronePartType, UpdateStage42CoreDronePart);
  RouteStagePart(kStage42, kStage42FistPartType, UpdateStage42BossFistPart);
  RouteStagePart(kStage42, kStage42ArmorPartType, UpdateStage42BossArmorPart);
}
