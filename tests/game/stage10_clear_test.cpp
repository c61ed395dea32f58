// Stage 10 played from its load to its clear on the generated game folder:
// the mech walks and hops to the pit, waits at its edge for a platform to
// carry it across, steps off onto the far bank, walks on to the hoist shaft,
// rides the gear lift up to the floor at its top and walks to the goal.
#include "game/stage_clear_run.h"

#include <cmath>

#include "platform/input.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

namespace {

using stage_clear_run::kArrowLeft;
using stage_clear_run::kArrowRight;
using stage_clear_run::kSpace;
using stage_clear_run::PlayStageToItsClear;
using stage_clear_run::StageClearResult;
using stage_clear_run::StageClearRun;
using stage_clear_run::StageClearSteer;
using Stage10RunTest = stage_clear_run::StageClearRunTest;

// The course of the generated stage 10: the pit from x 3840 (its platforms
// appear with their left edge on the bank's last column) to the bank at
// x 4352; the lift shaft from x 6304 to 6400, the lift's deck stopping level
// with the floor beyond at y 240.
constexpr double kPitLeft = 3840;
constexpr double kPitRight = 4352;
constexpr double kShaftLeft = 6304;
constexpr double kShaftRight = 6400;
constexpr double kLiftTop = 240;

const Enemy* FindActiveEnemy(int32_t type) {
  for (const Enemy& e : EnemyPool.records) {
    if (e.state == ENEMY_ACTIVE && e.type == type) return &e;
  }
  return nullptr;
}

void Hold(bool right) {
  platform::SetScriptedKey(kArrowRight, right);
  platform::SetScriptedKey(kArrowLeft, false);
  platform::SetScriptedKey(kSpace, false);
}

bool IsFilled(double x, double y) {
  if (x < 0 || y < 0) return false;
  return GetTile(static_cast<int16_t>(x / 32), static_cast<int16_t>(y / 32)) != 0;
}

// Something to stand on anywhere below the mech's feet at x.
bool HasFloorBelow(double x) {
  for (double y = PlayerY + PlayerBoxDown; y < MapHeight * 32; y += 32) {
    if (IsFilled(x, y)) return true;
  }
  return false;
}

bool GapAhead() {
  for (double d = 8; d <= 40; d += 8) {
    if (!HasFloorBelow(PlayerX + d)) return true;
  }
  return false;
}

bool WallAhead() {
  for (double dy : {-16.0, 0.0, 16.0}) {
    if (IsFilled(PlayerX + 20, PlayerY + dy)) return true;
  }
  return false;
}

// Walk right; jump at the edge of a gap or at a wall, and burn the jet while
// rising, over a gap or against a wall (let go, the mech drops onto the
// ground below).
void WalkRightJumpingGaps(StageClearSteer& steer) {
  platform::SetScriptedKey(kArrowRight, true);
  platform::SetScriptedKey(kArrowLeft, false);
  const bool obstacle = GapAhead() || WallAhead();
  if (PlayerAirState == 0) {
    steer.jumpDown = obstacle ? !steer.jumpDown : false;
  } else {
    steer.jumpDown = PlayerVY < 0 || obstacle || !HasFloorBelow(PlayerX);
  }
  platform::SetScriptedKey(kSpace, steer.jumpDown);
}

// Fires the handgun at the nearest enemy of the two main bands that is in
// view, else straight ahead.
void AimAndFire() {
  const Enemy* target = nullptr;
  double best = 1e9;
  for (int slot = 188; slot < 388; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2) continue;
    const double sx = e.x + CameraX, sy = e.y + CameraY;
    if (sx < 0 || sx > 640 || sy < 0 || sy > 400) continue;
    const double d = std::abs(e.x - PlayerX) + std::abs(e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  const double tx = target != nullptr ? target->x : PlayerX + 200;
  const double ty = target != nullptr ? target->y : PlayerY;
  platform::SetScriptedMouse(static_cast<int>(tx + CameraX), static_cast<int>(ty + CameraY),
                             platform::kMouseLeft);
}

struct Seen {
  bool rodePlatform = false;
  bool rodeLift = false;
};

void Steer(StageClearSteer& steer, Seen& seen) {
  AimAndFire();
  const double x = PlayerX;
  const Enemy* ridden =
      RiddenEnemy >= 0 && RiddenEnemy < kEnemyPoolSize ? &EnemyPool[RiddenEnemy] : nullptr;
  // The pit: wait on the bank's last column for a platform to appear under
  // the mech, ride it, and step off once it touches the far bank.
  if (x >= kPitLeft - 200 && x < kPitRight) {
    steer.jumpDown = false;
    if (ridden != nullptr && ridden->type == 24) {
      seen.rodePlatform = true;
      Hold(ridden->x + 48 >= kPitRight + 4);
    } else {
      Hold(x < kPitLeft - 18);
    }
    return;
  }
  // The shaft: walk onto the lift against the far wall, stand while it
  // climbs, then walk on.
  const Enemy* lift = FindActiveEnemy(25);
  if (lift != nullptr && x >= kShaftLeft - 200 && x < kShaftRight + 16 && lift->y > kLiftTop) {
    steer.jumpDown = false;
    if (ridden == lift && lift->vy != 0) seen.rodeLift = true;
    Hold(x < kShaftRight - 8);
    return;
  }
  WalkRightJumpingGaps(steer);
}

TEST_F(Stage10RunTest, TheMechRidesAPlatformAcrossThePitAndTheGearLiftUpToTheGoal) {
  Seen seen;
  StageClearRun run;
  run.stage = 10;
  run.frameLimit = 9000;
  run.steer = [&seen](StageClearSteer& steer) { Steer(steer, seen); };
  run.sign = [&seen] { return seen.rodePlatform && seen.rodeLift; };
  const StageClearResult result = PlayStageToItsClear(run);
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.died) << "the mech died at x " << result.diedAtX;
  EXPECT_TRUE(seen.rodePlatform) << "furthest x " << result.furthestX;
  EXPECT_TRUE(seen.rodeLift) << "furthest x " << result.furthestX;
  EXPECT_TRUE(result.signSeen);
  EXPECT_TRUE(result.cleared) << "furthest x " << result.furthestX << " after "
                              << result.stageFrames << " frames";
  EXPECT_TRUE(result.nextStarted) << "stage " << result.lastStage << " at frame " << result.frame;
}

}  // namespace
