// Stage 38's wall cannons: three cannons that rest inside the fortress wall,
// slide out once the arena shuts and fire at the mech, each with its own
// weapon; shot to pieces, a cannon comes back after a rest with the next
// weapon, and it blows up with the wall.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// A cannon (part type 26): `frame` is its weapon and picture; deployed or
// not, the frames since it was last destroyed, the sweep of weapon 1, and 1
// from the beam cannon's second beam on.
enum Stage38CannonWeapon : int32_t {
  STAGE38_TWIN_GUN = 0,
  STAGE38_SWEEP_GUN = 1,
  STAGE38_BEAM_CANNON = 2,
};
inline int32_t& CannonDeployed(EnemyPart& cannon) { return cannon.work0; }
inline int32_t& CannonRestFrames(EnemyPart& cannon) { return cannon.work1; }
inline double& CannonSweep(EnemyPart& cannon) { return cannon.value0; }
inline int32_t& CannonSecondBeam(EnemyPart& cannon) { return cannon.work3; }

// A cannon's hit points (rebuilt whole after each destruction), its rest
// after a destruction and how far it slides out.
inline constexpr int32_t kStage38CannonHp = 2080;
inline constexpr int32_t kStage38CannonRest = 400;
// A new cannon counts as long rested: it slides out as soon as the arena shuts.
inline constexpr int32_t kStage38NewCannonRest = 440;
inline constexpr double kStage38CannonOutX = -135;

void UpdateStage38WallCannonPart(EnemyPart& part);  // part type 26

void RegisterStage38WallCannons();
