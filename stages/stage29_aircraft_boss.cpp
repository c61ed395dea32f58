// Stage 29: the jet platforms, the aircraft boss and its parts, its shells
// and homing missiles.
#include "stages/stage29_aircraft_boss.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/shared_parts.h"
#include "stages/kit/flying_wreck.h"
#include "stages/kit/jet_platform.h"
#include "world/draw_calls.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

// The hull carries the core, the cannon (with its glow) and the turret; the
// hatch under it carries the rear rudder and the flap, and the flap the
// three guns and the front rudder; a flame hangs on each rudder.
const PartTreeRow kStage29BossParts[kStage29BossPartCount] = {
    {PartList::kBack, kStage29HullSlot, kStage29HullType, 0, 0, 0, -1, 0},
    {PartList::kBack, kStage29CoreSlot, kStage29CoreType, 192, 45, 0, kStage29HullSlot, 0},
    {PartList::kBack, kStage29CannonSlot, kStage29CannonType, 144, 96, 0, kStage29HullSlot, 0},
    {PartList::kBack, kStage29TurretSlot, kStage29TurretType, -34.5, -48, 0, kStage29HullSlot, 0},
    {PartList::kBack, kStage29GlowSlot, kGlowPartType, 52, 0, 0, kStage29CannonSlot, 0},
    {PartList::kFront, kStage29HatchSlot, kStage29HatchType, -93, 67.5, 0, -1, 0},
    {PartList::kFront, kStage29RearRudderSlot, kStage29RudderType, -96, 0, kAngleLeft,
     kStage29HatchSlot, 0},
    {PartList::kFront, kStage29RearFlameSlot, kStage29JetFlameType, 52, 0, kAngleLeft,
     kStage29RearRudderSlot, kJetLargeFlameParam},
    {PartList::kFront, kStage29FlapSlot, kStage29FlapType, 43.5, 69, 0, kStage29HatchSlot, 0},
    {PartList::kFront, kStage29TopGunSlot, kStage29GunType, 69, -27, 896, kStage29FlapSlot, 0},
    {PartList::kFront, kStage29MiddleGunSlot, kStage29GunType, 72, -10.5, 0, kStage29FlapSlot, 0},
    {PartList::kFront, kStage29BottomGunSlot, kStage29GunType, 69, 6, 128, kStage29FlapSlot, 0},
    {PartList::kFront, kStage29FrontRudderSlot, kStage29RudderType, -58.5, 13.5, kAngleLeft,
     kStage29FlapSlot, 0},
    {PartList::kFront, kStage29FrontFlameSlot, kStage29JetFlameType, 52, 0, kAngleLeft,
     kStage29FrontRudderSlot, kJetLargeFlameParam},
};

