// Stage 39: the walker with its legs, toes, arms, shell guns, turret, twin
// gun, core and glow; its mortar shells, fire blobs, falling shells and
// large shells; the floor blocks that crack and break under the mortar.
#include "stages/stage39_walker_boss.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage42_set.h"
#include "stages/kit/breakable_block.h"
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/terrain.h"
#include "world/view.h"

// The walker, built from its back arm, back leg, core and glow behind the
// body, and its front leg, front arm, turret and twin gun before it. Each
// leg hangs hip, shin and lower leg in a chain with two toes on the lower
// leg; each forearm hangs from its shoulder and carries a shell gun; the
// turret and the twin gun sit on the front shoulder.
const PartTreeRow kStage39WalkerParts[kStage39WalkerPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, role
    {PartList::kBack, kStage39BackShoulderSlot, kStage39ArmType, 20, -96, 256, -1, STAGE39_SHOULDER},
    {PartList::kBack, kStage39BackForearmSlot, kStage39ArmType, 65, 0, 512, kStage39BackShoulderSlot,
     STAGE39_FOREARM},
    {PartList::kBack, kStage39BackShellGunSlot, kStage39ShellGunType, 160, -50, 512,
     kStage39BackForearmSlot, 0},
    {PartList::kBack, kStage39BackHipSlot, kStage39LegType, 0, 0, 256, -1, STAGE39_HIP},
    {PartList::kBack, kStage39BackShinSlot, kStage39LegType, 108, 0, 256, kStage39BackHipSlot,
     STAGE39_SHIN},
    {PartList::kBack, kStage39BackLowerLegSlot, kStage39LegType, 116, 0, 256, kStage39BackShinSlot,
     STAGE39_LOWER_LEG},
    {PartList::kBack, 6, kStage39ToeType, 39, 33, 0, kStage39BackLowerLegSlot, 0},
    {PartList::kBack, 7, kStage39ToeType, 39, -39, 0, kStage39BackLowerLegSlot, 1},
    {PartList::kBack, kStage39CoreSlot, kStage39CoreType, -59, -112, 0, -1, 0},
    {PartList::kBack, kStage39GlowSlot, kStage39GlowType, -59, -112, 0, -1, 0},
    {PartList::kFront, kStage39FrontHipSlot, kStage39LegType, 0, 0, 768, -1, STAGE39_HIP},
    {PartList::kFront, kStage39FrontShinSlot, kStage39LegType, 108, 0, 768, kStage39FrontHipSlot,
     STAGE39_SHIN},
    {PartList::kFront, kStage39FrontLowerLegSlot, kStage39LegType, 116, 0, 768,
     kStage39FrontShinSlot, STAGE39_LOWER_LEG},
    {PartList::kFront, 3, kStage39ToeType, 39, 33, 0, kStage39FrontLowerLegSlot, 0},
    {PartList::kFront, 4, kStage39ToeType, 39, -39, 0, kStage39FrontLowerLegSlot, 1},
    {PartList::kFront, kStage39FrontShoulderSlot, kStage39ArmType, 20, -96, 256, -1,
     STAGE39_SHOULDER},
    {PartList::kFront, kStage39TurretSlot, kStage39TurretType, -39, -11, 512,
     kStage39FrontShoulderSlot, 0},
    {PartList::kFront, kStage39FrontForearmSlot, kStage39ArmType, 65, 0, 512,
     kStage39FrontShoulderSlot, STAGE39_FOREARM},
    {PartList::kFront, kStage39FrontShellGunSlot, kStage39ShellGunType, 160, -50, 512,
     kStage39FrontForearmSlot, 0},
    {PartList::kFront, kStage39TwinGunSlot, kStage39TwinGunType, 0, 0, 512,
     kStage39FrontShoulderSlot, 0},
};

