// The part behaviours that several AREAs share: the short legs of the
// troopers and walkers (types 0 and 18), the grenade launcher (13), the
// bomber's exhaust (15, also a stage part), the glow light (21) and the jet
// and thruster flames (22, 23).
//
// Each takes the part record; only the part dispatcher (and a stage part
// that reuses one) calls them. RegisterSharedPartBehaviours routes them for
// every AREA that uses them: 0 and 18 in AREAs 1 and 2 (0 is also the
// walker leg type 4 of AREA 1), 13 in AREAs 1 and 3, 21 in AREAs 1, 2 and 4,
// 22 and 23 in every AREA, 15 in AREA 1.
#pragma once

#include "world/enemy_pools.h"

// The types of the glow light, the jet flame and the thruster flame, which
// the standard enemies and the stage objects spawn alike.
inline constexpr int16_t kGlowPartType = 21;
inline constexpr int16_t kJetFlamePartType = 22;
inline constexpr int16_t kThrusterPartType = 23;

// Trooper and walker leg (types 0 and 4 of AREA 1, type 0 of AREA 2): a
// one-picture leg; the back leg lifts its owner's body with the stride.
void UpdateArea1Type00LegPart(EnemyPart& part);
// The same leg with other pictures (type 18, AREAs 1 and 2).
void UpdateArea1Type18LegPart(EnemyPart& part);
// Grenade launcher (type 13, AREAs 1 and 3): lobs a grenade at where the
// mech stood when the trigger started.
void UpdateArea1Type13GunPart(EnemyPart& part);
// Bomber exhaust (type 15 of AREA 1; also stage 40's part type 24): hidden
// until its owner writes work0 1, then burning in a loop.
void UpdateArea1Type15DecorPart(EnemyPart& part);
// Glow light (type 21 of AREAs 1, 2 and 4).
void UpdateArea1Type21GlowPart(EnemyPart& part);
// Jet flame and thruster flame (types 22 and 23 of every AREA).
void UpdateType22JetPart(EnemyPart& part);
void UpdateType23ThrusterPart(EnemyPart& part);

void RegisterSharedPartBehaviours();
