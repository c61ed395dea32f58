// Stage 17: the four-legged walker with its gun, beam cannon and launch
// pods, its shells and cluster bombs, and the bridge that drops open.
#include "stages/stage17_four_legged_walker.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/shared_parts.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// The stage's four-legged walker boss keeps a chosen distance from the mech and runs a repeating
// cycle of phases that turn its gun, beam cannon and three launch pods on and off. Walk writes the
// phase into the walker's `subState`, which the gun and cannon read, and it starts and advances
// the salvo clock, which the pods fire by and the last pod resets. Walk also reads the cannon's
// trigger so the walker stands still while the beam charges and fires. The bridge writes its open
// gap into `StageScratch[0..1]` and its down state into `StageEventFlags[0]`, and the shells and
// cluster bombs read both to drop through instead of bouncing or bursting on the floor line. Each
// handler is reached only through the stage-17 routes that RegisterStage17FourLeggedWalker sets
// up.
constexpr int16_t kWalkerStage = 17;
constexpr int16_t kWalkerType = 24;
constexpr int16_t kBridgeType = 25;
constexpr int16_t kUpperLegType = 24;
constexpr int16_t kLowerLegType = 25;
constexpr int16_t kGunType = 26;
constexpr int16_t kCannonType = 27;
constexpr int16_t kLaunchPodType = 28;
constexpr int16_t kBridgeHalfType = 29;
constexpr int32_t kShellKind = 16;
constexpr int32_t kClusterBombKind = 17;
constexpr int32_t kBombletKind = 18;

}  // namespace

// Each leg hangs root, middle, foot: segments 0-2-4 and 1-3-5, one leg of
// each in each list (the back pair swings from 256, the front from 768).
const PartTreeRow kStage17WalkerParts[kStage17WalkerPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, segment
    {PartList::kBack, 0, kUpperLegType, -21, 101, 256, -1, 0},
    {PartList::kBack, 1, kUpperLegType, 54, 0, 256, 0, 2},
    {PartList::kBack, 2, kUpperLegType, 54, 0, 256, 1, 4},
    {PartList::kBack, 3, kLowerLegType, 59, 39, 256, -1, 1},
    {PartList::kBack, 4, kLowerLegType, 72, 0, 256, 3, 3},
    {PartList::kBack, 5, kLowerLegType, 72, 0, 256, 4, 5},
    {PartList::kBack, kStage17GunSlot, kGunType, -48, -26, 512, -1, 0},
    {PartList::kBack, kStage17CannonSlot, kCannonType, -54, -93, 512, -1, 0},
    {PartList::kBack, 8, kLaunchPodType, -97, 60, 640, -1, 0},
    {PartList::kBack, 9, kLaunchPodType, -81, 45, 640, -1, 0},
    {PartList::kBack, 10, kLaunchPodType, -65, 30, 640, -1, 0},
    {PartList::kFront, 0, kUpperLegType, -21, 101, 768, -1, 0},
    {PartList::kFront, 1, kUpperLegType, 54, 0, 768, 0, 2},
    {PartList::kFront, 2, kUpperLegType, 54, 0, 768, 1, 4},
    {PartList::kFront, 3, kLowerLegType, 59, 39, 768, -1, 1},
    {PartList::kFront, 4, kLowerLegType, 72, 0, 768, 3, 3},
    {PartList::kFront, 5, kLowerLegType, 72, 0, 768, 4, 5},
};

