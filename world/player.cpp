// The mech's geometry, damage and death.
#include "world/player.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "world/stage_flow.h"

int16_t GetPlayerBodyBob() {
  const double bob =
      PlayerBob / 2 + (PlayerBodyFlag > 0 ? static_cast<double>(PlayerBodyFlag) : PlayerHipHeight);
  return static_cast<int16_t>(TruncateToInt(bob));
}

int16_t GetPlayerHitCircleOffsetY(int index) {
  return static_cast<int16_t>(PlayerHitOffsetY[index] + (GetPlayerBodyBob() * PlayerHitBob[index]) / 2);
}

double GetPlayerHitCircleX(int index) {
  const double x = PlayerDeathCounter > 0 ? PlayerDeathX : PlayerX;
  return x + PlayerHitOffsetX[index];
}

double GetPlayerHitCircleY(int index) {
  const double y = PlayerDeathCounter > 0 ? PlayerDeathY : PlayerY;
  return y + GetPlayerHitCircleOffsetY(index);
}

// Stand-in until the player is built: hit points, invulnerability and death,
// without the sound, shake and explosion of a hit.
void DamagePlayer(int16_t amount, bool silent) {
  if (StageNumber == 17 && amount > 200 && !silent) {
    StageEventFlags[1] = 1;
    return;
  }
  if (PlayerHp <= 0 || PlayerDeathCounter > 0 || PlayerInvulnerable > 0) return;
  if (amount <= 1 && amount != -1) return;
  if (amount > 0) PlayerInvulnerable = 32;
  PlayerHp -= std::abs(static_cast<int32_t>(amount));
  if (PlayerHp < 0) PlayerHp = 0;
  KillPlayerIfDepleted(silent);
}

// Stand-in until the player is built: the death without the wreck's explosion
// (a non-silent death leaves the wreck lying).
void KillPlayerIfDepleted(bool silent) {
  if (PlayerHp > 0) return;
  PlayerDeathCounter = 1;
  PlayerDeathX = PlayerX;
  PlayerDeathY = PlayerY;
  PlayerStateAux = 0;
  PlayerBoxDown = 0;
  PlayerAirState = 3;
  PlayerPose = (PlayerPose == 0 || PlayerPose == 1) ? 0 : 3;
  StageClearFlag = 0;
  if (StageClearCounter < 160) StageClearCounter = 0;
  if (silent) PlayerPose = 100;
}

void ApplyTimeOverDrain() {
  TimeOverFlash = (TimeOverFlash + 1) % 64;
  if (FrameCounter % 10 == 0 && PlayerDeathCounter == 0) DamagePlayer(-1, false);
}
