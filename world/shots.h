// The shot pool: every shot the player fires (bullets, pellets, grenades and
// their blasts, rockets, missiles, the lightning beam with its segments, the
// rail shot with its trail, the blade slash) and every blast or slow shot that
// enemies make, in 193 slots kept as parallel arrays.
//
// Slots: 0-47 the player's guns (the shotgun takes blocks of ten at 0, 10,
// 20, 30 or 40), 48-71 grenades and rockets, 72-95 their blasts (the shot's
// slot + 24) and rail trails, 96 the blade slash, 97-192 shots and blasts
// made by enemies.
//
// Damage rings: each shot carries up to eight circles (`ringRadius` 0 ends
// the list). A ring's centre is the shot position turned out by
// (`ringDistance`, `ringSide`) at `drawAngle`; it touches a circle when the
// sum of the radii squared exceeds the squared distance of the centres. A hit
// deals trunc(`damage` x `ringFactor`) of the lowest ring that touches.
//
// Enemies, parts and missiles test the slots whose `state` is not 0 and whose
// `hitsEnemies` is 1 with HitTestShotRings (or, for a `beam`, the line from
// (`x`, `y`) along `drawAngle` for `beamLength`); a `projectile` ends at its
// first hit (`state` 3) unless it is `piercing`; a `bladeHit` pushes parts
// back. A shot that asks for a target (`beamHitState` 1) is offered points
// through RecordBeamHit.
#pragma once

#include <cstdint>

inline constexpr int kShotPoolSize = 193;
inline constexpr int kShotRings = 8;
// Slot ranges of the pool.
inline constexpr int16_t kPlayerGunSlotsEnd = 48;   // 0-47 guns
inline constexpr int16_t kHeavyShotSlotsFirst = 48;  // 48-71 grenades and rockets
inline constexpr int16_t kHeavyShotSlotsEnd = 72;
inline constexpr int16_t kBlastSlotOffset = 24;      // 72-95 their blasts
inline constexpr int16_t kRailTrailSlotsFirst = 48;  // 48-95 rail trails
inline constexpr int16_t kRailTrailSlotsEnd = 96;
inline constexpr int16_t kBladeSlot = 96;
inline constexpr int16_t kPlayerShotSlotsEnd = 97;  // 0-96 the player's
inline constexpr int16_t kHostileShotSlotsFirst = 97;
inline constexpr int16_t kHostileShotSlotsEnd = 193;

// `state` of a slot.
enum ShotState : int32_t {
  SHOT_FREE = 0,
  SHOT_SPAWNED = 1,  // the kind sets itself up on its next update
  SHOT_ACTIVE = 2,
  SHOT_IMPACT = 3,
  SHOT_DONE = 4,  // kind-specific end: a blast, impact or trail runs out
};

// `kind` of a slot.
enum ShotKind : int32_t {
  RIFLE_BULLET = 0,
  GRENADE = 1,
  GRENADE_BLAST = 2,
  BLAST = 3,
  SHOTGUN_PELLET = 4,
  LIGHTNING_BEAM = 5,
  BEAM_SEGMENT = 6,
  ROCKET = 7,
  RAIL_SHOT = 8,
  RAIL_TRAIL = 9,
  BLADE_SLASH = 10,
  MISSILE = 11,
  HANDGUN_BULLET = 12,
  HOSTILE_SHOT = 13,
  BLADE_SLASH_REVERSE = 14,
  HOSTILE_BLAST = 15,
};

