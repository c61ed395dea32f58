// Stage 37: the gunship with its turrets, jet and damage overlay, and the
// troopers it drops.
#include "stages/stage37_gunship_and_trooper.h"

#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage37_carrier_battle.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/view.h"

// ---- the part trees -----------------------------------------------------------------------

// The turrets take the gunship's bodyAngle (0 as it flies level).
const PartTreeRow kStage37GunshipParts[kStage37GunshipPartCount] = {
    {PartList::kBack, 0, kStage37GunshipPartType, -334, 16, 0, -1, kStage37GunshipJetParam},
    {PartList::kFront, 0, kStage37GunshipPartType, -58, 54, 0, -1, kStage37TurretParam},
    {PartList::kFront, 1, kStage37GunshipPartType, 49, 44, 0, -1, kStage37TurretParam},
    {PartList::kFront, 2, kStage37GunshipPartType, 175, 14, 0, -1, kStage37TurretParam},
    {PartList::kFront, kStage37OverlaySlot, kStage37GunshipPartType, -138, 13, 0, -1,
     kStage37OverlayParam},
};

// Legs, jet flame, melee arm and dash flame: the AREA's trooper parts.
const PartTreeRow kStage37TrooperParts[kStage37TrooperPartCount] = {
    {PartList::kBack, 0, 12, 0, 8, 256, -1, 0},
    {PartList::kBack, 1, 22, 16, -14, 160, -1, 100},
    {PartList::kFront, 0, 12, 0, 8, 768, -1, 0},
    {PartList::kFront, kStage37TrooperArmSlot, 9, 3, -20, 0, -1, 0},
    {PartList::kFront, 2, 23, 8, 40, 0, 0, 75},
};

// ---- the gunship -----------------------------------------------------------------------------------

namespace {

// The troopers the gunship drops during its hover are spawned with this code.
constexpr int32_t kTrooperCode = SpawnCode(1, kStage37TrooperType);

constexpr HitCircleRow kGunshipCircles[] = {{65, -174, 8}, {48, -80, -16}, {48, 0, -16},
                                            {48, 80, -16}, {40, 118, -8},  {24, 168, -24},
                                            {24, 200, -24}, {24, 222, 7}};
// This is the view margin, and also how far left of the view's left edge the gunship starts, so
// that it flies in from off screen.
constexpr double kGunshipMargin = 272;
constexpr double kGunshipCruise = 4.8;
constexpr double kGunshipHoverSpeed = 0.2;
constexpr double kGunshipSpeedStep = 0.05;
// Past x 896 the gunship brakes from 4.8 down to 0.2.
constexpr double kGunshipBrakeFromX = 896;
// The troopers drop at this offset from the gunship's position.
constexpr double kTrooperDropX = -188;
constexpr double kTrooperDropY = 40;

void SetUpGunship(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, -1, 0);
  SetHitCircles(e, kGunshipCircles);
  SetEnemyBodyBox(e, 8, 16, 16, -1);
  e.frame = 0;
  e.viewMargin = kGunshipMargin;
  e.despawnMargin = -1;
  e.x = ViewLeftEdgeX() - kGunshipMargin;
  if (!BuildPartTree(e, kStage37GunshipParts)) return;
  e.vx = kGunshipCruise;
  // The hover bob swings about the y the gunship was spawned at.
  Stage37GunshipBaseLine(e) = e.y;
  e.pushDir = 256;
}

void StepGunship(Enemy& e, int16_t next) {
  e.subState = next;
  // Resetting the count means each step's frames, such as the trooper drop times, are counted from
  // that step's start.
  Stage37GunshipStepFrames(e) = 0;
}

bool AnyTurretStands(const Enemy& e) {
  for (int slot = 0; slot < kStage37TurretCount; ++slot) {
    const EnemyPart* turret = GetFrontPart(e, slot);
    // Only created or active turrets count; wrecked turrets and empty slots don't. With none left,
    // the gunship is destroyed.
    if (turret != nullptr && (turret->state == PART_CREATED || turret->state == PART_ACTIVE)) {
      return true;
    }
  }
  return false;
}