namespace {

// ---- the walker -------------------------------------------------------------------

constexpr int32_t kWalkerHp = 23900;
constexpr HitCircleRow kWalkerCircles[] = {{58, -3, -75}, {48, -47, 69}, {82, 32, 31}};
// The walker's target gap to the mech is this plus one step for each value of its distance choice
// (0-2): 320, 440 or 560. Walk draws a new choice every `kDistanceRechoose` frames.
constexpr double kKeepDistance = 320;
constexpr double kKeepDistanceStep = 120;
constexpr int32_t kDistanceRechoose = 320;
constexpr double kIdleSpeed = 2.4;
constexpr double kWalkerWalkSpeed = 2.8;
constexpr double kBobHeight = 16;
// The cycle's phases start after these cycle frames.
constexpr int32_t kGunOnlyAfter = 550;
constexpr int32_t kSalvosAfter = 600;
constexpr int32_t kQuietAfter = 1250;
// Salvos begin only on walker frames that are multiples of this period, as scaled by
// ScaleByDifficulty.
constexpr int32_t kSalvoPeriod = 72;
constexpr int32_t kSalvoPatterns = 5;
constexpr int16_t kWreckBoxDown = 96;
constexpr int32_t kWreckSmokeEvery = 16;
constexpr int16_t kWreckShake = 60;

// ---- the legs ------------------------------------------------------------------------

constexpr double kWalkerFootLength = 32;
constexpr double kDeadUpperFoot = 88;
constexpr double kDeadLowerFoot = 144;
constexpr double kWalkerDeadFootGravity = 0.24f;
constexpr HitCircleRow kFootCircles[] = {{31, -14, 12}, {20, 17, 28}, {19, 47, 27},
                                         {14, 77, 27}, {9, 98, 21}};

// ---- the weapons --------------------------------------------------------------------

constexpr double kGunMuzzle = 54;
constexpr int32_t kWalkerGunInterval = 120;
constexpr double kGunAimTolerance = 64;
constexpr int32_t kGunWindUp = 15;
constexpr int32_t kGunShotEvery = 8;
constexpr int32_t kGunBurst = 8;
constexpr double kGunBulletSpeed = 2.1;
constexpr double kWalkerGunAimTurn = 4.8;

constexpr int32_t kBeamCannonHp = 10400;
constexpr double kBeamCannonMuzzle = 168;
constexpr int32_t kBeamChargePeriod = 240;
constexpr int32_t kBeamChargeAt = 60;
constexpr int32_t kChargeCooldown = 40;
constexpr int32_t kBeamChargeFrames = 90;
constexpr int32_t kBeamFrames = 40;
constexpr int32_t kWalkerBeamWidth = 40;
constexpr int32_t kWalkerGunSlowAimFrames = 40;
constexpr double kWalkerGunSlowAimTurn = 0.4;
constexpr double kSwingBackTurn = 1.6;
// Points along the cannon's barrel: hit circles 1-5 sit at them, and BreakCannon bursts a fireball
// at each one.
constexpr int16_t kBarrelPoints[] = {-42, -64, -86, -108, -130};

constexpr double kLaunchPodMuzzle = 11;
constexpr double kPodTurn = 8;
// The pods fire one after another, `kPodGap` (scaled) salvo-clock frames apart; after the third
// shot the clock keeps running for `kSalvoTail` (scaled) more frames before it is zeroed.
constexpr int32_t kPodGap = 10;
constexpr int32_t kSalvoTail = 3;
struct PodShot {
  int16_t angle;
  int32_t kind;
  double speed;
};
// [pattern][pod]: the pods of slots 8, 9 and 10.
constexpr PodShot kSalvoPatternShots[kSalvoPatterns][3] = {
    {{700, kShellKind, 1.5}, {720, kShellKind, 1.7}, {740, kShellKind, 1.9}},
    {{640, kClusterBombKind, 1.5}, {672, kShellKind, 1.8}, {704, kClusterBombKind, 0.9}},
    {{700, kShellKind, 1.4}, {720, kShellKind, 1.6}, {740, kShellKind, 1.8}},
    {{640, kClusterBombKind, 1.5}, {715, kShellKind, 1.8}, {704, kClusterBombKind, 1.9}},
    {{700, kShellKind, 1.9}, {672, kClusterBombKind, 1.7}, {730, kShellKind, 1.9}},
};

// ---- the shells and the bridge -----------------------------------------------------

constexpr double kShellGravity = 0.08f;
constexpr double kClusterBombGravity = 0.1f;
constexpr double kBurstSpeed = 2.4;
// Burst directions for a cluster bomb: one set for a bomb that lands on the floor line, the other
// for a bomb that vanishes in the air.
constexpr int16_t kLandingBurst[] = {0, 866, 768, 640, 512};
constexpr int16_t kAirBurst[] = {256, 128, 0, 896, 738};
constexpr double kAirBurstShift = 8;
constexpr int32_t kPuffEvery = 5;

// The bridge's solid box reaches this far each side of its centre, and its two halves are attached
// at ±96, so the gap the shells drop through is the same width as the box.
constexpr int16_t kBridgeHalfWidth = 96;
constexpr int16_t kBridgeHalfHeight = 16;
constexpr double kBridgeHalfTurn = 16;

EnemyPart* Cannon(const Enemy& walker) { return GetBackPart(walker, kStage17CannonSlot); }

// ---- the walker ------------------------------------------------------------------

void SetUpWalker(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 176;
  e.despawnMargin = 352;
  SetEnemyHitPoints(e, kWalkerHp, 1);
  SetHitCircles(e, kWalkerCircles);
  SetEnemyBodyBox(e, 8, 136, 169, 8);
  e.pushFactor = 0;
  e.frame = 0;
  e.speed = 0;
  e.y += 16 - e.boxDown;
  // The walker never turns: its guns' arcs point left.
  InitEnemyFacing(e);
  // If the part tree cannot be built, the walker stays active, but the salvo pattern and the
  // requested track are left untouched.
  if (!BuildPartTree(e, kStage17WalkerParts)) return;
  Stage17SalvoPattern(e) = 0;
  RequestedSlot = 0;  // the boss track
}

// Cycle frames 0-550 are gun and beam, 551-600 gun only, 601-1250 salvos, and anything later is
// quiet until the cycle wraps.
int16_t PhaseOfCycle(int32_t frameCount) {
  const int32_t t = frameCount % kStage17CycleFrames;
  if (t > kQuietAfter) return STAGE17_QUIET;
  if (t > kSalvosAfter) return STAGE17_SALVOS;
  if (t > kGunOnlyAfter) return STAGE17_GUN_ONLY;
  return STAGE17_GUN_AND_BEAM;
}

void Walk(Enemy& e) {
  // `held` is the direction from before this frame; on the ground (grounded == 1) the direction
  // ChooseWalkerDirection picks is thrown away, so a new direction takes effect only while
  // grounded is not 1.
  const int16_t held = e.moveDir;
  const double keep = kKeepDistance + kKeepDistanceStep * Stage17DistanceChoice(e);
  const double targetX =
      GetApproachTargetX(e.x, keep, static_cast<int16_t>(2 * e.boxHalfWidth), 0);
  LookForPlayer(e, 192, GetFacingViewAngle(e));
  ChooseWalkerDirection(e, targetX, 16, 16, 0);
  if (e.grounded == 1) e.moveDir = held;

  // It stands still while its cannon charges and fires.
  double speed = e.awareness == kAwarenessIdle ? kIdleSpeed : kWalkerWalkSpeed;
  // The cannon's trigger stays positive from the start of its charge until the beam ends.
  if (GetPartTrigger(Cannon(e)) > 0) speed = 0;
  MoveGroundEnemy(e, {.hintMode = 2, .heldDir = held, .speed = speed, .turnStep = 8});

  // The body rises and sinks with the stride of its front leg.
  const EnemyPart* frontRoot = GetFrontPart(e, 0);
  const int16_t phase = frontRoot != nullptr ? frontRoot->phase : 0;
  // The cosine term runs from 0 to 16, so the offset runs from -16 (phase at a quarter turn,
  // cosine 0) up to 0 (cosine ±1), plus the landing stun.
  e.visualOffsetY = static_cast<int16_t>(
      TruncateToInt(std::fabs(kBobHeight * CosTable[WrapAngleInt(phase)]) - kBobHeight) +
      e.landingStun);

  // The `> 1` test skips frame 0, so the first new choice comes at frame 320, then 640 and so on;
  // until then the distance choice keeps whatever value it started with.
  if (e.frameCount > 1 && e.frameCount % kDistanceRechoose == 0) {
    Stage17DistanceChoice(e) = GameRandom() % 3;
  }
  e.subState = PhaseOfCycle(e.frameCount);
  // A salvo starts only in the salvo phase, only when no salvo is running, and only on a period
  // frame. The pattern moves on first, so the first salvo after setup uses pattern 1.
  if (e.subState == STAGE17_SALVOS && Stage17SalvoClock(e) == 0 &&
      e.frameCount % ScaleByDifficulty(kSalvoPeriod, 2, false) == 0) {
    Stage17SalvoClock(e) = 1;
    Stage17SalvoPattern(e) = (Stage17SalvoPattern(e) + 1) % kSalvoPatterns;
  }
  // Once started, the clock counts up by one every frame; RunPod fires each pod at a set count and
  // zeroes the clock after the last pod.
  if (Stage17SalvoClock(e) > 0) ++Stage17SalvoClock(e);
}

void Collapse(Enemy& e) {
  e.vy = 0;
  e.airborne = 1;
  e.boxDown = kWreckBoxDown;
  e.frameCount = 0;
  // The bob offset is added to `y` before it is cleared, so the wreck starts falling from where
  // the body was drawn.
  e.y += e.visualOffsetY;
  e.visualOffsetY = 0;
  e.visualOffsetY2 = 0;
  e.frame = 1;  // the wreck
  SpawnLargeExplosion(e.x, e.y, true, 1);
  e.state = ENEMY_WRECK_FALLING;
}

// While airborne the wreck smokes every 16 frames. Its first grounded frame turns it into a wreck
// for good and ends the fight with an explosion, a shock ring, the death sound, a projectile
// clear, screen shake and a music stop.
void FallAsWreck(Enemy& e) {
  FallEnemyWreck(e, 0, 0, -1);
  if (e.airborne != 0) {
    if (e.frameCount % kWreckSmokeEvery == 0) SpawnMediumExplosion(e.x, e.y, true);
    return;
  }
  // It lies where it landed: the fight is over.
  SpawnLargeExplosion(e.x, e.y, true, 1);
  e.state = ENEMY_WRECK;
  SpawnEffect(EFFECT_SHOCK_RING, e.x, e.y, 0, 0, 0.0, 0, 1.0);
  PlaySoundEffect(SE_BOSS_DEATH);
  ProjectileClearTimer = kProjectileClearFrames;
  StartScreenShake(kWreckShake);
  StopMusic();
}

// ---- the legs ---------------------------------------------------------------------

struct LegKind {
  int16_t viewMargin;
  // `rate` and `swingA` are passed straight to AnimateWalkerLegs; the `viewMargin` and `deadSway`
  // of lower legs are larger than those of upper legs.
  int16_t rate, swingA;
  int16_t footBend;  // toward the way the walker goes: negated when it backs off
  double deadFoot;   // the foot's length as it settles on the ground
  int16_t deadSway;  // and the radius it sways on
};
constexpr LegKind kUpperLeg = {128, 8, 496, 32, kDeadUpperFoot, 120};
constexpr LegKind kLowerLeg = {192, 12, 448, -32, kDeadLowerFoot, 144};

void SetUpLegSegment(EnemyPart& part, const LegKind& kind) {
  part.viewMargin = kind.viewMargin;
  // A segment's `frame` holds its segment number: upper legs use 0, 2 and 4, lower legs 1, 3 and 5
  // (root, middle, foot).
  part.phase = TruncateAngle(part.aimAngle);
  if (part.frame == 2) {
    // The thigh of the first leg of a pair: it knocks the mech aside.
    SetEnemyPartHitCircle(part, 0, 60, 0, 0);
    SetEnemyPartHitPoints(part, -1, 0);
    part.shotTestMode = 1;
    part.damageMode = 0;
  } else if (part.frame == 4) {
    SetPartHitCircles(part, kFootCircles);
    SetEnemyPartHitPoints(part, -1, 0);
    FootLength(part) = kWalkerFootLength;
    part.shotTestMode = 2;
    part.damageMode = 0;
  } else if (part.frame == 5) {
    FootLength(part) = kWalkerFootLength;
  }
  part.state = PART_ACTIVE;
}

// The walker dies: each segment folds from where it stands; a foot finds
// the ground under its tip and will settle there.
void StartFolding(EnemyPart& part, const LegKind& kind) {
  part.frameCount = 0;
  part.state = PART_AFTER_DEATH;
  // Only the two foot segments settle; every other segment just switches state and restarts its
  // frame count.
  if (part.frame != 4 && part.frame != 5) return;
  FootLength(part) = kind.deadFoot;
  int16_t hint = 0;
  // The ground search starts from the foot's tip: `FootLength` along the draw angle across, and
  // the same length times the sine as the vertical reach.
  const double along = FootLength(part) * SinOfAngle(part.drawAngle);
  FootRestY(part) = TruncateToInt(
      FindGroundY(part.x + FootLength(part) * CosOfAngle(part.drawAngle), part.y, 0, along, hint,
                  false));
  part.auxAccumulator = 0;
  // Taking the smaller of the current y and the found ground y means a foot that is already past
  // its rest line is moved back up onto it at once.
  FallingFootY(part) = std::fmin(part.y, static_cast<double>(FootRestY(part)));
  part.y = FallingFootY(part);
}

void RunLegSegment(EnemyPart& part, const LegKind& kind) {
  if (part.owner == nullptr) return;
  Enemy& owner = *part.owner;
  if (part.state == PART_CREATED) SetUpLegSegment(part, kind);
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    // When the walker backs off (`vx` < 0), the foot bend is mirrored; for example, an upper leg
    // bends by 32 going forward and by -32 backing off.
    const int16_t bend = owner.vx >= 0 ? kind.footBend : static_cast<int16_t>(-kind.footBend);
    AnimateWalkerLegs(owner, part, kind.rate, kind.swingA, 320, 160, bend, 360, 0, 0,
                      0.75 * FootLength(part), 0);
    // The hips ride the body's bob, the thighs half of it, the feet none.
    const int32_t level = part.frame / 2;
    part.visualOffsetY = static_cast<int16_t>(level == 0   ? owner.visualOffsetY
                                              : level == 1 ? owner.visualOffsetY / 2
                                                           : 0);
    // A destroyed segment is still animated once, in this frame, before it begins folding, so
    // folding starts from its last live pose.
    if (part.state == PART_DESTROYED) StartFolding(part, kind);
    return;
  }
  if (part.state != PART_AFTER_DEATH || part.frame < 0) return;
  FoldDeadWalkerLeg(part, kind.deadSway, kWalkerDeadFootGravity);
  // The lower legs' thighs burst when the wreck lands.
  if ((part.frame == 1 || part.frame == 3) && owner.state == ENEMY_WRECK) {
    SpawnSmallExplosion(part.x, GetPartVisualY(part), true);
    part.frame = -1;
  }
}

