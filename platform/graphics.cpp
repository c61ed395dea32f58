// The renderer: pictures as handles over shared pixel stores, the draw state,
// and every draw, computed on the CPU into 0xAARRGGBB buffers.
//
// How a draw lands on the target, the same for every kind of draw:
// - Sampling: the centre of target pixel (px, py), (px + 0.5, py + 0.5), is
//   mapped back into the picture; nearest sampling takes the picture pixel
//   that point lies in. Positions are carried in 32.32 fixed point, so
//   stepping along a span is two integer additions and the result is the same
//   on every machine. A target pixel is drawn when its centre maps inside the
//   picture, so a picture never leaves gaps or double-draws at its edges.
//   Bilinear sampling (for the final stretch of the frame) mixes the four
//   pixels around the point (down, then across, each step rounded), and
//   with transparency weights colours by their alpha so the transparent
//   colour never bleeds in.
// - Mirroring flips the picture column index (w - 1 - column), so a mirrored
//   sprite covers exactly the pixels the unmirrored one does.
// - The four-corner draw splits the quadrilateral along the top-left to
//   bottom-right diagonal into two triangles, each mapped affinely (exact for
//   the parallelogram strips the game draws); pixels on the shared diagonal
//   belong to exactly one triangle, so additive strips show no seam.
// - Colour: with `transparent` the pixel's alpha a is its coverage, else a is
//   255. Brightness scales the picture's R, G, B by factor / 255 first. Then,
//   with w the weight (blend none: a; alpha p: a * p / 255; add p: a * p / 255)
//       none / alpha:  dst = (dst * (255 - w) + src * w) / 255
//       add:           dst = min(255, dst + src * w / 255)
//   every division by 255 rounded to nearest. The target's alpha gathers
//   coverage the same way (as if the source alpha were 255), so a drawable
//   picture drawn into can later be drawn with its own transparency; like a
//   graphics card's blending, colours drawn into a transparent picture mix
//   with the black it starts as.
// - Speed: each draw picks one row kernel for its blend, transparency,
//   brightness and sampling; rows run four or eight pixels at a time with
//   SSE2/AVX2 where the processor has them, with results identical to the
//   plain loops. Rows of turned pictures are limited exactly to the part
//   that lands inside the picture's non-transparent bounding box, carried
//   from row to row without dividing; unturned pictures cover the same
//   columns on every row, and their rows run in one kernel call. Rows that
//   repeat one picture row (a picture stretched taller than it is) work out
//   their samples once (see "repeated rows").
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KELVARIN_VECTOR 1
#else
#define KELVARIN_VECTOR 0
#endif
#if KELVARIN_VECTOR && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define KELVARIN_AVX2 1
#else
#define KELVARIN_AVX2 0
#endif

#include "platform/files.h"
#include "platform/graphics_internal.h"
#include "platform/internal.h"

namespace platform {
namespace {

// ---- pixel arithmetic ---------------------------------------------------------
// A pixel spread into four 16-bit lanes of a 64-bit word (B, R, G, A from the
// bottom) lets one multiplication scale all four channels at once: no lane
// ever exceeds 255 * 255.

constexpr uint64_t kLaneLow = 0x00FF00FF00FF00FFull;
constexpr uint64_t kLaneRound = 0x0080008000800080ull;
constexpr uint64_t kLaneCarry = 0x0100010001000100ull;
constexpr Color kOpaque = 0xFF000000u;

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

// ---- pictures -------------------------------------------------------------------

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
  // Every pixel wholly clear or wholly solid (a keyed sprite), known with
  // the bounds.
  bool clearOrSolid = false;
};

std::vector<Picture> g_pictures;  // handle = index + 1
size_t g_freeHint = 0;            // no free slot below this index

Picture* FindPicture(int handle) {
  if (handle < 1 || static_cast<size_t>(handle) > g_pictures.size()) return nullptr;
  Picture* p = &g_pictures[static_cast<size_t>(handle) - 1];
  return p->store ? p : nullptr;
}

int AddPicture(Picture picture) {
  size_t i = g_freeHint;
  while (i < g_pictures.size() && g_pictures[i].store) ++i;
  if (i == g_pictures.size()) g_pictures.emplace_back();
  g_pictures[i] = std::move(picture);
  g_freeHint = i + 1;
  return static_cast<int>(i) + 1;
}

int AddStore(std::shared_ptr<PixelStore> store, bool drawable) {
  Picture p;
  p.w = store->w;
  p.h = store->h;
  p.drawable = drawable;
  p.store = std::move(store);
  return AddPicture(std::move(p));
}

bool SizeAllowed(int w, int h) {
  return w > 0 && h > 0 && w <= gfx::kMaxPictureSide && h <= gfx::kMaxPictureSide &&
         int64_t{w} * h <= gfx::kMaxPicturePixels;
}

void UpdateBounds(Picture* p) {
  if (p->boundsKnown && p->boundsVersion == p->store->version) return;
  const Color* base = p->store->px.data() + static_cast<size_t>(p->y) * p->store->w + p->x;
  int x0 = p->w, y0 = p->h, x1 = 0, y1 = 0;
  for (int y = 0; y < p->h; ++y) {
    const Color* row = base + static_cast<size_t>(y) * p->store->w;
    int first = 0;
    while (first < p->w && (row[first] >> 24) == 0) ++first;
    if (first == p->w) continue;
    int last = p->w - 1;
    while ((row[last] >> 24) == 0) --last;
    x0 = std::min(x0, first);
    x1 = std::max(x1, last + 1);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (x0 >= x1) x0 = y0 = x1 = y1 = 0;
  bool clearOrSolid = true;
  for (int y = 0; y < p->h && clearOrSolid; ++y) {
    const Color* row = base + static_cast<size_t>(y) * p->store->w;
    for (int x = 0; x < p->w; ++x) {
      const Color a = row[x] >> 24;
      if (a != 0 && a != 255) {
        clearOrSolid = false;
        break;
      }
    }
  }
  p->clearOrSolid = clearOrSolid;
  p->bx0 = x0;
  p->by0 = y0;
  p->bx1 = x1;
  p->by1 = y1;
  p->boundsKnown = true;
  p->boundsVersion = p->store->version;
}

// ---- draw state -----------------------------------------------------------------

struct DrawState {
  std::vector<Color> back;
  int backW = 0;
  int backH = 0;
  int target = kScreen;
  int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  Blend blend = Blend::None;
  int param = 255;
  bool bright = false;
  uint32_t brightR = 255, brightG = 255, brightB = 255;  // 0-255 each
  bool bilinear = false;
};
DrawState g;

// Objects set their brightness around every draw, so this only keeps the
// factors; each kernel scales its pixels itself.
void SetBrightnessFactors(int r, int g_, int b) {
  g.brightR = static_cast<uint32_t>(r);
  g.brightG = static_cast<uint32_t>(g_);
  g.brightB = static_cast<uint32_t>(b);
  g.bright = r != 255 || g_ != 255 || b != 255;
}

void ResetDrawState() {
  g.target = kScreen;
  g.clipX1 = 0;
  g.clipY1 = 0;
  g.clipX2 = g.backW;
  g.clipY2 = g.backH;
  g.blend = Blend::None;
  g.param = 255;
  SetBrightnessFactors(255, 255, 255);
  g.bilinear = false;
}

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Where a draw lands: the target's pixels and the clip rectangle, already
// limited to the target.
struct Canvas {
  Color* px = nullptr;
  int stride = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

bool BeginDraw(Canvas* c) {
  int w = 0, h = 0;
  if (g.target == kScreen) {
    if (g.back.empty()) return false;
    c->px = g.back.data();
    w = g.backW;
    h = g.backH;
  } else {
    Picture* p = FindPicture(g.target);
    if (p == nullptr) return false;
    ++p->store->version;
    c->px = p->store->px.data() + static_cast<size_t>(p->y) * p->store->w + p->x;
    w = p->w;
    h = p->h;
    c->stride = p->store->w;
  }
  if (g.target == kScreen) c->stride = w;
  c->x1 = std::max(g.clipX1, 0);
  c->y1 = std::max(g.clipY1, 0);
  c->x2 = std::min(g.clipX2, w);
  c->y2 = std::min(g.clipY2, h);
  return c->x1 < c->x2 && c->y1 < c->y2;
}

// Appends a draw call to the test record when one is kept.
void Record(const char* op, int handle, double x, double y, double x2 = 0, double y2 = 0, Color color = 0,
            const std::string* text = nullptr) {
  if (!internal::RecordingDraws()) return;
  DrawRecord r;
  r.op = op;
  r.handle = handle;
  r.x = x;
  r.y = y;
  r.x2 = x2;
  r.y2 = y2;
  r.color = color;
  if (text != nullptr) r.text = *text;
  internal::RecordDraw(r);
}

// ---- span kernels -----------------------------------------------------------------
// Each row of a draw runs one kernel chosen per draw: blend mode, transparency,
// brightness and sampling are template arguments, so the inner loop holds no
// tests of the draw state. Where SSE2 is there (every x86-64) four pixels are
// blended at once; the vector and the plain loops give the very same pixels.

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

// 0 plain loops, 1 SSE2 (four pixels a step), 2 AVX2 (eight).
int DetectKernelLevel() {
#if KELVARIN_AVX2
  __builtin_cpu_init();  // this runs from a static initialiser
  if (__builtin_cpu_supports("avx2")) return 2;
#endif
  return KELVARIN_VECTOR ? 1 : 0;
}
const int g_bestKernelLevel = DetectKernelLevel();
int g_kernelLevel = g_bestKernelLevel;

inline int FixedToInt(int64_t f) { return static_cast<int>(f >> 32); }

// Brightness scales R, G and B by factor / 255, rounded; alpha stays.
inline Color Brighten(Color s, const Paint& paint) {
  return (s & kOpaque) | (Div255(((s >> 16) & 255) * paint.brightR) << 16) |
         (Div255(((s >> 8) & 255) * paint.brightG) << 8) | Div255((s & 255) * paint.brightB);
}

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

#if KELVARIN_AVX2
// The same kernels eight pixels at a time, for processors with AVX2 (chosen
// when the program starts; results are identical to the narrower loops).
#define KELVARIN_AVX2_FN __attribute__((target("avx2")))

KELVARIN_AVX2_FN inline __m256i Div255x16(__m256i x) {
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
KELVARIN_AVX2_FN inline __m256i BrightFactors8(const Paint& paint) {
  const auto b = static_cast<int16_t>(paint.brightB), g_ = static_cast<int16_t>(paint.brightG);
  const auto r = static_cast<int16_t>(paint.brightR);
  return _mm256_setr_epi16(b, g_, r, 255, b, g_, r, 255, b, g_, r, 255, b, g_, r, 255);
}
KELVARIN_AVX2_FN __attribute__((always_inline)) inline __m256i Brighten8(__m256i s, __m256i factors) {
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), factors)),
                             Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), factors)));
}