namespace {

// The stage number that every RouteStage call in RegisterStage29AircraftBoss registers under, so
// these update functions are only looked up for stage 29.
constexpr int16_t kSkyStageNumber = 29;
constexpr int16_t kLastWaypoint = 8;

// ---- the jet platform -------------------------------------------------------------

constexpr HitCircleRow kPlatformCircles[] = {{17, -64, 0}, {17, -32, 0}, {17, 0, 0},
                                             {17, 32, 0}, {17, 64, 0}};
// The wrecked platform's vy grows by this each frame in FallAsWreck, so after 60 frames of falling
// it drops at 7.2 px a frame.
constexpr double kStage29WreckGravity = 0.12;
// The wreck's constant sideways speed. FallAsWreck never changes vx, so the wreck drifts toward
// larger x at 2.4 px a frame for as long as it falls.
constexpr double kWreckDriftVX = 2.4;
// The wreck's body angle when it starts to fall. FallAsWreck adds 1 on every even frameCount and
// wraps the result, so it turns by 30 in 60 frames.
constexpr int16_t kWreckStartAngle = 992;
// BreakJetPlatform places three explosions at -120, 0 and +120 along the deck's length, rotated by
// its bodyAngle.
constexpr double kWreckExplosionSpacing = 120;
constexpr int16_t kStage29WreckShake = 16;
// FallAsWreck frees the wreck once it is this far outside the view.
constexpr double kWreckMargin = 128;

void SetUpJetPlatform(Enemy& e) {
  const int16_t index = e.frame;
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 128;
  if (!SetUpSolidBlock(e, kJetDeckHalfWidth, kJetDeckUp, kJetDeckDown)) return;
  SetHitCircles(e, kPlatformCircles);
  if (!BuildJetEngine(e, kStage29JetFlameType, kAngleLeft)) return;
  StartJetPlatformSway(e);
  // The start height is kept as a whole number. The climb in DriftUnderMech ends once y is back at
  // or above it.
  Stage29DeckStartY(e) = TruncateToInt(e.y);
  // A new platform starts as settled. Its first frame without a rider moves it to resting, so it
  // never dips on spawning and only dips once the mech lands afterwards.
  Stage29DeckDriftStep(e) = DECK_SETTLED;
  Stage29WaypointIndex(e) = index;
  e.frame = kJetPlatformWholeFrame;
  KeepBlockPosition(e);
}

// The deck dips under a mech landing on it and climbs back to where it was
// put; the drift adds to the sway's vertical speed.
void DriftUnderMech(Enemy& e) {
  // A reference into the platform's stored drift, so each case below changes the value that
  // FlyJetPlatform adds to vy on the next frame.
  double& drift = JetDriftVY(e);
  // True while the global rider slot names this platform, that is, while the mech stands on it.
  const bool ridden = RiddenEnemy == e.slot;
  switch (Stage29DeckDriftStep(e)) {
    case DECK_RESTING:
      drift = ApproachDouble(drift, kJetSettleStep, 0);
      if (ridden) Stage29DeckDriftStep(e) = DECK_DIPPING;
      break;
    case DECK_DIPPING:
      drift = ApproachDouble(drift, kJetDipStep, kJetDipSpeed);
      // The dip ends on an exact match with kJetDipSpeed. This relies on the approach stopping
      // exactly on its target.
      if (drift == kJetDipSpeed) Stage29DeckDriftStep(e) = DECK_CLIMBING;
      break;
    case DECK_CLIMBING:
      // The drift turns upward at 0.05 a frame. Reversing a dip speed d to -0.8 takes (d + 0.8) /
      // 0.05 frames, so a d of 1.2 gives 40 frames.
      drift = ApproachDouble(drift, 0.05, kStage29DeckClimbSpeed);
      // A negative drift makes y shrink. The climb stops once the deck is back at or above its
      // start y.
      if (e.y <= Stage29DeckStartY(e)) Stage29DeckDriftStep(e) = DECK_SETTLED;
      break;
    default:
      drift = ApproachDouble(drift, kJetSettleStep, 0);
      if (!ridden) Stage29DeckDriftStep(e) = DECK_RESTING;
      break;
  }
}

void FlyJetPlatform(Enemy& e) {
  // Only the platform whose index is the current waypoint writes StageScratch, and it does so
  // every frame, so the waypoint follows that platform's sway. A platform at (1000, 400) gives the
  // waypoint (872, 352).
  if (StageEventFlags[0] == Stage29WaypointIndex(e)) {
    StageScratch[0] = e.x - kStage29WaypointLeft;
    StageScratch[1] = e.y - kStage29WaypointAbove;
  }
  // Only platform 0 spawns the boss, on the frame its frameCount equals 128.
  if (Stage29WaypointIndex(e) == 0 && e.frameCount == kStage29BossEntryFrame) {
    SpawnEnemyBasic(kStage29AircraftBossCode, kStage29BossEntryX, kStage29BossEntryY, 0, -1, -1, 1,
                    0, 0, 0, 0, 0);
  }
  // The platform's own cell is no wall: the mech stands on the deck.
  if (HasMapCell(e)) SetTileNear(e.mapCol, e.mapRow, 0);
  // The move uses last frame's vy. The new vy is built only after the move, from the sway and
  // drift values updated on the previous frame, so each change takes effect one frame late.
  e.x += e.vx;
  e.y += e.vy;
  e.vy = JetSwayVY(e) + JetDriftVY(e);
  SwayJetPlatform(e, kJetSwayStep);
  DriftUnderMech(e);
}

// Rammed by the boss: it bursts along its length and tips away, falling.
void BreakJetPlatform(Enemy& e) {
  // The flag keeps the highest wrecked index. Wrecking a lower index after a higher one leaves the
  // flag unchanged.
  StageEventFlags[2] =
      static_cast<int16_t>(std::max<int32_t>(StageEventFlags[2], Stage29WaypointIndex(e)));
  for (const double along : {-kWreckExplosionSpacing, 0.0, kWreckExplosionSpacing}) {
    SpawnMediumExplosion(GetRotatedX(e.x, along, 0, e.bodyAngle),
                         GetRotatedY(e.y, along, 0, e.bodyAngle), true);
  }
  // Sets a new frame and velocity and starts the fall; after the state change below, this function
  // does not run again for this platform.
  StartScreenShake(kStage29WreckShake);
  e.frame = kJetPlatformWreckedFrame;
  e.vx = kWreckDriftVX;
  e.vy = 0;
  e.bodyAngle = kWreckStartAngle;
  e.state = ENEMY_WRECK_FALLING;
}

// A falling platform keeps trailing small fireballs until it leaves the view by kWreckMargin.
void FallAsWreck(Enemy& e) {
  e.x += e.vx;
  e.y += e.vy;
  e.vy += kStage29WreckGravity;
  if (e.frameCount % 2 == 0) e.bodyAngle = WrapAngleInt(static_cast<int16_t>(e.bodyAngle + 1));
  TrailJetWreckFire(e, EFFECT_FIREBALL_SMALL);
  if (IsOffScreen(e.x, e.y, kWreckMargin, 1)) e.state = ENEMY_FREE;
}

// ---- the aircraft -------------------------------------------------------------------

constexpr double kBossEntrySpeed = 3.2;
// The boss enters at 3.2 and gains 0.05 a frame while flying to the waypoint, so it reaches cruise
// speed after (5.6 - 3.2) / 0.05 = 48 frames.
constexpr double kBossCruiseSpeed = 5.6;
constexpr double kBossCruiseAcceleration = 0.05;
// Both braking phases lose 0.1 a frame, so stopping from cruise speed takes 56 frames.
constexpr double kBossBrake = 0.1;
constexpr double kWaypointReach = 48;
// Chase offsets in Attack: the boss aims 48 px above the mech by default, level with it while the
// cannon counts, and 64 px below it while the hull's salvo counts.
constexpr double kStage29ChaseAbove = 48;
constexpr double kChaseBelowForMissiles = 64;
constexpr double kBrakeAimAbove = 64;
// The largest heading change per frame while the boss chases during Attack.
constexpr double kStage29ChaseTurn = 4;
// Inside this distance from the chase point, Attack halves its speed target so the boss settles
// instead of overshooting.
constexpr double kCloseToChasePoint = 80;
constexpr double kHoverBrake = 0.05;
// The glow copies the cannon's count only up to 31. From the shot at 32 onward it reads 0.
constexpr int16_t kGlowLastLitCount = 31;
// Shared by the wreck style's fireballs and the hull's own burning fireballs, so both streams move
// at the same speed.
constexpr double kWreckFireballSpeed = 4.8;

// The wreck falls by 0.12 more each frame, throwing a large fireball every
// 4th frame from a box 320 by 256 about it, blown back to the left at 4.8;
// once past 192 px below the view it bursts in a blast 32 px below the view
// and a ring on itself, with a 60-frame quake.
constexpr FlyingWreckStyle kBossWreck = {
    .gravity = 0.12,
    .burstBelowView = 192,
    .fire = {.every = 4,
             .onBeat = {.kind = EFFECT_FIREBALL_LARGE,
                        .spreadX = 321,
                        .spreadY = 257,
                        .drawFromCorner = true,
                        .moveFrom = 480,
                        .moveSpread = 65,
                        .speed = kWreckFireballSpeed}},
    .blast = [](double x, double y) { SpawnLargeExplosion(x, y, false, 1); },
    .blastBelowView = true,
    .ringLayer = 1,
    .shake = 60,
    .mustPassLine = true,
    .burnsAsItBursts = true,
};

// The waypoint is read from the stage scratch values written by the waypoint platform in
// FlyJetPlatform.
double WaypointX() { return StageScratch[0]; }
double WaypointY() { return StageScratch[1]; }

int16_t TriggerOf(const EnemyPart* part) { return GetPartTrigger(part); }

// Sets the boss up at spawn and builds its part tree. The attack set begins with the cannon and
// guns, and each reroute swaps it.
void SetUpAircraftBoss(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 0;
  e.despawnMargin = -1;
  SetEnemyHitPoints(e, -1, 0);
  SetEnemyBodyBox(e, 8, 16, 32, -1);
  e.contactHalfWidth = 24;
  e.pushFactor = 0;
  e.frame = -1;
  e.speed = kBossEntrySpeed;
  // The first heading points straight at the waypoint. After that, FlyAircraftBoss only re-aims at
  // the end of braking and of rerouting.
  Stage29BossHeading(e) = GetAngleTo(e.x, e.y, WaypointX(), WaypointY());
  Stage29AttackSet(e) = kStage29GunSet;
  // Builds the fourteen parts from kStage29BossParts. Each row names its parent by slot, or -1 for
  // a part hung on the boss itself.
  BuildPartTree(e, kStage29BossParts);
}

// The attack: the boss keeps 460 px behind the mech, level with it while
// the cannon fires and below it while the missiles go up; it hovers while
// any of its attacks runs and flies on once they are all done and the
// waypoint has moved.
void Attack(Enemy& e) {
  EnemyPart* hull = GetBackPart(e, kStage29HullSlot);
  EnemyPart* cannon = GetBackPart(e, kStage29CannonSlot);
  EnemyPart* glow = GetBackPart(e, kStage29GlowSlot);
  const EnemyPart* flap = GetFrontPart(e, kStage29FlapSlot);
  // The chase point lies 460 px to the left of the mech's aim point.
  const double chaseX = PlayerAimX() - kStage29AttackDistance;
  double chaseY = PlayerAimY() - kStage29ChaseAbove;
  if (TriggerOf(cannon) > 0) chaseY = PlayerAimY();
  // The hull check comes last, so if both the cannon and the hull were counting, the point below
  // the mech would win.
  if (TriggerOf(hull) > 0) chaseY = PlayerAimY() + kChaseBelowForMissiles;
  const double target = GetAngleTo(e.x, e.y, chaseX, chaseY);
  // The difference is taken before the heading turns, so the speed target uses how far off the
  // boss was at the start of this frame.
  const double difference = GetAngleDifference(target, Stage29BossHeading(e));
  Stage29BossHeading(e) = TurnAngleTowards(target, Stage29BossHeading(e), kStage29ChaseTurn);
  // The speed target is largest when the boss already faces the point. A difference of 0 gives 512
  // * 0.002 + 1.8 = 2.824, a difference of 256 gives 2.312, and a difference of 512 gives 1.8.
  double k = std::fabs(512 - std::fabs(difference)) * 0.002 + 1.8;
  // Near the point the target is halved, for example 2.824 to 1.412.
  if (GetDistance(e.x, e.y, chaseX, chaseY) < kCloseToChasePoint) k /= 2;
  // Gives the glow the cannon's count for counts 1 to 31 and 0 after that. The glow thus stays lit
  // while the cannon charges, and stops holding the boss once the shell has fired at count 32.
  if (glow != nullptr) {
    glow->trigger = TriggerOf(cannon);
    if (glow->trigger > kGlowLastLitCount) glow->trigger = 0;
  }
  // The sum of the three counts that hold the boss still. The cannon's rest from 32 to 48 is not
  // included, because the glow already reads 0 by then.
  const int32_t running = TriggerOf(hull) + TriggerOf(flap) + TriggerOf(glow);
  if (running < 1) {
    // Eases toward the speed target by a sixteenth of it each frame, so starting from rest it
    // reaches the target in 16 frames.
    e.speed = ApproachDouble(e.speed, k / 16, k);
  } else {
    e.speed = ApproachDouble(e.speed, kHoverBrake, 0);
  }
  if (TriggerOf(hull) == 0 && TriggerOf(flap) == 0 && TriggerOf(glow) == 0 &&
      StageEventFlags[1] == 1) {
    e.subState = FLIGHT_REROUTING;
  }
}

// Rebuilds velocity from heading and speed every frame, moves the boss, then runs the current
// flight phase. Attack can switch the phase to rerouting, which is handled by the default case.
void FlyAircraftBoss(Enemy& e) {
  // The fractional heading is truncated and wrapped so it can index the sine and cosine tables.
  const int16_t heading = TruncateAndWrapAngle(Stage29BossHeading(e));
  e.vx = CosTable[heading] * e.speed;
  e.vy = SinTable[heading] * e.speed;
  const int16_t knock = WrapAngleInt(e.knockbackAngle);
  // Knockback is added to the move but not stored in vx or vy, so it never builds up.
  e.x += CosTable[knock] * e.knockbackSpeed + e.vx;
  e.y += SinTable[knock] * e.knockbackSpeed + e.vy;
  e.awareness = kAwarenessAlerted;
  switch (e.subState) {
    case FLIGHT_TO_WAYPOINT:
      e.speed = ApproachDouble(e.speed, kBossCruiseAcceleration, kBossCruiseSpeed);
      // The x test catches a boss that passes the waypoint without coming within 48 px of it.
      if (e.x > WaypointX() || GetDistance(e.x, e.y, WaypointX(), WaypointY()) < kWaypointReach) {
        e.subState = FLIGHT_BRAKING;
      }
      break;
    case FLIGHT_BRAKING:
      e.speed = ApproachDouble(e.speed, kBossBrake, 0);
      // Exact zero relies on the approach stopping on its target. The boss then faces a point 64
      // px above the chase position before attacking.
      if (e.speed == 0) {
        Stage29BossHeading(e) = GetAngleTo(e.x, e.y, PlayerAimX() - kStage29AttackDistance,
                                           PlayerAimY() - kBrakeAimAbove);
        e.subState = FLIGHT_ATTACKING;
      }
      break;
    case FLIGHT_ATTACKING:
      Attack(e);
      break;
    default:
      // Clearing the flag on every frame of this phase keeps a later Attack from rerouting again
      // until the stage events set the flag once more.
      StageEventFlags[1] = 0;
      e.speed = ApproachDouble(e.speed, kBossBrake, 0);
      if (e.speed == 0) {
        // Swaps the attack set on each reroute, so the two sets alternate from one waypoint to the
        // next.
        Stage29AttackSet(e) = Stage29AttackSet(e) == kStage29GunSet ? kStage29MissileSet
                                                                    : kStage29GunSet;
        // Heads for the waypoint as it stands now, which the stage events have already moved on.
        Stage29BossHeading(e) = GetAngleTo(e.x, e.y, WaypointX(), WaypointY());
        e.subState = FLIGHT_TO_WAYPOINT;
      }
      break;
  }
  // It rams through the platforms in its path.
  CrushOverlappingEnemies(e, kSolidKindCrushable, kSolidKindBlock);
}

// Shot through its core: it bursts, falls burning and crashes below the
// view, which clears every enemy shot and the stage.
void FallBurning(Enemy& e) {
  // ArmScrollUnlock is only called on a frame when FallFlyingWreck returns true.
  if (FallFlyingWreck(e, kBossWreck)) ArmScrollUnlock(-1);
}

// ---- the parts ------------------------------------------------------------------------

const Enemy* BossOf(const EnemyPart& part) { return part.owner; }

// The boss attacks with this part's set now.
bool SetAttacks(const EnemyPart& part, int32_t set) {
  // Reads work0 directly because Stage29AttackSet takes a non-const Enemy. Attacks only start
  // while the boss is active and in the attacking phase, never while it flies or brakes.
  const Enemy* boss = BossOf(part);
  return boss != nullptr && boss->state == ENEMY_ACTIVE && boss->work0 == set &&
         boss->subState == FLIGHT_ATTACKING;
}

// A fire gate on the part's fire timer: the timer at `at` of every
// `interval` (both difficulty scaled), the cooldown free and the part idle.
bool OpensFire(EnemyPart& part, int32_t interval, int32_t at, int16_t cooldown) {
  constexpr int16_t kColumn = 2;
  // Short-circuit order: the cooldown is only tried on the matching timer frame, and the idle
  // check comes last. For interval 180 at 90, the gate opens only when fireTimer % 180 is 90,
  // before difficulty scaling.
  return part.fireTimer % ScaleByDifficulty(interval, kColumn, false) ==
             ScaleByDifficulty(at, kColumn, false) &&
         TryStartPartFireCooldown(part, cooldown, kColumn) && part.trigger == 0;
}

// The angle from the part to the mech, kept within the boss's forward arc
// (0 to 64, turned with the boss); a blocked view holds its fire timer.
double AimAtMech(EnemyPart& part) {
  // Aims from the part's x and drawn y toward the mech's aim point.
  const double wanted = GetAngleTo(part.x, GetPartVisualY(part), PlayerAimX(), PlayerAimY());
  // The wanted angle is clamped to the 0 to 64 arc, measured from the boss's body angle.
  const double aim = ClampAngleToArc(wanted, 0, 64, part.owner->bodyAngle);
  IsPartLineOfSightBlocked(part, TruncateAngle(aim));
  return aim;
}

// A part that burns out with one fireball where it was.
void BurnOut(EnemyPart& part, int16_t fireballKind) {
  // One fireball with a random draw angle and no motion is spawned; the part is freed on the same
  // frame.
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(fireballKind, part.x, part.y, drawAngle, 0, 0.0, 1, 1.0);
  part.state = PART_FREE;
}

// A gun shot off (or on the boss's death) shows its broken picture where it
// hung until the boss stops attacking, then goes.
void BreakOffGun(EnemyPart& part, void (*explode)(double, double, bool)) {
  // On its destroyed frame the gun clears its count, so the glow and Attack stop treating it as
  // firing. It shows picture 1, explodes 32 px to the right and waits in the after-death state.
  if (part.state == PART_DESTROYED) {
    part.trigger = 0;
    part.frame = 1;
    explode(part.x + 32, part.y, true);
    part.state = PART_AFTER_DEATH;
    return;
  }
  // The broken gun is freed once the boss is gone or no longer active.
  if (part.owner == nullptr || part.owner->state != ENEMY_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  PlacePartOnParent(part);
}

// The hull's missile salvo by the turret's count: the launch point and
// heading (three tubes), and the missile type.
struct MissileLaunch {
  // The turret count at which this launch happens.
  int16_t count;
  int32_t type;
  double dx, dy;
  int16_t heading;
};
// Nine launches, each at a different count, so at most one missile leaves per frame. The launch
// points cycle through the three tubes, and the last missile goes at count 70 of the turret's 96.
constexpr MissileLaunch kHullSalvo[] = {
    {18, MISSILE_RISER, 12, -35, 896},  {24, MISSILE_HOMING, 0, -43, 856},
    {30, MISSILE_HOMING, -20, -49, 816}, {38, MISSILE_HOMING, 12, -35, 896},
    {44, MISSILE_RISER, 0, -43, 856},   {50, MISSILE_HOMING, -20, -49, 816},
    {58, MISSILE_HOMING, 12, -35, 896}, {64, MISSILE_HOMING, 0, -43, 856},
    {70, MISSILE_RISER, -20, -49, 816},
};

constexpr HitCircleRow kHullCircles[] = {{85, -54, 36}, {50, 72, 27}, {28, 144, 10}, {27, 127, 80}};
constexpr HitCircleRow kCannonCircles[] = {{18, 0, 0}, {8, 26, 0}, {7, 41, 0}};
constexpr HitCircleRow kFlapCircles[] = {{43, 37, -13}};
constexpr HitCircleRow kGunCircles[] = {{9, 0, 0}, {7, 20, 0}};
constexpr HitCircleRow kHatchCircles[] = {{54, -37, 12}, {36, 49, -9}};
constexpr HitCircleRow kCoreCircles[] = {{32, 0, 0}};

// The cannon, the guns and the core are the scored parts; hull, flap and hatch get -1 and 0
// instead.
constexpr int32_t kStage29CannonHp = 7200;
constexpr int32_t kGunHp = 3200;
constexpr int32_t kCoreHp = 20000;
// The turret turns toward this angle at 8 a frame while it counts, and back to 0 at 4 a frame when
// idle.
constexpr int16_t kTurretOpenAngle = 832;
constexpr int16_t kTurretSalvoEnd = 96;
// The cannon tracks the mech through count 16, holds its aim, fires at 32 and is idle again from
// 48.
constexpr int16_t kCannonFireCount = 32;
constexpr int16_t kCannonAimHeldFrom = 16;
constexpr int16_t kCannonRest = 48;
// The shell leaves 57 px along the aim angle from the cannon's drawn position.
constexpr double kStage29CannonMuzzle = 57;
constexpr double kShellSpeed = 4.9;
constexpr double kStage29CannonRecoil = 9;
// The flap's guns fire at counts 16, 32 and 48. On the next frame the count becomes 49 and resets
// to 0.
constexpr int16_t kFlapSalvoEnd = 48;
constexpr double kStage29GunMuzzle = 30;
// Used as the guns' bullet speed, scaled for difficulty.
constexpr double kMissileSpeed = 5.2;
constexpr double kShotSpawnMargin = 16;

// A scored part that takes shots itself.
void SetUpArmour(EnemyPart& part, int32_t hp, uint8_t scored, std::span<const HitCircleRow> circles,
                 double viewMargin) {
  // Sets the part's hit points, score flag, hit circles, test modes and view margin, and makes it
  // active.
  SetEnemyPartHitPoints(part, hp, scored);
  SetPartHitCircles(part, circles);
  part.shotTestMode = 2;
  part.damageMode = 1;
  part.viewMargin = viewMargin;
  part.state = PART_ACTIVE;
}

}  // namespace

// ---- the platform and the boss ------------------------------------------------------

void UpdateStage29JetPlatform(Enemy& e) {
  // Runs one state step per call. KeepBlockPosition is called before FlyJetPlatform moves the
  // platform.
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpJetPlatform(e);
      return;
    case ENEMY_ACTIVE:
      KeepBlockPosition(e);
      FlyJetPlatform(e);
      return;
    case ENEMY_DESTROYED:
      BreakJetPlatform(e);
      return;
    case ENEMY_WRECK_FALLING:
      FallAsWreck(e);
      return;
    default:
      return;
  }
}

