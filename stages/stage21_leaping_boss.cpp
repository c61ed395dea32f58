// Stage 21: the leaping boss mech, its parts and its rockets and bombs.
#include "stages/stage21_leaping_boss.h"

#include <cmath>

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
#include "enemies/standard/shared_parts.h"
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

// The boss's parts: its legs, the jet flame on its back (its parameter its
// size in per cent), the gun arm, the heavy arm, the launcher base on its
// shoulder with the barrel and the bomb turret hung on it.
const PartTreeRow kStage21BossParts[kStage21BossPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, parameter
    {PartList::kBack, 0, kStage21BossLegType, 0, 16, 256, -1, 0},
    {PartList::kBack, 1, kJetFlamePartType, 22, -40, 160, -1, 210},
    {PartList::kFront, 0, kStage21BossLegType, 0, 16, 768, -1, 0},
    {PartList::kFront, kStage21GunArmSlot, kStage21BossGunArmType, -68, 18, 0, -1, 0},
    {PartList::kFront, kStage21HeavyArmSlot, kStage21BossHeavyArmType, -41, 5, 0, -1, 0},
    {PartList::kFront, kStage21LauncherBaseSlot, kStage21BossLauncherType, 36, -47, 256, -1,
     kStage21LauncherBase},
    {PartList::kFront, kStage21LauncherBarrelSlot, kStage21BossLauncherType, 37, 0, 0,
     kStage21LauncherBaseSlot, kStage21LauncherBarrel},
    {PartList::kFront, kStage21TurretSlot, kStage21BossTurretType, 0, 0, 0,
     kStage21LauncherBaseSlot, 0},
};

