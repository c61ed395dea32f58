// A quick, exact rejection for the shot tests: the box that holds every
// circle a shot could meet on a target, and how far a shot's rings reach from
// its position. A shot whose reach misses the box cannot touch the target, so
// its ring tests are skipped; every other result is the same as testing.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "world/enemy_hits.h"
#include "world/enemy_pools.h"
#include "world/shots.h"

struct HitBox {
  double left = 0, top = 0, right = -1, bottom = -1;  // empty when right < left
  bool IsEmpty() const { return right < left; }
  void Add(double x, double y, double radius);
};

// The enemy's circles and armour parts that shots test (as the shot-style
// HitTestEnemyAndParts sees them).
HitBox GetEnemyShotBox(const Enemy& enemy);
// A part's own circles as HitTestEnemyPartCircles sees them, placed as
// PlacePartCircles places them.
HitBox GetPartShotBox(const EnemyPart& part, const PlacedPartCircles& circles);
// Reach of shot `slot`'s rings from its position (0 when it has none).
double GetShotRingReach(int16_t slot);

// ---- the shots of one band pass -----------------------------------------------
// While the enemies of a band are updated no shot becomes ACTIVE and no
// ACTIVE shot changes its rings (only the shot passes and the weapons do
// that), so a band pass notes the ACTIVE shots and their reach once; each
// enemy and part then walks that list in slot order, still checking every
// shot's state as it goes. Outside a pass every slot is walked.
//
// Nor does an ACTIVE shot move or turn into a beam or a shot that asks for
// targets during a pass, so the pass also notes, in list order, each shot's
// reach box (what ShotMayTouch compares) and whether it must be looked at
// whatever the target's box: a beam, or a shot that asks for targets. Every
// other shot whose reach misses a target's box would be passed over by the
// target's walk without effect, so the walk leaves it out from the start.
inline bool ShotPassOpen = false;
inline int16_t ShotPassCount = 0;
inline int16_t ShotPassSlots[kShotPoolSize];
inline double ShotPassReach[kShotPoolSize];
inline double ShotPassLeft[kShotPoolSize];
inline double ShotPassRight[kShotPoolSize];
inline double ShotPassTop[kShotPoolSize];
inline double ShotPassBottom[kShotPoolSize];
inline uint8_t ShotPassAlways[kShotPoolSize];

// Ring centres of the pass's shots, worked out at a shot's first test in the
// pass (ShotPassRingPass[s] == ShotPassNumber) and then reused.
inline uint32_t ShotPassNumber = 0;
inline uint32_t ShotPassRingPass[kShotPoolSize];
inline double ShotPassRingX[kShotPoolSize][kShotRings];
inline double ShotPassRingY[kShotPoolSize][kShotRings];

void OpenShotPass();
void CloseShotPass();
// Centre of damage ring `ring` of shot `slot` (GetRingCentreX/Y), from the
// pass's notes while a pass is open.
void NotePassRingCentres(int16_t slot);
void GetRingCentreOutsidePass(int16_t slot, int16_t ring, double* x, double* y);
inline void GetPassRingCentre(int16_t slot, int16_t ring, double* x, double* y) {
  if (!ShotPassOpen) {
    GetRingCentreOutsidePass(slot, ring, x, y);
    return;
  }
  if (ShotPassRingPass[slot] != ShotPassNumber) NotePassRingCentres(slot);
  // Only the rings before the first empty one are ever asked for.
  *x = ShotPassRingX[slot][ring];
  *y = ShotPassRingY[slot][ring];
}
// The shot slots a target whose circles lie in `box` walks, in slot order,
// into out[]; returns their number. Inside a pass: the listed shots that are
// beams, ask for targets or may touch the box; outside one, every slot.
int GatherShotsToTest(const HitBox& box, int16_t* out);

// Whether a circle of radius r at (x, y) could touch a circle inside the box
// (one unit of slack for rounding, as ShotMayTouch).
inline bool CircleMayTouch(double x, double y, int16_t r, const HitBox& box) {
  const double reach = std::abs(static_cast<int>(r)) + 1.0;
  return x + reach >= box.left && x - reach <= box.right && y + reach >= box.top &&
         y - reach <= box.bottom;
}

// Whether any ring of the shot could touch the box.
inline bool ShotMayTouch(int16_t slot, const HitBox& box) {
  if (box.IsEmpty()) return false;
  // One unit of slack keeps rounding of the turned ring centres on the safe side.
  const double reach = (ShotPassOpen ? ShotPassReach[slot] : GetShotRingReach(slot)) + 1.0;
  return Shots.x[slot] + reach >= box.left && Shots.x[slot] - reach <= box.right &&
         Shots.y[slot] + reach >= box.top && Shots.y[slot] - reach <= box.bottom;
}
