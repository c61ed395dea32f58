// The hidden beam emitter's shot.
#include "stages/beam_emitter.h"

#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "world/enemy_spawn.h"

namespace {

constexpr double kEmitterBeamSpeed = 15;

}  // namespace

// Fires only on a frame whose trigger is exactly 1; setting the trigger to hold afterwards stops a
// refire next frame unless hold is 1.
bool FireEmitterBeamOnTrigger(EnemyPart& emitter, int16_t hold, int32_t width) {
  if (emitter.trigger != 1) return false;
  emitter.work3 = 1;
  PlaySoundEffect(SE_ENEMY_BEAM0);
  emitter.trigger = hold;
  EnemyBullet* beam = SpawnEnemyBullet(0, 0, kEmitterBeamSpeed, emitter.drawAngle, BULLET_LASER_BEAM,
                                       emitter.ownerSlot, -1, 1, 1, 1, 0);
  // True is returned whatever the spawn gave back.
  LinkEnemyBulletToPart(beam, &emitter, 0, 0, width);
  return true;
}
