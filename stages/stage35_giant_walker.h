// Stage 35: the giant walker. It waits under the arena, rises out of the
// ground between sinking buildings throwing up slabs of ground, crouches,
// leaps out of the top of the view and drops onto the mech's place with a
// heavy impact; then it walks between six points of the arena while its two
// guns and its bomb launcher fire, and every 1400 frames it stops, drops two
// beams from its shoulders that stand as the walls of a cage, and fires its
// vents into that cage, the shots bouncing off the beams. Its body cannot be
// hurt: the core in its belly is its only weak point, and with the core the
// whole walker dies, bursts, falls and lies as a wreck that opens the way on
// to the right.
//
// Stage-script values on stage 35:
//   StageEventFlags[0]  the vent pair (0-2) the running volley fires next
//   StageEventFlags[1]  frames the left beam gun has held its beam down
//   StageScratch[0..1]  x of the left and right beam gun while its beam is
//                       held down (the cage's walls), else -1
//   StageScratch[2..3]  y of the lower end of the left and right beam, -1
//                       when the beam is gone
//   StageScratch[4..5]  this frame's x movement of the left and right front
//                       foot, which the shins above them follow
//   SceneryDrawSwitch   1 from the walker's set-up to the top of its leap
//                       (band 1 drawn behind the back tiles: it rises out
//                       of the ground); the buildings go when it is 0
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"
#include "world/stage_flow.h"

inline constexpr int16_t kStage35 = 35;
inline constexpr int16_t kGiantWalkerType = 24;  // enemy types
inline constexpr int16_t kStompDebrisType = 25;
inline constexpr int16_t kSmokeCloudType = 26;
inline constexpr int16_t kSinkingBuildingType = 27;
inline constexpr int16_t kGiantWalkerLegType = 24;  // part types
inline constexpr int16_t kGiantWalkerShieldType = 25;
inline constexpr int16_t kGiantWalkerCoreType = 26;
inline constexpr int16_t kGiantWalkerBeamGunType = 27;
inline constexpr int16_t kGiantWalkerGunType = 28;
inline constexpr int16_t kGiantWalkerLauncherType = 29;
inline constexpr int16_t kGiantWalkerVentType = 30;
inline constexpr int16_t kGiantWalkerGlowType = 21;  // the standard glow part
inline constexpr int32_t kGiantWalkerBeamKind = 16;  // bullet kinds
inline constexpr int32_t kZoneShotKind = 17;
inline constexpr int32_t kGroundBombKind = 18;
inline constexpr int32_t kGroundFireKind = 19;

inline constexpr int32_t kGiantWalkerCoreHp = 24000;
inline constexpr int32_t kGiantWalkerGunHp = 5200;
inline constexpr int32_t kGiantWalkerLauncherHp = 6500;
// The arena's ground: the debris and the buildings' dust rise at y 576, the
// bombs burst and the ground fires crawl at y 568.
inline constexpr double kStage35GroundY = 576;
inline constexpr double kGroundFireY = 568;
// The attack cycle: 1400 frames, the pause from 651, the beam cage from
// 701 and the beams off from 1351.
inline constexpr int32_t kGiantWalkerCycle = 1400;
// The waypoints lie up to 512 px either side of the middle of the arena.
inline constexpr int32_t kGiantWalkerReach = 512;

// The walker's entrance phases and attack phases (its subState).
enum GiantWalkerPhase : int16_t {
  GIANT_WALKER_WAIT = -100,
  GIANT_WALKER_RISE = -99,
  GIANT_WALKER_CROUCH = -98,
  GIANT_WALKER_LEAP = -97,
  GIANT_WALKER_DROP = -9,
  GIANT_WALKER_IMPACT = -8,
  GIANT_WALKER_RECOVERY = -7,
  GIANT_WALKER_WALK_AND_FIRE = 0,
  GIANT_WALKER_PAUSE = 1,
  GIANT_WALKER_BEAM_CAGE = 2,
  GIANT_WALKER_BEAMS_OFF = 3,
};

