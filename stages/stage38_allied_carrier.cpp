// Stage 38's allied carrier: its wait left of the view, its flight, its
// main gun's flashes and shots, its jet flames, the rocket bomb it drops
// and the bomb's big explosion that breaks the fortress wall.
#include "stages/stage38_allied_carrier.h"

#include <algorithm>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/stage38_background_battle.h"
#include "stages/stage38_set.h"
#include "world/draw_calls.h"
#include "world/enemy_spawn.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

// The big explosion's spawn code: in the foreground.
constexpr int32_t kBigExplosionCode = SpawnCode(3, 29);

// The ally type-26 variants past the carrier: its main gun's flashes, up
// to their last picture, and its shots.
constexpr int16_t kMainGunShotVariant = 11;
constexpr int16_t kLastFlashPicture = 10;

// ---- the carrier, its main gun and its bomb -------------------------------------------

constexpr double kCarrierSpeed = 8;
constexpr double kCarrierY = 600;
constexpr int32_t kSinkFrames = 200;
constexpr int32_t kBombDropFrame = 50;
constexpr int16_t kClimbAngle = 900;
constexpr double kMainGunShotSpeed = 28;
constexpr double kCarrierMarginBehind = 96;

// The jet flame behind, the bomb under it, the bomb's rocket flame.
constexpr PartTreeRow kCarrierParts[] = {
    {PartList::kBack, 0, kStage38JetFlamePartType, -120, -13, 512, -1, 0},
    {PartList::kBack, 2, kStage38BombPartType, 0, 0, 0, -1, 0},
    {PartList::kBack, 1, kStage38JetFlamePartType, 0, 0, 0, 2, 0},
};

void SetUpCarrier(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  e.viewMargin = 128;
  e.despawnMargin = -1;
  e.viewDivisor = 1;
  e.speed = kCarrierSpeed;
  if (!BuildPartTree(e, kCarrierParts)) return;
  e.y = kCarrierY;
  e.bodyAngle = 0;
  e.spawnAngle = 0;
  UnitVariant(e) = kStage38CarrierVariant;
  UnitFireCount(e) = GameRandom() % 64;
}

void FlyCarrier(Enemy& e) {
  e.vx = e.speed * CosTable[WrapAngleInt(static_cast<int16_t>(e.spawnAngle))];
  e.vy = e.speed * SinTable[WrapAngleInt(static_cast<int16_t>(e.spawnAngle))];
  switch (e.subState) {
    case STAGE38_CARRIER_CRUISE:
      ++CarrierPhaseFrames(e);
      if (e.x > kStage38CarrierHaltX) e.subState = STAGE38_CARRIER_BRAKE;
      break;
    case STAGE38_CARRIER_BRAKE:
      ++CarrierPhaseFrames(e);
      e.speed = ApproachDouble(e.speed, 0.1, 0);
      if (e.speed == 0) {
        CarrierPhaseFrames(e) = 0;
        e.subState = STAGE38_CARRIER_SINK;
      }
      break;
    case STAGE38_CARRIER_SINK:
      e.spawnAngle = 256;
      e.speed = ApproachDouble(e.speed, 0.01, 0.2);
      ++CarrierPhaseFrames(e);
      if (CarrierPhaseFrames(e) > kSinkFrames) {
        e.spawnAngle = kClimbAngle;
        e.subState = STAGE38_CARRIER_CLIMB;
        PlaySoundEffect(SE_STAGE_0);
      }
      break;
    case STAGE38_CARRIER_CLIMB:
      e.speed = ApproachDouble(e.speed, 0.2, kCarrierSpeed);
      break;
    default:
      break;
  }
  e.x += e.vx;
  e.y += e.vy;
}

