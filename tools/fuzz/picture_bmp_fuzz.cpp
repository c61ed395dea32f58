// Fuzzes the BMP picture reader: the decoder on the bytes in memory, then the
// same bytes as a picture file loaded whole and in cells, as the game loads
// its sprite sheets.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "tools/bmp_writer.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  // A few colours, so the 8-bit writer makes a palette, and a picture with
  // more than 256 colours for the 24-bit form; odd sizes test row padding.
  std::vector<uint32_t> few(5 * 3);
  for (size_t i = 0; i < few.size(); ++i) few[i] = (i % 3 == 0) ? 0xFF00FF : 0x102030 * (i % 4);
  std::vector<uint32_t> many(17 * 17);
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint32_t>(i * 0x010305);
  return {
      {"few8.bmp", tools::EncodeBmp8(5, 3, few.data())},
      {"few24.bmp", tools::EncodeBmp24(5, 3, few.data())},
      {"many24.bmp", tools::EncodeBmp24(17, 17, many.data())},
      {"one.bmp", tools::EncodeBmp24(1, 1, many.data())},
      {"screen32.bmp", platform::gfx::EncodeBmp(many.data(), 4, 4, 17, 32)},
  };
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
  if (platform::gfx::DecodeBmp(data, size, &image)) fuzz_support::CheckDecodedPicture(image);

  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("data/pic.bmp", data, size);
  const int handle = platform::LoadPicture("data/pic.bmp");
  int w = 0, h = 0;
  if (handle > 0) {
    Check(platform::GetPictureSize(handle, &w, &h), "a loaded picture has no size");
    // The whole picture drawn once, clipped to the screen.
    platform::DrawPicture(-w / 2, -h / 2, handle, true);
  }
  int cells[6];
  if (platform::LoadPictureCells("data/pic.bmp", 6, 3, 2, 2, 2, cells) == 0) {
    Check(handle > 0 && w >= 6 && h >= 4, "cells cut from a picture too small for them");
  }
  platform::DeleteAllPictures();
  platform::ClearFailedLoads();
  return 0;
}
