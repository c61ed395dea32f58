// Stage 7: the walker boss with its laser cannon, pile arm and bomb launcher.
#include "stages/stage07_walker_boss.h"

#include <cstdlib>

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
#include "stages/kit/walker_mech.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

// The walker, built from the hip down and the body up. The thigh of each leg
// hangs from the hip, its shin from the thigh's end and its foot from the
// shin's end; the core, the cannon and the launcher sit on the body; the
// forearm hangs from the upper arm and carries the pile.
const PartTreeRow kWalkerParts[kWalkerPartCount] = {
    // list, slot, type, attach x and y, angle, parent slot, role
    {PartList::kBack, 1, 24, 0, 0, 256, -1, 0},     // back thigh
    {PartList::kBack, 0, 24, 238, 0, 256, 1, 1},    // back shin
    {PartList::kBack, 2, 24, 238, 0, 256, 0, 2},    // back foot
    {PartList::kBack, 4, 26, 0, -128, 0, -1, 0},    // body
    {PartList::kBack, 3, 28, 96, -154, 0, 4, 0},    // core
    {PartList::kBack, 5, 29, 0, -110, 0, 4, 0},     // laser cannon
    {PartList::kBack, 6, 30, 0, -110, 0, 4, 0},     // shoulder launcher
    {PartList::kFront, 1, 24, 0, 0, 768, -1, 0},    // front thigh
    {PartList::kFront, 0, 24, 238, 0, 768, 1, 1},   // front shin
    {PartList::kFront, 2, 24, 238, 0, 768, 0, 2},   // front foot
    {PartList::kFront, 3, 25, 6, -206, 0, -1, 0},   // upper arm
    {PartList::kFront, 4, 25, 164, 0, 0, 3, 1},     // forearm
    {PartList::kFront, 5, 27, 66, 0, 0, 4, 0},      // pile
};