// Eight source pixels over eight target pixels `dv`; returns the new target.
template <Mode M, bool T>
KELVARIN_AVX2_FN __attribute__((always_inline)) inline __m256i Blend8(__m256i dv, __m256i s, __m256i param) {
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
KELVARIN_AVX2_FN __attribute__((always_inline)) inline __m256i PickSolid8(__m256i dv, __m256i drawn, __m256i s) {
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
KELVARIN_AVX2_FN __attribute__((always_inline)) inline void Put8(Color* d, __m256i s, __m256i param,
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
KELVARIN_AVX2_FN inline void PutTail(Color* d, __m256i sv, int rest, __m256i param, __m256i factors) {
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
KELVARIN_AVX2_FN __attribute__((always_inline)) inline void PutFlashed8(Color* d, __m256i s, __m256i param,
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
KELVARIN_AVX2_FN inline void PutFlashedTail(Color* d, __m256i sv, int rest, __m256i param, __m256i flash,
                                            __m256i factors) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const __m256i dv = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
  if constexpr (Br) sv = Brighten8(sv, factors);
  const __m256i drawn = Blend8<Mode::None, T>(dv, sv, param);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, Blend8<Mode::Add, T>(drawn, sv, flash));
}

// Put8 or PutTail of a plain draw, or with `F` of a flashed one.
template <Mode M, bool T, bool Br, bool F, bool K = false>
KELVARIN_AVX2_FN __attribute__((always_inline)) inline void PutEither8(Color* d, __m256i s, __m256i param,
                                                                       __m256i flash, __m256i factors) {
  if constexpr (F) {
    PutFlashed8<T, Br, K>(d, s, param, flash, factors);
  } else {
    Put8<M, T, Br, K>(d, s, param, factors);
  }
}
template <Mode M, bool T, bool Br, bool F>
KELVARIN_AVX2_FN __attribute__((always_inline)) inline void PutEitherTail(Color* d, __m256i s, int rest,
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
KELVARIN_AVX2_FN void DrawRowAvx2(Color* d, int n, int64_t u, int64_t v, const Paint& paint) {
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
      const int count = std::min(n - i, kChunk);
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
// and each next one steps by (du, dv).
using RowFn = void (*)(Color* d, int n, int64_t u, int64_t v, const Paint& paint);

#if KELVARIN_AVX2
// LerpLanes(Spread(r0[k]), Spread(r1[k]), fy) for k in [0, count), count a
// multiple of four: four columns a step.
KELVARIN_AVX2_FN void MixColumnsAvx2(const Color* r0, const Color* r1, uint64_t* out, int count, uint32_t fy) {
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
#endif

// The picture's two rows around v mixed column by column (the first step of
// SampleBilinear), for the columns a row of n pixels from u (stepping du)
// reaches. Entry x + 1 holds column x, clamped into the picture, for x from
// -1 to w, so a pixel's two columns are entries x + 1 and x + 2 whatever its
// place.
std::vector<uint64_t> g_mixedColumns;  // grows to the widest picture, then stays

const uint64_t* MixColumns(const Source& src, int64_t u, int64_t v, int64_t du, int n) {
  if (g_mixedColumns.size() < static_cast<size_t>(src.w) + 2) g_mixedColumns.resize(static_cast<size_t>(src.w) + 2);
  const int64_t vs = v - (int64_t{1} << 31);
  const int y0 = std::clamp(FixedToInt(vs), 0, src.h - 1);
  const int y1 = std::clamp(FixedToInt(vs) + 1, 0, src.h - 1);
  const uint32_t fy = static_cast<uint32_t>(vs >> 24) & 255;
  const int64_t firstU = u - (int64_t{1} << 31), lastU = firstU + (n - 1) * du;
  const int from = std::clamp(FixedToInt(std::min(firstU, lastU)), -1, src.w) + 1;
  const int to = std::clamp(FixedToInt(std::max(firstU, lastU)) + 1, -1, src.w) + 1;
  const Color* r0 = src.px + static_cast<ptrdiff_t>(y0) * src.stride;
  const Color* r1 = src.px + static_cast<ptrdiff_t>(y1) * src.stride;
  uint64_t* out = g_mixedColumns.data();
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
      MixColumnsAvx2(r0 + entry - 1, r1 + entry - 1, out + entry, run, fy);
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
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    switch (s) {
      case Sampler::Copy: return &DrawRowAvx2<M, T, Br, Sampler::Copy>;
      case Sampler::AxisX: return &DrawRowAvx2<M, T, Br, Sampler::AxisX>;
      case Sampler::Affine: return &DrawRowAvx2<M, T, Br, Sampler::Affine>;
      case Sampler::Solid: return &DrawRowAvx2<M, false, false, Sampler::Solid>;
      case Sampler::Bilinear:
      case Sampler::BilinearAxis:
        break;
    }
  }
#endif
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

// The rows of an unturned draw in one call, so small sprites do not pay a
// kernel call and its set-up per row: `rows` rows of n pixels from d on,
// `stride` apart, row r sampling picture point (u, v + r * dv) on and drawn
// when that lies within [vMin, vMax].
using RowsFn = void (*)(Color* d, int stride, int rows, int n, int64_t u, int64_t v, int64_t dv, int64_t vMin,
                        int64_t vMax, const Paint& paint);

template <RowFn Row>
__attribute__((flatten)) void DrawRows(Color* d, int stride, int rows, int n, int64_t u, int64_t v, int64_t dv,
                                       int64_t vMin, int64_t vMax, const Paint& paint) {
  for (int r = 0; r < rows; ++r, v += dv, d += stride) {
    if (v >= vMin && v <= vMax) Row(d, n, u, v, paint);
  }
}

#if KELVARIN_AVX2
template <RowFn Row>
KELVARIN_AVX2_FN __attribute__((flatten)) void DrawRowsAvx2(Color* d, int stride, int rows, int n, int64_t u,
                                                            int64_t v, int64_t dv, int64_t vMin, int64_t vMax,
                                                            const Paint& paint) {
  for (int r = 0; r < rows; ++r, v += dv, d += stride) {
    if (v >= vMin && v <= vMax) Row(d, n, u, v, paint);
  }
}
#endif

template <Mode M, bool T, bool Br>
RowsFn PickRows(Sampler s) {
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    if (s == Sampler::Copy) return &DrawRowsAvx2<&DrawRowAvx2<M, T, Br, Sampler::Copy>>;
    if (s == Sampler::AxisX) return &DrawRowsAvx2<&DrawRowAvx2<M, T, Br, Sampler::AxisX>>;
    return nullptr;
  }
#endif
  if (s == Sampler::Copy) return &DrawRows<&DrawRow<M, T, Br, Sampler::Copy>>;
  if (s == Sampler::AxisX) return &DrawRows<&DrawRow<M, T, Br, Sampler::AxisX>>;
  return nullptr;
}

template <Mode M>
RowsFn PickRowsFlags(bool transparent, bool bright, Sampler s) {
  if (transparent) return bright ? PickRows<M, true, true>(s) : PickRows<M, true, false>(s);
  return bright ? PickRows<M, false, true>(s) : PickRows<M, false, false>(s);
}

#if KELVARIN_AVX2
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

void PickKeyed(bool bright, bool flashed, Sampler s, RowFn* fn, RowsFn* rows) {
  kPlainKernelPicks[1][bright ? 1 : 0][flashed ? 1 : 0](s, fn, rows);
}

void PickFlashed(bool transparent, bool bright, Sampler s, RowFn* fn, RowsFn* rows) {
  kPlainKernelPicks[0][bright ? 1 : 0][transparent ? 1 : 0](s, fn, rows);
}
#endif

// The kernel mode of the current blend state; false when a draw would
// change nothing (a blend parameter of 0).
bool CurrentMode(Mode* mode) {
  const int p = g.param;
  *mode = Mode::None;
  if (g.blend == Blend::Alpha && p < 255) *mode = Mode::Alpha;
  if (g.blend == Blend::Add) *mode = p < 255 ? Mode::Add : Mode::AddFull;
  return *mode == Mode::None || p > 0;
}

// The kernel and paint of the current blend state; false when the draw
// would change nothing (a blend parameter of 0). With `brighten` false the
// kernel leaves the brightness to whoever prepared the samples. `rows`, when
// asked for, gets the whole-draw kernel of an unturned sampler.
bool PreparePaint(bool transparent, Sampler s, RowFn* fn, Paint* paint, bool brighten = true,
                  RowsFn* rows = nullptr) {
  Mode mode = Mode::None;
  if (!CurrentMode(&mode)) return false;
  paint->param = static_cast<uint32_t>(g.param);
  paint->brightR = g.brightR;
  paint->brightG = g.brightG;
  paint->brightB = g.brightB;
  const bool bright = brighten && g.bright && s != Sampler::Solid;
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

// A solid colour (boxes, circles, lines) with brightness applied once.
bool PrepareSolid(Color color, RowFn* fn, Paint* paint) {
  if (!PreparePaint(false, Sampler::Solid, fn, paint)) return false;
  paint->solid = g.bright ? Brighten(color | kOpaque, *paint) : (color | kOpaque);
  return true;
}

// ---- mapped draws ---------------------------------------------------------------------

// Picture points are 32.32 fixed point with the low 16 bits always zero:
// 16 bits of fraction are ample (a 640-pixel span drifts by under 1/100 of a
// pixel) and let the eight-pixel kernels step in 32-bit lanes.
constexpr int kFractionBits = 16;
constexpr int64_t kFixedGrain = int64_t{1} << (32 - kFractionBits);
// std::llround (halves away from zero) without the library call, for the
// finite values the draws hand it: x - trunc(x) is exact.
inline int64_t RoundHalfAway(double x) {
  const auto t = static_cast<int64_t>(x);
  const double f = x - static_cast<double>(t);
  return t + (f >= 0.5) - (f <= -0.5);
}
// floor and ceil of the bounded values the turned draw works with.
inline int64_t Floor(double x) {
  const auto t = static_cast<int64_t>(x);
  return t - (static_cast<double>(t) > x);
}
inline int64_t Ceil(double x) {
  const auto t = static_cast<int64_t>(x);
  return t + (static_cast<double>(t) < x);
}
int64_t ToFixed(double v) {
  return RoundHalfAway(v * static_cast<double>(int64_t{1} << kFractionBits)) * kFixedGrain;
}
// The point a mirror maps u to: its column c becomes size - 1 - c.
int64_t Mirrored(int64_t u, int size) { return (int64_t{size} << 32) - kFixedGrain - u; }

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The steps i in [0, n) with minV <= start + i * step <= maxV, as [*lo, *hi]
// (empty when *lo > *hi). Each end is estimated with the step's reciprocal
// (within one step of the truth) and then settled exactly by two integer
// tests, without branches: this runs twice on every row of every sprite.
template <bool Rising>
inline void StepsInsideToward(int64_t start, int64_t step, double invStep, int64_t minV, int64_t maxV, int64_t n,
                              int64_t* lo, int64_t* hi) {
  const double lowest = -1.0, highest = static_cast<double>(n);
  auto estimate = [&](int64_t target) {
    return static_cast<int64_t>(std::min(std::max(static_cast<double>(target - start) * invStep, lowest), highest));
  };
  // `enters`: the sequence has reached the range by step i; `stays`: it has
  // not yet left it.
  auto enters = [&](int64_t i) { return Rising ? start + i * step >= minV : start + i * step <= maxV; };
  auto stays = [&](int64_t i) { return Rising ? start + i * step <= maxV : start + i * step >= minV; };
  const int64_t c = estimate(Rising ? minV : maxV);
  const int64_t e = estimate(Rising ? maxV : minV);
  *lo = std::max<int64_t>(0, c - 1 + !enters(c - 1) + !enters(c));
  *hi = std::min<int64_t>(n - 1, e + 1 - !stays(e + 1) - !stays(e));
}

inline void StepsInside(int64_t start, int64_t step, double invStep, int64_t minV, int64_t maxV, int64_t n, int64_t* lo,
                        int64_t* hi) {
  if (step > 0) {
    StepsInsideToward<true>(start, step, invStep, minV, maxV, n, lo, hi);
  } else if (step < 0) {
    StepsInsideToward<false>(start, step, invStep, minV, maxV, n, lo, hi);
  } else {
    *lo = 0;
    *hi = (start < minV || start > maxV) ? -1 : n - 1;
  }
}

// The picture as a draw source, and the range of picture points worth
// sampling: its pixels with alpha > 0 when transparency is on (outside them
// nothing would change), else all of it.
struct Mapped {
  Source src;
  int64_t uMin = 0, uMax = 0, vMin = 0, vMax = 0;
  bool keyed = false;  // drawn with transparency, every pixel clear or solid
};

// A keyed picture drawn plainly by the eight-pixel kernels takes their
// keyed variants (see Put8).
void UseKeyedKernels(const Mapped& m, bool flashed, Sampler s, RowFn* fn, RowsFn* rows) {
#if KELVARIN_AVX2
  Mode mode = Mode::None;
  if (m.keyed && g_kernelLevel >= 2 && CurrentMode(&mode) && mode == Mode::None) {
    PickKeyed(g.bright, flashed, s, fn, rows);
  }
#else
  (void)m;
  (void)flashed;
  (void)s;
  (void)fn;
  (void)rows;
#endif
}

bool PrepareSource(Picture* p, bool transparent, Mapped* m) {
  m->src.px = p->store->px.data() + static_cast<size_t>(p->y) * p->store->w + p->x;
  m->src.stride = p->store->w;
  m->src.w = p->w;
  m->src.h = p->h;
  int x0 = 0, y0 = 0, x1 = p->w, y1 = p->h;
  if (transparent && !g.bilinear) {
    UpdateBounds(p);
    x0 = p->bx0;
    y0 = p->by0;
    x1 = p->bx1;
    y1 = p->by1;
    if (x0 >= x1) return false;
    m->keyed = p->clearOrSolid;
  }
  m->uMin = int64_t{x0} << 32;
  m->uMax = (int64_t{x1} << 32) - 1;
  m->vMin = int64_t{y0} << 32;
  m->vMax = (int64_t{y1} << 32) - 1;
  return true;
}

// An affine map from target pixels to picture points: pixel (ox + i, oy + r)
// samples (u0 + i * dux + r * duy, v0 + i * dvx + r * dvy).
struct Affine {
  int ox = 0, oy = 0;
  int64_t u0 = 0, v0 = 0, dux = 0, dvx = 0, duy = 0, dvy = 0;
};

double Reciprocal(int64_t step) { return step == 0 ? 0.0 : 1.0 / static_cast<double>(step); }

// Draws the mapped picture over the rows [y1, y2) and columns [x1, x2) of
// the canvas (already inside the clip).
// floor(n_r / s) for n_r = n0 - r * dn, r = 0, 1, 2, ..., kept as quotient
// and remainder so that each next row costs a few additions, not a division.
struct FloorStepper {
  int64_t q = 0, rem = 0, s = 1, dq = 0, drem = 0;

  void Start(int64_t n0, int64_t dn, int64_t divisor) {
    s = divisor;
    q = FloorDiv(n0, s);
    rem = n0 - q * s;
    dq = FloorDiv(dn, s);
    drem = dn - dq * s;
  }
  void Next() {  // without a branch: the carry pattern is not predictable
    q -= dq;
    rem -= drem;
    const int64_t borrow = rem >> 63;  // -1 when the remainder went below 0
    rem += s & borrow;
    q += borrow;
  }
};

// The steps i of one row with minV <= start_r + i * step <= maxV, row after
// row, where start_r grows by rowStep: the first and last such i follow
// exactly from two floor divisions carried from row to row.
class RowRange {
 public:
  RowRange(int64_t start, int64_t step, int64_t rowStep, int64_t minV, int64_t maxV)
      : start_(start), rowStep_(rowStep), minV_(minV), maxV_(maxV), flat_(step == 0) {
    if (flat_) return;
    if (step < 0) {  // count along the reversed sequence
      start = -start;
      step = -step;
      rowStep = -rowStep;
      std::swap(minV, maxV);
      minV = -minV;
      maxV = -maxV;
    }
    // first = ceil((minV - start_r) / step), last = floor((maxV - start_r) / step)
    first_.Start(minV - start + step - 1, rowStep, step);
    last_.Start(maxV - start, rowStep, step);
  }

  // The range of the current row (clamped to [0, n)), then on to the next.
  void Take(int64_t n, int64_t* lo, int64_t* hi) {
    if (flat_) {
      const bool inside = start_ >= minV_ && start_ <= maxV_;
      *lo = 0;
      *hi = inside ? n - 1 : -1;
      start_ += rowStep_;
      return;
    }
    *lo = std::max<int64_t>(first_.q, 0);
    *hi = std::min<int64_t>(last_.q, n - 1);
    first_.Next();
    last_.Next();
  }

 private:
  int64_t start_, rowStep_, minV_, maxV_;
  bool flat_;
  FloorStepper first_, last_;
};

// The steps i in [0, n) with minV <= start + i * step <= maxV, as [*lo, *hi]
// (empty when *lo > *hi), worked out exactly. Unscaled rows step by one
// whole pixel, where the divisions are shifts.
void StepsBetween(int64_t start, int64_t step, int64_t minV, int64_t maxV, int64_t n, int64_t* lo, int64_t* hi) {
  int64_t first = 0, last = n - 1;
  if (step == int64_t{1} << 32) {
    first = -((start - minV) >> 32);  // ceil((minV - start) / step)
    last = (maxV - start) >> 32;
  } else if (step > 0) {
    first = CeilDiv(minV - start, step);
    last = FloorDiv(maxV - start, step);
  } else if (step < 0) {
    first = CeilDiv(maxV - start, step);
    last = FloorDiv(minV - start, step);
  } else if (start < minV || start > maxV) {
    last = -1;
  }
  *lo = std::max<int64_t>(first, 0);
  *hi = std::min<int64_t>(last, n - 1);
}

// The part of one row a draw covers, [lo, hi] from the row's first column.
struct Span {
  int32_t lo, hi;
};
std::vector<Span> g_spans;  // grows to the tallest draw, then stays

// ---- repeated rows ---------------------------------------------------------------
// A picture stretched taller than it is, unturned, draws each of its rows on
// several target rows in a row, and every such target row samples the very
// same picture pixels. So the samples of a picture row are worked out once,
// column by column and then spread over the span, and each repeat runs the
// plain-copy kernel over them. Additive draws go further: what a picture
// pixel adds to the target (its colour brightened and weighted, and its
// coverage) does not depend on the target, so it is what gets spread, and
// each repeat is a saturating add of bytes. What each column adds is what
// the draw's own kernel adds to a pixel of 0, since adding to 0 saturates
// nothing.

// The brightened picture pixels of columns [from, to] of `row`, into
// out[from..to].
using ColumnFn = void (*)(const Color* row, int from, int to, Color* out, const Paint& paint);

template <bool Br>
void SampleColumns(const Color* row, int from, int to, Color* out, const Paint& paint) {
  for (int x = from; x <= to; ++x) out[x] = Br ? Brighten(row[x], paint) : row[x];
}

// d[i] += add[i] for i in [0, n), each byte saturating at 255.
#if KELVARIN_AVX2
// The first `count` (0-8) pixels, with masked loads and stores.
KELVARIN_AVX2_FN inline void AddBytesMaskedAvx2(Color* d, const Color* add, int count) {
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
KELVARIN_AVX2_FN void AddBytesAvx2(Color* d, const Color* add, int n) {
  int i = std::min(n, static_cast<int>((0 - reinterpret_cast<uintptr_t>(d)) / sizeof(Color) % 8));
  if (i > 0) AddBytesMaskedAvx2(d, add, i);
  for (; i + 8 <= n; i += 8) {
    const __m256i av = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(add + i));
    auto* dp = reinterpret_cast<__m256i*>(d + i);
    _mm256_store_si256(dp, _mm256_adds_epu8(_mm256_load_si256(dp), av));
  }
  if (i < n) AddBytesMaskedAvx2(d + i, add + i, n - i);
}
#endif

void AddBytes(Color* d, const Color* add, int n) {
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2) {
    AddBytesAvx2(d, add, n);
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

// out[i] = columns[column of picture point first + i * dux] for i in [0, n).
#if KELVARIN_AVX2
// Eight pixels of a row stepping at most one column each cover at most
// eight neighbouring columns: those eight are loaded and shuffled into
// place. Picture points in 16.16 as in DrawRowAvx2.
KELVARIN_AVX2_FN int SpreadColumnsAvx2(const Color* columns, int64_t first, int64_t dux, int n, Color* out) {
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
#endif

void SpreadColumns(const Color* columns, int64_t first, int64_t dux, int n, Color* out) {
  int i = 0;
#if KELVARIN_AVX2
  if (g_kernelLevel >= 2 && dux >= -(int64_t{1} << 32) && dux <= (int64_t{1} << 32)) {
    i = SpreadColumnsAvx2(columns, first, dux, n, out);
  }
#endif
  for (int64_t at = first + i * dux; i < n; ++i, at += dux) out[i] = columns[FixedToInt(at)];
}

std::vector<Color> g_columnValues;  // one picture row's column values
std::vector<Color> g_rowValues;     // the same spread over a span

// The rows of an unturned draw whose rows repeat (see above): row r covers
// columns [lo, hi] from rowStart + r * stride on, sampling picture row
// v + r * dvy (when that lies within [vMin, vMax]) from column point
// u + lo * dux on.
void DrawRepeatedRows(const Source& src, Color* rowStart, int stride, int rowCount, int lo, int hi, int64_t u,
                      int64_t v, int64_t dux, int64_t dvy, int64_t vMin, int64_t vMax, bool transparent) {
  Mode mode = Mode::None;
  if (!CurrentMode(&mode)) return;
  const bool add = mode == Mode::Add || mode == Mode::AddFull;
  // The kernel of the repeats (drawing prepared samples, so without
  // brightness), and for additive draws the one that works out what each
  // column adds.
  RowFn copyFn = nullptr, addedFn = nullptr;
  Paint paint, addedPaint;
  if (!PreparePaint(transparent, Sampler::Copy, &copyFn, &paint, false)) return;
  if (add) {
    PreparePaint(transparent, Sampler::Copy, &addedFn, &addedPaint);
    addedPaint.SetSource(src, 0, 0);
  }
  const ColumnFn columnFn = g.bright ? &SampleColumns<true> : &SampleColumns<false>;
  // Eight entries of slack past the last column for SpreadColumnsAvx2.
  if (g_columnValues.size() < static_cast<size_t>(src.w) + 8) g_columnValues.resize(static_cast<size_t>(src.w) + 8);
  Color* columns = g_columnValues.data();
  const int n = hi - lo + 1;
  if (g_rowValues.size() < static_cast<size_t>(n)) g_rowValues.resize(static_cast<size_t>(n));
  Color* values = g_rowValues.data();
  paint.SetSource(Source{values, n, n, 1}, 0, 0);
  const int64_t first = u + lo * dux, last = first + (n - 1) * dux;
  const int from = FixedToInt(std::min(first, last)), to = FixedToInt(std::max(first, last));
  int preparedRow = -1;
  for (int r = 0; r < rowCount; ++r, v += dvy, rowStart += stride) {
    if (v < vMin || v > vMax) continue;
    const int pictureRow = FixedToInt(v);
    if (pictureRow != preparedRow) {
      if (add) {
        std::fill(columns + from, columns + to + 1, Color{0});
        addedFn(columns + from, to - from + 1, int64_t{from} << 32, int64_t{pictureRow} << 32, addedPaint);
      } else {
        columnFn(src.px + static_cast<ptrdiff_t>(pictureRow) * src.stride, from, to, columns, paint);
      }
      SpreadColumns(columns, first, dux, n, values);
      preparedRow = pictureRow;
    }
    if (add) {
      AddBytes(rowStart + lo, values, n);
    } else {
      copyFn(rowStart + lo, n, 0, 0, paint);
    }
  }
}

// The sampler of an affine draw.
Sampler AffineSampler(const Affine& a, bool transparent) {
  if (g.bilinear) {
    return (a.dvx == 0 && a.duy == 0 && !transparent) ? Sampler::BilinearAxis : Sampler::Bilinear;
  }
  if (a.dvx == 0) return a.dux == (int64_t{1} << 32) ? Sampler::Copy : Sampler::AxisX;
  return Sampler::Affine;
}

// Whether an affine draw runs through DrawRepeatedRows.
bool RepeatsRows(const Affine& a, Sampler s) {
  return a.dvx == 0 && a.duy == 0 && s == Sampler::AxisX && std::abs(a.dvy) < (int64_t{1} << 32);
}

// Draws the mapped picture over the rows [y1, y2) and columns [x1, x2) of
// the canvas (already inside the clip). A `flash` above 0 makes it a flashed
// draw (see PutFlashed8), which the caller has made sure fuses: blend none,
// eight-pixel kernels, no bilinear sampling and no repeated rows.
void RasterAffine(const Canvas& c, const Mapped& m, const Affine& a, int x1, int y1, int x2, int y2,
                  bool transparent, uint32_t flash = 0) {
  const Sampler s = AffineSampler(a, transparent);
  RowFn fn = nullptr;
  RowsFn rowsFn = nullptr;
  Paint paint;
  if (!PreparePaint(transparent, s, &fn, &paint, true, &rowsFn)) return;
#if KELVARIN_AVX2
  if (flash > 0) {
    PickFlashed(transparent, g.bright, s, &fn, &rowsFn);
    paint.flash = flash;
  }
#endif
  UseKeyedKernels(m, flash > 0, s, &fn, &rowsFn);
  paint.SetSource(m.src, a.dux, a.dvx);
  const int64_t rows = y1 - a.oy;
  const int64_t cols = x1 - a.ox;
  int64_t u = a.u0 + rows * a.duy + cols * a.dux;
  int64_t v = a.v0 + rows * a.dvy + cols * a.dvx;
  const int64_t n = x2 - x1;
  const int rowCount = y2 - y1;
  Color* rowStart = c.px + static_cast<size_t>(y1) * c.stride + x1;
  if (a.dvx == 0 && a.duy == 0) {
    // Unturned: every row covers the same columns, and a row is drawn
    // when its picture row lies inside the range worth sampling.
    int64_t lo = 0, hi = -1;
    StepsBetween(u, a.dux, m.uMin, m.uMax, n, &lo, &hi);
    if (lo > hi) return;
    if (RepeatsRows(a, s)) {
      DrawRepeatedRows(m.src, rowStart, c.stride, rowCount, static_cast<int>(lo), static_cast<int>(hi), u, v,
                       a.dux, a.dvy, m.vMin, m.vMax, transparent);
      return;
    }
    u += lo * a.dux;
    if (rowsFn != nullptr) {
      rowsFn(rowStart + lo, c.stride, rowCount, static_cast<int>(hi - lo + 1), u, v, a.dvy, m.vMin, m.vMax, paint);
      return;
    }
    for (int r = 0; r < rowCount; ++r, v += a.dvy, rowStart += c.stride) {  // the bilinear samplers
      if (v >= m.vMin && v <= m.vMax) fn(rowStart + lo, static_cast<int>(hi - lo + 1), u, v, paint);
    }
    return;
  }
  // All the rows' spans first, in a tight loop that keeps the four running
  // divisions in registers; then the rows themselves.
  RowRange uRange(u, a.dux, a.duy, m.uMin, m.uMax);
  RowRange vRange(v, a.dvx, a.dvy, m.vMin, m.vMax);
  if (g_spans.size() < static_cast<size_t>(rowCount)) g_spans.resize(static_cast<size_t>(rowCount));
  Span* spans = g_spans.data();
  for (int r = 0; r < rowCount; ++r) {
    int64_t uLo, uHi, vLo, vHi;
    uRange.Take(n, &uLo, &uHi);
    vRange.Take(n, &vLo, &vHi);
    spans[r].lo = static_cast<int32_t>(std::max(uLo, vLo));
    spans[r].hi = static_cast<int32_t>(std::min(uHi, vHi));
  }
  for (int r = 0; r < rowCount; ++r, u += a.duy, v += a.dvy, rowStart += c.stride) {
    const int lo = spans[r].lo, hi = spans[r].hi;
    if (lo > hi) continue;
    fn(rowStart + lo, hi - lo + 1, u + lo * a.dux, v + lo * a.dvx, paint);
  }
}

// Coordinates beyond this are refused by the corner and line draws (their
// integer edge tests would overflow); no sensible draw comes near it.
constexpr int kMaxCoordinate = 1 << 20;

bool CoordinateOk(int v) { return v > -kMaxCoordinate && v < kMaxCoordinate; }

struct Vertex {
  int64_t x, y;  // doubled, so pixel centres (2 px + 1) are integers
  double u, v;
};

// One triangle of the four-corner draw.
void RasterTriangle(const Canvas& c, const Mapped& m, Vertex p0, Vertex p1, Vertex p2, RowFn fn, Paint paint) {
  const int64_t area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (area == 0) return;
  if (area < 0) std::swap(p1, p2);  // the same turning sense for every triangle
  // Picture point at a target point, from the three corners.
  const double x0 = p0.x / 2.0, y0 = p0.y / 2.0;
  const double ex1 = p1.x / 2.0 - x0, ey1 = p1.y / 2.0 - y0;
  const double ex2 = p2.x / 2.0 - x0, ey2 = p2.y / 2.0 - y0;
  const double det = ex1 * ey2 - ex2 * ey1;
  const double dudx = ((p1.u - p0.u) * ey2 - (p2.u - p0.u) * ey1) / det;
  const double dudy = ((p2.u - p0.u) * ex1 - (p1.u - p0.u) * ex2) / det;
  const double dvdx = ((p1.v - p0.v) * ey2 - (p2.v - p0.v) * ey1) / det;
  const double dvdy = ((p2.v - p0.v) * ex1 - (p1.v - p0.v) * ex2) / det;

  const Vertex* vs[3] = {&p0, &p1, &p2};
  const int64_t minY2 = std::min({p0.y, p1.y, p2.y});
  const int64_t maxY2 = std::max({p0.y, p1.y, p2.y});
  // Rows whose centre line 2 py + 1 lies within the triangle's span.
  const int64_t rowFirst = std::max<int64_t>(CeilDiv(minY2 - 1, 2), c.y1);
  const int64_t rowLast = std::min<int64_t>(FloorDiv(maxY2 - 1, 2), c.y2 - 1);
  // Rows are sampled from the triangle's own left edge, not the clip's, so
  // clipping never moves a sample.
  const int64_t ox = FloorDiv(std::min({p0.x, p1.x, p2.x}), 2);
  const int64_t dux = ToFixed(dudx);
  const int64_t dvx = ToFixed(dvdx);
  paint.SetSource(m.src, dux, dvx);
  const double invDux = Reciprocal(dux), invDvx = Reciprocal(dvx);
  for (int64_t py = rowFirst; py <= rowLast; ++py) {
    const int64_t yc = 2 * py + 1;
    int64_t lo = c.x1;
    int64_t hi = c.x2 - 1;
    for (int k = 0; k < 3 && lo <= hi; ++k) {
      const Vertex& a = *vs[k];
      const Vertex& b = *vs[(k + 1) % 3];
      const int64_t dx = b.x - a.x;
      const int64_t dy = b.y - a.y;
      // Inside: E > 0, or E == 0 on the edges that own their boundary (one
      // of each pair of opposite directions, so shared edges draw once).
      // E(px) = dx (yc - a.y) - dy (2 px + 1 - a.x) = k px + m.
      const int64_t kx = -2 * dy;
      const int64_t mx = dx * (yc - a.y) - dy * (1 - a.x);
      const int64_t need = (dy > 0 || (dy == 0 && dx < 0)) ? 0 : 1;
      if (kx == 0) {
        if (mx < need) hi = lo - 1;
      } else if (kx > 0) {
        lo = std::max(lo, CeilDiv(need - mx, kx));
      } else {
        hi = std::min(hi, FloorDiv(need - mx, kx));
      }
    }
    if (lo > hi) continue;
    const double cx = ox + 0.5 - x0;
    const double cy = py + 0.5 - y0;
    const int64_t uRow = ToFixed(p0.u + dudx * cx + dudy * cy);
    const int64_t vRow = ToFixed(p0.v + dvdx * cx + dvdy * cy);
    const int64_t u = uRow + (lo - ox) * dux;
    const int64_t v = vRow + (lo - ox) * dvx;
    int64_t uLo, uHi, vLo, vHi;
    StepsInside(u, dux, invDux, m.uMin, m.uMax, hi - lo + 1, &uLo, &uHi);
    StepsInside(v, dvx, invDvx, m.vMin, m.vMax, hi - lo + 1, &vLo, &vHi);
    const int64_t first = std::max(uLo, vLo), last = std::min(uHi, vHi);
    if (first > last) continue;
    fn(c.px + static_cast<size_t>(py) * c.stride + lo + first, static_cast<int>(last - first + 1), u + first * dux,
       v + first * dvx, paint);
  }
}

// ---- primitives --------------------------------------------------------------------

void FillSpan(const Canvas& c, int y, int x1, int x2, RowFn fn, const Paint& paint) {
  if (y < c.y1 || y >= c.y2) return;
  x1 = std::max(x1, c.x1);
  x2 = std::min(x2, c.x2);
  if (x1 >= x2) return;
  fn(c.px + static_cast<size_t>(y) * c.stride + x1, x2 - x1, 0, 0, paint);
}

int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
  auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// Half-width of the disc's row dy: pixels whose centre lies within r + 1/2
// of the centre, the set the midpoint circle outlines; -1 outside the disc.
int64_t DiscHalfWidth(int64_t r, int64_t dy) {
  if (dy < -r || dy > r) return -1;
  return ISqrt(r * r + r - dy * dy);
}

// ---- text -----------------------------------------------------------------------------

std::vector<Color> g_textPixels;  // reused, so text draws stop allocating once warm

void DrawPixelsAt(int x, int y, const Color* pixels, int w, int h) {
  Canvas c;
  if (!BeginDraw(&c)) return;
  const int x1 = std::max(x, c.x1), y1 = std::max(y, c.y1);
  const int x2 = static_cast<int>(std::min<int64_t>(int64_t{x} + w, c.x2));
  const int y2 = static_cast<int>(std::min<int64_t>(int64_t{y} + h, c.y2));
  if (x1 >= x2 || y1 >= y2) return;
  RowFn fn = nullptr;
  Paint paint;
  if (!PreparePaint(true, Sampler::Copy, &fn, &paint)) return;
  paint.SetSource(Source{pixels, w, w, h}, 0, 0);
  for (int row = y1; row < y2; ++row) {
    fn(c.px + static_cast<size_t>(row) * c.stride + x1, x2 - x1, (int64_t{x1 - x} << 32),
       (int64_t{row - y} << 32), paint);
  }
}

}  // namespace

Color PackColor(int r, int g_, int b) {
  return kOpaque | (static_cast<Color>(Clamp255(r)) << 16) | (static_cast<Color>(Clamp255(g_)) << 8) |
         static_cast<Color>(Clamp255(b));
}

// ---- pictures -------------------------------------------------------------------

namespace {

int ReadPictureIntoStore(const std::string& path) {
  gfx::Image image;
  if (!gfx::ReadPictureFile(ResolvePath(path), &image)) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = image.w;
  store->h = image.h;
  store->px = std::move(image.pixels);
  return AddStore(std::move(store), false);
}

int ReadPictureCells(const std::string& path, int count, int across, int down, int cellW, int cellH,
                     int* out) {
  if (out == nullptr || count <= 0) return -1;
  for (int i = 0; i < count; ++i) out[i] = -1;
  if (across <= 0 || down <= 0 || cellW <= 0 || cellH <= 0 || count > int64_t{across} * down) return -1;
  gfx::Image image;
  if (!gfx::ReadPictureFile(ResolvePath(path), &image)) return -1;
  // Every cell asked for must lie inside the picture.
  const int64_t rowsUsed = (int64_t{count} + across - 1) / across;
  const int64_t colsUsed = std::min(count, across);
  if (colsUsed * cellW > image.w || rowsUsed * cellH > image.h) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = image.w;
  store->h = image.h;
  store->px = std::move(image.pixels);
  for (int k = 0; k < count; ++k) {
    Picture p;
    p.store = store;
    p.x = (k % across) * cellW;
    p.y = (k / across) * cellH;
    p.w = cellW;
    p.h = cellH;
    out[k] = AddPicture(std::move(p));
  }
  return 0;
}

}  // namespace

int LoadPicture(const std::string& path) {
  const int handle = ReadPictureIntoStore(path);
  if (handle < 0) internal::RecordFailedLoad(path);
  return handle;
}

int LoadPictureCells(const std::string& path, int count, int across, int down, int cellW, int cellH,
                     int* out) {
  const int result = ReadPictureCells(path, count, across, down, cellW, cellH, out);
  if (result < 0) internal::RecordFailedLoad(path);
  return result;
}

int CutPicture(int parent, int x, int y, int w, int h) {
  const Picture* p = FindPicture(parent);
  if (p == nullptr || x < 0 || y < 0 || w <= 0 || h <= 0 || int64_t{x} + w > p->w || int64_t{y} + h > p->h) {
    return -1;
  }
  Picture cut;
  cut.store = p->store;
  cut.x = p->x + x;
  cut.y = p->y + y;
  cut.w = w;
  cut.h = h;
  return AddPicture(std::move(cut));
}

int CreateDrawablePicture(int w, int h) {
  if (!SizeAllowed(w, h)) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = w;
  store->h = h;
  store->px.assign(static_cast<size_t>(w) * h, 0);
  return AddStore(std::move(store), true);
}

int CreatePictureFromPixels(int w, int h, const Color* pixels) {
  if (pixels == nullptr || !SizeAllowed(w, h)) return -1;
  auto store = std::make_shared<PixelStore>();
  store->w = w;
  store->h = h;
  store->px.assign(pixels, pixels + static_cast<size_t>(w) * h);
  return AddStore(std::move(store), false);
}

void DeletePicture(int handle) {
  Picture* p = FindPicture(handle);
  if (p == nullptr) return;
  *p = Picture{};
  g_freeHint = std::min(g_freeHint, static_cast<size_t>(handle) - 1);
  if (g.target == handle) SetDrawTarget(kScreen);
}

void DeleteAllPictures() {
  g_pictures.clear();
  g_freeHint = 0;
  if (g.target != kScreen) SetDrawTarget(kScreen);
}

bool GetPictureSize(int handle, int* w, int* h) {
  const Picture* p = FindPicture(handle);
  if (w != nullptr) *w = p ? p->w : 0;
  if (h != nullptr) *h = p ? p->h : 0;
  return p != nullptr;
}

Color GetPicturePixel(int handle, int x, int y) {
  const Picture* p = FindPicture(handle);
  if (p == nullptr || x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
  return p->store->px[static_cast<size_t>(p->y + y) * p->store->w + p->x + x];
}

// ---- draw state -------------------------------------------------------------------

void SetBlend(Blend mode, int param) {
  g.blend = mode;
  g.param = Clamp255(param);
}

void SetBrightness(int r, int g_, int b) { SetBrightnessFactors(Clamp255(r), Clamp255(g_), Clamp255(b)); }

void SetBilinear(bool on) { g.bilinear = on; }

// Choosing a target opens the whole of it for drawing, as the old kit did.
void SetDrawTarget(int target) {
  int w = g.backW, h = g.backH;
  if (target != kScreen) {
    const Picture* p = FindPicture(target);
    if (p == nullptr || !p->drawable) return;
    w = p->w;
    h = p->h;
  }
  g.target = target;
  g.clipX1 = 0;
  g.clipY1 = 0;
  g.clipX2 = w;
  g.clipY2 = h;
}

int GetDrawTarget() { return g.target; }

void SetClipRect(int x1, int y1, int x2, int y2) {
  g.clipX1 = x1;
  g.clipY1 = y1;
  g.clipX2 = x2;
  g.clipY2 = y2;
}

void ResetClipRect() { SetDrawTarget(g.target); }

void ClearDrawTarget() {
  Record("clear", 0, 0, 0);
  Canvas c;
  if (!BeginDraw(&c)) return;
  // The whole target, whatever the clip.
  int w = g.backW, h = g.backH;
  if (g.target != kScreen) GetPictureSize(g.target, &w, &h);
  for (int y = 0; y < h; ++y) std::fill(c.px + static_cast<size_t>(y) * c.stride, c.px + static_cast<size_t>(y) * c.stride + w, kOpaque);
}

// ---- draws ----------------------------------------------------------------------------

void DrawPicture(int x, int y, int handle, bool transparent) {
  Record("picture", handle, x, y);
  Picture* p = FindPicture(handle);
  Canvas c;
  Mapped m;
  if (p == nullptr || !BeginDraw(&c) || !PrepareSource(p, transparent, &m)) return;
  const int64_t bx0 = int64_t{x} + (m.uMin >> 32), by0 = int64_t{y} + (m.vMin >> 32);
  const int64_t bx1 = int64_t{x} + (m.uMax >> 32) + 1, by1 = int64_t{y} + (m.vMax >> 32) + 1;
  const int x1 = static_cast<int>(std::max<int64_t>(bx0, c.x1));
  const int y1 = static_cast<int>(std::max<int64_t>(by0, c.y1));
  const int x2 = static_cast<int>(std::min<int64_t>(bx1, c.x2));
  const int y2 = static_cast<int>(std::min<int64_t>(by1, c.y2));
  if (x1 >= x2 || y1 >= y2) return;
  RowFn fn = nullptr;
  Paint paint;
  if (!PreparePaint(transparent, Sampler::Copy, &fn, &paint)) return;
  RowsFn rows = nullptr;
  UseKeyedKernels(m, false, Sampler::Copy, &fn, &rows);
  paint.SetSource(m.src, 0, 0);
  for (int row = y1; row < y2; ++row) {
    fn(c.px + static_cast<size_t>(row) * c.stride + x1, x2 - x1, (int64_t{x1} - x) << 32, (int64_t{row} - y) << 32,
       paint);
  }
}

void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) {
  Record("stretched", handle, x1, y1, x2, y2);
  Picture* p = FindPicture(handle);
  Canvas c;
  Mapped m;
  if (p == nullptr || x1 == x2 || y1 == y2 || !BeginDraw(&c) || !PrepareSource(p, transparent, &m)) return;
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  const int rx1 = static_cast<int>(std::max<int64_t>(left, c.x1));
  const int ry1 = static_cast<int>(std::max<int64_t>(top, c.y1));
  const int rx2 = static_cast<int>(std::min<int64_t>(right, c.x2));
  const int ry2 = static_cast<int>(std::min<int64_t>(bottom, c.y2));
  if (rx1 >= rx2 || ry1 >= ry2) return;
  // Target column i of the rectangle samples (i + 1/2) * w / width.
  Affine a;
  a.ox = static_cast<int>(left);
  a.oy = static_cast<int>(top);
  a.dux = ((int64_t{p->w} << kFractionBits) / (right - left)) * kFixedGrain;
  a.dvy = ((int64_t{p->h} << kFractionBits) / (bottom - top)) * kFixedGrain;
  a.u0 = a.dux / 2 / kFixedGrain * kFixedGrain;
  a.v0 = a.dvy / 2 / kFixedGrain * kFixedGrain;
  // Reversed corners mirror: column c becomes w - 1 - c.
  if (x2 < x1) {
    a.u0 = Mirrored(a.u0, p->w);
    a.dux = -a.dux;
  }
  if (y2 < y1) {
    a.v0 = Mirrored(a.v0, p->h);
    a.dvy = -a.dvy;
  }
  RasterAffine(c, m, a, rx1, ry1, rx2, ry2, transparent);
}

namespace {

// The steps of a turned draw back from the target into the picture: undo
// the turn, then the scale. Unturned, cos / scale is 1 / scale and the
// sines give 0 (one division).
struct TurnSteps {
  double cosA = 1, sinA = 0;
  double dux = 0, duy = 0, dvx = 0, dvy = 0;
};
TurnSteps GetTurnSteps(double scale, double radians) {
  TurnSteps t;
  // Unturned sprites are the common case: cos 0 and sin 0 are exactly 1 and 0.
  t.cosA = radians == 0 ? 1.0 : std::cos(radians);
  t.sinA = radians == 0 ? radians : std::sin(radians);
  t.dux = radians == 0 ? 1.0 / scale : t.cosA / scale;
  t.duy = radians == 0 ? 0.0 : t.sinA / scale;
  t.dvx = radians == 0 ? 0.0 : -t.sinA / scale;
  t.dvy = t.dux;
  return t;
}

// Sizes too small to see, and positions too far to matter, draw nothing
// (this also keeps every fixed-point value far from overflow).
bool RotatedDrawable(double cx, double cy, double scale, double radians) {
  constexpr double kFar = 1e7;
  return std::fabs(scale) >= 1e-4 && std::fabs(scale) <= 1e4 && std::fabs(cx) < kFar && std::fabs(cy) < kFar &&
         std::isfinite(radians);
}

void RecordRotated(double cx, double cy, double scale, double radians, int handle, bool mirror) {
  if (!internal::RecordingDraws()) return;
  DrawRecord r;
  r.op = "rotated";
  r.handle = handle;
  r.x = cx;
  r.y = cy;
  r.scale = scale;
  r.angle = radians;
  r.mirror = mirror;
  internal::RecordDraw(r);
}

void RasterRotated(double cx, double cy, double scale, double radians, int handle, bool transparent, bool mirror,
                   uint32_t flash) {
  Picture* p = FindPicture(handle);
  Canvas c;
  Mapped m;
  if (p == nullptr || !RotatedDrawable(cx, cy, scale, radians)) return;
  if (!BeginDraw(&c) || !PrepareSource(p, transparent, &m)) return;
  const TurnSteps t = GetTurnSteps(scale, radians);
  const double s = std::fabs(scale);
  const double halfW = p->w * s / 2, halfH = p->h * s / 2;
  const double ex = std::fabs(t.cosA) * halfW + std::fabs(t.sinA) * halfH + 1;
  const double ey = std::fabs(t.sinA) * halfW + std::fabs(t.cosA) * halfH + 1;
  const int rx1 = static_cast<int>(std::max<int64_t>(Floor(cx - ex), c.x1));
  const int ry1 = static_cast<int>(std::max<int64_t>(Floor(cy - ey), c.y1));
  const int rx2 = static_cast<int>(std::min<int64_t>(Ceil(cx + ex), c.x2));
  const int ry2 = static_cast<int>(std::min<int64_t>(Ceil(cy + ey), c.y2));
  if (rx1 >= rx2 || ry1 >= ry2) return;
  const double X = rx1 + 0.5 - cx, Y = ry1 + 0.5 - cy;
  Affine a;
  a.ox = rx1;
  a.oy = ry1;
  a.u0 = ToFixed(X * t.dux + Y * t.duy + p->w / 2.0);
  a.v0 = ToFixed(X * t.dvx + Y * t.dvy + p->h / 2.0);
  a.dux = ToFixed(t.dux);
  a.duy = ToFixed(t.duy);
  a.dvx = ToFixed(t.dvx);
  a.dvy = ToFixed(t.dvy);
  if (mirror) {
    a.u0 = Mirrored(a.u0, p->w);
    a.dux = -a.dux;
    a.duy = -a.duy;
  }
  RasterAffine(c, m, a, rx1, ry1, rx2, ry2, transparent, flash);
}

// Whether a flashed draw can run as one (see PutFlashed8): drawn with blend
// none by the eight-pixel kernels, sampled plainly without repeated rows,
// and not drawn into its own picture.
bool FlashFuses(double scale, double radians, int handle, bool transparent) {
#if KELVARIN_AVX2
  Mode mode = Mode::None;
  if (g_kernelLevel < 2 || g.bilinear || !CurrentMode(&mode) || mode != Mode::None || g.target == handle) {
    return false;
  }
  if (g.target != kScreen) {  // drawing into a picture that shares the source's pixels
    const Picture* target = FindPicture(g.target);
    const Picture* source = FindPicture(handle);
    if (target != nullptr && source != nullptr && target->store == source->store) return false;
  }
  if (!(std::fabs(scale) >= 1e-4) || !std::isfinite(radians)) return false;
  const TurnSteps t = GetTurnSteps(scale, radians);
  Affine a;
  a.dux = ToFixed(t.dux);
  a.duy = ToFixed(t.duy);
  a.dvx = ToFixed(t.dvx);
  a.dvy = ToFixed(t.dvy);
  return !RepeatsRows(a, AffineSampler(a, transparent));
#else
  (void)scale;
  (void)radians;
  (void)handle;
  (void)transparent;
  return false;
#endif
}

}  // namespace

void DrawPictureRotated(double cx, double cy, double scale, double radians, int handle, bool transparent,
                        bool mirror) {
  RecordRotated(cx, cy, scale, radians, handle, mirror);
  RasterRotated(cx, cy, scale, radians, handle, transparent, mirror, 0);
}

void DrawPictureRotatedFlashed(double cx, double cy, double scale, double radians, int handle, bool transparent,
                               bool mirror, int flash) {
  flash = Clamp255(flash);
  if (flash == 0 || !FlashFuses(scale, radians, handle, transparent)) {
    DrawPictureRotated(cx, cy, scale, radians, handle, transparent, mirror);
    SetBlend(Blend::Add, flash);
    DrawPictureRotated(cx, cy, scale, radians, handle, transparent, mirror);
    return;
  }
  RecordRotated(cx, cy, scale, radians, handle, mirror);
  RecordRotated(cx, cy, scale, radians, handle, mirror);
  RasterRotated(cx, cy, scale, radians, handle, transparent, mirror, static_cast<uint32_t>(flash));
  SetBlend(Blend::Add, flash);
}

void DrawPictureCorners(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                        bool transparent) {
  Record("corners", handle, x1, y1, x3, y3);
  Picture* p = FindPicture(handle);
  Canvas c;
  Mapped m;
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4}) {
    if (!CoordinateOk(v)) return;
  }
  if (p == nullptr || !BeginDraw(&c) || !PrepareSource(p, transparent, &m)) return;
  RowFn fn = nullptr;
  Paint paint;
  if (!PreparePaint(transparent, g.bilinear ? Sampler::Bilinear : Sampler::Affine, &fn, &paint)) return;
  const double w = p->w, h = p->h;
  const Vertex tl{2 * int64_t{x1}, 2 * int64_t{y1}, 0, 0};
  const Vertex tr{2 * int64_t{x2}, 2 * int64_t{y2}, w, 0};
  const Vertex br{2 * int64_t{x3}, 2 * int64_t{y3}, w, h};
  const Vertex bl{2 * int64_t{x4}, 2 * int64_t{y4}, 0, h};
  RasterTriangle(c, m, tl, tr, br, fn, paint);
  RasterTriangle(c, m, tl, br, bl, fn, paint);
}

void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
  Record("box", 0, x1, y1, x2, y2, color);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  Canvas c;
  RowFn fn = nullptr;
  Paint paint;
  if (x1 == x2 || y1 == y2 || !BeginDraw(&c) || !PrepareSolid(color, &fn, &paint)) return;
  if (filled) {
    const int top = std::max(y1, c.y1), bottom = std::min(y2, c.y2);
    for (int y = top; y < bottom; ++y) FillSpan(c, y, x1, x2, fn, paint);
    return;
  }
  // Each outline pixel once, so blended outlines have no darker corners.
  FillSpan(c, y1, x1, x2, fn, paint);
  if (y2 - 1 > y1) FillSpan(c, y2 - 1, x1, x2, fn, paint);
  const int top = std::max(y1 + 1, c.y1), bottom = std::min(y2 - 1, c.y2);
  for (int y = top; y < bottom; ++y) {
    FillSpan(c, y, x1, x1 + 1, fn, paint);
    if (x2 - 1 > x1) FillSpan(c, y, x2 - 1, x2, fn, paint);
  }
}

void DrawCircle(int cx, int cy, int radius, Color color, bool filled) {
  Record("circle", 0, cx, cy, radius, 0, color);
  Canvas c;
  RowFn fn = nullptr;
  Paint paint;
  if (radius < 0 || !CoordinateOk(cx) || !CoordinateOk(cy) || radius >= kMaxCoordinate || !BeginDraw(&c) ||
      !PrepareSolid(color, &fn, &paint)) {
    return;
  }
  const int64_t r = radius;
  const int64_t first = std::max<int64_t>(-r, int64_t{c.y1} - cy);
  const int64_t last = std::min<int64_t>(r, int64_t{c.y2} - 1 - cy);
  for (int64_t dy = first; dy <= last; ++dy) {
    const int y = static_cast<int>(cy + dy);
    const int64_t half = DiscHalfWidth(r, dy);
    if (filled) {
      FillSpan(c, y, static_cast<int>(cx - half), static_cast<int>(cx + half + 1), fn, paint);
      continue;
    }
    // The outline: disc pixels with a neighbour outside the disc.
    const int64_t inner = std::min({DiscHalfWidth(r, dy - 1), DiscHalfWidth(r, dy + 1), half - 1});
    if (inner < 0) {
      FillSpan(c, y, static_cast<int>(cx - half), static_cast<int>(cx + half + 1), fn, paint);
    } else {
      FillSpan(c, y, static_cast<int>(cx - half), static_cast<int>(cx - inner), fn, paint);
      FillSpan(c, y, static_cast<int>(cx + inner + 1), static_cast<int>(cx + half + 1), fn, paint);
    }
  }
}

// Bresenham from the first point toward the second; the second point itself
// is not drawn, so lines joined end to start draw their shared point once.
void DrawLine(int x1, int y1, int x2, int y2, Color color) {
  Record("line", 0, x1, y1, x2, y2, color);
  Canvas c;
  RowFn fn = nullptr;
  Paint paint;
  for (int v : {x1, y1, x2, y2}) {
    if (!CoordinateOk(v)) return;
  }
  if ((x1 == x2 && y1 == y2) || !BeginDraw(&c) || !PrepareSolid(color, &fn, &paint)) return;
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  while (x != x2 || y != y2) {
    FillSpan(c, y, x, x + 1, fn, paint);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

int DrawText(int x, int y, const std::string& text, Color color, Color edge) {
  Record("text", 0, x, y, 0, 0, color, &text);
  const gfx::TextCoverage* rendered = gfx::RenderTextCoverage(text);
  if (rendered == nullptr) return 0;
  const gfx::TextCoverage& cov = *rendered;
  if (!CoordinateOk(x) || !CoordinateOk(y)) return cov.advance;
  // The glyphs over their edge: the edge is the glyph coverage spread by one
  // pixel in the eight directions, so the buffer grows by one on each side.
  const int w = cov.w + 2, h = cov.h + 2;
  g_textPixels.assign(static_cast<size_t>(w) * h, 0);
  auto coverage = [&](int gx, int gy) -> uint32_t {
    if (gx < 0 || gy < 0 || gx >= cov.w || gy >= cov.h) return 0;
    return cov.alpha[static_cast<size_t>(gy) * cov.w + gx];
  };
  const uint32_t cr = (color >> 16) & 255, cg = (color >> 8) & 255, cb = color & 255;
  const uint32_t er = (edge >> 16) & 255, eg = (edge >> 8) & 255, eb = edge & 255;
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      const int gx = px - 1, gy = py - 1;
      const uint32_t main = coverage(gx, gy);
      uint32_t spread = 0;
      for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
          if (ox != 0 || oy != 0) spread = std::max(spread, coverage(gx + ox, gy + oy));
        }
      }
      const uint32_t edgeA = Div255(spread * (255 - main));
      const uint32_t a = main + edgeA;
      if (a == 0) continue;
      auto mix = [&](uint32_t fg, uint32_t bg) { return (fg * main + bg * edgeA + a / 2) / a; };
      g_textPixels[static_cast<size_t>(py) * w + px] =
          (a << 24) | (mix(cr, er) << 16) | (mix(cg, eg) << 8) | mix(cb, eb);
    }
  }
  DrawPixelsAt(x - 1, y - 1, g_textPixels.data(), w, h);
  return cov.advance;
}

int GetTextWidth(const std::string& text) { return gfx::MeasureText(text); }

// ---- screen -------------------------------------------------------------------------

int ScreenWidth() { return g.backW; }
int ScreenHeight() { return g.backH; }
const Color* ScreenPixels() { return g.back.empty() ? nullptr : g.back.data(); }

bool SaveScreenBmp(int x1, int y1, int x2, int y2, const std::string& path, int bits) {
  if (bits != 24 && bits != 32) return false;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, g.backW);
  y2 = std::min(y2, g.backH);
  if (x1 >= x2 || y1 >= y2) return false;
  const std::string bmp =
      gfx::EncodeBmp(g.back.data() + static_cast<size_t>(y1) * g.backW + x1, x2 - x1, y2 - y1, g.backW, bits);
  return !bmp.empty() && WriteFileAtomically(path, bmp);
}

namespace gfx {

int BestKernelLevel() { return g_bestKernelLevel; }
void SetKernelLevel(int level) { g_kernelLevel = std::clamp(level, 0, g_bestKernelLevel); }

}  // namespace gfx

namespace internal {

void ResizeBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) {
    width = 0;
    height = 0;
  }
  g.backW = width;
  g.backH = height;
  g.back.assign(static_cast<size_t>(width) * height, kOpaque);
  ResetDrawState();
}

void ResetGraphics() {
  g_pictures.clear();
  g_freeHint = 0;
  gfx::CloseTextFont();
  std::fill(g.back.begin(), g.back.end(), kOpaque);
  ResetDrawState();
}

}  // namespace internal

}  // namespace platform
