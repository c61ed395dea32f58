// The loops inside one pass of the outer loop: the title loop (logo, title
// menu, then the stages of a game), the stage loop with its per-stage
// preparation and every end state, the frame loop with the pause menu and
// the stage-clear count, the game-over screen and the ending with its staff
// roll.
#pragma once

#include <cstdint>

// Runs the title loop while RunningFlag is 1: logo, title menu, the stage
// loop of the game chosen, and the ending after the last stage.
void RunTitleLoop();

// Runs stages while StageNumber is above 0. pendingAreaRestartStage carries
// the first stage of the AREA chosen by AREA RESTART (-1 none) from the stage
// that asked for it to the next stage start.
void RunStageLoop(int16_t& pendingAreaRestartStage);

// The game-over screen: RETRY (the stage restarts from its snapshot) or QUIT
// (back to the title). Records a new best game score. Returns false when the
// window was closed.
bool RunGameOverScreen();

// The ending after the last stage, with the staff roll. Records a new best
// game score first. Returns false when the window was closed.
bool RunEndingSequence();

// Stores the run's score as the best game score of the difficulty when it is
// higher, and writes the score file.
void RecordGameBestScore();

// The staff roll text: up to 115 lines of up to 63 characters, read up to
// the end of the file or the first empty line. A line starting with "+++"
// becomes an empty line and ends part one (plainly drawn); the lines after it
// are part two (big font).
inline constexpr int kStaffMaxLines = 115;
inline constexpr int kStaffLineBytes = 64;
struct StaffText {
  char lines[kStaffMaxLines][kStaffLineBytes];
  int lineCount;
  int partOneEnd;  // index of the "+++" line, -1 when there is none
};
void ReadStaffText(const char* path, StaffText& text);
