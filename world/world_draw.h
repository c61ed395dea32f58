// Drawing of the play view: scenery, tiles, the mech and one routine per
// kind of object. The world step draws each object at the start of its own
// update; the paused frame draws the same objects in the same order through
// the range routines below, without updating anything.
#pragma once

#include <cstdint>

struct Enemy;
struct EnemyPart;
struct EnemyMissile;
struct EnemyBullet;

void DrawFarBackgroundLayer(int16_t divisor);
void DrawNearBackgroundLayer(int16_t divisor);
void DrawSmokeOverlay();
void DrawMapBackTiles();
// Pass 0 draws the chips behind the enemies, pass 1 those in front.
void DrawMapTerrainTiles(int16_t pass);
void DrawHazardWall();
// The mech: arms, legs, jet flames, head and body in their pose's order.
// Nothing while it blinks (odd PlayerInvulnerable), is off screen, has
// exploded or a scripted scene hides it.
void DrawPlayer();
// The gun arm in front of the body, with the aim guide (which also finds
// MuzzleClear); the gun arm behind the body while turning; the bare arm or
// the blade arm; the take-off jet flame (picture 0-3).
void DrawPlayerFrontWeaponArm();
void DrawPlayerBackWeaponArm();
void DrawPlayerBareArm();
void DrawPlayerJetFlame(int16_t frame);
// The weapon labels over the items lying in view.
void DrawItemPickupLabels();
// One effect: only a running one (state 2), on screen within its margin.
void DrawEffect(int16_t slot);
// One shot of the shot pool, at the start of its update.
void DrawShot(int16_t slot);

// 1 when the gun's muzzle is clear of terrain: found while the weapon arm is
// drawn (the aim guide's ray reaches past the muzzle or ends at a placed
// cell); a shot fired with 0 bursts at once.
inline uint8_t MuzzleClear = 1;
// Where the aim guide's ray from the muzzle met terrain, an enemy block or
// the view's edge.
inline double AimGuideEndX = 0.0;
inline double AimGuideEndY = 0.0;

// Each stage starts with the muzzle clear and no aim guide ray found yet.
inline void ResetWorldDrawForStage() {
  MuzzleClear = 1;
  AimGuideEndX = 0.0;
  AimGuideEndY = 0.0;
}

// One enemy with its parts (back list behind, front list in front), at the
// start of its update; nothing before its set-up.
void DrawEnemy(Enemy& enemy);
// One part of an enemy's lists, only while its owner is that enemy.
void DrawEnemyPart(Enemy& owner, EnemyPart& part);
// One enemy missile and one enemy bullet (with its beam and muzzle flash),
// at the start of their updates.
void DrawEnemyMissile(EnemyMissile& missile);
void DrawEnemyBullet(EnemyBullet& bullet);
// One info marker and one item pickup of their pools.
void DrawInfoMarker(int16_t slot);
void DrawItemPickup(int16_t slot);

// Draw-only passes of the paused frame, over pool slots [first, end).
void DrawEnemyRange(int16_t first, int16_t end);
void DrawEnemyMissileRange(int16_t first, int16_t end);
void DrawEnemyBulletRange(int16_t first, int16_t end);
void DrawShotRange(int16_t first, int16_t end);
void DrawEffectRange(int16_t first, int16_t end);
void DrawItemPickups();
void DrawInfoMarkers();
