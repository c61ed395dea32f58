#include "core/settings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/game_state.h"
#include "core/input.h"
#include "core/present.h"
#include "platform/files.h"
#include "platform/graphics.h"

namespace {

// Settings files of the key bindings, in file order: confKey0 is LEFT,
// confKey1 RIGHT, confKey2 UP, confKey3 DOWN, then the rest in action order.
constexpr int kKeyFileAction[kKeyBindingCount] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN,
                                                  4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// confPad0 is SHOT, confPad1 JUMP, then the rest in action order.
constexpr int kPadFileAction[kPadBindingCount] = {PAD_SHOT, PAD_JUMP, 2, 3, 4, 5, 6};

// The files are written as the game always wrote them: one line, CR LF.
constexpr const char* kLineEnd = "\r\n";

std::string KeyFileName(int file) { return "Option/confKey" + std::to_string(file) + ".dat"; }
std::string PadFileName(int file) { return "Option/confPad" + std::to_string(file) + ".dat"; }

// The one integer of a settings file; false when the file is missing or
// holds no number.
bool ReadIntFile(const std::string& path, int32_t& out) {
  std::string text;
  if (!ReadSmallFile(path, text)) return false;
  const char* p = text.c_str();
  return ReadLeadingInt(p, out);
}

// Reads a settings file into `value` when it holds a number in [low, high].
template <typename T>
void ReadSetting(const std::string& path, T& value, int32_t low, int32_t high) {
  int32_t v = 0;
  if (ReadIntFile(path, v) && v >= low && v <= high) value = static_cast<T>(v);
}

bool WriteIntFile(const std::string& path, int32_t value) {
  return WriteFileWhole(path, std::to_string(value) + kLineEnd);
}

std::string ScoreFileName(int difficulty) {
  return "Option/score" + std::to_string(difficulty) + ".dat";
}

std::string ScreenshotFileName(int32_t number) {
  char name[48];
  std::snprintf(name, sizeof name, "ScreenShots/SS%04d.bmp", static_cast<int>(number));
  return name;
}

}  // namespace

bool ReadLeadingInt(const char*& p, int32_t& out) {
  const char* q = p;
  while (*q != '\0' && std::isspace(static_cast<unsigned char>(*q))) ++q;
  bool negative = false;
  if (*q == '+' || *q == '-') {
    negative = *q == '-';
    ++q;
  }
  if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
  int64_t value = 0;
  while (std::isdigit(static_cast<unsigned char>(*q))) {
    value = value * 10 + (*q - '0');
    if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
    ++q;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return false;
  out = static_cast<int32_t>(value);
  p = q;
  return true;
}

bool ReadSmallFile(const std::string& path, std::string& out, size_t maxBytes) {
  // The same lookup as the writes: a file saved as SAVE01.DAT, or kept in an
  // OPTION folder, is the file the game reads and later replaces.
  const std::string found = platform::ResolvePath(path);
  std::error_code error;
  if (std::filesystem::is_directory(found, error)) return false;
  std::ifstream in(found, std::ios::binary);
  if (!in) return false;
  std::string text;
  char buf[512];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) return false;
  }
  if (in.bad()) return false;
  out = std::move(text);
  return true;
}

namespace {

// The one line a player sees when a file of theirs could not be written: the
// file and the system's reason. The game goes on; the old file is untouched.
void ReportWriteFailure(const std::string& path, const std::error_code& reason) {
  std::fprintf(stderr, "KELVARIN: cannot write %s: %s\n", path.c_str(), reason.message().c_str());
}

}  // namespace

bool WriteFileWhole(const std::string& path, const std::string& contents) {
  std::error_code reason;
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && !platform::MakeFolders(path.substr(0, slash), &reason)) {
    ReportWriteFailure(path, reason);
    return false;
  }
  if (!platform::WriteFileAtomically(path, contents, &reason)) {
    ReportWriteFailure(platform::ResolveForWriting(path), reason);
    return false;
  }
  return true;
}

bool DecodeScreenSetting(int32_t value, int16_t& aspect, uint8_t& hiRes, uint8_t& windowed) {
  // Aspect modes 0-2 in the hundreds; the tens and units are flags.
  if (value < 0 || value > 299) return false;
  aspect = static_cast<int16_t>(value / 100);
  hiRes = (value / 10) % 10 != 0 ? 1 : 0;
  windowed = value % 10 != 0 ? 1 : 0;
  return true;
}

int32_t EncodeScreenSetting(int16_t aspect, uint8_t hiRes, uint8_t windowed) {
  return aspect * 100 + (hiRes != 0 ? 10 : 0) + (windowed != 0 ? 1 : 0);
}

void SetDefaultOptions() {
  MouseSensitivity = kDefaultMouseSensitivity;
  for (int i = 0; i < kKeyBindingCount; ++i) KeyBindings[i] = kDefaultKeyBindings[i];
  for (int i = 0; i < kPadBindingCount; ++i) PadBindings[i] = kDefaultPadBindings[i];
  for (int i = 0; i < 4; ++i) DirectionIndices[i] = kDirectionIndices[i];
  AspectSetting = 0;
  HiRes = 0;
  Windowed = 0;
}

