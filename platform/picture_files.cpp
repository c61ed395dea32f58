// Picture files: BMP (read and write) and PNG (read, through libpng).
//
// BMP is read in every form a paint program saves: 1, 4 and 8 bits with a
// palette (8 and 4 also run-length coded), 16 and 32 bits with or without
// channel masks, 24 bits, rows stored bottom-up or top-down.
//
// Every reader checks each size against the bytes it actually has before it
// touches them, so a truncated or corrupt file is refused, never overrun.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/graphics_internal.h"

namespace platform::gfx {
namespace {

uint32_t ReadU16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

bool SizeAcceptable(int64_t w, int64_t h) {
  return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
         w * h <= kMaxPicturePixels;
}

// One channel of a BI_BITFIELDS pixel scaled to 0-255. `mask` is contiguous
// in every sane file; a mask that isn't is still read without fault.
struct ChannelMask {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;  // mask >> shift

  void Set(uint32_t m) {
    mask = m;
    shift = 0;
    max = 0;
    if (m == 0) return;
    while (((m >> shift) & 1u) == 0) ++shift;
    max = m >> shift;
  }
  uint32_t Get(uint32_t pixel, uint32_t whenMissing) const {
    if (max == 0) return whenMissing;
    const uint64_t v = (pixel & mask) >> shift;
    return static_cast<uint32_t>((v * 255 + max / 2) / max);
  }
};

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// Run-length pixels (RLE8 and RLE4), rows from the bottom up, as pairs of
// bytes. A pair with a count above zero is a run of that many pixels of one
// byte (RLE4: its two 4-bit indices in turn). A pair with count zero is an
// escape: 0 ends the line, 1 ends the picture, 2 is followed by two bytes
// that move the pen right and up, 3-255 are that many literal pixels padded
// to an even number of bytes. Pixels the codes never reach (skipped by a
// line end, a move or the end of the picture) keep palette entry 0, as
// `image` comes in filled.
//
// Runs and literal pixels may reach past the end of their row, as common
// tools write them (a width that is not a whole number of 32-bit words coded
// in rows of the padded width, the last run of each row ending in its
// padding): the pixels past the row's end are dropped, as common decoders
// drop them, and the pen stays on its row until a line end or a move. The
// codes must still stay inside the picture and end with the end-of-picture
// mark: a run or literal longer than all the pixels left from the pen to the
// end of the top row's padding, a move past the right edge or the top, and a
// file cut short are refused.
bool DecodeRunLengthPixels(const uint8_t* src, size_t size, uint32_t bits, const Color* palette,
                           Image* image) {
  const int64_t w = image->w;
  const int64_t h = image->h;
  int64_t x = 0;  // may pass w: those pixels are dropped
  int64_t y = 0;  // rows counted from the bottom
  size_t at = 0;
  // A stored row holds a whole number of 32-bit words: 4 pixels of 8 bits,
  // 8 of 4 bits.
  const int64_t perWord = bits == 8 ? 4 : 8;
  const int64_t paddedW = (w + perWord - 1) / perWord * perWord;
  // The pixels left from the pen to the end of the top row's padding.
  auto pixelsLeft = [&] { return (h - y) * paddedW - x; };
  // The i-th index of literal pixels: a byte each, or a nibble each, high first.
  auto literal = [bits](const uint8_t* bytes, uint32_t i) -> uint32_t {
    if (bits == 8) return bytes[i];
    const uint8_t b = bytes[i / 2];
    return (i & 1) ? (b & 15u) : (b >> 4);
  };
  auto put = [&](uint32_t paletteIndex) {
    if (x < w) image->pixels[static_cast<size_t>((h - 1 - y) * w + x)] = palette[paletteIndex];
    ++x;
  };
  for (;;) {
    if (size - at < 2) return false;  // no end-of-picture mark
    const uint32_t count = src[at];
    const uint32_t value = src[at + 1];
    at += 2;
    if (count > 0) {
      if (y >= h || count > pixelsLeft()) return false;
      // RLE4 alternates the two nibbles of `value`, high first.
      for (uint32_t i = 0; i < count; ++i) put(bits == 8 ? value : ((i & 1) ? value & 15u : value >> 4));
      continue;
    }
    switch (value) {
      case 0:  // end of line
        if (y >= h) return false;
        x = 0;
        ++y;
        break;
      case 1:  // end of picture
        return true;
      case 2: {  // move right and up
        if (size - at < 2) return false;
        const int64_t dx = src[at];
        const int64_t dy = src[at + 1];
        at += 2;
        if ((dx > 0 && dx > w - x) || dy > h - y) return false;
        x += dx;
        y += dy;
        break;
      }
      default: {  // literal pixels, padded to a 16-bit boundary
        const size_t bytes = bits == 8 ? value : (value + 1) / 2;
        const size_t padded = bytes + (bytes & 1);
        if (size - at < padded || y >= h || value > pixelsLeft()) return false;
        for (uint32_t i = 0; i < value; ++i) put(literal(src + at, i));
        at += padded;
        break;
      }
    }
  }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Image* out) {
  constexpr size_t kFileHeader = 14;
  if (size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t pixelOffset = ReadU32(data + 10);
  const uint32_t dibSize = ReadU32(data + 14);
  if (dibSize < 12 || dibSize > size - kFileHeader) return false;

  const uint8_t* dib = data + kFileHeader;
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bits = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  size_t paletteEntrySize = 4;
  if (dibSize == 12) {  // the old OS/2 core header
    width = ReadU16(dib + 4);
    height = static_cast<int16_t>(ReadU16(dib + 6));
    bits = ReadU16(dib + 10);
    paletteEntrySize = 3;
  } else {
    if (dibSize < 40) return false;
    width = ReadI32(dib + 4);
    height = ReadI32(dib + 8);
    bits = ReadU16(dib + 14);
    compression = ReadU32(dib + 16);
    colorsUsed = ReadU32(dib + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (!SizeAcceptable(width, height)) return false;
  const bool runLength = compression == kBiRle8 || compression == kBiRle4;
  // Run-length pictures are bottom-up by definition, at the depth their
  // coding names.
  if (runLength && (topDown || bits != (compression == kBiRle8 ? 8u : 4u))) return false;

  // Channel masks: BITFIELDS files give them after a 40-byte header or
  // inside a longer one; BI_RGB uses the fixed layouts.
  ChannelMask red, green, blue, alpha;
  bool useMasks = false;
  size_t afterHeader = kFileHeader + dibSize;
  if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
    if (bits != 16 && bits != 32) return false;
    const int maskCount = compression == kBiAlphaBitfields ? 4 : 3;
    const uint8_t* masks = dib + 40;
    if (dibSize == 40) {
      if (afterHeader + 4u * maskCount > size) return false;
      afterHeader += 4u * maskCount;
    } else if (dibSize < 40u + 4u * maskCount) {
      return false;
    }
    red.Set(ReadU32(masks));
    green.Set(ReadU32(masks + 4));
    blue.Set(ReadU32(masks + 8));
    // The alpha mask counts when the file has room for it (V3 headers and
    // longer, or ALPHABITFIELDS).
    if (maskCount == 4 || dibSize >= 56) alpha.Set(ReadU32(masks + 12));
    useMasks = true;
  } else if (compression != kBiRgb && !runLength) {
    return false;  // embedded JPEG/PNG bitmaps are not ours
  } else if (bits == 16) {
    red.Set(0x7C00);
    green.Set(0x03E0);
    blue.Set(0x001F);
    useMasks = true;
  }

  Color palette[256];
  int paletteCount = 0;
  if (bits == 1 || bits == 4 || bits == 8) {
    const uint32_t fullCount = 1u << bits;
    const uint32_t count = (colorsUsed == 0 || colorsUsed > fullCount) ? fullCount : colorsUsed;
    // The palette must lie inside the file; a short one is read as far as
    // it goes and the rest is black.
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = afterHeader + i * paletteEntrySize;
      if (at + 3 > size || at + 3 > pixelOffset) break;
      palette[i] = 0xFF000000u | (Color{data[at + 2]} << 16) | (Color{data[at + 1]} << 8) |
                   Color{data[at]};
      paletteCount = static_cast<int>(i) + 1;
    }
    if (paletteCount == 0) return false;
    for (uint32_t i = static_cast<uint32_t>(paletteCount); i < fullCount; ++i) palette[i] = 0xFF000000u;
  } else if (bits != 16 && bits != 24 && bits != 32) {
    return false;
  }

  if (runLength) {
    if (pixelOffset > size) return false;
    Image image;
    image.w = static_cast<int>(width);
    image.h = static_cast<int>(height);
    image.pixels.assign(static_cast<size_t>(width * height), palette[0]);
    if (!DecodeRunLengthPixels(data + pixelOffset, size - pixelOffset, bits, palette, &image)) return false;
    *out = std::move(image);
    return true;
  }

  const int64_t rowBytes = (width * bits + 7) / 8;
  const int64_t stride = ((width * bits + 31) / 32) * 4;
  // The last row may lack its padding; every byte of pixels must be there.
  if (pixelOffset > size || static_cast<int64_t>(size - pixelOffset) < stride * (height - 1) + rowBytes) {
    return false;
  }

  Image image;
  image.w = static_cast<int>(width);
  image.h = static_cast<int>(height);
  image.pixels.resize(static_cast<size_t>(width * height));
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + pixelOffset + stride * row;
    const int64_t y = topDown ? row : height - 1 - row;
    Color* dst = image.pixels.data() + y * width;
    for (int64_t x = 0; x < width; ++x) {
      Color c = 0;
      switch (bits) {
        case 1:
          c = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          c = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          c = palette[src[x]];
          break;
        case 16: {
          const uint32_t p = ReadU16(src + x * 2);
          c = (alpha.Get(p, 255) << 24) | (red.Get(p, 0) << 16) | (green.Get(p, 0) << 8) | blue.Get(p, 0);
          break;
        }
        case 24:
          c = 0xFF000000u | (Color{src[x * 3 + 2]} << 16) | (Color{src[x * 3 + 1]} << 8) | src[x * 3];
          break;
        case 32:
          if (useMasks) {
            const uint32_t p = ReadU32(src + x * 4);
            c = (alpha.Get(p, 255) << 24) | (red.Get(p, 0) << 16) | (green.Get(p, 0) << 8) |
                blue.Get(p, 0);
          } else {
            // The fourth byte of a BI_RGB pixel is unused by the format.
            c = 0xFF000000u | (Color{src[x * 4 + 2]} << 16) | (Color{src[x * 4 + 1]} << 8) | src[x * 4];
          }
          break;
        default:
          break;
      }
      dst[x] = c;
    }
  }
  *out = std::move(image);
  return true;
}

namespace {

// libpng reads from memory through this; it reports running past the end as
// a libpng error, which unwinds to the setjmp in DecodePngInto.
struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep dst, png_size_t count) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > src->size - src->at) png_error(png, "truncated");
  std::memcpy(dst, src->data + src->at, count);
  src->at += count;
}

