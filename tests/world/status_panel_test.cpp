// The status panel and overlays: bars at their edge values, the stage time,
// the pause menu's rows and help, the blackout after the clear, the shake
// borders, the alarm pulse, the typed message, the weapon caption and the
// fades of the stage start and of the panel.
#include "world/status_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "world/draw_fixture.h"

namespace {

using draw_test::DrawTest;
using draw_test::kBigFont2Base;
using draw_test::kBigFontBase;
using draw_test::kSmallFontBase;
using draw_test::ReadTextLines;
using draw_test::TextLine;
using platform::DrawRecord;

// Fixture for the status-panel tests. It installs readable fonts so ReadTextLines can turn glyph
// draws back into strings, and it resets the panel's globals before each test.
class StatusPanelTest : public DrawTest {
 protected:
  // Each test starts with the panel fully shown (HudFade 0), no alarm, and no typed message
  // (MessageProgress -64 draws no window). The player has 200 HP and StageTimer is 18000 (5:00).
  // Only slot 0 holds ammunition; the other slots get -1, which draws no bar.
  void SetUp() override {
    DrawTest::SetUp();
    draw_test::InstallReadableFonts();
    HudFade = 0;
    ScreenFade = 0;
    AlarmFlag = 0;
    AlarmOverlayOn = -1;
    OverlayAlpha = 0;
    AlarmOverlayStep = 0;
    WeaponMessageTimer = 0;
    MessageProgress = -64;
    BossGaugeVisible = 0;
    BossCaption[0] = '\0';
    TimeOverFlash = 0;
    PlayerHp = 200;
    PlayerMouseAngle = -1;
    StageTimer = 18000;
    CurrentWeapon = HANDGUN;
    WeaponSwitchAnim = 0;
    // Per-slot maxima. The rifle's 600 is the denominator in the ammunition-bar formula and the
    // "300/600" caption, and 30 is the railgun's, as in "5/30".
    const int16_t maxima[8] = {10, 600, 80, 40, 40, 60, 30, 30};
    for (int i = 0; i < 8; ++i) {
      WeaponMaxAmmo[i] = maxima[i];
      WeaponAmmo[i] = i == 0 ? 10 : -1;
      WeaponLevel[i] = 0;
    }
  }

  // Picks one panel row out of a frame's draws: only "box" records whose top edge, truncated to
  // int, equals y1.
  static std::vector<DrawRecord> Boxes(const std::vector<DrawRecord>& draws, int y1) {
    std::vector<DrawRecord> out;
    for (const auto& r : draws) {
      if (r.op == "box" && static_cast<int>(r.y) == y1) out.push_back(r);
    }
    return out;
  }
  // Keeps only the low 24 bits of the packed colour, so whatever PackColor puts in the top byte
  // never affects a comparison.
  static uint32_t Rgb(int r, int g, int b) { return platform::PackColor(r, g, b) & 0xFFFFFFu; }
};

// Traced: 599 rounds give w = 32945 / 600 = 54 and c = 57504 / 600 = 95, so the colour is (160,
// 254, 155). One round gives w = 0, yet the bar is 1 wide, so any positive count keeps at least
// one pixel. Zero or -1 draws nothing.
TEST_F(StatusPanelTest, AmmunitionBarsAtTheirEdgeValues) {
  struct Case {
    int16_t ammo;
    int width;  // -1: no bar
    uint32_t color;
  };
  // w = ammo x 55 / 600, c = ammo x 96 / 600, colour (255 - c, c + 159, 155).
  const Case cases[] = {
      {600, 55, Rgb(159, 255, 155)},
      {599, 54, Rgb(160, 254, 155)},
      {300, 27, Rgb(207, 207, 155)},
      {1, 1, Rgb(255, 159, 155)},
      {0, -1, 0},
      {-1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ammo);
    WeaponAmmo[RIFLE] = c.ammo;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    const auto bars = Boxes(DrawsSince(mark), 448);
    if (c.width < 0) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    // The bar's left edge is 185 but its right edge is 186 + width, so a width-1 bar ends at 187.
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].x, 185);  // the rifle's slot
    EXPECT_EQ(bars[0].x2, 186 + c.width);
    EXPECT_EQ(bars[0].y2, 456);
    EXPECT_EQ(bars[0].color & 0xFFFFFFu, c.color);
  }
}

