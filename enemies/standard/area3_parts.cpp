// The standard enemy parts of AREA 3.
#include "enemies/standard/area3_parts.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/part_motion.h"
#include "enemies/standard/area3_enemies.h"
#include "world/draw_calls.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Gravity of a foot that falls after its walker died (single precision).
constexpr double kDeadFootGravity = 0.24f;

// Guns in this file aim at the player's hit circle 0: the X here and the Y below feed every
// angle-to-player and line-of-sight test.
double PlayerCircleX() { return GetPlayerHitCircleX(0); }
double PlayerCircleY() { return GetPlayerHitCircleY(0); }

// Facing values 0 and 1 count as left; every mirrored choice below (pictures, aim, leg offsets)
// follows this one test.
bool FacesLeft(const Enemy& owner) { return owner.facing < 2; }
// Parts at or above kFrontBrightness are the front-listed ones; the trooper's leg code lets only
// the other, back-listed leg move the body.
bool IsInFrontList(const EnemyPart& part) { return part.brightness >= kFrontBrightness; }

// The muzzle: the part's position (at its drawn height) moved along an angle.
double MuzzleX(const EnemyPart& part, double distance, double angle) {
  // X starts from the part's record x, while MuzzleY starts from GetPartVisualY, so bullets leave
  // where the part is drawn, including any visual sink.
  return GetRotatedX(part.x, distance, 0, angle);
}
double MuzzleY(const EnemyPart& part, double distance, double angle) {
  return GetRotatedY(GetPartVisualY(part), distance, 0, angle);
}

// The bullet is credited to the part's ownerSlot. The returned pointer is ignored by every caller
// in this file.
EnemyBullet* FireFromMuzzle(EnemyPart& part, double distance, double along, double speed,
                            double direction, int32_t kind, double margin, uint8_t rawSpeed,
                            uint8_t cull) {
  return SpawnEnemyBullet(MuzzleX(part, distance, along), MuzzleY(part, distance, along), speed,
                          direction, kind, part.ownerSlot, margin, rawSpeed, 0, cull, 0);
}

// A burst of fire and smoke where a part breaks off: the picture turned at
// random, not moving.
void SpawnFireball(int16_t kind, double x, double y) {
  // A random turn per burst keeps several breaks in one place from looking alike.
  const int16_t angle = RandomAngle();
  SpawnEffect(kind, x, y, angle, 0, 0.0, 1, 1.0);
}

// The angle a gun of the mirrored kind is drawn with: its pictures face left.
double MirroredDrawAngle(const EnemyPart& part) {
  // Right-facing parts (facing 2 and up) add 512 because their pictures face left. For example,
  // aim 0 on facing 2 is drawn at 512, and aim 528 on facing 0 is drawn at 528.
  return WrapAngle(part.aimAngle + (part.facing < 2 ? 0 : 512));
}

// ---- type 2: the heavy walker --------------------------------------------------

constexpr int32_t kLegRoot = 0;
// The piece numbers come from the part's frame at creation and are kept in HeavyWalkerPiece. Leg
// pieces 0-2 also pick pictures 0-2 when facing left and 3-5 when facing right.
constexpr int32_t kLegMiddle = 1;
constexpr int32_t kLegFoot = 2;
constexpr int32_t kBeamGun = 6;
constexpr int32_t kHeavyGun = 7;
// The beam sequence: arming waits for the heavy gun, then the charge beam at
// T, the burning beam from 90 down.
constexpr int32_t kBeamArmWait = 60;
constexpr int16_t kBeamFireCount = 90;
// The beam gun may arm once per 480 frames of its fireTimer, in the frame where the remainder is
// kBeamArmTime.
constexpr int32_t kBeamPeriod = 480;
constexpr int32_t kBeamArmTime = 80;
// These two link values go to FireLinkedBeam: the first with the charge beam, the second with the
// burning beam.
constexpr int32_t kChargeLink = 0;
constexpr int32_t kFiringLink = 30;

// The owner's facing is copied first because placement, offsets and angle mirroring all read the
// part's facing. The order is: place, then recoil and offsets, then mirror.
void MountOnOwner(EnemyPart& part, Enemy& owner, double side, uint8_t secondOffset) {
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(side, part, secondOffset);
  MirrorPartAngles(part);
}

// Aim along the body, turned by 512 when facing left. For example, bodyAngle 16 facing left gives
// 528.
double OwnerAim(const Enemy& owner) {
  return WrapAngle(owner.bodyAngle + (FacesLeft(owner) ? 512 : 0));
}

void FireBeam(EnemyPart& part, int32_t link) {
  FireLinkedBeam(part, 40, 0, link);
}

