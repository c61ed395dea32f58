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
#include "tools/little_endian.h"

namespace {

using fuzz_support::Check;

// A run-length BMP (RLE8 of 8 bits, RLE4 of 4) of a four-colour palette and
// the given codes.
std::string RunLengthBmp(int w, int h, int bits, const std::string& codes) {
  const uint32_t offset = 14 + 40 + 4 * 4;
  std::string s = "BM";
  tools::PutU32(s, offset + static_cast<uint32_t>(codes.size()));
  tools::PutU32(s, 0);
  tools::PutU32(s, offset);
  tools::PutU32(s, 40);
  tools::PutU32(s, static_cast<uint32_t>(w));
  tools::PutU32(s, static_cast<uint32_t>(h));
  tools::PutU16(s, 1);
  tools::PutU16(s, static_cast<uint32_t>(bits));
  tools::PutU32(s, bits == 8 ? 1 : 2);
  tools::PutU32(s, static_cast<uint32_t>(codes.size()));
  for (int i = 0; i < 4; ++i) tools::PutU32(s, 0);
  for (uint32_t c : {0xFF00FFu, 0x102030u, 0xC0C0C0u, 0x00FF00u}) tools::PutU32(s, c);
  return s + codes;
}

std::vector<fuzz_support::Seed> Seeds() {
  // A few colours, so the 8-bit writer makes a palette, and a picture with
  // more than 256 colours for the 24-bit form; odd sizes test row padding.
  std::vector<uint32_t> few(5 * 3);
  for (size_t i = 0; i < few.size(); ++i) few[i] = (i % 3 == 0) ? 0xFF00FF : 0x102030 * (i % 4);
  std::vector<uint32_t> many(17 * 17);
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<uint32_t>(i * 0x010305);
  // Every kind of run-length code: runs, literal pixels of odd and even
  // length (with and without a pad byte), line ends, a move, the end mark.
  const std::string rle8Codes("\x03\x01\x00\x03\x02\x03\x02\x00\x01\x03\x00\x00"
                              "\x00\x04\x01\x02\x03\x01\x00\x02\x02\x01\x01\x02\x00\x00"
                              "\x02\x01\x00\x01", 30);
  const std::string rle4Codes("\x04\x12\x00\x03\x31\x20\x00\x00"
                              "\x00\x05\x12\x30\x10\x00\x00\x02\x01\x00\x01\x30\x00\x00"
                              "\x03\x21\x00\x01", 26);
  // Rows stored from the top: a negative height.
  std::string topDown = tools::EncodeBmp24(5, 3, few.data());
  topDown.replace(22, 4, std::string("\xFD\xFF\xFF\xFF", 4));
  return {
      {"rle8.bmp", RunLengthBmp(7, 4, 8, rle8Codes)},
      {"rle4.bmp", RunLengthBmp(7, 3, 4, rle4Codes)},
      {"topdown24.bmp", topDown},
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
