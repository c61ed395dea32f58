#include "core/game_random.h"

void SeedGameRandom(uint32_t seed) { GameRandomState = seed; }

int32_t GameRandom() {
  // Unsigned arithmetic wraps modulo 2^32 by definition.
  GameRandomState = GameRandomState * 214013u + 2531011u;
  return static_cast<int32_t>((GameRandomState >> 16) & 0x7FFFu);
}
