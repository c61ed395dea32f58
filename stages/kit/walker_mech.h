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
  // The walkers on foot stand on their map cell inside a narrow box, behind
  // the view by 160 px they are gone, their front parts may turn behind them
  // and they ask for the boss track; a mech that leaps into the stage keeps
  // the y it was spawned at, a wider box, and the track the stage plays.
  int16_t boxHalfWidth = 2;
  int16_t contactHalfWidth = 8;
  int16_t viewMargin = 80;
  int16_t despawnMargin = 160;
  bool standsOnCell = true;
  bool frontPartsMayGoBehind = true;
  bool asksForBossTrack = true;
};

// A two-legged mech's set-up: active, its body box 16 px up, its facing set
// and its parts built, the rest as its build says. False when the part pool
// was full (the mech is freed).
bool SetUpTwoLeggedMech(Enemy& mech, const TwoLeggedMechBuild& build);

// A segment of a three-segment leg (the thigh hangs from the hip, the shin
// from the thigh's end, the foot from the shin's end): its role, 0 thigh,
// 1 shin, 2 foot, is its build parameter.
inline int32_t& WalkerLegRole(EnemyPart& leg) { return leg.work1; }
inline int32_t WalkerLegRole(const EnemyPart& leg) { return leg.work1; }

// How a segment strides (the leg pair's swing, bend and footfall figures).
struct LegPairStride {
  int16_t radius, hipA, hipB, kneeAngle, maxBend, stepEffect, stepTimer;
};

// A leg segment's set-up: armour that stops shots without harm and shoves
// other enemies; the thigh and the shin carry the circles given, the foot
// none and a 50 px reach for the ground; its stride starts at the angle it
// was hung at.
void SetUpLegSegment(EnemyPart& leg, std::span<const HitCircleRow> circles, int16_t viewMargin);
// One frame of a segment while its walker stands or dies: facing its
// walker's way, its picture by role and side, the stride; the walker's death
// turns it into a leg of the wreck (state 4).
void StrideLegSegment(EnemyPart& leg, const LegPairStride& stride);
// A leg of the wreck folds away: the thigh rides the wreck and turns flat,
// the shin swings loose under it, hinged `extraReach` px beyond its attach
// point and swinging faster every `swayRamp` frames.
void FoldWreckLegSegment(EnemyPart& leg, int16_t extraReach = 0, int16_t swayRamp = 5);

// How one mech's legs carry its body.
struct WalkerLegStyle {
  double bob;             // px the body bobs with the back leg's phase
  bool stunWhileTurning;  // the landing crouch still shows while it turns
  bool slideCrouch;       // the body sinks while the mech slides
  int16_t fireballKind;   // what burns on the front leg of the wreck
  // The stride (AnimateLegPart: wheel radius, stride, lift per step), how
  // far off screen the leg is still drawn, and the share of the landing
  // crouch the body shows (2: half, 1: all of it).
  int16_t radius = 7;
  int16_t stride = 14;
  int16_t lift = 2;
  int16_t viewMargin = 64;
  int16_t stunDivisor = 2;
};

// One frame of a leg: set up on its first, then the stride (AnimateLegPart); the
// back leg (brightness below 255) bobs the body and hands it its phase, both
// legs lean with the slope; on the wreck the front leg burns every 6th frame.
void RunWalkerLeg(EnemyPart& leg, const WalkerLegStyle& style);

// A heavy arm's punch (the pile bunker and the punching arms after it):
// frames of its strike; 0 before the arm drives out, 1 while it does, then
// the frames it has stood out; and the cool-down after a strike.
inline int32_t& HeavyArmStrikeFrames(EnemyPart& arm) { return arm.work0; }
inline int32_t& HeavyArmStrikeOut(EnemyPart& arm) { return arm.work1; }
inline int32_t& HeavyArmCoolDown(EnemyPart& arm) { return arm.work2; }
inline constexpr int16_t kHeavyArmStrikeDamage = 64;
inline constexpr int32_t kHeavyArmCoolDown = 128;
inline constexpr int32_t kHeavyArmFullReach = 6;
// One frame of a punch under way: after the wind-up (8 frames, scaled by
// the difficulty) the arm drives out one step every third frame to full
// reach (`extension` 6), hurts what it touches (64) on its second frame
// there only, and after 32 frames out the punch is over and the cool-down
// (128) starts.
void DriveHeavyArmStrike(EnemyPart& arm, int32_t& extension);

// The gun arms of the walking bosses of stages 11 and 21: the angle a
// burst fires along and the steps it has taken (its `trigger` the burst's
// clock, 0 while none runs).
inline double& GunArmBurstAim(EnemyPart& arm) { return arm.value0; }
inline int32_t& GunArmBurstCount(EnemyPart& arm) { return arm.work0; }
// One frame of a burst under way, its angle already held to the arm's arc:
// the arm turns by 8 toward it, and on frames it points there the clock
// runs; from 8 on, every 4th count is the burst's next step. Returns that
// step (0 on any other frame); after step `lastStep` the burst is over.
int32_t StepGunArmBurst(EnemyPart& arm, int32_t lastStep);
// A burst begins along `aim`: its clock at 1, no step taken yet.
void StartGunArmBurst(EnemyPart& arm, double aim);

// How one gun arm's burst runs: the shots it fires (on steps 1 to `shots`),
// the step that ends it, how the burst's angle is held to the arm's arc,
// and the shot itself, from the muzzle as it stood before the arm turned.
struct GunArmBurst {
  int32_t shots;
  int32_t lastStep;
  double (*holdToArc)(const EnemyPart& arm, double angle);
  void (*fire)(EnemyPart& arm, double muzzleX, double muzzleY);
};

// The rest of a gun arm's frame once the start of a burst has been judged:
// no count toward the next burst while the mech is in the air or sliding;
// then, while a burst is under way and the stage is not yet clear, its
// angle held to the arm's arc, its step taken and its shot fired. False
// when no burst ran (the arm turns as its mech would have it).
bool RunGunArmBurst(EnemyPart& arm, const GunArmBurst& burst, double muzzleX, double muzzleY);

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
  // The last blast below the view and the ring on the wreck (one that fell
  // off the stage's floor), else the other way round.
  bool blastBelowView = false;
  bool stopsMusic = true;
  // The wreck lies where it lands (ENEMY_WRECK), the ring and the blast on
  // it, and arms no unlock: the stage goes on past it.
  bool liesWhereItLands = false;
};

// One frame of the sinking wreck. Where it comes to rest it blows up: a
// large blast and a shock ring (one on the wreck, the other 32 px below the
// camera's bottom bound), the boss-death sound, a 60-frame quake, every
// enemy bullet cleared for 16 frames, the scroll unlock armed and the boss
// track stopped; the wreck is freed (true on that frame). A wreck that lies
// where it lands keeps both blasts on itself and stays.
bool SinkGreatWalkerWreck(Enemy& e, const SinkingWreckStyle& style);
