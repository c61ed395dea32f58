/*
 * Turns 0xAARRGGBB pixels into packed 8-bit RGB or RGBA rows and has libpng write them as a PNG
 * into a string. EncodePng lays out the bytes and a table of row pointers; WritePngRows sets up a
 * write struct whose output callback appends to that string and whose flush does nothing. Any
 * libpng error jumps back to the setjmp point, where the struct is destroyed and an empty string
 * is returned.
 */
#include "tools/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace tools {

namespace {

// The I/O pointer is the string handed to png_set_write_fn in WritePngRows.
void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Only plain locals live in this frame: libpng reports errors by longjmp.
bool WritePngRows(std::string* out, int w, int h, png_bytep* rows, bool withAlpha) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // A nonzero return means libpng has jumped back here from an error.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToString, FlushNothing);
  // A light compression keeps the whole data set quick to write.
  png_set_compression_level(png, 3);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(int w, int h, const uint32_t* pixels, bool withAlpha) {
  if (w < 1 || h < 1 || pixels == nullptr) return {};
  const size_t channels = withAlpha ? 4 : 3;
  // Rows are packed with no padding: 2 x 3 pixels in RGB take 18 bytes, 6 to a row.
  std::vector<png_byte> bytes(static_cast<size_t>(w) * h * channels);
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    png_bytep row = bytes.data() + static_cast<size_t>(y) * w * channels;
    rows[static_cast<size_t>(y)] = row;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      png_bytep dst = row + static_cast<size_t>(x) * channels;
      dst[0] = static_cast<png_byte>((p >> 16) & 0xFF);
      dst[1] = static_cast<png_byte>((p >> 8) & 0xFF);
      dst[2] = static_cast<png_byte>(p & 0xFF);
      // The alpha comes from the top byte, after red, green and blue.
      if (withAlpha) dst[3] = static_cast<png_byte>(p >> 24);
    }
  }
  std::string out;
  if (!WritePngRows(&out, w, h, rows.data(), withAlpha)) return {};
  return out;
}

}  // namespace tools
