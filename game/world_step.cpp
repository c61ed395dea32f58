// The world step.
#include "game/world_step.h"

#include "core/game_state.h"
#include "world/player.h"
#include "world/stage_flow.h"

// Stand-in until the world step is built: only the death count that ends the
// stage with game over, and the stage events (which clear the stage at the goal).
void RunGameFrame() {
  if (PlayerPose > 99 && PlayerDeathCounter != 0) ++PlayerDeathCounter;
  if (PlayerDeathCounter > 64) {
    LeaveStageLoop = 1;
    StageEndState = EndState::GAME_OVER;
  }
  UpdateStageEvents();
}
