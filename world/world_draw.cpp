// Drawing of the play view.
#include "world/world_draw.h"

#include "world/status_panel.h"

// Stand-in until the world drawing is built: the paused frame shows only the
// shake borders, the panel and the overlays with the pause menu.
void RedrawPausedFrame() {
  DrawShakeBorders();
  DrawHudAndOverlays();
}
