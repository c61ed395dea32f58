// Stage 37: the carrier ride, its directors and beams, the wave spawner, the
// gunship and its troopers, and the air battle in the background.
#include "stages/stage37_carrier_battle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage37_boss_mech.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// ---- what the set spawns --------------------------------------------------------------------

constexpr int32_t kDirectorCode = SpawnCode(0, kStage37DirectorType);
constexpr int32_t kFarCarrierCode = SpawnCode(0, kStage37CarrierType);
constexpr int32_t kCarrierBlastCode = SpawnCode(0, kStage37CarrierType);
constexpr int32_t kBeamSweepCode = SpawnCode(0, kStage37BeamSweepType);
constexpr int32_t kAllyMechCode = SpawnCode(0, kStage37AllyMechType);
constexpr int32_t kDistantEnemyCode = SpawnCode(0, kStage37DistantEnemyType);
constexpr int32_t kMissileSpriteCode = SpawnCode(0, kStage37MissileSpriteType);
constexpr int32_t kTrooperCode = SpawnCode(1, kStage37TrooperType);
// The AREA's drifting explosions (band 0): large, medium, small and tiny.
constexpr int32_t kLargeBlast = SpawnCode(0, 14);
constexpr int32_t kMediumBlast = SpawnCode(0, 16);
constexpr int32_t kSmallBlast = SpawnCode(0, 17);
constexpr int32_t kTinyBlast = SpawnCode(0, 18);
// The waves.
constexpr int32_t kFlyer = SpawnCode(2, 7);
constexpr int32_t kGunshipFlyer = SpawnCode(2, 10);
constexpr int32_t kGunship = SpawnCode(2, kStage37GunshipType);
constexpr int32_t kBoss = SpawnCode(2, kStage37BossType);

// Standard effects.
constexpr int16_t kFireballEffect = 1;
constexpr int16_t kSmokeEffect = 2;
constexpr int16_t kDarkSmokeEffect = 3;
constexpr int16_t kDebrisEffectA = 11;
constexpr int16_t kDebrisEffectB = 12;

// The stage's sounds.
constexpr int kMissileLaunchSound = SE_STAGE_0 + 1;
constexpr int kDistantDownSound = SE_STAGE_0 + 2;
constexpr int kBeamSound = SE_STAGE_0 + 4;
constexpr int kPieceOffSound = SE_STAGE_0 + 5;

Enemy* SpawnAt(int32_t code, double x, double y, int32_t angle, int16_t param, bool mustKill = false) {
  return SpawnEnemyBasic(code, x, y, angle, 0, 0, mustKill ? 1 : 0, param, 0, 0, 0, 0);
}

// An AREA drifting explosion thrown up-left: angle 448 + 0-128.
void DriftingBlast(int32_t code, double x, double y, int16_t param) {
  const int32_t angle = 448 + GameRandom() % 129;
  SpawnAt(code, x, y, angle, param);
}
// The same, a few px either way of (x, y).
void DriftingBlastNear(int32_t code, double x, double y, int16_t spread, int16_t param) {
  const int32_t dx = GameRandom() % (2 * spread + 1) - spread;
  const int32_t dy = GameRandom() % (2 * spread + 1) - spread;
  DriftingBlast(code, x + dx, y + dy, param);
}

// Smoke or fire thrown up and a little aside, a few px from (x, y).
void SmokeNear(int16_t kind, double x, double y, double speed) {
  const int32_t dx = GameRandom() % 9 - 4;
  const int32_t dy = GameRandom() % 9 - 4;
  const int16_t drawAngle = RandomAngle();
  const auto moveAngle = static_cast<int16_t>(504 + GameRandom() % 17);
  SpawnEffect(kind, x + dx, y + dy, drawAngle, moveAngle, speed, 1, 1);
}

// ---- the part trees -----------------------------------------------------------------------

}  // namespace

const PartTreeRow kStage37NearCarrierParts[kStage37NearCarrierPartCount] = {
    {PartList::kBack, 0, kStage37CarrierJetType, -522, 48, 0, -1, 0},
    {PartList::kFront, 0, kStage37HullPartType, -107, -21, 0, -1, 0},
    {PartList::kFront, 1, kStage37HullPartType, -226, -30, 0, -1, 0},
    {PartList::kFront, 2, kStage37HullPartType, -313, -45, 0, -1, 0},
    {PartList::kFront, 3, kStage37HullPartType, -160, 15, 0, -1, 0},
    {PartList::kFront, 4, kStage37BeamPartType, 0, 0, 0, 0, kStage37WideBeam},
    {PartList::kFront, 5, kStage37BeamPartType, 0, 0, 0, 1, kStage37WideBeam},
    {PartList::kFront, 6, kStage37BeamPartType, 0, 0, 0, 2, kStage37WideBeam},
    {PartList::kFront, 7, kStage37BeamPartType, 0, 0, 0, 3, kStage37WideBeam},
};

const PartTreeRow kStage37FarCarrierParts[kStage37FarCarrierPartCount] = {
    {PartList::kBack, 0, kStage37CarrierJetType, -264, 24, 0, -1, 4},
    {PartList::kFront, 0, kStage37HullPartType, -184, -18, 0, -1, 2},
    {PartList::kFront, 1, kStage37HullPartType, 55, 2, 0, -1, 4},
    {PartList::kFront, 2, kStage37HullPartType, 148, 2, 0, -1, 4},
    {PartList::kFront, 3, kStage37HullPartType, -50, 1, 0, -1, 2},
    {PartList::kFront, 4, kStage37HullPartType, -8, 20, 0, 1, 7},
    {PartList::kFront, 5, kStage37HullPartType, -8, 20, 0, 2, 7},
    {PartList::kFront, 6, kStage37HullPartType, 93, 40, 0, -1, kStage37FixedPiece},
    {PartList::kFront, 7, kStage37BeamPartType, 0, 0, 0, 0, 0},
    {PartList::kFront, 8, kStage37BeamPartType, 0, 0, 0, 1, 0},
    {PartList::kFront, 9, kStage37BeamPartType, 0, 0, 0, 2, 0},
    {PartList::kFront, 10, kStage37BeamPartType, 0, 0, 0, 3, 0},
};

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

