// Stages 12 and 36: the departure that ends AREAs 1 and 3. A carrier drops
// in and lowers a lift, the held mech is walked onto it, the lift carries it
// up and the carrier and a legged lift frame climb away; the frame leaving
// the view clears the stage. The deck and leg wrappers also serve the other
// carrier scenes.
#pragma once

#include "world/enemy_pools.h"

void UpdateStage12DropContainer(Enemy& enemy);  // enemy type 24: the carrier
void UpdateStage12LegPod(Enemy& enemy);         // enemy type 25: the lift frame
void UpdateStage12Lift(Enemy& enemy);           // enemy type 26
void UpdateStage12LiftDeckPart(EnemyPart& part);  // part type 24 of stages 12, 24, 36
void UpdateStage12PodLegPart(EnemyPart& part);    // part type 25 of stages 12, 13, 24, 36

void RegisterStage12CarrierDeparture();
