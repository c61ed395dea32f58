// Enemy bullets.
#include "enemies/enemy_bullets.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/part_motion.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/world_draw.h"

void SpawnBulletPuff(const EnemyBullet& b, int16_t kind, int16_t layer) {
  const int16_t moveAngle = RandomAngle();
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(kind, b.x, b.y, drawAngle, moveAngle, 0.0, layer, 1.0);
}

namespace {

// The first per-stage sound: the siren of the stage alarm.
constexpr int kAlarmSound = SE_STAGE_0;
// A bullet not spawned as cullable becomes so once this far outside the view.
constexpr double kSeenFarOutside = 320.0;
// Single-precision gravities of the lobbed kinds.
constexpr double kHeavyGravity = 0.24f;
constexpr double kLightGravity = 0.08f;
// The muzzle flash is drawn for pictures 0-3; the counter stops well before
// its 16 bits could wrap back to them.
constexpr int16_t kMuzzleFrameCap = 30000;
constexpr int16_t kAlarmTickCap = 32767;
// A flow segment runs this far along its beam per update, and the beam grows
// as fast.
constexpr double kBeamStep = 32.0;


bool IsGone(const EnemyPart* part) {
  return part != nullptr && (part->state == PART_FREE || part->state >= PART_DESTROYED);
}

// The used foreground slots, skipping the empty middle of band 3.
template <typename Visit>
void ForEachForegroundObject(Visit visit) {
  for (int slot = kBandFirstSlot[3]; slot < BandEnd[3]; ++slot) {
    if (slot >= Band3LowerEnd && slot < Band3Split) slot = Band3Split;
    if (slot >= BandEnd[3] || slot >= kEnemyPoolSize) break;
    if (!visit(EnemyPool[slot])) return;
  }
}

// ---- the alarm ----------------------------------------------------------------

void KeepAlarmBooks() {
  if (AlarmFlag > 0) {
    if (AlarmTick < kAlarmTickCap) ++AlarmTick;
    if (AlarmTick == 1) PlaySoundEffect(kAlarmSound);
    if (GetDistance(AlarmPointX, AlarmPointY, PlayerX, PlayerY) > kAlarmReach) AlarmFlag = 0;
  } else {
    // While the red overlay still fades, the point stays where it was.
    if (!(OverlayAlpha > 0 && AlarmOverlayOn == 1)) {
      AlarmPointX = PlayerX;
      AlarmPointY = PlayerY;
    }
    AlarmTick = 0;
  }
  if (StageClearFlag == 1) AlarmFlag = 0;
}

// ---- the tests of a flying bullet --------------------------------------------------

bool HitsPlayer(EnemyBullet& b) {
  if (PlayerDeathCounter != 0 || !(ControlMode == 0 || PlayerBulletHitOverride == 1) ||
      b.hurts != 1 || IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) {
    return false;
  }
  for (int k = 0; k < 3; ++k) {
    if (HitTestEnemyBulletCircles(GetPlayerHitCircleX(k), GetPlayerHitCircleY(k),
                                  PlayerHitRadius[k], b)) {
      // Bullets that carry a blast deal 0: they only vanish, the blast hurts.
      DamagePlayer(b.damage, false);
      b.state = BULLET_VANISHING;
      return true;
    }
  }
  return false;
}

// ---- the foreground objects' reach through a pass -------------------------------------
// The standard bullets only ever damage foreground objects (hit points, and
// the state of one destroyed): none moves, turns or changes its circles
// while they fly. So a pass works out each object's reach once, when a
// bullet first tries the objects, and a bullet passes over the objects out
// of its reach without reading them. A kind a stage adds may do anything
// to them, so once one has run the reaches are worked out anew.
struct ForegroundReach {
  bool known = false;
  int count = 0;
  int16_t slot[kEnemyPoolSize];
  EnemyCircleReach of[kEnemyPoolSize];
};
ForegroundReach g_foreground;

const ForegroundReach& GetForegroundReach() {
  ForegroundReach& f = g_foreground;
  if (f.known) return f;
  f.count = 0;
  ForEachForegroundObject([&f](Enemy& object) {
    f.slot[f.count] = static_cast<int16_t>(&object - &EnemyPool[0]);
    f.of[f.count] = GetEnemyCircleReach(object);
    ++f.count;
    return true;
  });
  f.known = true;
  return f;
}

// Every foreground object the bullet overlaps takes its damage.
bool HitsObjects(EnemyBullet& b) {
  if (b.hurts != 1) return false;
  bool hit = false;
  // The bullet does not move while the objects are tried: its circles are
  // placed once.
  double cx[kEnemyBulletHitCircles] = {}, cy[kEnemyBulletHitCircles] = {};
  int16_t used[kEnemyBulletHitCircles];
  int usedCount = 0;
  for (int16_t i = 0; i < kEnemyBulletHitCircles; ++i) {
    if (b.hitRadius[i] <= 0) continue;
    cx[i] = GetRotatedX(b.x, b.hitOffsetX[i], b.hitOffsetY[i], b.drawAngle);
    cy[i] = GetRotatedY(b.y, b.hitOffsetX[i], b.hitOffsetY[i], b.drawAngle);
    used[usedCount++] = i;
  }
  const ForegroundReach& foreground = GetForegroundReach();
  for (int k = 0; k < foreground.count; ++k) {
    const EnemyCircleReach& reach = foreground.of[k];
    bool near = false;
    for (int j = 0; j < usedCount; ++j) {
      const int16_t i = used[j];
      near |= !reach.Excludes(cx[i], cy[i], b.hitRadius[i]);
    }
    if (!near) continue;  // nothing below would touch it
    Enemy& object = EnemyPool[foreground.slot[k]];
    if (object.state != ENEMY_ACTIVE || (object.contactMode != 2 && object.contactMode != 3)) {
      continue;
    }
    for (int16_t i = 0; i < kEnemyBulletHitCircles; ++i) {
      if (b.hitRadius[i] <= 0 || reach.Excludes(cx[i], cy[i], b.hitRadius[i])) continue;
      double hx = 0, hy = 0;
      int16_t hr = 0;
      if (HitTestEnemyCircles(cx[i], cy[i], b.hitRadius[i], object, hx, hy, hr)) {
        if (b.wallMode >= 1) b.state = BULLET_VANISHING;
        DamageEnemy(object, b.damage);
        hit = true;
        break;
      }
    }
  }
  return hit;
}

// The walls on the step just made: true when the bullet is finished here.
bool HitsWall(EnemyBullet& b, double prevX, double prevY) {
  int16_t code = TestAnySolidEnemy(b.x, b.y, prevX, prevY);
  if (code < 0) code = TestTerrainPointSimple(b.x, b.y, prevX, prevY, true);
  if (code < 0) return false;
  if (b.wallMode == 2 && UpdatesSinceBounce(b) >= 2 && code < kAngleUnits) {
    // A bounce: back to where it was, flying on mirrored by the surface.
    b.x = prevX;
    b.y = prevY;
    b.moveAngle = ReflectAngle(b.moveAngle, code);
    UpdatesSinceBounce(b) = 0;
    ++BounceCount(b);
    return false;
  }
  b.state = BULLET_VANISHING;
  return true;
}

}  // namespace

