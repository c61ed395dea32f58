#include "world/enemy_pools.h"

#include "world/stage_flow.h"

void ResetEnemyRecord(Enemy& enemy) {
  const int16_t keptCooldown = enemy.fireCooldown;
  const int16_t keptSlot = enemy.slot;
  enemy = Enemy{};
  enemy.fireCooldown = keptCooldown;
  enemy.slot = keptSlot;
  enemy.spawnScene = CurrentScene;
  enemy.viewDivisor = 1;
  enemy.standingOnSlot = -1;
  for (int i = 0; i < kEnemyHitCircles; ++i) enemy.hitRadius[i] = -1;
  enemy.mapCol = -1;
  enemy.mapRow = -1;
  enemy.targetFacing = -1;
  enemy.brightness = 255;
  enemy.contactMode = 2;
  enemy.blendValue = 255;
  enemy.drawScale = 100.0;
  enemy.awareness = kAwarenessIdle;
  enemy.pushStrength = 0.8;
  enemy.pushFactor = 1.0;
  enemy.pushDir = -2;
  for (int i = 0; i < kEnemyBackParts; ++i) enemy.partListA[i] = -1;
  for (int i = 0; i < kEnemyFrontParts; ++i) enemy.partListB[i] = -1;
  enemy.solidSlot = -1;
  enemy.partHitGroup = -1;
}

void ResetEnemyPartRecord(EnemyPart& part) {
  const int16_t keptCooldown = part.fireCooldown;
  part = EnemyPart{};
  part.fireCooldown = keptCooldown;
  for (int i = 0; i < kEnemyPartHitCircles; ++i) part.hitRadius[i] = -1;
  part.blendValue = 255;
  part.drawScale = 100.0;
  part.brightness = 255;
  part.auxValue = -1;
  part.damageMode = 1;
}

void ResetAllEnemies() {
  for (int i = 0; i < kEnemyPoolSize; ++i) ResetEnemyRecord(EnemyPool[i]);
}

void ResetAllEnemyParts() {
  for (int i = 0; i < kEnemyPartPoolSize; ++i) ResetEnemyPartRecord(EnemyPartPool[i]);
}

void DestroyEnemyPool() { ResetAllEnemies(); }

void DestroyEnemyPartPool() { ResetAllEnemyParts(); }

// Stand-in until the enemy missiles are built: there are no records to reset yet.
void ResetAllEnemyMissiles() {}

// Stand-in until the enemy bullets are built: there are no records to reset yet.
void ResetAllEnemyBullets() {}
