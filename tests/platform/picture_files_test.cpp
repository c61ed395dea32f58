// Picture files: every BMP and PNG kind the game's data may hold, the
// transparent colour, cut pictures, bad files and the screenshot round trip.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/system.h"
#include "platform/scratch_folder.h"

namespace platform {
namespace {

// ---- fixture writers ----------------------------------------------------------

void PutU16(std::string* s, uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string* s, uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

struct BmpSpec {
  int w = 0, h = 0, bits = 24;
  bool topDown = false;
  uint32_t compression = 0;
  std::vector<uint32_t> masks;   // BITFIELDS: R, G, B (and A with a V4 header)
  std::vector<Color> palette;    // written as B, G, R, 0
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> values;  // per pixel, top row first: palette index or packed value
};

// A BMP as the usual writers lay it out: 40-byte header (108 when four masks
// are given), masks, palette, rows padded to four bytes.
std::string Bmp(const BmpSpec& b) {
  const bool v4 = b.masks.size() == 4;
  const uint32_t dib = v4 ? 108 : 40;
  const uint32_t maskBytes = (!v4 && !b.masks.empty()) ? 12 : 0;
  const uint32_t paletteBytes = static_cast<uint32_t>(b.palette.size()) * 4;
  const uint32_t offset = 14 + dib + maskBytes + paletteBytes;
  const uint32_t stride = ((b.w * b.bits + 31) / 32) * 4;
  std::string rows;
  for (int r = 0; r < b.h; ++r) {
    const int y = b.topDown ? r : b.h - 1 - r;
    std::string row(stride, '\0');
    for (int x = 0; x < b.w; ++x) {
      const uint32_t v = b.values[static_cast<size_t>(y) * b.w + x];
      if (b.bits < 8) {
        const int bitPos = x * b.bits;
        row[bitPos / 8] = static_cast<char>(row[bitPos / 8] | (v << (8 - b.bits - bitPos % 8)));
      } else {
        for (int k = 0; k < b.bits / 8; ++k) row[x * (b.bits / 8) + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
      }
    }
    rows += row;
  }
  std::string s = "BM";
  PutU32(&s, offset + static_cast<uint32_t>(rows.size()));
  PutU32(&s, 0);
  PutU32(&s, offset);
  PutU32(&s, dib);
  PutU32(&s, static_cast<uint32_t>(b.w));
  PutU32(&s, static_cast<uint32_t>(b.topDown ? -b.h : b.h));
  PutU16(&s, 1);
  PutU16(&s, static_cast<uint32_t>(b.bits));
  PutU32(&s, b.compression);
  PutU32(&s, static_cast<uint32_t>(rows.size()));
  PutU32(&s, 2835);
  PutU32(&s, 2835);
  PutU32(&s, b.colorsUsed);
  PutU32(&s, 0);
  for (uint32_t m : b.masks) PutU32(&s, m);
  if (v4) s.append(108 - 56, '\0');
  for (Color c : b.palette) PutU32(&s, c & 0x00FFFFFF);
  return s + rows;
}

struct PngSpec {
  int w = 0, h = 0;
  int colorType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS of a palette picture
  bool colourTrns = false;            // tRNS naming one RGB colour
  png_color_16 trnsColour{};
  std::vector<std::vector<uint8_t>> rows;  // raw bytes per row
};

void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void FlushNothing(png_structp) {}

std::string Png(PngSpec p) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, p.w, p.h, p.depth, p.colorType, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!p.palette.empty()) png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
  if (!p.paletteAlpha.empty()) {
    png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()), nullptr);
  }
  if (p.colourTrns) png_set_tRNS(png, info, nullptr, 0, &p.trnsColour);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  for (auto& r : p.rows) rows.push_back(r.data());
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The same PNG with its header claiming another size (CRC made right, so
// only the size check can refuse it).
std::string WithPngSize(std::string png, uint32_t w, uint32_t h) {
  auto put = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) png[at + k] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
  };
  put(16, w);
  put(20, h);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  put(29, static_cast<uint32_t>(crc));
  return png;
}

const std::vector<Color> kFour = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// ---- BMP kinds ------------------------------------------------------------------

