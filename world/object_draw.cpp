// Drawing of the things that live in the play view: the player's mech with
// its arms, legs and jet flames, and one routine per record of the pools
// (enemy with its parts, enemy missile, enemy bullet, effect, shot, info
// marker, item pickup and its label). Each routine leaves the blend at none
// and the brightness full, so no object tints the next one.
#include <algorithm>
#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "platform/graphics.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

// A bullet or shot without a beam keeps its beam end here.
constexpr double kNoBeam = -9999.0;
// Hit flashes fade by this much per drawn frame.
constexpr int16_t kHitFlashDecay = 16;
// Beam-end and muzzle pictures are drawn at beamWidth / 24 of their size.
constexpr double kBeamEndPictureWidth = 24.0;
// The row of the enemy sprites whose frame 0 is the stand under an item.
constexpr int kItemStandRow = 23;
// On this stage the stand under each item is drawn 4 px lower than the item's y.
constexpr int16_t kItemStandStage = 19;
// On this stage the booster's flame sits at (-12, -9) from the mech, turned 320 from the tilt,
// rather than at (-14, -1) turned 512.
constexpr int16_t kShaftStage = 42;
// When turning from left, the back weapon arm goes under the body and its picture is turned by
// 512. When turning from right, it goes over the body.
constexpr int16_t kPoseTurningFromLeft = 1;
constexpr int16_t kPoseTurningFromRight = 2;

// Every draw routine here returns at once while this holds, so nothing in the play view is drawn
// past the frozen point of the clear count.
bool WorldFrozen() { return StageClearCounter > kClearCountFrozen; }

// A view divisor of 0 becomes 1, so the off-screen checks and draw calls never get a zero. Any
// other value passes unchanged.
int16_t SafeDivisor(int16_t divisor) { return divisor == 0 ? 1 : divisor; }

// A brightness of 300 becomes 255, and -5 becomes 0.
int ClampBrightness(int32_t value) { return std::clamp<int32_t>(value, 0, 255); }

// The leg pictures: 16 walking legs followed by the 10 flying ones.
int32_t GetLegPicture(int frame) {
  constexpr int kWalkLegs = 16;
  // Frames 0-15 index the walking table. Frame 18 gives flying picture 2.
  if (frame >= 0 && frame < kWalkLegs) return PlayerLegPictures[frame];
  return GetPictureAt(PlayerLegFlyPictures, frame - kWalkLegs);
}

// One leg hanging from the hip at its joint angle: a leg swung back sits a
// little higher while walking, and all legs sit lower while crouch-walking.
void DrawPlayerLeg(int16_t frame, int16_t jointAngle, int16_t lift, bool mirror) {
  // The hip point sits 3 px out along the joint angle from the mech's x.
  const double x = GetRotatedX(PlayerX, 3, 0, jointAngle);
  double y = PlayerY + 8 + lift;
  // Only while the mech moves sideways: each band the angle falls in raises the leg 1 px. Angle
  // 768 lies in all three bands (-3), 600 lies in two (-2), and 256 lies in none.
  if (PlayerVX != 0) {
    if (jointAngle > 512) y -= 1;
    if (jointAngle > 576 && jointAngle < 960) y -= 1;
    if (jointAngle > 640 && jointAngle < 896) y -= 1;
  }
  if (PlayerMoveMode > 0) y += 5;
  DrawSpriteAtWorld(x, y, 1, GetLegPicture(frame), 1.0, 0, mirror);
}

