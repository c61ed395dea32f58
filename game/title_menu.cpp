// The title screen: its intro (the logo zooms in after the logo screen, then
// noise and glitch clear to the menu) and the page machine of the menu. The
// TOP and DIFFICULTY pages live here, the option pages in option_menus.cpp.
#include "game/title_menu.h"

#include <cstdio>

#include "core/angles.h"
#include "core/fonts.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/pictures.h"
#include "core/present.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/option_menus.h"
#include "game/save_screens.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "world/status_panel.h"

namespace {

// The intro: after the logo screen the title logo zooms while the black fade
// falls and the logo timer runs from 620 down to 600, then the noise clears.
constexpr int kLogoTimerAfterLogoScreen = 620;
constexpr int kLogoZoomEnd = 600;
constexpr int kDimFull = 192;

// Rows of TOP and DIFFICULTY: from y 300, 32 apart.
constexpr int kMainRowsY = 300;
constexpr int kMainRowPitch = 32;

// The capture order of KEY CONFIG: the first held key in this order is the
// one bound.
constexpr int16_t kCaptureOrder[] = {
    14, 15, 28, 42, 54, 29, 157, 57, 201, 209, 207, 199, 210, 211, 12, 125, 144, 52, 53, 70, 39, 146,
    26, 27, 145, 43, 51, 183, 197, 82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 55, 78, 74, 83, 181, 156,
    // the letters A-Z
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
    // the digits 0-9
    11, 2, 3, 4, 5, 6, 7, 8, 9, 10};

void LoadMenuPictures(TitleMenuState& menu) {
  menu.rowBackPicture = platform::LoadPicture("data/menu_bg.png");
  menu.rowBackLitPicture = platform::LoadPicture("data/menu_bg_.png");
  menu.optionBackPicture = platform::LoadPicture("data/demo/demoback1.bmp");
  menu.logoPicture = platform::LoadPicture("data/titlelogo.png");
  menu.logoGlitchPicture = platform::LoadPicture("data/titlelogo_b.png");
  platform::LoadPictureCells("data/noise.bmp", 4, 2, 2, 160, 80, menu.noisePictures);
  menu.titleBackPicture = platform::LoadPicture("data/titleback.bmp");
  menu.overlayPicture = platform::LoadPicture("data/ast.bmp");
  platform::LoadPictureCells("data/select.png", 2, 2, 1, 32, 32, menu.leftArrowPictures);
  platform::LoadPictureCells("data/selectR.png", 2, 2, 1, 32, 32, menu.rightArrowPictures);
}

void FreePicture(int32_t& handle) {
  platform::DeletePicture(handle);
  handle = 0;
}

void FreeMenuPictures(TitleMenuState& menu) {
  FreePicture(menu.rowBackPicture);
  FreePicture(menu.rowBackLitPicture);
  FreePicture(menu.optionBackPicture);
  FreePicture(menu.logoPicture);
  FreePicture(menu.logoGlitchPicture);
  for (int32_t& h : menu.noisePictures) FreePicture(h);
  FreePicture(menu.titleBackPicture);
  FreePicture(menu.overlayPicture);
  for (int32_t& h : menu.leftArrowPictures) FreePicture(h);
  for (int32_t& h : menu.rightArrowPictures) FreePicture(h);
}

// The lowest pad button held (bits 4-11 of the joypad), as its VirtualPad
// index, or 0.
int32_t GetHeldPadButton() {
  const uint32_t bits = platform::GetPadState();
  for (int i = 4; i <= 11; ++i) {
    if (bits & (1u << i)) return i;
  }
  return 0;
}

void DrawBlackBox(int alpha) {
  if (alpha <= 0) return;
  if (alpha < 255) platform::SetBlend(platform::Blend::Alpha, alpha);
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(0, 0, 0), true);
  platform::SetBlend(platform::Blend::None, 0);
}

