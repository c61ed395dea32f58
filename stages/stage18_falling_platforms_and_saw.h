// Stage 18: platforms hung on two chains over the gaps give way under
// anything that stands on them (the chains burst into fragments and the
// platform drops out of the view). The stage ends in an escape: wheeled
// scaffold lifts stand on rails; once the mech has reached them and jumped,
// they roll right, speeding up to 4.8 px a frame, and carry it out of the
// view, and a giant saw wheel drops behind them and rolls after them at up
// to 16 px a frame. The saw is built from the giant wheel's hub and spokes,
// the lifts from the train's wheels.
//
// Stage-script values on stage 18:
//   StageScratch[0]     4448: the x of the mech's first hit circle from which
//                       the escape starts (written by every lift)
//   StageScratch[1]     4512: the x from which the lifts roll
//   StageEventFlags[0]  -1 from the load; 0 once the mech stands on the
//                       ground at the escape's x (the lead lift), then the
//                       stage events make it jump and set 1 while it is in
//                       the air; 2 once the lead lift has carried it out of
//                       the view (the stage events stop it, keep the clear
//                       from walking it on and hide it)
// Every lift and the saw hold the stage-clear count at 157 while they exist.
#pragma once

#include <cstdint>

#include "world/effects.h"
#include "world/enemy_pools.h"

// What the set's records keep in their scratch fields.
// A hanging platform: 1 once something has stood on it (it falls), else 0.
inline int32_t& HangingPlatformFalling(Enemy& platform) { return platform.work0; }
inline int32_t HangingPlatformFalling(const Enemy& platform) { return platform.work0; }
// A lift: its variant (its map parameter), kept twice.
inline int32_t& Stage18LiftVariant(Enemy& lift) { return lift.work0; }
inline int32_t Stage18LiftVariant(const Enemy& lift) { return lift.work0; }
inline int32_t& Stage18LiftSpawnVariant(Enemy& lift) { return lift.work3; }
// The lead lift: 1 once it has let the saw loose.
inline int16_t& SawReleased(Enemy& lift) { return lift.subState; }
inline int16_t SawReleased(const Enemy& lift) { return lift.subState; }
// The saw: 1 once it has landed and rolls, its frames since it landed, the
// height its centre rolls at, and how fast it spins (angle units a frame).
inline int32_t& SawRolling(Enemy& saw) { return saw.work0; }
inline int32_t SawRolling(const Enemy& saw) { return saw.work0; }
inline int32_t& SawRollingFrames(Enemy& saw) { return saw.work1; }
inline int32_t SawRollingFrames(const Enemy& saw) { return saw.work1; }
inline double& SawRollingY(Enemy& saw) { return saw.point0X; }
inline double SawRollingY(const Enemy& saw) { return saw.point0X; }
inline double& SawSpinSpeed(Enemy& saw) { return saw.point0Y; }
inline double SawSpinSpeed(const Enemy& saw) { return saw.point0Y; }
// A chain fragment: the picture it drew at its set-up and keeps.
inline int16_t& ChainShardPicture(Effect& shard) { return shard.phase; }

// The escape: the x of the mech's first hit circle from which it starts (the
// mech is made to jump), and from which the lifts roll with the mech on the
// ground.
inline constexpr double kStage18EscapeStartX = 4448;
inline constexpr double kStage18LiftStartX = 4512;
inline constexpr double kStage18LiftTopSpeed = 4.8;
// The saw drops at this x from just above the view and rolls with its
// centre 212 px above the rails' top at y 992.
inline constexpr double kStage18SawX = 4608;
inline constexpr double kStage18SawRadius = 212;
inline constexpr double kStage18RailTopY = 992;
inline constexpr double kStage18SawTopSpeed = 16;

// Lift variants (map parameter).
enum Stage18LiftKind : int16_t {
  LIFT_CAR = 0,       // a scaffold car on four wheels
  LIFT_COUPLING = 1,  // the short frame between cars (any variant but 0 and 2)
  LIFT_LEAD = 2,      // the lead car: it starts the escape and lets the saw loose
};

void UpdateStage18HangingPlatform(Enemy& platform);  // enemy type 24
void UpdateStage18Lift(Enemy& lift);                 // enemy type 25
void UpdateStage18GiantSaw(Enemy& saw);              // enemy type 26
void UpdateStage18ChainPart(EnemyPart& chain);       // part type 27
void UpdateStage18ChainShardEffect(int16_t slot);    // effect kind 30

void RegisterStage18FallingPlatformsAndSaw();
