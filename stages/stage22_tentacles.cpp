// Stage 22: the boss's tentacles, their parts and their lobbed shells.
#include "stages/stage22_tentacles.h"

#include <iterator>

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
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/info_markers.h"
#include "world/player.h"

namespace {

constexpr int16_t kTentacleStage = 22;

// ---- the part tree -------------------------------------------------------------------

// The segments stand on one another 64 px apart along their angle, the
// root on the body; the tip sits on the last segment and the pincer halves
// on the tip. Each segment carries a gun on either side, 27 px up it and
// 22 px out. The joints hang on nothing: they place themselves between
// their two segments.
constexpr std::array<PartTreeRow, kTentaclePartCount> BuildTentacleRows() {
  std::array<PartTreeRow, kTentaclePartCount> rows{};
  int n = 0;
  for (int16_t i = 0; i < kTentacleSegmentCount; ++i) {
    const int16_t slot = static_cast<int16_t>(kTentacleRootSlot + i);
    rows[n++] = {PartList::kFront, slot, kTentacleSegmentType, i == 0 ? 0.0 : 64.0, 0,
                 kAngleUp, static_cast<int16_t>(i == 0 ? -1 : slot - 1), 0};
  }
  rows[n++] = {PartList::kFront, kTentacleTipSlot, kTentacleTipType, 64, 0, kAngleUp,
               static_cast<int16_t>(kTentacleTipSlot - 1), 0};
  for (int16_t i = 0; i < kTentacleSegmentCount; ++i) {
    const int16_t segment = static_cast<int16_t>(kTentacleRootSlot + i);
    rows[n++] = {PartList::kFront, static_cast<int16_t>(kTentacleLeftGunSlot + i), kTentacleGunType, 27, -22,
                 kAngleDown, segment, 0};
    rows[n++] = {PartList::kFront, static_cast<int16_t>(kTentacleRightGunSlot + i), kTentacleGunType, 27, 22,
                 kAngleDown, segment, 0};
  }
  rows[n++] = {PartList::kFront, kTentaclePincerSlot, kTentaclePincerType, 32, -20, kAngleUp, kTentacleTipSlot, 0};
  rows[n++] = {PartList::kFront, static_cast<int16_t>(kTentaclePincerSlot + 1), kTentaclePincerType, 32, 20, kAngleUp,
               kTentacleTipSlot, 1};
  for (int16_t i = 0; i < kTentacleSegmentCount; ++i) {
    rows[n++] = {PartList::kFront, static_cast<int16_t>(kTentacleJointSlot + i), kTentacleJointType, 0, 0, kAngleUp,
                 -1, 0};
  }
  return rows;
}

}  // namespace

const std::array<PartTreeRow, kTentaclePartCount> kTentacleParts = BuildTentacleRows();

