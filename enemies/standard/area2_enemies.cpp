// The standard enemies of AREA 2.
#include "enemies/standard/area2_enemies.h"

#include <cmath>
#include <initializer_list>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_update.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/area2_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/flier_frame.h"
#include "enemies/standard/ground_walker.h"
#include "enemies/standard/turret_wrecks.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

// The blast a crawler bomb leaves: a hostile shot that hurts the mech.
constexpr int16_t kBombShake = 4;
// The AREA-2 missile the heavy walker's hatch launches.
constexpr int32_t kHatchMissileType = 0;

// ---- small helpers --------------------------------------------------------------

bool IsOnScreen(const Enemy& e, double margin) { return IsOnScreenAt(e.x, e.y, margin); }


// A body spawned at the centre of its map cell stands on the cell's floor.
void StandOnCell(Enemy& e) { e.y += 16 - e.boxDown; }

// One hit circle, handed unchanged to SetEnemyHitCircle as radius, dx, dy.
struct Circle {
  int16_t radius, dx, dy;
};

// Fills hit-circle slots 0, 1, 2 and so on in list order. For example, the trooper's three circles
// land in slots 0 to 2. Slots past the end of the list are not touched here.
void SetCircles(Enemy& e, std::initializer_list<Circle> circles) {
  int16_t i = 0;
  for (const Circle& c : circles) SetEnemyHitCircle(e, i++, c.radius, c.dx, c.dy);
}

// Every call in this file passes a despawn margin twice the view margin, for example 32 and 64.
// The view margin also decides whether a trooper's or crawler's death explosion is shown.
void SetMargins(Enemy& e, double view, double despawn) {
  e.viewMargin = view;
  e.despawnMargin = despawn;
}

// The common death of the troopers: a small explosion where it is seen.
void DieAsTrooper(Enemy& e) {
  // The explosion appears only within the view margin. The sound plays and the slot is freed
  // either way.
  if (IsOnScreen(e, e.viewMargin)) SpawnSmallExplosion(e.x, e.y, true);
  PlaySoundEffect(SE_ENEMY_DEATH1);
  e.state = ENEMY_FREE;
}

// A smoke puff or fireball of a falling wreck; the draws run angle, y, x.
void PuffFromWreck(const Enemy& e, int16_t kind) {
  // Each draw gets its own statement because C++ leaves the order of argument evaluation
  // unspecified. Written inline, the angle, y and x draws could take the random numbers in another
  // order. With a non-negative draw, % 17 - 8 gives -8 to 8 px.
  const int16_t drawAngle = RandomAngle();
  const int jitterY = GameRandom() % 17 - 8;
  const int jitterX = GameRandom() % 17 - 8;
  SpawnEffectWithWindFlag(kind, e.x + jitterX, e.y + jitterY, drawAngle, 0, 0.0, 1, 1);
}

// A walker wreck that lands on the scrolling floor rides it from then on.
void RideScrollingFloor(Enemy& e) {
  int16_t hint = 0;
  // The hint starts at 0 each call and is passed by reference to FindGroundY.
  const double ground = FindGroundY(e.x, e.y, 0, 0, hint, true);
  // A negative HazardWallEdgeY means no edge, so no latch. Otherwise the flag is set once the
  // ground under the wreck is no more than 16 px above that edge. The flag is not cleared here.
  if (HazardWallEdgeY >= 0 && HazardWallEdgeY - 16 <= ground) WreckOnScrollingFloor(e) = 1;
  // While latched, the wreck moves by AutoScrollSpeed every frame to stay on the moving floor.
  if (WreckOnScrollingFloor(e) > 0) e.x += AutoScrollSpeed;
}

// ---- trooper (type 1), walker (type 3), shielded heavy walker (type 14) ----------

constexpr PartTreeRow kTrooperParts[] = {
    {PartList::kBack, 0, 0, 0, 0, 256, -1, 0},
    {PartList::kBack, 1, 22, 21, -9, 160, -1, 40},
    {PartList::kFront, 0, 0, 0, 0, 768, -1, 0},
    {PartList::kFront, 1, 1, -6, -12, 0, -1, 0},
};

// Shared by the plain trooper (64 hit points) and the leaping trooper (224). StandOnCell runs
// after SetEnemyBodyBox because it shifts y by boxDown, so the box has to be in place first.
void SetUpTrooper(Enemy& e, int32_t hp) {
  e.state = ENEMY_ACTIVE;
  e.frame = 0;
  SetMargins(e, 32, 64);
  SetEnemyHitPoints(e, hp, 1);
  SetCircles(e, {{16, -4, -8}, {11, 0, 21}, {10, 21, -12}});
  SetEnemyBodyBox(e, 2, 16, 32, -1);
  e.contactHalfWidth = 8;
  StandOnCell(e);
  InitEnemyFacing(e);
}

void UpdateTrooper(Enemy& e) {
  const EnemyPart* gun = GetFrontPart(e, 1);
  GroundWalkerStep step;
  step.nearDistance = 220;
  step.spread = 48;
  step.visionHalfAngle = 128;
  step.fastSpeed = 2.4;
  step.slowSpeed = 1.6;
  // The trooper can turn only while its gun, front part 1, has a zero trigger and it is on the
  // ground, so it never turns in mid-burst or mid-air.
  step.turnAllowed = GetPartTrigger(gun) == 0 && !e.airborne;
  RunGroundWalkerStep(e, step);
}

// In the leg rows, the seventh value is an earlier slot of the same list, or -1. Slots 1 and 2
// follow 0, and slots 4 and 5 follow 3, matching the thigh, knee and foot chain.
constexpr PartTreeRow kWalkerParts[] = {
    // Two legs of three limbs behind the body: thigh, knee, foot.
    {PartList::kBack, 0, 4, -11, 11, 256, -1, 0},
    {PartList::kBack, 1, 4, 18, 0, 256, 0, 2},
    {PartList::kBack, 2, 4, 18, 0, 256, 1, 4},
    {PartList::kBack, 3, 4, 11, 11, 256, -1, 1},
    {PartList::kBack, 4, 4, 18, 0, 256, 3, 3},
    {PartList::kBack, 5, 4, 18, 0, 256, 4, 5},
    // The same two legs in front, then the gun on its mount.
    {PartList::kFront, 0, 4, -11, 11, 768, -1, 0},
    {PartList::kFront, 1, 4, 18, 0, 768, 0, 2},
    {PartList::kFront, 2, 4, 18, 0, 768, 1, 4},
    {PartList::kFront, 3, 4, 11, 11, 768, -1, 1},
    {PartList::kFront, 4, 4, 18, 0, 768, 3, 3},
    {PartList::kFront, 5, 4, 18, 0, 768, 4, 5},
    {PartList::kFront, 6, 5, 5, -14, 256, -1, 0},
    {PartList::kFront, 7, 5, 20, 0, 0, 6, 1},
};

