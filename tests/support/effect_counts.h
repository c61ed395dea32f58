// The effect table as the tests read it after a frame: how many live
// effects of one kind it holds.
#pragma once

#include <cstdint>

#include "world/effects.h"

namespace test_support {

inline int CountEffects(int32_t kind) {
  int n = 0;
  for (const Effect& effect : EffectTable) {
    n += effect.state != EFFECT_FREE && effect.kind == kind ? 1 : 0;
  }
  return n;
}

}  // namespace test_support