namespace {

// ---- the walker ------------------------------------------------------------------

constexpr HitCircleRow kWalkerCircles[] = {{85, 32, -94}, {30, -29, 18}, {45, -44, -152}, {13, -60, -61}};
// The body's margins, body box and push width, all applied once in SetUpWalker. The box's down
// extent also sets where it stands: SetUpWalker adds 16 - 32 = -16 to y, so the box's bottom meets
// the bottom of its map cell.
constexpr double kStage39WalkerViewMargin = 192;
constexpr int16_t kStage39WalkerHalfWidth = 8;
constexpr int16_t kStage39WalkerBoxUp = 16;
constexpr int16_t kStage39WalkerBoxDown = 32;
constexpr int16_t kWalkerContactHalfWidth = 24;
constexpr double kApproachMargin = 16;  // its standing point stays this far inside the view
constexpr double kArrival = 16;         // it stands within this of its standing point
// Passed as the turn step to MoveGroundEnemy on every walking frame.
constexpr int16_t kWalkerTurnStep = 8;
// The pitch target is clamped to 512 plus or minus 64, then turned by 512. A mech at 512 leaves
// the body level at 0; a mech at 600 is held to 576, giving 1088, which wraps to 64.
constexpr int16_t kTiltArcStart = 448, kTiltArcEnd = 576;
// The pitch turns this much per frame, so swinging through the full 64 takes 160 frames.
constexpr double kTiltTurn = 0.4;
constexpr int16_t kStepPause = 1;  // the hip's step timer on the frame the walker may turn again
constexpr double kStage39WreckLift = 0.048f;  // the wreck falls at a net 0.072 a frame
constexpr int32_t kStage39WreckSmokeEvery = 16;

// ---- the parts -------------------------------------------------------------------

constexpr HitCircleRow kHipCircles[] = {{32, 0, 0}, {32, 48, 0}, {32, 96, 0}};
constexpr HitCircleRow kShinCircles[] = {{32, 32, 0}, {32, 64, 0}, {32, 96, 0}};
constexpr HitCircleRow kLowerLegCircles[] = {{32, 16, 0}, {16, 48, -48}, {16, 48, 48}};
constexpr HitCircleRow kToeCircles[] = {{7, -71, 2}, {12, -46, -2}, {16, -16, -6}};
constexpr int16_t kLegViewMargin = 160;
constexpr int16_t kLowerLegViewMargin = 128;
// Stored as the lower leg's FootLength; the hip and shin never get it.
constexpr double kLowerLegProbe = 46;
// One stride setting shared by every leg segment. It is handed to StrideLegSegment whether the
// segment is active or destroyed.
constexpr LegPairStride kStride = {24, 10, 205, 269, 64, 16, 8};
// After death each hip turns toward angle 0 by 2 a frame. Each shin sways around 512 with a period
// of 10, taking its attach x plus 40 as its first argument.
constexpr double kDeadHipTurn = 2;
constexpr int16_t kDeadShinSwayExtra = 40;
constexpr int16_t kDeadShinSwayPeriod = 10;
constexpr int16_t kDeadShinSwayAngle = 512;

constexpr double kToeViewMargin = 96;
// Toes flatten toward 0 at 8 a frame while their foot is down and curl at 2 a frame while it is
// lifted, so they land faster than they rise.
constexpr double kToeDownTurn = 8, kToeUpTurn = 2;

constexpr double kStage39ArmViewMargin = 192;
// The shoulder's rest angle, set at set-up. During a special move the shoulder seeks it again at 4
// a frame; aiming at the mech uses the slower 2.
constexpr int16_t kShoulderRestAim = 256;
constexpr double kShoulderAimTurn = 2, kShoulderRestTurn = 4;
// Gate clocks for the forearms, each scaled by difficulty. The front forearm may start a raise
// when its fire timer is a multiple of 360 and a shot when it is a multiple of 180. The back
// forearm shoots 90 into the 180 cycle, halfway between the front arm's shots when unscaled.
constexpr int32_t kRaiseInterval = 360;
constexpr int32_t kFrontShotInterval = 180;
constexpr int32_t kBackShotOffset = 90;
// Each gate also needs TryStartPartFireCooldown to accept this 30-frame cooldown before it starts
// anything.
constexpr int16_t kArmCooldown = 30;
// A shot starts only while the forearm's aim is within 64 of its target.
constexpr double kShotWithinAim = 64;
// The shot's timeline on the trigger: it counts up from 1 and the shell leaves on 16. From 32 the
// arm turns back, and past 63 the trigger returns to 0.
constexpr int16_t kShotAt = 16;
constexpr int16_t kShotCountEnd = 32;
constexpr int16_t kShotRecoveryEnd = 63;
// During recovery the forearm turns at 1.6 a frame toward the target minus 64.
constexpr double kShotRecoveryTurn = 1.6;
constexpr double kShotRecoveryAim = 64;
// The forearm's muzzle, 154 along and -11 across its aim, where the large shell appears.
constexpr double kLargeShellAlong = 154, kLargeShellAcross = -11;
constexpr double kLargeShellSpeed = 3.2;
constexpr double kArmRecoil = 32;
// Margins passed to SpawnEnemyBullet: 16 for straight shots, 640 for shells that leave the view
// and may come back down.
constexpr double kNarrowMargin = 16;
constexpr double kWideMargin = 640;
constexpr double kRaiseTurn = 2.4;
// Raised aims: the back forearm goes to 512, and the front one to 576, or to 448 once the mech has
// charged.
constexpr double kRaisedAimAtCharge = 448, kRaisedAim = 576, kBackRaisedAim = 512;
// The forearm's tracking turn, used when it is neither raising nor recovering from a shot.
constexpr double kForearmFollowTurn = 1.6;

constexpr double kShellGunViewMargin = 32;
// The falling shell leaves 29 along the shell gun's aim at 6.4 a frame.
constexpr double kFallingShellMuzzle = 29;
constexpr double kFallingShellSpeed = 6.4;

constexpr double kTurretViewMargin = 64;
// The turret swings its offset out to 384 at 8 a frame, 48 frames from rest, and counts volleys
// only once fully out.
constexpr double kTurretSwingOut = 384;
constexpr double kTurretSwingTurn = 8;
constexpr int32_t kTurretSettle = 16;
// The volley period is 80 minus 6 per difficulty level. With difficulty 0 the turret fires at
// out-frames 16, 96 and 176. The end check runs only on a volley frame, so the third volley, the
// first past 160, also ends the move.
constexpr int32_t kVolleyPeriodBase = 80, kVolleyPeriodPerDifficulty = 6;
constexpr int32_t kVolleysEndAfter = 160;
// Each volley adds its count k, 0 to 7, to all three tube angles. Since the tube angles are
// multiples of 32, k becomes the angle's remainder mod 32, which Stage39MortarColumnFor uses to
// pick a landing variant.
constexpr int32_t kVolleyAngleSteps = 8;
constexpr double kMortarSpeed = 8;
struct MortarTube {
  double dx, dy;
  int16_t angle;
};
// Tube offsets from the front shoulder and launch angles. Divided by 32, the angles 640, 672 and
// 704 give 20, 21 and 22, which select the stretches 0, 200 and 400 px beyond the base 160.
constexpr MortarTube kMortarTubes[3] = {{-4, -40, 704}, {-20, -36, 672}, {-36, -23, 640}};

constexpr double kTwinGunViewMargin = 96;
constexpr double kTwinGunDrawTurn = 4;
constexpr double kTwinGunAimTurn = 4.8;
// The twin gun's sweep offset, added to its aim to get its draw angle. It waits at 80, runs to -80
// while firing and climbs back at 8 a frame.
constexpr double kSweepStart = 80, kSweepEnd = -80;
constexpr double kSweepReturn = 8;
// With no difficulty scaling the sweep from 80 takes 50 frames at 3.2. Shots come on trigger
// counts above 7 that divide by 12, which are 12, 24, 36 and 48: four pairs.
constexpr double kSweepSpeed = 3.2;
constexpr int16_t kTwinGunWarmUp = 7;
constexpr int32_t kTwinGunShotEvery = 12;
constexpr double kTwinGunAlong = 59, kTwinGunAcross = 14;
constexpr double kTwinGunSpeed = 2.4;
constexpr double kTwinGunRecoil = 12;
constexpr int32_t kTwinGunBulletKind = 11;

constexpr int16_t kStage39CoreRadius = 44;
constexpr double kCoreViewMargin = 32;
constexpr double kGlowViewMargin = 48;
// The glow steps through its 4 pictures, one step every 3 frames of its frame count.
constexpr int32_t kStage39GlowFrameEvery = 3;
constexpr int16_t kGlowFrames = 4;

// ---- the bullets -----------------------------------------------------------------

constexpr double kMortarGravity = 0.06f;
// Frames a landed mortar shell sits on its block before it adds one to the block's damage count
// and bursts.
constexpr int32_t kMortarBurnFrames = 32;
constexpr double kMortarTopY = -32;
// The flight animation runs only while the shell's frame is below 4.
constexpr int32_t kMortarLastFlightFrame = 4;
// The burst sends eight blobs straight up at 1.6, 3.2 and so on up to 12.8, so they spread into a
// column.
constexpr int kFireBlobs = 8;
constexpr double kFireBlobSpeedStep = 1.6;
constexpr int16_t kStraightUp = 768;
constexpr int32_t kFireBlobFrameEvery = 6, kFireBlobVanishEvery = 2;
constexpr int32_t kFireBlobLastFrame = 7;
// Gravity for the falling shell's lobbed flight, and the blast size it leaves when it vanishes.
constexpr double kFallingShellGravity = 0.24f;
constexpr double kFallingShellBlast = 2.1;

// ---- the floor blocks ------------------------------------------------------------

// The terrain pictures of a cracked block's edges, top to bottom: the right
// edge of a block's left part and the left edge of its right part.
constexpr int32_t kCrackRightEdge[3] = {126, 127, 143};
constexpr int32_t kCrackLeftEdge[3] = {175, 191, 207};

// ---- helpers ---------------------------------------------------------------------

double AngleToMech(double x, double y) { return GetAngleTo(x, y, PlayerAimX(), PlayerAimY()); }

// The angle from a part to the mech, held within 128 of straight ahead
// (turned with the body).
double TargetOf(const EnemyPart& part) {
  return ClampToForwardArc(part, AngleToMech(part.x, GetPartVisualY(part)));
}

// The target is wrapped first, so offsets such as target - 256 may fall below 0 or past a full
// turn.
void Turn(EnemyPart& part, double target, double step) {
  part.aimAngle = TurnAngleTowards(WrapAngle(target), part.aimAngle, step);
}

// Tests whether the mech's first hit circle has reached kStage39ChargeFromX. The result moves the
// standing point onto the mech and changes the front forearm's raised aim.
bool MechHasCharged() { return GetPlayerHitCircleX(0) >= kStage39ChargeFromX; }

// The terrain picture of a map cell, -1 (none) off the map.
int32_t TerrainChipAt(int32_t col, int32_t row) {
  // Bounds are checked against the map's size, so CrackBlock may probe two columns past a block
  // near the map's edge.
  if (col < 0 || row < 0 || col >= kMapMaxCols || row >= kMapMaxRows) return -1;
  return MapTerrainLayer[row][col];
}

// One column of a block's three pictures, top to bottom.
void WriteChipColumn(int32_t col, int32_t row, const int32_t (&chips)[3]) {
  // Row offsets -1, 0 and 1 take chips[0], chips[1] and chips[2].
  for (int32_t dr = -1; dr <= 1; ++dr) SetTerrainChipNear(col, row + dr, chips[dr + 1]);
}

// ---- the walker's frame ----------------------------------------------------------

void SetUpWalker(Enemy& e) {
  e.viewMargin = kStage39WalkerViewMargin;
  e.despawnMargin = -1;
  SetEnemyHitPoints(e, -1, 0);  // the body stops shots and takes no harm
  SetHitCircles(e, kWalkerCircles);
  SetEnemyBodyBox(e, kStage39WalkerHalfWidth, kStage39WalkerBoxUp, kStage39WalkerBoxDown, -1);
  e.contactHalfWidth = kWalkerContactHalfWidth;
  e.pushFactor = 0;
  e.frame = 0;
  e.speed = 0;
  e.y = e.y + 16 - kStage39WalkerBoxDown;  // it stands on the bottom of its map cell
  InitEnemyFacing(e);
  // If the tree cannot be built, the state stays spawned and the handler calls this again next
  // frame.
  if (!BuildPartTree(e, kStage39WalkerParts)) return;  // the part pool is full
  Stage39WalkerMayTurn(e) = 1;
  e.bodyAngle = 0;
  e.spawnAngle = 0;
  e.facing = 0;
  RequestedSlot = 0;  // the boss track
  e.state = ENEMY_ACTIVE;
}

// The point it walks to: its distance from the lagged mech, or the mech
// itself once it has got past x 544.
double StandingPointX(const Enemy& e) {
  // The pacing cycle: in its first half the walker keeps to the far distance, in its second half
  // to the near one.
  double distance =
      e.frameCount % kStage39PacingCycle < kStage39PacingCycle / 2 ? kStage39FarDistance : kStage39NearDistance;
  if (MechHasCharged()) distance = 0;
  return GetApproachTargetX(e.x, distance, static_cast<int16_t>(kApproachMargin), 0);
}

// The walker's frame: choose a direction between steps, crush what it overlaps, stand still while
// a step is under way, move, then hand the visual offset on and pitch the body.
void Walk(Enemy& e) {
  // The start x gives this frame's movement for carryDX. The start direction is the one the ground
  // move holds.
  const double startX = e.x;
  const int16_t startDir = e.moveDir;
  double targetX = StandingPointX(e);
  AlertEnemy(e);

  // A new way only between steps.
  if (Stage39WalkerMayTurn(e) == 1) {
    e.lastSeenX = PlayerX;
    e.lastSeenY = PlayerY;
    targetX = std::max(targetX, kStage39WalkerLeftmostX);
    if (std::fabs(targetX - e.x) < kArrival) {
      e.moveDir = 0;
    } else {
      SetEnemyMoveDirTowardX(e, targetX);
    }
    if (e.moveDir != 0) Stage39WalkerMayTurn(e) = 0;
  } else {
    e.moveDir = e.lastMoveDir;
  }

  CrushOverlappingEnemies(e, kSolidKindCrushable, -1);

  // It stands while a step completes, and may turn on its last frame or
  // once both feet are down.
  double speed = kStage39WalkSpeed;
  // The front hip's trigger is its step timer. Any value of 1 or more holds the walker still, and
  // the value 1 reopens turning.
  const int16_t stepTimer = GetPartTrigger(GetOwnedPart(e, PartList::kFront, kStage39FrontHipSlot));
  if (stepTimer >= 1) {
    speed = 0;
    if (stepTimer == kStepPause) Stage39WalkerMayTurn(e) = 1;
  }
  const EnemyPart* backShin = GetOwnedPart(e, PartList::kBack, kStage39BackShinSlot);
  const EnemyPart* frontShin = GetOwnedPart(e, PartList::kFront, kStage39FrontShinSlot);
  // The two shins' bends are added, and a missing shin counts as 0. A sum of 0 means both feet are
  // down, which also reopens turning.
  const int32_t lift = (backShin != nullptr ? LegBend(*backShin) : 0) +
                       (frontShin != nullptr ? LegBend(*frontShin) : 0);
  if (lift == 0) Stage39WalkerMayTurn(e) = 1;
  if (e.grounded) e.moveDir = startDir;

  // The speed passed here is 0 while the step timer runs, so the body moves only while that timer
  // is 0.
  MoveGroundEnemy(e, {.hintMode = 2,
                      .heldDir = startDir,
                      .speed = speed,
                      .jumpSpeed = 0,
                      .turnStep = kWalkerTurnStep,
                      .noJump = 0,
                      .solidOnly = 1});

  // The legs stand the body up again during the parts' update.
  e.visualOffsetY2 = e.visualOffsetY;
  e.visualOffsetY = 0;

  // The body pitches toward the mech, by up to 64.
  double tilt = 512;
  // If the mech is right of the walker, the target stays 512, which turns to 0, a level body.
  // Otherwise the angle from the body to the mech is clamped to 448..576.
  if (PlayerAimX() <= e.x) {
    tilt = ClampAngleToArc(AngleToMech(e.x, GetEnemySecondVisualY(e)), kTiltArcStart, kTiltArcEnd, 0);
  }
  e.spawnAngle = TurnAngleTowards(WrapAngle(tilt + 512), e.spawnAngle, kTiltTurn);
  // spawnAngle keeps the fractional pitch between frames; bodyAngle is its truncated whole-number
  // copy.
  e.bodyAngle = static_cast<int16_t>(TruncateToInt(e.spawnAngle));
  // The distance moved this frame.
  e.carryDX = e.x - startX;
}

void Collapse(Enemy& e) {
  StartBodyWreckFall(e);
  SpawnLargeExplosion(e.x, e.y, true, 1);
  e.frame = 1;  // the wreck
  PlaySoundEffect(SE_ROBOT_DOWN);
}

// The wreck falls, levelling out, in blasts every 16 frames; where it lands
// it lies, the music stops and the air is cleared of enemy bullets.
void FallWreck(Enemy& e) {
  static constexpr SinkingWreckStyle kFall = {.lift = kStage39WreckLift,
                                              .tiltToTarget = 0,
                                              .smokeEvery = kStage39WreckSmokeEvery,
                                              .unlockDirection = 0,
                                              .liesWhereItLands = true};
  SinkGreatWalkerWreck(e, kFall);
}

// ---- the arms --------------------------------------------------------------------

void SetUpArm(EnemyPart& part) {
  // Arm segments get hit points of -1, as the body does, and test shots.
  SetEnemyPartHitPoints(part, -1, 0);
  part.shotTestMode = 2;
  part.damageMode = 1;
  if (part.frame == STAGE39_SHOULDER) part.aimAngle = kShoulderRestAim;
  part.viewMargin = kStage39ArmViewMargin;
  part.facing = 0;
  part.state = PART_ACTIVE;
}

void RunShoulder(EnemyPart& part) {
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, part.inFrontList == 1 ? 0 : 1);
  const double target = TargetOf(part);
  // With no special move the shoulder aims 256 short of the mech's angle; during a move it returns
  // to rest.
  if (Stage39ShoulderMove(part) == STAGE39_NO_MOVE) {
    Turn(part, target - 256, kShoulderAimTurn);
  } else {
    Turn(part, kShoulderRestAim, kShoulderRestTurn);
  }
  part.drawAngle = part.aimAngle;
  // The front shoulder's special moves: the mortar first, then the twin gun.
  if (part.inFrontList == 1 && part.frameCount % kStage39MoveCycle == kStage39MoveAt &&
      Stage39ShoulderMove(part) == STAGE39_NO_MOVE) {
    Stage39ShoulderMove(part) =
        Stage39MovesStarted(part) % 2 == 0 ? STAGE39_MORTAR_VOLLEYS : STAGE39_TWIN_GUN_SWEEP;
    ++Stage39MovesStarted(part);
  }
}

