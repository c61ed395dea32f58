// The enemy-side records and their pools: every enemy, ally, lift and
// scripted stage object is an `Enemy` in one of 600 slots; its limbs, guns
// and wheels are `EnemyPart`s in a pool of 2048. The 600 enemy slots are cut
// into four layer bands that are updated and drawn at their own points of the
// world step, and solid blocks register in `SolidEnemyList` so the terrain
// routines treat them as moving terrain. Enemy missiles (64) and bullets
// (256) have their own pools, each cut into two halves so a projectile is
// drawn among the enemies that fired it.
//
// A record is free exactly when its `state` is 0. Resetting one record sets
// every field to its reset value; `fireCooldown` survives it (a slot reused
// within a stage keeps its fire rhythm) and only the reset of a whole pool at
// the stage start clears it, so every run repeats from one game to the next.
//
// Hit circles: radius, x offset, y offset. An enemy's or part's x offset is
// written for the object facing LEFT and negated while `facing` is 2 or 3;
// the centre turns with `bodyAngle` (a part: `drawAngle`) about
// (x, y + `visualOffsetY`). Missiles and bullets turn theirs by `drawAngle`
// and never mirror them.
//
// Stage-set code knows three part fields by other names: what it calls
// `auxValue` (a spare running double) is `auxAccumulator` here; its
// `behindBrightness` (the brightness of a part drawn behind its owner, 192
// when negative) is `auxValue` here; its `enemyTouchTest` (the part counts in
// the enemy-against-enemy touch test) is `crushes` here. Every other field
// has one name.
#pragma once

#include <cstdint>

#include "core/game_state.h"

struct EnemyPart;

inline constexpr int kEnemyPoolSize = 600;
inline constexpr int kEnemyPartPoolSize = 2048;
inline constexpr int kEnemyHitCircles = 16;
inline constexpr int kEnemyPartHitCircles = 6;
inline constexpr int kEnemyBackParts = 29;
inline constexpr int kEnemyFrontParts = 40;
inline constexpr int kEnemyMissilePoolSize = 64;
inline constexpr int kEnemyMissileHitCircles = 4;
inline constexpr int kEnemyBulletPoolSize = 256;
inline constexpr int kEnemyBulletHitCircles = 8;
// The halves of the missile and bullet pools, drawn at their own points of the
// world step.
inline constexpr int16_t kEnemyMissileHalf = kEnemyMissilePoolSize / 2;
inline constexpr int16_t kEnemyBulletHalf = kEnemyBulletPoolSize / 2;
// The hit value of every enemy-side hit test that meets nothing. Shot tests
// count a hit at -1 or more (a target with hit points -1 stops shots without
// being damaged, one below -1 lets them pass); player-contact tests at 0 or more.
inline constexpr int16_t kNoHit = -99;
// A part's `brightness` as the drawing leaves it: full in front of its owner's
// body, dimmed behind it (the parts' behaviours read which side they are on).
inline constexpr int32_t kFrontBrightness = 255;
inline constexpr int32_t kBehindBrightness = 192;

// Enemy states shared by every behaviour; 6 and above belong to each type.
enum EnemyState : int16_t {
  ENEMY_FREE = 0,
  ENEMY_SPAWNED = 1,
  ENEMY_ACTIVE = 2,
  ENEMY_DESTROYED = 3,
  ENEMY_WRECK_FALLING = 4,
  ENEMY_WRECK = 5,
};

// Part states; 4 and above belong to each part type.
enum PartState : int16_t {
  PART_FREE = 0,
  PART_CREATED = 1,
  PART_ACTIVE = 2,
  PART_DESTROYED = 3,
  PART_AFTER_DEATH = 4,
};

enum MissileState : int16_t {
  MISSILE_FREE = 0,
  MISSILE_WAITING = 1,
  MISSILE_FLYING = 2,
  MISSILE_DESTROYED = 3,
  MISSILE_REMOVED = 4,
};

// `type` of an enemy missile. Types 0-3 fly by a behaviour of the current
// AREA and are named by AREA 1's (the other AREAs' are noted); type 4 is the
// pop-up missile of every AREA.
enum EnemyMissileType : int32_t {
  MISSILE_HOMING = 0,    // AREA 2 lobbed, AREA 3 swerving, AREA 4 homing
  MISSILE_BOMB = 1,      // AREA 2 heavy, AREA 3 armoured, AREA 4 fast
  MISSILE_RISER = 2,     // AREA 3 homing, AREA 4 waypoint
  MISSILE_SWERVING = 3,  // AREA 4 waypoint
  MISSILE_POP_UP = 4,
};
// Types 0 to this (not included) have a behaviour of their own in each AREA.
inline constexpr int32_t kAreaMissileTypes = MISSILE_POP_UP;

