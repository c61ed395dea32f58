// Whole sheets: the bitmap fonts, the scenery chip sheets, the status panel
// and the screens' own pictures; and the sizes of the files whose size the
// game leaves free.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tools/datagen/art.h"
#include "tools/pixel_font.h"
#include "tools/stage_courses.h"

namespace datagen {

namespace {

using std::numbers::pi;

int I(double v) { return static_cast<int>(std::lround(v)); }

const uint32_t kInk = Rgb(16, 16, 24);

// A small deterministic noise source for textures.
uint32_t Hash2(int x, int y, int salt) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// ---- fonts ----------------------------------------------------------------------

// Glyph k of a 16 x 6 sheet is character code k (cells 0-95); the game
// draws codes 17-91, upper case, with 91 standing for the five codes above.
void FontSheet(Canvas& c, int cellW, int cellH, uint32_t color, uint32_t edgeColor) {
  const int scale = cellH >= 16 ? 2 : 1;
  const bool edge = scale > 1;
  for (int code = 32; code < 96; ++code) {
    const int cx = (code % 16) * cellW, cy = (code / 16) * cellH;
    const int gw = tools::kGlyphWidth * scale, gh = tools::kGlyphHeight * scale;
    const int x = cx + (cellW - gw) / 2, y = cy + (cellH - gh) / 2;
    DrawText(c, x, y, std::string(1, static_cast<char>(code)), scale, color, edge ? edgeColor : kKey);
  }
}

// ---- scenery ------------------------------------------------------------------------

struct Theme {
  uint32_t skyTop, skyLow, far, ground, groundDark, accent, oneWay;
};

Theme ThemeOf(const std::string& path) {
  if (NameHas(path, "stage13")) {
    return {Rgb(40, 70, 130), Rgb(140, 170, 210), Rgb(70, 90, 130), Rgb(110, 120, 140),
            Rgb(60, 66, 82), Rgb(230, 200, 90), Rgb(200, 160, 80)};
  }
  if (NameHas(path, "stage25")) {
    return {Rgb(30, 110, 200), Rgb(170, 220, 250), Rgb(230, 240, 250), Rgb(90, 140, 150),
            Rgb(50, 80, 90), Rgb(250, 250, 200), Rgb(220, 190, 110)};
  }
  if (NameHas(path, "stage37") || NameHas(path, "stage42")) {
    return {Rgb(40, 20, 50), Rgb(170, 80, 70), Rgb(80, 40, 60), Rgb(130, 80, 80),
            Rgb(70, 40, 46), Rgb(255, 150, 60), Rgb(210, 170, 90)};
  }
  return {Rgb(60, 50, 80), Rgb(230, 150, 90), Rgb(110, 80, 90), Rgb(140, 120, 95),
          Rgb(80, 66, 54), Rgb(240, 200, 80), Rgb(190, 170, 110)};
}

// The solid part of a tile shape in a 32 x 32 chip: floor shapes below
// their top line, ceiling shapes above their bottom line.
bool ShapeSolidAt(int shape, double fx, double fy, bool* oneWay) {
  static const int kFloor[16][2] = {{0, 0},   {0, 0},   {32, 0},  {0, 32}, {32, 16}, {16, 0},
                                    {0, 16},  {16, 32}, {32, 24}, {24, 16}, {16, 8}, {8, 0},
                                    {0, 8},   {8, 16},  {16, 24}, {24, 32}};
  static const int kCeiling[14][2] = {{0, 32}, {32, 0}, {0, 16},  {16, 32}, {32, 16}, {16, 0},
                                      {0, 8},  {8, 16}, {16, 24}, {24, 32}, {32, 24}, {24, 16},
                                      {16, 8}, {8, 0}};
  *oneWay = false;
  if (shape >= 1 && shape <= 15) {
    const double top = kFloor[shape][0] + (kFloor[shape][1] - kFloor[shape][0]) * fx / 32.0;
    return fy >= top;
  }
  if (shape >= 18 && shape <= 31) {
    const int* h = kCeiling[shape - 18];
    const double bottom = h[0] + (h[1] - h[0]) * fx / 32.0;
    return fy < bottom;
  }
  if (shape >= 33 && shape <= 47) {
    *oneWay = true;
    const int* h = kFloor[shape - 32];
    const double top = h[0] + (h[1] - h[0]) * fx / 32.0;
    return fy >= top && fy < top + 8;
  }
  return false;
}

void TerrainChip(Canvas& c, int x0, int y0, int chip, const Theme& t) {
  if (chip == 0 || chip == 16 || chip == 17 || chip == 32) return;  // empty shapes
  if (chip < 48) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        bool oneWay = false;
        if (!ShapeSolidAt(chip, x + 0.5, y + 0.5, &oneWay)) continue;
        bool edgeOneWay = false;
        // A lit rim where the solid part meets the open side.
        const bool rim = !ShapeSolidAt(chip, x + 0.5, y - 2.5, &edgeOneWay) ||
                         (chip >= 18 && chip <= 31 && !ShapeSolidAt(chip, x + 0.5, y + 3.5, &edgeOneWay));
        uint32_t color = oneWay ? t.oneWay : t.ground;
        if (rim) color = oneWay ? Shade(t.oneWay, 1.35) : Shade(t.ground, 1.4);
        else if ((Hash2(x, y, chip) & 15) == 0) color = Shade(color, 0.9);
        SetPixel(c, x0 + x, y0 + y, color);
      }
    }
    return;
  }
  if (chip == 49) {
    // A full block seen from below (the underside of an overhang).
    FillRect(c, x0, y0, 32, 32, t.ground);
    FillRect(c, x0, y0 + 29, 32, 3, Shade(t.ground, 1.4));
    return;
  }
  // Deep ground and the other blocks: textured bricks.
  const uint32_t base = chip == 48 ? t.groundDark : Mix(t.groundDark, t.ground, (chip % 7) / 7.0);
  FillRect(c, x0, y0, 32, 32, base);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const uint32_t h = Hash2(x0 + x, y0 + y, 7);
      if ((h & 31) == 0) SetPixel(c, x0 + x, y0 + y, Shade(base, 0.8));
    }
  }
  if (chip != 48) {
    FillRect(c, x0, y0 + 15, 32, 1, Shade(base, 0.7));
    FillRect(c, x0 + ((chip % 2) ? 10 : 22), y0, 1, 15, Shade(base, 0.7));
    FillRect(c, x0 + ((chip % 2) ? 22 : 10), y0 + 16, 1, 16, Shade(base, 0.7));
  }
}