// The large shell leaves the forearm's muzzle along its aim, and the arm kicks back by 32.
void FireLargeShell(EnemyPart& part) {
  const double y = GetPartVisualY(part);
  SpawnEnemyBullet(GetRotatedX(part.x, kLargeShellAlong, kLargeShellAcross, part.aimAngle),
                   GetRotatedY(y, kLargeShellAlong, kLargeShellAcross, part.aimAngle), kLargeShellSpeed,
                   part.aimAngle, kStage39LargeShellKind, part.ownerSlot, kNarrowMargin, 0, 0, 1, 0);
  part.recoil = kArmRecoil;
}

// When a forearm with no special move under way starts a raise or a shot.
void OpenForearmGates(EnemyPart& part, double target, bool front) {
  // Nothing starts while a special move seen by this forearm is under way.
  if (Stage39ForearmSeenMove(part) != STAGE39_NO_MOVE) return;
  // Only the front forearm raises. It does so only from the lowered state, on a raise-clock frame,
  // with the cooldown granted.
  if (front && Stage39ForearmRaise(part) == STAGE39_NOT_RAISED &&
      part.fireTimer % ScaleByDifficulty(kRaiseInterval, 0, false) == 0 &&
      TryStartPartFireCooldown(part, kArmCooldown, 0)) {
    Stage39ForearmRaise(part) = STAGE39_RAISING;
  }
  // A raise in any state, or a shot already counting, blocks a new shot.
  if (Stage39ForearmRaise(part) != STAGE39_NOT_RAISED || part.trigger != 0) return;
  const int32_t at = front ? 0 : ScaleByDifficulty(kBackShotOffset, 0, false);
  if (part.fireTimer % ScaleByDifficulty(kFrontShotInterval, 0, false) == at &&
      IsWithinAngle(part.aimAngle, target, kShotWithinAim) && TryStartPartFireCooldown(part, kArmCooldown, 0)) {
    part.trigger = 1;
  }
}

