/*
 * Loads a tile-map file into an FmfMap and answers cell lookups from it. LoadFmfMap frees any
 * earlier buffer, reads the 20-byte little-endian header, and checks the magic and that dataSize
 * covers every layer. It then confirms the file really holds dataSize more bytes, and only then
 * allocates and reads the cells. Any failure frees the buffer and returns false, and a null
 * `cells` is what marks an empty map. GetFmfLayer and GetFmfCell index the buffer by layer, then
 * row-major by cell, using one or two bytes per cell. The constructor and destructor route through
 * InitFmfMap and DestroyFmfMap, so the buffer is released along with the object.
 */
#include "world/fmf_map.h"

#include <cstdio>
#include <new>

#include "platform/files.h"

namespace {

constexpr uint32_t kFmfMagic = 0x5F464D46u;  // "FMF_" read little-endian

// Builds the value from bytes, low byte first, so the result does not depend on the host's byte
// order.
uint32_t ReadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Only 8 bits per cell gives one byte; every other value, 16 or not, gives two.
uint32_t CellBytes(const FmfMap& map) { return map.bitsPerCell == 8 ? 1u : 2u; }

// Bytes the header says the layers take; the arithmetic cannot overflow
// because width x height is checked against dataSize (a u32) first.
bool HeaderCoversLayers(const FmfMap& map) {
  // A zero width or height is refused even when there are no layers.
  if (map.width == 0 || map.height == 0) return false;
  const uint64_t cellsPerLayer = static_cast<uint64_t>(map.width) * map.height;
  // With no layers, any dataSize is accepted.
  if (map.layerCount == 0) return true;
  if (cellsPerLayer > map.dataSize) return false;
  // For example, a 1000 × 1000 map with 16-bit cells and 3 layers needs 6,000,000 bytes.
  const uint64_t needed = cellsPerLayer * CellBytes(map) * map.layerCount;
  return needed <= map.dataSize;
}

// Bytes left in the file from the current position, -1 when unknown.
long RemainingBytes(std::FILE* file) {
  // Seeks to the end and then back to the starting position. A failed tell or seek gives -1.
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, here, SEEK_SET) != 0) return -1;
  return end - here;
}

}  // namespace

FmfMap::FmfMap() { InitFmfMap(*this); }

FmfMap::~FmfMap() { DestroyFmfMap(*this); }

void InitFmfMap(FmfMap& map) {
  map.magic = 0;
  map.dataSize = 0;
  map.width = 0;
  map.height = 0;
  map.chipWidth = 0;
  map.chipHeight = 0;
  map.layerCount = 0;
  map.bitsPerCell = 0;
  map.cells = nullptr;
}

void DestroyFmfMap(FmfMap& map) { FreeFmfMap(map); }

void FreeFmfMap(FmfMap& map) {
  // delete[] on null does nothing, so freeing twice or freeing an empty map is harmless.
  delete[] map.cells;
  map.cells = nullptr;
}

bool LoadFmfMap(FmfMap& map, const std::string& path) {
  // On failure `cells` ends null, but the header fields may keep whatever was read from the
  // rejected file.
  FreeFmfMap(map);
  std::FILE* file = std::fopen(platform::ResolvePath(path).c_str(), "rb");
  if (file == nullptr) return false;

  uint8_t header[kFmfHeaderSize];
  bool ok = std::fread(header, 1, kFmfHeaderSize, file) == static_cast<size_t>(kFmfHeaderSize);
  if (ok) {
    map.magic = ReadU32(header);
    map.dataSize = ReadU32(header + 4);
    map.width = ReadU32(header + 8);
    map.height = ReadU32(header + 12);
    map.chipWidth = header[16];
    map.chipHeight = header[17];
    map.layerCount = header[18];
    map.bitsPerCell = header[19];
    ok = map.magic == kFmfMagic && HeaderCoversLayers(map);
  }
  // A damaged size field must not make us allocate gigabytes for a file
  // that holds a few bytes: the data has to be there before we ask for it.
  if (ok) {
    const long remaining = RemainingBytes(file);
    // The size is compared as uint64 only after the negative "unknown" result has been ruled out.
    ok = remaining >= 0 && static_cast<uint64_t>(remaining) >= map.dataSize;
  }
  if (ok) {
    // The nothrow form returns null instead of throwing. A dataSize of 0 still gets one byte, so a
    // successful load always leaves `cells` non-null.
    map.cells = new (std::nothrow) uint8_t[map.dataSize > 0 ? map.dataSize : 1];
    ok = map.cells != nullptr;
  }
  if (ok && map.dataSize > 0) {
    ok = std::fread(map.cells, 1, map.dataSize, file) == map.dataSize;
  }
  // The file is closed on every path that opened it, whether the load succeeded or failed.
  std::fclose(file);
  if (!ok) FreeFmfMap(map);
  return ok;
}

const uint8_t* GetFmfLayer(const FmfMap& map, uint8_t layer) {
  if (map.cells == nullptr || layer >= map.layerCount) return nullptr;
  // For example, with width 10, height 4 and 16-bit cells, each layer takes 80 bytes, so layer 2
  // starts at byte 160.
  const uint64_t layerBytes = static_cast<uint64_t>(map.width) * map.height * CellBytes(map);
  return map.cells + layerBytes * layer;
}

int32_t GetFmfCell(const FmfMap& map, uint8_t layer, int64_t x, int64_t y) {
  // Negative coordinates, and any coordinate at or past width or height, return -1 before the
  // buffer is read.
  if (x < 0 || y < 0 || x >= map.width || y >= map.height) return -1;
  const uint8_t* cells = GetFmfLayer(map, layer);
  if (cells == nullptr) return -1;
  // Cell (3, 2) of a map 10 wide is entry 23. A 16-bit layer reads it from bytes 46 and 47, low
  // byte first.
  const uint64_t index = static_cast<uint64_t>(y) * map.width + static_cast<uint64_t>(x);
  if (map.bitsPerCell == 8) return cells[index];
  return static_cast<int32_t>(cells[index * 2]) | (static_cast<int32_t>(cells[index * 2 + 1]) << 8);
}

uint32_t GetFmfWidth(const FmfMap& map) { return map.width; }

uint32_t GetFmfHeight(const FmfMap& map) { return map.height; }
