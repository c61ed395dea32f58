// The mech's aim by mouse and pad, and the leg-angle routines.
#include "world/player_aim.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/view.h"
#include "world/weapons.h"

namespace {

// The aim turns by at most this much per frame toward a wanted angle, and by
// the slow step while a pad direction steers it within one side.
constexpr int16_t kAimTurnStep = 32;
constexpr int16_t kAimPadStep = 8;

// The cursor stays this far inside the play view.
constexpr int32_t kAimCursorMinX = 4, kAimCursorMaxX = 636;
constexpr int32_t kAimCursorMinY = 4, kAimCursorMaxY = 396;

bool FacesLeft() { return PlayerPose < 2; }
bool OnGround() { return PlayerAirState == 0; }

bool DirectionHeld(int direction) { return GetPadHoldCount(DirectionIndices[direction]) > 0; }

void TurnAimToward(int16_t target, int16_t step) {
  PlayerAimAngle = TruncateAngle(TurnAngleTowards(target, PlayerAimAngle, step));
}

// While the stage is being cleared the mech looks where it walks.
void AimAlongTheWalk() {
  int16_t wanted;
  if (PlayerVX > 0) {
    wanted = 0;
  } else if (PlayerVX < 0) {
    wanted = 512;
  } else {
    wanted = PlayerPose >= 1 ? 0 : 512;
  }
  if (FlightMode != 0) wanted = 0;
  TurnAimToward(wanted, kAimTurnStep);
}

// A wanted angle on the exact vertical moves one unit to the facing's side.
int16_t OffTheVertical(int16_t angle) {
  if (angle == 768) return FacesLeft() ? 767 : 769;
  if (angle == 256) return FacesLeft() ? 257 : 255;
  return angle;
}

// Standing, the mech cannot aim into the lower quarter around straight down.
int16_t OffTheGroundBelow(int16_t angle) {
  if (OnGround() && angle > 128 && angle < 384) return FacesLeft() ? 384 : 128;
  return angle;
}

// Crouching or flying, the gun keeps within 64 of the facing's horizontal.
int16_t HeldLevel(int16_t angle, bool faceLeft) {
  const double clamped = faceLeft ? ClampAngleToArc(angle, 448, 576, 0)
                                  : ClampAngleToArc(angle, 960, 64, 0);
  return TruncateAngle(clamped);
}

void UpdateMouseAim() {
  if (StageClearFlag == 1) {
    platform::SetMousePosition(CursorX, CursorY);
    AimAlongTheWalk();
    return;
  }

  int pointerX = 0;
  int pointerY = 0;
  platform::GetMousePosition(&pointerX, &pointerY);
  CursorX += TruncateToInt((pointerX - CursorX) * static_cast<double>(MouseSensitivity) / 5);
  CursorY += TruncateToInt((pointerY - CursorY) * static_cast<double>(MouseSensitivity) / 5);
  if (CursorX < kAimCursorMinX) CursorX = kAimCursorMinX;
  if (CursorX > kAimCursorMaxX) CursorX = kAimCursorMaxX;
  if (CursorY < kAimCursorMinY) CursorY = kAimCursorMinY;
  if (CursorY > kAimCursorMaxY) CursorY = kAimCursorMaxY;
  // The pointer sits on the cursor, so the next frame measures only the
  // player's new movement.
  platform::SetMousePosition(CursorX, CursorY);

  const int screenX = ConvertWorldToScreenX(PlayerX, 1);
  const int screenY = ConvertWorldToScreenY(PlayerY, 1);
  PlayerMouseAngle = GetAngleTo(screenX, screenY, CursorX, CursorY);

  int16_t wanted = PlayerMouseAngle;
  if (WeaponSwitchAnim == 2) {
    // The old weapon goes down at the hip.
    wanted = PlayerPose <= 1 ? 320 : 192;
  } else if (BladeFrame >= 0) {
    if (wanted > 512) wanted = PlayerPose <= 1 ? 512 : 0;
  } else if (PlayerBodyFlag > 0 || FlightMode != 0) {
    wanted = HeldLevel(wanted, PlayerPose <= 1);
  }
  TurnAimToward(OffTheVertical(wanted), kAimTurnStep);
  ClampAimAngle();
}

// The virtual cursor of pad mode drifts toward the point where the aim
// leaves the view, so the camera looks ahead along it.
void MoveVirtualCursor() {
  const int16_t aim = WrapAngleInt(PlayerAimAngle);
  const int32_t pointX = TruncateToInt(320 + 318 * CosTable[aim]);
  const int32_t pointY = TruncateToInt(200 + 198 * SinTable[aim]);
  const int16_t toPoint = GetAngleTo(CursorX, CursorY, pointX, pointY);
  CursorY = ApproachInt(CursorY, TruncateToInt(8 * SinTable[toPoint]), pointY);
  if (PlayerVX != 0) CursorX = ApproachInt(CursorX, TruncateToInt(8 * CosTable[toPoint]), pointX);
}

void UpdatePadAim() {
  if (StageClearFlag == 1) {
    AimAlongTheWalk();
    return;
  }

  int16_t wanted = PlayerAimAngle;
  bool free = true;
  if (BladeDirection != 0 || GetPadHoldCount(PadBindings[PAD_SHOT]) > 7) {
    // Firing continuously holds the aim, so the mech can walk backward.
    wanted = PlayerAimTarget;
    free = false;
  } else {
    const bool left = DirectionHeld(kDirectionLeft);
    const bool right = !left && DirectionHeld(kDirectionRight);
    if (left) wanted = 512;
    if (right) wanted = 0;
    if (DirectionHeld(kDirectionUp)) {
      wanted = left ? 640 : (right ? 896 : 768);
    } else if (DirectionHeld(kDirectionDown)) {
      if (left) {
        wanted = 384;
      } else if (right) {
        wanted = 128;
      } else if (!OnGround()) {
        wanted = 256;
      } else {
        wanted = FacesLeft() ? 384 : 128;
      }
    }
  }
  wanted = OffTheGroundBelow(wanted);

  if (WeaponSwitchAnim == 2) {
    wanted = PlayerPose <= 1 ? 320 : 192;
    free = false;
  } else if (BladeFrame >= 0) {
    if (wanted > 512) wanted = (BladeDirection == -1 || PlayerPose <= 1) ? 512 : 0;
    free = false;
  } else if (PlayerBodyFlag > 0) {
    wanted = PlayerPose == 0 ? 512 : 0;
    free = false;
  } else if (FlightMode != 0) {
    if (PlayerPose == 0) wanted = HeldLevel(wanted, true);
    if (PlayerPose == 3) wanted = HeldLevel(wanted, false);
  } else if (WeaponSwitchAnim == 1) {
    wanted = PlayerPose <= 1 ? 512 : 0;
    free = false;
  }

  if (free) {
    const int16_t aim = WrapAngleInt(PlayerAimAngle);
    const int16_t want = WrapAngleInt(wanted);
    const bool otherSide = CosTable[want] * CosTable[aim] < 0;
    const bool turning = PlayerTurnCounter != 0 && PlayerTurnCounter != 16;
    if (otherSide && !turning) {
      // Reversing the direction swings the arm over at once.
      PlayerAimAngle = WrapAngleInt(static_cast<int16_t>(512 - PlayerAimAngle));
    } else {
      TurnAimToward(wanted, kAimPadStep);
    }
    PlayerAimTarget = OffTheGroundBelow(PlayerAimAngle);
  } else {
    TurnAimToward(wanted, kAimTurnStep);
  }

  ClampAimAngle();
  if (WeaponSwitchAnim != 0) return;
  MoveVirtualCursor();
}

}  // namespace

