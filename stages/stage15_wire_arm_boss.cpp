// Stage 15: the wire-arm boss mech and its parts.
#include "stages/stage15_wire_arm_boss.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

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
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/shared_parts.h"
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"

namespace {

// Each handler below is routed for stage 15 only; these type numbers must match both the part tree
// rows and the routing calls at the end.
constexpr int16_t kWireArmStage = 15;
constexpr int16_t kWireBossLegType = 24;
constexpr int16_t kWireBossArmType = 25;
constexpr int16_t kWireBossGunType = 26;
constexpr int16_t kWireBossCannonType = 27;
constexpr int16_t kWireType = 28;

// ---- the part layout ----------------------------------------------------------------

// In the order they are built: the fan barrels hang on the main gun, the
// wire segments on the wire arm. The jet flame's parameter is its size in
// per cent.
constexpr PartTreeRow kBossParts[] = {
    {PartList::kBack, 0, kWireBossLegType, 0, 17, 256, -1, 0},
    {PartList::kBack, kStage15CannonSlot, kWireBossCannonType, 15, -21, 0, -1, 0},
    {PartList::kBack, kStage15GunSlot, kWireBossGunType, 15, -39, 0, -1, 0},
    {PartList::kBack, 2, kWireBossGunType, 18, -9, 160, kStage15GunSlot, 1},
    {PartList::kBack, 3, kWireBossGunType, 21, 0, 160, kStage15GunSlot, 1},
    {PartList::kBack, 4, kWireBossGunType, 18, 9, 160, kStage15GunSlot, 1},
    {PartList::kBack, 6, kJetFlamePartType, 21, -15, 160, -1, 190},
    {PartList::kFront, 0, kWireBossLegType, 0, 17, 768, -1, 0},
    {PartList::kFront, kStage15ArmSlot, kWireBossArmType, 15, -21, 0, -1, 0},
    {PartList::kFront, 1, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 2, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 3, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 4, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 5, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 6, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 7, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, 8, kWireType, -96, 8, 0, kStage15ArmSlot, 0},
    {PartList::kFront, kStage15TipSlot, kWireType, -96, 8, 0, kStage15ArmSlot, 1},
};

constexpr HitCircleRow kBodyCircles[] = {{33, 0, -24}, {21, 0, 16}, {22, 0, 48}, {22, 0, 60}};
// Six circles of radius 18 along the cannon arm at y 34, 21 px apart from x -16 to 89; each index
// becomes one of the arm's hit circles when it is created.
constexpr int16_t kCannonCircleXs[] = {-16, 5, 26, 47, 68, 89};
constexpr int16_t kCannonCircleRadius = 18;
constexpr int16_t kCannonCircleY = 34;

// ---- figures -----------------------------------------------------------------------

constexpr int32_t kWireBossHp = 12800;
constexpr double kWireBossWalkSpeed = 2.8;
constexpr double kCalmSpeed = 2.0;
constexpr double kWalkJump = 8.1;
constexpr double kStandJump = 0.1;
constexpr double kHaulSpeed = 8.1;
// The boss keeps 300 px from the mech until VolleysSinceWire reaches 4, then closes to 64 px; the
// next volley or any wire shot sets the count back to 0, and it backs off again.
constexpr double kFarStand = 300;
constexpr double kNearStand = 64;
constexpr int32_t kVolleysBeforeClosing = 4;
// More than 32 frames with the mech behind it start the walk-off; the two x limits then override
// the direction it chose.
constexpr int32_t kBehindFrames = 32;
constexpr double kRetreatLeftFromX = 592;
constexpr double kRetreatRightToX = 560;
constexpr double kHaulHeight = 384;
constexpr double kHaulTopY = 96;

// Volley timing in frames, each scaled by difficulty column 2: a volley comes when fireTimer
// modulo the period equals the phase. Unscaled, that is frames 32, 128, 224 and so on, or 32, 176
// and so on while the shield is up.
constexpr int32_t kVolleyPeriod = 96;
constexpr int32_t kShieldVolleyPeriod = 144;
constexpr int32_t kVolleyPhase = 32;
constexpr int16_t kGunVolleyColumn = 2;
// The mech standing more than 48 px above the gun lets a coin toss turn a volley into a climb
// request.
constexpr double kClimbAboveGun = 48;
constexpr double kFanStep = 8;
constexpr int32_t kWideFan = 64;
constexpr int32_t kNarrowFan = 32;
// A barrel steps every 6 frames and fires on steps 1 to 3 only: three heavy shots at volley frames
// 12, 18 and 24, and the volley ends at frame 30.
constexpr int32_t kBarrelShotEvery = 6;
constexpr double kBarrelMuzzle = 48;
constexpr double kBarrelBulletSpeed = 1.9;

// The tip goes out 16.2 px a frame and winds back at half that. From its rest at -96, the stab
// reaches -256 in about ten frames and takes about twenty to come back.
constexpr double kWireShootStep = 9 * 1.8f;
constexpr double kWireReturnStep = 9 * 0.9f;
constexpr double kWireRest = -96;
constexpr double kStabReach = -256;
constexpr double kCeilingY = 64;
// A stab holds 16 frames at full reach, fires out on the ninth frame after its aim arrives, and
// recovers for 64 frames before a 48-frame cool-down.
constexpr int32_t kStabHoldFrames = 16;
constexpr int32_t kStabAimFrames = 8;
constexpr int32_t kStabRecoverFrames = 64;
constexpr int32_t kStabCooldown = 48;
constexpr double kStabRangeX = 140;
constexpr int16_t kWireContactDamage = 32;

// The cannon arm takes 4600 damage (20000 down to 15400) before its armour breaks; after that it
// stays on frame 3.
constexpr int32_t kCannonHp = 20000;
constexpr int32_t kCannonBreakHp = 15400;
constexpr int32_t kCannonBrokenFrame = 3;
constexpr int32_t kCannonRaisedFrame = 2;
constexpr double kCannonMuzzle = 80;
constexpr double kCannonMuzzleAcross = 8;
constexpr double kSprayBulletSpeed = 2.2;
constexpr double kSprayMaxMiss = 80;


// ---- small readings ----------------------------------------------------------------

bool FacesLeft(const Enemy& e) { return e.facing < 2; }
// 512 is forward for a left-facing boss and 0 for a right-facing one. The rest angles 320 and 192
// mirror each other about 256.
double Forward(const Enemy& e) { return FacesLeft(e) ? 512.0 : 0.0; }
double ArmRestAngle(const Enemy& e) { return FacesLeft(e) ? 320.0 : 192.0; }

// Slot lookups can return null; RunBoss checks the arm and the cannon before writing to them.
EnemyPart* Cannon(const Enemy& boss) { return GetBackPart(boss, kStage15CannonSlot); }
EnemyPart* MainGun(const Enemy& boss) { return GetBackPart(boss, kStage15GunSlot); }
EnemyPart* WireArm(const Enemy& boss) { return GetFrontPart(boss, kStage15ArmSlot); }

// Turns toward the angle by at most step and tells whether it has arrived.
bool TurnArrived(double& angle, double target, double step) {
  angle = TurnExactlyToward(target, angle, step);
  return GetAngleDifference(target, angle) == 0;
}

// ---- the boss ---------------------------------------------------------------------

void SetUpBoss(Enemy& e) {
  // When the shared two-legged set-up reports it did not run, the climb, behind count, volley
  // count and gun flag are left untouched.
  if (!SetUpTwoLeggedMech(e, {kWireBossHp, kBodyCircles, 80, 48, kBossParts})) return;
  BossClimb(e) = CLIMB_NONE;
  FramesMechBehind(e) = 0;
  VolleysSinceWire(e) = 0;
  MainGunBusy(e) = 0;
}

// With the mech behind it for a while the boss walks off; near the stage's
// edges it walks back toward the middle whatever side the mech is on.
void WalkOffWhenBehind(Enemy& e) {
  // The angle runs from the body's drawn y to the mech's first hit circle; within 128 of the
  // front, the behind count resets.
  const int16_t angle =
      GetAngleTo(e.x, GetEnemyVisualY(e), GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  if (IsAngleInFront(e, angle, 128)) {
    FramesMechBehind(e) = 0;
    return;
  }
  // From the 33rd frame behind, the boss first picks the sign opposite the mech's side, and then
  // the x checks override it. With the mech at x 600 it goes -1, at 500 it goes +1, so the mech's
  // side decides only for x strictly between 560 and 592.
  if (++FramesMechBehind(e) <= kBehindFrames) return;
  e.moveDir = PlayerX < e.x ? 1 : -1;
  if (PlayerX >= kRetreatLeftFromX) {
    e.moveDir = -1;
  } else if (PlayerX <= kRetreatRightToX) {
    e.moveDir = 1;
  }
}

void RunBoss(Enemy& e) {
  EnemyPart* arm = WireArm(e);
  EnemyPart* cannon = Cannon(e);
  // Triggers are read before anything moves. MainGunBusy copies the gun's trigger for the arm's
  // stab and climb gates.
  const int16_t armTrigger = GetPartTrigger(arm);
  const int16_t gunTrigger = GetPartTrigger(MainGun(e));
  MainGunBusy(e) = gunTrigger;
  // held keeps the walk direction from before the choices below; a grounded boss gets it back
  // after the turn update.
  const int16_t held = e.moveDir;

  // At alert level 0 the approach distance is the stand distance; otherwise it is 0.
  const bool alerted = GetEnemyAlertLevel(e) == 0;
  const double stand = VolleysSinceWire(e) < kVolleysBeforeClosing ? kFarStand : kNearStand;
  const double distance = alerted ? stand : 0;
  const double targetX =
      GetApproachTargetX(e.x, distance, static_cast<int16_t>(2 * e.boxHalfWidth), 0);
  LookForPlayer(e, 192, FacesLeft(e) ? 512 : 0);
  ChooseWalkerDirection(e, targetX, 16, 16, 0);
  WalkOffWhenBehind(e);

  const bool partsIdle = armTrigger == 0 && GetPartTrigger(cannon) == 0 && gunTrigger == 0;
  // Turning is allowed only while no part is triggered and the boss is on the ground.
  UpdateEnemyTurn6(e, partsIdle && e.airborne == 0 ? 1 : 0, 0, 3);
  if (e.grounded == 1) e.moveDir = held;

  // Speed is 2.0 while unaware or with the shield raised, and 2.8 otherwise. An arm or gun at work
  // stops the boss and cuts its jump speed to 0.1.
  double speed = e.awareness == kAwarenessIdle || GetPartTrigger(cannon) > 0 ? kCalmSpeed
                                                                             : kWireBossWalkSpeed;
  double jump = kWalkJump;
  if (armTrigger > 0 || gunTrigger > 0) {
    speed = 0;
    jump = kStandJump;
  }

  // While the wire hauls, ground movement is skipped and the boss rises 8.1 px a frame. It stops
  // once the mech is more than 384 px below it or it passes y 96, and the arm is then told the
  // haul is done.
  if (arm != nullptr && arm->trigger == WIRE_ARM_HAULING) {
    e.airborne = 1;
    e.vy = -kHaulSpeed;
    e.y -= kHaulSpeed;
    if (GetPlayerHitCircleY(0) - e.y > kHaulHeight || e.y < kHaulTopY) {
      arm->trigger = WIRE_ARM_HAULED;
    }
  } else {
    MoveGroundEnemy(e, {.hintMode = 1,
                        .heldDir = held,
                        .speed = speed,
                        .jumpSpeed = jump,
                        .jumpOnlyAtHigherPlayer = 1});
  }

  // A dormant boss stops here, before the shield and gauge are updated.
  if (e.dormant == 1) return;

  // The shield: up while the mech faces the boss from in front, never while
  // the wire or the fan gun is at work.
  int16_t shield = 0;
  if (GetPartTrigger(WireArm(e)) <= 0 && GetPartTrigger(MainGun(e)) <= 0) {
    shield = IsPlayerInFront(e, 1) ? 1 : 0;
  }
  // The shield goes both to the cannon arm's trigger, which raises or lowers it, and to subState.
  if (cannon != nullptr) cannon->trigger = shield;
  e.subState = shield;
  UpdateBossGaugeFromEnemy(e);
}

void StartWreck(Enemy& e) {
  SpawnMediumExplosion(e.x, e.y, true);
  PlaySoundEffect(SE_ENEMY_DEATH1);
  StartWalkerWreckFall(e);
}

void BurnWreck(Enemy& e) {
  static constexpr WreckBurnStyle kWireArmBossBurn = {EFFECT_FIREBALL_SMALL, EFFECT_FIREBALL_MEDIUM, false};
  BurnWalkerWreck(e, kWireArmBossBurn);
}

// ---- the fan gun ------------------------------------------------------------------

// The volley gate of the main gun: at its phase of the fire interval a
// volley starts, or, with the mech standing high, a coin toss asks for a
// climb instead.
void TryStartVolley(EnemyPart& gun, double target) {
  Enemy& owner = *gun.owner;
  // No volley while any climb stage is active, while airborne, or after the stage is cleared.
  if (BossClimb(owner) != CLIMB_NONE || owner.airborne != 0 || StageClearFlag != 0) return;
  const int32_t period = ScaleByDifficulty(
      GetPartTrigger(Cannon(owner)) > 0 ? kShieldVolleyPeriod : kVolleyPeriod, kGunVolleyColumn, false);
  // A raised shield stretches the period but keeps the same phase.
  if (gun.fireTimer % period != ScaleByDifficulty(kVolleyPhase, kGunVolleyColumn, false)) return;
  if (!TryStartPartFireCooldown(gun, kVolleyPeriod, kGunVolleyColumn)) return;
  if (!IsOnScreenAt(gun.x, gun.y, 32)) return;
  // A gun y more than 48 below the mech's means the mech stands high; on an even random number the
  // volley is traded for a climb request, which RunWireArm takes up.
  if (GetPartVisualY(gun) - GetPlayerHitCircleY(0) > kClimbAboveGun && GameRandom() % 2 == 0) {
    BossClimb(owner) = CLIMB_ASKED;
    return;
  }
  if (IsEnemyBlocked(owner) || IsTurning(owner) || gun.trigger != 0) return;
  gun.trigger = 1;
  VolleyAngle(gun) = target;
  // VolleyCycle counts 0, 1, 2 round; the closing count runs 0 to 4 and wraps to 0 on the next
  // volley.
  VolleyCycle(gun) = (VolleyCycle(gun) + 1) % 3;
  int32_t& volleys = VolleysSinceWire(owner);
  volleys = volleys >= kVolleysBeforeClosing ? 0 : volleys + 1;
}

void RunMainGun(EnemyPart& gun) {
  Enemy& owner = *gun.owner;
  gun.facing = 0;
  PlacePartOnOwner(gun);
  ApplyPartRecoilAndOffsets(2, gun, 0);
  MirrorPartAngles(gun);
  // When unaware, the gun drifts 4.8 a frame toward 704 or 832, angles mirrored about 768.
  if (owner.awareness == kAwarenessIdle) {
    gun.aimAngle = TurnAngleTowards(FacesLeft(owner) ? 704 : 832, gun.aimAngle, 4.8);
  }
  const double target = ClampToForwardArc(
      gun, GetAngleTo(gun.x, GetPartVisualY(gun), GetPlayerHitCircleX(0), GetPlayerHitCircleY(0)));
  TryStartVolley(gun, target);
  // A climb holds the volley clock at 0, so the next volley waits until the timer reaches the
  // phase again.
  if (BossClimb(owner) != CLIMB_NONE) gun.fireTimer = 0;
  // Held: the count the framework adds after this update is taken back.
  if (owner.airborne != 0 || IsEnemyBlocked(owner)) gun.fireTimer -= 1;

  // Gun trigger: 0 idle, 1 turning to the stored volley angle, 2 barrels fanning out, 3 barrels
  // firing, then back to 0 when a barrel finishes. Within 128 of forward it turns 8 a frame, else
  // 16.
  if (gun.trigger == 1) {
    const double step = IsWithinAngle(gun.aimAngle, Forward(owner), 128) ? 8 : 16;
    if (TurnArrived(gun.aimAngle, VolleyAngle(gun), step)) gun.trigger = 2;
  } else if (gun.trigger == 0) {
    gun.aimAngle = TurnExactlyToward(Forward(owner), gun.aimAngle, 16);
  }
  gun.drawAngle = gun.aimAngle;
}

void FireBarrel(EnemyPart& barrel) {
  const double y = GetPartVisualY(barrel);
  SpawnEnemyBullet(GetRotatedX(barrel.x, kBarrelMuzzle, 0, barrel.aimAngle),
                   GetRotatedY(y, kBarrelMuzzle, 0, barrel.aimAngle), kBarrelBulletSpeed,
                   barrel.aimAngle, BULLET_HEAVY, barrel.owner->slot, 64, 0, 0, 1, 2);
  barrel.recoil = 6;
}

void RunFanBarrel(EnemyPart& barrel) {
  EnemyPart* gun = barrel.parent;
  if (gun == nullptr) return;
  barrel.facing = 0;
  PlacePartOnParent(barrel);
  ApplyPartRecoil(barrel);
  switch (barrel.trigger) {
    case 0:
      BarrelFanAngle(barrel) = ApproachDouble(BarrelFanAngle(barrel), kFanStep, 0);
      BarrelVolleyFrames(barrel) = 0;
      BarrelVolleySteps(barrel) = 0;
      if (gun->trigger == 2) barrel.trigger = 1;
      break;
    case 1:
      if (gun->trigger == 3) {
        barrel.trigger = 2;
        // Entering the firing state flips the spread for the next volley, so volleys alternate:
        // the first fans to 64, the next to 32.
        BarrelSpread(barrel) = BarrelSpread(barrel) == kWideFan ? kNarrowFan : kWideFan;
      }
      // The outer barrels fan out; the lower one's arrival opens fire.
      if (barrel.listSlot == 2) {
        // Slot 2 moves to minus the spread and slot 4 to plus it, 8 a frame. Slot 3 keeps its fan
        // angle, which the idle state brings back to 0.
        BarrelFanAngle(barrel) =
            ApproachDouble(BarrelFanAngle(barrel), kFanStep, -BarrelSpread(barrel));
      } else if (barrel.listSlot == 4) {
        BarrelFanAngle(barrel) =
            ApproachDouble(BarrelFanAngle(barrel), kFanStep, BarrelSpread(barrel));
        if (BarrelFanAngle(barrel) == BarrelSpread(barrel)) gun->trigger = 3;
      }
      break;
    case 2:
      // Steps 0 to 4 tick at volley frames 6 to 30; the step that passes 4 returns both the barrel
      // and the gun to idle.
      if (++BarrelVolleyFrames(barrel) % kBarrelShotEvery == 0) {
        int32_t& steps = BarrelVolleySteps(barrel);
        if (steps >= 1 && steps <= 3) FireBarrel(barrel);
        if (++steps > 4) {
          barrel.trigger = 0;
          gun->trigger = 0;
        }
      }
      break;
    default:
      break;
  }
  // The barrel's aim is the gun's aim plus its fan offset, so the fan follows the gun as it turns.
  barrel.aimAngle = WrapAngle(gun->aimAngle + BarrelFanAngle(barrel));
  barrel.drawAngle = barrel.aimAngle;
}

// ---- the cannon arm ----------------------------------------------------------------

void RaiseShield(EnemyPart& c) {
  // A freshly rising shield (last trigger 0) restarts the frame counter, so the picture steps
  // every third frame from the start. The arm slides 4 a frame toward -8 and turns 16 a frame
  // toward 768.
  if (CannonArmLastTrigger(c) == 0) CannonArmFrames(c) = 0;
  c.attachX = ApproachDouble(c.attachX, 4, -8);
  c.aimAngle = TurnExactlyToward(768, c.aimAngle, 16);
  if (CannonArmFrames(c) % 3 == 0 && c.frame < kCannonRaisedFrame) ++c.frame;
  c.shotTestMode = 2;
}

// The downward spray of a hauled-up boss: a bullet every fourth frame until
// the mech has slipped past the aim by too much or dropped too far below.
void Spray(EnemyPart& c, double muzzleX, double muzzleY, double aimTarget) {
  const Enemy& owner = *c.owner;
  const int16_t aim = TruncateAndWrapAngle(c.aimAngle);
  // Only aims within 128 of 512 or of 0 count: 384 to 640, 896 and up, or 128 and below.
  const bool downward = (aim >= 384 && aim <= 640) || aim >= 896 || aim <= 128;
  // Outside a haul or that range, the stored aim follows aimTarget and the give-up flag clears, so
  // the next haul starts afresh.
  if (BossClimb(owner) != CLIMB_HAULED || !downward) {
    CannonArmAim(c) = aimTarget;
    SprayGivenUp(c) = 0;
    return;
  }
  // While spraying, CannonArmAim is not updated, so the aim holds still as the mech moves.
  if (CannonArmFrames(c) % 4 != 0 || SprayGivenUp(c) != 0) return;
  SpawnEnemyBullet(muzzleX, muzzleY, kSprayBulletSpeed, c.aimAngle, BULLET_PLAIN, owner.slot,
                   64, 0, 0, 1, 2);
  c.recoil = 8;
  const double u = GetAngleTo(muzzleX, muzzleY, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  bool past = false;
  // For a left-facing boss, past means the mech's angle is below the aim. For a right-facing one,
  // angles under 512 get 1024 added first: aim 100 (1124) against the mech at 1000 is not past.
  if (FacesLeft(owner)) {
    past = u < c.aimAngle;
  } else {
    auto lifted = [](double a) { return a < 512 ? a + 1024 : a; };
    past = lifted(u) > lifted(c.aimAngle);
  }
  if (!past) return;
  // Being more than 64 + 8 × difficulty px below the muzzle (72 at difficulty 1) also ends the
  // spray.
  const double below = GetPlayerHitCircleY(0) - muzzleY;
  if (std::fabs(GetAngleDifference(u, c.aimAngle)) > kSprayMaxMiss ||
      below > 64 + 8 * GetDifficulty()) {
    SprayGivenUp(c) = 1;
  }
}

void LowerShield(EnemyPart& c) {
  const Enemy& owner = *c.owner;
  const bool left = FacesLeft(owner);
  const double y = GetPartVisualY(c);
  const double across = left ? -kCannonMuzzleAcross : kCannonMuzzleAcross;
  const double muzzleX = GetRotatedX(c.x, kCannonMuzzle, across, c.aimAngle);
  const double muzzleY = GetRotatedY(y, kCannonMuzzle, across, c.aimAngle);
  // The lowered aim rests at 384 or 128. During any climb stage it tracks 32 px right of the
  // mech's first circle at its third circle's height, clamped to 384–512 or 0–128.
  double aimTarget = left ? 384 : 128;
  if (BossClimb(owner) > CLIMB_NONE) {
    const double toward = GetAngleTo(c.x, y, GetPlayerHitCircleX(0) + 32, GetPlayerHitCircleY(2));
    aimTarget = left ? ClampAngleToArc(toward, 384, 512, 0) : ClampAngleToArc(toward, 0, 128, 0);
  }
  c.attachX = ApproachDouble(c.attachX, 4, 16);
  // The arm turns toward CannonArmAim, not aimTarget; Spray decides whether the stored aim follows
  // aimTarget.
  c.aimAngle = TurnExactlyToward(CannonArmAim(c), c.aimAngle, 16);
  if (CannonArmFrames(c) % 3 == 0 && c.frame > 0) --c.frame;
  c.shotTestMode = 0;
  Spray(c, muzzleX, muzzleY, aimTarget);
}

// ---- the wire --------------------------------------------------------------------

void ShootWireOut(EnemyPart& tip, Enemy& owner) {
  // The sound plays only on a shot's first frame. Using the wire also zeroes the closing count,
  // which sends the boss back to 300 px.
  if (tip.shotTestMode != 1) PlaySoundEffect(SE_STAGE_0);
  tip.shotTestMode = 1;
  VolleysSinceWire(owner) = 0;
}

void RunWireTip(EnemyPart& tip, EnemyPart& arm) {
  Enemy& owner = *tip.owner;
  switch (arm.trigger) {
    case WIRE_ARM_RISING:
      // Rising has no reach limit: the tip keeps going out until its y reaches 64, and then the
      // haul begins.
      tip.attachX -= kWireShootStep;
      ShootWireOut(tip, owner);
      if (tip.y <= kCeilingY) arm.trigger = WIRE_ARM_HAULING;
      break;
    case WIRE_ARM_STAB_OUT:
      tip.attachX = ApproachDouble(tip.attachX, kWireShootStep, kStabReach);
      ShootWireOut(tip, owner);
      if (tip.attachX == kStabReach) {
        StabHeldFrames(tip) = 0;
        arm.trigger = WIRE_ARM_STAB_HELD;
      }
      break;
    case WIRE_ARM_STAB_HELD:
      tip.shotTestMode = 0;
      if (++StabHeldFrames(tip) > kStabHoldFrames) {
        tip.attachX = ApproachDouble(tip.attachX, kWireReturnStep, kWireRest);
        if (tip.attachX == kWireRest) arm.trigger = WIRE_ARM_STAB_RECOVERING;
      }
      break;
    default:
      // States ordered at or after AIMING_STAB leave the tip alone; the others wind it back 8.1 a
      // frame.
      if (arm.trigger >= WIRE_ARM_AIMING_STAB) break;
      tip.shotTestMode = 0;
      tip.attachX = ApproachDouble(tip.attachX, kWireReturnStep, kWireRest);
      // Wound back to its rest: a climb still under way ends here.
      if (tip.attachX == kWireRest && arm.trigger > WIRE_ARM_RISING) arm.trigger = WIRE_ARM_IDLE;
      break;
  }
  // WireOut is 0 at rest and negative when out, for example -160 at full stab reach; the plain
  // segments read it.
  WireOut(arm) = tip.attachX - kWireRest;
}

// The stab starts at a mech close in front that faces the boss.
void TryStartStab(EnemyPart& arm) {
  const Enemy& owner = *arm.owner;
  // A stab needs an idle arm, no climb, a quiet gun and an expired cool-down.
  if (arm.trigger != 0 || BossClimb(owner) != CLIMB_NONE || MainGunBusy(owner) != 0 ||
      StabCoolDown(arm) != 0) {
    return;
  }
  if (!IsPlayerInFront(owner, 1)) return;
  // The angle is taken from 4 px above the arm's drawn y. It must lie within 128 of the front,
  // with the mech less than 140 px away in x.
  const int16_t angle = GetAngleTo(arm.x, GetPartVisualY(arm) - 4, GetPlayerHitCircleX(0),
                                   GetPlayerHitCircleY(0));
  if (!IsAngleInFront(owner, angle, 128)) return;
  if (std::fabs(PlayerX - owner.x) >= kStabRangeX) return;
  arm.trigger = WIRE_ARM_AIMING_STAB;
  StabFrames(arm) = 0;
  StabAngle(arm) = ClampToForwardArc(arm, angle);
}

void RunWireArm(EnemyPart& arm) {
  Enemy& owner = *arm.owner;
  if (StabCoolDown(arm) > 0) --StabCoolDown(arm);
  arm.facing = owner.facing;
  PlacePartOnOwner(arm);
  ApplyPartRecoilAndOffsets(2, arm, 0);
  MirrorPartAngles(arm);

  // Without a climb request, the arm's fire timer stays at 0. A request is taken only by an idle
  // arm on a boss that is not turning, and it is then marked CLIMB_TAKEN.
  if (BossClimb(owner) != CLIMB_ASKED) {
    arm.fireTimer = 0;
  } else if (arm.trigger == WIRE_ARM_IDLE && !IsTurning(owner)) {
    arm.trigger = WIRE_ARM_AIMING_UP;
    BossClimb(owner) = CLIMB_TAKEN;
  }

  switch (arm.trigger) {
    case WIRE_ARM_AIMING_UP:
      // A cleared stage or a busy gun cancels the climb aim; the next frame's default case then
      // clears BossClimb.
      if (StageClearFlag != 0 || MainGunBusy(owner) != 0) {
        arm.trigger = WIRE_ARM_IDLE;
      } else if (TurnArrived(arm.aimAngle, 768, 16)) {
        arm.trigger = WIRE_ARM_RISING;
      }
      break;
    case WIRE_ARM_RISING:
      break;
    case WIRE_ARM_HAULING:
      // HAULING marks the climb HAULED, the only state in which the cannon sprays.
      BossClimb(owner) = CLIMB_HAULED;
      break;
    case WIRE_ARM_HAULED:
      // RunBoss sets HAULED when the rise ends. The climb flag drops at once, but the arm stays
      // busy until the boss lands.
      BossClimb(owner) = CLIMB_NONE;
      if (owner.airborne == 0) arm.trigger = WIRE_ARM_IDLE;
      break;
    case WIRE_ARM_AIMING_STAB:
      if (TurnArrived(arm.aimAngle, StabAngle(arm), 16)) {
        if (++StabFrames(arm) > kStabAimFrames) arm.trigger = WIRE_ARM_STAB_OUT;
      }
      break;
    case WIRE_ARM_STAB_OUT:
    case WIRE_ARM_STAB_HELD:
      StabFrames(arm) = 0;
      break;
    case WIRE_ARM_STAB_RECOVERING:
      // After 64 frames of recovery, TryStartStab must wait another 48 before starting a stab.
      if (++StabFrames(arm) > kStabRecoverFrames) {
        arm.trigger = WIRE_ARM_IDLE;
        StabCoolDown(arm) = kStabCooldown;
      }
      arm.aimAngle = TurnExactlyToward(ArmRestAngle(owner), arm.aimAngle, 16);
      break;
    default:  // idle, and anything not a wire state: a request not taken is dropped
      arm.trigger = WIRE_ARM_IDLE;
      BossClimb(owner) = CLIMB_NONE;
      arm.aimAngle = TurnExactlyToward(ArmRestAngle(owner), arm.aimAngle, 16);
      break;
  }
  TryStartStab(arm);
  // Facing left, the drawn angle is turned half a turn.
  arm.drawAngle = FacesLeft(owner) ? WrapAngle(arm.aimAngle + 512) : arm.aimAngle;
}

}  // namespace

// ---- handlers ------------------------------------------------------------------------

void UpdateStage15Boss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e);
      break;
    case ENEMY_ACTIVE:
      RunBoss(e);
      break;
    case ENEMY_DESTROYED:
      StartWreck(e);
      UpdateBossGaugeFromEnemy(e);
      break;
    case ENEMY_WRECK_FALLING:
      BurnWreck(e);
      UpdateBossGaugeFromEnemy(e);
      break;
    default:
      break;
  }
}