void UpdateWalker(Enemy& e) {
  const EnemyPart* barrel = GetFrontPart(e, 7);
  const bool firing = GetPartTrigger(barrel) != 0;
  GroundWalkerStep step;
  step.nearDistance = 240;
  step.spread = 48;
  step.visionHalfAngle = 192;
  step.fastSpeed = 3.2;
  step.slowSpeed = 1.6;
  step.turnStep = 8;
  // Turning is blocked for the whole burst, so the walker keeps facing the way it fired.
  step.turnAllowed = !firing;
  if (firing) {
    // It stands while the barrel fires its burst.
    step.fixedTopSpeed = 0;
    step.jumpSpeed = 0.1;
  }
  RunGroundWalkerStep(e, step);
  // The body bobs with the stride of the first front limb.
  const EnemyPart* limb = GetFrontPart(e, 0);
  // A missing limb counts as phase 0, so the bob formula still has an index.
  const int16_t p = WrapAngleInt(limb != nullptr ? limb->phase : 0);
  // The offset is landingStun plus trunc(|4 cos p|) minus 4. It is landingStun where CosTable is
  // ±1 and landingStun - 4 where it is 0. The absolute value makes this happen twice per stride
  // cycle.
  e.visualOffsetY =
      static_cast<int16_t>(e.landingStun + TruncateToInt(std::fabs(4 * CosTable[p])) - 4);
}

constexpr PartTreeRow kShieldWalkerParts[] = {
    {PartList::kBack, 0, 16, 0, 15, 256, -1, 8},
    {PartList::kBack, 1, 16, 12, -27, 0, -1, 0},
    {PartList::kBack, 2, 1, 12, -48, 0, -1, 2},
    {PartList::kBack, 3, 22, 22, -23, 160, -1, 120},
    {PartList::kFront, 0, 16, 0, 15, 768, -1, 8},
    {PartList::kFront, 1, 1, 12, -27, 0, -1, 1},
};

void UpdateShieldWalker(Enemy& e) {
  EnemyPart* shield = GetBackPart(e, 1);
  const EnemyPart* machineGun = GetBackPart(e, 2);
  const EnemyPart* grenadeGun = GetFrontPart(e, 1);
  // The machine gun's trigger is copied every frame before the step runs, so the copy is always
  // this frame's value.
  MachineGunTriggerCopy(e) = GetPartTrigger(machineGun);
  // Any non-zero trigger counts as busy, including a negative one. That blocks turning and sets
  // the 0.1 jump speed.
  const bool gunsBusy = GetPartTrigger(machineGun) != 0 || GetPartTrigger(grenadeGun) != 0;
  const bool shieldUp = GetPartTrigger(shield) != 0;

  GroundWalkerStep step;
  step.nearDistance = 300;
  step.spread = 16;
  step.visionHalfAngle = 192;
  // With the shield up, the fast speed drops to 1.6, equal to the slow speed, so the walker only
  // creeps.
  step.fastSpeed = shieldUp ? 1.6 : 2.4;
  step.slowSpeed = 1.6;
  if (gunsBusy) step.jumpSpeed = 0.1;
  step.turn = WalkerTurn::kSix;
  step.turnPeriod = 3;
  // Turning needs both guns idle, the shield down and the walker on the ground.
  step.turnAllowed = !gunsBusy && !shieldUp && !e.airborne;
  RunGroundWalkerStep(e, step);

  // A dormant walker leaves the shield trigger and subState as they were last frame.
  if (e.dormant) return;
  // The shield goes up while the mech stands in front, never while a gun fires.
  const bool fires = GetPartTrigger(machineGun) > 0 || GetPartTrigger(grenadeGun) > 0;
  if (shield != nullptr) {
    shield->trigger = (!fires && IsPlayerInFront(e, 1)) ? 1 : 0;
  }
  // subState mirrors the shield trigger just written.
  e.subState = GetPartTrigger(shield);
}

// ---- heavy walker with missile hatch (type 2) -------------------------------------

constexpr PartTreeRow kHeavyWalkerParts[] = {
    {PartList::kBack, 0, 2, 0, 0, 256, -1, 0},
    {PartList::kBack, 1, 2, 64, 0, 256, 0, 1},
    {PartList::kBack, 2, 2, 48, 0, 256, 1, 2},
    {PartList::kBack, 3, 3, -40, -27, 0, -1, 0},
    {PartList::kBack, 4, 22, 22, -19, 160, -1, 110},
    {PartList::kFront, 0, 2, 0, 0, 768, -1, 0},
    {PartList::kFront, 1, 2, 64, 0, 768, 0, 1},
    {PartList::kFront, 2, 2, 48, 0, 768, 1, 2},
    {PartList::kFront, 3, 3, 17, -65, 0, -1, 1},
};

// The hatch counts that launch a missile: five, fanning out upward.
constexpr int16_t kSalvoFirstCount = 10;
// Only counts 10, 15, 20, 25 and 30 pass the filter, one missile each.
constexpr int16_t kSalvoLastCount = 30;
constexpr int16_t kSalvoStep = 5;

// k runs 0 to 4. Facing left (frame 0), the angles are 576, 608, 640, 672, 704. Facing right
// (frame 5), they are 960, 928, 896, 864, 832. The launch point is (±2, -66) from the second
// visual y, rotated with the body. A hatch count that passes while the frame is between 0 and 5
// gives no missile, so a salvo can come out short.
void LaunchHatchMissile(Enemy& e, int16_t count) {
  if (count < kSalvoFirstCount || count > kSalvoLastCount || count % kSalvoStep != 0) return;
  if (e.frame != 0 && e.frame != 5) return;  // only while fully facing a side
  const int k = (count - kSalvoFirstCount) / kSalvoStep;
  const bool left = e.frame == 0;
  const int16_t angle = WrapAngleInt(static_cast<int16_t>(left ? 576 + 32 * k : 960 - 32 * k));
  const double baseY = GetEnemySecondVisualY(e);
  const double dx = left ? 2 : -2;
  const double lx = GetRotatedX(e.x, dx, -66, e.bodyAngle);
  const double ly = GetRotatedY(baseY, dx, -66, e.bodyAngle);
  SpawnEnemyMissile(kHatchMissileType, lx, ly, angle, e.slot);
}