// ---- shared steps of the standard kinds --------------------------------------------

void SetUpBullet(EnemyBullet& b, const BulletSpec& spec) {
  b.state = BULLET_FLYING;
  PlaySoundEffect(spec.sound);
  SetEnemyBulletHitCircle(b, 0, spec.radius, 0, 0);
  b.damage = spec.damage;
  b.cullMargin = spec.cullMargin;
  b.onScreenMargin = spec.onScreenMargin;
}

void FlyStraight(EnemyBullet& b) {
  b.x += b.vx;
  b.y += b.vy;
}

void FlyLobbed(EnemyBullet& b, double gravity) {
  b.vy += gravity;
  b.x += b.vx;
  b.y += b.vy;
  b.drawAngle = GetAngleTo(0, 0, b.vx, b.vy);
}

void VanishWithBlast(EnemyBullet& b, double scale, int32_t blastKind) {
  if (VanishBlastMade(b) == 0) {
    SpawnHostileShot(blastKind, b.x, b.y, 0, scale);
    VanishBlastMade(b) = 1;
  }
  AnimateEnemyBulletVanish(b);
}

void TrailSmokeBehind(const EnemyBullet& b, double behind) {
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_SMOKE_TRAIL, GetRotatedX(b.x, -behind, 0, b.drawAngle),
              GetRotatedY(b.y, -behind, 0, b.drawAngle), drawAngle, 0, 0.0, 1, 1.0);
}

namespace {

void SetVelocityFromMoveAngle(EnemyBullet& b) {
  const int16_t a = WrapAngleInt(b.moveAngle);
  b.vx = CosTable[a] * b.speed;
  b.vy = SinTable[a] * b.speed;
}

// The gravity (d + 3) x g / 6 of the lobbed kinds, d the difficulty.
double LobGravity(double g) { return (GetDifficulty() + 3) * g / 6; }
// The launch factor (d + 6) / 9 of the mortars.
double LaunchFactor() { return (GetDifficulty() + 6) / 9.0; }

void PuffWithRandomAngles(const EnemyBullet& b, int16_t layer) {
  SpawnBulletPuff(b, EFFECT_PUFF, layer);
}

void VanishWithFireball(EnemyBullet& b) {
  if (VanishBlastMade(b) == 0) {
    const int16_t drawAngle = RandomAngle();
    SpawnEffect(EFFECT_FIREBALL_SMALL, b.x, b.y, drawAngle, 0, 0.0, 1, 1.0);
    VanishBlastMade(b) = 1;
  }
  AnimateEnemyBulletVanish(b);
}

// A straight bullet that ends its flight with `vanish`.
void StraightKind(EnemyBullet& b, const BulletSpec& spec, void (*vanish)(EnemyBullet&)) {
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, spec);
      return;
    case BULLET_FLYING:
      FlyStraight(b);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      vanish(b);
      return;
    default:
      return;
  }
}

