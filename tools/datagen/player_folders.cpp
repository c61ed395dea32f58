// The folders the player owns: settings and best scores in Option/, save
// slots in Option/sav/, screenshots in ScreenShots/. The game creates no
// folders, so they are made here; the few defaults written are only ever
// written where no file exists, so settings, saves and screenshots survive
// every rebuild.
#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

// A first run without these files would be silent (both volumes default to
// 0, and no music is even loaded at 0) and full screen at 640 x 480. The
// placeholder folder starts at a normal listening level, in a window: at 90
// the volume curve takes 5 dB off, so the generated title music plays at
// about -21 dBFS RMS (its peaks near -9 dBFS) and the effects at about
// -22 dBFS RMS (peaks near -9 dBFS), leaving 5 dB to turn up in the options.
constexpr int kDefaultEffectVolume = 90;
constexpr int kDefaultMusicVolume = 90;
constexpr int kDefaultScreenMode = 1;  // 4:3, 640 x 480, windowed

std::string SettingLine(int value) { return std::to_string(value) + "\r\n"; }

}  // namespace

void WritePlayerFolders(Output& out) {
  MakeFolder(out, "Option/sav");
  MakeFolder(out, "ScreenShots");
  WriteDefaultFile(out, "Option/volumese.dat", SettingLine(kDefaultEffectVolume));
  WriteDefaultFile(out, "Option/volumemusic.dat", SettingLine(kDefaultMusicVolume));
  WriteDefaultFile(out, "Option/screen.dat", SettingLine(kDefaultScreenMode));
}

}  // namespace datagen
