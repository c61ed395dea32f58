// Fuzzes the stage load on a fuzzed pair of maps. The input is split: byte 0
// chooses the stage (1-43), bytes 1-2 give the length of the scenery map
// (mapbg.fmf) that follows, and the rest is the stage map (map.fmf).
#include <cstdint>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "tools/fmf_writer.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/stage_courses.h"
#include "world/stage_load.h"

namespace {

using fuzz_support::Check;

// The input's first byte is taken modulo this count, so every byte value names a stage: byte 45
// gives 45 % 43 + 1 = stage 3.
constexpr int kStageCount = 43;

// Lays a seed out the way LLVMFuzzerTestOneInput splits it: the stage less one, then the scenery
// length low byte first, so a scenery map must stay under 65536 bytes.
std::string Pack(int stage, const std::string& scenery, const std::string& map) {
  std::string input;
  input.push_back(static_cast<char>(stage - 1));
  input.push_back(static_cast<char>(scenery.size() & 0xFF));
  input.push_back(static_cast<char>(scenery.size() >> 8));
  return input + scenery + map;
}

std::vector<fuzz_support::Seed> Seeds() {
  // A small map with a code of every kind of marker, a spotlight and scenes.
  FmfImage map = MakeFmfImage(12, 8, kStageMapLayers);
  // Each code goes into its own cell of the marker layer, twelve to a row: the 23rd code (index
  // 22) lands at column 10, row 1.
  const int markers[] = {1, 113, 128, 129, 130, 131, 132, 133, 144, 148, 159, 160, 176, 181,
                         183, 185, 187, 192, 197, 213, 229, 240, 241};
  int i = 0;
  for (int code : markers) {
    SetFmfImageCell(map, kStageLayerMarker, i % 12, i / 12, EncodeFmfChip(code));
    ++i;
  }
  SetFmfImageCell(map, kStageLayerTerrain, 0, 7, EncodeFmfChip(511));
  SetFmfImageCell(map, kStageLayerTerrain, 11, 0, EncodeFmfChip(511));
  SetFmfImageCell(map, kStageLayerEnemy, 3, 3, EncodeFmfChip(5));
  SetFmfImageCell(map, kStageLayerHint, 3, 3, 2);
  SetFmfImageCell(map, kStageLayerHint, 4, 3, 26);
  SetFmfImageCell(map, kStageLayerHint, 5, 3, 40);
  SetFmfImageCell(map, kStageLayerHint, 6, 3, 17);
  const FmfImage scenery = MakeFmfImage(3, 2, kSceneryMapLayers, 9);
  const tools::StageCourse course = tools::BuildStageCourse(1, false);
  return {
      {"markers", Pack(20, EncodeFmfFile(scenery), EncodeFmfFile(map))},
      {"markers-a1", Pack(1, EncodeFmfFile(scenery), EncodeFmfFile(map))},
      {"course1", Pack(1, EncodeFmfFile(course.scenery), EncodeFmfFile(course.map))},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  fuzz_support::StartHeadless();
  BuildSinCosTables();
  CurrentDifficulty = 2;  // HARD: every stage reads map.fmf
  SeVolume = 0;
  MusicVolume = 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int16_t stage = static_cast<int16_t>(data[0] % kStageCount + 1);
  size_t sceneryBytes = data[1] | (static_cast<size_t>(data[2]) << 8);
  // The two length bytes may claim more than follows; the scenery then takes all the rest and the
  // stage map is empty, e.g. size 10 with length 500 gives 7 scenery bytes and no map.
  if (sceneryBytes > size - 3) sceneryBytes = size - 3;
  const uint8_t* scenery = data + 3;
  const uint8_t* map = scenery + sceneryBytes;
  const size_t mapBytes = size - 3 - sceneryBytes;

  fuzz_support::ScratchFolderScope scratch;
  char folder[48];
  // At most "data_noenc/map/stage43/" comes out, well inside the 48 bytes.
  std::snprintf(folder, sizeof folder, "data_noenc/map/stage%02d/", stage);
  fuzz_support::WriteInput(std::string(folder) + "mapbg.fmf", scenery, sceneryBytes);
  fuzz_support::WriteInput(std::string(folder) + "map.fmf", map, mapBytes);

  // Set before every load so that each input takes the same path through LoadStage, whatever an
  // earlier run left in these globals.
  ReloadSameStage = 0;
  RestartFromStageSnapshot = 0;
  AreaRestartFlag = 0;
  CurrentDifficulty = 2;
  StageNumber = stage;
  // A load either succeeds with an empty message and both maps inside their grids, or fails with a
  // message; anything else stops the fuzzer through Check.
  if (LoadStage(stage)) {
    Check(StageLoadMessage[0] == '\0', "a loaded stage keeps a failure message");
    Check(MapWidth > 0 && MapWidth <= kMapMaxCols && MapHeight > 0 && MapHeight <= kMapMaxRows,
          "a stage map outside the grids");
    Check(SceneryWidth > 0 && SceneryWidth <= kSceneryMaxCols && SceneryHeight > 0 &&
              SceneryHeight <= kSceneryMaxRows,
          "a scenery map outside the grids");
  } else {
    Check(StageLoadMessage[0] != '\0', "a failed stage load without a message");
  }
  // Resources, failed-load records and both written files are dropped so that the next input
  // starts from the same state.
  FreeStageResources(true);
  platform::ClearFailedLoads();
  fuzz_support::RemoveInput(std::string(folder) + "mapbg.fmf");
  fuzz_support::RemoveInput(std::string(folder) + "map.fmf");
  return 0;
}
