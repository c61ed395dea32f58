// The mech's part of the world step: its books, control, the dead wreck,
// collision with terrain and solid enemies, jump, jet and gravity, the pose
// and legs after the move, and the camera with the parallax scroll.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/angles.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "platform/input.h"
#include "world/effects.h"
#include "world/player.h"
#include "world/player_aim.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_flow.h"
#include "world/terrain.h"
#include "world/view.h"
#include "world/weapons.h"

namespace {

// The jump speeds, upward: full in play, half while stage objects steer.
const double kJumpSpeed = 6.8f;
const double kScriptedJumpSpeed = 3.4f;
// The rise is braked by this while the jump is held, by the larger step once
// it is released; gravity pulls a falling mech (half as much its wreck).
const double kRiseBrakeHeld = 0.24f;
const double kRiseBrakeReleased = 1.2f;
const double kGravity = 0.24f;
const double kMechWreckGravity = 0.12f;
// The jet climbs toward this speed, for at most 48 frames per airborne phase.
constexpr double kJetClimbSpeed = -2.4;
constexpr double kJetClimbStep = 0.12;
constexpr int16_t kJetBudget = 47;

constexpr double kWalkSpeed = 3.0;
constexpr double kGroundAccel = 0.8;
constexpr double kAirAccel = 0.4;
constexpr int16_t kCrouchDepth = 21;
constexpr int16_t kCrouchStep = 7;
// A jump needs the landing squash to have eased below this.
constexpr int16_t kJumpBobLimit = 18;
constexpr int16_t kLandingBob = 20;
// The wreck explodes after lying this long.
constexpr int32_t kWreckLieFrames = 64;
// The leg wheel's radius for the walk cycle.
constexpr int16_t kLegRadius = 9;
// The camera catches up with its target by at most this much per frame.
constexpr double kCameraCatchUp = 640;

int32_t DirectionCount(int direction) { return GetPadHoldCount(DirectionIndices[direction]); }
bool DirectionHeld(int direction) { return DirectionCount(direction) > 0; }
int32_t PadCount(int action) { return GetPadHoldCount(PadBindings[action]); }
int32_t BoundKeyCount(int action) {
  return GetKeyHoldCount(static_cast<int16_t>(KeyBindings[action]));
}

bool Clearing() { return StageClearCounter != 0; }
bool OnGround() { return PlayerAirState == 0; }

// The aim input decides the device: any bound key or mouse button means the
// mouse and keyboard, a pad button alone means the pad.
void DetectInputDevice() {
  const int32_t keys = GetKeyHoldCount(kMouseLeftCode) + GetKeyHoldCount(kMouseRightCode) +
                       GetKeyHoldCount(kMouseMiddleCode) + BoundKeyCount(KEY_JUMP) +
                       BoundKeyCount(KEY_NEXT_WEAPON) + BoundKeyCount(KEY_PREVIOUS_WEAPON) +
                       BoundKeyCount(KEY_SCREEN_SHOT);
  bool padHeld = false;
  for (const int action : {PAD_SHOT, PAD_JUMP, PAD_NEXT_WEAPON, PAD_PREVIOUS_WEAPON, PAD_BLADE,
                           PAD_SCREEN_SHOT}) {
    padHeld = padHeld || PadCount(action) > 0;
  }
  if (keys == 0 && padHeld) PadAimMode = 1;
  if (keys >= 1) PadAimMode = 0;
}

void TurnAim(int16_t target, int16_t step) {
  PlayerAimAngle =
      TruncateAngle(TurnAngleTowards(target, PlayerAimAngle, step));
}

// Control step 1: the aim and the jump input of the mode.
int32_t ReadAimAndJump() {
  int32_t jump = 0;
  if (ControlMode == 0) {
    UpdatePlayerAim();
    // The blade swings to one side; the arm follows it there.
    if (BladeDirection == -1 && (PlayerAimAngle < 256 || PlayerAimAngle > 768)) {
      const int16_t mirrored = WrapAngleInt(static_cast<int16_t>(512 - PlayerAimAngle));
      PlayerAimAngle = TruncateAngle(ClampAngleToArc(mirrored, 320, 512, 0));
    } else if (BladeDirection == 1 && PlayerAimAngle > 256 && PlayerAimAngle < 768) {
      const int16_t mirrored = WrapAngleInt(static_cast<int16_t>(512 - PlayerAimAngle));
      PlayerAimAngle = TruncateAngle(ClampAngleToArc(mirrored, 0, 192, 0));
    }
    jump = PadCount(PAD_JUMP);
    // UP jumps too, with the keyboard and mouse, and steers up in flight.
    if ((PadAimMode == 1 && FlightMode == 1) || (PadAimMode == 0 && jump == 0)) {
      jump = DirectionCount(kDirectionUp);
    }
    // A stage script's jump button (the escape's jump on stage 18) presses
    // jump in free play too, held while the script counts it: the scripted
    // jump rises, tops out and falls like any jump, where the speed alone
    // would carry a standing mech up for ever.
    if (PlayerAirAux > jump) jump = PlayerAirAux;
  } else if (ControlMode == 1) {
    if (PadAimMode == 0) platform::SetMousePosition(CursorX, CursorY);
    if (PlayerVX != 0) {
      const int16_t target = (StageNumber == 42 || PlayerVX > 0) ? 0 : 512;
      TurnAim(target, 32);
    }
    jump = PlayerAirAux;
  }
  return jump;
}

void StartJump(int32_t jump) {
  if (FlightMode != 0) {
    PlayerPose = kPoseFacingRight;
    PlayerAirState = 1;
    return;
  }
  if (jump == 1 && !Clearing() && PlayerBob < kJumpBobLimit && OnGround()) {
    PlayerAirState = 1;
    PlaySoundEffect(SE_JUMP);
    PlayerJetTime = 0;
    PlayerJetFlame = 0;
    PlayerRecoilTimer = 1;
    PlayerVY = ControlMode == 0 ? -kJumpSpeed : -kScriptedJumpSpeed;
  }
}

void Crouch() {
  const bool facing = PlayerPose == kPoseFacingLeft || PlayerPose == kPoseFacingRight;
  int16_t target = 0;
  if (facing && ControlMode == 0 && !Clearing() && OnGround() && DirectionHeld(kDirectionDown) &&
      !(PadAimMode == 1 && (DirectionHeld(kDirectionLeft) || DirectionHeld(kDirectionRight)))) {
    target = kCrouchDepth;
  }
  if (facing && ControlMode == 1 && PlayerMoveFlag == 1) target = kCrouchDepth;
  PlayerBodyFlag = ApproachShort(PlayerBodyFlag, kCrouchStep, target);
  if (FlightMode != 0 || PlayerPose == 1 || PlayerPose == 2) PlayerBodyFlag = 0;
  PlayerWalkSpeed = 1.0;
}

// Control steps 4-8: walk and flight targets, knock-back, speed, the step
// and the bounds.
void Walk(PlayerFrame& frame, int32_t jump) {
  double walkTarget = 0.0;
  double climbTarget = 0.0;
  if (PlayerBodyFlag != 0) {
    PlayerVX = 0.0;
  } else if (ControlMode == 0) {
    if (FlightMode != 0) {
      if (DirectionHeld(kDirectionLeft)) {
        walkTarget = -kWalkSpeed;
      } else if (DirectionHeld(kDirectionRight)) {
        walkTarget = kWalkSpeed;
      }
      if (jump >= 1) {
        climbTarget = -kWalkSpeed;
      } else if (DirectionHeld(kDirectionDown)) {
        climbTarget = kWalkSpeed;
      }
      if (Clearing()) walkTarget = climbTarget = 0.0;
    } else {
      // While the stage is cleared the mech walks out through the exit.
      const int32_t left = DirectionCount(kDirectionLeft);
      const int32_t right = DirectionCount(kDirectionRight);
      if ((left > 0 && !Clearing()) || (Clearing() && ExitDirection == 512)) {
        walkTarget = -kWalkSpeed;
        if (left == 1 && OnGround()) PlayerVX = 0.0;
      } else if ((right > 0 && !Clearing()) || (Clearing() && ExitDirection == 0)) {
        walkTarget = kWalkSpeed;
        if (right == 1 && OnGround()) PlayerVX = 0.0;
      } else {
        PlayerWalkSpeed = 0.0;
        if (OnGround()) PlayerVX = 0.0;
      }
    }
  } else {
    // Stage objects steer the mech through its speed.
    walkTarget = PlayerVX;
  }

  // Knock-back wins against walking.
  if (frame.pushX * walkTarget < 0) {
    walkTarget = 0.0;
    PlayerVX = 0.0;
  }
  if (frame.pushX * PlayerVX < 0) PlayerVX = 0.0;
  if (frame.pushY > 0 && frame.pushY * PlayerVY < 0) PlayerVY = 0.0;

  if (FlightMode != 0) {
    PlayerVX = ApproachDouble(PlayerVX, std::fabs(walkTarget + 1), walkTarget);
    PlayerVY = ApproachDouble(PlayerVY, std::fabs(climbTarget + 1), climbTarget);
  } else if (!OnGround()) {
    PlayerVX = ApproachDouble(PlayerVX, kAirAccel, walkTarget);
  } else if (walkTarget != 0) {
    PlayerVX = ApproachDouble(PlayerVX, kGroundAccel, walkTarget);
  }

  double dx = PlayerVX * frame.walkFactor + frame.pushX;
  if (ControlMode == 0) dx = std::clamp(dx, -kWalkSpeed, kWalkSpeed);
  frame.nextX = PlayerX + dx;
  frame.nextY = PlayerY + PlayerVY + frame.pushY;

  if (ControlMode != 0) return;
  const double minX = CameraBoundLeft + PlayerBoxHalfWidth;
  const double maxX = CameraBoundRight - PlayerBoxHalfWidth;
  if (FlightMode == 0) {
    if (!Clearing()) {
      if (frame.nextX < minX) {
        frame.nextX = minX;
      } else if (frame.nextX > maxX) {
        frame.nextX = maxX;
      }
    }
    // Below the bottom bound the mech has fallen out of the stage, unless it
    // is leaving downward.
    if (!(Clearing() && ExitDirection == 256) &&
        frame.nextY >= CameraBoundBottom + PlayerBoxUp) {
      DamagePlayer(kLethalDamage, true);
    }
  } else if (!Clearing()) {
    if (frame.nextX < minX) {
      frame.nextX = minX;
    } else if (frame.nextX > maxX) {
      frame.nextX = maxX;
    }
    const double minY = CameraBoundTop + PlayerBoxUp;
    const double maxY = CameraBoundBottom - PlayerBoxDown;
    if (frame.nextY < minY) {
      frame.nextY = minY;
    } else if (frame.nextY > maxY) {
      frame.nextY = maxY;
    }
  }
}

// The dead mech's wreck falls, smokes and, after lying on the ground, explodes.
void MoveWreck(PlayerFrame& frame) {
  frame.nextY = PlayerY + PlayerVY + frame.pushY;
  if (OnGround()) ++PlayerStateAux;
  if (FlightMode != 0 || PlayerY >= CameraBoundBottom + PlayerBoxUp) {
    PlayerStateAux = kWreckLieFrames + 1;
  }
  if (PlayerStateAux > kWreckLieFrames) {
    PlayerPose = kPoseExploded;
    PlayerStateAux = 0;
    SpawnPlayerDeathExplosion(PlayerX, PlayerY, true);
  }
  if (FrameCounter % 8 == 0) {
    const int16_t pictureAngle = RandomAngle();
    const int offsetY = GameRandom() % 41 - 20;
    const int offsetX = GameRandom() % 41 - 20;
    SpawnEffectWithWindFlag(EFFECT_FIREBALL_SMALL, PlayerX + offsetX, PlayerY + offsetY, pictureAngle, 0, 0.0, 1, 1);
  }
}

void Collide(PlayerFrame& frame) {
  double& x = frame.nextX;
  double& y = frame.nextY;
  const bool airborne = PlayerAirState > 0;

  // Against solid enemies the head reaches as far up as the feet go down.
  int16_t solidWall = 0;
  bool squeezed = false;
  bool carried = false;
  const int16_t solidContact =
      MoveBodyWithSolidEnemies(x, y, airborne, PlayerBoxHalfWidth, PlayerBoxDown, PlayerBoxDown,
                               PlayerX, PlayerY, solidWall, squeezed, RiddenEnemy, carried);
  const double solidY = y;

  // A wreck falls through one-way floors.
  int16_t terrainWall = 0;
  int16_t groundAngle = 0;
  const int16_t terrainContact = MoveBodyWithTerrain(
      x, y, airborne || y < PlayerY, PlayerDeathCounter != 0 ? 1 : 0, PlayerBoxHalfWidth,
      PlayerBoxUp, PlayerBoxDown, PlayerX, PlayerY, PlayerWalkSpeed, groundAngle, terrainWall,
      false);
  frame.carried = carried;
  frame.groundAngle = groundAngle;

  // Pressed from opposite sides: crushed.
  if (squeezed || solidContact * terrainContact < 0 || solidWall * terrainWall < 0) {
    DamagePlayer(kLethalDamage, false);
  }
  if ((solidWall == -1 || terrainWall == -1) && PlayerVX > 0) PlayerVX = 0.0;
  if ((solidWall == 1 || terrainWall == 1) && PlayerVX < 0) PlayerVX = 0.0;

  if (solidContact == 1 || terrainContact == 1) {
    if (solidContact == 1 && terrainContact == 1) {
      // Standing on the terrain at or above the block's top: off the block.
      if (!(y > solidY)) RiddenEnemy = -1;
      y = std::min(y, solidY);
    }
    PlayerVY = 0.0;
    if (PlayerAirState > 0) {
      PlayerJointAngleA = 512;
      PlayerJointAngleB = 0;
      // Stage 13 opens with the mech dropped in without a landing sound.
      if (!(StageNumber == 13 && FrameCounter <= 320)) PlaySoundEffect(SE_LANDING);
    }
    if (StageNumber == 17) StageEventFlags[1] = 0;
    PlayerAirState = 0;
  }
  if (solidContact == -1 || terrainContact == -1) {
    PlayerVY = std::max(PlayerVY, 0.0);
    PlayerAirState = 3;
  }
  if (solidContact == 0 && terrainContact == 0 && PlayerVY >= 0) PlayerAirState = 3;

  PlayerX = x;
  PlayerY = y;
}

void SpawnJetExhaust() {
  const int16_t pictureAngle = RandomAngle();
  if (PlayerPose == kPoseFacingLeft) {
    SpawnEffect(EFFECT_ROLLING_PIECE, PlayerX + 15, PlayerY, pictureAngle, 160, 16, 0, 1.0);
  } else {
    SpawnEffect(EFFECT_ROLLING_PIECE, PlayerX - 15, PlayerY, pictureAngle, 352, 16, 0, 1.0);
  }
}

// Jump rise, jet and gravity.
void MoveVertically(int32_t jump) {
  const bool jetWasCold = PlayerJetTime == 0;
  if (PlayerAirState == 1 || PlayerAirState == 2) {
    if (PlayerAirState == 1 && (jump == 0 || Clearing())) PlayerAirState = 2;
    PlayerVY = ApproachDouble(PlayerVY, PlayerAirState == 1 ? kRiseBrakeHeld : kRiseBrakeReleased,
                              0.0);
    if (PlayerVY >= 0) PlayerAirState = 3;
  } else if (PlayerAirState == 3) {
    if (jump < 1 || PlayerJetTime > kJetBudget) {
      if (PlayerJetFlame > 0) --PlayerJetFlame;
      PlayerVY += PlayerDeathCounter != 0 ? kMechWreckGravity : kGravity;
    } else {
      ++PlayerJetTime;
      ++PlayerJetFlame;
      if (PlayerJetFlame == 8) PlayerJetFlame = 4;
      PlayerVY = ApproachDouble(PlayerVY, kJetClimbStep, kJetClimbSpeed);
      if (FrameCounter % 4 == 0 &&
          (PlayerPose == kPoseFacingLeft || PlayerPose == kPoseFacingRight)) {
        SpawnJetExhaust();
      }
    }
  } else if (PlayerJetFlame > 0) {
    --PlayerJetFlame;
  }

  if (jetWasCold && PlayerJetTime >= 1) {
    SetSoundEffectLoop(SE_THRUSTER, true);
  } else if (PlayerJetTime > kJetBudget || PlayerJetTime == 0) {
    SetSoundEffectLoop(SE_THRUSTER, false);
  }
}

// ---- after the move ----------------------------------------------------------

void Turn() {
  const int16_t aim = PlayerAimAngle;
  if (aim > 256 && aim < 768) {
    PlayerTurnCounter = std::min<int16_t>(PlayerTurnCounter, 9);
    if (PlayerTurnCounter > 0) --PlayerTurnCounter;
  } else if (aim < 256 || aim > 768) {
    PlayerTurnCounter = std::max<int16_t>(PlayerTurnCounter, 6);
    if (PlayerTurnCounter < 16) ++PlayerTurnCounter;
  }
  PlayerPose = static_cast<int16_t>(std::clamp((PlayerTurnCounter - 4) / 2, 0, 3));
  if (PlayerPose == 1 || PlayerPose == 2) {
    PlayerJointAngleA = 256;
    PlayerJointAngleB = 768;
  }
}

void TurnTilt(int16_t target) {
  PlayerBodyTilt = TruncateAngle(TurnAngleTowards(target, PlayerBodyTilt, 16));
}

// The body leans a quarter of the way toward the aim.
int16_t AimLean() {
  const int16_t aim = PlayerAimAngle;
  const bool upperOrLower = (aim > 4 && aim < 508) || (aim > 516 && aim < 1020);
  if (!upperOrLower) return 0;
  if (PlayerPose == kPoseFacingRight) {
    if (aim < 508) return static_cast<int16_t>(aim / 4);
    return static_cast<int16_t>(1024 - (1024 - aim) / 4);
  }
  return WrapAngleInt(static_cast<int16_t>(1024 - (512 - aim) / 4));
}

void TiltBody() {
  const bool facesRight = PlayerPose >= 2;
  if (FlightMode != 0) {
    const int16_t frame = PlayerLegFrameA;
    TurnTilt(frame >= 16 && frame <= 25 ? static_cast<int16_t>(((frame - 16) % 5) * 16) : 0);
    return;
  }
  if (BladeFrame >= 0) {
    if (BladeTimer > 22) {
      PlayerBodyTilt = facesRight ? 960 : 64;
    } else {
      TurnTilt(facesRight ? 64 : 960);
    }
  } else if (PlayerBodyFlag > 0) {
    TurnTilt(facesRight ? 64 : 960);
  } else if (PlayerPose == kPoseFacingLeft || PlayerPose == kPoseFacingRight) {
    PlayerBodyTilt = AimLean();
  }
  if (PlayerPose == 1 || PlayerPose == 2) PlayerBodyTilt = 0;
}

// Walk frames 8-11 show the legs mid-stride; the first frames of a walk keep
// the standing pair.
int16_t StartOfWalkFrame(int16_t frame) {
  if (frame == 8 || frame == 9) return 6;
  if (frame == 10 || frame == 11) return 7;
  return frame;
}

void LegsOnGround(const PlayerFrame& frame) {
  if (PlayerJetFlame > 0) --PlayerJetFlame;
  if (frame.startAir > 0) {
    PlayerJetTime = 0;
    PlayerBob = kLandingBob;
  } else if (PlayerBob > 0) {
    --PlayerBob;
  }
  PlayerMoveMode = 0;
  if (PlayerLegFrameA < 5 || PlayerLegFrameA > 11) PlayerLegFrameA = 6;
  if (PlayerLegFrameB < 5 || PlayerLegFrameB > 11) PlayerLegFrameB = 7;

  if (PlayerBodyFlag != 0) {
    PlayerJointAngleA = 256;
    PlayerJointAngleB = 768;
    const bool deep = PlayerBodyFlag > 12;
    PlayerLegFrameA = deep ? 13 : 12;
    PlayerLegFrameB = deep ? 15 : 14;
  } else if (PlayerVX != 0) {
    RotateBySpeed(kLegRadius, &PlayerJointAngleA, PlayerVX);
    RotateBySpeed(kLegRadius, &PlayerJointAngleB, PlayerVX);
    PlayerLegFrameA = SelectAimFrame(PlayerPose, 6, PlayerJointAngleA, true);
    PlayerLegFrameB = SelectAimFrame(PlayerPose, 7, PlayerJointAngleB, true);
    if (DirectionCount(kDirectionLeft) < 8 && DirectionCount(kDirectionRight) < 8 && !Clearing() &&
        ControlMode == 0) {
      PlayerLegFrameA = StartOfWalkFrame(PlayerLegFrameA);
      PlayerLegFrameB = StartOfWalkFrame(PlayerLegFrameB);
    }
  } else {
    PlayerJointAngleB = WrapAngleInt(static_cast<int16_t>(PlayerJointAngleA + 512));
    PlayerLegFrameA = SelectAimFrame(PlayerPose, 6, PlayerJointAngleA, true) <= 9 ? 6 : 7;
    PlayerLegFrameB = SelectAimFrame(PlayerPose, 7, PlayerJointAngleB, true) <= 9 ? 6 : 7;
  }
}

void LegsInFlight() {
  if (FrameCounter % 2 == 0) {
    int16_t target = 10;
    if (PlayerVX > 0) {
      target = 16;
    } else if (PlayerVX < 0) {
      target = 3;
    } else if (PlayerVY < 0) {
      target = 3;
    } else if (PlayerVY > 0) {
      target = 16;
    }
    PlayerMoveMode = ApproachShort(PlayerMoveMode, 1, target);
  }
  PlayerLegFrameA = PlayerLegFrameB = static_cast<int16_t>(PlayerMoveMode / 4 + 16);
}

void LegsInAir(const PlayerFrame& frame) {
  if (frame.startAir == 0) {
    PlayerJointAngleA = 256;
    PlayerJointAngleB = 768;
    PlayerLegFrameA = PlayerLegFrameB = 0;
  }
  // Tucked while rising fast, stretching out for the landing after that.
  const double fastRise = -(ControlMode != 0 ? kScriptedJumpSpeed : kJumpSpeed) / 4;
  if (PlayerVY < fastRise) {
    PlayerMoveMode = ApproachShort(PlayerMoveMode, 1, 7);
  } else if (PlayerMoveMode < 19) {
    ++PlayerMoveMode;
  }
  PlayerLegFrameA = PlayerLegFrameB = static_cast<int16_t>(PlayerMoveMode / 4);
}

// Scroll of a layer that moves `divisor` times slower than the play layer.
double LayerStep(double change, int16_t divisor) { return change / divisor; }

}  // namespace

