// The standard enemies of AREA 3.
#include "enemies/standard/area3_enemies.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area3_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/flyer_motion.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/sky_lightning.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// Gravity of a dropping ceiling crawler (single precision).
constexpr double kDropGravity = 0.24f;

// The mech's position for aiming, distance and drop checks here is the centre of its hit circle 0.
// The crawler's charge test instead reads PlayerX and PlayerY directly.
double PlayerCircleX() { return GetPlayerHitCircleX(0); }
double PlayerCircleY() { return GetPlayerHitCircleY(0); }
// Facing values 0 and 1 count as left. Every aim in this file adds 512 for a left-facing enemy to
// turn the direction around.
bool FacesLeft(const Enemy& e) { return e.facing < 2; }

// ---- set-up ----------------------------------------------------------------------

struct Circle {
  // Offsets are relative to the enemy's position. A radius of 0 marks an unused entry and ends
  // SetUpWalker's loop.
  int16_t radius, x, y;
};

// Handlers fill this by aggregate order. For example, the trooper's {24, {...}, 2, 16, 24, 8, -1,
// 24, false} gives 24 hp, half width 2, 16 up, 24 down, contact half width 8, the reset push
// factor kept, view margin 24, standing on the floor.
struct BodySpec {
  int32_t hp;
  // Entries left out of an initialiser are zeroed, so a shorter list stops the circle loop at its
  // first zero radius.
  Circle circles[5];
  int16_t halfWidth, up, down;
  int16_t contactHalfWidth;  // negative: the reset value stays
  double pushFactor;         // negative: the reset value stays
  // The despawn margin is set to twice this.
  double viewMargin;
  bool ceiling;
};

// The common set-up of the walkers, in the game's order; the parts come after.
void SetUpWalker(Enemy& e, const BodySpec& s) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = s.viewMargin;
  e.despawnMargin = 2 * s.viewMargin;
  SetEnemyHitPoints(e, s.hp, 1);
  // The loop stops at the first radius that is not positive, so circles after a gap are never set.
  // The heavy walker's spec fills four of the five entries.
  for (int16_t i = 0; i < 5 && s.circles[i].radius > 0; ++i) {
    SetEnemyHitCircle(e, i, s.circles[i].radius, s.circles[i].x, s.circles[i].y);
  }
  // This comes before the placement below, which reads the box's up and down extents.
  SetEnemyBodyBox(e, s.halfWidth, s.up, s.down, -1);
  if (s.contactHalfWidth >= 0) e.contactHalfWidth = s.contactHalfWidth;
  if (s.pushFactor >= 0) e.pushFactor = s.pushFactor;
  e.frame = 0;
  e.speed = 0;
  // Stand on the floor of the map cell, or hang from its ceiling.
  if (s.ceiling) {
    // Worked example for a ceiling walker with up 35 and a cell centred at y 100: y becomes 100 -
    // 16 + 35 = 119, so the box top lies at 84, the cell's top edge. On the floor, the trooper
    // (down 24) goes to 92, with its box bottom at 116.
    e.y = e.y - 16 + e.boxUp;
  } else {
    e.y += 16 - e.boxDown;
  }
  InitEnemyFacing(e);
}

// kBack selects partListA and the back-list spawn call; kFront selects partListB and the
// front-list spawn call.
enum class List { kBack, kFront };

// This can return null when the slot holds no part, and every caller here checks for that.
EnemyPart* Listed(Enemy& e, List list, int slot) {
  return GetListedPart(e, list == List::kBack ? e.partListA[slot] : e.partListB[slot]);
}

int16_t TriggerOf(Enemy& e, List list, int slot) {
  const EnemyPart* part = Listed(e, list, slot);
  // A missing part reads as trigger 0, so a gunless enemy behaves as if its weapon is idle.
  return part != nullptr ? part->trigger : 0;
}

void AddPart(Enemy& e, List list, int slot, int16_t type, double x, double y, int32_t angle,
             EnemyPart* parent, int16_t param) {
  const int16_t s = static_cast<int16_t>(slot);
  if (list == List::kBack) {
    SpawnEnemyPartInBackList(s, type, x, y, angle, e, parent, param);
  } else {
    SpawnEnemyPartInFrontList(s, type, x, y, angle, e, parent, param);
  }
}

// Two three-segment legs from `first`: a root at (-rootX, rootY) with a knee
// and a foot `segment` px along each, then the second root at (+rootX, rootY).
// Their parameters 0-5 tell roots (0, 1), knees (2, 3) and feet (4, 5).
void AddLegPair(Enemy& e, List list, int first, int16_t type, double rootX, double rootY,
                double segment, int32_t angle) {
  AddPart(e, list, first, type, -rootX, rootY, angle, nullptr, 0);
  // Each parent is looked up right after it is spawned. The calls must therefore stay in this
  // order, or a knee or foot would get a null parent.
  AddPart(e, list, first + 1, type, segment, 0, angle, Listed(e, list, first), 2);
  AddPart(e, list, first + 2, type, segment, 0, angle, Listed(e, list, first + 1), 4);
  AddPart(e, list, first + 3, type, rootX, rootY, angle, nullptr, 1);
  AddPart(e, list, first + 4, type, segment, 0, angle, Listed(e, list, first + 3), 3);
  AddPart(e, list, first + 5, type, segment, 0, angle, Listed(e, list, first + 4), 5);
}

// ---- shared steps ------------------------------------------------------------------

// The body bobs with the swing of its first front leg.
void BobWithLegs(Enemy& e, double amplitude, bool ceiling) {
  // With no leg in front slot 0, phase 0 is used.
  const EnemyPart* leg = Listed(e, List::kFront, 0);
  const int16_t phase = leg != nullptr ? leg->phase : 0;
  const int32_t swing =
      std::abs(TruncateToInt(amplitude * CosTable[WrapAngleInt(phase)]));
  // y grows downward here. On the floor, a swing of 4 with no stun leaves the offset at 0, and a
  // swing of 0 lifts the body 4 px. landingStun presses it toward the surface, and the ceiling
  // case mirrors the signs.
  e.visualOffsetY = static_cast<int16_t>(ceiling ? 4 - swing - e.landingStun
                                                 : swing - 4 + e.landingStun);
}

// A vertical-variant walker that has just come out of the wall it was placed
// in stands still for a moment instead of falling with the push's speed.
void HoldAfterVerticalPush(Enemy& e) {
  if (e.verticalVariant == 1 && e.pushOutDir == 0 && PushOutDirBefore(e) != 0) {
    e.vy = 0;
    e.airborne = 0;
    e.airbornePrev = 0;
    e.landingStun = 0;
  }
  PushOutDirBefore(e) = e.pushOutDir;
}

