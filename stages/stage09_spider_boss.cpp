// Stage 9: the descending gear lift and the spider boss.
#include "stages/stage09_spider_boss.h"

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
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage04_gear_lift_and_flying_boss.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"

// The spider's tree. Back list: six legs of three segments, each segment
// hung on the one before; front list: the hatches, the cannons and the head.
const PartTreeRow kSpiderParts[kSpiderPartCount] = {
    // leg 1: front left
    {PartList::kBack, 0, 24, -83, 54, 256, -1, 0},
    {PartList::kBack, 1, 24, 54, 0, 256, 0, 2},
    {PartList::kBack, 2, 24, 54, 0, 256, 1, 4},
    // leg 2: back left
    {PartList::kBack, 3, 24, -83, -22, 768, -1, 1},
    {PartList::kBack, 4, 24, 54, 0, 768, 3, 3},
    {PartList::kBack, 5, 24, 54, 0, 768, 4, 5},
    // leg 3: middle left
    {PartList::kBack, 6, 25, -83, 16, 512, -1, 0},
    {PartList::kBack, 7, 25, 54, 0, 512, 6, 2},
    {PartList::kBack, 8, 25, 54, 0, 512, 7, 4},
    // leg 4: front right
    {PartList::kBack, 9, 24, 83, 54, 768, -1, 7},
    {PartList::kBack, 10, 24, 54, 0, 768, 9, 9},
    {PartList::kBack, 11, 24, 54, 0, 768, 10, 11},
    // leg 5: back right
    {PartList::kBack, 12, 24, 83, -22, 256, -1, 6},
    {PartList::kBack, 13, 24, 54, 0, 256, 12, 8},
    {PartList::kBack, 14, 24, 54, 0, 256, 13, 10},
    // leg 6: middle right
    {PartList::kBack, 15, 25, 83, 16, 0, -1, 1},
    {PartList::kBack, 16, 25, 54, 0, 0, 15, 3},
    {PartList::kBack, 17, 25, 54, 0, 0, 16, 5},
    // hatches, cannons, head
    {PartList::kFront, 0, 28, -78, 29, 512, -1, 0},
    {PartList::kFront, 1, 28, 78, 29, 0, -1, 0},
    {PartList::kFront, 2, 27, -43, 64, 256, -1, 0},
    {PartList::kFront, 3, 27, 43, 64, 256, -1, 0},
    {PartList::kFront, 4, 26, 0, 16, 256, -1, 0},
};

