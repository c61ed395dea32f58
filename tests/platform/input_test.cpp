#include "platform/input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/system.h"

namespace {

using platform::internal::DisplayGeometry;

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::UseHeadless({});
    ASSERT_TRUE(platform::StartPlatform());
  }
  void TearDown() override { platform::StopPlatform(); }
};

// SDL's scancodes are the USB keyboard usage numbers, written out here so the
// test states the table independently of SDL's headers.
TEST(KeyCodeTable, MachineKeysMapToTheGamesKeyCodes) {
  struct Case {
    const char* key;
    int scancode;
    int code;
  };
  const Case cases[] = {
      {"ESC", 41, 1},          {"1", 30, 2},           {"9", 38, 10},
      {"0", 39, 11},           {"MINUS", 45, 12},      {"EQUALS", 46, 13},
      {"BACKSPACE", 42, 14},   {"TAB", 43, 15},        {"Q", 20, 16},
      {"P", 19, 25},           {"[", 47, 26},          {"]", 48, 27},
      {"RETURN", 40, 28},      {"LCTRL", 224, 29},     {"A", 4, 30},
      {"L", 15, 38},           {";", 51, 39},          {"'", 52, 40},
      {"`", 53, 41},           {"LSHIFT", 225, 42},    {"\\", 49, 43},
      {"ISO #", 50, 43},       {"Z", 29, 44},          {"M", 16, 50},
      {",", 54, 51},           {".", 55, 52},          {"/", 56, 53},
      {"RSHIFT", 229, 54},     {"KP *", 85, 55},       {"LALT", 226, 56},
      {"SPACE", 44, 57},       {"CAPSLOCK", 57, 58},   {"F1", 58, 59},
      {"F10", 67, 68},         {"NUMLOCK", 83, 69},    {"SCROLLLOCK", 71, 70},
      {"KP 7", 95, 71},        {"KP 8", 96, 72},       {"KP 9", 97, 73},
      {"KP -", 86, 74},        {"KP 4", 92, 75},       {"KP 5", 93, 76},
      {"KP 6", 94, 77},        {"KP +", 87, 78},       {"KP 1", 89, 79},
      {"KP 2", 90, 80},        {"KP 3", 91, 81},       {"KP 0", 98, 82},
      {"KP .", 99, 83},        {"F11", 68, 87},        {"F12", 69, 88},
      {"KP ENTER", 88, 156},   {"RCTRL", 228, 157},    {"KP /", 84, 181},
      {"PRINTSCREEN", 70, 183}, {"RALT", 230, 184},    {"PAUSE", 72, 197},
      {"HOME", 74, 199},       {"UP", 82, 200},        {"PAGEUP", 75, 201},
      {"LEFT", 80, 203},       {"RIGHT", 79, 205},     {"END", 77, 207},
      {"DOWN", 81, 208},       {"PAGEDOWN", 78, 209},  {"INSERT", 73, 210},
      {"DELETE", 76, 211},     {"LGUI", 227, 219},     {"RGUI", 231, 220},
      {"MENU", 101, 221},
      // Keys the game has no code for, and numbers that are no scancode.
      {"unknown", 0, 0},       {"MUTE", 127, 0},       {"negative", -1, 0},
      {"huge", 100000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(platform::KeyCodeFromScancode(c.scancode), c.code);
  }
}

TEST(KeyCodeTable, OnlyKnownAliasesShareACode) {
  // Two machine keys give the same code only for RETURN (main and second
  // return) and the key beside RETURN (US backslash and ISO '#').
  std::set<int> seen;
  int shared = 0;
  for (int scancode = 0; scancode < 512; ++scancode) {
    const int code = platform::KeyCodeFromScancode(scancode);
    if (code == 0) continue;
    EXPECT_LT(code, platform::kKeyCount);
    if (!seen.insert(code).second) ++shared;
  }
  EXPECT_EQ(shared, 2);
  EXPECT_GE(seen.size(), 101u);
}

TEST_F(InputTest, ScriptedKeysAreHeldUntilChanged) {
  platform::SetScriptedKey(200, true);
  platform::SetScriptedKey(57, true);
  platform::SetScriptedKey(-1, true);   // ignored
  platform::SetScriptedKey(256, true);  // ignored
  uint8_t state[platform::kKeyCount];
  platform::GetKeyboardState(state);
  for (int code = 0; code < platform::kKeyCount; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(state[code], (code == 200 || code == 57) ? 1 : 0);
    EXPECT_EQ(platform::IsKeyDown(code), code == 200 || code == 57);
  }
  EXPECT_FALSE(platform::IsKeyDown(-1));
  EXPECT_FALSE(platform::IsKeyDown(256));
  platform::FlipScreen();
  EXPECT_TRUE(platform::IsKeyDown(200)) << "held across frames";
  platform::SetScriptedKey(200, false);
  EXPECT_FALSE(platform::IsKeyDown(200));
  platform::ReleaseAllScriptedKeys();
  EXPECT_FALSE(platform::IsKeyDown(57));
}

TEST_F(InputTest, ScriptedPadMouseAndWheel) {
  platform::SetScriptedPad(0x0011);
  EXPECT_EQ(platform::GetPadState(), 0x0011u);
  platform::SetScriptedMouse(100, 200, platform::kMouseLeft | platform::kMouseMiddle);
  int x = -1, y = -1;
  platform::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(platform::GetMouseButtons(), platform::kMouseLeft | platform::kMouseMiddle);
  platform::SetMousePosition(320, 240);
  platform::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  platform::AddScriptedWheel(2);
  platform::AddScriptedWheel(-5);
  EXPECT_EQ(platform::TakeMouseWheel(), -3);
  EXPECT_EQ(platform::TakeMouseWheel(), 0) << "taking the steps resets them";
}

TEST_F(InputTest, CursorRequestsAreRemembered) {
  EXPECT_TRUE(platform::IsCursorVisible());
  EXPECT_FALSE(platform::IsCursorConfined());
  platform::SetCursorVisible(false);
  platform::SetCursorConfined(true);
  EXPECT_FALSE(platform::IsCursorVisible());
  EXPECT_TRUE(platform::IsCursorConfined());
  platform::SetCursorConfined(false);
  EXPECT_FALSE(platform::IsCursorConfined());
}

TEST(PointerMapping, WindowPointsLandOnTheGamesPicture) {
  struct Case {
    const char* name;
    DisplayGeometry geometry;  // window w, h, buffer w, h, aspect, full screen
    int wx, wy, px, py;
  };
  const DisplayGeometry window640{640, 480, 640, 480, 0, false};
  const DisplayGeometry window1024{1024, 768, 1024, 768, 0, false};
  const DisplayGeometry squeezed1610{1024, 768, 1024, 768, 1, false};
  const DisplayGeometry squeezed169{1024, 768, 1024, 768, 2, false};
  const DisplayGeometry full169{1920, 1080, 1024, 768, 2, true};
  const DisplayGeometry full43{1920, 1080, 1024, 768, 0, true};
  const DisplayGeometry full1610{1680, 1050, 1024, 768, 1, true};
  const DisplayGeometry full169Low{1920, 1080, 640, 480, 2, true};
  const Case cases[] = {
      {"640 window, corner", window640, 0, 0, 0, 0},
      {"640 window, far corner", window640, 639, 479, 639, 479},
      {"640 window, middle", window640, 320, 240, 320, 240},
      {"1024 window, middle", window1024, 512, 384, 320, 240},
      {"1024 window, far corner", window1024, 1023, 767, 639, 479},
      {"1024 window, pixel 3 of the picture", window1024, 5, 5, 3, 3},
      // 16:10 in a 1024 buffer: the picture covers x 85 to 939.
      {"16:10 left edge", squeezed1610, 85, 0, 0, 0},
      {"16:10 left bar", squeezed1610, 20, 0, 0, 0},
      {"16:10 middle", squeezed1610, 512, 384, 320, 240},
      {"16:10 right edge", squeezed1610, 938, 767, 639, 479},
      {"16:10 right bar", squeezed1610, 1000, 100, 639, 62},
      // 16:9 in a 1024 buffer: x 128 to 896.
      {"16:9 left edge", squeezed169, 128, 0, 0, 0},
      {"16:9 middle", squeezed169, 512, 384, 320, 240},
      {"16:9 right edge", squeezed169, 895, 0, 639, 0},
      {"16:9 quarter", squeezed169, 320, 192, 160, 120},
      // Full screen: a 16:9 screen shows the squeezed buffer at full width.
      {"full 16:9 left edge", full169, 240, 0, 0, 0},
      {"full 16:9 middle", full169, 960, 540, 320, 240},
      {"full 16:9 right edge", full169, 1679, 1079, 639, 479},
      {"full 4:3 with bars, left edge", full43, 240, 0, 0, 0},
      {"full 4:3 with bars, in the bar", full43, 100, 540, 0, 240},
      {"full 4:3 with bars, middle", full43, 960, 540, 320, 240},
      {"full 16:10 middle", full1610, 840, 525, 320, 240},
      {"full 16:10 left edge", full1610, 140, 0, 0, 0},
      {"full 16:9 at 640x480", full169Low, 960, 540, 320, 240},
      {"full 16:9 at 640x480, left edge", full169Low, 240, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int px = -1, py = -1;
    platform::internal::WindowToPicture(c.geometry, c.wx, c.wy, &px, &py);
    EXPECT_EQ(px, c.px);
    EXPECT_EQ(py, c.py);
  }
}

TEST(PointerMapping, SetPositionThenGetPositionGivesThePointBack) {
  const DisplayGeometry geometries[] = {
      {640, 480, 640, 480, 0, false},    {1024, 768, 1024, 768, 0, false},
      {1024, 768, 1024, 768, 1, false},  {1024, 768, 1024, 768, 2, false},
      {1920, 1080, 1024, 768, 2, true},  {1920, 1080, 1024, 768, 0, true},
      {1920, 1200, 1024, 768, 1, true},  {2560, 1440, 640, 480, 2, true},
  };
  for (const DisplayGeometry& g : geometries) {
    SCOPED_TRACE(std::to_string(g.windowW) + "x" + std::to_string(g.windowH) + " aspect " +
                 std::to_string(g.aspectMode));
    for (int y = 0; y < 480; y += 7) {
      for (int x = 0; x < 640; x += 3) {
        int wx = -1, wy = -1, px = -1, py = -1;
        platform::internal::PictureToWindow(g, x, y, &wx, &wy);
        platform::internal::WindowToPicture(g, wx, wy, &px, &py);
        ASSERT_EQ(px, x) << "y " << y;
        ASSERT_EQ(py, y) << "x " << x;
      }
    }
  }
}

}  // namespace

namespace {

// In a real window (SDL's dummy video driver here) a 640x480 window showing the
// picture squeezed to 16:9 maps window pixels onto picture pixels unevenly; the
// point the game puts the pointer on must read back exactly, or the game would
// take its own pointer placement for a mouse move.
TEST(WindowedPointerTest, APlacedPointerReadsBackExactlyInSqueezedModes) {
  platform::UseWindowed();
  platform::SetWindowed(true);
  if (!platform::StartPlatform()) GTEST_SKIP() << "no video driver for a window here";
  ASSERT_TRUE(platform::SetScreenMode(640, 480));
  for (int aspect = 0; aspect < 3; ++aspect) {
    platform::SetDisplayAspect(aspect);
    for (int y = 0; y < 480; y += 37) {
      for (int x = 0; x < 640; x += 29) {
        SCOPED_TRACE(testing::Message() << "aspect " << aspect << " at " << x << "," << y);
        platform::SetMousePosition(x, y);
        int gotX = -1, gotY = -1;
        platform::GetMousePosition(&gotX, &gotY);
        EXPECT_EQ(gotX, x);
        EXPECT_EQ(gotY, y);
      }
    }
  }
  platform::StopPlatform();
  platform::UseHeadless({});
}

}  // namespace
