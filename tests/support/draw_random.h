// The renderer tests' own small generator, for random pictures, draw states
// and draws: a linear congruential step, the draw in the state's top 24 bits.
// Each test seeds it before its first draw.
#pragma once

#include <cstdint>

namespace test_support {

inline uint32_t g_seed = 1;

inline uint32_t Random() {
  g_seed = g_seed * 1103515245u + 12345u;
  return g_seed >> 8;
}

// A draw from lo to hi, both included.
inline int RandomIn(int lo, int hi) { return lo + static_cast<int>(Random() % static_cast<uint32_t>(hi - lo + 1)); }

// A draw from 0 up to 1, in steps of 1/100000.
inline double RandomUnit() { return (Random() % 100000) / 100000.0; }

}  // namespace test_support
