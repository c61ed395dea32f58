// The interludes between the loops: the logo at each return to the title,
// the loading caption with the typed-out story before some stages, and the
// result of an AREA with its bonuses. Each returns false when the window was
// closed.
#pragma once

#include <cstdint>

// The logo: fades in over 32 frames, stands until frame 128, fades out over
// 32 frames; ESC, RETURN or the pad SHOT or BLADE input skips to the fade.
bool RunLogoScreen();

// The "NOW LOADING" frame before every stage, and for the story stages the
// story text typed out over its background. RESET or ESC held leaves to the
// title (LeaveStageLoop 1, StageNumber 0).
bool RunStoryScreen(int16_t stage);

// The background picture of a stage's story, or nullptr for a stage without
// a story.
const char* GetStoryBackground(int16_t stage);

// The result of AREA `area` (0-2) just finished: adds the time, HP and
// no-continue bonuses scaled by the difficulty to the score, stores a new
// AREA best, then restores 100 HP and half of every owned weapon's ammunition
// for the next AREA. RESET or ESC held leaves to the title.
bool RunAreaResultScreen(int16_t area);

// The bonuses of an AREA result, computed once when the screen opens.
struct AreaResultBonus {
  int32_t timeBonus;
  int32_t hpBonus;
  int32_t noContinueBonus;
  int32_t total;  // destruction score plus bonuses, times the difficulty factor
};
AreaResultBonus ComputeAreaResultBonus(int32_t areaScore, int32_t playTime,
                                       int32_t estimatedTime, int32_t hp, bool continueUsed,
                                       int16_t difficulty);
