// Fuzzes the readers of the game's short texts: the staff roll, the six
// pause-menu help texts and the trapped message. The input is written as
// every one of these files; each text read must keep its lines terminated
// inside their buffers and its counts in range, and every line is drawn as
// the game draws it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/pictures.h"
#include "game/game_loops.h"
#include "platform/graphics.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  std::string staff;
  for (int i = 0; i < 8; ++i) staff += "STAFF LINE " + std::to_string(i) + "\r\n";
  staff += "+++\r\nPART TWO\r\n\r\nafter the end\r\n";
  return {
      {"staff", staff},
      {"help", "Go back to the game.\nsecond line\nthird line\nfourth line\nfifth line\n"},
      {"latin1", "Caf\xE9 \xFC\xDF caf\xC3\xA9 \xF0\x9F\x98\x80\r\n" + std::string(90, 'W') + "\n"},
  };
}

bool TerminatedWithin(const char* line, size_t bytes) { return std::memchr(line, '\0', bytes) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  fuzz_support::StartHeadless();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("data/end/staff.txt", data, size);
  for (int item = 1; item <= 6; ++item)
    fuzz_support::WriteInput("data/demo/PauseMenu" + std::to_string(item) + ".txt", data, size);
  fuzz_support::WriteInput("data/demo/trapped.txt", data, size);

  static StaffText staff;
  std::memset(&staff, 0x7F, sizeof staff);
  ReadStaffText("data/end/staff.txt", staff);
  Check(staff.lineCount >= 0 && staff.lineCount <= kStaffMaxLines, "staff line count out of range");
  Check(staff.partOneEnd >= -1 && staff.partOneEnd < staff.lineCount, "staff part one ends outside the text");
  const platform::Color white = platform::PackColor(255, 255, 255);
  const platform::Color black = platform::PackColor(0, 0, 0);
  for (int i = 0; i < staff.lineCount; ++i) {
    Check(TerminatedWithin(staff.lines[i], kStaffLineBytes), "a staff line without its end");
    platform::DrawText(45, i % 480, staff.lines[i], white, black);
  }

  LoadCommonGraphics();
  for (const auto& item : PauseHelpText) {
    for (const char* line : item) {
      Check(TerminatedWithin(line, sizeof item[0]), "a help line without its end");
      platform::DrawText(45, 300, line, white, black);
    }
  }
  Check(TrappedTextHeight >= 0 && TrappedTextHeight <= 3 * 64 && TrappedTextHeight % 64 == 0,
        "trapped text height out of range");
  for (int i = 0; i < TrappedTextHeight / 64; ++i) {
    Check(TerminatedWithin(TrappedText[i], sizeof TrappedText[i]), "a trapped line without its end");
    platform::DrawText(45, 200, TrappedText[i], white, black);
  }
  FreeCommonGraphics();
  platform::ClearFailedLoads();
  return 0;
}