void BeginPlayerFrame(PlayerFrame& frame) {
  if (std::fabs(PlayerLagX8 - PlayerX) >= 8) PlayerLagX8 = PlayerX;
  if (std::fabs(PlayerLagX32 - PlayerX) >= 32) PlayerLagX32 = PlayerX;
  frame.walkFactor = PlayerWalkSpeed;
  const int16_t pushAngle = WrapAngleInt(PlayerPushAngle);
  frame.pushX = CosTable[pushAngle] * PlayerPushSpeed + PlayerPushExtraX;
  frame.pushY = SinTable[pushAngle] * PlayerPushSpeed;

  DetectInputDevice();

  if (PlayerPushSpeed > 0.8) {
    PlayerPushSpeed = ApproachDouble(PlayerPushSpeed, 0.5, 0.8);
  } else {
    PlayerPushSpeed = ApproachDouble(PlayerPushSpeed, 0.05, 0.0);
  }
  PlayerPushExtraX = 0.0;
  if (PlayerRecoilTimer > 0) {
    ++PlayerRecoilTimer;
    if (PlayerRecoilTimer > 12) PlayerRecoilTimer = 0;
  }
  if (PlayerInvulnerable > 0) --PlayerInvulnerable;

  frame.startX = PlayerX;
  frame.startY = PlayerY;
  frame.startAir = PlayerAirState;
  frame.nextX = PlayerX;
  frame.nextY = PlayerY;
  frame.jump = 0;
  frame.carried = false;
  frame.groundAngle = 0;
}