// The gun in hand (the one going down while a switch shows the old one),
// flashing after a switch or an upgrade.
template <size_t N>
void DrawPlayerWeaponArm(const int32_t (&pictures)[N], bool turnedHalf) {
  // During phase 2 of a switch, the picture comes from the code of the gun being put away.
  const int16_t code = WeaponSwitchAnim == 2 ? PreviousWeaponCode : GetCurrentWeaponCode();
  const int32_t picture = GetPictureAt(pictures, code);
  // The half-turned arm adds 512 to the aim angle.
  const int16_t angle = static_cast<int16_t>(PlayerAimAngle + (turnedHalf ? 512 : 0));
  const bool mirror = PlayerPose == kPoseFacingRight;
  DrawSpriteAtWorld(GunPivotX, GunPivotY, 1, picture, 1.0, angle, mirror);
  // The flash is a second additive pass of the same picture at strength WeaponFlash. It is shown
  // only when no switch is running, and it ends with the blend set back to none.
  if (WeaponSwitchAnim == 0 && WeaponFlash > 0) {
    SetAdditiveBlend(WeaponFlash);
    DrawSpriteAtWorld(GunPivotX, GunPivotY, 1, picture, 1.0, angle, mirror);
    SetNoBlend();
  }
}

// A part drawn behind or in front of its owner's body takes the brightness
// it names, or the side's own.
void DrawListedPart(Enemy& enemy, EnemyPart& part, int32_t sideBrightness) {
  // A part is drawn only while its owner faces 0 or 3, unless the part is flagged to draw while
  // turning.
  const bool faces = enemy.facing == 0 || enemy.facing == 3 || part.drawWhileTurning != 0;
  if (!faces) return;
  // An auxValue of -1 takes the side's brightness, while an auxValue of 90 is used as it stands.
  part.brightness = part.auxValue >= 0 ? part.auxValue : sideBrightness;
  DrawEnemyPart(enemy, part);
}

// The count is clamped to 0..maxCount, so a negative count draws nothing and no more than maxCount
// entries are read. Entries whose part lookup gives null are skipped, and `pick` chooses which
// parts this pass draws.
template <typename Pick>
void DrawPartList(Enemy& enemy, const int16_t* list, int16_t count, int maxCount,
                  int32_t sideBrightness, Pick&& pick) {
  const int n = std::clamp<int>(count, 0, maxCount);
  for (int i = 0; i < n; ++i) {
    EnemyPart* part = GetListedPart(enemy, list[i]);
    if (part != nullptr && pick(*part)) DrawListedPart(enemy, *part, sideBrightness);
  }
}

// A shot's own blend; mode 0 leaves the blend in force as it is.
void SetShotBlend(int16_t slot) {
  // Only additive and alpha modes set a blend, each at the shot's blendValue.
  if (Shots.blendMode[slot] == kRecordBlendAdditive) {
    SetAdditiveBlend(Shots.blendValue[slot]);
  } else if (Shots.blendMode[slot] == kRecordBlendAlpha) {
    platform::SetBlend(platform::Blend::Alpha, Shots.blendValue[slot]);
  }
}

// How strongly a beam's own picture shows: only blend values above 127 draw
// it, reaching full strength at 255.
int BeamStrength(int16_t blendValue) {
  // The absolute value is used, so a blendValue of -200 gives the same 146 as 200.
  return std::min(2 * std::abs(static_cast<int>(blendValue)) - 254, 255);
}

}  // namespace

// ---- the mech ---------------------------------------------------------------------------