namespace {

// ---- the tentacle --------------------------------------------------------------------

constexpr int32_t kTentacleHp = 4400;
constexpr int32_t kReplaceAfterFrames = 2;
// Its state after its end: the frames before it is let go and replaced.
constexpr int16_t kTentacleGoing = ENEMY_WRECK_FALLING;
constexpr int16_t kTentacleColumn = 2;

// Spawn code of a replacement: band 2, the tentacle's type.
constexpr int32_t kTentacleSpawnCode = 2 * 64 + kStage22TentacleType;

double AttackHeightOf(int16_t pattern) {
  switch (pattern) {
    case TENTACLE_GUN_RIPPLE:
      return kTentacleRippleHeight;
    case TENTACLE_CURL:
      return kTentacleCurlHeight;
    default:
      return kTentacleSprayHeight;
  }
}

void SetUpTentacle(Enemy& e) {
  const int16_t hole = e.frame;
  // A tentacle placed without a hole of the arena would talk through a
  // request that is not there: it is let go.
  if (hole < 0 || hole >= static_cast<int>(std::size(StageEventFlags))) {
    e.state = ENEMY_FREE;
    return;
  }
  TentacleHole(e) = hole;
  SetEnemyHitPoints(e, kTentacleHp, 0);
  e.contactMode = 0;  // its segments and tip take the touches and the shots
  e.frame = -1;
  e.viewMargin = 32;
  e.despawnMargin = -1;
  Stage22HoleX(hole) = e.x;
  e.y = kTentacleDownY;
  e.facing = PlayerX < e.x ? 0 : 3;
  e.subState = TENTACLE_IDLE;
  TentacleStep(e) = TENTACLE_RISING;
  TentacleStepFrames(e) = 0;
  TentacleSide(e) = 0;
  e.state = ENEMY_ACTIVE;
  BuildPartTree(e, kTentacleParts);
}

// A curl from the holes at either end of the row toward the mech standing
// beyond them would reach for nothing: it becomes a ripple or a spray.
void MakeUpItsMindToRise(Enemy& e) {
  PlaySoundEffect(SE_STAGE_0);
  const int32_t hole = TentacleHole(e);
  const bool outerLeft = hole <= 1 && PlayerAimX() <= e.x;
  const bool outerRight = hole >= 4 && PlayerAimX() >= e.x;
  if (e.subState == TENTACLE_CURL && (outerLeft || outerRight)) {
    const int32_t draw = GameRandom();
    e.subState = draw % 2 == 1 ? TENTACLE_SHELL_SPRAY : TENTACLE_GUN_RIPPLE;
  }
  if (TentacleSide(e) == 0) TentacleSide(e) = PlayerX < e.x ? -1 : 1;
}

void Rise(Enemy& e) {
  const int32_t frames = ++TentacleStepFrames(e);
  if (frames == 1) SpawnInfoMarker(MARKER_DANGER, e.x, kTentacleDangerSignY, kAngleDown, nullptr, nullptr, 0, 0);
  TentacleAttackHeight(e) = AttackHeightOf(e.subState);
  if (frames == kTentacleWarningFrames) MakeUpItsMindToRise(e);
  if (frames <= kTentacleWarningFrames) return;
  e.y = ApproachDouble(e.y, kTentacleRiseStep, TentacleAttackHeight(e));
  if (e.y == TentacleAttackHeight(e)) {
    TentacleStepFrames(e) = 0;
    TentacleStep(e) = TENTACLE_ATTACKING;
  }
}

void FollowTheRequest(Enemy& e) {
  const int32_t hole = TentacleHole(e);
  const int16_t request = Stage22HoleRequest(hole);
  if (request <= 0) {
    e.subState = TENTACLE_IDLE;
    TentacleStepFrames(e) = 0;
    TentacleStep(e) = TENTACLE_RISING;
    TentacleSide(e) = 0;
    return;
  }
  if (e.subState == TENTACLE_IDLE) e.subState = request;
  switch (TentacleStep(e)) {
    case TENTACLE_RISING:
      Rise(e);
      break;
    case TENTACLE_ATTACKING:
      ++TentacleStepFrames(e);  // the segments end the attack
      break;
    case TENTACLE_SINKING:
      e.y = ApproachDouble(e.y, kTentacleRiseStep, kTentacleDownY);
      if (e.y == kTentacleDownY) Stage22HoleRequest(hole) = 0;
      break;
    default:
      break;
  }
}

void EndTentacle(Enemy& e) {
  PlaySoundEffect(SE_ENEMY_DEATH1);
  e.state = kTentacleGoing;
  e.subState = TENTACLE_IDLE;
  Stage22HoleRequest(TentacleHole(e)) = 0;
  TentacleStepFrames(e) = 0;
}

// A fresh tentacle takes the hole at once and waits below the floor for the
// hole's next request. It is spawned before this one is let go, so it never
// takes the slot still being updated.
void ReplaceTentacle(Enemy& e) {
  if (++TentacleStepFrames(e) < kReplaceAfterFrames) return;
  SpawnEnemyBasic(kTentacleSpawnCode, e.x, 0, 0, e.mapCol, e.mapRow, 0,
                  static_cast<int16_t>(TentacleHole(e)), 0, 0, 0, 0);
  e.state = ENEMY_FREE;
}

// ---- the parts' common steps -----------------------------------------------------------

const Enemy& OwnerOf(const EnemyPart& part) { return *part.owner; }
bool IsAttacking(const Enemy& e) { return TentacleStep(e) == TENTACLE_ATTACKING; }
bool IsSinking(const Enemy& e) { return TentacleStep(e) == TENTACLE_SINKING; }
int32_t Scaled(int32_t value) { return ScaleByDifficulty(value, kTentacleColumn, false); }

// A segment or the tip burns out with its tentacle.
void BurnOut(EnemyPart& part) {
  const int16_t spin = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, part.x, part.y, spin, 0, 0.0, 1, 1.0);
  part.state = PART_FREE;
}

// The parts that take the mech's shots and touches for the tentacle; they
// count in its crush of the blocks over the holes.
void SetUpTentacleBody(EnemyPart& part, std::span<const HitCircleRow> circles) {
  part.state = PART_ACTIVE;
  part.viewMargin = 64;
  part.phase = 0;
  part.brightness = 255;
  SetPartHitCircles(part, circles);
  part.shotTestMode = 2;
  part.contactDamage = 1;
  part.damageMode = 0;
  part.crushes = 1;  // counts in the tentacle's crush of the blocks
}

