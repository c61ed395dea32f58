/*
 * Turns 0xAARRGGBB pixel arrays into complete BMP files held in memory. StartBmp builds the shared
 * file and info headers. EncodeBmp24 then appends blue, green, red bytes per pixel, while
 * EncodeBmp8 first gathers a sorted palette of distinct colours and appends one index byte per
 * pixel. Both write rows from the bottom row upward, each padded with zeros to a multiple of four
 * bytes. EncodeBmp tries the indexed form first and falls back to 24-bit.
 */
#include "tools/bmp_writer.h"

#include <algorithm>
#include <vector>

#include "tools/little_endian.h"

namespace tools {

namespace {

// The file and info headers of an uncompressed bottom-up bitmap at 72 dpi
// whose palette of `paletteColors` entries (none for 24 bits) and pixel rows
// of `imageBytes` follow.
std::string StartBmp(int w, int h, uint16_t bitsPerPixel, uint32_t paletteColors, uint32_t imageBytes) {
  // 14-byte file header plus 40-byte info header plus 4 bytes per palette entry; this is the pixel
  // data's offset.
  const uint32_t headerBytes = 14 + 40 + paletteColors * 4;
  std::string out;
  out.reserve(headerBytes + imageBytes);
  // File header.
  out += "BM";
  PutU32(out, headerBytes + imageBytes);
  PutU32(out, 0);
  PutU32(out, headerBytes);
  // Info header: no compression, 72 dpi.
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(w));
  // A positive height marks the rows as bottom-up, which is why both encoders emit from row h - 1
  // down to 0.
  PutU32(out, static_cast<uint32_t>(h));
  PutU16(out, 1);
  PutU16(out, bitsPerPixel);
  PutU32(out, 0);
  PutU32(out, imageBytes);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, paletteColors);
  PutU32(out, 0);
  return out;
}

}  // namespace

std::string EncodeBmp24(int w, int h, const uint32_t* pixels) {
  if (w < 1 || h < 1 || pixels == nullptr) return {};
  // Rounds three bytes per pixel up to a multiple of four: w = 5 gives 15, then 18 & ~3 = 16, so
  // one pad byte.
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
  std::string out = StartBmp(w, h, 24, 0, imageBytes);
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      out.push_back(static_cast<char>(row[x] & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 8) & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 16) & 0xFF));
    }
    for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

std::string EncodeBmp8(int w, int h, const uint32_t* pixels) {
  if (w < 1 || h < 1 || pixels == nullptr) return {};
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint32_t> colors;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t rgb = pixels[i] & 0x00FFFFFFu;
    // Sorted insertion keeps the palette ascending and free of duplicates; a 257th distinct colour
    // makes the whole encoding return empty.
    const auto at = std::lower_bound(colors.begin(), colors.end(), rgb);
    if (at != colors.end() && *at == rgb) continue;
    if (colors.size() == 256) return {};
    colors.insert(at, rgb);
  }
  const uint32_t rowBytes = (static_cast<uint32_t>(w) + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
  std::string out = StartBmp(w, h, 8, static_cast<uint32_t>(colors.size()), imageBytes);
  for (uint32_t rgb : colors) PutU32(out, rgb);  // blue, green, red, 0
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const auto at = std::lower_bound(colors.begin(), colors.end(), row[x] & 0x00FFFFFFu);
      // Every pixel's colour was inserted above, so lower_bound lands on an exact match, and the
      // index is at most 255.
      out.push_back(static_cast<char>(at - colors.begin()));
    }
    for (uint32_t pad = static_cast<uint32_t>(w); pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

std::string EncodeBmp(int w, int h, const uint32_t* pixels) {
  std::string indexed = EncodeBmp8(w, h, pixels);
  // Empty here means either too many colours or bad input; for bad input the 24-bit call returns
  // empty too.
  if (!indexed.empty()) return indexed;
  return EncodeBmp24(w, h, pixels);
}

}  // namespace tools