void DrawPlayer() {
  // Nothing of the mech is drawn while frozen.
  if (WorldFrozen()) return;
  // Also hidden: an exploded pose, control mode 2, the mech off screen by its view margin, and odd
  // counts of invulnerability, which make a hit mech blink. At 31 it is hidden, at 30 it is drawn.
  if (PlayerPose >= kPoseExploded || ControlMode == 2 ||
      IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1) ||
      (PlayerInvulnerable > 0 && PlayerInvulnerable % 2 == 1)) {
    return;
  }
  // One bob value is shared by every piece, so head, body and booster move together.
  const int16_t bob = GetPlayerBodyBob();
  const bool mirror = PlayerPose == kPoseFacingRight;
  // A dying mech draws only its body; no arms, legs, head, booster or flames.
  const bool alive = PlayerDeathCounter == 0;
  const bool sideways = PlayerPose == kPoseFacingLeft || PlayerPose == kPoseFacingRight;

  // Pieces go back to front. The far arm is the bare one when facing right and the gun when facing
  // left, and the far leg (B) comes before the body.
  if (alive && sideways) {
    if (PlayerPose == kPoseFacingRight) {
      DrawPlayerBareArm();
    } else {
      DrawPlayerFrontWeaponArm();
    }
    // The far leg is dimmed, and brightness goes back to full before anything else is drawn.
    SetUniformBrightness(kBehindBrightness);
    DrawPlayerLeg(PlayerLegFrameB, PlayerJointAngleB, PlayerLegLiftB, mirror);
    SetUniformBrightness(255);
  }
  if (alive && PlayerPose == kPoseTurningFromLeft) DrawPlayerBackWeaponArm();
  if (alive && FlightMode != 0) {
    // A tilt above 768 is taken as 0 for the booster, so 900 draws it upright.
    const int16_t tilt = PlayerBodyTilt <= 768 ? PlayerBodyTilt : 0;
    if (PlayerJetFlame >= 0) {
      SetAdditiveBlend(255);
      // The flame picture advances every two counts of PlayerJetFlame, so 5 picks picture 2.
      const int32_t flame = GetPictureAt(BoosterJetPictures, PlayerJetFlame / 2);
      if (StageNumber == kShaftStage) {
        DrawSpriteAtWorld(PlayerX - 12, PlayerY + bob - 9, 1, flame, 1.0, tilt + 320, false);
      } else {
        DrawSpriteAtWorld(PlayerX - 14, PlayerY + bob - 1, 1, flame, 1.0, tilt + 512, false);
      }
      SetNoBlend();
    }
    // The booster is drawn after its flame, so it sits over it.
    DrawSpriteAtWorld(PlayerX, PlayerY + bob, 1, BoosterPicture, 1.0, tilt, false);
  }
  if (alive && FlightMode == 0) {
    // Either the first pad binding or the up direction counts as jump.
    const bool jumpHeld =
        GetPadHoldCount(PadBindings[0]) > 0 || GetPadHoldCount(DirectionIndices[kDirectionUp]) > 0;
    // A jump flame of 1-7 shows picture 0-3. Otherwise the recoil timer gives frame (timer-1)/4,
    // and only frames 0-2 (timer 1-12) are drawn: 9 gives frame 2, and 13 draws nothing.
    if (PlayerJetFlame > 0 && PlayerJetFlame < 8 && sideways && jumpHeld) {
      DrawPlayerJetFlame(static_cast<int16_t>(PlayerJetFlame / 2));
    } else if (PlayerRecoilTimer > 0) {
      const int16_t frame = static_cast<int16_t>((PlayerRecoilTimer - 1) / 4);
      if (frame >= 0 && frame <= 2) DrawPlayerJetFlame(frame);
    }
  }
  if (alive) {
    // The head sits 19 px above the body's centre, rotated with the tilt. Its picture is the pose
    // over 3. It stays upright while a blade swing runs.
    const double hx = GetRotatedX(PlayerX, 0, -19, PlayerBodyTilt);
    const double hy = GetRotatedY(PlayerY + bob, 0, -19, PlayerBodyTilt);
    DrawSpriteAtWorld(hx, hy, 1, GetPictureAt(PlayerHeadPictures, PlayerPose / 3), 1.0,
                      BladeFrame < 0 ? PlayerBodyTilt : 0, false);
  }
  // The body is drawn whether alive or dying.
  DrawSpriteAtWorld(PlayerX, PlayerY + bob, 1, GetPictureAt(PlayerBodyPictures, PlayerPose), 1.0,
                    PlayerBodyTilt, false);
  // The near leg at full brightness, then the near arm over the body.
  if (alive && sideways) {
    DrawPlayerLeg(PlayerLegFrameA, PlayerJointAngleA, PlayerLegLiftA, mirror);
    if (PlayerPose == kPoseFacingLeft) {
      DrawPlayerBareArm();
    } else {
      DrawPlayerFrontWeaponArm();
    }
  }
  if (alive && PlayerPose == kPoseTurningFromRight) DrawPlayerBackWeaponArm();
  ResetBlendAndBrightness();
}

