// The enemy parts of AREA 4's troopers and flyers: the troopers' legs, the
// sliding trooper's melee arm, the grenade launcher, the flyers' guns, the
// dangling arm segments, the gunship's blade and the exhausts. The guns and
// legs run the aimed gun and the leg routine of area4_parts.h.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The bladed gunship's strike, as its `subState`: the dash at the mech,
// which the blade ends when it has reached out.
inline constexpr int16_t kStrikeDash = 5;
inline constexpr int16_t kStrikeStop = 6;
// What the gunship's blade keeps in its scratch fields (the other parts here
// use the names of area4_parts.h and shared_parts.h): 1 while it swings out
// at the mech, and the frames it has stood fully out.
inline int32_t& BladeSwingingOut(EnemyPart& blade) { return blade.work1; }
inline int32_t& BladeOutFrames(EnemyPart& blade) { return blade.work0; }

// Leg of the grenade trooper.
void UpdateArea4Type00LegPart(EnemyPart& part);
// Gun under the dodging flyer.
void UpdateArea4Type08GunPart(EnemyPart& part);
// The sliding trooper's melee arm: reaches 72 px further while its owner
// slides and hurts the mech only while fully extended.
void UpdateArea4Type09MeleeArmPart(EnemyPart& part);
// The flyer's arm segments (parameters 0-2), its gun (3) and an exhaust (4
// and up, also on the gunship).
void UpdateArea4Type11GunPart(EnemyPart& part);
// Legs of the sliding troopers; they sink the body while it slides (type 12
// runs the same).
void UpdateArea4Type14LegPart(EnemyPart& part);
void UpdateArea4Type12LegPart(EnemyPart& part);
// The grenade trooper's launcher: lobs a grenade at where the mech stood
// when the shot was decided.
void UpdateArea4Type13GunPart(EnemyPart& part);
// The gunship's arm segments (parameters 0-2) and its blade (4 and up).
void UpdateArea4Type15BladeArmPart(EnemyPart& part);
