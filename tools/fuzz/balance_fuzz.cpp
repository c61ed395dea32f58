// Fuzzes the balance file reader, then runs the scaling routines over the
// table it made for every difficulty, table and column.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/balance.h"
#include "core/difficulty.h"
#include "core/game_state.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  // The built-in table in the file's layout: per column a heading, the four
  // difficulties and a separator; P on line 38.
  std::string file;
  for (int c = 0; c < 6; ++c) {
    file += "column " + std::to_string(c) + "\r\n";
    for (int d = 0; d < 4; ++d) file += std::to_string(kBuiltInBalance[d][c]) + "\r\n";
    file += "----\r\n";
  }
  file += "P\r\n55\r\n";
  return {
      {"builtin", file},
      {"short", "x\n2000\n0\n-5\n"},
      {"wide", "h\n2147483647\n2147483647\n1\n1\n-\nh\n99999999999\n"},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("data/balance.txt", data, size);
  LoadBalanceTable();
  Check(BalanceAltPercent >= 0 && BalanceAltPercent <= 100, "P out of range");
  for (const auto& table : BalanceTable)
    for (const auto& row : table)
      for (int32_t factor : row) Check(factor > 0, "a factor that is not positive");

  // Stage 11 reads the alternative table, 42 counts one step harder.
  const int16_t stages[] = {1, 11, 42};
  const int32_t values[] = {1, 3, 1000, 2147483647, -2147483647 - 1};
  for (int16_t stage : stages) {
    StageNumber = stage;
    AreaIndex = 0;
    for (int16_t d = 0; d < 4; ++d) {
      CurrentDifficulty = d;
      for (int16_t column = 0; column < 3; ++column) {
        for (int32_t v : values) {
          const int32_t scaled = ScaleByDifficulty(v, column, column == 0);
          Check(v <= 0 || scaled >= 4, "a scaled interval below 4");
          const double inverse = ScaleInverseByDifficulty(v, column);
          Check(std::isfinite(inverse), "an inverse scale that is not finite");
          const double speed = ScaleSpeedByDifficulty(v / 1000.0, column);
          Check(std::isfinite(speed) && speed <= 16.0, "a speed above 16");
        }
      }
    }
  }
  return 0;
}