void UpdateHeavyWalker(Enemy& e) {
  const EnemyPart* cannon = GetBackPart(e, 3);
  const EnemyPart* hatch = GetFrontPart(e, 3);
  HeavyWalkerStride stride;
  stride.nearDistance = 360;
  stride.spread = 32;
  stride.visionHalfAngle = 192;
  stride.fastSpeed = 4.2;
  stride.slowSpeed = 2.1;
  // Idle means both triggers are exactly zero, and firing means either is positive. A negative
  // trigger leaves both false.
  stride.weaponIdle = GetPartTrigger(cannon) == 0 && GetPartTrigger(hatch) == 0;
  stride.weaponFiring = GetPartTrigger(cannon) > 0 || GetPartTrigger(hatch) > 0;
  stride.frameOffset = 0;
  stride.levelBody = 0;  // the body aims itself below
  RunHeavyWalkerStride(e, stride);

  // Called every frame with the hatch count; LaunchHatchMissile filters the count itself.
  LaunchHatchMissile(e, GetPartTrigger(hatch));

  // The body tilts toward the mech by up to 64 while neither weapon works.
  if (GetPartTrigger(cannon) == 0 && GetPartTrigger(hatch) == 0) {
    const double cx = PlayerAimX();
    const int16_t d = GetAngleTo(e.x, GetEnemySecondVisualY(e), cx, PlayerAimY());
    double target = 0;
    // Facing right (facing >= 2), a mech behind gives target 0, the level body. Otherwise the aim
    // is clamped to the arc from 960 through 0 to 64. Facing left, a mech behind gives 512 + 512 =
    // 1024, which WrapAngle brings back to level. Otherwise the aim is clamped to 448..576 and
    // then shifted by 512.
    if (e.facing >= 2) {
      target = cx < e.x ? 0.0 : ClampAngleToArc(d, 960, 64, 0);
    } else {
      target = (cx > e.x ? 512.0 : ClampAngleToArc(d, 448, 576, 0)) + 512;
    }
    // spawnAngle holds the tilt here and eases toward the target by 1.6 per frame. It does not
    // move while a weapon works, so the tilt is held through a shot.
    e.spawnAngle = TurnAngleTowards(WrapAngle(target), e.spawnAngle, 1.6);
  }
  // The drawn body angle follows the tilt every frame, including frames where the target was not
  // updated.
  e.bodyAngle = TruncateAngle(e.spawnAngle);
  // During a turn the tilt snaps to level, and the next aim starts from 0.
  if (IsTurning(e)) {
    e.spawnAngle = 0;
    e.bodyAngle = 0;
  }
}

// ---- leaping crawler bomb (type 5) and leaping trooper (type 9) -------------------

struct Leaper {
  double chargeRange;  // nearer than this the leaper charges on
  double leapSpeed;    // + 0.1 x difficulty
  double idleSpeed;
  double alertSpeed;  // + alertPerDifficulty x difficulty
  double alertPerDifficulty;
  bool chasesDeadMech;  // keeps following the mech's position while it dies
};

// At difficulty 2 the crawler leaps at 5.6 + 0.2 = 5.8 and walks alerted at 2.4 + 0.6 = 3.0. The
// trooper's alert speed is a flat 3.2.
constexpr Leaper kCrawlerLeaper = {160, 5.6, 1.6, 2.4, 0.3, false};
constexpr Leaper kTrooperLeaper = {200, 5.0, 2.0, 3.2, 0.0, true};

// The light body's leap: it starts at vy -1.6 with the low gravity.
constexpr double kLeapKick = -1.6;
// A leap starts only when the mech's aim point is less than 96 px above or below the leaper.
constexpr double kLeapLevel = 96;

// held keeps this frame's starting direction. Movement gets it as the held direction, and it is
// restored on grounded frames. At alert level 0, a distant mech (or, for the trooper, a dying one)
// is tracked and walked toward. Within chargeRange the leaper charges and may leap. Alert level 1
// walks to the last seen x.
void UpdateLeaper(Enemy& e, const Leaper& l) {
  const int16_t held = e.moveDir;
  LookForPlayer(e, 192, GetFacingViewAngle(e));
  bool charging = false;
  switch (GetEnemyAlertLevel(e)) {
    case 0:
      if (std::fabs(e.x - PlayerX) >= l.chargeRange ||
          (l.chasesDeadMech && PlayerDeathCounter > 0)) {
        e.lastSeenX = PlayerX;
        e.lastSeenY = PlayerY;
        e.moveDir = PlayerX < e.x ? -1 : 1;
      } else {
        // A charge with no direction takes one from the last seen x, so charging is then always
        // true.
        if (e.moveDir == 0) e.moveDir = e.lastSeenX < e.x ? -1 : 1;
        charging = e.moveDir != 0;
        if (std::fabs(PlayerAimY() - e.y) < kLeapLevel && !e.airborne && e.lowGravity == 0 &&
            e.landingStun == 0 && IsPlayerInFront(e, 0)) {
          e.lowGravity = 1;
          e.vy = kLeapKick;
          e.point0X = e.y;
        }
      }
      break;
    case 1:
      e.moveDir = e.lastSeenX < e.x ? -1 : 1;
      // Within 4 px of the last seen x, it stops instead of jittering around the point.
      if (std::fabs(e.x - e.lastSeenX) <= 4) e.moveDir = 0;
      break;
    default:
      break;
  }
  // No turning during a leap or while airborne. The charge flag is passed on as 1 or 0.
  UpdateEnemyTurn4(e, e.lowGravity == 0 && !e.airborne, charging ? 1 : 0, 3);
  // On frames where grounded is 1, the direction chosen above is dropped for the held one.
  if (e.grounded == 1) e.moveDir = held;

  const int16_t difficulty = GetDifficulty();
  double speed = 0;
  if (e.lowGravity != 0) {
    // During a leap the direction follows the facing. If vx points the other way, it is reset to
    // half speed in the facing direction. For example, a crawler at difficulty 0 with vx -1 facing
    // right gets vx = 2.8.
    e.moveDir = e.facing < 2 ? -1 : 1;
    speed = l.leapSpeed + 0.1 * difficulty;
    if (e.vx * e.moveDir < 0) e.vx = e.moveDir * speed / 2;
  } else if (e.awareness == kAwarenessIdle) {
    speed = l.idleSpeed;
  } else {
    speed = l.alertSpeed + l.alertPerDifficulty * difficulty;
  }
  // While the mech dies, nothing moves, even a trooper that keeps tracking it.
  if (PlayerDeathCounter > 0) speed = 0;
  // A charging leaper may not jump over obstacles. Otherwise it jumps at 8, and only toward a
  // higher mech.
  MoveGroundEnemy(e, {.hintMode = 1,
                      .heldDir = held,
                      .speed = speed,
                      .jumpSpeed = 8,
                      .noJump = charging,
                      .jumpOnlyAtHigherPlayer = 1});
  // The leap ends on landing or once y passes below its start. For example, a leap from y = 200
  // ends when y exceeds 200.
  if (!e.airborne || e.y > e.point0X) e.lowGravity = 0;
}

