// The lightning of AREA 3's far sky: an unseen spawner (type 0) that places
// flashes (type 16) in the far scenery layer, and the flash itself, invisible
// until its turn comes round, then a 52-frame flicker of additive light.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// A flash strikes when its age modulo its period equals its phase, both
// rolled as it is placed.
inline int32_t& FlashPeriod(Enemy& flash) { return flash.work1; }
inline int32_t& FlashPhase(Enemy& flash) { return flash.work0; }

// On stages 25 and 29 it follows the view and places a flash every 160
// frames; elsewhere it places four flashes once and goes.
void UpdateArea3Type00LightningSpawner(Enemy& enemy);
void UpdateArea3Type16LightningFlash(Enemy& enemy);
