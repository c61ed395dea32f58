// Awareness, turning, ground walking, wrecks, crushing, the boss gauge, the
// alarm sensors and dash targets.
#include "enemies/enemy_locomotion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// An alert is fresh (level 0) while more than this is left of it.
constexpr int16_t kFreshAlertFrames = 1520;
// A standing enemy turns after the mech has been behind it this long.
constexpr int16_t kTurnPatience = 64;
// Gravity of wrecks and walkers, single-precision values of the game.
constexpr double kWreckGravity = 0.12f;
// Added to vy on every MoveGroundEnemy step by a walker without lowGravity. A hanging walker
// subtracts it instead, so it falls toward its ceiling.
constexpr double kWalkerGravity = 0.24f;
// Used in place of kWalkerGravity while the walker's lowGravity is nonzero; it is a third of the
// usual pull.
constexpr double kLowGravity = 0.08f;
// Same value as kWalkerGravity, but used only by PushEnemyOutOfWallY.
constexpr double kFloatUpGravity = 0.24f;
// A drop or rise of this many pixels is a ledge or a wall to a walker.
constexpr double kLedgeDrop = 32.0;
// ProbeGroundAndLedges probes at least this far beside the walker. A probeDistance of 8 still
// probes 16 px out.
constexpr int16_t kMinProbe = 16;
// A direction blocked by a hint or a turn stays blocked this many calls.
constexpr int16_t kBlockFrames = 64;
// The mech is "well above" a walker this far up, standing on ground.
constexpr double kWellAbove = 32.0;
// ShowBossGauge scales hp to this. For example, 50 hp of 200 gives 50 * 150 / 200 = 37, because
// integer division drops the .5.
constexpr int16_t kBossGaugeFull = 150;

// Walker decisions of MoveGroundEnemy.
constexpr int kGoOn = 0;
// ReactToHintWallOrLedge may write -kJump. The caller's noJump turns that into kGoOn. VetoJumps
// flips any negative decision that is left back to positive, so a plain kJump is not cancelled by
// noJump.
constexpr int kStopAndTurn = 1;
constexpr int kJump = 2;
constexpr int kTurnAndGoOn = 3;

// Keeps only the sign of pushOutDir, so the push code can rescale it by the number of blocked
// sides.
int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// One facing step toward targetFacing on the updates that are multiples of
// the period (a period below 1 steps every update).
int16_t StepToward(int16_t value, int16_t target, int32_t frameCount, int16_t period) {
  // Moves at most one step per call. With period 4, steps happen only on frames 0, 4, 8 and so on.
  // With a period of 0 or 1, every call steps.
  if (period > 1 && frameCount % period != 0) return value;
  if (value < target) return static_cast<int16_t>(value + 1);
  if (value > target) return static_cast<int16_t>(value - 1);
  return value;
}

// Maps the six-step facing onto the four-step one: 0 gives 0, 1-2 give 1, 3-4 give 2, 5 and above
// give 3. Negative values give 0.
int16_t FacingOfSix(int16_t facing6) {
  if (facing6 <= 0) return 0;
  if (facing6 <= 2) return 1;
  if (facing6 <= 4) return 2;
  return 3;
}

// The turn toward the mech shared by the four- and six-step facings; `last`
// is the right-hand end (3 or 5).
void TurnTowardPlayer(Enemy& e, int16_t& facing, int16_t last, uint8_t byMovement) {
  // A negative targetFacing means none is set. Seeding it with the current facing makes StepToward
  // leave the facing alone.
  if (e.targetFacing < 0) e.targetFacing = facing;
  // The mech counts as behind only when the enemy fully faces one end: facing `last` (right) with
  // the mech to its left, or facing 0 with the mech to its right. Mid-turn facings never count.
  const bool behindLeft = PlayerX < e.x && facing == last;
  const bool behindRight = PlayerX > e.x && facing == 0;
  // A calm enemy (alert level 0 or 1) that is not turned by movement turns at once when the mech
  // is behind it. Otherwise it turns by its own vx, or after standing still too long with the mech
  // behind.
  if (GetEnemyAlertLevel(e) <= 1 && byMovement == 0) {
    if (behindLeft) {
      e.targetFacing = 0;
    } else if (behindRight) {
      e.targetFacing = last;
    }
  } else {
    if (e.vx == 0 && (behindLeft || behindRight)) {
      // The counter is not cleared when the mech comes back in front, so separate spells behind it
      // add up. The turn comes on the 65th counted call.
      ++e.turnHysteresis;
      if (e.turnHysteresis > kTurnPatience) {
        e.turnHysteresis = 0;
        e.targetFacing = behindLeft ? 0 : last;
      }
    }
    // A moving enemy turns to face the way its vx points, whatever the mech is doing.
    if (e.vx < 0 && facing == last) {
      e.targetFacing = 0;
    } else if (e.vx > 0 && facing == 0) {
      e.targetFacing = last;
    }
  }
}

// The tile's column and row outputs are discarded; only the tile's shape is tested.
bool IsFullBlockAt(double x, double y) {
  int16_t col = 0, row = 0;
  return GetTileShape(GetTileAt(x, y, col, row)) == kFullBlock;
}

// The walker's ground (or, hanging, ceiling) surface under a point.
double SurfaceAt(const Enemy& e, double x, double y, bool ceiling, bool solidOnly,
                 int16_t& hint) {
  // Offsets the lookup by boxUp or boxDown so that callers can compare the result directly with
  // the walker's feet, e.y + boxDown, or with e.y - boxUp when hanging.
  if (ceiling) return FindGroundYFromTop(x, y, 0, e.boxUp, hint, solidOnly) - e.boxUp;
  return FindGroundY(x, y, 0, e.boxDown, hint, solidOnly) + e.boxDown;
}

}  // namespace

// ---- awareness ----------------------------------------------------------------

