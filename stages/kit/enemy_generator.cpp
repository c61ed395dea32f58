// The enemy generators' shared steps: set-up, the clock, the warning, the
// release and the end.
#include "stages/kit/enemy_generator.h"

#include "core/angles.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/status_panel.h"

void DecodeHandedDirections(Enemy& e) {
  const int16_t p = e.frame;
  if (p == 0 || p == 1) {
    HandedWalkDir(e) = e.verticalVariant ? 0 : 1;
    HandedPushDir(e) = 2;
  } else if (p == 2 || p == 3) {
    HandedWalkDir(e) = e.verticalVariant ? 0 : -1;
    HandedPushDir(e) = -2;
  }
}

void SetUpEnemyGenerator(Enemy& e) {
  // The variant is set before decoding because the decoder reads it to zero the walk direction;
  // e.g. parameter 3 gives variant 1, walk 0, push -2.
  if (e.frame % 2 != 0) e.verticalVariant = 1;
  DecodeHandedDirections(e);
  e.state = ENEMY_ACTIVE;
  // The hold taken here is given back by EndEnemyGenerator.
  TakeMustKillHold(e);
}

bool BeginGeneratorFrame(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpEnemyGenerator(e);
    // The set-up frame does no clock work, so the first tick comes a frame later.
    return false;
  }
  // The clock hold is checked only for an active generator, so an inactive one's frame count is
  // never turned back.
  return e.state == ENEMY_ACTIVE && !HoldGeneratorClock(e);
}

void WarnOfRelease(const Enemy& e, bool vertical) {
  const bool back = HandedPushDir(e) < 0;
  // E.g. a push of -2 on a vertical generator puts the sign at e.y - 112.
  const double d = back ? -kGeneratorWarnReach : kGeneratorWarnReach;
  if (vertical) {
    SpawnInfoMarker(MARKER_DANGER, e.x, e.y + d, back ? kAngleDown : kAngleUp, nullptr, nullptr, 0, 0);
  } else {
    SpawnInfoMarker(MARKER_DANGER, e.x + d, e.y, back ? kAngleRight : kAngleLeft, nullptr, nullptr, 0, 0);
  }
}

bool HoldGeneratorClock(Enemy& e) {
  if (MessageProgress < kMessageOpenFrom) return false;
  --e.frameCount;
  return true;
}

void SpawnFromGenerator(const Enemy& e, int32_t code, int16_t param, uint8_t upperSubRange) {
  SpawnEnemy(code, e.x, e.y, 0, 0, 0, static_cast<int16_t>(HandedWalkDir(e)),
             static_cast<int16_t>(HandedPushDir(e)), 1, param, e.verticalVariant, 0, upperSubRange,
             0);
}

void EndEnemyGenerator(Enemy& e) {
  ReleaseMustKillHold(e);
  e.state = ENEMY_FREE;
}

void TickGeneratorSchedule(Enemy& e, std::span<const int32_t> releases) {
  const auto tick = static_cast<size_t>(GeneratorTicks(e));
  // GeneratorTicks indexes the list: with three entries, ticks 0 to 2 release theirs and the
  // generator ends after tick 2; an empty list is never read and ends on its first tick.
  if (tick < releases.size() && releases[tick] != kNoRelease) SpawnFromGenerator(e, releases[tick]);
  ++GeneratorTicks(e);
  if (static_cast<size_t>(GeneratorTicks(e)) >= releases.size()) EndEnemyGenerator(e);
}
