// Stage 37: the beams that strike the carriers' hull pieces, the directors
// that open the background battle and fire the finale's beam sweeps, and
// the sweeps.
#include "stages/stage37_beams_and_directors.h"

#include <algorithm>

#include "core/angles.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "stages/stage37_carrier_battle.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/view.h"

// ---- the beam ---------------------------------------------------------------------------------

namespace {

// Frame range and travel of a beam's picture. Frames run from first up to growthEnd while the beam
// grows, then on to last before it is freed. stepX and stepY, always 2:1, are the pixels it moves
// each frame while closing in or running on.
struct BeamShape {
  int32_t first, growthEnd, last;
  double stepX, stepY;
};
// Wide beams use frames 8 to 15 and move 12 by 6 px a frame; thin ones use frames 0 to 7 and move
// 8 by 4. A sweep's beam grows one picture further (to 12 or 4) than a beam striking a piece (11
// or 3).
BeamShape ShapeOfBeam(const EnemyPart& beam, bool onSweep) {
  if (Stage37PieceParam(beam) == kStage37WideBeam) return {8, onSweep ? 12 : 11, 15, 12, 6};
  return {0, onSweep ? 4 : 3, 7, 8, 4};
}

// Steps through three states on its trigger: 0 waits hidden on the piece, kStage37StrikeAsked
// grows and closes in, and kStage37BeamArrived runs through and burns out. The 96 by 48 px start
// offset takes 12 steps for a thin beam at 8 by 4 px and 8 steps for a wide one at 12 by 6.
void RunBeamOnPiece(EnemyPart& beam) {
  EnemyPart& piece = *beam.parent;
  const BeamShape shape = ShapeOfBeam(beam, false);
  // While waiting, the beam keeps frame -1 but still follows the piece, so it starts from wherever
  // the piece is when the strike is asked for.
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
    // The picture grows only on every fourth frame and stops at growthEnd.
    if (beam.frameCount % 4 == 0 && beam.frame < shape.growthEnd) ++beam.frame;
    beam.attachX = ApproachDouble(beam.attachX, shape.stepX, kStage37BeamArriveX);
    beam.attachY = ApproachDouble(beam.attachY, shape.stepY, kStage37BeamArriveY);
    PlacePartOnParent(beam);
    // Both offsets and the growth must all be complete before the hand-off, so a beam whose
    // offsets arrive first waits for its picture to finish growing.
    if (beam.attachX == kStage37BeamArriveX && beam.attachY == kStage37BeamArriveY &&
        beam.frame == shape.growthEnd) {
      beam.trigger = kStage37BeamArrived;
      // Writing the piece's trigger is how the hull piece learns that the strike has landed.
      piece.trigger = kStage37BeamArrived;
    }
    return;
  }
  // Arrived: it runs on through the piece and burns out.
  beam.attachX -= shape.stepX;
  beam.attachY -= shape.stepY;
  PlacePartOnParent(beam);
  // The frame advances only on every fourth frame. A thin beam needs five such steps to climb from
  // 3 past 7, and it moves 8 by 4 px further each frame meanwhile.
  if (beam.frameCount % 4 == 0 && ++beam.frame > shape.last) beam.state = PART_FREE;
}

// A sweep's beam has no piece to wait for: it starts on its first active update and rides on the
// sweep that owns it.
void RunBeamOnSweep(EnemyPart& beam) {
  const BeamShape shape = ShapeOfBeam(beam, true);
  if (Stage37BeamStarted(beam) == 0) {
    Stage37BeamStarted(beam) = 1;
    beam.frame = shape.first;
    beam.frameCount = 0;
  }
  PlacePartOnOwner(beam);
  // Growth steps every 2 frames and the burn-out every 4. The frameCount > 0 test keeps the first
  // picture on the first frame. Thin example: 0 becomes 4 on counts 2, 4, 6 and 8, then 5, 6 and 7
  // follow every 4 frames, and the beam is freed when the frame passes 7.
  const int32_t period = beam.frame < shape.growthEnd ? 2 : 4;
  if (beam.frameCount % period == 0 && beam.frameCount > 0 && ++beam.frame > shape.last) {
    beam.state = PART_FREE;
  }
}

}  // namespace

// Whether the beam has a parent decides its mode: a beam spawned with a parent strikes that hull
// piece, and one without rides a sweep.
void UpdateStage37BeamPart(EnemyPart& beam) {
  if (beam.state == PART_CREATED) {
    beam.state = PART_ACTIVE;
    Stage37PieceParam(beam) = beam.frame;  // thin (0) or wide (8)
    beam.blendMode = kEffectBlendAdditive;
    beam.blendValue = 255;
    beam.drawAngle = kStage37BeamAngle;
    beam.viewMargin = 320;
    // -1 keeps the beam hidden until it starts.
    beam.frame = -1;
    // Only piece beams use the attach offset, and it begins 96 by 48 px beyond the arrival point.
    if (beam.parent != nullptr) {
      beam.attachX = kStage37BeamStartX;
      beam.attachY = kStage37BeamStartY;
    }
  }
  if (beam.state == PART_DESTROYED) {
    beam.state = PART_FREE;
    return;
  }
  // A beam without an owner is neither moved nor freed here.
  if (beam.state != PART_ACTIVE || beam.owner == nullptr) return;
  if (beam.parent != nullptr) {
    RunBeamOnPiece(beam);
  } else {
    RunBeamOnSweep(beam);
  }
}

