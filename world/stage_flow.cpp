// Stage flow: AREA arithmetic, score, the stage events (goal, trigger
// rectangles, scenes, drifting layers), the new-game and per-stage resets with
// their snapshots, the start position, the scroll unlock and the screen shake.
#include "world/stage_flow.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "platform/input.h"
#include "platform/system.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_load.h"
#include "world/stage_scripts.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/weapons.h"
#include "world/world_draw.h"

namespace {

constexpr int32_t kScoreCap = 99999999;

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
  for (int i = 0; i < kWeaponIdCount; ++i) {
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
  for (int i = 0; i < kWeaponIdCount; ++i) {
    AreaStartAmmo[i] = WeaponAmmo[i];
    AreaStartLevel[i] = WeaponLevel[i];
  }
}

int16_t GetStageNumberInArea(int16_t stage) {
  stage = StageOrCurrent(stage);
  const int16_t area = GetAreaIndexOfStage(stage);
  int n = stage % kStagesPerArea;
  if (n == 0) n = 11;
  if (area == kArea4) return static_cast<int16_t>(n);
  // AREAs 1 and 2 number from their second stage on; AREA 3 from stage 29 on.
  if ((area <= kArea2 && stage != 1) || (area == kArea3 && stage >= 29)) n -= 1;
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
          CameraBoundRight = TruncateToInt(kViewWidth - CameraX);
          CameraTargetRight = CameraBoundRight;
          break;
        case 768:
          CameraBoundTop = -TruncateToInt(CameraY);
          break;
        case 256:
          CameraBoundBottom = TruncateToInt(kViewHeight - CameraY);
          break;
        default:
          break;
      }
    } else {
      StageClearFlag = 1;
    }
    ScrollUnlockArmed = 0;
  }
}

// ---- stage events -------------------------------------------------------------

namespace {

// Stages whose first stage sound (id 49) loops from the stage's first frame;
// the stage objects that own it stop it.
bool StartsWithStageSoundLoop(int16_t stage) {
  switch (stage) {
    case 1:
    case 12:
    case 13:
    case 19:
    case 24:
    case 25:
    case 29:
    case 30:
    case 36:
    case 37:
      return true;
    default:
      return false;
  }
}

// A trigger rectangle is entered when the mech's centre lies 16 px inside
// its sides and strictly between its top and bottom.
bool IsMechInRect(const int32_t (&xs)[2], const int32_t (&ys)[2]) {
  if (xs[0] < 0 || xs[1] < 0) return false;
  return xs[0] + 16 <= PlayerX && PlayerX <= xs[1] - 16 && ys[0] < PlayerY && PlayerY < ys[1];
}

// Fires rectangle i of a list once: true when the mech is in it, and then the
// rectangle is spent.
bool FireTriggerRect(int32_t (&xs)[6][2], int32_t (&ys)[6][2], int i) {
  if (!IsMechInRect(xs[i], ys[i])) return false;
  xs[i][0] = xs[i][1] = -1;
  ys[i][0] = ys[i][1] = -1;
  return true;
}

int16_t RaiseTo(int16_t value, int i) {
  return static_cast<int16_t>(value > i + 1 ? value : i + 1);
}

// The goal zone and the four lists of trigger rectangles, outside flight.
void CheckGoalAndTriggerRects() {
  if (GoalLeft + 16 <= PlayerX && PlayerX <= GoalRight - 16 && GoalTop < PlayerY &&
      PlayerY < GoalBottom && StageClearFlag == 0) {
    StageClearFlag = 1;
  }
  WakeDormantFlag = 0;
  for (int i = 0; i < 6; ++i) {
    if (FireTriggerRect(SceneTriggerX, SceneTriggerY, i)) CurrentScene = RaiseTo(CurrentScene, i);
    if (FireTriggerRect(WakeTriggerX, WakeTriggerY, i)) WakeDormantFlag = 1;
    if (FireTriggerRect(CleanupTriggerX, CleanupTriggerY, i)) CleanupScene = RaiseTo(CleanupScene, i);
    if (FireTriggerRect(ItemCleanupTriggerX, ItemCleanupTriggerY, i)) {
      CleanupScene = RaiseTo(CleanupScene, i);
      ItemCleanupScene = RaiseTo(ItemCleanupScene, i);
    }
  }
}

// The enemies the map places in `scene` enter the stage. A cell's hint holds
// its scene (9-14 the vertical variant, 25-30 dormant), 100 for a must-kill
// enemy and 1000 x its spawn parameter (16 and up: the band's upper
// sub-range).
void SpawnSceneEnemies(int16_t scene) {
  const int16_t* cols = SceneSpawnCol[scene - 1];
  const int16_t* rows = SceneSpawnRow[scene - 1];
  for (int i = 0; i < kSceneSpawnMax && cols[i] >= 0; ++i) {
    const int col = cols[i];
    const int row = rows[i];
    // Only cells of the grid hold enemies.
    if (col >= kMapMaxCols || row < 0 || row >= kMapMaxRows) continue;
    const int16_t hint = MapHintGrid[row][col];
    const int32_t code = MapEnemyLayer[row][col];
    if (hint <= 0 || code < 0) continue;
    int cellScene = hint % 100;
    uint8_t vertical = 0;
    uint8_t dormant = 0;
    if (cellScene >= 9 && cellScene <= 14) {
      cellScene -= 8;
      vertical = 1;
    } else if (cellScene >= 25 && cellScene <= 30) {
      cellScene -= 24;
      dormant = 1;
    }
    if (cellScene != scene) continue;
    const uint8_t mustKill = hint % 1000 >= 100 ? 1 : 0;
    int16_t parameter = static_cast<int16_t>(hint / 1000);
    uint8_t upper = 0;
    if (parameter >= 16) {
      parameter = static_cast<int16_t>(parameter - 16);
      upper = 1;
    }
    SpawnEnemyBasic(code, col * 32 + 16, row * 32 + 16, 0, col, row, mustKill, parameter, vertical,
                    dormant, upper, 0);
  }
}

// Holds a scroll offset in (-span, 0]: one that has run a whole span left
// starts again at 0, one past 0 at the far end.
double WrapScroll(double value, double span) {
  if (value <= -span) return 0.0;
  if (value > 0) return 1 - span;
  return value;
}

// The smoke overlay drifts on its own.
void DriftSmokeOverlay() {
  if (SceneryScrollSpeed == 0) return;
  SmokeScrollX = WrapScroll(SmokeScrollX + SceneryScrollVX / SmokeLayerDivisor,
                            256.0 * SceneryWidth);
  SmokeScrollY = WrapScroll(SmokeScrollY + SceneryScrollVY / SmokeLayerDivisor,
                            256.0 * SceneryHeight);
}

// The scenery and the tiles run under a forced scroll.
void ApplyForcedScroll() {
  if (AutoScrollMagnitude == 0) return;
  const int16_t divisors[2] = {FarLayerDivisor, NearLayerDivisor};
  for (int i = 0; i < 2; ++i) {
    if (SceneryWrapX) {
      SceneryScrollX[i] = WrapScroll(SceneryScrollX[i] + AutoScrollSpeed / divisors[i],
                                     64.0 * SceneryWidth);
    }
    if (SceneryWrapY) {
      SceneryScrollY[i] = WrapScroll(SceneryScrollY[i] + AutoScrollSpeedY / divisors[i],
                                     64.0 * SceneryHeight);
    }
  }
  TileScrollX += AutoScrollSpeed;
  if (SceneryWrapX) TileScrollX = WrapScroll(TileScrollX, 32.0 * MapWidth);
  if (SceneryWrapY) TileScrollY = WrapScroll(TileScrollY + AutoScrollSpeedY, 32.0 * MapHeight);
}

}  // namespace

