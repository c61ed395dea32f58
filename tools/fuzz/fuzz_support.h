// What every fuzzing harness shares: a private scratch folder that plays the
// game folder (in /dev/shm when it can be), the headless platform, and the
// seeds a fresh corpus starts from.
//
// The game reads its files by relative paths ("Option/screen.dat"), so each
// input is written into the scratch folder and the reader runs with that
// folder current. The folder is entered for each input and left again
// afterwards (ScratchFolderScope), so libFuzzer's own relative paths (the
// corpus folders, crash files) keep meaning what they meant on the command
// line.
//
// Seeds are made at start-up by the harness itself (small valid files from
// the tools' writers and hand-made texts): every corpus folder named on the
// command line that exists and is empty is filled with them.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/sound.h"
#include "platform/system.h"

namespace fuzz_support {

// One seed file: its name in the corpus folder and its bytes.
using Seed = std::pair<std::string, std::string>;

// A check of the harness itself failed: the reader accepted something it
// must refuse, or left a value out of its range. Reported as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

inline std::string& ScratchPath() {
  static std::string path;
  return path;
}

inline void RemoveScratchFolder() {
  if (ScratchPath().empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(ScratchPath(), ignored);
}

// Makes the private scratch folder once (removed again at exit).
inline const std::string& MakeScratchFolder() {
  if (!ScratchPath().empty()) return ScratchPath();
  // A memory file system where there is one: the harnesses write files at
  // every input, and a disk makes that the slowest part of the run.
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    base = error ? "/tmp" : temp.string();
  }
  std::string pattern = base + "/kelvarin-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make the scratch folder");
  ScratchPath() = pattern;
  std::atexit(RemoveScratchFolder);
  return ScratchPath();
}

// The scratch folder is the current folder while this lives.
class ScratchFolderScope {
 public:
  ScratchFolderScope() : old_(::open(".", O_RDONLY | O_DIRECTORY)) {
    if (old_ < 0 || ::chdir(MakeScratchFolder().c_str()) != 0) Fail("cannot enter the scratch folder");
  }
  ~ScratchFolderScope() {
    if (::fchdir(old_) != 0) Fail("cannot leave the scratch folder");
    ::close(old_);
  }
  ScratchFolderScope(const ScratchFolderScope&) = delete;
  ScratchFolderScope& operator=(const ScratchFolderScope&) = delete;

 private:
  int old_;
};

// Writes a file of the current folder whole, making its folders.
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    std::error_code error;
    std::filesystem::create_directories(path.substr(0, slash), error);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) Fail("cannot write the input file");
  if (size > 0 && std::fwrite(data, 1, size, f) != size) Fail("cannot write the input file");
  std::fclose(f);
}

inline void WriteInput(const std::string& path, const std::string& bytes) {
  WriteInput(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

inline void RemoveInput(const std::string& path) { std::remove(path.c_str()); }

// The platform headless with a 640 x 480 back buffer, as the game starts it.
inline void StartHeadless(const platform::HeadlessConfig& config = {}) {
  platform::UseHeadless(config);
  if (!platform::StartPlatform() || !platform::SetScreenMode(640, 480)) Fail("cannot start the platform");
}

// A decoded picture must be whole: a size and exactly that many pixels.
inline void CheckDecodedPicture(const platform::gfx::Image& image) {
  Check(image.w > 0 && image.h > 0, "decoded picture has no size");
  Check(image.pixels.size() == static_cast<size_t>(image.w) * image.h, "pixel count differs from size");
}

// Loads the input as the sound file `path` and, when it loads, plays it
// through the mixer for a moment (looping sounds across one clock step).
inline void LoadAndMixSound(const std::string& path, const uint8_t* data, size_t size, bool loop) {
  WriteInput(path, data, size);
  const int handle = platform::LoadSound(path);
  if (handle <= 0) return;
  Check(platform::GetSoundLengthMs(handle) > 0, "a loaded sound has no length");
  platform::PlaySound(handle, loop);
  int16_t out[2 * 700];
  platform::internal::MixAudio(out, 700);
  if (!loop) return;
  platform::internal::AdvanceAudioMs(37);
  platform::internal::MixAudio(out, 700);
}

inline bool IsEmptyFolder(const char* path) {
  DIR* dir = ::opendir(path);
  if (dir == nullptr) return false;
  bool empty = true;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

// Fills every empty corpus folder of the command line with the seeds.
inline void PlantSeeds(int argc, char** argv, const std::vector<Seed>& seeds) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-' || !IsEmptyFolder(argv[i])) continue;
    for (const Seed& seed : seeds) {
      const std::string path = std::string(argv[i]) + "/" + seed.first;
      std::FILE* f = std::fopen(path.c_str(), "wb");
      if (f == nullptr) continue;
      std::fwrite(seed.second.data(), 1, seed.second.size(), f);
      std::fclose(f);
    }
  }
}

}  // namespace fuzz_support