namespace {

// Stage number that every route in RegisterStage09SpiderBoss uses.
constexpr int16_t kSpiderBossStage = 9;

// ---- the lift ------------------------------------------------------------------------

constexpr double kLiftDescentSpeed = 0.8;
constexpr int16_t kCrashShake = 12;

// ---- the spider ----------------------------------------------------------------------

constexpr int16_t kLegUpperType = 24;
constexpr int16_t kLegLowerType = 25;
constexpr int16_t kHeadType = 26;
constexpr int16_t kSpiderCannonType = 27;
constexpr int16_t kSpiderHatchType = 28;
// Front slot 4 is the row of part type 26, the head.
constexpr int16_t kHeadSlot = 4;
// Front slot 2 is the left cannon; WantedCannonAngle picks its arc by this slot.
constexpr int16_t kLeftCannonSlot = 2;
// It hovers between these heights over the deck.
constexpr double kHoverLow = 320.0;
// KeepOverDeck rises until it is 470 from the deck and then sinks until it is 320 from it.
constexpr double kHoverHigh = 470.0;
// While rising, vy is the lift's speed minus 0.4; while sinking it is the lift's speed plus 0.8.
constexpr double kRiseAgainstLift = 0.4;
constexpr double kSinkWithLift = 0.8;
constexpr double kEntryDrop = 5.6;
// The fight cycle and where each phase of it begins.
constexpr int32_t kCycle = 2100;
constexpr int32_t kPauseAt = 1160;
constexpr int32_t kBombingAt = 1260;
constexpr int32_t kRestAt = 1960;
constexpr int32_t kCycleEnd = 2099;
// Hatch throw periods for attack and bombing, before difficulty scaling.
constexpr int32_t kVolleyInterval = 90;
constexpr int32_t kBombingInterval = 40;
// Throws happen when awareFrames modulo the period equals this value after scaling.
constexpr int32_t kVolleyOffset = 10;
constexpr int16_t kVolleyColumn = 2;
constexpr double kSpiderWreckGravity = 0.24f;
// Below this y the broken lift stops carrying the wreck.
constexpr double kWreckStopY = 3088.0;
constexpr int16_t kSpiderWreckShake = 16;
constexpr double kFootReach = 54.0;

// ---- the head ------------------------------------------------------------------------

constexpr int32_t kHeadHp = 8000;
// A charge starts when the head's fireTimer modulo 355 equals 65.
constexpr int32_t kChargePeriod = 355;
constexpr int32_t kChargeAt = 65;
// Charge length before ScaleIntervalLowDifficulty; the trigger counts down from the scaled value.
constexpr int32_t kChargeFrames = 110;
// The live beams fire when the trigger reaches exactly 50.
constexpr int16_t kBeamLiveAt = 50;
// From 40 down, the trigger falls by 3 per frame instead of 1.
constexpr int16_t kBeamFadeFrom = 40;
// The head turns slowly while charging and quickly otherwise.
constexpr double kChargeTurn = 0.2;
constexpr double kHeadTurn = 3.2;
// The twin beams leave 68 px along the head's angle and ±22 across it.
constexpr double kMuzzleAlong = 68.0;
constexpr double kMuzzleAcross = 22.0;
// The charge beams start with width 0; only the live beams have this width.
constexpr int32_t kLiveBeamWidth = 14;

// ---- cannons, hatches and their bullets ------------------------------------------------

constexpr int16_t kCannonInterval = 80;
constexpr int16_t kCannonColumn = 2;
constexpr double kCannonTurn = 4.8;
// A burst counts from 1 to 17 and fires on counts 8, 11 and 14.
constexpr int32_t kCannonBurstEnd = 17;
constexpr double kSpiderCannonMuzzle = 19.0;
constexpr double kSmallShotSpeed = 1.6;
constexpr double kCannonRecoil = 6.0;
// The register routes these bullet kinds to the four bullet handlers.
constexpr int32_t kFireBombKind = 16;
constexpr int32_t kFlameKind = 17;
constexpr int32_t kEmitterKind = 18;
constexpr int32_t kSmallShotKind = 19;
// A hatch throws on its 24th open frame and closes on its 32nd.
constexpr int32_t kHatchThrowAt = 24;
constexpr int32_t kHatchCloseAt = 32;
constexpr double kFireBombSpeed = 1.4;
// A fire bomb's horizontal speed shrinks toward 0 by this much each frame.
constexpr double kFireBombDrag = 0.04f;
constexpr double kFireBombGravity = 0.08f;
constexpr double kEmitterSpeed = 1.2;
constexpr int16_t kEmitterColumn = 2;
// An emitter lays a flame every 5th frame.
constexpr int32_t kFlameEvery = 5;

// The lift writes its phase to StageEventFlags[1] every frame, so bullets can read it without a
// pointer to the lift.
bool IsLiftFalling() { return StageEventFlags[1] == STAGE09_LIFT_FALLING; }

double PlungeTopSpeed() { return GetDifficulty() >= kHard ? kPlungeSpeedHard : kPlungeSpeed; }

// ---- lift phases -----------------------------------------------------------------------

void StartDescent(Enemy& lift) {
  // Starts only while the player is within the lift's half width, minus the inset, of its centre.
  if (std::fabs(PlayerX - lift.x) >= lift.boxHalfWidth - kBoardingInset) return;
  ShaftLiftPhase(lift) = STAGE09_LIFT_DESCENDING;
  // The spider stays idle while this flag is -1, so starting the descent wakes it.
  StageEventFlags[0] = 0;
  StartScreenShake(kLiftShake);
  PlaySoundEffect(SE_STAGE_0);
}

void Descend(Enemy& lift) {
  // The travel sound loops only after the start sound has ended.
  if (!IsSoundEffectPlaying(SE_STAGE_0)) SetSoundEffectLoop(SE_STAGE_1, true);
  lift.y += lift.vy;
  // Snaps to point0X when reached, which removes up to one vy step of overshoot.
  if (lift.y < lift.point0X) return;
  lift.vy = 0;
  lift.y = lift.point0X;
  StartScreenShake(kLiftShake);
  ShaftLiftPhase(lift) = STAGE09_LIFT_AT_STOP;
  StageEventFlags[0] = 1;
  SetSoundEffectLoop(SE_STAGE_1, false);
  PlaySoundEffect(SE_STAGE_2);
}

void Plunge(Enemy& lift) {
  SetSoundEffectLoop(SE_STAGE_1, false);
  lift.y += lift.vy;
  // vy is raised after the move, so each frame moves by the previous frame's speed.
  lift.vy = ApproachDouble(lift.vy, kPlungeStep, PlungeTopSpeed());
  ThrowGearLiftSparks(lift);
  if (lift.y < kStage09LiftFloorY) return;
  // The crashed phase falls into the update's default branch, so Plunge runs no more.
  ShaftLiftPhase(lift) = STAGE09_LIFT_CRASHED;
  StartScreenShake(kCrashShake);
  // Five fireballs across the lift's width, 8 to 40 px below its y.
  for (const double dx : {-128.0, -64.0, 0.0, 64.0, 128.0}) {
    const double y = lift.y + 8 + GameRandom() % 33;
    SpawnEffect(EFFECT_ALT_FIREBALL_MEDIUM, lift.x + dx, y, 0, 0, 0.0, 1, 1.0);
  }
  PlaySoundEffect(SE_WALL_COLLAPSE1);
}

// ---- spider helpers ----------------------------------------------------------------------

EnemyPart* Head(const Enemy& spider) { return GetFrontPart(spider, kHeadSlot); }

void SetUpSpider(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, -1, 0);
  e.contactMode = 0;
  static constexpr HitCircleRow kCircles[] = {{25, -31, -45}, {25, 31, -45}, {38, -59, 11},
                                              {38, 59, 11},   {27, -55, 48}, {27, 55, 48}};
  SetHitCircles(e, kCircles);
  SetEnemyBodyBox(e, 116, 48, 48, -1);
  e.pushFactor = 0;
  e.viewMargin = 128;
  e.despawnMargin = 256;
  e.speed = 0;
  // Returning here skips the spawnAngle, the 16 px shift and the entry subState.
  if (!BuildPartTree(e, kSpiderParts)) return;  // the part pool is full
  e.spawnAngle = 256;
  e.x += 16;
  e.subState = SPIDER_ENTRY;
  RequestedSlot = 0;
}

