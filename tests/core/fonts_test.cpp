// Bitmap text, right-aligned numbers and key names, read back from the
// platform's record of draw calls.
#include "core/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/pictures.h"
#include "fixture_files.h"
#include "platform/headless.h"

namespace {

// Glyph k of each font gets a handle that names the font and the glyph.
constexpr int kBig = 1000;
// Bases lie 1000 apart, so a drawn handle names its font and glyph index (base + k, k below 96).
constexpr int kBig2 = 2000;
constexpr int kSmall = 3000;
constexpr int kSmall2 = 4000;
constexpr int kMini = 5000;

// Defaulted == lets EXPECT_EQ compare glyph vectors; operator<< below prints mismatches.
struct Glyph {
  int handle;
  double x, y;
  bool operator==(const Glyph&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Glyph& g) {
  return out << "{" << g.handle << " at " << g.x << ", " << g.y << "}";
}

class FontsTest : public fixture_files::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // Every font table entry gets a distinct handle; TearDown zeroes them before the base fixture
    // stops the platform.
    for (int k = 0; k < 96; ++k) {
      BigFontPictures[k] = kBig + k;
      BigFont2Pictures[k] = kBig2 + k;
      SmallFontPictures[k] = kSmall + k;
      SmallFont2Pictures[k] = kSmall2 + k;
      MiniFontPictures[k] = kMini + k;
    }
  }
  void TearDown() override {
    for (int k = 0; k < 96; ++k) {
      BigFontPictures[k] = BigFont2Pictures[k] = SmallFontPictures[k] = 0;
      SmallFont2Pictures[k] = MiniFontPictures[k] = 0;
    }
    GameFolderTest::TearDown();
  }

  // The glyphs one call draws: every draw must be an unscaled, unturned,
  // unmirrored centred draw.
  static std::vector<Glyph> GlyphsOf(const std::function<void()>& draw) {
    // Only records added after this index belong to the call being checked.
    const size_t before = platform::CurrentDraws().size();
    draw();
    std::vector<Glyph> glyphs;
    const std::vector<platform::DrawRecord>& draws = platform::CurrentDraws();
    for (size_t i = before; i < draws.size(); ++i) {
      const platform::DrawRecord& d = draws[i];
      // x and y are the glyph centre, which is why expected positions add half a cell, such as 8
      // for the 16-wide big font.
      EXPECT_EQ(d.op, "rotated");
      EXPECT_EQ(d.scale, 1.0);
      EXPECT_EQ(d.angle, 0.0);
      EXPECT_FALSE(d.mirror);
      glyphs.push_back({d.handle, d.x, d.y});
    }
    return glyphs;
  }
};

TEST_F(FontsTest, BigTextIsUpperCaseWithAnEmptyCellForTheSpace) {
  // Lower case prints as upper case and the space keeps its empty cell: x = 100 + 16 × position +
  // 8, so U at position 3 sits at 156, y = 50 + 10.
  const std::vector<Glyph> want = {
      {kBig + 'G', 108, 60}, {kBig + 'O', 124, 60}, {kBig + 'U', 156, 60}, {kBig + 'P', 172, 60}};
  EXPECT_EQ(GlyphsOf([] { DrawBigText(100, 50, "Go up", true); }), want);
}

TEST_F(FontsTest, NormalAndHighlightedFormsUseTheirOwnFonts) {
  // The true flag draws from BigFontPictures or SmallFontPictures, false from the ones ending in
  // 2; small glyphs sit 5 right and 8 down.
  EXPECT_EQ(GlyphsOf([] { DrawBigText(0, 0, "A", false); }),
            (std::vector<Glyph>{{kBig2 + 'A', 8, 10}}));
  EXPECT_EQ(GlyphsOf([] { DrawSmallText(0, 0, "A", true); }),
            (std::vector<Glyph>{{kSmall + 'A', 5, 8}}));
  EXPECT_EQ(GlyphsOf([] { DrawSmallText(0, 0, "A", false); }),
            (std::vector<Glyph>{{kSmall2 + 'A', 5, 8}}));
}

TEST_F(FontsTest, SmallTextAdvancesEleven) {
  // Small cells are 11 wide: 10 + 11 × position + 5 gives 15, 26 and 37.
  const std::vector<Glyph> want = {
      {kSmall2 + '1', 15, 28}, {kSmall2 + 'X', 26, 28}, {kSmall2 + '!', 37, 28}};
  EXPECT_EQ(GlyphsOf([] { DrawSmallText(10, 20, "1x!", false); }), want);
}

