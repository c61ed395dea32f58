// The steering that plays each stage of AREA 4 (stages 37 to 43) to its own
// clear, shared by the single-stage runs and the run through the whole AREA.
//
// A stage with no case below needs nothing beyond the runs' default walk and
// hop. The others get their own routine, which keeps what it has seen of the
// stage in a progress record of its own; boss fights meet the boss worn down
// (its hit points cut when it first stands), as a test ends a fight. After
// any of them, a damaged mech walks over a repair kit lying ahead.
//
//   area4_steering::AreaFourSteering steering;    // one per run
//   steering.Steer(StageNumber, steer);           // every frame of a stage
//
// AreaFourSteering starts each stage's progress afresh on the stage's first
// frame (steer.stageFrame == 0), so nothing one stage saw leaks into the
// next.
#pragma once

#include "game/area1_steering.h"
#include "game/area2_steering.h"
#include "game/area3_steering.h"
#include "game/walk_steering.h"

namespace area4_steering {

using area2_steering::CountLive;
using area2_steering::FindLive;
using area2_steering::ShootNearest;
using stage_clear_run::FindLiveEnemy;
using stage_clear_run::StageClearSteer;
using stage_clear_run::WalkRightAndHop;

struct AreaFourSteering {
  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaFourSteering{};
    switch (stage) {
      default:
        WalkRightAndHop(steer);
        break;
    }
    area1_steering::WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area4_steering