// One entry per slot in every array. The reset values are ResetShot's.
struct ShotPool {
  int32_t state[kShotPoolSize];  // ShotState
  int32_t kind[kShotPoolSize];   // ShotKind
  // Player shots carry the weapon level + 1 (1-3); rocket blasts 4-6. Reset 1.
  int16_t level[kShotPoolSize];
  double x[kShotPoolSize];
  double y[kShotPoolSize];
  // Direction of motion; angle of the picture and of the rings.
  int16_t moveAngle[kShotPoolSize];
  int16_t drawAngle[kShotPoolSize];
  // Damage per hit, multiplied by the ring's factor.
  int32_t damage[kShotPoolSize];
  double speed[kShotPoolSize];
  double vx[kShotPoolSize];
  double vy[kShotPoolSize];
  // The damage rings; a radius of 0 ends the list. Factor reset 1.0.
  int16_t ringRadius[kShotPoolSize][kShotRings];
  double ringDistance[kShotPoolSize][kShotRings];
  int16_t ringSide[kShotPoolSize][kShotRings];
  double ringFactor[kShotPoolSize][kShotRings];
  // The shot is tested against the mech's hit circles.
  uint8_t hurtsPlayer[kShotPoolSize];
  // Off-screen margin beyond which a projectile ends; -1 never.
  double cullMargin[kShotPoolSize];
  // Off-screen margin of drawing.
  double viewMargin[kShotPoolSize];
  // The projectile ended off screen: its impact spawns no effect.
  uint8_t culledOffScreen[kShotPoolSize];
  // Frames lived, +1 per update, wrapping at 268,435,455.
  int32_t frameCount[kShotPoolSize];
  // Picture frame: 4 in flight, 8-11 impact, -1 hidden.
  int32_t frame[kShotPoolSize];
  // 0 no blending, 1 additive, 2 alpha; blend value 0-255.
  int16_t blendMode[kShotPoolSize];
  int16_t blendValue[kShotPoolSize];
  // Scale of the picture in percent. Reset 100.
  double drawScale[kShotPoolSize];
  // Scale of the muzzle flash at the gun, and from the third frame on of the
  // shot's own picture.
  double muzzleFlashScale[kShotPoolSize];
  // Given at spawn; kinds reuse it (blast timer, beam parent, blade phase,
  // missile base angle).
  int16_t spawnParam[kShotPoolSize];
  int16_t subCounter[kShotPoolSize];
  // Blast size factor (blasts); the travelled x of a hostile shot, a
  // missile's homing flag.
  double blastScale[kShotPoolSize];
  double value0[kShotPoolSize];
  double value1[kShotPoolSize];
  double value2[kShotPoolSize];
  double value3[kShotPoolSize];
  // A projectile ends on terrain and solid enemies. Reset 1.
  uint8_t hitsTerrain[kShotPoolSize];
  // Culled off screen, ends at its first hit. Reset 1.
  uint8_t projectile[kShotPoolSize];
  // Hits push parts back (the blade).
  uint8_t bladeHit[kShotPoolSize];
  // Enemies, parts and missiles test this shot. Reset 1.
  uint8_t hitsEnemies[kShotPoolSize];
  // Group of the shot; blasts inherit their shot's. Reset -1.
  int16_t groupId[kShotPoolSize];
  // 1 when the gun's muzzle was clear of terrain at firing; an ACTIVE shot
  // with 0 bursts at once. Reset 1.
  uint8_t muzzleClear[kShotPoolSize];
  // Muzzle offset from the gun pivot; muzzleSide is muzzleSideRaw with the
  // facing's sign, recomputed every frame. muzzleSideRaw survives a reset.
  double muzzleDistance[kShotPoolSize];
  double muzzleSide[kShotPoolSize];
  double muzzleSideRaw[kShotPoolSize];
  // Angle added to the aim when the shot was fired.
  int16_t muzzleAngleOffset[kShotPoolSize];
  // Muzzle flash picture 0-3; 4 and above none (99 and 100 = never).
  int16_t muzzleFlashFrame[kShotPoolSize];
  // The impact has begun.
  uint8_t impactDone[kShotPoolSize];
  // Width of a beam; 1 or more exempts the shot from the off-screen, terrain
  // and player tests.
  int16_t beamWidth[kShotPoolSize];
  // Enemies test the line from (x, y) along drawAngle for beamLength.
  uint8_t beam[kShotPoolSize];
  double beamLength[kShotPoolSize];
  // Far end of the beam; start point of the rail trail.
  double beamEndX[kShotPoolSize];
  double beamEndY[kShotPoolSize];
  // Slot of the beam or rail shot a segment or trail belongs to. Reset -1.
  int16_t parentSlot[kShotPoolSize];
  // Target record of a homing missile: 1 asking, 2 a point was recorded.
  int16_t beamHitState[kShotPoolSize];
  double beamHitX[kShotPoolSize];
  double beamHitY[kShotPoolSize];
  // The shot does not end when it hits an enemy (rail).
  uint8_t piercing[kShotPoolSize];
  // Brightness of the rail trail.
  int16_t trailAlpha[kShotPoolSize];
};

