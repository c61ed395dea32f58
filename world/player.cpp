// The mech's geometry, damage and death.
#include "world/player.h"

#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/sound.h"
#include "world/effects.h"
#include "world/stage_flow.h"
#include "world/weapons.h"

namespace {

// A hit shakes the screen and leaves the mech untouchable for a while.
constexpr int16_t kHitShakeFrames = 16;
// Together with the odd-frame hiding in drawing, 32 frames make the mech blink 16 times.
constexpr int16_t kHitInvulnerableFrames = 32;

}  // namespace

// Sets the three hit circles from their start tables, full HP and the stage timer. Position and
// motion are left to the stage reset.
void ResetPlayerForNewGame() {
  PlayerViewMargin = 32;
  for (int i = 0; i < 3; ++i) {
    PlayerHitRadius[i] = kPlayerHitRadiusStart[i];
    PlayerHitOffsetX[i] = 0;
    PlayerHitOffsetY[i] = kPlayerHitOffsetYStart[i];
    PlayerHitBob[i] = kPlayerHitBobStart[i];
  }
  PlayerBodyFlag = 0;
  PlayerBoxHalfWidth = 2;
  PlayerBoxUp = 24;
  PlayerBoxDown = 32;
  PlayerInvulnerable = 0;
  PlayerAimAngle = 0;
  PlayerAimTarget = 0;
  PlayerBodyTilt = 0;
  PlayerStateAux = 0;
  PlayerDeathX = 0.0;
  PlayerDeathY = 0.0;
  PlayerWalkSpeed = 3.0;
  PlayerAimAnim = 3;
  PlayerAimAnimStep = 0;
  PlayerHp = kFullHp;
  StageTimer = kStageTimerStart;
}

// Clears motion, pushes, riding, jets and death position, and sets the legs to a standing stride.
// HP and the hit circles carry over.
void ResetPlayerMechForStage() {
  PlayerX = PlayerY = 0.0;
  PlayerLagX8 = PlayerLagX32 = 0.0;
  PlayerVX = PlayerVY = 0.0;
  PlayerAirState = 0;
  PlayerAirAux = 0;
  PlayerBulletHitOverride = 0;
  PlayerMoveFlag = 0;
  PlayerJetTime = 0;
  PlayerJetFlame = 0;
  PlayerRecoilTimer = 0;
  // -1 means no enemy is ridden.
  RiddenEnemy = -1;

  PlayerBoxDown = 32;
  PlayerInvulnerable = 0;
  PlayerAimAngle = 0;
  PlayerAimTarget = 0;
  PlayerMouseAngle = -1;
  PlayerBodyTilt = 0;
  PlayerPushSpeed = 0.0;
  PlayerPushAngle = 0;
  PlayerPushExtraX = 0.0;

  PlayerStateAux = 0;
  PlayerDeathX = PlayerDeathY = 0.0;
  StageTimer = kStageTimerStart;
  TimeOverFlash = 0;
  PlayerWalkSpeed = 3.0;
  PlayerAimAnim = 3;
  PlayerAimAnimStep = 0;

  // The two legs start half a turn apart.
  PlayerJointAngleA = 256;
  PlayerJointAngleB = 768;
  PlayerLegLiftA = PlayerLegLiftB = 0;
  PlayerLegFrameA = 6;
  PlayerLegFrameB = 7;
  PlayerHipHeight = 0.0;
  PlayerFacingLean = 48;
  PlayerPose = kPoseFacingRight;
  PlayerRecoil = 0.0;
  PlayerMoveMode = 0;
  PlayerBob = 0;
}

int16_t GetPlayerBodyBob() {
  const double bob =
      PlayerBob / 2 + (PlayerBodyFlag > 0 ? static_cast<double>(PlayerBodyFlag) : PlayerHipHeight);
  return static_cast<int16_t>(TruncateToInt(bob));
}

int16_t GetPlayerHitCircleOffsetY(int index) {
  // Each circle moves by bob times its PlayerHitBob over 2. A bob of 6 with factor 1 moves it 3
  // px, and factor 0 keeps it fixed.
  return static_cast<int16_t>(PlayerHitOffsetY[index] + (GetPlayerBodyBob() * PlayerHitBob[index]) / 2);
}

