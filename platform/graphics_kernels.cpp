// The row kernels: one source pixel onto one target pixel by the blend
// rules, four pixels at a time with SSE2 (every x86-64), and the choice of
// kernel for each draw; the eight-pixel half is graphics_kernels_avx2.cpp.
// The vector and the plain loops give the very same pixels.
#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KELVARIN_VECTOR 1
#else
#define KELVARIN_VECTOR 0
#endif

#include "platform/graphics_internal.h"
#include "platform/graphics_render.h"

namespace platform::render {
namespace {

// 0 plain loops, 1 SSE2 (four pixels a step), 2 AVX2 (eight).
int DetectKernelLevel() {
#if KELVARIN_AVX2
  __builtin_cpu_init();  // this runs from a static initialiser
  if (__builtin_cpu_supports("avx2")) return 2;
#endif
  return KELVARIN_VECTOR ? 1 : 0;
}
const int g_bestKernelLevel = DetectKernelLevel();

// One source pixel onto one target pixel.
template <Mode M, bool T, bool Br>
inline void Put(Color* d, Color s, const Paint& paint) {
  uint32_t w = 255;
  if constexpr (T) {
    const uint32_t a = s >> 24;
    if (a == 0) return;
    if constexpr (M == Mode::Alpha || M == Mode::Add) {
      w = Div255(a * paint.param);
      if (w == 0) return;
    } else {
      w = a;
    }
  } else if constexpr (M == Mode::Alpha || M == Mode::Add) {
    w = paint.param;
  }
  if constexpr (Br) s = Brighten(s, paint);
  if constexpr (M == Mode::Add || M == Mode::AddFull) {
    uint64_t add = Spread(s | kOpaque);
    if (w != 255) add = Div255Lanes(add * w);
    *d = Pack(SaturateLanes(Spread(*d) + add));
  } else {
    if (w == 255) {
      *d = s | kOpaque;
      return;
    }
    *d = Pack(Div255Lanes(Spread(*d) * (255 - w) + Spread(s | kOpaque) * w));
  }
}

#if KELVARIN_VECTOR
// Div255 in 16-bit lanes: ((x + 128) * 257) >> 16 equals the
// (t + (t >> 8)) >> 8 of Div255 for every t = x + 128 below 65536.
inline __m128i Div255x8(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Brighten for four pixels: the factors of B, G, R in 16-bit lanes and 255
// for alpha, which keeps it (round(a * 255 / 255) = a).
inline __m128i BrightFactors4(const Paint& paint) {
  const auto b = static_cast<int16_t>(paint.brightB), g_ = static_cast<int16_t>(paint.brightG);
  const auto r = static_cast<int16_t>(paint.brightR);
  return _mm_setr_epi16(b, g_, r, 255, b, g_, r, 255);
}
inline __m128i Brighten4(__m128i s, __m128i factors) {
  const __m128i zero = _mm_setzero_si128();
  return _mm_packus_epi16(Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factors)),
                          Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factors)));
}

// Put for four pixels at once, the same arithmetic in 16-bit lanes.
template <Mode M, bool T>
struct Put4 {
  __m128i param;  // p in the low 16 bits of each 32-bit lane
  explicit Put4(const Paint& paint) : param(_mm_set1_epi32(static_cast<int>(paint.param))) {}

