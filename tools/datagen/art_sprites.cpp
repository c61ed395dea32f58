// Sprite cells: every cell is drawn into its own rectangle on the key
// colour, centred, since the game draws sprites centred on their object.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numbers>

#include "tools/datagen/art.h"

namespace datagen {

namespace {

using std::numbers::pi;

const uint32_t kInk = Rgb(16, 16, 24);  // outlines and text edges

struct Box {
  double x, y, w, h;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
  double m() const { return std::min(w, h); }
};

Box BoxOf(const ArtCell& cell) {
  return {static_cast<double>(cell.x), static_cast<double>(cell.y), static_cast<double>(cell.w),
          static_cast<double>(cell.h)};
}

// Rounds half away from zero, as std::lround does: 2.5 becomes 3 and -2.5 becomes -3.
int I(double v) { return static_cast<int>(std::lround(v)); }

// The frame number, as big as fits, white on a dark edge. Cells below 12
// pixels carry no number.
void FrameNumber(Canvas& c, const Box& b, int number, double dy = 0) {
  if (b.m() < 12) return;
  const std::string text = std::to_string(number);
  // One scale step per 22 pixels of the shorter side, clamped to 1..4: a 50-pixel cell gets 2,
  // while a 120-pixel cell works out to 5 and is held at 4.
  int scale = std::max(1, static_cast<int>(b.m() / 22));
  scale = std::min(scale, 4);
  DrawTextCentered(c, I(b.cx()), I(b.cy() + dy), text, scale, Rgb(255, 255, 255), kInk,
                   static_cast<int>(b.w) - 2);
}

void SmallLabel(Canvas& c, const Box& b, const std::string& text, uint32_t color, double dy) {
  // Only cells whose shorter side is at least 40 get a label, always at scale 1; callers pass a
  // negative dy to lift it toward the top of the cell.
  if (b.m() < 40) return;
  DrawTextCentered(c, I(b.cx()), I(b.cy() + dy), text, 1, color, kInk, static_cast<int>(b.w) - 4);
}

// A bright round glow: white core, coloured halo.
void Glow(Canvas& c, double cx, double cy, double r, uint32_t color) {
  // Four discs painted from largest to smallest, each covering the middle of the one before: a
  // darkened halo out to r, the colour to 0.78r, a brightened ring to 0.45r and a white core to
  // 0.22r.
  FillEllipse(c, cx, cy, r, r, Shade(color, 0.55));
  FillEllipse(c, cx, cy, r * 0.78, r * 0.78, color);
  FillEllipse(c, cx, cy, r * 0.45, r * 0.45, Shade(color, 1.6));
  FillEllipse(c, cx, cy, r * 0.22, r * 0.22, Rgb(255, 255, 255));
}

// ---- enemies, parts, missiles, bullets -----------------------------------------

void EnemyCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // The hue comes from the file path, so every frame of one file shares a body colour.
  const int hue = HueOf(cell.path) % 360;
  const uint32_t body = HueColor(hue, 0.7);
  const double s = b.m();
  // index % 4 gives 0..3, so the feet shift by 0, 4, 8 and 12 percent of the shorter side over
  // four frames and then repeat.
  const double step = (cell.index % 4) * 0.04 * s;  // a small walk cycle
  // Legs.
  if (b.h >= 20) {
    const double legTop = b.cy() + s * 0.08;
    const double legLen = s * 0.34;
    // The left foot moves by +step and the right by -step, so the two feet swing in opposite
    // directions.
    DrawLine(c, b.cx() - s * 0.14, legTop, b.cx() - s * 0.2 + step, legTop + legLen,
             Shade(body, 0.6), std::max(2.0, s * 0.09));
    DrawLine(c, b.cx() + s * 0.14, legTop, b.cx() + s * 0.2 - step, legTop + legLen,
             Shade(body, 0.6), std::max(2.0, s * 0.09));
  }
  // Body with an outline and a sensor eye facing left.
  const double rx = b.w * 0.36, ry = b.h * 0.27;
  // An ink ellipse 1.5 px larger is painted first and the body over it, which leaves a dark
  // outline ring.
  FillEllipse(c, b.cx(), b.cy() - s * 0.06, rx + 1.5, ry + 1.5, kInk);
  FillEllipse(c, b.cx(), b.cy() - s * 0.06, rx, ry, body);
  FillEllipse(c, b.cx() - rx * 0.15, b.cy() - s * 0.06 - ry * 0.35, rx * 0.55, ry * 0.4,
              Shade(body, 1.3));
  // The yellow eye sits at 0.85 rx left of centre, at least 2 by 2 pixels, and is drawn only when
  // the shorter side is at least 16.
  if (s >= 16) {
    FillRect(c, I(b.cx() - rx * 0.85), I(b.cy() - s * 0.1), std::max(2, I(rx * 0.3)),
             std::max(2, I(s * 0.06)), Rgb(255, 230, 80));
  }
  // The number is lifted by the same 0.06 s as the body, so it stays centred on it.
  FrameNumber(c, b, cell.entry, -s * 0.06);
  // Shown only from 96 px up (SmallLabel alone would allow 40), placed 0.4 of the height above the
  // centre.
  if (s >= 96) SmallLabel(c, b, "ENEMY " + std::to_string(cell.row), Rgb(255, 240, 160), -b.h * 0.4);
}

// A rail car seen from the side, drawn centred on the car: its body from
// the top of the cell down to 12 px below the centre, a dark underframe
// under it, and below that the room where its wheels (its parts, drawn
// behind it) show down to the rails 32 px below the centre.
void TrainCarCell(Canvas& c, const ArtCell& cell, const Box& b) {
  const uint32_t body = HueColor(HueOf(cell.path) % 360, 0.55);
  const int x = I(b.x + 2), w = I(b.w - 4);
  // The body's bottom edge is fixed at 12 px below the cell centre whatever the cell size, so the
  // underframe and wheels line up with the rails at a fixed distance.
  const int top = I(b.y + 2), underframe = I(b.cy()) + 12;
  // An ink rectangle one pixel larger on every side goes down first, giving the body its outline.
  FillRect(c, x - 1, top - 1, w + 2, underframe - top + 2, kInk);
  FillRect(c, x, top, w, underframe - top, body);
  FillRect(c, x, top, w, 4, Shade(body, 1.35));
  // The underframe strip is 6 px tall and inset 6 px at each end.
  FillRect(c, x + 6, underframe, w - 12, 6, Shade(body, 0.4));
  // Windows start a fifth of the body height below its top and are a quarter of it tall: a
  // 100-pixel body gives windows 20 px down and 25 px tall.
  const int windowTop = top + (underframe - top) / 5, windowH = (underframe - top) / 4;
  // Windows are 20 wide every 32 px from x+12, kept while a window's right edge stays more than 8
  // px inside the body: with w = 120 the starts x+12, x+44 and x+76 pass and x+108 fails, so three
  // windows.
  for (int wx = x + 12; wx + 20 < x + w - 8; wx += 32) {
    FillRect(c, wx, windowTop, 20, windowH, Rgb(150, 200, 230));
  }
  FrameNumber(c, b, cell.entry);
}

// A flat deck to stand on, its top edge lit.
void DeckCell(Canvas& c, const ArtCell& cell, const Box& b) {
  const uint32_t color = HueColor(HueOf(cell.path) % 360, 0.6);
  // The whole cell is filled with ink first and the colour inset one pixel, which leaves a
  // one-pixel outline; a 3-pixel lit band then covers the top.
  FillRect(c, I(b.x), I(b.y), I(b.w), I(b.h), kInk);
  FillRect(c, I(b.x + 1), I(b.y + 1), I(b.w - 2), I(b.h - 2), color);
  FillRect(c, I(b.x + 1), I(b.y + 1), I(b.w - 2), 3, Shade(color, 1.4));
  // Diagonal stripes every 16 px, each leaning 8 px right, running from 6 px below the top to 4 px
  // above the bottom.
  for (int x = I(b.x + 8); x < I(b.x + b.w - 8); x += 16) {
    DrawLine(c, x, b.y + 6, x + 8, b.y + b.h - 4, Shade(color, 0.7), 2);
  }
}

// A rail wheel: a rim and four spokes, so its turning shows.
void RailWheelCell(Canvas& c, const Box& b) {
  // Radius is half the shorter side less one, so the ink disc of r+1 just fits the cell.
  const double r = b.m() * 0.5 - 1;
  FillEllipse(c, b.cx(), b.cy(), r + 1, r + 1, kInk);
  FillEllipse(c, b.cx(), b.cy(), r, r, Rgb(90, 90, 100));
  FillEllipse(c, b.cx(), b.cy(), r - 3, r - 3, Rgb(50, 50, 60));
  // Each of the four lines is a full diameter at 0, 45, 90 and 135 degrees, so the wheel shows
  // eight spoke ends.
  for (int k = 0; k < 4; ++k) {
    const double a = k * pi / 4;
    DrawLine(c, b.cx() - r * std::cos(a), b.cy() - r * std::sin(a), b.cx() + r * std::cos(a),
             b.cy() + r * std::sin(a), Rgb(140, 140, 150), 2);
  }
  FillEllipse(c, b.cx(), b.cy(), 3, 3, Rgb(200, 200, 210));
}

void PartCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // The hue is shifted 40 degrees from the path's own hue.
  const int hue = (HueOf(cell.path) + 40) % 360;
  const uint32_t color = HueColor(hue, 0.65);
  // The inset is 12 percent of the shorter side but never under 1 px, and width and height never
  // drop below 2, so even tiny cells show a box.
  const double inset = std::max(1.0, b.m() * 0.12);
  const int x = I(b.x + inset), y = I(b.y + inset);
  const int w = std::max(2, I(b.w - 2 * inset)), h = std::max(2, I(b.h - 2 * inset));
  FillRect(c, x - 1, y - 1, w + 2, h + 2, kInk);
  FillRect(c, x, y, w, h, color);
  FillRect(c, x, y, w, std::max(1, h / 5), Shade(color, 1.35));
  // The dark centre disc appears only when the shorter side is at least 16.
  if (b.m() >= 16) {
    const double r = std::max(2.0, b.m() * 0.12);
    FillEllipse(c, b.cx(), b.cy(), r + 1, r + 1, kInk);
    FillEllipse(c, b.cx(), b.cy(), r, r, Shade(color, 0.5));
  }
  FrameNumber(c, b, cell.entry);
  if (b.m() >= 96) SmallLabel(c, b, "PART " + std::to_string(cell.row), Rgb(200, 255, 200), -b.h * 0.36);
}

void MissileCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // Missiles use the hue opposite the path's (180 degrees round).
  const uint32_t color = HueColor((HueOf(cell.path) + 180) % 360, 0.8);
  // Length is 80 percent of the width; thickness is 32 percent of the height but at least 3 px.
  const double len = b.w * 0.8, thick = std::max(3.0, b.h * 0.32);
  const double x0 = b.cx() - len / 2, x1 = b.cx() + len / 2;
  // Flame (animated length), body, nose, fins.
  const double flame = len * (0.18 + 0.06 * (cell.index % 3));
  FillPolygon(c, {x0, b.cy() - thick * 0.35, x0 - flame, b.cy(), x0, b.cy() + thick * 0.35},
              Rgb(255, 170, 40));
  // The body covers the first 80 percent of the length; the nose triangle fills the remaining 20
  // percent to the tip at x1.
  FillRect(c, I(x0), I(b.cy() - thick / 2), I(len * 0.8), I(thick), color);
  FillPolygon(c, {x0 + len * 0.8, b.cy() - thick / 2, x1, b.cy(), x0 + len * 0.8, b.cy() + thick / 2},
              Shade(color, 1.4));
  // Each fin is a triangle along the tail's edge reaching half a thickness beyond the body, one
  // above and one below.
  FillPolygon(c, {x0, b.cy() - thick / 2, x0 + len * 0.2, b.cy() - thick / 2, x0, b.cy() - thick},
              Shade(color, 0.6));
  FillPolygon(c, {x0, b.cy() + thick / 2, x0 + len * 0.2, b.cy() + thick / 2, x0, b.cy() + thick},
              Shade(color, 0.6));
  FrameNumber(c, b, cell.entry);
}

void BulletCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // Bullets take the hue 300 degrees round from the path's.
  const uint32_t color = HueColor((HueOf(cell.path) + 300) % 360, 1.0);
  // The radius factor cycles every six frames between 0.7 and 1.0: frame 0 gives 0.85 and frame 1
  // gives 0.85 + 0.15 * 0.866, about 0.98.
  const double pulse = 0.85 + 0.15 * std::sin(cell.index * pi / 3);
  Glow(c, b.cx(), b.cy(), b.m() * 0.38 * pulse, color);
  // Only cells of 40 px or more get a number, pushed 0.3 of the shorter side below the centre.
  if (b.m() >= 40) FrameNumber(c, b, cell.entry, b.m() * 0.3);
}

// A horizontal beam filling the cell's width (beams are stretched along
// their length).
void BeamCell(Canvas& c, const ArtCell& cell, const Box& b, uint32_t color) {
  (void)cell;
  // Three full-width bands, each centred on the cell's middle (0.15 + 0.35, 0.3 + 0.2 and 0.42 +
  // 0.08 all reach 0.5) and each at least one pixel tall: a dark outer band, the colour, then a
  // white core.
  FillRect(c, I(b.x), I(b.y + b.h * 0.15), I(b.w), std::max(1, I(b.h * 0.7)), Shade(color, 0.6));
  FillRect(c, I(b.x), I(b.y + b.h * 0.3), I(b.w), std::max(1, I(b.h * 0.4)), color);
  FillRect(c, I(b.x), I(b.y + b.h * 0.42), I(b.w), std::max(1, I(b.h * 0.16)), Rgb(255, 255, 255));
}

// ---- effects ------------------------------------------------------------------

// An explosion growing and fading over its frames.
void ExplosionCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // t runs from 0 on the first frame to 1 on the last; a single frame uses 0.5, which also keeps
  // count - 1 out of the divisor when it is zero. With 5 frames, frame 2 gives 0.5.
  const double t = cell.count > 1 ? static_cast<double>(cell.index) / (cell.count - 1) : 0.5;
  // The radius grows from 0.18 to 0.46 of the shorter side over the frames, while both colours
  // fade toward grey.
  const double r = b.m() * (0.18 + 0.28 * t);
  const uint32_t outer = Mix(Rgb(255, 140, 30), Rgb(90, 80, 80), t);
  const uint32_t inner = Mix(Rgb(255, 250, 200), Rgb(160, 120, 90), t);
  FillEllipse(c, b.cx(), b.cy(), r, r, outer);
  // The inner core shrinks from 0.7r toward 0.36r and is dropped once t reaches 0.85, leaving only
  // the dark outer disc.
  if (t < 0.85) FillEllipse(c, b.cx(), b.cy(), r * (0.7 - 0.4 * t), r * (0.7 - 0.4 * t), inner);
  // Debris specks around the ring.
  for (int k = 0; k < 8; ++k) {
    // Eight specks at 45-degree steps, the whole ring turned by t radians; odd-numbered specks sit
    // 15 percent further out.
    const double a = k * pi / 4 + t;
    const double d = r * (1.05 + 0.15 * (k % 2));
    FillEllipse(c, b.cx() + d * std::cos(a), b.cy() + d * std::sin(a), b.m() * 0.03 + 1,
                b.m() * 0.03 + 1, Mix(Rgb(255, 200, 80), Rgb(80, 70, 70), t));
  }
  if (b.m() >= 48) FrameNumber(c, b, cell.entry);
}

void SmokeCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // The same frame fraction t as the explosion drives the smoke.
  const double t = cell.count > 1 ? static_cast<double>(cell.index) / (cell.count - 1) : 0.5;
  const uint32_t grey = Mix(Rgb(200, 200, 200), Rgb(90, 90, 96), t);
  // Three overlapping puffs whose size grows from 0.2 to 0.4 of the shorter side while the grey
  // darkens.
  const double r = b.m() * (0.2 + 0.2 * t);
  FillEllipse(c, b.cx() - r * 0.4, b.cy() + r * 0.2, r * 0.8, r * 0.7, Shade(grey, 0.85));
  FillEllipse(c, b.cx() + r * 0.4, b.cy() + r * 0.1, r * 0.75, r * 0.7, grey);
  FillEllipse(c, b.cx(), b.cy() - r * 0.3, r * 0.8, r * 0.75, Shade(grey, 1.1));
  if (b.m() >= 48) FrameNumber(c, b, cell.entry);
}

void FireCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // (index % 3) - 1 gives -1, 0 or 1, so the flame's tip leans left, stands straight or leans
  // right by 6 percent of the width.
  const double sway = ((cell.index % 3) - 1) * b.w * 0.06;
  const double h = b.h * 0.8, w = b.w * 0.3;
  // The triangle's base lies 0.35 h below the centre and its tip h/2 above; the two ellipses round
  // off the base with an orange glow and a yellow core.
  FillPolygon(c, {b.cx() - w, b.cy() + h * 0.35, b.cx() + sway, b.cy() - h / 2, b.cx() + w,
                  b.cy() + h * 0.35},
              Rgb(240, 90, 20));
  FillEllipse(c, b.cx(), b.cy() + h * 0.3, w, w * 0.8, Rgb(240, 90, 20));
  FillEllipse(c, b.cx(), b.cy() + h * 0.25, w * 0.55, w * 0.5, Rgb(255, 220, 90));
  if (b.m() >= 48) FrameNumber(c, b, cell.entry, h * 0.2);
}

void SparkCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // The ray length cycles 0.45, 0.40, 0.35, 0.30 of the shorter side over index % 4.
  const double r = b.m() * (0.45 - 0.05 * (cell.index % 4));
  for (int k = 0; k < 8; ++k) {
    // The star turns 0.3 rad per frame; odd rays are 60 percent long, so long and short rays
    // alternate.
    const double a = k * pi / 4 + cell.index * 0.3;
    DrawLine(c, b.cx(), b.cy(), b.cx() + r * std::cos(a) * (k % 2 ? 0.6 : 1.0),
             b.cy() + r * std::sin(a) * (k % 2 ? 0.6 : 1.0), Rgb(255, 230, 120),
             std::max(1.0, b.m() / 16));
  }
  FillEllipse(c, b.cx(), b.cy(), b.m() * 0.1 + 1, b.m() * 0.1 + 1, Rgb(255, 255, 255));
}

void CasingCell(Canvas& c, const Box& b) {
  FillRect(c, I(b.x), I(b.y), I(b.w), I(b.h), Rgb(200, 160, 60));
  // The darker strip on the left is a quarter of the width, at least one pixel.
  FillRect(c, I(b.x), I(b.y), std::max(1, I(b.w / 4)), I(b.h), Rgb(150, 110, 40));
}

// A sword sweep: an arc of light opening over the frames.
void BladeCell(Canvas& c, const ArtCell& cell, const Box& b, bool facingRight) {
  const double t = cell.count > 1 ? static_cast<double>(cell.index) / (cell.count - 1) : 0.5;
  const double r = b.m() * 0.42;
  // The arc starts straight above the centre (screen y grows downward) and its span grows from 0.3
  // pi to a full half turn, so on the last frame it reaches straight below.
  const double start = -pi / 2, span = pi * (0.3 + 0.7 * t);
  for (int k = 0; k <= 40; ++k) {
    const double a = start + span * k / 40.0;
    // The x offset is scaled by w / m so that in a wide cell the arc stretches into an ellipse
    // across the width; the sign sends the arc to the facing side.
    const double x = b.cx() + (facingRight ? 1 : -1) * r * std::cos(a) * (b.w / b.m());
    const double y = b.cy() + r * std::sin(a);
    // The arc is 41 dots (k from 0 to 40 inclusive), fading from white to light blue as t grows.
    FillEllipse(c, x, y, b.m() * 0.05 + 1, b.m() * 0.05 + 1, Mix(Rgb(255, 255, 255), Rgb(120, 200, 255), t));
  }
  FrameNumber(c, b, cell.entry, b.h * 0.3);
}

// Debris chunks of a collapsing wall.
void DebrisCell(Canvas& c, const ArtCell& cell, const Box& b) {
  const uint32_t color = Rgb(150, 130, 110);
  for (int k = 0; k < 4; ++k) {
    // Four chunks a quarter turn apart, the group turning 0.5 rad per frame.
    const double a = k * pi / 2 + cell.index * 0.5;
    // Their distance from the centre starts at 12 percent of the shorter side and grows 6 percent
    // per frame, so the chunks fly apart.
    const double d = b.m() * (0.12 + 0.06 * cell.index);
    const double x = b.cx() + d * std::cos(a), y = b.cy() + d * std::sin(a);
    const double s = b.m() * 0.12 + 1;
    // Each chunk is a triangle; its shade steps through 0.8, 0.9, 1.0 and 1.1 by chunk.
    FillPolygon(c, {x - s, y, x, y - s, x + s, y + s * 0.5}, Shade(color, 0.8 + 0.1 * k));
  }
}

// ---- text markers and items ----------------------------------------------------

void WordCell(Canvas& c, const Box& b, const std::string& word, uint32_t color, bool frame) {
  if (frame) {
    // The frame sits one pixel inside the cell; its thickness is a sixteenth of the shorter side,
    // at least 1.
    OutlineRect(c, I(b.x + 1), I(b.y + 1), I(b.w - 2), I(b.h - 2), color, std::max(1, I(b.m() / 16)));
  }
  // Scale is the smaller of 60 percent of the height over 7 and the width less 6 over 6 px per
  // character, at least 1: a 100 by 40 cell with DANGER gives min(I(3.43), I(2.61)) = 3.
  const int scale = std::max(1, std::min(I(b.h * 0.6 / 7), I((b.w - 6) / (word.size() * 6.0))));
  DrawTextCentered(c, I(b.cx()), I(b.cy()), word, scale, color, kInk, I(b.w - 4));
}

void BossCursorCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // Alternates red and orange frame by frame.
  const uint32_t color = cell.index % 2 ? Rgb(255, 80, 60) : Rgb(255, 200, 60);
  // Bars are a twelfth of the shorter side thick (at least 2) and 30 percent of it long.
  const int t = std::max(2, I(b.m() / 12));
  const int l = I(b.m() * 0.3);
  const int x0 = I(b.x + 2), y0 = I(b.y + 2), x1 = I(b.x + b.w - 2), y1 = I(b.y + b.h - 2);
  // Eight bars, a horizontal and a vertical one per corner, forming four L-shaped brackets two
  // pixels inside the cell.
  FillRect(c, x0, y0, l, t, color);
  FillRect(c, x0, y0, t, l, color);
  FillRect(c, x1 - l, y0, l, t, color);
  FillRect(c, x1 - t, y0, t, l, color);
  FillRect(c, x0, y1 - t, l, t, color);
  FillRect(c, x0, y1 - l, t, l, color);
  FillRect(c, x1 - l, y1 - t, l, t, color);
  FillRect(c, x1 - t, y1 - l, t, l, color);
}

void WeaponIcon(Canvas& c, const Box& b, int weapon, int level, uint32_t color) {
  // A gun side view: body, barrel to the right, grip; longer with the level.
  const double bodyW = b.w * (0.32 + 0.04 * level), bodyH = b.h * 0.36;
  const double x0 = b.cx() - b.w * 0.3, y0 = b.cy() - bodyH / 2;
  FillRect(c, I(x0) - 1, I(y0) - 1, I(bodyW) + 2, I(bodyH) + 2, kInk);
  FillRect(c, I(x0), I(y0), I(bodyW), I(bodyH), color);
  const double barrelW = b.w * (0.22 + 0.06 * (weapon % 4)), barrelH = std::max(2.0, bodyH * 0.35);
  // The barrel starts at the body's right edge, vertically centred; the grip hangs below the body
  // starting a fifth of its width in.
  FillRect(c, I(x0 + bodyW), I(b.cy() - barrelH / 2), I(barrelW), I(barrelH), Shade(color, 0.7));
  FillRect(c, I(x0 + bodyW * 0.2), I(y0 + bodyH), std::max(2, I(bodyW * 0.2)), I(b.h * 0.18),
           Shade(color, 0.6));
}