void DrawPlayerFrontWeaponArm() {
  // The guide is worked out only while alive or in the first death frame, with no stage clear
  // running and control mode 0; otherwise MuzzleClear keeps its last value.
  if (PlayerDeathCounter <= 1 && StageClearCounter == 0 && ControlMode == 0) {
    // The aim guide: a ray from the muzzle's root along the aim to the first
    // obstacle; a gun whose barrel reaches into a wall is not clear to fire.
    const int16_t aim = PlayerAimAngle;
    // The sideways offset flips sign when the aim lies in (256, 768]. MuzzleFlashTime serves as
    // that offset and MuzzleFlashGraphic as the pivot-to-tip distance, both from the current
    // GunPivot.
    const double side = aim > 256 && aim <= 768 ? -MuzzleFlashTime : MuzzleFlashTime;
    const double tipX = GetRotatedX(GunPivotX, MuzzleFlashGraphic, side, aim);
    const double tipY = GetRotatedY(GunPivotY, MuzzleFlashGraphic, side, aim);
    const double rootX = GetRotatedX(GunPivotX, 0, side, aim);
    const double rootY = GetRotatedY(GunPivotY, 0, side, aim);
    // CastRayToObstacle moves the guide end in place, starting from the root, and returns the cell
    // it stopped on.
    AimGuideEndX = rootX;
    AimGuideEndY = rootY;
    const int32_t cell = CastRayToObstacle(aim, AimGuideEndX, AimGuideEndY, true, true);
    const bool pastMuzzle = GetDistance(AimGuideEndX, AimGuideEndY, rootX, rootY) >
                            GetDistance(tipX, tipY, rootX, rootY);
    // The gun counts as clear when the stop cell is kPlacedTile or above, or when the ray ran
    // farther than the tip. With the tip 20 px from the root, a wall stop at 10 px is clear only
    // through the cell test.
    MuzzleClear = cell >= kPlacedTile || pastMuzzle ? 1 : 0;
    // The guide strip runs from the ray's end back to the tip, 4 wide. It shows only at aim anim
    // 3, with no blade and no switch running.
    if (MuzzleClear == 1 && PlayerAimAnim == 3 && BladeFrame < 0 && WeaponSwitchAnim == 0) {
      DrawStripWorld(AimGuideEndX, AimGuideEndY, tipX, tipY, aim, 4, AimGuidePicture);
    }
  }
  // Facing left, the gun picture is turned by 512.
  DrawPlayerWeaponArm(ArmWeaponPictures, PlayerPose == kPoseFacingLeft);
}

void DrawPlayerBackWeaponArm() {
  // The back arm takes its picture from ItemSpriteTable, indexed by the weapon code.
  DrawPlayerWeaponArm(ItemSpriteTable, PlayerPose == kPoseTurningFromLeft);
}

void DrawPlayerBareArm() {
  const bool slashing = BladeFrame >= 0;
  // While slashing, the arm hangs from the blade origin with picture 1; otherwise it hangs from
  // the shoulder with picture 0.
  const double x = slashing ? BladeOriginX : ShoulderX;
  const double y = slashing ? BladeOriginY : ShoulderY;
  // Facing left adds 512 to the blade arc angle, and facing right mirrors the picture.
  const int16_t angle =
      static_cast<int16_t>(BladeArcAngle[1] + (PlayerPose == kPoseFacingLeft ? 512 : 0));
  DrawSpriteAtWorld(x, y, 1, ArmPictures[slashing ? 1 : 0], 1.0, angle,
                    PlayerPose == kPoseFacingRight);
}

