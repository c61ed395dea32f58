// The program's start and end: WinMain starts the platform, runs the
// restartable outer loop (one pass per display mode: settings, screen mode,
// files, common sounds and pictures, then the title loop) and shuts down in
// order.
#pragma once

#include <cstdint>

// The program entry. Returns -1 when the platform does not start, 1 when the
// game ended because a data file it needs could not be loaded (after an
// orderly shutdown and one line on standard error naming the file), else 0.
int WinMain();

// Resets the game state at the start of each pass of the outer loop and
// builds the sine and cosine tables.
void InitGameState();

// A data file the game cannot run without failed to load: the program shuts
// down in order and ends with status 1, and the failure is named in one line
// on standard error. ReportDataFileFailure names a file (printed at the end);
// NoteStageLoadFailure takes the stage load's own message (StageLoadMessage),
// which the stage load has already printed, or names the stage's map folder
// when the load left none.
void ReportDataFileFailure(const char* path);
void NoteStageLoadFailure(int16_t stage);
// The line to print ("cannot load data/..."), or "" when nothing failed.
const char* GetDataFileFailure();
// Forgets a reported failure (tests run the program more than once).
void ClearDataFileFailure();