TEST(PictureFilesTest, BmpKindsDecodeToTheSamePixels) {
  struct Case {
    const char* name;
    BmpSpec spec;
    std::vector<Color> want;  // 3 x 2, top row first
  };
  const Color k = 0xFF000000, w = 0xFFFFFFFF;
  const Case cases[] = {
      {"1-bit palette", {3, 2, 1, false, 0, {}, {k, w}, 0, {1, 0, 1, 0, 1, 1}}, {w, k, w, k, w, w}},
      {"4-bit palette", {3, 2, 4, false, 0, {}, kFour, 0, {3, 2, 1, 0, 1, 2}},
       {kFour[3], kFour[2], kFour[1], kFour[0], kFour[1], kFour[2]}},
      {"8-bit palette top-down", {3, 2, 8, true, 0, {}, kFour, 0, {0, 1, 2, 3, 3, 0}},
       {kFour[0], kFour[1], kFour[2], kFour[3], kFour[3], kFour[0]}},
      {"8-bit index beyond a short palette is black", {3, 2, 8, false, 0, {}, {w, w}, 2, {0, 1, 7, 1, 0, 200}},
       {w, w, k, w, w, k}},
      {"16-bit 5-5-5", {3, 2, 16, false, 0, {}, {}, 0, {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0, 0x4210}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, w, k, 0xFF848484}},
      {"16-bit 5-6-5 bit fields", {3, 2, 16, false, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0, 0}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, w, k, k}},
      {"24-bit bottom-up padded rows", {3, 2, 24, false, 0, {}, {}, 0, {0x123456, 0x654321, 0xABCDEF, 1, 2, 3}},
       {0xFF123456, 0xFF654321, 0xFFABCDEF, 0xFF000001, 0xFF000002, 0xFF000003}},
      {"32-bit ignores the unused byte", {3, 2, 32, false, 0, {}, {}, 0, {0x00123456, 0x80654321, 0xFFABCDEF, 1, 2, 3}},
       {0xFF123456, 0xFF654321, 0xFFABCDEF, 0xFF000001, 0xFF000002, 0xFF000003}},
      {"32-bit with an alpha mask",
       {3, 2, 32, false, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}, 0,
        {0x00123456, 0x80654321, 0xFFABCDEF, 1, 2, 3}},
       {0x00123456, 0x80654321, 0xFFABCDEF, 0x00000001, 0x00000002, 0x00000003}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Bmp(c.spec);
    gfx::Image image;
    ASSERT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &image));
    EXPECT_EQ(image.w, 3);
    EXPECT_EQ(image.h, 2);
    EXPECT_EQ(image.pixels, c.want);
  }
}

// Every shorter piece of a good BMP is refused (it cannot hold every pixel).
TEST(PictureFilesTest, EveryTruncationOfABmpIsRefused) {
  BmpSpec spec{5, 3, 24, false, 0, {}, {}, 0, std::vector<uint32_t>(15, 0x112233)};
  const std::string file = Bmp(spec);
  gfx::Image image;
  // The last row's padding may be missing; anything shorter is not.
  const size_t shortest = file.size() - 1;
  for (size_t size = 0; size < shortest; ++size) {
    ASSERT_FALSE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), size, &image)) << size;
  }
  EXPECT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size() - 1, &image));
}

// ---- run-length and top-down BMPs -------------------------------------------------

// A run-length BMP (compression 1 RLE8 or 2 RLE4) of the given codes, with a
// 40-byte header and the palette.
std::string RleBmp(int w, int h, int bits, const std::vector<Color>& palette, const std::vector<uint8_t>& codes) {
  const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  std::string s = "BM";
  PutU32(&s, offset + static_cast<uint32_t>(codes.size()));
  PutU32(&s, 0);
  PutU32(&s, offset);
  PutU32(&s, 40);
  PutU32(&s, static_cast<uint32_t>(w));
  PutU32(&s, static_cast<uint32_t>(h));
  PutU16(&s, 1);
  PutU16(&s, static_cast<uint32_t>(bits));
  PutU32(&s, bits == 8 ? 1 : 2);
  PutU32(&s, static_cast<uint32_t>(codes.size()));
  PutU32(&s, 2835);
  PutU32(&s, 2835);
  PutU32(&s, 0);
  PutU32(&s, 0);
  for (Color c : palette) PutU32(&s, c & 0x00FFFFFF);
  return s + std::string(codes.begin(), codes.end());
}

