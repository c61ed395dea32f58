// Drawing of the play view: scenery, tiles, the mech and one routine per
// kind of object, and the redraw of a paused frame.
#pragma once

// Draws the world without updating it (the paused frame).
void RedrawPausedFrame();
