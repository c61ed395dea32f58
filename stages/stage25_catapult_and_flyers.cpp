// Stage 25: the catapult launch, the flyers and the gunship.
#include "stages/stage25_catapult_and_flyers.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/enemy_update.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

const PartTreeRow kJetFlyerParts[kJetFlyerPartCount] = {
    {PartList::kBack, 0, kStage25JetFlameType, -14, -13, kAngleLeft, -1, 0},
    {PartList::kBack, 1, kStage25JetFlameType, -14, 13, kAngleLeft, -1, 0},
    {PartList::kBack, kJetFlyerPodSlots[0], kStage25MissilePodType, -6, -32, 0, -1, 0},
    {PartList::kBack, kJetFlyerPodSlots[1], kStage25MissilePodType, -6, 32, 0, -1, 0},
};

const PartTreeRow kDroneParts[kDronePartCount] = {
    {PartList::kBack, 0, kStage25JetFlameType, -27, -20, kAngleLeft, -1, 0},
    {PartList::kBack, 1, kStage25JetFlameType, -27, 20, kAngleLeft, -1, 0},
};

// The carrier part before the flame that hangs on it.
const PartTreeRow kGunshipParts[kGunshipPartCount] = {
    {PartList::kBack, kGunshipCoverSlot, kStage25GunCoverType, -64, -60, 0, -1, 0},
    {PartList::kFront, kGunshipCarrierSlot, kStage25CarrierPartType, -64, 32, 0, -1, 0},
    {PartList::kFront, kGunshipFlameSlot, kStage25JetFlameType, -105, 0, kAngleLeft,
     kGunshipCarrierSlot, 0},
};