void UpdateStage29AircraftBoss(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpAircraftBoss(e);
      return;
    case ENEMY_ACTIVE:
      FlyAircraftBoss(e);
      return;
    case ENEMY_DESTROYED:
      // One large explosion. vy is zeroed so the burning fall starts from rest.
      SpawnLargeExplosion(e.x, e.y, true, 1);
      e.vy = 0;
      e.state = ENEMY_WRECK_FALLING;
      return;
    case ENEMY_WRECK_FALLING:
      FallBurning(e);
      return;
    default:
      return;
  }
}

void UpdateStage29JetFlamePart(EnemyPart& part) {
  static constexpr JetPartStyle kStyle = {false, false, -1, true};
  UpdateJetPart(part, kStyle);
}

// Runs on while the boss is destroyed and falling: the hull follows it and throws fireballs every
// fourth frame.
void UpdateStage29BossHullPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmour(part, -1, 0, kHullCircles, 256);
    part.crushes = 1;  // the airframe rams the platforms
    return;
  }
  // Only active or destroyed hulls with a boss go on, so the hull keeps following during the fall.
  if (part.owner == nullptr || (part.state != PART_ACTIVE && part.state != PART_DESTROYED)) return;
  const Enemy& boss = *part.owner;
  // Follows the boss with a lag of 4, against the hatch's 6.
  PlacePartOnOwnerLagged(part, 4);
  ApplyPartRecoilAndOffsets(0, part, 0);
  if (part.state == PART_ACTIVE) {
    for (const MissileLaunch& m : kHullSalvo) {
      if (part.trigger != m.count) continue;
      // Missiles leave from the tube offset to the hull's drawn position and carry the boss's
      // slot.
      SpawnEnemyMissile(m.type, part.x + m.dx, GetPartVisualY(part) + m.dy, m.heading, boss.slot);
    }
  } else if (part.frameCount % 4 == 0) {
    // The boss is going down: the hull burns.
    const double x = part.x + GameRandom() % 25;
    // Offsets of 0 to 24 px and move angles of 480 to 544 at 4.8 match the wreck style's fire
    // settings.
    const double y = part.y + GameRandom() % 25;
    const int16_t drawAngle = RandomAngle();
    const int16_t moveAngle = static_cast<int16_t>(480 + GameRandom() % 65);
    SpawnEffect(EFFECT_FIREBALL_LARGE, x, y, drawAngle, moveAngle, kWreckFireballSpeed, 1, 1.0);
  }
}

