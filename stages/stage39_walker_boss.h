// Stage 39: the walker at the right of the arena whose floor is six
// breakable blocks. The walker keeps its distance from the mech (520 px for
// 900 frames, 440 for the next 900; it walks straight at a mech that has
// got past x 544, and never goes left of x 448 otherwise), changes its way
// only between steps and stands 8 frames at each completed step. Both
// forearms fire large shells; the front forearm now and then raises its
// shell gun and lobs a falling shell; every 480 frames the front shoulder
// either rains mortar shells on the floor from its turret or sweeps its twin
// gun. A mortar shell lands on the floor block under it, burns there for 32
// frames and bursts into a column of eight fire blobs: one burst cracks a
// block, the next breaks it, and later shells fall through the hole. The
// body, legs and arms stop shots unharmed: only the core (28000) kills the
// walker, whose wreck falls, lands with a quake, stops the music and clears
// the enemy bullets for 16 frames. The large shell also serves stage 42.
//
// Stage-script values on stage 39:
//   StageEventFlags[i]  the damage count of floor block i (-1 until a shell
//                       first bursts on it; 1 cracked, 2 and up broken).
//                       Block i stands at map column 3 x i (columns 0, 3,
//                       ... 15) and covers its column and the ones either
//                       side.
#pragma once

#include <cstdint>

#include "enemies/part_tree.h"
#include "world/enemy_pools.h"

inline constexpr int16_t kStage39 = 39;
inline constexpr int16_t kStage39WalkerType = 24;  // enemy types
inline constexpr int16_t kStage39FloorBlockType = 25;
inline constexpr int16_t kStage39LegType = 24;  // part types
inline constexpr int16_t kStage39ToeType = 25;
inline constexpr int16_t kStage39ArmType = 26;
inline constexpr int16_t kStage39ShellGunType = 27;
inline constexpr int16_t kStage39TurretType = 28;
inline constexpr int16_t kStage39TwinGunType = 29;
inline constexpr int16_t kStage39CoreType = 30;
inline constexpr int16_t kStage39GlowType = 31;
inline constexpr int32_t kStage39MortarKind = 16;  // bullet kinds
inline constexpr int32_t kStage39FireBlobKind = 17;
inline constexpr int32_t kStage39FallingShellKind = 18;
inline constexpr int32_t kStage39FireBlobKindB = 19;
inline constexpr int32_t kStage39LargeShellKind = 20;

inline constexpr int32_t kStage39CoreHp = 28000;
// The floor: six blocks, block i at map column 3 x i; the mortar shells come
// to rest on the blocks' top at y 576 and are gone below y 704.
inline constexpr int kStage39FloorBlocks = 6;
inline constexpr int16_t kStage39BlockColumnStep = 3;
inline constexpr double kStage39FloorTopY = 576;
inline constexpr double kStage39ShellGoneY = 704;
// The walker keeps to the right of this x, and walks at a mech past the
// other one.
inline constexpr double kStage39WalkerLeftmostX = 448;
inline constexpr double kStage39ChargeFromX = 544;
// Its pacing: 900 frames 520 px from the mech, then 900 frames 440 px.
inline constexpr int32_t kStage39PacingCycle = 1800;
inline constexpr double kStage39FarDistance = 520;
inline constexpr double kStage39NearDistance = 440;
inline constexpr double kStage39WalkSpeed = 3.3;
// The front shoulder's special moves: at this remainder of every 480 frames.
inline constexpr int32_t kStage39MoveCycle = 480;
inline constexpr int32_t kStage39MoveAt = 360;

// Where the walker keeps its parts.
inline constexpr int16_t kStage39BackShoulderSlot = 0;
inline constexpr int16_t kStage39BackShellGunSlot = 1;
inline constexpr int16_t kStage39BackForearmSlot = 2;
inline constexpr int16_t kStage39BackHipSlot = 3;
inline constexpr int16_t kStage39BackShinSlot = 4;
inline constexpr int16_t kStage39BackLowerLegSlot = 5;
inline constexpr int16_t kStage39CoreSlot = 8;  // back
inline constexpr int16_t kStage39GlowSlot = 9;  // back
inline constexpr int16_t kStage39FrontHipSlot = 0;
inline constexpr int16_t kStage39FrontShinSlot = 1;
inline constexpr int16_t kStage39FrontLowerLegSlot = 2;
inline constexpr int16_t kStage39FrontShoulderSlot = 5;
inline constexpr int16_t kStage39TurretSlot = 6;
inline constexpr int16_t kStage39FrontShellGunSlot = 7;
inline constexpr int16_t kStage39FrontForearmSlot = 8;
inline constexpr int16_t kStage39TwinGunSlot = 9;
inline constexpr int kStage39WalkerPartCount = 20;
// In the order the walker builds them (every parent before its children);
// a row's parameter is the part's start frame (its role).
extern const PartTreeRow kStage39WalkerParts[kStage39WalkerPartCount];

// The roles of the leg segments and of the arm parts, by their parameter.
enum Stage39LegRole : int32_t { STAGE39_HIP = 0, STAGE39_SHIN = 1, STAGE39_LOWER_LEG = 2 };
enum Stage39ArmRole : int16_t { STAGE39_SHOULDER = 0, STAGE39_FOREARM = 1 };

