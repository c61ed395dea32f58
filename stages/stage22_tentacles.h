// Stage 22: the boss's tentacles. Six wait below the arena's floor, one under
// each hole. When the boss writes an attack pattern into its hole's request,
// a tentacle shows a DANGER sign, rises out of the hole after 96 frames,
// attacks, sinks back and clears the request:
//   1  its side guns fire in a ripple from the tip down toward the mech,
//   2  it curls over toward the mech while its guns aim and fire,
//   3  its pincers open and it lobs a spray of shells.
// A tentacle is a chain of eight segments with a joint between each two, a
// tip with two pincer halves, and sixteen side guns, eight down each side.
// Shots that hit its segments or tip wear down the tentacle itself; a
// destroyed one is replaced at once by a fresh one below the floor.
#pragma once

#include <array>
#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

inline constexpr int16_t kStage22TentacleType = 26;  // enemy type
inline constexpr int16_t kTentacleSegmentType = 24;  // part types
inline constexpr int16_t kTentacleGunType = 25;
inline constexpr int16_t kTentacleJointType = 26;
inline constexpr int16_t kTentacleTipType = 27;
inline constexpr int16_t kTentaclePincerType = 28;
inline constexpr int32_t kTentacleShellKind = 16;  // bullet kind

// The arena's holes, left to right, and what the boss and the tentacles say
// to each other through them: the attack requested of a hole's tentacle
// (0 idle; the tentacle clears it when it is back down or ends), and the
// hole's x, written by its tentacle when it is placed. The requests hold
// one entry per hole.
inline int16_t& Stage22HoleRequest(int hole) { return StageEventFlags[hole]; }
inline double& Stage22HoleX(int hole) { return StageScratch[hole]; }

enum TentaclePatternValue : int16_t {
  TENTACLE_IDLE = 0,
  TENTACLE_GUN_RIPPLE = 1,
  TENTACLE_CURL = 2,
  TENTACLE_SHELL_SPRAY = 3,
};

// The steps of one attack.
enum TentacleStepValue : int32_t {
  TENTACLE_RISING = 0,  // the warning, then the rise
  TENTACLE_ATTACKING = 1,
  TENTACLE_SINKING = 2,
};

// Where a tentacle waits, how high its root rises for each pattern, and how
// fast it rises and sinks.
inline constexpr double kTentacleDownY = 1152;
inline constexpr double kTentacleRippleHeight = 688;
inline constexpr double kTentacleCurlHeight = 544;
inline constexpr double kTentacleSprayHeight = 924;
inline constexpr double kTentacleRiseStep = 8;
inline constexpr int32_t kTentacleWarningFrames = 96;
inline constexpr double kTentacleDangerSignY = 358;
// The segments start their attack count once the tentacle has held its
// height this long, and their moments are counted from the same figure.
inline constexpr int32_t kTentacleAttackLead = 32;
// Above this height the segments (and the tip) of a curl bend over.
inline constexpr double kTentacleCurlLine = 480;

// A tentacle's scratch fields. Its subState is the pattern of the attack
// under way (TentaclePatternValue).
inline int32_t& TentacleHole(Enemy& e) { return e.work3; }
inline int32_t TentacleHole(const Enemy& e) { return e.work3; }
inline int32_t& TentacleStep(Enemy& e) { return e.work1; }
inline int32_t TentacleStep(const Enemy& e) { return e.work1; }
inline int32_t& TentacleStepFrames(Enemy& e) { return e.work0; }
inline int32_t TentacleStepFrames(const Enemy& e) { return e.work0; }
// The side the attack turns to: -1 the mech's left, +1 its right, 0 not yet.
inline int32_t& TentacleSide(Enemy& e) { return e.work2; }
inline int32_t TentacleSide(const Enemy& e) { return e.work2; }
inline double& TentacleAttackHeight(Enemy& e) { return e.point0X; }
inline double TentacleAttackHeight(const Enemy& e) { return e.point0X; }

// A segment's attack count; its trigger is 1 while its side guns may fire.
inline int32_t& TentacleSegmentCount(EnemyPart& segment) { return segment.work0; }
inline int32_t TentacleSegmentCount(const EnemyPart& segment) { return segment.work0; }
// A side gun's angle on its segment, and a pincer half's opening.
inline double& TentacleGunTurn(EnemyPart& gun) { return gun.value0; }
inline double TentacleGunTurn(const EnemyPart& gun) { return gun.value0; }
inline double& TentaclePincerOpening(EnemyPart& pincer) { return pincer.value0; }
inline double TentaclePincerOpening(const EnemyPart& pincer) { return pincer.value0; }

// The front-list slots of a tentacle's parts.
inline constexpr int16_t kTentacleJointSlot = 0;       // 0-7
inline constexpr int16_t kTentacleLeftGunSlot = 8;     // 8-15, fire to the left
inline constexpr int16_t kTentacleRightGunSlot = 16;   // 16-23, fire to the right
inline constexpr int16_t kTentacleRootSlot = 24;       // 24-31, root first
inline constexpr int16_t kTentacleTipSlot = 32;
inline constexpr int16_t kTentaclePincerSlot = 33;     // 33 and 34
inline constexpr int kTentacleSegmentCount = 8;
inline constexpr int kTentaclePartCount = 35;
// In the order a tentacle builds them (every parent before its children).
extern const std::array<PartTreeRow, kTentaclePartCount> kTentacleParts;

void UpdateStage22Tentacle(Enemy& e);                          // enemy type 26
void UpdateStage22TentacleSegmentPart(EnemyPart& part);        // part type 24
void UpdateStage22TentacleGunPart(EnemyPart& part);            // part type 25
void UpdateStage22TentacleJointPart(EnemyPart& part);          // part type 26
void UpdateStage22TentacleTipPart(EnemyPart& part);            // part type 27
void UpdateStage22TentaclePincerPart(EnemyPart& part);         // part type 28
void UpdateStage22LobbedShellBullet(EnemyBullet& bullet);      // bullet kind 16

void RegisterStage22Tentacles();
