// The title loop, the stage loop, the frame loop with the pause menu and the
// stage-clear count, the game-over screen and the ending.
#include "game/game_loops.h"

#include <cstring>

#include "core/angles.h"
#include "core/area_pictures.h"
#include "core/fonts.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/present.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/save_screens.h"
#include "game/startup.h"
#include "game/story_screens.h"
#include "game/title_menu.h"
#include "game/world_step.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "world/effects.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/status_panel.h"

namespace {

// Key binding entries of the RESET and PAUSE keys, pad binding entries of
// SHOT and PAUSE.
constexpr int kResetKeyBinding = 16;
constexpr int kPauseKeyBinding = 17;
constexpr int kShotPadBinding = 1;
constexpr int kPausePadBinding = 6;
// Per-stage frame counters wrap here.
constexpr int32_t kFrameCounterWrap = 268435455;

// Pause menu rows.
enum PauseRow : int16_t {
  PAUSE_RESUME = 0,
  PAUSE_RESTART = 1,
  PAUSE_AREA_RESTART = 2,
  PAUSE_SAVE = 3,
  PAUSE_LOAD = 4,
  PAUSE_RETURN = 5,
};

bool IsKeyPressed(int16_t code) { return GetKeyHoldCount(code) == 1; }
bool IsKeyHeld(int16_t code) { return GetKeyHoldCount(code) > 0; }
int16_t BoundKey(int binding) { return static_cast<int16_t>(KeyBindings[binding]); }
bool IsPadPressed(int binding) { return GetPadHoldCount(PadBindings[binding]) == 1; }

// Confirm in the game's screens: the pad input bound to SHOT (which also
// carries the left mouse button) or RETURN, pressed in this frame.
bool IsConfirmPressed() { return IsPadPressed(kShotPadBinding) || IsKeyPressed(kKeyReturn); }

// The RESET key and ESC leave the game-over screen and the ending while held.
bool IsLeaveHeld() { return IsKeyHeld(BoundKey(kResetKeyBinding)) || IsKeyHeld(kKeyEscape); }

void LimitDrawingToScreen() { platform::SetClipRect(0, 0, kPictureWidth, kPictureHeight); }
void LimitDrawingToPlayView() { platform::SetClipRect(0, 0, 640, 400); }

void RestoreCursorAfterPause() {
  CursorX = SavedCursorX;
  CursorY = SavedCursorY;
  platform::SetMousePosition(CursorX, CursorY);
}

// Resets every object pool and table before a stage is loaded.
void ResetStageObjects() {
  StageClearFlag = 0;
  ResetAllEnemies();
  ResetAllEnemyMissiles();
  ResetAllEnemyParts();
  ResetAllShots();
  ResetAllEnemyBullets();
  for (Effect& effect : EffectTable) effect = Effect{};
  for (InfoMarker& marker : InfoMarkerPool) marker = InfoMarker{};
  for (ItemPickup& item : ItemPickupPool) item = ItemPickup{};
  ShakeOn = 0;
  ShakeFrame = 0;
  ShakeDuration = 0;
  ShakeIntensity = 0;
  ShakeX = 0;
  ShakeY = 0;
}

// Leaves the stage from the pause menu: the frame ends at once, with no
// redraw and no present.
void LeaveStageFromPause() {
  Paused = 0;
  SwallowFireUntilRelease = 0;
  LeaveStageLoop = 1;
}

// Acts on the confirmed pause-menu row. Returns true when the frame ends at
// once (the stage is being left).
bool ActOnPauseRow(int16_t row, int16_t& pendingAreaRestartStage) {
  switch (row) {
    case PAUSE_RESUME:
      RestoreCursorAfterPause();
      Paused = 0;
      SwallowFireUntilRelease = 1;
      platform::SetCursorConfined(true);
      return false;
    case PAUSE_RESTART:
      StageEndState = EndState::RESTART_STAGE;
      LeaveStageFromPause();
      return true;
    case PAUSE_AREA_RESTART:
      pendingAreaRestartStage = GetFirstStageOfArea(StageNumber);
      StageEndState = EndState::AREA_RESTART;
      LeaveStageFromPause();
      return true;
    case PAUSE_SAVE:
      RunningFlag = RunSaveGameScreen() ? 1 : 0;
      if (RunningFlag == 0) {
        LeaveStageFromPause();
        return true;
      }
      return false;
    case PAUSE_LOAD: {
      bool cancelled = true;
      RunningFlag = RunLoadGameScreen(cancelled) ? 1 : 0;
      if (RunningFlag == 0) {
        LeaveStageFromPause();
        return true;
      }
      if (!cancelled) {
        StageEndState = EndState::AREA_RESTART;
        LeaveStageFromPause();
        return true;
      }
      return false;
    }
    case PAUSE_RETURN:
      StageEndState = EndState::NONE;
      StageNumber = 0;
      LeaveStageFromPause();
      return true;
    default:
      return false;
  }
}

// The stage-clear count, after the present of an unpaused frame.
void UpdateStageClearCount() {
  if (StageClearFlag == 1 && PlayerDeathCounter == 0) {
    // Some stage exits wait for the last enemy bullets before counting.
    if (ExitBulletWait == 1 && LiveBulletCount > 0 && ControlMode != 2) {
      StageClearCounter = 0;
    } else {
      ++StageClearCounter;
    }
  } else {
    StageClearCounter = 0;
  }
  if (StageClearCounter == kClearCountFrozen && StageTimeBooked == 0) {
    StageTimeBooked = 1;
    TotalPlayTime += FrameCounter;
    AreaPlayTime += FrameCounter;
    StopAllSoundEffects();
  }
}

// A cleared stage is left: the AREA result after stages 12, 24 and 36 (the
// next stage lies in another AREA), then the next stage, or the ending after
// the last one.
void LeaveClearedStage() {
  if (GetAreaIndexOfStage(StageNumber + 1) != GetAreaIndexOfStage(StageNumber)) {
    RunningFlag = RunAreaResultScreen(GetAreaIndexOfStage(StageNumber)) ? 1 : 0;
  }
  // The result screen may itself have sent the player back to the title
  // (StageNumber 0); only a stage still standing leads on to the next one.
  if (RunningFlag != 1 || StageNumber <= 0) return;
  LeaveStageLoop = 1;
  LastClearedStage = StageNumber;
  ++StageNumber;
  if (StageNumber > kLastStage) {
    StageNumber = 0;
    StageEndState = EndState::ENDING;
  }
}

// One frame of the frame loop.
void RunStageFrame(int16_t& pendingAreaRestartStage) {
  PollInput(true);

  // Pause toggle; no pause once the stage-clear count has reached 160.
  const bool pausePressed = IsKeyPressed(BoundKey(kPauseKeyBinding)) ||
                            IsPadPressed(kPausePadBinding) || IsKeyPressed(kKeyEscape);
  if (pausePressed && StageClearCounter >= kClearCountFrozen) {
    // Too late to pause: the pointer stays confined and nothing toggles.
    Paused = 0;
    SwallowFireUntilRelease = 0;
  } else if (pausePressed) {
    Paused = Paused ? 0 : 1;
    platform::SetCursorConfined(Paused == 0);
    if (Paused == 1) {
      PauseCursor = 0;
    } else {
      RestoreCursorAfterPause();
    }
  }

  bool open = true;
  // A frame that opened paused stays a paused frame even when RESUME ends
  // the pause in it: only unpaused frames lead on to a cleared stage's exit
  // and to the stage's music requests.
  const bool pausedFrame = Paused == 1;
  if (pausedFrame) {
    UpdateInputMode(true);
    const int16_t rows = IsSaveAllowedOnStage(StageNumber) ? 6 : 2;
    PauseCursor = UpdateMenuCursor(PauseCursor, rows, 110, 28, true, -1);
    if (IsConfirmPressed() && PauseCursor >= 0) {
      // On stages without saving the short menu's second row is RETURN.
      const int16_t row = (rows == 2 && PauseCursor == 1) ? int16_t{PAUSE_RETURN} : PauseCursor;
      if (ActOnPauseRow(row, pendingAreaRestartStage)) return;
    }
    RedrawPausedFrame();
    open = PresentFrame(true);
  } else {
    FrameCounter = (FrameCounter + 1) % kFrameCounterWrap;
    LimitDrawingToPlayView();
    if (StageClearCounter <= kClearCountFrozen) {
      UpdateScreenShake();
      RunGameFrame();
    }
    SavedCursorX = CursorX;
    SavedCursorY = CursorY;
    DrawShakeBorders();
    DrawHudAndOverlays();
    open = PresentFrame(true);
    UpdateStageClearCount();
  }

  // The RESET key leaves while held; a closed window also ends the program.
  if (IsKeyHeld(BoundKey(kResetKeyBinding)) || !open) {
    LeaveStageLoop = 1;
    StageNumber = 0;
    if (!open) RunningFlag = 0;
  }

  if (!pausedFrame) {
    if (StageClearCounter > kClearCountLeave) LeaveClearedStage();
    // Stage objects start their tracks (a boss theme) by requesting a slot.
    if (StageTrack >= 0 && RequestedSlot >= 0) PlayMusicSlot(RequestedSlot);
  }
}

// After the frame loop: the end state decides how the next stage starts.
void FinishStage(int16_t stageAtStart, int16_t& pendingAreaRestartStage) {
  platform::SetCursorConfined(false);
  Paused = 0;
  SwallowFireUntilRelease = 0;
  FramePeriodMs = kFramePeriodMs;
  LimitDrawingToScreen();

  if (StageEndState == EndState::GAME_OVER && RunningFlag == 1) {
    RunningFlag = RunGameOverScreen() ? 1 : 0;
  }

  if (StageEndState == EndState::AREA_RESTART || StageEndState == EndState::RESTART_STAGE) {
    ContinueUsed = 1;
    if (pendingAreaRestartStage >= 1) StageNumber = pendingAreaRestartStage;
    pendingAreaRestartStage = -1;
    if (RunningFlag == 1 && StageNumber > 0) {
      ReloadSameStage = StageNumber == stageAtStart ? 1 : 0;
      RestartFromStageSnapshot = StageEndState == EndState::RESTART_STAGE ? 1 : 0;
      if (RestartFromStageSnapshot == 1) ReloadSameStage = 1;
    }
    // No automatic save follows a restart or a load.
    LastClearedStage = 0;
    if (IsFirstStageOfArea(StageNumber) &&
        GetAreaIndexOfStage(StageNumber) == GetAreaIndexOfStage(stageAtStart)) {
      AreaRestartFlag = ReloadSameStage == 1 ? 0 : 1;
    }
    StageEndState = EndState::NONE;
    FrameCounter = 0;
  }

  if (ReloadSameStage == 0) FreeStageResources(false);
}

// Draws the staff roll's lines for scroll offset s; returns the y of the last line.
int DrawStaffLines(const StaffText& text, double scroll, int& fadePhase) {
  int lastY = 0;
  for (int i = 0; i < text.lineCount; ++i) {
    const int y = 490 + 30 * i - TruncateToInt(scroll);
    if (i == text.lineCount - 1) lastY = y;
    if (y <= 0 || y >= 460) continue;
    if (text.partOneEnd < 0 || i <= text.partOneEnd) {
      platform::DrawText(45, y, text.lines[i], platform::PackColor(225, 225, 225),
                         platform::PackColor(0, 0, 0));
    } else {
      DrawBigText(45, y, text.lines[i], true);
      if (fadePhase == 0) fadePhase = 1;
    }
    if (i == text.lineCount - 1) fadePhase = 2;
  }
  return lastY;
}

}  // namespace