// ---- the gun ----------------------------------------------------------------------

void RunGun(EnemyPart& gun) {
  Enemy& owner = *gun.owner;
  PlacePartOnOwner(gun);
  ApplyPartRecoilAndOffsets(0, gun, 0);
  const double muzzleX = gun.x + kGunMuzzle * CosOfAngle(gun.aimAngle);
  const double muzzleY = gun.y + kGunMuzzle * SinOfAngle(gun.aimAngle);
  // The aim toward the mech is clamped to an arc tied to the body angle, so the gun never turns
  // outside it.
  const double target = ClampAngleToArc(
      GetAngleTo(gun.x, gun.y, PlayerAimX(), PlayerAimY()), 352, 512, owner.bodyAngle);
  IsPartLineOfSightBlocked(gun, TruncateAngle(target));

  // A burst can start only in the two gun phases, on a scaled-interval tick of the fire timer,
  // with the aim within 64 of the target, the cooldown started, the muzzle within 16 of the screen
  // and no burst already running.
  if ((owner.subState == STAGE17_GUN_AND_BEAM || owner.subState == STAGE17_GUN_ONLY) &&
      gun.fireTimer % ScaleByDifficulty(kWalkerGunInterval, 2, false) == 0 &&
      IsWithinAngle(gun.aimAngle, target, kGunAimTolerance) &&
      TryStartPartFireCooldown(gun, kWalkerGunInterval, 2) && IsOnScreenAt(muzzleX, muzzleY, 16) &&
      gun.trigger == 0) {
    gun.trigger = 1;
    Stage17GunBurstShots(gun) = 0;
  }
  // The gun tracks the mech only between bursts; during a burst it fires along a frozen aim.
  if (gun.trigger == 0) {
    gun.aimAngle = TurnAngleTowards(target, gun.aimAngle, kWalkerGunAimTurn);
  } else {
    ++gun.trigger;
    // The trigger is 2 in the burst's first frame, so the shots come at trigger 16, 24, …, 72; the
    // eighth shot clears the trigger and the gun goes back to tracking.
    if (gun.trigger > kGunWindUp && gun.trigger % kGunShotEvery == 0) {
      SpawnEnemyBullet(muzzleX, muzzleY, kGunBulletSpeed, gun.aimAngle, BULLET_HEAVY,
                       gun.ownerSlot, 16, 0, 0, 0, 0);
      gun.recoil = kGunRecoil;
      if (++Stage17GunBurstShots(gun) == kGunBurst) {
        gun.trigger = 0;
        Stage17GunBurstShots(gun) = 0;
      }
    }
  }
  // The draw angle is the aim angle turned by 512.
  gun.drawAngle = WrapAngle(gun.aimAngle + 512);
}