// Sinks with the lift, 320 to 470 px over the deck; holds still in the
// world while the head charges and fires.
void KeepOverDeck(Enemy& e) {
  const double d = std::fabs(LiftLevel - e.y);
  // StageScratch[0] carries the lift's vy from UpdateStage09GearLift.
  const double liftSpeed = StageScratch[0];
  if (SpiderRising(e) == 1) {
    e.vy = liftSpeed - kRiseAgainstLift;
    if (d >= kHoverHigh) SpiderRising(e) = 0;
  } else {
    e.vy = liftSpeed + kSinkWithLift;
    if (d <= kHoverLow) SpiderRising(e) = 1;
  }
  // While the head's trigger counts down, vy is 0, so the spider holds still through a charge.
  if (GetPartTrigger(Head(e)) > 0) e.vy = 0;
  // Entry overrides the hover: it drops 5.6 per frame until it is within 320 of the deck, then
  // attacks with frameCount reset so the cycle starts at 0.
  if (e.subState == SPIDER_ENTRY) {
    e.vy = kEntryDrop;
    e.awareness = kAwarenessIdle;
    if (d <= kHoverLow) {
      e.awareness = kAwarenessAlerted;
      e.subState = SPIDER_ATTACK;
      e.frameCount = 0;
    }
  }
}

void StepCycle(Enemy& e) {
  if (e.subState < SPIDER_ATTACK) return;
  // Phases change only on these exact values; between them, subState stays as it is.
  switch (e.frameCount % kCycle) {
    case kPauseAt:
      e.subState = SPIDER_PAUSE;
      break;
    case kBombingAt:
      e.subState = SPIDER_BOMBING;
      break;
    case kRestAt:
      e.subState = SPIDER_REST;
      break;
    case kCycleEnd:
      e.subState = SPIDER_ATTACK;
      break;
    default:
      break;
  }
}

