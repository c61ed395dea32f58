// The standard enemy parts of AREA 4 that belong to the walkers and turrets,
// with the aimed gun and the leg routine that the troopers' and flyers'
// parts share.
#include "enemies/standard/area4_parts.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/standard/area4_enemies.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Missile kinds.
constexpr int32_t kWaypointMissile = 3;

// Facing 0 or 1 counts as left and 2 and up as right; the mirroring helpers in this file branch on
// this test rather than on the raw facing value.
bool OwnerFacesLeft(const EnemyPart& part) { return part.owner->facing < 2; }

// A point of the part: `along` its angle and `side` across it (the side
// written for the owner facing left), from its drawn position.
double PartPointX(const EnemyPart& part, double along, double side, double angle) {
  // The side offset changes sign when the owner faces right, so one set of offsets written for the
  // left-facing picture serves both facings.
  return GetRotatedX(part.x, along, OwnerFacesLeft(part) ? side : -side, angle);
}
double PartPointY(const EnemyPart& part, double along, double side, double angle) {
  // Y starts from GetPartVisualY rather than part.y, so the point follows the part's drawn bob and
  // lift.
  return GetRotatedY(GetPartVisualY(part), along, OwnerFacesLeft(part) ? side : -side, angle);
}

double AngleToPlayerFrom(double x, double y) {
  // All aiming in this file goes toward PlayerAimX/PlayerAimY, the mech's aim point, not its
  // position.
  return GetAngleTo(x, y, PlayerAimX(), PlayerAimY());
}

// Holds an angle inside an arc about the owner's body, by the way it faces.
double ClampToOwnerArc(const EnemyPart& part, double angle, int16_t leftStart, int16_t leftEnd,
                       int16_t rightStart, int16_t rightEnd) {
  // Both arcs are measured from owner.bodyAngle, so a tilted body tilts the arc with it. For
  // example, the trooper gun's left arc 384..640 is 512 plus or minus 128, and its right arc
  // 896..128 wraps through 0.
  const Enemy& owner = *part.owner;
  return OwnerFacesLeft(part) ? ClampAngleToArc(angle, leftStart, leftEnd, owner.bodyAngle)
                              : ClampAngleToArc(angle, rightStart, rightEnd, owner.bodyAngle);
}

// The frame count modulo the scaled period equals the scaled offset: the
// gun's turn in a shared rhythm.
bool IsFireTurn(const EnemyPart& part, int32_t period, int32_t offset, int16_t column) {
  // With period 120 and offset 100 at an unscaled difficulty, this is true once in every 120
  // counts of fireTimer, when the remainder is 100. The false argument leaves the fifth-slot
  // adjustment off.
  return part.fireTimer % ScaleByDifficulty(period, column, false) ==
         ScaleByDifficulty(offset, column, false);
}

// A part whose owner is neither alerted nor idle turns toward neither its rest angle nor the mech
// in RunAimedGun, so its aim holds still.
bool IsAlerted(const Enemy& owner) { return owner.awareness == kAwarenessAlerted; }
bool IsIdle(const Enemy& owner) { return owner.awareness == kAwarenessIdle; }

// Parts of the owner's lists by slot (a missing part reads as idle).
int16_t BackTrigger(const Enemy& owner, int slot) { return GetPartTrigger(GetBackPart(owner, slot)); }

// ---- the aimed gun -------------------------------------------------------------------

double GunRestAngle(const EnemyPart& part, GunRest rest) {
  // kBelowBody adds a quarter turn (256) to the body angle. kFacing and any unlisted value give
  // 512 when facing left and 0 when facing right.
  const Enemy& owner = *part.owner;
  switch (rest) {
    case GunRest::kBody:
      return owner.bodyAngle;
    case GunRest::kBelowBody:
      return WrapAngle(owner.bodyAngle + 256);
    case GunRest::kFacing:
    default:
      return OwnerFacesLeft(part) ? 512 : 0;
  }
}

void PlaceAimedGun(EnemyPart& part, const AimedGun& gun) {
  // Facing is copied before placement so that placing, offsetting and mirroring all use this
  // frame's facing.
  part.facing = part.owner->facing;
  PlacePartOnOwner(part);
  // Recoil and offsets apply only when recoilOffsets is set, and the mirror only when mirror is
  // set. These are per-gun switches in the AimedGun spec.
  if (gun.recoilOffsets != 0) ApplyPartRecoilAndOffsets(gun.sideOffset, part, gun.secondOffset);
  if (gun.mirror != 0) MirrorPartAngles(part);
}

// The angle from the aim origin to the mech, held in the gun's arc; the
// line of sight to it keeps the fire timer running.
double WantedGunAngle(EnemyPart& part, const AimedGun& gun) {
  // The aim origin is rotated by the current aimAngle, not by the wanted angle, so the origin
  // moves as the gun turns.
  const double fromX = PartPointX(part, gun.originAlong, gun.originSide, part.aimAngle);
  const double fromY = PartPointY(part, gun.originAlong, gun.originSide, part.aimAngle);
  const double wanted = ClampToOwnerArc(part, AngleToPlayerFrom(fromX, fromY), gun.arcLeftStart,
                                        gun.arcLeftEnd, gun.arcRightStart, gun.arcRightEnd);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(wanted));
  return wanted;
}

bool MayStartGunSequence(EnemyPart& part, const AimedGun& gun, double wanted) {
  // The fifth-slot flag reaches ScaleByDifficulty only when the spec asks for it and the owner is
  // in one of the every-fifth slots.
  const uint8_t fifth = gun.fifthSlot != 0 && IsOwnerEveryFifthSlot(part);
  // The tests run left to right and stop at the first one that fails. The cooldown is tried only
  // after the alert, timer and 64-unit angle tests pass, and it can start even if a later
  // on-screen, clear or trigger test then fails. A negative onScreenMargin skips the screen test.
  return IsAlerted(*part.owner) &&
         part.fireTimer % ScaleByDifficulty(gun.period, gun.column, fifth) == 0 &&
         IsWithinAngle(wanted, part.aimAngle, 64) &&
         TryStartPartFireCooldown(part, gun.cooldown, gun.column) &&
         (gun.onScreenMargin < 0 || IsOnScreenAt(part.x, part.y, gun.onScreenMargin)) &&
         (gun.noStartAfterClear == 0 || StageClearFlag == 0) && part.trigger == 0;
}

