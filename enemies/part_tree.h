// Enemies and bosses built as trees of parts from a table of rows: each row
// puts one part in the back list (drawn behind the body) or the front list,
// hung on the body or on a part built by an earlier row.
#pragma once

#include <cstdint>
#include <span>

#include "world/enemy_pools.h"

enum class PartList : uint8_t { kBack, kFront };

// The part an owner's list names in a slot while that part is still the
// owner's, or null: an empty or out-of-range slot, or a record cleared or
// taken by another owner since. A part that freed itself still counts until
// the part update clears its record (the frame after), so an owner reads
// the last trigger its part left. The one rule for every lookup of a part by
// its slot: the behaviours' and the builder's parents alike.
inline EnemyPart* GetOwnedPart(const Enemy& owner, PartList list, int slot) {
  const bool back = list == PartList::kBack;
  if (slot < 0 || slot >= (back ? kEnemyBackParts : kEnemyFrontParts)) return nullptr;
  EnemyPart* part = GetListedPart(owner, back ? owner.partListA[slot] : owner.partListB[slot]);
  return part != nullptr && part->owner == &owner ? part : nullptr;
}

// Which list a row's parent slot names: by default the row's own list.
enum class ParentList : uint8_t { kSame, kBack, kFront };

struct PartTreeRow {
  PartList list;
  int16_t slot;
  int16_t type;
  double attachX, attachY;  // some parts hang on half pixels
  int16_t angle;
  int16_t parentSlot;  // -1: hung on the body
  int16_t param;       // the part's start frame (its role, size or phase)
  ParentList parentList = ParentList::kSame;
};

// Spawns the rows in order, each in its list and slot, hung on its parent.
// A full part pool frees the owner and ends the building at once; an owner
// already free gets nothing. True when every row was built.
bool BuildPartTree(Enemy& owner, std::span<const PartTreeRow> rows);