void LookForPlayer(Enemy& e, int16_t half, int16_t view) {
  // Angles and visibility are measured from the drawn body (y plus visualOffsetY) to the mech's
  // first hit circle.
  const double visualY = GetEnemyVisualY(e);
  const int16_t a = GetAngleTo(e.x, visualY, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  const bool offScreen = IsOffScreen(e.x, visualY, e.despawnMargin, 1);
  // An idle enemy needs three things: to be on screen, to have the mech within `half` of the
  // `view` angle, and a clear line. For example, with view 512 and half 128, a mech at angle 600
  // (difference 88) is seen.
  if (e.awareness == kAwarenessIdle) {
    if (offScreen) return;
    if (std::abs(GetAngleDifferenceInt(a, view)) > half) return;
    if (!IsLineToPlayerBlocked(a, e.x, visualY)) AlertEnemy(e);
    return;
  }
  // Any awareness other than idle is set back to Noticed before the sight test, with no view-cone
  // check. Staying more than Noticed therefore depends on AlertEnemy being reached again in this
  // call.
  e.awareness = kAwarenessNoticed;
  if (!offScreen && !IsLineToPlayerBlocked(a, e.x, visualY)) AlertEnemy(e);
}

// An alertTimer of 1600 gives level 0 and 800 gives level 1. A timer at 0 or below gives level 2.
int16_t GetEnemyAlertLevel(const Enemy& e) {
  if (e.alertTimer > kFreshAlertFrames) return 0;
  if (e.alertTimer > 0) return 1;
  return 2;
}

// Facing 3 looks right and facing 0 looks left; facings 1 and 2 never have the mech in front. With
// needLean 1, the mech's PlayerFacingLean must also pass 16 in the sign the code checks for that
// side.
bool IsPlayerInFront(const Enemy& e, uint8_t needLean) {
  const double px = GetPlayerHitCircleX(0);
  if (px > e.x && e.facing == 3) return needLean != 1 || PlayerFacingLean < -16;
  if (px < e.x && e.facing == 0) return needLean != 1 || PlayerFacingLean > 16;
  return false;
}

// Facing 0 compares the angle with 512 and facing 3 with 0. The difference must be strictly below
// the tolerance.
bool IsAngleInFront(const Enemy& e, int16_t angle, int16_t tolerance) {
  if (e.facing == 0) return std::abs(GetAngleDifferenceInt(angle, 512)) < tolerance;
  if (e.facing == 3) return std::abs(GetAngleDifferenceInt(angle, 0)) < tolerance;
  return false;
}

// Reads the flags from the previous step. AccelerateAndAim sets airbornePrev, and lowGravity
// counts toward it.
bool IsEnemyBlocked(const Enemy& e) {
  return (e.wallLeftPrev && e.moveDir < 0) || (e.wallRightPrev && e.moveDir > 0) ||
         e.airbornePrev != 0;
}

// ---- turning ------------------------------------------------------------------

void TurnEnemyTowardPlayer4(Enemy& e, uint8_t byMovement, int16_t period) {
  // This seeding is needed because TurnTowardPlayer is skipped while PlayerDeathCounter is
  // nonzero. Without it, StepToward would chase a target of -1.
  if (e.targetFacing < 0) e.targetFacing = e.facing;
  // While PlayerDeathCounter is nonzero, no new target is chosen, but a turn already under way
  // still finishes below.
  if (PlayerDeathCounter == 0) TurnTowardPlayer(e, e.facing, 3, byMovement);
  e.facing = StepToward(e.facing, e.targetFacing, e.frameCount, period);
}

// Here targetFacing holds a six-step value. facing is derived from it so that the four-step tests,
// such as IsPlayerInFront, keep working.
void TurnEnemyTowardPlayer6(Enemy& e, uint8_t byMovement, int16_t period) {
  TurnTowardPlayer(e, e.facing6, 5, byMovement);
  e.facing6 = StepToward(e.facing6, e.targetFacing, e.frameCount, period);
  e.facing = FacingOfSix(e.facing6);
}

// When turning is not allowed, an enemy caught mid-turn finishes to the nearer end: facing 2 goes
// to 3 and facing 1 goes to 0. The frame mirrors the facing.
void UpdateEnemyTurn4(Enemy& e, uint8_t allowed, uint8_t byMovement, int16_t period) {
  if (allowed) {
    TurnEnemyTowardPlayer4(e, byMovement, period);
  } else if (e.facing % 3 != 0) {
    e.targetFacing = e.facing > 1 ? 3 : 0;
    e.facing = StepToward(e.facing, e.targetFacing, e.frameCount, period);
  }
  e.frame = e.facing;
}

// The mid-turn test reads the four-step facing, while the target comes from facing6: above 2 heads
// for 5, otherwise for 0.
void UpdateEnemyTurn6(Enemy& e, uint8_t allowed, uint8_t byMovement, int16_t period) {
  if (allowed) {
    TurnEnemyTowardPlayer6(e, byMovement, period);
  } else if (e.facing % 3 != 0) {
    e.targetFacing = e.facing6 > 2 ? 5 : 0;
    e.facing6 = StepToward(e.facing6, e.targetFacing, e.frameCount, period);
    e.facing = FacingOfSix(e.facing6);
  }
  e.frame = e.facing6;
}

void SyncEnemyTurnFrame6(Enemy& e) {
  // Snaps to an end with no stepping: facings 2 and 3 become 5, and 0 and 1 become 0.
  e.facing6 = e.facing > 1 ? 5 : 0;
  e.frame = e.facing6;
}

void StartWalkerWreckFall(Enemy& e) {
  // With boxDown at 0, the wreck's box ends at its y. It is nudged 4 px down and frameCount
  // restarts at 0 for the new state.
  e.boxDown = 0;
  e.vy = 0;
  e.airborne = 1;
  e.frameCount = 0;
  e.y += 4;
  SyncEnemyTurnFrame6(e);
  e.state = ENEMY_WRECK_FALLING;
}

void SetEnemyMoveDirTowardX(Enemy& e, double x) {
  e.moveDir = x < e.x ? -1 : 1;
  // A blocked direction is forgotten when the new direction opposes it or the enemy is airborne.
  // For example, with blockedDir 1 and x to the left, moveDir is -1, the product is -1, and
  // blockedDir is cleared.
  if (e.moveDir * e.blockedDir == -1 || e.airborne) e.blockedDir = 0;
}

// Aims `step` px from the lagged mech position on the enemy's side, capped `margin` px inside the
// view edge on that side. With the left edge at 0, a mech at 40 and the enemy at 10, step 80 and
// margin 16 give 40 - min(80, 24) = 16.
double GetApproachTargetX(double enemyX, double step, int16_t margin, uint8_t nearLag) {
  // nearLag 1 picks PlayerLagX8; any other value picks PlayerLagX32.
  const double p = nearLag == 1 ? PlayerLagX8 : PlayerLagX32;
  const double left = -CameraX;
  const double right = left + kViewWidth;
  if (p < enemyX) return p + std::min(std::fabs(step), std::fabs(p - right) - margin);
  return p - std::min(std::fabs(step), std::fabs(p - left) - margin);
}

// ---- bodies -------------------------------------------------------------------

bool IsEnemyStoodOn(const Enemy& e) {
  bool stoodOn = false;
  // The callback returns false once a match is found, which ends the walk early.
  ForEachMainBandSlot([&](const Enemy& other) {
    if (other.standingOnSlot == e.slot) stoodOn = true;
    return !stoodOn;
  });
  return stoodOn;
}

// A kind below 0 disables that half of the match. Matching ACTIVE foreground enemies that touch
// `e` are set to DESTROYED directly, not damaged.
void CrushOverlappingEnemies(Enemy& e, int16_t kindA, int16_t kindB) {
  ForEachForegroundSlot([&](Enemy& other) {
    if (&other == &e || other.state != ENEMY_ACTIVE) return;
    const bool kindMatches =
        (kindA >= 0 && other.solidKind == kindA) || (kindB >= 0 && other.solidKind == kindB);
    if (kindMatches && IsEnemyTouchingEnemy(other, e, 1)) other.state = ENEMY_DESTROYED;
  });
}

// Each circle of a crushable enemy that overlaps any circle of the part costs `damage` once. An
// enemy with three overlapping circles is hit three times in one call. Circle lists end at the
// first radius below 1.
void DamageCrushablesTouchedBy(EnemyPart& part, int16_t damage) {
  ForEachForegroundSlot([&](Enemy& other) {
    if (&other == part.owner || other.state != ENEMY_ACTIVE ||
        other.solidKind != kSolidKindCrushable) {
      return;
    }
    for (int16_t i = 0; i < kEnemyHitCircles && other.hitRadius[i] >= 1; ++i) {
      const double cx = GetEnemyCircleX(other, i);
      const double cy = GetEnemyCircleY(other, i);
      for (int16_t k = 0; k < kEnemyPartHitCircles && part.hitRadius[k] >= 1; ++k) {
        if (IsCircleOverlapping(cx, cy, other.hitRadius[i], GetEnemyPartCircleX(part, k),
                                GetEnemyPartCircleY(part, k), part.hitRadius[k])) {
          DamageEnemy(other, damage);
          break;
        }
      }
    }
  });
}

int16_t CheckEnemyMissileTerrainHit(const EnemyMissile& m, double x, double y) {
  // Free missiles, and those in MISSILE_DESTROYED or any later state, never hit.
  if (m.state == MISSILE_FREE || m.state >= MISSILE_DESTROYED) return 0;
  const int16_t solid = TestAnySolidEnemy(x, y, m.x, m.y);
  // A solid-enemy result of 0 or more is returned as it is. The terrain is tested only when that
  // result is negative.
  if (solid >= 0) return solid;
  return TestTerrainPointSimple(x, y, m.x, m.y, true);
}

void FallEnemyWreck(Enemy& e, uint8_t skipOneWay, uint8_t useTargetAngle, int32_t floorY) {
  // The body angle turns by at most 8 per call, toward targetAngle when useTargetAngle is 1 and
  // toward 0 otherwise.
  e.visualOffsetY = 0;
  e.visualOffsetY2 = 0;
  const double settle = useTargetAngle == 1 ? e.targetAngle : 0;
  e.bodyAngle = TruncateAngle(TurnAngleTowards(settle, e.bodyAngle, 8));

  // With a floorY of 0 or more, the wreck ignores the terrain. It gains vy before moving and stops
  // once floorY is at or above its y, keeping any overshoot rather than snapping to floorY.
  if (floorY >= 0) {
    e.vy += kWreckGravity;
    if (floorY <= e.y) {
      e.airborne = 0;
      e.vy = 0;
    } else {
      e.y += e.vy;
      e.airborne = 1;
    }
    return;
  }

  // Here the move uses the old vy and gravity is added after it. Solid enemies, then the terrain,
  // adjust nx and ny in place, and a landing reported by either one grounds the wreck.
  double nx = e.x;
  double ny = e.y + e.vy;
  e.vy += kWreckGravity;
  int16_t side = 0;
  bool squeezed = false, carried = false;
  const int16_t onSolid = MoveBodyWithSolidEnemies(nx, ny, e.airborne != 0, e.boxHalfWidth, e.boxUp,
                                                   e.boxDown, e.x, e.y, side, squeezed,
                                                   e.standingOnSlot, carried);
  int16_t groundAngle = 0;
  const int16_t onTerrain =
      MoveBodyWithTerrain(nx, ny, e.airborne != 0, skipOneWay, e.boxHalfWidth, e.boxUp, e.boxDown,
                          e.x, e.y, e.speed, groundAngle, side, false);
  e.x = nx;
  e.y = ny;
  if (onSolid > 0 || onTerrain > 0) {
    e.airborne = 0;
    e.vy = 0;
  } else {
    e.airborne = 1;
  }
}

// The sign of pushOutDir picks the direction and its size becomes the number of box sides in full
// blocks. For example, -1 with both sides blocked becomes -2, so vx is -2 * speed. Once neither
// side is blocked, pushOutDir becomes 0 and later calls return at once.
bool PushEnemyOutOfWallX(Enemy& e, double speed) {
  if (e.pushOutDir == 0) return false;
  const int n = IsFullBlockAt(e.x - e.boxHalfWidth, e.y) + IsFullBlockAt(e.x + e.boxHalfWidth, e.y);
  e.pushOutDir = static_cast<int16_t>(Sign(e.pushOutDir) * n);
  e.insideWalls = n == 2 ? 1 : 0;
  if (n == 0) return false;
  e.vx = std::fabs(speed) * e.pushOutDir;
  e.x += e.vx;
  e.awareness = kAwarenessIdle;
  return true;
}

// The vertical form probes the top and bottom of the box instead of its sides, with the same
// rescaling of pushOutDir.
bool PushEnemyOutOfWallY(Enemy& e, double speed, uint8_t floatUp) {
  if (e.pushOutDir == 0) return false;
  const int n = IsFullBlockAt(e.x, e.y - e.boxUp) + IsFullBlockAt(e.x, e.y + e.boxDown);
  e.pushOutDir = static_cast<int16_t>(Sign(e.pushOutDir) * n);
  e.insideWalls = n == 2 ? 1 : 0;
  if (n == 0) return false;
  if (e.pushOutDir > 0 && floatUp == 1) {
    // Pushed down it falls instead, with the walkers' gravity.
    e.vy += kFloatUpGravity;
    e.jumping = 1;
  } else {
    e.vy = std::fabs(speed) * e.pushOutDir;
  }
  e.y += e.vy;
  e.awareness = kAwarenessIdle;
  return true;
}

// Dormant enemies are never pushed. verticalVariant 1 selects the vertical push.
bool PushEnemyOutOfTerrain(Enemy& e, double speed, uint8_t floatUp) {
  if (e.dormant) return false;
  if (e.verticalVariant == 1) return PushEnemyOutOfWallY(e, speed, floatUp);
  return PushEnemyOutOfWallX(e, speed);
}

namespace {

// What one ground step works out as it goes, from the caller's arguments
// on: the speeds and directions the steps adjust, the place the walker would
// go, what the probes found under and ahead of it, and the collisions.
struct GroundStepState {
  bool hanging = false;
  bool probesLedges = false;
  int16_t hintBase = 0;  // the hint page's first code
  double speed = 0.0;
  double jumpSpeed = 0.0;
  // The direction taken up after a ledge turn; ledge probing overwrites it.
  int16_t heldDir = 0;
  int16_t dir = 0;
  // Set by a negative jumpSpeed. It keeps an idle walker that faces the mech from choosing
  // kStopAndTurn at a wall.
  bool noStop = false;
  bool cannotJump = false;
  // The x before the push. MoveAndFall zeroes vx when the step ends at this same x.
  double x0 = 0.0;
  double nx = 0.0, ny = 0.0;
  double g0 = 0.0;  // the surface under the walker
  bool atLedge = false;
  int16_t hint = 0;
  int16_t code = 0;  // the hint on the walker's page
  // r1 and s1 come from the solid enemies, r2 and s2 from the terrain. A positive r lands and a
  // negative r bumps the head. A negative s blocks rightward motion and a positive s blocks
  // leftward motion.
  int16_t r1 = 0, s1 = 0, r2 = 0, s2 = 0;
  bool squeezed = false;
  // ny after the solid-enemy pass, kept so a landing on both can keep the higher of the two
  // results.
  double yS = 0.0;
  int decision = kGoOn;

  // "Below" of a floor walker is "above" of a ceiling walker: how far a
  // surface g lies beyond `from`, away from the walker's feet.
  double Beyond(double g, double from) const { return hanging ? from - g : g - from; }
};

// 1. A finished slide brakes to a halt, then ends.
void EndFinishedSlide(Enemy& e, GroundStepState& s) {
  // The target speed stays 0 until vx has braked to 0; only then are both slide flags cleared.
  if (e.sliding && e.slideEnded) {
    s.speed = 0;
    if (e.vx == 0) {
      e.sliding = 0;
      e.slideEnded = 0;
    }
  }
}

// 2. After a turn at a ledge the walker takes up the held direction.
void TakeUpHeldDirection(Enemy& e, GroundStepState& s) {
  // A walker that turned at a ledge on the previous step resumes heldDir, at a speed of at least
  // 1.6.
  if (s.probesLedges) {
    if (e.turnAtLedge) {
      e.moveDir = s.heldDir;
      if (s.speed <= 0) s.speed = 1.6;
    }
  } else {
    e.turnAtLedge = 0;
  }
}

// 3. A blocked direction is refused for 63 calls.
void RefuseBlockedDirection(Enemy& e) {
  // The timer only starts while the walker moves away from the blocked direction, since a move
  // into it was just zeroed. Once started, it runs even if the walker stops.
  if (e.moveDir == e.blockedDir) e.moveDir = 0;
  if (e.blockedTimer == 0 && e.moveDir * e.blockedDir != 0) e.blockedTimer = 1;
  if (e.blockedTimer > 0) {
    ++e.blockedTimer;
    if (e.blockedTimer >= kBlockFrames) {
      e.blockedTimer = 0;
      e.blockedDir = 0;
    }
  }
}

// 4. Jump speeds: none, too small to count, or negative (never stops).
void ReadJumpSpeed(const Enemy& e, GroundStepState& s) {
  s.dir = e.moveDir;
  // A jumpSpeed of -3 sets noStop and becomes 0; 0.05 also becomes 0. Either way cannotJump is
  // set.
  if (s.jumpSpeed < 0) {
    s.noStop = true;
    s.jumpSpeed = 0;
  } else if (s.jumpSpeed <= 0.1) {
    s.jumpSpeed = 0;
  }
  s.cannotJump = s.jumpSpeed <= 0;
}

// 6. No walking while stunned or turning on the ground, asleep or jumping.
void HoldStill(const Enemy& e, GroundStepState& s) {
  if (e.landingStun > 0) s.speed = 0;
  // Facings 1 and 2 are mid-turn. Dormant or jumping walkers get a dir of 0, so their vx eases
  // toward 0 instead of stopping outright.
  if (e.airborne == 0 && e.facing % 3 != 0) s.speed = 0;
  if (e.dormant || e.jumping) s.dir = 0;
}

// 7. The body settles toward the slope it stands on.
void SettleBodyOnSlope(Enemy& e, int16_t turnStep) {
  // A turnStep of 0 or less leaves both angles alone.
  if (turnStep <= 0) return;
  e.bodyAngle =
      static_cast<int16_t>(TruncateToInt(TurnAngleTowards(e.targetAngle, e.bodyAngle, turnStep)));
  e.secondaryAngle = static_cast<int16_t>(
      TruncateToInt(TurnAngleTowards(e.targetAngle, e.secondaryAngle, turnStep)));
}

// 8.-10. Knock-back and the walking speed (no reversing in the air), and
// where the walker would go; 11. the airborne state the frame began with.
void AccelerateAndAim(Enemy& e, GroundStepState& s) {
  const int16_t knockAngle = WrapAngleInt(e.knockbackAngle);
  const double knockX = CosTable[knockAngle] * e.knockbackSpeed;
  const double knockY = SinTable[knockAngle] * e.knockbackSpeed;
  const double wanted = std::fabs(s.speed) * s.dir;
  // No acceleration is applied in the air against the current vx. The step is 0.5, or 0.1 while
  // sliding, or 0.25 after a slide has ended; type 0 in AreaIndex 3 overrides this.
  if (!(e.airborne && e.vx * wanted < 0)) {
    double step = 0.5;
    if (e.sliding) step = 0.1;
    if (e.slideEnded) step = 0.25;
    if (e.type == 0 && AreaIndex == 3) step = e.sliding ? 0.25 : 0.5;
    e.vx = ApproachDouble(e.vx, step, wanted);
  }
  // Knock-back against the walking direction cancels the walk.
  if (knockX * e.vx < 0) e.vx = 0;
  // vx is scaled by e.speed as the previous step's CollideBody left it.
  s.nx = e.x + e.vx * e.speed + knockX;
  s.ny = e.y + e.vy + knockY;
  // Records the airborne state at the start of the step; low gravity counts as being in the air.
  e.airbornePrev = (e.airborne || e.lowGravity != 0) ? 1 : 0;
  s.atLedge = false;
  e.turnAtLedge = 0;
}

// 12. The ground under the walker, its hint, and the ledges ahead.
void ProbeGroundAndLedges(Enemy& e, GroundStepState& s, uint8_t solidOnly) {
  s.g0 = SurfaceAt(e, e.x, e.y, s.hanging, solidOnly, s.hint);
  if (!s.probesLedges) return;
  const double feet = s.hanging ? e.y - e.boxUp : e.y + e.boxDown;
  auto feetClear = [&](double g) { return s.hanging ? feet >= g : feet <= g; };
  // The probe distance is at least kMinProbe.
  const double p = std::max<int16_t>(e.probeDistance, kMinProbe);
  int16_t unused = 0;
  // When standing still, both sides are probed. For example, with g0 at 200 and gL at 240, the
  // drop of 40 is at least 32, so the walker is nudged 1 px right, holds direction 1 and marks
  // wallLeft.
  if (s.nx == e.x) {
    const double gL = SurfaceAt(e, s.nx - p, s.ny, s.hanging, solidOnly, unused);
    const double gR = SurfaceAt(e, s.nx + p, s.ny, s.hanging, solidOnly, unused);
    if (s.Beyond(gL, s.g0) >= kLedgeDrop || (feetClear(gR) && s.Beyond(s.g0, gR) >= kLedgeDrop)) {
      s.atLedge = true;
      e.vx = 1;
      s.nx = e.x + 1;
      s.heldDir = 1;
      e.wallLeft = 1;
    } else if (s.Beyond(gR, s.g0) >= kLedgeDrop ||
               (feetClear(gL) && s.Beyond(s.g0, gL) >= kLedgeDrop)) {
      s.atLedge = true;
      e.vx = -1;
      s.nx = e.x - 1;
      s.heldDir = -1;
      e.wallRight = 1;
    }
  } else {
    // While moving, only the side ahead is probed; a vx of 0 counts as the left side.
    const double gA =
        SurfaceAt(e, e.vx <= 0 ? s.nx - p : s.nx + p, s.ny, s.hanging, solidOnly, unused);
    if (s.Beyond(gA, s.g0) >= kLedgeDrop) {
      s.atLedge = true;
      if (e.vx > 0) {
        e.wallRight = 1;
      } else {
        e.wallLeft = 1;
      }
    }
  }
  // TakeUpHeldDirection reads this on the next step.
  if (s.atLedge) e.turnAtLedge = 1;
}

// 13. The remapped hint pages: the codes of the first page with a weaker
// jump; 14. slide ends and edge markings.
void ReadHint(Enemy& e, GroundStepState& s) {
  // Codes 65-71 and 72-78 fold onto these hints with a weaker jump. For example, code 66 becomes
  // 36 and a jump of 5 becomes 4. The table value is stored as the hint itself, so s.code equals
  // it only when hintBase is 0.
  static constexpr int16_t kRemapped[7] = {34, 36, 37, 42, 43, 44, 45};
  int16_t code = static_cast<int16_t>(s.hint - s.hintBase);
  if (code >= 65 && code <= 71) {
    s.hint = kRemapped[code - 65];
    s.jumpSpeed *= 0.8;
  } else if (code >= 72 && code <= 78) {
    s.hint = kRemapped[code - 72];
    s.jumpSpeed *= 0.6;
  }
  s.code = static_cast<int16_t>(s.hint - s.hintBase);
  // Codes 33-37 end a slide. A wall flag already set on the walking side also counts as a ledge
  // here.
  if (s.code >= 33 && s.code <= 37) {
    if (e.sliding) e.slideEnded = 1;
    if ((e.wallLeft && e.moveDir < 0) || (e.wallRight && e.moveDir > 0)) s.atLedge = true;
  }
}

// 15.-16. Solid enemies (floor walkers only), then the terrain with one-way
// floors solid. False when the walker was squeezed (17): it is destroyed.
bool CollideBody(Enemy& e, GroundStepState& s) {
  // Hanging walkers skip the solid enemies, so yS keeps ny for the min taken in LandOrBumpHead.
  s.yS = s.ny;
  if (!s.hanging) {
    bool carried = false;
    s.r1 = MoveBodyWithSolidEnemies(s.nx, s.ny, e.airborne != 0, e.boxHalfWidth, e.boxUp,
                                    e.boxDown, e.x, e.y, s.s1, s.squeezed, e.standingOnSlot,
                                    carried);
    s.yS = s.ny;
  }
  const bool movingUp = s.hanging ? s.ny > e.y : s.ny < e.y;
  // e.speed is 1 when the walker moves or wants to, and 0 otherwise. MoveBodyWithTerrain receives
  // it.
  e.speed = (e.vx != 0 || s.dir != 0) ? 1 : 0;
  e.targetAngle = 0;
  s.r2 = MoveBodyWithTerrain(s.nx, s.ny, movingUp, 0, e.boxHalfWidth, e.boxUp, e.boxDown, e.x,
                             e.y, e.speed, e.targetAngle, s.s2, s.hanging);
  // 17. Squeezed between a solid enemy and the terrain, or pushed from both sides.
  if (s.squeezed || s.r1 * s.r2 < 0 || s.s1 * s.s2 < 0) {
    // The damage is one more than maxHp, and returning false skips landing, decisions and
    // movement.
    DamageEnemy(e, e.maxHp + 1);
    return false;
  }
  return true;
}

// 18. A wall stops the walk toward it; 19. landing, or a head bump.
void LandOrBumpHead(Enemy& e, GroundStepState& s) {
  if (((s.s1 < 0 || s.s2 < 0) && e.vx > 0) || ((s.s1 > 0 || s.s2 > 0) && e.vx < 0)) e.vx = 0;
  if (s.r1 > 0 || s.r2 > 0) {
    // When both passes land the walker, it keeps the smaller y of the two results.
    if (s.r1 > 0 && s.r2 > 0) s.ny = std::min(s.ny, s.yS);
    e.vy = 0;
    e.airborne = 0;
    e.jumping = 0;
  } else {
    // A head bump zeroes vy only while moving toward the ceiling: up for a floor walker and down
    // for a hanging one.
    if ((s.r1 < 0 || s.r2 < 0) && (s.hanging ? e.vy > 0 : e.vy < 0)) e.vy = 0;
    e.airborne = 1;
  }
}

// 20. What the hint, the wall or the ledge makes the walker do.
void ReactToHintWallOrLedge(Enemy& e, GroundStepState& s, uint8_t jumpOnlyAtHigherPlayer) {
  const int16_t code = s.code;
  int decision = kGoOn;
  // Cleared on every step; only hints 38 and 39 set it.
  e.grounded = 0;
  const bool idle = e.awareness == kAwarenessIdle;
  // The mech must be more than 32 px higher and have PlayerAirState 0.
  const bool wellAbove = PlayerY + kWellAbove < e.y && PlayerAirState == 0;
  switch (code) {
    case 38:
      e.moveDir = 1;
      e.blockedDir = -1;
      e.grounded = 1;
      break;
    case 39:
      e.moveDir = -1;
      e.blockedDir = 1;
      e.grounded = 1;
      break;
    case 40:
    case 41: {
      const bool refusesLeft = code == 40;
      e.blockedDir = refusesLeft ? -1 : 1;
      // Only a move toward the refused side reacts. An idle walker stops if its side differs from
      // the mech pose's side, and otherwise turns and goes on.
      if (refusesLeft ? s.nx < e.x : s.nx > e.x) {
        decision = kStopAndTurn;
        if (idle) {
          const bool facesLeft = e.facing < 2;
          const bool playerFacesLeft = PlayerPose < 2;
          decision = facesLeft != playerFacesLeft ? kStopAndTurn : kTurnAndGoOn;
        }
      }
      break;
    }
    case 42:
    case 43:
      // The jump is negative so the caller's noJump can cancel it. Code 42 also sets jumping,
      // which zeroes dir in HoldStill on later steps.
      if (e.awareness == kAwarenessAlerted && wellAbove) {
        decision = -kJump;
        if (code == 42) e.jumping = 1;
      }
      break;
    case 44:
      if (e.awareness == kAwarenessNoticed) decision = -kJump;
      break;
    case 45:
      decision = kJump;
      break;
    default:
      // With no terrain wall and no ledge, the hint does nothing. Code 34 with a jump lets an idle
      // walker jump.
      if (s.s2 == 0 && !s.atLedge) break;
      if (idle) {
        decision = (code == 34 && s.jumpSpeed > 0) ? kJump : kTurnAndGoOn;
        const double px = GetPlayerHitCircleX(0);
        const bool facesPlayer = (e.facing <= 1 && px < e.x) || (e.facing > 1 && px > e.x);
        if (decision == kTurnAndGoOn && facesPlayer && !s.noStop) decision = kStopAndTurn;
      } else if (s.cannotJump) {
        decision = kStopAndTurn;
      } else {
        const bool intoLedge = (e.vx < 0 && e.wallLeft) || (e.vx > 0 && e.wallRight);
        switch (code) {
          case 34:
            decision = (s.atLedge && !intoLedge) ? kGoOn : kJump;
            break;
          case 35:
            decision = kStopAndTurn;
            break;
          case 36:
            // Not at a ledge, the walker jumps. At a ledge it jumps only when walking into it,
            // with jumpOnlyAtHigherPlayer 0 and the mech well above.
            if (!s.atLedge || (intoLedge && jumpOnlyAtHigherPlayer == 0 && wellAbove)) {
              decision = -kJump;
            }
            break;
          case 37:
            decision = kStopAndTurn;
            if (!s.atLedge || (intoLedge && (jumpOnlyAtHigherPlayer == 0 || wellAbove))) {
              decision = -kJump;
              e.jumping = 1;
            }
            break;
          default:
            if (s.s2 != 0) {
              decision = kJump;
              s.jumpSpeed *= 0.6;
            }
            break;
        }
      }
      // A jumpOnlyAtHigherPlayer of 1 turns every stop from this branch into kGoOn.
      if (decision == kStopAndTurn && jumpOnlyAtHigherPlayer == 1) decision = kGoOn;
      break;
  }
  s.decision = decision;
}

// 21.-22. Vetoes: the caller's dash never jumps, nor does a stunned walker
// or one without a jump; a walker that cannot jump stops at a ledge.
void VetoJumps(Enemy& e, GroundStepState& s, uint8_t noJump) {
  if (noJump == 1) {
    e.jumping = 0;
    if (s.decision < 0) s.decision = kGoOn;
  }
  if (s.decision < 0) s.decision = -s.decision;
  if (s.decision == kJump && (e.landingStun > 0 || s.jumpSpeed <= 0)) s.decision = kGoOn;
  // A walker without a jump always stops at a ledge unless it is already turning.
  if (s.cannotJump && s.atLedge && s.decision != kStopAndTurn && s.decision != kTurnAndGoOn) {
    s.decision = kStopAndTurn;
  }
}

// 23. Turning and jumping.
void TurnOrJump(Enemy& e, GroundStepState& s) {
  e.lastMoveDir = e.moveDir;
  if (s.decision == kStopAndTurn || s.decision == kTurnAndGoOn) {
    if (e.vx < 0) {
      // The old direction of vx becomes blocked, so RefuseBlockedDirection keeps the walker from
      // turning straight back.
      e.blockedDir = -1;
    } else if (e.vx > 0) {
      e.blockedDir = 1;
    }
    e.moveDir = static_cast<int16_t>(-e.moveDir);
    e.lastMoveDir = e.moveDir;
    // Stop-and-turn leaves moveDir at 0 unless a ledge turn happened this step.
    if (s.decision == kStopAndTurn && !e.turnAtLedge) e.moveDir = 0;
    e.vx = 0;
    // Without knock-back, the planned move is dropped and a turning step stays in place.
    if (e.knockbackSpeed == 0) s.nx = e.x;
  } else if (s.decision == kJump) {
    // A jump needs the walker to be grounded both now and at the start of the step.
    if (!e.airborne && !e.airbornePrev) {
      e.airborne = 1;
      e.vy = s.hanging ? s.jumpSpeed : -s.jumpSpeed;
    }
  }
}

// 24. The move and gravity.
void MoveAndFall(Enemy& e, const GroundStepState& s) {
  e.x = s.nx;
  e.y = s.ny;
  const double gravity = e.lowGravity != 0 ? kLowGravity : kWalkerGravity;
  e.vy += s.hanging ? -gravity : gravity;
  // If the step left x unchanged, vx is dropped so it does not build up against a wall.
  if (e.x == s.x0) e.vx = 0;
}

// 25. The hazard wall destroys what lands in or below it.
void DestroyInHazardWall(Enemy& e, const GroundStepState& s) {
  // Dead walkers and those marked mustKill are skipped.
  if (e.hp <= 0 || e.mustKill) return;
  auto reaches = [&](double line) { return s.hanging ? line >= s.g0 : line <= s.g0; };
  // A landing this step on ground at or below HazardWallEdgeY - 16 destroys the walker.
  if (e.airbornePrev == 1 && e.airborne == 0 && HazardWallEdgeY >= 0 &&
      reaches(HazardWallEdgeY - 16)) {
    e.state = ENEMY_DESTROYED;
  }
  // With HazardSwitch active, a vertical edge at HazardWallState + HazardWallEdgeY destroys
  // walkers whose ground it reaches. Otherwise walkers left of the horizontal edge are destroyed.
  if (HazardSwitch >= 0) {
    if (HazardWallEdgeY >= 0) {
      if (reaches(HazardWallState + HazardWallEdgeY)) e.state = ENEMY_DESTROYED;
    } else if (HazardWallEdgeX >= 0 && e.x < HazardWallState + HazardWallEdgeX) {
      e.state = ENEMY_DESTROYED;
    }
  }
}

}  // namespace

void MoveGroundEnemy(Enemy& e, const GroundMove& move) {
  GroundStepState s;
  s.hanging = move.ceiling != 0;
  s.probesLedges = move.hintMode == 1;
  // A hintMode of 0 or 1 gives base 0, and 3 gives 32.
  s.hintBase = static_cast<int16_t>(16 * ((move.hintMode < 1 ? 1 : move.hintMode) - 1));
  s.speed = move.speed;
  s.jumpSpeed = move.jumpSpeed;
  s.heldDir = move.heldDir;

  EndFinishedSlide(e, s);
  TakeUpHeldDirection(e, s);
  RefuseBlockedDirection(e);
  ReadJumpSpeed(e, s);
  // 5. Inside a wall nothing but the push happens.
  s.x0 = e.x;
  // floatUp is 1 only for floor walkers; a push ends the whole step.
  if (PushEnemyOutOfTerrain(e, s.speed, s.hanging ? 0 : 1)) return;
  HoldStill(e, s);
  SettleBodyOnSlope(e, move.turnStep);
  AccelerateAndAim(e, s);
  ProbeGroundAndLedges(e, s, move.solidOnly);
  ReadHint(e, s);
  if (!CollideBody(e, s)) return;
  LandOrBumpHead(e, s);
  ReactToHintWallOrLedge(e, s, move.jumpOnlyAtHigherPlayer);
  VetoJumps(e, s, move.noJump);
  TurnOrJump(e, s);
  MoveAndFall(e, s);
  DestroyInHazardWall(e, s);
  // 26.-27.
  if (e.vx == 0 || e.airborne) e.sliding = 0;
  if (e.airborne) e.grounded = 1;
  // A probing walker halted against a wall or ledge takes up heldDir again.
  if (s.probesLedges && (e.wallLeft || e.wallRight) && e.moveDir == 0) e.moveDir = s.heldDir;
}

// The heading turns at most maxTurn toward the mech, only while PlayerHp is above 0. The angle to
// the mech is returned even when no turn is made.
int16_t SteerEnemyMissile(EnemyMissile& m, double maxTurn) {
  const int16_t a = GetAngleTo(m.x, m.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  if (PlayerHp > 0) m.heading = TurnAngleTowards(a, m.heading, maxTurn);
  m.vx = CosOfAngle(m.heading) * m.speed;
  m.vy = SinOfAngle(m.heading) * m.speed;
  m.x += m.vx;
  m.y += m.vy;
  return a;
}

// ---- the boss gauge -------------------------------------------------------------

namespace {

void ShowBossGauge(bool shown, int32_t hp, int32_t maxHp) {
  // Hidden first, so any call that is not shown leaves the gauge off.
  BossGaugeVisible = 0;
  if (!shown) return;
  BossGaugeVisible = 1;
  // A maxHp of 0 or below is treated as 10.
  if (maxHp <= 0) maxHp = 10;
  // 64-bit math keeps hp * 150 from overflowing.
  int64_t value = static_cast<int64_t>(hp) * kBossGaugeFull / maxHp;
  // Any hp left shows at least 1. For example, 1 hp of 1000 gives 150 / 1000 = 0, which is shown
  // as 1.
  if (hp > 0 && value < 1) value = 1;
  // hp above maxHp can run past 150; only the int16 range caps it.
  BossGaugeValue = static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

void UpdateBossGaugeFromEnemy(const Enemy& e) {
  ShowBossGauge(e.state == ENEMY_ACTIVE && !e.dormant, e.hp, e.maxHp);
}

void UpdateBossGaugeFromPart(const EnemyPart& p) {
  // A part with no owner counts as awake.
  const bool ownerAwake = p.owner == nullptr || !p.owner->dormant;
  ShowBossGauge(p.state == PART_ACTIVE && ownerAwake, p.hp, p.maxHp);
}

// ---- alarm sensors ---------------------------------------------------------------

void SetSensorPath(Enemy& e, uint8_t vertical) {
  // A vertical path rests at the sensor's spot and reaches 32 px below it. Otherwise both points
  // lie back along the body's x axis, 8 and 40 px out, turned by bodyAngle.
  e.contactMode = 3;
  if (vertical) {
    e.point0X = e.x;
    e.point0Y = e.y;
    e.point1X = e.x;
    e.point1Y = e.y + 32;
    return;
  }
  e.point0X = GetRotatedX(e.x, -8, 0, e.bodyAngle);
  e.point0Y = GetRotatedY(e.y, -8, 0, e.bodyAngle);
  e.point1X = GetRotatedX(e.x, -40, 0, e.bodyAngle);
  e.point1Y = GetRotatedY(e.y, -40, 0, e.bodyAngle);
}

void MoveSensor(Enemy& e, uint8_t resetX) {
  // resetX puts both points' x at the current x.
  if (resetX == 1) e.point0X = e.point1X = e.x;
  // With no alarm, the sensor moves 1 px per axis per call back to point0. On alarm it moves
  // toward point1, and contactMode becomes 0 once it arrives there.
  if (AlarmFlag == 0) {
    e.contactMode = 3;
    e.x = ApproachDouble(e.x, 1, e.point0X);
    e.y = ApproachDouble(e.y, 1, e.point0Y);
    return;
  }
  e.x = ApproachDouble(e.x, 1, e.point1X);
  e.y = ApproachDouble(e.y, 1, e.point1Y);
  if (e.x == e.point1X && e.y == e.point1Y) e.contactMode = 0;
}

void DestroySensor(Enemy& e) {
  // The alarm is raised unless StageClearFlag is 1. The explosion appears only on screen, while
  // the sound always plays.
  if (StageClearFlag != 1) AlarmFlag = 1;
  if (!IsOffScreen(e.x, e.y, e.viewMargin, 1)) SpawnSmallExplosion(e.x, e.y, true);
  e.state = ENEMY_FREE;
  PlaySoundEffect(SE_ENEMY_DEATH2);
}

// ---- dash targets -----------------------------------------------------------------

namespace {

// The offset pattern of the dash targets: beyond the point, short of it,
// twice beyond, or around it.
double DashOffset(bool beyond, int16_t step, int r) {
  // A negative step gives only the random part. Steps 2 and 5 of each six also give only the
  // random part.
  if (step < 0) return r;
  switch (step % 6) {
    case 0:
    case 4:
      return (beyond ? 100 : -100) + r;
    case 1:
      return (beyond ? -100 : 100) + r;
    case 3:
      return (beyond ? -200 : 200) + r;
    default:
      return r;
  }
}

}  // namespace

double PickDashTargetX(double fromX, double aroundX, double scale, int16_t step) {
  // r is GameRandom() % 121 less 60, which is -60 to 60 for a non-negative draw. For example, from
  // 0 around 200, with step 3, scale 1 and r 10, the target is 200 + (-200 + 10) = 10.
  const int r = GameRandom() % 121 - 60;
  return aroundX + DashOffset(aroundX > fromX, step, r) * scale;
}

double PickDashTargetY(double fromY, double scale, double aroundY, int16_t step) {
  // r runs from 0 to 60 and k is at least 180, so the offset is always negative. For example, step
  // 4 with r 30 gives -150 * scale.
  if (StageNumber == 37) {
    // The last boss's arena: always well above the point.
    const int r = GameRandom() % 61;
    int k = 280;
    if (step >= 0) {
      switch (step % 6) {
        case 2:
          k = 230;
          break;
        case 3:
          k = 260;
          break;
        case 4:
          k = 180;
          break;
        default:
          break;
      }
    }
    return aroundY + (r - k) * scale;
  }
  const int r = GameRandom() % 121 - 60;
  return aroundY + DashOffset(aroundY > fromY, step, r) * scale;
}

// ---- small routines --------------------------------------------------------------

double GetEnemyVisualY(const Enemy& e) { return e.y + e.visualOffsetY; }
double GetPartVisualY(const EnemyPart& p) { return p.y + p.visualOffsetY; }
double GetEnemySecondVisualY(const Enemy& e) { return e.y + e.visualOffsetY2; }

void HoldStageClearCounter() {
  // Capped at 157; calling this every frame keeps the counter from passing that value.
  if (StageClearCounter > 157) StageClearCounter = 157;
}

int16_t GetSlotSpread2D(const Enemy& e, int16_t c) {
  // across runs from -1 to 2 and down from -1 to 1. For example, slot 7 with c 10 gives across 2
  // and down 1, so 20 + 10 / 2 = 25.
  const int across = e.slot % 4 - 1;
  const int down = (e.slot / 3) % 3 - 1;
  return static_cast<int16_t>(c * across + down * c / 2);
}

// Slots give -1, 0 or 1 times x; slot 4 gives 0.
double GetSlotSpread(const Enemy& e, double x) { return (e.slot % 3 - 1) * x; }

// A null enemy gives false; slots 2, 7, 12 and so on give true.
bool IsEveryFifthSlot(const Enemy* e) { return e != nullptr && e->slot % 5 == 2; }

bool IsOwnerEveryFifthSlot(const EnemyPart& p) { return IsEveryFifthSlot(p.owner); }
