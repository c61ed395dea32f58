// A breakable tile block: an enemy without a picture of its own that
// stands as solid cells in the tile map, three columns wide (its own and
// one either side), shown by the terrain pictures around it, until
// something destroys it. Its break shakes the view, blasts near the view,
// takes its terrain pictures away at once and its cells a frame later.
// Stage 22's blocks over the tentacle holes and stage 39's floor blocks are
// two rows of it.
#pragma once

#include <cstdint>
#include <span>

#include "enemies/standard/behaviour_kit.h"
#include "world/enemy_pools.h"

// A block shakes the view 16 frames when it breaks (and stage 39's when it
// cracks); its small blasts go off 48 px either side of its centre.
inline constexpr int16_t kBreakableBlockShake = 16;
inline constexpr double kBreakableBlockBlastSide = 48;

// What one stage's blocks are made of. Rows count from the block's own map
// cell; both ranges span its three columns.
struct BreakableBlockRow {
  // The tile its cells hold while it stands, in rows cellsTop..cellsBottom.
  int16_t tile;
  int32_t cellsTop, cellsBottom;
  // The rows of terrain pictures its break empties.
  int32_t picturesTop, picturesBottom;
  // Its hit circles (none: those of the spawn stay) and its body box.
  std::span<const HitCircleRow> circles;
  int16_t halfWidth, up, down;
  double viewMargin;
  // Its break blasts only within this margin of the view: two small blasts
  // and, with centreBlast, a medium one at its centre first.
  double blastMargin;
  bool centreBlast;
  // Sets the fields the stage's own blocks keep, once the block holds its
  // place among the solid objects (null: none).
  void (*setUpOwn)(Enemy& block);
  // Runs every frame while it stands (null: it stands until something
  // outside destroys it).
  void (*whileStanding)(Enemy& block);
};

// One frame of a block: its set-up, its standing, its break (state 3) and
// the clearing of its cells the frame after (state 4), which frees it.
void UpdateBreakableBlock(Enemy& block, const BreakableBlockRow& row);