namespace {

constexpr int16_t kWalkerBossStage = 7;
constexpr int16_t kWalkerBossType = 25;
constexpr int32_t kBombKind = 16;

// ---- the walker ------------------------------------------------------------------

constexpr double kStrideSpeed = 1.9;
// Past 320 px from the player's hit circle the walker closes in at 5.8, past 480 px at 6.6; below
// 320 it strides at 1.9 (see ChooseWalkerSpeed).
constexpr double kCatchUpSpeed = 5.8;
constexpr double kCatchUpDistance = 320.0;
constexpr double kRunSpeed = 6.6;
constexpr double kRunDistance = 480.0;
// Used while the cannon's countdown runs, whatever the distance.
constexpr double kFiringSpeed = 1.6;
// The speed while airborne; the drop from the top of the world uses it.
constexpr double kDropSpeed = 7.2;
// The pile is out and the walker stands from this many frames held on.
constexpr int32_t kPileOutFrames = 16;
constexpr int16_t kLandingShake = 16;
// The landing crouch deepens by 4 a frame to 64, which takes 16 frames, then eases back by 1 a
// frame, which takes 64 more.
constexpr int16_t kWalkerCrouchDepth = 64;
constexpr int16_t kWalkerCrouchStep = 4;
constexpr double kSinkLift = 0.06f;

// ---- the arm -----------------------------------------------------------------------

constexpr int32_t kArmWindowPeriod = 320;
constexpr int32_t kArmWindowAt = 239;
// The raised arm leaves the top once it has been held there more than 64 frames, that is on its
// 65th.
constexpr int32_t kArmHeldAtTop = 64;
// On the 16th frame at the top the DANGER marker goes up.
constexpr int32_t kDangerAt = 16;
constexpr int32_t kStrikeHeld = 64;
// The pile slides out by 8 a frame to 180 and back by 2 a frame to 66. From 66 it needs 15 frames
// to reach 180, and it hurts on the first 14 of them, while it is still short of 180.
constexpr double kPileReach = 180.0;
constexpr double kPileRest = 66.0;
constexpr int16_t kPileDamage = 64;

// ---- the cannon ----------------------------------------------------------------------

constexpr int32_t kCannonCheckPeriod = 255;
constexpr int32_t kCannonCheckAt = 65;
// The countdown's length before difficulty scaling. The guide beam fires at its first frame, the
// wide beam at 90 and the sweep runs from 80 down, so at an unscaled 140 the guide shows 50 frames
// before the beam.
constexpr int32_t kCannonFiring = 140;
constexpr int32_t kBeamAt = 90;
constexpr int32_t kSweepFrom = 80;
// After a beam the cannon re-aims at 0.4 a frame for 40 frames, then at 4.8.
constexpr int32_t kSlowReAimFrames = 40;
constexpr double kSweepTurn = 1.2;
constexpr double kSlowReAimTurn = 0.4;
constexpr double kReAimTurn = 4.8;
// The beam leaves this far along the cannon.
constexpr double kCannonBeamMuzzle = 158.0;
// The wide beam's width; the guide beam is fired with width 0.
constexpr int32_t kBeamWidth = 64;

// ---- the launcher and its bombs -----------------------------------------------------

constexpr int32_t kVolleys = 8;
// Eight volleys from three tubes: 24 bombs a salvo.
constexpr int32_t kBombsPerSalvo = 3 * kVolleys;
struct BombMuzzle {
  int16_t dx, dy, angle;
};
// The three tubes of a volley, the bottom one aiming flattest.
constexpr BombMuzzle kBombMuzzles[3] = {{32, -47, 832}, {57, -34, 863}, {74, -16, 895}};
// Once a bomb climbs above y = -24 it is parked at y = -128, still, at the x it will fall on.
constexpr double kBombLaunchSpeed = 8.0;
constexpr double kBombTop = -24.0;
constexpr double kBombWaitY = -128.0;
constexpr double kBombAhead = 520.0;
constexpr double kBombSpacing = 72.0;
// Added to a falling bomb's downward speed each frame.
constexpr double kBombGravity = 0.06f;

// ---- the walker's frame ------------------------------------------------------------

void SetUpWalker(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 224;
  e.despawnMargin = -1;
  // The -1 hit points leave the record unhurt by damage; the walker dies only when the core part
  // forces its destruction.
  SetEnemyHitPoints(e, -1, 1);  // only the core kills it
  SetEnemyBodyBox(e, 8, 16, 32, -1);
  e.contactHalfWidth = 24;
  e.pushFactor = 0;
  e.frame = -1;  // the record itself is never drawn
  e.speed = 0;
  e.y = 0;  // it drops from the top of the world
  InitEnemyFacing(e);
  BuildPartTree(e, kWalkerParts);
  // If building the part tree left the record free, nothing else is set up.
  if (e.state == ENEMY_FREE) return;
  // The first Walk then takes up heading 1.
  WalkerRearmWalk(e) = 1;
  WalkerLandingCrouch(e) = 0;
  e.facing = 3;
  RequestedSlot = 0;  // the chase music starts with it
}

// Each later rule overrides the one before it. A player 500 px away gives 6.6, but if the cannon
// is counting down that drops to 1.6, and a step under way or the pile held out gives 0.
double ChooseWalkerSpeed(Enemy& e) {
  const double distance = std::abs(GetPlayerHitCircleX(0) - e.x);
  double speed = kStrideSpeed;
  if (distance > kCatchUpDistance) speed = kCatchUpSpeed;
  if (distance > kRunDistance) speed = kRunSpeed;
  if (WalkerCannonCountdown(e) > 0) speed = kFiringSpeed;
  // A step is being taken.
  const EnemyPart* thigh = GetFrontPart(e, kWalkerFrontThighSlot);
  // Thigh triggers of 1 or more mean a step is being taken; at trigger 1 the walk is also re-armed
  // for the next frame.
  const int16_t stepTimer = GetPartTrigger(thigh);
  if (stepTimer >= 1) {
    speed = 0;
    if (stepTimer == 1) WalkerRearmWalk(e) = 1;
  }
  // The pile is out.
  const EnemyPart* forearm = GetFrontPart(e, kWalkerForearmSlot);
  // Same threshold as the pile part's slide-out (more than 15 frames held), so the walker stands
  // still exactly while the pile extends.
  if (forearm != nullptr && forearm->trigger == 2 && ArmHeldFrames(*forearm) >= kPileOutFrames) {
    speed = 0;
  }
  const EnemyPart* backShin = GetBackPart(e, kWalkerBackShinSlot);
  const EnemyPart* frontShin = GetFrontPart(e, kWalkerFrontShinSlot);
  const int32_t bends = (backShin != nullptr ? WalkerKneeBend(*backShin) : 0) +
                        (frontShin != nullptr ? WalkerKneeBend(*frontShin) : 0);
  // With both knees straight, the walk is re-armed too.
  if (bends == 0) WalkerRearmWalk(e) = 1;
  return speed;
}

void Walk(Enemy& e) {
  // The cannon's and forearm's triggers are read at the start of the frame. ChooseWalkerSpeed and
  // OpenArmWindow use the cannon's, and the cannon's fire check uses the arm's.
  WalkerCannonCountdown(e) = GetPartTrigger(GetBackPart(e, kWalkerCannonSlot));
  WalkerArmSwing(e) = GetPartTrigger(GetFrontPart(e, kWalkerForearmSlot));
  const int16_t startDir = e.moveDir;
  // carryDX holds the start x until the end of the frame, where it becomes this frame's
  // displacement.
  e.carryDX = e.x;
  AlertEnemy(e);

  // A re-armed walk heads in direction 1 once and clears the request; otherwise the last move
  // direction carries on.
  if (WalkerRearmWalk(e) == 1) {
    e.moveDir = 1;
    WalkerRearmWalk(e) = 0;
  } else {
    e.moveDir = e.lastMoveDir;
  }

  // Bridge spans and whatever else gives way under it.
  CrushOverlappingEnemies(e, kSolidKindCrushable, -1);

  double speed = ChooseWalkerSpeed(e);
  // On the ground, the heading the frame began with wins over the one chosen above.
  if (e.grounded) e.moveDir = startDir;
  const bool wasAirborne = e.airborne != 0;
  if (wasAirborne) {
    e.moveDir = 1;
    speed = kDropSpeed;
  }
  MoveGroundEnemy(
      e, {.hintMode = 2, .heldDir = startDir, .speed = speed, .turnStep = 8, .solidOnly = 1});

  // A landing shows up as the airborne flag clearing during the move; it shakes the screen for 16
  // and starts the crouch.
  if (wasAirborne && e.airborne == 0) {
    StartScreenShake(kLandingShake);
    WalkerLandingCrouch(e) = 1;
  }
  if (WalkerLandingCrouch(e) == 1) {
    e.landingStun = ApproachShort(e.landingStun, kWalkerCrouchStep, kWalkerCrouchDepth);
    if (e.landingStun == kWalkerCrouchDepth) WalkerLandingCrouch(e) = 0;
  } else {
    e.landingStun = ApproachShort(e.landingStun, 1, 0);
  }

  // The legs stand the body up again during the parts' update.
  e.visualOffsetY2 = e.visualOffsetY;
  e.visualOffsetY = 0;
  if (const EnemyPart* body = GetBackPart(e, kWalkerBodySlot)) {
    e.bodyAngle = static_cast<int16_t>(TruncateToInt(body->drawAngle));
  }
  // From here carryDX is the x the walker moved this frame.
  e.carryDX = e.x - e.carryDX;
}

void Collapse(Enemy& e) {
  CollapseGreatWalker(e);
  PlaySoundEffect(SE_ROBOT_DOWN);
}

// The wreck sinks slowly, upright, smoking every 16 frames; its end opens
// the way on to the right.
void Sink(Enemy& e) {
  static constexpr SinkingWreckStyle kSink = {kSinkLift, 0, 16, 0};
  SinkGreatWalkerWreck(e, kSink);
}

// ---- part helpers ---------------------------------------------------------------

// A part of the walker that blocks shots without taking harm and shoves
// other enemies.
void MakeArmour(EnemyPart& part) {
  SetEnemyPartHitPoints(part, -1, 0);
  part.shotTestMode = 2;
  part.damageMode = 1;
  part.crushes = 1;
}

// Turns the part's draw angle towards the target by at most step a frame.
void TurnTo(EnemyPart& part, double target, double step) {
  part.drawAngle = TurnAngleTowards(target, part.drawAngle, step);
}

// The forearm's attack windows: one in four is skipped; otherwise an attack
// starts when the arm is free (or at every window once the walker rampages).
void OpenArmWindow(EnemyPart& part, const Enemy& boss) {
  // ArmWindows counts 1, 2, 3 at windows that may attack, and the fourth resets it to 0 without
  // attacking. With ARM_ATTACKS_DONE no window attacks.
  if (part.fireTimer % kArmWindowPeriod == kArmWindowAt) {
    ArmWindows(part) += 1;
    if (ArmWindows(part) > 3) {
      ArmWindows(part) = 0;
    } else if (ArmAttacks(part) == ARM_ATTACKS_ALWAYS ||
               (ArmAttacks(part) == ARM_ATTACKS_WHEN_FREE && part.trigger == 0 &&
                WalkerCannonCountdown(boss) == 0)) {
      part.trigger = 1;
      // On EASY one attack is all, until the walker rampages.
      if (GetDifficulty() == kEasy && ArmAttacks(part) != ARM_ATTACKS_ALWAYS) {
        ArmAttacks(part) = ARM_ATTACKS_DONE;
      }
    }
  }
  // Checked every frame. Past x = 12288 the arm switches once to attacking at every window, and
  // its window count starts again.
  if (boss.x >= kWalkerRampageX && ArmAttacks(part) != ARM_ATTACKS_ALWAYS) {
    ArmAttacks(part) = ARM_ATTACKS_ALWAYS;
    ArmWindows(part) = 0;
  }
}

// The trigger is the arm's step: 0 lowers it to 128 at 6 a frame; 1 raises it to 4 at 2 a frame; 2
// strikes it to 64 at 9 a frame.
void SwingForearm(EnemyPart& part, Enemy& boss) {
  switch (part.trigger) {
    case 0:
      TurnTo(part, 128, 6);
      ArmHeldFrames(part) = 0;
      break;
    case 1:  // raise and hold at the top
      TurnTo(part, 4, 2);
      if (part.drawAngle <= 4) ArmHeldFrames(part) += 1;
      if (ArmHeldFrames(part) == kDangerAt) {
        SpawnInfoMarker(MARKER_DANGER, 180, 320, 512, &boss, nullptr, 1, 0);
      }
      if (ArmHeldFrames(part) > kArmHeldAtTop) {
        part.trigger = 2;
        ArmHeldFrames(part) = 0;
      }
      break;
    case 2:  // strike and hold the pile out
      TurnTo(part, 64, 9);
      // The hold only counts while the angle is exactly 64.
      if (part.drawAngle == 64) ArmHeldFrames(part) += 1;
      if (ArmHeldFrames(part) > kStrikeHeld) {
        part.trigger = 0;
        ArmHeldFrames(part) = 0;
      }
      break;
    default:
      break;
  }
}

void FireCannonBeam(EnemyPart& part, int32_t width) {
  // Fires a beam linked to the part, leaving 158 px along it at the given width.
  FireLinkedBeam(part, kCannonBeamMuzzle, 0, width);
}

// One volley fires three bombs at once, from the tube offsets relative to the part's x and visual
// y, owned by the walker's slot.
void LaunchVolley(EnemyPart& part) {
  const double visualY = GetPartVisualY(part);
  for (const BombMuzzle& tube : kBombMuzzles) {
    // The volley's number turns its bombs' angle by as many units: each bomb
    // knows its place in the salvo from its angle.
    const int32_t angle = tube.angle + VolleysFired(part);
    SpawnEnemyBullet(part.x + tube.dx, visualY + tube.dy, kBombLaunchSpeed, angle, kBombKind,
                     part.ownerSlot, 128, 1, 0, 1, 0);
  }
}

}  // namespace

