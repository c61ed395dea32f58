// Stage 42: ground blasts, the smoking missile, cluster shells and their
// bomblets, energy balls and homing missiles; the falling smoke and the two
// puffs each landing one spreads along the floor.
#include "stages/stage42_bullets_and_smoke.h"

#include <algorithm>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/game_random.h"
#include "core/sound.h"
#include "enemies/enemy_bullets.h"
#include "enemies/stage_routing.h"
#include "enemies/standard/behaviour_kit.h"
#include "world/effects.h"
#include "world/enemy_spawn.h"
#include "world/shots.h"
#include "world/view.h"

namespace {

// ---- the bullets -------------------------------------------------------------------------
constexpr int16_t kNoMuzzleFlash = 99;
// The blast's hit circle, damage and on-screen margin, handed to SetUpBullet below. Its picture
// steps every 6 frames while flying and every 2 while vanishing, and stepping past picture 7 frees
// it, so a blast that never reaches the wall lives eight steps of 6 frames.
constexpr int16_t kGroundBlastRadius = 5;
constexpr int16_t kGroundBlastDamage = 64;
constexpr double kGroundBlastOnScreen = 64;
constexpr int32_t kGroundBlastFrameEvery = 6;
constexpr int32_t kGroundBlastLastFrame = 7;
constexpr int32_t kGroundBlastVanishEvery = 2;

// The shells: one circle of 4 px, harmless themselves (their bursts hurt).
constexpr BulletSpec kSmokingMissileSpec = {SE_ENEMY_SHOT1, 4, 0, 192, 37};
constexpr BulletSpec kClusterShellSpec = {SE_ENEMY_SHOT1, 4, 0, 192, 48};
constexpr BulletSpec kBombletSpec = {SE_ENEMY_SHOT1, 4, 0, 192, 32};
constexpr BulletSpec kHomingMissileSpec = {SE_ENEMY_SHOT1, 4, 0, 160, 37};
// Distance behind the smoking missile at which its trail smoke is laid, every other frame.
constexpr double kSmokingMissileTrail = 15;
// Last argument of the BLAST shot each burst spawns; the missile's is larger than the bomblet's.
constexpr double kSmokingMissileBlast = 1.6;
constexpr double kBombletBlast = 1.1;

// Growth and shrink are per frame in drawScale units: a ball shrinking from full scale 100 at 5 a
// frame reaches 0 in 20 frames. Its speed climbs to its spawn speed over 100 frames, and its 4
// pictures cycle one every 3 frames.
constexpr double kEnergyBallCull = 512, kEnergyBallOnScreen = 48;
constexpr double kEnergyBallFullScale = 100, kEnergyBallGrowth = 10, kEnergyBallShrink = 5;
constexpr double kEnergyBallFramesToSpeed = 100;
constexpr int32_t kEnergyBallPictures = 4, kEnergyBallPictureEvery = 3;

// The homing turn is scaled inversely by difficulty through this column. Once the turn starts to
// fade it drops to 0 over 16 frames, and the missile's speed doubles over 16 frames.
constexpr int16_t kDifficultyColumn = 2;
constexpr int32_t kHomingTurnFadeFrames = 16;
constexpr int32_t kHomingAccelFrames = 16;
constexpr int32_t kHomingPuffEvery = 5;

// ---- the smoke -----------------------------------------------------------------------------
constexpr int16_t kSmokeMargin = 64;
// A smoke puff is freed when it steps past picture 5. The falling puff steps every 12 frames and
// the drifting ones every 11.
constexpr int16_t kSmokeLastPicture = 5;
constexpr int32_t kFallingSmokePictureEvery = 12;
constexpr int32_t kDriftingSmokePictureEvery = 11;

// ---- helpers -------------------------------------------------------------------------------

void Move(EnemyBullet& b) {
  b.x += b.vx;
  b.y += b.vy;
}

// The burst of a bursting bullet, once, on its first vanishing frame: its
// flag is set even when the pool refused the pieces.
template <typename Burst>
void BurstOnce(EnemyBullet& b, Burst burst) {
  if (Stage42BurstMade(b) != 0) return;
  burst();
  Stage42BurstMade(b) = 1;
}

// Keeps a blend in 1..255, so a puff is never drawn fully transparent: a move angle of 600 halved
// gives 300, which clamps to 255.
int16_t ClampBlend(int32_t value) { return static_cast<int16_t>(std::clamp(value, 1, 255)); }

// One frame of a smoke puff's pictures; false once it has shown its last.
bool StepSmokePictures(Effect& puff, int32_t every) {
  // The picture advances only on ages that are multiples of every, because && short-circuits.
  if (puff.age % every == 0 && ++puff.frame > kSmokeLastPicture) {
    puff.state = EFFECT_FREE;
    return false;
  }
  return true;
}

// Deceleration is zeroed because each update moves its puff by speed itself.
void SetUpSmoke(Effect& puff, int16_t blend, double speed) {
  puff.state = EFFECT_RUNNING;
  puff.blendMode = kEffectBlendAlpha;
  puff.blendValue = blend;
  puff.margin = kSmokeMargin;
  puff.deceleration = 0;
  puff.speed = speed;
}

// Callers ignore the result; the puff is simply freed here once it leaves the screen with its
// margin.
bool GoneOffScreen(Effect& puff) {
  if (!IsOffScreen(puff.x, puff.y, puff.margin, 1)) return false;
  puff.state = EFFECT_FREE;
  return true;
}

}  // namespace

