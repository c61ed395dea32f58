/*
 * Turns the BalanceTable into scaled frame counts and speeds. Each scaling routine reads one
 * factor through BalanceFactor: the table chosen by UsesAltBalanceTable, the row by
 * GetScalingDifficulty, and the column clamped to 0-5. The routines read CurrentDifficulty,
 * ControlMode, StageNumber and AreaIndex afresh at each call, so a factor follows those globals at
 * once. ScaleIntervalLowDifficulty reads no table and looks only at the difficulty.
 */
#include "core/difficulty.h"

#include <algorithm>
#include <limits>

#include "core/balance.h"
#include "core/game_state.h"

namespace {

// The stage on which EASY and NORMAL count one step harder.
constexpr int16_t kHarderStage = 42;

int ClampDifficulty(int d) { return std::clamp(d, 0, 3); }

int StepUpOnHarderStage(int d) {
  // HARD and INSANE are left as they are, so the row index stays within 0-3.
  if (StageNumber == kHarderStage && d < 2) return d + 1;
  return d;
}

// The factor of a column 0-5 for the scaling difficulty; out-of-range columns
// read the nearest one.
int32_t BalanceFactor(int column) {
  const int table = UsesAltBalanceTable() ? 1 : 0;
  return BalanceTable[table][GetScalingDifficulty()][std::clamp(column, 0, 5)];
}

}  // namespace

int16_t GetDifficulty() { return CurrentDifficulty; }

bool UsesAltBalanceTable() {
  return AreaIndex == 3 || StageNumber == 11 || StageNumber == 15 || StageNumber == 21;
}

int16_t GetScalingDifficulty() {
  int d = ClampDifficulty(CurrentDifficulty);
  // The scripted-scene override comes before the stage-42 step, which then leaves 3 unchanged.
  if (ControlMode != 0) d = 3;
  return static_cast<int16_t>(StepUpOnHarderStage(d));
}

int32_t ScaleByDifficulty(int32_t value, int16_t column, bool column1ForColumn0) {
  if (value == 0) return 0;
  int c = std::clamp<int>(column, 0, 2);
  if (column1ForColumn0 && c == 0) c = 1;
  // Wide arithmetic: a large value times a large factor must not overflow.
  const int64_t r = static_cast<int64_t>(value) * BalanceFactor(c) / 1000;
  // For example, a value of 2 on INSANE gives 2 x 1000 / 1000 = 2, which is raised to 4.
  if (r <= 3) return 4;
  return static_cast<int32_t>(std::min<int64_t>(r, std::numeric_limits<int32_t>::max()));
}

double ScaleInverseByDifficulty(double value, int16_t column) {
  if (value == 0.0) return 0.0;
  return value * 1000 / BalanceFactor(std::clamp<int>(column, 0, 2));
}

double ScaleSpeedByDifficulty(double speed, int16_t column) {
  const double scaled = speed * BalanceFactor(3 + std::clamp<int>(column, 0, 2)) / 850 * 1.25;
  return scaled > 16.0 ? 16.0 : scaled;
}

int32_t ScaleIntervalLowDifficulty(int32_t n) {
  const int d = StepUpOnHarderStage(ClampDifficulty(CurrentDifficulty));
  if (d > 1) return n;
  // For example, 28 frames become 28 x 19 / 14 = 38.
  const int64_t stretched = static_cast<int64_t>(n) * 19 / 14;
  return static_cast<int32_t>(std::clamp<int64_t>(stretched, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}
