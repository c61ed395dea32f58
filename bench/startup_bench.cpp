// Start-up and title-menu cost, headless: the time from WinMain to the first
// presented frame and to the first frame of the title menu, and the cost of
// one title-menu frame once its intro is over. Runs on the generated game
// data when it exists (pictures and sounds really load), else on an empty
// game folder.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "game/startup.h"
#include "platform/headless.h"
#include "world/status_panel.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The title intro is over well before this many title-menu frames.
constexpr int kSettleFrames = 150;
constexpr int kMeasuredFrames = 300;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A scratch game folder: the generated data linked in, a copy of its
// settings, so the run writes nothing into the generated folder.
fs::path MakeGameFolder(bool& withData) {
  const fs::path game = KELVARIN_GAME_DIR;
  const fs::path folder = fs::temp_directory_path() / ("kelvarin_bench_" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder / "Option" / "sav");
  fs::create_directories(folder / "ScreenShots");
  withData = fs::exists(game / "data");
  if (withData) {
    fs::create_directory_symlink(game / "data", folder / "data");
    if (fs::exists(game / "data_noenc")) fs::create_directory_symlink(game / "data_noenc", folder / "data_noenc");
    for (const auto& entry : fs::directory_iterator(game / "Option")) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / "Option" / entry.path().filename());
    }
  }
  return folder;
}

}  // namespace

int main() {
  bool withData = false;
  const fs::path previous = fs::current_path();
  const fs::path folder = MakeGameFolder(withData);
  fs::current_path(folder);

  Clock::time_point start;
  Clock::time_point firstFrame;
  Clock::time_point firstTitleFrame;
  Clock::time_point lastFlip;
  int titleFrames = 0;
  std::vector<double> frameMs;

  platform::HeadlessConfig config;
  config.onFrame = [&](int frame) {
    const Clock::time_point now = Clock::now();
    if (frame == 1) {
      firstFrame = now;
      // Skip the logo to its fade-out.
      platform::SetScriptedKey(kKeyReturn, true);
    } else if (frame == 2) {
      platform::SetScriptedKey(kKeyReturn, false);
    }
    // The logo leaves the screen faded black, which the title menu lifts.
    if (titleFrames == 0 && ScreenFade > 0 && frame > 1) firstTitleFrame = now;
    if (titleFrames > 0 || (ScreenFade > 0 && frame > 1)) ++titleFrames;
    if (titleFrames > kSettleFrames) frameMs.push_back(Ms(now - lastFlip));
    if (static_cast<int>(frameMs.size()) >= kMeasuredFrames) platform::RequestClose();
    lastFlip = now;
  };
  platform::UseHeadless(config);

  start = Clock::now();
  const int status = WinMain();

  fs::current_path(previous);
  std::error_code error;
  fs::remove_all(folder, error);

  if (status != 0 || frameMs.empty()) {
    std::printf("the run did not reach the title menu (status %d)\n", status);
    return 1;
  }
  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs[frameMs.size() / 2];
  const double p95 = frameMs[frameMs.size() * 95 / 100];
  std::printf("data: %s\n", withData ? "generated game data" : "none (empty game folder)");
  std::printf("start-up to the first frame (logo):      %8.2f ms\n", Ms(firstFrame - start));
  std::printf("start-up to the first title-menu frame:  %8.2f ms (logo skipped at its first frame)\n",
              Ms(firstTitleFrame - start));
  std::printf("one title-menu frame: median %.3f ms, 95th percentile %.3f ms over %zu frames\n",
              median, p95, frameMs.size());
  return 0;
}
