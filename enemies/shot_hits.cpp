// Shared steps of shot hits on enemies and parts.
#include "enemies/shot_hits.h"

#include "core/angles.h"
#include "core/sound.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/shots.h"

double GetRingCentreX(int16_t slot, int16_t ring) {
  return GetRotatedX(Shots.x[slot], Shots.ringDistance[slot][ring], Shots.ringSide[slot][ring],
                     Shots.drawAngle[slot]);
}

double GetRingCentreY(int16_t slot, int16_t ring) {
  return GetRotatedY(Shots.y[slot], Shots.ringDistance[slot][ring], Shots.ringSide[slot][ring],
                     Shots.drawAngle[slot]);
}

void SpawnProjectileHitEffect(int16_t slot, int32_t targetHp) {
  // Zero or more hit points picks the spark, a negative value the flash; both face the shot's
  // drawing angle.
  SpawnEffect(targetHp >= 0 ? EFFECT_HIT_SPARK : EFFECT_IMPACT_FLASH, Shots.x[slot], Shots.y[slot],
              Shots.drawAngle[slot], 0, 0.0, 1, 1.0);
}

void SpawnBladeHitEffect(int16_t slot, double ringX, double ringY, int16_t ringRadius,
                         double circleX, double circleY, int16_t circleRadius, int32_t targetHp) {
  const double sum = static_cast<double>(ringRadius) + circleRadius;
  // Example: ring radius 10 and circle radius 30 give t = 0.25, a quarter of the way from ring to
  // circle centre; two zero radii give t = 0, the ring's centre.
  const double t = sum != 0.0 ? ringRadius / sum : 0.0;
  const double x = ringX + (circleX - ringX) * t;
  const double y = ringY + (circleY - ringY) * t;
  if (targetHp >= 0) {
    PlaySoundEffect(SE_BLADE_HIT);
    // The spark's angle is taken between the mech's hit circle and the contact point.
    SpawnEffect(EFFECT_HIT_SPARK, x, y, GetAngleTo(GetPlayerHitCircleX(0), GetPlayerHitCircleY(0), x, y),
                1, 0.0, 2, 1.0);
  } else {
    SpawnEffect(EFFECT_IMPACT_FLASH, x, y, Shots.drawAngle[slot], 0, 0.0, 1, 1.0);
  }
}

void StopBeamAt(int16_t slot, double x, double y) {
  Shots.beamEndX[slot] = x;
  Shots.beamEndY[slot] = y;
  // The length is recomputed from the shot's own position so it matches the new end point.
  Shots.beamLength[slot] = GetDistance(Shots.x[slot], Shots.y[slot], x, y);
}