void FlyGunship(Enemy& e) {
  e.x += e.vx;
  // The gunship bobs 8 px each way about its base line, its phase stepping 4.8 a frame.
  e.y = Stage37GunshipBaseLine(e) + 8 * CosOfAngle(Stage37GunshipHoverPhase(e));
  Stage37GunshipHoverPhase(e) = WrapAngle(Stage37GunshipHoverPhase(e) + 4.8);
  const int32_t frames = ++Stage37GunshipStepFrames(e);
  switch (e.subState) {
    case 0:
      if (e.x > kGunshipBrakeFromX) StepGunship(e, 1);
      break;
    case 1:
      // The braking takes 92 frames ((4.8-0.2)/0.05). The step changes only when vx equals 0.2
      // exactly.
      e.vx = ApproachDouble(e.vx, kGunshipSpeedStep, kGunshipHoverSpeed);
      if (e.vx == kGunshipHoverSpeed) StepGunship(e, kStage37GunshipHovering);
      break;
    case kStage37GunshipHovering:
      for (int32_t at : kStage37TrooperDrops) {
        // The count is 1 on the first hovering frame, so each entry of kStage37TrooperDrops is a
        // frame of the hover.
        if (frames == at) Stage37SpawnAt(kTrooperCode, e.x + kTrooperDropX, e.y + kTrooperDropY, 0, 0, true);
      }
      if (e.x > kStage37GunshipHoverEndX || e.frameCount > kStage37GunshipLifetime) {
        StepGunship(e, kStage37GunshipLeaving);
      }
      break;
    default:
      // Leaving, it speeds back up to 4.8 and is freed once it is off screen by twice its margin
      // (544 px).
      e.vx = ApproachDouble(e.vx, kGunshipSpeedStep, kGunshipCruise);
      if (IsOffScreen(e.x, e.y, 2 * e.viewMargin, 1)) e.state = ENEMY_FREE;
      break;
  }
}

}  // namespace

void UpdateStage37Gunship(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpGunship(e);
      break;
    case ENEMY_ACTIVE:
      FlyGunship(e);
      // The state is checked again because FlyGunship may have just freed the gunship.
      if (e.state == ENEMY_ACTIVE && !AnyTurretStands(e)) e.state = ENEMY_DESTROYED;
      break;
    case ENEMY_DESTROYED:
      // Its turrets gone, it goes down.
      e.state = ENEMY_WRECK_FALLING;
      e.vy = 0;
      break;
    case ENEMY_WRECK_FALLING:
      // The wreck keeps its last vx and starts with vy at 0. Each frame it loses 0.03 of vx and
      // gains 0.03 of vy, so it curves down and back to the left.
      e.x += e.vx;
      e.y += e.vy;
      e.vx -= 0.03;
      e.vy += 0.03;
      if (IsOffScreen(e.x, e.y, e.viewMargin, 1)) e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

namespace {

constexpr double kTurretTurn = 4.8;
constexpr double kStage37TurretMuzzle = 14;
constexpr double kTurretShotSpeed = 2.1;
constexpr int32_t kTurretShotKind = 1;
// A burst lasts 32 frames and fires three shots, on its 8th, 16th and 24th frames.
constexpr int32_t kTurretBurstEnd = 32;

bool GunshipHovers(const EnemyPart& part) {
  return part.owner->state == ENEMY_ACTIVE && part.owner->subState == kStage37GunshipHovering;
}

// The wrecked turret's smoke: every 8 frames a dark puff.
void SmokeFromWreck(const EnemyPart& part, double speed) {
  const int32_t dx = GameRandom() % 9 - 4;
  const int32_t dy = GameRandom() % 9 - 4;
  // The puffs drift at an angle from 504 to 520, starting up to 4 px off the turret in x and y.
  const auto moveAngle = static_cast<int16_t>(504 + GameRandom() % 17);
  SpawnEffect(kStage37DarkSmokeEffect, part.x + dx, part.y + dy, 0, moveAngle, speed, 1, 1);
}

void RunTurret(EnemyPart& part) {
  // On its first destroyed frame the turret explodes once and moves to the wreck state, showing
  // picture 1.
  if (part.state == PART_DESTROYED) {
    PlacePartOnOwner(part);
    SpawnSmallExplosion(part.x, part.y, true);
    part.state = PART_DESTROYED + 1;
    part.frame = 1;
    return;
  }
  if (part.state == PART_DESTROYED + 1) {
    PlacePartOnOwner(part);
    // Wreck smoke is given speed 0.
    if (part.frameCount % 8 == 0) SmokeFromWreck(part, 0);
    return;
  }
  if (part.state != PART_ACTIVE) return;
  PlacePartOnOwner(part);
  // The aim toward the player is clamped to the arc from 64 to 448, so the turret never aims
  // outside it.
  const double target = ClampAngleToArc(GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY()), 64,
                                        448, 0);
  int32_t& burst = Stage37TurretBurst(part);
  // A burst starts only while the gunship hovers: on the difficulty-scaled frame of the cycle,
  // with the target within 64 of the aim, and with the turret on screen.
  if (GunshipHovers(part) && burst == 0 &&
      part.frameCount % ScaleByDifficulty(72, 1, false) == ScaleByDifficulty(64, 1, false) &&
      IsWithinAngle(target, part.aimAngle, 64) && IsOnScreenAt(part.x, part.y, 16)) {
    burst = 1;
  }
  // The aim follows the target only between bursts, so during a burst it stays fixed.
  if (burst == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kTurretTurn);
  } else if (StageClearFlag == 0) {
    ++burst;
    if (burst == 8 || burst == 16 || burst == 24) {
      // Each shot leaves from 14 px out along the aim.
      SpawnEnemyBullet(part.x + kStage37TurretMuzzle * CosOfAngle(part.aimAngle),
                       part.y + kStage37TurretMuzzle * SinOfAngle(part.aimAngle), kTurretShotSpeed,
                       part.aimAngle, kTurretShotKind, part.ownerSlot, 16, 0, 0, 1, 0);
    }
    if (burst >= kTurretBurstEnd) burst = 0;
  }
  part.drawAngle = part.aimAngle;
}