// Turns the gun aim (kept in the enemy's own frame) toward the mech within
// an arc in front; straight ahead while the mech is behind.
void AimBodyGun(Enemy& e, double angleToPlayer, int16_t leftStart, int16_t leftEnd,
                int16_t rightStart, int16_t rightEnd) {
  const bool left = FacesLeft(e);
  // The right-facing arc 960..64 wraps through angle 0. Each facing uses its own pair of arc
  // bounds.
  double aim = left ? ClampAngleToArc(angleToPlayer, leftStart, leftEnd, 0)
                    : ClampAngleToArc(angleToPlayer, rightStart, rightEnd, 0);
  const double px = PlayerCircleX();
  // Worked example: facing left with the mech dead ahead at 512, the stored aim is 512 + 512
  // wrapped to 0. With the mech behind, aim is forced to 512, which also gives 0. In both cases 0
  // means the gun is level.
  if ((left && px > e.x) || (!left && px < e.x)) aim = left ? 512 : 0;
  // The stored aim turns toward its target by at most 1.6 per frame, so a sudden change of side
  // sweeps the gun over many frames.
  e.spawnAngle = TurnAngleTowards(WrapAngle(aim + (left ? 512 : 0)), e.spawnAngle, 1.6);
}

// The parts turn with bodyAngle; a turning body holds its gun level.
void SettleBodyAngle(Enemy& e) {
  // This runs after the aim each frame, so the body's tilt uses this frame's aim.
  e.bodyAngle = TruncateAngle(e.spawnAngle);
  if (IsTurning(e)) {
    e.spawnAngle = 0;
    e.bodyAngle = 0;
  }
}

// ---- falling wrecks --------------------------------------------------------------------

enum class DeathBlast { kMedium, kTiny, kSmall, kMediumB };

// Heavy walkers sync their turn frame; the other walkers clear their stored push direction.
void StartFallingWreck(Enemy& e, DeathBlast blast, bool heavyWalker) {
  StartBodyWreckFall(e);
  if (heavyWalker) {
    SyncEnemyTurnFrame6(e);
  } else {
    PushOutDirBefore(e) = 0;
  }
  // By type: the heavy walker (type 2) uses kMedium, the six-legged walkers kTiny, the large
  // walkers kSmall, and the type-14 walker kMediumB.
  switch (blast) {
    case DeathBlast::kMedium:
      SpawnMediumExplosion(e.x, e.y, true);
      break;
    case DeathBlast::kTiny:
      SpawnTinyExplosion(e.x, e.y);
      break;
    case DeathBlast::kSmall:
      SpawnSmallExplosion(e.x, e.y, true);
      break;
    case DeathBlast::kMediumB:
      SpawnMediumExplosionB(e.x, e.y, true);
      break;
  }
}

// The wreck falls burning. The two-legged heavy walker lies where it lands
// and counts as a lying wreck (state 5) from then on, so a must-kill heavy
// walker opens its gate as soon as it is down, like every other wreck; the
// others burst on landing and go.
void FallAsWreck(Enemy& e, bool heavyWalker) {
  e.point0X += e.vy;
  // This is sampled before FallEnemyWreck so a landing during this frame's fall can be detected.
  const bool wasAirborne = e.airborne != 0;
  FallEnemyWreck(e, heavyWalker ? 1 : 0, 0, -1);
  if (wasAirborne && e.airborne == 0) {
    if (heavyWalker) {
      SpawnMediumExplosion(e.x, e.y, true);
      // The type-2 handler routes ENEMY_WRECK back here, so the lying wreck keeps being checked
      // against the ground.
      e.state = ENEMY_WRECK;
    } else {
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
    }
    return;
  }
  // A grounded wreck that did not just land, such as one lying still, makes no fire.
  if (e.airborne == 0) return;
  if (heavyWalker) {
    if (e.frameCount % 16 == 0) SpawnSmallExplosion(e.x, e.y, false);
  } else if (e.frameCount % 8 == 0) {
    const int16_t angle = RandomAngle();
    // For non-negative draws, GameRandom() % 17 - 8 spans -8 to 8 px around the body.
    const int32_t jitterY = GameRandom() % 17 - 8;
    const int32_t jitterX = GameRandom() % 17 - 8;
    SpawnEffectWithWindFlag(EFFECT_FIREBALL_SMALL, e.x + jitterX, e.y + jitterY, angle, 0, 0.0, 1, 1);
  }
}

// States 3 and 4 of the walkers that fall as wrecks and vanish on landing.
void RunWreckStates(Enemy& e, DeathBlast blast) {
  // Spawned and active states are handled by each caller's own switch, and other states are
  // ignored here.
  if (e.state == ENEMY_DESTROYED) {
    StartFallingWreck(e, blast, false);
  } else if (e.state == ENEMY_WRECK_FALLING) {
    FallAsWreck(e, false);
  }
}

// ---- type 1: trooper -----------------------------------------------------------------

constexpr int16_t kBurstEnd = 20;
// Trace: a burst starts with subState set to 1, and the same frame's increment makes it 2. Shots
// fire at 6, 12 and 18, and at 20 it resets to 0, giving three shots per burst.
constexpr int16_t kBurstShotEvery = 6;

void FireTrooperRifle(Enemy& e) {
  const bool left = FacesLeft(e);
  // spawnAngle is in the enemy's own frame, so a left-facing trooper adds 512 to fire the way it
  // faces.
  const double angle = WrapAngle(e.spawnAngle + (left ? 512 : 0));
  const double side = left ? 6 : -6;
  const double visualY = GetEnemyVisualY(e);
  // The muzzle is 24 px forward and 6 px to the side, with the side's sign following the facing.
  // The offset is rotated by the shot angle from the visual Y, and the shot flies at 2.1.
  SpawnEnemyBullet(GetRotatedX(e.x, 24, side, angle), GetRotatedY(visualY, 24, side, angle), 2.1,
                   angle, BULLET_PLAIN, e.slot, 16, 0, 0, 0, 0);
  RifleRecoilFrames(e) = 2;  // the rifle's recoil signal
}