void TerrainSheet(Canvas& c, const std::string& path) {
  const Theme t = ThemeOf(path);
  const int across = c.w / 32, down = c.h / 32;
  for (int chip = 0; chip < across * down; ++chip) {
    TerrainChip(c, (chip % across) * 32, (chip / across) * 32, chip, t);
  }
}

// Back tiles: wall panels behind the terrain; 1 a girder frame, 2 a pillar.
void BackSheet(Canvas& c, const std::string& path) {
  const Theme t = ThemeOf(path);
  const uint32_t wall = Mix(t.groundDark, t.skyTop, 0.4);
  const int across = c.w / 32, down = c.h / 32;
  for (int chip = 0; chip < across * down; ++chip) {
    const int x0 = (chip % across) * 32, y0 = (chip / across) * 32;
    if (chip == 0) continue;
    if (chip == 1) {
      DrawLine(c, x0, y0, x0 + 31, y0 + 31, Shade(wall, 1.3), 3);
      DrawLine(c, x0 + 31, y0, x0, y0 + 31, Shade(wall, 1.3), 3);
      FillRect(c, x0, y0, 32, 3, Shade(wall, 1.5));
      continue;
    }
    if (chip == 2) {
      FillRect(c, x0 + 10, y0, 12, 32, Shade(wall, 1.2));
      FillRect(c, x0 + 10, y0, 3, 32, Shade(wall, 1.5));
      continue;
    }
    FillRect(c, x0, y0, 32, 32, Shade(wall, 0.8 + 0.05 * (chip % 5)));
    OutlineRect(c, x0, y0, 32, 32, Shade(wall, 0.6));
    if (chip % 3 == 0) FillRect(c, x0 + 8, y0 + 8, 16, 10, Shade(t.accent, 0.6));
  }
}

// The far layer: a sky panorama over the sheet (the far grid shows the
// sheet's chips in place), with distant ridges toward the horizon.
void FarSheet(Canvas& c, const std::string& path) {
  const Theme t = ThemeOf(path);
  const bool cloudy = NameHas(path, "cloud") || NameHas(path, "sora");
  const int panorama = std::min(c.h, 512);
  for (int y = 0; y < c.h; ++y) {
    const double v = static_cast<double>(y % panorama) / panorama;
    FillRect(c, 0, y, c.w, 1, Mix(t.skyTop, t.skyLow, v));
  }
  for (int band = 0; band * panorama < c.h; ++band) {
    const int base = band * panorama;
    if (cloudy) {
      for (int k = 0; k < 24; ++k) {
        const double x = (Hash2(k, band, 3) % static_cast<uint32_t>(c.w));
        const double y = base + (Hash2(k, band, 5) % static_cast<uint32_t>(panorama * 3 / 4));
        const double r = 20 + Hash2(k, band, 9) % 40;
        FillEllipse(c, x, y, r * 2, r, Shade(t.far, 1.05));
        FillEllipse(c, x + r, y - r * 0.4, r * 1.4, r * 0.8, Shade(t.far, 1.15));
      }
      continue;
    }
    for (int x = 0; x < c.w; ++x) {
      const double ridge = panorama * 0.72 + 30 * std::sin(x * 2 * pi / c.w * 3) +
                           16 * std::sin(x * 2 * pi / c.w * 7 + 1.0);
      for (int y = I(ridge); y < panorama && base + y < c.h; ++y) {
        SetPixel(c, x, base + y, Mix(t.far, t.skyLow, 0.25 + 0.3 * (y - ridge) / panorama));
      }
    }
  }
}