// The trigger is a countdown. Arming sets it to t+60 and it waits there. Once the heavy gun's
// cooldown is 0 it drops to t, where the charge beam fires. At 90 the burning beam fires. It then
// counts down to 0.
void UpdateBeamGun(EnemyPart& part, Enemy& owner) {
  MountOnOwner(part, owner, 0, 1);
  part.aimAngle = OwnerAim(owner);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(part.aimAngle));
  // With t at 140, the charge beam fires at 140 and the burning beam 50 frames later at 90.
  // BeamBurning then stays 1 until the trigger reaches 0.
  const int32_t t = ScaleIntervalLowDifficulty(140);
  // Arming needs an alerted owner that is not turning, the right timer phase, no countdown already
  // running, and the part on screen within a 128 margin.
  if (owner.awareness == kAwarenessAlerted && !IsTurning(owner) &&
      part.fireTimer % kBeamPeriod == kBeamArmTime && part.trigger == 0 &&
      !IsOffScreen(part.x, GetPartVisualY(part), 128, 1)) {
    part.trigger = static_cast<int16_t>(t + kBeamArmWait);
  }
  // Without a heavy gun listed on the owner, the wait ends at once.
  if (part.trigger == t + kBeamArmWait) {
    // The beam waits while the heavy gun's own cooldown runs.
    const EnemyPart* heavy = GetListedPart(owner, owner.partListA[kHeavyGunSlot]);
    if (heavy == nullptr || HeavyGunCooldown(*heavy) == 0) part.trigger = static_cast<int16_t>(t);
  } else if (part.trigger >= 1) {
    BeamSlowAimFrames(part) = 40;
    if (part.trigger == t) {
      PlaySoundEffect(SE_ENEMY_CHARGE);
      FireBeam(part, kChargeLink);
    }
    if (part.trigger == kBeamFireCount) {
      PlaySoundEffect(SE_ENEMY_BEAM2);
      FireBeam(part, kFiringLink);
      // The heavy gun kicks back with the beam, though it fires nothing itself.
      if (EnemyPart* heavy = GetListedPart(owner, owner.partListA[kHeavyGunSlot])) heavy->recoil = 8;
      BeamBurning(part) = 1;
    }
    --part.trigger;
  } else {
    BeamBurning(part) = 0;
    BeamSlowAimFrames(part) = ApproachInt(BeamSlowAimFrames(part), 1, 0);
  }
  part.drawAngle = MirroredDrawAngle(part);
}

// The cooldown falls by one per frame to 0. UpdateBeamGun reads the same counter and holds its
// armed beam until it is 0.
void UpdateHeavyGun(EnemyPart& part, Enemy& owner) {
  HeavyGunCooldown(part) = ApproachInt(HeavyGunCooldown(part), 1, 0);
  MountOnOwner(part, owner, 0, 1);
  part.aimAngle = OwnerAim(owner);
  // A turning owner cancels any pending shot. Otherwise any positive trigger fires one large
  // bullet this frame and is cleared.
  if (IsTurning(owner)) part.trigger = 0;
  if (part.trigger > 0) {
    FireFromMuzzle(part, 43, part.aimAngle, 3.2, part.aimAngle, BULLET_LARGE, 80, 0, 1);
    part.recoil = 6;
    // The cooldown set here also keeps the beam gun from leaving its wait.
    HeavyGunCooldown(part) = ScaleByDifficulty(40, 0, IsOwnerEveryFifthSlot(part));
    part.trigger = 0;
  }
  part.drawAngle = MirroredDrawAngle(part);
}

// Only the middle and foot pieces get circles, three each; the root gets none here. The last
// argument is the y offset that FlipHeavyLegCircles rewrites.
void SetHeavyLegCircles(EnemyPart& part) {
  if (HeavyWalkerPiece(part) == kLegMiddle) {
    SetEnemyPartHitCircle(part, 0, 24, -4, -1);
    SetEnemyPartHitCircle(part, 1, 18, 33, -9);
    SetEnemyPartHitCircle(part, 2, 13, 54, -10);
  } else if (HeavyWalkerPiece(part) == kLegFoot) {
    SetEnemyPartHitCircle(part, 0, 17, 2, 4);
    SetEnemyPartHitCircle(part, 1, 27, 47, 16);
    SetEnemyPartHitCircle(part, 2, 11, 61, 48);
  }
}

