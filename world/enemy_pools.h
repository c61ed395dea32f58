// The enemy-side records and their pools: every enemy, ally, lift and
// scripted stage object is an `Enemy` in one of 600 slots; its limbs, guns
// and wheels are `EnemyPart`s in a pool of 2048. The 600 enemy slots are cut
// into four layer bands that are updated and drawn at their own points of the
// world step, and solid blocks register in `SolidEnemyList` so the terrain
// routines treat them as moving terrain.
#pragma once

#include <cstdint>

struct EnemyPart;

inline constexpr int kEnemyPoolSize = 600;
inline constexpr int kEnemyPartPoolSize = 2048;
inline constexpr int kEnemyHitCircles = 16;
inline constexpr int kEnemyPartHitCircles = 6;
inline constexpr int kEnemyBackParts = 29;
inline constexpr int kEnemyFrontParts = 40;

// Enemy states shared by every behaviour; 6 and above belong to each type.
enum EnemyState : int16_t {
  ENEMY_FREE = 0,
  ENEMY_SPAWNED = 1,
  ENEMY_ACTIVE = 2,
  ENEMY_DESTROYED = 3,
  ENEMY_WRECK_FALLING = 4,
  ENEMY_WRECK = 5,
};

// `solidKind` values: an ordinary body, one that other bodies crush, and a
// solid block that bodies stand on and are pushed by.
inline constexpr int16_t kSolidKindNone = 0;
inline constexpr int16_t kSolidKindCrushable = 1;
inline constexpr int16_t kSolidKindBlock = 2;

// `awareness`: how much an enemy knows of the mech.
inline constexpr int16_t kAwarenessAlerted = 0;
inline constexpr int16_t kAwarenessNoticed = 1;
inline constexpr int16_t kAwarenessIdle = 2;

// One enemy, ally, lift or scripted stage object. Hit circles are three
// parallel lists (radius, x offset for the left-facing pose, y offset); the
// first negative radius ends them.
struct Enemy {
  Enemy* linkedEnemy;
  int16_t spawnScene;
  int16_t viewDivisor;
  double prevX, prevY;
  double x, y;
  double vx, vy;
  int16_t sightOffsetX, sightOffsetY;
  int16_t visualOffsetY;
  int16_t visualOffsetY2;
  uint8_t airborne;
  int16_t lowGravity;
  uint8_t airbornePrev;
  int16_t landingStun;
  uint8_t sliding;
  uint8_t slideEnded;
  int16_t slideCrouch;
  int16_t standingOnSlot;
  int16_t hitRadius[kEnemyHitCircles];
  int16_t hitOffsetX[kEnemyHitCircles];
  int16_t hitOffsetY[kEnemyHitCircles];
  int16_t boxHalfWidth, boxUp, boxDown;
  int16_t probeDistance;
  int16_t contactHalfWidth, contactUp, contactDown;
  int16_t solidKind;
  uint8_t thrown;
  int16_t state;
  uint8_t forceDestroy;
  uint8_t verticalVariant;
  uint8_t dormant;
  int32_t frameCount;
  int32_t awareFrames;
  int16_t fireCooldown;  // survives a reset
  int32_t hp;
  int32_t maxHp;
  int32_t mapCol, mapRow;
  int32_t scoreValue;
  int32_t type;
  double spawnAngle;
  int16_t bodyAngle;
  int16_t secondaryAngle;
  int16_t targetAngle;
  int16_t frame;
  int16_t facing;
  int16_t facing6;
  int16_t targetFacing;
  uint8_t frontPartsMayGoBehind;
  int16_t turnHysteresis;
  int32_t brightness;
  double speed;
  int16_t subState;
  int16_t moveDir;
  int16_t pushOutDir;
  int16_t lastMoveDir;
  int16_t blockedDir;
  int16_t blockedTimer;
  uint8_t grounded;
  uint8_t jumping;
  uint8_t wallLeftPrev, wallRightPrev;
  uint8_t wallLeft, wallRight;
  uint8_t turnAtLedge;
  int32_t work0, work1, work2, work3;
  double point0X, point0Y, point1X, point1Y;
  int16_t contactMode;
  int16_t contactDamage;
  double viewMargin;
  double despawnMargin;
  int16_t hitFlash;
  int16_t blendMode, blendValue;
  double drawScale;
  // The mech's position when last seen; a solid block keeps its own
  // position from before this frame's move here, which the terrain takes as
  // the block's previous position.
  double lastSeenX, lastSeenY;
  int16_t awareness;
  int16_t alertTimer;
  uint8_t mustKill;
  double pushStrength;
  double pushFactor;
  double carryDX;
  double knockbackSpeed;
  int16_t knockbackAngle;
  int16_t pushDir;
  int16_t partCountA, partCountB;
  int16_t partListA[kEnemyBackParts];
  int16_t partListB[kEnemyFrontParts];
  int16_t slot;  // own index in EnemyPool; set when the slot is taken
  int16_t solidSlot;
  int16_t partHitGroup;
};