// Where the walker keeps its parts. Each list holds two legs of four
// chained segments (hip, thigh, shin, foot; left leg slots 0-2 and 8, right
// leg 3-5 and 9) and a jet under each foot (6, 7).
inline constexpr int16_t kGiantWalkerLeftShinSlot = 2;
inline constexpr int16_t kGiantWalkerRightShinSlot = 5;
inline constexpr int16_t kGiantWalkerLeftFootSlot = 8;
inline constexpr int16_t kGiantWalkerRightFootSlot = 9;
inline constexpr int16_t kGiantWalkerShieldSlot = 10;    // back
inline constexpr int16_t kGiantWalkerLeftGunSlot = 11;   // back
inline constexpr int16_t kGiantWalkerRightGunSlot = 12;  // back
inline constexpr int16_t kGiantWalkerLauncherSlot = 13;  // back
inline constexpr int16_t kGiantWalkerGlowSlot = 14;      // back
inline constexpr int16_t kGiantWalkerCoreSlot = 10;      // front
inline constexpr int16_t kGiantWalkerLeftBeamGunSlot = 11;   // front
inline constexpr int16_t kGiantWalkerRightBeamGunSlot = 12;  // front
inline constexpr int16_t kGiantWalkerFirstVentSlot = 13;     // front, 13-18
inline constexpr int kGiantWalkerVents = 6;
inline constexpr int kGiantWalkerPartCount = 34;
extern const PartTreeRow kGiantWalkerParts[kGiantWalkerPartCount];

// The leg segments' variants by their start frame.
enum GiantWalkerLegVariant : int32_t {
  GIANT_LEG_HIP = 0,    // and 1 (right leg)
  GIANT_LEG_THIGH = 2,  // and 3
  GIANT_LEG_SHIN = 4,   // and 5
  GIANT_LEG_FOOT = 6,   // and 7
  GIANT_LEG_JET = 8,
};

// What the set's records keep in their scratch fields.
// The walker: the x of the point it walks to; the vertical speed of its
// rise and leap (the squash speed of its impact) and the squash so far; in
// the entrance its resting drawing offset, from its end the next waypoint's
// row (0-5); the pause at a waypoint; the vent volley's clock and pattern.
inline double& GiantWalkerWaypointX(Enemy& walker) { return walker.point0X; }
inline double& GiantWalkerClimbSpeed(Enemy& walker) { return walker.point0Y; }
inline double& GiantWalkerSquash(Enemy& walker) { return walker.point1Y; }
inline int32_t& GiantWalkerRestOffset(Enemy& walker) { return walker.work0; }
inline int32_t GiantWalkerRestOffset(const Enemy& walker) { return walker.work0; }
inline int32_t& GiantWalkerNextWaypoint(Enemy& walker) { return walker.work0; }
inline int32_t& GiantWalkerPause(Enemy& walker) { return walker.work1; }
inline int32_t& GiantWalkerVolleyClock(Enemy& walker) { return walker.work2; }
inline int32_t& GiantWalkerVentPattern(Enemy& walker) { return walker.work3; }
inline int32_t GiantWalkerVentPattern(const Enemy& walker) { return walker.work3; }
// A foot: its resting y; 1 once it has raised its first impact dust; its
// shin's last bend.
inline double& GiantWalkerFootRestY(EnemyPart& foot) { return foot.value0; }
inline int32_t& GiantWalkerFootDusted(EnemyPart& foot) { return foot.work0; }
inline int32_t& GiantWalkerFootLastBend(EnemyPart& foot) { return foot.work1; }
// A leg segment: 1 in the front list (full brightness), 0 behind.
inline int32_t& GiantWalkerLegInFront(EnemyPart& leg) { return leg.work2; }
// A shin of the wreck: the y it comes to rest at, its fall speed, and the
// y it has fallen to (the pivot its sway swings about).
inline int32_t& GiantWalkerShinRestY(EnemyPart& shin) { return shin.work0; }
inline double& GiantWalkerShinFallSpeed(EnemyPart& shin) { return shin.auxAccumulator; }
inline double& GiantWalkerShinFallY(EnemyPart& shin) { return shin.value1; }
// A gun: its burst's clock (0 idle), pattern (1-3), shots and stage.
inline int32_t& GiantWalkerBurstClock(EnemyPart& gun) { return gun.work0; }
inline int32_t GiantWalkerBurstClock(const EnemyPart& gun) { return gun.work0; }
inline int32_t& GiantWalkerBurstPattern(EnemyPart& gun) { return gun.work1; }
inline int32_t GiantWalkerBurstPattern(const EnemyPart& gun) { return gun.work1; }
inline int32_t& GiantWalkerBurstShots(EnemyPart& gun) { return gun.work2; }
inline int32_t GiantWalkerBurstShots(const EnemyPart& gun) { return gun.work2; }
inline int32_t& GiantWalkerBurstStage(EnemyPart& gun) { return gun.work3; }
// The stages of a gun's burst.
enum GiantWalkerBurstStage : int32_t {
  GIANT_BURST_TURNING = 0,
  GIANT_BURST_FIRING = 1,
  GIANT_BURST_DONE = 2,
};
// A zone shot: frames since it last bounced, and 1 once it has passed a
// wall of the cage below a beam's end (it never bounces again).
inline int32_t& ZoneShotSinceBounce(EnemyBullet& shot) { return shot.workA; }
inline int32_t& ZoneShotFree(EnemyBullet& shot) { return shot.workB; }
inline int32_t ZoneShotFree(const EnemyBullet& shot) { return shot.workB; }