namespace {

constexpr int16_t kFlightScene = 4;  // the scene that sends the flyers away
// The catapult stands 240 px left of and 32 px above its map cell; the mech
// kneels 40 px right of it.
constexpr double kCatapultShiftX = 240;
constexpr double kCatapultShiftY = 32;
constexpr double kMechOnCatapultX = 40;
constexpr double kMechOnCatapultY = 32;
constexpr double kSparkAboveCatapult = 48;
constexpr double kCatapultMargin = 512;
// The booster falls away with the scroll, thrown up a little.
constexpr double kBoosterThrowVy = -1.2;
constexpr double kBoosterGravity = 0.24f;

// ---- the flight shared by the flyers ------------------------------------------------

// The middle of the view's height.
int32_t ViewMiddle() { return (CameraBoundTop + CameraBoundBottom) / 2; }

bool InCalmScene() { return CurrentScene == kFlightScene; }

// The common opening of a flyer's frame: asleep it counts nothing and is
// neither touched nor shot; awake it is always alerted, and no longer hurts
// by touch once the stage is cleared or the calm scene has come.
bool BeginFlyerFrame(Enemy& e) {
  if (e.dormant != 0) {
    e.frameCount = 0;
    e.contactMode = 0;
    return false;
  }
  e.contactMode = StageClearFlag == 1 || InCalmScene() ? 3 : 2;
  e.awareness = kAwarenessAlerted;
  return true;
}

// The set-up the flyers share: hit points, circles, margins, airborne.
void SetUpFlyer(Enemy& e, int32_t hp, std::span<const HitCircleRow> circles, double viewMargin,
                double despawnMargin) {
  SetEnemyHitPoints(e, hp, 1);
  SetHitCircles(e, circles);
  SetEnemyBodyBox(e, 16, 16, 16, -1);
  e.viewMargin = viewMargin;
  e.despawnMargin = despawnMargin;
  e.airborne = 1;
}

// A speed factor of 0.70 to 1.30 in steps of 0.01, and the entry stagger.
void DrawSpeedFactorAndStagger(Enemy& e, int16_t param) {
  FlyerSpeedFactor(e) = (GameRandom() % 61 + 70) / 100.0;
  FlyerEntryStagger(e) = 48.0 * param;
  FlyerHalfStagger(e) = TruncateToInt(FlyerEntryStagger(e) / 2);
}

// Which axes of this frame's push-back went against the flight.
struct PushedBack {
  bool x = false, y = false;
  bool Any() const { return x || y; }
};

// The flight along the heading with its axis factors, the push-back of a
// hit added, and the flight speed of the stage carrying it on.
PushedBack FlyAlongHeading(Enemy& e, double factorX, double factorY) {
  const int16_t heading = TruncateAndWrapAngle(e.spawnAngle);
  e.vx = CosTable[heading] * e.speed * factorX;
  e.vy = SinTable[heading] * e.speed * factorY;
  const int16_t knock = WrapAngleInt(e.knockbackAngle);
  const double pushX = CosTable[knock] * e.knockbackSpeed;
  const double pushY = SinTable[knock] * e.knockbackSpeed;
  PushedBack against;
  against.x = e.vx * pushX < 0;
  against.y = e.vy * pushY < 0;
  e.x += pushX + e.vx + StageScratch[0];
  e.y += pushY + e.vy;
  return against;
}

// The entry at the view's left edge, staggered by the map parameter, above
// or below the view, heading for the point given.
void EnterFromLeftEdge(Enemy& e, double aimX, double aimY) {
  e.x = ViewLeftEdgeX() + 40 + FlyerEntryStagger(e);
  e.y = e.y > CameraBoundTop ? CameraBoundBottom + 64 : CameraBoundTop - 64;
  e.spawnAngle = GetAngleTo(e.x, e.y, aimX, aimY);
  e.subState = 0;
  e.speed = 3.2;
  e.frameCount = 0;
  e.awareFrames = 0;
}

// What the hunt of a type changes.
struct HuntShape {
  double dodge;      // how far the aim moves above or below the mech
  double leftLimit;  // how far left of the view the aim may lie
  double turnGain, baseSpeed, speedDivisor;
  int16_t turnStep;
};

// The hunt's aim point: behind the mech (or straight at it while the mech
// backs away fast), dodging its line of fire when close on its right.
void HuntAimPoint(const Enemy& e, const HuntShape& shape, double behind, double& x, double& y) {
  const double playerX = PlayerAimX(), playerY = PlayerAimY();
  const double dodge = playerY >= ViewMiddle() ? -shape.dodge : shape.dodge;
  x = playerX - 128 + behind;
  y = playerY;
  if (PlayerVX < -1.6) {
    x = playerX;
    y = playerY + dodge;
  }
  x = std::max(x, ViewLeftEdgeX() - shape.leftLimit);
  if (e.x > playerX && e.x - playerX <= 96) y += dodge;
}

// Turns toward the aim point and sets the speed for the turn still to make:
// fastest when heading straight at it, halved close to it.
void SteerToward(Enemy& e, const HuntShape& shape, double x, double y) {
  const double target = GetAngleTo(e.x, e.y, x, y);
  const double difference = GetAngleDifference(target, e.spawnAngle);
  e.spawnAngle = e.speed == 0 ? WrapAngle(target) : TurnAngleTowards(target, e.spawnAngle, shape.turnStep);
  double k = std::fabs(512 - std::fabs(difference)) * shape.turnGain + shape.baseSpeed;
  if (GetDistance(e.x, e.y, x, y) < 80) k /= 2;
  k *= FlyerSpeedFactor(e);
  e.speed = ApproachDouble(e.speed, k / shape.speedDivisor, k);
}

// A flyer leaving: back up to 3.2 by 0.05, turning away from the mech.
void TurnAwayFromMech(Enemy& e, int16_t turn) {
  e.speed = ApproachDouble(e.speed, 0.05, 3.2);
  const double away = WrapAngle(GetAngleTo(e.x, e.y, PlayerAimX(), PlayerAimY()) + 512);
  e.spawnAngle = TurnAngleTowards(away, e.spawnAngle, turn);
}

bool IsGoneFromView(const Enemy& e, double margin) { return IsOffScreen(e.x, e.y, margin, 1); }

// The end of a flyer shot down or blown up: a small explosion, and gone.
void ExplodeFlyer(Enemy& e) {
  SpawnSmallExplosion(e.x, e.y, true);
  e.state = ENEMY_FREE;
}

// ---- the small flyer ---------------------------------------------------------------

constexpr HitCircleRow kSmallFlyerCircles[] = {{32, -18, 0}, {32, 18, 0}};
constexpr HuntShape kSmallFlyerHunt = {120, 64, 0.004, 1.8, 32, 4};
constexpr int32_t kSmallFlyerHuntFrames = 480;
constexpr int32_t kPushedBackFrames = 20;
constexpr double kSmallFlyerFireHeight = 192;
constexpr int16_t kSmallFlyerFireInterval = 80;
constexpr int32_t kBurstLastFrame = 25;
constexpr double kLargeShotSpeed = 3.6;
constexpr double kLargeShotMuzzleX = 57;

// A burst of three large shots straight ahead, 8 frames apart, while the
// mech is ahead of the flyer and near its height.
void FireSmallFlyerBurst(Enemy& e) {
  if (e.x >= PlayerAimX() || std::fabs(e.y - PlayerAimY()) > kSmallFlyerFireHeight) {
    --e.awareFrames;
    return;
  }
  int32_t& burst = FlyerBurstFrames(e);
  const bool fifth = IsEveryFifthSlot(&e);
  if (burst == 0 &&
      e.awareFrames % ScaleByDifficulty(kSmallFlyerFireInterval, 0, fifth) ==
          ScaleByDifficulty(1, 0, fifth) &&
      TryStartEnemyFireCooldown(e, kSmallFlyerFireInterval, 0)) {
    burst = 1;
  }
  if (burst == 0) return;
  ++burst;
  if (burst == 8 || burst == 16 || burst == 24) {
    SpawnEnemyBullet(e.x + kLargeShotMuzzleX, GetEnemyVisualY(e) + 1, kLargeShotSpeed, 0,
                     kStage25LargeShotKind, e.slot, 512, 0, 0, 1, 0);
  }
  if (burst > kBurstLastFrame) burst = 0;
}

void FlySmallFlyer(Enemy& e) {
  if (e.subState == -1) {
    EnterFromLeftEdge(e, PlayerAimX(), PlayerAimY());
    return;
  }
  const PushedBack pushed = FlyAlongHeading(e, 1, 0.75);
  if (pushed.Any()) {
    e.speed = 0;
    FlyerPushedBackFrames(e) = kPushedBackFrames;
    if (pushed.y && e.subState > 0) {
      e.state = ENEMY_DESTROYED;
      return;
    }
  }
  if (FlyerPushedBackFrames(e) > 0) --FlyerPushedBackFrames(e);
  if (e.subState == 0) {
    double x = 0, y = 0;
    HuntAimPoint(e, kSmallFlyerHunt, FlyerHalfStagger(e) / 16 + FlyerPushedBackFrames(e), x, y);
    SteerToward(e, kSmallFlyerHunt, x, y);
    if (e.frameCount > kSmallFlyerHuntFrames || InCalmScene() || PlayerHp < 1) e.subState = 1;
    FireSmallFlyerBurst(e);
  } else {
    TurnAwayFromMech(e, 4);
    if (IsGoneFromView(e, 64)) {
      e.state = ENEMY_FREE;
      return;
    }
  }
  if (e.frameCount % 3 == 0 && ++e.frame > 11) e.frame = 0;
}

// ---- the jet flyer -----------------------------------------------------------------

constexpr HitCircleRow kJetFlyerCircles[] = {{16, 0, 0}, {8, 0, -24}, {8, 0, 24}, {5, 0, -37},
                                             {5, 0, 37}};
constexpr HuntShape kJetFlyerHunt = {90, 48, 0.0035, 1.7, 28, 4};
constexpr int32_t kJetFlyerHuntFrames = 440;
constexpr double kJetFlyerLevelWithMech = 40;
constexpr double kJetFlyerEscapeSpeed = 9.6;
constexpr int16_t kJetFlyerLastBank = 4;

void FlyJetFlyer(Enemy& e) {
  if (e.subState == -1) {
    EnterFromLeftEdge(e, PlayerAimX() + 80, PlayerAimY());
    return;
  }
  if (FlyAlongHeading(e, 1.5, 0.75).Any()) {
    e.speed = 0;
    if (e.subState > 1) {
      e.state = ENEMY_DESTROYED;
      return;
    }
  }
  if (e.subState == 0) {
    double x = 0, y = 0;
    HuntAimPoint(e, kJetFlyerHunt, FlyerHalfStagger(e) / 16, x, y);
    SteerToward(e, kJetFlyerHunt, x, y);
    if (e.frameCount > kJetFlyerHuntFrames || InCalmScene() || PlayerHp < 1 ||
        std::fabs(e.y - PlayerAimY()) <= kJetFlyerLevelWithMech) {
      e.subState = 1;
    }
  } else if (e.subState == 1) {
    // It stops, lets both pods go and turns off toward the view's middle.
    e.speed = ApproachDouble(e.speed, 0.1, 0);
    if (e.speed == 0) {
      for (int16_t slot : kJetFlyerPodSlots) {
        if (EnemyPart* pod = GetBackPart(e, slot)) pod->trigger = 1;
      }
      e.spawnAngle = e.y >= ViewMiddle() ? 576 : 448;
      e.subState = 2;
    }
  } else {
    ++e.subState;
    // Past its first 16 frames it banks round, a picture every 4 frames.
    if (e.subState > 16 && e.frameCount % 4 == 0) {
      e.frame = ApproachShort(e.frame, 1, kJetFlyerLastBank);
    }
    e.speed = ApproachDouble(e.speed, 0.1, kJetFlyerEscapeSpeed);
    if (IsGoneFromView(e, 48)) e.state = ENEMY_FREE;
  }
}

// ---- the drone ----------------------------------------------------------------------

constexpr HitCircleRow kDroneCircles[] = {{14, 0, 0}, {7, 0, -20}, {7, 0, 20}};
constexpr double kDroneDashSpeed = 9.6;
constexpr double kDroneBrake = 0.12;
constexpr double kDroneShotSpeed = 1.8;
constexpr int16_t kDroneLastBank = 5;

void EnterDrone(Enemy& e) {
  DroneDriftSpeed(e) = (PlayerAimY() - e.y) / 80;
  DroneDriftStep(e) = DroneDriftSpeed(e) / 32;
  e.x = ViewLeftEdgeX() - 32;
  e.y += e.y < ViewMiddle() ? -48 : 48;
  e.subState = 0;
  DroneDashSpeed(e) = kDroneDashSpeed;
}

// Braking, it banks round (a picture every tenth frame, from two thirds of
// its dash speed down) and, banked half-way, fires at the mech.
void BrakeDrone(Enemy& e, double aim) {
  e.vx -= kDroneBrake;
  if (e.vx < DroneDashSpeed(e) * 2 / 3 && e.frame < kDroneLastBank && e.frameCount % 10 == 0) {
    ++e.frame;
  }
  if (e.subState == 1 && (e.frame == 2 || e.frame == 3) &&
      e.frameCount % ScaleByDifficulty(5, 2, false) == 0) {
    SpawnEnemyBullet(e.x, GetEnemyVisualY(e), kDroneShotSpeed, aim, kStage25ShotKind, e.slot, 512,
                     0, 0, 1, 0);
  }
  if (e.frame > 3 && IsGoneFromView(e, 32)) e.state = ENEMY_FREE;
}

void FlyDrone(Enemy& e) {
  if (e.subState == -1) {
    EnterDrone(e);
    return;
  }
  const double aim = ClampAngleToArc(
      GetAngleTo(e.x, e.y, PlayerAimX(), PlayerAimY()), 448, 576, 0);
  const int16_t knock = WrapAngleInt(e.knockbackAngle);
  const double pushX = CosTable[knock] * e.knockbackSpeed;
  const double pushY = SinTable[knock] * e.knockbackSpeed;
  // Pushed back after its dash, or caught by the calm scene, it blows up.
  if (e.vx * pushX < 0 || InCalmScene()) {
    e.vx = 0;
    if (e.subState > 0) {
      e.state = ENEMY_DESTROYED;
      return;
    }
    e.subState = 2;
  }
  e.x += pushX + e.vx;
  e.y += pushY + e.vy;
  e.vy = ApproachDouble(e.vy, DroneDriftStep(e), DroneDriftSpeed(e));
  if (e.subState == 0) {
    if (e.x > PlayerAimX() + 240 || e.x > ViewRightEdgeX() - 40) e.subState = 1;
  } else {
    BrakeDrone(e, aim);
  }
}

// ---- the gunship ---------------------------------------------------------------------

constexpr HitCircleRow kGunshipCircles[] = {{56, -69, -9}, {48, 27, -11}, {27, 101, -18},
                                            {26, -138, -62}};
constexpr double kGunshipEntrySpeed = 2.4;
constexpr double kGunshipEntryBrake = 0.08;
constexpr int16_t kGunshipTurn = 8;
constexpr int32_t kGunshipStayFrames = 1200;
constexpr int16_t kBombRunInterval = 200;
constexpr int16_t kBombRunStart = 40;
constexpr int16_t kGunshipBombEvery = 6;
constexpr int32_t kCoverHeldFrames = 16;
constexpr double kBombSpeed = 3.6;
constexpr double kBombBayX = -84;
constexpr double kBombBayY = -64;

bool BombRunLasts(Enemy& e) { return GunshipCoverHeld(e) > 0; }

void SetCoverTrigger(Enemy& e, int16_t trigger) {
  if (EnemyPart* cover = GetBackPart(e, kGunshipCoverSlot)) cover->trigger = trigger;
}

// The bomb run: the cover opens, then a bomb every few frames, each
// heading 32 further round, from 544 to 736; the cover shuts 16 frames on.
void RunBombBay(Enemy& e) {
  if (GunshipBombRun(e) == 0 && GunshipCoverHeld(e) == 0 &&
      e.awareFrames % ScaleByDifficulty(kBombRunInterval, 1, false) ==
          ScaleByDifficulty(kBombRunStart, 1, false) &&
      TryStartEnemyFireCooldown(e, kBombRunInterval, 1)) {
    GunshipBombRun(e) = 1;
    GunshipCoverHeld(e) = 0;
    GunshipBombsDropped(e) = 0;
    GunshipBombHeading(e) = kAngleLeft;
    SetCoverTrigger(e, 1);
  }
  if (GunshipBombRun(e) > 0) {
    GunshipCoverHeld(e) = 1;
    EnemyPart* cover = GetBackPart(e, kGunshipCoverSlot);
    if (cover == nullptr || GunCoverOpen(*cover) <= 0) return;
    ++GunshipBombRun(e);
    if (GunshipBombRun(e) % ScaleByDifficulty(kGunshipBombEvery, 1, false) == 0) {
      GunshipBombHeading(e) = WrapAngle(GunshipBombHeading(e) + kGunshipBombHeadingStep);
      SpawnEnemyBullet(e.x + kBombBayX + 2 * GunshipBombsDropped(e), GetEnemyVisualY(e) + kBombBayY,
                       kBombSpeed, GunshipBombHeading(e), kStage25BombKind, e.slot, 512, 1, 0, 1,
                       0);
      ++GunshipBombsDropped(e);
    }
    if (GunshipBombHeading(e) > 704) GunshipBombRun(e) = 0;
  } else if (GunshipCoverHeld(e) > 0 && ++GunshipCoverHeld(e) > kCoverHeldFrames) {
    GunshipCoverHeld(e) = 0;
    SetCoverTrigger(e, 0);
  }
}

// The hunt: ahead of the mech (never far beyond the view), keeping to its
// half of the view, and dodging when the mech has got ahead of it.
void HuntWithGunship(Enemy& e) {
  const double playerX = PlayerAimX(), playerY = PlayerAimY();
  const int32_t middle = ViewMiddle();
  const double x = std::min(playerX + 400, ViewRightEdgeX() + 192);
  double y = playerY + 56;
  if (GunshipLowerHalf(e) != 0) {
    y = std::clamp<double>(y, middle + 64, CameraBoundBottom + 64);
  } else {
    y = std::clamp<double>(y, CameraBoundTop + 32, middle - 64);
  }
  if (e.x < playerX + 16) y += playerY < middle ? 40 : -40;
  const double target = GetAngleTo(e.x, e.y, x, y);
  const double difference = GetAngleDifference(target, e.spawnAngle);
  e.spawnAngle = TurnAngleTowards(target, e.spawnAngle, kGunshipTurn);
  double k = std::fabs(512 - std::fabs(difference)) * 0.003 + 1.4;
  if (GetDistance(e.x, e.y, x, y) < 80) k /= 2;
  k *= FlyerSpeedFactor(e);
  if (BombRunLasts(e)) {
    e.speed = ApproachDouble(e.speed, 0.08, 0.08);
  } else {
    e.speed = ApproachDouble(e.speed, k / 32, k);
  }
  RunBombBay(e);
  if (!BombRunLasts(e) && (e.frameCount > kGunshipStayFrames || InCalmScene() || PlayerHp < 1)) {
    e.subState = 1;
  }
}

void FlyGunship(Enemy& e) {
  if (e.subState == -3) {
    e.x = ViewRightEdgeX() + 192;
    e.spawnAngle = kAngleLeft;
    e.speed = kGunshipEntrySpeed;
    e.frameCount = 0;
    e.awareFrames = 0;
    e.subState = -2;
    return;
  }
  // A push-back only stops it.
  if (FlyAlongHeading(e, 0.8, 5.0 / 6).Any()) e.speed = 0;
  switch (e.subState) {
    case -2:
      e.subState = -1;
      break;
    case -1:
      e.speed = ApproachDouble(e.speed, kGunshipEntryBrake, 0);
      if (e.speed == 0) e.subState = 0;
      break;
    case 0:
      HuntWithGunship(e);
      break;
    case 1:
      e.speed = ApproachDouble(e.speed, 0.05, 0);
      if (e.speed == 0) {
        e.spawnAngle = WrapAngle(GetAngleTo(e.x, e.y, PlayerAimX(), PlayerAimY()) + 512);
        e.subState = 2;
      }
      break;
    default:
      e.speed = ApproachDouble(e.speed, 0.05, 3.2);
      break;
  }
  if (e.subState >= 1 && IsGoneFromView(e, 192)) e.state = ENEMY_FREE;
}

// ---- the flyers' set-ups and states ----------------------------------------------------

void SetUpSmallFlyer(Enemy& e, int16_t param) {
  SetUpFlyer(e, 96, kSmallFlyerCircles, 64, 256);
  e.speed = 3.2;
  DrawSpeedFactorAndStagger(e, param);
  e.subState = -1;
  e.frame = 0;
}

void SetUpJetFlyer(Enemy& e, int16_t param) {
  SetUpFlyer(e, 128, kJetFlyerCircles, 48, 192);
  e.speed = 4.8;
  if (!BuildPartTree(e, kJetFlyerParts)) return;
  DrawSpeedFactorAndStagger(e, param);
  e.subState = -1;
  e.frame = 0;
}

void SetUpDrone(Enemy& e, int16_t) {
  SetUpFlyer(e, 64, kDroneCircles, 32, 128);
  e.frame = 0;
  if (!BuildPartTree(e, kDroneParts)) return;
  e.vx = kDroneDashSpeed;
  e.vy = 0;
  e.subState = -1;
}

void SetUpGunship(Enemy& e, int16_t param) {
  SetUpFlyer(e, 1280, kGunshipCircles, 192, 384);
  e.speed = 3.2;
  if (!BuildPartTree(e, kGunshipParts)) return;
  FlyerSpeedFactor(e) = (GameRandom() % 61 + 70) / 100.0;
  e.subState = -3;
  GunshipLowerHalf(e) = param;
  e.frame = 0;
}

// It breaks up from both ends.
void BreakUpGunship(Enemy& e) {
  SpawnMediumExplosion(e.x - 48, e.y, true);
  SpawnSmallExplosion(e.x + 48, e.y, true);
  GunshipCoverHeld(e) = 0;
  e.state = ENEMY_FREE;
}

// The states every flyer runs: its set-up (from its map parameter) on its
// first update, its flight while active and awake, its end once destroyed.
void RunFlyerStates(Enemy& e, void (*setUp)(Enemy&, int16_t), void (*fly)(Enemy&),
                    void (*end)(Enemy&) = ExplodeFlyer) {
  switch (e.state) {
    case ENEMY_SPAWNED: {
      const int16_t param = e.frame;
      e.state = ENEMY_ACTIVE;
      setUp(e, param);
      return;
    }
    case ENEMY_ACTIVE:
      if (BeginFlyerFrame(e)) fly(e);
      return;
    case ENEMY_DESTROYED:
      end(e);
      return;
    default:
      return;
  }
}

// ---- the jet flame --------------------------------------------------------------------

// The flame's x on a banking owner, by the owner's picture 0-4.
constexpr double kJetFlyerFlameX[] = {-14, -7, 0, 7, 14};
constexpr double kDroneFlameX[] = {-27, -14, 0, 14, 27};
constexpr int16_t kFlameBanks = 5;

// On a banking owner the flame follows the bank: hidden side on, short
// and turned while the owner is half round, turned right round after.
void BankFlame(EnemyPart& flame, int16_t ownerFrame, const double (&flameX)[kFlameBanks]) {
  if (ownerFrame >= 2) flame.drawAngle = 0;
  if (ownerFrame == 2) flame.frame = -1;
  if (ownerFrame == 1 || ownerFrame == 3) {
    if (flame.frame == 2 || flame.frame == 3) flame.frame -= 2;
    flame.drawAngle = 0;
  }
  if (ownerFrame >= 0 && ownerFrame < kFlameBanks) flame.attachX = flameX[ownerFrame];
}

}  // namespace

