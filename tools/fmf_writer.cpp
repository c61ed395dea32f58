/*
 * Builds FMF tile maps in memory and writes them out as files. An FmfImage keeps one row-major
 * vector of 16-bit cells per layer, and MakeFmfImage sizes each of them to width x height. Set,
 * Get and Fill all go through InsideMap, so coordinates outside the map or its layers are dropped.
 * EncodeFmfFile writes a 20-byte header and then the layers in order. WriteFmfFile makes the
 * parent folders and then writes the encoded bytes through platform::WriteFileAtomically.
 */
#include "tools/fmf_writer.h"

#include <algorithm>

#include "platform/files.h"
#include "tools/little_endian.h"

namespace {

bool InsideMap(const FmfImage& map, int layer, int64_t x, int64_t y) {
  return layer >= 0 && layer < static_cast<int>(map.layers.size()) && x >= 0 && y >= 0 &&
         x < map.width && y < map.height;
}

}  // namespace

uint16_t EncodeFmfChip(int chip) {
  // Example: chip 128 gives (8 << 8) | 0 = 0x0800, and chip 511 gives (31 << 8) | 15 = 0x1F0F.
  return static_cast<uint16_t>(((chip / 16) << 8) | (chip % 16));
}

FmfImage MakeFmfImage(uint32_t width, uint32_t height, int layerCount, uint16_t fill,
                      uint8_t bitsPerCell) {
  FmfImage map;
  map.width = width;
  map.height = height;
  map.bitsPerCell = bitsPerCell;
  // A negative layerCount gives no layers. The cell count is multiplied in size_t, so width x
  // height is not limited to 32 bits.
  map.layers.assign(static_cast<size_t>(std::max(layerCount, 0)),
                    std::vector<uint16_t>(static_cast<size_t>(width) * height, fill));
  return map;
}

void SetFmfImageCell(FmfImage& map, int layer, int64_t x, int64_t y, uint16_t value) {
  if (!InsideMap(map, layer, x, y)) return;
  // Bounds are already checked, so y * width + x lies in [0, width x height).
  map.layers[layer][static_cast<size_t>(y * map.width + x)] = value;
}

uint16_t GetFmfImageCell(const FmfImage& map, int layer, int64_t x, int64_t y) {
  if (!InsideMap(map, layer, x, y)) return kFmfEmptyCell;
  return map.layers[layer][static_cast<size_t>(y * map.width + x)];
}

void FillFmfImageRect(FmfImage& map, int layer, int64_t x, int64_t y, int64_t w, int64_t h,
                      uint16_t value) {
  // Clipping happens cell by cell in SetFmfImageCell. A w or h of zero or less writes nothing, and
  // the loop still visits every cell of the rectangle even where it lies outside the map.
  for (int64_t row = y; row < y + h; ++row) {
    for (int64_t col = x; col < x + w; ++col) SetFmfImageCell(map, layer, col, row, value);
  }
}

std::string EncodeFmfFile(const FmfImage& map) {
  const bool bytes = map.bitsPerCell == 8;
  const uint64_t cells = static_cast<uint64_t>(map.width) * map.height;
  // Example: a 24 x 16 stage map with 5 layers of 16-bit cells gives 24 x 16 x 2 x 5 = 3840 bytes.
  const uint64_t dataSize = cells * (bytes ? 1 : 2) * map.layers.size();
  std::string out;
  // The 20 header bytes are the 4-byte tag, three 32-bit values and four single bytes.
  out.reserve(static_cast<size_t>(20 + dataSize));
  out += "FMF_";
  tools::PutU32(out, static_cast<uint32_t>(dataSize));
  tools::PutU32(out, map.width);
  tools::PutU32(out, map.height);
  out.push_back(static_cast<char>(map.chipWidth));
  out.push_back(static_cast<char>(map.chipHeight));
  out.push_back(static_cast<char>(map.layers.size()));
  out.push_back(static_cast<char>(map.bitsPerCell));
  for (const std::vector<uint16_t>& layer : map.layers) {
    for (const uint16_t value : layer) {
      // The low byte comes first. In 8-bit mode only that byte is kept, so kFmfEmptyCell is stored
      // as 0xFF.
      out.push_back(static_cast<char>(value & 0xFF));
      if (!bytes) out.push_back(static_cast<char>(value >> 8));
    }
  }
  return out;
}

bool WriteFmfFile(const std::string& path, const FmfImage& map) {
  const size_t slash = path.find_last_of('/');
  // slash > 0 skips making a folder for a path like "/x", whose parent prefix would be empty. If
  // the folders cannot be made, nothing is written.
  if (slash != std::string::npos && slash > 0 && !platform::MakeFolders(path.substr(0, slash))) {
    return false;
  }
  return platform::WriteFileAtomically(path, EncodeFmfFile(map));
}