// The circles' y offsets flip with the leg's pictures for the right-facing pose.
void FlipHeavyLegCircles(EnemyPart& part) {
  // Frames 0-2 are the left pictures and keep their offsets; frames 3-5 negate them. For example,
  // a right-facing foot on frame 5 gets -4, -16 and -48.
  const int sign = part.frame < 3 ? 1 : -1;
  if (HeavyWalkerPiece(part) == kLegMiddle) {
    part.hitOffsetY[0] = static_cast<int16_t>(-1 * sign);
    part.hitOffsetY[1] = static_cast<int16_t>(-9 * sign);
    part.hitOffsetY[2] = static_cast<int16_t>(-10 * sign);
  } else if (HeavyWalkerPiece(part) == kLegFoot) {
    part.hitOffsetY[0] = static_cast<int16_t>(4 * sign);
    part.hitOffsetY[1] = static_cast<int16_t>(16 * sign);
    part.hitOffsetY[2] = static_cast<int16_t>(48 * sign);
  }
}

// Active and destroyed segments animate as a pair with a ±48 offset by facing. A destroyed segment
// then moves to PART_AFTER_DEATH, with frameCount reset, so the wreck keeps its legs instead of
// freeing them.
void UpdateHeavyLegSegment(EnemyPart& part, Enemy& owner) {
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    part.facing = static_cast<int16_t>(owner.facing % 3);
    part.frame = HeavyWalkerPiece(part) + (FacesLeft(owner) ? 0 : 3);
    FlipHeavyLegCircles(part);
    AnimateLegPair(owner, part, 15, 0, 288, 160, 64, 0, 8,
                   static_cast<int16_t>(FacesLeft(owner) ? -48 : 48));
    if (part.state == PART_DESTROYED) {
      part.frameCount = 0;
      part.state = PART_AFTER_DEATH;
    }
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // The legs of the wreck hang loose.
  if (part.parent == nullptr) PlacePartOnOwner(part);
  // In the wreck, root pieces (frames 0 and 3) turn toward 0 or 512 at 2 per frame, and middle
  // pieces sway. Feet get no further motion here.
  if (part.frame == 0 || part.frame == 3) {
    part.drawAngle = TurnAngleTowards(FacesLeft(owner) ? 0 : 512, part.drawAngle, 2);
  } else if (part.frame == 1 || part.frame == 4) {
    SwayPart(part, TruncateAngle(part.attachX), 5, static_cast<int16_t>(FacesLeft(owner) ? 512 : 0), 0);
  }
}

// ---- walker legs -----------------------------------------------------------------

struct WalkerLegKind {
  // These are a walker leg's fixed settings. footLength is given only to foot pictures (frame
  // above 3), step goes to AnimateWalkerLegs, and ceiling is passed to it twice.
  int16_t viewMargin;
  int16_t footLength;
  int16_t step;
  uint8_t ceiling;
};

