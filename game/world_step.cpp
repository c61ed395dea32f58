// The world step.
#include "game/world_step.h"

#include "core/game_state.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"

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

// Stand-in until the pass table is built: the paused frame shows only the
// shake borders, the panel and the overlays with the pause menu.
void RedrawPausedFrame() {
  DrawShakeBorders();
  DrawHudAndOverlays();
}