// ---- the bullets ---------------------------------------------------------------------------

void UpdateStage42BlastBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    // Each blast is drawn at a random angle, so a row of blasts does not look uniform.
    const int16_t turn = RandomAngle();
    SetUpBullet(b, {SE_ENEMY_SHOT2, kGroundBlastRadius, kGroundBlastDamage, -1,
                    kGroundBlastOnScreen});
    b.blendMode = kEffectBlendAdditive;
    b.blendValue = 255;
    b.frame = 0;
    b.muzzleFrame = kNoMuzzleFlash;
    b.wallMode = 0;  // it runs through walls
    b.drawAngle = turn;
  }
  if (b.state == BULLET_FLYING) {
    Move(b);
    if (b.frameCount % kGroundBlastFrameEvery == 0 && ++b.frame > kGroundBlastLastFrame) {
      b.state = BULLET_FREE;
      return;
    }
    // Passing left of the arena wall switches to vanishing. From then on the blast no longer
    // moves, and its pictures run out three times faster, starting from its current picture.
    if (b.x < kStage42ArenaWallX) b.state = BULLET_VANISHING;
  } else if (b.state == BULLET_VANISHING) {
    if (b.frameCount % kGroundBlastVanishEvery == 0 && ++b.frame > kGroundBlastLastFrame) {
      b.state = BULLET_FREE;
    }
  }
}

void UpdateStage42MissileBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpBullet(b, kSmokingMissileSpec);
  if (b.state == BULLET_FLYING) {
    Move(b);
    AnimateEnemyBulletFlight(b);
    // Smoke trails behind on even frames only.
    if (b.frameCount % 2 == 0) TrailSmokeBehind(b, kSmokingMissileTrail);
  } else if (b.state == BULLET_VANISHING) {
    // Its blast does the harm.
    BurstOnce(b, [&] { SpawnHostileShot(BLAST, b.x, b.y, 0, kSmokingMissileBlast); });
    AnimateEnemyBulletVanish(b);
  }
}

void UpdateStage42ClusterShellBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpBullet(b, kClusterShellSpec);
  if (b.state == BULLET_FLYING) {
    Move(b);
    AnimateEnemyBulletFlight(b);
  } else if (b.state == BULLET_VANISHING) {
    BurstOnce(b, [&] {
      // One bomblet per listed angle, spawned a fixed distance along x from the shell, with the
      // kind UpdateStage42BombletBullet handles.
      for (const int16_t angle : kStage42BombletAngles) {
        SpawnEnemyBullet(b.x + kStage42BombletAhead, b.y, kStage42BombletSpeed, angle,
                         kStage42BombletBulletKind, b.ownerSlot, kStage42BombletMargin, 1, 0, 1,
                         0);
      }
    });
    AnimateEnemyBulletVanish(b);
  }
}

void UpdateStage42BombletBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) SetUpBullet(b, kBombletSpec);
  if (b.state == BULLET_FLYING) {
    // Gravity is added before the move. The move angle is then re-read from the velocity, so the
    // bomblet's angle follows its arc.
    b.vy += kStage42BombletGravity;
    Move(b);
    b.moveAngle = GetAngleTo(0, 0, b.vx, b.vy);
    AnimateEnemyBulletFlight(b);
  } else if (b.state == BULLET_VANISHING) {
    BurstOnce(b, [&] {
      SpawnHostileShot(BLAST, b.x, b.y, 0, kBombletBlast);
      // Burst on the floor: blasts run both ways along it.
      if (b.y < kStage42BombletFloorBurstY) return;
      // Each listed speed yields a pair at angles 0 and 512, pinned to the floor y rather than the
      // bomblet's y. Two speeds therefore give four blasts.
      for (const double speed : kStage42GroundBlastSpeeds) {
        for (const int16_t angle : {int16_t{0}, int16_t{512}}) {
          SpawnEnemyBullet(b.x, kStage42ArenaFloorY, speed, angle, kStage42BlastBulletKind,
                           b.ownerSlot, kStage42GroundBlastMargin, 1, 0, 1, 0);
        }
      }
    });
    AnimateEnemyBulletVanish(b);
  }
}