void UpdateStage29BossTurretPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state == PART_DESTROYED) {
    BurnOut(part, EFFECT_FIREBALL_SMALL);
    return;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnParent(part);
  // Fires when fireTimer % 180 is 90 before scaling, with a 180-frame cooldown, but only in the
  // missile set.
  if (SetAttacks(part, kStage29MissileSet) && OpensFire(part, 180, 90, 180)) part.trigger = 1;
  if (part.trigger > 0) {
    // Counts 1 to 96, then resets to 0.
    if (++part.trigger > kTurretSalvoEnd) part.trigger = 0;
    part.drawAngle = TurnAngleTowards(kTurretOpenAngle, part.drawAngle, 8);
  } else {
    part.drawAngle = TurnAngleTowards(0, part.drawAngle, 4);
  }
  // Copies the turret's count to the hull each frame. This drives the hull's salvo and Attack's
  // hull checks.
  if (EnemyPart* hull = GetBackPart(*part.owner, kStage29HullSlot)) hull->trigger = part.trigger;
}

void UpdateStage29BossCannonPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    // The cannon has 7200 hit points and is scored. Once destroyed, BreakOffGun takes over from
    // the next call.
    SetUpArmour(part, kStage29CannonHp, 1, kCannonCircles, 64);
    return;
  }
  if (part.state == PART_DESTROYED || part.state == PART_AFTER_DEATH) {
    BreakOffGun(part, SpawnMediumExplosion);
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  const double aim = AimAtMech(part);
  // Fires when fireTimer % 100 is 30 before scaling, with a 100-frame cooldown, in the gun set
  // only.
  if (SetAttacks(part, kStage29GunSet) && OpensFire(part, 100, 30, 100)) part.trigger = 1;
  // Aim follows the mech while idle and through count 16, then stays fixed for the shot at count
  // 32.
  if (part.trigger == 0 || part.trigger <= kCannonAimHeldFrom) {
    part.aimAngle = TurnAngleTowards(aim, part.aimAngle, kIdleTurn);
  }
  if (part.trigger > 0) {
    ++part.trigger;
    if (part.trigger == kCannonFireCount) {
      const double muzzleY = GetPartVisualY(part);
      // The shell starts 57 px along the aim, fires at 4.9 as kind 16, and carries the boss's
      // slot.
      SpawnEnemyBullet(GetRotatedX(part.x, kStage29CannonMuzzle, 0, part.aimAngle),
                       GetRotatedY(muzzleY, kStage29CannonMuzzle, 0, part.aimAngle), kShellSpeed,
                       part.aimAngle, kStage29ShellKind, part.ownerSlot, kShotSpawnMargin, 0, 0, 1,
                       0);
      part.recoil = kStage29CannonRecoil;
    }
    if (part.trigger >= kCannonRest) part.trigger = 0;
  }
  part.drawAngle = part.aimAngle;
}