void TrooperStep(Enemy& e) {
  GroundWalkerStep step;
  step.nearDistance = 220;
  step.spread = 48;
  step.visionHalfAngle = 128;
  step.turn = WalkerTurn::kFour;
  step.turnPeriod = 3;
  // Turning is allowed only while no burst runs and the trooper is on the ground.
  step.turnAllowed = e.subState == 0 && e.airborne == 0;
  step.fastSpeed = 2.4;
  step.slowSpeed = 1.6;
  // Passes 0 while a burst runs and -1 otherwise.
  step.fixedTopSpeed = e.subState > 0 ? 0.0 : -1.0;
  step.hintMode = 1;
  step.jumpSpeed = 8;
  RunGroundWalkerStep(e, step);

  const double angleToPlayer = GetAngleTo(e.x, e.y, PlayerCircleX(), PlayerCircleY());
  // Holds awareFrames at 0 until the line to the mech is free.
  IsEnemyLineOfSightBlocked(e, static_cast<int16_t>(angleToPlayer));
  if (e.subState == 0) {
    AimBodyGun(e, angleToPlayer, 448, 576, 960, 64);
    // Short-circuiting matters here. The cooldown is tried only on frames where awareFrames hits
    // the scaled period, and the off-screen test comes last, so a cooldown can start even though
    // an off-screen trooper then fires nothing.
    if (e.awareFrames % ScaleByDifficulty(96, 0, IsEveryFifthSlot(&e)) == 0 &&
        TryStartEnemyFireCooldown(e, 96, 0) && !IsOffScreen(e.x, e.y, 16, 1)) {
      e.subState = 1;
    }
  }
  if (e.subState > 0) {
    ++e.subState;
    if (e.subState % kBurstShotEvery == 0) FireTrooperRifle(e);
    if (e.subState >= kBurstEnd) e.subState = 0;
  }
  SettleBodyAngle(e);
  // Trace: a shot sets 2 and this same frame's countdown makes it 1. The next frame takes it to 0,
  // so it is non-zero at the end of the firing frame only.
  if (RifleRecoilFrames(e) > 0) --RifleRecoilFrames(e);
}

// ---- type 2: heavy walker -----------------------------------------------------------------

constexpr int kBeamGunSlot = 3;

void HeavyWalkerStep(Enemy& e) {
  // On stage 30 the walkers placed before the bridge leave once the mech is past.
  if (StageNumber == 30 && e.x <= 2560 && PlayerCircleX() > 2400) {
    e.state = ENEMY_FREE;
    return;
  }
  // This reads the trigger of the beam gun in back slot 3. A non-zero value marks the beam as
  // working and is also passed to the stride as weaponBusy.
  const bool beamBusy = TriggerOf(e, List::kBack, kBeamGunSlot) != 0;
  HeavyWalkerStride stride;
  stride.nearDistance = 360;
  stride.spread = 32;
  stride.visionHalfAngle = 192;
  stride.fastSpeed = 4.2;
  stride.slowSpeed = 2.1;
  stride.weaponBusy = beamBusy ? 1 : 0;
  stride.frameOffset = 0;
  stride.levelBody = 0;  // the body tilts with its gun's aim
  RunHeavyWalkerStride(e, stride);

  if (beamBusy) {
    e.awareFrames = 0;  // no heavy gun while the beam works
  } else {
    // The heavy gun is armed only when its trigger is 0, so a volley in progress is never
    // restarted.
    if (e.awareFrames % ScaleByDifficulty(40, 1, false) == 0 && TryStartEnemyFireCooldown(e, 40, 1)) {
      EnemyPart* heavy = Listed(e, List::kBack, kHeavyGunSlot);
      if (heavy != nullptr && heavy->trigger == 0) heavy->trigger = 1;
    }
    // The gun sits 32 px above the body, turned with it.
    const double fromX = GetRotatedX(e.x, 0, -32, e.bodyAngle);
    // The muzzle point is offset 32 px and rotated by bodyAngle from the second visual Y. The aim
    // angle is measured from there rather than from the body centre.
    const double fromY = GetRotatedY(GetEnemySecondVisualY(e), 0, -32, e.bodyAngle);
    AimBodyGun(e, GetAngleTo(fromX, fromY, PlayerCircleX(), PlayerCircleY()), 448, 640, 896, 64);
  }
  SettleBodyAngle(e);
}

// ---- types 3, 4, 9, 10, 14: walkers ----------------------------------------------------------

void WalkerStep(Enemy& e, bool ceiling) {
  // Front slot 7 holds the barrel that SetUpSixLegWalker parents to the gun mount in slot 6.
  const int16_t busy = TriggerOf(e, List::kFront, 7);  // the gun barrel
  GroundWalkerStep step;
  step.nearDistance = 200;
  step.spread = 48;
  step.visionHalfAngle = 192;
  step.turn = WalkerTurn::kFour;
  step.turnPeriod = 3;
  step.turnAllowed = busy == 0;
  step.fastSpeed = 3.2;
  step.slowSpeed = 1.6;
  // While the barrel's trigger is positive, 0 is passed as the top speed; otherwise -1.
  step.fixedTopSpeed = busy > 0 ? 0.0 : -1.0;
  step.hintMode = 1;
  // Ceiling walkers never jump. A floor walker uses 0.1 while its gun works and 8 otherwise.
  step.jumpSpeed = ceiling ? 0.0 : (busy != 0 ? 0.1 : 8.0);
  step.turnStep = 8;
  step.ceiling = ceiling ? 1 : 0;
  RunGroundWalkerStep(e, step);
  BobWithLegs(e, 4, ceiling);
  if (ceiling) HoldAfterVerticalPush(e);
}

constexpr int kHomingGunSlot = 6;

void LargeWalkerStep(Enemy& e, bool ceiling) {
  // Back slot 6 holds the homing gun that SetUpLargeWalker places between the two legs.
  const int16_t busy = TriggerOf(e, List::kBack, kHomingGunSlot);
  GroundWalkerStep step;
  step.nearDistance = 150;
  step.spread = 48;
  step.visionHalfAngle = 320;
  // It looks about its own up (ceiling: down), wherever it faces.
  step.visionCentre = WrapAngleInt(static_cast<int16_t>(e.bodyAngle + (ceiling ? 256 : -256)));
  step.turn = WalkerTurn::kNone;
  step.fastSpeed = 2.8;
  step.slowSpeed = 1.4;
  step.fixedTopSpeed = busy > 0 ? 0.0 : -1.0;
  step.hintMode = 1;
  step.jumpSpeed = ceiling ? 0.0 : (busy != 0 ? 0.1 : 8.0);
  step.turnStep = 8;
  step.ceiling = ceiling ? 1 : 0;
  RunGroundWalkerStep(e, step);

  // The crouch while the gun works: one pose per third trigger count while
  // the body stands, back up one pose every third frame afterwards.
  if (busy != 0) {
    // Worked example: while the body stands still (vx 0), trigger values 3, 6 and 9 raise the pose
    // to 1, 2 and 3, and frame 3 is the deepest crouch.
    if (busy % 3 == 0 && e.frame < 3 && e.vx == 0) ++e.frame;
  } else if (e.frameCount % 3 == 0 && e.frame > 0) {
    --e.frame;
  }
  BobWithLegs(e, 5, ceiling);
  if (ceiling) HoldAfterVerticalPush(e);
}

