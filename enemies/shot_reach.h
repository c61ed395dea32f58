// A quick, exact rejection for the shot tests: the box that holds every
// circle a shot could meet on a target, and how far a shot's rings reach from
// its position. A shot whose reach misses the box cannot touch the target, so
// its ring tests are skipped; every other result is the same as testing.
#pragma once

#include <cstdint>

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
// A part's own circles as HitTestEnemyPartCircles sees them.
HitBox GetPartShotBox(const EnemyPart& part);
// Reach of shot `slot`'s rings from its position (0 when it has none).
double GetShotRingReach(int16_t slot);

// ---- the shots of one band pass -----------------------------------------------
// While the enemies of a band are updated no shot becomes ACTIVE and no
// ACTIVE shot changes its rings (only the shot passes and the weapons do
// that), so a band pass notes the ACTIVE shots and their reach once; each
// enemy and part then walks that list in slot order, still checking every
// shot's state as it goes. Outside a pass every slot is walked.
inline bool ShotPassOpen = false;
inline int16_t ShotPassCount = 0;
inline int16_t ShotPassSlots[kShotPoolSize];
inline double ShotPassReach[kShotPoolSize];

void OpenShotPass();
void CloseShotPass();
// The number of shot slots to walk, and the k-th of them.
inline int ShotPassLength() { return ShotPassOpen ? ShotPassCount : kShotPoolSize; }
inline int16_t ShotPassSlot(int k) { return ShotPassOpen ? ShotPassSlots[k] : static_cast<int16_t>(k); }

// Whether any ring of the shot could touch the box.
inline bool ShotMayTouch(int16_t slot, const HitBox& box) {
  if (box.IsEmpty()) return false;
  // One unit of slack keeps rounding of the turned ring centres on the safe side.
  const double reach = (ShotPassOpen ? ShotPassReach[slot] : GetShotRingReach(slot)) + 1.0;
  return Shots.x[slot] + reach >= box.left && Shots.x[slot] - reach <= box.right &&
         Shots.y[slot] + reach >= box.top && Shots.y[slot] - reach <= box.bottom;
}