void RecordGameBestScore() {
  if (CurrentDifficulty < 0 || CurrentDifficulty > 3) return;
  if (Score > ScoreTable[CurrentDifficulty][4]) {
    ScoreTable[CurrentDifficulty][4] = Score;
    SaveScoreFile();
  }
}

void RunTitleLoop() {
  int16_t pendingAreaRestartStage = -1;
  while (RunningFlag == 1) {
    ScreenFade = 0;
    Paused = 0;
    SwallowFireUntilRelease = 0;
    PauseCursor = 0;
    FramePeriodMs = kFramePeriodMs;
    LimitDrawingToScreen();
    StageEndState = EndState::NONE;

    FreeStageResources(true);
    InitNewGameState();
    StopMusic();

    // After a display restart the title menu reopens at once, without the logo.
    if (RestartRequest == 0) {
      RunningFlag = RunLogoScreen() ? 1 : 0;
      if (RunningFlag == 0) break;
    }
    FreeAreaEnemyGraphics();

    RunningFlag = RunTitleMenu() ? 1 : 0;
    if (RunningFlag == 0) break;

    SeedGameRandom(1);
    FrameCounter = 0;
    LastClearedStage = 0;
    RunStageLoop(pendingAreaRestartStage);

    LeaveStageLoop = 0;
    StopAllSoundEffects();
    FramePeriodMs = kFramePeriodMs;
    if (RunningFlag == 0) break;
    if (StageEndState == EndState::ENDING) RunningFlag = RunEndingSequence() ? 1 : 0;
  }
}