// The codes of a 7 x 4 RLE8 picture using every kind of code, and the
// palette indices they paint (top row first; pixels no code reaches keep
// entry 0).
const std::vector<uint8_t> kRle8Codes = {
    // bottom row: a run of three 1s, three literal pixels (odd: a pad
    // byte follows), a run of one 3, end of line
    3, 1, 0, 3, 2, 3, 2, 0, 1, 3, 0, 0,
    // second row: four literal pixels (even: no pad), a move 2 right 1 up
    0, 4, 1, 2, 3, 1, 0, 2, 2, 1,
    // third row from x = 6: one 2, end of line
    1, 2, 0, 0,
    // top row: two 1s, then the end of the picture
    2, 1, 0, 1};
const std::vector<uint32_t> kRle8Indices = {
    1, 1, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 2,  //
    1, 2, 3, 1, 0, 0, 0,  //
    1, 1, 1, 2, 3, 2, 3};

// The same for a 7 x 3 RLE4 picture: runs alternate the two nibbles of their
// byte, literal pixels are nibbles padded to a whole 16-bit word.
const std::vector<uint8_t> kRle4Codes = {
    // bottom row: a run of four alternating 1 and 2, three literal pixels
    // in two bytes (even: no pad), end of line
    4, 0x12, 0, 3, 0x31, 0x20, 0, 0,
    // second row: five literal pixels in three bytes (odd: a pad byte
    // follows), a move 1 right 0 up, a run of one 3, end of line
    0, 5, 0x12, 0x30, 0x10, 0, 0, 2, 1, 0, 1, 0x30, 0, 0,
    // top row: a run of three alternating 2 and 1 (odd length), end of picture
    3, 0x21, 0, 1};
const std::vector<uint32_t> kRle4Indices = {
    2, 1, 2, 0, 0, 0, 0,  //
    1, 2, 3, 0, 1, 0, 3,  //
    1, 2, 1, 2, 3, 1, 2};

TEST(PictureFilesTest, RunLengthBmpsGiveThePixelsOfTheSamePictureUncompressed) {
  struct Case {
    const char* name;
    int w, h, bits;
    std::vector<uint8_t> codes;
    std::vector<uint32_t> indices;
  };
  const Case cases[] = {
      {"RLE8", 7, 4, 8, kRle8Codes, kRle8Indices},
      {"RLE4", 7, 3, 4, kRle4Codes, kRle4Indices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rle = RleBmp(c.w, c.h, c.bits, kFour, c.codes);
    const std::string plain = Bmp({c.w, c.h, c.bits, false, 0, {}, kFour, 0, c.indices});
    gfx::Image fromRle, fromPlain;
    ASSERT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), &fromPlain));
    ASSERT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(rle.data()), rle.size(), &fromRle));
    EXPECT_EQ(fromRle.w, c.w);
    EXPECT_EQ(fromRle.h, c.h);
    EXPECT_EQ(fromRle.pixels, fromPlain.pixels);
    // And the colours themselves, so the two readers cannot agree on a mistake.
    for (size_t i = 0; i < c.indices.size(); ++i) EXPECT_EQ(fromRle.pixels[i], kFour[c.indices[i]]) << i;
  }
}

TEST(PictureFilesTest, TopDownBmpsGiveThePixelsOfTheSamePictureBottomUp) {
  std::vector<uint32_t> indices(5 * 3), rgb(5 * 3);
  for (size_t i = 0; i < indices.size(); ++i) {
    indices[i] = static_cast<uint32_t>(i * 7 % 4);
    rgb[i] = static_cast<uint32_t>(0x102030 * (i + 1));
  }
  std::vector<uint32_t> bits16(indices.size()), bits32(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    bits16[i] = static_cast<uint32_t>(i * 0x0841);
    bits32[i] = static_cast<uint32_t>(i * 0x11030507);
  }
  struct Case {
    const char* name;
    BmpSpec spec;
  };
  const Case cases[] = {
      {"1-bit", {5, 3, 1, false, 0, {}, {0xFF000000, 0xFFFFFFFF}, 0, std::vector<uint32_t>{1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1}}},
      {"4-bit", {5, 3, 4, false, 0, {}, kFour, 0, indices}},
      {"8-bit", {5, 3, 8, false, 0, {}, kFour, 0, indices}},
      {"16-bit 5-5-5", {5, 3, 16, false, 0, {}, {}, 0, bits16}},
      {"16-bit 5-6-5 bit fields", {5, 3, 16, false, 3, {0xF800, 0x07E0, 0x001F}, {}, 0, bits16}},
      {"24-bit", {5, 3, 24, false, 0, {}, {}, 0, rgb}},
      {"32-bit", {5, 3, 32, false, 0, {}, {}, 0, bits32}},
      {"32-bit with an alpha mask", {5, 3, 32, false, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {}, 0, bits32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpSpec topDown = c.spec;
    topDown.topDown = true;
    const std::string up = Bmp(c.spec);
    const std::string down = Bmp(topDown);
    ASSERT_NE(up, down);
    gfx::Image fromUp, fromDown;
    ASSERT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(up.data()), up.size(), &fromUp));
    ASSERT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(down.data()), down.size(), &fromDown));
    EXPECT_EQ(fromDown.w, 5);
    EXPECT_EQ(fromDown.h, 3);
    EXPECT_EQ(fromDown.pixels, fromUp.pixels);
  }
}