// The hatches throw by turns.
void OpenHatches(Enemy& e) {
  if (e.awareness != kAwarenessAlerted) return;
  int32_t interval = 0;
  if (e.subState == SPIDER_ATTACK) interval = kVolleyInterval;
  if (e.subState == SPIDER_BOMBING) interval = kBombingInterval;
  if (interval == 0) return;
  // A zero or negative scaled period means no throws at all.
  const int32_t period = ScaleByDifficulty(interval, kVolleyColumn, false);
  if (period <= 0 || e.awareFrames % period != ScaleByDifficulty(kVolleyOffset, kVolleyColumn, false)) {
    return;
  }
  // Alternates between hatch slots 0 and 1; the toggle happens even if the slot is missing.
  if (EnemyPart* hatch = GetFrontPart(e, static_cast<int16_t>(SpiderNextHatch(e) == 0 ? 0 : 1))) {
    hatch->trigger = 1;
  }
  SpiderNextHatch(e) = SpiderNextHatch(e) == 0 ? 1 : 0;
}

void FightOverDeck(Enemy& e) {
  // Moves by the vy that KeepOverDeck set on the previous frame, before it recomputes it.
  e.y += e.vy;
  const EnemyPart* firstLeg = GetBackPart(e, 0);
  if (firstLeg != nullptr) {
    // A bob of 0 to 8 px driven by the first leg's phase.
    e.visualOffsetY =
        static_cast<int16_t>(std::fabs(8 * CosTable[WrapAngleInt(firstLeg->phase)]));
  }
  if (StageEventFlags[0] == -1) {
    e.awareness = kAwarenessIdle;
    return;
  }
  // Contact mode 2 begins only once the fight does.
  e.contactMode = 2;
  AlertEnemy(e);
  KeepOverDeck(e);
  StepCycle(e);
  OpenHatches(e);
}

void FallOntoDeck(Enemy& e) {
  e.y += e.vy;
  e.vy += kSpiderWreckGravity;
  // Lands when the deck is at or above it. Forcing LiftLevel to kLiftCrashLevel is what switches
  // the lift to falling on its next update.
  if (LiftLevel <= e.y) {
    SpawnMediumExplosionB(e.x, e.y, true);
    e.state = ENEMY_WRECK;
    e.frame = 1;
    LiftLevel = kLiftCrashLevel;
    ProjectileClearTimer = kProjectileClearFrames;
    StartScreenShake(kSpiderWreckShake);
    e.vy = 0;
    StopMusic();
  } else if (e.frameCount % 4 == 0) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, e.x, e.y, drawAngle, 0, 0.0, 0, 1.0);
  }
}

// The wreck rides the broken lift down and stays on it.
void RideBrokenLift(Enemy& e) {
  // Past 3088, vy is zeroed before each move, so the ApproachDouble gain is always discarded and
  // the wreck stays put.
  if (e.y > kWreckStopY) e.vy = 0;
  e.y += e.vy;
  e.vy = ApproachDouble(e.vy, kPlungeStep, PlungeTopSpeed());
}

// ---- leg helpers ----------------------------------------------------------------------------

void SetUpLegSegment(EnemyPart& part, bool foldStartFrame) {
  SetEnemyPartHitPoints(part, -1, 0);
  // The start frame is saved before folding; upper segments with start frame 6 or above are drawn
  // as frame minus 6.
  SpiderLegStartFrame(part) = part.frame;
  if (foldStartFrame && part.frame >= 6) part.frame -= 6;
  part.shotTestMode = 0;
  part.damageMode = 1;
  part.viewMargin = 64;
  // phase starts at the row's angle; leg 0's phase drives the body's bob.
  part.phase = static_cast<int16_t>(TruncateToInt(part.drawAngle));
  part.state = PART_ACTIVE;
}

// A leg of a dead spider bursts along its length and is gone.
void BurstLegSegment(EnemyPart& part) {
  const double along[3] = {0.0, 45.0, 90.0};
  // Frames above 3 get three bursts at 0, 45 and 90 along the segment; the others get two.
  const int count = part.frame > 3 ? 3 : 2;
  for (int i = 0; i < count; ++i) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, GetRotatedX(part.x, along[i], 0, part.drawAngle),
                GetRotatedY(part.y, along[i], 0, part.drawAngle), drawAngle, 0, 0.0, 0, 1.0);
  }
  part.state = PART_FREE;
}