namespace {

double ViewLeftEdge() { return -CameraX; }
double ViewRightEdge() { return -CameraX + 640; }

// ---- the near carrier ---------------------------------------------------------------------

constexpr int16_t kNearCarrierCircles[] = {-32, -16, 0, 16, 32};
constexpr double kNearCarrierShiftX = 16;
constexpr int32_t kCameraTopRaise = 16;

void SetUpNearCarrier(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  if (!SetUpSolidBlock(e, 224, 32, 32)) return;
  e.viewMargin = 480;
  int16_t i = 0;
  for (int16_t dx : kNearCarrierCircles) SetEnemyHitCircle(e, i++, 17, dx, 0);
  if (!BuildPartTree(e, kStage37NearCarrierParts)) return;
  e.vx = e.vy = 0;
  e.x -= kNearCarrierShiftX;
  Stage37FloorDistance(e) = kStage37FloorDistance;
  CameraBoundTop += kCameraTopRaise;
  for (int16_t variant = 0; variant < 3; ++variant) SpawnAt(kDirectorCode, e.x, e.y, 0, variant);
  KeepBlockPosition(e);
}

// The finale's start: the mech is pinned once it stands, and walked to the
// carrier's x, then on to the right for 31 frames.
void WalkTheMechIn(Enemy& e) {
  if (ControlMode != 1 && PlayerAirState == 0) {
    ControlMode = 1;
    CameraBoundRight = TruncateToInt(ViewRightEdge());
    CameraTargetRight = kStage37CameraRight;
    CameraBoundLeft = TruncateToInt(ViewLeftEdge());
    CameraTargetLeft = kStage37CameraLeft;
  }
  if (ControlMode == 1) {
    const double mechX = GetPlayerHitCircleX(0);
    if (Stage37MechArrived(e) == 0) PlayerVX = mechX <= e.x ? kStage37WalkInSpeed : -kStage37WalkInSpeed;
    if (e.subState == 0) {
      if (std::fabs(mechX - e.x) < kStage37ArrivedWithin) {
        PlayerVX = kStage37WalkInSpeed;
        e.subState = kStage37WalkOnFirst;
        Stage37MechArrived(e) = 1;
      }
    } else {
      ++e.subState;
    }
  }
  Stage37FloorDistance(e) =
      ApproachDouble(Stage37FloorDistance(e), kStage37FloorDistanceStep, kStage37FloorDistanceEnd);
}

// The deck the mech stood on goes with the carrier: its cells round the
// carrier's map cell are cleared (none outside the grid).
void ClearTheDeck(const Enemy& e) {
  for (int32_t col = e.mapCol - kStage37DeckColsLeft; col <= e.mapCol + kStage37DeckColsRight; ++col) {
    for (int32_t row = e.mapRow - kStage37DeckRowsUp; row <= e.mapRow + kStage37DeckRowsDown; ++row) {
      SetTileNear(col, row, kEmptyTile);
    }
  }
}

void AskForStrike(const Enemy& e, int slot) {
  if (EnemyPart* piece = GetFrontPart(e, slot)) piece->trigger = kStage37StrikeAsked;
}

void ShedNearCarrier(Enemy& e) {
  PlayerVX = 0;
  SetEnemyBodyBox(e, 224, 48, 48, -1);
  ClearTheDeck(e);
  const int32_t frames = ++Stage37SheddingFrames(e);
  for (const auto& strike : kStage37NearStrikes) {
    if (frames == strike[0]) AskForStrike(e, strike[1]);
  }
  if (frames == kStage37NearFallAt) {
    if (EnemyPart* jet = GetBackPart(e, 0)) jet->state = PART_DESTROYED;
    AskForStrike(e, 0);
    StageEventFlags[0] = 1;
    e.subState = kStage37Falling;
  }
  Stage37FloorDistance(e) =
      ApproachDouble(Stage37FloorDistance(e), kStage37FloorDistanceStep, kStage37FloorDistanceEnd);
}

void CrashedNearCarrier(Enemy& e) {
  AutoScrollMagnitude = ApproachDouble(AutoScrollMagnitude, 0.05, 0);
  StartScreenShake(8);
  if (AutoScrollMagnitude != 0) {
    if (e.frameCount % 3 != 0) return;
    const int32_t r = GameRandom() % 81;
    const int32_t r1 = GameRandom() % 33;
    SpawnEffect(kDebrisEffectA, e.x + 320 - r, e.y + r1 - 32, RandomAngle(), 512, 0, 1, 1);
    const int32_t r2 = GameRandom() % 81;
    const int32_t r3 = GameRandom() % 33;
    SpawnEffect(kDebrisEffectB, e.x - r2, e.y + r3 - 32, RandomAngle(), 512, 0, 1, 1);
    return;
  }
  ArmScrollUnlock(-1);
  ApplyScrollUnlock();
  e.subState = kStage37Done;
}

void RunNearCarrier(Enemy& e) {
  KeepBlockPosition(e);
  if (e.frameCount > kStage37FinaleAfter && MustKillCount == 0 && e.subState < kStage37Shedding) {
    WalkTheMechIn(e);
  }
  switch (e.subState) {
    case kStage37Shedding:
      ShedNearCarrier(e);
      break;
    case kStage37Falling:
      e.vx = 0;
      e.vy += kStage37NearFallGravity;
      if (e.y >= kStage37CrashY) {
        e.subState = kStage37Crashed;
        e.vy = 0;
        StartScreenShake(64);
        PlaySoundEffect(SE_WALL_COLLAPSE0);
      }
      break;
    case kStage37Crashed:
      CrashedNearCarrier(e);
      break;
    default:
      break;
  }
  e.x += e.vx;
  e.y += e.vy;
  CameraBoundBottom = TruncateToInt(e.y + Stage37FloorDistance(e));
}

// ---- the far carrier --------------------------------------------------------------------

void SetUpFarCarrier(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = 4;
  Stage37WobbleCentreX(e) = e.x;
  Stage37WobbleCentreY(e) = e.y;
  e.viewMargin = 240;
  BuildPartTree(e, kStage37FarCarrierParts);
}

void StrikeFarPiece(Enemy& e, int slot) {
  AskForStrike(e, slot);
  PlaySoundEffect(kPieceOffSound);
}

void RunFarCarrier(Enemy& e) {
  if (e.subState <= kStage37Shedding) {
    e.x = Stage37WobbleCentreX(e) + 8 * CosOfAngle(Stage37WobblePhaseX(e));
    e.y = Stage37WobbleCentreY(e) + 8 * SinOfAngle(Stage37WobblePhaseY(e));
    Stage37WobblePhaseX(e) = WrapAngle(Stage37WobblePhaseX(e) + 4.8);
    Stage37WobblePhaseY(e) = WrapAngle(Stage37WobblePhaseY(e) + 2.2);
  }
  if (e.subState < kStage37Shedding && e.frameCount > kStage37FinaleAfter && MustKillCount == 0) {
    e.subState = kStage37Shedding;
  }
  if (e.subState == kStage37Shedding) {
    const int32_t frames = ++Stage37SheddingFrames(e);
    for (const auto& strike : kStage37FarStrikes) {
      if (frames == strike[0]) StrikeFarPiece(e, strike[1]);
    }
    if (frames == kStage37FarSinkAt) {
      if (EnemyPart* jet = GetBackPart(e, 0)) jet->state = PART_DESTROYED;
      StrikeFarPiece(e, 0);
      e.subState = kStage37Falling;
      SpawnAt(kLargeBlast, e.x - 180, e.y - 24, RandomAngle(), 0);
      SpawnAt(kLargeBlast, e.x - 90, e.y + 12, RandomAngle(), 0);
      SpawnAt(kLargeBlast, e.x, e.y, RandomAngle(), 0);
    }
  } else if (e.subState == kStage37Falling) {
    e.vx = 0;
    e.vy += kStage37FarSinkGravity;
    if (e.frameCount % 6 == 0) {
      const int32_t r = GameRandom() % 3;
      SpawnAt(kLargeBlast, e.x - 90 * r, e.y - 24, RandomAngle(), 0);
    }
  }
  if (e.subState >= kStage37Falling) {
    e.x += e.vx;
    e.y += e.vy;
    if (e.y > MapHeight * 32 + e.viewMargin) e.state = ENEMY_FREE;
  }
}

// ---- the carrier explosion sprite --------------------------------------------------------------

void RunCarrierBlast(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = 4;
    e.bodyAngle = RandomAngle();
    e.viewMargin = 24;
    return;
  }
  if (e.frameCount % 10 == 0 && ++e.frame > kStage37CarrierBlastLastFrame) e.state = ENEMY_FREE;
}

}  // namespace

