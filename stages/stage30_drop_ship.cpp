// Stage 30: the drop ship with its jet and its rockets, and the flyer
// generators.
#include "stages/stage30_drop_ship.h"

#include <cmath>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_parts.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "stages/kit/flyer_generator.h"
#include "stages/kit/jet_platform.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace {

constexpr int16_t kStage30 = 30;

// The ship's body: a deck 192 px wide, 16 px above and below its centre.
constexpr double kDropShipViewMargin = 128;
constexpr int16_t kHitShake = 16;
constexpr int16_t kBounceShake = 4;

// The rockets wait at the ship's centre until their set-up moves them out,
// pointing up and back at it.
const PartTreeRow kDropShipRockets[] = {
    {PartList::kFront, 2, kStage30RocketType, 0, 0, 704, -1, 0},
    {PartList::kFront, 3, kStage30RocketType, 0, 0, 672, -1, 0},
    {PartList::kFront, 4, kStage30RocketType, 0, 0, 640, -1, 0},
};

constexpr JetPartStyle kDropShipJet{.engineTurns = true,
                                    .flameLoopsByAngle = true,
                                    .jetSound = -1,
                                    .goesWithWreck = true};

void SetUpDropShip(Enemy& e) {
  e.frame = kDropShipWholeFrame;
  e.state = ENEMY_ACTIVE;
  e.viewMargin = kDropShipViewMargin;
  if (!SetUpSolidBlock(e, kJetDeckHalfWidth, kJetDeckUp, kJetDeckDown)) return;
  KeepBlockPosition(e);
  // A full part pool frees the ship: then there is no ride.
  if (!BuildJetEngine(e, kStage30JetPartType, kAngleLeft)) return;
  if (!BuildPartTree(e, kDropShipRockets)) return;
  ControlMode = 1;
  e.vx = kDropShipSpeedX;
  e.vy = kDropShipSinkY;
  PlayerX = e.x + kDropShipBoardingX;
  PlayerY = e.y;
  PlayerMoveFlag = 1;
  PlayerAimAngle = PlayerAimTarget = 0;
  SetTileNear(e.mapCol, e.mapRow, kEmptyTile);
}

void LaunchRockets(const Enemy& e) {
  for (int i = 0; i < 3; ++i) {
    if (e.frameCount != kDropShipRocketLaunches[i]) continue;
    EnemyPart* rocket = GetFrontPart(e, kDropShipRocketSlots[i]);
    if (rocket != nullptr && rocket->trigger == kRocketWaiting) rocket->trigger = kRocketFlying;
  }
}

void TakeTheHit(Enemy& e) {
  EnemyPart* rocket = GetFrontPart(e, kDropShipWreckingRocketSlot);
  if (rocket == nullptr || rocket->trigger != kRocketHit) return;
  SpawnMediumExplosion(e.x, e.y, true);
  e.frame = kDropShipDamagedFrame;
  rocket->trigger = kRocketSeen;
  SetSoundEffectLoop(SE_STAGE_0, false);  // the engine dies
  StartScreenShake(kHitShake);
}

// The damaged ship falls and bounces on the ground line, each bounce
// taking half its speed.
void FallAndBounce(Enemy& e) {
  TrailJetWreckFire(e, EFFECT_FIREBALL_TINY);
  e.vy += kDropShipFall;
  if (e.y < kDropShipGroundY) return;
  e.y = kDropShipGroundY;
  e.vy = -std::abs(e.vy / 2);
  ++DropShipBounces(e);
  StartScreenShake(kBounceShake);
  PlaySoundEffect(SE_STAGE_1);
}

// The third bounce throws the mech forward. It runs once: the ship is
// crashed from then on, though the mech may be a long time in the air.
void ThrowTheMech(Enemy& e) {
  e.y = kDropShipGroundY;
  e.vy = 0;
  SpawnMediumExplosion(e.x, kDropShipGroundY, true);
  StartScreenShake(kHitShake);
  DropShipPhase(e) = kDropShipCrashed;
  PlayerVX = kDropShipThrowVX;
  PlayerVY = kDropShipThrowVY;
  PlayerAirState = 1;
  PlayerMoveFlag = 0;
  PlayerBodyFlag = 0;
  e.state = ENEMY_DESTROYED;  // out of the shots' way; its step runs on
}

