// Bounding boxes of the shot tests.
#include "enemies/shot_reach.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "enemies/shot_hits.h"
#include "world/enemy_hits.h"
#include "world/shots.h"

void HitBox::Add(double x, double y, double radius) {
  if (IsEmpty()) {
    left = x - radius;
    right = x + radius;
    top = y - radius;
    bottom = y + radius;
    return;
  }
  if (x - radius < left) left = x - radius;
  if (x + radius > right) right = x + radius;
  if (y - radius < top) top = y - radius;
  if (y + radius > bottom) bottom = y + radius;
}

namespace {

void AddPartCircles(HitBox& box, const EnemyPart& part) {
  for (int16_t i = 0; i < kEnemyPartHitCircles && part.hitRadius[i] >= 0; ++i) {
    box.Add(GetEnemyPartCircleX(part, i), GetEnemyPartCircleY(part, i), part.hitRadius[i]);
  }
}

bool IsPartShootable(const EnemyPart& part) {
  if (part.owner != nullptr && IsUntouchable(*part.owner)) return false;
  return part.state == PART_ACTIVE && part.positioned && part.facing % 3 == 0;
}

}  // namespace

HitBox GetEnemyShotBox(const Enemy& enemy) {
  HitBox box;
  if (IsUntouchable(enemy)) return box;
  if (enemy.state == ENEMY_ACTIVE && enemy.solidKind != kSolidKindBlock && enemy.contactMode >= 2) {
    for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 0; ++i) {
      box.Add(GetEnemyCircleX(enemy, i), GetEnemyCircleY(enemy, i), enemy.hitRadius[i]);
    }
  }
  for (int list = 0; list < 2; ++list) {
    const int16_t* entries = list == 0 ? enemy.partListA : enemy.partListB;
    const int size = list == 0 ? kEnemyBackParts : kEnemyFrontParts;
    int count = list == 0 ? enemy.partCountA : enemy.partCountB;
    if (count > size) count = size;
    for (int i = 0; i < count; ++i) {
      const EnemyPart* part = GetListedPart(enemy, entries[i]);
      if (part == nullptr || !IsPartShootable(*part) || part->shotTestMode < 2 ||
          part->damageMode > 0) {
        continue;
      }
      AddPartCircles(box, *part);
    }
  }
  return box;
}

HitBox GetPartShotBox(const EnemyPart& part, const PlacedPartCircles& circles) {
  HitBox box;
  if (!IsPartShootable(part)) return box;
  for (int16_t i = 0; i < circles.count; ++i) box.Add(circles.x[i], circles.y[i], part.hitRadius[i]);
  return box;
}

double GetShotRingReach(int16_t slot) {
  double reach = 0;
  for (int ring = 0; ring < kShotRings && Shots.ringRadius[slot][ring] != 0; ++ring) {
    const double r = std::fabs(Shots.ringDistance[slot][ring]) +
                     std::abs(static_cast<int>(Shots.ringSide[slot][ring])) +
                     std::abs(static_cast<int>(Shots.ringRadius[slot][ring]));
    if (r > reach) reach = r;
  }
  return reach;
}


// ---- the grid of a busy pass ----------------------------------------------------
// A band pass walks the shot list for hundreds of targets; past a few walks
// it pays to sort the shots into a grid of cells once, each cell holding
// the list positions of the shots whose reach box covers it. A target then
// gathers the shots of the cells its box covers and keeps those that touch
// it, in list order, which are exactly the shots the plain walk keeps: a
// shot touching the box shares a point with it, and that point's cell holds
// the shot and lies among the target's cells.

namespace {

constexpr int kGridSide = 16;
constexpr int kGridWords = (kShotPoolSize + 63) / 64;
// Walks of a pass before the grid is built (a band-0 enemy's own pass with
// its few parts would not win the building back).
constexpr int kWalksBeforeGrid = 8;

struct ShotGrid {
  int walks = 0;
  bool built = false;
  bool empty = true;  // no shot with a finite box
  double x0 = 0, y0 = 0, cellsPerX = 0, cellsPerY = 0;
  uint64_t always[kGridWords];  // beams, askers and shots whose box is not finite
  uint64_t cells[kGridSide][kGridSide][kGridWords];
};
ShotGrid g_grid;

// The cell column (row) of a coordinate, clamped into the grid; never
// decreasing as the coordinate grows.
int GridCell(double v, double origin, double cellsPer) {
  double c = (v - origin) * cellsPer;
  if (!(c >= 0)) c = 0;
  if (c > kGridSide - 1) c = kGridSide - 1;
  return static_cast<int>(c);
}

bool IsFiniteBox(double left, double top, double right, double bottom) {
  return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom);
}

void SetBit(uint64_t* words, int k) { words[k >> 6] |= uint64_t{1} << (k & 63); }