void UpdateStage29BossFlapPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmour(part, -1, 0, kFlapCircles, 96);
    // The order starts at -1 so the guns stay silent until the first salvo. The toggle below turns
    // -1 into 0, so the first salvo runs top first and later ones alternate.
    Stage29SalvoOrder(part) = -1;
    return;
  }
  if (part.state == PART_DESTROYED) {
    BurnOut(part, EFFECT_FIREBALL_MEDIUM);
    return;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnParentLagged(part, 4);
  // The flap's angle stays 0, so each gun fires along its mount angle from the part table: 896, 0
  // or 128.
  part.drawAngle = 0;
  if (SetAttacks(part, kStage29GunSet) && OpensFire(part, 140, 100, 120)) {
    part.trigger = 1;
    Stage29SalvoOrder(part) = Stage29SalvoOrder(part) == 0 ? 1 : 0;
  }
  // Counts 1 to 48, then resets to 0.
  if (part.trigger > 0 && ++part.trigger > kFlapSalvoEnd) part.trigger = 0;
}

void UpdateStage29BossGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmour(part, kGunHp, 1, kGunCircles, 32);
    // Keeps the angle from the part table row. The flap's angle is added to it each frame.
    Stage29GunMountAngle(part) = part.drawAngle;
    return;
  }
  if (part.state == PART_DESTROYED || part.state == PART_AFTER_DEATH) {
    BreakOffGun(part, SpawnSmallExplosion);
    return;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr || part.parent == nullptr) return;
  EnemyPart& flap = *part.parent;
  PlacePartOnParent(part);
  ApplyPartRecoil(part);
  part.drawAngle = WrapAngle(Stage29GunMountAngle(part) + flap.drawAngle);
  // Top to bottom at counts 16, 32 and 48, or bottom to top.
  const int order = Stage29SalvoOrder(flap);
  if (order < 0 || flap.trigger == 0 || !SetAttacks(part, kStage29GunSet)) return;
  // Slots 5, 6 and 7 give 0, 1 and 2. Order 1 reverses them, so the bottom gun (2) takes place 0
  // and fires at count 16.
  const int fromTop = part.listSlot - kStage29TopGunSlot;
  const int place = order == 0 ? fromTop : 2 - fromTop;
  if (flap.trigger != 16 * (place + 1)) return;
  const double muzzleY = GetPartVisualY(part);
  SpawnEnemyBullet(GetRotatedX(part.x, kStage29GunMuzzle, 0, part.drawAngle),
                   GetRotatedY(muzzleY, kStage29GunMuzzle, 0, part.drawAngle),
                   ScaleSpeedByDifficulty(kMissileSpeed, 1), part.drawAngle,
                   order == 0 ? kStage29MissileKind : kStage29ReversedMissileKind, part.ownerSlot,
                   kShotSpawnMargin, 1, 0, 1, 0);
  part.recoil = kGunRecoil;
}