void UpdateStage37Carrier(Enemy& e) {
  if (e.frame >= kStage37CarrierBlastVariant) {
    RunCarrierBlast(e);
    return;
  }
  const bool far = e.frame >= kStage37FarCarrierVariant;
  if (e.state == ENEMY_SPAWNED) {
    if (far) {
      SetUpFarCarrier(e);
    } else {
      SetUpNearCarrier(e);
    }
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (far) {
    RunFarCarrier(e);
  } else {
    RunNearCarrier(e);
  }
}

// ---- the carrier's parts ------------------------------------------------------------------------

void UpdateStage37CarrierJetPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.blendMode = kEffectBlendAdditive;
    part.blendValue = 255;
    part.viewMargin = part.frame > 3 ? 48 : 96;
    Stage37PieceParam(part) = part.frame;  // the first of its four pictures
  }
  if (!VanishOrGoOn(part)) return;
  StepFlamePictures(part, Stage37PieceParam(part), Stage37PieceParam(part) + 3);
  PlacePartOnOwner(part);
}

namespace {

// The blasts round a struck piece: one large, four medium on its sides,
// four small on its corners, then eight medium anywhere over it.
void ExplosionCluster(double x, double y) {
  DriftingBlast(kLargeBlast, x, y, 1);
  DriftingBlast(kMediumBlast, x - 32, y, 1);
  DriftingBlast(kMediumBlast, x + 32, y, 1);
  DriftingBlast(kMediumBlast, x, y - 32, 1);
  DriftingBlast(kMediumBlast, x, y + 32, 1);
  DriftingBlast(kSmallBlast, x - 24, y - 24, 1);
  DriftingBlast(kSmallBlast, x + 24, y - 24, 1);
  DriftingBlast(kSmallBlast, x - 24, y + 24, 1);
  DriftingBlast(kSmallBlast, x + 24, y + 24, 1);
  for (int i = 0; i < 8; ++i) {
    const int32_t r = GameRandom() % 101;
    const int32_t r1 = GameRandom() % 65;
    DriftingBlast(kMediumBlast, x + r - 50, y + r1 - 32, 1);
  }
}

// A struck piece trails blasts: a small one every 8 frames, a medium one 4
// frames later.
void TrailBlasts(const EnemyPart& part) {
  if (part.frameCount % 8 == 0) DriftingBlastNear(kSmallBlast, part.x, part.y, 4, 1);
  if (part.frameCount % 8 == 4) DriftingBlastNear(kMediumBlast, part.x, part.y, 4, 1);
}

void RunDamageSpot(EnemyPart& part) {
  PlacePartOnOwner(part);
  const auto param = static_cast<int16_t>(Stage37PieceParam(part));
  if (part.trigger == kStage37BeamArrived) {
    part.frame = param;
    part.trigger = kStage37PieceStruck;
    if (param == 0) {
      SpawnLargeExplosion(part.x, part.y, true, 1);
      StartScreenShake(64);
    } else {
      ExplosionCluster(part.x, part.y);
    }
  }
  if (part.trigger != kStage37PieceStruck) return;
  if (param != 0) {
    TrailBlasts(part);
    return;
  }
  // The main spot smokes, the smoke slowing once the carrier has crashed.
  if (part.owner->subState >= kStage37Crashed) {
    Stage37SmokePeriod(part) = 16;
    Stage37SmokePhase(part) = 8;
    Stage37SmokeSpeed(part) = ApproachDouble(Stage37SmokeSpeed(part), 0.05, 1.6);
  }
  const int32_t clock = part.frameCount % Stage37SmokePeriod(part);
  if (clock == 0) SmokeNear(kSmokeEffect, part.x, part.y, Stage37SmokeSpeed(part));
  if (clock == Stage37SmokePhase(part)) SmokeNear(kFireballEffect, part.x, part.y, Stage37SmokeSpeed(part));
}

void RunTrailer(EnemyPart& part) {
  Enemy& owner = *part.owner;
  if (part.trigger == 0) PlacePartOnOwner(part);
  if (part.trigger == kStage37BeamArrived) {
    PlacePartOnOwner(part);
    part.frame = 5;
    part.trigger = kStage37PieceStruck;
    ExplosionCluster(part.x, part.y);
  }
  if (part.trigger != kStage37PieceStruck) return;
  if (part.x < owner.x + 196) {
    // It slides off the deck to the right.
    if (++Stage37TrailerWait(part) > 60) {
      Stage37TrailerVX(part) = ApproachDouble(Stage37TrailerVX(part), 0.16, 6.4);
      part.attachX += Stage37TrailerVX(part);
    }
    PlacePartOnOwner(part);
    if (Stage37TrailerVX(part) > 0 && part.frameCount % 4 == 0) {
      SpawnAt(kCarrierBlastCode, part.x + 32, part.y + 22, 0, kStage37CarrierBlastVariant);
    }
  } else {
    part.x += Stage37TrailerVX(part);
    part.y += Stage37TrailerVY(part);
    Stage37TrailerVY(part) += 0.02;
    part.drawAngle = WrapAngle(part.drawAngle - 1);
  }
  TrailBlasts(part);
  if (part.y > MapHeight * 32 + part.viewMargin) {
    part.state = PART_DESTROYED + 1;
    part.frame = kStage37WreckedTrailerFrame;
  }
}

void RunWheel(EnemyPart& part) {
  if (part.parent == nullptr) return;
  PlacePartOnParent(part);
  part.drawAngle = part.parent->drawAngle;
  if (Stage37TrailerVY(*part.parent) > 0 && part.frameCount % 3 == 0 && part.frame < 13) ++part.frame;
}

}  // namespace