  __attribute__((always_inline)) void operator()(Color* d, __m128i s) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
    auto* dp = reinterpret_cast<__m128i*>(d);
    __m128i w4;
    if constexpr (T) {
      const __m128i a = _mm_srli_epi32(s, 24);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
      if constexpr (M == Mode::Alpha || M == Mode::Add) {
        w4 = Div255x8(_mm_mullo_epi16(a, param));
      } else {
        if constexpr (M == Mode::None) {
          if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) {
            _mm_storeu_si128(dp, s);
            return;
          }
        }
        w4 = a;
      }
    } else {
      if constexpr (M == Mode::None) {
        _mm_storeu_si128(dp, _mm_or_si128(s, opaque));
        return;
      } else if constexpr (M == Mode::AddFull) {
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), _mm_or_si128(s, opaque)));
        return;
      } else {
        w4 = param;
      }
    }
    s = _mm_or_si128(s, opaque);
    const __m128i pairs = _mm_or_si128(w4, _mm_slli_epi32(w4, 16));
    const __m128i wLo = _mm_unpacklo_epi32(pairs, pairs);
    const __m128i wHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i sLo = _mm_unpacklo_epi8(s, zero);
    const __m128i sHi = _mm_unpackhi_epi8(s, zero);
    const __m128i dv = _mm_loadu_si128(dp);
    if constexpr (M == Mode::Add || M == Mode::AddFull) {
      const __m128i add =
          _mm_packus_epi16(Div255x8(_mm_mullo_epi16(sLo, wLo)), Div255x8(_mm_mullo_epi16(sHi, wHi)));
      _mm_storeu_si128(dp, _mm_adds_epu8(dv, add));
    } else {
      const __m128i c255 = _mm_set1_epi16(255);
      const __m128i dLo = _mm_unpacklo_epi8(dv, zero);
      const __m128i dHi = _mm_unpackhi_epi8(dv, zero);
      const __m128i rLo =
          Div255x8(_mm_add_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(c255, wLo)), _mm_mullo_epi16(sLo, wLo)));
      const __m128i rHi =
          Div255x8(_mm_add_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(c255, wHi)), _mm_mullo_epi16(sHi, wHi)));
      _mm_storeu_si128(dp, _mm_packus_epi16(rLo, rHi));
    }
  }
};
#endif


// One step of bilinear mixing on spread pixels: a + (b - a) * f / 256.
inline uint64_t LerpLanes(uint64_t a, uint64_t b, uint32_t f) {
  return ((a * (256 - f) + b * f + kLaneRound) >> 8) & kLaneLow;
}

// Bilinear sample at picture point (u, v) (32.32, pixel centres at +0.5):
// down, then across, each step rounded to 8 bits. With `Weighted` (drawing
// with transparency) and neighbours of differing alpha, colours are weighted
// by their alpha so the transparent colour never bleeds into the edge.
template <bool Weighted>
Color SampleBilinear(const Source& src, int64_t u, int64_t v) {
  const int64_t us = u - (int64_t{1} << 31);
  const int64_t vs = v - (int64_t{1} << 31);
  const int x0 = std::clamp(FixedToInt(us), 0, src.w - 1);
  const int y0 = std::clamp(FixedToInt(vs), 0, src.h - 1);
  const int x1 = std::clamp(FixedToInt(us) + 1, 0, src.w - 1);
  const int y1 = std::clamp(FixedToInt(vs) + 1, 0, src.h - 1);
  const uint32_t fx = static_cast<uint32_t>(us >> 24) & 255;
  const uint32_t fy = static_cast<uint32_t>(vs >> 24) & 255;
  const Color* r0 = src.px + static_cast<size_t>(y0) * src.stride;
  const Color* r1 = src.px + static_cast<size_t>(y1) * src.stride;
  const Color p[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
  if (!Weighted || ((p[0] ^ p[1]) | (p[0] ^ p[2]) | (p[0] ^ p[3])) >> 24 == 0) {
    const uint64_t left = LerpLanes(Spread(p[0]), Spread(p[2]), fy);
    const uint64_t right = LerpLanes(Spread(p[1]), Spread(p[3]), fy);
    return Pack(LerpLanes(left, right, fx));
  }
  const uint64_t wt[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};  // sum 65536
  uint64_t alphaSum = 0;
  for (int k = 0; k < 4; ++k) alphaSum += wt[k] * (p[k] >> 24);
  if (alphaSum == 0) return 0;
  Color out = static_cast<Color>((alphaSum + 32768) >> 16) << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    uint64_t sum = alphaSum / 2;
    for (int k = 0; k < 4; ++k) sum += wt[k] * (p[k] >> 24) * ((p[k] >> shift) & 255);
    out |= static_cast<Color>(sum / alphaSum) << shift;
  }
  return out;
}

