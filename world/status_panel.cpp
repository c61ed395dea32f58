// The status panel and the overlays drawn over the play view: the alarm glow,
// the stage-start fade, the boss gauge, the typed message, white-outs and
// fades, the crosshair, the captions, the 80-pixel panel with its bars,
// icons, ammunition and stage time, the score header, the panel's own fade
// and the pause menu.
#include "world/status_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/angles.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/present.h"
#include "platform/graphics.h"
#include "world/draw_calls.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/view.h"
#include "world/weapons.h"

namespace {

// The panel fills the screen below the play view; the score header the top.
constexpr int kPanelTop = kViewHeight;
constexpr int kHeaderHeight = 36;

// The stage whose start fades in later (its opening scene runs first).
constexpr int16_t kLateFadeStage = 30;
constexpr int32_t kLateFadeDelay = 32;
// The stage with the typed message.
constexpr int16_t kMessageStage = 3;
constexpr int kMessageLineSteps = 64;
constexpr int kMessageMaxLines = 3;

// The red alarm pulse rises and falls between these.
constexpr int16_t kAlarmPulseLow = 32;
constexpr int16_t kAlarmPulseHigh = 191;
constexpr int kAlarmGlowRadius = 960;

// Weapon slots of the panel lie 65 pixels apart.
constexpr int kWeaponSlotWidth = 65;
constexpr int kAmmoBarWidth = 55;
constexpr int kHpBarWidth = 96;

const char* const kWeaponNames[kWeaponIdCount] = {
    "HANDGUN", "AS RIFLE", "SHOTGUN", "GRENADE", "ROCKET", "MISSILE", "LIGHTNING", "RAILGUN"};

// Colours whose components the game lets run past 255 wrap around.
platform::Color WrappedColor(int r, int g, int b) {
  return platform::PackColor(r & 255, g & 255, b & 255);
}

const platform::Color kBlack = platform::PackColor(0, 0, 0);
const platform::Color kWhite = platform::PackColor(255, 255, 255);
const platform::Color kPanelColor = platform::PackColor(47, 47, 71);

// A box in one colour over the whole of [x1, x2) x [y1, y2), opaque at 255.
void DrawShadeBox(int x1, int y1, int x2, int y2, platform::Color color, int alpha) {
  if (alpha <= 0) return;
  if (alpha < 255) platform::SetBlend(platform::Blend::Alpha, alpha);
  platform::DrawBox(x1, y1, x2, y2, color, true);
  SetNoBlend();
}

void FillScreen(platform::Color color, int alpha) {
  DrawShadeBox(0, 0, kViewWidth, kPictureHeight, color, alpha);
}

// 0-255 from the sine table, as the panel's pulses use it.
int SinePulse(int32_t step, int height) {
  return TruncateToInt(std::fabs(SinTable[step & (kAngleUnits - 1)]) * height);
}

int32_t StageStartFadeDelay() { return StageNumber == kLateFadeStage ? kLateFadeDelay : 0; }

void DrawAlarmGlow() {
  if (StageClearCounter > kClearCountFrozen || OverlayAlpha <= 0 || AlarmOverlayOn != 1) return;
  SetAdditiveBlend(OverlayAlpha);
  platform::DrawCircle(ConvertWorldToScreenX(AlarmPointX, 1), ConvertWorldToScreenY(AlarmPointY, 1),
                       kAlarmGlowRadius, platform::PackColor(234, 0, 0), true);
  SetNoBlend();
}

void DrawBossGauge() {
  if (BossGaugeVisible != 1) return;
  platform::DrawBox(485, 383, 635, 395, kPanelColor, true);
  const int v = BossGaugeValue;
  if (v > 0) platform::DrawBox(485, 383, 485 + v, 395, WrappedColor(255 - v, v + 105, 155), true);
  platform::DrawPicture(396, 378, BossGaugeFramePicture, true);
  platform::DrawPicture(404, 379, BossGaugePicture, true);
}

void DrawStageStartFade() {
  const int32_t t0 = StageStartFadeDelay();
  if (FrameCounter < t0 + 16) {
    FillScreen(kBlack, 255);
  } else if (FrameCounter <= t0 + 47) {
    FillScreen(kBlack, 383 - 8 * (FrameCounter - t0));
  }
}

// The alarm pulses the overlay between 32 and 191; once it is over the
// overlay fades out.
void UpdateAlarmOverlay() {
  if (AlarmFlag > 0) {
    AlarmOverlayOn = 1;
    if (AlarmOverlayStep == 0) AlarmOverlayStep = 2;
    OverlayAlpha = static_cast<int16_t>(OverlayAlpha + AlarmOverlayStep);
    if (OverlayAlpha > kAlarmPulseHigh) AlarmOverlayStep = -2;
    if (OverlayAlpha <= kAlarmPulseLow) {
      OverlayAlpha = kAlarmPulseLow;
      AlarmOverlayStep = 2;
    }
  } else if (AlarmOverlayOn == 1) {
    OverlayAlpha = ApproachShort(OverlayAlpha, 16, 0);
    AlarmOverlayStep = 1;
  }
}

// Stage 3's message window types two characters a frame, 64 steps a line.
void DrawTypedMessage() {
  if (StageNumber != kMessageStage || MessageProgress < kMessageOpenFrom) return;
  platform::SetBlend(platform::Blend::Alpha, 128);
  platform::DrawPicture(0, 0, MessageWindowPicture, true);
  SetNoBlend();
  const int32_t p = MessageProgress;
  const int32_t lines = TrappedTextHeight / kMessageLineSteps;
  if (p > 0) {
    const int32_t n = std::min(p / kMessageLineSteps, lines);
    for (int32_t i = 0; i <= n && i < lines && i < kMessageMaxLines; ++i) {
      std::string text = TrappedText[i];
      if (i == n) text = text.substr(0, static_cast<size_t>(p % kMessageLineSteps));
      platform::DrawText(45, 55 + 20 * i, text, kWhite, kBlack);
    }
  }
  if (p < TrappedTextHeight + kMessageLineSteps) MessageProgress = p + 2;
}

void DrawFades() {
  if (ScreenFade > 0) {
    FillScreen(kBlack, ScreenFade);
  } else if (OverlayAlpha > 0 && AlarmOverlayOn == 0) {
    FillScreen(kWhite, OverlayAlpha);
  }
}

// The crosshair of mouse aiming, at the cursor moved off the barrel's line by
// the muzzle's side offset.
void DrawCrosshair() {
  if (PlayerMouseAngle < 0 || ControlMode != 0 || PlayerDeathCounter != 0 ||
      StageClearCounter != 0 || FrameCounter <= 1 || PadAimMode != 0 || StageClearFlag != 0) {
    return;
  }
  const int a = PlayerMouseAngle & (kAngleUnits - 1);
  const int b = PlayerBodyTilt & (kAngleUnits - 1);
  const bool aimingLeft = a > 256 && a <= 768;
  const double s = aimingLeft ? -MuzzleFlashTime : MuzzleFlashTime;
  const double h = aimingLeft ? ShoulderOffset[0] : -ShoulderOffset[0];
  const double shoulder = h * CosTable[b] - ShoulderOffset[1] * SinTable[b];
  const double x = SavedCursorX - s * SinTable[a] + shoulder;
  const double y = SavedCursorY - s * CosTable[a];
  DrawSpriteAtScreen(TruncateToInt(x), TruncateToInt(y), CrosshairPicture, 1.0, a, false);
}

void DrawWeaponMessage() {
  if (WeaponMessageTimer <= 0) return;
  --WeaponMessageTimer;
  DrawBigText(121, 76,
              WeaponMessageIsNew == 1 ? "  YOU GOT A NEW WEAPON!   " : "YOU GOT A UPGRADED WEAPON!",
              true);
}

// The 80-pixel panel: ammunition bars, HP bar, the frame, weapon icons with
// their ammunition, the stage time and the pulsing weapon cursor.
void DrawPanel() {
  SetNoBlend();
  platform::DrawBox(0, kPanelTop, kViewWidth, kPictureHeight, kPanelColor, true);
  for (int i = 1; i < kWeaponIdCount; ++i) {
    const int32_t ammo = WeaponAmmo[i];
    const int32_t most = WeaponMaxAmmo[i];
    if (most <= 0) continue;
    int32_t w = ammo * kAmmoBarWidth / most;
    const int32_t c = ammo * 96 / most;
    if (ammo > 0 && w == 0) w = 1;  // the last shot still shows
    if (w > 0) {
      platform::DrawBox(kWeaponSlotWidth * i + 120, 448, kWeaponSlotWidth * i + 121 + w, 456,
                        WrappedColor(255 - c, c + 159, 155), true);
    }
  }
  int32_t p = PlayerHp * kHpBarWidth / kFullHp;
  if (PlayerHp > 0 && p < 1) p = 1;
  if (p > 0) platform::DrawBox(11, 432, 11 + p, 440, WrappedColor(255 - p, p + 159, 155), true);
  platform::DrawPicture(0, kPanelTop, HudPanelPicture, true);
  for (int i = 0; i < kWeaponIdCount; ++i) {
    if (WeaponAmmo[i] < 0) continue;
    const int code = GetWeaponCode(static_cast<int16_t>(i), WeaponLevel[i]);
    platform::DrawPicture(kWeaponSlotWidth * i + 117, 408, GetPictureAt(WeaponStatusPictures, code),
                          true);
    if (i > 0) DrawMiniNumber(kWeaponSlotWidth * i + 127, 462, WeaponAmmo[i], 3);
  }
  // Minutes, then the seconds with a leading zero.
  const int32_t seconds = StageTimer / 60 % 60;
  DrawSmallNumber(64, 458, StageTimer / 3600, 1, true);
  if (seconds < 10) DrawSmallNumber(78, 458, 0, 1, true);
  DrawSmallNumber(78, 458, seconds, 2, true);
  const int cursorAlpha = SinePulse(32 * FrameCounter, 64);
  if (cursorAlpha > 0) {
    platform::SetBlend(platform::Blend::Alpha, cursorAlpha);
    platform::DrawPicture(kWeaponSlotWidth * CurrentWeapon + 116, 406, HudCursorPicture, true);
    SetNoBlend();
  }
  platform::DrawPicture(0, kPanelTop, HudPanelTopPicture, true);
}

void DrawTimeOverFlash() {
  if (TimeOverFlash <= 0) return;
  DrawShadeBox(0, kPanelTop, kViewWidth, kPictureHeight, platform::PackColor(255, 0, 0),
               SinePulse(16 * TimeOverFlash, 192));
}

// Panel and header fade in once the stage has begun and out for the clear
// and the scripted scenes.
void FadePanelAndHeader() {
  const bool hidden = FrameCounter < StageStartFadeDelay() + 16 || StageClearCounter != 0 ||
                      ControlMode != 0;
  HudFade = ApproachShort(HudFade, 16, hidden ? 255 : 0);
  if (HudFade <= 0) return;
  DrawShadeBox(0, kPanelTop, kViewWidth, kPictureHeight, kBlack, HudFade);
  DrawShadeBox(0, 0, kViewWidth, kHeaderHeight, kBlack, HudFade);
}

void DrawPauseMenu() {
  FillScreen(kBlack, 128);
  DrawBigText(45, 56, "PAUSE", false);
  DrawBigText(45, 110, "RESUME", PauseCursor == 0);
  const bool saving = IsSaveAllowedOnStage(StageNumber);
  if (saving) {
    static const char* const kRows[5] = {"RESTART", "AREA RESTART", "SAVE", "LOAD", "RETURN"};
    for (int i = 0; i < 5; ++i) DrawBigText(45, 138 + 28 * i, kRows[i], PauseCursor == i + 1);
  } else {
    DrawBigText(45, 138, "RETURN", PauseCursor == 1);
  }
  // Help lines of the item under the cursor; the short menu's second row is RETURN.
  int item = PauseCursor;
  if (!saving && item == 1) item = 5;
  if (item >= 0 && item < 6) {
    for (int i = 0; i < 4; ++i) {
      platform::DrawText(45, 300 + 20 * i, PauseHelpText[item][i], kWhite, kBlack);
    }
  }
  // The menu cursor is centred on the pointer, as on every other menu screen.
  if (MouseMenuMode == 1) {
    platform::DrawPictureRotated(CursorX, CursorY, 1.0, 0.0,
                                 CursorPictures[(FrameCounter / 4) % 4], true);
  }
}

}  // namespace