namespace {

// Every route in RegisterStage21LeapingBoss is keyed on this stage number, so the boss, its parts
// and its three bullet kinds run only on stage 21.
constexpr int16_t kLeapingBossStage = 21;

// ---- the boss -------------------------------------------------------------------------

// Hit points are the same on every difficulty.
constexpr int32_t kLeapingBossHp = 14800;
constexpr HitCircleRow kBodyCircles[] = {{38, 2, -44}, {35, -30, -20}, {32, -9, 28}, {34, -9, 81}};

// While the boss walks at alert level 0 without a leap pending, ChooseWay asks GetApproachTargetX
// for a spot this far from the mech; once a leap is wound up or under way the distance drops to
// kLeapCloseIn, or to 0 at any other alert level.
constexpr double kLeapingBossKeepAway = 320;
constexpr double kLeapCloseIn = 48;
// ChooseWay stops the walk (moveDir 0) when the boss is within this many px of its target x or of
// the last seen x, so it doesn't jitter back and forth over the spot.
constexpr double kLeapingBossArriveNear = 16;
// The leap's starting vy. Setting lowGravity to 1 alongside it marks the leap and lets this small
// kick carry the boss.
constexpr double kLeapingBossLeapKick = -1.6;
constexpr double kLeapBaseSpeed = 4.8;
constexpr double kLeapSpeedPerDifficulty = 0.1;
constexpr double kLeapSpeedFactor = 1.5;
// Walk speeds: idle awareness walks at 2.8, any other awareness at 3.2. RunBoss picks one only
// while LeapingBossArmAndTurret is 0 or less, and it is 0 whenever no gun arm or turret trigger is
// set.
constexpr double kIdleWalk = 2.8;
constexpr double kAwareWalk = 3.2;
// The fifth argument of the ground walk: 8 lets the boss hop, 0.1 keeps it down.
constexpr double kLeapingBossWalkHop = 8.0;
constexpr double kLeapingBossAttackHop = 0.1;
// The attack clock: near, far, and in between.
constexpr double kNearClock = 310;
constexpr double kFarClock = 420;

// ---- the parts ------------------------------------------------------------------------

constexpr int16_t kLeapingBossColumn = 2;

// Gun arm: the muzzle sits 40 px out along the aim. Each heavy bullet travels 3 px a frame and is
// refused unless the muzzle is on screen within a 16 px margin.
constexpr double kGunArmMuzzle = 40;
constexpr double kGunArmBulletMargin = 16;
constexpr double kGunArmBulletSpeed = 3.0;
// A burst fires six shots and ends at step 12 of the burst's count, so the last steps are a pause
// before the arm may aim freely again.
constexpr int32_t kBurstShots = 6;
constexpr int32_t kGunArmBurstEnd = 12;
// The angles the gun arm returns to when the boss is idle or while it is held back. The left value
// is used when facing left, the right one when facing right.
constexpr double kGunArmIdleLeft = 448;
constexpr double kGunArmIdleRight = 64;

// Five circles of radius 15, 32 px apart, reaching from -144 to -16. They double as the punch's
// hit area and as the sensor that starts a punch when the mech is inside them.
constexpr HitCircleRow kHeavyArmReach[] = {{15, -144, 16}, {15, -112, 16}, {15, -80, 16},
                                           {15, -48, 16},  {15, -16, 16}};
constexpr double kHeavyArmTurn = 8;

// Rocket muzzle: 42 px along the barrel's aim and 5 px across it. LaunchRocket flips the across
// offset with the facing, so the rocket leaves the same side of the drawn barrel either way.
constexpr double kRocketMuzzle = 42;
constexpr double kRocketAcross = 5;
constexpr double kRocketSpeed = 2.1;
constexpr double kRocketMargin = 192;
// A volley is three rockets. The barrel turns toward its target at 1.6 units a frame during a
// volley, and the base at 2.
constexpr int32_t kVolleyRockets = 3;
constexpr double kLauncherBaseTurn = 2;
constexpr double kVolleyTurn = 1.6;

constexpr HitCircleRow kTurretCircles[] = {{10, -12, 27}, {10, -2, 27}, {10, 8, 27},
                                           {10, 18, 27},  {10, 28, 27}};
// Turret frame count after it starts (trigger 2): the hatch opens one frame every 3 counts up to
// frame 3, the split bomb leaves on count 25, and the turret goes idle on count 30.
constexpr int32_t kTurretFiresAt = 25;
constexpr int32_t kTurretDoneAt = 30;
constexpr int16_t kHatchOpen = 3;
constexpr double kBombTurretMuzzle = 43;
// The split bomb's launch speed along the turret's fixed aim of 640 or 896.
constexpr double kSplitBombSpeed = 7.2;

// ---- the rockets and bombs --------------------------------------------------------------

constexpr double kSplitBombGravity = 0.12f;
constexpr double kFanBombSpeed = 4;
// Both fans start at angle 528 and end at 1008: 528 + 48 * 10 for eleven bombs, or 528 + 60 * 8
// for nine.
constexpr int16_t kFanFirstAngle = 528;
constexpr int16_t kFanStepHard = 48;  // 11 bombs on HARD and INSANE
constexpr int16_t kFanStepEasy = 60;  // 9 on EASY and NORMAL
constexpr int32_t kFanBombsHard = 11;
constexpr int32_t kFanBombsEasy = 9;
constexpr double kRocketBlastScale = 1.6;
constexpr double kBombBlastScale = 1.1;
// Rocket smoke is placed 24 px behind the rocket, every second frame.
constexpr double kRocketSmokeBehind = 24;

// These accessors look up part slots fixed by kStage21BossParts. Callers test the results for null
// before use, treating null as a missing part.
EnemyPart* GunArmOf(const Enemy& boss) { return GetFrontPart(boss, kStage21GunArmSlot); }
EnemyPart* HeavyArmOf(const Enemy& boss) { return GetFrontPart(boss, kStage21HeavyArmSlot); }
EnemyPart* TurretOf(const Enemy& boss) { return GetFrontPart(boss, kStage21TurretSlot); }
EnemyPart* BarrelOf(const Enemy& boss) { return GetFrontPart(boss, kStage21LauncherBarrelSlot); }

// lowGravity doubles as the leap flag. ChooseWay sets it when a leap starts, and RunBoss clears it
// once the boss is grounded or below the y it leapt from.
bool IsLeaping(const Enemy& e) { return e.lowGravity != 0; }

// ---- the boss's frame -------------------------------------------------------------------

void SetUpBoss(Enemy& e) {
  // The mech kit builds the body, its circles and every row of kStage21BossParts. On failure
  // nothing else is set up, and no target marker is spawned.
  const TwoLeggedMechBuild build = {.hp = kLeapingBossHp,
                                    .body = kBodyCircles,
                                    .boxDown = 110,
                                    .probeDistance = 56,
                                    .parts = kStage21BossParts,
                                    .viewMargin = 112,
                                    .despawnMargin = 224,
                                    .frontPartsMayGoBehind = false};
  if (!SetUpTwoLeggedMech(e, build)) return;
  SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, &e, nullptr, 0, 0);
}