// One crawler foot, part type 12, in each list. The back one has 256 and the front one 768.
constexpr PartTreeRow kCrawlerParts[] = {
    {PartList::kBack, 0, 12, 0, 0, 256, -1, 0},
    {PartList::kFront, 0, 12, 0, 0, 768, -1, 0},
};

constexpr PartTreeRow kLeapingTrooperParts[] = {
    {PartList::kBack, 0, 14, 12, 0, 256, -1, 0},
    {PartList::kBack, 1, 14, -23, 3, 0, -1, 12},  // the spinning blade
    {PartList::kFront, 0, 14, 12, 0, 768, -1, 0},
};

// ---- turrets (types 6 and 16) -------------------------------------------------------

void FacePlayerAtSetUp(Enemy& e) { e.facing = PlayerX < e.x ? 0 : 3; }

// The turret turns only while its gun, front part 0, has a zero trigger.
void UpdateTurret(Enemy& e) {
  LookForPlayer(e, 192, GetFacingViewAngle(e));
  UpdateEnemyTurn4(e, GetPartTrigger(GetFrontPart(e, 0)) == 0 ? 1 : 0, 0, 3);
}

// ---- fliers: drone (type 7) and gunship (type 10) ----------------------------------

constexpr double kCruiseSpeed = 3.2;

// The dash goes left when the heading points anywhere left.
int16_t DashAngle(const Enemy& e) {
  // A wrapped heading of 256..767 dashes to 512, and any other heading dashes to 0. For example,
  // heading 300 gives 512 and heading 800 gives 0.
  const int16_t h = WrapAngleInt(TruncateAngle(e.spawnAngle));
  return (h >= 256 && h < 768) ? 512 : 0;
}

// The random cruise speed of a hover: (base + rand % spread) / 10.
double RollHoverSpeed(int base, int spread) { return (base + GameRandom() % spread) / 10.0; }

constexpr double kDroneHoverHeight = 200;
constexpr int32_t kDroneHoverFrames = 480;
constexpr int32_t kDroneDashFrames = 32;
constexpr int32_t kGunshipDashFrames = 24;

// subState 0 approaches, 1 hovers beside the mech and 2 dashes. point0X is the side offset from
// the mech's aim x, and point0Y is the cruise speed being approached.
void FlyDrone(Enemy& e) {
  const double cx = PlayerAimX();
  const double cy = PlayerAimY();
  const double hoverX = cx + e.point0X;
  const double hoverY = cy - kDroneHoverHeight;
  const bool alerted = e.awareness == kAwarenessAlerted;
  switch (e.subState) {
    case 0:
      // Latched: once on screen, the drone never goes back to the unseen approach.
      if (IsOnScreen(e, 0)) FlierSeenOnScreen(e) = 1;
      if (FlierSeenOnScreen(e) == 0) {
        // Before it is seen it comes in high beside the mech, by slot.
        TurnFlierToward(e, cx + e.point0X, cy + GetFlierApproachHeight(e, -32, -96, -64));
        // Before it is seen it cruises toward point0Y, 5 to 7 from set-up. After that it brakes to
        // 0 and then starts hovering.
        e.speed = ApproachDouble(e.speed, 0.05, e.point0Y);
      } else {
        TurnFlierToward(e, hoverX, hoverY);
        e.speed = ApproachDouble(e.speed, 0.05, 0);
        if (e.speed == 0) {
          e.subState = 1;
          e.point0Y = RollHoverSpeed(4, 13);
          e.spawnAngle = GetAngleTo(e.x, e.y, hoverX, hoverY);
        }
      }
      break;
    case 1:
      // Aimed at while alerted, it dashes aside at once.
      if (alerted) {
        TurnFlierToward(e, hoverX, hoverY);
        // Setting the counter to 480 makes the increment below reach 481, over the limit, so the
        // dash starts this same frame.
        if (IsMechAimingAt(e)) FlierPhaseFrames(e) = kDroneHoverFrames;
      }
      ++FlierPhaseFrames(e);
      // Every 60 frames of hovering a new cruise speed is rolled.
      if (FlierPhaseFrames(e) % 60 == 0) e.point0Y = RollHoverSpeed(12, 24);
      e.speed = ApproachDouble(e.speed, 0.1, e.point0Y);
      if (FlierPhaseFrames(e) > kDroneHoverFrames) {
        e.subState = 2;
        FlierPhaseFrames(e) = 0;
        e.secondaryAngle = DashAngle(e);
      }
      break;
    default:
      // The heading turns 4 per frame toward the dash angle. Speed rises toward 6.4 when alerted,
      // 3.2 otherwise. After 33 dash frames the drone goes back to approaching, on the mirrored
      // side.
      e.spawnAngle = TurnAngleTowards(e.secondaryAngle, e.spawnAngle, 4);
      e.speed = ApproachDouble(e.speed, 0.1, alerted ? 6.4 : 3.2);
      ++FlierPhaseFrames(e);
      if (FlierPhaseFrames(e) > kDroneDashFrames) {
        e.subState = 0;
        e.point0X = -e.point0X;  // back on the other side of the mech
      }
      break;
  }
}

// The gunship follows the drone's three phases with three differences. Until alerted it approaches
// point1, 100 px above where the mech was at spawn. Its dash speed is set through point0Y. Its
// dash lasts 24 frames.
void FlyGunship(Enemy& e) {
  const double cx = PlayerAimX();
  const double cy = PlayerAimY();
  const double hoverX = cx + e.point0X;
  const double hoverY = cy - kDroneHoverHeight;
  const bool alerted = e.awareness == kAwarenessAlerted;
  switch (e.subState) {
    case 0:
      if (alerted) {
        TurnFlierToward(e, hoverX, hoverY);
      } else {
        TurnFlierToward(e, e.point1X, e.point1Y);
      }
      e.speed = ApproachDouble(e.speed, 0.05, 0);
      if (e.speed == 0) {
        e.subState = 1;
        e.point0Y = RollHoverSpeed(4, 13);
        e.spawnAngle = GetAngleTo(e.x, e.y, hoverX, hoverY);
      }
      break;
    case 1:
      if (alerted) {
        TurnFlierToward(e, hoverX, hoverY);
        if (IsMechAimingAt(e)) FlierPhaseFrames(e) = kDroneHoverFrames;
      }
      ++FlierPhaseFrames(e);
      if (FlierPhaseFrames(e) > kDroneHoverFrames) {
        e.subState = 2;
        FlierPhaseFrames(e) = 0;
        e.secondaryAngle = DashAngle(e);
      } else if (FlierPhaseFrames(e) % 60 == 0) {
        e.point0Y = RollHoverSpeed(10, 20);
      }
      break;
    default:
      e.spawnAngle = TurnAngleTowards(e.secondaryAngle, e.spawnAngle, 4);
      ++FlierPhaseFrames(e);
      if (FlierPhaseFrames(e) > kGunshipDashFrames) {
        e.subState = 0;
        e.point0X = -e.point0X;
      }
      e.point0Y = alerted ? 3.2 : 1.6;
      break;
  }
  // It hangs still while its guns fire.
  if (GetPartTrigger(GetBackPart(e, 0)) > 0 || GetPartTrigger(GetBackPart(e, 1)) > 0) e.point0Y = 0;
  e.speed = ApproachDouble(e.speed, 0.1, e.point0Y);
}