void ItemCell(Canvas& c, const ArtCell& cell, const Box& b) {
  const int code = cell.entry;
  // Codes from 24 up are repair items: exactly 24 is REPAIR and anything higher is REPAIR+.
  if (code >= 24) {
    // Repair items.
    FillRect(c, I(b.x + 2), I(b.y + 2), I(b.w - 4), I(b.h - 4), Rgb(40, 120, 60));
    OutlineRect(c, I(b.x + 2), I(b.y + 2), I(b.w - 4), I(b.h - 4), Rgb(160, 255, 170), 2);
    WordCell(c, b, code == 24 ? "REPAIR" : "REPAIR+", Rgb(230, 255, 230), false);
    return;
  }
  // Below 24 the code packs level * 8 + weapon: code 13 gives weapon 5 and level 1, labelled MS2.
  const int weapon = code % 8, level = code / 8;
  // 45 degrees per weapon spreads the eight weapons evenly round the hue wheel.
  const uint32_t color = HueColor(weapon * 45, 0.85);
  FillRect(c, I(b.x + 1), I(b.y + 1), I(b.w - 2), I(b.h - 2), Rgb(40, 40, 60));
  OutlineRect(c, I(b.x + 1), I(b.y + 1), I(b.w - 2), I(b.h - 2), color, 2);
  DrawTextCentered(c, I(b.cx()), I(b.cy()), std::string(WeaponShortName(weapon)) + std::to_string(level + 1),
                   2, Rgb(255, 255, 255), kInk, I(b.w - 6));
}

// ---- the player's mech ------------------------------------------------------------
// The parts are drawn centred on their pivots: the body on the mech's
// position, the head 19 pixels above it, the legs 8 pixels below it, the
// arms on the shoulder and the guns on their pivot. Unturned pictures face
// left, the arms and guns too (hand and barrel to the left): the game turns
// them by the aim plus half a turn while the mech faces left, and mirrors
// them while it faces right.

const uint32_t kMechLight = Rgb(170, 190, 215);
const uint32_t kMechMid = Rgb(110, 130, 160);
const uint32_t kMechDark = Rgb(60, 72, 96);
const uint32_t kMechVisor = Rgb(90, 230, 255);

// All sizes here are fixed pixel counts, not scaled by the cell, so the parts match the pivot
// offsets the game uses whatever the cell size.
void MechBody(Canvas& c, const ArtCell& cell, const Box& b) {
  // Poses: 0 facing left, 1 and 2 turning, 3 facing right.
  const int pose = cell.entry;
  // Turning poses are narrower; poses 0 and 1 face left (dir -1), poses 2 and 3 right.
  const double width = pose == 1 || pose == 2 ? 26 : 30;
  const double dir = pose >= 2 ? 1 : -1;
  // The body spans 18 px above to 14 px below the centre; the hip strip lies from 12 to 18 below.
  const double x0 = b.cx() - width / 2, y0 = b.cy() - 18;
  FillRect(c, I(x0) - 1, I(y0) - 1, I(width) + 2, 34, kInk);
  FillRect(c, I(x0), I(y0), I(width), 32, kMechMid);
  FillRect(c, I(x0), I(y0), I(width), 6, kMechLight);
  // Chest plate toward the facing side, hip below.
  FillRect(c, I(b.cx() + dir * 4 - 6), I(y0 + 9), 12, 10, kMechLight);
  FillRect(c, I(b.cx() - 10), I(y0 + 30), 20, 6, kMechDark);
  // Back pack on the far side.
  FillRect(c, I(b.cx() - dir * 19 - 5), I(y0 + 4), 10, 20, kMechDark);
}

void MechHead(Canvas& c, const ArtCell& cell, const Box& b) {
  // Only entry 1 faces right; every other entry faces left.
  const double dir = cell.entry == 1 ? 1 : -1;
  FillEllipse(c, b.cx(), b.cy() + 2, 11, 10, kInk);
  FillEllipse(c, b.cx(), b.cy() + 2, 10, 9, kMechLight);
  // The visor is shifted 3 px toward the facing side and the antenna 6 px toward the back.
  FillRect(c, I(b.cx() + dir * 3 - 5), I(b.cy() - 1), 10, 4, kMechVisor);
  FillRect(c, I(b.cx() - dir * 6 - 1), I(b.cy() - 10), 2, 6, kMechDark);  // antenna
}

// A leg from the hip at the top centre to the foot at the bottom, bent at
// the knee; frames step through a walk, 6 and 7 stand.
void MechLeg(Canvas& c, const ArtCell& cell, const Box& b, bool flying) {
  const int f = cell.entry;
  // Frames advance pi/8 per step when walking and pi/5 when flying.
  const double phase = flying ? f * pi / 5 : f * pi / 8;
  const double hipX = b.cx(), hipY = b.y + 8;
  // Walking swings 12 sin(phase), from -12 to 12; flying stays between 2 and 10, and the flying
  // foot is moved a further 8 px right, so the legs trail.
  const double swing = flying ? 6 + 4 * std::sin(phase) : 12 * std::sin(phase);
  // The knee is always 18 px below the hip and 6 px left, less 0.3 of the swing; the foot gets
  // half the swing and rests 5 px above the cell bottom.
  const double kneeX = hipX - 6 - swing * 0.3, kneeY = hipY + 18;
  const double footX = hipX + swing * 0.5 + (flying ? 8 : 0), footY = b.y + b.h - 5;
  // Ink lines two pixels wider are drawn before the coloured ones, leaving a one-pixel outline on
  // each side.
  DrawLine(c, hipX, hipY, kneeX, kneeY, kInk, 11);
  DrawLine(c, kneeX, kneeY, footX, footY, kInk, 10);
  DrawLine(c, hipX, hipY, kneeX, kneeY, kMechMid, 9);
  DrawLine(c, kneeX, kneeY, footX, footY, kMechMid, 8);
  FillEllipse(c, kneeX, kneeY, 5, 5, kMechLight);
  // The foot points left.
  FillRect(c, I(footX - 11), I(footY - 1), 16, 5, kMechDark);
}