// ---- handlers ------------------------------------------------------------------------

void UpdateStage07Boss(Enemy& e) {
  // States other than these four do nothing.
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
      Sink(e);
      break;
    default:
      break;
  }
}

void UpdateStage07BossLegSegmentPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // Six hit circles of 32, spaced 64 apart from 0 to 320 along the segment.
    static constexpr HitCircleRow kCircles[] = {{32, 0, 0},   {32, 64, 0},  {32, 128, 0},
                                                {32, 192, 0}, {32, 256, 0}, {32, 320, 0}};
    SetUpLegSegment(part, kCircles, 320);
  }
  if (part.state == PART_ACTIVE || part.state == PART_DESTROYED) {
    static constexpr LegPairStride kStride = {24, 256, 384, -128, 64, 16, 16};
    StrideLegSegment(part, kStride);
    // A foot (role 2) is held at angle 320 after the stride sets it.
    if (WalkerLegRole(part) == 2) part.drawAngle = 320;
    return;
  }
  // The dead walker's legs fold away.
  if (part.state == PART_AFTER_DEATH) FoldWreckLegSegment(part);
}

void UpdateStage07BossArmPart(EnemyPart& part) {
  // Frame 1 is the forearm's start frame (its role in kWalkerParts); the upper arm starts at frame
  // 0.
  const bool forearm = part.frame == 1;
  if (part.state == PART_CREATED) {
    if (forearm) SetEnemyPartHitCircle(part, 0, 32, 160, 0);
    if (!forearm) part.drawAngle = 256;
    MakeArmour(part);
    part.viewMargin = 224;
    part.state = PART_ACTIVE;
  }
  // An arm piece that is destroyed, or further on, is freed at once.
  if (part.state >= PART_DESTROYED) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  Enemy& boss = *part.owner;
  part.facing = 0;
  if (!forearm) {
    PlacePartOnOwner(part);
    ApplyPartRecoilAndOffsets(8, part, 1);
    static constexpr double kPose[3][2] = {{320, 4}, {384, 2}, {64, 12}};
    // The upper arm's trigger is the forearm's step, copied at the end of the forearm's update.
    // Each step has a pose and turn rate, and any other value takes pose 0.
    const int16_t pose = part.trigger >= 0 && part.trigger <= 2 ? part.trigger : 0;
    TurnTo(part, kPose[pose][0], kPose[pose][1]);
    return;
  }
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  OpenArmWindow(part, boss);
  SwingForearm(part, boss);
  // Hands the forearm's step to the upper arm so it takes the matching pose.
  if (part.parent != nullptr) part.parent->trigger = part.trigger;
}