// One limb, gun, wheel or other piece of an enemy.
struct EnemyPart {
  Enemy* owner;
  EnemyPart* parent;
  double prevX, prevY;
  double x, y;
  double attachX, attachY;
  int16_t visualOffsetY;
  double recoil;
  int16_t hitRadius[kEnemyPartHitCircles];
  int16_t hitOffsetX[kEnemyPartHitCircles];
  int16_t hitOffsetY[kEnemyPartHitCircles];
  int16_t state;
  uint8_t positioned;
  int16_t listSlot;
  int16_t ownerSlot;
  int32_t frameCount;
  int32_t fireTimer;
  int16_t fireCooldown;  // survives a reset
  int32_t hp, maxHp;
  int32_t scoreValue;
  int32_t type;
  double aimAngle;
  double drawAngle;
  int16_t phase;
  uint8_t legFlag;
  uint8_t footLifted, footLiftedPrev;
  int16_t footLift;
  int16_t blendMode, blendValue;
  double drawScale;
  int32_t frame;
  int16_t facing;
  uint8_t drawWhileTurning;
  uint8_t behindWhenLeft, behindWhenRight;
  int32_t brightness;
  int32_t auxValue;
  double auxAccumulator;
  int16_t trigger;
  int32_t work0, work1, work2, work3;
  double value0, value1, value2, value3;
  int16_t shotTestMode;
  uint8_t crushes;
  int16_t damageMode;
  int16_t contactDamage;
  double viewMargin;
  int16_t hitFlash;
};

// Sets every field of the record to its reset value (the spawn scene is the
// current scene); `fireCooldown` and `slot` keep their values.
void ResetEnemyRecord(Enemy& enemy);
void ResetEnemyPartRecord(EnemyPart& part);
void ResetAllEnemies();
void ResetAllEnemyParts();
void DestroyEnemyPool();
void DestroyEnemyPartPool();

// The enemy pool: a fixed array in zero-initialised static storage (every
// record starts free), reset whole when the program ends.
struct EnemyPoolArray {
  Enemy records[kEnemyPoolSize];
  Enemy& operator[](int index) { return records[index]; }
  const Enemy& operator[](int index) const { return records[index]; }
  ~EnemyPoolArray() { DestroyEnemyPool(); }
};

struct EnemyPartPoolArray {
  EnemyPart records[kEnemyPartPoolSize];
  EnemyPart& operator[](int index) { return records[index]; }
  const EnemyPart& operator[](int index) const { return records[index]; }
  ~EnemyPartPoolArray() { DestroyEnemyPartPool(); }
};

inline EnemyPoolArray EnemyPool;
inline EnemyPartPoolArray EnemyPartPool;

// ---- layer bands ------------------------------------------------------------
// Slots 0-187 background, 188-287 and 288-387 the two normal bands, 388-599
// foreground. Each band has a split slot between its lower and upper
// sub-range and high-water marks (one past the highest slot taken since the
// stage load) that keep the per-frame passes short. The stage load resets
// them; a few stages move a split.
inline int16_t Band0Split = 188;
inline int16_t Band1Split = 272;
inline int16_t Band2Split = 372;
inline int16_t Band3Split = 600;
inline int16_t Band0LowerEnd = 0;
inline int16_t Band0UpperEnd = 188;
inline int16_t Band1LowerEnd = 188;
inline int16_t Band1UpperEnd = 272;
inline int16_t Band2LowerEnd = 288;
inline int16_t Band2UpperEnd = 372;
inline int16_t Band3LowerEnd = 388;
inline int16_t Band3UpperEnd = 600;
inline int16_t BandEnd[4] = {0, 188, 288, 388};

// ---- solid blocks -----------------------------------------------------------
// Slots of the enemies registered as solid blocks, -1 for a free entry;
// `SolidEnemyCount` is one past the highest entry ever used since the load.
inline constexpr int kSolidEnemyListSize = 64;
inline int16_t SolidEnemyList[kSolidEnemyListSize] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
inline int16_t SolidEnemyCount = 0;

// ---- enemy missiles and bullets ---------------------------------------------
// Reset every record of the missile (64) and bullet (256) pools.
void ResetAllEnemyMissiles();
void ResetAllEnemyBullets();
