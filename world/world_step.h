// The world step: once per unpaused frame it updates and draws every object
// of the world from back to front, moves the mech, runs the weapons, moves
// the camera and the parallax scroll, and ends with the stage events.
#pragma once

#include <cstdint>

// Parallax scroll of the far (0) and near (1) scenery layers, the smoke
// overlay and the tile layers.
inline double SceneryScrollX[2] = {};
inline double SceneryScrollY[2] = {};
inline double SmokeScrollX = 0.0;
inline double SmokeScrollY = 0.0;
inline double TileScrollX = 0.0;
inline double TileScrollY = 0.0;
// Wind vector that pushes effects, from WindAngle and WindStrength.
inline double WindX = 0.0;
inline double WindY = 0.0;

void RunGameFrame();
