// The mech's movement through the player steps of the world step: jump and
// the refusal after a landing, the jet's climb budget, the rise brake,
// landing on slopes, crouching, the first frames without control, scripted
// control modes, the body box against solid enemies and terrain, and death
// by falling or by damage with the count to game over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game_state.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/sound.h"
#include "world/enemy_pools.h"
#include "world/map_fixture.h"
#include "world/player.h"
#include "world/scroll.h"
#include "world/stage_config.h"
#include "world/stage_fixture.h"
#include "world/stage_flow.h"
#include "world/stage_load.h"
#include "world/stage_scripts.h"
#include "world/terrain.h"
#include "world/weapons.h"

namespace {

// The jump speed and the steps the rise and the fall change by, as the game
// keeps them (single precision).
const double kJump = 6.8f;
const double kHeldBrake = 0.24f;
const double kReleasedBrake = 1.2f;
const double kGravity = 0.24f;

using map_test::kFloorRow;
using map_test::kFloorTop;
// The mech's centre when it stands on the floor (its box reaches 32 down).
constexpr double kStandY = kFloorTop - 32;
constexpr double kStartX = 200;

// Pad inputs (VirtualPad entries) of the default bindings.
int PadLeft() { return DirectionIndices[0]; }
int PadRight() { return DirectionIndices[2]; }
int PadDown() { return DirectionIndices[3]; }
int PadJump() { return PadBindings[PAD_JUMP]; }

class PlayerControlTest : public stage_test::HeadlessStageTest {
 protected:
  void SetUp() override {
    HeadlessStageTest::SetUp();
    Reset();
  }

  // A 40 x 20 map with a floor in row 16, the mech standing on it at x 200,
  // living, facing right, past the first frames.
  void Reset() {
    SeVolume = 0;
    StageNumber = 2;
    ControlMode = 0;
    FlightMode = 0;
    StageClearFlag = 0;
    StageClearCounter = 0;
    LeaveStageLoop = 0;
    StageEndState = EndState::NONE;
    ExitDirection = -1;
    map_test::UseEmptyMap(40, 20);
    map_test::FillTileRow(kFloorRow);
    ResetAllEnemies();
    CameraBoundLeft = CameraTargetLeft = 0;
    CameraBoundRight = CameraTargetRight = 1280;
    CameraBoundTop = 0;
    CameraBoundBottom = 640;
    CameraX = CameraY = 0;
    std::fill(std::begin(KeyHoldCounters), std::end(KeyHoldCounters), 0);
    std::fill(std::begin(VirtualPad), std::end(VirtualPad), 0);
    held_.fill(false);
    InitNewGameState();
    ResetPlayerForStage(StageNumber);
    PadAimMode = 1;
    PlayerX = PlayerLagX8 = PlayerLagX32 = kStartX;
    PlayerY = kStandY;
    PlayerTurnCounter = 16;
    PlayerPose = 3;
    // Past the first 30 frames, which have no control.
    FrameCounter = 40;
  }

  void Hold(int padInput, bool down) { held_[padInput] = down; }

  // One frame of the mech as the world step runs it, the input counted the
  // way the input poll counts held pad inputs.
  void Frame() {
    for (int i = 0; i < kVirtualPadCount; ++i) {
      VirtualPad[i] = held_[i] ? std::min(VirtualPad[i] + 1, kMaxHoldCount) : 0;
    }
    ++FrameCounter;
    PlayerFrame frame;
    BeginPlayerFrame(frame);
    AdvancePlayerDeathCount();
    ComputeWeaponMount();
    MovePlayer(frame);
    if (PlayerHp > 0) {
      FinishPlayerMove(frame);
      MoveCameraWithPlayer(frame);
    }
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Runs until the mech stands after having been airborne; the frames run,
  // or -1 when it does not land within the limit.
  int FramesUntilLanding(int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (PlayerAirState == 0) return i;
    }
    return -1;
  }