TEST_F(FontsTest, CharacterMapping) {
  struct Case {
    std::string text;
    std::vector<int> glyphs;  // -1: an empty cell
  };
  // Codes 91 to 96 share glyph 91, codes 123 to 126 and below 17 draw nothing, and each byte of
  // 128 or more is an empty cell; every character still takes a cell, hence x = 16i + 8.
  const Case cases[] = {
      {"[\\]^_`", {91, 91, 91, 91, 91, 91}},  // codes 91-96 all show glyph 91
      {"az", {'A', 'Z'}},
      {"{|}~", {-1, -1, -1, -1}},              // 123-126 are outside the font
      {std::string("\x10\x11", 2), {-1, 17}},  // below 17 nothing
      {"\xC3\xA9"
       "A",
       {-1, -1, 'A'}},  // bytes of 128 or more count as 0
      {" 0 ", {-1, '0', -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<Glyph> want;
    for (size_t i = 0; i < c.glyphs.size(); ++i) {
      if (c.glyphs[i] >= 0)
        want.push_back({kBig + c.glyphs[i], 16.0 * static_cast<double>(i) + 8, 10});
    }
    EXPECT_EQ(GlyphsOf([&] { DrawBigText(0, 0, c.text.c_str(), true); }), want);
  }
  EXPECT_TRUE(GlyphsOf([] { DrawBigText(0, 0, nullptr, true); }).empty());
}

// What a number shows in cells 0 to lastPosition (a space: an empty cell).
struct NumberCase {
  int64_t value;
  int lastPosition;
  const char* cells;
};

// The last digit lands in lastPosition and digits run leftwards, dropping any left of cell 0;
// negative values and lastPosition -1 draw nothing.
const NumberCase kNumberCases[] = {
    {123, 7, "     123"},
    {0, 3, "   0"},
    {7, 0, "7"},
    // Nine digits in eight cells: only the last eight show.
    {123456789, 7, "23456789"},
    // Ten digits and more count right (a save file can carry such a score).
    {1000000000, 9, "1000000000"},
    {2147483647, 10, " 2147483647"},
    {9999999999, 10, " 9999999999"},
    {-5, 7, "        "},
    {42, -1, ""},
};

TEST_F(FontsTest, NumbersAreRightAlignedInEveryFont) {
  struct Font {
    const char* name;
    std::function<void(int64_t, int)> draw;
    int handleBase, cell, offsetX, offsetY;
  };
  // Each font gives its cell width and glyph-centre offsets; mini numbers take no highlight flag.
  const Font fonts[] = {
      {"big", [](int64_t v, int p) { DrawBigNumber(40, 30, v, p, true); }, kBig, 16, 8, 10},
      {"big normal", [](int64_t v, int p) { DrawBigNumber(40, 30, v, p, false); }, kBig2, 16, 8,
       10},
      {"small", [](int64_t v, int p) { DrawSmallNumber(40, 30, v, p, true); }, kSmall, 11, 5, 8},
      {"small normal", [](int64_t v, int p) { DrawSmallNumber(40, 30, v, p, false); }, kSmall2, 11,
       5, 8},
      {"mini", [](int64_t v, int p) { DrawMiniNumber(40, 30, v, p); }, kMini, 8, 4, 4},
  };
  for (const Font& font : fonts) {
    for (const NumberCase& c : kNumberCases) {
      SCOPED_TRACE(std::string(font.name) + " " + std::to_string(c.value));
      std::vector<Glyph> want;
      // Example: big font, 123, lastPosition 7: '3' lies at 40 + 16 × 7 + 8 = 160, y = 40.
      for (int position = 0; c.cells[position] != '\0'; ++position) {
        if (c.cells[position] == ' ') continue;
        want.push_back({font.handleBase + c.cells[position],
                        static_cast<double>(40 + font.cell * position + font.offsetX),
                        static_cast<double>(30 + font.offsetY)});
      }
      std::vector<Glyph> got = GlyphsOf([&] { font.draw(c.value, c.lastPosition); });
      // Sorting by x means only positions are compared, not the order the digits were drawn in.
      std::sort(got.begin(), got.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
      EXPECT_EQ(got, want);
    }
  }
}

TEST_F(FontsTest, KeyNames) {
  struct Case {
    int code;
    const char* name;  // nullptr: no name, nothing drawn
  };
  const Case cases[] = {
      {57, "SPACE"},   {1, "ESCAPE"},  {11, "0"},     {28, "RETURN"}, {125, "YEN"},
      {211, "DELETE"}, {13, nullptr},  {40, nullptr}, {41, nullptr},  {69, nullptr},
      {0, nullptr},    {255, nullptr}, {-1, nullptr}, {256, nullptr}, {100000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::vector<Glyph> drawn = GlyphsOf([&] { DrawKeyName(10, 20, c.code, false); });
    if (c.name == nullptr) {
      EXPECT_EQ(GetKeyName(c.code), nullptr);
      EXPECT_TRUE(drawn.empty());
    } else {
      ASSERT_NE(GetKeyName(c.code), nullptr);
      EXPECT_STREQ(GetKeyName(c.code), c.name);
      // A named key must draw exactly what DrawBigText draws for its name with the false flag.
      const std::vector<Glyph> text = GlyphsOf([&] { DrawBigText(10, 20, c.name, false); });
      EXPECT_EQ(drawn, text);
    }
  }
  int named = 0;
  for (int code = 0; code < 256; ++code) named += GetKeyName(code) != nullptr;
  // Exactly 101 codes from 0 to 255 have a name; codes outside that range have none.
  EXPECT_EQ(named, 101);
}

}  // namespace