// Every shorter piece of a run-length or top-down BMP is refused: a
// run-length one must reach its end-of-picture code, a top-down one must
// hold every row (only the last row's padding may be missing).
TEST(PictureFilesTest, EveryTruncationOfARunLengthOrTopDownBmpIsRefused) {
  struct Case {
    const char* name;
    std::string file;
    size_t shortestWhole;
  };
  const std::string rle8 = RleBmp(7, 4, 8, kFour, kRle8Codes);
  const std::string rle4 = RleBmp(7, 3, 4, kFour, kRle4Codes);
  const std::string topDown24 = Bmp({5, 3, 24, true, 0, {}, {}, 0, std::vector<uint32_t>(15, 0x445566)});
  const std::string topDown4 = Bmp({7, 3, 4, true, 0, {}, kFour, 0, kRle4Indices});
  const Case cases[] = {
      {"RLE8", rle8, rle8.size()},
      {"RLE4", rle4, rle4.size()},
      {"top-down 24-bit (rows of 15 bytes padded to 16)", topDown24, topDown24.size() - 1},
      {"top-down 4-bit (rows of 4 bytes, no padding)", topDown4, topDown4.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::Image image;
    for (size_t size = 0; size < c.shortestWhole; ++size) {
      ASSERT_FALSE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(c.file.data()), size, &image)) << size;
    }
    EXPECT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(c.file.data()), c.shortestWhole, &image));
  }
}

// A width that is not a multiple of 4 coded the way common tools write it:
// every row 152 pixels long for a picture 150 wide, its last run or literal
// pixels ending in the row's padding. The pixels past the row's end are
// dropped, and the next row starts clean.
std::vector<uint8_t> RleRun(int count, uint8_t value) {
  return {static_cast<uint8_t>(count), value};
}

TEST(PictureFilesTest, RunLengthRowsCodedIntoTheirPaddingDropThePixelsPastTheRowsEnd) {
  struct Case {
    const char* name;
    int h, bits;
    std::vector<std::vector<uint8_t>> codes;     // bottom row first
    std::vector<std::vector<uint32_t>> indices;  // the rows painted, top row first
  };
  auto row = [](std::initializer_list<std::pair<int, uint32_t>> spans) {
    std::vector<uint32_t> r;
    for (const auto& [n, index] : spans) r.insert(r.end(), n, index);
    return r;
  };
  std::vector<uint32_t> alternating;
  for (int i = 0; i < 150; ++i) alternating.push_back(i % 2 == 0 ? 1 : 2);
  std::vector<uint32_t> topRle4 = row({{146, 3}});
  for (uint32_t i : {1u, 2u, 1u, 2u}) topRle4.push_back(i);
  const std::vector<uint8_t> lineEnd = {0, 0};
  const std::vector<uint8_t> pictureEnd = {0, 1};
  const Case cases[] = {
      {"RLE8: runs and literal pixels ending 2 past the width", 3, 8,
       {RleRun(100, 1), RleRun(52, 2), lineEnd,                             //
        RleRun(148, 3), {0, 4, 1, 2, 3, 1}, lineEnd,                     //
        RleRun(76, 2), RleRun(76, 3), lineEnd, pictureEnd},
       {row({{76, 2}, {74, 3}}), row({{148, 3}, {1, 1}, {1, 2}}), row({{100, 1}, {50, 2}})}},
      {"RLE4: a run and literal nibbles ending 2 past the width", 2, 4,
       {RleRun(152, 0x12), lineEnd,  //
        RleRun(146, 0x33), {0, 6, 0x12, 0x12, 0x12, 0}, pictureEnd},
       {topRle4, alternating}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> codes;
    for (const auto& piece : c.codes) codes.insert(codes.end(), piece.begin(), piece.end());
    const std::string file = RleBmp(150, c.h, c.bits, kFour, codes);
    gfx::Image image;
    ASSERT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &image));
    ASSERT_EQ(image.w, 150);
    ASSERT_EQ(image.h, c.h);
    for (int y = 0; y < c.h; ++y) {
      ASSERT_EQ(c.indices[y].size(), 150u);
      for (int x = 0; x < 150; ++x) {
        ASSERT_EQ(image.pixels[static_cast<size_t>(y * 150 + x)], kFour[c.indices[y][x]])
            << "row " << y << " x " << x;
      }
    }
  }
}

