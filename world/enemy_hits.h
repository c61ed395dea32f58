// The hit tests every enemy-side collision goes through, the damage an enemy
// takes and the knock-back a contact gives the mech.
//
// A hit value is 16 bits: kNoHit (-99) for no hit, anything else a hit that
// carries the target's hit points or a contact damage. Shots and the
// enemy-against-enemy tests count a hit at -1 or more, player contact at 0 or
// more. So a target with hit points -1 stops shots without being damaged,
// and one below -1 (a solid block carries -99) lets shots pass.
//
// An enemy whose push-out found both probes inside walls (IsUntouchable) is
// touched by nothing. Point tests end a circle list at its first negative
// radius; the swept tests of enemies and parts and the enemy-against-enemy test at the
// first radius below 1, the swept test of missiles at the first radius of 0
// or below.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "world/enemy_pools.h"

// Lies fully inside walls: the push-out's last measurement found both probes
// in full blocks and the push still runs at full strength. The ±2 a set-up
// gives before any measurement does not count, so an enemy that never runs
// the push-out can always be hit.
inline bool IsUntouchable(const Enemy& enemy) {
  return enemy.insideWalls == 1 && HasFullPushOut(enemy);
}

// x offset of circle i with the facing's sign applied (offsets are written
// for the left-facing pose; `facing` 2 or 3 mirrors them).
int32_t GetEnemyCircleOffsetX(const Enemy& enemy, int16_t index);
int32_t GetEnemyPartCircleOffsetX(const EnemyPart& part, int16_t index);
// Centre of circle i, turned by `bodyAngle` (`drawAngle`) about
// (x, y + visualOffsetY).
double GetEnemyCircleX(const Enemy& enemy, int16_t index);
double GetEnemyCircleY(const Enemy& enemy, int16_t index);
double GetEnemyPartCircleX(const EnemyPart& part, int16_t index);
double GetEnemyPartCircleY(const EnemyPart& part, int16_t index);

// The enemy's own circles against a circle: false for a radius of 0 or less,
// a state other than ACTIVE or a solid block. Each tested circle's centre and
// radius go to the out values; it stops at the first touch.
bool HitTestEnemyCircles(double x, double y, int16_t radius, const Enemy& enemy, double& hitX,
                         double& hitY, int16_t& hitRadius);
// How far an enemy's circles can reach from the point they turn about,
// whichever way it is turned: a circle's centre lies within |offset x| +
// |offset y| of it on either axis. A quick test that places no circle.
struct EnemyCircleReach {
  double x = 0, y = 0;  // the turning point
  int32_t reach = 0;
  // True when the circle (x, y, radius) lies too far for any of the enemy's
  // circles to touch it: then HitTestEnemyCircles finds nothing. One unit of
  // slack covers the rounding of the turned centres.
  bool Excludes(double cx, double cy, int16_t radius) const {
    const double far = reach + radius + 1.0;
    return !(std::fabs(cx - x) < far) || !(std::fabs(cy - y) < far);
  }
};
inline EnemyCircleReach GetEnemyCircleReach(const Enemy& enemy) {
  EnemyCircleReach r;
  r.x = enemy.x;
  r.y = enemy.y + enemy.visualOffsetY;
  for (int16_t i = 0; i < kEnemyHitCircles && enemy.hitRadius[i] >= 0; ++i) {
    const int32_t extent = std::abs(int32_t{enemy.hitOffsetX[i]}) +
                           std::abs(int32_t{enemy.hitOffsetY[i]}) + enemy.hitRadius[i];
    if (extent > r.reach) r.reach = extent;
  }
  return r;
}
// The body, then the parts of the back and front lists. mode 1 = player
// contact (body when contactMode is 1-2), else shots and enemies (body when
// contactMode is 2 or more). wantHp 1 reports the enemy's hit points (parts:
// the armour parts, damageMode 0 or less, hit by shots), otherwise contact
// damage (parts: with crushTest those that `crushes`, else shotTestMode
// 1-2). partIndex gets the pool index of a touched part, -1 otherwise.
int16_t HitTestEnemyAndParts(uint8_t mode, double x, double y, int16_t radius, Enemy& enemy,
                             int16_t& partIndex, uint8_t wantHp, double& hitX, double& hitY,
                             int16_t& hitRadius, uint8_t crushTest);
// The segment from (startX, startY) to (endX, endY), the circles grown by
// radius: the body (ACTIVE, not a solid block, contactMode 2 or more), then
// the ACTIVE, placed armour parts hit by shots. On a hit the end moves back to
// the hit point and the enemy's hit points are reported.
int16_t SweepTestEnemyAndParts(double& endX, double& endY, double startX, double startY,
                               int16_t radius, Enemy& enemy);
