#include "core/balance.h"

#include "core/settings.h"
#include "platform/files.h"

namespace {

constexpr int kBalanceLines = 38;
// The line holding P, the percentage of the alternative table.
constexpr int kAltPercentLine = 37;
// The kit's line reader holds lines of up to 79 characters.
constexpr int kLineBufferSize = 80;

// Table 0 is read in blocks of six lines per column: a heading, the four
// difficulties EASY to INSANE, a separator. False for the ignored lines.
bool FactorOfLine(int line, int& difficulty, int& column) {
  if (line < 0 || line >= 36) return false;
  const int row = line % 6;
  if (row < 1 || row > 4) return false;
  difficulty = row - 1;
  column = line / 6;
  return true;
}

}  // namespace

void DeriveAltBalanceTable() {
  for (int d = 0; d < 4; ++d) {
    for (int c = 0; c < 6; ++c) {
      const int32_t insane = BalanceTable[0][3][c];
      const int64_t spread = static_cast<int64_t>(BalanceTable[0][d][c]) - insane;
      const double value = insane + static_cast<double>(spread * BalanceAltPercent) / 100.0;
      BalanceTable[1][d][c] = static_cast<int32_t>(value);
    }
  }
}

void LoadBalanceTable() {
  for (int d = 0; d < 4; ++d) {
    for (int c = 0; c < 6; ++c) BalanceTable[0][d][c] = kBuiltInBalance[d][c];
  }
  BalanceAltPercent = kBuiltInAltPercent;

  const int file = platform::OpenTextFile("data/balance.txt");
  if (file > 0) {
    char buf[kLineBufferSize];
    // A short file keeps the built-in values of every line it lacks.
    for (int line = 0; line < kBalanceLines; ++line) {
      if (platform::ReadTextLine(file, buf, kLineBufferSize) < 0) break;
      const char* p = buf;
      int32_t value = 0;
      const bool isNumber = ReadLeadingInt(p, value);
      int difficulty = 0, column = 0;
      if (line == kAltPercentLine) {
        // Between INSANE (0) and the normal table (100); beyond would push
        // factors to zero or below.
        if (isNumber && value >= 0 && value <= 100) BalanceAltPercent = value;
      } else if (FactorOfLine(line, difficulty, column)) {
        // Factors divide in the scaling routines: zero or less keeps the built-in.
        if (isNumber && value > 0) BalanceTable[0][difficulty][column] = value;
      }
    }
    platform::CloseTextFile(file);
  }
  DeriveAltBalanceTable();
}