// Shots and touches only while the tentacle is out on an attack.
void OpenWhileAttacking(EnemyPart& part) {
  part.shotTestMode = OwnerOf(part).subState != TENTACLE_IDLE ? 2 : 0;
}

// ---- the segments -------------------------------------------------------------------

constexpr HitCircleRow kSegmentCircles[] = {{24, 0, 0}, {16, -21, 0}, {16, 21, 0}};

// The angle each segment above the root curls to in a curl, toward the
// mech's right (+1) or its left, and its turn per frame: the chain bends
// more sharply toward the tip.
struct CurlRow {
  double right, left, rate;
};
constexpr CurlRow kCurl[kTentacleSegmentCount - 1] = {
    {800, 736, 1.9}, {832, 704, 3.6}, {864, 672, 5.1}, {896, 640, 6.4},
    {960, 576, 7.0}, {0, 512, 7.2},   {0, 512, 7.0},
};

void HoldPosture(EnemyPart& segment) {
  const Enemy& owner = OwnerOf(segment);
  const int index = segment.listSlot - kTentacleRootSlot;
  if (index == 0) return;  // the root stands as it was built
  if (IsSinking(owner) || owner.subState == TENTACLE_GUN_RIPPLE || owner.subState == TENTACLE_SHELL_SPRAY) {
    // It straightens, the higher segments faster.
    segment.drawAngle = TurnAngleTowards(kAngleUp, segment.drawAngle, index * 1.0);
  } else if (owner.subState == TENTACLE_CURL && segment.y < kTentacleCurlLine) {
    const CurlRow& row = kCurl[index - 1];
    segment.drawAngle = TurnAngleTowards(TentacleSide(owner) == 1 ? row.right : row.left, segment.drawAngle, row.rate);
  }
}

// The mech is still where the attack turned to (on the tentacle itself
// counts as either side).
bool MechOnAttackSide(const Enemy& owner) {
  return TentacleSide(owner) == 1 ? PlayerX >= owner.x : PlayerX <= owner.x;
}

// Each segment's guns get their moment in turn from the tip down, one
// segment every few frames; the attack ends a set time after it began. A
// ripple's end comes on the root's own moment, so the root's guns never
// fire in it.
void CountTheAttack(EnemyPart& segment) {
  Enemy& owner = *segment.owner;
  if (!IsAttacking(owner) || TentacleStepFrames(owner) < kTentacleAttackLead) {
    TentacleSegmentCount(segment) = 0;
    return;
  }
  const int32_t count = ++TentacleSegmentCount(segment);
  const int16_t pattern = owner.subState;
  if (pattern != TENTACLE_SHELL_SPRAY && !MechOnAttackSide(owner)) {
    // The mech ran past: the tentacle gives up at once.
    segment.trigger = 0;
    TentacleStep(owner) = TENTACLE_SINKING;
    return;
  }
  int32_t end = 0;
  if (pattern == TENTACLE_SHELL_SPRAY) {
    end = Scaled(8) * 8 + kTentacleAttackLead;
  } else {
    const int32_t every = Scaled(pattern == TENTACLE_GUN_RIPPLE ? 9 : 11);
    const int32_t fromTip = kTentacleTipSlot - 1 - segment.listSlot;
    if (count == every * fromTip + kTentacleAttackLead) segment.trigger = 1;
    end = every * (pattern == TENTACLE_GUN_RIPPLE ? 7 : 9) + kTentacleAttackLead;
  }
  if (count >= end) {
    segment.trigger = 0;
    TentacleStep(owner) = TENTACLE_SINKING;
  }
}

// ---- the side guns ------------------------------------------------------------------

constexpr double kTentacleGunTurn = 8;
constexpr double kGunRest = 512;  // folded back along its segment
constexpr double kTentacleGunMuzzle = 38;
constexpr double kTentacleGunBulletSpeed = 1.6;
constexpr double kTentacleGunRecoil = 4;

bool IsLeftGun(const EnemyPart& gun) { return gun.listSlot < kTentacleRightGunSlot; }

// Where a curling gun turns: toward the mech, within a quarter turn about
// the gun's square to its segment.
double CurlAimOf(const EnemyPart& gun, const EnemyPart& segment) {
  const double toMech = GetAngleTo(gun.x, GetPartVisualY(gun), PlayerAimX(), PlayerAimY());
  const int16_t base = TruncateAngle(segment.drawAngle);
  const double clamped =
      IsLeftGun(gun) ? ClampAngleToArc(toMech, 640, 896, base) : ClampAngleToArc(toMech, 128, 384, base);
  return GetAngleDifference(clamped, segment.drawAngle);
}