void FireAimedGun(EnemyPart& part, const AimedGun& gun) {
  const double x = PartPointX(part, gun.muzzleAlong, gun.muzzleSide, part.aimAngle);
  const double y = PartPointY(part, gun.muzzleAlong, gun.muzzleSide, part.aimAngle);
  // The bullet leaves from the muzzle point along aimAngle. The spec's spawnMargin and cull flag
  // are passed straight through.
  SpawnEnemyBullet(x, y, gun.shotSpeed, part.aimAngle, gun.shotKind, part.ownerSlot,
                   gun.spawnMargin, 0, 0, gun.cull, 0);
  // The casing leaves at the fixed offset 8, -8 from the owner, whatever the gun's muzzle offsets
  // are.
  if (gun.ejectsCasing != 0) EjectCasingFromOwner(part, 8, -8, 0, EFFECT_CASING, 0);
  part.recoil = gun.recoil;
}

// ---- the leg routine ---------------------------------------------------------------------

// The legs carry the body: the back leg (drawn dimmer) bobs its owner with
// the stride and lifts it with the slope it stands on.
void LiftOwnerWithLeg(EnemyPart& part) {
  Enemy& owner = *part.owner;
  // The back leg is recognised by being drawn dimmer than kFrontBrightness. Only that leg writes
  // the owner's bob, so the two legs never both set it.
  const bool backLeg = part.brightness < kFrontBrightness;
  if (backLeg) {
    if (IsTurning(owner)) {
      // While the owner turns, the bob is zeroed. The back leg's slope lift below is still added
      // afterwards.
      owner.visualOffsetY = 0;
    } else {
      // bob = |8·cos(phase)|. At phase 0 it is 8 px, and at a quarter turn it is 0, so the body
      // dips twice per stride cycle. Half of landingStun is added on top.
      const int32_t bob = std::abs(TruncateToInt(8.0 * CosTable[WrapAngleInt(part.phase)]));
      owner.visualOffsetY = static_cast<int16_t>(bob + owner.landingStun / 2);
    }
  }
  // The slope lift is half the owner's boxDown times the sine of its target angle, made positive.
  // For example, boxDown 40 and a sine of 0.5 give a lift of 10.
  const double slope = (owner.boxDown / 2) * SinTable[WrapAngleInt(owner.targetAngle)];
  part.visualOffsetY = static_cast<int16_t>(std::abs(TruncateToInt(slope)));
  if (backLeg) {
    owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + part.visualOffsetY);
    // The back leg also copies its stride phase into the owner's secondaryAngle.
    owner.secondaryAngle = part.phase;
  }
}

// A fireball turned at random where a dying walker's leg breaks; the random
// numbers are drawn angle first, then y, then x.
void ThrowLegSpark(const EnemyPart& part) {
  const int16_t angle = RandomAngle();
  // For a non-negative draw, % 33 - 16 gives a jitter of -16..16 px. The three draws are taken in
  // a fixed order, so swapping the statements changes which random value lands where.
  const int32_t jitterY = GameRandom() % 33 - 16;
  const int32_t jitterX = GameRandom() % 33 - 16;
  SpawnEffect(EFFECT_FIREBALL_TINY, part.x + jitterX, part.y + jitterY, angle, 0, 0.0, 1, 1.0);
}

}  // namespace

void RunAimedGun(EnemyPart& part, const AimedGun& gun) {
  // Any state other than active returns here. A part still in PART_CREATED is left unchanged, so a
  // caller must switch it to PART_ACTIVE first, as type 6 does.
  if (part.state != PART_ACTIVE) {
    if (part.state >= PART_DESTROYED) part.state = PART_FREE;
    return;
  }
  Enemy& owner = *part.owner;
  PlaceAimedGun(part, gun);
  if (IsIdle(owner)) {
    // When idle, the gun drifts back to its rest angle at kIdleTurn per frame.
    part.aimAngle = TurnAngleTowards(GunRestAngle(part, gun.rest), part.aimAngle, kIdleTurn);
  }
  const double wanted = WantedGunAngle(part, gun);
  // A new sequence sets the trigger to 1 only when the trigger is 0. The trigger then counts
  // frames until endCount.
  if (MayStartGunSequence(part, gun, wanted)) part.trigger = 1;

  // While the stage-clear flag is set, the count freezes with the trigger still non-zero. The aim
  // turns neither way during that time.
  if (part.trigger > 0 && StageClearFlag == 0) {
    // The count runs in the trigger, or beside a held trigger.
    if (gun.countBesideTrigger != 0) {
      const int32_t old = AimedGunCount(part);
      AimedGunCount(part) = old + 1;
      // The count is checked before it is incremented, so the shot comes on the frame where the
      // old value equals fireCount. Starting from 0, that is the (fireCount+1)th frame of the
      // sequence.
      if (old == gun.fireCount) FireAimedGun(part, gun);
      if (AimedGunCount(part) >= gun.endCount) {
        AimedGunCount(part) = 0;
        part.trigger = 0;
      }
    } else {
      const int16_t old = part.trigger;
      part.trigger = static_cast<int16_t>(old + 1);
      // Trooper gun example: fireCount 15 and endCount 32. The old values run 1, 2, 3 and so on,
      // so the single shot falls on old value 15, and the trigger resets to 0 on the frame it
      // reaches 32, after 31 frames.
      if (old == gun.fireCount) FireAimedGun(part, gun);
      if (part.trigger >= gun.endCount) part.trigger = 0;
    }
  } else if (IsAlerted(owner)) {
    // The gun tracks the mech only between sequences. During a sequence its aim stays where the
    // shot was started.
    part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kIdleTurn);
  }

  switch (gun.draw) {
    case GunDraw::kMirrored:
      // kMirrored adds a half turn when facing left, for pictures drawn once for the right-facing
      // side.
      part.drawAngle = WrapAngle(part.aimAngle + (OwnerFacesLeft(part) ? 512 : 0));
      break;
    case GunDraw::kAim:
      part.drawAngle = part.aimAngle;
      break;
    case GunDraw::kAimThenClamp:
      // The picture takes the unclamped aim before it is clamped, so for that frame the drawing
      // can sit outside the arc that the next aim starts from.
      part.drawAngle = part.aimAngle;
      part.aimAngle = ClampToOwnerArc(part, part.aimAngle, gun.arcLeftStart, gun.arcLeftEnd,
                                      gun.arcRightStart, gun.arcRightEnd);
      break;
  }
}