void UpdateStage29BossCorePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmour(part, kCoreHp, 1, kCoreCircles, 48);
    // Alpha blending at full value 255.
    part.blendMode = kRecordBlendAlpha;
    part.blendValue = 255;
    // Attaches a target marker to the boss and this core.
    SpawnInfoMarker(MARKER_TARGET, 0, 0, 0, part.owner, &part, 0, 0);
    return;
  }
  if (part.state == PART_DESTROYED) {
    // The destroyed core sets forceDestroy on the boss, explodes and frees itself.
    if (part.owner != nullptr) part.owner->forceDestroy = 1;
    SpawnMediumExplosion(part.x, part.y, true);
    part.state = PART_FREE;
  } else if (part.state == PART_ACTIVE && part.owner != nullptr) {
    PlacePartOnParent(part);
    ApplyPartRecoil(part);
    // Steps the picture every third frame through 0, 1, 2, 3 and back to 0, a 12-frame loop.
    if (part.frameCount % 3 == 0 && ++part.frame > 3) part.frame = 0;
  }
  // Runs on every call, including the destroyed frame, so the gauge sees the core's last state.
  UpdateBossGaugeFromPart(part);
}

void UpdateStage29BossRudderPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.viewMargin = 64;
    part.drawAngle = kAngleLeft;
    part.state = PART_ACTIVE;
    return;
  }
  if (part.state == PART_DESTROYED) {
    BurnOut(part, EFFECT_FIREBALL_MEDIUM);
    return;
  }
  if (!VanishOrGoOn(part)) return;
  // The rear rudder swings down only, the front one up only.
  const double wanted = WrapAngle(Stage29BossHeading(*part.owner) + kAngleLeft);
  const double limited = part.listSlot == kStage29RearRudderSlot
                             ? ClampAngleToArc(wanted, 512, 576, 0)
                             : ClampAngleToArc(wanted, 448, 512, 0);
  // Both rudders are then held within 448 to 576 and turn at most 2 a frame toward the limited
  // angle.
  part.drawAngle = TurnAngleTowards(ClampAngleToArc(limited, 448, 576, 0), part.drawAngle, 2);
  PlacePartOnParent(part);
}