// ---- the beam cannon ----------------------------------------------------------------

void SetUpCannon(EnemyPart& cannon) {
  cannon.viewMargin = 192;
  cannon.aimAngle = 512;
  SetEnemyPartHitPoints(cannon, kBeamCannonHp, 1);
  SetEnemyPartHitCircle(cannon, 0, 18, -10, 3);
  // Circle 0 covers the cannon's body; circles 1-5 sit along the barrel at `kBarrelPoints`.
  for (int16_t i = 0; i < 5; ++i) SetEnemyPartHitCircle(cannon, i + 1, 9, kBarrelPoints[i], 1);
  cannon.shotTestMode = 2;
  cannon.damageMode = 1;
  cannon.state = PART_ACTIVE;
}

void FireCannonBullet(EnemyPart& cannon, int32_t width) {
  FireLinkedBeam(cannon, kBeamCannonMuzzle, 0, width);
}

void RunCannon(EnemyPart& cannon) {
  Enemy& owner = *cannon.owner;
  PlacePartOnOwner(cannon);
  ApplyPartRecoilAndOffsets(0, cannon, 0);
  MirrorPartAngles(cannon);
  const double visualY = GetPartVisualY(cannon);
  double target = 512;
  // When the cannon is left of the mech's aim point, it holds its rest angle of 512 instead of
  // aiming at the mech.
  if (cannon.x >= PlayerAimX()) {
    target = ClampAngleToArc(GetAngleTo(cannon.x, visualY, PlayerAimX(), PlayerAimY()), 432,
                             576, owner.bodyAngle);
  }
  IsPartLineOfSightBlocked(cannon, TruncateAngle(target));

  // A charge starts only in the gun-and-beam phase, only when idle, only on one frame of each
  // scaled 240-frame period (its scaled 60th), and only when the cooldown starts and the cannon is
  // within 128 of the screen.
  if (owner.subState == STAGE17_GUN_AND_BEAM && cannon.trigger == 0 &&
      cannon.fireTimer % ScaleByDifficulty(kBeamChargePeriod, 2, false) ==
          ScaleByDifficulty(kBeamChargeAt, 2, false) &&
      TryStartPartFireCooldown(cannon, kChargeCooldown, 2) &&
      IsOnScreenAt(cannon.x, cannon.y, 128)) {
    // `trigger` now counts down from the scaled charge length. The glow fires on that first value
    // and the beam at 40, so the beam covers trigger values 40 to 1, which is 40 frames.
    cannon.trigger = static_cast<int16_t>(ScaleIntervalLowDifficulty(kBeamChargeFrames));
  }
  if (cannon.trigger <= 0) {
    // Reaching here clears the burning flag, so the beam stops counting as burning in the first
    // frame after the countdown ends.
    BeamBurning(cannon) = 0;
    if (BeamSlowAimFrames(cannon) > 0) --BeamSlowAimFrames(cannon);
    if (owner.subState == STAGE17_SALVOS) {
      cannon.aimAngle = TurnAngleTowards(512, cannon.aimAngle, kSwingBackTurn);
    } else {
      // For 40 frames after a beam, the cannon turns only 0.4 per frame instead of 4.8, so it
      // cannot snap straight onto the mech after firing.
      const double turn = BeamSlowAimFrames(cannon) > 0 ? kWalkerGunSlowAimTurn : kWalkerGunAimTurn;
      cannon.aimAngle = TurnAngleTowards(target, cannon.aimAngle, turn);
    }
  } else {
    // This is re-armed on every charging frame, so the slow-aim count starts only once the trigger
    // has run out.
    BeamSlowAimFrames(cannon) = kWalkerGunSlowAimFrames;
    if (cannon.trigger == ScaleIntervalLowDifficulty(kBeamChargeFrames)) {
      PlaySoundEffect(SE_ENEMY_CHARGE);
      FireCannonBullet(cannon, 0);  // the charge glow
    }
    if (cannon.trigger == kBeamFrames) {
      BeamBurning(cannon) = 1;
      PlaySoundEffect(SE_ENEMY_BEAM1);
      FireCannonBullet(cannon, kWalkerBeamWidth);
    }
    --cannon.trigger;
  }
  cannon.drawAngle = WrapAngle(cannon.aimAngle + 512);
}

