// The row kernels eight pixels at a time, for processors with AVX2. This
// file alone is built for that processor level and is only called when the
// processor has it (chosen when the program starts); the pixels are
// identical to the narrower loops of graphics_kernels.cpp.
//
// Everything here has internal linkage and uses no shared inline helper, so
// no code built for AVX2 can stand in for a plain copy elsewhere.
#include "platform/graphics_kernels.h"

#if KELVARIN_AVX2
#ifndef __AVX2__
#error "graphics_kernels_avx2.cpp must be built with -mavx2"
#endif

#include <immintrin.h>

#include <cstddef>

namespace platform::render::avx2 {
namespace {

inline int FixedToInt(int64_t f) { return static_cast<int>(f >> 32); }
inline int Min(int a, int b) { return a < b ? a : b; }

inline __m256i Div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Byte shuffles that copy one byte of each pixel into the four 16-bit
// channel lanes of that pixel, for the pixels that unpacklo (`kLowHalf`) and
// unpackhi take from each 128-bit half. `from` is the byte within the pixel.
#define KELVARIN_SPREAD_BYTE(from, first)                                                                   \
  _mm256_setr_epi8(first + from, -1, first + from, -1, first + from, -1, first + from, -1, first + 4 + from, \
                   -1, first + 4 + from, -1, first + 4 + from, -1, first + 4 + from, -1, first + from, -1,     \
                   first + from, -1, first + from, -1, first + from, -1, first + 4 + from, -1, first + 4 + from, \
                   -1, first + 4 + from, -1, first + 4 + from, -1)

// Brighten for eight pixels (see Brighten4).
inline __m256i BrightFactors8(const Paint& paint) {
  const auto b = static_cast<int16_t>(paint.brightB), g_ = static_cast<int16_t>(paint.brightG);
  const auto r = static_cast<int16_t>(paint.brightR);
  return _mm256_setr_epi16(b, g_, r, 255, b, g_, r, 255, b, g_, r, 255, b, g_, r, 255);
}
__attribute__((always_inline)) inline __m256i Brighten8(__m256i s, __m256i factors) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), factors)),
                             Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), factors)));
}

// Eight source pixels over eight target pixels `dv`; returns the new target.
template <Mode M, bool T>
__attribute__((always_inline)) inline __m256i Blend8(__m256i dv, __m256i s, __m256i param) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  __m256i wLo, wHi;  // the weight of each pixel in its four channel lanes
  if constexpr (T) {
    if constexpr (M == Mode::Alpha || M == Mode::Add) {
      const __m256i w8 = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi32(s, 24), param));
      wLo = _mm256_shuffle_epi8(w8, KELVARIN_SPREAD_BYTE(0, 0));
      wHi = _mm256_shuffle_epi8(w8, KELVARIN_SPREAD_BYTE(0, 8));
    } else {
      wLo = _mm256_shuffle_epi8(s, KELVARIN_SPREAD_BYTE(3, 0));
      wHi = _mm256_shuffle_epi8(s, KELVARIN_SPREAD_BYTE(3, 8));
    }
  } else {
    if constexpr (M == Mode::None) {
      return _mm256_or_si256(s, opaque);
    } else if constexpr (M == Mode::AddFull) {
      return _mm256_adds_epu8(dv, _mm256_or_si256(s, opaque));
    } else {
      const __m256i pairs = _mm256_or_si256(param, _mm256_slli_epi32(param, 16));
      wLo = pairs;
      wHi = pairs;
    }
  }
  s = _mm256_or_si256(s, opaque);
  const __m256i sLo = _mm256_unpacklo_epi8(s, zero);
  const __m256i sHi = _mm256_unpackhi_epi8(s, zero);
  if constexpr (M == Mode::Add || M == Mode::AddFull) {
    const __m256i add =
        _mm256_packus_epi16(Div255x16(_mm256_mullo_epi16(sLo, wLo)), Div255x16(_mm256_mullo_epi16(sHi, wHi)));
    return _mm256_adds_epu8(dv, add);
  } else {
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i dLo = _mm256_unpacklo_epi8(dv, zero);
    const __m256i dHi = _mm256_unpackhi_epi8(dv, zero);
    const __m256i rLo = Div255x16(
        _mm256_add_epi16(_mm256_mullo_epi16(dLo, _mm256_sub_epi16(c255, wLo)), _mm256_mullo_epi16(sLo, wLo)));
    const __m256i rHi = Div255x16(
        _mm256_add_epi16(_mm256_mullo_epi16(dHi, _mm256_sub_epi16(c255, wHi)), _mm256_mullo_epi16(sHi, wHi)));
    return _mm256_packus_epi16(rLo, rHi);
  }
}