// The width is hp x 96 / 200, raised to at least 1, and the colour is (255 - w, w + 159, 155)
// taken from that clamped width. So 3 HP (1.44) and 1 HP (0.48) both give width 1 and colour (254,
// 160, 155); 0 HP draws nothing.
TEST_F(StatusPanelTest, HpBarAtItsEdgeValues) {
  struct Case {
    int32_t hp;
    int width;
    uint32_t color;
  };
  const Case cases[] = {
      {200, 96, Rgb(159, 255, 155)},
      {100, 48, Rgb(207, 207, 155)},
      {3, 1, Rgb(254, 160, 155)},
      {1, 1, Rgb(254, 160, 155)},
      {0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    PlayerHp = c.hp;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    const auto bars = Boxes(DrawsSince(mark), 432);
    if (c.width < 0) {
      EXPECT_TRUE(bars.empty());
      continue;
    }
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].x, 11);
    EXPECT_EQ(bars[0].x2, 11 + c.width);
    EXPECT_EQ(bars[0].color & 0xFFFFFFu, c.color);
  }
}

// The gauge row at y 383 always draws a background box ending at 635, then a value box whose right
// edge is 485 + value and whose colour is (255 - v, v + 105, 155). For 20, that is 505 and (235,
// 125, 155). A value of 0 leaves only the background.
TEST_F(StatusPanelTest, BossGaugeShowsItsValueOverItsBackground) {
  BossGaugeVisible = 1;
  struct Case {
    int16_t value;
    std::vector<std::pair<int, uint32_t>> boxes;  // right edge, colour
  };
  const Case cases[] = {
      {150, {{635, Rgb(47, 47, 71)}, {635, Rgb(105, 255, 155)}}},
      {20, {{635, Rgb(47, 47, 71)}, {505, Rgb(235, 125, 155)}}},
      {0, {{635, Rgb(47, 47, 71)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    BossGaugeValue = c.value;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    std::vector<std::pair<int, uint32_t>> got;
    // Order matters: the expected lists put the background first, so the value box must be drawn
    // over it.
    for (const auto& r : Boxes(DrawsSince(mark), 383)) {
      got.push_back({static_cast<int>(r.x2), r.color & 0xFFFFFFu});
    }
    EXPECT_EQ(got, c.boxes);
  }
}

// The timer counts 60 steps a second and seconds are truncated. 3599 / 60 = 59 gives 0:59, and 59
// gives 0:00. 30000 is 500 seconds, so more than five minutes still uses one minute digit: 8:20.
TEST_F(StatusPanelTest, StageTimeShowsMinutesAndTwoDigitSeconds) {
  struct Case {
    int16_t timer;
    std::set<std::pair<int, char>> glyphs;  // centre x, digit
  };
  // Minutes end in the cell at x 75 (centre 80), seconds fill the cells at
  // x 89 and 100 (centres 94 and 105).
  const Case cases[] = {{3900, {{80, '1'}, {94, '0'}, {105, '5'}}},    // 1:05
                        {18000, {{80, '5'}, {94, '0'}, {105, '0'}}},   // 5:00
                        {3599, {{80, '0'}, {94, '5'}, {105, '9'}}},    // 0:59
                        {600, {{80, '0'}, {94, '1'}, {105, '0'}}},     // 0:10
                        {59, {{80, '0'}, {94, '0'}, {105, '0'}}},      // 0:00
                        {30000, {{80, '8'}, {94, '2'}, {105, '0'}}}};  // 8:20
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    StageTimer = c.timer;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    std::set<std::pair<int, char>> got;
    for (const auto& r : DrawsSince(mark)) {
      // A glyph's handle is the small font's base plus the character code, so subtracting
      // kSmallFontBase gives the digit. Only rotated draws on row 466 are the time digits.
      const int glyph = r.handle - kSmallFontBase;
      if (r.op == "rotated" && glyph >= '0' && glyph <= '9' && r.y == 466) {
        got.insert({static_cast<int>(r.x), static_cast<char>(glyph)});
      }
    }
    EXPECT_EQ(got, c.glyphs);
  }
}

// Rows sit 28 apart from y 120. The row under the cursor is drawn in kBigFontBase and the rest in
// kBigFont2Base, and the help block's four text lines are drawn at x 45. Stage 2 lists six rows
// and stage 1 two. On stage 1, cursor 1 (RETURN) shows help item 5, so the short menu's second row
// uses the last item's help.
TEST_F(StatusPanelTest, PauseMenuOffersSixRowsWhereSavingIsAllowedAndTwoElsewhere) {
  for (int item = 0; item < 6; ++item) {
    for (int line = 0; line < 4; ++line) {
      // Every help line gets a distinct string, so the check shows which item's four lines were
      // drawn.
      std::snprintf(PauseHelpText[item][line], sizeof(PauseHelpText[item][line]), "HELP %d-%d",
                    item, line);
    }
  }
  Paused = 1;
  struct Case {
    int16_t stage;
    int16_t cursor;
    std::vector<std::pair<int, std::string>> rows;  // glyph row y, text
    int litRow;
    int helpItem;
  };
  const Case cases[] = {
      {2,
       3,
       {{66, "PAUSE"},
        {120, "RESUME"},
        {148, "RESTART"},
        {176, "AREARESTART"},
        {204, "SAVE"},
        {232, "LOAD"},
        {260, "RETURN"}},
       204,
       3},
      {2, 0, {}, 120, 0},
      {1, 1, {{66, "PAUSE"}, {120, "RESUME"}, {148, "RETURN"}}, 148, 5},
      {1, 0, {}, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " cursor " << c.cursor);
    StageNumber = c.stage;
    PauseCursor = c.cursor;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    const auto draws = DrawsSince(mark);
    std::vector<std::pair<int, std::string>> rows;
    int lit = -1;
    for (const TextLine& line : ReadTextLines(draws)) {
      if (line.firstX != 53 || (line.font != kBigFontBase && line.font != kBigFont2Base)) continue;
      rows.push_back({line.y, line.text});
      if (line.font == kBigFontBase) {
        EXPECT_EQ(lit, -1) << "one row lit";
        lit = line.y;
      }
    }
    // Cases with no rows listed check only the lit row and the help.
    if (!c.rows.empty()) {
      EXPECT_EQ(rows, c.rows);
    }
    EXPECT_EQ(lit, c.litRow);
    std::vector<std::string> help;
    for (const auto& r : draws) {
      if (r.op == "text" && r.x == 45) help.push_back(r.text);
    }
    std::vector<std::string> want;
    for (int line = 0; line < 4; ++line) want.push_back(PauseHelpText[c.helpItem][line]);
    EXPECT_EQ(help, want);
  }
}

// An 8 x 6 picture at pointer (100, 200) must cover [100 - 4, 100 + 4) x [200 - 3, 200 + 3), which
// shows the centring on both axes. With mouse menu mode 0 no cursor pixels appear at all.
TEST_F(StatusPanelTest, PauseMenuCursorIsCentredOnThePointer) {
  // Four cursor pictures of their own colours, 8 x 6 so both axes show.
  const platform::Color colors[4] = {
      platform::PackColor(200, 0, 0), platform::PackColor(0, 200, 0),
      platform::PackColor(0, 0, 200), platform::PackColor(200, 200, 0)};
  for (int i = 0; i < 4; ++i) CursorPictures[i] = MakePicture(8, 6, colors[i]);
  Paused = 1;
  StageNumber = 2;
  CursorX = 100;
  CursorY = 200;
  FrameCounter = 9;  // picture (9 / 4) mod 4 = 2
  const uint32_t cursor = colors[2] & 0xFFFFFFu;
  for (uint8_t mouseMode : {1, 0}) {
    SCOPED_TRACE(testing::Message() << "mouse menu mode " << int{mouseMode});
    MouseMenuMode = mouseMode;
    // The target is cleared before each mode, so pixels left from the mode-1 pass cannot satisfy
    // the mode-0 checks.
    platform::ClearDrawTarget();
    DrawHudAndOverlays();
    // The picture covers [96, 104) x [197, 203): its centre on the pointer.
    const std::pair<int, int> inside[] = {{96, 197}, {103, 197}, {96, 202}, {103, 202}, {100, 200}};
    const std::pair<int, int> outside[] = {{95, 200}, {104, 200}, {100, 196}, {100, 203}};
    for (const auto& [x, y] : inside) {
      EXPECT_EQ(ScreenPixel(x, y) == cursor, mouseMode == 1) << x << "," << y;
    }
    for (const auto& [x, y] : outside) EXPECT_NE(ScreenPixel(x, y), cursor) << x << "," << y;
  }
  // MouseMenuMode is a global that SetUp does not reset, so it is restored here.
  MouseMenuMode = 0;
}

// While the clear counter is in the tested range, the frame is one black full-screen box and
// nothing else. A count below 9920 (161 or 9919) is raised to 9920, and 9950 is left alone.
TEST_F(StatusPanelTest, BlackoutAfterTheClearReplacesTheFrameAndPushesTheCountTo9920) {
  struct Case {
    int32_t count, after;
  };
  const Case cases[] = {{161, 9920}, {9919, 9920}, {9950, 9950}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    StageClearCounter = c.count;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    const auto draws = DrawsSince(mark);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].op, "box");
    EXPECT_EQ(draws[0].x2, 640);
    EXPECT_EQ(draws[0].y2, 480);
    EXPECT_EQ(draws[0].color & 0xFFFFFFu, 0u);
    EXPECT_EQ(StageClearCounter, c.after);
  }
}