// Below the skyline, for a stage whose near layer stands alone: the girders
// of a building site over a dusky wall of far storeys, opaque, in bays of
// 256 x 128 px that tile the sheet's width and the rows' height both ways.
void NearGirderWall(Canvas& c, const Theme& t, int firstRow) {
  if (firstRow < 0) return;
  constexpr int kBayW = 256, kBayH = 128;
  const int top = firstRow * 64, height = tools::kNearGirderRows * 64;
  const uint32_t haze = Mix(t.skyLow, t.far, 0.55);
  const uint32_t steel = Shade(t.groundDark, 0.9);
  for (int y = 0; y < height; ++y) {
    const double v = static_cast<double>(y % kBayH) / kBayH;
    FillRect(c, 0, top + y, c.w, 1, Mix(haze, Shade(haze, 0.8), v));
  }
  // Far storeys seen through the frame: rows of dim windows, some lit.
  for (int y = 0; y < height; y += 32) {
    for (int x = 0; x < c.w; x += 32) {
      const bool lit = Hash2(x / 32, y / 32, 17) % 5 == 0;
      FillRect(c, x + 8, top + y + 10, 14, 10, lit ? Shade(t.accent, 0.75) : Shade(haze, 0.7));
    }
  }
  for (int by = 0; by < height; by += kBayH) {
    for (int bx = 0; bx < c.w; bx += kBayW) {
      // Cross braces, then the column and the beam over them.
      DrawLine(c, bx + 12, top + by + 14, bx + kBayW - 12, top + by + kBayH - 2, steel, 5);
      DrawLine(c, bx + kBayW - 12, top + by + 14, bx + 12, top + by + kBayH - 2, steel, 5);
      FillRect(c, bx, top + by, 16, kBayH, steel);
      FillRect(c, bx + 3, top + by, 3, kBayH, Shade(steel, 1.4));
      FillRect(c, bx, top + by, kBayW, 12, steel);
      FillRect(c, bx, top + by + 2, kBayW, 2, Shade(steel, 1.4));
      for (int rx = 24; rx < kBayW; rx += 32) FillRect(c, bx + rx, top + by + 5, 3, 3, Shade(steel, 1.6));
    }
  }
}

// AREA 3's wall rows: the inside of a factory hall, opaque, in bays of
// 256 x 128 px that tile both ways: a soot-dark wall with tall dim windows,
// two pipes running along it, a steel column at each bay's edge, a catwalk
// with its railing over lit machine housings.
void NearFactoryWall(Canvas& c, int firstRow) {
  if (firstRow < 0) return;
  constexpr int kBayW = 256, kBayH = 128;
  const int top = firstRow * 64, height = tools::kNearGirderRows * 64;
  const uint32_t wall = Rgb(46, 50, 58), soot = Rgb(30, 32, 38);
  const uint32_t glass = Rgb(70, 96, 110), steel = Rgb(84, 88, 96), rust = Rgb(120, 74, 46);
  const uint32_t pipe = Rgb(96, 104, 92), lamp = Rgb(230, 190, 90);
  for (int y = 0; y < height; ++y) {
    const double v = static_cast<double>(y % kBayH) / kBayH;
    FillRect(c, 0, top + y, c.w, 1, Mix(wall, soot, v * 0.6));
  }
  for (int by = 0; by < height; by += kBayH) {
    for (int bx = 0; bx < c.w; bx += kBayW) {
      const int y0 = top + by;
      // Two tall windows, their upper panes catching the light.
      for (int w = 0; w < 2; ++w) {
        const int wx = bx + 48 + w * 96;
        FillRect(c, wx, y0 + 14, 56, 58, Shade(glass, 0.8));
        FillRect(c, wx, y0 + 14, 56, 20, glass);
        for (int k = 1; k < 4; ++k) FillRect(c, wx + k * 14, y0 + 14, 2, 58, soot);
        FillRect(c, wx, y0 + 42, 56, 2, soot);
        OutlineRect(c, wx, y0 + 14, 56, 58, soot);
      }
      // The pipes along the wall, lit from above.
      for (const int py : {y0 + 78, y0 + 90}) {
        FillRect(c, bx, py, kBayW, 8, pipe);
        FillRect(c, bx, py, kBayW, 2, Shade(pipe, 1.35));
        FillRect(c, bx, py + 6, kBayW, 2, Shade(pipe, 0.6));
        FillRect(c, bx + 120, py - 2, 6, 12, Shade(rust, 0.9));  // a flange
      }
      // The catwalk and its railing, machine housings below it.
      FillRect(c, bx, y0 + 100, kBayW, 5, steel);
      FillRect(c, bx, y0 + 100, kBayW, 1, Shade(steel, 1.4));
      for (int rx = 8; rx < kBayW; rx += 24) FillRect(c, bx + rx, y0 + 96, 2, 4, steel);
      FillRect(c, bx + 28, y0 + 106, 88, 22, Shade(rust, 0.7));
      FillRect(c, bx + 150, y0 + 110, 72, 18, Shade(steel, 0.7));
      for (int k = 0; k < 4; ++k) {
        const bool lit = Hash2(bx / kBayW + k, by / kBayH, 23) % 2 == 0;
        FillRect(c, bx + 36 + k * 20, y0 + 112, 8, 5, lit ? lamp : Shade(lamp, 0.35));
      }
      // The column at the bay's edge, riveted.
      FillRect(c, bx, y0, 20, kBayH, steel);
      FillRect(c, bx + 3, y0, 3, kBayH, Shade(steel, 1.4));
      FillRect(c, bx + 16, y0, 4, kBayH, Shade(steel, 0.7));
      for (int ry = 6; ry < kBayH; ry += 16) FillRect(c, bx + 9, y0 + ry, 3, 3, Shade(steel, 1.6));
    }
  }
}

