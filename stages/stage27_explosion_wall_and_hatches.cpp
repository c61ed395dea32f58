// Stage 27: the jet platform and the drifting platforms with their engines,
// the explosion wall, the enemy hatches, the delayed hatches and the wall
// pieces.
#include "stages/stage27_explosion_wall_and_hatches.h"

#include <algorithm>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "stages/kit/jet_platform.h"
#include "stages/kit/enemy_generator.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

constexpr int16_t kStage27 = 27;

// ---- the platforms ------------------------------------------------------------------------

constexpr double kPlatformViewMargin = 128;
// The engine turns back to straight behind once the platform takes off;
// the flame loops its short pictures until then, its long ones after, and
// sounds the jet as the engine comes round.
constexpr JetPartStyle kStage27JetStyle{true, true, SE_STAGE_0, false};

// Does nothing when no part sits in the engine slot. Both platform kinds call it on every frame
// after boarding or waking, so the engine's trigger is set again each frame.
void StartEngine(Enemy& platform) {
  if (EnemyPart* engine = GetFrontPart(platform, kJetEngineSlot)) engine->trigger = 1;
}

// BeginBlockFrame runs this as the platform's set-up. The block must be built before its position
// is kept and the engine attached. A failed block or engine build returns before the sway, start y
// and phase are set.
void SetUpJetPlatform(Enemy& e) {
  e.frame = kJetPlatformWholeFrame;
  e.state = ENEMY_ACTIVE;
  e.viewMargin = kPlatformViewMargin;
  if (!SetUpSolidBlock(e, kJetDeckHalfWidth, kJetDeckUp, kJetDeckDown)) return;
  KeepBlockPosition(e);
  if (!BuildJetEngine(e, kStage27JetPartType, kAngleDown)) return;
  StartJetPlatformSway(e);
  // The start y is kept as a whole number, so the fraction is dropped.
  Stage27JetStartY(e) = static_cast<int32_t>(e.y);
  Stage27JetPhase(e) = kJetPlatformWaits;
}

// Moves the platform through waiting, boarded and climbing. Flying off is left to the default
// case, where nothing changes here. Each phase eases the drift speed, and the next phase begins
// only when the drift lands exactly on its target.
void StepJetPlatformPhase(Enemy& e) {
  double& drift = JetDriftVY(e);
  switch (Stage27JetPhase(e)) {
    case kJetPlatformWaits:
      drift = ApproachDouble(drift, kJetSettleStep, 0);
      // Boarding is detected only by the ridden-enemy slot matching this platform's slot.
      if (RiddenEnemy == e.slot) Stage27JetPhase(e) = kJetPlatformBoarded;
      break;
    case kJetPlatformBoarded:
      SetEnemyBodyBox(e, kJetBoardedHalfWidth, kJetDeckUp, kJetDeckDown, -1);
      // Control mode 1 and zero player x speed are forced on every boarded frame, not just once.
      // Control mode 1 also wakes the drifting platforms.
      ControlMode = 1;
      PlayerVX = 0;
      StartEngine(e);
      drift = ApproachDouble(drift, kJetDipStep, kJetDipSpeed);
      if (drift == kJetDipSpeed) Stage27JetPhase(e) = kJetPlatformClimbs;
      break;
    case kJetPlatformClimbs:
      drift = ApproachDouble(drift, kJetSettleStep, 0);
      if (drift == 0) Stage27JetPhase(e) = kJetPlatformFliesOff;
      break;
    default:
      break;
  }
}

// ---- the explosion wall -------------------------------------------------------------------

// A fireball thrown forward from the wall's edge; the draws in the order
// speed, move angle, draw angle, height, kind. The move angle of -8 to 8
// is wrapped into a turn before it goes anywhere near the tables.
void ThrowWallFireball(const Enemy& e) {
  // GameRandom() % 40 + 80 gives 80 to 119, and dividing by 20 gives 4.0 to 5.95. The wall's own
  // speed is then added, so a draw of 0 with the wall at 2 gives 6.0.
  const double speed = (GameRandom() % 40 + 80) / 20.0 + e.vx;
  const auto moveAngle = static_cast<int16_t>(GameRandom() % 17 - 8);
  const int16_t drawAngle = RandomAngle();
  // The fireball's height is anywhere from 200 above to 200 below the wall's y, with 401 possible
  // values.
  const double y = e.y - 200 + GameRandom() % 401;
  // Picks one of the three effect kinds that follow EFFECT_FIREBALL_LARGE.
  const auto kind = static_cast<int16_t>(EFFECT_FIREBALL_LARGE + GameRandom() % 3 + 1);
  SpawnEffect(kind, e.x - 20, y, drawAngle, WrapAngleInt(moveAngle), speed, 2, 1.0);
}