void Carry(Enemy& e) {
  PlayerX = e.x;
  PlayerY = e.y - kDropShipRideHeight;
  LaunchRockets(e);
  TakeTheHit(e);
  if (e.frame == kDropShipDamagedFrame) FallAndBounce(e);
  if (ControlMode == 1 && DropShipBounces(e) >= kDropShipThrowBounce) ThrowTheMech(e);
}

// The wreck skids to a stop and blows up; the mech gets its control back
// on the first frame it stands, the view no longer going back past it.
void SkidAndHandOver(Enemy& e) {
  if (e.vx != 0) {
    e.vx = ApproachDouble(e.vx, kDropShipSkidBrake, 0);
    if (e.vx == 0) {
      SpawnLargeExplosion(e.x, e.y, true, 1);
    } else {
      TrailJetWreckFire(e, EFFECT_FIREBALL_TINY);
    }
  }
  if (ControlMode == 1 && PlayerAirState == 0) {
    ControlMode = 0;
    CameraTargetLeft = TruncateToInt(PlayerX) - kDropShipCameraLead;
    CameraBoundLeft = CameraTargetLeft;
  }
}

void SetUpRocket(EnemyPart& part) {
  part.state = PART_ACTIVE;
  part.viewMargin = 64;
  for (const RocketStart& start : kRocketStarts) {
    if (start.slot != part.listSlot) continue;
    part.attachX = start.attachX;
    part.attachY = start.attachY;
  }
  RocketStepX(part) = part.attachX / kRocketFlightFrames;
  RocketStepY(part) = part.attachY / kRocketFlightFrames;
  part.frame = kRocketFirstFrame;
  part.blendMode = kEffectBlendAlpha;
  part.blendValue = 255;
}

void StrikeTheShip(EnemyPart& part) {
  part.trigger = kRocketHit;
  part.frame = -1;
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_FIREBALL_MEDIUM, part.x, part.y, drawAngle, 0, 0.0, 1, 1.0);
  StartScreenShake(kBounceShake);
  PlaySoundEffect(SE_DAMAGE);
  // Only the wrecking rocket stays, for the ship to see its hit.
  if (part.listSlot != kDropShipWreckingRocketSlot) part.state = PART_DESTROYED;
}

}  // namespace

void UpdateStage30DropShip(Enemy& e) {
  if (e.state == ENEMY_SPAWNED) {
    SetUpDropShip(e);
    return;
  }
  if (e.state != ENEMY_ACTIVE && e.state != ENEMY_DESTROYED) return;
  KeepBlockPosition(e);
  if (e.frameCount >= kDropShipHoverFrames) {
    e.x += e.vx;
    e.y += e.vy;
  }
  if (DropShipPhase(e) == kDropShipCarrying) {
    Carry(e);
  } else {
    SkidAndHandOver(e);
  }
}

void UpdateStage30JetFlamePart(EnemyPart& part) { UpdateJetPart(part, kDropShipJet); }

void UpdateStage30RocketPart(EnemyPart& part) {
  if (part.state == PART_CREATED) SetUpRocket(part);
  if (!VanishOrGoOn(part)) return;
  PlacePartOnOwner(part);
  if (part.trigger != kRocketFlying) return;
  part.attachX = ApproachDouble(part.attachX, RocketStepX(part), 0);
  part.attachY = ApproachDouble(part.attachY, RocketStepY(part), 0);
  if (part.frameCount % 3 == 0 && ++part.frame > kRocketLastFrame) part.frame = kRocketFirstFrame;
  if (part.attachX == 0 && part.attachY == 0) StrikeTheShip(part);
}

void RegisterStage30DropShip() {
  RouteStageEnemy(kStage30, kStage30DropShipType, UpdateStage30DropShip);
  RouteStageEnemy(kStage30, kStage30GeneratorType, UpdateFlyerGenerator);
  RouteStagePart(kStage30, kStage30JetPartType, UpdateStage30JetFlamePart);
  RouteStagePart(kStage30, kStage30RocketType, UpdateStage30RocketPart);
}
