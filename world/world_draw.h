// Drawing of the play view: scenery, tiles, the mech and one routine per
// kind of object. The world step draws each object at the start of its own
// update; the paused frame draws the same objects in the same order through
// the range routines below, without updating anything.
#pragma once

#include <cstdint>

void DrawFarBackgroundLayer(int16_t divisor);
void DrawNearBackgroundLayer(int16_t divisor);
void DrawSmokeOverlay();
void DrawMapBackTiles();
// Pass 0 draws the chips behind the enemies, pass 1 those in front.
void DrawMapTerrainTiles(int16_t pass);
void DrawHazardWall();
void DrawPlayer();
void DrawItemPickupLabels();

// Draw-only passes of the paused frame, over pool slots [first, end).
void DrawEnemyRange(int16_t first, int16_t end);
void DrawEnemyMissileRange(int16_t first, int16_t end);
void DrawEnemyBulletRange(int16_t first, int16_t end);
void DrawShotRange(int16_t first, int16_t end);
void DrawEffectRange(int16_t first, int16_t end);
void DrawItemPickups();
void DrawInfoMarkers();
