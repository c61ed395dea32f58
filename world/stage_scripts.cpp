// The scripted events of single stages.
#include "world/stage_scripts.h"

#include <cmath>
#include <cstdint>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/pictures.h"
#include "core/sound.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Vertical speeds of the scripted jumps out of a carrier: a hop, and a full
// jump that the jet then carries on.
constexpr double kCarrierHop = 3.4f;
constexpr double kCarrierJump = 6.8f;
// The wall of a hazard is drawn this far beyond the screen.
constexpr int16_t kHazardWallMargin = 96;

bool MechIsDead() { return PlayerHp <= 0; }

// The scripted jump: the jump input is "pressed" for the stage objects'
// control mode, and the mech leaves the carrier at `speed` upward.
void StartCarrierJump(double speed) {
  PlayerAirAux = 1;
  PlayerJetTime = 0;
  PlayerJetFlame = 0;
  PlayerVY = -speed;
}

// The jet flame's picture cycle while it burns: 4, 5, 6, 7, 4, ...
void CycleJetFlame() {
  ++PlayerJetFlame;
  if (PlayerJetFlame >= 8) PlayerJetFlame = 4;
}

// The forced scroll of the scrolling stages: the ground runs left under the
// view at 12.8 px per frame, with a wind as strong. Runs while no scroll is
// set, so once per stage load.
void SetUpForcedScroll(int16_t farDivisor, int16_t nearDivisor, int16_t smokeDivisor) {
  FarLayerDivisor = farDivisor;
  NearLayerDivisor = nearDivisor;
  SmokeLayerDivisor = smokeDivisor;
  AutoScrollMagnitude = kForcedScrollSpeed;
  AutoScrollAngle = kAngleLeft;
  AutoScrollSpeed = CosTable[kAngleLeft] * kForcedScrollSpeed;
  AutoScrollSpeedY = SinTable[kAngleLeft] * kForcedScrollSpeed;
  WindStrength = kForcedScrollSpeed;
  WindAngle = kAngleLeft;
}

bool ForcedScrollIsOff() { return AutoScrollMagnitude == 0.0; }

// A mech more than 2 px below a rising or lying hazard edge dies.
bool IsBelowHazardEdge() { return PlayerY > HazardWallEdgeY - 2; }

// On the train stages the wreck of a dead mech is carried off with the
// running ground, unless it lies on something above the hazard edge.
void DriftWreckWithTheGround() {
  if (!MechIsDead() || HazardWallEdgeY < 0) return;
  int16_t hint = 0;
  const double groundY = FindGroundY(PlayerX, PlayerY, 0, 0, hint, true);
  if (HazardWallEdgeY <= groundY) PlayerX += AutoScrollSpeed;
}

// ---- the stages ---------------------------------------------------------------

void RunStage07Script() {
  if (StageEventFlags[0] > 0) ++StageEventFlags[0];
}

// Stages 13 and 24 open with the mech hopping out of a carrier: the jump
// button is held for three frames, and the landing ends the scene.
void RunCarrierHopScript() {
  if (PlayerAirState == 3) {
    PlayerAirAux = 0;
    if (StageEventFlags[0] == 0) StageEventFlags[0] = 1;
  }
  if (StageEventFlags[0] == 0) {
    if (PlayerAirAux == 1 || PlayerAirAux == 2) {
      ++PlayerAirAux;
    } else if (PlayerAirAux == 0) {
      StartCarrierJump(kCarrierHop);
    }
  }
}

void RunStage13Script() {
  RunCarrierHopScript();
  // The mech walks off to the right once the opening has played.
  if (FrameCounter >= 530) PlayerVX = 3.0;
}

void RunStage24Script() {
  RunCarrierHopScript();
  // The fire wall (stage type 27) burns below the mech from the start until
  // it first writes its edge, and rises from there; below it the mech dies.
  if (HazardWallEdgeY < 0) {
    HazardSwitch = 27;
    HazardWallDirection = kAngleDown;
    HazardWallState = kHazardWallMargin;
    return;
  }
  if (IsBelowHazardEdge()) DamagePlayer(kLethalDamage, false);
}