void RunArea4Leg(EnemyPart& part, const Area4Leg& leg) {
  // A leg without an owner does nothing at all. Its state is not even advanced.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    // On creation, the stride phase starts from the placed draw angle, and the picture offset is
    // fixed. A negative spec offset means the part's creation frame is the offset.
    part.phase = TruncateAngle(part.drawAngle);
    part.viewMargin = leg.viewMargin;
    LegPictureOffset(part) = leg.pictureOffset >= 0 ? leg.pictureOffset : part.frame;
  }
  // The offset is removed so that AnimateLegPart works with frames counted from 0. It is added
  // back afterwards. For example, with offset 8, frame 9 is seen as 1 and restored to 9.
  part.frame -= LegPictureOffset(part);
  AnimateLegPart(owner, part, leg.radius, leg.stride, leg.lift);
  if (part.state == PART_ACTIVE) {
    LiftOwnerWithLeg(part);
    if (leg.slideCrouch != 0) {
      // On every third leg frame the crouch moves 1 toward 5 while sliding, or toward 0 otherwise.
      // A full crouch or rise therefore takes 15 frames.
      if (part.frameCount % 3 == 0) {
        owner.slideCrouch =
            static_cast<int16_t>(ApproachInt(owner.slideCrouch, 1, owner.sliding != 0 ? 5 : 0));
      }
      owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + owner.slideCrouch);
    }
  }
  part.frame += LegPictureOffset(part);
  // Sparks come only from the front-brightness leg, every sixth frame while it is PART_DESTROYED,
  // so a dying walker throws one stream and not one per leg.
  if (leg.sparksWhileDying != 0 && part.state == PART_DESTROYED &&
      part.brightness == kFrontBrightness && part.frameCount % 6 == 0) {
    ThrowLegSpark(part);
  }
}

// ---- type 1: trooper gun and the armoured walker's weapons ------------------------------

namespace {

// The variant is the part's frame at creation. Any value above 2 falls to the cluster-gun branch.
constexpr int32_t kTrooperGun = 0;
constexpr int32_t kBombMortar = 1;
constexpr int32_t kGunBase = 2;

AimedGun MakeTrooperGun() {
  AimedGun g;
  g.rest = GunRest::kFacing;
  g.sideOffset = 2;
  g.originSide = -9;
  g.muzzleAlong = 50;
  g.muzzleSide = -9;
  // Each arc is a quarter turn wide: 384..640 around 512 when the owner faces left, and 896..128
  // around 0 when it faces right.
  g.arcLeftStart = 384;
  g.arcLeftEnd = 640;
  g.arcRightStart = 896;
  g.arcRightEnd = 128;
  // The period of 64 and the cooldown of 64 pace one sequence per 64 timer counts at most. The
  // fifth-slot flag lets the owner's slot change the scaled period.
  g.period = 64;
  g.column = 0;
  g.fifthSlot = 1;
  g.cooldown = 64;
  // fireCount 15 and endCount 32 give one bullet per sequence, 15 frames after the trigger starts.
  g.fireCount = 15;
  g.endCount = 32;
  g.shotKind = BULLET_PLAIN;
  g.shotSpeed = 2.5;
  g.spawnMargin = 16;
  g.cull = 1;
  g.ejectsCasing = 1;
  g.recoil = 6;
  g.draw = GunDraw::kMirrored;
  return g;
}
// The spec is built once at static initialisation and shared by every trooper gun.
const AimedGun kTrooperGunSpec = MakeTrooperGun();

// The walker's turn counter (WeaponTurn): the mortar fires while it is 0 or
// 1, the gun base when it is 2.
constexpr int32_t kBaseTurn = 2;
// The first cluster gun; its trigger slows both weapons' rhythm while it fires.
constexpr int kClusterGunSlot = 2;

// The mortar's muzzle: 67 px along its aim, 13 px toward its near side.
double MortarMuzzleX(const EnemyPart& part) { return PartPointX(part, 67, -13, part.aimAngle); }
// Y starts from GetPartVisualY, so bombs leave from the drawn muzzle.
double MortarMuzzleY(const EnemyPart& part) { return PartPointY(part, 67, -13, part.aimAngle); }

// Six bombs lobbed over six aim points 30 units apart, then the turn passes on.
void UpdateBombMortar(EnemyPart& part) {
  Enemy& owner = *part.owner;
  // The mortar is mounted rather than placed with offsets like the aimed guns. The arguments 2 and
  // 0 are passed as they stand.
  MountPartOnOwner(part, 2, 0);
  const bool left = OwnerFacesLeft(part);

  // The mech out of the mortar's reach hands the turn to the gun base.
  if (std::fabs(PlayerAimX() - MortarMuzzleX(part)) > 280) WeaponTurn(owner) = kBaseTurn;

  if (WeaponTurn(owner) >= kBaseTurn) {
    // While it is not the mortar's turn, the fire timer is held at 0, so the rhythm restarts from
    // 0 when the turn comes back.
    part.fireTimer = 0;
  } else {
    const bool clusterQuiet = BackTrigger(owner, kClusterGunSlot) <= 0;
    // While the first cluster gun's trigger is up, the mortar's period and offset stretch from
    // 120/100 to 180/150.
    const int32_t period = clusterQuiet ? 120 : 180;
    const int32_t offset = clusterQuiet ? 100 : 150;
    // A salvo needs picture facing 0 or 3 (facing % 3 == 0). It also needs the walker's copy of
    // the gun base's trigger to be clear.
    if (IsFireTurn(part, period, offset, 1) && TryStartPartFireCooldown(part, 30, 1) &&
        IsOnScreenAt(MortarMuzzleX(part), MortarMuzzleY(part), 64) && part.trigger == 0 &&
        part.facing % 3 == 0 && StageClearFlag == 0 && ClusterTriggerCopy(owner) == 0) {
      part.trigger = 1;
      // The facing at the start decides the sweep direction for the whole salvo. The first stop is
      // 576 when facing left and 960 when facing right.
      SalvoFacing(part) = part.facing;
      MortarAimStop(part) = left ? 576 : 960;
    }
  }

  // The trigger before this frame's steps is kept. A rise in the trigger is what fires a bomb
  // below, and the start of a salvo itself fires nothing.
  const int16_t before = part.trigger;
  if (part.trigger <= 0) {
    const bool busy =
        owner.subState != 0 || ClusterTriggerCopy(owner) != 0 || WeaponTurn(owner) >= kBaseTurn;
    // When the walker is busy, the mortar rests tilted at 320 or 192. Otherwise it rests level at
    // 512 or 0.
    const double rest = busy ? (left ? 320 : 192) : (left ? 512 : 0);
    part.aimAngle = TurnAngleTowards(rest, part.aimAngle, 16);
  } else if (part.trigger <= 7) {
    // The first stop is reached at 12 units per frame. Later stops are reached at the
    // difficulty-scaled step of 6.
    const double step = part.trigger == 1 ? 12.0 : ScaleInverseByDifficulty(6, 0);
    part.aimAngle = TurnExactlyToward(MortarAimStop(part), part.aimAngle, step);
    if (part.aimAngle == MortarAimStop(part)) {
      // Left-facing trace: on arrival at 576 the trigger becomes 2 and the next stop is 606.
      // Arrivals at 606, 636, 666 and 696 follow, and on arrival at 726 the trigger becomes 7 and
      // the stop becomes 608. Bombs fire at 576, 606, 636, 666, 696 and 726. On arrival at 608 the
      // trigger becomes 8 and then 0, with no bomb.
      ++part.trigger;
      const bool sweepsUp = SalvoFacing(part) <= 1;
      if (part.trigger < 7) {
        MortarAimStop(part) =
            WrapAngleInt(static_cast<int16_t>(MortarAimStop(part) + (sweepsUp ? 30 : -30)));
      } else if (part.trigger == 7) {
        MortarAimStop(part) = sweepsUp ? 608 : 928;
      } else {
        part.trigger = 0;
        // Each finished salvo advances the turn by 1. From turn 0 the mortar fires two salvos
        // before the gun base's turn 2, unless the mech leaves its reach first.
        WeaponTurn(owner) += 1;
      }
    }
  }
  if (part.trigger != before && part.trigger > 0) {
    // Lobbed bombs leave at speed 7.9 with a 128-unit spawn margin.
    SpawnEnemyBullet(MortarMuzzleX(part), MortarMuzzleY(part), 7.9, part.aimAngle, BULLET_LOBBED_BOMB,
                     part.ownerSlot, 128, 1, 0, 0, 0);
    part.recoil = 6;
  }
  part.drawAngle = WrapAngle(part.aimAngle + (left ? 512 : 0));
}

// The base turns the cluster toward the mech and waits while its three guns
// fan out and fire.
void UpdateGunBase(EnemyPart& part) {
  Enemy& owner = *part.owner;
  // The base always uses facing 0 and relies on MirrorPartAngles for the left-facing side.
  part.facing = 0;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  MirrorPartAngles(part);
  if (IsIdle(owner)) part.aimAngle = TurnAngleTowards(512, part.aimAngle, kIdleTurn);
  // The aim origin is offset 7 across the aim without the facing sign flip that PartPointX
  // applies.
  const double fromX = GetRotatedX(part.x, 0, 7, part.aimAngle);
  const double fromY = GetRotatedY(GetPartVisualY(part), 0, 7, part.aimAngle);
  const double g = ClampToOwnerArc(part, AngleToPlayerFrom(fromX, fromY), 384, 704, 832, 128);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(g));
  // inFront allows 128 units either side of the owner's front.
  const bool inFront = IsAngleInFront(owner, TruncateAndWrapAngle(g), 128);