// Per pixel, `drawn` where the picture pixel `s` is solid, else `dv`: for
// pixels each wholly clear or solid, the top bit of the alpha decides, and
// that is the sign bit of the lane as a float.
__attribute__((always_inline)) inline __m256i PickSolid8(__m256i dv, __m256i drawn, __m256i s) {
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(dv), _mm256_castsi256_ps(drawn), _mm256_castsi256_ps(s)));
}

// Blend8 onto d[0..8) (brightened first with `Br`). Drawing plainly, eight
// pixels each either transparent or opaque (every pixel of a keyed sprite)
// each keep the target's pixel or take the picture's; with another blend,
// eight transparent pixels are skipped.
// With `K` (a keyed picture drawn plainly: every pixel clear or solid) the
// top bit of each pixel's alpha alone picks the target's pixel or the
// picture's.
template <Mode M, bool T, bool Br, bool K = false>
__attribute__((always_inline)) inline void Put8(Color* d, __m256i s, __m256i param,
                                                                 __m256i factors) {
  auto* dp = reinterpret_cast<__m256i*>(d);
  if constexpr (K) {
    static_assert(T && M == Mode::None);
    const __m256i drawn = Br ? Brighten8(s, factors) : s;
    _mm256_storeu_si256(dp, PickSolid8(_mm256_loadu_si256(dp), drawn, s));
    return;
  }
  if constexpr (T && M == Mode::None) {
    // Eight pixels each clear or solid (all of a keyed sprite's) take one
    // path whatever their mix, so the edges of sprites, where the mix
    // changes from row to row, cost no mispredicted branches.
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i solid = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
    const __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    if constexpr (Br) s = Brighten8(s, factors);
    if (_mm256_movemask_epi8(_mm256_or_si256(clear, solid)) == -1) {
      _mm256_storeu_si256(dp, _mm256_blendv_epi8(_mm256_loadu_si256(dp), s, solid));
      return;
    }
  } else if constexpr (T) {
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    if (_mm256_movemask_epi8(clear) == -1) return;
    if constexpr (Br) s = Brighten8(s, factors);
  }
  if constexpr (!T && Br) s = Brighten8(s, factors);
  if constexpr (!T && M == Mode::None) {
    _mm256_storeu_si256(dp, Blend8<M, T>(s, s, param));
  } else {
    _mm256_storeu_si256(dp, Blend8<M, T>(_mm256_loadu_si256(dp), s, param));
  }
}

// The last `rest` (1-7) pixels of a row: masked loads and stores keep the
// pixels beyond the row untouched.
template <Mode M, bool T, bool Br>
inline void PutTail(Color* d, __m256i sv, int rest, __m256i param, __m256i factors) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
  if constexpr (Br) sv = Brighten8(sv, factors);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, Blend8<M, T>(dv, sv, param));
}

