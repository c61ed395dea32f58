// The part-tree builder shared by the standard enemies and the bosses.
#include "enemies/part_tree.h"

#include "world/enemy_spawn.h"

namespace {

// kBack and kFront let a row hang on a part in the other list; kSame falls through to the row's
// own list.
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
    // Checked before each row, since any earlier spawn may have found the pool full and freed the
    // owner.
    if (owner.state == ENEMY_FREE) return false;  // a full part pool freed it
    EnemyPart* parent =
        r.parentSlot >= 0 ? GetOwnedPart(owner, ParentListOf(r), r.parentSlot) : nullptr;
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
