// The pursuit step every ground walker shares, and the heavy walker's stride
// that AREAs 1 and 2 share.
//
// SET-UP ORDER (every standard behaviour of AREAs 1 and 2 follows it): the
// set-up frame sets `state` 2 FIRST, then the margins, hit points, circles
// and body box, stands the body on its cell, calls InitEnemyFacing and only
// then spawns the parts. A part that finds the part pool full frees its owner
// (state 0); as the state was set before, that free is never undone.
//
// The shared part behaviours (legs 0 and 18, grenade launcher 13, glow 21,
// flames 22 and 23, exhaust 15) are in shared_parts.h and are routed for
// every AREA that uses them by RegisterSharedPartBehaviours, which the
// AREA-1 registration runs; other AREAs need not route them again.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The turning routine a walker uses in its step.
enum class WalkerTurn : uint8_t {
  kFour,  // UpdateEnemyTurn4 (facing 0-3)
  kSix,   // UpdateEnemyTurn6 (facing6 0-5)
  kNone,  // the walker never turns
};

// One frame of a ground walker's pursuit, as values for this frame. A busy
// weapon changes the walk through fixedTopSpeed and jumpSpeed, which the
// caller sets from its weapon part's trigger before the call.
struct GroundWalkerStep {
  // Approach point: the mech's x moved toward the walker's side by
  // nearDistance (only at alert level 0, the first 80 frames of an alert)
  // plus GetSlotSpread2D(spread), kept 2 x boxHalfWidth inside the view.
  double nearDistance = 0.0;
  int16_t spread = 0;
  uint8_t laggedTarget = 0;  // aim at the mech's lagged x
  // LookForPlayer half angle; negative: the walker does not look.
  int16_t visionHalfAngle = 128;
  // Centre of the look; negative: the facing direction (512 or 0).
  int16_t visionCentre = -1;
  // In place of the look the walker alerts itself every frame (it always
  // knows where the mech is).
  uint8_t alertsItself = 0;
  // Stop within these distances of the target (level 0) or of the last
  // sighting (level 1).
  double arriveNear = 16.0;
  double arriveSearch = 16.0;
  // At level 0 lastSeenX takes the target instead of the mech's x (the
  // mortar trooper keeps to its firing range).
  uint8_t lastSeenAtTarget = 0;
  // Runs between the choice of direction and the turn (the heavy gunner
  // crushes the walls it walks into there); may be null.
  void (*beforeTurn)(Enemy&) = nullptr;
  WalkerTurn turn = WalkerTurn::kFour;
  int16_t turnPeriod = 3;
  uint8_t turnAllowed = 1;
  // Top speed: GetSlotSpread(enemy, 0.4) + fastSpeed while NOTICED or
  // ALERTED, + slowSpeed while IDLE. A fixedTopSpeed of 0 or more replaces
  // it (a walker that stands while it fires).
  double fastSpeed = 2.0;
  double slowSpeed = 1.6;
  double fixedTopSpeed = -1.0;
  // The MoveGroundEnemy arguments after the held direction and the speed.
  int16_t hintMode = 1;
  double jumpSpeed = 8.0;
  int16_t turnStep = 0;
  uint8_t noJump = 0;
  uint8_t solidOnly = 0;
  uint8_t ceiling = 0;
  uint8_t playerAbove = 0;
};

// One frame of state 2: keep the frame-start moveDir as the held direction,
// choose the approach point, look, choose moveDir by the alert level, turn,
// restore the held direction while `grounded`, then MoveGroundEnemy.
void RunGroundWalkerStep(Enemy& enemy, const GroundWalkerStep& step);

// Step 4 of the pursuit alone: moveDir by GetEnemyAlertLevel toward the
// target x (level 0, which also notes the mech as last seen), toward
// lastSeenX (level 1), or unchanged (level 2).
void ChooseWalkerDirection(Enemy& enemy, double targetX, double arriveNear, double arriveSearch,
                           uint8_t lastSeenAtTarget);

// What a heavy walker keeps in its record's scratch fields: 1 while a
// footfall has left its walking direction to be settled at the next chance
// (the wrecks of the walkers clear it); and the offset of the picture set it
// shows, 6 x its map parameter (AREAs 1 and 4).
inline int32_t& StrideDecisionDue(Enemy& walker) { return walker.work0; }
inline int32_t& HeavyWalkerPictureSet(Enemy& walker) { return walker.work1; }

// The heavy walker's stride (AREA 1 type 2 and AREA 2 type 2): it settles
// its direction only when a footfall allows it and walks in strides driven by
// its three-segment legs (front hip list B slot 0, thighs list A and B slot 1).
struct HeavyWalkerStride {
  double nearDistance = 360.0;  // at alert level 0
  int16_t spread = 32;          // GetSlotSpread2D
  int16_t visionHalfAngle = 192;
  double fastSpeed = 3.8;  // stride speed while NOTICED or ALERTED
  double slowSpeed = 1.9;  // while IDLE
  // The weapons that hold the walker: it turns only while all are idle
  // (trigger 0), and a frame that decided the direction stands while one
  // fires (trigger 1 or more).
  uint8_t weaponIdle = 1;
  uint8_t weaponFiring = 0;
  // The same in one flag, for walkers whose weapon triggers never go
  // negative: busy = not idle = firing.
  uint8_t weaponBusy = 0;
  // Picture offset added to `frame` after the turn (HeavyWalkerPictureSet).
  int16_t frameOffset = 0;
  // bodyAngle is levelled at the end (AREA 1); AREA 2 aims its body itself.
  uint8_t levelBody = 1;
};
// One frame of state 2: look, decide the direction at a footfall, crush
// breakable walls, stride, turn (UpdateEnemyTurn6, period 5), walk
// (MoveGroundEnemy hint mode 2, turn step 8, solid floors only) and sink the
// body while turning. Returns true when the direction was decided this
// frame; carryDX is left as the x moved.
bool RunHeavyWalkerStride(Enemy& enemy, const HeavyWalkerStride& stride);

// The walker wrecks: the death frame of the heavy walkers and the heavy
// gunner (state 3 to 4: vy 0, airborne, no box below, frameCount 0, y takes
// the visual offset, both offsets 0).
void DropHeavyWreck(Enemy& enemy);