// A created leg takes its settings and starting phase and becomes active without animating that
// frame. A destroyed leg leaves one small fireball and is freed at once, with no wreck phase.
void UpdateWalkerLeg(EnemyPart& part, const WalkerLegKind& kind) {
  Enemy* owner = part.owner;
  if (owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.viewMargin = kind.viewMargin;
    part.phase = TruncateAngle(part.drawAngle);
    if (part.frame > 3) FootLength(part) = kind.footLength;
    part.drawWhileTurning = 1;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;
  // The leg animation gets three quarters of the stored foot length.
  AnimateWalkerLegs(*owner, part, kind.step, 448, 320, 128, 64, 256, -1, kind.ceiling,
                    FootLength(part) * 0.75, kind.ceiling);
  if (part.state == PART_DESTROYED) {
    part.frameCount = 0;
    SpawnFireball(EFFECT_FIREBALL_SMALL, part.x, part.y);
    part.state = PART_FREE;
  }
}

// ---- type 14: the twelve-legged walker's legs ------------------------------------

constexpr int16_t kFirstUpperLeg = 6;
// Upper legs are list slots from 6 up. Their pictures sit 6 above the lower legs' pictures, and
// their update shifts the frame down and back around the shared animation.
constexpr int32_t kUpperLegPictures = 6;

// Lower legs become wreck pieces when destroyed. A foot falls to the ground under its tip, and
// other segments are hidden until legFlag frees them.
void UpdateLowerChainLeg(EnemyPart& part, Enemy& owner) {
  const bool foot = part.frame > 3;
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    AnimateWalkerLegs(owner, part, 8, 448, 320, 128, 64, 256, 0, 0, FootLength(part) * 0.75, 0);
    if (part.state == PART_DESTROYED) {
      part.frameCount = 0;
      part.state = PART_AFTER_DEATH;
      if (foot) {
        // Where the tip of the foot will come to rest.
        int16_t hint = 0;
        const double length = FootLength(part);
        // The rest height is the ground found at the foot's tip, which lies length units along
        // drawAngle from the part.
        FootRestY(part) = TruncateToInt(FindGroundY(part.x + CosOfAngle(part.drawAngle) * length,
                                                    part.y, 0, SinOfAngle(part.drawAngle) * length,
                                                    hint, false));
        // The fall speed starts at 0 and grows by kDeadFootGravity each frame. After four frames
        // the foot has dropped 0 + 0.24 + 0.48 + 0.72 = 1.44, and it is clamped to the rest
        // height.
        part.auxAccumulator = 0;
        FallingFootY(part) = part.y;
      }
    }
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // frameCount was reset at the change of state, so this burst comes once, early in the wreck.
  if (part.frameCount == 1) SpawnFireball(EFFECT_FIREBALL_TINY, part.x, part.y);
  if (foot) {
    if (FootRestY(part) > FallingFootY(part)) {
      FallingFootY(part) += part.auxAccumulator;
      part.auxAccumulator += kDeadFootGravity;
      if (FallingFootY(part) > FootRestY(part)) FallingFootY(part) = FootRestY(part);
    }
    part.y = FallingFootY(part);
  } else {
    part.frame = -1;  // only the feet stay in sight
  }
  // legFlag 1 ends the wreck: the part is freed, and a foot leaves one more small burst.
  if (part.legFlag == 1) {
    if (foot) SpawnFireball(EFFECT_FIREBALL_TINY, part.x, part.y);
    part.state = PART_FREE;
  }
}

// Only active or destroyed upper legs update. A destroyed one is freed at once. The frame is still
// shifted back by 6 afterwards, so its picture number stays in the upper range.
void UpdateUpperChainLeg(EnemyPart& part, Enemy& owner) {
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;
  part.frame -= kUpperLegPictures;
  AnimateWalkerLegs(owner, part, 8, 448, 320, 128, 64, 256, 0, 0, FootLength(part) * 0.75, 1);
  if (part.state == PART_DESTROYED) {
    part.frameCount = 0;
    SpawnFireball(EFFECT_FIREBALL_SMALL, part.x, part.y);
    part.state = PART_FREE;
  }
  part.frame += kUpperLegPictures;
}

// ---- type 15: the twin turret ----------------------------------------------------

constexpr int32_t kTurret = 0;

// Any state other than created or active frees the turret. There is no wreck.
void UpdateTurret(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  const double px = PlayerCircleX();
  const bool playerRight = px > part.x;
  // The turret swings toward the player's side at 16 per frame. It can arm only while squarely at
  // 0 or 512.
  part.drawAngle = TurnAngleTowards(playerRight ? 0 : 512, part.drawAngle, 16);
  // The line-of-sight test starts 64 units ahead of the turret on the player's side.
  const double eyeX = part.x + (playerRight ? 64 : -64);
  IsPartLineOfSightBlocked(part, GetAngleTo(eyeX, GetPartVisualY(part), px, PlayerCircleY()));

  // Difficulty 0 uses column 0 with offset 150, difficulty 1 uses column 1 with offset 70, and any
  // other uses column 1 with offset 60. Both the period 200 and the offset go through
  // ScaleByDifficulty.
  int16_t column = 1;
  int32_t offset = 60;
  switch (GetDifficulty()) {
    case 0:
      column = 0;
      offset = 150;
      break;
    case 1:
      offset = 70;
      break;
    default:
      break;
  }
  if ((part.drawAngle == 0 || part.drawAngle == 512) &&
      part.fireTimer % ScaleByDifficulty(200, column, false) ==
          ScaleByDifficulty(offset, column, false) &&
      TryStartPartFireCooldown(part, 50, column) && !IsOffScreen(part.x, part.y, 48, 1) &&
      part.trigger == 0) {
    part.trigger = 1;
  }
  // Once started, the trigger counts up each frame and resets after 47. The guns read counts 12,
  // 24 and 36, so one volley is three shots per gun.
  if (part.trigger > 0) {
    ++part.trigger;
    if (part.trigger > 47) part.trigger = 0;
  }
}

// Each gun keeps its mounting angle on the turret in aimAngle and is drawn at the turret's angle
// plus that.
void UpdateTurretGun(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 48;
    part.aimAngle = part.drawAngle;  // its angle on the turret
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  const EnemyPart* turret = part.parent;
  // Without a parent turret the angle is 0 and the count is 0, so the gun never fires.
  const double turretAngle = turret != nullptr ? turret->drawAngle : 0.0;
  part.drawAngle = WrapAngle(turretAngle + part.aimAngle);
  const int16_t count = turret != nullptr ? turret->trigger : 0;
  if (count == 12 || count == 24 || count == 36) {
    FireFromMuzzle(part, 36, part.drawAngle, 1.5, part.drawAngle, BULLET_BOUNCING, 16, 0, 0);
    part.recoil = 12;
  }
}

// ---- type 5: the two-piece gun ----------------------------------------------------

double WalkerGunWantedAngle(const EnemyPart& part, const Enemy& owner) {
  if (owner.awareness == kAwarenessIdle) return FacesLeft(owner) ? 512 : 0;
  const double a = GetAngleTo(part.x, GetPartVisualY(part), PlayerCircleX(), PlayerCircleY());
  return FacesLeft(owner) ? ClampAngleToArc(a, 320, 704, owner.bodyAngle)
                          : ClampAngleToArc(a, 832, 192, owner.bodyAngle);
}

// The trigger runs 1 to 8. The shot leaves at 4 and the trigger clears at 8. While it runs the
// barrel does not turn; otherwise an alerted barrel turns at 4.8 per frame.
void UpdateWalkerBarrel(EnemyPart& part, Enemy& owner, double wanted) {
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  MirrorPartAngles(part);
  IsPartLineOfSightBlocked(part, TruncateAndWrapAngle(wanted));
  const bool alerted = owner.awareness == kAwarenessAlerted;
  // A shot also needs the owner on the ground and not blocked, and the barrel within 64 of the
  // wanted angle.
  if (alerted && owner.airborne == 0 && !IsEnemyBlocked(owner) &&
      part.fireTimer % ScaleByDifficulty(60, 0, IsOwnerEveryFifthSlot(part)) == 0 &&
      std::abs(GetAngleDifference(wanted, part.aimAngle)) <= 64 &&
      TryStartPartFireCooldown(part, 30, 0) && part.trigger == 0) {
    part.trigger = 1;
  }
  // In the air the gun's patience does not grow.
  if (owner.airborne != 0) --part.fireTimer;
  // During stage clear a started trigger stays frozen, and the barrel keeps turning if alerted.
  if (part.trigger > 0 && StageClearFlag == 0) {
    ++part.trigger;
    if (part.trigger == 4) {
      FireFromMuzzle(part, 27, part.aimAngle, 2.1, part.aimAngle, BULLET_PLAIN, 16, 0, 1);
      part.recoil = 6;
    }
    if (part.trigger == 8) part.trigger = 0;
  } else if (alerted) {
    part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, 4.8);
  }
}

