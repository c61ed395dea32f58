// Stage 38's wall cannons: their slide out of the wall, their three
// weapons (the twin gun, the sweeping gun and the beam cannon), their
// rebuilding after each destruction and their end with the wall.
#include "stages/stage38_wall_cannons.h"

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage38_set.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr double kStage38CannonTurn = 4.8;
constexpr double kBeamCannonTurn = 3.2;
constexpr double kCannonSlide = 2;
constexpr double kCannonShootableFrom = -96;
constexpr int16_t kCannonArcStart = 384;
constexpr int16_t kCannonArcEnd = 640;

void SetUpCannon(EnemyPart& part) {
  part.state = PART_ACTIVE;
  part.viewMargin = 64;
  part.drawAngle = 512;
  part.brightness = kFrontBrightness;
  SetEnemyPartHitPoints(part, kStage38CannonHp, 1);
  static constexpr HitCircleRow kCircles[] = {{16, 0, 0}, {6, 19, 0}, {6, 27, 0}};
  SetPartHitCircles(part, kCircles);
  part.shotTestMode = 2;
  part.damageMode = 1;
  CannonRestFrames(part) = kStage38NewCannonRest;
}

void FireBullet(EnemyPart& part, double along, double across, double speed, int32_t kind) {
  const double y = GetPartVisualY(part);
  SpawnEnemyBullet(GetRotatedX(part.x, along, across, part.drawAngle),
                   GetRotatedY(y, along, across, part.drawAngle), speed, part.drawAngle, kind,
                   part.ownerSlot, 16, 0, 0, 1, 0);
  part.recoil = kGunRecoil;
}

// The start of a weapon's round on its own clock, counted from the moment
// the cannon stood fully out.
bool WeaponDue(const EnemyPart& part, int32_t period, int32_t at) {
  return part.frameCount % ScaleByDifficulty(period, 2, false) == ScaleByDifficulty(at, 2, false);
}

void TwinGun(EnemyPart& part, double target, bool onScreen) {
  if (part.trigger == 0 && onScreen && WeaponDue(part, 160, 100)) part.trigger = 1;
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kStage38CannonTurn);
    return;
  }
  ++part.trigger;
  // Six volleys of two, five frames apart.
  if (part.trigger >= 32 && part.trigger <= 64 && part.trigger % 5 == 0) {
    FireBullet(part, 38, -6, 2.1, BULLET_PLAIN);
    FireBullet(part, 38, 6, 2.1, BULLET_PLAIN);
  }
  if (part.trigger == 80) part.trigger = 0;
}

void SweepGun(EnemyPart& part, double target, bool onScreen) {
  if (part.trigger == 0 && onScreen && WeaponDue(part, 190, 115)) part.trigger = 1;
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kStage38CannonTurn);
    CannonSweep(part) = ApproachDouble(CannonSweep(part), 8, 64);
    return;
  }
  ++part.trigger;
  if (part.trigger > 7 && part.trigger % ScaleByDifficulty(20, 2, false) == 0) {
    FireBullet(part, 48, 0, 1.9, BULLET_HEAVY);
  }
  // The barrel sweeps from 64 above its aim to 64 below, then rests.
  if (CannonSweep(part) <= -64) part.trigger = 0;
  CannonSweep(part) =
      ApproachDouble(CannonSweep(part), ScaleInverseByDifficulty(1.5, 2), -64);
}