// ---- the launch ---------------------------------------------------------------------

void UpdateStage25LaunchCatapult(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.frame = 0;
    e.contactMode = 0;
    e.viewMargin = 480;
    e.despawnMargin = kCatapultMargin;
    ControlMode = 1;
    CatapultStep(e) = -1;
    e.x -= kCatapultShiftX;
    e.y -= kCatapultShiftY;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  switch (CatapultStep(e)) {
    case -1:  // the mech kneels on the catapult
      PlayerX = e.x + kMechOnCatapultX;
      PlayerY = e.y + kMechOnCatapultY;
      CatapultStep(e) = 0;
      break;
    case 0:  // the lift: a pixel a frame
      PlayerX = e.x + kMechOnCatapultX;
      PlayerY = std::min(PlayerY, e.y) - 1;
      if (PlayerY <= e.y - kCatapultLift) {
        PlayerY = e.y - kCatapultLift;
        StageEventFlags[0] = kLaunchRunning;
        PlaySoundEffect(SE_STAGE_1);
        CatapultStep(e) = 1;
      }
      break;
    case 1:  // the run, sparks flying off the track
      StageScratch[0] = ApproachDouble(StageScratch[0], kLaunchAcceleration, kLaunchTopSpeed);
      if (e.frameCount % 2 == 0) {
        const int speed = 3 + GameRandom() % 3;
        const int angle = 576 + GameRandom() % 129;
        SpawnEffect(EFFECT_SPARK, PlayerX, e.y - kSparkAboveCatapult, 0,
                    static_cast<int16_t>(angle), speed, 1, 1.0);
      }
      if (StageScratch[0] == kLaunchTopSpeed && PlayerX >= kAirborneX) {
        StageEventFlags[0] = kLaunchAirborne;
        PlayerMoveMode = 4;
        CatapultStep(e) = 2;
      }
      break;
    case 2:  // the climb-out, slowing to the cruise
      if (PlayerX < kClimbOutX) break;
      PlayerMoveMode = std::min<int16_t>(static_cast<int16_t>(PlayerMoveMode + 1), kFlightPoseTop);
      StageScratch[0] = ApproachDouble(StageScratch[0], kClimbOutDeceleration, kFlightCruiseSpeed);
      if (StageScratch[0] == kFlightCruiseSpeed) CatapultStep(e) = 3;
      break;
    case 3:  // the hand-over once the mech has risen from its kneel
      if (PlayerBodyFlag >= 6) break;
      PlayerMoveMode = std::min<int16_t>(static_cast<int16_t>(PlayerMoveMode + 1), kFlightPoseTop);
      if (PlayerMoveMode > kFlightPoseTop - 1) {
        ControlMode = 0;
        CatapultStep(e) = kCatapultDone;
      }
      break;
    default:
      break;
  }
  if (CatapultStep(e) == kCatapultDone && IsGoneFromView(e, kCatapultMargin)) e.state = ENEMY_FREE;
}