TEST(PictureFilesTest, RunLengthCodesLeavingThePictureAreRefused) {
  struct Case {
    const char* name;
    int w, h, bits;
    std::vector<uint8_t> codes;
  };
  const Case cases[] = {
      {"a run past the end of the top row", 4, 2, 8, {4, 1, 0, 0, 3, 1, 2, 1, 0, 1}},
      {"a run longer than the whole picture", 4, 2, 8, {9, 1, 0, 1}},
      {"literal pixels past the end of the top row", 4, 2, 8,
       {4, 1, 0, 0, 2, 1, 0, 3, 1, 1, 1, 0, 0, 1}},
      {"a 4-bit run past the top row's padding", 4, 1, 4, {9, 0x11, 0, 1}},
      {"a move past the right edge", 4, 2, 8, {2, 1, 0, 2, 3, 0, 0, 1}},
      {"a move right from past the row's end", 4, 2, 8, {6, 1, 0, 2, 1, 0, 0, 1}},
      {"a move above the top row", 4, 2, 8, {0, 2, 0, 3, 0, 1}},
      {"pixels above the top row", 4, 2, 8, {0, 0, 0, 0, 1, 1, 0, 1}},
      {"a line end above the top row", 4, 1, 8, {4, 1, 0, 0, 0, 0, 0, 1}},
      {"no end-of-picture code", 4, 2, 8, {4, 1, 0, 0, 4, 2, 0, 0}},
      {"a move cut short", 4, 2, 8, {0, 2, 1}},
      {"literal pixels cut short", 4, 2, 8, {0, 4, 1, 1, 1}},
      {"literal pixels without their pad byte", 4, 2, 8, {0, 3, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = RleBmp(c.w, c.h, c.bits, kFour, c.codes);
    gfx::Image image;
    image.w = 99;
    EXPECT_FALSE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &image));
    EXPECT_EQ(image.w, 99) << "untouched";
  }
  // The header must agree with the coding: RLE8 of 8 bits, RLE4 of 4, rows
  // bottom-up.
  const std::vector<uint8_t> fine = {4, 1, 0, 0, 4, 2, 0, 1};
  std::string rle8Of4Bits = RleBmp(4, 2, 8, kFour, fine);
  rle8Of4Bits[28] = 4;
  std::string rle4Of8Bits = RleBmp(4, 2, 4, kFour, fine);
  rle4Of8Bits[28] = 8;
  std::string topDown = RleBmp(4, 2, 8, kFour, fine);
  topDown.replace(22, 4, std::string("\xFE\xFF\xFF\xFF", 4));  // height -2
  gfx::Image image;
  const std::string good = RleBmp(4, 2, 8, kFour, fine);
  EXPECT_TRUE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(good.data()), good.size(), &image));
  for (const std::string* bad : {&rle8Of4Bits, &rle4Of8Bits, &topDown}) {
    EXPECT_FALSE(gfx::DecodeBmp(reinterpret_cast<const uint8_t*>(bad->data()), bad->size(), &image));
  }
}

// ---- PNG kinds ------------------------------------------------------------------

