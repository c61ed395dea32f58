// Start-up, the restartable outer loop and shutdown.
#include "game/startup.h"

#include <cstdio>

#include "core/angles.h"
#include "core/area_pictures.h"
#include "core/balance.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/present.h"
#include "core/settings.h"
#include "core/sound.h"
#include "enemies/standard/standard_behaviours.h"
#include "game/game_loops.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"
#include "stages/stage_sets.h"
#include "world/player.h"
#include "world/stage_load.h"
#include "world/status_panel.h"

namespace {

// The line naming the first data file that failed to load, "" while none did.
char g_failedDataFile[256] = {};
// The failure was already named on standard error where it happened.
bool g_failurePrinted = false;

void SetDisplayMode() {
  platform::SetWindowed(Windowed == 1);
}

void StartPass() {
  InitGameState();
  if (HiRes == 1) {
    platform::SetScreenMode(kHiResWidth, kHiResHeight);
  } else {
    platform::SetScreenMode(kPictureWidth, kPictureHeight);
  }
  ShowPictureAtAspect();
  // The transparent colour (255, 0, 255) and the default font are fixed in
  // the platform.

  LoadScoreFiles();
  LoadBestTimes();
  LoadScreenshotCounter();
  LoadBalanceTable();
  LoadCommonSoundEffects();
  ClearSoundEffectCooldowns();
  ClearSoundEffectRequests();
  LoadCommonGraphics();

  platform::SetCursorVisible(false);
  const int offscreen = platform::CreateDrawablePicture(kPictureWidth, kPictureHeight);
  OffscreenHandle = offscreen > 0 ? offscreen : 0;
  platform::SetDrawTarget(platform::kScreen);
}

void EndPass() {
  platform::DeletePicture(OffscreenHandle);
  OffscreenHandle = 0;
  FrameDrawnOffscreen = 0;
  platform::SetDrawTarget(platform::kScreen);
  FreeSceneryGraphics();
  SaveOptions();
  SaveScreenshotCounter();
  FreeCommonGraphics();
  ReleaseAllSounds();
}

}  // namespace

void ReportDataFileFailure(const char* path) {
  if (g_failedDataFile[0] != '\0' || path == nullptr) return;
  std::snprintf(g_failedDataFile, sizeof g_failedDataFile, "cannot load %s", path);
}

void NoteStageLoadFailure(int16_t stage) {
  if (g_failedDataFile[0] != '\0') return;
  // The stage load names the map file that failed in its own line on
  // standard error; the program then only ends with the failure status.
  if (StageLoadMessage[0] != '\0') {
    std::snprintf(g_failedDataFile, sizeof g_failedDataFile, "%.*s",
                  static_cast<int>(sizeof StageLoadMessage), StageLoadMessage);
    g_failurePrinted = true;
    return;
  }
  char folder[64];
  std::snprintf(folder, sizeof folder, "data_noenc/map/stage%02d", static_cast<int>(stage));
  ReportDataFileFailure(folder);
}

const char* GetDataFileFailure() { return g_failedDataFile; }

void ClearDataFileFailure() {
  g_failedDataFile[0] = '\0';
  g_failurePrinted = false;
}

void InitGameState() {
  BuildSinCosTables();
  ResetGameStateForPass();
  static const char* const kNames[5] = {"  EASY", "NORMAL", "  HARD", "INSANE", ""};
  for (int i = 0; i < 5; ++i) {
    std::snprintf(DifficultyNames[i], sizeof DifficultyNames[i], "%s", kNames[i]);
  }
  ForgetSoundHandles();
  ForgetPictureHandles();
  ResetInputForPass();
  ScreenFade = 0;
  StageResourcesLoaded = 0;
}

int WinMain() {
  // 1 before start-up; set again so the program can run more than once in one process.
  ResetGameStateForProgram();
  ClearDataFileFailure();
  LoadOptions();
  SetDisplayMode();
  // Our platform keeps no log file; there is nothing to switch off.
  if (!platform::StartPlatform()) return -1;
  platform::SetWindowTitle("KELVARIN");
  // Every enemy and part type finds its behaviour through the routing
  // tables; they are filled once, before any stage runs.
  RegisterStandardBehaviours();
  RegisterStageSets();

  bool firstPass = true;
  for (;;) {
    if (!firstPass) {
      // A display restart: the settings chosen in the menu were written at
      // the end of the last pass; read them back and set the window mode
      // again without stopping the platform.
      LoadOptions();
      SetDisplayMode();
    }
    firstPass = false;

    StartPass();
    RunTitleLoop();
    EndPass();

    if (RestartRequest != 1) break;
    RestartRequest = 2;
    RunningFlag = 1;
  }

  platform::StopPlatform();
  if (g_failedDataFile[0] != '\0') {
    if (!g_failurePrinted) std::fprintf(stderr, "KELVARIN: %s\n", g_failedDataFile);
    return 1;
  }
  return 0;
}
