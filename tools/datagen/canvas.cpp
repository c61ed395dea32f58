/*
 * Draws into in-memory images that store one 32-bit colour per pixel, row by row, and composites
 * them. The colour helpers always return opaque values and steer away from one reserved key
 * colour, so drawn art cannot accidentally become transparent. The drawing primitives clip to the
 * canvas and overwrite pixels without blending. The text routines rasterise glyphs from the pixel
 * font as scaled squares. Blit copies one canvas onto another and skips pixels equal to kKey,
 * which makes them act as holes.
 */
#include "tools/datagen/canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/pixel_font.h"

namespace datagen {

namespace {

// Truncates rather than rounds, so 254.9 becomes 254; callers that want rounding add 0.5 first, as
// Mix does.
int Clamp255(double v) {
  if (v < 0) return 0;
  if (v > 255) return 255;
  return static_cast<int>(v);
}

// Pixel art must never hit the key by accident: nudge it to a near colour.
uint32_t AvoidKey(uint32_t color) {
  // Only the RGB bits are compared, so this catches the key colour whatever its alpha, and swaps
  // it for a near colour.
  if ((color & 0x00FFFFFFu) == 0x00FF00FFu) return 0xFFFE01FEu;
  return color;
}

}  // namespace

uint32_t Rgb(int r, int g, int b) {
  // Alpha is forced to fully opaque, and each channel is clamped so out-of-range ints cannot bleed
  // into neighbouring bytes.
  return 0xFF000000u | (static_cast<uint32_t>(Clamp255(r)) << 16) |
         (static_cast<uint32_t>(Clamp255(g)) << 8) | static_cast<uint32_t>(Clamp255(b));
}

// A factor up to 1 darkens by scaling each channel. Above 1 it blends toward white by f-1, capped
// at 1: for example f=1.5 on red 100 gives 100+155*0.5=177.
uint32_t Shade(uint32_t color, double f) {
  const int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
  if (f <= 1.0) return AvoidKey(Rgb(Clamp255(r * f), Clamp255(g * f), Clamp255(b * f)));
  const double t = std::min(1.0, f - 1.0);
  return AvoidKey(Rgb(Clamp255(r + (255 - r) * t), Clamp255(g + (255 - g) * t),
                      Clamp255(b + (255 - b) * t)));
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  const auto ch = [&](int shift) {
    const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    // Adding 0.5 before the truncating clamp rounds to nearest: a=0, b=255, t=0.5 gives 128.
    return Clamp255(va + (vb - va) * t + 0.5);
  };
  return AvoidKey(Rgb(ch(16), ch(8), ch(0)));
}

// This is HSV with saturation fixed at 0.65 and value as given. For hue 0 and value 1, c=0.65 and
// m=0.35, which yields red 255 and green and blue 89.
uint32_t HueColor(int hue, double value) {
  // Wraps negative hues too: -30 becomes 330.
  hue = ((hue % 360) + 360) % 360;
  const double s = 0.65, v = value;
  const double c = v * s;
  const double hp = hue / 60.0;
  const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1) { r = c; g = x; }
  else if (hp < 2) { r = x; g = c; }
  else if (hp < 3) { g = c; b = x; }
  else if (hp < 4) { g = x; b = c; }
  else if (hp < 5) { r = x; b = c; }
  else { r = c; b = x; }
  const double m = v - c;
  return AvoidKey(Rgb(Clamp255((r + m) * 255), Clamp255((g + m) * 255), Clamp255((b + m) * 255)));
}

Canvas MakeCanvas(int w, int h, uint32_t fill) {
  Canvas c;
  // Sizes are forced to at least 1 so the pixel vector is never empty and indexing stays valid.
  c.w = std::max(1, w);
  c.h = std::max(1, h);
  c.px.assign(static_cast<size_t>(c.w) * c.h, fill);
  return c;
}

void SetPixel(Canvas& c, int x, int y, uint32_t color) {
  if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
  c.px[static_cast<size_t>(y) * c.w + x] = color;
}