// The near sheet's backdrop rows above its skyline, for the stages whose
// near layer fills the view: a plain sky row, two rows falling to the
// horizon's colour, and two rows of distant roofs and a skyline in front of
// them, standing on that sky; no key colour anywhere.
void NearBackdrop(Canvas& c, const Theme& t) {
  const int top = tools::kNearBackdropFirstRow * 64;
  const int bottom = std::min(c.h, top + tools::kNearBackdropRows * 64);
  const int fallTop = top + 64, horizon = top + 3 * 64;
  for (int y = top; y < bottom; ++y) {
    const double v = std::clamp(static_cast<double>(y - fallTop) / (horizon - fallTop), 0.0, 1.0);
    FillRect(c, 0, y, c.w, 1, Mix(t.skyTop, t.skyLow, v));
  }
  const uint32_t distant = Mix(t.far, t.skyLow, 0.35);
  const uint32_t nearer = Mix(t.groundDark, t.skyTop, 0.3);
  for (int x = 0; x < c.w; ++x) {
    const double roofs = 60 + 16 * std::sin(x * 2 * pi / c.w * 4) + 8 * std::sin(x * 2 * pi / c.w * 13);
    for (int y = bottom - I(roofs) - 30; y < bottom; ++y) SetPixel(c, x, y, distant);
    const int building = x / 40;
    const int height = 30 + static_cast<int>(Hash2(building, 1, 17) % 70);
    for (int y = bottom - height; y < bottom; ++y) {
      uint32_t px = nearer;
      if ((x % 40) > 5 && (x % 40) < 35 && (y % 14) < 5 && ((x / 7) % 2) == 0 &&
          (Hash2(x / 7, y / 14, 19) % 4) == 0) {
        px = Shade(t.accent, 0.75);  // lit windows
      }
      SetPixel(c, x, y, px);
    }
  }
}

// Stage 42's city under the night sky, the whole of the view behind its
// arena: the first chip row plain sky (it repeats up the shaft), the next
// two falling to the horizon's glow, the skyline's rows standing on that
// glow; no key colour anywhere.
void NearNightSky(Canvas& c, const Theme& t) {
  for (int y = 0; y < c.h; ++y) {
    const double v = std::clamp((y - 64.0) / 128.0, 0.0, 1.0);
    FillRect(c, 0, y, c.w, 1, Mix(t.skyTop, t.skyLow, v));
  }
}

// The near layer: a skyline in the three chip rows the near grid shows,
// key colour elsewhere (and the girder wall below it).
void NearSheet(Canvas& c, const std::string& path) {
  const Theme t = ThemeOf(path);
  const int rows = c.h / 64;
  const int first = tools::NearSkylineFirstRow(rows);
  const int top = first * 64, bottom = std::min(c.h, (first + 3) * 64);
  const bool cloudy = NameHas(path, "cloud");
  if (NameHas(path, "mapb2_42")) NearNightSky(c, t);
  if (!cloudy && tools::kNearBackdropFirstRow + tools::kNearBackdropRows <= first) NearBackdrop(c, t);
  const uint32_t color = cloudy ? Rgb(245, 248, 255) : Mix(t.groundDark, t.skyTop, 0.3);
  for (int x = 0; x < c.w; ++x) {
    double height;
    if (cloudy) {
      height = 70 + 30 * std::sin(x * 2 * pi / c.w * 5) + 20 * std::sin(x * 2 * pi / c.w * 11);
    } else {
      const int building = x / 48;
      height = 60 + static_cast<int>(Hash2(building, 0, 11) % 90);
    }
    for (int y = std::max(top, bottom - I(height)); y < bottom; ++y) {
      uint32_t px = color;
      if (!cloudy && (x % 48) > 6 && (x % 48) < 42 && (y % 16) < 6 && ((x / 8) % 2) == 0 &&
          (Hash2(x / 8, y / 16, 13) % 3) == 0) {
        px = Shade(t.accent, 0.8);  // lit windows
      }
      SetPixel(c, x, y, px);
    }
  }
  if (NameHas(path, "stage25")) {
    NearFactoryWall(c, tools::NearGirdersFirstRow(rows));
  } else {
    NearGirderWall(c, t, tools::NearGirdersFirstRow(rows));
  }
}

void SmokeSheet(Canvas& c) {
  // Soft haze: white wisps with a low alpha.
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const double v = 0.5 + 0.25 * std::sin(x * 2 * pi / c.w * 2 + y * 0.03) +
                       0.25 * std::sin(y * 2 * pi / c.h * 3 + x * 0.02);
      const int alpha = static_cast<int>(std::clamp(v, 0.0, 1.0) * 40);
      c.px[static_cast<size_t>(y) * c.w + x] =
          (static_cast<uint32_t>(alpha) << 24) | 0x00E0E4E8u;
    }
  }
}