// Draws n target pixels from d on; the first samples picture point (u, v)

// The picture's two rows around v mixed column by column (the first step of
// SampleBilinear), for the columns a row of n pixels from u (stepping du)
// reaches. Entry x + 1 holds column x, clamped into the picture, for x from
// -1 to w, so a pixel's two columns are entries x + 1 and x + 2 whatever its
// place.
const uint64_t* MixColumns(const Source& src, int64_t u, int64_t v, int64_t du, int n) {
  std::vector<uint64_t>& mixed = ThreadScratch().mixedColumns;  // grows to the widest picture, then stays
  if (mixed.size() < static_cast<size_t>(src.w) + 2) mixed.resize(static_cast<size_t>(src.w) + 2);
  const int64_t vs = v - (int64_t{1} << 31);
  const int y0 = std::clamp(FixedToInt(vs), 0, src.h - 1);
  const int y1 = std::clamp(FixedToInt(vs) + 1, 0, src.h - 1);
  const uint32_t fy = static_cast<uint32_t>(vs >> 24) & 255;
  const int64_t firstU = u - (int64_t{1} << 31), lastU = firstU + (n - 1) * du;
  const int from = std::clamp(FixedToInt(std::min(firstU, lastU)), -1, src.w) + 1;
  const int to = std::clamp(FixedToInt(std::max(firstU, lastU)) + 1, -1, src.w) + 1;
  const Color* r0 = src.px + static_cast<ptrdiff_t>(y0) * src.stride;
  const Color* r1 = src.px + static_cast<ptrdiff_t>(y1) * src.stride;
  uint64_t* out = mixed.data();
  auto mixOne = [&](int entry) {
    const int x = std::clamp(entry - 1, 0, src.w - 1);
    out[entry] = LerpLanes(Spread(r0[x]), Spread(r1[x]), fy);
  };
  int entry = from;
  if (entry == 0 && entry <= to) mixOne(entry++);
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    const int run = (std::min(to, src.w) - entry + 1) / 4 * 4;
    if (run > 0) {
      avx2::MixColumns(r0 + entry - 1, r1 + entry - 1, out + entry, run, fy);
      entry += run;
    }
  }
#endif
  while (entry <= to) mixOne(entry++);
  return out;
}

template <Mode M, bool T, bool Br, Sampler S>
void DrawRow(Color* d, int n, int64_t u, int64_t v, const Paint& paint) {
  const Source& src = paint.src;
  const int64_t du = paint.du, dv = paint.dv;
  if constexpr (S == Sampler::Solid && M == Mode::None) {
    std::fill(d, d + n, paint.solid | kOpaque);
    return;
  }
  const Color* row = src.px + (S == Sampler::Copy || S == Sampler::AxisX
                                   ? static_cast<ptrdiff_t>(FixedToInt(v)) * src.stride
                                   : 0);
  if constexpr (S == Sampler::Copy) row += FixedToInt(u);
  // Unturned bilinear rows mix the two picture rows once per column (see
  // MixColumns), then each target pixel mixes two neighbouring columns.
  const uint64_t* columns = nullptr;
  if constexpr (S == Sampler::BilinearAxis) columns = MixColumns(src, u, v, du, n);
  // The next sample, stepping along the span.
  auto fetch = [&]() __attribute__((always_inline)) -> Color {
    Color c;
    if constexpr (S == Sampler::Copy) {
      c = *row++;
    } else if constexpr (S == Sampler::AxisX) {
      c = row[FixedToInt(u)];
      u += du;
    } else if constexpr (S == Sampler::Affine) {
      c = src.px[static_cast<ptrdiff_t>(FixedToInt(v)) * src.stride + FixedToInt(u)];
      u += du;
      v += dv;
    } else if constexpr (S == Sampler::Bilinear) {
      c = SampleBilinear<T>(src, u, v);
      u += du;
      v += dv;
    } else if constexpr (S == Sampler::BilinearAxis) {
      const int64_t us = u - (int64_t{1} << 31);
      const int x = FixedToInt(us);  // -1 to w - 1 inside the span
      const uint32_t fx = static_cast<uint32_t>(us >> 24) & 255;
      c = Pack(LerpLanes(columns[x + 1], columns[x + 2], fx));
      u += du;
    } else {
      c = paint.solid;
    }
    return c;
  };
  int i = 0;
#if KELVARIN_VECTOR
  if (g_kernelLevel >= 1) {
    const Put4<M, T> put4(paint);
    const __m128i factors = BrightFactors4(paint);
    for (; i + 4 <= n; i += 4) {
      __m128i s;
      if constexpr (S == Sampler::Copy) {
        s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        row += 4;
      } else if constexpr (S == Sampler::Solid) {
        s = _mm_set1_epi32(static_cast<int>(paint.solid));
      } else {
        const Color c0 = fetch();
        const Color c1 = fetch();
        const Color c2 = fetch();
        const Color c3 = fetch();
        s = _mm_setr_epi32(static_cast<int>(c0), static_cast<int>(c1), static_cast<int>(c2), static_cast<int>(c3));
      }
      if constexpr (Br) s = Brighten4(s, factors);
      put4(d + i, s);
    }
  }
#endif
  for (; i < n; ++i) Put<M, T, Br>(d + i, fetch(), paint);
}