void ResetStatusPanelForStage() {
  ScreenFade = 0;
  AlarmOverlayOn = -1;
  OverlayAlpha = 0;
  AlarmOverlayStep = 0;
  WeaponMessageTimer = 0;
  WeaponMessageIsNew = 1;
  BossGaugeValue = 0;
  BossGaugeVisible = 0;
}

void DrawWeaponStatusText() {
  if (ControlMode != 0 || PlayerDeathCounter != 0 || HudFade > 0 || WeaponSwitchAnim != 0) return;
  if (CurrentWeapon < 0 || CurrentWeapon >= kWeaponIdCount) return;
  const int16_t ammo = WeaponAmmo[CurrentWeapon];
  if (ammo < 1) return;
  const int level = WeaponLevel[CurrentWeapon];
  char text[32];
  std::snprintf(text, sizeof(text), "%s LEVEL%d", kWeaponNames[CurrentWeapon], level + 1);
  if (CurrentWeapon == HANDGUN) {
    DrawSmallText(8, 376, text, true);
    return;
  }
  DrawSmallText(8, 360, text, true);
  char count[32];
  std::snprintf(count, sizeof(count), "%d/%d", ammo, WeaponMaxAmmo[CurrentWeapon]);
  DrawBigText(8, 376, count, true);
}