void BuildShotGrid() {
  ShotGrid& grid = g_grid;
  std::fill(std::begin(grid.always), std::end(grid.always), uint64_t{0});
  uint64_t* cells = &grid.cells[0][0][0];
  std::fill(cells, cells + kGridSide * kGridSide * kGridWords, uint64_t{0});
  double left = 0, top = 0, right = 0, bottom = 0;
  grid.empty = true;
  for (int k = 0; k < ShotPassCount; ++k) {
    if (ShotPassAlways[k] != 0 ||
        !IsFiniteBox(ShotPassLeft[k], ShotPassTop[k], ShotPassRight[k], ShotPassBottom[k])) {
      SetBit(grid.always, k);
      continue;
    }
    if (grid.empty) {
      left = ShotPassLeft[k];
      top = ShotPassTop[k];
      right = ShotPassRight[k];
      bottom = ShotPassBottom[k];
      grid.empty = false;
    }
    left = std::min(left, ShotPassLeft[k]);
    top = std::min(top, ShotPassTop[k]);
    right = std::max(right, ShotPassRight[k]);
    bottom = std::max(bottom, ShotPassBottom[k]);
  }
  grid.x0 = left;
  grid.y0 = top;
  grid.cellsPerX = right > left ? kGridSide / (right - left) : 0;
  grid.cellsPerY = bottom > top ? kGridSide / (bottom - top) : 0;
  for (int k = 0; k < ShotPassCount; ++k) {
    if ((grid.always[k >> 6] >> (k & 63)) & 1) continue;
    const int cx0 = GridCell(ShotPassLeft[k], grid.x0, grid.cellsPerX);
    const int cx1 = GridCell(ShotPassRight[k], grid.x0, grid.cellsPerX);
    const int cy0 = GridCell(ShotPassTop[k], grid.y0, grid.cellsPerY);
    const int cy1 = GridCell(ShotPassBottom[k], grid.y0, grid.cellsPerY);
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx) SetBit(grid.cells[cy][cx], k);
    }
  }
  grid.built = true;
}

// Whether listed shot k's reach box touches the box (ShotMayTouch's sums).
bool Touches(int k, const HitBox& box) {
  return (ShotPassRight[k] >= box.left) & (ShotPassLeft[k] <= box.right) &
         (ShotPassBottom[k] >= box.top) & (ShotPassTop[k] <= box.bottom);
}

}  // namespace

void OpenShotPass() {
  ++ShotPassNumber;
  g_grid.walks = 0;
  g_grid.built = false;
  ShotPassCount = 0;
  for (int16_t s = 0; s < kShotPoolSize; ++s) {
    if (Shots.state[s] != SHOT_ACTIVE) continue;
    const int k = ShotPassCount++;
    ShotPassSlots[k] = s;
    ShotPassReach[s] = GetShotRingReach(s);
    // The very sums ShotMayTouch works out.
    const double reach = ShotPassReach[s] + 1.0;
    ShotPassLeft[k] = Shots.x[s] - reach;
    ShotPassRight[k] = Shots.x[s] + reach;
    ShotPassTop[k] = Shots.y[s] - reach;
    ShotPassBottom[k] = Shots.y[s] + reach;
    ShotPassAlways[k] = Shots.beam[s] == 1 || Shots.beamHitState[s] != 0;
  }
  ShotPassOpen = true;
}

void GetRingCentreOutsidePass(int16_t slot, int16_t ring, double* x, double* y) {
  *x = GetRingCentreX(slot, ring);
  *y = GetRingCentreY(slot, ring);
}

void NotePassRingCentres(int16_t slot) {
  for (int16_t r = 0; r < kShotRings && Shots.ringRadius[slot][r] != 0; ++r) {
    ShotPassRingX[slot][r] = GetRingCentreX(slot, r);
    ShotPassRingY[slot][r] = GetRingCentreY(slot, r);
  }
  ShotPassRingPass[slot] = ShotPassNumber;
}

int GatherShotsToTest(const HitBox& box, int16_t* out) {
  if (!ShotPassOpen) {
    for (int16_t s = 0; s < kShotPoolSize; ++s) out[s] = s;
    return kShotPoolSize;
  }
  const bool boxed = !box.IsEmpty();
  if (boxed && IsFiniteBox(box.left, box.top, box.right, box.bottom) &&
      ++g_grid.walks > kWalksBeforeGrid) {
    if (!g_grid.built) BuildShotGrid();
    const ShotGrid& grid = g_grid;
    uint64_t near[kGridWords];
    std::copy(std::begin(grid.always), std::end(grid.always), near);
    if (!grid.empty) {
      const int cx0 = GridCell(box.left, grid.x0, grid.cellsPerX);
      const int cx1 = GridCell(box.right, grid.x0, grid.cellsPerX);
      const int cy0 = GridCell(box.top, grid.y0, grid.cellsPerY);
      const int cy1 = GridCell(box.bottom, grid.y0, grid.cellsPerY);
      for (int cy = cy0; cy <= cy1; ++cy) {
        for (int cx = cx0; cx <= cx1; ++cx) {
          for (int w = 0; w < kGridWords; ++w) near[w] |= grid.cells[cy][cx][w];
        }
      }
    }
    int count = 0;
    for (int w = 0; w < kGridWords; ++w) {
      for (uint64_t bits = near[w]; bits != 0; bits &= bits - 1) {
        const int k = w * 64 + std::countr_zero(bits);
        if (ShotPassAlways[k] != 0 || Touches(k, box)) out[count++] = ShotPassSlots[k];
      }
    }
    return count;
  }
  int count = 0;
  for (int k = 0; k < ShotPassCount; ++k) {
    // Without branches: which shots pass is not predictable.
    out[count] = ShotPassSlots[k];
    count += ((boxed & Touches(k, box)) | (ShotPassAlways[k] != 0)) ? 1 : 0;
  }
  return count;
}

void CloseShotPass() { ShotPassOpen = false; }