void RunStageLoop(int16_t& pendingAreaRestartStage) {
  while (StageNumber > 0) {
    LeaveStageLoop = 0;

    if (IsFirstStageOfArea(StageNumber)) {
      AreaScore = 0;
      StageStartAreaScore = 0;
      AreaPlayTime = 0;
      StageStartAreaTime = 0;
      if (StageNumber == 1) PlayerHp = kFullHp;
    }

    if (LastClearedStage > 0 && IsSaveAllowedOnStage(StageNumber)) SaveAutoSlot();

    if (ReloadSameStage == 0 && RestartFromStageSnapshot == 0 && AreaRestartFlag == 0 &&
        LeaveStageLoop == 0 && RunningFlag == 1) {
      RunningFlag = RunStoryScreen(StageNumber) ? 1 : 0;
    }
    if (RunningFlag == 0) break;
    if (LeaveStageLoop > 0) {
      StageNumber = 0;
      break;
    }

    ResetStageObjects();
    // The stage load puts the mech (and its time-over flash) back.
    ResetGameStateForStage();

    if (!LoadStage(StageNumber)) {
      // A stage whose maps cannot be read ends the program in order.
      NoteStageLoadFailure(StageNumber);
      RunningFlag = 0;
      break;
    }

    PlayerStateAux = 0;
    PlayerDeathX = 0.0;
    PlayerDeathY = 0.0;
    PlacePlayerAtCheckpoint();

    const int16_t stageAtStart = StageNumber;
    platform::SetCursorConfined(true);
    while (LeaveStageLoop == 0) {
      RunStageFrame(pendingAreaRestartStage);
      if (RunningFlag == 0) {
        StageNumber = 0;
        break;
      }
    }
    FinishStage(stageAtStart, pendingAreaRestartStage);
  }
}

