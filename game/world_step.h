// The world step: once per unpaused frame it updates and draws every object
// of the world from back to front, moves the mech, runs the weapons, moves
// the camera and the parallax scroll, and ends with the stage events. The
// paused frame draws the same objects in the same order without updating.
//
// Both walk one table of passes. Every object draws itself at the start of
// its own update, so the order of the table is the draw order; a pass runs
// when its condition (the stage's scenery switches) holds, and in the paused
// frame it only draws (passes that only keep books draw nothing).
#pragma once

#include <span>
#include <string>
#include <vector>

void RunGameFrame();
// Draws the world without updating it (the paused frame), then the shake
// borders, the panel and the overlays.
void RedrawPausedFrame();

// How a pass runs: updating and drawing its objects, or drawing them only.
enum class WorldPassMode { UPDATE, DRAW_ONLY };

struct WorldPass {
  const char* name;
  // Whether the pass runs on this stage now; null: always.
  bool (*runs)();
  void (*step)(WorldPassMode mode);
};

// The passes, back to front.
std::span<const WorldPass> WorldPasses();

// While set, every step of a pass that runs appends a line naming what it
// updated or drew ("band 1", "effects 0", "player", "stage timer"), so a
// frame's order can be read back.
inline std::vector<std::string>* WorldPassLog = nullptr;
