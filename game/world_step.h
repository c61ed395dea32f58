// The world step: once per unpaused frame it updates and draws every object
// of the world from back to front, moves the mech, runs the weapons, moves
// the camera and the parallax scroll, and ends with the stage events.
#pragma once

void RunGameFrame();
