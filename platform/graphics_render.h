// Seams between the renderer's own files: the picture store
// (graphics_pictures.cpp), the row kernels (graphics_kernels.cpp and its
// eight-pixel half), the raster geometry (graphics_raster.cpp), the public
// draws (graphics.cpp) and the band replay (graphics_bands.cpp). Not for
// game code.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/graphics_kernels.h"

namespace platform::render {

// ---- pixel arithmetic ---------------------------------------------------------
// A pixel spread into four 16-bit lanes of a 64-bit word (B, R, G, A from the
// bottom) lets one multiplication scale all four channels at once: no lane
// ever exceeds 255 * 255.

inline constexpr uint64_t kLaneLow = 0x00FF00FF00FF00FFull;
inline constexpr uint64_t kLaneRound = 0x0080008000800080ull;
inline constexpr uint64_t kLaneCarry = 0x0100010001000100ull;

inline uint32_t Div255(uint32_t x) {  // round(x / 255) for x <= 65535
  x += 128;
  return (x + (x >> 8)) >> 8;
}
inline uint64_t Spread(Color c) { return (c & 0x00FF00FFu) | (uint64_t{c & 0xFF00FF00u} << 24); }
inline Color Pack(uint64_t lanes) {
  return static_cast<Color>((lanes & 0x00FF00FFu) | ((lanes >> 24) & 0xFF00FF00u));
}
inline uint64_t Div255Lanes(uint64_t x) {
  x += kLaneRound;
  return ((x + ((x >> 8) & kLaneLow)) >> 8) & kLaneLow;
}
inline uint64_t SaturateLanes(uint64_t x) {  // lanes 0-510 to 0-255
  const uint64_t over = x & kLaneCarry;
  return (x | (over - (over >> 8))) & kLaneLow;
}
inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// The set bits of a word. The game is built for processors without a bit
// count instruction, where std::popcount calls a library routine; this is the
// same count in a few inline steps (the band replay counts the pixels every
// scenery chip hides, row by row).
inline int CountBits(uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555ull;
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

// ---- pictures (graphics_pictures.cpp) -------------------------------------------

struct PixelStore {
  int w = 0;
  int h = 0;
  std::vector<Color> px;
  uint32_t version = 0;  // bumped whenever something is drawn into it
};

struct Picture {
  std::shared_ptr<PixelStore> store;  // null: free slot
  int x = 0, y = 0, w = 0, h = 0;     // rectangle of the store
  bool drawable = false;
  // Bounding box of the pixels with alpha > 0, for skipping empty margins.
  bool boundsKnown = false;
  uint32_t boundsVersion = 0;
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  // Every pixel wholly clear or wholly solid (a keyed sprite), and every
  // pixel solid, known with the bounds.
  bool clearOrSolid = false;
  bool allSolid = false;
};

// nullptr for a bad handle or a free slot.
Picture* FindPicture(int handle);
// Works out the bounds and kinds of pixels again when the store changed.
void UpdateBounds(Picture* p);
// Frees one picture's slot, or every picture.
void FreePicture(int handle);
void ClearPictures();

// ---- draw state -----------------------------------------------------------------

// How a draw mixes its pixels: the blend, brightness and sampling in force.
struct Brush {
  Blend blend = Blend::None;
  int param = 255;
  bool bright = false;
  uint32_t brightR = 255, brightG = 255, brightB = 255;  // 0-255 each
  bool bilinear = false;
};

// Where a draw lands: the target's pixels and the clip rectangle, already
// limited to the target.
struct Canvas {
  Color* px = nullptr;
  int stride = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The part of one row a draw covers, [lo, hi] from the row's first column.
struct Span {
  int32_t lo, hi;
};

// Scratch rows of the kernels and the raster, one set per drawing thread.
struct Scratch {
  std::vector<uint64_t> mixedColumns;  // see MixColumns
  std::vector<Span> spans;             // see RasterAffine
  std::vector<Color> columnValues;     // one picture row's column values
  std::vector<Color> rowValues;        // the same spread over a span
};
Scratch& ThreadScratch();

// ---- row kernels (graphics_kernels.cpp) -------------------------------------------

// 0 plain loops, 1 four pixels a step, 2 eight (see gfx::SetKernelLevel).
extern int g_kernelLevel;

inline int FixedToInt(int64_t f) { return static_cast<int>(f >> 32); }

// Brightness scales R, G and B by factor / 255, rounded; alpha stays.
inline Color Brighten(Color s, const Paint& paint) {
  return (s & kOpaque) | (Div255(((s >> 16) & 255) * paint.brightR) << 16) |
         (Div255(((s >> 8) & 255) * paint.brightG) << 8) | Div255((s & 255) * paint.brightB);
}

// The kernel mode of a brush; false when a draw would change nothing (a
// blend parameter of 0).
bool CurrentMode(const Brush& brush, Mode* mode);
// The kernel and paint of a brush; false when the draw would change nothing.
// With `brighten` false the kernel leaves the brightness to whoever prepared
// the samples. `rows`, when asked for, gets the whole-draw kernel of an
// unturned sampler.
bool PreparePaint(const Brush& brush, bool transparent, Sampler s, RowFn* fn, Paint* paint, bool brighten = true,
                  RowsFn* rows = nullptr);
// A solid colour (boxes, circles, lines) with brightness applied once.
bool PrepareSolid(const Brush& brush, Color color, RowFn* fn, Paint* paint);
// The eight-pixel kernels of a keyed picture (`keyed`, `flag` = flashed) or
// a flashed draw (`flag` = transparent); false (nothing changed) when this
// processor has none.
bool PickPlainKernels(bool keyed, bool bright, bool flag, Sampler s, RowFn* fn, RowsFn* rows);
// d[i] += add[i] for i in [0, n), each byte saturating at 255.
void AddBytes(Color* d, const Color* add, int n);
// out[i] = columns[column of picture point first + i * dux] for i in [0, n).
void SpreadColumns(const Color* columns, int64_t first, int64_t dux, int n, Color* out);

// ---- raster geometry (graphics_raster.cpp) ------------------------------------------

// Picture points are 32.32 fixed point with the low 16 bits always zero:
// 16 bits of fraction are ample (a 640-pixel span drifts by under 1/100 of a
// pixel) and let the eight-pixel kernels step in 32-bit lanes.
inline constexpr int kFractionBits = 16;
inline constexpr int64_t kFixedGrain = int64_t{1} << (32 - kFractionBits);
int64_t ToFixed(double v);
// floor and ceil of the bounded values the turned draw works with.
inline int64_t Floor(double x) {
  const auto t = static_cast<int64_t>(x);
  return t - (static_cast<double>(t) > x);
}
inline int64_t Ceil(double x) {
  const auto t = static_cast<int64_t>(x);
  return t + (static_cast<double>(t) < x);
}
// The point a mirror maps u to: its column c becomes size - 1 - c.
inline int64_t Mirrored(int64_t u, int size) { return (int64_t{size} << 32) - kFixedGrain - u; }

// The picture as a draw source, and the range of picture points worth
// sampling: its pixels with alpha > 0 when transparency is on (outside them
// nothing would change), else all of it.
struct Mapped {
  Source src;
  int64_t uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  bool keyed = false;  // drawn with transparency, every pixel clear or solid
  // Every pixel sampled is drawn whole: transparency is off, or the picture
  // has no pixel that is not solid.
  bool solid = false;
};
bool PrepareSource(const Brush& brush, Picture* p, bool transparent, Mapped* m);
// A keyed picture drawn plainly by the eight-pixel kernels takes their
// keyed variants (see Put8).
void UseKeyedKernels(const Brush& brush, const Mapped& m, bool flashed, Sampler s, RowFn* fn, RowsFn* rows);

// An affine map from target pixels to picture points: pixel (ox + i, oy + r)
// samples (u0 + i * dux + r * duy, v0 + i * dvx + r * dvy).
struct Affine {
  int ox = 0, oy = 0;
  int64_t u0 = 0, v0 = 0, dux = 0, dvx = 0, duy = 0, dvy = 0;
};
Sampler AffineSampler(const Brush& brush, const Affine& a, bool transparent);
// Whether an affine draw runs through the repeated rows.
bool RepeatsRows(const Affine& a, Sampler s);
// Draws the mapped picture over the rows [y1, y2) and columns [x1, x2) of
// the canvas (already inside the clip). A `flash` above 0 makes it a flashed
// draw (see PutFlashed8), which the caller has made sure fuses.
void RasterAffine(const Canvas& c, const Brush& brush, const Mapped& m, const Affine& a, int x1, int y1, int x2,
                  int y2, bool transparent, uint32_t flash = 0);

// Coordinates beyond this are refused by the corner and line draws (their
// integer edge tests would overflow); no sensible draw comes near it.
inline constexpr int kMaxCoordinate = 1 << 20;
inline bool CoordinateOk(int v) { return v > -kMaxCoordinate && v < kMaxCoordinate; }

struct Vertex {
  int64_t x, y;  // doubled, so pixel centres (2 px + 1) are integers
  double u, v;
};
// One triangle of the four-corner draw.
void RasterTriangle(const Canvas& c, const Mapped& m, Vertex p0, Vertex p1, Vertex p2, RowFn fn, Paint paint);

// The solid shapes, cut to the canvas: boxes cover [x1, x2) x [y1, y2)
// (corners in order), circles the pixels within radius + 1/2 of the centre,
// lines run from the first point up to the second, leaving it out.
void RasterBox(const Canvas& c, int x1, int y1, int x2, int y2, bool filled, RowFn fn, const Paint& paint);
void RasterCircle(const Canvas& c, int cx, int cy, int radius, bool filled, RowFn fn, const Paint& paint);
void RasterLine(const Canvas& c, int x1, int y1, int x2, int y2, RowFn fn, const Paint& paint);

// ---- draw commands and the band replay (graphics_bands.cpp) ---------------------

// Where the four corners of a corner draw land, doubled as in Vertex; they
// take the picture's own corners, top left, top right, bottom right, bottom
// left. A frame records thousands of draws, so a command stays small.
struct CornerPoints {
  int32_t x[4], y[4];
  Vertex At(int i, const Source& src) const {
    const double u = i == 1 || i == 2 ? src.w : 0, v = i >= 2 ? src.h : 0;
    return Vertex{x[i], y[i], u, v};
  }
};

// One draw made ready: everything it needs to be drawn at once, or later over
// any band of the target's rows (every draw puts exactly the pixels of the
// whole draw inside whatever clip it is given).
struct DrawCommand {
  enum class Kind : uint8_t { Mapped, Corners, Box, Circle, Line, Clear };
  Kind kind = Kind::Clear;
  bool screen = false;  // drawn onto the screen (which may be drawn in bands)
  bool transparent = false;
  bool filled = false;
  uint32_t flash = 0;
  Brush brush;
  Canvas canvas;           // the target and the clip the draw was given
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Mapped: the rectangle drawn; shapes: their points
  int radius = 0;
  Color color = 0;
  Mapped m;
  union {
    Affine a = {};        // Mapped
    CornerPoints corners;  // Corners
  };
  // Pixels a command draws that belong to no picture (composed text), kept
  // until it is drawn.
  std::shared_ptr<const std::vector<Color>> pixels;
};

// Draws a command over the rows [rowFrom, rowTo) of its canvas' clip.
void RunCommand(const DrawCommand& cmd, int rowFrom, int rowTo);
// Draws a command now, or records it for the band replay of the screen.
void Submit(const DrawCommand& cmd);
// Draws every recorded screen command: anything that reads the screen, draws
// into a picture or frees one calls this first.
void FlushBands();

}  // namespace platform::render
