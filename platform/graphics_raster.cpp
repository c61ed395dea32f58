// The raster geometry: fixed-point picture points, the range of each row a
// draw covers, stepped row to row without dividing, rows that repeat one
// picture row, and the affine and triangle draws over a canvas.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/graphics_render.h"

namespace platform::render {
namespace {

// std::llround (halves away from zero) without the library call, for the
// finite values the draws hand it: x - trunc(x) is exact.
inline int64_t RoundHalfAway(double x) {
  const auto t = static_cast<int64_t>(x);
  const double f = x - static_cast<double>(t);
  return t + (f >= 0.5) - (f <= -0.5);
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }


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
// (empty when *lo > *hi), worked out exactly: a range of one row.
void StepsBetween(int64_t start, int64_t step, int64_t minV, int64_t maxV, int64_t n, int64_t* lo, int64_t* hi) {
  RowRange(start, step, 0, minV, maxV).Take(n, lo, hi);
}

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


// The rows of an unturned draw whose rows repeat (see above): row r covers
// columns [lo, hi] from rowStart + r * stride on, sampling picture row
// v + r * dvy (when that lies within [vMin, vMax]) from column point
// u + lo * dux on.
void DrawRepeatedRows(const Brush& brush, const Source& src, Color* rowStart, int stride, int rowCount, int lo, int hi, int64_t u,
                      int64_t v, int64_t dux, int64_t dvy, int64_t vMin, int64_t vMax, bool transparent) {
  Mode mode = Mode::None;
  if (!CurrentMode(brush, &mode)) return;
  const bool add = mode == Mode::Add || mode == Mode::AddFull;
  // The kernel of the repeats (drawing prepared samples, so without
  // brightness), and for additive draws the one that works out what each
  // column adds.
  RowFn copyFn = nullptr, addedFn = nullptr;
  Paint paint, addedPaint;
  if (!PreparePaint(brush, transparent, Sampler::Copy, &copyFn, &paint, false)) return;
  if (add) {
    PreparePaint(brush, transparent, Sampler::Copy, &addedFn, &addedPaint);
    addedPaint.SetSource(src, 0, 0);
  }
  const ColumnFn columnFn = brush.bright ? &SampleColumns<true> : &SampleColumns<false>;
  Scratch& scratch = ThreadScratch();
  // Eight entries of slack past the last column for the eight-pixel spread.
  if (scratch.columnValues.size() < static_cast<size_t>(src.w) + 8) {
    scratch.columnValues.resize(static_cast<size_t>(src.w) + 8);
  }
  Color* columns = scratch.columnValues.data();
  const int n = hi - lo + 1;
  if (scratch.rowValues.size() < static_cast<size_t>(n)) scratch.rowValues.resize(static_cast<size_t>(n));
  Color* values = scratch.rowValues.data();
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


}  // namespace

int64_t ToFixed(double v) {
  return RoundHalfAway(v * static_cast<double>(int64_t{1} << kFractionBits)) * kFixedGrain;
}

// A keyed picture drawn plainly by the eight-pixel kernels takes their
// keyed variants (see Put8).
void UseKeyedKernels(const Brush& brush, const Mapped& m, bool flashed, Sampler s, RowFn* fn, RowsFn* rows) {
  Mode mode = Mode::None;
  if (m.keyed && CurrentMode(brush, &mode) && mode == Mode::None) {
    PickPlainKernels(true, brush.bright, flashed, s, fn, rows);
  }
}

bool PrepareSource(const Brush& brush, Picture* p, bool transparent, Mapped* m) {
  m->src.px = p->store->px.data() + static_cast<size_t>(p->y) * p->store->w + p->x;
  m->src.stride = p->store->w;
  m->src.w = p->w;
  m->src.h = p->h;
  int x0 = 0, y0 = 0, x1 = p->w, y1 = p->h;
  m->solid = !transparent;
  if (transparent && !brush.bilinear) {
    UpdateBounds(p);
    x0 = p->bx0;
    y0 = p->by0;
    x1 = p->bx1;
    y1 = p->by1;
    if (x0 >= x1) return false;
    m->keyed = p->clearOrSolid;
    m->solid = p->allSolid;
  }
  m->uMin = int64_t{x0} << 32;
  m->uMax = (int64_t{x1} << 32) - 1;
  m->vMin = int64_t{y0} << 32;
  m->vMax = (int64_t{y1} << 32) - 1;
  return true;
}


Sampler AffineSampler(const Brush& brush, const Affine& a, bool transparent) {
  if (brush.bilinear) {
    return (a.dvx == 0 && a.duy == 0 && !transparent) ? Sampler::BilinearAxis : Sampler::Bilinear;
  }
  if (a.dvx == 0) return a.dux == (int64_t{1} << 32) ? Sampler::Copy : Sampler::AxisX;
  return Sampler::Affine;
}

bool RepeatsRows(const Affine& a, Sampler s) {
  return a.dvx == 0 && a.duy == 0 && s == Sampler::AxisX && std::abs(a.dvy) < (int64_t{1} << 32);
}

// A flashed draw's caller has made sure it fuses: blend none, eight-pixel
// kernels, no bilinear sampling and no repeated rows.
void RasterAffine(const Canvas& c, const Brush& brush, const Mapped& m, const Affine& a, int x1, int y1, int x2,
                  int y2, bool transparent, uint32_t flash) {
  const Sampler s = AffineSampler(brush, a, transparent);
  RowFn fn = nullptr;
  RowsFn rowsFn = nullptr;
  Paint paint;
  if (!PreparePaint(brush, transparent, s, &fn, &paint, true, &rowsFn)) return;
  if (flash > 0 && PickPlainKernels(false, brush.bright, transparent, s, &fn, &rowsFn)) paint.flash = flash;
  UseKeyedKernels(brush, m, flash > 0, s, &fn, &rowsFn);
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
      DrawRepeatedRows(brush, m.src, rowStart, c.stride, rowCount, static_cast<int>(lo), static_cast<int>(hi), u, v,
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
  std::vector<Span>& rowSpans = ThreadScratch().spans;  // grows to the tallest draw, then stays
  if (rowSpans.size() < static_cast<size_t>(rowCount)) rowSpans.resize(static_cast<size_t>(rowCount));
  Span* spans = rowSpans.data();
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
    StepsBetween(u, dux, m.uMin, m.uMax, hi - lo + 1, &uLo, &uHi);
    StepsBetween(v, dvx, m.vMin, m.vMax, hi - lo + 1, &vLo, &vHi);
    const int64_t first = std::max(uLo, vLo), last = std::min(uHi, vHi);
    if (first > last) continue;
    fn(c.px + static_cast<size_t>(py) * c.stride + lo + first, static_cast<int>(last - first + 1), u + first * dux,
       v + first * dvx, paint);
  }
}

// ---- solid shapes ---------------------------------------------------------------------

namespace {

// One row [x1, x2) of a solid shape, cut to the canvas.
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

}  // namespace

void RasterBox(const Canvas& c, int x1, int y1, int x2, int y2, bool filled, RowFn fn, const Paint& paint) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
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

void RasterCircle(const Canvas& c, int cx, int cy, int radius, bool filled, RowFn fn, const Paint& paint) {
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
void RasterLine(const Canvas& c, int x1, int y1, int x2, int y2, RowFn fn, const Paint& paint) {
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

}  // namespace platform::render