// A flashed draw (DrawPictureRotatedFlashed): Put8 of blend none, and then
// Put8 of an additive blend at the flash strength over what it left, both
// in registers with one store. Additive at 255 is the same as at any other
// strength with the weight worked out (a * 255 / 255 rounds back to a), so
// one additive step serves every strength.
template <bool T, bool Br, bool K = false>
__attribute__((always_inline)) inline void PutFlashed8(Color* d, __m256i s, __m256i param,
                                                                        __m256i flash, __m256i factors) {
  auto* dp = reinterpret_cast<__m256i*>(d);
  __m256i drawn;
  if constexpr (K) {
    // A keyed pixel adds its colour at the full flash strength where it is
    // solid (its weight being 255 * flash / 255) and nothing where clear.
    static_assert(T);
    const __m256i shown = Br ? Brighten8(s, factors) : s;
    drawn = PickSolid8(_mm256_loadu_si256(dp), shown, s);
    const __m256i added = Blend8<Mode::Add, false>(_mm256_setzero_si256(), shown, flash);
    _mm256_storeu_si256(dp, _mm256_adds_epu8(drawn, _mm256_and_si256(added, _mm256_srai_epi32(s, 31))));
    return;
  } else if constexpr (T) {
    // As Put8: clear and solid pixels in any mix take one path (clear ones
    // then add nothing, their weight being 0).
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i solid = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255));
    const __m256i clear = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
    if constexpr (Br) s = Brighten8(s, factors);
    if (_mm256_movemask_epi8(_mm256_or_si256(clear, solid)) == -1) {
      drawn = _mm256_blendv_epi8(_mm256_loadu_si256(dp), s, solid);
    } else {
      drawn = Blend8<Mode::None, true>(_mm256_loadu_si256(dp), s, param);
    }
  } else {
    if constexpr (Br) s = Brighten8(s, factors);
    drawn = Blend8<Mode::None, false>(s, s, param);
  }
  _mm256_storeu_si256(dp, Blend8<Mode::Add, T>(drawn, s, flash));
}

template <bool T, bool Br>
inline void PutFlashedTail(Color* d, __m256i sv, int rest, __m256i param, __m256i flash,
                                            __m256i factors) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
  if constexpr (Br) sv = Brighten8(sv, factors);
  const __m256i drawn = Blend8<Mode::None, T>(dv, sv, param);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, Blend8<Mode::Add, T>(drawn, sv, flash));
}

// Put8 or PutTail of a plain draw, or with `F` of a flashed one.
template <Mode M, bool T, bool Br, bool F, bool K = false>
__attribute__((always_inline)) inline void PutEither8(Color* d, __m256i s, __m256i param,
                                                                       __m256i flash, __m256i factors) {
  if constexpr (F) {
    PutFlashed8<T, Br, K>(d, s, param, flash, factors);
  } else {
    Put8<M, T, Br, K>(d, s, param, factors);
  }
}
template <Mode M, bool T, bool Br, bool F>
__attribute__((always_inline)) inline void PutEitherTail(Color* d, __m256i s, int rest,
                                                                          __m256i param, __m256i flash,
                                                                          __m256i factors) {
  if constexpr (F) {
    PutFlashedTail<T, Br>(d, s, rest, param, flash, factors);
  } else {
    PutTail<M, T, Br>(d, s, rest, param, factors);
  }
}