void UpdateStage07BossExtendingPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    MakeArmour(part);
    SetEnemyPartHitCircle(part, 0, 32, 96, 0);
    part.viewMargin = 160;
    part.state = PART_ACTIVE;
  }
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;
  const EnemyPart* forearm = part.parent;
  if (forearm == nullptr) return;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  // Cleared every frame, so the pile hurts only on frames that set the damage below.
  part.contactDamage = 0;
  if (forearm->trigger == 2 && ArmHeldFrames(*forearm) > kPileOutFrames - 1) {
    part.attachX = ApproachDouble(part.attachX, 8, kPileReach);
    if (part.attachX < kPileReach) part.contactDamage = kPileDamage;
  } else {
    part.attachX = ApproachDouble(part.attachX, 2, kPileRest);
  }
  part.drawAngle = forearm->drawAngle;
}

void UpdateStage07BossBodyPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 224;
    part.phase = 0;
    part.brightness = 255;
    MakeArmour(part);
    static constexpr HitCircleRow kCircles[] = {{110, -12, -98}, {73, -2, 83}, {32, 108, -76}};
    SetPartHitCircles(part, kCircles);
    part.state = PART_ACTIVE;
  }
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 1);
  // It rocks forward with the landing crouch.
  if (WalkerLandingCrouch(*part.owner) == 1) {
    TurnTo(part, 64, 4);
  } else {
    TurnTo(part, 0, 1);
  }
  if (part.state == PART_DESTROYED) {
    // The dead walker keels over, ever faster.
    part.drawAngle = WrapAngle(part.drawAngle + BodyKeelSpeed(part));
    BodyKeelSpeed(part) += 0.01;
  }
}