TEST(PictureFilesTest, PngKindsExpandToRgbaWithTheirTransparency) {
  struct Case {
    const char* name;
    PngSpec spec;
    std::vector<Color> want;  // 2 x 2
  };
  const Case cases[] = {
      {"RGBA keeps its alpha",
       {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, false, {},
        {{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 0, 1, 2, 3, 255}}},
       {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF010203}},
      {"RGB is opaque",
       {2, 2, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, false, {}, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 9, 8, 7}}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF090807}},
      {"palette with tRNS",
       {2, 2, PNG_COLOR_TYPE_PALETTE, 8, false, {{10, 20, 30}, {40, 50, 60}}, {0, 200}, false, {}, {{0, 1}, {1, 0}}},
       {0x000A141E, 0xC828323C, 0xC828323C, 0x000A141E}},
      {"2-bit palette",
       {2, 2, PNG_COLOR_TYPE_PALETTE, 2, false, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {}, false, {}, {{0x90}, {0x20}}},
       {0xFF030303, 0xFF020202, 0xFF010101, 0xFF030303}},
      {"gray", {2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, false, {}, {{0, 255}, {128, 7}}},
       {0xFF000000, 0xFFFFFFFF, 0xFF808080, 0xFF070707}},
      {"1-bit gray", {2, 2, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, false, {}, {{0x80}, {0x40}}},
       {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
      {"gray with alpha", {2, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, false, {}, {{9, 0, 9, 255}, {9, 64, 9, 1}}},
       {0x00090909, 0xFF090909, 0x40090909, 0x01090909}},
      {"16-bit RGB drops to 8",
       {2, 2, PNG_COLOR_TYPE_RGB, 16, false, {}, {}, false, {},
        {{0xFF, 0xFF, 0, 0, 0x12, 0x34, 0, 0, 0, 0, 0xFF, 0xFF}, {0, 0, 0, 0, 0, 0, 0x80, 0, 0x80, 0, 0x80, 0}}},
       {0xFFFF0012, 0xFF0000FF, 0xFF000000, 0xFF808080}},
      {"RGB with a transparent colour",
       {2, 2, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, true, {0, 5, 6, 7, 0}, {{5, 6, 7, 1, 1, 1}, {1, 1, 1, 5, 6, 7}}},
       {0x00050607, 0xFF010101, 0xFF010101, 0x00050607}},
      {"interlaced",
       {2, 2, PNG_COLOR_TYPE_RGB, 8, true, {}, {}, false, {}, {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 9, 8, 7}}},
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF090807}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Png(c.spec);
    ASSERT_FALSE(file.empty());
    gfx::Image image;
    ASSERT_TRUE(gfx::DecodePng(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &image));
    EXPECT_EQ(image.w, 2);
    EXPECT_EQ(image.h, 2);
    EXPECT_EQ(image.pixels, c.want);
  }
}

// Lets the calling process grow its address space by at most `extra` bytes
// more: a bigger allocation then fails. Used inside death tests, whose child
// process is the one limited.
void LimitAddressSpaceGrowth(uint64_t extra) {
  std::ifstream status("/proc/self/status");
  std::string word;
  uint64_t sizeKb = 0;
  while (status >> word) {
    if (word == "VmSize:") {
      status >> sizeKb;
      break;
    }
  }
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = sizeKb * 1024 + extra;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_AS, &limit);
}

TEST(PictureFilesTest, PngHeaderPromisingMorePixelsThanItsFileCanHoldReservesNothing) {
  // 16384 x 2048 RGBA would be 128 MB of pixels; no 70-byte file can hold
  // the rows, so the decoder refuses it before reserving them.
  const std::string tiny = WithPngSize(
      Png({4, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, false, {}, {std::vector<uint8_t>(16, 9), std::vector<uint8_t>(16, 9)}}),
      16384, 2048);
  ASSERT_FALSE(tiny.empty());
  EXPECT_EXIT(
      {
        LimitAddressSpaceGrowth(uint64_t{32} << 20);
        gfx::Image image;
        const bool decoded = gfx::DecodePng(reinterpret_cast<const uint8_t*>(tiny.data()), tiny.size(), &image);
        std::_Exit(decoded ? 2 : 0);
      },
      ::testing::ExitedWithCode(0), "");

  // A picture that deflate really packs that tightly still loads: 1024 x 512
  // of 1-bit grey, one colour throughout.
  PngSpec flat{1024, 512, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, false, {}, {}};
  flat.rows.assign(512, std::vector<uint8_t>(128, 0xFF));
  const std::string packed = Png(flat);
  ASSERT_FALSE(packed.empty());
  EXPECT_LT(packed.size() * 100, size_t{512} * 129);  // packed more than 100 to 1
  gfx::Image image;
  ASSERT_TRUE(gfx::DecodePng(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), &image));
  EXPECT_EQ(image.w, 1024);
  EXPECT_EQ(image.h, 512);
  EXPECT_EQ(image.pixels.back(), 0xFFFFFFFFu);
}