// Steps 2 and 3: where the boss wants to stand, and the leap's start.
void ChooseWay(Enemy& e, const EnemyPart* barrel) {
  // The level read here picks the approach distance. LookForPlayer below may change it, so the
  // switch reads the level again and acts on the fresh one.
  const int16_t level = GetEnemyAlertLevel(e);
  double distance = 0;
  if (IsLeaping(e) || e.subState == 2) {
    distance = level == 0 ? kLeapCloseIn : 0;
  } else if (level == 0) {
    distance = kLeapingBossKeepAway;
  }
  const double targetX =
      GetApproachTargetX(e.x, distance, static_cast<int16_t>(2 * e.boxHalfWidth), 0);
  LookForPlayer(e, 192, IsFacingLeft(e) ? 512 : 0);

  switch (GetEnemyAlertLevel(e)) {
    // At level 1 the boss heads for the mech's last seen x, which is kept from earlier frames
    // rather than refreshed from the mech.
    case 1:
      e.moveDir = e.lastSeenX < e.x ? -1 : 1;
      if (std::fabs(e.x - e.lastSeenX) <= kLeapingBossArriveNear) e.moveDir = 0;
      break;
    case 0:
      // Without a pending leap (subState 0 or 1) the boss tracks the mech's live position and
      // walks to the approach x. At subState 2 it stands and waits for the leap conditions.
      if (e.subState < 2) {
        e.lastSeenX = PlayerX;
        e.lastSeenY = PlayerY;
        SetEnemyMoveDirTowardX(e, targetX);
        if (std::fabs(e.x - targetX) <= kLeapingBossArriveNear) e.moveDir = 0;
      } else if (GetPartTrigger(barrel) == 0 && e.airborne == 0 && !IsLeaping(e) &&
                 e.landingStun == 0 && IsPlayerInFront(e, 0)) {
        // The wound-up leap waits for the mech in front and the launcher idle.
        e.lowGravity = 1;
        e.vy = kLeapingBossLeapKick;
        LeapingBossLeapFromY(e) = e.y;
        // The wind-up is spent once the leap starts. RunAttackClock must set subState to 1 again
        // before another leap.
        e.subState = 0;
      }
      break;
    default:
      break;
  }
}

// Step 9: a choice on the attack clock: a leap wind-up, or a bomb from the
// turret when the boss stands normal and the turret is idle.
void RunAttackClock(Enemy& e, EnemyPart* turret) {
  // A choice falls on frames where frameCount % period == phase. On the near clock {160, 120} that
  // is frames 120, 280, 440 and so on: one chance every 160 frames.
  const LeapingBossClock clock = LeapingBossAttackClock(std::fabs(PlayerAimX() - e.x));
  if (e.frameCount % clock.period != clock.phase) return;
  const int32_t draw = GameRandom();
  // An even draw always winds up a leap. An odd draw fires the turret only if no leap is wound up
  // and the turret is idle, and otherwise nothing happens this time.
  if (draw % 2 == 0) {
    e.subState = 1;
  } else if (e.subState == 0 && turret != nullptr && turret->trigger == 0) {
    turret->trigger = 1;
  }
}

