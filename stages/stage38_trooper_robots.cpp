// Stage 38's trooper robots: their legs and grenade gun, their walk to
// where their grenades reach the mech, and their end at the main gun's
// reach or as the wall breaks.
#include "stages/stage38_trooper_robots.h"

#include "core/angles.h"
#include "core/sound.h"
#include "enemies/enemy_update.h"
#include "enemies/part_tree.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "enemies/standard/ground_walker.h"
#include "stages/stage38_set.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"

namespace {

constexpr int16_t kLegPartType = 0;
constexpr int16_t kGrenadeGunPartType = 13;
constexpr int kTrooperGunSlot = 1;

constexpr PartTreeRow kTrooperParts[] = {
    {PartList::kBack, 0, kLegPartType, 0, 8, 256, -1, 0},
    {PartList::kFront, 0, kLegPartType, 0, 8, 768, -1, 0},
    {PartList::kFront, kTrooperGunSlot, kGrenadeGunPartType, 3, -24, 0, -1, 0},
};

void SetUpTrooper(Enemy& e) {
  e.state = ENEMY_ACTIVE;
  SetEnemyHitPoints(e, kStage38TrooperHp, 1);
  e.scoreValue = kStage38TrooperScore;
  static constexpr HitCircleRow kCircles[] = {{19, 2, -15}, {14, 2, 12}, {14, 2, 28}};
  SetHitCircles(e, kCircles);
  SetEnemyBodyBox(e, 2, 16, 40, -1);
  e.contactHalfWidth = 8;
  e.frame = 0;
  e.speed = 0;
  e.viewMargin = 40;
  e.despawnMargin = 80;
  e.y += 16 - e.boxDown;
  InitEnemyFacing(e);
  BuildPartTree(e, kTrooperParts);
}

// It keeps to where its grenades, lobbed at 7.6 px a frame at angle 640,
// come down at the mech's height, alerting itself every frame.
void TrooperStep(Enemy& e) {
  if (StageEventFlags[0] > kStage38CarrierCalled || e.x < StageScratch[kStage38MainGunReach]) {
    e.state = ENEMY_DESTROYED;
    return;
  }
  GroundWalkerStep step;
  step.nearDistance = ComputeBallisticRange(7.6, 640, PlayerY - e.y);
  step.spread = 0;
  step.visionHalfAngle = -1;
  step.alertsItself = 1;
  step.arriveNear = 4;
  step.lastSeenAtTarget = 1;
  step.turn = WalkerTurn::kFour;
  step.turnPeriod = 3;
  step.turnAllowed = GetPartTrigger(GetFrontPart(e, kTrooperGunSlot)) == 0 ? 1 : 0;
  step.fastSpeed = 1.6;
  step.slowSpeed = 1.6;
  step.hintMode = 1;
  step.jumpSpeed = 0;
  RunGroundWalkerStep(e, step);
}

}  // namespace

void UpdateStage38Trooper(Enemy& e) {
  switch (e.state) {
    case ENEMY_SPAWNED:
      SetUpTrooper(e);
      break;
    case ENEMY_ACTIVE:
      TrooperStep(e);
      break;
    case ENEMY_DESTROYED:
      if (!IsOffScreen(e.x, e.y, 40, 1)) SpawnSmallExplosion(e.x, e.y, true);
      e.state = ENEMY_FREE;
      PlaySoundEffect(SE_ENEMY_DEATH1);
      break;
    default:
      break;
  }
}

void RegisterStage38TrooperRobots() { RouteStageEnemy(kStage38, 33, UpdateStage38Trooper); }
