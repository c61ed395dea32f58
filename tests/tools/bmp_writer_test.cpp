// Written bitmaps read back through the platform's picture loader.
#include "tools/bmp_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "tools_fixture.h"

namespace {

class BmpWriterTest : public tools_test::HeadlessScratchTest {};

TEST_F(BmpWriterTest, PixelsComeBackWithPaddedRowsAndTheKeyTransparent) {
  // Width 5 makes 15-byte rows, padded to 16; the top and bottom rows differ
  // so an upside-down file shows.
  const int w = 5, h = 3;
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      pixels[static_cast<size_t>(y * w + x)] = 0xFF000000u | static_cast<uint32_t>(x * 50) << 16 |
                                               static_cast<uint32_t>(y * 100) << 8 | 7u;
    }
  }
  // Index 7 is x 2, y 1 in a 5-wide picture, so the key colour sits inside the middle row rather
  // than at an edge.
  pixels[7] = 0xFFFF00FFu;  // the transparent colour
  WriteFile("p.bmp", tools::EncodeBmp24(w, h, pixels.data()));
  const int picture = platform::LoadPicture("p.bmp");
  ASSERT_GT(picture, 0);
  int pw = 0, ph = 0;
  ASSERT_TRUE(platform::GetPictureSize(picture, &pw, &ph));
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const uint32_t got = platform::GetPicturePixel(picture, x, y);
      // Only the alpha of the key pixel is checked: the loader makes it transparent, and its
      // colour bytes are not compared.
      if (y * w + x == 7) {
        EXPECT_EQ(got >> 24, 0u);
      } else {
        EXPECT_EQ(got, pixels[static_cast<size_t>(y * w + x)]);
      }
    }
  }
}

TEST_F(BmpWriterTest, FileSizeCountsTheRowPadding) {
  const std::vector<uint32_t> pixels(3 * 2, 0xFF102030u);
  const std::string bmp = tools::EncodeBmp24(3, 2, pixels.data());
  // 54 header bytes, two rows of 9 bytes padded to 12.
  ASSERT_EQ(bmp.size(), 54u + 24u);
  // Bytes 2 to 5 of a bitmap hold the file size, little-endian; 54 + 24 = 78 fits in the low byte,
  // so the other three are zero.
  EXPECT_EQ(static_cast<unsigned char>(bmp[2]), 78u);
}

TEST_F(BmpWriterTest, FewColoursGoIntoAPaletteAndComeBackTheSame) {
  // 7 wide: rows of 7 index bytes padded to 8; four colours and the key.
  const int w = 7, h = 4;
  const uint32_t colors[5] = {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u, 0xFF808000u, 0xFFFF00FFu};
  std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
  // Adding i / w shifts the colour sequence by one on each new row, and all five colours, key
  // included, turn up in the first row alone.
  for (int i = 0; i < w * h; ++i) pixels[static_cast<size_t>(i)] = colors[(i * 3 + i / w) % 5];
  const std::string bmp = tools::EncodeBmp8(w, h, pixels.data());
  ASSERT_FALSE(bmp.empty());
  // The palette holds just the five colours used, 4 bytes each, so the file is 54 + 20 + 4 rows of
  // 8 bytes = 106.
  EXPECT_EQ(bmp.size(), 54u + 5u * 4u + 8u * 4u);
  // With few enough colours, the choosing encoder gives exactly the 8-bit file.
  EXPECT_EQ(tools::EncodeBmp(w, h, pixels.data()), bmp);
  WriteFile("i.bmp", bmp);
  const int picture = platform::LoadPicture("i.bmp");
  ASSERT_GT(picture, 0);
  for (int i = 0; i < w * h; ++i) {
    SCOPED_TRACE(i);
    const uint32_t want = pixels[static_cast<size_t>(i)];
    const uint32_t got = platform::GetPicturePixel(picture, i % w, i / w);
    if (want == 0xFFFF00FFu) {
      EXPECT_EQ(got >> 24, 0u);
    } else {
      EXPECT_EQ(got, want);
    }
  }
}

TEST_F(BmpWriterTest, MoreThan256ColoursNeedTwentyFourBits) {
  std::vector<uint32_t> pixels(300);
  // Each pixel carries its index in the low bits, so all 300 colours differ.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | static_cast<uint32_t>(i);
  EXPECT_TRUE(tools::EncodeBmp8(300, 1, pixels.data()).empty());
  EXPECT_EQ(tools::EncodeBmp(300, 1, pixels.data()), tools::EncodeBmp24(300, 1, pixels.data()));
  // Exactly 256 still fit.
  EXPECT_FALSE(tools::EncodeBmp8(256, 1, pixels.data()).empty());
}

// Zero width, negative height and a null pixel pointer each give an empty string.
TEST_F(BmpWriterTest, NoPictureOfNoSize) {
  const uint32_t pixel = 0;
  EXPECT_TRUE(tools::EncodeBmp24(0, 1, &pixel).empty());
  EXPECT_TRUE(tools::EncodeBmp24(1, -1, &pixel).empty());
  EXPECT_TRUE(tools::EncodeBmp24(1, 1, nullptr).empty());
}

}  // namespace
