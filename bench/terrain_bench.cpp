// A frame's worth of terrain queries: 600 bodies on a 400 x 100 map of
// floors, slopes, one-way floors and walls, with 16 solid blocks, each body
// moving against tiles and blocks, searching its ground, testing its box and
// looking for the mech along a ray.
#include <chrono>
#include <cstdio>

#include "core/angles.h"
#include "core/game_state.h"
#include "world/enemy_pools.h"
#include "world/player.h"
#include "world/stage_load.h"
#include "world/terrain.h"

namespace {

constexpr int kBodies = 600;
constexpr int kBlocks = 16;

// One falling or walking body; ridden starts at -1 and is passed to MoveBodyWithSolidEnemies by
// reference, so it persists from frame to frame.
struct Body {
  double x, y, vx, vy;
  bool airborne;
  int16_t ridden;
};

// Fills every cell up to kMapMaxRows by kMapMaxCols, not just the 400 x 100 in use. Later tests
// overwrite earlier ones, so row 89 col 75 gets no slope (75 % 16 is 11) but becomes wall (75 % 50
// is 25).
void BuildMap() {
  MapWidth = 400;
  MapHeight = 100;
  for (int row = 0; row < kMapMaxRows; ++row) {
    for (int col = 0; col < kMapMaxCols; ++col) {
      int16_t shape = 0;
      if (row >= 90) shape = 1;                                  // ground
      if (row == 89 && col % 16 == 4) shape = 2;                 // slopes
      if (row == 89 && col % 16 == 5) shape = 1;
      if (row == 89 && col % 16 == 6) shape = 3;
      if (row == 80 && col % 10 < 4) shape = 33;                 // one-way ledges
      if (row >= 84 && row < 90 && col % 50 == 25) shape = 1;    // walls
      if (row == 60 && col % 20 < 6) shape = 1;                  // ceilings
      TileMap[row][col] = shape;
    }
  }
}

// Uses EnemyPool slots 400 to 415, spaced 780 apart from x 400, so the last block starts at 12100.
// lastSeen equals the position, so the first frame shows no step.
void RegisterBlocks() {
  for (int i = 0; i < kBlocks; ++i) {
    Enemy& e = EnemyPool[400 + i];
    e.slot = static_cast<int16_t>(400 + i);
    e.state = ENEMY_ACTIVE;
    e.solidKind = kSolidKindBlock;
    e.boxHalfWidth = 32;
    e.boxUp = 16;
    e.boxDown = 16;
    e.x = e.lastSeenX = 400.0 + i * 780.0;
    e.y = e.lastSeenY = 2800.0;
    e.vx = 1.0;
    SolidEnemyList[i] = e.slot;
  }
  SolidEnemyCount = kBlocks;
}

// Saves the old x before the move, so lastSeenX to x spans this frame's step. Blocks only drift
// right, 1 unit per frame, 600 in the whole run.
void MoveBlocks() {
  for (int i = 0; i < kBlocks; ++i) {
    Enemy& e = EnemyPool[400 + i];
    e.lastSeenX = e.x;
    e.x += e.vx;
  }
}

// Gravity, then tiles, then blocks, then three queries whose results are summed into the printed
// checksum.
double RunFrame(Body (&bodies)[kBodies]) {
  double checksum = 0;
  for (Body& b : bodies) {
    const double prevX = b.x, prevY = b.y;
    b.vy += 0.24;
    b.x += b.vx;
    b.y += b.vy;
    double speed = 1.0;
    int16_t angle = 0, wallSide = 0;
    int16_t result = MoveBodyWithTerrain(b.x, b.y, b.airborne, 0, 8, 24, 32, prevX, prevY, speed,
                                         angle, wallSide, false);
    bool squeezed = false, carried = false;
    const int16_t onBlock = MoveBodyWithSolidEnemies(b.x, b.y, b.airborne, 8, 24, 32, prevX, prevY,
                                                     wallSide, squeezed, b.ridden, carried);
    // A nonzero block result replaces the tile result.
    if (onBlock != 0) result = onBlock;
    if (wallSide != 0) b.vx = -b.vx;
    // Only a result of 1 counts as standing.
    b.airborne = result != 1;
    if (!b.airborne) b.vy = 0;
    // A body that leaves the area restarts airborne at (6400, 2000).
    if (b.y > 3200 || b.x < 0 || b.x > 12800) {
      b.y = 2000;
      b.x = 6400;
      b.airborne = true;
    }
    int16_t hint = 0;
    checksum += FindGroundY(b.x, b.y, 8, 32, hint, false);
    // Copies, so the box test cannot move the body.
    double bx = b.x, by = b.y;
    int16_t side = 0;
    checksum += TestTerrainBox(bx, by, prevX, prevY, false, 8, 24, 32, side);
    // Looks along angle 0 (right) or 512 (left), following the body's heading.
    checksum += IsLineToPlayerBlocked(b.vx > 0 ? 0 : 512, b.x, b.y - 16) ? 1 : 0;
  }
  return checksum;
}

}  // namespace

int main() {
  BuildSinCosTables();
  BuildMap();
  RegisterBlocks();
  FrameCounter = 100;
  PlayerX = 6400;
  PlayerY = 2800;

  Body bodies[kBodies];
  for (int i = 0; i < kBodies; ++i) {
    // x runs from 20 to 20 + 599 * 21.3 = 12778.7, y over 2500 to 2740, with every other body
    // going left.
    bodies[i] = {20.0 + i * 21.3, 2500.0 + (i % 7) * 40.0, (i % 2 ? 1.5 : -1.5), 0.0, true, -1};
  }

  constexpr int kFrames = 600;
  double checksum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kFrames; ++frame) {
    MoveBlocks();
    // Sweeps the player from 6400 to 7992, then repeats every 200 frames.
    PlayerX = 6400 + (frame % 200) * 8.0;
    checksum += RunFrame(bodies);
  }
  const double totalMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("terrain queries for %d bodies: %.3f ms per frame (%d frames, checksum %.0f)\n",
              kBodies, totalMs / kFrames, kFrames, checksum);
  // For example, 0.85 ms per frame prints 5.0 %.
  std::printf("a frame lasts 17 ms: the queries take %.1f %% of it\n", totalMs / kFrames / 17.0 * 100);
  return 0;
}
