// Bounding boxes of the shot tests.
#include "enemies/shot_reach.h"

#include <cmath>
#include <cstdlib>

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

bool IsUntouchable(const Enemy& enemy) { return std::abs(enemy.pushOutDir) == 2; }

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

HitBox GetPartShotBox(const EnemyPart& part) {
  HitBox box;
  if (IsPartShootable(part)) AddPartCircles(box, part);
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


void OpenShotPass() {
  ShotPassCount = 0;
  for (int16_t s = 0; s < kShotPoolSize; ++s) {
    if (Shots.state[s] != SHOT_ACTIVE) continue;
    ShotPassSlots[ShotPassCount++] = s;
    ShotPassReach[s] = GetShotRingReach(s);
  }
  ShotPassOpen = true;
}

void CloseShotPass() { ShotPassOpen = false; }