// A straight bullet that bursts into a fireball.
void LargeKind(EnemyBullet& b, const BulletSpec& spec) { StraightKind(b, spec, VanishWithFireball); }

// A grenade: lobbed with the heavy gravity, its blast does the harm.
void GrenadeKind(EnemyBullet& b, double blastScale) {
  static constexpr BulletSpec kSpec = {SE_GRENADE_LAUNCH, 4, 0, 64, 16};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kSpec);
      return;
    case BULLET_FLYING:
      FlyLobbed(b, LobGravity(kHeavyGravity));
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      VanishWithBlast(b, blastScale, BLAST);
      return;
    default:
      return;
  }
}

// A mortar shell trailing puffs; the bomb form carries a blast.
void MortarKind(EnemyBullet& b, const BulletSpec& spec, int puffEvery, double blastScale) {
  switch (b.state) {
    case BULLET_SPAWNED: {
      SetUpBullet(b, spec);
      const double factor = LaunchFactor();
      b.vx *= factor;
      b.vy *= factor;
      return;
    }
    case BULLET_FLYING:
      FlyLobbed(b, LobGravity(kHeavyGravity));
      if (b.frameCount % puffEvery == 0) PuffWithRandomAngles(b, 0);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      if (blastScale > 0) {
        VanishWithBlast(b, blastScale, BLAST);
      } else {
        AnimateEnemyBulletVanish(b);
      }
      return;
    default:
      return;
  }
}

// ---- the beams ---------------------------------------------------------------------

}  // namespace

// The anchored laser beam (width 0: a harmless sight line). The beam's
// BeamMode is 1 while it fires and 0 for a sight line, then counts the
// vanishing updates.
void UpdateAnchoredBeam(EnemyBullet& b, const AnchoredBeamLook& look) {
  if (b.state == BULLET_VANISHING) {
    if (++BeamMode(b) >= 3) b.state = BULLET_FREE;
    return;
  }
  if (b.state == BULLET_SPAWNED) {
    const bool sightLine = BeamMode(b) == 0;
    const int32_t width = BeamMode(b);
    b.blendMode = 1;
    b.hurts = 1;
    b.cullMargin = -1;
    b.onScreenMargin = -1;
    b.attached = 1;
    b.beamLength = 0;
    b.beamPicture = 0;
    b.frame = sightLine ? -1 : 4;
    b.muzzleFrame = sightLine ? 99 : 0;
    b.beamWidth = static_cast<int16_t>(sightLine ? look.sightLineWidth : width);
    SetEnemyBulletHitCircle(b, 0, static_cast<int16_t>(b.beamWidth / 5), 0, 0);
    // The damage at full intensity.
    BeamFullDamage(b) = b.beamWidth * look.fullDamagePerWidth + look.fullDamageBase;
    BeamMode(b) = sightLine ? 0 : 1;
    b.state = BULLET_FLYING;
  }
  if (b.state != BULLET_FLYING) return;
  const bool sightLine = BeamMode(b) == 0;

  BeamPictureRow(b) = sightLine ? look.sightLineRow : 0;
  BeamFlowPicture(b) = 0;
  b.beamPicture = static_cast<int16_t>(BeamPictureRow(b));
  // The firing part sets the beam's intensity through its trigger.
  EnemyPart* anchor = b.anchorPart;
  const int intensity = anchor != nullptr ? std::abs(static_cast<int>(anchor->trigger)) * 8 : 0;
  b.blendValue = static_cast<int16_t>(std::min(intensity, 255));
  b.damage =
      static_cast<int16_t>(std::max(2, TruncateToInt(BeamFullDamage(b) * b.blendValue / 255)));
  if (anchor == nullptr || anchor->state != PART_ACTIVE || b.blendValue <= 16) {
    b.state = BULLET_VANISHING;
    return;
  }

  b.drawAngle = TruncateAndWrapAngle(anchor->aimAngle);
  const double muzzleX = GetRotatedX(anchor->x, b.beamOffsetX, b.beamOffsetY, b.drawAngle);
  const double muzzleY =
      GetRotatedY(GetPartVisualY(*anchor), b.beamOffsetX, b.beamOffsetY, b.drawAngle);
  b.spawnX = b.x = b.beamEndX = muzzleX;
  b.spawnY = b.y = b.beamEndY = muzzleY;
  b.spawnAngle = b.drawAngle;
  // It grows 32 px per update until terrain or a solid object stops it.
  b.beamLength += kBeamStep;
  CastRayMaxLength(b.drawAngle, b.beamEndX, b.beamEndY, b.beamLength);

  if (sightLine) {
    if (SightLineDone(*anchor) != 0) b.state = BULLET_FREE;
    return;
  }

  EnemyBullet* segment = SpawnEnemyBullet(GetRotatedX(muzzleX, kBeamStep, 0, b.drawAngle),
                                          GetRotatedY(muzzleY, kBeamStep, 0, b.drawAngle), 0,
                                          b.drawAngle, 8, b.ownerSlot, -1, 1, 0, 1, 0);
  if (segment != nullptr) {
    segment->frame = BeamFlowPicture(b);
    LinkEnemyBullets(segment, &b);
  }

  // The first foreground object that survives the hit stops the beam; one
  // the hit destroys lets it pass.
  ForEachForegroundObject([&](Enemy& object) {
    if (object.state != ENEMY_ACTIVE || object.contactMode < 2) return true;
    double endX = b.beamEndX, endY = b.beamEndY;
    const int16_t v = SweepTestEnemyAndParts(endX, endY, muzzleX, muzzleY, b.hitRadius[0], object);
    if (v < 0) return true;
    DamageEnemy(object, b.damage);
    if (v > b.damage) {
      b.beamEndX = endX;
      b.beamEndY = endY;
      b.beamLength = GetDistance(muzzleX, muzzleY, endX, endY);
      return false;
    }
    return true;
  });

  if (PlayerDeathCounter == 0 && ControlMode == 0 &&
      !IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) {
    for (int k = 0; k < 3; ++k) {
      double endX = b.beamEndX, endY = b.beamEndY;
      if (HitTestSegmentCircle(endX, endY, muzzleX, muzzleY, GetPlayerHitCircleX(k),
                               GetPlayerHitCircleY(k), PlayerHitRadius[k] + b.hitRadius[0])) {
        b.beamEndX = endX;
        b.beamEndY = endY;
        b.beamLength = GetDistance(muzzleX, muzzleY, endX, endY);
        if (b.hurts == 1) DamagePlayer(b.damage, false);
        break;
      }
    }
  }
  if (b.frameCount % 2 == 0 && ++b.muzzleFrame > 3) b.muzzleFrame = 0;
}

