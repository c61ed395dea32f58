// Stage flow: AREA arithmetic, score, the new-game and per-stage resets with
// their snapshots, the start position, the goal, the scroll unlock and the
// screen shake.
#include "world/stage_flow.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/input.h"
#include "platform/input.h"
#include "platform/system.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_load.h"
#include "world/weapons.h"

namespace {

constexpr int32_t kScoreCap = 99999999;
constexpr int16_t kStageTimerStart = 18000;

int16_t StageOrCurrent(int16_t stage) { return stage < 0 ? StageNumber : stage; }

int32_t AddCapped(int32_t value, int32_t points) {
  const int64_t sum = static_cast<int64_t>(value) + points;
  return sum > kScoreCap ? kScoreCap : static_cast<int32_t>(sum);
}

void TakeStageSnapshot() {
  StageStartScore = Score;
  StageStartTotalTime = TotalPlayTime;
  StageStartAreaScore = AreaScore;
  StageStartAreaTime = AreaPlayTime;
  StageStartHp = PlayerHp;
  StageStartWeapon = CurrentWeapon;
  for (int i = 0; i < 8; ++i) {
    StageStartAmmo[i] = WeaponAmmo[i];
    StageStartLevel[i] = WeaponLevel[i];
  }
}

}  // namespace

void TakeAreaSnapshot() {
  AreaStartScore = Score;
  AreaStartTotalTime = TotalPlayTime;
  AreaStartHp = PlayerHp;
  AreaStartWeapon = CurrentWeapon;
  for (int i = 0; i < 8; ++i) {
    AreaStartAmmo[i] = WeaponAmmo[i];
    AreaStartLevel[i] = WeaponLevel[i];
  }
}

int16_t GetAreaOfStage(int16_t stage) {
  return static_cast<int16_t>((StageOrCurrent(stage) - 1) / 12 + 1);
}

int16_t GetStageNumberInArea(int16_t stage) {
  stage = StageOrCurrent(stage);
  const int16_t area = GetAreaOfStage(stage);
  int n = stage % 12;
  if (n == 0) n = 11;
  if (area == 4) return static_cast<int16_t>(n);
  // AREAs 1 and 2 number from their second stage on; AREA 3 from stage 29 on.
  if ((area <= 2 && stage != 1) || (area == 3 && stage >= 29)) n -= 1;
  if (n == 0) n = 1;
  if (n > 10) n = 10;
  return static_cast<int16_t>(n);
}

bool IsSaveAllowedOnStage(int16_t stage) {
  switch (StageOrCurrent(stage)) {
    case 0:
    case 1:
    case 12:
    case 13:
    case 24:
    case 28:
    case 36:
    case 43:
      return false;
    default:
      return true;
  }
}

void AddScore(int32_t points) {
  Score = AddCapped(Score, points);
  AreaScore = AddCapped(AreaScore, points);
}

void ArmScrollUnlock(int16_t direction) {
  ExitDirection = direction;
  ExitBulletWait = 1;
  ScrollUnlockArmed = 1;
  ExitArmedFlag = 1;
}

void ApplyScrollUnlock() {
  if (MustKillCount <= 0 && ScrollUnlockArmed == 1) {
    if (ExitDirection >= 0) {
      GoalLeft = 0;
      GoalTop = 0;
      GoalRight = MapWidth * 32;
      GoalBottom = MapHeight * 32;
      switch (ExitDirection) {
        case 512:
          CameraBoundLeft = -TruncateToInt(CameraX);
          CameraTargetLeft = CameraBoundLeft;
          break;
        case 0:
          CameraBoundRight = TruncateToInt(640 - CameraX);
          CameraTargetRight = CameraBoundRight;
          break;
        case 768:
          CameraBoundTop = -TruncateToInt(CameraY);
          break;
        case 256:
          CameraBoundBottom = TruncateToInt(400 - CameraY);
          break;
        default:
          break;
      }
    } else {
      StageClearFlag = 1;
    }
  }
  ScrollUnlockArmed = 0;
}

// Stand-in until the stage events are built: the camera bounds follow their
// targets and the goal zone clears the stage; triggers, scenes and scripts
// come with the stage flow.
void UpdateStageEvents() {
  CameraBoundLeft = ApproachInt(CameraBoundLeft, 16, CameraTargetLeft);
  CameraBoundRight = ApproachInt(CameraBoundRight, 16, CameraTargetRight);
  if (FlightMode == 0 && PlayerHp > 0 && StageClearFlag == 0 && GoalLeft + 16 <= PlayerX &&
      PlayerX <= GoalRight - 16 && GoalTop < PlayerY && PlayerY < GoalBottom) {
    StageClearFlag = 1;
  }
}

