// The mech in a spawn-harness world: a new game's mech placed by hand, past
// the first frames without control, and one frame of the world as the world
// step runs it (the enemies and effects first, then the mech's own steps),
// for tests of stage objects that carry or drop the mech.
#pragma once

#include <algorithm>
#include <iterator>

#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "stage_harness.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace mech_on_stage {

// A new game's mech standing with its centre at (x, y) (its box reaches
// 32 px below the centre), no keys held, effects silent.
inline void PlaceMech(double x, double y) {
  SeVolume = 0;
  std::fill(std::begin(KeyHoldCounters), std::end(KeyHoldCounters), 0);
  std::fill(std::begin(VirtualPad), std::end(VirtualPad), 0);
  InitNewGameState();
  ResetPlayerForStage(StageNumber);
  PadAimMode = 1;
  PlayerTurnCounter = 16;
  PlayerPose = 3;
  FrameCounter = 40;  // past the first frames without control
  PlayerX = PlayerLagX8 = PlayerLagX32 = x;
  PlayerY = y;
}

// One frame: the enemy bands and effects, then the mech.
inline void WorldFrame() {
  stage_harness::StageSetTest::Step();
  ++FrameCounter;
  PlayerFrame frame;
  BeginPlayerFrame(frame);
  AdvancePlayerDeathCount();
  ComputeWeaponMount();
  MovePlayer(frame);
  if (PlayerHp > 0) FinishPlayerMove(frame);
}

}  // namespace mech_on_stage
