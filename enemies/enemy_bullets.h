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

// Updates (and first draws) the bullets of slots [first, end).
void UpdateEnemyBulletRange(int16_t first, int16_t end);

// Circle index 0-7 (others ignored); the offsets turn with `drawAngle`.
void SetEnemyBulletHitCircle(EnemyBullet& bullet, int16_t index, int16_t radius, int16_t offsetX,
                             int16_t offsetY);
// Flight pictures 4-7, two updates each.
void AnimateEnemyBulletFlight(EnemyBullet& bullet);
// Vanish pictures 8-11, three updates each; then the bullet is freed.
void AnimateEnemyBulletVanish(EnemyBullet& bullet);

// The standard behaviours, each switching on the bullet's state.
void UpdateKind00AcceleratingBullet(EnemyBullet& bullet);
void UpdateKind01PlainBullet(EnemyBullet& bullet);
void UpdateKind03HeavyBullet(EnemyBullet& bullet);
void UpdateArea1Kind04RocketBullet(EnemyBullet& bullet);
void UpdateArea3Kind04LobbedBullet(EnemyBullet& bullet);
void UpdateKind05PlainBullet(EnemyBullet& bullet);
void UpdateKind06GrenadeBullet(EnemyBullet& bullet);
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