namespace {

// The standard beam: a sight line 8 px wide drawn from picture row 9, and
// 38.4 damage at full intensity plus half the beam's width.
constexpr AnchoredBeamLook kStandardBeamLook = {8, 9, 38.4, 0.5};

void LaserBeam(EnemyBullet& b) { UpdateAnchoredBeam(b, kStandardBeamLook); }

}  // namespace

void UpdatePlainEnemyBullet(EnemyBullet& b, const BulletSpec& spec) {
  StraightKind(b, spec, AnimateEnemyBulletVanish);
}

void UpdateFallingEnemyBullet(EnemyBullet& b, const BulletSpec& spec, double gravity) {
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, spec);
      return;
    case BULLET_FLYING:
      FlyLobbed(b, gravity);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

// ---- routing ---------------------------------------------------------------------

EnemyBulletHandler FindEnemyBulletHandler(int32_t kind) {
  switch (kind) {
    case 0:
      return UpdateKind00AcceleratingBullet;
    case 1:
      return UpdateKind01PlainBullet;
    case 3:
      return UpdateKind03HeavyBullet;
    case 4:
      return AreaIndex == 2 ? UpdateArea3Kind04LobbedBullet : UpdateArea1Kind04RocketBullet;
    case 5:
      return UpdateKind05PlainBullet;
    case 6:
      return UpdateKind06GrenadeBullet;
    case 8:
      return UpdateKind08BeamFlowBullet;
    case 9:
      return UpdateKind09LaserBeamBullet;
    case 10:
      if (AreaIndex == 1) return UpdateArea2Kind10GrenadeBullet;
      if (AreaIndex == 3) return UpdateArea4Kind10LobbedBombBullet;
      return UpdateArea1Kind10MortarBullet;
    case 11:
      return UpdateKind11LargeBullet;
    case 12:
      if (AreaIndex == 0 || AreaIndex == 1) return UpdateArea1Kind12MediumBullet;
      if (AreaIndex == 2) return UpdateArea3Kind12HomingBullet;
      return nullptr;
    case 13:
      if (AreaIndex == 1) return UpdateArea2Kind13SensorBeamBullet;
      if (AreaIndex == 2) return UpdateArea3Kind13BouncingBullet;
      return UpdateArea1Kind13LaserBeamBullet;
    case 14:
      return UpdateKind14DebrisEmitterBullet;
    case 15:
      return UpdateKind15DebrisEmitterBullet;
    default:
      break;
  }
  if (kind >= kFirstStageBulletKind && kind < kFirstStageBulletKind + kStageBulletKinds &&
      StageNumber >= 0 && StageNumber < kStageBulletStages) {
    return StageBulletHandlers[kind - kFirstStageBulletKind][StageNumber];
  }
  return nullptr;
}