// A row kernel: with `F` (only with blend none) the flashed draw's, with
// `K` (blend none, transparent) that of a keyed picture.
template <Mode M, bool T, bool Br, Sampler S, bool F = false, bool K = false>
void DrawRowAvx2(Color* d, int n, int64_t u, int64_t v, const Paint& paint) {
  static_assert(!F || (M == Mode::None && S != Sampler::Solid));
  static_assert(!K || (M == Mode::None && T && S != Sampler::Solid));
  const Source& src = paint.src;
  const int64_t du = paint.du, dv = paint.dv;
  const __m256i param = _mm256_set1_epi32(static_cast<int>(paint.param));
  const __m256i factors = Br ? BrightFactors8(paint) : _mm256_setzero_si256();
  const __m256i flash = _mm256_set1_epi32(static_cast<int>(paint.flash));
  int i = 0;
  if constexpr (S == Sampler::Solid) {
    const __m256i s = _mm256_set1_epi32(static_cast<int>(paint.solid));
    for (; i + 8 <= n; i += 8) Put8<M, false, false>(d + i, s, param, factors);
    if (i < n) PutTail<M, false, false>(d + i, s, n - i, param, factors);
  } else if constexpr (S == Sampler::Copy) {
    const Color* row = src.px + static_cast<ptrdiff_t>(FixedToInt(v)) * src.stride + FixedToInt(u);
    for (; i + 8 <= n; i += 8) {
      PutEither8<M, T, Br, F, K>(d + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i)), param,
                                 flash, factors);
    }
    if (i < n) {
      const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
      PutEitherTail<M, T, Br, F>(d + i, _mm256_maskload_epi32(reinterpret_cast<const int*>(row + i), mask), n - i,
                                 param, flash, factors);
    }
  } else {
    // A chunk of the row at a time: the picture offsets of its pixels are
    // worked out eight at a time in vector registers, the samples fetched
    // with plain loads (which beat the gather instruction), and then blended
    // eight at a time. Offsets of lanes past the end of the row are clamped
    // into the picture, so whole groups of eight can be fetched.
    constexpr int kChunk = 64;
    alignas(32) Color samples[kChunk];
    alignas(32) uint32_t offsets[kChunk];
    const Color* base = S == Sampler::AxisX ? src.px + static_cast<ptrdiff_t>(FixedToInt(v)) * src.stride : src.px;
    // Picture points in 16.16 (their low 16 bits are always zero, see
    // ToFixed), exact for every pixel inside the row; lanes past its end
    // may wrap, which the clamp below makes harmless.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const int32_t du16 = static_cast<int32_t>(du >> 16), dv16 = static_cast<int32_t>(dv >> 16);
    __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(u >> 16)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du16)));
    __m256i v8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(v >> 16)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv16)));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(du16) * 8u));
    const __m256i stepV = _mm256_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(dv16) * 8u));
    const __m256i stride = _mm256_set1_epi32(src.stride);
    const int lastOffset = S == Sampler::AxisX ? src.w - 1 : (src.h - 1) * src.stride + src.w - 1;
    const __m256i maxOffset = _mm256_set1_epi32(lastOffset);
    while (i < n) {
      const int count = Min(n - i, kChunk);
      for (int k = 0; k < count; k += 8) {
        __m256i at = _mm256_srli_epi32(u8, 16);
        if constexpr (S == Sampler::Affine) {
          at = _mm256_add_epi32(at, _mm256_mullo_epi32(_mm256_srli_epi32(v8, 16), stride));
          v8 = _mm256_add_epi32(v8, stepV);
        }
        u8 = _mm256_add_epi32(u8, stepU);
        at = _mm256_min_epu32(at, maxOffset);
        _mm256_store_si256(reinterpret_cast<__m256i*>(offsets + k), at);
        for (int j = 0; j < 8; ++j) samples[k + j] = base[offsets[k + j]];
      }
      int k = 0;
      for (; k + 8 <= count; k += 8) {
        PutEither8<M, T, Br, F, K>(d + i + k, _mm256_load_si256(reinterpret_cast<const __m256i*>(samples + k)),
                                   param, flash, factors);
      }
      if (k < count) {
        PutEitherTail<M, T, Br, F>(d + i + k, _mm256_load_si256(reinterpret_cast<const __m256i*>(samples + k)),
                                   count - k, param, flash, factors);
      }
      i += count;
    }
  }
}

// LerpLanes(Spread(r0[k]), Spread(r1[k]), fy) for k in [0, count), count a
// multiple of four: four columns a step.
void MixColumnsEight(const Color* r0, const Color* r1, uint64_t* out, int count, uint32_t fy) {
  // Bytes B, G, R, A of each pixel into the 16-bit lanes B, R, G, A of Spread.
  const __m256i spread = _mm256_setr_epi8(0, -1, 2, -1, 1, -1, 3, -1, 4, -1, 6, -1, 5, -1, 7, -1,  //
                                          8, -1, 10, -1, 9, -1, 11, -1, 12, -1, 14, -1, 13, -1, 15, -1);
  const __m256i keep = _mm256_set1_epi16(static_cast<int16_t>(256 - fy));
  const __m256i take = _mm256_set1_epi16(static_cast<int16_t>(fy));
  const __m256i round = _mm256_set1_epi16(128);
  for (int k = 0; k < count; k += 4) {
    const __m256i a = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k))), spread);
    const __m256i b = _mm256_shuffle_epi8(
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k))), spread);
    const __m256i mixed = _mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, take));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k), _mm256_srli_epi16(_mm256_add_epi16(mixed, round), 8));
  }
}

