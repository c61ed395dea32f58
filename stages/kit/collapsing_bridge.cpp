// The collapsing bridge of stages 6, 7 and 8.
#include "stages/kit/collapsing_bridge.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

constexpr int32_t kSpanType = 24;
constexpr int32_t kGirderType = 31;
constexpr int32_t kStrutType = 32;
// The span's back list: its two end struts and, on a span with a girder,
// the girder hanging 80 px below it.
constexpr int16_t kLeftStrutSlot = 0;
constexpr int16_t kRightStrutSlot = 1;
constexpr int16_t kGirderSlot = 2;
constexpr int16_t kSpanHalfWidth = 48;
constexpr int16_t kGirderDrop = 80;
// Rest frames of the two spans: plain (0-3 while breaking) and with a
// girder (4-7); the break shows three more frames, one every 18 frames.
constexpr int16_t kGirderSpanFrame = 4;
constexpr int16_t kBreakFrames = 3;
constexpr int32_t kBreakFrameTicks = 18;
// The fall: half the speed a frame, the speed growing by 0.12 (single
// precision).
const double kFallStep = 0.12f;
// The girder drops and tips 11 px and 11 units every 8 counts, and leaves a
// fireball at the camera's bottom every 16.
constexpr double kGirderDropStep = 11;
constexpr int32_t kGirderDropTicks = 8;
constexpr int32_t kGirderTrailTicks = 16;
// The span's own state while it drops out of the view.
constexpr int16_t kSpanFalling = 4;

void WriteSpanCells(const Enemy& span, int16_t value) {
  for (int32_t dc = -1; dc <= 1; ++dc) {
    SetTile(static_cast<int16_t>(span.mapCol + dc), static_cast<int16_t>(span.mapRow), value);
  }
}

// What a span sees in one cell of its row.
enum class BridgeCell : uint8_t { GROUND, OPEN, SPAN };

// The map's sides count as ground: a chain that runs off the edge of the map
// is held there, and a span at the edge shows no broken end toward it.
BridgeCell LookAtBridgeCell(int32_t col, int32_t row) {
  if (col < 0 || col >= MapWidth) return BridgeCell::GROUND;
  const int16_t cell = GetTile(static_cast<int16_t>(col), static_cast<int16_t>(row));
  if (cell == 0) return BridgeCell::OPEN;
  if (cell >= 1 && cell <= 999) return BridgeCell::GROUND;
  return BridgeCell::SPAN;  // a standing span's cell (or any other placed block)
}

// Walks the chain from the span toward one side (-1 left, +1 right), span by
// span (three columns each), until it meets ground or an open cell.
bool IsHeldToward(const Enemy& span, int32_t side) {
  for (int32_t col = span.mapCol + 2 * side;; col += 3 * side) {
    switch (LookAtBridgeCell(col, span.mapRow)) {
      case BridgeCell::GROUND:
        return true;
      case BridgeCell::OPEN:
        return false;
      case BridgeCell::SPAN:
        break;
    }
  }
}

// The end struts show where the neighbouring cell is open.
void ShowOpenEnds(const Enemy& span) {
  if (LookAtBridgeCell(span.mapCol - 2, span.mapRow) == BridgeCell::OPEN) {
    if (EnemyPart* strut = GetBackPart(span, kLeftStrutSlot)) strut->frame = 0;
  }
  if (LookAtBridgeCell(span.mapCol + 2, span.mapRow) == BridgeCell::OPEN) {
    if (EnemyPart* strut = GetBackPart(span, kRightStrutSlot)) strut->frame = 1;
  }
}

void SetUpSpan(Enemy& span) {
  span.frame = span.frame != 0 ? kGirderSpanFrame : 0;
  span.subState = 0;
  span.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(span, kBridgeSpanHitPoints, 0);
  span.contactMode = 3;  // shots hit it; the mech's body does not
  RegisterSolidEnemy(span, kSolidKindCrushable);
  for (int16_t i = 0; i < 5; ++i) {
    SetEnemyHitCircle(span, i, 17, static_cast<int16_t>(-32 + 16 * i), 0);
  }
  SetEnemyBodyBox(span, kSpanHalfWidth, 17, 17, -1);
  span.pushStrength = 0;
  span.frameCount = 0;
  span.bodyAngle = 0;
  SpanStandingFrame(span) = span.frame;
  span.spawnAngle = 0;
  span.viewMargin = 48;
  // A strut at each end; a span with a girder under it hangs the girder.
  static constexpr PartTreeRow kStruts[] = {
      {PartList::kBack, kLeftStrutSlot, kStrutType, -kSpanHalfWidth, 0, 0, -1, 0},
      {PartList::kBack, kRightStrutSlot, kStrutType, kSpanHalfWidth, 0, 0, -1, 0},
  };
  static constexpr PartTreeRow kGirder[] = {
      {PartList::kBack, kGirderSlot, kGirderType, 0, kGirderDrop, 0, -1, 0}};
  BuildPartTree(span, kStruts);
  if (SpanStandingFrame(span) != 0) BuildPartTree(span, kGirder);
  // A span that found the part pool full is gone: it must not leave its
  // cells behind as an invisible bridge that nothing would ever clear.
  if (span.state != ENEMY_FREE) WriteSpanCells(span, kBridgeSpanCell);
}