void UpdateStage42EnergyBallBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    SetUpBullet(b, {SE_ENEMY_SHOT2, kStage42EnergyBallRadius, b.damage, kEnergyBallCull,
                    kEnergyBallOnScreen});
    // The spawn speed is stored as the target and then zeroed, so the ball starts still. A spawn
    // speed of 3 gains 0.03 a frame and is at full speed after 100 frames.
    Stage42BallSpeedGain(b) = b.speed / kEnergyBallFramesToSpeed;
    Stage42BallFullSpeed(b) = b.speed;
    b.blendMode = kEffectBlendAdditive;
    b.blendValue = 255;
    b.muzzleFrame = kNoMuzzleFlash;
    b.drawScale = kStage42EnergyBallStartScale;
    b.speed = 0;
  }
  // Balls in any other state neither animate nor move.
  if (b.state != BULLET_FLYING && b.state != BULLET_VANISHING) return;
  if (b.frameCount % kEnergyBallPictureEvery == 0) b.frame = (b.frame + 1) % kEnergyBallPictures;
  if (b.state == BULLET_VANISHING) {
    b.drawScale = ApproachDouble(b.drawScale, kEnergyBallShrink, 0);
    if (b.drawScale == 0) b.state = BULLET_FREE;
    return;
  }
  b.drawScale = ApproachDouble(b.drawScale, kEnergyBallGrowth, kEnergyBallFullScale);
  // Its circle follows its picture.
  b.hitRadius[0] = static_cast<int16_t>(TruncateToInt(b.drawScale * kStage42EnergyBallRadius / 100));
  b.speed = ApproachDouble(b.speed, Stage42BallSpeedGain(b), Stage42BallFullSpeed(b));
  // The direction stays fixed at the move angle; only the speed changes.
  b.vx = CosOfAngle(b.moveAngle) * b.speed;
  b.vy = SinOfAngle(b.moveAngle) * b.speed;
  Move(b);
}

void UpdateStage42HomingMissileBullet(EnemyBullet& b) {
  if (b.state == BULLET_SPAWNED) {
    SetUpBullet(b, kHomingMissileSpec);
    // Stage42MissileTurnFade is a sixteenth of the starting turn, so after kStage42HomingTurnFor
    // frames the turn reaches 0 in 16 steps and the missile then flies straight.
    Stage42MissileTurn(b) = ScaleInverseByDifficulty(kStage42HomingTurn, kDifficultyColumn);
    Stage42MissileTurnFade(b) = Stage42MissileTurn(b) / kHomingTurnFadeFrames;
    Stage42MissileSpeedGain(b) = b.speed / kHomingAccelFrames;
    // The top speed is twice the truncated spawn speed: a spawn speed of 2.5 tops out at 4.
    Stage42MissileTopSpeed(b) = 2 * TruncateToInt(b.speed);
    // The heading is kept unrounded between frames, and the move angle is its truncation.
    b.heading = b.moveAngle;
  }
  if (b.state == BULLET_VANISHING) {
    AnimateEnemyBulletVanish(b);
    return;
  }
  if (b.state != BULLET_FLYING) return;
  // Turns toward the mech's aim point by at most the current turn rate each frame.
  b.heading = TurnAngleTowards(GetAngleTo(b.x, b.y, PlayerAimX(), PlayerAimY()), b.heading,
                               Stage42MissileTurn(b));
  b.moveAngle = TruncateAngle(b.heading);
  b.vx = CosOfAngle(b.moveAngle) * b.speed;
  b.vy = SinOfAngle(b.moveAngle) * b.speed;
  Move(b);
  AnimateEnemyBulletFlight(b);
  if (b.frameCount > kStage42HomingTurnFor) {
    Stage42MissileTurn(b) = ApproachDouble(Stage42MissileTurn(b), Stage42MissileTurnFade(b), 0);
  }
  if (b.frameCount % kHomingPuffEvery == 0) {
    // Both random draws are taken in a fixed order before the call, because C++ leaves the
    // evaluation order of function arguments unspecified.
    const int32_t first = GameRandom();
    const int32_t second = GameRandom();
    SpawnEffect(EFFECT_PUFF, b.x, b.y, static_cast<int16_t>(second % kAngleUnits),
                static_cast<int16_t>(first % kAngleUnits), 0.0, 1, 1.0);
  }
  // Speeds up after the move, so the new speed takes effect on the next frame.
  b.speed = ApproachDouble(b.speed, Stage42MissileSpeedGain(b), Stage42MissileTopSpeed(b));
}

