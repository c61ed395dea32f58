// The game's progress globals: where the run stands (stage, difficulty,
// score, times), how the current stage is to end, and the flags that carry a
// restart, a reload or a load from one stage start to the next.
#pragma once

#include <cstdint>

// How the stage loop left the frame loop (the value of StageEndState).
enum class EndState : int32_t {
  NONE = 0,           // next stage, or back to the title when StageNumber is 0
  GAME_OVER = 1,      // the death count ran out
  ENDING = 2,         // the last stage was cleared
  AREA_RESTART = 3,   // pause-menu AREA RESTART, or a game loaded from the pause menu
  RESTART_STAGE = 4,  // pause-menu RESTART, or RETRY on the game-over screen
};

// ---- the guns --------------------------------------------------------------

// The mech's guns, each at one of three levels; a weapon code is
// id + kWeaponIdCount x level. Every per-gun and per-code array is sized by
// these.
inline constexpr int kWeaponIdCount = 8;
inline constexpr int kWeaponLevelCount = 3;
inline constexpr int kWeaponCodeCount = kWeaponIdCount * kWeaponLevelCount;

// ---- the loops -------------------------------------------------------------

// 1 while the program runs; 0 once the window closed or the player quit.
inline uint8_t RunningFlag = 1;
// 0 none; 1 the option menu changed the window mode or resolution; 2 while
// the outer loop runs again after such a change.
inline int16_t RestartRequest = 0;
// Current stage 1-43; 0 = none (the stage loop ends, back to the title).
inline int16_t StageNumber = 0;
inline constexpr int16_t kLastStage = 43;
// The stage just cleared (0 after the title, a restart or a load); above 0 it
// asks for the automatic save at the next stage start.
inline int16_t LastClearedStage = 0;
// Difficulty 0 EASY, 1 NORMAL, 2 HARD, 3 INSANE.
inline constexpr int16_t kEasy = 0;
inline constexpr int16_t kNormal = 1;
inline constexpr int16_t kHard = 2;
inline constexpr int16_t kInsane = 3;
inline int16_t CurrentDifficulty = kNormal;
// "  EASY", "NORMAL", "  HARD", "INSANE" and an empty fifth entry.
inline char DifficultyNames[5][8] = {};
// The four AREAs by index, twelve stages each (the last one seven).
inline constexpr int16_t kArea1 = 0;
inline constexpr int16_t kArea2 = 1;
inline constexpr int16_t kArea3 = 2;
inline constexpr int16_t kArea4 = 3;
inline constexpr int16_t kStagesPerArea = 12;
// The AREA index of a stage: kArea1 for stages 1-12 (and for 0 and below),
// kArea2 for 13-24, kArea3 for 25-36, kArea4 from 37 on.
inline int16_t GetAreaIndexOfStage(int stage) {
  if (stage >= 3 * kStagesPerArea + 1) return kArea4;
  if (stage >= 2 * kStagesPerArea + 1) return kArea3;
  if (stage >= kStagesPerArea + 1) return kArea2;
  return kArea1;
}
// The first stage of a stage's AREA: 1, 13, 25 or 37.
inline int16_t GetFirstStageOfArea(int stage) {
  return static_cast<int16_t>(GetAreaIndexOfStage(stage) * kStagesPerArea + 1);
}
// Whether a stage opens its AREA (1, 13, 25, 37).
inline bool IsFirstStageOfArea(int stage) { return stage == GetFirstStageOfArea(stage); }
// AREA of the loaded standard enemy pictures, -1 when none is loaded.
inline int16_t AreaIndex = -1;

// ---- progress of the run ---------------------------------------------------

inline int32_t Score = 0;
// Destruction score of the current AREA.
inline int32_t AreaScore = 0;
// Play time of the run and of the current AREA in frames (added at each clear).
inline int32_t TotalPlayTime = 0;
inline int32_t AreaPlayTime = 0;
// Par time of each AREA for the time bonus of the AREA result, in frames:
// nine minutes for the first; the others are never given one.
inline constexpr int32_t kFirstAreaParTime = 32400;
inline int32_t EstimatedAreaTime[4] = {kFirstAreaParTime};
// Best scores per difficulty: entries 0-3 the best AREA results, 4 the best game.
inline int32_t ScoreTable[4][5] = {};
// Fastest clear time per difficulty in frames.
inline int32_t BestTimes[4] = {};
// Number of the next screenshot; negative switches screenshots off.
inline int32_t ScreenshotCounter = 0;

// ---- the current stage -----------------------------------------------------

