// The wrecks of the standard turrets.
#include "enemies/standard/turret_wrecks.h"

#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"

namespace {


}  // namespace

void WreckTurret(Enemy& enemy, const TurretWreck& wreck) {
  // Only the explosion depends on visibility; freeing the parts, the broken picture, the sound and
  // the wreck state follow either way.
  if (IsOnScreenAt(enemy.x, enemy.y, enemy.viewMargin)) {
    if (wreck.mediumExplosion) {
      SpawnMediumExplosion(enemy.x, enemy.y, true);
    } else {
      SpawnSmallExplosion(enemy.x, enemy.y, true);
    }
  }
  FreeAllParts(enemy);
  enemy.frame = wreck.brokenFrame;
  PlaySoundEffect(SE_ENEMY_DEATH1);
  enemy.state = ENEMY_WRECK;
}
