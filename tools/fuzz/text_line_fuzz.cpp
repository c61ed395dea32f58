// Fuzzes the text-file line reader: the file read line by line into buffers
// of a size the input chooses (its first byte), checking that every line is
// terminated inside the buffer and that the reader reaches the end.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/fuzz/fuzz_support.h"

namespace {

using fuzz_support::Check;

std::vector<fuzz_support::Seed> Seeds() {
  return {
      {"lf.txt", std::string("\x10") + "first line\nsecond\n\nafter an empty one\n"},
      {"crlf.txt", std::string("\x40") + "one\r\ntwo\r\nlone CR\r inside\r\nno end"},
      {"long.txt", std::string("\x05") + std::string(100, 'x') + "\n" + std::string(3, '\0') + "\n"},
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_support::PlantSeeds(*argc, *argv, Seeds());
  fuzz_support::MakeScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // 0 and 1 are the edge cases of the buffer: no room, room for the end only.
  const int bufSize = data[0] % 70;
  fuzz_support::ScratchFolderScope scratch;
  fuzz_support::WriteInput("data/text.txt", data + 1, size - 1);
  const int file = platform::OpenTextFile("data/text.txt");
  Check(file > 0, "a written text file does not open");
  // The buffer lives on the heap at exactly its size so an overrun is caught.
  std::vector<char> buf(static_cast<size_t>(bufSize > 0 ? bufSize : 1), '\x7F');
  char* const p = bufSize > 0 ? buf.data() : nullptr;
  size_t lines = 0;
  for (;;) {
    const int n = platform::ReadTextLine(file, p, bufSize);
    if (n < 0) break;
    Check(bufSize > 0, "a line was read into no buffer");
    Check(n < bufSize, "a line longer than its buffer");
    Check(buf[static_cast<size_t>(n)] == '\0', "a line is not terminated where its length says");
    // Each line takes at least its line end or one byte of the file.
    Check(++lines <= size, "the reader never reaches the end");
  }
  Check(platform::ReadTextLine(file, p, bufSize) == -1, "a read after the end yields a line");
  platform::CloseTextFile(file);
  Check(platform::ReadTextLine(file, p, bufSize) == -1, "a closed handle still reads");
  return 0;
}