  // With the mech behind the walker and the base not firing, the turn drops back to 1, which gives
  // the mortar one more salvo before the base's turn comes again.
  if (!inFront && part.trigger == 0 && WeaponTurn(owner) == kBaseTurn) WeaponTurn(owner) = 1;
  if (WeaponTurn(owner) == kBaseTurn && IsAlerted(owner) && owner.airborne == 0 && inFront &&
      StageClearFlag == 0 && !IsEnemyBlocked(owner)) {
    const bool clusterQuiet = BackTrigger(owner, kClusterGunSlot) <= 0;
    // The cluster's own trigger slows the base: the period and offset go from 240/20 to 360/30.
    if (IsFireTurn(part, clusterQuiet ? 240 : 360, clusterQuiet ? 20 : 30, 1) &&
        IsOnScreenAt(part.x, part.y, 16) && part.trigger == 0) {
      part.trigger = 1;
      // The target angle is frozen when the sequence starts. The base does not follow the mech
      // during it.
      BaseTargetAngle(part) = g;
    }
  }
  if (WeaponTurn(owner) != kBaseTurn) part.fireTimer = 0;
  // While the walker is airborne or the mech is behind it, one count is taken off the fire timer
  // each frame.
  if (owner.airborne != 0 || !inFront) part.fireTimer -= 1;

  // Trigger states: 0 rests level, 1 turns toward the target, and 2 is set on arrival, which makes
  // the cluster guns fan out. The slot-3 gun sets 3 once fanned, and a gun that has finished
  // shooting sets 4, which returns the turn to the mortar.
  switch (part.trigger) {
    case 0:
      GunBaseRestMark(part) = 0;
      part.aimAngle = TurnAngleTowards(OwnerFacesLeft(part) ? 512 : 0, part.aimAngle, 16);
      break;
    case 1:
      part.aimAngle = TurnExactlyToward(BaseTargetAngle(part), part.aimAngle, 16);
      // The comparison uses the wrapped target, so an unwrapped stored angle still counts as
      // reached.
      if (part.aimAngle == WrapAngle(BaseTargetAngle(part))) part.trigger = 2;
      break;
    case 4:
      part.trigger = 0;
      WeaponTurn(owner) = 0;
      break;
    default:
      break;  // 2 and 3: the guns are at work
  }
  part.drawAngle = part.aimAngle;
}

// One of three guns on the base: the outer two fan out to +-64, then each
// fires three shots 6 frames apart.
void UpdateClusterGun(EnemyPart& part) {
  part.facing = 0;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  EnemyPart* base = part.parent;
  // Placement and recoil still run for a gun without a parent. Only the trigger logic and the aim
  // are skipped.
  if (base == nullptr) return;
  switch (part.trigger) {
    case 0:
      // At rest, the fan offset closes toward 0 at 8 per frame, and the frame and shot counters
      // are cleared for the next round.
      ClusterFanOffset(part) = ApproachDouble(ClusterFanOffset(part), 8, 0);
      if (base->trigger == 2) part.trigger = 1;
      ClusterFireFrames(part) = 0;
      ClusterShots(part) = 0;
      break;
    case 1:
      if (base->trigger == 3) part.trigger = 2;
      // List slot 1 fans to -64 and slot 3 to +64. Any other slot stays at 0, so the middle gun
      // points along the base. Only slot 3 moves the base on to state 3, after 8 frames of
      // fanning.
      if (part.listSlot == 1) {
        ClusterFanOffset(part) = ApproachDouble(ClusterFanOffset(part), 8, -64);
      } else if (part.listSlot == 3) {
        ClusterFanOffset(part) = ApproachDouble(ClusterFanOffset(part), 8, 64);
        if (ClusterFanOffset(part) == 64) base->trigger = 3;
      }
      break;
    case 2:
      ++ClusterFireFrames(part);
      if (ClusterFireFrames(part) % 6 == 0) {
        // Trace: on frame 6 the shot counter goes from 0 to 1 with no shot. Frames 12, 18 and 24
        // fire, with the counter at 1, 2 and 3. On frame 30 the counter reaches 5, the gun returns
        // to 0 and the base is set to 4.
        if (ClusterShots(part) >= 1 && ClusterShots(part) <= 3) {
          SpawnEnemyBullet(PartPointX(part, 43, 0, part.aimAngle),
                           PartPointY(part, 43, 0, part.aimAngle), 1.9, part.aimAngle,
                           BULLET_PLAIN, part.ownerSlot, 16, 0, 0, 0, 0);
          part.recoil = 6;
        }
        ++ClusterShots(part);
      }
      if (ClusterShots(part) > 4) {
        part.trigger = 0;
        base->trigger = 4;
      }
      break;
    default:
      break;
  }
  // Each gun's aim is the base's aim plus its fan offset, so the base's turning carries the whole
  // cluster.
  part.aimAngle = WrapAngle(base->aimAngle + ClusterFanOffset(part));
  part.drawAngle = part.aimAngle;
}

}  // namespace