void AimAndFire(EnemyPart& gun, EnemyPart& segment) {
  const Enemy& owner = OwnerOf(gun);
  if (!IsAttacking(owner)) {
    TentacleGunTurn(gun) = TurnAngleTowards(kGunRest, TentacleGunTurn(gun), kTentacleGunTurn);
    return;
  }
  if (owner.subState == TENTACLE_GUN_RIPPLE) {
    const double square = IsLeftGun(gun) ? kAngleUp : kAngleDown;
    TentacleGunTurn(gun) = TurnAngleTowards(square, TentacleGunTurn(gun), kTentacleGunTurn);
  } else if (owner.subState == TENTACLE_CURL) {
    TentacleGunTurn(gun) = TurnAngleTowards(CurlAimOf(gun, segment), TentacleGunTurn(gun), kTentacleGunTurn);
  }
  if (segment.trigger != 1) return;
  const double x = GetRotatedX(gun.x, kTentacleGunMuzzle, 0, gun.drawAngle);
  const double y = GetRotatedY(GetPartVisualY(gun), kTentacleGunMuzzle, 0, gun.drawAngle);
  SpawnEnemyBullet(x, y, kTentacleGunBulletSpeed, gun.drawAngle, BULLET_PLAIN, gun.ownerSlot, 16, 0, 0, 1, kTentacleColumn);
  segment.trigger = 0;
  gun.recoil = kTentacleGunRecoil;
}

// ---- the tip and its shells --------------------------------------------------------

constexpr HitCircleRow kTipCircles[] = {{24, 0, 0}, {16, -23, 0}, {16, 23, 0}};
constexpr double kTipStraighten = 8;
constexpr double kTipCurl = 9.6;
constexpr double kShellRise = 40;  // the shells leave above the tip
constexpr double kShellSpeeds[] = {7.2, 6.4};
constexpr int16_t kShellFanStart = 640;
constexpr int32_t kShellFanWidth = 257;
constexpr double kShellSpawnMargin = 128;

void SprayShells(EnemyPart& tip) {
  const Enemy& owner = OwnerOf(tip);
  const EnemyPart* last = GetFrontPart(owner, kTentacleTipSlot - 1);
  if (owner.subState != TENTACLE_SHELL_SPRAY || last == nullptr) return;
  const int32_t count = TentacleSegmentCount(*last);
  if (count < kTentacleAttackLead || (count - kTentacleAttackLead) % Scaled(6) != 0) return;
  for (const double speed : kShellSpeeds) {
    const int32_t spread = GameRandom() % kShellFanWidth;
    SpawnEnemyBullet(tip.x, GetPartVisualY(tip) - kShellRise, speed, kShellFanStart + spread, kTentacleShellKind,
                     tip.ownerSlot, kShellSpawnMargin, 1, 0, 1, kTentacleColumn);
  }
}

// ---- the pincers --------------------------------------------------------------------

constexpr double kPincerTurn = 16;

// ---- the shells ----------------------------------------------------------------------

constexpr double kLobbedShellGravity = 0.12f;

}  // namespace

// ---- handlers ------------------------------------------------------------------------

void UpdateStage22Tentacle(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTentacle(e);
      return;
    case ENEMY_ACTIVE:
      break;
    case ENEMY_DESTROYED:
      EndTentacle(e);
      return;
    case kTentacleGoing:
      ReplaceTentacle(e);
      return;
    default:
      return;
  }
  // Rising through a block over its hole smashes it.
  CrushOverlappingEnemies(e, kSolidKindCrushable, -1);
  FollowTheRequest(e);
  // The boss is gone: the tentacles go with it.
  if (MustKillCount == 0 && MustKillEnded == 1) e.state = ENEMY_DESTROYED;
}

void UpdateStage22TentacleSegmentPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpTentacleBody(part, kSegmentCircles);
  if (part.state == PART_DESTROYED) {
    BurnOut(part);
    return;
  }
  if (part.state != PART_ACTIVE) return;
  if (part.listSlot == kTentacleRootSlot) {
    PlacePartOnOwner(part);
  } else {
    PlacePartOnParent(part);
  }
  OpenWhileAttacking(part);
  HoldPosture(part);
  CountTheAttack(part);
}