enum BulletState : int16_t {
  BULLET_FREE = 0,
  BULLET_SPAWNED = 1,
  BULLET_FLYING = 2,
  BULLET_VANISHING = 3,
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
// `pushOutDir` at full strength: both probes, or the direction a spawner or
// set-up gives before the first measurement.
inline constexpr int16_t kPushOutFull = 2;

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
  // Direction of the push out of walls: -1/+1 while one probe lies in a
  // wall, -2/+2 for the direction a spawner or the set-up gives and while
  // both probes lie in walls, 0 once out (never pushed again).
  int16_t pushOutDir;
  // 1 while the push-out's last measurement found both probes inside walls;
  // only such an enemy is untouchable (IsUntouchable). A set-up's ±2 alone
  // is not: an enemy that never runs the push-out (a boss) is hit as ever.
  uint8_t insideWalls;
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
  // 1 while the object holds a must-kill count it took for itself (a
  // generator at work, TakeMustKillHold); the framework gives it back if it
  // frees the object first.
  uint8_t mustKillHeld;
};

// Objects spawned by code have no map cell (-1): they write no tiles and no
// walker hints, so nothing lands in the cells around (0, 0).
inline bool HasMapCell(const Enemy& enemy) { return enemy.mapCol >= 0 && enemy.mapRow >= 0; }

inline bool HasFullPushOut(const Enemy& enemy) {
  return enemy.pushOutDir == kPushOutFull || enemy.pushOutDir == -kPushOutFull;
}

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
  // 1 for a part created into its owner's front list, 0 for the back list:
  // with listSlot it tells which entry of the owner names this part.
  uint8_t inFrontList;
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
  int32_t brightness;  // 192 for parts created into the back list
  // Brightness the part is drawn with when not negative (else 192 behind the
  // body, 255 in front).
  int32_t auxValue;
  double auxAccumulator;
  int16_t trigger;
  int32_t work0, work1, work2, work3;
  double value0, value1, value2, value3;
  // As the enemy's contactMode: 1-2 touches the mech, 2 and above hit by shots.
  int16_t shotTestMode;
  // Counts when the owner crushes or touches other enemies.
  uint8_t crushes;
  // 1 and above: own hit points, takes shots itself (2 also parries the
  // blade); 0 or less: armour, shots on it are paid by the owner's body.
  int16_t damageMode;
  int16_t contactDamage;
  double viewMargin;
  int16_t hitFlash;
};

// An enemy missile, rocket or bomb that has hit points and can be shot down.
struct EnemyMissile {
  double x, y, vx, vy;
  int16_t hitRadius[kEnemyMissileHitCircles];
  int16_t hitOffsetX[kEnemyMissileHitCircles];
  int16_t hitOffsetY[kEnemyMissileHitCircles];
  int16_t state;  // MissileState
  int32_t frameCount;
  int32_t hp;
  int32_t type;  // EnemyMissileType
  double heading;
  int16_t drawAngle;
  int32_t frame;
  int32_t brightness;
  double speed;
  int16_t phaseFlag;
  int32_t phase, pattern, subPhase;
  double param0, param1, param2;
  uint8_t hitsObjects;  // tested against the foreground objects
  int16_t shootable;    // 1-2 touches the mech, 2 and above hit by shots
  int16_t damage;
  // Farther than this outside the view, or outside the map by more, the
  // missile is freed; negative = never.
  double activeMargin;
  // Margin of the on-screen tests of drawing, smoke and the explosion.
  double despawnMargin;
  int16_t hitFlash;
};

