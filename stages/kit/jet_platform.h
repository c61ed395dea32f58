// The jet platforms of the sky stages (27, 29 and the drop ship of 30): a
// flying deck, 256 by 96, held up by an engine under its rear with a flame
// hung on the engine. Each platform sways in place: its horizontal speed
// swings between two targets, and so does the sway part of its vertical
// speed, each target changing sign when reached. Where in the swing a
// platform starts depends on its pool slot, so neighbours never sway in step.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// The sway: the target the horizontal speed swings toward, the target of
// the sway part of the vertical speed, that part itself, and the drift part
// a stage adds to it (a dip under a landing mech, a climb back).
inline double& JetSwayTargetVX(Enemy& platform) { return platform.point0X; }
inline double& JetSwayTargetVY(Enemy& platform) { return platform.point0Y; }
inline double& JetSwayVY(Enemy& platform) { return platform.point1X; }
inline double& JetDriftVY(Enemy& platform) { return platform.point1Y; }

// The deck: a solid block 96 px either side of its centre, 16 above and
// below. Each sway speed moves 0.01 a frame; a mech landing on the deck
// dips it at up to 1.2 px a frame (gained by 0.2 a frame), and the dip
// settles back by 0.1.
inline constexpr int16_t kJetDeckHalfWidth = 96;
inline constexpr int16_t kJetDeckUp = 16;
inline constexpr int16_t kJetDeckDown = 16;
inline constexpr double kJetSwayStep = 0.01;
inline constexpr double kJetDipSpeed = 1.2;
inline constexpr double kJetDipStep = 0.2;
inline constexpr double kJetSettleStep = 0.1;

// The engine's parts: front slot 0 the engine under the rear, front slot 1
// its flame, hung on the engine.
inline constexpr int kJetEngineSlot = 0;
inline constexpr int kJetFlameSlot = 1;
// The flame part's map parameter: the flame (1) and the boss's larger
// flame drawn at 125 % (2); 0 is the engine.
inline constexpr int16_t kJetFlameParam = 1;
inline constexpr int16_t kJetLargeFlameParam = 2;

// The deck's frames: whole, and wrecked (the engine's parts go with it).
inline constexpr int32_t kJetPlatformWholeFrame = 0;
inline constexpr int32_t kJetPlatformWreckedFrame = 1;

// The sway a platform starts with, by its pool slot modulo 4.
void StartJetPlatformSway(Enemy& platform);

// One frame of the sway, each speed moving `step` toward its target.
void SwayJetPlatform(Enemy& platform, double step);

// The engine (front slot 0, at (-32, 8)) and its flame (front slot 1, at
// (22, 0) on the engine), both of `partType`, pointing along `angle`. A
// full part pool frees the platform; true when both were built.
bool BuildJetEngine(Enemy& platform, int16_t partType, int16_t angle);

// How a stage's jet part behaves beyond the common step.
struct JetPartStyle {
  // The engine turns toward straight back (512) by 8 a frame while its
  // trigger is 1 (the platform taking off).
  bool engineTurns;
  // The flame loops pictures 3-4 once the engine points back, 1-2 before;
  // else it runs 1, 2, 3, 4 and then 3 and 4 in turn.
  bool flameLoopsByAngle;
  // The stage sound the flame requests when the engine comes round to 512
  // from below; -1 none.
  int jetSound;
  // The engine and flame go out (next frame) once the deck shows its
  // wrecked picture.
  bool goesWithWreck;
};

// The fire a falling or skidding wreck trails: on every fourth of its
// frames a fireball of `kind` at its centre, drifting back and up at
// 1.33-1.98 px a frame along 480-544, turned at random (drawn in that
// order: the speed, the way, the turn).
void TrailJetWreckFire(const Enemy& wreck, int16_t kind);

// The step of an engine or flame part: view margin 32 (a flame 128, drawn
// additive at 255; a large flame also at 125 %); the engine sits on its
// platform, the flame on the engine at the engine's angle.
void UpdateJetPart(EnemyPart& part, const JetPartStyle& style);
