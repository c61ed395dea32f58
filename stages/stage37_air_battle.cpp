// Stage 37: the air battle behind the play, the allied mech with its arm
// and jets, the missiles, and the distant enemies they shoot down.
#include "stages/stage37_air_battle.h"

#include <algorithm>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage37_carrier_battle.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/view.h"

// ---- the allied mech -------------------------------------------------------------------------------

namespace {

// One spawn code serves both the arm's missiles and the distant enemies' return fire; the
// parameter passed to Stage37SpawnAt tells them apart.
constexpr int32_t kMissileSpriteCode = SpawnCode(0, kStage37MissileSpriteType);

constexpr double kAllyCruise = 5.6;
constexpr double kAllyDrift = -0.8;
constexpr double kAllyBoost = 6.4;
// Each row pairs an exact frameCount with the arm's new trigger. A nonzero trigger also restarts a
// salvo. The salvo begun at 1460 runs about 72 frames, so its last missiles leave after the 1520
// command has started turning the arm to 0.
constexpr int32_t kArmCommands[4][2] = {{1360, 1}, {1460, 2}, {1520, 0}, {1560, 1}};

void SetUpAllyMech(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = 2;
  SetEnemyHitCircle(e, 0, 40, 0, 0);
  e.viewMargin = 64;
  e.despawnMargin = -1;
  e.speed = kAllyCruise;
  SpawnEnemyPartInBackList(0, kStage37BackgroundJetType, -34, -31, 512, e, nullptr, 0);
  SpawnEnemyPartInFrontList(0, kStage37AllyArmType, 0, 0, 0, e, nullptr, 0);
  e.frame = 4;
  // The mech records its slot here so that leftward missiles can find it in MissileHits.
  StageEventFlags[4] = e.slot;
}

// Commands fire only on exact frame matches, so they are lost if the arm does not exist on that
// frame.
void CommandTheArm(const Enemy& e) {
  EnemyPart* arm = GetFrontPart(e, 0);
  if (arm == nullptr) return;
  for (const auto& command : kArmCommands) {
    if (e.frameCount != command[0]) continue;
    arm->trigger = static_cast<int16_t>(command[1]);
    if (command[1] != 0) {
      Stage37SalvoCount(*arm) = 1;
      Stage37SalvoFired(*arm) = 0;
    }
  }
}

void FlyAllyMech(Enemy& e) {
  CommandTheArm(e);
  // Both checks run in order every frame, so the steps only advance 0, 1, 2. The boost lights the
  // back jet and parks the arm, but does not clear a running salvo count.
  if (e.subState == 0 && e.frameCount > kStage37AllyDriftFrom) e.subState = 1;
  if (e.subState == 1 && e.frameCount > kStage37AllyBoostFrom) {
    e.subState = 2;
    if (EnemyPart* jet = GetBackPart(e, 0)) jet->trigger = 1;
    if (EnemyPart* arm = GetFrontPart(e, 0)) arm->trigger = 0;
  }
  const bool everySecond = e.frameCount % 2 == 0;
  switch (e.subState) {
    case 1:
      // Slowing at 0.05 a frame from 5.6 to -0.8 takes about 128 frames. The frame steps down
      // every second frame while slowing, then back up to 4 once the backward drift is reached.
      e.speed = ApproachDouble(e.speed, 0.05, kAllyDrift);
      if (e.speed == kAllyDrift) Stage37AllyFlownBack(e) = 1;
      if (everySecond) {
        if (Stage37AllyFlownBack(e) == 0 && e.frame > 0) --e.frame;
        if (Stage37AllyFlownBack(e) != 0 && e.frame < 4) ++e.frame;
      }
      break;
    case 2:
      // Accelerating from -0.8 to 6.4 at 0.09 a frame takes about 80 frames.
      e.speed = ApproachDouble(e.speed, 0.09, kAllyBoost);
      if (e.frameCount % 4 == 0 && e.frame < 4) ++e.frame;
      // Gone once well off the view's right edge, measured in the view's
      // coordinates of its layer. (The mech in the play is then always left
      // of it in those same coordinates, so that is not asked again.)
      if (ConvertWorldToScreenX(e.x, e.viewDivisor) > kViewWidth + 2 * e.viewMargin) e.state = ENEMY_FREE;
      break;
    default:
      break;
  }
  e.x += e.speed;
  // The distant enemies read this y when they burst, to pick which way their blasts are thrown.
  StageScratch[2] = e.y;
}

}  // namespace

void UpdateStage37AllyMech(Enemy& e) {
  // The set-up frame does not move the mech.
  if (e.state == ENEMY_SPAWNED) {
    SetUpAllyMech(e);
    return;
  }
  if (e.state == ENEMY_ACTIVE) FlyAllyMech(e);
}

