// The numeric toolkit every moving thing uses: angles of 1024 units per turn
// with their sine and cosine tables, turning, reflection, arc clamping,
// rotated offsets, distances, circle overlap, two ballistic solvers and the
// approach routines that move a value toward a target by a fixed step.
//
// Angles: 0 points right (+x), 256 down (+y on screen), 512 left, 768 up.
// Integer angles are int16_t, continuous ones double. Every direction vector
// of game code comes from SinTable and CosTable, never from sin() and cos().
#pragma once

#include <cstdint>

inline constexpr int kAngleUnits = 1024;

// Built once per outer-loop pass by BuildSinCosTables.
inline double SinTable[1024];
inline double CosTable[1024];

// Double -> integer, truncating toward zero. NaN gives 0; values beyond the
// int32_t range give the nearest end of the range.
int32_t TruncateToInt(double value);

// Fills the tables by stepping an accumulated angle (not i * step), then puts
// exact zeros where the curves cross the axis.
void BuildSinCosTables();

// Into 0..1023.
int16_t WrapAngleInt(int16_t angle);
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

double GetDistanceSquared(double x1, double y1, double x2, double y2);
double GetDistance(double x1, double y1, double x2, double y2);

// True when two circles overlap; touching circles do not.
bool IsCircleOverlapping(double x1, double y1, int16_t r1, double x2, double y2, int16_t r2);

// An offset (dx, dy) turned by an angle and added to x or y: how hit circles,
// muzzles and attached parts follow an object's angle. The angle is
// truncated and wrapped; every factor comes from the tables.
double GetRotatedX(double x, double dx, double dy, double angle);
double GetRotatedY(double y, double dx, double dy, double angle);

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
int16_t ApproachShort(int16_t current, int16_t step, int16_t target);
int32_t ApproachInt(int32_t current, int32_t step, int32_t target);
