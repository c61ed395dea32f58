// The enemy update.
#include "enemies/enemy_update.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_parts.h"
#include "enemies/shot_hits.h"
#include "enemies/shot_reach.h"
#include "enemies/stage_routing.h"
#include "world/enemy_hits.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/world_draw.h"

namespace {

// The item placer: never removed by the scene clean-up or the fall-out rule.
constexpr int32_t kItemPlacerType = 23;
// Bands 1 and 2 hold the enemies of the main play layer.
bool InMainBands(int16_t slot) {
  return slot >= kBandFirstSlot[BAND_NORMAL_A] && slot < kBandEndSlot[BAND_NORMAL_B];
}

int ListCount(int16_t count, int size) {
  if (count < 0) return 0;
  return count < size ? count : size;
}

// The item clean-up: an object of the main layer spawned in or before the
// item clean-up scene goes once it is off screen.
void ApplyItemCleanup(Enemy& enemy) {
  if (ItemCleanupScene > 0 && enemy.viewDivisor == 1 && enemy.spawnScene <= ItemCleanupScene &&
      IsOffScreen(enemy.x, enemy.y + enemy.visualOffsetY, enemy.despawnMargin, 1)) {
    enemy.state = ENEMY_FREE;
  }
}

// The aim point an enemy offers a shot that asks for a target: once per shot
// (every offer of the same point gives the same result), and only while the
// enemy is on screen, alive, not in the foreground band and in sight.
void OfferAimPoint(Enemy& enemy, int16_t slot, int16_t s) {
  if (Shots.beamHitState[s] == 0) return;  // the shot asks for nothing
  if (IsOffScreen(enemy.x, enemy.y, enemy.viewMargin, 1) || enemy.hp <= 0 ||
      slot >= kBandFirstSlot[BAND_FOREGROUND]) {
    return;
  }
  const double aimX = enemy.x + enemy.sightOffsetX;
  const double aimY = enemy.y + enemy.visualOffsetY + enemy.sightOffsetY;
  // A point the shot would not take needs no line of sight.
  if (!WouldTakeBeamHit(s, aimX, aimY)) return;
  if (IsLineBlocked(Shots.x[s], Shots.y[s], aimX, enemy.y + enemy.sightOffsetY)) return;
  RecordBeamHit(s, aimX, aimY);
}

// The mech's shots against the enemy and the armour parts it pays for.
void TestShotsOnEnemy(Enemy& enemy, int16_t slot) {
  // Neither the enemy nor its parts move while the shots are tried.
  const HitBox box = GetEnemyShotBox(enemy);
  PlacedShotTarget placed;
  int16_t slots[kShotPoolSize];
  const int length = GatherShotsToTest(box, slots);
  for (int k = 0; k < length; ++k) {
    const int16_t s = slots[k];
    if (Shots.state[s] != SHOT_ACTIVE) continue;
    if (enemy.partHitGroup >= 0 && Shots.groupId[s] == enemy.partHitGroup) continue;

    if (Shots.beam[s] == 1) {
      double endX = Shots.beamEndX[s];
      double endY = Shots.beamEndY[s];
      const int16_t v =
          SweepTestEnemyAndParts(endX, endY, Shots.x[s], Shots.y[s], Shots.ringRadius[s][0], enemy);
      if (v >= -1 && Shots.hitsEnemies[s] == 1) {
        DamageEnemy(enemy, Shots.damage[s]);
        // A beam that kills its target passes on.
        if (v == -1 || v > Shots.damage[s]) StopBeamAt(s, endX, endY);
      }
      continue;
    }
    if (enemy.state != ENEMY_ACTIVE || Shots.hitsEnemies[s] != 1) continue;

    const bool mayTouch = ShotMayTouch(s, box);
    if (!mayTouch && Shots.beamHitState[s] == 0) continue;  // nothing can come of it
    const RingHit hit = TestShotRingsOn(
        s, mayTouch, box,
        [&enemy, &placed](double x, double y, int16_t radius, double& hx, double& hy, int16_t& hr) {
          int16_t partIndex = -1;
          return HitTestPlacedShotTarget(x, y, radius, enemy, placed, partIndex, hx, hy, hr);
        },
        [&] { OfferAimPoint(enemy, slot, s); });
    if (!hit.Hit()) continue;

    const int16_t d =
        static_cast<int16_t>(TruncateToInt(Shots.damage[s] * Shots.ringFactor[s][hit.firstRing]));
    if (Shots.projectile[s] == 1) {
      // A piercing shot passes through an enemy that the hit kills.
      const bool passes = Shots.piercing[s] == 1 && hit.best != -1 && hit.best <= d;
      if (!passes) Shots.state[s] = SHOT_IMPACT;
      SpawnProjectileHitEffect(s, enemy.hp);
    } else if (Shots.bladeHit[s] == 1) {
      SpawnBladeHitEffect(s, hit.ringX, hit.ringY, hit.ringRadius, hit.circleX, hit.circleY,
                          hit.circleRadius, enemy.hp);
    }
    DamageEnemy(enemy, d);
    AlertEnemy(enemy);
  }
}

// A thrown body dies when it touches another enemy of bands 1 and 2; the
// other is not harmed.
void TestThrownBody(Enemy& enemy) {
  ForEachMainBandSlot([&enemy](Enemy& other) {
    if (enemy.state != ENEMY_ACTIVE) return false;
    if (&other == &enemy || other.state != ENEMY_ACTIVE || other.thrown == 1 ||
        other.contactMode < 2) {
      return true;
    }
    for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 0; ++i) {
      double hx = 0, hy = 0;
      int16_t hr = 0, partIndex = -1;
      if (HitTestEnemyAndParts(0, GetEnemyCircleX(enemy, i), GetEnemyCircleY(enemy, i),
                               enemy.hitRadius[i], other, partIndex, 0, hx, hy, hr, 0) >= -1) {
        enemy.state = ENEMY_DESTROYED;
        break;
      }
    }
    return true;
  });
}