void SetWallSpeed(Enemy& e) {
  // Control mode 2 is set when the mech leaves the view aboard the jet. In that mode the wall is
  // first pulled up to at least -CameraX - HazardWallState and then rushes.
  if (ControlMode == 2) {
    e.x = std::max(e.x, -CameraX - HazardWallState);
    e.vx = ApproachDouble(e.vx, kWallSpeedStep, kWallRushSpeed);
  } else if (CurrentScene == kWallChaseScene && WallSeenMustKills(e) > 0 && MustKillCount == 0) {
    // The chase speed applies only after this wall has recorded some must-kill enemies and all of
    // them are dead. Otherwise the wall keeps its speed.
    e.vx = ApproachDouble(e.vx, kWallSpeedStep, ExplosionWallChaseSpeed(GetDifficulty()));
  }
}

void ShakeAndBlast(Enemy& e) {
  // HazardWallState doubles as the band width around the view. Within one band of the view the
  // wall shakes the screen and throws fireballs. Within two bands it shakes with the far settings.
  // Beyond that it does nothing, and it makes no sound either.
  const int s = ConvertWorldToScreenX(HazardWallEdgeX, 1);
  const int m = HazardWallState;
  if (s > -m && s < kViewWidth + m) {
    if (e.frameCount % kWallNearShakeEvery == 0) StartScreenShake(kWallNearShake);
    if (e.frameCount % kWallFireballEvery == 0) ThrowWallFireball(e);
  } else if (s > -2 * m && s < kViewWidth + 2 * m) {
    if (e.frameCount % kWallFarShakeEvery == 0) StartScreenShake(kWallFarShake);
  } else {
    return;
  }
  // On each sound frame there is a 2 in 3 chance of a sound, picked between SE_ENEMY_DEATH1 and
  // the effect after it.
  if (e.frameCount % kWallSoundEvery == 0 && GameRandom() % 3 != 0) {
    PlaySoundEffect(static_cast<int16_t>(SE_ENEMY_DEATH1 + GameRandom() % 2));
  }
}

// ---- the hatches --------------------------------------------------------------------------

constexpr int32_t kHatchFirstCodes[2][kHatchReleases] = {
    {kArea3CeilingCrawlerBombCode, kArea3CeilingWalkerCode, kArea3CeilingCrawlerBombCode,
     kArea3CeilingLargeWalkerBand2Code},
    {kCrawlerBombBand2Code, kArea3LargeWalkerBand2Code, kCrawlerBombBand2Code,
     kSmallWalkerBand2Code},
};
// Hatches with parameter 2 or more release the same enemy every time, chosen by the parameter's
// parity. In the table above, row 0 is for even parameters, row 1 for odd ones, and columns follow
// the release number.
constexpr int32_t kHatchLateCodes[2] = {kArea3CeilingLargeWalkerBand2Code,
                                        kArea3LargeWalkerBand2Code};

// A hatch holds the must-kill count from its set-up to its last release,
// and blocks its own map cell.
void SetUpHatch(Enemy& e, int32_t moveDir, int32_t pushDir, uint8_t verticalVariant) {
  // The map parameter arrives in frame. It is kept here before frame is set to -1.
  Stage27HatchParam(e) = e.frame;
  Stage27HatchMoveDir(e) = moveDir;
  Stage27HatchPushDir(e) = pushDir;
  Stage27HatchReleased(e) = 0;
  e.subState = 0;
  e.verticalVariant = verticalVariant;
  e.frame = -1;
  e.state = ENEMY_ACTIVE;
  TakeMustKillHold(e);
  SetTileNear(e.mapCol, e.mapRow, kFullBlock);
}

// Called once, right after the last release, so the must-kill hold is taken and given back exactly
// once.
void CloseHatch(Enemy& e) {
  ReleaseMustKillHold(e);
  e.state = ENEMY_FREE;
}

// Its wait: 1200 frames, and until fewer than five must-kill enemies live;
// then its clock starts again from 0. True while it still waits.
bool WaitForCrowdToThin(Enemy& e) {
  // A subState of 1 means the wait is over or was skipped.
  if (e.subState != 0) return false;
  if (e.frameCount < kHatchWaitFrames || MustKillCount >= kHatchCrowd) return true;
  // The clock restarts here, so the release cycle is counted from the end of the wait.
  e.frameCount = 0;
  e.subState = 1;
  return false;
}

void ReleaseFromHatch(Enemy& e, int32_t code) {
  SpawnEnemy(code, e.x, e.y, 0, -1, -1, static_cast<int16_t>(Stage27HatchMoveDir(e)),
             static_cast<int16_t>(Stage27HatchPushDir(e)), 1, 0, e.verticalVariant, 0, 0, 0);
}

