// Stage 37: the near carrier the mech rides and its finale, the far carrier
// behind the play, the carrier explosion sprite, and the carriers' jets and
// hull pieces.
#include "stages/stage37_carriers.h"

#include <cmath>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage37_carrier_battle.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

// ---- the part trees -----------------------------------------------------------------------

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

// Front slots 0-3 are the pieces that the far carrier's strike timetable asks to be struck (3, 2,
// then 1), and slot 0 is struck last, on the frame it starts to sink; the beam rows follow the
// hull rows.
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

namespace {

constexpr int32_t kDirectorCode = SpawnCode(0, kStage37DirectorType);
// This spawns this same enemy type with the explosion sprite's variant, so UpdateStage37Carrier
// sends it to RunCarrierBlast rather than to a carrier.
constexpr int32_t kCarrierBlastCode = SpawnCode(0, kStage37CarrierType);

// ---- the near carrier ---------------------------------------------------------------------

constexpr int16_t kNearCarrierCircles[] = {-32, -16, 0, 16, 32};
constexpr double kNearCarrierShiftX = 16;
constexpr int32_t kCameraTopRaise = 16;

void SetUpNearCarrier(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  // If the solid block can't be set up, the hit circles, part tree, camera change and directors
  // are all skipped, and the carrier is left active.
  if (!SetUpSolidBlock(e, 224, 32, 32)) return;
  e.viewMargin = 480;
  int16_t i = 0;
  // Five circles in slots 0-4, one at each offset of kNearCarrierCircles, all on the carrier's own
  // y.
  for (int16_t dx : kNearCarrierCircles) SetEnemyHitCircle(e, i++, 17, dx, 0);
  if (!BuildPartTree(e, kStage37NearCarrierParts)) return;
  e.vx = e.vy = 0;
  e.x -= kNearCarrierShiftX;
  Stage37FloorDistance(e) = kStage37FloorDistance;
  // This runs once per set-up, so every near carrier set up moves the top bound by another 16.
  CameraBoundTop += kCameraTopRaise;
  // Three directors, variants 0, 1 and 2, each placed on the carrier's shifted position.
  for (int16_t variant = 0; variant < 3; ++variant) Stage37SpawnAt(kDirectorCode, e.x, e.y, 0, variant);
  KeepBlockPosition(e);
}

// The finale's start: the mech is pinned once it stands, and walked to the
// carrier's x, then on to the right for 31 frames.
void WalkTheMechIn(Enemy& e) {
  // The pin only happens on a frame when the mech is on the ground. The camera bounds start at the
  // view's present edges and are given 768 and 1408 as their targets.
  if (ControlMode != 1 && PlayerAirState == 0) {
    ControlMode = 1;
    CameraBoundRight = TruncateToInt(ViewRightEdgeX());
    CameraTargetRight = kStage37CameraRight;
    CameraBoundLeft = TruncateToInt(ViewLeftEdgeX());
    CameraTargetLeft = kStage37CameraLeft;
  }
  if (ControlMode == 1) {
    const double mechX = GetPlayerHitCircleX(0);
    // Until it arrives, the mech is pushed toward the carrier's x at 3 px a frame; at equal x it
    // goes right.
    if (Stage37MechArrived(e) == 0) PlayerVX = mechX <= e.x ? kStage37WalkInSpeed : -kStage37WalkInSpeed;
    if (e.subState == 0) {
      // On arriving within 16 px, the mech is sent right and the walk-on count starts at 1.
      if (std::fabs(mechX - e.x) < kStage37ArrivedWithin) {
        PlayerVX = kStage37WalkInSpeed;
        e.subState = kStage37WalkOnFirst;
        Stage37MechArrived(e) = 1;
      }
    } else {
      // After 31 more frames subState reaches kStage37Shedding (32). RunNearCarrier then stops
      // calling this and runs the shedding in its switch on that same frame.
      ++e.subState;
    }
  }
  // The distance eases from 128 to 40 at 0.8 a frame, which takes 110 frames.
  Stage37FloorDistance(e) =
      ApproachDouble(Stage37FloorDistance(e), kStage37FloorDistanceStep, kStage37FloorDistanceEnd);
}

// The deck the mech stood on goes with the carrier: its cells round the
// carrier's map cell are cleared (none outside the grid).
void ClearTheDeck(const Enemy& e) {
  // The block is 28 columns (mapCol-14 to mapCol+13) by 6 rows (mapRow-3 to mapRow+2), and it is
  // cleared again on every shedding frame.
  for (int32_t col = e.mapCol - kStage37DeckColsLeft; col <= e.mapCol + kStage37DeckColsRight; ++col) {
    for (int32_t row = e.mapRow - kStage37DeckRowsUp; row <= e.mapRow + kStage37DeckRowsDown; ++row) {
      SetTileNear(col, row, kEmptyTile);
    }
  }
}

void AskForStrike(const Enemy& e, int slot) {
  // An empty slot is skipped. A piece that is present only has its trigger set, and any strike
  // follows from that trigger.
  if (EnemyPart* piece = GetFrontPart(e, slot)) piece->trigger = kStage37StrikeAsked;
}

void ShedNearCarrier(Enemy& e) {
  // This runs every shedding frame, so it cancels the walk-on push that was set on the last
  // walk-on frame.
  PlayerVX = 0;
  SetEnemyBodyBox(e, 224, 48, 48, -1);
  ClearTheDeck(e);
  // The count is 1 on the first shedding frame. Spots 1, 3 and 2 are struck at 292, 388 and 484,
  // and at 580 the jet goes and spot 0 is struck.
  const int32_t frames = ++Stage37SheddingFrames(e);
  for (const auto& strike : kStage37NearStrikes) {
    if (frames == strike[0]) AskForStrike(e, strike[1]);
  }
  if (frames == kStage37NearFallAt) {
    if (EnemyPart* jet = GetBackPart(e, 0)) jet->state = PART_DESTROYED;
    AskForStrike(e, 0);
    StageEventFlags[0] = 1;
    // Setting Falling here means the switch in RunNearCarrier won't call this again.
    e.subState = kStage37Falling;
  }
  Stage37FloorDistance(e) =
      ApproachDouble(Stage37FloorDistance(e), kStage37FloorDistanceStep, kStage37FloorDistanceEnd);
}

void CrashedNearCarrier(Enemy& e) {
  // The scroll eases to 0 by 0.05 a frame, and the screen shakes (8) on every frame until then.
  AutoScrollMagnitude = ApproachDouble(AutoScrollMagnitude, 0.05, 0);
  StartScreenShake(8);
  if (AutoScrollMagnitude != 0) {
    if (e.frameCount % 3 != 0) return;
    const int32_t r = GameRandom() % 81;
    const int32_t r1 = GameRandom() % 33;
    // r (0-80) and r1 (0-32) put this debris at x+240 to x+320 and y-32 to y; the second piece
    // below lands at x-80 to x.
    SpawnEffect(kStage37DebrisEffectA, e.x + 320 - r, e.y + r1 - 32, RandomAngle(), 512, 0, 1, 1);
    const int32_t r2 = GameRandom() % 81;
    const int32_t r3 = GameRandom() % 33;
    SpawnEffect(kStage37DebrisEffectB, e.x - r2, e.y + r3 - 32, RandomAngle(), 512, 0, 1, 1);
    return;
  }
  // Once the scroll has stopped, it is unlocked a single time, because Done falls to the switch's
  // default and does nothing more.
  ArmScrollUnlock(-1);
  ApplyScrollUnlock();
  e.subState = kStage37Done;
}

void RunNearCarrier(Enemy& e) {
  KeepBlockPosition(e);
  // The walk-in begins after frame 127, once nothing is left to kill. It stops being called when
  // subState reaches Shedding.
  if (e.frameCount > kStage37FinaleAfter && MustKillCount == 0 && e.subState < kStage37Shedding) {
    WalkTheMechIn(e);
  }
  switch (e.subState) {
    case kStage37Shedding:
      ShedNearCarrier(e);
      break;
    case kStage37Falling:
      e.vx = 0;
      // The fall speeds up by 0.08 a frame. The crash test reads y before this frame's move, which
      // is applied below the switch.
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
  // The camera's floor follows the carrier on every frame, including the fall, as its y plus the
  // easing floor distance.
  CameraBoundBottom = TruncateToInt(e.y + Stage37FloorDistance(e));
}

// ---- the far carrier --------------------------------------------------------------------

void SetUpFarCarrier(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  // Like the near carrier's floor distance, the wobble centre is kept in point0X/point0Y. The two
  // never clash because each carrier is one variant or the other.
  e.viewDivisor = 4;
  Stage37WobbleCentreX(e) = e.x;
  Stage37WobbleCentreY(e) = e.y;
  e.viewMargin = 240;
  // The result is ignored: the far carrier runs whether or not its parts were built.
  BuildPartTree(e, kStage37FarCarrierParts);
}

void StrikeFarPiece(Enemy& e, int slot) {
  AskForStrike(e, slot);
  PlaySoundEffect(kStage37PieceOffSound);
}

void RunFarCarrier(Enemy& e) {
  if (e.subState <= kStage37Shedding) {
    // x and y swing 8 px each way about the centre, with the phases stepped at 4.8 and 2.2 a
    // frame. The wobble goes on through the shedding.
    e.x = Stage37WobbleCentreX(e) + 8 * CosOfAngle(Stage37WobblePhaseX(e));
    e.y = Stage37WobbleCentreY(e) + 8 * SinOfAngle(Stage37WobblePhaseY(e));
    Stage37WobblePhaseX(e) = WrapAngle(Stage37WobblePhaseX(e) + 4.8);
    Stage37WobblePhaseY(e) = WrapAngle(Stage37WobblePhaseY(e) + 2.2);
  }
  // The far carrier has no walk-on, so it goes straight from 0 to Shedding.
  if (e.subState < kStage37Shedding && e.frameCount > kStage37FinaleAfter && MustKillCount == 0) {
    e.subState = kStage37Shedding;
  }
  if (e.subState == kStage37Shedding) {
    const int32_t frames = ++Stage37SheddingFrames(e);
    for (const auto& strike : kStage37FarStrikes) {
      if (frames == strike[0]) StrikeFarPiece(e, strike[1]);
    }
    // On frame 428 it sinks, and three large blasts go off along its length at x-180, x-90 and x.
    if (frames == kStage37FarSinkAt) {
      if (EnemyPart* jet = GetBackPart(e, 0)) jet->state = PART_DESTROYED;
      StrikeFarPiece(e, 0);
      e.subState = kStage37Falling;
      Stage37SpawnAt(kArea4LargeBlastCode, e.x - 180, e.y - 24, RandomAngle(), 0);
      Stage37SpawnAt(kArea4LargeBlastCode, e.x - 90, e.y + 12, RandomAngle(), 0);
      Stage37SpawnAt(kArea4LargeBlastCode, e.x, e.y, RandomAngle(), 0);
    }
  } else if (e.subState == kStage37Falling) {
    e.vx = 0;
    e.vy += kStage37FarSinkGravity;
    if (e.frameCount % 6 == 0) {
      const int32_t r = GameRandom() % 3;
      // r is 0-2, so every 6th frame a blast goes off at x, x-90 or x-180.
      Stage37SpawnAt(kArea4LargeBlastCode, e.x - 90 * r, e.y - 24, RandomAngle(), 0);
    }
  }
  if (e.subState >= kStage37Falling) {
    e.x += e.vx;
    e.y += e.vy;
    // A map cell is 32 px high, so the carrier is freed once it passes the map's bottom by its
    // view margin.
    if (e.y > MapHeight * 32 + e.viewMargin) e.state = ENEMY_FREE;
  }
}

// ---- the carrier explosion sprite --------------------------------------------------------------

void RunCarrierBlast(Enemy& e) {
  // The set-up frame only prepares the sprite; its first step comes on the next frame.
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewDivisor = 4;
    e.bodyAngle = RandomAngle();
    e.viewMargin = 24;
    return;
  }
  // Starting from the variant it was spawned with, frame moves up one every 10 frames, and the
  // sprite is freed once frame passes the last one.
  if (e.frameCount % 10 == 0 && ++e.frame > kStage37CarrierBlastLastFrame) e.state = ENEMY_FREE;
}

}  // namespace