void ApplyDespawnRules(Enemy& enemy, int16_t slot) {
  const double visualY = enemy.y + enemy.visualOffsetY;
  if (CleanupScene > 0 && InMainBands(slot) && enemy.type != kItemPlacerType) {
    if (enemy.spawnScene <= CleanupScene &&
        IsOffScreen(enemy.x, visualY, enemy.despawnMargin, 1)) {
      enemy.state = ENEMY_FREE;
    }
  } else {
    ApplyItemCleanup(enemy);
  }
  // A negative margin means never (IsOutsideMap never reports it).
  if (IsOutsideMap(enemy.x, visualY, enemy.despawnMargin)) enemy.state = ENEMY_FREE;
  if (enemy.despawnMargin >= 0 && FlightMode == 0 && InMainBands(slot) &&
      enemy.type != kItemPlacerType && visualY >= CameraBoundBottom + enemy.despawnMargin) {
    enemy.state = ENEMY_FREE;
  }
}

void UpdateParts(Enemy& enemy, int countA, int countB) {
  for (int i = 0; i < countA; ++i) {
    const int16_t entry = enemy.partListA[i];
    if (EnemyPart* part = GetListedPart(enemy, entry)) UpdateEnemyPart(*part, entry);
  }
  for (int i = 0; i < countB; ++i) {
    const int16_t entry = enemy.partListB[i];
    if (EnemyPart* part = GetListedPart(enemy, entry)) UpdateEnemyPart(*part, entry);
  }
}

// Everything of the update after the release test.
void UpdateLiveEnemy(Enemy& enemy, int16_t slot) {
  DrawEnemy(enemy);

  enemy.carryDX = 0;
  if (enemy.alertTimer > 0) --enemy.alertTimer;
  if (enemy.alertTimer == 0) CalmEnemy(enemy);
  if (enemy.landingStun > 0) --enemy.landingStun;
  DecayKnockback(enemy);

  if (enemy.state == ENEMY_ACTIVE) {
    if (enemy.dormant == 1 && WakeDormantFlag == 1) {
      enemy.dormant = 0;
      enemy.awareness = kAwarenessAlerted;
    }
    if (enemy.dormant == 1 && !IsOffScreen(enemy.x, enemy.y, enemy.despawnMargin, 1)) {
      enemy.dormant = 0;
    }
    if (enemy.dormant == 1) enemy.awareness = kAwarenessIdle;
  }

  if (enemy.state == ENEMY_DESTROYED) {
    // A dying enemy snaps to the side it was turning from.
    if (enemy.facing > 1) {
      enemy.facing = 3;
      enemy.facing6 = 5;
    } else {
      enemy.facing = 0;
      enemy.facing6 = 0;
    }
  }

  enemy.prevX = enemy.x;
  enemy.prevY = enemy.y;
  int countA = ListCount(enemy.partCountA, kEnemyBackParts);
  int countB = ListCount(enemy.partCountB, kEnemyFrontParts);

  if (EnemyBehaviour behaviour = FindEnemyBehaviour(enemy.type)) behaviour(enemy);

  // Parts built by the set-up run in the same frame.
  if (enemy.state == ENEMY_ACTIVE) {
    countA = ListCount(enemy.partCountA, kEnemyBackParts);
    countB = ListCount(enemy.partCountB, kEnemyFrontParts);
  }

  if (enemy.state == ENEMY_ACTIVE && InMainBands(slot) && StageClearFlag == 1) {
    if (IsOutsideMap(enemy.x, enemy.y + enemy.visualOffsetY, enemy.despawnMargin)) {
      enemy.state = ENEMY_FREE;
    } else if (ExitArmedFlag == 1) {
      enemy.state = ENEMY_DESTROYED;
    }
  }

  enemy.wallLeftPrev = enemy.wallLeft;
  enemy.wallRightPrev = enemy.wallRight;
  enemy.wallLeft = 0;
  enemy.wallRight = 0;

  UpdateParts(enemy, countA, countB);

  enemy.frameCount = (enemy.frameCount + 1) % kFrameCountWrap;
  enemy.awareFrames = (enemy.awareFrames + 1) % kFrameCountWrap;
  if (enemy.fireCooldown > 0) --enemy.fireCooldown;

  if (slot < kBandFirstSlot[BAND_NORMAL_A]) {
    ApplyItemCleanup(enemy);
    return;
  }

  if (enemy.awareness == kAwarenessIdle || PlayerDeathCounter != 0) enemy.awareFrames = 0;
  if (enemy.state == ENEMY_ACTIVE && enemy.drawScale == 100.0) TestShotsOnEnemy(enemy, slot);
  enemy.partHitGroup = -1;
  if (enemy.state == ENEMY_ACTIVE && enemy.thrown == 1) TestThrownBody(enemy);
  ApplyDespawnRules(enemy, slot);

  const bool finished = enemy.state == ENEMY_FREE || enemy.state >= ENEMY_WRECK;
  if ((enemy.mustKill == 1 && finished) || (enemy.mustKillHeld && enemy.state == ENEMY_FREE)) {
    EndMustKill(enemy);
  }
  if (enemy.forceDestroy == 1 && enemy.state == ENEMY_ACTIVE) enemy.state = ENEMY_DESTROYED;
}

}  // namespace