void RunEnemyHatch(Enemy& e) {
  const int32_t p = Stage27HatchParam(e);
  // Parameters 2 and up wait for the crowd to thin and then use the late cycle and release count.
  const bool late = p >= 2;
  if (late && WaitForCrowdToThin(e)) return;
  const int32_t releases = late ? kHatchLateReleases : kHatchReleases;
  const int32_t t = e.frameCount % (late ? kHatchLateCycle : kHatchCycle);
  int32_t& done = Stage27HatchReleased(e);
  if (t == kHatchWarnAt && done < releases) {
    // An odd parameter puts the danger sign above the hatch pointing down. An even one puts it
    // below pointing up.
    const bool odd = p % 2 != 0;
    SpawnInfoMarker(MARKER_DANGER, e.x, e.y + (odd ? -kHatchSignDistance : kHatchSignDistance),
                    odd ? kAngleDown : kAngleUp, nullptr, nullptr, 0, 0);
  }
  if (t != kHatchReleaseAt) return;
  // A full pool loses the enemy; the release counts all the same.
  ReleaseFromHatch(e, Stage27HatchSpawnCode(p, done));
  if (++done >= releases) CloseHatch(e);
}

// Releases a single heavy walker in its first cycle after the wait, then closes.
void RunDelayedHatch(Enemy& e) {
  if (WaitForCrowdToThin(e)) return;
  const int32_t p = Stage27HatchParam(e);
  const int32_t t = e.frameCount % kDelayedHatchCycle;
  if (t == DelayedHatchWarnFrame(p)) {
    SpawnInfoMarker(MARKER_DANGER, e.x - kDelayedHatchSignDistance, e.y, kAngleRight, nullptr,
                    nullptr, 0, 0);
  }
  if (t != DelayedHatchReleaseFrame(p)) return;
  ReleaseFromHatch(e, kArea3HeavyWalkerCode);
  ++Stage27HatchReleased(e);
  CloseHatch(e);
}

}  // namespace

// ---- the rules the tests pin ----------------------------------------------------------------

double ExplosionWallChaseSpeed(int16_t difficulty) {
  // Difficulty 2 and above chase at the hard speed.
  return difficulty >= 2 ? kWallHardChaseSpeed : kWallChaseSpeed;
}

int32_t Stage27HatchSpawnCode(int32_t param, int32_t n) {
  // A negative odd parameter also counts as odd, since its remainder is -1.
  const int odd = param % 2 != 0 ? 1 : 0;
  // Parameters below 2, negatives included, use the first table. For example, parameter 1 with n =
  // 2 gives the band-2 crawler bomb, and any n outside 0 to kHatchReleases-1 gives -1.
  if (param < 2) return n >= 0 && n < kHatchReleases ? kHatchFirstCodes[odd][n] : -1;
  return n >= 0 && n < kHatchLateReleases ? kHatchLateCodes[odd] : -1;
}

// Parameter 0 warns at frame 130 and releases at 190. Any other parameter warns at 320 and
// releases at 380. Either way the release comes 60 frames after the warning.
int32_t DelayedHatchWarnFrame(int32_t param) { return param == 0 ? 130 : 320; }
int32_t DelayedHatchReleaseFrame(int32_t param) { return param == 0 ? 190 : 380; }

// ---- the platforms and their engines ------------------------------------------------------------

void UpdateStage27JetPlatform(Enemy& e) {
  if (!BeginBlockFrame(e, SetUpJetPlatform)) return;
  // The position moves by last frame's speeds before vy is recomputed, so a new vy shows only on
  // the next frame.
  e.x += e.vx;
  e.y += e.vy;
  e.vy = JetSwayVY(e) + JetDriftVY(e);
  if (Stage27JetPhase(e) < kJetPlatformFliesOff) {
    SwayJetPlatform(e, kJetSwayStep);
  } else {
    // Once flying off, the platform speeds up toward top speed while its sway is damped to zero.
    e.vx = ApproachDouble(e.vx, kJetSpeedStep, kJetTopSpeed);
    JetSwayVY(e) = ApproachDouble(JetSwayVY(e), kJetSpeedStep, 0);
  }
  StepJetPlatformPhase(e);
  // Once the mech is aboard, the platform carrying it out of the view hides
  // it; before that a mech jumping above the view must stay in play.
  if (Stage27JetPhase(e) != kJetPlatformWaits &&
      IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) {
    // Control mode 2 is what sends the explosion wall into its rush.
    ControlMode = 2;
    PlayerAirState = 0;
  }
}