void UpdatePlayerAim() {
  if (ControlMode != 0) return;
  if (PadAimMode == 0) {
    UpdateMouseAim();
  } else {
    UpdatePadAim();
  }
}

void ClampAimAngle() {
  if (PlayerTurnCounter % 16 != 0) {
    if (BladeDirection == -1 || PlayerPose == 0) {
      if (PlayerAimAngle >= 768) PlayerAimAngle = 767;
      if (PlayerAimAngle <= 256) PlayerAimAngle = 257;
    } else if (BladeDirection == 1 || PlayerPose == 3) {
      if (PlayerAimAngle >= 512 && PlayerAimAngle <= 768) PlayerAimAngle = 769;
      if (PlayerAimAngle >= 256 && PlayerAimAngle < 512) PlayerAimAngle = 255;
    }
  }
  PlayerAimAngle = OffTheVertical(PlayerAimAngle);
  for (int16_t& side : BladeRingSide) {
    const int16_t size = static_cast<int16_t>(std::abs(side));
    side = FacesLeft() ? size : static_cast<int16_t>(-size);
  }
}

void RotateBySpeed(int16_t radius, int16_t* angle, double speed) {
  if (speed == 0) return;
  const double size = speed < 0 ? -speed : speed;
  const int64_t step = static_cast<int64_t>(TruncateToInt(size / 3 * 9 * (20.0 / radius))) + 1;
  int64_t next = *angle + (speed > 0 ? step : -step);
  next %= kAngleUnits;
  if (next < 0) next += kAngleUnits;
  *angle = static_cast<int16_t>(next);
}

int16_t SelectAimFrame(int16_t facing, int16_t baseFrame, int16_t angle, bool walkMode) {
  const bool left = facing < 2;
  if (walkMode) {
    if (angle < 96 || angle > 928) return left ? 11 : 8;
    if (angle >= 417 && angle <= 607) return left ? 8 : 11;
    if ((angle >= 96 && angle <= 191) || (angle >= 833 && angle <= 928)) return left ? 10 : 9;
    if ((angle >= 321 && angle <= 416) || (angle >= 608 && angle <= 703)) return left ? 9 : 10;
    return 6;
  }
  if (angle < 192 || angle > 832) return static_cast<int16_t>(left ? baseFrame + 1 : baseFrame - 1);
  if (angle >= 321 && angle <= 703) return static_cast<int16_t>(left ? baseFrame - 1 : baseFrame + 1);
  return baseFrame;
}
