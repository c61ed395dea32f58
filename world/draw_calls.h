// The few ways the world's drawing puts a picture on the screen: a sprite
// turned and scaled about its centre, a picture stretched along a line
// between two world points (beams, trails, the aim guide), and the blend
// modes of the records. Shared by the world, object and panel drawing.
#pragma once

#include <cstdint>

#include "core/angles.h"
#include "platform/graphics.h"
#include "world/view.h"

// A record's blendMode: 0 none, 1 additive, 2 alpha, with its 0-255 value.
inline constexpr int16_t kRecordBlendNone = 0;
inline constexpr int16_t kRecordBlendAdditive = 1;
inline constexpr int16_t kRecordBlendAlpha = 2;

// Sets the blend of a record; any mode other than 1 and 2 means none.
inline void SetRecordBlend(int16_t mode, int value) {
  if (mode == kRecordBlendAdditive) {
    platform::SetBlend(platform::Blend::Add, value);
  } else if (mode == kRecordBlendAlpha) {
    platform::SetBlend(platform::Blend::Alpha, value);
  } else {
    platform::SetBlend(platform::Blend::None, 0);
  }
}

inline void SetAdditiveBlend(int value) { platform::SetBlend(platform::Blend::Add, value); }
inline void SetNoBlend() { platform::SetBlend(platform::Blend::None, 0); }
inline void SetUniformBrightness(int value) { platform::SetBrightness(value, value, value); }

// Blend none and full brightness: how every object leaves the drawing.
inline void ResetBlendAndBrightness() {
  SetNoBlend();
  SetUniformBrightness(255);
}

// A sprite's angle in 1024 units, truncated and wrapped, as radians.
inline double SpriteRadians(double angle) {
  return ConvertAngleToRadians(TruncateAndWrapAngle(angle));
}

// A picture turned about its centre at a screen point (transparent colour
// on); the angle is in 1024 units.
inline void DrawSpriteAtScreen(int sx, int sy, int32_t picture, double scale, double angle,
                               bool mirror) {
  platform::DrawPictureRotated(sx, sy, scale, SpriteRadians(angle), picture, true, mirror);
}

// The same at a world point seen through a parallax divisor.
inline void DrawSpriteAtWorld(double x, double y, int16_t divisor, int32_t picture, double scale,
                              double angle, bool mirror) {
  DrawSpriteAtScreen(ConvertWorldToScreenX(x, divisor), ConvertWorldToScreenY(y, divisor), picture,
                     scale, angle, mirror);
}

// The sprite, then the same added over it at `flash` strength (0-255): how
// a hit object flashes white-hot. The blend is additive afterwards.
inline void DrawFlashedSpriteAtWorld(double x, double y, int16_t divisor, int32_t picture,
                                     double scale, double angle, bool mirror, int flash) {
  platform::DrawPictureRotatedFlashed(ConvertWorldToScreenX(x, divisor),
                                      ConvertWorldToScreenY(y, divisor), scale,
                                      SpriteRadians(angle), picture, true, mirror, flash);
}

// A picture laid along the line from A to B, halfWidth to each side of it,
// `angle` being the line's direction: the corners are A and B moved toward
// angle + 256, then B and A moved toward angle - 256.
inline void DrawStripWorld(double ax, double ay, double bx, double by, double angle,
                           double halfWidth, int32_t picture) {
  const double side = angle + 256, otherSide = angle - 256;
  DrawQuadGraphWorld(GetRotatedX(ax, halfWidth, 0, side), GetRotatedY(ay, halfWidth, 0, side),
                     GetRotatedX(bx, halfWidth, 0, side), GetRotatedY(by, halfWidth, 0, side),
                     GetRotatedX(bx, halfWidth, 0, otherSide),
                     GetRotatedY(by, halfWidth, 0, otherSide),
                     GetRotatedX(ax, halfWidth, 0, otherSide),
                     GetRotatedY(ay, halfWidth, 0, otherSide), picture, true);
}
