#include "core/angles.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/game_state.h"

namespace {

// Angle units per radian (1024 / 2 pi), as the game uses it.
constexpr double kUnitsPerRadian = 162.97466172610046;
// One table step in radians, accumulated while the tables are built.
constexpr double kTableStep = 0.0061359231515425786;
// Gravity of a thrown shot, per frame squared, and half of it.
constexpr double kShotGravity = 0.24f;
constexpr double kHalfShotGravity = 0.12f;

// Distance between two wrapped integer angles, folded into 0..512.
int FoldedDistanceInt(int a, int b) {
  int d = WrapAngleUnits(a) - WrapAngleUnits(b);
  if (d < 0) d = -d;
  return d > 512 ? kAngleUnits - d : d;
}

}  // namespace

void BuildSinCosTables() {
  double x = 0.0;
  for (int i = 0; i < kAngleUnits; ++i) {
    SinTable[i] = std::sin(x);
    CosTable[i] = std::cos(x);
    x += kTableStep;
  }
  SinTable[0] = 0.0;
  SinTable[512] = 0.0;
  CosTable[256] = 0.0;
  CosTable[768] = 0.0;
}

double WrapAngle(double angle) {
  if (!std::isfinite(angle)) return 0.0;
  // fmod is exact, so this equals adding or subtracting whole turns.
  double r = std::fmod(angle, static_cast<double>(kAngleUnits));
  if (r < 0.0) r += kAngleUnits;
  // A tiny negative angle rounds up to a full turn: that is 0.
  if (r >= kAngleUnits) r = 0.0;
  return r;
}

int16_t GetAngleTo(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  if (dx == 0.0) dx = 0.0001;
  const double dy = y2 - y1;
  int32_t a = TruncateToInt(std::atan(dy / dx) * kUnitsPerRadian);
  if (dx < 0.0) {
    a += 512;
  } else if (dy < 0.0) {
    a += 1024;
  }
  return static_cast<int16_t>(WrapAngleUnits(a));
}

double GetAngleDifference(double a, double b) {
  double d = WrapAngle(a) - WrapAngle(b);
  if (std::fabs(d) > 512.0) {
    if (d < 0.0) {
      d += kAngleUnits;
    } else {
      d -= kAngleUnits;
    }
  }
  return d;
}

int16_t GetAngleDifferenceInt(int16_t a, int16_t b) {
  int d = WrapAngleUnits(a) - WrapAngleUnits(b);
  if (d < -512) {
    d += kAngleUnits;
  } else if (d > 512) {
    d -= kAngleUnits;
  }
  return static_cast<int16_t>(d);
}

double TurnAngleTowards(double target, double current, double maxStep) {
  double d = GetAngleDifference(target, current);
  if (std::fabs(d) > maxStep) d = d < 0.0 ? -maxStep : maxStep;
  return WrapAngle(current + d);
}

int16_t ReflectAngle(int16_t direction, int16_t surface) {
  const int c = WrapAngleUnits(direction);
  int s = WrapAngleUnits(surface);
  const int sOpposite = WrapAngleUnits(surface + 512);
  int e = FoldedDistanceInt(c, s);
  const int g = FoldedDistanceInt(c, sOpposite);
  // The surface line has two directions; mirror about the nearer one.
  if (g < e) {
    s = sOpposite;
    e = g;
  }
  if (c == WrapAngleUnits(s + e)) return static_cast<int16_t>(WrapAngleUnits(s - e));
  return static_cast<int16_t>(WrapAngleUnits(s + e));
}

double ClampAngleToArc(double angle, int16_t arcStart, int16_t arcEnd, int16_t base) {
  const int s = WrapAngleUnits(arcStart + base);
  int e = WrapAngleUnits(arcEnd + base);
  if (e < s) e += kAngleUnits;
  if ((s <= angle && angle <= e) || (s <= angle + kAngleUnits && angle + kAngleUnits <= e)) {
    return angle;
  }
  const int wrappedEnd = WrapAngleUnits(e);
  const double toStart = std::fabs(GetAngleDifference(angle, s));
  const double toEnd = std::fabs(GetAngleDifference(angle, wrappedEnd));
  return toStart < toEnd ? static_cast<double>(s) : static_cast<double>(wrappedEnd);
}

double GetDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt(GetDistanceSquared(x1, y1, x2, y2));
}

double ComputeBallisticRange(double speed, int16_t angle, double dropHeight) {
  const int a = WrapAngleUnits(angle);
  const double vx = std::fabs(CosTable[a] * speed);
  const double vy = SinTable[a] * speed;
  double t = std::fabs(vy / kShotGravity);
  double y = vy * t - kHalfShotGravity * t * t;
  double step = 0.0;
  // The fall speeds up every frame, so any finite drop is reached; the cap
  // only stops an endless walk toward an infinite one.
  for (int frames = 0; y < dropHeight && frames < (1 << 22); ++frames) {
    step += kShotGravity;
    y += step;
    t += 1.0;
  }
  return vx * t;
}

int16_t ComputeBallisticAim(double targetX, double targetY, double fromX, double fromY,
                            int16_t baseFrames, double& speedOut) {
  int d = CurrentDifficulty;
  if (d < 0) d = 0;
  if (d > 3) d = 3;
  // Easier difficulties take longer and throw under a weaker gravity:
  // EASY 0.12, NORMAL 0.16, HARD 0.2, INSANE 0.24.
  int n = (9 - d) * baseFrames / 6;
  if (n < 1) n = 1;  // every caller passes 60; a flight of no frames has no aim
  const double g = (d + 3) * 0.24 / 6;
  const double frames = n;
  const double vx = (targetX - fromX) / frames;
  const double vy = (targetY - fromY - frames * frames * g / 2) / frames;
  speedOut = std::sqrt(vx * vx + vy * vy);
  return GetAngleTo(0.0, 0.0, vx, vy);
}

double ApproachDouble(double current, double step, double target) {
  if (current == target) return target;
  const double s = std::fabs(step);
  if (target > current) {
    current += s;
    return current >= target ? target : current;
  }
  current -= s;
  return current <= target ? target : current;
}
