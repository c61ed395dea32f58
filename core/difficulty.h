// Difficulty scaling of intervals and speeds through the BalanceTable.
//
// The effective difficulty of the scaling routines is CurrentDifficulty,
// counted as INSANE while a scripted scene runs (ControlMode not 0); on stage
// 42 EASY counts as NORMAL and NORMAL as HARD.
#pragma once

#include <cstdint>

// The difficulty chosen for the run: 0 EASY, 1 NORMAL, 2 HARD, 3 INSANE.
int16_t GetDifficulty();

// True in the fourth AREA and on stages 11, 15 and 21: the scaling routines
// then read the alternative table.
bool UsesAltBalanceTable();

// The difficulty the three scaling routines below read their factor for.
int16_t GetScalingDifficulty();

// A frame count that grows on easier difficulties: value * factor / 1000 of
// column 0-2 (column 1 in place of 0 when column1ForColumn0 is set), never
// below 4; 0 stays 0.
int32_t ScaleByDifficulty(int32_t value, int16_t column, bool column1ForColumn0);

// A value that shrinks on easier difficulties: value * 1000 / factor of
// column 0-2; 0 stays 0.
double ScaleInverseByDifficulty(double value, int16_t column);

// A speed scaled by speed column 0-2 (table columns 3-5), at most 16.
double ScaleSpeedByDifficulty(double speed, int16_t column);

// n * 19 / 14 on EASY and NORMAL (stage 42 counting one step harder, a
// scripted scene not counting as INSANE), else n.
int32_t ScaleIntervalLowDifficulty(int32_t n);