void UpdateStage37AllyMechArmPart(EnemyPart& arm) {
  if (arm.state == PART_CREATED) {
    arm.state = PART_ACTIVE;
    arm.viewMargin = 64;
  }
  if (!VanishOrGoOn(arm)) return;
  PlacePartOnOwner(arm);
  // 992 and 64 lie either side of angle 0. The arm turns toward its rest angle at 6 units a frame.
  const double rest = arm.trigger == 1 ? 992 : arm.trigger == 2 ? 64 : 0;
  arm.drawAngle = TurnAngleTowards(rest, arm.drawAngle, 6);
  if (Stage37SalvoCount(arm) == 0) return;
  // The count starts at 1, so shots leave at counts 6, 12 and so on. That makes 12 missiles, one
  // every 6 frames, over about 72 frames.
  if (Stage37SalvoCount(arm)++ % 6 != 0) return;
  // Missiles start 62 px out along the arm, at its drawn angle.
  const double x = arm.x + 62 * CosOfAngle(arm.drawAngle);
  const double y = arm.y + 62 * SinOfAngle(arm.drawAngle);
  Stage37SpawnAt(kMissileSpriteCode, x, y, TruncateToInt(arm.drawAngle), kStage37AllyMissile);
  if (++Stage37SalvoFired(arm) >= kStage37SalvoMissiles) Stage37SalvoCount(arm) = 0;
}

void UpdateStage37BackgroundJetPart(EnemyPart& jet) {
  if (jet.state == PART_CREATED) {
    jet.state = PART_ACTIVE;
    // The frame a jet is created with picks its kind: 8 flickers between frames 8 and 9, and any
    // other value cycles frames 0-3 and can boost.
    Stage37PieceParam(jet) = jet.frame;
    jet.blendMode = kEffectBlendAdditive;
    jet.blendValue = 255;
    jet.viewMargin = Stage37PieceParam(jet) == 8 ? 24 : 64;
  }
  if (!VanishOrGoOn(jet)) return;
  PlacePartOnOwner(jet);
  if (Stage37PieceParam(jet) == 8) {
    if (jet.frameCount % 2 == 0) jet.frame = jet.frame == 8 ? 9 : 8;
    return;
  }
  if (jet.trigger <= 0) {
    if (jet.frameCount % 2 == 0) jet.frame = (jet.frame + 1) % 4;
    return;
  }
  // The boost: the long flame lights up, then the after-burner cycles.
  if (jet.frame < 4) {
    jet.frame = 4;
    jet.viewMargin = 256;
  }
  // The long flame steps frames 4-7 every 6 frames, taking about 24 frames. After that frames
  // 12-15 cycle every 2 frames, and the view margin shrinks from 256 to 128.
  if (jet.frame < 12) {
    if (jet.frameCount % 6 == 0 && ++jet.frame > 7) {
      jet.frame = 12;
      jet.viewMargin = 128;
    }
  } else if (jet.frameCount % 2 == 0 && ++jet.frame > 15) {
    jet.frame = 12;
  }
}

// ---- background missiles and distant enemies ---------------------------------------------------------

namespace {

constexpr int16_t kMissileRadius = 5;
constexpr int32_t kMissileLastFrame = 11;

// Angles outside 256-768 count as rightward.
bool FliesRight(double angle) { return angle > 768 || angle < 256; }

// A rightward missile finds the first distant enemy it touches in their
// slot range; a leftward one only the allied mech, and only when the slot
// it knows holds the mech.
bool MissileHits(Enemy& m) {
  if (FliesRight(m.spawnAngle)) {
    // This slot range only ever widens. Freed or reused slots inside it are skipped by the state
    // and type check.
    const int32_t first = std::max<int32_t>(StageEventFlags[1], 0);
    const int32_t last = std::min<int32_t>(StageEventFlags[2], kEnemyPoolSize - 1);
    for (int32_t slot = first; slot <= last; ++slot) {
      Enemy& target = EnemyPool[slot];
      if (target.state != ENEMY_ACTIVE || target.type != kStage37DistantEnemyType) continue;
      if (!IsCircleOverlapping(m.x, m.y, kMissileRadius, target.x, target.y, target.hitRadius[0])) {
        continue;
      }
      // Marking the target destroyed hands it to FallBurning on its next update.
      target.state = ENEMY_DESTROYED;
      return true;
    }
    return false;
  }
  const int16_t slot = StageEventFlags[4];
  if (slot < 0 || slot >= kEnemyPoolSize) return false;
  const Enemy& mech = EnemyPool[slot];
  if (mech.state != ENEMY_ACTIVE || mech.type != kStage37AllyMechType) return false;
  // A hit only bursts the missile; the mech itself is left untouched.
  return IsCircleOverlapping(m.x, m.y, kMissileRadius, mech.x, mech.y, mech.hitRadius[0]);
}

void SetUpMissile(Enemy& m) {
  m.state = ENEMY_ACTIVE;
  m.viewDivisor = 2;
  m.viewMargin = 32;
  m.despawnMargin = -1;
  // The spawn parameter arrives in frame, so it must be read before frame is reset below.
  const bool fromAlly = m.frame == kStage37AllyMissile;
  m.drawScale = fromAlly ? 120 : 80;
  m.speed = fromAlly ? 14 : 11.6;
  m.vx = m.speed * CosOfAngle(m.spawnAngle);
  m.vy = m.speed * SinOfAngle(m.spawnAngle);
  m.bodyAngle = TruncateAndWrapAngle(m.spawnAngle);
  m.frame = 0;
  PlaySoundEffect(kStage37MissileLaunchSound);
}

void FlyMissile(Enemy& m) {
  if (m.frame < 3) ++m.frame;
  if (MissileHits(m)) {
    m.state = ENEMY_DESTROYED;
    return;
  }
  m.x += m.vx;
  m.y += m.vy;
  // For its first 320 frames a missile is never freed. After that it is freed 4 view margins, 128
  // px, beyond the edge it flies toward.
  if (m.frameCount <= 320) return;
  const int screenX = ConvertWorldToScreenX(m.x, m.viewDivisor);
  if ((FliesRight(m.spawnAngle) && screenX > kViewWidth + 4 * m.viewMargin) ||
      (!FliesRight(m.spawnAngle) && screenX < -4 * m.viewMargin)) {
    m.state = ENEMY_FREE;
  }
}

}  // namespace