// ---- the pass ----------------------------------------------------------------------

void UpdateEnemyBulletRange(int16_t first, int16_t end) {
  if (first == 0) {
    KeepAlarmBooks();
    KeepThrusterLoopWithItsOwner();
  }
  g_foreground.known = false;
  const int from = std::max<int>(first, 0);
  const int to = std::min<int>(end, kEnemyBulletPoolSize);
  for (int slot = from; slot < to; ++slot) {
    EnemyBullet& b = EnemyBulletPool[slot];
    if (b.state == BULLET_FREE) {
      ClearEnemyBullet(b);
      b.slot = static_cast<int16_t>(slot);
      continue;
    }
    DrawEnemyBullet(b);
    const double prevX = b.x;
    const double prevY = b.y;
    const EnemyBulletHandler handler = FindEnemyBulletHandler(b.kind);
    if (handler == nullptr) {
      // No behaviour here: left alone it would count as live for ever and
      // hold the stage clear.
      b.state = BULLET_FREE;
      continue;
    }
    const bool stageKind = b.kind >= kFirstStageBulletKind;
    handler(b);
    if (stageKind) g_foreground.known = false;
    b.frameCount = (b.frameCount + 1) % kFrameCountWrap;
    if (ExitArmedFlag == 1) b.cullMargin = b.onScreenMargin;
    if (b.state == BULLET_SPAWNED || b.state == BULLET_FLYING) ++LiveBulletCount;

    if (b.state == BULLET_FLYING) {
      if (b.attached == 1) {
        // The beams keep their own tests; they end with their part.
        if (IsGone(b.anchorPart)) b.state = BULLET_FREE;
        continue;
      }
      const bool hitPlayer = HitsPlayer(b);
      const bool hitObject = !hitPlayer && HitsObjects(b);
      if (b.wallMode > 0 && !hitPlayer && !hitObject && HitsWall(b, prevX, prevY)) continue;
      if (b.seen == 0 && (!IsOffScreen(b.x, b.y, b.onScreenMargin, 1) ||
                          (b.cullMargin >= 0 && IsOffScreen(b.x, b.y, kSeenFarOutside, 1)))) {
        b.seen = 1;
      }
      if (b.cullMargin >= 0 && b.muzzleFrame >= 4) {
        if ((b.seen == 1 && IsOffScreen(b.x, b.y, b.cullMargin, 1)) ||
            IsOutsideMap(b.x, b.y, b.onScreenMargin)) {
          b.state = BULLET_FREE;
          continue;
        }
      }
      if (IsGone(b.anchorPart)) {
        b.state = BULLET_FREE;
        continue;
      }
      // After a boss's death every flying bullet vanishes.
      if (ProjectileClearTimer > 0) b.state = BULLET_VANISHING;
    }
    if (b.frameCount % 2 == 0 && b.muzzleFrame < kMuzzleFrameCap) ++b.muzzleFrame;
  }
}

// ---- shared routines ---------------------------------------------------------------

void SetEnemyBulletHitCircle(EnemyBullet& b, int16_t index, int16_t radius, int16_t offsetX,
                             int16_t offsetY) {
  if (index < 0 || index >= kEnemyBulletHitCircles) return;
  b.hitRadius[index] = radius;
  b.hitOffsetX[index] = offsetX;
  b.hitOffsetY[index] = offsetY;
}

void AnimateEnemyBulletFlight(EnemyBullet& b) {
  if (b.frameCount % 2 != 0) return;
  if (++b.frame > 7) b.frame = 4;
}

void AnimateEnemyBulletVanish(EnemyBullet& b) {
  if (b.frame < 8) b.frame = 8;
  if (b.frameCount % 3 == 0) ++b.frame;
  if (b.frame > 11) b.state = BULLET_FREE;
}

// ---- the standard kinds --------------------------------------------------------------

// The small bullet of kinds 0, 1 and 5, and the round bullet AREA 3 steers or
// bounces (kinds 12 and 13 there).
constexpr BulletSpec kSmallBulletSpec = {SE_ENEMY_SHOT2, 3, 30, 64, 16};
constexpr BulletSpec kArea3RoundBulletSpec = {SE_ENEMY_SHOT1, 4, 32, 160, 37};

