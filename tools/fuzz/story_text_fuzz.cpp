// Fuzzes the story text of the loading caption: the input is a stage's story
// file, and the story screen runs headless with SHOT held from its tenth
// frame (a line a frame), so the whole text is read, typed and scrolled.
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "game/startup.h"
#include "game/story_screens.h"
#include "platform/input.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using fuzz_support::Check;

// Stage 13 has a story; 120 lines at a line a frame plus the last line's
// typing end well inside this.
constexpr int kFrameLimit = 260;

std::vector<fuzz_support::Seed> Seeds() {
  std::string story;
  for (int i = 0; i < 16; ++i) story += "THE STORY GOES ON, LINE " + std::to_string(i) + "\r\n";
  return {
      {"story", story},
      {"long-lines", std::string(200, 'A') + "\n" + std::string(63, 'B') + "\n" + std::string(64, 'C') + "\n"},
      {"empty-line", "one\n\ntwo\n"},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::HeadlessConfig config;
  config.frameLimit = kFrameLimit;
  config.onFrame = [](int frame) {
    if (frame == 11) platform::SetScriptedMouse(0, 0, platform::kMouseLeft);
  };
  fuzz_support::StartHeadless(config);
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("data/demo/demo13.txt", data, size);
  InitGameState();
  LoadOptions();
  SeVolume = 0;
  MusicVolume = 0;
  StageNumber = 13;
  Check(RunStoryScreen(13), "the story closed the window");
  Check(platform::FlipCount() < kFrameLimit, "the story never ended");
  platform::ClearFailedLoads();
  return 0;
}
