// The flight of the AREA 3 and AREA 4 flyers.
#include "enemies/standard/flyer_motion.h"

#include "core/angles.h"
#include "core/game_state.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_locomotion.h"
#include "world/player.h"
#include "world/terrain.h"

namespace {

// Side codes as the solid-enemy and terrain tests report them: 1 faces 2 and 3 faces 4, so a solid
// enemy on one side and terrain on the other is a squeeze. A solidSide left at 0 matches nothing.
bool AreOppositeSides(int16_t a, int16_t b) {
  return (a == 1 && b == 2) || (a == 2 && b == 1) || (a == 3 && b == 4) || (a == 4 && b == 3);
}

}  // namespace

void CollideFlyer(Enemy& enemy, const FlyerFrame& frame) {
  int16_t solidSide = 0;
  int16_t hit = TestAnySolidEnemyPadded(enemy.x, enemy.y, frame.startX, frame.startY,
                                        enemy.boxHalfWidth, enemy.boxUp, enemy.boxDown, solidSide);
  if (hit >= kHitCrushed) {
    enemy.state = ENEMY_DESTROYED;
  } else {
    int16_t terrainSide = 0;
    const int16_t terrain = TestTerrainBox(enemy.x, enemy.y, frame.startX, frame.startY, false,
                                           enemy.boxHalfWidth, enemy.boxUp, enemy.boxDown,
                                           terrainSide);
    // The terrain's code replaces the solid enemy's for the bounce. A body destroyed here is still
    // sent back by the bounce below.
    if (terrain >= 0) {
      if (AreOppositeSides(solidSide, terrainSide)) enemy.state = ENEMY_DESTROYED;
      hit = terrain;
    }
  }
  // No surface met: the move stands.
  if (hit < 0) return;
  // A body stuck inside a block (a code beyond a full turn) bounces as off a wall.
  const int16_t surface = hit > kAngleUnits ? kHitSide : hit;
  // The body goes back by its whole move from where it started. For example, start x 100 with move
  // +4 gives x 96.
  enemy.x = frame.startX - frame.moveX;
  enemy.y = frame.startY - frame.moveY;
  // The new vx and vy were already set from the old speed, so the halving shows from the next
  // frame on. For example, speed 3.2 becomes 1.6.
  enemy.speed /= 2;
  // The heading is truncated to whole units and wrapped before it is mirrored, so secondaryAngle
  // gets the same whole value.
  enemy.spawnAngle = ReflectAngle(TruncateAndWrapAngle(enemy.spawnAngle), surface);
  enemy.secondaryAngle = static_cast<int16_t>(enemy.spawnAngle);
}

bool FlyBossAlongHeading(Enemy& boss, FlyerFrame& frame) {
  frame.startX = boss.x;
  frame.startY = boss.y;
  const int16_t knockAngle = WrapAngleInt(boss.knockbackAngle);
  const double knockX = CosTable[knockAngle] * boss.knockbackSpeed;
  const double knockY = SinTable[knockAngle] * boss.knockbackSpeed;
  frame.moveX = boss.vx + knockX;
  frame.moveY = boss.vy + knockY;
  // The frame's start and move are filled in even when the boss stays put.
  if (boss.dormant == 1) return false;
  boss.despawnMargin = -1;
  boss.vx = boss.speed * CosOfAngle(boss.spawnAngle);
  boss.vy = boss.speed * SinOfAngle(boss.spawnAngle);
  // A knock-back against the new heading stops the flight.
  if (boss.vx * knockX < 0 || boss.vy * knockY < 0) boss.speed = 0;
  boss.x += frame.moveX;
  boss.y += frame.moveY;
  AlertEnemy(boss);
  return true;
}

void LeanWithFlight(Enemy& boss) {
  if (boss.frameCount % 2 != 0) return;
  // vx -0.35 gives -3.5, truncated to -3, so the target is 1021 before wrapping. Speeds under 0.1
  // px a frame give no lean.
  const double lean = WrapAngle(TruncateToInt(boss.vx * 10) + 1024);
  boss.bodyAngle = TruncateAndWrapAngle(TurnAngleTowards(lean, boss.bodyAngle, 1.0));
}

void RunFlyerMotion(Enemy& enemy, const FlyerMotion& motion, FlyerPhases phases) {
  FlyerFrame frame;
  // Measured from where the flyer stood before it moved this frame.
  frame.angleToPlayerAtStart =
      GetAngleTo(enemy.x, enemy.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
  if (motion.lookHalfAngle >= 0) LookForPlayer(enemy, motion.lookHalfAngle, kAngleDown);
  frame.startX = enemy.x;
  frame.startY = enemy.y;

  // The move is last frame's velocity plus the knock-back of a hit.
  const int16_t knockAngle = WrapAngleInt(enemy.knockbackAngle);
  const double knockX = CosTable[knockAngle] * enemy.knockbackSpeed;
  const double knockY = SinTable[knockAngle] * enemy.knockbackSpeed;
  // The extra move goes only into this frame's move, not into vx and vy, so it does not carry over
  // to later frames.
  frame.moveX = enemy.vx + knockX + motion.extraMoveX;
  frame.moveY = enemy.vy + knockY + motion.extraMoveY;
  if (enemy.dormant == 0) {
    const int16_t heading = TruncateAndWrapAngle(enemy.spawnAngle);
    // Only x is scaled: factor 1.5, heading 0 and speed 2 give vx 3.
    enemy.vx = motion.speedFactorX * CosTable[heading] * enemy.speed;
    enemy.vy = SinTable[heading] * enemy.speed;
    // The distance counts the speed before a knock-back can zero it.
    if (motion.countsDistance == 1) enemy.point1X += enemy.speed;
    // A hit against the way it flies stops it.
    if (enemy.vx * knockX < 0 || enemy.vy * knockY < 0) enemy.speed = 0;
    enemy.x += frame.moveX;
    enemy.y += frame.moveY;
  }

  if (PushEnemyOutOfTerrain(enemy, enemy.speed, 0)) {
    enemy.speed = ApproachDouble(enemy.speed, kPushRecovery, motion.cruiseSpeed);
    return;
  }
  if (enemy.dormant == 1) return;
  // Set again on every frame after the clear.
  if (StageClearFlag == 1 && motion.stopsTouchingAfterClear == 1) enemy.contactMode = 3;

  if (phases != nullptr) phases(enemy, frame);
  // CollideFlyer does not check the state, so it also runs after phases that destroyed the flyer.
  CollideFlyer(enemy, frame);
}
