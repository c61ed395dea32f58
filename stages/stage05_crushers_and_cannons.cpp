// Stage 5: ceiling crushers, lifts, twin cannons, missile launchers,
// generators and steam vents.
#include "stages/stage05_crushers_and_cannons.h"

#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_motion.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/standard_enemy_codes.h"
#include "enemies/standard/turret_wrecks.h"
#include "stages/kit/enemy_generator.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

constexpr int16_t kCrusherStage = 5;

// The steam vent's spawn code, in the foreground band.
constexpr int32_t kSteamVentCode = 192 + 30;

bool IsLowDifficulty() { return GetDifficulty() <= 1; }

// A DANGER sign with no owner; the angle says on which side its WARNING goes.
void WarnAt(double x, double y, int16_t angle) {
  SpawnInfoMarker(MARKER_DANGER, x, y, angle, nullptr, nullptr, 0, 0);
}

// ---- ceiling crusher ---------------------------------------------------------

// The crusher hangs this far above the place it lands on.
constexpr double kCrusherHang = 224;
// Variants (map parameter): 0 drops once the mech is past it on the right, 1
// as the mech comes toward it from the left, 2 with the mech right under it.
constexpr int32_t kCrusherBehind = 0;
constexpr int32_t kCrusherAhead = 1;
// The mech's upper circle, 144 to 176 px to one side (bounds excluded), sets
// off variants 0 and 1; variant 2 wants it under the block.
constexpr double kSideNear = 144;
constexpr double kSideFar = 176;
constexpr double kUnderReach = 64;
constexpr double kReachBelow = 256;
// Variant 2 drops when its count reaches this, whatever the difficulty.
constexpr int32_t kUnderCount = 64;
constexpr float kCrusherGravity = 0.24f;

bool CrusherTriggered(const Enemy& e) {
  const double px = GetPlayerHitCircleX(0);
  const double py = GetPlayerHitCircleY(0);
  if (!(py - e.y < kReachBelow)) return false;
  switch (CrusherVariant(e)) {
    case kCrusherBehind: {
      const double dx = px - e.x;
      return dx > kSideNear && dx < kSideFar;
    }
    case kCrusherAhead: {
      const double dx = e.x - px;
      return dx > kSideNear && dx < kSideFar;
    }
    default:
      return std::fabs(px - e.x) < kUnderReach;
  }
}

// How long variants 0 and 1 count before they drop: the warning is worth
// something only on the two lower difficulties.
int32_t SideDropCount() {
  switch (GetDifficulty()) {
    case 0:
      return 96;
    case 1:
      return 64;
    default:
      return 0;
  }
}

void DropCrusher(Enemy& e) {
  CrusherStep(e) = CRUSHER_FALLING;
  // From NORMAL on a crawler bomb rides the block down.
  if (GetDifficulty() >= 1) {
    SpawnEnemy(kCrawlerBombCode, e.x, e.y - 40, 0, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0);
  }
  e.frame = 1;
  SpawnMediumExplosion(e.x, e.y, true);
  static constexpr struct {
    int16_t kind;
    double dx;
  } kBursts[5] = {{EFFECT_FIREBALL_MEDIUM, -60}, {EFFECT_FIREBALL_SMALL, -30}, {EFFECT_FIREBALL_MEDIUM, 0},
                   {EFFECT_FIREBALL_SMALL, 30},  {EFFECT_FIREBALL_MEDIUM, 60}};
  for (const auto& burst : kBursts) {
    const int16_t drawAngle = RandomAngle();
    const int jitterY = GameRandom() % 11;
    SpawnEffect(burst.kind, e.x + burst.dx, e.y - 5 + jitterY, drawAngle, 0, 0.0, 2, 1.0);
  }
  // What is left in the ceiling steams on.
  SpawnEnemyBasic(kSteamVentCode, e.x, e.y, 0, 0, 0, 0, 0, 0, 0, 1, 0);
}

// A block of the ceiling, hanging above the place it lands on (`point0X`).
void SetUpCrusher(Enemy& e) {
  CrusherVariant(e) = e.frame;
  e.frame = 0;
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 80;
  if (!SetUpSolidBlock(e, 64, 16, 16)) return;  // the solid list is full
  e.x += 16;
  e.point0X = e.y;
  e.y -= kCrusherHang;
  KeepBlockPosition(e);
}

