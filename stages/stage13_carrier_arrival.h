// Stage 13: the arrival that opens AREA 2. A carrier brings the hidden mech
// down, brakes and lowers a lift with the mech above it; the lift sets it
// down, the mech is walked off and jumps, the empty lift returns, and both
// carriers climb away; the exit carrier leaving the view clears the stage.
// The carriers share their speeds through StageScratch: [0] cruise, [1]
// acceleration, [2] drift, [3] the carrier's vertical speed of this frame,
// which the lift adds to its own.
#pragma once

#include "world/enemy_pools.h"

void UpdateStage13DropContainer(Enemy& enemy);    // enemy type 24
void UpdateStage13ExitContainer(Enemy& enemy);    // enemy type 25
void UpdateStage13Lift(Enemy& enemy);             // enemy type 26
void UpdateStage13LiftDeckPart(EnemyPart& part);  // part type 24

void RegisterStage13CarrierArrival();