// Frames of the current stage, wrapping at 268,435,455; 0 at each stage start.
// Every other frame counter of the game (each record's, each screen's) wraps
// there too.
inline constexpr int32_t kFrameCountWrap = 268435455;
inline int32_t FrameCounter = 0;
inline EndState StageEndState = EndState::NONE;
// 1 = leave the frame loop at the end of this frame.
inline int32_t LeaveStageLoop = 0;
// 1 = the goal is reached; StageClearCounter counts the frames since.
inline uint8_t StageClearFlag = 0;
inline int32_t StageClearCounter = 0;
// Frames of the stage-clear count: at 160 the stage time is booked and the
// world freezes; the panel then blacks the screen out and lifts the count to
// 9920, and the stage is left once it passes 9999, some 80 frames later.
inline constexpr int32_t kClearCountFrozen = 160;
inline constexpr int32_t kClearCountBlackout = 9920;
inline constexpr int32_t kClearCountLeave = 9999;
// 1 once this stage's time is booked: a stage object that sets the count
// back below 160 (the collapsing end wall of stage 26 does) must not book
// the stage a second time.
inline uint8_t StageTimeBooked = 0;
// The mech's death count: 0 alive; 1 at death; counts up once the wreck has
// exploded, and the stage ends with game over when it passes 64. A closed
// window sets it to 1 so the stage-clear count stops.
inline int32_t PlayerDeathCounter = 0;
// Pause menu: open flag and its row.
inline uint8_t Paused = 0;
inline int16_t PauseCursor = 0;
// 1 after RESUME: the weapons ignore the fire input until it is released.
inline uint8_t SwallowFireUntilRelease = 0;
// The next stage start reloads the stage just played (no story screen,
// pictures and sounds kept).
inline uint8_t ReloadSameStage = 0;
// The next stage start restores the stage-start snapshot (RESTART, RETRY).
inline uint8_t RestartFromStageSnapshot = 0;
// The next stage start restores the AREA-start snapshot (AREA RESTART).
inline uint8_t AreaRestartFlag = 0;
// A retry, restart, AREA restart or load happened (no no-continue bonus).
inline uint8_t ContinueUsed = 0;
// 0 normal play, 1 and 2 scripted scenes (set by stage objects).
inline int16_t ControlMode = 0;
// 1 during the flight sections; 0 at each stage start.
inline uint8_t FlightMode = 0;
// Fade of the status panel and score header, 255 at each stage start.
inline int16_t HudFade = 255;

// ---- frame present and pacing ----------------------------------------------

// Frame period in milliseconds the present waits for; every return to the
// title and every stage end sets it back to 17.
inline constexpr int16_t kFramePeriodMs = 17;
inline int16_t FramePeriodMs = kFramePeriodMs;
// Clock time taken right after the previous frame's wait.
inline int32_t LastFrameTime = 0;
// Frames presented since FpsLastTime, the time of the last count, and the
// frames counted in the last full second.
inline int32_t FpsFrameCount = 0;
inline int32_t FpsLastTime = 0;
inline int32_t FpsValue = 0;
// The 640x480 drawable picture every frame is drawn into when the screen is
// larger or of another shape.
inline int32_t OffscreenHandle = 0;
// 1 = the current frame is drawn into OffscreenHandle and stretched at present.
inline uint8_t FrameDrawnOffscreen = 0;

// ---- resets ------------------------------------------------------------------

// The program starts running with no display restart asked for.
inline void ResetGameStateForProgram() {
  RunningFlag = 1;
  RestartRequest = 0;
}

// Each pass of the outer loop: no stage, NORMAL difficulty, no score and no
// best records yet (the score files are read next), the frame counters and
// pacing at rest, no pause, no offscreen picture, and no restart, reload or
// continue pending. The AREA picture set is forgotten with the pictures.
inline void ResetGameStateForPass() {
  StageNumber = 0;
  CurrentDifficulty = kNormal;
  Score = 0;
  for (auto& scores : ScoreTable) {
    for (int32_t& score : scores) score = 0;
  }
  for (int32_t& time : BestTimes) time = 0;
  FrameCounter = 0;
  LeaveStageLoop = 0;
  StageClearFlag = 0;
  StageClearCounter = 0;
  PlayerDeathCounter = 0;
  Paused = 0;
  PauseCursor = 0;
  SwallowFireUntilRelease = 0;
  ReloadSameStage = 0;
  RestartFromStageSnapshot = 0;
  AreaRestartFlag = 0;
  ContinueUsed = 0;
  FramePeriodMs = kFramePeriodMs;
  LastFrameTime = 0;
  FpsFrameCount = 0;
  FpsLastTime = 0;
  FpsValue = 0;
  OffscreenHandle = 0;
  FrameDrawnOffscreen = 0;
}

// Each new game: no score, no play time, and the AREAs' par times.
inline void ResetGameStateForNewGame() {
  Score = 0;
  AreaScore = 0;
  TotalPlayTime = 0;
  AreaPlayTime = 0;
  EstimatedAreaTime[0] = kFirstAreaParTime;
  for (int area = 1; area < 4; ++area) EstimatedAreaTime[area] = 0;
}

// Each stage start: frame 0, normal control on foot, the panel faded out,
// no clear counting and no way of ending chosen.
inline void ResetGameStateForStage() {
  FrameCounter = 0;
  StageEndState = EndState::NONE;
  StageClearCounter = 0;
  StageTimeBooked = 0;
  ControlMode = 0;
  FlightMode = 0;
  HudFade = 255;
}