void UpdateStage07BossCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // 7600 hit points; its death is the walker's.
    SetEnemyPartHitPoints(part, 7600, 1);
    SetEnemyPartHitCircle(part, 0, 32, 0, 0);
    part.shotTestMode = 2;
    part.damageMode = 1;
    part.viewMargin = 32;
    part.brightness = 255;
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, part.owner, &part, 0, 0);
    part.blendMode = 1;
    part.blendValue = 255;
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_ACTIVE) {
    PlacePartOnParent(part);
    ApplyPartRecoil(part);
    // Cycles its 4 glow frames, one step every third frame.
    if (part.frameCount % 3 == 0) part.frame = (part.frame + 1) % 4;
  } else if (part.state == PART_DESTROYED) {
    // The core's death is the walker's.
    part.owner->forceDestroy = 1;
    SpawnSmallExplosion(part.x, GetPartVisualY(part), true);
    part.state = PART_FREE;
  }
  // Runs in every state, so the boss gauge follows the core's hit points.
  UpdateBossGaugeFromPart(part);
}

void UpdateStage07BossLaserCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 160;
    part.drawAngle = 0;
    part.brightness = 255;
    SetEnemyPartHitPoints(part, 3800, 1);
    static constexpr HitCircleRow kCircles[] = {{36, 43, 10}, {15, 96, 2}, {15, 126, 2}};
    SetPartHitCircles(part, kCircles);
    part.shotTestMode = 2;
    part.damageMode = 1;
    part.state = PART_ACTIVE;
  }
  Enemy& boss = *part.owner;
  if (part.state == PART_ACTIVE) {
    const bool easy = GetDifficulty() == kEasy;
    // The cannon waits at angle 900 on EASY (996 otherwise) and sweeps towards 996 on EASY (56
    // otherwise).
    const double aim = easy ? 900 : 996;
    const int16_t sweepEnd = easy ? 996 : 56;
    PlacePartOnParent(part);
    ApplyPartRecoil(part);
    part.aimAngle = part.drawAngle;
    IsPartLineOfSightBlocked(part, sweepEnd);

    const int32_t firing = ScaleIntervalLowDifficulty(kCannonFiring);
    // No check while the arm was swinging at the start of the frame. Each check counts: the third
    // in a row resets without firing, and any check off the exact aim angle also resets.
    if (part.fireTimer % kCannonCheckPeriod == kCannonCheckAt && WalkerArmSwing(boss) == 0) {
      CannonChecks(part) += 1;
      if (CannonChecks(part) > 2 || part.drawAngle != aim) {
        CannonChecks(part) = 0;
      } else if (part.trigger == 0 && !IsOffScreen(part.x, GetPartVisualY(part), 128, 1)) {
        part.trigger = static_cast<int16_t>(firing);
      }
    }
    if (part.trigger > 0) {
      // Kept at 40 through the countdown, so the slow re-aim starts when it ends.
      CannonSlowReAimFrames(part) = kSlowReAimFrames;
      if (part.trigger == firing) {
        PlaySoundEffect(SE_ENEMY_CHARGE);
        FireCannonBeam(part, 0);  // the guide beam
      }
      if (part.trigger == kBeamAt) {
        PlaySoundEffect(SE_ENEMY_BEAM0);
        FireCannonBeam(part, kBeamWidth);
      }
      part.trigger -= 1;
      if (part.trigger <= kSweepFrom) TurnTo(part, sweepEnd, kSweepTurn);
    }
    // Once the countdown is over, the cannon turns back to its aim only while the walker is
    // alerted.
    if (part.trigger < 1) {
      if (CannonSlowReAimFrames(part) > 0) CannonSlowReAimFrames(part) -= 1;
      if (boss.awareness == kAwarenessAlerted) {
        TurnTo(part, aim, CannonSlowReAimFrames(part) > 0 ? kSlowReAimTurn : kReAimTurn);
      }
    }
    return;
  }
  if (part.state == PART_DESTROYED) {
    part.trigger = 0;
    PlacePartOnParent(part);
    // A medium explosion at the part and a fireball 100 px along it. The part then hides (frame
    // -1) and follows the body until the walker leaves its active state.
    SpawnMediumExplosion(part.x, part.y, true);
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_MEDIUM, GetRotatedX(part.x, 100, 2, part.drawAngle),
                GetRotatedY(part.y, 100, 2, part.drawAngle), drawAngle, 0, 0.0, 1, 1.0);
    part.state = PART_AFTER_DEATH;
    part.frame = -1;
    return;
  }
  if (part.state == PART_AFTER_DEATH) {
    PlacePartOnParent(part);
    if (boss.state != ENEMY_ACTIVE) part.state = PART_FREE;
  }
}