void UpdateStage29BossHatchPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    SetUpArmour(part, -1, 0, kHatchCircles, 192);
    part.crushes = 1;
    return;
  }
  // It stays with the boss to the end, burning down with it.
  if (part.owner == nullptr || (part.state != PART_ACTIVE && part.state != PART_DESTROYED)) return;
  // Lags by 6, two frames more than the hull, and turns with the boss's body angle.
  PlacePartOnOwnerLagged(part, 6);
  part.drawAngle = part.owner->bodyAngle;
}

// ---- the bullets -----------------------------------------------------------------------

void UpdateStage29ShellBullet(EnemyBullet& b) {
  static constexpr BulletSpec kShell = {SE_ENEMY_SHOT0, 6, 56, 512, 64};
  UpdateLargeEnemyBullet(b, kShell);
}

void UpdateStage29HomingMissileBullet(EnemyBullet& b) {
  // The missile has no damage figure of its own: it hurts as the AREA's
  // homing bullet does.
  static constexpr BulletSpec kMissile = {SE_ENEMY_SHOT1, 4, 32, 512, 37};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kMissile);
      // Starts turning at 7 a frame, scaled inversely by difficulty.
      Stage29MissileTurn(b) = ScaleInverseByDifficulty(7, 1);
      // Unscaled, the fade is 7 / 64, about 0.11 a frame, so the turn reaches zero after about 64
      // frames of homing.
      Stage29MissileTurnFade(b) = ScaleInverseByDifficulty(Stage29MissileTurn(b) / 64, 0);
      // For a launch speed of 5.2 the step is 0.325. The stored launch speed is truncated to 5.
      Stage29MissileSpeedStep(b) = b.speed / 16;
      Stage29MissileLaunchSpeed(b) = TruncateToInt(b.speed);
      Stage29MissileHoming(b) = 0;
      // Heading starts at the launch angle and is kept as a fraction. moveAngle is derived from it
      // while homing.
      b.heading = b.moveAngle;
      return;
    case BULLET_FLYING:
      break;
    case BULLET_VANISHING:
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
  const int16_t angle = WrapAngleInt(b.moveAngle);
  // Velocity is rebuilt from the move angle every frame before the move.
  b.vx = CosTable[angle] * b.speed;
  b.vy = SinTable[angle] * b.speed;
  FlyStraight(b);
  const double launch = Stage29MissileLaunchSpeed(b);
  if (Stage29MissileHoming(b) == 0) {
    // The boost: it slows to a quarter of its launch speed, then homes.
    b.speed = ApproachDouble(b.speed, 2 * Stage29MissileSpeedStep(b) / 5, launch / 4);
    if (b.speed <= launch / 4) {
      Stage29MissileHoming(b) = 1;
      // Syncs the heading to the current move angle when homing begins.
      b.heading = b.moveAngle;
    }
  } else {
    const double target = GetAngleTo(b.x, b.y, PlayerAimX(), PlayerAimY());
    b.heading = TurnAngleTowards(target, b.heading, Stage29MissileTurn(b));
    b.moveAngle = TruncateAndWrapAngle(b.heading);
    AnimateEnemyBulletFlight(b);
    Stage29MissileTurn(b) = ApproachDouble(Stage29MissileTurn(b), Stage29MissileTurnFade(b), 0);
    // Cruises at 2/3 of the launch speed, or 4/3 of it after frame 240. For a launch of 5, that is
    // 3.33 and then 6.67, approached by half a step per frame.
    const double cruise = b.frameCount > 240 ? launch * 4 / 3 : launch * 2 / 3;
    b.speed = ApproachDouble(b.speed, Stage29MissileSpeedStep(b) / 2, cruise);
  }
  if (b.frameCount % 4 == 0) {
    const int16_t drawAngle = RandomAngle();
    // Every fourth frame a puff is spawned that moves against the auto-scroll.
    SpawnEffect(EFFECT_PUFF, b.x, b.y, drawAngle, 0, -AutoScrollSpeed, 1, 1.0);
  }
}

