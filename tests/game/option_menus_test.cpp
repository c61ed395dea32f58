// The option pages driven through the real title menu, headless: key and
// pad capture with the swap, the volumes and sensitivity, and the display
// settings with their restart.
#include "game/option_menus.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/startup.h"
#include "game/title_menu.h"
#include "screen_fixture.h"
#include "support/key_codes.h"

namespace {

using namespace screen_test;

class OptionMenusTest : public ScreenTest {
 protected:
  // TOP -> CONFIG -> the option page on `configRow`, cursor on `row`.
  void OpenOptionPage(int configRow, int row) {
    script_.Taps(kKeyArrowDown, 2);
    script_.Tap(kKeyReturn);
    script_.Taps(kKeyArrowDown, configRow);
    script_.Tap(kKeyReturn);
    script_.Taps(kKeyArrowDown, row);
  }
};

TEST_F(OptionMenusTest, KeyCaptureBindsThePressedKeyAndSwapsWithItsHolder) {
  struct Case {
    const char* name;
    int row;
    int key;
    std::vector<std::pair<int, int32_t>> changed;  // KeyBindings index, value
  };
  const Case cases[] = {
      {"RIGHT takes JUMP's SPACE, JUMP gets D", 1, 57, {{KEY_RIGHT, 57}, {KEY_JUMP, 32}}},
      {"a key no row holds changes one row", 1, 44, {{KEY_RIGHT, 44}}},
      {"RETURN on an action row is captured", 0, 28, {{KEY_LEFT, 28}}},
      {"UP row edits binding 1", 2, 45, {{KEY_UP, 45}}},
      {"SELECT RAILGUN takes key 1 from SELECT HANDGUN", 14, 2, {{14, 2}, {7, 9}}},
      {"PAUSE takes RESET's M", 17, 50, {{KEY_PAUSE, 50}, {KEY_RESET, 29}}},
      {"the key a row already holds changes nothing", 4, 57, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    OpenOptionPage(kKeyConfigRow, c.row);
    script_.Tap(c.key);
    script_.Tap(kKeyEscape);
    Start(300);
    EXPECT_FALSE(RunTitleMenu());
    int32_t want[kKeyBindingCount];
    for (int i = 0; i < kKeyBindingCount; ++i) want[i] = kDefaultKeyBindings[i];
    for (const auto& [index, value] : c.changed) want[index] = value;
    for (int i = 0; i < kKeyBindingCount; ++i) EXPECT_EQ(KeyBindings[i], want[i]) << "binding " << i;
    // ESC left the menu from KEY CONFIG itself: no configuration page is
    // open any more, so the screenshot key works again.
    EXPECT_FALSE(IsControlConfigOpen());
    platform::StopPlatform();
  }
}

TEST_F(OptionMenusTest, KeyConfigHoldsOffScreenshotsAndDefaultRestoresTheKeys) {
  std::vector<std::pair<int, bool>> seen;  // frame, configuration page open
  OpenOptionPage(kKeyConfigRow, 0);
  const int onPage = script_.NextFrame();
  script_.Taps(kKeyArrowUp, 2);  // wraps from LEFT to RETURN, then DEFAULT
  script_.Tap(kKeyReturn);   // DEFAULT
  script_.Tap(kKeyArrowDown);    // RETURN
  script_.Tap(kKeyReturn);
  const int backOnConfig = script_.NextFrame();
  script_.Wait(2);
  script_.Tap(kKeyEscape);
  for (int f : {onPage, backOnConfig}) {
    script_.At(f, [&seen, f] { seen.emplace_back(f, IsControlConfigOpen()); });
  }
  Start(300);
  KeyBindings[KEY_JUMP] = 44;
  KeyBindings[KEY_LEFT] = 57;
  EXPECT_FALSE(RunTitleMenu());
  for (int i = 0; i < kKeyBindingCount; ++i) EXPECT_EQ(KeyBindings[i], kDefaultKeyBindings[i]) << i;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].second) << "on KEY CONFIG";
  EXPECT_FALSE(seen[1].second) << "back on CONFIG";
  EXPECT_FALSE(IsControlConfigOpen());
}