// Param 2 marks the ceiling mount. While the owner turns, the mount snaps to 768 on the ceiling or
// 256 on the floor.
void UpdateWalkerMount(EnemyPart& part, const Enemy& owner, double wanted, int32_t param) {
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  const bool ceiling = param == 2;
  if (IsTurning(owner)) {
    part.aimAngle = ceiling ? 768 : 256;
    return;
  }
  // The mount stands square to the barrel's line.
  const bool plus = ceiling == FacesLeft(owner);
  part.aimAngle = TurnAngleTowards(WrapAngle(wanted + (plus ? 256 : -256)), part.aimAngle, 2);
}

}  // namespace

// ---- type 0 and 18: trooper legs ------------------------------------------------------

void UpdateArea3Type00LegPart(EnemyPart& part) {
  // Type 0 and 18 leg parts run the trooper's leg animation. The back leg also sets the trooper's
  // bob, its slope sink and its secondary angle.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    // The creation frame is kept as an offset and removed around AnimateLegPart, so the animation
    // always sees pictures from 0. An offset of 0 uses the (4, 6) animation, and any other uses
    // (6, 12).
    LegPictureOffset(part) = part.frame;
    part.viewMargin = part.frame != 0 ? 48 : 24;
    part.phase = TruncateAngle(part.drawAngle);
  }
  part.frame -= LegPictureOffset(part);
  if (LegPictureOffset(part) == 0) {
    AnimateLegPart(owner, part, 4, 6, 1);
  } else {
    AnimateLegPart(owner, part, 6, 12, 1);
  }
  if (part.state == PART_ACTIVE) {
    // Only the back leg writes the owner's bob: |8·cos(phase)| plus half the landing stun, or 0
    // while turning.
    const bool back = !IsInFrontList(part);
    if (back) {
      owner.visualOffsetY =
          IsTurning(owner)
              ? 0
              : static_cast<int16_t>(std::abs(TruncateToInt(8 * CosTable[WrapAngleInt(part.phase)])) +
                                     owner.landingStun / 2);
    }
    // The body sinks on a slope by half its height below.
    part.visualOffsetY = static_cast<int16_t>(
        std::abs(TruncateToInt((owner.boxDown / 2) * SinTable[WrapAngleInt(owner.targetAngle)])));
    // For example, with boxDown 20 and a target angle whose sine is 0.5, the leg sinks 5. The back
    // leg adds this 5 to the bob.
    if (back) {
      owner.visualOffsetY = static_cast<int16_t>(owner.visualOffsetY + part.visualOffsetY);
      owner.secondaryAngle = part.phase;
    }
  }
  part.frame += LegPictureOffset(part);
}

