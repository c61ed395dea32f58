// Enemy missiles.
#include "enemies/enemy_missiles.h"

#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "enemies/enemy_locomotion.h"
#include "enemies/shot_hits.h"
#include "enemies/shot_reach.h"
#include "enemies/stage_routing.h"
#include "world/effects.h"
#include "world/enemy_hits.h"
#include "world/enemy_spawn.h"
#include "world/player.h"
#include "world/shots.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/world_draw.h"

namespace {

// The fast missile leaves an energy ball behind (a bullet of the last stage).
constexpr int32_t kFastMissileBulletKind = 21;
constexpr double kFastMissileRange = 400.0;
// Value written to hitFlash when a hit leaves the missile with hit points above zero.
constexpr int16_t kHitFlash = 128;


// Velocity along the truncated heading, then the move.
void FlyAlongHeading(EnemyMissile& m, double factor = 1.0) {
  // The heading is a double, so it is truncated and wrapped to index the angle tables; the
  // velocity is kept in vx and vy because the boost branches move by the previous update's
  // velocity before recomputing it. A factor of 0.5 halves both components, as used while a
  // missile ignites.
  const int16_t a = TruncateAndWrapAngle(m.heading);
  m.vx = CosTable[a] * m.speed * factor;
  m.vy = SinTable[a] * m.speed * factor;
  m.x += m.vx;
  m.y += m.vy;
}

// `frame` + 1 every `every` updates, back to `first` once past `last`.
void LoopFrames(EnemyMissile& m, int every, int32_t first, int32_t last) {
  // frameCount is the per-missile update counter that UpdateEnemyMissile advances after each
  // behaviour runs. With every = 3, first = 4 and last = 7, the picture steps on counts 0, 3, 6
  // and so on, and a step from 7 lands back on 4.
  if (m.frameCount % every != 0) return;
  if (++m.frame > last) m.frame = first;
}

// The common ignition: pictures 0-3 once, then 4-7 in a loop.
void RocketFrames(EnemyMissile& m) { LoopFrames(m, 3, 4, 7); }

// Visibility uses the smaller despawnMargin; the slot itself lives as long as it stays inside
// activeMargin.
bool OnScreen(const EnemyMissile& m) { return !IsOffScreen(m.x, m.y, m.despawnMargin, 1); }

// A puff of the smoke trail every `every` updates, `behind` pixels back.
void SmokeTrail(EnemyMissile& m, int every, int16_t behind) {
  // Puffs are only made while the missile can be seen. The puff's own angle is random, while its
  // place is rotated `behind` pixels back along the missile's drawAngle.
  if (!OnScreen(m) || m.frameCount % every != 0) return;
  const int16_t drawAngle = RandomAngle();
  SpawnEffect(EFFECT_SMOKE_TRAIL, GetRotatedX(m.x, -behind, 0, m.drawAngle),
              GetRotatedY(m.y, -behind, 0, m.drawAngle), drawAngle, 0, 0.0, 1, 1.0);
}

// A radius of 0 marks an unused entry, which BeginFlight skips.
struct Circle {
  int16_t radius, dx, dy;
};

// What a behaviour's set-up gives its missile.
struct MissileSpec {
  // despawnMargin decides whether effects are shown; activeMargin decides whether a launch is
  // allowed and when the slot is freed.
  double despawnMargin, activeMargin;
  int32_t hp;
  Circle circles[3];
  int16_t damage;
};

// The first update: margins, then (unless launched too far outside the view,
// which frees it) FLYING with its hit points, circles and damage at rest. The
// launch sound is the caller's.
bool BeginFlight(EnemyMissile& m, const MissileSpec& spec, double speed) {
  m.despawnMargin = spec.despawnMargin;
  m.activeMargin = spec.activeMargin;
  // The launch is refused against activeMargin, so a missile created far outside the view never
  // flies, and its behaviour returns at once.
  if (IsOffScreen(m.x, m.y, m.activeMargin, 1)) {
    m.state = MISSILE_FREE;
    return false;
  }
  m.state = MISSILE_FLYING;
  m.hp = spec.hp;
  // Starting from rest matters to branches that add vx and vy before recomputing them.
  m.vx = m.vy = 0;
  for (int16_t i = 0; i < 3; ++i) {
    // Entries with radius 0 are not written, so that hit circle slot keeps whatever it held.
    if (spec.circles[i].radius > 0) {
      SetEnemyMissileHitCircle(m, i, spec.circles[i].radius, spec.circles[i].dx,
                               spec.circles[i].dy);
    }
  }
  m.frame = 0;
  m.speed = speed;
  m.damage = spec.damage;
  return true;
}

// The end of every missile: its blast first (a scale of 0 or less: none),
// a small explosion where it can be seen, sound 25, the slot freed.
void Explode(EnemyMissile& m, double blastScale) {
  // A positive scale fires a BLAST shot at the missile's place before the slot is released.
  if (blastScale > 0) SpawnHostileShot(BLAST, m.x, m.y, 0, blastScale);
  if (OnScreen(m)) SpawnTinyExplosion(m.x, m.y);
  PlaySoundEffect(SE_ENEMY_DEATH2);
  // Once free, the next UpdateEnemyMissile call clears the record.
  m.state = MISSILE_FREE;
}

// The used foreground slots, skipping the empty middle of band 3.
template <typename Visit>
void ForEachForegroundObject(Visit visit) {
  // Walks band 3 only, from its first slot to its end. On reaching the gap between Band3LowerEnd
  // and Band3Split it jumps to Band3Split, and it stops at the pool size. A visitor that returns
  // false ends the walk.
  for (int slot = kBandFirstSlot[3]; slot < BandEnd[3]; ++slot) {
    if (slot >= Band3LowerEnd && slot < Band3Split) slot = Band3Split;
    if (slot >= BandEnd[3] || slot >= kEnemyPoolSize) break;
    if (!visit(EnemyPool[slot])) return;
  }
}

// The mech's shots against one flying missile.
void TestShotsOnMissile(EnemyMissile& m) {
  // The missile does not move while the shots are tried: its circles are
  // placed once, with the box that holds them. A ring that cannot reach the
  // box would meet nothing and is not tried.
  const PlacedMissileCircles circles = PlaceMissileCircles(m);
  // One box holds every placed circle, so each shot and ring can be rejected with a cheap test
  // before the circle tests.
  HitBox box;
  for (int i = 0; i < circles.count; ++i) box.Add(circles.x[i], circles.y[i], m.hitRadius[i]);
  for (int16_t s = 0; s < kShotPoolSize; ++s) {
    if (Shots.state[s] != SHOT_ACTIVE) continue;
    // Beam shots are handled here, before the flying-state check below. Their sweep runs from the
    // beam's end point back to the shot's origin.
    if (Shots.beam[s] == 1) {
      double endX = Shots.beamEndX[s];
      double endY = Shots.beamEndY[s];
      const int16_t v =
          SweepTestEnemyMissile(endX, endY, Shots.x[s], Shots.y[s], Shots.ringRadius[s][0], m);
      // A result of -1 or more counts as a touch, and damage is dealt only by beams flagged to hit
      // enemies. The beam is stopped at the end point only when the result is -1 or exceeds the
      // beam's damage; otherwise it runs on.
      if (v >= -1 && Shots.hitsEnemies[s] == 1) {
        DamageEnemyMissile(m, Shots.damage[s]);
        // A beam passes through a missile its hit destroys.
        if (v == -1 || v > Shots.damage[s]) StopBeamAt(s, endX, endY);
      }
      continue;
    }
    // Non-beam shots are only tried against a missile still flying, so one that an earlier shot in
    // this pass destroyed takes no more hits.
    if (m.state != MISSILE_FLYING) continue;

    // reported holds the result of the last touching ring. firstRing stays at kShotRings while no
    // ring has touched.
    int16_t reported = kNoHit;
    int16_t firstRing = kShotRings;
    double ringX = 0, ringY = 0, circleX = 0, circleY = 0;
    int16_t ringRadius = 0, circleRadius = 0;
    // A shot that reaches nowhere near the missile is passed over, unless it
    // asks for a target.
    const bool mayTouch = Shots.hitsEnemies[s] == 1 && ShotMayTouch(s, box);
    // A shot that can neither touch the missile nor ask for a homing target costs nothing more.
    if (!mayTouch && Shots.beamHitState[s] == 0) continue;
    if (Shots.hitsEnemies[s] == 1) {
      // Rings are tried in order and end at the first zero radius, so at most kShotRings are
      // checked.
      for (int16_t r = 0; r < kShotRings && Shots.ringRadius[s][r] != 0; ++r) {
        double cx = 0, cy = 0;
        if (mayTouch) {
          cx = GetRingCentreX(s, r);
          cy = GetRingCentreY(s, r);
        }
        double hx = 0, hy = 0;
        int16_t hr = 0;
        // A ring is hit-tested only when the shot may touch and the ring itself reaches the box;
        // otherwise it yields kNoHit.
        const int16_t v = mayTouch && CircleMayTouch(cx, cy, Shots.ringRadius[s][r], box)
                              ? HitTestPlacedMissileCircles(cx, cy, Shots.ringRadius[s][r], m,
                                                            circles, hx, hy, hr)
                              : kNoHit;
        if (v >= -1) {
          reported = v;
          // The earliest touching ring wins, and its damage factor and hit geometry are used
          // below. Later touches only update reported.
          if (r < firstRing) {
            firstRing = r;
            ringX = cx;
            ringY = cy;
            ringRadius = Shots.ringRadius[s][r];
            circleX = hx;
            circleY = hy;
            circleRadius = hr;
          }
          // A projectile stops at its first touching ring, while blades and other shots keep
          // testing the later rings.
          if (Shots.projectile[s] == 1) break;
        }
        // A homing weapon is offered the missile as a target (the others
        // ask for none, so they skip the line test).
        if (Shots.beamHitState[s] != 0 && OnScreen(m) && m.hp > 0 &&
            !IsLineBlocked(Shots.x[s], Shots.y[s], m.x, m.y)) {
          RecordBeamHit(s, m.x, m.y);
        }
      }
    }
    // No ring touched: no effect and no damage from this shot.
    if (firstRing >= kShotRings) continue;

    // The shot's damage is scaled by the winning ring's factor and truncated; for example, 10 ×
    // 1.5 gives 15.
    const int32_t d = TruncateToInt(Shots.damage[s] * Shots.ringFactor[s][firstRing]);
    if (Shots.projectile[s] == 1) {
      // A piercing shot passes through a missile its hit destroys.
      const bool passes = Shots.piercing[s] == 1 && reported != -1 && reported <= d;
      if (!passes) Shots.state[s] = SHOT_IMPACT;
      // The effect receives the hit points from before this hit, because DamageEnemyMissile runs
      // only afterwards.
      SpawnProjectileHitEffect(s, m.hp);
    } else if (Shots.bladeHit[s] == 1) {
      SpawnBladeHitEffect(s, ringX, ringY, ringRadius, circleX, circleY, circleRadius, m.hp);
    }
    DamageEnemyMissile(m, d);
  }
}

// The first foreground object the missile touches takes its damage.
bool HitForegroundObject(EnemyMissile& m) {
  bool hit = false;
  // The missile does not move while the objects are tried: its circles are
  // placed once.
  double cx[kEnemyMissileHitCircles] = {}, cy[kEnemyMissileHitCircles] = {};
  // Circles are read up to the first negative radius, or all of them.
  for (int16_t i = 0; i < kEnemyMissileHitCircles && m.hitRadius[i] >= 0; ++i) {
    cx[i] = GetRotatedX(m.x, m.hitOffsetX[i], m.hitOffsetY[i], m.drawAngle);
    cy[i] = GetRotatedY(m.y, m.hitOffsetX[i], m.hitOffsetY[i], m.drawAngle);
  }
  ForEachForegroundObject([&](Enemy& object) {
    // Only ACTIVE objects whose contactMode is 2 or 3 can be struck; every other object is passed
    // over and the walk goes on.
    if (object.state != ENEMY_ACTIVE || (object.contactMode != 2 && object.contactMode != 3)) {
      return true;
    }
    const EnemyCircleReach reach = GetEnemyCircleReach(object);
    for (int16_t i = 0; i < kEnemyMissileHitCircles && m.hitRadius[i] >= 0; ++i) {
      // A circle that falls outside the object's reach is skipped without a full circle test.
      if (reach.Excludes(cx[i], cy[i], m.hitRadius[i])) continue;
      double hx = 0, hy = 0;
      int16_t hr = 0;
      if (HitTestEnemyCircles(cx[i], cy[i], m.hitRadius[i], object, hx, hy, hr)) {
        // The first touch destroys the missile and deals its damage to that one object only, and
        // returning false ends the walk.
        m.state = MISSILE_DESTROYED;
        DamageEnemy(object, m.damage);
        hit = true;
        return false;
      }
    }
    return true;
  });
  return hit;
}

// ---- behaviour helpers --------------------------------------------------------

// The rockets that home hard at first, slow to half speed and fly on
// straight once their turn step has run out.
void HomingRocket(EnemyMissile& m, const MissileSpec& spec, double startSpeed, double turn,
                  double decayDivisor, int32_t decayAfter) {
  switch (m.state) {
    case MISSILE_WAITING:
      // The start speed is scaled by difficulty; a refused launch leaves the missile free.
      if (!BeginFlight(m, spec, ScaleSpeedByDifficulty(startSpeed, 1))) return;
      // param0 holds the turn step. param1 is the amount it shrinks by each update, so the step
      // runs out over decayDivisor updates. param2 is half the launch speed.
      m.param0 = ScaleInverseByDifficulty(turn, 1);
      m.param1 = m.param0 / decayDivisor;
      m.param2 = m.speed / 2;
      m.drawAngle = TruncateAndWrapAngle(m.heading);
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    case MISSILE_FLYING:
      // The turn step starts shrinking only after decayAfter updates. For the AREA 1 rocket that
      // means update 80, and it reaches 0 about 160 updates later.
      if (m.frameCount > decayAfter) m.param0 = ApproachDouble(m.param0, m.param1, 0);
      SteerEnemyMissile(m, m.param0);
      // Speed falls toward half the launch speed by a twentieth of that half each update, which
      // takes 20 updates; unscaled, 4.0 falls to 2.0 in steps of 0.1.
      m.speed = ApproachDouble(m.speed, m.param2 / 20, m.param2);
      m.drawAngle = TruncateAndWrapAngle(m.heading);
      RocketFrames(m);
      SmokeTrail(m, 8, 9);
      return;
    case MISSILE_DESTROYED:
      Explode(m, 0);
      return;
    default:
      return;
  }
}

// Which missile flies the two waypoint turns.
enum class Swerver { kArea1, kArea3, kArea4Type2, kArea4Type3 };

void SwervingMissile(EnemyMissile& m, Swerver kind) {
  static constexpr MissileSpec kArea1Spec = {16, 320, 10, {{8, 0, 0}, {8, 8, 0}, {0, 0, 0}}, 32};
  static constexpr MissileSpec kArea3Spec = {24, 512, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  static constexpr MissileSpec kArea4Type2Spec = {24, 256, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  static constexpr MissileSpec kArea4Type3Spec = {16, 256, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  // The two waypoint offsets of each swerve pattern (6: every other pattern).
  static constexpr int16_t kWaypoints[7][2] = {{128, -128}, {-64, 32}, {64, -192}, {144, -48},
                                               {96, -16},   {256, -64}, {16, -48}};
  // AREA 1's values are the defaults; the switch below overrides them for the other kinds.
  const MissileSpec* spec = &kArea1Spec;
  // Cruise after the waypoints: turn step (and its balance column), the
  // number of updates over which it runs out, the cruise speed.
  double turn = 12.8, decay = 240, cruise = 4.4;
  int16_t column = 2;
  double startSpeed = 5.6;
  int smokeEvery = 4;
  int16_t smokeBehind = 9;
  switch (kind) {
    case Swerver::kArea1:
      break;
    case Swerver::kArea3:
      spec = &kArea3Spec, turn = 10.0, column = 1, decay = 160, cruise = 4.0, smokeBehind = 12;
      break;
    case Swerver::kArea4Type2:
      spec = &kArea4Type2Spec, turn = 10.0, column = 1, decay = 80, cruise = 4.0;
      startSpeed = 4.8, smokeBehind = 20;
      break;
    case Swerver::kArea4Type3:
      spec = &kArea4Type3Spec, turn = 10.0, column = 1, decay = 160, cruise = 4.0;
      break;
  }
  const bool area3 = kind == Swerver::kArea3;

  switch (m.state) {
    case MISSILE_WAITING: {
      if (!BeginFlight(m, *spec, startSpeed)) return;
      const int16_t a = TruncateAngle(m.heading);
      // The launcher puts the pattern into the low bits of its angle; the
      // AREA 3 missile draws one.
      const int32_t pattern = area3 ? GameRandom() % 7 : ((a % 64) + 64) % 64;
      m.pattern = pattern;
      m.subPhase = 0;
      // Patterns 0 to 5 have rows of their own; any other pattern uses row 6.
      const int row = pattern >= 0 && pattern <= 5 ? pattern : 6;
      // Waypoints are stored as absolute angles, the launch angle plus each offset, wrapped.
      m.param0 = WrapAngleInt(static_cast<int16_t>(a + kWaypoints[row][0]));
      m.param1 = WrapAngleInt(static_cast<int16_t>(a + kWaypoints[row][1]));
      m.heading = a;
      if (area3) {
        m.drawAngle = 0;  // its picture always points right
      } else {
        // Rounding down to a multiple of 64 removes the pattern bits from the launch direction.
        // The AREA 3 missile keeps its unrounded angle.
        m.heading = (a / 64) * 64;
        m.drawAngle = static_cast<int16_t>(m.heading);
      }
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    }
    case MISSILE_FLYING: {
      bool cruiseBegins = false;
      if (m.subPhase == 0) {
        // The heading turns 8 units per update and must land exactly on the waypoint before the
        // next stage starts.
        m.heading = TurnAngleTowards(m.param0, m.heading, 8);
        if (m.heading == m.param0) m.subPhase = 1;
      } else if (m.subPhase == 1) {
        m.heading = TurnAngleTowards(m.param1, m.heading, 8);
        if (m.heading == m.param1) {
          m.subPhase = 2;
          // The cruise turn step is scaled through the kind's balance column, and param1 makes it
          // run out over `decay` updates.
          m.param0 = ScaleInverseByDifficulty(turn, column);
          m.param1 = m.param0 / decay;
          m.param2 = ScaleSpeedByDifficulty(cruise, 1);
          // On this update the missile neither flies nor steers; it only sets up the cruise.
          cruiseBegins = true;
        }
      }
      if (m.subPhase < 2) {
        FlyAlongHeading(m);
        if (area3) {
          // While swerving, the AREA 3 picture follows the heading only as far as the clamped arc
          // allows.
          const double aim = ClampAngleToArc(m.heading, 960, 64, 0);
          m.drawAngle = TruncateAndWrapAngle(TurnAngleTowards(aim, m.drawAngle, 8));
        }
      } else if (!cruiseBegins) {
        m.param0 = ApproachDouble(m.param0, m.param1, 0);
        // Speed moves toward the cruise speed by an eightieth of it per update. Unscaled, going
        // from 5.6 to 4.4 in steps of 0.055 takes 22 updates.
        m.speed = ApproachDouble(m.speed, m.param2 / 80, m.param2);
        if (area3) {
          // Made for a stage that scrolls right: it homes only within the
          // arc ahead, and at half speed while it ignites.
          const int16_t toPlayer =
              GetAngleTo(m.x, m.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
          const double target = ClampAngleToArc(toPlayer, 896, 128, 0);
          // The missile turns only while the mech has hit points; otherwise it holds its heading.
          if (PlayerHp > 0) m.heading = TurnAngleTowards(target, m.heading, m.param0);
          // frame stays below 4 during the first four ignition pictures, and the missile moves at
          // half speed until then.
          FlyAlongHeading(m, m.frame < 4 ? 0.5 : 1.0);
          m.drawAngle = TruncateAndWrapAngle(TurnAngleTowards(0, m.drawAngle, 8));
        } else {
          SteerEnemyMissile(m, m.param0);
          // Once the AREA 1 missile's turn step is used up, activeMargin shrinks to despawnMargin,
          // so the slot frees as soon as the missile leaves the smaller margin.
          if (kind == Swerver::kArea1 && m.param0 <= 0) m.activeMargin = m.despawnMargin;
        }
      }
      // Every kind except AREA 3 points its picture along its heading.
      if (!area3) m.drawAngle = TruncateAndWrapAngle(m.heading);
      RocketFrames(m);
      SmokeTrail(m, smokeEvery, smokeBehind);
      return;
    }
    case MISSILE_DESTROYED:
      Explode(m, 0);
      return;
    default:
      return;
  }
}

// Launch, stall, home, then boost away to the right.
void StallingMissile(EnemyMissile& m, bool armoured) {
  static constexpr MissileSpec kHeavySpec = {24, 128, 192, {{8, 0, 0}, {8, 8, 0}, {8, 16, 0}}, 56};
  static constexpr MissileSpec kArmouredSpec = {32, 512, 32, {{8, 0, 0}, {8, 8, 0}, {8, 16, 0}}, 32};
  switch (m.state) {
    case MISSILE_WAITING: {
      // Both kinds launch at 4.8, without difficulty scaling.
      if (!BeginFlight(m, armoured ? kArmouredSpec : kHeavySpec, 4.8)) return;
      const int32_t a = TruncateToInt(m.heading);
      // The low two bits of the launch angle choose the pattern, kept non-negative.
      m.pattern = ((a % 4) + 4) % 4;
      m.drawAngle = 0;  // the picture is never turned
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    }
    case MISSILE_FLYING: {
      // Patterns 0 and 2 turn harder and change speed faster. Patterns 0 and 1 home for 240
      // updates; patterns 2 and 3 for 70 (armoured) or 80.
      const bool hard = m.pattern % 2 == 0;  // patterns 0 and 2 turn harder
      const double launchTurn = armoured ? (hard ? 1.4 : 0.7) : (hard ? 0.8 : 0.4);
      const double step = hard ? 0.05 : 0.025;
      const int32_t homingTime = m.pattern < 2 ? 240 : (armoured ? 70 : 80);
      const double homingTurn = hard ? 4.0 : 2.0;
      const double homingSpeed = armoured ? (hard ? 3.2 : 1.8) : (hard ? 1.6 : 0.9);
      const double boostTurn = hard ? 2 : 1;
      const double boostSpeed = armoured ? 6.4 : 3.2;
      if (m.phase == 0) {
        SteerEnemyMissile(m, launchTurn);
        // The launch phase slows to a stop: at 0.05 per update, 4.8 takes 96 updates, and at 0.025
        // it takes 192. The counter then restarts, so the homing time counts from the stall.
        m.speed = ApproachDouble(m.speed, step, 0);
        if (m.speed == 0) {
          m.phase = 1;
          m.frameCount = 0;
        }
      } else if (m.frameCount < homingTime && (!armoured || CurrentScene < 4)) {
        SteerEnemyMissile(m, homingTurn);
        m.speed = ApproachDouble(m.speed, step, homingSpeed);
      } else {
        // The boost turns the heading toward 0 (right). The missile first moves by the previous
        // velocity, and the new velocity then takes effect on the next update.
        m.heading = TurnAngleTowards(0, m.heading, boostTurn);
        m.x += m.vx;
        m.y += m.vy;
        m.speed = ApproachDouble(m.speed, step, boostSpeed);
        const int16_t h = TruncateAndWrapAngle(m.heading);
        m.vx = CosTable[h] * m.speed;
        m.vy = SinTable[h] * m.speed;
        // The armoured missile's boost shrinks its lifetime margin to 128, so it is freed sooner
        // once out of view.
        if (armoured) m.activeMargin = 128;
      }
      // The stage that launches armoured missiles drifts them with its scroll.
      if (armoured) m.x += StageScratch[0];
      if (armoured) {
        // The armoured picture loops 0 to 3 from the start and has no one-time ignition.
        LoopFrames(m, 3, 0, 3);
        SmokeTrail(m, 5, 17);
      } else {
        RocketFrames(m);
        SmokeTrail(m, 8, 15);
      }
      return;
    }
    case MISSILE_DESTROYED:
      Explode(m, 0);
      return;
    default:
      return;
  }
}

}  // namespace

// ---- the pass ------------------------------------------------------------------

void UpdateEnemyMissileRange(int16_t first, int16_t end) {
  // The range is clamped to the pool, so out-of-range bounds do no harm.
  const int from = std::max<int>(first, 0);
  const int to = std::min<int>(end, kEnemyMissilePoolSize);
  for (int slot = from; slot < to; ++slot) {
    EnemyMissile& m = EnemyMissilePool[slot];
    // The mech is hurt only when it is alive, not in its death count, in control mode 0 and on
    // screen. The missile must also be shootable 1 or 2, touching the mech, and carry a damage of
    // 0 or more.
    if (PlayerDeathCounter == 0 && ControlMode == 0 &&
        !IsOffScreen(PlayerX, PlayerY, PlayerViewMargin, 1) &&
        (m.shootable == 1 || m.shootable == 2) && IsPlayerTouchingEnemyMissile(m) &&
        m.damage >= 0 && PlayerHp > 0) {
      // Damages of 0 and 1 are ignored: such missiles only set off their blast.
      DamagePlayer(m.damage, false);
      // The same update's behaviour call then runs its DESTROYED case: a blast if it has one, the
      // explosion, and the freed slot.
      m.state = MISSILE_DESTROYED;
    }
    UpdateEnemyMissile(m);
  }
}

void UpdateEnemyMissile(EnemyMissile& m) {
  // Free slots are cleared on every pass.
  if (m.state == MISSILE_FREE) {
    ClearEnemyMissile(m);
    return;
  }
  // The position before the behaviour moves the missile is kept for the terrain sweep.
  const double prevX = m.x;
  const double prevY = m.y;
  // The missile is drawn before its behaviour runs, so the picture shows the state left by the
  // previous update.
  DrawEnemyMissile(m);
  // With no behaviour for this type and area the missile does not move, though its counter still
  // runs.
  if (EnemyMissileBehaviour behaviour = FindEnemyMissileBehaviour(m.type, AreaIndex)) {
    behaviour(m);
  }
  m.frameCount = (m.frameCount + 1) % kFrameCountWrap;

  // Leaving the active margin or the map frees the slot with no explosion.
  if (IsOffScreen(m.x, m.y, m.activeMargin, 1) || IsOutsideMap(m.x, m.y, m.activeMargin)) {
    m.state = MISSILE_FREE;
    return;
  }
  // Only missiles with shootable 2 or more can be shot; 1 only touches the mech.
  if (m.state == MISSILE_FLYING && m.shootable >= 2) TestShotsOnMissile(m);
  // Terrain is checked only when no foreground object was hit, sweeping the move from the previous
  // position.
  if (m.state == MISSILE_FLYING && m.hitsObjects == 1 && !HitForegroundObject(m)) {
    if (CheckEnemyMissileTerrainHit(m, prevX, prevY) >= 0) m.state = MISSILE_DESTROYED;
  }
  // A stage clear or a running projectile-clear timer destroys every missile still flying, each
  // with its explosion.
  if (m.state == MISSILE_FLYING && (StageClearFlag == 1 || ProjectileClearTimer > 0)) {
    m.state = MISSILE_DESTROYED;
  }
  // A removed missile hides its picture (frame -1) and frees the slot without any explosion.
  if (m.state == MISSILE_REMOVED) {
    m.frame = -1;
    m.state = MISSILE_FREE;
  }
}

void DamageEnemyMissile(EnemyMissile& m, int32_t damage) {
  // Negative hit points mark a missile that takes no damage.
  if (m.hp < 0) return;
  m.hp -= damage;
  PlaySoundEffect(SE_ENEMY_DEATH2);
  // For example, 10 hit points minus 4 leaves 6 and starts the flash, while minus 10 leaves 0 and
  // destroys it.
  if (m.hp > 0) {
    m.hitFlash = kHitFlash;
  } else {
    m.state = MISSILE_DESTROYED;
  }
}

void SetEnemyMissileHitCircle(EnemyMissile& m, int16_t index, int16_t radius, int16_t offsetX,
                              int16_t offsetY) {
  // An index outside the circle slots is ignored.
  if (index < 0 || index >= kEnemyMissileHitCircles) return;
  m.hitRadius[index] = radius;
  m.hitOffsetX[index] = offsetX;
  m.hitOffsetY[index] = offsetY;
}

EnemyMissileBehaviour FindEnemyMissileBehaviour(int32_t type, int16_t area) {
  // Rows are areas and columns are missile types; a null entry has no behaviour.
  static constexpr EnemyMissileBehaviour kTable[kAreaCount][kAreaMissileTypes] = {
      {UpdateArea1Type00HomingMissile, UpdateArea1Type01BombMissile,
       UpdateArea1Type02RiserMissile, UpdateArea1Type03SwervingMissile},
      {UpdateArea2Type00LobbedMissile, UpdateArea2Type01HeavyMissile, nullptr, nullptr},
      {UpdateArea3Type00SwervingMissile, UpdateArea3Type01ArmouredMissile,
       UpdateArea3Type02HomingMissile, nullptr},
      {UpdateArea4Type00HomingMissile, UpdateArea4Type01FastMissile,
       UpdateArea4Type02WaypointMissile, UpdateArea4Type03WaypointMissile},
  };
  // The area is checked first, so even the pop-up missile needs a valid area.
  if (area < 0 || area >= kAreaCount) return nullptr;
  // The pop-up type is found in every area, ahead of the table's range check.
  if (type == MISSILE_POP_UP) return UpdateType04PopUpMissile;
  if (type < 0 || type >= kAreaMissileTypes) return nullptr;
  return kTable[area][type];
}

// ---- the behaviours ---------------------------------------------------------------

void UpdateArea1Type00HomingMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {16, 128, 10, {{8, 0, 0}, {8, 8, 0}, {0, 0, 0}}, 32};
  // The turn step starts shrinking after 80 updates and runs out 160 updates later, around update
  // 240.
  HomingRocket(m, kSpec, 4.0, 8.0, 160, 80);
}

void UpdateArea4Type00HomingMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {16, 128, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  // The turn step starts shrinking after 8 updates and runs out 64 updates later.
  HomingRocket(m, kSpec, 3.2, 4.8, 64, 8);
}

void UpdateArea1Type01BombMissile(EnemyMissile& m) {
  // 1 damage on contact, which the mech ignores: the blast does the harm.
  static constexpr MissileSpec kSpec = {12, 128, 10, {{11, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 1};
  switch (m.state) {
    case MISSILE_WAITING:
      // It starts with zero speed and gains speed as it falls.
      if (!BeginFlight(m, kSpec, 0)) return;
      m.drawAngle = 0;  // dropped without a launch sound
      return;
    case MISSILE_FLYING: {
      // Straight down, falling faster on the harder difficulties.
      const int16_t d = GetDifficulty();
      m.y += m.speed;
      // The fall speed grows by (difficulty + 2) × 0.24 / 5 per update: 0.096 at difficulty 0 and
      // 0.192 at difficulty 2.
      m.speed += (d + 2) * static_cast<double>(0.24f) / 5;
      // Pictures 0 to 3 loop, one step every other update.
      if (m.frameCount % 2 == 0 && ++m.frame > 3) m.frame = 0;
      return;
    }
    case MISSILE_DESTROYED:
      // The blast is larger from difficulty 2 upward.
      Explode(m, GetDifficulty() >= 2 ? 0.8 : 0.4);
      return;
    default:
      return;
  }
}

void UpdateArea1Type02RiserMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {24, 256, 10, {{11, 0, -5}, {9, 0, 11}, {0, 0, 0}}, 1};
  switch (m.state) {
    case MISSILE_WAITING:
      if (!BeginFlight(m, kSpec, 1.6)) return;
      // It climbs its first 48 pixels through objects and terrain.
      m.hitsObjects = 0;
      // With 512 facing left and 0 right, 768 points up the screen; param0 is the height 48 px
      // above the launch point.
      m.heading = 768;
      m.drawAngle = 0;
      m.param0 = m.y - 48;
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    case MISSILE_FLYING:
      if (m.phase == 0) {
        // Phase 1 starts once the mech's third hit circle is level with or below the missile.
        if (GetPlayerHitCircleY(2) >= m.y) m.phase = 1;
        LoopFrames(m, 3, 0, 3);
        // It hits objects again once it has climbed the 48 px.
        if (m.param0 >= m.y) m.hitsObjects = 1;
      } else if (m.phase == 1) {
        m.hitsObjects = 1;
        // It slows by 0.2 per update, stopping in 8 updates from 1.6, then sets off horizontally
        // toward the mech's side.
        m.speed = ApproachDouble(m.speed, 0.2, 0);
        if (m.speed == 0) {
          m.heading = GetPlayerHitCircleX(0) > m.x ? 0 : 512;
          m.phase = 2;
        }
        LoopFrames(m, 3, 0, 3);
      } else {
        LoopFrames(m, 3, 6, 11);
        // It accelerates by 0.1 per update up to 5.6, which takes 56 updates from rest.
        m.speed = ApproachDouble(m.speed, 0.1, 5.6);
      }
      // Every phase moves along the heading, so the missile only stands still once its speed
      // reaches 0.
      FlyAlongHeading(m);
      return;
    case MISSILE_DESTROYED:
      Explode(m, 0.6);
      return;
    default:
      return;
  }
}

void UpdateArea1Type03SwervingMissile(EnemyMissile& m) { SwervingMissile(m, Swerver::kArea1); }
void UpdateArea3Type00SwervingMissile(EnemyMissile& m) { SwervingMissile(m, Swerver::kArea3); }
void UpdateArea4Type02WaypointMissile(EnemyMissile& m) { SwervingMissile(m, Swerver::kArea4Type2); }
void UpdateArea4Type03WaypointMissile(EnemyMissile& m) { SwervingMissile(m, Swerver::kArea4Type3); }

void UpdateArea2Type00LobbedMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {16, 256, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  switch (m.state) {
    case MISSILE_WAITING: {
      if (!BeginFlight(m, kSpec, 5.0)) return;
      m.phaseFlag = 0;
      m.phase = 0;
      // The sign sets which way the weave swings: -4 when the launch heading is below 768, 4
      // otherwise.
      m.pattern = m.heading < 768 ? -4 : 4;
      m.param0 = 0;
      m.param1 = 0;
      const int16_t a = TruncateAndWrapAngle(m.heading);
      // The lob's horizontal speed is 1.25 times its share of the launch speed.
      m.vx = 1.25 * CosTable[a] * m.speed;
      m.vy = SinTable[a] * m.speed;
      m.frame = 2;
      m.drawAngle = 0;
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    }
    case MISSILE_FLYING:
      if (m.phaseFlag == 0) {
        // The lob; at the top of the arc it starts weaving down.
        m.x += m.vx;
        m.y += m.vy;
        // Gravity of 0.048 per update; when vertical speed turns non-negative the lob has peaked.
        m.vy += static_cast<double>(0.048f);
        if (m.vy >= 0) {
          m.phaseFlag = 1;
          m.vx = m.vy = 0;
          // The peak's x becomes the centre of the weave.
          m.param1 = m.x;
        }
        if (m.frameCount % 3 == 0 && m.frame < 4) ++m.frame;
        // The picture follows the direction of travel.
        m.drawAngle = GetAngleTo(0, 0, m.vx, m.vy);
      } else {
        m.vy = ApproachDouble(m.vy, 0.1, 1.2);
        // The swing width grows by 1 per update up to 80 px, while the fall speed rises by 0.1 per
        // update up to 1.2.
        m.param0 = ApproachDouble(m.param0, 1, 80);
        // x is set, not added to: it is the centre plus the width times the sine of the phase
        // angle.
        m.x = m.param1 + m.param0 * SinTable[WrapAngleInt(static_cast<int16_t>(m.phase))];
        m.phase = WrapAngleInt(static_cast<int16_t>(m.phase + m.pattern));
        m.y += m.vy;
        LoopFrames(m, 3, 8, 11);
        // During the weave the picture turns toward angle 256 by 8 per update.
        m.drawAngle = TruncateAndWrapAngle(TurnAngleTowards(256, m.drawAngle, 8));
      }
      return;
    case MISSILE_DESTROYED:
      Explode(m, 0);
      return;
    default:
      return;
  }
}

void UpdateArea2Type01HeavyMissile(EnemyMissile& m) { StallingMissile(m, false); }
void UpdateArea3Type01ArmouredMissile(EnemyMissile& m) { StallingMissile(m, true); }

void UpdateArea3Type02HomingMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {24, 512, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  switch (m.state) {
    case MISSILE_WAITING:
      if (!BeginFlight(m, kSpec, 8.0)) return;
      m.drawAngle = TruncateAndWrapAngle(m.heading);
      // param0 holds the picture's angle separately from the heading, so the picture can turn on
      // its own.
      m.param0 = m.heading;  // the picture's angle
      m.param1 = 4;          // the turn step
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    case MISSILE_FLYING:
      if (m.phase == 0) {
        if (PlayerHp > 0) {
          const int16_t toPlayer =
              GetAngleTo(m.x, m.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
          // In the opening phase it turns only 1.4 toward the mech, while slowing by 0.16 per
          // update: 50 updates from 8.0 to 0.
          m.heading = TurnAngleTowards(toPlayer, m.heading, 1.4);
        }
        FlyAlongHeading(m, m.frame < 4 ? 0.5 : 1.0);
        m.speed = ApproachDouble(m.speed, 0.16, 0);
        if (m.speed == 0) {
          m.phase = 1;
          // The restarted counter measures the 240 homing updates from the stall.
          m.frameCount = 0;
        }
      } else {
        // param1 is the turn step; it shrinks in the boost phase, so homing fades out.
        SteerEnemyMissile(m, ScaleInverseByDifficulty(m.param1, 1));
        if (m.frameCount < 240) {
          m.speed = ApproachDouble(m.speed, 0.05, 3.2);
        } else {
          // After 240 updates the turn step falls by 0.05 per update to 0 (80 updates from 4), the
          // heading bends right, and speed rises to 6.4.
          m.param1 = ApproachDouble(m.param1, 0.05, 0);
          m.heading = TurnAngleTowards(0, m.heading, 2);
          m.x += m.vx;
          m.y += m.vy;
          m.speed = ApproachDouble(m.speed, 0.05, 6.4);
          const int16_t h = TruncateAndWrapAngle(m.heading);
          m.vx = CosTable[h] * m.speed;
          m.vy = SinTable[h] * m.speed;
          // While boosting it is freed within 128 px of the view.
          m.activeMargin = 128;
        }
      }
      // The picture turns to point right.
      m.param0 = TurnAngleTowards(0, m.param0, 4);
      m.drawAngle = TruncateAndWrapAngle(m.param0);
      RocketFrames(m);
      SmokeTrail(m, 8, 12);
      return;
    case MISSILE_DESTROYED:
      Explode(m, 0);
      return;
    default:
      return;
  }
}

void UpdateArea4Type01FastMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {32, 512, 10, {{8, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 32};
  switch (m.state) {
    case MISSILE_WAITING:
      if (!BeginFlight(m, kSpec, 5.6)) return;
      m.drawAngle = TruncateAndWrapAngle(m.heading);
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    case MISSILE_FLYING:
      SteerEnemyMissile(m, 9.6);
      // param0 adds up the path flown; it starts at whatever BeginFlight left there.
      m.param0 += m.speed;  // the distance flown
      // The destruction is handled on the next update, which spawns the bullet.
      if (m.param0 > kFastMissileRange) m.state = MISSILE_DESTROYED;
      m.drawAngle = TruncateAndWrapAngle(m.heading);
      RocketFrames(m);
      return;
    case MISSILE_DESTROYED: {
      if (OnScreen(m)) {
        const int16_t drawAngle = RandomAngle();
        SpawnEffect(EFFECT_FIREBALL_SMALL, m.x, m.y, drawAngle, 0, 0.0, 1, 1.0);
      }
      PlaySoundEffect(SE_ENEMY_DEATH2);
      // The slot is freed before the bullet is spawned, using the missile's last place and picture
      // angle.
      m.state = MISSILE_FREE;
      // Shot down, flown out or touched: it always leaves its bullet.
      SpawnEnemyBullet(m.x, m.y, 6.4, m.drawAngle, kFastMissileBulletKind, 288, 512, 0, 0, 0, 0);
      return;
    }
    default:
      return;
  }
}

void UpdateType04PopUpMissile(EnemyMissile& m) {
  static constexpr MissileSpec kSpec = {24, 256, 10, {{5, -8, 0}, {5, 2, 0}, {0, 0, 0}}, 32};
  switch (m.state) {
    case MISSILE_WAITING:
      if (!BeginFlight(m, kSpec, 3.6)) return;
      // Unlike the riser, it hits objects from launch.
      m.hitsObjects = 1;
      m.heading = 768;
      m.drawAngle = 768;
      m.param0 = m.y - 48;
      PlaySoundEffect(SE_ENEMY_MISSILE);
      return;
    case MISSILE_FLYING: {
      // It pops up, stops, turns to the mech and then flies at it.
      switch (m.phase) {
        case 0:
          // It keeps rising at 3.6 until the update counter reads 16.
          if (m.frameCount == 16) m.phase = 1;
          break;
        case 1:
          // It slows by 0.5 per update, stopping in 8 updates from 3.6. pattern then stores the
          // angle to the mech.
          m.speed = ApproachDouble(m.speed, 0.5, 0);
          if (m.speed == 0) {
            m.pattern = GetAngleTo(m.x, m.y, GetPlayerHitCircleX(0), GetPlayerHitCircleY(0));
            m.phase = 2;
          }
          break;
        case 2:
          // The picture turns 16 per update until it lands exactly on the stored angle; the speed
          // is 0 meanwhile, so it turns in place.
          m.drawAngle = TruncateAndWrapAngle(TurnAngleTowards(m.pattern, m.drawAngle, 16));
          if (m.drawAngle == m.pattern) m.phase = 3;
          break;
        default:
          // The target speed grows with difficulty: 4.8 at 0 and 6.4 at 2, reached in steps of
          // 0.25.
          m.speed = ApproachDouble(m.speed, 0.25, 4.8 + 0.8 * GetDifficulty());
          break;
      }
      // Pictures 0 to 3 play once while rising and stopping, then 4 to 7 loop, one step every
      // other update.
      if (m.frameCount % 2 == 0) {
        if (m.phase <= 1) {
          if (m.frame < 3) ++m.frame;
        } else if (++m.frame > 7) {
          m.frame = 4;
        }
      }
      // It moves along its picture angle, not its heading, so it flies exactly where it points.
      const int16_t a = WrapAngleInt(m.drawAngle);
      m.vx = CosTable[a] * m.speed;
      m.vy = SinTable[a] * m.speed;
      m.x += m.vx;
      m.y += m.vy;
      return;
    }
    case MISSILE_DESTROYED:
      Explode(m, 0);
      return;
    default:
      return;
  }
}