void SpotlightSheet(Canvas& c) {
  // A cone of light widening downward, brightest along its axis.
  for (int y = 0; y < c.h; ++y) {
    const double half = 8 + (c.w / 2.0 - 8) * y / c.h;
    for (int x = 0; x < c.w; ++x) {
      const double d = std::fabs(x + 0.5 - c.w / 2.0) / half;
      const int alpha = d >= 1 ? 0 : static_cast<int>((1 - d) * (1 - 0.5 * y / c.h) * 110);
      c.px[static_cast<size_t>(y) * c.w + x] = (static_cast<uint32_t>(alpha) << 24) | 0x00FFF4C8u;
    }
  }
}

// ---- the status panel and overlays ---------------------------------------------------

// The panel at (0, 400): frames around the slots; the bars and numbers the
// game draws show through the key colour.
void PanelSheet(Canvas& c) {
  const uint32_t line = Rgb(120, 130, 170);
  OutlineRect(c, 0, 0, 640, 80, line, 2);
  DrawText(c, 12, 18, "HP", 1, Rgb(220, 230, 255));
  OutlineRect(c, 9, 30, 100, 12, line);
  DrawText(c, 12, 58, "TIME", 1, Rgb(220, 230, 255));
  for (int i = 0; i < 8; ++i) {
    const int x = 65 * i + 115;
    OutlineRect(c, x, 6, 65, 70, line);
    if (i > 0) OutlineRect(c, x + 3, 46, 59, 12, Shade(line, 0.8));
  }
}

// Drawn over the panel at (0, 400) after its bars and numbers: a light rim
// along the panel's top edge only, so nothing below it is crossed (the HP
// bar lies at y 432-440).
void PanelTopSheet(Canvas& c) {
  FillRect(c, 0, 0, c.w, 2, Rgb(170, 185, 230));
}

void WeaponCursorSheet(Canvas& c) {
  OutlineRect(c, 0, 0, c.w, c.h, Rgb(255, 230, 90), 2);
}

void BossFrameSheet(Canvas& c) {
  FillRect(c, 0, 0, c.w, c.h, Rgb(30, 30, 44));
  OutlineRect(c, 0, 0, c.w, c.h, Rgb(200, 80, 80), 2);
  FillRect(c, 89, 5, 150, 12, kKey);  // the gauge shows through
}

void BossLabelSheet(Canvas& c) {
  DrawTextCentered(c, c.w / 2, c.h / 2, "BOSS", 2, Rgb(255, 120, 100), kInk, c.w);
}

// ---- screens ----------------------------------------------------------------------------

void Backdrop(Canvas& c, uint32_t top, uint32_t bottom, const std::string& caption) {
  FillGradient(c, 0, 0, c.w, c.h, top, bottom);
  for (int x = 0; x < c.w; x += 40) FillRect(c, x, 0, 1, c.h, Shade(top, 1.2));
  for (int y = 0; y < c.h; y += 40) FillRect(c, 0, y, c.w, 1, Shade(top, 1.2));
  if (!caption.empty()) {
    // Small in the bottom-right corner: below the story window, which
    // covers all but the last 20 rows, and on the option pages and the save
    // screens (the same picture for AREA 1) below CANCEL and clear of the
    // KEY CONFIG list, which runs down to y 466.
    const int x = c.w - 8 - TextWidth(caption, 1), y = c.h - 12;
    DrawText(c, x, y, caption, 1, Shade(bottom, 1.5));
  }
}

void Panel(Canvas& c, uint32_t fill, uint32_t border) {
  FillRect(c, 0, 0, c.w, c.h, fill);
  OutlineRect(c, 0, 0, c.w, c.h, border, 3);
  OutlineRect(c, 5, 5, c.w - 10, c.h - 10, Shade(border, 0.6), 1);
}

void Arrow(Canvas& c, int x0, int y0, int dir, uint32_t color) {
  // dir 0 left, 1 right, 2 up, 3 down, in a 32 x 32 cell.
  std::vector<double> p;
  switch (dir) {
    case 0: p = {x0 + 8.0, y0 + 16.0, x0 + 24.0, y0 + 4.0, x0 + 24.0, y0 + 28.0}; break;
    case 1: p = {x0 + 24.0, y0 + 16.0, x0 + 8.0, y0 + 4.0, x0 + 8.0, y0 + 28.0}; break;
    case 2: p = {x0 + 16.0, y0 + 6.0, x0 + 4.0, y0 + 24.0, x0 + 28.0, y0 + 24.0}; break;
    default: p = {x0 + 16.0, y0 + 26.0, x0 + 4.0, y0 + 8.0, x0 + 28.0, y0 + 8.0}; break;
  }
  FillPolygon(c, p, color);
}

void NoiseSheet(Canvas& c) {
  for (int y = 0; y < c.h; ++y) {
    for (int x = 0; x < c.w; ++x) {
      const int v = static_cast<int>(Hash2(x / 2, y, 21) % 200) + 30;
      SetPixel(c, x, y, Rgb(v, v, v + 10 > 255 ? 255 : v + 10));
    }
  }
}