constexpr int kTurretSlot = 14;

void TwelveLegStep(Enemy& e) {
  // A dormant walker wakes when the global wake flag is 1 or once it is on screen within its view
  // margin.
  if (e.dormant == 1 && (WakeDormantFlag == 1 || !IsOffScreen(e.x, e.y, e.viewMargin, 1))) {
    e.dormant = 0;
  }
  // Once awake it never loses the mech.
  if (e.dormant == 0) AlertEnemy(e);
  const int16_t busy = TriggerOf(e, List::kFront, kTurretSlot);
  GroundWalkerStep step;
  step.nearDistance = 160;
  step.spread = 0;
  // Spread 0 and a vision half angle of -1 are passed; since the walker is alerted every frame
  // once awake, the view test is not what drives it.
  step.visionHalfAngle = -1;
  step.turn = WalkerTurn::kNone;
  step.fastSpeed = 3.2;
  step.slowSpeed = 1.6;
  step.fixedTopSpeed = busy > 0 ? 0.0 : -1.0;
  step.hintMode = 2;
  step.jumpSpeed = 0;
  step.turnStep = 8;
  RunGroundWalkerStep(e, step);
  BobWithLegs(e, 4, false);
  // Unlike the other walkers, this one runs the hold on every frame, not just on ceilings.
  HoldAfterVerticalPush(e);
}

// ---- types 5, 6: crawler bombs -----------------------------------------------------------------

constexpr double kChargeRange = 80;

void CrawlerStep(Enemy& e, bool ceiling) {
  const int16_t held = e.moveDir;
  LookForPlayer(e, 320, WrapAngleInt(static_cast<int16_t>(e.bodyAngle + (ceiling ? 256 : -256))));
  uint8_t chase = 0;
  switch (GetEnemyAlertLevel(e)) {
    case 0:
      // While the mech is 80 px or more away horizontally, the crawler heads for it and records
      // where it was seen.
      if (std::fabs(PlayerX - e.x) >= kChargeRange) {
        e.lastSeenX = PlayerX;
        e.lastSeenY = PlayerY;
        e.moveDir = PlayerX < e.x ? -1 : 1;
      } else {
        // Close in, it charges on without turning back.
        if (e.moveDir == 0) e.moveDir = e.lastSeenX < e.x ? -1 : 1;
        chase = e.moveDir != 0 ? 1 : 0;
      }
      break;
    case 1:
      // With alert level 1, it walks to the last seen x and stops once within 4 px of it.
      e.moveDir = e.lastSeenX < e.x ? -1 : 1;
      if (std::fabs(e.x - e.lastSeenX) <= 4) e.moveDir = 0;
      break;
    default:
      break;
  }
  // On grounded value 1, this frame's choice of direction is thrown away.
  if (e.grounded == 1) e.moveDir = held;
  // Idle crawlers move at 1.6; otherwise the speed is 2.4 + 0.3 × difficulty, which is 3.0 at
  // difficulty 2.
  double speed = e.awareness == kAwarenessIdle ? 1.6 : 2.4 + 0.3 * GetDifficulty();
  // All crawlers stand still while the player's death counter runs.
  if (PlayerDeathCounter > 0) speed = 0;

  if (!ceiling) {
    MoveGroundEnemy(e, {.hintMode = 1,
                        .heldDir = held,
                        .speed = speed,
                        .jumpSpeed = 8,
                        .turnStep = 8,
                        .noJump = chase,
                        .jumpOnlyAtHigherPlayer = 1});
  } else if (e.subState == 0) {
    MoveGroundEnemy(e, {.hintMode = 1,
                        .heldDir = held,
                        .speed = speed,
                        .turnStep = 8,
                        .noJump = chase,
                        .ceiling = 1,
                        .jumpOnlyAtHigherPlayer = 1});
    // The drop starts only within 4 px horizontally of the mech and only when fully on screen
    // (margin 0).
    if (std::fabs(PlayerCircleX() - e.x) <= 4 && !IsOffScreen(e.x, e.y, 0, 1)) {
      e.subState = 1;
      e.vy = 0;
    }
  } else {
    // Dropping onto the mech: it bursts on the first thing it meets.
    const double oldY = e.y;
    // Position moves before gravity is added. Starting at vy 0, the drop moves 0, then 0.24, then
    // 0.48 px per frame, so it is 0.72 px down after three frames.
    e.y += e.vy;
    e.vy += kDropGravity;
    e.airborne = 1;
    // The segment from the old y to the new one is tested against solid enemies first, and against
    // terrain only if no enemy was hit.
    int16_t hit = TestAnySolidEnemy(e.x, e.y, e.x, oldY);
    if (hit < 0) hit = TestTerrainPointSimple(e.x, e.y, e.x, oldY, false);
    // On the next frame RunCrawler sees ENEMY_DESTROYED and calls CrawlerDeath.
    if (hit >= 0) e.state = ENEMY_DESTROYED;
  }
  BobWithLegs(e, 4, ceiling);
  if (ceiling) HoldAfterVerticalPush(e);
  // The walk pose cycles 0 to 3, advancing every third frame.
  if (e.frameCount % 3 == 0) e.frame = static_cast<int16_t>((e.frame + 1) % 4);
}

void CrawlerDeath(Enemy& e) {
  // The shake and the hostile blast happen whether or not the crawler is on screen; only the
  // explosion effect needs it on screen.
  StartScreenShake(4);
  SpawnHostileShot(BLAST, e.x, GetEnemyVisualY(e), 0, 1.0);
  if (!IsOffScreen(e.x, e.y, e.viewMargin, 1)) SpawnSmallExplosion(e.x, e.y, true);
  e.state = ENEMY_FREE;
  PlaySoundEffect(SE_ENEMY_DEATH2);
}

// ---- types 7, 11: flyers -------------------------------------------------------------------------

constexpr double kArea3FlyerCruise = 3.2;
// This is the speed target for the drone's dash and for an alerted drone's break-off.
constexpr double kDashSpeed = 6.4;
constexpr int16_t kArea3FlyerHoverHeight = 160;
// This is the number of hover frames the drone waits before breaking off.
constexpr int32_t kHoverPatience = 480;
// This contact damage applies only during the drone's dash (sub-state 5); at other times contact
// damage is 0.
constexpr int16_t kDashContactDamage = 32;

// Headings turn toward their goal by at most 4 per frame.
void HeadFor(Enemy& e, double x, double y) {
  e.spawnAngle = TurnAngleTowards(GetAngleTo(e.x, e.y, x, y), e.spawnAngle, 4);
}