void UpdateStage07BossShoulderPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 80;
    part.brightness = 255;
    part.state = PART_ACTIVE;
  }
  if (part.state < PART_ACTIVE) return;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  // Past the destroyed state the launcher only follows the body.
  if (part.state != PART_ACTIVE && part.state != PART_DESTROYED) return;

  const int32_t period = ScaleByDifficulty(320, 1, false);
  // A launch window comes every 320 frames (scaled) at remainder 120, and only if a 40-frame fire
  // cooldown can start. During a salvo a window only counts; the first idle window only readies
  // the launcher; later idle windows start a salvo.
  if (part.fireTimer % period == ScaleByDifficulty(120, 1, false) &&
      TryStartPartFireCooldown(part, 40, 1)) {
    if (part.trigger != 0) {
      LaunchWindows(part) += 1;
    } else if (LaunchWindows(part) == 0) {
      LaunchWindows(part) = 1;  // the first window only readies the launcher
    } else {
      // On EASY the trigger is not raised, so the salvo does not start.
      if (GetDifficulty() != kEasy) part.trigger = 1;
      LauncherOpenFrames(part) = 0;
      VolleysFired(part) = 0;
      // Puts the salvo clock back to 0, so the salvo's first parked bomb restarts it at 1.
      StageEventFlags[0] = 0;
    }
  }
  // Idle, the launcher closes one frame every 4 frames.
  if (part.trigger <= 0) {
    if (part.frameCount % 4 == 0 && part.frame > 0) part.frame -= 1;
    return;
  }
  // While firing, the trigger counts up and the launcher opens one frame every 4, so it stands
  // open after 12 frames.
  part.trigger += 1;
  if (part.trigger % 4 == 0 && part.frame < 3) part.frame += 1;
  if (part.frame < 3) return;
  LauncherOpenFrames(part) += 1;
  // Only a living launcher fires. Unscaled, volleys leave at open frames 18, 27, …, 81, and the
  // ninth tick, at 90, ends the salvo.
  if (part.state == PART_ACTIVE && LauncherOpenFrames(part) > 16 &&
      LauncherOpenFrames(part) % ScaleByDifficulty(9, 1, false) == 0) {
    VolleysFired(part) += 1;
    if (VolleysFired(part) <= kVolleys) LaunchVolley(part);
    if (VolleysFired(part) == kVolleys + 1) part.trigger = 0;
  }
}

