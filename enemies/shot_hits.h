// The steps the enemy and part updates share when one of the mech's shots
// hits: where a damage ring lies, the spark of a projectile, the blade's
// contact point with its spark and sound, and a beam cut short by its target.
#pragma once

#include <cstdint>

// Centre of damage ring `ring` of shot `slot`.
double GetRingCentreX(int16_t slot, int16_t ring);
double GetRingCentreY(int16_t slot, int16_t ring);
// Effect 29 at the shot (a target that can be damaged), else 28 (a shot
// stopped by armour).
void SpawnProjectileHitEffect(int16_t slot, int32_t targetHp);
// The blade meets a circle: the contact point lies on the way from the ring's
// centre to the circle's, at ring radius / (ring radius + circle radius).
// A target that can be damaged rings (sound 22) and sparks toward the mech,
// armour only sparks.
void SpawnBladeHitEffect(int16_t slot, double ringX, double ringY, int16_t ringRadius,
                         double circleX, double circleY, int16_t circleRadius, int32_t targetHp);
// The beam ends at (x, y).
void StopBeamAt(int16_t slot, double x, double y);