void UpdateStage15BossLegPart(EnemyPart& leg) {
  // The body bobs 8 px and stands still while it turns.
  static constexpr WalkerLegStyle kLegs = {8.0, false, false, EFFECT_FIREBALL_SMALL};
  RunWalkerLeg(leg, kLegs);
}

void UpdateStage15BossArmPart(EnemyPart& arm) {
  if (arm.state == PART_CREATED) {
    arm.viewMargin = 96;
    WireOut(arm) = 0;
    arm.behindWhenRight = 1;
    arm.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(arm)) return;
  RunWireArm(arm);
}

void UpdateStage15BossGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // The row's parameter arrives in frame: 1 marks a fan barrel, which keeps frame 1 and starts
    // with the wide spread; the main gun shows frame 0.
    GunPartIsBarrel(part) = part.frame;
    part.frame = GunPartIsBarrel(part) == 1 ? 1 : 0;
    part.viewMargin = 40;
    part.behindWhenLeft = 1;
    if (GunPartIsBarrel(part) == 1) BarrelSpread(part) = kWideFan;
    part.state = PART_ACTIVE;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  if (GunPartIsBarrel(part) == 1) {
    RunFanBarrel(part);
  } else {
    RunMainGun(part);
  }
}

void UpdateStage15BossCannonArmPart(EnemyPart& c) {
  if (c.state == PART_CREATED) {
    c.frame = 0;
    c.viewMargin = 128;
    SetEnemyPartHitPoints(c, kCannonHp, 0);
    c.shotTestMode = 2;
    c.damageMode = 2;
    for (int16_t i = 0; i < static_cast<int16_t>(std::size(kCannonCircleXs)); ++i) {
      SetEnemyPartHitCircle(c, i, kCannonCircleRadius, kCannonCircleXs[i], kCannonCircleY);
    }
    CannonArmAim(c) = 512;
    c.behindWhenLeft = 1;
    c.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(c)) return;
  const Enemy& owner = *c.owner;
  // The armour gives way once: a blast, and the arm hangs broken for good.
  if (c.damageMode == 2 && c.hp <= kCannonBreakHp) {
    c.shotTestMode = 0;
    c.damageMode = 1;
    SpawnMediumExplosion(c.x, c.y, true);
  }
  // A broken arm has its trigger forced to 0 every frame, as does a turning boss, so no shield
  // rises; the broken picture overrides whatever Raise or Lower chose.
  const bool broken = c.damageMode != 2;
  if (broken) c.trigger = 0;
  ++CannonArmFrames(c);
  c.facing = owner.facing;
  PlacePartOnOwner(c);
  ApplyPartRecoilAndOffsets(2, c, 0);
  if (IsTurning(owner)) c.trigger = 0;
  MirrorPartAngles(c);
  if (c.trigger != 0) {
    RaiseShield(c);
  } else {
    LowerShield(c);
  }
  if (broken) c.frame = kCannonBrokenFrame;
  // This is stored after the trigger is final, so RaiseShield sees a rising edge on the next
  // frame.
  CannonArmLastTrigger(c) = c.trigger;
  c.drawAngle = FacesLeft(owner) ? WrapAngle(c.aimAngle + 512) : c.aimAngle;
}

