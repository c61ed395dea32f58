// Stage 11: the pile-bunker boss mech.
#include "stages/stage11_pile_bunker_boss.h"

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
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// The stage and type numbers under which RegisterStage11PileBunkerBoss routes the boss (enemy type
// 24) and its parts (part types 24 to 29).
constexpr int16_t kPileBunkerStage = 11;
constexpr int32_t kPileBunkerBossType = 24;
constexpr int16_t kBunkerLegType = 24;
constexpr int16_t kBunkerArmType = 25;
constexpr int16_t kPileType = 26;
constexpr int16_t kPodType = 27;
constexpr int16_t kDecorType = 28;
constexpr int16_t kShoulderType = 29;



// ---- the body and its parts, as data ------------------------------------------------

// Hit points are the same on every difficulty.
constexpr int32_t kBunkerHp = 11600;
// The body's hit circles, handed at spawn with kBunkerHp, the figures 79 and 28 and kBossParts to
// SetUpTwoLeggedMech.
constexpr HitCircleRow kBodyCircles[] = {{41, 0, -8}, {23, 0, 31}, {12, 0, 51}, {25, 0, 54}};

// The boss's parts in spawn order, a parent always before the parts hung on
// it; the flames take their parameter as their size in per cent.
constexpr PartTreeRow kBossParts[] = {
    {PartList::kBack, 0, kBunkerLegType, 0, 16, 256, -1, 0},
    {PartList::kBack, 1, kShoulderType, 8, -32, 0, -1, 0},
    {PartList::kBack, kStage11PileBunkerBackSlot, kPileType, 8, 0, 0, -1, 0},
    {PartList::kBack, 3, kJetFlamePartType, 28, -4, 160, -1, 210},
    {PartList::kFront, 0, kBunkerLegType, 0, 16, 768, -1, 0},
    {PartList::kFront, kStage11GunArmFrontSlot, kBunkerArmType, 8, -16, 0, -1, 0},
    {PartList::kFront, kStage11MissilePodFrontSlot, kPodType, 0, 16, 0, kStage11GunArmFrontSlot, 0},
    {PartList::kFront, 3, kThrusterPartType, 24, 78, 0, 0, 100},
};

// ---- boss figures ---------------------------------------------------------------------

constexpr double kKeepAwayShielded = 340;
// At alert level 0, while walking, ChooseWay aims for a spot 280 px from the mech, or 340 px while
// the pile is busy (BunkerBusy set).
constexpr double kKeepAway = 280;
// In a dash, or from the dash wind-up on (subState not 0), the stand-off at level 0 shrinks to 48
// px, so the boss closes in.
constexpr double kDashCloseIn = 48;
// Within 16 px of the spot it aims for, the boss stops (moveDir 0).
constexpr double kArriveNear = 16;
// awareFrames reaching exactly 300 makes RunAttackClock choose a dash or a salvo; above 300 the
// count starts again from 0.
constexpr int32_t kAttackClock = 300;
// Frames after a dash ends in which ChooseWay keeps walking instead of releasing another dash.
constexpr int32_t kDashCoolDown = 80;
// Dash speed is 4.8 plus 0.6 per difficulty step: difficulty 2 gives 4.8 + 1.2 = 6.0.
constexpr double kDashBaseSpeed = 4.8;
constexpr double kDashSpeedPerDifficulty = 0.6;
constexpr double kBunkerWalkSpeed = 2.8;
// The dash release sets vx to 1.6 toward the new direction only when the boss was still moving the
// other way.
constexpr double kDashKick = 1.6;
// The fifth argument of the ground walk: 8 lets the boss hop, 0.1 keeps it down.
constexpr double kWalkHop = 8.0;
// The hop used while the arm or pod is triggered, this frame or the last.
constexpr double kAttackHop = 0.1;
// The mech's first hit circle at or above this y: the dash is the rarer choice.
constexpr double kHighGroundY = 480;

// ---- part figures -----------------------------------------------------------------------