void RunGunshipJet(EnemyPart& part) {
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  // The jet's flame cycles through pictures 2 to 5.
  StepFlamePictures(part, 2, 5);
}

// The overlay outlives the gunship's going down (the framework marks it
// destroyed with its owner): it blows up and burns on until the wreck is gone.
void RunDamageOverlay(EnemyPart& part) {
  // The overlay runs only while it is active or destroyed and still has an owner.
  if ((part.state != PART_ACTIVE && part.state != PART_DESTROYED) || part.owner == nullptr) return;
  PlacePartOnOwner(part);
  if (part.frame != kStage37OverlayParam) {
    // It waits for the owner's state to pass ENEMY_ACTIVE. It then explodes once, and setting its
    // frame to the parameter marks that this has happened.
    if (part.owner->state <= ENEMY_ACTIVE) return;
    SpawnLargeExplosion(part.x, part.y, true, 1);
    part.frame = kStage37OverlayParam;
    return;
  }
  // After that, light smoke comes every 4 frames and dark smoke 2 frames after it, both at speed
  // 4.8.
  if (part.frameCount % 4 == 0) Stage37SmokeNear(kStage37SmokeEffect, part.x, part.y, 4.8);
  if (part.frameCount % 4 == 2) Stage37SmokeNear(kStage37DarkSmokeEffect, part.x, part.y, 4.8);
}

}  // namespace

void UpdateStage37GunshipTurretPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    Stage37PieceParam(part) = part.frame;
    if (Stage37PieceParam(part) == kStage37TurretParam) {
      part.viewMargin = 11;
      SetEnemyPartHitPoints(part, 1600, 1);
      SetEnemyPartHitCircle(part, 0, 20, 0, 0);
      part.shotTestMode = 2;
      part.damageMode = 1;
      // The aim starts at the angle the part tree gave the turret.
      part.aimAngle = part.drawAngle;
      SpawnInfoMarker(3, 0, 0, 0, nullptr, &part, 0, 0);
    } else if (Stage37PieceParam(part) == kStage37OverlayParam) {
      part.viewMargin = 60;
      // Picture 7 differs from the parameter, and RunDamageOverlay waits on that difference.
      part.frame = 7;
    } else {
      part.blendMode = kEffectBlendAdditive;
      part.blendValue = 255;
      part.viewMargin = 96;
    }
  }
  if (Stage37PieceParam(part) == kStage37TurretParam) {
    // A wrecked turret stays on the gunship while the gunship is there.
    if (part.owner != nullptr) RunTurret(part);
  } else if (Stage37PieceParam(part) == kStage37OverlayParam) {
    RunDamageOverlay(part);
  } else {
    RunGunshipJet(part);
  }
}

// ---- the trooper -----------------------------------------------------------------------------------

namespace {

constexpr HitCircleRow kTrooperCircles[] = {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}};
// Within 96 px of the player's aim x the trooper walks to its approach point; farther out it
// dashes. A dash ends within 48 px.
constexpr double kTrooperNear = 96;
constexpr double kTrooperStopNear = 48;

