// The flight frame of the standard fliers.
#include "enemies/standard/flier_frame.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/terrain.h"

namespace {

// The fliers look down at the mech, within this half angle.
constexpr int16_t kFlierVisionHalf = 192;
constexpr double kFlierTurnStep = 4.0;
// contactMode of a flier that no longer touches the mech.
constexpr int16_t kNoPlayerContact = 3;
// The mech aims at a flier when its aim points less than this from it.
constexpr int16_t kAimedAtTolerance = 16;

// Sides reported by the solid-enemy and terrain tests that face each other:
// a flier caught between them is crushed.
bool AreOppositeSides(int16_t solidSide, int16_t terrainSide) {
  return (solidSide == 1 && terrainSide == 2) || (solidSide == 2 && terrainSide == 1) ||
         (solidSide == 3 && terrainSide == 4) || (solidSide == 4 && terrainSide == 3);
}

}  // namespace

void TurnFlierToward(Enemy& enemy, double x, double y) {
  const int16_t angle = GetAngleTo(enemy.x, enemy.y, x, y);
  enemy.spawnAngle = TurnAngleTowards(angle, enemy.spawnAngle, kFlierTurnStep);
}

double GetFlierApproachHeight(const Enemy& enemy, double slot0, double slot1, double slot2) {
  switch (enemy.slot % 3) {
    case 0:
      return slot0;
    case 1:
      return slot1;
    default:
      return slot2;
  }
}

double GetFlierSide(const Enemy& enemy, double side) { return enemy.slot % 2 == 0 ? side : -side; }

void RunFlierFrame(Enemy& enemy, const FlierFrame& frame) {
  LookForPlayer(enemy, kFlierVisionHalf, kAngleDown);

  // The move of this frame: last frame's velocity plus the knock-back.
  const double startX = enemy.x;
  const double startY = enemy.y;
  const double knockX = CosTable[WrapAngleInt(enemy.knockbackAngle)] * enemy.knockbackSpeed;
  const double knockY = SinTable[WrapAngleInt(enemy.knockbackAngle)] * enemy.knockbackSpeed;
  const double moveX = knockX + enemy.vx;
  const double moveY = knockY + enemy.vy;
  if (enemy.dormant == 0) {
    enemy.vx = enemy.speed * CosOfAngle(enemy.spawnAngle);
    enemy.vy = enemy.speed * SinOfAngle(enemy.spawnAngle);
    // A knock-back against the new heading stops the flier.
    if (enemy.vx * knockX < 0.0 || enemy.vy * knockY < 0.0) enemy.speed = 0.0;
    enemy.x += moveX;
    enemy.y += moveY;
  }

  if (PushEnemyOutOfTerrain(enemy, enemy.speed, 0)) {
    enemy.speed = ApproachDouble(enemy.speed, kPushRecovery, frame.cruiseSpeed);
    if (frame.glow != nullptr) frame.glow->blendValue = 0;
    return;
  }
  if (enemy.dormant != 0) return;
  if (frame.stageClearNoContact != 0 && StageClearFlag != 0) enemy.contactMode = kNoPlayerContact;

  if (frame.phases != nullptr) frame.phases(enemy);

  // Collision: solid enemies first, then the terrain.
  if (enemy.state == ENEMY_ACTIVE) {
    int16_t solidSide = 0;
    int16_t hit = TestAnySolidEnemyPadded(enemy.x, enemy.y, startX, startY, enemy.boxHalfWidth,
                                          enemy.boxUp, enemy.boxDown, solidSide);
    bool destroyed = hit == 9999;
    if (!destroyed) {
      int16_t terrainSide = 0;
      const int16_t terrainHit = TestTerrainBox(enemy.x, enemy.y, startX, startY, false,
                                                enemy.boxHalfWidth, enemy.boxUp, enemy.boxDown,
                                                terrainSide);
      if (terrainHit >= 0) {
        if (hit >= 0 && AreOppositeSides(solidSide, terrainSide)) destroyed = true;
        hit = terrainHit;
      }
    }
    if (!destroyed && hit >= 0 && frame.armedHitDestroys != 0 && enemy.contactDamage > 0) {
      destroyed = true;
    }
    if (destroyed) {
      enemy.state = ENEMY_DESTROYED;
    } else if (hit >= 0) {
      // A point stuck in a block (a code beyond a full turn) bounces as off a wall.
      const int16_t surface = hit > 1024 ? kHitSide : hit;
      enemy.x = startX - moveX;
      enemy.y = startY - moveY;
      enemy.speed = frame.bounceStops != 0 ? 0.0 : enemy.speed / 2.0;
      const int16_t heading = ReflectAngle(
          WrapAngleInt(static_cast<int16_t>(TruncateToInt(enemy.spawnAngle))), surface);
      enemy.spawnAngle = heading;
      enemy.secondaryAngle = heading;
    }
  }

  if (frame.afterCollision != nullptr && enemy.state == ENEMY_ACTIVE) frame.afterCollision(enemy);
  enemy.frame = static_cast<int16_t>((enemy.frameCount / 2) % 4);
}

bool IsMechAimingAt(const Enemy& enemy) {
  const int16_t toFlier = GetAngleTo(PlayerAimX(), PlayerAimY(), enemy.x, enemy.y);
  return std::abs(GetAngleDifferenceInt(toFlier, PlayerAimAngle)) < kAimedAtTolerance;
}