// Shot off (or gone with the walker): it bursts along its barrel and hides.
void BreakCannon(EnemyPart& cannon) {
  cannon.trigger = 0;
  PlacePartOnOwner(cannon);
  SpawnMediumExplosion(cannon.x, cannon.y, true);
  for (const int16_t along : kBarrelPoints) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, GetRotatedX(cannon.x, along, 1, cannon.drawAngle),
                GetRotatedY(cannon.y, along, 1, cannon.drawAngle), drawAngle, 0, 0.0, 1, 1.0);
  }
  // A frame of -1 hides the cannon. In the after-death state it keeps following the owner until
  // the owner leaves the active state, and then it is freed.
  cannon.frame = -1;
  cannon.state = PART_AFTER_DEATH;
}

// ---- the launch pods ------------------------------------------------------------------

void RunPod(EnemyPart& pod) {
  Enemy& owner = *pod.owner;
  PlacePartOnOwner(pod);
  ApplyPartRecoilAndOffsets(0, pod, 0);
  const double toMech = GetAngleTo(pod.x, pod.y, PlayerAimX(), PlayerAimY());
  IsPartLineOfSightBlocked(pod, TruncateAngle(ClampAngleToArc(toMech, 384, 512, 0)));
  // The pods aim and fire only while a salvo clock is running; between salvos they only keep their
  // place on the walker.
  if (Stage17SalvoClock(owner) < 1) return;

  const int32_t gap = ScaleByDifficulty(kPodGap, 2, false);
  // With the unscaled gap of 10 and tail of 3, the last pod resets the clock at 33. The shots come
  // at 10, 20 and 30 for slots 8, 9 and 10.
  if (pod.listSlot == kStage17LastPodSlot &&
      Stage17SalvoClock(owner) == 3 * gap + ScaleByDifficulty(kSalvoTail, 2, false)) {
    Stage17SalvoClock(owner) = 0;
  }
  const int pattern = Stage17SalvoPattern(owner) % kSalvoPatterns;
  const PodShot& shot = kSalvoPatternShots[pattern][pod.listSlot - kStage17FirstPodSlot];
  // The pod turns its draw angle toward the pattern's angle at up to 8 per frame and fires along
  // whatever it has reached. The muzzle offset still uses the fixed `aimAngle` set at creation.
  pod.drawAngle = TurnAngleTowards(shot.angle, pod.drawAngle, kPodTurn);
  if (Stage17SalvoClock(owner) == gap * (pod.listSlot - kStage17FirstPodSlot + 1)) {
    SpawnEnemyBullet(pod.x + kLaunchPodMuzzle * CosOfAngle(pod.aimAngle),
                     pod.y + kLaunchPodMuzzle * SinOfAngle(pod.aimAngle), shot.speed, pod.drawAngle,
                     shot.kind, pod.ownerSlot, 16, 0, 0, 1, 0);
    pod.recoil = kGunRecoil;
  }
}

