#include "core/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/settings.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/system.h"

namespace {

// Pad bits of joypad 1: bit n is VirtualPad entry n.
constexpr uint32_t PadBit(int index) { return 1u << index; }

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(keys_, 0, sizeof keys_);
    ClearKeyCounters();
    for (int32_t& v : VirtualPad) v = 0;
    for (int i = 0; i < kKeyBindingCount; ++i) KeyBindings[i] = kDefaultKeyBindings[i];
    for (int i = 0; i < kPadBindingCount; ++i) PadBindings[i] = kDefaultPadBindings[i];
    MouseSensitivity = 5;
    CursorX = CursorY = 0;
    LastPointerX = LastPointerY = 0;
    MouseMenuMode = 0;
    PadAimMode = 1;
  }
  void TearDown() override {
    ClearKeyCounters();
    for (int32_t& v : VirtualPad) v = 0;
    MouseSensitivity = 5;
  }

  // Counts `frames` frames with the current key array, mouse and pad.
  void Frames(int frames, bool inGame = true) {
    for (int i = 0; i < frames; ++i) CountInputFrame(keys_, mouse_, pad_, inGame);
  }

  uint8_t keys_[256] = {};
  int mouse_ = 0;
  uint32_t pad_ = 0;
};

TEST_F(InputTest, HeldKeysAndMouseButtonsCountUpToNineThousandNineHundredNinetyNine) {
  keys_[30] = 1;
  mouse_ = 7;  // all three buttons
  pad_ = PadBit(4) | PadBit(15);
  Frames(12000);  // 200 seconds
  EXPECT_EQ(GetKeyHoldCount(30), 9999);
  EXPECT_EQ(GetKeyHoldCount(256), 9999);
  EXPECT_EQ(GetKeyHoldCount(257), 9999);
  EXPECT_EQ(GetKeyHoldCount(258), 9999);
  EXPECT_EQ(GetPadHoldCount(4), 9999);
  EXPECT_EQ(GetPadHoldCount(15), 9999);
  EXPECT_EQ(GetKeyHoldCount(31), 0);
}

TEST_F(InputTest, PressedIsACountOfOneAndReleaseClearsIt) {
  keys_[57] = 1;
  Frames(1);
  EXPECT_EQ(GetKeyHoldCount(57), 1);
  EXPECT_EQ(GetPadHoldCount(PadBindings[PAD_JUMP]), 1);  // SPACE is JUMP
  Frames(2);
  EXPECT_EQ(GetKeyHoldCount(57), 3);
  keys_[57] = 0;
  Frames(1);
  EXPECT_EQ(GetKeyHoldCount(57), 0);
  EXPECT_EQ(GetPadHoldCount(PadBindings[PAD_JUMP]), 0);
  keys_[57] = 1;
  Frames(1);
  EXPECT_EQ(GetKeyHoldCount(57), 1);
}