// Both guns fire a burst when the gunship has seen the mech long enough.
void TriggerGunshipGuns(Enemy& e) {
  IsEnemyLineOfSightBlocked(e, GetAngleTo(e.x, e.y, PlayerAimX(), PlayerAimY()));
  // n is the firing period in aware frames, scaled by difficulty.
  const int32_t n = ScaleByDifficulty(128, 0, IsEveryFifthSlot(&e));
  // A period of 0 or less never fires, which also keeps the modulo from dividing by zero.
  if (n <= 0 || e.awareFrames % n != 0) return;
  // Both the cooldown and being within 16 px of the screen are needed. Only then do both guns get
  // their trigger.
  if (!TryStartEnemyFireCooldown(e, 128, 0) || !IsOnScreen(e, 16)) return;
  for (int slot = 0; slot < 2; ++slot) {
    if (EnemyPart* gun = GetBackPart(e, slot)) gun->trigger = 1;
  }
}

void SetUpFlierCommon(Enemy& e) {
  // A new flier starts heading straight at the mech's aim point.
  e.spawnAngle = GetAngleTo(e.x, e.y, PlayerAimX(), PlayerAimY());
  SetEnemyPushDirTowardPlayer(e);
}

// ---- the alarm: sensor (17), pod (18), sensor car (19) -----------------------------

constexpr double kPodStep = 4;
constexpr double kPodHideDepth = 64;
constexpr int32_t kPodWaitFrames = 160;
constexpr int32_t kPodHitPoints = 80;

enum PodPhase : int32_t { POD_HIDDEN = 0, POD_COMING_OUT = 1, POD_OUT = 2 };

// Each axis moves up to 4 px per frame, and this returns true only when both have arrived. The 64
// px between hide and out points take 16 frames along an axis.
bool MovePodToward(Enemy& e, double x, double y) {
  e.x = ApproachDouble(e.x, kPodStep, x);
  e.y = ApproachDouble(e.y, kPodStep, y);
  return e.x == x && e.y == y;
}

// A hidden pod has contactMode 0 and moves back to its hide point. It counts frames of an active
// alarm whose point is within kAlarmReach. At 160 it comes out with full hit points. Out, it
// watches along its body angle. It goes back in when the alarm ends and its gun is idle.
void UpdatePod(Enemy& e) {
  const EnemyPart* gun = GetBackPart(e, 0);
  switch (PodPosition(e)) {
    case POD_HIDDEN:
      e.contactMode = 0;
      MovePodToward(e, e.point0X, e.point0Y);
      if (AlarmFlag > 0 && AlarmTick > 0 &&
          GetDistance(e.x, e.y, AlarmPointX, AlarmPointY) < kAlarmReach) {
        // The count is not reset while the alarm is far away, so frames from different alarms add
        // up.
        ++PodAlarmFrames(e);
        if (PodAlarmFrames(e) >= kPodWaitFrames) {
          PodPosition(e) = POD_COMING_OUT;
          SetEnemyHitPoints(e, kPodHitPoints, 1);
        }
      }
      break;
    case POD_COMING_OUT:
      e.contactMode = 2;
      if (MovePodToward(e, e.point1X, e.point1Y)) PodPosition(e) = POD_OUT;
      break;
    default:
      LookForPlayer(e, 256, e.bodyAngle);
      break;
  }
  // Once the alarm is over (and its gun has finished) it goes back in.
  if (PodPosition(e) > POD_HIDDEN && AlarmFlag == 0 && GetPartTrigger(gun) == 0) {
    PodPosition(e) = POD_HIDDEN;
    // After an ordinary withdrawal the count is already 160, so the next alarm in reach brings the
    // pod out on its first counted frame.
    PodAlarmFrames(e) = kPodWaitFrames;
  }
}

// Shot down, the pod only withdraws; it needs a nearby alarm of 160 frames
// to come out again.
void RetreatPod(Enemy& e) {
  // The sound plays only on the first retreat frame, because PodPosition is set to hidden straight
  // after.
  if (PodPosition(e) != POD_HIDDEN) PlaySoundEffect(SE_ENEMY_DEATH1);
  PodPosition(e) = POD_HIDDEN;
  PodAlarmFrames(e) = 0;
  // The pod stays in the destroyed state until it is back at the hide point, then becomes active
  // again. Its hit points are only refilled when it next comes out.
  if (MovePodToward(e, e.point0X, e.point0Y)) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
  }
}

constexpr int32_t kCarReversePause = 80;
constexpr double kCarSpeed = 1.6;
constexpr int32_t kBeamReady = 128;