void IgnorePngWarning(png_structp, png_const_charp) {}
// A bad file is an expected event, not worth a message: straight back to
// the setjmp.
void FailPng(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// What DecodePngInto fills. Kept outside the setjmp frame so nothing with a
// destructor lives in the frames a libpng error jumps over.
struct PngDecode {
  PngSource source;
  png_uint_32 w = 0;
  png_uint_32 h = 0;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
};

bool DecodePngInto(png_structp png, png_infop info, PngDecode* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &job->source, ReadPngBytes);
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (!SizeAcceptable(w, h)) return false;
  // Deflate packs at most 1032 bytes into one, so the rows the header
  // promises (each with its filter byte) need at least that share of the
  // file: a damaged header must not make us reserve the pixels of a huge
  // picture for a file of a few bytes.
  constexpr uint64_t kMaxDeflateRatio = 1032;
  const uint64_t rowData = static_cast<uint64_t>(h) * (png_get_rowbytes(png, info) + 1);
  if (rowData / kMaxDeflateRatio > job->source.size) return false;
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // Every kind becomes 8-bit RGBA: palettes and low gray depths expand, tRNS
  // becomes alpha, 16-bit channels drop to 8.
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;
  job->w = w;
  job->h = h;
  job->rgba.resize(static_cast<size_t>(w) * h * 4);
  job->rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) job->rows[y] = job->rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, job->rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Image* out) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailPng, IgnorePngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngDecode job;
  job.source = PngSource{data, size, 0};
  const bool ok = DecodePngInto(png, info, &job);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;

  Image image;
  image.w = static_cast<int>(job.w);
  image.h = static_cast<int>(job.h);
  image.pixels.resize(static_cast<size_t>(job.w) * job.h);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    const uint8_t* p = job.rgba.data() + i * 4;
    image.pixels[i] = (Color{p[3]} << 24) | (Color{p[0]} << 16) | (Color{p[1]} << 8) | p[2];
  }
  *out = std::move(image);
  return true;
}