void UpdateStageEvents() {
  CameraBoundLeft = ApproachInt(CameraBoundLeft, 16, CameraTargetLeft);
  CameraBoundRight = ApproachInt(CameraBoundRight, 16, CameraTargetRight);
  if (ControlMode != 0) platform::SetMousePosition(CursorX, CursorY);

  const int16_t sceneBefore = CurrentScene;
  if (FlightMode == 0) {
    if (PlayerHp > 0) CheckGoalAndTriggerRects();
  } else if (CurrentScene < 0) {
    CurrentScene = 1;
  }

  if (FrameCounter == 1 && StartsWithStageSoundLoop(StageNumber)) SetSoundEffectLoop(SE_STAGE_0, true);

  RunStageScript(StageNumber);

  if (PlayerHp > 0 && CurrentScene != sceneBefore && CurrentScene >= 1 && CurrentScene <= 6) {
    SpawnSceneEnemies(CurrentScene);
  }

  DriftSmokeOverlay();
  ApplyForcedScroll();
}

// ---- new game and stage start --------------------------------------------------

namespace {

void ResetTriggerRects(int32_t (&xs)[6][2], int32_t (&ys)[6][2]) {
  for (int i = 0; i < 6; ++i) {
    xs[i][0] = xs[i][1] = -1;
    ys[i][0] = ys[i][1] = -1;
  }
}

}  // namespace