void StartCollapse(Enemy& span) {
  if (!IsOffScreen(span.x, span.y, span.viewMargin, 1)) {
    SpawnSmallCollapseExplosion(span.x - kSpanHalfWidth, span.y, false, 1);
    SpawnSmallCollapseExplosion(span.x + kSpanHalfWidth, span.y, false, 1);
  }
  WriteSpanCells(span, 0);
  for (double dx : {-40.0, 0.0, 40.0}) {
    const int jitterY = GameRandom() % 33;
    SpawnEffect(EFFECT_STAGE_A, span.x + dx, span.y - 16 + jitterY, 0, 0, 0.0, 1, 1.0);
  }
  span.frameCount = 0;
  span.vy = 0;
  span.state = kSpanFalling;
  PlaySoundEffect(SE_WALL_COLLAPSE0);
}

void Fall(Enemy& span) {
  const bool breaking = span.frame < SpanStandingFrame(span) + kBreakFrames;
  if (span.frameCount % kBreakFrameTicks == 0 && breaking) {
    ++span.frame;
  }
  span.y += span.vy / 2;
  span.vy += kFallStep;
  if (IsOffScreen(span.x, span.y, span.viewMargin, 1)) span.state = ENEMY_FREE;
}

}  // namespace

void UpdateStage06CollapsingBridge(Enemy& span) {
  switch (span.state) {
    case ENEMY_SPAWNED:
      SetUpSpan(span);
      break;
    case ENEMY_ACTIVE:
      ShowOpenEnds(span);
      if (!IsHeldToward(span, -1) && !IsHeldToward(span, 1)) span.state = ENEMY_DESTROYED;
      break;
    case ENEMY_DESTROYED:
      StartCollapse(span);
      break;
    case kSpanFalling:
      Fall(span);
      break;
    default:
      break;
  }
}

void UpdateStage06BridgeStrutPart(EnemyPart& strut) {
  if (strut.state == PART_CREATED) {
    strut.viewMargin = 48;
    strut.phase = 0;
    strut.frame = -1;  // hidden until the span shows an open end
    strut.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(strut)) return;
  PlacePartOnOwnerUnmirrored(strut);
  const Enemy& span = *strut.owner;
  if (span.state != ENEMY_ACTIVE || span.frame % 4 != 0) strut.state = PART_DESTROYED;
}

void UpdateStage06BridgeGirderPart(EnemyPart& girder) {
  if (girder.state == PART_CREATED) {
    girder.viewMargin = 64;
    girder.phase = 0;
    girder.state = PART_ACTIVE;
  }
  if (girder.state == PART_ACTIVE && girder.owner != nullptr) {
    PlacePartOnOwnerUnmirrored(girder);
    if (girder.owner->state == ENEMY_ACTIVE) return;
    girder.state = PART_DESTROYED;
    girder.frame = 1;
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_ALT_FIREBALL_SMALL, girder.x, girder.y, drawAngle, 0, 0.0, 0, 1.0);
    return;
  }
  if (girder.state != PART_DESTROYED) return;
  // Torn loose, it drops and tips in steps until its span is gone.
  ++GirderLooseFrames(girder);
  if (GirderLooseFrames(girder) % kGirderDropTicks == 0) {
    girder.y += kGirderDropStep;
    girder.drawAngle = WrapAngle(girder.drawAngle + kGirderDropStep);
  }
  if (GirderLooseFrames(girder) % kGirderTrailTicks == 0) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, girder.x, CameraBoundBottom, drawAngle, 0, 0.0, 1, 1.0);
  }
}

void RegisterCollapsingBridge() {
  for (int16_t stage = 6; stage <= 8; ++stage) {
    RouteStageEnemy(stage, kSpanType, UpdateStage06CollapsingBridge);
    RouteStagePart(stage, kGirderType, UpdateStage06BridgeGirderPart);
    RouteStagePart(stage, kStrutType, UpdateStage06BridgeStrutPart);
  }
}
