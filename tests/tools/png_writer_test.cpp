// Written PNG files read back through the platform's picture loader.
#include "tools/png_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "tools_fixture.h"

namespace {

class PngWriterTest : public tools_test::HeadlessScratchTest {};

// Fills opaque pixels whose red is i * 37 mod 256, green is i * 11 mod 256 and blue is 255 - i.
// For example, i = 1 gives 0xFF250BFE. Blue stays within its byte only while w * h is at most 256.
std::vector<uint32_t> TestPixels(int w, int h) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  for (int i = 0; i < w * h; ++i) {
    pixels[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i * 37 % 256) << 16 |
                                     static_cast<uint32_t>(i * 11 % 256) << 8 |
                                     static_cast<uint32_t>(255 - i);
  }
  return pixels;
}

TEST_F(PngWriterTest, RgbPixelsComeBackAndTheKeyIsTransparent) {
  std::vector<uint32_t> pixels = TestPixels(6, 4);
  // Index 5 is column 5 of row 0; it is set to magenta, the colour that must come back
  // transparent.
  pixels[5] = 0xFFFF00FFu;
  WriteFile("p.png", tools::EncodePng(6, 4, pixels.data()));
  const int picture = platform::LoadPicture("p.png");
  ASSERT_GT(picture, 0);
  for (int i = 0; i < 24; ++i) {
    SCOPED_TRACE(i);
    // Index i maps to x = i % 6 and y = i / 6 in the 6-wide grid.
    const uint32_t got = platform::GetPicturePixel(picture, i % 6, i / 6);
    if (i == 5) {
      // Only alpha is checked for the keyed pixel; its colour bytes are not compared.
      EXPECT_EQ(got >> 24, 0u);
    } else {
      EXPECT_EQ(got, pixels[static_cast<size_t>(i)]);
    }
  }
}

TEST_F(PngWriterTest, AlphaIsKeptWhenAsked) {
  const std::vector<uint32_t> pixels = {0x00000000u, 0x80000000u, 0xFF000000u, 0x40FFFFFFu};
  WriteFile("a.png", tools::EncodePng(2, 2, pixels.data(), true));
  const int picture = platform::LoadPicture("a.png");
  ASSERT_GT(picture, 0);
  // (1,0) is index 1, 0x80000000, so half alpha must survive encoding.
  EXPECT_EQ(platform::GetPicturePixel(picture, 1, 0) >> 24, 0x80u);
  EXPECT_EQ(platform::GetPicturePixel(picture, 0, 1) >> 24, 0xFFu);
  EXPECT_EQ(platform::GetPicturePixel(picture, 1, 1) >> 24, 0x40u);
}

TEST_F(PngWriterTest, TheSamePixelsGiveTheSameBytes) {
  const std::vector<uint32_t> pixels = TestPixels(16, 9);
  const std::string first = tools::EncodePng(16, 9, pixels.data());
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, tools::EncodePng(16, 9, pixels.data()));
  // Byte 0 of the PNG signature is 0x89 and bytes 1 to 3 spell "PNG".
  EXPECT_EQ(first.substr(1, 3), "PNG");
}

TEST_F(PngWriterTest, NoPictureOfNoSize) {
  const uint32_t pixel = 0;
  // A zero width or height yields no bytes, even with a valid pixel pointer.
  EXPECT_TRUE(tools::EncodePng(0, 3, &pixel).empty());
  EXPECT_TRUE(tools::EncodePng(3, 0, &pixel).empty());
}

}  // namespace
