// Awareness and recoil of enemies.
#include "enemies/enemy_ai.h"

#include "core/angles.h"
#include "world/player.h"

void CalmEnemy(Enemy& enemy) {
  if (enemy.awareness == kAwarenessIdle) return;
  enemy.awareness = kAwarenessIdle;
  // A mech exactly level in x counts as to the right, so the enemy faces +1.
  enemy.moveDir = PlayerX < enemy.x ? -1 : 1;
}

void AlertEnemy(Enemy& enemy) {
  if (enemy.awareness == kAwarenessIdle && enemy.blockedDir != 0) enemy.blockedDir = 0;
  enemy.awareness = kAwarenessAlerted;
  // Each call restarts the full 1600 frames, so repeated sightings keep the alert running.
  enemy.alertTimer = kAlertFrames;
  enemy.lastSeenX = PlayerX;
  enemy.lastSeenY = PlayerY;
  enemy.dormant = 0;
}

void DecayKnockback(Enemy& enemy) {
  // For example, a recoil of 0.12 steps to 0.07, then 0.02, then 0.
  enemy.knockbackSpeed = ApproachDouble(enemy.knockbackSpeed, 0.05, 0.0);
}