template <RowFn Row>
__attribute__((flatten)) void DrawRowsAvx2(Color* d, int stride, int rows, int n, int64_t u,
                                                            int64_t v, int64_t dv, int64_t vMin, int64_t vMax,
                                                            const Paint& paint) {
  for (int r = 0; r < rows; ++r, v += dv, d += stride) {
    if (v >= vMin && v <= vMax) Row(d, n, u, v, paint);
  }
}

// The kernels of a draw with blend none that is flashed (`F`, see
// PutFlashed8) or of a keyed picture (`K`, see Put8): the row kernel, and
// for unturned samplers the whole-draw one.
template <bool T, bool Br, bool F, bool K>
void PickPlainKernels(Sampler s, RowFn* fn, RowsFn* rows) {
  *rows = nullptr;
  switch (s) {
    case Sampler::Copy:
      *fn = &DrawRowAvx2<Mode::None, T, Br, Sampler::Copy, F, K>;
      *rows = &DrawRowsAvx2<&DrawRowAvx2<Mode::None, T, Br, Sampler::Copy, F, K>>;
      return;
    case Sampler::AxisX:
      *fn = &DrawRowAvx2<Mode::None, T, Br, Sampler::AxisX, F, K>;
      *rows = &DrawRowsAvx2<&DrawRowAvx2<Mode::None, T, Br, Sampler::AxisX, F, K>>;
      return;
    case Sampler::Affine: *fn = &DrawRowAvx2<Mode::None, T, Br, Sampler::Affine, F, K>; return;
    default: *fn = nullptr; return;
  }
}

using PickFn = void (*)(Sampler, RowFn*, RowsFn*);
// Flashed draws by [0][bright][transparent], keyed ones by [1][bright][flashed].
constexpr PickFn kPlainKernelPicks[2][2][2] = {
    {{&PickPlainKernels<false, false, true, false>, &PickPlainKernels<true, false, true, false>},
     {&PickPlainKernels<false, true, true, false>, &PickPlainKernels<true, true, true, false>}},
    {{&PickPlainKernels<true, false, false, true>, &PickPlainKernels<true, false, true, true>},
     {&PickPlainKernels<true, true, false, true>, &PickPlainKernels<true, true, true, true>}}};



// The first `count` (0-8) pixels, with masked loads and stores.
inline void AddBytesMaskedAvx2(Color* d, const Color* add, int count) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
  const __m256i av = _mm256_maskload_epi32(reinterpret_cast<const int*>(add), mask);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, _mm256_adds_epu8(dv, av));
}

// Every eight pixels are added, the picture's transparent stretches too
// (adding 0 changes nothing), and stored, even where the target is already
// saturated: a test to skip either costs more in mispredicted branches than
// it saves. The target's loads and stores are aligned (a first, masked step
// brings them there): a store that straddles two cache lines costs two.
void AddBytesAvx2(Color* d, const Color* add, int n) {
  int i = Min(n, static_cast<int>((0 - reinterpret_cast<uintptr_t>(d)) / sizeof(Color) % 8));
  if (i > 0) AddBytesMaskedAvx2(d, add, i);
  for (; i + 8 <= n; i += 8) {
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i));
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    _mm256_store_si256(dp, _mm256_adds_epu8(_mm256_load_si256(dp), av));
  }
  if (i < n) AddBytesMaskedAvx2(d + i, add + i, n - i);
}

