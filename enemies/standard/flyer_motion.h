// How the flying enemies of AREAs 3 and 4 move: a heading (`spawnAngle`) and
// a speed along it (`speed`), the velocity of the last frame in `vx`, `vy`,
// the knock-back of a hit added to the move, the push out of walls, and a
// bounce off terrain and solid enemies that halves the speed and mirrors the
// heading (a flyer squeezed between a solid enemy and terrain on opposite
// sides is destroyed). Each flyer type steers by its own phases; this routine
// runs them between the move and the collision.
#pragma once

#include <cstdint>

#include "enemies/standard/flier_frame.h"
#include "world/enemy_pools.h"

// What a flyer type changes in the shared motion.
struct FlyerMotion {
  // LookForPlayer half angle about straight down (256); negative: no look.
  int16_t lookHalfAngle = 192;
  // The horizontal velocity is speedFactorX x cos(heading) x speed (the
  // gunship of AREA 3 flies with 1.5).
  double speedFactorX = 1.0;
  // point1X adds up the distance flown (the drone measures its dash by it).
  uint8_t countsDistance = 1;
  // After the stage clear the flyer stops touching the mech (contactMode 3).
  uint8_t stopsTouchingAfterClear = 1;
  // A further move of this frame on top of the flight (a dodge), given as
  // it stood at the frame start.
  double extraMoveX = 0.0;
  double extraMoveY = 0.0;
  // The speed the flyer regains while it is pushed out of a wall.
  double cruiseSpeed = 3.2;
};

// What the phases of a flyer may want of the frame.
struct FlyerFrame {
  double startX = 0.0, startY = 0.0;  // the position before the move
  double moveX = 0.0, moveY = 0.0;    // the move made this frame
  int16_t angleToPlayerAtStart = 0;   // from the start position to the mech's circle 0
};

using FlyerPhases = void (*)(Enemy& enemy, const FlyerFrame& frame);

// One frame of state 2: look, move by last frame's velocity plus the
// knock-back (the new velocity comes from the heading and speed; a knock-back
// against it stops the flyer), recover while pushed out of a wall (nothing
// else that frame), stop there while dormant, then the type's phases, then
// the collision of the move against solid enemies and terrain. The phases
// may be null.
void RunFlyerMotion(Enemy& enemy, const FlyerMotion& motion, FlyerPhases phases);

// The move of a flying boss at the start of its frame: by last frame's
// velocity plus the knock-back, the new velocity from its heading and speed
// (a knock-back against it stops the boss), awake for good. Nothing moves
// while it is dormant (false).
bool FlyBossAlongHeading(Enemy& boss, FlyerFrame& frame);

// The move of this frame tested against solid enemies, then terrain: a body
// caught between blocks, or between a solid enemy and terrain on opposite
// sides, is destroyed; any surface met sends it back by its move with half
// the speed and the heading mirrored about the surface (kept in
// secondaryAngle too).
void CollideFlyer(Enemy& enemy, const FlyerFrame& frame);

// A flying boss leans with its horizontal speed: on every even frame its
// body turns by 1 toward 10 units for each px a frame it flies right.
void LeanWithFlight(Enemy& boss);

// The height above the mech (negative: up) at which a flyer closes in:
// flyers of neighbouring slots take 16, 48 and 32 px, so a flight of them
// arrives spread out.
inline double FlyerApproachHeight(const Enemy& enemy) {
  return GetFlierApproachHeight(enemy, -16, -48, -32);
}
