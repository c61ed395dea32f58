// The row kernels' common words, shared by the plain kernels
// (graphics_kernels.cpp) and their eight-pixel half (graphics_kernels_avx2.cpp,
// built for processors with AVX2 and run only on them). Not for game code.
//
// Each row of a draw runs one kernel chosen per draw: blend mode,
// transparency, brightness and sampling are template arguments, so the inner
// loop holds no tests of the draw state. Every kernel width gives the very
// same pixels as the plain loops.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// The eight-pixel kernels exist on x86 builds with GCC or clang; whether the
// processor can run them is asked when the program starts.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KELVARIN_AVX2 1
#else
#define KELVARIN_AVX2 0
#endif

namespace platform::render {

inline constexpr Color kOpaque = 0xFF000000u;

enum class Mode { None, Alpha, Add, AddFull };
// Copy: unscaled rows; AxisX: scaled along rows only; Affine: any turn;
// Bilinear: any turn, mixed; BilinearAxis: unturned, mixed, drawn plainly
// (the final stretch of the frame); Solid: one colour.
enum class Sampler { Copy, AxisX, Affine, Bilinear, BilinearAxis, Solid };

struct Source {
  const Color* px = nullptr;
  int stride = 0;
  int w = 0, h = 0;
};

// Everything a row kernel needs that stays the same over one draw.
struct Paint {
  uint32_t param = 255;
  uint32_t flash = 0;  // a flashed draw's second, additive strength (see PutFlashed8)
  Color solid = 0;
  uint32_t brightR = 255, brightG = 255, brightB = 255;
  Source src;
  int64_t du = 0, dv = 0;  // step from one target pixel to the next

  void SetSource(const Source& source, int64_t stepU, int64_t stepV) {
    src = source;
    du = stepU;
    dv = stepV;
  }
};

// Draws n target pixels from d on; the first samples picture point (u, v)
// (32.32 fixed point) and each next one steps by (paint.du, paint.dv).
using RowFn = void (*)(Color* d, int n, int64_t u, int64_t v, const Paint& paint);

// The rows of an unturned draw in one call, so small sprites do not pay a
// kernel call and its set-up per row: `rows` rows of n pixels from d on,
// `stride` apart, row r sampling picture point (u, v + r * dv) on and drawn
// when that lies within [vMin, vMax].
using RowsFn = void (*)(Color* d, int stride, int rows, int n, int64_t u, int64_t v, int64_t dv, int64_t vMin,
                        int64_t vMax, const Paint& paint);

#if KELVARIN_AVX2
// The eight-pixel half. Call only when the processor has AVX2.
namespace avx2 {

// The row kernel, and the whole-draw kernel of unturned samplers (nullptr
// for the others and for the bilinear samplers, which have none here).
RowFn PickRow(Mode mode, bool transparent, bool bright, Sampler s);
RowsFn PickRows(Mode mode, bool transparent, bool bright, Sampler s);
// The kernels of a draw with blend none that is flashed (see PutFlashed8)
// or of a keyed picture (see Put8): with `keyed`, `flag` says flashed, else
// it says transparent.
void PickPlain(bool keyed, bool bright, bool flag, Sampler s, RowFn* fn, RowsFn* rows);
// out[k] = the bilinear mix down of r0[k] and r1[k] at fy, as 16-bit lanes
// (see MixColumns), for k in [0, count), count a multiple of four.
void MixColumns(const Color* r0, const Color* r1, uint64_t* out, int count, uint32_t fy);
// d[i] += add[i] for i in [0, n), each byte saturating at 255.
void AddBytes(Color* d, const Color* add, int n);
// out[i] = columns[column of point first + i * dux] for the leading whole
// groups of eight of [0, n), |dux| at most one column; returns how many.
int SpreadColumns(const Color* columns, int64_t first, int64_t dux, int n, Color* out);

}  // namespace avx2
#endif

}  // namespace platform::render
