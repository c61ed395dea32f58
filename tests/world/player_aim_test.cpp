// The mech's aim by mouse and pad, the aim clamp, and the leg-angle routines
// shared with the enemies' legs and wheels.
#include "world/player_aim.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/angles.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/stage_fixture.h"
#include "world/stage_flow.h"
#include "world/weapons.h"

namespace {

// ---- leg routines ---------------------------------------------------------------

TEST(SelectAimFrameTest, WalkModeFollowsTheTableOfFiveRanges) {
  struct Case {
    int16_t angle, left, right;
  };
  const Case cases[] = {
      {0, 11, 8},     {95, 11, 8},    {96, 10, 9},   {191, 10, 9},  {192, 6, 6},
      {320, 6, 6},    {321, 9, 10},   {416, 9, 10},  {417, 8, 11},  {607, 8, 11},
      {608, 9, 10},   {703, 9, 10},   {704, 6, 6},   {832, 6, 6},   {833, 10, 9},
      {928, 10, 9},   {929, 11, 8},   {1023, 11, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    // The base frame plays no part in walk mode.
    EXPECT_EQ(SelectAimFrame(0, 99, c.angle, true), c.left);
    EXPECT_EQ(SelectAimFrame(1, 6, c.angle, true), c.left);
    EXPECT_EQ(SelectAimFrame(2, 7, c.angle, true), c.right);
    EXPECT_EQ(SelectAimFrame(3, 6, c.angle, true), c.right);
  }
}

TEST(SelectAimFrameTest, OtherModePicksTheBaseOrANeighbour) {
  struct Case {
    int16_t angle, left, right;
  };
  // Base 6: the enemies' legs show 5, 6 or 7.
  const Case cases[] = {{0, 7, 5},   {191, 7, 5}, {192, 6, 6},   {320, 6, 6},  {321, 5, 7},
                        {703, 5, 7}, {704, 6, 6}, {832, 6, 6},   {833, 7, 5},  {1023, 7, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle);
    EXPECT_EQ(SelectAimFrame(0, 6, c.angle, false), c.left);
    EXPECT_EQ(SelectAimFrame(3, 6, c.angle, false), c.right);
  }
}

TEST(RotateBySpeedTest, StepGrowsWithSpeedAndShrinksWithRadius) {
  BuildSinCosTables();
  struct Case {
    int16_t radius, start;
    double speed;
    int16_t want;
  };
  const Case cases[] = {
      {9, 100, 3.0, 121},    // the mech's walk: 21 a frame
      {9, 100, -3.0, 79},
      {9, 100, 0.0, 100},    // standing still turns nothing
      {9, 1010, 3.0, 7},     // wraps past a full turn
      {9, 5, -3.0, 1008},
      {9, 100, 0.5, 104},    // 0.5 / 3 x 9 x 20 / 9 = 3.33, + 1
      {24, 100, 3.3, 109},   // a big leg at 3.3 px a frame: about 9 a frame
      {9, 100, -0.01, 99},   // any motion turns by at least 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " speed " << c.speed);
    int16_t angle = c.start;
    RotateBySpeed(c.radius, &angle, c.speed);
    EXPECT_EQ(angle, c.want);
  }
  // A wheel of no radius turns by a step too large to count, but the angle
  // stays an angle.
  int16_t angle = 100;
  RotateBySpeed(0, &angle, 3.0);
  EXPECT_GE(angle, 0);
  EXPECT_LT(angle, 1024);
}

// ---- aim ----------------------------------------------------------------------

class PlayerAimTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    HeadlessStageTest::SetUp();
    Reset();
  }

  // The mech at the middle of the view, standing, facing right, aiming level.
  static void Reset() {
    ControlMode = 0;
    FlightMode = 0;
    StageClearFlag = 0;
    PadAimMode = 1;
    MouseSensitivity = 5;
    std::fill(std::begin(VirtualPad), std::end(VirtualPad), 0);
    PlayerX = 320;
    PlayerY = 200;
    CameraX = CameraY = 0;
    ShakeX = ShakeY = 0;
    PlayerVX = 0;
    PlayerAirState = 0;
    PlayerPose = 3;
    PlayerTurnCounter = 16;
    PlayerBodyFlag = 0;
    PlayerAimAngle = 0;
    PlayerAimTarget = 0;
    WeaponSwitchAnim = 0;
    BladeDirection = 0;
    BladeFrame = -1;
    CursorX = 320;
    CursorY = 200;
  }

  static void Hold(int direction, bool down) { VirtualPad[DirectionIndices[direction]] = down; }
  static constexpr int kLeft = 0, kUp = 1, kRight = 2, kDown = 3;
};

