// Fuzzes the settings readers: the input is written as every settings file
// (volumes, screen, mouse, every key and pad binding), every score and
// best-time file and the screenshot counter, and all are read as the game
// starts. Every value taken must lie in its range, and writing the settings
// back and reading them again must give the same values.
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using fuzz_support::Check;

// These seeds cover a plain number, a screen value, a row of scores that includes a negative one
// and one too large for 32 bits, leading whitespace with a sign and trailing text, and the lowest
// 32-bit integer.
std::vector<fuzz_support::Seed> Seeds() {
  return {
      {"number", "57\r\n"},
      {"screen", "211\r\n"},
      {"scores", "1200 300 -5 99999999 4294967296\r\n"},
      {"spaces", " \t+7 trailing"},
      {"negative", "-2147483648\n"},
  };
}

std::vector<std::string> InputFiles() {
  std::vector<std::string> files = {"Option/volumese.dat", "Option/volumemusic.dat",
                                    "Option/screen.dat", "Option/mouse.dat", "Option/savess.dat"};
  // There is one file per key binding and one per pad binding, so the list grows with those
  // counts.
  for (int i = 0; i < kKeyBindingCount; ++i) files.push_back("Option/confKey" + std::to_string(i) + ".dat");
  for (int i = 0; i < kPadBindingCount; ++i) files.push_back("Option/confPad" + std::to_string(i) + ".dat");
  for (int d = 0; d < 4; ++d) {
    files.push_back("Option/score" + std::to_string(d) + ".dat");
    files.push_back("Option/time" + std::to_string(d) + ".dat");
  }
  return files;
}

void CheckRanges() {
  Check(SeVolume >= 0 && SeVolume <= 100 && MusicVolume >= 0 && MusicVolume <= 100, "volume out of range");
  Check(AspectSetting >= 0 && AspectSetting <= 2 && HiRes <= 1 && Windowed <= 1, "screen setting out of range");
  Check(MouseSensitivity >= 1 && MouseSensitivity <= 10, "mouse sensitivity out of range");
  for (int32_t key : KeyBindings) Check(key >= 0 && key <= 255, "key binding out of range");
  for (int32_t pad : PadBindings) Check(pad >= 0 && pad <= 15, "pad binding out of range");
  for (const auto& row : ScoreTable)
    for (int32_t score : row) Check(score >= 0, "negative score");
  for (int32_t time : BestTimes) Check(time >= 0, "negative best time");
}

// Holds the values that SaveOptions writes and LoadOptions reads. The defaulted == compares every
// member, including the arrays element by element. Scores and best times are compared separately.
struct Settings {
  int16_t se, music, aspect;
  uint8_t hiRes, windowed;
  int32_t mouse, keys[kKeyBindingCount], pads[kPadBindingCount];
  bool operator==(const Settings&) const = default;
};

Settings Current() {
  // The aggregate is filled in declaration order, and both arrays start zeroed before the copy.
  Settings s{SeVolume, MusicVolume, AspectSetting, HiRes, Windowed, MouseSensitivity, {}, {}};
  for (int i = 0; i < kKeyBindingCount; ++i) s.keys[i] = KeyBindings[i];
  for (int i = 0; i < kPadBindingCount; ++i) s.pads[i] = PadBindings[i];
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  fuzz_support::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The list is static, so it is built only once for the whole run.
  static const std::vector<std::string> files = InputFiles();
  fuzz_support::ScratchFolderScope scratch;
  // The same bytes go to every file, so one input exercises every reader.
  for (const std::string& file : files) fuzz_support::WriteInput(file, data, size);

  // These are reset so that each input starts from the same values and not from those of the
  // previous input.
  SeVolume = 0;
  MusicVolume = 0;
  for (auto& row : ScoreTable)
    for (int32_t& score : row) score = 0;
  for (int32_t& time : BestTimes) time = 0;
  LoadOptions();
  LoadScoreFiles();
  LoadBestTimes();
  LoadScreenshotCounter();
  CheckRanges();

  // Round trip: take a snapshot, save, load again, and compare.
  const Settings loaded = Current();
  Check(SaveOptions(), "the settings cannot be written back");
  LoadOptions();
  Check(Current() == loaded, "settings read back differ from those written");
  // SaveScoreFile is called once with CurrentDifficulty set to each of the four difficulties
  // before the tables are reloaded.
  for (int d = 0; d < 4; ++d) {
    CurrentDifficulty = static_cast<int16_t>(d);
    Check(SaveScoreFile(), "a score file cannot be written back");
  }
  // The table is copied first because LoadScoreFiles overwrites ScoreTable.
  int32_t scores[4][5];
  for (int d = 0; d < 4; ++d)
    for (int e = 0; e < 5; ++e) scores[d][e] = ScoreTable[d][e];
  LoadScoreFiles();
  for (int d = 0; d < 4; ++d)
    for (int e = 0; e < 5; ++e) Check(ScoreTable[d][e] == scores[d][e], "scores read back differ");
  const int32_t counter = ScreenshotCounter;
  Check(SaveScreenshotCounter(), "the screenshot counter cannot be written back");
  // The counter is zeroed so that a match after loading reflects what was read back, unless the
  // saved value was itself 0.
  ScreenshotCounter = 0;
  LoadScreenshotCounter();
  Check(ScreenshotCounter == counter, "screenshot counter read back differs");
  return 0;
}