// A segment's opening: its set-up on its first frame; a segment of a dead
// spider bursts. True when its stride runs.
bool StartLegSegment(EnemyPart& part, bool foldStartFrame) {
  // After set-up, execution falls through to the checks below on the same frame.
  if (part.state == PART_CREATED) SetUpLegSegment(part, foldStartFrame);
  if (part.state == PART_DESTROYED) {
    BurstLegSegment(part);
    return false;
  }
  return part.state == PART_ACTIVE && part.owner != nullptr;
}

// ---- head helpers ------------------------------------------------------------------------------

void SpawnTwinBeams(EnemyPart& head, int32_t width) {
  for (const double across : {-kMuzzleAcross, kMuzzleAcross}) {
    FireLinkedBeam(head, kMuzzleAlong, across, width);
  }
}

void RunHeadCharge(EnemyPart& head, double wanted) {
  const Enemy& owner = *head.owner;
  const int32_t chargeStart = ScaleIntervalLowDifficulty(kChargeFrames);
  // A charge starts only in the attack phase, on the period's mark, when idle and within 128 px of
  // the screen.
  if (owner.subState == SPIDER_ATTACK && head.fireTimer % kChargePeriod == kChargeAt &&
      head.trigger == 0 && IsOnScreenAt(head.x, head.y, 128)) {
    head.trigger = static_cast<int16_t>(chargeStart);
  }
  if (head.trigger > 0) {
    // Re-set to 40 on every frame of the charge.
    SpiderHeadBusyMark(head) = 40;
    // On the first charge frame: the sound and zero-width beams.
    if (head.trigger == chargeStart) {
      PlaySoundEffect(SE_ENEMY_CHARGE);
      SpawnTwinBeams(head, 0);
    }
    if (head.trigger == kBeamLiveAt) {
      SpiderLiveBeamsOut(head) = 1;
      PlaySoundEffect(SE_ENEMY_BEAM2);
      SpawnTwinBeams(head, kLiveBeamWidth);
    }
    head.trigger -= 1;
    // With a 110 start, the trigger reaches 50 after 60 frames; once it is under 41 it needs about
    // 14 more frames to pass 0.
    if (head.trigger <= kBeamFadeFrom) head.trigger -= 2;
    head.drawAngle = TurnAngleTowards(wanted, head.drawAngle, kChargeTurn);
  } else {
    // Clears any negative remainder the countdown left.
    head.trigger = 0;
    SpiderLiveBeamsOut(head) = 0;
    head.drawAngle = TurnAngleTowards(wanted, head.drawAngle, kHeadTurn);
  }
}

// ---- cannon helpers ---------------------------------------------------------------------------

double WantedCannonAngle(const EnemyPart& part) {
  const double to = GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
  const bool left = part.listSlot == kLeftCannonSlot;
  // The player's angle, clamped to 256–320 for the left cannon or 192–256 for the right, relative
  // to the body angle.
  return ClampAngleToArc(to, left ? 256 : 192, left ? 320 : 256, part.owner->bodyAngle);
}

void FireSmallShot(EnemyPart& part) {
  const double visualY = GetPartVisualY(part);
  SpawnEnemyBullet(GetRotatedX(part.x, kSpiderCannonMuzzle, 0, part.aimAngle),
                   GetRotatedY(visualY, kSpiderCannonMuzzle, 0, part.aimAngle), kSmallShotSpeed,
                   part.aimAngle, kSmallShotKind, part.ownerSlot, -1, 0, 0, 1, 0);
  part.recoil = kCannonRecoil;
}

// ---- bullet helpers ----------------------------------------------------------------------------

void LayFlame(const EnemyBullet& emitter) {
  // The flame sits on the deck level under the emitter.
  SpawnEnemyBullet(emitter.x, LiftLevel, 0, 0, kFlameKind, emitter.ownerSlot, -1, 0, 0, 1, 0);
}

}  // namespace

// ---- the lift -------------------------------------------------------------------------------