 private:
  std::array<bool, kVirtualPadCount> held_{};
};

// ---- jump -----------------------------------------------------------------------

TEST_F(PlayerControlTest, StandingMechStaysOnTheFloor) {
  Frames(5);
  EXPECT_EQ(PlayerAirState, 0);
  EXPECT_DOUBLE_EQ(PlayerY, kStandY);
  EXPECT_DOUBLE_EQ(PlayerX, kStartX);
}

TEST_F(PlayerControlTest, JumpStartsOnAPressAndRisesAtTheJumpSpeed) {
  Frame();
  Hold(PadJump(), true);
  Frame();
  EXPECT_EQ(PlayerAirState, 1);
  EXPECT_EQ(PlayerRecoilTimer, 1) << "the take-off flame starts";
  // The rise is braked in the frame it starts.
  EXPECT_DOUBLE_EQ(PlayerVY, -kJump + kHeldBrake);
  EXPECT_DOUBLE_EQ(PlayerY, kStandY - kJump);
}

// After a landing the squash (20, one less each frame) must ease below 18: a
// fresh press on the three frames after the landing frame does nothing; a
// press held since before does nothing at all.
TEST_F(PlayerControlTest, JumpIsRefusedForThreeFramesAfterALandingAndNeedsAFreshPress) {
  struct Case {
    int framesAfterLanding;
    bool heldSinceLanding;
    bool jumps;
  };
  const Case cases[] = {{1, false, false}, {2, false, false}, {3, false, false},
                        {4, false, true},  {6, false, true},  {6, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framesAfterLanding << " frames after the landing"
                                    << (c.heldSinceLanding ? ", held" : ""));
    Reset();
    Frame();
    Hold(PadJump(), true);
    Frame();
    Hold(PadJump(), false);
    ASSERT_EQ(PlayerAirState, 1);
    ASSERT_GT(FramesUntilLanding(), 0);
    EXPECT_EQ(PlayerBob, 20);
    if (c.heldSinceLanding) Hold(PadJump(), true);
    Frames(c.framesAfterLanding - 1);
    Hold(PadJump(), true);
    Frame();
    EXPECT_EQ(PlayerAirState, c.jumps ? 1 : 0);
    Hold(PadJump(), false);
  }
}

// Holding the jump button past the top of the rise burns the jet, which
// climbs toward 2.4 px per frame for at most 48 frames in one airborne phase;
// letting go and pressing again continues the same budget.
TEST_F(PlayerControlTest, JetBurnsFortyEightFramesPerAirbornePhase) {
  struct Case {
    const char* name;
    int releaseAfterJetFrame;  // -1: held throughout
    int releaseFrames;
  };
  const Case cases[] = {{"held", -1, 0}, {"released and pressed again", 20, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Frame();
    Hold(PadJump(), true);
    int jetFrames = 0;
    bool reachedClimbSpeed = false;
    int releaseLeft = -1;
    double fallAfterBudget = 0;
    for (int i = 0; i < 400; ++i) {
      const int16_t jetBefore = PlayerJetTime;
      const double vyBefore = PlayerVY;
      Frame();
      if (i > 0 && PlayerAirState == 0) break;
      if (PlayerJetTime > jetBefore) {
        ++jetFrames;
        if (PlayerVY == -2.4) reachedClimbSpeed = true;
      } else if (jetFrames == 48 && fallAfterBudget == 0) {
        fallAfterBudget = PlayerVY - vyBefore;
      }
      if (jetFrames == c.releaseAfterJetFrame && releaseLeft < 0) {
        releaseLeft = c.releaseFrames;
        Hold(PadJump(), false);
      } else if (releaseLeft > 0 && --releaseLeft == 0) {
        Hold(PadJump(), true);
      }
    }
    EXPECT_EQ(jetFrames, 48);
    EXPECT_EQ(PlayerJetTime, 0) << "the landing gives the jet a new budget";
    EXPECT_TRUE(reachedClimbSpeed);
    EXPECT_NEAR(fallAfterBudget, kGravity, 1e-12) << "the held button no longer lifts the mech";
    Hold(PadJump(), false);
  }
}

TEST_F(PlayerControlTest, ReleasingTheJumpDuringTheRiseBrakesFiveTimesHarder) {
  Frame();
  Hold(PadJump(), true);
  Frame();
  for (int i = 0; i < 3; ++i) {
    const double before = PlayerVY;
    Frame();
    EXPECT_EQ(PlayerAirState, 1);
    EXPECT_NEAR(PlayerVY - before, kHeldBrake, 1e-12);
  }
  Hold(PadJump(), false);
  for (int i = 0; i < 3; ++i) {
    const double before = PlayerVY;
    Frame();
    EXPECT_EQ(PlayerAirState, 2);
    EXPECT_NEAR(PlayerVY - before, kReleasedBrake, 1e-12);
  }
  // The rise ends at speed 0, and the fall begins.
  FramesUntilLanding();
  EXPECT_DOUBLE_EQ(PlayerY, kStandY);
}

TEST_F(PlayerControlTest, ScriptedJumpUsesTheStageObjectsInputAndHalfTheSpeed) {
  Frame();
  ControlMode = 1;
  PlayerAirAux = 1;
  Frame();
  EXPECT_EQ(PlayerAirState, 1);
  EXPECT_DOUBLE_EQ(PlayerVY, -static_cast<double>(3.4f) + kHeldBrake);
}

// The stage-18 escape makes a freely steered mech jump: its script holds
// the jump button from the take-off to the top, so the mech rises as a held
// jump does (96 px), and comes down again onto the floor.
TEST_F(PlayerControlTest, AScriptedJumpInFreePlayRisesToTheTopAndLands) {
  StageNumber = 18;
  StageEventFlags[0] = 0;
  Frame();
  double top = PlayerY;
  int frames = 0;
  bool rose = false;
  for (; frames < 200; ++frames) {
    Frame();
    RunStageScript(18);
    top = std::min(top, PlayerY);
    if (PlayerAirState != 0) rose = true;
    if (rose && PlayerAirState == 0) break;
  }
  EXPECT_TRUE(rose);
  EXPECT_EQ(StageEventFlags[0], 1) << "airborne, the script has let go";
  EXPECT_EQ(PlayerAirAux, 0);
  EXPECT_DOUBLE_EQ(PlayerY, kStandY) << "back on the floor after " << frames << " frames";
  EXPECT_NEAR(kStandY - top, 96, 4) << "a full jump's height";
}

// The legs tuck in while the mech rises fast (faster than a quarter of the
// jump speed) and stretch out after that.
TEST_F(PlayerControlTest, AirborneLegsTuckWhileRisingFastThenStretch) {
  Frame();
  Hold(PadJump(), true);
  Frame();
  Hold(PadJump(), false);
  EXPECT_EQ(PlayerJointAngleA, 256);
  EXPECT_EQ(PlayerJointAngleB, 768);
  EXPECT_EQ(PlayerMoveMode, 1);
  EXPECT_EQ(PlayerLegFrameA, 0);
  int highest = 0;
  for (int i = 0; i < 200 && PlayerAirState != 0; ++i) {
    const bool fast = PlayerVY < -kJump / 4;
    Frame();
    if (PlayerAirState == 0) break;
    if (fast) {
      EXPECT_LE(PlayerMoveMode, 7) << "frame " << i;
    }
    highest = std::max<int>(highest, PlayerMoveMode);
    EXPECT_EQ(PlayerLegFrameA, PlayerMoveMode / 4);
    EXPECT_EQ(PlayerLegFrameB, PlayerMoveMode / 4);
  }
  EXPECT_EQ(highest, 19);
}

// ---- walking, slopes, crouching ---------------------------------------------------

TEST_F(PlayerControlTest, NoControlBeforeTheStagesThirtiethFrame) {
  FrameCounter = 0;
  Hold(PadRight(), true);
  Frames(29);
  EXPECT_DOUBLE_EQ(PlayerX, kStartX);
  Frame();
  EXPECT_EQ(FrameCounter, 30);
  EXPECT_GT(PlayerX, kStartX);
}

// A stage object that takes the mech on the stage's first frame (the drop
// ship of stage 30) puts it where it wants it: before control starts the
// mech's own step keeps that place instead of going back to where the frame
// began.
TEST_F(PlayerControlTest, BeforeControlStartsTheMechStaysWhereAStageObjectPutsIt) {
  FrameCounter = 0;
  const double putX = kStartX + 200;
  const double putY = kStandY - 160;
  for (int i = 0; i < 20; ++i) {
    ++FrameCounter;
    PlayerFrame frame;
    BeginPlayerFrame(frame);
    PlayerX = putX;  // the stage object's step, between the two
    PlayerY = putY;
    MovePlayer(frame);
    FinishPlayerMove(frame);
    ASSERT_DOUBLE_EQ(PlayerX, putX) << i;
    ASSERT_DOUBLE_EQ(PlayerY, putY) << i;
  }
  // Left alone, it stays where it stands.
  Frames(5);
  EXPECT_DOUBLE_EQ(PlayerX, putX);
}

TEST_F(PlayerControlTest, WalkingReachesThreePixelsPerFrame) {
  Hold(PadRight(), true);
  Frames(10);
  const double x = PlayerX;
  Frame();
  EXPECT_DOUBLE_EQ(PlayerX - x, 3.0);
  EXPECT_DOUBLE_EQ(PlayerVX, 3.0);
  Hold(PadRight(), false);
  Frame();
  EXPECT_DOUBLE_EQ(PlayerVX, 0.0) << "the mech stops at once on the ground";
}

// Dropped onto a slope the mech stands on its surface and spreads its legs:
// each leg lifts by half of |32 sin(slope)| and the body rides as much higher.
TEST_F(PlayerControlTest, LandingOnASlopeLiftsTheLegsByTheSlope) {
  struct Case {
    int16_t shape;
    // Surface under the higher edge of the mech's box (2 px beside the
    // cell's middle), from the cell's top.
    double surfaceInCell;
    int16_t lift;
  };
  const Case cases[] = {
      {1, 0, 0},    // flat
      {2, 14, 11},   // steep rise, 128 units
      {3, 14, 11},   // steep descent
      {4, 23, 6},    // rise of 16 over a cell, 64 units
      {6, 7, 6},     // descent of 16
      {8, 27.5, 3},  // rise of 8, 40 units
      {12, 3.5, 3},  // descent of 8
  };
  constexpr int16_t kCol = 10;
  constexpr int16_t kRow = kFloorRow - 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shape);
    Reset();
    SetTile(kCol, kRow, c.shape);
    PlayerX = kCol * 32 + 16;
    PlayerY = kStandY - 60;
    PlayerAirState = 3;
    ASSERT_GT(FramesUntilLanding(), 0);
    EXPECT_EQ(PlayerBob, 20);
    // Standing: both edges of the box on the slope.
    Frame();
    EXPECT_DOUBLE_EQ(PlayerY, kRow * 32 + c.surfaceInCell - 32);
    EXPECT_EQ(PlayerLegLiftA, c.lift);
    EXPECT_EQ(PlayerLegLiftB, c.lift);
    EXPECT_NEAR(PlayerHipHeight, std::fabs(6 * CosTable[PlayerJointAngleB]) + c.lift, 1e-9);
  }
}