// An enemy bullet, beam or debris piece.
struct EnemyBullet {
  int16_t slot;       // own index in EnemyBulletPool
  int16_t ownerSlot;  // enemy slot of the shooter (chooses the pool half)
  EnemyPart* anchorPart;
  EnemyBullet* parentBullet;
  double x, y, vx, vy;
  int16_t hitRadius[kEnemyBulletHitCircles];
  int16_t hitOffsetX[kEnemyBulletHitCircles];
  int16_t hitOffsetY[kEnemyBulletHitCircles];
  int16_t state;  // BulletState
  int32_t frameCount;
  int32_t kind;  // 0-22
  int16_t moveAngle, drawAngle;
  int32_t frame;  // 4-7 flight, 8-11 vanishing, -1 hidden
  double speed;      // after difficulty scaling
  double baseSpeed;  // the speed the spawn was given
  int32_t workA, workB, workC;
  double value0, value1, value2;
  int16_t blendMode, blendValue;
  double drawScale;
  int16_t damage;
  int16_t wallMode;  // 0 passes walls, 1 vanishes at walls, 2 bounces
  uint8_t hurts;
  uint8_t seen;  // 1 once the bullet may be culled
  double cullMargin;
  double onScreenMargin;
  uint8_t attached;  // a beam anchored to a part
  double beamLength;
  double value4, value5;
  double beamOffsetX, beamOffsetY;  // muzzle offset on the anchor part
  double beamEndX, beamEndY;        // -9999: no beam
  int16_t beamPicture;
  int16_t beamWidth;
  double value3;
  double heading;
  double spawnX, spawnY;  // spawn point (muzzle flash)
  int16_t spawnAngle;
  int16_t muzzleFrame;
};

// ---- resets -----------------------------------------------------------------
// Reset one record: every field to its reset value (an enemy's spawn scene is
// the current scene); `fireCooldown` and the enemy's `slot` keep their values.
void ResetEnemyRecord(Enemy& enemy);
void ResetEnemyPartRecord(EnemyPart& part);
void ResetEnemyMissileRecord(EnemyMissile& missile);
void ResetEnemyBulletRecord(EnemyBullet& bullet);
// The pools' reset-one operation.
void ClearEnemy(Enemy& enemy);
void ClearEnemyPart(EnemyPart& part);
void ClearEnemyMissile(EnemyMissile& missile);
void ClearEnemyBullet(EnemyBullet& bullet);
// Reset-all, run at every stage start: also clears `fireCooldown`, and gives
// every enemy (bullet) its own slot number.
void ResetAllEnemies();
void ResetAllEnemyParts();
void ResetAllEnemyMissiles();
void ResetAllEnemyBullets();
// What the pools run when the program ends.
void DestroyEnemyPool();
void DestroyEnemyPartPool();
void DestroyEnemyMissilePool();
void DestroyEnemyBulletPool();

// The pools: fixed arrays in zero-initialised static storage (every record
// starts free), reset whole by `destroy` when the program ends.
template <typename Record, int kSize, void (*destroy)()>
struct RecordPool {
  Record records[kSize];
  Record& operator[](int index) { return records[index]; }
  const Record& operator[](int index) const { return records[index]; }
  ~RecordPool() { destroy(); }
};

using EnemyPoolArray = RecordPool<Enemy, kEnemyPoolSize, DestroyEnemyPool>;
using EnemyPartPoolArray = RecordPool<EnemyPart, kEnemyPartPoolSize, DestroyEnemyPartPool>;
using EnemyMissilePoolArray =
    RecordPool<EnemyMissile, kEnemyMissilePoolSize, DestroyEnemyMissilePool>;
using EnemyBulletPoolArray = RecordPool<EnemyBullet, kEnemyBulletPoolSize, DestroyEnemyBulletPool>;

inline EnemyPoolArray EnemyPool;
inline EnemyPartPoolArray EnemyPartPool;
inline EnemyMissilePoolArray EnemyMissilePool;
inline EnemyBulletPoolArray EnemyBulletPool;

// ---- layer bands ------------------------------------------------------------
// Slots 0-187 background (drawn among the scenery; never touch the mech or
// take shots), 188-287 and 288-387 the two normal bands, 388-599 foreground.
// Each band has a split slot between its lower and upper sub-range and
// high-water marks (one past the highest slot taken since the stage load)
// that keep the per-frame passes short; a mark never falls during a stage.
// The stage load resets them; a few stages move a split.
enum LayerBand : int16_t {
  BAND_BACKGROUND = 0,
  BAND_NORMAL_A = 1,
  BAND_NORMAL_B = 2,
  BAND_FOREGROUND = 3,
};
inline constexpr int16_t kBandFirstSlot[4] = {0, 188, 288, 388};
inline constexpr int16_t kBandEndSlot[4] = {188, 288, 388, 600};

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
// Every split and mark back to its value at the start of a stage.
void ResetLayerBands();