// ---- the shells ------------------------------------------------------------------------

void SetUpShell(EnemyBullet& b) {
  PlaySoundEffect(SE_ENEMY_SHOT1);
  SetEnemyBulletHitCircle(b, 0, 4, 0, 0);
  b.cullMargin = 640;
  b.onScreenMargin = 8;
  b.state = BULLET_FLYING;
}

// A shell or bomb come down to the floor line: over the open bridge it
// drops through the gap (true) and is soon gone below the view.
bool DropsThroughBridge(EnemyBullet& b) {
  // The shell drops through only inside the bridge's x range, and only while RunBridge reports the
  // bridge down. The smaller cull margin then lets it be removed soon after it leaves the view.
  if (b.x > StageScratch[0] && b.x < StageScratch[1] && StageEventFlags[0] != 0) {
    Stage17DroppingThrough(b) = 1;
    b.cullMargin = 16;
    return true;
  }
  return false;
}

// A cluster bomb bursts into five bullets, at its speed across.
void Burst(EnemyBullet& b, const int16_t (&angles)[5]) {
  // Every piece takes the bomb's horizontal speed. A bomb that lands has its `vx` set to the
  // scaled burst speed just before this, so its pieces fly at that speed.
  const double speed = std::fabs(b.vx);
  for (const int16_t angle : angles) {
    SpawnEnemyBullet(b.x, b.y, speed, angle, BULLET_PLAIN, b.ownerSlot, 0, 1, 0, 0, 0);
  }
  // The mark stops the vanishing branch from bursting the same bomb again.
  Stage17BombBurst(b) = 1;
}

