// The effect table.
#include "world/effects.h"

// Stand-ins until the effects are built: nothing is spawned or shown yet.
void UpdateEffects(int16_t) {}
int16_t SpawnEffect(int16_t, double, double, int16_t, int16_t, double, int16_t, double) {
  return -1;
}
int16_t SpawnEffectDecelerating(int16_t, double, double, int16_t, int16_t, double, int16_t) {
  return -1;
}
int16_t SpawnEffectWithWindFlag(int16_t, double, double, int16_t, int16_t, double, int16_t,
                                uint8_t) {
  return -1;
}
int16_t SpawnEffectAtFrame(int16_t, double, double, int16_t, int16_t, double, int16_t) {
  return -1;
}
void SpawnEffectAlignedAtFrame(int16_t, double, double, int16_t, double, int16_t, int16_t) {}
void SpawnPlayerDeathExplosion(double, double, bool) {}
void SpawnLargeExplosion(double, double, bool, int16_t) {}
void SpawnMediumExplosion(double, double, bool) {}
void SpawnMediumExplosionB(double, double, bool) {}
void SpawnSmallExplosion(double, double, bool) {}
void SpawnTinyExplosion(double, double) {}
void SpawnLargeCollapseExplosion(double, double, bool) {}
void SpawnMediumCollapseExplosion(double, double, bool, int16_t) {}
void SpawnSmallCollapseExplosion(double, double, bool, int16_t) {}