// A positive X shake uncovers a left strip that many pixels wide; a negative one uncovers a right
// strip of the same size. A positive Y shake uncovers a top strip and a negative one a bottom
// strip. When both axes move, the vertical strip comes first.
TEST_F(StatusPanelTest, ShakeBordersCoverTheStripsTheShakeUncovers) {
  struct Case {
    int32_t shakeX, shakeY;
    std::vector<std::vector<int>> boxes;
  };
  const Case cases[] = {
      {0, 0, {}},
      {3, 0, {{0, 0, 3, 480}}},
      {-3, 0, {{637, 0, 640, 480}}},
      {0, 2, {{0, 0, 640, 2}}},
      {-4, -2, {{636, 0, 640, 480}, {0, 478, 640, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shakeX << "," << c.shakeY);
    ShakeX = c.shakeX;
    ShakeY = c.shakeY;
    const size_t mark = Mark();
    DrawShakeBorders();
    std::vector<std::vector<int>> got;
    for (const auto& r : DrawsSince(mark)) {
      got.push_back({static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x2),
                     static_cast<int>(r.y2)});
    }
    EXPECT_EQ(got, c.boxes);
  }
}

// The alpha rises by 2 a frame from 32 to 192 (frame 80 = 32 + 2 x 80), falls back to 32 by frame
// 160, and repeats every 160 frames.
TEST_F(StatusPanelTest, AlarmPulsesBetween32And191ThenFadesOut) {
  AlarmFlag = 1;
  std::vector<int16_t> alphas;
  for (int frame = 0; frame < 200; ++frame) {
    DrawHudAndOverlays();
    alphas.push_back(OverlayAlpha);
  }
  EXPECT_EQ(AlarmOverlayOn, 1);
  // 2 is below the floor: 32, then up by 2 to 192, where it turns.
  EXPECT_EQ(alphas[0], 32);
  EXPECT_EQ(alphas[1], 34);
  EXPECT_EQ(alphas[80], 192);
  EXPECT_EQ(alphas[81], 190);
  EXPECT_EQ(alphas[160], 32);
  EXPECT_EQ(alphas[161], 34);
  // Once the flag drops, the alpha falls by 16 a frame and stops at 0. At most 192 / 16 = 12
  // frames are needed, so 20 is enough. AlarmOverlayOn stays 1 afterwards.
  AlarmFlag = 0;
  const int16_t before = OverlayAlpha;
  DrawHudAndOverlays();
  EXPECT_EQ(OverlayAlpha, before - 16);
  for (int frame = 0; frame < 20; ++frame) DrawHudAndOverlays();
  EXPECT_EQ(OverlayAlpha, 0);
  EXPECT_EQ(AlarmOverlayOn, 1);
}

TEST_F(StatusPanelTest, AlarmGlowIsAnAdditiveRedCircleAroundTheAlarmPoint) {
  AlarmFlag = 1;
  AlarmPointX = 900.0;
  AlarmPointY = 150.0;
  CameraX = -600.0;
  // The first frame only starts the pulse; the glow is checked on the second frame, where it is
  // the first draw. Its screen x is 300: the alarm point at 900 offset by the camera's -600.
  DrawHudAndOverlays();  // the pulse starts
  const size_t mark = Mark();
  DrawHudAndOverlays();
  const auto draws = DrawsSince(mark);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws[0].op, "circle");
  EXPECT_EQ(draws[0].x, 300);
  EXPECT_EQ(draws[0].y, 150);
  EXPECT_EQ(draws[0].x2, 960);
  EXPECT_EQ(draws[0].color & 0xFFFFFFu, Rgb(234, 0, 0));
}