// A reversal from MoveGroundEnemy starts an 80-frame pause. During the pause the car blinks and
// stands still. The wheel count and blink offset together pick the drawn frame.
void UpdateSensorCar(Enemy& e) {
  const int16_t held = e.moveDir;
  if (CarPauseLeft(e) > 0) --CarPauseLeft(e);
  // It blinks from the 64th to the 16th frame of the pause.
  if (CarPauseLeft(e) >= 16 && CarPauseLeft(e) <= 64) {
    // At pause counts 64, 60, ..., 16 the offset flips between 0 and 4: 13 flips, ending at 4. It
    // is cleared once the count leaves that range.
    if (CarPauseLeft(e) % 4 == 0) CarBlinkOffset(e) = 4 - CarBlinkOffset(e);
  } else {
    CarBlinkOffset(e) = 0;
  }
  e.awareness = kAwarenessIdle;  // it never becomes alerted

  const EnemyPart* emitter = GetBackPart(e, 0);
  double speed = kCarSpeed;
  if (CarPauseLeft(e) > 0 ||
      (emitter != nullptr && (emitter->frame % 3 != 0 || SensorBeamTimer(*emitter) < kBeamReady))) {
    speed = 0;
  }
  // The car moves only while no alarm is on and y is not below point0Y.
  if (AlarmFlag == 0 && e.point0Y >= e.y) {
    // It drives and turns at walls and ledges, never jumping.
    MoveGroundEnemy(e, {.hintMode = 1, .heldDir = held, .speed = speed, .jumpSpeed = -1000});
  }
  // The double modulo keeps the count in 0..11 when stepping back. For example, 0 - 1 = -1, -1 %
  // 12 = -1, +12 = 11, and 11 % 12 = 11.
  if (speed != 0) CarWheelCount(e) = ((CarWheelCount(e) + e.moveDir) % 12 + 12) % 12;
  // wheel / 3 gives 0 to 3, and the blink adds 0 or 4, so the frame runs 0 to 7.
  e.frame = static_cast<int16_t>(CarWheelCount(e) / 3 + CarBlinkOffset(e));
  // Only a direction change outside a pause starts a new pause, so the countdown is not restarted
  // while it runs.
  if (e.moveDir != held && CarPauseLeft(e) == 0) CarPauseLeft(e) = kCarReversePause;
  // The car passes 1 here, where the fixed sensor passes 0.
  MoveSensor(e, 1);
}

}  // namespace

// ---- the handlers -------------------------------------------------------------------

void UpdateArea2Type01Trooper(Enemy& e) {
  // Each handler runs one step for the state the enemy is in: set-up on ENEMY_SPAWNED, behaviour
  // on ENEMY_ACTIVE and death on ENEMY_DESTROYED. Other states do nothing.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTrooper(e, 64);
      BuildPartTree(e, kTrooperParts);
      break;
    case ENEMY_ACTIVE:
      UpdateTrooper(e);
      break;
    case ENEMY_DESTROYED:
      DieAsTrooper(e);
      break;
    default:
      break;
  }
}

void UpdateArea2Type09Trooper(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      // The same set-up as type 1 with more hit points; its behaviour is the leaper's.
      SetUpTrooper(e, 224);
      BuildPartTree(e, kLeapingTrooperParts);
      break;
    case ENEMY_ACTIVE:
      UpdateLeaper(e, kTrooperLeaper);
      break;
    case ENEMY_DESTROYED:
      DieAsTrooper(e);
      break;
    default:
      break;
  }
}

void UpdateArea2Type02HeavyWalker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 96, 192);
      SetEnemyHitPoints(e, 3600, 1);
      SetCircles(e, {{36, 30, -37}, {22, -20, -31}, {22, 9, 1}});
      SetEnemyBodyBox(e, 8, 16, 32, -1);
      e.contactHalfWidth = 24;
      // pushFactor 0. The lighter walkers use 0.5 and 0.25.
      e.pushFactor = 0;
      StrideDecisionDue(e) = 1;
      e.bodyAngle = 0;
      e.spawnAngle = 0;
      StandOnCell(e);
      InitEnemyFacing(e);
      BuildPartTree(e, kHeavyWalkerParts);
      break;
    case ENEMY_ACTIVE:
      UpdateHeavyWalker(e);
      break;
    case ENEMY_DESTROYED:
      DropHeavyWreck(e);
      SyncEnemyTurnFrame6(e);
      SpawnMediumExplosion(e.x, e.y, true);
      // Destruction takes one frame; after it the wreck falls each frame until it lands.
      e.state = ENEMY_WRECK_FALLING;
      break;
    case ENEMY_WRECK_FALLING: {
      // Airborne is read before the fall step, so landing shows up as airborne-to-grounded within
      // one frame.
      const bool wasAirborne = e.airborne != 0;
      FallEnemyWreck(e, 1, 0, -1);
      if (wasAirborne && !e.airborne) {
        SpawnMediumExplosion(e.x, e.y, true);
        e.state = ENEMY_FREE;
      } else if (e.airborne && e.frameCount % 16 == 0) {
        SpawnSmallExplosion(e.x, e.y, false);
      }
      break;
    }
    default:
      break;
  }
}

void UpdateArea2Type03Walker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 32, 64);
      SetEnemyHitPoints(e, 560, 1);
      SetCircles(e, {{11, -16, -13}, {24, 0, -4}, {12, 0, 23}, {10, 0, 33}});
      SetEnemyBodyBox(e, 8, 16, 40, -1);
      e.pushFactor = 0.5;
      StandOnCell(e);
      InitEnemyFacing(e);
      BuildPartTree(e, kWalkerParts);
      break;
    case ENEMY_ACTIVE:
      UpdateWalker(e);
      break;
    case ENEMY_DESTROYED:
      // vy 0 and airborne 1 make the first falling frame count as airborne, so the landing check
      // can fire. The drawn bob offset is folded into y so the wreck starts where the body was
      // drawn. frameCount 0 times the puffs from death: frames 0, 8, 16 and so on.
      e.vy = 0;
      e.airborne = 1;
      e.boxDown = 0;
      e.frameCount = 0;
      e.y += e.visualOffsetY;
      e.visualOffsetY = 0;
      e.visualOffsetY2 = 0;
      WreckOnScrollingFloor(e) = 0;
      SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_WRECK_FALLING;
      break;
    case ENEMY_WRECK_FALLING: {
      const bool wasAirborne = e.airborne != 0;
      FallEnemyWreck(e, 0, 0, -1);
      if (wasAirborne && !e.airborne) {
        SpawnSmallExplosion(e.x, e.y, true);
        e.state = ENEMY_FREE;
        // A landed wreck is freed at once, with no puff or floor ride.
        break;
      }
      if (e.airborne && e.frameCount % 8 == 0) PuffFromWreck(e, EFFECT_FIREBALL_SMALL);
      RideScrollingFloor(e);
      break;
    }
    default:
      break;
  }
}