void RunForearm(EnemyPart& part) {
  const Enemy& owner = *part.owner;
  const bool front = part.inFrontList == 1;
  // The front forearm copies its shoulder's move each frame, and the gates read that copy.
  if (front && part.parent != nullptr) Stage39ForearmSeenMove(part) = Stage39ShoulderMove(*part.parent);
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  MirrorPartAngles(part);
  IsPartLineOfSightBlocked(part, static_cast<int16_t>(TruncateToInt(part.aimAngle)));
  if (owner.airborne != 0) --part.fireTimer;
  const double target = TargetOf(part);
  OpenForearmGates(part, target, front);

  // The shot: the shell leaves on count 16, the arm settles from 32 to 63.
  if (part.trigger > 0) {
    if (part.trigger < kShotCountEnd) {
      // While StageClearFlag is set the count holds, so no shell leaves during a shot under way.
      if (StageClearFlag == 0 && ++part.trigger == kShotAt) FireLargeShell(part);
    } else {
      Turn(part, target - kShotRecoveryAim, kShotRecoveryTurn);
      if (++part.trigger > kShotRecoveryEnd) part.trigger = 0;
    }
  }
  // Raising turns the forearm to its raised aim. Only on reaching it exactly does the state become
  // raised, which hands over to the shell gun. Otherwise the forearm tracks the target, except
  // during a shot's recovery.
  if (Stage39ForearmRaise(part) == STAGE39_RAISING) {
    const double raised = !front ? kBackRaisedAim : MechHasCharged() ? kRaisedAimAtCharge : kRaisedAim;
    Turn(part, raised, kRaiseTurn);
    if (part.aimAngle == raised) Stage39ForearmRaise(part) = STAGE39_RAISED;
  } else if (part.trigger < kShotCountEnd) {
    Turn(part, target, kForearmFollowTurn);
  }
  part.drawAngle = part.aimAngle;
}

}  // namespace