// Kind 18 missiles fly exactly like kind 17. Only the salvo order in which they are fired differs.
void UpdateStage29Kind18HomingMissileBullet(EnemyBullet& b) { UpdateStage29HomingMissileBullet(b); }

// Routes the two enemy types, nine part types and three bullet kinds of stage 29 to their update
// functions.
void RegisterStage29AircraftBoss() {
  RouteStageEnemy(kSkyStageNumber, kStage29JetPlatformType, UpdateStage29JetPlatform);
  RouteStageEnemy(kSkyStageNumber, kStage29AircraftBossType, UpdateStage29AircraftBoss);
  RouteStagePart(kSkyStageNumber, kStage29JetFlameType, UpdateStage29JetFlamePart);
  RouteStagePart(kSkyStageNumber, kStage29HullType, UpdateStage29BossHullPart);
  RouteStagePart(kSkyStageNumber, kStage29TurretType, UpdateStage29BossTurretPart);
  RouteStagePart(kSkyStageNumber, kStage29HatchType, UpdateStage29BossHatchPart);
  RouteStagePart(kSkyStageNumber, kStage29FlapType, UpdateStage29BossFlapPart);
  RouteStagePart(kSkyStageNumber, kStage29RudderType, UpdateStage29BossRudderPart);
  RouteStagePart(kSkyStageNumber, kStage29CannonType, UpdateStage29BossCannonPart);
  RouteStagePart(kSkyStageNumber, kStage29GunType, UpdateStage29BossGunPart);
  RouteStagePart(kSkyStageNumber, kStage29CoreType, UpdateStage29BossCorePart);
  RouteStageBullet(kSkyStageNumber, kStage29ShellKind, UpdateStage29ShellBullet);
  RouteStageBullet(kSkyStageNumber, kStage29MissileKind, UpdateStage29HomingMissileBullet);
  RouteStageBullet(kSkyStageNumber, kStage29ReversedMissileKind,
                   UpdateStage29Kind18HomingMissileBullet);
}