void UpdateArea2Type05CrawlerBomb(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 16, 32);
      SetEnemyHitPoints(e, 32, 1);
      SetCircles(e, {{15, 0, 0}, {4, 0, 10}});
      SetEnemyBodyBox(e, 2, 8, 16, -1);
      e.contactHalfWidth = 8;
      e.contactDamage = 1;  // it blows up at a touch
      StandOnCell(e);
      InitEnemyFacing(e);
      BuildPartTree(e, kCrawlerParts);
      break;
    case ENEMY_ACTIVE:
      UpdateLeaper(e, kCrawlerLeaper);
      break;
    case ENEMY_DESTROYED:
      // The blast shot is always spawned, on screen or not; only the explosion graphic needs the
      // view margin.
      StartScreenShake(kBombShake);
      SpawnHostileShot(BLAST, e.x, GetEnemyVisualY(e), 0, 1.0);
      if (IsOnScreen(e, e.viewMargin)) SpawnSmallExplosion(e.x, e.y, true);
      PlaySoundEffect(SE_ENEMY_DEATH2);
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea2Type06Turret(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 32, 64);
      SetEnemyHitPoints(e, 128, 1);
      SetCircles(e, {{18, 0, 0}, {8, 0, 25}});
      SetEnemyBodyBox(e, 8, 16, 32, -1);
      // facing is 0 when the mech is to the left at set-up, and 3 otherwise.
      FacePlayerAtSetUp(e);
      StandOnCell(e);
      constexpr PartTreeRow kGun[] = {{PartList::kFront, 0, 10, -4, 0, 0, -1, 0}};
      BuildPartTree(e, kGun);
      break;
    }
    case ENEMY_ACTIVE:
      UpdateTurret(e);
      break;
    case ENEMY_DESTROYED:
      WreckTurret(e, TurretWreck{});
      break;
    default:
      break;
  }
}

void UpdateArea2Type16Turret(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      // Only the view margin is set here.
      e.viewMargin = 32;
      SetEnemyHitPoints(e, 320, 1);
      // The lower circle is mirrored to -25, above the body, to match the ceiling mount.
      SetCircles(e, {{18, 0, 0}, {8, 0, -25}});
      SetEnemyBodyBox(e, 8, 16, 32, -1);
      FacePlayerAtSetUp(e);
      e.y += 16;  // it hangs from the ceiling of its cell
      constexpr PartTreeRow kGun[] = {{PartList::kFront, 0, 20, -4, 0, 0, -1, 1}};
      BuildPartTree(e, kGun);
      break;
    }
    case ENEMY_ACTIVE:
      UpdateTurret(e);
      break;
    case ENEMY_DESTROYED:
      WreckTurret(e, TurretWreck{});
      break;
    default:
      break;
  }
}

void UpdateArea2Type07Drone(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 24, 48);
      SetEnemyHitPoints(e, 48, 1);
      SetCircles(e, {{14, -8, -7}, {10, 13, -5}});
      SetEnemyBodyBox(e, 16, 16, 16, -1);
      e.speed = kCruiseSpeed;
      e.airborne = 1;
      SetUpFlierCommon(e);
      // The side offset comes from GetFlierSide with 60. The dash later flips its sign.
      e.point0X = GetFlierSide(e, 60);
      // The pre-sighting cruise speed: 5 to 7 with a non-negative draw.
      e.point0Y = 5 + GameRandom() % 3;
      e.point1X = PlayerAimX();
      e.point1Y = PlayerAimY();
      constexpr PartTreeRow kGun[] = {{PartList::kBack, 0, 11, 0, 0, 256, -1, 0}};
      BuildPartTree(e, kGun);
      break;
    }
    case ENEMY_ACTIVE: {
      FlierFrame frame;
      // The flier frame runs the drone's phase logic.
      frame.phases = FlyDrone;
      RunFlierFrame(e, frame);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      FlyerSpinRate(e) = 0;
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea2Type10Gunship(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 32, 64);
      SetEnemyHitPoints(e, 128, 1);
      SetCircles(e, {{15, -14, -1}, {13, 0, -1}, {12, 18, -1}});
      SetEnemyBodyBox(e, 16, 16, 16, -1);
      e.speed = kCruiseSpeed;
      e.airborne = 1;
      SetUpFlierCommon(e);
      // A mech to the left of the gunship puts the hover 48 px to the mech's right, on the
      // gunship's own side.
      e.point0X = PlayerAimX() < e.x ? 48 : -48;
      e.point1X = PlayerAimX();
      e.point1Y = PlayerAimY() - 100;
      constexpr PartTreeRow kGuns[] = {{PartList::kBack, 0, 11, -23, 11, 256, -1, 1},
                                       {PartList::kBack, 1, 11, 23, 11, 256, -1, 1}};
      BuildPartTree(e, kGuns);
      break;
    }
    case ENEMY_ACTIVE: {
      FlierFrame frame;
      frame.phases = FlyGunship;
      // The guns are triggered after the flier frame's collision step.
      frame.afterCollision = TriggerGunshipGuns;
      RunFlierFrame(e, frame);
      break;
    }
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      FlyerSpinRate(e) = 0;
      e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

void UpdateArea2Type14HeavyWalker(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 64, 128);
      SetEnemyHitPoints(e, 2100, 1);
      SetCircles(e, {{13, 18, -48}, {27, -5, -28}, {22, 0, 16}, {22, 0, 45}});
      SetEnemyBodyBox(e, 2, 16, 63, 32);
      e.contactHalfWidth = 8;
      e.pushFactor = 0.25;
      // Kept for the gun turn logic; the value is 0 or 1 when the draw is non-negative.
      ShieldWalkerGunTurn(e) = GameRandom() % 2;  // which gun has the first turn
      e.frontPartsMayGoBehind = 1;
      StandOnCell(e);
      InitEnemyFacing(e);
      BuildPartTree(e, kShieldWalkerParts);
      break;
    }
    case ENEMY_ACTIVE:
      UpdateShieldWalker(e);
      break;
    case ENEMY_DESTROYED:
      SpawnSmallExplosion(e.x, e.y, true);
      PlaySoundEffect(SE_ENEMY_DEATH1);
      StartWalkerWreckFall(e);
      break;
    case ENEMY_WRECK_FALLING: {
      const bool wasAirborne = e.airborne != 0;
      FallEnemyWreck(e, 1, 1, -1);
      if (wasAirborne && !e.airborne) {
        SpawnSmallExplosion(e.x, e.y, true);
        e.state = ENEMY_FREE;
        break;
      }
      // While airborne the floor-ride flag is cleared every frame. So the ride only counts from
      // the frame the ground check in RideScrollingFloor latches it.
      if (e.airborne) {
        WreckOnScrollingFloor(e) = 0;
        if (e.frameCount % 8 == 0) PuffFromWreck(e, EFFECT_FIREBALL_MEDIUM);
      }
      RideScrollingFloor(e);
      break;
    }
    default:
      break;
  }
}

