// Writes FMF tile maps: build the layers in memory, then write the file.
//
//   FmfImage map = MakeFmfImage(24, 16, kStageMapLayers);
//   SetFmfImageCell(map, kStageLayerMarker, 2, 10, EncodeFmfChip(128));  // start
//   FillFmfImageRect(map, kStageLayerMarker, 0, 12, 24, 4, EncodeFmfChip(1));
//   WriteFmfFile("data_noenc/map/stage01/map.fmf", map);
//
// A stage map's layers 0-3 read a 16-bit cell whose low byte is below 16 as
// chip (high byte x 16 + low byte) of a 16-column chip sheet and anything else
// as empty; EncodeFmfChip makes such cells, kFmfEmptyCell is the empty one.
// Layer 4 (scene and hint codes) takes a cell with a low byte of 16 or more
// as it stands, so a raw code works there too. Scenery maps (mapbg.fmf) are
// not decoded at all: store the chip numbers 0-255 themselves and
// kFmfEmptyCell for nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint16_t kFmfEmptyCell = 0xFFFF;

// Layers of a stage map (map.fmf, map_e.fmf).
inline constexpr int kStageLayerBack = 0;     // back-tile chips
inline constexpr int kStageLayerTerrain = 1;  // terrain-tile chips (511 a spotlight)
inline constexpr int kStageLayerEnemy = 2;    // spawn code + 1 (0 = none)
inline constexpr int kStageLayerMarker = 3;   // tile shapes, start, bounds, goal, triggers...
inline constexpr int kStageLayerHint = 4;     // scenes of enemy cells, aim, walker hints
inline constexpr int kStageMapLayers = 5;
// Layers of a scenery map (mapbg.fmf).
inline constexpr int kSceneryLayerFar = 0;
inline constexpr int kSceneryLayerNear = 1;
inline constexpr int kSceneryMapLayers = 2;

// The 16-bit cell of chip or code c (0-4095): (c div 16) x 256 + c mod 16.
uint16_t EncodeFmfChip(int chip);

struct FmfImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t chipWidth = 32;
  uint8_t chipHeight = 32;
  // 8 stores the low byte of each cell; anything else 16-bit words.
  uint8_t bitsPerCell = 16;
  // [layer][y * width + x]
  std::vector<std::vector<uint16_t>> layers;
};

// A map of layerCount layers with every cell set to fill.
FmfImage MakeFmfImage(uint32_t width, uint32_t height, int layerCount,
                      uint16_t fill = kFmfEmptyCell, uint8_t bitsPerCell = 16);
// Cells outside the map or the layers are ignored (reads give kFmfEmptyCell).
void SetFmfImageCell(FmfImage& map, int layer, int64_t x, int64_t y, uint16_t value);
uint16_t GetFmfImageCell(const FmfImage& map, int layer, int64_t x, int64_t y);
// Sets the w x h cells from (x, y), clipped to the map.
void FillFmfImageRect(FmfImage& map, int layer, int64_t x, int64_t y, int64_t w, int64_t h,
                      uint16_t value);

// The whole file: header (dataSize = width x height x cell bytes x layers)
// followed by the layers.
std::string EncodeFmfFile(const FmfImage& map);
// Makes the parent folders and replaces the file whole. False on failure.
bool WriteFmfFile(const std::string& path, const FmfImage& map);