// The intro under the pages: background, overlay, the zooming logo, then the
// noise with its glitching copies of the logo clearing to the plain logo.
void DrawTitleIntro(TitleMenuState& menu) {
  if (menu.logoTimer <= kLogoZoomEnd) platform::DrawPicture(0, 0, menu.titleBackPicture, true);
  if (menu.logoTimer < kLogoZoomEnd) {
    // The crackle as the logo's noise starts to clear.
    if (menu.noise == 255) PlaySoundEffect(SE_BOSS_DEATH);
    menu.noise = ApproachInt(menu.noise, 2, 0);
  }
  if (menu.noise < 244) {
    menu.dim = ApproachInt(menu.dim, 8, kDimFull);
    if (menu.dim == kDimFull) menu.overlay = ApproachInt(menu.overlay, 8, 255);
  }
  if (menu.overlay < 255) platform::SetBlend(platform::Blend::Alpha, menu.overlay);
  platform::DrawPicture(0, 0, menu.overlayPicture, true);
  platform::SetBlend(platform::Blend::None, 0);

  if (menu.logoTimer > kLogoZoomEnd - 1) {
    // The zoom: the logo shrinks from large to its size as the fade falls.
    const int z = ScreenFade / 8 + menu.logoTimer - kLogoZoomEnd;
    const double scale = z * 0.2 + 1.0;
    const int alpha = TruncateToInt(255.0 / scale);
    if (alpha < 255) platform::SetBlend(platform::Blend::Alpha, alpha);
    platform::DrawPictureRotated(320, 144, scale, 0.0, menu.logoPicture, true);
    platform::SetBlend(platform::Blend::None, 0);
  }
  if (menu.logoTimer <= kLogoZoomEnd) {
    PlayMusicSlot(0);
    if (menu.noise < 1) {
      platform::DrawPictureRotated(320, 144, 1.0, 0.0, menu.logoPicture, true);
    } else {
      platform::SetBlend(platform::Blend::Alpha, menu.noise);
      const int32_t cell = menu.noisePictures[(FrameCounter / 2) % 4];
      for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 6; ++r) platform::DrawPicture(160 * c, 80 * r, cell, true);
      }
      platform::SetBlend(platform::Blend::None, 0);
      const int g = (menu.noise - 128) / 8;
      if (g < 1) {
        platform::DrawPictureRotated(320, 144, 1.0, 0.0, menu.logoPicture, true);
      } else {
        platform::SetBlend(platform::Blend::Alpha, 192);
        for (int copy = 0; copy < 3; ++copy) {
          const int32_t jitterY = GameRandom();
          const int32_t jitterX = GameRandom();
          const int x = 320 + jitterX % (2 * g + 1) - g;
          const int y = 144 + jitterY % (2 * g + 1) - g;
          platform::DrawPictureRotated(x, y, 1.0, 0.0, menu.logoGlitchPicture, true);
        }
        platform::SetBlend(platform::Blend::None, 0);
      }
    }
  }
}

// ---- TOP -------------------------------------------------------------------

constexpr const char* kTopRows[4] = {"NEW GAME", "LOAD", "CONFIG", "QUIT"};

void LeaveWithoutGame(TitleMenuState& menu) {
  LeaveStageLoop = 1;
  StageNumber = 0;
  menu.result = false;
  menu.leaveNow = true;
}

void UpdateTopPage(TitleMenuState& menu) {
  menu.cursor = UpdateMenuCursor(menu.cursor, 4, kMainRowsY, kMainRowPitch, true, kMainRowPitch);
  if (!IsMenuConfirmPressed()) return;
  switch (menu.cursor) {
    case 0:
      menu.cursor = 0;
      menu.page = PAGE_DIFFICULTY;
      PlaySoundEffect(SE_MENU_OK);
      break;
    case 1: {
      bool cancelled = true;
      const bool running = RunLoadGameScreen(cancelled);
      menu.escapeReleased = false;
      if (!running) {
        LeaveWithoutGame(menu);
      } else if (!cancelled) {
        menu.done = true;
        menu.result = true;
      }
      break;
    }
    case 2:
      menu.cursor = 0;
      menu.page = PAGE_CONFIG;
      PlaySoundEffect(SE_MENU_OK);
      break;
    case 3:
      LeaveWithoutGame(menu);
      break;
    default:
      break;
  }
}

