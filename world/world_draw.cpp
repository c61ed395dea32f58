// Drawing of the play view.
#include "world/world_draw.h"

// Stand-ins until the world drawing is built: nothing of the world is drawn.
void DrawFarBackgroundLayer(int16_t) {}
void DrawNearBackgroundLayer(int16_t) {}
void DrawSmokeOverlay() {}
void DrawMapBackTiles() {}
void DrawMapTerrainTiles(int16_t) {}
void DrawHazardWall() {}
void DrawPlayer() {}
void DrawItemPickupLabels() {}
void DrawEnemyRange(int16_t, int16_t) {}
void DrawEnemyMissileRange(int16_t, int16_t) {}
void DrawEnemyBulletRange(int16_t, int16_t) {}
void DrawShotRange(int16_t, int16_t) {}
void DrawEffectRange(int16_t, int16_t) {}
void DrawItemPickups() {}
void DrawInfoMarkers() {}
