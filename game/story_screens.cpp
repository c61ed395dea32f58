// The logo, the loading caption with the story, and the AREA result.
#include "game/story_screens.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/angles.h"
#include "core/difficulty.h"
#include "core/fonts.h"
#include "core/game_state.h"
#include "core/input.h"
#include "core/present.h"
#include "core/settings.h"
#include "core/sound.h"
#include "game/title_menu.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "world/player.h"
#include "world/stage_flow.h"
#include "world/status_panel.h"
#include "world/weapons.h"

namespace {

// Runs the screens shown between stages: the logo, the loading caption with a story typed over a
// background, and the AREA result with its bonuses. Each screen resets FrameCounter and
// ScreenFade, then loops polling input, drawing and presenting a frame, and on leaving deletes its
// pictures and sets ScreenFade to 255. A closed window, or RESET or ESC held, goes through
// LeaveToTitle. The AREA result works out its bonuses once, adds them to the score, may rewrite
// the score file, and refills HP and ammo for the next AREA.
bool IsPadPressed(int action) { return GetPadHoldCount(PadBindings[action]) == 1; }
// Any hold count from 1 up counts, so this stays true every frame the input is held, unlike
// IsPadPressed, which is true only in the first frame.
bool IsPadHeld(int action) { return GetPadHoldCount(PadBindings[action]) >= 1; }

// RESET or ESC held leaves the stage flow for the title.
bool IsLeaveHeld() {
  return GetKeyHoldCount(static_cast<int16_t>(KeyBindings[KEY_RESET])) > 0 || GetKeyHoldCount(kKeyEscape) > 0;
}

// The story and result screens call this when the window closes or RESET or ESC is held; the two
// values are set together.
void LeaveToTitle() {
  LeaveStageLoop = 1;
  StageNumber = 0;
}

// Alpha 0 or less draws nothing and 255 or more draws an opaque box; the blend is reset afterwards
// so later drawing is not dimmed.
void DrawBlackBoxAlpha(int alpha) {
  if (alpha <= 0) return;
  if (alpha < 255) platform::SetBlend(platform::Blend::Alpha, alpha);
  platform::DrawBox(0, 0, 640, 480, platform::PackColor(0, 0, 0), true);
  platform::SetBlend(platform::Blend::None, 0);
}

// ---- logo ------------------------------------------------------------------

// The logo fades in over 32 frames, stands until frame 128 and fades out over
// 32 frames.
constexpr int32_t kLogoFadeIn = 32;
// The fade-out starts after this frame; a key pressed before it jumps the counter here.
constexpr int32_t kLogoStand = 128;

// ---- story -----------------------------------------------------------------

// A story is up to 120 lines of at most 63 bytes; each line takes 64 frames
// to type, two bytes every other frame.
constexpr int kStoryMaxLines = 120;
// Also the number of reveal steps per line: revealed / 64 is the line being typed and revealed %
// 64 its typed bytes.
constexpr int kStoryLineBytes = 64;
constexpr int kStoryTop = 60;
constexpr int kStoryPitch = 20;
// Lines shown before the text starts to scroll up.
constexpr int kStoryVisibleLines = 13;

// Filled by ReadStoryText and read by DrawStoryText; lines past the count returned by the read are
// stale.
char StoryLines[kStoryMaxLines][kStoryLineBytes];

// Reads the story of a stage; stops at the end of the file or at the first
// empty line. Returns the number of lines.
int ReadStoryText(int16_t stage) {
  char path[40];
  std::snprintf(path, sizeof path, "data/demo/demo%d.txt", static_cast<int>(stage));
  const int file = platform::OpenTextFile(path);
  int lines = 0;
  while (lines < kStoryMaxLines) {
    // A return of 0 or less, an empty line or the end of the file, ends the story.
    const int length = platform::ReadTextLine(file, StoryLines[lines], kStoryLineBytes);
    if (length <= 0) break;
    ++lines;
  }
  platform::CloseTextFile(file);
  return lines;
}

void DrawStoryText(int lineCount, int32_t revealed) {
  int shown = revealed / kStoryLineBytes;
  if (shown > lineCount) shown = lineCount;
  const int scroll = shown > kStoryVisibleLines ? kStoryPitch * (shown - kStoryVisibleLines) : 0;
  const platform::Color white = platform::PackColor(255, 255, 255);
  const platform::Color edge = platform::PackColor(0, 0, 0);
  // j may equal shown, so the line being typed is drawn, cut to its typed bytes.
  for (int j = 0; j <= shown && j < lineCount; ++j) {
    const int y = kStoryTop + kStoryPitch * j - scroll;
    if (y < kStoryTop) continue;
    std::string text(StoryLines[j]);
    if (j == shown) {
      const size_t typed = static_cast<size_t>(revealed % kStoryLineBytes);
      if (text.size() > typed) text.resize(typed);
    }
    platform::DrawText(45, y, text, white, edge);
  }
}

// ---- AREA result -----------------------------------------------------------

// The curtain uncovers the result from the top at one pixel per frame; the
// screen stays until frame 5000, or 8 frames after SHOT or RETURN.
constexpr int32_t kCurtainEnd = 672;
constexpr int32_t kResultSkipTo = 4992;
constexpr int32_t kResultEnd = 4999;

void FormatPlayTime(char* out, size_t size, const char* label, int32_t frames) {
  // Sixty frames a second: 216000 frames an hour, 3600 a minute. 250000 frames prints 1:09:26;
  // hours are not capped.
  std::snprintf(out, size, "%s%d:%02d:%02d", label, static_cast<int>(frames / 216000),
                static_cast<int>((frames / 3600) % 60), static_cast<int>((frames / 60) % 60));
}

// Indexed by difficulty 0-3; the multipliers match those in ComputeAreaResultBonus.
constexpr const char* kLevelLines[4] = {
    "            LEVEL : EASY (*1)", "            LEVEL : NORMAL (*1.5)",
    "            LEVEL : HARD (*2)", "            LEVEL : INSANE (*2.5)"};

void DrawAreaResult(int16_t area, int32_t areaScore, int32_t playTime, int32_t estimatedTime,
                    const AreaResultBonus& bonus, int16_t difficulty) {
  char line[64];
  const int x = 45;
  std::snprintf(line, sizeof line, "AREA%d RESULT", area + 1);
  DrawBigText(x, 36, line, true);
  std::snprintf(line, sizeof line, "DESTRUCTION SCORE : %d", static_cast<int>(areaScore));
  DrawBigText(x, 90, line, true);
  FormatPlayTime(line, sizeof line, "     PLAYING TIME : ", playTime);
  DrawBigText(x, 118, line, true);
  FormatPlayTime(line, sizeof line, "   ESTIMATED TIME : ", estimatedTime);
  DrawBigText(x, 146, line, true);
  std::snprintf(line, sizeof line, "       TIME BONUS : %d", static_cast<int>(bonus.timeBonus));
  DrawBigText(x, 174, line, true);
  // 1 HP shows as 1/100 like 2 HP, never as 0 while the mech lives.
  const int hpShown = PlayerHp <= 1 ? 1 : PlayerHp / 2;
  std::snprintf(line, sizeof line, "               HP : %d/100", hpShown);
  DrawBigText(x, 202, line, true);
  std::snprintf(line, sizeof line, "         HP BONUS : %d", static_cast<int>(bonus.hpBonus));
  DrawBigText(x, 230, line, true);
  DrawBigText(x, 258, ContinueUsed ? " RETRY OR RESTART : DOING" : " RETRY OR RESTART : NOT DOING", true);
  std::snprintf(line, sizeof line, "NO CONTINUE BONUS : %d", static_cast<int>(bonus.noContinueBonus));
  DrawBigText(x, 286, line, true);
  // A difficulty outside 0-3 shows the EASY line and reads the EASY high score row.
  DrawBigText(x, 314, kLevelLines[(difficulty >= 0 && difficulty <= 3) ? difficulty : 0], true);
  std::snprintf(line, sizeof line, "      TOTAL SCORE : %d", static_cast<int>(bonus.total));
  DrawBigText(x, 370, line, true);
  const int16_t d = (difficulty >= 0 && difficulty <= 3) ? difficulty : 0;
  std::snprintf(line, sizeof line, " AREA%d HIGH SCORE : %d", area + 1, static_cast<int>(ScoreTable[d][area]));
  DrawBigText(x, 426, line, true);
}

}  // namespace