void Logo(Canvas& c, const std::string& text, bool glitch) {
  const int scale = std::max(1, std::min((c.w - 20) / (static_cast<int>(text.size()) * 6),
                                         (c.h - 20) / 7));
  const int w = TextWidth(text, scale);
  const int x = (c.w - w) / 2, y = (c.h - 7 * scale) / 2;
  if (glitch) {
    DrawText(c, x - 4, y, text, scale, Rgb(60, 220, 255));
    DrawText(c, x + 4, y + 2, text, scale, Rgb(255, 60, 90));
    return;
  }
  DrawText(c, x + 4, y + 4, text, scale, Rgb(20, 30, 60));
  DrawText(c, x, y, text, scale, Rgb(220, 235, 255), Rgb(40, 90, 200));
}

bool ScreenSheet(Canvas& c, const std::string& path) {
  const std::string name = BaseName(path);
  if (name == "titleback") {
    Backdrop(c, Rgb(10, 14, 40), Rgb(40, 60, 110), "");
    return true;
  }
  if (name == "ast") {
    FillRect(c, 0, 0, c.w, 20, Rgb(12, 16, 36));
    FillRect(c, 0, 20, c.w, 2, Rgb(60, 200, 255));
    FillRect(c, 0, c.h - 22, c.w, 22, Rgb(12, 16, 36));
    FillRect(c, 0, c.h - 24, c.w, 2, Rgb(60, 200, 255));
    DrawText(c, 8, c.h - 16, "PLACEHOLDER DATA", 1, Rgb(150, 170, 210));
    return true;
  }
  if (name == "titlelogo") {
    Logo(c, "KELVARIN", false);
    return true;
  }
  if (name == "titlelogo_b") {
    Logo(c, "KELVARIN", true);
    return true;
  }
  if (name == "menu_bg") {
    FillRect(c, 0, 0, c.w, c.h, Rgb(24, 30, 56));
    FillRect(c, 0, c.h - 2, c.w, 2, Rgb(70, 90, 150));
    return true;
  }
  if (name == "menu_bg_") {
    FillGradient(c, 0, 0, c.w, c.h, Rgb(60, 110, 200), Rgb(30, 50, 110));
    OutlineRect(c, 0, 0, c.w, c.h, Rgb(150, 210, 255), 2);
    return true;
  }
  if (name == "noise") {
    NoiseSheet(c);
    return true;
  }
  if (name == "select" || name == "selectr" || name == "selectu" || name == "selectd") {
    const int dir = name == "select" ? 0 : name == "selectr" ? 1 : name == "selectu" ? 2 : 3;
    for (int cell = 0; cell * 32 < c.w; ++cell) {
      Arrow(c, cell * 32, 0, dir, cell == 0 ? Rgb(140, 160, 210) : Rgb(255, 230, 90));
    }
    return true;
  }
  if (name.rfind("demoback", 0) == 0) {
    const int area = name == "demoback13" ? 2 : name == "demoback25" ? 3 : name == "demoback37" ? 4 : 1;
    const uint32_t tops[5] = {0, Rgb(60, 40, 30), Rgb(20, 40, 80), Rgb(20, 80, 120), Rgb(50, 15, 30)};
    Backdrop(c, tops[area], Shade(tops[area], 1.6), "AREA " + std::to_string(area));
    return true;
  }
  if (name == "logo") {
    FillRect(c, 0, 0, c.w, c.h, Rgb(0, 0, 0));
    DrawTextCentered(c, c.w / 2, c.h / 2 - 14, "KELVARIN", 5, Rgb(230, 230, 240), kKey, c.w);
    DrawTextCentered(c, c.w / 2, c.h / 2 + 30, "PLACEHOLDER DATA SET", 2, Rgb(120, 140, 190), kKey, c.w);
    return true;
  }
  if (name == "window" || name == "window03") {
    Panel(c, Rgb(14, 22, 48), Rgb(90, 130, 220));
    return true;
  }
  if (name == "dialog_sav") {
    Panel(c, Rgb(30, 24, 40), Rgb(230, 180, 90));
    return true;
  }
  if (name == "alphablack") {
    // Black, its alpha rising to full in the middle row and falling again.
    for (int y = 0; y < c.h; ++y) {
      const double d = 1.0 - std::fabs(y + 0.5 - c.h / 2.0) / (c.h / 2.0);
      const uint32_t alpha = static_cast<uint32_t>(std::clamp(d, 0.0, 1.0) * 255);
      for (int x = 0; x < c.w; ++x) c.px[static_cast<size_t>(y) * c.w + x] = alpha << 24;
    }
    return true;
  }
  if (name == "blind") {
    OutlineRect(c, 16, 90, c.w - 32, 300, Rgb(120, 130, 170), 2);
    return true;
  }
  if (name == "sky") {
    FillGradient(c, 0, 0, c.w, c.h, Rgb(40, 80, 170), Rgb(250, 200, 150));
    for (int k = 0; k < 6; ++k) {
      FillEllipse(c, 40 + 37 * k, 60 + 40 * (k % 3), 40, 12, Rgb(250, 250, 255));
    }
    return true;
  }
  if (name.rfind("ed_back0", 0) == 0) {
    static const char* const kLevels[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
    const int level = std::clamp(name[8] - '1', 0, 3);
    FillGradient(c, 0, 0, c.w, c.h, Rgb(30, 40, 90), Rgb(230, 150, 100));
    for (int x = 0; x < c.w; ++x) {
      const int height = 40 + static_cast<int>(Hash2(x / 40, level, 17) % 80);
      FillRect(c, x, c.h - height, 1, height, Rgb(30, 30, 50));
    }
    DrawTextCentered(c, c.w / 2, 40, std::string("CLEARED ON ") + kLevels[level], 3,
                     Rgb(255, 240, 200), kInk, c.w - 20);
    return true;
  }
  return false;
}

}  // namespace