template <Mode M, bool T, bool Br>
RowFn PickSampler(Sampler s) {
  switch (s) {
    case Sampler::Copy: return &DrawRow<M, T, Br, Sampler::Copy>;
    case Sampler::AxisX: return &DrawRow<M, T, Br, Sampler::AxisX>;
    case Sampler::Affine: return &DrawRow<M, T, Br, Sampler::Affine>;
    case Sampler::Bilinear: return &DrawRow<M, T, Br, Sampler::Bilinear>;
    case Sampler::BilinearAxis: return &DrawRow<M, false, Br, Sampler::BilinearAxis>;
    case Sampler::Solid: return &DrawRow<M, false, false, Sampler::Solid>;
  }
  return nullptr;
}

template <Mode M>
RowFn PickFlags(bool transparent, bool bright, Sampler s) {
  if (transparent) return bright ? PickSampler<M, true, true>(s) : PickSampler<M, true, false>(s);
  return bright ? PickSampler<M, false, true>(s) : PickSampler<M, false, false>(s);
}

template <RowFn Row>
__attribute__((flatten)) void DrawRows(Color* d, int stride, int rows, int n, int64_t u, int64_t v, int64_t dv,
                                       int64_t vMin, int64_t vMax, const Paint& paint) {
  for (int r = 0; r < rows; ++r, v += dv, d += stride) {
    if (v >= vMin && v <= vMax) Row(d, n, u, v, paint);
  }
}

template <Mode M, bool T, bool Br>
RowsFn PickRows(Sampler s) {
  if (s == Sampler::Copy) return &DrawRows<&DrawRow<M, T, Br, Sampler::Copy>>;
  if (s == Sampler::AxisX) return &DrawRows<&DrawRow<M, T, Br, Sampler::AxisX>>;
  return nullptr;
}

template <Mode M>
RowsFn PickRowsFlags(bool transparent, bool bright, Sampler s) {
  if (transparent) return bright ? PickRows<M, true, true>(s) : PickRows<M, true, false>(s);
  return bright ? PickRows<M, false, true>(s) : PickRows<M, false, false>(s);
}

}  // namespace

int g_kernelLevel = g_bestKernelLevel;

bool CurrentMode(const Brush& brush, Mode* mode) {
  const int p = brush.param;
  *mode = Mode::None;
  if (brush.blend == Blend::Alpha && p < 255) *mode = Mode::Alpha;
  if (brush.blend == Blend::Add) *mode = p < 255 ? Mode::Add : Mode::AddFull;
  return *mode == Mode::None || p > 0;
}