constexpr int32_t kPileHp = 20000;
// The pile breaks after 20000 - 15600 = 4400 damage.
constexpr int32_t kPileBreaksAt = 15600;
constexpr HitCircleRow kPileRestCircles[] = {{10, -12, 27}, {10, -2, 27}, {10, 8, 27}, {10, 18, 27}, {10, 28, 27}};
// The raised shield spreads its five circles 12 px apart (-16 to 32), wider than the 10 px spacing
// of the rest circles.
constexpr HitCircleRow kPileShieldCircles[] = {{10, -16, 27}, {10, -4, 27}, {10, 8, 27}, {10, 20, 27}, {10, 32, 27}};
// The reach of the strike, in front of the pile at rest.
constexpr HitCircleRow kPileReachCircles[] = {{16, -190, 0}, {16, -160, 0}, {16, -130, 0},
                                        {16, -100, 0}, {16, -70, 0},  {16, -40, 0}};

// The arm's pivot sits 11 px across the aim line, mirrored to -11 when the boss faces left; the
// muzzle is 88 px along the current aim from that pivot.
constexpr double kArmPivotAcross = 11;
constexpr double kMuzzleLength = 88;
// Used both as the bullet's spawn margin and as the on-screen test for the muzzle before a burst
// starts.
constexpr double kArmBulletMargin = 16;
constexpr int32_t kArmBurstShots = 8;
constexpr int32_t kArmBurstEnd = 15;
constexpr double kArmBulletSpeed = 3.2;
// Passed as the same value to ScaleByDifficulty, TryStartPartFireCooldown and SpawnEnemyBullet.
constexpr int16_t kArmColumn = 2;

// A salvo launches its first missile on frame 21, then one every 5 frames: frames 21, 26 ... 56
// for the eight.
constexpr int32_t kSalvoMissiles = 8;
constexpr int32_t kSalvoFirstLaunch = 21;
constexpr int32_t kSalvoLaunchEvery = 5;
constexpr int32_t kPodMissileType = 3;

// ---- helpers ------------------------------------------------------------------------------

EnemyPart* PileOf(const Enemy& boss) { return GetBackPart(boss, kStage11PileBunkerBackSlot); }
// These lookups can give nullptr; the callers below check the pile and pod before use.
EnemyPart* ArmOf(const Enemy& boss) { return GetFrontPart(boss, kStage11GunArmFrontSlot); }
EnemyPart* PodOf(const Enemy& boss) { return GetFrontPart(boss, kStage11MissilePodFrontSlot); }

// Gives 1 when the last-seen x equals the boss's x, so a tie counts as rightward.
int16_t TowardLastSeen(const Enemy& e) { return e.lastSeenX < e.x ? -1 : 1; }

// ---- the boss -----------------------------------------------------------------------------

void SetUpBoss(Enemy& e) {
  // The target marker is only spawned once SetUpTwoLeggedMech succeeds.
  if (!SetUpTwoLeggedMech(e, {kBunkerHp, kBodyCircles, 79, 28, kBossParts})) return;
  SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, &e, nullptr, 0, 0);
}

// Steps 2-4: where the boss wants to stand, and the dash release.
void ChooseWay(Enemy& e, int16_t level) {
  double distance = 0;
  // During a dash or its wind-up the stand-off is 48 px at level 0 and 0 px at any other level; a
  // calm walk uses the keep-away only at level 0.
  if (e.sliding != 0 || e.subState != 0) {
    distance = level == 0 ? kDashCloseIn : 0;
  } else if (level == 0) {
    distance = BunkerBusy(e) != 0 ? kKeepAwayShielded : kKeepAway;
  }
  // The boss's width (2 × boxHalfWidth) goes to GetApproachTargetX along with the stand-off.
  const double targetX =
      GetApproachTargetX(e.x, distance, static_cast<int16_t>(2 * e.boxHalfWidth), 0);
  // Looks out with 192 along the facing: angle 512 facing left, 0 facing right.
  LookForPlayer(e, 192, IsFacingLeft(e) ? 512 : 0);

  switch (GetEnemyAlertLevel(e)) {
    // Level 1: walk toward the last place the mech was seen and stop within 16 px of it.
    case 1:
      e.moveDir = TowardLastSeen(e);
      if (std::fabs(e.x - e.lastSeenX) <= kArriveNear) e.moveDir = 0;
      break;
    // Level 2 keeps whatever direction the boss already has.
    case 2:
      break;
    default: {
      // Walking, wind-up or cool-down: the last-seen spot is refreshed every frame and the wind-up
      // (subState 1) holds the boss still until GuardWithPile moves it to subState 2.
      if (e.subState < 2 || DashCoolDown(e) > 0) {
        e.lastSeenX = PlayerX;
        e.lastSeenY = PlayerY;
        SetEnemyMoveDirTowardX(e, targetX);
        if (std::fabs(e.x - targetX) <= kArriveNear) e.moveDir = 0;
        if (e.subState == 1) {
          e.moveDir = 0;
          e.slideEnded = 0;
        }
        break;
      }
      // The dash release.
      const int16_t toward = TowardLastSeen(e);
      // While a dash is already running its direction is kept; if it runs away from the mech
      // nothing below changes and the dash carries on.
      if (e.sliding == 0) e.moveDir = toward;
      if (e.moveDir == toward) {
        if (e.sliding == 0) e.slideEnded = 0;
        e.sliding = 1;
        e.subState = 0;
        if (e.moveDir < 0 && e.vx > 0) e.vx = -kDashKick;
        if (e.moveDir > 0 && e.vx < 0) e.vx = kDashKick;
        e.speed = 1.0;
      }
      break;
    }
  }
}