void AdvancePlayerDeathCount() {
  if (PlayerPose > 99 && PlayerDeathCounter != 0) ++PlayerDeathCounter;
  if (PlayerDeathCounter > 64) {
    LeaveStageLoop = 1;
    StageEndState = EndState::GAME_OVER;
  }
}

void MovePlayer(PlayerFrame& frame) {
  if (PlayerHp >= 1 && FrameCounter >= kControlStartFrame) {
    frame.jump = ReadAimAndJump();
    StartJump(frame.jump);
    Crouch();
    Walk(frame, frame.jump);
  } else {
    // Without control the cursor rides at the mech's height, so the camera
    // does not wander off while the mech cannot aim.
    CursorY = ConvertWorldToScreenY(PlayerY, 1);
    platform::SetMousePosition(CursorX, CursorY);
    // Before control starts the mech stays where it stands, or where a
    // stage object put it this frame (the drop ship it rides in on): its
    // collision step starts from there, not from where the frame began.
    if (PlayerHp >= 1) {
      frame.nextX = PlayerX;
      frame.nextY = PlayerY;
    }
  }

  if (PlayerDeathCounter > 0 && PlayerPose < kPoseExploded) MoveWreck(frame);

  // In ControlMode 2 stage code alone places the mech.
  if (ControlMode == 2) return;
  Collide(frame);
  if (FlightMode == 0) MoveVertically(frame.jump);
}

