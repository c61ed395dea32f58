// The real loops, run headless through WinMain with scripted input: start-up,
// title, story, stage load, the frame loop with its pause menu and end
// states, game over, the ending and shutdown.
//
// Each test runs in a fresh game folder holding only what it needs: small
// maps for the stages it plays (pictures and sounds that are missing simply
// draw and play nothing), story texts and a staff roll where it looks for
// them.
#include "core/game_loops.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/core_files_fixture.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/save_slots.h"
#include "core/settings.h"
#include "core/startup.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "tools/fmf_writer.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/weapons.h"

namespace {

constexpr int kKeyEsc = 1;
constexpr int kKeyReturn = 28;
constexpr int kKeySpace = 57;   // JUMP: ends a story at once
constexpr int kKeyDown = 208;
constexpr int kKeyLeft = 203;
constexpr int kKeyLeftControl = 29;  // PAUSE
constexpr int kKeyM = 50;            // RESET

// The title menu takes input once the logo (160 frames without a key) and
// the title intro (about 85 frames) are over.
constexpr int kTitleReadyFrame = 320;
// Gap between scripted key taps in menus: a page ignores input for two
// frames after it changes.
constexpr int kTapGap = 6;

// What a test sees of one stage start (the first frame of a frame loop).
struct StageStart {
  int stage;
  int32_t score;
  int32_t hp;
  uint8_t continueUsed;
  int16_t difficulty;
  bool storyShownBefore;  // a story text line was drawn since the last stage
};

class GameLoopsTest : public CoreFilesTest {
 protected:
  void TearDown() override {
    platform::UseWindowed();
    CoreFilesTest::TearDown();
  }

  // A small stage: floor, start, camera bounds and a goal at the right end.
  static void WriteStageMaps(int stage) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "data_noenc/map/stage%02d/", stage);
    FmfImage scenery = MakeFmfImage(10, 8, kSceneryMapLayers, kFmfEmptyCell);
    ASSERT_TRUE(WriteFmfFile(std::string(folder) + "mapbg.fmf", scenery));
    FmfImage map = MakeFmfImage(24, 16, kStageMapLayers, kFmfEmptyCell);
    FillFmfImageRect(map, kStageLayerMarker, 0, 14, 24, 2, EncodeFmfChip(1));
    SetFmfImageCell(map, kStageLayerMarker, 2, 12, EncodeFmfChip(128));
    SetFmfImageCell(map, kStageLayerMarker, 0, 0, EncodeFmfChip(130));
    SetFmfImageCell(map, kStageLayerMarker, 23, 15, EncodeFmfChip(131));
    SetFmfImageCell(map, kStageLayerMarker, 20, 10, EncodeFmfChip(144));
    SetFmfImageCell(map, kStageLayerMarker, 23, 13, EncodeFmfChip(159));
    ASSERT_TRUE(WriteFmfFile(std::string(folder) + "map.fmf", map));
    ASSERT_TRUE(WriteFmfFile(std::string(folder) + "map_e.fmf", map));
  }

  static void WriteStory(int stage, const std::string& line) {
    WriteFixture("data/demo/demo" + std::to_string(stage) + ".txt", line + "\n");
  }

  // Runs the program until the script closes the window or the frame limit.
  int Run(int frameLimit) {
    platform::HeadlessConfig config;
    config.frameLimit = frameLimit;
    config.recordDraws = true;
    config.onFrame = [this](int frame) { OnFrame(frame); };
    platform::UseHeadless(config);
    return WinMain();
  }

  // ---- scripting ---------------------------------------------------------

  // Holds a key for exactly one frame: it reads as pressed once.
  void Tap(int code) {
    platform::SetScriptedKey(code, true);
    releases_.push_back(code);
  }
  void Hold(int code, bool down) { platform::SetScriptedKey(code, down); }

  // Taps the keys one after another, kTapGap frames apart, from `from` on.
  void TapSequence(int frame, int from, const std::vector<int>& keys) {
    if (frame < from || (frame - from) % kTapGap != 0) return;
    const size_t index = static_cast<size_t>((frame - from) / kTapGap);
    if (index < keys.size()) Tap(keys[index]);
  }

  // NEW GAME, the difficulty row, confirm.
  static std::vector<int> NewGameKeys(int difficulty) {
    std::vector<int> keys = {kKeyReturn};
    for (int i = 0; i < difficulty; ++i) keys.push_back(kKeyDown);
    keys.push_back(kKeyReturn);
    return keys;
  }

  // The frame loop of a stage is running (not its game-over screen or the
  // screens after a clear).
  static bool InStage() {
    return StageResourcesLoaded == 1 && LeaveStageLoop == 0 && StageNumber > 0 &&
           StageEndState == EndState::NONE && FrameCounter > 0 && StageClearCounter <= 9999;
  }

  static bool StoryLineDrawn(const std::string& prefix) {
    for (const platform::DrawRecord& draw : platform::LastFrameDraws()) {
      if (draw.op == "text" && draw.text.rfind(prefix, 0) == 0 && !draw.text.empty()) return true;
    }
    return false;
  }

  void OnFrame(int frame) {
    for (int code : releases_) platform::SetScriptedKey(code, false);
    releases_.clear();
    if (StoryLineDrawn(storyPrefix_)) storySeen_ = true;
    // The first frame of a frame loop.
    if (InStage() && FrameCounter == 1 && Paused == 0) {
      starts_.push_back({StageNumber, Score, PlayerHp, ContinueUsed, CurrentDifficulty, storySeen_});
      storySeen_ = false;
    }
    if (script_) script_(frame);
  }

  std::function<void(int)> script_;
  std::vector<StageStart> starts_;
  std::string storyPrefix_ = "STORY";
  bool storySeen_ = false;

 private:
  std::vector<int> releases_;
};

TEST_F(GameLoopsTest, StartingAGameOnEachDifficultyReachesTheStoryAndTheStageLoad) {
  WriteStageMaps(1);
  WriteStory(1, "STORY OF STAGE ONE");
  for (int difficulty = 0; difficulty < 4; ++difficulty) {
    SCOPED_TRACE(difficulty);
    starts_.clear();
    storySeen_ = false;
    script_ = [&](int frame) {
      TapSequence(frame, kTitleReadyFrame, NewGameKeys(difficulty));
      if (!starts_.empty()) platform::RequestClose();
    };
    EXPECT_EQ(Run(3000), 0);
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].stage, 1);
    EXPECT_EQ(starts_[0].difficulty, difficulty);
    EXPECT_EQ(starts_[0].hp, 200);
    EXPECT_EQ(starts_[0].score, 0);
    EXPECT_TRUE(starts_[0].storyShownBefore);
    // Shutdown wrote the settings.
    EXPECT_TRUE(Exists("Option/screen.dat"));
    EXPECT_FALSE(platform::PlatformStarted());
  }
}

}  // namespace
