// The gameplay generator written out again from its published formula:
// state x 214013 + 2531011 modulo 2^32, the draw in bits 16-30. Tests
// predict the game's draws with it on their own, not through its code.
#pragma once

#include <cstdint>
#include <vector>

namespace test_support {

// The draw that follows `state`, which moves on one step.
inline int32_t NextDraw(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7fff);
}

// A generator of the test's own, from seed 1 unless given another.
struct ReferenceRandom {
  uint32_t state = 1;
  int32_t Next() { return NextDraw(state); }
};

// The first `count` draws from seed 1.
inline std::vector<int32_t> SeededDraws(int count) {
  ReferenceRandom reference;
  std::vector<int32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(reference.Next());
  return draws;
}

}  // namespace test_support