void WaitToDrop(Enemy& e) {
  if (CrusherCount(e) == 0) {
    if (CrusherTriggered(e)) CrusherCount(e) = 1;
    return;
  }
  if (CrusherCount(e) == 1 && IsLowDifficulty()) {
    WarnAt(e.x, e.y + 64, 768);
  }
  ++CrusherCount(e);
  const bool drops = CrusherVariant(e) == kCrusherBehind || CrusherVariant(e) == kCrusherAhead
                         ? CrusherCount(e) > SideDropCount()
                         : CrusherCount(e) == kUnderCount;
  if (drops) DropCrusher(e);
}

void LandCrusher(Enemy& e) {
  e.y = e.point0X;
  CrusherStep(e) = CRUSHER_LANDED;
  // The block becomes four cells of terrain, which take over from its box.
  for (int32_t col = e.mapCol - 1; col <= e.mapCol + 2; ++col) {
    SetTileNear(col, e.mapRow, kFullBlock);
  }
  SetEnemyBodyBox(e, 0, 0, 0, -1);
  StartScreenShake(8);
  PlaySoundEffect(SE_STAGE_0);
  for (double dx : {-48.0, 0.0, 48.0}) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_ALT_FIREBALL_SMALL, e.x + dx, e.y, drawAngle, 0, 0.0, 2, 1.0);
  }
}

// ---- lift ----------------------------------------------------------------------

// The shaft a lift runs: from its map cell (the top stop) this far down.
constexpr double kLiftTravel = 352;
constexpr double kLiftSpeed = -1.6;
// The mech is on the deck once it is this close to the middle (the deck's
// half width less 16).
constexpr double kLiftBoardReach = 32;

// A lift at the bottom of its shaft: its map cell is the top stop
// (`point0X`), the bottom stop (`point0Y`) lies the travel below.
void SetUpShaftLift(Enemy& e) {
  e.frame = 0;
  e.state = ENEMY_ACTIVE;
  e.vy = kLiftSpeed;
  e.viewMargin = 48;
  if (!SetUpSolidBlock(e, 48, 16, 12)) return;  // the solid list is full
  e.point0X = e.y;
  e.y += kLiftTravel;
  e.point0Y = e.y;
  KeepBlockPosition(e);
}

// ---- twin cannon -----------------------------------------------------------------

constexpr int16_t kBarrelTurn = 4;
constexpr int16_t kBarrelFireInterval = 32;
constexpr double kMuzzleReach = 31;
constexpr double kCannonBulletSpeed = 1.9;
constexpr int16_t kCannonAimTolerance = 64;

// ---- missile launcher ------------------------------------------------------------

constexpr int32_t kLauncherWarnTime = 36;
constexpr int32_t kLauncherFireTime = 96;
constexpr int32_t kRiserMissile = 2;

int32_t LauncherPeriod() {
  switch (GetDifficulty()) {
    case 0:
      return 224;
    case 3:
      return 160;
    default:
      return 192;
  }
}

// ---- generators ----------------------------------------------------------------

// The generators' periods: A warns sideways, B up or down.
constexpr int32_t kGeneratorPeriodA = 220;
constexpr int32_t kGeneratorPeriodB = 274;
constexpr int32_t kGeneratorWarnTime = 100;
constexpr int32_t kGeneratorTickTime = 160;

// A generator's set-up: the stage-3 decoding of direction and must-kill
// hold, and no picture.
bool SetUpHiddenGenerator(Enemy& e) {
  const bool settingUp = e.state == ENEMY_SPAWNED;
  const bool runs = BeginGeneratorFrame(e);
  if (settingUp) e.frame = -1;
  return runs;
}

// ---- steam -------------------------------------------------------------------------

constexpr double kSteamReach = 320;  // five times the vent's margin
constexpr double kSteamFall = 2.4;

}  // namespace

void UpdateStage05CeilingCrusher(Enemy& e) {
  if (!BeginBlockFrame(e, SetUpCrusher)) return;
  if (CrusherStep(e) == CRUSHER_WAITING) {
    WaitToDrop(e);
  } else if (CrusherStep(e) == CRUSHER_FALLING) {
    e.y += e.vy;
    e.vy += kCrusherGravity;
    if (e.y >= e.point0X) LandCrusher(e);
  }
}