void UpdateStage07BossShotBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    PlaySoundEffect(SE_ENEMY_SHOT2);
    SetEnemyBulletHitCircle(b, 0, 3, 0, 0);
    b.cullMargin = -1;
    b.onScreenMargin = 24;
    b.blendValue = 255;
    b.damage = 52;
    // Its tube and volley give its place in the salvo, and its place the
    // spot it falls on: the first bomb farthest ahead, 72 px apart.
    const int32_t angle = b.moveAngle;
    // The three tubes start at 832, 863 and 895 and volley v adds v. Tube 1 gives place 3v; tubes
    // 2 and 3 give 3(v-1)+1 and 3(v-1)+2. So the 24 bombs take places 1 to 24.
    int32_t column = 2, index = angle - 896;
    if (angle >= 832 && angle <= 863) {
      column = 0;
      index = angle - 832;
    } else if (angle >= 864 && angle <= 895) {
      column = 1;
      index = angle - 864;
    }
    SalvoPlace(b) = index * 3 + column;
    // Place 1 falls 520 + 7·72 = 1024 px beyond its launch x, and each next place 72 px nearer;
    // place 24 falls 632 px behind it.
    SalvoBombFallX(b) = b.x + kBombAhead + (kVolleys - SalvoPlace(b)) * kBombSpacing;
    SalvoBombStep(b) = BOMB_CLIMBING;
    b.state = BULLET_FLYING;
  }
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  switch (SalvoBombStep(b)) {
    case BOMB_CLIMBING:  // out of the world
      if (b.y < kBombTop) {
        SalvoBombStep(b) = BOMB_WAITING;
        b.y = kBombWaitY;
        b.x = SalvoBombFallX(b);
        b.vx = 0;
        b.vy = 0;
        // The first bomb to park starts the salvo clock at 1. Each bomb's wait starts from the
        // clock, so it counts frames since that first bomb parked.
        if (StageEventFlags[0] < 1) StageEventFlags[0] = 1;
        SalvoBombWait(b) = StageEventFlags[0] - 1;
      }
      break;
    case BOMB_WAITING:  // for its turn on the salvo clock
      // A bomb at place p falls once its wait reaches p times 15 (scaled), so the salvo drops one
      // bomb every 15 frames in order of place.
      if (SalvoBombWait(b) >= ScaleByDifficulty(15, 0, false) * SalvoPlace(b)) {
        SalvoBombStep(b) = BOMB_FALLING;
      }
      SalvoBombWait(b) += 1;
      break;
    default:  // falling
      b.vy += kBombGravity;
      // A falling bomb is freed once it passes y = 424 - CameraY.
      if (b.y > 400 - CameraY + 24) {
        b.state = BULLET_FREE;
        return;
      }
      break;
  }
  b.x += b.vx;
  b.y += b.vy;
  AnimateEnemyBulletFlight(b);
  // Every fourth frame, a bomb within 24 px of the screen leaves a trail puff.
  if (b.frameCount % 4 == 0 && !IsOffScreen(b.x, b.y, 24, 1)) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_TRAIL_PUFF, b.x, b.y, drawAngle, 0, 0.0, 1, 1.0);
  }
}

// Routes the walker (enemy type 25), its pieces (part types 24 to 30) and its bombs (bullet kind
// 16) on stage 7 only.
void RegisterStage07WalkerBoss() {
  RouteStageEnemy(kWalkerBossStage, kWalkerBossType, UpdateStage07Boss);
  RouteStagePart(kWalkerBossStage, 24, UpdateStage07BossLegSegmentPart);
  RouteStagePart(kWalkerBossStage, 25, UpdateStage07BossArmPart);
  RouteStagePart(kWalkerBossStage, 26, UpdateStage07BossBodyPart);
  RouteStagePart(kWalkerBossStage, 27, UpdateStage07BossExtendingPart);
  RouteStagePart(kWalkerBossStage, 28, UpdateStage07BossCorePart);
  RouteStagePart(kWalkerBossStage, 29, UpdateStage07BossLaserCannonPart);
  RouteStagePart(kWalkerBossStage, 30, UpdateStage07BossShoulderPart);
  RouteStageBullet(kWalkerBossStage, kBombKind, UpdateStage07BossShotBullet);
}