void UpdateStage25CarrierDeck(Enemy& e) {
  if (e.state != ENEMY_SPAWNED) return;
  e.state = ENEMY_ACTIVE;
  e.frame = 0;
  e.contactMode = 0;
  e.viewMargin = 368;
  e.despawnMargin = -1;
  e.x += 352;
  e.y += 48;
}

void UpdateStage25FallingDebris(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.frame = 0;
    e.contactMode = 0;
    e.vx = AutoScrollSpeed;
    e.vy = kBoosterThrowVy;
    e.viewMargin = 48;
    e.despawnMargin = 48;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += e.vx;
  e.y += e.vy;
  e.vy += kBoosterGravity;
  e.bodyAngle = WrapAngleInt(static_cast<int16_t>(e.bodyAngle - 1));
  if (IsGoneFromView(e, 48)) e.state = ENEMY_FREE;
}

// ---- the flyers ---------------------------------------------------------------------

void UpdateStage25SmallFlyer(Enemy& e) { RunFlyerStates(e, SetUpSmallFlyer, FlySmallFlyer); }

void UpdateStage25JetFlyer(Enemy& e) { RunFlyerStates(e, SetUpJetFlyer, FlyJetFlyer); }

void UpdateStage25Drone(Enemy& e) { RunFlyerStates(e, SetUpDrone, FlyDrone); }