void UpdateArea4Type01MultiGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // The variant is read once from the creation frame. Later frames no longer decide it.
    PartVariant(part) = part.frame;  // the variant
    part.state = PART_ACTIVE;
    switch (static_cast<int32_t>(PartVariant(part))) {
      case kTrooperGun:
        part.viewMargin = 48;
        break;
      case kBombMortar:
        part.viewMargin = 64;
        part.behindWhenRight = 1;
        // The mortar starts level for its facing so that its first rest turn is short.
        part.aimAngle = OwnerFacesLeft(part) ? 512 : 0;
        break;
      case kGunBase:
        part.viewMargin = 64;
        part.behindWhenLeft = 1;
        break;
      default:
        part.viewMargin = 64;
        part.behindWhenLeft = 1;
        ClusterSpread(part) = 64;  // the spread of the fan
        break;
    }
  }
  if (part.state != PART_ACTIVE) {
    // A part in any state other than active is freed at once. This file gives the multi-gun part
    // no death animation.
    part.state = PART_FREE;
    return;
  }
  switch (static_cast<int32_t>(PartVariant(part))) {
    case kTrooperGun:
      RunAimedGun(part, kTrooperGunSpec);
      break;
    case kBombMortar:
      UpdateBombMortar(part);
      break;
    case kGunBase:
      UpdateGunBase(part);
      break;
    default:
      UpdateClusterGun(part);
      break;
  }
}

// ---- type 2: the heavy walker's leg segments ---------------------------------------------

namespace {

constexpr int32_t kMiddleSegment = 1;
constexpr int32_t kFootSegment = 2;

void SetLegSegmentCircles(EnemyPart& part) {
  // The foot gets three hit circles and the other two segments get two. A segment number above 2
  // gets none.
  switch (LegSegment(part)) {
    case 0:
      SetEnemyPartHitCircle(part, 0, 29, 0, 0);
      SetEnemyPartHitCircle(part, 1, 13, 45, 0);
      break;
    case kMiddleSegment:
      SetEnemyPartHitCircle(part, 0, 16, 16, 0);
      SetEnemyPartHitCircle(part, 1, 13, 46, 0);
      break;
    case kFootSegment:
      SetEnemyPartHitCircle(part, 0, 16, 2, 0);
      SetEnemyPartHitCircle(part, 1, 7, 11, -23);
      SetEnemyPartHitCircle(part, 2, 7, 11, 23);
      break;
    default:
      break;
  }
}

}  // namespace

// The segments are armour of the walker: they touch the mech and crush, and
// shots on them are paid by the body. The wreck's legs hang loose.
void UpdateArea4Type02LegSegmentPart(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    LegSegment(part) = part.frame;
    // Pictures 0-2 are the left-facing segments and 3-5 the right-facing ones, so 3 is added when
    // the owner's facing is above 1.
    part.frame = LegSegment(part) + (owner.facing > 1 ? 3 : 0);
    part.shotTestMode = 2;
    part.damageMode = 0;
    part.crushes = 1;
    part.viewMargin = 80;
    // Only the foot segment gets a FootLength of 14. The others get 0.
    FootLength(part) = LegSegment(part) == kFootSegment ? 14 : 0;
    part.phase = TruncateAngle(part.drawAngle);
    SetLegSegmentCircles(part);
  }
  const bool left = IsFacingLeft(owner);
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    // The part's facing is the owner's facing reduced modulo 3.
    part.facing = static_cast<int16_t>(owner.facing % 3);
    part.frame = LegSegment(part) + (left ? 0 : 3);
    AnimateLegPair(owner, part, 16, 32, 244, 224, 64, 0, 8, 0);
    // A destroyed segment is animated once more and then enters PART_AFTER_DEATH with its frame
    // count restarted.
    if (part.state == PART_DESTROYED) {
      part.frameCount = 0;
      part.state = PART_AFTER_DEATH;
    }
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // After death, only a segment without a parent is placed on the owner.
  if (part.parent == nullptr) PlacePartOnOwner(part);
  // Upper segments (pictures 0 and 3) droop toward horizontal at 2 per frame. Middle segments (1
  // and 4) sway, and feet are left as they are.
  if (part.frame == 0 || part.frame == 3) {
    part.drawAngle = TurnAngleTowards(left ? 0 : 512, part.drawAngle, 2);
  } else if (part.frame == 1 || part.frame == 4) {
    SwayPart(part, TruncateAngle(part.attachX), 5, static_cast<int16_t>(left ? 512 : 0), 0);
  }
}

// ---- type 3: the heavy walker's turrets ------------------------------------------------------