void UpdateStage15BossWirePart(EnemyPart& w) {
  if (w.state == PART_CREATED) {
    WireSegmentIsTip(w) = w.frame;
    w.frame = WireSegmentIsTip(w) == 1 ? 1 : 0;
    w.viewMargin = 96;
    w.shotTestMode = 0;
    w.contactDamage = kWireContactDamage;
    SetEnemyPartHitCircle(w, 0, 16, -16, 0);
    w.state = PART_ACTIVE;
  }
  // Segments keep updating in the destroyed state and need their parent arm.
  if ((w.state != PART_ACTIVE && w.state != PART_DESTROYED) || w.parent == nullptr) return;
  EnemyPart& arm = *w.parent;
  PlacePartOnParent(w);
  ApplyPartRecoil(w);
  w.drawAngle = arm.aimAngle;
  if (WireSegmentIsTip(w) == 1) {
    // The tip drives the arm's wire state. Each plain segment sits listSlot/9 of WireOut past the
    // rest: at full stab, slot 8 is at -96 + 8/9 × -160 ≈ -238.
    RunWireTip(w, arm);
  } else {
    // The plain segments spread evenly along the wire.
    w.attachX = WireOut(arm) / 9 * w.listSlot + kWireRest;
  }
}

// Call this once; every handler is bound to stage 15's type numbers only.
void RegisterStage15WireArmBoss() {
  RouteStageEnemy(kWireArmStage, 24, UpdateStage15Boss);
  RouteStagePart(kWireArmStage, kWireBossLegType, UpdateStage15BossLegPart);
  RouteStagePart(kWireArmStage, kWireBossArmType, UpdateStage15BossArmPart);
  RouteStagePart(kWireArmStage, kWireBossGunType, UpdateStage15BossGunPart);
  RouteStagePart(kWireArmStage, kWireBossCannonType, UpdateStage15BossCannonArmPart);
  RouteStagePart(kWireArmStage, kWireType, UpdateStage15BossWirePart);
}