void FillRect(Canvas& c, int x, int y, int w, int h, uint32_t color) {
  const int x1 = std::max(0, x), y1 = std::max(0, y);
  // The end bounds are exclusive. With x=-2 and w=5, columns 0 to 2 are filled.
  const int x2 = std::min(c.w, x + w), y2 = std::min(c.h, y + h);
  for (int yy = y1; yy < y2; ++yy) {
    std::fill(c.px.begin() + static_cast<long>(yy) * c.w + x1,
              c.px.begin() + static_cast<long>(yy) * c.w + x2, color);
  }
}

// The border is drawn inside the rectangle. The four strips overlap at the corners.
void OutlineRect(Canvas& c, int x, int y, int w, int h, uint32_t color, int thickness) {
  FillRect(c, x, y, w, thickness, color);
  FillRect(c, x, y + h - thickness, w, thickness, color);
  FillRect(c, x, y, thickness, h, color);
  FillRect(c, x + w - thickness, y, thickness, h, color);
}

void FillEllipse(Canvas& c, double cx, double cy, double rx, double ry, uint32_t color) {
  if (rx <= 0 || ry <= 0) return;
  const int y1 = std::max(0, static_cast<int>(std::floor(cy - ry)));
  const int y2 = std::min(c.h - 1, static_cast<int>(std::ceil(cy + ry)));
  for (int y = y1; y <= y2; ++y) {
    // Each row is sampled at its pixel centre. Rows whose centre falls outside the ellipse are
    // skipped.
    const double dy = (y + 0.5 - cy) / ry;
    if (dy * dy > 1.0) continue;
    const double half = rx * std::sqrt(1.0 - dy * dy);
    const int x1 = std::max(0, static_cast<int>(std::lround(cx - half)));
    // x2 is exclusive, so the span covers rounded pixels from x1 up to but not including x2.
    const int x2 = std::min(c.w, static_cast<int>(std::lround(cx + half)));
    for (int x = x1; x < x2; ++x) c.px[static_cast<size_t>(y) * c.w + x] = color;
  }
}

void OutlineEllipse(Canvas& c, double cx, double cy, double rx, double ry, uint32_t color,
                    double thickness) {
  if (rx <= 0 || ry <= 0) return;
  // The box is padded by one pixel so edge pixels whose centre lies just outside the radius are
  // still tested.
  const int y1 = std::max(0, static_cast<int>(std::floor(cy - ry - 1)));
  const int y2 = std::min(c.h - 1, static_cast<int>(std::ceil(cy + ry + 1)));
  const int x1 = std::max(0, static_cast<int>(std::floor(cx - rx - 1)));
  const int x2 = std::min(c.w - 1, static_cast<int>(std::ceil(cx + rx + 1)));
  const double r = std::min(rx, ry);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      // Normalised radial distance minus 1, scaled by the smaller radius, approximates distance to
      // the edge in pixels. A pixel is painted when it lies within thickness inside the edge.
      const double d = (std::sqrt(dx * dx + dy * dy) - 1.0) * r;
      if (d <= 0 && d > -thickness) c.px[static_cast<size_t>(y) * c.w + x] = color;
    }
  }
}

void DrawLine(Canvas& c, double x1, double y1, double x2, double y2, uint32_t color,
              double thickness) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  // Uses two samples per pixel of length plus both endpoints: a line of length 10 gives 20 steps
  // and 21 stamps.
  const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
  const double r = std::max(0.5, thickness / 2);
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double x = x1 + (x2 - x1) * t, y = y1 + (y2 - y1) * t;
    // Thickness up to 1.5 plots single pixels. Thicker lines stamp discs of radius thickness/2 at
    // each sample.
    if (r <= 0.75) {
      SetPixel(c, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), color);
    } else {
      FillEllipse(c, x, y, r, r, color);
    }
  }
}