void RunBoss(Enemy& e) {
  e.spawnAngle = 0;
  // With the body angle held at 0, the arcs the parts clamp to against owner.bodyAngle stay fixed
  // to the screen.
  e.bodyAngle = 0;  // the body never tilts
  // The walk direction from the frame before. ChooseWay may change moveDir, but a grounded boss
  // gets this value back after the turn.
  const int16_t heldDir = e.moveDir;
  EnemyPart* barrel = BarrelOf(e);
  const int16_t barrelTrigger = GetPartTrigger(barrel);

  ChooseWay(e, barrel);

  // Turning is allowed only when the gun arm and turret are idle, no punch is under way, the
  // launcher isn't in a volley, and the boss is on the ground and not leaping.
  const uint8_t mayTurn = LeapingBossArmAndTurret(e) == 0 && LeapingBossPunchBusy(e) == 0 &&
                                  barrelTrigger == 0 && !IsLeaping(e) && e.airborne == 0
                              ? 1
                              : 0;
  UpdateEnemyTurn6(e, mayTurn, IsLeaping(e) ? 1 : 0, 4);
  if (e.grounded == 1) e.moveDir = heldDir;

  double speed = 0;
  // A leap always heads the way the boss faces. If vx points against it, it is reset to half the
  // leap speed, for example 3.6 px a frame on difficulty 0, rather than reversing at full speed.
  if (IsLeaping(e)) {
    e.moveDir = IsFacingLeft(e) ? -1 : 1;
    speed = LeapingBossLeapSpeed(GetDifficulty());
    if (e.vx * e.moveDir < 0) e.vx = e.moveDir * speed / 2;
  } else if (LeapingBossArmAndTurret(e) <= 0) {
    speed = e.awareness == kAwarenessIdle ? kIdleWalk : kAwareWalk;
  }
  // A hop of 0.1 keeps the boss on the ground while an arm, the turret or a volley is busy;
  // otherwise it may hop 8 to reach a higher mech.
  const double hop = LeapingBossArmAndTurret(e) != 0 || barrelTrigger > 0 ? kLeapingBossAttackHop : kLeapingBossWalkHop;
  MoveGroundEnemy(e, {.hintMode = 1,
                      .heldDir = heldDir,
                      .speed = speed,
                      .jumpSpeed = hop,
                      .noJump = static_cast<uint8_t>(IsLeaping(e) ? 1 : 0),
                      .jumpOnlyAtHigherPlayer = 1});
  if (IsLeaping(e) && (e.airborne == 0 || e.y > LeapingBossLeapFromY(e))) e.lowGravity = 0;

  // A dormant boss moves but runs no attack logic, and since UpdateStage21Boss returns straight
  // after RunBoss, its gauge is not refreshed on these frames.
  if (e.dormant == 1) return;

  // The wind-up becomes a ready leap (subState 2) only once the boss is down and the gun arm and
  // turret are idle. ChooseWay then starts the leap.
  if (!IsLeaping(e) && e.subState == 1 && LeapingBossArmAndTurret(e) == 0) e.subState = 2;
  EnemyPart* turret = TurretOf(e);
  RunAttackClock(e, turret);

  const EnemyPart* heavy = HeavyArmOf(e);
  // Packs the gun arm's trigger in the tens and the turret's in the units: gun 1 and turret 2 give
  // 12. The parts read it back with / 10 tests (< 10) and % 10.
  LeapingBossArmAndTurret(e) = GetPartTrigger(GunArmOf(e)) * 10 + GetPartTrigger(turret);
  // Nonzero while the heavy arm is striking or still drawing back (frame above 0), which blocks
  // turning and holds the gun arm back.
  LeapingBossPunchBusy(e) = heavy != nullptr ? heavy->trigger + heavy->frame : 0;
  UpdateBossGaugeFromEnemy(e);
}

// ---- the launcher -------------------------------------------------------------------------

double LauncherTarget(const EnemyPart& part) {
  // While idle the launcher points straight ahead. Otherwise it aims at the mech clamped to an arc
  // in front: 320 to 640 facing left, 896 through 0 to 192 facing right.
  const Enemy& owner = *part.owner;
  const bool left = IsFacingLeft(owner);
  if (owner.awareness == kAwarenessIdle) return left ? 512 : 0;
  const double toMech = GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY());
  return left ? ClampAngleToArc(toMech, 320, 640, owner.bodyAngle)
              : ClampAngleToArc(toMech, 896, 192, owner.bodyAngle);
}

double LauncherDrawAngle(const EnemyPart& part) {
  // Facing right the drawing is the left-facing one turned by 512, so the sprite stays mirrored
  // correctly.
  return IsFacingLeft(*part.owner) ? part.aimAngle : WrapAngle(part.aimAngle + 512);
}

void FireGunArm(EnemyPart& arm, double muzzleX, double muzzleY) {
  SpawnEnemyBullet(muzzleX, muzzleY, kGunArmBulletSpeed, arm.aimAngle, BULLET_HEAVY,
                   arm.owner->slot, kGunArmBulletMargin, 0, 0, 0, kLeapingBossColumn);
  // Each gun arm shot goes from the arm's own slot, so it is owned by the boss, and sets the arm's
  // recoil.
  arm.recoil = kGunRecoil;
}

void RunLauncherBase(EnemyPart& base, double target) {
  const Enemy& owner = *base.owner;
  base.facing = owner.facing;
  PlacePartOnOwner(base);
  ApplyPartRecoilAndOffsets(2, base, 0);
  // Mid-turn the base snaps to 256. Otherwise it turns at 2 units a frame toward the target offset
  // by 256 against the facing.
  if (IsTurning(owner)) {
    base.aimAngle = 256;
  } else {
    const double aim = IsFacingLeft(owner) ? target - 256 : target + 256;
    base.aimAngle = TurnAngleTowards(WrapAngle(aim), base.aimAngle, kLauncherBaseTurn);
  }
  base.drawAngle = LauncherDrawAngle(base);
}

