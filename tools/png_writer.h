// Writes pictures as PNG files through libpng (8 bits per channel).
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// Encodes w x h pixels (0xAARRGGBB, row-major from the top) as a complete PNG
// file: RGB when `withAlpha` is false (alpha ignored), else RGBA. The output
// depends only on the pixels (no time stamp). Empty string on failure.
std::string EncodePng(int w, int h, const uint32_t* pixels, bool withAlpha = false);

}  // namespace tools
