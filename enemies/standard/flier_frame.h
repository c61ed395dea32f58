// The frame every standard flier shares (the drone, bomber and missile
// carrier of AREA 1, and the AREA-2 fliers built on them): it looks down for
// the mech, flies along its heading with the knock-back, gets pushed out of
// walls, runs its own phases, bounces off solid enemies and terrain (or is
// crushed between them) and picks its picture.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// What the fliers and flyers of every AREA keep in their records' scratch
// fields. Frames counted in the current phase (the hover, the break-away).
inline int32_t& FlierPhaseFrames(Enemy& flier) { return flier.work0; }
// 1 once the flier has been on screen: it stops aiming beside the mech and
// makes for its hover point.
inline int32_t& FlierSeenOnScreen(Enemy& flier) { return flier.work3; }
// The rate the flyers of AREAs 3 and 4 spin at while they dash; the drones
// clear it as they die.
inline int32_t& FlyerSpinRate(Enemy& flyer) { return flyer.work1; }
// Frames counted through a flyer's wind-up and dash.
inline int32_t& FlyerStrikeFrames(Enemy& flyer) { return flyer.work2; }

struct FlierFrame {
  // Speed regained while the flier is pushed out of terrain.
  double cruiseSpeed = 3.2;
  // Once the stage is cleared the flier no longer touches the mech.
  uint8_t stageClearNoContact = 0;
  // A glow part darkened while the flier is pushed out (the bomber's), or null.
  EnemyPart* glow = nullptr;
  // A bounce stops the flier dead instead of halving its speed.
  uint8_t bounceStops = 0;
  // While the flier carries contact damage (a diving bomber) any solid-enemy
  // or terrain hit destroys it.
  uint8_t armedHitDestroys = 0;
  // The flier's own phases (subState), run between the move and the
  // collision; and what follows the collision. Either may be null.
  void (*phases)(Enemy&) = nullptr;
  void (*afterCollision)(Enemy&) = nullptr;
};

// One frame of state 2; `frame` is left as the flight picture 0-3.
void RunFlierFrame(Enemy& enemy, const FlierFrame& frame);

// spawnAngle turns toward the angle from the flier to (x, y) by at most 4.
void TurnFlierToward(Enemy& enemy, double x, double y);

// The height above the mech's first hit circle at which a flier that has
// not yet been on screen aims: by slot % 3, the first, second or third.
double GetFlierApproachHeight(const Enemy& enemy, double slot0, double slot1, double slot2);

// The side of the mech a flier hovers on: +side for an even slot, else -side.
double GetFlierSide(const Enemy& enemy, double side);

// The mech aims at a hovering flier (of any AREA): the angle from the
// mech's first hit circle to the flier lies less than 16 from the mech's
// aim. A flier reads it only while alerted, and then leaves its hover.
bool IsMechAimingAt(const Enemy& enemy);
