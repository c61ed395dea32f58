// Stage 10: the conveyor stretch and the gear lift. Generators send
// platforms drifting right over a pit for the mech to ride across; further
// on a gear-driven lift carries the mech up a shaft, pulling the camera's
// bottom bound up with it, while drones and bombers that fly over the lift
// are kept above its deck.
#pragma once

#include "world/enemy_pools.h"

// The lift starts once the mech's first hit circle is right of this x; the
// camera's bottom bound follows the lift while the mech is within the shaft
// stretch.
inline constexpr double kGearLiftStartX = 6336;
inline constexpr double kGearLiftStretchEndX = 6816;
// The y at which the lift stops at the top of the shaft.
inline constexpr double kGearLiftTopY = 240;
// A platform is gone once its x passes this.
inline constexpr double kConveyorPlatformEndX = 4464;

void UpdateStage10MovingPlatform(Enemy& platform);    // enemy type 24
void UpdateStage10GearLift(Enemy& lift);              // enemy type 25
void UpdateStage10EnemyGenerator(Enemy& generator);   // enemy type 26
void UpdateStage10LiftDrone(Enemy& drone);            // enemy type 27
void UpdateStage10LiftBomber(Enemy& bomber);          // enemy type 28

void RegisterStage10ConveyorsAndGearLift();