void UpdateStage27DriftingPlatform(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.contactMode = 0;
    SetEnemyHitPoints(e, -1, 0);
    e.viewMargin = kPlatformViewMargin;
    // A despawn margin of -1 is also set for the explosion wall and the wall piece.
    e.despawnMargin = -1;
    e.state = ENEMY_ACTIVE;
    if (!BuildJetEngine(e, kStage27JetPartType, kAngleDown)) return;
    Stage27DriftPhase(e) = 0;
    e.frame = kJetPlatformWholeFrame;
    e.vx = 0;
    JetSwayVY(e) = 0;
    JetSwayTargetVX(e) = 0.8;
    JetSwayTargetVY(e) = 0.4;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  e.vy = JetSwayVY(e);
  if (Stage27DriftPhase(e) == 0) {
    SwayJetPlatform(e, kDriftSwayStep);
    // A drifting platform wakes when any jet platform is boarded or when it comes on screen within
    // its margin.
    if (ControlMode == 1 || IsOnScreenAt(e.x, e.y, kDriftSeenMargin)) Stage27DriftPhase(e) = 1;
    return;
  }
  SetEnemyBodyBox(e, kJetBoardedHalfWidth, kJetDeckUp, kJetDeckDown, -1);
  StartEngine(e);
  e.vx = ApproachDouble(e.vx, kJetSpeedStep, kJetTopSpeed);
  // Both eases run every frame in this order, first toward top speed and then toward cruise speed.
  e.vx = ApproachDouble(e.vx, kDriftCruiseStep, kDriftCruiseSpeed);
  JetSwayVY(e) = ApproachDouble(JetSwayVY(e), kJetSpeedStep, 0);
}

void UpdateStage27JetPart(EnemyPart& part) { UpdateJetPart(part, kStage27JetStyle); }

// ---- the explosion wall -----------------------------------------------------------------------

void UpdateStage27ExplosionWall(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.frame = -1;
    e.bodyAngle = kAngleDown;
    e.vx = 0;
    e.despawnMargin = -1;
    e.state = ENEMY_ACTIVE;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Keeps the last non-zero must-kill count. SetWallSpeed uses it to know whether must-kill
  // enemies have been seen.
  if (MustKillCount != 0) WallSeenMustKills(e) = MustKillCount;
  // The wall stays still until the hazard switch selects it, though its must-kill record still
  // updates.
  if (HazardSwitch != kExplosionWallHazard) return;
  SetWallSpeed(e);
  // The edge is published before the move, so the shake and blast test uses the x of the previous
  // frame.
  HazardWallEdgeX = e.x;
  e.x += e.vx;
  // The wall is held at the vertical centre of the view.
  e.y = -CameraY + kViewHeight / 2;
  ShakeAndBlast(e);
}

// ---- the hatches and the wall piece --------------------------------------------------------------

void UpdateStage27EnemyHatch(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    // e.frame still holds the map parameter when this argument is read. An odd parameter pushes by
    // -2, an even one by 2.
    SetUpHatch(e, 0, e.frame % 2 != 0 ? -2 : 2, 1);
    // The first kind releases from the start; the second waits.
    if (Stage27HatchParam(e) < 2) e.subState = 1;
    return;
  }
  // HoldGeneratorClock returning true skips the hatch's whole frame.
  if (e.state != ENEMY_ACTIVE || HoldGeneratorClock(e)) return;
  RunEnemyHatch(e);
}

void UpdateStage27DelayedHatch(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpHatch(e, -1, -2, 0);
    return;
  }
  if (e.state != ENEMY_ACTIVE || HoldGeneratorClock(e)) return;
  RunDelayedHatch(e);
}

void UpdateStage27WallPiece(Enemy& e) {
  if (e.state != ENEMY_SPAWNED) return;
  // The wall piece only sets itself up. Afterwards it is never changed here.
  e.viewMargin = 80;
  e.despawnMargin = -1;
  // An even parameter moves the piece up by kWallPieceShift and an odd one moves it down.
  e.y += e.frame % 2 == 0 ? -kWallPieceShift : kWallPieceShift;
  e.state = ENEMY_ACTIVE;
}

void RegisterStage27ExplosionWallAndHatches() {
  // Every enemy and part type is routed under the same stage key, kStage27.
  RouteStageEnemy(kStage27, kStage27JetPlatformType, UpdateStage27JetPlatform);
  RouteStageEnemy(kStage27, kStage27ExplosionWallType, UpdateStage27ExplosionWall);
  RouteStageEnemy(kStage27, kStage27DriftingPlatformType, UpdateStage27DriftingPlatform);
  RouteStageEnemy(kStage27, kStage27EnemyHatchType, UpdateStage27EnemyHatch);
  RouteStageEnemy(kStage27, kStage27DelayedHatchType, UpdateStage27DelayedHatch);
  RouteStageEnemy(kStage27, kStage27WallPieceType, UpdateStage27WallPiece);
  RouteStagePart(kStage27, kStage27JetPartType, UpdateStage27JetPart);
}