bool DrawWholeSheet(Canvas& c, const std::string& path, PictureTarget target) {
  switch (target) {
    case PictureTarget::BigFontPictures: FontSheet(c, 20, 20, Rgb(255, 215, 70), Rgb(90, 40, 0)); return true;
    case PictureTarget::BigFont2Pictures: FontSheet(c, 20, 20, Rgb(235, 235, 245), Rgb(30, 40, 80)); return true;
    case PictureTarget::SmallFontPictures: FontSheet(c, 16, 16, Rgb(255, 215, 70), Rgb(90, 40, 0)); return true;
    case PictureTarget::SmallFont2Pictures: FontSheet(c, 20, 20, Rgb(235, 235, 245), Rgb(30, 40, 80)); return true;
    case PictureTarget::MiniFontPictures: FontSheet(c, 8, 8, Rgb(200, 255, 200), kKey); return true;
    case PictureTarget::BackTilePictures: BackSheet(c, path); return true;
    case PictureTarget::TerrainTilePictures:
      if (BaseName(path) == "spotlight") {
        SpotlightSheet(c);
      } else {
        TerrainSheet(c, path);
      }
      return true;
    case PictureTarget::FarSceneryPictures: FarSheet(c, path); return true;
    case PictureTarget::NearSceneryPictures: NearSheet(c, path); return true;
    case PictureTarget::SmokePicture: SmokeSheet(c); return true;
    case PictureTarget::HudPanelPicture: PanelSheet(c); return true;
    case PictureTarget::HudPanelTopPicture: PanelTopSheet(c); return true;
    case PictureTarget::HudCursorPicture: WeaponCursorSheet(c); return true;
    case PictureTarget::BossGaugeFramePicture: BossFrameSheet(c); return true;
    case PictureTarget::BossGaugePicture: BossLabelSheet(c); return true;
    case PictureTarget::MessageWindowPicture:
    case PictureTarget::None:
      return ScreenSheet(c, path);
    default:
      return false;
  }
}

bool WantsAlpha(const std::string& path) {
  const std::string name = BaseName(path);
  return name == "alphablack" || name == "smoke" || name == "spotlight";
}