TEST_F(OptionMenusTest, PadCaptureBindsTheHeldButtonAndSwapsWithItsHolder) {
  struct Case {
    const char* name;
    int row;
    uint32_t bits;
    std::vector<std::pair<int, int32_t>> changed;  // PadBindings index, value
  };
  const Case cases[] = {
      {"SHOT takes button 3 from BLADE", 0, PadButtonBit(6), {{PAD_SHOT, 6}, {PAD_BLADE, 4}}},
      {"JUMP takes unused button 8", 1, PadButtonBit(11), {{PAD_JUMP, 11}}},
      {"the lowest of two held buttons is bound", 6, PadButtonBit(9) | PadButtonBit(11),
       {{PAD_PAUSE, 9}, {PAD_NEXT_WEAPON, 7}}},
      {"buttons 9-12 cannot be bound", 2, PadButtonBit(12), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    OpenOptionPage(kPadConfigRow, c.row);
    script_.TapPad(c.bits);
    script_.Tap(kKeyEscape);
    Start(300);
    EXPECT_FALSE(RunTitleMenu());
    int32_t want[kPadBindingCount];
    for (int i = 0; i < kPadBindingCount; ++i) want[i] = kDefaultPadBindings[i];
    for (const auto& [index, value] : c.changed) want[index] = value;
    for (int i = 0; i < kPadBindingCount; ++i) EXPECT_EQ(PadBindings[i], want[i]) << "binding " << i;
    platform::StopPlatform();
  }
}

TEST_F(OptionMenusTest, PadConfigDefaultRestoresTheButtons) {
  OpenOptionPage(kPadConfigRow, 7);
  script_.Tap(kKeyReturn);
  script_.Tap(kKeyEscape);
  Start(300);
  PadBindings[PAD_SHOT] = 11;
  PadBindings[PAD_PAUSE] = 4;
  EXPECT_FALSE(RunTitleMenu());
  for (int i = 0; i < kPadBindingCount; ++i) EXPECT_EQ(PadBindings[i], kDefaultPadBindings[i]) << i;
}

// LEFT and RIGHT repeat on the first frame and from the 17th frame held on.
TEST_F(OptionMenusTest, SoundVolumesStepOnRepeatAndStayWithin0To100) {
  struct Case {
    const char* name;
    int row;
    int16_t start;
    int key;
    int frames;
    int16_t wantSe, wantMusic;
  };
  const Case cases[] = {
      {"one tap raises the effect volume by 1", 0, 50, kKeyArrowRight, 1, 51, 50},
      {"20 frames held: frame 1 and frames 17-20", 0, 50, kKeyArrowRight, 20, 55, 50},
      {"the effect volume stops at 100", 0, 99, kKeyArrowRight, 20, 100, 99},
      {"the music volume stops at 0", 1, 2, kKeyArrowLeft, 20, 2, 0},
      {"one tap lowers the music volume by 1", 1, 30, kKeyArrowLeft, 1, 30, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    OpenOptionPage(kSoundRow, c.row);
    script_.Hold(c.key, c.frames);
    script_.Tap(kKeyEscape);
    Start(300);
    SeVolume = c.start;
    MusicVolume = c.start;
    for (int16_t& percent : SeVolumePercent) percent = -1;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(SeVolume, c.wantSe);
    EXPECT_EQ(MusicVolume, c.wantMusic);
    // A new effect volume applies to the effects at once.
    const bool seChanged = c.wantSe != c.start;
    EXPECT_EQ(SeVolumePercent[0], seChanged ? c.wantSe : -1);
    EXPECT_EQ(SeVolumePercent[48], seChanged ? c.wantSe : -1);
    platform::StopPlatform();
  }
}

TEST_F(OptionMenusTest, SoundArrowsFollowTheMouse) {
  OpenOptionPage(kSoundRow, 0);
  script_.Click(290, 200);  // left arrow of SE VOLUME
  script_.Click(290, 200);
  script_.Click(360, 236);  // right arrow of MUSIC VOLUME
  script_.Click(330, 200);  // between the arrows: nothing
  script_.Tap(kKeyEscape);
  Start(300);
  SeVolume = 40;
  MusicVolume = 40;
  EXPECT_FALSE(RunTitleMenu());
  EXPECT_EQ(SeVolume, 38);
  EXPECT_EQ(MusicVolume, 41);
}

TEST_F(OptionMenusTest, MouseSensitivityStaysWithin1To10AndDefaultIs5) {
  struct Case {
    const char* name;
    int row;
    int key;
    int frames;
    int32_t start, want;
  };
  const Case cases[] = {
      {"held RIGHT stops at 10", 0, kKeyArrowRight, 30, 5, 10},
      {"held LEFT stops at 1", 0, kKeyArrowLeft, 30, 5, 1},
      {"one tap", 0, kKeyArrowLeft, 1, 7, 6},
      {"DEFAULT", 1, kKeyReturn, 1, 9, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    OpenOptionPage(kMouseConfigRow, c.row);
    script_.Hold(c.key, c.frames);
    script_.Tap(kKeyEscape);
    Start(300);
    MouseSensitivity = c.start;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(MouseSensitivity, c.want);
    platform::StopPlatform();
  }
}

// A change of the window mode or the resolution leaves the menu at the end of
// that frame with a restart request; the aspect ratio alone does not.
TEST_F(OptionMenusTest, DisplayChangesAskTheOuterLoopToRestartTheDisplay) {
  struct Case {
    const char* name;
    uint8_t windowed, hiRes;
    int16_t aspect;
    int row, key;
    bool restart;
    uint8_t wantWindowed, wantHiRes;
    int16_t wantAspect;
  };
  const Case cases[] = {
      {"window mode on", 0, 0, 0, 0, kKeyArrowRight, true, 1, 0, 0},
      {"window mode off", 1, 0, 0, 0, kKeyArrowLeft, true, 0, 0, 0},
      {"resolution up", 0, 0, 0, 1, kKeyArrowLeft, true, 0, 1, 0},
      {"resolution down takes 4:3", 0, 1, 2, 1, kKeyArrowRight, true, 0, 0, 0},
      {"16:9 at 640*480 turns 1024*768 on", 0, 0, 0, 2, kKeyArrowLeft, true, 0, 1, 2},
      {"16:10 at 640*480 turns 1024*768 on", 0, 0, 0, 2, kKeyArrowRight, true, 0, 1, 1},
      // Without a restart both steps are seen: 16:10, 4:3, 16:9.
      {"4:3 at 1024*768 keeps 1024*768", 0, 1, 1, 2, kKeyArrowLeft, false, 0, 1, 2},
      // 16:9, 4:3, 16:10.
      {"16:9 wraps to 4:3", 1, 1, 2, 2, kKeyArrowRight, false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    OpenOptionPage(kDisplayRow, c.row);
    script_.Tap(c.key);
    // A second change would undo the first; it is never seen after a restart.
    script_.Tap(c.key);
    script_.Tap(kKeyEscape);
    Start(300);
    Windowed = c.windowed;
    HiRes = c.hiRes;
    AspectSetting = c.aspect;
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(RestartRequest, c.restart ? 1 : 0);
    EXPECT_EQ(LeaveStageLoop, 1);
    EXPECT_EQ(StageNumber, 0);
    EXPECT_EQ(Windowed, c.wantWindowed);
    EXPECT_EQ(HiRes, c.wantHiRes);
    EXPECT_EQ(AspectSetting, c.wantAspect);
    platform::StopPlatform();
  }
}

TEST_F(OptionMenusTest, DisplayArrowsAnswerTheMouse) {
  struct Case {
    const char* name;
    int x, y;
    bool restart;
    uint8_t wantHiRes;
    int16_t wantAspect;
  };
  const Case cases[] = {
      {"either arrow toggles the resolution", 460, 236, true, 1, 0},
      {"the left arrow turns the aspect back", 300, 272, true, 1, 2},
      {"between the arrows nothing changes", 400, 236, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script_ = InputScript{};
    OpenOptionPage(kDisplayRow, 0);
    script_.Click(c.x, c.y);
    script_.Tap(kKeyEscape);
    Start(300);
    EXPECT_FALSE(RunTitleMenu());
    EXPECT_EQ(RestartRequest, c.restart ? 1 : 0);
    EXPECT_EQ(HiRes, c.wantHiRes);
    EXPECT_EQ(AspectSetting, c.wantAspect);
    platform::StopPlatform();
  }
}

TEST_F(OptionMenusTest, MenuReopensOnDisplayAfterARestartWithTheNewEntryValues) {
  // First pass: WINDOW MODE on.
  OpenOptionPage(kDisplayRow, 0);
  script_.Tap(kKeyArrowRight);
  Start(300);
  EXPECT_FALSE(RunTitleMenu());
  ASSERT_EQ(RestartRequest, 1);
  ASSERT_EQ(Windowed, 1);
  platform::StopPlatform();

  // The outer loop runs again (RestartRequest 2): the menu opens on DISPLAY,
  // where the first RIGHT toggles the window mode back.
  script_ = InputScript{};
  script_.Tap(kKeyArrowRight);
  Start(300);
  Windowed = 1;
  RestartRequest = 2;
  EXPECT_FALSE(RunTitleMenu());
  EXPECT_EQ(RestartRequest, 1);
  EXPECT_EQ(Windowed, 0);
  platform::StopPlatform();

  // Reopened with unchanged values, leaving by ESC asks for no restart.
  script_ = InputScript{};
  script_.Tap(kKeyEscape);
  Start(300);
  RestartRequest = 2;
  EXPECT_FALSE(RunTitleMenu());
  EXPECT_EQ(RestartRequest, 0);
}

// The whole program: the logo, the title menu's intro, CONFIG, DISPLAY and
// WINDOW MODE on. The outer loop runs again and reopens the menu on DISPLAY,
// where the mode is switched back (another pass), and ESC then ends the run.
TEST_F(OptionMenusTest, DisplayChangeRunsTheOuterLoopAgainOnTheDisplayPage) {
  script_.SetNextFrame(0);
  script_.Tap(kKeyReturn);  // skips the logo: 32 frames
  // The menu opens at frame 32 after the logo; its pages react from its
  // frame 80, when the intro has cleared.
  script_.SetNextFrame(32 + 80);
  OpenOptionPage(kDisplayRow, 0);
  script_.Tap(kKeyArrowRight);

  int phase = 0;  // 1 once the first pass switched the window mode on, 2 once the second switched it off
  platform::HeadlessConfig config;
  config.frameLimit = 2000;
  config.onFrame = [this, &phase](int flips) {
    script_.OnFlip(flips);
    if (phase == 0 && Windowed == 1) phase = 1;
    if (phase == 1 && Windowed == 0) phase = 2;
    const bool down = flips % 4 == 0;
    if (phase == 1) platform::SetScriptedKey(kKeyArrowRight, down);
    if (phase == 2) {
      platform::SetScriptedKey(kKeyArrowRight, false);
      platform::SetScriptedKey(kKeyEscape, down);
    }
  };
  platform::UseHeadless(config);
  script_.Apply(0);
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(phase, 2);
  EXPECT_LT(platform::FlipCount(), 2000);
  // Every pass writes the settings as it ends; the last pass left it off.
  EXPECT_EQ(ReadFile("Option/screen.dat").substr(0, 1), "0");
  EXPECT_EQ(Windowed, 0);
}

TEST_F(OptionMenusTest, KeyConfigPageShowsKeyNamesAndTheArrowKeyNotes) {
  OpenOptionPage(kKeyConfigRow, 1);
  const int shown = script_.NextFrame();
  script_.CaptureDraws(shown);
  script_.Wait(2);
  script_.Tap(kKeyEscape);
  Start(300);
  InstallGlyphs();
  EXPECT_FALSE(RunTitleMenu());
  const auto& draws = script_.Draws(shown);
  EXPECT_EQ(BigTextAt(draws, 32, 14, true), "KEY CONFIG");
  EXPECT_EQ(BigTextAt(draws, 32, 68, false), "LEFT");
  EXPECT_EQ(BigTextAt(draws, 32, 88, true), "RIGHT");
  EXPECT_EQ(BigTextAt(draws, 32 + 264, 68, false), "A           AND LEFT");
  EXPECT_EQ(BigTextAt(draws, 32 + 264, 148, false), "SPACE");
  EXPECT_EQ(BigTextAt(draws, 32, 428, false), "DEFAULT");
  EXPECT_EQ(BigTextAt(draws, 32, 448, false), "RETURN");
}

}  // namespace