// ---- logo ------------------------------------------------------------------

bool RunLogoScreen() {
  FrameCounter = 0;
  ScreenFade = 0;
  int32_t logo = platform::LoadPicture("data/demo/logo.bmp");
  bool running = true;
  for (;;) {
    platform::SetMousePosition(320, 240);
    PollInput(true);
    // ESC, RETURN, SHOT or BLADE pressed during fade-in or stand moves to frame 128; the cover
    // stays 0 in that frame and the fade-out starts in the next.
    if (FrameCounter < kLogoStand &&
        (GetKeyHoldCount(kKeyEscape) == 1 || GetKeyHoldCount(kKeyReturn) == 1 || IsPadPressed(PAD_SHOT) ||
         IsPadPressed(PAD_BLADE))) {
      FrameCounter = kLogoStand;
    }
    const int32_t t = FrameCounter;
    int cover = 0;
    if (t < kLogoFadeIn) {
      cover = (kLogoFadeIn - t) * 8;
      if (cover > 255) cover = 255;
    } else if (t > kLogoStand) {
      // Frame 129 gives cover 8; frame 160 gives 256, which ends the loop before drawing, so the
      // fade-out takes 32 frames.
      cover = t * 8 - 1024;
      if (cover >= 255) break;  // faded out
    }
    platform::DrawPictureRotated(320, 240, 1.0, 0.0, logo, true);
    DrawBlackBoxAlpha(cover);
    running = PresentFrame(true);
    // A closed window ends the loop and is returned as false.
    if (!running) break;
    FrameCounter = (FrameCounter + 1) % kFrameCountWrap;
  }
  platform::DeletePicture(logo);
  logo = 0;
  ScreenFade = 255;
  return running;
}