void BeamCannon(EnemyPart& part, double target, bool onScreen) {
  const int32_t charge = ScaleIntervalLowDifficulty(120);
  if (part.trigger == 0 && onScreen && WeaponDue(part, 210, 130)) {
    part.trigger = static_cast<int16_t>(charge);
  }
  if (part.trigger == 0) {
    CannonSecondBeam(part) = 0;
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kBeamCannonTurn);
    return;
  }
  if (part.trigger == charge) {
    PlaySoundEffect(SE_ENEMY_CHARGE);
    FireLinkedBeamAt(part, part.drawAngle, 24, 0, 0);
  }
  if (part.trigger == 50) {
    CannonSecondBeam(part) = 1;
    PlaySoundEffect(SE_ENEMY_BEAM2);
    FireLinkedBeamAt(part, part.drawAngle, 24, 0, 8);
  }
  // The beam's strength is the trigger: it fades faster at the end, and the
  // round ends at 0 (never below, or the cannon would never start again).
  part.trigger = ApproachShort(part.trigger, part.trigger < 41 ? 3 : 1, 0);
}

void AimAndFire(EnemyPart& part) {
  const double visualY = GetPartVisualY(part);
  const double target = ClampAngleToArc(GetAngleTo(part.x, visualY, PlayerAimX(), PlayerAimY()),
                                        kCannonArcStart, kCannonArcEnd, 0);
  const bool onScreen = !IsOffScreen(part.x, visualY, 64, 1);
  switch (part.frame) {
    case STAGE38_TWIN_GUN:
      TwinGun(part, target, onScreen);
      break;
    case STAGE38_SWEEP_GUN:
      SweepGun(part, target, onScreen);
      break;
    default:
      BeamCannon(part, target, onScreen);
      break;
  }
  part.drawAngle = part.frame == STAGE38_SWEEP_GUN ? WrapAngle(part.aimAngle + CannonSweep(part))
                                                  : part.aimAngle;
}

// Out of the wall by 2 px a frame (shootable from 96 px out), once it has
// rested 400 frames and the arena is shut.
void SlideOut(EnemyPart& part) {
  part.shotTestMode = 0;
  part.drawAngle = part.aimAngle = 512;
  part.trigger = 0;
  ++CannonRestFrames(part);
  if (CannonRestFrames(part) < kStage38CannonRest || CurrentScene != kStage38ArenaScene) return;
  part.attachX = ApproachDouble(part.attachX, kCannonSlide, kStage38CannonOutX);
  if (part.attachX <= kCannonShootableFrom) part.shotTestMode = 2;
  if (part.attachX == kStage38CannonOutX) {
    CannonDeployed(part) = 1;
    part.frameCount = 0;
  }
}

bool WallStands(const EnemyPart& part) {
  return part.owner != nullptr && part.owner->state == ENEMY_ACTIVE;
}

void BlowUpCannon(EnemyPart& part) {
  part.state = PART_FREE;
  SpawnSmallExplosion(part.x, part.y, true);
}

// Shot to pieces: it scores and comes back with its next weapon after a rest.
void RebuildCannon(EnemyPart& part) {
  CannonDeployed(part) = 0;
  CannonRestFrames(part) = 0;
  part.frame = (part.frame + 1) % 3;
  part.trigger = 0;
  part.state = PART_ACTIVE;
  SetEnemyPartHitPoints(part, kStage38CannonHp, 1);
  part.attachX = 0;
  SpawnSmallExplosion(part.x, part.y, true);
}

}  // namespace

void UpdateStage38WallCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpCannon(part);
  if (part.state == PART_DESTROYED) {
    // The wall's end comes first: a cannon standing out blows up with it,
    // one inside stays where it is; only a cannon of a standing wall is
    // rebuilt.
    if (!WallStands(part)) {
      if (CannonDeployed(part) == 1) BlowUpCannon(part);
      return;
    }
    RebuildCannon(part);
    return;
  }
  if (part.state != PART_ACTIVE) return;
  if (CannonDeployed(part) == 1 && !WallStands(part)) {
    BlowUpCannon(part);
    return;
  }
  MountPartOnOwner(part, 0, 0);
  if (CannonDeployed(part) == 0) {
    SlideOut(part);
  } else {
    AimAndFire(part);
  }
}

void RegisterStage38WallCannons() {
  RouteStagePart(kStage38, kStage38CannonPartType, UpdateStage38WallCannonPart);
}