// ---- directors and beam sweeps ----------------------------------------------------------------

namespace {

constexpr int32_t kFarCarrierCode = SpawnCode(0, kStage37CarrierType);
constexpr int32_t kBeamSweepCode = SpawnCode(0, kStage37BeamSweepType);
constexpr int32_t kAllyMechCode = SpawnCode(0, kStage37AllyMechType);
constexpr int32_t kDistantEnemyCode = SpawnCode(0, kStage37DistantEnemyType);

// One director's sweep schedule. The offsets list is cycled, one entry per sweep, to spread the
// sweeps sideways.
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
// Indexed by director variant. sweepParam chooses the sweep's speed and layer in
// UpdateStage37BeamSweep: 4 is the fastest at divisor 1, 2 the middle at divisor 2, and 0 the
// slowest at divisor 4, carrying a thin beam.
constexpr SweepPlan kSweepPlans[3] = {
    {0, 32, 16, 4, kDirector0Offsets, 4},
    {40, 28, 14, 2, kDirector1Offsets, 6},
    {80, 12, 12, 0, kDirector2Offsets, 8},
};
constexpr int32_t kQuickSweepsFrom = 80;
// The distant enemies: x beyond the map and y above the director.
constexpr double kDistantEnemyPlaces[6][2] = {{32, -32},  {96, 32},  {352, 80},
                                              {480, 64},  {678, -64}, {808, -54}};
// Spawns that open the battle appear this far above the director.
constexpr double kBattleAbove = 448;

// The spawn parameter arrives in frame as the variant. Variants 1 and 2 move the director into a
// scaled layer after the 168 px drop. For example, variant 1 at x 640 lands at 640 / 4 + 155 =
// 315.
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

// Called once, on the director's first active frame. Variant 1 adds the far carrier; variant 2
// adds the ally mech one map width (MapWidth times 32) to the left and the six distant enemies
// that far to the right. Variant 0 spawns nothing.
void OpenTheBattle(Enemy& e) {
  switch (Stage37DirectorVariant(e)) {
    case 1:
      Stage37SpawnAt(kFarCarrierCode, e.x, e.y - 204.8, 0, kStage37FarCarrierVariant);
      break;
    case 2: {
      const double mapWidth = MapWidth * 32.0;
      Stage37SpawnAt(kAllyMechCode, e.x - mapWidth, e.y - kBattleAbove, 0, 2);
      for (const auto& place : kDistantEnemyPlaces) {
        Stage37SpawnAt(kDistantEnemyCode, e.x + mapWidth + place[0], e.y - kBattleAbove + place[1], 0, 0);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Opening the battle happens even while MustKillCount is nonzero; sweeps wait until that count
// reaches 0, and the director frees itself once StageEventFlags[0] is positive.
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
  // Post-increment, so the first counted frame is 0. For director 1, sweeps begin at count 40.
  const int32_t frames = Stage37DirectorFrames(e)++;
  // The clamp keeps an unexpected variant inside the three plans.
  const SweepPlan& plan = kSweepPlans[std::clamp(Stage37DirectorVariant(e), 0, 2)];
  if (frames < plan.startsAt) return;
  // The tempo comes from the director's own count, but the firing beat uses frameCount. Director
  // 0, for example, fires on multiples of 32 and then, from its 80th counted frame, on multiples
  // of 16.
  const int32_t every = frames >= kQuickSweepsFrom ? plan.quickEvery : plan.every;
  if (e.frameCount % every != 0) return;
  const int16_t d = plan.offsets[Stage37DirectorListAt(e)];
  Stage37DirectorListAt(e) = (Stage37DirectorListAt(e) + 1) % plan.offsetCount;
  // x is 1.5 times the offset plus 320 from the director; an offset of -300 puts the sweep 130 px
  // left of it. y depends only on CameraY, so each sweep starts at the same height in the view.
  Stage37SpawnAt(kBeamSweepCode, e.x + 1.5 * d + 320, -CameraY + kStage37SweepScreenY, 0, plan.sweepParam);
}

// The spawn parameter, read from frame, chooses speed and view divisor. Every choice moves left
// and up at a 2:1 slope, the same slope as the beam's steps. The sweep carries one ownerless beam
// part.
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
    PlaySoundEffect(kStage37BeamSound);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  // With viewMargin 0, the sweep is freed as soon as it passes above the top of its layer's view;
  // despawnMargin -1 leaves that choice to this test.
  if (ConvertWorldToScreenY(e.y, e.viewDivisor) < -e.viewMargin) e.state = ENEMY_FREE;
}