void DrawMainRows(const TitleMenuState& menu, const char* const* rows, int count) {
  for (int i = 0; i < count; ++i) {
    const int y = kMainRowsY + kMainRowPitch * i;
    const bool lit = (menu.cursor == i);
    platform::DrawPicture(menu.textX - 54, y - 3, lit ? menu.rowBackLitPicture : menu.rowBackPicture, true);
    DrawBigText(menu.textX, y, rows[i], lit);
  }
}

void DrawTopPage(const TitleMenuState& menu) { DrawMainRows(menu, kTopRows, 4); }

// ---- DIFFICULTY ------------------------------------------------------------

constexpr const char* kDifficultyRows[5] = {"EASY", "NORMAL", "HARD", "INSANE", "RETURN"};

void UpdateDifficultyPage(TitleMenuState& menu) {
  menu.cursor = UpdateMenuCursor(menu.cursor, 5, kMainRowsY, kMainRowPitch, true, kMainRowPitch);
  if (!IsMenuConfirmPressed()) return;
  if (menu.cursor == 4) {
    menu.page = PAGE_TOP;
    menu.cursor = 0;
    PlaySoundEffect(SE_MENU_OK);
  } else if (menu.cursor >= 0 && menu.cursor <= 3) {
    CurrentDifficulty = menu.cursor;
    StageNumber = 1;
    menu.done = true;
    PlaySoundEffect(SE_MENU_OK);
  }
}

void DrawDifficultyPage(const TitleMenuState& menu) {
  DrawMainRows(menu, kDifficultyRows, 5);
  const int d = menu.cursor;
  if (d < 0 || d > 3) return;
  // The best time and high score of the highlighted difficulty.
  char line[48];
  const int x = menu.textX + 160;
  const int y = kMainRowsY + kMainRowPitch * d;
  if (BestTimes[d] > 0) {
    const int32_t t = BestTimes[d];
    std::snprintf(line, sizeof line, "FASTEST TIME %2d:%02d:%02d", static_cast<int>(t / 216000),
                  static_cast<int>((t / 3600) % 60), static_cast<int>((t / 60) % 60));
    DrawBigText(x, y, line, true);
    std::snprintf(line, sizeof line, "  HIGH SCORE %8d", static_cast<int>(ScoreTable[d][4]));
    DrawBigText(x, y + 16, line, true);
  } else {
    std::snprintf(line, sizeof line, "  HIGH SCORE %8d", static_cast<int>(ScoreTable[d][4]));
    DrawBigText(x, y, line, true);
  }
}

// ---- the page machine ------------------------------------------------------

void UpdatePage(TitleMenuState& menu) {
  switch (menu.page) {
    case PAGE_TOP: UpdateTopPage(menu); break;
    case PAGE_DIFFICULTY: UpdateDifficultyPage(menu); break;
    case PAGE_CONFIG: UpdateConfigPage(menu); break;
    case PAGE_KEY_CONFIG: UpdateKeyConfigPage(menu); break;
    case PAGE_SOUND: UpdateSoundPage(menu); break;
    case PAGE_DISPLAY: UpdateDisplayPage(menu); break;
    case PAGE_MOUSE_CONFIG: UpdateMousePage(menu); break;
    case PAGE_PAD_CONFIG: UpdatePadConfigPage(menu); break;
    default: break;
  }
}

void DrawPage(const TitleMenuState& menu) {
  switch (menu.page) {
    case PAGE_TOP: DrawTopPage(menu); break;
    case PAGE_DIFFICULTY: DrawDifficultyPage(menu); break;
    case PAGE_CONFIG: DrawConfigPage(menu); break;
    case PAGE_KEY_CONFIG: DrawKeyConfigPage(menu); break;
    case PAGE_SOUND: DrawSoundPage(menu); break;
    case PAGE_DISPLAY: DrawDisplayPage(menu); break;
    case PAGE_MOUSE_CONFIG: DrawMousePage(menu); break;
    case PAGE_PAD_CONFIG: DrawPadConfigPage(menu); break;
    default: break;
  }
}

