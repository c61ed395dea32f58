// World-to-screen transforms and the off-screen tests.
//
// The play view is 640 by 400 pixels. A screen position is the world
// position plus the camera offset divided by a parallax divisor (only the
// camera is divided: divisor 1 is the play layer, larger divisors place far
// scenery that scrolls more slowly), plus the screen-shake offset.
//
// Every off-screen test returns false for a negative margin (a negative
// margin means "never off screen"), and all comparisons are strict, so a
// point exactly on the edge plus margin is still inside.
#pragma once

#include <cstdint>

#include "core/angles.h"
#include "world/stage_flow.h"

// Size of the play view; the 80-pixel status panel lies below it.
inline constexpr int kViewWidth = 640;
inline constexpr int kViewHeight = 400;
// Its centre, on the screen.
inline constexpr int kViewHalfWidth = kViewWidth / 2;
inline constexpr int kViewHalfHeight = kViewHeight / 2;
// Its left and right edges in the world.
inline double ViewLeftEdgeX() { return -CameraX; }
inline double ViewRightEdgeX() { return -CameraX + kViewWidth; }

// The transforms and the common off-screen test run for every object and
// part every frame, so every caller can inline them.
inline int ConvertWorldToScreenX(double x, int16_t divisor) {
  return TruncateToInt(CameraX / divisor + x + ShakeX);
}
inline int ConvertWorldToScreenY(double y, int16_t divisor) {
  return TruncateToInt(CameraY / divisor + y + ShakeY);
}
// For the tile layers that repeat around the map: a position more than
// `margin` left of (above) the view moves one map width (height) on, one more
// than `margin` right of (below) it one back; both steps apply, in this order.
int ConvertWrappedWorldToScreenX(double x, int16_t margin);
int ConvertWrappedWorldToScreenY(double y, int16_t margin);
// The game's own factor 0.006135 per angle unit (not 2 pi / 1024).
inline constexpr double kRadiansPerAngleUnit = 0.006135;
inline double ConvertAngleToRadians(int16_t angle) {
  return WrapAngleInt(angle) * kRadiansPerAngleUnit;
}

// Whether a screen coordinate lies beyond the margin outside [0, extent].
inline bool IsScreenCoordinateOutside(double s, double margin, int extent) {
  return s < -margin || s > extent + margin;
}
inline bool IsOffScreenX(double x, double margin, int16_t divisor) {
  if (margin < 0) return false;
  return IsScreenCoordinateOutside(ConvertWorldToScreenX(x, divisor), margin, kViewWidth);
}
inline bool IsOffScreenY(double y, double margin, int16_t divisor) {
  if (margin < 0) return false;
  return IsScreenCoordinateOutside(ConvertWorldToScreenY(y, divisor), margin, kViewHeight);
}
// The test nearly every object uses.
inline bool IsOffScreen(double x, double y, double margin, int16_t divisor) {
  return IsOffScreenX(x, margin, divisor) || IsOffScreenY(y, margin, divisor);
}
// Screen positions already transformed.
bool IsScreenXOutsideView(double sx, double margin);
bool IsScreenYOutsideView(double sy, double margin);
bool IsOffScreenWrapped(double x, double y, double margin);
bool IsRectOffScreen(double x, double y, double marginX, double marginY);
// Never true for being above the view.
bool IsOffScreenExceptTop(double x, double y, double margin);
// In world coordinates, against the map's own size.
bool IsOutsideMap(double x, double y, double margin);

// Draws a picture mapped onto the quadrilateral of four world corners.
void DrawQuadGraphWorld(double x1, double y1, double x2, double y2, double x3, double y3,
                        double x4, double y4, int picture, bool transparent);