void FinishPlayerMove(const PlayerFrame& frame) {
  if (!frame.carried && RiddenEnemy < 0 && PlayerX == frame.startX) PlayerVX = 0.0;

  if (FlightMode == 0) Turn();
  TiltBody();

  if (FlightMode == 0 && OnGround()) {
    LegsOnGround(frame);
  } else if (FlightMode != 0) {
    LegsInFlight();
  } else {
    LegsInAir(frame);
  }
  if (FlightMode != 0) PlayerBob = 0;

  PlayerHipHeight = std::fabs(GetRotatedX(0, 6, 0, PlayerJointAngleB));
  // On a slope the legs spread, and the body rides higher.
  const int16_t lift = static_cast<int16_t>(
      TruncateToInt(std::fabs(PlayerBoxDown * SinTable[WrapAngleInt(frame.groundAngle)]) / 2));
  PlayerLegLiftA = PlayerLegLiftB = lift;
  PlayerHipHeight += lift;

  BladeOriginX = GetPlayerHitCircleX(0);
  BladeOriginY = GetPlayerHitCircleY(0) + 8;
  BladeArcAngle[0] = PlayerPose < 2 ? 448 : 64;
  if (BladeFrame < 0) BladeArcAngle[1] = PlayerPose <= 1 ? 384 : 128;
}