// Draws a cell's picture facing the other way: drawn on a canvas of the
// cell's own size, turned about its centre (so a pivot on the centre stays
// put) and copied in; nothing of it reaches a neighbouring cell.
void DrawMirrored(Canvas& c, const ArtCell& cell, const Box& b,
                  void (*draw)(Canvas&, const ArtCell&, const Box&)) {
  // The inner drawer gets a box at the origin of its own canvas, so all its coordinates are
  // cell-local.
  const int w = I(b.w), h = I(b.h);
  Canvas own = MakeCanvas(w, h);
  draw(own, cell, {0, 0, b.w, b.h});
  // Reversing each row swaps pixel x with w - 1 - x, a left-right flip about the cell's vertical
  // centre line; own.px is row-major with a stride of w.
  for (int y = 0; y < h; ++y) {
    uint32_t* row = own.px.data() + static_cast<size_t>(y) * w;
    std::reverse(row, row + w);
  }
  Blit(c, own, I(b.x), I(b.y));
}

// The arm from the shoulder on the centre to the hand (picture 1 holds the
// blade's hilt), drawn to the right and turned to face left.
void MechArmFacingRight(Canvas& c, const ArtCell& cell, const Box& b) {
  // Shoulder disc on the centre, a 24-pixel upper arm to the right and an 8 by 12 hand starting 22
  // px out.
  FillEllipse(c, b.cx(), b.cy(), 7, 7, kMechDark);
  FillRect(c, I(b.cx()), I(b.cy() - 4), 24, 8, kMechMid);
  FillRect(c, I(b.cx() + 22), I(b.cy() - 6), 8, 12, kMechLight);
  // Picture 1 adds a 4 by 4 white hilt just beyond the hand; after the flip, the hand and hilt lie
  // to the left.
  if (cell.entry == 1) FillRect(c, I(b.cx() + 28), I(b.cy() - 2), 4, 4, Rgb(255, 255, 255));
}
void MechArm(Canvas& c, const ArtCell& cell, const Box& b) { DrawMirrored(c, cell, b, MechArmFacingRight); }

// The gun held by its grip on the pivot at the centre, drawn with the barrel
// to the right and turned to face left.
void MechGunFacingRight(Canvas& c, const ArtCell& cell, const Box& b) {
  // Uses the same level * 8 + weapon layout as the item codes.
  const int weapon = cell.entry % 8, level = cell.entry / 8;
  // The icon box starts 10 px left of the pivot, is 60 percent of the cell wide and is inset 4 px
  // top and bottom.
  WeaponIcon(c, {b.cx() - 10, b.y + 4, b.w * 0.6, b.h - 8}, weapon, level, HueColor(weapon * 45, 0.8));
  // Drawn after the icon so the grip disc shows on top at the pivot.
  FillEllipse(c, b.cx(), b.cy(), 5, 5, kMechDark);  // the grip on the pivot
}
void MechGun(Canvas& c, const ArtCell& cell, const Box& b) { DrawMirrored(c, cell, b, MechGunFacingRight); }

void JetFlame(Canvas& c, const ArtCell& cell, const Box& b) {
  // Flames point right, away from the nozzle (the game turns them).
  const double len = b.w * (0.35 + 0.1 * (cell.index % 3));
  const double h = b.h * 0.35;
  // The outer triangle reaches from 0.2 len behind the centre to len ahead; the paler inner one
  // reaches 0.6 len at half the height.
  FillPolygon(c, {b.cx() - len * 0.2, b.cy() - h / 2, b.cx() + len, b.cy(), b.cx() - len * 0.2, b.cy() + h / 2},
              Rgb(80, 140, 255));
  FillPolygon(c, {b.cx() - len * 0.2, b.cy() - h / 4, b.cx() + len * 0.6, b.cy(), b.cx() - len * 0.2, b.cy() + h / 4},
              Rgb(220, 240, 255));
}

void ShotCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // The first matching word wins. blader is tested before blade because every name containing
  // blader also contains blade; blader faces right, plain blade faces left.
  const std::string name = BaseName(cell.path);
  if (NameHas(name, "exp")) return ExplosionCell(c, cell, b);
  if (NameHas(name, "blader")) return BladeCell(c, cell, b, true);
  if (NameHas(name, "blade")) return BladeCell(c, cell, b, false);
  if (NameHas(name, "napalm") || NameHas(name, "fire")) return FireCell(c, cell, b);
  if (NameHas(name, "parti")) return SparkCell(c, cell, b);
  if (NameHas(name, "rocket") || NameHas(name, "homing")) return MissileCell(c, cell, b);
  if (NameHas(name, "laser") || NameHas(name, "rail")) {
    // A name containing rail takes the blue colour even if it also contains laser.
    return BeamCell(c, cell, b, NameHas(name, "rail") ? Rgb(120, 200, 255) : Rgb(255, 90, 200));
  }
  // Gun rounds: a short bright streak to the right.
  const double len = b.w * 0.5, h = std::max(2.0, b.h * 0.12);
  FillRect(c, I(b.cx() - len / 2), I(b.cy() - h / 2), I(len), I(h), Rgb(255, 220, 90));
  FillRect(c, I(b.cx() + len * 0.1), I(b.cy() - h / 4), I(len * 0.4), std::max(1, I(h / 2)),
           Rgb(255, 255, 255));
}