double GetPlayerHitCircleX(int index) {
  // While dying, the circles stay at the frozen death position.
  const double x = PlayerDeathCounter > 0 ? PlayerDeathX : PlayerX;
  return x + PlayerHitOffsetX[index];
}

double GetPlayerHitCircleY(int index) {
  const double y = PlayerDeathCounter > 0 ? PlayerDeathY : PlayerY;
  return y + GetPlayerHitCircleOffsetY(index);
}

void DamagePlayer(int16_t amount, bool silent) {
  // Stage 17's bridge handles its own crushes and falls.
  if (StageNumber == 17 && amount > 200 && !silent) {
    StageEventFlags[1] = 1;
    return;
  }
  // No damage applies to a dead, dying or untouchable mech.
  if (PlayerHp <= 0 || PlayerDeathCounter > 0 || PlayerInvulnerable > 0) return;
  // Amounts of 1 or less are ignored, except -1, the time-over drain, which takes 1 HP quietly and
  // grants no invulnerability.
  if (amount <= 1 && amount != -1) return;
  if (!silent && amount > 0) {
    PlaySoundEffect(SE_DAMAGE);
    StartScreenShake(kHitShakeFrames);
    SpawnSmallExplosion(PlayerX, PlayerY, true);
  }
  if (amount > 0) PlayerInvulnerable = kHitInvulnerableFrames;
  // The absolute amount is taken and HP clamps at 0.
  PlayerHp -= std::abs(static_cast<int32_t>(amount));
  if (PlayerHp < 0) PlayerHp = 0;
  KillPlayerIfDepleted(silent);
}

void KillPlayerIfDepleted(bool silent) {
  // The thruster loop stops on every call, even when HP remains.
  SetSoundEffectLoop(SE_THRUSTER, false);
  if (PlayerHp > 0) return;
  PlayerDeathCounter = 1;
  PlayerDeathX = PlayerX;
  PlayerDeathY = PlayerY;
  PlayerStateAux = 0;
  // The wreck has no legs to stand on.
  PlayerBoxDown = 0;
  PlayerAirState = 3;
  // Poses 0 and 1 become 0; the rest become 3.
  PlayerPose = (PlayerPose == 0 || PlayerPose == 1) ? 0 : 3;
  StageClearFlag = 0;
  // A clear count already at 160 or more is left running.
  if (StageClearCounter < 160) StageClearCounter = 0;
  // A silent death goes straight to the exploded pose, which drawing skips, without an explosion.
  if (silent) {
    PlayerPose = kPoseExploded;
  } else {
    SpawnPlayerDeathExplosion(PlayerX, PlayerY, true);
  }
}

void ApplyTimeOverDrain() {
  // The flash cycles 0-63. The drain takes 1 HP every 10th frame while alive, 6 HP per 60 frames.
  TimeOverFlash = (TimeOverFlash + 1) % 64;
  if (FrameCounter % 10 == 0 && PlayerDeathCounter == 0) DamagePlayer(-1, false);
}

void ComputeWeaponMount() {
  // The shoulder lies 3 px off the body's centre line, on the side that
  // mirrors with the aim.
  const int16_t side = (PlayerAimAngle > 256 && PlayerAimAngle <= 768)
                           ? ShoulderOffset[0]
                           : static_cast<int16_t>(-ShoulderOffset[0]);
  // Poses 0 and 1 turn the leg angle by 512.
  const int16_t turn = PlayerPose <= 1 ? 512 : 0;
  // The shoulder bobs with the far leg's swing.
  const int16_t legAngle = WrapAngleInt(static_cast<int16_t>(PlayerJointAngleB + turn + 256));
  // The shoulder sways 2 px along the leg angle and only rises, by up to 4 px, with its vertical
  // part.
  ShoulderX = GetRotatedX(PlayerX, side, ShoulderOffset[1], PlayerBodyTilt) +
              GetRotatedX(0, 2, 0, legAngle);
  ShoulderY = GetRotatedY(PlayerY, side, ShoulderOffset[1], PlayerBodyTilt) + GetPlayerBodyBob() -
              2 * std::fabs(GetRotatedY(0, 2, 0, legAngle));
  // The gun recoils back along the aim.
  GunPivotX = ShoulderX - GetRotatedX(0, PlayerRecoil, 0, PlayerAimAngle);
  GunPivotY = ShoulderY - GetRotatedY(0, PlayerRecoil, 0, PlayerAimAngle);
}
