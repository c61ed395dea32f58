// The status panel and the overlays.
#include "world/status_panel.h"

#include <cstdint>

#include "core/fonts.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "platform/graphics.h"
#include "world/stage_flow.h"

namespace {

void FillScreen(int alpha) {
  if (alpha <= 0) return;
  if (alpha < 255) platform::SetBlend(platform::Blend::Alpha, alpha);
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(0, 0, 0), true);
  platform::SetBlend(platform::Blend::None, 0);
}

void DrawPauseMenu() {
  FillScreen(128);
  DrawBigText(45, 56, "PAUSE", false);
  DrawBigText(45, 110, "RESUME", PauseCursor == 0);
  if (IsSaveAllowedOnStage(StageNumber)) {
    static const char* const kRows[5] = {"RESTART", "AREA RESTART", "SAVE", "LOAD", "RETURN"};
    for (int i = 0; i < 5; ++i) DrawBigText(45, 138 + 28 * i, kRows[i], PauseCursor == i + 1);
  } else {
    DrawBigText(45, 138, "RETURN", PauseCursor == 1);
  }
  // Help lines of the item under the cursor; the short menu's second row is RETURN.
  int item = PauseCursor;
  if (!IsSaveAllowedOnStage(StageNumber) && item == 1) item = 5;
  if (item >= 0 && item < 6) {
    for (int i = 0; i < 4; ++i) {
      platform::DrawText(45, 300 + 20 * i, PauseHelpText[item][i], platform::PackColor(255, 255, 255),
                         platform::PackColor(0, 0, 0));
    }
  }
  if (MouseMenuMode == 1) {
    platform::DrawPicture(CursorX, CursorY, CursorPictures[(FrameCounter / 4) % 4], true);
  }
}

}  // namespace

void DrawShakeBorders() {
  const platform::Color black = platform::PackColor(0, 0, 0);
  if (ShakeX > 0) platform::DrawBox(0, 0, ShakeX, 480, black, true);
  if (ShakeX < 0) platform::DrawBox(640 + ShakeX, 0, 640, 480, black, true);
  if (ShakeY > 0) platform::DrawBox(0, 0, 640, ShakeY, black, true);
  if (ShakeY < 0) platform::DrawBox(0, 480 + ShakeY, 640, 480, black, true);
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

// Stand-in until the status panel is built: the blackout after a stage clear
// (which lifts the clear count so the stage can be left), the fade, the score
// header and the pause menu; the panel itself, gauges and messages come later.
void DrawHudAndOverlays() {
  platform::SetClipRect(0, 0, 640, 480);
  if (StageClearCounter > 160) {
    FillScreen(255);
    if (StageClearCounter < 9920) StageClearCounter = 9920;
    return;
  }
  FillScreen(ScreenFade);
  DrawScoreHeader();
  if (Paused == 1) DrawPauseMenu();
}

// Stand-in until the status panel is built: no weapon caption yet.
void DrawWeaponStatusText() {}