// Step 8: the pile bunker raised as a shield while the mech faces the boss.
void GuardWithPile(Enemy& e, EnemyPart* pile, int16_t armTrigger, int16_t podTrigger) {
  // The pile is only raised or lowered by facing while the boss walks; a strike (trigger -1) is
  // neither begun nor cut here.
  if (e.sliding == 0 && e.subState == 0 && pile != nullptr) {
    if (armTrigger <= 0 && podTrigger <= 0) {
      const bool faced = IsPlayerInFront(e, 1);
      if (pile->trigger == 0 && faced) {
        pile->trigger = 1;
      } else if (pile->trigger > 0 && !faced) {
        pile->trigger = 0;
      }
    } else if (pile->trigger > 0) {
      pile->trigger = 0;
    }
  }
  // The wind-up turns into the dash (subState 2) once arm and pod are idle and facing is 0 or 3;
  // ChooseWay releases it on a following frame unless the cool-down runs.
  if (e.subState == 1 && ArmAndPodTriggers(e) == 0 && (e.facing == 0 || e.facing == 3)) {
    e.subState = 2;
    e.moveDir = TowardLastSeen(e);
    e.slideEnded = 0;
  }
  // A dash always lowers a raised shield.
  if (e.sliding != 0 && pile != nullptr && pile->trigger > 0) pile->trigger = 0;
}

// Step 9: every 300 aware frames a dash or a missile salvo; when neither can
// start the choice comes again on the next frame.
void RunAttackClock(Enemy& e, EnemyPart* pod) {
  if (e.awareFrames == kAttackClock) {
    const int32_t draw = GameRandom();
    // With the mech's first hit circle at y 480 or less a dash needs draw % 3 == 0, otherwise draw
    // % 4 of 1 to 3.
    const bool dash = GetPlayerHitCircleY(0) <= kHighGroundY ? draw % 3 == 0 : draw % 4 >= 1;
    if (dash) {
      // A dash only sets the wind-up here; the slide itself starts from GuardWithPile and
      // ChooseWay.
      e.subState = 1;
      e.awareFrames = 0;
    } else if (e.subState == 0 && pod != nullptr && pod->trigger == 0) {
      pod->trigger = 1;
      e.awareFrames = 0;
    } else {
      --e.awareFrames;
    }
  } else if (e.awareFrames > kAttackClock) {
    e.awareFrames = 0;
  }
}