namespace {

constexpr int32_t kTwinGunTurret = 0;
// Variants 0 and 3 are the two guns. Every other variant runs the missile hatch.
constexpr int32_t kAimedTurret = 3;

AimedGun MakeAimedTurret() {
  AimedGun g;
  g.rest = GunRest::kFacing;
  g.sideOffset = 0;
  g.secondOffset = 1;
  g.mirror = 1;
  g.muzzleAlong = 56;
  // Each arc is 320 units wide, 384..704 when facing left and 832..128 when facing right.
  g.arcLeftStart = 384;
  g.arcLeftEnd = 704;
  g.arcRightStart = 832;
  g.arcRightEnd = 128;
  g.period = 100;
  g.column = 1;
  g.onScreenMargin = 32;
  g.cooldown = 100;
  // The turret fires one rocket 7 frames into each 15-frame sequence.
  g.fireCount = 7;
  g.endCount = 16;
  g.shotKind = BULLET_ROCKET;
  g.shotSpeed = 2.8;
  g.spawnMargin = 16;
  g.cull = 0;
  g.recoil = 8;
  g.draw = GunDraw::kAim;
  return g;
}
const AimedGun kAimedTurretSpec = MakeAimedTurret();

// The twin gun starts from the aimed-turret spec with a slower period and cooldown of 120.
// UpdateTwinGun uses only the spec's placement, arc and start fields.
AimedGun MakeTwinGun() {
  AimedGun g = MakeAimedTurret();
  g.period = 120;
  g.cooldown = 120;
  return g;
}
const AimedGun kTwinGunSpec = MakeTwinGun();

// The twin gun sweeps from +80 to -80 across its aim while it fires pairs.
void UpdateTwinGun(EnemyPart& part) {
  Enemy& owner = *part.owner;
  const AimedGun& gun = kTwinGunSpec;
  double& sweep = TwinGunSweep(part);
  PlaceAimedGun(part, gun);
  if (IsIdle(owner)) part.aimAngle = TurnAngleTowards(OwnerFacesLeft(part) ? 512 : 0, part.aimAngle, kIdleTurn);
  const double wanted = WantedGunAngle(part, gun);
  if (MayStartGunSequence(part, gun, wanted)) part.trigger = 1;
  if (part.trigger > 0 && StageClearFlag == 0) {
    ++part.trigger;
    // From count 8 on, a pair of heavy bullets fires at each multiple of the scaled 15, at 58
    // along the sweep and 9 either side.
    if (part.trigger > 7 && part.trigger % ScaleByDifficulty(15, 1, false) == 0) {
      for (const double side : {-9.0, 9.0}) {
        SpawnEnemyBullet(GetRotatedX(part.x, 58, side, part.drawAngle),
                         GetRotatedY(GetPartVisualY(part), 58, side, part.drawAngle), 1.9,
                         part.drawAngle, BULLET_HEAVY, part.ownerSlot, 16, 0, 0, 0, 0);
      }
      part.recoil = 6;
    }
    // The sweep runs from +80 to -80 at the scaled step of 2.4 per frame, and reaching -80 ends
    // the sequence. With both values unscaled that takes 67 frames, with pairs at counts 15, 30,
    // 45 and 60.
    sweep = ApproachDouble(sweep, ScaleInverseByDifficulty(2.4, 1), -80);
    if (sweep == -80) part.trigger = 0;
  } else if (IsAlerted(owner)) {
    part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kIdleTurn);
    // Between sequences the sweep returns to +80 at 8 per frame while the aim tracks the mech.
    sweep = ApproachDouble(sweep, 8, 80);
  }
  // The sweep goes into drawAngle, with its sign flipped for the right-facing side. The pairs
  // leave along drawAngle, so they follow the sweep while aimAngle holds still.
  part.drawAngle = WrapAngle(part.aimAngle + (OwnerFacesLeft(part) ? sweep : -sweep));
}

// The hatch on the walker's back opens upward; the walker launches its
// pop-up missiles on the hatch's counts 10-30.
void UpdateMissileHatch(EnemyPart& part) {
  Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 1);
  // Facing 0 uses picture 1 and facing 3 uses picture 2. The facings between them set frame -1.
  if (owner.facing == 0) {
    part.frame = 1;
  } else if (owner.facing == 3) {
    part.frame = 2;
  } else {
    part.frame = -1;
  }
  IsPartLineOfSightBlocked(part, GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY()));
  // The hatch stays shut while the walker turns. Its rhythm is period 320 with offset 240.
  if (IsAlerted(owner) && !IsTurning(owner) && IsFireTurn(part, 320, 240, 1) &&
      TryStartPartFireCooldown(part, 40, 1) && IsOnScreenAt(part.x, part.y, 32)) {
    part.trigger = 1;
    HatchOpenFrames(part) = 0;
  }
  if (part.trigger <= 0) {
    part.aimAngle = TurnAngleTowards(0, part.aimAngle, 16);
  } else {
    ++part.trigger;
    // aimAngle here is the hatch's opening relative to the body. It opens to 256 for picture 1 and
    // to 768 otherwise.
    const double open = part.frame == 1 ? 256 : 768;
    // Opening moves 16 per frame, so a quarter turn takes 16 frames. Once open, the hatch holds
    // for 40 counted frames, then the trigger drops and it closes back to 0.
    if (HatchOpenFrames(part) == 0) part.aimAngle = TurnExactlyToward(open, part.aimAngle, 16);
    if (part.aimAngle == open) ++HatchOpenFrames(part);
    if (HatchOpenFrames(part) >= 40) part.trigger = 0;
  }
  part.drawAngle = WrapAngle(owner.bodyAngle + part.aimAngle);
}

}  // namespace

void UpdateArea4Type03TwinGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    PartVariant(part) = part.frame;  // the variant
    part.viewMargin = 64;
    if (PartVariant(part) == kTwinGunTurret || PartVariant(part) == kAimedTurret) {
      part.aimAngle = OwnerFacesLeft(part) ? 512 : 0;
    } else {
      // The hatch variants start with stride phase 0. The two guns start level for their facing.
      part.phase = 0;
    }
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (PartVariant(part) == kTwinGunTurret) {
    UpdateTwinGun(part);
  } else if (PartVariant(part) == kAimedTurret) {
    RunAimedGun(part, kAimedTurretSpec);
  } else {
    UpdateMissileHatch(part);
  }
}

// ---- types 4, 16 and 17: the walkers' legs ----------------------------------------------------

namespace {

Area4Leg MakeTallWalkerLeg(int32_t pictureOffset) {
  Area4Leg leg;
  leg.viewMargin = 48;
  leg.radius = 6;
  leg.stride = 13;
  leg.lift = 2;
  // A picture offset of -1 takes the creation frame. The armoured leg fixes it at 8. Otherwise
  // both specs are the same.
  leg.pictureOffset = pictureOffset;
  leg.sparksWhileDying = 1;
  return leg;
}
const Area4Leg kTallWalkerLeg = MakeTallWalkerLeg(-1);
const Area4Leg kArmouredLeg = MakeTallWalkerLeg(8);

// The armoured leg's pictures start at 8; the shield's parameter is below.
constexpr int32_t kArmouredLegPictures = 8;

}  // namespace

void UpdateArea4Type04LegPart(EnemyPart& part) { RunArea4Leg(part, kTallWalkerLeg); }

// Type 17 legs behave exactly like type 4 legs.
void UpdateArea4Type17LegPart(EnemyPart& part) { UpdateArea4Type04LegPart(part); }

// ---- type 5: the missile launcher --------------------------------------------------------------