void UpdateStage09GearLift(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpGearLift(e, kLiftDescentSpeed, kStage09LiftLowerStopY);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.lastSeenX = e.x;
  e.lastSeenY = e.y;
  // Checked before LiftLevel is recomputed, so a spider wreck that forced the crash level switches
  // the lift to falling.
  if (LiftLevel <= kLiftCrashLevel) ShaftLiftPhase(e) = STAGE09_LIFT_FALLING;
  // The deck level is the lift's top: its y minus boxUp.
  LiftLevel = e.lastSeenY - e.boxUp;
  switch (ShaftLiftPhase(e)) {
    case STAGE09_LIFT_WAITING:
      StartDescent(e);
      break;
    case STAGE09_LIFT_DESCENDING:
      Descend(e);
      break;
    case STAGE09_LIFT_FALLING:
      Plunge(e);
      break;
    default:  // at the stop, or crashed
      break;
  }
  // Publishes vy and the phase for the spider's hover and the bullets.
  StageScratch[0] = e.vy;
  StageEventFlags[1] = static_cast<int16_t>(ShaftLiftPhase(e));
  PullCameraBottomToLift(e);
}

// ---- the spider ------------------------------------------------------------------------------

void UpdateStage09SpiderBoss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpSpider(e);
      break;
    case ENEMY_ACTIVE:
      FightOverDeck(e);
      break;
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      // A destroyed spider starts its wreck fall from rest.
      e.state = ENEMY_WRECK_FALLING;
      e.vy = 0;
      break;
    case ENEMY_WRECK_FALLING:
      FallOntoDeck(e);
      break;
    case ENEMY_WRECK:
      RideBrokenLift(e);
      break;
    default:
      break;
  }
}

void UpdateStage09SpiderLegUpperPart(EnemyPart& part) {
  if (!StartLegSegment(part, true)) return;
  // After folding, frames 4 and 5 are the third segments of the legs on both sides.
  if (part.frame == 4 || part.frame == 5) SpiderFootReach(part) = kFootReach;
  // The swing arcs of the four kinds of segment: by side (odd start frames
  // on the far side of the body) and by end (starts from 6 on the right).
  struct Swing {
    int16_t arcStart, arcEnd, endAngle;
  };
  static constexpr Swing kSwings[4] = {
      {64, 192, 480}, {832, 960, 544}, {704, 576, 992}, {448, 320, 32}};
  const int32_t start = SpiderLegStartFrame(part);
  // Adds 2 for start frames of 6 or more and 1 for odd ones; start 9 gives 3, the arc 448 to 320
  // ending at 32.
  const int index = (start >= 6 ? 2 : 0) + (start % 2 != 0 ? 1 : 0);
  const Swing& s = kSwings[index];
  AnimateWalkerLegsC(*part.owner, part, 8, s.arcStart, s.arcEnd, 96, 0, s.endAngle, 0);
}

void UpdateStage09SpiderLegLowerPart(EnemyPart& part) {
  if (!StartLegSegment(part, false)) return;
  if (part.frame == 2) SpiderFootReach(part) = kFootReach;
  AnimateWalkerLegsD(*part.owner, part, 8, 576, 448, 32, 0, part.frame % 2 == 0 ? 1 : 0);
}

void UpdateStage09SpiderHeadPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetEnemyPartHitPoints(part, kHeadHp, 1);
    SetEnemyPartHitCircle(part, 0, 48, 0, 0);
    part.shotTestMode = 2;
    part.damageMode = 1;
    part.viewMargin = 96;
    part.brightness = 255;
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, part.owner, &part, 0, 0);
    part.state = PART_ACTIVE;
  }
  if (part.state == PART_DESTROYED) {
    // Destroying the head forces the whole spider's destruction.
    if (part.owner != nullptr) part.owner->forceDestroy = 1;
    SpawnSmallExplosion(part.x, GetPartVisualY(part), true);
    part.state = PART_FREE;
  } else if (part.state == PART_ACTIVE && part.owner != nullptr) {
    Enemy& owner = *part.owner;
    PlacePartOnOwner(part);
    ApplyPartRecoilAndOffsets(0, part, 0);
    // The head follows the body's bob.
    part.y += owner.visualOffsetY;
    if (owner.awareness != kAwarenessIdle) {
      const double wanted = GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
      // aimAngle takes the current drawAngle before RunHeadCharge turns the head.
      part.aimAngle = part.drawAngle;
      IsPartLineOfSightBlocked(part, static_cast<int16_t>(TruncateToInt(wanted)));
      RunHeadCharge(part, wanted);
    }
  }
  // The gauge updates on every call, whatever the part's state.
  UpdateBossGaugeFromPart(part);
}