void DrawShakeBorders() {
  if (ShakeX > 0) platform::DrawBox(0, 0, ShakeX, kPictureHeight, kBlack, true);
  if (ShakeX < 0) {
    platform::DrawBox(kViewWidth + ShakeX, 0, kViewWidth, kPictureHeight, kBlack, true);
  }
  if (ShakeY > 0) platform::DrawBox(0, 0, kViewWidth, ShakeY, kBlack, true);
  if (ShakeY < 0) {
    platform::DrawBox(0, kPictureHeight + ShakeY, kViewWidth, kPictureHeight, kBlack, true);
  }
}

void DrawScoreHeader() {
  DrawSmallText(540, 5, "FPS+", true);
  DrawSmallNumber(540, 5, FpsValue + 1, 6, true);
  const int difficulty = CurrentDifficulty >= 0 && CurrentDifficulty <= 3 ? CurrentDifficulty : 4;
  DrawSmallText(552, 18, DifficultyNames[difficulty], true);
  const int32_t best = difficulty < 4 ? ScoreTable[difficulty][4] : 0;
  DrawSmallText(240, 5, "HI-SCORE+", true);
  DrawSmallNumber(240, 5, Score > best ? Score : best, 17, true);
  DrawSmallText(5, 5, "SCORE+", true);
  DrawSmallNumber(5, 5, Score, 14, true);
}

void DrawHudAndOverlays() {
  DrawAlarmGlow();
  platform::SetClipRect(0, 0, kViewWidth, kPictureHeight);
  if (StageClearCounter > kClearCountFrozen) {
    // The blackout after the clear; the stage is left once the count passes 9999.
    FillScreen(kBlack, 255);
    if (StageClearCounter < kClearCountBlackout) StageClearCounter = kClearCountBlackout;
    return;
  }
  DrawBossGauge();
  DrawStageStartFade();
  UpdateAlarmOverlay();
  DrawTypedMessage();
  DrawFades();
  DrawCrosshair();
  DrawSmallText(450, 375, BossCaption, true);
  DrawWeaponMessage();
  DrawPanel();
  DrawTimeOverFlash();
  DrawScoreHeader();
  FadePanelAndHeader();
  if (Paused == 1) DrawPauseMenu();
}
