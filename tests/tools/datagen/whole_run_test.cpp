// The whole game run on the generated folder: every screen it passes through
// finds every picture and sound it asks for. A screen whose file names drift
// away from what the generator writes shows up here as a failed load.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/pictures.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/game_loops.h"
#include "game/startup.h"
#include "game/story_screens.h"
#include "game/title_menu.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "support/scratch_folder.h"
#include "world/stage_load.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEscape = 1, kReturn = 28, kDown = 208;

// A key pressed for three frames from a given frame on.
struct Press {
  int frame, key;
};

std::string FailedLoadList() {
  std::string list;
  for (const std::string& path : platform::FailedLoads()) list += "\n  " + path;
  return list;
}

// Each test plays in its own copy of the generated folder, so the settings
// and saves the game writes never touch the build's game folder.
class WholeRunTest : public test_support::ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(fs::is_directory(KELVARIN_GAME_DIR)) << KELVARIN_GAME_DIR;
    for (const char* folder : {"data", "data_noenc"}) {
      fs::copy(fs::path(KELVARIN_GAME_DIR) / folder, folder, fs::copy_options::recursive);
    }
    ClearDataFileFailure();
  }

  // Runs the program for `frames` frames with the presses given; `watch` runs
  // after every frame.
  int Run(int frames, std::vector<Press> presses, std::function<void()> watch = {}) {
    static std::vector<Press> script;
    static std::function<void()> watcher;
    script = std::move(presses);
    watcher = std::move(watch);
    platform::HeadlessConfig config;
    config.frameLimit = frames;
    config.onFrame = [](int frame) {
      bool down[256] = {};
      for (const Press& p : script) {
        if (frame >= p.frame && frame < p.frame + 3) down[p.key] = true;
      }
      for (const Press& p : script) platform::SetScriptedKey(p.key, down[p.key]);
      if (watcher) watcher();
    };
    platform::UseHeadless(config);
    return WinMain();
  }
};

TEST_F(WholeRunTest, ANewGameReachesStageOneWithEveryFileFound) {
  bool stageLoaded = false;
  // NEW GAME, NORMAL, then RETURN through the story's pages.
  const int status = Run(1000, {{250, kReturn}, {300, kReturn}, {600, kReturn}, {700, kReturn}}, [&] {
    if (StageNumber == 1 && StageResourcesLoaded == 1) stageLoaded = true;
  });
  EXPECT_EQ(status, 0) << GetDataFileFailure();
  EXPECT_TRUE(stageLoaded) << "NEW GAME should lead through the story into stage 1";
  EXPECT_TRUE(platform::FailedLoads().empty()) << FailedLoadList();
}

TEST_F(WholeRunTest, TheLoadScreenAndEveryOptionPageFindTheirFiles) {
  bool sawKeyConfig = false;
  // TOP: LOAD (and back out), then CONFIG and each of its pages in turn.
  const std::vector<Press> presses = {
      {250, kDown}, {260, kReturn}, {330, kEscape},          // LOAD and back
      {400, kDown}, {410, kReturn},                          // CONFIG
      {450, kReturn}, {500, kDown}, {600, kReturn},          // KEY CONFIG, leave by RETURN
      {650, kDown}, {660, kReturn}, {700, kDown}, {705, kDown}, {710, kReturn},  // MOUSE CONFIG
  };
  const int status = Run(800, presses, [&] {
    if (ControlConfigOpen == 1) sawKeyConfig = true;
  });
  EXPECT_EQ(status, 0) << GetDataFileFailure();
  EXPECT_TRUE(sawKeyConfig) << "the script should have reached KEY CONFIG";
  EXPECT_TRUE(platform::FailedLoads().empty()) << FailedLoadList();
}

TEST_F(WholeRunTest, TheAreaResultAndTheEndingFindTheirFiles) {
  // The two closing screens, each run with the game's start-up done by hand.
  for (int screen = 0; screen < 2; ++screen) {
    SCOPED_TRACE(screen == 0 ? "AREA result" : "ending");
    platform::HeadlessConfig config;
    config.frameLimit = 400;
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
    ASSERT_TRUE(platform::SetScreenMode(640, 480));
    InitGameState();
    SeVolume = 0;
    MusicVolume = 0;
    LoadCommonSoundEffects();
    LoadCommonGraphics();
    StageNumber = screen == 0 ? 12 : 43;
    AreaIndex = screen == 0 ? 0 : 3;
    if (screen == 0) {
      RunAreaResultScreen(0);
    } else {
      RunEndingSequence();
    }
    FreeCommonGraphics();
    ReleaseAllSounds();
    platform::StopPlatform();
    EXPECT_TRUE(platform::FailedLoads().empty()) << FailedLoadList();
  }
}

}  // namespace