// Type 18 shares the type 0 leg unchanged.
void UpdateArea3Type18LegPart(EnemyPart& part) { UpdateArea3Type00LegPart(part); }

// ---- type 1: trooper rifle ------------------------------------------------------------

void UpdateArea3Type01BarrelPart(EnemyPart& part) {
  // The rifle is created pointing straight ahead. Any state other than active frees it.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.viewMargin = 16;
    part.aimAngle = FacesLeft(owner) ? 512 : 0;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  MountOnOwner(part, owner, 0, 0);
  part.aimAngle = OwnerAim(owner);
  // The rifle kicks back in the frame of each of the trooper's shots.
  if (RifleRecoilFrames(owner) == 1) part.recoil = 6;
  part.drawAngle = MirroredDrawAngle(part);
}

// ---- type 2: heavy walker ---------------------------------------------------------------

void UpdateArea3Type02LegGunPart(EnemyPart& part) {
  // The creation frame picks the piece. The guns keep their picture, and the leg pieces switch to
  // the facing's picture set and get armour, crushing and hit circles.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    const int32_t param = part.frame;
    HeavyWalkerPiece(part) = param;
    if (param == kBeamGun || param == kHeavyGun) {
      part.viewMargin = param == kBeamGun ? 0 : 48;
      part.aimAngle = FacesLeft(owner) ? 512 : 0;
    } else {
      part.frame = param + (FacesLeft(owner) ? 0 : 3);
      part.shotTestMode = 2;  // it touches the mech and stops shots
      part.damageMode = 0;    // armour: the body pays for the hits
      part.crushes = 1;
      part.viewMargin = param == kLegFoot ? 80 : 64;
      // Only the foot gets a length. The other leg pieces store 0.
      FootLength(part) = param == kLegFoot ? 70 : 0;
      part.phase = TruncateAngle(part.drawAngle);
      SetHeavyLegCircles(part);
    }
    part.state = PART_ACTIVE;
    return;
  }
  // Destroyed guns are freed. Legs go on through the segment handler, which keeps their wreck.
  // Unknown pieces do nothing.
  switch (HeavyWalkerPiece(part)) {
    case kBeamGun:
    case kHeavyGun:
      if (part.state != PART_ACTIVE) {
        part.state = PART_FREE;
      } else if (HeavyWalkerPiece(part) == kBeamGun) {
        UpdateBeamGun(part, owner);
      } else {
        UpdateHeavyGun(part, owner);
      }
      break;
    case kLegRoot:
    case kLegMiddle:
    case kLegFoot:
      UpdateHeavyLegSegment(part, owner);
      break;
    default:
      break;
  }
}

// ---- walker legs -----------------------------------------------------------------------

void UpdateArea3Type03LimbPart(EnemyPart& part) { UpdateWalkerLeg(part, {32, 28, 4, 0}); }
// Types 3/4, 6/7 and 19/20 are floor and ceiling pairs of one leg. The last field is 1 for 4, 7
// and 20.
void UpdateArea3Type04LimbPart(EnemyPart& part) { UpdateWalkerLeg(part, {32, 28, 4, 1}); }
void UpdateArea3Type06LimbPart(EnemyPart& part) { UpdateWalkerLeg(part, {48, 48, 5, 0}); }
void UpdateArea3Type07LimbPart(EnemyPart& part) { UpdateWalkerLeg(part, {48, 48, 5, 1}); }
void UpdateArea3Type19LimbPart(EnemyPart& part) { UpdateWalkerLeg(part, {16, 16, 4, 0}); }
void UpdateArea3Type20LimbPart(EnemyPart& part) { UpdateWalkerLeg(part, {16, 16, 4, 1}); }

// ---- type 5: the walkers' gun ------------------------------------------------------------

