// Stage 5: a facility of shafts and low ceilings. Ceiling blocks drop on the
// mech once it stands in the marked place and then become terrain, leaving a
// steaming wreck in the ceiling; small lifts carry the mech up a shaft and
// come back down when it drops below them; twin cannons hang from the
// ceiling; floor launchers send rising missiles at a mech above them; and
// two hidden generators feed troopers, walkers and crawler bombs into the
// fight while they hold the must-kill count.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the set's records keep in their scratch fields. The generators keep
// every generator's (stages/kit/enemy_generator.h: GeneratorTicks,
// HandedWalkDir, HandedPushDir).
// A ceiling crusher: its step, its variant (the map parameter: which place
// of the mech sets it off) and its count from the moment it is set off (0
// until then).
enum CrusherStepValue : int32_t { CRUSHER_WAITING = 0, CRUSHER_FALLING = 1, CRUSHER_LANDED = 2 };
inline int32_t& CrusherStep(Enemy& crusher) { return crusher.work0; }
inline int32_t CrusherStep(const Enemy& crusher) { return crusher.work0; }
inline int32_t& CrusherVariant(Enemy& crusher) { return crusher.work1; }
inline int32_t CrusherVariant(const Enemy& crusher) { return crusher.work1; }
inline int32_t& CrusherCount(Enemy& crusher) { return crusher.work2; }
inline int32_t CrusherCount(const Enemy& crusher) { return crusher.work2; }
// A shaft lift: where it is on its run.
enum ShaftLiftStepValue : int32_t {
  SHAFT_LIFT_AT_BOTTOM = 0,
  SHAFT_LIFT_RISING = 1,
  SHAFT_LIFT_AT_TOP = 2,
  SHAFT_LIFT_SINKING = 3,
};
inline int32_t& ShaftLiftStep(Enemy& lift) { return lift.work0; }
inline int32_t ShaftLiftStep(const Enemy& lift) { return lift.work0; }

void UpdateStage05Lift(Enemy& enemy);                  // enemy type 24
void UpdateStage05TwinCannon(Enemy& enemy);            // enemy type 25
void UpdateStage05MissileLauncher(Enemy& enemy);       // enemy type 26
void UpdateStage05CeilingCrusher(Enemy& enemy);        // enemy type 27
void UpdateStage05EnemyGeneratorA(Enemy& enemy);       // enemy type 28
void UpdateStage05EnemyGeneratorB(Enemy& enemy);       // enemy type 29
void UpdateStage05SteamVent(Enemy& enemy);             // enemy type 30
void UpdateStage05TurretBarrelPart(EnemyPart& part);   // part type 24
void UpdateStage05SteamEffect(int16_t slot);           // effect kind 30

void RegisterStage05CrushersAndCannons();