// ---- the floor -------------------------------------------------------------------

int Stage39FloorBlockUnder(int32_t col) {
  // The block under a mortar's column. Columns are shifted one right before dividing, so column -1
  // belongs to block 0, unlike in Stage39FloorBlockAt. Left of -1 or past the last block there is
  // no block.
  if (col + 1 < 0) return -1;
  const int block = (col + 1) / kStage39BlockColumnStep;
  return block < kStage39FloorBlocks ? block : -1;
}

int Stage39FloorBlockAt(int32_t col) {
  // The block for a floor block's own map column, by plain division. Negative columns and columns
  // past the last block give -1.
  if (col < 0) return -1;
  const int block = col / kStage39BlockColumnStep;
  return block < kStage39FloorBlocks ? block : -1;
}

bool IsStage39FloorBlockBroken(int block) {
  // A block's damage count is its StageEventFlags entry: 1 means cracked, and 2 or more broken.
  // Out-of-range blocks are never broken.
  return block >= 0 && block < kStage39FloorBlocks && StageEventFlags[block] > 1;
}

// The stretch comes from angle / 32 and the variant from angle % 32. Trace: a shell spawned at x
// 1000 from the 640 tube with k 0 gives 1000 - 160 - 0 = 840, column 26. The 704 tube with k 1
// gives 1000 - 160 - 400 - 100 = 340, column 10.
int32_t Stage39MortarColumnFor(double x, int16_t angle, int32_t scatter) {
  // The three tubes aim at three stretches 200 px apart, 160 px and more
  // short of the walker; each volley turns the angles a unit further and
  // moves the shells' spots by its own amount.
  double target = x - 160 - (200 * (angle / 32) - 4000);
  switch (angle % 32) {
    case 1: target -= 100; break;
    case 2: target -= 50; break;
    // Variants 3 and 7 use the random scatter of 0 to 159 that SetUpMortar draws.
    case 3: target -= scatter; break;
    case 4: target -= 25; break;
    case 5: target -= 125; break;
    case 6: target -= 75; break;
    case 7: target -= scatter; break;
    default: break;
  }
  // The target is truncated to whole pixels, then divided into 32-px columns.
  return TruncateToInt(target) / 32;
}

// ---- handlers --------------------------------------------------------------------

void UpdateStage39WalkerBoss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpWalker(e);
      break;
    case ENEMY_ACTIVE:
      Walk(e);
      break;
    case ENEMY_DESTROYED:
      Collapse(e);
      break;
    case ENEMY_WRECK_FALLING:
      FallWreck(e);
      break;
    default:
      break;
  }
}

void UpdateStage39BossLegPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // A leg segment's role is read from the part's frame.
    const int16_t role = static_cast<int16_t>(part.frame);
    SetUpLegSegment(part, role == STAGE39_HIP ? kHipCircles : kShinCircles,
                    role == STAGE39_LOWER_LEG ? kLowerLegViewMargin : kLegViewMargin);
    if (role == STAGE39_LOWER_LEG) {
      SetPartHitCircles(part, kLowerLegCircles);
      FootLength(part) = kLowerLegProbe;
    }
  }
  // Active and destroyed segments both stride with the same setting.
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    StrideLegSegment(part, kStride);
    return;
  }
  if (part.state != PART_AFTER_DEATH) return;
  // The wreck's hips ride it and turn flat, the shins dangle, the lower
  // legs stay where they are.
  if (WalkerLegRole(part) == STAGE39_HIP) {
    PlacePartOnOwner(part);
    part.drawAngle = TurnAngleTowards(0, part.drawAngle, kDeadHipTurn);
  } else if (WalkerLegRole(part) == STAGE39_SHIN) {
    SwayPart(part, static_cast<int16_t>(TruncateToInt(part.attachX) + kDeadShinSwayExtra), kDeadShinSwayPeriod,
             kDeadShinSwayAngle, 0);
  }
}

void UpdateStage39BossFootPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = kToeViewMargin;
    SetEnemyPartHitPoints(part, -1, 0);
    part.shotTestMode = 2;
    part.damageMode = 1;
    SetPartHitCircles(part, kToeCircles);
    part.state = PART_ACTIVE;
  }
  if (part.state < PART_ACTIVE || part.parent == nullptr) return;
  const EnemyPart& leg = *part.parent;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  // The foot counts as down while its lower leg's phase is at most 576 or at least 960. In
  // between, the toe whose frame is 1 curls to 64 and the other curls to 960.
  const bool footDown = leg.phase <= 576 || leg.phase >= 960;
  if (footDown) {
    part.drawAngle = TurnAngleTowards(0, part.drawAngle, kToeDownTurn);
  } else {
    part.drawAngle = TurnAngleTowards(part.frame == 1 ? 64 : 960, part.drawAngle, kToeUpTurn);
  }
  part.aimAngle = part.drawAngle;
  // Toes take the lower leg's visual offset, so they rise and fall with it.
  part.visualOffsetY = leg.visualOffsetY;
}