// The front shoulder's special move (its work0): the part that carries it
// out sets it back to none.
enum Stage39SpecialMove : int32_t {
  STAGE39_NO_MOVE = 0,
  STAGE39_TWIN_GUN_SWEEP = 1,
  STAGE39_MORTAR_VOLLEYS = 2,
};
// A forearm's raise of its shell gun (its work0).
enum Stage39Raise : int32_t {
  STAGE39_NOT_RAISED = 0,
  STAGE39_RAISING = 1,
  STAGE39_RAISED = 2,  // the shell gun fires
};
// A mortar shell's flight (its workA).
enum Stage39MortarStep : int32_t {
  STAGE39_MORTAR_RISING = 0,
  STAGE39_MORTAR_FALLING = 1,
  STAGE39_MORTAR_LANDED = 2,
  STAGE39_MORTAR_BURSTING = 3,   // its burst not yet made
  STAGE39_MORTAR_BURST_MADE = 4,
};

// What the set's records keep in their scratch fields.
// The walker: 1 while it may choose a new way to walk.
inline int32_t& Stage39WalkerMayTurn(Enemy& walker) { return walker.work0; }
inline int32_t Stage39WalkerMayTurn(const Enemy& walker) { return walker.work0; }
// A shoulder: its special move; the front one counts the moves it started.
inline int32_t& Stage39ShoulderMove(EnemyPart& shoulder) { return shoulder.work0; }
inline int32_t Stage39ShoulderMove(const EnemyPart& shoulder) { return shoulder.work0; }
inline int32_t& Stage39MovesStarted(EnemyPart& shoulder) { return shoulder.work1; }
// A forearm: its raise, and the special move of its shoulder it saw.
inline int32_t& Stage39ForearmRaise(EnemyPart& forearm) { return forearm.work0; }
inline int32_t Stage39ForearmRaise(const EnemyPart& forearm) { return forearm.work0; }
inline int32_t& Stage39ForearmSeenMove(EnemyPart& forearm) { return forearm.work1; }
// The turret: its swing, the frames since it swung out, and its volleys
// (0-7, wrapping), which turn each volley's angles a unit further.
inline double& Stage39TurretSwing(EnemyPart& turret) { return turret.value0; }
inline double Stage39TurretSwing(const EnemyPart& turret) { return turret.value0; }
inline int32_t& Stage39TurretOutFrames(EnemyPart& turret) { return turret.work0; }
inline int32_t& Stage39TurretVolleys(EnemyPart& turret) { return turret.work1; }
inline int32_t Stage39TurretVolleys(const EnemyPart& turret) { return turret.work1; }
// The twin gun: its sweep away from its aim.
inline double& Stage39TwinGunSweep(EnemyPart& gun) { return gun.value0; }
inline double Stage39TwinGunSweep(const EnemyPart& gun) { return gun.value0; }
// A floor block: 1 once it has cracked.
inline int32_t& Stage39BlockCracked(Enemy& block) { return block.work0; }
// A mortar shell: its step, the map column it lands in, its frames on the
// floor, and the x it falls at.
inline int32_t& Stage39MortarStep(EnemyBullet& shell) { return shell.workA; }
inline int32_t Stage39MortarStep(const EnemyBullet& shell) { return shell.workA; }
inline int32_t& Stage39MortarColumn(EnemyBullet& shell) { return shell.workB; }
inline int32_t Stage39MortarColumn(const EnemyBullet& shell) { return shell.workB; }
inline int32_t& Stage39MortarLandedFrames(EnemyBullet& shell) { return shell.workC; }
inline double& Stage39MortarLandingX(EnemyBullet& shell) { return shell.value0; }
inline double Stage39MortarLandingX(const EnemyBullet& shell) { return shell.value0; }

// The floor block whose three columns hold map column `col`, -1 where there
// is none (left of the floor, right of it, or off the map).
int Stage39FloorBlockUnder(int32_t col);
// The floor block standing at map column `col` (block i at 3 x i: the
// column divided by 3), -1 where that is not one of the six.
int Stage39FloorBlockAt(int32_t col);
// True once floor block i has taken two bursts; never for "no block".
bool IsStage39FloorBlockBroken(int block);
// The map column a mortar shell fired along `angle` from x lands in, before
// the random scatter of the angles whose volley draws one (`scatter`: the
// draw, 0-159).
int32_t Stage39MortarColumnFor(double x, int16_t angle, int32_t scatter);

void UpdateStage39WalkerBoss(Enemy& walker);           // enemy type 24
void UpdateStage39BreakableBlock(Enemy& block);        // enemy type 25
void UpdateStage39BossLegPart(EnemyPart& part);        // part type 24
void UpdateStage39BossFootPart(EnemyPart& part);       // part type 25
void UpdateStage39BossArmGunPart(EnemyPart& part);     // part type 26
void UpdateStage39BossGunPart(EnemyPart& part);        // part type 27
void UpdateStage39BossTurretPart(EnemyPart& part);     // part type 28
void UpdateStage39BossAimedGunPart(EnemyPart& part);   // part type 29
void UpdateStage39BossCorePart(EnemyPart& part);       // part type 30
void UpdateStage39BossVentPart(EnemyPart& part);       // part type 31
void UpdateStage39MortarBullet(EnemyBullet& bullet);        // bullet kind 16
void UpdateStage39FireBullet(EnemyBullet& bullet);          // bullet kinds 17, 19
void UpdateStage39FallingShellBullet(EnemyBullet& bullet);  // bullet kind 18
void UpdateStage39LargeBullet(EnemyBullet& bullet);         // bullet kind 20 (stages 39, 42)

void RegisterStage39WalkerBoss();
