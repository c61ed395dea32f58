// The renderer's public draws: the draw state, every draw made ready as a
// command, the text and the screen, computed on the CPU into 0xAARRGGBB
// buffers. The picture store, the row kernels, the raster geometry and the
// band replay of the screen live in the graphics_*.cpp files beside it.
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
//   their samples once (see "repeated rows"). A frame's screen draws are
//   drawn in bands on several threads when there is enough to draw (see
//   graphics_bands.cpp): a draw cut to any clip puts exactly the pixels of
//   the whole draw inside it, so the bands meet without a seam.
#include "platform/graphics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/files.h"
#include "platform/graphics_internal.h"
#include "platform/graphics_render.h"
#include "platform/internal.h"

namespace platform {

using namespace render;

namespace {

// ---- draw state -----------------------------------------------------------------

struct DrawState {
  std::vector<Color> back;
  int backW = 0;
  int backH = 0;
  int target = kScreen;
  int clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;
  Brush brush;
};
DrawState g;

// Objects set their brightness around every draw, so this only keeps the
// factors; each kernel scales its pixels itself.
void SetBrightnessFactors(int r, int g_, int b) {
  g.brush.brightR = static_cast<uint32_t>(r);
  g.brush.brightG = static_cast<uint32_t>(g_);
  g.brush.brightB = static_cast<uint32_t>(b);
  g.brush.bright = r != 255 || g_ != 255 || b != 255;
}

void ResetDrawState() {
  g.target = kScreen;
  g.clipX1 = 0;
  g.clipY1 = 0;
  g.clipX2 = g.backW;
  g.clipY2 = g.backH;
  g.brush.blend = Blend::None;
  g.brush.param = 255;
  SetBrightnessFactors(255, 255, 255);
  g.brush.bilinear = false;
}

// After a present that swapped the back buffer away, the frame shown lies
// in *g_shownFrame and the back buffer holds an older one: it is copied back
// only when something is drawn over it or reads it, not when it is cleared.
const std::vector<Color>* g_shownFrame = nullptr;

void RestoreShownFrame() {
  if (g_shownFrame == nullptr) return;
  if (g_shownFrame->size() == g.back.size()) std::copy(g_shownFrame->begin(), g_shownFrame->end(), g.back.begin());
  g_shownFrame = nullptr;
}

bool BeginDraw(Canvas* c) {
  int w = 0, h = 0;
  if (g.target == kScreen) {
    if (g.back.empty()) return false;
    RestoreShownFrame();
    c->px = g.back.data();
    w = g.backW;
    h = g.backH;
  } else {
    FlushBands();  // the recorded screen draws may read this picture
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

// A command for the current target and brush; false when there is nowhere
// to draw.
bool BeginCommand(DrawCommand* cmd) {
  if (!BeginDraw(&cmd->canvas)) return false;
  cmd->brush = g.brush;
  cmd->screen = g.target == kScreen;
  return true;
}

// A mapped picture draw over the target rectangle [x1, x2) x [y1, y2), cut
// to the command's clip; false when nothing of it is inside.
bool CutRectangle(DrawCommand* cmd, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const Canvas& c = cmd->canvas;
  cmd->kind = DrawCommand::Kind::Mapped;
  cmd->x1 = static_cast<int>(std::max<int64_t>(x1, c.x1));
  cmd->y1 = static_cast<int>(std::max<int64_t>(y1, c.y1));
  cmd->x2 = static_cast<int>(std::min<int64_t>(x2, c.x2));
  cmd->y2 = static_cast<int>(std::min<int64_t>(y2, c.y2));
  return cmd->x1 < cmd->x2 && cmd->y1 < cmd->y2;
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

// ---- text -----------------------------------------------------------------------------

// Text composed into pixels, glyphs over their edge, kept by string and
// colours: the story screens draw the same lines every frame.
struct ComposedText {
  int w = 0, h = 0;
  int advance = 0;
  std::shared_ptr<const std::vector<Color>> pixels;  // empty: nothing to draw
};
// The cache is simply emptied when it fills.
constexpr size_t kComposedTextCacheSize = 256;
std::unordered_map<std::string, ComposedText> g_composedText;

std::string ComposedTextKey(const std::string& text, Color color, Color edge) {
  std::string key(reinterpret_cast<const char*>(&color), sizeof color);
  key.append(reinterpret_cast<const char*>(&edge), sizeof edge);
  return key + text;
}

// The glyphs over their edge: the edge is the glyph coverage spread by one
// pixel in the eight directions, so the picture grows by one on each side.
ComposedText ComposeText(const gfx::TextCoverage& cov, Color color, Color edge) {
  ComposedText out;
  out.advance = cov.advance;
  out.w = cov.w + 2;
  out.h = cov.h + 2;
  const int w = out.w, h = out.h;
  auto px = std::make_shared<std::vector<Color>>(static_cast<size_t>(w) * h, 0);
  auto coverage = [&](int gx, int gy) -> uint32_t {
    if (gx < 0 || gy < 0 || gx >= cov.w || gy >= cov.h) return 0;
    return cov.alpha[static_cast<size_t>(gy) * cov.w + gx];
  };
  const uint32_t cr = (color >> 16) & 255, cg = (color >> 8) & 255, cb = color & 255;
  const uint32_t er = (edge >> 16) & 255, eg = (edge >> 8) & 255, eb = edge & 255;
  for (int py = 0; py < h; ++py) {
    for (int px_ = 0; px_ < w; ++px_) {
      const int gx = px_ - 1, gy = py - 1;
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
      (*px)[static_cast<size_t>(py) * w + px_] = (a << 24) | (mix(cr, er) << 16) | (mix(cg, eg) << 8) | mix(cb, eb);
    }
  }
  out.pixels = std::move(px);
  return out;
}

// The composed pixels of a string in two colours; nullptr when the string
// draws nothing (or there is no font).
const ComposedText* FindComposedText(const std::string& text, Color color, Color edge) {
  std::string key = ComposedTextKey(text, color, edge);
  if (auto found = g_composedText.find(key); found != g_composedText.end()) return &found->second;
  const gfx::TextCoverage* rendered = gfx::RenderTextCoverage(text);
  if (rendered == nullptr) return nullptr;
  if (g_composedText.size() >= kComposedTextCacheSize) g_composedText.clear();
  return &g_composedText.emplace(std::move(key), ComposeText(*rendered, color, edge)).first->second;
}

}  // namespace

Color PackColor(int r, int g_, int b) {
  return kOpaque | (static_cast<Color>(Clamp255(r)) << 16) | (static_cast<Color>(Clamp255(g_)) << 8) |
         static_cast<Color>(Clamp255(b));
}


// ---- draw state -------------------------------------------------------------------

void SetBlend(Blend mode, int param) {
  g.brush.blend = mode;
  g.brush.param = Clamp255(param);
}

void SetBrightness(int r, int g_, int b) { SetBrightnessFactors(Clamp255(r), Clamp255(g_), Clamp255(b)); }

void SetBilinear(bool on) { g.brush.bilinear = on; }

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
  if (g.target == kScreen) g_shownFrame = nullptr;  // every pixel is cleared
  DrawCommand cmd;
  if (!BeginCommand(&cmd)) return;
  // The whole target, whatever the clip.
  cmd.kind = DrawCommand::Kind::Clear;
  cmd.canvas.x1 = cmd.canvas.y1 = 0;
  cmd.canvas.x2 = g.backW;
  cmd.canvas.y2 = g.backH;
  if (g.target != kScreen) GetPictureSize(g.target, &cmd.canvas.x2, &cmd.canvas.y2);
  Submit(cmd);
}

// ---- draws ----------------------------------------------------------------------------

void DrawPicture(int x, int y, int handle, bool transparent) {
  Record("picture", handle, x, y);
  Picture* p = FindPicture(handle);
  DrawCommand cmd;
  if (p == nullptr || !BeginCommand(&cmd)) return;
  cmd.brush.bilinear = false;  // unscaled: every pixel lands on one target pixel
  if (!PrepareSource(cmd.brush, p, transparent, &cmd.m)) return;
  // Only the box of what shows is drawn.
  const Mapped& m = cmd.m;
  if (!CutRectangle(&cmd, int64_t{x} + (m.uMin >> 32), int64_t{y} + (m.vMin >> 32), int64_t{x} + (m.uMax >> 32) + 1,
                    int64_t{y} + (m.vMax >> 32) + 1)) {
    return;
  }
  cmd.transparent = transparent;
  cmd.a.ox = x;
  cmd.a.oy = y;
  cmd.a.dux = cmd.a.dvy = int64_t{1} << 32;
  Submit(cmd);
}

void DrawPictureStretched(int x1, int y1, int x2, int y2, int handle, bool transparent) {
  Record("stretched", handle, x1, y1, x2, y2);
  Picture* p = FindPicture(handle);
  DrawCommand cmd;
  if (p == nullptr || x1 == x2 || y1 == y2 || !BeginCommand(&cmd) ||
      !PrepareSource(g.brush, p, transparent, &cmd.m)) {
    return;
  }
  const int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (!CutRectangle(&cmd, left, top, right, bottom)) return;
  // Target column i of the rectangle samples (i + 1/2) * w / width.
  Affine& a = cmd.a;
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
  cmd.transparent = transparent;
  Submit(cmd);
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
  DrawCommand cmd;
  if (p == nullptr || !RotatedDrawable(cx, cy, scale, radians)) return;
  if (!BeginCommand(&cmd) || !PrepareSource(g.brush, p, transparent, &cmd.m)) return;
  const TurnSteps t = GetTurnSteps(scale, radians);
  const double s = std::fabs(scale);
  const double halfW = p->w * s / 2, halfH = p->h * s / 2;
  const double ex = std::fabs(t.cosA) * halfW + std::fabs(t.sinA) * halfH + 1;
  const double ey = std::fabs(t.sinA) * halfW + std::fabs(t.cosA) * halfH + 1;
  // The picture's own box corner is the origin of its samples, whatever the
  // clip: a draw cut to any rectangle puts exactly the pixels of the whole
  // draw that lie inside it (so the screen can be drawn in bands).
  const int64_t ox = Floor(cx - ex), oy = Floor(cy - ey);
  if (!CutRectangle(&cmd, ox, oy, Ceil(cx + ex), Ceil(cy + ey))) return;
  const double X = static_cast<double>(ox) + 0.5 - cx, Y = static_cast<double>(oy) + 0.5 - cy;
  Affine& a = cmd.a;
  a.ox = static_cast<int>(ox);
  a.oy = static_cast<int>(oy);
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
  cmd.transparent = transparent;
  cmd.flash = flash;
  Submit(cmd);
}

// Whether a flashed draw can run as one (see PutFlashed8): drawn with blend
// none by the eight-pixel kernels, sampled plainly without repeated rows,
// and not drawn into its own picture.
bool FlashFuses(double scale, double radians, int handle, bool transparent) {
#if KELVARIN_AVX2
  Mode mode = Mode::None;
  if (g_kernelLevel < 2 || g.brush.bilinear || !CurrentMode(g.brush, &mode) || mode != Mode::None || g.target == handle) {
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
  return !RepeatsRows(a, AffineSampler(g.brush, a, transparent));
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
  DrawCommand cmd;
  for (int v : {x1, y1, x2, y2, x3, y3, x4, y4}) {
    if (!CoordinateOk(v)) return;
  }
  if (p == nullptr || !BeginCommand(&cmd) || !PrepareSource(g.brush, p, transparent, &cmd.m)) return;
  Mode mode = Mode::None;
  if (!CurrentMode(g.brush, &mode)) return;
  cmd.kind = DrawCommand::Kind::Corners;
  cmd.transparent = transparent;
  // Doubled, within kMaxCoordinate: far inside 32 bits.
  cmd.corners = CornerPoints{{2 * x1, 2 * x2, 2 * x3, 2 * x4}, {2 * y1, 2 * y2, 2 * y3, 2 * y4}};
  Submit(cmd);
}

// A solid shape's command; false when it would change nothing.
bool BeginShape(DrawCommand* cmd, DrawCommand::Kind kind, Color color) {
  Mode mode = Mode::None;
  if (!CurrentMode(g.brush, &mode) || !BeginCommand(cmd)) return false;
  cmd->kind = kind;
  cmd->color = color;
  return true;
}

void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
  Record("box", 0, x1, y1, x2, y2, color);
  DrawCommand cmd;
  if (x1 == x2 || y1 == y2 || !BeginShape(&cmd, DrawCommand::Kind::Box, color)) return;
  cmd.x1 = x1;
  cmd.y1 = y1;
  cmd.x2 = x2;
  cmd.y2 = y2;
  cmd.filled = filled;
  Submit(cmd);
}

void DrawCircle(int cx, int cy, int radius, Color color, bool filled) {
  Record("circle", 0, cx, cy, radius, 0, color);
  DrawCommand cmd;
  if (radius < 0 || !CoordinateOk(cx) || !CoordinateOk(cy) || radius >= kMaxCoordinate ||
      !BeginShape(&cmd, DrawCommand::Kind::Circle, color)) {
    return;
  }
  cmd.x1 = cx;
  cmd.y1 = cy;
  cmd.radius = radius;
  cmd.filled = filled;
  Submit(cmd);
}

void DrawLine(int x1, int y1, int x2, int y2, Color color) {
  Record("line", 0, x1, y1, x2, y2, color);
  DrawCommand cmd;
  for (int v : {x1, y1, x2, y2}) {
    if (!CoordinateOk(v)) return;
  }
  if ((x1 == x2 && y1 == y2) || !BeginShape(&cmd, DrawCommand::Kind::Line, color)) return;
  cmd.x1 = x1;
  cmd.y1 = y1;
  cmd.x2 = x2;
  cmd.y2 = y2;
  Submit(cmd);
}

int DrawText(int x, int y, const std::string& text, Color color, Color edge) {
  Record("text", 0, x, y, 0, 0, color, &text);
  const ComposedText* composed = FindComposedText(text, color, edge);
  if (composed == nullptr) return 0;
  if (!CoordinateOk(x) || !CoordinateOk(y)) return composed->advance;
  const int w = composed->w, h = composed->h;
  DrawCommand cmd;
  if (!BeginCommand(&cmd) || !CutRectangle(&cmd, int64_t{x} - 1, int64_t{y} - 1, int64_t{x} - 1 + w, int64_t{y} - 1 + h)) {
    return composed->advance;
  }
  cmd.brush.bilinear = false;
  cmd.pixels = composed->pixels;
  cmd.transparent = true;
  cmd.m.src = Source{cmd.pixels->data(), w, w, h};
  cmd.m.uMax = (int64_t{w} << 32) - 1;
  cmd.m.vMax = (int64_t{h} << 32) - 1;
  cmd.a.ox = x - 1;
  cmd.a.oy = y - 1;
  cmd.a.dux = cmd.a.dvy = int64_t{1} << 32;
  Submit(cmd);
  return composed->advance;
}

int GetTextWidth(const std::string& text) { return gfx::MeasureText(text); }

// ---- screen -------------------------------------------------------------------------

int ScreenWidth() { return g.backW; }
int ScreenHeight() { return g.backH; }
const Color* ScreenPixels() {
  FlushBands();
  RestoreShownFrame();
  return g.back.empty() ? nullptr : g.back.data();
}

bool SaveScreenBmp(int x1, int y1, int x2, int y2, const std::string& path, int bits) {
  if (bits != 24 && bits != 32) return false;
  FlushBands();
  RestoreShownFrame();
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, g.backW);
  y2 = std::min(y2, g.backH);
  if (x1 >= x2 || y1 >= y2) return false;
  const std::string bmp =
      gfx::EncodeBmp(g.back.data() + static_cast<size_t>(y1) * g.backW + x1, x2 - x1, y2 - y1, g.backW, bits);
  return !bmp.empty() && WriteFileAtomically(path, bmp);
}

namespace internal {

void ResizeBackBuffer(int width, int height) {
  FlushBands();
  g_shownFrame = nullptr;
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
  FlushBands();
  g_shownFrame = nullptr;
  ClearPictures();
  g_composedText.clear();
  gfx::CloseTextFont();
  std::fill(g.back.begin(), g.back.end(), kOpaque);
  ResetDrawState();
}

void PresentBackBuffer(std::vector<Color>* shown) {
  FlushBands();
  RestoreShownFrame();
  shown->swap(g.back);
  if (g.back.size() != shown->size()) g.back.assign(shown->size(), kOpaque);
  g_shownFrame = shown;
}

}  // namespace internal

}  // namespace platform
