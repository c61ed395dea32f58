// A small built-in 5 x 7 pixel font (space to underscore, lower case drawn as
// upper case) for the placeholder art: the bitmap font sheets, labels on
// sprites, titles and panels.
#pragma once

#include <cstdint>

namespace tools {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

// True when pixel (x, y) of the glyph of `code` is set (x 0-4, y 0-6 from the
// top). Codes without a glyph (control codes, 127 and above) are blank;
// lower-case letters use their upper-case glyphs; codes 123-126 use [ | ] ^.
bool GlyphPixel(int code, int x, int y);

// True when the code has at least one pixel set.
bool HasGlyph(int code);

}  // namespace tools
