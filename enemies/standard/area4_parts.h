// The standard enemy parts of AREA 4 (stages 37-43) that belong to the
// walkers and turrets: the armoured walker's bomb mortar, gun base and gun
// cluster, the trooper's gun, the heavy walker's leg segments, twin gun,
// aimed turret and missile hatch, the tall walkers' legs, missile launcher
// and beam cannon, the turrets' guns, and the armoured walker's legs and
// shield.
//
// Two routines here serve the troopers' and flyers' parts as well
// (area4_trooper_parts.h): the aimed gun that most guns of this AREA are
// built on, and the one-picture leg routine.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

// ---- what the parts keep in their scratch fields ----------------------------------
// Besides the meanings shared_parts.h names for the parts of every AREA.

// Most parts here and the troopers' and flyers' parts: the variant, their
// spawn parameter.
inline double& PartVariant(EnemyPart& part) { return part.value3; }
inline double PartVariant(const EnemyPart& part) { return part.value3; }
// An aimed gun that counts its shot sequence beside a held trigger: the count.
inline int32_t& AimedGunCount(EnemyPart& gun) { return gun.work0; }

// The bomb mortar: the way it faced when the salvo started (0 or 1: the aim
// steps up) and the aim stop it turns to next.
inline int32_t& SalvoFacing(EnemyPart& mortar) { return mortar.work0; }
inline int32_t& MortarAimStop(EnemyPart& mortar) { return mortar.work1; }
// The gun base: the angle it turns the cluster to before its guns fire, and a
// mark it clears while it rests (nothing reads it).
inline double& BaseTargetAngle(EnemyPart& base) { return base.value0; }
inline int32_t& GunBaseRestMark(EnemyPart& base) { return base.work3; }
// A cluster gun: its own angle on the base (fanned out to +-64 before it
// fires), the frames it has fired, its shots so far and the fan's spread (64).
inline double& ClusterFanOffset(EnemyPart& gun) { return gun.value0; }
inline int32_t& ClusterFireFrames(EnemyPart& gun) { return gun.work0; }
inline int32_t& ClusterShots(EnemyPart& gun) { return gun.work1; }
inline int32_t& ClusterSpread(EnemyPart& gun) { return gun.work2; }
// The missile launcher: the missiles of the salvo so far (the beam cannon
// clears it too when it starts), and the nudge (0-5) added to the next
// missile's angle.
inline int32_t& SalvoCount(EnemyPart& gun) { return gun.work1; }
inline int32_t& MissileAngleNudge(EnemyPart& launcher) { return launcher.work0; }
// The large turret's sweeping gun: 1 when the mech was right of the turret
// as the burst began (the sweep then runs the other way), the two sweeps
// across the aim (from +80 down for a mech on the left, from -80 up for one
// on the right) and the angle its picture turns toward.
inline int32_t& SweepsRight(EnemyPart& gun) { return gun.work0; }
inline double& LeftSweep(EnemyPart& gun) { return gun.value0; }
inline double& RightSweep(EnemyPart& gun) { return gun.value1; }
inline double& SweepDrawTarget(EnemyPart& gun) { return gun.value2; }

// ---- the aimed gun -----------------------------------------------------------------

// Where a gun rests while its owner is idle.
enum class GunRest : uint8_t {
  kFacing,        // 512 while the owner faces left, else 0
  kBody,          // the owner's bodyAngle
  kBelowBody,     // the owner's bodyAngle + 256
};

// How the gun's picture angle follows its aim.
enum class GunDraw : uint8_t {
  kMirrored,       // aim + 512 while the owner faces left
  kAim,            // the aim itself
  kAimThenClamp,   // the aim; the aim is then held inside the arc again
};