// Stage 14: once the trapped message has been typed out, the scenes advance
// one per frame and the wall that shut the mech in opens.
void RunStage14Script() {
  if (MessageProgress < TrappedTextHeight + 64) return;
  if (CurrentScene < INT16_MAX) ++CurrentScene;
  for (int16_t col = 147; col <= 157; ++col) {
    for (int16_t row = 6; row <= 10; ++row) SetTile(col, row, 0);
  }
}

void RunStage18Script() {
  if (StageEventFlags[0] == 0) {
    if (PlayerAirState == 3) {
      PlayerAirAux = 0;
      StageEventFlags[0] = 1;
    } else if (PlayerAirAux == 1 || PlayerAirAux == 2) {
      ++PlayerAirAux;
    } else if (PlayerAirAux == 0) {
      StartCarrierJump(kCarrierJump);
    }
  }
  // The stage ends as the mech is carried away: it stops, the stage clears
  // at once, and it is hidden once it has left the view.
  if (StageEventFlags[0] == 2) {
    PlayerVX = 0;
    ExitDirection = -1;
    if (IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) ControlMode = 2;
  }
}

void RunStage19Script() {
  if (ForcedScrollIsOff()) {
    SetUpForcedScroll(8, 2, 2);
    HazardWallEdgeY = 608;
  }
  if (IsBelowHazardEdge()) DamagePlayer(kLethalDamage, false);
  DriftWreckWithTheGround();
}

// Stage 22: the fire the dead boss leaves (stage type 27) rises from below
// and kills below its edge once it has written it.
void RunStage22Script() {
  if (HazardWallEdgeY < 0) {
    HazardWallDirection = kAngleDown;
    HazardWallState = kHazardWallMargin;
    return;
  }
  if (IsBelowHazardEdge()) {
    DamagePlayer(kLethalDamage, false);
    PlayerAirState = 0;
  }
}

// Stage 23: a rising fire (stage type 24) that kills below its edge.
void RunStage23Script() {
  if (HazardWallEdgeY < 0) {
    HazardSwitch = 24;
    HazardWallDirection = kAngleDown;
    HazardWallState = kHazardWallMargin;
    return;
  }
  if (IsBelowHazardEdge()) {
    DamagePlayer(kLethalDamage, false);
    PlayerAirState = 0;
  }
}

// ---- stage 25: the flight --------------------------------------------------

// The mech in flight while the stage objects steer it: it kneels on the
// flight unit until the jet lights, then rises.
void PoseMechInScriptedFlight() {
  if (StageEventFlags[0] <= 1) {
    PlayerBodyFlag = ApproachShort(PlayerBodyFlag, 7, 11);
  } else {
    PlayerBodyFlag = ApproachShort(PlayerBodyFlag, 7, 0);
    PlayerBodyTilt = TruncateAndWrapAngle(TurnAngleTowards(0, PlayerBodyTilt, 8));
  }
  if (StageEventFlags[0] == 0) {
    PlayerJetFlame = -1;
  } else {
    CycleJetFlame();
  }
  if (PlayerBodyFlag >= 6) {
    PlayerLegFrameA = PlayerLegFrameB = 12;
  } else {
    PlayerLegFrameA = PlayerLegFrameB = static_cast<int16_t>(PlayerMoveMode / 4 + 16);
  }
}

// The view has flown past the left edge of scene rectangle `rect`.
bool FlownPastSceneRect(int rect) { return CameraBoundLeft >= SceneTriggerX[rect][0]; }

// At the fifth scene the flight ends over the landing zone (the fifth scene
// rectangle, which the view then closes in on) and the flight unit is left
// to carry the mech down.
void EndFlightOverLandingZone() {
  StageEventFlags[3] = static_cast<int16_t>(SceneTriggerX[4][0]);
  StageEventFlags[4] = static_cast<int16_t>(SceneTriggerX[4][1]);
  StageEventFlags[1] = static_cast<int16_t>(SceneTriggerY[4][0]);
  StageEventFlags[2] = static_cast<int16_t>(SceneTriggerY[4][1]);
  // Spawn code 88: band 1, the stage's own type 24.
  SpawnEnemyBasic(88, PlayerX, PlayerY + GetPlayerBodyBob(), PlayerBodyTilt, 0, 0, 0, 1, 0, 0, 0,
                  0);
  FlightMode = 0;
}