TEST_F(PlayerAimTest, ClampKeepsTheAimOffTheVerticalAndOnTheTurningSide) {
  struct Case {
    const char* name;
    int16_t turnCounter, pose, bladeDirection, aim, want;
  };
  const Case cases[] = {
      {"facing right, straight up", 16, 3, 0, 768, 769},
      {"facing right, straight down", 16, 3, 0, 256, 255},
      {"facing left, straight up", 0, 0, 0, 768, 767},
      {"facing left, straight down", 0, 0, 0, 256, 257},
      {"facing right, level", 16, 3, 0, 100, 100},
      {"turning left: up-right goes up-left", 5, 0, 0, 900, 767},
      {"turning left: down-right goes down-left", 5, 0, 0, 100, 257},
      {"turning left: left stays", 5, 0, 0, 600, 600},
      {"turning right: up-left goes up-right", 11, 3, 0, 600, 769},
      {"turning right: straight left goes up-right", 11, 3, 0, 512, 769},
      {"turning right: down-left goes down-right", 11, 3, 0, 300, 255},
      {"turning right: right stays", 11, 3, 0, 100, 100},
      {"the blade's side wins", 11, 3, -1, 900, 767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerTurnCounter = c.turnCounter;
    PlayerPose = c.pose;
    BladeDirection = c.bladeDirection;
    PlayerAimAngle = c.aim;
    ClampAimAngle();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

TEST_F(PlayerAimTest, BladeRingsTakeTheFacingsSign) {
  const int16_t magnitudes[8] = {55, 54, 45, 31, 16, 0, 34, 16};
  PlayerPose = 3;
  ClampAimAngle();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BladeRingSide[i], -magnitudes[i]) << i;
  PlayerPose = 0;
  ClampAimAngle();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BladeRingSide[i], magnitudes[i]) << i;
}

// With no steering override the pad aim settles on the direction held: a
// reversal swings over at once, then it turns by 8 a frame; standing, it
// cannot point into the quarter around straight down.
TEST_F(PlayerAimTest, PadDirectionsSetTheAim) {
  struct Case {
    const char* name;
    bool left, up, right, down, airborne;
    int16_t want, wantTarget;
  };
  const Case cases[] = {
      {"nothing", false, false, false, false, false, 0, 0},
      {"right", false, false, true, false, false, 0, 0},
      {"left", true, false, false, false, false, 512, 512},
      // The target is taken before the clamp moves the aim off the vertical.
      {"up", false, true, false, false, false, 769, 768},
      {"up and left", true, true, false, false, false, 640, 640},
      {"up and right", false, true, true, false, false, 896, 896},
      {"left and right: left wins", true, false, true, false, false, 512, 512},
      {"down, standing", false, false, false, true, false, 128, 128},
      {"down and left, standing", true, false, false, true, false, 384, 384},
      {"down, in the air", false, false, false, true, true, 255, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Hold(kLeft, c.left);
    Hold(kUp, c.up);
    Hold(kRight, c.right);
    Hold(kDown, c.down);
    PlayerAirState = c.airborne ? 3 : 0;
    for (int i = 0; i < 60; ++i) UpdatePlayerAim();
    EXPECT_EQ(PlayerAimAngle, c.want);
    EXPECT_EQ(PlayerAimTarget, c.wantTarget);
  }
}

TEST_F(PlayerAimTest, PadReversalSwingsAtOnceUnlessTheMechIsTurning) {
  struct Case {
    const char* name;
    int16_t turnCounter;
    bool left, up, right;
    int16_t want;
  };
  const Case cases[] = {
      {"reversed, standing still", 16, true, false, false, 512},
      {"reversed while turning", 8, true, false, false, 8},
      {"within one side", 16, false, true, true, 1016},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    PlayerTurnCounter = c.turnCounter;
    Hold(kLeft, c.left);
    Hold(kUp, c.up);
    Hold(kRight, c.right);
    UpdatePlayerAim();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

// Holding SHOT for 8 frames or more keeps the aim on its target, so the mech
// can walk backward while firing.
TEST_F(PlayerAimTest, HeldShotFreezesThePadAim) {
  struct Case {
    int32_t shotFrames;
    int16_t want;
  };
  for (const Case& c : {Case{7, 512}, Case{8, 0}, Case{100, 0}}) {
    SCOPED_TRACE(testing::Message() << "SHOT held " << c.shotFrames);
    Reset();
    VirtualPad[PadBindings[PAD_SHOT]] = c.shotFrames;
    Hold(kLeft, true);
    UpdatePlayerAim();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

TEST_F(PlayerAimTest, PadOverridesHoldTheGunForSwitchBladeCrouchAndFlight) {
  struct Case {
    const char* name;
    int16_t pose;
    int16_t switchAnim;
    int16_t bladeFrame;
    int16_t crouch;
    uint8_t flight;
    bool up, left;
    int16_t startAim, want;
  };
  const Case cases[] = {
      // Not free: up to 32 a frame toward the wanted angle.
      {"putting the weapon away, facing right", 3, 2, -1, 0, 0, true, false, 0, 32},
      {"putting the weapon away, facing left", 0, 2, -1, 0, 0, true, false, 512, 480},
      {"raising the weapon, facing left", 0, 1, -1, 0, 0, true, false, 600, 568},
      {"slash: no aim into the upper half", 3, 0, 0, 0, 0, true, false, 40, 8},
      {"crouching, facing right", 3, 0, -1, 21, 0, true, false, 100, 68},
      {"crouching, facing left", 0, 0, -1, 21, 0, true, false, 400, 432},
      // Free: the flight arc around the facing's horizontal, 8 a frame.
      {"flying up", 3, 0, -1, 0, 1, true, false, 1000, 992},
      {"flying up and back", 3, 0, -1, 0, 1, true, true, 40, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    PlayerPose = c.pose;
    PlayerTurnCounter = c.pose == 0 ? 0 : 16;
    WeaponSwitchAnim = c.switchAnim;
    BladeFrame = c.bladeFrame;
    PlayerBodyFlag = c.crouch;
    FlightMode = c.flight;
    Hold(kUp, c.up);
    Hold(kLeft, c.left);
    PlayerAimAngle = c.startAim;
    UpdatePlayerAim();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

// While the stage is cleared the mech looks along its walk.
TEST_F(PlayerAimTest, ClearedStageTurnsTheAimAlongTheWalk) {
  struct Case {
    const char* name;
    uint8_t padMode;
    double vx;
    int16_t pose;
    uint8_t flight;
    int16_t startAim, want;
  };
  const Case cases[] = {
      {"walking right", 1, 3, 0, 0, 500, 468},  {"walking left", 0, -3, 3, 0, 100, 132},
      {"still, facing left", 1, 0, 0, 0, 100, 132}, {"still, turning", 0, 0, 1, 0, 100, 68},
      {"flying", 1, -3, 3, 1, 100, 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    StageClearFlag = 1;
    PadAimMode = c.padMode;
    PlayerVX = c.vx;
    PlayerPose = c.pose;
    FlightMode = c.flight;
    PlayerAimAngle = c.startAim;
    UpdatePlayerAim();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

TEST_F(PlayerAimTest, NothingHappensInAScriptedMode) {
  ControlMode = 1;
  Hold(kLeft, true);
  UpdatePlayerAim();
  EXPECT_EQ(PlayerAimAngle, 0);
}

// The pad's virtual cursor drifts toward where the aim leaves the view; it
// moves sideways only while the mech walks.
TEST_F(PlayerAimTest, PadCursorDriftsTowardTheAimsEdgeOfTheView) {
  CursorX = 320;
  CursorY = 100;
  UpdatePlayerAim();
  EXPECT_EQ(CursorX, 320);
  EXPECT_GT(CursorY, 100);
  EXPECT_LE(CursorY, 108);
  PlayerVX = 1;
  UpdatePlayerAim();
  EXPECT_GT(CursorX, 320);
}

// With sensitivity 5 the cursor follows the pointer exactly, 10 doubles its
// movement, 1 gives a fifth; it stays 4 px inside the view, and the pointer
// is put back on it.
TEST_F(PlayerAimTest, MouseCursorFollowsThePointerBySensitivity) {
  struct Case {
    int32_t sensitivity;
    int pointerX, pointerY;
    int32_t wantX, wantY;
  };
  const Case cases[] = {
      {5, 330, 190, 330, 190}, {10, 330, 190, 340, 180}, {1, 330, 190, 322, 198},
      {5, 639, 2, 636, 4},     {10, 10, 399, 4, 396},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << " pointer "
                                    << c.pointerX << ", " << c.pointerY);
    Reset();
    PadAimMode = 0;
    MouseSensitivity = c.sensitivity;
    platform::SetMousePosition(c.pointerX, c.pointerY);
    UpdatePlayerAim();
    EXPECT_EQ(CursorX, c.wantX);
    EXPECT_EQ(CursorY, c.wantY);
    int x = 0, y = 0;
    platform::GetMousePosition(&x, &y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

TEST_F(PlayerAimTest, MouseAimTurnsTowardTheCursorByAtMost32) {
  struct Case {
    const char* name;
    int pointerX, pointerY;
    int16_t crouch;
    int16_t startAim, want;
  };
  const Case cases[] = {
      // Down-right at 45 degrees (128 units, less what the angle routine
      // truncates).
      {"far", 420, 300, 0, 0, 32},
      {"near", 420, 300, 0, 120, GetAngleTo(320, 200, 420, 300)},
      // Crouching the gun stays within 64 of level: up-right is held at 960.
      {"crouching", 420, 100, 21, 1000, 968},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    PadAimMode = 0;
    PlayerBodyFlag = c.crouch;
    PlayerAimAngle = c.startAim;
    platform::SetMousePosition(c.pointerX, c.pointerY);
    UpdatePlayerAim();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

}  // namespace