TEST_F(InputTest, OutOfRangeCodesAndPadIndicesAreSafe) {
  keys_[30] = 1;
  Frames(4);
  struct PadCase {
    int32_t index, want;
  };
  for (const PadCase& c : {PadCase{16, -1}, PadCase{-1, -1}, PadCase{1000, -1}, PadCase{1, 4}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(GetPadHoldCount(c.index), c.want);  // A folds into LEFT (entry 1)
  }
  EXPECT_EQ(GetKeyHoldCount(-1), 0);
  EXPECT_EQ(GetKeyHoldCount(259), 0);
  // Codes are taken modulo 256 whatever their sign.
  EXPECT_EQ(GetMaxKeyHoldCount(256 + 30, 0), 4);
  EXPECT_EQ(GetMaxKeyHoldCount(30 - 256, 0), 4);
  EXPECT_EQ(GetMaxKeyHoldCount(0, 30 - 512), 4);
  // A binding outside the pad folds nothing and breaks nothing.
  PadBindings[PAD_SHOT] = 99;
  mouse_ = 1;
  Frames(1);
  EXPECT_EQ(GetKeyHoldCount(256), 1);
}

TEST_F(InputTest, TheLongerOfMouseAndJoypadWinsThePadEntry) {
  // Mouse left held 10 frames, joypad button 1 (SHOT, index 4) the last 3.
  mouse_ = 1;
  Frames(7);
  pad_ = PadBit(4);
  Frames(3);
  EXPECT_EQ(GetPadHoldCount(4), 10);
  // When the mouse lets go the pad counts on from the folded count, so the
  // held button is not seen as pressed a second time.
  mouse_ = 0;
  Frames(1);
  EXPECT_EQ(GetPadHoldCount(4), 11);
}

TEST_F(InputTest, NextWeaponFollowsTheMiddleButtonOrElseTheKey) {
  const int next = PadBindings[PAD_NEXT_WEAPON];
  keys_[KeyBindings[KEY_NEXT_WEAPON]] = 1;  // E
  Frames(5);
  EXPECT_EQ(GetPadHoldCount(next), 5);
  mouse_ = 4;  // middle down: the key is ignored for this entry
  Frames(1);
  EXPECT_EQ(GetPadHoldCount(next), 1);
  Frames(2);
  EXPECT_EQ(GetPadHoldCount(next), 3);
}

TEST_F(InputTest, MouseButtonsAndBoundKeysFeedTheirPadActions) {
  struct Case {
    const char* name;
    int key;      // key held, or -1
    int buttons;  // mouse buttons held
    int padAction;
  };
  const Case cases[] = {
      {"shot", -1, 1, PAD_SHOT},
      {"blade", -1, 2, PAD_BLADE},
      {"previous", 16, 0, PAD_PREVIOUS_WEAPON},
      {"jump", 57, 0, PAD_JUMP},
      {"screen shot", 25, 0, PAD_SCREEN_SHOT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.key >= 0) keys_[c.key] = 1;
    mouse_ = c.buttons;
    Frames(3);
    EXPECT_EQ(GetPadHoldCount(PadBindings[c.padAction]), 3);
  }
  // Selection keys, RESET and PAUSE are not folded into the pad.
  SetUp();
  keys_[KeyBindings[KEY_PAUSE]] = 1;
  keys_[KeyBindings[KEY_RESET]] = 1;
  keys_[KeyBindings[KEY_SELECT_HANDGUN]] = 1;
  Frames(2);
  for (int i = 0; i < kVirtualPadCount; ++i) EXPECT_EQ(GetPadHoldCount(i), 0) << i;
}

TEST_F(InputTest, MenuFormMovesThePadDirectionsByArrowKeysAndJoypadOnly) {
  struct Case {
    const char* name;
    int key;
    uint32_t pad;
    bool inGame;
    int entry;
    int32_t want;
  };
  const Case cases[] = {
      {"bound A in game", 30, 0, true, PAD_INPUT_LEFT, 3},
      {"bound A in menu", 30, 0, false, PAD_INPUT_LEFT, 0},
      {"arrow left in menu", kKeyArrowLeft, 0, false, PAD_INPUT_LEFT, 3},
      {"arrow up in game", kKeyArrowUp, 0, true, PAD_INPUT_UP, 3},
      {"bound D in game", 32, 0, true, PAD_INPUT_RIGHT, 3},
      {"bound S in menu", 31, 0, false, PAD_INPUT_DOWN, 0},
      {"arrow down in menu", kKeyArrowDown, 0, false, PAD_INPUT_DOWN, 3},
      {"joypad up in menu", -1, PadBit(3), false, PAD_INPUT_UP, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.key >= 0) keys_[c.key] = 1;
    pad_ = c.pad;
    Frames(3, c.inGame);
    EXPECT_EQ(GetPadHoldCount(c.entry), c.want);
  }
}

TEST_F(InputTest, MergeHoldCountOnlyRaises) {
  int32_t counter = 5;
  MergeHoldCount(counter, 3);
  EXPECT_EQ(counter, 5);
  MergeHoldCount(counter, 8);
  EXPECT_EQ(counter, 8);
}

// ---- mode detection and the cursor ----------------------------------------------

// Runs frames with the pointer where the platform would report it: a pointer
// the game moves stays where the game put it.
struct Pointer {
  int32_t x = 0, y = 0;
  void Frame(bool menuMode = true) {
    if (ApplyPointerPosition(x, y, menuMode)) {
      x = CursorX;
      y = CursorY;
    }
  }
};

TEST_F(InputTest, SensitivityFivePutsTheCursorOnThePointer) {
  Pointer p{123, 45};
  p.Frame();
  EXPECT_EQ(CursorX, 123);
  EXPECT_EQ(CursorY, 45);
  EXPECT_EQ(MouseMenuMode, 1);
  EXPECT_EQ(PadAimMode, 0);
}

TEST_F(InputTest, HighSensitivityMovesTheCursorFartherAndThenRests) {
  MouseSensitivity = 10;
  Pointer p{300, 200};
  CursorX = 300;
  CursorY = 200;
  LastPointerX = 300;
  LastPointerY = 200;
  p.x += 10;  // the mouse moves 10 px
  p.Frame();
  EXPECT_EQ(CursorX, 320);  // twice as far
  EXPECT_EQ(CursorY, 200);
  EXPECT_EQ(p.x, 320);  // and the pointer was put under it
  // A still mouse leaves the cursor where it is: no flipping about the pointer.
  for (int i = 0; i < 5; ++i) {
    p.Frame();
    EXPECT_EQ(CursorX, 320) << i;
  }
}

TEST_F(InputTest, HighSensitivityStaysOnTheScreen) {
  MouseSensitivity = 10;
  Pointer p{630, 470};
  CursorX = LastPointerX = 630;
  CursorY = LastPointerY = 470;
  p.x = 639;
  p.y = 479;
  p.Frame();
  EXPECT_EQ(CursorX, 639);
  EXPECT_EQ(CursorY, 479);
}

TEST_F(InputTest, LowSensitivityTrailsThePointerAndComesToRestOnIt) {
  for (int32_t sensitivity = 1; sensitivity <= 4; ++sensitivity) {
    SCOPED_TRACE(sensitivity);
    SetUp();
    MouseSensitivity = sensitivity;
    Pointer p{200, 100};
    p.Frame();
    EXPECT_GT(CursorX, 0);
    EXPECT_LT(CursorX, 200);  // trailing
    for (int i = 0; i < 200 && (CursorX != 200 || CursorY != 100); ++i) p.Frame();
    EXPECT_EQ(CursorX, 200);
    EXPECT_EQ(CursorY, 100);
  }
}

TEST_F(InputTest, AStillMouseHandsControlBackToThePadAtEverySensitivity) {
  for (int32_t sensitivity = 1; sensitivity <= 10; ++sensitivity) {
    SCOPED_TRACE(sensitivity);
    SetUp();
    MouseSensitivity = sensitivity;
    CursorX = LastPointerX = 320;
    CursorY = LastPointerY = 240;
    Pointer p{337, 251};
    p.Frame();
    EXPECT_EQ(MouseMenuMode, 1);
    // The mouse lies still while the cursor settles, then the pad is used.
    for (int i = 0; i < 60; ++i) p.Frame();
    EXPECT_EQ(MouseMenuMode, 1);
    pad_ = PadBit(PAD_INPUT_DOWN);
    Frames(1);
    p.Frame();
    EXPECT_EQ(MouseMenuMode, 0);
    EXPECT_EQ(PadAimMode, 1);
  }
}

TEST_F(InputTest, WalkingWithBoundKeysKeepsMouseAimButArrowsSwitchToPadAim) {
  CursorX = LastPointerX = 320;
  CursorY = LastPointerY = 240;
  Pointer p{330, 240};
  p.Frame(false);
  ASSERT_EQ(PadAimMode, 0);
  keys_[30] = 1;  // A: walk left
  Frames(1);
  p.Frame(false);
  EXPECT_EQ(PadAimMode, 0);
  EXPECT_EQ(MouseMenuMode, 1);
  // In menu form the same keys hand control to the keys.
  p.Frame(true);
  EXPECT_EQ(PadAimMode, 1);
  EXPECT_EQ(MouseMenuMode, 0);

  SetUp();
  CursorX = LastPointerX = 320;
  CursorY = LastPointerY = 240;
  p = Pointer{330, 240};
  p.Frame(false);
  keys_[kKeyArrowLeft] = 1;
  Frames(1);
  p.Frame(false);
  EXPECT_EQ(PadAimMode, 1);
  EXPECT_EQ(MouseMenuMode, 0);
}

TEST_F(InputTest, APointerPutOnTheCursorIsNoMouseMovement) {
  // A menu opening puts the pointer and the cursor at the middle of the screen.
  CursorX = 320;
  CursorY = 240;
  Pointer p{320, 240};
  p.Frame();
  EXPECT_EQ(MouseMenuMode, 0);
  EXPECT_EQ(PadAimMode, 1);
}

// ---- through the headless platform's scripted input ----------------------------

class ScriptedInputTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    platform::HeadlessConfig config;
    config.onFrame = [this](int frame) {
      if (script_) script_(frame);
    };
    platform::UseHeadless(config);
    ASSERT_TRUE(platform::StartPlatform());
  }
  void TearDown() override {
    platform::StopPlatform();
    platform::UseWindowed();
    InputTest::TearDown();
  }

  // Frame loop as the game runs it: poll, mode detection, then the flip that
  // scripts the next frame's input.
  void RunFrames(int frames, bool inGame, bool menuMode) {
    for (int i = 0; i < frames; ++i) {
      PollInput(inGame);
      UpdateInputMode(menuMode);
      platform::FlipScreen();
    }
  }

  std::function<void(int)> script_;
};