void UpdateStage09SpiderCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 32;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  const double down = WrapAngle(owner.bodyAngle + 256);
  if (owner.awareness == kAwarenessIdle) {
    // While the spider is idle, the cannon turns toward straight down from the body.
    part.aimAngle = TurnAngleTowards(down, part.aimAngle, kCannonTurn);
  }
  const double wanted = WantedCannonAngle(part);
  if (owner.subState == SPIDER_ATTACK) {
    const int32_t period = ScaleByDifficulty(kCannonInterval, kCannonColumn, false);
    // A burst starts only in attack, on the period's mark, when the cooldown starts and no burst
    // is running.
    if (period > 0 && part.fireTimer % period == 0 &&
        TryStartPartFireCooldown(part, kCannonInterval, kCannonColumn) &&
        SpiderCannonBurst(part) == 0) {
      SpiderCannonBurst(part) = 1;
    }
  }
  // Three shots 3 frames apart. A set StageClearFlag freezes the burst, and while a burst runs the
  // cannon stops tracking.
  if (SpiderCannonBurst(part) > 0 && StageClearFlag == 0) {
    int32_t& count = SpiderCannonBurst(part);
    count += 1;
    if (count == 8 || count == 11 || count == 14) FireSmallShot(part);
    if (count == kCannonBurstEnd) count = 0;
  } else if (owner.awareness == kAwarenessAlerted) {
    part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kCannonTurn);
  }
  // Whatever the turning, the final aim stays within 128 to 384 of the body angle.
  part.aimAngle = ClampAngleToArc(part.aimAngle, 128, 384, owner.bodyAngle);
  part.drawAngle = part.aimAngle;
}

void UpdateStage09SpiderHatchPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.frame = 0;
    part.viewMargin = 16;
    part.brightness = 255;
    part.state = PART_ACTIVE;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  if (part.trigger == 1) {
    int32_t& open = SpiderHatchOpenFrames(part);
    open += 1;
    // Opens one picture every 3 frames, up to 3.
    if (open % 3 == 0 && part.frame < 3) part.frame += 1;
    if (open == kHatchThrowAt) {
      // Angles below 256 throw from 10 px right of the hatch, others from 10 px left.
      const double x = part.drawAngle < 256 ? part.x + 10 : part.x - 10;
      SpawnEnemyBullet(x, GetPartVisualY(part), kFireBombSpeed, part.drawAngle, kFireBombKind,
                       part.ownerSlot, -1, 1, 0, 1, 0);
    }
    // After closing, the else branch steps the picture back down one every 3 frames.
    if (open == kHatchCloseAt) part.trigger = 0;
  } else {
    SpiderHatchOpenFrames(part) = 0;
    if (part.frameCount % 3 == 0 && part.frame > 0) part.frame -= 1;
  }
}

// ---- bullets ---------------------------------------------------------------------------------