void RunBoss(Enemy& e) {
  if (DashCoolDown(e) > 0) --DashCoolDown(e);
  // The direction and dash state from before this frame's choice; a change against them marks
  // slideEnded and a finished dash starts the cool-down.
  const int16_t heldDir = e.moveDir;
  const bool wasDashing = e.sliding != 0;

  ChooseWay(e, GetEnemyAlertLevel(e));

  // Turning is allowed only with arm, pod and pile idle and the boss on the ground.
  const uint8_t mayTurn =
      ArmAndPodTriggers(e) == 0 && BunkerBusy(e) == 0 && e.airborne == 0 ? 1 : 0;
  UpdateEnemyTurn6(e, mayTurn, e.sliding != 0 ? 1 : 0, 4);
  // When grounded is 1 the direction chosen this frame is dropped for the held one.
  if (e.grounded == 1) e.moveDir = heldDir;
  if (e.moveDir != heldDir || e.airborne != 0 || e.moveDir == 0) e.slideEnded = 1;

  EnemyPart* pile = PileOf(e);
  EnemyPart* arm = ArmOf(e);
  EnemyPart* pod = PodOf(e);
  // Triggers read before GuardWithPile and RunAttackClock change them, so the hop below uses the
  // frame's starting values.
  const int16_t armTrigger = GetPartTrigger(arm);
  const int16_t podTrigger = GetPartTrigger(pod);

  double speed = e.sliding != 0 ? kDashBaseSpeed + kDashSpeedPerDifficulty * GetDifficulty()
                                 : kBunkerWalkSpeed;
  // ArmAndPodTriggers still holds last frame's pack here, so the boss stands still through a burst
  // or salvo and through the wind-up.
  if (ArmAndPodTriggers(e) > 0 || e.subState == 1) speed = 0;
  const double hop =
      armTrigger > 0 || podTrigger > 0 || ArmAndPodTriggers(e) != 0 ? kAttackHop : kWalkHop;
  // noJump follows the dash flag, so a dashing boss never hops.
  MoveGroundEnemy(e, {.hintMode = 1,
                      .heldDir = heldDir,
                      .speed = speed,
                      .jumpSpeed = hop,
                      .noJump = e.sliding,
                      .jumpOnlyAtHigherPlayer = 1});
  if (e.moveDir != heldDir) e.slideEnded = 1;
  if (wasDashing && e.sliding == 0) DashCoolDown(e) = kDashCoolDown;

  // A dormant boss moves but neither guards, attacks nor updates its gauge.
  if (e.dormant == 1) return;

  GuardWithPile(e, pile, armTrigger, podTrigger);
  RunAttackClock(e, pod);

  // Packs both triggers as arm × 10 + pod: arm 1 and pod 2 give 12; the pod reads a pack below 10
  // as the arm being idle.
  ArmAndPodTriggers(e) = GetPartTrigger(arm) * 10 + GetPartTrigger(pod);
  // A pile at rest shows frame 1, or 9 once broken (extension 1 plus 8); any other frame, or any
  // trigger, means it is raised or striking.
  const bool pileBusy =
      pile != nullptr && (pile->trigger != 0 || (pile->frame != 1 && pile->frame != 9));
  BunkerBusy(e) = pileBusy ? 1 : 0;
  UpdateBossGaugeFromEnemy(e);
}

void StartWreck(Enemy& e) {
  SpawnMediumExplosion(e.x, e.y, true);
  PlaySoundEffect(SE_ENEMY_DEATH1);
  // The SE_STAGE_1 loop is shut off as the wreck starts to fall.
  SetSoundEffectLoop(SE_STAGE_1, false);
  StartWalkerWreckFall(e);
}

void BurnWreck(Enemy& e) {
  static constexpr WreckBurnStyle kPileBunkerBossBurn = {EFFECT_FIREBALL_MEDIUM, EFFECT_FIREBALL_MEDIUM, true};
  // Once the wreck is gone the way on to the right opens; the stage clears
  // at the goal as usual.
  if (BurnWalkerWreck(e, kPileBunkerBossBurn)) ArmScrollUnlock(0);
}

// ---- the gun arm ----------------------------------------------------------------------------

double ClampArmAngle(const Enemy& owner, double angle) {
  // Each arc spans 384 angle units, relative to the body angle: 320 to 704 around 512 facing left,
  // 832 to 192 across the wrap through 0 facing right.
  return IsFacingLeft(owner) ? ClampAngleToArc(angle, 320, 704, owner.bodyAngle)
                             : ClampAngleToArc(angle, 832, 192, owner.bodyAngle);
}

void FireArm(EnemyPart& part, double muzzleX, double muzzleY) {
  SpawnEnemyBullet(muzzleX, muzzleY, kArmBulletSpeed, part.aimAngle, BULLET_HEAVY,
                   part.owner->slot, kArmBulletMargin, 0, 0, 1, kArmColumn);
  // Each shot kicks the arm back 6 and throws a casing.
  part.recoil = 6;
  EjectCasingFromOwner(part, 8, -8, 2, EFFECT_CASING, 0);
}

// ---- the missile pod ------------------------------------------------------------------------