// Eight pixels of a row stepping at most one column each cover at most
// eight neighbouring columns: those eight are loaded and shuffled into
// place. Picture points in 16.16 as in DrawRowAvx2.
int SpreadColumnsAvx2(const Color* columns, int64_t first, int64_t dux, int n, Color* out) {
  const int32_t du16 = static_cast<int32_t>(dux >> 16);
  __m256i u8 = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int32_t>(first >> 16)),
                                _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_epi32(du16)));
  const __m256i step = _mm256_set1_epi32(du16 * 8);
  int64_t at = first;
  int i = 0;
  for (; i + 8 <= n; i += 8, at += 8 * dux) {
    const int base = FixedToInt(dux >= 0 ? at : at + 7 * dux);
    const __m256i lane = _mm256_sub_epi32(_mm256_srli_epi32(u8, 16), _mm256_set1_epi32(base));
    const __m256i near = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + base));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(near, lane));
    u8 = _mm256_add_epi32(u8, step);
  }
  return i;
}

template <Mode M, bool T, bool Br>
RowFn PickSampler(Sampler s) {
  switch (s) {
    case Sampler::Copy: return &DrawRowAvx2<M, T, Br, Sampler::Copy>;
    case Sampler::AxisX: return &DrawRowAvx2<M, T, Br, Sampler::AxisX>;
    case Sampler::Affine: return &DrawRowAvx2<M, T, Br, Sampler::Affine>;
    case Sampler::Solid: return &DrawRowAvx2<M, false, false, Sampler::Solid>;
    case Sampler::Bilinear:
    case Sampler::BilinearAxis:
      break;
  }
  return nullptr;
}

template <Mode M, bool T, bool Br>
RowsFn PickRowsOf(Sampler s) {
  if (s == Sampler::Copy) return &DrawRowsAvx2<&DrawRowAvx2<M, T, Br, Sampler::Copy>>;
  if (s == Sampler::AxisX) return &DrawRowsAvx2<&DrawRowAvx2<M, T, Br, Sampler::AxisX>>;
  return nullptr;
}

template <Mode M>
RowFn PickRowFlags(bool transparent, bool bright, Sampler s) {
  if (transparent) return bright ? PickSampler<M, true, true>(s) : PickSampler<M, true, false>(s);
  return bright ? PickSampler<M, false, true>(s) : PickSampler<M, false, false>(s);
}

template <Mode M>
RowsFn PickRowsFlags(bool transparent, bool bright, Sampler s) {
  if (transparent) return bright ? PickRowsOf<M, true, true>(s) : PickRowsOf<M, true, false>(s);
  return bright ? PickRowsOf<M, false, true>(s) : PickRowsOf<M, false, false>(s);
}

}  // namespace

RowFn PickRow(Mode mode, bool transparent, bool bright, Sampler s) {
  switch (mode) {
    case Mode::None: return PickRowFlags<Mode::None>(transparent, bright, s);
    case Mode::Alpha: return PickRowFlags<Mode::Alpha>(transparent, bright, s);
    case Mode::Add: return PickRowFlags<Mode::Add>(transparent, bright, s);
    case Mode::AddFull: return PickRowFlags<Mode::AddFull>(transparent, bright, s);
  }
  return nullptr;
}

RowsFn PickRows(Mode mode, bool transparent, bool bright, Sampler s) {
  switch (mode) {
    case Mode::None: return PickRowsFlags<Mode::None>(transparent, bright, s);
    case Mode::Alpha: return PickRowsFlags<Mode::Alpha>(transparent, bright, s);
    case Mode::Add: return PickRowsFlags<Mode::Add>(transparent, bright, s);
    case Mode::AddFull: return PickRowsFlags<Mode::AddFull>(transparent, bright, s);
  }
  return nullptr;
}

void PickPlain(bool keyed, bool bright, bool flag, Sampler s, RowFn* fn, RowsFn* rows) {
  kPlainKernelPicks[keyed ? 1 : 0][bright ? 1 : 0][flag ? 1 : 0](s, fn, rows);
}

void MixColumns(const Color* r0, const Color* r1, uint64_t* out, int count, uint32_t fy) {
  MixColumnsEight(r0, r1, out, count, fy);
}

void AddBytes(Color* d, const Color* add, int n) { AddBytesAvx2(d, add, n); }

int SpreadColumns(const Color* columns, int64_t first, int64_t dux, int n, Color* out) {
  return SpreadColumnsAvx2(columns, first, dux, n, out);
}

}  // namespace platform::render::avx2
#endif
