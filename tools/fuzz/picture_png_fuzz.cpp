// Fuzzes the PNG picture reader: the decoder on the bytes in memory, then the
// same bytes with their chunk CRCs made right as a picture file loaded whole
// and in cells.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "tools/fuzz/fuzz_support.h"
#include "tools/png_writer.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  std::vector<uint32_t> pixels(7 * 5);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(0x80000000u | (i * 0x0A0B0C));
  return {
      {"rgb.png", tools::EncodePng(7, 5, pixels.data(), false)},
      {"rgba.png", tools::EncodePng(7, 5, pixels.data(), true)},
      {"one.png", tools::EncodePng(1, 1, pixels.data(), true)},
  };
}

// The input with the CRC of every whole chunk made right: libpng refuses a
// critical chunk whose CRC is wrong, so without this nearly every mutation
// would stop at the first check and never reach what the chunk says.
std::vector<uint8_t> WithChunkCrcsFixed(const uint8_t* data, size_t size) {
  std::vector<uint8_t> fixed(data, data + size);
  size_t at = 8;  // after the signature
  while (at + 12 <= fixed.size()) {
    const uint8_t* p = fixed.data() + at;
    const size_t length = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3];
    if (length > fixed.size() - at - 12) break;
    const uLong crc = crc32(0L, p + 4, static_cast<uInt>(length + 4));
    uint8_t* out = fixed.data() + at + 8 + length;
    out[0] = static_cast<uint8_t>(crc >> 24);
    out[1] = static_cast<uint8_t>(crc >> 16);
    out[2] = static_cast<uint8_t>(crc >> 8);
    out[3] = static_cast<uint8_t>(crc);
    at += 12 + length;
  }
  return fixed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  fuzz_support::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::gfx::Image image;
  if (platform::gfx::DecodePng(data, size, &image)) fuzz_support::CheckDecodedPicture(image);
  const std::vector<uint8_t> fixed = WithChunkCrcsFixed(data, size);

  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("data/pic.png", fixed.data(), fixed.size());
  const int handle = platform::LoadPicture("data/pic.png");
  int w = 0, h = 0;
  if (handle > 0) {
    Check(platform::GetPictureSize(handle, &w, &h), "a loaded picture has no size");
    platform::DrawPicture(-w / 2, -h / 2, handle, true);
  }
  int cells[6];
  if (platform::LoadPictureCells("data/pic.png", 6, 3, 2, 2, 2, cells) == 0) {
    Check(handle > 0 && w >= 6 && h >= 4, "cells cut from a picture too small for them");
  }
  platform::DeleteAllPictures();
  platform::ClearFailedLoads();
  return 0;
}