void LaunchSalvo(EnemyPart& part) {
  // The hatch opens one frame every 3 frames of the salvo, up to frame 3.
  const int32_t frames = ++PodSalvoFrames(part);
  if (frames % 3 == 0 && part.frame < 3) ++part.frame;
  if (frames < kSalvoFirstLaunch || (frames - kSalvoFirstLaunch) % kSalvoLaunchEvery != 0) return;
  // Only the first missile leaves 10 px left of the pod.
  const double x = PodSalvoLaunched(part) == 0 ? part.x - 10 : part.x;
  const double y = GetPartVisualY(part) - (part.owner->facing == 0 ? 24 : 28);
  // Angles run 768 to 773, the spread stepping by one and wrapping after 5.
  SpawnEnemyMissile(kPodMissileType, x, y, 768 + PodSalvoSpread(part), part.owner->slot);
  PodSalvoSpread(part) = (PodSalvoSpread(part) + 1) % 6;
  // After the eighth launch the pod is idle again and its hatch closes in
  // UpdateStage11BossMissilePodPart.
  if (++PodSalvoLaunched(part) >= kSalvoMissiles) part.trigger = 0;
}

// A plain piece of the body: no hit points of its own, shots pass it.
void SetUpArmourPiece(EnemyPart& part, double viewMargin) {
  part.frame = 0;
  part.viewMargin = viewMargin;
  SetEnemyPartHitPoints(part, -1, 0);
  part.shotTestMode = 0;
  part.damageMode = 0;
  part.state = PART_ACTIVE;
}

// ---- the pile bunker ------------------------------------------------------------------------

bool IsPileBroken(const EnemyPart& part) { return part.damageMode == 1; }

}  // namespace

// ---- handlers ---------------------------------------------------------------------------------

void UpdateStage11Boss(Enemy& e) {
  // Spawned and active boss return early; RunBoss updates the gauge itself, the wreck states
  // update it after the switch.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpBoss(e);
      return;
    case ENEMY_ACTIVE:
      RunBoss(e);
      return;
    case ENEMY_DESTROYED:
      StartWreck(e);
      break;
    case ENEMY_WRECK_FALLING:
      BurnWreck(e);
      break;
    default:
      break;
  }
  UpdateBossGaugeFromEnemy(e);
}

void UpdateStage11BossLegPart(EnemyPart& part) {
  // The body bobs 12 px, crouches on landing even while it turns and sinks
  // as it slides.
  static constexpr WalkerLegStyle kLegs = {12.0, true, true, EFFECT_FIREBALL_SMALL};
  RunWalkerLeg(part, kLegs);
}