// The mech's three circles around (playerX, playerY) against the enemy (not
// while the mech's death count runs, only for an ACTIVE body that is no solid
// kind); the first contact value of 0 or more. partIndex as above.
int16_t HitTestPlayerAgainstEnemy(double playerX, double playerY, Enemy& enemy,
                                  int16_t& partIndex);
// The circles and then the contact box against the mech; a contact gives the
// knock-back and reports its damage, no contact -1.
int16_t CheckPlayerEnemyContact(double playerX, double playerY, Enemy& enemy);
// The push a contact gives the mech (away from the enemy, or the enemy's own
// push direction) and the recoil it gives the enemy. part, when given, is the
// moving object whose motion may strengthen the push.
void ComputeContactKnockback(double playerX, double playerY, Enemy& enemy, EnemyPart* part,
                             int16_t damage);
// Both ACTIVE, the other no solid kind: one of the first's circles touches the
// other (with crushTest its crushing parts count).
bool IsEnemyTouchingEnemy(Enemy& enemy, Enemy& other, uint8_t crushTest);

bool IsPlayerTouchingEnemyMissile(const EnemyMissile& missile);
// An ACTIVE (flying) missile's hit points at the first touch, else kNoHit.
int16_t HitTestEnemyMissileCircles(double x, double y, int16_t radius, const EnemyMissile& missile,
                                   double& hitX, double& hitY, int16_t& hitRadius);
// All four circles whatever the missile's state.
int16_t SweepTestEnemyMissile(double& endX, double& endY, double startX, double startY,
                              int16_t radius, const EnemyMissile& missile);
// A part's hit points at the first touch, or kNoHit when its owner is
// untouchable or the part is not ACTIVE, mid-turn or unplaced.
int16_t HitTestEnemyPartCircles(double x, double y, int16_t radius, const EnemyPart& part,
                                double& hitX, double& hitY, int16_t& hitRadius);
// A part's circles placed once, for the many tests of a part that does not
// move meanwhile (the shots of a pass against it).
struct PlacedPartCircles {
  int16_t count = 0;
  double x[kEnemyPartHitCircles] = {};
  double y[kEnemyPartHitCircles] = {};
};
PlacedPartCircles PlacePartCircles(const EnemyPart& part);

// An enemy's own circles and those of the armour parts it pays for, placed at
// their first test and kept for the rest of the shots of a pass (neither
// moves while the shots are tried). Past kArmour parts the others are placed
// at each test.
struct PlacedShotTarget {
  static constexpr int kArmour = 8;
  bool bodyPlaced = false;
  int16_t bodyCount = 0;
  double bodyX[kEnemyHitCircles] = {};
  double bodyY[kEnemyHitCircles] = {};
  int16_t armourCount = 0;
  const EnemyPart* armour[kArmour] = {};
  PlacedPartCircles armourCircles[kArmour];
};
// A missile's circles placed once, for the shots tried against a missile
// that does not move meanwhile.
struct PlacedMissileCircles {
  int16_t count = 0;
  double x[kEnemyMissileHitCircles] = {};
  double y[kEnemyMissileHitCircles] = {};
};
PlacedMissileCircles PlaceMissileCircles(const EnemyMissile& missile);
// HitTestEnemyMissileCircles with the missile's circles as placed.
int16_t HitTestPlacedMissileCircles(double x, double y, int16_t radius, const EnemyMissile& missile,
                                    const PlacedMissileCircles& circles, double& hitX, double& hitY,
                                    int16_t& hitRadius);

// HitTestEnemyAndParts(0, x, y, radius, enemy, partIndex, 1, hitX, hitY,
// hitRadius, 0), the test of one ring of a mech's shot, with the circles
// placed as `placed` keeps them.
int16_t HitTestPlacedShotTarget(double x, double y, int16_t radius, Enemy& enemy,
                                PlacedShotTarget& placed, int16_t& partIndex, double& hitX,
                                double& hitY, int16_t& hitRadius);
// HitTestEnemyPartCircles with the part's circles as placed.
int16_t HitTestPlacedPartCircles(double x, double y, int16_t radius, const EnemyPart& part,
                                 const PlacedPartCircles& circles, double& hitX, double& hitY,
                                 int16_t& hitRadius);
int16_t SweepTestEnemyPart(double& endX, double& endY, double startX, double startY,
                           int16_t radius, const EnemyPart& part);
// The part against the mech's three circles (a proximity sensor of part
// behaviours): the part's hit points at the first touch of -1 or more.
int16_t HitTestPlayerAgainstEnemyPart(const EnemyPart& part);
bool HitTestEnemyBulletCircles(double x, double y, int16_t radius, const EnemyBullet& bullet);

// Nothing for an enemy that cannot be damaged (hp below 0) or a damage of 0 or
// less. Else the hit points drop with a hit sound; the enemy flashes while it
// lives on, and at 0 or below is destroyed (state 3) and scores.
void DamageEnemy(Enemy& enemy, int32_t damage);