void UpdateArea3Type05GunPart(EnemyPart& part) {
  // The creation frame is read again each frame. Params 1 and 3 are barrels, and other params are
  // mounts, with param 2 on the ceiling.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  const int32_t param = part.frame;
  if (part.state == PART_CREATED) {
    // Only param 0 starts aimed at 256.
    if (param == 0) part.aimAngle = 256;
    part.viewMargin = 24;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  part.facing = owner.facing;
  const double wanted = WalkerGunWantedAngle(part, owner);
  if (param == 1 || param == 3) {
    UpdateWalkerBarrel(part, owner, wanted);
  } else {
    UpdateWalkerMount(part, owner, wanted, param);
  }
  part.drawAngle = MirroredDrawAngle(part);
}

// ---- type 8: the homing gun ----------------------------------------------------------------

bool TryStartPartFireCooldownUnscaled(EnemyPart& part, int16_t frames) {
  if (part.fireTimer < frames || part.fireCooldown > 0) return false;
  if (part.owner != nullptr && IsTurning(*part.owner)) return false;
  part.fireCooldown = frames;
  return true;
}

// The gun is drawn at the body's angle plus the angle it was built at, so it turns with the body.
void UpdateArea3Type08GunPart(EnemyPart& part) {
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 24;
    GunAngleOnBody(part) = part.drawAngle;  // its angle on the body
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  part.frame = 0;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  part.drawAngle = WrapAngle(owner.bodyAngle + GunAngleOnBody(part));
  IsPartLineOfSightBlocked(
      part, GetAngleTo(part.x, GetPartVisualY(part), PlayerCircleX(), PlayerCircleY()));
  bool gate = false;
  // Difficulties 0 and 1 scale both the 150-frame period and the 50-frame cooldown with columns 1
  // and 2. Any higher difficulty uses them unscaled.
  switch (GetDifficulty()) {
    case 0:
      gate = part.fireTimer % ScaleByDifficulty(150, 1, false) == 0 &&
             TryStartPartFireCooldown(part, 50, 1);
      break;
    case 1:
      gate = part.fireTimer % ScaleByDifficulty(150, 2, false) == 0 &&
             TryStartPartFireCooldown(part, 50, 2);
      break;
    default:
      gate = part.fireTimer % 150 == 0 && TryStartPartFireCooldownUnscaled(part, 50);
      break;
  }
  if (gate && part.trigger == 0) part.trigger = 1;
  // The trigger runs 1 to 24, and the shot leaves at 13.
  if (part.trigger > 0) {
    ++part.trigger;
    if (part.trigger == 13) {
      // The muzzle sits where the gun was built on the body; the bullet
      // leaves along the body's turn.
      FireFromMuzzle(part, 23, part.aimAngle, 1.2, part.drawAngle, BULLET_HOMING, 16, 0, 1);
      part.recoil = 8;
    }
    if (part.trigger >= 24) part.trigger = 0;
  }
}

// ---- type 9: the flyer's flaps --------------------------------------------------------------

void UpdateArea3Type09FlapPart(EnemyPart& part) {
  // The flaps follow the owner's body angle. During subStates 4 and 5 they fold in to the body's
  // centre; otherwise they spread out.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) {
    part.viewMargin = 32;
    part.phase = TruncateAngle(part.drawAngle);
    part.drawAngle = 0;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(part);
  const bool dashing = owner.subState == 4 || owner.subState == 5;
  // Slots 0 and 1 form the left pair, and the others the right.
  const bool leftPair = part.listSlot < 2;
  double targetX = leftPair ? -7 : 7;
  double targetY = -9;
  int16_t targetPhase = leftPair ? 320 : 192;
  if (dashing) {
    static constexpr int16_t kFolded[4] = {640, 384, 896, 128};
    targetX = 0;
    targetY = 0;
    // A slot outside 0-3 takes the first folded angle.
    targetPhase = kFolded[part.listSlot >= 0 && part.listSlot < 4 ? part.listSlot : 0];
  }
  // At 1.6 per frame, attachX goes from -7 to 0 in five frames: -5.4, -3.8, -2.2, -0.6, 0.
  part.attachX = ApproachDouble(part.attachX, 1.6, targetX);
  part.attachY = ApproachDouble(part.attachY, 1.6, targetY);
  part.phase = TruncateAngle(TurnAngleTowards(targetPhase, part.phase, 16));
  part.drawAngle = WrapAngle(owner.bodyAngle + part.phase);
}

// ---- type 10: the fan gun ---------------------------------------------------------------------

void UpdateArea3Type10GunPart(EnemyPart& part) {
  // While the trigger is 0 or below, the gun closes and resets its fan. Once the trigger is
  // positive it opens and fires five lobbed shots, then sets the trigger back to 0.
  if (part.owner == nullptr) return;
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 48;
    part.aimAngle = 768;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnOwner(part);
  if (part.trigger <= 0) {
    // Ready for the next fan: it starts on the mech's side.
    const bool playerLeft = PlayerCircleX() < part.x;
    FanFrames(part) = 0;
    FanShots(part) = 0;
    // With the player on the left, the shots go 640, 704, 768, 832, 896. With the player on the
    // right, the same five angles go in reverse order.
    FanShotAngle(part) = playerLeft ? 640 : 896;
    FanStep(part) = playerLeft ? 64 : -64;
    // Idle, the gun closes one picture every 3 frames.
    if (part.frameCount % 3 == 0 && part.frame > 0) --part.frame;
  } else {
    ++part.trigger;
    // It opens one picture per 3 trigger counts. Shots wait until it is fully open at picture 3.
    if (part.trigger % 3 == 0 && part.frame < 3) ++part.frame;
    if (part.frame == 3) {
      ++FanFrames(part);
      // Fan frames are counted only while open. A shot leaves whenever the scaled 12-frame cycle
      // reaches its scaled midpoint.
      if (FanFrames(part) % ScaleByDifficulty(12, 2, false) == ScaleByDifficulty(6, 2, false)) {
        FireFromMuzzle(part, 22, part.aimAngle, 3.6, FanShotAngle(part), BULLET_LOBBED, 64, 1, 0);
        part.recoil = 4;
        ++FanShots(part);
        FanShotAngle(part) += FanStep(part);
        if (FanShots(part) >= 5) part.trigger = 0;
      }
    }
  }
  part.drawAngle = part.aimAngle;
}

// ---- type 14: the twelve-legged walker's legs -----------------------------------------------

void UpdateArea3Type14ChainPart(EnemyPart& part) {
  // Legs in slots from 6 up take the upper handler. Created feet (frame above 3) get armour, a
  // length of 32, and four circles spaced 18 apart along the foot.
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  const bool upper = part.listSlot >= kFirstUpperLeg;
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    part.phase = TruncateAngle(part.drawAngle);
    if (part.frame > 3) {
      FootLength(part) = 32;
      part.shotTestMode = 2;
      part.damageMode = 0;
      for (int16_t i = 0; i < 4; ++i) {
        SetEnemyPartHitCircle(part, i, 12, static_cast<int16_t>(18 * i), 0);
      }
    }
    if (upper) part.frame += kUpperLegPictures;
    part.drawWhileTurning = 1;
    part.state = PART_ACTIVE;
    return;
  }
  if (upper) {
    UpdateUpperChainLeg(part, owner);
  } else {
    UpdateLowerChainLeg(part, owner);
  }
}

