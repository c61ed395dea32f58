// Seams inside the drawing room: picture file decoding and encoding, and the
// text font. Not for game code; tests use it to reach the decoders directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace platform::gfx {

// Pictures larger than this on either side, or with more pixels in all, are
// refused whatever their file says (a corrupt header must not make us
// allocate gigabytes).
inline constexpr int kMaxPictureSide = 16384;
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;
// Picture files larger than this are not read at all.
inline constexpr int64_t kMaxPictureFileBytes = int64_t{256} << 20;

// Decoded pixels, row-major, 0xAARRGGBB.
struct Image {
  int w = 0;
  int h = 0;
  std::vector<Color> pixels;
};

// Decoders of whole files held in memory. false (and *out untouched) for
// anything they cannot read completely: wrong magic, unsupported kinds,
// truncated data, absurd sizes.
bool DecodeBmp(const uint8_t* data, size_t size, Image* out);
bool DecodePng(const uint8_t* data, size_t size, Image* out);

// Reads a picture file (the name as given, no case lookup), picks the decoder
// by the file's magic and turns the transparent colour (255, 0, 255) into
// alpha 0 (kTransparentKey).
bool ReadPictureFile(const std::string& path, Image* out);

// A bottom-up BMP of `bits` 24 or 32 of the w x h pixels at `pixels` (rows
// `stride` pixels apart). Empty for other depths or sizes.
std::string EncodeBmp(const Color* pixels, int w, int h, int stride, int bits);

// The row kernels the renderer runs: 0 plain loops, 1 four pixels a step
// (SSE2), 2 eight pixels a step (AVX2). Every level draws the very same
// pixels; the best the processor has is chosen at start. Tests switch levels
// to compare them.
int BestKernelLevel();
void SetKernelLevel(int level);  // clamped to 0..BestKernelLevel()

// The screen's draws of a frame are recorded and drawn in horizontal bands by
// `threads` threads (the caller among them) once the frame has enough to
// draw; with 1 each draw is drawn at once as it comes. 0 picks the number of
// cores the process may run on (its CPU affinity; at most 8), which is the
// default; the environment variable KELVARIN_DRAW_THREADS sets the number and
// bands every frame.
// With `always`, every frame is drawn in bands, however light (for tests).
// The pixels are the same whatever the number.
void SetDrawThreads(int threads, bool always = false);
int DrawThreads();

// Text coverage of one string in the default font, one byte per pixel.
struct TextCoverage {
  int w = 0;
  int h = 0;
  int advance = 0;  // width the string takes on the line
  std::vector<uint8_t> alpha;
};
// Strings are rendered once and kept; the result stays valid until the next
// call. nullptr when the font cannot be opened or the string draws nothing.
const TextCoverage* RenderTextCoverage(const std::string& text);
// Advance width of a string in the default font (0 without a font).
int MeasureText(const std::string& text);
// Closes the font (it reopens on the next use).
void CloseTextFont();

}  // namespace platform::gfx