bool ReadPictureFile(const std::string& path, Image* out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::vector<uint8_t> bytes;
  bool readOk = std::fseek(file, 0, SEEK_END) == 0;
  const long length = readOk ? std::ftell(file) : -1;
  readOk = readOk && length > 0 && length <= kMaxPictureFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (readOk) {
    bytes.resize(static_cast<size_t>(length));
    readOk = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!readOk) return false;

  Image image;
  const bool decoded = (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
                           ? DecodeBmp(bytes.data(), bytes.size(), &image)
                           : DecodePng(bytes.data(), bytes.size(), &image);
  if (!decoded) return false;
  for (Color& c : image.pixels) {
    if ((c & 0x00FFFFFFu) == (kTransparentKey & 0x00FFFFFFu)) c = kTransparentKey;
  }
  *out = std::move(image);
  return true;
}

namespace {

void PutU16(std::string* s, uint32_t v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string* s, uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

}  // namespace

std::string EncodeBmp(const Color* pixels, int w, int h, int stride, int bits) {
  if ((bits != 24 && bits != 32) || w <= 0 || h <= 0 || pixels == nullptr) return {};
  const uint32_t rowBytes = static_cast<uint32_t>((w * bits / 8 + 3) & ~3);
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(h);
  constexpr uint32_t kHeaders = 14 + 40;
  std::string s;
  s.reserve(kHeaders + imageBytes);
  s += "BM";
  PutU32(&s, kHeaders + imageBytes);
  PutU32(&s, 0);
  PutU32(&s, kHeaders);
  PutU32(&s, 40);
  PutU32(&s, static_cast<uint32_t>(w));
  PutU32(&s, static_cast<uint32_t>(h));  // positive: bottom-up rows
  PutU16(&s, 1);
  PutU16(&s, static_cast<uint32_t>(bits));
  PutU32(&s, kBiRgb);
  PutU32(&s, imageBytes);
  PutU32(&s, 2835);  // 72 dots per inch
  PutU32(&s, 2835);
  PutU32(&s, 0);
  PutU32(&s, 0);
  for (int y = h - 1; y >= 0; --y) {
    const Color* row = pixels + static_cast<size_t>(y) * stride;
    const size_t start = s.size();
    for (int x = 0; x < w; ++x) {
      const Color c = row[x];
      s.push_back(static_cast<char>(c & 0xFF));
      s.push_back(static_cast<char>((c >> 8) & 0xFF));
      s.push_back(static_cast<char>((c >> 16) & 0xFF));
      if (bits == 32) s.push_back(static_cast<char>(c >> 24));
    }
    while (s.size() - start < rowBytes) s.push_back('\0');
  }
  return s;
}

}  // namespace platform::gfx