void UpdateStage25Gunship(Enemy& e) { RunFlyerStates(e, SetUpGunship, FlyGunship, BreakUpGunship); }

// ---- the parts ------------------------------------------------------------------------

void UpdateStage25JetFlamePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
    part.blendMode = 1;  // additive
    part.blendValue = 255;
  }
  if (!VanishOrGoOn(part)) return;
  const Enemy& owner = *part.owner;
  if (part.frameCount % 3 == 0 && ++part.frame > 3) part.frame = 2;
  if (owner.type == kStage25JetFlyerType) BankFlame(part, owner.frame, kJetFlyerFlameX);
  if (owner.type == kStage25DroneType) BankFlame(part, owner.frame, kDroneFlameX);
  if (owner.type == kStage25GunshipType) {
    part.drawScale = 125;
    PlacePartOnParent(part);
  } else {
    PlacePartOnOwner(part);
  }
}

void UpdateStage25MissilePodPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 32;
  }
  if (part.owner == nullptr || (part.state != PART_ACTIVE && part.state != PART_DESTROYED)) return;
  const Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  // It lets its missile go when told, or as its flyer dies.
  if (part.trigger != 1 && owner.state == ENEMY_ACTIVE) return;
  int heading = 0;
  switch (GetDifficulty()) {
    case kEasy: heading = GameRandom() % 2 + 2; break;
    case kNormal: heading = GameRandom() % 3 + 1; break;
    default: heading = GameRandom() % 4; break;
  }
  SpawnEnemyMissile(MISSILE_BOMB, part.x, GetPartVisualY(part), heading, owner.slot);
  part.state = PART_FREE;
}