// ---- the bridge --------------------------------------------------------------------

void SetUpBridge(Enemy& span) {
  span.state = ENEMY_ACTIVE;
  span.frame = 0;
  span.viewMargin = 96;
  span.despawnMargin = 64;
  if (!SetUpSolidBlock(span, kBridgeHalfWidth, kBridgeHalfHeight, kBridgeHalfHeight)) return;
  span.x += 16;
  KeepBlockPosition(span);
  SpawnEnemyPartInFrontList(0, kBridgeHalfType, -96, -16, 0, span, nullptr, 0);
  SpawnEnemyPartInFrontList(1, kBridgeHalfType, 96, -16, 0, span, nullptr, 2);
  // The gap edges are stored after the 16-pixel shift, so they match where the span actually
  // stands.
  StageScratch[0] = span.x - kBridgeHalfWidth;
  StageScratch[1] = span.x + kBridgeHalfWidth;
  StageScratch[2] = span.y;
  StageEventFlags[1] = 0;
}

void RunBridge(Enemy& span) {
  // While collapsing, the clock counts up from 1. The bridge is down from `kStage17BridgeDropAt`,
  // and the clock goes back to 0 after `kStage17BridgeClosesAfter`.
  if (Stage17BridgeCollapsing(span) != 0) {
    int16_t& clock = Stage17BridgeClock(span);
    if (clock > 0) {
      ++clock;
      if (clock >= kStage17BridgeDropAt) Stage17BridgeDown(span) = 1;
      if (clock > kStage17BridgeClosesAfter) clock = 0;
    }
    // The bridge halves clear the down flag once the clock is 0; only after that can the collapse
    // end and the bridge be triggered again.
    if (clock == 0 && Stage17BridgeDown(span) == 0) Stage17BridgeCollapsing(span) = 0;
  }
  // The collapse is set off when the span is ridden or stood on, and not again while one is
  // already running.
  if (Stage17BridgeCollapsing(span) == 0 && (RiddenEnemy == span.slot || IsEnemyStoodOn(span))) {
    Stage17BridgeCollapsing(span) = 1;
    Stage17BridgeClock(span) = 1;
  }
  // Down, or after a crush of the mech, it carries nothing.
  const bool open = Stage17BridgeDown(span) != 0 || StageEventFlags[1] != 0;
  // A width of 0 takes the box away, so while it is open nothing stands on the bridge.
  span.boxHalfWidth = open ? 0 : kBridgeHalfWidth;
  span.boxUp = kBridgeHalfHeight;
  span.boxDown = kBridgeHalfHeight;
  StageEventFlags[0] = static_cast<int16_t>(Stage17BridgeDown(span));
}

}  // namespace

// ---- handlers -------------------------------------------------------------------------

void UpdateStage17Boss(Enemy& e) {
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
      FallAsWreck(e);
      break;
    default:
      break;
  }
  // The boss gauge follows the walker every frame, in every state, including the wreck.
  UpdateBossGaugeFromEnemy(e);
}

void UpdateStage17BossLegUpperPart(EnemyPart& part) { RunLegSegment(part, kUpperLeg); }

void UpdateStage17BossLegLowerPart(EnemyPart& part) { RunLegSegment(part, kLowerLeg); }

void UpdateStage17BossGunPart(EnemyPart& gun) {
  if (gun.state == PART_CREATED) {
    gun.frame = 0;
    gun.viewMargin = 96;
    gun.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(gun)) return;
  RunGun(gun);
}

void UpdateStage17BossCannonPart(EnemyPart& cannon) {
  if (cannon.owner == nullptr) return;
  switch (cannon.state) {
    case PART_CREATED:
      SetUpCannon(cannon);
      RunCannon(cannon);
      break;
    case PART_ACTIVE:
      RunCannon(cannon);
      break;
    case PART_DESTROYED:
      BreakCannon(cannon);
      break;
    case PART_AFTER_DEATH:
      PlacePartOnOwner(cannon);
      if (cannon.owner->state != ENEMY_ACTIVE) cannon.state = PART_FREE;
      break;
    default:
      break;
  }
}

void UpdateStage17BossMissilePodPart(EnemyPart& pod) {
  if (pod.state == PART_CREATED) {
    pod.frame = 0;
    pod.viewMargin = 16;
    pod.aimAngle = 640;
    pod.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(pod)) return;
  RunPod(pod);
}