void LaunchRocket(EnemyPart& barrel) {
  const double across = IsFacingLeft(*barrel.owner) ? -kRocketAcross : kRocketAcross;
  SpawnEnemyBullet(GetRotatedX(barrel.x, kRocketMuzzle, across, barrel.aimAngle),
                   GetRotatedY(barrel.y, kRocketMuzzle, across, barrel.aimAngle), kRocketSpeed,
                   barrel.aimAngle, kStage21RocketKind, barrel.owner->slot, kRocketMargin, 0, 0, 1,
                   kLeapingBossColumn);
  barrel.recoil = kGunRecoil;
  // The count lives on the barrel part, so a volley's progress survives between frames and is
  // reset only after the third rocket.
  ++LeapingBossRocketsFired(barrel);
}

void RunLauncherBarrel(EnemyPart& barrel, double target) {
  const Enemy& owner = *barrel.owner;
  PlacePartOnParent(barrel);
  ApplyPartRecoil(barrel);
  MirrorPartAngles(barrel);
  // A volley can start only when the line to the target is clear, and only on frames where
  // fireTimer is a multiple of the scaled 90, with the barrel within 64 units of the target.
  const bool blocked = IsPartLineOfSightBlocked(barrel, TruncateAngle(target));
  const bool alerted = owner.awareness == kAwarenessAlerted;
  if (alerted && !blocked) {
    if (barrel.fireTimer % ScaleByDifficulty(90, kLeapingBossColumn, false) == 0 &&
        IsWithinAngle(barrel.aimAngle, target, 64) &&
        TryStartPartFireCooldown(barrel, 40, kLeapingBossColumn) && barrel.trigger == 0) {
      barrel.trigger = 1;
    }
  }
  // After the stage clear the count stops rising, so no further rockets leave.
  if (barrel.trigger > 0 && StageClearFlag == 0) {
    // The count starts at 1 and rises before the test. With the unscaled period of 32 the rockets
    // leave at counts 32, 64 and 96.
    ++barrel.trigger;
    if (barrel.trigger % ScaleByDifficulty(32, kLeapingBossColumn, false) == 0 &&
        LeapingBossRocketsFired(barrel) < kVolleyRockets) {
      LaunchRocket(barrel);
      if (LeapingBossRocketsFired(barrel) >= kVolleyRockets) {
        barrel.trigger = 0;
        LeapingBossRocketsFired(barrel) = 0;
      }
    }
    barrel.aimAngle = TurnAngleTowards(target, barrel.aimAngle, kVolleyTurn);
  } else if (alerted) {
    // Outside a volley an alerted barrel tracks at the slower idle rate.
    barrel.aimAngle = TurnAngleTowards(target, barrel.aimAngle, kIdleTurn);
  }
  barrel.drawAngle = LauncherDrawAngle(barrel);
}

// ---- the split bomb -----------------------------------------------------------------------

void ThrowFan(const EnemyBullet& bomb) {
  // Difficulty 2 and up throws eleven bombs 48 apart; lower difficulties throw nine 60 apart. Both
  // fans span the same 480 units.
  const bool hard = GetDifficulty() >= 2;
  const int32_t bombs = hard ? kFanBombsHard : kFanBombsEasy;
  const int16_t step = hard ? kFanStepHard : kFanStepEasy;
  for (int32_t i = 0; i < bombs; ++i) {
    // Refused after the stage clear, like every bullet.
    SpawnEnemyBullet(bomb.x, bomb.y, kFanBombSpeed, kFanFirstAngle + step * i, kStage21FanBombKind,
                     bomb.ownerSlot, kRocketMargin, 1, 0, 0, 0);
  }
}

}  // namespace

LeapingBossClock LeapingBossAttackClock(double distanceX) {
  // Only distances strictly under 310 or strictly over 420 get the near or far clock.
  if (distanceX < kNearClock) return {160, 120};
  if (distanceX > kFarClock) return {240, 160};
  return {320, 240};
}

double LeapingBossLeapSpeed(int16_t difficulty) {
  return (kLeapBaseSpeed + kLeapSpeedPerDifficulty * difficulty) * kLeapSpeedFactor;
}

// ---- handlers -------------------------------------------------------------------------------