void ResetStageFlowForStage() {
  LiveBulletCount = 0;
  MustKillCount = 0;
  MustKillEnded = 0;
  ExitArmedFlag = 0;
  ProjectileClearTimer = 0;

  AlarmFlag = 0;
  AlarmTick = 0;
  AlarmPointX = -1.0;
  AlarmPointY = -1.0;
  for (int i = 0; i < 6; ++i) {
    StageEventFlags[i] = -1;
    StageScratch[i] = 0.0;
  }
  LiftLevel = 0.0;
  HazardWallEdgeX = -1.0;
  HazardWallEdgeY = -1.0;
  HazardWallDirection = 0;
  HazardWallState = 0;
  HazardSwitch = -1;

  CameraBoundLeft = CameraBoundRight = 0;
  CameraTargetLeft = CameraTargetRight = 0;
  StageBoundLeft = StageBoundRight = 0;
  CameraBoundTop = CameraBoundBottom = 0;
  GoalLeft = GoalRight = GoalTop = GoalBottom = 0;
  ResetTriggerRects(SceneTriggerX, SceneTriggerY);
  ResetTriggerRects(WakeTriggerX, WakeTriggerY);
  ResetTriggerRects(CleanupTriggerX, CleanupTriggerY);
  ResetTriggerRects(ItemCleanupTriggerX, ItemCleanupTriggerY);
  StageBoundBottom = 0;

  for (int i = 0; i < 9; ++i) {
    CheckpointX[i] = -1.0;
    CheckpointY[i] = -1.0;
  }
  CheckpointIndex = 0;
  CurrentScene = -1;
  WakeDormantFlag = 0;
  CleanupScene = -1;
  ItemCleanupScene = -1;

  WindStrength = 0;
  WindAngle = 0;
  AutoScrollSpeed = 0;
  AutoScrollSpeedY = 0;
  AutoScrollAngle = 0;
  AutoScrollMagnitude = 0;
  SceneryScrollVX = 0;
  SceneryScrollVY = 0;
  SceneryScrollAngle = 0;
  SceneryScrollSpeed = 0;

  ExitDirection = -1;
  ExitBulletWait = 0;
  ScrollUnlockArmed = 0;

  for (int scene = 0; scene < 6; ++scene) {
    for (int i = 0; i < 600; ++i) {
      SceneSpawnCol[scene][i] = -1;
      SceneSpawnRow[scene][i] = -1;
    }
  }
}

void InitNewGameState() {
  ResetGameStateForNewGame();
  ResetPlayerForNewGame();
  ResetWeaponsForNewGame();
  // Both snapshots hold the new game until the first stage start takes its own.
  TakeStageSnapshot();
  TakeAreaSnapshot();
}

namespace {

void RestoreAreaSnapshot() {
  Score = AreaStartScore;
  TotalPlayTime = AreaStartTotalTime;
  AreaScore = 0;
  AreaPlayTime = 0;
  PlayerHp = AreaStartHp;
  CurrentWeapon = AreaStartWeapon;
  for (int i = 0; i < kWeaponIdCount; ++i) {
    WeaponAmmo[i] = AreaStartAmmo[i];
    WeaponLevel[i] = AreaStartLevel[i];
  }
}

void RestoreStageSnapshot() {
  Score = StageStartScore;
  TotalPlayTime = StageStartTotalTime;
  AreaScore = StageStartAreaScore;
  AreaPlayTime = StageStartAreaTime;
  PlayerHp = StageStartHp;
  CurrentWeapon = StageStartWeapon;
  for (int i = 0; i < kWeaponIdCount; ++i) {
    WeaponAmmo[i] = StageStartAmmo[i];
    WeaponLevel[i] = StageStartLevel[i];
  }
}

}  // namespace

void ResetPlayerForStage(int16_t stage) {
  PlayerDeathCounter = 0;
  ResetPlayerMechForStage();
  ResetWorldDrawForStage();

  // The first two stages of AREAs 1 and 2 and the first of the others
  // forgive earlier continues.
  if (IsFirstStageOfArea(stage) || stage == 2 || stage == 14) ContinueUsed = 0;

  if (AreaRestartFlag == 1) {
    RestoreAreaSnapshot();
    AreaRestartFlag = 0;
    // The AREA's first stage begins again from the AREA's start: a save or a
    // RESTART on it must bring back that state, not the start of the stage
    // the player left.
    TakeStageSnapshot();
  } else if (RestartFromStageSnapshot == 1) {
    RestoreStageSnapshot();
  } else {
    TakeStageSnapshot();
    if (IsFirstStageOfArea(stage)) TakeAreaSnapshot();
  }

  ResetWeaponsForStage();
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

// The mech stands on the ground below the checkpoint cell, facing its start
// aim, with the cursor ahead of it and the camera and every scroll layer
// placed where the first frame expects them.
void PlacePlayerAtCheckpoint() {
  const int k = CheckpointIndex;
  if (k < 0 || k > 8 || CheckpointX[k] < 0) return;
  PlayerX = PlayerLagX8 = PlayerLagX32 = CheckpointX[k];
  int16_t hint = 0;
  PlayerY = FindGroundY(PlayerX, CheckpointY[k] + 16 - PlayerBoxDown, PlayerBoxHalfWidth,
                        PlayerBoxDown, hint, false);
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
  const int16_t divisors[2] = {FarLayerDivisor, NearLayerDivisor};
  for (int i = 0; i < 2; ++i) {
    SceneryScrollX[i] = CameraX / divisors[i];
    SceneryScrollY[i] = CameraY / divisors[i];
  }
  SmokeScrollX += CameraX / SmokeLayerDivisor;
  SmokeScrollY += CameraY / SmokeLayerDivisor;
  TileScrollX = CameraX;
  TileScrollY = CameraY;
  SelectMuzzleFlash();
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