void FillPolygon(Canvas& c, const std::vector<double>& xy, uint32_t color) {
  // The points are interleaved x,y pairs, so an odd trailing value is ignored. Fewer than three
  // points draws nothing.
  const size_t n = xy.size() / 2;
  if (n < 3) return;
  double minY = xy[1], maxY = xy[1];
  for (size_t i = 0; i < n; ++i) {
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  const int y1 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y2 = std::min(c.h - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<double> xs;
  for (int y = y1; y <= y2; ++y) {
    const double sy = y + 0.5;
    xs.clear();
    for (size_t i = 0; i < n; ++i) {
      const double ax = xy[2 * i], ay = xy[2 * i + 1];
      const double bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      // This half-open test counts a vertex that lies exactly on the scanline only once, which
      // keeps the crossings paired.
      if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) {
        xs.push_back(ax + (sy - ay) * (bx - ax) / (by - ay));
      }
    }
    std::sort(xs.begin(), xs.end());
    // Crossings are sorted and filled in pairs, which gives even-odd filling for self-intersecting
    // shapes.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int xa = std::max(0, static_cast<int>(std::lround(xs[k])));
      const int xb = std::min(c.w, static_cast<int>(std::lround(xs[k + 1])));
      for (int x = xa; x < xb; ++x) c.px[static_cast<size_t>(y) * c.w + x] = color;
    }
  }
}

void FillGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
  for (int row = 0; row < h; ++row) {
    // The top row gets the top colour and the bottom row gets the bottom colour. A single row gets
    // the top colour.
    const double t = h > 1 ? static_cast<double>(row) / (h - 1) : 0.0;
    FillRect(c, x, y + row, w, 1, Mix(top, bottom, t));
  }
}

void DrawText(Canvas& c, int x, int y, const std::string& text, int scale, uint32_t color,
              uint32_t edge) {
  scale = std::max(1, scale);
  // Each character takes its glyph width plus one blank column, times scale.
  const int advance = (tools::kGlyphWidth + 1) * scale;
  // Passing kKey as edge disables the halo. Otherwise every lit cell is first grown by one pixel
  // in each direction, and this pass runs before the glyph pass so the halo never covers the
  // glyph.
  if (edge != kKey) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int gx = x + static_cast<int>(i) * advance;
      for (int py = 0; py < tools::kGlyphHeight; ++py) {
        for (int px = 0; px < tools::kGlyphWidth; ++px) {
          if (!tools::GlyphPixel(static_cast<unsigned char>(text[i]), px, py)) continue;
          FillRect(c, gx + px * scale - 1, y + py * scale - 1, scale + 2, scale + 2, edge);
        }
      }
    }
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const int gx = x + static_cast<int>(i) * advance;
    for (int py = 0; py < tools::kGlyphHeight; ++py) {
      for (int px = 0; px < tools::kGlyphWidth; ++px) {
        if (!tools::GlyphPixel(static_cast<unsigned char>(text[i]), px, py)) continue;
        FillRect(c, gx + px * scale, y + py * scale, scale, scale, color);
      }
    }
  }
}

int TextWidth(const std::string& text, int scale) {
  if (text.empty()) return 0;
  // Drops the trailing gap after the last glyph. The one-pixel halo is not included in the width.
  return static_cast<int>(text.size()) * (tools::kGlyphWidth + 1) * scale - scale;
}

void DrawTextCentered(Canvas& c, int cx, int cy, const std::string& text, int scale,
                      uint32_t color, uint32_t edge, int maxWidth) {
  while (scale > 1 && TextWidth(text, scale) > maxWidth) --scale;
  // The scale shrinks until the text fits maxWidth. At scale 1 the text may still overflow, and it
  // is then drawn unclipped apart from canvas bounds.
  const int w = TextWidth(text, scale);
  DrawText(c, cx - w / 2, cy - tools::kGlyphHeight * scale / 2, text, scale, color, edge);
}

void Blit(Canvas& dst, const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst.h) continue;
    for (int sx = 0; sx < src.w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst.w) continue;
      const uint32_t p = src.px[static_cast<size_t>(sy) * src.w + sx];
      // The full 32-bit value is compared, so only exact key pixels are treated as transparent.
      if (p != kKey) dst.px[static_cast<size_t>(dy) * dst.w + dx] = p;
    }
  }
}

}  // namespace datagen
