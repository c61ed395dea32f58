// The part-tree builder shared by the standard enemies and the bosses.
#include "enemies/part_tree.h"

#include "world/enemy_spawn.h"

namespace {

// The live part of this owner in a list slot, or null.
EnemyPart* ListedPart(const Enemy& owner, PartList list, int16_t slot) {
  const bool back = list == PartList::kBack;
  if (slot < 0 || slot >= (back ? kEnemyBackParts : kEnemyFrontParts)) return nullptr;
  EnemyPart* part = GetListedPart(owner, back ? owner.partListA[slot] : owner.partListB[slot]);
  if (part == nullptr || part->owner != &owner || part->state == PART_FREE) return nullptr;
  return part;
}

PartList ParentListOf(const PartTreeRow& row) {
  switch (row.parentList) {
    case ParentList::kBack:
      return PartList::kBack;
    case ParentList::kFront:
      return PartList::kFront;
    case ParentList::kSame:
      break;
  }
  return row.list;
}

}  // namespace

bool BuildPartTree(Enemy& owner, std::span<const PartTreeRow> rows) {
  for (const PartTreeRow& r : rows) {
    if (owner.state == ENEMY_FREE) return false;  // a full part pool freed it
    EnemyPart* parent =
        r.parentSlot >= 0 ? ListedPart(owner, ParentListOf(r), r.parentSlot) : nullptr;
    if (r.list == PartList::kFront) {
      SpawnEnemyPartInFrontList(r.slot, r.type, r.attachX, r.attachY, r.angle, owner, parent,
                                r.param);
    } else {
      SpawnEnemyPartInBackList(r.slot, r.type, r.attachX, r.attachY, r.angle, owner, parent,
                               r.param);
    }
  }
  return owner.state != ENEMY_FREE;
}
