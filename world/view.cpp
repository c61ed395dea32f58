// World-to-screen transforms and the off-screen tests: plain arithmetic,
// called for every object every frame.
#include "world/view.h"

#include "core/angles.h"
#include "platform/graphics.h"
#include "world/scroll.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"

namespace {

constexpr int kCellSize = 32;

bool IsOutside(double s, double margin, int extent) { return IsScreenCoordinateOutside(s, margin, extent); }

}  // namespace

// Uses TileScrollX rather than CameraX. With a 10-cell map (320 pixels) and margin 32, s = -40 is
// below -32 and becomes 280; 280 is not above 672, so the second step leaves it there.
int ConvertWrappedWorldToScreenX(double x, int16_t margin) {
  int s = TruncateToInt(ShakeX + x + TileScrollX);
  if (s < -margin) s += MapWidth * kCellSize;
  if (s > kViewWidth + margin) s -= MapWidth * kCellSize;
  return s;
}

int ConvertWrappedWorldToScreenY(double y, int16_t margin) {
  int s = TruncateToInt(ShakeY + y + TileScrollY);
  if (s < -margin) s += MapHeight * kCellSize;
  if (s > kViewHeight + margin) s -= MapHeight * kCellSize;
  return s;
}

bool IsScreenXOutsideView(double sx, double margin) {
  if (margin < 0) return false;
  return IsOutside(sx, margin, kViewWidth);
}

bool IsScreenYOutsideView(double sy, double margin) {
  if (margin < 0) return false;
  return IsOutside(sy, margin, kViewHeight);
}

bool IsOffScreenWrapped(double x, double y, double margin) {
  if (margin < 0) return false;
  // The margin is truncated and capped at INT16_MAX only to fit the wrap's int16 parameter. The
  // strict tests below still use the full double margin, and the early return keeps it
  // non-negative here.
  const int32_t whole = TruncateToInt(margin);
  const int16_t wrapMargin = static_cast<int16_t>(whole > INT16_MAX ? INT16_MAX : whole);
  const int sx = ConvertWrappedWorldToScreenX(x, wrapMargin);
  const int sy = ConvertWrappedWorldToScreenY(y, wrapMargin);
  return IsOutside(sx, margin, kViewWidth) || IsOutside(sy, margin, kViewHeight);
}

bool IsRectOffScreen(double x, double y, double marginX, double marginY) {
  if (marginX < 0 || marginY < 0) return false;
  // Divisor 1 makes this a play-layer test. Either margin being negative makes the rectangle never
  // off screen.
  return IsOutside(ConvertWorldToScreenX(x, 1), marginX, kViewWidth) ||
         IsOutside(ConvertWorldToScreenY(y, 1), marginY, kViewHeight);
}

bool IsOffScreenExceptTop(double x, double y, double margin) {
  if (margin < 0) return false;
  const int sx = ConvertWorldToScreenX(x, 1);
  const int sy = ConvertWorldToScreenY(y, 1);
  // There is no test for sy < -margin, so a point any distance above the view stays on screen.
  return sx < -margin || sx > kViewWidth + margin || sy > kViewHeight + margin;
}

bool IsOutsideMap(double x, double y, double margin) {
  if (margin < 0) return false;
  // The map extent is its cell count times 32 pixels, and no wrap or camera is applied.
  return x < -margin || x > MapWidth * kCellSize + margin || y < -margin ||
         y > MapHeight * kCellSize + margin;
}

void DrawQuadGraphWorld(double x1, double y1, double x2, double y2, double x3, double y3,
                        double x4, double y4, int picture, bool transparent) {
  // Each corner is converted on the play layer (divisor 1) and truncated to whole pixels, then
  // passed on in the same order.
  platform::DrawPictureCorners(ConvertWorldToScreenX(x1, 1), ConvertWorldToScreenY(y1, 1),
                               ConvertWorldToScreenX(x2, 1), ConvertWorldToScreenY(y2, 1),
                               ConvertWorldToScreenX(x3, 1), ConvertWorldToScreenY(y3, 1),
                               ConvertWorldToScreenX(x4, 1), ConvertWorldToScreenY(y4, 1),
                               picture, transparent);
}