void UpdateKind00AcceleratingBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    SetUpBullet(b, kSmallBulletSpec);
    FullSpeed(b) = b.speed;
    SpeedGain(b) = b.speed / 100;
    b.speed = 0;
  }
  switch (b.state) {
    case BULLET_FLYING:
      // It speeds up to its full speed over 100 updates, from the first on.
      b.speed = ApproachDouble(b.speed, SpeedGain(b), FullSpeed(b));
      SetVelocityFromMoveAngle(b);
      FlyStraight(b);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

void UpdateKind01PlainBullet(EnemyBullet& b) {
  UpdatePlainEnemyBullet(b, kSmallBulletSpec);
}

void UpdateKind05PlainBullet(EnemyBullet& b) { UpdateKind01PlainBullet(b); }

void UpdateKind03HeavyBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT2, 5, 34, 64, 16};
  UpdatePlainEnemyBullet(b, kSpec);
}

void UpdateArea1Kind04RocketBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT1, 4, 0, 192, 37};
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kSpec);
      return;
    case BULLET_FLYING:
      FlyStraight(b);
      if (b.frameCount % 3 == 0) TrailSmokeBehind(b, 15);
      AnimateEnemyBulletFlight(b);
      return;
    case BULLET_VANISHING:
      VanishWithBlast(b, 1.5, BLAST);
      return;
    default:
      return;
  }
}

void UpdateArea3Kind04LobbedBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT1, 4, 32, 160, 16};
  if (b.state == BULLET_SPAWNED) {
    SetUpBullet(b, kSpec);
    const double factor = LaunchFactor();
    b.vx = b.vx * 1.28 * factor;
    b.vy = b.vy * 1.28 * factor;
    return;
  }
  UpdateFallingEnemyBullet(b, kSpec, LobGravity(kLightGravity));
}

void UpdateKind06GrenadeBullet(EnemyBullet& b) { GrenadeKind(b, 1.2); }
void UpdateArea2Kind10GrenadeBullet(EnemyBullet& b) { GrenadeKind(b, 0.8); }

void UpdateArea1Kind10MortarBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT1, 4, 32, 320, 8};
  MortarKind(b, kSpec, 5, 0);
}

void UpdateArea4Kind10LobbedBombBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT1, 4, 0, 320, 8};
  MortarKind(b, kSpec, 6, 0.55);
}

void UpdateLargeEnemyBullet(EnemyBullet& b, const BulletSpec& spec) { LargeKind(b, spec); }

void UpdateKind11LargeBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT0, 6, 56, 80, 64};
  LargeKind(b, kSpec);
}

void UpdateArea1Kind12MediumBullet(EnemyBullet& b) {
  static constexpr BulletSpec kSpec = {SE_ENEMY_SHOT0, 5, 48, 80, 64};
  LargeKind(b, kSpec);
}