// ---- files through the picture store ---------------------------------------------

class PictureLoadTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    UseHeadless(HeadlessConfig{});
    ASSERT_TRUE(StartPlatform());
  }
  void TearDown() override {
    StopPlatform();
    ScratchFolderTest::TearDown();
  }
};

TEST_F(PictureLoadTest, TransparentColourBecomesAlphaZeroInBothFormats) {
  const Color magenta = 0xFFFF00FF;
  WriteFile("key.bmp", Bmp({2, 1, 24, false, 0, {}, {}, 0, {0xFF00FF, 0x00FF00}}));
  WriteFile("key.png", Png({2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, false, {}, {{255, 0, 255, 0, 255, 0}}}));
  for (const char* name : {"key.bmp", "key.png"}) {
    SCOPED_TRACE(name);
    const int pic = LoadPicture(name);
    ASSERT_GT(pic, 0);
    EXPECT_EQ(GetPicturePixel(pic, 0, 0), kTransparentKey);
    EXPECT_EQ(GetPicturePixel(pic, 1, 0), 0xFF00FF00u);
    ClearDrawTarget();
    DrawPicture(0, 0, pic, true);
    EXPECT_EQ(ScreenPixels()[0], 0xFF000000u);  // left alone
    DrawPicture(0, 0, pic, false);
    EXPECT_EQ(ScreenPixels()[0], magenta);  // drawn plainly, the key colour shows
  }
}

TEST_F(PictureLoadTest, NamesAreFoundWhateverTheirLetterCase) {
  WriteFile("data/B16.PNG", Png({2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, false, {}, {{1, 2, 3, 4, 5, 6}}}));
  const int pic = LoadPicture("data/b16.png");
  ASSERT_GT(pic, 0);
  EXPECT_EQ(GetPicturePixel(pic, 1, 0), 0xFF040506u);
}

// A 4 x 2 sheet of 2 x 2 cells, each one colour: cell k is read from column
// k mod 4, row k div 4.
TEST_F(PictureLoadTest, CellsAreHandedOutInReadingOrder) {
  std::vector<uint32_t> values(8 * 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) values[y * 8 + x] = static_cast<uint32_t>(0x10 * ((y / 2) * 4 + x / 2) + 1);
  }
  WriteFile("sheet.bmp", Bmp({8, 4, 24, false, 0, {}, {}, 0, values}));
  int cells[8];
  ASSERT_EQ(LoadPictureCells("sheet.bmp", 8, 4, 2, 2, 2, cells), 0);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    ASSERT_GT(cells[k], 0);
    for (int j = 0; j < k; ++j) EXPECT_NE(cells[k], cells[j]);
    int w = 0, h = 0;
    EXPECT_TRUE(GetPictureSize(cells[k], &w, &h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    const Color want = 0xFF000000u | static_cast<Color>(0x10 * k + 1);
    EXPECT_EQ(GetPicturePixel(cells[k], 0, 0), want);
    EXPECT_EQ(GetPicturePixel(cells[k], 1, 1), want);
  }
  // Cells live on after their neighbours go.
  DeletePicture(cells[0]);
  EXPECT_EQ(GetPicturePixel(cells[7], 1, 1), 0xFF000071u);
}