// ---- type 15: the twin turret ---------------------------------------------------------------

void UpdateArea3Type15GunPart(EnemyPart& part) {
  if (part.owner == nullptr) return;
  // The creation frame is kept as the piece: 0 is the turret and any other value is a gun.
  if (part.state == PART_CREATED) TwinTurretPiece(part) = part.frame;
  if (TwinTurretPiece(part) == kTurret) {
    UpdateTurret(part);
  } else {
    UpdateTurretGun(part);
  }
}

// ---- type 21: glow ------------------------------------------------------------------------------

void UpdateArea3Type21GlowPart(EnemyPart& part) {
  // Glow kind 12 is the blinking light. Other kinds sit on a parent gun and brighten while its
  // trigger runs.
  if (part.state == PART_CREATED) {
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 0;
    part.viewMargin = 64;
    GlowKind(part) = part.frame;
    if (GlowKind(part) == 12) part.blendValue = 255;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state != PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (GlowKind(part) == 12) {
    // A blinking light of four pictures, 12-15.
    PlacePartOnOwner(part);
    if (part.blendValue > 0) part.blendValue = ApproachShort(part.blendValue, 5, 255);
    // For kind 12, one picture every 5 frames over 12-15 gives a 20-frame blink.
    if (part.frameCount % 5 == 0) {
      ++part.frame;
      if (part.frame >= 16) part.frame = 12;
    }
    return;
  }
  PlacePartOnParent(part);
  const EnemyPart* parent = part.parent;
  // Without a parent the glow keeps its last angle and brightness.
  if (parent == nullptr) return;
  part.drawAngle = parent->drawAngle;
  // The glow brightens by 8 per frame while the parent's trigger is nonzero and fades by 4 per
  // frame otherwise, within 0-255.
  part.blendValue = parent->trigger != 0 ? ApproachShort(part.blendValue, 8, 255)
                                         : ApproachShort(part.blendValue, 4, 0);
}