void UpdateStage39BossArmGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpArm(part);
  // Arm segments are freed as soon as they reach the destroyed state or beyond.
  if (part.state >= PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  if (part.frame == STAGE39_SHOULDER) {
    RunShoulder(part);
  } else {
    RunForearm(part);
  }
}

void UpdateStage39BossGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = kShellGunViewMargin;
    part.state = PART_ACTIVE;
  }
  if (part.state != PART_ACTIVE || part.parent == nullptr) return;
  EnemyPart& forearm = *part.parent;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  part.drawAngle = forearm.drawAngle;
  part.visualOffsetY = forearm.visualOffsetY;
  part.aimAngle = forearm.aimAngle;
  // The shell gun acts only while its forearm is raised. Its count reaches 16, where the falling
  // shell leaves, and at 32 it resets and lowers the forearm, which lets that forearm's gates open
  // again.
  if (Stage39ForearmRaise(forearm) != STAGE39_RAISED) return;
  ++part.trigger;
  if (part.trigger == kShotAt) {
    SpawnEnemyBullet(GetRotatedX(part.x, kFallingShellMuzzle, 0, part.aimAngle),
                     GetRotatedY(GetPartVisualY(part), kFallingShellMuzzle, 0, part.aimAngle), kFallingShellSpeed,
                     part.aimAngle, kStage39FallingShellKind, part.ownerSlot, kWideMargin, 1, 0, 1, 0);
    part.recoil = kArmRecoil;
  }
  if (part.trigger >= kShotCountEnd) {
    part.trigger = 0;
    Stage39ForearmRaise(forearm) = STAGE39_NOT_RAISED;
  }
}

void UpdateStage39BossTurretPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = kTurretViewMargin;
    part.state = PART_ACTIVE;
  }
  if (part.state != PART_ACTIVE || part.parent == nullptr) return;
  EnemyPart& shoulder = *part.parent;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  // The swing is added to the shoulder's draw angle less 256.
  part.drawAngle = WrapAngle(Stage39TurretSwing(part) + shoulder.drawAngle - 256);
  part.visualOffsetY = shoulder.visualOffsetY;
  // A mortar move starts the turret only while it is idle, and the out-frame count restarts with
  // it.
  if (Stage39ShoulderMove(shoulder) == STAGE39_MORTAR_VOLLEYS && part.trigger == 0) {
    part.trigger = 1;
    Stage39TurretOutFrames(part) = 0;
  }
  if (part.trigger == 0) {
    // While idle, the swing returns to 0 at 8 a frame.
    Stage39TurretSwing(part) = ApproachDouble(Stage39TurretSwing(part), kTurretSwingTurn, 0);
    return;
  }
  Stage39TurretSwing(part) = ApproachDouble(Stage39TurretSwing(part), kTurretSwingTurn, kTurretSwingOut);
  if (Stage39TurretSwing(part) != kTurretSwingOut) return;
  const int32_t out = ++Stage39TurretOutFrames(part);
  const int32_t period = kVolleyPeriodBase - kVolleyPeriodPerDifficulty * GetDifficulty();
  if (out < kTurretSettle || (out - kTurretSettle) % period != 0) return;
  // Mortars leave from the shoulder's position, offset per tube, not from the turret's.
  const double y = GetPartVisualY(shoulder);
  const int32_t k = Stage39TurretVolleys(part);
  for (const MortarTube& tube : kMortarTubes) {
    SpawnEnemyBullet(shoulder.x + tube.dx, y + tube.dy, kMortarSpeed, tube.angle + k, kStage39MortarKind,
                     part.ownerSlot, kWideMargin, 1, 0, 1, 0);
  }
  // k cycles from 0 to 7 and is not reset when a move starts, so each new move continues the
  // pattern.
  Stage39TurretVolleys(part) = (k + 1) % kVolleyAngleSteps;
  if (out > kVolleysEndAfter) {
    part.trigger = 0;
    Stage39ShoulderMove(shoulder) = STAGE39_NO_MOVE;
  }
}

void UpdateStage39BossAimedGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = kTwinGunViewMargin;
    Stage39TwinGunSweep(part) = kSweepStart;
    part.state = PART_ACTIVE;
  }
  if (part.state != PART_ACTIVE || part.parent == nullptr) return;
  EnemyPart& shoulder = *part.parent;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  const double toMech = AngleToMech(part.x, GetPartVisualY(part));
  // The bullets below use this draw angle, turned toward the mech from last frame's swept angle.
  // The final draw angle is set again at the end of the function.
  part.drawAngle = TurnAngleTowards(toMech, part.drawAngle, kTwinGunDrawTurn);
  part.visualOffsetY = shoulder.visualOffsetY;
  if (Stage39ShoulderMove(shoulder) == STAGE39_TWIN_GUN_SWEEP && part.trigger == 0) part.trigger = 1;
  // While idle, the aim follows the mech and the sweep returns to 80; while firing, the aim is
  // left where it was.
  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(toMech, part.aimAngle, kTwinGunAimTurn);
    Stage39TwinGunSweep(part) = ApproachDouble(Stage39TwinGunSweep(part), kSweepReturn, kSweepStart);
  } else {
    ++part.trigger;
    if (part.trigger > kTwinGunWarmUp && part.trigger % ScaleByDifficulty(kTwinGunShotEvery, 2, false) == 0) {
      const double y = GetPartVisualY(part);
      for (const double across : {kTwinGunAcross, -kTwinGunAcross}) {
        SpawnEnemyBullet(GetRotatedX(part.x, kTwinGunAlong, across, part.drawAngle),
                         GetRotatedY(y, kTwinGunAlong, across, part.drawAngle), kTwinGunSpeed, part.drawAngle,
                         kTwinGunBulletKind, part.ownerSlot, kNarrowMargin, 0, 0, 1, 0);
      }
      part.recoil = kTwinGunRecoil;
    }
    Stage39TwinGunSweep(part) =
        ApproachDouble(Stage39TwinGunSweep(part), ScaleInverseByDifficulty(kSweepSpeed, 2), kSweepEnd);
    // The sweep reaching -80 ends the round and frees the shoulder for its next move.
    if (Stage39TwinGunSweep(part) == kSweepEnd) {
      part.trigger = 0;
      Stage39ShoulderMove(shoulder) = STAGE39_NO_MOVE;
    }
  }
  part.drawAngle = WrapAngle(part.aimAngle + Stage39TwinGunSweep(part));
}

