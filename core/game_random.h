// The one source of gameplay randomness: a small linear congruential
// generator, seeded with 1 whenever a game starts, so a run with the same
// input plays out the same way every time. Only the screen shake uses the
// platform's own random numbers.
//
// Draw values into named locals in the order the game draws them, never
// inside an argument list (C++ leaves the order of arguments open):
//   const int jitterY = GameRandom() % 9;
//   const int jitterX = GameRandom() % 9;
#pragma once

#include <cstdint>

#include "core/angles.h"

// The generator's state; the next draw is state * 214013 + 2531011 mod 2^32.
inline uint32_t GameRandomState = 1;

// Restarts the sequence (the title menu and a started or loaded game use 1).
void SeedGameRandom(uint32_t seed);

// One draw: bits 16-30 of the new state, 0-32767.
int32_t GameRandom();

// A whole turn's random angle in one draw (a picture's spin, a spark's way).
inline int16_t RandomAngle() { return static_cast<int16_t>(GameRandom() % kAngleUnits); }
