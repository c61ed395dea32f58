// Parallax scroll and wind: how far the scenery layers, the smoke overlay and
// the tile layers have scrolled, and the wind that pushes the effects. The
// world step moves them each frame; the view transforms and the drawing read
// them.
#pragma once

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

// A stage starts without wind; the layers' scroll is placed with the mech.
inline void ResetScrollForStage() {
  WindX = 0.0;
  WindY = 0.0;
}
