// The numeric toolkit every moving thing uses: angles of 1024 units per turn
// with their sine and cosine tables, turning, reflection, arc clamping,
// rotated offsets, distances, circle overlap, two ballistic solvers and the
// approach routines that move a value toward a target by a fixed step.
//
// Angles: 0 points right (+x), 256 down (+y on screen), 512 left, 768 up.
// Integer angles are int16_t, continuous ones double. Every direction vector
// of game code comes from SinTable and CosTable, never from sin() and cos().
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

inline constexpr int kAngleUnits = 1024;
// The four ways along the axes.
inline constexpr int16_t kAngleRight = 0;
inline constexpr int16_t kAngleDown = 256;
inline constexpr int16_t kAngleLeft = 512;
inline constexpr int16_t kAngleUp = 768;

// Built once per outer-loop pass by BuildSinCosTables.
inline double SinTable[1024];
inline double CosTable[1024];

// Double -> integer, truncating toward zero. NaN gives 0; values beyond the
// int32_t range give the nearest end of the range.
inline int32_t TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);  // truncates toward zero
}

// Any int into 0..1023 (the same as adding or taking away whole turns).
inline int WrapAngleUnits(int angle) {
  const int r = angle % kAngleUnits;
  return r < 0 ? r + kAngleUnits : r;
}

// Fills the tables by stepping an accumulated angle (not i * step), then puts
// exact zeros where the curves cross the axis.
void BuildSinCosTables();

// Into 0..1023.
inline int16_t WrapAngleInt(int16_t angle) { return static_cast<int16_t>(WrapAngleUnits(angle)); }

// A continuous angle as a whole one, truncated toward zero and kept in 16
// bits but not wrapped: -3.7 gives -3 and 1030.2 gives 1030. For angles that
// are stored, compared or turned further before anything is looked up.
inline int16_t TruncateAngle(double angle) { return static_cast<int16_t>(TruncateToInt(angle)); }
// A continuous angle as a table index: truncated toward zero, then wrapped
// into 0..1023 (-3.7 gives 1021, 1030.2 gives 6).
inline int16_t TruncateAndWrapAngle(double angle) { return WrapAngleInt(TruncateAngle(angle)); }
// The table cosine and sine of a continuous angle (truncated and wrapped).
inline double CosOfAngle(double angle) { return CosTable[TruncateAndWrapAngle(angle)]; }
inline double SinOfAngle(double angle) { return SinTable[TruncateAndWrapAngle(angle)]; }
// Into [0, 1024). NaN and infinities give 0.
double WrapAngle(double angle);

// Angle from (x1, y1) to (x2, y2), 0..1023. A vertical line counts as a tiny
// step to the right, so straight down is 255 and straight up 769.
int16_t GetAngleTo(double x1, double y1, double x2, double y2);

// The signed shorter way from b to a, in [-512, 512].
double GetAngleDifference(double a, double b);
int16_t GetAngleDifferenceInt(int16_t a, int16_t b);

// Turns `current` toward `target` by at most maxStep; assign the result back
// to the angle passed second.
double TurnAngleTowards(double target, double current, double maxStep);

// Mirrors a direction about the line of a surface angle.
int16_t ReflectAngle(int16_t direction, int16_t surface);

// Limits an angle to the arc from arcStart to arcEnd (clockwise), both turned
// by `base`. An angle inside is returned as it came; one outside goes to the
// nearer end, the end winning a tie.
double ClampAngleToArc(double angle, int16_t arcStart, int16_t arcEnd, int16_t base);

// The helpers below run for every hit circle, part and sprite of every
// frame, so they live here where every caller can inline them.

inline double GetDistanceSquared(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return dx * dx + dy * dy;
}
double GetDistance(double x1, double y1, double x2, double y2);

// True when two circles overlap; touching circles do not.
inline bool IsCircleOverlapping(double x1, double y1, int16_t r1, double x2, double y2,
                                int16_t r2) {
  const int64_t r = static_cast<int64_t>(r1) + r2;
  return static_cast<double>(r * r) > GetDistanceSquared(x1, y1, x2, y2);
}

// An offset (dx, dy) turned by an angle and added to x or y: how hit circles,
// muzzles and attached parts follow an object's angle. The angle is
// truncated and wrapped; every factor comes from the tables.
// base + (dx, dy) turned by the angle, along one axis: the cosine table
// gives x, the sine table y. A negative-y term is read as |dy| times the
// table a quarter turn toward dy's sign, so every factor is a table entry.
inline double AddTurnedOffset(double base, double dx, double dy, double angle,
                              const double (&table)[kAngleUnits]) {
  const int a = WrapAngleUnits(TruncateToInt(angle));
  double result = base;
  if (dx != 0.0) result += dx * table[a];
  if (dy > 0.0) {
    result += dy * table[WrapAngleUnits(a + 256)];
  } else if (dy < 0.0) {
    result += -dy * table[WrapAngleUnits(a - 256)];
  }
  return result;
}
inline double GetRotatedX(double x, double dx, double dy, double angle) {
  return AddTurnedOffset(x, dx, dy, angle, CosTable);
}
inline double GetRotatedY(double y, double dx, double dy, double angle) {
  return AddTurnedOffset(y, dx, dy, angle, SinTable);
}

// Horizontal distance a shot launched at `speed` along `angle` covers until
// it has fallen to dropHeight below its launch point.
double ComputeBallisticRange(double speed, int16_t angle, double dropHeight);

// Launch angle (and speed through speedOut) of a shot that reaches the target
// in a fixed time under a gravity that grows with the difficulty; the shot
// must then fall with that same gravity.
int16_t ComputeBallisticAim(double targetX, double targetY, double fromX, double fromY,
                            int16_t baseFrames, double& speedOut);

// Move a value toward a target by |step| without passing it.
double ApproachDouble(double current, double step, double target);
inline int32_t ApproachInt(int32_t current, int32_t step, int32_t target) {
  if (current == target) return target;
  // Wide enough that no step can overflow before the value is held at the target.
  const int64_t s = std::llabs(static_cast<int64_t>(step));
  int64_t value = current;
  if (target > current) {
    value += s;
    return value >= target ? target : static_cast<int32_t>(value);
  }
  value -= s;
  return value <= target ? target : static_cast<int32_t>(value);
}
inline int16_t ApproachShort(int16_t current, int16_t step, int16_t target) {
  return static_cast<int16_t>(ApproachInt(current, step, target));
}