// ---- the smoke -----------------------------------------------------------------------------

void UpdateStage42FallingSmokeEffect(int16_t slot) {
  Effect& puff = EffectTable[slot];
  // The jet hands over the puff's strength in its move angle.
  if (puff.state == EFFECT_SPAWNED) {
    // The falling puff halves the strength it is handed, then clamps it.
    SetUpSmoke(puff, ClampBlend(puff.moveAngle / 2), kStage42SmokeFallSpeed);
  }
  if (puff.state != EFFECT_RUNNING || !StepSmokePictures(puff, kFallingSmokePictureEvery)) return;
  puff.y += puff.speed;
  if (puff.y < kStage42ArenaFloorY) return;
  puff.y = kStage42ArenaFloorY;
  puff.speed = 0;
  // The phase flag makes the landing spread happen once, since the puff stays on the floor until
  // its pictures run out.
  if (puff.phase != 0) return;
  // Landed: it spreads both ways along the floor, once.
  puff.phase = 1;
  // Strength is twice this puff's blend. The left puff clamps its move angle without halving it,
  // while the right puff ignores it and always uses 255.
  const int16_t strength = static_cast<int16_t>(puff.blendValue * 2);
  const int16_t leftTurn = RandomAngle();
  SpawnEffect(kStage42LeftSmokeEffectKind, puff.x, puff.y, leftTurn, strength, 0.0, 0, 1.0);
  const int16_t rightTurn = RandomAngle();
  SpawnEffect(kStage42RightSmokeEffectKind, puff.x, puff.y, rightTurn, strength, 0.0, 0, 1.0);
}

void UpdateStage42LeftSmokeEffect(int16_t slot) {
  Effect& puff = EffectTable[slot];
  if (puff.state == EFFECT_SPAWNED) {
    SetUpSmoke(puff, ClampBlend(puff.moveAngle), -kStage42SmokeDriftSpeed);
  }
  if (puff.state != EFFECT_RUNNING || !StepSmokePictures(puff, kDriftingSmokePictureEvery)) return;
  puff.x += puff.speed;
  // The left puff stops at the arena wall but keeps animating until its last picture.
  if (puff.x <= kStage42ArenaWallX) {
    puff.x = kStage42ArenaWallX;
    puff.speed = 0;
  }
  // The puff ends at its last picture or when it leaves the screen, whichever comes first.
  GoneOffScreen(puff);
}

void UpdateStage42RightSmokeEffect(int16_t slot) {
  Effect& puff = EffectTable[slot];
  if (puff.state == EFFECT_SPAWNED) SetUpSmoke(puff, 255, kStage42SmokeDriftSpeed);
  if (puff.state != EFFECT_RUNNING || !StepSmokePictures(puff, kDriftingSmokePictureEvery)) return;
  puff.x += puff.speed;
  // The right puff has no wall to stop at.
  GoneOffScreen(puff);
}

void RegisterStage42BulletsAndSmoke() {
  // The blast and bomblet kinds must be routed here too, as the cluster shell spawns bomblets and
  // bomblets spawn blasts.
  RouteStageBullet(kStage42, kStage42BlastBulletKind, UpdateStage42BlastBullet);
  RouteStageBullet(kStage42, kStage42MissileBulletKind, UpdateStage42MissileBullet);
  RouteStageBullet(kStage42, kStage42ClusterShellBulletKind, UpdateStage42ClusterShellBullet);
  RouteStageBullet(kStage42, kStage42BombletBulletKind, UpdateStage42BombletBullet);
  RouteStageBullet(kStage42, kStage42EnergyBallBulletKind, UpdateStage42EnergyBallBullet);
  RouteStageBullet(kStage42, kStage42HomingMissileBulletKind, UpdateStage42HomingMissileBullet);
  RouteStageEffect(kStage42, kStage42FallingSmokeEffectKind, UpdateStage42FallingSmokeEffect);
  RouteStageEffect(kStage42, kStage42LeftSmokeEffectKind, UpdateStage42LeftSmokeEffect);
  RouteStageEffect(kStage42, kStage42RightSmokeEffectKind, UpdateStage42RightSmokeEffect);
}