void DrawPlayerJetFlame(int16_t frame) {
  const int16_t bob = GetPlayerBodyBob();
  const int32_t picture = GetPictureAt(PlayerJetPictures, frame);
  SetAdditiveBlend(255);
  // The flame sits 12 px above the body and 10 px behind it, angled 192 when facing left and 320
  // otherwise.
  if (PlayerPose == kPoseFacingLeft) {
    DrawSpriteAtWorld(PlayerX + 10, PlayerY + bob - 12, 1, picture, 1.0, 192, false);
  } else {
    DrawSpriteAtWorld(PlayerX - 10, PlayerY + bob - 12, 1, picture, 1.0, 320, false);
  }
  SetNoBlend();
}

// ---- enemies and their parts -----------------------------------------------------------

void DrawEnemy(Enemy& enemy) {
  if (WorldFrozen()) return;
  // Enemies not yet active, or whose scale over 100 is not positive, are skipped with their parts.
  if (enemy.state < ENEMY_ACTIVE || enemy.drawScale / 100 <= 0) return;
  // The flash fades before the off-screen test, so an off-screen body still loses 16 per frame:
  // 48, 32, 16, 0.
  enemy.hitFlash = ApproachShort(enemy.hitFlash, kHitFlashDecay, 0);
  SetNoBlend();
  const int16_t facing = enemy.facing;
  const bool mayGoBehind = enemy.frontPartsMayGoBehind != 0;

  // Behind the body.
  if (mayGoBehind) {
    // Four passes. First, list B parts flagged behind-when-right, only when facing 3. Then list A
    // parts that are unflagged, or flagged behind-when-left when facing 0. Then the body. Then the
    // front passes below.
    DrawPartList(enemy, enemy.partListB, enemy.partCountB, kEnemyFrontParts, kBehindBrightness,
                 [&](const EnemyPart& p) { return p.behindWhenRight != 0 && facing == 3; });
  }
  DrawPartList(enemy, enemy.partListA, enemy.partCountA, kEnemyBackParts, kBehindBrightness,
               [&](const EnemyPart& p) {
                 return (p.behindWhenLeft == 0 && p.behindWhenRight == 0) ||
                        (p.behindWhenLeft != 0 && facing == 0);
               });

  // The body, flashing white-hot after a hit.
  const int16_t divisor = SafeDivisor(enemy.viewDivisor);
  // The visual offset moves only the drawing and its off-screen test, not the enemy's y.
  const double visualY = enemy.y + enemy.visualOffsetY;
  // A body off screen or with a negative frame is skipped, but its parts are still drawn.
  if (!IsOffScreen(enemy.x, visualY, enemy.viewMargin, divisor) && enemy.frame >= 0) {
    SetRecordBlend(enemy.blendMode, enemy.blendValue);
    SetUniformBrightness(ClampBrightness(enemy.brightness));
    const int32_t picture = GetEnemySprite(enemy.type, enemy.frame);
    const double scale = enemy.drawScale / 100;
    if (enemy.hitFlash > 0) {
      DrawFlashedSpriteAtWorld(enemy.x, visualY, divisor, picture, scale, enemy.bodyAngle, false,
                               enemy.hitFlash);
    } else {
      DrawSpriteAtWorld(enemy.x, visualY, divisor, picture, scale, enemy.bodyAngle, false);
    }
    // Blend and brightness are reset before the front parts, so they don't take on the body's
    // settings.
    ResetBlendAndBrightness();
  }

  // In front of the body.
  DrawPartList(enemy, enemy.partListB, enemy.partCountB, kEnemyFrontParts, kFrontBrightness,
               [&](const EnemyPart& p) {
                 return (p.behindWhenLeft == 0 && p.behindWhenRight == 0) ||
                        (p.behindWhenRight != 0 && facing == 0);
               });
  if (mayGoBehind) {
    DrawPartList(enemy, enemy.partListA, enemy.partCountA, kEnemyBackParts, kFrontBrightness,
                 [&](const EnemyPart& p) { return p.behindWhenLeft != 0 && facing == 3; });
  }
  ResetBlendAndBrightness();
}