void AdvanceFlightScenes() {
  if (CurrentScene == 1 && FlownPastSceneRect(1)) {
    CurrentScene = 2;
  } else if (CurrentScene == 2 && FlownPastSceneRect(2)) {
    CurrentScene = 3;
  } else if (CurrentScene == 3 && FlownPastSceneRect(3)) {
    CurrentScene = 4;
  } else if (CurrentScene == 4 && FlownPastSceneRect(4)) {
    CurrentScene = 5;
    EndFlightOverLandingZone();
  }
}

void RunStage25Script() {
  if (ForcedScrollIsOff()) {
    SetUpForcedScroll(8, 2, 2);
    CameraBoundLeft = CameraTargetLeft = 32;
    CameraBoundRight = CameraTargetRight = 672;
    StageEventFlags[0] = 0;
    StageScratch[0] = 0;
    StageScratch[1] = 0;
    FlightMode = 1;
  }
  if (FlightMode == 1) {
    // The view flies on at the speed the stage objects give, and carries
    // the mech with it.
    StageScratch[1] += StageScratch[0];
    CameraBoundLeft = CameraTargetLeft = TruncateToInt(StageScratch[1]) + 32;
    CameraBoundRight = CameraTargetRight = CameraBoundLeft + 640;
    PlayerX += StageScratch[0];
    if (ControlMode == 1) {
      PoseMechInScriptedFlight();
    } else {
      PlayerBodyFlag = 0;
      CycleJetFlame();
    }
    AdvanceFlightScenes();
  }
  if (FlightMode == 0) {
    CameraBoundLeft = CameraTargetLeft = ApproachInt(CameraBoundLeft, 8, StageEventFlags[3]);
    CameraBoundRight = CameraTargetRight = ApproachInt(CameraBoundRight, 8, StageEventFlags[4]);
    CameraBoundTop = ApproachInt(CameraBoundTop, 8, StageEventFlags[1]);
    CameraBoundBottom = ApproachInt(CameraBoundBottom, 8, StageEventFlags[2]);
  }
  if (MechIsDead()) PlayerX += AutoScrollSpeed;
}

void RunStage27Script() {
  // A wall of explosions (stage type 25) advancing from the left.
  if (HazardWallEdgeX < 0) {
    HazardSwitch = 25;
    HazardWallDirection = kAngleLeft;
    HazardWallState = kHazardWallMargin;
  }
  if (ControlMode <= 1 && HazardWallEdgeX >= 0 && PlayerX < HazardWallEdgeX - 2) {
    DamagePlayer(kLethalDamage, false);
    PlayerAirState = 0;
  }
}

void RunStage29Script() {
  if (ForcedScrollIsOff()) {
    SetUpForcedScroll(8, 2, 2);
    HazardWallEdgeY = 704;
    StageEventFlags[0] = 0;
    StageEventFlags[1] = 0;
    StageEventFlags[2] = -1;
  }
  // Every 16 seconds the next phase, or the one the stage objects skip to;
  // phase 8 is the last.
  if (FrameCounter > 0 && FrameCounter % 960 == 0 && StageEventFlags[0] < 8) {
    int16_t phase = static_cast<int16_t>(StageEventFlags[0] + 1);
    if (phase < StageEventFlags[2] + 1) phase = static_cast<int16_t>(StageEventFlags[2] + 1);
    if (phase > 8) {
      phase = 8;
    } else {
      StageEventFlags[1] = 1;
    }
    StageEventFlags[0] = phase;
  }
  if (IsBelowHazardEdge()) DamagePlayer(kLethalDamage, false);
  DriftWreckWithTheGround();
}

void RunStage37Script() {
  if (ForcedScrollIsOff() && FrameCounter <= 1) SetUpForcedScroll(4, 3, 2);
  // Stage objects turn and slow the scroll; its speed, the wind and the
  // rushing scenery follow.
  const int16_t scrollAngle = WrapAngleInt(AutoScrollAngle);
  AutoScrollSpeed = CosTable[scrollAngle] * AutoScrollMagnitude;
  AutoScrollSpeedY = SinTable[scrollAngle] * AutoScrollMagnitude;
  WindStrength = AutoScrollMagnitude;
  SceneryScrollSpeed = 1.6 * AutoScrollMagnitude;
  const int16_t sceneryAngle = WrapAngleInt(SceneryScrollAngle);
  SceneryScrollVX = CosTable[sceneryAngle] * SceneryScrollSpeed;
  SceneryScrollVY = SinTable[sceneryAngle] * SceneryScrollSpeed;
}