double DrawSpeed(int base, int spread) {
  // For non-negative draws r runs from 0 to spread - 1. DrawSpeed(4, 13) therefore gives 0.4 to
  // 1.6, and DrawSpeed(12, 24) gives 1.2 to 3.5.
  const int32_t r = GameRandom() % spread;
  return (base + r) / 10.0;
}

// Sub-state 0, the approach: toward a point beside and above the mech until
// it has been on screen, then to the hover point, slowing to a stop.
void FlyerApproach(Enemy& e, double sideOffset, double hoverX, double hoverY) {
  // The flag latches here once the flyer is fully on screen, which switches its goal from near the
  // mech to the hover point.
  if (!IsOffScreen(e.x, e.y, 0, 1)) FlierSeenOnScreen(e) = 1;
  if (FlierSeenOnScreen(e) == 0) {
    HeadFor(e, PlayerCircleX() + sideOffset, PlayerCircleY() + FlyerApproachHeight(e));
    // point0Y is the approach speed target, from 5 to 7 as set at spawn.
    e.speed = ApproachDouble(e.speed, 0.05, e.point0Y);
  } else {
    HeadFor(e, hoverX, hoverY);
    e.speed = ApproachDouble(e.speed, 0.05, 0);
  }
  // Only an exact stop starts the hover. The hover then takes a fresh slow speed target and heads
  // straight for the hover point.
  if (e.speed == 0) {
    e.subState = 1;
    e.point0Y = DrawSpeed(4, 13);
    e.spawnAngle = GetAngleTo(e.x, e.y, hoverX, hoverY);
  }
}

// The drone's sub-states are: 0 approach, 1 hover, 2 break off, 3 brake, 4 wind up, 5 dash, 6
// brake after the dash, and 10 for placed hanging. point0X is the hover offset beside the mech,
// either +60 or -60.
void DronePhases(Enemy& e, const FlyerFrame& frame) {
  const double px = PlayerCircleX();
  const double py = PlayerCircleY();
  const double hoverX = px + e.point0X;
  const double hoverY = py - kArea3FlyerHoverHeight;
  const int16_t difficulty = GetDifficulty();
  switch (e.subState) {
    case 0:
      FlyerApproach(e, e.point0X, hoverX, hoverY);
      break;
    case 1:
      if (e.awareness == kAwarenessAlerted) {
        HeadFor(e, hoverX, hoverY);
        // Aimed at, it gives up hovering at once.
        if (IsMechAimingAt(e)) FlierPhaseFrames(e) = kHoverPatience;
      }
      ++FlierPhaseFrames(e);
      // Every 60 hover frames a new speed target from 1.2 to 3.5 is drawn.
      if (FlierPhaseFrames(e) % 60 == 0) e.point0Y = DrawSpeed(12, 24);
      e.speed = ApproachDouble(e.speed, 0.1, e.point0Y);
      if (FlierPhaseFrames(e) > kHoverPatience) {
        e.subState = 2;
        FlierPhaseFrames(e) = 0;
        // The break-off heads horizontally: angle 512 if the heading lies in 256..767, otherwise
        // 0.
        e.secondaryAngle = (e.spawnAngle >= 256 && e.spawnAngle < 768) ? 512 : 0;
      }
      break;
    case 2:
      e.spawnAngle = TurnAngleTowards(e.secondaryAngle, e.spawnAngle, 4);
      e.speed = ApproachDouble(e.speed, 0.1,
                               e.awareness == kAwarenessAlerted ? kDashSpeed : kArea3FlyerCruise);
      ++FlierPhaseFrames(e);
      // The break-off lasts 33 frames before a new approach.
      if (FlierPhaseFrames(e) > 32) {
        e.subState = 0;
        e.point0X = -e.point0X;  // come back on the mech's other side
      }
      break;
    case 3:
      e.speed = ApproachDouble(e.speed, 0.1, 0);
      if (e.speed == 0) {
        e.subState = 4;
        FlyerStrikeFrames(e) = 0;
      }
      break;
    case 4:
      e.speed = 0;
      ++FlyerStrikeFrames(e);
      if (FlyerStrikeFrames(e) > 16) {
        e.point1X = 0;
        // point1X starts from 0 and point1Y holds the distance to the mech at the moment the dash
        // is aimed.
        e.point1Y = GetDistance(e.x, e.y, px, py);
        e.spawnAngle = frame.angleToPlayerAtStart;
        e.subState = 5;
        FlyerStrikeFrames(e) = 0;
      }
      break;
    case 5: {
      static constexpr int32_t kDashWait[4] = {48, 32, 16, 0};
      // Difficulty 0 waits 48 frames and 3 none. Any value outside 0 to 3 uses the 32-frame wait.
      const int32_t wait = kDashWait[difficulty >= 0 && difficulty < 4 ? difficulty : 1];
      if (FlyerStrikeFrames(e) >= wait) {
        // From difficulty 2 the dash accelerates by 0.2 per frame instead of 0.05.
        e.speed = ApproachDouble(e.speed, difficulty >= 2 ? 0.2 : 0.05, kDashSpeed);
      }
      ++FlyerStrikeFrames(e);
      // It overshoots the mech by half the distance it measured.
      if (e.point1X > 1.5 * e.point1Y) e.subState = 6;
      break;
    }
    case 6:
      e.speed = ApproachDouble(e.speed, 0.1, 0);
      if (e.speed == 0) e.subState = 0;
      break;
    case 10:
      e.subState = 4;
      FlyerStrikeFrames(e) = 0;
      break;
    default:
      break;
  }

  e.contactDamage = e.subState == 5 ? kDashContactDamage : 0;

  // Attacks start only from sub-states 0 to 2. The cooldown is tried before the line test, so it
  // can start even when the line to the mech is blocked and no attack follows. No attack starts
  // once the stage is cleared.
  if (e.subState <= 2 && e.awareFrames % ScaleByDifficulty(50, 1, false) == 0 &&
      TryStartEnemyFireCooldown(e, 50, 1) &&
      !IsLineToPlayerBlocked(GetAngleTo(e.x, e.y, px, py), e.x, e.y) && StageClearFlag == 0) {
    e.subState = 3;
  }

  if (e.subState == 4 || e.subState == 5) {
    // The pose is 4 while winding up and becomes 5 after 3 strike frames.
    if (e.frame < 4) e.frame = 4;
    if (FlyerStrikeFrames(e) > 3) e.frame = 5;
    if (e.subState == 5) {
      e.bodyAngle = WrapAngleInt(static_cast<int16_t>(e.bodyAngle + FlyerSpinRate(e)));
      // While dashing, the spin rate grows by 2 per frame up to 64, and the body turns by it each
      // frame.
      FlyerSpinRate(e) = ApproachInt(FlyerSpinRate(e), 2, 64);
    }
  } else {
    // Outside the strike, the body turns back toward angle 0 at the current spin rate while that
    // rate eases toward 8.
    e.bodyAngle = TruncateAngle(TurnAngleTowards(0, e.bodyAngle, FlyerSpinRate(e)));
    FlyerSpinRate(e) = ApproachInt(FlyerSpinRate(e), 4, 8);
    e.frame = static_cast<int16_t>((e.frameCount / 2) % 4);
  }
}

