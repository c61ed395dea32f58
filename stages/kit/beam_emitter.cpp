// The hidden beam emitter's shot.
#include "stages/kit/beam_emitter.h"

#include "core/sound.h"
#include "enemies/standard/behaviour_kit.h"

// Fires only when the trigger is exactly 1; the trigger then takes hold, so it waits until its
// owner sets 1 again.
bool FireEmitterBeamOnTrigger(EnemyPart& emitter, int16_t hold, int32_t width) {
  if (emitter.trigger != 1) return false;
  emitter.work3 = 1;
  PlaySoundEffect(SE_ENEMY_BEAM0);
  emitter.trigger = hold;
  FireLinkedBeamAt(emitter, emitter.drawAngle, 0, 0, width, 1);
  return true;
}