void UpdateStage22TentacleGunPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 48;
    TentacleGunTurn(part) = kGunRest;
  }
  if (part.state > PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE || part.parent == nullptr) return;
  EnemyPart& segment = *part.parent;
  PlacePartOnParent(part);
  ApplyPartRecoilAndOffsets(0, part, 0);
  part.drawAngle = WrapAngle(segment.drawAngle + TentacleGunTurn(part));
  part.aimAngle = part.drawAngle;  // its recoil pulls it back down its barrel
  // Only the guns on the side the attack turns to take part in it.
  if (TentacleSide(OwnerOf(part)) != (IsLeftGun(part) ? -1 : 1)) return;
  AimAndFire(part, segment);
}

void UpdateStage22TentacleJointPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
  }
  if (part.state > PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE) return;
  // Between its two segments (the last joint between the last segment and
  // the tip), bent half way from the one to the other.
  const Enemy& owner = OwnerOf(part);
  const EnemyPart* below = GetFrontPart(owner, kTentacleRootSlot + part.listSlot);
  const EnemyPart* above = GetFrontPart(owner, kTentacleRootSlot + 1 + part.listSlot);
  part.positioned = 1;
  if (below == nullptr || above == nullptr) return;
  part.x = (below->x + above->x) / 2;
  part.y = (below->y + above->y) / 2;
  part.drawAngle = WrapAngle(below->drawAngle + GetAngleDifference(above->drawAngle, below->drawAngle) / 2);
}

void UpdateStage22TentacleTipPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpTentacleBody(part, kTipCircles);
  if (part.state == PART_DESTROYED) {
    BurnOut(part);
    return;
  }
  if (part.state != PART_ACTIVE) return;
  const Enemy& owner = OwnerOf(part);
  PlacePartOnParent(part);
  OpenWhileAttacking(part);
  if (IsSinking(owner) || owner.subState == TENTACLE_GUN_RIPPLE || owner.subState == TENTACLE_SHELL_SPRAY) {
    part.drawAngle = TurnAngleTowards(kAngleUp, part.drawAngle, kTipStraighten);
  } else if (owner.subState == TENTACLE_CURL && part.y < kTentacleCurlLine) {
    const double toward = TentacleSide(owner) == 1 ? kAngleRight : kAngleLeft;
    part.drawAngle = TurnAngleTowards(toward, part.drawAngle, kTipCurl);
  }
  SprayShells(part);
}

void UpdateStage22TentaclePincerPart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
    part.phase = 0;
    part.brightness = 255;
    SetEnemyPartHitPoints(part, -1, 0);  // it stops shots without harm
    part.shotTestMode = 2;
    part.contactDamage = 1;
    part.damageMode = 1;
    part.crushes = 1;  // counts in the tentacle's crush of the blocks
    TentaclePincerOpening(part) = 0;
  }
  if (part.state > PART_ACTIVE) {
    part.state = PART_FREE;
    return;
  }
  if (part.state != PART_ACTIVE || part.parent == nullptr) return;
  const Enemy& owner = OwnerOf(part);
  PlacePartOnParent(part);
  part.drawAngle = WrapAngle(part.parent->drawAngle + TentaclePincerOpening(part));
  // The halves open wide while the shells fly, and close again.
  const bool open = IsAttacking(owner) && owner.subState == TENTACLE_SHELL_SPRAY;
  const double wide = part.listSlot == kTentaclePincerSlot ? kAngleUp : kAngleDown;
  TentaclePincerOpening(part) = TurnAngleTowards(open ? wide : 0, TentaclePincerOpening(part), kPincerTurn);
}

void UpdateStage22LobbedShellBullet(EnemyBullet& b) {
  // Its damage is a bullet's default.
  static constexpr BulletSpec kShell = {SE_ENEMY_SHOT1, 4, 32, 320, 16};
  UpdateFallingEnemyBullet(b, kShell, kLobbedShellGravity);
}

void RegisterStage22Tentacles() {
  RouteStageEnemy(kTentacleStage, kStage22TentacleType, UpdateStage22Tentacle);
  RouteStagePart(kTentacleStage, kTentacleSegmentType, UpdateStage22TentacleSegmentPart);
  RouteStagePart(kTentacleStage, kTentacleGunType, UpdateStage22TentacleGunPart);
  RouteStagePart(kTentacleStage, kTentacleJointType, UpdateStage22TentacleJointPart);
  RouteStagePart(kTentacleStage, kTentacleTipType, UpdateStage22TentacleTipPart);
  RouteStagePart(kTentacleStage, kTentaclePincerType, UpdateStage22TentaclePincerPart);
  RouteStageBullet(kTentacleStage, kTentacleShellKind, UpdateStage22LobbedShellBullet);
}