constexpr int kFanGunSlot = 0;
// This pause counts down only while hovering, so the gunship starts at most one volley per 128
// hover frames.
constexpr int32_t kVolleyPause = 128;

// The gunship's sub-states are: 0 approach, 1 hover over the mech, 2 brake, and 3 wait while the
// fan gun fires. It hovers directly above the mech with no side offset.
void GunshipPhases(Enemy& e, const FlyerFrame&) {
  const double px = PlayerCircleX();
  const double hoverX = px;
  const double hoverY = PlayerCircleY() - kArea3FlyerHoverHeight;
  EnemyPart* gun = Listed(e, List::kBack, kFanGunSlot);
  switch (e.subState) {
    case 0:
      FlyerApproach(e, 0, hoverX, hoverY);
      break;
    case 1:
      if (e.awareness == kAwarenessAlerted) HeadFor(e, hoverX, hoverY);
      ++FlierPhaseFrames(e);
      // The hover speed target ranges from 1.8 to 5.25, which is 1.5 times the drone's.
      if (FlierPhaseFrames(e) % 60 == 0) e.point0Y = DrawSpeed(12, 24) * 1.5;
      e.speed = ApproachDouble(e.speed, 0.1, e.point0Y);
      if (GunshipVolleyPause(e) > 0) --GunshipVolleyPause(e);
      // A volley needs the pause to be over, the stage not cleared, the gunship fully on screen
      // and within 16 px of the mech horizontally.
      if (GunshipVolleyPause(e) == 0 && StageClearFlag == 0 && !IsOffScreen(e.x, e.y, 0, 1) &&
          std::fabs(px - e.x) <= 16) {
        GunshipVolleyPause(e) = kVolleyPause;
        e.subState = 2;
      }
      break;
    case 2:
      e.speed = ApproachDouble(e.speed, 0.1, 0);
      if (e.speed == 0) {
        e.subState = 3;
        // The fan gun is started only once the gunship has fully stopped.
        if (gun != nullptr) gun->trigger = 1;
      }
      break;
    case 3:
      // The gunship waits for the gun to clear its trigger. If the gun is missing, it goes
      // straight back to hovering.
      if (gun == nullptr || gun->trigger == 0) {
        e.subState = 1;
        // The heading is reset toward the hover point so the gunship resumes from a known
        // direction.
        e.spawnAngle = GetAngleTo(e.x, e.y, hoverX, hoverY);
      }
      break;
    default:
      break;
  }
  e.frame = static_cast<int16_t>((e.frameCount / 2) % 4);
}

void SetUpFlyer(Enemy& e, int32_t hp, const Circle* circles, int count, double viewMargin) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, hp, 1);
  // Every entry up to count is set, with no check for a zero radius as in SetUpWalker.
  for (int16_t i = 0; i < count; ++i) {
    SetEnemyHitCircle(e, i, circles[i].radius, circles[i].x, circles[i].y);
  }
  SetEnemyBodyBox(e, 16, 16, 16, -1);
  e.viewMargin = viewMargin;
  e.despawnMargin = 2 * viewMargin;
  // The flyer starts at the cruise speed and airborne.
  e.speed = kArea3FlyerCruise;
  e.airborne = 1;
}

}  // namespace

// ---- the handlers ---------------------------------------------------------------------------

void UpdateArea3Type01Trooper(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpWalker(e, {24, {{12, 0, -3}, {12, 0, 14}}, 2, 16, 24, 8, -1, 24, false});
      // Back slot 0 faces 256 and front slot 0 faces 768. The flame part type 22 is routed with
      // other AREAs.
      AddPart(e, List::kBack, 0, 0, 0, 0, 256, nullptr, 0);
      AddPart(e, List::kBack, 1, 22, 6, 1, 160, nullptr, 30);  // jet flame
      AddPart(e, List::kBack, 2, 1, -9, -6, 512, nullptr, 0);  // rifle
      AddPart(e, List::kFront, 0, 0, 0, 0, 768, nullptr, 0);
      break;
    case ENEMY_ACTIVE:
      TrooperStep(e);
      break;
    case ENEMY_DESTROYED:
      // The small explosion is shown only when the trooper is on screen, but the sound always
      // plays.
      if (!IsOffScreen(e.x, e.y, e.viewMargin, 1)) SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      PlaySoundEffect(SE_ENEMY_DEATH1);
      break;
    default:
      break;
  }
}

void UpdateArea3Type02HeavyWalker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      // The spec is 3800 hp with four hit circles, a contact half width of 24 and a push factor of
      // 0. Because that factor is not negative, it overwrites the reset value.
      SetUpWalker(e, {3800, {{21, -69, -12}, {32, -22, -20}, {48, 15, -26}, {30, -38, -19}},
                      8, 16, 32, 24, 0, 96, false});
      AddPart(e, List::kBack, 0, 2, 0, 0, 256, nullptr, 0);
      // Each segment is parented to the part spawned just before it, with params 0, 1 and 2. The
      // beam gun and heavy gun share one mount point but get params 6 and 7.
      AddPart(e, List::kBack, 1, 2, 32, 0, 256, Listed(e, List::kBack, 0), 1);
      AddPart(e, List::kBack, 2, 2, 51, 0, 256, Listed(e, List::kBack, 1), 2);
      AddPart(e, List::kBack, kBeamGunSlot, 2, -65, -32, 512, nullptr, 6);
      AddPart(e, List::kBack, kHeavyGunSlot, 2, -65, -32, 512, nullptr, 7);
      AddPart(e, List::kFront, 0, 2, 0, 0, 768, nullptr, 0);
      AddPart(e, List::kFront, 1, 2, 32, 0, 768, Listed(e, List::kFront, 0), 1);
      AddPart(e, List::kFront, 2, 2, 51, 0, 768, Listed(e, List::kFront, 1), 2);
      break;
    }
    case ENEMY_ACTIVE:
      HeavyWalkerStep(e);
      break;
    case ENEMY_DESTROYED:
      // Any state after ENEMY_DESTROYED goes through the wreck fall here.
      StartFallingWreck(e, DeathBlast::kMedium, true);
      break;
    case ENEMY_WRECK_FALLING:
    case ENEMY_WRECK:
      // A lying wreck keeps to the ground under it (and falls again if it goes).
      FallAsWreck(e, true);
      break;
    default:
      break;
  }
}