void UpdateStage09FireBombBullet(EnemyBullet& b) {
  switch (b.state) {
    case BULLET_SPAWNED:
      b.state = BULLET_FLYING;
      PlaySoundEffect(SE_ENEMY_SHOT1);
      SetEnemyBulletHitCircle(b, 0, 4, 0, 0);
      b.onScreenMargin = 32;
      b.cullMargin = -1;
      // The horizontal speed is split into a magnitude and a sign in workA, so drag shrinks it
      // toward 0 without flipping direction.
      FireBombDriftSpeed(b) = std::fabs(b.vx);
      b.workA = b.vx < 0 ? -1 : 1;
      return;
    case BULLET_FLYING:
      FireBombDriftSpeed(b) = ApproachDouble(FireBombDriftSpeed(b), kFireBombDrag, 0.0);
      b.vx = b.workA * FireBombDriftSpeed(b);
      FlyLobbed(b, kFireBombGravity);
      AnimateEnemyBulletFlight(b);
      // Lands 5 px above the deck and splits into two emitters at angles 0 and 512.
      if (b.y >= LiftLevel - 5) {
        b.state = BULLET_VANISHING;
        for (const double angle : {0.0, 512.0}) {
          SpawnEnemyBullet(b.x, b.y + 6, kEmitterSpeed, angle, kEmitterKind, b.ownerSlot, 640, 0,
                           0, 1, kEmitterColumn);
        }
      }
      return;
    case BULLET_VANISHING:
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

void UpdateStage09FlameEmitterBullet(EnemyBullet& b) {
  b.onScreenMargin = 0;
  b.cullMargin = -1;
  // The emitter is never drawn and, with hurts 0, does no harm; only its flames do.
  b.frame = -1;
  if (b.state == BULLET_SPAWNED) {
    PlaySoundEffect(SE_ENEMY_SHOT2);
    b.hurts = 0;
    b.muzzleFrame = 99;
    b.wallMode = 0;
    b.state = BULLET_FLYING;
    return;
  }
  if (b.state != BULLET_FLYING) return;
  // Emitters are freed as soon as the lift falls.
  if (IsLiftFalling()) {
    b.state = BULLET_FREE;
    return;
  }
  b.x += b.vx;
  b.y = LiftLevel;
  if (b.frameCount % kFlameEvery == 0) LayFlame(b);
  // Freed once outside the deck's x range.
  if (b.x < kStage09DeckLeftX || b.x > kStage09DeckRightX) b.state = BULLET_FREE;
}

void UpdateStage09FlameBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    b.onScreenMargin = 64;
    b.cullMargin = -1;
    b.frame = 0;
    b.workA = 1;  // pictures per step
    b.workB = 3;  // frames per step
    b.muzzleFrame = 99;
    b.wallMode = 0;
    SetEnemyBulletHitCircle(b, 0, 7, 0, -10);
    b.blendValue = 255;
    b.blendMode = 1;
    b.state = BULLET_FLYING;
    return;
  }
  if (b.state != BULLET_FLYING && b.state != BULLET_VANISHING) return;
  // When the lift falls, flames switch to vanishing but keep animating until picture 7.
  if (IsLiftFalling()) b.state = BULLET_VANISHING;
  // One picture every 3 frames; past picture 7 the flame is freed, about 24 frames.
  if (b.workB > 0 && b.frameCount % b.workB == 0) b.frame += b.workA;
  if (b.frame > 7) {
    b.state = BULLET_FREE;
    return;
  }
  static constexpr int16_t kFade[3] = {192, 128, 64};
  // Fades to 192, 128 and 64 at pictures 5, 6 and 7.
  if (b.frame >= 5) b.blendValue = kFade[b.frame - 5];
  // Follows the deck as it moves.
  b.y = LiftLevel;
}

void UpdateStage09SmallShotBullet(EnemyBullet& b) {
  // The view margin stays the 16 every bullet spawns with.
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT1, 3, 30, -1, 16};
  UpdatePlainEnemyBullet(b, kSpec);
}

void RegisterStage09SpiderBoss() {
  RouteStageEnemy(kSpiderBossStage, 24, UpdateStage09GearLift);
  RouteStageEnemy(kSpiderBossStage, 25, UpdateStage09SpiderBoss);
  RouteStagePart(kSpiderBossStage, kLegUpperType, UpdateStage09SpiderLegUpperPart);
  RouteStagePart(kSpiderBossStage, kLegLowerType, UpdateStage09SpiderLegLowerPart);
  RouteStagePart(kSpiderBossStage, kHeadType, UpdateStage09SpiderHeadPart);
  RouteStagePart(kSpiderBossStage, kSpiderCannonType, UpdateStage09SpiderCannonPart);
  RouteStagePart(kSpiderBossStage, kSpiderHatchType, UpdateStage09SpiderHatchPart);
  RouteStageBullet(kSpiderBossStage, kFireBombKind, UpdateStage09FireBombBullet);
  RouteStageBullet(kSpiderBossStage, kFlameKind, UpdateStage09FlameBullet);
  RouteStageBullet(kSpiderBossStage, kEmitterKind, UpdateStage09FlameEmitterBullet);
  RouteStageBullet(kSpiderBossStage, kSmallShotKind, UpdateStage09SmallShotBullet);
}