// Stand-in until the stage flow is built: the progress, the mech's body and
// the weapons of a new game; the blade's ring table comes with the weapons.
void InitNewGameState() {
  Score = 0;
  AreaScore = 0;
  TotalPlayTime = 0;
  AreaPlayTime = 0;
  StageStartScore = 0;
  StageStartTotalTime = 0;
  StageStartAreaScore = 0;
  StageStartAreaTime = 0;
  AreaStartScore = 0;
  AreaStartTotalTime = 0;
  EstimatedAreaTime[0] = 32400;
  PlayerViewMargin = 32;
  static constexpr int16_t kRadius[3] = {10, 12, 10};
  static constexpr int16_t kOffsetY[3] = {-16, 2, 21};
  static constexpr int16_t kBob[3] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    PlayerHitRadius[i] = kRadius[i];
    PlayerHitOffsetX[i] = 0;
    PlayerHitOffsetY[i] = kOffsetY[i];
    PlayerHitBob[i] = kBob[i];
  }
  PlayerBodyFlag = 0;
  PlayerBoxHalfWidth = 2;
  PlayerBoxUp = 24;
  PlayerBoxDown = 32;
  PlayerInvulnerable = 0;
  PlayerAimAngle = 0;
  PlayerAimTarget = 0;
  PlayerBodyTilt = 0;
  PlayerStateAux = 0;
  PlayerDeathX = 0.0;
  PlayerDeathY = 0.0;
  PlayerWalkSpeed = 3.0;
  PlayerAimAnim = 3;
  PlayerAimAnimStep = 0;
  PlayerHp = 200;
  StageStartHp = 200;
  AreaStartHp = 200;
  StageTimer = kStageTimerStart;
  CurrentWeapon = 0;
  static constexpr int16_t kMaxAmmo[8] = {10, 600, 80, 40, 40, 60, 30, 30};
  for (int i = 0; i < 8; ++i) {
    WeaponMaxAmmo[i] = kMaxAmmo[i];
    WeaponAmmo[i] = i == 0 ? 10 : -1;
    WeaponLevel[i] = 0;
  }
  StageStartWeapon = CurrentWeapon;
  AreaStartWeapon = CurrentWeapon;
  for (int i = 0; i < 8; ++i) {
    StageStartAmmo[i] = WeaponAmmo[i];
    AreaStartAmmo[i] = WeaponAmmo[i];
    StageStartLevel[i] = WeaponLevel[i];
    AreaStartLevel[i] = WeaponLevel[i];
  }
}

// Stand-in until the stage flow is built: the mech's reset and the snapshots;
// the weapon timers come with the weapons.
void ResetPlayerForStage(int16_t stage) {
  PlayerDeathCounter = 0;
  PlayerX = PlayerY = 0.0;
  PlayerLagX8 = PlayerLagX32 = 0.0;
  PlayerVX = PlayerVY = 0.0;
  PlayerWalkSpeed = 3.0;
  PlayerAirState = 0;
  PlayerJetTime = 0;
  PlayerRecoilTimer = 0;
  PlayerAirAux = 0;
  PlayerMoveFlag = 0;
  RiddenEnemy = -1;
  PlayerBoxDown = 32;
  PlayerInvulnerable = 0;
  PlayerAimAngle = 0;
  PlayerMouseAngle = -1;
  PlayerAimTarget = 0;
  PlayerBodyTilt = 0;
  PlayerPushSpeed = 0.0;
  PlayerPushAngle = 0;
  PlayerPushExtraX = 0.0;
  PlayerStateAux = 0;
  PlayerDeathX = PlayerDeathY = 0.0;
  PlayerAimAnim = 3;
  PlayerAimAnimStep = 0;

  // The first two stages of AREAs 1 and 2 and the first of the others
  // forgive earlier continues.
  if (stage % 12 == 1 || stage == 2 || stage == 14) ContinueUsed = 0;

  if (AreaRestartFlag == 1) {
    Score = AreaStartScore;
    TotalPlayTime = AreaStartTotalTime;
    AreaScore = 0;
    AreaPlayTime = 0;
    PlayerHp = AreaStartHp;
    CurrentWeapon = AreaStartWeapon;
    for (int i = 0; i < 8; ++i) {
      WeaponAmmo[i] = AreaStartAmmo[i];
      WeaponLevel[i] = AreaStartLevel[i];
    }
    AreaRestartFlag = 0;
  } else if (RestartFromStageSnapshot == 1) {
    Score = StageStartScore;
    TotalPlayTime = StageStartTotalTime;
    AreaScore = StageStartAreaScore;
    AreaPlayTime = StageStartAreaTime;
    PlayerHp = StageStartHp;
    CurrentWeapon = StageStartWeapon;
    for (int i = 0; i < 8; ++i) {
      WeaponAmmo[i] = StageStartAmmo[i];
      WeaponLevel[i] = StageStartLevel[i];
    }
  } else {
    TakeStageSnapshot();
    if (stage % 12 == 1) TakeAreaSnapshot();
  }

  StageTimer = kStageTimerStart;
  PlayerJointAngleA = 256;
  PlayerJointAngleB = 768;
  PlayerLegLiftA = PlayerLegLiftB = 0;
  PlayerLegFrameA = 6;
  PlayerLegFrameB = 7;
  PlayerHipHeight = 0.0;
  PlayerPose = 3;
  PlayerFacingLean = 48;
  PlayerRecoil = 0.0;
  PlayerMoveMode = 0;
  PlayerBob = 0;
}