namespace {

void SetUpSixLegWalker(Enemy& e, bool ceiling) {
  // The ceiling version mirrors the floor one. The box's up and down extents swap between 35 and
  // 16, the leg circles sit at -20 instead of 20, and the part types are 4 instead of 3.
  const int16_t legY = ceiling ? -20 : 20;
  SetUpWalker(e, {128, {{20, 0, 0}, {24, -12, legY}, {24, 12, legY}}, 8,
                  static_cast<int16_t>(ceiling ? 35 : 16), static_cast<int16_t>(ceiling ? 16 : 35),
                  -1, 0.5, 24, ceiling});
  const int16_t type = ceiling ? 4 : 3;
  const double rootY = ceiling ? -9 : 9;
  AddLegPair(e, List::kBack, 0, type, 9, rootY, 13, 256);
  AddLegPair(e, List::kFront, 0, type, 9, rootY, 13, 768);
  // The gun mount in front slot 6 and the barrel parented to it in slot 7 both use part type 5.
  // The ceiling version passes params 2 and 3, the floor version 0 and 1.
  if (ceiling) {
    AddPart(e, List::kFront, 6, 5, 2, 8, 768, nullptr, 2);
    AddPart(e, List::kFront, 7, 5, 12, 0, 0, Listed(e, List::kFront, 6), 3);
  } else {
    AddPart(e, List::kFront, 6, 5, 2, -8, 256, nullptr, 0);
    AddPart(e, List::kFront, 7, 5, 12, 0, 0, Listed(e, List::kFront, 6), 1);
  }
}

void RunSixLegWalker(Enemy& e, bool ceiling) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpSixLegWalker(e, ceiling);
      break;
    case ENEMY_ACTIVE:
      WalkerStep(e, ceiling);
      break;
    default:
      // The wreck falls burning and bursts with a tiny explosion on landing.
      RunWreckStates(e, DeathBlast::kTiny);
      break;
  }
}

void SetUpCrawler(Enemy& e, bool ceiling) {
  // The crawler has 32 hp and a contact half width of 4, with its second circle below the body (or
  // above it on a ceiling).
  SetUpWalker(e, {32, {{8, 0, 0}, {11, 0, static_cast<int16_t>(ceiling ? -10 : 10)}}, 2,
                  static_cast<int16_t>(ceiling ? 21 : 4), static_cast<int16_t>(ceiling ? 4 : 21), 4,
                  -1, 16, ceiling});
  e.contactDamage = 1;  // touching the mech sets it off
  const int16_t type = ceiling ? 20 : 19;
  const double rootY = ceiling ? -6 : 6;
  AddLegPair(e, List::kBack, 0, type, 8, rootY, 8, 256);
  AddLegPair(e, List::kFront, 0, type, 8, rootY, 8, 768);
}

// A crawler has no wreck fall: when destroyed it bursts at once, and later states are ignored.
void RunCrawler(Enemy& e, bool ceiling) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpCrawler(e, ceiling);
      break;
    case ENEMY_ACTIVE:
      CrawlerStep(e, ceiling);
      break;
    case ENEMY_DESTROYED:
      CrawlerDeath(e);
      break;
    default:
      break;
  }
}

void SetUpLargeWalker(Enemy& e, bool ceiling) {
  const int16_t legY = ceiling ? -38 : 38;
  // The large walker has 640 hp. Its body circle sits 6 px up on the floor (down on a ceiling),
  // and its push factor is 0.5.
  SetUpWalker(e, {640, {{22, 0, static_cast<int16_t>(ceiling ? 6 : -6)}, {24, -12, legY}, {24, 12, legY}},
                  8, static_cast<int16_t>(ceiling ? 56 : 16), static_cast<int16_t>(ceiling ? 16 : 56),
                  -1, 0.5, 32, ceiling});
  const int16_t type = ceiling ? 7 : 6;
  const double rootY = ceiling ? -18 : 18;
  AddLegPair(e, List::kBack, 0, type, 12, rootY, 20, 256);
  // The homing gun uses back slot 6, just after the leg pair's slots 0 to 5. It faces 256 on a
  // ceiling and 768 on the floor.
  AddPart(e, List::kBack, kHomingGunSlot, 8, 0, 0, ceiling ? 256 : 768, nullptr, 0);
  AddLegPair(e, List::kFront, 0, type, 12, rootY, 20, 768);
}

void RunLargeWalker(Enemy& e, bool ceiling) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpLargeWalker(e, ceiling);
      break;
    case ENEMY_ACTIVE:
      LargeWalkerStep(e, ceiling);
      break;
    default:
      // The wreck falls burning and bursts with a small explosion on landing.
      RunWreckStates(e, DeathBlast::kSmall);
      break;
  }
}

}  // namespace

void UpdateArea3Type03Walker(Enemy& e) { RunSixLegWalker(e, false); }
void UpdateArea3Type04CeilingWalker(Enemy& e) { RunSixLegWalker(e, true); }
void UpdateArea3Type05CrawlerBomb(Enemy& e) { RunCrawler(e, false); }
void UpdateArea3Type06CeilingCrawler(Enemy& e) { RunCrawler(e, true); }
void UpdateArea3Type09Walker(Enemy& e) { RunLargeWalker(e, false); }
void UpdateArea3Type10CeilingWalker(Enemy& e) { RunLargeWalker(e, true); }

void UpdateArea3Type14HeavyWalker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      // The type-14 walker has 2400 hp with a centre circle and four corner circles. Its box is 64
      // up and 80 down, and its push factor is 0.
      SetUpWalker(e, {2400, {{24, 0, 0}, {15, -26, -26}, {15, -26, 26}, {15, 26, -26}, {15, 26, 26}},
                      8, 64, 80, -1, 0, 48, false});
      // Both leg pairs go in the front list, in slots 0 to 5 and 6 to 11, leaving slot 14 for the
      // turret.
      AddLegPair(e, List::kFront, 0, 14, 26, 20, 31, 256);   // lower legs
      AddLegPair(e, List::kFront, 6, 14, 26, -20, 31, 768);  // upper legs
      // The turret first, then its two guns on it.
      AddPart(e, List::kFront, kTurretSlot, 15, 0, 0, 256, nullptr, 0);
      // The guns are spawned after the turret so that Listed finds the turret as their parent.
      AddPart(e, List::kFront, 12, 15, 20, -20, 896, Listed(e, List::kFront, kTurretSlot), 1);
      AddPart(e, List::kFront, 13, 15, 20, 20, 128, Listed(e, List::kFront, kTurretSlot), 1);
      break;
    case ENEMY_ACTIVE:
      TwelveLegStep(e);
      break;
    default:
      // The wreck falls burning and bursts with the kMediumB explosion on landing.
      RunWreckStates(e, DeathBlast::kMediumB);
      break;
  }
}