void DrawEnemyPart(Enemy& owner, EnemyPart& part) {
  if (WorldFrozen()) return;
  // A part must be active and face 0 or 3 itself.
  if (part.state < PART_ACTIVE || (part.facing != 0 && part.facing != 3)) return;
  // The part must be placed and owned by the enemy in the same slot as the one being drawn.
  if (part.owner == nullptr || part.positioned == 0 || part.owner->slot != owner.slot) return;
  // The owner's and the part's scales multiply: 200 and 50 give 1.0.
  const double scale = owner.drawScale / 100 * part.drawScale / 100;
  if (scale <= 0) return;
  const int16_t divisor = SafeDivisor(owner.viewDivisor);
  const double visualY = part.y + part.visualOffsetY;
  if (IsOffScreen(part.x, visualY, part.viewMargin, divisor) || part.frame < 0) return;
  // Unlike the body's flash, a part's own flash fades only on frames it is actually drawn.
  part.hitFlash = ApproachShort(part.hitFlash, kHitFlashDecay, 0);
  SetRecordBlend(part.blendMode, part.blendValue);
  SetUniformBrightness(ClampBrightness(part.brightness));
  const int32_t picture = GetPartSprite(part.type, part.frame);
  // Facing 3 mirrors the part.
  const bool mirror = part.facing == 3;
  // An additive part already glows; the others flash with their owner's hit,
  // or their own.
  const int16_t flash = part.blendMode == kRecordBlendAdditive ? 0
                        : owner.hitFlash > 0                   ? owner.hitFlash
                                                               : part.hitFlash;
  if (flash > 0) {
    DrawFlashedSpriteAtWorld(part.x, visualY, divisor, picture, scale, part.drawAngle, mirror, flash);
  } else {
    DrawSpriteAtWorld(part.x, visualY, divisor, picture, scale, part.drawAngle, mirror);
  }
  ResetBlendAndBrightness();
}

// ---- missiles, bullets, effects and shots ----------------------------------------------------

void DrawEnemyMissile(EnemyMissile& missile) {
  if (WorldFrozen() || missile.state < MISSILE_FLYING) return;
  // The flash fades on every call, even when the missile is then off screen.
  missile.hitFlash = ApproachShort(missile.hitFlash, kHitFlashDecay, 0);
  SetNoBlend();
  // The blend is already none on this early return.
  if (IsOffScreen(missile.x, missile.y, missile.despawnMargin, 1) || missile.frame < 0) return;
  SetUniformBrightness(ClampBrightness(missile.brightness));
  DrawSpriteAtWorld(missile.x, missile.y, 1, GetMissileSprite(missile.type, missile.frame), 1.0,
                    missile.drawAngle, false);
  ResetBlendAndBrightness();
}