void UpdateArea3Kind12HomingBullet(EnemyBullet& b) {
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kArea3RoundBulletSpec);
      HomingTurn(b) = ScaleInverseByDifficulty(8.0, 2);  // the turn step
      HomingTurnFade(b) = HomingTurn(b) / 80;
      b.heading = b.moveAngle;
      return;
    case BULLET_FLYING: {
      const int16_t target = GetAngleTo(b.x, b.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
      b.heading = TurnAngleTowards(target, b.heading, HomingTurn(b));
      b.moveAngle = TruncateAndWrapAngle(b.heading);
      SetVelocityFromMoveAngle(b);
      FlyStraight(b);
      AnimateEnemyBulletFlight(b);
      // After 160 updates it stops turning over the next 80 and flies on straight.
      if (b.frameCount > 160) HomingTurn(b) = ApproachDouble(HomingTurn(b), HomingTurnFade(b), 0);
      if (b.frameCount % 5 == 0) PuffWithRandomAngles(b, 1);
      return;
    }
    case BULLET_VANISHING:
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

void UpdateArea3Kind13BouncingBullet(EnemyBullet& b) {
  switch (b.state) {
    case BULLET_SPAWNED:
      SetUpBullet(b, kArea3RoundBulletSpec);
      b.wallMode = 2;
      UpdatesSinceBounce(b) = 2;  // so the first wall it meets bounces it
      return;
    case BULLET_FLYING:
      if (BounceCount(b) >= 8) {
        b.state = BULLET_VANISHING;
        return;
      }
      SetVelocityFromMoveAngle(b);
      FlyStraight(b);
      AnimateEnemyBulletFlight(b);
      if (b.frameCount % 5 == 0) {
        SpawnEffect(EFFECT_TRAIL_PUFF, b.x, b.y, b.moveAngle, b.moveAngle, 0.0, 1, 1.0);
      }
      ++UpdatesSinceBounce(b);
      return;
    case BULLET_VANISHING:
      AnimateEnemyBulletVanish(b);
      return;
    default:
      return;
  }
}

void UpdateKind09LaserBeamBullet(EnemyBullet& b) { LaserBeam(b); }
// The same beam with the sprite row of kind 13.
void UpdateArea1Kind13LaserBeamBullet(EnemyBullet& b) { LaserBeam(b); }

void UpdateKind08BeamFlowBullet(EnemyBullet& b) {
  const EnemyBullet* parent = b.parentBullet;
  switch (b.state) {
    case BULLET_SPAWNED: {
      SetEnemyBulletHitCircle(b, 0, 0, 0, 0);
      b.blendMode = 1;
      b.blendValue = 255;
      FlowFirstPicture(b) = b.frame;  // the first picture, given by the beam
      FlowLastPicture(b) = FlowFirstPicture(b) + 3;
      b.hurts = 0;
      b.muzzleFrame = 99;
      b.cullMargin = -1;
      const int32_t start = GameRandom() % 4;
      b.frame = FlowFirstPicture(b) + start;
      b.beamLength = 0;
      if (parent != nullptr) b.drawScale = parent->beamWidth * 99.0 / 48;
      b.onScreenMargin = 48 * b.drawScale / 100;
      b.state = BULLET_FLYING;
      return;
    }
    case BULLET_FLYING:
      // A bright dash running out along its beam.
      b.beamLength += kBeamStep;
      if (parent == nullptr || parent->state != BULLET_FLYING ||
          parent->beamLength - kBeamStep <= b.beamLength) {
        b.state = BULLET_FREE;
        return;
      }
      b.blendValue = parent->blendValue;
      b.drawAngle = parent->drawAngle;
      b.drawScale = parent->beamWidth * 99.0 / 48;
      b.x = parent->spawnX + CosTable[WrapAngleInt(b.drawAngle)] * b.beamLength;
      b.y = parent->spawnY + SinTable[WrapAngleInt(b.drawAngle)] * b.beamLength;
      if (b.frameCount % 4 == 0 && ++b.frame > FlowLastPicture(b)) b.frame = FlowFirstPicture(b);
      return;
    case BULLET_VANISHING:
      b.state = BULLET_FREE;
      return;
    default:
      return;
  }
}

void UpdateArea2Kind13SensorBeamBullet(EnemyBullet& b) {
  if (b.state == BULLET_VANISHING) {
    b.state = BULLET_FREE;
    return;
  }
  EnemyPart* anchor = b.anchorPart;
  if (b.state == BULLET_SPAWNED) {
    for (int16_t i = 0; i < kEnemyBulletHitCircles; ++i) b.hitRadius[i] = -1;
    b.blendMode = 1;
    b.blendValue = 255;
    BeamMode(b) = 0;
    BeamPictureRow(b) = 0;
    b.hurts = 0;
    b.muzzleFrame = 99;
    b.cullMargin = -1;
    b.onScreenMargin = -1;
    b.frame = -1;
    b.beamWidth = 2;
    b.beamPicture = 1;
    b.attached = 1;
    SensorObstacleX(b) = 0;
    SensorObstacleY(b) = 0;
    if (anchor != nullptr) {
      b.beamEndX = anchor->x;
      b.beamEndY = anchor->y;
    }
    b.state = BULLET_FLYING;
  }
  if (b.state != BULLET_FLYING) return;
  if (anchor == nullptr) {
    b.state = BULLET_VANISHING;
    return;
  }

  b.drawAngle = TruncateAndWrapAngle(anchor->aimAngle);
  const double muzzleX = GetRotatedX(anchor->x, b.beamOffsetX, b.beamOffsetY, b.drawAngle);
  const double muzzleY = GetRotatedY(anchor->y, b.beamOffsetX, b.beamOffsetY, b.drawAngle);
  b.spawnX = b.x = muzzleX;
  b.spawnY = b.y = muzzleY;
  double obstacleX = muzzleX, obstacleY = muzzleY;
  CastRayToObstacle(b.drawAngle, obstacleX, obstacleY, false, false);
  SensorObstacleX(b) = obstacleX;
  SensorObstacleY(b) = obstacleY;
  const double reach = GetDistance(muzzleX, muzzleY, obstacleX, obstacleY);

  // The scan length follows the sensor's sweep: it shrinks on the sweep back
  // and reaches out on the sweep forward, farther on the harder difficulties.
  const int16_t d = GetDifficulty();
  const int16_t m = anchor->owner != nullptr ? anchor->owner->moveDir : 0;
  const int32_t f = anchor->frame % 4;
  if ((m < 0 && f == 2) || (m >= 1 && f == 1)) {
    SensorScanLength(b) = ApproachDouble(SensorScanLength(b), 8, 0);
  } else if ((m < 0 && f == 1) || (m >= 1 && f == 2)) {
    SensorScanLength(b) = ApproachDouble(SensorScanLength(b), 8, (5 - 0.8 * d) * 32);
  } else {
    SensorScanLength(b) = (2.6 + 0.8 * d) * 32;
  }
  if (SensorScanLength(b) > reach) {
    b.beamEndX = obstacleX;
    b.beamEndY = obstacleY;
  } else {
    b.beamEndX = GetRotatedX(muzzleX, SensorScanLength(b), 0, b.drawAngle);
    b.beamEndY = GetRotatedY(muzzleY, SensorScanLength(b), 0, b.drawAngle);
  }

  // An armed beam (the pictures of the last update) raises the alarm at a touch.
  if (b.beamPicture >= 5) {
    for (int k = 0; k < 3; ++k) {
      if (IsSegmentTouchingCircle(b.beamEndX, b.beamEndY, muzzleX, muzzleY, GetPlayerHitCircleX(k),
                                  GetPlayerHitCircleY(k), PlayerHitRadius[k])) {
        if (StageClearFlag != 1) AlarmFlag = 1;
        break;
      }
    }
  }
  // Once any alarm is up every sensor beam goes out.
  if (AlarmFlag > 0 || StageClearFlag == 1) {
    b.state = BULLET_VANISHING;
    return;
  }
  const int armed = SensorBeamTimer(*anchor) >= 128 ? 1 : 0;
  b.beamPicture = static_cast<int16_t>(1 + 4 * armed + (b.frameCount / 3) % 4);
  b.beamWidth = armed ? 12 : 2;
}

namespace {

void DebrisEmitter(EnemyBullet& b, bool afterClearKind) {
  b.onScreenMargin = 0;
  b.frame = -1;
  if (b.state == BULLET_SPAWNED) {
    SetEnemyBulletHitCircle(b, 0, 4, 0, 0);
    b.blendMode = 0;
    b.muzzleFrame = 99;
    b.hurts = 0;
    b.wallMode = 1;
    if (afterClearKind) {
      // Fired with a negative speed it trails its fire behind the enemies.
      DebrisTrailLayer(b) = b.speed >= 0 ? 1 : 0;
      b.speed = std::fabs(b.speed);
      b.baseSpeed = std::fabs(b.baseSpeed);
    }
    const bool tooFar = IsOffScreen(b.x, b.y, 128, 1);
    b.state = tooFar ? BULLET_FREE : BULLET_FLYING;
    // The fireballs it trails by its speed: large, medium or small.
    const int32_t r = GameRandom();
    if (b.speed <= 8.6) {
      DebrisFallStep(b) = b.speed / (15 + r % 6);
      DebrisTrailKind(b) = afterClearKind ? EFFECT_FIREBALL_TINY : EFFECT_ALT_FIREBALL_SMALL;
      DebrisTrailPeriod(b) = 4;
    } else if (b.speed == 9.2) {
      DebrisFallStep(b) = b.speed / (25 + r % 8);
      DebrisTrailKind(b) = afterClearKind ? EFFECT_FIREBALL_SMALL : EFFECT_ALT_FIREBALL_MEDIUM;
      DebrisTrailPeriod(b) = 5;
    } else {
      DebrisFallStep(b) = b.speed / (35 + r % 10);
      DebrisTrailKind(b) = afterClearKind ? EFFECT_FIREBALL_MEDIUM : EFFECT_ALT_FIREBALL_LARGE;
      DebrisTrailPeriod(b) = 6;
    }
    const int16_t a = WrapAngleInt(b.moveAngle);
    b.vx = CosTable[a] * b.speed * 2 / 3;
    b.vy = SinTable[a] * b.speed * 3 / 2;
    DebrisThrowVy(b) = b.vy;
    DebrisFallGained(b) = 0;
    if (tooFar) return;
  }
  if (b.state != BULLET_FLYING && b.state != BULLET_VANISHING) return;
  // Thrown up, it ends at the top of its arc; thrown down, after as long.
  DebrisFallGained(b) += DebrisFallStep(b);
  b.vy += DebrisFallStep(b);
  b.x += b.vx + WindX;
  b.y += b.vy + WindY;
  b.drawAngle = GetAngleTo(0, 0, b.vx, b.vy);
  if (std::fabs(DebrisFallGained(b)) >= std::fabs(DebrisThrowVy(b))) {
    b.state = BULLET_FREE;
    return;
  }
  if (DebrisTrailPeriod(b) > 0 && b.frameCount % DebrisTrailPeriod(b) == 0) {
    const int16_t drawAngle = RandomAngle();
    const int16_t layer = afterClearKind ? static_cast<int16_t>(DebrisTrailLayer(b)) : 1;
    SpawnEffect(static_cast<int16_t>(DebrisTrailKind(b)), b.x, b.y, drawAngle, 0, 0.0, layer, 1.0);
  }
}

}  // namespace

void UpdateKind14DebrisEmitterBullet(EnemyBullet& b) { DebrisEmitter(b, false); }
void UpdateKind15DebrisEmitterBullet(EnemyBullet& b) { DebrisEmitter(b, true); }
