// The steps the enemy and part updates share when one of the mech's shots
// hits: where a damage ring lies, the spark of a projectile, the blade's
// contact point with its spark and sound, and a beam cut short by its target.
#pragma once

#include <cstdint>

#include "enemies/shot_reach.h"
#include "world/enemy_pools.h"
#include "world/shots.h"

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

// What a shot's damage rings met on one target: the hit value of the last
// ring that hit (kNoHit when none did) and, for the first ring that hit, its
// centre and radius and the circle it met.
struct RingHit {
  int16_t best = kNoHit;
  int16_t firstRing = kShotRings;
  double ringX = 0, ringY = 0, circleX = 0, circleY = 0;
  int16_t ringRadius = 0, circleRadius = 0;
  // A ring met a circle that stops shots (hit value -1 or more).
  bool Hit() const { return best >= -1 && firstRing < kShotRings; }
};

// Tries shot `slot`'s rings in order up to its first empty one against the
// target: `hitTest(x, y, radius, circleX, circleY, circleRadius)` gives a
// ring's hit value and the circle it met. A projectile stops at its first
// hit; while `mayTouch` is false no ring is tested. After the first ring
// that does not end the loop the target offers its aim point, once
// (`offerAimPoint()`). A ring that cannot reach `box`, which holds every
// circle the hit test tries, would meet nothing and is not tried.
template <typename HitTest, typename OfferAimPoint>
RingHit TestShotRingsOn(int16_t slot, bool mayTouch, const HitBox& box, HitTest hitTest,
                        OfferAimPoint offerAimPoint) {
  RingHit hit;
  bool offered = false;
  for (int16_t i = 0; i < kShotRings && Shots.ringRadius[slot][i] != 0; ++i) {
    double cx = 0, cy = 0;
    if (mayTouch) GetPassRingCentre(slot, i, &cx, &cy);
    if (mayTouch && CircleMayTouch(cx, cy, Shots.ringRadius[slot][i], box)) {
      double hx = 0, hy = 0;
      int16_t hr = 0;
      const int16_t v = hitTest(cx, cy, Shots.ringRadius[slot][i], hx, hy, hr);
      if (v >= -1) {
        hit.best = v;
        if (i < hit.firstRing) {
          hit.firstRing = i;
          hit.ringX = cx;
          hit.ringY = cy;
          hit.ringRadius = Shots.ringRadius[slot][i];
          hit.circleX = hx;
          hit.circleY = hy;
          hit.circleRadius = hr;
        }
        if (Shots.projectile[slot] == 1) break;
      }
    }
    if (!offered) {
      offered = true;
      offerAimPoint();
    }
  }
  return hit;
}