void UpdateStage05SteamVent(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    e.viewMargin = 64;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (IsOffScreen(e.x, e.y, kSteamReach, 1)) return;
  if (e.frameCount % 2 != 0) return;
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_STAGE_A, e.x - 14, e.y - 4, drawAngle, 0, 0.0, 1, 1.0);
}

void UpdateStage05SteamEffect(int16_t slot) {
  Effect& steam = EffectTable[slot];
  // Six pictures of five frames each, then five frames of nothing.
  if (!StepPuffPictures(steam, 14, 5)) return;
  steam.y += kSteamFall;
  if (IsOffScreen(steam.x, steam.y, steam.margin, 1)) steam.state = EFFECT_FREE;
}

void UpdateStage05Lift(Enemy& e) {
  if (!BeginBlockFrame(e, SetUpShaftLift)) return;
  switch (ShaftLiftStep(e)) {
    case SHAFT_LIFT_AT_BOTTOM:
      if (std::fabs(PlayerX - e.x) < kLiftBoardReach) ShaftLiftStep(e) = SHAFT_LIFT_RISING;
      break;
    case SHAFT_LIFT_RISING:
      e.y += e.vy;
      if (e.y <= e.point0X) {
        e.y = e.point0X;
        ShaftLiftStep(e) = SHAFT_LIFT_AT_TOP;
      }
      break;
    case SHAFT_LIFT_AT_TOP:
      if (PlayerY > e.y) ShaftLiftStep(e) = SHAFT_LIFT_SINKING;
      break;
    case SHAFT_LIFT_SINKING:
      e.y -= e.vy;
      if (e.y >= e.point0Y) {
        e.y = e.point0Y;
        ShaftLiftStep(e) = SHAFT_LIFT_AT_BOTTOM;
      }
      break;
    default:
      break;
  }
  // At the top stop the deck is floor the mech and the walkers can rely on;
  // anywhere else the shaft stays open.
  const int16_t cell = ShaftLiftStep(e) == SHAFT_LIFT_AT_TOP ? kFullBlock : kEmptyTile;
  for (int32_t col = e.mapCol - 1; col <= e.mapCol + 1; ++col) {
    SetTileNear(col, e.mapRow, cell);
  }
}

// The two barrels, one turned each way.
constexpr PartTreeRow kTwinBarrels[] = {
    {PartList::kBack, 0, 24, 9, 14, 128, -1, 0},
    {PartList::kBack, 1, 24, -9, 14, 384, -1, 0},
};

void UpdateStage05TwinCannon(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    SetEnemyHitPoints(e, 160, 1);
    SetEnemyHitCircle(e, 0, 28, 0, 0);
    SetEnemyBodyBox(e, 16, 0, 16, -1);
    e.frame = 0;
    e.viewMargin = 32;
    e.facing = 0;
    e.y -= 16;
    BuildPartTree(e, kTwinBarrels);
    return;
  }
  if (e.state == ENEMY_ACTIVE) {
    LookForPlayer(e, 192, 256);  // it looks down
    return;
  }
  // It ends as the standard turrets do; its barrels go with the body.
  if (e.state == ENEMY_DESTROYED) WreckTurret(e, TurretWreck{});
}