// ---- story -----------------------------------------------------------------

const char* GetStoryBackground(int16_t stage) {
  // Only these twelve stages have a story; any other stage gets nullptr and RunStoryScreen stops
  // after the loading caption.
  switch (stage) {
    case 1: case 6: case 11: return "data/demo/demoback1.bmp";
    case 13: case 18: case 22: return "data/demo/demoback13.bmp";
    case 25: case 27: case 35: return "data/demo/demoback25.bmp";
    case 37: case 40: case 42: return "data/demo/demoback37.bmp";
    default: return nullptr;
  }
}

bool RunStoryScreen(int16_t stage) {
  // The loading caption stays on screen while the stage loads.
  platform::ClearDrawTarget();
  DrawBigText(233, 231, "NOW LOADING", true);
  if (!PresentFrame(false)) {
    LeaveToTitle();
    return false;
  }
  const char* backgroundPath = GetStoryBackground(stage);
  // Without a story the caption stays on screen and the caller goes on loading.
  if (backgroundPath == nullptr) return true;

  int32_t background = platform::LoadPicture(backgroundPath);
  int32_t window = platform::LoadPicture("data/demo/window.bmp");
  StopMusic();
  const int lineCount = ReadStoryText(stage);
  // The loop ends once revealed passes budget + 64, one line's time after the last line is
  // complete; with 10 lines that is revealed above 704, about 705 frames at normal pace.
  const int32_t budget = kStoryLineBytes * lineCount;

  FrameCounter = 0;
  ScreenFade = 0;
  int32_t revealed = 0;
  bool fastForwardArmed = false;
  bool running = true;
  for (;;) {
    PollInput(true);
    platform::DrawPictureRotated(320, 240, 1.0, 0.0, background, true);
    platform::SetBlend(platform::Blend::Alpha, 192);
    platform::DrawPictureRotated(320, 240, 1.0, 0.0, window, true);
    platform::SetBlend(platform::Blend::None, 0);
    DrawStoryText(lineCount, revealed);

    running = PresentFrame(true);
    if (!running) {
      LeaveToTitle();
      break;
    }
    if (revealed > budget + kStoryLineBytes) break;

    // Holding SHOT completes a line per frame once the first frames have
    // passed with it released (so the SHOT that started the game doesn't skip).
    if (IsPadHeld(PAD_SHOT) && fastForwardArmed) {
      if (revealed < budget) {
        // Jumps to the start of the next line, so the current one shows in full: 130 becomes 192.
        // Past the budget only 2 steps a frame are added.
        revealed = revealed / kStoryLineBytes * kStoryLineBytes + kStoryLineBytes;
      } else {
        revealed += 2;
      }
    } else {
      // Fast-forward is armed only after frame 8 with SHOT released, so a SHOT still held from the
      // menu does not skip.
      if (FrameCounter > 8 && !IsPadHeld(PAD_SHOT)) fastForwardArmed = true;
      // Two bytes every other frame, on average one a frame, so a line takes 64 frames.
      if (FrameCounter % 2 == 0) revealed += 2;
    }
    // BLADE or JUMP skips the rest of the story and returns true.
    if (IsPadPressed(PAD_BLADE) || IsPadPressed(PAD_JUMP)) break;
    if (IsLeaveHeld()) {
      LeaveToTitle();
      break;
    }
    FrameCounter = (FrameCounter + 1) % kFrameCountWrap;
  }
  platform::DeletePicture(background);
  platform::DeletePicture(window);
  background = 0;
  window = 0;
  ScreenFade = 255;
  return running;
}

// ---- AREA result -----------------------------------------------------------

