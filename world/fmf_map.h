// The tile-map file reader. A stage is built from FMF files: a 20-byte
// little-endian header followed by the cell data of every layer.
//
//   bytes 0-3   "FMF_"
//   bytes 4-7   dataSize, bytes of cell data after the header
//   bytes 8-11  width in cells      bytes 12-15 height in cells
//   byte 16/17  chip width/height in pixels (read, never used)
//   byte 18     layer count         byte 19     bits per cell (8 or 16)
//
// Layer i starts at byte width x height x (bitsPerCell / 8) x i of the data;
// cell (x, y) of a layer is entry y x width + x. An 8-bit layer holds one
// unsigned byte per cell; any other bitsPerCell means one unsigned 16-bit
// little-endian word per cell.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kFmfHeaderSize = 20;

// The reader: the header fields followed by the cell buffer, which it owns
// (the only memory the game allocates at run time). Used as a local of the
// stage load, for one file after the other.
struct FmfMap {
  uint32_t magic;
  uint32_t dataSize;
  uint32_t width;
  uint32_t height;
  uint8_t chipWidth;
  uint8_t chipHeight;
  uint8_t layerCount;
  uint8_t bitsPerCell;
  uint8_t* cells;  // null when nothing is loaded

  FmfMap();
  ~FmfMap();
  FmfMap(const FmfMap&) = delete;
  FmfMap& operator=(const FmfMap&) = delete;
};

void InitFmfMap(FmfMap& map);
void DestroyFmfMap(FmfMap& map);

// Frees what was loaded, then reads the file. False, with nothing loaded,
// when the file cannot be opened, the header is short or not "FMF_", the
// width or height is 0, dataSize does not cover width x height x cell size x
// layer count, or fewer than dataSize bytes follow the header.
bool LoadFmfMap(FmfMap& map, const std::string& path);
// Harmless when nothing is loaded.
void FreeFmfMap(FmfMap& map);

// First byte of a layer; null when nothing is loaded or layer >= layerCount.
const uint8_t* GetFmfLayer(const FmfMap& map, uint8_t layer);
// The cell value (byte or word), or -1 outside the layers or the map (pass
// negative coordinates as they are: they count as outside).
int32_t GetFmfCell(const FmfMap& map, uint8_t layer, int64_t x, int64_t y);
uint32_t GetFmfWidth(const FmfMap& map);
uint32_t GetFmfHeight(const FmfMap& map);