void UpdateStage21Boss(Enemy& e) {
  // Spawn and active frames return here; RunBoss updates the gauge itself. The destroyed and wreck
  // frames fall through to the gauge update below.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e);
      return;
    case ENEMY_ACTIVE:
      RunBoss(e);
      return;
    case ENEMY_DESTROYED:
      SpawnMediumExplosion(e.x, e.y, true);
      PlaySoundEffect(SE_ENEMY_DEATH1);
      // The wreck fall started here is burned frame by frame in the ENEMY_WRECK_FALLING case.
      StartWalkerWreckFall(e);
      break;
    case ENEMY_WRECK_FALLING: {
      // The death opens no way of its own: the stage goes on by its
      // must-kill rules.
      static constexpr WreckBurnStyle kLeapingBossBurn = {EFFECT_FIREBALL_SMALL, EFFECT_FIREBALL_MEDIUM, false};
      BurnWalkerWreck(e, kLeapingBossBurn);
      break;
    }
    default:
      break;
  }
  UpdateBossGaugeFromEnemy(e);
}

void UpdateStage21BossLegPart(EnemyPart& part) {
  // The body bobs 12 px and shows the whole landing crouch, even mid-turn.
  static constexpr WalkerLegStyle kLegs = {.bob = 12.0,
                                           .stunWhileTurning = true,
                                           .slideCrouch = true,
                                           .fireballKind = EFFECT_FIREBALL_SMALL,
                                           .radius = 9,
                                           .stride = 20,
                                           .lift = 3,
                                           .viewMargin = 192,
                                           .stunDivisor = 1};
  // All leg behaviour comes from the shared walker kit, driven by the style above.
  RunWalkerLeg(part, kLegs);
}