void UpdateStage37BackgroundMissileSprite(Enemy& m) {
  switch (m.state) {
    case ENEMY_SPAWNED:
      SetUpMissile(m);
      break;
    case ENEMY_ACTIVE:
      FlyMissile(m);
      break;
    case ENEMY_DESTROYED:
      // Resetting frameCount aligns the every-4th-frame steps. For example, a burst from frame 3
      // steps to 12 in nine steps, about 36 frames, and then frees the missile.
      m.frameCount = 0;
      m.state = ENEMY_WRECK_FALLING;
      Stage37DriftingBlast(kArea4TinyBlastCode, m.x, m.y, 0);
      break;
    case ENEMY_WRECK_FALLING:
      if (m.frameCount % 4 == 0 && ++m.frame > kMissileLastFrame) m.state = ENEMY_FREE;
      break;
    default:
      break;
  }
}

namespace {

void SetUpDistantEnemy(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewDivisor = 2;
  e.viewMargin = 40;
  e.despawnMargin = -1;
  e.speed = -5.6;
  SetEnemyHitCircle(e, 0, 29, 0, 0);
  SpawnEnemyPartInBackList(0, kStage37BackgroundJetType, 0, -14, 0, e, nullptr, 8);
  // Each new distant enemy widens the slot range that rightward missiles search.
  StageEventFlags[1] = std::min(StageEventFlags[1], e.slot);
  StageEventFlags[2] = std::max(StageEventFlags[2], e.slot);
}

void FlyDistantEnemy(Enemy& e) {
  e.x += e.speed;
  // The slot staggers the volleys. Slot 7 first fires at frame 1287 and then every 64 frames, at
  // an angle of 510-514 with parameter 0, so its missiles fly slower and smaller.
  if (e.frameCount > kStage37DistantFireAfter && e.frameCount % 64 == e.slot % 60) {
    const int32_t angle = 510 + GameRandom() % 5;
    Stage37SpawnAt(kMissileSpriteCode, e.x - 33, e.y - 8, angle, 0);
  }
}

// Shot down: it falls burning and bursts after 64 frames, the blast thrown
// away from the allied mech's height.
void FallBurning(Enemy& e) {
  // The count is read before it is incremented, so the sound plays on the first falling frame
  // only. The burst comes once the count reaches 64.
  const int32_t frames = Stage37FramesSinceHit(e)++;
  if (frames == 0) PlaySoundEffect(kStage37DistantDownSound);
  e.x += e.speed;
  e.y += e.vy;
  // The fall accelerates by 0.12 px a frame on each frame.
  e.vy += 0.12;
  Stage37DriftingBlastNear(e.frameCount % 2 == 0 ? kArea4TinyBlastCode : kArea4SmallBlastCode, e.x, e.y, 3, 0);
  if (frames < kStage37DistantFallFrames) return;
  Stage37DriftingBlast(kArea4MediumBlastCode, e.x, e.y, 0);
  for (int i = 0; i < 8; ++i) {
    const int32_t r = GameRandom() % 33;
    const int32_t r1 = GameRandom() % 33;
    const int32_t r2 = GameRandom() % 5;
    // Each of the eight blasts lands within 16 px of the wreck. Its angle lies on one side of 512
    // or the other, depending on whether the allied mech's y is greater than the wreck's.
    const int32_t angle = (StageScratch[2] > e.y ? 492 : 528) + r2;
    Stage37SpawnAt(kArea4SmallBlastCode, e.x + r - 16, e.y + r1 - 16, angle, 0);
  }
  e.state = ENEMY_FREE;
}

}  // namespace

void UpdateStage37DistantEnemy(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpDistantEnemy(e);
      break;
    case ENEMY_ACTIVE:
      FlyDistantEnemy(e);
      break;
    case ENEMY_DESTROYED:
      FallBurning(e);
      break;
    default:
      break;
  }
}
