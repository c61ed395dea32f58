// The built-in pixel font: a distinct glyph for every printable code the
// bitmap fonts draw.
#include "tools/pixel_font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Flattens a glyph row by row into '#' for set pixels and '.' for clear ones, so two strings are
// equal exactly when every pixel matches.
std::string GlyphBits(int code) {
  std::string bits;
  for (int y = 0; y < tools::kGlyphHeight; ++y) {
    for (int x = 0; x < tools::kGlyphWidth; ++x) bits.push_back(tools::GlyphPixel(code, x, y) ? '#' : '.');
  }
  return bits;
}

TEST(PixelFontTest, EveryPrintableCodeHasItsOwnGlyph) {
  std::vector<std::string> seen;
  // Covers '!' through '_', 63 codes, each compared with all earlier glyphs.
  for (int code = 33; code <= 95; ++code) {
    SCOPED_TRACE(static_cast<char>(code));
    EXPECT_TRUE(tools::HasGlyph(code));
    const std::string bits = GlyphBits(code);
    for (size_t i = 0; i < seen.size(); ++i) {
      // seen[i] belongs to code 33 + i because codes are pushed in order.
      EXPECT_NE(bits, seen[i]) << "same as " << static_cast<char>(33 + i);
    }
    seen.push_back(bits);
  }
}

TEST(PixelFontTest, LowerCaseIsDrawnAsUpperCase) {
  for (int code = 'a'; code <= 'z'; ++code) {
    SCOPED_TRACE(static_cast<char>(code));
    // Subtracting 32 maps 'a' (97) to 'A' (65).
    EXPECT_EQ(GlyphBits(code), GlyphBits(code - 32));
  }
}

TEST(PixelFontTest, SpaceControlCodesAndHighBytesAreBlank) {
  for (int code : {0, 17, 31, 32, 127, 128, 255, -1}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(tools::HasGlyph(code));
  }
  // Coordinates outside the glyph read as clear.
  EXPECT_FALSE(tools::GlyphPixel('A', -1, 0));
  EXPECT_FALSE(tools::GlyphPixel('A', 0, tools::kGlyphHeight));
}

}  // namespace
