// The steering that plays each stage of AREA 1 (stages 1 to 12) to its own
// clear, shared by the single-stage runs and the run through the whole AREA.
//
// Stages 1, 2, 3, 6 and 12 need nothing beyond the runs' default walk and
// hop. The others get their own routine, which keeps what it has seen of
// the stage in a progress record of its own; the fights among them weaken a
// boss's weak point before shooting it, as a test ends a fight. After any of
// them, a damaged mech walks over a repair kit lying ahead.
//
//   area1_steering::AreaOneSteering steering;   // one per run
//   steering.Steer(StageNumber, steer);         // every frame of a stage
//
// AreaOneSteering starts each stage's progress afresh on the stage's first
// frame (steer.stageFrame == 0), so nothing one stage saw leaks into the
// next.
#pragma once

#include "game/boss_steering.h"
#include "game/lift_steering.h"
#include "game/walk_steering.h"

namespace area1_steering {

// Every stage's progress for one run through the AREA.
struct AreaOneSteering {
  StageFourProgress four;
  StageFiveProgress five;
  StageSevenProgress seven;
  StageEightProgress eight;
  StageNineProgress nine;
  StageTenProgress ten;
  StageElevenProgress eleven;

  // Keys for this frame of `stage`; a stage's first frame starts its
  // progress afresh.
  void Steer(int stage, StageClearSteer& steer) {
    if (steer.stageFrame == 0) *this = AreaOneSteering{};
    switch (stage) {
      case 4: SteerThroughStageFour(steer, four); break;
      case 5: SteerThroughStageFive(steer, five); break;
      case 7:
        WatchStageSevenWalker(seven);
        SteerThroughStageSeven(steer, seven);
        break;
      case 8: SteerThroughStageEight(steer, eight); break;
      case 9: SteerThroughStageNine(steer, nine); break;
      case 10: SteerThroughStageTen(steer, ten); break;
      case 11:
        WatchStageEleven(eleven);
        SteerThroughStageEleven(steer, eleven);
        break;
      default:  // 1, 2, 3, 6 and 12
        WalkRightAndHop(steer);
        break;
    }
    WalkOverRepairKitsAhead(steer);
  }
};

}  // namespace area1_steering