void MoveCameraWithPlayer(const PlayerFrame& frame) {
  const double oldX = CameraX;
  const double oldY = CameraY;
  const double targetX = ComputeCameraTargetX(CursorX);
  const double targetY = ComputeCameraTargetY(CursorY);

  CameraX -= PlayerX - frame.startX;
  if (CameraX > -CameraBoundLeft) {
    CameraX = -CameraBoundLeft;
  } else if (CameraX < kViewWidth - CameraBoundRight) {
    CameraX = kViewWidth - CameraBoundRight;
  }
  if (CameraY != targetY) {
    CameraY -= PlayerY - frame.startY;
    if (CameraY > -CameraBoundTop) {
      CameraY = -CameraBoundTop;
    } else if (CameraY < kViewHeight - CameraBoundBottom) {
      CameraY = kViewHeight - CameraBoundBottom;
    }
  }
  CameraX = ApproachDouble(CameraX, kCameraCatchUp, targetX);
  CameraY = ApproachDouble(CameraY, kCameraCatchUp, targetY);

  const double changeX = CameraX - oldX;
  const double changeY = CameraY - oldY;
  SceneryScrollX[0] += LayerStep(changeX, FarLayerDivisor);
  SceneryScrollY[0] += LayerStep(changeY, FarLayerDivisor);
  SceneryScrollX[1] += LayerStep(changeX, NearLayerDivisor);
  SceneryScrollY[1] += LayerStep(changeY, NearLayerDivisor);
  SmokeScrollX += LayerStep(changeX, SmokeLayerDivisor);
  SmokeScrollY += LayerStep(changeY, SmokeLayerDivisor);
  TileScrollX += changeX;
  TileScrollY += changeY;

  PlayerFacingLean = ApproachShort(PlayerFacingLean, 1, PlayerPose < 2 ? -48 : 48);
}