void LoadOptions() {
  SetDefaultOptions();

  ReadSetting("Option/volumese.dat", SeVolume, 0, 100);
  ReadSetting("Option/volumemusic.dat", MusicVolume, 0, 100);
  int32_t screen = 0;
  if (ReadIntFile("Option/screen.dat", screen)) {
    int16_t aspect = 0;
    uint8_t hiRes = 0, windowed = 0;
    if (DecodeScreenSetting(screen, aspect, hiRes, windowed)) {
      AspectSetting = aspect;
      HiRes = hiRes;
      Windowed = windowed;
    }
  }
  ReadSetting("Option/mouse.dat", MouseSensitivity, 1, 10);
  for (int file = 0; file < kKeyBindingCount; ++file) {
    ReadSetting(KeyFileName(file), KeyBindings[kKeyFileAction[file]], 0, 255);
  }
  for (int file = 0; file < kPadBindingCount; ++file) {
    ReadSetting(PadFileName(file), PadBindings[kPadFileAction[file]], 0, 15);
  }
}

bool SaveScreenOption() {
  return WriteIntFile("Option/screen.dat", EncodeScreenSetting(AspectSetting, HiRes, Windowed));
}

bool SaveOptions() {
  // Each file on its own: one that cannot be written does not stop the rest.
  bool ok = true;
  ok &= WriteIntFile("Option/volumese.dat", SeVolume);
  ok &= WriteIntFile("Option/volumemusic.dat", MusicVolume);
  ok &= SaveScreenOption();
  ok &= WriteIntFile("Option/mouse.dat", MouseSensitivity);
  for (int file = 0; file < kKeyBindingCount; ++file) {
    ok &= WriteIntFile(KeyFileName(file), KeyBindings[kKeyFileAction[file]]);
  }
  for (int file = 0; file < kPadBindingCount; ++file) {
    ok &= WriteIntFile(PadFileName(file), PadBindings[kPadFileAction[file]]);
  }
  return ok;
}

void LoadScoreFiles() {
  for (int d = 0; d < 4; ++d) {
    std::string text;
    // A missing or unreadable file leaves only its own difficulty as it is:
    // a player who never finished a game on EASY still has the records of
    // the others, and the next record never writes zeros over them.
    if (!ReadSmallFile(ScoreFileName(d), text)) continue;
    const char* p = text.c_str();
    for (int entry = 0; entry < 5; ++entry) {
      int32_t v = 0;
      if (!ReadLeadingInt(p, v)) break;  // the rest of the line keeps its values
      // An AREA result is the AREA score with its bonuses, multiplied up to
      // 5/2 on INSANE: it can lie far above the 99,999,999 that the running
      // score stops at, so only a negative number is refused.
      if (v >= 0) ScoreTable[d][entry] = v;
    }
  }
}

bool SaveScoreFile() {
  const int d = CurrentDifficulty;
  if (d < 0 || d > 3) return false;
  char line[96];
  std::snprintf(line, sizeof line, "%d %d %d %d %d%s", ScoreTable[d][0], ScoreTable[d][1],
                ScoreTable[d][2], ScoreTable[d][3], ScoreTable[d][4], kLineEnd);
  return WriteFileWhole(ScoreFileName(d), line);
}

void LoadBestTimes() {
  for (int d = 0; d < 4; ++d) {
    ReadSetting("Option/time" + std::to_string(d) + ".dat", BestTimes[d], 0, INT32_MAX);
  }
}

void LoadScreenshotCounter() {
  ReadSetting("Option/savess.dat", ScreenshotCounter, INT32_MIN, INT32_MAX);
}

bool SaveScreenshotCounter() { return WriteIntFile("Option/savess.dat", ScreenshotCounter); }

bool IsControlConfigOpen() { return ControlConfigOpen != 0; }

void TakeScreenshotIfRequested() {
  // The screenshot input can be rebound on the configuration pages without
  // taking pictures.
  if (IsControlConfigOpen()) return;
  if (GetPadHoldCount(PadBindings[PAD_SCREEN_SHOT]) != 1) return;
  if (ScreenshotCounter < 0) return;
  // A picture already there is never replaced: when savess.dat was lost the
  // counter starts again at 0, so the next free number is taken.
  int32_t number = ScreenshotCounter;
  while (platform::PathExists(ScreenshotFileName(number))) {
    if (number == INT32_MAX) return;
    ++number;
  }
  const std::string name = ScreenshotFileName(number);
  ScreenshotCounter = number < INT32_MAX ? number + 1 : number;
  std::error_code reason;
  if (!platform::MakeFolders("ScreenShots", &reason)) {
    ReportWriteFailure(name, reason);
    return;
  }
  errno = 0;
  if (!platform::SaveScreenBmp(0, 0, kPictureWidth, kPictureHeight, name)) {
    const int code = errno != 0 ? errno : EIO;
    ReportWriteFailure(platform::ResolveForWriting(name), std::error_code(code, std::generic_category()));
  }
}