void UpdateStage39BossCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // Only the core gets positive hit points and the target marker. Its boss gauge is refreshed
    // every frame, whatever its state.
    SetEnemyPartHitPoints(part, kStage39CoreHp, 1);
    SetEnemyPartHitCircle(part, 0, kStage39CoreRadius, 0, 0);
    part.shotTestMode = 2;
    part.damageMode = 1;
    part.viewMargin = kCoreViewMargin;
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, part.owner, &part, 0, 0);
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_ACTIVE) {
    PlacePartOnOwner(part);
    ApplyPartRecoilAndOffsets(0, part, 1);
  } else if (part.state == PART_DESTROYED) {
    // The core's death is the walker's.
    if (part.owner != nullptr) part.owner->forceDestroy = 1;
    SpawnSmallExplosion(part.x, GetPartVisualY(part), true);
    part.state = PART_FREE;
  }
  UpdateBossGaugeFromPart(part);
}

void UpdateStage39BossVentPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.damageMode = 1;
    part.viewMargin = kGlowViewMargin;
    part.auxValue = kFrontBrightness;  // it glows at full brightness behind the body
    part.blendMode = 1;
    part.blendValue = 255;
    part.state = PART_ACTIVE;
  }
  if (part.state >= PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 1);
  // The glow steps through its 4 pictures, one step every 3 frames.
  if (part.frameCount % kStage39GlowFrameEvery == 0) part.frame = static_cast<int16_t>((part.frame + 1) % kGlowFrames);
}

// ---- the bullets -----------------------------------------------------------------

namespace {

void SetUpMortar(EnemyBullet& b) {
  PlaySoundEffect(SE_ENEMY_SHOT2);
  SetEnemyBulletHitCircle(b, 0, 4, 0, 0);
  b.cullMargin = -1;
  b.onScreenMargin = 32;
  b.damage = 1;
  b.wallMode = 0;
  // The launch angle carries the tube's stretch and the volley's variant. The column is fixed at
  // launch, and the landing x is that column's centre, 32 * column + 16.
  const int16_t angle = b.moveAngle;
  const int32_t variant = angle % 32;
  const int32_t scatter = variant == 3 || variant == 7 ? GameRandom() % 160 : 0;
  Stage39MortarColumn(b) = Stage39MortarColumnFor(b.x, angle, scatter);
  Stage39MortarLandingX(b) = Stage39MortarColumn(b) * 32 + 16;
  Stage39MortarStep(b) = STAGE39_MORTAR_RISING;
  b.state = BULLET_FLYING;
}

void FlyMortar(EnemyBullet& b) {
  // The block is looked up every frame, so a block that breaks later is seen in any step.
  const int block = Stage39FloorBlockUnder(Stage39MortarColumn(b));
  switch (Stage39MortarStep(b)) {
    case STAGE39_MORTAR_RISING:
      FlyStraight(b);
      // Once above y -32, the shell is moved straight onto its landing x and dropped from rest.
      if (b.y < kMortarTopY) {
        b.x = Stage39MortarLandingX(b);
        b.y = kMortarTopY;
        b.vx = 0;
        b.vy = 0;
        Stage39MortarStep(b) = STAGE39_MORTAR_FALLING;
      }
      break;
    case STAGE39_MORTAR_FALLING:
      b.vy += kMortarGravity;
      FlyStraight(b);
      // "No block" (a column off the floor) never stops it.
      if (b.y >= kStage39FloorTopY && block >= 0 && !IsStage39FloorBlockBroken(block)) {
        b.y = kStage39FloorTopY;
        b.vy = 0;
        Stage39MortarStep(b) = STAGE39_MORTAR_LANDED;
        Stage39MortarLandedFrames(b) = 0;
      }
      break;
    case STAGE39_MORTAR_LANDED:
      if (IsStage39FloorBlockBroken(block)) {
        // Its block broke under it: it falls through the hole.
        Stage39MortarStep(b) = STAGE39_MORTAR_FALLING;
        b.vy += kMortarGravity;
        FlyStraight(b);
        break;
      }
      if (++Stage39MortarLandedFrames(b) >= kMortarBurnFrames) {
        // Each burst adds one to its block's damage count; a negative flag is raised to 0 first.
        StageEventFlags[block] = static_cast<int16_t>(std::max<int16_t>(StageEventFlags[block], 0) + 1);
        Stage39MortarStep(b) = STAGE39_MORTAR_BURSTING;
        b.state = BULLET_VANISHING;
      }
      break;
    default:
      break;
  }
  if (b.frame < kMortarLastFlightFrame) AnimateEnemyBulletFlight(b);
  // Anything below kStage39ShellGoneY is freed, including a shell that fell through a broken
  // block.
  if (b.y > kStage39ShellGoneY) b.state = BULLET_FREE;
}

// The burst: a fireball and a column of eight fire blobs shooting up.
void BurstMortar(EnemyBullet& b) {
  // The step value marks the burst as made, so the fireball and blobs come once while the vanish
  // animation plays on.
  if (Stage39MortarStep(b) != STAGE39_MORTAR_BURST_MADE) {
    Stage39MortarStep(b) = STAGE39_MORTAR_BURST_MADE;
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, b.x, b.y, 0, 0, 0.0, 1, 1.0);
    for (int k = 1; k <= kFireBlobs; ++k) {
      SpawnEnemyBullet(b.x, b.y, kFireBlobSpeedStep * k, kStraightUp, kStage39FireBlobKind, b.ownerSlot,
                       kWideMargin, 1, 0, 1, 0);
    }
  }
  AnimateEnemyBulletVanish(b);
}

}  // namespace

void UpdateStage39MortarBullet(EnemyBullet& b) {
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpMortar(b);
      return;
    case BULLET_FLYING:
      FlyMortar(b);
      return;
    case BULLET_VANISHING:
      BurstMortar(b);
      return;
    default:
      return;
  }
}