// The used slots of bands 1 and 2, skipping the gaps between each lower mark
// and its split and between band 1's mark and band 2; stops early when visit
// returns false.
template <typename Visit>
void ForEachMainBandSlot(Visit visit) {
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < BandEnd[2]; ++slot) {
    if (slot >= Band1LowerEnd && slot < Band1Split) slot = Band1Split;
    if (slot >= BandEnd[1] && slot < kBandFirstSlot[BAND_NORMAL_B]) slot = kBandFirstSlot[BAND_NORMAL_B];
    if (slot >= Band2LowerEnd && slot < Band2Split) slot = Band2Split;
    if (slot >= BandEnd[2] || slot >= kEnemyPoolSize) break;
    if (!visit(EnemyPool[slot])) return;
  }
}
// The used slots of the foreground band, skipping the empty middle between
// its lower mark and its split.
template <typename Visit>
void ForEachForegroundSlot(Visit visit) {
  for (int slot = kBandFirstSlot[BAND_FOREGROUND]; slot < BandEnd[3]; ++slot) {
    if (slot >= Band3LowerEnd && slot < Band3Split) slot = Band3Split;
    if (slot >= BandEnd[3] || slot >= kEnemyPoolSize) break;
    visit(EnemyPool[slot]);
  }
}

// A spawn code is band x 64 + type; codes of 192 and more are band 3
// (type = code - 192). Negative codes count by their size.
inline constexpr int32_t kSpawnCodesPerBand = 64;
inline constexpr int32_t SpawnCode(int32_t band, int32_t type) {
  return band * kSpawnCodesPerBand + type;
}
int16_t GetSpawnCodeBand(int32_t code);

// A free enemy slot for a (positive) spawn code: the band's lower sub-range
// [first + startOffset, split) or upper one [split + startOffset, end), its
// first free slot. A negative param asks for the fixed slot range start -
// param, taken free or not; a fixed slot outside its band gives null and
// touches nothing. The chosen record's `slot` is set to its index.
Enemy* FindFreeEnemySlot(int32_t code, int16_t param, uint8_t upperSubRange, int16_t startOffset);
// The first free part of all 2048 (index -1 and null when none).
EnemyPart* FindFreeEnemyPartSlot(int16_t& index);
// The first free missile of [first, end), or null.
EnemyMissile* FindFreeEnemyMissileSlot(int16_t first, int16_t end);
// The first free bullet of [first, end) (index -1 and null when none).
EnemyBullet* FindFreeEnemyBulletSlot(int16_t first, int16_t end, int16_t& index);

// The part an entry of an enemy's part list names, or null for an empty (-1)
// or bad entry and for a part that now belongs to another enemy.
EnemyPart* GetListedPart(const Enemy& owner, int16_t entry);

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
// Every entry free and the count 0, as at the start of a stage.
void ResetSolidEnemyList();

// `solidKind` = kind. A solid block (kind 2) takes the first free list entry
// and lets every shot through (hit points -99); with the list full it is
// freed (state 0). A crushable body (kind 1) takes no entry.
void RegisterSolidEnemy(Enemy& enemy, int16_t kind);
// Gives the list entry back, for a freed (state 0) solid block only.
void UnregisterSolidEnemy(Enemy& enemy);

// ---- set-up routines of every enemy behaviour -------------------------------

// 100 x floor(sqrt(hp)), at least 100.
int32_t ComputeKillScore(int32_t hp);
// `hp` = `maxHp` = hp; with hp >= 0 and scored, the kill score as well
// (otherwise the score stays as it was).
void SetEnemyHitPoints(Enemy& enemy, int32_t hp, uint8_t scored);
// Circle index 0-15 (others ignored); offsets for the left-facing pose.
void SetEnemyHitCircle(Enemy& enemy, int16_t index, int16_t radius, int16_t dx, int16_t dy);
// Terrain box and contact box alike; a negative probe takes the half width.
void SetEnemyBodyBox(Enemy& enemy, int16_t halfWidth, int16_t up, int16_t down, int16_t probe);

// ---- must-kill counts -------------------------------------------------------
// A generator that holds the gates and scroll locks shut while it works takes
// one count of MustKillCount for itself and gives it back when it ends.
void TakeMustKillHold(Enemy& enemy);
void ReleaseMustKillHold(Enemy& enemy);
// An enemy ends for the must-kill rule: its count (and a held one) leave
// MustKillCount, MustKillEnded is raised and the scroll unlock is applied.
void EndMustKill(Enemy& enemy);

// Frees an enemy for good: the parts of both lists that are still its own,
// its solid-list entry and any must-kill count it still holds are released,
// then the record is reset (state 0).
void ReleaseEnemy(Enemy& enemy);