void UpdateStage25CarrierPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 128;
  }
  if (!VanishOrGoOn(part)) return;
  // It rides stiffly while the gunship comes in, then trails behind it.
  if (part.owner->subState < -1) {
    PlacePartOnOwner(part);
  } else {
    PlacePartOnOwnerLagged(part, 4);
  }
}

void UpdateStage25GunCoverPart(EnemyPart& part) {
  constexpr double kOpenAngle = 192;
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 96;
  }
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  part.drawAngle = TurnAngleTowards(part.trigger >= 1 ? kOpenAngle : 0, part.drawAngle, 4);
  GunCoverOpen(part) = part.drawAngle >= kOpenAngle ? 1 : 0;
}

// ---- the bullets ----------------------------------------------------------------------

void UpdateStage25ShotBullet(EnemyBullet& b) {
  static constexpr BulletSpec kShot = {SE_ENEMY_SHOT2, 3, 30, 320, 20};
  UpdatePlainEnemyBullet(b, kShot);
}

void UpdateStage25LargeShotBullet(EnemyBullet& b) {
  static constexpr BulletSpec kLargeShot = {SE_ENEMY_SHOT2, 5, 34, 320, 32};
  UpdatePlainEnemyBullet(b, kLargeShot);
}

void UpdateStage25BombBullet(EnemyBullet& b) {
  // The bombs sink a little faster every frame.
  static constexpr double kGunshipBombGravity = 0.026666665;
  static constexpr BulletSpec kBomb = {SE_ENEMY_SHOT1, 4, 32, 512, 16};
  UpdateFallingEnemyBullet(b, kBomb, kGunshipBombGravity);
}