void SetUpTrooper(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, 96, 1);
  SetHitCircles(e, kTrooperCircles);
  SetEnemyBodyBox(e, 2, 16, 40, -1);
  e.contactHalfWidth = 8;
  e.frame = 0;
  e.speed = 0;
  e.viewMargin = 40;
  e.despawnMargin = -1;
  e.moveDir = -1;
  e.facing = 0;
  e.facing6 = 0;
  BuildPartTree(e, kStage37TrooperParts);
}

void RunTrooper(Enemy& e) {
  // After a dash ends, this count keeps the trooper walking rather than dashing until it reaches
  // zero.
  if (Stage37TrooperPause(e) > 0) --Stage37TrooperPause(e);
  const int16_t held = e.moveDir;
  const bool wasSliding = e.sliding != 0;
  // This is true when the alert level was 0 before AlertEnemy below; in that case the approach
  // point is offset by 48 rather than 0.
  const bool wasAlert = GetEnemyAlertLevel(e) == 0;
  const double approachX =
      GetApproachTargetX(e.x, wasAlert ? 48 : 0, static_cast<int16_t>(2 * e.boxHalfWidth), 1);
  AlertEnemy(e);
  e.lastSeenX = PlayerX;
  e.lastSeenY = PlayerY;
  const double gap = std::fabs(PlayerAimX() - e.x);
  if (e.airborne != 0) {
    // In the air it only falls (below).
  } else if (gap <= kTrooperNear || Stage37TrooperPause(e) > 0) {
    SetEnemyMoveDirTowardX(e, approachX);
    // Within 16 px of the approach point it stands still.
    if (std::fabs(e.x - approachX) <= 16) e.moveDir = 0;
  } else {
    // Not dashing, it turns to the mech (a trooper that landed still
    // heads left from its fall) and dashes.
    if (e.sliding == 0) e.moveDir = PlayerAimX() < e.x ? -1 : 1;
    const bool toward = (e.moveDir < 0 && PlayerAimX() < e.x) || (e.moveDir > 0 && PlayerAimX() > e.x);
    if (toward) {
      // slideEnded is cleared only when a dash starts, and any vx against the dash direction is
      // zeroed.
      if (e.sliding == 0) e.slideEnded = 0;
      e.sliding = 1;
      if (e.vx * e.moveDir < 0) e.vx = 0;
    }
  }
  const bool armIdle = GetPartTrigger(GetFrontPart(e, kStage37TrooperArmSlot)) == 0;
  // The trooper may turn only while it is on the ground and its arm is idle (trigger 0).
  UpdateEnemyTurn4(e, armIdle && e.airborne == 0 ? 1 : 0, 0, 3);
  // On ground the trooper keeps the direction it had at the start of the frame.
  if (e.grounded == 1) e.moveDir = held;
  if (e.airborne != 0) {
    // Dropped from the gunship: it falls facing left, idle, until it lands.
    e.moveDir = -1;
    e.facing = 0;
    e.facing6 = 0;
    e.awareness = kAwarenessIdle;
  }
  // The dash ends if the direction changed, it is in the air, it is within 48 px, or it has
  // stopped.
  if (e.moveDir != held || e.airborne != 0 || gap < kTrooperStopNear || e.moveDir == 0) e.sliding = 0;
  const bool dashing = e.sliding != 0;
  MoveGroundEnemy(e, {.hintMode = 1,
                      .heldDir = held,
                      .speed = dashing ? 4 + 0.5 * GetDifficulty() : 1.6,
                      .jumpSpeed = dashing ? 0.1 : 8,
                      .noJump = e.sliding});
  // Only on the frame a dash ends does the pause restart.
  if (wasSliding && e.sliding == 0) Stage37TrooperPause(e) = kStage37TrooperPauseFrames;
}

}  // namespace

void UpdateStage37Trooper(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTrooper(e);
      break;
    case ENEMY_ACTIVE:
      RunTrooper(e);
      break;
    case ENEMY_DESTROYED:
      // The explosion shows only if the trooper is on screen, but the death sound and the freeing
      // happen either way.
      if (IsOnScreenAt(e.x, e.y, e.viewMargin)) SpawnSmallExplosion(e.x, e.y, true);
      PlaySoundEffect(SE_ENEMY_DEATH1);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}