void EffectCell(Canvas& c, const ArtCell& cell, const Box& b) {
  const std::string name = BaseName(cell.path);
  // Tested in order and the first match wins, so a name holding both blade and smoke draws as a
  // blade.
  if (NameHas(name, "yakkyou")) return CasingCell(c, b);
  if (NameHas(name, "hibana") || NameHas(name, "biteff") || NameHas(name, "hiteff") ||
      NameHas(name, "homing_k")) {
    return SparkCell(c, cell, b);
  }
  if (NameHas(name, "houkai")) return DebrisCell(c, cell, b);
  if (NameHas(name, "blade")) return BladeCell(c, cell, b, true);
  if (NameHas(name, "ver")) return JetFlame(c, cell, b);
  if (NameHas(name, "kemuri") || NameHas(name, "kem") || NameHas(name, "hokori") ||
      NameHas(name, "steam") || NameHas(name, "smoke")) {
    return SmokeCell(c, cell, b);
  }
  if (NameHas(name, "fire") || NameHas(name, "burn")) return FireCell(c, cell, b);
  if (NameHas(name, "boss_death")) {
    Glow(c, b.cx(), b.cy(), b.m() * 0.48, Rgb(255, 240, 200));
    return;
  }
  // Any name matching none of the words above draws as an explosion.
  ExplosionCell(c, cell, b);
}

void InfoMarkerCell(Canvas& c, const ArtCell& cell, const Box& b) {
  // Even frames are bright; rows 0 to 3 pick a marker, and any other row gets WARNING, which does
  // not blink.
  const bool bright = cell.index % 2 == 0;
  switch (cell.row) {
    case 0: return BossCursorCell(c, cell, b);
    case 1: return WordCell(c, b, "GO", bright ? Rgb(120, 255, 120) : Rgb(60, 180, 60), false);
    case 2: return WordCell(c, b, "DANGER", bright ? Rgb(255, 80, 60) : Rgb(200, 40, 30), true);
    case 3: return WordCell(c, b, "TARGET", bright ? Rgb(255, 220, 60) : Rgb(200, 160, 40), true);
    default: return WordCell(c, b, "WARNING", Rgb(255, 60, 40), true);
  }
}

}  // namespace

// Chooses the drawer by the cell's target; several targets choose further by the file's lowercased
// base name, and targets not listed draw as a part.
void DrawSpriteCell(Canvas& c, const ArtCell& cell) {
  const Box b = BoxOf(cell);
  const std::string name = BaseName(cell.path);
  switch (cell.target) {
    case PictureTarget::PlayerBodyPictures: return MechBody(c, cell, b);
    case PictureTarget::PlayerHeadPictures: return MechHead(c, cell, b);
    case PictureTarget::PlayerLegPictures: return MechLeg(c, cell, b, false);
    case PictureTarget::PlayerLegFlyPictures: return MechLeg(c, cell, b, true);
    case PictureTarget::ArmPictures: return MechArm(c, cell, b);
    case PictureTarget::ArmWeaponPictures: return MechGun(c, cell, b);
    case PictureTarget::PlayerJetPictures:
    case PictureTarget::BoosterJetPictures: return JetFlame(c, cell, b);
    case PictureTarget::BoosterPicture:
      // A dark bar across the middle 40 percent of the height, inset 4 px, with a mid-tone block
      // over the right side.
      FillRect(c, I(b.x + 4), I(b.y + b.h * 0.3), I(b.w - 8), I(b.h * 0.4), kMechDark);
      FillRect(c, I(b.x + b.w * 0.6), I(b.y + b.h * 0.2), I(b.w * 0.3), I(b.h * 0.6), kMechMid);
      return;
    case PictureTarget::CursorPictures: {
      const double r = b.m() * 0.3;
      OutlineEllipse(c, b.cx(), b.cy(), r, r, Rgb(120, 255, 160), 2.5);
      // The four ticks are a quarter turn apart and turn pi/8 per frame, so the pattern repeats
      // every four frames.
      const double a = cell.index * pi / 8;
      for (int k = 0; k < 4; ++k) {
        const double aa = a + k * pi / 2;
        // Each tick runs from 0.6r inside the ring to 1.4r outside it.
        DrawLine(c, b.cx() + r * 0.6 * std::cos(aa), b.cy() + r * 0.6 * std::sin(aa),
                 b.cx() + r * 1.4 * std::cos(aa), b.cy() + r * 1.4 * std::sin(aa), Rgb(120, 255, 160), 2.5);
      }
      return;
    }
    case PictureTarget::CrosshairPicture: {
      const double r = b.m() * 0.38;
      OutlineEllipse(c, b.cx(), b.cy(), r, r, Rgb(255, 80, 80), 2);
      // Four ticks from 0.4r to 1.2r cross the ring, leaving the middle clear.
      DrawLine(c, b.cx() - r * 1.2, b.cy(), b.cx() - r * 0.4, b.cy(), Rgb(255, 80, 80), 2);
      DrawLine(c, b.cx() + r * 0.4, b.cy(), b.cx() + r * 1.2, b.cy(), Rgb(255, 80, 80), 2);
      DrawLine(c, b.cx(), b.cy() - r * 1.2, b.cx(), b.cy() - r * 0.4, Rgb(255, 80, 80), 2);
      DrawLine(c, b.cx(), b.cy() + r * 0.4, b.cx(), b.cy() + r * 1.2, Rgb(255, 80, 80), 2);
      return;
    }
    case PictureTarget::AimGuidePicture:
      // A 2-pixel line across the full width at the centre height.
      FillRect(c, I(b.x), I(b.cy() - 1), I(b.w), 2, Rgb(255, 120, 120));
      return;
    case PictureTarget::MenuHighlightPicture: {
      // No rim along the top: the automatic save's "AUTO" starts a pixel
      // below it. A bright edge on the left, a thin rim right and below.
      const uint32_t rim = Rgb(120, 180, 255);
      FillGradient(c, I(b.x), I(b.y), I(b.w), I(b.h), Rgb(50, 86, 150), Rgb(30, 52, 104));
      FillRect(c, I(b.x), I(b.y), 2, I(b.h), rim);
      FillRect(c, I(b.x + b.w) - 1, I(b.y), 1, I(b.h), rim);
      FillRect(c, I(b.x), I(b.y + b.h) - 1, I(b.w), 1, rim);
      return;
    }
    case PictureTarget::LaserPicture: return BeamCell(c, cell, b, Rgb(255, 90, 200));
    case PictureTarget::RailTrailPicture: return BeamCell(c, cell, b, Rgb(120, 200, 255));
    case PictureTarget::EnemyBeamPicture:
      if (NameHas(name, "alarm")) {
        return WordCell(c, b, "ALARM", cell.index % 2 ? Rgb(255, 60, 60) : Rgb(255, 160, 60), true);
      }
      // HueOf already returns 0..359, so no further modulo is needed here.
      return BeamCell(c, cell, b, HueColor(HueOf(cell.path), 1.0));
    case PictureTarget::ShotSpriteTable: return ShotCell(c, cell, b);
    case PictureTarget::EffectSpriteTable: return EffectCell(c, cell, b);
    case PictureTarget::InfoMarkerSpriteTable: return InfoMarkerCell(c, cell, b);
    case PictureTarget::ItemSpriteTable: return ItemCell(c, cell, b);
    case PictureTarget::WeaponStatusPictures: {
      // Entry 9 gives weapon 1 and level 1, labelled RF++ (one + per level plus one) under an icon
      // in the top 70 percent.
      const int weapon = cell.entry % 8, level = cell.entry / 8;
      const uint32_t color = HueColor(weapon * 45, 0.85);
      WeaponIcon(c, {b.x, b.y, b.w, b.h * 0.7}, weapon, level, color);
      DrawTextCentered(c, I(b.cx()), I(b.y + b.h * 0.82), std::string(WeaponShortName(weapon)) +
                       std::string(static_cast<size_t>(level + 1), '+'), 1, Rgb(255, 255, 255), kInk, I(b.w));
      return;
    }
    case PictureTarget::WeaponLabelPictures: {
      const int weapon = cell.entry % 8, level = cell.entry / 8;
      // Entry 9 gives RIFLE LV2.
      const std::string text = std::string(WeaponName(weapon)) + " LV" + std::to_string(level + 1);
      DrawTextCentered(c, I(b.cx()), I(b.cy()), text, 2, HueColor(weapon * 45, 1.0), kInk, I(b.w));
      return;
    }
    case PictureTarget::EnemySpriteTable: {
      // Stage objects that are really explosions, flames or smoke.
      if (NameHas(name, "bak") || NameHas(name, "exp")) return ExplosionCell(c, cell, b);
      if (NameHas(name, "fire") || NameHas(name, "burn")) return FireCell(c, cell, b);
      if (NameHas(name, "kem") || NameHas(name, "smoke")) return SmokeCell(c, cell, b);
      if (NameHas(name, "shot")) return BulletCell(c, cell, b);
      // train3 is compared with the whole base name, while the deck test searches the full path,
      // lowercased by NameHas.
      if (name == "train3") return TrainCarCell(c, cell, b);
      if (NameHas(cell.path, "stage18/asiba")) return DeckCell(c, cell, b);
      return EnemyCell(c, cell, b);
    }
    case PictureTarget::PartSpriteTable:
      if (NameHas(name, "jet") || NameHas(name, "dash_eff")) return JetFlame(c, cell, b);
      if (NameHas(name, "beam") || NameHas(name, "laser")) {
        return BeamCell(c, cell, b, HueColor(HueOf(cell.path), 1.0));
      }
      if (NameHas(name, "bak") || NameHas(name, "kemuri")) return ExplosionCell(c, cell, b);
      // train_wheel must equal the whole base name.
      if (name == "train_wheel") return RailWheelCell(c, b);
      return PartCell(c, cell, b);
    case PictureTarget::MissileSpriteTable: return MissileCell(c, cell, b);
    case PictureTarget::BulletSpriteTable:
      // laser01 names draw as a red beam unless they also contain maz or hit.
      if (NameHas(name, "laser01") && !NameHas(name, "maz") && !NameHas(name, "hit")) {
        return BeamCell(c, cell, b, Rgb(255, 90, 90));
      }
      if (NameHas(name, "bak")) return ExplosionCell(c, cell, b);
      if (NameHas(name, "fire")) return FireCell(c, cell, b);
      return BulletCell(c, cell, b);
    default:
      PartCell(c, cell, b);
      return;
  }
}