void UpdateStage11BossArmPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 128;
    part.behindWhenRight = 1;
    part.state = PART_ACTIVE;
  }
  // VanishOrGoOn returning false ends the frame for the arm.
  if (!VanishOrGoOn(part)) return;
  const Enemy& owner = *part.owner;
  const bool left = IsFacingLeft(owner);
  MountPartOnOwner(part, 2, 0);

  // An idle boss swings its arm back toward level (512 or 0) at 4.8 units a frame.
  if (owner.awareness == kAwarenessIdle) {
    part.aimAngle = TurnAngleTowards(left ? 512 : 0, part.aimAngle, 4.8);
  }

  // The aim from the arm's pivot, held to the arm's arc.
  const double across = left ? -kArmPivotAcross : kArmPivotAcross;
  const double visualY = GetPartVisualY(part);
  const double pivotX = GetRotatedX(part.x, 0, across, part.aimAngle);
  const double pivotY = GetRotatedY(visualY, 0, across, part.aimAngle);
  const double clamped =
      ClampArmAngle(owner, GetAngleTo(pivotX, pivotY, PlayerAimX(), PlayerAimY()));
  // The muzzle follows the arm's present aim, not the clamped angle to the mech.
  const double muzzleX = GetRotatedX(pivotX, kMuzzleLength, 0, part.aimAngle);
  const double muzzleY = GetRotatedY(pivotY, kMuzzleLength, 0, part.aimAngle);
  IsPartLineOfSightBlocked(part, TruncateAngle(clamped));

  const bool alerted = owner.awareness == kAwarenessAlerted;
  // A burst can only start while the boss walks on the ground, undashed, with arm and pod idle.
  if (alerted && owner.subState == 0 && owner.airborne == 0 && owner.sliding == 0 &&
      ArmAndPodTriggers(owner) == 0) {
    const int16_t pileTrigger = GetPartTrigger(PileOf(owner));
    // The interval between burst chances is 96 frames, 144 while the pile is raised, each scaled
    // by difficulty.
    const int32_t every = ScaleByDifficulty(pileTrigger <= 0 ? 96 : 144, kArmColumn, false);
    if (part.fireTimer % every == 0 && TryStartPartFireCooldown(part, 96, kArmColumn) &&
        IsOnScreenAt(muzzleX, muzzleY, kArmBulletMargin) && part.trigger == 0) {
      StartGunArmBurst(part, clamped);
    }
  }
  // Eight shots, then the wait to the burst's end at step 15; no count
  // toward the next burst in the air or in a dash.
  static constexpr GunArmBurst kBurst = {
      kArmBurstShots, kArmBurstEnd,
      [](const EnemyPart& arm, double angle) { return ClampArmAngle(*arm.owner, angle); }, FireArm};
  // With no burst running the arm turns 6.4 a frame toward the mech, toward its arc's end (320 or
  // 192) while the pile is busy, or level while the pod is triggered.
  if (!RunGunArmBurst(part, kBurst, muzzleX, muzzleY) && alerted) {
    double target = clamped;
    if (BunkerBusy(owner) != 0) {
      target = left ? 320 : 192;
    } else if (GetPartTrigger(PodOf(owner)) != 0) {
      target = left ? 512 : 0;
    }
    part.aimAngle = TurnAngleTowards(target, part.aimAngle, 6.4);
  }
  // Facing left, the sprite is drawn turned by 512 from the aim.
  part.drawAngle = left ? WrapAngle(part.aimAngle + 512) : part.aimAngle;
}

void UpdateStage11BossPileBunkerPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 1;
    part.viewMargin = 224;
    SetEnemyPartHitPoints(part, kPileHp, 0);
    part.shotTestMode = 2;
    part.damageMode = 2;
    ReplacePartHitCircles(part, kPileRestCircles);
    part.behindWhenLeft = 1;
    // BunkerExtension 1 is the pile fully drawn in; frame 730 shows it.
    BunkerExtension(part) = 1;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& owner = *part.owner;
  const bool left = IsFacingLeft(owner);

  // The armour gives way once: from then on the pile is never raised or shot.
  if (part.damageMode == 2 && part.hp <= kPileBreaksAt) {
    part.shotTestMode = 0;
    part.damageMode = 1;
    SpawnMediumExplosion(part.x, part.y, true);
  }
  // A broken pile can still strike (trigger -1) but is never left raised.
  if (IsPileBroken(part) && part.trigger > 0) part.trigger = 0;
  if (HeavyArmCoolDown(part) > 0) --HeavyArmCoolDown(part);
  part.facing = owner.facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(2, part, 0);
  // Turning or an arm burst or salvo drops the shield.
  if ((IsTurning(owner) || ArmAndPodTriggers(owner) > 0) && part.trigger > 0) part.trigger = 0;
  MirrorPartAngles(part);

  if (part.trigger == 0) {
    part.aimAngle = TurnAngleTowards(left ? 496 : 16, part.aimAngle, 16);
    part.shotTestMode = 0;
    part.contactDamage = 0;
    HeavyArmStrikeFrames(part) = 0;
    int32_t& extension = BunkerExtension(part);
    // At rest the pile draws back one step every 4 frames down to 1; a 0 left by the shield
    // becomes 1 at once.
    if (extension > 1 && part.frameCount % 4 == 0) --extension;
    if (extension == 0) extension = 1;
  } else if (part.trigger > 0) {
    // Raised, the pile points up (768), shows extension 0 and takes shots on the shield circles.
    part.aimAngle = TurnAngleTowards(768, part.aimAngle, 16);
    BunkerExtension(part) = 0;
    part.shotTestMode = 2;
    ReplacePartHitCircles(part, kPileShieldCircles);
    part.contactDamage = 0;
    HeavyArmStrikeFrames(part) = 0;
  } else {
    // A negative trigger is a strike under way, driven by the extension.
    DriveHeavyArmStrike(part, BunkerExtension(part));
  }

  // attachX moves 4 px a frame toward -20 while raised, toward 8 otherwise.
  part.attachX = ApproachDouble(part.attachX, 4, part.trigger > 0 ? -20 : 8);
  part.drawAngle = left ? WrapAngle(part.aimAngle + 512) : part.aimAngle;

  // The reach sensor: the mech within the pile's reach in front of it.
  part.fireTimer = 0;
  if (part.trigger == 0) {
    part.shotTestMode = 0;
    ReplacePartHitCircles(part, kPileReachCircles);
    // The reach circles replace the hit circles while the pile rests; a hit-test result of -1 or
    // more, with the pile pointing within 128 units of 0, counts as in reach.
    if (ArmAndPodTriggers(owner) == 0 && (part.drawAngle > 896 || part.drawAngle < 128) &&
        HitTestPlayerAgainstEnemyPart(part) >= -1) {
      part.fireTimer = 1;
    }
  }
  // A strike needs the boss alerted and grounded, the mech in reach, the stage not cleared, no
  // strike or cool-down running and the pile drawn in to 1.
  if (owner.awareness == kAwarenessAlerted && part.fireTimer == 1 && owner.airborne == 0 &&
      StageClearFlag == 0 && HeavyArmStrikeFrames(part) == 0 && HeavyArmCoolDown(part) == 0 &&
      BunkerExtension(part) == 1) {
    HeavyArmStrikeFrames(part) = 1;
    HeavyArmStrikeOut(part) = 0;
    part.trigger = -1;
    PlaySoundEffect(SE_STAGE_3);
    part.fireTimer = 0;
  }
  // Extension 3 on a broken pile shows frame 11.
  part.frame = BunkerExtension(part) + (IsPileBroken(part) ? 8 : 0);
}