bool RunGameOverScreen() {
  LoadMusicTrack(14);
  PlayMusicSlot(0);
  MouseMenuMode = 0;
  StopAllSoundEffects();
  RecordGameBestScore();

  // The menu appears after 16 frames and waits there (t stands still) until
  // a choice starts the last 8 frames.
  constexpr int kMenuFrom = 16;
  constexpr int kMenuUntil = 992;
  constexpr int kEnd = 1000;
  int t = 0;
  int16_t cursor = 0;
  bool open = true;
  while (t < kEnd) {
    UpdateInputMode(true);
    PollInput(true);
    cursor = UpdateMenuCursor(cursor, 2, 190, 36, true, -1);
    DrawScoreHeader();
    DrawBigText(45, 136, "GAME OVER", true);
    const bool menuShown = t >= kMenuFrom && t < kMenuUntil;
    if (menuShown) {
      DrawBigText(45, 190, "RETRY", cursor == 0);
      DrawBigText(45, 226, "QUIT", cursor == 1);
      if (MouseMenuMode == 1) {
        // Centred on the pointer, as on the title and LOAD screens: the rows
        // are chosen by the point under its centre.
        platform::DrawPictureRotated(CursorX, CursorY, 1.0, 0.0,
                                     CursorPictures[(FrameCounter / 4) % 4], true);
      }
    }
    if (!menuShown) ++t;
    open = PresentFrame(true);
    if (IsConfirmPressed() && cursor >= 0 && menuShown) {
      if (cursor == 0) {
        StageEndState = EndState::RESTART_STAGE;
      } else {
        StageNumber = 0;
      }
      t = kMenuUntil;
    }
    if (IsLeaveHeld() || !open) {
      StageNumber = 0;
      return open;
    }
  }
  return open;
}

