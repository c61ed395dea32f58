#include "platform/input.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/system.h"
#include "support/key_codes.h"

namespace {

using platform::internal::DisplayGeometry;

// Where a 640x480 picture lies in the back buffer: the whole buffer at 4:3,
// squeezed toward the middle by a sixth of each half at 16:10 and by a quarter
// at 16:9.
constexpr platform::PicturePlacement kWhole640{640, 480, 0, 640};
constexpr platform::PicturePlacement kWhole1024{640, 480, 0, 1024};
constexpr platform::PicturePlacement k1610In1024{640, 480, 85, 939};
constexpr platform::PicturePlacement k169In1024{640, 480, 128, 896};
constexpr platform::PicturePlacement k1610In640{640, 480, 53, 587};
constexpr platform::PicturePlacement k169In640{640, 480, 80, 560};

// Window w, h, back buffer w, h, display aspect (0 4:3, 1 16:10, 2 16:9),
// full screen, the picture in the buffer.
constexpr DisplayGeometry window640{640, 480, 640, 480, 0, false, kWhole640};
constexpr DisplayGeometry window1024{1024, 768, 1024, 768, 0, false, kWhole1024};
constexpr DisplayGeometry squeezed1610{1024, 768, 1024, 768, 1, false, k1610In1024};
constexpr DisplayGeometry squeezed169{1024, 768, 1024, 768, 2, false, k169In1024};
constexpr DisplayGeometry full169{1920, 1080, 1024, 768, 2, true, k169In1024};
constexpr DisplayGeometry full43{1920, 1080, 1024, 768, 0, true, kWhole1024};
constexpr DisplayGeometry full1610{1680, 1050, 1024, 768, 1, true, k1610In1024};
constexpr DisplayGeometry full169Low{1920, 1080, 640, 480, 2, true, k169In640};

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
      {640, 480, 640, 480, 0, false, kWhole640},
      {1024, 768, 1024, 768, 0, false, kWhole1024},
      {1024, 768, 1024, 768, 1, false, k1610In1024},
      {1024, 768, 1024, 768, 2, false, k169In1024},
      {1920, 1080, 1024, 768, 2, true, k169In1024},
      {1920, 1080, 1024, 768, 0, true, kWhole1024},
      {1920, 1200, 1024, 768, 1, true, k1610In1024},
      {2560, 1440, 640, 480, 2, true, k169In640},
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
  const platform::PicturePlacement placements[3] = {kWhole640, k1610In640, k169In640};
  for (int aspect = 0; aspect < 3; ++aspect) {
    platform::SetDisplayAspect(aspect);
    platform::SetPicturePlacement(placements[aspect]);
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

namespace {

using platform::internal::PointerTracker;

// One step of a sequence of window messages and game calls, as a real window
// delivers them: the game puts the pointer on a picture point (the system
// pointer follows, or stays put on a desktop that refuses), a pass over the
// window messages begins, a motion event reports a window point, the pointer
// leaves the window, the stage starts or stops measuring, and the game reads
// the pointer (the expected picture point).
enum class Step { kPlace, kPlaceRefused, kPass, kMotion, kLeave, kMeasure, kRead };
struct PointerStep {
  Step step;
  int x = 0, y = 0;
};

struct PointerCase {
  const char* name;
  DisplayGeometry geometry;
  std::vector<PointerStep> steps;
};

void RunPointerCase(const PointerCase& c) {
  SCOPED_TRACE(c.name);
  PointerTracker tracker;
  int index = 0;
  for (const PointerStep& s : c.steps) {
    SCOPED_TRACE(testing::Message() << "step " << index++);
    switch (s.step) {
      case Step::kPlace:
      case Step::kPlaceRefused:
        platform::internal::TrackPointerPlacement(tracker, c.geometry, s.x, s.y,
                                                  s.step == Step::kPlace, nullptr, nullptr);
        break;
      case Step::kPass:
        platform::internal::TrackPointerPass(tracker);
        break;
      case Step::kMotion:
        platform::internal::TrackPointerMotion(tracker, c.geometry, s.x, s.y);
        break;
      case Step::kLeave:
        platform::internal::TrackPointerLeft(tracker);
        break;
      case Step::kMeasure:
        platform::internal::TrackPointerMeasuring(tracker, c.geometry, s.x != 0);
        break;
      case Step::kRead: {
        int x = -1, y = -1;
        platform::internal::ReadTrackedPointer(tracker, c.geometry, &x, &y);
        EXPECT_EQ(x, s.x);
        EXPECT_EQ(y, s.y);
        break;
      }
    }
  }
}

constexpr Step kPlace = Step::kPlace, kPlaceRefused = Step::kPlaceRefused, kPass = Step::kPass,
               kMotion = Step::kMotion, kLeave = Step::kLeave, kMeasure = Step::kMeasure,
               kRead = Step::kRead;

// While a stage runs the game puts the pointer back on its cursor every frame
// and the pointer reads as the placed point plus the player's own movement
// since, while the hidden system pointer goes back to the window's middle.
// The first case is a sequence recorded from SDL under an X server: each
// frame puts the system pointer on 320,240, the middle of a 640x480 window,
// and then reads its messages, while the player's mouse moves by 10,5 three
// times and later by -7,3; the moves made before a placement arrive before
// that placement's own event.
TEST(PointerTracking, AStageMeasuresThePlayersMovementAndLeavesOutThePlacements) {
  const PointerCase cases[] = {
      {"recorded under an X server",
       window640,
       {{kMotion, 320, 240}, {kMeasure, 1}, {kRead, 320, 240},
        {kPlace, 320, 240}, {kPass}, {kMotion, 330, 245}, {kMotion, 340, 250},
        {kMotion, 320, 240}, {kRead, 340, 250},
        {kPlace, 320, 240}, {kPass}, {kMotion, 330, 245}, {kMotion, 320, 240},
        {kRead, 330, 245},
        {kPlace, 320, 240}, {kPass}, {kMotion, 320, 240}, {kRead, 320, 240},
        {kPlace, 320, 240}, {kPass}, {kMotion, 313, 243}, {kMotion, 320, 240},
        {kRead, 313, 243}}},
      {"moves after the placement's own event",
       window640,
       {{kMotion, 100, 100}, {kMeasure, 1}, {kPlace, 320, 240}, {kPass},
        {kMotion, 320, 240}, {kMotion, 335, 250}, {kRead, 335, 250}}},
      {"two placements in one frame, a move before both of their events",
       window640,
       {{kMotion, 100, 100}, {kMeasure, 1}, {kPlace, 320, 240}, {kPlace, 600, 200},
        {kPass}, {kMotion, 110, 100}, {kMotion, 320, 240}, {kMotion, 320, 240},
        {kRead, 610, 200}}},
      // 1024 wide, 4:3: 8 window pixels are 5 picture pixels.
      {"1024 window", window1024,
       {{kMotion, 512, 384}, {kMeasure, 1}, {kRead, 320, 240}, {kPlace, 100, 50}, {kPass},
        {kMotion, 528, 392}, {kMotion, 512, 384}, {kRead, 110, 55}}},
      // 16:9 squeezed into 1024: the picture spans window x 128-896, so 12
      // window pixels are 10 picture pixels across and 8 are 5 down; picture
      // 320,240 is window 512,384.
      {"16:9 squeezed window", squeezed169,
       {{kMotion, 0, 0}, {kMeasure, 1}, {kPlace, 320, 240}, {kPass}, {kMotion, 512, 384},
        {kMotion, 524, 392}, {kRead, 330, 245}, {kPlace, 330, 245}, {kPass},
        {kMotion, 500, 400}, {kRead, 310, 250}}},
      // 16:10 squeezed into 1024: window x 85-939, 854 pixels for 640.
      {"16:10 squeezed window", squeezed1610,
       {{kMotion, 512, 384}, {kMeasure, 1}, {kRead, 320, 240}, {kPlace, 320, 240}, {kPass},
        {kMotion, 512, 384}, {kMotion, 939, 384}, {kRead, 639, 240}, {kMotion, 85, 384},
        {kRead, 0, 240}}},
      // Full screen, 16:9 screen: 9 window pixels are 4 picture pixels.
      {"full screen 16:9", full169,
       {{kMotion, 960, 540}, {kMeasure, 1}, {kRead, 320, 240}, {kPass},
        {kMotion, 978, 549}, {kRead, 328, 244}}},
      // Full screen 4:3 between bars (window x 240-1679): the pointer keeps
      // moving from the picture's edge as the confined pointer moves in the bar.
      {"confined at the picture's edges", full43,
       {{kMotion, 960, 540}, {kMeasure, 1}, {kPlace, 630, 10}, {kPass}, {kMotion, 960, 540},
        {kMotion, 1900, 0}, {kRead, 639, 0}, {kMotion, 1891, 9}, {kRead, 635, 4},
        {kMotion, 0, 1079}, {kRead, 0, 479}}},
      {"a desktop that refuses to move the pointer",
       window640,
       {{kMotion, 500, 300}, {kMeasure, 1}, {kPlaceRefused, 320, 240}, {kPass},
        {kMotion, 510, 305}, {kRead, 330, 245}, {kPlaceRefused, 330, 245}, {kPass},
        {kMotion, 500, 300}, {kRead, 320, 240}}},
      {"a placement whose own event never comes stops being awaited",
       window640,
       {{kMotion, 320, 240}, {kMeasure, 1}, {kPlace, 320, 240}, {kPass},
        {kMotion, 330, 240}, {kRead, 330, 240}, {kPass}, {kPass}, {kMotion, 320, 240},
        {kRead, 320, 240}}},
      {"where the pointer comes back into the window is no movement",
       window640,
       {{kMotion, 320, 240}, {kMeasure, 1}, {kLeave}, {kMotion, 50, 50}, {kRead, 320, 240},
        {kMotion, 60, 45}, {kRead, 330, 235}}},
      {"a placed point off the picture reads back as placed",
       window640,
       {{kMotion, 320, 240}, {kMeasure, 1}, {kPlace, 300, -20}, {kRead, 300, -20},
        {kPass}, {kMotion, 320, 240}, {kMotion, 321, 243}, {kRead, 301, 0}}},
      // Menus read where the pointer is: the last event's point, or exactly
      // the placed point while the pointer stands on it.
      {"menus read the pointer's place", squeezed169,
       {{kMotion, 512, 384}, {kRead, 320, 240}, {kPlace, 100, 100}, {kRead, 100, 100},
        {kPass}, {kMotion, 524, 384}, {kRead, 330, 240}, {kMotion, 0, 0}, {kRead, 0, 0}}},
      {"measuring starts where the pointer is and ends there", window1024,
       {{kMotion, 512, 384}, {kMeasure, 1}, {kMotion, 528, 384}, {kRead, 330, 240},
        {kMeasure, 0}, {kRead, 330, 240}, {kMotion, 1023, 767}, {kRead, 639, 479}}},
  };
  for (const PointerCase& c : cases) RunPointerCase(c);
}

// On a large screen one window pixel is less than a picture pixel: a slow
// hand moving a pixel a frame still moves the pointer, the part of a picture
// pixel already moved staying when the game puts the pointer back.
TEST(PointerTracking, SlowMovementOnALargeScreenAddsUp) {
  PointerTracker tracker;
  platform::internal::TrackPointerMotion(tracker, full169, 960, 540);
  platform::internal::TrackPointerMeasuring(tracker, full169, true);
  int x = 320, y = 240;
  int pointerX = 960, pointerY = 540;
  for (int frame = 1; frame <= 27; ++frame) {
    // The game puts the pointer on the point it read, the hand has meanwhile
    // moved it one window pixel right, and then comes the placement's event.
    int wx = 0, wy = 0;
    platform::internal::TrackPointerPlacement(tracker, full169, x, y, true, &wx, &wy);
    platform::internal::TrackPointerPass(tracker);
    platform::internal::TrackPointerMotion(tracker, full169, pointerX + 1, pointerY);
    platform::internal::TrackPointerMotion(tracker, full169, wx, wy);
    pointerX = wx;
    pointerY = wy;
    platform::internal::ReadTrackedPointer(tracker, full169, &x, &y);
    if (frame % 9 == 0) {
      SCOPED_TRACE(frame);
      EXPECT_EQ(x, 320 + frame * 4 / 9);
      EXPECT_EQ(y, 240);
    }
  }
}

}  // namespace

namespace {

// A key or mouse button that goes down and up between two frames reads as
// held for one frame, so a quick tap is never lost; a key held reads as held
// in every frame until it goes up. Each case gives what happens to SPACE and
// the left button during each pass over the window messages (D down, U up),
// and whether each frame then reads them held.
TEST(WindowedInputTest, TapsBetweenTwoFramesReadAsHeldForOneFrame) {
  struct Case {
    const char* name;
    std::vector<std::string> passes;
    std::vector<bool> held;
  };
  const Case cases[] = {
      {"a tap within one pass", {"DU", "", ""}, {true, false, false}},
      {"two taps within one pass", {"DUDU", ""}, {true, false}},
      {"down in one pass, up in the next", {"D", "U", ""}, {true, false, false}},
      {"held over three passes", {"D", "", "", "U", ""}, {true, true, true, false, false}},
      {"let go and pressed again within one pass", {"D", "UD", "", "U"},
       {true, true, true, false}},
      {"nothing pressed", {"", ""}, {false, false}},
  };
  platform::UseWindowed();
  platform::SetWindowed(true);
  if (!platform::StartPlatform()) GTEST_SKIP() << "no video driver for a window here";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t pass = 0; pass < c.passes.size(); ++pass) {
      SCOPED_TRACE(testing::Message() << "frame " << pass + 1);
      ASSERT_TRUE(platform::ProcessWindowMessages());
      for (const char change : c.passes[pass]) {
        platform::internal::KeyChanged(kKeySpace, change == 'D');
        platform::internal::ButtonChanged(platform::kMouseLeft, change == 'D');
      }
      uint8_t keys[platform::kKeyCount] = {};
      platform::GetKeyboardState(keys);
      EXPECT_EQ(keys[kKeySpace] != 0, c.held[pass]);
      EXPECT_EQ(platform::IsKeyDown(kKeySpace), c.held[pass]);
      EXPECT_EQ((platform::GetMouseButtons() & platform::kMouseLeft) != 0, c.held[pass]);
      EXPECT_EQ(platform::GetMouseButtons() & ~platform::kMouseLeft, 0);
    }
  }
  platform::StopPlatform();
  platform::UseHeadless({});
}

}  // namespace
