// A plain pixel buffer and the few drawing operations the placeholder art is
// made of. Pixels are 0xAARRGGBB; art is drawn opaque on the transparent key
// colour (255, 0, 255).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

inline constexpr uint32_t kKey = 0xFFFF00FFu;  // the transparent colour

struct Canvas {
  int w = 0;
  int h = 0;
  std::vector<uint32_t> px;
};

uint32_t Rgb(int r, int g, int b);
// Colour scaled toward black (f < 1) or white (f > 1).
uint32_t Shade(uint32_t color, double f);
// Mix of two colours, t = 0 gives a, 1 gives b.
uint32_t Mix(uint32_t a, uint32_t b, double t);
// A colour from a hue 0-359 with fixed saturation and value (never the key).
uint32_t HueColor(int hue, double value = 0.9);

Canvas MakeCanvas(int w, int h, uint32_t fill = kKey);

void SetPixel(Canvas& c, int x, int y, uint32_t color);
void FillRect(Canvas& c, int x, int y, int w, int h, uint32_t color);
void OutlineRect(Canvas& c, int x, int y, int w, int h, uint32_t color, int thickness = 1);
void FillEllipse(Canvas& c, double cx, double cy, double rx, double ry, uint32_t color);
void OutlineEllipse(Canvas& c, double cx, double cy, double rx, double ry, uint32_t color,
                    double thickness = 1.5);
void DrawLine(Canvas& c, double x1, double y1, double x2, double y2, uint32_t color,
              double thickness = 1.0);
// Filled convex or concave polygon (even-odd rule), points in pixels.
void FillPolygon(Canvas& c, const std::vector<double>& xy, uint32_t color);
// Vertical gradient over a rectangle, top colour to bottom colour.
void FillGradient(Canvas& c, int x, int y, int w, int h, uint32_t top, uint32_t bottom);

// Text in the built-in 5 x 7 font, each font pixel drawn as scale x scale.
// With an edge colour other than the key, a one-pixel edge rings every glyph.
void DrawText(Canvas& c, int x, int y, const std::string& text, int scale, uint32_t color,
              uint32_t edge = kKey);
int TextWidth(const std::string& text, int scale);
// Text centred on (cx, cy), its scale reduced until it fits maxWidth.
void DrawTextCentered(Canvas& c, int cx, int cy, const std::string& text, int scale,
                      uint32_t color, uint32_t edge, int maxWidth);

// Copies src onto dst at (x, y), skipping key pixels.
void Blit(Canvas& dst, const Canvas& src, int x, int y);

}  // namespace datagen