void UpdateArea3Type07Flyer(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      static constexpr Circle kCircles[5] = {{10, 0, 0}, {4, -9, -9}, {4, -9, 9}, {4, 9, -9}, {4, 9, 9}};
      SetUpFlyer(e, 240, kCircles, 5, 16);
      // The four flap parts of type 9 sit in pairs: two at (-7, -9) facing 320 and two at (7, -9)
      // facing 192.
      AddPart(e, List::kFront, 0, 9, -7, -9, 320, nullptr, 0);
      AddPart(e, List::kFront, 1, 9, -7, -9, 320, nullptr, 0);
      AddPart(e, List::kFront, 2, 9, 7, -9, 192, nullptr, 0);
      AddPart(e, List::kFront, 3, 9, 7, -9, 192, nullptr, 0);
      // Even slots hover 60 px toward larger x from the mech and odd slots 60 px toward smaller x.
      // Each break-off flips the side.
      e.point0X = e.slot % 2 == 0 ? 60 : -60;
      e.spawnAngle = GetAngleTo(e.x, e.y, PlayerCircleX(), PlayerCircleY());
      // This sets the first approach speed target, from 5 to 7.
      e.point0Y = 5 + GameRandom() % 3;
      e.point1X = 0;
      e.point1Y = 0;
      FlyerSpinRate(e) = 8;
      // A non-zero frame at spawn marks the hanging placement. The frame is then reset to 0 for
      // both kinds of placement.
      if (e.frame > 0) {
        // Placed hanging still: it goes straight into a dash.
        e.subState = 10;
        e.speed = 0;
        e.spawnAngle = 512;
        e.y += 8;
      }
      e.frame = 0;
      SetEnemyPushDirTowardPlayer(e);
      break;
    }
    case ENEMY_ACTIVE: {
      FlyerMotion motion;
      // The drone runs the default motion settings with DronePhases as its per-frame logic.
      RunFlyerMotion(e, motion, DronePhases);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea3Type11Flyer(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      static constexpr Circle kCircles[2] = {{19, -16, 0}, {19, 16, 0}};
      SetUpFlyer(e, 440, kCircles, 2, 48);
      AddPart(e, List::kBack, kFanGunSlot, 10, 0, 0, 768, nullptr, 0);
      // The first heading is 256, and the body starts level.
      e.spawnAngle = 256;
      e.point0Y = 5 + GameRandom() % 3;
      e.bodyAngle = 0;
      SetEnemyPushDirTowardPlayer(e);
      break;
    }
    case ENEMY_ACTIVE: {
      FlyerMotion motion;
      // The gunship's motion sets the horizontal speed factor to 1.5 and turns off distance
      // counting and the stop-touching-after-clear behaviour; its per-frame logic is
      // GunshipPhases.
      motion.speedFactorX = 1.5;
      motion.countsDistance = 0;
      motion.stopsTouchingAfterClear = 0;
      RunFlyerMotion(e, motion, GunshipPhases);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

// ---- routing ------------------------------------------------------------------------------------

void RegisterArea3Behaviours() {
  // Each call binds an AREA 3 enemy type number to its handler. Types 8, 12, 13 and 15 are not
  // bound in this function.
  RouteStandardEnemy(kArea3, 0, UpdateArea3Type00LightningSpawner);
  RouteStandardEnemy(kArea3, 1, UpdateArea3Type01Trooper);
  RouteStandardEnemy(kArea3, 2, UpdateArea3Type02HeavyWalker);
  RouteStandardEnemy(kArea3, 3, UpdateArea3Type03Walker);
  RouteStandardEnemy(kArea3, 4, UpdateArea3Type04CeilingWalker);
  RouteStandardEnemy(kArea3, 5, UpdateArea3Type05CrawlerBomb);
  RouteStandardEnemy(kArea3, 6, UpdateArea3Type06CeilingCrawler);
  RouteStandardEnemy(kArea3, 7, UpdateArea3Type07Flyer);
  RouteStandardEnemy(kArea3, 9, UpdateArea3Type09Walker);
  RouteStandardEnemy(kArea3, 10, UpdateArea3Type10CeilingWalker);
  RouteStandardEnemy(kArea3, 11, UpdateArea3Type11Flyer);
  RouteStandardEnemy(kArea3, 14, UpdateArea3Type14HeavyWalker);
  RouteStandardEnemy(kArea3, 16, UpdateArea3Type16LightningFlash);

  // Part type numbers here are the ones given to AddPart and AddLegPair above, for example 3 and 4
  // for the six-legged walkers' legs and 19 and 20 for the crawlers'.
  RouteStandardPart(kArea3, 0, UpdateArea3Type00LegPart);
  RouteStandardPart(kArea3, 1, UpdateArea3Type01BarrelPart);
  RouteStandardPart(kArea3, 2, UpdateArea3Type02LegGunPart);
  RouteStandardPart(kArea3, 3, UpdateArea3Type03LimbPart);
  RouteStandardPart(kArea3, 4, UpdateArea3Type04LimbPart);
  RouteStandardPart(kArea3, 5, UpdateArea3Type05GunPart);
  RouteStandardPart(kArea3, 6, UpdateArea3Type06LimbPart);
  RouteStandardPart(kArea3, 7, UpdateArea3Type07LimbPart);
  RouteStandardPart(kArea3, 8, UpdateArea3Type08GunPart);
  RouteStandardPart(kArea3, 9, UpdateArea3Type09FlapPart);
  RouteStandardPart(kArea3, 10, UpdateArea3Type10GunPart);
  RouteStandardPart(kArea3, 14, UpdateArea3Type14ChainPart);
  RouteStandardPart(kArea3, 15, UpdateArea3Type15GunPart);
  RouteStandardPart(kArea3, 18, UpdateArea3Type18LegPart);
  RouteStandardPart(kArea3, 19, UpdateArea3Type19LimbPart);
  RouteStandardPart(kArea3, 20, UpdateArea3Type20LimbPart);
  RouteStandardPart(kArea3, 21, UpdateArea3Type21GlowPart);
  // The heavy trooper (enemy type 8), its mortar (part 13) and the flames
  // (22, 23) are shared with other AREAs and routed with them.
}
