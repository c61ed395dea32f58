// Enemy bullets, beams and debris. The world step runs the pool in two
// halves per frame (slots 0-127, then 128-255), after the second half of the
// missiles and before the mech's shots. For every live bullet the pass draws
// it, runs the behaviour of its kind, ages and counts it; a flying bullet is
// then tested against the mech, the foreground objects and the walls and
// removed once it has left the view. The call that starts at slot 0 first
// keeps the books of the stage alarm.
//
// Kinds 0-15 are the standard ones (4, 10, 12 and 13 differ by AREA); the
// stage-specific kinds 16-22 run the behaviours the stage sets put into
// StageBulletHandlers. A bullet whose kind has no behaviour on the current
// AREA or stage is freed on its first update, so it never counts as live and
// never holds the stage clear.
#pragma once

#include <cstdint>

#include "world/enemy_pools.h"

using EnemyBulletHandler = void (*)(EnemyBullet&);

// `kind` of a standard enemy bullet: which behaviour flies it. Kinds 4, 10,
// 12 and 13 are different bullets in different AREAs, so those carry one
// name per AREA that flies them; kinds 2 and 7 fly nothing.
enum EnemyBulletKind : int32_t {
  BULLET_ACCELERATING = 0,
  BULLET_PLAIN = 1,
  BULLET_HEAVY = 3,
  BULLET_ROCKET = 4,          // in AREAs 1, 2 and 4
  BULLET_LOBBED = 4,          // the same kind in AREA 3
  BULLET_PLAIN_B = 5,
  BULLET_GRENADE = 6,
  BULLET_BEAM_FLOW = 8,
  BULLET_LASER_BEAM = 9,
  BULLET_MORTAR = 10,         // in AREAs 1 and 3
  BULLET_AREA2_GRENADE = 10,  // the same kind in AREA 2
  BULLET_LOBBED_BOMB = 10,    // and in AREA 4
  BULLET_LARGE = 11,
  BULLET_MEDIUM = 12,         // in AREAs 1 and 2 (none in AREA 4)
  BULLET_HOMING = 12,         // the same kind in AREA 3
  BULLET_LONG_LASER = 13,     // in AREAs 1 and 4
  BULLET_SENSOR_BEAM = 13,    // the same kind in AREA 2
  BULLET_BOUNCING = 13,       // and in AREA 3
  BULLET_DEBRIS_EMITTER = 14,
  BULLET_DEBRIS_EMITTER_B = 15,
};

// ---- what the kinds keep in a bullet's scratch fields --------------------------------

// The standard kinds that vanish in a blast or fireball: 1 once it is made.
inline int32_t& VanishBlastMade(EnemyBullet& b) { return b.workA; }
// A bouncing bullet (wall mode 2): updates since it last bounced (a wall
// met in the first update after a bounce ends it), and the bounces so far;
// the wall test keeps both.
inline int32_t& UpdatesSinceBounce(EnemyBullet& b) { return b.workA; }
inline int32_t& BounceCount(EnemyBullet& b) { return b.workB; }
// The accelerating bullet: its gain per update and its full speed.
inline double& SpeedGain(EnemyBullet& b) { return b.value0; }
inline double& FullSpeed(EnemyBullet& b) { return b.value1; }
// The homing bullet: its turn per update, and how fast that fades once it
// has flown 160 updates.
inline double& HomingTurn(EnemyBullet& b) { return b.value0; }
inline double& HomingTurnFade(EnemyBullet& b) { return b.value1; }

// The laser beam: the width its part handed over (LinkEnemyBulletToPart; 0
// makes a sight line); from its set-up on 1 for a beam and 0 for a sight
// line; while it vanishes it counts the updates to 3.
inline int32_t& BeamMode(EnemyBullet& b) { return b.workA; }
// The beam's picture row (9 for a sight line), the first picture of the
// flow segments it sends out, and its damage at full intensity.
inline int32_t& BeamPictureRow(EnemyBullet& b) { return b.workB; }
inline int32_t& BeamFlowPicture(EnemyBullet& b) { return b.workC; }
inline double& BeamFullDamage(EnemyBullet& b) { return b.value2; }
// A part that aims by a sight line sets this to put the line out.
inline int32_t& SightLineDone(EnemyPart& aimer) { return aimer.work3; }
inline int32_t SightLineDone(const EnemyPart& aimer) { return aimer.work3; }
// A flow segment loops through its pictures from the first to the last.
inline int32_t& FlowFirstPicture(EnemyBullet& b) { return b.workA; }
inline int32_t& FlowLastPicture(EnemyBullet& b) { return b.workB; }

// The sensor beam: the first obstacle along its line, and the length it
// scans to this update.
inline double& SensorObstacleX(EnemyBullet& b) { return b.value0; }
inline double& SensorObstacleY(EnemyBullet& b) { return b.value1; }
inline double& SensorScanLength(EnemyBullet& b) { return b.value2; }
// The sensor part counts up while it scans; its beam is armed from 128 on.
inline int32_t& SensorBeamTimer(EnemyPart& sensor) { return sensor.work2; }
inline int32_t SensorBeamTimer(const EnemyPart& sensor) { return sensor.work2; }

// A debris emitter: the fall it gains per update, the fall gained so far,
// and the vy it was thrown with (it ends when the gain matches it); the
// fireball kind it trails, the updates between fireballs, and (kind 15) the
// layer they are drawn in.
inline double& DebrisFallStep(EnemyBullet& b) { return b.value0; }
inline double& DebrisFallGained(EnemyBullet& b) { return b.value1; }
inline double& DebrisThrowVy(EnemyBullet& b) { return b.value2; }
inline int32_t& DebrisTrailKind(EnemyBullet& b) { return b.workA; }
inline int32_t& DebrisTrailPeriod(EnemyBullet& b) { return b.workB; }
inline int32_t& DebrisTrailLayer(EnemyBullet& b) { return b.workC; }