// DOWN crouches on the ground; in pad mode a held LEFT or RIGHT walks instead,
// with the keyboard DOWN wins and the mech stands still.
TEST_F(PlayerControlTest, CrouchHoldsTheMechStillAndLowersItsBody) {
  struct Case {
    const char* name;
    uint8_t padMode;
    bool right;
    bool crouches;
  };
  const Case cases[] = {{"pad, DOWN", 1, false, true},
                        {"pad, DOWN and RIGHT", 1, true, false},
                        {"keyboard, DOWN", 0, false, true},
                        {"keyboard, DOWN and RIGHT", 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    PadAimMode = c.padMode;
    Hold(PadDown(), true);
    Hold(PadRight(), c.right);
    Frame();
    EXPECT_EQ(PlayerBodyFlag, c.crouches ? 7 : 0);
    Frames(3);
    if (c.crouches) {
      EXPECT_EQ(PlayerBodyFlag, 21);
      EXPECT_DOUBLE_EQ(PlayerX, kStartX);
      EXPECT_EQ(PlayerLegFrameA, 13);
      EXPECT_EQ(PlayerLegFrameB, 15);
      EXPECT_EQ(GetPlayerBodyBob(), 21);
      EXPECT_EQ(GetPlayerHitCircleOffsetY(0), -16 + 21);
    } else {
      EXPECT_GT(PlayerX, kStartX);
      EXPECT_EQ(PlayerBodyFlag, 0);
    }
    Hold(PadDown(), false);
    Hold(PadRight(), false);
  }
}

TEST_F(PlayerControlTest, CrouchLegsChangeOnceTheBodyIsHalfwayDown) {
  Hold(PadDown(), true);
  Frame();
  EXPECT_EQ(PlayerBodyFlag, 7);
  EXPECT_EQ(PlayerLegFrameA, 12);
  EXPECT_EQ(PlayerLegFrameB, 14);
  Frame();
  EXPECT_EQ(PlayerBodyFlag, 14);
  EXPECT_EQ(PlayerLegFrameA, 13);
  EXPECT_EQ(PlayerLegFrameB, 15);
}

// The first frames of a walk keep the standing pair of leg pictures; from
// the eighth frame of the press the stride pictures 8-11 show.
TEST_F(PlayerControlTest, WalkShowsTheStrideOnlyFromTheEighthFrameOfThePress) {
  Hold(PadRight(), true);
  for (int i = 1; i <= 7; ++i) {
    Frame();
    EXPECT_TRUE(PlayerLegFrameA == 6 || PlayerLegFrameA == 7) << "frame " << i;
    EXPECT_TRUE(PlayerLegFrameB == 6 || PlayerLegFrameB == 7) << "frame " << i;
  }
  bool stride = false;
  for (int i = 0; i < 40; ++i) {
    Frame();
    stride = stride || PlayerLegFrameA >= 8 || PlayerLegFrameB >= 8;
  }
  EXPECT_TRUE(stride);
}

// Aiming to the other side turns the mech through two in-between poses; the
// legs stand together and the body stays upright while it turns.
TEST_F(PlayerControlTest, AimingBackTurnsTheMechThroughTwoPoses) {
  FrameCounter = 0;  // no control: the aim stays where the test puts it
  PlayerAimAngle = 512;
  const int16_t wantPose[] = {2, 1, 1, 0, 0, 0};
  for (int16_t want : wantPose) {
    Frame();
    EXPECT_EQ(PlayerPose, want);
    if (want == 1 || want == 2) {
      EXPECT_EQ(PlayerJointAngleA, 256);
      EXPECT_EQ(PlayerJointAngleB, 768);
      EXPECT_EQ(PlayerBodyTilt, 0);
    }
  }
  // The lean follows the facing by 1 a frame from the first frame facing
  // away from the right.
  EXPECT_EQ(PlayerFacingLean, 48 - 5);
}

// While the stage is cleared the mech walks out through the exit by itself
// and can neither jump nor crouch.
TEST_F(PlayerControlTest, ClearedStageWalksTheMechOutThroughTheExit) {
  struct Case {
    int16_t exitDirection;
    double wantStep;
  };
  for (const Case& c : {Case{0, 3}, Case{512, -3}, Case{768, 0}}) {
    SCOPED_TRACE(testing::Message() << "exit " << c.exitDirection);
    Reset();
    StageClearCounter = 5;
    ExitDirection = c.exitDirection;
    Hold(PadDown(), true);
    Hold(PadJump(), true);
    Frames(10);
    const double x = PlayerX;
    Frame();
    EXPECT_DOUBLE_EQ(PlayerX - x, c.wantStep);
    EXPECT_EQ(PlayerAirState, 0);
    EXPECT_EQ(PlayerBodyFlag, 0);
    Hold(PadDown(), false);
    Hold(PadJump(), false);
  }
}

// ---- books --------------------------------------------------------------------------

TEST_F(PlayerControlTest, LaggingCopiesJumpToTheMechOnceFarEnough) {
  FrameCounter = 0;  // no control: the test places the mech
  struct Case {
    double x, wantLag8, wantLag32;
  };
  const Case cases[] = {{207, 200, 200}, {208, 208, 200}, {231.5, 231.5, 200},
                        {232, 231.5, 232}, {200, 200, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    PlayerX = c.x;
    Frame();
    EXPECT_EQ(PlayerLagX8, c.wantLag8);
    EXPECT_EQ(PlayerLagX32, c.wantLag32);
  }
}

// A knock-back pushes the mech along its angle at a speed that eases by 0.5
// a frame down to 0.8 and then by 0.05; walking against it is cancelled.
TEST_F(PlayerControlTest, KnockBackPushesAndEases) {
  PlayerPushSpeed = 3.0;
  PlayerPushAngle = 0;
  Hold(PadLeft(), true);
  const double wantSpeed[] = {2.5, 2.0, 1.5, 1.0, 0.8, 0.75, 0.7};
  double speed = 3.0;
  for (double want : wantSpeed) {
    const double x = PlayerX;
    Frame();
    EXPECT_NEAR(PlayerPushSpeed, want, 1e-12);
    EXPECT_NEAR(PlayerX - x, speed, 1e-12) << "the push of the frame start";
    EXPECT_EQ(PlayerVX, 0.0);
    speed = want;
  }
}

TEST_F(PlayerControlTest, ExtraPushActsForOneFrame) {
  FrameCounter = 45;
  PlayerPushExtraX = -2.0;
  const double x = PlayerX;
  Frame();
  EXPECT_DOUBLE_EQ(PlayerX, x - 2.0);
  EXPECT_EQ(PlayerPushExtraX, 0.0);
  Frame();
  EXPECT_DOUBLE_EQ(PlayerX, x - 2.0);
}

// A bound key or a mouse button means the mouse aims; a pad button alone
// means the pad aims; directions alone change nothing.
TEST_F(PlayerControlTest, InputDeviceFollowsTheButtonsHeld) {
  struct Case {
    const char* name;
    int keyCode;  // -1 none
    int padInput;  // -1 none
    uint8_t before, want;
  };
  const Case cases[] = {
      {"JUMP key", KeyBindings[KEY_JUMP], PadBindings[PAD_JUMP], 1, 0},
      {"mouse left", kMouseLeftCode, PadBindings[PAD_SHOT], 1, 0},
      {"SCREEN SHOT key", KeyBindings[KEY_SCREEN_SHOT], -1, 1, 0},
      {"pad SHOT button", -1, PadBindings[PAD_SHOT], 0, 1},
      {"pad BLADE button", -1, PadBindings[PAD_BLADE], 0, 1},
      {"pad direction only", -1, DirectionIndices[0], 0, 0},
      {"nothing, pad", -1, -1, 1, 1},
      {"nothing, mouse", -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    FrameCounter = 0;
    PadAimMode = c.before;
    if (c.keyCode >= 0) KeyHoldCounters[c.keyCode] = 3;
    if (c.padInput >= 0) Hold(c.padInput, true);
    Frame();
    EXPECT_EQ(PadAimMode, c.want);
    if (c.keyCode >= 0) KeyHoldCounters[c.keyCode] = 0;
    if (c.padInput >= 0) Hold(c.padInput, false);
  }
}

// The camera keeps to its target between the mech and the cursor, and the
// scenery, smoke and tile layers scroll by the camera's change over their
// divisors.
TEST_F(PlayerControlTest, CameraFollowsAndTheLayersScrollByTheirDivisors) {
  Hold(PadRight(), true);
  for (int i = 0; i < 60; ++i) {
    const double camera = CameraX;
    const double far = SceneryScrollX[0], nearLayer = SceneryScrollX[1];
    const double smoke = SmokeScrollX, tiles = TileScrollX;
    Frame();
    const double change = CameraX - camera;
    EXPECT_DOUBLE_EQ(CameraX, ComputeCameraTargetX(CursorX));
    EXPECT_NEAR(SceneryScrollX[0] - far, change / FarLayerDivisor, 1e-9);
    EXPECT_NEAR(SceneryScrollX[1] - nearLayer, change / NearLayerDivisor, 1e-9);
    EXPECT_NEAR(SmokeScrollX - smoke, change / SmokeLayerDivisor, 1e-9);
    EXPECT_NEAR(TileScrollX - tiles, change, 1e-9);
    EXPECT_LE(CameraX, -CameraBoundLeft);
    EXPECT_GE(CameraX, 640 - CameraBoundRight);
  }
  EXPECT_LT(CameraX, 0) << "the view moved right with the mech";
}

// ---- scripted modes ---------------------------------------------------------------

// Stage objects steer the mech in ControlMode 1; its aim follows its motion.
TEST_F(PlayerControlTest, ScriptedMotionTurnsTheAimAlongIt) {
  struct Case {
    int16_t stage;
    double vx;
    int16_t startAim, want;
  };
  const Case cases[] = {
      {2, 2.0, 512, 480}, {2, -2.0, 0, 32}, {42, -2.0, 512, 480}, {2, 0.0, 100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " vx " << c.vx);
    Reset();
    StageNumber = c.stage;
    ControlMode = 1;
    PlayerVX = c.vx;
    PlayerAimAngle = c.startAim;
    Frame();
    EXPECT_EQ(PlayerAimAngle, c.want);
  }
}

TEST_F(PlayerControlTest, ControlModeTwoNeitherMovesNorCollides) {
  ControlMode = 2;
  // In the air, moving, and overlapping a wall: stage code alone places it.
  SetTile(6, kFloorRow - 3, 1);
  PlayerX = 6 * 32 + 10;
  PlayerY = kStandY - 80;
  PlayerVX = 2.0;
  PlayerVY = 3.0;
  PlayerAirState = 3;
  Hold(PadRight(), true);
  Frames(20);
  EXPECT_DOUBLE_EQ(PlayerX, 6 * 32 + 10);
  EXPECT_DOUBLE_EQ(PlayerY, kStandY - 80);
  EXPECT_EQ(PlayerHp, 200);
}

// ---- the body box -----------------------------------------------------------------

// The mech's head reaches 32 px up against solid enemies (its down extent is
// used both ways) but 24 px against terrain; after death the box has no
// down extent, so the wreck rests with its centre on what it lands on.
TEST_F(PlayerControlTest, BodyBoxAgainstSolidEnemiesAndTerrain) {
  struct Case {
    const char* name;
    bool block;  // a solid enemy, else terrain
    bool head;   // rising into it from below, else falling onto it
    bool dead;
    double wantY;
  };
  // The block: centre (200, 380), 16 up and 16 down: top 364, bottom 396.
  // The terrain: a full cell in row 11 (y 352-384) above, the floor below.
  const Case cases[] = {
      {"head against a block", true, true, false, 396 + 32},
      {"head against terrain", false, true, false, 384 + 24},
      {"landing on a block", true, false, false, 364 - 32},
      {"landing on terrain", false, false, false, kFloorTop - 32},
      {"wreck landing on a block", true, false, true, 364},
      {"wreck landing on terrain", false, false, true, kFloorTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    if (c.block) {
      map_test::AddSolidBlock(400, kStartX, 380, 40, 16, 16);
    } else if (c.head) {
      for (int16_t col = 4; col <= 8; ++col) SetTile(col, 11, 1);
    }
    if (!c.head) {
      PlayerY = c.block ? 250 : kStandY - 100;
      PlayerAirState = 3;
    }
    if (c.dead) DamagePlayer(201, false);
    if (c.head) {
      Frame();
      Hold(PadJump(), true);
    }
    double highest = PlayerY;
    for (int i = 0; i < 200; ++i) {
      Frame();
      highest = std::min(highest, PlayerY);
      if (!c.head && PlayerAirState == 0) break;
    }
    EXPECT_DOUBLE_EQ(c.head ? highest : PlayerY, c.wantY);
    Hold(PadJump(), false);
  }
}

// ---- death ------------------------------------------------------------------------

// Falling below the bottom bound (by the 24 px of the head) kills at once and
// silently: no wreck. While the stage is cleared downward the mech falls on.
TEST_F(PlayerControlTest, FallingOutOfTheStageKillsSilentlyUnlessLeavingDownward) {
  struct Case {
    const char* name;
    int32_t clearCount;
    int16_t exitDirection;
    int16_t invulnerable;
    bool dies;
  };
  const Case cases[] = {
      {"playing", 0, -1, 0, true},
      {"invulnerable: dies when it ends", 0, -1, 30, true},
      {"cleared to the right", 5, 0, 0, true},
      {"cleared downward", 5, 256, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    SetTile(6, kFloorRow, 0);
    SetTile(7, kFloorRow, 0);
    StageClearCounter = c.clearCount;
    ExitDirection = c.exitDirection;
    PlayerX = 7 * 32;
    PlayerY = 600;
    PlayerAirState = 3;
    PlayerInvulnerable = c.invulnerable;
    bool belowTheLine = false;
    int framesAliveBelow = 0;
    for (int i = 0; i < 200 && PlayerHp > 0; ++i) {
      Frame();
      if (PlayerY >= CameraBoundBottom + PlayerBoxUp) {
        belowTheLine = true;
        if (PlayerHp > 0) ++framesAliveBelow;
      }
    }
    EXPECT_TRUE(belowTheLine);
    EXPECT_EQ(PlayerHp == 0, c.dies);
    if (c.dies) {
      EXPECT_EQ(PlayerPose, 100) << "a fall leaves no wreck";
      EXPECT_EQ(PlayerDeathCounter, 1);
      if (c.invulnerable == 0) {
        EXPECT_EQ(framesAliveBelow, 0);
      } else {
        EXPECT_GT(framesAliveBelow, 5) << "the test waits out the invulnerability";
      }
    } else {
      EXPECT_GT(framesAliveBelow, 5);
    }
  }
}

// The wreck lies on the ground for 65 frames and explodes on the last; 64
// frames after a death without a wreck, or after the explosion, the stage
// ends with game over.
TEST_F(PlayerControlTest, DeathEndsTheStageWithGameOverSixtyFourFramesAfterTheExplosion) {
  struct Case {
    const char* name;
    bool silent;
  };
  for (const Case& c : {Case{"silent", true}, Case{"wreck", false}}) {
    SCOPED_TRACE(c.name);
    Reset();
    Frame();
    DamagePlayer(201, c.silent);
    ASSERT_EQ(PlayerHp, 0);
    EXPECT_EQ(PlayerPose, c.silent ? 100 : 3);
    // Frames after the landing frame up to the explosion.
    int lyingFrames = 0;
    bool landed = false;
    for (int i = 0; i < 300 && PlayerPose < 100; ++i) {
      Frame();
      if (landed) ++lyingFrames;
      if (PlayerAirState == 0) landed = true;
    }
    if (!c.silent) {
      EXPECT_EQ(lyingFrames, 65);
    }
    int framesToGameOver = 0;
    while (LeaveStageLoop == 0 && framesToGameOver < 200) {
      Frame();
      ++framesToGameOver;
    }
    EXPECT_EQ(framesToGameOver, 64);
    EXPECT_EQ(StageEndState, EndState::GAME_OVER);
  }
}

TEST_F(PlayerControlTest, WreckFallsAtHalfGravityWithoutControl) {
  PlayerY = kStandY - 200;
  PlayerAirState = 3;
  Frame();
  DamagePlayer(201, false);
  Hold(PadRight(), true);
  const double x = PlayerX;
  double vy = PlayerVY;
  for (int i = 0; i < 5; ++i) {
    Frame();
    EXPECT_NEAR(PlayerVY - vy, static_cast<double>(0.12f), 1e-12);
    vy = PlayerVY;
  }
  EXPECT_DOUBLE_EQ(PlayerX, x);
  EXPECT_EQ(PlayerBoxDown, 0);
}

}  // namespace