void UpdateEnemy(Enemy& enemy, int16_t slot) {
  if (enemy.state == ENEMY_FREE) {
    ReleaseEnemy(enemy);
    return;
  }
  // Outside a pass (an enemy updated on its own) the enemy notes the shots
  // for its parts.
  const bool ownShotPass = !ShotPassOpen;
  if (ownShotPass) OpenShotPass();
  UpdateLiveEnemy(enemy, slot);
  if (ownShotPass) CloseShotPass();
}

// Nothing in an enemy's update makes a shot ACTIVE or moves one, so the
// whole run shares the pass an enemy alone would open for itself; a shot
// stopped by one enemy is passed over by the next, as ever, by its state.
void UpdateEnemySlotRange(int16_t first, int16_t end) {
  OpenShotPass();
  for (int16_t slot = first; slot < end; ++slot) UpdateEnemy(EnemyPool[slot], slot);
  CloseShotPass();
}

void UpdateEnemyRange(double playerX, double playerY, int16_t first, int16_t end) {
  OpenShotPass();
  for (int slot = first; slot < end; ++slot) {
    if (slot >= Band1LowerEnd && slot < Band1Split) slot = Band1Split;
    if (slot >= Band2LowerEnd && slot < Band2Split) slot = Band2Split;
    if (slot >= end || slot >= kEnemyPoolSize) break;
    Enemy& enemy = EnemyPool[slot];
    if (PlayerDeathCounter == 0 && ControlMode == 0 &&
        !IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1)) {
      const int16_t v = CheckPlayerEnemyContact(playerX, playerY, enemy);
      if (v >= 0) {
        if (v > 0 && PlayerHp > 0) {
          DamagePlayer(v, false);
          if (enemy.contactDamage > 0) enemy.state = ENEMY_DESTROYED;
        }
        AlertEnemy(enemy);
      }
    }
    UpdateEnemy(enemy, static_cast<int16_t>(slot));
  }
  CloseShotPass();
}

// ---- set-up routines ----------------------------------------------------------

void SetEnemyPushDirTowardPlayer(Enemy& enemy) {
  if (HasFullPushOut(enemy)) return;
  if (enemy.verticalVariant == 1) {
    enemy.pushOutDir = PlayerY < enemy.y ? -kPushOutFull : kPushOutFull;
  } else {
    enemy.pushOutDir = PlayerX < enemy.x ? -kPushOutFull : kPushOutFull;
  }
}

void InitEnemyFacing(Enemy& enemy) {
  if (std::abs(enemy.moveDir) != 1) enemy.moveDir = PlayerX < enemy.x ? -1 : 1;
  SetEnemyPushDirTowardPlayer(enemy);
  if (enemy.moveDir == -1) {
    enemy.facing = 0;
    enemy.facing6 = 0;
  } else {
    enemy.facing = 3;
    enemy.facing6 = 5;
  }
}

bool TryStartEnemyFireCooldown(Enemy& enemy, int16_t interval, int16_t column) {
  const int32_t c = ScaleByDifficulty(interval, column, false);
  if (enemy.awareFrames < c || enemy.fireCooldown > 0) return false;
  enemy.fireCooldown = static_cast<int16_t>(c);
  return true;
}