void UpdateStage37Carrier(Enemy& e) {
  // Since the blast's frame only ever rises, it stays at or above the variant and keeps coming
  // back to RunCarrierBlast.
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
  // A carrier's set-up frame does no running, and a carrier that isn't active does nothing here.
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
    // Starting frames 0-3 get a margin of 96; higher starting frames get 48.
    part.viewMargin = part.frame > 3 ? 48 : 96;
    Stage37PieceParam(part) = part.frame;  // the first of its four pictures
  }
  if (!VanishOrGoOn(part)) return;
  // The flame cycles through four pictures, from the starting frame to the starting frame plus 3.
  StepFlamePictures(part, Stage37PieceParam(part), Stage37PieceParam(part) + 3);
  PlacePartOnOwner(part);
}

namespace {

// The blasts round a struck piece: one large, four medium on its sides,
// four small on its corners, then eight medium anywhere over it.
void ExplosionCluster(double x, double y) {
  Stage37DriftingBlast(kArea4LargeBlastCode, x, y, 1);
  Stage37DriftingBlast(kArea4MediumBlastCode, x - 32, y, 1);
  Stage37DriftingBlast(kArea4MediumBlastCode, x + 32, y, 1);
  Stage37DriftingBlast(kArea4MediumBlastCode, x, y - 32, 1);
  Stage37DriftingBlast(kArea4MediumBlastCode, x, y + 32, 1);
  Stage37DriftingBlast(kArea4SmallBlastCode, x - 24, y - 24, 1);
  Stage37DriftingBlast(kArea4SmallBlastCode, x + 24, y - 24, 1);
  Stage37DriftingBlast(kArea4SmallBlastCode, x - 24, y + 24, 1);
  Stage37DriftingBlast(kArea4SmallBlastCode, x + 24, y + 24, 1);
  for (int i = 0; i < 8; ++i) {
    // The eight random blasts fall between x-50 and x+50, and between y-32 and y+32.
    const int32_t r = GameRandom() % 101;
    const int32_t r1 = GameRandom() % 65;
    Stage37DriftingBlast(kArea4MediumBlastCode, x + r - 50, y + r1 - 32, 1);
  }
}

// A struck piece trails blasts: a small one every 8 frames, a medium one 4
// frames later.
void TrailBlasts(const EnemyPart& part) {
  if (part.frameCount % 8 == 0) Stage37DriftingBlastNear(kArea4SmallBlastCode, part.x, part.y, 4, 1);
  if (part.frameCount % 8 == 4) Stage37DriftingBlastNear(kArea4MediumBlastCode, part.x, part.y, 4, 1);
}

void RunDamageSpot(EnemyPart& part) {
  PlacePartOnOwner(part);
  const auto param = static_cast<int16_t>(Stage37PieceParam(part));
  // A spot is hidden (frame -1) from set-up until its beam arrives; then it shows its picture,
  // which is its parameter.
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
  // Before the crash the period is 8 and the phase 4, giving a smoke puff and a fireball in every
  // 8 frames.
  const int32_t clock = part.frameCount % Stage37SmokePeriod(part);
  if (clock == 0) Stage37SmokeNear(kStage37SmokeEffect, part.x, part.y, Stage37SmokeSpeed(part));
  if (clock == Stage37SmokePhase(part)) Stage37SmokeNear(kStage37FireballEffect, part.x, part.y, Stage37SmokeSpeed(part));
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
  // While the trailer is left of owner.x+196 it is still on the deck. It waits 60 frames, then
  // slides right by moving attachX, its speed easing up to 6.4 at 0.16 a frame.
  if (part.x < owner.x + 196) {
    // It slides off the deck to the right.
    if (++Stage37TrailerWait(part) > 60) {
      Stage37TrailerVX(part) = ApproachDouble(Stage37TrailerVX(part), 0.16, 6.4);
      part.attachX += Stage37TrailerVX(part);
    }
    PlacePartOnOwner(part);
    if (Stage37TrailerVX(part) > 0 && part.frameCount % 4 == 0) {
      // While it slides, an explosion sprite is spawned at its front every 4 frames.
      Stage37SpawnAt(kCarrierBlastCode, part.x + 32, part.y + 22, 0, kStage37CarrierBlastVariant);
    }
  } else {
    // Past the deck's end it flies free of the owner: it falls with 0.02 a frame more, and its
    // drawing turns by 1 each frame.
    part.x += Stage37TrailerVX(part);
    part.y += Stage37TrailerVY(part);
    Stage37TrailerVY(part) += 0.02;
    part.drawAngle = WrapAngle(part.drawAngle - 1);
  }
  TrailBlasts(part);
  if (part.y > MapHeight * 32 + part.viewMargin) {
    // Off the map's bottom it takes the state past PART_DESTROYED and shows the wrecked picture.
    part.state = PART_DESTROYED + 1;
    part.frame = kStage37WreckedTrailerFrame;
  }
}

void RunWheel(EnemyPart& part) {
  if (part.parent == nullptr) return;
  PlacePartOnParent(part);
  part.drawAngle = part.parent->drawAngle;
  // A wheel turns with its trailer and, once that trailer falls, steps from frame 8 up to 13 once
  // every 3 frames.
  if (Stage37TrailerVY(*part.parent) > 0 && part.frameCount % 3 == 0 && part.frame < 13) ++part.frame;
}

}  // namespace

void UpdateStage37CarrierHullPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    // The starting frame picks the kind of piece: spots below 4, trailers 4-5, the fixed piece 6
    // and wheels above that.
    Stage37PieceParam(part) = part.frame;  // the piece's parameter
    if (Stage37PieceParam(part) < kStage37FirstTrailer) {
      // Spot 2 gets a margin of 30 and the other spots get 60. Every spot starts hidden, smoking
      // at 4.8 every 8 frames.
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
  // Once VanishOrGoOn returns false, the piece does nothing more on that frame.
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