void UpdateStage05TurretBarrelPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.frame = 0;
    part.viewMargin = 32;
    part.aimAngle = part.drawAngle;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) {
    part.state = PART_FREE;
    return;
  }
  const Enemy& owner = *part.owner;
  PlacePartOnOwner(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  const double fromY = GetPartVisualY(part);
  const int16_t toPlayer =
      GetAngleTo(part.x, fromY, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  // Each barrel covers its own side of the cone below the body.
  const double wanted = part.drawAngle > 256
                            ? ClampAngleToArc(toPlayer, 320, 448, owner.bodyAngle)
                            : ClampAngleToArc(toPlayer, 64, 192, owner.bodyAngle);
  part.aimAngle = TurnAngleTowards(wanted, part.aimAngle, kBarrelTurn);
  part.drawAngle = part.aimAngle;
  IsPartLineOfSightBlocked(part, static_cast<int16_t>(TruncateToInt(part.aimAngle)));

  if (owner.awareness != kAwarenessAlerted || StageClearFlag != 0) return;
  const int32_t interval =
      ScaleByDifficulty(kBarrelFireInterval, 0, IsOwnerEveryFifthSlot(part));
  if (part.fireTimer % interval != 0) return;
  if (!(std::fabs(GetAngleDifference(toPlayer, part.drawAngle)) < kCannonAimTolerance)) return;
  if (!TryStartPartFireCooldown(part, kBarrelFireInterval, 0)) return;
  const double muzzleX = GetRotatedX(part.x, kMuzzleReach, 0, part.aimAngle);
  const double muzzleY = GetRotatedY(fromY, kMuzzleReach, 0, part.aimAngle);
  SpawnEnemyBullet(muzzleX, muzzleY, kCannonBulletSpeed, part.aimAngle, BULLET_PLAIN,
                   part.ownerSlot, 16, 0, 0, 1, 0);
  part.recoil = 6;
}

void UpdateStage05MissileLauncher(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // Only a mech on a floor above the launcher, 16 to 288 px up, is fired at.
  const double py = GetPlayerHitCircleY(0);
  if (!(py < e.y - 16 && py >= e.y - 288)) return;
  const int32_t clock = e.frameCount % LauncherPeriod();
  if (clock == kLauncherWarnTime) {
    WarnAt(e.x, e.y - 64, 256);
  } else if (clock == kLauncherFireTime) {
    SpawnEnemyMissile(kRiserMissile, e.x, GetEnemyVisualY(e), 0, e.slot);
  }
}

void UpdateStage05EnemyGeneratorA(Enemy& e) {
  if (!SetUpHiddenGenerator(e)) return;
  const int32_t clock = e.frameCount % kGeneratorPeriodA;
  // Ticks 0-3: a crawler bomb, nothing, a trooper, a crawler bomb.
  if (clock == kGeneratorWarnTime && GeneratorTicks(e) != 1) WarnOfRelease(e, false);
  if (clock != kGeneratorTickTime) return;
  const int32_t tick = GeneratorTicks(e)++;
  if (tick == 0 || tick == 3) SpawnFromGenerator(e, kCrawlerBombCode);
  if (tick == 2) SpawnFromGenerator(e, kGunTrooperCode);
  if (tick >= 3) EndEnemyGenerator(e);
}

void UpdateStage05EnemyGeneratorB(Enemy& e) {
  if (!SetUpHiddenGenerator(e)) return;
  const int32_t clock = e.frameCount % kGeneratorPeriodB;
  // Ticks 0-2: a trooper (and a walker from HARD on), a crawler bomb, a
  // walker.
  if (clock == kGeneratorWarnTime) WarnOfRelease(e, true);
  if (clock != kGeneratorTickTime) return;
  const int32_t tick = GeneratorTicks(e)++;
  if (tick == 0) {
    SpawnFromGenerator(e, kGunTrooperCode);
    if (GetDifficulty() >= 2) SpawnFromGenerator(e, kSmallWalkerCode);
  } else if (tick == 1) {
    SpawnFromGenerator(e, kCrawlerBombCode);
  } else {
    SpawnFromGenerator(e, kSmallWalkerCode);
    EndEnemyGenerator(e);
  }
}

void RegisterStage05CrushersAndCannons() {
  RouteStageEnemy(kCrusherStage, 24, UpdateStage05Lift);
  RouteStageEnemy(kCrusherStage, 25, UpdateStage05TwinCannon);
  RouteStageEnemy(kCrusherStage, 26, UpdateStage05MissileLauncher);
  RouteStageEnemy(kCrusherStage, 27, UpdateStage05CeilingCrusher);
  RouteStageEnemy(kCrusherStage, 28, UpdateStage05EnemyGeneratorA);
  RouteStageEnemy(kCrusherStage, 29, UpdateStage05EnemyGeneratorB);
  RouteStageEnemy(kCrusherStage, 30, UpdateStage05SteamVent);
  RouteStagePart(kCrusherStage, 24, UpdateStage05TurretBarrelPart);
  RouteStageEffect(kCrusherStage, EFFECT_STAGE_A, UpdateStage05SteamEffect);
}
