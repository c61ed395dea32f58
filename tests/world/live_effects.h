// What the effect table holds, for the tables that pin which effect kinds a
// caller spawns.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "world/effects.h"
#include "world/enemy_pools.h"

namespace effect_test {

// The kinds of every effect in the table, set up or not yet.
inline std::set<int32_t> LiveEffectKinds() {
  std::set<int32_t> kinds;
  for (const Effect& effect : EffectTable) {
    if (effect.state != EFFECT_FREE) kinds.insert(effect.kind);
  }
  return kinds;
}

// How many effects of each kind the table holds, set up or not yet.
inline std::map<int32_t, int> LiveEffectCounts() {
  std::map<int32_t, int> counts;
  for (const Effect& effect : EffectTable) {
    if (effect.state != EFFECT_FREE) ++counts[effect.kind];
  }
  return counts;
}

// An empty table, as a stage start leaves it.
inline void ClearEffects() {
  for (Effect& effect : EffectTable) effect = Effect{};
}

// An empty effect table and empty enemy, part and bullet pools: what each
// row of such a table starts from.
inline void ClearEffectsAndEnemies() {
  ClearEffects();
  ResetAllEnemies();
  ResetAllEnemyParts();
  ResetAllEnemyBullets();
}

}  // namespace effect_test