void RunCarrier(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpCarrier(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  // It waits just left of the view, its clock held, until the wall calls it.
  if (StageEventFlags[0] < kStage38CarrierCalled) {
    e.x = -CameraX - (e.viewMargin + kCarrierMarginBehind);
    e.frameCount = 0;
    return;
  }
  if (e.frameCount == 1) PlaySoundEffect(SE_STAGE_0);
  FlyCarrier(e);
  if (e.subState < STAGE38_CARRIER_SINK && e.frameCount % 5 == 4) {
    Stage38SpawnInBand(kStage38AllyUnitCode, e.x + 83, e.y - 6, 0, kStage38CarrierVariant + 1, true);
  }
  Stage38ArmDespawnWhenSeen(e);
  if (IsOffScreenX(e.x, e.despawnMargin, 1)) e.state = ENEMY_FREE;
}

void RunMainGunFlash(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 96;
    e.despawnMargin = -1;
    e.drawScale = 180;
    Stage38SpawnInBand(kStage38AllyUnitCode, e.x, e.y, 0, kMainGunShotVariant, true);
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  if (e.frameCount % 3 == 0) ++e.frame;
  if (e.frame > kLastFlashPicture) e.state = ENEMY_FREE;
}

// A main-gun shot flies to the arena's right edge; the furthest x any has
// reached is where the trooper robots are destroyed.
void RunMainGunShot(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.viewMargin = 96;
    e.despawnMargin = -1;
    e.speed = kMainGunShotSpeed;
    PlaySoundEffect(SE_RIFLE);
    e.drawScale = 180;
    return;
  }
  if (e.state != ENEMY_ACTIVE) return;
  e.x += kMainGunShotSpeed;
  StageScratch[kStage38MainGunReach] = std::max(StageScratch[kStage38MainGunReach], e.x);
  if (e.x > kStage38ArenaRight) e.state = ENEMY_FREE;
}

}  // namespace

void UpdateStage38AllyTrooper(Enemy& e) {
  // The variant is the spawn parameter until the set-up keeps it.
  const int32_t variant = e.state == ENEMY_SPAWNED ? e.frame : UnitVariant(e);
  if (variant < kStage38CarrierVariant) {
    RunStage38AllyUnit(e);
  } else if (variant == kStage38CarrierVariant) {
    RunCarrier(e);
  } else if (variant == kMainGunShotVariant) {
    if (e.state == ENEMY_SPAWNED) UnitVariant(e) = kMainGunShotVariant;
    RunMainGunShot(e);
  } else {
    if (e.state == ENEMY_SPAWNED) UnitVariant(e) = variant;
    RunMainGunFlash(e);
  }
}

void UpdateStage38BigExplosion(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    e.state = ENEMY_ACTIVE;
    e.contactMode = 0;
    e.viewMargin = 100;
    e.despawnMargin = -1;
    e.frame = 0;
    e.bodyAngle = RandomAngle();
  }
  if (e.state != ENEMY_ACTIVE) return;
  StartScreenShake(4);
  if (e.frameCount % 6 == 0) ++e.frame;
  if (e.frame > 2 && StageEventFlags[0] < kStage38WallBreaking) {
    StageEventFlags[0] = kStage38WallBreaking;
  }
  if (e.frame > 11) e.state = ENEMY_FREE;
}

// ---- the carrier's jet flames and its bomb ------------------------------------------------

namespace {

// A jet flame's pictures: 0, 1, 2, 3 from hidden, then 2-3 over and over.
void AnimateJetFlame(EnemyPart& part) {
  if (part.frameCount % 3 != 0) return;
  ++part.frame;
  if (part.frame > 3) part.frame = 2;
}

}  // namespace