void UpdateStage37CarrierHullPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    Stage37PieceParam(part) = part.frame;  // the piece's parameter
    if (Stage37PieceParam(part) < kStage37FirstTrailer) {
      part.viewMargin = Stage37PieceParam(part) == 2 ? 30 : 60;
      part.frame = -1;
      Stage37SmokeSpeed(part) = 4.8;
      Stage37SmokePeriod(part) = 8;
      Stage37SmokePhase(part) = 4;
    } else if (Stage37PieceParam(part) < kStage37FixedPiece) {
      part.viewMargin = 96;
      Stage37SmokePeriod(part) = 8;
      Stage37SmokePhase(part) = 4;
    } else if (Stage37PieceParam(part) == kStage37FixedPiece) {
      part.viewMargin = 128;
    } else {
      part.viewMargin = 64;
      part.frame = 8;
    }
  }
  if (!VanishOrGoOn(part)) return;
  if (Stage37PieceParam(part) < kStage37FirstTrailer) {
    RunDamageSpot(part);
  } else if (Stage37PieceParam(part) < kStage37FixedPiece) {
    RunTrailer(part);
  } else if (Stage37PieceParam(part) == kStage37FixedPiece) {
    PlacePartOnOwner(part);
  } else {
    RunWheel(part);
  }
}

// ---- the beam ---------------------------------------------------------------------------------

namespace {

struct BeamShape {
  int32_t first, growthEnd, last;
  double stepX, stepY;
};
BeamShape ShapeOfBeam(const EnemyPart& beam, bool onSweep) {
  if (Stage37PieceParam(beam) == kStage37WideBeam) return {8, onSweep ? 12 : 11, 15, 12, 6};
  return {0, onSweep ? 4 : 3, 7, 8, 4};
}

void RunBeamOnPiece(EnemyPart& beam) {
  EnemyPart& piece = *beam.parent;
  const BeamShape shape = ShapeOfBeam(beam, false);
  if (beam.trigger == 0) {
    PlacePartOnParent(beam);
    if (piece.trigger == kStage37StrikeAsked) {
      beam.trigger = kStage37StrikeAsked;
      Stage37BeamStarted(beam) = 1;
      beam.frame = shape.first;
      beam.frameCount = 0;
    }
    return;
  }
  if (beam.trigger == kStage37StrikeAsked) {
    if (beam.frameCount % 4 == 0 && beam.frame < shape.growthEnd) ++beam.frame;
    beam.attachX = ApproachDouble(beam.attachX, shape.stepX, kStage37BeamArriveX);
    beam.attachY = ApproachDouble(beam.attachY, shape.stepY, kStage37BeamArriveY);
    PlacePartOnParent(beam);
    if (beam.attachX == kStage37BeamArriveX && beam.attachY == kStage37BeamArriveY &&
        beam.frame == shape.growthEnd) {
      beam.trigger = kStage37BeamArrived;
      piece.trigger = kStage37BeamArrived;
    }
    return;
  }
  // Arrived: it runs on through the piece and burns out.
  beam.attachX -= shape.stepX;
  beam.attachY -= shape.stepY;
  PlacePartOnParent(beam);
  if (beam.frameCount % 4 == 0 && ++beam.frame > shape.last) beam.state = PART_FREE;
}

void RunBeamOnSweep(EnemyPart& beam) {
  const BeamShape shape = ShapeOfBeam(beam, true);
  if (Stage37BeamStarted(beam) == 0) {
    Stage37BeamStarted(beam) = 1;
    beam.frame = shape.first;
    beam.frameCount = 0;
  }
  PlacePartOnOwner(beam);
  const int32_t period = beam.frame < shape.growthEnd ? 2 : 4;
  if (beam.frameCount % period == 0 && beam.frameCount > 0 && ++beam.frame > shape.last) {
    beam.state = PART_FREE;
  }
}

}  // namespace

void UpdateStage37BeamPart(EnemyPart& beam) {
  if (beam.state == PART_CREATED) {
    beam.state = PART_ACTIVE;
    Stage37PieceParam(beam) = beam.frame;  // thin (0) or wide (8)
    beam.blendMode = kEffectBlendAdditive;
    beam.blendValue = 255;
    beam.drawAngle = kStage37BeamAngle;
    beam.viewMargin = 320;
    beam.frame = -1;
    if (beam.parent != nullptr) {
      beam.attachX = kStage37BeamStartX;
      beam.attachY = kStage37BeamStartY;
    }
  }
  if (beam.state == PART_DESTROYED) {
    beam.state = PART_FREE;
    return;
  }
  if (beam.state != PART_ACTIVE || beam.owner == nullptr) return;
  if (beam.parent != nullptr) {
    RunBeamOnPiece(beam);
  } else {
    RunBeamOnSweep(beam);
  }
}

// ---- directors and beam sweeps ----------------------------------------------------------------

