// The wrecks of the standard turrets.
#include "enemies/standard/turret_wrecks.h"

#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"

namespace {


}  // namespace

void WreckTurret(Enemy& enemy, const TurretWreck& wreck) {
  if (IsOnScreenAt(enemy.x, enemy.y, enemy.viewMargin)) {
    if (wreck.mediumExplosion) {
      SpawnMediumExplosion(enemy.x, enemy.y, true);
    } else {
      SpawnSmallExplosion(enemy.x, enemy.y, true);
    }
  }
  for (int i = 0; i < enemy.partCountA && i < kEnemyBackParts; ++i) {
    if (EnemyPart* part = GetBackPart(enemy, i)) part->state = PART_FREE;
  }
  for (int i = 0; i < enemy.partCountB && i < kEnemyFrontParts; ++i) {
    if (EnemyPart* part = GetFrontPart(enemy, i)) part->state = PART_FREE;
  }
  enemy.partCountA = 0;
  enemy.partCountB = 0;
  enemy.frame = wreck.brokenFrame;
  PlaySoundEffect(SE_ENEMY_DEATH1);
  enemy.state = ENEMY_WRECK;
}
