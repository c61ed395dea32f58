// Explosions, smoke, sparks, casings, debris and flashes: 640 records in
// three drawing layers (0-255, 256-599, 600-639).
#pragma once

#include <cstdint>

// Stand-in record until the effects are built: only the state (0 free).
struct Effect {
  int32_t state = 0;
};

inline Effect EffectTable[640];

// Updates (and first draws) every effect of layer 0 (slots 0-255), 1
// (256-599) or 2 (600-639).
void UpdateEffects(int16_t layer);