namespace {

struct SweepPlan {
  int32_t startsAt;      // the director's frames counted since the finale
  int32_t every, quickEvery;  // spawn frames; from its 80th frame on, quickEvery
  int16_t sweepParam;
  const int16_t* offsets;
  int32_t offsetCount;
};
constexpr int16_t kDirector0Offsets[] = {-300, -100, 300, 100};
constexpr int16_t kDirector1Offsets[] = {240, -320, 80, -240, -80, 320};
constexpr int16_t kDirector2Offsets[] = {350, -150, -50, 250, 50, -250, 150, -350};
constexpr SweepPlan kSweepPlans[3] = {
    {0, 32, 16, 4, kDirector0Offsets, 4},
    {40, 28, 14, 2, kDirector1Offsets, 6},
    {80, 12, 12, 0, kDirector2Offsets, 8},
};
constexpr int32_t kQuickSweepsFrom = 80;
// The distant enemies: x beyond the map and y above the director.
constexpr double kDistantEnemyPlaces[6][2] = {{32, -32},  {96, 32},  {352, 80},
                                              {480, 64},  {678, -64}, {808, -54}};
constexpr double kBattleAbove = 448;

void SetUpDirector(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.y += 168;
  const int16_t variant = e.frame;
  if (variant == 1) {
    e.viewDivisor = 4;
    e.x = e.x / 4 + 155;
    e.y = e.y / 4 + 304;
  } else if (variant == 2) {
    e.viewDivisor = 2;
    e.x = e.x / 2 + 232;
    e.y = e.y / 2 + 327;
    StageEventFlags[1] = 999;
    StageEventFlags[2] = -1;
  }
  Stage37DirectorVariant(e) = variant;
  e.frame = -1;
}

void OpenTheBattle(Enemy& e) {
  switch (Stage37DirectorVariant(e)) {
    case 1:
      SpawnAt(kFarCarrierCode, e.x, e.y - 204.8, 0, kStage37FarCarrierVariant);
      break;
    case 2: {
      const double mapWidth = MapWidth * 32.0;
      SpawnAt(kAllyMechCode, e.x - mapWidth, e.y - kBattleAbove, 0, 2);
      for (const auto& place : kDistantEnemyPlaces) {
        SpawnAt(kDistantEnemyCode, e.x + mapWidth + place[0], e.y - kBattleAbove + place[1], 0, 0);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

void UpdateStage37Director(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpDirector(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.frameCount == 1) OpenTheBattle(e);
  if (MustKillCount != 0) return;
  if (StageEventFlags[0] > 0) {
    e.state = ENEMY_FREE;
    return;
  }
  const int32_t frames = Stage37DirectorFrames(e)++;
  const SweepPlan& plan = kSweepPlans[std::clamp(Stage37DirectorVariant(e), 0, 2)];
  if (frames < plan.startsAt) return;
  const int32_t every = frames >= kQuickSweepsFrom ? plan.quickEvery : plan.every;
  if (e.frameCount % every != 0) return;
  const int16_t d = plan.offsets[Stage37DirectorListAt(e)];
  Stage37DirectorListAt(e) = (Stage37DirectorListAt(e) + 1) % plan.offsetCount;
  SpawnAt(kBeamSweepCode, e.x + 1.5 * d + 320, -CameraY + kStage37SweepScreenY, 0, plan.sweepParam);
}

void UpdateStage37BeamSweep(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    const int16_t param = e.frame;
    e.frame = 0;
    e.bodyAngle = kStage37BeamAngle;
    e.viewMargin = 0;
    e.despawnMargin = -1;
    if (param == 0) {
      e.vx = -3;
      e.vy = -1.5;
      e.viewDivisor = 4;
    } else if (param == 2) {
      e.vx = -4;
      e.vy = -2;
      e.viewDivisor = 2;
    } else {
      e.vx = -6;
      e.vy = -3;
      e.viewDivisor = 1;
    }
    SpawnEnemyPartInFrontList(0, kStage37BeamPartType, 0, 0, 0, e, nullptr,
                              param == 0 ? 0 : static_cast<int16_t>(kStage37WideBeam));
    PlaySoundEffect(kBeamSound);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  if (ConvertWorldToScreenY(e.y, e.viewDivisor) < -e.viewMargin) e.state = ENEMY_FREE;
}

// ---- the wave spawner --------------------------------------------------------------------------

namespace {

constexpr double kAtSpawner = std::numeric_limits<double>::quiet_NaN();
constexpr Stage37WaveSpawn kWave0[] = {
    {60, kFlyer, 352, -96}, {120, kFlyer, 2016, -96},
    {240, kGunshipFlyer, 352, -96}, {300, kGunshipFlyer, 2016, -96}};
constexpr Stage37WaveSpawn kWave1[] = {
    {120, kFlyer, 352, -160},        {180, kGunshipFlyer, 224, -32}, {240, kFlyer, 96, -160},
    {241, kGunshipFlyer, 2016, -160}, {300, kFlyer, 2144, -32},      {420, kGunshipFlyer, 224, -32},
    {480, kFlyer, 96, -160},          {481, kGunshipFlyer, 2016, -160}, {540, kFlyer, 2144, -32},
    {600, kGunshipFlyer, 2272, -160}};
constexpr Stage37WaveSpawn kWave2[] = {
    {1, kGunship, kAtSpawner, 0},     {660, kFlyer, 352, -32}, {720, kFlyer, 2016, -32},
    {840, kGunshipFlyer, 352, -32}, {900, kGunshipFlyer, 2016, -32}};
// The phase after each wave: its last frame + 2.
constexpr int32_t kWaveEnds[3] = {302, 602, 902};
constexpr int32_t kBossAt = 60;
constexpr double kBossBeyond = 640;
constexpr int32_t kSpawnerGoesAt = 62;

template <size_t N>
void SpawnWave(const Enemy& e, const Stage37WaveSpawn (&wave)[N]) {
  for (const Stage37WaveSpawn& s : wave) {
    if (e.frameCount != s.frame) continue;
    const double x = std::isnan(s.x) ? e.x : s.x;
    SpawnAt(s.code, x, e.y + s.dy, 0, 0, true);
  }
}

// A wait ends when the spawner is the only must-kill enemy left.
void WaitForTheWave(Enemy& e) {
  if (MustKillCount != 1) return;
  ++e.subState;
  e.frameCount = 0;
}

}  // namespace

void UpdateStage37WaveSpawner(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    TakeMustKillHold(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  switch (e.subState) {
    case 0:
      SpawnWave(e, kWave0);
      break;
    case 2:
      SpawnWave(e, kWave1);
      break;
    case 4:
      SpawnWave(e, kWave2);
      break;
    case 1:
    case 3:
    case 5:
      WaitForTheWave(e);
      return;
    default:
      if (e.frameCount == kBossAt) SpawnAt(kBoss, e.x + kBossBeyond, e.y, 0, 0, true);
      if (e.frameCount == kSpawnerGoesAt) {
        ReleaseMustKillHold(e);
        e.state = ENEMY_FREE;
      }
      return;
  }
  if (e.frameCount == kWaveEnds[e.subState / 2]) e.subState = static_cast<int16_t>(e.subState + 1);
}

// ---- the gunship -----------------------------------------------------------------------------------

namespace {

constexpr HitCircleRow kGunshipCircles[] = {{65, -174, 8}, {48, -80, -16}, {48, 0, -16},
                                            {48, 80, -16}, {40, 118, -8},  {24, 168, -24},
                                            {24, 200, -24}, {24, 222, 7}};
constexpr double kGunshipMargin = 272;
constexpr double kGunshipCruise = 4.8;
constexpr double kGunshipHoverSpeed = 0.2;
constexpr double kGunshipSpeedStep = 0.05;
constexpr double kGunshipBrakeFromX = 896;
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
  e.x = ViewLeftEdge() - kGunshipMargin;
  if (!BuildPartTree(e, kStage37GunshipParts)) return;
  e.vx = kGunshipCruise;
  Stage37GunshipBaseLine(e) = e.y;
  e.pushDir = 256;
}

void StepGunship(Enemy& e, int16_t next) {
  e.subState = next;
  Stage37GunshipStepFrames(e) = 0;
}

bool AnyTurretStands(const Enemy& e) {
  for (int slot = 0; slot < kStage37TurretCount; ++slot) {
    const EnemyPart* turret = GetFrontPart(e, slot);
    if (turret != nullptr && (turret->state == PART_CREATED || turret->state == PART_ACTIVE)) {
      return true;
    }
  }
  return false;
}

void FlyGunship(Enemy& e) {
  e.x += e.vx;
  e.y = Stage37GunshipBaseLine(e) + 8 * CosOfAngle(Stage37GunshipHoverPhase(e));
  Stage37GunshipHoverPhase(e) = WrapAngle(Stage37GunshipHoverPhase(e) + 4.8);
  const int32_t frames = ++Stage37GunshipStepFrames(e);
  switch (e.subState) {
    case 0:
      if (e.x > kGunshipBrakeFromX) StepGunship(e, 1);
      break;
    case 1:
      e.vx = ApproachDouble(e.vx, kGunshipSpeedStep, kGunshipHoverSpeed);
      if (e.vx == kGunshipHoverSpeed) StepGunship(e, kStage37GunshipHovering);
      break;
    case kStage37GunshipHovering:
      for (int32_t at : kStage37TrooperDrops) {
        if (frames == at) SpawnAt(kTrooperCode, e.x + kTrooperDropX, e.y + kTrooperDropY, 0, 0, true);
      }
      if (e.x > kStage37GunshipHoverEndX || e.frameCount > kStage37GunshipLifetime) {
        StepGunship(e, kStage37GunshipLeaving);
      }
      break;
    default:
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
      if (e.state == ENEMY_ACTIVE && !AnyTurretStands(e)) e.state = ENEMY_DESTROYED;
      break;
    case ENEMY_DESTROYED:
      // Its turrets gone, it goes down.
      e.state = ENEMY_WRECK_FALLING;
      e.vy = 0;
      break;
    case ENEMY_WRECK_FALLING:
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
constexpr int32_t kTurretBurstEnd = 32;

bool GunshipHovers(const EnemyPart& part) {
  return part.owner->state == ENEMY_ACTIVE && part.owner->subState == kStage37GunshipHovering;
}

// The wrecked turret's smoke: every 8 frames a dark puff.
void SmokeFromWreck(const EnemyPart& part, double speed) {
  const int32_t dx = GameRandom() % 9 - 4;
  const int32_t dy = GameRandom() % 9 - 4;
  const auto moveAngle = static_cast<int16_t>(504 + GameRandom() % 17);
  SpawnEffect(kDarkSmokeEffect, part.x + dx, part.y + dy, 0, moveAngle, speed, 1, 1);
}

void RunTurret(EnemyPart& part) {
  if (part.state == PART_DESTROYED) {
    PlacePartOnOwner(part);
    SpawnSmallExplosion(part.x, part.y, true);
    part.state = PART_DESTROYED + 1;
    part.frame = 1;
    return;
  }
  if (part.state == PART_DESTROYED + 1) {
    PlacePartOnOwner(part);
    if (part.frameCount % 8 == 0) SmokeFromWreck(part, 0);
    return;
  }
  if (part.state != PART_ACTIVE) return;
  PlacePartOnOwner(part);
  const double target = ClampAngleToArc(GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY()), 64,
                                        448, 0);
  int32_t& burst = Stage37TurretBurst(part);
  if (GunshipHovers(part) && burst == 0 &&
      part.frameCount % ScaleByDifficulty(72, 1, false) == ScaleByDifficulty(64, 1, false) &&
      IsWithinAngle(target, part.aimAngle, 64) && IsOnScreenAt(part.x, part.y, 16)) {
    burst = 1;
  }
  if (burst == 0) {
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kTurretTurn);
  } else if (StageClearFlag == 0) {
    ++burst;
    if (burst == 8 || burst == 16 || burst == 24) {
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
  StepFlamePictures(part, 2, 5);
}

// The overlay outlives the gunship's going down (the framework marks it
// destroyed with its owner): it blows up and burns on until the wreck is gone.
void RunDamageOverlay(EnemyPart& part) {
  if ((part.state != PART_ACTIVE && part.state != PART_DESTROYED) || part.owner == nullptr) return;
  PlacePartOnOwner(part);
  if (part.frame != kStage37OverlayParam) {
    if (part.owner->state <= ENEMY_ACTIVE) return;
    SpawnLargeExplosion(part.x, part.y, true, 1);
    part.frame = kStage37OverlayParam;
    return;
  }
  if (part.frameCount % 4 == 0) SmokeNear(kSmokeEffect, part.x, part.y, 4.8);
  if (part.frameCount % 4 == 2) SmokeNear(kDarkSmokeEffect, part.x, part.y, 4.8);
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
      part.aimAngle = part.drawAngle;
      SpawnInfoMarker(3, 0, 0, 0, nullptr, &part, 0, 0);
    } else if (Stage37PieceParam(part) == kStage37OverlayParam) {
      part.viewMargin = 60;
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
  if (Stage37TrooperPause(e) > 0) --Stage37TrooperPause(e);
  const int16_t held = e.moveDir;
  const bool wasSliding = e.sliding != 0;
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
    if (std::fabs(e.x - approachX) <= 16) e.moveDir = 0;
  } else {
    // Not dashing, it turns to the mech (a trooper that landed still
    // heads left from its fall) and dashes.
    if (e.sliding == 0) e.moveDir = PlayerAimX() < e.x ? -1 : 1;
    const bool toward = (e.moveDir < 0 && PlayerAimX() < e.x) || (e.moveDir > 0 && PlayerAimX() > e.x);
    if (toward) {
      if (e.sliding == 0) e.slideEnded = 0;
      e.sliding = 1;
      if (e.vx * e.moveDir < 0) e.vx = 0;
    }
  }
  const bool armIdle = GetPartTrigger(GetFrontPart(e, kStage37TrooperArmSlot)) == 0;
  UpdateEnemyTurn4(e, armIdle && e.airborne == 0 ? 1 : 0, 0, 3);
  if (e.grounded == 1) e.moveDir = held;
  if (e.airborne != 0) {
    // Dropped from the gunship: it falls facing left, idle, until it lands.
    e.moveDir = -1;
    e.facing = 0;
    e.facing6 = 0;
    e.awareness = kAwarenessIdle;
  }
  if (e.moveDir != held || e.airborne != 0 || gap < kTrooperStopNear || e.moveDir == 0) e.sliding = 0;
  const bool dashing = e.sliding != 0;
  MoveGroundEnemy(e, {.hintMode = 1,
                      .heldDir = held,
                      .speed = dashing ? 4 + 0.5 * GetDifficulty() : 1.6,
                      .jumpSpeed = dashing ? 0.1 : 8,
                      .noJump = e.sliding});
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
      if (IsOnScreenAt(e.x, e.y, e.viewMargin)) SpawnSmallExplosion(e.x, e.y, true);
      PlaySoundEffect(SE_ENEMY_DEATH1);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

// ---- the allied mech -------------------------------------------------------------------------------

namespace {

constexpr double kAllyCruise = 5.6;
constexpr double kAllyDrift = -0.8;
constexpr double kAllyBoost = 6.4;
constexpr int32_t kArmCommands[4][2] = {{1360, 1}, {1460, 2}, {1520, 0}, {1560, 1}};

void SetUpAllyMech(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = 2;
  SetEnemyHitCircle(e, 0, 40, 0, 0);
  e.viewMargin = 64;
  e.despawnMargin = -1;
  e.speed = kAllyCruise;
  SpawnEnemyPartInBackList(0, kStage37BackgroundJetType, -34, -31, 512, e, nullptr, 0);
  SpawnEnemyPartInFrontList(0, kStage37AllyArmType, 0, 0, 0, e, nullptr, 0);
  e.frame = 4;
  StageEventFlags[4] = e.slot;
}

void CommandTheArm(const Enemy& e) {
  EnemyPart* arm = GetFrontPart(e, 0);
  if (arm == nullptr) return;
  for (const auto& command : kArmCommands) {
    if (e.frameCount != command[0]) continue;
    arm->trigger = static_cast<int16_t>(command[1]);
    if (command[1] != 0) {
      Stage37SalvoCount(*arm) = 1;
      Stage37SalvoFired(*arm) = 0;
    }
  }
}

void FlyAllyMech(Enemy& e) {
  CommandTheArm(e);
  if (e.subState == 0 && e.frameCount > kStage37AllyDriftFrom) e.subState = 1;
  if (e.subState == 1 && e.frameCount > kStage37AllyBoostFrom) {
    e.subState = 2;
    if (EnemyPart* jet = GetBackPart(e, 0)) jet->trigger = 1;
    if (EnemyPart* arm = GetFrontPart(e, 0)) arm->trigger = 0;
  }
  const bool everySecond = e.frameCount % 2 == 0;
  switch (e.subState) {
    case 1:
      e.speed = ApproachDouble(e.speed, 0.05, kAllyDrift);
      if (e.speed == kAllyDrift) Stage37AllyFlownBack(e) = 1;
      if (everySecond) {
        if (Stage37AllyFlownBack(e) == 0 && e.frame > 0) --e.frame;
        if (Stage37AllyFlownBack(e) != 0 && e.frame < 4) ++e.frame;
      }
      break;
    case 2:
      e.speed = ApproachDouble(e.speed, 0.09, kAllyBoost);
      if (e.frameCount % 4 == 0 && e.frame < 4) ++e.frame;
      // Gone once well off the view's right edge, measured in the view's
      // coordinates of its layer. (The mech in the play is then always left
      // of it in those same coordinates, so that is not asked again.)
      if (ConvertWorldToScreenX(e.x, e.viewDivisor) > 640 + 2 * e.viewMargin) e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
  e.x += e.speed;
  StageScratch[2] = e.y;
}

}  // namespace

void UpdateStage37AllyMech(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpAllyMech(e);
    return;
  }
  if (e.state == ENEMY_ACTIVE) FlyAllyMech(e);
}

void UpdateStage37AllyMechArmPart(EnemyPart& arm) {
  if (arm.state == PART_CREATED) {
    arm.state = PART_ACTIVE;
    arm.viewMargin = 64;
  }
  if (!VanishOrGoOn(arm)) return;
  PlacePartOnOwner(arm);
  const double rest = arm.trigger == 1 ? 992 : arm.trigger == 2 ? 64 : 0;
  arm.drawAngle = TurnAngleTowards(rest, arm.drawAngle, 6);
  if (Stage37SalvoCount(arm) == 0) return;
  if (Stage37SalvoCount(arm)++ % 6 != 0) return;
  const double x = arm.x + 62 * CosOfAngle(arm.drawAngle);
  const double y = arm.y + 62 * SinOfAngle(arm.drawAngle);
  SpawnAt(kMissileSpriteCode, x, y, TruncateToInt(arm.drawAngle), kStage37AllyMissile);
  if (++Stage37SalvoFired(arm) >= kStage37SalvoMissiles) Stage37SalvoCount(arm) = 0;
}

void UpdateStage37BackgroundJetPart(EnemyPart& jet) {
  if (jet.state == PART_CREATED) {
    jet.state = PART_ACTIVE;
    Stage37PieceParam(jet) = jet.frame;
    jet.blendMode = kEffectBlendAdditive;
    jet.blendValue = 255;
    jet.viewMargin = Stage37PieceParam(jet) == 8 ? 24 : 64;
  }
  if (!VanishOrGoOn(jet)) return;
  PlacePartOnOwner(jet);
  if (Stage37PieceParam(jet) == 8) {
    if (jet.frameCount % 2 == 0) jet.frame = jet.frame == 8 ? 9 : 8;
    return;
  }
  if (jet.trigger <= 0) {
    if (jet.frameCount % 2 == 0) jet.frame = (jet.frame + 1) % 4;
    return;
  }
  // The boost: the long flame lights up, then the after-burner cycles.
  if (jet.frame < 4) {
    jet.frame = 4;
    jet.viewMargin = 256;
  }
  if (jet.frame < 12) {
    if (jet.frameCount % 6 == 0 && ++jet.frame > 7) {
      jet.frame = 12;
      jet.viewMargin = 128;
    }
  } else if (jet.frameCount % 2 == 0 && ++jet.frame > 15) {
    jet.frame = 12;
  }
}

// ---- background missiles and distant enemies ---------------------------------------------------------

namespace {

constexpr int16_t kMissileRadius = 5;
constexpr int32_t kMissileLastFrame = 11;

bool FliesRight(double angle) { return angle > 768 || angle < 256; }

// A rightward missile finds the first distant enemy it touches in their
// slot range; a leftward one only the allied mech, and only when the slot
// it knows holds the mech.
bool MissileHits(Enemy& m) {
  if (FliesRight(m.spawnAngle)) {
    const int32_t first = std::max<int32_t>(StageEventFlags[1], 0);
    const int32_t last = std::min<int32_t>(StageEventFlags[2], kEnemyPoolSize - 1);
    for (int32_t slot = first; slot <= last; ++slot) {
      Enemy& target = EnemyPool[slot];
      if (target.state != ENEMY_ACTIVE || target.type != kStage37DistantEnemyType) continue;
      if (!IsCircleOverlapping(m.x, m.y, kMissileRadius, target.x, target.y, target.hitRadius[0])) {
        continue;
      }
      target.state = ENEMY_DESTROYED;
      return true;
    }
    return false;
  }
  const int16_t slot = StageEventFlags[4];
  if (slot < 0 || slot >= kEnemyPoolSize) return false;
  const Enemy& mech = EnemyPool[slot];
  if (mech.state != ENEMY_ACTIVE || mech.type != kStage37AllyMechType) return false;
  return IsCircleOverlapping(m.x, m.y, kMissileRadius, mech.x, mech.y, mech.hitRadius[0]);
}

void SetUpMissile(Enemy& m) {
  m.state = ENEMY_ACTIVE;
  m.viewDivisor = 2;
  m.viewMargin = 32;
  m.despawnMargin = -1;
  const bool fromAlly = m.frame == kStage37AllyMissile;
  m.drawScale = fromAlly ? 120 : 80;
  m.speed = fromAlly ? 14 : 11.6;
  m.vx = m.speed * CosOfAngle(m.spawnAngle);
  m.vy = m.speed * SinOfAngle(m.spawnAngle);
  m.bodyAngle = TruncateAndWrapAngle(m.spawnAngle);
  m.frame = 0;
  PlaySoundEffect(kMissileLaunchSound);
}

void FlyMissile(Enemy& m) {
  if (m.frame < 3) ++m.frame;
  if (MissileHits(m)) {
    m.state = ENEMY_DESTROYED;
    return;
  }
  m.x += m.vx;
  m.y += m.vy;
  if (m.frameCount <= 320) return;
  const int screenX = ConvertWorldToScreenX(m.x, m.viewDivisor);
  if ((FliesRight(m.spawnAngle) && screenX > 640 + 4 * m.viewMargin) ||
      (!FliesRight(m.spawnAngle) && screenX < -4 * m.viewMargin)) {
    m.state = ENEMY_FREE;
  }
}

}  // namespace

void UpdateStage37BackgroundMissileSprite(Enemy& m) {
  switch (m.state) {
    case ENEMY_SPAWNED:
      SetUpMissile(m);
      break;
    case ENEMY_ACTIVE:
      FlyMissile(m);
      break;
    case ENEMY_DESTROYED:
      m.frameCount = 0;
      m.state = ENEMY_WRECK_FALLING;
      DriftingBlast(kTinyBlast, m.x, m.y, 0);
      break;
    case ENEMY_WRECK_FALLING:
      if (m.frameCount % 4 == 0 && ++m.frame > kMissileLastFrame) m.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

namespace {

void SetUpDistantEnemy(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = 2;
  e.viewMargin = 40;
  e.despawnMargin = -1;
  e.speed = -5.6;
  SetEnemyHitCircle(e, 0, 29, 0, 0);
  SpawnEnemyPartInBackList(0, kStage37BackgroundJetType, 0, -14, 0, e, nullptr, 8);
  StageEventFlags[1] = std::min(StageEventFlags[1], e.slot);
  StageEventFlags[2] = std::max(StageEventFlags[2], e.slot);
}

void FlyDistantEnemy(Enemy& e) {
  e.x += e.speed;
  if (e.frameCount > kStage37DistantFireAfter && e.frameCount % 64 == e.slot % 60) {
    const int32_t angle = 510 + GameRandom() % 5;
    SpawnAt(kMissileSpriteCode, e.x - 33, e.y - 8, angle, 0);
  }
}

// Shot down: it falls burning and bursts after 64 frames, the blast thrown
// away from the allied mech's height.
void FallBurning(Enemy& e) {
  const int32_t frames = Stage37FramesSinceHit(e)++;
  if (frames == 0) PlaySoundEffect(kDistantDownSound);
  e.x += e.speed;
  e.y += e.vy;
  e.vy += 0.12;
  DriftingBlastNear(e.frameCount % 2 == 0 ? kTinyBlast : kSmallBlast, e.x, e.y, 3, 0);
  if (frames < kStage37DistantFallFrames) return;
  DriftingBlast(kMediumBlast, e.x, e.y, 0);
  for (int i = 0; i < 8; ++i) {
    const int32_t r = GameRandom() % 33;
    const int32_t r1 = GameRandom() % 33;
    const int32_t r2 = GameRandom() % 5;
    const int32_t angle = (StageScratch[2] > e.y ? 492 : 528) + r2;
    SpawnAt(kSmallBlast, e.x + r - 16, e.y + r1 - 16, angle, 0);
  }
  e.state = ENEMY_FREE;
}

}  // namespace

void UpdateStage37DistantEnemy(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpDistantEnemy(e);
      break;
    case ENEMY_ACTIVE:
      FlyDistantEnemy(e);
      break;
    case ENEMY_DESTROYED:
      FallBurning(e);
      break;
    default:
      break;
  }
}

void RegisterStage37CarrierBattle() {
  RouteStageEnemy(kStage37, kStage37CarrierType, UpdateStage37Carrier);
  RouteStageEnemy(kStage37, kStage37DirectorType, UpdateStage37Director);
  RouteStageEnemy(kStage37, kStage37BeamSweepType, UpdateStage37BeamSweep);
  RouteStageEnemy(kStage37, kStage37GunshipType, UpdateStage37Gunship);
  RouteStageEnemy(kStage37, kStage37WaveSpawnerType, UpdateStage37WaveSpawner);
  RouteStageEnemy(kStage37, kStage37TrooperType, UpdateStage37Trooper);
  RouteStageEnemy(kStage37, kStage37AllyMechType, UpdateStage37AllyMech);
  RouteStageEnemy(kStage37, kStage37MissileSpriteType, UpdateStage37BackgroundMissileSprite);
  RouteStageEnemy(kStage37, kStage37DistantEnemyType, UpdateStage37DistantEnemy);
  RouteStagePart(kStage37, kStage37CarrierJetType, UpdateStage37CarrierJetPart);
  RouteStagePart(kStage37, kStage37HullPartType, UpdateStage37CarrierHullPart);
  RouteStagePart(kStage37, kStage37BeamPartType, UpdateStage37BeamPart);
  RouteStagePart(kStage37, kStage37GunshipPartType, UpdateStage37GunshipTurretPart);
  RouteStagePart(kStage37, kStage37AllyArmType, UpdateStage37AllyMechArmPart);
  RouteStagePart(kStage37, kStage37BackgroundJetType, UpdateStage37BackgroundJetPart);
}