bool PreparePaint(const Brush& brush, bool transparent, Sampler s, RowFn* fn, Paint* paint, bool brighten,
                  RowsFn* rows) {
  Mode mode = Mode::None;
  if (!CurrentMode(brush, &mode)) return false;
  paint->param = static_cast<uint32_t>(brush.param);
  paint->brightR = brush.brightR;
  paint->brightG = brush.brightG;
  paint->brightB = brush.brightB;
  const bool bright = brighten && brush.bright && s != Sampler::Solid;
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    // The eight-pixel half has no bilinear samplers: those stay plain.
    if (RowFn wide = avx2::PickRow(mode, transparent, bright, s); wide != nullptr) {
      *fn = wide;
      if (rows != nullptr) *rows = avx2::PickRows(mode, transparent, bright, s);
      return true;
    }
  }
#endif
  switch (mode) {
    case Mode::None: *fn = PickFlags<Mode::None>(transparent, bright, s); break;
    case Mode::Alpha: *fn = PickFlags<Mode::Alpha>(transparent, bright, s); break;
    case Mode::Add: *fn = PickFlags<Mode::Add>(transparent, bright, s); break;
    case Mode::AddFull: *fn = PickFlags<Mode::AddFull>(transparent, bright, s); break;
  }
  if (rows != nullptr) {
    switch (mode) {
      case Mode::None: *rows = PickRowsFlags<Mode::None>(transparent, bright, s); break;
      case Mode::Alpha: *rows = PickRowsFlags<Mode::Alpha>(transparent, bright, s); break;
      case Mode::Add: *rows = PickRowsFlags<Mode::Add>(transparent, bright, s); break;
      case Mode::AddFull: *rows = PickRowsFlags<Mode::AddFull>(transparent, bright, s); break;
    }
  }
  return true;
}

bool PrepareSolid(const Brush& brush, Color color, RowFn* fn, Paint* paint) {
  if (!PreparePaint(brush, false, Sampler::Solid, fn, paint)) return false;
  paint->solid = brush.bright ? Brighten(color | kOpaque, *paint) : (color | kOpaque);
  return true;
}

bool PickPlainKernels(bool keyed, bool bright, bool flag, Sampler s, RowFn* fn, RowsFn* rows) {
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    avx2::PickPlain(keyed, bright, flag, s, fn, rows);
    return true;
  }
#else
  (void)keyed;
  (void)bright;
  (void)flag;
  (void)s;
  (void)fn;
  (void)rows;
#endif
  return false;
}

void AddBytes(Color* d, const Color* add, int n) {
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    avx2::AddBytes(d, add, n);
    return;
  }
#endif
  int i = 0;
#if KELVARIN_VECTOR
  if (g_kernelLevel >= 1) {
    for (; i + 4 <= n; i += 4) {
      auto* dp = reinterpret_cast<__m128i*>(d + i);
      const __m128i av = _mm_loadu_si128(reinterpret_cast<const __m128i*>(add + i));
      _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), av));
    }
  }
#endif
  for (; i < n; ++i) d[i] = Pack(SaturateLanes(Spread(d[i]) + Spread(add[i])));
}

void SpreadColumns(const Color* columns, int64_t first, int64_t dux, int n, Color* out) {
  int i = 0;
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2 && dux >= -(int64_t{1} << 32) && dux <= (int64_t{1} << 32)) {
    i = avx2::SpreadColumns(columns, first, dux, n, out);
  }
#endif
  for (int64_t at = first + i * dux; i < n; ++i, at += dux) out[i] = columns[FixedToInt(at)];
}

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

}  // namespace platform::render

namespace platform::gfx {

int BestKernelLevel() { return render::g_bestKernelLevel; }
void SetKernelLevel(int level) {
  render::FlushBands();  // the recorded draws were meant for the level they were made at
  render::g_kernelLevel = std::clamp(level, 0, render::g_bestKernelLevel);
}

}  // namespace platform::gfx
