// The world step: once per unpaused frame it updates and draws every object
// of the world from back to front, moves the mech, runs the weapons, moves
// the camera and the parallax scroll, and ends with the stage events. The
// paused frame draws the same objects in the same order without updating.
#pragma once

void RunGameFrame();
// Draws the world without updating it (the paused frame), then the shake
// borders, the panel and the overlays.
void RedrawPausedFrame();