void ChooseWholeSize(const std::string& path, PictureTarget target, int* w, int* h) {
  const std::string name = BaseName(path);
  const auto set = [&](int ww, int hh) {
    *w = ww;
    *h = hh;
  };
  switch (target) {
    case PictureTarget::CrosshairPicture: return set(48, 48);
    case PictureTarget::BoosterPicture: return set(48, 32);
    case PictureTarget::AimGuidePicture: return set(32, 8);
    // The cursor row of the save and load screens, drawn at (14, row y + 104):
    // it reaches past the score column (its units digit ends near x 620) and
    // down past the automatic save's second line (row y + 119 to + 135),
    // short of the next row 38 px lower.
    case PictureTarget::MenuHighlightPicture: return set(616, 36);
    case PictureTarget::LaserPicture:
    case PictureTarget::RailTrailPicture:
    case PictureTarget::EnemyBeamPicture: return set(64, 16);
    case PictureTarget::HudPanelPicture: return set(640, 80);
    case PictureTarget::HudPanelTopPicture: return set(640, 36);
    case PictureTarget::HudCursorPicture: return set(63, 40);
    case PictureTarget::BossGaugePicture: return set(76, 20);
    case PictureTarget::BossGaugeFramePicture: return set(244, 22);
    case PictureTarget::MessageWindowPicture: return set(640, 130);
    case PictureTarget::SmokePicture: return set(256, 256);
    case PictureTarget::TerrainTilePictures: return set(96, 160);  // the spotlight
    case PictureTarget::ItemSpriteTable: return set(64, 32);
    case PictureTarget::InfoMarkerSpriteTable: return set(256, 48);
    case PictureTarget::ShotSpriteTable: return set(24, 24);
    case PictureTarget::EffectSpriteTable:
      if (NameHas(name, "yakkyou")) return set(8, 4);
      return set(256, 256);
    case PictureTarget::None: {
      if (name == "titleback" || name == "ast" || name.rfind("demoback", 0) == 0 || name == "blind") {
        return set(640, 480);
      }
      if (name == "titlelogo" || name == "titlelogo_b") return set(520, 110);
      // Behind a title-menu row: drawn 54 px left of the row's text and 3 px
      // above it, it holds "NEW GAME" and ends before x 256, where the
      // difficulty page writes the best time and high score beside it.
      if (name == "menu_bg" || name == "menu_bg_") return set(200, 26);
      if (name == "logo") return set(420, 140);
      if (name == "window") return set(600, 440);
      if (name == "dialog_sav") return set(320, 100);
      if (name == "alphablack") return set(640, 384);
      if (name == "sky") return set(256, 300);
      if (name.rfind("ed_back0", 0) == 0) return set(596, 288);
      return set(640, 480);
    }
    default:
      break;
  }
  // The long train car, 384 px, its body 81 px above its centre (drawn
  // centred, so the picture reaches as far below); the train's wheels, 20 px
  // across (22 px below a car's centre they reach the rails 32 px below
  // it); the stage-18 platforms' 96 px decks.
  if (name == "train3") return set(384, 162);
  if (name == "train_wheel") return set(20, 20);
  if (NameHas(path, "stage18/asiba")) return set(96, 32);
  // The stage-22 boss is a wall over its arena: its body stands 448 px
  // tall about the controller, up past the core 184 px above it.
  if (NameHas(path, "stage22/boss.bmp")) return set(448, 448);
  // Stage and AREA objects loaded whole: sized by what they are.
  struct Rule {
    const char* word;
    int w, h;
  };
  static const Rule kRules[] = {
      {"bossparts", 128, 96}, {"boss_parts", 128, 96}, {"bosspart", 128, 96}, {"bosspats", 128, 96},
      {"boss_part", 128, 96}, {"boss_hou", 96, 64},    {"boss_death", 224, 192}, {"bossdead", 224, 192},
      {"bossbody", 224, 160}, {"bossjet", 96, 64},     {"boss", 224, 192},      {"kinokogumo", 256, 256},
      {"white", 640, 400},    {"city", 640, 200},      {"machi", 192, 256},     {"bill", 192, 256},
      {"train_wheel", 32, 32}, {"train", 256, 96},    {"lift", 192, 48},       {"elv", 192, 48},
      {"asiba", 96, 32},
      {"bridge", 256, 64},    {"kabe", 96, 192},       {"gake", 96, 192},       {"tenjo", 192, 96},
      {"center", 32, 32},     {"wheel", 48, 48},       {"week", 48, 48},        {"weak", 48, 48},
      {"hatch", 96, 32},      {"fist", 96, 64},        {"cluster", 96, 64},     {"shotgun", 96, 64},
      {"jimen", 256, 64},     {"arm", 96, 48},         {"yousai", 320, 240},    {"agano", 256, 128},
      {"hikouki", 192, 96},   {"bakkemuri", 128, 128}, {"kem", 128, 128},       {"mikata", 96, 96},
      {"jiki", 96, 96},       {"core", 64, 64},        {"laser", 256, 32},      {"bomb", 48, 48},
      {"spider", 192, 128},   {"hahen", 64, 64},       {"gate", 64, 128},       {"kosi", 96, 64},
      {"covoer", 96, 96},     {"daibaku", 256, 256},   {"kusari", 24, 256},     {"wire", 32, 96},
      {"fire", 64, 96},       {"bak", 96, 96},         {"booster", 48, 32},     {"stand", 64, 32},
      {"bit", 48, 48},        {"press", 128, 64},      {"dodai", 128, 64},      {"tora", 96, 96},
  };
  for (const Rule& rule : kRules) {
    if (NameHas(name, rule.word)) return set(rule.w, rule.h);
  }
  if (target == PictureTarget::PartSpriteTable) return set(64, 64);
  if (target == PictureTarget::BulletSpriteTable) return set(32, 32);
  return set(96, 96);
}

void ChooseRowCellSize(const std::string& path, PictureTarget target, int row, int* w, int* h) {
  const std::string name = BaseName(path);
  const auto set = [&](int ww, int hh) {
    *w = ww;
    *h = hh;
  };
  switch (target) {
    case PictureTarget::EnemySpriteTable:
      if (NameHas(name, "mine")) return set(32, 32);
      if (NameHas(name, "teki02") || NameHas(name, "teki14") || NameHas(name, "teki04")) {
        return set(160, 160);
      }
      if (NameHas(name, "teki11") || NameHas(name, "sensercar")) return set(128, 96);
      if (NameHas(name, "senser") || NameHas(name, "teki16") || NameHas(name, "teki05")) {
        return set(64, 64);
      }
      if (NameHas(name, "bak") || NameHas(name, "raimei")) return set(128, 128);
      return set(96, 96);
    case PictureTarget::PartSpriteTable:
      if (NameHas(name, "dash_eff")) return set(64, 32);
      if (NameHas(name, "jet")) return set(48, 48);
      if (NameHas(name, "mine") || NameHas(name, "part05_00")) return set(32, 32);
      return set(64, 64);
    case PictureTarget::MissileSpriteTable:
      if (NameHas(name, "fly02")) return set(64, 32);
      return set(48, 24);
    case PictureTarget::BulletSpriteTable:
      if (NameHas(name, "small")) return set(16, 16);
      if (NameHas(name, "maz")) return set(32, 32);
      if (NameHas(name, "hit")) return set(48, 48);
      if (NameHas(name, "laser")) return set(64, 16);
      if (row == 10 || row == 11 || row == 12 || row == 13) return set(32, 32);
      return set(24, 24);
    case PictureTarget::EnemyBeamPicture: return set(64, 64);
    case PictureTarget::ShotSpriteTable: return set(128, 128);
    case PictureTarget::EffectSpriteTable: return set(64, 64);
    default:
      return set(64, 64);
  }
}

}  // namespace datagen