// One gun of the aimed kind: it rests while its owner is idle, follows the
// mech within an arc about the owner's body while alerted, and fires one
// shot per sequence. Offsets (along the aim, to the side) are written for
// the owner facing left; the side is negated while it faces right.
struct AimedGun {
  GunRest rest = GunRest::kFacing;
  // Placement after PlacePartOnOwner: ApplyPartRecoilAndOffsets with the
  // side offset and the second-offset choice (unless recoilOffsets is 0),
  // then MirrorPartAngles when mirror is set.
  uint8_t recoilOffsets = 1;
  double sideOffset = 0;
  uint8_t secondOffset = 0;
  uint8_t mirror = 1;
  double originAlong = 0, originSide = 0;
  double muzzleAlong = 0, muzzleSide = 0;
  // The arc the aim is held in, about the owner's bodyAngle (left / right).
  int16_t arcLeftStart = 0, arcLeftEnd = 0, arcRightStart = 0, arcRightEnd = 0;
  int16_t period = 64;
  int16_t column = 0;
  uint8_t fifthSlot = 0;
  // A sequence also needs the gun on screen within this margin (negative:
  // anywhere) and, with noStartAfterClear, the stage not cleared.
  double onScreenMargin = -1;
  uint8_t noStartAfterClear = 0;
  int16_t cooldown = 64;
  // The shot leaves when the old count equals fireCount; the sequence ends
  // at endCount. countBesideTrigger: the count runs in AimedGunCount while
  // trigger stays 1.
  int16_t fireCount = 7;
  int16_t endCount = 16;
  uint8_t countBesideTrigger = 0;
  int32_t shotKind = 1;
  double shotSpeed = 2.5;
  double spawnMargin = 16;
  uint8_t cull = 1;
  uint8_t ejectsCasing = 0;
  double recoil = 6;
  GunDraw draw = GunDraw::kMirrored;
};

// One update of an aimed gun in state 2 (the handler has done its own first
// update); a gun in state 3 or more is freed.
void RunAimedGun(EnemyPart& part, const AimedGun& gun);

// ---- the leg routine ----------------------------------------------------------------

// A one-picture leg: AnimateLegPart with (radius, stride, lift) and the
// pictures shifted by an offset (a negative offset takes the creation
// parameter). The back leg bobs its owner with the stride and tilts it with
// the slope; sparks: a front leg of a dying walker throws fireballs; slide
// crouch: each leg sinks a sliding owner's body by up to 5 px.
struct Area4Leg {
  double viewMargin = 32;
  int16_t radius = 5;
  int16_t stride = 9;
  int16_t lift = 1;
  int32_t pictureOffset = 0;
  uint8_t sparksWhileDying = 0;
  uint8_t slideCrouch = 0;
};
void RunArea4Leg(EnemyPart& part, const Area4Leg& leg);

// ---- the handlers -------------------------------------------------------------------

// Trooper gun (parameter 0), and the armoured walker's bomb mortar (1), gun
// base (2) and the three cluster guns on the base (3).
void UpdateArea4Type01MultiGunPart(EnemyPart& part);
// Heavy walker leg segments: root (0), middle (1) and foot (2).
void UpdateArea4Type02LegSegmentPart(EnemyPart& part);
// Heavy walker turrets: twin gun (0), aimed gun (3), missile hatch (others).
void UpdateArea4Type03TwinGunPart(EnemyPart& part);
// Tall walker legs (type 17 runs the same).
void UpdateArea4Type04LegPart(EnemyPart& part);
void UpdateArea4Type17LegPart(EnemyPart& part);
// Tall walker missile launcher (0) and its fixed cover (1).
void UpdateArea4Type05LauncherPart(EnemyPart& part);
// Small turret gun.
void UpdateArea4Type06GunPart(EnemyPart& part);
// Large turret's sweeping gun.
void UpdateArea4Type07GunPart(EnemyPart& part);
// Armoured walker: legs (parameter 8 and up) and shield (below 8).
void UpdateArea4Type16ArmouredLegPart(EnemyPart& part);
// Beam cannon (0) and its fixed front piece (1) of the beam walker.
void UpdateArea4Type18BeamCannonPart(EnemyPart& part);
