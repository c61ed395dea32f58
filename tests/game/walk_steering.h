// The steering every whole-stage run builds on: letting go of the keys,
// aiming and firing at the nearest enemy, the marksman's handgun, walking
// right over gaps and walls, and a damaged mech's walk over a repair kit
// lying ahead.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "enemies/enemy_locomotion.h"
#include "enemies/enemy_missiles.h"
#include "enemies/enemy_parts.h"
#include "game/stage_clear_run.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "support/key_codes.h"
#include "world/enemy_hits.h"
#include "world/enemy_pools.h"
#include "world/info_markers.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"

namespace area1_steering {

// The runs' own steering, by its short names here and in the lift and boss
// steering.
using stage_clear_run::FindLiveEnemy;
using stage_clear_run::StageClearSteer;
using stage_clear_run::StandAndFireAt;
using stage_clear_run::WalkOntoLift;
using stage_clear_run::WalkRightAndHop;

// Lets go of every key and the mouse button.
inline void ReleaseKeysAndMouse() {
  platform::SetScriptedKey(kKeyArrowLeft, false);
  platform::SetScriptedKey(kKeyArrowRight, false);
  platform::SetScriptedKey(kKeySpace, false);
  platform::SetScriptedMouse(400, 240, 0);
}

// Points the mouse at a place of the map and holds the fire button.
inline void FireAt(double x, double y) {
  platform::SetScriptedMouse(static_cast<int>(x + CameraX), static_cast<int>(y + CameraY),
                             platform::kMouseLeft);
}

// Fires the gun at the nearest enemy of the two main bands that is in view,
// else straight ahead. With `onlyLevelOrAbove` the gun leaves alone what is
// below the mech's middle and, with nothing to aim at, lets go of the button.
inline void AimAndFireAtTheNearest(bool onlyLevelOrAbove = false) {
  const Enemy* target = nullptr;
  double best = 1e9;
  for (int slot = 188; slot < 388; ++slot) {
    const Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2) continue;
    if (onlyLevelOrAbove && e.y > PlayerY) continue;
    const double sx = e.x + CameraX, sy = e.y + CameraY;
    if (sx < 0 || sx > 640 || sy < 0 || sy > 400) continue;
    const double d = std::abs(e.x - PlayerX) + std::abs(e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target == nullptr && onlyLevelOrAbove) {
    platform::SetScriptedMouse(400, 240, 0);
    return;
  }
  FireAt(target != nullptr ? target->x : PlayerX + 200, target != nullptr ? target->y : PlayerY);
}

// A marksman's handgun: every call the nearest live enemy or missile in the
// view takes a handgun bullet's 32 damage through its hit points, as a shot
// of the player would deal it; the nearest missile in the view first (they blow
// up in the mech's face), else the nearest enemy that can be hurt.
inline void ShootNearestWithTheHandgun() {
  constexpr int kShotDamage = 32;
  auto onScreen = [](double x, double y) { return !IsOffScreen(x, y, 0, 1); };
  EnemyMissile* missile = nullptr;
  double best = 1e9;
  for (EnemyMissile& m : EnemyMissilePool.records) {
    if (m.state != MISSILE_FLYING || !onScreen(m.x, m.y)) continue;
    const double d = std::hypot(m.x - PlayerX, m.y - PlayerY);
    if (d < best) {
      best = d;
      missile = &m;
    }
  }
  if (missile != nullptr) {
    DamageEnemyMissile(*missile, kShotDamage);
    return;
  }
  Enemy* target = nullptr;
  for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kEnemyPoolSize; ++slot) {
    Enemy& e = EnemyPool[slot];
    if (e.state != ENEMY_ACTIVE || e.hp <= 0 || e.contactMode < 2 || !onScreen(e.x, e.y)) continue;
    const double d = std::hypot(e.x - PlayerX, e.y - PlayerY);
    if (d < best) {
      best = d;
      target = &e;
    }
  }
  if (target != nullptr) DamageEnemy(*target, kShotDamage);
}


// ---------------------------------------------------------------- walking

inline bool IsFilledTile(double x, double y) {
  if (x < 0 || y < 0) return false;
  return GetTile(static_cast<int16_t>(x / 32), static_cast<int16_t>(y / 32)) != 0;
}

// Something to stand on anywhere below the mech's feet at x.
inline bool HasFloorBelow(double x) {
  for (double y = PlayerY + PlayerBoxDown; y < MapHeight * 32; y += 32) {
    if (IsFilledTile(x, y)) return true;
  }
  return false;
}

// Walk right; jump at the edge of a gap or at a wall, and burn the jet while
// rising, over a gap or against a wall (let go, the mech drops onto the
// ground below).
inline void WalkRightJumpingGaps(StageClearSteer& steer) {
  platform::SetScriptedKey(kKeyArrowRight, true);
  platform::SetScriptedKey(kKeyArrowLeft, false);
  bool obstacle = false;
  for (double d = 8; d <= 40; d += 8) {
    if (!HasFloorBelow(PlayerX + d)) obstacle = true;
  }
  for (double dy : {-16.0, 0.0, 16.0}) {
    if (IsFilledTile(PlayerX + 20, PlayerY + dy)) obstacle = true;
  }
  if (PlayerAirState == 0) {
    steer.jumpDown = obstacle ? !steer.jumpDown : false;
  } else {
    steer.jumpDown = PlayerVY < 0 || obstacle || !HasFloorBelow(PlayerX);
  }
  platform::SetScriptedKey(kKeySpace, steer.jumpDown);
}


// A damaged mech homes in on a repair kit lying on the floor a little ahead
// (or just behind) when the floor runs unbroken from under the mech to the
// kit and no enemy stands between them: it lets go of the jet, drops and
// walks onto it. Called after a stage's steering, whose keys it keeps while
// no kit is in reach.
inline void WalkOverRepairKitsAhead(StageClearSteer& steer) {
  constexpr double kReachAhead = 320, kReachBehind = 64, kReachAbove = 48, kClose = 8;
  if (PlayerHp >= 200 || PlayerHp <= 0) return;
  for (const ItemPickup& item : ItemPickupPool) {
    if (item.state == 0 || item.type < kSmallRepairItem) continue;
    const double ahead = item.x - PlayerX;
    const double below = item.y - PlayerY;
    if (ahead < -kReachBehind || ahead > kReachAhead || below < -kReachAbove) continue;
    // The kit lies a cell above its floor.
    const double floorY = item.y + 40;
    bool unbroken = true;
    for (double x = std::min(PlayerX, item.x); x <= std::max(PlayerX, item.x); x += 16) {
      if (!IsFilledTile(x, floorY)) unbroken = false;
    }
    if (!unbroken) continue;
    // Nothing standing in the way that the mech would have to hop over.
    bool clear = true;
    for (int slot = kBandFirstSlot[BAND_NORMAL_A]; slot < kBandEndSlot[BAND_NORMAL_B]; ++slot) {
      const Enemy& e = EnemyPool[slot];
      if (e.state != ENEMY_ACTIVE || e.hp <= 0) continue;
      if (e.x > std::min(PlayerX, item.x) - 32 && e.x < std::max(PlayerX, item.x) + 32 &&
          std::fabs(e.y - item.y) < 96) {
        clear = false;
      }
    }
    if (!clear) continue;
    steer.jumpDown = false;
    platform::SetScriptedKey(kKeySpace, false);
    platform::SetScriptedKey(kKeyArrowRight, ahead > kClose);
    platform::SetScriptedKey(kKeyArrowLeft, ahead < -kClose);
    return;
  }
}

}  // namespace area1_steering