void DrawEnemyBullet(EnemyBullet& bullet) {
  if (WorldFrozen() || bullet.state < BULLET_FLYING) return;
  if (IsOffScreen(bullet.x, bullet.y, bullet.onScreenMargin, 1)) return;
  // A negative blendValue blends at its absolute value.
  const int strength = std::abs(static_cast<int>(bullet.blendValue));
  SetRecordBlend(bullet.blendMode, strength);
  double scale = bullet.drawScale / 100;
  // A non-positive blendValue hides the bullet's own sprite, while its beam and muzzle flash still
  // draw.
  if (bullet.frame >= 0 && bullet.blendValue > 0) {
    DrawSpriteAtWorld(bullet.x, bullet.y, 1, GetBulletSprite(bullet.kind, bullet.frame), scale,
                      bullet.drawAngle, false);
  }
  // Beam end values above -9999 mark a beam.
  if (bullet.beamEndX > kNoBeam) {
    const int beam = BeamStrength(bullet.blendValue);
    if (bullet.beamPicture >= 0 && beam > 0) {
      SetAdditiveBlend(beam);
      // The beam strip runs from its end back to the bullet's spawn point.
      DrawStripWorld(bullet.beamEndX, bullet.beamEndY, bullet.spawnX, bullet.spawnY,
                     bullet.drawAngle, bullet.beamWidth, GetEnemyBeamPicture(bullet.beamPicture));
    }
    // The end picture cycles through bullet frames 8-11, one step every two frames: counts 0-1
    // give 8, and counts 6-7 give 11.
    SetAdditiveBlend(std::min(strength, 255));
    // This scale also sizes the muzzle flash below, so a beamWidth of 12 draws both at 0.5.
    scale = bullet.beamWidth / kBeamEndPictureWidth;
    if (bullet.frame >= 0) {
      const int32_t end = GetBulletSprite(bullet.kind, 8 + (FrameCounter / 2) % 4);
      DrawSpriteAtWorld(bullet.beamEndX, bullet.beamEndY, 1, end, scale, 0, false);
    }
  }
  // Muzzle frames 0-3 are drawn at the spawn point, and from 4 on none is drawn.
  if (bullet.muzzleFrame < 4) {
    const int32_t muzzle = GetBulletSprite(bullet.kind, bullet.muzzleFrame);
    DrawSpriteAtWorld(bullet.spawnX, bullet.spawnY, 1, muzzle, scale, bullet.spawnAngle, false);
  }
  ResetBlendAndBrightness();
}

void DrawEffect(int16_t slot) {
  // Out-of-range slots draw nothing.
  if (slot < 0 || slot >= kEffectSlots || WorldFrozen()) return;
  const Effect& effect = EffectTable[slot];
  if (effect.state != EFFECT_RUNNING || IsOffScreen(effect.x, effect.y, effect.margin, 1)) return;
  SetRecordBlend(effect.blendMode, effect.blendValue);
  DrawSpriteAtWorld(effect.x, effect.y, 1, GetEffectSprite(effect.kind, effect.frame), effect.scale,
                    effect.drawAngle, false);
  ResetBlendAndBrightness();
}

// A shot without a blend of its own is drawn in whatever blend its rail trail
// or beam left; the blend is none again when it is done.
void DrawShot(int16_t slot) {
  if (slot < 0 || slot >= kShotPoolSize || WorldFrozen() || Shots.state[slot] < SHOT_ACTIVE) return;
  const double x = Shots.x[slot], y = Shots.y[slot];
  const int16_t angle = Shots.drawAngle[slot];
  const int32_t kind = Shots.kind[slot];
  const int32_t frame = Shots.frame[slot];
  // A piercing shot leaves an additive rail strip, 16 wide, from itself to its beam end while its
  // trail alpha is positive.
  if (Shots.piercing[slot] != 0 && Shots.trailAlpha[slot] > 0) {
    SetAdditiveBlend(Shots.trailAlpha[slot]);
    DrawStripWorld(x, y, Shots.beamEndX[slot], Shots.beamEndY[slot], angle, 16, RailTrailPicture);
  }
  if (!IsOffScreen(x, y, Shots.viewMargin[slot], 1)) {
    SetShotBlend(slot);
    if (frame >= 0) {
      DrawSpriteAtWorld(x, y, 1, GetShotSprite(kind, frame), Shots.drawScale[slot] / 100, angle,
                        false);
    }
  }
  // Beam drawing mirrors the bullet's. Here a negative beamWidth skips only the strip, not the end
  // picture.
  if (Shots.beamEndX[slot] > kNoBeam) {
    const double endX = Shots.beamEndX[slot], endY = Shots.beamEndY[slot];
    const int beam = BeamStrength(Shots.blendValue[slot]);
    if (Shots.beamWidth[slot] >= 0 && beam > 0) {
      SetAdditiveBlend(beam);
      DrawStripWorld(endX, endY, x, y, angle, Shots.beamWidth[slot], LaserPicture);
    }
    SetAdditiveBlend(std::min(std::abs(static_cast<int>(Shots.blendValue[slot])), 255));
    if (frame >= 0) {
      const int32_t end = GetShotSprite(kind, 8 + (FrameCounter / 2) % 4);
      DrawSpriteAtWorld(endX, endY, 1, end, Shots.beamWidth[slot] / kBeamEndPictureWidth, 0, false);
    }
    // The shot's own blend is set again, so the muzzle flash isn't left additive.
    SetShotBlend(slot);
  }
  // The flash is placed from the current gun pivot and aim, not from the shot, so it follows the
  // arm as it moves.
  const double flashScale = Shots.muzzleFlashScale[slot] / 100;
  if (flashScale > 0 && Shots.muzzleFlashFrame[slot] < 4) {
    const double mx = GetRotatedX(GunPivotX, Shots.muzzleDistance[slot], Shots.muzzleSide[slot],
                                  PlayerAimAngle);
    const double my = GetRotatedY(GunPivotY, Shots.muzzleDistance[slot], Shots.muzzleSide[slot],
                                  PlayerAimAngle);
    DrawSpriteAtWorld(mx, my, 1, GetShotSprite(kind, Shots.muzzleFlashFrame[slot]), flashScale,
                      PlayerAimAngle + Shots.muzzleAngleOffset[slot], false);
  }
  ResetBlendAndBrightness();
}