void UpdateArea4Type05LauncherPart(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    PartVariant(part) = part.frame;  // 0 launcher, 1 its cover
    part.viewMargin = 64;
    if (PartVariant(part) != 0) {
      // The cover is drawn behind when facing right and the launcher behind when facing left.
      part.behindWhenRight = 1;
    } else {
      part.behindWhenLeft = 1;
    }
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  const bool left = OwnerFacesLeft(part);
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  if (PartVariant(part) != 0) {
    // The cover only faces the walker's way. Only variant 0 aims and fires.
    part.aimAngle = left ? 512 : 0;
  } else {
    MirrorPartAngles(part);
    if (IsIdle(owner)) part.aimAngle = TurnAngleTowards(left ? 512 : 0, part.aimAngle, kIdleTurn);
    // It aims a little above the mech: the missiles climb before they turn.
    const double raised = WrapAngle(AngleToPlayerFrom(PartPointX(part, 0, -2, part.aimAngle),
                                                      PartPointY(part, 0, -2, part.aimAngle)) +
                                    (left ? 32 : -32));
    // Each arc is 256 units wide, 448..704 when facing left and 832..64 when facing right.
    const double wanted = ClampToOwnerArc(part, raised, 448, 704, 832, 64);
    IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(wanted));
    if (IsAlerted(owner) && IsFireTurn(part, 160, 40, 1) &&
        IsWithinAngle(wanted, part.aimAngle, 64) &&
        TryStartPartFireCooldownSplit(part, 39, 160, 1) && part.trigger == 0) {
      part.trigger = 1;
      SalvoCount(part) = 0;
    }
    if (part.trigger > 0) {
      ++part.trigger;
      // From count 20, the salvo counter rises at each multiple of the scaled 10. Counts 1-4
      // launch a missile, 5 launches none, and 6 ends the salvo. Unscaled, missiles leave at
      // counts 20, 30, 40 and 50, and the salvo ends at 70.
      if (part.trigger >= 20 && part.trigger % ScaleByDifficulty(10, 1, false) == 0) {
        ++SalvoCount(part);
        if (SalvoCount(part) < 5) {
          SpawnEnemyMissile(kWaypointMissile, PartPointX(part, 58, -2, part.aimAngle),
                            PartPointY(part, 58, -2, part.aimAngle),
                            WrapAngle(part.aimAngle + MissileAngleNudge(part)), part.ownerSlot);
          part.recoil = 6;
          int32_t& nudge = MissileAngleNudge(part);
          // The nudge cycles 0..5 and is not reset when a salvo starts, so successive missiles,
          // even across salvos, leave a step apart.
          nudge = nudge + 1 >= 6 ? 0 : nudge + 1;
        }
        if (SalvoCount(part) == 6) part.trigger = 0;
      }
    } else if (IsAlerted(owner)) {
      part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kIdleTurn);
    }
  }
  part.drawAngle = WrapAngle(part.aimAngle + (left ? 512 : 0));
}

// ---- type 6: the small turret's gun --------------------------------------------------------------

namespace {

AimedGun MakeTurretGun() {
  AimedGun g;
  g.rest = GunRest::kBody;
  g.sideOffset = 0;
  g.mirror = 0;
  g.muzzleAlong = 33;
  // The half circle about the way the turret's body points.
  g.arcLeftStart = g.arcRightStart = 768;
  g.arcLeftEnd = g.arcRightEnd = 256;
  g.period = 40;
  g.column = 0;
  g.fifthSlot = 1;
  g.cooldown = 40;
  // One bullet 7 frames into each 15-frame sequence, with the short period of 40 and the
  // fifth-slot flag on.
  g.fireCount = 7;
  g.endCount = 16;
  g.shotKind = BULLET_PLAIN;
  g.shotSpeed = 2.6;
  g.spawnMargin = 16;
  g.cull = 1;
  g.recoil = 6;
  g.draw = GunDraw::kAim;
  return g;
}
const AimedGun kTurretGunSpec = MakeTurretGun();

}  // namespace

void UpdateArea4Type06GunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // The part is made active here because RunAimedGun does nothing for a part still in
    // PART_CREATED.
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
    part.frame = 0;
  }
  RunAimedGun(part, kTurretGunSpec);
}

// ---- type 7: the large turret's sweeping gun --------------------------------------------------------

void UpdateArea4Type07GunPart(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 64;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  if (IsIdle(owner)) part.aimAngle = TurnAngleTowards(owner.bodyAngle, part.aimAngle, kIdleTurn);
  // The arc is 176 units either side of owner.bodyAngle. 1024 - 176 is its lower end.
  const double wanted = ClampAngleToArc(AngleToPlayerFrom(part.x, GetPartVisualY(part)),
                                        1024 - 176, 176, owner.bodyAngle);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(wanted));
  // The period is 128 scaled, with no offset, so the sequence can start on counts where the
  // remainder is 0.
  if (IsAlerted(owner) && part.fireTimer % ScaleByDifficulty(128, 1, false) == 0 &&
      IsWithinAngle(wanted, part.aimAngle, 64) && TryStartPartFireCooldown(part, 32, 1) &&
      IsOnScreenAt(part.x, part.y, 16) && part.trigger == 0) {
    part.trigger = 1;
  }
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kIdleTurn);
    // Between bursts the two sweeps reset to their start ends, left to +80 and right to -80, at 8
    // per frame.
    LeftSweep(part) = ApproachDouble(LeftSweep(part), 8, 80);
    RightSweep(part) = ApproachDouble(RightSweep(part), 8, -80);
    // The sweep runs toward the mech's side of the turret.
    SweepsRight(part) = owner.x <= PlayerAimX() ? 1 : 0;
  } else if (part.trigger > 0) {
    ++part.trigger;
    // From count 8, a heavy bullet fires at each multiple of the scaled 12, 52 along drawAngle.
    if (part.trigger > 7 && part.trigger % ScaleByDifficulty(12, 1, false) == 0) {
      SpawnEnemyBullet(GetRotatedX(part.x, 52, 0, part.drawAngle),
                       GetRotatedY(GetPartVisualY(part), 52, 0, part.drawAngle), 2.4,
                       part.drawAngle, BULLET_HEAVY, part.ownerSlot, 16, 0, 0, 0, 0);
      part.recoil = 12;
    }
    const double sweep = ScaleInverseByDifficulty(2.4, 1);
    // Both sweeps cross at the same scaled step, so when left reaches -80 the right has reached
    // +80. Unscaled, that is 67 frames.
    LeftSweep(part) = ApproachDouble(LeftSweep(part), sweep, -80);
    RightSweep(part) = ApproachDouble(RightSweep(part), sweep, 80);
    if (LeftSweep(part) == -80) part.trigger = 0;
  }
  // SweepsRight picks which sweep drives the picture. The draw angle follows its target at only 12
  // per frame, so the picture and its bullets lag behind the sweep.
  const double sweep = SweepsRight(part) == 1 ? RightSweep(part) : LeftSweep(part);
  SweepDrawTarget(part) = WrapAngle(part.aimAngle + sweep);
  part.drawAngle = TurnAngleTowards(SweepDrawTarget(part), part.drawAngle, 12);
}