const char* WeaponName(int weapon) {
  static const char* const kNames[8] = {"HANDGUN", "RIFLE",   "SHOTGUN", "GRENADE",
                                        "ROCKET",  "MISSILE", "L-GUN",   "RAILGUN"};
  // C++ % keeps the sign of the left side, so adding 8 and taking % 8 again maps any int into
  // 0..7: -1 gives 7, RAILGUN, and 9 gives 1, RIFLE.
  return kNames[((weapon % 8) + 8) % 8];
}

const char* WeaponShortName(int weapon) {
  static const char* const kNames[8] = {"HG", "RF", "SG", "GR", "RK", "MS", "LG", "RG"};
  return kNames[((weapon % 8) + 8) % 8];
}

int HueOf(const std::string& text) {
  // Each byte is lowercased, XORed in and multiplied; uint32_t arithmetic wraps modulo 2^32, and
  // the final % 360 gives 0..359. Text differing only in case gets the same hue.
  uint32_t h = 2166136261u;
  for (unsigned char ch : text) {
    // Bytes are taken as unsigned char because passing a negative value other than EOF to
    // std::tolower is undefined.
    h ^= static_cast<uint32_t>(std::tolower(ch));
    h *= 16777619u;
  }
  return static_cast<int>(h % 360u);
}

std::string BaseName(const std::string& path) {
  // The directory is cut off before the extension is sought, so a dot in a directory name is never
  // taken for one; only '/' counts as a separator.
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A path such as stage/Train3.PNG becomes train3; a name without a dot keeps its full length.
  if (dot != std::string::npos) name.resize(dot);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name;
}

bool NameHas(const std::string& path, const char* word) {
  // Only the searched text is lowercased, so word must already be lowercase, as every call here
  // passes it; the match is a plain substring, so kem also matches kemuri.
  std::string lower = path;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.find(word) != std::string::npos;
}

}  // namespace datagen