void UpdateStage11BossMissilePodPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmourPiece(part, 80);
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  if (part.trigger == 1) {
    // Facing right, the salvo waits for the pod level with the arm's digit of the pack at 0;
    // facing left, for the pod at 512.
    if ((part.drawAngle == 0 && ArmAndPodTriggers(*part.owner) < 10) || part.drawAngle == 512) {
      part.trigger = 2;
      PodSalvoLaunched(part) = 0;
      PodSalvoFrames(part) = 0;
    }
  } else if (part.trigger == 2) {
    LaunchSalvo(part);
  } else if (part.frameCount % 3 == 0 && part.frame > 0) {
    --part.frame;
  }
  // The angles come from the parent after the check above, so that check saw last frame's angles.
  if (part.parent != nullptr) {
    part.aimAngle = part.parent->aimAngle;
    part.drawAngle = part.parent->drawAngle;
  }
}

void UpdateStage11BossShoulderPart(EnemyPart& part) {
  if (part.owner == nullptr) return;
  if (part.state == PART_CREATED) {
    SetUpArmourPiece(part, 48);
    part.behindWhenLeft = 1;
  }
  // The shoulder frees itself as soon as the boss leaves ENEMY_ACTIVE.
  if (part.owner->state != ENEMY_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  // The shoulder copies the pod's hatch frame.
  if (const EnemyPart* pod = PodOf(*part.owner)) part.frame = pod->frame;
  part.facing = part.owner->facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
}

void UpdateStage11BossDecorPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmourPiece(part, 34);
  }
  // A decor piece stays put until it is active and has an owner.
  if (part.owner == nullptr || part.state < PART_ACTIVE) return;
  part.facing = part.owner->facing;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
}

void RegisterStage11PileBunkerBoss() {
  RouteStageEnemy(kPileBunkerStage, kPileBunkerBossType, UpdateStage11Boss);
  RouteStagePart(kPileBunkerStage, kBunkerLegType, UpdateStage11BossLegPart);
  RouteStagePart(kPileBunkerStage, kBunkerArmType, UpdateStage11BossArmPart);
  RouteStagePart(kPileBunkerStage, kPileType, UpdateStage11BossPileBunkerPart);
  RouteStagePart(kPileBunkerStage, kPodType, UpdateStage11BossMissilePodPart);
  RouteStagePart(kPileBunkerStage, kDecorType, UpdateStage11BossDecorPart);
  RouteStagePart(kPileBunkerStage, kShoulderType, UpdateStage11BossShoulderPart);
}