void UpdateStage38JetFlamePart(EnemyPart& part) {
  if (part.state == PART_CREATED) {
    part.state = PART_ACTIVE;
    part.viewMargin = 64;
    part.blendMode = kRecordBlendAdditive;
    part.blendValue = 255;
    part.drawAngle = 512;
    part.frame = -1;
    part.drawScale = 120;
  }
  if (part.state != PART_ACTIVE || part.owner == nullptr) return;
  if (part.parent != nullptr) {
    // The bomb's rocket: lit only once the bomb has braked.
    part.drawScale = 80;
    PlacePartOnParent(part);
    if (part.parent->trigger > STAGE38_BOMB_BRAKING) AnimateJetFlame(part);
    return;
  }
  PlacePartOnOwner(part);
  switch (part.owner->subState) {
    case STAGE38_CARRIER_CRUISE:
    case STAGE38_CARRIER_BRAKE:
      AnimateJetFlame(part);
      break;
    case STAGE38_CARRIER_SINK:
      // The engine runs down through pictures 4 and 5 and goes out.
      if (part.frameCount % 3 == 0 && part.frame >= 0) {
        ++part.frame;
        if (part.frame > 5) {
          part.attachX += 7;
          part.attachY += 23;
          part.frame = -1;
        }
      }
      break;
    default:
      // It relights pointing down and back for the climb.
      part.drawAngle = 448;
      AnimateJetFlame(part);
      break;
  }
}

void UpdateStage38BombPart(EnemyPart& bomb) {
  if (bomb.state == PART_CREATED) {
    bomb.state = PART_ACTIVE;
    bomb.viewMargin = 32;
    BombSpeed(bomb) = bomb.owner != nullptr ? bomb.owner->speed : 0;
  }
  if (bomb.state != PART_ACTIVE || bomb.owner == nullptr) return;
  if (bomb.trigger == STAGE38_BOMB_CARRIED) {
    PlacePartOnOwner(bomb);
    BombHeading(bomb) = 256;
    BombSpeed(bomb) = 1.6;
    const Enemy& carrier = *bomb.owner;
    if (carrier.subState == STAGE38_CARRIER_SINK && CarrierPhaseFrames(carrier) == kBombDropFrame) {
      bomb.trigger = STAGE38_BOMB_FALLING;
    }
  } else {
    const int16_t heading = WrapAngleInt(BombHeading(bomb));
    bomb.attachX = BombSpeed(bomb) * CosTable[heading];
    bomb.attachY = BombSpeed(bomb) * SinTable[heading];
    bomb.x += bomb.attachX;
    bomb.y += bomb.attachY;
    switch (bomb.trigger) {
      case STAGE38_BOMB_FALLING:
        if (++BombClock(bomb) == 40) bomb.trigger = STAGE38_BOMB_BRAKING;
        break;
      case STAGE38_BOMB_BRAKING:
        BombSpeed(bomb) = ApproachDouble(BombSpeed(bomb), 0.1, 0);
        if (BombSpeed(bomb) == 0) {
          bomb.trigger = STAGE38_BOMB_ROCKET;
          BombHeading(bomb) = 0;
        }
        break;
      default:
        BombSpeed(bomb) = ApproachDouble(BombSpeed(bomb), 0.4, 9.6);
        break;
    }
  }
  if (bomb.x < kStage38BombBurstX) return;
  // At the wall: four big explosions on four frames, gone eight frames on.
  bomb.frame = -1;
  bomb.value0 = 0;
  if (BombBlasts(bomb) == 0) {
    SpawnEnemyBasic(kBigExplosionCode, bomb.x, bomb.y, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  ++BombClock(bomb);
  if (BombClock(bomb) % 4 == 0) ++BombBlasts(bomb);
  if (BombBlasts(bomb) > 2) bomb.state = PART_FREE;
}

void RegisterStage38AlliedCarrier() {
  RouteStageEnemy(kStage38, 26, UpdateStage38AllyTrooper);
  RouteStageEnemy(kStage38, 29, UpdateStage38BigExplosion);
  RouteStagePart(kStage38, kStage38JetFlamePartType, UpdateStage38JetFlamePart);
  RouteStagePart(kStage38, kStage38BombPartType, UpdateStage38BombPart);
}