// ---- type 16: the armoured walker's legs and shield --------------------------------------------

namespace {

// The shield parries until it has taken 1100 damage.
constexpr int32_t kShieldHp = 20000;
// 20000 - 1100 = 18900. The break happens the first frame the HP is at or below this.
constexpr int32_t kArmouredShieldBreaksAt = 18900;

void UpdateShield(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 96;
    // The shield starts with kShieldHp. The damageMode of 2 marks it unbroken until the check
    // below.
    SetEnemyPartHitPoints(part, kShieldHp, 0);
    part.shotTestMode = 2;
    part.damageMode = 2;
    const int16_t xs[6] = {-28, -10, 8, 26, 44, 62};
    // Six circles of radius 11, spaced 18 apart from -28 to 62, at 29.
    for (int16_t i = 0; i < 6; ++i) SetEnemyPartHitCircle(part, i, 11, xs[i], 29);
    part.behindWhenLeft = 1;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  // The break runs once, because damageMode becomes 1. A medium explosion marks it.
  if (part.damageMode == 2 && part.hp <= kArmouredShieldBreaksAt) {
    part.shotTestMode = 0;
    part.damageMode = 1;
    SpawnMediumExplosion(part.x, part.y, true);
  }
  const bool broken = part.damageMode == 1;
  // A broken shield keeps its trigger at 0, so it stays in the lowered branch with shotTestMode 0
  // and no longer stops shots.
  if (broken) part.trigger = 0;
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  if (IsTurning(owner)) part.trigger = 0;
  MirrorPartAngles(part);
  // A raised shield slides to -6 at 4 per frame and turns to 768. Only in this state is it
  // shot-tested. Lowered, it slides to 8 and rests level.
  if (part.trigger != 0) {
    part.attachX = ApproachDouble(part.attachX, 4, -6);
    part.aimAngle = TurnAngleTowards(768, part.aimAngle, 16);
    part.frame = 1;
    part.shotTestMode = 2;
  } else {
    part.attachX = ApproachDouble(part.attachX, 4, 8);
    part.aimAngle = TurnAngleTowards(OwnerFacesLeft(part) ? 512 : 0, part.aimAngle, 16);
    part.frame = 0;
    part.shotTestMode = 0;
  }
  part.drawAngle = WrapAngle(part.aimAngle + (OwnerFacesLeft(part) ? 512 : 0));
  // The broken picture 2 replaces whichever picture the raise state chose.
  if (broken) part.frame = 2;
}

}  // namespace

void UpdateArea4Type16ArmouredLegPart(EnemyPart& part) {
  // At creation, a frame of 8 or more marks a leg. After that the stored LegPictureOffset, which
  // RunArea4Leg sets to 8 for these legs, decides it.
  const bool leg = part.state == PART_CREATED ? part.frame >= kArmouredLegPictures
                                              : LegPictureOffset(part) >= kArmouredLegPictures;
  if (leg) {
    RunArea4Leg(part, kArmouredLeg);
  } else {
    UpdateShield(part);
  }
}

// ---- type 18: the beam cannon -------------------------------------------------------------------

namespace {

constexpr int16_t kBeamFiringCount = 70;
constexpr int32_t kCannonChargeLink = 0;
constexpr int32_t kCannonFiringLink = 18;

void FireCannonBeam(EnemyPart& part, int32_t link) {
  // The beam starts 80 along the cannon and 9 to the side, with the side flipped by facing. The
  // link number is passed to FireLinkedBeam as it stands.
  FireLinkedBeam(part, 80, OwnerFacesLeft(part) ? -9 : 9, link);
}

}  // namespace

void UpdateArea4Type18BeamCannonPart(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    PartVariant(part) = part.frame;  // 0 cannon, 1 its front piece
    if (PartVariant(part) == 0) {
      part.viewMargin = 80;
      part.behindWhenLeft = 1;
    } else {
      part.behindWhenRight = 1;
    }
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  const bool left = OwnerFacesLeft(part);
  MountPartOnOwner(part, 2, 0);
  if (PartVariant(part) != 0) {
    part.aimAngle = left ? 512 : 0;
  } else {
    if (IsIdle(owner)) part.aimAngle = TurnAngleTowards(left ? 512 : 0, part.aimAngle, kIdleTurn);
    const double wanted =
        ClampToOwnerArc(part, AngleToPlayerFrom(PartPointX(part, 0, -9, part.aimAngle),
                                                PartPointY(part, 0, -9, part.aimAngle)),
                        320, 704, 832, 192);
    IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(wanted));
    // The trigger counts down from chargeStart. It must be at least 70 for the firing beam's count
    // to be reached.
    const int32_t chargeStart = ScaleIntervalLowDifficulty(120);
    if (IsAlerted(owner) && IsFireTurn(part, 190, 40, 1) &&
        IsWithinAngle(wanted, part.aimAngle, 64) &&
        TryStartPartFireCooldownSplit(part, 39, 190, 1) && part.trigger == 0) {
      // The sequence starts by loading the trigger with the charge length instead of 1.
      part.trigger = static_cast<int16_t>(chargeStart);
      SalvoCount(part) = 0;
    }
    if (part.trigger > 0) {
      // BeamSlowAimFrames is held at 40 for the whole sequence and runs down 1 per frame after it
      // ends.
      BeamSlowAimFrames(part) = 40;
      // The charge sound and link fire on the first frame. With an unscaled 120, the beam fires 50
      // frames later at count 70 and burns until the count reaches 0.
      if (part.trigger == chargeStart) {
        PlaySoundEffect(SE_ENEMY_CHARGE);
        FireCannonBeam(part, kCannonChargeLink);
      }
      if (part.trigger == kBeamFiringCount) {
        PlaySoundEffect(SE_ENEMY_BEAM2);
        BeamBurning(part) = 1;
        FireCannonBeam(part, kCannonFiringLink);
      }
      // The aim does not turn while the count runs, so the beam keeps the angle it started at.
      --part.trigger;
    } else {
      BeamBurning(part) = 0;
      BeamSlowAimFrames(part) = ApproachInt(BeamSlowAimFrames(part), 1, 0);
      if (IsAlerted(owner)) part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kIdleTurn);
    }
  }
  // The cannon picture is drawn with a half turn added when facing left, like the other mirrored
  // parts.
  part.drawAngle = WrapAngle(part.aimAngle + (left ? 512 : 0));
}