void UpdateArea2Type17Sensor(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      // The spawn parameter arrives in frame. It is read before frame is reset, and then 1/5, 2/6
      // and 3/7 give 256, 512 and 768. Any other value gives 0.
      const int16_t p = e.frame;
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      switch (p) {
        case 1:
        case 5:
          e.bodyAngle = 256;
          break;
        case 2:
        case 6:
          e.bodyAngle = 512;
          break;
        case 3:
        case 7:
          e.bodyAngle = 768;
          break;
        default:
          e.bodyAngle = 0;
          break;
      }
      e.subState = p;  // the laser reads its sweep from it
      e.viewMargin = 16;
      e.speed = 0;
      // 4 hit points with second argument 0, where the other enemies here pass 1.
      SetEnemyHitPoints(e, 4, 0);
      SetCircles(e, {{8, 0, 0}});
      SetSensorPath(e, 0);
      // Part type 17, the sweep laser, goes in front at the sensor's body angle.
      SpawnEnemyPartInFrontList(0, 17, 0, 0, e.bodyAngle, e, nullptr, 0);
      break;
    }
    case ENEMY_ACTIVE:
      MoveSensor(e, 0);
      break;
    case ENEMY_DESTROYED:
      DestroySensor(e);
      break;
    default:
      break;
  }
}

void UpdateArea2Type18Pod(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      const int16_t p = e.frame;
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      // The parameter times 256 gives the direction the pod comes out. For example, p = 2 gives
      // 512, and p = 4 gives 1024, which wraps.
      e.bodyAngle = WrapAngleInt(static_cast<int16_t>(256 * p));
      e.viewMargin = 32;
      SetEnemyHitPoints(e, kPodHitPoints, 1);
      SetCircles(e, {{19, 0, 0}});
      SetEnemyBodyBox(e, 8, 16, 32, -1);
      e.contactMode = 0;
      // Out where the map put it; hidden 64 px back along its way.
      e.point1X = e.x;
      e.point1Y = e.y;
      // The hide point is 64 px back along the body angle from the map position. At angle 0 it is
      // 64 px to the left.
      e.point0X = GetRotatedX(e.x, -kPodHideDepth, 0, e.bodyAngle);
      e.point0Y = GetRotatedY(e.y, -kPodHideDepth, 0, e.bodyAngle);
      e.x = e.point0X;
      e.y = e.point0Y;
      FacePlayerAtSetUp(e);
      PodPosition(e) = POD_HIDDEN;
      // Starting at 160 lets the first alarm in reach bring the pod out on its first counted
      // frame.
      PodAlarmFrames(e) = kPodWaitFrames;
      // Part type 20, the spread gun, goes in the back list 8 px along the pod's body angle.
      SpawnEnemyPartInBackList(0, 20, 8, 0, e.bodyAngle, e, nullptr, 0);
      break;
    }
    case ENEMY_ACTIVE:
      UpdatePod(e);
      break;
    case ENEMY_DESTROYED:
      RetreatPod(e);
      break;
    default:
      break;
  }
}

void UpdateArea2Type19SensorCar(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      const int16_t p = e.frame;
      e.state = ENEMY_ACTIVE;
      e.frame = 0;
      SetMargins(e, 32, 64);
      e.speed = 0;
      SetEnemyHitPoints(e, 4, 0);
      SetCircles(e, {{10, 0, 0}, {8, -8, 8}, {8, 8, 8}});
      SetEnemyBodyBox(e, 8, 16, 16, -1);
      StandOnCell(e);
      CarStartParam(e) = p;
      CarBlinkOffset(e) = 0;
      // A non-zero parameter sets the car driving right; zero sets it driving left. The emitter
      // below points 0 or 512 to match.
      e.moveDir = p != 0 ? 1 : -1;
      SetSensorPath(e, 1);
      SpawnEnemyPartInBackList(0, 19, 0, -6, p == 0 ? 512 : 0, e, nullptr, 0);
      break;
    }
    case ENEMY_ACTIVE:
      UpdateSensorCar(e);
      break;
    case ENEMY_DESTROYED:
      DestroySensor(e);
      break;
    default:
      break;
  }
}

// ---- routing --------------------------------------------------------------------------

void RegisterArea2Behaviours() {
  // Each number here matches the type number in its handler's name.
  RouteStandardEnemy(kArea2, 1, UpdateArea2Type01Trooper);
  RouteStandardEnemy(kArea2, 2, UpdateArea2Type02HeavyWalker);
  RouteStandardEnemy(kArea2, 3, UpdateArea2Type03Walker);
  RouteStandardEnemy(kArea2, 5, UpdateArea2Type05CrawlerBomb);
  RouteStandardEnemy(kArea2, 6, UpdateArea2Type06Turret);
  RouteStandardEnemy(kArea2, 7, UpdateArea2Type07Drone);
  RouteStandardEnemy(kArea2, 9, UpdateArea2Type09Trooper);
  RouteStandardEnemy(kArea2, 10, UpdateArea2Type10Gunship);
  RouteStandardEnemy(kArea2, 14, UpdateArea2Type14HeavyWalker);
  RouteStandardEnemy(kArea2, 16, UpdateArea2Type16Turret);
  RouteStandardEnemy(kArea2, 17, UpdateArea2Type17Sensor);
  RouteStandardEnemy(kArea2, 18, UpdateArea2Type18Pod);
  RouteStandardEnemy(kArea2, 19, UpdateArea2Type19SensorCar);

  // These part numbers match the third value of the part-tree rows and the type given to
  // SpawnEnemyPartInFrontList or SpawnEnemyPartInBackList. For example, walker rows 4 and 5 reach
  // the limb and gun parts, and the pod's 20 reaches the spread gun.
  RouteStandardPart(kArea2, 1, UpdateArea2Type01MultiGunPart);
  RouteStandardPart(kArea2, 2, UpdateArea2Type02LegSegmentPart);
  RouteStandardPart(kArea2, 3, UpdateArea2Type03BeamCannonPart);
  RouteStandardPart(kArea2, 4, UpdateArea2Type04LimbPart);
  RouteStandardPart(kArea2, 5, UpdateArea2Type05GunPart);
  RouteStandardPart(kArea2, 10, UpdateArea2Type10GunPart);
  RouteStandardPart(kArea2, 11, UpdateArea2Type11GunPart);
  RouteStandardPart(kArea2, 12, UpdateArea2Type12FootPart);
  RouteStandardPart(kArea2, 13, UpdateArea2Type13GunPart);
  RouteStandardPart(kArea2, 14, UpdateArea2Type14FootPart);
  RouteStandardPart(kArea2, 16, UpdateArea2Type16ArmouredLegPart);
  RouteStandardPart(kArea2, 17, UpdateArea2Type17SweepLaserPart);
  RouteStandardPart(kArea2, 19, UpdateArea2Type19EmitterPart);
  RouteStandardPart(kArea2, 20, UpdateArea2Type20SpreadGunPart);
}