AreaResultBonus ComputeAreaResultBonus(int32_t areaScore, int32_t playTime, int32_t estimatedTime,
                                       int32_t hp, bool continueUsed, int16_t difficulty) {
  AreaResultBonus bonus{};
  // No par time (AREAs 2 and 3) gives no time bonus; a slow clear gives 0,
  // never a negative bonus.
  if (estimatedTime > 0) {
    // Share of par time left: par 36000 frames, played 27000 gives 0.25 and a time bonus of
    // 625000. A par of 0 skips this and gives no time bonus.
    double share = static_cast<double>(estimatedTime - playTime) / estimatedTime;
    if (share < 0.0) share = 0.0;
    bonus.timeBonus = TruncateToInt(2500000.0 * share);
  }
  double hpShare = hp / static_cast<double>(kFullHp);
  if (hpShare < 0.0) hpShare = 0.0;
  bonus.hpBonus = TruncateToInt(500000.0 * hpShare);
  bonus.noContinueBonus = continueUsed ? 0 : 500000;
  // Summed in 64 bits so the multiplier cannot overflow before the clamp below.
  int64_t total = static_cast<int64_t>(areaScore) + bonus.timeBonus + bonus.hpBonus + bonus.noContinueBonus;
  // Difficulty 1, 2, 3 multiplies by 1.5, 2 and 2.5; 0 or any other value leaves the total
  // unchanged. 1000000 at difficulty 3 becomes 2500000.
  switch (difficulty) {
    case 1: total = total * 3 / 2; break;
    case 2: total = total * 2; break;
    case 3: total = total * 5 / 2; break;
    default: break;
  }
  if (total > INT32_MAX) total = INT32_MAX;
  bonus.total = static_cast<int32_t>(total);
  return bonus;
}

bool RunAreaResultScreen(int16_t area) {
  // An AREA outside 0-3 shows nothing, changes nothing and returns true.
  if (area < 0 || area > 3) return true;
  StopAllSoundEffects();
  StopMusic();
  int32_t curtain = platform::LoadPicture("data/demo/alphablack.png");
  const int32_t playTime = AreaPlayTime;
  const int32_t estimatedTime = EstimatedAreaTime[area];
  const int32_t areaScore = AreaScore;
  const int16_t difficulty = GetDifficulty();
  // d is clamped only for indexing ScoreTable and the drawn lines; the bonus takes the raw
  // difficulty.
  const int16_t d = (difficulty >= 0 && difficulty <= 3) ? difficulty : 0;

  // The bonuses, once, before the first frame.
  const AreaResultBonus bonus =
      ComputeAreaResultBonus(areaScore, playTime, estimatedTime, PlayerHp, ContinueUsed != 0, difficulty);
  // Adds only the difference between the total and the AREA score.
  AddScore(bonus.total - areaScore);
  // Strictly greater, so the score file is written only on a new record.
  if (bonus.total > ScoreTable[d][area]) {
    ScoreTable[d][area] = bonus.total;
    SaveScoreFile();
  }

  FrameCounter = 0;
  ScreenFade = 0;
  bool running = true;
  int32_t u = 0;
  for (;;) {
    PollInput(true);
    DrawAreaResult(area, areaScore, playTime, estimatedTime, bonus, d);
    // The curtain picture sits at row u with black filled below it, so the cover slides down a
    // pixel a frame and is gone from u 672 on.
    if (u < kCurtainEnd) {
      platform::DrawPicture(0, u, curtain, true);
      platform::DrawBox(0, u + 192, 640, 480, platform::PackColor(0, 0, 0), true);
    }
    running = PresentFrame(true);
    // A skip counts only after frame 32 and before kResultSkipTo; it jumps there so the screen
    // ends a few frames later.
    if (u > 32 && u < kResultSkipTo && (IsPadPressed(PAD_SHOT) || GetKeyHoldCount(kKeyReturn) == 1)) {
      u = kResultSkipTo;
    }
    if (!running || IsLeaveHeld()) {
      LeaveToTitle();
      break;
    }
    if (u > kResultEnd) break;
    ++u;
    // FrameCounter follows u for anything that reads it while drawing.
    FrameCounter = u;
  }
  platform::DeletePicture(curtain);
  curtain = 0;
  ScreenFade = 255;

  // The next AREA starts with 100 HP more and half a load for every gun owned.
  PlayerHp += 100;
  if (PlayerHp > kFullHp) PlayerHp = kFullHp;
  for (int w = 0; w < 8; ++w) {
    // A negative ammo count marks a gun not owned, which gets nothing. With max 40 and 30 left, 30
    // + 20 is clamped to 40.
    if (WeaponAmmo[w] < 0) continue;
    int ammo = WeaponAmmo[w] + WeaponMaxAmmo[w] / 2;
    if (ammo > WeaponMaxAmmo[w]) ammo = WeaponMaxAmmo[w];
    WeaponAmmo[w] = static_cast<int16_t>(ammo);
  }
  return running;
}