// ---- markers and items ----------------------------------------------------------------------

void DrawInfoMarker(int16_t slot) {
  if (slot < 0 || slot >= kInfoMarkerSlots || WorldFrozen()) return;
  const InfoMarker& marker = InfoMarkerPool[slot];
  // Only shown markers with a frame, on screen within their size, are drawn.
  if (marker.state != 2 || marker.frame < 0 || IsOffScreen(marker.x, marker.y, marker.size, 1)) {
    return;
  }
  DrawSpriteAtWorld(marker.x, marker.y, 1, GetInfoMarkerSprite(marker.type, marker.frame), 1.0,
                    marker.angle, false);
}

void DrawItemPickup(int16_t slot) {
  if (slot < 0 || slot >= kItemPickupSlots || WorldFrozen()) return;
  const ItemPickup& item = ItemPickupPool[slot];
  if (item.state != 2) return;
  // The stand is tested with a fixed 32x32 margin and skipped while the item falls.
  if (!IsRectOffScreen(item.x, item.y, 32, 32) && item.fallSpeed <= 0) {
    const double standY = item.y + (StageNumber == kItemStandStage ? 4 : 0);
    DrawSpriteAtWorld(item.x, standY, 1, GetEnemySprite(kItemStandRow, 0), 1.0, 0, false);
  }
  // Types past the picture table (the vertical variants of the placer) have
  // no picture and draw nothing.
  if (!IsRectOffScreen(item.x, item.bobOffset, item.marginX, item.marginY)) {
    DrawSpriteAtWorld(item.x, item.bobOffset, 1, GetItemSprite(item.type), 1.0, 0, false);
  }
}

void DrawItemPickupLabels() {
  if (WorldFrozen()) return;
  // Labels are a separate pass over all 16 items, drawn labelOffset above the item's drawn y, so
  // -8 puts them 8 px higher.
  for (const ItemPickup& item : ItemPickupPool) {
    if (item.state != 2 || item.labelFrame < 0) continue;
    if (IsRectOffScreen(item.x, item.bobOffset, item.marginX, item.marginY)) continue;
    DrawSpriteAtWorld(item.x, item.bobOffset + item.labelOffset, 1,
                      GetPictureAt(WeaponLabelPictures, item.labelFrame), 1.0, 0, false);
  }
}
