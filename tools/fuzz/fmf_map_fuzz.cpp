// Fuzzes the FMF tile-map reader: every accepted map must hold the cells its
// header promises, and every cell read (inside, at the edges and outside the
// map and its layers) must stay inside the loaded buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fmf_writer.h"
#include "tools/fuzz/fuzz_support.h"
#include "world/fmf_map.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  FmfImage stage = MakeFmfImage(6, 4, kStageMapLayers);
  SetFmfImageCell(stage, kStageLayerMarker, 1, 2, EncodeFmfChip(128));
  SetFmfImageCell(stage, kStageLayerTerrain, 5, 3, EncodeFmfChip(511));
  FmfImage scenery = MakeFmfImage(3, 2, kSceneryMapLayers, 7);
  FmfImage bytes = MakeFmfImage(5, 3, 2, 0x21, 8);
  return {
      {"stage.fmf", EncodeFmfFile(stage)},
      {"scenery.fmf", EncodeFmfFile(scenery)},
      {"bytes.fmf", EncodeFmfFile(bytes)},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("map.fmf", data, size);
  FmfMap map;
  if (!LoadFmfMap(map, "map.fmf")) {
    Check(map.cells == nullptr, "a refused map keeps a buffer");
    Check(GetFmfCell(map, 0, 0, 0) == -1, "a refused map yields cells");
    return 0;
  }
  Check(size >= static_cast<size_t>(kFmfHeaderSize) + map.dataSize, "a map larger than its file");
  const int64_t w = GetFmfWidth(map);
  const int64_t h = GetFmfHeight(map);
  Check(w > 0 && h > 0, "a map without size");
  // Every layer, past the last one too; all cells of small maps, the edges
  // and corners of big ones (a map may declare many cells and no layers).
  for (int layer = 0; layer <= map.layerCount && layer <= 255; ++layer) {
    const uint8_t l = static_cast<uint8_t>(layer);
    const bool exists = layer < map.layerCount;
    Check((GetFmfLayer(map, l) != nullptr) == exists, "a layer pointer for a missing layer");
    const int64_t xs[] = {-1, 0, w / 2, w - 1, w, INT64_MIN, INT64_MAX};
    const int64_t ys[] = {-1, 0, h / 2, h - 1, h, INT64_MIN, INT64_MAX};
    for (int64_t x : xs) {
      for (int64_t y : ys) {
        const int32_t cell = GetFmfCell(map, l, x, y);
        const bool inside = exists && x >= 0 && y >= 0 && x < w && y < h;
        Check(inside ? cell >= 0 && cell <= 0xFFFF : cell == -1, "a cell read outside the map");
      }
    }
    if (exists && w * h <= 4096) {
      for (int64_t y = 0; y < h; ++y)
        for (int64_t x = 0; x < w; ++x) Check(GetFmfCell(map, l, x, y) >= 0, "a cell of the map is missing");
    }
  }
  FreeFmfMap(map);
  Check(map.cells == nullptr && GetFmfLayer(map, 0) == nullptr, "a freed map keeps its cells");
  return 0;
}