void RegisterStage25CatapultAndFlyers() {
  constexpr int16_t kFlightStageNumber = 25;
  RouteStageEnemy(kFlightStageNumber, kStage25BoosterType, UpdateStage25FallingDebris);
  RouteStageEnemy(kFlightStageNumber, kStage25CatapultType, UpdateStage25LaunchCatapult);
  RouteStageEnemy(kFlightStageNumber, kStage25DeckType, UpdateStage25CarrierDeck);
  RouteStageEnemy(kFlightStageNumber, kStage25SmallFlyerType, UpdateStage25SmallFlyer);
  RouteStageEnemy(kFlightStageNumber, kStage25JetFlyerType, UpdateStage25JetFlyer);
  RouteStageEnemy(kFlightStageNumber, kStage25DroneType, UpdateStage25Drone);
  RouteStageEnemy(kFlightStageNumber, kStage25GunshipType, UpdateStage25Gunship);
  RouteStagePart(kFlightStageNumber, kStage25JetFlameType, UpdateStage25JetFlamePart);
  RouteStagePart(kFlightStageNumber, kStage25MissilePodType, UpdateStage25MissilePodPart);
  RouteStagePart(kFlightStageNumber, kStage25CarrierPartType, UpdateStage25CarrierPart);
  RouteStagePart(kFlightStageNumber, kStage25GunCoverType, UpdateStage25GunCoverPart);
  RouteStageBullet(kFlightStageNumber, kStage25ShotKind, UpdateStage25ShotBullet);
  RouteStageBullet(kFlightStageNumber, kStage25LargeShotKind, UpdateStage25LargeShotBullet);
  RouteStageBullet(kFlightStageNumber, kStage25BombKind, UpdateStage25BombBullet);
}
