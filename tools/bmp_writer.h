// Writes pictures as uncompressed 24-bit Windows bitmaps, the way the game's
// BMP files are stored: bottom-up rows padded to four bytes.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// Encodes w x h pixels (0xAARRGGBB, row-major from the top; alpha ignored) as
// a complete BMP file. Returns an empty string for a size below 1.
std::string EncodeBmp24(int w, int h, const uint32_t* pixels);

// The same picture as an 8-bit bitmap with a palette of its colours (in
// ascending order of 0xRRGGBB), a third of the size; empty when the
// picture has more than 256 colours or no size.
std::string EncodeBmp8(int w, int h, const uint32_t* pixels);

// The smaller of the two: 8-bit when the colours fit a palette, else 24-bit.
std::string EncodeBmp(int w, int h, const uint32_t* pixels);

}  // namespace tools