inline constexpr int32_t kFirstStageBulletKind = 16;
inline constexpr int kStageBulletKinds = 7;    // kinds 16-22
inline constexpr int kStageBulletStages = 44;  // StageNumber 0-43 (0: none)

// [kind - 16][StageNumber]: filled once at start-up by the stage sets
// through RouteStageBullet (enemies/stage_routing.h).
inline EnemyBulletHandler StageBulletHandlers[kStageBulletKinds][kStageBulletStages] = {};
// The behaviour of a kind for the current AreaIndex and StageNumber, or null.
EnemyBulletHandler FindEnemyBulletHandler(int32_t kind);

// A straight bullet with nothing more to it: on its first update it plays
// its firing sound and takes one hit circle of `radius`, its damage and its
// margins; then it flies straight on its velocity and vanishes as usual.
struct BulletSpec {
  int sound;
  int16_t radius;
  int16_t damage;
  double cullMargin, onScreenMargin;
};
void UpdatePlainEnemyBullet(EnemyBullet& b, const BulletSpec& spec);
// The same, falling by `gravity` more each update, its picture turned along
// its flight (a bomb let go from a bay).
void UpdateFallingEnemyBullet(EnemyBullet& b, const BulletSpec& spec, double gravity);
// The same straight flight, leaving one small fireball where it vanishes
// (the large shells).
void UpdateLargeEnemyBullet(EnemyBullet& b, const BulletSpec& spec);

// The steps the standard kinds share with the stage sets' bullets.
// First update: flying, its sound played, its circle, damage and margins.
void SetUpBullet(EnemyBullet& b, const BulletSpec& spec);
void FlyStraight(EnemyBullet& b);
// Falls with gravity; the sprite points along the velocity.
void FlyLobbed(EnemyBullet& b, double gravity);
// The vanish pictures, with one blast of `blastKind` (a hostile shot) and
// `scale` made first.
void VanishWithBlast(EnemyBullet& b, double scale, int32_t blastKind);
// A smoke-trail puff `behind` px back along the bullet's picture, at a
// random turn (one draw).
void TrailSmokeBehind(const EnemyBullet& b, double behind);

// Updates (and first draws) the bullets of slots [first, end).
void UpdateEnemyBulletRange(int16_t first, int16_t end);

// Circle index 0-7 (others ignored); the offsets turn with `drawAngle`.
void SetEnemyBulletHitCircle(EnemyBullet& bullet, int16_t index, int16_t radius, int16_t offsetX,
                             int16_t offsetY);
// Flight pictures 4-7, two updates each.
void AnimateEnemyBulletFlight(EnemyBullet& bullet);
// Vanish pictures 8-11, three updates each; then the bullet is freed.
void AnimateEnemyBulletVanish(EnemyBullet& bullet);
// A still puff of smoke where the bullet is (effect kind and layer), turned
// and headed at random (draws: its heading, then its turn).
void SpawnBulletPuff(const EnemyBullet& bullet, int16_t kind, int16_t layer);

// The standard behaviours, each switching on the bullet's state.
void UpdateKind00AcceleratingBullet(EnemyBullet& bullet);
void UpdateKind01PlainBullet(EnemyBullet& bullet);
void UpdateKind03HeavyBullet(EnemyBullet& bullet);
void UpdateArea1Kind04RocketBullet(EnemyBullet& bullet);
void UpdateArea3Kind04LobbedBullet(EnemyBullet& bullet);
void UpdateKind05PlainBullet(EnemyBullet& bullet);
void UpdateKind06GrenadeBullet(EnemyBullet& bullet);
// How an anchored beam looks and hurts: a sight line's width and picture
// row, and its damage at full intensity (a base and a share of its width).
struct AnchoredBeamLook {
  int16_t sightLineWidth;
  int32_t sightLineRow;
  double fullDamageBase;
  double fullDamagePerWidth;
};
// One update of a beam hung on a part (LinkEnemyBulletToPart; width 0 makes
// a harmless sight line, put out once its part's SightLineDone is set): it
// burns from the part's muzzle along the part's aim, grows 32 px a frame up
// to terrain, a solid object or the map edge, sends flow segments (kind 8)
// along itself, stops at the first foreground object that outlives its hit
// and at the mech, whom it hurts; its strength is 8 x the part's trigger
// and its damage follows it (never below 2). It vanishes when the part is
// gone or its strength falls to 16, freed three updates later.
void UpdateAnchoredBeam(EnemyBullet& b, const AnchoredBeamLook& look);
void UpdateKind08BeamFlowBullet(EnemyBullet& bullet);
void UpdateKind09LaserBeamBullet(EnemyBullet& bullet);
void UpdateArea1Kind10MortarBullet(EnemyBullet& bullet);
void UpdateArea2Kind10GrenadeBullet(EnemyBullet& bullet);
void UpdateArea4Kind10LobbedBombBullet(EnemyBullet& bullet);
void UpdateKind11LargeBullet(EnemyBullet& bullet);
void UpdateArea1Kind12MediumBullet(EnemyBullet& bullet);
void UpdateArea3Kind12HomingBullet(EnemyBullet& bullet);
void UpdateArea1Kind13LaserBeamBullet(EnemyBullet& bullet);
void UpdateArea2Kind13SensorBeamBullet(EnemyBullet& bullet);
void UpdateArea3Kind13BouncingBullet(EnemyBullet& bullet);
void UpdateKind14DebrisEmitterBullet(EnemyBullet& bullet);
void UpdateKind15DebrisEmitterBullet(EnemyBullet& bullet);