void ReadStaffText(const char* path, StaffText& text) {
  text.lineCount = 0;
  text.partOneEnd = -1;
  const int file = platform::OpenTextFile(path);
  char buffer[kStaffLineBytes];
  while (text.lineCount < kStaffMaxLines) {
    // Reading stops at the end of the file and at the first empty line.
    if (platform::ReadTextLine(file, buffer, kStaffLineBytes) <= 0) break;
    char* line = text.lines[text.lineCount];
    if (std::strncmp(buffer, "+++", 3) == 0) {
      line[0] = '\0';
      if (text.partOneEnd < 0) text.partOneEnd = text.lineCount;
    } else {
      std::memcpy(line, buffer, kStaffLineBytes);
      line[kStaffLineBytes - 1] = '\0';
    }
    ++text.lineCount;
  }
  platform::CloseTextFile(file);
}

bool RunEndingSequence() {
  // The run is over: its score counts for the best game score as at game over.
  RecordGameBestScore();

  LoadMusicTrack(15);
  PlayMusicSlot(0);

  static const char* const kBackPictures[4] = {
      "data/end/ED_back01_.bmp", "data/end/ED_back02_.bmp", "data/end/ED_back03_.bmp",
      "data/end/ED_back04_.bmp"};
  const int difficulty = CurrentDifficulty >= 0 && CurrentDifficulty <= 3 ? CurrentDifficulty : 1;
  const int shading = platform::LoadPicture("data/demo/alphablack.png");
  const int blind = platform::LoadPicture("data/demo/blind.bmp");
  const int sky = platform::LoadPicture("data/end/sky.bmp");
  const int back = platform::LoadPicture(kBackPictures[difficulty]);

  static StaffText staff;
  ReadStaffText("data/end/staff.txt", staff);

  StopAllSoundEffects();
  constexpr int kRollEnd = 15000;
  constexpr int kRollSkipTo = kRollEnd - 8;
  constexpr int kCloseEnd = 16000;
  int t = 0;
  double scroll = 96.0;
  int skyY = -117;
  int backX = 366;
  int backAlpha = 0;
  int fadePhase = 0;
  bool open = true;
  bool left = false;

  while (t < kRollEnd) {
    PollInput(true);
    if (skyY < 1000) {
      platform::DrawPicture(366, skyY, sky, true);
      if (t % 4 == 0) skyY = ApproachInt(skyY, 1, 96);
    }
    if (backAlpha > 0) {
      // Once the back picture stands fully, the sky behind it is dropped.
      if (backAlpha == 255) skyY = 1000;
      platform::SetBlend(platform::Blend::Alpha, backAlpha);
      platform::DrawPicture(backX, 96, back, true);
      platform::SetBlend(platform::Blend::None, 0);
      if (t % 5 == 0) backX = ApproachInt(backX, 1, 22);
    }
    platform::DrawPicture(0, 0, blind, true);
    const int lastY = DrawStaffLines(staff, scroll, fadePhase);
    if (staff.lineCount > 0 && lastY <= 64 && t < kRollSkipTo) t = kRollSkipTo;
    scroll += 0.64;
    ++t;
    if (fadePhase == 1) backAlpha = ApproachInt(backAlpha, 4, 255);
    if (fadePhase == 2) backAlpha = ApproachInt(backAlpha, 1, 0);
    platform::DrawPicture(0, -224, shading, true);
    platform::DrawPicture(0, 320, shading, true);
    open = PresentFrame(true);
    if (IsConfirmPressed() && t > 16 && t < kRollSkipTo) t = kRollSkipTo;
    if (IsLeaveHeld() || !open) {
      StageNumber = 0;
      left = true;
      break;
    }
  }

  // A short black close.
  while (!left && t < kCloseEnd) {
    PollInput(true);
    ++t;
    open = PresentFrame(true);
    if (t > 15016 && t < 15992) t = 15992;
    if (IsLeaveHeld() || !open) {
      StageNumber = 0;
      break;
    }
  }

  platform::DeletePicture(shading);
  platform::DeletePicture(blind);
  platform::DeletePicture(sky);
  platform::DeletePicture(back);
  return open;
}