void UpdateStage21BossArmPart(EnemyPart& part) {
  // The gun arm has no hit points or circles of its own; it only aims and fires.
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 64;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& owner = *part.owner;
  const bool left = IsFacingLeft(owner);
  MountPartOnOwner(part, 2, 0);
  // Idle, the arm eases back to its rest angle; the aiming code further down runs only when the
  // boss is alerted.
  if (owner.awareness == kAwarenessIdle) {
    part.aimAngle = TurnAngleTowards(left ? kGunArmIdleLeft : kGunArmIdleRight, part.aimAngle, kIdleTurn);
  }

  const double visualY = GetPartVisualY(part);
  const double muzzleX = GetRotatedX(part.x, kGunArmMuzzle, 0, part.aimAngle);
  const double muzzleY = GetRotatedY(visualY, kGunArmMuzzle, 0, part.aimAngle);
  const double toMech = GetAngleTo(part.x, visualY, PlayerAimX(), PlayerAimY());
  // The mech's bearing is clamped to a forward arc: 384 to 512 facing left, 0 to 128 facing right,
  // measured against the body angle.
  const double target = left ? ClampAngleToArc(toMech, 384, 512, owner.bodyAngle)
                             : ClampAngleToArc(toMech, 0, 128, owner.bodyAngle);
  IsPartLineOfSightBlocked(part, TruncateAngle(target));

  const bool alerted = owner.awareness == kAwarenessAlerted;
  // A burst needs an alerted boss standing still in its normal state (subState 0, not airborne or
  // sliding), an idle gun arm and turret, the fire timer on the scaled offset of 80 in its 160
  // cycle, a started cooldown, an on-screen muzzle and an idle trigger.
  if (alerted && owner.subState == 0 && owner.airborne == 0 && owner.sliding == 0 &&
      LeapingBossArmAndTurret(owner) == 0 &&
      part.fireTimer % ScaleByDifficulty(160, kLeapingBossColumn, false) ==
          ScaleByDifficulty(80, kLeapingBossColumn, false) &&
      TryStartPartFireCooldown(part, 160, kLeapingBossColumn) &&
      IsOnScreenAt(muzzleX, muzzleY, kGunArmBulletMargin) && part.trigger == 0) {
    StartGunArmBurst(part, target);
  }
  // Six shots, then the wait to the burst's end at step 12; no count toward
  // the next burst in the air or in a slide.
  static constexpr GunArmBurst kBurst = {kBurstShots, kGunArmBurstEnd, ClampToForwardArc, FireGunArm};
  // When the burst runner returns false, an alerted arm aims by hand at 6.4 units a frame.
  if (!RunGunArmBurst(part, kBurst, muzzleX, muzzleY) && alerted) {
    // The arm is held back while the heavy arm punches or the turret fires.
    const bool heldBack =
        LeapingBossPunchBusy(owner) != 0 || LeapingBossArmAndTurret(owner) % 10 != 0;
    const double aim = heldBack ? (left ? kGunArmIdleLeft : kGunArmIdleRight) : target;
    part.aimAngle = TurnAngleTowards(aim, part.aimAngle, 6.4);
  }
  // Opposite of the launcher's mirroring: here the left-facing drawing is the one turned by 512.
  part.drawAngle = left ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

void UpdateStage21BossHeavyArmPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 160;
    SetEnemyPartHitPoints(part, -1, 0);
    // Shot testing and contact damage stay off between punches; the idle branch below resets them
    // to 0 each frame.
    part.shotTestMode = 2;
    part.damageMode = 2;
    // Its reach, kept for the whole fight: it hurts only as a punch lands.
    SetPartHitCircles(part, kHeavyArmReach);
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& owner = *part.owner;
  const bool left = IsFacingLeft(owner);

  // The cooldown counts down every frame, punch or not, and a new punch needs it at 0.
  if (HeavyArmCoolDown(part) > 0) --HeavyArmCoolDown(part);
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  // A turn cancels any punch under way.
  if (IsTurning(owner)) part.trigger = 0;
  MirrorPartAngles(part);

  if (part.trigger == 0) {
    const double toMech = GetAngleTo(part.x, part.y, PlayerAimX(), PlayerAimY());
    double target = 0;
    if (left) {
      // If the mech is behind the arm, the arm points straight ahead. Otherwise it follows the
      // mech within a narrow arc: 416 to 512 facing left, 0 to 96 facing right.
      target = part.x < PlayerAimX() ? 512 : ClampAngleToArc(toMech, 416, 512, 0);
    } else {
      target = part.x > PlayerAimX() ? 0 : ClampAngleToArc(toMech, 0, 96, 0);
    }
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, kHeavyArmTurn);
    part.shotTestMode = 0;
    part.contactDamage = 0;
    HeavyArmStrikeFrames(part) = 0;
    // The arm draws back one frame every 4 frames, so a new punch, which needs frame 0, waits
    // until it is fully retracted.
    if (part.frame > 0 && part.frameCount % 4 == 0) --part.frame;
  } else if (part.trigger > 0) {
    DriveHeavyArmStrike(part, part.frame);
  }

  part.drawAngle = left ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
  // The reach sensor: the mech within the arm's circles.
  part.fireTimer = 0;
  // fireTimer is cleared and reused as a flag meaning the mech is within reach. It is tested only
  // when idle and when no gun arm or turret trigger is set, and a hit-test result of -1 or above
  // counts as a touch.
  if (part.trigger == 0) {
    part.shotTestMode = 0;
    if (LeapingBossArmAndTurret(owner) == 0 && HitTestPlayerAgainstEnemyPart(part) >= -1) {
      part.fireTimer = 1;
    }
  }
  // A punch starts only after the stage clear flag is still 0, with no strike under way, the
  // cooldown spent and the arm fully back.
  if (owner.awareness == kAwarenessAlerted && part.fireTimer == 1 && StageClearFlag == 0 &&
      HeavyArmStrikeFrames(part) == 0 && HeavyArmCoolDown(part) == 0 && part.frame == 0) {
    HeavyArmStrikeFrames(part) = 1;
    HeavyArmStrikeOut(part) = 0;
    part.trigger = 1;
    part.fireTimer = 0;
  }
}

void UpdateStage21BossLauncherPart(EnemyPart& part) {
  // A launcher piece past the active state is freed at once, with no wreck or effect.
  if (part.state > PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    if (part.frame == kStage21LauncherBase) part.aimAngle = 256;
    part.state = PART_ACTIVE;
  }
  if (part.owner == nullptr) return;
  const double target = LauncherTarget(part);
  // Base and barrel share one part type; the parameter in kStage21BossParts (the frame) tells them
  // apart. A barrel without a parent does nothing.
  if (part.frame == kStage21LauncherBase) {
    RunLauncherBase(part, target);
  } else if (part.parent != nullptr) {
    RunLauncherBarrel(part, target);
  }
}