TEST_F(ScriptedInputTest, AKeyHeldForTwoHundredSecondsReadsNineThousandNineHundredNinetyNine) {
  platform::SetScriptedKey(30, true);
  platform::SetScriptedMouse(0, 0, platform::kMouseLeft | platform::kMouseRight | platform::kMouseMiddle);
  for (int i = 0; i < 12000; ++i) PollInput(true);
  EXPECT_EQ(GetKeyHoldCount(30), 9999);
  EXPECT_EQ(GetKeyHoldCount(kMouseLeftCode), 9999);
  EXPECT_EQ(GetKeyHoldCount(kMouseRightCode), 9999);
  EXPECT_EQ(GetKeyHoldCount(kMouseMiddleCode), 9999);
  platform::ReleaseAllScriptedKeys();
  PollInput(true);
  EXPECT_EQ(GetKeyHoldCount(30), 0);
  EXPECT_EQ(GetKeyHoldCount(kMouseLeftCode), 9999);  // the buttons are still held
}

TEST_F(ScriptedInputTest, MouseAndJoypadHeldTogetherCountTheLongerHold) {
  // Frames 1-10 mouse left; frames 8-10 joypad button 1 (SHOT, index 4).
  script_ = [](int frame) {
    platform::SetScriptedPad(frame >= 7 ? PadBit(4) : 0);
  };
  platform::SetScriptedMouse(100, 100, platform::kMouseLeft);
  RunFrames(10, true, false);
  EXPECT_EQ(GetPadHoldCount(PadBindings[PAD_SHOT]), 10);
  EXPECT_EQ(GetKeyHoldCount(kMouseLeftCode), 10);
}