// Both fire blob kinds share this handler.
void UpdateStage39FireBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    PlaySoundEffect(SE_ENEMY_SHOT2);
    SetEnemyBulletHitCircle(b, 0, 20, 0, 0);
    b.cullMargin = -1;
    b.onScreenMargin = 64;
    b.damage = 64;
    b.blendMode = 1;
    b.blendValue = 255;
    b.frame = 0;
    b.muzzleFrame = 99;  // no muzzle flash
    b.wallMode = 0;
    b.drawAngle = RandomAngle();
    b.state = BULLET_FLYING;
    return;
  }
  if (b.state == BULLET_FLYING) {
    FlyStraight(b);
    if (b.frameCount % kFireBlobFrameEvery == 0) ++b.frame;
  } else if (b.state == BULLET_VANISHING) {
    if (b.frameCount % kFireBlobVanishEvery == 0) ++b.frame;
  } else {
    return;
  }
  // A blob is freed once its picture passes 7, whether flying or vanishing.
  if (b.frame > kFireBlobLastFrame) b.state = BULLET_FREE;
}

void UpdateStage39FallingShellBullet(EnemyBullet& b) {
  static constexpr BulletSpec kShell = {SE_ENEMY_SHOT1, 4, 32, kWideMargin, 32};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kShell);
      return;
    case BULLET_FLYING:
      FlyLobbed(b, kFallingShellGravity);
      AnimateEnemyBulletFlight(b);
      // A falling shell that drops below kStage39ShellGoneY is freed without a blast.
      if (b.y > kStage39ShellGoneY) b.state = BULLET_FREE;
      return;
    case BULLET_VANISHING:
      VanishWithBlast(b, kFallingShellBlast, BLAST);
      return;
    default:
      return;
  }
}

void UpdateStage39LargeBullet(EnemyBullet& b) {
  static constexpr BulletSpec kShell = {SE_ENEMY_SHOT2, 7, 64, 512, 96};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kShell);
      return;
    case BULLET_FLYING:
      FlyStraight(b);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      // The flag makes the tiny fireball only once per vanish.
      if (VanishBlastMade(b) == 0) {
        const int16_t drawAngle = RandomAngle();
        SpawnEffect(EFFECT_FIREBALL_TINY, b.x, b.y, drawAngle, 0, 0.0, 1, 1.0);
        VanishBlastMade(b) = 1;
      }
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

// ---- the floor blocks ------------------------------------------------------------

namespace {

void ClearCrack(Enemy& e) { Stage39BlockCracked(e) = 0; }

// The crack: the block's side columns show a split, and so do the edges of
// its neighbours where they hold a picture.
void CrackBlock(Enemy& e) {
  // The block is 3 columns wide around c, so its side columns c-1 and c+1 get the split edges. A
  // neighbour's facing edge, two columns out, is split too, but only where the cell above it in
  // row r-1 holds a picture.
  const int32_t c = e.mapCol, r = e.mapRow;
  StartScreenShake(kBreakableBlockShake);
  WriteChipColumn(c - 1, r, kCrackRightEdge);
  WriteChipColumn(c + 1, r, kCrackLeftEdge);
  if (TerrainChipAt(c - 2, r - 1) >= 0) WriteChipColumn(c - 2, r, kCrackLeftEdge);
  if (TerrainChipAt(c + 2, r - 1) >= 0) WriteChipColumn(c + 2, r, kCrackRightEdge);
  SpawnSmallCollapseExplosion(e.x - kBreakableBlockBlastSide, e.y, false, 2);
  SpawnSmallCollapseExplosion(e.x + kBreakableBlockBlastSide, e.y, false, 2);
  // Marks the crack as drawn, so WatchBlock draws it only once.
  Stage39BlockCracked(e) = 1;
}

void WatchBlock(Enemy& e) {
  const int block = Stage39FloorBlockAt(e.mapCol);
  if (block < 0) return;  // not one of the floor's six: nothing counts its damage
  // A count of 2 or more destroys the block; a count of 1 cracks it once.
  if (StageEventFlags[block] > 1) {
    e.state = ENEMY_DESTROYED;
  } else if (StageEventFlags[block] == 1 && Stage39BlockCracked(e) == 0) {
    CrackBlock(e);
  }
}

// A floor block: 3 x 3 full blocks, 48 px each way from its centre, its
// pictures the 3 x 3 around its own cell; it watches its damage count, and
// its break blasts within 96 px of the view, a medium blast at its centre
// first.
constexpr BreakableBlockRow kFloorBlock = {
    .tile = kFullBlock,
    .cellsTop = -1,
    .cellsBottom = 1,
    .picturesTop = -1,
    .picturesBottom = 1,
    .circles = {},
    .halfWidth = 48,
    .up = 48,
    .down = 48,
    .viewMargin = 48,
    .blastMargin = 96,
    .centreBlast = true,
    .setUpOwn = ClearCrack,
    .whileStanding = WatchBlock,
};

}  // namespace

void UpdateStage39BreakableBlock(Enemy& e) { UpdateBreakableBlock(e, kFloorBlock); }

// Routes each of the stage's enemies, parts and bullets to its handler.
void RegisterStage39WalkerBoss() {
  RouteStageEnemy(kStage39, kStage39WalkerType, UpdateStage39WalkerBoss);
  RouteStageEnemy(kStage39, kStage39FloorBlockType, UpdateStage39BreakableBlock);
  RouteStagePart(kStage39, kStage39LegType, UpdateStage39BossLegPart);
  RouteStagePart(kStage39, kStage39ToeType, UpdateStage39BossFootPart);
  RouteStagePart(kStage39, kStage39ArmType, UpdateStage39BossArmGunPart);
  RouteStagePart(kStage39, kStage39ShellGunType, UpdateStage39BossGunPart);
  RouteStagePart(kStage39, kStage39TurretType, UpdateStage39BossTurretPart);
  RouteStagePart(kStage39, kStage39TwinGunType, UpdateStage39BossAimedGunPart);
  RouteStagePart(kStage39, kStage39CoreType, UpdateStage39BossCorePart);
  RouteStagePart(kStage39, kStage39GlowType, UpdateStage39BossVentPart);
  RouteStageBullet(kStage39, kStage39MortarKind, UpdateStage39MortarBullet);
  RouteStageBullet(kStage39, kStage39FireBlobKind, UpdateStage39FireBullet);
  RouteStageBullet(kStage39, kStage39FireBlobKindB, UpdateStage39FireBullet);
  RouteStageBullet(kStage39, kStage39FallingShellKind, UpdateStage39FallingShellBullet);
  // Stage 42's gatling fist fires the same large shell.
  RouteStageBullet(kStage39, kStage39LargeShellKind, UpdateStage39LargeBullet);
  RouteStageBullet(kStage42, kStage42LargeBulletKind, UpdateStage39LargeBullet);
}