TEST_F(PictureLoadTest, CellRequestsThatDoNotFitFailWhole) {
  WriteFile("sheet.bmp", Bmp({8, 4, 24, false, 0, {}, {}, 0, std::vector<uint32_t>(32, 5)}));
  struct Case {
    const char* name;
    const char* path;
    int count, across, down, cellW, cellH;
  };
  const Case cases[] = {
      {"more cells than the grid", "sheet.bmp", 9, 4, 2, 2, 2},
      {"cells wider than the picture", "sheet.bmp", 4, 4, 1, 3, 2},
      {"rows below the picture", "sheet.bmp", 8, 2, 4, 2, 2},
      {"no grid", "sheet.bmp", 1, 0, 1, 2, 2},
      {"missing file", "none.bmp", 2, 2, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int out[12];
    for (int& h : out) h = 99;
    EXPECT_EQ(LoadPictureCells(c.path, c.count, c.across, c.down, c.cellW, c.cellH, out), -1);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(out[i], -1);
  }
  // Fewer cells than the grid holds are fine.
  int out[3];
  EXPECT_EQ(LoadPictureCells("sheet.bmp", 3, 4, 2, 2, 2, out), 0);
}

TEST_F(PictureLoadTest, BadFilesGiveAFailedHandleAndNoCrash) {
  const std::string goodBmp = Bmp({4, 4, 24, false, 0, {}, {}, 0, std::vector<uint32_t>(16, 7)});
  const std::string goodPng =
      Png({4, 2, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, false, {}, {std::vector<uint8_t>(12, 9), std::vector<uint8_t>(12, 9)}});
  std::string hugeBmp = goodBmp;
  hugeBmp[18] = '\x00';  // width 0x00A00000
  hugeBmp[20] = '\xA0';
  std::string rleBmp = Bmp({4, 4, 8, false, 1, {}, kFour, 0, std::vector<uint32_t>(16, 1)});
  std::string zeroWide = goodBmp;
  zeroWide[18] = 0;
  std::string badOffset = goodBmp;
  badOffset[10] = '\xFF';
  badOffset[11] = '\xFF';
  std::string badCrc = goodPng;
  badCrc[30] = static_cast<char>(badCrc[30] ^ 1);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"wrong magic", "GIF89a not a picture at all"},
      {"BMP header only", goodBmp.substr(0, 54)},
      {"truncated BMP", goodBmp.substr(0, goodBmp.size() - 10)},
      {"truncated PNG", goodPng.substr(0, goodPng.size() / 2)},
      {"PNG signature only", goodPng.substr(0, 8)},
      {"BMP claiming a huge width", hugeBmp},
      {"BMP of width 0", zeroWide},
      {"run-length BMP of uncoded rows", rleBmp},
      {"BMP pixels beyond the file", badOffset},
      {"PNG with a broken header CRC", badCrc},
      {"PNG claiming 100000 x 100000", WithPngSize(goodPng, 100000, 100000)},
      {"PNG claiming 0 x 2", WithPngSize(goodPng, 0, 2)},
      {"PNG claiming more rows than it has", WithPngSize(goodPng, 4, 5000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.pic", c.bytes);
    EXPECT_EQ(LoadPicture("bad.pic"), -1);
  }
  EXPECT_EQ(LoadPicture("missing.bmp"), -1);
  std::filesystem::create_directories("folder.bmp");
  EXPECT_EQ(LoadPicture("folder.bmp"), -1);
  EXPECT_EQ(LoadPicture(""), -1);
  // The store still works afterwards.
  WriteFile("good.bmp", goodBmp);
  EXPECT_GT(LoadPicture("good.bmp"), 0);
}

// ---- screenshots ----------------------------------------------------------------------

TEST_F(PictureLoadTest, ScreenshotsLoadBackAsTheSamePixels) {
  for (int i = 0; i < 40; ++i) {
    DrawBox(i * 13 % 600, i * 7 % 440, i * 13 % 600 + 40, i * 7 % 440 + 30, PackColor(i * 6, 255 - i * 5, i * 3), true);
  }
  DrawText(20, 300, "SS0001", PackColor(250, 240, 10), PackColor(0, 0, 90));
  struct Case {
    const char* name;
    int x1, y1, x2, y2, bits;
    int left, top, w, h;  // the part of the screen expected in the file
  };
  const Case cases[] = {
      {"24-bit part", 10, 20, 111, 71, 24, 10, 20, 101, 51},
      {"32-bit part", 3, 4, 50, 9, 32, 3, 4, 47, 5},
      {"whole screen, rectangle clamped", -5, -5, 700, 500, 24, 0, 0, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SaveScreenBmp(c.x1, c.y1, c.x2, c.y2, "shot.bmp", c.bits));
    const int pic = LoadPicture("shot.bmp");
    ASSERT_GT(pic, 0);
    int w = 0, h = 0;
    GetPictureSize(pic, &w, &h);
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    int differing = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        differing += GetPicturePixel(pic, x, y) != ScreenPixels()[(c.top + y) * 640 + c.left + x];
      }
    }
    EXPECT_EQ(differing, 0);
    DeletePicture(pic);
  }
  EXPECT_FALSE(SaveScreenBmp(10, 10, 10, 20, "empty.bmp"));
  EXPECT_FALSE(SaveScreenBmp(0, 0, 10, 10, "sixteen.bmp", 16));
  EXPECT_FALSE(SaveScreenBmp(0, 0, 10, 10, "no/such/folder/shot.bmp"));
}

}  // namespace
}  // namespace platform