TEST_F(ScriptedInputTest, KeyConfigMenuFormIgnoresTheBoundDirectionKeys) {
  platform::SetScriptedKey(KeyBindings[KEY_LEFT], true);
  RunFrames(3, false, true);
  EXPECT_EQ(GetPadHoldCount(PAD_INPUT_LEFT), 0);
  EXPECT_EQ(GetKeyHoldCount(static_cast<int16_t>(KeyBindings[KEY_LEFT])), 3);
  platform::SetScriptedKey(kKeyArrowLeft, true);
  RunFrames(2, false, true);
  EXPECT_EQ(GetPadHoldCount(PAD_INPUT_LEFT), 2);
  RunFrames(1, true, false);
  EXPECT_EQ(GetPadHoldCount(PAD_INPUT_LEFT), 6);  // the bound key's count, in game form
}

TEST_F(ScriptedInputTest, TheCursorAndPointerRestTogetherAtHighSensitivity) {
  MouseSensitivity = 10;
  platform::SetMousePosition(320, 240);
  CursorX = LastPointerX = 320;
  CursorY = LastPointerY = 240;
  script_ = [](int frame) {
    if (frame == 2) platform::SetScriptedMouse(330, 240, 0);  // moved 10 px right
  };
  RunFrames(3, false, true);
  EXPECT_EQ(CursorX, 340);
  int x = 0, y = 0;
  platform::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 340);
  EXPECT_EQ(MouseMenuMode, 1);
  RunFrames(20, false, true);
  EXPECT_EQ(CursorX, 340);
  // Keys take over once the mouse lies still.
  platform::SetScriptedKey(kKeyArrowDown, true);
  RunFrames(1, false, true);
  EXPECT_EQ(MouseMenuMode, 0);
  EXPECT_EQ(PadAimMode, 1);
}

}  // namespace
