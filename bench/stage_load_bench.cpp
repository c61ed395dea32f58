// How long a stage takes to load: a full 400 x 100 map with busy layers and a
// 32 x 28 scenery map, written with the map writer into a temporary game
// folder, loaded again and again.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/settings.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "tools/fmf_writer.h"
#include "world/stage_load.h"

namespace {

// Every layer busy: back and terrain chips everywhere, an enemy with a scene,
// a must-kill mark or a parameter on every fifth cell, floors, slopes and
// walker hints, plus the start, bounds, goal and trigger markers.
FmfImage BusyStageMap() {
  FmfImage map = MakeFmfImage(400, 100, kStageMapLayers);
  for (int row = 0; row < 100; ++row) {
    for (int col = 0; col < 400; ++col) {
      SetFmfImageCell(map, kStageLayerBack, col, row, EncodeFmfChip((col + row) % 512));
      SetFmfImageCell(map, kStageLayerTerrain, col, row, EncodeFmfChip((col * 7 + row) % 500));
      if ((col + row) % 5 == 0) {
        SetFmfImageCell(map, kStageLayerEnemy, col, row, EncodeFmfChip(1 + (col % 200)));
        SetFmfImageCell(map, kStageLayerHint, col, row, EncodeFmfChip(1 + (col / 70)));
        SetFmfImageCell(map, kStageLayerMarker, col, row, EncodeFmfChip(col % 2 ? 129 : 161));
      } else if (row >= 80) {
        SetFmfImageCell(map, kStageLayerMarker, col, row, EncodeFmfChip(1 + (col % 15)));
      } else if (row == 79) {
        SetFmfImageCell(map, kStageLayerHint, col, row, EncodeFmfChip(33 + (col % 12)));
      }
    }
  }
  SetFmfImageCell(map, kStageLayerTerrain, 10, 10, EncodeFmfChip(511));
  SetFmfImageCell(map, kStageLayerMarker, 3, 78, EncodeFmfChip(128));
  SetFmfImageCell(map, kStageLayerMarker, 0, 0, EncodeFmfChip(130));
  SetFmfImageCell(map, kStageLayerMarker, 399, 99, EncodeFmfChip(131));
  SetFmfImageCell(map, kStageLayerMarker, 395, 70, EncodeFmfChip(144));
  SetFmfImageCell(map, kStageLayerMarker, 399, 79, EncodeFmfChip(159));
  return map;
}

}  // namespace

int main() {
  const std::filesystem::path oldFolder = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvarin-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  std::filesystem::current_path(pattern);

  platform::UseHeadless(platform::HeadlessConfig{});
  if (!platform::StartPlatform() || !platform::SetScreenMode(640, 480)) return 1;
  BuildSinCosTables();
  SeVolume = 0;
  MusicVolume = 0;
  CurrentDifficulty = 2;

  const auto writeStart = std::chrono::steady_clock::now();
  const bool written =
      WriteFmfFile("data_noenc/map/stage02/map.fmf", BusyStageMap()) &&
      WriteFmfFile("data_noenc/map/stage02/mapbg.fmf", MakeFmfImage(32, 28, 2, 5));
  const double writeMs = std::chrono::duration<double, std::milli>(
                             std::chrono::steady_clock::now() - writeStart).count();

  constexpr int kLoads = 50;
  bool ok = written;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLoads && ok; ++i) {
    ReloadSameStage = i > 0;  // the first load also fetches (missing) pictures
    ok = LoadStage(2);
  }
  const double totalMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  platform::StopPlatform();
  std::filesystem::current_path(oldFolder);
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  if (!ok) {
    std::printf("stage load failed: %s\n", StageLoadMessage);
    return 1;
  }
  std::printf("writing a 400 x 100 stage map and its scenery: %.2f ms\n", writeMs);
  std::printf("LoadStage of a 400 x 100 map: %.3f ms per load (%d loads)\n", totalMs / kLoads,
              kLoads);
  return 0;
}
