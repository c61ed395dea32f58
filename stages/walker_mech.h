// The walking bosses. The two-legged mechs (the pile-bunker and wire-arm
// mechs, and those built after them): their legs, which bob the body as they
// stride, and the wreck that falls, burns on the ground and blows up. The
// great walkers (the stage-7 walker, and those built after it): the collapse
// and the wreck that sinks out of the view in explosions.
#pragma once

#include <cstdint>
#include <span>

#include "enemies/part_tree.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/enemy_pools.h"

// How a two-legged mech is built: its scored hit points, its body's hit
// circles, the reach of its body box below its centre and its probe
// distance, and its parts.
struct TwoLeggedMechBuild {
  int32_t hp;
  std::span<const HitCircleRow> body;
  int16_t boxDown;
  int16_t probeDistance;
  std::span<const PartTreeRow> parts;
};

// A two-legged mech's set-up: active, standing on its map cell with a body
// box 2 px wide and 16 px up, its facing set and its parts built; its front
// parts may turn behind it and the boss track is asked for. False when the
// part pool was full (the mech is freed).
bool SetUpTwoLeggedMech(Enemy& mech, const TwoLeggedMechBuild& build);

// How one mech's legs carry its body.
struct WalkerLegStyle {
  double bob;             // px the body bobs with the back leg's phase
  bool stunWhileTurning;  // the landing crouch still shows while it turns
  bool slideCrouch;       // the body sinks while the mech slides
  int16_t fireballKind;   // what burns on the front leg of the wreck
};

// One frame of a leg: set up on its first, then the stride (AnimateLegPart); the
// back leg (brightness below 255) bobs the body and hands it its phase, both
// legs lean with the slope; on the wreck the front leg burns every 6th frame.
void RunWalkerLeg(EnemyPart& leg, const WalkerLegStyle& style);

// How one mech's wreck burns.
struct WreckBurnStyle {
  int16_t fallingKind;  // fireballs on the wreck while it falls, every 8th frame
  int16_t groundKind;   // and on the ground, every 12th frame
  bool groundByBurnClock;  // those 12 frames counted on the ground, not by frameCount
};

// A fireball at a random point within `reach` px (draws: angle, y, x).
void SpawnFireballNear(int16_t kind, double x, double y, int16_t reach);

// Frames the wreck has lain burning on the ground.
inline int32_t& WreckGroundFrames(Enemy& wreck) { return wreck.work0; }

// One frame of the falling, burning wreck. After 64 frames there it blows up, the boss track stops and the
// wreck is freed: true on that frame.
bool BurnWalkerWreck(Enemy& e, const WreckBurnStyle& style);

// The frame a great walker dies: it becomes a falling wreck (no box below,
// airborne, never despawned) where its body was drawn, in a large explosion.
// `point0X` then keeps how far it has sunk.
void CollapseGreatWalker(Enemy& e);

// How a great walker's wreck sinks.
struct SinkingWreckStyle {
  double lift;             // taken off its fall speed each frame
  uint8_t tiltToTarget;    // the wreck turns toward its targetAngle as it falls
  int32_t smokeEvery;      // frames between explosions on it while it falls on screen
  int16_t unlockDirection;  // the scroll unlock armed at its end
};

// One frame of the sinking wreck. Where it comes to rest it blows up: a
// shock ring 32 px below the camera's bottom bound, the boss-death sound, a
// 60-frame quake, every enemy bullet cleared for 16 frames, the scroll unlock
// armed and the boss track stopped; the wreck is freed (true on that frame).
bool SinkGreatWalkerWreck(Enemy& e, const SinkingWreckStyle& style);