// Line k shows progress - 64k characters. At 5 that is "THE D"; at 70 the first line is full and
// the second shows 70 - 64 = 6 characters, "FIND A". Negative progress above -64 opens the window
// without text.
TEST_F(StatusPanelTest, TypedMessageTypesTwoCharactersAFrameOnStage3) {
  StageNumber = 3;
  std::strcpy(TrappedText[0], "THE DOORS HAVE SEALED");
  std::strcpy(TrappedText[1], "FIND ANOTHER WAY OUT");
  TrappedTextHeight = 128;
  struct Case {
    int32_t progress;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {-64, {}},  // no window
      {-63, {}},
      {5, {"THE D"}},
      {70, {"THE DOORS HAVE SEALED", "FIND A"}},
      {191, {"THE DOORS HAVE SEALED", "FIND ANOTHER WAY OUT"}},
      {192, {"THE DOORS HAVE SEALED", "FIND ANOTHER WAY OUT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    MessageProgress = c.progress;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    std::vector<std::string> lines;
    for (const auto& r : DrawsSince(mark)) {
      // The message lines are the text draws at x 45 between y 55 and 115, which keeps out the
      // pause help at the same x.
      if (r.op == "text" && r.x == 45 && r.y >= 55 && r.y < 115) lines.push_back(r.text);
    }
    EXPECT_EQ(lines, c.lines);
    // Typing goes on until every line is out, the window's last 64 steps included.
    const int32_t want = c.progress == -64 ? -64 : (c.progress < 192 ? c.progress + 2 : c.progress);
    EXPECT_EQ(MessageProgress, want);
  }
}

// The displayed level is the stored level + 1. Non-handgun weapons add an "ammo/max" line at y 386
// below the name at 368, while the handgun's single name line sits at 384. The caption is absent
// with a HudFade of 16, during a switch animation, or at zero ammunition.
TEST_F(StatusPanelTest, WeaponCaptionNamesTheGunItsLevelAndAmmunition) {
  struct Case {
    int16_t weapon, level, ammo;
    int16_t hudFade, switchAnim;
    std::vector<std::pair<int, std::string>> lines;  // glyph row y, text
  };
  const Case cases[] = {
      {RIFLE, 1, 300, 0, 0, {{368, "ASRIFLELEVEL2"}, {386, "300/600"}}},
      {RAILGUN, 2, 5, 0, 0, {{368, "RAILGUNLEVEL3"}, {386, "5/30"}}},
      {HANDGUN, 0, 10, 0, 0, {{384, "HANDGUNLEVEL1"}}},
      {RIFLE, 1, 300, 16, 0, {}},
      {RIFLE, 1, 300, 0, 2, {}},
      {RIFLE, 1, 0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.weapon << " " << c.ammo << " " << c.hudFade);
    CurrentWeapon = c.weapon;
    WeaponLevel[c.weapon] = c.level;
    WeaponAmmo[c.weapon] = c.ammo;
    HudFade = c.hudFade;
    WeaponSwitchAnim = c.switchAnim;
    const size_t mark = Mark();
    DrawWeaponStatusText();
    std::vector<std::pair<int, std::string>> lines;
    for (const TextLine& line : ReadTextLines(DrawsSince(mark)))
      lines.push_back({line.y, line.text});
    EXPECT_EQ(lines, c.lines);
  }
}

// The start fade covers the screen through frame 47 on stage 2 but through frame 79 on stage 30,
// so the higher stage's start blackout lasts 32 frames longer.
TEST_F(StatusPanelTest, StageStartFadesInFromBlackAndThePanelFollows) {
  struct Case {
    int32_t frame;
    int16_t stage;
    bool blackBox;
  };
  const Case cases[] = {{0, 2, true},   {15, 2, true},  {16, 2, true},  {47, 2, true},
                        {48, 2, false}, {47, 30, true}, {79, 30, true}, {80, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " stage " << c.stage);
    FrameCounter = c.frame;
    StageNumber = c.stage;
    const size_t mark = Mark();
    DrawHudAndOverlays();
    bool black = false;
    for (const auto& r : Boxes(DrawsSince(mark), 0)) {
      if (r.x2 == 640 && r.y2 == 480 && (r.color & 0xFFFFFFu) == 0) black = true;
    }
    EXPECT_EQ(black, c.blackBox);
  }
  // The panel and header fade by 16 a frame once the start is over.
  FrameCounter = 100;
  HudFade = 255;
  DrawHudAndOverlays();
  EXPECT_EQ(HudFade, 239);
  ControlMode = 1;  // a scripted scene hides them again
  DrawHudAndOverlays();
  EXPECT_EQ(HudFade, 255);
}

// WeaponMessageIsNew is read on every frame: changing it between frames switches the caption at
// once. Each shown frame takes one off the timer, and at 0 nothing is drawn on row 86.
TEST_F(StatusPanelTest, WeaponMessageCountsDownAndNamesNewOrUpgraded) {
  WeaponMessageTimer = 2;
  WeaponMessageIsNew = 1;
  size_t mark = Mark();
  DrawHudAndOverlays();
  bool found = false;
  for (const TextLine& line : ReadTextLines(DrawsSince(mark))) {
    if (line.y == 86 && line.text == "YOUGOTANEWWEAPON!") found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(WeaponMessageTimer, 1);
  WeaponMessageIsNew = 0;
  mark = Mark();
  DrawHudAndOverlays();
  found = false;
  for (const TextLine& line : ReadTextLines(DrawsSince(mark))) {
    if (line.y == 86 && line.text == "YOUGOTAUPGRADEDWEAPON!") found = true;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(WeaponMessageTimer, 0);
  mark = Mark();
  DrawHudAndOverlays();
  for (const TextLine& line : ReadTextLines(DrawsSince(mark))) EXPECT_NE(line.y, 86);
}

}  // namespace