inline ShotPool Shots;

// What the shot kinds keep in their slots' scratch fields.
// The homing missile: the turn it makes while it lines up on its base angle
// or its target, the turn it is allowed now, how tight the turn may grow once
// it has flown 180 frames, and how fast it tightens toward that.
inline double& MissileBaseTurn(int16_t slot) { return Shots.value0[slot]; }
inline double& MissileTurn(int16_t slot) { return Shots.value1[slot]; }
inline double& MissileTightestTurn(int16_t slot) { return Shots.value2[slot]; }
inline double& MissileTurnGain(int16_t slot) { return Shots.value3[slot]; }
// The hostile shot: the distance it has travelled in y (blastScale keeps x).
inline double& HostileShotTravelledY(int16_t slot) { return Shots.value0[slot]; }
// A blast: how fast it grows toward its full scale, and that scale.
inline double& BlastGrowth(int16_t slot) { return Shots.value0[slot]; }
inline double& BlastFullScale(int16_t slot) { return Shots.value1[slot]; }

// ResetShot for every slot (before each stage).
void ResetAllShots();
// Every array of the slot to its reset value. Slots outside 0-192 are ignored.
void ResetShot(int16_t slot);
// Resets the slot and spawns a shot there (state 1, moveAngle = drawAngle =
// angle wrapped, frame 4). Slots outside 0-192 are refused.
void SpawnShotAt(int16_t slot, int32_t kind, int16_t level, double x, double y, int16_t angle,
                 int16_t spawnParam, double blastScale, int16_t group);
// Spawns a player shot at the gun's muzzle: the gun pivot turned out by
// (muzzleDistance, muzzleSide with the facing's sign) at the aim, flying at
// the aim + angleOffset.
void FirePlayerShot(int16_t slot, int32_t kind, int16_t level, double muzzleDistance,
                    double muzzleSide, int16_t angleOffset);
// The first free slot of 97-192 gets the shot; nothing when all are taken.
// value is the blast scale of a blast, the distance already travelled of a
// hostile shot.
void SpawnHostileShot(int32_t kind, double x, double y, int16_t angle, double value);
void SetShotRing(int16_t slot, int16_t ring, int16_t radius, double distance, int16_t side,
                 double factor);
// Centre of a damage ring (0 for a slot or ring outside the pool).
double GetShotRingX(int16_t slot, int16_t ring);
double GetShotRingY(int16_t slot, int16_t ring);
// The lowest ring index whose circle touches the circle (x, y, radius), or
// -1; always -1 while the mech's death count runs.
int16_t HitTestShotRings(double x, double y, double radius, int16_t slot);
// Offers a target point to a shot that asks for one (a homing missile).
void RecordBeamHit(int16_t slot, double x, double y);
// Whether RecordBeamHit would take the point: the shot asks for a target and
// holds none yet, or the point lies nearer than the one it holds. A point it
// would not take need not be checked for sight.
bool WouldTakeBeamHit(int16_t slot, double x, double y);

// Steps the kinds share.
// The muzzle flash advances every second frame.
void TickShotCounter(int16_t slot);
// The impact animation (frames 8-11) with an effect of the kind at the shot
// (none for a negative kind, or when the shot ended off screen); frees the
// slot after frame 11.
void AnimateShotImpact(int16_t slot, int16_t effectKind);
// A blast growing from scale s0 to s1 (percent) for 32 frames, dealing dmg
// fading linearly through its eight rings on odd frames.
void UpdateBlastRings(int16_t slot, double s0, double s1, int32_t dmg);

// Updates (and first draws) the shots of slots [first, end).
void UpdateShotRange(int16_t first, int16_t end);