double ComputeCameraTargetX(int32_t cursorX) {
  const double t = 320 - PlayerX - (cursorX - 320) / 2;
  if (t > -CameraBoundLeft) return -CameraBoundLeft;
  if (t < 640 - CameraBoundRight) return 640 - CameraBoundRight;
  return t;
}

double ComputeCameraTargetY(int32_t cursorY) {
  const double t = 200 - PlayerY - (cursorY - 200) / 2;
  if (t > -CameraBoundTop) return -CameraBoundTop;
  if (t < 400 - CameraBoundBottom) return 400 - CameraBoundBottom;
  return t;
}

// Stand-in until the stage flow is built: the mech stands at the checkpoint's
// cell centre (no search for the ground below it) facing its start aim, with
// the camera and scroll placed as at a real start.
void PlacePlayerAtCheckpoint() {
  const int k = CheckpointIndex;
  if (k < 0 || k > 8 || CheckpointX[k] < 0) return;
  PlayerX = PlayerLagX8 = PlayerLagX32 = CheckpointX[k];
  PlayerY = CheckpointY[k];
  const bool aimsRight = PlayerAimAngle == 0;
  PlayerPose = aimsRight ? 3 : 0;
  PlayerTurnCounter = aimsRight ? 16 : 0;
  PlayerFacingLean = aimsRight ? 48 : -48;
  CursorX = aimsRight ? 320 + 280 : 320 - 280;
  CursorY = 200;
  platform::SetMousePosition(CursorX, CursorY);
  const int16_t aim = WrapAngleInt(PlayerAimAngle);
  CameraX = ComputeCameraTargetX(TruncateToInt(280 * CosTable[aim]) + 320);
  CameraY = ComputeCameraTargetY(TruncateToInt(160 * SinTable[aim]) + 200);
  TileScrollX = CameraX;
  TileScrollY = CameraY;
  FrameCounter = 0;
}

double GetRandomSymmetric(double x) {
  const int r = platform::GetPlatformRandom(10000);
  return r * 2 * x / 10000 - x;
}

void StartScreenShake(int16_t frames) {
  ShakeOn = 1;
  ShakeFrame = 0;
  ShakeDuration = frames;
}

void UpdateScreenShake() {
  if (ShakeOn != 0) {
    if (ShakeIntensity < 8) ShakeIntensity += 2;
    const double shakeX = GetRandomSymmetric(ShakeIntensity);
    ShakeX = TruncateToInt(shakeX) / 2;
    const double shakeY = GetRandomSymmetric(ShakeIntensity);
    ShakeY = TruncateToInt(shakeY) / 2;
    ++ShakeFrame;
    if (ShakeFrame > ShakeDuration) {
      ShakeOn = 0;
      ShakeX = 0;
      ShakeY = 0;
    }
  } else if (ShakeIntensity > 0) {
    --ShakeIntensity;
  }
}
