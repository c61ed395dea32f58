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

// Spawning. A full layer makes a spawn do nothing (-1). A kind of 100 or more
// means kind - 100, slowing down as it flies. Layers: 0 (slots 0-255), 1
// (256-599), 2 (600-639); any other layer counts as 0.
int16_t SpawnEffect(int16_t kind, double x, double y, int16_t drawAngle, int16_t moveAngle,
                    double speed, int16_t layer, double scale);
int16_t SpawnEffectDecelerating(int16_t kind, double x, double y, int16_t drawAngle,
                                int16_t moveAngle, double speed, int16_t layer);
int16_t SpawnEffectWithWindFlag(int16_t kind, double x, double y, int16_t drawAngle,
                                int16_t moveAngle, double speed, int16_t layer, uint8_t noWind);
int16_t SpawnEffectAtFrame(int16_t kind, double x, double y, int16_t drawAngle,
                           int16_t moveAngle, double speed, int16_t startFrame);
void SpawnEffectAlignedAtFrame(int16_t kind, double x, double y, int16_t angle, double speed,
                               int16_t startFrame, int16_t layer);

// The explosion spawners.
void SpawnPlayerDeathExplosion(double x, double y, bool withDebris);
void SpawnLargeExplosion(double x, double y, bool withDebris, int16_t layer);
void SpawnMediumExplosion(double x, double y, bool withDebris);
void SpawnMediumExplosionB(double x, double y, bool withDebris);
void SpawnSmallExplosion(double x, double y, bool withDebris);
void SpawnTinyExplosion(double x, double y);
void SpawnLargeCollapseExplosion(double x, double y, bool withDebris);
void SpawnMediumCollapseExplosion(double x, double y, bool withDebris, int16_t layer);
void SpawnSmallCollapseExplosion(double x, double y, bool withDebris, int16_t layer);