void UpdateStage21BossTurretPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 64;
    SetEnemyPartHitPoints(part, -1, 0);
    part.shotTestMode = 0;
    part.damageMode = 0;
    SetPartHitCircles(part, kTurretCircles);
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part, part.parent)) return;
  const bool left = IsFacingLeft(*part.owner);
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  // Trigger 1 holds until the gun arm's trigger is 0 (packed value under 10); trigger 2 runs the
  // bomb sequence.
  if (part.trigger == 1) {
    // It waits for the gun arm's burst to end.
    if (LeapingBossArmAndTurret(*part.owner) < 10) {
      part.trigger = 2;
      LeapingBossTurretFrames(part) = 0;
    }
  } else if (part.trigger == 2) {
    const int32_t frames = ++LeapingBossTurretFrames(part);
    if (frames % 3 == 0 && part.frame < kHatchOpen) ++part.frame;
    if (frames == kTurretFiresAt) {
      SpawnEnemyBullet(GetRotatedX(part.x, kBombTurretMuzzle, 0, part.aimAngle),
                       GetRotatedY(part.y, kBombTurretMuzzle, 0, part.aimAngle), kSplitBombSpeed,
                       part.aimAngle, kStage21SplitBombKind, part.owner->slot, kRocketMargin, 1, 0,
                       1, 0);
    }
    if (frames >= kTurretDoneAt) part.trigger = 0;
  } else if (part.frameCount % 3 == 0 && part.frame > 0) {
    --part.frame;
  }
  // The turret's aim is fixed by facing and never tracks the mech.
  part.aimAngle = left ? 640 : 896;
  part.drawAngle = left ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

void UpdateStage21MissileBullet(EnemyBullet& b) {
  static constexpr BulletSpec kRocket = {SE_ENEMY_SHOT1, 4, 0, 192, 37};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kRocket);
      return;
    case BULLET_FLYING:
      FlyStraight(b);
      AnimateEnemyBulletFlight(b);
      // Smoke is laid on even frames only.
      if (b.frameCount % 2 == 0) TrailSmokeBehind(b, kRocketSmokeBehind);
      return;
    case BULLET_VANISHING:
      VanishWithBlast(b, kRocketBlastScale, BLAST);
      return;
    default:
      return;
  }
}

void UpdateStage21SplitBombBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSplitBomb = {SE_ENEMY_SHOT1, 4, 0, 192, 48};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kSplitBomb);
      return;
    case BULLET_FLYING:
      // Gravity is added before the test, so the bomb bursts on the first frame its vy is no
      // longer negative. A bomb leaving at vy -3.6 bursts after 30 frames.
      b.vy += kSplitBombGravity;
      // It bursts at the top of its arc.
      if (b.vy >= 0) {
        b.vy = 0;
        b.state = BULLET_VANISHING;
      }
      FlyStraight(b);
      b.drawAngle = GetAngleTo(0, 0, b.vx, b.vy);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      // The flag keeps the fan to a single throw however many frames the vanish lasts.
      if (LeapingBossFanThrown(b) == 0) {
        ThrowFan(b);
        LeapingBossFanThrown(b) = 1;
      }
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

void UpdateStage21BombBullet(EnemyBullet& b) {
  static constexpr BulletSpec kBomb = {SE_ENEMY_SHOT1, 4, 0, 192, 32};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kBomb);
      return;
    case BULLET_FLYING:
      // Fan bombs fall under the split bomb's gravity and burst with a smaller blast than a
      // rocket.
      FlyLobbed(b, kSplitBombGravity);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      VanishWithBlast(b, kBombBlastScale, HOSTILE_BLAST);
      return;
    default:
      return;
  }
}

// The boss, its five part types and its three bullet kinds are routed on stage 21 only.
void RegisterStage21LeapingBoss() {
  RouteStageEnemy(kLeapingBossStage, kStage21BossType, UpdateStage21Boss);
  RouteStagePart(kLeapingBossStage, kStage21BossLegType, UpdateStage21BossLegPart);
  RouteStagePart(kLeapingBossStage, kStage21BossGunArmType, UpdateStage21BossArmPart);
  RouteStagePart(kLeapingBossStage, kStage21BossHeavyArmType, UpdateStage21BossHeavyArmPart);
  RouteStagePart(kLeapingBossStage, kStage21BossLauncherType, UpdateStage21BossLauncherPart);
  RouteStagePart(kLeapingBossStage, kStage21BossTurretType, UpdateStage21BossTurretPart);
  RouteStageBullet(kLeapingBossStage, kStage21RocketKind, UpdateStage21MissileBullet);
  RouteStageBullet(kLeapingBossStage, kStage21SplitBombKind, UpdateStage21SplitBombBullet);
  RouteStageBullet(kLeapingBossStage, kStage21FanBombKind, UpdateStage21BombBullet);
}