void RunStage40Script() {
  if (StageEventFlags[1] == 0 && PlayerAirState == 3) {
    PlayerAirAux = 0;
    StageEventFlags[0] = -1;
  }
  if (StageEventFlags[0] == 0 && PlayerAirAux == 0) {
    StartCarrierJump(kCarrierJump);
    StageEventFlags[0] = 1;
  }
  // The jump button stays held for 16 frames, so the jet burns.
  if (StageEventFlags[0] == 1 && PlayerAirAux > 0) {
    ++PlayerAirAux;
    if (PlayerAirAux > 16) {
      StageEventFlags[0] = 2;
      PlayerAirAux = 0;
    }
  }
}

// ---- stage 42: the booster climb ---------------------------------------------

constexpr double kClimbStartSpeed = 1.6;
constexpr double kClimbTopSpeed = 9.6;
// The view's top stops here; from then on only the scenery rushes by.
constexpr double kClimbViewStop = 128;

void RunBoosterClimb() {
  double& climbSpeed = StageScratch[0];
  double& viewTop = StageScratch[1];
  if (StageEventFlags[0] == -1) {
    climbSpeed = kClimbStartSpeed;
    viewTop = -CameraY;
    StageEventFlags[0] = 0;
    PlayerVX = 4.8;
    PlayerVY = 0;
    StageScratch[3] = -240;
  }
  viewTop -= climbSpeed;
  if (viewTop <= kClimbViewStop && climbSpeed > 0) {
    viewTop = kClimbViewStop;
    SceneryScrollSpeed += std::fabs(climbSpeed);
    const int16_t sceneryAngle = WrapAngleInt(SceneryScrollAngle);
    SceneryScrollVX = CosTable[sceneryAngle] * SceneryScrollSpeed;
    SceneryScrollVY = SinTable[sceneryAngle] * SceneryScrollSpeed;
    WindStrength = climbSpeed;
    WindAngle = kAngleDown;
    climbSpeed = 0;
  } else if (viewTop > kClimbViewStop) {
    climbSpeed = ApproachDouble(climbSpeed, 0.05, kClimbTopSpeed);
  }

  CameraBoundLeft = CameraTargetLeft = ApproachInt(CameraBoundLeft, 4, 128);
  CameraBoundTop = TruncateToInt(viewTop);
  CameraBoundBottom = CameraBoundTop + 400;
  PlayerY -= climbSpeed;

  if (ControlMode == 1) {
    // The mech drifts in from the side, then control returns once the
    // climb has stopped.
    if (StageEventFlags[3] < 0) {
      PlayerVX = ApproachDouble(PlayerVX, 0.1, 0);
      if (PlayerVX == 0) StageEventFlags[3] = 0;
    }
    if (StageEventFlags[3] == 0 && climbSpeed == 0) ControlMode = 0;
  } else {
    PlayerBodyFlag = 0;
  }
  CycleJetFlame();
}

void RunStage42Script() {
  UpdateMusicSlotFade(1);
  if (FlightMode == 1) RunBoosterClimb();
  if (MechIsDead()) {
    PlayerX += AutoScrollSpeed;
    PlayerY += AutoScrollSpeedY;
  }
}

}  // namespace

void RunStageScript(int16_t stage) {
  switch (stage) {
    case 7: RunStage07Script(); break;
    case 13: RunStage13Script(); break;
    case 14: RunStage14Script(); break;
    case 18: RunStage18Script(); break;
    case 19: RunStage19Script(); break;
    case 22: RunStage22Script(); break;
    case 23: RunStage23Script(); break;
    case 24: RunStage24Script(); break;
    case 25: RunStage25Script(); break;
    case 27: RunStage27Script(); break;
    case 29: RunStage29Script(); break;
    case 37: RunStage37Script(); break;
    case 40: RunStage40Script(); break;
    case 42: RunStage42Script(); break;
    default: break;
  }
}