// One frame of the menu. False when the menu is to be left now.
bool RunTitleMenuFrame(TitleMenuState& menu) {
  if (ScreenFade == 0 && menu.logoTimer > 0) --menu.logoTimer;

  const int16_t pageAtStart = menu.page;
  ControlConfigOpen = 0;
  menu.heldPadButton = GetHeldPadButton();
  menu.heldKey = GetFirstPressedKey();

  UpdateInputMode(true);
  // On KEY CONFIG only the arrow keys move the cursor, so that a bound key
  // can be pressed to capture it.
  PollInput(menu.page != PAGE_KEY_CONFIG);
  if (GetKeyHoldCount(kKeyEscape) == 0) menu.escapeReleased = true;

  DrawTitleIntro(menu);

  const bool optionPage = menu.page != PAGE_TOP && menu.page != PAGE_DIFFICULTY;
  menu.textX = optionPage ? 32 : 96;
  if (optionPage) platform::DrawPicture(0, 0, menu.optionBackPicture, true);
  if (menu.page != PAGE_TOP) DrawBlackBox(menu.dim / 2);

  if (menu.framesInPage > 1 && menu.dim == kDimFull) {
    UpdatePage(menu);
    if (menu.leaveNow) return false;
    if (menu.page == pageAtStart) DrawPage(menu);
    if (pageAtStart == PAGE_DISPLAY) RequestDisplayRestartIfChanged(menu);
  }

  if (MouseMenuMode == 1 && menu.dim == kDimFull) {
    platform::DrawPictureRotated(CursorX, CursorY, 1.0, 0.0, CursorPictures[(FrameCounter / 4) % 4], true);
  }
  DrawBlackBox(ScreenFade);
  ScreenFade = static_cast<int16_t>(ApproachInt(ScreenFade, 8, 0));

  const bool running = PresentFrame(true);
  const bool escape = menu.escapeReleased && GetKeyHoldCount(kKeyEscape) > 0;
  if (!running || escape || RestartRequest == 1) {
    LeaveStageLoop = 1;
    StageNumber = 0;
    menu.result = false;
    return false;
  }

  FrameCounter = (FrameCounter + 1) % kFrameCountWrap;
  if (menu.framesInPage < 8) ++menu.framesInPage;
  if (menu.page != pageAtStart) menu.framesInPage = 0;
  return !menu.done;
}

}  // namespace

bool RunTitleMenu() {
  TitleMenuState menu;
  menu.page = RestartRequest != 0 ? PAGE_DISPLAY : PAGE_TOP;
  RestartRequest = 0;
  menu.cursor = 0;
  menu.result = true;
  LeaveStageLoop = 0;
  FrameCounter = 0;

  platform::SetMousePosition(320, 240);
  CursorX = 320;
  CursorY = 240;

  LoadMenuPictures(menu);
  menu.framesInPage = 0;

  // After the logo screen (which leaves the fade at 255) the intro plays;
  // otherwise the menu opens at once.
  if (ScreenFade > 0) {
    menu.logoTimer = kLogoTimerAfterLogoScreen;
    menu.noise = 255;
    menu.dim = 0;
  } else {
    menu.logoTimer = 0;
    menu.noise = 0;
    menu.dim = kDimFull;
  }
  menu.overlay = 0;

  menu.entryWindowed = Windowed;
  menu.entryHiRes = HiRes;

  LoadMusicTrack(0);
  SeedGameRandom(1);

  while (RunTitleMenuFrame(menu)) {
  }

  FreeMenuPictures(menu);
  // No configuration page is on screen any more (ESC may have left from one).
  ControlConfigOpen = 0;
  ScreenFade = 0;
  StopMusic();
  return menu.result;
}

int32_t GetFirstPressedKey() {
  for (const int16_t code : kCaptureOrder) {
    if (platform::IsKeyDown(code)) return code;
  }
  return 0;
}

