// Stage 24: fortress collapse and escape by lift.
#include "stages/stage24_fortress_escape.h"

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/stage_routing.h"
#include "stages/kit/rising_fire.h"
#include "stages/stage01_lift_and_truck.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/view.h"

namespace {

// The lift comes down to here and rises at this speed (plus the carrier's
// drift).
constexpr double kEscapeLiftBottomY = 384;
constexpr double kEscapeLiftSpeed = 1.6;
// Past this x the waiting lift has the stage events make the mech jump.
constexpr double kJumpCueX = 128;
// The exit carrier climbing above this clears the stage.
constexpr double kExitCarrierGoneY = -64;
// The fire climbs half a pixel a frame while the fortress collapses.
constexpr double kFireRise = 0.5;
// The fortress sinks by this a frame and tilts one unit every third frame.
constexpr double kFortressSink = 0.4;
constexpr int kFortressTiltEvery = 3;
constexpr int kWhiteOutFull = 255;
// Rings and debris come up from below the view: the rings 32 px below the
// view's bottom bound, the debris 48 to 527 px below the view.
constexpr double kRingBelowBottom = 32;
constexpr double kDebrisBelowView = 448;
constexpr int kDebrisDepths = 480;
constexpr int kDebrisAcross = 641;

// "The stage events have made the mech jump off": the collapse is running.
bool CollapseRunning() { return StageEventFlags[0] == 1; }

void RingAt(double x) {
  SpawnEffect(EFFECT_SHOCK_RING, x, CameraBoundBottom + kRingBelowBottom, 0, 0, 0.0, 0, 1.0);
}

// A piece of debris somewhere below the view, starting at picture `cell`.
void FlingDebris(int32_t code, int16_t cell) {
  const double y = -CameraY + kDebrisBelowView + GameRandom() % kDebrisDepths;
  const double x = -CameraX + GameRandom() % kDebrisAcross;
  SpawnEnemyBasic(code, x, y, 0, 0, 0, 0, cell, 0, 0, 0, 0);
}

// The fortress bursts apart: two more rings at the view's sides, twelve
// large pieces (each at the larger or the smaller picture) and eight small.
void BreakFortressApart() {
  RingAt(-CameraX + 80);
  RingAt(-CameraX + 560);
  for (int i = 0; i < kStage24LargeDebrisCount; ++i) {
    const auto cell = static_cast<int16_t>(GameRandom() % 2 * kStage24SmallerDebrisPicture);
    FlingDebris(kStage24LargeDebrisCode, cell);
  }
  for (int i = 0; i < kStage24SmallDebrisCount; ++i) FlingDebris(kStage24SmallDebrisCode, 0);
}

void CollapseFortress(Enemy& e) {
  FortressSinkingY(e) += kFortressSink;
  const int32_t frames = ++FortressCollapseFrames(e);
  if (e.frameCount % 4 == 0) FortressJitter(e) = GameRandom() % 5;
  if (frames == kStage24BurstFrame) {
    PlaySoundEffect(SE_BOSS_DEATH);
    RingAt(-CameraX + kViewHalfWidth);
  }
  if (frames == kStage24DebrisFrame) {
    BreakFortressApart();
    ++OverlayAlpha;
  }
  if (frames >= kStage24WhiteOutFrame) {
    AlarmOverlayOn = 0;
    if (frames % 2 == 0 && OverlayAlpha < kWhiteOutFull) ++OverlayAlpha;
  }
  if (e.frameCount % kFortressTiltEvery == 0) {
    e.bodyAngle = WrapAngleInt(static_cast<int16_t>(e.bodyAngle + 1));
  }
}

// Large and small debris differ only in how many cells their loop holds.
void FlyDebris(Enemy& e, int32_t loopCells) {
  if (e.state == ENEMY_SPAWNED) {
    Stage24DebrisFirstCell(e) = e.frame;
    Stage24DebrisLastCell(e) = e.frame + loopCells - 1;
    const int32_t startCell = GameRandom() % loopCells;
    e.frame = static_cast<int16_t>(Stage24DebrisFirstCell(e) + startCell);
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 48;
    e.despawnMargin = -1;
    e.speed = 5 + GameRandom() % 3;
    e.vy = -e.speed;
    Stage24DebrisDeceleration(e) = e.speed / 500;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.y += e.vy;
  // Flung up from below, a piece slows once it has come up past the line
  // 48 px below the view, stops high above and falls back through it.
  if (e.y < -CameraY + kDebrisBelowView) e.vy += Stage24DebrisDeceleration(e);
  if (e.frameCount % 4 != 0) return;
  ++e.frame;
  if (e.frame > Stage24DebrisLastCell(e)) e.frame = static_cast<int16_t>(Stage24DebrisFirstCell(e));
}

}  // namespace

void UpdateStage24DropContainer(Enemy& e) {
  // It holds the mech for the script from its arrival.
  RunDriftingDropContainer(e, 1);
}

void UpdateStage24ExitContainer(Enemy& e) { RunExitContainer(e, kExitCarrierGoneY); }

void UpdateStage24Lift(Enemy& e) {
  const bool settingUp = e.state == ENEMY_SPAWNED;
  if (!MoveLiftPlatform(e)) {
    // It carries the mech on up out of the view until the screen is white.
    if (settingUp) e.despawnMargin = -1;
    return;
  }
  switch (CarrierLiftStep(e)) {
    case 0:  // down
      if (RideLift(e, kEscapeLiftSpeed, kEscapeLiftBottomY)) CarrierLiftStep(e) = 1;
      break;
    case 1:  // the mech is walked on; past the cue the stage events make it
             // jump, and the flag they raise to 1 is never taken back
      if (PlayerX > kJumpCueX && StageEventFlags[0] < 0) StageEventFlags[0] = 0;
      WalkMechOnBoard(e);
      break;
    case 2:  // up with the mech; the sound is asked for whenever the speed
             // (with the carrier's drift) is not the lift's own
      if (e.y < kEscapeLiftTopY) LiftLevel = 9999;
      if (e.vy != -kEscapeLiftSpeed) PlaySoundEffect(SE_STAGE_1);
      e.vy = -kEscapeLiftSpeed;
      // Above the line it goes, with the mech, once the screen is white;
      // a white-out already past full counts as full.
      if (e.y < kEscapeLiftTopY && OverlayAlpha >= kWhiteOutFull) {
        e.vy = 0;
        ControlMode = 2;
        e.state = ENEMY_FREE;
      }
      break;
    default:
      break;
  }
  e.vy += StageScratch[3];  // it moves with the carrier
}

void UpdateStage24FireRain(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.frame = -1;  // the world draws the wall
    e.y += 32;
    // It burns below the view and is never freed.
    e.despawnMargin = -1;
    return;
  }
  if (e.state != ENEMY_ACTIVE || HazardSwitch != kFireRainSwitch) return;
  HazardWallEdgeY = e.y;
  if (CollapseRunning()) {
    if (e.y > kFireRainTopY) e.y -= kFireRise;
    e.x = -CameraX + kFireCentreOffset;
    StirFire(e, 32, 24, 12);
  } else {
    StirFire(e, 64, 5, 24);
  }
  PlayFireCrackle(e);
}

void UpdateStage24Fortress(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.frame = 0;
    e.state = ENEMY_ACTIVE;
    e.vy = 0;
    e.viewMargin = 48;
    e.despawnMargin = -1;
    FortressSinkingY(e) = e.y;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (CollapseRunning()) CollapseFortress(e);
  e.y = FortressSinkingY(e) + FortressJitter(e);
}

void UpdateStage24LargeDebris(Enemy& e) { FlyDebris(e, 6); }

void UpdateStage24SmallDebris(Enemy& e) { FlyDebris(e, 4); }

void RegisterStage24FortressEscape() {
  RouteStageEnemy(24, 24, UpdateStage24DropContainer);
  RouteStageEnemy(24, 25, UpdateStage24ExitContainer);
  RouteStageEnemy(24, 26, UpdateStage24Lift);
  RouteStageEnemy(24, 27, UpdateStage24FireRain);
  RouteStageEnemy(24, 28, UpdateStage24Fortress);
  RouteStageEnemy(24, 29, UpdateStage24LargeDebris);
  RouteStageEnemy(24, 30, UpdateStage24SmallDebris);
}