// The stage-script values by their use.
inline int16_t& GiantWalkerNextVentPair() { return StageEventFlags[0]; }
inline int16_t& GiantWalkerBeamHeldFrames() { return StageEventFlags[1]; }
inline double& BeamCageWallX(int side) { return StageScratch[side]; }
inline double& BeamCageWallEndY(int side) { return StageScratch[2 + side]; }
inline double& GiantWalkerFrontFootMove(int side) { return StageScratch[4 + side]; }

// The angle of each vent (slots 13-18) for each volley pattern 1-7.
extern const int16_t kGiantWalkerVentAngles[7][kGiantWalkerVents];

void UpdateStage35WalkerBoss(Enemy& walker);             // enemy type 24
void UpdateStage35StompDebris(Enemy& debris);            // enemy type 25
void UpdateStage35SmokeCloud(Enemy& cloud);              // enemy type 26
void UpdateStage35SinkingBuilding(Enemy& building);      // enemy type 27
void UpdateStage35BossLegPart(EnemyPart& part);          // part type 24
void UpdateStage35BossBodyPart(EnemyPart& part);         // part type 25
void UpdateStage35BossCorePart(EnemyPart& part);         // part type 26
void UpdateStage35BossBeamGunPart(EnemyPart& part);      // part type 27
void UpdateStage35BossGunPart(EnemyPart& part);          // part type 28
void UpdateStage35BossLauncherPart(EnemyPart& part);     // part type 29
void UpdateStage35BossVentPart(EnemyPart& part);         // part type 30
void UpdateStage35BeamBullet(EnemyBullet& bullet);       // bullet kind 16
void UpdateStage35ZoneShotBullet(EnemyBullet& bullet);   // bullet kind 17
void UpdateStage35GroundBombBullet(EnemyBullet& bullet);  // bullet kind 18
void UpdateStage35GroundFireBullet(EnemyBullet& bullet);  // bullet kind 19
void UpdateStage35DustEffect(int16_t slot);              // effect kind 31
void UpdateStage35SparkEffect(int16_t slot);             // effect kind 32

void RegisterStage35GiantWalker();