void UpdateStage17BridgeSectionPart(EnemyPart& half) {
  if (half.owner == nullptr) return;
  if (half.state == PART_CREATED) {
    half.viewMargin = 96;
    // The build parameter (0 for the left half, 2 for the right) is kept as the half's base
    // picture.
    Stage17BridgeHalfPicture(half) = half.frame;
    half.state = PART_ACTIVE;
  }
  if (half.state != PART_ACTIVE) return;
  Enemy& span = *half.owner;
  PlacePartOnOwner(half);
  const int16_t clock = Stage17BridgeClock(span);
  const int32_t level = Stage17BridgeHalfPicture(half);
  if (clock >= kStage17BridgeDropAt) {
    // The halves drop open, the left one swinging down to the left.
    half.drawAngle = TurnAngleTowards(level == 0 ? 256 : 768, half.drawAngle, kBridgeHalfTurn);
  } else if (clock > 0) {
    ++Stage17BridgeHalfShake(half);
    // While the clock counts toward the drop, the picture flips between the base and base+1 every
    // 4 frames, which shakes the half.
    half.frame = level + (Stage17BridgeHalfShake(half) / 4) % 2;
  } else {
    half.drawAngle = TurnAngleTowards(0, half.drawAngle, kBridgeHalfTurn);
    Stage17BridgeDown(span) = 0;  // the bridge is up again
    Stage17BridgeHalfShake(half) = 0;
    // The base picture comes back only when the half has turned fully back to angle 0.
    if (half.drawAngle == 0) half.frame = level;
  }
}

void UpdateStage17BridgeSpan(Enemy& span) {
  if (!BeginBlockFrame(span, SetUpBridge)) return;
  RunBridge(span);
}

void UpdateStage17MissileBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpShell(b);
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  b.vy += kShellGravity;
  b.x += b.vx;
  b.y += b.vy;
  // A shell that reaches the floor line bounces with its vertical speed reversed, unless it is
  // over the open bridge; once it starts dropping through, it never bounces again.
  if (b.y >= kStage17ShellFloorY && Stage17DroppingThrough(b) == 0 && !DropsThroughBridge(b)) {
    b.y = kStage17ShellFloorY;
    b.vy = -b.vy;  // a bounce
  }
  AnimateEnemyBulletFlight(b);
  if (b.frameCount % kPuffEvery == 0) SpawnBulletPuff(b, EFFECT_PUFF, 1);
}

void UpdateStage17ClusterBombBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpShell(b);
  if (b.state == BULLET_VANISHING) {
    // Gone in the air (on the mech, or shot): it bursts where it was.
    if (Stage17BombBurst(b) == 0) {
      b.x += kAirBurstShift;
      Burst(b, kAirBurst);
    }
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  b.vy += kClusterBombGravity;
  b.x += b.vx;
  b.y += b.vy;
  // A cluster bomb that reaches the floor line outside the open gap bursts at once; the burst mark
  // it sets keeps the vanishing branch from bursting it a second time.
  if (b.y >= kStage17ShellFloorY && Stage17DroppingThrough(b) == 0 && !DropsThroughBridge(b)) {
    // On the floor it bursts along the ground and up.
    b.vy = 0;
    b.y = kStage17ShellFloorY;
    b.vx = ScaleSpeedByDifficulty(kBurstSpeed, 0);
    Burst(b, kLandingBurst);
    b.state = BULLET_VANISHING;
    return;
  }
  AnimateEnemyBulletFlight(b);
  if (b.frameCount % kPuffEvery == 0) SpawnBulletPuff(b, EFFECT_TRAIL_PUFF, 1);
}

void UpdateStage17BombletBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    SetEnemyBulletHitCircle(b, 0, 4, 0, 0);
    b.cullMargin = 640;
    b.onScreenMargin = 8;
    b.state = BULLET_FLYING;
  }
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  // A bomblet moves only across, at a fixed speed, with no gravity.
  b.x += b.vx;
  AnimateEnemyBulletFlight(b);
  if (b.frameCount % kPuffEvery == 0) SpawnBulletPuff(b, EFFECT_TRAIL_PUFF, 1);
}

void RegisterStage17FourLeggedWalker() {
  // Enemy, part and bullet routes are separate tables, so types 24 and 25 can name both the walker
  // and bridge and the two leg kinds.
  RouteStageEnemy(kWalkerStage, kWalkerType, UpdateStage17Boss);
  RouteStageEnemy(kWalkerStage, kBridgeType, UpdateStage17BridgeSpan);
  RouteStagePart(kWalkerStage, kUpperLegType, UpdateStage17BossLegUpperPart);
  RouteStagePart(kWalkerStage, kLowerLegType, UpdateStage17BossLegLowerPart);
  RouteStagePart(kWalkerStage, kGunType, UpdateStage17BossGunPart);
  RouteStagePart(kWalkerStage, kCannonType, UpdateStage17BossCannonPart);
  RouteStagePart(kWalkerStage, kLaunchPodType, UpdateStage17BossMissilePodPart);
  RouteStagePart(kWalkerStage, kBridgeHalfType, UpdateStage17BridgeSectionPart);
  RouteStageBullet(kWalkerStage, kShellKind, UpdateStage17MissileBullet);
  RouteStageBullet(kWalkerStage, kClusterBombKind, UpdateStage17ClusterBombBullet);
  RouteStageBullet(kWalkerStage, kBombletKind, UpdateStage17BombletBullet);
}
